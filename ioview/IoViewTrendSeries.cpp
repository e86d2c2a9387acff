// The minute series of the time-sharing chart: one record per trading minute of the days shown, built from the
// minute K-lines of the model with one forward cursor, the day windows, and the volume colouring by the minute
// buy/sell records.

#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewTrend.h"
#include "ioview/UpdateShowDataChangeGuard.h"
#include "hub/ViewData.h"
#include "model/KLineSearch.h"
#include "model/Merch.h"

namespace {

// Times compare as unsigned 32-bit values, as the wire holds them.
inline uint32_t TrendMinuteKey(CGmtTime t) { return (uint32_t)t.GetTime(); }

// The main node sequence of a record, as the show-data guard reads it.
const CNodeDataArray* TrendShownNodes(const T_MerchNodeUserData* pData)
{
  return pData && pData->m_pKLinesShow ? &pData->m_pKLinesShow->GetNodeArray() : nullptr;
}

}  // namespace

// The times are open/close pairs with both ends counted, hence the + 1: 09:31 to 11:30 is 119
// minutes apart but gives 120 records. With 13:01 to 15:00 the day has 240. An unpaired last entry
// is ignored.
int CIoViewTrend::CountDayMinutes(const CMarketIOCTimeInfo& day)
{
  int total = 0;
  for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2)
    total += (int)((day.m_aOCTimes[k + 1].GetTime() - day.m_aOCTimes[k].GetTime()) / 60) + 1;
  return total;
}

// An average of zero means "missing". The first line falls back to the middle of its high and low,
// later ones take the last known average. Averages 0, 0, 10.3, 0 with a first high of 10.2 and low
// of 10.0 become 10.1, 10.1, 10.3, 10.3.
void CIoViewTrend::RepairAverages(CArray<CKLine>& lines)
{
  if (lines.IsEmpty()) return;
  if (lines[0].m_fPriceAvg == 0.0f) lines[0].m_fPriceAvg = (lines[0].m_fPriceHigh + lines[0].m_fPriceLow) / 2.0f;
  float last = lines[0].m_fPriceAvg;
  for (INT_PTR i = 1; i < lines.GetSize(); i++) {
    if (lines[i].m_fPriceAvg == 0.0f)
      lines[i].m_fPriceAvg = last;
    else
      last = lines[i].m_fPriceAvg;
  }
}

// Writes one record per trading minute, whether or not a bar exists for it, and returns their
// number; out and flags end with that same size. Cursor j moves forward and is never reset, so
// pSrc must be in ascending time order and the sessions must be visited from oldest to newest.
int CIoViewTrend::WalkTrendMinutes(const T_TrendSeriesWalk& walk, const CKLine* pSrc, int iCount, CArray<CKLine>& out,
                                   CArray<DWORD>& flags)
{
  out.RemoveAll();
  flags.RemoveAll();
  if (iCount <= 0 || !pSrc) return 0;
  const int days = walk.pDays ? (int)walk.pDays->GetSize() : 0;
  int capacity = 0;
  for (int d = 0; d < days; d++) capacity += CountDayMinutes((*walk.pDays)[d]);
  // The hint counts when the days give no minutes. The 20 spare records are slack, and limit below
  // stops the walk before it could write past the array.
  if (capacity <= 0) capacity = walk.m_iCapacityHint;
  if (capacity < 0) capacity = 0;
  out.SetSize(capacity + 20);
  flags.SetSize(capacity + 20);
  // Later steps OR bits into the flags, so they have to start from zero.
  for (INT_PTR k = 0; k < flags.GetSize(); k++) flags[k] = 0;

  // Stands for the minutes before the first bar: all prices at the base. The hold falls back to
  // that of the first bar when no previous hold is known.
  CKLine synthetic;
  synthetic.m_TimeCurrent = walk.m_FirstOpen;
  synthetic.m_fPriceOpen = synthetic.m_fPriceClose = synthetic.m_fPriceAvg = walk.m_fBase;
  synthetic.m_fPriceHigh = synthetic.m_fPriceLow = walk.m_fBase;
  synthetic.m_fHold = walk.m_fPrevHold > 0.0f ? walk.m_fPrevHold : pSrc[0].m_fHold;

  const bool multiDay = !walk.m_bHalfSession && days > 1;
  int i = 0;
  int j = 0;
  bool anyReal = false;
  bool afterDayEnd = false;
  const int limit = (int)out.GetSize();

  auto walkSession = [&](CGmtTime open, CGmtTime close) {
    for (int64_t t = open.GetTime(); t <= close.GetTime() && i < limit; t += 60) {
      // Sessions after the current minute return here at their first step as well, so nothing is
      // written beyond now.
      if (t > walk.m_Now.GetTime()) return;  // a day in progress stops at the current minute
      // Bars older than this minute are skipped next. A bar stamped inside a break is dropped this
      // way when the following session starts, and so is one that does not lie exactly on a full
      // minute.
      const uint32_t key = (uint32_t)t;
      while (j < iCount && TrendMinuteKey(pSrc[j].m_TimeCurrent) < key) j++;
      const bool sessionEnd = t == close.GetTime();
      if (j < iCount && TrendMinuteKey(pSrc[j].m_TimeCurrent) == key) {
        out[i] = pSrc[j];
        j++;
        // A bar stamped at the close as received (one minute after the last trading minute) joins it.
        if (sessionEnd && j < iCount && TrendMinuteKey(pSrc[j].m_TimeCurrent) == key + 60) out[i].Merge(pSrc[j++]);
        i++;
        anyReal = true;
        afterDayEnd = false;
        continue;
      }
      // The closing minute has no bar of its own, but the one after it does: with a close at
      // 15:00, a bar of 15:01 is taken and restamped 15:00, so the record keeps its place on the
      // minute grid.
      if (sessionEnd && j < iCount && TrendMinuteKey(pSrc[j].m_TimeCurrent) == key + 60) {
        out[i] = pSrc[j++];
        out[i].m_TimeCurrent = CGmtTime(t);
        i++;
        anyReal = true;
        afterDayEnd = false;
        continue;
      }
      // A minute without trade.
      if (i > 0) {
        // The first minute of a new day without trade takes over just the earlier day's close, as
        // close and average. A full copy would also carry that day's open, high, low and hold
        // across the boundary. The minutes after it copy this flat record in the branch below.
        if (multiDay && afterDayEnd) {
          CKLine flat;
          flat.m_TimeCurrent = CGmtTime(t);
          flat.m_fPriceClose = flat.m_fPriceAvg = out[i - 1].m_fPriceClose;
          out[i] = flat;
        } else {
          // Prices and hold carry on, but volume and amount are zeroed; otherwise the previous
          // minute's trade would be counted again in each quiet minute.
          out[i] = out[i - 1];
          out[i].m_TimeCurrent = CGmtTime(t);
          out[i].m_fVolume = 0.0f;
          out[i].m_fAmount = 0.0f;
        }
      } else {
        out[0] = synthetic;
        if (!walk.m_bHalfSession) out[0].m_TimeCurrent = CGmtTime(t);
      }
      // Marks the minutes ahead of the first real bar of a multi-day chart. A single day or a half
      // session gets no such flag.
      if (multiDay && !anyReal) flags[i] |= KFlagNoTradeYet;
      afterDayEnd = false;
      i++;
    }
  };

  // Without a session nothing is walked, and the result is an empty series.
  if (walk.m_bHalfSession) {
    if (walk.m_bHasSession) walkSession(walk.m_SessionOpen, walk.m_SessionClose);
  } else {
    // Index 0 is the newest day, so counting down visits the oldest first, as the forward cursor
    // requires.
    for (int d = days - 1; d >= 0; d--) {
      const CMarketIOCTimeInfo& day = (*walk.pDays)[d];
      for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2) walkSession(day.m_aOCTimes[k], day.m_aOCTimes[k + 1]);
      // The newest day gets no end mark: three days give two marks, on the last minutes of the two
      // older ones. Days before the first real bar are left out as well.
      if (multiDay && d > 0 && anyReal && i > 0) {
        flags[i - 1] |= KFlagDayEnd;
        afterDayEnd = true;
      }
    }
  }
  // The unused tail is cut off before the averages are repaired, so the repair sees real minutes
  // alone.
  out.SetSize(i);
  flags.SetSize(i);
  RepairAverages(out);
  return i;
}

// Returns 0 when the record or its day information is not ready, and 1 with an empty series when
// there are no bars. pSrc must not point into m_aKLinesFull, which is emptied before it is read;
// the callers pass m_aKLinesCompare.
int CIoViewTrend::BuildTrendSeries(T_MerchNodeUserData* pData, CGmtTime now, const CKLine* pSrc, int iCount)
{
  if (!pData) return 0;
  pData->m_aKLinesFull.RemoveAll();
  pData->m_aKLinesShowDataFlag.RemoveAll();
  if (iCount <= 0) return 1;
  const T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
  if (!info.m_bInit) return 0;
  T_TrendSeriesWalk walk;
  // The view's days, and in half-session mode the main record's session, are used for overlays
  // too. All records therefore share one minute grid, while the base price and the previous hold
  // are their own.
  walk.pDays = &m_aTrendDayTimes;
  walk.m_bHalfSession = m_bHalfSession != 0;
  if (walk.m_bHalfSession) walk.m_bHasSession = GetCurSessionRange(walk.m_SessionOpen, walk.m_SessionClose) != 0;
  walk.m_Now = now;
  walk.m_FirstOpen = info.m_MarketIOCTime.m_TimeOpen.m_Time;
  walk.m_fBase = pData->bMainMerch ? GetTrendBasePrice() : info.GetPrevReferPrice();
  walk.m_fPrevHold = info.GetPrevHold();
  walk.m_iCapacityHint = CountDayMinutes(info.m_MarketIOCTime);
  CArray<DWORD> flags;
  WalkTrendMinutes(walk, pSrc, iCount, pData->m_aKLinesFull, flags);
  pData->m_aKLinesShowDataFlag.Copy(flags);
  return 1;
}

// Splits the day so that a break belongs to the session before it. With sessions 09:31 to 11:30
// and 13:01 to 15:00, a now of 12:10 gives the first session, and its segment ends at 13:01. A
// time past the day's end stays with the last session. Before the first segment, or without
// sessions, the result is false and the outputs are not written.
bool CIoViewTrend::FindDaySegment(const CMarketIOCTimeInfo& day, CGmtTime now, bool bFromOpen, CGmtTime& segBegin,
                                  CGmtTime& segEnd, CGmtTime& sessionOpen, CGmtTime& sessionClose)
{
  const int sessions = (int)day.m_aOCTimes.GetSize() / 2;
  for (int k = 0; k < sessions; k++) {
    const CGmtTime begin = k == 0 ? (bFromOpen ? day.m_TimeOpen.m_Time : day.m_TimeInit.m_Time) : day.m_aOCTimes[2 * k];
    const CGmtTime end = k + 1 < sessions ? day.m_aOCTimes[2 * (k + 1)] : day.m_TimeEnd.m_Time;
    const bool last = k + 1 == sessions;
    if (now >= begin && (now < end || (last && (now <= end || now > end)))) {
      segBegin = begin;
      // The search above still uses the day's end; bFromOpen changes just the end handed back for
      // the last session to the close.
      segEnd = last && bFromOpen ? day.m_TimeClose.m_Time : end;
      sessionOpen = day.m_aOCTimes[2 * k];
      sessionClose = day.m_aOCTimes[2 * k + 1];
      return true;
    }
  }
  return false;
}

// The window used to pick bars. For a whole chart it runs from the open of the oldest day, stored
// last, to the end of the newest, stored first. In half-session mode it is the segment around the
// server time, which may start before the session's open.
int CIoViewTrend::GetTrendTimeRange(CGmtTime& begin, CGmtTime& end) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return 0;
  const T_TrendTradingDayInfo& info = m_aMerchDatas[0]->m_TrendTradingDayInfo;
  if (!info.m_bInit) return 0;
  if (!m_bHalfSession) {
    begin = info.m_MarketIOCTime.m_TimeOpen.m_Time;
    end = info.m_MarketIOCTime.m_TimeEnd.m_Time;
    if (!m_aTrendDayTimes.IsEmpty()) {
      begin = m_aTrendDayTimes[m_aTrendDayTimes.GetSize() - 1].m_TimeOpen.m_Time;
      end = m_aTrendDayTimes[0].m_TimeEnd.m_Time;
    }
    return 1;
  }
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
  CGmtTime open;
  CGmtTime close;
  return FindDaySegment(info.m_MarketIOCTime, now, false, begin, end, open, close) ? 1 : 0;
}

// Gives the trading times of the current session and discards the wider segment; the walk needs
// exact opening and closing minutes. Outside half-session mode it returns 0.
int CIoViewTrend::GetCurSessionRange(CGmtTime& open, CGmtTime& close) const
{
  if (!m_bHalfSession || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return 0;
  const T_TrendTradingDayInfo& info = m_aMerchDatas[0]->m_TrendTradingDayInfo;
  if (!info.m_bInit) return 0;
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
  CGmtTime begin;
  CGmtTime end;
  return FindDaySegment(info.m_MarketIOCTime, now, false, begin, end, open, close) ? 1 : 0;
}

// Unlike GetTrendTimeRange, this starts at the open and finishes at the close, and without
// half-session mode it covers the record's own day even if several days are shown.
int CIoViewTrend::GetCurSegmentRange(CGmtTime& begin, CGmtTime& end) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return 0;
  const T_TrendTradingDayInfo& info = m_aMerchDatas[0]->m_TrendTradingDayInfo;
  if (!info.m_bInit) return 0;
  if (!m_bHalfSession) {
    begin = info.m_MarketIOCTime.m_TimeOpen.m_Time;
    end = info.m_MarketIOCTime.m_TimeClose.m_Time;
    return 1;
  }
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
  CGmtTime open;
  CGmtTime close;
  return FindDaySegment(info.m_MarketIOCTime, now, true, begin, end, open, close) ? 1 : 0;
}

// With bAll false the overlays and the auction nodes survive, while the two extra curves are
// emptied either way. It also empties m_aKLinesCompare, so a caller has to fill that list
// afterwards.
void CIoViewTrend::ClearLocalData(bool bAll)
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || (!bAll && !pData->bMainMerch)) continue;
    pData->m_aKLinesCompare.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aKLinesShowDataFlag.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
    ClearIndexNodes(pData);
  }
  for (CChartCurve* curve : {m_pLongShortCurve, m_pGeneralNormalCurve})
    if (curve && curve->GetNodes()) curve->GetNodes()->RemoveAll();
  if (bAll && m_pAuctionNodes) m_pAuctionNodes->RemoveAll();
}

// Returns 1 also when the chart ends up empty, which is a valid outcome; 0 means the update could
// not be completed. The order is fixed: days, window, bars, series, indicators, shown nodes,
// colours.
int CIoViewTrend::UpdateMainTrendData()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return 0;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  CMerch* merch = pData->m_pMerchNode;
  T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
  // Both prices at zero means they are not known yet, so each update tries again until they are.
  if (info.m_fPricePrevClose == 0.0f && info.m_fPricePrevAvg == 0.0f) info.RecalcPrice(merch);
  if (info.m_fHoldPrev == 0.0f) info.RecalcHold(merch);
  // Days still missing from a multi-day chart come as the day K-lines arrive.
  if (m_aTrendDayTimes.GetSize() < m_iTrendDayCount) ExtendTrendDays();
  // Whatever the outcome, a new first or last minute on screen re-arms the overlays' refresh.
  CUpdateShowDataChangeGuard showGuard(this, pData, TrendShownNodes);

  auto emptyAll = [&]() {
    pData->m_aKLinesCompare.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aKLinesShowDataFlag.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
  };
  int index = -1;
  CMerchKLineNode* node = nullptr;
  merch->FindMerchKLineNode(EKTBMinute, index, node);
  if (!node || node->m_aKLines.IsEmpty()) {
    emptyAll();
    ClearIndexNodes(pData);
    UpdateNoTradeYet();
    return 1;
  }
  CGmtTime begin;
  CGmtTime end;
  if (!GetTrendTimeRange(begin, end)) return 0;
  // The session shown moves on with the server time: its title follows.
  if (m_bHalfSession) UpdateTrendTitle();
  const CKLine* bars = node->m_aKLines.GetData();
  const int count = (int)node->m_aKLines.GetSize();
  const int first = FindKLineAtOrAfter(bars, count, begin);
  const int last = FindKLineAtOrBefore(bars, count, end);
  // No bar in the window: when one bar lies before it and the next after it, first is 1 and last
  // is 0.
  if (first < 0 || last < first) {
    emptyAll();
    ClearLocalData(false);
    UpdateNoTradeYet();
    return 1;
  }
  // This must stay ahead of the copying, since it empties the list that is filled next.
  ClearLocalData(false);
  pData->m_aKLinesCompare.SetSize(0, 100);
  for (int k = first; k <= last; k++) pData->m_aKLinesCompare.Add(bars[k]);
  // A day the merchandise did not trade in gets its flat minutes after the earlier days' real ones.
  const INT_PTR copied = pData->m_aKLinesCompare.GetSize();
  if (IsNoTradeYet()) FillNoTradeMinutes();
  const bool filled = pData->m_aKLinesCompare.GetSize() != copied;
  if (pData->m_aKLinesCompare.IsEmpty()) return 1;

  // Without view data, now is the largest signed 32-bit time, so the walk is not cut short at a
  // current minute.
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime(0x7FFFFFFF);
  BuildTrendSeries(pData, now, pData->m_aKLinesCompare.GetData(), (int)pData->m_aKLinesCompare.GetSize());
  const int size = (int)pData->m_aKLinesFull.GetSize();
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++)
    ComputeRegionIndex(this, this, pData->aIndexs[k]->pRegion, pData, pData->aIndexs[k], 0, size, 1);
  // The indicators are computed over the whole list, and so is the window they are shown in.
  pData->m_iShowPosInFullList = 0;
  pData->m_iShowCountInFullList = size;
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    pData->aIndexs[k]->m_iShowPosInFullList = 0;
    pData->aIndexs[k]->m_iShowCountInFullList = size;
  }
  // Colouring and blanking below change nodes of the indicators, so they follow once those are
  // computed and shown; done earlier, their changes could be overwritten.
  if (!pData->UpdateShowData(0, size)) return 0;
  ColourVolumeByMinuteBS(pData);
  // The indicators draw nothing over the flat minutes, from the day's open on.
  if (filled) BlankIndexNodesFrom(FirstKLineFromDayOpen());
  SetRedrawFlags(KRedrawAll);
  return 1;
}

// The overlay counterpart of UpdateMainTrendData: its bars are cut to the main record's window,
// and no indicators are computed. The pending entry is removed first, so it is gone even when the
// update ends early.
int CIoViewTrend::UpdateCmpTrendData(T_MerchNodeUserData* pData)
{
  if (!pData || m_aMerchDatas.IsEmpty() || pData == m_aMerchDatas[0] || !pData->m_pMerchNode) return 0;
  RemovePendingCmpMerch(pData->m_pMerchNode);
  T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
  if (info.m_fPricePrevClose == 0.0f && info.m_fPricePrevAvg == 0.0f) info.RecalcPrice(pData->m_pMerchNode);
  auto emptyAll = [&]() {
    pData->m_aKLinesCompare.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
    pData->m_iShowPosInFullList = pData->m_iShowCountInFullList = 0;
    return 1;
  };
  int index = -1;
  CMerchKLineNode* node = nullptr;
  pData->m_pMerchNode->FindMerchKLineNode(EKTBMinute, index, node);
  if (!node || node->m_aKLines.IsEmpty()) return emptyAll();
  CGmtTime begin;
  CGmtTime end;
  if (!GetTrendTimeRange(begin, end)) return 0;
  const CKLine* bars = node->m_aKLines.GetData();
  const int count = (int)node->m_aKLines.GetSize();
  const int first = FindKLineAtOrAfter(bars, count, begin);
  const int last = FindKLineAtOrBefore(bars, count, end);
  if (first < 0 || last < first) return emptyAll();
  pData->m_aKLinesCompare.RemoveAll();
  for (int k = first; k <= last; k++) pData->m_aKLinesCompare.Add(bars[k]);
  const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime(0x7FFFFFFF);
  BuildTrendSeries(pData, now, pData->m_aKLinesCompare.GetData(), (int)pData->m_aKLinesCompare.GetSize());
  return pData->UpdateShowData(0, (int)pData->m_aKLinesFull.GetSize());
}

// Works on a one-day chart alone. Records and nodes are stepped through together, so both must be
// in ascending time order.
void CIoViewTrend::ColourVolumeByMinuteBS(T_MerchNodeUserData* pData)
{
  if (!pData || m_iTrendDayCount != 1 || pData->m_aKLinesFull.IsEmpty() || !pData->m_pMerchNode) return;
  const CArray<T_MinuteBS, const T_MinuteBS&>& records = pData->m_pMerchNode->m_aMinuteBS;
  if (records.IsEmpty()) return;
  const CMarketIOCTimeInfo& day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
  const CArray<CKLine>& lines = pData->m_aKLinesFull;
  const int a0 = FindKLineAtOrAfter(lines.GetData(), (int)lines.GetSize(), day.m_TimeInit.m_Time);
  const int b0 = FindKLineAtOrBefore(lines.GetData(), (int)lines.GetSize(), day.m_TimeEnd.m_Time);
  if (a0 < 0 || b0 < 0) return;
  const int64_t t0 = lines[a0].m_TimeCurrent.GetTime();
  const int64_t t1 = lines[b0].m_TimeCurrent.GetTime();
  int r = 0;
  while (r < records.GetSize() && records[r].m_Time < t0) r++;
  // No record falls within the minutes shown, so the nodes keep the colours they have.
  if (r >= records.GetSize() || records[r].m_Time > t1) return;
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    T_IndexParam* pIndex = pData->aIndexs[k];
    if (pIndex->m_strIndexName != L"VOLFS") continue;
    for (INT_PTR l = 0; l < pIndex->m_aIndexLines.GetSize(); l++) {
      CNodeSequence* nodes = pIndex->m_aIndexLines[l].m_pNodesShow;
      if (!nodes) continue;
      const int size = nodes->GetSize();
      const int a = nodes->NearestIndexOfId(t0);
      const int b = nodes->NearestIndexOfId(t1);
      if (a < 0) continue;
      for (int n = a; n < size; n++) {
        CNodeData& node = nodes->m_aNodes[n];
        // The neutral class is set first, so a minute without a record, or one after the last
        // minute of the day, does not keep an old colour.
        node.m_bNodeColor = 1;
        node.m_clrNode = CNodeData::KColorClass2;
        if (n > b) continue;
        // Whole minutes are compared, so a record of 09:31:20 still matches the node of 09:31:00.
        const int64_t minute = node.m_iID / 60;
        while (r < records.GetSize() && records[r].m_Time / 60 < minute) r++;
        if (r < records.GetSize() && records[r].m_Time / 60 == minute) {
          // The first volume is the seller-initiated one, the second the buyer-initiated one.
          const float d = records[r].m_fSellInitiated - records[r].m_fBuyInitiated;
          // Differences up to 0.1 either way count as balanced. Sell 120 against buy 100 gives 20
          // and class 3; the reverse gives -20 and class 1.
          node.m_clrNode = d > 0.1f ? CNodeData::KColorClass3 : d < -0.1f ? CNodeData::KColorClass1 : CNodeData::KColorClass2;
          r++;
        }
      }
    }
  }
}
