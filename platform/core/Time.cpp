/*
 * Converts CTime and CTimeSpan values to and from calendar fields and text. Local fields enter
 * through mktime and come back through localtime_r, so both directions depend on the process time
 * zone, while the GMT path uses gmtime_r. Both CTime formatters break the value down first and
 * then share FormatTm; CTimeSpan expands its own few conversions without strftime.
 */
#include "platform/core/Time.h"

#include <clocale>
#include <locale.h>

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

namespace {

locale_t CLocale()
{
  static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  return c;
}

CString FormatTm(const wchar_t* format, const tm& parts)
{
  if (!format || !*format) return CString();
  // strftime on UTF-8 bytes: conversions are ASCII, everything else (Chinese date words) passes through.
  std::string fmt = platform::WideToUtf8(format);
  std::string out(fmt.size() * 4 + 64, '\0');
  // strftime_l returns 0 both for a buffer that is too small and for an empty result, so the
  // retries must be bounded. A 2-byte format starts at 72 bytes, then tries 288, 1152 and so on.
  for (int attempt = 0; attempt < 6; ++attempt) {
    size_t n = strftime_l(out.data(), out.size(), fmt.c_str(), &parts, CLocale());
    if (n > 0) {
      out.resize(n);
      return CString(platform::Utf8ToWide(out));
    }
    out.resize(out.size() * 4);
  }
  return CString();  // only conversions producing nothing (e.g. "%p" in some locales)
}

}  // namespace

CString CTimeSpan::Format(const wchar_t* format) const
{
  CString out;
  if (!format) return out;
  for (const wchar_t* p = format; *p; ++p) {
    // A lone percent sign at the end is copied as it stands, which also keeps the switch from
    // stepping past the terminator.
    if (*p != L'%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case L'D': out.AppendFormat(L"%lld", (long long)GetDays()); break;
      case L'H': out.AppendFormat(L"%02ld", GetHours()); break;
      case L'M': out.AppendFormat(L"%02ld", GetMinutes()); break;
      case L'S': out.AppendFormat(L"%02ld", GetSeconds()); break;
      // Drops the percent sign and keeps the character, which is how "%%" yields "%".
      default: out += *p; break;
    }
  }
  return out;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int isDst)
{
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = isDst;
  m_time = mktime(&parts);
}

CTime::CTime(const SYSTEMTIME& st, int isDst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, isDst)
{
}

CTime CTime::GetCurrentTime()
{
  int64_t ms = platform::WallClockMilliseconds();
  // Rounds towards minus infinity before 1970: -1 ms gives second -1, where plain division would
  // give 0.
  return CTime((time_t)(ms >= 0 ? ms / 1000 : (ms - 999) / 1000));
}

bool CTime::GetLocalTm(tm* out) const { return out && localtime_r(&m_time, out) != nullptr; }

bool CTime::GetGmtTm(tm* out) const { return out && gmtime_r(&m_time, out) != nullptr; }

tm CTime::Local() const
{
  tm parts{};
  GetLocalTm(&parts);
  return parts;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
  tm parts{};
  // On failure st is left untouched.
  if (!GetLocalTm(&parts)) return false;
  st.wYear = (WORD)(parts.tm_year + 1900);
  st.wMonth = (WORD)(parts.tm_mon + 1);
  st.wDayOfWeek = (WORD)parts.tm_wday;
  st.wDay = (WORD)parts.tm_mday;
  st.wHour = (WORD)parts.tm_hour;
  st.wMinute = (WORD)parts.tm_min;
  st.wSecond = (WORD)parts.tm_sec;
  st.wMilliseconds = 0;
  return true;
}

CString CTime::Format(const wchar_t* format) const
{
  tm parts{};
  return GetLocalTm(&parts) ? FormatTm(format, parts) : CString();
}

CString CTime::FormatGmt(const wchar_t* format) const
{
  tm parts{};
  return GetGmtTm(&parts) ? FormatTm(format, parts) : CString();
}
