#include "platform/gui/WndRegistry.h"

#include <QCoreApplication>

#include "platform/core/RaceAnnotations.h"
#include "platform/gui/WndPort.h"

namespace platform {

namespace {

uint32_t IdOf(HWND h) { return (uint32_t)reinterpret_cast<uintptr_t>(h); }
HWND HandleOf(uint32_t id) { return reinterpret_cast<HWND>((uintptr_t)id); }

}  // namespace

WndRegistry& WndRegistry::Instance()
{
  static WndRegistry* registry = new WndRegistry;
  return *registry;
}

HWND WndRegistry::Register(CWnd* wnd, QObject* port)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  // Next free id after the last one handed out; 0 is never a handle.
  do {
    ++m_next;
  } while (m_next == 0 || m_windows.count(m_next));
  m_windows[m_next] = Entry{wnd, port};
  return HandleOf(m_next);
}

void WndRegistry::Unregister(HWND hWnd)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_windows.erase(IdOf(hWnd));
}

CWnd* WndRegistry::Find(HWND hWnd) const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_windows.find(IdOf(hWnd));
  return it == m_windows.end() ? nullptr : it->second.wnd;
}

bool WndRegistry::Contains(HWND hWnd) const
{
  if (!hWnd) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_windows.count(IdOf(hWnd)) != 0;
}

size_t WndRegistry::Count() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_windows.size();
}

BOOL WndRegistry::Post(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (!hWnd) return FALSE;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_windows.find(IdOf(hWnd));
  if (it == m_windows.end()) return FALSE;
  // Under the lock: the port cannot be deleted before the event is queued to it.
  auto* event = new WndMessageEvent(hWnd, msg, wParam, lParam, nullptr);
  QLNX_RACE_RELEASE(event);
  QCoreApplication::postEvent(it->second.port, event);
  return TRUE;
}

LRESULT WndRegistry::SendAcrossThreads(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (!hWnd) return 0;
  auto wait = std::make_shared<SendWait>();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(IdOf(hWnd));
    if (it == m_windows.end()) return 0;
    auto* event = new WndMessageEvent(hWnd, msg, wParam, lParam, wait);
    QLNX_RACE_RELEASE(event);
    QCoreApplication::postEvent(it->second.port, event);
  }
  return wait->Wait();
}

}  // namespace platform
