#pragma once
// Trading-day arithmetic of a market: which trading-day window a moment falls into and which N-minute
// bar it belongs to, from the market's day-initialisation minute and its sessions (minutes counted from
// 00:00 of the trading date; see T_OpenCloseTime). Pure functions, usable from any thread.

#include "model/GmtTime.h"
#include "model/OpenCloseTime.h"

// The trading-day window that contains t: [dayStart, dayEnd] is the 24 hours from the initialisation
// moment; open is the first session's open and close the last second of the last session. False (all
// outputs 0) when there is no session, the sessions span a day or more, or the sessions do not lie
// within 24 hours after the initialisation minute.
bool GetTradeDayWindow(int timeInit, const COpenCloseTimeArray& sessions, CGmtTime t, CGmtTime& dayStart,
                       CGmtTime& dayEnd, CGmtTime& open, CGmtTime& close);

// The N-minute bar that t (cut to the minute) belongs to. barEnd is the start of the bar's last minute,
// except that a bar which fills its session exactly stretches to one second before the next session's
// open (the day's last bar to the day end), so that data arriving in a break or after the close still
// has a bar. A bar that a session cannot fill continues in the next session. False before the open,
// outside the window, or for N below 1.
bool GetMinuteBarBounds(int timeInit, const COpenCloseTimeArray& sessions, CGmtTime t, int n, CGmtTime& barStart,
                        CGmtTime& barEnd);
