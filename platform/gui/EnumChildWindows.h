#pragma once
// EnumChildWindows: every descendant window of a window, breadth first (direct children before their own
// children), as the Windows call walks them. Qt widgets inside a window that are not windows themselves are
// looked through, not reported. UI thread.

#include <functional>

#include "platform/core/WinTypes.h"

typedef BOOL (*WNDENUMPROC)(HWND hWnd, LPARAM lParam);

// Calls proc for each descendant until it returns FALSE. Returns TRUE when the walk was not stopped.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC proc, LPARAM lParam);

namespace platform {
// The same with any callable.
bool ForEachChildWindow(HWND hWndParent, const std::function<bool(HWND)>& visit);
}  // namespace platform
