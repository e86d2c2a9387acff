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

// How handing a web address to the desktop ended.
struct T_WebOpenOutcome
{
  enum E_Result
  {
    EOpened,          // the desktop took it (its opener ended well, or still ran a browser after the watch)
    ENotWebAddress,   // not an http or https address with a host: nothing was handed on
    ENoOpener,        // neither the desktop's opener (xdg-open) nor a browser Qt knows is installed
    EOpenerNotRun,    // the opener is there but could not be started
    EOpenerFailed,    // the opener ended with the exit code below
  };
  E_Result m_eResult = EOpened;
  int m_iExitCode = 0;  // EOpenerFailed: xdg-open's code (1 usage, 2 no such file, 3 no program for it, 4 failed)
  CString m_StrOpener;  // the opener's path, when one was found
};
typedef std::function<void(const T_WebOpenOutcome& outcome)> WebOpenDone;
// Hands a web address to the desktop and tells how that ended, once, on the UI thread: at once when nothing
// can take it, else when the opener has ended (it is watched for a few seconds; one that still runs then, a
// browser it runs in the foreground, counts as opened). While a test opener is set (SetWebAddressOpener) it
// takes the address instead, its FALSE counting as an opener that failed with code 4.
// How long the opener is watched by default, in milliseconds.
constexpr int KWebOpenerWatchMs = 5000;
void OpenWebAddressReported(const CString& address, WebOpenDone done, int iWatchMs = KWebOpenerWatchMs);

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
