#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWheelEvent>

#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/WndHost.h"
#include "platform/gui/WndPort.h"
#include "platform/gui/WndRegistry.h"

using platform::WndAccess;

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// UI-thread state of the layer.
struct MessageFrame
{
  CWnd* wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool defaultCalled;
};
std::vector<MessageFrame> g_frames;
int g_dispatchDepth = 0;
std::unordered_map<const QWidget*, CWnd*> g_byWidget;
HWND g_capture = nullptr;
HWND g_lastFocusLost = nullptr;

struct DispatchScope
{
  DispatchScope() { ++g_dispatchDepth; }
  ~DispatchScope() { --g_dispatchDepth; }
};

LRESULT DeliverEx(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* defaultCalled)
{
  DispatchScope scope;
  g_frames.push_back(MessageFrame{wnd, msg, wParam, lParam, false});
  const LRESULT result = wnd->WindowProc(msg, wParam, lParam);
  if (defaultCalled) *defaultCalled = g_frames.back().defaultCalled;
  g_frames.pop_back();
  return result;
}

// Deletes a Qt object now, or once control is back in the event loop when an event of it (or of anything
// else) may still be on the stack.
void DisposeObject(QObject* object)
{
  if (!object) return;
  if (WndAccess::InDispatch())
    object->deleteLater();
  else
    delete object;
}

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

LPARAM PackPoint(const QPoint& p) { return (LPARAM)MAKELONG((WORD)(short)p.x(), (WORD)(short)p.y()); }

// Runs PreTranslateMessage on the window and its parents; true when one of them took the message. A Qt
// event handed up to parent widgets is looked at only once.
bool PreTranslateChain(CWnd* start, MSG* msg, const QEvent* e)
{
  static const QEvent* lastEvent = nullptr;
  static int lastType = 0;
  static UINT lastMessage = 0;
  if (e) {
    if (e == lastEvent && (int)e->type() == lastType && msg->message == lastMessage) return false;
    lastEvent = e;
    lastType = (int)e->type();
    lastMessage = msg->message;
  }
  for (CWnd* w = start; w;) {
    const HWND h = w->m_hWnd;
    if (w->PreTranslateMessage(msg)) return true;
    if (!IsWindow(h)) return true;
    w = w->GetParent();
  }
  return false;
}

bool IsExtendedKey(int key, bool keypad)
{
  switch (key) {
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp:
    case Qt::Key_PageDown: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
      return !keypad;
    case Qt::Key_Enter: return true;
    case Qt::Key_Slash: return keypad;
    default: return false;
  }
}

// The messages of one key event: the key message and the characters it types.
struct KeyMessages
{
  UINT keyMsg = 0;
  UINT vk = 0;
  LPARAM lParam = 0;
  UINT charMsg = 0;
  std::vector<UINT> chars;
};

KeyMessages TranslateKey(const QKeyEvent* ke)
{
  KeyMessages out;
  const Qt::KeyboardModifiers mods = ke->modifiers();
  const bool keypad = mods & Qt::KeypadModifier;
  const bool alt = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
  out.vk = platform::VirtualKeyFromQtKey(ke->key(), keypad);
  const bool press = ke->type() == QEvent::KeyPress;
  DWORD lp = 1;
  if (IsExtendedKey(ke->key(), keypad)) lp |= 1u << 24;
  if (alt) lp |= 1u << 29;
  if (!press || ke->isAutoRepeat()) lp |= 1u << 30;
  if (!press) lp |= 1u << 31;
  out.lParam = (LPARAM)lp;
  const bool sys = alt || out.vk == VK_F10;
  if (out.vk) out.keyMsg = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  if (!press) return out;
  out.charMsg = alt ? WM_SYSCHAR : WM_CHAR;
  const bool ctrl = mods & Qt::ControlModifier;
  if (ctrl && out.vk >= 'A' && out.vk <= 'Z') {
    out.chars.push_back(out.vk - 'A' + 1);
  } else if (out.vk == VK_RETURN || out.vk == VK_BACK || out.vk == VK_ESCAPE || (out.vk == VK_TAB && !ctrl)) {
    out.chars.push_back(out.vk == VK_RETURN ? 13u : out.vk == VK_BACK ? 8u : out.vk == VK_ESCAPE ? 27u : 9u);
  } else if (!ctrl) {
    for (QChar c : ke->text())
      if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out.chars.push_back(c.unicode());
  }
  return out;
}

// Delivers the messages of a key event; true when a handler passed the key message on with Default().
// Stops when the window dies.
bool DeliverKey(CWnd* wnd, const KeyMessages& km, const QEvent* e)
{
  const HWND h = wnd->m_hWnd;
  bool passed = true;
  if (km.keyMsg) {
    MSG msg;
    msg.hwnd = h;
    msg.message = km.keyMsg;
    msg.wParam = km.vk;
    msg.lParam = km.lParam;
    if (PreTranslateChain(wnd, &msg, e)) return false;
    if (!IsWindow(h)) return false;
    DeliverEx(wnd, km.keyMsg, km.vk, km.lParam, &passed);
  }
  for (UINT ch : km.chars) {
    if (!IsWindow(h)) break;
    DeliverEx(wnd, km.charMsg, ch, km.lParam, nullptr);
  }
  return passed;
}

// Key messages for Qt widgets that host no window of their own: they go through PreTranslateMessage of
// the windows around them, as a control's keys do.
class PreTranslateFilter : public QObject
{
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    // Widgets only: the queued messages to window ports (made on other threads) are not looked at.
    if (!watched->isWidgetType()) return false;
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || CWnd::FromWidget(widget)) return false;
    CWnd* around = CWnd::FromWidget(widget, true);
    if (!around) return false;
    const KeyMessages km = TranslateKey(static_cast<QKeyEvent*>(e));
    if (!km.keyMsg) return false;
    MSG msg;
    msg.hwnd = around->m_hWnd;
    msg.message = km.keyMsg;
    msg.wParam = km.vk;
    msg.lParam = km.lParam;
    return PreTranslateChain(around, &msg, e);
  }
};

void EnsureAppFilter()
{
  static QPointer<QObject> installedFor;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installedFor == app) return;
  app->installEventFilter(new PreTranslateFilter(app));
  installedFor = app;
}

// Forwards the events of an attached Qt widget to its window.
class AttachFilter : public QObject
{
public:
  AttachFilter(CWnd* wnd, QObject* parent) : QObject(parent), m_wnd(wnd) {}
  void Detach() { m_wnd = nullptr; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (!m_wnd || watched != m_wnd->GetWidget()) return false;
    return WndAccess::DispatchEvent(m_wnd, static_cast<QWidget*>(watched), e, false);
  }

private:
  CWnd* m_wnd;
};

// Window classes of AfxRegisterWndClass: name to background colour.
std::map<std::wstring, COLORREF>& WindowClasses()
{
  static auto* classes = new std::map<std::wstring, COLORREF>;
  return *classes;
}

COLORREF BackgroundOfBrush(void* hbr)
{
  const uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
  if (!v) return CLR_NONE;
  if (v <= 64) return GetSysColor((int)v - 1);  // (HBRUSH)(COLOR_xxx + 1)
  const CBrush* brush = CBrush::FromHandle(static_cast<HBRUSH>(hbr));
  return brush->Data().lbStyle == BS_SOLID ? brush->Data().lbColor : CLR_NONE;
}

void PaintWindow(CWnd* wnd, QWidget* widget, QPaintEvent* e)
{
  // Kept alive here: a handler may destroy the window while the DC still draws into the picture.
  const std::shared_ptr<platform::WndSurface> keep = WndAccess::SharedSurface(wnd);
  platform::WndSurface* s = keep.get();
  if (!s) return;
  s->Fit(widget->size(), wnd->GetBackgroundColor());
  const QRegion region = e->region();
  // What Qt asks for beyond our own invalidations (exposure, resizing) is painted too.
  const QRegion fresh = region - s->flushOnly;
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
  for (const QRect& r : region) p.drawImage(r, s->image, r);
}

}  // namespace

// Layer entry points ---------------------------------------------------------------------------------

namespace platform {

void WndSurface::Fit(const QSize& size, COLORREF background)
{
  if (image.size() == size || ImageHasPainter(&image)) return;
  QImage fresh(size, QImage::Format_RGB32);
  if (!fresh.isNull()) {
    fresh.fill(ToQColor(background == CLR_NONE ? RGB(255, 255, 255) : background));
    if (!image.isNull()) {
      QPainter p(&fresh);
      p.drawImage(0, 0, image);
    }
  }
  image = fresh;
  dirty = QRegion(QRect(QPoint(0, 0), size));
  erase = dirty;
}

LRESULT WndAccess::Deliver(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  return DeliverEx(wnd, msg, wParam, lParam, nullptr);
}

bool WndAccess::InDispatch() { return g_dispatchDepth > 0; }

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

void WndAccess::WidgetDestroyed(CWnd* wnd) { wnd->DestroyImpl(true); }

bool WndAccess::DispatchEvent(CWnd* wnd, QWidget* widget, QEvent* e, bool owned)
{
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
      MSG m;
      m.hwnd = wnd->m_hWnd;
      m.message = msg;
      m.wParam = flags;
      m.lParam = pos;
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

    case QEvent::Leave:
      Deliver(wnd, WM_MOUSELEAVE, 0, 0);
      return false;

    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const KeyMessages km = TranslateKey(static_cast<QKeyEvent*>(e));
      const bool passed = DeliverKey(wnd, km, e);
      if (!owned) return !passed;
      // A dialog hands the keys its window passed on to Qt (Escape, Enter, Tab between controls).
      if (passed && qobject_cast<QDialog*>(widget)) return false;
      return true;
    }

    case QEvent::InputMethod: {
      auto* ie = static_cast<QInputMethodEvent*>(e);
      const HWND h = wnd->m_hWnd;
      for (QChar c : ie->commitString()) {
        if (!IsWindow(h)) break;
        Deliver(wnd, WM_CHAR, c.unicode(), 1);
      }
      return owned;
    }

    case QEvent::FocusIn:
      Deliver(wnd, WM_SETFOCUS, (WPARAM)g_lastFocusLost, 0);
      return false;

    case QEvent::FocusOut: {
      CWnd* next = CWnd::FromWidget(QApplication::focusWidget(), true);
      g_lastFocusLost = wnd->m_hWnd;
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

// CWnd -----------------------------------------------------------------------------------------------

CWnd::CWnd() : m_background(RGB(255, 255, 255)) {}

CWnd::~CWnd()
{
  // The tables may call into the derived object, which is gone by now.
  m_messageHandlers.clear();
  m_commandHandlers.clear();
  if (m_hWnd) DestroyImpl(false);
}

CWnd* CWnd::FromHandle(HWND hWnd) { return platform::WndRegistry::Instance().Find(hWnd); }

CWnd* CWnd::FromWidget(const QWidget* widget, bool searchAncestors)
{
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = g_byWidget.find(w);
    if (it != g_byWidget.end()) return it->second;
    if (!searchAncestors) break;
  }
  return nullptr;
}

CWnd* CWnd::GetFocus() { return qApp ? FromWidget(QApplication::focusWidget(), true) : nullptr; }
CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }
CWnd* CWnd::GetActiveWindow() { return qApp ? FromWidget(QApplication::activeWindow(), true) : nullptr; }

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle)
{
  return CreateEx(0, nullptr, nullptr, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
  if (m_hWnd || !QApplication::instance()) return FALSE;
  QWidget* parentWidget = pParentWnd ? pParentWnd->m_pWidget : nullptr;
  if ((dwStyle & WS_CHILD) && !parentWidget) return FALSE;
  QWidget* widget = CreateHostWidget(parentWidget, dwStyle, dwExStyle);
  if (!widget) return FALSE;
  return CreateWithWidget(widget, true, lpszClassName, lpszWindowName, dwStyle, dwExStyle, rect, pParentWnd, nID,
                          lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
  const CRect rect(x, y, x + nWidth, y + nHeight);
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, FromHandle(hWndParent),
                  (UINT)reinterpret_cast<uintptr_t>(nIDorHMenu), lpParam);
}

QWidget* CWnd::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  auto* widget = new platform::WndHost<QWidget>(this, parent);
  if (!(dwStyle & WS_CHILD)) {
    Qt::WindowFlags flags = (dwExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    if ((dwStyle & WS_POPUP) && !(dwStyle & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    if (dwExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    widget->setWindowFlags(flags);
  }
  // The window paints every pixel itself (through its client picture).
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  widget->setAttribute(Qt::WA_NoSystemBackground);
  widget->setAutoFillBackground(false);
  widget->setMouseTracking(true);
  widget->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

BOOL CWnd::CreateWithWidget(QWidget* widget, bool ownsWidget, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                            DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            LPVOID lpParam)
{
  EnsureAppFilter();
  m_pWidget = widget;
  m_ownsWidget = ownsWidget;
  m_style = dwStyle;
  m_exStyle = dwExStyle;
  m_nID = nID;
  g_byWidget[widget] = this;
  m_pPort = new platform::WndPort(this);
  m_hWnd = platform::WndRegistry::Instance().Register(this, m_pPort);
  if (lpszClassName) {
    auto it = WindowClasses().find(lpszClassName);
    if (it != WindowClasses().end()) m_background = it->second;
  }
  if (!(dwStyle & WS_CHILD) && pParentWnd) m_hWndOwner = pParentWnd->m_hWnd;
  widget->setGeometry(platform::ToQRect(CRect(rect)).normalized());
  if (lpszWindowName) {
    m_text = lpszWindowName;
    if (widget->isWindow()) widget->setWindowTitle(platform::ToQString(m_text));
  }
  if (dwStyle & WS_DISABLED) widget->setEnabled(false);

  CREATESTRUCT cs;
  cs.lpCreateParams = lpParam;
  cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = (LONG)dwStyle;
  cs.dwExStyle = dwExStyle;
  cs.lpszName = lpszWindowName;
  cs.lpszClass = lpszClassName;
  const HWND self = m_hWnd;
  if (WndAccess::Deliver(this, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    if (IsWindow(self)) DestroyWindow();
    return FALSE;
  }
  if (!IsWindow(self)) return FALSE;
  ReportGeometry();
  if (dwStyle & WS_MAXIMIZE)
    widget->showMaximized();
  else if (dwStyle & WS_VISIBLE)
    widget->show();
  else if (dwStyle & WS_CHILD)
    widget->hide();  // stays hidden when the parent is shown
  return IsWindow(self);
}

BOOL CWnd::AttachWidget(QWidget* widget, UINT nID)
{
  if (m_hWnd || !widget || g_byWidget.count(widget)) return FALSE;
  EnsureAppFilter();
  m_pWidget = widget;
  m_ownsWidget = false;
  m_nID = nID;
  m_style = (widget->isWindow() ? WS_POPUP : WS_CHILD) | (widget->isHidden() ? 0 : WS_VISIBLE) |
            (widget->isEnabled() ? 0 : WS_DISABLED);
  g_byWidget[widget] = this;
  m_pPort = new platform::WndPort(this);
  m_hWnd = platform::WndRegistry::Instance().Register(this, m_pPort);
  auto* filter = new AttachFilter(this, m_pPort);
  widget->installEventFilter(filter);
  // A widget deleted by its Qt parent takes the window with it.
  QObject::connect(widget, &QObject::destroyed, m_pPort, [this] { WndAccess::WidgetDestroyed(this); });
  m_reportedWidth = widget->width();
  m_reportedHeight = widget->height();
  m_reportedX = widget->x();
  m_reportedY = widget->y();
  return TRUE;
}

BOOL CWnd::DestroyWindow()
{
  if (!m_hWnd) return FALSE;
  DestroyImpl(false);
  return TRUE;
}

void CWnd::DestroyImpl(bool widgetGone)
{
  if (!m_hWnd || m_destroying) return;
  m_destroying = true;
  const HWND self = m_hWnd;
  WndAccess::Deliver(this, WM_DESTROY, 0, 0);

  // Child windows go with their parent (a deleted widget's children report their own end).
  if (m_pWidget && !widgetGone) {
    std::vector<HWND> children;
    for (QWidget* c : m_pWidget->findChildren<QWidget*>()) {
      CWnd* child = FromWidget(c);
      if (child && child != this && child->m_hWnd && !child->m_destroying) children.push_back(child->m_hWnd);
    }
    for (HWND h : children)
      if (CWnd* child = FromHandle(h)) child->DestroyImpl(false);
  }

  if (g_capture == self) {
    g_capture = nullptr;
    if (m_pWidget && !widgetGone) m_pWidget->releaseMouse();
  }
  if (g_lastFocusLost == self) g_lastFocusLost = nullptr;

  // From here on the handle is invalid and queued messages to it are dropped.
  platform::WndRegistry::Instance().Unregister(self);
  m_hWnd = nullptr;
  if (m_pPort) {
    if (m_pWidget) QObject::disconnect(m_pWidget, &QObject::destroyed, m_pPort, nullptr);
    m_pPort->Detach();
    m_pPort->KillAllTimers();
    for (QObject* child : m_pPort->children())
      if (auto* filter = dynamic_cast<AttachFilter*>(child)) filter->Detach();
    DisposeObject(m_pPort);
    m_pPort = nullptr;
  }
  QWidget* widget = m_pWidget;
  m_pWidget = nullptr;
  m_surface.reset();
  if (widget) {
    g_byWidget.erase(widget);
    platform::DetachHost(widget);
    if (!widgetGone) {
      widget->hide();
      DisposeObject(widget);
    }
  }
  m_reportedWidth = m_reportedHeight = -1;
  m_reportedX = m_reportedY = INT32_MIN;
  m_destroying = false;
  // Last message; the object may be deleted by PostNcDestroy.
  WndAccess::Deliver(this, WM_NCDESTROY, 0, 0);
}

void CWnd::ReportGeometry()
{
  if (!m_pWidget || !m_hWnd) return;
  const HWND self = m_hWnd;
  const QSize size = m_pWidget->size();
  if (size.width() != m_reportedWidth || size.height() != m_reportedHeight) {
    m_reportedWidth = size.width();
    m_reportedHeight = size.height();
    const UINT type = m_pWidget->isMinimized() ? SIZE_MINIMIZED : m_pWidget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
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

// Messages -------------------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  *pResult = 0;
  for (const auto& entry : m_messageHandlers) {
    if (entry.first != message) continue;
    const MessageHandler handler = entry.second;  // the handler may change the table
    *pResult = handler(wParam, lParam);
    return TRUE;
  }
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_CREATE: *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_SIZE: OnSize((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_MOVE: OnMove(point.x, point.y); return TRUE;
    case WM_PAINT:
      if (wParam)
        OnPaint(reinterpret_cast<CDC*>(wParam));
      else
        UpdateWindow();
      return TRUE;
    case WM_ERASEBKGND:
      *pResult = wParam ? OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)) : 0;
      return TRUE;
    case WM_SHOWWINDOW: OnShowWindow((BOOL)wParam, (UINT)lParam); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_TIMER: OnTimer((UINT_PTR)wParam); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown((UINT)wParam, point); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp((UINT)wParam, point); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk((UINT)wParam, point); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown((UINT)wParam, point); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp((UINT)wParam, point); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk((UINT)wParam, point); return TRUE;
    case WM_MBUTTONDOWN: OnMButtonDown((UINT)wParam, point); return TRUE;
    case WM_MBUTTONUP: OnMButtonUp((UINT)wParam, point); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove((UINT)wParam, point); return TRUE;
    case WM_MOUSEWHEEL:
      *pResult = OnMouseWheel(LOWORD(wParam), (short)HIWORD(wParam), point);
      return TRUE;
    case WM_MOUSELEAVE: OnMouseLeave(); return TRUE;
    case WM_KEYDOWN: OnKeyDown((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_KEYUP: OnKeyUp((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_CHAR: OnChar((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSKEYUP: OnSysKeyUp((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SYSCHAR: OnSysChar((UINT)wParam, LOWORD((DWORD)lParam), HIWORD((DWORD)lParam)); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;
    case WM_ENABLE: OnEnable((BOOL)wParam); return TRUE;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
      LRESULT r = 0;
      if (!OnNotify(wParam, lParam, &r)) return FALSE;
      *pResult = r;
      return TRUE;
    }
    default: return FALSE;
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // For a Qt control this hands the event on to the control itself.
  if (!g_frames.empty() && g_frames.back().wnd == this && g_frames.back().msg == message)
    g_frames.back().defaultCalled = true;
  const bool control = !m_ownsWidget;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<CDC*>(wParam);
      if (!dc || m_background == CLR_NONE) return 0;
      CRect box;
      dc->GetClipBox(&box);
      CBrush brush(m_background);
      dc->FillRect(&box, &brush);
      return 1;
    }
    case WM_RBUTTONUP:
      if (!control && m_hWnd) {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&pt);
        SendMessage(WM_CONTEXTMENU, (WPARAM)m_hWnd, PackPoint(QPoint(pt.x, pt.y)));
      }
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (!control && (m_style & WS_CHILD))
        if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
      return 0;
    case WM_SETTEXT: {
      m_text = reinterpret_cast<LPCTSTR>(lParam);
      if (m_pWidget) {
        const QString text = platform::ToQString(m_text);
        if (control && m_pWidget->metaObject()->indexOfProperty("text") >= 0)
          m_pWidget->setProperty("text", text);
        else if (m_pWidget->isWindow())
          m_pWidget->setWindowTitle(text);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      CString text;
      GetWindowText(text);
      auto* buffer = reinterpret_cast<LPTSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      const int n = std::min(text.GetLength(), (int)wParam - 1);
      wmemcpy(buffer, text.GetString(), (size_t)n);
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: {
      CString text;
      GetWindowText(text);
      return text.GetLength();
    }
    case WM_SETFONT:
      m_pFont = reinterpret_cast<CFont*>(wParam);
      if (lParam) Invalidate();
      return 0;
    case WM_GETFONT:
      return (LRESULT)(m_pFont ? m_pFont->GetSafeHandle() : nullptr);
    default:
      return 0;
  }
}

LRESULT CWnd::Default()
{
  if (g_frames.empty()) return 0;
  const MessageFrame frame = g_frames.back();
  return DefWindowProc(frame.msg, frame.wParam, frame.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  for (const CommandEntry& entry : m_commandHandlers) {
    if (id < entry.first || id > entry.last) continue;
    const CommandHandler handler = entry.handler;
    handler(id);
    return TRUE;
  }
  return FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return FALSE; }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, message, wParam, lParam); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
  if (!m_pWidget) return;
  std::vector<HWND> targets;
  const auto options = bDeep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
  for (QWidget* c : m_pWidget->findChildren<QWidget*>(QString(), options))
    if (CWnd* w = FromWidget(c)) targets.push_back(w->m_hWnd);
  for (HWND h : targets) ::SendMessage(h, message, wParam, lParam);
}

void CWnd::AddMessageHandler(UINT message, MessageHandler handler)
{
  m_messageHandlers.emplace_back(message, std::move(handler));
}

void CWnd::AddCommandHandler(UINT firstId, UINT lastId, CommandHandler handler)
{
  m_commandHandlers.push_back(CommandEntry{firstId, lastId, std::move(handler)});
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
  if (!m_hWnd || !m_pPort) return 0;
  return m_pPort->SetTimer(nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_pPort ? m_pPort->KillTimer(nIDEvent) : FALSE; }

// Geometry -------------------------------------------------------------------------------------------

void CWnd::GetClientRect(LPRECT lpRect) const
{
  if (!lpRect) return;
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
    *lpRect = platform::FromQRect(m_pWidget->frameGeometry());
  } else {
    const QPoint p = m_pWidget->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(p.x(), p.y(), p.x() + m_pWidget->width(), p.y() + m_pWidget->height());
  }
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
  if (!m_pWidget) return;
  if (m_pWidget->isWindow()) {
    m_pWidget->move(x, y);
    m_pWidget->resize(std::max(nWidth, 0), std::max(nHeight, 0));
  } else {
    m_pWidget->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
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
    const QRect g = m_pWidget->isWindow() ? m_pWidget->geometry() : m_pWidget->geometry();
    const int nx = (nFlags & SWP_NOMOVE) ? g.x() : x;
    const int ny = (nFlags & SWP_NOMOVE) ? g.y() : y;
    const int nw = (nFlags & SWP_NOSIZE) ? g.width() : cx;
    const int nh = (nFlags & SWP_NOSIZE) ? g.height() : cy;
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
  CRect area;
  CWnd* around = pAlternateOwner ? pAlternateOwner : GetOwner();
  if (around && around->m_pWidget) {
    around->GetWindowRect(&area);
  } else {
    area = CRect(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  }
  CRect mine;
  GetWindowRect(&mine);
  CPoint topLeft(area.left + (area.Width() - mine.Width()) / 2, area.top + (area.Height() - mine.Height()) / 2);
  if (!m_pWidget->isWindow())
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&topLeft);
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
  switch (nCmdShow) {
    case SW_HIDE: m_pWidget->hide(); break;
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
BOOL CWnd::IsIconic() const { return m_pWidget && m_pWidget->isMinimized(); }
BOOL CWnd::IsZoomed() const { return m_pWidget && m_pWidget->isMaximized(); }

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

// Text, state and relations --------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
  if (!m_hWnd) {
    m_text = lpszString ? lpszString : L"";
    return;
  }
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : L""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
  if (!lpszStringBuf || nMaxCount <= 0) return 0;
  CString text;
  GetWindowText(text);
  const int n = std::min(text.GetLength(), nMaxCount - 1);
  wmemcpy(lpszStringBuf, text.GetString(), (size_t)n);
  lpszStringBuf[n] = 0;
  return n;
}

void CWnd::GetWindowText(CString& rString) const
{
  if (m_pWidget && !m_ownsWidget && m_pWidget->metaObject()->indexOfProperty("text") >= 0) {
    rString = platform::FromQString(m_pWidget->property("text").toString());
    return;
  }
  rString = m_text;
}

int CWnd::GetWindowTextLength() const
{
  CString text;
  GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
  if (!m_hWnd) {
    m_pFont = pFont;
    return;
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont), bRedraw);
}

CFont* CWnd::GetFont() const { return m_pFont; }

BOOL CWnd::EnableWindow(BOOL bEnable)
{
  if (!m_pWidget) return FALSE;
  const BOOL wasDisabled = !m_pWidget->isEnabled();
  m_pWidget->setEnabled(bEnable != FALSE);
  m_style = bEnable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
  if (wasDisabled == (bEnable != FALSE)) WndAccess::Deliver(this, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled(); }

CWnd* CWnd::SetFocus()
{
  CWnd* previous = GetFocus();
  if (m_pWidget) m_pWidget->setFocus(Qt::OtherFocusReason);
  return previous;
}

CWnd* CWnd::SetCapture()
{
  CWnd* previous = GetCapture();
  if (!m_hWnd) return previous;
  if (m_pWidget && m_pWidget->isVisible()) m_pWidget->grabMouse();
  g_capture = m_hWnd;
  if (previous && previous != this) WndAccess::Deliver(previous, WM_CAPTURECHANGED, 0, (LPARAM)m_hWnd);
  return previous;
}

CWnd* CWnd::GetParent() const
{
  return m_pWidget ? FromWidget(m_pWidget->parentWidget(), true) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
  if (!m_pWidget) return nullptr;
  CWnd* old = GetParent();
  const bool visible = !m_pWidget->isHidden();
  m_pWidget->setParent(pWndNewParent ? pWndNewParent->m_pWidget : nullptr, m_pWidget->windowFlags());
  if (visible) m_pWidget->show();
  return old;
}

CWnd* CWnd::GetOwner() const
{
  if (m_hWndOwner)
    if (CWnd* owner = FromHandle(m_hWndOwner)) return owner;
  return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
  const CWnd* w = this;
  while (CWnd* parent = w->GetParent()) w = parent;
  return const_cast<CWnd*>(w);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
  return m_pWidget && pWnd && pWnd->m_pWidget && pWnd != this && m_pWidget->isAncestorOf(pWnd->m_pWidget);
}

int CWnd::SetDlgCtrlID(int nID) { return (int)std::exchange(m_nID, (UINT)nID); }

CWnd* CWnd::GetDlgItem(int nID) const
{
  if (!m_pWidget) return nullptr;
  // Breadth first: direct child windows before their own children.
  std::deque<QWidget*> queue;
  for (QWidget* c : m_pWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  while (!queue.empty()) {
    QWidget* w = queue.front();
    queue.pop_front();
    CWnd* wnd = FromWidget(w);
    if (wnd && wnd->m_nID == (UINT)nID && wnd->m_hWnd) return wnd;
    for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) queue.push_back(c);
  }
  return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
  if (CWnd* item = GetDlgItem(nID)) item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
  rString.Empty();
  if (CWnd* item = GetDlgItem(nID)) item->GetWindowText(rString);
  return rString.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  const DWORD style = (m_style & ~dwRemove) | dwAdd;
  if (style == m_style) return FALSE;
  const DWORD changed = style ^ m_style;
  m_style = style;
  if (m_pWidget) {
    if (changed & WS_DISABLED) m_pWidget->setEnabled(!(style & WS_DISABLED));
    if (changed & WS_VISIBLE) m_pWidget->setVisible((style & WS_VISIBLE) != 0);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  const DWORD style = (m_exStyle & ~dwRemove) | dwAdd;
  if (style == m_exStyle) return FALSE;
  m_exStyle = style;
  return TRUE;
}

// Standard handlers: each passes its message on -------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { PostNcDestroy(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint(CDC*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }

BOOL CWnd::OnEraseBkgnd(CDC* pDC)
{
  if (g_frames.empty()) return FALSE;
  return (BOOL)DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC), 0);
}

void CWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
  DefWindowProc(WM_RBUTTONUP, nFlags, PackPoint(QPoint(point.x, point.y)));
}

BOOL CWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  return (BOOL)DefWindowProc(WM_MOUSEWHEEL, MAKEWPARAM((WORD)nFlags, (WORD)zDelta), PackPoint(QPoint(pt.x, pt.y)));
}

void CWnd::OnContextMenu(CWnd* pWnd, CPoint pos)
{
  DefWindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr), PackPoint(QPoint(pos.x, pos.y)));
}

// Free functions -------------------------------------------------------------------------------------

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, void* hbrBackground, HICON hIcon)
{
  const COLORREF background = BackgroundOfBrush(hbrBackground);
  wchar_t name[64];
  swprintf(name, 64, L"PlatformWnd:%x:%x", nClassStyle, (unsigned)background);
  auto it = WindowClasses().emplace(name, background).first;
  return it->first.c_str();
}

BOOL ReleaseCapture()
{
  const HWND h = g_capture;
  g_capture = nullptr;
  if (CWnd* wnd = CWnd::FromHandle(h)) {
    if (wnd->GetWidget()) wnd->GetWidget()->releaseMouse();
    WndAccess::Deliver(wnd, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetFocus()
{
  CWnd* w = CWnd::GetFocus();
  return w ? w->m_hWnd : nullptr;
}

HWND SetFocus(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  CWnd* previous = w ? w->SetFocus() : CWnd::GetFocus();
  return previous ? previous->m_hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->DestroyWindow() : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->ShowWindow(nCmdShow) : FALSE;
}

BOOL InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  if (!w) return FALSE;
  w->InvalidateRect(lpRect, bErase);
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  if (!w) return FALSE;
  w->GetClientRect(lpRect);
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  if (!w) return FALSE;
  w->GetWindowRect(lpRect);
  return TRUE;
}

BOOL IsWindowVisible(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->IsWindowVisible() : FALSE;
}

HWND GetParent(HWND hWnd)
{
  CWnd* w = CWnd::FromHandle(hWnd);
  CWnd* parent = w ? w->GetParent() : nullptr;
  return parent ? parent->m_hWnd : nullptr;
}
