/*
 * Draws cells that hold several texts, along one common path: BeginDraw settles whether to draw,
 * grows the rectangle, lets the report cell paint and saves the DC; the cell's own Draw then lays
 * out its texts and restores the DC. When BeginDraw returns false nothing was saved, so Draw must
 * return its result at once. CGridCellComplex::Draw writes the item rectangles that HitTestItem
 * later searches, so hits follow the last drawing.
 */
#include "controls/grid/GridCellComplex.h"

#include <new>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

IMPLEMENT_DYNAMIC(CGridCellMulti, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellComplex, CGridCellMulti)
IMPLEMENT_DYNCREATE(CGridCellSelBuy, CGridCellMulti)
IMPLEMENT_DYNCREATE(CGridCellIndex, CGridCellMulti)
IMPLEMENT_DYNCREATE(CGridCellIndexScale, CGridCellMulti)

// ---- shared steps ----

CSize CGridCellMulti::GetItemTextExtent(LPCTSTR szText, CDC* pDC)
{
  CDC* own = nullptr;
  // Without a DC the grid's is borrowed, and only a borrowed one is released below, after the old
  // font is back in it.
  if (!pDC && m_pGrid && m_pGrid->GetSafeHwnd()) pDC = own = m_pGrid->GetDC();
  if (!pDC) return CSize(0, 0);
  CFont* font = GetFontObject();
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  const CSize size = pDC->GetTextExtent(CString(szText ? szText : L""));
  if (font) pDC->SelectObject(old);
  if (own) m_pGrid->ReleaseDC(own);
  return size;
}

bool CGridCellMulti::BeginDraw(CDC* pDC, int nRow, int nCol, CRect* pRect, BOOL bErase, bool bBlankText,
                               BOOL* pResult, int* pSaved)
{
  *pResult = TRUE;
  // A hidden cell still goes on when it is the origin of a merge, since that cell draws for the
  // whole range.
  if (!IsShow() && !IsMergeOrigin()) return false;
  *pResult = FALSE;
  if (!m_pGrid || !pDC || !GetDefaultCell()) return false;
  // The space replaces the cell's stored text and stays after drawing, so text set on such a cell
  // lasts only until its next draw.
  if (bBlankText) m_strText = L" ";
  const int h = m_pGrid->GetMergedRowHeight(nRow, nCol);
  const int w = m_pGrid->GetMergedColumnWidth(nRow, nCol);
  // Only grows: a rectangle already larger than the merged size is kept. The change reaches the
  // caller through the pointer, so its layout uses the grown size.
  if (pRect->Height() < h) pRect->bottom = pRect->top + h;
  if (pRect->Width() < w) pRect->right = pRect->left + w;
  *pResult = CGridCellSys::Draw(pDC, nRow, nCol, *pRect, bErase);
  *pSaved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  return true;
}

COLORREF CGridCellMulti::ItemTextColour()
{
  if (m_crFgClr != kNoColour) return m_crFgClr;
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetTextClr() : FaceColor(ESCText);
}

BOOL CGridCellMulti::DrawTwoTexts(CDC* pDC, double dScale, int nWeight, const CString& strA, CRect rcA,
                                  const CString& strB, CRect rcB, UINT nFormat)
{
  CFont* base = GetFontObject();
  LOGFONT lf;
  if (!base || !base->GetLogFont(&lf)) return FALSE;
  // The cast cuts toward zero and keeps the sign: a height of -15 becomes -19 at 1.3 and -13 at
  // 0.9.
  lf.lfHeight = (LONG)(lf.lfHeight * dScale);
  if (nWeight > 0) lf.lfWeight = nWeight;
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return FALSE;
  CFont* old = pDC->SelectObject(&font);
  pDC->SetTextColor(ItemTextColour());
  pDC->DrawText(strA, &rcA, nFormat);
  pDC->DrawText(strB, &rcB, nFormat);
  // The font is a local object, so it has to leave the DC before it is destroyed on return.
  pDC->SelectObject(old);
  return TRUE;
}

// ---- the complex cell ----

CGridCellComplex::CGridCellComplex() = default;

CGridCellComplex::~CGridCellComplex() { ClearComplexItemList(); }

BOOL CGridCellComplex::AddComplexItem(CComplexItem item)
{
  auto* copy = new (std::nothrow) CComplexItem(item);
  if (!copy) return FALSE;
  m_Items.emplace_back(copy);
  return TRUE;
}

BOOL CGridCellComplex::ClearComplexItemList()
{
  if (m_Items.empty()) return FALSE;
  m_Items.clear();
  return TRUE;
}

BOOL CGridCellComplex::HitTestItem(int x, int y)
{
  for (const auto& item : m_Items) {
    if (item && item->GetRect().PtInRect(CPoint(x, y))) {
      SetData((LPARAM)item->GetItemData());
      return TRUE;
    }
  }
  // A miss leaves the cell's data untouched, so only the return value tells a new hit from an
  // older one.
  return FALSE;
}

BOOL CGridCellComplex::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  BOOL result;
  int saved;
  if (!BeginDraw(pDC, nRow, nCol, &rect, bEraseBkgnd, true, &result, &saved)) return result;
  if (!m_Items.empty() && m_nColumnCount > 0) {
    CString sample = L"12345";
    // Slots are as wide as the sample, the first item's text if it has 4 or more characters. At
    // width 300 with 3 columns and a 60 pixel sample the gap is (300 - 180) / 2 = 60, which puts
    // texts of 60 pixels at 0, 120 and 240.
    if (m_Items[0] && m_Items[0]->GetText().GetLength() >= 4) sample = m_Items[0]->GetText();
    const CSize sz = GetItemTextExtent(sample, pDC);
    // One slot has no gap to share out.
    const int gap = m_nColumnCount > 1 ? (rect.Width() - sz.cx * m_nColumnCount) / (m_nColumnCount - 1) : 0;
    if (CFont* font = GetFontObject()) pDC->SelectObject(font);
    pDC->SetTextColor(ItemTextColour());
    int x = 0;
    for (auto& item : m_Items) {
      if (!item) continue;
      const CSize e = GetItemTextExtent(item->GetText(), pDC);
      // Stored relative to the cell, as HitTestItem expects; only the copy used for drawing is
      // moved to the cell's place on the DC.
      item->SetRect(x, 0, x + e.cx, rect.Height());
      x = x + e.cx + gap;
      CRect at = item->GetRect();
      at.OffsetRect(rect.left, rect.top);
      pDC->DrawText(item->GetText(), &at, DT_SINGLELINE | DT_VCENTER);
    }
  }
  pDC->RestoreDC(saved);
  return result;
}

// ---- the select-buy cell ----

BOOL CGridCellSelBuy::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  BOOL result;
  int saved;
  if (!BeginDraw(pDC, nRow, nCol, &rect, bEraseBkgnd, false, &result, &saved)) return result;
  const int h = m_pGrid->GetMergedRowHeight(nRow, nCol);
  const CRect upper(rect.left, rect.top, rect.right, rect.top + h / 2);
  const CRect lower(rect.left, rect.top + h / 2, rect.right, rect.bottom);
  if (!DrawTwoTexts(pDC, 1.3, 800, m_strUpper, upper, m_strLower, lower, GetFormat())) result = FALSE;
  pDC->RestoreDC(saved);
  return result;
}

// ---- the index cell ----

BOOL CGridCellIndex::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  BOOL result;
  int saved;
  if (!BeginDraw(pDC, nRow, nCol, &rect, bEraseBkgnd, true, &result, &saved)) return result;
  CString left, right;
  left.Format(L"%s %s  %s", m_strTexts[0].GetString(), m_strTexts[1].GetString(), m_strTexts[2].GetString());
  right.Format(L"%s %s  %s", m_strTexts[3].GetString(), m_strTexts[4].GetString(), m_strTexts[5].GetString());
  const int half = rect.Width() / 2;
  const CRect leftHalf(rect.left, rect.top, rect.left + half, rect.bottom);
  const CRect rightHalf(rect.left + half, rect.top, rect.right, rect.bottom);
  // Weight 0 keeps the font's own weight. A font failure still falls through to RestoreDC.
  if (!DrawTwoTexts(pDC, 0.9, 0, left, leftHalf, right, rightHalf, DT_SINGLELINE | DT_VCENTER | DT_RIGHT)) result = FALSE;
  pDC->RestoreDC(saved);
  return result;
}

// ---- the index-scale cell ----

void CGridCellIndexScale::GetScaleTexts(CString* pLeft, CString* pRight, float* pRatio) const
{
  const float sum = m_fValueA + m_fValueB;
  // Guards the division: with a sum of 0 the texts are "0.00%" and "100.00%" and the bar is all
  // colour B.
  const float ratio = sum > 0 ? m_fValueA / sum : 0.0f;
  if (pLeft) pLeft->Format(L"%0.2f%%", (double)(ratio * 100));
  if (pRight) pRight->Format(L"%0.2f%%", (double)((1 - ratio) * 100));
  if (pRatio) *pRatio = ratio;
}

BOOL CGridCellIndexScale::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  BOOL result;
  int saved;
  if (!BeginDraw(pDC, nRow, nCol, &rect, bEraseBkgnd, true, &result, &saved)) return result;
  CString left, right;
  float ratio;
  GetScaleTexts(&left, &right, &ratio);
  const CSize l = GetItemTextExtent(left, pDC);
  const CSize r = GetItemTextExtent(right, pDC);
  CRect leftText(rect.left, rect.top, rect.left + l.cx + 20, rect.bottom);
  CRect rightText(rect.right - r.cx - 20, rect.top, rect.right, rect.bottom);
  const CRect bar(rect.left + l.cx + 20, rect.top + 6, rect.right - r.cx - 20, rect.bottom - 6);
  if (CFont* font = GetFontObject()) pDC->SelectObject(font);
  pDC->SetTextColor(m_crA);
  pDC->DrawText(left, &leftText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  pDC->SetTextColor(m_crB);
  pDC->DrawText(right, &rightText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  // Both parts share this edge, so they meet without a gap: a bar from 60 to 260 at ratio 0.75
  // splits at 210.
  const int split = (int)(bar.Width() * (double)ratio + bar.left);
  CBrush brushA(m_crA), brushB(m_crB);
  CRect partA(bar.left, bar.top, split, bar.bottom), partB(split, bar.top, bar.right, bar.bottom);
  pDC->FillRect(&partA, &brushA);
  pDC->FillRect(&partB, &brushB);
  pDC->RestoreDC(saved);
  return result;
}
