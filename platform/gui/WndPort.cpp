/*
 * Carries queued messages and timer ticks to a window through a QObject that holds the window as
 * its owner until it is detached. A queued message is a Qt event: the port checks that its handle
 * still belongs to the owner, claims the waiting sender if there is one, delivers the message and
 * hands back the result. An event destroyed undelivered releases its sender or frees its payload
 * instead. The state in SendWait, guarded by its mutex, settles the race between delivery,
 * dropping and time-out, so Claim must precede delivery and Finish must follow it.
 */
#include "platform/gui/WndPort.h"

#include <QTimerEvent>

#include <chrono>
#include <mutex>
#include <unordered_map>

#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WndHost.h"
#include "platform/gui/WndInternal.h"
#include "platform/gui/WndRegistry.h"

namespace platform {

namespace {

std::mutex g_deletersMutex;
std::unordered_map<UINT, PostedPayloadDeleter>& Deleters()
{
  // Never deleted, so an event destroyed late in the program's exit can still search the map.
  static auto* deleters = new std::unordered_map<UINT, PostedPayloadDeleter>;
  return *deleters;
}

}  // namespace

void SetPostedPayloadDeleter(UINT msg, PostedPayloadDeleter deleter)
{
  std::lock_guard<std::mutex> lock(g_deletersMutex);
  if (deleter)
    Deleters()[msg] = deleter;
  else
    Deleters().erase(msg);
}

// Succeeds once at most: the second road to the same message, or one arriving after a withdrawal,
// gets false and must not deliver.
bool SendWait::Claim()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_state != State::Queued) return false;
  m_state = State::Delivering;
  return true;
}

void SendWait::Finish(LRESULT result)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_result = result;
  m_state = State::Finished;
  m_done.notify_all();
}

void SendWait::Drop()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  // A message being delivered gets its result from Finish, and a withdrawn one has no sender
  // waiting any more.
  if (m_state != State::Queued) return;
  m_result = 0;
  m_state = State::Finished;
  m_done.notify_all();
}

LRESULT SendWait::Wait()
{
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_state == State::Finished; });
  return m_result;
}

bool SendWait::WaitTicks(uint64_t start, DWORD timeoutMs, LRESULT* result)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (m_state == State::Finished) {
      if (result) *result = m_result;
      return true;
    }
    // Once the UI thread has begun handling the message the sender waits for its end: the handler may
    // be reading the sender's data.
    if (m_state == State::Queued && timeoutMs != INFINITE && TickMilliseconds() - start >= timeoutMs) {
      // With start 1000 and a timeout of 50, a message still queued at tick 1050 is withdrawn; one
      // already being delivered is waited for without limit.
      m_state = State::Withdrawn;
      return false;
    }
    // The tick clock may be a test's hand-driven clock, which signals nothing: look at it again soon.
    m_done.wait_for(lock, std::chrono::milliseconds(2));
  }
}

QEvent::Type WndMessageEvent::EventType()
{
  static const QEvent::Type type = (QEvent::Type)QEvent::registerEventType();
  return type;
}

WndMessageEvent::WndMessageEvent(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, std::shared_ptr<SendWait> wait)
    : QEvent(EventType()), m_hWnd(hWnd), m_msg(msg), m_wParam(wParam), m_lParam(lParam), m_wait(std::move(wait))
{
}

WndMessageEvent::~WndMessageEvent()
{
  if (m_delivered) return;
  if (m_wait) {
    m_wait->Drop();
    return;
  }
  PostedPayloadDeleter deleter = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_deletersMutex);
    auto it = Deleters().find(m_msg);
    if (it != Deleters().end()) deleter = it->second;
  }
  // Called after the lock is released, so the deleter may itself use the table or destroy another
  // event.
  if (deleter) deleter(m_msg, m_wParam, m_lParam);
}

void WndPort::Detach() { m_owner = nullptr; }

UINT_PTR WndPort::SetTimer(UINT_PTR id, UINT elapse, TimerCallback callback)
{
  // An earlier timer of this id would otherwise keep running in Qt with no entry left to stop it
  // by.
  KillTimer(id);
  // Brings 0 up to 10 and keeps large values within int: 0xFFFFFFFF becomes 0x7FFFFFFF instead of
  // a negative interval.
  const int ms = (int)std::min<UINT>(std::max<UINT>(elapse, 10u), 0x7FFFFFFFu);
  const int qtId = startTimer(ms);
  if (qtId == 0) return 0;
  m_timers[id] = Timer{qtId, (UINT)ms, callback};
  return id;
}

BOOL WndPort::KillTimer(UINT_PTR id)
{
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return FALSE;
  killTimer(it->second.qtId);
  m_timers.erase(it);
  return TRUE;
}

void WndPort::KillAllTimers()
{
  for (auto& [id, timer] : m_timers) killTimer(timer.qtId);
  m_timers.clear();
}

bool WndPort::event(QEvent* e)
{
  WndRegistry::Instance().SyncWithPosters();
  if (e->type() != WndMessageEvent::EventType()) return QObject::event(e);
  auto* message = static_cast<WndMessageEvent*>(e);
  // A message to an earlier window of this object, or to a window being taken down, is dropped.
  if (!m_owner || m_owner->m_hWnd != message->m_hWnd) return true;
  // Set before the claim, so the destructor leaves the wait alone even when the other road has
  // taken the message.
  message->m_delivered = true;
  // A sent message may have been handled already by a wait that dispatches sent messages, or withdrawn
  // by its sender's time-out.
  if (message->m_wait) {
    WndRegistry::Instance().ForgetSent(message->m_wait.get());
    if (!message->m_wait->Claim()) return true;
  }
  detail::MarkIdleMessage(message->m_msg);
  const LRESULT result = WndAccess::Deliver(m_owner, message->m_msg, message->m_wParam, message->m_lParam);
  if (message->m_wait) message->m_wait->Finish(result);
  return true;
}

void WndPort::timerEvent(QTimerEvent* e)
{
  for (auto& [id, timer] : m_timers) {
    if (timer.qtId != e->timerId()) continue;
    // Qt's timer id is translated to the window's own id, which is passed by value because the
    // handler may erase the entry.
    FireTimer(id);
    return;  // the handler may have changed the timer table
  }
}

bool WndPort::FireTimer(UINT_PTR id)
{
  // A timer with a callback calls it in place of WM_TIMER, so the window's handlers do not see
  // that tick.
  auto it = m_timers.find(id);
  if (it == m_timers.end() || !m_owner || !m_owner->m_hWnd) return false;
  if (TimerCallback callback = it->second.callback)
    callback(m_owner->m_hWnd, WM_TIMER, id, timeGetTime());
  else
    WndAccess::Deliver(m_owner, WM_TIMER, id, 0);
  return true;
}

std::vector<std::pair<UINT_PTR, UINT>> WndPort::Timers() const
{
  std::vector<std::pair<UINT_PTR, UINT>> out;
  for (const auto& [id, timer] : m_timers) out.emplace_back(id, timer.elapse);
  return out;
}

BOOL FireWindowTimer(HWND hWnd, UINT_PTR nIDEvent)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  WndPort* port = wnd ? WndAccess::Port(wnd) : nullptr;
  return port && port->FireTimer(nIDEvent) ? TRUE : FALSE;
}

// A window that has had no WM_PAINT has no entry and counts as 0.
unsigned CountWindowPaints(HWND hWnd)
{
  const auto it = detail::g_layer.paints.find(hWnd);
  return it == detail::g_layer.paints.end() ? 0 : it->second;
}

size_t CountSentMessagesWaiting() { return WndRegistry::Instance().CountSent(); }

std::vector<T_WindowTimer> GetWindowTimers(HWND hWnd)
{
  std::vector<T_WindowTimer> out;
  CWnd* wnd = CWnd::FromHandle(hWnd);
  if (WndPort* port = wnd ? WndAccess::Port(wnd) : nullptr)
    for (const auto& [id, elapse] : port->Timers()) out.push_back(T_WindowTimer{id, elapse});
  return out;
}

}  // namespace platform
