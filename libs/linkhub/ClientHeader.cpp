#include "libs/linkhub/ClientHeader.h"

void T_ClientHeader::Encode(platform::ByteWriter& w) const
{
  w.U16(usMark).U8(ucCompression).U8(ucVersion).U32(uiLen).U32(uiOrgLen).U16(usWireType).U32(uiSerial);
  w.U32(uiReplyTag).U8(ucDirection).U8(ucCodePage).U32(uiReserved);
}

bool T_ClientHeader::Decode(platform::ByteReader& r)
{
  if (!r.Ok() || r.Remaining() < (size_t)linkwire::kHeaderSize) return r.Skip(linkwire::kHeaderSize);
  usMark = r.ReadU16();
  ucCompression = r.ReadU8();
  ucVersion = r.ReadU8();
  uiLen = r.ReadU32();
  uiOrgLen = r.ReadU32();
  usWireType = r.ReadU16();
  uiSerial = r.ReadU32();
  uiReplyTag = r.ReadU32();
  ucDirection = r.ReadU8();
  ucCodePage = r.ReadU8();
  uiReserved = r.ReadU32();
  return true;
}

bool T_ClientHeader::Peek(const void* bytes, long available, T_ClientHeader& header)
{
  if (!bytes || available < linkwire::kHeaderSize) return false;
  platform::ByteReader r(bytes, linkwire::kHeaderSize);
  return header.Decode(r);
}

BOOL FillClientHeader(uint16_t wireType, uint32_t serial, T_ClientHeader& header)
{
  header = T_ClientHeader();
  header.usMark = linkwire::kMark;
  header.ucCompression = linkwire::kCompressRequested;
  header.ucVersion = linkwire::kVersion;
  header.usWireType = wireType;
  header.uiSerial = serial;
  header.ucDirection = linkwire::kDirRequest;
  header.ucCodePage = linkwire::kCodePageGbk;
  return TRUE;
}
