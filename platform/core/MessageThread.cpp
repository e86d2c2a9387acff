#include "platform/core/MessageThread.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {
// Longest real wait while delayed messages are pending: a replaced tick source (a test's ManualClock) does not
// advance with real time, and a Wake after each advance is not required for the worker to notice it.
constexpr uint64_t KMessageThreadMaxNap = 50;
}  // namespace

MessageThread::~MessageThread()
{
  Quit();
  Resume();  // a thread that was never resumed must still get to its end
  m_thread.Join();
}

bool MessageThread::CreateSuspended(Handlers handlers)
{
  if (m_thread.IsStarted())
    return false;
  m_handlers = std::move(handlers);
  return m_thread.Start([this] { return Run(); });
}

void MessageThread::Resume()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bResumed = true;
  m_changed.notify_all();
}

bool MessageThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_thread.IsStarted() || m_bQuit || m_bEnded)
    return false;
  m_queue.push_back({message, wParam, lParam});
  m_changed.notify_all();
  return true;
}

bool MessageThread::PostDelayedMessage(UINT message, WPARAM wParam, LPARAM lParam, DWORD delayMs)
{
  const uint64_t due = TickMilliseconds() + delayMs;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_thread.IsStarted() || m_bQuit || m_bEnded)
    return false;
  m_delayed.emplace(due, ThreadMessage{message, wParam, lParam});
  m_changed.notify_all();
  return true;
}

void MessageThread::CancelDelayedMessages(UINT message)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_delayed.begin(); it != m_delayed.end();)
    it = it->second.message == message ? m_delayed.erase(it) : std::next(it);
}

void MessageThread::Wake()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_changed.notify_all();
}

void MessageThread::Quit()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bQuit = true;
  m_changed.notify_all();
}

bool MessageThread::IsCurrentThread() const
{
  DWORD id = m_thread.GetThreadId();
  return id != 0 && id == GetCurrentThreadId();
}

size_t MessageThread::QueuedCount() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_queue.size();
}

unsigned MessageThread::Run()
{
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bResumed; });
  }
  auto finish = [this](unsigned fallback) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bEnded = true;
      m_queue.clear();
      m_delayed.clear();
    }
    return m_handlers.exit ? m_handlers.exit() : fallback;
  };
  if (m_handlers.init && !m_handlers.init())
    return finish(1);

  for (;;)
  {
    ThreadMessage msg;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      for (;;)
      {
        // Delayed messages that fell due join the queue behind what is there.
        const uint64_t now = TickMilliseconds();
        while (!m_delayed.empty() && m_delayed.begin()->first <= now)
        {
          m_queue.push_back(m_delayed.begin()->second);
          m_delayed.erase(m_delayed.begin());
        }
        if (!m_queue.empty())
          break;
        if (m_bQuit)
          return (lock.unlock(), finish(0));
        if (m_delayed.empty())
          m_changed.wait(lock);
        else
        {
          uint64_t nap = std::min<uint64_t>(m_delayed.begin()->first - now, KMessageThreadMaxNap);
          m_changed.wait_for(lock, std::chrono::milliseconds(nap));
        }
      }
      msg = m_queue.front();
      m_queue.pop_front();
    }
    if (m_handlers.handle)
      m_handlers.handle(msg);
    if (m_handlers.afterEach)
      m_handlers.afterEach(msg);
  }
}

}  // namespace platform
