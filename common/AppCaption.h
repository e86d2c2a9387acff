#pragma once
// The caption of the program's message boxes: the application's name. The application registers where it comes
// from while it exists; dialogs below the application ask here.
//
// Threads: the UI thread only.

#include "platform/core/String.h"

// The source of the name; null when no application is there.
void SetAppCaptionSource(CString (*source)());
// The name, empty when there is none.
CString AppCaptionText();
// The name for a message box's caption: null when there is none (the box's default caption). The text stays
// valid until the next call.
const wchar_t* AppMessageCaption();
