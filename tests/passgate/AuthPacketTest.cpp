#include "libs/passgate/AuthPacket.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace passgate;

namespace {

const ScrambleKey kKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

std::string Header(uint32_t bodyLength, uint32_t rawLength, uint16_t type, uint8_t flags)
{
  T_AuthPacketHeader h;
  h.BodyLength = bodyLength;
  h.RawLength = rawLength;
  h.Type = type;
  h.Flags = flags;
  std::string out;
  EncodeAuthHeader(h, out);
  return out;
}

std::string Scrambled(std::string text)
{
  ScrambleBody(reinterpret_cast<uint8_t*>(text.data()), text.size(), kKey);
  return text;
}

std::string Deflated(const std::string& text)
{
  uLongf size = compressBound((uLong)text.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), (uLong)text.size());
  out.resize(size);
  return out;
}

}  // namespace

TEST(AuthPacket, HeaderLayoutIsBigEndianAt22Bytes)
{
  const std::string h = Header(0x01020304, 0x0A0B0C0D, 0x0032, 0x11);
  ASSERT_EQ(h.size(), AUTH_HEADER_SIZE);
  const std::string expected("\x23\x03\x01\x02\x03\x04\x0A\x0B\x0C\x0D\x00\x32\x00\x00\x00\x01\x11\x00\x00\x00\x00\x00",
                             22);
  EXPECT_EQ(h, expected);
  T_AuthPacketHeader back;
  ASSERT_TRUE(DecodeAuthHeader(h, back));
  EXPECT_EQ(back.BodyLength, 0x01020304u);
  EXPECT_EQ(back.RawLength, 0x0A0B0C0Du);
  EXPECT_EQ(back.Type, 50);
  EXPECT_EQ(back.Flags, 0x11);
  EXPECT_FALSE(DecodeAuthHeader(h.substr(0, 21), back));
}

TEST(AuthPacket, ScrambleRoundTripsAndChangesBytes)
{
  for (size_t length : {0u, 1u, 7u, 8u, 9u, 1000u})
  {
    std::string body;
    for (size_t i = 0; i < length; ++i)
      body += (char)(i * 37 + 5);
    std::string copy = Scrambled(body);
    if (length > 0)
    {
      EXPECT_NE(copy, body) << length;
    }
    UnscrambleBody(reinterpret_cast<uint8_t*>(copy.data()), copy.size(), kKey);
    EXPECT_EQ(copy, body) << length;
  }
}

TEST(AuthPacket, ScrambleIsXorThenNibbleSwap)
{
  // 'a' (0x61) XOR key byte 0 (0x11) = 0x70, nibbles swapped = 0x07; 'b' ^ 0x22 = 0x40 -> 0x04.
  EXPECT_EQ(Scrambled("ab"), std::string("\x07\x04", 2));
}

TEST(AuthPacket, RequestForAbcIs25Bytes)
{
  const std::string packet = BuildRequestPacket(EAPT_Login, "abc", kKey);
  ASSERT_EQ(packet.size(), 25u);
  T_AuthPacketHeader h;
  ASSERT_TRUE(DecodeAuthHeader(packet, h));
  EXPECT_EQ(h.Magic, 0x23);
  EXPECT_EQ(h.Version, 3);
  EXPECT_EQ(h.BodyLength, 3u);
  EXPECT_EQ(h.RawLength, 0u);
  EXPECT_EQ(h.Type, 1);
  EXPECT_EQ(h.Constant, 1u);
  EXPECT_EQ(h.Flags, 0x11);
  EXPECT_EQ(packet.substr(22), Scrambled("abc"));
}

TEST(AuthPacket, ReplyBodyDecodingFollowsTheFlags)
{
  const std::string text = "<XMLDATA><Msg>hello</Msg></XMLDATA>";
  struct Case
  {
    const char* name;
    uint8_t flags;
    uint32_t rawLength;
    std::string body;
    std::string expected;
  } cases[] = {
    {"scrambled only", 0x10, 0, Scrambled(text), text},
    {"compressed only", 0x01, (uint32_t)text.size(), Deflated(text), text},
    {"both", 0x11, (uint32_t)text.size(), Scrambled(Deflated(text)), text},
    {"both flags, length 0: only unscrambled", 0x11, 0, Scrambled(text), text},
    {"neither", 0x00, 0, text, text},
    {"nibble 2 means not scrambled", 0x21, 0, text, text},
    {"broken deflate stays as received", 0x01, 100, "not zlib", "not zlib"},
    {"stated length far above the text", 0x01, 0xFFFFFFFFu, Deflated(text), text},
    {"text longer than the stated length stays as received", 0x01, (uint32_t)text.size() - 1, Deflated(text),
     Deflated(text)},
    {"cut-off stream stays as received", 0x01, (uint32_t)text.size(), Deflated(text).substr(0, 10),
     Deflated(text).substr(0, 10)},
    {"empty body", 0x11, 0, "", ""},
  };
  for (const Case& c : cases)
  {
    T_AuthPacketHeader h;
    h.Flags = c.flags;
    h.RawLength = c.rawLength;
    h.BodyLength = (uint32_t)c.body.size();
    EXPECT_EQ(DecodeReplyBody(h, c.body, kKey), c.expected) << c.name;
  }
}

TEST(AuthPacket, ServiceTypeNames)
{
  const struct
  {
    int services;
    const char* names;
  } cases[] = {{0, ""}, {1, "TD"}, {2, "QT"}, {4, "NS"}, {5, "TD,NS"}, {7, "TD,QT,NS"}, {8, ""}, {6, "QT,NS"}};
  for (const auto& c : cases)
    EXPECT_EQ(ServiceTypeNames(c.services), c.names) << c.services;
}

TEST(AuthPacket, LoginRequestText)
{
  T_LoginRequest r;
  r.User = "demo";
  r.Password = "p&<\"'>";
  r.Product = "qlnx";
  r.Version = "";
  r.SR = 1;
  r.CR = 0;
  r.BM = 1;
  r.UR = 29;
  r.UD = "ud";
  r.Services = 5;
  r.OD = "od";
  EXPECT_EQ(BuildLoginRequestText(r),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?><XMLDATA version=\"1.0\" "
            "data=\"AuthServer\"><Auth Na=\"demo\" Pa=\"p&amp;&lt;&quot;&apos;&gt;\" Pr=\"qlnx\" \t\t\t SR=\"1\" "
            "CR=\"0\" BM=\"1\" UR=\"29\" \t\t\t UD=\"ud\" SER=\"TD,NS\" OD='od' Ver='' > \t\t\t </Auth></XMLDATA>");
}

TEST(AuthPacket, UserDataAndPasswordRequestTexts)
{
  EXPECT_EQ(BuildUserDataRequestText(1001, 7, 4294967295u, "a'b"),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<XMLDATA version=\"1.0\" "
            "data=\"UserAuth\">\r\n<GetData UID='1001' OrgID='7' PacketSet='4294967295' OrgDataID='a&apos;b'>"
            "</GetData>\r\n</XMLDATA>");
  EXPECT_EQ(BuildPasswordRequestText("u", "old", "new"),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<XMLDATA version=\"1.0\" "
            "data=\"UserAuth\">\r\n<ChPass Na='u' Pa='old' NPa='new'></ChPass></XMLDATA>");
}

TEST(AuthPacket, RequestBodiesLongerThanTheOldBufferStillPack)
{
  T_LoginRequest r;
  r.User = std::string(3000, 'u');
  const std::string text = BuildLoginRequestText(r);
  ASSERT_GT(text.size(), 3000u);
  const std::string packet = BuildRequestPacket(EAPT_Login, text, kKey);
  T_AuthPacketHeader h;
  DecodeAuthHeader(packet, h);
  EXPECT_EQ(h.BodyLength, text.size());
  EXPECT_EQ(DecodeReplyBody(h, std::string_view(packet).substr(22), kKey), text);
}

TEST(AuthPacket, DisguiseTextLines)
{
  EXPECT_EQ(BuildDisguiseText("www.example.com"),
            "POST HTTP/1.1;\r\n Accept: */*;\r\n Content-Type: audio/mp3;\r\n Content-Length: %d;\r\n"
            " Accept-Language: zh-cn;\r\n User-Agent: MSIE 6.0;\r\n Host: www.example.com;\r\n"
            " Connection: Keep-Alive;\r\n\r\n");
}

// Passwords and the quote-link session number (Se) are hidden, whatever the case of their names; every
// other attribute and all text stay.
TEST(AuthPacket, RedactCredentialsHidesPasswordsAndTheSessionNumber)
{
  const struct
  {
    const char* in;
    const char* out;
  } cases[] = {
    {"<ChPass Na='u' Pa='old' NPa='new'></ChPass>", "<ChPass Na='u' Pa='***' NPa='***'></ChPass>"},
    {"<Auth Na=\"demo\" Pa = \"x y\" Pr=\"p\"/>", "<Auth Na=\"demo\" Pa = \"***\" Pr=\"p\"/>"},
    {"<User ID=\"1\" Se=\"5\" SID=\"7\"/>", "<User ID=\"1\" Se=\"***\" SID=\"7\"/>"},
    {"<User se='5' SE='6' pa='x' PASSWORD='y' Session='z'/>",
     "<User se='***' SE='***' pa='***' PASSWORD='***' Session='***'/>"},
    {"<Msg>Pa='visible text'</Msg>", "<Msg>Pa='visible text'</Msg>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RedactCredentials(c.in), c.out) << c.in;
}
