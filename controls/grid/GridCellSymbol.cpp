/*
 * Turns the leading character of a value's text into a text colour and draws the report cell with
 * that character hidden where the flags ask for it. ReadSign only decides; DrawWithoutSign
 * shortens the text around the draw. The two Draw methods differ only in where their colours come
 * from.
 */
#include "controls/grid/GridCellSymbol.h"

IMPLEMENT_DYNCREATE(CGridCellSymbol, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellSymbolColor, CGridCellSymbol)

CGridCellSymbol::CGridCellSymbol() = default;
CGridCellSymbol::~CGridCellSymbol() = default;

CGridCellSymbol::T_Sign CGridCellSymbol::ReadSign(COLORREF crKeep, COLORREF crRise, COLORREF crFall,
                                                  COLORREF crOther) const
{
  // The empty text has to be caught first, since the switch reads the first character.
  if (m_strText.IsEmpty()) return {crOther, false};
  switch (m_strText[0]) {
    case L'+': return {crRise, !(m_nSignFlags & GCS_SHOW_PLUS)};
    case L'-': return {crFall, !(m_nSignFlags & GCS_SHOW_MINUS)};
    case L' ': return {crKeep, !(m_nSignFlags & GCS_SHOW_SPACE)};
    default: return {crOther, false};
  }
}

BOOL CGridCellSymbol::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  const COLORREF keep = FaceColor(ESCKeep);
  const T_Sign sign = ReadSign(keep, FaceColor(ESCRise), FaceColor(ESCFall), keep);
  if (!m_bFixedTextClr) SetTextClr(sign.clr);
  return DrawWithoutSign(sign, [&] { return CGridCellSys::Draw(pDC, nRow, nCol, rect, bEraseBkgnd); });
}

BOOL CGridCellSymbolColor::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  const T_Sign sign = ReadSign(m_crKeep, m_crRise, m_crFall, m_crKeep);
  if (!m_bFixedTextClr) SetTextClr(sign.clr);
  return DrawWithoutSign(sign, [&] { return CGridCellSys::Draw(pDC, nRow, nCol, rect, bEraseBkgnd); });
}
