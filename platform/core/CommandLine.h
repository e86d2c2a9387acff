#pragma once
// The process's command line (in place of GetCommandLineW): the arguments after the program's name, as
// the process was started. Thread-safe.

#include <vector>

#include "platform/core/String.h"

namespace platform {

std::vector<CString> GetCommandLineArguments();

}  // namespace platform
