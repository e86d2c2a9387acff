// The grid window: reaching cells (stored and virtual), the item operations, state bits and the selected-
// cell map, the modified flags, list and virtual mode, the focus cell and the selected range.
#include <algorithm>
#include <set>

#include "common/Language.h"
#include "controls/grid/GridCtrl.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const
{
  if (bFixedRow && bFixedCol) return &m_cellFixedRowColDef;
  if (bFixedRow) return &m_cellFixedRowDef;
  if (bFixedCol) return &m_cellFixedColDef;
  return &m_cellDefault;
}

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const
{
  if (nRow < 0 || nRow >= m_nRowCount || nCol < 0 || nCol >= m_nColCount) return nullptr;
  if (m_bVirtualMode) return GetVirtualCell(nRow, nCol);
  GRID_ROW* row = RowAt(nRow);
  if (!row) return nullptr;
  const int stored = nCol < (int)m_arColOrder.size() ? m_arColOrder[nCol] : nCol;
  return stored >= 0 && stored < (int)row->size() ? (*row)[stored] : nullptr;
}

// One record and one cell per grid; the cell stays valid until this grid's next lookup.
CGridCellBase* CGridCtrl::GetVirtualCell(int nRow, int nCol) const
{
  CGridCellBase* def = GetDefaultCell(nRow < m_nFixedRowCount, nCol < m_nFixedColCount);
  T_GridItem& item = m_VirtualItem.item;
  item.row = nRow;
  item.col = nCol;
  item.mask = GVIF_ALL;
  item.nState = 0;
  item.nFormat = def->GetFormat();
  item.iImage = def->GetImage();
  item.crBkClr = def->GetBackClr();
  item.crFgClr = def->GetTextClr();
  item.lParam = def->GetData();
  if (const LOGFONT* lf = def->GetFont()) item.lfFont = *lf;
  item.nMargin = def->GetMargin();
  item.strText.Empty();
  item.mark = *def->GetCellMark();
  item.strTipText = def->GetTipText();
  item.strTipText2 = def->GetTipText2();

  if (IsCellSelected(nRow, nCol)) item.nState |= GVIS_SELECTED;
  if (nRow < m_nFixedRowCount) item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
  if (nCol < m_nFixedColCount) item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (CCellID(nRow, nCol) == m_idFocusCell) item.nState |= GVIS_FOCUSED;

  if (!m_bDestroying) {
    if (nRow < (int)m_arRowOrder.size()) item.row = m_arRowOrder[nRow];
    if (nCol < (int)m_arColOrder.size()) item.col = m_arColOrder[nCol];
    if (m_pfnCellCallback)
      m_pfnCellCallback(&item, m_lParamCellCallback);
    else
      SendDisplayRequestToParent(&m_VirtualItem);
    item.row = nRow;
    item.col = nCol;
  }

  if (!m_pVirtualCell) m_pVirtualCell = std::make_unique<CGridCell>();
  CGridCellBase* cell = m_pVirtualCell.get();
  cell->SetState(item.nState);
  cell->SetFormat(item.nFormat);
  cell->SetImage(item.iImage);
  cell->SetBackClr(item.crBkClr);
  cell->SetTextClr(item.crFgClr);
  cell->SetData(item.lParam);
  cell->SetFont(&item.lfFont);
  cell->SetMargin(item.nMargin);
  cell->SetText(item.strText);
  cell->SetGrid(const_cast<CGridCtrl*>(this));
  cell->SetCellMark(item.mark);
  cell->SetTipText(item.strTipText);
  cell->SetTipText2(item.strTipText2);
  return cell;
}

// ---- item operations ----

BOOL CGridCtrl::SetItem(const T_GridItem* pItem)
{
  if (!pItem || m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  SetModified(TRUE, pItem->row, pItem->col);
  if (pItem->mask & GVIF_TEXT) cell->SetText(pItem->strText);
  if (pItem->mask & GVIF_PARAM) cell->SetData(pItem->lParam);
  if (pItem->mask & GVIF_IMAGE) cell->SetImage(pItem->iImage);
  if (pItem->mask & GVIF_STATE) SetItemState(pItem->row, pItem->col, pItem->nState);
  if (pItem->mask & GVIF_FORMAT) cell->SetFormat(pItem->nFormat);
  if (pItem->mask & GVIF_BKCLR) cell->SetBackClr(pItem->crBkClr);
  if (pItem->mask & GVIF_FGCLR) cell->SetTextClr(pItem->crFgClr);
  if (pItem->mask & GVIF_FONT) cell->SetFont(&pItem->lfFont);
  if (pItem->mask & GVIF_MARGIN) cell->SetMargin(pItem->nMargin);
  return TRUE;
}

BOOL CGridCtrl::GetItem(T_GridItem* pItem)
{
  if (!pItem) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  if (pItem->mask & GVIF_TEXT) pItem->strText = GetItemText(pItem->row, pItem->col);
  if (pItem->mask & GVIF_PARAM) pItem->lParam = cell->GetData();
  if (pItem->mask & GVIF_IMAGE) pItem->iImage = cell->GetImage();
  if (pItem->mask & GVIF_STATE) pItem->nState = cell->GetState();
  if (pItem->mask & GVIF_FORMAT) pItem->nFormat = cell->GetFormat();
  if (pItem->mask & GVIF_BKCLR) pItem->crBkClr = cell->GetBackClr();
  if (pItem->mask & GVIF_FGCLR) pItem->crFgClr = cell->GetTextClr();
  if (pItem->mask & GVIF_FONT)
    if (const LOGFONT* lf = cell->GetFont()) pItem->lfFont = *lf;
  if (pItem->mask & GVIF_MARGIN) pItem->nMargin = cell->GetMargin();
  return TRUE;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str)
{
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetText(str);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

CString CGridCtrl::LoadFormatString(UINT nID)
{
  CLanguage* language = CLanguage::Instance();
  return language ? language->LoadString(nID) : CString();
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? CString(cell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam)
{
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetData(lParam);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetData() : 0;
}

BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage)
{
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetImage(iImage);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetImage() : -1;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state)
{
  const bool selected = IsCellSelected(nRow, nCol);
  const uint64_t key = GridCellKey(nRow, nCol);
  if (selected && !(state & GVIS_SELECTED))
    m_SelectedCellMap.erase(key);
  else if (!selected && (state & GVIS_SELECTED))
    m_SelectedCellMap[key] = CCellID(nRow, nCol);
  if (m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetState() : 0;
}

// The setters of one cell property that refuse virtual mode and do not mark the grid modified.
#define GRID_PLAIN_SETTER(name, type, cellSetter)        \
  BOOL CGridCtrl::name(int nRow, int nCol, type value)   \
  {                                                      \
    if (m_bVirtualMode) return FALSE;                    \
    CGridCellBase* cell = GetCell(nRow, nCol);           \
    if (!cell) return FALSE;                             \
    cell->cellSetter(value);                             \
    return TRUE;                                         \
  }
GRID_PLAIN_SETTER(SetItemFormat, UINT, SetFormat)
GRID_PLAIN_SETTER(SetItemBkColour, COLORREF, SetBackClr)
GRID_PLAIN_SETTER(SetItemFgColour, COLORREF, SetTextClr)
GRID_PLAIN_SETTER(SetItemFont, const LOGFONT*, SetFont)
#undef GRID_PLAIN_SETTER

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetFormat() : 0;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetBackClr() : 0;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextClr() : 0;
}

const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) return cell->GetFont();
  return GetDefaultCell(nRow < m_nFixedRowCount, nCol < m_nFixedColCount)->GetFont();
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->IsEditing() : FALSE;
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const
{
  return m_bEditable && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const
{
  if (!m_bEnableSelection) return FALSE;
  if (m_bVirtualMode) return m_SelectedCellMap.count(GridCellKey(nRow, nCol)) != 0;
  return (GetItemState(nRow, nCol) & GVIS_SELECTED) != 0;
}

// ---- modified flags ----

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol)
{
  if (nCol < 0 || nCol == m_nSortColumn) SetSortColumn(-1);
  if (nRow < 0 || nCol < 0) {
    m_bModified = bModified;
  } else if (bModified) {
    SetItemState(nRow, nCol, GetItemState(nRow, nCol) | GVIS_MODIFIED);
    m_bModified = TRUE;
  } else {
    SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GVIS_MODIFIED);
  }
  if (!m_bModified && !m_bVirtualMode)
    for (int row = 0; row < m_nRowCount; ++row)
      for (int col = 0; col < m_nColCount; ++col)
        if (CGridCellBase* cell = GetCell(row, col)) cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
}

BOOL CGridCtrl::GetModified(int nRow, int nCol)
{
  if (nRow < 0 || nCol < 0) return m_bModified;
  return (GetItemState(nRow, nCol) & GVIS_MODIFIED) ? 1 : 0;
}

void CGridCtrl::SetSortColumn(int nCol)
{
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCellRect(0, nCol);
}

// ---- modes ----

void CGridCtrl::SetListMode(BOOL bEnableListMode)
{
  ResetSelectedRange();
  SetSortColumn(-1);
  m_bListMode = bEnableListMode;
  m_bFixedColumnSelection = FALSE;
  Refresh();
}

void CGridCtrl::SetVirtualMode(BOOL bVirtual)
{
  DeleteAllItems();
  m_bVirtualMode = bVirtual;
  if (bVirtual) {
    SetEditable(FALSE);
    m_nAutoSizeStyle = GVS_HEADER;
    m_bFixedRowSelection = FALSE;
    m_bFixedColumnSelection = FALSE;
    ResetVirtualOrder();
    for (CGridCellBase* cell : std::vector<CGridCellBase*>(m_FlashingCells.begin(), m_FlashingCells.end()))
      ForgetFlashingCell(cell);
  }
}

void CGridCtrl::SetGridLines(int nWhichLines)
{
  m_nGridLines = nWhichLines;
  Refresh();
}

void CGridCtrl::EnableSelection(BOOL bEnable)
{
  ResetSelectedRange();
  m_bEnableSelection = bEnable;
  ResetSelectedRange();
}

// ---- focus and selection ----

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
  if (cell == m_idFocusCell) return m_idFocusCell;
  const CCellID previous = m_idFocusCell;
  if (cell.row != -1 && cell.row < m_nFixedRowCount) cell.row = m_nFixedRowCount;
  if (cell.col != -1 && cell.col < m_nFixedColCount) cell.col = m_nFixedColCount;
  m_idFocusCell = cell;

  // Header cells of the focus row and column mark the focus (sunken) while the grid tracks it.
  auto redrawHeaders = [this](const CCellID& id, bool rowChanged, bool colChanged) {
    if (!m_bTrackFocusCell) return;
    if (colChanged)
      for (int row = 0; row < m_nFixedRowCount; ++row) RedrawCell(row, id.col);
    if (rowChanged)
      for (int col = 0; col < m_nFixedColCount; ++col) RedrawCell(id.row, col);
  };
  if (IsValid(previous)) {
    SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
    RedrawCell(previous);
    redrawHeaders(previous, previous.row != cell.row, previous.col != cell.col);
  }
  if (IsValid(m_idFocusCell)) {
    SetItemState(m_idFocusCell.row, m_idFocusCell.col, GetItemState(m_idFocusCell.row, m_idFocusCell.col) | GVIS_FOCUSED);
    RedrawCell(m_idFocusCell);
    redrawHeaders(m_idFocusCell, previous.row != m_idFocusCell.row, previous.col != m_idFocusCell.col);
  }
  return previous;
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL bForceRepaint, BOOL bSelectCells)
{
  SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), bForceRepaint,
                   bSelectCells);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells)
{
  if (!m_bEnableSelection) return;
  BeginWaitCursor();
  std::unique_ptr<CClientDC> dc;
  if (bForceRepaint && GetSafeHwnd()) dc = std::make_unique<CClientDC>(this);

  CCellRange visible, visibleFixed;
  if (GetSafeHwnd()) {
    visible = GetVisibleNonFixedCellRange();
    visibleFixed = GetVisibleFixedCellRange();
  }
  auto repaint = [&](int row, int col) {
    const bool shown = (visible.IsValid() && visible.InRange(row, col)) || visibleFixed.InRange(row, col);
    if (!shown) return;
    if (dc)
      RedrawCell(row, col, dc.get());
    else
      InvalidateCellRect(row, col);
  };
  const CCellRange wanted(nMinRow, nMinCol, nMaxRow, nMaxCol);
  const bool allSet = nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0;

  if (bSelectCells) {
    const std::vector<CCellID> selected = [this] {
      std::vector<CCellID> out;
      for (const auto& entry : m_SelectedCellMap) out.push_back(entry.second);
      return out;
    }();
    for (const CCellID& id : selected) {
      if (!IsValid(id)) {
        m_SelectedCellMap.erase(GridCellKey(id.row, id.col));
        continue;
      }
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GVIS_SELECTED);
      if (!wanted.InRange(id)) repaint(id.row, id.col);
    }
    if (!(m_bListMode && m_bSingleRowSelection) && allSet) {
      for (const auto& entry : m_PrevSelectedCellMap) {
        const CCellID& id = entry.second;
        if (!IsValid(id)) continue;
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GVIS_SELECTED);
        repaint(id.row, id.col);
      }
    }
  }

  if (allSet && nMaxRow < m_nRowCount && nMaxCol < m_nColCount && nMinRow <= nMaxRow && nMinCol <= nMaxCol) {
    for (int row = nMinRow; row <= nMaxRow; ++row)
      for (int col = nMinCol; col <= nMaxCol; ++col) {
        if ((IsCellSelected(row, col) != FALSE) == (bSelectCells != FALSE)) continue;
        if (bSelectCells) {
          SetItemState(row, col, GetItemState(row, col) | GVIS_SELECTED);
        } else {
          SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
          m_PrevSelectedCellMap.erase(GridCellKey(row, col));
        }
        repaint(row, col);
      }
  }
  dc.reset();
  RebuildSelectedRowList();
  EndWaitCursor();
}

void CGridCtrl::ResetSelectedRange()
{
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  m_SelectedRows.RemoveAll();
}

CCellRange CGridCtrl::GetSelectedCellRange() const
{
  CCellRange range(m_nRowCount, m_nColCount, -1, -1);
  for (const auto& entry : m_SelectedCellMap) {
    const CCellID& id = entry.second;
    range.SetMinRow(std::min(range.GetMinRow(), id.row));
    range.SetMinCol(std::min(range.GetMinCol(), id.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), id.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), id.col));
  }
  return range;
}

// Rows keep the order in which they were first selected; newly found rows follow in ascending order.
void CGridCtrl::RebuildSelectedRowList()
{
  if (!m_bListMode) {
    m_SelectedRows.RemoveAll();
    return;
  }
  std::set<int> rows;
  for (const auto& entry : m_SelectedCellMap) rows.insert(entry.second.row);
  for (POSITION pos = m_SelectedRows.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    const int row = m_SelectedRows.GetNext(pos);
    if (!rows.erase(row)) m_SelectedRows.RemoveAt(at);
  }
  for (int row : rows) m_SelectedRows.AddTail(row);
}

POSITION CGridCtrl::GetFirstSelectedRowPosition()
{
  RebuildSelectedRowList();
  return m_SelectedRows.GetHeadPosition();
}

int CGridCtrl::GetNextSelectedRow(POSITION& pos) const
{
  if (!pos) return -1;
  const int row = m_SelectedRows.GetNext(pos);
  return row < m_nFixedRowCount || row >= m_nRowCount ? -1 : row;
}
