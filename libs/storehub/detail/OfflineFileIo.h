#pragma once
// Reading a stored file whole. Plain functions, usable from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/String.h"

namespace storehub {

enum class EFileRead
{
  Missing,   // no file at the path (or an empty path)
  Read,      // bytes hold the file (up to the size asked for)
  Failed,    // the file exists but could not be read; bytes are empty
};

// Reads the first min(file length, maxBytes) bytes of the file into bytes; length receives the file's
// full length (0 unless the result is Read).
EFileRead ReadStoredFile(const CString& path, std::string& bytes, uint64_t& length, size_t maxBytes = SIZE_MAX);

// True when a file or folder of that name exists.
bool PathExists(const CString& path);

// Deletes a file; a failure is ignored.
void DeleteStoredFile(const CString& path);

}  // namespace storehub
