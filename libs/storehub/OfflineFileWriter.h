#pragma once
// COfflineFileWriter: how the offline store puts a file on the disk. A save never writes over a stored
// file in place: it writes the new content to a temporary file beside it ("<name>.tmp"), flushes that to
// the disk and renames it over the old file. A crash, a full disk or any failed write therefore leaves
// either the complete old file or the complete new one; a failed save removes its temporary file.
//
// WriteBytes is the seam: tests derive from this class to make a write fail part-way. The store calls
// ReplaceFile with the lock of that file held, on the thread that saves (the caller's thread for
// K-lines and ticks, the price writer thread for snapshots); the class keeps no state, so one object may
// serve every thread.

#include <cstddef>
#include <cstdint>

#include "platform/core/String.h"

class CFile;

class COfflineFileWriter
{
public:
  COfflineFileWriter() = default;
  virtual ~COfflineFileWriter() = default;
  COfflineFileWriter(const COfflineFileWriter&) = delete;
  COfflineFileWriter& operator=(const COfflineFileWriter&) = delete;

  // Replaces the file at path by exactly these bytes. False when anything failed; the file at path is
  // then as it was before the call.
  bool ReplaceFile(const CString& path, const uint8_t* data, size_t size);

  // The temporary file a save of path writes first.
  static CString TemporaryPath(const CString& path);

protected:
  // Writes size bytes at the current position of a file open for writing; false when not all of them
  // were written.
  virtual bool WriteBytes(CFile& file, const uint8_t* data, size_t size);
};
