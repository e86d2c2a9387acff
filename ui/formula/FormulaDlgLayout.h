#pragma once
// Helpers shared by the formula dialogs: rectangles given in dialog units, the message box with the
// application's name as caption, and the texts of the language table.
//
// UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Dialog.h"

class CStatic;

namespace formuladlg {

// The rectangle (x, y, width, height in dialog units) in the dialog's pixels.
CRect DlgRect(const CDialog& dialog, int x, int y, int cx, int cy);
// The dialog's client size for a template of cx x cy dialog units.
CSize DlgSize(const CDialog& dialog, int cx, int cy);
// CLanguage::GetText(key, text).
CString Text(const wchar_t* key, const wchar_t* text);
// A message box over the window with the application's name as caption.
int Message(HWND owner, const CString& text, UINT type);

// A colour cell (a CStaticSetColor, given as its static) inside a grey outline over the rectangle.
void CreateColourCell(CStatic& frame, CStatic& cell, CWnd* parent, const CRect& rect, UINT id);

}  // namespace formuladlg
