#pragma once
// CTime and CTimeSpan: the MFC wall-clock time value, seconds since 1970-01-01 00:00:00 UTC (64-bit
// time_t) read and built in the local zone (TZ). GetCurrentTime reads the process wall clock
// (platform::WallClockMilliseconds, injectable in tests). Format takes strftime conversions and always
// uses the C locale for names ("%a", "%b"). Value types: usable from any thread.

#include <compare>
#include <ctime>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CTimeSpan
{
public:
  CTimeSpan() = default;
  CTimeSpan(time_t seconds) : m_span(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_span((time_t)days * 86400 + (time_t)hours * 3600 + (time_t)minutes * 60 + seconds)
  {
  }

  time_t GetTimeSpan() const { return m_span; }
  LONGLONG GetDays() const { return m_span / 86400; }
  LONGLONG GetTotalHours() const { return m_span / 3600; }
  LONG GetHours() const { return (LONG)(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return m_span / 60; }
  LONG GetMinutes() const { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return m_span; }
  LONG GetSeconds() const { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
  // "%D" days, "%H" hours (0-23), "%M" minutes, "%S" seconds, "%%" a percent sign.
  CString Format(const wchar_t* format) const;

  CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
  CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
  CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
  CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
  CTimeSpan operator-() const { return CTimeSpan(-m_span); }
  friend bool operator==(const CTimeSpan&, const CTimeSpan&) = default;
  friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

private:
  time_t m_span = 0;
};

class CTime
{
public:
  CTime() = default;
  CTime(time_t t) : m_time(t) {}
  // A local date and time; isDst -1 lets the zone decide. Out-of-range fields are normalised as mktime
  // does (month 13 is January of the next year). An impossible time gives -1.
  CTime(int year, int month, int day, int hour, int minute, int second, int isDst = -1);
  CTime(const SYSTEMTIME& st, int isDst = -1);

  static CTime GetCurrentTime();

  time_t GetTime() const { return m_time; }
  int GetYear() const { return Local().tm_year + 1900; }
  int GetMonth() const { return Local().tm_mon + 1; }
  int GetDay() const { return Local().tm_mday; }
  int GetHour() const { return Local().tm_hour; }
  int GetMinute() const { return Local().tm_min; }
  int GetSecond() const { return Local().tm_sec; }
  int GetDayOfWeek() const { return Local().tm_wday + 1; }  // 1 = Sunday
  // Broken-down local / UTC time; false when the value cannot be broken down.
  bool GetLocalTm(tm* out) const;
  bool GetGmtTm(tm* out) const;
  bool GetAsSystemTime(SYSTEMTIME& st) const;

  // strftime conversions (%Y %m %d %H %M %S %a %b %j %y %%...) in local time or UTC.
  CString Format(const wchar_t* format) const;
  CString FormatGmt(const wchar_t* format) const;

  CTime& operator=(time_t t) { m_time = t; return *this; }
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
  CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
  friend bool operator==(const CTime&, const CTime&) = default;
  friend auto operator<=>(const CTime&, const CTime&) = default;

private:
  tm Local() const;

  time_t m_time = 0;
};
