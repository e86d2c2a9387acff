#pragma once
// CSimWorker: one background thread that runs jobs in the order they were given, for the work of a server that
// need not hold up its io thread (deflating a long answer while the next request is answered). A job hands its
// result back by posting to the io thread itself. The destructor runs the jobs still queued, then joins.
//
// Threads: Add from any thread; the jobs run on the worker's own thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CSimWorker
{
public:
  CSimWorker() : m_thread([this] { Run(); }) {}
  ~CSimWorker()
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_ending = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }
  CSimWorker(const CSimWorker&) = delete;
  CSimWorker& operator=(const CSimWorker&) = delete;

  void Add(std::function<void()> job)
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
  }

private:
  void Run()
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
      m_wake.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
      if (m_jobs.empty())
        return;
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_ending = false;
  std::thread m_thread;  // last: it starts once the members above are there
};
