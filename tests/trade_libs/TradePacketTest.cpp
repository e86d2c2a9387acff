/*
 * Checks the packet layer from the header outwards: encoding and decoding the 32 bytes, judging
 * whether a header is usable, scrambling a body with the key, and parsing that key from text. The
 * final test joins these steps by building a whole packet, decoding its header and unscrambling
 * its body.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/ordrixapi/detail/TradePacket.h"

using namespace ordrix;

namespace {

TradeKey TestKey()
{
  TradeKey key;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_TRUE(ParseTradeKey("0123456789abcdef", &key));
  return key;
}

}  // namespace

TEST(TradePacket, HeaderIsBigEndianAtFixedOffsets)
{
  T_TradePacketHeader header;
  header.function = 301;
  // Four different bytes, so a wrong byte order shows.
  header.bodyLength = 0x01020304;
  header.bodyLengthAgain = 0x01020304;
  header.sequence = 9999999;
  header.threadId = 9;
  header.sessionNo = 123;
  unsigned char bytes[kTradeHeaderSize];
  EncodeTradeHeader(header, bytes);
  // 301 is 0x012D and 9999999 is 0x0098967F, highest byte first. Bytes 16 to 19 and the last four
  // belong to nothing set above, so they pin what a default header sends.
  const unsigned char expected[kTradeHeaderSize] = {0x23, 0x24, 0x01, 0x2D, 1, 2, 3, 4, 1, 2, 3, 4, 0x00, 0x98, 0x96, 0x7F,
                                                    1,    0,    0,    1,    0, 0, 0, 9, 0, 0, 0, 123, 0,  0,    0,    1};
  EXPECT_EQ(std::string((const char*)bytes, sizeof(bytes)), std::string((const char*)expected, sizeof(expected)));

  T_TradePacketHeader back;
  // One byte short of a full header is refused.
  EXPECT_FALSE(DecodeTradeHeader(bytes, 31, &back));
  ASSERT_TRUE(DecodeTradeHeader(bytes, 32, &back));
  EXPECT_EQ(back.function, 301);
  EXPECT_EQ(back.bodyLength, 0x01020304u);
  EXPECT_EQ(back.sequence, 9999999u);
  EXPECT_EQ(back.threadId, 9u);
  EXPECT_EQ(back.sessionNo, 123u);
}

TEST(TradePacket, ReaderChecksMagicAndMarkers)
{
  // With marker19 at 1, flags of 4 or a marker17 of 3 make the header unusable. With marker19 at 0
  // or 7 the same fields pass even at 4 or 9. The swapped magic is refused.
  struct Case
  {
    uint16_t magic;
    uint8_t flags;
    uint8_t marker17;
    uint8_t marker19;
    bool usable;
  } cases[] = {
    {0x2324, 1, 0, 1, true},  {0x2423, 1, 0, 1, false}, {0x2324, 4, 0, 1, false}, {0x2324, 3, 2, 1, true},
    {0x2324, 1, 3, 1, false}, {0x2324, 4, 0, 0, true},  {0x2324, 9, 9, 7, true},
  };
  for (const Case& c : cases)
  {
    T_TradePacketHeader header;
    header.magic = c.magic;
    header.flags = c.flags;
    header.marker17 = c.marker17;
    header.marker19 = c.marker19;
    EXPECT_EQ(TradeHeaderUsable(header), c.usable) << c.magic << " " << (int)c.flags << " " << (int)c.marker19;
  }
}

TEST(TradePacket, ScrambleRoundTripsAndUsesTheKeyByPosition)
{
  const TradeKey key = TestKey();
  std::string body = "2\x01" "1\x01" "branch_no\x01" "fund_account\x01" "8\x01" "12345\x01";
  body.push_back('\0');
  body.push_back('\0');
  std::string work = body;
  ScrambleBody(work.data(), (int)work.size(), key);
  EXPECT_NE(work, body);
  UnscrambleBody(work.data(), (int)work.size(), key);
  EXPECT_EQ(work, body);

  // One byte: key byte 0 (0x01) only, then the nibble swap.
  char one = 0x35;
  // 0x35 xor 0x01 is 0x34, and swapping its halves gives 0x43.
  ScrambleBody(&one, 1, key);
  EXPECT_EQ((unsigned char)one, 0x43);
  // Byte 9 uses key byte 1 (0x23).
  std::string ten(10, '\0');
  // The key has eight bytes, so position 9 wraps to 9 mod 8 = 1. A zero byte leaves just the key
  // byte, 0x23, swapped to 0x32.
  ScrambleBody(ten.data(), 10, key);
  EXPECT_EQ((unsigned char)ten[9], 0x32);
}

TEST(TradePacket, KeyIsSixteenDigitsOfEitherCase)
{
  TradeKey key{};
  EXPECT_TRUE(ParseTradeKey("0123456789ABCDEF", &key));
  EXPECT_EQ(key[7], 0xEF);
  // One digit short, one too many, a letter past f, a dash, and empty text.
  for (const char* bad : {"0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", "0123456789abcd-f", ""})
    EXPECT_FALSE(ParseTradeKey(bad, &key)) << bad;
}

TEST(TradePacket, BuildWritesLengthTwiceAndScramblesTheBody)
{
  const TradeKey key = TestKey();
  CGrowBuffer packet;
  T_TradePacketHeader header;
  header.function = 200;
  header.sequence = 1;
  // An empty body is refused.
  EXPECT_FALSE(BuildTradePacket(header, "x", 0, key, true, packet));
  const std::string body = "abcdef";
  ASSERT_TRUE(BuildTradePacket(header, body.data(), (int)body.size(), key, true, packet));
  ASSERT_EQ(packet.Length(), 32 + 6);
  T_TradePacketHeader back;
  ASSERT_TRUE(DecodeTradeHeader((const unsigned char*)packet.Data(), packet.Length(), &back));
  EXPECT_EQ(back.bodyLength, 6u);
  EXPECT_EQ(back.bodyLengthAgain, 6u);
  EXPECT_EQ(back.flags & 1, 1);
  EXPECT_EQ(back.threadId, 0u);  // before any login
  EXPECT_EQ(back.sessionNo, 0u);
  // Only the body is scrambled: the header was decoded above straight from the packet, and
  // unscrambling starts behind its 32 bytes.
  std::string sent(packet.Data() + 32, 6);
  UnscrambleBody(sent.data(), 6, key);
  EXPECT_EQ(sent, body);
}
