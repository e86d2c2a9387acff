#pragma once
// The program's sound player, registered with SetSoundPlayer (common/CommonUtil.h) at start: it plays a WAV
// file without waiting (QSoundEffect). A sound asked for while one plays is dropped, and a file that cannot be
// played (missing, not a WAV file, no audio device) stays silent. UI thread.

#include "platform/core/String.h"

// Registers the player; UninstallSoundPlayer takes it away again and stops what plays.
void InstallSoundPlayer();
void UninstallSoundPlayer();
// Plays the file now unless a sound plays; false when it was dropped or cannot be played.
bool PlayWavFile(const CString& file);
