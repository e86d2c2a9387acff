// The tick chart's series: the ticks of the main record as one bar each (non-standard trades at the nearest
// standard price), the per-day average, the series laid along the sessions of the days shown (empty minutes,
// axis marks, day ends), the shown window, and the zoom by keys, drags and the K-line tools bar.

#include <algorithm>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewTick.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/report/ReportCellFill.h"
#include "ioview/report/ReportScheme.h"
#include "model/GmtTime.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"

namespace {

// Rounds down below zero as well, where % gives a negative rest: -1 becomes -60, while t - t % 60
// would give 0.
int64_t TickMinute(int64_t t) { return t - ((t % 60) + 60) % 60; }

}  // namespace

// ---- tick bars ----------------------------------------------------------------------------------------------

void CIoViewTick::TicksToBars(const CArray<CTick>& ticks, bool bSubstitute, int iMarketId, CArray<CKLine>& bars)
{
  // Bar i stands for tick i, so the counts match and no tick is dropped. Without bSubstitute,
  // standard stays true throughout and the ticks are converted as they are.
  const int n = (int)ticks.GetSize();
  bars.SetSize(n);
  if (n == 0) return;
  // Two linear passes give every tick the index of the nearest standard trade before it, else after it.
  std::vector<int> before((size_t)n, -1);
  std::vector<int> after((size_t)n, -1);
  std::vector<bool> standard((size_t)n, true);
  if (bSubstitute) {
    for (int i = 0; i < n; i++) standard[(size_t)i] = !IsNonStandardTrade(ticks[i].m_iFlag, iMarketId);
    int last = -1;
    for (int i = 0; i < n; i++) {
      // last is stored before tick i itself is looked at, so an entry points strictly before its
      // own tick or is -1. The second pass mirrors this for the trades after it.
      before[(size_t)i] = last;
      if (standard[(size_t)i]) last = i;
    }
    last = -1;
    for (int i = n - 1; i >= 0; i--) {
      after[(size_t)i] = last;
      if (standard[(size_t)i]) last = i;
    }
  }
  for (int i = 0; i < n; i++) {
    if (standard[(size_t)i]) {
      Tick2KLine(ticks[i], bars[i]);
      continue;
    }
    // Only the price is replaced, and only in a copy, so the tick list keeps what was traded.
    // Prices of 10.0, 10.9 (non-standard) and 10.1 give bars at 10.0, 10.0 and 10.1.
    CTick copy = ticks[i];
    // The later trade is looked at only when none came before; a price of exactly -1 is no price: the tick
    // keeps its own.
    const int nearest = before[(size_t)i] >= 0 ? before[(size_t)i] : after[(size_t)i];
    if (nearest >= 0 && ticks[nearest].m_fPrice != -1.0f) copy.m_fPrice = ticks[nearest].m_fPrice;
    Tick2KLine(copy, bars[i]);
  }
}

// A plain mean of the closes since the day began, not weighted by volume: closes of 10, 11 and 12
// give 10, 10.5 and 11. The sum restarts when the date changes, so the bars must come in time
// order.
void CIoViewTick::CalcDayAverage(CArray<CKLine>& bars)
{
  int64_t day = INT64_MIN;
  double sum = 0.0;
  int count = 0;
  for (INT_PTR i = 0; i < bars.GetSize(); i++) {
    const int64_t d = bars[i].m_TimeCurrent.GetTime() / 86400;
    if (d != day) {
      day = d;
      sum = 0.0;
      count = 0;
    }
    sum += bars[i].m_fPriceClose;
    count++;
    bars[i].m_fPriceAvg = (float)(sum / count);
  }
}

bool CIoViewTick::UpdateMainMerchTick(T_MerchNodeUserData* pData)
{
  if (!IsCreateFinished() && IsCreatedFromXml()) return true;
  if (!pData || m_aMerchDatas.IsEmpty() || pData != m_aMerchDatas[0] || !pData->m_pMerchNode) return false;
  CGmtTime from;
  CGmtTime to;
  if (!GetFullTimeRange(from, to)) return false;
  CMerch* merch = pData->m_pMerchNode;
  // Having no trades is a valid state: the old bars go and true is returned, after which
  // UpdateTickSeries can still lay out the day with empty bars.
  if (!merch->m_pTimeSales || merch->m_pTimeSales->m_aTicks.IsEmpty()) {
    m_aMainTicks.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
    return true;
  }
  ClearLocalData(true);
  const CTickArray& source = merch->m_pTimeSales->m_aTicks;
  m_aMainTicks.SetSize(source.GetSize(), 100);
  for (INT_PTR i = 0; i < source.GetSize(); i++) m_aMainTicks[i] = source[i];
  const bool substitute = !CReportScheme::IsFuture(GetMerchKind(merch));
  TicksToBars(m_aMainTicks, substitute, merch->m_iMarketId, pData->m_aKLinesFull);
  // Has to run before BuildTickSeries adds its empty bars, which would otherwise be counted into
  // the mean.
  CalcDayAverage(pData->m_aKLinesFull);
  if (m_pRegionMain && merch->m_pRealtimePrice) {
    const CRealtimePrice* quote = merch->m_pRealtimePrice.get();
    const float refer = CReportScheme::IsFuture(GetMerchKind(merch)) ? quote->m_fPricePrevBalance : quote->m_fPricePrevClose;
    const int key = quote->m_fPriceNew > refer ? ESCKLineRise : quote->m_fPriceNew < refer ? ESCKLineFall : ESCKLineKeep;
    m_pRegionMain->SetTitleColor(GetIoViewColor(key));
  }
  // While the cross is active, the last bar's values must not replace those of the node it stands
  // on.
  if (!m_pRegionMain || !m_pRegionMain->IsActiveCross()) ShowLastNodeInfo();
  return true;
}

// ---- time ranges and zoom window ----------------------------------------------------------------------------

bool CIoViewTick::IsZoomed() const
{
  // Two zero times mean no zoom, and so does a window whose end is not after its start. ClearZoom
  // and SetZoomWindow rely on this test and check nothing themselves.
  return m_TimeZoomEnd.GetTime() > m_TimeZoomStart.GetTime() && m_TimeZoomEnd.GetTime() > 0;
}

void CIoViewTick::ClearZoom()
{
  m_TimeZoomStart = CGmtTime(0);
  m_TimeZoomEnd = CGmtTime(0);
}

void CIoViewTick::SetZoomWindow(CGmtTime from, CGmtTime to)
{
  m_TimeZoomStart = from;
  m_TimeZoomEnd = to;
}

bool CIoViewTick::GetZoomTimeRange(CGmtTime& from, CGmtTime& to) const
{
  if (!IsZoomed()) return false;
  from = m_TimeZoomStart;
  to = m_TimeZoomEnd;
  return true;
}

bool CIoViewTick::GetFullTimeRange(CGmtTime& from, CGmtTime& to) const
{
  // Without days the result is false, yet both ends still get a value. Otherwise the range starts
  // at the last entry and ends at entry 0, as the days are stored newest first.
  if (m_aTickDayTimes.IsEmpty()) {
    from = to = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
    return false;
  }
  from = m_aTickDayTimes[m_aTickDayTimes.GetSize() - 1].m_TimeInit.m_Time;
  to = m_aTickDayTimes[0].m_TimeEnd.m_Time;
  return true;
}

bool CIoViewTick::GetShowTimeRange(CGmtTime& from, CGmtTime& to) const
{
  if (GetZoomTimeRange(from, to)) return true;
  return GetFullTimeRange(from, to);
}

bool CIoViewTick::FindBarTimeIndex(long lTime, int& iIndex) const
{
  iIndex = -1;
  const long* begin = m_aBarTimes.GetData();
  const long* end = begin + m_aBarTimes.GetSize();
  // Needs m_aBarTimes in ascending order. Several trades can share a second, and then the first of
  // them is found: in 100, 160, 160, 220 the time 160 gives 1. A miss leaves iIndex at -1.
  const long* at = std::lower_bound(begin, end, lTime);
  if (at == end || *at != lTime) return false;
  iIndex = (int)(at - begin);
  return true;
}

// ---- the series ---------------------------------------------------------------------------------------------

void CIoViewTick::BuildTickSeries(const CArray<CKLine>& tickBars, CArray<CKLine>& series, CArray<DWORD>& flags)
{
  // Lays trades and empty bars in time order, oldest day first. i is the next trade to place and
  // only moves forward, so no trade enters twice. series and flags must grow and shrink together,
  // because flags[k] describes series[k].
  series.RemoveAll();
  flags.RemoveAll();
  // Room for every trade and the empty and mark bars of each day at once: grown 1,500 at a time, ten days of
  // trades were copied thirty times.
  const INT_PTR room = tickBars.GetSize() + 400 * std::max<INT_PTR>(1, m_aTickDayTimes.GetSize());
  series.SetSize(0, room);
  flags.SetSize(0, room);
  m_aBarTimes.RemoveAll();
  CGmtTime r0;
  CGmtTime r1;
  if (!GetFullTimeRange(r0, r1)) return;
  const int64_t R0 = r0.GetTime();
  const int64_t R1 = r1.GetTime();
  const CKLine* bars = tickBars.GetData();
  const int total = (int)tickBars.GetSize();
  // src to srcEnd is the half-open run of trades inside the full range. If there is none, both
  // become 0 and the loops below add nothing but empty bars.
  int src = total > 0 ? FindKLineAtOrAfter(bars, total, r0) : -1;
  int srcEnd = total > 0 ? FindKLineAtOrBefore(bars, total, r1) + 1 : 0;
  if (src < 0 || src >= srcEnd) src = srcEnd = 0;
  int i = src;
  const int days = (int)m_aTickDayTimes.GetSize();
  const bool few = days < 4;
  auto timeOf = [&](int k) { return bars[k].m_TimeCurrent.GetTime(); };
  auto clamp = [&](int64_t t) { return std::clamp(t, R0, R1); };
  auto append = [&](const CKLine& bar, DWORD flag) {
    series.Add(bar);
    flags.Add(flag);
  };
  auto emptyBar = [](int64_t t) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    return k;
  };
  // An empty mark bar at t unless a bar of its minute lies in the series from s0 on.
  auto insertMark = [&](INT_PTR s0, int64_t t) {
    // Starting at s0 keeps the scan inside the current session. The mark goes in front of the
    // first bar of a later minute, which preserves the time order that the binary searches need.
    const int64_t m = TickMinute(t);
    INT_PTR at = series.GetSize();
    for (INT_PTR k = s0; k < series.GetSize(); k++) {
      const int64_t bm = TickMinute(series[k].m_TimeCurrent.GetTime());
      if (bm == m) return;
      if (bm > m) {
        at = k;
        break;
      }
    }
    series.InsertAt(at, emptyBar(t));
    flags.InsertAt(at, (DWORD)KBarMark);
  };
  for (int d = days - 1; d >= 0; d--) {
    const CMarketIOCTimeInfo& day = m_aTickDayTimes[d];
    if (day.m_TimeEnd.m_Time.GetTime() < R0) continue;
    if (R1 < day.m_TimeInit.m_Time.GetTime()) break;
    const INT_PTR d0 = series.GetSize();
    const int sessions = (int)day.m_aOCTimes.GetSize() / 2;
    for (int k = 0; k < sessions; k++) {
      const int64_t open = day.m_aOCTimes[2 * k].GetTime();
      const int64_t close = day.m_aOCTimes[2 * k + 1].GetTime();
      // The first session's test reaches back to the start of the day and the last one's on to its
      // end, so trades outside the session hours also count as activity. The fill range below
      // keeps to open and close.
      const int64_t testFrom = TickMinute(clamp(k == 0 ? day.m_TimeInit.m_Time.GetTime() : open));
      const int64_t testTo = TickMinute(clamp(k == sessions - 1 ? day.m_TimeEnd.m_Time.GetTime() : close)) + 59;
      bool traded = false;
      for (int j = i; j < srcEnd && timeOf(j) <= testTo; j++)
        if (timeOf(j) >= testFrom) {
          traded = true;
          break;
        }
      const int64_t fillFrom = TickMinute(clamp(open));
      const int64_t fillTo = TickMinute(clamp(close)) + 59;
      const INT_PTR s0 = series.GetSize();
      if (traded) {
        while (i < srcEnd && timeOf(i) < fillTo) append(bars[i++], 0);
        // The trades ran out in this session, so its remaining minutes are filled: a last trade at
        // 10:12:30 is followed by empty bars from 10:13 to the session's final minute. Quiet
        // minutes between two trades get no bar from this branch.
        if (i >= srcEnd) {
          const int64_t lastTime = series.GetSize() > 0 ? series[series.GetSize() - 1].m_TimeCurrent.GetTime() : fillFrom;
          for (int64_t m = TickMinute(std::max(lastTime, fillFrom)) + 60; m < fillTo; m += 60) append(emptyBar(m), KBarEmpty);
        }
      } else {
        // Separates a session without trades that has trades after it from one that nothing
        // follows. The two get different flags, and the trim at the end goes by the flag bits of
        // the last bars.
        bool later = false;
        for (int j = i; j < srcEnd; j++)
          if (timeOf(j) >= testFrom) {
            later = true;
            break;
          }
        for (int64_t m = fillFrom; m < fillTo; m += 60) {
          while (i < srcEnd && timeOf(i) < m) append(bars[i++], 0);
          bool any = false;
          while (i < srcEnd && timeOf(i) < m + 60) {
            append(bars[i++], 0);
            any = true;
          }
          if (!any) append(emptyBar(m), later ? KBarEmpty : KBarMark);
        }
      }
      // Axis marks: half hours on one day, hours on two or three days.
      const int64_t step = days == 1 ? 1800 : few ? 3600 : 0;
      if (step > 0)
        for (int64_t t = open + step; t < close; t += step) {
          if (t < fillFrom) continue;
          if (t > fillTo) break;
          insertMark(s0, TickMinute(t));
        }
      // On several days the first session's open goes unmarked. The close is marked once, at the
      // end of the newest day.
      if ((k > 0 || days == 1) && open >= fillFrom && open <= fillTo) insertMark(s0, open);
      if (d == 0 && k == sessions - 1 && close >= fillFrom && close <= fillTo) insertMark(s0, close);
    }
    const int64_t dayEnd = std::min(day.m_TimeEnd.m_Time.GetTime(), R1);
    while (i < srcEnd && timeOf(i) < dayEnd) append(bars[i++], 0);
    // Set on the bar before this day's first one, so the newest day carries no end flag. Marks are
    // inserted at s0 or later, so d0 - 1 still names the same bar.
    if (d0 > 0) flags[d0 - 1] |= KBarDayEnd;
  }
  // Taken before the trim below, so this list can be longer than the series; a position in it is
  // still the position in the series as far as that reaches.
  m_aBarTimes.SetSize(series.GetSize());
  for (INT_PTR k = 0; k < series.GetSize(); k++) m_aBarTimes[k] = (long)series[k].m_TimeCurrent.GetTime();
  // The unfilled future of the day is no part of the series.
  INT_PTR keep = series.GetSize();
  while (keep > 0 && (flags[keep - 1] & 0x1)) keep--;
  series.SetSize(keep);
  flags.SetSize(keep);
}

// Reads m_aKLinesFull as plain trade bars and writes the laid-out series back into it. A run on
// its own output would take the empty bars for trades with flag 0, so the trades have to be
// converted anew first, as UpdateMainMerchData does.
void CIoViewTick::UpdateTickSeries()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  CGmtTime r0;
  CGmtTime r1;
  if (!GetFullTimeRange(r0, r1)) return;
  const CArray<CKLine>& full = pData->m_aKLinesFull;
  const int count = (int)full.GetSize();
  const int first = count > 0 ? FindKLineAtOrAfter(full.GetData(), count, r0) : -1;
  const int last = count > 0 ? FindKLineAtOrBefore(full.GetData(), count, r1) : -1;
  CArray<CKLine> series;
  CArray<DWORD> flags;
  int showFirst = 0;
  int showCount = 0;
  // With no trade in range the days are still laid out, which fills m_aBarTimes, but the record
  // keeps no bars and the shown count stays 0.
  if (first < 0 || last < 0 || last < first) {
    ClearLocalData(false);
    BuildTickSeries(CArray<CKLine>(), series, flags);
    pData->m_aKLinesFull.RemoveAll();
  } else {
    CArray<CKLine> source;
    source.Copy(full);
    BuildTickSeries(source, series, flags);
    pData->m_aKLinesFull.Copy(series);
    CGmtTime s0;
    CGmtTime s1;
    GetShowTimeRange(s0, s1);
    const int n = (int)series.GetSize();
    // The window is looked up in the new series, since the added bars have shifted the indexes.
    // Both ends count: 120 to 359 shows 240 bars.
    const int a = n > 0 ? FindKLineAtOrAfter(series.GetData(), n, s0) : -1;
    const int b = n > 0 ? FindKLineAtOrBefore(series.GetData(), n, s1) : -1;
    if (a >= 0 && b >= a) {
      showFirst = a;
      showCount = b - a + 1;
    }
  }
  // The flags of the shown window only.
  pData->m_aKLinesShowDataFlag.RemoveAll();
  for (int k = showFirst; k < showFirst + showCount && k < flags.GetSize(); k++) pData->m_aKLinesShowDataFlag.Add(flags[k]);
  // The end passed here is exclusive. The indexes then get the same window as the bars, so both
  // start at the same place in the full list.
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++)
    ComputeRegionIndex(this, this, pData->aIndexs[k]->pRegion, pData, pData->aIndexs[k], showFirst, showFirst + showCount, 1);
  pData->m_iShowPosInFullList = showFirst;
  pData->m_iShowCountInFullList = showCount;
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    pData->aIndexs[k]->m_iShowPosInFullList = showFirst;
    pData->aIndexs[k]->m_iShowCountInFullList = showCount;
  }
  pData->UpdateShowData(showFirst, showCount);
  SetRedrawFlags(KRedrawAll);
}

int CIoViewTick::UpdateMainMerchData(T_MerchNodeUserData* pData)
{
  const bool done = UpdateMainMerchTick(pData);
  // The layout runs even when the ticks could not be updated; only the return value tells the two
  // cases apart.
  UpdateTickSeries();
  return done ? 1 : 0;
}

// ---- zoom ---------------------------------------------------------------------------------------------------

int CIoViewTick::ShownNodeCount() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pKLinesShow) return 0;
  return m_aMerchDatas[0]->m_pKLinesShow->GetSize();
}

bool CIoViewTick::NodeTime(int iIndex, int64_t& iTime) const
{
  // iTime is written only on success. The zoom code passes computed indexes and leans on this
  // range check.
  if (iIndex < 0 || iIndex >= ShownNodeCount()) return false;
  CNodeData node;
  if (!m_aMerchDatas[0]->m_pKLinesShow->GetAt(iIndex, node)) return false;
  iTime = node.m_iID;
  return true;
}

void CIoViewTick::RebuildAfterZoom(bool bMarkZoom)
{
  // 0x400 stays set through the rebuild and the paint. RDW_UPDATENOW makes RedrawWindow paint
  // before it returns, so the flag can be removed right after it.
  if (bMarkZoom && m_pRegionMain) m_pRegionMain->AddFlags(0x400);
  if (m_pMerchXml) OnVDataMerchTimeSalesUpdate(m_pMerchXml);
  UpdateTickSeries();
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(KRedrawAll);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetDrawFlag(KRedrawAll);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  if (bMarkZoom && m_pRegionMain) m_pRegionMain->RemoveFlags(0x400);
}

// Tries the expected index first, because trades can share a time and a search could stop on a
// neighbour with the same one. If the time is gone, the last index probed is used, which lies next
// to its place. True means that the cross index was set, even if nothing could be drawn.
bool CIoViewTick::PlaceCrossAt(int iExpected, int64_t iTime)
{
  const int n = ShownNodeCount();
  int index = iExpected;
  int64_t t = 0;
  if (!NodeTime(index, t) || t != iTime) {
    // Binary search of the new nodes; the last index probed.
    int lo = 0;
    int hi = n - 1;
    index = -1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      index = mid;
      if (!NodeTime(mid, t)) return false;
      if (t == iTime) break;
      if (t < iTime)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
  }
  if (index < 0 || index >= n || !m_pRegionMain) return false;
  m_pRegionMain->SetCrossIndex(index);
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  int x = 0;
  if (main && GetSafeHwnd() && main->NodeIndexToX(index, x)) {
    // The chart is flushed first, because the cross goes on top of it in the screen buffer; that
    // buffer is flushed last.
    m_pRegionMain->FlushChartBuffer(TRUE);
    if (CDC* screen = GetScreenBufferDC()) m_pRegionMain->DrawCrossAtNode(screen, index, 2);
    m_pRegionMain->FlushScreenBuffer();
  }
  return true;
}

bool CIoViewTick::ZoomInNodes()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pRegionMain || !m_pRegionMain->GetMainCurve()) return false;
  const int S = ShownNodeCount();
  if (S <= KMinZoomNodes) return false;
  // Keeps three quarters of the nodes but no fewer than KMinZoomNodes; the test above ensures that
  // N is below S.
  const int N = std::max(S * 3 / 4, KMinZoomNodes);
  int64_t from = 0;
  int64_t to = 0;
  // Without a cross the right end stays where it is: going from 240 nodes to 180 keeps 60 to 239.
  if (!m_pRegionMain->IsActiveCross()) {
    const int L = S - 1;
    if (!NodeTime(L - N + 1, from) || !NodeTime(L, to)) return false;
    SetZoomWindow(CGmtTime(from), CGmtTime(to));
    RebuildAfterZoom(false);
    return true;
  }
  const int c = m_pRegionMain->GetCrossIndex();
  int64_t t = 0;
  if (c < 0 || c >= S || !NodeTime(c, t)) return false;
  int found = -1;
  if (!FindBarTimeIndex((long)t, found)) return false;
  // Shares out the dropped nodes so that the cross keeps its relative place. With S 240, N 180 and
  // c 60, 60 * 180 / 240 = 45 nodes go on the right, so e is 194 and b 15. The cross moves to 45,
  // still a quarter of the way along.
  int e = (S - 1) - (int)std::trunc((float)(S - N) * ((float)(S - c) / (float)S));
  if (e <= c) e = c;
  const int b = e - N + 1;
  if (!NodeTime(b, from) || !NodeTime(e, to)) return false;
  SetZoomWindow(CGmtTime(from), CGmtTime(to));
  RebuildAfterZoom(true);
  return PlaceCrossAt(c - b, t);
}

bool CIoViewTick::ZoomOutNodes()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pRegionMain || !m_pRegionMain->GetMainCurve() || !IsZoomed())
    return false;
  const int S = ShownNodeCount();
  // The bar times end with the trimmed future of the day, which no window can show: counting it, a zoom-out
  // would never reach the whole range again. Only the times of the series count.
  const int T = (int)std::min(m_aBarTimes.GetSize(), m_aMerchDatas[0]->m_aKLinesFull.GetSize());
  if (S <= 0 || T <= 0) return false;
  // Grows by a quarter, at most to the whole series: 180 nodes become 225.
  const int R = std::min(S * 5 / 4, T);
  if (!m_pRegionMain->IsActiveCross()) {
    int64_t t = 0;
    int p = -1;
    if (!NodeTime(S - 1, t) || !FindBarTimeIndex((long)t, p)) return false;
    // The right end stays and the window grows to the left. If that passes the first bar, the
    // window moves right instead: p 199 with R 225 gives start -25, so it becomes 0 to 224. R is
    // at most T, so that end exists.
    int start = p - (R - 1);
    if (start < 0) {
      start = 0;
      p = R - 1;
    }
    // A window over the whole series counts as no zoom, and clearing it lets the range follow the
    // days again.
    if (R < T)
      SetZoomWindow(CGmtTime(m_aBarTimes[start]), CGmtTime(m_aBarTimes[p]));
    else
      ClearZoom();
    RebuildAfterZoom(false);
    return true;
  }
  const int c = m_pRegionMain->GetCrossIndex();
  int64_t t = 0;
  int p = -1;
  if (c < 0 || c >= S || !NodeTime(c, t) || !FindBarTimeIndex((long)t, p)) return false;
  // The mirror of zooming in: add is the share of new nodes on the right of the cross. With S 180,
  // R 225, c 45 and p 60, add is 33, end is 60 + 134 + 33 = 227 and start is 3, so the cross lands
  // on 60 - 3 = 57.
  int add = (int)std::trunc((float)(R - S) * ((float)(S - c) / (float)S));
  int end = p + S - c - 1 + add;
  if (end > T - 1) {
    // add must follow each shift of the window, because the cross's new index is derived from it
    // at the end: 225 + 45 - 180 - 33 = 57 in the example.
    add -= end - (T - 1);
    end = T - 1;
  }
  int start = end - R + 1;
  if (start < 0) {
    add -= start;
    start = 0;
    end = R - 1;
  }
  if (R < T)
    SetZoomWindow(CGmtTime(m_aBarTimes[start]), CGmtTime(m_aBarTimes[end]));
  else
    ClearZoom();
  RebuildAfterZoom(true);
  return PlaceCrossAt(R + c - S - add, t);
}

void CIoViewTick::OnSelectNodeRange(int iFirst, int iLast)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // The indexes refer to the full list and are made relative to the shown window. A drag from
  // right to left is turned round: with start 100, 150 and 130 become 30 and 50. A selection that
  // leaves the window or is shorter than KMinDragNodes is ignored.
  const int start = m_aMerchDatas[0]->m_iShowPosInFullList;
  iFirst -= start;
  iLast -= start;
  if (iFirst > iLast) std::swap(iFirst, iLast);
  const int S = ShownNodeCount();
  if (iFirst < 0 || iLast >= S || iLast - iFirst + 1 < KMinDragNodes) return;
  int64_t from = 0;
  int64_t to = 0;
  if (!NodeTime(iFirst, from) || !NodeTime(iLast, to)) return;
  SetZoomWindow(CGmtTime(from), CGmtTime(to));
  RebuildAfterZoom(false);
}

void CIoViewTick::FillAxisMinuteNodes(const CArray<CNodeData>& nodes, CArray<CNodeData>& out) const
{
  out.RemoveAll();
  out.SetSize(0, 1500);
  out.Copy(nodes);
  CGmtTime s0;
  CGmtTime s1;
  if (!GetShowTimeRange(s0, s1)) return;
  int64_t q = s0.GetTime();
  // Filling starts at the minute after the last node: 10:12:30 gives 10:13. A window that ends on
  // its last node is already behind that minute, so nothing is added.
  if (nodes.GetSize() > 0) q = TickMinute(nodes[nodes.GetSize() - 1].m_iID + 60);
  const int64_t S1 = s1.GetTime();
  for (INT_PTR d = m_aTickDayTimes.GetSize() - 1; d >= 0; d--) {
    const CMarketIOCTimeInfo& day = m_aTickDayTimes[d];
    if (day.m_TimeEnd.m_Time.GetTime() < q) continue;
    if (S1 < day.m_TimeInit.m_Time.GetTime()) break;
    const INT_PTR n = out.GetSize();
    for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2) {
      // Both limits are clipped, so a session that lies before q gives an empty loop. t <= close
      // takes in the closing minute.
      const int64_t open = std::max(day.m_aOCTimes[k].GetTime(), q);
      const int64_t close = std::min(day.m_aOCTimes[k + 1].GetTime(), S1);
      for (int64_t t = open; t <= close; t += 60) {
        CNodeData node;
        node.m_iID = t;
        node.m_iFlag = (int32_t)KBarEmpty;
        out.Add(node);
      }
    }
    // n > 0 ensures that there is a node before the ones just added. It is flagged only if the
    // date differs, so filling up a running day sets no day end.
    if (n > 0 && n < out.GetSize() && out[n].m_iID / 86400 != out[n - 1].m_iID / 86400) out[n - 1].m_iFlag |= (int32_t)KBarDayEnd;
  }
}

float CIoViewTick::GetBasePrice() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return 0.0f;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  float base = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
  // A reference price of 0 counts as missing, and the quote takes its place: the previous balance
  // for market kind 0, the previous close for other kinds or when there is no market.
  if (base == 0.0f && pData->m_pMerchNode && pData->m_pMerchNode->m_pRealtimePrice) {
    const CRealtimePrice* price = pData->m_pMerchNode->m_pRealtimePrice.get();
    const bool settles = pData->m_pMerchNode->m_pMarket && pData->m_pMerchNode->m_pMarket->m_iMarketKind == 0;
    base = settles ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
  }
  return base;
}
