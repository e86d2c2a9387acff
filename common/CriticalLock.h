#pragma once
// CCriticalLock: the re-entrant lock of every deliverable. A thread that holds it may lock it again; every Lock
// needs its Unlock. CCriticalLockGuard locks in its constructor and unlocks in its destructor.
// Any thread may use both.

#include "platform/core/Sync.h"

class CCriticalLock
{
public:
  CCriticalLock() = default;
  virtual ~CCriticalLock() = default;
  CCriticalLock(const CCriticalLock&) = delete;
  CCriticalLock& operator=(const CCriticalLock&) = delete;

  void Lock() { m_cs.lock(); }
  void Unlock() { m_cs.unlock(); }

  // So the lock also serves std::lock_guard / std::unique_lock.
  void lock() { Lock(); }
  void unlock() { Unlock(); }

private:
  CCriticalSection m_cs;
};

class CCriticalLockGuard
{
public:
  explicit CCriticalLockGuard(CCriticalLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~CCriticalLockGuard() { m_lock.Unlock(); }
  CCriticalLockGuard(const CCriticalLockGuard&) = delete;
  CCriticalLockGuard& operator=(const CCriticalLockGuard&) = delete;

private:
  CCriticalLock& m_lock;
};
