// The time-sharing chart: construction, the region tree, the merchandise change, the requests and the notices
// of the hub, the timers and the cross-cursor keys.

#include "ioview/IoViewTrend.h"

#include <cwchar>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/EtcConfig.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/report/ReportCellFill.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiNews.h"
#include "model/KLineSearch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Keys.h"
#include "ui/DlgTrendInterval.h"

IMPLEMENT_DYNCREATE(CIoViewTrend, CIoViewBase)

namespace {

// Region flags the view passes to the engine.
constexpr DWORD KTrendMainFlags = 0x8041;
constexpr DWORD KTrendXAxisFlags = 0x20002;
constexpr DWORD KTrendSplitFlags = 8;
constexpr DWORD KTrendLeftYFlags = 0x11204;
constexpr DWORD KTrendRightYFlags = 0x10204;
constexpr DWORD KTrendCornerFlags = 0x30008;
// Curves of the main record: the price line and the average line over the same nodes.
constexpr uint32_t KTrendPriceCurveFlags = 0x220403;
constexpr uint32_t KTrendAvgCurveFlags = 0x300400;

// The tables are built on the first call and live until the program ends, so returned references
// stay valid, but the tip texts keep the language of that first call. The index is not checked
// here; GetTitleButton does that.
const CIoViewTitleButtonInfo& TrendTitleButton(int i, bool bExpanded)
{
  static const CIoViewTitleButtonInfo buttons[2] = {
      {-5, L"+", GetLanguageText(L"IoViewTrend_109_1", L"增加副图"), {0, 0, 0}},
      {-6, L"×", GetLanguageText(L"IoViewTrend_110_1", L"删除当前副图"), {0, 0, 0}},
  };
  static const CIoViewTitleButtonInfo expButtons[2] = {
      {-5, L"+", GetLanguageText(L"IoViewExpTrend_51_1", L"增加副图"), {0, 0, 0}},
      {-6, L"×", GetLanguageText(L"IoViewExpTrend_52_1", L"删除当前副图"), {0, 0, 0}},
  };
  return bExpanded ? expButtons[i] : buttons[i];
}

}  // namespace

// The normal and the expanded view share this class but look up their texts under different keys;
// HasTrendExtras is false for the expanded one.
CString CIoViewTrend::TrendText(const wchar_t* key, const wchar_t* expKey, const wchar_t* text) const
{
  return GetLanguageText(HasTrendExtras() ? key : expKey, text);
}

CString CIoViewTrend::PriceCurveTitle() const
{
  return TrendText(L"IoViewTrend_88_0", L"IoViewExpTrend_42_0", L" 分时走势");
}

CString CIoViewTrend::AvgCurveTitle() const
{
  return TrendText(L"IoViewTrend_89_0", L"IoViewExpTrend_43_0", L"均线");
}

CString CIoViewTrend::VolumeCurveTitle() const
{
  return TrendText(L"IoViewTrend_90_0", L"IoViewExpTrend_44_0", L"成交量");
}

CIoViewTrend::CIoViewTrend() : CChartRegionViewParam(nullptr), m_TimeHistory(1971, 1, 1, 1, 1, 1)
{
  // The view is its own window, parameter object and draw notifier, so these pointers live exactly
  // as long as the object.
  SetViewWnd(this);
  m_iAttendDataKinds = 10;
  m_iChartType = KTrend;
  m_StrViewName = L"IoViewTrend";
  m_iAxisYType = 1;
  m_bEnableRightY = 1;
  m_bEnableLeftY = 1;
  m_pViewParam = this;
  m_pDrawNotify = this;
}

CIoViewTrend::~CIoViewTrend()
{
  // The window has to go while this class's overrides still apply; otherwise OnDestroy below would
  // not stop the timers.
  if (GetSafeHwnd()) DestroyWindow();
}

// ---- window -------------------------------------------------------------------------------------------------

int CIoViewTrend::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewChart::OnCreate(lpCreateStruct) == -1) return -1;
  // The expanded view reads no settings and has no indicator button.
  if (HasTrendExtras()) {
    CString value;
    // An absent or empty setting keeps the default. The text is read as a number, so "1" gives
    // true, while "0" and a word such as "yes" both give false.
    if (CEtcConfig::Instance()->GetValue(GetXmlTypeName(), L"ShowRiseFallMax", L"", value) && !value.IsEmpty())
      m_bShowRiseFallMax = std::wcstol(value.GetString(), nullptr, 10) != 0;
    CheckTrendIndexName();
    AddMessageHandler(KMsgChartRedoKLineUpdate, [this](WPARAM, LPARAM) {
      // The buy/sell colouring was switched somewhere: rebuild the volume and ask for the records.
      if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
      // Needs no check here: RequestMinuteBS returns by itself when the colouring is off.
      RequestMinuteBS();
      return (LRESULT)0;
    });
  }
  AddMessageHandler(KMsgChartTitleButton, [this](WPARAM wParam, LPARAM) { return OnRegionButton(wParam); });
  return 0;
}

void CIoViewTrend::OnDestroy()
{
  // A timer that was never started may be killed too, so the list need not follow the view's
  // state. A new timer of this view belongs here.
  for (UINT_PTR id : {KTimerKLineRefresh, KTimerTrendButton, KTimerSidePush, KTimerLandMine, KTimerMinuteBS})
    KillTimer(id);
  CIoViewChart::OnDestroy();
  // The regions that owned these curves are gone.
  m_pLongShortCurve = nullptr;
  m_pGeneralNormalCurve = nullptr;
}

BOOL CIoViewTrend::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (id == CDlgTrendInterval::KCmdIntervalStatistic) {
    OnIntervalStatisticCommand();
    return TRUE;
  }
  // Commands in these ranges end here and do not reach the base class, so a new trend command has
  // to fall into one of them or be added to the list.
  const bool mine = (id >= 32781 && id <= 32880) || (id >= 33497 && id <= 33524) || (id >= 35150 && id <= 35160) ||
                    (id >= 46003 && id <= 46008) || (id >= 34020 && id <= 34421) || id == KCmdInterval ||
                    id == KCmdTickChart || id == KCmdVolColor;
  if (mine) {
    OnTrendMenuCommand(id);
    return TRUE;
  }
  return CIoViewChart::OnCommand(wParam, lParam);
}

void CIoViewTrend::OnTimer(UINT_PTR nIDEvent)
{
  // With no merchandise the tick is dropped altogether, for the base class as well.
  if (!m_pMerchXml) return;
  switch (nIDEvent) {
    case KTimerKLineRefresh:
      // Runs once a minute and goes by the server's time of day, so lines advance even when no
      // update arrives during a session.
      if (!m_aMerchDatas.IsEmpty() && m_pViewData && m_aMerchDatas[0] && IsInTradeSession(m_aMerchDatas[0]->m_pMerchNode))
        OnVDataMerchKLineUpdate(m_aMerchDatas[0]->m_pMerchNode);
      break;
    case KTimerTrendButton:
      // The timer is killed after the first success; until the record and the main region exist it
      // keeps ticking and tries again.
      if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_pRegionMain) {
        OnTrendBtnChanged(true);
        KillTimer(nIDEvent);
      }
      break;
    case KTimerSidePush:
      // Renews the side-data push registrations while the merchandise trades; with nothing to register it stops.
      if (m_pMerchXml && IsInTradeTime(m_pMerchXml, TRUE) && !RenewSidePushes()) KillTimer(nIDEvent);
      break;
    case KTimerLandMine:
      // The history chart shows a fixed day, so it has no use for fresh entries; an unplaced day
      // would give RequestLandMine no end time.
      if (!m_bHistoryTrend && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_aMerchDatas[0]->m_pMerchNode &&
          m_aMerchDatas[0]->m_TrendTradingDayInfo.m_bInit && IsInTradeTime(m_aMerchDatas[0]->m_pMerchNode, TRUE))
        RequestLandMine(m_aMerchDatas[0]);
      break;
    case KTimerMinuteBS:
      // Renews just the push registration; the records themselves were asked for in
      // RequestMinuteBS. The timer is left running when the test fails, so renewal resumes once
      // the colouring or the trading time is back.
      if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_aMerchDatas[0]->m_pMerchNode && IsShowVolBuySellColor() &&
          IsInTradeTime(m_aMerchDatas[0]->m_pMerchNode, TRUE)) {
        CMmiReqAddPushMinuteBS push;
        push.m_iMarketId = m_aMerchDatas[0]->m_pMerchNode->m_iMarketId;
        push.m_StrCode = m_aMerchDatas[0]->m_pMerchNode->m_StrCode;
        DoRequestViewData(push);
      }
      break;
    default:
      break;
  }
  CIoViewChart::OnTimer(nIDEvent);
}

// ---- regions ------------------------------------------------------------------------------------------------

void CIoViewTrend::CreateRegions()
{
  CIoViewChart::CreateRegions();
  // The expanded view's main region takes no range drag (no interval statistics).
  new CChartRegion(this, m_pRegionMain, L"Trend", HasTrendExtras() ? KTrendMainFlags : KTrendMainFlags & ~0x8000u);
  // The region constructor fills the pointer member it is given, which is why the result of new is
  // not kept and the member can be used at once.
  m_pRegionMain->SetTopMargin(18);
  m_pRegionMain->SetBottomMargin(0);
  m_pRegionMain->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle | 4);

  new CChartRegion(this, m_pRegionXAxis, TrendText(L"IoViewTrend_435_0", L"IoViewExpTrend_269_0", L"x轴"), KTrendXAxisFlags);
  m_pRegionXAxis->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves);

  new CChartRegion(this, m_pRegionSplit, L"split", KTrendSplitFlags);
  m_pRegionSplit->AddDrawNotify(this, CChartRegion::KPhaseAfterTitle);

  new CChartRegion(this, m_pRegionLeftY, TrendText(L"IoViewTrend_444_0", L"IoViewExpTrend_278_0", L"左y轴"), KTrendLeftYFlags);
  new CChartRegion(this, m_pRegionRightY, TrendText(L"IoViewTrend_452_0", L"IoViewExpTrend_286_0", L"右y轴"), KTrendRightYFlags);
  // The axes take the same margins as the main region and read its data; with other margins their
  // labels would not stand level with the curve.
  for (CChartRegion* axis : {m_pRegionLeftY, m_pRegionRightY}) {
    axis->SetTopMargin(18);
    axis->SetBottomMargin(0);
    m_pRegionMain->AddLinkedRegion(axis);
    axis->SetDataRegion(m_pRegionMain);
    axis->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves);
  }
  new CChartRegion(this, m_pRegionLeftBottom, TrendText(L"IoViewTrend_459_0", L"IoViewExpTrend_293_0", L"左下角"), KTrendCornerFlags);
  new CChartRegion(this, m_pRegionRightBottom, TrendText(L"IoViewTrend_463_0", L"IoViewExpTrend_297_0", L"右下角"), KTrendCornerFlags);
  for (CChartRegion* corner : {m_pRegionLeftBottom, m_pRegionRightBottom})
    corner->AddDrawNotify(this, CChartRegion::KPhaseBeforeCurves | CChartRegion::KPhaseAfterTitle);
}

BOOL CIoViewTrend::SplitRegions()
{
  // Inside a host view (the multi-merchandise view) the time-sharing chart drops its right axis; the expanded
  // view keeps whatever it has.
  if (HasTrendExtras() && GetParent() && dynamic_cast<CIoViewBase*>(GetParent())) m_bEnableRightY = 0;
  // The right axis flag has to be settled before the base class divides the area. Nothing in this
  // method sets it back to 1.
  return CIoViewChart::SplitRegions();
}

const CIoViewTitleButtonInfo* CIoViewTrend::GetTitleButton(int iIndex)
{
  // The index comes from the caller and the tables hold two entries, so anything else yields null,
  // which callers have to test for.
  if (iIndex < 0 || iIndex >= 2) return nullptr;
  return &TrendTitleButton(iIndex, !HasTrendExtras());
}

void CIoViewTrend::OnBeforeToXml()
{
  m_iKLineInterval = -1;
  m_iKLineDrawType = -1;
  m_iNodeNumber = 0;
}

// ---- data flow ----------------------------------------------------------------------------------------------

float CIoViewTrend::GetTrendBasePrice() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return 0.0f;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  // The day's own reference price comes first. If it is still 0, the quote stands in: the previous
  // settlement for market kind 0, the previous close for the others. With neither, the result is
  // 0, so a caller must not divide by it unchecked.
  float base = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
  if (base == 0.0f && pData->m_pMerchNode && pData->m_pMerchNode->m_pRealtimePrice) {
    const CRealtimePrice* price = pData->m_pMerchNode->m_pRealtimePrice.get();
    const bool settles = pData->m_pMerchNode->m_pMarket && pData->m_pMerchNode->m_pMarket->m_iMarketKind == 0;
    base = settles ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
  }
  return base;
}

void CIoViewTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // Setting the same merchandise again costs nothing and keeps data, curves and timers as they
  // are.
  if (pMerch == m_pMerchXml) return;
  // Cleared before the null test, so a change to null also drops the entries of the former
  // merchandise while its record stays.
  m_mapLandMine.clear();
  if (!pMerch) return;
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  if (!m_pViewData) return;

  int reused = 0;
  T_MerchNodeUserData* pData = CreateMerchData(pMerch, true, reused);
  if (!pData) return;
  pData->m_eTimeIntervalFull = 0;

  CMarketIOCTimeInfo day;
  const bool hasDay = FindShownTradingDay(pMerch, m_pViewData->GetServerTime(), day);
  // The day cannot be placed while the server's clock or the market's days are unknown. The day
  // info is then left alone, and the first quote makes up for it in OnVDataRealtimePriceUpdate.
  if (hasDay) {
    pData->m_TrendTradingDayInfo.Set(pMerch, day);
    pData->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    pData->m_TrendTradingDayInfo.RecalcHold(pMerch);
  }
  if (m_pRegionMain) m_pRegionMain->SetTitle(GetMerchDisplayName(pMerch));

  // The list starts again with the shown day alone, or stays empty when the day is not placed.
  m_aTrendDayTimes.RemoveAll();
  if (pData->m_TrendTradingDayInfo.m_bInit) m_aTrendDayTimes.Add(pData->m_TrendTradingDayInfo.m_MarketIOCTime);

  if (m_pCellAmountLabel) {
    // The label is held under another pointer type and must really be a CGridCellBase. The same
    // cell shows open interest for futures-like merchandise and turnover for the rest, so its
    // caption follows the kind.
    auto* cell = static_cast<CGridCellBase*>(m_pCellAmountLabel);
    cell->SetText(IsFuturesLikeReportType(GetMerchKind(pMerch)) ? TrendText(L"IoViewTrend_690_0", L"IoViewExpTrend_495_0", L" 持仓量")
                                                                 : TrendText(L"IoViewTrend_694_0", L"IoViewExpTrend_499_0", L" 金额"));
  }

  // Curves are made once per record. A reused record, or one that already has nodes, keeps its
  // own; making them again would draw each line twice.
  if (!reused && !pData->m_pKLinesShow && m_pRegionMain) {
    pData->m_pKLinesShow = CreateNodes();
    pData->m_pKLinesShow->SetUserData(pData);
    // The expanded view's curves can be picked.
    const uint32_t pickMask = HasTrendExtras() ? ~0u : ~(uint32_t)CChartCurve::KNeverPicked;
    // With extras the mask is ~0u and changes nothing; without them it clears the KNeverPicked bit
    // and leaves the other flags.
    CChartCurve* price = m_pRegionMain->CreateCurve(KTrendPriceCurveFlags & pickMask);
    price->m_StrTitle = PriceCurveTitle();
    price->SetNodeDrawer(new CChartDrawer(this, CChartDrawer::KPriceLine));
    price->AttachNodes(pData->m_pKLinesShow);
    price->SetAsMainCurve();
    CChartCurve* avg = m_pRegionMain->CreateCurve(KTrendAvgCurveFlags & pickMask);
    avg->m_StrTitle = AvgCurveTitle();
    avg->SetNodeDrawer(new CChartDrawer(this, CChartDrawer::KAvgLine));
    // Both curves read the same node sequence and differ in their drawer, so one update of the
    // nodes serves price and average alike.
    avg->AttachNodes(pData->m_pKLinesShow);
  }

  if (m_PendingIndex.m_iRegionNumber >= 0) {
    // Marked as done before the call, so that a nested merchandise change cannot add the same
    // index twice.
    m_PendingIndex.m_iRegionNumber = -1;
    AddIndexToRegion(m_PendingIndex.m_pRegion, m_PendingIndex.m_StrIndexName);
  }

  InitTrendBtns();
  RecalcTrendBtnRects(true);
  // Before the first layout the buttons have no regions to act on, so the change is not reported
  // yet.
  if (m_iRegionFlags & KRegionsLaidOut) OnTrendBtnChanged(false);
  UpdateTrendTitle();
  UpdateMainBreadthCurves();

  // Builds the chart from the lines the merchandise already holds, so something can show before an
  // answer arrives.
  OnVDataMerchKLineUpdate(pMerch);
  CopyLandMines(pMerch);

  KillTimer(KTimerKLineRefresh);
  // The periods are one minute for the lines, two for the side pushes and ten for the land mine
  // request.
  SetTimer(KTimerKLineRefresh, 60000);
  SetTimer(KTimerSidePush, 120000);
  if (!m_bHistoryTrend) SetTimer(KTimerLandMine, 600000);

  SetCurveTitle(pData);
  UpdateAxisLayout(FALSE);
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewTrend::RequestViewData()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData) continue;
    CMerch* merch = pData->m_pMerchNode;
    if (!merch) return;
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrCode = merch->m_StrCode;
    DoRequestViewData(price);

    // Guards the count below: a day count of 0 would ask for a single daily line, and a negative
    // one for none.
    if (m_iTrendDayCount < 1) m_iTrendDayCount = 1;
    CMmiReqMerchKLine days;
    days.m_iMarketId = merch->m_iMarketId;
    days.m_StrCode = merch->m_StrCode;
    days.m_eKLineTypeBase = EKTBDay;
    days.m_eReqType = ERTCountBefore;
    // The day is taken from the closing time, not the opening: a trading day that opens Monday at
    // 21:00 and closes Tuesday at 15:00 gives Tuesday 00:00.
    CGmtTime dayStart = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose.m_Time;
    TruncateToDay(dayStart);
    days.m_TimeStart = dayStart;
    // One daily line more than the days shown, so a one-day chart asks for 2.
    days.m_iCount = m_iTrendDayCount + 1;
    DoRequestViewData(days);

    RequestTrendKLines(pData);
    // Just the main record asks, and not before its day is known, because the request ends at a
    // time derived from that day.
    if (i == 0 && pData->m_TrendTradingDayInfo.m_bInit) RequestLandMine(pData);
  }
  RequestTrendBtnData();
  RequestMinuteBS();
}

void CIoViewTrend::RequestLandMine(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pMerchNode || !m_pViewData) return;
  CMmiNewsReqLandMine mine;
  mine.m_iMarketId = pData->m_pMerchNode->m_iMarketId;
  mine.m_StrCode = pData->m_pMerchNode->m_StrCode;
  mine.m_iInfoIndex = 5;
  mine.m_iCount = 200;
  mine.m_iTimeType = 2;
  // Up to the start of the day after the trading day.
  const CGmtTime next(pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time.GetTime() + 86400);
  // The format drops the time of day: a trading day ending Tuesday at 15:00 gives Wednesday 15:00
  // above and is sent as Wednesday 00:00:00.
  mine.m_StrTime1.Format(L"%04d-%02d-%02d 00:00:00", next.GetYear(), next.GetMonth(), next.GetDay());
  m_pViewData->RequestNews(&mine, -1);
}

void CIoViewTrend::RequestMinuteBS()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || !IsShowVolBuySellColor())
    return;
  CMerch* merch = m_aMerchDatas[0]->m_pMerchNode;
  CMmiReqMinuteBS req;
  req.m_iMarketId = merch->m_iMarketId;
  req.m_StrCode = merch->m_StrCode;
  DoRequestViewData(req);
  // Outside trading time the stored records are enough, so neither a push nor its renewal timer is
  // started.
  if (!IsInTradeTime(merch, TRUE)) return;
  CMmiReqAddPushMinuteBS push;
  push.m_iMarketId = merch->m_iMarketId;
  push.m_StrCode = merch->m_StrCode;
  DoRequestViewData(push);
  SetTimer(KTimerMinuteBS, 180000);
}

void CIoViewTrend::OnVDataMinuteBSUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // The volume colours are rebuilt from the new records along the same path as a line update. The
  // redraw that follows is unconditional, since the colours can change while that path reports no
  // need to draw.
  OnVDataMerchKLineUpdate(pMerch);
  ScheduleRedraw();
}


void CIoViewTrend::ForceRequestViewData()
{
  if (!m_pRegionMain) return;
  if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_pViewData) {
    T_MerchNodeUserData* pData = m_aMerchDatas[0];
    const CGmtTime init = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_Time;
    const CGmtTime ref = m_bHistoryTrend ? m_TimeHistory : m_pViewData->GetServerTime();
    // A day is valid from its init time for 23:59:59. With init on Monday at 20:55:00, a clock of
    // Tuesday 20:54:59 still belongs to it, and 20:55:00 makes the view look for the next day.
    if (ref < init || ref > init + CGmtTimeSpan(0, 23, 59, 59)) {
      // The old day's lines have to go before the new day is set, or both would end up in one
      // chart. The record is used again below, so clearing must leave the record itself alive.
      ClearLocalData(true);
      CMerch* merch = pData->m_pMerchNode;
      CMarketIOCTimeInfo day;
      if (FindShownTradingDay(merch, ref, day)) {
        pData->m_TrendTradingDayInfo.Set(merch, day);
        pData->m_TrendTradingDayInfo.RecalcPrice(merch);
      }
      m_aTrendDayTimes.RemoveAll();
      if (pData->m_TrendTradingDayInfo.m_bInit) m_aTrendDayTimes.Add(pData->m_TrendTradingDayInfo.m_MarketIOCTime);
      if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
    }
  }
  CIoViewChart::ForceRequestViewData();
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewTrend::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    // The loop goes on after a match, because the same merchandise may be both the main record and
    // an overlay.
    if (!pData || pData->m_pMerchNode != pMerch) continue;
    SetCurveTitle(pData);
    if (i == 0) {
      if (UpdateMainTrendData() == 1) ScheduleRedraw();
      // Side data is refreshed even when the main lines report no change, as it may have changed
      // on its own.
      UpdateTrendSideData();
    } else if (UpdateCmpTrendData(pData) == 1) {
      ScheduleRedraw();
    }
  }
}

bool CIoViewTrend::CanPlaceTradingDay(CMerch* pMerch) const
{
  CMarketIOCTimeInfo day;
  return m_pViewData && FindShownTradingDay(pMerch, m_pViewData->GetServerTime(), day);
}

// A history chart ignores tRef and looks up its fixed m_TimeHistory; otherwise the market's recent
// trading day at tRef is taken. On false, day must not be used.
bool CIoViewTrend::FindShownTradingDay(CMerch* pMerch, CGmtTime tRef, CMarketIOCTimeInfo& day) const
{
  if (!pMerch || !pMerch->m_pMarket) return false;
  return m_bHistoryTrend ? pMerch->m_pMarket->GetTradeDayTimes(m_TimeHistory, day)
                         : pMerch->m_pMarket->GetRecentTradeDay(tRef, day);
}

void CIoViewTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData || pData->m_pMerchNode != pMerch) continue;
    T_TrendTradingDayInfo& day = pData->m_TrendTradingDayInfo;
    // A chart opened before the server's clock or the market's days were known could not place its day, so it asked
    // for no minutes (and would stay empty until a reconnect); the first quote brings the clock, and the day is
    // learnt and asked for now.
    if (i == 0 && !day.m_bInit && CanPlaceTradingDay(pMerch)) {
      ForceRequestViewData();
      // ForceRequestViewData has replaced the day and cleared the data this loop works on, so the
      // rest of the pass is dropped.
      return;
    }
    // Runs with each quote until one of the two prices is known. The redraw is limited to a real
    // change of the reference price, so quotes without it do not repaint the chart.
    if (day.m_fPricePrevClose == 0.0f && day.m_fPricePrevAvg == 0.0f) {
      const float before = day.GetPrevReferPrice();
      day.RecalcPrice(pMerch);
      if (day.GetPrevReferPrice() != before) ScheduleRedraw();
    }
    // The auction has no push: every quote inside its window asks again.
    if (i == 0 && pMerch->m_pRealtimePrice && GetCurTrendBtnType() == ETBAuction &&
        IsInAuctionWindow(pMerch->m_pRealtimePrice->m_TimeCurrent.m_Time))
      RequestTrendBtnData();
    SetCurveTitle(pData);
    // Before the first trade, quotes have to drive the chart themselves.
    if (i == 0 && IsNoTradeYet()) OnVDataMerchKLineUpdate(pMerch);
  }
}

void CIoViewTrend::OnVDataFormulaChanged(int iKind, const CString& StrName)
{
  CIoViewChart::OnVDataFormulaChanged(iKind, StrName);
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
  // The lines are rebuilt after any formula change, but the index name is checked again just for
  // kind 1 or when the changed formula is the one this view uses.
  if (iKind == 1 || StrName == m_StrTrendIndexName) CheckTrendIndexName();
}

// With name AB, 2 decimals, latest 10.5 and reference 10 the title is "[AB 10.50▲]"; equal prices
// give no mark. If either price is 0 there is nothing to compare, and the name is followed by the
// overlay text instead.
CString CIoViewTrend::MakeOverlayTitle(const CString& StrName, int iDecimals, float fLatest, float fPrevRefer)
{
  if (fPrevRefer == 0.0f || fLatest == 0.0f)
    return L"[" + StrName + GetLanguageText(L"IoViewTrend_886_1", L" 叠加] ");
  const wchar_t* mark = fLatest < fPrevRefer ? L"▼" : fLatest > fPrevRefer ? L"▲" : L"";
  // An odd decimal count must not reach the format, so anything outside 0 to 5 becomes 2.
  if (iDecimals < 0 || iDecimals > 5) iDecimals = 2;
  // The name is data, never a format: only the number is formatted.
  CString price;
  price.Format(L"%0.*f", iDecimals, (double)fLatest);
  return L"[" + StrName + L" " + price + mark + L"]";
}

void CIoViewTrend::SetCurveTitle(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pMerchNode || !pData->m_pKLinesShow) return;
  CMerch* merch = pData->m_pMerchNode;
  if (pData->bMainMerch) {
    pData->m_pKLinesShow->m_StrName = GetMerchDisplayName(merch);
    return;
  }
  const float prev = pData->m_TrendTradingDayInfo.GetPrevReferPrice();
  // Without a quote the price is 0, which makes MakeOverlayTitle choose the title without a
  // number.
  const float latest = merch->m_pRealtimePrice ? merch->m_pRealtimePrice->m_fPriceNew : 0.0f;
  pData->m_pKLinesShow->m_StrName = MakeOverlayTitle(GetMerchDisplayName(merch), merch->m_iSaveDec, latest, prev);
}

bool CIoViewTrend::IsTimeInSessions(const CMarket* pMarket, int iHour, int iMinute)
{
  if (!pMarket) return false;
  // Session times are minutes since midnight: 11:30 is 690, so a session from 570 to 690 includes
  // 11:30 and excludes 11:31.
  const int now = iHour * 60 + iMinute;
  for (const T_OpenCloseTime& s : pMarket->m_aOpenCloseTimes)
    if (now >= s.m_iOpen && now <= s.m_iClose) return true;  // the close is the last trading minute
  return false;
}

bool CIoViewTrend::IsInTradeSession(CMerch* pMerch) const
{
  if (!pMerch || !m_pViewData) return false;
  // The server's clock decides, not the local one, and just the time of day is compared, not the
  // date.
  const CGmtTime now = m_pViewData->GetServerTime();
  return IsTimeInSessions(pMerch->m_pMarket, now.GetHour(), now.GetMinute());
}

void CIoViewTrend::OnShowDataTimeRangeChanged(T_MerchNodeUserData* pData)
{
  // Overlays follow the time range of the main record, so a change in an overlay's own range
  // triggers nothing.
  if (!m_aMerchDatas.IsEmpty() && pData == m_aMerchDatas[0]) ScheduleCmpMerchRefresh();
}

// ---- keys ---------------------------------------------------------------------------------------------------

void CIoViewTrend::MoveCross(int iIndex)
{
  // Callers have checked the main region. A negative index, as End gives on an empty chart, is
  // still handed to the region, but no keyboard cross is shown for it.
  m_pRegionMain->SetCrossIndex(iIndex);
  if (iIndex >= 0) ShowKeyboardCross(iIndex);
}

void CIoViewTrend::OnKeyHome()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  if (!m_pRegionMain->IsActiveCross()) {
    m_pRegionMain->SetActiveCross(TRUE);
    // The sub-regions are switched on together with the main region, so the cross runs through all
    // of them.
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
  }
  MoveCross(0);
}

void CIoViewTrend::OnKeyEnd()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  CNodeSequence* nodes = m_pRegionMain->GetMainCurve()->GetNodes();
  const int count = nodes ? nodes->GetSize() : 0;
  if (!m_pRegionMain->IsActiveCross()) {
    m_pRegionMain->SetActiveCross(TRUE);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
  }
  MoveCross(count - 1);
}

void CIoViewTrend::OnKeyLeft()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  CNodeSequence* nodes = m_pRegionMain->GetMainCurve()->GetNodes();
  const int count = nodes ? nodes->GetSize() : 0;
  // Read before the cross is switched on below; the first press must place the cross and not move
  // a hidden one.
  const bool shown = m_pRegionMain->IsActiveCross();
  int index = m_pRegionMain->GetCrossIndex();
  if (!shown) {
    m_pRegionMain->SetActiveCross(TRUE);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
  }
  // With 240 nodes, 5 goes to 4, while 0 or a hidden cross goes to 239. An index left over from a
  // longer chart, say 300, is first cut to 240 and also lands on 239.
  if (shown && index > 0) {
    if (index > count) index = count;
    index -= 1;
  } else {
    index = count - 1;
  }
  MoveCross(index);
}

void CIoViewTrend::OnKeyRight()
{
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve()) return;
  CNodeSequence* nodes = m_pRegionMain->GetMainCurve()->GetNodes();
  const int count = nodes ? nodes->GetSize() : 0;
  const bool shown = m_pRegionMain->IsActiveCross();
  int index = m_pRegionMain->GetCrossIndex();
  if (!shown) {
    m_pRegionMain->SetActiveCross(TRUE);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(TRUE);
  }
  // The mirror of the left key: with 240 nodes, 5 goes to 6, while 239 or a hidden cross goes to
  // 0.
  index = shown && index < count - 1 ? index + 1 : 0;
  MoveCross(index);
}

void CIoViewTrend::OnKeySpace()
{
  CIoViewChart::OnKeySpace();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  // The base class handles the key first, so the marks are read after it; a time of -1 means the
  // mark is not set.
  const bool begin = m_TimeMarkBegin.GetTime() != -1;
  const bool end = m_TimeMarkEnd.GetTime() != -1;
  if (begin && end) {
    const CArray<CKLine>& lines = m_aMerchDatas[0]->m_aKLinesFull;
    // Marks are kept as times, so each is turned into an index of the full line list before use.
    const int first = ::FindKLineIndex(lines.GetData(), (int)lines.GetSize(), m_TimeMarkBegin, false);
    const int last = ::FindKLineIndex(lines.GetData(), (int)lines.GetSize(), m_TimeMarkEnd, false);
    // A mark without a line, marks in reverse order or on one line, or a range with fewer than two
    // visible lines ends the selection.
    if (first < 0 || last < 0 || first >= last || !TakeIntervalKLines(first, last)) {
      ClearRangeMarks();
      return;
    }
    ScheduleRedraw();
    OpenIntervalAnalysis();
  }
  // Reads the marks again instead of using begin and end, because the dialog has run in between
  // and may have changed them.
  if (m_TimeMarkBegin.GetTime() != -1 || m_TimeMarkEnd.GetTime() != -1) ScheduleRedraw();
}

bool CIoViewTrend::TakeIntervalKLines(int iFirst, int iLast)
{
  // Emptied first and filled after the last check, so a false result leaves an empty list, which
  // OnIntervalStatisticCommand takes as nothing to do.
  m_aIntervalKLines.RemoveAll();
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return false;
  const CArray<CKLine>& lines = m_aMerchDatas[0]->m_aKLinesFull;
  int showFirst = 0;
  int showEnd = 0;
  GetShowRange(showFirst, showEnd);
  // Cuts the range to what is shown; showEnd lies one past the last shown line. Showing 0 to 120
  // and marking 100 to 150 gives 100 to 119, that is 20 lines.
  iFirst = std::max(iFirst, showFirst);
  iLast = std::min(iLast, showEnd - 1);
  const int size = (int)lines.GetSize();
  if (iFirst < 0 || iFirst >= size) return false;
  if (iLast < 0 || iLast >= size) iLast = size - 1;
  if (iLast - iFirst + 1 <= 1) return false;
  for (int i = iFirst; i <= iLast; i++) m_aIntervalKLines.Add(lines[i]);
  m_fIntervalPrevClose = iFirst > 0 ? lines[iFirst - 1].m_fPriceClose : lines[iFirst].m_fPriceClose;
  return true;
}

void CIoViewTrend::OnIntervalStatistic(int iFirst, int iLast)
{
  // Dropped before the tests, so a refused drag leaves no earlier range for the menu command.
  m_aIntervalKLines.RemoveAll();
  if (m_iChartType == KExpTrend || m_iTrendDayCount != 1 || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] ||
      iFirst >= iLast)
    return;
  if (!TakeIntervalKLines(iFirst, iLast)) return;
  // The command runs directly when the menu reports a choice; the same command id arriving in
  // OnCommand takes the same path.
  if (CDlgTrendInterval::TrackIntervalMenu(this, L"IoViewTrend_3831_0")) OnIntervalStatisticCommand();
  ScheduleRedraw();
}

void CIoViewTrend::OnIntervalStatisticCommand()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pMerchXml || m_aIntervalKLines.IsEmpty()) return;
  // The marks come from the copied lines, not from the drag, so they show the range after it was
  // cut to the visible part.
  SetRangeStart(m_aIntervalKLines[0].m_TimeCurrent);
  SetRangeEnd(m_aIntervalKLines[m_aIntervalKLines.GetSize() - 1].m_TimeCurrent);
  ScheduleRedraw();
  OpenIntervalAnalysis();
}

void CIoViewTrend::OpenIntervalAnalysis()
{
  CDlgTrendInterval dialog;
  // The lines and the previous close must come from the same TakeIntervalKLines call, or the
  // change over the range would start from a wrong price.
  dialog.SetTrendData(this, m_pMerchXml, m_fIntervalPrevClose, m_aIntervalKLines);
  // Returns when the dialog is closed, so callers that want the marks visible behind it ask for
  // the redraw beforehand.
  dialog.DoModal();
}
