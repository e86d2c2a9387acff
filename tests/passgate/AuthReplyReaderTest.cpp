#include "libs/passgate/AuthReplyReader.h"

#include <gtest/gtest.h>

using namespace passgate;

namespace {

std::string Packet(const std::string& body, uint16_t type = 1)
{
  T_AuthPacketHeader h;
  h.BodyLength = (uint32_t)body.size();
  h.Type = type;
  std::string out;
  EncodeAuthHeader(h, out);
  return out + body;
}

}  // namespace

TEST(AuthReplyReader, OneBytePerReceiveCompletesOnceAtTheLastByte)
{
  const std::string packet = Packet("<XMLDATA/>");
  CAuthReplyReader reader(false);
  for (size_t i = 0; i < packet.size(); ++i)
  {
    const bool complete = reader.Append(&packet[i], 1);
    EXPECT_EQ(complete, i + 1 == packet.size()) << i;
  }
  EXPECT_EQ(reader.GetBody(), "<XMLDATA/>");
  EXPECT_EQ(reader.GetHeader().Type, 1);
}

TEST(AuthReplyReader, HeaderFirstThenBodyAndTrailingBytesIgnored)
{
  const std::string packet = Packet("body", 50);
  CAuthReplyReader reader(false);
  EXPECT_FALSE(reader.Append(packet.data(), 22));
  EXPECT_FALSE(reader.GetBody().size());
  const std::string rest = packet.substr(22) + "extra bytes";
  EXPECT_TRUE(reader.Append(rest.data(), (int)rest.size()));
  EXPECT_EQ(reader.GetBody(), "body");
  EXPECT_EQ(reader.GetHeader().Type, 50);
}

TEST(AuthReplyReader, EmptyBodyCompletesWithTheHeader)
{
  const std::string packet = Packet("");
  CAuthReplyReader reader(false);
  EXPECT_TRUE(reader.Append(packet.data(), (int)packet.size()));
  EXPECT_TRUE(reader.GetBody().empty());
}

TEST(AuthReplyReader, DisguisedReplyIsFoundBehindItsHeaderBlock)
{
  const struct
  {
    const char* name;
    std::string prefix;
    bool found;
  } cases[] = {
    {"short block", "HTTP/1.1 200 OK\r\nContent-Type: audio/mp3\r\n\r\n", true},
    {"block ending at byte 500", std::string(496, 'x') + "\r\n\r\n", true},
    {"block ending beyond byte 500", std::string(497, 'x') + "\r\n\r\n", false},
  };
  for (const auto& c : cases)
  {
    const std::string bytes = c.prefix + Packet("<XMLDATA/>");
    CAuthReplyReader reader(true);
    // In pieces of 7 bytes, so the empty line may straddle receives.
    for (size_t i = 0; i < bytes.size(); i += 7)
      reader.Append(bytes.data() + i, (int)std::min<size_t>(7, bytes.size() - i));
    EXPECT_EQ(reader.IsComplete(), c.found) << c.name;
    if (c.found)
    {
      EXPECT_EQ(reader.GetBody(), "<XMLDATA/>") << c.name;
    }
  }
}
