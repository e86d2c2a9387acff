#pragma once
// Windows virtual-key codes, the key state queries, and the mapping from Qt keys to virtual keys.
// Threads: GetKeyState reads the state of the last input event of the UI thread; call it there.

#include "platform/core/WinTypes.h"

typedef short SHORT;

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_PROCESSKEY 0xE5

// Key state: the high bit (0x8000, the value is negative) when the key is down. Known for the modifier
// keys and mouse buttons; other keys read as up.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);

namespace platform {

// The virtual-key code of a Qt key (Qt::Key); keypad tells a key of the numeric keypad. 0 when the key
// has no virtual-key code.
UINT VirtualKeyFromQtKey(int qtKey, bool keypad);
// The input event (key, mouse, wheel) being handled, by a number of its own (0 outside one): a handler
// that several routes offer the same key press recognises it as one.
unsigned long CurrentInputEventSerial();
// Whether the keyboard focus is in a control that takes typed text (a line or text edit, a spin box, an
// editable combo box): the keys that type or edit belong to it, not to a key router above it.
bool IsFocusInTextEntry();
// The same for a window: it takes typed text itself, or the focus is in such a control inside it.
bool IsTextEntryWindow(HWND hWnd);
// The Shift, Ctrl and Alt state of the key event being handled; all clear outside a key event (a call from a
// button, a timer or a message made by hand runs the bare key's meaning).
struct T_KeyModifiers
{
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
T_KeyModifiers CurrentKeyModifiers();
// Whether one of them is held: a key's bare meaning (F8 the next period) is not its meaning with a modifier
// (Shift+F8, an accelerator).
bool IsAnyModifierDown();

}  // namespace platform
