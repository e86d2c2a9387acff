#pragma once
// CSpinButtonCtrl: an up-down control (two arrow buttons) drawn by the program (ControlWnd.h).
//
// The range defaults to 0..100 (the native control's reversed default is not kept: up raises the value);
// a range whose lower bound is above the upper one counts down. Each click of an arrow first asks the
// parent with UDN_DELTAPOS (WM_NOTIFY, NMUPDOWN with the position and the step, +1 up, -1 down; a
// non-zero answer refuses), then moves the position, clamped to the range or wrapping round with
// UDS_WRAP, then sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the position to the
// parent, and with UDS_SETBUDDYINT writes the position as text into the buddy window.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class CSpinButtonCtrl : public CControlWnd
{
public:
  CSpinButtonCtrl() = default;
  ~CSpinButtonCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int SetPos(int nPos);
  int GetPos() const;
  int SetPos32(int nPos) { return SetPos(nPos); }
  int GetPos32() const { return GetPos(); }
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  int SetBase(int nBase);
  int GetBase() const { return m_nBase; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(CDC* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;

  // One step up (+1) or down (-1), as a click on an arrow does.
  void Step(int direction);

private:
  void ShowInBuddy();

  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nBase = 10;
  HWND m_hBuddy = nullptr;
  int m_pressed = 0;  // +1 upper arrow, -1 lower arrow
};
