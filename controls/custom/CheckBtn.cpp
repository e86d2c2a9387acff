/*
 * Paints a check box by hand and keeps the checked, hover and highlight flags in the object
 * instead of asking the control for them. Mouse movement requests tracking, the hover message and
 * the leave handler switch the hover flag, and a click or SetCheck changes the mark. DrawItem then
 * shows the result; it stores the highlight flag before it calls the two box routines, because the
 * background colour depends on it.
 */
#include "controls/custom/CheckBtn.h"

#include <QWidget>

#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TrackMouseEvent.h"

CNewRadioButton::~CNewRadioButton()
{
  if (m_hWnd) DestroyWindow();
}

CCheckBtn::CCheckBtn()
{
  m_penBox.CreatePen(PS_INSIDEFRAME, 1, RGB(153, 198, 252));
  m_penInner.CreatePen(PS_INSIDEFRAME, 1, RGB(243, 224, 86));
  m_penMiddle.CreatePen(PS_INSIDEFRAME, 1, RGB(222, 222, 222));
  m_penMark.CreatePen(PS_INSIDEFRAME, 1, RGB(250, 196, 88));
  m_penHover.CreatePen(PS_INSIDEFRAME, 1, RGB(251, 202, 106));
  m_brushHover.CreateSolidBrush(RGB(223, 222, 236));
  m_brushNormal.CreateSolidBrush(RGB(222, 223, 236));
}

CCheckBtn::~CCheckBtn()
{
  // The window goes while virtual calls still reach this class and its pens and brushes still
  // exist; in the base destructor neither holds.
  if (m_hWnd) DestroyWindow();
}

void CCheckBtn::PreSubclassWindow()
{
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
  // The pointer moving over the box without a pressed button starts the hover tracking.
  if (QWidget* widget = GetWidget()) widget->setMouseTracking(true);
}

// Any non-zero value counts as checked, so 2 is stored as 1. The result is 0 whatever the earlier
// state was.
int CCheckBtn::SetCheck(BOOL bCheck, BOOL bRedraw)
{
  m_bChecked = bCheck != 0;
  if (bRedraw && m_hWnd) Invalidate(TRUE);
  return 0;
}

int CCheckBtn::GradientStep(int k, int h)
{
  // A box without height has its one row in the first step.
  if (h <= 0) return 0;
  // Multiplying first keeps the fraction: with h = 9, row 0 gives 0, row 3 gives 21 and row 9
  // gives 63.
  return k * 63 / h;
}

COLORREF CCheckBtn::GradientColor(int i, BOOL bHover, BOOL bHighlighted)
{
  // For steps up to 63 no channel falls below 234. Step 63 gives (240, 240, 234) when hovered and
  // highlighted, and (234, 234, 243) with neither flag.
  int rg, b;
  if (bHover) {
    rg = 255 - i / 4;
    b = bHighlighted ? 255 - i / 3 : 255 - i / 5;
  } else {
    rg = 255 - i / 3;
    b = bHighlighted ? 255 - i / 4 : 255 - i / 5;
  }
  return RGB(rg, rg, b);
}

void CCheckBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int saved = pDC->SaveDC();
  CString text;
  GetWindowText(text);
  if (text.GetLength() > 259) text = text.Left(259);

  CRect box(lpDrawItemStruct->rcItem);
  box.right = box.left + BOX_WIDTH;
  box.bottom -= 2;
  CPen* oldPen = pDC->SelectObject(&m_penBox);
  pDC->Rectangle(&box);
  pDC->SelectObject(&m_penMiddle);
  pDC->Rectangle(box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
  pDC->SelectObject(&m_penInner);
  pDC->Rectangle(box.left + 2, box.top + 2, box.right - 2, box.bottom - 1);
  pDC->SelectObject(oldPen);

  const UINT state = lpDrawItemStruct->itemState;
  m_bHighlighted = (state & (ODS_FOCUS | ODS_SELECTED | ODS_DEFAULT)) != 0;

  // The gradient and the mark stay inside the 3-D edge width, so the frames drawn above remain
  // visible around them.
  box.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
  CBrush* oldBrush = pDC->SelectObject(m_bHover ? &m_brushHover : &m_brushNormal);
  DrawBoxBackground(pDC, &box);
  if (m_bHover || m_bChecked) DrawBoxFrameAndMark(pDC, &box);
  pDC->SelectObject(oldBrush);

  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = pDC->SelectObject(GetFont());
  pDC->TextOut(20, 0, text);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->RestoreDC(saved);
}

void CCheckBtn::DrawBoxBackground(CDC* pDC, CRect* pBox)
{
  const int h = pBox->Height();
  // The loop includes row h, so the last row reaches step 63 even though it lies at the
  // rectangle's bottom coordinate.
  for (int k = 0; k <= h; ++k) {
    const COLORREF clr = GradientColor(GradientStep(k, h), m_bHover, m_bHighlighted);
    pDC->FillSolidRect(pBox->left, pBox->top + k, pBox->Width(), 1, clr);
  }
}

void CCheckBtn::DrawBoxFrameAndMark(CDC* pDC, CRect* pBox)
{
  const CRect& b = *pBox;
  if (m_bHover) {
    CPen* old = pDC->SelectObject(&m_penHover);
    pDC->MoveTo(b.left, b.bottom - 1);
    pDC->LineTo(b.left, b.top);
    pDC->LineTo(b.right - 1, b.top);
    pDC->LineTo(b.right - 1, b.bottom - 1);
    pDC->LineTo(b.left, b.bottom - 1);
    pDC->SelectObject(old);
  }
  if (m_bChecked) {
    CPen* old = pDC->SelectObject(&m_penMark);
    // Seven columns, each three pixels high because LineTo leaves out its end point. The tops run
    // 2, 3, 4 and then 3, 2, 1, 0: a short stroke down and a longer one up.
    for (int i = 3; i <= 9; ++i) {
      const int a = i < 6 ? i - 1 : 9 - i;
      const int e = i < 6 ? i + 2 : 12 - i;
      pDC->MoveTo(b.left + i - 3, b.top + a);
      pDC->LineTo(b.left + i - 3, b.top + e);
    }
    pDC->SelectObject(old);
  }
}

LRESULT CCheckBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_MOUSEHOVER) {
    m_bHover = TRUE;
    Invalidate(TRUE);
    return 0;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// A click toggles the mark; the parent hears BN_CLICKED as well.
BOOL CCheckBtn::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    SetFocus();
    m_bChecked = !m_bChecked;
    Invalidate(TRUE);
    return FALSE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CCheckBtn::OnMouseMove(UINT nFlags, CPoint point)
{
  // One request serves until the pointer leaves. OnMouseLeave clears the flag, and without that
  // the next entry would start no tracking and show no hover look.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    m_bTracking = TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CCheckBtn::OnMouseLeave()
{
  m_bHover = FALSE;
  m_bTracking = FALSE;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}

BOOL CCheckBtn::OnEraseBkgnd(CDC*) { return TRUE; }
