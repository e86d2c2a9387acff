// The frame check, the inflation limits, the dispatch by direction and wire type, serials and reply
// tags, and the text fields of market packets.

#include <gtest/gtest.h>

#include <cstring>

#include "libs/linkhub/PackFrame.h"
#include "libs/linkhub/PackText.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "tests/linkhub/PacketBuilder.h"

using namespace linktest;

namespace {

// A header of 28 bytes announcing uiLen, followed by `extra` zero bytes.
std::vector<uint8_t> RawHeader(uint32_t uiLen, size_t extra = 0, uint16_t mark = 0x40)
{
  Bytes p;
  p.u16(mark).u8(0).u8(1).u32(uiLen).u32(0).u16(255).u32(1).u32(0).u8(2).u8(1).u32(0).zeros(extra);
  return p.b;
}

Bytes PublicFileBody(const std::string& code)
{
  return Bytes().u16(1).text(code, 16).u8(0).u32(0).u32(0);
}

}  // namespace

TEST(PackFrame, FrameCheck)
{
  struct Case
  {
    const char* name;
    std::vector<uint8_t> bytes;
    long available;
    long expected;
  };
  const std::vector<Case> cases = {
      {"27 bytes", RawHeader(16), 27, 0},
      {"wrong mark", RawHeader(16, 0, 0x41), 28, -1},
      {"uiLen above 0x500000 with the header only", RawHeader(0x500001), 28, -1},
      {"uiLen 0x500000 with the header only", RawHeader(0x500000), 28, 0},
      {"uiLen 15", RawHeader(15), 28, -1},
      {"uiLen 16: empty body", RawHeader(16), 28, 28},
      {"uiLen 20 with 30 bytes", RawHeader(20, 2), 30, 0},
      {"uiLen 20 with 40 bytes", RawHeader(20, 12), 40, 32},
      {"negative count", RawHeader(16), -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetOnePackLen(c.bytes.data(), c.available), c.expected);
  }
  EXPECT_EQ(GetOnePackLen(nullptr, 28), -1);
}

TEST(PackFrame, LargestPacketIsAcceptedAndOneByteMoreIsBad)
{
  std::vector<uint8_t> largest = RawHeader(0x500000, 0x500000 - 16);
  Decoded ok(largest);
  EXPECT_EQ(ok.rc, 0x500000 + 12);
  ASSERT_EQ(ok.Count(), 1);
  EXPECT_NE(ok.As<CMmiPushBlockFileUpdate>(), nullptr);

  std::vector<uint8_t> tooLarge = RawHeader(0x500001, 0x500001 - 16);
  Decoded bad(tooLarge);
  EXPECT_EQ(bad.rc, -1);
  EXPECT_EQ(bad.Count(), 0);
}

TEST(PackFrame, IncompleteAndBadPacketsDeliverNothing)
{
  const std::vector<uint8_t> packet = Answer(1, Bytes().u32(0));
  Decoded incomplete(packet.data(), (long)packet.size() - 1);
  EXPECT_EQ(incomplete.rc, 0);
  EXPECT_EQ(incomplete.Count(), 0);
  Decoded none(nullptr, 0);
  EXPECT_EQ(none.rc, -1);
}

TEST(PackFrame, EmptyBodies)
{
  Decoded auth(Answer(2, Bytes()));  // the decoder cannot read its fixed part
  EXPECT_EQ(auth.rc, -2);
  EXPECT_EQ(auth.Count(), 0);

  Decoded notice(Push(255, Bytes(), 31));
  EXPECT_EQ(notice.rc, 28);
  ASSERT_NE(notice.As<CMmiPushBlockFileUpdate>(), nullptr);
  EXPECT_EQ(notice.Serial(), 31);

  Header h;
  h.wire = 2;
  h.compression = 1;
  Decoded compressedEmpty(Packet(h, Bytes()));
  EXPECT_EQ(compressedEmpty.rc, -1);
}

TEST(PackFrame, InflationLimitIsOneHundredTimesTheCompressedBody)
{
  Bytes body;
  body.raw(std::string("abc")).zeros(497);  // inflates to fewer than 100 x its compressed size
  Header h;
  h.wire = 56;
  const std::vector<uint8_t> natural = Compressed(h, body);
  const long compressedLen = (long)natural.size() - 28;
  ASSERT_GE(compressedLen * 100, (long)body.size());

  Decoded atLimit(Compressed(h, body, compressedLen * 100 + 16));
  EXPECT_EQ(atLimit.rc, (long)natural.size());
  ASSERT_NE(atLimit.As<CMmiRespAHsym>(), nullptr);
  EXPECT_EQ(atLimit.As<CMmiRespAHsym>()->m_strAHData, "abc");

  Decoded beyond(Compressed(h, body, compressedLen * 100 + 17));
  EXPECT_EQ(beyond.rc, -1);

  Decoded nothingAnnounced(Compressed(h, body, 16));
  EXPECT_EQ(nothingAnnounced.rc, -1);

  Decoded tooLittleRoom(Compressed(h, body, 16 + 100));
  EXPECT_EQ(tooLittleRoom.rc, -1);
}

TEST(PackFrame, ShorterInflationThanAnnouncedIsAcceptedAndTheDecoderSeesTheShorterBody)
{
  Header h;
  h.wire = 5001;  // monitor answer: the whole body is its data
  Bytes body;
  body.raw(std::string("0123456789"));
  Decoded d(Compressed(h, body, 16 + 40));
  ASSERT_GT(d.rc, 0);
  auto* monitor = d.As<CMmiRespMonitor>();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor->m_uiDataType, 1u);
  EXPECT_EQ(monitor->m_uiDataLen, 10u);
  EXPECT_EQ(std::string((const char*)monitor->m_pData.get(), 10), "0123456789");
}

TEST(PackFrame, UnknownCompressionIsBad)
{
  Header h;
  h.wire = 1;
  h.compression = 15;
  std::vector<uint8_t> packet = Packet(h, Bytes().u32(0));
  packet[8] = 20;  // uiOrgLen 20: four bytes after inflation
  Decoded d(packet);
  EXPECT_EQ(d.rc, -1);
}

TEST(PackFrame, UnknownDirectionsAndWireTypesAreUndecodable)
{
  struct Case
  {
    const char* name;
    uint16_t wire;
    uint8_t direction;
  };
  const Case cases[] = {
      {"direction 0", 1, 0}, {"direction 3", 1, 3},     {"push 254", 254, 2},
      {"answer 10000", 10000, 1}, {"answer 10001", 10001, 1}, {"answer 9999", 9999, 1},
      {"push 250 as an answer", 250, 1}, {"answer 200 as a push", 200, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Header h;
    h.wire = c.wire;
    h.direction = c.direction;
    Decoded d(Packet(h, Bytes().u32(0).zeros(60)));
    EXPECT_EQ(d.rc, -2);
    EXPECT_EQ(d.Count(), 0);
  }
}

TEST(PackFrame, CodePageFlagOfTheHeaderSelectsTheTextConversion)
{
  Header h;
  h.wire = 53;
  h.codePage = 2;
  Decoded bad(Packet(h, PublicFileBody("600000")));
  EXPECT_EQ(bad.rc, -2);

  h.codePage = 0;  // UTF-8
  Decoded utf8(Packet(h, PublicFileBody("\xE6\xB5\xA6\xE5\x8F\x91")));
  ASSERT_NE(utf8.As<CMmiRespPublicFile>(), nullptr);
  EXPECT_EQ(utf8.As<CMmiRespPublicFile>()->m_StrCode, CString(L"浦发"));

  h.codePage = 1;  // GBK
  Decoded gbk(Packet(h, PublicFileBody("\xC6\xD6\xB7\xA2")));
  ASSERT_NE(gbk.As<CMmiRespPublicFile>(), nullptr);
  EXPECT_EQ(gbk.As<CMmiRespPublicFile>()->m_StrCode, CString(L"浦发"));
}

TEST(PackFrame, FullWidthTextTakesNothingOfTheNextField)
{
  Decoded d(Answer(53, PublicFileBody("ABCDEFGHIJKLMNOP")));
  ASSERT_NE(d.As<CMmiRespPublicFile>(), nullptr);
  EXPECT_EQ(d.As<CMmiRespPublicFile>()->m_StrCode, CString(L"ABCDEFGHIJKLMNOP"));
}

TEST(PackFrame, SerialAndReplyTag)
{
  Header h;
  h.wire = 2;
  h.serial = 4242;
  h.replyTag = 0xCAFE;
  Decoded answer(Packet(h, Bytes().u32(9).zeros(8)));
  ASSERT_EQ(answer.Count(), 1);
  EXPECT_EQ(answer.Serial(), 4242);
  EXPECT_EQ(answer.items[0].pMsg->m_uiReplyTag, 0xCAFEu);

  h.wire = 250;
  h.direction = 2;
  Bytes ticks;
  for (int i = 0; i < 2; ++i) ticks.key(1, "600000").u32(1700000000).u16(0).u8(0).f32(1).f32(2).f32(3).f32(4).u8(1);
  Decoded pushed(Packet(h, ticks));
  ASSERT_EQ(pushed.Count(), 2);
  for (INT_PTR i = 0; i < 2; ++i) {
    EXPECT_EQ(pushed.Serial(i), -1);
    EXPECT_EQ(pushed.items[i].pMsg->m_uiReplyTag, 0xCAFEu);
  }
}

TEST(PackFrame, CopyPackBody)
{
  const BYTE src[4] = {1, 2, 3, 4};
  BYTE dst[8] = {};
  unsigned long produced = 0;
  EXPECT_EQ(CopyPackBody(0, src, 4, 4, dst, &produced), 1);
  EXPECT_EQ(produced, 4u);
  EXPECT_EQ(CopyPackBody(0, src, 4, 3, dst, &produced), 0);
  EXPECT_EQ(CopyPackBody(0, nullptr, 4, 8, dst, &produced), 0);
  EXPECT_EQ(CopyPackBody(0, src, 4, 8, nullptr, &produced), 0);
  EXPECT_EQ(CopyPackBody(0, src, 0x500001, 8, dst, &produced), 0);
  EXPECT_EQ(CopyPackBody(2, src, 4, 8, dst, &produced), 0);
  EXPECT_EQ(CopyPackBody(1, src, 4, 8, dst, &produced), 0);  // not a zlib stream
}

TEST(PackText, WritesAndReadsFixedWidthFields)
{
  struct Case
  {
    const char* name;
    int flag;
    const wchar_t* text;
    int width;
    std::string field;  // the bytes written, zero-padded to width
  };
  const std::vector<Case> cases = {
      {"GBK", 1, L"浦发银行", 16, std::string("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", 8)},
      {"UTF-8", 0, L"浦发", 16, std::string("\xE6\xB5\xA6\xE5\x8F\x91", 6)},
      {"GBK cut at a whole character", 1, L"浦发银行", 7, std::string("\xC6\xD6\xB7\xA2\xD2\xF8", 6)},
      {"UTF-8 cut at a whole character", 0, L"浦发银行", 7, std::string("\xE6\xB5\xA6\xE5\x8F\x91", 6)},
      {"exactly the width", 1, L"ABCD", 4, "ABCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> field((size_t)c.width, 'x');
    ASSERT_EQ(StringToPackText(c.flag, CString(c.text), c.width, field.data()), 1);
    std::string expected = c.field;
    expected.resize((size_t)c.width, '\0');
    EXPECT_EQ(std::string(field.data(), field.size()), expected);
    CString back;
    ASSERT_EQ(PackTextToString(c.flag, field.data(), c.width, back), 1);
    EXPECT_EQ(back, std::wstring(CString(c.text).Str()).substr(0, (size_t)back.GetLength()));
  }
  char field[4];
  CString text(L"old");
  EXPECT_EQ(StringToPackText(2, L"a", 4, field), 0);
  EXPECT_EQ(StringToPackText(1, L"a", 0, field), 0);
  EXPECT_EQ(StringToPackText(1, L"a", 4, nullptr), 0);
  EXPECT_EQ(PackTextToString(2, "abcd", 4, text), 0);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(PackTextToString(2, "abcd", 0, text), 1);
  EXPECT_EQ(PackTextToString(1, nullptr, 4, text), 0);
  EXPECT_EQ(PackTextToString(1, "abcd", -1, text), 0);
  EXPECT_EQ(PackTextToString(1, "ab\0d", 4, text), 1);
  EXPECT_EQ(text, CString(L"ab"));
}
