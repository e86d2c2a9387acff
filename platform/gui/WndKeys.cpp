// Key events as window messages: the Windows virtual-key messages and typed characters of a Qt key event,
// and the PreTranslateMessage chain they pass before they are handled.

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Keys.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/WindowFrame.h"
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

PropagatingEvent* FindPropagating(const QEvent* e)
{
  for (auto it = g_layer.propagating.rbegin(); it != g_layer.propagating.rend(); ++it)
    if (it->event == e) return &*it;
  return nullptr;
}

bool RunPreTranslate(MSG* msg)
{
  if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg) != FALSE;
  return CWnd::WalkPreTranslateTree(nullptr, msg) != FALSE;
}

bool PreTranslateChain(CWnd* start, MSG* msg, const QEvent* e)
{
  // A Qt event handed on to parent widgets is pre-translated once: the entry lives while it propagates.
  if (PropagatingEvent* entry = e ? FindPropagating(e) : nullptr) {
    if (entry->pretranslated) return false;
    entry->pretranslated = true;
  }
  msg->hwnd = start->m_hWnd;
  return RunPreTranslate(msg);
}

KeyMessages TranslateKey(const QKeyEvent* ke)
{
  KeyMessages out;
  const Qt::KeyboardModifiers mods = ke->modifiers();
  const bool keypad = mods & Qt::KeypadModifier;
  const bool alt = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
  out.vk = platform::VirtualKeyFromQtKey(ke->key(), keypad);
  const bool press = ke->type() == QEvent::KeyPress;
  // A held key on X11 sends a release before every repeat; a held key sends no key-up until it is let go.
  if (!press && ke->isAutoRepeat()) return out;
  DWORD lp = 1;
  // Bits 16..23: the scan code, where views read it (Enter 28, the keypad's with the extended bit).
  if (out.vk == VK_RETURN) lp |= 28u << 16;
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
bool DeliverKey(CWnd* wnd, const KeyMessages& km, const QEvent* e, std::vector<UINT>* typed)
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
  // The characters of a key-down come after it, each through PreTranslateMessage before its window hears
  // it, as the message loop handles what TranslateMessage posts. An event handed on to parent widgets
  // does this once.
  PropagatingEvent* entry = e ? FindPropagating(e) : nullptr;
  const bool pretranslateChars = !entry || !entry->charsPretranslated;
  if (entry) entry->charsPretranslated = true;
  for (UINT ch : km.chars) {
    if (!IsWindow(h)) break;
    if (pretranslateChars) {
      MSG msg;
      msg.hwnd = h;
      msg.message = km.charMsg;
      msg.wParam = ch;
      msg.lParam = km.lParam;
      if (RunPreTranslate(&msg)) continue;
      if (!IsWindow(h)) break;
    }
    bool charPassed = false;
    WPARAM passedChar = 0;
    DeliverEx(wnd, km.charMsg, ch, km.lParam, &charPassed, &passedChar, typed != nullptr);
    if (typed && charPassed) typed->push_back((UINT)passedChar);
  }
  return passed;
}

namespace {

// The key that types a character: the control characters as their keys (Ctrl+letter for 1 to 26).
QKeyEvent KeyEventForChar(UINT ch, const QKeyEvent* original)
{
  if (original && original->text() == QString(QChar((char16_t)ch)))
    return QKeyEvent(QEvent::KeyPress, original->key(), original->modifiers(), original->text(), original->isAutoRepeat());
  switch (ch) {
    case 8: return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case 9: return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case 13: return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 27: return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    default: break;
  }
  if (ch >= 1 && ch <= 26)
    return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (int)(ch - 1), Qt::ControlModifier, QString(QChar((char16_t)ch)));
  const QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
  return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
}

// Gives the event to the widget's own class, past the layer (event filters and the window's messages).
void PassToWidget(QWidget* widget, QEvent* e)
{
  const QEvent* outer = g_layer.passThrough;
  g_layer.passThrough = e;
  static_cast<QObject*>(widget)->event(e);
  g_layer.passThrough = outer;
}

}  // namespace

void TypeIntoControl(QWidget* widget, const std::vector<UINT>& chars, const QEvent* e)
{
  if (e && e->type() == QEvent::InputMethod) {
    const auto* original = static_cast<const QInputMethodEvent*>(e);
    QString commit;
    for (UINT ch : chars) commit += QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
    QInputMethodEvent replacement(original->preeditString(), original->attributes());
    replacement.setCommitString(commit, original->replacementStart(), original->replacementLength());
    PassToWidget(widget, &replacement);
    return;
  }
  const auto* original = e ? static_cast<const QKeyEvent*>(e) : nullptr;
  QPointer<QWidget> alive(widget);
  for (UINT ch : chars) {
    if (!alive) return;
    QKeyEvent replacement = KeyEventForChar(ch, original);
    PassToWidget(widget, &replacement);
  }
}

namespace {

// A key that a frame around the widget binds as an accelerator is claimed before Qt's shortcuts (the menu
// bar's mnemonics): Qt then delivers it as a key press, and the pipeline translates it.
void ClaimAcceleratorKey(QWidget* widget, QKeyEvent* ke)
{
  if (QApplication::activePopupWidget()) return;
  CWnd* wnd = nullptr;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if ((wnd = CWnd::FromWidget(w))) break;
    if (w->isWindow()) break;
  }
  const UINT vk = wnd ? platform::VirtualKeyFromQtKey(ke->key(), ke->modifiers() & Qt::KeypadModifier) : 0;
  if (!vk) return;
  const Qt::KeyboardModifiers mods = ke->modifiers();
  for (; wnd; wnd = wnd->GetParent()) {
    if (wnd->IsFrameWnd() &&
        static_cast<CFrameWnd*>(wnd)->IsAcceleratorKey(vk, (mods & Qt::ShiftModifier) != 0,
                                                        (mods & Qt::ControlModifier) != 0, (mods & Qt::AltModifier) != 0)) {
      ke->accept();
      return;
    }
    const QWidget* w = wnd->GetWidget();
    if (!w || w->isWindow() || platform::IsFramed(wnd)) return;  // as far as the dialog, not its owner
  }
}

}  // namespace

namespace {

// Alt pressed and let go with no other key or button between opens the menu bar of the frame it was typed
// in, for the keyboard (CMDIFrameWnd::OpenMenuBarForKeyboard): the way to a menu whose Alt+letter an
// accelerator has taken. Watched here, where every key event passes, whichever window then takes it.
void TrackAltAlone(QWidget* receiver, const QEvent* e)
{
  const QEvent::Type type = e->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel)
      g_layer.altAlone = false;
    return;
  }
  const auto* ke = static_cast<const QKeyEvent*>(e);
  const bool alt = ke->key() == Qt::Key_Alt;
  if (type == QEvent::KeyPress) {
    if (!ke->isAutoRepeat()) g_layer.altAlone = alt && (ke->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
    return;
  }
  if (!alt || ke->isAutoRepeat() || !g_layer.altAlone) return;
  g_layer.altAlone = false;
  if (QApplication::activePopupWidget()) return;
  // Posted: the release finishes its way first.
  if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromWidget(receiver->window()))) {
    const HWND handle = frame->m_hWnd;
    QMetaObject::invokeMethod(qApp, [handle] {
      if (auto* target = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(handle))) target->OpenMenuBarForKeyboard();
    }, Qt::QueuedConnection);
  }
}

}  // namespace

namespace {

bool InNoFocusWindow(const QWidget* widget)
{
  const QWidget* top = widget ? widget->window() : nullptr;
  return top && top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

}  // namespace

// The application's notify hands these two every event of every object in the process, the web engine's
// among them, whose classes are built without run-time type information: the undefined-behaviour check of
// member calls cannot read their type and would report every call on them. Nothing here depends on their type
// beyond what QObject itself says (isWidgetType).
#define QLNX_ANY_QOBJECT __attribute__((no_sanitize("vptr")))

QLNX_ANY_QOBJECT QWidget* KeyRedirectTarget(QObject* receiver, const QEvent* e)
{
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
      break;
    default:
      return nullptr;
  }
  if (!receiver->isWidgetType() || QApplication::activePopupWidget()) return nullptr;
  auto* widget = static_cast<QWidget*>(receiver);
  if (!InNoFocusWindow(widget)) return nullptr;
  // The pop-up's parent window is the one typed in; with the pointer over the pop-up the window manager may
  // have taken the activation from it, and its own focus widget still is where the typing goes.
  QWidget* parent = widget->window()->parentWidget();
  QWidget* target = parent ? parent->window()->focusWidget() : nullptr;
  if (!target || InNoFocusWindow(target)) target = QApplication::focusWidget();
  return target && !InNoFocusWindow(target) ? target : nullptr;
}

// Input events of the application: the key pipeline runs here, once per key event, before Qt hands the
// event to the focus widget (and on to its parents).
QLNX_ANY_QOBJECT InputScope::InputScope(QObject* receiver, QEvent* e) : m_event(e)
{
  const QEvent::Type type = e->type();
  if (type == QEvent::ShortcutOverride) {
    m_event = nullptr;
    if (receiver->isWidgetType()) ClaimAcceleratorKey(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(e));
    return;
  }
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      break;
    default:
      m_event = nullptr;
      return;
  }
  if (type != QEvent::MouseMove) MarkIdleInput();
  if (type != QEvent::MouseMove && receiver->isWidgetType()) TrackAltAlone(static_cast<QWidget*>(receiver), e);
  // An event already on its way (Qt passing it to a parent) keeps its first entry.
  if (!receiver->isWidgetType() || FindPropagating(e)) {
    m_event = nullptr;
    return;
  }
  g_layer.propagating.push_back(PropagatingEvent{e, false, false, ++g_layer.inputEventSerial});
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return;

  auto* widget = static_cast<QWidget*>(receiver);
  // While a menu or another pop-up is open it has the keys.
  if (QApplication::activePopupWidget()) return;
  // The window around the receiver within its own top-level window; a Qt window of its own (a message
  // box, a Qt dialog) is not a window of ours, and its keys stay with it.
  CWnd* target = nullptr;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if ((target = CWnd::FromWidget(w))) break;
    if (w->isWindow()) break;
  }
  if (!target) return;
  auto* ke = static_cast<QKeyEvent*>(e);
  const KeyMessages km = TranslateKey(ke);
  if (!km.keyMsg) return;
  g_layer.propagating.back().pretranslated = true;
  MSG msg;
  msg.hwnd = target->m_hWnd;
  msg.message = km.keyMsg;
  msg.wParam = km.vk;
  msg.lParam = km.lParam;
  m_modifiers.emplace((unsigned)ke->modifiers());
  if (RunPreTranslate(&msg)) {
    e->accept();
    m_eaten = true;
  }
}

#undef QLNX_ANY_QOBJECT

InputScope::~InputScope()
{
  if (!m_event) return;
  for (auto it = g_layer.propagating.end(); it != g_layer.propagating.begin();) {
    --it;
    if (it->event == m_event) {
      g_layer.propagating.erase(it);
      break;
    }
  }
}

}  // namespace platform::detail

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
  for (CWnd* w = FromHandle(pMsg->hwnd); w;) {
    const HWND h = w->m_hWnd;
    if (w->PreTranslateMessage(pMsg)) return TRUE;
    if (!IsWindow(h)) return TRUE;  // the window died on the message: nothing is left to handle it
    if (h == hWndStop) break;
    // The chain ends at the top-level window: a dialog's keys and clicks do not reach the window that owns
    // it. A dialog with a frame of its own is the client inside that frame, whose parent is the owner.
    const QWidget* widget = w->GetWidget();
    if (!widget || widget->isWindow() || platform::IsFramed(w)) break;
    w = w->GetParent();
  }
  return FALSE;
}

unsigned long platform::CurrentInputEventSerial()
{
  using platform::detail::g_layer;
  return g_layer.propagating.empty() ? 0 : g_layer.propagating.back().serial;
}
