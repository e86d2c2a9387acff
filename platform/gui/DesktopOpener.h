#pragma once
// Opening an address in the user's browser (or the desktop's handler of its scheme). Only web addresses are
// handed on: anything else (a file, a program path, another scheme) could run what its value names.
//
// UI thread.

#include <functional>

#include "platform/core/String.h"

namespace platform {

// TRUE when the address is an http or https address with a host.
bool IsWebAddress(const CString& address);
// Hands a web address to the desktop; FALSE (nothing opened) for any other value or when the desktop refused.
bool OpenWebAddress(const CString& address);
// While set, OpenWebAddress hands a checked web address to the opener instead of the desktop (tests).
typedef std::function<bool(const CString& address)> WebAddressOpener;
void SetWebAddressOpener(WebAddressOpener opener);

// Opens a file the program wrote itself with the desktop's program for its type. Only a regular file inside
// folder (both resolved, links followed) is handed on, as a file address, never as a command line; FALSE
// (nothing opened) otherwise or when the desktop refused.
bool OpenLocalFile(const CString& path, const CString& folder);
// While set, OpenLocalFile hands the checked absolute path to the opener instead of the desktop (tests).
typedef std::function<bool(const CString& path)> LocalFileOpener;
void SetLocalFileOpener(LocalFileOpener opener);

// Opens a text file the user saved with the desktop's program for text: only an existing regular file whose
// name ends in ".txt" (any case) is handed on, through the local-file opener while one is set. FALSE otherwise.
bool OpenTextFile(const CString& path);
// Opens the folder that holds the file (an existing folder only), through the local-file opener while one is
// set. FALSE otherwise.
bool OpenFileFolder(const CString& path);

}  // namespace platform
