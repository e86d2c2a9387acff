#pragma once
// Field codec of the calculator's state file "TradeLoacate.plf": little-endian numbers, and texts as the utility
// object's scrambled records (GBK, each byte as two capital letters). The scrambling only hides the texts from a
// casual look; it protects nothing.
//
// A read never runs past the end of the file: a field that does not fit sets the damage flag of the file state
// and leaves the value as it was. UI thread only.

#include <cstdint>

#include "platform/core/String.h"

class CFile;

// Per-process state of the state file's reader: the old-format flag (set by a transaction in the old
// single-precision layout, read by the holdings that follow it) and the damage flag (a record cut by the file's
// end). The window clears both before it reads a file.
class CPlfFileState
{
public:
  void Reset()
  {
    m_bOldFormat = false;
    m_bDamaged = false;
    m_bTransactionSeen = false;
  }

  bool m_bOldFormat = false;
  bool m_bDamaged = false;
  // A transaction was read: its layout decides the holdings'. Without one (an empty first section) each
  // holding tells its layout by the same marker byte as a transaction.
  bool m_bTransactionSeen = false;
};

extern CPlfFileState g_PlfFileState;

namespace plf {

bool WriteInt32(CFile* file, int32_t value);
bool WriteUInt8(CFile* file, uint8_t value);
bool WriteFloat32(CFile* file, float value);
bool WriteFloat64(CFile* file, double value);
bool WriteText(CFile* file, const CString& text);

bool ReadInt32(CFile* file, int32_t& value);
bool ReadUInt8(CFile* file, uint8_t& value);
bool ReadFloat32(CFile* file, float& value);
bool ReadFloat64(CFile* file, double& value);
bool ReadText(CFile* file, CString& text);
// The byte `offset` bytes ahead of the position, the position unchanged; false (nothing marked) past the end.
bool PeekByte(CFile* file, int offset, uint8_t& value);

}  // namespace plf
