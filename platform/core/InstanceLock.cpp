#include "platform/core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"

namespace platform {

bool CInstanceLock::Acquire(const CString& path)
{
  Release();
  const std::string native = NativePathAsWritten(path);
  const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
  {
    SetLastErrorFromErrno();
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
  {
    ::close(fd);
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  m_fd = fd;
  return true;
}

void CInstanceLock::Release()
{
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

CString CInstanceLock::DefaultFolder()
{
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && ::access(runtime, W_OK) == 0)
  {
    CString folder = WindowsPath(runtime);
    if (folder.Right(1) != L"\\") folder += L'\\';
    return folder;
  }
  return GetTempFolder();
}

}  // namespace platform
