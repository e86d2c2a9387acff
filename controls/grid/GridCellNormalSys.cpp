/*
 * Draws value cells by picking a colour from the text's sign, hiding that sign, and sending the
 * draw through the shared report routine on its Value path, which hands the content step to
 * DrawValueContent. Share, percentage and ratio are parsed from the cell text at draw time, so
 * hiding the sign also changes the number that is read. The second class measures text against the
 * grid's default cell and makes room for the sort arrow in the plain virtual grid.
 */
#include "controls/grid/GridCellNormalSys.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>

#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridDefaultCell.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CGridCellNormalSys, CGridCellSymbol)
IMPLEMENT_DYNCREATE(CGridCellNormal, CGridCell)

namespace {

// The text read as a decimal number; 0 when it is none.
double ReadNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

}  // namespace

CGridCellNormalSys::CGridCellNormalSys() = default;
CGridCellNormalSys::~CGridCellNormalSys() = default;

BOOL CGridCellNormalSys::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  const COLORREF own = m_crFgClr;
  const T_Sign sign = ReadSign(FaceColor(ESCKeep), FaceColor(ESCRise), FaceColor(ESCFall), FaceColor(ESCText));
  if (own == kNoColour) SetTextClr(sign.clr);
  // The callback runs while m_strText lacks its hidden sign: "-0.25" is then parsed as 0.25 and
  // fills a quarter of the bar. With the minus shown it parses as -0.25 and is clamped to 0.
  return DrawWithoutSign(sign, [&] { return DrawBody(pDC, nRow, nCol, rect, bEraseBkgnd); });
}

BOOL CGridCellNormalSys::DrawBody(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  return DrawReport(pDC, nRow, nCol, rect, bEraseBkgnd, E_DrawPath::Value);
}

void CGridCellNormalSys::CentreVertically(CDC* pDC, const CString& strText, int nCellHeight, CRect* pText)
{
  const UINT format = GetFormat();
  // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so multi-line text alone needs
  // this shift.
  if (!(format & DT_VCENTER) || (format & DT_SINGLELINE)) return;
  const int textHeight = GetTextExtent(strText, pDC).cy;
  // A text 20 high in a cell 50 high moves down by 15. A text that fills the cell to within a
  // pixel, or overflows it, stays at the top.
  if (textHeight + 1 < nCellHeight) pText->OffsetRect(0, (nCellHeight - textHeight) / 2);
}

CRect CGridCellNormalSys::FillShareBar(CDC* pDC, const CRect& rcStrip, double dShare, COLORREF crBar)
{
  // Both branches keep at least one pixel: with a width of 200, a share of 0.25 gives 50 pixels
  // and a share of 0 still gives 1.
  const int width = rcStrip.Width();
  CRect bar = rcStrip;
  // The bar is the value's share of the width, from the edge the text is aligned to; a right-aligned bar grows
  // from the right edge by the same share (drawn by the complement, 0.25 would fill three quarters: a plainly
  // wrong figure).
  if (GetFormat() & DT_RIGHT)
    bar.left = std::min((int)bar.right - (int)(width * dShare), (int)bar.right - 1);
  else
    bar.right = std::max((int)bar.left + (int)(width * dShare), (int)bar.left + 1);
  pDC->FillSolidRect(&bar, crBar);
  return bar;
}

void CGridCellNormalSys::FillTwoColourBar(CDC* pDC, const CRect& rcStrip, double dShare)
{
  // The second colour goes over the whole strip first and the share is painted on top, so a share
  // of 0 shows the second colour alone. This bar grows from the left whatever the alignment.
  pDC->FillSolidRect(&rcStrip, m_crBarSecond);
  const int filled = (int)(rcStrip.Width() * dShare);
  if (filled > 0) pDC->FillSolidRect(CRect(rcStrip.left, rcStrip.top, rcStrip.left + filled, rcStrip.bottom), m_crBarFirst);
}

void CGridCellNormalSys::DrawValueContent(CDC* pDC, const CRect& rcCell, CRect rcText, COLORREF crText, bool bPartial)
{
  CRect strip = rcText;
  // A quarter of the height comes off at both ends, so a text rectangle from 0 to 20 leaves a band
  // from 5 to 15.
  strip.top += rcText.Height() / 4;
  strip.bottom -= rcText.Height() / 4;
  // The clamp serves the bars only. The percentage and ratio modes parse the text again without
  // it, so 1.2 fills a bar completely but reads "120.0%".
  const double share = std::clamp(ReadNumber(m_strText), 0.0, 1.0);
  switch (m_nDrawMode) {
    case DRAW_BAR: FillShareBar(pDC, strip, share, crText); return;
    case DRAW_TWO_COLOUR_BAR: FillTwoColourBar(pDC, strip, share); return;
    case DRAW_PERCENT:
      // The number as a percentage, in the text colour.
      DrawValueText(pDC, rcCell, rcText, PercentText(ReadNumber(m_strText)), crText);
      return;
    case DRAW_RATIO: {
      // Both shares, each in its bar colour, the colon in the text colour.
      CString first, second;
      RatioTexts(ReadNumber(m_strText), &first, &second);
      DrawRatioText(pDC, rcCell, rcText, first, second, m_crBarFirst, m_crBarSecond, crText);
      return;
    }
    default: {
      if (bPartial) return;
      pDC->SetTextColor(crText);
      pDC->SetBkMode(TRANSPARENT);
      CentreVertically(pDC, m_strText, rcCell.Height(), &rcText);
      const UINT format = GetFormat();
      CRect rcDraw = rcText;
      // The mark's width is taken off the right first. It is given back when the rectangle would
      // turn inside out or a left-aligned text would no longer fit, so the text has priority over
      // the mark.
      rcDraw.right -= GetMarkExtent(pDC).cx;
      if (rcDraw.right < rcDraw.left || (!(format & (DT_RIGHT | DT_CENTER)) && rcDraw.Width() < GetTextExtent(GetText(), pDC).cx))
        rcDraw.right = rcText.right;
      // A value cell shows no "●" rule and no mark text or arrow: the text and the cell mark only.
      pDC->DrawText(m_strText, &rcDraw, format | DT_NOPREFIX);
      DrawCellMark(pDC, rcText, rcDraw);
      return;
    }
  }
}

CString CGridCellNormalSys::PercentText(double dValue)
{
  CString text;
  text.Format(L"%2.1f%%", dValue * 100.0);
  return text;
}

void CGridCellNormalSys::RatioTexts(double dValue, CString* pFirst, CString* pSecond)
{
  auto part = [](double x) {
    CString s;
    // A non-zero part is padded with a zero and an exact zero with a blank, so 0.05 gives "05" and
    // "95", and 0.001 gives "00" where 0 gives " 0".
    s.Format(x != 0 ? L"%02.0f" : L"%2.0f", x);
    return s;
  };
  if (pFirst) *pFirst = part(dValue * 100.0);
  if (pSecond) *pSecond = part((1.0 - dValue) * 100.0);
}

BOOL CGridCellNormalSys::DrawValueText(CDC* pDC, CRect rcCell, CRect rcText, CString strText, COLORREF clr)
{
  if (!pDC) return FALSE;
  pDC->SetTextColor(clr);
  pDC->SetBkMode(TRANSPARENT);
  CentreVertically(pDC, strText, rcCell.Height(), &rcText);
  pDC->DrawText(strText, &rcText, GetFormat() | DT_NOPREFIX);
  return TRUE;
}

BOOL CGridCellNormalSys::DrawRatioText(CDC* pDC, CRect rcCell, CRect rcText, CString strFirst, CString strSecond,
                                       COLORREF crFirst, COLORREF crSecond, COLORREF crColon)
{
  if (!pDC) return FALSE;
  const CString whole = strFirst + L":" + strSecond;
  pDC->SetBkMode(TRANSPARENT);
  CentreVertically(pDC, whole, rcCell.Height(), &rcText);
  const UINT format = GetFormat() | DT_NOPREFIX;
  // Centred text has no fixed edge from which to place pieces, so the ratio goes out as one
  // string.
  if (format & DT_CENTER) {
    pDC->DrawText(whole, &rcText, format);
    return TRUE;
  }
  // Three pieces from the aligned edge inwards, each moving the edge by its width (margins included).
  const bool right = (format & DT_RIGHT) != 0;
  // Right-aligned drawing works from the right edge, so "60:40" is drawn as 40, colon, 60 and
  // still reads in the right order.
  const CString pieces[3] = {right ? strSecond : strFirst, CString(L":"), right ? strFirst : strSecond};
  const COLORREF colours[3] = {right ? crSecond : crFirst, crColon, right ? crFirst : crSecond};
  for (int i = 0; i < 3; ++i) {
    pDC->SetTextColor(colours[i]);
    pDC->DrawText(pieces[i], &rcText, format);
    const int w = GetTextExtent(pieces[i], pDC).cx;
    if (right)
      rcText.right -= w;
    else
      rcText.left += w;
  }
  return TRUE;
}

COLORREF CGridCellNormal::GetUpdateClr()
{
  if (m_crUpdateClr != 0xFF000000) return m_crUpdateClr;
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetUpdateClr() : m_crUpdateClr;
}

CSize CGridCellNormal::GetTextExtent(LPCTSTR szText, CDC* pDC)
{
  CGridCtrl* grid = GetGrid();
  const LOGFONT* lf = GetFont();
  // Escapement counts tenths of a degree, so these two values are text turned a quarter either
  // way.
  const bool vertical = lf && (lf->lfEscapement == 900 || lf->lfEscapement == -900);
  auto* def = grid ? dynamic_cast<CGridDefaultCell*>(grid->GetDefaultCell(FALSE, FALSE)) : nullptr;
  const int defWidth = def ? def->GetWidth() : 0;
  const UINT format = GetFormat();
  const bool multiLine = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  CSize size;
  if (multiLine && szText && !std::wcschr(szText, L'\n') && defWidth > 0) {
    // A text without line feeds breaks into lines as wide as a default cell.
    std::unique_ptr<CClientDC> own;
    if (!pDC && grid && grid->GetSafeHwnd()) {
      own = std::make_unique<CClientDC>(grid);
      pDC = own->GetSafeHdc() ? own.get() : nullptr;
    }
    // def cannot be null here, as defWidth is above 0 only when a default cell was found.
    if (!pDC) return CSize(defWidth, def->GetHeight());
    CFont* font = GetFontObject();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CRect rc(0, 0, defWidth, 0);
    // DT_CALCRECT draws nothing; it stretches rc to the height the wrapped text needs at the
    // default width.
    pDC->DrawText(CString(szText), &rc, format | DT_CALCRECT);
    if (font) pDC->SelectObject(old);
    const int margin = (int)GetMargin();
    size = CSize(rc.Width() + 2 * margin, rc.Height() + 2 * margin);
    if (vertical) {
      std::swap(size.cx, size.cy);
      size.cy += 4 * margin;
    }
  } else {
    size = CGridCell::GetTextExtent(szText, pDC);
  }
  if (def && !vertical) size.cx = std::max((int)size.cx, defWidth);
  return size;
}

int CGridCellNormal::PlaceSortArrow(CRect* pRect, int nWidth, bool bVertical, UINT* pExtraFormat)
{
  if (bVertical) return CGridCell::PlaceSortArrow(pRect, nWidth, bVertical, pExtraFormat);
  *pExtraFormat |= DT_WORD_ELLIPSIS;
  // In both cases the result is the left edge of the strip taken from the text: for a rectangle
  // from 0 to 100 and a width of 10, that is 0 or 90.
  if (GetFormat() & (DT_RIGHT | DT_CENTER)) {
    const int left = pRect->left;
    pRect->left += nWidth;
    return left;
  }
  pRect->right -= nWidth;
  return pRect->right;
}
