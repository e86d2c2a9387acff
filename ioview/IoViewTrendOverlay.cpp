// Overlays of the time-sharing chart: up to three further merchandise drawn over the main one, each in percent
// of its own previous reference price, with their records, curves, colours and requests.

#include "chart/ChartDrawer.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewTrend.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "model/KLineSearch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/MessageBox.h"

namespace {

// Overlay curves: close values placed by node id, each on its own base.
constexpr uint32_t KTrendOverlayCurveFlags = 0x21482;
constexpr int KTrendMaxRecords = 4;  // the main merchandise and three overlays

}  // namespace

// The double modulo keeps negative indexes inside the table: -1 gives 2, and 3 wraps round to 0.
COLORREF CIoViewTrend::OverlayColor(int iIndex)
{
  static const COLORREF colors[3] = {RGB(0, 150, 84), RGB(128, 64, 0), RGB(127, 127, 127)};
  return colors[((iIndex % 3) + 3) % 3];
}

// Refusals come before anything is created, so a duplicate or a full chart leaves the view as it
// was. bPrompt decides whether the user is told.
bool CIoViewTrend::AddCmpMerch(CMerch* pMerch, bool bPrompt, bool bRequest)
{
  if (!pMerch || !m_pMerchXml || m_aMerchDatas.IsEmpty()) return false;
  // The main record is in this array too, so the main merchandise cannot be laid over itself.
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i]->m_pMerchNode == pMerch) {
      if (bPrompt)
        MessageBox(GetLanguageText(L"IoViewTrend_6955_0", L"叠加品种已经存在"),
                   GetLanguageText(L"IoViewTrend_6955_1", L"提示"), MB_OK);
      return false;
    }
  if (m_aMerchDatas.GetSize() >= KTrendMaxRecords) {
    if (bPrompt)
      MessageBox(GetLanguageText(L"IoViewTrend_6976_0", L"已经超过允许的最大叠加商品数!"),
                 GetLanguageText(L"IoViewTrend_6976_1", L"叠加提示"), MB_OK);
    return false;
  }
  // Counted before the new record is created: with the main record alone the size is 1, and the
  // first overlay gets colour 0.
  const COLORREF colour = OverlayColor((int)m_aMerchDatas.GetSize() - 1);
  int reused = 0;
  T_MerchNodeUserData* pData = CreateMerchData(pMerch, false, reused);
  if (!pData) return false;

  CMarketIOCTimeInfo day;
  bool hasDay = false;
  if (pMerch->m_pMarket) {
    if (m_bHistoryTrend)
      hasDay = pMerch->m_pMarket->GetTradeDayTimes(m_TimeHistory, day);
    else if (m_pViewData)
      hasDay = pMerch->m_pMarket->GetRecentTradeDay(m_pViewData->GetServerTime(), day);
  }
  // BuildTrendSeries returns 0 for a record whose day information is not initialised, so the day
  // is set before data are requested.
  if (hasDay) {
    pData->m_TrendTradingDayInfo.Set(pMerch, day);
    pData->m_TrendTradingDayInfo.RecalcPrice(pMerch);
    pData->m_TrendTradingDayInfo.RecalcHold(pMerch);
  }

  // A reused record, or one that already has its nodes, keeps its curve; a second one would draw
  // the same merchandise twice.
  if (!reused && !pData->m_pKLinesShow && m_pRegionMain) {
    pData->m_pKLinesShow = CreateNodes();
    pData->m_pKLinesShow->SetUserData(pData);
    CChartCurve* curve = m_pRegionMain->CreateCurve(KTrendOverlayCurveFlags);
    auto* drawer = new CChartDrawer(this, CChartDrawer::KPriceLine);
    drawer->SetCustomColor(colour);
    curve->SetNodeDrawer(drawer);
    curve->AttachNodes(pData->m_pKLinesShow);
    curve->m_clrCurve = colour;
  }
  SetCurveTitle(pData);
  AddAttendMerch(CSmartAttendMerch(pMerch, m_iAttendDataKinds));
  if (bRequest) RequestCmpData(pMerch);
  return true;
}

// The walk runs backwards so that a deletion does not shift the records still to be visited.
void CIoViewTrend::RemoveCmpMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  for (INT_PTR i = m_aMerchDatas.GetSize() - 1; i >= 0; i--)
    if (!m_aMerchDatas[i]->bMainMerch && m_aMerchDatas[i]->m_pMerchNode == pMerch) DeleteMerchData((int)i);
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

void CIoViewTrend::ClearCmpMerchs()
{
  bool removed = false;
  for (INT_PTR i = m_aMerchDatas.GetSize() - 1; i >= 0; i--)
    if (!m_aMerchDatas[i]->bMainMerch) {
      DeleteMerchData((int)i);
      removed = true;
    }
  // With no overlay removed, the attended list stays untouched and no redraw is asked for.
  if (!removed) return;
  CSmartAttendMerchArray attends = GetSmartAttendMerchs();
  // This edits a local array, which takes effect through SetAttendMerchs. Everything but the main
  // merchandise is dropped.
  for (INT_PTR i = attends.GetSize() - 1; i >= 0; i--)
    if (attends[i].m_pMerch != m_pMerchXml) attends.RemoveAt(i);
  SetAttendMerchs(attends);
  if (m_pRegionMain) {
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

// The merchandise must already have its record, since an unknown one is ignored; AddCmpMerch
// therefore comes first.
void CIoViewTrend::RequestCmpData(CMerch* pMerch)
{
  if (!pMerch || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return;
  T_MerchNodeUserData* pData = nullptr;
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i]->m_pMerchNode == pMerch) pData = m_aMerchDatas[i];
  if (!pData) return;

  CMmiReqRealtimePrice price;
  price.m_iMarketId = pMerch->m_iMarketId;
  price.m_StrCode = pMerch->m_StrCode;
  DoRequestViewData(price);

  // This corrects the member itself, so the corrected count also holds after this call.
  if (m_iTrendDayCount < 1) m_iTrendDayCount = 1;
  CMmiReqMerchKLine days;
  days.m_iMarketId = pMerch->m_iMarketId;
  days.m_StrCode = pMerch->m_StrCode;
  days.m_eKLineTypeBase = EKTBDay;
  days.m_eReqType = ERTCountBefore;
  // The main record's closing day is the anchor, not the overlay's own, so the overlay's day
  // K-lines are requested relative to the day the chart shows.
  CGmtTime dayStart = m_aMerchDatas[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose.m_Time;
  TruncateToDay(dayStart);
  days.m_TimeStart = dayStart;
  // One more than the days shown: a one-day chart asks for two day K-lines, a three-day chart for
  // four.
  days.m_iCount = m_iTrendDayCount + 1;
  DoRequestViewData(days);

  RequestTrendKLines(pData);
}

// SetAutoCmpExp has to succeed before the dialog opens, and its effect is not undone here if the
// user then cancels. One merchandise is added per call, the first of those chosen.
void CIoViewTrend::ChooseAndAddCmpMerch()
{
  if (!SetAutoCmpExp(FALSE, TRUE)) return;
  CArray<CMerch*, CMerch*> chosen;
  if (!CDlgChooseStockVar::ChooseMerchs(chosen, 0, m_pMerchXml, this) || chosen.IsEmpty()) return;
  // Added without requests, because RequestCmpData is called on the next line; passing true would
  // send them twice.
  if (!AddCmpMerch(chosen[0], true, false)) return;
  RequestCmpData(chosen[0]);
  ScheduleRedraw();
}
