/*
 * Shows server-supplied lists of 52-week highs and lows in a grid under a strip of buttons.
 * Picking a list sends a request and starts a timer that repeats it once if no answer has cleared
 * the waiting flag. The answer fills m_aList, and grid rows are then appended a page at a time,
 * with the CMerch pointer as item data. The attend list is built from the rows in view and the
 * price request from the attend list, so the order is rows, attend list, prices. Redrawing is held
 * back while the parent is being split-dragged or requests are delayed.
 */
#include "ioview/boards/IoView52Weeks.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/report/IoViewSort20.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoView52Weeks, CIoViewBase)

namespace {

constexpr UINT kWeeksRight = 0x826;
constexpr int kWeeksBarSize = 18;
constexpr int kWeeksPriceKind = 8;  // the attend entries' data kind: real-time price

using RH52 = CReportScheme;

// The command ids run without a gap from KCmd52WeeksFirst, so index 3 is command 47058.
// ShowListMenu derives the checked command from the index and SwitchList searches for it, so the
// row order and the ids must stay in step. The buttons use the same index.
const T_52WeeksList kWeeksLists[K52WeeksListCount] = {
    {2002, 1, 47055, L"IoView52Weeks_42_0", L"周新高股票", L"52周新高股票"},
    {2003, 1, 47056, L"IoView52Weeks_42_2", L"周新高认股证", L"52周新高认股证"},
    {2002, 0, 47057, L"IoView52Weeks_42_1", L"周新低股票", L"52周新低股票"},
    {2003, 0, 47058, L"IoView52Weeks_42_3", L"周新低认股证", L"52周新低认股证"},
    {2004, 1, 47059, L"IoView52Weeks_42_4", L"周高牛熊证", L"52周高牛熊证"},
    {2004, 0, 47060, L"IoView52Weeks_42_5", L"周低牛熊证", L"52周低牛熊证"},
};

// InitColumns holds a parallel list of widths, so a new column here needs a width there. FillRow
// picks the content by id, but the name must stay at index 1, because SwitchList and FromXml set
// the width of column 1 by number.
const int kWeeksColumns[] = {RH52::ERHCode, RH52::ERHName, RH52::ERHPriceNew,
                             RH52::ERHRiseFall, RH52::ERHRange, RH52::ERHVolumeTotal};

}  // namespace

const T_52WeeksList& CIoView52Weeks::GetList(int iIndex)
{
  // An index outside the table is pulled to the nearest end: -1 gives the first list and 9 gives
  // index 5.
  return kWeeksLists[std::clamp(iIndex, 0, K52WeeksListCount - 1)];
}

// Any nonzero iNewHigh counts as a high, so (2003, 0) gives 3 and (2004, 7) gives 4. No match also
// gives 0, which a caller cannot tell from a real match on the first list; FromXml therefore
// checks the block range before calling.
int CIoView52Weeks::ListIndexOf(int iBlockId, int iNewHigh)
{
  for (int i = 0; i < K52WeeksListCount; ++i)
    if (kWeeksLists[i].iBlockId == iBlockId && kWeeksLists[i].iNewHigh == (iNewHigh ? 1 : 0)) return i;
  return 0;
}

// ---- construction ----

CIoView52Weeks::CIoView52Weeks() : m_GridCtrl(0, 0, 0, 0) { m_bNoMerchOnCreate = TRUE; }

CIoView52Weeks::~CIoView52Weeks() = default;

// The view data comes first because the list requests go through it. InitGrid may already have run
// from FromXml without a window; in that case this call creates the controls it could not.
int CIoView52Weeks::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  InitialIoViewFace(this);
  CalcTabHeight();
  InitGrid();
  // The first tick of the list timer asks for the list (the waiting flag is set from construction).
  if (GetSafeHwnd()) SetTimer(KTimerId52WeeksList, KTimerPeriod52WeeksList);
  return 0;
}

void CIoView52Weeks::OnDestroy()
{
  // The timer is stopped first, while the window that owns it still exists.
  KillTimer(KTimerId52WeeksList);
  CIoViewBase::OnDestroy();
}

// The raised flag makes the next tick of OnTimer repeat the list request. Setting a timer with an
// id already in use replaces it, so quick switches between lists restart the 3 seconds instead of
// stacking timers.
void CIoView52Weeks::StartListTimer()
{
  m_bWaiting = TRUE;
  if (GetSafeHwnd()) SetTimer(KTimerId52WeeksList, KTimerPeriod52WeeksList);
}

// The handles are tested because FromXml can call this before InitGrid has created the bars.
void CIoView52Weeks::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

// The text is measured with the view's font selected, and the old font is put back before the DC
// goes away. A text 16 pixels high gives a strip of 24. Without a window the previous height
// stays, which is 0 at first. RecalcLayout uses the result, so a font change has to call this
// before it.
void CIoView52Weeks::CalcTabHeight()
{
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  m_iTabHeight = dc.GetTextExtent(L"测试").cy + 8;
  dc.SelectObject(old);
}

// Replaces both vectors as a whole. Only the name width depends on the block: 84 for block 2002
// and 150 for the others, so callers that change the block need to set just column 1 again.
void CIoView52Weeks::InitColumns()
{
  m_aColumns.assign(std::begin(kWeeksColumns), std::end(kWeeksColumns));
  m_aWidths = {59, m_iBlockId == 2002 ? 84L : 150L, 80, 75, 75, 76};
}

// Works in two stages. The controls are created once, guarded by the grid's handle; everything
// after that runs on each call and resets the grid to its header row. The columns are set even
// without a window, and FromXml takes filled columns as the sign that this has run.
void CIoView52Weeks::InitGrid()
{
  InitColumns();
  if (!GetSafeHwnd()) return;
  if (!m_GridCtrl.GetSafeHwnd()) {
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBVert.AddNotifyWnd(GetSafeHwnd());
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // The face's colours (background, text) as the grid resolves them at drawing time.
    m_GridCtrl.SetTextColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
    m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
    m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(kWeeksRight);
    m_GridCtrl.SetRowNumbering(FALSE);
    m_GridCtrl.EnableSelection(TRUE);
    m_GridCtrl.EnableGridLines(0);
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    // The bars are children of this view, not of the grid, so the grid has to be told about them.
    // The callback set below brings vertical scrolling back here as OnVScrolled.
    m_XSBVert.SetOwner(&m_GridCtrl);
    m_XSBHorz.SetOwner(&m_GridCtrl);
    m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
    m_GridCtrl.SetCallBack(this);
    SetBarColours();
  }
  m_GridCtrl.DeleteAllItems();
  m_GridCtrl.SetColumnCount((int)m_aColumns.size());
  m_GridCtrl.SetFixedRowCount(1);
  m_GridCtrl.SetFixedColumnCount(0);
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetSingleRowSelection(FALSE);
  m_GridCtrl.SetSelectionStyle(1);
  m_GridCtrl.SetOptionF(1);
  // Just the header row; data rows are added by AppendRows once a list has arrived.
  m_GridCtrl.SetRowCount(1);
  for (int c = 0; c < (int)m_aColumns.size(); ++c) {
    if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) {
      cell->SetFormat(kWeeksRight);
      cell->SetTextClr(GetIoViewColor(ESCText));
      if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetTextClrIndex(1);
      // The caption serves both as the lookup key and as the text to fall back on.
      const CString caption = RH52::GetHeaderName(m_aColumns[c]);
      cell->SetText(CLanguage::Instance()->GetText(caption, caption));
    }
    m_GridCtrl.SetColumnWidth(c, m_aWidths[c]);
  }
}

// ---- lists and requests ----

void CIoView52Weeks::RequestBlockHLMerchs(int iUnused)
{
  (void)iUnused;
  // Block -1, which a saved element can carry, sends nothing. The reply does not come back from
  // this call but later through OnVDataBlockHLMerchsUpdate, which compares its block and direction
  // with the current ones.
  if (m_iBlockId == -1 || !m_pViewData) return;
  CMmiReqBlockHLMerchs req;
  req.m_iBlockId = m_iBlockId;
  req.m_iHLKind = m_iNewHigh;
  m_pViewData->RequestViewData(&req, -1);
}

// Drops the old list and its rows before the new ones arrive, so the old rows do not stand under
// the newly marked button. Choosing the list already shown returns early and sends nothing;
// ForceRequestViewData is the way to ask for the same list again.
void CIoView52Weeks::SwitchList(UINT uCommand)
{
  if (uCommand < KCmd52WeeksFirst || uCommand >= KCmd52WeeksFirst + K52WeeksListCount) return;
  // The search has no end test of its own. It stops because the range check above lets through
  // just the six commands that the table holds.
  int index = 0;
  while (kWeeksLists[index].uCommand != uCommand) ++index;
  const T_52WeeksList& list = kWeeksLists[index];
  if (list.iBlockId == m_iBlockId && list.iNewHigh == m_iNewHigh) return;
  // These must change before the request below, which reads them, and before the answer comes,
  // which is compared with them.
  m_iBlockId = list.iBlockId;
  m_iNewHigh = list.iNewHigh;
  m_iSelectedList = index;
  m_aList.clear();
  m_iAppendedRows = 0;
  InitColumns();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.Refresh();
    // The other columns have the same starting width for every block, so they are left as they are
    // in the grid.
    if (m_GridCtrl.GetColumnCount() > 1) m_GridCtrl.SetColumnWidth(1, m_aWidths[1]);
  }
  RequestBlockHLMerchs(1);
  StartListTimer();
  // Moves the highlight to the new button at once. The strip is drawn in OnEraseBkgnd, so the
  // erase flag is needed here.
  if (GetSafeHwnd() && !m_rcTab.IsRectEmpty()) RedrawWindow(&m_rcTab, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Unlike SwitchList, this keeps the present rows on screen until the answer replaces them.
void CIoView52Weeks::ForceRequestViewData()
{
  RequestBlockHLMerchs(1);
  StartListTimer();
}

// Takes an answer just for the list now chosen. If the user goes from stock highs to warrant highs
// before the first answer is in, the late one for block 2002 no longer matches 2003 and is
// dropped, leaving the waiting flag and the timer alone.
void CIoView52Weeks::OnVDataBlockHLMerchsUpdate(int iBlockId, int iNewHigh, const CArray<CMerch*, CMerch*>& aMerchs)
{
  if (iBlockId != m_iBlockId || (iNewHigh ? 1 : 0) != m_iNewHigh) return;
  m_bWaiting = FALSE;
  KillTimer(KTimerId52WeeksList);
  m_aList.clear();
  // Null entries are left out so that grid row r and m_aList[r - 1] stay in line.
  for (int i = 0; i < aMerchs.GetSize(); ++i)
    if (aMerchs[i]) m_aList.push_back(aMerchs[i]);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.DeleteNonFixedRows();
    m_GridCtrl.SetFixedRowCount(1);
  }
  m_iAppendedRows = 0;
  // The order matters: the attend list is read from the item data of the rows made here, and the
  // price request is read from the attend list.
  AppendRows();
  RebuildAttendList();
  RequestRealtimePrices();
  UpdateVisibleRows(nullptr);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

// Makes the next page of rows from where the last one ended. A list of 120 gives 50, 50 and 20
// rows over three calls; a fourth call finds n = 0 and returns. The texts are not written here but
// by FillRow, when the rows are in view.
void CIoView52Weeks::AppendRows()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int n = std::min<int>((int)m_aList.size() - m_iAppendedRows, K52WeeksPage);
  if (n <= 0) return;
  m_GridCtrl.BeginUpdate();
  for (int i = 0; i < n; ++i) {
    CMerch* merch = m_aList[m_iAppendedRows + i];
    if (!merch) continue;
    const int row = m_GridCtrl.InsertRowFast(L" ", -1);
    // The pointer stored in column 0 is how the attend list, the price updates and FillRow find
    // the row's merchandise.
    if (row >= 0) m_GridCtrl.SetItemData(row, 0, (LPARAM)merch);
  }
  m_GridCtrl.EndUpdate();
  m_iAppendedRows += n;
}

// Row 0 is the header, so the last data row has the number m_iAppendedRows. With 50 rows made, a
// last visible row of 50 adds a page and one of 49 does not. A call adds at most one page.
void CIoView52Weeks::AppendRowsIfNeeded()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
  const int last = range.IsValid() ? range.GetMaxRow() : m_GridCtrl.GetRowCount() - 1;
  if (last >= m_iAppendedRows && m_iAppendedRows < (int)m_aList.size()) AppendRows();
}

// When the grid reports no valid range, the range covers all data rows. With nothing but the
// header this gives first 1 and last 0, so the callers' loops do not run. False means there is no
// grid window, and the outputs are then left unset.
bool CIoView52Weeks::VisibleRows(int& iFirst, int& iLast)
{
  if (!m_GridCtrl.GetSafeHwnd()) return false;
  const CCellRange range = m_GridCtrl.GetVisibleNonFixedCellRange();
  if (range.IsValid()) {
    iFirst = range.GetMinRow();
    iLast = range.GetMaxRow();
  } else {
    iFirst = m_GridCtrl.GetFixedRowCount();
    iLast = m_GridCtrl.GetRowCount() - 1;
  }
  return true;
}

// Rows without a merchandise are passed over. When the view is hidden or has no data rows, the
// empty array is still set, which replaces the earlier attend list.
void CIoView52Weeks::RebuildAttendList()
{
  CSmartAttendMerchArray attends;
  int first = 0, last = -1;
  if (GetSafeHwnd() && IsWindowVisible() && m_GridCtrl.GetRowCount() > 1 && VisibleRows(first, last))
    for (int r = first; r <= last && r < m_GridCtrl.GetRowCount(); ++r)
      if (auto* merch = (CMerch*)m_GridCtrl.GetItemData(r, 0)) attends.Add(CSmartAttendMerch(merch, kWeeksPriceKind));
  SetAttendMerchs(attends);
}

// Takes its merchandise from the attend list, so after rows or scroll position change
// RebuildAttendList must run first. The first one goes into the request's own fields and the rest
// into m_aMerchMore: three in view make one plus two.
void CIoView52Weeks::RequestRealtimePrices()
{
  CMmiReqRealtimePrice req;
  for (int i = 0; i < GetSmartAttendMerchs().GetSize(); ++i) {
    CMerch* merch = GetSmartAttendMerchs()[i].m_pMerch;
    if (!merch) continue;
    if (i == 0) {
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrCode = merch->m_StrCode;
    } else {
      req.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
  }
  DoRequestViewData(req);
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

// A scroll may reach the end of the rows made so far, so the next page is added before the rows in
// view are collected.
void CIoView52Weeks::OnVScrolled()
{
  AppendRowsIfNeeded();
  RebuildAttendList();
  RequestRealtimePrices();
}

// ---- cells ----

void CIoView52Weeks::UpdateVisibleRows(CMerch* pMerch)
{
  // With a merchandise, just its row is refilled, and the search ends at the first match in view.
  // Its market id is compared with the block id first, so a price from another market costs no
  // search. With null all rows in view are refilled, unless redrawing has to wait.
  int first = 0, last = -1;
  if (pMerch) {
    if (pMerch->m_iMarketId != m_iBlockId || !VisibleRows(first, last)) return;
    for (int r = first; r <= last && r < m_GridCtrl.GetRowCount(); ++r)
      if ((CMerch*)m_GridCtrl.GetItemData(r, 0) == pMerch) {
        FillRow(r);
        WidenColumnsToRow(r);
        break;
      }
    return;
  }
  if (IsDelayRequest()) {
    LockRedraw();
    return;
  }
  // When this releases a lock, it calls back into this method. The flag is cleared before that
  // call, so the inner call finds nothing to release and the recursion ends.
  UnLockRedraw();
  if (IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (!VisibleRows(first, last)) return;
  for (int r = first; r <= last; ++r) {
    FillRow(r);
    WidenColumnsToRow(r);
  }
  // Set by the first font change and kept from then on, so later full refreshes fit the cells to
  // the new font.
  if (m_bAutoSize) {
    m_GridCtrl.AutoSize();
    m_GridCtrl.Refresh();
  }
  if (m_bRowsFilled) m_GridCtrl.Invalidate();
}

void CIoView52Weeks::WidenColumnsToRow(int iRow)
{
  // The widths of the column list fit a smaller font: a longer name or volume widens its column (and the
  // widths remembered for the next list), since a volume cut at its first digits reads as another figure.
  if (!m_GridCtrl.GrowColumnsToRow(iRow, 4)) return;
  // The remembered width can grow here but not shrink: 84 against a grid width of 97 becomes 97,
  // and against 60 it stays 84.
  for (int c = 0; c < (int)m_aWidths.size() && c < m_GridCtrl.GetColumnCount(); ++c)
    m_aWidths[c] = std::max<long>(m_aWidths[c], m_GridCtrl.GetColumnWidth(c));
}

// Writes all cells of one data row from its merchandise and price. A row without a merchandise
// gets empty texts, which clears what stood there; one without a price yet still shows its code
// and name.
void CIoView52Weeks::FillRow(int iRow)
{
  if (!m_GridCtrl.GetSafeHwnd() || iRow <= 0 || iRow >= m_GridCtrl.GetRowCount() || m_aColumns.empty()) return;
  CMerch* merch = (CMerch*)m_GridCtrl.GetItemData(iRow, 0);
  // Row numbers start at 1 below the header, so with 20 entries row 20 is the last real one and
  // row 21 is blank.
  const bool blank = iRow > (int)m_aList.size() || !merch;
  const CRealtimePrice* price = blank ? nullptr : merch->m_pRealtimePrice.get();
  float reference = 0;
  if (price) {
    // Market kind 0 is measured against m_fPricePrevBalance. Other kinds, and a merchandise
    // without a market, use m_fPricePrevClose.
    const bool settled = merch->m_pMarket && merch->m_pMarket->m_iMarketKind == 0;
    reference = settled ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
  }
  const int d = blank ? 0 : merch->m_iSaveDec;
  for (int c = 0; c < (int)m_aColumns.size() && c < m_GridCtrl.GetColumnCount(); ++c) {
    const int id = m_aColumns[c];
    const bool symbol = id == RH52::ERHPriceNew || id == RH52::ERHRange || id == RH52::ERHRiseFall;
    // The cell type is settled before the cell pointer is taken below, because changing the type
    // replaces the cell object. The cast keeps a cell that already has the right type from being
    // replaced on each refill.
    if (symbol && !dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(iRow, c)))
      m_GridCtrl.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
    CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c);
    if (!cell) continue;
    cell->SetFormat(kWeeksRight);
    auto* sym = dynamic_cast<CGridCellSymbol*>(cell);
    CString text;
    switch (id) {
      case RH52::ERHCode:
        cell->SetTextClr(GetIoViewColor(ESCProductCode));
        if (!blank) text = merch->m_StrCode;
        cell->SetText(text);
        break;
      case RH52::ERHName:
        cell->SetTextClr(GetIoViewColor(ESCProductName));
        if (!blank) text = CUtilTool::GetMerchName(merch, 0);
        cell->SetText(text);
        break;
      case RH52::ERHVolumeTotal:
        cell->SetTextClr(GetIoViewColor(ESCTotal));
        if (price) {
          text = FloatToShortString(price->m_fVolumeTotal, 0, TRUE, FALSE);
          cell->SetNumValue(price->m_fVolumeTotal);
        }
        cell->SetText(text);
        break;
      case RH52::ERHPriceNew:
        if (sym) {
          sym->SetSignShowFlags(0);
          sym->SetKeepOwnColor(TRUE);
        }
        cell->SetTextClr(GetIoViewColor(ESCLatestPrice));
        if (price) {
          text = FloatToSignedString(price->m_fPriceNew, reference, d, FALSE, TRUE, FALSE, FALSE);
          cell->SetNumValue(price->m_fPriceNew);
        }
        cell->SetTextChanged(text, TRUE);
        break;
      case RH52::ERHRange:
      case RH52::ERHRiseFall: {
        const bool percent = id == RH52::ERHRange;
        if (sym) sym->SetSignShowFlags(4);
        cell->SetTextClr(GetIoViewColor(percent ? ESCChangeVolume : ESCChange));
        if (price) {
          text = L" -";
          const float latest = price->m_fPriceNew;
          const float bid = price->GetBuyPrice1();
          // The first bid stands in while there is no latest price. With latest 0, bid 10.5 and
          // reference 10, the change is 0.5 and the percentage 5. If neither price can be used,
          // the text stays at the dash and the number at 0.
          const float base = latest != 0 ? latest : bid;
          float value = 0;
          if (percent ? (base != 0 && reference != 0) : (latest != 0 || (bid != 0 && reference != 0))) {
            value = percent ? (base - reference) / reference * 100.0f : base - reference;
            text = FloatToSignedString(value, 0, percent ? 2 : d, FALSE, TRUE, FALSE, FALSE);
          }
          cell->SetNumValue(value);
        }
        cell->SetText(text);
        break;
      }
      default: break;
    }
    m_GridCtrl.QueueRedrawCell(iRow, c);
  }
  // From now on a full refresh in UpdateVisibleRows also invalidates the grid.
  m_bRowsFilled = TRUE;
}

// ---- layout and drawing ----

void CIoView52Weeks::RecalcLayout()
{
  // Splits the client area from top to bottom into strip, grid and horizontal bar. With a height
  // of 400 and a strip of 24, the grid runs from 24 to 382 and the bar from 382 to 400.
  if (!GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  m_rcTab = CRect(c.left, c.top, c.right, c.top + m_iTabHeight);
  // In a window too low for strip and bar together, the lower bound keeps the grid's height at 0
  // instead of turning the rectangle upside down.
  m_rcGrid = CRect(c.left, m_rcTab.bottom, c.right, std::max<int>(m_rcTab.bottom, c.bottom - kWeeksBarSize));
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    int left = m_rcTab.left;
    for (int i = 0; i < K52WeeksListCount; ++i) {
      // The "52" is joined on after the lookup, so the translated texts must not contain it. Each
      // width follows its own text: one of 70 pixels gives a button 80 wide, and the next starts
      // one pixel further, at 81.
      const CString text = L"52" + CLanguage::Instance()->GetText(kWeeksLists[i].pszKey, kWeeksLists[i].pszText);
      m_aButtons[i].SetText(text);
      const int width = dc.GetTextExtent(text).cx + 10;
      m_aButtons[i].SetRect(CRect(left, m_rcTab.top - 2, left + width, m_rcTab.bottom));
      left += width + 1;
    }
    dc.SelectObject(old);
  }
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.MoveWindow(&m_rcGrid, TRUE);
    m_XSBHorz.MoveBar(CRect(c.left, c.bottom - kWeeksBarSize, c.right, c.bottom), TRUE);
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_GridCtrl.Refresh();
  }
  // A taller window can show rows that have not been made yet, so rows, attend list and prices are
  // brought up to date after the layout.
  AppendRowsIfNeeded();
  RebuildAttendList();
  RequestRealtimePrices();
}

void CIoView52Weeks::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout();
}

// Draws the button strip into a bitmap and copies it over in one step, which avoids flicker. TRUE
// tells Windows that the background is done. Before the first layout the strip is empty and
// nothing is drawn.
BOOL CIoView52Weeks::OnEraseBkgnd(CDC* pDC)
{
  if (m_rcTab.IsRectEmpty()) return TRUE;
  const CRect rc(0, 0, m_rcTab.Width(), m_rcTab.Height());
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return TRUE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(0));
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  memory.SetBkMode(TRANSPARENT);
  const int selected = ListIndexOf(m_iBlockId, m_iNewHigh);
  // The buttons are placed in view coordinates; the memory image starts at the tab's corner.
  memory.SetViewportOrg(-m_rcTab.left, -m_rcTab.top);
  for (int i = 0; i < K52WeeksListCount; ++i) {
    m_aButtons[i].SetFaceColor(GetIoViewColor(ESCBackground));
    memory.SetTextColor(GetIoViewColor(i == selected ? ESCVolumn2 : ESCText));
    m_aButtons[i].SetTextColor(GetIoViewColor(i == selected ? ESCVolumn2 : ESCText));
    m_aButtons[i].Draw(&memory);
  }
  // Back to bitmap coordinates for the line along the bottom edge: in a strip 24 high it lies at y
  // = 23.
  memory.SetViewportOrg(0, 0);
  memory.FillSolidRect(CRect(0, rc.bottom - 1, rc.right, rc.bottom), GetIoViewColor(ESCGridLine));
  pDC->BitBlt(m_rcTab.left, m_rcTab.top, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The old font and bitmap go back in before the locals are destroyed, since GDI does not delete
  // a bitmap that is still selected into a DC.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
  return TRUE;
}

// Paints the grid alone, as the strip belongs to OnEraseBkgnd. While painting has to wait, the
// lock is taken instead, and UnLockRedraw refills the rows when it is released.
void CIoView52Weeks::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsDelayRequest()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.IsWindowVisible())
    m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Calls do not nest: the flag makes a second lock do nothing, so one UnLockRedraw is enough to
// release it.
void CIoView52Weeks::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoView52Weeks::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  // Cleared before the refresh at the end, which may itself lock or unlock again.
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 1, 0);
  UpdateVisibleRows(nullptr);
}

// ---- timers and input ----

void CIoView52Weeks::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KTimerId52WeeksList) return;
  // One shot: a list still unanswered after 3 seconds is asked once more, and not again.
  RequestRealtimePrices();
  if (m_bWaiting) RequestBlockHLMerchs(1);
  m_bWaiting = FALSE;
  KillTimer(KTimerId52WeeksList);
}

// Messages for the grid and the bars can pass through here too, and their coordinates are relative
// to their own window. That is why the cursor position is read and converted instead of using the
// message's point. TRUE swallows the message, as for the right click and a hit on a button; other
// clicks go on to the grid.
BOOL CIoView52Weeks::PreTranslateMessage(MSG* pMsg)
{
  switch (pMsg->message) {
    case WM_RBUTTONDOWN: {
      CPoint pt;
      GetCursorPos(&pt);
      ShowListMenu(pt);
      return TRUE;
    }
    case WM_MOUSEMOVE: {
      CPoint pt;
      GetCursorPos(&pt);
      ScreenToClient(&pt);
      for (CDrawButton& button : m_aButtons) button.OnMouseMove(0, pt.x, pt.y);
      return FALSE;
    }
    case WM_LBUTTONDOWN: {
      CPoint pt;
      GetCursorPos(&pt);
      ScreenToClient(&pt);
      for (int i = 0; i < K52WeeksListCount; ++i) {
        if (!m_aButtons[i].HitTest(pt.x, pt.y)) continue;
        m_aButtons[i].OnLButtonDown(0, pt.x, pt.y);
        InvalidateRect(&m_rcTab);
        SwitchList(kWeeksLists[i].uCommand);
        return TRUE;
      }
      InvalidateRect(&m_rcTab);
      return FALSE;
    }
    case WM_LBUTTONUP: {
      CPoint pt;
      GetCursorPos(&pt);
      ScreenToClient(&pt);
      for (CDrawButton& button : m_aButtons) button.ResetState(0, pt.x, pt.y);
      InvalidateRect(&m_rcTab);
      return FALSE;
    }
    default: return FALSE;
  }
}

// Loads a fresh menu for each click, marks the current list and destroys the menu afterwards.
// Commands go to the main frame window as owner, not to this view; without a frame no menu is
// shown.
void CIoView52Weeks::ShowListMenu(CPoint ptScreen)
{
  RegisterMenuResource745();
  CNewMenu menu;
  if (!menu.LoadMenu(L"745")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  const UINT checked = KCmd52WeeksFirst + (UINT)m_iSelectedList;
  if (popup) {
    // Position 11 is fixed by the builder in RegisterMenuResource745. An entry added before the
    // list submenu there would move it, and the check mark would be lost.
    if (CMenu* lists = popup->GetSubMenu(11))
      for (int i = 0; i < lists->GetMenuItemCount(); ++i)
        if (lists->GetMenuItemID(i) == checked) lists->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
  }
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup && owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}

// A trial load shows whether the menu is already registered, so repeated calls do no harm. The
// trial menu is destroyed again at once.
void RegisterMenuResource745()
{
  CMenu probe;
  if (LoadMenuResource(L"745", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"745", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    // Positions 0..10: the view items every board menu starts with.
    AppendBoardViewMenuItems(popup);
    // Position 11: the six lists in list order.
    CMenu lists;
    lists.CreatePopupMenu();
    // Commands and order come from the same table as the buttons, so the menu needs no list of its
    // own.
    for (const T_52WeeksList& list : kWeeksLists) lists.AppendMenu(MF_STRING, list.uCommand, list.pszMenuText);
    popup.AppendMenu(MF_POPUP, (UINT_PTR)lists.m_hMenu, L"52周新高/低");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"52周");
  });
}

// ---- face, language and merchandise ----

void CIoView52Weeks::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  (void)iMarketId;
  (void)StrMerchCode;
  if (pMerch) LinkSingleReportMerch(pMerch);
}

void CIoView52Weeks::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetBarColours();
  if (GetSafeHwnd()) Invalidate();
}

void CIoView52Weeks::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  if (GetSafeHwnd()) Invalidate();
}

// The strip height must be known before the layout, which uses it and measures the button texts
// with the new font. The columns are fitted last.
void CIoView52Weeks::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!GetSafeHwnd()) return;
  if (m_GridCtrl.GetSafeHwnd())
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  CalcTabHeight();
  RecalcLayout();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.AutoSize();
    m_GridCtrl.Refresh();
  }
  m_bAutoSize = TRUE;
  if (!m_rcTab.IsRectEmpty()) RedrawWindow(&m_rcTab, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The header cells were given a fixed colour in InitGrid, so they have to be set again one by one.
// Data cells get theirs from FillRow through UpdateVisibleRows.
void CIoView52Weeks::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetRowCount() > 0)
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) cell->SetTextClr(GetIoViewColor(ESCText));
  SetBarColours();
  UpdateVisibleRows(nullptr);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

// The layout runs first because translated button texts have other widths; the refill then writes
// the merchandise names again.
bool CIoView52Weeks::OnLanguageChanged()
{
  RecalcLayout();
  UpdateVisibleRows(nullptr);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return true;
}

// ---- element ----

BOOL CIoView52Weeks::FromXml(TiXmlElement* pElement)
{
  // An element that is not this view's own is refused before any field changes.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  if (const char* block = pElement->Attribute("blockid")) m_iBlockId = std::atoi(block);
  // The attribute is spelled "newhight" here and in ToXml. Changing one place alone would lose the
  // saved direction. A missing attribute leaves the present value.
  if (const char* high = pElement->Attribute("newhight")) m_iNewHigh = std::atoi(high) ? 1 : 0;
  // A block outside this range is still stored, but the selected index stays as it was.
  if (m_iBlockId >= 2002 && m_iBlockId <= 2004) m_iSelectedList = ListIndexOf(m_iBlockId, m_iNewHigh);
  CalcTabHeight();
  if (!m_aColumns.empty()) {
    InitColumns();
    if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetColumnCount() > 1) m_GridCtrl.SetColumnWidth(1, m_aWidths[1]);
  } else {
    InitGrid();
  }
  SetBarColours();
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

// The attributes must come before the closing bracket in the last piece, which also ends the
// element. A direction other than 1 is written as 0.
CString CIoView52Weeks::ToXml()
{
  CString out = BeginXmlElement();
  out += CString::Formatted(L" blockid=\"%d\" newhight=\"%d\" ", m_iBlockId, m_iNewHigh == 1 ? 1 : 0);
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoView52Weeks::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }
