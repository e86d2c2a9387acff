#pragma once
// Hooks of the GUI layer for tests: they let a test drive what otherwise depends on time or on the desktop.
//
// Injected timers: a test fires a window's timer by id (FireWindowTimer) instead of waiting for it, and
// sees which timers a window runs with their intervals (GetWindowTimers). Sending WM_TIMER with the id to
// the window does the same for windows without a timer procedure; FireWindowTimer also calls the procedure
// given to SetTimer and fires only timers that are set, as the real tick would.
//
// Frame margins: offscreen windows have no decoration, so a test of a decorated window's geometry sets
// the widths a window manager would add around the client area.
//
// UI thread.

#include <cstddef>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

struct T_WindowTimer
{
  UINT_PTR id;
  UINT elapse;  // ms, as the timer runs (at least 10)
};

// Delivers the timer's tick now (WM_TIMER, or the timer procedure). FALSE when the window does not exist
// or runs no timer of this id.
BOOL FireWindowTimer(HWND hWnd, UINT_PTR nIDEvent);
// The timers the window runs, by id.
std::vector<T_WindowTimer> GetWindowTimers(HWND hWnd);

// Messages other threads have sent to windows (SendMessage, SendMessageTimeout) that the UI thread has
// not taken yet: a test waits for a worker's send to be queued before it moves a hand clock.
size_t CountSentMessagesWaiting();

// How many times the window has been painted (WM_PAINT delivered to it) since it was created: a test of a
// quiet page counts its windows' paints over a stretch of pushes to catch a window that repaints without end.
unsigned CountWindowPaints(HWND hWnd);

// Decoration widths around every decorated top-level window's client area, in place of the window
// manager's; Clear goes back to what the window manager reports.
void SetFakeFrameMargins(int left, int top, int right, int bottom);
void ClearFakeFrameMargins();

// How many times a frame has asked the window manager to move it with the mouse (CMDIFrameWnd::StartSystemMove):
// offscreen nothing moves, so a test of a caption counts the requests.
unsigned CountSystemMoveRequests();

// Runs the idle update now (the first idle pass), as the event loop does before it waits; nothing while a
// window holds the mouse.
void RunIdlePass();

// Texts drawn over one solid colour are copied from the pixels they left the last time over that colour (DCText.cpp).
// Off, every text goes through the painter (and the calling thread's kept texts are dropped): a test compares the
// two. The count is of texts copied so far, on any thread.
void SetBlendedTextCopies(bool on);
unsigned CountBlendedTextCopies();

// Slanted one-pixel lines of a plain pen, and lines of one pixel, are written straight into a picture of their own
// (DC.cpp). Off, the painter draws them: a test compares the two. The count is of slanted lines written straight so
// far, on any thread.
void SetDirectLines(bool on);
unsigned CountDirectLines();

}  // namespace platform
