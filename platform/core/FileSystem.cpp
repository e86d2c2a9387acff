/*
 * Lets callers use Windows paths and file calls on a POSIX file system. A wide path becomes UTF-8
 * with '/' separators, ResolveCase matches it to the names on disk, and the result goes to the
 * system call; paths handed back pass through WindowsPath. The functions with Windows names build
 * on the platform helpers and turn errno into the thread's last error. Relative paths depend on
 * the current folder, which the whole process shares.
 */
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"

namespace platform {

namespace {

bool Exists(const std::string& p)
{
  // lstat does not follow links, so a link whose target is gone counts as existing. PathFileExists
  // takes over this answer, while PathIsDirectory follows the link.
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// ASCII case folding, as the Windows file systems compare names (Chinese has no case).
bool SameNameIgnoringCase(const char* a, const std::string& b)
{
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
    if (x != y) return false;
  }
  // Both names must end together, or "data" would match "data1". Bytes outside A-Z, including
  // those of multi-byte UTF-8 characters, are compared exactly.
  return !a[i] && i == b.size();
}

// The entry of folder dir whose name equals name without regard to case; the smallest such name
// when several do, so the choice does not depend on the directory order.
bool FindIgnoringCase(const std::string& dir, const std::string& name, std::string& found)
{
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    // Comparison is by bytes and capitals come first, so a search for "DATA" among "Data" and
    // "data" finds "Data".
    if (SameNameIgnoringCase(e->d_name, name) && (!any || found > e->d_name)) {
      found = e->d_name;
      any = true;
    }
  }
  closedir(d);
  return any;
}

std::string Join(const std::string& dir, const std::string& name)
{
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string ResolveCase(const std::string& path)
{
  // A path that exists as written wins over names that differ in case, and costs a single lstat.
  if (path.empty() || Exists(path)) return path;
  std::string out = path[0] == '/' ? "/" : "";
  bool resolving = true;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string next = Join(out, part);
    // Only a component that is not there as written costs a folder listing. If /srv/data exists,
    // "/srv/DATA/New.txt" becomes "/srv/data/New.txt": the folder is corrected and the unknown
    // file name is kept, so a new file lands in the existing folder.
    if (resolving && part != "." && part != ".." && !Exists(next)) {
      std::string found;
      if (FindIgnoringCase(out, part, found)) next = Join(out, found);
      else resolving = false;  // the rest does not exist: keep it as written
    }
    out = next;
  }
  // Splitting at '/' loses a final slash, so it is put back here.
  if (path.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string RealPath(const std::string& p)
{
  char buf[PATH_MAX];
  // realpath needs an existing path; when it fails, the caller gets the input back unchanged.
  return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

std::string ExecutableNativePath()
{
  std::vector<char> buf(PATH_MAX);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink neither adds a terminator nor tells when it cuts the text. A result that fills the
    // buffer may be cut, so it is accepted only when shorter, and otherwise the buffer doubles.
    if ((size_t)n < buf.size()) return std::string(buf.data(), (size_t)n);
    buf.resize(buf.size() * 2);
  }
}

std::string FolderOf(const std::string& p)
{
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return std::string();
  // The root keeps its slash: "/prog" gives "/", "/opt/prog" gives "/opt", and a name without a
  // slash gives an empty string.
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

// Copies text into a Windows-style buffer; see GetCurrentDirectory in the header.
DWORD CopyOut(const CString& text, DWORD bufferLength, LPTSTR buffer)
{
  DWORD len = (DWORD)text.GetLength();
  // The length needed includes the terminator, the length returned on success does not. For the 5
  // characters of "\\tmp\\", a buffer of 5 gets 6 back and stays untouched; a buffer of 6 is
  // filled and 5 is returned.
  if (!buffer || bufferLength <= len) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return len + 1;
  }
  std::wmemcpy(buffer, text.GetString(), len + 1);
  return len;
}

}  // namespace

std::string NativePathAsWritten(const wchar_t* path)
{
  // A null path is treated as empty. Nothing here looks at the disk, so the spelling of the name
  // stays as given.
  std::string p = WideToUtf8(path ? path : L"");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string NativePath(const wchar_t* path) { return ResolveCase(NativePathAsWritten(path)); }

CString WindowsPath(std::string_view nativePath)
{
  CString p(Utf8ToWide(nativePath));
  p.Replace(L'/', L'\\');
  return p;
}

CString GetExecutablePath() { return WindowsPath(ExecutableNativePath()); }

CString GetExecutableFolder() { return WindowsPath(FolderOf(ExecutableNativePath())); }

CString GetModuleFolder(const void* addressInModule)
{
  Dl_info info{};
  if (!addressInModule || !dladdr(addressInModule, &info) || !info.dli_fname) return CString();
  std::string file = info.dli_fname;
  std::string real = RealPath(file);
  // For the main program dladdr may report the name it was started by, which RealPath cannot
  // always make absolute; the path of the executable then stands in.
  if (real.empty() || real[0] != '/') real = ExecutableNativePath();
  return WindowsPath(FolderOf(real));
}

BOOL CreateDirectoryTree(const wchar_t* path)
{
  std::string p = NativePath(path);
  std::string target = p;
  BOOL ok = TRUE;
  // Each prefix that ends at a slash or at the end of the path is one folder to check. "a/b" gives
  // "a" at i = 1 and "a/b" at i = 3. Starting at 1 steps over the leading slash of an absolute
  // path.
  for (size_t i = 1; i <= target.size(); ++i) {
    if (i < target.size() && target[i] != '/') continue;
    std::string folder = target.substr(0, i);
    if (folder.empty() || folder == "." || folder == "..") continue;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        ok = FALSE;
      }
      continue;
    }
    // EEXIST is no failure: another thread or process may have made the folder since the stat
    // above.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      SetLastErrorFromErrno();
      ok = FALSE;
    }
  }
  return ok;
}

CString GetTempFolder()
{
  const char* dir = getenv("TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp";
  // The result ends in a separator, so a file name can be appended directly: "/tmp" is returned as
  // "\\tmp\\".
  if (d.back() != '/') d += '/';
  return WindowsPath(d);
}

CString GetCurrentFolder()
{
  std::vector<char> buf(PATH_MAX);
  while (!getcwd(buf.data(), buf.size())) {
    // ERANGE means that the buffer is too short, so it grows and the call is repeated; other
    // errors end the search with an empty string.
    if (errno != ERANGE) {
      SetLastErrorFromErrno();
      return CString();
    }
    buf.resize(buf.size() * 2);
  }
  return WindowsPath(buf.data());
}

long long GetFileSizeOf(const wchar_t* path)
{
  struct stat st;
  // -1 stands for a missing path or one that is not a regular file, which keeps 0 for a file that
  // is empty. The last error is not set.
  if (stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return (long long)st.st_size;
}

}  // namespace platform

using platform::NativePath;

BOOL CreateDirectory(LPCTSTR path, void*)
{
  std::string p = NativePath(path);
  // mkdir makes the last component alone, and a folder that already exists is a failure here,
  // unlike in CreateDirectoryTree.
  if (mkdir(p.c_str(), 0777) != 0) {
    platform::SetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);  // missing parent: path not found
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path)
{
  if (rmdir(NativePath(path).c_str()) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFile(LPCTSTR path)
{
  std::string p = NativePath(path);
  struct stat st;
  // lstat looks at the link itself, so a link to a folder passes this test and is unlinked,
  // leaving the folder alone.
  if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);  // as Windows answers for a folder
    return FALSE;
  }
  if (unlink(p.c_str()) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath) { return MoveFileEx(existingPath, newPath, 0); }

BOOL MoveFileEx(LPCTSTR existingPath, LPCTSTR newPath, DWORD flags)
{
  std::string from = NativePath(existingPath), to = NativePath(newPath);
  struct stat st;
  // Reports a missing source before anything is renamed. st is used again below to decide whether
  // a copy may replace the rename.
  if (lstat(from.c_str(), &st) != 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  int rc;
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    rc = rename(from.c_str(), to.c_str());
  } else {
    // The kernel tests for an existing target and renames in one step, so a file that appears
    // there in the meantime is not overwritten.
    rc = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // File systems without no-replace renames.
      if (platform::Exists(to)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
      }
      rc = rename(from.c_str(), to.c_str());
    }
  }
  if (rc == 0) return TRUE;
  // errno is still the one the rename left. A rename cannot cross file systems, so a regular file
  // is copied if the caller allows it, and the source is removed only after the copy has
  // succeeded. Folders and links fail with the EXDEV error.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    // Without MOVEFILE_REPLACE_EXISTING the copy must refuse an existing target, just as the
    // rename would.
    if (!CopyFile(existingPath, newPath, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
    if (unlink(from.c_str()) != 0) {
      platform::SetLastErrorFromErrno();
      return FALSE;
    }
    return TRUE;
  }
  platform::SetLastErrorFromErrno(errno == EEXIST ? EEXIST : errno);
  return FALSE;
}

BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists)
{
  std::string from = NativePath(existingPath), to = NativePath(newPath);
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    platform::SetLastErrorFromErrno();
    return FALSE;
  }
  struct stat src, dst;
  // Opening a folder for reading succeeds, so the type has to be checked on the descriptor.
  if (fstat(in, &src) != 0 || S_ISDIR(src.st_mode)) {
    close(in);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Device and inode identify the file whatever path leads to it, so hard links and links to the
  // source are recognised too.
  if (stat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    // Copying a file onto itself would truncate it before reading.
    close(in);
    SetLastError(failIfExists ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  // The permission bits of the source, less the process umask, apply only when the target is
  // created; an existing target keeps its own.
  int out = open(to.c_str(), flags, src.st_mode & 0777);
  if (out < 0) {
    int err = errno;
    close(in);
    platform::SetLastErrorFromErrno(err == EEXIST ? EEXIST : err);
    if (err == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  int err = 0;
  for (;;) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      err = errno;
      break;
    }
    if (n == 0) break;
    // write may take fewer bytes than offered, so the rest of the block is offered again from done
    // onwards.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf.data() + done, (size_t)(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        ok = false;
        err = errno;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  close(in);
  // Some file systems report a failed write only at close, so its result counts. An error found
  // earlier is kept in preference to this one.
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) platform::SetLastErrorFromErrno(err);
  return ok;
}

BOOL PathFileExists(LPCTSTR path) { return path && *path && platform::Exists(NativePath(path)); }

BOOL PathIsDirectory(LPCTSTR path)
{
  struct stat st;
  return path && *path && stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL IsDirectoryPath(LPCTSTR path) { return PathIsDirectory(path); }

DWORD GetFileAttributes(LPCTSTR path)
{
  std::string p = NativePath(path);
  struct stat st;
  if (p.empty() || stat(p.c_str(), &st) != 0) {
    platform::SetLastErrorFromErrno(p.empty() ? ENOENT : errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attrs = 0;
  if (S_ISDIR(st.st_mode)) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  // access answers for the user running the process, so the same file can be read-only for one
  // user and not for another.
  if (access(p.c_str(), W_OK) != 0) attrs |= FILE_ATTRIBUTE_READONLY;
  std::string name = p;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  // Trailing slashes are gone by now, so "/home/u/.cfg/" gives ".cfg", which is marked hidden. The
  // names "." and ".." are not.
  name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") attrs |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is reported only when no other attribute applies.
  return attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer)
{
  CString dir = platform::GetCurrentFolder();
  // GetCurrentFolder has already set the last error, so 0 is enough to tell the caller.
  if (dir.IsEmpty()) return 0;
  return platform::CopyOut(dir, bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCTSTR path)
{
  if (chdir(NativePath(path).c_str()) != 0) {
    // A missing folder is reported as path not found, the same mapping as in CreateDirectory.
    platform::SetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size)
{
  std::string file;
  if (!module) {
    file = platform::ExecutableNativePath();
  } else {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    // The loader keeps an empty name for the main program, whose path then comes from
    // /proc/self/exe.
    file = map->l_name && *map->l_name ? platform::RealPath(map->l_name) : platform::ExecutableNativePath();
  }
  CString path = platform::WindowsPath(file);
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  DWORD len = (DWORD)path.GetLength();
  // For a path of 10 characters, size 8 stores 7 characters and a terminator and returns 8, while
  // size 11 holds it all and returns 10. A result equal to size therefore means that the path was
  // cut.
  if (len >= size) {
    std::wmemcpy(buffer, path.GetString(), size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;  // the whole buffer, as Windows reports truncation
  }
  std::wmemcpy(buffer, path.GetString(), len + 1);
  return len;
}

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer)
{
  // Follows the length rules of CopyOut: a return value above bufferLength is the size to allocate
  // for another call.
  return platform::CopyOut(platform::GetTempFolder(), bufferLength, buffer);
}
