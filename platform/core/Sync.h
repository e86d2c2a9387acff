#pragma once
// Synchronisation objects in place of the Windows and MFC ones. All of them may be used from any thread.
//
// CCriticalSection: a recursive lock (the owning thread may lock it again; every Lock needs an Unlock).
// CSingleLock / platform::ScopedLock: lock holders that unlock when they go out of scope.
// CEvent: a manual- or auto-reset event. Wait(ms) returns WAIT_OBJECT_0 or WAIT_TIMEOUT; timeouts run on
//   the steady clock (waits are real, so tests keep them short).
// Interlocked*: atomic read-modify-write on plain integers (GCC atomic built-ins, sequentially consistent)
//   or on std::atomic.
// GetCurrentThreadId: the kernel thread id (the number shown by ps and debuggers).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include "platform/core/WinTypes.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

class CSyncObject
{
public:
  virtual ~CSyncObject() = default;
  // TRUE when the object was acquired within timeoutMs (INFINITE waits for ever).
  virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
};

class CCriticalSection : public CSyncObject
{
public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() { m_mutex.lock(); return TRUE; }
  BOOL Lock(DWORD timeoutMs) override;
  BOOL Unlock() override { m_mutex.unlock(); return TRUE; }
  BOOL TryLock() { return m_mutex.try_lock(); }
  void Enter() { m_mutex.lock(); }
  void Leave() { m_mutex.unlock(); }

  // So that std::lock_guard / std::unique_lock work with it.
  void lock() { m_mutex.lock(); }
  void unlock() { m_mutex.unlock(); }
  bool try_lock() { return m_mutex.try_lock(); }

private:
  std::recursive_mutex m_mutex;
};

// Holds a sync object; unlocks it on destruction when still held.
class CSingleLock
{
public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : m_object(object)
  {
    if (initialLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD timeoutMs = INFINITE)
  {
    if (!m_object || m_locked) return m_locked;
    m_locked = m_object->Lock(timeoutMs);
    return m_locked;
  }
  BOOL Unlock()
  {
    if (m_object && m_locked) {
      m_object->Unlock();
      m_locked = FALSE;
    }
    return TRUE;
  }
  BOOL IsLocked() const { return m_locked; }

private:
  CSyncObject* m_object;
  BOOL m_locked = FALSE;
};

class CEvent : public CSyncObject
{
public:
  // initiallyOwn: starts signalled. manualReset: stays signalled until ResetEvent; otherwise one
  // successful Wait consumes the signal. The name is accepted for source compatibility and ignored
  // (events are not shared between processes).
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCTSTR name = nullptr)
      : m_signaled(initiallyOwn), m_manual(manualReset)
  {
  }
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  BOOL SetEvent();
  BOOL ResetEvent();
  // Releases the threads waiting now (all of them for a manual event, one for an auto event) and
  // leaves the event non-signalled.
  BOOL PulseEvent();
  DWORD Wait(DWORD timeoutMs = INFINITE);
  bool IsSignaled() const;
  // The number of threads blocked in Wait right now (for tests and diagnostics).
  int GetWaiterCount() const;

  BOOL Lock(DWORD timeoutMs = INFINITE) override { return Wait(timeoutMs) == WAIT_OBJECT_0; }
  BOOL Unlock() override { return TRUE; }

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signaled;
  const bool m_manual;
  uint64_t m_pulseSerial = 0;  // manual events: waiters that started before a pulse are released
  int m_pulseTokens = 0;       // auto events: a pulse releases one current waiter
  int m_waiters = 0;
};

namespace platform {

// Locks a CCriticalSection (or any object with Lock/Unlock) for the scope.
template <class LOCK>
class ScopedLock
{
public:
  explicit ScopedLock(LOCK& lock) : m_lock(lock) { m_lock.Lock(); }
  ~ScopedLock() { m_lock.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

private:
  LOCK& m_lock;
};

}  // namespace platform

// Windows CRITICAL_SECTION functions over the same recursive lock.
struct CRITICAL_SECTION
{
  std::recursive_mutex mutex;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
inline void InitializeCriticalSection(CRITICAL_SECTION*) {}
inline void DeleteCriticalSection(CRITICAL_SECTION*) {}
inline void EnterCriticalSection(CRITICAL_SECTION* cs) { cs->mutex.lock(); }
inline void LeaveCriticalSection(CRITICAL_SECTION* cs) { cs->mutex.unlock(); }
inline BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) { return cs->mutex.try_lock(); }

// Interlocked operations. Each returns what its Windows namesake returns: the new value for
// Increment/Decrement, the previous value for Exchange, ExchangeAdd and CompareExchange.
template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
T InterlockedIncrement(volatile T* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
T InterlockedDecrement(volatile T* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
template <class T, class V, class = std::enable_if_t<std::is_integral_v<T>>>
T InterlockedExchange(volatile T* p, V value) { return __atomic_exchange_n(p, (T)value, __ATOMIC_SEQ_CST); }
template <class T, class V, class = std::enable_if_t<std::is_integral_v<T>>>
T InterlockedExchangeAdd(volatile T* p, V value) { return __atomic_fetch_add(p, (T)value, __ATOMIC_SEQ_CST); }
template <class T, class V, class C, class = std::enable_if_t<std::is_integral_v<T>>>
T InterlockedCompareExchange(volatile T* p, V exchange, C comparand)
{
  T expected = (T)comparand;
  __atomic_compare_exchange_n(p, &expected, (T)exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return expected;
}
inline void* InterlockedExchangePointer(void* volatile* p, void* value)
{
  return __atomic_exchange_n(p, value, __ATOMIC_SEQ_CST);
}
inline void* InterlockedCompareExchangePointer(void* volatile* p, void* exchange, void* comparand)
{
  void* expected = comparand;
  __atomic_compare_exchange_n(p, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return expected;
}
template <class T>
T InterlockedIncrement(std::atomic<T>* p) { return p->fetch_add(1) + 1; }
template <class T>
T InterlockedDecrement(std::atomic<T>* p) { return p->fetch_sub(1) - 1; }
template <class T, class V>
T InterlockedExchange(std::atomic<T>* p, V value) { return p->exchange((T)value); }
template <class T, class V>
T InterlockedExchangeAdd(std::atomic<T>* p, V value) { return p->fetch_add((T)value); }
template <class T, class V, class C>
T InterlockedCompareExchange(std::atomic<T>* p, V exchange, C comparand)
{
  T expected = (T)comparand;
  p->compare_exchange_strong(expected, (T)exchange);
  return expected;
}

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
