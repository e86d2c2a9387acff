/*
 * Carries out the CFile operations with POSIX calls on m_fd, which is -1 while the file is closed.
 * Open translates the flags and the path, then stores the descriptor and the name; the other
 * operations test m_fd first. Errors travel from errno through SetLastErrorFromErrno to
 * GetLastError, but GetPosition and GetLength answer 0 on failure and set no error.
 */
#include "platform/core/File.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"

namespace {

// Several errno values share one cause, and a value not listed becomes genericException. EISDIR
// counts as accessDenied, which is how Open reports a folder.
int CauseOf(int err)
{
  switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CFileException::accessDenied;
    case ENOSPC:
    case EDQUOT: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
  }
}

int LastSeparator(const CString& path)
{
  // ReverseFind gives -1 for a missing separator, so the later of the two wins. With neither
  // present the result is -1, and GetFileName then starts at 0 and keeps the whole path.
  return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
}

}  // namespace

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
  Close();
  int flags = O_CLOEXEC;
  // modeRead is 0 and cannot be tested as a bit, so reading is what remains when neither write bit
  // is set.
  if (openFlags & modeReadWrite) flags |= O_RDWR;
  else if (openFlags & modeWrite) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  if (openFlags & modeCreate) {
    flags |= O_CREAT;
    if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
  }
  auto openPath = [flags](const std::string& path) {
    int fd;
    do {
      fd = open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
  };
  // A name that opens as written is the one the case-insensitive lookup finds too, so only an open that fails
  // pays for the lookup (a stat per folder of the path). An open that may create looks up first: it must not
  // make a second file beside one whose name differs in case.
  const bool creates = (flags & O_CREAT) != 0;
  const std::string path = creates ? platform::NativePath(fileName) : platform::NativePathAsWritten(fileName);
  int fd = openPath(path);
  if (fd < 0 && !creates) {
    // The lookup makes system calls of its own that can change errno, so the error of the first
    // open is kept for the case where no other spelling is found.
    const int err = errno;
    const std::string resolved = platform::NativePath(fileName);
    if (resolved != path)
      fd = openPath(resolved);
    else
      errno = err;
  }
  struct stat st;
  // A read-only open of a folder succeeds on POSIX, so folders are turned away here. errno is set
  // after close, which could change it.
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    fd = -1;
    errno = EISDIR;
  }
  if (fd < 0) {
    int err = errno;
    platform::SetLastErrorFromErrno(err);
    if (error) {
      error->m_cause = CauseOf(err);
      error->m_lOsError = (LONG)GetLastError();
      error->m_strFileName = fileName ? fileName : L"";
    }
    return FALSE;
  }
  m_fd = fd;
  m_path = fileName ? fileName : L"";
  return TRUE;
}

void CFile::Close()
{
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  m_path.Empty();
}

UINT CFile::Read(void* buffer, UINT count)
{
  if (m_fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT done = 0;
  // read may deliver less than asked before the end of the file, so the loop goes on until count
  // is reached, read returns 0 or an error occurs. Bytes that arrived before an error are still
  // counted.
  while (done < count) {
    ssize_t n = read(m_fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      platform::SetLastErrorFromErrno();
      break;
    }
    if (n == 0) break;
    done += (UINT)n;
  }
  return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
  if (m_fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  UINT done = 0;
  while (done < count) {
    ssize_t n = write(m_fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk instead of being
      // retried forever.
      platform::SetLastErrorFromErrno(n < 0 ? errno : ENOSPC);
      return FALSE;
    }
    done += (UINT)n;
  }
  return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  // The comma expression gives a closed file the same path as a failed lseek. In a 100-byte file,
  // Seek(-10, end) returns 90.
  off_t pos = m_fd >= 0 ? lseek(m_fd, (off_t)offset, whence) : (errno = EBADF, -1);
  if (pos < 0) {
    platform::SetLastErrorFromErrno();
    return (ULONGLONG)-1;
  }
  return (ULONGLONG)pos;
}

ULONGLONG CFile::GetPosition() const
{
  off_t pos = m_fd >= 0 ? lseek(m_fd, 0, SEEK_CUR) : -1;
  return pos < 0 ? 0 : (ULONGLONG)pos;
}

ULONGLONG CFile::GetLength() const
{
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return 0;
  return (ULONGLONG)st.st_size;
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
  // ftruncate cuts the file or extends it with zero bytes, and leaves the file position where it
  // was.
  if (m_fd < 0 || ftruncate(m_fd, (off_t)newLength) != 0) {
    platform::SetLastErrorFromErrno(m_fd < 0 ? EBADF : errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CFile::Flush()
{
  if (m_fd < 0 || fsync(m_fd) != 0) {
    platform::SetLastErrorFromErrno(m_fd < 0 ? EBADF : errno);
    return FALSE;
  }
  return TRUE;
}

CString CFile::GetFileName() const { return m_path.Mid(LastSeparator(m_path) + 1); }

CString CFile::GetFileTitle() const
{
  CString name = GetFileName();
  int dot = name.ReverseFind(L'.');
  // A dot at index 0 does not start an extension: ".profile" stays whole, while "a.tar.gz" gives
  // "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::Rename(LPCTSTR oldName, LPCTSTR newName) { return MoveFile(oldName, newName); }

BOOL CFile::Remove(LPCTSTR fileName) { return DeleteFile(fileName); }
