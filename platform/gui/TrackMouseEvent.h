#pragma once
// TrackMouseEvent: hover and leave tracking of a window. With TME_HOVER the window gets WM_MOUSEHOVER
// (wParam the MK_ flags, lParam the client point) once the pointer has rested in it for the hover time
// (HOVER_DEFAULT: the system's 400 ms) within the hover rectangle (HOVER_RECT_SIZE pixels square around where
// the count started); a move out of it restarts the count there, and leaving the window or the message ends the
// tracking. TME_LEAVE is always on in this layer: every window hears WM_MOUSELEAVE
// when the pointer leaves it. TME_CANCEL ends the tracking of the flags given.
//
// The hover count runs as a timer of the window (HOVER_TIMER_ID): tests fire it with
// platform::FireWindowTimer instead of waiting. UI thread.

#include "platform/core/WinTypes.h"
#include "platform/gui/NonClient.h"

#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

struct TRACKMOUSEEVENT
{
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) { return TrackMouseEvent(lpEventTrack); }

namespace platform {

// The window timer that counts the hover time.
const UINT_PTR HOVER_TIMER_ID = 0x7FFF0A11;
// The system's hover time in ms.
const UINT DEFAULT_HOVER_TIME = 400;
// The side of the hover rectangle in pixels (the system's 4 by 4).
const UINT HOVER_RECT_SIZE = 4;

namespace detail {
// The layer's mouse events: a move restarts the hover count, leaving ends the tracking.
void NoteMouseMoveForHover(HWND hWnd, WPARAM flags, LPARAM point);
void NoteMouseLeaveForHover(HWND hWnd);
}  // namespace detail

}  // namespace platform
