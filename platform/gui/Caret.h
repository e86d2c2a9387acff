#pragma once
// The caret: one blinking bar per program, in the window that created it last (CWnd::CreateSolidCaret,
// CreateGrayCaret, ShowCaret, HideCaret, SetCaretPos, GetCaretPos, and the free functions below).
// ShowCaret and HideCaret count: a caret hidden twice needs two ShowCaret calls. It blinks every
// GetCaretBlinkTime milliseconds (530 at first) and goes with its window or with DestroyCaret.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/Wnd.h"

class QWidget;

BOOL CreateCaret(HWND hWnd, void* hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);

namespace platform {
// The widget that draws the caret (nullptr without one); for tests.
QWidget* CaretWidget();
}  // namespace platform
