#pragma once
// T_ClientHeader: the 28-byte header of every market packet (layout in WireTypes.h), and the header that
// a request starts with. Value type; any thread.

#include <cstdint>

#include "libs/linkhub/WireTypes.h"
#include "platform/core/ByteIO.h"
#include "platform/core/WinTypes.h"

struct T_ClientHeader
{
  uint16_t usMark = linkwire::kMark;
  uint8_t ucCompression = 0;
  uint8_t ucVersion = linkwire::kVersion;
  uint32_t uiLen = 0;      // total packet length - 12
  uint32_t uiOrgLen = 0;   // compressed answers: uncompressed total length - 12
  uint16_t usWireType = 0;
  uint32_t uiSerial = 0;
  uint32_t uiReplyTag = 0;
  uint8_t ucDirection = 0;
  uint8_t ucCodePage = 0;
  uint32_t uiReserved = 0;

  // Byte layout:
  //   0 u16 mark   2 u8 compression   3 u8 version   4 u32 uiLen   8 u32 uiOrgLen   12 u16 wire type
  //   14 u32 serial   18 u32 reply tag   22 u8 direction   23 u8 code-page flag   24 u32 reserved
  void Encode(platform::ByteWriter& w) const;
  // False (reader failed, header unchanged) when fewer than 28 bytes remain.
  bool Decode(platform::ByteReader& r);
  // Decodes the header at the start of bytes; false when fewer than 28 are available.
  static bool Peek(const void* bytes, long available, T_ClientHeader& header);
};

// A request header: mark 0x40, compression 15, version 1, both lengths 0, the wire type, the serial,
// reply tag 0, direction 0, code-page flag 1 (GBK), reserved 0. Always 1.
BOOL FillClientHeader(uint16_t wireType, uint32_t serial, T_ClientHeader& header);
