#include "libs/storehub/detail/OfflineFileIo.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

namespace storehub {

namespace {

// Pieces stay small so that a read reuses the same memory instead of faulting in a buffer as large
// as the file.
constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

EFileRead ReadStoredFile(const CString& path, size_t unit, uint64_t maxBytes, const FilePieceTaker& take,
                         uint64_t& length)
{
  length = 0;
  if (path.IsEmpty() || unit == 0) return EFileRead::Missing;
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone, &error))
    return error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath
               ? EFileRead::Missing
               : EFileRead::Failed;
  const ULONGLONG fileLength = file.GetLength();
  if (fileLength == (ULONGLONG)-1) return EFileRead::Failed;
  const uint64_t wanted = std::min<uint64_t>(fileLength, maxBytes) / unit * unit;
  const size_t piece = std::max<size_t>(1, kPieceBytes / unit) * unit;
  // Not cleared first: every byte handed on has been read into it.
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<uint64_t>(1, std::min<uint64_t>(piece, wanted))]);
  for (uint64_t done = 0; done < wanted;) {
    const UINT ask = (UINT)std::min<uint64_t>(piece, wanted - done);
    if (file.Read(buffer.get(), ask) != ask) return EFileRead::Failed;
    take(buffer.get(), ask, done, wanted);
    done += ask;
  }
  length = fileLength;
  return EFileRead::Read;
}

bool PathExists(const CString& path) { return !path.IsEmpty() && PathFileExists(path); }

void DeleteStoredFile(const CString& path) { DeleteFile(path); }

}  // namespace storehub
