// Report pages, time and sales, K-lines, market snapshots, level-2 answers and the tick and level-2
// pushes.

#include <gtest/gtest.h>

#include "model/MmiCommQuote.h"
#include "tests/linkhub/PacketBuilder.h"

using namespace linktest;

namespace {

Bytes Tick(uint32_t time, uint16_t msAndSeq, float price)
{
  return Bytes().u32(time).u16(msAndSeq).u8(3).f32(price).f32(100).f32(1000).f32(5).u8(1);
}

Bytes Bar(uint32_t time, float open)
{
  return Bytes().u32(time).f32(open).f32(open + 2).f32(open - 1).f32(open + 1).f32(500).f32(5000).f32(7).f32(open + 0.5f).i16(-3).i16(4);
}

Bytes Level2Head(int market, const std::string& code, int flags, int buys, int sells, int length = -1)
{
  const int len = length >= 0 ? length : 45 + 3 * (buys + sells);
  return Bytes().u16(len).u16(market).text(code, 16).u32(1700000000).u16(120).zeros(16).u8(flags).u8(buys).u8(sells);
}

Bytes Entries(int n, int first = 1)
{
  Bytes b;
  for (int i = 0; i < n; ++i) b.u16(first + i).u8(i % 2);
  return b;
}

}  // namespace

TEST(SeriesAnswers, ReportPages)
{
  Bytes body;
  body.u16(1).u8(3).u8(1).u32(20).u32(0).key(1, "600000").key(2, "000001").key(3, "00700").zeros(10);
  Decoded report(Answer(150, body));
  auto* r = report.As<CMmiRespReport>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_iMarketId, 1);
  EXPECT_EQ(r->m_eSortType, ERSPriceNew);
  EXPECT_EQ(r->m_bDescSort, 1);
  EXPECT_EQ(r->m_iStart, 20);
  ASSERT_EQ(r->m_aMerchs.GetSize(), 3);
  EXPECT_EQ(r->m_aMerchs[2], CMerchKey(3, L"00700"));

  Decoded block(Answer(154, Bytes().u16(900).u8(14).u8(0).u32(0).u32(0).key(1, "600000")));
  auto* b = block.As<CMmiRespBlockReport>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_iBlockId, 900);
  ASSERT_EQ(b->m_aMerchs.GetSize(), 1);
  // The default block -1 is signed on the wire.
  Decoded defaultBlock(Answer(154, Bytes().u16(0xFFFF).u8(0).u8(1).u32(0).u32(0).key(1, "600000")));
  ASSERT_NE(defaultBlock.As<CMmiRespBlockReport>(), nullptr);
  EXPECT_EQ(defaultBlock.As<CMmiRespBlockReport>()->m_iBlockId, -1);

  EXPECT_EQ(Decoded(Answer(150, Bytes().zeros(11))).rc, -2);
  Header h;
  h.wire = 150;
  h.codePage = 3;
  EXPECT_EQ(Decoded(Packet(h, Bytes().zeros(12).key(1, "600000"))).rc, -2);
}

TEST(SeriesAnswers, TimeAndSales)
{
  Bytes body;
  body.key(1, "600000").zeros(8).u32(6).raw(Tick(1700000000, 0x3E85, 10.5f)).raw(Tick(1700000003, 64, 10.6f)).zeros(23);
  Decoded d(Answer(151, body));
  auto* msg = d.As<CMmiRespMerchTimeSales>();
  ASSERT_NE(msg, nullptr);
  const CMerchTimeSales& sales = msg->m_MerchTimeSales;
  EXPECT_EQ(sales.m_iMarketId, 1);
  EXPECT_EQ(sales.m_StrCode, CString(L"600000"));
  EXPECT_EQ(sales.m_iRespFlag, 6);
  ASSERT_EQ(sales.m_aTicks.GetSize(), 2);
  const CTick& t = sales.m_aTicks[0];
  EXPECT_EQ(t.m_TimeCurrent, CMsTime(CGmtTime(1700000000), 250, 5));
  EXPECT_EQ(t.m_iFlag, 3);
  EXPECT_EQ(t.m_fPrice, 10.5f);
  EXPECT_EQ(t.m_fVolume, 100.0f);
  EXPECT_EQ(t.m_fAmount, 1000.0f);
  EXPECT_EQ(t.m_fHold, 5.0f);
  EXPECT_EQ(t.m_iTradeKind, 1);
  EXPECT_EQ(sales.m_aTicks[1].m_TimeCurrent, CMsTime(CGmtTime(1700000003), 1, 0));
  EXPECT_EQ(Decoded(Answer(151, Bytes().zeros(29))).rc, -2);
}

TEST(SeriesAnswers, KLines)
{
  Bytes body;
  body.key(1, "600000").u32(10).zeros(8).u32(9).raw(Bar(1700006400, 10)).raw(Bar(1700092800, 11)).zeros(5);
  Decoded d(Answer(152, body));
  auto* msg = d.As<CMmiRespMerchKLine>();
  ASSERT_NE(msg, nullptr);
  const CMerchKLineNode& node = msg->m_MerchKLineNode;
  EXPECT_EQ(node.m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(node.m_iRespFlag, 9);
  ASSERT_EQ(node.m_aKLines.GetSize(), 2);
  const CKLine& k = node.m_aKLines[0];
  EXPECT_EQ(k.m_TimeCurrent.GetTime(), 1700006400);
  EXPECT_EQ(k.m_fPriceOpen, 10.0f);
  EXPECT_EQ(k.m_fPriceHigh, 12.0f);
  EXPECT_EQ(k.m_fPriceLow, 9.0f);
  EXPECT_EQ(k.m_fPriceClose, 11.0f);
  EXPECT_EQ(k.m_fVolume, 500.0f);
  EXPECT_EQ(k.m_fAmount, 5000.0f);
  EXPECT_EQ(k.m_fHold, 7.0f);
  EXPECT_EQ(k.m_fPriceAvg, 10.5f);
  EXPECT_EQ(k.m_sExtra1, -3);
  EXPECT_EQ(k.m_sExtra2, 4);

  for (auto [code, type] : {std::pair{1, EKTBMinute}, {2, EKTBMinute5}, {3, EKTBHour}, {20, EKTBMonth}}) {
    Decoded p(Answer(152, Bytes().key(1, "600000").u32(code).zeros(12)));
    ASSERT_NE(p.As<CMmiRespMerchKLine>(), nullptr);
    EXPECT_EQ(p.As<CMmiRespMerchKLine>()->m_MerchKLineNode.m_eKLineTypeBase, type);
    EXPECT_EQ(p.As<CMmiRespMerchKLine>()->m_MerchKLineNode.m_aKLines.GetSize(), 0);
  }
  EXPECT_EQ(Decoded(Answer(152, Bytes().key(1, "600000").u32(4).zeros(12))).rc, -2);
}

TEST(SeriesAnswers, MarketSnapshot)
{
  Decoded d(Answer(153, Bytes().u16(1).u16(500).u16(300).u16(2).u16(10).u16(20).zeros(5)));
  auto* msg = d.As<CMmiRespMarketSnapshot>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aMarketSnapshotInfos.GetSize(), 2);
  EXPECT_EQ(msg->m_aMarketSnapshotInfos[0]->m_iRiseCount, 500);
  EXPECT_EQ(msg->m_aMarketSnapshotInfos[1]->m_iFallCount, 20);
  Decoded empty(Answer(153, Bytes()));
  ASSERT_NE(empty.As<CMmiRespMarketSnapshot>(), nullptr);
}

TEST(SeriesAnswers, Level2Answer)
{
  Decoded d(Answer(201, Bytes().raw(Level2Head(3, "00700", 0, 2, 0)).raw(Entries(5)).u16(9)));
  auto* msg = d.As<CMmiRespRealtimeLevel2>();
  ASSERT_NE(msg, nullptr);
  const CRealtimeLevel2& l2 = msg->m_RealtimeLevel2;
  EXPECT_EQ(l2.m_iMarketId, 3);
  EXPECT_EQ(l2.m_StrCode, CString(L"00700"));
  EXPECT_EQ(l2.m_TimeCurrent, CMsTime(CGmtTime(1700000000), 120, 0));
  EXPECT_EQ(l2.m_iState, 0);
  ASSERT_EQ(l2.m_aBrokerQueue1.GetSize(), 2);
  ASSERT_EQ(l2.m_aBrokerQueue2.GetSize(), 3);
  EXPECT_EQ(l2.m_aBrokerQueue1[1], (T_BrokerNode{2, 1}));
  EXPECT_EQ(l2.m_aBrokerQueue2[0], (T_BrokerNode{3, 0}));
  EXPECT_EQ(Decoded(Answer(201, Bytes().zeros(44))).rc, -2);
}

TEST(SeriesAnswers, Level2Push)
{
  struct Case
  {
    const char* name;
    Bytes body;
    std::vector<int> states;  // one per message
  };
  const std::vector<Case> cases = {
      {"both sides", Bytes().raw(Level2Head(3, "00700", 3, 1, 2)).raw(Entries(3)), {0}},
      {"sell side only", Bytes().raw(Level2Head(3, "00700", 0, 0, 3)).raw(Entries(3)), {2}},
      {"buy side only", Bytes().raw(Level2Head(3, "00700", 1, 2, 0)).raw(Entries(2)), {1}},
      {"two records", Bytes().raw(Level2Head(3, "00700", 3, 1, 1)).raw(Entries(2)).raw(Level2Head(4, "00005", 3, 1, 0)).raw(Entries(1)),
       {0, 0}},
      {"length that does not match the counts", Bytes().raw(Level2Head(3, "00700", 3, 1, 1, 48)).raw(Entries(2)), {}},
      {"record beyond the body", Bytes().raw(Level2Head(3, "00700", 3, 4, 0)).raw(Entries(3)), {}},
      {"no record", Bytes(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(Push(252, c.body));
    ASSERT_GT(d.rc, 0);
    if (c.states.empty()) {
      ASSERT_EQ(d.Count(), 1);  // one element without a message
      EXPECT_EQ(d.items[0].pMsg, nullptr);
      EXPECT_EQ(d.Serial(), -1);
      continue;
    }
    ASSERT_EQ(d.Count(), (INT_PTR)c.states.size());
    for (size_t i = 0; i < c.states.size(); ++i) {
      auto* msg = d.As<CMmiPushLevel2>((INT_PTR)i);
      ASSERT_NE(msg, nullptr);
      EXPECT_EQ(d.Serial((INT_PTR)i), -1);
      EXPECT_EQ(msg->m_RealtimeLevel2.m_iState, c.states[i]);
    }
  }
  Decoded split(Push(252, Bytes().raw(Level2Head(3, "00700", 3, 1, 2)).raw(Entries(3))));
  const CRealtimeLevel2& l2 = split.As<CMmiPushLevel2>()->m_RealtimeLevel2;
  EXPECT_EQ(l2.m_aBrokerQueue1.GetSize(), 1);
  EXPECT_EQ(l2.m_aBrokerQueue2.GetSize(), 2);
}

TEST(SeriesAnswers, TickPush)
{
  const Bytes one = Bytes().key(1, "600000").raw(Tick(1700000000, 0x3E85, 10.5f));
  const Bytes two = Bytes().key(2, "000001").raw(Tick(1700000001, 0, 7.5f));

  Decoded pair(Push(250, Bytes().raw(one).raw(two)));
  ASSERT_EQ(pair.Count(), 2);
  for (INT_PTR i = 0; i < 2; ++i) {
    auto* msg = pair.As<CMmiPushTick>(i);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(pair.Serial(i), -1);
    ASSERT_EQ(msg->m_aTicks.GetSize(), 1);
  }
  EXPECT_EQ(pair.As<CMmiPushTick>(1)->m_iMarketId, 2);
  EXPECT_EQ(pair.As<CMmiPushTick>(1)->m_StrCode, CString(L"000001"));
  EXPECT_EQ(pair.As<CMmiPushTick>(1)->m_aTicks[0].m_fPrice, 7.5f);

  Decoded shortTick(Push(250, Bytes().raw(one).key(2, "000001").zeros(2)));
  ASSERT_EQ(shortTick.Count(), 1);
  EXPECT_EQ(shortTick.As<CMmiPushTick>()->m_iMarketId, 1);

  EXPECT_EQ(Decoded(Push(250, Bytes().raw(one).zeros(10))).rc, -2);
  EXPECT_EQ(Decoded(Push(250, Bytes().key(2, "000001").zeros(2))).rc, -2);
  EXPECT_EQ(Decoded(Push(250, Bytes())).rc, -2);
}
