#include "platform/gui/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/core/Clock.h"
#include "platform/core/LastError.h"
#include "platform/core/Sync.h"
#include "platform/core/WorkerThread.h"
#include "platform/gui/WndHost.h"
#include "platform/gui/WndPort.h"
#include "platform/gui/WndRegistry.h"

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  return platform::WndRegistry::Instance().Post(hWnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  platform::WndRegistry& registry = platform::WndRegistry::Instance();
  if (platform::IsUiThread()) {
    CWnd* wnd = registry.Find(hWnd);
    return wnd ? platform::WndAccess::Deliver(wnd, msg, wParam, lParam) : 0;
  }
  return registry.SendAcrossThreads(hWnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeout(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                           PDWORD_PTR lpdwResult)
{
  (void)fuFlags;
  platform::WndRegistry& registry = platform::WndRegistry::Instance();
  LRESULT result = 0;
  if (platform::IsUiThread()) {
    CWnd* wnd = registry.Find(hWnd);
    if (!wnd) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    result = platform::WndAccess::Deliver(wnd, msg, wParam, lParam);
  } else if (!registry.SendAcrossThreads(hWnd, msg, wParam, lParam, uTimeout, &result)) {
    SetLastError(IsWindow(hWnd) ? ERROR_TIMEOUT : ERROR_INVALID_HANDLE);
    return 0;
  }
  if (lpdwResult) *lpdwResult = (DWORD_PTR)result;
  return 1;
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, platform::WorkerThread* const* pThreads, BOOL bWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask)
{
  if (!platform::IsUiThread() || nCount == 0 || !pThreads) return WAIT_FAILED;
  const uint64_t start = platform::TickMilliseconds();
  for (;;) {
    if (dwWakeMask & QS_SENDMESSAGE) platform::DispatchSentMessages();
    DWORD ended = 0;
    for (DWORD i = 0; i < nCount; ++i) {
      platform::WorkerThread* thread = pThreads[i];
      if (thread && thread->IsRunning()) continue;
      if (!bWaitAll) return WAIT_OBJECT_0 + i;
      ++ended;
    }
    if (bWaitAll && ended == nCount) return WAIT_OBJECT_0;
    if (dwMilliseconds != INFINITE && platform::TickMilliseconds() - start >= dwMilliseconds) return WAIT_TIMEOUT;
    // Woken early by a sent message; otherwise the threads' ends and the tick clock (perhaps a test's
    // hand clock, which signals nothing) are looked at again shortly.
    platform::WndRegistry::Instance().WaitForSent(2);
  }
}

BOOL IsWindow(HWND hWnd) { return platform::WndRegistry::Instance().Contains(hWnd) ? TRUE : FALSE; }

void PostQuitMessage(int exitCode)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Queued, so that the messages already waiting are handled first.
  QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

namespace platform {

int DispatchSentMessages()
{
  WndRegistry& registry = WndRegistry::Instance();
  int handled = 0;
  while (std::shared_ptr<SendWait> wait = registry.TakeSent()) {
    if (!wait->Claim()) continue;
    CWnd* wnd = registry.Find(wait->m_hWnd);
    wait->Finish(wnd ? WndAccess::Deliver(wnd, wait->m_msg, wait->m_wParam, wait->m_lParam) : 0);
    ++handled;
  }
  return handled;
}

bool IsUiThread()
{
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace platform
