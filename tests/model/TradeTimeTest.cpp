/*
 * Checks how a moment is mapped to its trading day and to the minute bar that contains it.
 * Sessions are given in minutes from midnight of the trading day, and negative values reach into
 * the evening before. The closing minute is inclusive, so 570 to 689 runs from 9:30:00 to
 * 11:29:59. Both functions report success and fill in times through reference arguments.
 */
#include "model/TradeTime.h"

#include <gtest/gtest.h>

namespace {

COpenCloseTimeArray Sessions(std::initializer_list<std::pair<int, int>> list)
{
  COpenCloseTimeArray a;
  for (auto [o, c] : list) a.Add(T_OpenCloseTime{o, c});
  return a;
}

// A trading date well inside the range of the stored formats.
CGmtTime At(int day, int h, int m, int s = 0) { return CGmtTime(2015, 6, day, h, m, s); }

}  // namespace

TEST(TradeTimeTest, DayWindow)
{
  // Initialisation at minute 540 opens the window at 9:00, and it ends one second before the next
  // day's initialisation.
  const auto sessions = Sessions({{570, 689}, {780, 899}});
  CGmtTime start, end, open, close;
  ASSERT_TRUE(GetTradeDayWindow(540, sessions, At(18, 10, 7, 33), start, end, open, close));
  EXPECT_EQ(start, At(18, 9, 0));
  EXPECT_EQ(end, At(19, 8, 59, 59));
  EXPECT_EQ(open, At(18, 9, 30));
  EXPECT_EQ(close, At(18, 14, 59, 59));

  // Before the initialisation moment the window is the previous day's.
  ASSERT_TRUE(GetTradeDayWindow(540, sessions, At(18, 8, 0), start, end, open, close));
  EXPECT_EQ(start, At(17, 9, 0));

  // A night market: initialisation at 21:00 of the previous day, sessions to 02:30 and in the day.
  const auto night = Sessions({{-180, 149}, {540, 899}});
  // 22:00 on the 18th is past the 21:00 initialisation, so it belongs to the trading day of the
  // 19th, whose sessions close that afternoon.
  ASSERT_TRUE(GetTradeDayWindow(-180, night, At(18, 22, 0), start, end, open, close));
  EXPECT_EQ(start, At(18, 21, 0));
  EXPECT_EQ(close, At(19, 14, 59, 59));
}

TEST(TradeTimeTest, DayWindowRejectsImpossibleSessions)
{
  CGmtTime start, end, open, close;
  struct Case { COpenCloseTimeArray sessions; int init; };
  const Case cases[] = {
      {Sessions({}), 540},
      {Sessions({{570, 570 + 1440}}), 540},  // 24 hours or more
      {Sessions({{570, 689}}), 600},         // opens before the initialisation
      {Sessions({{570, 2000}}), 540},        // closes a day after the initialisation
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(GetTradeDayWindow(c.init, c.sessions, At(18, 10, 0), start, end, open, close));
    // After a failure the output times must be zero.
    EXPECT_EQ(start.GetTime(), 0);
    EXPECT_EQ(close.GetTime(), 0);
  }
}

TEST(TradeTimeTest, MinuteBars)
{
  struct Case { const char* what; int init; COpenCloseTimeArray sessions; int n; CGmtTime t; bool ok; CGmtTime start, end; };
  const auto day = Sessions({{570, 689}, {780, 899}});
  // This morning has 135 minutes, so hourly bars leave 15 minutes from 11:15. The bar takes
  // another 45 from the afternoon and ends at 13:44.
  const auto early = Sessions({{555, 689}, {780, 899}});
  // A bar normally ends at the start of its last minute: 10:07 is 37 minutes after the open, so
  // its five-minute bar runs from 10:05 to 10:09. The last bar before a break stretches to one
  // second before the next session, and the last of the day to the end of the window, so late
  // times still find a bar.
  const Case cases[] = {
      {"inside the morning", 540, day, 5, At(18, 10, 7, 33), true, At(18, 10, 5), At(18, 10, 9)},
      {"first bar", 540, day, 5, At(18, 9, 30), true, At(18, 9, 30), At(18, 9, 34)},
      {"morning filled exactly", 540, day, 5, At(18, 11, 30, 20), true, At(18, 11, 25), At(18, 12, 59, 59)},
      {"in the break", 540, day, 5, At(18, 12, 30), true, At(18, 11, 25), At(18, 12, 59, 59)},
      {"afternoon open", 540, day, 5, At(18, 13, 0), true, At(18, 13, 0), At(18, 13, 4)},
      {"hour across the break, morning", 540, early, 60, At(18, 11, 20), true, At(18, 11, 15), At(18, 13, 44)},
      {"hour across the break, afternoon", 540, early, 60, At(18, 13, 30), true, At(18, 11, 15), At(18, 13, 44)},
      {"hour after the break", 540, early, 60, At(18, 13, 45), true, At(18, 13, 45), At(18, 14, 44)},
      {"last minute after the close", 540, day, 1, At(18, 15, 0, 40), true, At(18, 14, 59), At(19, 8, 59, 59)},
      {"late evening", 540, day, 5, At(18, 23, 0), true, At(18, 14, 55), At(19, 8, 59, 59)},
      {"before the open", 540, day, 5, At(18, 9, 29, 59), false, CGmtTime(), CGmtTime()},
      {"no length", 540, day, 0, At(18, 10, 0), false, CGmtTime(), CGmtTime()},
      {"night session", -180, Sessions({{-180, 149}, {540, 899}}), 60, At(18, 21, 30), true, At(18, 21, 0), At(18, 21, 59)},
      {"after midnight", -180, Sessions({{-180, 149}, {540, 899}}), 60, At(19, 1, 10), true, At(19, 1, 0), At(19, 1, 59)},
  };
  for (const auto& c : cases) {
    // Fresh times for each row keep an earlier result from hiding outputs that were not set;
    // failing rows expect default times.
    CGmtTime s, e;
    EXPECT_EQ(GetMinuteBarBounds(c.init, c.sessions, c.t, c.n, s, e), c.ok) << c.what;
    EXPECT_EQ(s, c.start) << c.what;
    EXPECT_EQ(e, c.end) << c.what;
  }
}
