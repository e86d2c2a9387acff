// The quote report's navigation and display overrides: the selected merchandise and its row, the previous
// or next merchandise in row order, the shown merchandise, the page title, the redraw lock, colour and font
// changes, the rows per page, and the day-start refresh of the previous-day volumes.

#include <algorithm>

#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "platform/gui/CommCtrl.h"
#include "model/GmtTime.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"

CMerch* CIoViewReport::GetSelectedMerch()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 1) return nullptr;
  const int rows = m_GridCtrl.GetRowCount();
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  int row = selected.IsValid() ? selected.GetMaxRow() : -1;
  if (row < 1 || row >= rows) {
    // Nothing selected: the first visible row becomes the selection.
    const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
    row = visible.IsValid() ? visible.GetMinRow() : -1;
    if (row < 1 || row >= rows) return nullptr;
    m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
  }
  return GetRowMerch(row);
}

void CIoViewReport::SelectMerchRow(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  if (selected.IsValid() && selected.GetMaxRow() >= 1 && GetRowMerch(selected.GetMaxRow()) == pMerch) return;
  for (int row = 1; row < m_GridCtrl.GetRowCount(); ++row)
    if (GetRowMerch(row) == pMerch) {
      m_GridCtrl.SetFocusCell(row, std::min(m_GridCtrl.GetFixedColumnCount(), m_GridCtrl.GetColumnCount() - 1));
      m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
      m_GridCtrl.EnsureCellVisible(row, 0);
      return;
    }
}

CMerch* CIoViewReport::GetMerch()
{
  if (CMerch* merch = GetSelectedMerch()) return merch;
  return m_pMerchXml;
}

CMerch* CIoViewReport::GetNextMerch(CMerch* pMerch, BOOL bPrev)
{
  CMerch* result = nullptr;
  const int rows = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetRowCount() : 0;
  const bool wrap = m_bServerSort || (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetSortColumn() >= 0);
  int at = -1;
  for (int row = 1; row < rows && at < 0; ++row)
    if (GetRowMerch(row) == pMerch) at = row;
  if (at >= 1) {
    // A sorted report goes round its merchandise rows, not on to the input row at the end: that row has none,
    // and the group's unsorted list would then take over in the middle of the sorted order, so that paging
    // shows merchandise twice and skips others (a plainly wrong result).
    int last = rows - 1;
    while (wrap && last > at && !GetRowMerch(last)) --last;
    if (bPrev)
      result = at == 1 ? (wrap ? GetRowMerch(last) : nullptr) : GetRowMerch(at - 1);
    else
      result = at == last ? (wrap ? GetRowMerch(1) : nullptr) : GetRowMerch(at + 1);
  }
  // Every block set anew is in server order, but only a configured block or a header click brings an order
  // from a server: a group nobody sorted still goes round its own list, not on into the model's order.
  const bool serverOrdered = m_bServerSort && (m_BlockDesc.m_eType == EBTLogicBlock || m_iSortColumn >= 0);
  if (!result && m_BlockDesc.m_eType != EBTMarket && !serverOrdered) {
    const int n = m_BlockDesc.m_aMerchs.GetSize();
    for (int d = 0; d < n && !result; ++d)
      if (m_BlockDesc.m_aMerchs[d] == pMerch) result = m_BlockDesc.m_aMerchs[bPrev ? (d + n - 1) % n : (d + 1) % n];
  }
  return result ? result : CIoViewBase::GetNextMerch(pMerch, bPrev);
}

void CIoViewReport::GetShowingMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  if (m_GridCtrl.GetSafeHwnd()) {
    const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
    for (int row = selected.GetMinRow(); selected.IsValid() && row <= selected.GetMaxRow(); ++row)
      if (row >= m_GridCtrl.GetFixedRowCount())
        if (CMerch* merch = GetRowMerch(row)) aMerchs.Add(merch);
  }
  if (aMerchs.GetSize() == 0) CIoViewBase::GetShowingMerchs(aMerchs);
}

void CIoViewReport::LocateMerch(CMerch* pMerch)
{
  if (pMerch && m_bActive) SelectMerchRow(pMerch);
}

void CIoViewReport::OpenSelectedMerch() { OpenMerchInPage(GetSelectedMerch()); }

void CIoViewReport::SetChildFrameTitle()
{
  const T_IoViewObject* object = CIoViewManager::GetIoViewObject(this);
  if (!object) return;
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(object->m_StrLongName, FALSE);
      return;
    }
}

void CIoViewReport::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  const bool visible = GetSafeHwnd() && IsWindowVisible();
  CIoViewBoardFrame::UnLockRedraw();
  UpdateCells(TRUE, nullptr, FALSE, nullptr);
  if (GetSafeHwnd() && !visible && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CIoViewReport::OnIoViewColorChanged()
{
  CIoViewBoardFrame::OnIoViewColorChanged();
  UpdateCells(TRUE, nullptr, FALSE, nullptr);
  SetReportColours();
  if (m_GuiTabWnd.GetSafeHwnd()) m_GuiTabWnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewReport::SetReportColours()
{
  SetBarColours();
  if (m_GuiTabWnd.GetSafeHwnd()) m_GuiTabWnd.SetBackground(FALSE, GetIoViewColor(ESCBackground));
}

void CIoViewReport::UpdateRowsPerPage()
{
  m_iRowsPerPage = 0;
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int h = m_GridCtrl.GetDefCellHeight();
  if (h <= 0) return;
  CRect client;
  m_GridCtrl.GetClientRect(&client);
  m_iRowsPerPage = client.Height() / h;
}

void CIoViewReport::OnVDataReportUpdate()
{
  // Every check of the hub asks again: the previous-day volumes follow the server's day.
  RequestPrevDayBars();
}

void CIoViewReport::RequestPrevDayBars()
{
  // Market times are the exchange's clock read as UTC: the server's day starts at its UTC midnight.
  CGmtTime day;
  if (m_pViewData) day = m_pViewData->GetServerTime();
  TruncateToDay(day);
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  for (int i = 0; i < attends.GetSize(); ++i) {
    CMerch* merch = attends[i].m_pMerch;
    if (!merch) continue;
    CMmiReqMerchKLine bars;
    bars.m_iMarketId = merch->m_iMarketId;
    bars.m_StrCode = merch->m_StrCode;
    bars.m_eKLineTypeBase = EKTBDay;
    bars.m_eReqType = ERTCountBefore;
    bars.m_TimeStart = day;
    bars.m_iCount = 4;
    DoRequestViewData(bars);
  }
}

// ---------------------------------------------------------------- Enter, double click, editable columns

BOOL CIoViewReport::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  const UINT scan = nFlags & 0x1FF;  // the scan code with the extended bit (keypad Enter: 284)
  if (nChar != VK_RETURN || nRepCnt != 1 || (scan != 28 && scan != 284) || !IsWindowVisible()) return FALSE;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  if (m_GridCtrl.IsValid(focus))
    if (CGridCellBase* cell = m_GridCtrl.GetCell(focus.row, focus.col); cell && cell->IsEditing()) {
      m_GridCtrl.EndEditing();
      return TRUE;
    }
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  const int row = selected.IsValid() ? selected.GetMaxRow() : -1;
  if (m_GridCtrl.GetColumnCount() > 1 && row >= m_GridCtrl.GetFixedRowCount() && row < m_GridCtrl.GetRowCount())
    OpenSelectedMerch();
  return FALSE;
}

void CIoViewReport::GetEditableColumns(CArray<long, long>& aColumns)
{
  // Only asks: the grid keeps its editable-columns limit on, so an empty list edits no column in place (a
  // limit switched off here would let a double click edit any cell of a market, say).
  aColumns.RemoveAll();
  if (m_BlockDesc.m_eType != EBTUserBlock) return;
  // The column headed like the Code column.
  const CString code = CReportScheme::GetHeaderName(CReportScheme::ERHCode);
  long column = m_aColumns.GetSize();
  for (int i = 0; i < m_aColumns.GetSize() && column == m_aColumns.GetSize(); ++i)
    if (m_aColumns[i].iId == CReportScheme::ERHCode || m_aColumns[i].StrHead == code) column = i;
  aColumns.Add(column);
}

void CIoViewReport::ApplyEditableColumns()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (m_BlockDesc.m_eType == EBTLogicBlock) {
    m_GridCtrl.SetEditableColumnsOnly(FALSE);
    m_GridCtrl.SetEditable(FALSE);
    return;
  }
  CArray<long, long> columns;
  GetEditableColumns(columns);
  std::vector<long> list;
  for (int i = 0; i < columns.GetSize(); ++i) list.push_back(columns[i]);
  m_GridCtrl.SetEditableColumns(list);
  m_GridCtrl.SetEditableColumnsOnly(TRUE);
  if (!list.empty() && list.front() < m_GridCtrl.GetColumnCount()) m_GridCtrl.SetFocusCell(0, (int)list.front());
}

void CIoViewReport::OnGridDblClick(int iRow, int iCol)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame || !frame->IsLockMode() || !m_pViewData) return;
  CArray<long, long> editable;
  GetEditableColumns(editable);
  for (int i = 0; i < editable.GetSize(); ++i)
    if (editable[i] == iCol) return;
  if (iRow < m_GridCtrl.GetFixedRowCount()) return;
  if (CMerch* merch = GetRowMerch(iRow)) OpenMerchInPage(merch);
}

void CIoViewReport::OnGridBeginEdit(int iRow, int iCol)
{
  CArray<long, long> editable;
  GetEditableColumns(editable);
  bool inEditable = false;
  for (int i = 0; i < editable.GetSize(); ++i)
    if (editable[i] == iCol) inEditable = true;
  CloseKeyboardWizard();
  if (!inEditable || !m_GridCtrl.GetSafeHwnd()) return;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CRect cell;
  if (!frame || !m_GridCtrl.GetCellRect(iRow, iCol, &cell)) return;
  m_GridCtrl.ClientToScreen(&cell);
  const CRect placement(cell.left, cell.bottom, cell.left + KEYBOARD_WIZARD_MIN_WIDTH,
                        cell.bottom + KEYBOARD_WIZARD_HEIGHT);
  frame->ShowKeyboardWizard(placement, nullptr, this, 0);
  IKeyboardWizard* wizard = frame->GetKeyboardWizard();
  if (!wizard) return;
  // The wizard takes the focus now and then: the edit must outlive that, until the wizard answers or closes.
  m_GridCtrl.SetEndEditOnKillFocus(FALSE);
  wizard->SetEditBound(FALSE);
  wizard->SetClosing(FALSE);
}

int CIoViewReport::OnEditTextChanged(int, int, CString* pText)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!pText || !frame || frame->GetKeyboardWizardOwner() != this) return 0;
  if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) wizard->SetInputText(*pText);
  return 0;
}

int CIoViewReport::OnEndEdit(int, int, CString, CString)
{
  // The code typed is only the wizard's input: the cell keeps its text, the wizard's choice changes the row.
  // The wizard opened for the edit goes with it; one another window opened stays.
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetKeyboardWizardOwner() == this) CloseKeyboardWizard();
  return 0;
}

void CIoViewReport::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  CIoViewBoardFrame::OnIoViewActive();
}

void CIoViewReport::OnIoViewDeactive()
{
  CIoViewBoardFrame::OnIoViewDeactive();
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetKeyboardWizardOwner() == this) {
    CloseKeyboardWizard();
  } else if (m_GridCtrl.GetSafeHwnd()) {
    // A wizard another window opened stays; an in-place edit of the report ends.
    m_GridCtrl.SetEndEditOnKillFocus(TRUE);
    m_GridCtrl.EndEditing();
  }
}

BOOL CIoViewReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->hwndFrom == m_GuiTabWnd.GetSafeHwnd() && m_GuiTabWnd.GetSafeHwnd()) {
    // A tab change the report did not make itself shows the block again from the top.
    if (header->code == TCN_SELCHANGE && !m_bTabSwitching) RebuildReport();
    return TRUE;
  }
  if (header && header->hwndFrom == m_GridCtrl.GetSafeHwnd()) {
    const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
    switch ((int)header->code) {
      case GVN_DBLCLICK: OnGridDblClick(notify->iRow, notify->iColumn); return TRUE;
      case GVN_BEGINLABELEDIT:
        OnGridBeginEdit(notify->iRow, notify->iColumn);
        if (pResult) *pResult = 0;
        return TRUE;
      case GVN_COLUMNWIDTHCHANGED:
        // A column the user has sized keeps its width when the font changes.
        if (notify->iColumn >= 0 && notify->iColumn < m_GridCtrl.GetColumnCount() &&
            notify->iColumn < m_HeadInfo.m_aHeadInfos.GetSize())
          m_HeadInfo.m_aHeadInfos[notify->iColumn].m_iFlag = 1;
        return TRUE;
      default: break;
    }
  }
  return CIoViewBoardFrame::OnNotify(wParam, lParam, pResult);
}

void CIoViewReport::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  ApplyCellFont();
  m_GridCtrl.AutoSizeRows();
  FitUndraggedColumns(false);
  m_GridCtrl.ResetScrollBars();
  LayoutBoard();
  UpdateRowsPerPage();
  m_GridCtrl.Refresh();
}

void CIoViewReport::FitUndraggedColumns(bool growOnly)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // The appended sort column is no column of the set: it is always fitted. A fitted column keeps a gap of
  // two digits, so that neighbouring numbers do not run together.
  const int gap = MeasureFont0(L"00").cx;
  for (int col = 0; col < m_GridCtrl.GetColumnCount(); ++col) {
    if (col < m_HeadInfo.m_aHeadInfos.GetSize() && m_HeadInfo.m_aHeadInfos[col].m_iFlag != 0) continue;
    // Widening keeps the figures whole; a name keeps the scheme's width and is cut at its end there.
    if (growOnly && col < m_aColumns.GetSize() && m_aColumns[col].iId == CReportScheme::ERHName) continue;
    const int before = m_GridCtrl.GetColumnWidth(col);
    if (!m_GridCtrl.AutoSizeColumn(col, GVS_BOTH, FALSE)) continue;
    const int fitted = m_GridCtrl.GetColumnWidth(col) + gap;
    m_GridCtrl.SetColumnWidth(col, growOnly ? std::max(before, fitted) : fitted);
  }
}
