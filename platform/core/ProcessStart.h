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
// A program started and watched for a while (StartWatchedProcess): its answer arrives on a pipe.
struct T_WatchedProcess
{
  int m_iAnswerFd = -1;  // readable once the answer is there; -1: the program was not started
  int m_iWatcherPid = -1;
};
// Starts the program as StartProcess does (arguments as they stand, no shell) and watches it for up to
// iWatchMs: the answer (ReadWatchedProcessAnswer) is its exit code when it ended within that time (127 when it
// could not be run, 128 + n when signal n ended it), or -1 when it still ran then; it goes on on its own either
// way and nothing is left to reap. Not through the test starter.
T_WatchedProcess StartWatchedProcess(const CString& path, const std::vector<CString>& args, int iWatchMs);
// Reads the answer once the descriptor is readable (it waits for it otherwise), closes the descriptor and reaps
// the watcher; -2 when no answer could be read.
int ReadWatchedProcessAnswer(const T_WatchedProcess& watched);

// The full path of the first executable file of that name in the folders of PATH; empty when there is none.
// A name with a "/" is taken as a path as it stands (when it is executable).
CString FindProgramOnPath(const CString& name);

}  // namespace platform
