// CWnd's painting: the client picture, WM_ERASEBKGND and WM_PAINT for what is invalid, invalidation and
// validation, client DCs, and visibility.

#include <QPaintEvent>
#include <QPainter>

#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Picture.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WndInternal.h"

using platform::WndAccess;
using namespace platform::detail;

namespace {

// The part of the widget covered by its visible children that do not paint all their pixels (controls that
// show the parent through). Qt paints the parent under such a child whenever the child repaints; the
// window's picture there is still good, so that is no reason for the window to paint again (a child's
// repaint never reaches its parent's WM_PAINT).
QRegion UnderSeeThroughChildren(const QWidget* widget)
{
  QRegion under;
  for (const QObject* object : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (!child || child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_OpaquePaintEvent)) continue;
    under += child->geometry();
  }
  return under;
}

}  // namespace

namespace platform::detail {

void PaintWindow(CWnd* wnd, QWidget* widget, QPaintEvent* e)
{
  // Kept alive here: a handler may destroy the window while the DC still draws into the picture.
  const std::shared_ptr<platform::WndSurface> keep = WndAccess::SharedSurface(wnd);
  platform::WndSurface* s = keep.get();
  if (!s) return;
  s->Fit(widget->size(), widget->devicePixelRatioF(), wnd->GetBackgroundColor());
  const QRegion region = e->region();
  // What Qt asks for beyond our own invalidations (exposure, resizing) is painted too, except under children
  // that show it through.
  const QRegion fresh = region - s->flushOnly - UnderSeeThroughChildren(widget);
  const QRegion repaint = (fresh | (s->dirty & region)) & QRect(QPoint(0, 0), widget->size());
  const bool erase = !(s->erase & region).isEmpty() || !(fresh - s->dirty).isEmpty();
  s->dirty -= region;
  s->erase -= region;
  s->flushOnly -= region;
  const HWND h = wnd->m_hWnd;
  if (!repaint.isEmpty() && !s->image.isNull()) {
    CDC dc;
    dc.AttachImage(&s->image);
    dc.SetBaseClip(&repaint);
    if (erase) WndAccess::Deliver(wnd, WM_ERASEBKGND, (WPARAM)&dc, 0);
    if (IsWindow(h)) WndAccess::Deliver(wnd, WM_PAINT, (WPARAM)&dc, 0);
  }
  if (!IsWindow(h)) return;
  QPainter p(widget);
  platform::ShowPicture(p, region, s->image);
}

}  // namespace platform::detail

namespace platform {

void WndSurface::Fit(const QSize& size, double ratio, COLORREF background)
{
  if (ImageHasPainter(&image)) return;
  if (!FitPicture(&image, size, ratio, ToQColor(background == CLR_NONE ? RGB(255, 255, 255) : background))) return;
  dirty = QRegion(QRect(QPoint(0, 0), size));
  erase = dirty;
}

WndSurface* WndAccess::Surface(CWnd* wnd) { return SharedSurface(wnd).get(); }

std::shared_ptr<WndSurface> WndAccess::SharedSurface(CWnd* wnd)
{
  if (!wnd->m_hWnd || !wnd->m_ownsWidget) return nullptr;
  if (!wnd->m_surface) wnd->m_surface = std::make_shared<WndSurface>();
  return wnd->m_surface;
}

void WndAccess::FlushSurface(CWnd* wnd)
{
  if (!wnd->m_surface || !wnd->m_pWidget) return;
  wnd->m_surface->flushOnly = QRegion(wnd->m_pWidget->rect()) - wnd->m_surface->dirty;
  wnd->m_pWidget->update();
}

void WndAccess::FlushSurface(CWnd* wnd, LPCRECT lpRect)
{
  if (!wnd->m_surface || !wnd->m_pWidget) return;
  const QRect all = wnd->m_pWidget->rect();
  const QRect area = lpRect ? platform::ToQRect(*lpRect) & all : all;
  if (area.isEmpty()) return;
  wnd->m_surface->flushOnly |= QRegion(area) - wnd->m_surface->dirty;
  wnd->m_pWidget->update(area);
}

}  // namespace platform

// Visibility and painting ----------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
  if (!m_pWidget) return FALSE;
  const bool wasVisible = !m_pWidget->isHidden();
  const bool show = nCmdShow != SW_HIDE;
  const HWND self = m_hWnd;
  if (show != wasVisible) {
    WndAccess::Deliver(this, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(self) || !m_pWidget) return wasVisible;
  }
  // A popup shown without activation (tips, notices) leaves the active window and the focus alone.
  if (m_pWidget->isWindow() && (m_style & WS_POPUP) && !(m_style & WS_CAPTION) && show) {
    const bool quiet = nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINNOACTIVE;
    m_pWidget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  }
  switch (nCmdShow) {
    case SW_HIDE: {
      // The active window going away hands the activation back to the window that owns it, as the desktop
      // does: the keys go on reaching the program after a tool window is closed with Esc.
      QWidget* top = m_pWidget->window();
      const bool wasActive = top->isActiveWindow();
      m_pWidget->hide();
      QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
      if (wasActive && !top->isVisible() && owner && owner->isVisible()) owner->activateWindow();
      break;
    }
    case SW_SHOWMAXIMIZED: m_pWidget->isWindow() ? m_pWidget->showMaximized() : m_pWidget->show(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: m_pWidget->isWindow() ? m_pWidget->showMinimized() : m_pWidget->show(); break;
    case SW_RESTORE: m_pWidget->isWindow() ? m_pWidget->showNormal() : m_pWidget->show(); break;
    default: m_pWidget->show(); break;
  }
  m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_pWidget && (platform::detail::ShowState(m_pWidget) & Qt::WindowMinimized); }
BOOL CWnd::IsZoomed() const { return m_pWidget && (platform::detail::ShowState(m_pWidget) & Qt::WindowMaximized); }

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
  if (!m_pWidget || !m_ownsWidget) {
    if (m_pWidget) lpRect ? m_pWidget->update(platform::ToQRect(*lpRect)) : m_pWidget->update();
    return;
  }
  platform::WndSurface* s = WndAccess::Surface(this);
  const QRect r = lpRect ? platform::ToQRect(*lpRect).normalized() : m_pWidget->rect();
  s->dirty += r;
  if (bErase) s->erase += r;
  m_pWidget->update(r);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
  if (!m_surface) return;
  if (lpRect) {
    m_surface->dirty -= platform::ToQRect(*lpRect);
    m_surface->erase -= platform::ToQRect(*lpRect);
  } else {
    m_surface->dirty = QRegion();
    m_surface->erase = QRegion();
  }
}

void CWnd::UpdateWindow()
{
  if (!m_pWidget || !m_pWidget->isVisible()) return;
  if (m_surface && !m_surface->dirty.isEmpty()) m_pWidget->repaint(m_surface->dirty);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags)
{
  if (!m_pWidget) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_VALIDATE) ValidateRect(lpRectUpdate);
  if (flags & RDW_ALLCHILDREN)
    for (QWidget* c : m_pWidget->findChildren<QWidget*>())
      if (CWnd* child = FromWidget(c)) child->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow();
  return TRUE;
}

CDC* CWnd::GetDC() { return m_pWidget ? new CClientDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* pDC)
{
  if (!pDC) return 0;
  delete pDC;
  return 1;
}
