#include "tests/linkhub_runtime/TestClockAndTrace.h"

#include "common/TraceText.h"
#include "common/XTimerQueue.h"
#include "tests/common/TempWorkDir.h"

CTraceCapture::CTraceCapture()
{
  // The trace is switched on by the marker file in the working folder, once per process: the marker is
  // shown to it in a folder of this run's own, so that nothing is left in the folder the tests run from.
  if (!trace_detail::IsTraceOn(false)) {
    TempWorkDir marked;
    TempWorkDir::WriteFile("qlnxdebug", "");
    trace_detail::IsTraceOn(true);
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
