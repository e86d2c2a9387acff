#pragma once
// Messages to every top-level window of the program at once, as the system broadcasts them to top-level
// windows. UI thread.

#include "platform/core/WinTypes.h"

// Sent to the top-level windows when the font table changed.
#define WM_FONTCHANGE 0x001D

namespace platform {

// Sends the message to every top-level window of the program, one after the other.
void SendMessageToTopLevelWindows(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace platform
