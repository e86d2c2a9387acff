// Extension answers: Hong Kong page extras, spread tables, A/H symbols, broker queues, index series and
// fund holdings.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/MmiCommExtend.h"
#include "tests/linkhub/PacketBuilder.h"

using namespace linktest;

namespace {

// Builds message bodies field by field, wraps them with Answer or Push under a command number, and
// checks what Decoded makes of them: the typed message from As, or the result code in rc. A body
// one byte or more short of a required part gives -2, but several list messages instead succeed
// with the entries that were complete. The small builders here fix the sizes that the short-body
// cases count against: 50 bytes for an odd lot head, 20 for a broker entry and 22 for a series
// head.
Bytes OddLotHead(double seconds, int ms, int buys, int sells)
{
  return Bytes().u16(0).u32(3).text("00700", 16).f64(seconds).i16(ms).zeros(16).u8(buys).u8(sells);
}

Bytes BrokerEntry(int separator, int count, int market, const std::string& code)
{
  return Bytes().u8(separator).u8(count).u16(market).text(code, 16);
}

Bytes SeriesHead(int n) { return Bytes().u16(1).text("600000", 16).u16(n).u16(0); }

}  // namespace

TEST(ExtendAnswers, OddLots)
{
  // Buys and sells share one 8-byte entry layout (u16, u16, u32) and follow the head in that
  // order, so the second buy reads 4, 5, 6.
  Decoded d(Answer(208, Bytes().raw(OddLotHead(12.9, 7, 2, 0)).u16(1).u16(2).u32(3).u16(4).u16(5).u32(6)));
  auto* msg = d.As<CMmiRespOddLot>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_iMarketId, 3);
  EXPECT_EQ(msg->m_StrCode, CString(L"00700"));
  EXPECT_EQ(msg->m_Time.m_Time.GetTime(), 12);
  EXPECT_EQ(msg->m_Time.m_uiMs, 7u);
  ASSERT_EQ(msg->m_aBuyOddLots.GetSize(), 2);
  EXPECT_EQ(msg->m_aBuyOddLots[1].m_iValue1, 4);
  EXPECT_EQ(msg->m_aBuyOddLots[1].m_iValue3, 6);
  EXPECT_EQ(msg->m_aSellOddLots.GetSize(), 0);

  // The time arrives as a double and must become whole seconds: it is cut toward zero (-12.9 gives
  // -12), a huge value stops at 2147483647, and NaN gives 0. A plain cast of the last two to a
  // 32-bit integer would be undefined.
  for (auto [seconds, expected] : {std::pair{-12.9, -12LL}, {1e300, 2147483647LL}, {std::nan(""), 0LL}}) {
    Decoded t(Answer(208, OddLotHead(seconds, 0, 0, 0)));
    ASSERT_NE(t.As<CMmiRespOddLot>(), nullptr);
    EXPECT_EQ(t.As<CMmiRespOddLot>()->m_Time.m_Time.GetTime(), expected);
  }
  // One sell is announced but 7 of its 8 bytes are there, so the whole answer fails.
  EXPECT_EQ(Decoded(Answer(208, Bytes().raw(OddLotHead(1, 0, 0, 1)).zeros(7))).rc, -2);
}

TEST(ExtendAnswers, LinkedMerchandiseFreeTextAndSummary)
{
  Decoded linked(Answer(155, Bytes().u16(1).text("600000", 16).zeros(16).u16(2).key(2, "A").key(3, "B")));
  auto* l = linked.As<CMmiRespLinkMerch>();
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->m_aMerchs.GetSize(), 2);
  EXPECT_EQ(l->m_aMerchs[1], CMerchKey(3, L"B"));
  // Three keys are announced and 40 bytes follow, too few for their 16-byte codes alone; no
  // partial list is returned.
  EXPECT_EQ(Decoded(Answer(155, Bytes().u16(1).text("600000", 16).zeros(16).u16(3).zeros(40))).rc, -2);

  // The length field counts bytes, not characters: these 4 bytes are two double-byte Chinese
  // characters. The time 99.5 loses its fraction.
  Decoded text(Answer(156, Bytes().u16(1).text("600000", 16).f64(99.5).i16(3).u32(4).raw(std::string("\xC4\xDA\xC8\xDD"))));
  auto* t = text.As<CMmiRespFreeText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_StrText, CString(L"内容"));
  EXPECT_EQ(t->m_Time.m_Time.GetTime(), 99);
  // A length of zero is a valid empty text, unlike the length of 5 with 4 bytes behind it further
  // down, which fails.
  Decoded emptyText(Answer(156, Bytes().u16(1).text("600000", 16).f64(0).i16(0).u32(0)));
  ASSERT_NE(emptyText.As<CMmiRespFreeText>(), nullptr);
  EXPECT_TRUE(emptyText.As<CMmiRespFreeText>()->m_StrText.IsEmpty());
  EXPECT_EQ(Decoded(Answer(156, Bytes().u16(1).text("600000", 16).f64(0).i16(0).u32(5).zeros(4))).rc, -2);

  Decoded summary(Answer(157, Bytes().u16(1).text("600000", 16).zeros(16).u32(3).raw(std::string("abc"))));
  ASSERT_NE(summary.As<CMmiRespMerchSummary>(), nullptr);
  EXPECT_EQ(summary.As<CMmiRespMerchSummary>()->m_StrSummary, CString(L"abc"));
  // The body ends before the length field itself, so this fails instead of passing as an empty
  // summary.
  EXPECT_EQ(Decoded(Answer(157, Bytes().u16(1).text("600000", 16).zeros(16))).rc, -2);
}

TEST(ExtendAnswers, SpreadTablesAndAHSymbols)
{
  Bytes body;
  body.u16(2).zeros(16).u16(2);
  // Each table carries its own item count, so the next table's start depends on it: two items of 8
  // bytes (upper bound, step) stand between T1's count and T2. T2 shows that a table may have no
  // items.
  body.u16(0).text("T1", 16).u32(10).u16(2).u32(250).u32(1).u32(500).u32(5);
  body.u16(0).text("T2", 16).u32(20).u16(0);
  Decoded d(Answer(55, body));
  auto* msg = d.As<CMmiRespSpreatTable>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_iMarketId, 2);
  ASSERT_EQ(msg->m_aSpreatTables.GetSize(), 2);
  EXPECT_EQ(msg->m_aSpreatTables[0].m_StrName, CString(L"T1"));
  EXPECT_EQ(msg->m_aSpreatTables[0].m_iTableParam, 10);
  ASSERT_EQ(msg->m_aSpreatTables[0].m_aSpItems.GetSize(), 2);
  EXPECT_EQ(msg->m_aSpreatTables[0].m_aSpItems[1].m_iUpper, 500);
  EXPECT_EQ(msg->m_aSpreatTables[0].m_aSpItems[1].m_iStep, 5);
  // The single item needs 8 bytes and has 7.
  EXPECT_EQ(Decoded(Answer(55, Bytes().u16(2).zeros(16).u16(1).u16(0).text("T1", 16).u32(10).u16(1).zeros(7))).rc, -2);

  // The data ends at the first zero byte, so "def" is dropped. An empty body is accepted as empty
  // data.
  Decoded ah(Answer(56, Bytes().raw(std::string("abc")).u8(0).raw(std::string("def"))));
  ASSERT_NE(ah.As<CMmiRespAHsym>(), nullptr);
  EXPECT_EQ(ah.As<CMmiRespAHsym>()->m_strAHData, "abc");
  Decoded emptyAh(Answer(56, Bytes()));
  ASSERT_NE(emptyAh.As<CMmiRespAHsym>(), nullptr);
  EXPECT_TRUE(emptyAh.As<CMmiRespAHsym>()->m_strAHData.empty());
}

TEST(ExtendAnswers, BrokerInOut)
{
  Bytes body;
  body.u16(3).text("00700", 16).zeros(16).u8(2);
  // A block is a 21-byte head (2 unused bytes, kind, u16 count, 16 unused bytes) followed by
  // 10-byte entries of broker id and two counts. The second block is found just after the first
  // one's two entries.
  body.zeros(2).u8(1).u16(2).zeros(16).u16(501).u32(3).u32(4).u16(502).u32(5).u32(6);
  body.zeros(2).u8(2).u16(0).zeros(16);
  Decoded d(Answer(209, body));
  auto* msg = d.As<CMmiRespBrokerInOut>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aBrokerIO.GetSize(), 2);
  EXPECT_EQ(msg->m_aBrokerIO[0].m_iKind, 1);
  ASSERT_EQ(msg->m_aBrokerIO[0].m_aBrokerIO.GetSize(), 2);
  EXPECT_EQ(msg->m_aBrokerIO[0].m_aBrokerIO[1].m_iBrokerId, 502);
  EXPECT_EQ(msg->m_aBrokerIO[0].m_aBrokerIO[1].m_iSellCount, 6);
  EXPECT_EQ(msg->m_aBrokerIO[1].m_iKind, 2);
  // One block is announced, but 20 bytes cannot hold its 21-byte head.
  EXPECT_EQ(Decoded(Answer(209, Bytes().u16(3).text("00700", 16).zeros(16).u8(1).zeros(20))).rc, -2);
}

TEST(ExtendAnswers, BrokerBuySellAndItsShortBlocks)
{
  // Both counts, 2 buys and 1 sell, come before either list, so the sells start 2 * 20 = 40 bytes
  // after this head.
  Bytes head = Bytes().u16(3).u16(501).zeros(16).u16(2).u16(1);
  Decoded d(Answer(210, Bytes().raw(head).raw(BrokerEntry(0, 5, 3, "00700")).raw(BrokerEntry(1, 0, 0, "--"))
                            .raw(BrokerEntry(0, 2, 3, "00005"))));
  auto* msg = d.As<CMmiRespBrokerBuySell>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_iMarketId, 3);
  EXPECT_EQ(msg->m_iBrokerId, 501);
  ASSERT_EQ(msg->m_aBuyItems.GetSize(), 2);
  EXPECT_EQ(msg->m_aBuyItems[0].m_iCount, 5);
  EXPECT_EQ(msg->m_aBuyItems[0].m_StrCode, CString(L"00700"));
  // The "--" row is a separator, yet it counts as one of the two buys and stays in the list; code
  // walking the list has to check the flag.
  EXPECT_EQ(msg->m_aBuyItems[1].m_iSeparator, 1);
  ASSERT_EQ(msg->m_aSellItems.GetSize(), 1);
  EXPECT_EQ(msg->m_aSellItems[0].m_StrCode, CString(L"00005"));

  // A block that is short leaves its list empty and the answer succeeds: first count 2 with only 30 bytes
  // for it (nothing left for the second block either), and a second block that is short.
  struct Case
  {
    const char* name;
    Bytes entries;
    INT_PTR buys, sells;
  };
  const std::vector<Case> cases = {
      {"first block short", Bytes().raw(BrokerEntry(0, 5, 3, "00700")).zeros(10), 0, 0},
      {"second block short", Bytes().raw(BrokerEntry(0, 5, 3, "A")).raw(BrokerEntry(0, 5, 3, "B")), 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded shortBlock(Answer(210, Bytes().raw(head).raw(c.entries)));
    auto* answer = shortBlock.As<CMmiRespBrokerBuySell>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->m_iBrokerId, 501);
    EXPECT_EQ(answer->m_aBuyItems.GetSize(), c.buys);
    EXPECT_EQ(answer->m_aSellItems.GetSize(), c.sells);
  }
}

TEST(ExtendAnswers, GeneralIndexSeries)
{
  // The fields written take 48 bytes. A larger size pads with zeros, while a smaller one cuts the
  // tail: at 40 the last value left is 12, and 13 and 14 are gone.
  auto record = [](int time, size_t size) {
    Bytes b;
    b.i32(time).f32(1.5f).f32(2.5f).f32(3.5f).f32(4.5f).u32(6).u16(7).u16(8).u16(9).u16(10).f32(11).f32(12).f32(13).f32(14);
    b.zeros(size > 48 ? size - 48 : 0);
    b.b.resize(size);
    return b;
  };
  // The head gives the count and the record size. Stepping by 52 puts time 2 in the second record;
  // stepping by 48 would read the first record's padding there. The third record lies beyond the
  // count and is ignored.
  Decoded wide(Answer(2000, Bytes().u16(1000).u16(2).u16(52).raw(record(1, 52)).raw(record(2, 52)).raw(record(3, 52))));
  auto* msg = wide.As<CMmiRespGeneralNormal>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_eCommType, ECTRespGeneralNormal);
  ASSERT_EQ(msg->m_aGeneralNormal.GetSize(), 2);
  const T_GeneralNormal& g = msg->m_aGeneralNormal[1];
  EXPECT_EQ(g.m_iTime, 2);
  EXPECT_EQ(g.m_fIndexLine, 1.5f);
  EXPECT_EQ(g.m_uiValue6, 6u);
  EXPECT_EQ(g.m_uiValue7, 7u);
  EXPECT_EQ(g.m_uiFallCount, 10u);
  EXPECT_EQ(g.m_fSell5Amount, 14.0f);

  // Records of 40 bytes: the fields beyond them stay 0, the next record is not read into them.
  Decoded narrow(Push(2004, Bytes().u16(1000).u16(2).u16(40).raw(record(1, 40)).raw(record(2, 40))));
  auto* pushed = narrow.As<CMmiRespGeneralNormal>();
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(pushed->m_eCommType, ECTPushGeneralNormal);
  // A push answers no request, so its serial is -1.
  EXPECT_EQ(narrow.Serial(), -1);
  ASSERT_EQ(pushed->m_aGeneralNormal.GetSize(), 2);
  EXPECT_EQ(pushed->m_aGeneralNormal[0].m_fBuy5Amount, 12.0f);
  EXPECT_EQ(pushed->m_aGeneralNormal[0].m_fSell1Amount, 0.0f);
  EXPECT_EQ(pushed->m_aGeneralNormal[1].m_iTime, 2);

  // Three records are announced, but the second has 47 of its 48 bytes: decoding stops there and
  // the one complete record is kept. A head without the record size, as below, is an error
  // instead.
  Decoded shortRecord(Answer(2000, Bytes().u16(1000).u16(3).u16(48).raw(record(1, 48)).zeros(47)));
  ASSERT_NE(shortRecord.As<CMmiRespGeneralNormal>(), nullptr);
  EXPECT_EQ(shortRecord.As<CMmiRespGeneralNormal>()->m_aGeneralNormal.GetSize(), 1);
  EXPECT_EQ(Decoded(Answer(2000, Bytes().u16(1000).u16(3))).rc, -2);
}

TEST(ExtendAnswers, GeneralFinanceAndFundHoldings)
{
  Decoded finance(Answer(2001, Bytes().u16(0).u16(1000).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(7)));
  auto* f = finance.As<CMmiRespGeneralFinance>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_iMarketId, 1000);
  EXPECT_EQ(f->m_Finance.m_fTotalShare, 1.0f);
  EXPECT_EQ(f->m_Finance.m_fAvgPE, 7.0f);
  // The body needs 32 bytes: two u16 fields and seven floats.
  EXPECT_EQ(Decoded(Answer(2001, Bytes().zeros(31))).rc, -2);

  Decoded fund(Answer(3000, Bytes().u16(0).u32(9).u32(4).raw(std::string("data"))));
  auto* h = fund.As<CMmiRespFundHold>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->m_uiReserved, 9u);
  EXPECT_EQ(h->m_uiDataLen, 4u);
  // The comparison passes the length explicitly, since the bytes sent have no terminator.
  EXPECT_EQ(std::string((const char*)h->m_pData.get(), 4), "data");
  Decoded noData(Answer(3000, Bytes().u16(0).u32(9).u32(0)));
  ASSERT_NE(noData.As<CMmiRespFundHold>(), nullptr);
  // With no data the pointer is null, so a reader must look at the length or the pointer first.
  EXPECT_EQ(noData.As<CMmiRespFundHold>()->m_pData.get(), nullptr);
  EXPECT_EQ(Decoded(Answer(3000, Bytes().u16(0).u32(9).u32(5).raw(std::string("data")))).rc, -2);
}

TEST(ExtendAnswers, MerchandiseSeries)
{
  // The count rules, not the bytes present: a complete record follows, but with a count of 0 the
  // list stays empty.
  Decoded trend(Answer(2002, Bytes().raw(SeriesHead(0)).i32(1).f32(1).f32(2).f32(3)));
  ASSERT_NE(trend.As<CMmiRespMerchTrendIndex>(), nullptr);
  EXPECT_EQ(trend.As<CMmiRespMerchTrendIndex>()->m_aTrendIndex.GetSize(), 0);

  // The 15 bytes after the two 16-byte records are beyond the count and do no harm.
  Decoded pushed(Push(2007, Bytes().raw(SeriesHead(2)).i32(100).f32(1.5f).f32(2).f32(3).i32(160).f32(1).f32(2).f32(3).zeros(15)));
  auto* t = pushed.As<CMmiRespMerchTrendIndex>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_eCommType, ECTPushMerchTrendIndex);
  EXPECT_EQ(t->m_StrCode, CString(L"600000"));
  ASSERT_EQ(t->m_aTrendIndex.GetSize(), 2);
  EXPECT_EQ(t->m_aTrendIndex[0].m_Time, 100);
  EXPECT_EQ(t->m_aTrendIndex[0].m_fVolumeRate, 1.5f);

  // Three records are announced and two 13-byte ones are there; the two are returned without an
  // error, so the count is just an upper limit.
  Decoded auction(Answer(2003, Bytes().raw(SeriesHead(3)).i32(5).f32(9.5f).f32(100).u8('2').i32(6).f32(9.6f).f32(50).u8('1')));
  auto* a = auction.As<CMmiRespMerchAuction>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->m_aAuction.GetSize(), 2);
  EXPECT_EQ(a->m_aAuction[1].m_fPrice, 9.6f);
  EXPECT_EQ(a->m_aAuction[0].m_cKind, '2');

  // The sell figure comes before the buy figure in the record; swapping them would still decode,
  // so both values are checked.
  Decoded minute(Push(2011, Bytes().raw(SeriesHead(1)).i32(60).f32(7).f32(8)));
  auto* m = minute.As<CMmiRespMinuteBS>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_eCommType, ECTPushMinuteBS);
  EXPECT_EQ(minute.Serial(), -1);
  ASSERT_EQ(m->m_aMinuteBS.GetSize(), 1);
  EXPECT_EQ(m->m_aMinuteBS[0].m_fSellInitiated, 7.0f);
  EXPECT_EQ(m->m_aMinuteBS[0].m_fBuyInitiated, 8.0f);

  // The answer has the same body and message type as the push above; m_eCommType tells them apart.
  Decoded answer(Answer(2010, Bytes().raw(SeriesHead(1)).i32(60).f32(7).f32(8)));
  ASSERT_NE(answer.As<CMmiRespMinuteBS>(), nullptr);
  EXPECT_EQ(answer.As<CMmiRespMinuteBS>()->m_eCommType, ECTRespMinuteBS);
  // One byte short of the 22-byte series head, which is an error even though missing records are
  // not.
  EXPECT_EQ(Decoded(Answer(2010, Bytes().zeros(21))).rc, -2);
}
