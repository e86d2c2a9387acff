// CIoViewFenJiaBiao: the day's ticks, the requests and the price levels.
#include "ioview/tradeflow/IoViewFenJiaBiao.h"

#include <algorithm>

#include "hub/ViewData.h"
#include "ioview/tradeflow/TimeSaleTick.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"

// Builds the price levels of one merchandise from its day's ticks. A merchandise change attends
// the new one and clears what is held; RequestViewData asks for the day, and the answers arrive as
// tick updates. m_Day.Merge decides between a full rebuild and an append, and both feed the ticks
// one by one into AddOneTick, which keeps m_aLevels sorted and the totals and maxima in step. No
// level is made while the reference price is 0, because a level's colour depends on it.
IMPLEMENT_DYNCREATE(CIoViewFenJiaBiao, CIoViewTradeFlow)

namespace {

// The attended data kinds: K-lines, time-and-sales, real-time price and ticks.
constexpr int kDistributionAttendKinds = 2 | 4 | 8 | 32;

}  // namespace

CIoViewFenJiaBiao::CIoViewFenJiaBiao() : m_Grid(0, 0, 0, 0) { m_Day.m_aTicks.SetSize(0, 10000); }

CIoViewFenJiaBiao::~CIoViewFenJiaBiao() = default;

// ---- merchandise and requests ----

void CIoViewFenJiaBiao::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Two null objects in a row can still mean different merchandise, so then the code is compared
  // too.
  if (pMerch == m_pMerchXml && (pMerch || m_MerchXml.m_StrCode == StrMerchCode)) return;
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
  if (!pMerch) return;
  ClearAttendMerchs();
  AddAttendMerch(CSmartAttendMerch(pMerch, kDistributionAttendKinds));
  ClearData(true);
  m_iSaveDec = pMerch->m_iSaveDec;
  CGmtTime now;
  GetViewDataServerTime(now);
  m_Day.LoadTradeDay(pMerch, now);
  // The object may already hold ticks, so they are taken over at once instead of at the next
  // update.
  if (IsCreateFinished()) OnVDataMerchTimeSalesUpdate(pMerch);
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewFenJiaBiao::RequestViewData()
{
  if (!m_pMerchXml) return;
  CMerch* merch = m_pMerchXml;
  const CGmtTime start = m_Day.WindowStart(), end = m_Day.WindowEnd();
  CGmtTime now;
  GetViewDataServerTime(now);
  if (m_Day.CheckDayChange(merch, now)) ClearData(true);
  tradeflow::SendReferenceRequests(this, merch, m_Day.m_Day.m_MarketIOCTime.m_TimeClose.m_Time);
  // The whole trading day at once: the levels need every trade.
  CMmiReqMerchTimeSales ticks;
  ticks.m_iMarketId = merch->m_iMarketId;
  ticks.m_StrCode = merch->m_StrCode;
  ticks.m_eReqType = ERTTimeRange;
  ticks.m_TimeStart = start;
  ticks.m_TimeEnd = end;
  DoRequestViewData(ticks);
  tradeflow::SendRealtimeTickRequest(this, merch);
}

// ---- updates ----

void CIoViewFenJiaBiao::OnVDataMerchTimeSalesUpdate(CMerch* pMerch)
{
  // Returning before the merge leaves the ticks unmerged, so a later update, once the grid exists,
  // can still take them in.
  if (!pMerch || pMerch != m_pMerchXml || !m_Grid.GetSafeHwnd()) return;
  switch (m_Day.Merge(pMerch)) {
    case T_TradeDayTicks::EMNone: return;
    case T_TradeDayTicks::EMReplace: RebuildStatistic(); return;
    case T_TradeDayTicks::EMAppend: {
      // Merge has already stored the new ticks at the end of the array: with 1203 held and
      // m_iFirstNew 1200, three are counted.
      const int first = m_Day.m_iFirstNew;
      AddTicks(m_Day.m_aTicks.GetData() + first, (int)m_Day.m_aTicks.GetSize() - first);
      return;
    }
  }
}

void CIoViewFenJiaBiao::ReloadReference(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml) return;
  bool price = false, hold = false;
  // A level's colour is fixed when it is made: a new reference price takes effect through a rebuild.
  if (m_Day.ReloadReference(pMerch, price, hold) && price) RebuildStatistic();
}

void CIoViewFenJiaBiao::OnVDataForceUpdate()
{
  CIoViewBase::OnVDataForceUpdate();
  if (!m_pMerchXml) return;
  // The reference price comes first, so the ticks after it are counted against the current one.
  OnVDataMerchKLineUpdate(m_pMerchXml);
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  OnVDataMerchTimeSalesUpdate(m_pMerchXml);
}

// ---- levels ----

void CIoViewFenJiaBiao::ResetStatistic()
{
  m_aLevels.RemoveAll();
  m_fTotalVolume = m_fTotalAmount = m_fMaxVolume = m_fMaxAmount = 0;
}

void CIoViewFenJiaBiao::ClearData(bool bAll)
{
  // With bAll false only the rows go; RebuildStatistic counts again from the held ticks and so
  // needs them kept.
  if (m_Grid.GetSafeHwnd()) m_Grid.DeleteNonFixedRows();
  if (!bAll) return;
  ResetStatistic();
  m_Day.m_aTicks.RemoveAll();
}

void CIoViewFenJiaBiao::AddOneTick(const CTick& tick, float fReference)
{
  if (m_pMerchXml && IsSpecialTradeTick(tick.m_iFlag, m_pMerchXml->m_iMarketId)) return;
  // The levels run from the highest price down: the first level not above the tick's price is its level when
  // the prices are equal, else the place of a new level.
  T_TickStatistic* begin = m_aLevels.GetData();
  T_TickStatistic* end = begin + m_aLevels.GetSize();
  const T_TickStatistic* place = std::lower_bound(
      begin, end, tick.m_fPrice, [](const T_TickStatistic& level, float price) { return level.m_fPrice > price; });
  // An index outlives InsertAt, which may move the array and leave begin and place dangling. With
  // levels 10.3 and 10.1, a tick at 10.2 gives index 1 and is inserted there; one at 10.1 gives 1
  // too and adds to that level.
  int index = (int)(place - begin);
  if (place == end || place->m_fPrice != tick.m_fPrice) {
    T_TickStatistic level;
    level.m_fPrice = tick.m_fPrice;
    level.m_iColorKey = tick.m_fPrice > fReference ? 8 : tick.m_fPrice == fReference ? 9 : 10;
    m_aLevels.InsertAt(index, level);
  }
  T_TickStatistic& target = m_aLevels[index];
  // A tick of another kind counts in the level's volume but in neither side, so buys and sells can
  // add up to less than the volume.
  if (tick.m_iTradeKind == 1) {
    target.m_fSellVolume += tick.m_fVolume;
    target.m_fSellAmount += tick.m_fAmount;
  } else if (tick.m_iTradeKind == 2) {
    target.m_fBuyVolume += tick.m_fVolume;
    target.m_fBuyAmount += tick.m_fAmount;
  }
  target.m_fVolume += tick.m_fVolume;
  target.m_fAmount += tick.m_fAmount;
  m_fTotalAmount += tick.m_fAmount;
  m_fTotalVolume += tick.m_fVolume;
  m_fMaxVolume = std::max(m_fMaxVolume, target.m_fVolume);
  m_fMaxAmount = std::max(m_fMaxAmount, target.m_fAmount);
}

void CIoViewFenJiaBiao::RestoreFocus(const CCellID& focus)
{
  if (m_Grid.IsValid(focus))
    m_Grid.SetFocusCell(focus);
  else
    m_Grid.SetFocusCell(m_Grid.GetTopleftNonFixedCell());
}

void CIoViewFenJiaBiao::RebuildStatistic()
{
  if (IsCreatedFromXml() && !IsCreateFinished()) return;
  // Read before the rows are deleted, which would lose the cell.
  const CCellID focus = m_Grid.GetSafeHwnd() ? m_Grid.GetFocusCell() : CCellID();
  ClearData(false);
  ResetStatistic();
  const float reference = m_Day.m_Day.GetPrevReferPrice();
  if (!m_pMerchXml || reference == 0) return;
  m_aLevels.SetSize(0, 200);
  for (INT_PTR i = 0; i < m_Day.m_aTicks.GetSize(); ++i) AddOneTick(m_Day.m_aTicks[i], reference);
  if (!m_Grid.GetSafeHwnd()) return;
  LayoutGrid();
  RestoreFocus(focus);
  m_Grid.Refresh();
}

void CIoViewFenJiaBiao::AddTicks(const CTick* pTicks, int iCount)
{
  const float reference = m_Day.m_Day.GetPrevReferPrice();
  if (!pTicks || iCount <= 0 || (IsCreatedFromXml() && !IsCreateFinished()) || !m_pMerchXml || reference == 0) return;
  const bool grid = m_Grid.GetSafeHwnd() != nullptr;
  const CCellID focus = grid ? m_Grid.GetFocusCell() : CCellID();
  // LayoutGrid takes the row count down to 0 on its way, so the scroll position is saved here and
  // put back afterwards; new ticks then do not move the page being read.
  const CCellID topLeft = grid ? m_Grid.GetTopleftNonFixedCell() : CCellID();
  for (int i = 0; i < iCount; ++i) AddOneTick(pTicks[i], reference);
  if (!grid) return;
  LayoutGrid();
  RestoreFocus(focus);
  if (m_Grid.IsValid(topLeft)) m_Grid.ScrollCellToTopLeft(topLeft);
  m_Grid.Refresh();
}
