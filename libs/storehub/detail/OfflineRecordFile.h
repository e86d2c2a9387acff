#pragma once
// Loading and saving a file of fixed-size records (K-line and tick files): no header, whole records only.
// Record has kStoredSize, Encode(uint8_t*) and Decode(const uint8_t*, size_t).
//
// Runs on the caller's thread with the lock of the file's cache held.

#include <string>
#include <vector>

#include "libs/storehub/OfflineFileWriter.h"
#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineSeries.h"
#include "platform/core/ByteIO.h"

namespace storehub {

// Reads the whole records of the file into s (emptied first); a trailing partial record is ignored.
// Returns the outcome of the read: a file that exists but could not be read leaves s empty.
template <class Record>
EFileRead LoadRecordFile(const CString& path, Series<Record>& s)
{
  s.RemoveAll();
  std::string bytes;
  uint64_t length = 0;
  const EFileRead result = ReadStoredFile(path, bytes, length);
  if (result != EFileRead::Read) return result;
  const size_t count = bytes.size() / Record::kStoredSize;
  s.SetSize((INT_PTR)count, kSeriesGrowBy);
  platform::ByteReader r(bytes.data(), count * Record::kStoredSize);
  for (size_t k = 0; k < count; ++k) s[(INT_PTR)k].Decode(r);
  return result;
}

// Replaces the file by the records of s; false leaves the file as it was.
template <class Record>
bool SaveRecordFile(COfflineFileWriter& writer, const CString& path, const Series<Record>& s)
{
  std::vector<uint8_t> bytes;
  bytes.reserve((size_t)s.GetSize() * Record::kStoredSize);
  platform::ByteWriter w(bytes);
  for (const Record& record : s) record.Encode(w);
  return writer.ReplaceFile(path, bytes.data(), bytes.size());
}

// Two records with the same stored image.
template <class Record>
bool SameStoredImage(const Record& a, const Record& b)
{
  std::string ia, ib;
  platform::ByteWriter wa(ia), wb(ib);
  a.Encode(wa);
  b.Encode(wb);
  return ia == ib;
}

}  // namespace storehub
