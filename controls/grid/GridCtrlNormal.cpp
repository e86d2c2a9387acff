/*
 * Fills the one cell that a virtual grid draws with, and scrolls a wanted cell to a corner of the
 * view. In virtual mode TGridNormal::GetCell passes the looked-up cell through Fill, which relies
 * on an earlier successful Make; without one the looked-up cell itself is handed on. The scroll
 * helpers send line-scroll messages to the grid, so its own scroll handling moves the view, and
 * then let EnsureVisible settle what is left.
 */
#include "controls/grid/GridCtrlNormal.h"

#include <cstring>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCell.h"

IMPLEMENT_DYNCREATE(CGridCtrlNormal, CGridCtrl)

// ---- the shared cell ----

BOOL CGridSharedCell::Make(CGridCtrl* pGrid, CRuntimeClass* pClass)
{
  if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  auto* cell = dynamic_cast<CGridCellBase*>(pClass->CreateObject());
  if (!cell) return FALSE;
  cell->SetGrid(pGrid);
  m_pCell.reset(cell);
  return TRUE;
}

// The result is the same object on every call, so a pointer from one lookup shows the next cell's
// content after the next lookup. Finish with one cell before asking for another.
CGridCellBase* CGridSharedCell::Fill(CGridCtrl* pGrid, CGridCellBase* pSource, int nRow, int nCol) const
{
  if (!pSource || !m_pCell) return pSource;
  CGridCellBase* shared = m_pCell.get();
  shared->CopyFrom(*pSource);
  // Grid and position are set after the copy, so they hold whatever CopyFrom brings along.
  shared->SetGrid(pGrid);
  shared->SetCoords(nRow, nCol);
  CGridCellBase* def = pGrid->GetDefaultCell(nRow < pGrid->GetFixedRowCount(), nCol < pGrid->GetFixedColumnCount());
  if (def) {
    if (shared->GetTextClr() == def->GetTextClr()) shared->SetTextClr(0xFF000000);
    if (shared->GetBackClr() == def->GetBackClr()) shared->SetBackClr(0xFF000000);
    const LOGFONT* own = shared->IsDefaultFont() ? nullptr : shared->GetFont();
    const LOGFONT* fallback = def->GetFont();
    // The null test on the fallback must come before memcmp, which would otherwise read through
    // it. A font without a face name is dropped as well.
    if (own && (!fallback || std::memcmp(own, fallback, sizeof(LOGFONT)) == 0 || own->lfFaceName[0] == 0))
      shared->SetFont(nullptr);
  }
  return shared;
}

// ---- helpers ----

namespace GridNormalOps {

BOOL ClearNonFixedRows(CGridCtrl& grid)
{
  if (!grid.DeleteNonFixedRows()) return FALSE;
  grid.SetScrollPos32(SB_VERT, 0, FALSE);
  grid.SetScrollPos32(SB_HORZ, 0, FALSE);
  return TRUE;
}

void EnsureCellVisible(CGridCtrl& grid, int nRow, int nCol)
{
  if (grid.IsValid(nRow, nCol)) grid.EnsureVisible(nRow, nCol);
}

namespace {

// The window with the keyboard focus, given the focus back when the scroll is over.
class FocusKeeper
{
public:
  FocusKeeper() : m_hWnd(::GetFocus()) {}
  // Handling the scroll messages may destroy the window, hence the IsWindow test.
  ~FocusKeeper()
  {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::SetFocus(m_hWnd);
  }

private:
  HWND m_hWnd;
};

void Scroll(CGridCtrl& grid, UINT message, UINT code, int times)
{
  for (int i = 0; i < times; ++i) grid.SendMessage(message, code, 0);
}

// Scrolls until the range's first (or last) column and row equal the target's.
void ScrollTowards(CGridCtrl& grid, int nRow, int nCol, bool bFirst)
{
  // The range is read once, and the differences give the step counts: with first column 7 and
  // target 4, three SB_LINELEFT are sent.
  const CCellRange range = grid.GetVisibleNonFixedCellRange(nullptr, FALSE, TRUE);
  const int col = bFirst ? range.GetMinCol() : range.GetMaxCol();
  const int row = bFirst ? range.GetMinRow() : range.GetMaxRow();
  if (col > nCol && (!bFirst || grid.GetColumnWidth(nCol) > 0)) Scroll(grid, WM_HSCROLL, SB_LINELEFT, col - nCol);
  if (col < nCol && (!bFirst || grid.GetColumnWidth(nCol - 1) > 0)) Scroll(grid, WM_HSCROLL, SB_LINERIGHT, nCol - col);
  if (row > nRow && (!bFirst || grid.GetRowHeight(nRow) > 0)) Scroll(grid, WM_VSCROLL, SB_LINEUP, row - nRow);
  if (row < nRow && (!bFirst || grid.GetRowHeight(nRow - 1) > 0)) Scroll(grid, WM_VSCROLL, SB_LINEDOWN, nRow - row);
}

}  // namespace

BOOL ScrollCellToTopLeft(CGridCtrl& grid, int nRow, int nCol)
{
  if (!grid.IsValid(nRow, nCol)) return FALSE;
  FocusKeeper focus;
  ScrollTowards(grid, nRow, nCol, true);
  EnsureCellVisible(grid, nRow, nCol);
  return TRUE;
}

BOOL ScrollCellToBottomRight(CGridCtrl& grid, int nRow, int nCol)
{
  if (!grid.IsValid(nRow, nCol)) return FALSE;
  FocusKeeper focus;
  ScrollTowards(grid, nRow, nCol, false);
  CRect cell, client;
  if (!grid.GetCellRect(nRow, nCol, &cell)) return FALSE;
  grid.GetClientRect(&client);
  // Pull the cell down to the bottom edge while a whole row of room is left below it.
  for (int guard = grid.GetRowCount(); client.bottom - cell.bottom > cell.Height() && grid.IsVisibleVScroll() && guard > 0;
       --guard) {
    const int before = grid.GetScrollPos32(SB_VERT);
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    if (!grid.GetCellRect(nRow, nCol, &cell)) return FALSE;
    if (grid.GetScrollPos32(SB_VERT) == before) break;
  }
  EnsureCellVisible(grid, nRow, nCol);
  return TRUE;
}

}  // namespace GridNormalOps

// ---- the grid ----

CGridCtrlNormal::CGridCtrlNormal(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : TGridNormal<CGridCtrl>(nRows, nCols, nFixedRows, nFixedCols)
{
}

CGridCtrlNormal::~CGridCtrlNormal() = default;
