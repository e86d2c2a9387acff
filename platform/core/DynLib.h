#pragma once
// Run-time libraries with the Windows names, over dlopen. A library is loaded with RTLD_NOW |
// RTLD_LOCAL: every symbol is bound at load time (a library with a missing dependency fails to load
// rather than later) and its symbols do not leak into other libraries.
//
// A bare file name (no separator) is looked for in the program's own folder first, as Windows does,
// then along the loader's usual search path. Paths follow FileSystem.h ('\\' accepted).
//
// Failures set the thread's last error (ERROR_MOD_NOT_FOUND, ERROR_PROC_NOT_FOUND, ERROR_INVALID_HANDLE)
// and keep the loader's message for platform::GetLastLoadErrorText. Thread-safe.

#include <cstdint>

#include "platform/core/LastError.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// void (*)() so that casting it to the real function type raises no -Wcast-function-type warning.
typedef void (*FARPROC)();

HMODULE LoadLibrary(LPCTSTR fileName);
// name is the exported (unmangled, extern "C") symbol name.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// nullptr: the running program itself (its exported symbols and those of its libraries). A name: the
// handle of that library when it is already loaded, else nullptr. The handle needs no FreeLibrary.
HMODULE GetModuleHandle(LPCTSTR moduleName);

namespace platform {

// The loader's message for the last failed LoadLibrary / GetProcAddress on this thread.
CString GetLastLoadErrorText();

}  // namespace platform
