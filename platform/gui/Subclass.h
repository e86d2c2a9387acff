#pragma once
// Taking over a dialog's child window by its id, as the class library's SubclassDlgItem does: the
// program's window is made in the child's place (rectangle, id, styles, text, font, visibility and
// stacking) and the former child window is destroyed; from then on the new window lives and dies as a
// child of the dialog (WM_DESTROY, then PostNcDestroy, where a window made with new may delete itself).
// For windows that paint themselves; the layer's Qt controls are made with their own Create.
//
// Runs on the UI thread.

#include "platform/core/WinTypes.h"

class CWnd;

// FALSE when the parent has no child with that id or pWnd has a window already.
BOOL SubclassDlgItem(CWnd* pWnd, UINT nID, CWnd* pParent);
