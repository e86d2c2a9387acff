#pragma once
// CLeapClock: the process tick clock (platform/core/Clock.h) going at the real pace, which a test moves
// forward at once (Leap) to reach a long time-out without waiting for it; the timer thread is woken, so the
// window-less timers due by then fire at once (each periodic one once). Everything else keeps running on real
// time in between, as in the program: the links, their servers and the event loop. The real clock comes back
// when it ends. Declare it before the objects that read the clock, so that it outlives them.

#include <time.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "common/XTimerQueue.h"
#include "platform/core/Clock.h"

class CLeapClock
{
public:
  CLeapClock() : m_pOffset(std::make_shared<std::atomic<uint64_t>>(0))
  {
    // The same monotonic clock the platform reads without a source, so installing it moves nothing.
    platform::SetTickSource([offset = m_pOffset] {
      timespec ts;
      clock_gettime(CLOCK_MONOTONIC, &ts);
      return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u + offset->load();
    });
    CXTimerQueue::Instance().Wake();
  }
  ~CLeapClock()
  {
    platform::SetTickSource(nullptr);
    CXTimerQueue::Instance().Wake();
  }
  CLeapClock(const CLeapClock&) = delete;
  CLeapClock& operator=(const CLeapClock&) = delete;

  void Leap(uint64_t ms)
  {
    m_pOffset->fetch_add(ms);
    CXTimerQueue::Instance().Wake();
  }

private:
  std::shared_ptr<std::atomic<uint64_t>> m_pOffset;
};
