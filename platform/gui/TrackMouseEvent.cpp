/*
 * Emulates hover tracking with a map from window to tracking record and one timer per window.
 * TrackMouseEvent adds a record and starts the timer; mouse moves store the latest flags and
 * point, and restart the timer when the pointer strays from its anchor. When the time is up, the
 * callback removes the record and posts WM_MOUSEHOVER. Leaving the window or cancelling also
 * removes the record and stops the timer.
 */
#include "platform/gui/TrackMouseEvent.h"

#include <cstdlib>
#include <map>

#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

struct HoverTracking
{
  UINT time = platform::DEFAULT_HOVER_TIME;
  WPARAM flags = 0;
  LPARAM point = 0;
  bool anchored = false;  // the count runs for the hover rectangle around anchor
  POINT anchor{0, 0};
};

// UI-thread state: the windows that track hovering.
std::map<HWND, HoverTracking>& Tracked()
{
  static auto* tracked = new std::map<HWND, HoverTracking>;
  return *tracked;
}

void Sweep()
{
  auto& tracked = Tracked();
  // Erase hands back the following iterator, so the walk survives the removal of destroyed
  // windows.
  for (auto it = tracked.begin(); it != tracked.end();) it = IsWindow(it->first) ? std::next(it) : tracked.erase(it);
}

void EndHover(HWND hWnd)
{
  Tracked().erase(hWnd);
  if (CWnd* wnd = CWnd::FromHandle(hWnd)) wnd->KillTimer(platform::HOVER_TIMER_ID);
}

void OnHoverElapsed(HWND hWnd, UINT, UINT_PTR, DWORD)
{
  auto it = Tracked().find(hWnd);
  if (it == Tracked().end()) return;
  // Copied because EndHover erases the entry that the iterator points to.
  const HoverTracking tracking = it->second;
  EndHover(hWnd);
  ::PostMessage(hWnd, WM_MOUSEHOVER, tracking.flags, tracking.point);
}

void StartHoverCount(HWND hWnd, UINT time)
{
  if (CWnd* wnd = CWnd::FromHandle(hWnd)) wnd->SetTimer(platform::HOVER_TIMER_ID, time, OnHoverElapsed);
}

}  // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
  if (!lpEventTrack || !IsWindow(lpEventTrack->hwndTrack)) return FALSE;
  Sweep();
  const HWND h = lpEventTrack->hwndTrack;
  const DWORD flags = lpEventTrack->dwFlags;
  if (flags & TME_QUERY) {
    lpEventTrack->dwFlags = TME_LEAVE | (Tracked().count(h) ? TME_HOVER : 0);
    return TRUE;
  }
  // Leave tracking needs no state here, so a request without TME_HOVER succeeds and changes
  // nothing.
  if (!(flags & TME_HOVER)) return TRUE;
  if (flags & TME_CANCEL) {
    EndHover(h);
    return TRUE;
  }
  HoverTracking& tracking = Tracked()[h];
  tracking.time = lpEventTrack->dwHoverTime == HOVER_DEFAULT ? platform::DEFAULT_HOVER_TIME : lpEventTrack->dwHoverTime;
  StartHoverCount(h, tracking.time);
  return TRUE;
}

namespace platform::detail {

void NoteMouseMoveForHover(HWND hWnd, WPARAM flags, LPARAM point)
{
  auto it = Tracked().find(hWnd);
  if (it == Tracked().end()) return;
  HoverTracking& tracking = it->second;
  tracking.flags = flags;
  tracking.point = point;
  // A pointer that stays within the hover rectangle keeps the count going: a hand resting on the mouse moves
  // it by a pixel now and then.
  const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  // Half of 4 is 2: with the anchor at x 10, positions 8 to 12 keep the count and 13 sets a new
  // anchor.
  const int half = (int)platform::HOVER_RECT_SIZE / 2;
  if (tracking.anchored && std::abs(at.x - tracking.anchor.x) <= half && std::abs(at.y - tracking.anchor.y) <= half)
    return;
  tracking.anchored = true;
  tracking.anchor = at;
  StartHoverCount(hWnd, tracking.time);
}

void NoteMouseLeaveForHover(HWND hWnd)
{
  if (Tracked().count(hWnd)) EndHover(hWnd);
}

}  // namespace platform::detail
