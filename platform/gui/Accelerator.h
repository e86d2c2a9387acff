#pragma once
// Accelerator tables: key combinations that become WM_COMMAND ids before the focus window sees the key.
// A frame translates its table in its PreTranslateMessage (FrameWnd.h). Tables are made from ACCEL
// entries, or from a menu's item texts: the part after "\t" ("新设屏幕(&N)\tCtrl+N") names the key.
//
// Which menu texts bind: a combination with Ctrl or Alt ("Ctrl+N", "Alt+O", "Ctrl+PgUp", "Ctrl+↑": the arrows
// may be written as arrows), or a function key
// with any modifiers ("Shift+F6", "F7"). A printable or editing key without Ctrl or Alt ("Shift+A", "Del")
// does not bind: it would take the key from every edit field of the frame. Texts that name no key (the
// keyboard-wizard codes "99122", "FX01") bind nothing.
//
// UI thread.

#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Messages.h"

class CMenu;

typedef void* HACCEL;

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
  BYTE fVirt;  // FVIRTKEY with FSHIFT, FCONTROL, FALT
  WORD key;    // virtual-key code
  WORD cmd;    // command id
};

HACCEL CreateAcceleratorTable(const ACCEL* paccel, int cAccel);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// Copies up to cAccelEntries entries (all when lpAccelDst is null: returns the count).
int CopyAcceleratorTable(HACCEL hAccelSrc, ACCEL* lpAccelDst, int cAccelEntries);
// For WM_KEYDOWN and WM_SYSKEYDOWN: when an entry matches the key and the Shift, Ctrl and Alt state, sends
// WM_COMMAND (HIWORD 1, the accelerator's mark) with its id to hWnd and returns non-zero. The first
// matching entry wins. Key-up and character messages of a translated key are left alone.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

namespace platform {

// The accelerator a menu text's key part names ("Ctrl+N", "Shift+F3"); false when it binds nothing (see
// above). Modifier and key names are matched without regard to case.
bool ParseAcceleratorText(const CString& keyText, WORD cmd, ACCEL& out);
// True when the table holds an entry for the key with exactly these modifiers.
bool AcceleratorMatches(HACCEL hAccel, UINT vk, bool shift, bool ctrl, bool alt);
// The accelerators of a menu's items, sub-menus included, in menu order.
std::vector<ACCEL> AcceleratorsFromMenu(const CMenu& menu);

}  // namespace platform
