// The fund-holdings block of the quote server, byte by byte: the stock header, the entry size, an entry's
// fields at their offsets, the holder counts and the end record.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/marketsim/FundHoldings.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

uint32_t FundLe32(const std::string& b, size_t at)
{
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | (uint8_t)b[at + (size_t)i];
  return v;
}

float FundLeFloat(const std::string& b, size_t at)
{
  const uint32_t bits = FundLe32(b, at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

TEST(FundHoldingsBlock, RecordsFollowTheLayout)
{
  const CMarketCatalog catalog;
  const std::string block = marketsim::FundHoldingsBlock(catalog);
  size_t at = 0;
  std::vector<int> holders;
  while (true) {
    ASSERT_LE(at + 52, block.size());
    const uint32_t entrySize = FundLe32(block, at + 48);
    if (entrySize == 0) {
      EXPECT_EQ(block.substr(at, 48), std::string(48, '\0'));
      at += 52;
      break;
    }
    EXPECT_EQ(FundLe32(block, at), 0u);
    EXPECT_EQ(FundLe32(block, at + 4), 1u);  // Shanghai A shares
    EXPECT_EQ(block.substr(at + 8, 6).size(), 6u);
    EXPECT_EQ(block[at + 14], '\0');  // six-digit code, zero-filled
    EXPECT_EQ(entrySize, 56u);
    const uint32_t length = FundLe32(block, at + 44);
    ASSERT_EQ(length % 56, 0u);
    const size_t entries = at + 52;
    ASSERT_LE(entries + length, block.size());
    float pie = 0;
    for (size_t e = entries; e < entries + length; e += 56) {
      EXPECT_NE(block[e + 4], '\0');       // a name
      EXPECT_EQ(block[e + 35], '\0');      // fits its 32 bytes
      EXPECT_GT(FundLeFloat(block, e + 36), 0.0f);
      EXPECT_GT(FundLeFloat(block, e + 40), 0.0f);
      EXPECT_LT(FundLeFloat(block, e + 40), 1.0f);
      pie += FundLeFloat(block, e + 52);
    }
    EXPECT_NEAR(pie, 1.0f, 1e-4);
    holders.push_back((int)(length / 56));
    at = entries + length;
  }
  EXPECT_EQ(at, block.size());
  EXPECT_EQ(holders, (std::vector<int>{11, 10, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(block.substr(8, 6), "600000");
}

}  // namespace
