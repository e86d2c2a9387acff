/*
 * Checks calendar fields, formatting, time spans and the wall clock source. Each moment in the
 * table goes from seconds to local fields and back to an equal time. The last test replaces the
 * clock source with a fixed one and takes it out again, so later readings see the real time.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"

namespace {

TEST(TimeTest, FieldsAreLocal)
{
  // The tests run with TZ=Asia/Shanghai (UTC+8, no daylight saving).
  struct Case
  {
    time_t t;
    int year, month, day, hour, minute, second, dayOfWeek;
  };
  // Weekdays count from 1 for Sunday. Second 0 reads 08:00 because local time is eight hours ahead
  // of UTC.
  const Case cases[] = {
      {0, 1970, 1, 1, 8, 0, 0, 5},                     // Thursday
      {1709220645, 2024, 2, 29, 23, 30, 45, 5},        // Thursday, leap day
      {1704038400 - 1, 2023, 12, 31, 23, 59, 59, 1},  // Sunday, just before 2024 local
      {4102444800, 2100, 1, 1, 8, 0, 0, 6},            // beyond 32-bit seconds
  };
  for (const auto& c : cases) {
    CTime t(c.t);
    EXPECT_EQ(c.year, t.GetYear()) << c.t;
    EXPECT_EQ(c.month, t.GetMonth()) << c.t;
    EXPECT_EQ(c.day, t.GetDay()) << c.t;
    EXPECT_EQ(c.hour, t.GetHour()) << c.t;
    EXPECT_EQ(c.minute, t.GetMinute()) << c.t;
    EXPECT_EQ(c.second, t.GetSecond()) << c.t;
    EXPECT_EQ(c.dayOfWeek, t.GetDayOfWeek()) << c.t;
    EXPECT_EQ(CTime(c.year, c.month, c.day, c.hour, c.minute, c.second), t);
  }
  EXPECT_EQ(CTime(2024, 1, 1, 0, 0, 0), CTime(2023, 13, 1, 0, 0, 0));  // normalised like mktime
}

TEST(TimeTest, FormatAndArithmetic)
{
  CTime t(2024, 3, 1, 9, 5, 7);
  EXPECT_EQ(CString(L"20240301090507"), t.Format(L"%Y%m%d%H%M%S"));
  EXPECT_EQ(CString(L"2024年03月01日 Fri Mar"), t.Format(L"%Y年%m月%d日 %a %b"));
  // 09:05 local is 01:05 in UTC.
  EXPECT_EQ(CString(L"01:05"), t.FormatGmt(L"%H:%M"));
  EXPECT_EQ(CString(), t.Format(L""));

  CTime later = t + CTimeSpan(1, 2, 3, 4);
  EXPECT_EQ(CString(L"2024-03-02 11:08:11"), later.Format(L"%Y-%m-%d %H:%M:%S"));
  CTimeSpan d = later - t;
  // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784. GetHours leaves out whole days and gives 2, while
  // GetTotalHours counts them: 24 + 2 = 26.
  EXPECT_EQ(93784, d.GetTotalSeconds());
  EXPECT_EQ(1, d.GetDays());
  EXPECT_EQ(2, d.GetHours());
  EXPECT_EQ(26, d.GetTotalHours());
  EXPECT_EQ(3, d.GetMinutes());
  EXPECT_EQ(4, d.GetSeconds());
  EXPECT_EQ(CString(L"1 days 02:03:04 %"), d.Format(L"%D days %H:%M:%S %%"));
  EXPECT_TRUE(t < later);
  later -= d;
  EXPECT_EQ(t, later);

  SYSTEMTIME st{};
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(2024, st.wYear);
  // SYSTEMTIME counts weekdays from 0 for Sunday, so Friday is 5 here, one less than GetDayOfWeek
  // would give.
  EXPECT_EQ(5, st.wDayOfWeek);
  EXPECT_EQ(t, CTime(st));
}

TEST(TimeTest, CurrentTimeReadsTheWallClock)
{
  // The source counts milliseconds; the last 999 are cut off, not rounded up.
  platform::SetWallClockSource([] { return (int64_t)1709220645999; });
  EXPECT_EQ(1709220645, CTime::GetCurrentTime().GetTime());
  platform::SetWallClockSource(nullptr);
  EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2023);
}

}  // namespace
