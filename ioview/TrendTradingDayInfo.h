#pragma once
// T_TrendTradingDayInfo: the trading day a trend-type chart shows for one merchandise: the market's times
// of that day and the previous day's close, average (settlement) price and open interest.
//
// UI thread.

#include "model/GmtTime.h"
#include "model/MarketIOCTimeInfo.h"

class CMerch;

struct T_TrendTradingDayInfo
{
  // Keeps the merchandise and the day's times; valid from now on, the previous values 0.
  void Set(CMerch* pMerch, const CMarketIOCTimeInfo& dayTimes);
  // The previous day's close and average price of the record's merchandise for the date of the day's last
  // close (0 and 0 when it has none, or for another merchandise).
  void RecalcPrice(CMerch* pMerch);
  // The price a change refers to: the previous average for markets of report type 0 (China futures
  // settle), else the previous close.
  float GetPrevReferPrice() const;
  void RecalcHold(CMerch* pMerch);
  float GetPrevHold() const { return m_fHoldPrev; }

  int m_bInit = 0;
  CMerch* m_pMerch = nullptr;  // not owned
  CMarketIOCTimeInfo m_MarketIOCTime;
  float m_fPricePrevClose = 0;
  float m_fPricePrevAvg = 0;
  float m_fHoldPrev = 0;
  CGmtTime m_Time;
};
