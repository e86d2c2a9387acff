#include "platform/core/Crc32.h"

#include <climits>

#include <zlib.h>

namespace platform {

uint32_t Crc32(const void* data, size_t size, uint32_t crc)
{
  const Bytef* p = static_cast<const Bytef*>(data);
  uLong value = crc;
  if (!p) return crc;
  // zlib takes a uInt length; feed larger buffers in pieces.
  while (size > 0) {
    uInt chunk = size > UINT_MAX ? UINT_MAX : (uInt)size;
    value = crc32(value, p, chunk);
    p += chunk;
    size -= chunk;
  }
  return (uint32_t)value;
}

}  // namespace platform
