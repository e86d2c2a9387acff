#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace platform {

bool WriteNewOwnerOnlyFile(const std::filesystem::path& path, const std::string& bytes)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool ok = ::fchmod(fd, 0600) == 0;  // whatever the process's umask made of the mode
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    ok = n > 0;
    done += n > 0 ? (size_t)n : 0;
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  return ok;
}

bool ReplaceFileContents(const std::filesystem::path& path, const std::string& bytes, bool ownerOnly)
{
  std::filesystem::path temp = path;
  temp += ".tmp";
  if (ownerOnly) {
    // A temporary left by an earlier failure is removed first: it may carry a wider mode.
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!WriteNewOwnerOnlyFile(temp, bytes))
      return false;
  } else {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // A full disk may show only when the last block is handed over at close: that counts as a failed write.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
