#include "tests/linkhub_runtime/TestClockAndTrace.h"

#include <cstdio>
#include <filesystem>

#include "common/TraceText.h"
#include "common/XTimerQueue.h"

CTraceCapture::CTraceCapture()
{
  std::error_code ignored;
  if (!std::filesystem::exists("qlnxdebug", ignored)) {
    FILE* marker = std::fopen("qlnxdebug", "w");
    if (marker) std::fclose(marker);
  }
  SetTraceSink([this](const CString& text) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lines.push_back(text.GetString());
  });
}

CTraceCapture::~CTraceCapture()
{
  SetTraceSink(nullptr);
}

bool CTraceCapture::Contains(const std::wstring& part)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  for (const std::wstring& line : m_lines)
    if (line.find(part) != std::wstring::npos) return true;
  return false;
}

int CTraceCapture::Count(const std::wstring& part)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  int n = 0;
  for (const std::wstring& line : m_lines)
    if (line.find(part) != std::wstring::npos) ++n;
  return n;
}

std::vector<std::wstring> CTraceCapture::Lines()
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_lines;
}

CTestClock::CTestClock() : m_clock(5000000)
{
  m_clock.InstallAsTickSource();
  CXTimerQueue::Instance().Wake();
}

CTestClock::~CTestClock()
{
  platform::ManualClock::RestoreRealTicks();
  CXTimerQueue::Instance().Wake();
}

void CTestClock::Advance(uint64_t ms)
{
  m_clock.Advance(ms);
  CXTimerQueue::Instance().Wake();
}

void CTestClock::Set(uint64_t ms)
{
  m_clock.Set(ms);
  CXTimerQueue::Instance().Wake();
}
