// The quote report's navigation and display overrides: the selected merchandise and its row, the previous
// or next merchandise in row order, the shown merchandise, the page title, the redraw lock, colour and font
// changes, the rows per page, and the day-start refresh of the previous-day volumes.

#include <algorithm>

#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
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
    const int last = rows - 1;
    if (bPrev)
      result = at == 1 ? (wrap ? GetRowMerch(last) : nullptr) : GetRowMerch(at - 1);
    else
      result = at == last ? (wrap ? GetRowMerch(1) : nullptr) : GetRowMerch(at + 1);
  }
  if (!result && m_BlockDesc.m_eType != EBTMarket && !m_bServerSort) {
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
  SetBarColours();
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
  // Every check of the hub asks again for the four day bars before today of every attended merchandise: the
  // previous-day volumes follow the server's day.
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
