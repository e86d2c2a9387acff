/*
 * Fills the control with a stored colour and lets a click replace it through PickColor. The check
 * mark is simply the window text, which PaintCell reads back at each paint. Repaints go through
 * PaintNow, which does nothing while there is no window. A disabled control shows only the button
 * face, without colour or mark.
 */
#include "controls/StaticSetColor.h"

#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

CStaticSetColor::~CStaticSetColor()
{
  if (m_hWnd) DestroyWindow();
}

void CStaticSetColor::PaintNow()
{
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CStaticSetColor::SetColor(COLORREF clr)
{
  if (clr == m_clrColor) return;
  m_clrColor = clr;
  PaintNow();
}

void CStaticSetColor::SetColorAndText(COLORREF clr)
{
  SetColor(clr);
  if (clr != NO_COLOR) {
    SetWindowText(L"√");
    PaintNow();
  } else {
    SetWindowText(L"");
  }
}

void CStaticSetColor::ClearText()
{
  SetWindowText(L"");
  PaintNow();
}

void CStaticSetColor::PaintCell(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_clrColor == NO_COLOR ? GetSysColor(COLOR_BTNFACE) : m_clrColor);
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  pDC->SetBkMode(TRANSPARENT);
  // Pure red 0x0000FF gets text in 0xFFFF00; the mask keeps the top byte zero.
  pDC->SetTextColor(InvertColor(m_clrColor));
  pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CStaticSetColor::OnPaint(CDC* pDC)
{
  if (IsWindowEnabled()) {
    PaintCell(pDC);
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
}

BOOL CStaticSetColor::PickColor(COLORREF& clr)
{
  CColorDialog dialog(0, 0, this);
  if (dialog.DoModal() != IDOK) return FALSE;
  clr = dialog.GetColor();
  return TRUE;
}

void CStaticSetColor::OnLButtonDown(UINT nFlags, CPoint point)
{
  CStatic::OnLButtonDown(nFlags, point);
  // The dialog runs its own message loop, during which this window may be destroyed, so the handle
  // is copied first and tested before any member is touched.
  const HWND self = m_hWnd;
  COLORREF chosen = 0;
  if (!PickColor(chosen) || !IsWindow(self)) return;
  SetColor(chosen);
  PaintNow();
}
