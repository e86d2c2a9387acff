/*
 * Draws a report cell with a check box beside its text, and a cell that looks like a raised
 * button. Draw stores the rectangle it was given, and box placement, click test and repaint work
 * from that stored rectangle, so they follow the last drawing. Clicks arrive relative to the cell
 * and are shifted by the rectangle's corner before they are compared.
 */
#include "controls/grid/GridCellCheck.h"

#include <algorithm>

#include "controls/FaceInterface.h"
#include "controls/grid/GridCtrl.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCellSys)
IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)

namespace {

int BoxSide() { return ::GetSystemMetrics(SM_CXHSCROLL); }

}  // namespace

CGridCellCheck::CGridCellCheck() = default;
CGridCellCheck::~CGridCellCheck() = default;

BOOL CGridCellCheck::SetCheck(BOOL bChecked)
{
  const BOOL before = m_bChecked;
  m_bChecked = bChecked;
  // The rectangle is empty until the first Draw, so a cell not drawn yet only stores its state.
  // The parent is not told here; OnClick does that.
  if (!m_rcLast.IsRectEmpty() && m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->InvalidateRect(&m_rcLast, TRUE);
  return before;
}

CRect CGridCellCheck::GetCheckPlacement()
{
  // With the last rectangle at left 100, top 20 and height 24, a margin of 4 and a side of 16, the
  // box is (104, 24, 120, 40).
  const int s = BoxSide();
  const int m = (int)GetMargin();
  const int left = m_rcLast.left + m;
  const int top = m_rcLast.top + (m_rcLast.Height() - s) / 2;
  return CRect(left, top, left + s, top + s);
}

BOOL CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  const BOOL result = CGridCellSys::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  if (!pDC || !m_pGrid) return result;
  // Must precede GetCheckPlacement, which reads this rectangle.
  m_rcLast = rect;
  CRect box = GetCheckPlacement();
  CRect text = rect;
  text.left = box.right;
  pDC->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));

  // The text beside the box is written in the face's font 0, whatever font the cell has.
  CFont* font = FaceFontObject(0);
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->FillSolidRect(&text, FaceColor(IsSelected() ? ESCGridSelected : ESCBackground));
  pDC->SetTextColor(FaceColor(ESCText));
  pDC->SetBkMode(TRANSPARENT);
  // In a view the text is centred on the cell's middle; the store's grids keep the rectangle's top.
  if (InView(m_pGrid)) text.top = rect.top + (rect.Height() - pDC->GetTextExtent(m_strText).cy) / 2;
  pDC->DrawText(m_strText, &text, GetFormat() | DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_BOTTOM);
  if (font) pDC->SelectObject(oldFont);
  return result;
}

BOOL CGridCellCheck::GetTextRect(LPRECT pRect)
{
  const BOOL result = CGridCellSys::GetTextRect(pRect);
  // Indents by the box and a margin on both sides of it, but stops at the right edge: with side 16
  // and margin 4, a text from 100 to 110 starts at 110, not 124.
  if (pRect) pRect->left = std::min(pRect->left + BoxSide() + 2 * (int)GetMargin(), pRect->right);
  return result;
}

CSize CGridCellCheck::GetCellExtent(CDC* pDC)
{
  CSize size = CGridCellSys::GetCellExtent(pDC);
  const int room = BoxSide() + 2 * (int)GetMargin();
  size.cx += room;
  size.cy = std::max((int)size.cy, room);
  return size;
}

void CGridCellCheck::OnClick(CPoint ptCellRelative)
{
  if (!m_pGrid) return;
  CPoint point = ptCellRelative + m_rcLast.TopLeft();
  if (!GetCheckPlacement().PtInRect(point)) return;
  const CCellID cell = m_pGrid->GetCellFromPt(point);
  m_bChecked = !m_bChecked;
  auto* listener = dynamic_cast<IGridCheckListener*>(m_pGrid->GetParent());
  if (!listener) {
    m_pGrid->InvalidateRect(&m_rcLast, TRUE);
    return;
  }
  // The top-left box drives column 0: the parent is called for each row from 1 on, even where the
  // cell is no check cell or had that state already. Row 0 itself is not reported.
  if (cell.row == 0 && cell.col == 0) {
    for (int row = 1; row < m_pGrid->GetRowCount(); ++row) {
      if (auto* check = dynamic_cast<CGridCellCheck*>(m_pGrid->GetCell(row, 0))) check->SetCheck(m_bChecked);
      listener->OnGridCheckChanged(m_bChecked, row, 0);
    }
  }
  m_pGrid->InvalidateRect(&m_rcLast, TRUE);
  if (cell.row >= 1) listener->OnGridCheckChanged(m_bChecked, cell.row, cell.col);
}

BOOL CGridCellButton::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
  if (!pDC) return FALSE;
  m_rcLast = rect;
  const CRect button = GetButtonRect();
  pDC->FillSolidRect(&button, ::GetSysColor(COLOR_BTNFACE));
  pDC->Draw3dRect(&button, ::GetSysColor(COLOR_3DHIGHLIGHT), ::GetSysColor(COLOR_3DSHADOW));
  return TRUE;
}

void CGridCellButton::OnClick(CPoint ptCellRelative)
{
  CGridCtrl* grid = GetGrid();
  if (grid && GetButtonRect().PtInRect(ptCellRelative + m_rcLast.TopLeft())) grid->InvalidateRect(&m_rcLast, TRUE);
}
