/*
 * Draws the spread of one arbitrage model as a one-day minute chart with indicator regions below.
 * SetArbitrage takes the model, makes a record for each leg and requests its minute bars. Arriving
 * bars are cut to the leg's trading day and start a timer; UpdateSpreadMinutes then fills the
 * legs' minutes, combines them into the spread, recomputes the indicators and fits the axes. The
 * spread lives in the first data record of the base chart, which stands on leg A. Trading days
 * have to be known before bars are taken over, and without a common day the spread is cleared.
 */
#include "ioview/arbitrage/IoViewTrendArbitrage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/NodeSequence.h"
#include "chart/PriceToAxisYObject.h"
#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCtrl.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/KLineSearch.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"

IMPLEMENT_DYNCREATE(CIoViewTrendArbitrage, CIoViewBase)

namespace {

CString ArbTrendText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// 116 is VK_F5, compared with wParam of WM_KEYDOWN.
constexpr UINT kArbTrendKeyF5 = 116;
constexpr UINT kArbTrendCmdAddSub = 32782;
constexpr UINT kArbTrendCmdDelSub = 32783;
constexpr UINT kArbTrendCmdClearIndex = 32813;
constexpr DWORD KArbMainFlags = 0x8071;
constexpr DWORD KArbXAxisFlags = 0x20082;
constexpr DWORD KArbLeftYFlags = 0x11004;
constexpr DWORD KArbRightYFlags = 0x10004;

// The walk over the day's trading minutes shared by the legs and the spread: slot 0 at the first open with
// the given price, then one slot per minute up to now; a minute without a bar repeats the slot before it with
// volume and amount 0. flags (when given) mark the slots written before the first real bar.
int WalkArbitrageMinutes(const CMarketIOCTimeInfo& day, float fFirst, CGmtTime now, const CKLine* pBars, int n,
                         CArray<CKLine>& out, CArray<DWORD>* flags)
{
  const int minutes = CIoViewTrend::CountDayMinutes(day);
  // The 20 spare slots leave room if the walk writes more slots than CountDayMinutes returned. The
  // check against limit ends the walk at the array's end in any case, and the closing SetSize cuts
  // off what was not used.
  out.SetSize(minutes + 20);
  if (flags) {
    flags->SetSize(minutes + 20);
    for (INT_PTR k = 0; k < flags->GetSize(); k++) (*flags)[k] = 0;
  }
  CKLine& first = out[0];
  first = CKLine();
  first.m_TimeCurrent = day.m_TimeOpen.m_Time;
  first.m_fPriceOpen = first.m_fPriceClose = first.m_fPriceAvg = first.m_fPriceHigh = first.m_fPriceLow = fFirst;
  int s = 0;
  int j = 0;
  bool anyReal = false;
  const int limit = (int)out.GetSize();
  // The times are pairs, an open at each even index and its close behind it. With an open at 9:30,
  // now 9:33, first price 5 and bars at 9:31 and 9:33, slot 0 is 9:30 at price 5, slot 1 the 9:31
  // bar, slot 2 its repeat at 9:32 and slot 3 the 9:33 bar.
  for (INT_PTR k = 0; k + 1 < day.m_aOCTimes.GetSize(); k += 2) {
    const int64_t open = day.m_aOCTimes[k].GetTime();
    const int64_t close = day.m_aOCTimes[k + 1].GetTime();
    // Open and close minute are both included. The bars have to be in ascending time, as j only
    // moves forward; a bar whose time is not exactly one of these steps is passed over.
    for (int64_t t = open; t <= close && t <= now.GetTime() && s < limit; t += 60) {
      while (j < n && pBars[j].m_TimeCurrent.GetTime() < t) j++;
      if (j < n && pBars[j].m_TimeCurrent.GetTime() == t) {
        out[s] = pBars[j];
        s++;
        j++;
        anyReal = true;
        continue;
      }
      // Without a bar at the first minute, slot 0 keeps the given price and takes only the time.
      if (s == 0) {
        out[0].m_TimeCurrent = CGmtTime(t);
      } else {
        // The price is carried on, but volume and amount must not be: sums over the day would
        // count the last bar again for each quiet minute.
        out[s] = out[s - 1];
        out[s].m_TimeCurrent = CGmtTime(t);
        out[s].m_fVolume = 0.0f;
        out[s].m_fAmount = 0.0f;
      }
      // Marks filled slots only until the first real bar; later gaps keep flag 0.
      if (flags && !anyReal) (*flags)[s] = CIoViewTrendArbitrage::KFlagBeforeFirstSpread;
      s++;
    }
  }
  // If now lies before the first open, s is still 0 and out ends up empty, yet the result is 1.
  out.SetSize(s);
  if (flags) flags->SetSize(s);
  return 1;
}

// The agreed no-value number, NaN and infinity all count as missing.
bool IsArbNoValue(float v) { return v == kArbitrageNoValue || !std::isfinite(v); }

}  // namespace

CIoViewTrendArbitrage::CIoViewTrendArbitrage()
{
  m_iAttendDataKinds = KAttendKinds;
  m_iChartType = KTrendArbitrage;
  m_StrViewName = L"IoViewTrendArbitrage";
  // The view has no title buttons: 1339 is the tool bar's common-indicator request.
  AddMessageHandler(KMsgChartTitleButton, [this](WPARAM wParam, LPARAM) { return OnCommonIndexRequest(wParam); });
}

// The window is destroyed while this object is still complete. Once the base destructor runs,
// virtual calls such as OnDestroy would no longer reach the overrides of this class.
CIoViewTrendArbitrage::~CIoViewTrendArbitrage()
{
  m_Registration.Remove();
  if (GetSafeHwnd()) DestroyWindow();
}

// Registers for model changes only after the base class has created the window; -1 makes the
// creation fail.
int CIoViewTrendArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewTrend::OnCreate(lpCreateStruct) == -1) return -1;
  m_Registration.Add(this);
  return 0;
}

// Timer and registration end before the base class takes the chart down, so neither can start a
// recalculation in between.
void CIoViewTrendArbitrage::OnDestroy()
{
  KillTimer(KTimerIdSpread);
  m_Registration.Remove();
  CIoViewTrend::OnDestroy();
}

void CIoViewTrendArbitrage::OnTimer(UINT_PTR nIDEvent)
{
  // The timer acts once per start, because UpdateSpreadMinutes kills it before doing anything
  // else.
  if (nIDEvent == KTimerIdSpread) {
    UpdateSpreadMinutes();
    if (m_pRegionMain) {
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return;
  }
  // The time-sharing view's own timers (the refresh of its merchandise, side pushes, mines) are not this view's.
  if (nIDEvent == KTimerKLineRefresh || nIDEvent == KTimerSidePush || nIDEvent == KTimerLandMine ||
      nIDEvent == KTimerMinuteBS || nIDEvent == KTimerTrendButton) {
    KillTimer(nIDEvent);
    return;
  }
  // Goes to CIoViewChart directly and passes over the time-sharing view's own handler.
  CIoViewChart::OnTimer(nIDEvent);
}

CString CIoViewTrendArbitrage::GetDefaultXML()
{
  return L"<IoView IoViewType=\"IoViewTrendArbitrage\" MerchCode=\"\" MakretId=\"-1\" UseFaceCheme=\"1\" />";
}

// ---- the model ------------------------------------------------------------------------------------------------

BOOL CIoViewTrendArbitrage::GetArbitrage(T_Arbitrage& out) const
{
  // FALSE as long as the legs cannot be resolved to instruments; out is left untouched then.
  CArray<CMerch*, CMerch*> merchs;
  if (!GetArbitrageMerchs(m_Arbitrage, merchs)) return FALSE;
  out = m_Arbitrage;
  return TRUE;
}

// Null until a merchandise record has been made, so callers have to check the result.
T_MerchNodeUserData* CIoViewTrendArbitrage::SpreadRecord() const
{
  return m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0];
}

// Compares addresses and returns the first match. The record belongs to m_aLegs and is gone after
// the next SetArbitrage with another model.
CIoViewTrendArbitrage::T_LegRecord* CIoViewTrendArbitrage::FindLegData(CMerch* pMerch)
{
  for (auto& leg : m_aLegs)
    if (leg->m_pMerch == pMerch) return leg.get();
  return nullptr;
}

// Does nothing if the same model is already shown with its legs. Otherwise the steps depend on
// each other: the spread record and legs come first, then the trading days, then bars and spread,
// then titles and axes. The data request comes last, because it needs both the record and the
// legs' days.
BOOL CIoViewTrendArbitrage::SetArbitrage(const T_Arbitrage& model)
{
  if (model == m_Arbitrage && !m_aLegs.empty()) return TRUE;
  CArray<CMerch*, CMerch*> merchs;
  GetArbitrageMerchs(model, merchs);
  m_aLegs.clear();
  m_Arbitrage = model;
  // The spread record stands on leg A; it is never asked for, its minutes are the spread's.
  if (CMerch* pMain = model.m_ArbA.m_pMerch) {
    // The page may have made leg A the current merchandise already, without a record on it.
    const T_MerchNodeUserData* spread = SpreadRecord();
    if (!spread || spread->m_pMerchNode != pMain) {
      // Clearing the current merchandise makes the next call a real change even when leg A is
      // already current.
      if (pMain == m_pMerchXml) SetMerchXml(-1, CString(), nullptr);
      // Calls the base version by name, because the override in this class only notes the
      // merchandise and makes no record.
      CIoViewTrend::OnVDataMerchChanged(pMain->m_iMarketId, pMain->m_StrCode, pMain);
    }
  }
  // No average line: the spread has one curve.
  while (CChartCurve* avg = FindAvgCurve()) m_pRegionMain->RemoveCurve(avg);
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < merchs.GetSize(); i++) {
    if (!merchs[i]) continue;
    auto leg = std::make_unique<T_LegRecord>();
    leg->m_pMerch = merchs[i];
    m_aLegs.push_back(std::move(leg));
    AddAttendMerch(CSmartAttendMerch(merchs[i], KAttendKinds));
  }
  m_fLastBase = 0.0f;
  // The days come before the bars: UpdateSubMerchKLine empties a leg whose day is not set.
  CalcLegTradeDays();
  CalcSpreadTradeDay();
  if (m_PendingIndex.m_iRegionNumber >= 0 && !merchs.IsEmpty()) {
    // Reset before the indicator is shown, so a waiting indicator is added just once.
    m_PendingIndex.m_iRegionNumber = -1;
    ShowIndexInRegion(m_PendingIndex.m_pRegion, m_PendingIndex.m_StrIndexName);
  }
  for (auto& leg : m_aLegs) UpdateSubMerchKLine(*leg, true);
  // Called directly, so bars that are already loaded show at once. It also stops the timer that
  // the leg updates above have started.
  UpdateSpreadMinutes();
  if (T_MerchNodeUserData* pData = SpreadRecord()) SetCurveTitle(pData);
  UpdateMainTitle();
  UpdateAxisLayout(FALSE);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  RequestViewData();
  return TRUE;
}

// Follows an edit of the shown model only. The old version is the one compared, since the new one
// may have other legs.
void CIoViewTrendArbitrage::OnArbitrageModify(const T_Arbitrage* pOld, const T_Arbitrage* pNew)
{
  if (pOld && pNew && m_Arbitrage.IsSameModel(*pOld)) SetArbitrage(*pNew);
}

// Only notes the page's merchandise. The chart does not switch to it, as its record stands on leg
// A of the model.
void CIoViewTrendArbitrage::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch || pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

// The timer leads to UpdateSpreadMinutes, which computes all indicators of the spread again and so
// picks up the changed formula.
void CIoViewTrendArbitrage::OnVDataFormulaChanged(int iKind, const CString& StrName)
{
  CIoViewChart::OnVDataFormulaChanged(iKind, StrName);
  StartSpreadTimer();
}

// ---- trading days ---------------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::IntersectSessions(const CArray<CGmtTime, CGmtTime>& own,
                                              const CArray<CGmtTime, CGmtTime>& other, CArray<CGmtTime, CGmtTime>& out)
{
  // Both lists hold open/close pairs in ascending order. Own sessions 9:00-10:15 and 10:30-11:30
  // against one other session 9:30-11:30 give 9:30-10:15 and 10:30-11:30: j stays on the other
  // session after the first pair, because it reaches into the next own one.
  out.RemoveAll();
  INT_PTR j = 0;
  for (INT_PTR i = 0; i + 1 < own.GetSize(); i += 2) {
    const CGmtTime m = own[i];
    const CGmtTime t = own[i + 1];
    while (j + 1 < other.GetSize()) {
      const CGmtTime a = other[j];
      const CGmtTime c = other[j + 1];
      if (c < m) {
        j += 2;
        continue;
      }
      if (a > t) break;
      const CGmtTime e = std::max(m, a);
      const CGmtTime g = std::min(t, c);
      // Sessions that touch in a single moment still give a pair with equal open and close.
      if (!(g < e)) {
        out.Add(e);
        out.Add(g);
      }
      if (c > t) break;  // the other's session goes on into the next own one
      j += 2;
    }
  }
}

// Finds the time in which all given markets trade: the latest open, the earliest close and the
// overlap of the sessions. Days of 9:00-15:00 and 9:30-15:30 give 9:30-15:00. False comes back for
// an empty list or when no session is left; in the second case the day is collapsed onto its open
// time.
bool CIoViewTrendArbitrage::IntersectTradeDays(const std::vector<CMarketIOCTimeInfo>& days, CMarketIOCTimeInfo& out)
{
  out = CMarketIOCTimeInfo();
  if (days.empty()) return false;
  out = days[0];
  for (size_t d = 1; d < days.size(); d++) {
    const CMarketIOCTimeInfo& o = days[d];
    if (o.m_TimeInit.m_Time > out.m_TimeInit.m_Time) out.m_TimeInit = o.m_TimeInit;
    if (o.m_TimeEnd.m_Time < out.m_TimeEnd.m_Time) out.m_TimeEnd = o.m_TimeEnd;
    if (o.m_TimeOpen.m_Time > out.m_TimeOpen.m_Time) out.m_TimeOpen = o.m_TimeOpen;
    if (o.m_TimeClose.m_Time < out.m_TimeClose.m_Time) out.m_TimeClose = o.m_TimeClose;
    CArray<CGmtTime, CGmtTime> both;
    IntersectSessions(out.m_aOCTimes, o.m_aOCTimes, both);
    out.m_aOCTimes.RemoveAll();
    for (INT_PTR k = 0; k + 1 < both.GetSize(); k += 2) {
      // A pair that reaches beyond the common open or close is dropped whole, not shortened.
      if (both[k + 1] > out.m_TimeClose.m_Time || both[k] < out.m_TimeOpen.m_Time) continue;
      out.m_aOCTimes.Add(both[k]);
      out.m_aOCTimes.Add(both[k + 1]);
    }
  }
  if (out.m_aOCTimes.IsEmpty()) {
    out.m_TimeClose = out.m_TimeOpen;
    out.m_TimeEnd = out.m_TimeClose;
    return false;
  }
  return true;
}

// Without a server time nothing changes. A leg without a market or a recent trading day is skipped
// and keeps the day it had, so m_bInit tells the other methods whether they may use it.
void CIoViewTrendArbitrage::CalcLegTradeDays()
{
  CGmtTime now;
  if (!GetViewDataServerTime(now)) return;
  for (auto& leg : m_aLegs) {
    if (!leg->m_pMerch || !leg->m_pMerch->m_pMarket) continue;
    CMarketIOCTimeInfo day;
    if (!leg->m_pMerch->m_pMarket->GetRecentTradeDay(now, day)) continue;
    leg->m_Day.Set(leg->m_pMerch, day);
    leg->m_Day.RecalcPrice(leg->m_pMerch);
  }
}

// The set takes each market once, so legs on the same market add no second day. A single market
// without a recent day makes the whole spread day invalid, since the spread needs all legs.
void CIoViewTrendArbitrage::CalcSpreadTradeDay()
{
  CGmtTime now;
  std::set<CMarket*> markets;
  for (auto& leg : m_aLegs)
    if (leg->m_pMerch && leg->m_pMerch->m_pMarket) markets.insert(leg->m_pMerch->m_pMarket);
  std::vector<CMarketIOCTimeInfo> days;
  bool found = GetViewDataServerTime(now) && !markets.empty();
  for (CMarket* market : markets) {
    if (!found) break;
    CMarketIOCTimeInfo day;
    found = market->GetRecentTradeDay(now, day);
    if (found) days.push_back(day);
  }
  m_bSpreadDayValid = found && IntersectTradeDays(days, m_SpreadDay);
  if (!found) m_SpreadDay = CMarketIOCTimeInfo();
  // Called for an invalid day too, as this clears the record's init flag and the list of day
  // times.
  ApplySpreadDay();
}

bool CIoViewTrendArbitrage::IsSpreadDayValid() const { return m_bSpreadDayValid; }

void CIoViewTrendArbitrage::ApplySpreadDay()
{
  T_MerchNodeUserData* pData = SpreadRecord();
  if (!pData) return;
  T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
  info.m_bInit = m_bSpreadDayValid ? 1 : 0;
  info.m_MarketIOCTime = m_SpreadDay;
  // The spread's reference is the spread of the legs' previous closes; both previous fields carry it so the
  // time-sharing axes centre on it whatever the placeholder's market.
  const float base = GetBasePrice();
  info.m_fPricePrevClose = info.m_fPricePrevAvg = base;
  // Kept so that OnVDataRealtimePriceUpdate can tell whether a price has moved the reference.
  m_fLastBase = base;
  m_aTrendDayTimes.RemoveAll();
  if (m_bSpreadDayValid) m_aTrendDayTimes.Add(m_SpreadDay);
}

// ---- prices ---------------------------------------------------------------------------------------------------

float CIoViewTrendArbitrage::GetBasePrice() const
{
  CArray<CMerch*, CMerch*> merchs;
  if (!GetArbitrageMerchs(m_Arbitrage, merchs)) return 0.0f;
  const float v = m_Arbitrage.GetSpreadPrice(9);
  // 0 stands for "no base", also when the legs cannot be resolved. CalcLayoutRegions sets no range
  // in that case.
  return IsArbNoValue(v) ? 0.0f : v;
}

// Prefers the price in the leg's day. If that is 0, the instrument's current price record steps
// in, with m_fPricePrevBalance for market kind 0 and m_fPricePrevClose for the others. A result of
// 0 means unknown, and FillLegMinutes then makes no minutes.
float CIoViewTrendArbitrage::GetLegPrevReferPrice(const T_LegRecord* pLeg) const
{
  if (!pLeg) return 0.0f;
  float v = pLeg->m_Day.GetPrevReferPrice();
  if (v == 0.0f && pLeg->m_pMerch && pLeg->m_pMerch->m_pRealtimePrice) {
    const CRealtimePrice* price = pLeg->m_pMerch->m_pRealtimePrice.get();
    const bool settles = pLeg->m_pMerch->m_pMarket && pLeg->m_pMerch->m_pMarket->m_iMarketKind == 0;
    v = settles ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
  }
  return v;
}

// The minutes come from bars, so a price matters here only if it changes a reference. Most of the
// work is skipped unless the leg's previous price or the base of the spread is different from
// before.
void CIoViewTrendArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  T_LegRecord* leg = FindLegData(pMerch);
  if (!leg) return;
  // Read before RecalcPrice, which may overwrite it; otherwise there would be nothing to compare
  // with.
  const float before = GetLegPrevReferPrice(leg);
  if (leg->m_Day.m_bInit) leg->m_Day.RecalcPrice(pMerch);
  const float base = GetBasePrice();
  if (GetLegPrevReferPrice(leg) != before || base != m_fLastBase) {
    ApplySpreadDay();
    StartSpreadTimer();
    UpdateAxisLayout(FALSE);
    SetRedrawFlags(KRedrawAll);
    ScheduleRedraw();
  }
}

// ---- requests -------------------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::RequestViewData()
{
  // Without the spread record the bars would be of no use, as UpdateSubMerchKLine returns before
  // taking them.
  if (!SpreadRecord()) return;
  for (auto& leg : m_aLegs) {
    CMerch* merch = leg->m_pMerch;
    if (!merch || !leg->m_Day.m_bInit) continue;
    CMmiReqMerchKLine bars;
    bars.m_iMarketId = merch->m_iMarketId;
    bars.m_StrCode = merch->m_StrCode;
    bars.m_eKLineTypeBase = EKTBMinute;
    bars.m_eReqType = ERTTimeRange;
    // The range is the leg's own trading day, not the common one. The cut to the common sessions
    // happens later, when the spread is laid out on m_SpreadDay.
    bars.m_TimeStart = leg->m_Day.m_MarketIOCTime.m_TimeInit.m_Time;
    bars.m_TimeEnd = leg->m_Day.m_MarketIOCTime.m_TimeEnd.m_Time;
    DoRequestViewData(bars);
    // The price goes along with the bars because the leg's previous reference can come from it,
    // and without that reference the leg gets no minutes.
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrCode = merch->m_StrCode;
    DoRequestViewData(price);
  }
}

// Computes the trading days again before asking, so a new day is picked up without setting the
// model again.
void CIoViewTrendArbitrage::ForceRequestViewData()
{
  if (!m_pRegionMain) return;
  if (SpreadRecord()) {
    CalcLegTradeDays();
    CalcSpreadTradeDay();
  }
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// ---- legs -----------------------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::StartSpreadTimer()
{
  // Setting a timer whose id is already running restarts it. Bars for several legs arriving close
  // together therefore lead to one recalculation, KSpreadTimerMs after the last of them.
  if (GetSafeHwnd()) SetTimer(KTimerIdSpread, KSpreadTimerMs);
}

void CIoViewTrendArbitrage::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  for (auto& leg : m_aLegs)
    if (leg->m_pMerch == pMerch) UpdateSubMerchKLine(*leg, false);
}

// Fills in averages that are 0 on bars with volume. An amount of 105000 at volume 100 gives 105000
// / 100 / 100 = 10.5, which is used if it lies between low and high. Otherwise, as when the factor
// 100 does not fit the instrument, the mean of open, close, high and low is taken. Bars with a
// volume below 0.9 keep their 0.
void CIoViewTrendArbitrage::RepairLegAverages(CArray<CKLine>& bars)
{
  for (INT_PTR i = bars.GetSize() - 1; i >= 0; i--) {
    CKLine& bar = bars[i];
    if (bar.m_fPriceAvg != 0.0f || !(bar.m_fVolume >= 0.9f)) continue;
    const float m = bar.m_fAmount / bar.m_fVolume / 100.0f;
    if (bar.m_fPriceLow <= m && m <= bar.m_fPriceHigh)
      bar.m_fPriceAvg = m;
    else
      bar.m_fPriceAvg = (bar.m_fPriceOpen + bar.m_fPriceClose + bar.m_fPriceHigh + bar.m_fPriceLow) / 4.0f;
  }
}

// Copies the bars of the leg's day into m_aRaw and starts the timer if they differ from the last
// copy; bForce skips the comparison. If the day, the minute node or bars within the day are
// missing, the leg is emptied, so no bars of an earlier day remain. Returns 0 only without a
// spread record or instrument.
int CIoViewTrendArbitrage::UpdateSubMerchKLine(T_LegRecord& leg, bool bForce)
{
  if (!SpreadRecord() || !leg.m_pMerch) return 0;
  const float before = GetLegPrevReferPrice(&leg);
  if (leg.m_Day.m_bInit) leg.m_Day.RecalcPrice(leg.m_pMerch);
  if (GetLegPrevReferPrice(&leg) != before) UpdateAxisLayout(FALSE);
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (leg.m_Day.m_bInit && leg.m_pMerch->FindMerchKLineNode(EKTBMinute, index, node) && node &&
      !node->m_aKLines.IsEmpty()) {
    const CKLine* bars = node->m_aKLines.GetData();
    const int count = (int)node->m_aKLines.GetSize();
    // Cuts out the first bar from the open on up to the last one not after the close; the check
    // below rejects a range without bars.
    const int first = FindKLineAtOrAfter(bars, count, leg.m_Day.m_MarketIOCTime.m_TimeOpen.m_Time);
    const int last = FindKLineAtOrBefore(bars, count, leg.m_Day.m_MarketIOCTime.m_TimeClose.m_Time);
    if (first >= 0 && last >= first && last < count) {
      CArray<CKLine> slice;
      slice.SetSize(last - first + 1);
      for (int k = first; k <= last; k++) slice[k - first] = bars[k];
      // Has to come before the comparison, because m_aRaw holds repaired bars. Unrepaired ones
      // would look changed each time and keep starting the timer.
      RepairLegAverages(slice);
      bool same = !bForce && slice.GetSize() == leg.m_aRaw.GetSize();
      for (INT_PTR k = 0; same && k < slice.GetSize(); k++) same = slice[k].IsEqual(leg.m_aRaw[k]);
      if (!same) {
        leg.m_aRaw.Copy(slice);
        StartSpreadTimer();
      }
      return 1;
    }
  }
  leg.m_aRaw.RemoveAll();
  leg.m_aFull.RemoveAll();
  StartSpreadTimer();
  return 1;
}

// Lays the leg's bars out over its day, starting from its previous reference price. No bars at all
// is allowed and gives a flat line at that price. Returns 0 with an empty result for a null array
// with a count, a missing day, a day without minutes or a reference of 0.
int CIoViewTrendArbitrage::FillLegMinutes(const CMarketIOCTimeInfo* pDay, float fPrevRefer, CGmtTime now,
                                          const CKLine* pBars, int n, CArray<CKLine>& out)
{
  out.RemoveAll();
  if ((!pBars && n >= 1) || !pDay || CountDayMinutes(*pDay) < 1 || fPrevRefer == 0.0f) return 0;
  return WalkArbitrageMinutes(*pDay, fPrevRefer, now, pBars, pBars ? n : 0, out, nullptr);
}

// An empty spread is a success with an empty result, while a missing day is a failure.
// UpdateSpreadMinutes depends on the difference, as 0 makes it clear the chart and return 0.
int CIoViewTrendArbitrage::FillSpreadMinutes(const CMarketIOCTimeInfo* pDay, float fBase, CGmtTime now,
                                             const CKLine* pBars, int n, CArray<CKLine>& out, CArray<DWORD>& flags)
{
  out.RemoveAll();
  flags.RemoveAll();
  if (n <= 0 || !pBars) return 1;
  if (!pDay || CountDayMinutes(*pDay) < 1) return 0;
  return WalkArbitrageMinutes(*pDay, fBase, now, pBars, n, out, &flags);
}

// ---- the spread -----------------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::ClearSpread()
{
  T_MerchNodeUserData* pData = SpreadRecord();
  if (!pData) return;
  // Compare, full and shown bars, flags and indicator nodes belong to the same minutes and are
  // emptied together, so no indicator stays behind without its spread.
  pData->m_aKLinesCompare.RemoveAll();
  pData->m_aKLinesFull.RemoveAll();
  pData->m_aKLinesShowDataFlag.RemoveAll();
  if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
  ClearIndexNodes(pData);
}

// Rebuilds the whole spread from the legs' raw bars instead of extending it, so it can be called
// at any time. Missing legs or a missing common day clear the chart and return 1, as this is a
// normal state; 0 means that a calculation failed.
int CIoViewTrendArbitrage::UpdateSpreadMinutes()
{
  if (GetSafeHwnd()) KillTimer(KTimerIdSpread);
  T_MerchNodeUserData* pSpread = SpreadRecord();
  if (!pSpread) return 0;
  CArray<CMerch*, CMerch*> merchs;
  if (!GetArbitrageMerchs(m_Arbitrage, merchs) || !m_bSpreadDayValid) {
    ClearSpread();
    return 1;
  }
  std::map<CMerch*, CArray<CKLine>*> series;
  std::vector<T_LegRecord*> legs;
  for (INT_PTR i = 0; i < merchs.GetSize(); i++) {
    T_LegRecord* leg = FindLegData(merchs[i]);
    if (!leg) {
      ClearSpread();
      return 1;
    }
    legs.push_back(leg);
  }
  // The start value is the largest signed 32-bit time. If no server time is at hand, the walk over
  // the minutes runs to the close of the day.
  CGmtTime now(0x7FFFFFFF);
  GetViewDataServerTime(now);
  for (T_LegRecord* leg : legs) {
    // A leg without a day passes null here, which leaves its m_aFull empty.
    FillLegMinutes(leg->m_Day.m_bInit ? &leg->m_Day.m_MarketIOCTime : nullptr, GetLegPrevReferPrice(leg), now,
                   leg->m_aRaw.GetData(), (int)leg->m_aRaw.GetSize(), leg->m_aFull);
    // Keyed by instrument, so two legs on the same one share an entry. The pointers lead into the
    // leg records and are used only within this call.
    series[leg->m_pMerch] = &leg->m_aFull;
  }
  // Every leg needs minutes; two legs on one instrument make no spread.
  const size_t needed = m_Arbitrage.IsButterfly() ? 3 : 2;
  CArray<CKLine> legA;
  CArray<CKLine> legB;
  CArray<CKLine> spread;
  bool ok = legs.size() >= needed;
  if (ok) {
    // A leg that has no minutes yet is not a failure: ok stays true, the spread stays empty, and
    // FillSpreadMinutes answers 1 for it.
    bool empty = false;
    for (size_t i = 0; i < needed; i++) empty = empty || legs[i]->m_aFull.IsEmpty();
    if (!empty) ok = CalcArbitrageKLines(m_Arbitrage, series, legA, legB, spread) != FALSE;
  }
  CArray<DWORD> flags;
  if (ok) {
    for (INT_PTR i = 0; i < spread.GetSize(); i++) {
      CKLine& bar = spread[i];
      // The legs need not reach their highs and lows at the same moment, so the bar's range is
      // taken from the spread's own values. Open 3, close 5 and average 4 give high 5 and low 3.
      bar.m_fPriceHigh = std::max({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
      bar.m_fPriceLow = std::min({bar.m_fPriceOpen, bar.m_fPriceClose, bar.m_fPriceAvg});
    }
    ok = FillSpreadMinutes(&m_SpreadDay, GetBasePrice(), now, spread.GetData(), (int)spread.GetSize(),
                           pSpread->m_aKLinesFull, flags) != 0;
  }
  if (!ok) {
    ClearSpread();
    return 0;
  }
  const int size = (int)pSpread->m_aKLinesFull.GetSize();
  for (INT_PTR k = 0; k < pSpread->aIndexs.GetSize(); k++) {
    T_IndexParam* pIndex = pSpread->aIndexs[k];
    // An indicator that cannot be computed loses its shown nodes, so no curve from earlier minutes
    // stays on the chart.
    if (!ComputeRegionIndex(this, this, pIndex->pRegion, pSpread, pIndex, 0, size, 1))
      for (INT_PTR line = 0; line < pIndex->m_aIndexLines.GetSize(); line++)
        if (pIndex->m_aIndexLines[line].m_pNodesShow) pIndex->m_aIndexLines[line].m_pNodesShow->RemoveAll();
    pIndex->m_iShowPosInFullList = 0;
    pIndex->m_iShowCountInFullList = size;
  }
  // The chart has no scrolling: the shown part is always the full list, from 0 with all minutes.
  pSpread->m_iShowPosInFullList = 0;
  pSpread->m_iShowCountInFullList = size;
  if (!pSpread->UpdateShowData(0, size)) {
    ClearSpread();
    return 0;
  }
  // The flags match the shown minutes one to one, because the whole list is shown.
  pSpread->m_aKLinesShowDataFlag.Copy(flags);
  CalcLayoutRegions(FALSE);
  SetRedrawFlags(KRedrawAll);
  return 1;
}

// ---- regions and axes -----------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::CreateRegions()
{
  // The base class makes the regions first; names and flags are then replaced, so the two steps
  // cannot change places.
  CIoViewTrend::CreateRegions();
  const struct { CChartRegion* region; const wchar_t* key; const wchar_t* text; } names[] = {
      {m_pRegionMain, L"IoViewTrendArbitrage_239_0", L"k线"},
      {m_pRegionXAxis, L"IoViewTrendArbitrage_253_0", L"x轴"},
      {m_pRegionLeftBottom, L"IoViewTrendArbitrage_266_0", L"左下角"},
      {m_pRegionRightBottom, L"IoViewTrendArbitrage_273_0", L"右下角"},
      {m_pRegionLeftY, L"IoViewTrendArbitrage_281_0", L"左y轴"},
      {m_pRegionRightY, L"IoViewTrendArbitrage_293_0", L"右y轴"},
  };
  for (const auto& n : names)
    if (n.region) n.region->SetName(ArbTrendText(n.key, n.text));
  // This chart's own region flags: the main region takes a range drag, the X axis a horizontal drag.
  const struct { CChartRegion* region; DWORD flags; } flags[] = {
      {m_pRegionMain, KArbMainFlags}, {m_pRegionXAxis, KArbXAxisFlags},
      {m_pRegionLeftY, KArbLeftYFlags}, {m_pRegionRightY, KArbRightYFlags}};
  for (const auto& f : flags)
    if (f.region) f.region->SetFlags(f.flags);
  if (m_pRegionMain) m_pRegionMain->SetBottomMargin(16);
}

// Smallest half height of the price axis, one price step for each row of axis text. A plot of 400
// with rows of 20 gives (20 + 1) / 2 = 10 in whole numbers: 0.1 with two decimals, but 10 with no
// decimals or a base of 1000 or more in size. A height of 0 gives 0, meaning no minimum.
float CIoViewTrendArbitrage::MinHalfRange(int iPlotHeight, int iRowHeight, int iSaveDec, float fBase)
{
  if (iRowHeight <= 0 || iPlotHeight <= 0) return 0.0f;
  const int half = (iPlotHeight / iRowHeight + 1) / 2;
  if (iSaveDec > 0 && std::fabs(fBase) < 1000.0f) return (float)(half / std::pow(10.0, iSaveDec));
  return (float)half;
}

// Sets one range for all curves of the main region, with the base in its middle. bMainOnly leaves
// the sub-regions' ranges alone.
void CIoViewTrendArbitrage::CalcLayoutRegions(BOOL bMainOnly)
{
  if (m_aMerchDatas.IsEmpty() || !SpreadRecord()) return;
  m_iAxisYType = 1;
  if (!m_pRegionMain) return;
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  if (!main) return;
  const float base = GetBasePrice();
  const float r = MinHalfRange(m_pRegionMain->GetPlotRect().Height(), GetAxisLineHeight(), m_Arbitrage.m_iSaveDec, base);
  main->SetAxisMode(1);
  bool has = false;
  float lo = 0.0f;
  float hi = 0.0f;
  // No base (no previous closes yet, or a spread of exactly 0): no range, as the Y axis has nothing to centre on.
  if (m_bSpreadDayValid && base != 0.0f) {
    // Each curve gets the base before the ranges are collected below, so that all are measured
    // against the same reference.
    for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      c->SetAxisMode(1);
      c->SetAxisBase(base, TRUE);
    }
    WidenByCurveRanges(m_pRegionMain, has, lo, hi);
    float cAxis = 0.0f;
    float up = 0.0f;
    float down = 0.0f;
    if (r > 0.0f && CPriceToAxisYObject::PriceToAxisValue(1, base, base, cAxis) &&
        CPriceToAxisYObject::PriceToAxisValue(1, base, base + r, up) &&
        CPriceToAxisYObject::PriceToAxisValue(1, base, base - r, down)) {
      // The converted limits can come out in reverse order; the code below needs up as the larger
      // one.
      if (up < down) std::swap(up, down);
      if (has) {
        // d is how far the curves go from the base, e how far the minimum goes. With e = 0.7, d =
        // 0.1 gives 0.35 and the small range is kept, while d = 0.3 gives 1.05 and the range is
        // widened to the minimum.
        const float d = std::max(hi - cAxis, cAxis - lo);
        const float e = std::max(up - cAxis, cAxis - down);
        // A flat spread keeps its own range, but a spread that never left the base has none: a range of no
        // height draws nothing, so it takes the minimum half-range.
        if (d * 3.5f > e || !(d > 0.0f)) {
          hi = std::max(hi, up);
          lo = std::min(lo, down);
        }
      } else {
        lo = down;
        hi = up;
        has = true;
      }
    }
    if (has) {
      // Mirrors the longer side onto the shorter one, which keeps the base in the middle. With the
      // base at 0, a range of -1 to 3 becomes -3 to 3.
      if (hi - cAxis > cAxis - lo)
        lo = cAxis - (hi - cAxis);
      else
        hi = cAxis + (cAxis - lo);
    }
  }
  // Also runs without a range; has is then false and the curves are told so.
  for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) m_pRegionMain->GetCurve(i)->SetAxisRange(lo, hi, has);
  if (!bMainOnly) CalcSubRegionRanges();
}

// Acts on the spread record only. The name goes to the shown nodes as well as to the curve,
// because OnCurveHover reads it from the nodes.
void CIoViewTrendArbitrage::SetCurveTitle(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pKLinesShow) return;
  if (pData != SpreadRecord()) return;
  const CString title = ArbTrendText(L"IoViewTrendArbitrage_407_0", L"收盘价差");
  pData->m_pKLinesShow->m_StrName = title;
  if (CChartCurve* main = m_pRegionMain ? m_pRegionMain->GetMainCurve() : nullptr) main->SetTitle(title);
}

// The title is the type name followed by the model's name; before leg A is known it is the type
// name alone.
void CIoViewTrendArbitrage::UpdateMainTitle()
{
  if (!m_pRegionMain) return;
  CString title = GetArbitrageTypeName(m_Arbitrage.m_eArbitrage) + L" ";
  if (m_Arbitrage.m_ArbA.m_pMerch) title += m_Arbitrage.GetName();
  m_pRegionMain->SetTitle(title);
}

// ---- indicators -----------------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::SubChartNames(CStringArray& names) const
{
  // The list is emptied first, so without a formula library the caller gets no names. Without a
  // record, interval 0 is used to pick them.
  names.RemoveAll();
  CFormularLib* lib = CFormularLib::Instance();
  if (!lib) return;
  const int interval = SpreadRecord() ? SpreadRecord()->m_eTimeIntervalFull : 0;
  lib->GetIndexNames((uint32_t)GetTimeIntervalFlag(interval) | 0x200000u, names, 0);
}

// Adds the indicator and computes it over all minutes right away. If there are none yet it stays
// empty until UpdateSpreadMinutes, which goes through all indicators of the record.
void CIoViewTrendArbitrage::ShowIndexInRegion(CChartRegion* pRegion, const CString& StrName)
{
  T_MerchNodeUserData* pData = SpreadRecord();
  if (!pRegion || !pData) return;
  T_IndexParam* pIndex = AddIndexToRegion(pRegion, StrName);
  if (!pIndex) return;
  int first = 0;
  int end = 0;
  GetShowRange(first, end);
  const int size = (int)pData->m_aKLinesFull.GetSize();
  ComputeRegionIndex(this, this, pRegion, pData, pIndex, 0, size, 1);
  pData->UpdateShowData(0, size);
  if (m_pRegionMain) SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// Shows the indicator if the legs are known, otherwise keeps it for later. There is room for one
// waiting indicator, so a second call before SetArbitrage replaces the first.
void CIoViewTrendArbitrage::GiveSubRegionIndex(CChartRegion* pRegion, const CString& StrName)
{
  CArray<CMerch*, CMerch*> merchs;
  if (SpreadRecord() && GetArbitrageMerchs(m_Arbitrage, merchs)) {
    ShowIndexInRegion(pRegion, StrName);
    return;
  }
  // The legs are not known yet: SetArbitrage adds it.
  m_PendingIndex.m_iRegionNumber = 0;
  m_PendingIndex.m_pRegion = pRegion;
  m_PendingIndex.m_StrIndexName = StrName;
}

// After this there is a sub-region if one could be added, and the first one has MACD unless it
// already shows something. Stored indicators are restored during the first layout only. It ends
// with a new request, since the trading days may have become known by then.
void CIoViewTrendArbitrage::RestoreRegionIndexes()
{
  if (m_bFirstLayout) CIoViewChart::RestoreRegionIndexes();
  if (m_aSubRegions.IsEmpty()) AddSubRegion(TRUE, TRUE);
  RecalcTree();
  UpdateMainTitle();
  if (!m_aSubRegions.IsEmpty()) {
    CChartRegion* first = m_aSubRegions[0].m_pSubRegionMain;
    CStringArray shown;
    GetRegionIndexNames(first, shown);
    if (shown.IsEmpty()) GiveSubRegionIndex(first, L"MACD");
  }
  ForceRequestViewData();
}

// Prefers an indicator that is not shown yet: MACD, then KDJ, then the first one left. With MACD,
// KDJ and RSI on offer and MACD shown, the result is KDJ; with all three shown it is the first of
// the list again. An empty list gives an empty name.
CString CIoViewTrendArbitrage::ChooseNewSubIndex(const CStringArray& names, const CStringArray& shown)
{
  auto contains = [](const CStringArray& list, const CString& name) {
    for (INT_PTR i = 0; i < list.GetSize(); i++)
      if (list[i] == name) return true;
    return false;
  };
  CStringArray left;
  for (INT_PTR i = 0; i < names.GetSize(); i++)
    if (!contains(shown, names[i])) left.Add(names[i]);
  if (contains(left, L"MACD")) return L"MACD";
  if (contains(left, L"KDJ")) return L"KDJ";
  if (!left.IsEmpty()) return left[0];
  return names.IsEmpty() ? CString() : names[0];
}

void CIoViewTrendArbitrage::AddSubRegionWithIndex()
{
  if (!AddSubRegion(FALSE, TRUE) || m_aSubRegions.IsEmpty() || !SpreadRecord()) return;
  CChartRegion* added = m_aSubRegions[m_aSubRegions.GetSize() - 1].m_pSubRegionMain;
  CStringArray names;
  SubChartNames(names);
  CStringArray shown;
  // Stops before the last entry, which is the region just added and has no indicator yet.
  for (INT_PTR s = 0; s + 1 < m_aSubRegions.GetSize(); s++) {
    CStringArray own;
    GetRegionIndexNames(m_aSubRegions[s].m_pSubRegionMain, own);
    shown.Append(own);
  }
  const CString name = ChooseNewSubIndex(names, shown);
  if (!name.IsEmpty()) ShowIndexInRegion(added, name);
}

// With several indicators in the region the first one counts; the name is empty if there is none.
CString CIoViewTrendArbitrage::GetFirstSubIndexName() const
{
  if (m_aSubRegions.IsEmpty()) return CString();
  CStringArray shown;
  GetRegionIndexNames(m_aSubRegions[0].m_pSubRegionMain, shown);
  return shown.IsEmpty() ? CString() : shown[0];
}

void CIoViewTrendArbitrage::StepFirstSubIndex(int iStep)
{
  if (m_aSubRegions.IsEmpty() || !SpreadRecord()) return;
  CStringArray names;
  SubChartNames(names);
  if (names.IsEmpty()) return;
  const CString current = GetFirstSubIndexName();
  int at = -1;
  for (INT_PTR i = 0; i < names.GetSize(); i++)
    if (names[i] == current) at = (int)i;
  const int n = (int)names.GetSize();
  // Adding n before the second remainder wraps negative steps: with n = 5, at = 0 and step -1 the
  // result is 4. An indicator that is not in the list leads to entry 0.
  const int next = at < 0 ? 0 : ((at + iStep) % n + n) % n;
  CChartRegion* first = m_aSubRegions[0].m_pSubRegionMain;
  // The old curves have to go first, as ShowIndexInRegion adds to a region and replaces nothing.
  DeleteRegionCurves(first);
  ShowIndexInRegion(first, names[next]);
}

// Home steps back through the indicators of the first sub-region. With Ctrl held down or an active
// cross the key keeps its meaning in the time-sharing view.
void CIoViewTrendArbitrage::OnKeyHome()
{
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (!ctrl && m_pRegionMain && !m_pRegionMain->IsActiveCross()) {
    StepFirstSubIndex(-1);
    return;
  }
  CIoViewTrend::OnKeyHome();
}

// Counterpart of OnKeyHome that steps forward under the same conditions.
void CIoViewTrendArbitrage::OnKeyEnd()
{
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (!ctrl && m_pRegionMain && !m_pRegionMain->IsActiveCross()) {
    StepFirstSubIndex(1);
    return;
  }
  CIoViewTrend::OnKeyEnd();
}

// ---- cursor, menus, keys --------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float fPrevValue,
                                        float fCursorValue, int bShow)
{
  if (!bShow) {
    CIoViewTrend::OnCrossNode(pRegion, nIndex, node, fPrevValue, fCursorValue, bShow);
    return;
  }
  if (pRegion == m_pRegionMain) {
    if (m_aMerchDatas.IsEmpty() || !m_GridNodeInfo.GetSafeHwnd()) return;
    // The grid is set up when it is first needed, as its window may not have existed earlier.
    if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
    CKLine bar;
    NodeData2KLine(node, bar);
    const CGmtTime t = bar.m_TimeCurrent;
    m_GridNodeInfo.SetItemText(0, 0, CString::Formatted(L"%02d/%02d/%s", t.GetMonth(), t.GetDay(), GetWeekDayString(t).GetString()));
    m_GridNodeInfo.SetItemText(1, 0, CString::Formatted(L"%02d:%02d", t.GetHour(), t.GetMinute()));
    const int width = GetAxisTextMaxChars(0) + 1;
    const int decimals = m_Arbitrage.m_iSaveDec;
    // Rows 3, 5, 7 and 9 sit below the labels in rows 2, 4, 6 and 8. The cursor value is compared
    // with itself and so counts as level; the prices are compared with fPrevValue.
    const struct { int row; float value; float reference; } rows[] = {
        {3, fCursorValue, fCursorValue}, {5, bar.m_fPriceOpen, fPrevValue},
        {7, bar.m_fPriceClose, fPrevValue}, {9, bar.m_fPriceAvg, fPrevValue}};
    CString text;
    // With the pointer in a sub-region the value row is that sub-region's.
    const bool pointerInSub = PointerInSubRegion();
    for (const auto& r : rows) {
      if (r.row == 3 && pointerInSub) continue;
      // The text leads with the comparison character, which the cells draw as a colour; a spread below 0 keeps its
      // own minus after it.
      FloatToSignedStringFit(text, r.value, r.reference, decimals, width, TRUE, FALSE, TRUE, FALSE, TRUE);
      m_GridNodeInfo.SetItemText(r.row, 0, text);
    }
    // The window stands in the main plot's top left corner, as large as its rows.
    CRect rc = PlaceNodeInfoGridAt(m_pRegionMain->GetPlotRect().TopLeft() + CPoint(1, 1));
    if (!m_GridNodeInfo.IsWindowVisible()) m_GridNodeInfo.ShowWindow(SW_SHOW);
    // The window's rectangle is kept out of the chart's flush, so the chart does not paint over
    // it; the grid is then drawn at once.
    SetFlushExcludeRect(TRUE, &rc);
    m_GridNodeInfo.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return;
  }
  // A sub-region's value shows whatever its sign (MACD lives on both sides of 0), and only while the pointer is
  // in that sub-region: every region under the cross reports its value at the pointer's height.
  if (IsArbNoValue(fCursorValue) || !m_GridNodeInfo.GetSafeHwnd() || !PointerInRegion(pRegion)) return;
  if (!m_bNodeInfoLabelsSet) InitNodeInfoGrid(&m_GridNodeInfo);
  CString text;
  FloatToStringFit(text, fCursorValue, m_Arbitrage.m_iSaveDec, 7, TRUE, TRUE, FALSE, FALSE);
  // In the keep colour either way; the blank in front of a minus is the one the cell leaves out.
  if (fCursorValue < 0) text = L" " + text;
  m_GridNodeInfo.SetItemText(3, 0, text + L" ");
  m_GridNodeInfo.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Only the height counts, so a pointer beside the plot at the same height is in the region too.
// The top edge belongs to the region and the bottom edge does not, so a border shared by two
// regions counts for one of them.
bool CIoViewTrendArbitrage::PointerInRegion(const CChartRegion* pRegion) const
{
  if (!pRegion) return false;
  const CRect rc = pRegion->GetRect();
  return m_ptMouse.y >= rc.top && m_ptMouse.y < rc.bottom;
}

bool CIoViewTrendArbitrage::PointerInSubRegion() const
{
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (PointerInRegion(m_aSubRegions[i].m_pSubRegionMain)) return true;
  return false;
}

// The static flag limits the registration to once per process. The texts are looked up inside the
// builder, when the menu is built, not when it is registered.
void CIoViewTrendArbitrage::RegisterArbitrageTrendMenu()
{
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(L"151", [](CMenu& menu) {
    auto t = [](const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); };
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 34014, t(L"IoViewTrendArbitrage_menu_34014", L"返回"));
    popup.AppendMenu(MF_STRING, 46078, t(L"IoViewTrendArbitrage_menu_46078", L"套利设置"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu insert;
    insert.CreatePopupMenu();
    // Just a separator for now; BuildRegionMenu appends the view types.
    insert.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, t(L"IoViewTrendArbitrage_1206_0", L"插入内容"));
    popup.AppendMenu(MF_STRING, 34013, t(L"IoViewTrendArbitrage_menu_34013", L"关闭内容"));
    popup.AppendMenu(MF_STRING, 46803, t(L"IoViewTrendArbitrage_menu_46803", L"内容切换    F5"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34005, t(L"IoViewTrendArbitrage_menu_34005", L"全屏/恢复    F7"));
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, t(L"IoViewTrendArbitrage_menu_34008", L"添加上视图"));
    split.AppendMenu(MF_STRING, 34009, t(L"IoViewTrendArbitrage_menu_34009", L"添加下视图"));
    split.AppendMenu(MF_STRING, 34010, t(L"IoViewTrendArbitrage_menu_34010", L"添加左视图"));
    split.AppendMenu(MF_STRING, 34011, t(L"IoViewTrendArbitrage_menu_34011", L"添加右视图"));
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, t(L"IoViewTrendArbitrage_menu_split", L"分割窗口"));
    popup.AppendMenu(MF_STRING, 34012, t(L"IoViewTrendArbitrage_menu_34012", L"关闭窗口"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu draw;
    draw.CreatePopupMenu();
    // These ids lie within 33497 to 33523, the range OnCommand passes on to OnTrendMenuCommand. An
    // id outside it would not reach the drawing tools that way.
    static const struct { UINT id; const wchar_t* text; } tools[] = {
        {33497, L"线段"},     {33498, L"直线"},       {33499, L"价格通道线"},   {33500, L"平行直线"},
        {33501, L"圆弧线"},   {33502, L"黄金分割线"}, {33503, L"百分比线"},     {33504, L"波段线"},
        {33505, L"矩形"},     {33506, L"矩形回归带"}, {33507, L"延长线型回归带"}, {33508, L"线型回归带"},
        {33509, L"周期线"},   {33510, L"费波拉契线"}, {33511, L"阻速线"},       {33512, L"江恩角度线"},
        {33517, L"涨标记"},   {33518, L"跌标记"},     {33519, L"文字注释"},     {33523, L"删除全部"},
    };
    for (const auto& tool : tools) draw.AppendMenu(MF_STRING, tool.id, tool.text);
    popup.AppendMenu(MF_POPUP, (UINT_PTR)draw.m_hMenu, t(L"IoViewTrendArbitrage_1212_0", L"自画线"));
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 32780, t(L"IoViewTrendArbitrage_menu_32780", L"风格设置(&O)\tAlt+O"));
    popup.AppendMenu(MF_STRING, 32779, t(L"IoViewTrendArbitrage_menu_32779", L"版面布局"));
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"Trend套利菜单");
  });
}

void CIoViewTrendArbitrage::BuildRegionMenu(CNewMenu& menu)
{
  RegisterArbitrageTrendMenu();
  menu.LoadMenu(L"151");
  CMenu* popup = menu.GetSubMenuAt(0);
  if (!popup) return;
  const CMPIChildFrame* page = dynamic_cast<const CMPIChildFrame*>(GetParentFrame());
  const BOOL locked = page && page->IsLockSplit();
  // Uses the same key and text as the builder of menu 151, because the submenu is found by
  // comparing captions.
  const CString insertText = ArbTrendText(L"IoViewTrendArbitrage_1206_0", L"插入内容");
  for (int i = 0; i < popup->GetMenuItemCount(); i++) {
    CMenu* sub = popup->GetSubMenu(i);
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    if (!sub || text != insertText) continue;
    AppendIoViewTypeMenu(dynamic_cast<CNewMenu*>(sub), locked);
    break;
  }
  if (locked) CMPIChildFrame::RemoveLayoutMenuItems(popup);
}

// The order of the checks matters. 32782, 32783 and 32813 also lie in the range 32781 to 32880
// further down, which swallows the ids it does not keep, so they have to be handled first.
BOOL CIoViewTrendArbitrage::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id == kArbTrendCmdAddSub) {
    AddSubRegionWithIndex();
    return TRUE;
  }
  if (id == kArbTrendCmdDelSub) {
    if (m_pRegionPick && m_pRegionPick != m_pRegionMain) {
      // An indicator waiting for this region is dropped with it; SetArbitrage would otherwise use
      // the pointer of a deleted region.
      if (m_PendingIndex.m_iRegionNumber >= 0 && m_PendingIndex.m_pRegion == m_pRegionPick)
        m_PendingIndex.m_iRegionNumber = -1;
      DeletePickedSubRegion();
      m_pRegionPick = nullptr;
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return TRUE;
  }
  if (id == kArbTrendCmdClearIndex || (id >= 34422 && id <= 34425)) {
    if (m_pRegionPick) {
      DeleteRegionCurves(m_pRegionPick);
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return TRUE;
  }
  // The indicator lists replace the current region's indicators (the time-sharing view's go to its buttons).
  if (id >= KCmdTrendIndexFirst && id <= KCmdTrendIndexLast) {
    const INT_PTR at = id - KCmdTrendIndexFirst;
    // The check against the list size turns an id without a name into a command that does nothing.
    // The indicator lists act on m_pRegionPick, so that has to be set before the command arrives.
    if (m_pRegionPick && at < m_aTrendIndexMenuNames.GetSize()) ReplaceRegionIndex(m_pRegionPick, m_aTrendIndexMenuNames[at]);
    return TRUE;
  }
  if (id >= KCmdIndexMenuFirst && id <= KCmdIndexMenuLast) {
    const INT_PTR at = id - KCmdIndexMenuFirst;
    if (m_pRegionPick && at < m_aIndexMenuNames.GetSize()) ReplaceRegionIndex(m_pRegionPick, m_aIndexMenuNames[at]);
    return TRUE;
  }
  // The indicator, self-drawing and formula commands are the time-sharing view's; no days, overlays or buttons.
  if ((id >= 32781 && id <= 32880) || (id >= 33497 && id <= 33524) || (id >= 34020 && id <= 34421) || id == 46787) {
    // Ids in these ranges that are not kept are still reported as handled and do not go on to the
    // base class.
    const bool kept = id == 32784 || id == 32786 || id == 32811 || id == 32812 || (id >= 33497 && id <= 33523);
    if (kept) OnTrendMenuCommand(id);
    return TRUE;
  }
  // Passes over CIoViewTrend, whose own command handling is reached only through
  // OnTrendMenuCommand.
  return CIoViewChart::OnCommand(wParam, lParam);
}

BOOL CIoViewTrendArbitrage::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == kArbTrendKeyF5) {
    // The frame may replace this view while it works, so it gets a copy of the model and not the
    // member.
    const T_Arbitrage copy = m_Arbitrage;
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SwitchArbitrageView(&copy, this);
    return TRUE;
  }
  return CIoViewChart::PreTranslateMessage(pMsg);
}

// Leads back to the report with this model. FALSE means that the report is now shown and the usual
// way back must not run as well; without a frame, or if the report cannot be shown, the usual way
// is taken.
BOOL CIoViewTrendArbitrage::CanEscBack()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return TRUE;
  const T_Arbitrage copy = m_Arbitrage;
  return frame->ShowArbitrageReport(&copy, this) ? FALSE : TRUE;
}

// ---- the tool bar's common indicators -------------------------------------------------------------------------

int CIoViewTrendArbitrage::BuildCommonIndexPopup(CMenu* pMenu)
{
  // Drops the names of an earlier popup, so that ids from it no longer match an entry.
  m_aIndexMenuNames.RemoveAll();
  return AppendTrendIndexMenu(pMenu);
}

// Answers the tool bar with a popup of indicators; other request values and a chart without data
// are ignored.
LRESULT CIoViewTrendArbitrage::OnCommonIndexRequest(WPARAM wParam)
{
  if ((int)(INT_PTR)wParam != 1 || m_aMerchDatas.IsEmpty()) return 0;
  // The chosen command comes back through OnCommand, which acts on m_pRegionPick, so the main
  // region is picked beforehand.
  m_pRegionPick = m_pRegionMain;
  CNewMenu popup;
  popup.CreatePopupMenu();
  const int n = BuildCommonIndexPopup(&popup);
  if (n < 1 || popup.GetMenuItemCount() == 0) {
    popup.DestroyMenu();
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    ::MessageBox(GetSafeHwnd(), ArbTrendText(L"IoViewTrendArbitrage_1754_0", L"当前无可用指标,请在指标公式中设置!"),
                 frame ? frame->GetAppName() : CString(), MB_OK | MB_ICONWARNING);
    return 0;
  }
  CPoint pt;
  GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  // With TPM_RETURNCMD the call returns the id instead of sending it, which lets the popup be
  // destroyed before the command runs. 0 means that nothing was chosen.
  const UINT chosen = popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, pt.x, pt.y, owner);
  popup.DestroyMenu();
  if (chosen) SendMessage(WM_COMMAND, chosen, 0);
  return 0;
}

// Removes all curves of the region before it shows the new indicator. An empty name or a missing
// record leaves the region as it is.
void CIoViewTrendArbitrage::ReplaceRegionIndex(CChartRegion* pRegion, const CString& StrName)
{
  if (!pRegion || !SpreadRecord() || StrName.IsEmpty()) return;
  const CString name = StrName;  // the name may be an entry of the list emptied here
  DeleteRegionCurves(pRegion);
  m_aIndexMenuNames.RemoveAll();
  ShowIndexInRegion(pRegion, name);
}

// ---- data window and tips -------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::InitNodeInfoGrid(CGridCtrl* pGrid)
{
  // Runs once per grid, guarded by the flag that OnCrossNode tests too.
  if (!pGrid || m_bNodeInfoLabelsSet) return;
  m_bNodeInfoLabelsSet = 1;
  pGrid->SetColumnCount(1);
  pGrid->SetRowCount(KDataWindowRows);
  static const struct { int row; const wchar_t* key; const wchar_t* text; } labels[] = {
      {2, L"IoViewTrendArbitrage_170_0", L" 数值"},
      {4, L"IoViewTrendArbitrage_175_0", L" 开盘"},
      {6, L"IoViewTrendArbitrage_180_0", L" 收盘"},
      {8, L"IoViewTrendArbitrage_185_0", L" 均价"},
  };
  for (int row = 0; row < KDataWindowRows; row++) {
    // Even rows from 2 on are labels. Rows 0 and 1 for date and time and the odd rows are value
    // cells, which read the leading comparison character as a colour.
    const bool label = row % 2 == 0 && row >= 2;
    if (!label) pGrid->SetCellType(row, 0, RUNTIME_CLASS(CGridCellSymbol));
    pGrid->SetItemFormat(row, 0, label ? 0x824 : 0x826);
  }
  for (const auto& l : labels) pGrid->SetItemText(l.row, 0, ArbTrendText(l.key, l.text));
  ResizeNodeInfoGrid();
}

void CIoViewTrendArbitrage::OnCurveHover(CChartRegion*, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                         int x, int y, int)
{
  // A call without curve or node means that the pointer has left the curve, so the tip is hidden.
  if (!pNode || !pCurve || !pNodes) {
    if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
    return;
  }
  const auto* pData = static_cast<T_MerchNodeUserData*>(pNodes->GetUserData());
  const int interval = pData ? pData->m_eTimeIntervalFull : 0;
  // The node's id is its time, which is why it can be converted directly.
  const CString time = Time2AxisString(CGmtTime(pNode->m_iID), interval, true, true);
  const int decimals = m_Arbitrage.m_iSaveDec;
  auto number = [decimals](float v) { return FloatToString(v, decimals, TRUE, TRUE, FALSE); };
  CString text;
  // 0x100 is tested first and gives time, open, close and average; 0x200 gives time, name and a
  // single value.
  if (pCurve->m_iFlag & 0x100)
    text.Format(LanguageFormat(L"IoViewTrendArbitrage_1781_0", L"时: %s \n开: %s\n收: %s\n均: %s\n"), time.GetString(),
                number(pNode->m_fOpen).GetString(), number(pNode->m_fClose).GetString(), number(pNode->m_fAvg).GetString());
  else if (pCurve->m_iFlag & 0x200)
    text.Format(LanguageFormat(L"IoViewTrendArbitrage_1790_0", L"时: %s\n%s: %s\n"), time.GetString(),
                pNodes->GetName().GetString(), number(pNode->m_fClose).GetString());
  if (!m_TipWnd.GetSafeHwnd()) return;
  const CString title = pNodes->GetName();
  T_TipInfo info;
  info.pt = CPoint(x, y);
  // Text and title point into the local strings, which live until ShowTip has returned.
  info.pszText = text.GetString();
  info.pszTitle = title.IsEmpty() ? nullptr : title.GetString();
  info.iMode = 0;
  m_TipWnd.ShowTip(info);
}
