#pragma once
// CMarketInfo: the description of one market as the server's market-information answer delivers it, and
// the first part of every CMarket. Value type; built on the link library's threads, used on the UI thread.

#include "model/GmtTime.h"
#include "model/OpenCloseTime.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMarketInfo
{
public:
  CMarketInfo() = default;

  int m_iMarketId = -1;
  int m_iShowId = -1;       // order inside the breed (the login reply's SID; not on the wire)
  int m_iTimeZone = 8;      // the market's time zone, signed hours
  CString m_StrName;
  CString m_StrEnName;
  CString m_StrShortName;   // display name; the data hub takes the login reply's name for a CMarket
  int m_iTimeInit = 0;      // day-initialisation minute, counted like the session minutes (may be negative)
  int m_iTimeInitExtra = 0; // a second minute value of the market record; carried, not used by the model
  COpenCloseTimeArray m_aOpenCloseTimes;             // trading sessions in time order
  CArray<CGmtTime, CGmtTime> m_aRecentTradingDays;   // 00:00:00 of each trading date, ascending
  int m_iMarketKind = 15;   // report type 0..12 as received; 0 marks markets referring to the settlement price
  int m_iVolScale = 0;      // volume unit; above 1 the data hub divides volumes by it
};
