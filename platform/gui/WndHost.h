#pragma once
// Internal to the GUI layer (includes Qt): the widget that hosts a CWnd, the window's client picture, and
// the entry points through which Qt events and queued messages reach a CWnd.
//
// Runs on the UI thread.

#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>

#include "platform/gui/Wnd.h"

namespace platform {

class WndPort;

// The client picture of a window and what of it must be repainted.
struct WndSurface
{
  QImage image;
  QRegion dirty;      // invalidated, to be painted by OnPaint
  QRegion erase;      // invalidated with erasing
  QRegion flushOnly;  // drawn by a client DC: only to be shown

  // Makes the picture the widget's size at the widget's device pixel ratio; a new or resized picture is
  // all dirty.
  void Fit(const QSize& size, double ratio, COLORREF background);
};

class WndAccess
{
public:
  // Runs a message through the window's WindowProc, keeping track of the message being handled.
  static LRESULT Deliver(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Turns a Qt event of the window's widget into messages. True when the event is consumed.
  static bool DispatchEvent(CWnd* wnd, QWidget* widget, QEvent* e, bool owned);
  // The hosting widget is being deleted from outside; it and its children still exist.
  static void WidgetDestroyed(CWnd* wnd);
  // An attached widget was deleted (its destroyed signal): nothing of the widget may be touched.
  static void WidgetGone(CWnd* wnd);
  // Shows what client DCs drew (called when the last client DC of a window is released).
  static void FlushSurface(CWnd* wnd);
  // Shows what client DCs drew in one rectangle of the client area (nullptr: all of it) and keeps earlier
  // flushes pending.
  static void FlushSurface(CWnd* wnd, LPCRECT lpRect);
  static WndSurface* Surface(CWnd* wnd);
  static WndPort* Port(CWnd* wnd);
  static std::shared_ptr<WndSurface> SharedSurface(CWnd* wnd);
  // True while a window message or Qt event is being handled (deleting widgets must then wait).
  static bool InDispatch();
};

// The Qt-class-independent side of a host widget.
class WndHostBase
{
public:
  virtual ~WndHostBase() = default;
  virtual void Detach() = 0;
};

// A widget of a Qt class that hosts a CWnd: its events become the window's messages.
template <class Base>
class WndHost : public Base, public WndHostBase
{
public:
  template <class... Args>
  explicit WndHost(CWnd* owner, Args&&... args) : Base(std::forward<Args>(args)...), m_owner(owner)
  {
  }
  ~WndHost() override
  {
    if (CWnd* owner = m_owner) {
      m_owner = nullptr;
      WndAccess::WidgetDestroyed(owner);
    }
  }

  void Detach() override { m_owner = nullptr; }
  CWnd* Owner() const { return m_owner; }

protected:
  bool event(QEvent* e) override
  {
    if (m_owner && WndAccess::DispatchEvent(m_owner, this, e, true)) return true;
    return Base::event(e);
  }

  CWnd* m_owner;
};

// Detaches a host widget of any base class from its window.
inline void DetachHost(QWidget* widget)
{
  if (auto* host = dynamic_cast<WndHostBase*>(widget)) host->Detach();
}

// True while a DC draws into the picture (it must not be replaced then).
bool ImageHasPainter(const QImage* image);

}  // namespace platform
