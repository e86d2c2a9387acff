/*
 * Answers desktop queries from Qt: system settings, the window under a point, the work area of a
 * screen, and where a rectangle must go to stay visible. Placement runs in a chain:
 * KeepRectOnScreen takes the rectangle's centre, WorkAreaAt finds that point's screen, and
 * KeepRectInArea does the moving. Without a Qt application the work area falls back to 1920 by
 * 1080 at the origin. The one piece of state is the test hook that can replace WindowFromPoint's
 * answer.
 */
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
  // The work area is handled after the switch, so its default case must break rather than return.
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
    // Child windows such as owned dialogs are skipped because their position is in screen
    // coordinates, not relative to this widget.
    if (!child || child == except || child->isWindow() || !child->isVisible()) continue;
    if (!child->geometry().contains(local)) continue;
    // The point is shifted into the child's coordinates: (15, 30) in a child placed at (10, 20)
    // becomes (5, 10). The first matching child decides, and the siblings below it are not tried.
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
  // Qt's own answer is used unless it lies in the excepted window. In that case, or when Qt finds
  // nothing, the top-level windows are searched with that window left out.
  if (QWidget* top = QApplication::widgetAt(global); top && top->window() != except) {
    QWidget* window = top->window();
    hit = DeepestAt(window, window->mapFromGlobal(global), except);
  } else {
    for (QWidget* top : tops) {
      // The frame counts as part of the window. A point on the title bar lies outside the
      // children, so the top-level widget itself is the hit.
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

namespace platform {

CRect WorkAreaAt(POINT ptScreen)
{
  QRect area(0, 0, 1920, 1080);
  if (qGuiApp) {
    const QPoint at(ptScreen.x, ptScreen.y);
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) {
      // Off every screen: the nearest one.
      long best = -1;
      for (QScreen* candidate : QGuiApplication::screens()) {
        const QRect g = candidate->geometry();
        // Distance to the screen's edges, 0 on an axis where the point lies within them. For a
        // 1920 by 1080 screen at the origin, right() is 1919 and bottom() 1079, so (2000, 1100)
        // gives dx 81 and dy 21, squared sum 7002. On a tie the earlier screen stays.
        const long dx = at.x() < g.left() ? g.left() - at.x() : at.x() > g.right() ? at.x() - g.right() : 0;
        const long dy = at.y() < g.top() ? g.top() - at.y() : at.y() > g.bottom() ? at.y() - g.bottom() : 0;
        if (best < 0 || dx * dx + dy * dy < best) {
          best = dx * dx + dy * dy;
          screen = candidate;
        }
      }
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  return FromQRect(area);
}

CRect KeepRectInArea(const CRect& rect, const CRect& area)
{
  CRect out = rect;
  const int width = rect.Width(), height = rect.Height();
  // Right and bottom go first so that left and top win when the rectangle does not fit. In an area
  // from 0 to 1920, a span of 100 to 2200 moves to -180 to 1920, then to 0 to 2100.
  if (out.right > area.right) out.OffsetRect(area.right - out.right, 0);
  if (out.bottom > area.bottom) out.OffsetRect(0, area.bottom - out.bottom);
  if (out.left < area.left) out.OffsetRect(area.left - out.left, 0);
  if (out.top < area.top) out.OffsetRect(0, area.top - out.top);
  out.right = out.left + width;
  out.bottom = out.top + height;
  return out;
}

CRect KeepRectOnScreen(const CRect& rect)
{
  const POINT centre{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
  return KeepRectInArea(rect, WorkAreaAt(centre));
}

}  // namespace platform
