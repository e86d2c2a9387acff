// Key events as window messages: the Windows virtual-key messages and typed characters of a Qt key event,
// and the PreTranslateMessage chain they pass before they are handled.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/gui/Keys.h"
#include "platform/gui/WndInternal.h"

namespace {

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

}  // namespace

namespace platform::detail {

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

namespace {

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

}  // namespace

void EnsureAppFilter()
{
  static QPointer<QObject> installedFor;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installedFor == app) return;
  app->installEventFilter(new PreTranslateFilter(app));
  installedFor = app;
}

}  // namespace platform::detail
