/*
 * Shows one block's merchandise in a virtual grid with big-order volumes, amounts and turnover per
 * row, and sorts it by the clicked header. OpenBlock copies the block's members into m_State, and
 * a header click then takes one of two routes. Code and name are sorted locally by reordering grid
 * rows; other sortable columns ask the server, and the answer goes through MergeRanking into
 * m_aShownMerchs. Cell text is not stored in the grid: GetDispInfo builds it on demand from
 * m_aShownMerchs and the cached records. After a change of order, scroll or size,
 * RequestVisibleData must run again, because records and pushes are asked just for the rows near
 * the visible range.
 */
#include "ioview/tradeflow/IoViewTimeSaleStatistic.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <unordered_map>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/NewMenu.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewTimeSaleStatistic, CIoViewBase)

namespace {

constexpr int kStatFixedRows = 1;
// Code and name stay in place while the other columns scroll sideways, so column 2 is the first
// scrolling one. UpdateHScrollBar and the focus calls rely on this.
constexpr int kStatFixedCols = 2;
constexpr UINT kStatCellLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr UINT kStatHeaderLines = DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX;

// A row's position in kStatHeaders must equal its id, since GetColumnSortType indexes the table by
// id and GetDispInfo does the same with the titles built from it.
struct T_StatHeaderRow
{
  int id;
  const wchar_t* key;
  const wchar_t* title;
  // 135 marks a column the server's big-order ranking cannot sort. Code, name and latest price
  // carry it and are handled separately in OnFixedRowClick.
  int sortKind;
};

// Ids 0 to 34 in id order; the keys of the columns never shown follow the same numbering.
const T_StatHeaderRow kStatHeaders[KTimeSaleStatisticHeaders] = {
    {0, L"IoViewTimeSaleStatistic_61_0", L"代码", 135},
    {1, L"IoViewTimeSaleStatistic_62_0", L"名称", 135},
    {2, L"IoViewTimeSaleStatistic_63_0", L"最新\n(元)", 135},
    {3, L"IoViewTimeSaleStatistic_67_0", L"超大单\n买入量\n(万股)", 101},
    {4, L"IoViewTimeSaleStatistic_68_0", L"超大单\n卖出量\n(万股)", 102},
    {5, L"IoViewTimeSaleStatistic_65_0", L"超大单\n净买入\n(万股)", 134},
    {6, L"IoViewTimeSaleStatistic_70_0", L"大单\n买入量\n(万股)", 103},
    {7, L"IoViewTimeSaleStatistic_71_0", L"大单\n卖出量\n(万股)", 104},
    {8, L"IoViewTimeSaleStatistic_73_0", L"中单\n买入量\n(万股)", 105},
    {9, L"IoViewTimeSaleStatistic_74_0", L"中单\n卖出量\n(万股)", 106},
    {10, L"IoViewTimeSaleStatistic_76_0", L"小单\n买入量\n(万股)", 107},
    {11, L"IoViewTimeSaleStatistic_77_0", L"小单\n卖出量\n(万股)", 108},
    {12, L"IoViewTimeSaleStatistic_79_0", L"中小单\n买入量\n(万股)", 109},
    {13, L"IoViewTimeSaleStatistic_80_0", L"中小单\n卖出量\n(万股)", 110},
    {14, L"IoViewTimeSaleStatistic_82_0", L"超大单\n买入额\n(万元)", 111},
    {15, L"IoViewTimeSaleStatistic_83_0", L"超大单\n卖出额\n(万元)", 112},
    {16, L"IoViewTimeSaleStatistic_84_0", L"超大单\n净买额\n(万元)", 119},
    {17, L"IoViewTimeSaleStatistic_86_0", L"大单\n买入额\n(万元)", 113},
    {18, L"IoViewTimeSaleStatistic_87_0", L"大单\n卖出额\n(万元)", 114},
    {19, L"IoViewTimeSaleStatistic_88_0", L"大单\n净买额\n(万元)", 120},
    {20, L"IoViewTimeSaleStatistic_90_0", L"中单\n买入额\n(万元)", 115},
    {21, L"IoViewTimeSaleStatistic_91_0", L"中单\n卖出额\n(万元)", 116},
    {22, L"IoViewTimeSaleStatistic_92_0", L"中单\n净买额\n(万元)", 121},
    {23, L"IoViewTimeSaleStatistic_94_0", L"小单\n买入额\n(万元)", 117},
    {24, L"IoViewTimeSaleStatistic_95_0", L"小单\n卖出额\n(万元)", 118},
    {25, L"IoViewTimeSaleStatistic_96_0", L"小单\n净买额\n(万元)", 122},
    {26, L"IoViewTimeSaleStatistic_98_0", L"买入\n总金额\n(万元)", 123},
    {27, L"IoViewTimeSaleStatistic_99_0", L"卖出\n总金额\n(万元)", 124},
    {28, L"IoViewTimeSaleStatistic_101_0", L"超大单\n换手率\n(%)", 125},
    {29, L"IoViewTimeSaleStatistic_102_0", L"大单\n换手率\n(%)", 126},
    {30, L"IoViewTimeSaleStatistic_103_0", L"大买单\n换手率\n(%)", 127},
    {31, L"IoViewTimeSaleStatistic_105_0", L"成交笔数\n(笔)", 128},
    {32, L"IoViewTimeSaleStatistic_106_0", L"每笔金额\n(万元)", 129},
    {33, L"IoViewTimeSaleStatistic_107_0", L"每笔股数\n(股)", 130},
    {34, L"IoViewTimeSaleStatistic_109_0", L"资金流向\n(万元)", 135},
};

// Maps grid column to header id, for example column 3 to id 5 and column 10 to id 26. Positions
// matter elsewhere: OnFixedRowClick treats columns 0 and 1 as code and name, SetColumnWidths
// widens columns 11 to 13, and OpenBlock sorts by the first column that has a server sort kind.
const int kStatShownIds[KTimeSaleStatisticColumns] = {0, 1, 2, 5, 3, 4, 6, 7, 12, 13, 26, 27, 32, 33, 28, 29};

CString StatNumber(float value)
{
  // The formatter's bare "-" gets a leading space so that it matches the " -" GetDispInfo puts in
  // cells without a figure.
  const CString text = FloatToString(value, 2, FALSE, TRUE, FALSE);
  return text == L"-" ? CString(L" -") : text;
}

// The volume column of a header id, -1 for the others.
int StatVolumeIndex(int id)
{
  switch (id) {
    case 3: return T_TickEx::kSuperBuyVolume;
    case 4: return T_TickEx::kSuperSellVolume;
    case 6: return T_TickEx::kLargeBuyVolume;
    case 7: return T_TickEx::kLargeSellVolume;
    case 12: return T_TickEx::kMidSmallBuyVolume;
    case 13: return T_TickEx::kMidSmallSellVolume;
    // With -1 the cell keeps its " -" placeholder. Id 5 lands here too, because its net volume is
    // a difference of two figures that GetDispInfo computes itself.
    default: return -1;
  }
}

}  // namespace

// Returns true only when the sort moved to another column, which tells the caller to drop the old
// order at once. A new column goes from state 0 to 2; further clicks on it alternate 1, 2, 1.
// State 0 means no server ranking is in force.
bool CIoViewTimeSaleStatistic::T_BlockSortState::Toggle(int iColumn)
{
  bool changed = false;
  if (iColumn != m_iSortColumn) {
    m_iSortState = 0;
    m_iSortColumn = iColumn;
    changed = true;
  }
  m_iSortState = m_iSortState == 2 ? 1 : 2;
  return changed;
}

// Resolves the titles in the language active now. The result is a cache, so it has to be rebuilt
// after a language change.
std::vector<CIoViewTimeSaleStatistic::T_Header> CIoViewTimeSaleStatistic::BuildHeaders()
{
  std::vector<T_Header> out;
  out.reserve(KTimeSaleStatisticHeaders);
  for (const T_StatHeaderRow& row : kStatHeaders) {
    T_Header header;
    header.m_StrTitle = GetLanguageText(row.key, row.title);
    header.m_iId = row.id;
    header.m_iSortKind = row.sortKind;
    out.push_back(header);
  }
  return out;
}

const int* CIoViewTimeSaleStatistic::GetShownIds() { return kStatShownIds; }

// Reorders the block by a ranking that may cover far more than the block. Block A, B, C, D with
// ranking C, X, A gives C, A, B, D: X is dropped as a stranger, and the unranked B and D follow in
// block order. The result has exactly as many entries as the block, so the grid's row count stays
// right.
std::vector<CMerch*> CIoViewTimeSaleStatistic::MergeRanking(const std::vector<CMerch*>& aBlock,
                                                            const std::vector<CMerch*>& aRanked)
{
  // Counts, not a search of the rest per ranked key: a ranking of every A share is thousands of keys.
  std::unordered_map<CMerch*, int> left;
  left.reserve(aBlock.size());
  for (CMerch* merch : aBlock) ++left[merch];
  std::unordered_map<CMerch*, int> taken;
  std::vector<CMerch*> out;
  out.reserve(aBlock.size());
  for (CMerch* merch : aRanked) {
    const auto it = left.find(merch);
    // Each ranked key uses up one occurrence in the block, so a key repeated in the ranking cannot
    // add rows the block does not have.
    if (it == left.end() || it->second == 0) continue;
    --it->second;
    ++taken[merch];
    out.push_back(merch);
  }
  for (CMerch* merch : aBlock) {
    const auto it = taken.find(merch);
    // Skips as many occurrences as the ranking already placed. With block A, A, B and ranking A,
    // the first A is skipped here and the second is kept, giving A, A, B.
    if (it != taken.end() && it->second > 0) {
      --it->second;
      continue;
    }
    out.push_back(merch);
  }
  return out;
}

CIoViewTimeSaleStatistic::CIoViewTimeSaleStatistic() : m_GridCtrl(0, 0, 0, 0)
{
  m_ReqSort.m_iMarketId = -1;
  m_ReqSort.m_bDescSort = 1;
  m_ReqSort.m_iStart = 0;
  m_ReqSort.m_iCount = 0;
  m_ReqSort.m_eSortType = KBigOrderSortNone;
  m_State.m_iBlockId = CBlockConfig::GetDefaultBlockId();
  m_aHeaders = BuildHeaders();
  // Opens the configuration's default block if there is one by now, otherwise the id taken in the
  // constructor. OnCreate posts this message instead of opening directly, so it runs after window
  // creation has returned.
  AddMessageHandler(UM_BigOrderStart, [this](WPARAM, LPARAM) {
    int id = m_State.m_iBlockId;
    if (CBlockConfig* config = CBlockConfig::Peek())
      if (CBlockLikeMarket* block = config->GetDefaultBlock()) id = block->m_blockInfo.m_iBlockId;
    OpenBlock(id);
    return (LRESULT)0;
  });
  // The point travels signed: a right click left of or above the primary screen keeps its place.
  AddMessageHandler(UM_BigOrderMenu, [this](WPARAM w, LPARAM l) {
    ShowBlockMenu((int)(INT_PTR)w, (int)l);
    return (LRESULT)0;
  });
  AddMessageHandler(WM_XSCROLLBAR_CHANGED, [this](WPARAM w, LPARAM) {
    // Setting a timer with the same id restarts it, so a continuous drag keeps postponing
    // OnVScrollSettled and data is requested once the bar rests.
    if ((HWND)w == m_XSBVert.GetSafeHwnd()) SetTimer(KTimerIdStatisticScroll, KTimerPeriodStatisticScroll);
    else if (m_pHBar && (HWND)w == m_pHBar->GetSafeHwnd()) UpdateHScrollBar();
    return (LRESULT)0;
  });
  AddMessageHandler(WM_HSCROLL, [this](WPARAM, LPARAM) {
    UpdateHScrollBar();
    return (LRESULT)0;
  });
}

CIoViewTimeSaleStatistic::~CIoViewTimeSaleStatistic() = default;

// Builds the bars before the grid and the grid before any layout call. Data comes later: the
// posted start message opens the block, and the refresh timer repeats the requests.
int CIoViewTimeSaleStatistic::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  m_aHeaders = BuildHeaders();
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  m_XSBVert.ShowWindow(SW_HIDE);
  m_XSBHorz.ShowWindow(SW_HIDE);

  CreateVirtualGrid(m_GridCtrl, KTimeSaleStatisticGridId, 50);
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(kStatCellLine);
  m_GridCtrl.GetDefaultCell(FALSE, TRUE)->SetFormat(kStatCellLine);
  m_GridCtrl.GetDefaultCell(TRUE, FALSE)->SetFormat(kStatHeaderLines);
  m_GridCtrl.GetDefaultCell(TRUE, TRUE)->SetFormat(kStatHeaderLines);
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_XSBVert.AddNotifyWnd(GetSafeHwnd());
  // A null argument selects the view's own bar. Its window must exist by now, or SetHScrollBar
  // would return without attaching anything.
  SetHScrollBar(nullptr);
  // The local code and name sort compares through this view, never through a process-wide pointer.
  m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareCodeOrName(a, b); }));
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.SetCallBack(this);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetListMode(TRUE);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetFixedColumnCount(kStatFixedCols);
  m_GridCtrl.SetFixedRowCount(kStatFixedRows);
  ApplyGridFont(m_GridCtrl);
  m_GridCtrl.ClearNonFixedRows();
  m_GridCtrl.SetColumnCount(KTimeSaleStatisticColumns);
  m_GridCtrl.AutoSizeRows();
  SetColumnWidths();
  m_GridCtrl.Refresh();
  PostMessage(UM_BigOrderStart, 0, 0);
  SetTimer(KTimerIdBigOrderRefresh, KTimerPeriodBigOrderRefresh);
  return 0;
}

// GetDispInfo reads titles from m_aHeaders, so without the rebuild the grid would keep drawing the
// former language.
bool CIoViewTimeSaleStatistic::OnLanguageChanged()
{
  m_aHeaders = BuildHeaders();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return false;
}

// Returns KTimeSaleStatisticHeaders, one past the last id, for a column that is not shown. Callers
// therefore test the upper bound before they index a table with the result.
int CIoViewTimeSaleStatistic::GetColumnHeaderId(int iCol) const
{
  if (iCol < 0 || iCol >= KTimeSaleStatisticColumns) return KTimeSaleStatisticHeaders;
  if (m_GridCtrl.GetSafeHwnd() && iCol >= m_GridCtrl.GetColumnCount()) return KTimeSaleStatisticHeaders;
  return kStatShownIds[iCol];
}

// Column 3 shows id 5 and gives 134; column 2 shows id 2 and gives KBigOrderSortNone, as does a
// column out of range.
int CIoViewTimeSaleStatistic::GetColumnSortType(int iCol) const
{
  const int id = GetColumnHeaderId(iCol);
  return id >= 0 && id < KTimeSaleStatisticHeaders ? kStatHeaders[id].sortKind : KBigOrderSortNone;
}

// Translates a displayed row into a merchandise through the grid's row order, which differs from
// the stored order after a local sort. Stored rows count from 1 because row 0 is the header: if
// displayed row 5 maps to stored row 12, the result is element 11. Returns null for the header row
// and for rows beyond the list.
CMerch* CIoViewTimeSaleStatistic::RowMerch(int iDisplayRow) const
{
  if (iDisplayRow < kStatFixedRows || !m_GridCtrl.GetSafeHwnd()) return nullptr;
  int stored = iDisplayRow;
  if (!m_GridCtrl.GetOrderedRow(iDisplayRow, &stored)) stored = iDisplayRow;
  if (stored < 1 || stored > (int)m_State.m_aShownMerchs.size()) return nullptr;
  return m_State.m_aShownMerchs[(size_t)stored - 1];
}

// ---- block and sorting ----

BOOL CIoViewTimeSaleStatistic::OpenBlock(int iBlockId)
{
  const int previous = m_State.m_iBlockId;
  CBlockLikeMarket* block = FindBigOrderBlock(iBlockId);
  if (!block) return FALSE;
  m_State.m_iBlockId = iBlockId;
  m_State.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  // The members are copied, so the rows keep their number and order until the next OpenBlock even
  // if the configuration's block changes.
  m_State.m_aBlockMerchs.assign(block->m_blockInfo.m_aSubMerchs.GetData(),
                                block->m_blockInfo.m_aSubMerchs.GetData() + block->m_blockInfo.m_aSubMerchs.GetSize());
  m_State.m_iKeptStartRow = 0;
  m_State.m_iSpare = 0;
  m_State.ResetSort();
  m_State.m_iVisibleRows = m_iVisibleRows;
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.ClearNonFixedRows();
    m_GridCtrl.SetRowCount(kStatFixedRows + (int)m_State.m_aBlockMerchs.size());
    m_GridCtrl.ResetRowOrder();
    SetColumnWidths();
    m_GridCtrl.Refresh();
  }
  for (int c = 0; c < KTimeSaleStatisticColumns; ++c) {
    // Columns 0 to 2 hold 135, so column 3, the net extra-large volume of kind 134, is the one
    // chosen.
    if (GetColumnSortType(c) == KBigOrderSortNone) continue;
    CCellID header(0, c);
    OnFixedRowClick(header);
    // Reopening the block already shown keeps the user's selection; only a different block moves
    // it to the first row.
    if (iBlockId != previous) SelectFirstRow();
    return TRUE;
  }
  SelectFirstRow();
  RequestVisibleData();
  return TRUE;
}

void CIoViewTimeSaleStatistic::ScrollToTop()
{
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetRowCount() > kStatFixedRows)
    m_GridCtrl.ScrollCellToTopLeft(kStatFixedRows, kStatFixedCols);
}

// Does nothing on a grid without data rows, where the range and the focus cell would point at a
// row that does not exist.
void CIoViewTimeSaleStatistic::SelectFirstRow()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= kStatFixedRows) return;
  ScrollToTop();
  m_GridCtrl.SetSelectedRange(CCellRange(kStatFixedRows, 0, kStatFixedRows, m_GridCtrl.GetColumnCount() - 1), FALSE,
                              TRUE);
  m_GridCtrl.SetFocusCell(kStatFixedRows, kStatFixedCols);
}

// Three routes: columns 0 and 1 sort locally, latest price asks a block report, and the rest ask
// the big-order ranking. On the two server routes the rows take their new order only when the
// answer reaches ApplyRanking.
void CIoViewTimeSaleStatistic::OnFixedRowClick(CCellID& cell)
{
  if (cell.row != 0 || cell.col < 0 || cell.col >= KTimeSaleStatisticColumns) return;
  if (cell.col == 0 || cell.col == 1) {
    // Leaves a server ranking before the local sort. With the sort state cleared, a ranking answer
    // still under way is rejected by both answer handlers and cannot overwrite the local order.
    if (m_State.m_iSortState != 0) {
      if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetRowCount(kStatFixedRows + (int)m_State.m_aBlockMerchs.size());
      m_State.ResetSort();
      m_ReqSort.m_eSortType = KBigOrderSortNone;
      if (m_GridCtrl.GetSafeHwnd()) {
        m_GridCtrl.SetSortColumn(-1);
        m_GridCtrl.ResetRowOrder();
      }
      ScrollToTop();
    }
    if (m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.SetRowNumbering(TRUE);
      // The first click on code or name sorts ascending, and another click on the same column
      // reverses it.
      const BOOL ascending = cell.col == m_GridCtrl.GetSortColumn() ? !m_GridCtrl.GetSortAscending() : TRUE;
      m_GridCtrl.SortItems(cell.col, ascending);
      m_GridCtrl.Refresh();
    }
    // A local sort brings other rows into view, so their records and pushes have to be asked anew.
    RequestVisibleData();
    return;
  }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetRowNumbering(FALSE);
  const int kind = GetColumnSortType(cell.col);
  auto resetOrder = [this]() {
    if (!m_GridCtrl.GetSafeHwnd()) return;
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.ResetRowOrder();
    ScrollToTop();
    m_GridCtrl.Refresh();
  };
  if (kind == KBigOrderSortNone) {
    if (GetColumnHeaderId(cell.col) != 2) return;
    CBlockConfig* config = CBlockConfig::Peek();
    CBlockLikeMarket* defaultBlock = config ? config->GetDefaultBlock() : nullptr;
    if (!defaultBlock || !FindBigOrderBlock(m_State.m_iBlockId)) return;
    const bool changed = m_State.Toggle(cell.col);
    // The report covers the default block, not the opened one. MergeRanking later keeps just the
    // opened block's members and appends those the report lacks.
    m_ReqBlockReport.m_iBlockId = defaultBlock->m_blockInfo.m_iBlockId;
    m_ReqBlockReport.m_iStart = 0;
    m_ReqBlockReport.m_iCount = defaultBlock->m_blockInfo.GetMerchCount();
    m_ReqBlockReport.m_eSortType = ERSPriceNew;
    m_ReqBlockReport.m_bDescSort = m_State.GetDescFlag();
    // A new column drops the old sort mark and returns to the top at once. A repeated click leaves
    // the picture alone until the reversed ranking arrives.
    if (changed) resetOrder();
    RequestSort(0);
    return;
  }
  const bool changed = m_State.Toggle(cell.col);
  m_ReqSort.m_eSortType = kind;
  m_ReqSort.m_bDescSort = m_State.GetDescFlag();
  if (changed) resetOrder();
  RequestSort(0);
}

// Sends the request for the sort in force, so a timer tick or a forced refresh repeats the last
// click without toggling its direction. Nothing is sent in state 0, and latest price goes out as
// the block report.
void CIoViewTimeSaleStatistic::RequestSort(int bForce)
{
  (void)bForce;
  if (m_State.m_iSortState == 0) return;
  if (GetColumnSortType(m_State.m_iSortColumn) == KBigOrderSortNone) {
    if (GetColumnHeaderId(m_State.m_iSortColumn) == 2) DoRequestViewData(m_ReqBlockReport);
    return;
  }
  // OnMerchSortAnswer accepts only answers with market -1, so the two places must change together.
  m_ReqSort.m_iMarketId = -1;
  m_ReqSort.m_iStart = 0;
  m_ReqSort.m_iCount = -1;
  DoRequestViewData(m_ReqSort);
}

// Both server routes end here. The ranking is written into m_aShownMerchs itself, so the grid's
// own row order must be reset first, or RowMerch would apply an old local order on top of it. The
// sort column and direction set afterwards serve as the header's mark.
void CIoViewTimeSaleStatistic::ApplyRanking(const std::vector<CMerch*>& aRanked, int iDesc)
{
  m_State.m_aShownMerchs = MergeRanking(m_State.m_aBlockMerchs, aRanked);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.ResetRowOrder();
    m_GridCtrl.SetSortColumn(m_State.m_iSortColumn);
    m_GridCtrl.SetSortAscending(iDesc == 0 ? TRUE : FALSE);
  }
  RequestVisibleData();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewTimeSaleStatistic::OnMerchSortAnswer(const CMmiRespMerchSort& answer)
{
  // Drops answers the user has already left behind. If column 4 (kind 101) is clicked and then
  // column 5 (kind 102), the late answer for 101 no longer matches m_ReqSort. The direction flags
  // are compared as zero or non-zero, so different non-zero values count as equal.
  if (m_State.m_iSortState == 0 || answer.m_iMarketId != -1 || answer.m_eSortType != m_ReqSort.m_eSortType ||
      (answer.m_bDescSort != 0) != (m_ReqSort.m_bDescSort != 0) ||
      GetColumnSortType(m_State.m_iSortColumn) == KBigOrderSortNone)
    return;
  ApplyRanking(KeysToMerchs(answer.m_aMerchs), answer.m_bDescSort);
}

// Counterpart of OnMerchSortAnswer for the latest-price column. The answer has to match the block,
// sort type, direction and start of the last report request.
void CIoViewTimeSaleStatistic::OnVDataBlockSortUpdate(int iKey, int iSortType, int iDesc, int iStart, int iKeyCount,
                                                      const CArray<CMerch*, CMerch*>& aMerchs)
{
  if (m_State.m_iSortState == 0 || GetColumnSortType(m_State.m_iSortColumn) != KBigOrderSortNone ||
      GetColumnHeaderId(m_State.m_iSortColumn) != 2)
    return;
  if (iKey != m_ReqBlockReport.m_iBlockId || iSortType != (int)m_ReqBlockReport.m_eSortType ||
      (iDesc != 0) != (m_ReqBlockReport.m_bDescSort != 0) || iStart != m_ReqBlockReport.m_iStart ||
      iKeyCount < m_ReqBlockReport.m_iCount)
    return;
  ApplyRanking(std::vector<CMerch*>(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize()), iDesc);
}

// Asks big-order records and prices for the visible rows plus up to five below, and moves the push
// registrations to them. Call it after the grid has its final order and size, since the range is
// read from the grid.
void CIoViewTimeSaleStatistic::RequestVisibleData()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return;
  // The header takes row 0, so the last data row equals the member count. With rows 10 to 30
  // visible in a block of 32, the rows asked are 10 to 32.
  const int last = std::min<int>(visible.GetMaxRow() + 5, (int)m_State.m_aBlockMerchs.size());
  // Registrations of rows that scrolled away are dropped before the new ones are added, otherwise
  // they would pile up with each scroll.
  ClearAttendMerchs();
  std::vector<CMerch*> rows;
  for (int row = visible.GetMinRow(); row <= last; ++row)
    if (CMerch* merch = RowMerch(row)) rows.push_back(merch);
  if (rows.empty()) return;
  T_TickExRequests requests = BuildTickExRequests(rows, true);
  CMmiReqRealtimePrice price;
  for (size_t i = 0; i < rows.size(); ++i) {
    AddAttendMerch(CSmartAttendMerch(rows[i], 8));
    // The price request carries its first merchandise in its own fields and the others in
    // m_aMerchMore, so one request covers the rows.
    if (i == 0) {
      price.m_iMarketId = rows[i]->m_iMarketId;
      price.m_StrCode = rows[i]->m_StrCode;
    } else {
      CMerchKey key;
      key.m_iMarketId = rows[i]->m_iMarketId;
      key.m_StrCode = rows[i]->m_StrCode;
      price.m_aMerchMore.Add(key);
    }
  }
  SendTickExRequests(requests);
  DoRequestViewData(price);
}

// Passes the block's members to StoreTickEx as a filter and redraws at most once per answer, as
// soon as one kept record belongs to a shown merchandise.
void CIoViewTimeSaleStatistic::OnTickExAnswer(const CMmiRespTickEx& answer)
{
  const std::set<CMerch*> block(m_State.m_aBlockMerchs.begin(), m_State.m_aBlockMerchs.end());
  const std::vector<CMerch*> kept = StoreTickEx(answer, &block);
  if (kept.empty() || !m_GridCtrl.GetSafeHwnd()) return;
  const std::set<CMerch*> shown(m_State.m_aShownMerchs.begin(), m_State.m_aShownMerchs.end());
  for (CMerch* merch : kept)
    if (shown.count(merch)) {
      m_GridCtrl.Refresh();
      return;
    }
}

// Redraws a single cell instead of the grid, since price pushes can be frequent. A merchandise
// outside the visible rows needs nothing: its text is built when it is next drawn.
void CIoViewTimeSaleStatistic::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange();
  if (!visible.IsValid()) return;
  for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
    if (RowMerch(row) != pMerch) continue;
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (GetColumnHeaderId(c) == 2) {
        m_GridCtrl.RedrawCell(row, c);
        break;
      }
    return;
  }
}

void CIoViewTimeSaleStatistic::ForceRequestViewData()
{
  if (m_State.m_iSortState != 0) RequestSort(0);
  RequestVisibleData();
}

void CIoViewTimeSaleStatistic::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdStatisticScroll) {
    OnVScrollSettled();
    return;
  }
  if (nIDEvent == KTimerIdBigOrderRefresh) {
    // While a ranking is in force its answer calls RequestVisibleData through ApplyRanking, so
    // asking for the rows here as well would double the requests.
    if (m_State.m_iSortState != 0) RequestSort(0);
    else RequestVisibleData();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTimeSaleStatistic::OnVScrollSettled()
{
  // Killing the timer makes it fire once per scroll; left running, it would request again every
  // period.
  if (GetSafeHwnd()) KillTimer(KTimerIdStatisticScroll);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange();
  // Keeps a start nine rows above the first visible one, counted from 0 without the header. First
  // visible row 25 gives 15, and row 5 is clamped to 0.
  if (visible.IsValid()) m_State.m_iKeptStartRow = std::max(0, visible.GetMinRow() - kStatFixedRows - 9);
  // Every settled scroll asks again: comparing the new first row with the kept value would skip real moves.
  RequestVisibleData();
}

// ---- cells ----

bool CIoViewTimeSaleStatistic::CompareCodeOrName(int iRowA, int iRowB) const
{
  if (iRowA < 1 || iRowB < 1 || iRowA > (int)m_State.m_aShownMerchs.size() ||
      iRowB > (int)m_State.m_aShownMerchs.size())
    return false;
  CMerch* a = m_State.m_aShownMerchs[(size_t)iRowA - 1];
  CMerch* b = m_State.m_aShownMerchs[(size_t)iRowB - 1];
  if (!a || !b) return false;
  // Built once and reused, since a sort calls this for many pairs. Codes and names are ordered by
  // the Chinese locale's collation rather than by character code.
  static const QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
  const int col = m_GridCtrl.GetSortColumn();
  auto text = [](const CString& s) { return QString::fromStdWString(std::wstring(s.GetString())); };
  if (col == 0) return collator.compare(text(a->m_StrCode), text(b->m_StrCode)) < 0;
  if (col == 1)
    return collator.compare(text(CUtilTool::GetMerchName(a, 0)), text(CUtilTool::GetMerchName(b, 0))) < 0;
  return true;
}

// Fills one cell on the grid's request, so it runs for each cell drawn and should stay cheap.
// item.row indexes m_aShownMerchs directly, as a stored row, without the order lookup RowMerch
// does.
void CIoViewTimeSaleStatistic::GetDispInfo(T_GridItem& item)
{
  // Negative figures keep their minus sign on screen.
  if (auto* shared = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetSharedCell())) shared->SetSignFlags(0x4);
  const int id = GetColumnHeaderId(item.col);
  if (item.row == 0) {
    if (id >= 0 && id < (int)m_aHeaders.size()) item.strText = m_aHeaders[(size_t)id].m_StrTitle;
    item.lParam = id;
    item.crFgClr = GetIoViewColor(ESCVolume);
    item.nFormat = kStatHeaderLines | (item.col >= 2 ? DT_RIGHT : DT_LEFT);
    return;
  }
  if (item.row < 1 || item.row > (int)m_State.m_aShownMerchs.size()) return;
  CMerch* merch = m_State.m_aShownMerchs[(size_t)item.row - 1];
  item.lParam = (LPARAM)merch;
  if (!merch) return;
  const T_TickEx& tick = GetTickEx(merch);
  // Without a price record both values stay 0, and the test for a non-zero price below leaves the
  // cell uncoloured.
  float price = 0, prevClose = 0;
  if (merch->m_pRealtimePrice) {
    price = merch->m_pRealtimePrice->m_fPriceNew;
    prevClose = merch->m_pRealtimePrice->m_fPricePrevClose;
  }
  item.strText = L" -";
  // Sets the colour by group before the switch, so that the cases for net volume and total amounts
  // can override it with the rise or fall colour.
  if (id >= 3 && id <= 13) item.crFgClr = GetIoViewColor(ESCVolumn2);
  else if (id == 32 || (id >= 14 && id <= 27)) item.crFgClr = GetIoViewColor(ESCAmount);
  const int volume = StatVolumeIndex(id);
  switch (id) {
    case 0: item.strText = merch->m_StrCode; break;
    case 1: {
      item.strText = CUtilTool::GetMerchName(merch, 0);
      COLORREF block = CLR_DEFAULT;
      if (CUserBlockManager::GetMerchBlockColor(merch, block) && block != CLR_DEFAULT) item.crFgClr = block;
      FillNameMark(merch, item.mark);
      break;
    }
    case 2:
      item.strText = StatNumber(price);
      if (price != 0 && price > prevClose) item.crFgClr = GetIoViewColor(ESCRise);
      else if (price != 0 && price < prevClose) item.crFgClr = GetIoViewColor(ESCFall);
      break;
    case 5: {
      // Divided by 10000 to match the title's unit. 1,250,000 shares bought and 950,000 sold give
      // 300,000, shown as 30 in the rise colour.
      const float net = (tick.GetValue(T_TickEx::kSuperBuyVolume) - tick.GetValue(T_TickEx::kSuperSellVolume)) / 10000;
      item.strText = StatNumber(net);
      if (net > 0) item.crFgClr = GetIoViewColor(ESCRise);
      else if (net < 0) item.crFgClr = GetIoViewColor(ESCFall);
      break;
    }
    case 26:
      item.strText = StatNumber(tick.GetValue(T_TickEx::kTotalBuyAmount) / 10000);
      item.crFgClr = GetIoViewColor(ESCRise);
      break;
    case 27:
      item.strText = StatNumber(tick.GetValue(T_TickEx::kTotalSellAmount) / 10000);
      item.crFgClr = GetIoViewColor(ESCFall);
      break;
    case 32: item.strText = StatNumber(tick.GetValue(T_TickEx::kAmountPerTrade) / 10000); break;
    // The title counts single shares, so this figure is not divided by 10000 like its neighbours.
    case 33: item.strText = StatNumber(tick.GetValue(T_TickEx::kSharesPerTrade)); break;
    // The rate is held as a fraction and shown in percent: 0.0123 becomes 1.23.
    case 28: item.strText = StatNumber(tick.GetValue(T_TickEx::kSuperTurnoverRate) * 100); break;
    case 29: item.strText = StatNumber(tick.GetValue(T_TickEx::kLargeTurnoverRate) * 100); break;
    default:
      if (volume >= 0) item.strText = StatNumber(tick.GetValue(volume) / 10000);
      break;
  }
  item.nFormat = kStatCellLine | (item.col >= 2 ? DT_RIGHT : DT_LEFT);
}

// ---- layout ----

void CIoViewTimeSaleStatistic::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int w = SampleColumnWidth(L"IoViewTimeSaleStatistic_857_0");
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
    // A column of width 0 is left at 0; setting a width would make it visible again.
    if (m_GridCtrl.GetColumnWidth(c) <= 0) continue;
    m_GridCtrl.SetColumnWidth(c, (c >= 11 && c <= 13) ? w + 20 : w);
  }
  // The titles break into up to three lines.
  if (m_GridCtrl.GetRowCount() > 0) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    const int line = (int)dc.GetTextExtent(CString(L"测试")).cy;
    dc.SelectObject(old);
    // Three text lines plus 6 pixels: a line height of 16 gives 54.
    m_GridCtrl.SetRowHeight(0, 3 * line + 6);
  }
}

// Measures the row height, places the bar and the grid, then requests data if more rows fit than
// before. The grid is moved first because RequestVisibleData reads its visible range.
void CIoViewTimeSaleStatistic::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  int h = 16;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // The lower limit of 1 protects the division below if the text measures 0.
    h = std::max<int>(1, (int)dc.GetTextExtent(GetLanguageText(L"IoViewTimeSaleStatistic_979_0", L"行高度测试")).cy);
    dc.SelectObject(old);
  }
  const int before = m_iVisibleRows;
  // The extra row covers one that is cut off at the bottom: a height of 400 with lines of 16 gives
  // 26.
  m_iVisibleRows = std::max<int>(0, client.Height() / h + 1);
  m_State.m_iVisibleRows = m_iVisibleRows;
  CRect grid = client;
  if (m_pHBar == &m_XSBHorz && m_XSBHorz.GetSafeHwnd()) {
    // The view's own bar (no host bar attached) takes the bottom strip.
    const CRect bar(client.left, std::max<int>(client.top, client.bottom - 18), client.right, client.bottom);
    m_XSBHorz.MoveBar(bar);
    // The grid gives up the strip only when its columns are wider than the window; otherwise it
    // uses the full height.
    if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetVirtualWidth() > client.Width()) grid.bottom = bar.top;
  }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(&grid, TRUE);
  if (m_iVisibleRows > before && FindBigOrderBlock(m_State.m_iBlockId)) RequestVisibleData();
  UpdateHScrollBar();
}

void CIoViewTimeSaleStatistic::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Switches the grid to a host's bar, or back to the view's own with null, and returns the bar used
// before. The view holds a bare pointer and does not own a host's bar, so the host must detach it
// here before destroying it.
CXScrollBar* CIoViewTimeSaleStatistic::SetHScrollBar(CXScrollBar* pBar)
{
  CXScrollBar* previous = m_pHBar;
  CXScrollBar* bar = pBar ? pBar : &m_XSBHorz;
  // A bar without a window, or the one already attached, changes nothing; the returned pointer is
  // then the bar still in use.
  if (!bar->GetSafeHwnd() || bar == m_pHBar) return previous;
  if (m_pHBar && m_pHBar != bar) m_pHBar->ShowWindow(SW_HIDE);
  m_pHBar = bar;
  m_pHBar->SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(m_pHBar, &m_XSBVert);
  m_pHBar->AddNotifyWnd(GetSafeHwnd());
  UpdateHScrollBar();
  return previous;
}

// Hides the bar when the scrolling columns all fit. With 16 columns that means columns 2 to 15 are
// in view at once. Returns whether the bar is shown, and FALSE without a usable bar.
BOOL CIoViewTimeSaleStatistic::UpdateHScrollBar()
{
  if (!m_pHBar || !m_pHBar->GetSafeHwnd()) return FALSE;
  BOOL shown = GetSafeHwnd() && IsWindowVisible();
  if (shown && m_GridCtrl.GetSafeHwnd()) {
    const CCellRange visible = m_GridCtrl.GetVisibleNonFixedCellRange(nullptr, FALSE, FALSE);
    if (visible.IsValid() && visible.GetMinCol() <= kStatFixedCols &&
        visible.GetMaxCol() >= m_GridCtrl.GetColumnCount() - 1)
      shown = FALSE;
  }
  m_pHBar->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  return shown;
}

// Draws nothing itself; the grid and bars are child windows. It uses the paint call to suspend
// their redraw during a splitter drag or in a collapsed pane, and to resume it afterwards.
void CIoViewTimeSaleStatistic::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) LockRedraw();
  else UnLockRedraw();
}

void CIoViewTimeSaleStatistic::LockRedraw() { SetRedrawLocked(true, {&m_GridCtrl, &m_XSBVert, &m_XSBHorz}); }

void CIoViewTimeSaleStatistic::UnLockRedraw() { SetRedrawLocked(false, {&m_GridCtrl, &m_XSBVert, &m_XSBHorz}); }

// ---- input ----

BOOL CIoViewTimeSaleStatistic::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: GetDispInfo(reinterpret_cast<T_GridItemNotify*>(lParam)->item); return TRUE;
    case GVN_DBLCLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      OpenMerch(RowMerch(notify->iRow));
      return TRUE;
    }
    case GVN_RCLICK: {
      CPoint at;
      GetCursorPos(&at);
      // The menu is posted, so it opens after the grid has finished handling the click. The
      // position is in screen coordinates, as TrackPopupMenu expects.
      PostMessage(UM_BigOrderMenu, (WPARAM)(INT_PTR)at.x, (LPARAM)at.y);
      return TRUE;
    }
    default: return TRUE;
  }
}

BOOL CIoViewTimeSaleStatistic::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // Held-down repeats carry the previous-state bit in nFlags and so match neither value; one press
  // of Enter opens one merchandise.
  if (!IsWindowVisible() || nChar != VK_RETURN || nRepCnt != 1 || (nFlags != 28 && nFlags != 284)) return FALSE;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  if (!range.IsValid() || range.GetMinRow() < kStatFixedRows) return FALSE;
  CMerch* merch = RowMerch(range.GetMinRow());
  if (!merch) return FALSE;
  OpenMerch(merch);
  return TRUE;
}

// Lists the default block first, then the other valid blocks of its collection, without the one on
// screen. With default 5 and others 7 and 9, showing 7 gives 5, 9. Empty if there is no default
// block.
std::vector<int> CIoViewTimeSaleStatistic::GetMenuBlocks() const
{
  std::vector<int> out;
  CBlockConfig* config = CBlockConfig::Peek();
  CBlockLikeMarket* defaultBlock = config ? config->GetDefaultBlock() : nullptr;
  if (!defaultBlock) return out;
  out.push_back(defaultBlock->m_blockInfo.m_iBlockId);
  // The configuration keeps no related list of its own: the valid blocks of the default block's collection.
  if (CBlockCollection* collection = defaultBlock->m_pCollection) {
    CArray<CBlockLikeMarket*> blocks;
    collection->GetBlocks(blocks);
    for (int i = 0; i < blocks.GetSize(); ++i)
      if (blocks[i] && blocks[i] != defaultBlock && blocks[i]->IsValid())
        out.push_back(blocks[i]->m_blockInfo.m_iBlockId);
  }
  const auto shown = std::find(out.begin(), out.end(), m_State.m_iBlockId);
  if (shown != out.end()) out.erase(shown);
  return out;
}

// Command 1 opens the selected merchandise, 2 toggles the grid lines, and 3 onwards are the blocks
// in list order. No menu appears if there is no other block to offer.
void CIoViewTimeSaleStatistic::ShowBlockMenu(int x, int y)
{
  const std::vector<int> blocks = GetMenuBlocks();
  if (blocks.empty()) return;
  CBlockConfig* config = CBlockConfig::Peek();
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1, GetLanguageText(L"IoViewTimeSaleStatistic_1870_0", L"打开商品"));
  menu.SetDefaultItem(1);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 2,
                  m_GridCtrl.GetGridLines() != 0 ? GetLanguageText(L"IoViewTimeSaleStatistic_1875_0", L"隐藏网格线")
                                                 : GetLanguageText(L"IoViewTimeSaleStatistic_1875_1", L"显示网格线"));
  menu.AppendMenu(MF_SEPARATOR);
  for (size_t i = 0; i < blocks.size(); ++i) {
    CBlockLikeMarket* block = config ? config->FindBlock(blocks[i]) : nullptr;
    menu.AppendMenu(MF_STRING, 3 + i, block ? block->m_blockInfo.m_StrBlockName : CString());
  }
  if (IsChildOfIoView()) AppendIoViewMenu(&menu);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  const int command = (int)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner ? owner : this);
  if (command == 1) {
    const CCellRange range = m_GridCtrl.GetSelectedCellRange();
    if (range.IsValid()) OpenMerch(RowMerch(range.GetMinRow()));
  } else if (command == 2) {
    m_GridCtrl.EnableGridLines(m_GridCtrl.GetGridLines() != 0 ? 0 : 1);
    m_GridCtrl.Refresh();
  } else if (command >= 3 && command < 3 + (int)blocks.size()) {
    OpenBlock(blocks[(size_t)command - 3]);
  } else if (command >= 3 && owner) {
    owner->SendMessage(WM_COMMAND, (WPARAM)command, 0);
  }
}

// ---- navigation, activation, face ----

CMerch* CIoViewTimeSaleStatistic::GetMerch()
{
  if (m_GridCtrl.GetSafeHwnd()) {
    const CCellRange range = m_GridCtrl.GetSelectedCellRange();
    if (range.IsValid())
      if (CMerch* merch = RowMerch(range.GetMinRow())) return merch;
  }
  return CIoViewBase::GetMerch();
}

// Steps through the shown list from the given merchandise and leaves the answer to the base class
// if there is no neighbour, the merchandise is not listed or the block is unknown.
CMerch* CIoViewTimeSaleStatistic::GetNextMerch(CMerch* pMerch, BOOL bPrev)
{
  if (!FindBigOrderBlock(m_State.m_iBlockId)) return CIoViewBase::GetNextMerch(pMerch, bPrev);
  const std::vector<CMerch*>& shown = m_State.m_aShownMerchs;
  CMerch* next = nullptr;
  // Searches from the end, so the last occurrence counts if a merchandise is listed twice. With
  // four entries and a match at index 2, rend minus it is 3, and subtracting 1 restores 2.
  const auto it = std::find(shown.rbegin(), shown.rend(), pMerch);
  if (it != shown.rend()) {
    const size_t index = (size_t)(shown.rend() - it) - 1;
    if (bPrev && index > 0) next = shown[index - 1];
    else if (!bPrev && index + 1 < shown.size()) next = shown[index + 1];
    // Wrapping from one end to the other happens only in the block's natural order; at the end of
    // a sorted list the base class decides.
    const bool unsorted = m_State.m_iSortState == 0 && (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetSortColumn() < 0);
    if (!next && unsorted && !m_State.m_aBlockMerchs.empty())
      next = bPrev ? m_State.m_aBlockMerchs.back() : m_State.m_aBlockMerchs.front();
  }
  return next ? next : CIoViewBase::GetNextMerch(pMerch, bPrev);
}

// Walks displayed rows through RowMerch, so it finds the right line under a local sort too. A
// merchandise not in the list leaves scroll position and selection unchanged.
void CIoViewTimeSaleStatistic::LocateMerch(CMerch* pMerch)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  for (int row = kStatFixedRows; row < m_GridCtrl.GetRowCount(); ++row) {
    if (RowMerch(row) != pMerch) continue;
    m_GridCtrl.EnsureVisible(row, kStatFixedCols);
    const CCellID focus = m_GridCtrl.GetFocusCell();
    // Keeps the focus column and moves only its row; a grid without a focus cell gets none.
    if (m_GridCtrl.IsValid(focus)) m_GridCtrl.SetFocusCell(row, focus.col);
    m_GridCtrl.SetSelectedRange(CCellRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1), FALSE, TRUE);
    return;
  }
}

void CIoViewTimeSaleStatistic::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewTimeSaleStatistic::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewTimeSaleStatistic::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

// Order matters: the widths are measured in the new font, and the layout then compares the
// resulting total width with the window to decide on the bar's strip.
void CIoViewTimeSaleStatistic::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  ApplyGridFont(m_GridCtrl);
  SetColumnWidths();
  RecalcLayout();
}
