#include "libs/storehub/detail/OfflineFileIo.h"

#include <algorithm>

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

namespace storehub {

namespace {

// Files are read in pieces of at most this size (CFile reads take a 32-bit count).
constexpr size_t kReadPiece = 1u << 28;
// A stored series is far below this; a longer file is taken as unreadable rather than held in memory.
constexpr uint64_t kLongestStoredFile = 1ull << 31;

}  // namespace

EFileRead ReadStoredFile(const CString& path, std::string& bytes, uint64_t& length, size_t maxBytes)
{
  bytes.clear();
  length = 0;
  if (path.IsEmpty()) return EFileRead::Missing;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
    return PathFileExists(path) ? EFileRead::Failed : EFileRead::Missing;
  const ULONGLONG fileLength = file.GetLength();
  if (fileLength == (ULONGLONG)-1 || fileLength > kLongestStoredFile) return EFileRead::Failed;
  const size_t wanted = (size_t)std::min<ULONGLONG>(fileLength, maxBytes);
  bytes.resize(wanted);
  size_t done = 0;
  while (done < wanted) {
    const UINT piece = (UINT)std::min(kReadPiece, wanted - done);
    const UINT got = file.Read(&bytes[done], piece);
    if (got == 0) break;
    done += got;
  }
  if (done < wanted) {
    bytes.clear();
    return EFileRead::Failed;
  }
  length = fileLength;
  return EFileRead::Read;
}

bool PathExists(const CString& path) { return !path.IsEmpty() && PathFileExists(path); }

void DeleteStoredFile(const CString& path) { DeleteFile(path); }

}  // namespace storehub
