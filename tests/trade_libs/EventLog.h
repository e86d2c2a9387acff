#pragma once
// Test helper: a record of callbacks that arrive on other threads, and waits for the ones a test expects.
// The waits are bounded by a generous real time for a slow machine; they end as soon as the event is there.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

template <class Event>
class CEventLog
{
public:
  void Add(const Event& e)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(e);
    m_changed.notify_all();
  }
  std::vector<Event> Events()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  size_t Count()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
  }
  void Clear()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
  }
  // The first event that matches, once it is there.
  bool WaitFor(const std::function<bool(const Event&)>& match, Event* found = nullptr, int seconds = 10)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    size_t checked = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;)
    {
      for (; checked < m_events.size(); ++checked)
      {
        if (match(m_events[checked]))
        {
          if (found)
            *found = m_events[checked];
          return true;
        }
      }
      if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
        return false;
    }
  }
  // A condition over anything (it may read this log), checked again at every new event.
  bool WaitUntil(const std::function<bool()>& condition, int seconds = 10)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Event> m_events;
};
