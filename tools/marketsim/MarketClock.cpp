/*
 * Turns a wall clock into market time and answers questions about the trading calendar. SetDemo,
 * SetWall and SetFixed choose the mode that NowMs reads: the wall time elapsed since SetDemo laid
 * out along trading minutes, the wall time plus eight hours, or a stored value. SetDemo records an
 * anchor (wall time, day and offset into the day), and NowMs works out the present from it without
 * storing anything. The calendar helpers work on day numbers counted from 1970-01-01.
 */
#include "tools/marketsim/MarketClock.h"

#include <chrono>

namespace {

// The demo day: 09:30-11:30 and 13:00-15:00, 240 trading minutes.
constexpr int64_t kMorningOpenMs = 570LL * 60000;
constexpr int64_t kMorningMs = 120LL * 60000;
constexpr int64_t kAfternoonOpenMs = 780LL * 60000;
constexpr int64_t kDemoDayMs = 240LL * 60000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives (0 + 2) / 5 + 0 = 0, 1 January gives (153 * 10 + 2)
  // / 5 + 0 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = (int)(doy - (153 * mp + 2) / 5 + 1);
  m = (int)(mp < 10 ? mp + 3 : mp - 9);
  y = (int)(yoe + era * 400 + (m <= 2));
}

}  // namespace

CMarketClock::CMarketClock()
{
  SetDemo();
}

void CMarketClock::SetWallSource(std::function<int64_t()> wallMs)
{
  m_wall = std::move(wallMs);
  // The demo's anchor was read from the old source, so it is taken again from the new one. The
  // offset is first turned back into a minute of the day: 150 trading minutes become 780 + 150 -
  // 120 = 810, which is 13:30.
  if (m_mode == EM_Demo)
    SetDemo((int)((m_startOffsetMs < kMorningMs ? kMorningOpenMs + m_startOffsetMs
                                                 : kAfternoonOpenMs + m_startOffsetMs - kMorningMs) /
                  60000),
            m_speed);
}

int64_t CMarketClock::WallMs() const
{
  if (m_wall)
    return m_wall();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
    .count();
}

void CMarketClock::SetDemo(int startMinute, double speed)
{
  m_mode = EM_Demo;
  m_speed = speed > 0 ? speed : 1.0;
  m_startWallMs = WallMs();
  const int64_t marketNow = m_startWallMs + 8LL * 3600 * 1000;
  m_startDay = TradingDayAtOrBefore(FloorDiv(marketNow, 86400000));
  const int64_t minuteMs = (int64_t)startMinute * 60000;
  // A start outside the sessions is moved into one: before 09:30 to 09:30, in the lunch break to
  // 13:00, from 15:00 on to 14:59, the last trading minute.
  if (minuteMs < kMorningOpenMs)
    m_startOffsetMs = 0;
  else if (minuteMs < kMorningOpenMs + kMorningMs)
    m_startOffsetMs = minuteMs - kMorningOpenMs;
  else if (minuteMs < kAfternoonOpenMs)
    m_startOffsetMs = kMorningMs;
  else if (minuteMs < kAfternoonOpenMs + kMorningMs)
    m_startOffsetMs = kMorningMs + minuteMs - kAfternoonOpenMs;
  else
    m_startOffsetMs = kDemoDayMs - 60000;
}

void CMarketClock::SetWall()
{
  m_mode = EM_Wall;
}

void CMarketClock::SetFixed(int64_t marketSeconds, int ms)
{
  m_mode = EM_Fixed;
  m_fixedMs = marketSeconds * 1000 + ms;
}

void CMarketClock::Advance(int64_t milliseconds)
{
  m_fixedMs += milliseconds;
}

int64_t CMarketClock::NowMs() const
{
  switch (m_mode)
  {
  case EM_Fixed: return m_fixedMs;
  case EM_Wall: return WallMs() + 8LL * 3600 * 1000;
  case EM_Demo: break;
  }
  // A wall clock that falls behind the anchor counts as no time elapsed, so demo time does not go
  // back before its start.
  const int64_t elapsed = (int64_t)((double)(WallMs() - m_startWallMs) * m_speed);
  int64_t position = m_startOffsetMs + (elapsed > 0 ? elapsed : 0);
  int64_t day = m_startDay;
  // Whole trading days are taken off one by one: a start at 10:00 (offset 30) plus 220 minutes is
  // position 250, which leaves 10 and gives 09:40 of the next trading day.
  while (position >= kDemoDayMs)
  {
    position -= kDemoDayMs;
    day = NextTradingDay(day);
  }
  const int64_t inDay = position < kMorningMs ? kMorningOpenMs + position : kAfternoonOpenMs + position - kMorningMs;
  return day * 86400000 + inDay;
}

bool CMarketClock::IsTradingDay(int64_t day)
{
  const int64_t weekday = ((day % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday; 0 = Sunday
  if (weekday == 0 || weekday == 6)
    return false;
  int y, m, d;
  CivilFromDays(day, y, m, d);
  if (m == 1 && d == 1)
    return false;
  if (m == 5 && d <= 3)
    return false;
  if (m == 10 && d <= 7)
    return false;
  return true;
}

int64_t CMarketClock::NextTradingDay(int64_t day)
{
  do
    ++day;
  while (!IsTradingDay(day));
  return day;
}

int64_t CMarketClock::PrevTradingDay(int64_t day)
{
  do
    --day;
  while (!IsTradingDay(day));
  return day;
}

int64_t CMarketClock::TradingDayAtOrBefore(int64_t day)
{
  while (!IsTradingDay(day))
    --day;
  return day;
}

int CMarketClock::IndexFuturesLastDate(int year, int month)
{
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  // The day before the first of the next month is the month's last day. For March 2024 that is
  // Sunday the 31st, so the last trading day is the 29th and the result 20240328.
  const int64_t lastOfMonth = TradingDayAtOrBefore(DayFromDate(nextYear, nextMonth, 1) - 1);
  return DateOf(PrevTradingDay(lastOfMonth));
}

int CMarketClock::IndexOptionsLastDate(int year, int month)
{
  const int futures = IndexFuturesLastDate(year, month);
  return DateOf(PrevTradingDay(DayFromDate(futures / 10000, futures / 100 % 100, futures % 100)));
}

int CMarketClock::TradingDateAtOrAfter(int date)
{
  int64_t day = DayFromDate(date / 10000, date / 100 % 100, date % 100);
  while (!IsTradingDay(day))
    ++day;
  return DateOf(day);
}

int CMarketClock::DateOf(int64_t day)
{
  int y, m, d;
  CivilFromDays(day, y, m, d);
  return y * 10000 + m * 100 + d;
}

int64_t CMarketClock::DayFromDate(int year, int month, int dayOfMonth)
{
  return DaysFromCivil(year, month, dayOfMonth);
}
