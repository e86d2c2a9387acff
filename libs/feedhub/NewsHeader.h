#pragma once
// T_NewsHeader: the 22-byte header of every news packet (layout in NewsWireTypes.h). Value type; any
// thread.

#include <cstdint>

#include "libs/feedhub/NewsWireTypes.h"
#include "platform/core/ByteIO.h"

struct T_NewsHeader
{
  uint8_t ucMark = newswire::kMark;
  uint8_t ucVersion = newswire::kVersion;
  uint32_t uiBodyLen = 0;
  uint32_t uiDecodedLen = 0;
  uint16_t usWireType = 0;
  uint32_t uiSerial = 0;
  uint8_t ucFlags = 0;
  uint8_t ucReserved = 0;
  uint32_t uiReserved = 0;

  // Byte layout: 0 u8 mark   1 u8 version   2 u32 body length   6 u32 decoded length   10 u16 wire type
  // 12 u32 serial   16 u8 flags   17 u8 reserved   18 u32 reserved.
  void Encode(platform::ByteWriter& w) const;
  // False (reader failed, header unchanged) when fewer than 22 bytes remain.
  bool Decode(platform::ByteReader& r);
  // Decodes the header at the start of bytes; false when fewer than 22 are available.
  static bool Peek(const void* bytes, long available, T_NewsHeader& header);
};

// A request header: mark, version 1, both lengths 0, the wire type, the serial, flags 15, reserved 0.
// Always 1.
int FillNewsHeader(uint16_t wireType, uint32_t serial, T_NewsHeader& header);
