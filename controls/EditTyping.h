#pragma once
// Typing into the program's filtering edits. Their WM_CHAR handlers decide every typed character
// themselves: one they let through is typed at once by TypeEditChar (so a check after the insertion can
// read the new text), one they refuse is dropped. The Qt control then must not see the key again:
// OnWidgetEvent of those edits consumes the key presses IsTypedCharEvent names.
//
// UI thread.

#include "platform/core/WinTypes.h"

class CEdit;
class QEvent;

namespace controls {

// The edit's own processing of a character, now: a printable character replaces the selection (within
// the edit's limit), backspace (8) deletes the selection or the character before the caret. Other
// control characters do nothing.
void TypeEditChar(CEdit* pEdit, UINT nChar);

// A key press or input-method text whose characters came to the edit as WM_CHAR: printable text,
// backspace and the Ctrl+letter control characters (the clipboard keys among them). Enter, Tab and
// Escape are not: they belong to the dialog.
bool IsTypedCharEvent(const QEvent* e);

}  // namespace controls
