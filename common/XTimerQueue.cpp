#include "common/XTimerQueue.h"

#include <chrono>

#include "platform/core/Clock.h"

CXTimerQueue& CXTimerQueue::Instance()
{
  // Never destroyed: timers of static objects may still be killed while the process ends, and the thread may
  // be waiting inside the queue then.
  static CXTimerQueue* queue = new CXTimerQueue();
  return *queue;
}

uint64_t CXTimerQueue::Now()
{
  return platform::TickMilliseconds();
}

UINT CXTimerQueue::SetEvent(UINT delayMs, UINT resolutionMs, Callback callback, DWORD_PTR user, bool periodic)
{
  (void)resolutionMs;
  if (!callback || delayMs < kMinPeriodMs || delayMs > kMaxPeriodMs)
    return 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_started) {
    m_started = true;
    std::thread thread([this] { Run(); });
    m_threadId = thread.get_id();
    thread.detach();
  }
  UINT handle = m_nextHandle++;
  if (m_nextHandle == 0)
    m_nextHandle = 1;
  while (m_events.count(handle)) handle = m_nextHandle++;
  Event& e = m_events[handle];
  e.due = Now() + delayMs;
  e.period = delayMs;
  e.periodic = periodic;
  e.callback = callback;
  e.user = user;
  ++m_wakeSerial;
  m_cv.notify_all();
  return handle;
}

bool CXTimerQueue::KillEvent(UINT handle)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  auto it = m_events.find(handle);
  if (it == m_events.end())
    return false;
  m_events.erase(it);
  // Once erased the timer cannot start again; wait for a callback that is already running.
  if (std::this_thread::get_id() != m_threadId)
    m_cv.wait(lock, [&] { return m_running != handle; });
  ++m_wakeSerial;
  m_cv.notify_all();
  return true;
}

bool CXTimerQueue::IsTimerThread() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_started && std::this_thread::get_id() == m_threadId;
}

void CXTimerQueue::Wake()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_wakeSerial;
  m_cv.notify_all();
}

int CXTimerQueue::GetEventCount() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return (int)m_events.size();
}

void CXTimerQueue::Run()
{
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // The earliest pending timer; ties go to the lower handle, which was started first.
    auto next = m_events.end();
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
      if (it->second.fired)
        continue;
      if (next == m_events.end() || it->second.due < next->second.due)
        next = it;
    }
    uint64_t serial = m_wakeSerial;
    if (next == m_events.end()) {
      m_cv.wait(lock, [&] { return m_wakeSerial != serial; });
      continue;
    }
    uint64_t now = Now();
    if (next->second.due > now) {
      // Real time and an injected clock may differ: wake at the latest after the remaining time, earlier when
      // something changes, and look again.
      auto wait = std::chrono::milliseconds(next->second.due - now);
      m_cv.wait_for(lock, wait, [&] { return m_wakeSerial != serial; });
      continue;
    }
    UINT handle = next->first;
    Event& e = next->second;
    if (e.periodic) {
      // A periodic timer keeps its rhythm; when the thread fell behind by more than a period, the missed
      // expiries are not made up.
      e.due += e.period;
      if (e.due <= now)
        e.due = now + e.period;
    } else {
      e.fired = true;
    }
    Callback callback = e.callback;
    DWORD_PTR user = e.user;
    m_running = handle;
    lock.unlock();
    callback(handle, user);
    lock.lock();
    m_running = 0;
    m_cv.notify_all();
  }
}
