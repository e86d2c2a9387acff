/*
 * Fills a FileIdentity from stat, which follows links, and leaves out untouched when the call
 * fails or finds something other than a regular file.
 */
#include "platform/core/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

bool GetFileIdentity(const std::string& nativePath, FileIdentity& out)
{
  struct stat st;
  if (::stat(nativePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  out.device = (uint64_t)st.st_dev;
  out.inode = (uint64_t)st.st_ino;
  out.size = (uint64_t)st.st_size;
  out.mtimeSec = (int64_t)st.st_mtim.tv_sec;
  out.mtimeNsec = (int64_t)st.st_mtim.tv_nsec;
  return true;
}

}  // namespace platform
