#pragma once
// Internal to the GUI layer (includes Qt): the per-window object on the UI thread that receives the
// window's queued messages and runs its timers, and the event that carries one queued message.
//
// Runs on the UI thread; WndMessageEvent objects are created on any thread (PostMessage, SendMessage).

#include <QEvent>
#include <QObject>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

class CWnd;

namespace platform {

// The waiting side of a SendMessage from another thread, shared by the sender, the queued event and the
// registry's list of sent messages. Exactly one of the UI thread's two roads (the event, or a wait that
// dispatches sent messages) claims it and delivers the message; a sender that gave up on its time-out
// before the message was claimed withdraws it, so a handler never reads what the sender has left behind.
class SendWait
{
public:
  SendWait(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
      : m_hWnd(hWnd), m_msg(msg), m_wParam(wParam), m_lParam(lParam)
  {
  }

  // UI thread: true when the message is still to be delivered; it then belongs to the caller, which
  // calls Finish.
  bool Claim();
  void Finish(LRESULT result);
  // The message was dropped undelivered (its window went): the sender gets 0.
  void Drop();
  LRESULT Wait();
  // Waits until the message has been handled or timeoutMs of the layer's tick clock, counted from the
  // tick startTick, have passed without its having been claimed. False on the time-out: the message is
  // withdrawn.
  bool WaitTicks(uint64_t startTick, DWORD timeoutMs, LRESULT* result);

  const HWND m_hWnd;
  const UINT m_msg;
  const WPARAM m_wParam;
  const LPARAM m_lParam;

private:
  enum class State { Queued, Delivering, Finished, Withdrawn };

  std::mutex m_mutex;
  std::condition_variable m_done;
  State m_state = State::Queued;
  LRESULT m_result = 0;
};

// One queued message. An event destroyed without having been delivered (its window died first, or the
// application ended) releases a waiting sender with 0 and frees a posted payload through the deleter
// registered for its message id.
class WndMessageEvent : public QEvent
{
public:
  static QEvent::Type EventType();

  WndMessageEvent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, std::shared_ptr<SendWait> wait);
  ~WndMessageEvent() override;

  HWND m_hWnd;
  UINT m_msg;
  WPARAM m_wParam;
  LPARAM m_lParam;
  std::shared_ptr<SendWait> m_wait;
  bool m_delivered = false;
};

typedef void (*TimerCallback)(HWND hWnd, UINT msg, UINT_PTR idEvent, DWORD time);

class WndPort : public QObject
{
public:
  explicit WndPort(CWnd* owner) : m_owner(owner) {}

  // The window is gone: later events are dropped.
  void Detach();

  // Starts or replaces the timer of this id; the interval is at least 10 ms as on Windows.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TimerCallback callback);
  BOOL KillTimer(UINT_PTR id);
  void KillAllTimers();
  size_t TimerCount() const { return m_timers.size(); }
  // Delivers a running timer's tick now; false when no timer of this id runs.
  bool FireTimer(UINT_PTR id);
  // Id and interval of each running timer.
  std::vector<std::pair<UINT_PTR, UINT>> Timers() const;

protected:
  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

private:
  struct Timer
  {
    int qtId = 0;
    UINT elapse = 0;
    TimerCallback callback = nullptr;
  };

  CWnd* m_owner;
  std::map<UINT_PTR, Timer> m_timers;
};

}  // namespace platform
