// The news packet: byte-exact requests, and answers decoded from packets built here from the layout
// (header, UTF-16LE text table, scrambling and zlib written from their description).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <zlib.h>

#include "libs/feedhub/FeedhubSettings.h"
#include "libs/feedhub/NewsAnswerUnpacker.h"
#include "libs/feedhub/NewsRequestPacker.h"
#include "libs/feedhub/NewsScramble.h"
#include "libs/porthub/DataStream.h"
#include "model/MmiNews.h"
#include "tests/linkhub/TraceCapture.h"
#include "tests/common/TempFolder.h"

namespace {

using ByteVec = std::vector<uint8_t>;

// Low byte first. Bits above 16 are dropped, which lets Put32 pass its value unchanged for the
// lower half: 0x0A0B becomes 0B 0A 00 00.
void Put16(ByteVec& b, uint32_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
void Put32(ByteVec& b, uint32_t v) { Put16(b, v), Put16(b, v >> 16); }

// UTF-16LE of an ASCII or BMP text.
ByteVec Utf16(const std::wstring& text)
{
  ByteVec b;
  for (wchar_t c : text) Put16(b, (uint32_t)c);
  return b;
}

// A table from its fields, each followed by U+0001, then two U+0000 units.
ByteVec TableBytes(std::initializer_list<const wchar_t*> fields)
{
  std::wstring t;
  for (const wchar_t* f : fields) {
    t += f;
    t += L'\x01';
  }
  // Two fields of one character make 4 units or 8 bytes; the closing zeros bring the table to 12.
  ByteVec b = Utf16(t);
  b.insert(b.end(), 4, 0);
  return b;
}

// Writes a 22-byte header and the body: mark at 0, body length at 2, decoded length at 6, wire
// type at 10, serial at 12, flags at 16. A negative decodedLen stands for the body's own length,
// which suits bodies that are neither scrambled nor compressed; tests pass other values to provoke
// a refusal.
ByteVec NewsPacket(uint16_t wire, const ByteVec& body, uint8_t flags = 0, long decodedLen = -1, uint32_t serial = 9,
                   uint8_t mark = '*')
{
  ByteVec p;
  p.push_back(mark);
  p.push_back(1);
  Put32(p, (uint32_t)body.size());
  Put32(p, decodedLen >= 0 ? (uint32_t)decodedLen : (uint32_t)body.size());
  Put16(p, wire);
  Put32(p, serial);
  p.push_back(flags);
  p.push_back(0);
  Put32(p, 0);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

// The server's scrambling as described: exclusive or with the key, then swap the 4-bit halves.
ByteVec Scrambled(ByteVec body, const NewsScrambleKey& key)
{
  // The key repeats every 8 bytes. A body byte 0x31 with key byte 0x01 gives 0x30, and swapped
  // 0x03. Undoing it takes the reverse order: swap first, then exclusive or.
  for (size_t i = 0; i < body.size(); ++i) {
    const uint8_t x = body[i] ^ key[i % 8];
    body[i] = (uint8_t)((x << 4) | (x >> 4));
  }
  return body;
}

ByteVec Deflated(const ByteVec& body)
{
  // compressBound gives the largest size the result can have; compress then sets size to the real
  // length, and the resize cuts off the rest.
  uLongf size = compressBound(body.size());
  ByteVec out(size);
  compress(out.data(), &size, body.data(), body.size());
  out.resize(size);
  return out;
}

// Runs UnPackNewsPack once on construction and keeps the outcome for the checks. In these tests rc
// is the number of bytes consumed, 0 when more bytes are needed and -1 when the packet is refused.
// Passing a smaller available imitates a packet that has arrived in part.
struct Unpacked
{
  long rc = 0;
  long serial = -100;
  std::unique_ptr<CMmiNewsBase> msg;

  explicit Unpacked(const ByteVec& packet, long available = -1)
  {
    CMmiNewsBase* raw = nullptr;
    rc = UnPackNewsPack(reinterpret_cast<const signed char*>(packet.data()),
                        available >= 0 ? available : (long)packet.size(), raw, serial);
    // The unpacker hands over a raw pointer; owning it here frees the message when the test ends,
    // and a null stays null.
    msg.reset(raw);
  }
  // Gives null both when there is no message and when it has another class, so one ASSERT_NE
  // covers the two.
  template <class T>
  T* As() const
  {
    return dynamic_cast<T*>(msg.get());
  }
};

// The three leading numbers describe the table: single values, rows, and columns per row. Here 1,
// 1, 3 means one single value (TotalCount) and one row of three columns, so 1 + 3 = 4 names are
// followed by 4 values.
const ByteVec kTitles = TableBytes({L"1", L"1", L"3", L"TotalCount", L"InfoType", L"DataType", L"Title", L"1", L"6", L"1", L"标题"});

// Returns the packed bytes and passes the packer's result out through rc. The fixed serial 0x0A0B
// has two different bytes, so a wrong byte order would show.
ByteVec Packed(CMmiNewsBase* msg, int flags, int& rc)
{
  CDataStream out;
  out.Construct();
  rc = PackNewsRequest(0x0A0B, msg, flags, out);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(out.Ptr());
  return ByteVec(p, p + out.GetValidDataLength());
}

// Same 22-byte layout as NewsPacket, except that a request carries 0 as its decoded length. It is
// written out separately from the packer, so the two can disagree.
ByteVec ExpectedRequest(uint16_t wire, const ByteVec& body, uint8_t flags)
{
  ByteVec p;
  p.push_back('*');
  p.push_back(1);
  Put32(p, (uint32_t)body.size());
  Put32(p, 0);
  Put16(p, wire);
  Put32(p, 0x0A0B);
  p.push_back(flags);
  p.push_back(0);
  Put32(p, 0);
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

}  // namespace

TEST(NewsRequests, EveryRequestKindPacksByteExact)
{
  struct Case
  {
    const char* name;
    // A factory and not a finished message, so that both flag values below start from a newly made
    // one.
    std::function<std::unique_ptr<CMmiNewsBase>()> make;
    uint16_t wire;
    ByteVec body;
  };
  auto f10 = [] {
    auto m = std::make_unique<CMmiNewsReqF10>();
    m->m_iMarketId = 1;
    m->m_StrCode = L"600000";
    m->m_iInfoIndex = 3;
    m->m_iBeginPos = 0;
    m->m_iCount = 10;
    return std::unique_ptr<CMmiNewsBase>(std::move(m));
  };
  auto landMine = [] {
    auto m = std::make_unique<CMmiNewsReqLandMine>();
    m->m_iMarketId = 1;
    m->m_StrCode = L"600000";
    m->m_iInfoIndex = 5;
    m->m_iCount = 30;
    m->m_iTimeType = 2;
    m->m_StrTime0 = L"20240101";
    m->m_StrTime1 = L"20240201";
    return std::unique_ptr<CMmiNewsBase>(std::move(m));
  };
  auto codeIndex = [] {
    auto m = std::make_unique<CMmiNewsReqCodeIndex>();
    m->m_StrCode = L"600000";
    return std::unique_ptr<CMmiNewsBase>(std::move(m));
  };
  // Out-of-range paging on purpose: the expected table shows the begin raised from -5 to 0 and the
  // count 0 replaced by 20.
  auto titles = [] {
    auto m = std::make_unique<CMmiNewsReqTitleList>();
    m->m_iBeginPos = -5;
    m->m_iCount = 0;
    return std::unique_ptr<CMmiNewsBase>(std::move(m));
  };
  auto content = [] {
    auto m = std::make_unique<CMmiNewsReqNewsContent>();
    m->m_iInfoIndex = 77;
    return std::unique_ptr<CMmiNewsBase>(std::move(m));
  };
  // Where a lambda leaves a field unset, the expected table pins down the value that is sent in
  // its place. The code index request sets just the code, yet goes out with information index 11,
  // begin 0, count 10000 and market 2000.
  const std::vector<Case> cases = {
      {"heartbeat", [] { return std::unique_ptr<CMmiNewsBase>(new CMmiNewsReqHeart); }, 1, {}},
      {"information list", [] { return std::unique_ptr<CMmiNewsBase>(new CMmiNewsReqInfoList); }, 50, {}},
      {"F10", f10, 51,
       TableBytes({L"5", L"0", L"0", L"InfoIndex", L"BeginPos", L"Count", L"Market", L"Code", L"3", L"0", L"10", L"1",
                   L"600000"})},
      {"land mine", landMine, 51,
       TableBytes({L"7", L"0", L"0", L"InfoIndex", L"Count", L"Market", L"Code", L"TimeType", L"Time0", L"Time1", L"5",
                   L"30", L"1", L"600000", L"2", L"20240101", L"20240201"})},
      {"code index", codeIndex, 51,
       TableBytes({L"5", L"0", L"0", L"InfoIndex", L"BeginPos", L"Count", L"Market", L"Code", L"11", L"0", L"10000",
                   L"2000", L"600000"})},
      {"title list from -5 with count 0", titles, 51,
       TableBytes({L"3", L"0", L"0", L"InfoIndex", L"BeginPos", L"Count", L"2", L"0", L"20"})},
      {"news content", content, 51,
       TableBytes({L"3", L"0", L"0", L"InfoIndex", L"BeginPos", L"Count", L"77", L"0", L"10000"})},
      {"add push", [] { return std::unique_ptr<CMmiNewsBase>(new CMmmiNewsReqAddPush); }, 100,
       TableBytes({L"0", L"1", L"1", L"InfoIndex", L"2"})},
      {"delete push", [] { return std::unique_ptr<CMmiNewsBase>(new CMmmiNewsReqDelPush); }, 101,
       TableBytes({L"0", L"1", L"1", L"InfoIndex", L"2"})},
      {"update push", [] { return std::unique_ptr<CMmiNewsBase>(new CMmmiNewsReqUpdatePush); }, 102,
       TableBytes({L"0", L"1", L"1", L"InfoIndex", L"2"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags must land in the header byte and leave the body as it is: with 15 the same plain
    // table is expected as with 0.
    for (int flags : {0, 15}) {
      auto msg = c.make();
      int rc = 0;
      EXPECT_EQ(Packed(msg.get(), flags, rc), ExpectedRequest(c.wire, c.body, (uint8_t)flags));
      EXPECT_EQ(rc, 1);
    }
  }
}

TEST(NewsRequests, RefusedRequests)
{
  std::vector<std::unique_ptr<CMmiNewsBase>> refused;
  refused.push_back(std::make_unique<CMmiNewsReqNewsContent>());  // info index 0
  auto push = std::make_unique<CMmmiNewsReqAddPush>();
  push->m_iInfoIndex = -1;
  refused.push_back(std::move(push));
  auto f10 = std::make_unique<CMmiNewsReqF10>();
  // The literal is split because a hex escape takes in all hex digits after it; joined, the zeros
  // would become part of the escape.
  f10->m_StrCode = L"60\x01" L"0000";  // would shift every field after it
  refused.push_back(std::move(f10));
  refused.push_back(std::make_unique<CMmiNewsRespHeart>());  // an answer has no packer
  for (auto& msg : refused) {
    // Starts at the success value, so the 0 expected below has to come from the packer.
    int rc = 1;
    EXPECT_TRUE(Packed(msg.get(), 0, rc).empty());
    EXPECT_EQ(rc, 0);
  }
  int rc = 1;
  Packed(nullptr, 0, rc);
  EXPECT_EQ(rc, 0);
}

TEST(NewsAnswers, FrameChecks)
{
  const ByteVec packet = NewsPacket(51, kTitles);
  // One byte less than the header gives 0, a request for more data. A wrong first byte is refused
  // at the same length, without waiting for the rest.
  EXPECT_EQ(Unpacked(packet, 21).rc, 0);
  ByteVec wrongMark = packet;
  wrongMark[0] = '#';
  EXPECT_EQ(Unpacked(wrongMark, 21).rc, -1);
  // The header is whole but the last body byte is missing, which again means waiting and not an
  // error.
  EXPECT_EQ(Unpacked(packet, (long)packet.size() - 1).rc, 0);
  CMmiNewsBase* msg = nullptr;
  long serial = 0;
  EXPECT_EQ(UnPackNewsPack(reinterpret_cast<const signed char*>(packet.data()), -2, msg, serial), -1);
  EXPECT_EQ(UnPackNewsPack(nullptr, 30, msg, serial), -1);

  ByteVec huge = NewsPacket(51, {});
  // The length bytes 01 00 10 00 read as 0x100001, one above 0x100000. Just the header is present,
  // so without a limit the result would be 0 for an incomplete packet; -1 shows that the length
  // itself is refused.
  huge[2] = 0x01, huge[3] = 0x00, huge[4] = 0x10, huge[5] = 0x00;  // 0x100001
  EXPECT_EQ(Unpacked(huge).rc, -1);
}

TEST(NewsAnswers, AnswerKinds)
{
  struct Case
  {
    const char* name;
    uint16_t wire;
    ByteVec body;
    int newsType;  // -1: no message
  };
  // A table with no single values and one row of two columns, the two fields by which most of the
  // cases below differ.
  auto info = [](const wchar_t* infoType, const wchar_t* dataType) {
    return TableBytes({L"0", L"1", L"2", L"InfoType", L"DataType", infoType, dataType});
  };
  // The same fields can mean different messages: InfoType 6 with DataType 1 is a title list on
  // wire type 51 and a pushed title on 150.
  const std::vector<Case> cases = {
      {"heartbeat", 1, {}, ENTRespHeart},
      {"information list", 50, TableBytes({L"0", L"0", L"0"}), ENTRespInfoList},
      {"F10", 51, info(L"2", L"9"), ENTRespF10},
      {"code index", 51, info(L"3", L"0"), ENTRespCodeIndex},
      {"land mine", 51, info(L"5", L"0"), ENTRespLandMine},
      {"title list", 51, info(L"6", L"1"), ENTRespTitleList},
      {"content", 51, info(L"6", L"2"), ENTRespNewsContent},
      {"news of another data type", 51, info(L"6", L"3"), -1},
      {"unknown information type", 51, info(L"4", L"1"), -1},
      {"first row without InfoType", 51, TableBytes({L"0", L"1", L"1", L"Title", L"x"}), -1},
      {"pushed title", 150, info(L"6", L"1"), ENTPushTitle},
      {"pushed other information", 150, info(L"2", L"1"), -1},
      {"push registration answer", 102, TableBytes({L"0", L"0", L"0"}), -1},
      {"unknown wire type", 77, TableBytes({L"0", L"0", L"0"}), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteVec packet = NewsPacket(c.wire, c.body, 0, -1, 31);
    Unpacked u(packet);
    // The whole packet is consumed and its serial reported even when no message comes out. A
    // caller can thus step over an answer of an unknown kind and go on with the next packet.
    EXPECT_EQ(u.rc, (long)packet.size());
    EXPECT_EQ(u.serial, 31);
    if (c.newsType < 0) {
      EXPECT_EQ(u.msg, nullptr);
      continue;
    }
    ASSERT_NE(u.msg, nullptr);
    EXPECT_EQ(u.msg->m_eNewsType, c.newsType);
  }
  Unpacked titles(NewsPacket(51, kTitles));
  ASSERT_NE(titles.As<CMmiNewsRespTitleList>(), nullptr);
  std::wstring expected;
  for (const wchar_t* field : {L"1", L"1", L"3", L"TotalCount", L"InfoType", L"DataType", L"Title", L"1", L"6", L"1", L"标题"})
    expected += std::wstring(field) + L'\x01';
  // The message keeps the table as one string with U+0001 after each field; the closing zero units
  // are not part of it.
  EXPECT_EQ(titles.As<CMmiNewsRespTitleList>()->m_StrContent.Str(), expected);
}

TEST(NewsAnswers, ErrorAnswersReachTheCallerAndAreToldFromHeartbeats)
{
  Unpacked error(NewsPacket(200, TableBytes({L"0", L"0", L"0"})));
  ASSERT_NE(error.msg, nullptr);
  // An error answer has the same news type as a heartbeat, so code that looks at m_eNewsType alone
  // cannot tell them apart; IsNewsErrorAnswer can.
  EXPECT_EQ(error.msg->m_eNewsType, ENTRespHeart);
  EXPECT_TRUE(IsNewsErrorAnswer(error.msg.get()));
  EXPECT_EQ(error.As<CMmiNewsRespError>()->m_StrContent.Str(), std::wstring(L"0\x01" L"0\x01" L"0\x01"));

  Unpacked heart(NewsPacket(1, {}));
  ASSERT_NE(heart.msg, nullptr);
  EXPECT_FALSE(IsNewsErrorAnswer(heart.msg.get()));
  EXPECT_FALSE(IsNewsErrorAnswer(nullptr));
}

TEST(NewsAnswers, ScrambledAndCompressedBodies)
{
  // The unpacker takes no key as argument but uses the one set here, which outlives a test.
  // Setting it first makes the result independent of the tests run before.
  SetNewsScrambleKey(kDefaultNewsScrambleKey);
  const long plainLen = (long)kTitles.size();

  Unpacked scrambled(NewsPacket(51, Scrambled(kTitles, kDefaultNewsScrambleKey), 0x10, plainLen));
  ASSERT_NE(scrambled.As<CMmiNewsRespTitleList>(), nullptr);

  const ByteVec zipped = Deflated(kTitles);
  Unpacked compressed(NewsPacket(51, zipped, 0x01, plainLen));
  ASSERT_NE(compressed.As<CMmiNewsRespTitleList>(), nullptr);

  // Compressed first and scrambled second, so with both flags (0x11) the unpacker has to
  // unscramble before it inflates.
  const ByteVec both = Scrambled(zipped, kDefaultNewsScrambleKey);
  const ByteVec packet = NewsPacket(51, both, 0x11, plainLen);
  // Kept for comparison, because unscrambling in place would change the caller's buffer.
  const ByteVec before = packet;
  Unpacked scrambledZipped(packet);
  ASSERT_NE(scrambledZipped.As<CMmiNewsRespTitleList>(), nullptr);
  EXPECT_EQ(packet, before);  // the caller's bytes stay as received

  // Decoded lengths: 1 to 100 x the body length.
  EXPECT_EQ(Unpacked(NewsPacket(51, zipped, 0x01, 101 * (long)zipped.size())).rc, -1);
  // Zero lies below the lower bound, since the body is not empty; the case before lies one body
  // length above the upper bound.
  EXPECT_EQ(Unpacked(NewsPacket(51, zipped, 0x01, 0)).rc, -1);
  EXPECT_EQ(Unpacked(NewsPacket(51, kTitles, 0x10, 0)).rc, -1);
  // Scrambled and plain with a decoded length shorter than the body: too little room to copy.
  EXPECT_EQ(Unpacked(NewsPacket(51, Scrambled(kTitles, kDefaultNewsScrambleKey), 0x10, plainLen - 2)).rc, -1);
  // A decoded length beyond the inflated bytes: the builder finds too few bytes; consumed, no message.
  Unpacked longer(NewsPacket(51, zipped, 0x01, plainLen + 10));
  EXPECT_GT(longer.rc, 0);
  EXPECT_EQ(longer.msg, nullptr);
  // Not a zlib stream.
  EXPECT_EQ(Unpacked(NewsPacket(51, kTitles, 0x01, plainLen)).rc, -1);
  // Flagged with an empty body.
  Unpacked emptyScrambled(NewsPacket(1, {}, 0x10, 0));
  // The 22 bytes of the header are all there is to consume. A decoded length of 0 is accepted here
  // because the body is empty too.
  EXPECT_EQ(emptyScrambled.rc, 22);
  ASSERT_NE(emptyScrambled.msg, nullptr);
}

TEST(NewsAnswers, TheScrambleKeyIsASetting)
{
  const NewsScrambleKey other = {1, 2, 3, 4, 5, 6, 7, 8};
  const ByteVec packet = NewsPacket(51, Scrambled(kTitles, other), 0x10, (long)kTitles.size());
  SetNewsScrambleKey(kDefaultNewsScrambleKey);
  // Unscrambled with the wrong key, the body is no readable table and gives no message.
  EXPECT_EQ(Unpacked(packet).msg, nullptr);

  const CTempFolder folder("feedhub_settings_test");
  const std::filesystem::path& dir = folder.Path();
  const std::string file = (dir / "feedhub.xml").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(file) << "<Feedhub ScrambleKey=\"0102030405060708\" />\n";
  T_FeedhubSettings settings = T_FeedhubSettings::Load(file);
  EXPECT_EQ(settings.Key, other);
  // Puts the loaded key into use; the packet that gave nothing above must now decode.
  settings.Apply();
  ASSERT_NE(Unpacked(packet).As<CMmiNewsRespTitleList>(), nullptr);

  // One bad pair of digits rejects the whole key: the default is expected, not a mixture of both.
  // A missing file has the same result.
  std::ofstream(file) << "<Feedhub ScrambleKey=\"01020304zz060708\" />\n";
  EXPECT_EQ(T_FeedhubSettings::Load(file).Key, kDefaultNewsScrambleKey);
  EXPECT_EQ(T_FeedhubSettings::Load((dir / "missing.xml").string()).Key, kDefaultNewsScrambleKey);
  // Puts the default back, as the key would otherwise stay changed for later tests in the same
  // process.
  SetNewsScrambleKey(kDefaultNewsScrambleKey);
}

TEST(NewsAnswers, CopyNewsBody)
{
  const signed char src[4] = {1, 2, 3, 4};
  signed char dst[8];
  unsigned long produced = 0;
  EXPECT_EQ(CopyNewsBody(0, src, 4, 4, dst, produced), 1);
  EXPECT_EQ(produced, 4u);
  // Room for 3 bytes is too little for 4, and the copy is refused instead of shortened.
  EXPECT_EQ(CopyNewsBody(0, src, 4, 3, dst, produced), 0);
  EXPECT_EQ(CopyNewsBody(0, nullptr, 4, 8, dst, produced), 0);
  // The length is one above the limit and far beyond the 4 bytes of src, so it has to be refused
  // before anything is read.
  EXPECT_EQ(CopyNewsBody(0, src, 0x100001, 8, dst, produced), 0);
  EXPECT_EQ(CopyNewsBody(2, src, 4, 8, dst, produced), 0);
}

TEST(NewsAnswers, AnswersWithoutInformationTypeAreTraced)
{
  // Has to exist before the packets are unpacked, or their trace lines would be missed.
  linktest::TraceCapture trace;
  Unpacked info(NewsPacket(51, TableBytes({L"0", L"1", L"1", L"Title", L"x"})));
  // A single field is too short even for the three leading numbers, yet it must be traced like the
  // complete table without an InfoType column.
  Unpacked push(NewsPacket(150, TableBytes({L"x"})));
  EXPECT_EQ(info.msg, nullptr);
  EXPECT_EQ(push.msg, nullptr);
  // Ends the test on a wrong number, because the lines are then accessed by index.
  ASSERT_EQ(trace.Lines().size(), 2u);
  EXPECT_EQ(trace.Lines()[0], CString(L"@@@N 数据不够, 解析不出资讯类型:\n0\x01" L"1\x01" L"1\x01Title\x01x\x01"));
  EXPECT_EQ(trace.Lines()[1], CString(L"@@@N 数据不够, 解析不出资讯类型:\nx\x01"));
}
