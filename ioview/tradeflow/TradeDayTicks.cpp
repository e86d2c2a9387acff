/*
 * Keeps one trading day's ticks in step with the merchandise's tick cache. The day record comes
 * first, because its times bound the slice that Merge cuts from the cache and its previous open
 * interest seeds the first tick. Merge then replaces the held ticks or appends to them, and leaves
 * in m_iFirstNew and m_fHoldBeforeNew what a caller needs to continue its rows.
 */
#include "ioview/tradeflow/TradeDayTicks.h"

#include <algorithm>

#include "ioview/tradeflow/TimeSaleTick.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"

void T_TradeDayTicks::SetTradeDay(CMerch* pMerch, const CMarketIOCTimeInfo& day)
{
  m_Day.Set(pMerch, day);
  m_Day.RecalcPrice(pMerch);
  m_Day.RecalcHold(pMerch);
}

bool T_TradeDayTicks::LoadTradeDay(CMerch* pMerch, CGmtTime tServer)
{
  if (!pMerch || !pMerch->m_pMarket) return false;
  CMarketIOCTimeInfo day;
  const bool found = m_bHistory ? pMerch->m_pMarket->GetTradeDayTimes(m_TimeHistory, day)
                                : pMerch->m_pMarket->GetRecentTradeDay(tServer, day);
  // A failed lookup leaves the old record and its window untouched.
  if (found) SetTradeDay(pMerch, day);
  return found;
}

bool T_TradeDayTicks::CheckDayChange(CMerch* pMerch, CGmtTime tNow)
{
  if (m_bHistory || !pMerch || !pMerch->m_pMarket) return false;
  if (tNow >= WindowStart() && tNow <= WindowEnd()) return false;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(tNow, day)) return false;
  SetTradeDay(pMerch, day);
  if (m_aTicks.GetSize() == 0) return false;
  // The first held tick stands for the whole array, as the ticks are in time order and come from
  // one day.
  const CMsTime& first = m_aTicks[0].m_TimeCurrent;
  return first < m_Day.m_MarketIOCTime.m_TimeInit || m_Day.m_MarketIOCTime.m_TimeEnd < first;
}

T_TradeDayTicks::E_Merge T_TradeDayTicks::Merge(const CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pTimeSales) return EMNone;
  const CTickArray& cache = pMerch->m_pTimeSales->m_aTicks;
  if (cache.GetSize() == 0) return EMNone;
  // Both searches are checked for an index outside the cache, since the day may lie wholly before
  // or after the cached ticks.
  const int first = FindFirstTickAtOrAfter(cache, CMsTime(WindowStart()));
  if (first < 0 || first >= cache.GetSize()) return EMNone;
  const int last = FindLastTickAtOrBefore(cache, m_Day.m_MarketIOCTime.m_TimeEnd);
  if (last < 0 || last >= cache.GetSize() || last < first) return EMNone;
  const CTick* slice = cache.GetData() + first;
  const int count = last - first + 1;
  const int held = (int)m_aTicks.GetSize();
  const CTick* heldTicks = m_aTicks.GetData();
  if (count == held && std::equal(slice, slice + count, heldTicks, [](const CTick& a, const CTick& b) {
        return a.IsEqual(b);
      }))
    return EMNone;

  int newFrom = 0;
  if (held > 0) {
    const CTick* found = std::lower_bound(heldTicks, heldTicks + held, slice[0], TickOrderLess);
    // Appending requires the slice's first tick to be among the held ones. With 100 held ticks and
    // a slice of 103 whose last three sort after the last held tick, newFrom is 100 and three are
    // appended. With nothing after the last held tick, newFrom stays 0 and the slice replaces
    // them.
    if (found != heldTicks + held && !TickOrderLess(slice[0], *found)) {
      const CTick* next = std::upper_bound(slice, slice + count, heldTicks[held - 1], TickOrderLess);
      newFrom = next == slice + count ? 0 : (int)(next - slice);
    }
  }
  if (newFrom == 0) {
    m_aTicks.SetSize(count, 10000);
    std::copy(slice, slice + count, m_aTicks.GetData());
    m_iFirstNew = 0;
    m_fHoldBeforeNew = m_Day.GetPrevHold();
    return EMReplace;
  }
  // Read before SetSize, which may move the array and leave heldTicks dangling.
  m_fHoldBeforeNew = heldTicks[held - 1].m_fHold;
  m_iFirstNew = held;
  m_aTicks.SetSize(held + (count - newFrom), 10000);
  std::copy(slice + newFrom, slice + count, m_aTicks.GetData() + held);
  return EMAppend;
}

bool T_TradeDayTicks::ReloadReference(CMerch* pMerch, bool& bPriceChanged, bool& bHoldChanged)
{
  bPriceChanged = bHoldChanged = false;
  if (!pMerch || m_Day.m_fPricePrevClose != 0 || m_Day.m_fPricePrevAvg != 0 || m_Day.m_fHoldPrev != 0) return false;
  // The old values are taken first, so that the flags report a real change and not merely a
  // reload.
  const float price = m_Day.GetPrevReferPrice(), hold = m_Day.GetPrevHold();
  m_Day.RecalcPrice(pMerch);
  m_Day.RecalcHold(pMerch);
  bPriceChanged = m_Day.GetPrevReferPrice() != price;
  bHoldChanged = m_Day.GetPrevHold() != hold;
  return true;
}
