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

// The waiting side of a SendMessage from another thread.
class SendWait
{
public:
  void Finish(LRESULT result);
  LRESULT Wait();

private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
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
