/*
 * Checks the UTC time type, its spans and truncations, and the millisecond time built on it.
 * Calendar fields are turned into seconds since 1970 and back, and the expected numbers are
 * written out so that a slip in either direction shows. The stored forms are checked for width,
 * signedness and byte order. The first test changes the process's time zone and puts it back
 * before it ends.
 */
#include "model/GmtTime.h"
#include "model/MsTime.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(GmtTimeTest, FieldConstructorIsUtcWhateverTheZone)
{
  const char* old = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  for (const char* tz : {"Asia/Shanghai", "America/New_York", "UTC"}) {
    setenv("TZ", tz, 1);
    // Makes the C library take up the new TZ before the conversions run.
    tzset();
    // Read as local time, the same fields would give 57600 in Shanghai, eight hours less. EXPECT
    // rather than ASSERT lets the test go on after a failure and reach the restore below.
    EXPECT_EQ(CGmtTime(1970, 1, 2, 0, 0, 0).GetTime(), 86400) << tz;
    EXPECT_EQ(CGmtTime(2015, 6, 18, 9, 30, 15).GetHour(), 9) << tz;
  }
  // A variable that was not set is removed again, since an empty TZ is not the same as none.
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(GmtTimeTest, BrokenDownFields)
{
  // dow counts from 1 for Sunday, so Thursday 1970-01-01 is 5; tm_wday counts from 0 and is one
  // less.
  struct Case { int y, mo, d, h, mi, s, dow; int64_t seconds; };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 5, 0},
      {2015, 6, 18, 0, 0, 0, 5, 1434585600},
      {2000, 2, 29, 23, 59, 59, 3, 951868799},
      {2040, 1, 1, 0, 0, 0, 1, 2208988800},  // past the 32-bit horizon in memory
  };
  for (const auto& c : cases) {
    CGmtTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetTime(), c.seconds);
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.mo);
    EXPECT_EQ(t.GetDay(), c.d);
    EXPECT_EQ(t.GetHour(), c.h);
    EXPECT_EQ(t.GetMinute(), c.mi);
    EXPECT_EQ(t.GetSecond(), c.s);
    EXPECT_EQ(t.GetDayOfWeek(), c.dow);
    struct tm tmv;
    EXPECT_EQ(t.GetGmtTm(&tmv), &tmv);
    EXPECT_EQ(tmv.tm_year, c.y - 1900);
    EXPECT_EQ(tmv.tm_wday, c.dow - 1);
  }
  // Fields beyond their range carry over.
  EXPECT_EQ(CGmtTime(2014, 13, 1, 0, 0, 0), CGmtTime(2015, 1, 1, 0, 0, 0));
  // Day 0 of March is the day before March 1, here February 28.
  EXPECT_EQ(CGmtTime(2015, 3, 0, 0, 0, 0), CGmtTime(2015, 2, 28, 0, 0, 0));
}

TEST(GmtTimeTest, SpansAndTruncations)
{
  EXPECT_EQ(CGmtTimeSpan(1, 2, 3, 4).GetTotalSeconds(), 86400 + 7200 + 180 + 4);
  CGmtTime t(2015, 10, 19, 9, 30, 15);
  CGmtTime m = t;
  TruncateToMinute(m);
  EXPECT_EQ(m, CGmtTime(2015, 10, 19, 9, 30, 0));
  CGmtTime d = t;
  TruncateToDay(d);
  EXPECT_EQ(d, CGmtTime(2015, 10, 19, 0, 0, 0));
  // A default time is 0 seconds, which is already a midnight, so truncating leaves it at 0.
  CGmtTime zero;
  TruncateToDay(zero);
  EXPECT_EQ(zero.GetTime(), 0);
  // With one argument a span is in seconds, with four it is days, hours, minutes and seconds: four
  // minutes equal 240.
  EXPECT_EQ((t + CGmtTimeSpan(0, 0, 4, 0)) - t, CGmtTimeSpan(240));
  EXPECT_TRUE(IsSameDay(t, d));
  // One second before midnight is 23:59:59 on October 18.
  EXPECT_FALSE(IsSameDay(t, d - CGmtTimeSpan(1)));
  EXPECT_TRUE(IsSameMonth(t, CGmtTime(2015, 10, 1, 0, 0, 0)));
}

TEST(GmtTimeTest, StoredSecondsRoundTrip)
{
  CGmtTime t(2030, 5, 6, 7, 8, 9);
  EXPECT_EQ(CGmtTime::FromStored32(t.GetStored32()), t);
  // 0xF0000000 is above 2^31 - 1; read as a signed 32-bit number it would become -268435456.
  EXPECT_EQ(CGmtTime::FromStoredU32(0xF0000000u).GetTime(), 0xF0000000ll);
}

// Seconds decide first, then milliseconds, then the third value: (100, 5, 7) comes before (100, 6,
// 0) although 7 is greater than 0.
TEST(MsTimeTest, Ordering)
{
  const CMsTime a(CGmtTime(100), 5, 7), b(CGmtTime(100), 6, 0), c(CGmtTime(101), 0, 0);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(a, CMsTime(CGmtTime(100), 5, 7));
  EXPECT_NE(a, CMsTime(CGmtTime(100), 5, 8));
  EXPECT_GT(CMsTime(CGmtTime(100), 5, 8), a);
}

TEST(MsTimeTest, Validity)
{
  struct Case { CMsTime t; bool valid; };
  // Both limits are themselves invalid; one second inside either of them is valid. Milliseconds
  // run from 0 to 999.
  const CGmtTime low(1971, 1, 1, 0, 0, 0), high(2037, 1, 1, 0, 0, 0);
  const Case cases[] = {
      {CMsTime(CGmtTime(2015, 6, 18, 9, 30, 0), 999), true},
      {CMsTime(CGmtTime(2015, 6, 18, 9, 30, 0), 1000), false},
      {CMsTime(CGmtTime(2015, 6, 18, 9, 30, 0), 0xFFFFFFFFu), false},
      {CMsTime(low), false},
      {CMsTime(low + CGmtTimeSpan(1)), true},
      {CMsTime(high), false},
      {CMsTime(high - CGmtTimeSpan(1)), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.IsValid(), c.valid) << c.t.m_Time.GetTime() << " " << c.t.m_uiMs;
    EXPECT_EQ(IsInvalidMsTime(c.t), !c.valid);
  }
}

TEST(MsTimeTest, StoredImage)
{
  // 0x0506 is 1286 milliseconds, outside the valid range, yet it must come back unchanged:
  // decoding does not apply the IsValid check.
  CMsTime t(CGmtTime(0x01020304), 0x0506, 63);
  platform::ByteWriter w;
  t.Encode(w);
  // Three little-endian 32-bit values. The length 12 is passed because the literal contains zero
  // bytes, at which the string would otherwise end.
  EXPECT_EQ(w.Buffer(), std::string("\x04\x03\x02\x01\x06\x05\0\0\x3f\0\0\0", 12));
  CMsTime back;
  platform::ByteReader shortReader(w.Buffer().data(), 11);
  EXPECT_FALSE(back.Decode(shortReader));
  EXPECT_FALSE(shortReader.Ok());
  // A failed decode leaves the target as it was.
  EXPECT_EQ(back, CMsTime());
  platform::ByteReader r(w.Buffer());
  EXPECT_TRUE(back.Decode(r));
  EXPECT_EQ(back, t);
}
