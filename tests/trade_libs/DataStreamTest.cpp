/*
 * Checks how the byte buffer grows, drops bytes from its front and falls back to default sizes.
 * Each test sets the sizes first, then appends and consumes.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/weftio/detail/DataStream.h"

using weftio::CDataStream;

TEST(DataStream, GrowsInStepsAndGivesTheBufferBack)
{
  CDataStream stream;
  stream.SetSizes(1024, 10240);
  const std::string bytes(3000, 'a');
  EXPECT_EQ(stream.Append(bytes.data(), 3000), 3000);
  // 3000 bytes do not fit into the initial 1024, and one growth step of 10240 covers them.
  EXPECT_EQ(stream.GetCapacity(), 10240);
  EXPECT_TRUE(stream.Consume(3000));
  EXPECT_EQ(stream.GetCapacity(), 0);  // grown beyond the initial size: freed when empty
  EXPECT_EQ(stream.GetData(), nullptr);
}

TEST(DataStream, ConsumeFromTheFrontAndCompact)
{
  CDataStream stream;
  stream.SetSizes(8, 8);
  EXPECT_EQ(stream.Append("abcdef", 6), 6);
  EXPECT_TRUE(stream.Consume(4));
  EXPECT_EQ(std::string(stream.GetData(), 2), "ef");
  // 2 held and 4 new bytes fit into 8, but only 2 places are free behind "ef".
  EXPECT_EQ(stream.Append("ghij", 4), 4);  // moves the held bytes to the front instead of growing
  EXPECT_EQ(stream.GetCapacity(), 8);
  EXPECT_EQ(std::string(stream.GetData(), (size_t)stream.GetLength()), "efghij");
  EXPECT_FALSE(stream.Consume(7));
  EXPECT_EQ(stream.Append("x", 0), 0);
  EXPECT_TRUE(stream.Consume(6));
  EXPECT_EQ(stream.GetCapacity(), 8);  // at the initial size: kept
}

TEST(DataStream, SizesOfZeroTakeTheDefaults)
{
  CDataStream stream;
  stream.SetSizes(0, -1);
  EXPECT_EQ(stream.Append("a", 1), 1);
  EXPECT_EQ(stream.GetCapacity(), 1024);
  EXPECT_FALSE(stream.Grow(0));
}
