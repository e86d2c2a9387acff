#pragma once
// The process-wide table of live windows. Each window gets a handle (HWND) that is a number from this
// table, never a pointer: a destroyed window's handle stays invalid, and handles are handed out in
// increasing order over the 32-bit space, so one is not reused until the space has wrapped around (and
// then only when it is free).
//
// Threads: Register, Unregister and Find run on the UI thread; Contains and Post run on any thread
// (they hold the table's lock while they look up and queue, and Unregister takes the same lock before a
// window's message port dies, so a post never reaches a dead port).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/core/WinTypes.h"

class CWnd;
class QObject;

namespace platform {

class SendWait;

class WndRegistry
{
public:
  static WndRegistry& Instance();

  // Adds a window with the object that receives its queued messages; returns its new handle.
  HWND Register(CWnd* wnd, QObject* port);
  void Unregister(HWND hWnd);

  // The window of a handle or nullptr. Only the UI thread may use the pointer.
  CWnd* Find(HWND hWnd) const;
  bool Contains(HWND hWnd) const;
  size_t Count() const;

  // Queues a message (see PostMessage in Messages.h).
  BOOL Post(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Sends a message from a thread other than the UI thread and waits for the result.
  LRESULT SendAcrossThreads(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The same with a time-out on the layer's tick clock (INFINITE: none). False when hWnd is not a window
  // or the time ran out before the UI thread took the message (it is then never handled).
  bool SendAcrossThreads(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, LRESULT* result);

  // Messages sent from other threads and not yet handled, for a UI-thread wait that handles them while
  // it waits (MsgWaitForMultipleObjects). TakeSent hands the oldest over (nullptr when none);
  // ForgetSent removes one that its queued event delivers; WaitForSent blocks the caller up to ms
  // (real time) or until a message is sent.
  std::shared_ptr<SendWait> TakeSent();
  void ForgetSent(const SendWait* wait);
  void WaitForSent(DWORD ms);
  size_t CountSent() const;

  // In the thread checker's build: takes and releases the table's lock. A queued message is made under
  // this lock; the receiving side calls this before it reads the message, so the ordering is visible to
  // the checker too (Qt's own queue locks are not). Elsewhere nothing: the queue orders the message.
  void SyncWithPosters() const
  {
#if defined(__SANITIZE_THREAD__)
    std::unique_lock<std::shared_mutex> lock(m_windowsLock);
#endif
  }

private:
  struct Entry
  {
    CWnd* wnd = nullptr;
    QObject* port = nullptr;
  };

  WndRegistry() = default;

  // m_windowsLock guards the table and keeps a port alive while a message is queued to it; m_mutex the
  // sent messages.
  mutable std::shared_mutex m_windowsLock;
  std::unordered_map<uint32_t, Entry> m_windows;
  mutable std::mutex m_mutex;
  uint32_t m_next = 0x00010000;
  std::deque<std::shared_ptr<SendWait>> m_sent;
  std::condition_variable m_sentArrived;
};

}  // namespace platform
