#include "common/XTimer.h"

#include <algorithm>
#include <mutex>

#include "common/XTimerQueue.h"

CXTimerPool& CXTimerPool::Program()
{
  static CXTimerPool* pool = new CXTimerPool();  // outlives every static timer object
  return *pool;
}

bool CXTimerPool::TryAdd()
{
  int n = m_nLive.load();
  while (n < kMaxTimers) {
    if (m_nLive.compare_exchange_weak(n, n + 1))
      return true;
  }
  return false;
}

void CXTimerPool::Remove()
{
  int n = m_nLive.load();
  while (n > 0 && !m_nLive.compare_exchange_weak(n, n - 1)) {
  }
}

unsigned CXTimer::ComputeResolution(unsigned deviceMin, unsigned deviceMax)
{
  return std::min(std::max(deviceMin, (unsigned)WISHED_RESOLUTION_MS), deviceMax);
}

CXTimer::CXTimer(CXTimerPool* pool) : m_pPool(pool ? pool : &CXTimerPool::Program())
{
  // The queue's device periods are always readable; there is no system-wide resolution to request or release.
  m_uResolution = ComputeResolution(CXTimerQueue::kMinPeriodMs, CXTimerQueue::kMaxPeriodMs);
}

CXTimer::~CXTimer()
{
  KillAllTimers();
  m_uResolution = 0;
}

void CXTimer::KillAllTimers()
{
  for (;;) {
    long id;
    {
      std::lock_guard<CCriticalLock> lock(m_lock);
      if (m_mapTimers.empty())
        break;
      id = m_mapTimers.begin()->first;
    }
    KillTimer(id);
  }
}

int CXTimer::GetRunningCount() const
{
  std::lock_guard<CCriticalLock> lock(m_lock);
  return (int)m_mapTimers.size();
}

bool CXTimer::SetTimer(unsigned elapseMs, CXTimerListener* listener, long id, bool once)
{
  std::unique_lock<CCriticalLock> lock(m_lock);
  // One timer per id and object: a running one is stopped first. The stop may wait for its expiry, so it
  // runs without the object's lock (the expiry may itself start or stop timers of this object).
  while (m_mapTimers.count((int)id)) {
    lock.unlock();
    KillTimer(id);
    lock.lock();
  }
  if (!m_pPool->TryAdd())
    return false;
  T_Entry* entry = nullptr;
  for (T_Entry& e : m_aEntries) {
    if (!e.m_bUsed) {
      entry = &e;
      break;
    }
  }
  if (!entry) {
    m_pPool->Remove();
    return false;
  }
  entry->m_bUsed = true;
  entry->m_pOwner = this;
  entry->m_lId = id;
  m_pListener.store(listener);
  UINT handle = CXTimerQueue::Instance().SetEvent(elapseMs, m_uResolution, &CXTimer::OnTimerCallback,
                                                  (DWORD_PTR)entry, !once);
  if (handle == 0) {
    *entry = T_Entry();
    m_pPool->Remove();
    return false;
  }
  entry->m_uHandle = handle;
  m_mapTimers[(int)id] = handle;
  return true;
}

BOOL CXTimer::KillTimer(long id)
{
  UINT handle;
  T_Entry* entry = nullptr;
  {
    std::lock_guard<CCriticalLock> lock(m_lock);
    auto it = m_mapTimers.find((int)id);
    if (it == m_mapTimers.end())
      return FALSE;
    handle = it->second;
    m_mapTimers.erase(it);
    for (T_Entry& e : m_aEntries) {
      if (e.m_bUsed && e.m_uHandle == handle) {
        entry = &e;
        break;
      }
    }
  }
  // Waits for a running expiry of this timer (unless this is that expiry); only then may its entry be refilled.
  bool stopped = CXTimerQueue::Instance().KillEvent(handle);
  {
    std::lock_guard<CCriticalLock> lock(m_lock);
    if (entry)
      *entry = T_Entry();
    m_pPool->Remove();
  }
  return stopped ? TRUE : FALSE;
}

void CXTimer::OnTimerCallback(UINT handle, DWORD_PTR user)
{
  (void)handle;
  const T_Entry* entry = (const T_Entry*)user;
  CXTimer* owner = entry->m_pOwner;
  CXTimerListener* listener = owner ? owner->m_pListener.load() : nullptr;
  if (listener)
    listener->OnXTimer(entry->m_lId);
}
