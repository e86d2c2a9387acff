#pragma once
// CInstanceLock: an exclusive lock on a file, held while the process runs; the stand-in for a named
// mutex that marks "one instance running". The lock is the kernel's (flock), so it goes away with the
// process however it ends, and a lock file left behind by a crash never blocks the next start. The
// descriptor is not inherited by processes this one starts.
//
// Used by one thread at a time.

#include "platform/core/String.h"

namespace platform {

class CInstanceLock
{
public:
  CInstanceLock() = default;
  ~CInstanceLock() { Release(); }
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // Creates the file when missing (mode 0600) and takes the lock without waiting. True when this object
  // now holds it; false when another holder has it (last error ERROR_ALREADY_EXISTS) or the file cannot
  // be opened (the system's error).
  bool Acquire(const CString& path);
  // Drops the lock (the file stays; a later Acquire reuses it). Nothing when not held.
  void Release();
  bool IsHeld() const { return m_fd >= 0; }

  // The folder for lock files of the current user: $XDG_RUNTIME_DIR when set, else the temporary folder;
  // with a trailing '\\'.
  static CString DefaultFolder();

private:
  int m_fd = -1;
};

}  // namespace platform
