#pragma once
// Starting another program (in place of CreateProcess): the program file, its arguments and its working
// folder. The new process runs on its own; nothing waits for it. Tests replace the starter.

#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace platform {

typedef std::function<BOOL(const CString& path, const std::vector<CString>& args, const CString& folder)>
    ProcessStarter;
// An empty function restores the real starter.
void SetProcessStarter(ProcessStarter starter);
// TRUE when the program was started (the file exists and is executable).
BOOL StartProcess(const CString& path, const std::vector<CString>& args, const CString& folder);
// The full path of the first executable file of that name in the folders of PATH; empty when there is none.
// A name with a "/" is taken as a path as it stands (when it is executable).
CString FindProgramOnPath(const CString& name);

}  // namespace platform
