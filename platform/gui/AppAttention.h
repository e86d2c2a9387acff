#pragma once
// Whether the program is the active application, and asking for the user's attention on a window (its
// taskbar entry flashes or is marked, as the desktop does it).
//
// UI thread.

#include <functional>

class CWnd;

namespace platform {

// TRUE when one of the program's windows is the active window of the desktop.
bool IsApplicationActive();
// Asks for attention on the window's top-level window once (QApplication::alert); nothing without a window.
void AlertWindow(CWnd* pWnd);

// Whether showing the top-level window leaves the active window and the focus where they are (the
// desktop's "show without activating"); it holds for every later show until set again.
void SetShowWithoutActivating(CWnd* pWnd, bool quiet);

// Tests: answers IsApplicationActive instead of the desktop; an empty function restores the desktop's answer.
void SetApplicationActiveHook(std::function<bool()> hook);
// Tests: sees every AlertWindow call instead of the desktop; an empty function restores the desktop.
void SetAlertWindowHook(std::function<void(CWnd*)> hook);

}  // namespace platform
