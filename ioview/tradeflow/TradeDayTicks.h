#pragma once
// T_TradeDayTicks: what the time-and-sales list and the price/volume distribution keep of one merchandise's
// trading day: the trading-day record, the history date, and the day's ticks copied from the merchandise's tick
// cache. The day is the window from the record's initialisation time to that time + 23:59:59.
//
// UI thread (it reads the hub's model).

#include "ioview/TrendTradingDayInfo.h"
#include "model/GmtTime.h"
#include "model/MerchTimeSales.h"

class CMerch;

struct T_TradeDayTicks
{
  // What a merge of the tick cache did to the held ticks.
  enum E_Merge
  {
    EMNone,     // nothing new (no day slice, or the slice equals the held ticks)
    EMReplace,  // the held ticks are now a copy of the day's slice
    EMAppend    // ticks were appended from m_iFirstNew on
  };

  // The trading day of the merchandise: in history mode that of the history date, else the recent trading day
  // of the server time. When found: the record is refilled and its reference values loaded; else it is kept.
  bool LoadTradeDay(CMerch* pMerch, CGmtTime tServer);
  // Refills the record for the day and loads its reference values.
  void SetTradeDay(CMerch* pMerch, const CMarketIOCTimeInfo& day);

  // The window: start (seconds of the initialisation time) and start + 23:59:59.
  CGmtTime WindowStart() const { return m_Day.m_MarketIOCTime.m_TimeInit.m_Time; }
  CGmtTime WindowEnd() const { return CGmtTime(WindowStart().GetTime() + 86399); }

  // Live mode only: when tNow lies outside the window, the recent trading day of tNow becomes the record's.
  // TRUE when held ticks then belong to another day (the caller clears them and its table).
  bool CheckDayChange(CMerch* pMerch, CGmtTime tNow);

  // Merges the day's slice of the merchandise's tick cache into the held ticks.
  E_Merge Merge(const CMerch* pMerch);

  // The reference-value reload: only while the previous close, settlement and open interest are all 0;
  // reloads them and tells which of the reference price and the previous open interest changed.
  bool ReloadReference(CMerch* pMerch, bool& bPriceChanged, bool& bHoldChanged);

  T_TrendTradingDayInfo m_Day;
  int m_bHistory = 0;
  CGmtTime m_TimeHistory;
  CTickArray m_aTicks;
  // After an append: the index of the first new tick and the open interest of the last tick held before.
  int m_iFirstNew = 0;
  float m_fHoldBeforeNew = 0;
};
