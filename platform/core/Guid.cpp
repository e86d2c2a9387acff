#include "platform/core/Guid.h"

#include <sys/random.h>

bool CoCreateGuid(GUID* guid)
{
  if (!guid) return false;
  uint8_t bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) return false;
    got += (size_t)n;
  }
  guid->Data1 = (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
  guid->Data2 = (uint16_t)(bytes[4] << 8 | bytes[5]);
  guid->Data3 = (uint16_t)(((bytes[6] << 8 | bytes[7]) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  guid->Data4[0] = (uint8_t)((guid->Data4[0] & 0x3F) | 0x80);
  return true;
}
