#include "platform/gui/AppAttention.h"

#include <QApplication>
#include <QWidget>

#include "platform/gui/Wnd.h"

namespace platform {

namespace {

std::function<bool()> g_activeHook;      // UI thread only
std::function<void(CWnd*)> g_alertHook;  // UI thread only

}  // namespace

void SetApplicationActiveHook(std::function<bool()> hook) { g_activeHook = std::move(hook); }
void SetAlertWindowHook(std::function<void(CWnd*)> hook) { g_alertHook = std::move(hook); }

bool IsApplicationActive()
{
  if (g_activeHook) return g_activeHook();
  return QApplication::activeWindow() != nullptr;
}

void SetShowWithoutActivating(CWnd* pWnd, bool quiet)
{
  if (QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr) widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

void AlertWindow(CWnd* pWnd)
{
  if (!pWnd) return;
  if (g_alertHook) {
    g_alertHook(pWnd);
    return;
  }
  if (QWidget* widget = pWnd->GetWidget()) QApplication::alert(widget->window(), 0);
}

}  // namespace platform
