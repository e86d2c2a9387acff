// The end of a K-line bar from the market's sessions and trading days.

#include "ioview/KLineBarEnd.h"

#include "hub/ViewData.h"
#include "ioview/IoViewShare.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/TradeTime.h"

namespace {

// The moment the trading day's last session closes: its close minute is the last minute traded.
CGmtTime BarEndDayClose(const CMarketIOCTimeInfo& day) { return day.m_TimeClose.m_Time + CGmtTimeSpan(60); }

// 00:00 of the trading date a trading-day record belongs to.
CGmtTime BarEndTradeDate(const CMarket& market, const CMarketIOCTimeInfo& day)
{
  CGmtTime d = day.m_TimeInit.m_Time - CGmtTimeSpan((int64_t)market.m_iTimeInit * 60);
  TruncateToDay(d);
  return d;
}

int BarEndMinutes(int iKind, int iUserMinutes)
{
  switch (iKind) {
    case ENTIMinute: return 1;
    case ENTIMinute5: return 5;
    case ENTIMinute10: return 10;
    case ENTIMinute15: return 15;
    case ENTIMinute30: return 30;
    case ENTIMinute60: return 60;
    case ENTIMinuteUser: return iUserMinutes;
    default: return 0;
  }
}

// Monday 00:00 of the week of a date.
int64_t BarEndWeekStart(CGmtTime date)
{
  CGmtTime d = date;
  TruncateToDay(d);
  const int fromMonday = (d.GetDayOfWeek() + 5) % 7;  // Sunday 1 -> 6, Monday 2 -> 0
  return d.GetTime() - (int64_t)fromMonday * 86400;
}

}  // namespace

CGmtTime NextTradeDate(const CMarket& market, CGmtTime date)
{
  CGmtTime d = date;
  TruncateToDay(d);
  for (INT_PTR i = 0; i < market.m_aRecentTradingDays.GetSize(); i++) {
    CGmtTime listed = market.m_aRecentTradingDays[i];
    TruncateToDay(listed);
    if (listed > d) return listed;
  }
  // Past the listed days: the next weekday.
  CGmtTime next = d + CGmtTimeSpan(86400);
  while (next.GetDayOfWeek() == 1 || next.GetDayOfWeek() == 7) next += CGmtTimeSpan(86400);
  return next;
}

bool IsTradeDayOver(const CMarket& market, CGmtTime now)
{
  CMarketIOCTimeInfo day;
  if (!market.GetRecentTradeDay(now, day)) return false;
  const CGmtTime close = BarEndDayClose(day);
  CGmtTime nowDate = now;
  CGmtTime closeDate = close;
  TruncateToDay(nowDate);
  TruncateToDay(closeDate);
  return nowDate != closeDate || now >= close + CGmtTimeSpan(60);
}

bool GetBarEndTimeAt(const CMarket& market, CGmtTime now, CGmtTime barTime, int iIntervalKind, int iUserMinutes,
                     bool& bCheckToday, CGmtTime& end, bool& bPassed, bool bExact)
{
  bCheckToday = true;
  end = CGmtTime(0);
  bPassed = false;
  CGmtTime t = barTime;
  // Day-based bars are stamped 00:00 of their date: moved past the day's initialisation they fall in that day.
  if (iIntervalKind == ENTIDay || iIntervalKind == ENTIDayUser || iIntervalKind == ENTIWeek ||
      iIntervalKind == ENTIMonth || iIntervalKind == ENTIQuarter || iIntervalKind == ENTIYear)
    t += CGmtTimeSpan((int64_t)market.m_iTimeInit * 60);
  CMarketIOCTimeInfo day;
  if (!market.GetRecentTradeDay(t, day)) return false;
  const CGmtTime close = BarEndDayClose(day);

  const int minutes = BarEndMinutes(iIntervalKind, iUserMinutes);
  if (minutes > 0) {
    CGmtTime barStart, barEnd;
    if (!GetMinuteBarBounds(market.m_iTimeInit, market.m_aOpenCloseTimes, t, minutes, barStart, barEnd)) return false;
    CGmtTime lastMinute = barEnd;
    if (barEnd.GetSecond() != 0) {
      // A bar that fills its session is stretched over the break: its last minute is that session's close minute.
      CGmtTime dayStart, dayEnd, open, dayClose;
      if (!GetTradeDayWindow(market.m_iTimeInit, market.m_aOpenCloseTimes, t, dayStart, dayEnd, open, dayClose))
        return false;
      for (const T_OpenCloseTime& s : market.m_aOpenCloseTimes) {
        const CGmtTime c = dayStart + CGmtTimeSpan((int64_t)(s.m_iClose - market.m_iTimeInit) * 60);
        if (c >= barStart && c <= barEnd) lastMinute = c;
      }
      TruncateToMinute(lastMinute);
    }
    end = lastMinute + CGmtTimeSpan(60);
  } else {
    const CGmtTime date = BarEndTradeDate(market, day);
    if (iIntervalKind == ENTIDay) {
      end = close;
    } else if (iIntervalKind == ENTIDayUser) {
      return false;
    } else {
      // A bar of several days (stamped with its first day) ends at the close of its period's last trading day,
      // whichever weekday that is; it is checked today only when that day is the server's trading day. (Testing
      // the bar's own time for a Friday or a month's last day would never arm the check for a bar stamped with
      // its first day: the end of every week or month would go unevaluated, a wrong result.)
      auto periodOf = [iIntervalKind](CGmtTime d) -> int64_t {
        if (iIntervalKind == ENTIWeek) return BarEndWeekStart(d);
        const int span = iIntervalKind == ENTIMonth ? 1 : iIntervalKind == ENTIQuarter ? 3 : 12;
        return (d.GetYear() * 12 + d.GetMonth() - 1) / span;
      };
      if (iIntervalKind != ENTIWeek && iIntervalKind != ENTIMonth && iIntervalKind != ENTIQuarter &&
          iIntervalKind != ENTIYear)
        return false;
      CGmtTime last = date;
      for (int guard = 0; guard < 400; guard++) {
        const CGmtTime next = NextTradeDate(market, last);
        if (periodOf(next) != periodOf(date)) break;
        last = next;
      }
      CMarketIOCTimeInfo lastDay;
      if (!market.GetTradeDayTimes(last, lastDay)) return false;
      end = BarEndDayClose(lastDay);
      CMarketIOCTimeInfo today;
      bCheckToday = market.GetRecentTradeDay(now, today) && BarEndTradeDate(market, today) == last;
    }
  }
  if (!bExact && end.GetTime() > 0) end -= CGmtTimeSpan(10);
  bPassed = end.GetTime() > 0 && now > end;
  return true;
}

bool GetBarEndTime(CMerch* pMerch, CViewData* pViewData, CGmtTime barTime, int iIntervalKind, int iUserMinutes,
                   bool& bCheckToday, CGmtTime& end, bool& bPassed, bool bExact)
{
  bCheckToday = true;
  end = CGmtTime(0);
  bPassed = false;
  if (!pMerch || !pViewData || !pMerch->m_pMarket) return false;
  return GetBarEndTimeAt(*pMerch->m_pMarket, pViewData->GetServerTime(), barTime, iIntervalKind, iUserMinutes,
                         bCheckToday, end, bPassed, bExact);
}
