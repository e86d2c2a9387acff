#pragma once
// Test helper: the process's time zone is the one given (TZ, then tzset) for the life of the object; the previous
// one comes back afterwards.

#include <cstdlib>
#include <ctime>
#include <string>

class CTimeZoneScope
{
public:
  explicit CTimeZoneScope(const char* zone)
  {
    const char* old = std::getenv("TZ");
    m_bHad = old != nullptr;
    if (old) m_strOld = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~CTimeZoneScope()
  {
    if (m_bHad)
      setenv("TZ", m_strOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  CTimeZoneScope(const CTimeZoneScope&) = delete;
  CTimeZoneScope& operator=(const CTimeZoneScope&) = delete;

private:
  bool m_bHad = false;
  std::string m_strOld;
};
