#pragma once
// Identity of a file on disk (device, inode, size, modification time), so a program can tell whether the file
// it wrote last is still the one there: another program that replaced, rewrote or touched it changes one of
// these. Thread-safe.

#include <cstdint>
#include <string>

namespace platform {

struct FileIdentity
{
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  int64_t mtimeNsec = 0;
  bool operator==(const FileIdentity& o) const
  {
    return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
           mtimeNsec == o.mtimeNsec;
  }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// The identity of the regular file at a native (UTF-8) path; false when there is none.
bool GetFileIdentity(const std::string& nativePath, FileIdentity& out);

}  // namespace platform
