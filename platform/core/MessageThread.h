#pragma once
// MessageThread: a worker thread with a message queue of its own, in place of a user-interface thread of the
// Windows thread class. Messages (id, wParam, lParam) are posted from any thread and handled one at a time,
// in order, on the worker; a hook runs after each handled message (where a synchronous sender is told that
// its message is done); a quit message ends the loop; delayed messages fall due on the platform's tick clock
// (platform::TickMilliseconds), so tests drive them with a ManualClock and Wake.
//
// Thread contract: Create, Resume, Post*, Wake, Quit, Join and the queries may be called from any thread other
// than the worker; Post*, Quit and IsCurrentThread from the worker too. The handlers run on the worker only.
// The destructor asks the loop to quit and waits for it, so handlers must not block without end.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "platform/core/WinTypes.h"
#include "platform/core/WorkerThread.h"

namespace platform {

struct ThreadMessage
{
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const ThreadMessage& o) const
  {
    return message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};

class MessageThread
{
public:
  struct Handlers
  {
    // Runs first on the worker; false ends the thread at once (exit code 1).
    std::function<bool()> init;
    // One message.
    std::function<void(const ThreadMessage&)> handle;
    // After each handled message, with that message.
    std::function<void(const ThreadMessage&)> afterEach;
    // Last on the worker, after the quit message or a failed init; its result is the exit code.
    std::function<unsigned()> exit;
  };

  MessageThread() = default;
  ~MessageThread();
  MessageThread(const MessageThread&) = delete;
  MessageThread& operator=(const MessageThread&) = delete;

  // Starts the thread suspended: it handles nothing (init included) until Resume. Messages posted before
  // Resume wait in the queue. False when a thread was created already.
  bool CreateSuspended(Handlers handlers);
  void Resume();

  // Queues a message; false when the thread was never created or its loop has ended (or is ending).
  bool PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Queues a message that is handled once the tick clock has advanced delayMs from now (in order of their
  // due times, after the messages posted before they fell due).
  bool PostDelayedMessage(UINT message, WPARAM wParam, LPARAM lParam, DWORD delayMs);
  // Drops the delayed messages with this id that have not fallen due.
  void CancelDelayedMessages(UINT message);
  // Makes the worker look at the clock again (after a test advanced its ManualClock).
  void Wake();
  // Ends the loop after the messages queued before it; later posts fail.
  void Quit();
  // Waits for the thread to end (Quit first, or it waits for someone else's Quit).
  void Join() { m_thread.Join(); }
  DWORD Wait(DWORD timeoutMs) { return m_thread.Wait(timeoutMs); }

  bool IsRunning() const { return m_thread.IsRunning(); }
  bool IsCurrentThread() const;
  DWORD GetThreadId() const { return m_thread.GetThreadId(); }
  // Messages waiting (not the delayed ones), for tests.
  size_t QueuedCount() const;

private:
  unsigned Run();

  WorkerThread m_thread;
  Handlers m_handlers;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_bResumed = false;
  bool m_bQuit = false;     // no more posts
  bool m_bEnded = false;    // loop left
  std::deque<ThreadMessage> m_queue;
  std::multimap<uint64_t, ThreadMessage> m_delayed;  // due tick -> message
};

}  // namespace platform
