#pragma once
// CMarketIOCTimeInfo: the time layout of one trading day of a market (initialisation, first open, last
// close, end of the day and every session's open and close). Value type.

#include "model/GmtTime.h"
#include "model/MsTime.h"
#include "platform/core/Array.h"

class CMarketIOCTimeInfo
{
public:
  CMarketIOCTimeInfo() = default;

  CMsTime m_TimeInit;   // the day's initialisation moment, milliseconds 0
  CMsTime m_TimeOpen;   // open of the first session, milliseconds 0
  CMsTime m_TimeClose;  // close minute of the last session, milliseconds 999
  CMsTime m_TimeEnd;    // m_TimeInit + 23:59:59, milliseconds 999
  CArray<CGmtTime, CGmtTime> m_aOCTimes;  // per session in order: its open, then its close minute
};
