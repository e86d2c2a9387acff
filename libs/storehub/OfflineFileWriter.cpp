#include "libs/storehub/OfflineFileWriter.h"

#include <algorithm>

#include "libs/storehub/detail/OfflineFilePaths.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

namespace {

// CFile writes take a 32-bit count.
constexpr size_t kWritePiece = 1u << 28;

}  // namespace

CString COfflineFileWriter::TemporaryPath(const CString& path) { return path + L".tmp"; }

bool COfflineFileWriter::WriteBytes(CFile& file, const uint8_t* data, size_t size)
{
  for (size_t done = 0; done < size;) {
    const UINT piece = (UINT)std::min(kWritePiece, size - done);
    if (!file.Write(data + done, piece)) return false;
    done += piece;
  }
  return true;
}

bool COfflineFileWriter::ReplaceFile(const CString& path, const uint8_t* data, size_t size)
{
  if (path.IsEmpty()) return false;
  storehub::CreatePathDirectories(path);
  const CString temporary = TemporaryPath(path);
  bool ok;
  {
    CFile file;
    ok = file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::shareExclusive);
    if (!ok) return false;
    // On the disk before the rename, so that a crash right after it cannot leave an empty file.
    ok = WriteBytes(file, data, size) && file.Flush();
  }
  if (ok) ok = MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFile(temporary);
  return ok;
}
