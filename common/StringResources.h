#pragma once
// The program's own string resources (what a resource script held on the original platform): numbered texts in
// the program's own language (Simplified Chinese). The application registers them at start-up; the language
// table falls back to them when no language file is loaded or a file lacks an id. UI thread.

#include "platform/core/String.h"

void RegisterStringResource(UINT id, const CString& text);
// False when no string of that id is registered; out is then left as it was.
bool LoadStringResource(UINT id, CString& out);
