/*
 * Copies alarm records and converts text between code pages for the alarm and arbitrage features.
 * Each conversion builds its result in a local string and moves it to the caller only when it
 * holds something.
 */
#include "features/alarms/AlarmNotify.h"

#include <cstring>
#include <cwchar>

#include "platform/core/CodePage.h"

T_AlarmCondition::T_AlarmCondition(const T_AlarmCondition& other)
{
  *this = other;
}

T_AlarmCondition& T_AlarmCondition::operator=(const T_AlarmCondition& other)
{
  if (this == &other)
    return *this;
  // The copy constructor comes through here too, so a field added to the record must join this
  // list or copies silently lose it.
  m_iSeen = other.m_iSeen;
  m_fUp = other.m_fUp;
  m_fDown = other.m_fDown;
  m_fTrend = other.m_fTrend;
  m_fChange = other.m_fChange;
  m_fEtf = other.m_fEtf;
  m_aKLines.Copy(other.m_aKLines);
  m_iOnline = other.m_iOnline;
  return *this;
}

bool Utf8ToWString(const char* text, std::wstring& out)
{
  return MultiByteToWString(CP_UTF8, text, out);
}

bool MultiByteToWString(UINT codePage, const char* text, std::wstring& out)
{
  if (text == nullptr || *text == '\0')
  {
    out.clear();
    return true;
  }
  std::wstring converted = platform::BytesToWide(std::string_view(text, std::strlen(text)), codePage);
  if (converted.empty())
    return false;
  out = std::move(converted);
  return true;
}

bool WStringToMultiByte(UINT codePage, const wchar_t* text, std::string& out)
{
  if (text == nullptr || *text == L'\0')
  {
    out.clear();
    return true;
  }
  std::string converted = platform::WideToBytes(std::wstring_view(text, std::wcslen(text)), codePage);
  if (converted.empty())
    return false;
  out = std::move(converted);
  return true;
}
