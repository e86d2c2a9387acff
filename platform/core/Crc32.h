#pragma once
// CRC-32 with the IEEE polynomial (reflected 0xEDB88320, initial and final XOR 0xFFFFFFFF), as zlib and
// the file formats the program exchanges compute it: Crc32("123456789") == 0xCBF43926. Pass the
// previous result as crc to continue over data that arrives in pieces. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
inline uint32_t Crc32(std::string_view bytes, uint32_t crc = 0) { return Crc32(bytes.data(), bytes.size(), crc); }

}  // namespace platform
