// Qt events of a window's widget turned into the window's messages: mouse, wheel, keys, input method,
// focus, close, context menu, and the paint and geometry events handed to WndPaint.cpp and
// WndGeometry.cpp.

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "platform/gui/NonClient.h"
#include "platform/gui/TrackMouseEvent.h"
#include "platform/gui/WndInternal.h"

using namespace platform::detail;

namespace {

UINT MkFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
  UINT f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// WM_MOUSEACTIVATE comes first when a button goes down in a window that is not active now, and, as on
// Windows, on every press in a child window: its parents learn of the click that way (a page makes the pane
// that was clicked its active view, a child of a page not active now activates the page).
bool NeedsMouseActivate(const QWidget* widget)
{
  if (!widget->window()->isActiveWindow()) return true;
  return !widget->isWindow();
}

}  // namespace

namespace platform::detail {

bool AttachFilter::eventFilter(QObject* watched, QEvent* e)
{
  if (!m_wnd || watched != m_wnd->GetWidget()) return false;
  return WndAccess::DispatchEvent(m_wnd, static_cast<QWidget*>(watched), e, false);
}

}  // namespace platform::detail

namespace platform {

bool WndAccess::DispatchEvent(CWnd* wnd, QWidget* widget, QEvent* e, bool owned)
{
  // A disabled window takes no mouse or key input: Qt passes the mouse on to the parent, as the desktop
  // hands a click over a disabled control to the window beneath it.
  if (!widget->isEnabled()) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::InputMethod:
        return false;
      default:
        break;
    }
  }
  DispatchScope scope;
  switch (e->type()) {
    case QEvent::Paint:
      if (!owned) return false;
      PaintWindow(wnd, widget, static_cast<QPaintEvent*>(e));
      return true;

    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::WindowStateChange:
      wnd->ReportGeometry();
      return false;

    case QEvent::Close:
      Deliver(wnd, WM_CLOSE, 0, 0);
      e->ignore();
      return true;

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (g_layer.movingChild && g_layer.movingChild == wnd->m_hWnd) {
        // A child window moved by its caption: its top-left corner keeps the grab offset from the pointer.
        if (e->type() == QEvent::MouseMove && (me->buttons() & Qt::LeftButton)) {
          if (QWidget* parent = widget->parentWidget()) {
            const QPoint at = parent->mapFromGlobal(me->globalPosition().toPoint() - g_layer.movingGrab);
            wnd->SetWindowPos(nullptr, at.x(), at.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          }
          return true;
        }
        g_layer.movingChild = nullptr;
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseMove) return true;
      }
      UINT msg = WM_MOUSEMOVE;
      if (e->type() != QEvent::MouseMove) {
        const int kind = e->type() == QEvent::MouseButtonPress ? 0 : e->type() == QEvent::MouseButtonRelease ? 1 : 2;
        if (me->button() == Qt::LeftButton)
          msg = WM_LBUTTONDOWN + kind;
        else if (me->button() == Qt::RightButton)
          msg = WM_RBUTTONDOWN + kind;
        else if (me->button() == Qt::MiddleButton)
          msg = WM_MBUTTONDOWN + kind;
        else
          return owned;
      }
      const WPARAM flags = MkFlags(me->buttons(), me->modifiers());
      const LPARAM pos = PackPoint(me->position().toPoint());
      if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease && NeedsMouseActivate(widget)) {
        const HWND self = wnd->m_hWnd;
        CWnd* top = CWnd::FromWidget(widget->window(), true);
        const LRESULT answer =
            Deliver(wnd, WM_MOUSEACTIVATE, (WPARAM)(top ? top->m_hWnd : nullptr), MAKELPARAM(HTCLIENT, msg));
        if (!IsWindow(self) || answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return true;
      }
      MSG m;
      m.hwnd = wnd->m_hWnd;
      m.message = msg;
      m.wParam = flags;
      m.lParam = pos;
      if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
        SendSetCursor(wnd, widget, msg);
        if (!IsWindow(m.hwnd)) return true;
      }
      if (msg == WM_MOUSEMOVE) NoteMouseMoveForHover(m.hwnd, flags, pos);
      if (PreTranslateChain(wnd, &m, e)) return true;
      bool passed = false;
      if (IsWindow(m.hwnd)) DeliverEx(wnd, msg, flags, pos, &passed);
      return owned || !passed;
    }

    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      const QPoint delta = we->angleDelta();
      const bool horizontal = delta.x() != 0 && delta.y() == 0;
      const short z = (short)(horizontal ? delta.x() : delta.y());
      const UINT msg = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
      const WPARAM w = MAKEWPARAM((WORD)MkFlags(we->buttons(), we->modifiers()), (WORD)z);
      const LPARAM l = PackPoint(we->globalPosition().toPoint());
      bool passed = false;
      DeliverEx(wnd, msg, w, l, &passed);
      return owned || !passed;
    }

    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      if (!widget->isWindow()) return false;
      const bool active = e->type() == QEvent::WindowActivate;
      const HWND self = wnd->m_hWnd;
      HWND other = nullptr;
      if (active) {
        other = g_layer.lastActivated != self ? g_layer.lastActivated : nullptr;
        g_layer.lastActivated = self;
      } else {
        CWnd* next = CWnd::FromWidget(QApplication::activeWindow(), true);
        other = next && next != wnd ? next->m_hWnd : nullptr;
      }
      Deliver(wnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
      if (!IsWindow(self)) return false;
      const UINT state = !active ? WA_INACTIVE : QGuiApplication::mouseButtons() ? WA_CLICKACTIVE : WA_ACTIVE;
      Deliver(wnd, WM_ACTIVATE, MAKEWPARAM(state, widget->isMinimized() ? 1 : 0), (LPARAM)other);
      return false;
    }

    case QEvent::Leave:
      NoteMouseLeaveForHover(wnd->m_hWnd);
      Deliver(wnd, WM_MOUSELEAVE, 0, 0);
      return false;

    case QEvent::ApplicationPaletteChange:
      // The desktop's colours changed: top-level windows hear it as WM_SYSCOLORCHANGE.
      if (widget->isWindow()) Deliver(wnd, WM_SYSCOLORCHANGE, 0, 0);
      return false;

    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (e == g_layer.passThrough) return false;
      // While a pop-up is open the keys are its own: one that reaches a window outside it was passed on by an
      // open menu to its bar (a letter none of its items underlines) and goes no further (the frame would open
      // the keyboard wizard on it).
      if (QWidget* popup = QApplication::activePopupWidget(); popup && widget->window() != popup) return true;
      const KeyMessages km = TranslateKey(static_cast<QKeyEvent*>(e));
      std::vector<UINT> typed;
      const HWND self = wnd->m_hWnd;
      const bool passed = DeliverKey(wnd, km, e, owned ? nullptr : &typed);
      if (!owned) {
        if (!passed || !IsWindow(self)) return true;
        if (typed == km.chars) return false;
        // A character handler kept a character back or changed it: the Qt control types what it passed on.
        TypeIntoControl(widget, typed, e);
        return true;
      }
      // A dialog hands the keys its window passed on to Qt (Escape, Enter, Tab between controls).
      if (passed && qobject_cast<QDialog*>(widget)) return false;
      return true;
    }

    case QEvent::InputMethod: {
      if (e == g_layer.passThrough) return false;
      auto* ie = static_cast<QInputMethodEvent*>(e);
      const HWND h = wnd->m_hWnd;
      std::vector<UINT> chars, typed;
      for (char32_t c : ie->commitString().toUcs4()) chars.push_back((UINT)c);
      for (UINT ch : chars) {
        if (!IsWindow(h)) return true;
        bool charPassed = false;
        WPARAM passedChar = 0;
        // The program's own windows hear committed characters as WM_IME_CHAR (its default handling sends
        // WM_CHAR); Qt controls type them with their event.
        if (owned) {
          DeliverEx(wnd, WM_IME_CHAR, ch, 1, nullptr);
          continue;
        }
        DeliverEx(wnd, WM_CHAR, ch, 1, &charPassed, &passedChar, !owned);
        if (charPassed) typed.push_back((UINT)passedChar);
      }
      if (owned) return true;
      if (!IsWindow(h)) return true;
      if (typed == chars) return false;
      TypeIntoControl(widget, typed, e);
      return true;
    }

    case QEvent::FocusIn:
      Deliver(wnd, WM_SETFOCUS, (WPARAM)g_layer.lastFocusLost, 0);
      return false;

    case QEvent::FocusOut: {
      CWnd* next = CWnd::FromWidget(QApplication::focusWidget(), true);
      g_layer.lastFocusLost = wnd->m_hWnd;
      Deliver(wnd, WM_KILLFOCUS, (WPARAM)(next && next != wnd ? next->m_hWnd : nullptr), 0);
      return false;
    }

    case QEvent::ContextMenu: {
      auto* ce = static_cast<QContextMenuEvent*>(e);
      // The mouse's context menu comes from the right button's release (DefWindowProc).
      if (ce->reason() == QContextMenuEvent::Mouse) return owned;
      Deliver(wnd, WM_CONTEXTMENU, (WPARAM)wnd->m_hWnd, (LPARAM)-1);
      return true;
    }

    default:
      return false;
  }
}

}  // namespace platform
