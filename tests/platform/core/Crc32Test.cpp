#include <gtest/gtest.h>

#include <string>

#include "platform/core/Crc32.h"

namespace {

TEST(Crc32Test, KnownValuesAndPieces)
{
  struct Case
  {
    std::string data;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0u},
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(3, '\0'), 0xFF41D912u},
  };
  for (const auto& c : cases) EXPECT_EQ(c.crc, platform::Crc32(c.data)) << c.data;
  uint32_t crc = platform::Crc32("12345", 5);
  EXPECT_EQ(0xCBF43926u, platform::Crc32("6789", 4, crc));
  EXPECT_EQ(0u, platform::Crc32(nullptr, 10));
}

}  // namespace
