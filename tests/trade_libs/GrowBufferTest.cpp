/*
 * Checks how the buffer rounds its capacity to whole blocks, keeps its content while growing and
 * leaves it alone when growth is refused.
 */
#include <gtest/gtest.h>

#include "libs/ordrixapi/detail/GrowBuffer.h"

using ordrix::CGrowBuffer;

TEST(GrowBuffer, BlockIsForcedIntoItsRange)
{
  // Blocks under 1 act as 1 and blocks over 4096 as 4096; 1025 bytes in blocks of 1024 take two.
  struct Case
  {
    int block;
    int needed;
    int capacity;
  } cases[] = {{0, 10, 10}, {1024, 10, 1024}, {1024, 1025, 2048}, {5000, 10, 4096}, {-3, 7, 7}};
  for (const Case& c : cases)
  {
    CGrowBuffer buffer(c.block);
    ASSERT_TRUE(buffer.Grow(c.needed)) << c.block;
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.block;
  }
}

TEST(GrowBuffer, AppendKeepsContentAcrossGrowth)
{
  CGrowBuffer buffer(4);
  EXPECT_FALSE(buffer.Grow(0));
  ASSERT_TRUE(buffer.Append("abc", 3));
  ASSERT_TRUE(buffer.Append("defgh", 5));
  EXPECT_EQ(std::string(buffer.Data(), (size_t)buffer.Length()), "abcdefgh");
  EXPECT_EQ(buffer.Capacity(), 8);
  buffer.Free();
  EXPECT_EQ(buffer.Capacity(), 0);
  EXPECT_EQ(buffer.Length(), 0);
}

TEST(GrowBuffer, FailedGrowAddsNothingAndSaysSo)
{
  CGrowBuffer buffer(1024);
  buffer.SetLimit(6);
  ASSERT_TRUE(buffer.Append("abcd", 4));
  // 4 + 3 = 7 passes the limit of 6.
  EXPECT_FALSE(buffer.Append("efg", 3));
  EXPECT_EQ(std::string(buffer.Data(), (size_t)buffer.Length()), "abcd");
}
