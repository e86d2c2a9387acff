#pragma once
// CSingleInstanceGuard: one running instance per program folder. The guard's name is "m4r7vzq5,%08X" with the
// CRC-32 of the program's folder (the module path up to its last "\" or "/", taken over its UTF-16LE bytes);
// the guard is an exclusive lock on a file of that name in the user's lock folder. Two copies of the program in
// different folders run side by side; a second start from the same folder ends silently with exit code 0.
// The lock is the kernel's, so an instance that crashed leaves nothing behind that blocks the next start.
//
// Runs on the UI thread.

#include "platform/core/InstanceLock.h"
#include "platform/core/String.h"

class CSingleInstanceGuard
{
public:
  // Takes the running program's path.
  CSingleInstanceGuard();
  // Takes the given module path (the folder of locks may be given too; empty: the user's lock folder).
  explicit CSingleInstanceGuard(const CString& modulePath, const CString& lockFolder = CString());

  // TRUE when this process is now the one instance; FALSE when another instance of the same folder runs
  // or the lock cannot be made: the caller ends the process with exit code 0 and shows nothing.
  BOOL Check();
  // Lets another instance start (the restart at exit calls it before it starts the new process).
  void Release() { m_Lock.Release(); }
  bool IsHeld() const { return m_Lock.IsHeld(); }

  const CString& GetName() const { return m_StrName; }
  CString GetLockPath() const { return m_StrLockFolder + m_StrName; }

  // The guard's name for a module path: at most 1023 characters of the path are used; the folder is the
  // part before the last separator; a path without separator gives the CRC of zero bytes, 0.
  static CString MakeName(const CString& modulePath);

private:
  CString m_StrName;
  CString m_StrLockFolder;
  platform::CInstanceLock m_Lock;
};
