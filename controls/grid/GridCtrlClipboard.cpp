// The grid's clipboard and drag and drop: cell text as Unicode blocks (CF_UNICODETEXT; a code page of the
// platform would lose the Chinese texts: lost data), copied in rows joined by CRLF and cells joined by tabs,
// pasted split at line feeds, tabs and commas; header drags that reorder columns and drops that move a row.
#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Keys.h"

namespace {

// A new NUL-terminated wide-character block holding the text; nullptr when it cannot be had.
HGLOBAL MakeTextBlock(const CString& text)
{
  // One extra character makes room for the terminator: "ab" needs three wide characters, and
  // memcpy below then copies the NUL along with the text.
  const size_t bytes = ((size_t)text.GetLength() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  // A movable block is only a handle until it is locked, so nothing may be written before this
  // succeeds.
  auto* p = static_cast<wchar_t*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, text.GetString(), bytes);
  GlobalUnlock(block);
  // The block goes back unlocked and belongs to the caller until it is handed on to a data source.
  return block;
}

// The text of a data object, up to its NUL; FALSE without text.
BOOL ReadText(COleDataObject* pDataObject, CString* pText)
{
  HGLOBAL block = pDataObject ? pDataObject->GetGlobalData(CF_UNICODETEXT) : nullptr;
  if (!block) return FALSE;
  // GlobalSize can report more than was asked for, so this is only an upper bound; the text itself
  // ends at its NUL.
  const size_t size = GlobalSize(block) / sizeof(wchar_t);
  const auto* p = static_cast<const wchar_t*>(GlobalLock(block));
  // The scan stops at the block's end as well as at a NUL, so a block without a terminator is not
  // read past its size.
  size_t n = 0;
  while (p && n < size && p[n]) ++n;
  *pText = p ? CString(p, (int)n) : CString();
  GlobalUnlock(block);
  GlobalFree(block);
  return TRUE;
}

}  // namespace

// Changes one cell on behalf of paste and clear, with the same checks as a typed edit. TRUE means
// that the text really changed and was accepted; every refusal and an unchanged text give FALSE.
BOOL CGridCtrl::ValidateAndModifyCellContents(int nRow, int nCol, LPCTSTR strText)
{
  if (!IsCellEditable(nRow, nCol)) return FALSE;
  // A negative answer from the parent refuses the change before anything is stored.
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return FALSE;
  const CString old = GetItemText(nRow, nCol);
  const CString text = strText ? strText : L"";
  if (old == text) return FALSE;
  // The new text is stored before it is checked, so that a parent that reads the cell while
  // handling GVN_ENDLABELEDIT finds the new text there.
  SetItemText(nRow, nCol, text);
  // The cell judges first; when it refuses, the parent is not asked.
  if (ValidateEdit(nRow, nCol, text) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
    return TRUE;
  }
  // Either refusal puts the old text back, and the cell is not marked as modified.
  SetItemText(nRow, nCol, old);
  return FALSE;
}

void CGridCtrl::OnEditClear()
{
  if (!m_bEditable) return;
  // The cells are copied out first: each change sends messages to the parent, and a handler that
  // alters the selection would otherwise disturb the map during the walk.
  std::vector<CCellID> cells;
  for (const auto& entry : m_SelectedCellMap) cells.push_back(entry.second);
  for (const CCellID& cell : cells) ValidateAndModifyCellContents(cell.row, cell.col, L"");
}

// Walks the rectangle around the selection, not just the selected cells. An unselected cell inside
// it adds no text but keeps its tab, so columns stay aligned: with only the top left and bottom
// right cells of a 2 by 2 block selected, holding A and B, the result is A, tab, CRLF, tab, B.
CString CGridCtrl::GetSelectedText()
{
  const CCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return CString();
  // In virtual mode the parent is told which range is about to be read; the range of -1 values
  // after the loops withdraws the hint.
  if (m_bVirtualMode) SendCacheHintToParent(range);
  CString text;
  bool firstRow = true;
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
    // Hidden rows and columns are left out together with their separators. The two first flags are
    // needed because the range's first row or column may itself be hidden, and comparing with the
    // minimum would then leave a stray separator.
    if (RowHeight(row) <= 0) continue;
    if (!firstRow) text += L"\r\n";
    firstRow = false;
    bool firstCol = true;
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
      if (ColWidth(col) <= 0) continue;
      if (!firstCol) text += L"\t";
      firstCol = false;
      CGridCellBase* cell = GetCell(row, col);
      if (cell && (cell->GetState() & GVIS_SELECTED)) text += cell->GetText();
    }
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  return text;
}

// Gives a new data source that the caller must own: OnBeginDrag keeps it in a unique_ptr, cut and
// copy pass it to the clipboard. Without a valid selection or a block it gives nullptr.
COleDataSource* CGridCtrl::CopyTextFromGrid()
{
  if (!IsValid(GetSelectedCellRange())) return nullptr;
  HGLOBAL block = MakeTextBlock(GetSelectedText());
  if (!block) return nullptr;
  auto* source = new COleDataSource;
  // The source takes over the block here, so it must not be freed in this method.
  source->CacheGlobalData(CF_UNICODETEXT, block);
  return source;
}

// Writes the text block with its top left corner at the given cell. Hidden rows and columns are
// stepped over, and whatever reaches beyond the last row or column is dropped. Each cell goes
// through ValidateAndModifyCellContents, so single cells can refuse while the rest is pasted.
BOOL CGridCtrl::PasteTextToGrid(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells)
{
  if (!IsValid(cell) || !IsCellEditable(cell) || !pDataObject || !pDataObject->IsDataAvailable(CF_UNICODETEXT))
    return FALSE;
  CString text;
  if (!ReadText(pDataObject, &text)) return FALSE;

  // The lower right corner starts at -1 and grows with each cell reached.
  CCellRange pasted(cell.row, cell.col, -1, -1);
  int rowOffset = 0;
  int start = 0;
  const int length = text.GetLength();
  while (start <= length) {
    int end = text.Find(L'\n', start);
    // The last line may lack a line feed; it then ends at the text's end, and start becomes length
    // + 1, which ends the loop.
    if (end < 0) end = length;
    const CString line = text.Mid(start, end - start);
    start = end + 1;
    // The empty rest after a text's last line break is no line: pasted, it would empty the cell under the block
    // (lost data).
    if (line.IsEmpty() && start > length) break;
    // The offset grows along with the row when hidden rows are skipped, so the next line cannot
    // land on the same row. Pasting at row 2 with row 3 hidden puts the second line in row 4 with
    // offset 2, and the third in row 5.
    int row = cell.row + rowOffset;
    while (row < m_nRowCount && RowHeight(row) <= 0) {
      ++row;
      ++rowOffset;
    }
    if (row >= m_nRowCount) break;
    int colOffset = 0, fieldStart = 0;
    for (;;) {
      // A separator at the line's end still opens one more field: "a" followed by a tab fills the
      // first cell and empties the one to its right.
      int fieldEnd = fieldStart;
      while (fieldEnd < line.GetLength() && line[fieldEnd] != L'\t' && line[fieldEnd] != L',') ++fieldEnd;
      CString field = line.Mid(fieldStart, fieldEnd - fieldStart);
      // Trimming also removes the CR that splitting at the line feed leaves on the last field of a
      // CRLF line.
      field.Trim();
      int col = cell.col + colOffset;
      while (col < m_nColCount && ColWidth(col) <= 0) {
        ++col;
        ++colOffset;
      }
      if (col >= m_nColCount) break;
      if (IsValid(row, col)) {
        // The result is not looked at: a cell that refuses keeps its old text but still counts in
        // the pasted range.
        ValidateAndModifyCellContents(row, col, field);
        SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
        if (pasted.GetMaxRow() < row) pasted.SetMaxRow(row);
        if (pasted.GetMaxCol() < col) pasted.SetMaxCol(col);
      }
      ++colOffset;
      if (fieldEnd >= line.GetLength()) break;
      fieldStart = fieldEnd + 1;
    }
    ++rowOffset;
    if (start > length) break;
  }
  // A clipboard paste ends with the pasted block selected; a drop passes FALSE and ends with no
  // selection.
  if (bSelectPastedCells) {
    SetSelectedRange(pasted, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::OnBeginDrag()
{
  // Dragging a column header works even when text drag and drop is switched off.
  if (!m_bAllowDragAndDrop && m_nDragColumn == -1) return;
  std::unique_ptr<COleDataSource> source;
  // A column drag needs no data, since OnDrop takes the column from m_nDragColumn; the empty
  // source only serves to run the drag.
  if (m_nDragColumn != -1)
    source = std::make_unique<COleDataSource>();
  else
    source.reset(CopyTextFromGrid());
  if (!source) return;
  const CCellID topLeft = GetSelectedCellRange().GetTopLeft();
  SendMessageToParent(topLeft.row, topLeft.col, GVN_BEGINDRAG);
  m_nMouseMode = MOUSE_DRAGGING;
  m_bLMouseButtonDown = FALSE;
  // Both values are taken before DoDragDrop, which returns only when the drag is over: by then
  // OnDrop of this same grid may have set m_nDragColumn or m_nDragRow to -1.
  const bool textDrag = m_nDragColumn == -1;
  const int dragRow = m_nDragRow;
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // Text moved elsewhere leaves its cells empty; a row moved within this grid keeps every text (clearing the
  // selection after the move would wipe the moved row's cells: lost data).
  const bool rowMovedHere = dragRow != -1 && m_nDragRow == -1;
  if (effect == DROPEFFECT_MOVE && textDrag && !rowMovedHere) OnEditClear();
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
  const bool columnDrag = m_nDragColumn != -1;
  // A column drag looks for header cells, other drags for cells of the body.
  m_idLastDragOver = GetCellFromPt(point, columnDrag ? TRUE : FALSE);
  if (columnDrag) {
    if (!(m_idLastDragOver.row >= 0 && m_idLastDragOver.row < m_nFixedRowCount &&
          m_idLastDragOver.col >= m_nFixedColCount))
      return DROPEFFECT_NONE;
  } else if (!m_bAllowDragAndDrop || !pDataObject || !pDataObject->IsDataAvailable(CF_UNICODETEXT) ||
             !IsValid(m_idLastDragOver) || !IsCellEditable(m_idLastDragOver)) {
    return DROPEFFECT_NONE;
  }
  if (IsValid(m_idLastDragOver)) {
    SetItemState(m_idLastDragOver.row, m_idLastDragOver.col,
                 GetItemState(m_idLastDragOver.row, m_idLastDragOver.col) | GVIS_DROPHILITED);
    RedrawCell(m_idLastDragOver);
  }
  // Without Ctrl the drop is a move, and for a text drag that result lets OnBeginDrag empty the
  // source cells.
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
  CCellID cell = GetCellFromPt(point, FALSE);
  // A point over the header rows gives no row.
  CPoint checked = point;
  if (checked.y < GetFixedRowHeight()) {
    const CCellID header = GetCellFromPt(point, TRUE);
    cell = CCellID(header.row >= 0 && header.row < m_nFixedRowCount ? header.row : -1, header.col);
  }
  bool accepted = false;
  // The kind of drag decides the valid targets: a column wants a header cell, a row any body cell,
  // even a read-only one, and text an editable cell.
  if (m_nDragColumn != -1) {
    accepted = cell.col >= m_nFixedColCount && cell.row >= 0 && cell.row < m_nFixedRowCount;
  } else if (m_bDropMovesRow) {
    accepted = cell.col >= m_nFixedColCount && cell.row >= m_nFixedRowCount && IsValid(cell);
  } else if (m_bEditable && m_bAllowDragAndDrop && pDataObject && pDataObject->IsDataAvailable(CF_UNICODETEXT)) {
    accepted = IsValid(cell) && IsCellEditable(cell);
  }
  if (!accepted) {
    if (IsValid(m_idLastDragOver)) {
      SetItemState(m_idLastDragOver.row, m_idLastDragOver.col,
                   GetItemState(m_idLastDragOver.row, m_idLastDragOver.col) & ~GVIS_DROPHILITED);
      RedrawCell(m_idLastDragOver);
    }
    // Forgetting the cell keeps a later drop or leave from acting on one that no longer takes the
    // drag.
    m_idLastDragOver = CCellID(-1, -1);
    return DROPEFFECT_NONE;
  }
  // The highlight moves only when the pointer enters another cell, which spares a redraw on each
  // mouse move.
  if (cell != m_idLastDragOver) {
    if (IsValid(m_idLastDragOver)) {
      SetItemState(m_idLastDragOver.row, m_idLastDragOver.col,
                   GetItemState(m_idLastDragOver.row, m_idLastDragOver.col) & ~GVIS_DROPHILITED);
      RedrawCell(m_idLastDragOver);
    }
    m_idLastDragOver = cell;
    if (IsValid(cell)) {
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
      RedrawCell(cell);
    }
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Takes off the highlight but keeps m_idLastDragOver, because OnDrop calls this first and then
// uses that cell as its target.
void CGridCtrl::OnDragLeave()
{
  if (!IsValid(m_idLastDragOver)) return;
  SetItemState(m_idLastDragOver.row, m_idLastDragOver.col,
               GetItemState(m_idLastDragOver.row, m_idLastDragOver.col) & ~GVIS_DROPHILITED);
  RedrawCell(m_idLastDragOver);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
  m_nMouseMode = MOUSE_NOTHING;
  const bool columnDrag = m_nDragColumn != -1;
  if (!columnDrag && !(m_bAllowDragAndDrop && (IsCellEditable(m_idLastDragOver) || m_bDropMovesRow))) return FALSE;
  OnDragLeave();
  if (columnDrag) {
    // Column targets are looked up afresh from the point, among the header cells.
    const CCellID target = GetCellFromPt(point, TRUE);
    if (target.col == m_nDragColumn || target.row < 0 || target.row >= m_nFixedRowCount || target.col < 0)
      return FALSE;
    const auto from = m_arColOrder.begin() + m_nDragColumn;
    const int moved = *from;
    m_arColOrder.erase(from);
    // The target index counts in the order before the removal, and the column ends up exactly
    // there: moving index 1 to 3 in 0,1,2,3,4 gives first 0,2,3,4 and then 0,2,3,1,4.
    m_arColOrder.insert(m_arColOrder.begin() + target.col, moved);
    m_nDragColumn = -1;
    Invalidate();
    return TRUE;
  }
  if (m_bDropMovesRow && m_idLastDragOver.row >= m_nFixedRowCount && m_nDragRow >= m_nFixedRowCount &&
      m_nDragRow < m_nRowCount && m_nDragRow != m_idLastDragOver.row) {
    // Virtual mode changes only the row order; otherwise the stored rows themselves move.
    if (m_bVirtualMode) {
      MoveRowOrder(m_nDragRow, m_idLastDragOver.row);
    } else {
      // The stored row with its cells and height takes the drop row's place.
      const size_t from = (size_t)m_nDragRow, to = (size_t)m_idLastDragOver.row;
      if (from < m_RowData.size() && to < m_RowData.size()) {
        auto row = std::move(m_RowData[from]);
        m_RowData.erase(m_RowData.begin() + (std::ptrdiff_t)from);
        m_RowData.insert(m_RowData.begin() + (std::ptrdiff_t)to, std::move(row));
      }
      // Heights live in a separate array and need the same move, or the row would take on a
      // neighbour's height.
      if (from < m_arRowHeights.size() && to < m_arRowHeights.size()) {
        const UINT height = m_arRowHeights[from];
        m_arRowHeights.erase(m_arRowHeights.begin() + (std::ptrdiff_t)from);
        m_arRowHeights.insert(m_arRowHeights.begin() + (std::ptrdiff_t)to, height);
      }
      // The selection refers to positions, which now hold other rows.
      ResetSelectedRange();
    }
    m_nDragRow = -1;  // the drag's row is placed
    Invalidate();
    return TRUE;
  }
  return PasteTextToGrid(m_idLastDragOver, pDataObject, FALSE);
}

void CGridCtrl::OnEditCut()
{
  if (!m_bEditable) return;
  // The copy must succeed before anything is cleared; without it the texts would be gone from both
  // places.
  COleDataSource* source = CopyTextFromGrid();
  if (!source) return;
  source->SetClipboard();  // the clipboard owns the source now
  OnEditClear();
}

void CGridCtrl::OnEditCopy()
{
  if (COleDataSource* source = CopyTextFromGrid()) source->SetClipboard();  // the clipboard owns it
}

void CGridCtrl::OnEditPaste()
{
  if (!m_bEditable) return;
  const CCellRange range = GetSelectedCellRange();
  // The paste starts at the selection's top left, else at the focus cell, else at the first cell
  // outside the headers.
  CCellID cell = IsValid(range) ? range.GetTopLeft() : m_idFocusCell;
  if (!IsValid(cell)) cell = GetTopleftNonFixedCell();
  if (!IsValid(cell)) return;
  // While the cell is being edited the paste belongs to the edit window. The method returns even
  // without such a window, so the grid never writes a cell under a running edit.
  if (IsItemEditing(cell.row, cell.col)) {
    CGridCellBase* found = GetCell(cell.row, cell.col);
    if (CWnd* edit = found ? found->GetEditWnd() : nullptr; edit && edit->GetSafeHwnd())
      edit->SendMessage(WM_PASTE, 0, 0);
    return;
  }
  COleDataObject data;
  if (data.AttachClipboard()) PasteTextToGrid(cell, &data, TRUE);
}

void CGridCtrl::OnEditSelectAll()
{
  // The parent hears of the selection before and after it changes.
  SendMessageToParent(m_idLeftClickDown.row, m_idLeftClickDown.col, GVN_SELCHANGING);
  SelectAllCells();
  SendMessageToParent(m_idFocusCell.row, m_idFocusCell.col, GVN_SELCHANGED);
}

// OnCommand asks this before it runs an edit command. Copy needs only a selection, so it also
// works in a read-only grid.
BOOL CGridCtrl::IsEditCommandEnabled(UINT nID)
{
  switch (nID) {
    case kCmdEditCopy: return GetSelectedCount() > 0;
    case kCmdEditCut: return m_bEditable && GetSelectedCount() > 0;
    case kCmdEditPaste: return IsValid(m_idFocusCell) && IsCellEditable(m_idFocusCell) && IsClipboardFormatAvailable(CF_UNICODETEXT);
    case kCmdEditSelectAll: return m_bEnableSelection;
    default: return FALSE;
  }
}
