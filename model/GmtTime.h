#pragma once
// CGmtTime and CGmtTimeSpan: the time value of the market-data model.
//
// A CGmtTime counts seconds since 1970-01-01 00:00:00 UTC; 0 means "no time set". Every broken-down field
// is the UTC reading: the program treats a market's clock as this UTC-like scale, so a time built from a
// date and a clock reading shows the same date and reading again, whatever the machine's time zone.
//
// In memory the seconds are 64 bits wide. Stored and wire records carry 32-bit seconds; they go through
// GetStored32 / FromStored32 in the records' encode and decode functions, and only there does the 2038
// limit of those formats apply.
//
// Header-only value types: usable from any thread, no shared state except GetGmtTm's per-thread result.

#include <compare>
#include <cstdint>
#include <ctime>

#include "platform/core/Clock.h"

class CGmtTimeSpan
{
public:
  CGmtTimeSpan() = default;
  CGmtTimeSpan(int64_t seconds) : m_span(seconds) {}
  CGmtTimeSpan(int64_t days, int hours, int minutes, int seconds)
    : m_span(days * 86400 + (int64_t)hours * 3600 + (int64_t)minutes * 60 + seconds)
  {
  }

  int64_t GetTotalSeconds() const { return m_span; }
  int64_t GetTotalMinutes() const { return m_span / 60; }
  int64_t GetTotalHours() const { return m_span / 3600; }
  int64_t GetDays() const { return m_span / 86400; }

  CGmtTimeSpan operator+(CGmtTimeSpan o) const { return CGmtTimeSpan(m_span + o.m_span); }
  CGmtTimeSpan operator-(CGmtTimeSpan o) const { return CGmtTimeSpan(m_span - o.m_span); }
  CGmtTimeSpan operator-() const { return CGmtTimeSpan(-m_span); }
  friend bool operator==(CGmtTimeSpan a, CGmtTimeSpan b) { return a.m_span == b.m_span; }
  friend auto operator<=>(CGmtTimeSpan a, CGmtTimeSpan b) { return a.m_span <=> b.m_span; }

private:
  int64_t m_span = 0;
};

class CGmtTime
{
public:
  CGmtTime() = default;
  CGmtTime(int64_t seconds) : m_time(seconds) {}
  // A UTC date and clock reading. Fields out of their range carry over as the C library's mktime does
  // (month 13 is January of the next year, day 0 the last day of the previous month). The daylight flag
  // is accepted for callers written against the local-time API and has no effect on a UTC reading.
  CGmtTime(int year, int month, int day, int hour, int minute, int second, int daylight = -1)
  {
    (void)daylight;
    int64_t y = year;
    int64_t m = (int64_t)month - 1;
    y += FloorDiv(m, 12);
    m -= FloorDiv(m, 12) * 12;
    m_time = DaysFromCivil(y, (unsigned)m + 1, 1) * 86400 + ((int64_t)day - 1) * 86400 + (int64_t)hour * 3600 +
             (int64_t)minute * 60 + second;
  }

  // The wall clock of the platform layer (tests may inject it).
  static CGmtTime GetCurrentTime() { return CGmtTime(platform::WallClockMilliseconds() / 1000); }

  int64_t GetTime() const { return m_time; }

  // The 32-bit seconds of stored and wire records (signed; the formats end in January 2038).
  int32_t GetStored32() const { return (int32_t)m_time; }
  static CGmtTime FromStored32(int32_t seconds) { return CGmtTime((int64_t)seconds); }
  // Lists of dates stored as unsigned 32-bit seconds.
  static CGmtTime FromStoredU32(uint32_t seconds) { return CGmtTime((int64_t)seconds); }

  int GetYear() const { return Fields().year; }
  int GetMonth() const { return Fields().month; }
  int GetDay() const { return Fields().day; }
  int GetHour() const { return (int)(SecondOfDay() / 3600); }
  int GetMinute() const { return (int)(SecondOfDay() / 60 % 60); }
  int GetSecond() const { return (int)(SecondOfDay() % 60); }
  // 1 = Sunday .. 7 = Saturday; 1970-01-01 was a Thursday.
  int GetDayOfWeek() const { return (int)((FloorDiv(m_time, 86400) % 7 + 7 + 4) % 7) + 1; }

  // The UTC broken-down time. With a structure given, the result is written there and that pointer is
  // returned; otherwise a per-thread shared result is returned.
  struct tm* GetGmtTm(struct tm* out = nullptr) const
  {
    thread_local struct tm shared;
    struct tm* r = out ? out : &shared;
    const Civil c = Fields();
    const int64_t days = FloorDiv(m_time, 86400);
    *r = {};
    r->tm_year = c.year - 1900;
    r->tm_mon = c.month - 1;
    r->tm_mday = c.day;
    r->tm_hour = GetHour();
    r->tm_min = GetMinute();
    r->tm_sec = GetSecond();
    r->tm_wday = GetDayOfWeek() - 1;
    r->tm_yday = (int)(days - DaysFromCivil(c.year, 1, 1));
    r->tm_isdst = 0;
    return r;
  }

  // The machine's local broken-down time; null when a structure is given and the conversion fails.
  struct tm* GetLocalTm(struct tm* out = nullptr) const
  {
    const time_t t = (time_t)m_time;
    struct tm* local = std::localtime(&t);
    if (!out) return local;
    if (!local) return nullptr;
    *out = *local;
    return out;
  }

  CGmtTime operator+(CGmtTimeSpan s) const { return CGmtTime(m_time + s.GetTotalSeconds()); }
  CGmtTime operator-(CGmtTimeSpan s) const { return CGmtTime(m_time - s.GetTotalSeconds()); }
  CGmtTimeSpan operator-(CGmtTime o) const { return CGmtTimeSpan(m_time - o.m_time); }
  CGmtTime& operator+=(CGmtTimeSpan s) { m_time += s.GetTotalSeconds(); return *this; }
  CGmtTime& operator-=(CGmtTimeSpan s) { m_time -= s.GetTotalSeconds(); return *this; }
  friend bool operator==(CGmtTime a, CGmtTime b) { return a.m_time == b.m_time; }
  friend auto operator<=>(CGmtTime a, CGmtTime b) { return a.m_time <=> b.m_time; }

private:
  struct Civil { int year; int month; int day; };

  static constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
  int64_t SecondOfDay() const { return m_time - FloorDiv(m_time, 86400) * 86400; }

  // Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
  static constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
  {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const unsigned yoe = (unsigned)(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (int64_t)doe - 719468;
  }

  Civil Fields() const
  {
    const int64_t z = FloorDiv(m_time, 86400) + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const unsigned doe = (unsigned)(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = (int64_t)yoe + era * 400 + (m <= 2);
    return Civil{(int)y, (int)m, (int)d};
  }

  int64_t m_time = 0;
};

// The seconds of a day and of a week, for the arithmetic of sessions and periods.
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerWeek = 7 * 86400;

// Time helpers the model and the views share.
// Cuts the seconds off: t becomes the start of its minute.
inline void TruncateToMinute(CGmtTime& t)
{
  const int s = t.GetSecond();
  if (s != 0) t -= CGmtTimeSpan(s);
}

// t becomes 00:00:00 UTC of its date; 0 and negative values stay as they are.
inline void TruncateToDay(CGmtTime& t)
{
  if (t.GetTime() <= 0) return;
  t = CGmtTime(t.GetTime() - (t.GetTime() % kSecondsPerDay));
}

inline bool IsSameDay(CGmtTime a, CGmtTime b)
{
  return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

inline bool IsSameMonth(CGmtTime a, CGmtTime b) { return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth(); }

// True at or before 1971-01-01 00:00:00 and at or after 2037-01-01 00:00:00: stamps of ticks and quotes
// outside that range cannot be stored in the 32-bit records and are treated as invalid.
inline bool IsTimeOutOfRange(CGmtTime t)
{
  return t <= CGmtTime(1971, 1, 1, 0, 0, 0) || t >= CGmtTime(2037, 1, 1, 0, 0, 0);
}

// 0 <= value <= 9999999.
inline bool IsValidPrice(float value) { return value >= 0.0f && value <= 9999999.0f; }
