/*
 * Turns the news packet header into bytes and back, field by field in one fixed order, and
 * prepares headers for requests.
 */
#include "libs/feedhub/NewsHeader.h"

void T_NewsHeader::Encode(platform::ByteWriter& w) const
{
  w.U8(ucMark).U8(ucVersion).U32(uiBodyLen).U32(uiDecodedLen).U16(usWireType).U32(uiSerial);
  w.U8(ucFlags).U8(ucReserved).U32(uiReserved);
}

bool T_NewsHeader::Decode(platform::ByteReader& r)
{
  // The size is tested before the first read, so a short buffer never leaves the header half
  // filled; skipping more than remains puts the reader in its failed state.
  if (!r.Ok() || r.Remaining() < (size_t)newswire::kHeaderSize) return r.Skip(newswire::kHeaderSize);
  ucMark = r.ReadU8();
  ucVersion = r.ReadU8();
  uiBodyLen = r.ReadU32();
  uiDecodedLen = r.ReadU32();
  usWireType = r.ReadU16();
  uiSerial = r.ReadU32();
  ucFlags = r.ReadU8();
  ucReserved = r.ReadU8();
  uiReserved = r.ReadU32();
  return true;
}

bool T_NewsHeader::Peek(const void* bytes, long available, T_NewsHeader& header)
{
  if (!bytes || available < newswire::kHeaderSize) return false;
  platform::ByteReader r(bytes, newswire::kHeaderSize);
  return header.Decode(r);
}

int FillNewsHeader(uint16_t wireType, uint32_t serial, T_NewsHeader& header)
{
  // The reset drops whatever the caller's header held before, lengths included.
  header = T_NewsHeader();
  header.usWireType = wireType;
  header.uiSerial = serial;
  header.ucFlags = newswire::kFlagsRequestCompressed;
  return 1;
}
