#pragma once
// The market's clock: the one clock of every date and time the program shows or stores.
//
// The times of the market-data model (CGmtTime) read the exchanges' own clock on the UTC-like scale of the
// market wire: a server time of 10:53 on 2026-12-30 names 10:53 in Hong Kong and Beijing, and its GMT fields
// (GetHour, GetDay, GetGmtTm) are what the user sees. Such a time is therefore never broken down in the
// machine's zone (that adds a zone a second time), and the machine's clock is read only while no server time
// is known, and then on the market's scale. The market's zone is a signed number of whole hours east of UTC
// (CMarket::m_iTimeZone, 8 for the Hong Kong and mainland exchanges).
//
// Date pickers and calendars of the dialogs hold a CTime, which the platform breaks down in the machine's
// zone: PickerTimeOf gives the CTime with the market time's date and clock reading, MarketTimeOfPicker takes
// it back, so that what the user sees and picks is the market's date whatever the machine's zone.
//
// Header-only, no state: usable from any thread.

#include <cstdint>

#include "model/GmtTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Time.h"

constexpr int KMarketTimeZoneHours = 8;

// The market's reading of a UTC instant (seconds since 1970 UTC), and back.
inline CGmtTime MarketTimeOfUtc(int64_t utcSeconds, int zoneHours = KMarketTimeZoneHours)
{
  return CGmtTime(utcSeconds + (int64_t)zoneHours * 3600);
}

inline int64_t UtcOfMarketTime(CGmtTime market, int zoneHours = KMarketTimeZoneHours)
{
  return market.GetTime() - (int64_t)zoneHours * 3600;
}

// The machine's wall clock (tests inject it) read on the market's clock.
inline CGmtTime MachineMarketTime() { return MarketTimeOfUtc(platform::WallClockMilliseconds() / 1000); }

// The server time while one is known (above 0), otherwise the machine's clock on the market's scale.
inline CGmtTime MarketTimeOr(CGmtTime server) { return server.GetTime() > 0 ? server : MachineMarketTime(); }

// The machine-zone CTime that shows the market time's date and clock reading; -1 when the machine's zone has
// no such reading (a daylight-saving gap moves it by the gap, as mktime does).
inline CTime PickerTimeOf(CGmtTime market)
{
  return CTime(market.GetYear(), market.GetMonth(), market.GetDay(), market.GetHour(), market.GetMinute(),
               market.GetSecond());
}

inline CGmtTime MarketTimeOfPicker(const CTime& picked)
{
  return CGmtTime(picked.GetYear(), picked.GetMonth(), picked.GetDay(), picked.GetHour(), picked.GetMinute(),
                  picked.GetSecond());
}

// "%02d/%02d %02d:%02d" (month, day, hour, minute) of a market time, "-" for no time (0): the 时间 column of
// the reports and boards.
inline CString MarketMinuteText(CGmtTime market)
{
  if (market.GetTime() == 0) return CString(L"-");
  return CString::Formatted(L"%02d/%02d %02d:%02d", market.GetMonth(), market.GetDay(), market.GetHour(),
                            market.GetMinute());
}
