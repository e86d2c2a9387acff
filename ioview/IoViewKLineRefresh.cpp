// The rebuild of the K-line view's main record: the merchandise's cached bars of the base kind, adjusted for
// ex-rights events, combined into the shown period, the window of bars on screen placed, the indicators computed
// over it and the regions laid out. Also the period and user-cycle changes and the moving of the window.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "common/TraceText.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/KLineCombine.h"
#include "model/KLineSearch.h"
#include "model/KLineWeight.h"
#include "model/Market.h"
#include "model/Merch.h"

namespace {

// The combination a period's bars are made with from its base kind's bars; false for a period that takes those
// bars as they are (copies set) or that cannot be combined (copies clear).
bool CombinationOf(int iInterval, int iUserMinutes, int iUserDays, const CMerch* pMerch, T_KLineCombination& how,
                   bool& copies)
{
  copies = false;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(iUserMinutes, iUserDays, iInterval, built, base, multiple)) return false;
  switch (iInterval) {
    case ENTIMinute:
    case ENTIDay:
    case ENTIMinute5:
    case ENTIMinute60:
    case ENTIMonth: copies = true; return false;
    case ENTIMinute10:
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinuteUser: {
      if (multiple == 1) {
        copies = true;
        return false;
      }
      const CMarket* market = pMerch ? pMerch->m_pMarket : nullptr;
      if (!market || market->m_aOpenCloseTimes.IsEmpty()) return false;
      how.eKind = T_KLineCombination::EKCMinutes;
      // The combiner takes the length in minutes of the bars it builds.
      how.iCount = iInterval == ENTIMinuteUser ? iUserMinutes : (iInterval == ENTIMinute10 ? 10 : iInterval == ENTIMinute15 ? 15 : 30);
      how.iTimeInit = market->m_iTimeInit;
      how.aSessions.Copy(market->m_aOpenCloseTimes);
      return true;
    }
    case ENTIDayUser: how.eKind = T_KLineCombination::EKCDays; how.iCount = multiple; return true;
    case ENTIWeek: how.eKind = T_KLineCombination::EKCWeek; how.iCount = 1; return true;
    case ENTIQuarter: how.eKind = T_KLineCombination::EKCMonths; how.iCount = 3; return true;
    case ENTIYear: how.eKind = T_KLineCombination::EKCMonths; how.iCount = 12; return true;
    default: return false;
  }
}

// The combination of source into out, out (and starts) first given room for about the combined bars (the first
// bar takes it), then growing by the array's own steps again.
bool CombineWithRoom(const T_KLineCombination& how, const CArray<CKLine>& source, CArray<CKLine>& out,
                     CArray<int>* starts)
{
  const INT_PTR n = source.GetSize();
  INT_PTR estimate = 0;
  switch (how.eKind) {
    case T_KLineCombination::EKCMinutes: break;
    case T_KLineCombination::EKCDays:
    case T_KLineCombination::EKCMonths: estimate = n / std::max(how.iCount, 1); break;
    case T_KLineCombination::EKCWeek: estimate = n / 4; break;
  }
  if (estimate > 0) {
    out.SetSize(0, estimate + 8);
    if (starts) starts->SetSize(0, estimate + 8);
  }
  const bool done = CombineKLines(how, source, out, 0, starts);
  if (estimate > 0) {
    out.SetSize(out.GetSize(), 0);
    if (starts) starts->SetSize(starts->GetSize(), 0);
  }
  return done;
}

}  // namespace

bool CIoViewKLine::BuildFinalBars(const CArray<CKLine>& native, int iInterval, int iUserMinutes, int iUserDays,
                                  const CMerch* pMerch, int iWeightType, bool bAdjustVolume, CArray<CKLine>& out,
                                  CArray<int>* starts)
{
  if (starts) starts->RemoveAll();
  T_KLineCombination how;
  bool copies = false;
  const bool combines = CombinationOf(iInterval, iUserMinutes, iUserDays, pMerch, how, copies);
  if (!combines && !copies) {
    out.RemoveAll();
    return false;
  }

  // Ex-rights: mode 0 forward, 1 backward, 2 none; a merchandise without events keeps its raw bars.
  CArray<CKLine> adjusted;
  const CArray<CKLine>* source = &native;
  if (pMerch && iWeightType != 2 && !pMerch->m_aWeightDatas.IsEmpty() && !IsFuturesLike(pMerch)) {
    if (WeightKLines(native, pMerch->m_aWeightDatas, iWeightType == 0, adjusted, bAdjustVolume)) source = &adjusted;
  }
  // out keeps its room where the bars are copied into it.
  if (copies) {
    out.Copy(*source);
    return true;
  }
  return CombineWithRoom(how, *source, out, starts);
}

namespace {

// The same bar to its bits: time, the eight values and both extra values, which lie one after the other from the
// bar's start with no gap between them.
bool SameBar(const CKLine& a, const CKLine& b)
{
  static_assert(offsetof(CKLine, m_TimeCurrent) == 0 && sizeof(CGmtTime) == 8);
  static_assert(offsetof(CKLine, m_fPriceOpen) == 8 && offsetof(CKLine, m_fHold) == 8 + 7 * sizeof(float));
  static_assert(offsetof(CKLine, m_sExtra1) == 40 && offsetof(CKLine, m_sExtra2) == 42);
  return std::memcmp(&a, &b, 44) == 0;
}

// A recomputation that did not come takes no word about the bars into a later one.
void ForgetBarsKept(T_MerchNodeUserData* pData)
{
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i]) pData->aIndexs[i]->m_iBarsKept = -1;
}

}  // namespace

bool CIoViewKLine::PlaceWindow(int iBars, int iNodeNumber, bool bAtEnd, int iOldFirstIndex, int& iFirst, int& iCount)
{
  iFirst = 0;
  iCount = 0;
  if (iBars <= 0) return false;
  const int W = std::max(iNodeNumber, 1);
  if (!bAtEnd && iOldFirstIndex >= 0 && iBars - iOldFirstIndex > W) {
    iFirst = iOldFirstIndex;
    iCount = W;
    return true;
  }
  if (W < iBars) {
    iFirst = iBars - W;
    iCount = W;
  } else {
    iFirst = 0;
    iCount = iBars;
  }
  return true;
}

int CIoViewKLine::GetShownTimeRange(CGmtTime& first, CGmtTime& last) const
{
  first = CGmtTime(0);
  last = CGmtTime(0);
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return 1;
  const int n = (int)pData->m_aKLinesFull.GetSize();
  const int pos = pData->m_iShowPosInFullList;
  const int count = pData->m_iShowCountInFullList;
  if (n == 0 || count <= 0 || pos < 0 || pos + count > n) return 1;
  first = pData->m_aKLinesFull[pos].m_TimeCurrent;
  last = pData->m_aKLinesFull[pos + count - 1].m_TimeCurrent;
  return pos + count == n ? 1 : 0;
}

void CIoViewKLine::ComputeIndexes(T_MerchNodeUserData* pData)
{
  const int first = pData->m_iShowPosInFullList;
  const int end = first + pData->m_iShowCountInFullList;
  bool screenFailed = false;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    T_IndexParam* pIndex = pData->aIndexs[i];
    if (!pIndex || !pIndex->pRegion) continue;
    const bool screen = pIndex->m_pContent && pIndex->m_pContent->UsesScreenRange();
    const int computed = ComputeRegionIndex(this, this, pIndex->pRegion, pData, pIndex, first, end, 0);
    // Any of them that failed keeps the retry going (one that computes does not call off another's).
    screenFailed = screenFailed || (screen && !computed);
  }
  if (!GetSafeHwnd()) return;
  m_bFormulaRefresh = screenFailed ? 1 : 0;
  KillTimer(KTimerFormulaRefresh);
  if (m_bFormulaRefresh) SetTimer(KTimerFormulaRefresh, KFormulaRefreshMs);
}

int CIoViewKLine::UpdateMainMerchKLine(T_MerchNodeUserData* pData, bool bForce)
{
  if (IsCreatedFromXml() && !IsCreateFinished() && !GetSafeHwnd()) return 1;
  if (!pData || pData != MainData()) return 0;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, pData->m_eTimeIntervalFull,
                           built, base, multiple))
    return 0;
  CMerch* pMerch = pData->m_pMerchNode;
  if (!pMerch) return 0;
  pData->m_eTimeIntervalCompare = built;

  CGmtTime oldFirst;
  CGmtTime oldLast;
  const bool bAtEnd = GetShownTimeRange(oldFirst, oldLast) == 1;
  // The bar under an active cross: a window placed anew (older bars put in front of a window that held fewer
  // bars than it shows, say) keeps the cross on it.
  CKLine crossBar;
  const bool bCross = GetCrossKLine(crossBar);

  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(base, index, node) || !node || node->m_aKLines.IsEmpty()) {
    ClearMerchData(pData);
    CalcLayoutRegions(FALSE);
    return 1;
  }

  // Skip test: an unchanged cache of more than one bar is not rebuilt.
  const int L = (int)pData->m_aKLinesCompare.GetSize();
  const int J = (int)node->m_aKLines.GetSize();
  if (L > 1 && J == L && !m_bFullRecompute && !bForce) {
    bool equal = true;
    for (int i = L - 1; i >= 0 && equal; i--) equal = node->m_aKLines[i].IsEqual(pData->m_aKLinesCompare[i]);
    if (equal) return 1;
  }

  // The bars at the front of the cache that are those of the rebuild before, to their bits. A push changes the
  // last bar or adds one: the ex-rights and the combination are then worked out again for the last period bar and
  // what follows it alone. A change before that (an older bar corrected, older history put in front) is rebuilt
  // over all bars.
  const int limit = std::min(L, J);
  int front = 0;
  while (front < limit && SameBar(node->m_aKLines[front], pData->m_aKLinesCompare[front])) front++;
  const CArray<int>& starts = m_CombineCache.aStarts;
  const bool combinedBefore = m_CombineCache.pData == pData && !starts.IsEmpty();
  const int tail = combinedBefore ? starts[starts.GetSize() - 1] : L - 1;
  if (front < tail) front = 0;

  // What ClearMerchData clears, the cached bars' copy keeping its room.
  ClearShownData(pData);
  pData->m_aKLinesCompare.SetSize(J, -1);
  for (int i = front; i < J; i++) pData->m_aKLinesCompare[i] = node->m_aKLines[i];
  // Ex-rights first (kept between rebuilds: only appended, changed or older bars put in front are adjusted), then
  // the period.
  int sourceFront = 0;
  const CArray<CKLine>& adjusted = AdjustedNativeBars(pData, front, sourceFront);
  // The old bars of the period (the indicators' lines were made from them, and the trend signals compare with
  // them) against the new: how many at the front are unchanged, to their bits.
  const int held = (int)pData->m_aKLinesFull.GetSize();
  const CGmtTime oldLastTime = held > 0 ? pData->m_aKLinesFull[held - 1].m_TimeCurrent : CGmtTime(0);
  int fresh = 0;
  int same = 0;
  int c = 0;  // as CompareKLines tells it: 0 the same, 1 the last bar changed, 2 one bar more, 3 other bars
  auto tell = [&](const CArray<CKLine>& old, const CArray<CKLine>& bars) {
    if (!m_bDrawSaneIndex) return;
    if (held == 0 || fresh == 0)
      c = 3;
    else if (held == fresh)
      c = same == held ? 0 : held == CMerchKLineNode::kMaxKLines ? CompareKLines(old, bars) : same >= held - 1 ? 1 : 3;
    else
      c = fresh == held + 1 && same == held ? 2 : 3;
  };
  auto compare = [&](const CArray<CKLine>& old, const CArray<CKLine>& bars) {
    fresh = (int)bars.GetSize();
    while (same < held && same < fresh && SameBar(old[same], bars[same])) same++;
    tell(old, bars);
  };
  T_KLineCombination how;
  bool copies = false;
  const bool combines = CombinationOf(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                                      pData->m_iTimeUserMultipleDays, pMerch, how, copies);
  // The period bars of the rebuild before stay up to the last one that starts before the changed source bars; that
  // one is combined again, with what follows it. Only over the combination before and its bars as they were left.
  INT_PTR resume = 0;
  const INT_PTR kept = combines && combinedBefore && sourceFront > 0 && m_CombineCache.how == how &&
                               held == (int)starts.GetSize() && held != CMerchKLineNode::kMaxKLines &&
                               SameBar(pData->m_aKLinesFull[held - 1], m_CombineCache.last)
                           ? KeptCombinedBars(starts, sourceFront, resume)
                           : 0;
  CArray<CKLine> tailBars;
  CArray<int> tailStarts;
  if (copies) {
    // The period's bars are the adjusted ones: only those after the unchanged front are copied over the old.
    m_CombineCache = T_CombineCache();
    compare(pData->m_aKLinesFull, adjusted);
    pData->m_aKLinesFull.SetSize(fresh, -1);
    for (int i = same; i < fresh; i++) pData->m_aKLinesFull[i] = adjusted[i];
  } else if (kept > 0 && CombineKLines(how, adjusted, tailBars, resume, &tailStarts)) {
    // The tail combined again over the kept bars.
    m_iBarsCombined += adjusted.GetSize() - resume;
    CArray<CKLine>& bars = pData->m_aKLinesFull;
    fresh = (int)(kept + tailBars.GetSize());
    same = (int)kept;
    while (same < held && same < fresh && SameBar(bars[same], tailBars[same - kept])) same++;
    tell(bars, bars);  // not at kMaxKLines: the old bars are not read
    bars.SetSize(fresh, -1);
    for (int i = same; i < fresh; i++) bars[i] = tailBars[i - kept];
    m_CombineCache.aStarts.SetSize(kept, -1);
    m_CombineCache.aStarts.Append(tailStarts);
  } else {
    // Combined anew.
    CArray<CKLine> finalBars;
    CArray<int> finalStarts;
    if (combines) m_iBarsCombined += adjusted.GetSize();
    if (!combines || !CombineWithRoom(how, adjusted, finalBars, &finalStarts)) {
      finalBars.RemoveAll();
      finalStarts.RemoveAll();
    }
    compare(pData->m_aKLinesFull, finalBars);
    pData->m_aKLinesFull = std::move(finalBars);
    m_CombineCache = T_CombineCache();
    if (!finalStarts.IsEmpty()) {
      m_CombineCache.pData = pData;
      m_CombineCache.how = how;
      m_CombineCache.aStarts = std::move(finalStarts);
    }
  }
  if (m_CombineCache.pData == pData && !pData->m_aKLinesFull.IsEmpty())
    m_CombineCache.last = pData->m_aKLinesFull[pData->m_aKLinesFull.GetSize() - 1];
  // The kept formula runs (the trend signals' and the indicators') go on from their last bar only over bars that
  // extend those they ran over: any other change (an older bar replaced, new ex-rights terms, fewer bars) makes
  // them full runs, even where the runs' few sampled bars did not see it. Going on, each indicator line's nodes of
  // the unchanged bars stay.
  RestartNextBarCheckFor(pData, held == 0, oldLastTime);
  const bool bExtends = held > 0 && fresh >= held && same >= held - 1;
  if (!bExtends && m_pSaneRun) m_pSaneRun->Reset();
  const bool bSignalRedraw = UpdateSaneSignals(pData, c);
  (void)bSignalRedraw;  // the rebuild is redrawn in any case
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    T_IndexParam* pIndex = pData->aIndexs[i];
    if (!pIndex) continue;
    if (!bExtends && pIndex->m_pRunState) pIndex->m_pRunState->Reset();
    pIndex->m_iBarsKept = bExtends ? same : -1;
  }
  const int shown = ShowMainFinalBars(pData, bAtEnd, oldFirst);
  ForgetBarsKept(pData);
  if (shown && bCross) {
    const int at = ::FindKLineIndex(pData->m_aKLinesFull.GetData(), (int)pData->m_aKLinesFull.GetSize(),
                                    crossBar.m_TimeCurrent, false);
    const int first = pData->m_iShowPosInFullList;
    if (at >= first && at < first + pData->m_iShowCountInFullList && at != CrossBarIndex()) KeepCrossOnBar(at);
  }
  return shown;
}

int CIoViewKLine::ShowMainFinalBars(T_MerchNodeUserData* pData, bool bAtEnd, CGmtTime oldFirst)
{
  // The window: at the end when it was there, else from the bar of the old first time.
  int oldFirstIndex = -1;
  if (!bAtEnd && oldFirst.GetTime() > 0)
    for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); i++)
      if (pData->m_aKLinesFull[i].m_TimeCurrent >= oldFirst) {
        oldFirstIndex = (int)i;
        break;
      }
  int first = 0;
  int count = 0;
  if (!PlaceWindow((int)pData->m_aKLinesFull.GetSize(), m_iNodeNumber, bAtEnd, oldFirstIndex, first, count)) {
    CalcLayoutRegions(FALSE);
    return 0;
  }
  pData->m_iShowPosInFullList = first;
  pData->m_iShowCountInFullList = count;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    pData->aIndexs[i]->m_iShowPosInFullList = first;
    pData->aIndexs[i]->m_iShowCountInFullList = count;
  }
  ComputeIndexes(pData);
  ComputeTipFormulas(pData);
  const int ok = pData->UpdateShowData(first, count);
  ApplyColorFormula(pData, first, count);
  CalcLayoutRegions(FALSE);
  if (!ok) return 0;
  RealignOverlays();
  PostChouMaNotify(3);
  if (m_pRegionMain && !m_pRegionMain->IsActiveCross()) ShowLastBarInStrip();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

bool CIoViewKLine::SetShowRange(int iFirst, int iCount)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return false;
  const int n = (int)pData->m_aKLinesFull.GetSize();
  if (n == 0) return false;
  iCount = std::clamp(iCount, 1, n);
  iFirst = std::clamp(iFirst, 0, n - iCount);
  if (iFirst == pData->m_iShowPosInFullList && iCount == pData->m_iShowCountInFullList) return false;
  CGmtTime oldFirst;
  CGmtTime oldLast;
  const bool wasAtEnd = GetShownTimeRange(oldFirst, oldLast) == 1;
  const bool bCountChanged = iCount != pData->m_iShowCountInFullList;
  if (bCountChanged) {
    // Indicators that depend on the window are computed for it again.
    pData->m_iShowPosInFullList = iFirst;
    pData->m_iShowCountInFullList = iCount;
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
      pData->aIndexs[i]->m_iShowPosInFullList = iFirst;
      pData->aIndexs[i]->m_iShowCountInFullList = iCount;
    }
    // The bars are those the lines were made from.
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
      if (pData->aIndexs[i]) pData->aIndexs[i]->m_iBarsKept = n;
    ComputeIndexes(pData);
    ForgetBarsKept(pData);
  }
  pData->UpdateShowData(iFirst, iCount);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  // The rebuild places the window by the shown bar count: for it, the count is this window's, which it keeps.
  auto rebuild = [&]() {
    const int keep = m_iNodeNumber;
    m_iNodeNumber = iCount;
    UpdateMainMerchKLine(pData, true);
    m_iNodeNumber = keep;
  };
  // A window that came to the newest bar or left it is rebuilt with recomputation.
  if ((iFirst + iCount >= n) != wasAtEnd) {
    rebuild();
    return true;
  }
  ApplyColorFormula(pData, iFirst, iCount);
  RealignOverlays();
  CalcLayoutRegions(FALSE);
  // So is one whose indicators read the window (showh, showl and the like): their lines follow it.
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i] && pData->aIndexs[i]->bFullRecompute) {
      rebuild();
      break;
    }
  return true;
}

int CIoViewKLine::SetInterval(T_MerchNodeUserData* pData, int iInterval)
{
  if (!pData) return 0;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, iInterval, built, base,
                           multiple))
    return 0;
  m_bFullRecompute = 1;
  pData->m_eTimeIntervalFull = iInterval;
  if (pData->m_eTimeIntervalCompare != built) pData->m_aKLinesCompare.RemoveAll();
  pData->m_eTimeIntervalCompare = built;
  m_aNotifiedMerchs.RemoveAll();
  if (pData->bMainMerch) {
    ResetNextBarCheck();
    m_aSaneNodes.RemoveAll();
    m_iSaneRebuildBars = -1;
  }
  // The rebuild places the new period's window by the old one: at the newest bars when it was there, else from
  // the first bar not earlier than the old window's first.
  if (pData->bMainMerch) {
    UpdateMainMerchKLine(pData, false);
    ArmNextBarCheck();
  } else {
    UpdateSubMerchKLine(pData, true);
  }
  if (!m_bDrawSaneIndex) m_bFullRecompute = 0;
  return 1;
}

void CIoViewKLine::SetIntervalAll(int iInterval)
{
  bool changed = false;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    if (SetInterval(m_aMerchDatas[i], iInterval)) changed = true;
    SetMerchTitle(m_aMerchDatas[i]);
  }
  if (!changed) return;
  m_iKLineInterval = iInterval;
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::SetUserCycle(int iKind, int iValue)
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (iKind == ENTIMinuteUser && iValue >= 1 && iValue <= 720) pData->m_iTimeUserMultipleMinutes = iValue;
    if (iKind == ENTIDayUser && iValue >= 1 && iValue <= 364) pData->m_iTimeUserMultipleDays = iValue;
    if (pData->bMainMerch) {
      m_bFullRecompute = 1;
      UpdateMainMerchKLine(pData, false);
    } else {
      UpdateSubMerchKLine(pData, true);
    }
    SetMerchTitle(pData);
  }
  if (iKind == ENTIMinuteUser && iValue >= 1 && iValue <= 720) m_iUserMinutes = iValue;
  if (iKind == ENTIDayUser && iValue >= 1 && iValue <= 364) m_iUserDays = iValue;
  ScheduleRedraw();
}

int CIoViewKLine::UpdateSubMerchKLine(T_MerchNodeUserData* pData, bool bForce)
{
  if (!pData || pData == MainData() || !pData->m_pMerchNode) return 0;
  PostTraceText(L"[==>Client] CIoViewKLine::UpdateSubMerchKLine 开始");
  CMerch* pMerch = pData->m_pMerchNode;
  // It no longer waits for the deferred update of the overlays.
  RemovePendingCmpMerch(pMerch);
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays, pData->m_eTimeIntervalFull,
                           built, base, multiple))
    return 0;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(base, index, node) || !node || node->m_aKLines.IsEmpty()) {
    pData->m_aKLinesCompare.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
    return 1;
  }
  bool changed = false;
  const int c = bForce ? 1 : CompareKLines(node->m_aKLines, pData->m_aKLinesCompare);
  if (c != 0) {
    // The ex-rights cache stands for the main record's copy of the rebuild before (a record that was the main one).
    if (m_WeightCache.pData == pData) m_WeightCache = T_WeightCache();
    if (m_CombineCache.pData == pData) m_CombineCache = T_CombineCache();
    pData->m_aKLinesCompare.Copy(node->m_aKLines);
    // An overlay keeps its volumes as they are.
    CArray<CKLine> fresh;
    if (!BuildFinalBars(pData->m_aKLinesCompare, pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                        pData->m_iTimeUserMultipleDays, pMerch, GetWeightType(), false, fresh))
      fresh.RemoveAll();
    if (CompareKLines(fresh, pData->m_aKLinesFull) != 0) {
      pData->m_aKLinesFull.Copy(fresh);
      changed = true;
    }
  }
  // The overlay slots take the bar 500 places before the last as their reference bar.
  for (int i = 0; i < T_KLineBParam::KOverlaySlots; i++) {
    T_KLineBParam::T_OverlaySlot& slot = m_KLineBParam.m_aOverlays[i];
    if (!slot.m_bUsed || i >= m_aMerchDatas.GetSize()) continue;
    const CArray<CKLine>& bars = m_aMerchDatas[i]->m_aKLinesFull;
    if (bars.GetSize() < 500) continue;
    const CKLine& ref = bars[bars.GetSize() - 500];
    slot.m_NodeData.m_iID = ref.m_TimeCurrent.GetTime();
    slot.m_NodeData.m_fOpen = ref.m_fPriceOpen;
  }
  // The window follows the main window in time.
  CGmtTime firstTime, lastTime;
  GetShownTimeRange(firstTime, lastTime);
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  int first = -1, last = -1;
  for (INT_PTR i = 0; i < bars.GetSize() && first < 0; i++)
    if (bars[i].m_TimeCurrent >= firstTime) first = (int)i;
  for (INT_PTR i = bars.GetSize() - 1; i >= 0 && last < 0; i--)
    if (bars[i].m_TimeCurrent <= lastTime) last = (int)i;
  if (firstTime.GetTime() > 0 && first >= 0 && last >= first && last < bars.GetSize()) {
    const int count = last - first + 1;
    if (!pData->m_pKLinesShow) {
      pData->m_pKLinesShow = CreateNodes();
      pData->m_pKLinesShow->SetUserData(pData);
    }
    if (changed || first != pData->m_iShowPosInFullList || count != pData->m_iShowCountInFullList) {
      pData->m_iShowPosInFullList = first;
      pData->m_iShowCountInFullList = count;
      pData->UpdateShowData(first, count);
    }
    return 1;
  }
  if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
  return 0;
}

void CIoViewKLine::RealignOverlays()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i] && !m_aMerchDatas[i]->bMainMerch) UpdateSubMerchKLine(m_aMerchDatas[i], false);
}

const CArray<CKLine>& CIoViewKLine::AdjustedNativeBars(T_MerchNodeUserData* pData, int iFront, int& iSameFront)
{
  CMerch* pMerch = pData->m_pMerchNode;
  const CArray<CKLine>& native = pData->m_aKLinesCompare;
  const int mode = GetWeightType();
  T_WeightCache& cache = m_WeightCache;
  iSameFront = 0;
  if (!pMerch || mode == 2 || pMerch->m_aWeightDatas.IsEmpty() || IsFuturesLike(pMerch)) {
    // The native bars before were these too only when the cache held none for this record.
    if (cache.pData == pData && cache.bNative) iSameFront = iFront;
    cache = T_WeightCache();
    cache.pData = pData;
    cache.bNative = true;
    return native;
  }
  const bool forward = mode == 0;
  const int n = (int)native.GetSize();
  const int held = (int)cache.aRaw.GetSize();
  const bool sameTerms = cache.pMerch == pMerch && cache.pData == pData && cache.iMode == mode &&
                         cache.iWeights == (int)pMerch->m_aWeightDatas.GetSize() &&
                         cache.uiCrc == pMerch->m_uiWeightCrc && cache.TimeWeights == pMerch->m_TimeWeightData &&
                         cache.iInterval == pData->m_eTimeIntervalCompare && held == (int)cache.aBars.GetSize();
  // Each bar is adjusted by the events after (forward) or up to (backward) its own day, whatever its neighbours: the
  // bars adjusted before are kept and only new or changed ones are worked out again.
  auto adjustRun = [&](int from, int count, CKLine* out) {
    if (count <= 0) return;
    CArray<CKLine> part, adjusted;
    part.SetSize(count);
    for (int i = 0; i < count; i++) part[i] = native[from + i];
    const bool done = WeightKLines(part, pMerch->m_aWeightDatas, forward, adjusted, true);
    for (int i = 0; i < count; i++) out[i] = done ? adjusted[i] : part[i];
    m_iBarsAdjusted += count;
  };
  auto sameRaw = [&](int nativeFrom, int rawFrom, int count) {
    for (int i = count - 1; i >= 0; i--)
      if (!SameBar(native[nativeFrom + i], cache.aRaw[rawFrom + i])) return false;
    return true;
  };
  if (sameTerms && held > 0 && iFront > 0 && iFront <= held && iFront <= n) {
    // The caller's word on the front: the raw bars held are the native bars of the rebuild before, whose first
    // iFront bars are unchanged. The bars after them are replaced.
    cache.aBars.SetSize(n, -1);
    cache.aRaw.SetSize(n, -1);
    adjustRun(iFront, n - iFront, n > iFront ? &cache.aBars[iFront] : nullptr);
    for (int i = iFront; i < n; i++) cache.aRaw[i] = native[i];
    iSameFront = iFront;
    return cache.aBars;
  }
  if (sameTerms && held > 0 && n == held + 1 && sameRaw(0, 0, held)) {
    // A bar appended.
    cache.aBars.SetSize(n);
    adjustRun(n - 1, 1, &cache.aBars[n - 1]);
    cache.aRaw.Add(native[n - 1]);
    iSameFront = held;
    return cache.aBars;
  }
  if (sameTerms && held > 0 && n >= held && sameRaw(n - held, 0, held - 1)) {
    // Older history put in front (zooming out), or nothing new; the newest bar may have changed.
    const int older = n - held;
    const bool lastSame = SameBar(native[n - 1], cache.aRaw[held - 1]);
    if (older > 0) {
      CArray<CKLine> bars;
      bars.SetSize(n);
      adjustRun(0, older, &bars[0]);
      for (int i = 0; i < held; i++) bars[older + i] = cache.aBars[i];
      cache.aBars = std::move(bars);
    }
    if (!lastSame) adjustRun(n - 1, 1, &cache.aBars[n - 1]);
    if (older > 0)
      cache.aRaw.Copy(native);
    else if (!lastSame)
      cache.aRaw[held - 1] = native[n - 1];
    iSameFront = older > 0 ? 0 : lastSame ? n : n - 1;
    return cache.aBars;
  }
  cache = T_WeightCache();
  cache.aBars.SetSize(n);
  if (n > 0) adjustRun(0, n, &cache.aBars[0]);
  cache.aRaw.Copy(native);
  cache.pMerch = pMerch;
  cache.pData = pData;
  cache.iMode = mode;
  cache.iWeights = (int)pMerch->m_aWeightDatas.GetSize();
  cache.uiCrc = pMerch->m_uiWeightCrc;
  cache.TimeWeights = pMerch->m_TimeWeightData;
  cache.iInterval = pData->m_eTimeIntervalCompare;
  return cache.aBars;
}

// ---- taking over another K-line view (the multi-merchandise view's cells) --------------------------------------

void CIoViewKLine::TakePeriodFrom(const CIoViewKLine& source)
{
  const int interval = source.GetMainInterval();
  if (interval < 0 || interval >= ENTICount) return;
  if (interval == ENTIMinuteUser) SetUserCycle(ENTIMinuteUser, source.m_iUserMinutes);
  if (interval == ENTIDayUser) SetUserCycle(ENTIDayUser, source.m_iUserDays);
  if (GetMainInterval() == interval) return;
  SetIntervalAll(interval);
}

void CIoViewKLine::TakeTipsFrom(const CIoViewKLine& source)
{
  if (source.m_bDrawSaneIndex) SetDrawSaneIndex(true);
  if (source.m_bDrawTrendIndex) m_bDrawTrendIndex = source.m_bDrawTrendIndex;
  if (const int expert = source.GetExpertTradeKind()) SetExpertTrade(expert);
  if (source.HasColorFormula()) SetColorKLineByName(source.GetColorFormulaName());
}

void CIoViewKLine::GetMainAndFirstSubIndexNames(CStringArray& out) const
{
  out.RemoveAll();
  const T_MerchNodeUserData* pData = MainData();
  if (!pData) return;
  CChartRegion* firstSub = m_aSubRegions.IsEmpty() ? nullptr : m_aSubRegions[0].m_pSubRegionMain;
  for (INT_PTR i = pData->aIndexs.GetSize() - 1; i >= 0; i--) {
    const T_IndexParam* pIndex = pData->aIndexs[i];
    if (pIndex->pRegion == m_pRegionMain || (firstSub && pIndex->pRegion == firstSub)) out.Add(pIndex->m_strIndexName);
  }
}
