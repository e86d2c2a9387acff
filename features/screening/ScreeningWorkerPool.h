#pragma once
// CScreeningWorkerPool: the worker threads of a whole-market run (the condition screening centre, the period
// ranking). The items of a run are handed out by index in ascending order, one at a time, to whichever worker is
// free; each worker stops taking items once the run's stop test holds, so a stop waits for at most one item per
// worker. What the items produce, and in which order it is used, is the caller's.
//
// Threads: Start, Join and the destructor run on the thread that owns the run (a coordinator); the work and the
// stop test run on the pool's threads, side by side, and must only touch what is safe to share.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/Processors.h"

class CScreeningWorkerPool
{
public:
  // One worker per core the process may run on.
  static int DefaultWorkerCount() { return platform::GetUsableProcessorCount(); }

  CScreeningWorkerPool() = default;
  ~CScreeningWorkerPool() { Join(); }
  CScreeningWorkerPool(const CScreeningWorkerPool&) = delete;
  CScreeningWorkerPool& operator=(const CScreeningWorkerPool&) = delete;

  // Starts the workers (at least one; a pool still running is joined first) and returns at once. work(worker,
  // index) runs once for every index below count until stop() holds; worker is 0 .. workers - 1, so a caller
  // may keep per-worker state without a lock.
  void Start(int workers, size_t count, std::function<bool()> stop, std::function<void(int, size_t)> work);
  // Waits until every worker has ended.
  void Join();

private:
  std::vector<std::thread> m_aThreads;
  std::atomic<size_t> m_uNext{0};
  size_t m_uCount = 0;
  std::function<bool()> m_Stop;
  std::function<void(int, size_t)> m_Work;
};

inline void CScreeningWorkerPool::Start(int workers, size_t count, std::function<bool()> stop,
                                 std::function<void(int, size_t)> work)
{
  Join();
  m_uNext = 0;
  m_uCount = count;
  m_Stop = std::move(stop);
  m_Work = std::move(work);
  const int threads = std::max(1, workers);
  m_aThreads.reserve((size_t)threads);
  for (int w = 0; w < threads; ++w)
    m_aThreads.emplace_back([this, w] {
      for (;;) {
        if (m_Stop && m_Stop()) return;
        const size_t index = m_uNext.fetch_add(1);
        if (index >= m_uCount) return;
        m_Work(w, index);
      }
    });
}

inline void CScreeningWorkerPool::Join()
{
  for (std::thread& t : m_aThreads)
    if (t.joinable()) t.join();
  m_aThreads.clear();
}
