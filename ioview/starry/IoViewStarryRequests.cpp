// The scatter chart's data: batched price requests, finance files, the five-minute refresh and the answers.
// Every time here is the hub's server time.
#include "ioview/starry/IoViewStarry.h"

#include <set>

#include "hub/ViewData.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"

namespace {

constexpr int kStarryStaleSeconds = 60;       // an attend entry or a price this old is given up or stale
constexpr int kStarryCloseGraceSeconds = 120;  // prices up to two minutes after a close still count as live
constexpr int kStarrySelectiveLimit = 200;    // larger blocks are fetched again only where stale
constexpr int kStarryRefreshProbe = 15;       // members the refresh check looks at
constexpr float kStarryUsableShares = 100;    // total shares above this make the finance figures usable

// Without a hub the time is 0, so callers need no null test of their own.
CGmtTime StarryServerTime(CViewData* hub) { return hub ? hub->GetServerTime() : CGmtTime(0); }

bool StarrySameMerch(const CMerch* a, const CMerch* b)
{
  // Two different objects with the same market and code count as the same merchandise, and so do
  // two nulls.
  return a == b || (a && b && a->m_iMarketId == b->m_iMarketId && a->m_StrCode == b->m_StrCode);
}

}  // namespace

CGmtTime CIoViewStarry::GetPriceTime(CMerch* pMerch) const
{
  auto it = m_mapPriceTimes.find(pMerch);
  return it == m_mapPriceTimes.end() ? CGmtTime(0) : it->second;
}

CGmtTime CIoViewStarry::GetRequestTime(CMerch* pMerch) const
{
  auto it = m_mapRequestTimes.find(pMerch);
  return it == m_mapRequestTimes.end() ? CGmtTime(0) : it->second;
}

// The index holds only until the list next changes; -1 means not attended.
int CIoViewStarry::FindAttendIndex(CMerch* pMerch) const
{
  const CSmartAttendMerchArray& list = GetSmartAttendMerchs();
  for (int i = 0; i < list.GetSize(); ++i)
    if (StarrySameMerch(list[i].m_pMerch, pMerch)) return i;
  return -1;
}

// Packs the prices into one request, the first merchandise in its main fields and the rest in
// m_aMerchMore, but asks for each finance file separately. Three entries thus make one price
// request and three file requests.
void CIoViewStarry::RequestForAttends(const CSmartAttendMerchArray& aEntries)
{
  const CGmtTime now = StarryServerTime(m_pViewData);
  CMmiReqRealtimePrice price;
  int count = 0;
  for (int i = 0; i < aEntries.GetSize(); ++i) {
    CMerch* merch = aEntries[i].m_pMerch;
    if (!merch) continue;
    // SendNextBatch measures the age of an unanswered entry from this time.
    m_mapRequestTimes[merch] = now;
    if (i == 0) {
      price.m_iMarketId = merch->m_iMarketId;
      price.m_StrCode = merch->m_StrCode;
    } else {
      price.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
    ++count;
    CMmiReqPublicFile finance;
    finance.m_iMarketId = merch->m_iMarketId;
    finance.m_StrCode = merch->m_StrCode;
    finance.m_eFileType = EPFTFinance;
    DoRequestViewData(finance);
  }
  if (count > 0) DoRequestViewData(price);
}

void CIoViewStarry::RequestViewData()
{
  // The view's own entries also wait for the finance file of merchandise without usable figures.
  CSmartAttendMerchArray entries;
  // Works on a copy, because the view's list is read-only here and is replaced as a whole by
  // SetAttendMerchs.
  entries.Copy(GetSmartAttendMerchs());
  for (int i = 0; i < entries.GetSize(); ++i) {
    CMerch* merch = entries[i].m_pMerch;
    // Bit 1 marks an entry that waits for its finance file; OnVDataPublicFileUpdate takes it off
    // again. The negated comparison also catches a figure that is not a number.
    if (merch && (!merch->m_pFinanceData || !(merch->m_pFinanceData->m_afFigures[EFFAllCapital] > 0)))
      entries[i].m_iDataServiceTypes |= 1;
  }
  SetAttendMerchs(entries);
  RequestForAttends(entries);
}

void CIoViewStarry::ForceRequestViewData()
{
  RequestViewData();
  SendNextBatch();
}

void CIoViewStarry::AddAttends(const CArray<CMerch*>& aMerchs, BOOL bRequest)
{
  CSmartAttendMerchArray added;
  for (int i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* merch = aMerchs[i];
    // Merchandise already attended is left out of the request too, so adding it again does not ask
    // twice. The loop below drops duplicates within aMerchs itself.
    if (!merch || FindAttendIndex(merch) >= 0) continue;
    bool twice = false;
    for (int j = 0; j < added.GetSize() && !twice; ++j) twice = StarrySameMerch(added[j].m_pMerch, merch);
    if (twice) continue;
    // Kind 8 is the wait for a price: the price's arrival clears it, or SendNextBatch does once it
    // is too old.
    const CSmartAttendMerch entry(merch, 8);
    added.Add(entry);
    AddAttendMerch(entry);
  }
  if (bRequest && added.GetSize() > 0) RequestForAttends(added);
}

void CIoViewStarry::AddAttend(CMerch* pMerch, BOOL bRequest)
{
  CArray<CMerch*> one;
  one.Add(pMerch);
  AddAttends(one, bRequest);
}

void CIoViewStarry::RemoveAttendKind(CMerch* pMerch, int iKinds)
{
  const int index = FindAttendIndex(pMerch);
  if (index < 0) return;
  CSmartAttendMerchArray entries;
  entries.Copy(GetSmartAttendMerchs());
  // An entry leaves the list only when its last bit goes: 9 without 8 leaves 1 and stays, and 1
  // without 1 leaves 0 and is removed.
  entries[index].m_iDataServiceTypes &= ~iKinds;
  if (entries[index].m_iDataServiceTypes == 0) entries.RemoveAt(index);
  SetAttendMerchs(entries);
}

void CIoViewStarry::RemoveAllAttends() { ClearAttendMerchs(); }

void CIoViewStarry::RestartRequests()
{
  // Clearing the entries first gives the new queue's first batch the full room under the limit.
  RemoveAllAttends();
  BuildRequestQueue();
}

// Starts a round: the queue is refilled from the block and the first batch leaves at once. Later
// batches are sent from SendNextBatch through the timers, as answers free places in the attend
// list.
void CIoViewStarry::BuildRequestQueue()
{
  m_aRequestQueue.clear();
  const CGmtTime now = StarryServerTime(m_pViewData);
  const CArray<CMerch*>& list = m_Block.m_aMerchs;
  const bool all = list.GetSize() <= kStarrySelectiveLimit;
  const bool finance = HasFinanceAxis();
  for (int i = 0; i < list.GetSize(); ++i) {
    CMerch* merch = list[i];
    if (!all) {
      const auto priced = m_mapPriceTimes.find(merch);
      // In a block of 201 or more, a price received 59 seconds ago is skipped and one of 60
      // seconds is fetched again. With a finance axis, usable finance figures are needed as well.
      bool fresh = m_mapPrices.count(merch) && priced != m_mapPriceTimes.end() &&
                   now.GetTime() - priced->second.GetTime() < kStarryStaleSeconds;
      if (fresh && finance)
        fresh = merch->m_pFinanceData && merch->m_pFinanceData->m_afFigures[EFFAllCapital] > kStarryUsableShares;
      if (fresh) continue;
    }
    m_aRequestQueue.push_back(merch);
  }
  SendNextBatch();
}

void CIoViewStarry::SendNextBatch()
{
  // Windows timers repeat, so the batch timer is stopped here and each arming leads to one call.
  if (GetSafeHwnd()) KillTimer(KTimerIdStarryBatch);
  const CGmtTime now = StarryServerTime(m_pViewData);
  // Entries asked for more than a minute ago are given up; the list holds them in the order they were asked.
  CArray<CMerch*> expired;
  const CSmartAttendMerchArray& list = GetSmartAttendMerchs();
  for (int i = 0; i < list.GetSize(); ++i) {
    CMerch* merch = list[i].m_pMerch;
    auto asked = m_mapRequestTimes.find(merch);
    // An entry with no request time is passed over; it says nothing about the age of those after
    // it.
    if (asked == m_mapRequestTimes.end()) continue;
    if (now.GetTime() - asked->second.GetTime() <= kStarryStaleSeconds) break;
    expired.Add(merch);
  }
  // Removal waits until the scan is over, since RemoveAttendKind replaces the list that the loop
  // was walking by reference.
  for (int i = 0; i < expired.GetSize(); ++i) RemoveAttendKind(expired[i], 8);

  CArray<CMerch*> batch;
  size_t next = 0;
  // Entries still waiting use up places, so a full list sends nothing. Merchandise that is not
  // requestable is taken off the queue without using a place.
  while (GetSmartAttendMerchs().GetSize() + batch.GetSize() < KStarryBatchLimit && next < m_aRequestQueue.size()) {
    CMerch* merch = m_aRequestQueue[next++];
    if (IsRequestable(merch)) batch.Add(merch);
  }
  m_aRequestQueue.erase(m_aRequestQueue.begin(), m_aRequestQueue.begin() + (ptrdiff_t)next);
  AddAttends(batch, TRUE);
  if (batch.GetSize() > 0) {
    // If answers fail to come, this timer starts the batch timer, so the queue does not depend on
    // prices arriving.
    if (GetSafeHwnd()) SetTimer(KTimerIdStarryStall, KTimerPeriodStarryStall);
    // Once the queue is used up, this flag keeps incoming prices from arming the batch timer.
    if (m_aRequestQueue.empty()) m_bRefreshActive = TRUE;
  }
}

bool CIoViewStarry::IsRequestable(CMerch* pMerch) const
{
  // Where the market, its trading day or an earlier price is not known, the answer is yes, so that
  // the merchandise is not left without a price.
  if (!pMerch || !pMerch->m_pMarket) return true;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(StarryServerTime(m_pViewData), day)) return true;
  auto priced = m_mapPriceTimes.find(pMerch);
  if (priced == m_mapPriceTimes.end()) return true;
  const int64_t t = priced->second.GetTime();
  // The times come in pairs of open and close, and an odd one at the end is ignored. With a close
  // at 15:00:00, a price received at 15:01:59 still allows a request and one at 15:02:00 does not.
  for (int i = 0; i + 1 < day.m_aOCTimes.GetSize(); i += 2)
    if (day.m_aOCTimes[i].GetTime() <= t && t < day.m_aOCTimes[i + 1].GetTime() + kStarryCloseGraceSeconds) return true;
  // The last price came outside the sessions of the recent trading day: it is final.
  return false;
}

bool CIoViewStarry::GetRefreshClose(CGmtTime now, CGmtTime& close) const
{
  // The latest last close among the block's markets: a Hong Kong block is live an hour after the mainland's
  // close. The Shanghai index's market stands in only when none of the block's markets has a trading day.
  std::set<const CMarket*> markets;
  for (int i = 0; i < m_Block.m_aMerchs.GetSize(); ++i)
    if (m_Block.m_aMerchs[i] && m_Block.m_aMerchs[i]->m_pMarket) markets.insert(m_Block.m_aMerchs[i]->m_pMarket);
  bool found = false;
  for (const CMarket* market : markets) {
    CMarketIOCTimeInfo day;
    if (!market->GetRecentTradeDay(now, day)) continue;
    const CGmtTime last(day.m_TimeClose.m_Time);
    // close has no meaning before the first market is found, so found is tested before the
    // comparison.
    if (!found || last > close) close = last;
    found = true;
  }
  if (found) return true;
  CMerch* index = nullptr;
  CMarketIOCTimeInfo day;
  if (!m_pViewData || !m_pViewData->m_MerchManager.FindMerch(L"000001", 0, index) || !index || !index->m_pMarket ||
      !index->m_pMarket->GetRecentTradeDay(now, day))
    return false;
  close = day.m_TimeClose.m_Time;
  return true;
}

void CIoViewStarry::RefreshCheck()
{
  // Two finance axes need no fresh prices, and a queue with members left means that the last round
  // is still running.
  if ((IsFinanceAxis(m_AxisType.m_iXAxis) && IsFinanceAxis(m_AxisType.m_iYAxis)) || !m_aRequestQueue.empty()) return;
  const CGmtTime now = StarryServerTime(m_pViewData);
  bool needed = true;
  CGmtTime close;
  if (GetRefreshClose(now, close) && now.GetTime() > close.GetTime() + kStarryCloseGraceSeconds) {
    // After the close only a block whose prices are not all final is fetched again.
    needed = false;
    // Only the first members are looked at, and one price that is missing or was received before
    // the close plus the grace is enough to fetch the block again.
    const int probe = std::min<int>((int)m_Block.m_aMerchs.GetSize(), kStarryRefreshProbe);
    for (int i = 0; i < probe && !needed; ++i) {
      auto priced = m_mapPriceTimes.find(m_Block.m_aMerchs[i]);
      needed = priced == m_mapPriceTimes.end() || priced->second.GetTime() < close.GetTime() + kStarryCloseGraceSeconds;
    }
  }
  if (!needed) return;
  m_bRefreshActive = TRUE;
  BuildRequestQueue();
  // During a refresh this timer sends the batches, because the flag set above stops the price
  // answers from doing so.
  if (GetSafeHwnd()) SetTimer(KTimerIdStarryRefill, KTimerPeriodStarryRefill);
}

void CIoViewStarry::StopBatchTimers()
{
  if (!GetSafeHwnd()) return;
  KillTimer(KTimerIdStarryBatch);
  KillTimer(KTimerIdStarryStall);
  KillTimer(KTimerIdStarryRefill);
}

void CIoViewStarry::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) return;
  if (!pMerch) {
    if (!m_pMerchXml) return;
    // Only the pointer is dropped; the attend timer tests it again before it requests anything.
    m_pMerchXml = nullptr;
    return;
  }
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
  // Setting a running timer starts its wait anew, so sweeping over many stars requests only the
  // one that stays current until it fires.
  if (FindAttendIndex(pMerch) < 0 && GetSafeHwnd()) SetTimer(KTimerIdStarryAttend, KTimerPeriodStarryAttend);
}

void CIoViewStarry::AddPending(CMerch* pMerch)
{
  m_aPending.Add(pMerch);
  // Each arrival restarts the wait, so a burst of prices is placed in one pass.
  if (GetSafeHwnd()) SetTimer(KTimerIdStarryPlace, KTimerPeriodStarryPlace);
}

void CIoViewStarry::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  // Stored before the test for readiness, so an early price is kept, though without a time. It
  // therefore does not count as fresh in BuildRequestQueue.
  m_mapPrices[pMerch] = *pMerch->m_pRealtimePrice;
  RemoveAttendKind(pMerch, 8);
  if (!m_bReady) return;
  // This is the time of receipt, not of the quote itself; the freshness and end-of-session tests
  // all work with it.
  m_mapPriceTimes[pMerch] = StarryServerTime(m_pViewData);
  if (!m_setBlockMembers.count(pMerch)) return;
  // The next batch is prepared when fewer than three entries are left, so a few slow answers do
  // not hold up the queue.
  if (!m_bRefreshActive && GetSmartAttendMerchs().GetSize() < 3 && GetSafeHwnd())
    SetTimer(KTimerIdStarryBatch, KTimerPeriodStarryBatch);
  UpdateListRow(pMerch);
  if (!CheckRangeExtend(pMerch, TRUE)) AddPending(pMerch);
}

void CIoViewStarry::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  if (iFileKind != 1 || !pMerch || !pMerch->m_pFinanceData) return;
  RemoveAttendKind(pMerch, 1);
  // New finance figures can move a star only when an axis shows them.
  if (HasFinanceAxis() && !CheckRangeExtend(pMerch, TRUE)) AddPending(pMerch);
}

void CIoViewStarry::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case KTimerIdStarryRefresh: RefreshCheck(); break;
    case KTimerIdStarryRange:
      KillTimer(KTimerIdStarryRange);
      // While zoomed the zoomed ranges stay.
      if (!m_bZoomed) RecalcRange(TRUE);
      break;
    case KTimerIdStarryPlace:
      KillTimer(KTimerIdStarryPlace);
      if (m_aPending.GetSize() > 0) {
        PlaceStars(m_aPending);
        m_aPending.RemoveAll();
        m_bOverlayStale = true;
        Invalidate();
      }
      break;
    case KTimerIdStarryBlink:
      m_iBlinkPhase = m_iBlinkPhase ? 0 : 1;
      RedrawOwnStocks();
      break;
    case KTimerIdStarryBatch: SendNextBatch(); break;
    case KTimerIdStarryStall:
      KillTimer(KTimerIdStarryStall);
      SetTimer(KTimerIdStarryBatch, KTimerPeriodStarryBatch);
      break;
    case KTimerIdStarryRefill:
      SendNextBatch();
      // The timer keeps ticking while the attend list is full and ends only when the queue is
      // empty.
      if (m_aRequestQueue.empty()) KillTimer(KTimerIdStarryRefill);
      break;
    case KTimerIdStarryAttend:
      KillTimer(KTimerIdStarryAttend);
      // The current merchandise may have changed or been cleared during the wait, so it is read
      // here and not when the timer was set.
      if (m_pMerchXml && IsRequestable(m_pMerchXml)) AddAttend(m_pMerchXml, TRUE);
      break;
    default: break;
  }
  CIoViewBase::OnTimer(nIDEvent);
}
