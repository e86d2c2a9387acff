#include "platform/gui/Desktop.h"

#include <QDesktopServices>
#include <QUrl>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/core/Geometry.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
  if (!pvParam) return FALSE;
  switch (uiAction) {
    case SPI_GETNONCLIENTMETRICS: {
      auto* metrics = static_cast<NONCLIENTMETRICS*>(pvParam);
      *metrics = NONCLIENTMETRICS();
      metrics->lfCaptionFont = metrics->lfSmCaptionFont = metrics->lfMenuFont = metrics->lfStatusFont =
          metrics->lfMessageFont = platform::DefaultGuiLogFont();
      metrics->iMenuHeight = metrics->iMenuWidth = GetSystemMetrics(SM_CYMENU) - 1;
      return TRUE;
    }
    case SPI_GETHIGHCONTRAST:
      *static_cast<HIGHCONTRAST*>(pvParam) = HIGHCONTRAST();
      return TRUE;
    case SPI_GETFLATMENU:
      *static_cast<BOOL*>(pvParam) = TRUE;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      *static_cast<UINT*>(pvParam) = qApp ? (UINT)QApplication::wheelScrollLines() : 3u;
      return TRUE;
    case SPI_GETDROPSHADOW:
      *static_cast<BOOL*>(pvParam) = FALSE;
      return TRUE;
    default:
      break;
  }
  if (uiAction != SPI_GETWORKAREA) return FALSE;
  QRect area(0, 0, 1920, 1080);
  if (qGuiApp)
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  *static_cast<RECT*>(pvParam) = platform::FromQRect(area);
  return TRUE;
}

namespace {

// The deepest visible child of widget containing the point (widget's own coordinates), skipping one.
QWidget* DeepestAt(QWidget* widget, const QPoint& local, const QWidget* except)
{
  const QList<QObject*> children = widget->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {  // topmost first
    auto* child = qobject_cast<QWidget*>(*it);
    if (!child || child == except || child->isWindow() || !child->isVisible()) continue;
    if (!child->geometry().contains(local)) continue;
    return DeepestAt(child, local - child->pos(), except);
  }
  return widget;
}

std::function<CWnd*(POINT)>& WindowFromPointHook()
{
  static std::function<CWnd*(POINT)> hook;
  return hook;
}

}  // namespace

void SetWindowFromPointTestHook(std::function<CWnd*(POINT ptScreen)> hook) { WindowFromPointHook() = std::move(hook); }

CWnd* WindowFromPoint(POINT ptScreen, const CWnd* pExcept)
{
  if (WindowFromPointHook()) return WindowFromPointHook()(ptScreen);
  if (!qApp) return nullptr;
  const QPoint global(ptScreen.x, ptScreen.y);
  const QWidget* except = pExcept ? pExcept->GetWidget() : nullptr;
  // Top-level windows, the most recently raised first as the window system stacks them.
  const QWidgetList tops = QApplication::topLevelWidgets();
  QWidget* hit = nullptr;
  if (QWidget* top = QApplication::widgetAt(global); top && top->window() != except) {
    QWidget* window = top->window();
    hit = DeepestAt(window, window->mapFromGlobal(global), except);
  } else {
    for (QWidget* top : tops) {
      if (top == except || !top->isVisible() || !top->frameGeometry().contains(global)) continue;
      hit = DeepestAt(top, top->mapFromGlobal(global), except);
      break;
    }
  }
  return hit ? CWnd::FromWidget(hit, true) : nullptr;
}

BOOL OpenWebAddressInBrowser(const CString& url)
{
  return QDesktopServices::openUrl(QUrl(platform::ToQString(url))) ? TRUE : FALSE;
}
