#include "libs/storehub/detail/OfflineFileIo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

namespace storehub {

namespace {

// Pieces stay small so that a read reuses the same memory instead of faulting in a buffer as large
// as the file.
constexpr size_t kPieceBytes = 64 * 1024;

// The piece buffer of this thread, kept from one read to the next: a whole-market read (a file per
// merchandise on every screening worker) allocates it once per thread instead of once per file. A read
// takes it out of its place for its length, so a taker that reads another file gets a buffer of its own.
thread_local std::vector<uint8_t> t_pieceBuffer;

struct T_PieceBufferLoan
{
  T_PieceBufferLoan() : bytes(std::exchange(t_pieceBuffer, {})) {}
  ~T_PieceBufferLoan()
  {
    if (bytes.capacity() > t_pieceBuffer.capacity()) t_pieceBuffer = std::move(bytes);
  }
  T_PieceBufferLoan(const T_PieceBufferLoan&) = delete;
  T_PieceBufferLoan& operator=(const T_PieceBufferLoan&) = delete;
  std::vector<uint8_t> bytes;
};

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
  // Not cleared between reads: every byte handed on has been read into it.
  T_PieceBufferLoan loan;
  std::vector<uint8_t>& buffer = loan.bytes;
  const size_t need = (size_t)std::max<uint64_t>(1, std::min<uint64_t>(piece, wanted));
  if (buffer.size() < need) buffer.resize(need);
  for (uint64_t done = 0; done < wanted;) {
    const UINT ask = (UINT)std::min<uint64_t>(piece, wanted - done);
    if (file.Read(buffer.data(), ask) != ask) return EFileRead::Failed;
    take(buffer.data(), ask, done, wanted);
    done += ask;
  }
  length = fileLength;
  return EFileRead::Read;
}

bool PathExists(const CString& path) { return !path.IsEmpty() && PathFileExists(path); }

void DeleteStoredFile(const CString& path) { DeleteFile(path); }

}  // namespace storehub
