#pragma once
// The process's crash handler: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) it writes what
// the system offers, the signal and a backtrace of the crashing thread, to a new file in a folder, then
// lets the signal's default action end the process (a core file, when the system keeps them, still
// follows). The handler runs on the crashing thread, on its own stack, so a stack overflow is reported too.
//
// File name: "%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp" with the local year, month, day, hour, minute,
// second, milliseconds and a number from 0 to 99 (CrashFileName). A file that cannot be created is skipped.

#include <string>

#include "platform/core/String.h"

namespace platform {

// Installs the handler for the whole process; files go to folder (created by the caller). Installing
// again replaces the folder. False when the folder path is too long or a handler cannot be installed.
bool InstallCrashHandler(const CString& folder);

// The file name for a crash at the given local time fields with the random number 0 to 99.
std::string CrashFileName(int year, int month, int day, int hour, int minute, int second, int millis,
                          int random);

}  // namespace platform
