#include "platform/gui/ClientDC.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/gui/DCImpl.h"
#include "platform/gui/WndHost.h"

namespace platform {

QRect ScreenRect()
{
  QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? QRect(QPoint(0, 0), screen->size()) : QRect();
}

QImage GrabScreen()
{
  QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return QImage();
  // The whole screen at its own ratio: one GDI pixel of a screen DC is one logical pixel of the screen.
  const double ratio = screen->devicePixelRatio();
  QImage picture = screen->grabWindow(0).toImage();
  if (picture.isNull()) {
    // A screen that cannot be read as a whole (no window system): the program's own visible windows on
    // black, bottom to top as Qt lists them.
    picture = QImage(screen->size() * ratio, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->screen() == screen) p.drawPixmap(w->geometry().topLeft(), w->grab());
  }
  picture = picture.convertToFormat(QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

}  // namespace platform

CClientDC::CClientDC(CWnd* pWnd)
{
  if (!pWnd) {
    AttachScreen();
    return;
  }
  if (!pWnd->m_hWnd || !pWnd->GetWidget()) return;
  m_surface = platform::WndAccess::SharedSurface(pWnd);
  if (!m_surface) return;
  m_hWnd = pWnd->m_hWnd;
  QWidget* widget = pWnd->GetWidget();
  m_surface->Fit(widget->size(), widget->devicePixelRatioF(), pWnd->GetBackgroundColor());
  AttachImage(&m_surface->image);
}

CClientDC::~CClientDC()
{
  DeleteDC();
  if (CWnd* wnd = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr) platform::WndAccess::FlushSurface(wnd);
}

void CClientDC::ShowDrawn(LPCRECT lpRect)
{
  if (CWnd* wnd = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr) platform::WndAccess::FlushSurface(wnd, lpRect);
}
