#pragma once
// Reading stored files. Plain functions, usable from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/String.h"

namespace storehub {

enum class EFileRead
{
  Missing,  // no file at the path (or an empty path)
  Read,     // the file was read
  Failed,   // the file exists but could not be read whole
};

// One piece of a file being read: size bytes that lie at offset of the total bytes the read delivers.
using FilePieceTaker = std::function<void(const uint8_t* data, size_t size, uint64_t offset, uint64_t total)>;

// Reads the file in pieces of whole units (records) and hands each piece to take, in order; a trailing
// part shorter than a unit is not read, nor anything beyond maxBytes. length receives the file's full
// length when the result is Read. After Failed, take may have seen part of the file.
EFileRead ReadStoredFile(const CString& path, size_t unit, uint64_t maxBytes, const FilePieceTaker& take,
                         uint64_t& length);

// True when a file or folder of that name exists.
bool PathExists(const CString& path);

// Deletes a file; a failure is ignored.
void DeleteStoredFile(const CString& path);

}  // namespace storehub
