// The grid window: row and column sizes (queries, setters, auto-sizing, expanding), merged blocks, and
// bringing cells onto the screen (visibility, invalidation, the redraw queue).
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Rgn.h"

namespace {

// A window DC of the grid for one measuring pass, given back when it goes. A grid that has no surface yet
// (made at no size and not laid out, as a view is while its page is read) measures on the screen, as its
// default cells do: sizing the rows then must not leave them at the default cell's height.
class GridPassDC
{
public:
  explicit GridPassDC(CGridCtrl* grid)
  {
    // Without a window no DC is made, so Get() answers null and the sizing methods return before
    // they change a size.
    if (!grid->GetSafeHwnd()) return;
    m_dc = std::make_unique<CClientDC>(grid);
    // A null window gives the DC of the whole screen. The check after it drops a wrapper without a
    // handle, so callers only have to test Get() for null.
    if (!m_dc->GetSafeHdc()) m_dc = std::make_unique<CClientDC>(nullptr);
    if (!m_dc->GetSafeHdc()) m_dc.reset();
  }
  CDC* Get() const { return m_dc.get(); }

private:
  std::unique_ptr<CClientDC> m_dc;
};

}  // namespace

// ---- sizes ----

int CGridCtrl::GetRowHeight(int nRow) const
{
  // An index outside the grid answers -1, which keeps it apart from 0, the height of a hidden row.
  // Code that adds up heights must clamp the -1, as GetMergedRowHeight does.
  return nRow >= 0 && nRow < m_nRowCount ? (int)m_arRowHeights[nRow] : -1;
}

int CGridCtrl::GetColumnWidth(int nCol) const { return nCol >= 0 && nCol < m_nColCount ? ColWidth(nCol) : -1; }

BOOL CGridCtrl::SetRowHeight(int nRow, int height)
{
  // A height of 0 is allowed and hides the row: the auto-size and expand passes skip rows of no
  // height, so it stays hidden through them. A negative height is refused, as it would become a
  // huge value in the unsigned array.
  if (nRow < 0 || nRow >= m_nRowCount || height < 0) return FALSE;
  m_arRowHeights[nRow] = (UINT)height;
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width)
{
  // The same rule holds here as for rows: 0 hides the column, a negative width is refused.
  if (nCol < 0 || nCol >= m_nColCount || width < 0) return FALSE;
  SetColWidthRaw(nCol, width);
  ResetScrollBars();
  return TRUE;
}

// The sum takes in fixed rows as well as scrolling ones; hidden rows add 0.
int CGridCtrl::GetVirtualHeight() const
{
  int sum = 0;
  for (UINT h : m_arRowHeights) sum += (int)h;
  return sum;
}

int CGridCtrl::GetVirtualWidth() const
{
  int sum = 0;
  for (UINT w : m_arColWidths) sum += (int)w;
  return sum;
}

// This sum is also the y position at which the scrolling rows start, and IsCellVisible and
// EnsureVisible use it so.
int CGridCtrl::GetFixedRowHeight() const
{
  int sum = 0;
  for (int row = 0; row < m_nFixedRowCount; ++row) sum += RowHeight(row);
  return sum;
}

int CGridCtrl::GetFixedColumnWidth() const
{
  int sum = 0;
  for (int col = 0; col < m_nFixedColCount; ++col) sum += ColWidth(col);
  return sum;
}

// A position without a cell answers an empty size.
CSize CGridCtrl::GetTextExtent(int nRow, int nCol, LPCTSTR str)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(str, nullptr) : CSize(0, 0);
}

// ---- auto-sizing ----

void CGridCtrl::RowsOfStyle(UINT nAutoSizeStyle, int* pFirst, int* pLast) const
{
  // A style of 0 stands for the grid's own setting. Both ends are inclusive: with 10 rows, 2 of
  // them fixed, the header flag alone gives 0 to 1, the data flag alone 2 to 9, and both 0 to 9.
  // With neither flag the result is 2 to 1, an empty range over which the callers' loops do not
  // run.
  if (nAutoSizeStyle == 0) nAutoSizeStyle = (UINT)m_nAutoSizeStyle;
  *pFirst = (nAutoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRowCount;
  *pLast = (nAutoSizeStyle & GVS_DATA) ? m_nRowCount - 1 : m_nFixedRowCount - 1;
}

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll)
{
  // A hidden column is refused, since giving it a width would show it again.
  if (nCol < 0 || nCol >= m_nColCount || ColWidth(nCol) <= 0) return FALSE;
  GridPassDC dc(this);
  if (!dc.Get()) return FALSE;
  int first, last;
  RowsOfStyle(nAutoSizeStyle, &first, &last);
  // In virtual mode the parent is told the range before its cells are asked for; a range of -1s
  // follows when the pass is over. A new way out between the two would skip the second message.
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(first, nCol, last, nCol));

  int widest = 0;
  for (int row = first; row <= last; ++row) {
    CGridCellBase* cell = GetCell(row, nCol);
    if (!cell) continue;
    const CSize extent = cell->GetCellExtent(dc.Get());
    // The origin of a block does not count towards this column's own width, as its text may run
    // over all the columns of the block.
    if (cell->IsMergeOrigin()) {
      // A block that is narrower than its text widens its last column by the shortfall.
      const int merged = GetMergedColumnWidth(row, nCol);
      // For a block over columns 2 to 4 that is 180 wide with a text of 200, column 4 becomes 20
      // wider and columns 2 and 3 stay.
      const int lastCol = cell->GetMergeRange().GetMaxCol();
      if (merged > 0 && merged < extent.cx && lastCol < m_nColCount)
        SetColWidthRaw(lastCol, ColWidth(lastCol) + extent.cx - merged);
    } else {
      widest = std::max(widest, (int)extent.cx);
    }
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  // If no cell asked for any width, the default cell's width is used; a width of 0 would hide the
  // column from later passes.
  if (widest <= 0) widest = m_cellDefault.GetWidth();
  SetColWidthRaw(nCol, widest);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

// Widens columns until the texts of one row fit and never narrows one. An empty take admits all
// columns; otherwise only those it answers true for are looked at. The result tells whether a
// column was widened.
BOOL CGridCtrl::GrowColumnsToRow(int nRow, int nGap, const std::function<bool(int)>& take)
{
  if (nRow < 0 || nRow >= m_nRowCount) return FALSE;
  GridPassDC dc(this);
  if (!dc.Get()) return FALSE;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nRow, 0, nRow, m_nColCount - 1));
  BOOL grew = FALSE;
  for (int col = 0; col < m_nColCount; ++col) {
    if (ColWidth(col) <= 0 || (take && !take(col))) continue;
    CGridCellBase* cell = GetCell(nRow, col);
    // Empty cells would only ask for their margins and the gap, and a block's origin has more than
    // this one column for its text.
    if (!cell || cell->IsMergeOrigin() || CString(cell->GetText()).IsEmpty()) continue;
    const int need = (int)cell->GetCellExtent(dc.Get()).cx + nGap;
    // With an extent of 72 and a gap of 8 the need is 80: a column of 80 stays as it is, one of 79
    // becomes 80.
    if (need <= ColWidth(col)) continue;
    SetColWidthRaw(col, need);
    grew = TRUE;
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  if (grew) ResetScrollBars();
  return grew;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll)
{
  if (nRow < 0 || nRow >= m_nRowCount || RowHeight(nRow) <= 0) return FALSE;
  GridPassDC dc(this);
  if (!dc.Get()) return FALSE;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nRow, 0, nRow, m_nColCount));
  int tallest = 0;
  // When heights come from the default cell, no cell of the row is fetched or measured.
  if (RowHeightsFromDefault()) {
    tallest = m_cellDefault.GetHeight();
  } else {
    for (int col = 0; col < m_nColCount; ++col)
      if (CGridCellBase* cell = GetCell(nRow, col)) tallest = std::max(tallest, (int)cell->GetCellExtent(dc.Get()).cy);
  }
  // An empty row falls back to the default height, as 0 would hide it.
  if (tallest <= 0) tallest = m_cellDefault.GetHeight();
  m_arRowHeights[nRow] = (UINT)tallest;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::AutoSizeColumnScaled(const float& factor, int nCol, UINT nAutoSizeStyle, BOOL bResetScroll)
{
  if (nCol < 0 || nCol >= m_nColCount || ColWidth(nCol) <= 0) return FALSE;
  GridPassDC dc(this);
  if (!dc.Get()) return FALSE;
  // The scaled width is taken from the old width before measuring and serves as a lower bound. A
  // column of 100 with factor 1.5 gives 150: a widest text of 120 leaves it at 150, one of 170
  // makes it 170.
  const int scaled = (int)((float)ColWidth(nCol) * factor);
  int first, last;
  RowsOfStyle(nAutoSizeStyle, &first, &last);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(first, nCol, last, nCol));
  int widest = 0;
  // Blocks get no special treatment here: an origin's whole text counts for this column, unlike in
  // AutoSizeColumn.
  for (int row = first; row <= last; ++row)
    if (CGridCellBase* cell = GetCell(row, nCol)) widest = std::max(widest, (int)cell->GetCellExtent(dc.Get()).cx);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  if (widest <= 0) widest = m_cellDefault.GetWidth();
  SetColWidthRaw(nCol, std::max(widest, scaled));
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumnsScaled(const float& factor, UINT nAutoSizeStyle)
{
  // FALSE holds back the scroll bar update for each column, so it is done once after the loop.
  for (int col = 0; col < m_nColCount; ++col)
    if (ColWidth(col) > 0) AutoSizeColumnScaled(factor, col, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle)
{
  for (int col = 0; col < m_nColCount; ++col)
    if (ColWidth(col) > 0) AutoSizeColumn(col, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

void CGridCtrl::AutoSizeRows()
{
  // Hidden rows are left out and stay hidden.
  for (int row = 0; row < m_nRowCount; ++row)
    if (RowHeight(row) > 0) AutoSizeRow(row, FALSE);
  ResetScrollBars();
}

// Sizes columns and rows in one pass over the cells, then widens for merged blocks in a second
// pass if the first one met any. Hidden rows and columns are neither measured nor shown again.
void CGridCtrl::AutoSize(UINT nAutoSizeStyle)
{
  GridPassDC dc(this);
  if (!dc.Get()) return;
  int first, last;
  RowsOfStyle(nAutoSizeStyle, &first, &last);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(first, 0, last, m_nColCount));

  bool merges = false;
  // With heights from the default cell only the widths need measuring; otherwise the same
  // measurement serves both width and height.
  if (RowHeightsFromDefault()) {
    for (int row = first; row <= last; ++row)
      if (RowHeight(row) > 0) m_arRowHeights[row] = (UINT)m_cellDefault.GetHeight();
    for (int col = 0; col < m_nColCount; ++col) {
      if (ColWidth(col) <= 0) continue;
      int width = 0;
      for (int row = first; row <= last; ++row) {
        CGridCellBase* cell = RowHeight(row) > 0 ? GetCell(row, col) : nullptr;
        if (!cell) continue;
        if (cell->IsMergeOrigin()) merges = true;
        // Cells of a block do not widen single columns: the origin's text has the whole block, and
        // the covered cells give their place to it.
        if (!cell->IsMergeOrigin() && !cell->IsMergeCovered())
          width = std::max(width, (int)cell->GetCellExtent(dc.Get()).cx);
      }
      SetColWidthRaw(col, width);
    }
  } else {
    // Heights restart at 1 and not at 0, because the loops below take a row without height for a
    // hidden one and would skip it for good.
    for (int row = first; row <= last; ++row)
      if (RowHeight(row) > 0) m_arRowHeights[row] = 1;
    for (int col = 0; col < m_nColCount; ++col) {
      if (ColWidth(col) <= 0) continue;
      // The old width has just been tested for a hidden column, so it can now drop to 0 and grow
      // with the cells. This is how a column can also become narrower.
      SetColWidthRaw(col, 0);
      for (int row = first; row <= last; ++row) {
        CGridCellBase* cell = RowHeight(row) > 0 ? GetCell(row, col) : nullptr;
        if (!cell) continue;
        const CSize extent = cell->GetCellExtent(dc.Get());
        if (cell->IsMergeOrigin()) merges = true;
        if (!cell->IsMergeOrigin() && !cell->IsMergeCovered() && extent.cx > ColWidth(col))
          SetColWidthRaw(col, extent.cx);
        // Cells of a block are left out of the width but do count for the height of their row.
        if (extent.cy > RowHeight(row)) m_arRowHeights[row] = (UINT)extent.cy;
      }
    }
  }
  // This has to wait until all columns are measured, since a block's width is the sum of its
  // columns.
  if (merges) AdjustMergedWidths(dc.Get(), nAutoSizeStyle);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ResetScrollBars();
  Refresh();
  // The callback comes last, when sizes and scroll bars are already updated, so it can read the
  // new layout.
  if (m_pCallBack) m_pCallBack->OnAutoSized();
}

// Widens the last column of each block that is too narrow for its origin's text. The block's width
// is read anew for each origin, so widening done for an earlier block counts for later ones that
// share the column.
BOOL CGridCtrl::AdjustMergedWidths(CDC* pDC, UINT nAutoSizeStyle)
{
  int first, last;
  RowsOfStyle(nAutoSizeStyle, &first, &last);
  for (int col = 0; col < m_nColCount; ++col) {
    if (ColWidth(col) <= 0) continue;
    for (int row = first; row <= last; ++row) {
      CGridCellBase* cell = RowHeight(row) > 0 ? GetCell(row, col) : nullptr;
      if (!cell || !cell->IsMergeOrigin()) continue;
      const CSize extent = cell->GetCellExtent(pDC);
      const int merged = GetMergedColumnWidth(row, col);
      const int lastCol = cell->GetMergeRange().GetMaxCol();
      // A block whose columns are all hidden has a width of 0 and is left alone, so its text does
      // not bring a column back.
      if (merged > 0 && merged < extent.cx && lastCol < m_nColCount)
        SetColWidthRaw(lastCol, ColWidth(lastCol) + extent.cx - merged);
    }
  }
  return TRUE;
}

// ---- expanding ----

void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed)
{
  // Without the fixed columns there must be at least one scrolling column to take the space.
  if (bExpandFixed ? m_nColCount <= 0 : m_nColCount <= m_nFixedColCount) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect client;
  GetClientRect(&client);
  const int firstCol = bExpandFixed ? 0 : m_nFixedColCount;
  int visible = 0;
  for (int col = firstCol; col < m_nColCount; ++col)
    if (ColWidth(col) > 0) ++visible;
  // The count of shown columns is the divisor below, so 0 has to end here.
  if (visible <= 0) return;

  // The difference is negative when the columns are wider than the client area, and the shares
  // then shrink them. The full width, fixed columns included, is compared even if only the
  // scrolling ones change.
  const int diff = client.Width() - GetVirtualWidth();
  const int share = diff / visible;
  for (int col = firstCol; col < m_nColCount; ++col)
    if (ColWidth(col) > 0) SetColWidthRaw(col, ColWidth(col) + share);
  // Division cuts towards zero, so the rest has the sign of diff. With 40 pixels to spare and 3
  // columns, each gets 13 and the first one 1 more.
  const int remainder = std::abs(diff) % visible;
  for (int col = firstCol; col < firstCol + remainder && col < m_nColCount; ++col)
    if (ColWidth(col) > 0) SetColWidthRaw(col, ColWidth(col) + (diff > 0 ? 1 : -1));
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed)
{
  if (bExpandFixed ? m_nRowCount <= 0 : m_nRowCount <= m_nFixedRowCount) return;
  EnableScrollBars(SB_VERT, FALSE);
  CRect client;
  GetClientRect(&client);
  const int firstRow = bExpandFixed ? 0 : m_nFixedRowCount;
  int visible = 0;
  for (int row = firstRow; row < m_nRowCount; ++row)
    if (RowHeight(row) > 0) ++visible;
  if (visible <= 0) return;

  // The same arithmetic as for columns. For a client height of 300, rows of 330 in all and 4 of
  // them shown, diff is -30 and the share -7; the remainder of 2 takes one more pixel from each of
  // the first two rows.
  const int diff = client.Height() - GetVirtualHeight();
  const int share = diff / visible;
  for (int row = firstRow; row < m_nRowCount; ++row)
    if (RowHeight(row) > 0) m_arRowHeights[row] = (UINT)(RowHeight(row) + share);
  const int remainder = std::abs(diff) % visible;
  for (int row = firstRow; row < firstRow + remainder && row < m_nRowCount; ++row)
    if (RowHeight(row) > 0) m_arRowHeights[row] = (UINT)(RowHeight(row) + (diff > 0 ? 1 : -1));
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed)
{
  // Both calls are virtual, so in a CGridCtrlSys they reach its equal-part versions.
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  Refresh();
}

void CGridCtrl::ExpandLastColumn()
{
  // Hidden columns at the right end are passed over, so the space goes to a column that can be
  // seen. If no column after the first is shown, nothing happens.
  int last = m_nColCount - 1;
  while (last >= 0 && ColWidth(last) <= 0) --last;
  if (last <= 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect client;
  GetClientRect(&client);
  const int virtualWidth = GetVirtualWidth();
  // The column only grows; if the columns already fill the client area or go past it, the widths
  // stay.
  if (client.Width() > virtualWidth) {
    SetColWidthRaw(last, ColWidth(last) + client.Width() - virtualWidth);
    Refresh();
  }
  ResetScrollBars();
}

CSize CGridCtrl::GetFontSampleExtent(const LOGFONT* pFont, BOOL bSingle)
{
  if (!pFont) return CSize(0, 0);
  CFont font;
  font.CreateFontIndirect(pFont);
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&font);
  CSize size;
  if (bSingle) {
    size = dc.GetTextExtent(CString(L"一"));
  } else {
    const CSize nine = dc.GetTextExtent(CString(L"一二三四五六七八九"));
    size = CSize(9 * nine.cy, nine.cy + 4);
  }
  // The old font goes back before the DC and the new font are destroyed, as GDI does not delete a
  // font properly while it is selected.
  dc.SelectObject(old);
  return size;
}

// ---- merged cells ----

BOOL CGridCtrl::MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol)
{
  // A block must be in order, inside the grid, and clear of other blocks: over another block its cells would
  // get a second owner while the first still claims them (corrupted data), and a block past the grid's end
  // would read the size arrays beyond their ends.
  const CCellRange block(nStartRow, nStartCol, nEndRow, nEndCol);
  if (!IsValid(block)) return FALSE;
  // This first pass only looks and the second one writes, so a refused merge leaves all cells as
  // they were.
  for (int row = nStartRow; row <= nEndRow; ++row)
    for (int col = nStartCol; col <= nEndCol; ++col) {
      CGridCellBase* cell = GetCell(row, col);
      if (cell && (cell->IsMergeOrigin() || cell->IsMergeCovered())) return FALSE;
    }
  for (int row = nStartRow; row <= nEndRow; ++row)
    for (int col = nStartCol; col <= nEndCol; ++col) {
      CGridCellBase* cell = GetCell(row, col);
      if (!cell) continue;
      cell->SetShow(FALSE);
      // The top left cell keeps the range of the block, each other cell only the position of that
      // origin. GetMergeOwner and the merged size queries depend on this split.
      if (row == nStartRow && col == nStartCol)
        cell->SetMergeRange(block);
      else
        cell->SetMergeOwner(nStartRow, nStartCol);
    }
  Invalidate();
  return TRUE;
}

void CGridCtrl::UnMergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol)
{
  for (int row = nStartRow; row <= nEndRow; ++row)
    for (int col = nStartCol; col <= nEndCol; ++col) {
      CGridCellBase* cell = GetCell(row, col);
      if (!cell) continue;
      if (cell->IsMergeOrigin()) {
        // The range is a copy, so clearing the origin does not disturb the loops. The whole block
        // is dissolved even if only its origin lies in the given range, and the text of each
        // member, the origin's too, is emptied.
        const CCellRange range = cell->GetMergeRange();
        for (int r = range.GetMaxRow(); r >= range.GetMinRow(); --r)
          for (int c = range.GetMaxCol(); c >= range.GetMinCol(); --c)
            if (CGridCellBase* member = GetCell(r, c)) {
              member->ClearMerge();
              member->SetText(L"");
            }
      } else {
        cell->ClearMerge();
      }
    }
  Invalidate();
}

void CGridCtrl::MergeSelectedCells()
{
  const CCellRange range = GetSelectedCellRange();
  // A selection of one cell makes no block.
  if (range.GetRowSpan() > 1 || range.GetColSpan() > 1)
    MergeCells(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
}

void CGridCtrl::UnMergeSelectedCells()
{
  const CCellRange range = GetSelectedCellRange();
  UnMergeCells(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
}

// Plain cells, origins and positions without a cell answer their own position, so callers can go
// on with the result without asking which case it is.
CCellID CGridCtrl::GetMergeOwner(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMergeCovered()) return cell->GetMergeOwner();
  return CCellID(nRow, nCol);
}

int CGridCtrl::GetMergedColumnWidth(int nRow, int nCol) const
{
  const CCellID owner = GetMergeOwner(nRow, nCol);
  CGridCellBase* cell = GetCell(owner.row, owner.col);
  if (!cell) return 0;
  if (!cell->IsMergeOrigin()) return GetColumnWidth(nCol);
  const CCellRange range = cell->GetMergeRange();
  int width = 0;
  // The clamp keeps a -1 from GetColumnWidth out of the sum. Columns of 80, 0 (hidden) and 60 give
  // 140.
  for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) width += std::max(GetColumnWidth(col), 0);
  return width;
}

int CGridCtrl::GetMergedRowHeight(int nRow, int nCol) const
{
  const CCellID owner = GetMergeOwner(nRow, nCol);
  CGridCellBase* cell = GetCell(owner.row, owner.col);
  if (!cell) return 0;
  // For a cell in no block this is the height of its row, with -1 for a row outside the grid.
  if (!cell->IsMergeOrigin()) return GetRowHeight(nRow);
  const CCellRange range = cell->GetMergeRange();
  int height = 0;
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) height += std::max(GetRowHeight(row), 0);
  return height;
}

// Colours each cell of the block, whichever of its cells is named, so the members keep one
// background.
void CGridCtrl::SetMergedItemBkColour(int nRow, int nCol, COLORREF cr)
{
  const CCellID owner = GetMergeOwner(nRow, nCol);
  CGridCellBase* cell = GetCell(owner.row, owner.col);
  if (!cell) return;
  if (!cell->IsMergeOrigin()) {
    cell->SetBackClr(cr);
    return;
  }
  const CCellRange range = cell->GetMergeRange();
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
      if (CGridCellBase* member = GetCell(row, col)) member->SetBackClr(cr);
}

// ---- visibility ----

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
  if (!GetSafeHwnd()) return FALSE;
  CRect client;
  GetClientRect(&client);
  CCellID topLeft;
  // The scroll position matters only if the cell lies in a scrolling row or column; a cell fixed
  // both ways is measured from 0.
  if (nCol >= m_nFixedColCount || nRow >= m_nFixedRowCount) {
    topLeft = GetTopleftNonFixedCell();
    if (nCol >= m_nFixedColCount && nCol < topLeft.col) return FALSE;
    if (nRow >= m_nFixedRowCount && nRow < topLeft.row) return FALSE;
  }
  // The whole cell must fit (test mode on), or only its left (top) edge must lie inside (off).
  auto fits = [this](int first, int index, int start, int limit, auto sizeOf) {
    // Say the fixed columns take 50, column 3 is the first scrolled one, columns are 100 wide and
    // the client ends at 220. Column 4 then runs from 150 to 250: with test mode on it does not
    // fit, with it off its left edge is inside and it counts as visible.
    int pos = start;
    for (int i = first; i <= index; ++i) {
      if (!m_bVisibilityTestMode && pos >= limit) return false;
      pos += sizeOf(i);
      if (m_bVisibilityTestMode && pos > limit) return false;
    }
    return true;
  };
  const bool fixedCol = nCol < m_nFixedColCount;
  if (!fits(fixedCol ? 0 : topLeft.col, nCol, fixedCol ? 0 : GetFixedColumnWidth(), client.right,
            [this](int col) { return ColWidth(col); }))
    return FALSE;
  const bool fixedRow = nRow < m_nFixedRowCount;
  if (!fits(fixedRow ? 0 : topLeft.row, nRow, fixedRow ? 0 : GetFixedRowHeight(), client.bottom,
            [this](int row) { return RowHeight(row); }))
    return FALSE;
  return TRUE;
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
  if (nRow == 0 && nCol == 0) {
    SetScrollPos32(SB_VERT, 0);
    SetScrollPos32(SB_HORZ, 0);
    Refresh();  // else the cells would stay drawn at the old position (a plainly wrong picture of the rows)
    return;
  }
  // The focus is noted because handling the scroll messages may move it; it is given back at the
  // end only if it has changed.
  CWnd* focus = CWnd::GetFocus();
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // The visible range is read once, and one line message goes out for each shown column between it
  // and the target. With columns 3 to 6 visible and column 9 wanted, that is three messages, or
  // two if column 8 is hidden.
  for (int col = visible.GetMaxCol() + 1; col <= nCol && col < m_nColCount; ++col)
    if (ColWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  for (int col = visible.GetMinCol() - 1; col >= nCol && col >= m_nFixedColCount; --col)
    if (ColWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  for (int row = visible.GetMaxRow() + 1; row <= nRow && row < m_nRowCount; ++row)
    if (RowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  for (int row = visible.GetMinRow() - 1; row >= nRow && row >= m_nFixedRowCount; --row)
    if (RowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEUP, 0);

  CRect rect, client;
  GetClientRect(&client);
  if (GetCellRect(nRow, nCol, &rect)) {
    // The cell may still be cut off at the right. Scrolling goes on only while its left edge is
    // clear of the fixed columns and the space beside them is wider than the cell, since a wider
    // one could never fit.
    while (rect.right > client.right && rect.left > GetFixedColumnWidth() && IsVisibleHScroll() &&
           client.Width() - GetFixedColumnWidth() > rect.Width()) {
      SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
      CRect moved;
      // If a message did not move the cell, the scrolling has reached its end, and without this
      // break the loop would not stop.
      if (!GetCellRect(nRow, nCol, &moved) || moved == rect) break;
      rect = moved;
    }
    while (rect.bottom > client.bottom && rect.top > GetFixedRowHeight() && IsVisibleVScroll() &&
           client.Height() - GetFixedRowHeight() > rect.Height()) {
      SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      CRect moved;
      if (!GetCellRect(nRow, nCol, &moved) || moved == rect) break;
      rect = moved;
    }
  }
  if (focus && focus != CWnd::GetFocus()) focus->SetFocus();
}

// ---- invalidation and painting ----

BOOL CGridCtrl::InvalidateCellRect(int nRow, int nCol)
{
  if (!GetSafeHwnd() || !IsValid(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  // InvalidateRect leaves out the right and bottom edges of a rectangle, so one pixel more is
  // needed to repaint the cell's last column and row of pixels.
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& range)
{
  if (!GetSafeHwnd() || !IsValid(range)) return FALSE;
  CRect rect;
  if (!GetMergedCellRect(range, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::RedrawCellRange(const CCellID& a, const CCellID& b, BOOL bNow)
{
  // The corners may come in any order: (5, 1) and (2, 4) become (2, 1) and (5, 4).
  const CCellID topLeft(std::min(a.row, b.row), std::min(a.col, b.col));
  const CCellID bottomRight(std::max(a.row, b.row), std::max(a.col, b.col));
  if (!bNow) {
    InvalidateCellRect(CCellRange(topLeft.row, topLeft.col, bottomRight.row, bottomRight.col));
    return TRUE;
  }
  if (!GetSafeHwnd()) return FALSE;
  // Immediate drawing goes straight to a window DC and does not wait for a paint message.
  CClientDC dc(this);
  DrawCellRangeOnDC(&dc, topLeft, bottomRight);
  return TRUE;
}

void CGridCtrl::DrawCellRangeOnDC(CDC* pDC, const CCellID& topLeft, const CCellID& bottomRight)
{
  CRect clip;
  if (!pDC || pDC->GetClipBox(&clip) == RGN_ERROR) return;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  if (m_bVirtualMode) SendCacheHintToParent(visible);
  CRect rect;
  for (int row = std::max(topLeft.row, 0); row <= bottomRight.row && row < m_nFixedRowCount; ++row)
    for (int col = std::max(topLeft.col, 0); col <= bottomRight.col && col < m_nFixedColCount; ++col)
      if (CGridCellBase* cell = GetCell(row, col); cell && GetCellRect(row, col, &rect))
        cell->Draw(pDC, row, col, rect, TRUE);
  // The scrolling part is cut down to what is on screen: rows 0 to 20 asked for with 5 to 12
  // visible draws 5 to 12. Without overlap the minimum passes the maximum and the loops do not
  // run.
  const int minRow = std::max(topLeft.row, visible.GetMinRow());
  const int minCol = std::max(topLeft.col, visible.GetMinCol());
  const int maxRow = std::min(bottomRight.row, visible.GetMaxRow());
  const int maxCol = std::min(bottomRight.col, visible.GetMaxCol());
  for (int row = minRow; row <= maxRow; ++row)
    for (int col = minCol; col <= maxCol; ++col)
      if (CGridCellBase* cell = GetCell(row, col); cell && GetCellRect(row, col, &rect))
        cell->Draw(pDC, row, col, rect, TRUE);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
}

void CGridCtrl::Refresh()
{
  // Before the window exists this does nothing, so code that changes sizes may call it early.
  if (GetSafeHwnd()) Invalidate();
}

BOOL CGridCtrl::QueueRedrawCell(int nRow, int nCol)
{
  // The cell is only noted here and the timer started; nothing is painted or invalidated in this
  // call.
  m_PendingCells.insert(CCellID(nRow, nCol));
  ArmRedrawQueueTimer();
  return TRUE;
}

BOOL CGridCtrl::QueueRedrawRow(int nRow)
{
  for (int col = 0; col < m_nColCount; ++col) m_PendingCells.insert(CCellID(nRow, col));
  ArmRedrawQueueTimer();
  return TRUE;
}

void CGridCtrl::ArmRedrawQueueTimer()
{
  // One timer serves all queued cells. The flag takes SetTimer's result, so after a failure, or
  // while there is no window, it stays off and the next queued cell tries again.
  if (!m_bRedrawQueueTimerOn && GetSafeHwnd())
    m_bRedrawQueueTimerOn = SetTimer(kRedrawQueueTimer, kRedrawQueueInterval) != 0;
}
