#pragma once
// CTextProgressCtrl: a progress bar that paints itself and writes a text across the bar: its own window
// text when set, else the position and the upper bound as "%d/%d". The part of the text over the filled
// bar is drawn in the text-on-bar colour, the rest in the text colour (the text is drawn twice, each
// time clipped to one side of the fill edge).
//
// It answers the progress bar messages (PBM_SETRANGE32, PBM_SETPOS, PBM_STEPIT, ...) as its member
// functions do. The range is stored as given and the position is not clamped: a position below the lower bound
// leaves the bar empty, one above the upper bound fills it. A bar whose lower bound exceeds its upper
// bound draws nothing.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CTextProgressCtrl : public CWnd
{
public:
  CTextProgressCtrl();
  ~CTextProgressCtrl() override;

  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  // -1 without a window; else stores the position, repaints at once when the filled width in pixels changed
  // (a "%d/%d" text keeps its last painted numbers until then) and returns the previous position.
  int SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  int OffsetPos(int nPos) { return SetPos(m_nPos + nPos); }
  int SetStep(int nStep);
  int StepIt() { return SetPos(m_nPos + m_nStep); }

  // The position and the upper bound, "%d/%d".
  CString GetText() const;
  void SetShowText(BOOL bShow);

  void SetBarColor(COLORREF color) { m_crBar = color; }
  COLORREF GetBarColor() const { return m_crBar; }
  void SetBkColor(COLORREF color) { m_crBk = color; }
  COLORREF GetBkColor() const { return m_crBk; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  COLORREF GetTextColor() const { return m_crText; }
  void SetTextOnBarColor(COLORREF color) { m_crTextOnBar = color; }
  COLORREF GetTextOnBarColor() const { return m_crTextOnBar; }

  // The filled width in pixels for the current position and client width.
  int FilledWidth() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  CString ShownText() const;
  void RedrawNow();

  int m_nPos = 0;
  int m_nStep = 1;
  int m_nUpper = 0;
  int m_nLower = 0;
  CString m_strText;
  BOOL m_bShowText = TRUE;
  int m_nDrawnWidth = -1;  // the filled width SetPos last repainted at; -1 after a resize
  COLORREF m_crBar;
  COLORREF m_crBk;
  COLORREF m_crText;
  COLORREF m_crTextOnBar;
  CFont m_font;
};
