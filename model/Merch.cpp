/*
 * Frees one merchandise's caches, applies incoming minute series and index values, and finds the
 * figures of the previous trading day. The previous-day look-ups share one path: LocatePrevDay
 * chooses a source, trying the held quote before the day K-line cache, and GetPrevReferPrice and
 * GetPrevHold read their own fields from that source. Dropping the quote or the K-line nodes
 * therefore changes which source later look-ups use.
 */
#include "model/Merch.h"

#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/MmiCommExtend.h"

CMerch::CMerch(CMarket* market)
  : m_pAuxRecord(std::make_unique<T_MerchAuxRecord>()),
    m_pFinanceData(std::make_unique<CFinanceData>()),
    m_pMarket(market)
{
}

CMerch::~CMerch()
{
  FreeCaches();
  FreeQuoteData();
}

void CMerch::FreeCaches()
{
  m_aKLineNodes.clear();
  m_pTimeSales.reset();
}

// Without a quote, IsDayOpenForQuote returns true at once and the previous-day look-ups go to the
// day bars.
void CMerch::FreeQuoteData()
{
  m_pRealtimePrice.reset();
  m_pLatestTick.reset();
  m_pBrokerQueue.reset();
}

bool CMerch::HasCaches() const { return !m_aKLineNodes.empty() || m_pTimeSales != nullptr; }

bool CMerch::FindMerchKLineNode(E_KLineTypeBase kind, int& index, CMerchKLineNode*& node) const
{
  // Empty slots are skipped. The vector keeps ownership of the node handed out, so that pointer
  // must not be used after FreeCaches.
  for (size_t i = 0; i < m_aKLineNodes.size(); ++i)
    if (m_aKLineNodes[i] && m_aKLineNodes[i]->m_eKLineTypeBase == kind) {
      index = (int)i;
      node = m_aKLineNodes[i].get();
      return true;
    }
  index = -1;
  node = nullptr;
  return false;
}

void CMerch::SetLinkMerchs(const CArray<CMerch*, CMerch*>& merchs)
{
  if (merchs.GetSize() > 0) m_aLinkMerchs.Copy(merchs);
}

// The difference is taken as unsigned 32-bit seconds, as stored receipt times are: a receipt in the
// future gives a huge difference and counts as stale.
bool CMerch::IsStale(CGmtTime received, CGmtTime now)
{
  if (received.GetTime() == 0) return true;
  const uint32_t age = (uint32_t)(now.GetTime() - received.GetTime());
  return age >= (uint32_t)kPublicFileMaxAge;
}

bool CMerch::IsDayOpen(CGmtTime t) const
{
  CMarketIOCTimeInfo day;
  if (!m_pMarket || !m_pMarket->GetRecentTradeDay(t, day)) return true;
  // With a close at 16:00:00, data at 16:03:59 still counts as open and data at 16:04:00 does not.
  return t < day.m_TimeClose.m_Time + CGmtTimeSpan(0, 0, 4, 0);
}

bool CMerch::IsDayOpenForQuote(CGmtTime t) const { return !m_pRealtimePrice || IsDayOpen(t); }

int CMerch::GetVolumeUnit() const
{
  // A scale of 0 or below also gives 1, so the result can be used as a divisor.
  return m_pMarket != nullptr && m_pMarket->m_iVolScale > 1 ? m_pMarket->m_iVolScale : 1;
}

namespace {

// Rounds down to the start of the minute, for negative values too: 125 gives 120, and -1 gives
// -60, where a plain remainder would leave 0.
int64_t MinuteOf(int64_t seconds) { return seconds - ((seconds % 60) + 60) % 60; }

// A pushed point (one point onto held data) replaces the held point of its minute or follows it.
template <class T>
bool PushPoint(CArray<T, const T&>& held, const T& point)
{
  if (!point.IsValid()) return false;
  // Reads the last held point, so the series must not be empty; both callers check that before
  // pushing.
  const int64_t lastMinute = MinuteOf(held[held.GetSize() - 1].m_Time);
  const int64_t newMinute = MinuteOf(point.m_Time);
  // Refusing an earlier minute keeps the series ascending. After a point at 10:05:20, one at
  // 10:05:50 replaces it, one at 10:06:01 is appended and one at 10:04:59 is dropped.
  if (lastMinute > newMinute) return false;
  if (lastMinute == newMinute) held.RemoveAt(held.GetSize() - 1);
  held.Add(point);
  return true;
}

}  // namespace

bool CMerch::UpdateTrendIndex(const CArray<T_MerchTrendIndex, const T_MerchTrendIndex&>& points)
{
  if (points.GetSize() == 0) return false;
  // A single point arriving at an empty series is treated as a batch instead.
  if (m_aTrendIndexs.GetSize() > 0 && points.GetSize() == 1) return PushPoint(m_aTrendIndexs, points[0]);
  CArray<T_MerchTrendIndex, const T_MerchTrendIndex&> valid;
  for (const T_MerchTrendIndex& p : points)
    if (p.IsValid()) valid.Add(p);
  // When no point of the batch is valid, the old series stays and the result is still true.
  if (valid.GetSize() > 0) m_aTrendIndexs = std::move(valid);
  return true;
}

bool CMerch::UpdateMinuteBS(const CArray<T_MinuteBS, const T_MinuteBS&>& points)
{
  if (points.GetSize() == 0) return false;
  if (m_aMinuteBS.GetSize() > 0 && points.GetSize() == 1) return PushPoint(m_aMinuteBS, points[0]);
  m_aMinuteBS.Copy(points);
  return true;
}

bool CMerch::SetIndexValues(int kind, uint32_t mask, const CArray<float, float>& values)
{
  if ((kind != 1 && kind != 2) || mask == 0 || values.GetSize() == 0) return false;
  const INT_PTR size = values.GetSize();
  INT_PTR i = 0;
  // Values are consumed from the lowest set bit upwards, and bits above 0x8000000 are ignored.
  // With kind 2 and mask 5, bit 1 takes values 0 and 1, and bit 4 takes values 2 and 3.
  for (uint32_t bit = 1; bit <= 0x8000000u; bit <<= 1) {
    if (!(mask & bit)) continue;
    if (kind == 1) {
      if (i >= size) return false;
      m_mapIndexValues[bit].second = values[i];
      i += 1;
    } else {
      // Entries filled for lower bits keep their new values when the list runs out here.
      if (i + 1 >= size) return false;
      auto& entry = m_mapIndexValues[bit];
      entry.first = values[i];
      entry.second = values[i + 1];
      i += 2;
    }
  }
  return true;
}

bool CMerch::QuoteIsOfTheDay(CGmtTime t) const
{
  if (!m_pRealtimePrice || !m_pMarket) return false;
  const CGmtTime quoteTime = m_pRealtimePrice->m_TimeCurrent.m_Time;
  // The division truncates toward zero, so a quote less than 24 hours before or after t passes on
  // to the window test.
  if ((t - quoteTime).GetTotalSeconds() / kSecondsPerDay != 0) return false;
  // The trading window of t: the initialisation clock time on a reference date, moved by whole days.
  const CGmtTime reference = CGmtTime(2008, 8, 8, 0, 0, 0) + CGmtTimeSpan((int64_t)m_pMarket->m_iTimeInit * 60);
  // With m_iTimeInit 360 the reference is 06:00. For t at 05:00 on 10 August 2008, 47 hours have
  // passed, so days is 1 and the window runs from 06:00 on the 9th to 05:59:59 on the 10th.
  const int64_t days = (t - reference).GetTotalSeconds() / kSecondsPerDay;
  const CGmtTime start = reference + CGmtTimeSpan(days * kSecondsPerDay);
  const CGmtTime end = start + CGmtTimeSpan(0, 23, 59, 59);
  return quoteTime >= start && quoteTime <= end;
}

int CMerch::FindDayBar(CGmtTime t, const CMerchKLineNode*& node) const
{
  CMerchKLineNode* found = nullptr;
  int index;
  node = nullptr;
  if (!FindMerchKLineNode(EKTBDay, index, found)) return -1;
  // Set before the bar search, so a caller can tell a missing day cache (null) from a cache
  // without a bar for the date.
  node = found;
  TruncateToDay(t);
  return FindKLineIndex(found->m_aKLines, t, false);
}

CMerch::PrevDaySource CMerch::LocatePrevDay(CGmtTime t, const CKLine*& bar) const
{
  bar = nullptr;
  if (QuoteIsOfTheDay(t)) return PrevDaySource::Quote;
  const CMerchKLineNode* node;
  const int at = FindDayBar(t, node);
  if (at > 0) {
    bar = &node->m_aKLines[at - 1];
    return PrevDaySource::PreviousBar;
  }
  // No earlier bar is held, so the first bar itself is handed out and its opening price stands in
  // for the previous day's figures.
  if (at == 0) {
    bar = &node->m_aKLines[0];
    return PrevDaySource::FirstBar;
  }
  bool prevFound, currentFound, nextFound;
  CMarketIOCTimeInfo prev, current, next;
  // Reached when t's date has no bar; a null node means there is no day cache to search, so the
  // market is not asked.
  if (node && m_pMarket && m_pMarket->GetTradeDays(t, prevFound, prev, currentFound, current, nextFound, next) &&
      prevFound) {
    // The bar of the previous trading day is dated by its initialisation moment (the calendar day
    // before the trading date when the market initialises the evening before).
    const int p = FindDayBar(prev.m_TimeInit.m_Time, node);
    if (p >= 0) {
      bar = &node->m_aKLines[p];
      return PrevDaySource::PreviousTradingDayBar;
    }
  }
  return PrevDaySource::None;
}

bool CMerch::GetPrevReferPrice(CGmtTime t, float& prevReferPrice, float& prevSettle) const
{
  prevReferPrice = prevSettle = 0;
  const CKLine* bar;
  switch (LocatePrevDay(t, bar)) {
    case PrevDaySource::Quote:
      prevReferPrice = m_pRealtimePrice->m_fPricePrevClose;
      prevSettle = m_pRealtimePrice->m_fPricePrevBalance;
      return true;
    case PrevDaySource::PreviousBar:
      prevReferPrice = bar->m_fPriceClose;
      prevSettle = bar->m_fPriceAvg;
      return true;
    case PrevDaySource::FirstBar:
      prevReferPrice = prevSettle = bar->m_fPriceOpen;
      return true;
    case PrevDaySource::PreviousTradingDayBar:
      // Here the market kind decides: kind 0 takes the bar's average as reference price, other
      // kinds its close.
      prevReferPrice = m_pMarket->m_iMarketKind != 0 ? bar->m_fPriceClose : bar->m_fPriceAvg;
      prevSettle = bar->m_fPriceAvg;
      return true;
    case PrevDaySource::None:
      break;
  }
  return false;
}

bool CMerch::GetPrevHold(CGmtTime t, float& prevHold) const
{
  prevHold = 0;
  const CKLine* bar;
  switch (LocatePrevDay(t, bar)) {
    case PrevDaySource::Quote:
      prevHold = m_pRealtimePrice->m_fHoldPrev;
      return true;
    case PrevDaySource::PreviousBar:
    case PrevDaySource::PreviousTradingDayBar:
      prevHold = bar->m_fHold;
      return true;
    case PrevDaySource::FirstBar:
      // The first bar has no predecessor to take a figure from, so the look-up succeeds with 0.
      return true;
    case PrevDaySource::None:
      break;
  }
  return false;
}
