/*
 * Shows the trend chart of the index that GetIndexMerch finds for a merchandise, not of the
 * merchandise itself. A change of merchandise sets the index as the one attended entry and starts
 * a 60 second timer; RequestViewData then asks for its day bars, price and minute bars. Messages,
 * other commands and other timers go straight to CIoViewChart, past CIoViewTrend.
 */
#include "ioview/IoViewExpTrend.h"

#include "hub/ViewData.h"
#include "ioview/MerchNodeUserData.h"
#include "model/GmtTime.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"

IMPLEMENT_DYNCREATE(CIoViewExpTrend, CIoViewBase)

namespace {

constexpr UINT KExpTrendRefreshMs = 60000;

}  // namespace

CIoViewExpTrend::CIoViewExpTrend()
{
  m_iChartType = 3;
}

void CIoViewExpTrend::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  (void)iMarketId;
  (void)StrMerchCode;
  // Two tests avoid needless reloads: this one for the same merchandise, the later one for a
  // different merchandise with the same index.
  if (!pMerch || pMerch == m_pSrcMerch) return;
  m_pSrcMerch = pMerch;
  CMerch* index = GetIndexMerch(pMerch);
  if (!index || index == m_pMerchXml) return;
  // Comes before the timers are killed below, so that any of them started by this call are stopped
  // too.
  CIoViewTrend::OnVDataMerchChanged(index->m_iMarketId, index->m_StrCode, index);
  // One attend entry: the index with prices and K-lines.
  CSmartAttendMerchArray attends;
  attends.Add(CSmartAttendMerch(index, 10));
  SetAttendMerchs(attends);
  // The time-sharing chart's own refresh, side-data and mine timers have no part here.
  for (UINT_PTR id : {(UINT_PTR)KTimerKLineRefresh, (UINT_PTR)KTimerSidePush, (UINT_PTR)KTimerLandMine,
                      (UINT_PTR)KTimerMinuteBS})
    KillTimer(id);
  KillTimer(KTimerExpKLineRefresh);
  SetTimer(KTimerExpKLineRefresh, KExpTrendRefreshMs);
}

void CIoViewExpTrend::RequestViewData()
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData) continue;
    CMerch* merch = pData->m_pMerchNode;
    // A null entry is skipped, but an entry without merchandise ends the whole loop.
    if (!merch) break;
    const CMarketIOCTimeInfo& day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;

    CMmiReqMerchKLine days;
    days.m_iMarketId = merch->m_iMarketId;
    days.m_StrCode = merch->m_StrCode;
    days.m_eKLineTypeBase = EKTBDay;
    days.m_eReqType = ERTCountBefore;
    // Taken from the close and not the start: a session that opens in the evening and closes the
    // next day counts as the day it closes.
    CGmtTime dayStart = day.m_TimeClose.m_Time;
    TruncateToDay(dayStart);
    days.m_TimeStart = dayStart;
    days.m_iCount = 2;
    DoRequestViewData(days);

    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrCode = merch->m_StrCode;
    DoRequestViewData(price);

    CMmiReqMerchKLine minutes;
    minutes.m_iMarketId = merch->m_iMarketId;
    minutes.m_StrCode = merch->m_StrCode;
    minutes.m_eKLineTypeBase = EKTBMinute;
    minutes.m_eReqType = ERTTimeRange;
    minutes.m_TimeStart = day.m_TimeInit.m_Time;
    minutes.m_TimeEnd = day.m_TimeEnd.m_Time;
    DoRequestViewData(minutes);
  }
}

void CIoViewExpTrend::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  T_TrendTradingDayInfo& day = pData->m_TrendTradingDayInfo;
  // A view opened before the server's clock was known could not place its day and asked for no minutes: without
  // this it would stay empty until a reconnect.
  if (!day.m_bInit && CanPlaceTradingDay(pMerch)) {
    ForceRequestViewData();
    return;
  }
  SetCurveTitle(pData);
  // Both values at zero mean there is no previous price yet, so each update tries again until one
  // is set.
  if (day.m_fPricePrevClose == 0.0f && day.m_fPricePrevAvg == 0.0f) day.RecalcPrice(pMerch);
}

BOOL CIoViewExpTrend::PreTranslateMessage(MSG* pMsg)
{
  return CIoViewChart::PreTranslateMessage(pMsg);
}

BOOL CIoViewExpTrend::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // Commands of these two ranges end here even when not kept: 32811 is carried out, while 32782
  // and 33524 return TRUE with nothing done.
  if ((id >= 32781 && id <= 32880) || (id >= 33497 && id <= 33524)) {
    const bool kept = id == 32781 || id == 32784 || id == 32786 || id == 32811 || id == 32812 ||
                      (id >= 32870 && id <= 32879) || (id >= 33497 && id <= 33523);
    if (kept) OnTrendMenuCommand(id);
    return TRUE;
  }
  return CIoViewChart::OnCommand(wParam, lParam);
}

void CIoViewExpTrend::OnTimer(UINT_PTR nIDEvent)
{
  // Without an index no timer is served, the chart's own included.
  if (!m_pMerchXml) return;
  if (nIDEvent == KTimerExpKLineRefresh) {
    if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_pViewData && IsInTradeSession(m_aMerchDatas[0]->m_pMerchNode))
      OnVDataMerchKLineUpdate(m_aMerchDatas[0]->m_pMerchNode);
    return;
  }
  CIoViewChart::OnTimer(nIDEvent);
}
