// CWnd's geometry: client and window rectangles, moving and sizing, stacking, coordinate mapping, and the
// WM_SIZE and WM_MOVE reports of a changed geometry.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QVariant>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

#include "platform/gui/TestHooks.h"

#include "platform/gui/Desktop.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndInternal.h"

using platform::WndAccess;
using namespace platform::detail;

namespace platform::detail {

QMargins FrameMargins(const QWidget* widget)
{
  if (!widget->isWindow() || (widget->windowFlags() & Qt::FramelessWindowHint)) return QMargins();
  if (g_layer.fakeFrameMargins) return *g_layer.fakeFrameMargins;
  const QRect frame = widget->frameGeometry();
  const QRect client = widget->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

}  // namespace platform::detail

namespace platform {

void SetFakeFrameMargins(int left, int top, int right, int bottom)
{
  g_layer.fakeFrameMargins = QMargins(left, top, right, bottom);
}

void ClearFakeFrameMargins() { g_layer.fakeFrameMargins.reset(); }

}  // namespace platform

namespace {

// The widget a window's position and size belong to: a page's frame in the page area for the page's widget
// (the page moves and sizes with its frame), else the widget itself.
QWidget* PlacedWidget(QWidget* widget)
{
  auto* page = widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
  return page && page->widget() == widget ? page : widget;
}

}  // namespace

Qt::WindowStates platform::detail::ShowState(const QWidget* widget)
{
  if (!widget) return Qt::WindowNoState;
  auto* page = qobject_cast<const QMdiSubWindow*>(widget->parentWidget());
  if (!page || page->widget() != widget) return widget->windowState();
  const QVariant announced = page->property(kAnnouncedShowState);
  return announced.isValid() ? Qt::WindowStates(announced.toInt()) : page->windowState();
}

void CWnd::ReportGeometry()
{
  if (!m_pWidget || !m_hWnd) return;
  const HWND self = m_hWnd;
  const Qt::WindowStates state = platform::detail::ShowState(m_pWidget);
  // A minimised window has no client area: it hears 0 x 0 once, and its size again when it comes back.
  const bool minimized = (state & Qt::WindowMinimized) != 0;
  const QSize size = minimized ? QSize(0, 0) : m_pWidget->size();
  if (size.width() != m_reportedWidth || size.height() != m_reportedHeight) {
    m_reportedWidth = size.width();
    m_reportedHeight = size.height();
    const UINT type = minimized ? SIZE_MINIMIZED : (state & Qt::WindowMaximized) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    WndAccess::Deliver(this, WM_SIZE, type, MAKELPARAM((WORD)size.width(), (WORD)size.height()));
  }
  if (!IsWindow(self) || !m_pWidget) return;
  const QPoint pos = m_pWidget->isWindow() ? m_pWidget->geometry().topLeft() : m_pWidget->pos();
  if (pos.x() != m_reportedX || pos.y() != m_reportedY) {
    m_reportedX = pos.x();
    m_reportedY = pos.y();
    WndAccess::Deliver(this, WM_MOVE, 0, PackPoint(pos));
  }
}

// Geometry -------------------------------------------------------------------------------------------

void CWnd::GetClientRect(LPRECT lpRect) const
{
  if (!lpRect) return;
  // A scrolling Qt control's client area is its viewport: inside the frame, without the scroll bars and
  // headers (its mouse messages and item rectangles count from the viewport's corner too).
  if (auto* area = !m_ownsWidget ? qobject_cast<QAbstractScrollArea*>(m_pWidget) : nullptr) {
    if (area->testAttribute(Qt::WA_PendingResizeEvent)) {
      // Not shown yet: Qt lays the viewport out at the first show; do it now for the size given.
      QResizeEvent resize(area->size(), area->size());
      QCoreApplication::sendEvent(area, &resize);
    }
    *lpRect = CRect(0, 0, area->viewport()->width(), area->viewport()->height());
    return;
  }
  *lpRect = m_pWidget ? CRect(0, 0, m_pWidget->width(), m_pWidget->height()) : CRect();
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
  if (!lpRect) return;
  if (!m_pWidget) {
    *lpRect = CRect();
    return;
  }
  if (m_pWidget->isWindow()) {
    // The client area's place on the screen, widened by the decoration the window manager adds.
    *lpRect = platform::FromQRect(m_pWidget->geometry().marginsAdded(FrameMargins(m_pWidget)));
  } else {
    const QPoint p = m_pWidget->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(p.x(), p.y(), p.x() + m_pWidget->width(), p.y() + m_pWidget->height());
  }
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
  if (!m_pWidget) return;
  nWidth = std::max(nWidth, 0);
  nHeight = std::max(nHeight, 0);
  if (m_pWidget->isWindow()) {
    // x, y, nWidth and nHeight are the frame's; the client area is what lies inside the decoration.
    const QMargins m = FrameMargins(m_pWidget);
    m_pWidget->setGeometry(x + m.left(), y + m.top(), std::max(nWidth - m.left() - m.right(), 0),
                           std::max(nHeight - m.top() - m.bottom(), 0));
  } else {
    PlacedWidget(m_pWidget)->setGeometry(x, y, nWidth, nHeight);
  }
  ReportGeometry();
  if (bRepaint) Invalidate();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
  if (lpRect) MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
  if (!m_pWidget) return FALSE;
  if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE)) {
    // The kept position and size are the frame's, as MoveWindow takes them.
    CRect now;
    if (m_pWidget->isWindow()) {
      GetWindowRect(&now);
    } else {
      now = platform::FromQRect(PlacedWidget(m_pWidget)->geometry());
    }
    const int nx = (nFlags & SWP_NOMOVE) ? now.left : x;
    const int ny = (nFlags & SWP_NOMOVE) ? now.top : y;
    const int nw = (nFlags & SWP_NOSIZE) ? now.Width() : cx;
    const int nh = (nFlags & SWP_NOSIZE) ? now.Height() : cy;
    MoveWindow(nx, ny, nw, nh, !(nFlags & SWP_NOREDRAW));
  }
  if (!(nFlags & SWP_NOZORDER) && m_pWidget) {
    if (pWndInsertAfter == &wndTop || pWndInsertAfter == &wndTopMost)
      m_pWidget->raise();
    else if (pWndInsertAfter == &wndBottom)
      m_pWidget->lower();
    else if (pWndInsertAfter && pWndInsertAfter != &wndNoTopMost && pWndInsertAfter->m_pWidget)
      m_pWidget->stackUnder(pWndInsertAfter->m_pWidget);
  }
  if (nFlags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
  if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
  if (!m_pWidget) return;
  const bool topLevel = m_pWidget->isWindow();
  CRect area;
  CWnd* around = pAlternateOwner ? pAlternateOwner : GetOwner();
  // A window of its own centres over the owner's window, not over a child of it (a status bar, a tool bar).
  if (topLevel && around && around->m_pWidget && !around->m_pWidget->isWindow())
    if (CWnd* top = CWnd::FromWidget(around->m_pWidget->window())) around = top;
  if (around && around->m_pWidget && around->m_pWidget->isVisible()) {
    around->GetWindowRect(&area);
  } else {
    area = CRect(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  }
  CRect mine;
  GetWindowRect(&mine);
  CPoint topLeft(area.left + (area.Width() - mine.Width()) / 2, area.top + (area.Height() - mine.Height()) / 2);
  if (topLevel) {
    // And it stays on the screen it opens on.
    const CRect placed = platform::KeepRectOnScreen(CRect(topLeft, mine.Size()));
    topLeft = placed.TopLeft();
  } else if (CWnd* parent = GetParent()) {
    parent->ScreenToClient(&topLeft);
  }
  SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
  if (!lpPoint || !m_pWidget) return;
  const QPoint p = m_pWidget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
  lpPoint->x = p.x();
  lpPoint->y = p.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
  if (!lpRect) return;
  ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
  ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
  if (!lpPoint || !m_pWidget) return;
  const QPoint p = m_pWidget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
  lpPoint->x = p.x();
  lpPoint->y = p.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
  if (!lpRect) return;
  ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
  ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::BringWindowToTop()
{
  if (!m_pWidget) return;
  m_pWidget->raise();
  if (m_pWidget->isWindow()) m_pWidget->activateWindow();
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
  if (!lpwndpl || !m_pWidget) return FALSE;
  WINDOWPLACEMENT placement;
  placement.showCmd = m_pWidget->isMinimized()   ? SW_SHOWMINIMIZED
                      : m_pWidget->isMaximized() ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
  placement.ptMinPosition = POINT{-1, -1};
  placement.ptMaxPosition = POINT{-1, -1};
  if (m_pWidget->isWindow()) {
    // The restore rectangle, in the frame's terms as GetWindowRect and MoveWindow take them.
    QRect normal = m_pWidget->normalGeometry();
    if (!normal.isValid()) normal = m_pWidget->geometry();
    placement.rcNormalPosition = platform::FromQRect(normal.marginsAdded(FrameMargins(m_pWidget)));
  } else {
    CRect rc;
    GetWindowRect(&rc);
    placement.rcNormalPosition = rc;
  }
  *lpwndpl = placement;
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
  if (!lpwndpl || !m_pWidget) return FALSE;
  // The rectangle is the one the window returns to, so it is set while the window is normal; the show
  // state follows and keeps it as the restore position.
  if (m_pWidget->isWindow() && (m_pWidget->isMaximized() || m_pWidget->isMinimized())) m_pWidget->showNormal();
  MoveWindow(&lpwndpl->rcNormalPosition, FALSE);
  ShowWindow((int)lpwndpl->showCmd);
  return TRUE;
}
