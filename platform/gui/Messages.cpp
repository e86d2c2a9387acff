#include "platform/gui/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/gui/WndHost.h"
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

BOOL IsWindow(HWND hWnd) { return platform::WndRegistry::Instance().Contains(hWnd) ? TRUE : FALSE; }

void PostQuitMessage(int exitCode)
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Queued, so that the messages already waiting are handled first.
  QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

namespace platform {

bool IsUiThread()
{
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace platform
