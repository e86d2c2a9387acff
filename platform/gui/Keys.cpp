#include "platform/gui/Keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/gui/WndInternal.h"

namespace {

SHORT Down(bool down) { return down ? (SHORT)0x8000 : 0; }

// The modifiers of the key event the key pipeline handles now, if any (UI thread).
struct KeyEventState
{
  bool active = false;
  unsigned modifiers = 0;
} g_keyEvent;

}  // namespace

namespace platform::detail {

KeyModifiersScope::KeyModifiersScope(unsigned qtModifiers)
    : m_hadPrevious(g_keyEvent.active), m_previous(g_keyEvent.modifiers)
{
  g_keyEvent.active = true;
  g_keyEvent.modifiers = qtModifiers;
}

KeyModifiersScope::~KeyModifiersScope()
{
  g_keyEvent.active = m_hadPrevious;
  g_keyEvent.modifiers = m_previous;
}

}  // namespace platform::detail

SHORT GetKeyState(int nVirtKey)
{
  if (!qGuiApp) return 0;
  const Qt::KeyboardModifiers mods =
      g_keyEvent.active ? Qt::KeyboardModifiers((int)g_keyEvent.modifiers) : QGuiApplication::keyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (nVirtKey) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return Down(mods & Qt::ShiftModifier);
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return Down(mods & Qt::ControlModifier);
    case VK_MENU: case VK_LMENU: case VK_RMENU: return Down(mods & Qt::AltModifier);
    case VK_LWIN: case VK_RWIN: return Down(mods & Qt::MetaModifier);
    case VK_LBUTTON: return Down(buttons & Qt::LeftButton);
    case VK_RBUTTON: return Down(buttons & Qt::RightButton);
    case VK_MBUTTON: return Down(buttons & Qt::MiddleButton);
    default: return 0;
  }
}

SHORT GetAsyncKeyState(int vKey)
{
  if (!qGuiApp) return 0;
  switch (vKey) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT:
      return Down(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
      return Down(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    case VK_MENU: case VK_LMENU: case VK_RMENU:
      return Down(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
    default:
      return GetKeyState(vKey);
  }
}

namespace platform {

UINT VirtualKeyFromQtKey(int key, bool keypad)
{
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (UINT)(key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      case Qt::Key_Enter: return VK_RETURN;
      default: break;  // navigation keys of the keypad map as usual
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (UINT)(key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (UINT)(key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (UINT)(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Punctuation by the key that carries it on a US keyboard, shifted or not.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

T_KeyModifiers CurrentKeyModifiers()
{
  T_KeyModifiers m;
  if (!g_keyEvent.active) return m;
  m.shift = (g_keyEvent.modifiers & Qt::ShiftModifier) != 0;
  m.ctrl = (g_keyEvent.modifiers & Qt::ControlModifier) != 0;
  m.alt = (g_keyEvent.modifiers & Qt::AltModifier) != 0;
  return m;
}

bool IsAnyModifierDown()
{
  const T_KeyModifiers m = CurrentKeyModifiers();
  return m.shift || m.ctrl || m.alt;
}

namespace {

bool TakesTypedText(const QWidget* widget)
{
  if (!widget || !widget->isEnabled()) return false;
  // A read-only field shows text and takes none: what is typed on it is a code for the frame.
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  // Any other control says so through the input method: a web page's view while one of its input fields (a
  // password field too) has the focus, and not while the page itself has it.
  return widget->testAttribute(Qt::WA_InputMethodEnabled) || widget->inputMethodQuery(Qt::ImEnabled).toBool();
}

}  // namespace

bool IsFocusInTextEntry() { return TakesTypedText(QApplication::focusWidget()); }

bool IsTextEntryWindow(HWND hWnd)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  const QWidget* widget = wnd ? wnd->GetWidget() : nullptr;
  if (!widget) return false;
  if (TakesTypedText(widget)) return true;
  const QWidget* focus = QApplication::focusWidget();
  return focus && widget->isAncestorOf(focus) && TakesTypedText(focus);
}

}  // namespace platform
