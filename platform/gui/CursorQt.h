#pragma once
// Internal to the GUI layer and its tests (includes Qt): the Qt side of cursors (Cursor.h).

#include <QCursor>
#include <QImage>

#include "platform/gui/Cursor.h"

class QWidget;

namespace platform {

// The Qt cursor of a handle; nullptr for an unknown handle.
const QCursor* ToQCursor(HCURSOR hCursor);
// The cursor's picture (ARGB32), as drawn by the program.
QImage CursorImage(HCURSOR hCursor);
// The widget the next SetCursor applies to when no window has the capture (the window being sent
// WM_SETCURSOR or a mouse message); nullptr falls back to the widget under the mouse.
void SetCursorTarget(QWidget* widget);
// The cursor last shown over a widget by SetCursor or WM_SETCURSOR (nullptr when none).
HCURSOR CursorShownOver(const QWidget* widget);
// The widget SetCursor would apply to now.
QWidget* CursorTarget();
// Gives a widget back the cursor it had before SetCursor changed it (a Qt control's own).
void RestoreWidgetCursor(QWidget* widget);

}  // namespace platform
