// The grid window: its shape (counts, inserting and deleting rows, emptying) and the making of cells.
#include <algorithm>
#include <new>

#include "controls/grid/GridCtrl.h"

// Changes the grid's shape and keeps its parallel arrays in step. Outside virtual mode each row
// holds raw cell pointers that the grid owns: CreateCell makes the cells and DestroyCell frees
// them, finding the stored column through m_arColOrder. In virtual mode there are no cells, only
// m_arRowOrder, which maps a displayed row to a stored one. The methods that change the shape drop
// the cached top left cell and correct the fixed counts and the focus where these are affected.
// Single changes refresh the scroll bars themselves, while batches go between BeginUpdate and
// EndUpdate.
BOOL CGridCtrl::SetRowCount(int nRows)
{
  if (nRows < 0) return FALSE;
  if (nRows == m_nRowCount) return TRUE;
  BOOL result = TRUE;
  m_idTopLeftCache.row = -1;
  if (nRows < m_nFixedRowCount) m_nFixedRowCount = nRows;
  if (m_idFocusCell.row >= nRows) SetFocusCell(-1, -1);

  const int oldRows = m_nRowCount;
  if (nRows < oldRows) {
    if (!m_bVirtualMode)
      for (int row = nRows; row < oldRows; ++row) {
        for (int col = 0; col < m_nColCount; ++col) DestroyCell(row, col);
      }
    m_nRowCount = nRows;
  }
  try {
    m_arRowHeights.resize((size_t)nRows);
    if (m_bVirtualMode) {
      // Runs only when the grid grows; after shrinking, oldRows is not below nRows and the loop is
      // skipped.
      for (int row = oldRows; row < nRows; ++row) m_arRowHeights[row] = (UINT)m_cellDefault.GetHeight();
      m_nRowCount = nRows;
      // Sizes the order by the new count and returns it to 0, 1, 2 and so on, so a sorted order is
      // lost.
      ResetVirtualOrder();
    } else {
      m_RowData.resize((size_t)nRows);
      for (int row = oldRows; row < nRows; ++row) {
        m_arRowHeights[row] = (UINT)m_cellDefault.GetHeight();
        m_RowData[row] = std::make_unique<GRID_ROW>((size_t)m_nColCount, nullptr);
        // The count rises with each row, before its cells are made. If memory runs out while
        // growing from 3 to 5, it covers only the rows that exist, and the slots not yet filled
        // are null.
        m_nRowCount = row + 1;
        for (int col = 0; col < m_nColCount; ++col) (*m_RowData[row])[col] = CreateCell(row, col);
      }
    }
  } catch (const std::bad_alloc&) {
    result = FALSE;
  }
  SetModified(TRUE, -1, -1);
  ResetScrollBars();
  Refresh();
  return result;
}

// Cells of dropped columns are freed before the arrays shrink, because a row holds plain pointers
// and DestroyCell refuses a column beyond the size of m_arColOrder. As the order is reset first,
// the columns lost are the last stored ones, not the last displayed.
BOOL CGridCtrl::SetColumnCount(int nCols)
{
  if (nCols < 0) return FALSE;
  if (nCols == m_nColCount) return TRUE;
  BOOL result = TRUE;
  m_idTopLeftCache.row = -1;
  if (nCols < m_nFixedColCount) m_nFixedColCount = nCols;
  if (m_idFocusCell.col >= nCols) SetFocusCell(-1, -1);

  const int oldCols = m_nColCount;
  // Any column reordering is undone: displayed and stored columns are the same from here on.
  for (int col = 0; col < (int)m_arColOrder.size(); ++col) m_arColOrder[col] = col;
  if (nCols < oldCols && !m_bVirtualMode)
    for (int row = 0; row < m_nRowCount; ++row)
      for (int col = nCols; col < oldCols; ++col) DestroyCell(row, col);
  try {
    m_arColWidths.resize((size_t)nCols);
    // New cells are made with the final order in place, so their lookups land on their own columns.
    m_arColOrder.resize((size_t)nCols);
    for (int col = 0; col < nCols; ++col) m_arColOrder[col] = col;
    for (int col = oldCols; col < nCols; ++col) m_arColWidths[col] = (UINT)m_cellFixedColDef.GetWidth();
    if (!m_bVirtualMode) {
      for (int row = 0; row < m_nRowCount; ++row) {
        if (!m_RowData[row]) continue;
        // New slots start as null, which the other methods read as no cell, until CreateCell fills
        // them.
        m_RowData[row]->resize((size_t)nCols, nullptr);
        for (int col = oldCols; col < nCols; ++col) (*m_RowData[row])[col] = CreateCell(row, col);
      }
    }
  } catch (const std::bad_alloc&) {
    result = FALSE;
  }
  m_nColCount = nCols;
  SetModified(TRUE, -1, -1);
  ResetScrollBars();
  Refresh();
  return result;
}

// Moves the border between fixed and unfixed rows, changing only the rows between the old and the
// new count: from 1 to 3, or back, rows 1 and 2 change.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
  if (nFixedRows < 0) return FALSE;
  if (nFixedRows == m_nFixedRowCount) return TRUE;
  ResetSelectedRange();
  m_idTopLeftCache.row = -1;
  // Rows are added when the grid is too short. The old fixed count is still in force at that
  // point, so the new cells start without the fixed row flag and the loop below sets it.
  if (nFixedRows > m_nRowCount && !SetRowCount(nFixedRows)) return FALSE;
  // The focus may not stay in a fixed row.
  if (m_idFocusCell.row != -1 && m_idFocusCell.row < nFixedRows) SetFocusCell(-1, -1);

  if (!m_bVirtualMode) {
    const int low = std::min(nFixedRows, m_nFixedRowCount);
    const int high = std::max(nFixedRows, m_nFixedRowCount);
    for (int row = low; row < high; ++row) {
      const bool becomesFixed = nFixedRows > m_nFixedRowCount;
      for (int col = 0; col < m_nColCount; ++col) {
        CGridCellBase* cell = GetCell(row, col);
        if (!cell) continue;
        if (becomesFixed) {
          SetItemState(row, col, cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
          cell->SetTextClr(0xFF000000);
          cell->SetBackClr(0xFF000000);
        } else if (col < m_nFixedColCount) {
          // A cell that is also in a fixed column remains fixed and loses only its row flag,
          // keeping its colours.
          SetItemState(row, col, cell->GetState() & ~GVIS_FIXEDROW);
        } else {
          SetItemState(row, col, cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW));
          cell->SetTextClr(0xFF000000);
          cell->SetBackClr(0xFF000000);
        }
      }
    }
  }
  // Set after the loop, which compares the new count with the old one to tell which way the border
  // moves.
  m_nFixedRowCount = nFixedRows;
  Refresh();
  return TRUE;
}

// The counterpart of SetFixedRowCount for columns, with every row visited and only the columns
// between the two counts changed.
BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
  if (nFixedCols < 0) return FALSE;
  if (nFixedCols == m_nFixedColCount) return TRUE;
  if (nFixedCols > m_nColCount && !SetColumnCount(nFixedCols)) return FALSE;
  if (m_idFocusCell.col != -1 && m_idFocusCell.col < nFixedCols) SetFocusCell(-1, -1);
  ResetSelectedRange();
  m_idTopLeftCache.row = -1;

  if (!m_bVirtualMode) {
    const int low = std::min(nFixedCols, m_nFixedColCount);
    const int high = std::max(nFixedCols, m_nFixedColCount);
    const bool becomesFixed = nFixedCols > m_nFixedColCount;
    for (int row = 0; row < m_nRowCount; ++row) {
      for (int col = low; col < high; ++col) {
        CGridCellBase* cell = GetCell(row, col);
        if (!cell) continue;
        if (becomesFixed) {
          SetItemState(row, col, cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
          cell->SetTextClr(0xFF000000);
          cell->SetBackClr(0xFF000000);
        } else if (row < m_nFixedRowCount) {
          // Still in a fixed row, so only the column flag goes.
          SetItemState(row, col, cell->GetState() & ~GVIS_FIXEDCOL);
        } else {
          SetItemState(row, col, cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDCOL));
          cell->SetTextClr(0xFF000000);
          cell->SetBackClr(0xFF000000);
        }
      }
    }
  }
  m_nFixedColCount = nFixedCols;
  Refresh();
  return TRUE;
}

// Inserts a row without touching the selection, the scroll bars or the modified flag, so many rows
// can be added between one BeginUpdate and one EndUpdate. A negative nRow appends; otherwise it
// must name an existing unfixed row, so a value equal to the row count is refused with -1.
int CGridCtrl::InsertRowFast(LPCTSTR strHeading, int nRow)
{
  if (nRow >= 0 && (nRow < m_nFixedRowCount || nRow >= m_nRowCount)) return -1;
  m_idTopLeftCache.row = -1;
  // Column 0 has to exist to take the heading.
  if (m_nColCount < 1) SetColumnCount(1);

  const bool append = nRow < 0;
  if (append) nRow = m_nRowCount;
  try {
    m_arRowHeights.insert(m_arRowHeights.begin() + nRow, 0u);
    if (m_bVirtualMode) {
      // An appended row shows the new last stored row, so a sorted order survives. An insertion
      // further up resets the order instead, after the count has risen, because ResetVirtualOrder
      // sizes by it.
      if (append)
        m_arRowOrder.push_back(nRow);
    } else {
      m_RowData.insert(m_RowData.begin() + nRow, std::make_unique<GRID_ROW>((size_t)m_nColCount, nullptr));
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  ++m_nRowCount;
  if (m_bVirtualMode && !append) ResetVirtualOrder();
  if (!m_bVirtualMode) {
    GRID_ROW* row = RowAt(nRow);
    if (!row) return -1;
    for (int col = 0; col < m_nColCount; ++col) (*row)[col] = CreateCell(nRow, col);
  }

  if (strHeading) SetItemText(nRow, 0, strHeading);
  int height;
  if (RowHeightsFromDefault())
    height = m_cellDefault.GetHeight();
  else if (strHeading)
    height = GetTextExtent(nRow, 0, strHeading).cy;
  else
    height = m_cellFixedRowDef.GetHeight();
  // Clamped before the cast, since a negative height would turn into a huge unsigned one.
  m_arRowHeights[nRow] = (UINT)std::max(height, 0);

  if (m_idFocusCell.row != -1 && nRow <= m_idFocusCell.row) {
    // The focus stays on its cell, which moved down with its row.
    m_idFocusCell.row++;
  }
  return nRow;
}

// The form for a single row: it does around one insertion what BeginUpdate and EndUpdate do around
// a batch. After a refused insertion the selection is cleared all the same.
int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow)
{
  ResetSelectedRange();
  const int row = InsertRowFast(strHeading, nRow);
  if (row >= 0) {
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
  }
  return row;
}

BOOL CGridCtrl::DeleteRow(int nRow)
{
  if (nRow < 0 || nRow >= m_nRowCount) return FALSE;
  ResetSelectedRange();
  if (m_bVirtualMode) {
    OnVirtualRowsChanged(nRow, -1);
  } else {
    if (!RowAt(nRow)) return FALSE;
    // The cells are freed first, because erasing the row releases only the array of pointers.
    for (int col = 0; col < m_nColCount; ++col) DestroyCell(nRow, col);
    m_RowData.erase(m_RowData.begin() + nRow);
  }
  m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
  --m_nRowCount;
  if (nRow < m_nFixedRowCount) --m_nFixedRowCount;
  // The focus is lost with its own row and otherwise follows its cell up: deleting row 2 moves a
  // focus in row 5 to row 4.
  if (m_idFocusCell.row == nRow)
    m_idFocusCell = CCellID(-1, -1);
  else if (m_idFocusCell.row > nRow)
    m_idFocusCell.row--;
  m_idTopLeftCache.row = -1;
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows()
{
  ResetSelectedRange();
  if (!m_bVirtualMode) {
    // From the bottom up, so that the indexes still to be visited do not shift.
    for (int row = m_nRowCount - 1; row >= m_nFixedRowCount; --row) DeleteRow(row);
    return TRUE;
  }
  if (m_nRowCount > m_nFixedRowCount) {
    // No cells need freeing here, so all the rows are cut off in one step.
    m_nRowCount = m_nFixedRowCount;
    m_arRowOrder.resize((size_t)m_nFixedRowCount);
    m_arRowHeights.resize((size_t)m_nFixedRowCount);
    SetFocusCell(-1, -1);
    m_idTopLeftCache.row = -1;
    ResetScrollBars();
    SetModified(TRUE, -1, -1);
  }
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems()
{
  ResetSelectedRange();
  m_arRowHeights.clear();
  m_arColWidths.clear();
  if (m_bVirtualMode) {
    m_arRowOrder.clear();
  } else {
    // Needs m_arColOrder and both counts as they were, as DestroyCell looks up each column; that
    // is why these are cleared only further down.
    for (int row = 0; row < m_nRowCount; ++row)
      for (int col = 0; col < m_nColCount; ++col) DestroyCell(row, col);
    m_RowData.clear();
  }
  m_arColOrder.clear();
  m_idFocusCell = CCellID(-1, -1);
  m_nRowCount = m_nColCount = m_nFixedRowCount = m_nFixedColCount = 0;
  m_idTopLeftCache.row = -1;
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
  return TRUE;
}

void CGridCtrl::BeginUpdate()
{
  m_idTopLeftCache.row = -1;
  ResetSelectedRange();
}

void CGridCtrl::EndUpdate()
{
  ResetScrollBars();
  SetModified(TRUE, -1, -1);
}

void CGridCtrl::OnVirtualRowsChanged(int nRow, int nDelta)
{
  if (!m_bVirtualMode) return;
  if (nDelta <= 0) {
    // The displayed row goes; the stored rows above the one it showed move down by one. (Counting the entries
    // above the displayed row instead would give a sorted order two entries of one stored row and lose
    // another: corrupted data.)
    if (nRow < 0 || nRow >= (int)m_arRowOrder.size()) return;
    // With the order 2, 0, 3, 1, deleting displayed row 1 removes stored row 0. The entries left,
    // 2, 3, 1, are all above it and become 1, 2, 0, again a full set without gaps.
    const int stored = m_arRowOrder[nRow];
    m_arRowOrder.erase(m_arRowOrder.begin() + nRow);
    for (int& entry : m_arRowOrder)
      if (entry > stored) entry += nDelta;
    return;
  }
  for (int& entry : m_arRowOrder)
    if (entry > nRow) entry += nDelta;
  if (nRow >= 0 && nRow <= (int)m_arRowOrder.size()) m_arRowOrder.insert(m_arRowOrder.begin() + nRow, nRow);
}

// Makes each displayed row show the stored row of the same number; m_nRowCount must already be
// right.
void CGridCtrl::ResetVirtualOrder()
{
  m_arRowOrder.resize((size_t)m_nRowCount);
  for (int row = 0; row < m_nRowCount; ++row) m_arRowOrder[row] = row;
}

// Changes only the order of display, not the stored rows; an index out of range is ignored.
void CGridCtrl::MoveRowOrder(int nFrom, int nAfter)
{
  const int size = (int)m_arRowOrder.size();
  if (nFrom < 0 || nFrom >= size || nAfter < 0 || nAfter >= size) return;
  const int value = m_arRowOrder[nFrom];
  m_arRowOrder.erase(m_arRowOrder.begin() + nFrom);
  // Taking the entry out shifts those after it up by one. In a, b, c, d, moving 0 after 2 inserts
  // at 2 and gives b, c, a, d; moving 3 after 0 inserts at 1 and gives a, d, b, c.
  const int at = nFrom < nAfter ? nAfter : nAfter + 1;
  m_arRowOrder.insert(m_arRowOrder.begin() + std::min(at, (int)m_arRowOrder.size()), value);
}

// Returns a new cell that the caller must store, as it is not put into the row here. The result is
// null when the default class is unset, is not a grid cell class or cannot be created.
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol)
{
  if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* cell = dynamic_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(nRow, nCol);
  // A cell where fixed rows and fixed columns cross gets both flags. The counts in force now
  // decide, so a later change of them has to update the cells, as SetFixedRowCount does.
  if (nCol < m_nFixedColCount) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
  if (nRow < m_nFixedRowCount) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  cell->SetFormat(GetDefaultCell(nRow < m_nFixedRowCount, nCol < m_nFixedColCount)->GetFormat());
  return cell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol)
{
  GRID_ROW* row = RowAt(nRow);
  if (!row || nCol < 0 || nCol >= (int)m_arColOrder.size()) return;
  const int stored = m_arColOrder[nCol];
  if (stored < 0 || stored >= (int)row->size()) return;
  // A reference to the slot itself, so that setting it to null below leaves no dangling pointer in
  // the row.
  CGridCellBase*& cell = (*row)[stored];
  if (!cell) return;
  // Clearing the state also takes the cell out of the selected-cell map.
  SetItemState(nRow, nCol, 0);
  // Done while the pointer is still valid, so no flashing entry is left for a deleted cell.
  ForgetFlashingCell(cell);
  delete cell;
  cell = nullptr;
}

// Swaps the cell for one of another class and carries over the content by assignment. An exact
// match of class changes nothing and counts as success.
BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass)
{
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    return FALSE;
  CGridCellBase* old = GetCell(nRow, nCol);
  if (old && old->GetRuntimeClass() == pRuntimeClass) return TRUE;
  auto* cell = dynamic_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!cell) return FALSE;
  if (old) *cell = *old;
  // Follows the assignment, so the coordinates set in SetCell are the ones that stay.
  SetCell(nRow, nCol, cell);
  if (old) {
    ForgetFlashingCell(old);
    // SetCell only replaces the pointer, so the old cell has to be freed here.
    delete old;
  }
  return TRUE;
}

// Applies to cells made from now on by CreateCell; existing cells keep their class.
BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass)
{
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = pRuntimeClass;
  return TRUE;
}

// Puts pCell in the slot without freeing what was there, so a caller must fetch the old cell first
// and delete it. A null pCell empties the slot. From then on the grid owns the cell, and
// DestroyCell will delete it.
BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCellBase* pCell)
{
  if (m_bVirtualMode || !IsValid(nRow, nCol)) return FALSE;
  GRID_ROW* row = RowAt(nRow);
  if (!row) return FALSE;
  const int stored = m_arColOrder[nCol];
  if (stored < 0 || stored >= (int)row->size()) return FALSE;
  if (pCell) pCell->SetCoords(nRow, nCol);
  (*row)[stored] = pCell;
  return TRUE;
}
