#pragma once
// Taking over a dialog's child window by its id, as the class library's SubclassDlgItem does: the
// program's window is made in the child's place (rectangle, id, styles, text, font, visibility and
// stacking) and the former child window is destroyed; from then on the new window lives and dies as a
// child of the dialog (WM_DESTROY, then PostNcDestroy, where a window made with new may delete itself).
// A window of a control class (CButton, CStatic, CEdit, CComboBox, CListBox, CSpinButtonCtrl and what
// derives from them) is made by its class's Create with the former child's style and text, so its
// PreSubclassWindow runs as the control takes the child's place (a button's check state carries over after
// that). Any other window is made with CreateEx.
//
// Runs on the UI thread.

#include "platform/core/WinTypes.h"

class CWnd;

// FALSE when the parent has no child with that id or pWnd has a window already.
BOOL SubclassDlgItem(CWnd* pWnd, UINT nID, CWnd* pParent);
