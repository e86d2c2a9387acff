#pragma once
// Loading and saving a file of fixed-size records (K-line and tick files): no header, whole records only.
// Record has kStoredSize, Encode(uint8_t*) and Decode(const uint8_t*, size_t).
//
// Runs on the caller's thread; a save holds the lock of its file.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/storehub/OfflineFileWriter.h"
#include "libs/storehub/detail/OfflineFileIo.h"
#include "libs/storehub/detail/OfflineSeries.h"
#include "platform/core/ByteIO.h"

namespace storehub {

// Reads the whole records of the file into s (emptied first); a trailing partial record is ignored. A record
// type with a DecodeStored(data, count, out) decodes each piece in one call.
// Returns the outcome of the read: a file that exists but could not be read leaves s empty.
template <class Record>
EFileRead LoadRecordFile(const CString& path, Series<Record>& s)
{
  s.RemoveAll();
  uint64_t length = 0;
  const EFileRead result = ReadStoredFile(
      path, Record::kStoredSize, UINT64_MAX,
      [&s](const uint8_t* data, size_t size, uint64_t offset, uint64_t total) {
        if (offset == 0) s.SetSize((INT_PTR)(total / Record::kStoredSize), kSeriesGrowBy);
        const INT_PTR first = (INT_PTR)(offset / Record::kStoredSize);
        const INT_PTR count = (INT_PTR)(size / Record::kStoredSize);
        if constexpr (requires(const uint8_t* p, Record* out) { Record::DecodeStored(p, size_t{1}, out); }) {
          Record::DecodeStored(data, (size_t)count, s.GetData() + first);
        } else {
          platform::ByteReader r(data, size);
          for (INT_PTR k = 0; k < count; ++k) s[first + k].Decode(r);
        }
      },
      length);
  if (result != EFileRead::Read) s.RemoveAll();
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
