// Directory and session answers: authentication, market information, merchandise lists, files, errors,
// kick-off, user data, speed tests, notices and monitor answers.

#include <gtest/gtest.h>

#include "libs/linkhub/NetTestTable.h"
#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"
#include "platform/core/Clock.h"
#include "tests/linkhub/PacketBuilder.h"
#include "tests/linkhub/TraceCapture.h"

using namespace linktest;

namespace {

// Defaults describe a valid record, so a test changes just the field it is about and the rest
// still decodes. Times are in seconds, while the decoded message is expected in minutes.
struct MarketRecord
{
  int id = 1000;
  int kind = 3;
  int timeZone = 8;
  int32_t init = 30000;
  uint32_t dates[12] = {};
  std::string name = "SH";
  int volScale = 100;
  // Pairs of open and close in seconds of the day: 34200 is 9:30 and 41400 is 11:30.
  std::vector<std::pair<int32_t, int32_t>> sessions = {{34200, 41400}, {46800, 54000}};
  int announcedSessions = -1;  // -1: the real number

  // The fixed part takes 119 bytes and each session 8 more, so the default record with two
  // sessions is 135 bytes long. The field order is the wire order and must not change.
  Bytes Encode() const
  {
    Bytes b;
    // The cast sends a negative zone as its two's complement byte, -5 as 0xFB, and the decoder has
    // to read it back as signed. The second time is twice the first so that a mix-up of the two
    // would show.
    b.u16(id).u8(kind).u8((uint8_t)timeZone).i32(init).i32(init * 2);
    for (uint32_t d : dates) b.u32(d);
    b.text(name, 16).text("Shanghai", 20).text("SH A", 20).u16(volScale);
    b.u8(announcedSessions >= 0 ? announcedSessions : (int)sessions.size());
    for (auto [open, close] : sessions) b.i32(open).i32(close);
    return b;
  }
};

// A market-information record: prefix {u16 length including the prefix, u8 skip flag} and its bytes.
Bytes Prefixed(const Bytes& record, int skip = 0, int extraLength = 0)
{
  // The extra length is both announced and filled with zeros, so prefix and content still agree.
  // Tests that need a wrong announced length write the prefix by hand.
  return Bytes().u16((uint32_t)(record.size() + 3 + extraLength)).u8(skip).raw(record).zeros(extraLength);
}

}  // namespace

TEST(SessionAnswers, AuthenticationAndAnswersWithoutMembers)
{
  // The session number is followed by 8 bytes that the decoder requires though nothing here checks
  // them: 12 bytes pass, while the 11 bytes below are refused with -2.
  Decoded auth(Answer(2, Bytes().u32(0x778899).zeros(8)));
  ASSERT_NE(auth.As<CMmiRespAuth>(), nullptr);
  EXPECT_EQ(auth.As<CMmiRespAuth>()->m_uiSession, 0x778899u);
  EXPECT_EQ(Decoded(Answer(2, Bytes().u32(1).zeros(7))).rc, -2);

  // Pairs of the command number on the wire and the message type it must produce. These answers
  // carry nothing to compare, so the type is the whole check.
  const std::pair<uint16_t, int> empty[] = {{1, ECTRespHeart},
                                            {202, ECTAnsRegisterPushPrice},
                                            {203, ECTAnsRegisterPushLevel2},
                                            {204, ECTAnsRegisterPushTick},
                                            {205, ECTRespCancelAttendMerch},
                                            {206, ECTRespRealtimeTick}};
  for (auto [wire, type] : empty) {
    SCOPED_TRACE(wire);
    Decoded ok(Answer(wire, Bytes().u32(0)));
    ASSERT_EQ(ok.Count(), 1);
    EXPECT_EQ(ok.items[0].pMsg->m_eCommType, type);
    // Three bytes are one short of the 4-byte body, which is refused rather than ignored.
    EXPECT_EQ(Decoded(Answer(wire, Bytes().u8(0).u8(0).u8(0))).rc, -2);
  }
}

TEST(SessionAnswers, MarketInformation)
{
  MarketRecord first;
  // Decoding cuts a date to midnight UTC: 1400000000 becomes 1399939200. The record's zone of +8
  // plays no part, since the local day would already be 14 May.
  first.dates[0] = 1400000000;  // 2014-05-13 16:53:20 UTC
  first.dates[1] = 1399852800;  // already midnight
  MarketRecord night;
  night.id = 2000;
  night.kind = 200;   // out of range: becomes 1
  night.volScale = 0;  // becomes 1
  night.timeZone = -5;
  night.init = -3599;  // truncates toward zero
  // The second session starts earlier in the day than the first one, which makes it belong to the
  // next day: its minutes get 1440 added.
  night.sessions = {{21 * 3600, 23 * 3600 + 1800}, {0, 2 * 3600 + 1800}};
  Bytes skipped = Bytes().zeros(7);

  // The skipped record sits between two good ones, so the second market is found only if the
  // decoder steps over exactly the 10 announced bytes, 3 of prefix and 7 of content.
  Decoded d(Answer(50, Bytes().raw(Prefixed(first.Encode())).raw(Prefixed(skipped, 1)).raw(Prefixed(night.Encode()))));
  auto* msg = d.As<CMmiRespMarketInfo>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aMarketInfos.GetSize(), 2);

  const CMarketInfo& a = *msg->m_aMarketInfos[0];
  EXPECT_EQ(a.m_iMarketId, 1000);
  EXPECT_EQ(a.m_iMarketKind, 3);
  EXPECT_EQ(a.m_iTimeZone, 8);
  // 30000 seconds / 60 = 500 minutes, and the doubled value gives 1000 below.
  EXPECT_EQ(a.m_iTimeInit, 500);
  EXPECT_EQ(a.m_iTimeInitExtra, 1000);
  EXPECT_EQ(a.m_iShowId, -1);
  EXPECT_EQ(a.m_StrName, CString(L"SH"));
  EXPECT_EQ(a.m_StrEnName, CString(L"Shanghai"));
  EXPECT_EQ(a.m_StrShortName, CString(L"SH A"));
  EXPECT_EQ(a.m_iVolScale, 100);
  ASSERT_EQ(a.m_aRecentTradingDays.GetSize(), 12);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.m_aRecentTradingDays[i].GetTime(), 0);  // sorted: zeros first
  EXPECT_EQ(a.m_aRecentTradingDays[10].GetTime(), 1399852800);
  EXPECT_EQ(a.m_aRecentTradingDays[11].GetTime(), 1399939200);
  ASSERT_EQ(a.m_aOpenCloseTimes.GetSize(), 2);
  // The close is the last minute inside the session: 41400 / 60 = 690, less one is 689. The open
  // stays at 34200 / 60 = 570.
  EXPECT_EQ(a.m_aOpenCloseTimes[0], (T_OpenCloseTime{570, 689}));
  EXPECT_EQ(a.m_aOpenCloseTimes[1], (T_OpenCloseTime{780, 899}));

  const CMarketInfo& b = *msg->m_aMarketInfos[1];
  EXPECT_EQ(b.m_iMarketId, 2000);
  EXPECT_EQ(b.m_iMarketKind, 1);
  EXPECT_EQ(b.m_iVolScale, 1);
  EXPECT_EQ(b.m_iTimeZone, -5);
  // -3599 / 60 is -59.98, and integer division drops the fraction; rounding down would give -60.
  EXPECT_EQ(b.m_iTimeInit, -59);
  ASSERT_EQ(b.m_aOpenCloseTimes.GetSize(), 2);
  EXPECT_EQ(b.m_aOpenCloseTimes[0], (T_OpenCloseTime{1260, 1409}));
  // 0 + 1440 = 1440 for the open, and 9000 / 60 - 1 + 1440 = 1589 for the close.
  EXPECT_EQ(b.m_aOpenCloseTimes[1], (T_OpenCloseTime{1440, 1589}));
}

TEST(SessionAnswers, AMarketRecordIsSizedByItsSessionsNotByItsAnnouncedLength)
{
  // Announced lengths that do not match the market records (0, and 6 bytes too many): each record is read
  // in full and the next one starts right after it.
  MarketRecord a, b, c;
  b.id = 2000;
  c.id = 3000;
  // One session makes this record 8 bytes shorter than the others, so its size has to come from
  // its own session count.
  c.sessions = {{34200, 41400}};
  Bytes zeroLength = Bytes().u16(0).u8(0).raw(a.Encode());
  // The record and its prefix take 138 bytes but 144 are announced. A decoder that trusted the 144
  // would land 6 bytes inside the third record.
  Bytes tooLong = Bytes().u16((uint32_t)(b.Encode().size() + 3 + 6)).u8(0).raw(b.Encode());
  Decoded d(Answer(50, Bytes().raw(zeroLength).raw(tooLong).raw(Prefixed(c.Encode()))));
  auto* msg = d.As<CMmiRespMarketInfo>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aMarketInfos.GetSize(), 3);
  EXPECT_EQ(msg->m_aMarketInfos[0]->m_iMarketId, 1000);
  EXPECT_EQ(msg->m_aMarketInfos[1]->m_iMarketId, 2000);
  EXPECT_EQ(msg->m_aMarketInfos[2]->m_iMarketId, 3000);
  EXPECT_EQ(msg->m_aMarketInfos[2]->m_aOpenCloseTimes.GetSize(), 1);
}

// A record that cannot be decoded ends the list without an error, and the markets before it are
// kept. A record marked as skipped is different: it is passed by its announced length, so a length
// beyond the body fails the whole answer.
TEST(SessionAnswers, MarketListEndsAtAnUnusableRecord)
{
  struct Case
  {
    const char* name;
    Bytes tail;
    long rc;
    INT_PTR markets;
  };
  MarketRecord tooMany;
  tooMany.sessions.assign(21, {34200, 41400});
  MarketRecord none;
  none.sessions.clear();
  MarketRecord good;
  const Bytes record = good.Encode();
  // Dropping 4 bytes removes the close of the last session, while the prefix still announces the
  // full record.
  std::vector<uint8_t> cut(record.b.begin(), record.b.end() - 4);
  Bytes truncated;
  truncated.u16((uint32_t)record.size() + 3).u8(0).raw(cut);
  const std::vector<Case> cases = {
      {"21 sessions", Prefixed(tooMany.Encode()), 0, 1},
      {"no session", Prefixed(none.Encode()), 0, 1},
      {"record shorter than announced", truncated, 0, 1},
      {"record length below its fixed part", Prefixed(Bytes().zeros(50)), 0, 1},
      {"two trailing bytes", Bytes().u16(5), 0, 1},
      {"skipped record longer than the body", Bytes().u16(40).u8(1).zeros(10), -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with the same good record, so a count of 1 shows that it survived the bad
    // tail.
    Decoded d(Answer(50, Bytes().raw(Prefixed(good.Encode())).raw(c.tail)));
    // A refused answer has no message to look at, so the expected market count is not used here.
    if (c.rc == -2) {
      EXPECT_EQ(d.rc, -2);
      continue;
    }
    auto* msg = d.As<CMmiRespMarketInfo>();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->m_aMarketInfos.GetSize(), c.markets);
  }
}

namespace {

// A merchandise record: fixed part (30 bytes) then the parts at optionalAt.
Bytes MerchRecord(int market, const std::string& code, uint32_t presence, const Bytes& parts, int optionalAt = 30,
                  int lengthAdjust = 0)
{
  // These 26 bytes and the two leading 16-bit values make up the 30 bytes of the fixed part.
  Bytes fixed;
  fixed.u16(market).text(code, 16).u32(presence).u32(0);
  Bytes gap;
  // Zeros fill the space up to the parts. An offset of 40 gives 10 of them, and an offset below 30
  // gives none instead of a negative size.
  gap.zeros((size_t)std::max(0, optionalAt - 30));
  // The length counts the whole record, including the 4 bytes that hold the length and the offset.
  const uint32_t length = (uint32_t)(4 + fixed.size() + gap.size() + parts.size()) + lengthAdjust;
  return Bytes().u16(length).u16(optionalAt).raw(fixed).raw(gap).raw(parts);
}

}  // namespace

TEST(SessionAnswers, MerchandiseList)
{
  // One part for each of the 22 bits set in 0x3FFFFF, lowest bit first. Parts have no tags, so
  // order and widths alone decide where each is read: a wrong width would shift all the later
  // ones.
  Bytes allParts;
  allParts.text("ALT", 16).text("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", 20).text("t5", 20).text("t6", 20).text("t7", 20);
  allParts.text("SPDB", 20).text("t3", 20).u8(2).u32(22).u32(12345).u32(33).u32(44);
  allParts.text("t8", 8).text("t9", 8).text("t10", 8).text("t11", 8).u32(55).u32(66).text("t12", 16).u8(77).u32(88).u16(99);
  Bytes decimalsOnly;
  // Bit 7 (0x80) is the decimals byte. Sent alone, it must be read at the very start of the parts,
  // because absent parts take up no space.
  decimalsOnly.u8(3);

  // The third record would yield 0 decimals if its parts were read at 30 instead of 40. The fourth
  // is written by hand, with a parts offset of 31 in a record of 30 bytes.
  Decoded d(Answer(51, Bytes()
                           .raw(MerchRecord(1, "600000", 0x3FFFFF, allParts))
                           .raw(MerchRecord(2, "000001", 0x80, decimalsOnly))
                           .raw(MerchRecord(3, "000002", 0x80, decimalsOnly, 40))
                           .u16(30).u16(31).u16(4).text("000003", 16).u32(0x80).u32(0)));
  auto* msg = d.As<CMmiRespMerchInfo>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aMerchInfos.GetSize(), 4);
  const CMerchInfo& a = *msg->m_aMerchInfos[0];
  EXPECT_EQ(a.m_iMarketId, 1);
  EXPECT_EQ(a.m_StrCode, CString(L"600000"));
  EXPECT_EQ(a.m_StrText1, CString(L"ALT"));
  // The name travels as two bytes for each Chinese character and is compared after conversion to
  // wide text.
  EXPECT_EQ(a.m_StrName, CString(L"浦发银行"));
  EXPECT_EQ(a.m_StrText5, CString(L"t5"));
  EXPECT_EQ(a.m_StrText6, CString(L"t6"));
  EXPECT_EQ(a.m_StrText7, CString(L"t7"));
  EXPECT_EQ(a.m_StrEnName, CString(L"SPDB"));
  EXPECT_EQ(a.m_StrText3, CString(L"t3"));
  EXPECT_EQ(a.m_iSaveDec, 2);
  EXPECT_EQ(a.m_iInt2, 22);
  // The wire holds the number in ten-thousandths: 12345 / 10000 = 1.2345.
  EXPECT_FLOAT_EQ(a.m_fFloat1, 1.2345f);
  EXPECT_EQ(a.m_iInt3, 33);
  EXPECT_EQ(a.m_iInt4, 44);
  EXPECT_EQ(a.m_StrText8, CString(L"t8"));
  EXPECT_EQ(a.m_StrText11, CString(L"t11"));
  EXPECT_EQ(a.m_iInt5, 55);
  EXPECT_EQ(a.m_iInt6, 66);
  EXPECT_EQ(a.m_StrText12, CString(L"t12"));
  EXPECT_EQ(a.m_iInt7, 77);
  EXPECT_EQ(a.m_iInt8, 88);
  EXPECT_EQ(a.m_iInt9, 99);
  EXPECT_EQ(msg->m_aMerchInfos[1]->m_iSaveDec, 3);
  EXPECT_EQ(msg->m_aMerchInfos[1]->m_StrName, CString());
  EXPECT_EQ(msg->m_aMerchInfos[2]->m_iSaveDec, 3);  // parts from offset 40
  // Parts offset beyond the record: every field empty.
  EXPECT_EQ(msg->m_aMerchInfos[3]->m_iMarketId, 0);
  // The record stays in the list as an empty entry, so the count is 4 although its market and code
  // were dropped.
  EXPECT_EQ(msg->m_aMerchInfos[3]->m_StrCode, CString());
}

TEST(SessionAnswers, MerchandiseRecordPartsNeverReachBeyondTheRecord)
{
  // The name (bit 1, 20 bytes) would run 10 bytes past the record: only the alternative code is kept,
  // and the next record is read where the announced length says.
  Bytes parts;
  // The parts take 26 bytes; after the 16 of the first, 10 are left for a name that needs 20. The
  // record ends at byte 56, where the next one begins.
  parts.text("ALT", 16).text("NAME", 10);
  Decoded d(Answer(51, Bytes().raw(MerchRecord(1, "A", 0x03, parts)).raw(MerchRecord(2, "B", 0, Bytes()))));
  auto* msg = d.As<CMmiRespMerchInfo>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aMerchInfos.GetSize(), 2);
  EXPECT_EQ(msg->m_aMerchInfos[0]->m_StrText1, CString(L"ALT"));
  EXPECT_EQ(msg->m_aMerchInfos[0]->m_StrName, CString());
  EXPECT_EQ(msg->m_aMerchInfos[1]->m_StrCode, CString(L"B"));
}

TEST(SessionAnswers, MerchandiseListEdges)
{
  const Bytes record = MerchRecord(1, "600000", 0, Bytes());
  struct Case
  {
    const char* name;
    Bytes body;
    long rc;
    INT_PTR count;
  };
  // A length too small to hold the fixed part refuses the answer; a length of 0 would also never
  // move the reading on. A length beyond the remaining bytes just ends the list and keeps what was
  // read.
  const std::vector<Case> cases = {
      {"29 bytes", Bytes().zeros(29).raw(std::vector<uint8_t>{}), -2, 0},
      {"nothing after a record", Bytes().raw(record), 0, 1},
      {"empty body", Bytes(), 0, 0},
      {"record length 0", Bytes().raw(record).u16(0).zeros(30), -2, 0},
      {"record announced longer than the rest", Bytes().raw(record).u16(100).zeros(40), 0, 1},
      {"record length below the fixed part", Bytes().u16(10).zeros(40), -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(Answer(51, c.body));
    if (c.rc == -2) {
      EXPECT_EQ(d.rc, -2);
      continue;
    }
    ASSERT_NE(d.As<CMmiRespMerchInfo>(), nullptr);
    EXPECT_EQ(d.As<CMmiRespMerchInfo>()->m_aMerchInfos.GetSize(), c.count);
  }
}

TEST(SessionAnswers, BrokerListAndFiles)
{
  Decoded broker(Answer(52, Bytes().u16(1).u16(2).u32(3).zeros(16).u32(5).raw(std::string("<x/>!"))));
  auto* b = broker.As<CMmiRespBroker>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_iBreedId, 1);
  EXPECT_EQ(b->m_iMarketId, 2);
  EXPECT_EQ(b->m_uiReserved, 3u);
  // The terminating zero is not among the 5 bytes sent, so the decoder has to add it for the text
  // to compare equal.
  EXPECT_STREQ(b->m_pszData.get(), "<x/>!");
  EXPECT_EQ(Decoded(Answer(52, Bytes().u16(1).u16(2).u32(3).zeros(16).u32(6).raw(std::string("<x/>!")))).rc, -2);

  Decoded file(Answer(53, Bytes().key(1, "600000").u8(1).u32(0xABCD).u32(3).raw(std::string("wgt"))));
  auto* f = file.As<CMmiRespPublicFile>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_eFileType, EPFTFinance);
  // The checksum is handed on as sent.
  EXPECT_EQ(f->m_uiCrc32, 0xABCDu);
  EXPECT_EQ(f->m_iDataLen, 3);
  EXPECT_EQ(std::string((const char*)f->m_pData.get(), 3), "wgt");
  Decoded noData(Answer(53, Bytes().key(1, "600000").u8(0).u32(0).u32(0)));
  ASSERT_NE(noData.As<CMmiRespPublicFile>(), nullptr);
  // A file of length 0 is a valid answer with a null data pointer, so users must test the pointer
  // or the length first.
  EXPECT_EQ(noData.As<CMmiRespPublicFile>()->m_pData.get(), nullptr);
  // File types 0 and 1 are accepted, and 2 is refused even though the rest of the body is
  // complete.
  EXPECT_EQ(Decoded(Answer(53, Bytes().key(1, "600000").u8(2).u32(0).u32(0))).rc, -2);
  EXPECT_EQ(Decoded(Answer(53, Bytes().key(1, "600000").u8(0).u32(0).u32(4).raw(std::string("abc")))).rc, -2);

  // Two bytes of content count as no data and give length 0, whereas the three bytes below are
  // kept.
  Decoded small(Answer(54, Bytes().u32(0).u32(2).u16(0)));
  ASSERT_NE(small.As<CMmiRespLogicBlockFile>(), nullptr);
  EXPECT_EQ(small.As<CMmiRespLogicBlockFile>()->m_iDataLen, 0);
  Decoded block(Answer(54, Bytes().u32(0).u32(3).raw(std::string("abc"))));
  ASSERT_NE(block.As<CMmiRespLogicBlockFile>(), nullptr);
  EXPECT_EQ(block.As<CMmiRespLogicBlockFile>()->m_iDataLen, 3);
  EXPECT_EQ(Decoded(Answer(54, Bytes().u32(0).u32(4).raw(std::string("abc")))).rc, -2);
}

TEST(SessionAnswers, ErrorAndKickOff)
{
  Decoded known(Answer(300, Bytes().u32(31).u32(0).u32(5).raw(std::string("gone!"))));
  auto* e = known.As<CMmiRespError>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_iErrorCode, 31);
  EXPECT_EQ(e->m_StrErrorText, CString(L"gone!"));
  // The answer names neither the request nor the connection, so both fields hold their "none"
  // values after decoding.
  EXPECT_EQ(e->m_eReqType, ECTCount);
  EXPECT_EQ(e->m_iCommunicationId, -1);

  Decoded unknown(Answer(300, Bytes().u32(5).u32(0).u32(3).raw(std::string("abc"))));
  ASSERT_NE(unknown.As<CMmiRespError>(), nullptr);
  // Code 5 is not one the decoder knows, so it becomes 0, but the text is still passed on.
  EXPECT_EQ(unknown.As<CMmiRespError>()->m_iErrorCode, 0);
  EXPECT_EQ(unknown.As<CMmiRespError>()->m_StrErrorText, CString(L"abc"));
  // All 260 bytes are present, so it is the length itself that is refused; the next case fails
  // because one byte is missing.
  EXPECT_EQ(Decoded(Answer(300, Bytes().u32(1).u32(0).u32(260).zeros(260))).rc, -2);
  EXPECT_EQ(Decoded(Answer(300, Bytes().u32(1).u32(0).u32(10).zeros(9))).rc, -2);

  Decoded kick(Answer(254, Bytes().u32(7).u32(8).u32(9).u32(4).raw(std::string("\xD6\xD8\xB8\xB4"))));
  auto* k = kick.As<CMmiRespKick>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->m_iUserId, 7);
  EXPECT_EQ(k->m_iSession, 8);
  EXPECT_EQ(k->m_iProductId, 9);
  EXPECT_EQ(k->m_StrReason, CString(L"重复"));
  // Unlike an empty file, a kick-off without a reason text is refused.
  EXPECT_EQ(Decoded(Answer(254, Bytes().u32(7).u32(8).u32(9).u32(0))).rc, -2);
  EXPECT_EQ(Decoded(Answer(254, Bytes().u32(7).u32(8).u32(9).u32(5).zeros(4))).rc, -2);
}

TEST(SessionAnswers, UploadUserAndOrganisationData)
{
  Decoded up(Answer(350, Bytes().u32(12)));
  ASSERT_NE(up.As<CMmiRespUploadData>(), nullptr);
  EXPECT_EQ(up.As<CMmiRespUploadData>()->m_uiReserve, 12u);
  Decoded upOrg(Answer(351, Bytes().u32(13)));
  ASSERT_NE(upOrg.As<CMmiRespUploadOrgExData>(), nullptr);
  EXPECT_EQ(upOrg.As<CMmiRespUploadOrgExData>()->m_uiReserve, 13u);
  EXPECT_EQ(Decoded(Answer(350, Bytes().u16(1))).rc, -2);

  Decoded user(Answer(352, Bytes().u32(4).zeros(16).u32(3).raw(std::string("a,b"))));
  auto* u = user.As<CMmiRespUserData>();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->m_uiDataType, 4u);
  EXPECT_EQ(u->m_uiDataLen, 3u);
  EXPECT_STREQ((const char*)u->m_pData.get(), "a,b");
  EXPECT_EQ(Decoded(Answer(352, Bytes().u32(4).zeros(16).u32(4).raw(std::string("a,b")))).rc, -2);

  Decoded org(Answer(353, Bytes().u32(4).u32(5).zeros(16).u32(2).raw(std::string("xy"))));
  // Same layout as the user data, with the organisation's number inserted after the data type.
  auto* o = org.As<CMmiRespOrgExData>();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->m_uiDataType, 4u);
  EXPECT_EQ(o->m_uiOrgId, 5u);
  EXPECT_STREQ((const char*)o->m_pData.get(), "xy");
  // The body stops before the data length, which is required even when there is no data.
  EXPECT_EQ(Decoded(Answer(353, Bytes().u32(4).u32(5).zeros(16))).rc, -2);
}

TEST(SessionAnswers, SpeedTestTakesBackOnlyItsOwnPayload)
{
  platform::ManualClock clock(123456);
  clock.InstallAsTickSource();
  // The table is one instance shared by the whole process, so entries left by other tests would
  // upset the size check at the end.
  CNetTestTable::Instance().Clear();
  const uint32_t token = CNetTestTable::Instance().Issue((const uint8_t*)"payload", 7);

  // The answer carries just a length and a token; the payload comes from the table. With an
  // unknown token the message is still delivered, with its receive time but without data.
  Decoded foreign(Answer(400, Bytes().u32(7).u32(token + 1000)));
  ASSERT_NE(foreign.As<CMmiRespNetTest>(), nullptr);
  EXPECT_EQ(foreign.As<CMmiRespNetTest>()->m_pData.get(), nullptr);
  EXPECT_EQ(foreign.As<CMmiRespNetTest>()->m_iDataLen, 0);
  EXPECT_EQ(foreign.As<CMmiRespNetTest>()->m_uiRecvTime, 123456u);

  // The token is right but 6 does not match the 7 bytes issued. The entry must stay in the table,
  // because the next answer still claims it.
  Decoded wrongLength(Answer(400, Bytes().u32(6).u32(token)));
  ASSERT_NE(wrongLength.As<CMmiRespNetTest>(), nullptr);
  EXPECT_EQ(wrongLength.As<CMmiRespNetTest>()->m_pData.get(), nullptr);

  // This has to come last: a matching answer removes the entry, which leaves the table empty.
  Decoded own(Answer(400, Bytes().u32(7).u32(token)));
  auto* n = own.As<CMmiRespNetTest>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->m_iDataLen, 7);
  EXPECT_EQ(std::string((const char*)n->m_pData.get(), 7), "payload");
  EXPECT_EQ(CNetTestTable::Instance().Size(), 0u);
  EXPECT_EQ(Decoded(Answer(400, Bytes().u32(7))).rc, -2);
}

TEST(SessionAnswers, NoticesAndMonitor)
{
  Decoded info(Push(253, Bytes().u32(0), 55));
  ASSERT_NE(info.As<CMmiPushMerchInfoUpdate>(), nullptr);
  EXPECT_EQ(info.Serial(), 55);
  EXPECT_EQ(Decoded(Push(253, Bytes().u16(0))).rc, -2);
  // Command 253 is valid only as a push; the same body sent as an answer is refused.
  EXPECT_EQ(Decoded(Answer(253, Bytes().u32(0))).rc, -2);

  Decoded monitor(Answer(5004, Bytes().raw(std::string("xyz"))));
  auto* m = monitor.As<CMmiRespMonitor>();
  ASSERT_NE(m, nullptr);
  // The data type is taken from the command number, 5004 - 5000 = 4. There is no length field, so
  // the whole body is the data.
  EXPECT_EQ(m->m_uiDataType, 4u);
  EXPECT_EQ(m->m_uiDataLen, 3u);
  EXPECT_STREQ((const char*)m->m_pData.get(), "xyz");
  EXPECT_EQ(Decoded(Answer(5000, Bytes())).rc, -2);
}

TEST(SessionAnswers, DirectoryAnswersTraceWhatTheyDecoded)
{
  // Must exist before the first answer is decoded, since it installs the sink that collects the
  // lines.
  TraceCapture trace;
  MarketRecord a, b;
  b.id = 2000;
  Decoded markets(Answer(50, Bytes().raw(Prefixed(a.Encode())).raw(Prefixed(b.Encode()))));
  Decoded merchs(Answer(51, Bytes().raw(MerchRecord(7, "600000", 0, Bytes())).raw(MerchRecord(7, "600004", 0, Bytes()))));
  // Markets are traced one by one, the merchandise list once as a whole, which gives 2 + 1 lines.
  ASSERT_EQ(trace.Lines().size(), 3u);
  EXPECT_EQ(trace.Lines()[0], CString(L"###C 解包市场 1000 成功"));
  EXPECT_EQ(trace.Lines()[1], CString(L"###C 解包市场 2000 成功"));
  // Two records without optional parts take 30 bytes each, hence 60; the 7 is the market number
  // both of them carry.
  EXPECT_EQ(trace.Lines()[2], CString(L"###C 60 字节, 解包 7 市场的商品列表成功, 共 2 个商品"));
}
