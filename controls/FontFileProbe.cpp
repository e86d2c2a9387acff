#include "controls/FontFileProbe.h"

#include <cctype>

#include "platform/core/File.h"

namespace {

// sfnt offset table (big-endian):
//   0  uint16 major version (1 for TrueType outlines)
//   2  uint16 minor version (0)
//   4  uint16 number of tables
//   6  uint16 search range, 8 entry selector, 10 range shift (not read)
// Table record, 16 bytes each from offset 12:
//   0  char[4] tag (a text that ends early at a zero byte)
//   4  uint32 checksum, 8 offset, 12 length (not read)
constexpr unsigned kOffsetTableSize = 12;
constexpr unsigned kTableRecordSize = 16;

unsigned ReadU16(const unsigned char* p) { return (unsigned)p[0] << 8 | p[1]; }

bool IsSignatureTag(const unsigned char* tag)
{
  static const char kTag[] = "dsig";
  for (int i = 0; i < 4; ++i)
    if (std::tolower(tag[i]) != kTag[i]) return false;
  return true;
}

}  // namespace

int HasDigitalSignatureTable(const wchar_t* path)
{
  if (!path || !*path) return 0;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::osSequentialScan)) return 0;
  const ULONGLONG size = file.GetLength();
  unsigned char header[kOffsetTableSize];
  if (size < kOffsetTableSize || file.Read(header, kOffsetTableSize) != kOffsetTableSize) return 0;
  if (ReadU16(header) != 1 || ReadU16(header + 2) != 0) return 0;
  const unsigned tables = ReadU16(header + 4);
  for (unsigned i = 0; i < tables; ++i) {
    // The record must lie wholly inside the file.
    if (kOffsetTableSize + (ULONGLONG)(i + 1) * kTableRecordSize > size) break;
    unsigned char record[kTableRecordSize];
    if (file.Read(record, kTableRecordSize) != kTableRecordSize) break;
    if (record[0] == 0) break;
    if (IsSignatureTag(record)) return 1;
  }
  return 0;
}
