#pragma once
// Test helpers shared by the link library tests: a trace capture and the test clock.
//
// Threads: the trace sink runs on the libraries' threads; the accessors on the test thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/String.h"

// Collects the trace texts of the libraries (turns tracing on with the marker file in the working folder).
class CTraceCapture
{
public:
  CTraceCapture();
  ~CTraceCapture();
  bool Contains(const std::wstring& part);
  int Count(const std::wstring& part);
  std::vector<std::wstring> Lines();

private:
  std::mutex m_mutex;
  std::vector<std::wstring> m_lines;
};

// The test clock: a manual tick source installed for the whole process while it lives.
class CTestClock
{
public:
  CTestClock();
  ~CTestClock();
  // Moves the clock and lets the timer thread see it.
  void Advance(uint64_t ms);
  void Set(uint64_t ms);
  DWORD Now() const { return (DWORD)m_clock.Now(); }

private:
  platform::ManualClock m_clock;
};
