#pragma once
// The end of a K-line bar: the moment after which a bar of a period is complete, from the market's sessions and
// trading days. The K-line view's next-bar check, the signal back-test and the index screening use it.

#include "model/GmtTime.h"

class CMerch;
class CViewData;
class CMarket;

// For the bar of the period kind (E_KLineInterval; user minutes for kind 7) stamped barTime: end = the moment the
// bar is complete (10 seconds earlier unless exact), passed = the hub's server time lies after it. A minute bar ends
// after its last minute, a day bar at the close; a week, month, quarter or year bar (stamped with its first day)
// at the close of its last trading day, whichever weekday that is, and checkToday is false unless that day is the
// server's trading day.
// False without merchandise or hub, without a trading day for barTime, for user days and for a minute bar time
// outside every session.
bool GetBarEndTime(CMerch* pMerch, CViewData* pViewData, CGmtTime barTime, int iIntervalKind, int iUserMinutes,
                   bool& bCheckToday, CGmtTime& end, bool& bPassed, bool bExact);

// The same with the server time given (the pure rule under GetBarEndTime).
bool GetBarEndTimeAt(const CMarket& market, CGmtTime now, CGmtTime barTime, int iIntervalKind, int iUserMinutes,
                     bool& bCheckToday, CGmtTime& end, bool& bPassed, bool bExact);

// The trading date (00:00) after the given one: the market's next listed trading date, else the next weekday.
CGmtTime NextTradeDate(const CMarket& market, CGmtTime date);

// Whether the trading day that server time now belongs to is over for the market: the server date differs from
// the date of that day's last close, or now is at least a minute past it. Not over without a trading day.
bool IsTradeDayOver(const CMarket& market, CGmtTime now);
