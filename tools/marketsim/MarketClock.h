#pragma once
// CMarketClock: the time of the synthetic market, in the terminal's market-time scale: seconds since
// 1970 of the exchanges' own clock (Beijing and Hong Kong time) read as if it were UTC, which is how
// every time on the market wire is stamped.
//
//   demo   (the default) the market is in session whenever the simulator runs: the clock starts at a
//          chosen minute (10:00) of the latest trading day and runs through the trading minutes only
//          (09:30-11:30, 13:00-15:00), going on to the next trading day after 15:00;
//   wall   the wall clock at UTC+8: outside the sessions the market is closed;
//   fixed  a time set by the caller, moved only by Advance (tests; marketsim's --clock closed stands at
//          16:30 of the latest trading day, after every session's close).
//
// The trading calendar: Monday to Friday, except 1 January, 1-3 May and 1-7 October.
//
// Threads: Set* before the servers start; Now may be called from any thread (it only reads).

#include <cstdint>
#include <functional>

class CMarketClock
{
public:
  enum E_Mode
  {
    EM_Demo,
    EM_Wall,
    EM_Fixed,
  };

  CMarketClock();

  // wallMs: the wall clock in milliseconds since 1970 UTC (null: the system clock); tests inject one.
  void SetWallSource(std::function<int64_t()> wallMs);
  void SetDemo(int startMinute = 600, double speed = 1.0);
  void SetWall();
  void SetFixed(int64_t marketSeconds, int ms = 0);
  void Advance(int64_t milliseconds);
  E_Mode Mode() const { return m_mode; }

  // Market time in milliseconds and in seconds.
  int64_t NowMs() const;
  int64_t Now() const { return FloorDiv(NowMs(), 1000); }

  // Calendar helpers (day = market seconds / 86400, rounded down).
  static bool IsTradingDay(int64_t day);
  static int64_t NextTradingDay(int64_t day);
  static int64_t PrevTradingDay(int64_t day);
  // The latest trading day at or before the day.
  static int64_t TradingDayAtOrBefore(int64_t day);
  static int64_t DayOf(int64_t seconds) { return FloorDiv(seconds, 86400); }
  // The last trading day of a Hong Kong index futures month (yyyymmdd): the trading day before the month's last
  // trading day, so never a weekend or a holiday; its options stop a trading day earlier still.
  static int IndexFuturesLastDate(int year, int month);
  static int IndexOptionsLastDate(int year, int month);
  // The first trading day at or after a date (yyyymmdd): a mainland contract's last day falls on its 15th, or on
  // the trading day after it when the 15th is none.
  static int TradingDateAtOrAfter(int date);
  // yyyymmdd of a day, and back.
  static int DateOf(int64_t day);
  static int64_t DayFromDate(int year, int month, int dayOfMonth);
  static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

private:
  int64_t WallMs() const;

  E_Mode m_mode = EM_Demo;
  std::function<int64_t()> m_wall;
  int64_t m_startWallMs = 0;
  int64_t m_startDay = 0;
  int64_t m_startOffsetMs = 0;  // demo: trading milliseconds already gone at the start
  double m_speed = 1.0;
  int64_t m_fixedMs = 0;
};
