/*
 * Turns numbers into little-endian bytes and back whatever the machine's byte order, and hands
 * texts to the utility object. Number reads share one bounds check, which raises the damage flag
 * when the file is too short. The flag stays up until it is reset, so a caller can read a run of
 * fields and check once at the end.
 */
#include "features/profitloss/PlfCodec.h"

#include <cstring>

#include "common/UtilTool.h"
#include "platform/core/File.h"

// Shared by the record loaders: a transaction's layout steers the holdings after it, so two files
// must not be read interleaved.
CPlfFileState g_PlfFileState;

namespace plf {
namespace {

bool WriteBytes(CFile* file, const uint8_t* bytes, UINT count)
{
  return file && file->Write(bytes, count);
}

// Reads exactly count bytes; anything less marks the file damaged.
bool ReadBytes(CFile* file, uint8_t* bytes, UINT count)
{
  if (!file) return false;
  const ULONGLONG length = file->GetLength();
  const ULONGLONG position = file->GetPosition();
  // The position is compared with the length before the subtraction, which is unsigned and would
  // wrap to a huge count. With length 100 and position 98, a 4-byte read finds 2 bytes left and
  // fails without consuming them.
  if (position == (ULONGLONG)-1 || position > length || length - position < count || file->Read(bytes, count) != count) {
    g_PlfFileState.m_bDamaged = true;
    return false;
  }
  return true;
}

void PutLittleEndian(uint64_t bits, uint8_t* out, int count)
{
  // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < count; ++i) out[i] = (uint8_t)(bits >> (8 * i));
}

uint64_t GetLittleEndian(const uint8_t* in, int count)
{
  uint64_t bits = 0;
  // Widening comes before the shift, since a promoted int could not be shifted by 32 bits or more.
  for (int i = 0; i < count; ++i) bits |= (uint64_t)in[i] << (8 * i);
  return bits;
}

}  // namespace

bool WriteInt32(CFile* file, int32_t value)
{
  uint8_t bytes[4];
  PutLittleEndian((uint32_t)value, bytes, 4);
  return WriteBytes(file, bytes, 4);
}

bool WriteUInt8(CFile* file, uint8_t value)
{
  return WriteBytes(file, &value, 1);
}

bool WriteFloat32(CFile* file, float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  uint8_t bytes[4];
  PutLittleEndian(bits, bytes, 4);
  return WriteBytes(file, bytes, 4);
}

bool WriteFloat64(CFile* file, double value)
{
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint8_t bytes[8];
  PutLittleEndian(bits, bytes, 8);
  return WriteBytes(file, bytes, 8);
}

bool WriteText(CFile* file, const CString& text)
{
  return file && CUtilTool::Instance()->WriteScrambledText(file, text);
}

bool ReadInt32(CFile* file, int32_t& value)
{
  uint8_t bytes[4];
  if (!ReadBytes(file, bytes, 4)) return false;
  value = (int32_t)(uint32_t)GetLittleEndian(bytes, 4);
  return true;
}

bool ReadUInt8(CFile* file, uint8_t& value)
{
  return ReadBytes(file, &value, 1);
}

bool ReadFloat32(CFile* file, float& value)
{
  uint8_t bytes[4];
  if (!ReadBytes(file, bytes, 4)) return false;
  const uint32_t bits = (uint32_t)GetLittleEndian(bytes, 4);
  std::memcpy(&value, &bits, 4);
  return true;
}

bool ReadFloat64(CFile* file, double& value)
{
  uint8_t bytes[8];
  if (!ReadBytes(file, bytes, 8)) return false;
  const uint64_t bits = GetLittleEndian(bytes, 8);
  std::memcpy(&value, &bits, 8);
  return true;
}

bool ReadText(CFile* file, CString& text)
{
  // The utility's reader refuses a negative length and one larger than the bytes left.
  if (file && CUtilTool::Instance()->ReadScrambledText(file, text)) return true;
  g_PlfFileState.m_bDamaged = true;
  return false;
}

bool PeekByte(CFile* file, int offset, uint8_t& value)
{
  if (!file || offset < 0) return false;
  const ULONGLONG position = file->GetPosition();
  const ULONGLONG length = file->GetLength();
  if (position == (ULONGLONG)-1 || position + (ULONGLONG)offset >= length) return false;
  bool ok = file->Seek(offset, CFile::current) != (ULONGLONG)-1 && file->Read(&value, 1) == 1;
  // The position is restored even after a failed read, so the next field starts where it would
  // have without the peek.
  file->Seek((LONGLONG)position, CFile::begin);
  return ok;
}

}  // namespace plf
