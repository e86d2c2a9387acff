#pragma once
// MessageBeep: the desktop's warning sound of a kind (MB_ICONASTERISK, MB_ICONHAND, ...; 0xFFFFFFFF a plain
// beep). Tests install a hook that hears the beeps instead.
//
// UI thread (from another thread the beep is left out; a hook hears it all the same).

#include <functional>

#include "platform/core/WinTypes.h"

BOOL MessageBeep(UINT uType);

namespace platform {

// While set, MessageBeep calls the hook with the kind instead of sounding; empty restores the sound.
typedef std::function<void(UINT)> BeepHook;
void SetBeepHook(BeepHook hook);

}  // namespace platform
