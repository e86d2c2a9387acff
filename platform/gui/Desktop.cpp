#include "platform/gui/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/core/Geometry.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/Wnd.h"

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
  if (uiAction != SPI_GETWORKAREA || !pvParam) return FALSE;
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

}  // namespace

CWnd* WindowFromPoint(POINT ptScreen, const CWnd* pExcept)
{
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
