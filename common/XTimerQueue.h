#pragma once
// CXTimerQueue: the process's timer thread, in place of the system's multimedia timers. Timers are events with
// a delay, a callback and a user value; the callbacks of every timer run one after another on the queue's own
// thread, never on the thread that started the timer.
//
// Threads: SetEvent and KillEvent may be called from any thread, the timer thread included. KillEvent waits
// until a running callback of that timer has returned, unless it is called on the timer thread (from a
// callback), where nothing else can be running. A callback must therefore never wait for a thread that may be
// inside KillEvent (post to a window, do not send).
//
// Time comes from the platform's tick clock, so tests that inject a clock move it and call Wake().

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/WinTypes.h"

class CXTimerQueue
{
public:
  typedef void (*Callback)(UINT handle, DWORD_PTR user);

  // The device's smallest and largest period in milliseconds: a delay outside them is refused.
  static constexpr UINT kMinPeriodMs = 1;
  static constexpr UINT kMaxPeriodMs = 1000000;

  // The process's one queue; its thread starts with the first timer and runs until the process ends.
  static CXTimerQueue& Instance();

  // Starts a timer that fires after delayMs and then, when periodic, every delayMs. Returns its nonzero handle,
  // or 0 when the delay is outside the device's periods or the callback is null. The resolution is accepted
  // for the caller's bookkeeping; the thread fires as close to the due time as the system wakes it.
  UINT SetEvent(UINT delayMs, UINT resolutionMs, Callback callback, DWORD_PTR user, bool periodic);

  // Stops a timer. True when the handle was known (a one-shot timer that has fired stays known until it is
  // killed); false for an unknown handle.
  bool KillEvent(UINT handle);

  // True on the queue's own thread, that is inside a timer callback.
  bool IsTimerThread() const;

  // Makes the thread read the clock again at once; tests call it after moving an injected clock.
  void Wake();

  // Number of timers known to the queue (for tests).
  int GetEventCount() const;

private:
  struct Event
  {
    uint64_t due = 0;   // tick milliseconds
    UINT period = 0;
    bool periodic = false;
    bool fired = false;  // a one-shot timer that has run
    Callback callback = nullptr;
    DWORD_PTR user = 0;
  };

  CXTimerQueue() = default;
  static uint64_t Now();
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::map<UINT, Event> m_events;
  UINT m_nextHandle = 1;
  UINT m_running = 0;  // handle whose callback runs now, 0 for none
  std::thread::id m_threadId;
  bool m_started = false;
  uint64_t m_wakeSerial = 0;
};
