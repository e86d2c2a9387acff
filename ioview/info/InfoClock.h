#pragma once
// The exchange clock of the information views: the hub's server time (UTC seconds) read on the Hong Kong and
// mainland exchanges' clock, eight hours ahead of UTC, so that times and dates shown do not depend on the
// machine's time zone. Read the result's GMT fields (GetHour, GetDay, ...). No state.

#include "model/GmtTime.h"

constexpr int64_t KInfoExchangeClockOffset = 8 * 3600;

inline CGmtTime ExchangeClockTime(CGmtTime utc)
{
  return utc.GetTime() == 0 ? utc : CGmtTime(utc.GetTime() + KInfoExchangeClockOffset);
}
