#pragma once
// CCheckBtn: an owner-drawn check box with a 13-pixel box filled with a 64-step gradient, a frame while the
// pointer rests on it and a drawn check mark; the caption stands at (20, 0). The main-force monitor uses it.
//
// A click gives it the focus and toggles the mark; the parent still hears BN_CLICKED. The hover look comes
// from hover tracking (1 ms) and ends when the pointer leaves.
//
// Runs on the UI thread.

#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/Pen.h"

class CCheckBtn : public CButton
{
public:
  static const int BOX_WIDTH = 13;

  CCheckBtn();
  ~CCheckBtn() override;

  int SetCheck(BOOL bCheck, BOOL bRedraw = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsHighlighted() const { return m_bHighlighted; }

  // The gradient step (0 .. 63) of row k of a box h pixels high (rows 0 .. h).
  static int GradientStep(int k, int h);
  // The colour of step i for the hover and highlight flags.
  static COLORREF GradientColor(int i, BOOL bHover, BOOL bHighlighted);

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  virtual void DrawBoxBackground(CDC* pDC, CRect* pBox);
  virtual void DrawBoxFrameAndMark(CDC* pDC, CRect* pBox);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

private:
  CPen m_penBox;
  CPen m_penInner;
  CPen m_penMiddle;
  CPen m_penMark;
  CPen m_penHover;
  CBrush m_brushHover;
  CBrush m_brushNormal;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bHighlighted = FALSE;
  BOOL m_bChecked = FALSE;
};

// CNewRadioButton: a radio button with nothing of its own beyond CButton.
class CNewRadioButton : public CButton
{
public:
  CNewRadioButton() = default;
  ~CNewRadioButton() override;
};
