// The K-line view's start date ("设定初始K线"): the chart shows the bars from a chosen date (and time) to the newest.
// When the start bar is not held yet, range requests go back from the start to the oldest bar held; each retry
// waits for the answer of the one before (or a few seconds), moves the start one more day back (over holidays)
// and the retries are bounded: a start the server never has ends with the window at the oldest bar held.
//
// The start is typed on the bars' own clock (a market's clock read as UTC), so its date and time are taken as
// they are; a date alone names the market's first open of that day. The zooms keep no window before the start bar.
// Also here: Home / End over the sub-chart's indicator list and the two pointer modes.

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "ioview/TavrinView.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Cursor.h"

namespace {

// The mainland markets' first open (09:30) for a market without sessions.
constexpr int KStartDefaultOpenMinute = 9 * 60 + 30;

bool KLineReadStartDay(const CString& text, int& y, int& m, int& d)
{
  if (std::swscanf(text.GetString(), L"%d-%d-%d", &y, &m, &d) != 3) return false;
  return y >= 1971 && y <= 3000 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

bool KLineReadStartClock(const CString& text, int& h, int& mi, int& s)
{
  if (std::swscanf(text.GetString(), L"%d:%d:%d", &h, &mi, &s) != 3) return false;
  return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// The date the start names: the typed date when the day is in use, else today's.
bool KLineStartDate(int bUseDay, const CString& StrDay, CGmtTime today, int& y, int& m, int& d)
{
  if (bUseDay) return KLineReadStartDay(StrDay, y, m, d);
  // A time alone: the stored date when it reads, else today (the text is the date the start was set on).
  if (KLineReadStartDay(StrDay, y, m, d)) return true;
  y = today.GetYear();
  m = today.GetMonth();
  d = today.GetDay();
  return true;
}

int KLineMarketOpenMinute(const CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pMarket) return KStartDefaultOpenMinute;
  int init = 0, open = 0, close = 0;
  pMerch->m_pMarket->GetInitOpenCloseTime(init, open, close);
  return open > 0 ? open : KStartDefaultOpenMinute;
}

}  // namespace

// The start is typed on the market's clock, the one the bars are stamped on, and taken as it reads: moving it by
// the zone's 8 hours, as for bars stamped in UTC, would locate a bar 8 hours before the one typed.
bool CIoViewKLine::StartTargetTime(int bUseDay, const CString& StrDay, int bUseTime, const CString& StrTime,
                                   int iOpenMinute, CGmtTime today, CGmtTime& out)
{
  if (!bUseDay && !bUseTime) return false;
  int y = 0, m = 0, d = 0;
  if (!KLineStartDate(bUseDay, StrDay, today, y, m, d)) return false;
  int h = iOpenMinute / 60, mi = iOpenMinute % 60, s = 0;
  if (bUseTime && !KLineReadStartClock(StrTime, h, mi, s)) return false;
  out = CGmtTime(y, m, d, h, mi, s);
  return true;
}

bool CIoViewKLine::StartRequestTime(int bUseDay, const CString& StrDay, int bUseTime, const CString& StrTime,
                                    int iDaysBack, CGmtTime today, CGmtTime& out)
{
  if (!bUseDay && !bUseTime) return false;
  int y = 0, m = 0, d = 0;
  if (!KLineStartDate(bUseDay, StrDay, today, y, m, d)) return false;
  d -= std::max(0, iDaysBack);
  if (d < 1) {
    d = 28;
    if (--m < 1) {
      m = 12;
      y--;
    }
  }
  int h = 0, mi = 0, s = 0;
  if (bUseTime && !KLineReadStartClock(StrTime, h, mi, s)) return false;
  out = CGmtTime(y, m, d, h, mi, s);
  return true;
}

bool CIoViewKLine::HasStartPosition() const
{
  const T_KLineBParam& p = m_KLineBParam;
  if (p.m_iMarketId < 0 || p.m_StrMerchCode.IsEmpty() || (!p.m_bUseDay && !p.m_bUseTime)) return false;
  // The start belongs to the merchandise it was set for.
  const T_MerchNodeUserData* pData = MainData();
  const CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
  return pMerch && pMerch->m_iMarketId == p.m_iMarketId && pMerch->m_StrCode.CompareNoCase(p.m_StrMerchCode) == 0;
}

int CIoViewKLine::FindStartIndex() const
{
  const T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return -1;
  const T_KLineBParam& p = m_KLineBParam;
  CGmtTime today;
  GetViewDataServerTime(today);
  CGmtTime target;
  if (!StartTargetTime(p.m_bUseDay, p.m_UseDayStr.Format(L"%Y-%m-%d"), p.m_bUseTime, p.m_UseTimeStr.Format(L"%H:%M:%S"), KLineMarketOpenMinute(pData->m_pMerchNode),
                       today, target))
    return -1;
  int found = -1;
  for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); i++) {
    if (pData->m_aKLinesFull[i].m_TimeCurrent > target) break;
    found = (int)i;
  }
  return found;
}

int CIoViewKLine::RequestFromStart(int iDaysBack)
{
  const T_KLineBParam& p = m_KLineBParam;
  if ((!p.m_bUseDay && !p.m_bUseTime) || m_aMerchDatas.IsEmpty()) return 0;
  CGmtTime serverTime;
  GetViewDataServerTime(serverTime);
  CGmtTime start;
  if (!StartRequestTime(p.m_bUseDay, p.m_UseDayStr.Format(L"%Y-%m-%d"), p.m_bUseTime, p.m_UseTimeStr.Format(L"%H:%M:%S"), iDaysBack, serverTime, start)) return 0;
  const int userMinutes = m_aMerchDatas[0]->m_iTimeUserMultipleMinutes;
  const int userDays = m_aMerchDatas[0]->m_iTimeUserMultipleDays;
  int sent = 0;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch) continue;
    int built = 0;
    E_KLineTypeBase base = EKTBDay;
    int multiple = 1;
    if (!GetTimeIntervalInfo(userMinutes, userDays, pData->m_eTimeIntervalFull, built, base, multiple)) return 0;
    if (pData->m_eTimeIntervalCompare != built) {
      pData->m_eTimeIntervalCompare = built;
      pData->m_aKLinesCompare.RemoveAll();
    }
    // Up to the oldest bar held, the server's time when none is held: the bars run on the market's clock, which
    // the machine's UTC clock lags by the zone's hours (a range up to it would leave out the day's newest bars).
    CGmtTime end = serverTime;
    if (!m_bForceRequest) {
      const int shown = pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
      if (pData->m_aKLinesCompare.GetSize() < shown) return 0;
      if (!pData->m_aKLinesCompare.IsEmpty()) {
        end = pData->m_aKLinesCompare[0].m_TimeCurrent;
        if (end <= start) return 0;
      }
    }
    CMmiReqMerchKLine req;
    req.m_iMarketId = pMerch->m_iMarketId;
    req.m_StrCode = pMerch->m_StrCode;
    req.m_eKLineTypeBase = base;
    req.m_eReqType = ERTTimeRange;
    req.m_TimeStart = start;
    req.m_TimeEnd = end;
    m_pLastKLineRequest = std::make_unique<CMmiReqMerchKLine>(req);
    m_iKLineRequests++;
    DoRequestViewData(req);
    CMmiReqRealtimePrice price;
    price.m_iMarketId = pMerch->m_iMarketId;
    price.m_StrCode = pMerch->m_StrCode;
    DoRequestViewData(price);
    if (!IsFuturesLike(pMerch)) {
      CMmiReqPublicFile finance;
      finance.m_iMarketId = pMerch->m_iMarketId;
      finance.m_StrCode = pMerch->m_StrCode;
      finance.m_eFileType = EPFTFinance;
      DoRequestViewData(finance);
      RequestMainMines(pData, serverTime);
    }
    sent++;
  }
  if (!sent) return 0;
  RequestWeightFiles();
  m_KLineBParam.m_iLocateState = 2;
  m_bLocateAwaiting = 1;
  m_iLocateWaitTicks = 0;
  return 1;
}

int CIoViewKLine::CheckStartLoaded()
{
  if (HasStartPosition() && FindStartIndex() >= 0) {
    m_KLineBParam.m_iLocateState = 3;
    return 1;
  }
  m_iLocateRetries++;
  return 0;
}

int CIoViewKLine::LocateStart()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return 0;
  const int i = FindStartIndex();
  if (i < 0) return 0;
  const int bars = (int)pData->m_aKLinesFull.GetSize();
  const int count = std::min(bars - i, KMaxNodeNumber);
  m_iNodeNumber = std::max(count, 1);
  m_KLineBParam.m_iLocateState = 0;
  if (!SetShowRange(i, count)) return 0;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

void CIoViewKLine::StartLocateTimer()
{
  if (m_uLocateTimer == 0) m_uLocateTimer = GetSafeHwnd() ? SetTimer(KTimerLocate, KLocateMs) : KTimerLocate;
  m_iLocateRetries = 0;
}

void CIoViewKLine::StopLocateTimer()
{
  if (m_uLocateTimer != 0 && GetSafeHwnd()) KillTimer(KTimerLocate);
  m_uLocateTimer = 0;
  m_iLocateRetries = 0;
  m_bLocateAwaiting = 0;
  m_iLocateWaitTicks = 0;
}

void CIoViewKLine::OnLocateTimer()
{
  T_KLineBParam& p = m_KLineBParam;
  if (!p.m_bUseDay && !p.m_bUseTime) {
    p.m_iLocateState = 0;
    StopLocateTimer();
    return;
  }
  switch (p.m_iLocateState) {
    case 2: {
      // One request at a time: the next waits for the answer to this one, or a few seconds.
      if (m_bLocateAwaiting && ++m_iLocateWaitTicks < KLocateAnswerTicks) return;
      m_bLocateAwaiting = 0;
      if (CheckStartLoaded()) return;
      if (m_iLocateRetries > KMaxLocateRetries) {
        // The server has nothing at the start: the chart starts at the oldest bar held.
        p.m_iLocateState = 0;
        StopLocateTimer();
        if (T_MerchNodeUserData* pData = MainData(); pData && !pData->m_aKLinesFull.IsEmpty()) {
          const int count = std::min((int)pData->m_aKLinesFull.GetSize(), KMaxNodeNumber);
          m_iNodeNumber = count;
          SetShowRange(0, count);
          SetRedrawFlags(KRedrawAll);
          ScheduleRedraw();
        }
        return;
      }
      RequestFromStart(m_iLocateRetries);
      return;
    }
    case 3: LocateStartBar(); return;
    default: StopLocateTimer(); return;
  }
}

// ---- zooms with a start position ----------------------------------------------------------------------------------

int CIoViewKLine::ZoomOutFromStart()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return 0;
  const int B = (int)pData->m_aKLinesFull.GetSize();
  int N = m_iNodeNumber;
  if (N > B) return 0;
  int next = (int)(N / 0.75 + 0.5);
  next = std::min({next, N + KMaxZoomStep, KMaxNodeNumber});
  if (next == N || B == 0) return 0;
  N = next;
  const int start = FindStartIndex();
  int first = 0;
  int count = N;
  const int crossBar = CrossBarIndex();
  if (crossBar >= 0) {
    if (N % 2 == 0) N++;
    const int i = crossBar;
    first = i - N / 2;
    count = N;
    // Centred on a bar near the start bar: every bar from the start to the newest.
    if (start >= 0 && first < start) {
      first = start;
      count = B - first;
    }
    if (first <= 0) {
      first = std::max(start, 0);
      if (N >= B) count = B - first;
    } else if (i + N / 2 >= B) {
      // Past the newest bar: the window ends there.
      const int c = std::max(1, N);
      first = c < B ? std::max(B - c, start) : std::max(start, 0);
      count = B - first;
    }
  } else {
    // The left edge stays.
    const int old = pData->m_iShowPosInFullList;
    const bool atEnd = old + pData->m_iShowCountInFullList >= B;
    count = std::max(1, N);
    if (!atEnd && old >= 0 && old < B && N < B - old)
      first = old;
    else
      first = count < B ? B - count : 0;
  }
  if (first < 0) first = 0;
  if (start >= 0 && first < start) first = start;
  count = std::min(count, B - first);
  // N is the window's length: without the cross the bars shown, with it at least those (every bar from the start
  // bar holds more than N), so that a rebuild at the newest bar (older bars arriving) keeps the same window.
  m_iNodeNumber = crossBar >= 0 ? std::max(N, count) : count;
  if (!SetShowRange(first, count)) return 0;
  KeepCrossOnBar(crossBar);
  return 1;
}

int CIoViewKLine::ZoomInFromStart()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return 0;
  const int B = (int)pData->m_aKLinesFull.GetSize();
  const int S = pData->m_iShowCountInFullList;
  int N = std::max((int)(S * 0.75 + 0.5), KMinNodeNumber);
  if (N >= S || B == 0) return 0;
  const int start = FindStartIndex();
  int first = 0;
  const int crossBar = CrossBarIndex();
  if (crossBar >= 0) {
    if (N % 2 == 0) N++;
    first = crossBar - N / 2;
    int last = crossBar + N / 2;
    if (first < 0) {
      first = 0;
      last = N - 1;
    }
    if (last >= B) first = B - N;
  } else {
    const int old = pData->m_iShowPosInFullList;
    const bool atEnd = old + S >= B;
    if (!atEnd && old >= 0 && old < B && N < B - old)
      first = old;
    else
      first = N < B ? B - N : 0;
  }
  if (first < 0) first = 0;
  if (start >= 0 && first < start) first = start;
  const int count = std::min(N, B - first);
  m_iNodeNumber = N;
  if (!SetShowRange(first, count)) return 0;
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  KeepCrossOnBar(crossBar);
  return 1;
}

// ---- Home / End ---------------------------------------------------------------------------------------------------

void CIoViewKLine::OnHomeEnd(bool bHome)
{
  if (!m_pRegionMain) return;
  const bool bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (!bCtrl && !m_pRegionMain->IsActiveCross()) {
    CycleRegionIndex(bHome ? TRUE : FALSE);
    return;
  }
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() == 0) return;
  const int count = pData->m_pKLinesShow->GetSize();
  SetActiveCross(TRUE);
  m_pRegionMain->SetCrossIndex(bHome ? 0 : count - 1);
  PlaceCrossByKey(false);
}

void CIoViewKLine::CycleRegionIndex(BOOL bPrevious)
{
  if (m_iCurSubRegionIndex < 0 || m_iCurSubRegionIndex >= (int)m_aSubRegions.GetSize()) m_iCurSubRegionIndex = 0;
  T_MerchNodeUserData* pData = MainData();
  if (!pData || m_aSubRegions.IsEmpty()) return;
  CChartRegion* pRegion = m_aSubRegions[m_iCurSubRegionIndex].m_pSubRegionMain;
  if (!pRegion) return;
  CStringArray names;
  GetChartFormulaEngine()->GetIndexNames((uint32_t)GetTimeIntervalFlag(pData->m_eTimeIntervalFull) | KFormulaSubChart,
                                         names, GetMerchKind(pData->m_pMerchNode));
  if (names.IsEmpty()) return;
  CString current;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == pRegion) {
      current = pData->aIndexs[i]->m_strIndexName;
      break;
    }
  int p = -1;
  for (INT_PTR i = 0; i < names.GetSize(); i++)
    if (names[i] == current) {
      p = (int)i;
      break;
    }
  const int n = (int)names.GetSize();
  int next = 0;
  if (p >= 0) next = bPrevious ? (p - 1 + n) % n : (p + 1) % n;
  PutIndexInRegion(names[next], pRegion);
}

// ---- pointer modes ------------------------------------------------------------------------------------------------

void CIoViewKLine::SetPointerModeA(BOOL bOn)
{
  const int on = bOn ? 1 : 0;
  if (m_bPointerModeA == on) return;
  m_bPointerModeB = 0;
  m_bPointerModeA = on;
  m_uPointerCursor = on ? KCursorPointerA : 0;
  ::SetCursor(on ? CTavrinView::LoadSplitCursor(KCursorPointerA) : ::LoadCursor(nullptr, IDC_ARROW));
}

void CIoViewKLine::SetPointerModeB(BOOL bOn)
{
  const int on = bOn ? 1 : 0;
  if (m_bPointerModeB == on) return;
  m_bPointerModeA = 0;
  m_bPointerModeB = on;
  m_uPointerCursor = on ? KCursorPointerB : 0;
  ::SetCursor(on ? CTavrinView::LoadSplitCursor(KCursorPointerB) : ::LoadCursor(nullptr, IDC_ARROW));
}
