#pragma once
// Internal to the GUI layer (includes Qt): the Qt control that hosts a CControlWnd. Its events become the
// window's messages first (as for an attached widget: what the handlers pass on with Default() reaches the
// Qt control), then the control's painting and colour rules apply (ControlWnd.h).
//
// Runs on the UI thread.

#include <QAbstractScrollArea>
#include <QPalette>
#include <QPaintEvent>
#include <QPointer>

#include "platform/gui/ControlWnd.h"
#include "platform/gui/WndHost.h"

namespace platform {

// Per-control state the Qt side needs.
struct ControlState
{
  bool nativePaint = false;    // the last WM_PAINT was passed on to the Qt control
  bool colored = false;        // the palette below was replaced by WM_CTLCOLOR colours
  QPalette ownPalette;         // the Qt control's palette before that
  CDC* paintDC = nullptr;      // the DC of the WM_PAINT the layer is sending
};

class ControlAccess
{
public:
  // The control's rules for one event of its widget (painting, colours, the class's own share). True when
  // the event is consumed.
  static bool Event(CControlWnd* wnd, QWidget* widget, QEvent* e);
  // Asks the parent (then the control) for the colours and applies them to the widget's palette; returns
  // the background to fill (invalid for none or a hollow brush).
  static QColor ApplyCtlColors(CControlWnd* wnd, QWidget* widget);
  static ControlState& State(CControlWnd* wnd) { return *wnd->m_state; }
  static bool ViewportEvent(CControlWnd* wnd, QEvent* e) { return wnd->OnViewportEvent(e) != FALSE; }
  // The viewport of a scrolling control painted through WM_ERASEBKGND and WM_PAINT (trees and lists):
  // false when the handlers passed the painting on to the Qt control.
  static bool PaintViewport(CControlWnd* wnd, QWidget* viewport, QPaintEvent* e);
  // WM_ERASEBKGND and WM_PAINT with a DC over the picture, limited to the region; false when the window
  // died on them.
  static bool SendPaintMessages(CControlWnd* wnd, QImage* image, const QRegion& region);
};

template <class Base>
class ControlHost : public WndHost<Base>
{
public:
  template <class... Args>
  explicit ControlHost(CControlWnd* owner, Args&&... args) : WndHost<Base>(owner, std::forward<Args>(args)...)
  {
  }

protected:
  bool event(QEvent* e) override
  {
    if (CWnd* owner = this->m_owner) {
      if (WndAccess::DispatchEvent(owner, this, e, false)) return true;
      if (this->m_owner && ControlAccess::Event(static_cast<CControlWnd*>(owner), this, e)) return true;
    }
    return Base::event(e);
  }
};

// Owner-drawn items of list and combo boxes: WM_DRAWITEM to the control's parent with a DC over a picture
// of the item's rectangle (filled with the background first), drawn onto the painter at the rectangle;
// WM_MEASUREITEM, whose answer is the item's size. itemID may be -1 (a combo box's empty selection field).
void SendDrawItem(CControlWnd* wnd, UINT ctlType, int itemID, UINT itemState, DWORD_PTR itemData, QPainter* painter,
                  const QRect& rect, const QColor& background);
QSize SendMeasureItem(CControlWnd* wnd, UINT ctlType, int itemID, DWORD_PTR itemData, QSize size);

// Connects a Qt signal of a control's widget to the control; the slot runs only while the widget is
// still the control's window (a widget may outlive its window until a deferred deletion).
template <class Sender, class Signal, class Slot>
void ConnectControl(CControlWnd* wnd, Sender* sender, Signal signal, Slot slot)
{
  QWidget* widget = wnd->GetWidget();
  QObject::connect(sender, signal, sender, [wnd, widget, slot](auto&&... args) {
    if (CWnd::FromWidget(widget) == wnd) slot(std::forward<decltype(args)>(args)...);
  });
}

// The viewport of a scrolling Qt control (list, tree, rich edit) reports its mouse events to the control's
// window, in the viewport's coordinates (the control's client area inside its frame).
void ForwardViewportEvents(QAbstractScrollArea* area);

}  // namespace platform
