/*
 * Binds the record to one merchandise and its day's times, then looks up the previous-day values
 * on request. Set has to run first, since both Recalc methods compare their argument with the
 * merchandise it stored.
 */
#include "ioview/TrendTradingDayInfo.h"

#include "model/Market.h"
#include "model/Merch.h"

void T_TrendTradingDayInfo::Set(CMerch* pMerch, const CMarketIOCTimeInfo& dayTimes)
{
  m_pMerch = pMerch;
  m_MarketIOCTime = dayTimes;
  m_bInit = 1;
  m_fPricePrevClose = m_fPricePrevAvg = m_fHoldPrev = 0;
}

void T_TrendTradingDayInfo::RecalcPrice(CMerch* pMerch)
{
  // Zeroed before the checks, so another merchandise or a failed lookup leaves 0 instead of older
  // values.
  m_fPricePrevClose = m_fPricePrevAvg = 0;
  if (!pMerch || pMerch != m_pMerch) return;
  float close = 0, average = 0;
  if (pMerch->GetPrevReferPrice(m_MarketIOCTime.m_TimeClose.m_Time, close, average))
  {
    m_fPricePrevClose = close;
    m_fPricePrevAvg = average;
  }
}

float T_TrendTradingDayInfo::GetPrevReferPrice() const
{
  if (m_pMerch && m_pMerch->m_pMarket && m_pMerch->m_pMarket->m_iMarketKind == 0) return m_fPricePrevAvg;
  return m_fPricePrevClose;
}

void T_TrendTradingDayInfo::RecalcHold(CMerch* pMerch)
{
  m_fHoldPrev = 0;
  if (!pMerch || pMerch != m_pMerch) return;
  float hold = 0;
  if (pMerch->GetPrevHold(m_MarketIOCTime.m_TimeClose.m_Time, hold)) m_fHoldPrev = hold;
}
