// The time-sharing chart's opening: the call-auction window and its nodes, the day's trading record, and the
// placeholder minutes of a merchandise that did not trade on the whole day.

#include <algorithm>

#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Market.h"
#include "model/Merch.h"

bool CIoViewTrend::GetAuctionWindow(CGmtTime& start, CGmtTime& end) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return false;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  if (!pData->m_TrendTradingDayInfo.m_bInit || GetMerchKind(pData->m_pMerchNode) != 1) return false;
  // Market time: 09:15:00 to 09:25:30 of the trading day, whatever the machine's zone.
  CGmtTime day = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
  TruncateToDay(day);
  start = day + CGmtTimeSpan(0, 9, 15, 0);
  end = day + CGmtTimeSpan(0, 9, 25, 30);
  return true;
}

bool CIoViewTrend::IsInAuctionWindow(CGmtTime time) const
{
  CGmtTime start;
  CGmtTime end;
  return GetCurTrendBtnType() == ETBAuction && GetAuctionWindow(start, end) && !(time < start) && !(end < time);
}

bool CIoViewTrend::EnsureAuctionNodes()
{
  if (!m_pAuctionNodes && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0]) {
    m_pAuctionNodes = std::make_unique<CNodeSequence>();
    m_pAuctionNodes->SetUserData(m_aMerchDatas[0]);
  }
  return m_pAuctionNodes != nullptr;
}

void CIoViewTrend::RebuildAuctionNodes()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !EnsureAuctionNodes() || !m_aMerchDatas[0]->m_pMerchNode) return;
  m_pAuctionNodes->RemoveAll();
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  if (!pData->m_TrendTradingDayInfo.m_bInit) return;
  CGmtTime start;
  CGmtTime end;
  if (!GetAuctionWindow(start, end) || !(GetTrendBasePrice() > 0.0f)) return;
  CMerch* merch = pData->m_pMerchNode;
  const float unit = merch->m_pMarket && merch->m_pMarket->m_iVolScale > 1 ? (float)merch->m_pMarket->m_iVolScale : 1.0f;
  for (INT_PTR i = 0; i < merch->m_aAuctions.GetSize(); i++) {
    const T_MerchAuction& a = merch->m_aAuctions[i];
    if (a.m_Time < start.GetTime() || a.m_Time > end.GetTime()) continue;
    CNodeData node;
    node.m_iID = a.m_Time;
    node.m_fClose = a.m_fPrice;
    node.m_fVolume = a.m_fVolume / unit;
    node.m_fOpen = (float)(a.m_cKind - '0');
    m_pAuctionNodes->Add(node);
  }
}

void CIoViewTrend::OnVDataMerchAuctionUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || GetMerchKind(pMerch) != 1 || GetCurTrendBtnType() != ETBAuction) return;
  RebuildAuctionNodes();
  ScheduleRedraw();
}

int CIoViewTrend::GetMainTradingDay(CMarketIOCTimeInfo& out) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_TrendTradingDayInfo.m_bInit) return 0;
  out = m_aMerchDatas[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
  return 1;
}

bool CIoViewTrend::IsNoTradeYet() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || m_bHistoryTrend) return false;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CRealtimePrice* price = pData->m_pMerchNode->m_pRealtimePrice.get();
  if (!(GetTrendBasePrice() > 0.0f) || !price || price->m_fPriceNew != 0.0f || price->m_fPriceHigh != 0.0f) return false;
  if (!m_pViewData || !pData->m_TrendTradingDayInfo.m_bInit) return false;
  const CGmtTime dayEnd = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time;
  return dayEnd + CGmtTimeSpan(59) < m_pViewData->GetServerTime();
}

int CIoViewTrend::FirstKLineFromDayEnd() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return -1;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CGmtTime dayEnd = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time;
  for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); i++)
    if (!(pData->m_aKLinesFull[i].m_TimeCurrent < dayEnd)) return (int)i;
  return -1;
}

void CIoViewTrend::BlankIndexNodesFromDayEnd()
{
  if (!IsNoTradeYet()) return;
  const int from = FirstKLineFromDayEnd();
  if (from < 0) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    T_IndexParam* pIndex = pData->aIndexs[i];
    if (!pIndex) continue;
    for (INT_PTR l = 0; l < pIndex->m_aIndexLines.GetSize(); l++) {
      CIndexNodeList& line = pIndex->m_aIndexLines[l];
      for (INT_PTR k = from; k < line.m_aNodesFull.GetSize(); k++) line.m_aNodesFull[k].m_iFlag |= CNodeData::KEmpty;
      CNodeSequence* nodes = line.m_pNodesShow;
      if (!nodes) continue;
      for (int k = std::max(0, from - pIndex->m_iShowPosInFullList); k < nodes->GetSize(); k++)
        nodes->m_aNodes[k].m_iFlag |= CNodeData::KEmpty;
    }
  }
}
