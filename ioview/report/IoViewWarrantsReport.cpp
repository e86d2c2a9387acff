/*
 * Shows the warrants linked to one merchandise in a sortable grid. SetCurrentMerch asks for the
 * linked merchandise, and OnVDataLinkMerchsUpdate filters the answer by kind and mask into
 * m_aAllWarrants, which ResetRowState copies to m_aShownRows. The grid then pulls its texts
 * through OnGetDisplayInfo, which keeps computed values in m_CellCache, while OnScrollSettled
 * requests prices and finance files for the rows on screen. Price and file updates renew or drop
 * cached cells and may start a one-shot timer that sorts again. Grid row r stands for
 * m_aShownRows[r - 1], so that array must be filled before the grid's row count is raised.
 */
#include "ioview/report/IoViewWarrantsReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"

IMPLEMENT_DYNCREATE(CIoViewWarrantsReport, CIoViewBoardFrame)

namespace {

// One fixed row is a requirement, not a preference: row 0 is handled as the header and warrants
// are indexed as row - 1 throughout. The fixed column count is only a starting value, since
// LoadHeadInfo replaces it with the scheme's.
T_BoardOptions WarrantsBoardOptions()
{
  T_BoardOptions options;
  options.iFixedRows = 1;
  options.iFixedCols = 2;
  options.bGridLines = FALSE;
  options.uMenuId = 640;
  options.bMenuOnMessage = FALSE;
  options.bRefreshOnTimer = TRUE;
  return options;
}

// The columns whose texts keep their leading minus sign.
bool KeepsMinusSign(int id)
{
  switch (id) {
    case CReportScheme::ERHRiseFall:
    case CReportScheme::ERHRange:
    case CReportScheme::ERHSwing:
    case CReportScheme::ERHPremium:
    case CReportScheme::ERHLeverRate:
    case CReportScheme::ERHLeverTrue:
    case CReportScheme::ERHCapitalFlow: return true;
    default: return false;
  }
}

// These are compared with GetMerchKind. GetWarrantKind also returns a 4, but there it is a mask
// bit, so the two sets of numbers must not be mixed.
constexpr int kKindStock = 4;
constexpr int kKindWarrant = 7;

}  // namespace

CIoViewWarrantsReport::CIoViewWarrantsReport() : CIoViewBoardFrame(WarrantsBoardOptions())
{
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->RegisterNotify(this);
}

CIoViewWarrantsReport::~CIoViewWarrantsReport()
{
  // Pairs with the registration in the constructor, so that the scheme does not keep notifying a
  // destroyed view.
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->UnregisterNotify(this);
}

// ---------------------------------------------------------------- cells

void CIoViewWarrantsReport::GetCellValue(CMerch* pMerch, int iColumnId, T_CellValue& item)
{
  T_ReportValueContext context;
  context.pFace = this;
  context.pUnderlying = m_pUnderlying;
  // A row number depends on where the grid currently shows the row, not on the merchandise. The
  // place in m_aShownRows gives the grid row (index 0 is row 1), and FindRowInOrder turns that
  // into its position in the present order.
  if (iColumnId == CReportScheme::ERHRowNo) {
    for (int i = 0; i < m_Rows.m_aShownRows.GetSize(); ++i)
      if (m_Rows.m_aShownRows[i] == pMerch) {
        const int row = i + m_GridCtrl.GetFixedRowCount();
        int position = -1;
        if (m_GridCtrl.FindRowInOrder(row, &position)) {
          context.iRowPosition = position;
          context.iRowNumber = row;
        }
        break;
      }
  }
  GetReportCellValue(pMerch, iColumnId, context, item);
}

// Receives grid row numbers, not array indexes, and compares the same values the cells display. It
// relies on m_aShownRows staying in place while the grid sorts, because each number is looked up
// there again.
BOOL CIoViewWarrantsReport::CompareWarrantRows(int iRowA, int iRowB)
{
  const BOOL ascending = m_GridCtrl.GetSortAscending();
  const int count = m_Rows.m_aShownRows.GetSize();
  if (iRowA < 1 || iRowB < 1 || iRowA > count || iRowB > count) return ascending;
  const int col = m_GridCtrl.GetSortColumn();
  if (col < 0 || col >= m_aHeadInfo.GetSize()) return ascending;
  T_CellValue a, b;
  GetCellValue(m_Rows.m_aShownRows[iRowA - 1], m_aHeadInfo[col].m_eReportHeader, a);
  GetCellValue(m_Rows.m_aShownRows[iRowB - 1], m_aHeadInfo[col].m_eReportHeader, b);
  return CompareReportCells(a, b, ascending);
}

// Tells the kind from the name: a marker counts only as the last or second last character. In a
// name of 6 characters a marker found at 4 gives 6 - 4 = 2 and matches, while one at 3 gives 3 and
// does not. The results are single bits, so the caller can test them against m_iWarrantMask. A
// name without a matching marker counts as 1, and null gives 0, which no mask accepts.
int CIoViewWarrantsReport::GetWarrantKind(CMerch* pMerch)
{
  if (!pMerch) return 0;
  struct T_Marker
  {
    const wchar_t* key;
    const wchar_t* text;
    int kind;
  };
  static const T_Marker kMarkers[] = {{L"IoViewWarrantsReport_2128_0", L"购", 1},
                                      {L"IoViewWarrantsReport_2136_0", L"估", 2},
                                      {L"IoViewWarrantsReport_2144_0", L"牛", 4},
                                      {L"IoViewWarrantsReport_2152_0", L"熊", 8}};
  const CString& name = pMerch->m_StrName;
  for (const T_Marker& m : kMarkers) {
    const int at = name.Find(GetLanguageText(m.key, m.text).GetString());
    const int fromEnd = name.GetLength() - at;
    if (at >= 0 && (fromEnd == 1 || fromEnd == 2)) return m.kind;
  }
  return 1;
}

// Compares sorted copies of the pointers, so order is ignored but repeats count: {A, A, B} differs
// from {A, B, B}. The arrays passed in are not reordered.
bool CIoViewWarrantsReport::IsSameMerchSet(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b)
{
  if (a.GetSize() != b.GetSize()) return false;
  if (&a == &b || a.GetSize() == 0) return true;
  std::vector<CMerch*> x(a.GetData(), a.GetData() + a.GetSize());
  std::vector<CMerch*> y(b.GetData(), b.GetData() + b.GetSize());
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

// ---------------------------------------------------------------- rows

void CIoViewWarrantsReport::ResetRowState()
{
  m_Rows.m_iRequestStart = 0;
  // Zero here also makes the next OnScrollSettled see a changed visible count as soon as rows are
  // on screen, so new rows are requested even when the window start is 0 again.
  m_Rows.m_iVisibleCount = 0;
  m_Rows.m_iReserved = 0;
  m_Rows.m_iSortColumn = -1;
  m_Rows.m_iSortState = 0;
  m_Rows.m_aShownRows.Copy(m_Rows.m_aAllWarrants);
}

void CIoViewWarrantsReport::SetCurrentMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  // Rows are dropped only for a different merchandise. Asking again for the same one leaves them
  // on screen until the answer arrives, and an answer with the same warrants then changes nothing.
  if (pMerch != m_pCurrentMerch) ClearRows(TRUE);
  m_pCurrentMerch = pMerch;
  // Forgotten even when the merchandise stays the same; OnVDataLinkMerchsUpdate finds it again
  // from the next answer.
  m_pUnderlying = nullptr;
  CMmiReqLinkMerch req;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrCode = pMerch->m_StrCode;
  DoRequestViewData(req);
}

void CIoViewWarrantsReport::ClearRows(BOOL bResetSort)
{
  m_Rows.m_aAllWarrants.RemoveAll();
  // Runs after the full list is emptied, because it copies that list into the shown rows. The
  // arrays are cleared even when the grid has no window yet.
  ResetRowState();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount());
  if (bResetSort) {
    m_Rows.m_iSortState = 0;
    m_GridCtrl.SetSortColumn(-1);
  }
}

void CIoViewWarrantsReport::ResetRows()
{
  m_CellCache.Clear();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + m_Rows.m_aAllWarrants.GetSize());
  m_GridCtrl.Refresh();
}

void CIoViewWarrantsReport::OnVDataLinkMerchsUpdate(CMerch* pMerch)
{
  // An answer for a merchandise the user has already left is ignored.
  if (!pMerch || pMerch != m_pCurrentMerch) return;
  // A stock is its own underlying. Otherwise the first stock among the linked merchandise is
  // taken, so for a warrant as the current merchandise the loop below supplies it.
  if (!m_pUnderlying && GetMerchKind(pMerch) == kKindStock) m_pUnderlying = pMerch;
  CArray<CMerch*, CMerch*> kept;
  for (int i = 0; i < pMerch->m_aLinkMerchs.GetSize(); ++i) {
    CMerch* linked = pMerch->m_aLinkMerchs[i];
    if (!linked) continue;
    const int kind = GetMerchKind(linked);
    if (kind == kKindWarrant && (GetWarrantKind(linked) & m_iWarrantMask))
      kept.Add(linked);
    else if (kind == kKindStock && !m_pUnderlying)
      m_pUnderlying = linked;
  }
  // The same warrants in another order keep the rows and their sort.
  if (IsSameMerchSet(kept, m_Rows.m_aAllWarrants)) return;
  ClearRows(TRUE);
  m_Rows.m_aAllWarrants.Copy(kept);
  // ClearRows has just emptied the shown rows, so they are filled again from the new list before
  // the grid learns the new row count and asks for texts.
  ResetRowState();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  // The new row count resets the bars; the vertical bar's notice starts the visible-row request.
  m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + m_Rows.m_aShownRows.GetSize());
  // Names, strikes and maturities are known before any price: the rows on screen size their columns now, since a
  // figure cut at its first digits by a narrow column reads as another figure.
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int row = visible.GetMinRow(); visible.IsValid() && row <= visible.GetMaxRow(); ++row) GrowColumnsToRow(row);
  m_GridCtrl.Refresh();
}

void CIoViewWarrantsReport::GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  if (m_GridCtrl.GetSafeHwnd()) {
    const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
    if (range.IsValid()) {
      // Five rows past the screen are included so that a short scroll finds data. The list size
      // serves directly as the last row number because of the single header row: with 22 warrants
      // and row 20 as the last visible one, min(25, 22) stops at row 22.
      const int last = std::min(range.GetMaxRow() + 5, (int)m_Rows.m_aAllWarrants.GetSize());
      for (int row = range.GetMinRow(); row <= last; ++row)
        if (CMerch* merch = GetRowMerch(row)) aMerchs.Add(merch);
    }
  }
  // Added last, so it becomes the main merchandise of the price request only when no warrant row
  // was collected.
  if (m_pUnderlying) aMerchs.Add(m_pUnderlying);
}

void CIoViewWarrantsReport::RequestVisibleData()
{
  CArray<CMerch*, CMerch*> merchs;
  GetVisibleMerchs(merchs);
  // The attended list is rebuilt from nothing each time, so merchandise scrolled out of view drops
  // out of it.
  ClearAttendMerchs();
  CMmiReqRealtimePrice prices;
  bool hasMain = false;
  for (int i = 0; i < merchs.GetSize(); ++i) {
    CMerch* merch = merchs[i];
    AddAttendMerch(CSmartAttendMerch(merch, 8, 0));
    // The request has one main merchandise and a list of further ones: the first entry fills the
    // main fields and the rest go to m_aMerchMore.
    if (!hasMain) {
      prices.m_iMarketId = merch->m_iMarketId;
      prices.m_StrCode = merch->m_StrCode;
      hasMain = true;
    } else {
      prices.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
    // The finance file holds the warrant figures (conversion ratio, leverage, premium, street volume).
    if (merch->m_TimeFinanceData.GetTime() == 0) {
      CMmiReqPublicFile finance;
      finance.m_iMarketId = merch->m_iMarketId;
      finance.m_StrCode = merch->m_StrCode;
      finance.m_eFileType = EPFTFinance;
      DoRequestViewData(finance);
    }
  }
  if (!hasMain) return;
  DoRequestViewData(prices);
  // Comes after the loop, so that the registrations are rebuilt with the complete new attended
  // list.
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

void CIoViewWarrantsReport::OnScrollSettled()
{
  // A scroll that keeps the request window needs no request; the window starts nine rows above the
  // first visible row.
  const CCellID topLeft = m_GridCtrl.GetTopleftNonFixedCell();
  // With one header row and row 15 at the top, start is 15 - 1 - 9 = 5; near the beginning the
  // result would be negative and is held at 0.
  const int start = std::max(0, topLeft.row - m_GridCtrl.GetFixedRowCount() - 9);
  if (start == m_Rows.m_iRequestStart && m_Rows.m_iVisibleCount == GetVisibleRowCount()) return;
  m_Rows.m_iRequestStart = start;
  m_Rows.m_iVisibleCount = GetVisibleRowCount();
  RequestVisibleData();
}

// ---------------------------------------------------------------- display and updates

void CIoViewWarrantsReport::OnGetDisplayInfo(T_GridItem& item)
{
  if (m_aHeadInfo.GetSize() == 0 || item.col < 0 || item.col >= m_aHeadInfo.GetSize()) return;
  const T_HeadInfo& column = m_aHeadInfo[item.col];
  if (item.row == 0) {
    item.nFormat = kReportFormatRight;
    item.crFgClr = GetIoViewColor(ESCText);
    // The header cell carries its column id as item data, which OnFixedRowClick reads to tell the
    // row number column from the sortable ones.
    item.lParam = column.m_eReportHeader;
    item.strText = GetLanguageText(column.m_StrHeadName, column.m_StrHeadName);
    return;
  }
  if (item.row > m_Rows.m_aShownRows.GetSize()) return;
  CMerch* merch = m_Rows.m_aShownRows[item.row - 1];
  item.lParam = (LPARAM)merch;
  const int id = column.m_eReportHeader;
  T_CellValue value;
  // Row numbers follow the grid's order and are never cached.
  if (id == CReportScheme::ERHRowNo) {
    GetCellValue(merch, id, value);
  } else if (const T_CellValue* cached = m_CellCache.Find(merch, id)) {
    value = *cached;
  } else {
    GetCellValue(merch, id, value);
    m_CellCache.Update(merch, id, value);
  }
  CopyCellToItem(value, item);
  // The sign flags belong to the grid's shared cell, not to the item, so they are set while this
  // item is being supplied. The cast gives null when the shared cell is of another class, and the
  // step is then skipped.
  if (KeepsMinusSign(id))
    if (auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell())) shared->SetSignFlags(4);
}

int CIoViewWarrantsReport::FindVisibleRow(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return -1;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int row = range.GetMinRow(); range.IsValid() && row <= range.GetMaxRow(); ++row)
    if (GetRowMerch(row) == pMerch) return row;
  return -1;
}

// Setting a running timer again restarts its period, so a burst of updates ends in one sort rather
// than one per update. Boards at or above the row limit, header included, are not sorted again by
// updates.
void CIoViewWarrantsReport::ScheduleResort()
{
  if (m_Rows.m_iSortState != 0 && m_GridCtrl.GetRowCount() < KWarrantsResortRowLimit) {
    SetTimer(KTimerIdWarrantsResort, KTimerPeriodWarrantsResort);
    m_bResortScheduled = true;
  }
}

void CIoViewWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  const int row = FindVisibleRow(pMerch);
  if (row < 0) return;
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int col = 0; col < m_aHeadInfo.GetSize(); ++col) {
    const int id = m_aHeadInfo[col].m_eReportHeader;
    if (id == CReportScheme::ERHRowNo) continue;
    // Fixed columns stay on screen whatever the horizontal scroll, so they are computed along with
    // the visible ones. The other columns only lose their cached value and are computed when
    // OnGetDisplayInfo next asks for them.
    if (col < m_GridCtrl.GetFixedColumnCount() || (col >= visible.GetMinCol() && col <= visible.GetMaxCol())) {
      T_CellValue value;
      GetCellValue(pMerch, id, value);
      // Update also reports whether the value differs from the cached one, so unchanged cells are
      // not drawn again.
      if (m_CellCache.Update(pMerch, id, value)) m_GridCtrl.QueueRedrawCell(row, col);
    } else {
      m_CellCache.Erase(pMerch, id);
    }
  }
  GrowColumnsToRow(row);
  ScheduleResort();
}

void CIoViewWarrantsReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  if (iFileKind != 1) return;
  const int row = FindVisibleRow(pMerch);
  if (row < 0) return;
  // The finance figures changed: the row's cells are computed again, or its cached leverage, premium and
  // outstanding figures would keep showing the old file's values (a plainly wrong figure).
  for (int col = 0; col < m_aHeadInfo.GetSize(); ++col) m_CellCache.Erase(pMerch, m_aHeadInfo[col].m_eReportHeader);
  m_GridCtrl.QueueRedrawRow(row);
  ScheduleResort();
}

bool CIoViewWarrantsReport::IsAttendData(CMerch* pMerch, int iKinds)
{
  // Kinds 8 and 1 are accepted for any non-null merchandise, without looking at the attended list;
  // 8 is the kind RequestVisibleData registers.
  if (iKinds == 8 || iKinds == 1) return pMerch != nullptr;
  return CIoViewBoardFrame::IsAttendData(pMerch, iKinds);
}

void CIoViewWarrantsReport::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdWarrantsResort) {
    // Killed first, which makes the timer fire once per schedule. The sort state is tested again
    // because the sort may have been cleared since the timer was set.
    KillTimer(KTimerIdWarrantsResort);
    m_bResortScheduled = false;
    if (m_Rows.m_iSortState != 0) m_GridCtrl.ResortBySortColumn();
    return;
  }
  CIoViewBoardFrame::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------- sorting and navigation

void CIoViewWarrantsReport::OnFixedRowClick(CCellID& cell)
{
  if (!m_GridCtrl.IsValid(cell)) return;
  const int id = (int)m_GridCtrl.GetItemData(0, cell.col);
  // Taken before the reset below, which overwrites both; the new state is worked out from them.
  const int previousColumn = m_Rows.m_iSortColumn;
  const int previousState = m_Rows.m_iSortState;
  if (id != CReportScheme::ERHRowNo) {
    if (m_Rows.m_iSortState != 0) {
      m_Rows.m_aShownRows.Copy(m_Rows.m_aAllWarrants);
      m_Rows.m_iSortState = 0;
      m_Rows.m_iSortColumn = -1;
      m_GridCtrl.SetRowCount(m_GridCtrl.GetFixedRowCount() + m_Rows.m_aShownRows.GetSize());
      m_GridCtrl.ScrollCellToTopLeft(m_GridCtrl.GetFixedRowCount(), m_GridCtrl.GetFixedColumnCount());
    }
    // The grid's comparison passes row numbers back to this view, which owns the values. It must
    // be set before the header click below, which does the sorting.
    m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareWarrantRows(a, b) != FALSE; }));
    m_GridCtrl.SetRowNumbering(TRUE);
    m_GridCtrl.CGridCtrl::OnFixedRowClick(cell, CPoint(0, 0));
    m_GridCtrl.Refresh();
    // The state alternates between 2 and 1 on repeated clicks of one column: 3 - 2 = 1, then 3 - 1
    // = 2. A first click or a click on another column starts at 2.
    m_Rows.m_iSortState = previousState != 0 && previousColumn == cell.col ? 3 - previousState : 2;
    m_Rows.m_iSortColumn = cell.col;
    // Sorting brings other warrants onto the screen, so the attended list and the prices must
    // follow them.
    RequestVisibleData();
  } else if (m_Rows.m_iSortState != 0) {
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.ResetRowOrder();
    m_GridCtrl.ScrollCellToTopLeft(m_GridCtrl.GetFixedRowCount(), m_GridCtrl.GetFixedColumnCount());
    m_GridCtrl.Refresh();
  }
  // The click has just settled the order, so a sort still waiting from an earlier update is
  // dropped.
  KillTimer(KTimerIdWarrantsResort);
  m_bResortScheduled = false;
}

// Steps through the shown rows first, without wrapping. At either end, or when the merchandise is
// not shown, an unsorted board goes round the full list, and everything else is left to the base
// class.
CMerch* CIoViewWarrantsReport::GetNextMerch(CMerch* pMerch, BOOL bPrev)
{
  const CArray<CMerch*, CMerch*>& shown = m_Rows.m_aShownRows;
  for (int i = 0; i < shown.GetSize(); ++i) {
    if (shown[i] != pMerch) continue;
    const int next = bPrev ? i - 1 : i + 1;
    if (next >= 0 && next < shown.GetSize()) return shown[next];
    break;
  }
  const CArray<CMerch*, CMerch*>& all = m_Rows.m_aAllWarrants;
  if (m_Rows.m_iSortState == 0 && m_GridCtrl.GetSortColumn() < 0 && all.GetSize() > 0) {
    for (int i = 0; i < all.GetSize(); ++i)
      if (all[i] == pMerch) return all[(i + (bPrev ? all.GetSize() - 1 : 1)) % all.GetSize()];
  }
  return CIoViewBoardFrame::GetNextMerch(pMerch, bPrev);
}

void CIoViewWarrantsReport::LocateMerch(CMerch* pMerch)
{
  int index = -1;
  for (int i = 0; i < m_Rows.m_aShownRows.GetSize() && index < 0; ++i)
    if (m_Rows.m_aShownRows[i] == pMerch) index = i;
  if (index < 0 || !m_GridCtrl.GetSafeHwnd()) return;
  const int row = m_GridCtrl.GetFixedRowCount() + index;
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange();
  // Passing the first visible column keeps the horizontal scroll where it is; only the row is
  // brought into view.
  m_GridCtrl.EnsureCellVisible(row, visible.IsValid() ? visible.GetMinCol() : 0);
  const CCellID focus = m_GridCtrl.GetFocusCell();
  // The focus moves only when the grid already has one, and it keeps its column.
  if (m_GridCtrl.IsValid(focus)) m_GridCtrl.SetFocusCell(row, focus.col);
  m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
}

// ---------------------------------------------------------------- merchandise and requests

void CIoViewWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || pMerch == m_pCurrentMerch) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  SetCurrentMerch(pMerch);
}

void CIoViewWarrantsReport::ForceRequestViewData()
{
  if (!m_pCurrentMerch) return;
  // Passing the current merchandise keeps the rows, so the request that follows still has visible
  // rows to ask for while the linked list is being fetched.
  SetCurrentMerch(m_pCurrentMerch);
  RequestVisibleData();
}

bool CIoViewWarrantsReport::OnLanguageChanged()
{
  // Cached cells may hold texts in the old language, so ResetRows clears the cache before the grid
  // draws again.
  ResetRows();
  m_GridCtrl.Refresh();
  return true;
}

// ---------------------------------------------------------------- columns

void CIoViewWarrantsReport::LoadHeadInfo()
{
  m_aHeadInfo.RemoveAll();
  int fixCol = 0;
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->GetHeadInfo(m_iReportType, m_aHeadInfo, fixCol);
  // Without a scheme the column list is empty and the fixed count is 0.
  m_Options.iFixedCols = fixCol;
}

void CIoViewWarrantsReport::InitColumns()
{
  LoadHeadInfo();
  m_GridCtrl.SetFixedColumnCount(m_Options.iFixedCols);
  m_GridCtrl.SetFixedRowCount(1);
  m_GridCtrl.ClearNonFixedRows();
  m_GridCtrl.SetColumnCount(m_aHeadInfo.GetSize());
  // Must follow SetColumnCount, since ApplySchemeWidths does nothing while the grid and the column
  // list differ in size.
  ApplySchemeWidths();
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

void CIoViewWarrantsReport::ApplySchemeWidths()
{
  if (m_GridCtrl.GetColumnCount() != m_aHeadInfo.GetSize()) return;
  for (int i = 0; i < m_aHeadInfo.GetSize(); ++i) m_GridCtrl.SetColumnWidth(i, m_aHeadInfo[i].m_iHeadWidth);
}

// Loads the column list even before the grid window exists. With a window, the fixed count and
// column count are renewed, and row 0 is then measured so that the new headings fit.
void CIoViewWarrantsReport::ReloadColumns()
{
  LoadHeadInfo();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFixedColumnCount(m_Options.iFixedCols);
  m_GridCtrl.SetColumnCount(m_aHeadInfo.GetSize());
  m_CellCache.Clear();
  GrowColumnsToRow(0);
  m_GridCtrl.Refresh();
}

void CIoViewWarrantsReport::SaveColumnWidths() { SaveSchemeColumnWidths(m_iReportType); }

// Notices can concern other report types, whose changes must not rebuild this grid.
void CIoViewWarrantsReport::OnSchemeChanged(int iReportType, const CString&)
{
  if (iReportType == m_iReportType) ReloadColumns();
}

void CIoViewWarrantsReport::OnVDataGridHeaderChanged(int iReportType)
{
  if (iReportType == m_iReportType) ReloadColumns();
}

// ---------------------------------------------------------------- XML

CString CIoViewWarrantsReport::ToXml()
{
  // Saving the view therefore also stores its column widths under the report type, so ToXml has an
  // effect beyond the string it returns.
  SaveColumnWidths();
  return BoardToXml(CString());
}

BOOL CIoViewWarrantsReport::FromXml(TiXmlElement* pElement)
{
  int marketId = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadBoardXml(pElement, marketId, code, merch)) return FALSE;
  // A merchandise that was found goes the same way as a change by the user, which records it and
  // requests its warrants. When none was found, the market and code are still recorded, but
  // nothing is requested.
  if (merch) OnVDataMerchChanged(marketId, code, merch);
  else SetMerchXml(marketId, code, nullptr);
  SetBarColours();
  return TRUE;
}
