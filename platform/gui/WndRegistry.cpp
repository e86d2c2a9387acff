/*
 * Gives each window a numeric handle in a process-wide table and carries messages from any thread
 * to the window's port object through Qt's event queue. A posted message is only queued. A sent
 * one is also listed in m_sent, so the receiving side can reach it through its event or through
 * the list while the sender blocks on the shared wait. Where both locks are needed, the table's
 * lock is taken before m_mutex, and any new code must keep that order.
 */
#include "platform/gui/WndRegistry.h"

#include <QCoreApplication>

#include <chrono>
#include <shared_mutex>

#include "platform/core/Clock.h"
#include "platform/core/RaceAnnotations.h"
#include "platform/gui/WndPort.h"

namespace platform {

namespace {

// Handles made by HandleOf have only their low 32 bits set, so narrowing loses nothing for them.
uint32_t IdOf(HWND h) { return (uint32_t)reinterpret_cast<uintptr_t>(h); }
HWND HandleOf(uint32_t id) { return reinterpret_cast<HWND>((uintptr_t)id); }

}  // namespace

WndRegistry& WndRegistry::Instance()
{
  // Never deleted, so the table can still be used while static objects are being destroyed.
  static WndRegistry* registry = new WndRegistry;
  return *registry;
}

HWND WndRegistry::Register(CWnd* wnd, QObject* port)
{
  std::unique_lock<std::shared_mutex> lock(m_windowsLock);
  // Next free id after the last one handed out; 0 is never a handle.
  do {
    // The count moves before it is used: from 0x00010000 the first handle is 0x00010001. After
    // 0xFFFFFFFF it wraps to 0, which the loop skips, and goes on at 1.
    ++m_next;
  } while (m_next == 0 || m_windows.count(m_next));
  m_windows[m_next] = Entry{wnd, port};
  return HandleOf(m_next);
}

void WndRegistry::Unregister(HWND hWnd)
{
  std::unique_lock<std::shared_mutex> lock(m_windowsLock);
  // An unknown handle erases nothing.
  m_windows.erase(IdOf(hWnd));
}

CWnd* WndRegistry::Find(HWND hWnd) const
{
  std::shared_lock<std::shared_mutex> lock(m_windowsLock);
  auto it = m_windows.find(IdOf(hWnd));
  return it == m_windows.end() ? nullptr : it->second.wnd;
}

bool WndRegistry::Contains(HWND hWnd) const
{
  if (!hWnd) return false;
  std::shared_lock<std::shared_mutex> lock(m_windowsLock);
  return m_windows.count(IdOf(hWnd)) != 0;
}

size_t WndRegistry::Count() const
{
  std::shared_lock<std::shared_mutex> lock(m_windowsLock);
  return m_windows.size();
}

BOOL WndRegistry::Post(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (!hWnd) return FALSE;
  // Posters share the table: worker threads posting at once do not queue behind each other here.
  std::shared_lock<std::shared_mutex> lock(m_windowsLock);
  auto it = m_windows.find(IdOf(hWnd));
  if (it == m_windows.end()) return FALSE;
  // Under the lock: the port cannot be deleted before the event is queued to it.
  auto* event = new WndMessageEvent(hWnd, msg, wParam, lParam, nullptr);
  QLNX_RACE_RELEASE(event);
  // Qt owns the event from here on and deletes it after delivery.
  QCoreApplication::postEvent(it->second.port, event);
  return TRUE;
}

LRESULT WndRegistry::SendAcrossThreads(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  LRESULT result = 0;
  // An unknown handle gives 0, which the caller cannot tell from a handler's own 0.
  return SendAcrossThreads(hWnd, msg, wParam, lParam, INFINITE, &result) ? result : 0;
}

bool WndRegistry::SendAcrossThreads(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
                                    LRESULT* result)
{
  if (!hWnd) return false;
  auto wait = std::make_shared<SendWait>(hWnd, msg, wParam, lParam);
  // Read before the message is queued, so that once it waits its time-out runs.
  const uint64_t start = TickMilliseconds();
  {
    std::shared_lock<std::shared_mutex> windows(m_windowsLock);
    auto it = m_windows.find(IdOf(hWnd));
    if (it == m_windows.end()) return false;
    // Held over both queueing and listing. Otherwise the event could be delivered first, its
    // ForgetSent would find nothing, and the entry listed afterwards would stay.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto* event = new WndMessageEvent(hWnd, msg, wParam, lParam, wait);
    QLNX_RACE_RELEASE(event);
    QCoreApplication::postEvent(it->second.port, event);
    m_sent.push_back(wait);
    m_sentArrived.notify_all();
  }
  const bool handled = wait->WaitTicks(start, timeoutMs, result);
  // Both locks are released by now, which matters because ForgetSent takes m_mutex itself. If
  // TakeSent already removed the entry, this does nothing.
  if (!handled) ForgetSent(wait.get());
  return handled;
}

std::shared_ptr<SendWait> WndRegistry::TakeSent()
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_sent.empty()) return nullptr;
  std::shared_ptr<SendWait> wait = std::move(m_sent.front());
  m_sent.pop_front();
  return wait;
}

void WndRegistry::ForgetSent(const SendWait* wait)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_sent.begin(); it != m_sent.end(); ++it)
    if (it->get() == wait) {
      m_sent.erase(it);
      return;
    }
}

size_t WndRegistry::CountSent() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sent.size();
}

void WndRegistry::WaitForSent(DWORD ms)
{
  std::unique_lock<std::mutex> lock(m_mutex);
  // Checked under the mutex that wait_for releases as it starts to wait, so a message listed in
  // between cannot be missed.
  if (!m_sent.empty()) return;
  m_sentArrived.wait_for(lock, std::chrono::milliseconds(ms));
}

}  // namespace platform
