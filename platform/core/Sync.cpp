#include "platform/core/Sync.h"

#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

BOOL CCriticalSection::Lock(DWORD timeoutMs)
{
  if (timeoutMs == INFINITE) {
    m_mutex.lock();
    return TRUE;
  }
  // Timed waits on a critical section are rare; polling keeps the common lock a plain mutex (and
  // visible to the thread sanitizer, which does not follow timed mutex locks).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (m_mutex.try_lock()) return TRUE;
    if (std::chrono::steady_clock::now() >= deadline) return FALSE;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// SetEvent and PulseEvent notify while holding the lock: a waiter released by them may destroy the
// event as soon as it returns, so nothing may touch the condition variable after the unlock.
BOOL CEvent::SetEvent()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signaled = true;
  m_cv.notify_all();
  return TRUE;
}

BOOL CEvent::ResetEvent()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signaled = false;
  return TRUE;
}

BOOL CEvent::PulseEvent()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signaled = false;
  if (m_waiters > 0) {
    if (m_manual) ++m_pulseSerial;
    else m_pulseTokens = 1;
  }
  m_cv.notify_all();
  return TRUE;
}

bool CEvent::IsSignaled() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_signaled;
}

int CEvent::GetWaiterCount() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_waiters;
}

DWORD CEvent::Wait(DWORD timeoutMs)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_signaled && timeoutMs == 0) return WAIT_TIMEOUT;
  const uint64_t serial = m_pulseSerial;
  auto released = [&] { return m_signaled || (m_manual ? m_pulseSerial != serial : m_pulseTokens > 0); };
  ++m_waiters;
  bool ok;
  if (timeoutMs == INFINITE) {
    m_cv.wait(lock, released);
    ok = true;
  } else {
    ok = m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), released);
  }
  --m_waiters;
  if (ok && !m_manual) {
    // An auto event lets one waiter through per signal or pulse.
    if (m_signaled) m_signaled = false;
    else --m_pulseTokens;
  }
  if (m_waiters == 0) m_pulseTokens = 0;  // a pulse only concerns threads waiting at that moment
  return ok ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD GetCurrentThreadId()
{
  thread_local const DWORD id = (DWORD)syscall(SYS_gettid);
  return id;
}

DWORD GetCurrentProcessId() { return (DWORD)getpid(); }
