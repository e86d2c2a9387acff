/*
 * Paints a one-line title bar, looking its colours and fonts up afresh at every paint, so a
 * changed face needs nothing but a repaint. SetText repaints at once, while SetMark and SetActive
 * only store their values. OnPaint draws the background, the bottom line and the title, then uses
 * the measured title to place the mark, and leaves the mark's rectangle in m_rectMark for
 * GetMarkRect.
 */
#include "controls/StaticSD.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "controls/FaceInterface.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

CStaticSD::~CStaticSD()
{
  if (m_hWnd) DestroyWindow();
}

void CStaticSD::SetText(const CString& StrTitle)
{
  m_StrTitle = StrTitle;
  if (!m_hWnd) return;
  Invalidate(FALSE);
  UpdateWindow();
}

// The sign of h is dropped and a negative height returned, which asks for character height rather
// than cell height: -24 gives -16, while -12 would give 8 and is held at -12.
int CStaticSD::MarkFontHeight(int h) { return -std::max(2 * std::abs(h) / 3, 12); }

COLORREF CStaticSD::FaceColor(int iKey) const
{
  if (IControlFace* face = GetParentFace(this)) return face->GetFaceColor(iKey);
  if (IControlFace* store = GetStoreFace()) return store->GetFaceColor(iKey);
  // Neither a view nor a store (a dialog before login): dark caption colours.
  return iKey == ESCBackground ? RGB(0, 0, 0) : iKey == ESCChartAxisLine ? RGB(128, 0, 0) : RGB(255, 255, 0);
}

void CStaticSD::FaceFont(int iIndex, CFont& font) const
{
  if (IControlFace* face = GetParentFace(this)) {
    const LOGFONT lf = face->GetFaceFont(iIndex);
    font.CreateFontIndirect(&lf);
    return;
  }
  if (CreateStoreFaceFont(iIndex, font)) return;
  const LOGFONT lf = platform::DefaultGuiLogFont();
  font.CreateFontIndirect(&lf);
}

void CStaticSD::OnPaint(CDC* pDC)
{
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, FaceColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(FaceColor(ESCVolume));
  CPen axis(PS_SOLID, 1, FaceColor(ESCChartAxisLine));
  CPen* oldPen = pDC->SelectObject(&axis);
  pDC->MoveTo(rc.left, rc.bottom - 1);
  pDC->LineTo(rc.right, rc.bottom - 1);
  pDC->SelectObject(oldPen);

  CFont small;
  FaceFont(ESFSmall, small);
  CFont* before = pDC->SelectObject(&small);
  CRect title = rc;
  pDC->DrawText(m_StrTitle, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Measured while the small font is still selected; the mark's position below depends on this
  // size.
  const CSize extent = pDC->GetTextExtent(m_StrTitle);
  pDC->SelectObject(before);

  // Emptied before the early returns, so a paint without a mark leaves no stale rectangle behind.
  m_rectMark.SetRectEmpty();
  if (m_mark.iKind == 0) return;
  // The mark's font follows the font the DC held before the small font.
  LOGFONT lf = before ? before->Data() : platform::DefaultGuiLogFont();
  std::wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfWidth = 0;
  lf.lfHeight = MarkFontHeight(lf.lfHeight);
  CFont markFont;
  if (!markFont.CreateFontIndirect(&lf)) return;
  CFont* old = pDC->SelectObject(&markFont);
  CRect mark;
  mark.top = std::max(rc.top, rc.top + (rc.Height() - extent.cy) / 2 - 3);
  mark.bottom = std::min(rc.bottom, mark.top + extent.cy);
  // The title is centred, so half the spare width lies to its right: in a bar 200 wide with a
  // title of 80 the title ends at 140 and the mark starts at 144. From a title width of 191 on, no
  // room is left and the mark is skipped.
  mark.left = rc.right - (rc.Width() - extent.cx) / 2 + 4;
  mark.right = rc.right;
  if (mark.left < rc.right) {
    // 0xFF000000 stands for a mark without a colour of its own.
    pDC->SetTextColor(m_mark.clr == 0xFF000000 ? FaceColor(ESCAmount) : m_mark.clr);
    pDC->DrawText(m_mark.strText, &mark, m_mark.iKind == 2 ? DT_SINGLELINE | DT_BOTTOM : DT_SINGLELINE);
    mark.right = mark.left + pDC->GetTextExtent(m_mark.strText).cx;
    m_rectMark = mark;
  }
  pDC->SelectObject(old);
}
