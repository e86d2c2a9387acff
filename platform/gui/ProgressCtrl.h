#pragma once
// CProgressCtrl: a progress bar over QProgressBar (ControlWnd.h), without a text of its own.
//
// The range defaults to 0..100 and the step to 10. SetPos and OffsetPos clamp to the range; StepIt
// advances and, past the upper bound, starts again from the lower one (as the native bar does). A range
// whose upper bound is not above the lower one shows an empty bar. The member functions send the
// PBM_ messages, so a derived class (a bar with a text, say) may take them over.
//
// Runs on the UI thread.

#include "platform/gui/ControlWnd.h"

class CProgressCtrl : public CControlWnd
{
public:
  CProgressCtrl() = default;
  ~CProgressCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const;
  // Each returns the previous position.
  int SetPos(int nPos);
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();
  // CLR_DEFAULT (0xFF000000) returns to the desktop's colours. Each returns the previous colour.
  COLORREF SetBarColor(COLORREF clrBar);
  COLORREF SetBkColor(COLORREF clrBk);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  int Move(int pos, bool wrap);
  void ShowState();

  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nStep = 10;
  COLORREF m_clrBar = 0xFF000000;
  COLORREF m_clrBk = 0xFF000000;
};

#define CLR_DEFAULT 0xFF000000u
