#pragma once
// Opening an address in the user's browser (or the desktop's handler of its scheme). Only web addresses are
// handed on: anything else (a file, a program path, another scheme) could run what its value names.
//
// UI thread.

#include "platform/core/String.h"

namespace platform {

// TRUE when the address is an http or https address with a host.
bool IsWebAddress(const CString& address);
// Hands a web address to the desktop; FALSE (nothing opened) for any other value or when the desktop refused.
bool OpenWebAddress(const CString& address);

}  // namespace platform
