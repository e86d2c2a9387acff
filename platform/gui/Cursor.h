#pragma once
// Mouse cursors: the standard cursors (IDC_ARROW, IDC_HAND, IDC_SIZEWE, ...) drawn by the program itself,
// so they look the same on every desktop; cursors made from bit masks (CreateCursor); and the program's own
// cursor resources, registered under their ids (RegisterCursor) and loaded with LoadCursor like any other.
//
// SetCursor shows a cursor at once over the window that has the mouse capture, else over the window under
// the mouse, until that window's next WM_SETCURSOR: before each mouse message a window gets WM_SETCURSOR
// (wParam its handle, lParam MAKELPARAM(HTCLIENT, the mouse message)); DefWindowProc first offers it to the
// parent (TRUE there ends it) and then shows the window class's cursor (the arrow unless the class was
// registered with another one). A handler that calls SetCursor and returns TRUE keeps its cursor.
//
// Runs on the UI thread.

#include "platform/core/WinTypes.h"

typedef void* HCURSOR;

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) ((LPTSTR)(uintptr_t)((WORD)(i)))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)
#endif

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// Hit-test codes (low word of WM_SETCURSOR's lParam).
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2

// A standard cursor (IDC_...) or a program cursor registered under the id; nullptr when there is none.
// hInstance is ignored.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// A cursor of nWidth x nHeight pixels from two 1-bit planes (rows padded to 16 bits, most significant bit
// first), combined as on the desktop: AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent,
// AND 1 XOR 1 inverted (shown black). nullptr for a size of 0 or more than 256, or missing planes.
HCURSOR CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const void* pvANDPlane,
                     const void* pvXORPlane);
// Frees a cursor of CreateCursor (standard and registered cursors stay). FALSE for anything else.
BOOL DestroyCursor(HCURSOR hCursor);
// Shows the cursor (nullptr hides it) and returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// The wait cursor over the whole program while an operation runs: Begin shows it (as an override of every
// window's cursor), End takes it back; nested pairs count, so only the outermost End restores the cursors.
void BeginWaitCursor();
void EndWaitCursor();
// TRUE while a wait cursor is shown.
BOOL IsWaitCursorShown();

namespace platform {

// Makes a cursor of CreateCursor the program's cursor resource nID (the registry owns it from then on;
// a cursor registered before under that id is freed). nullptr removes the id.
void RegisterCursor(UINT nID, HCURSOR hCursor);
// The hot spot of a cursor, (0, 0) for an unknown handle.
POINT GetCursorHotSpot(HCURSOR hCursor);

}  // namespace platform
