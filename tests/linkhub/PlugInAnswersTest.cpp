// Plug-in answers and pushes (type 69 with their sub-types).

#include <gtest/gtest.h>

#include "model/MmiCommPlugIn.h"
#include "tests/linkhub/PacketBuilder.h"

using namespace linktest;

namespace {

Bytes IndexRecord(int market, const std::string& code, int shortTerm, int midTerm, float flow)
{
  return Bytes().u16(26).u16(market).text(code, 16).u8(shortTerm).u8(midTerm).f32(flow);
}

Bytes BlockStat(int first, int block)
{
  return Bytes().u16(first).i16(block).text("600000", 20).f32(1.5f).f32(2.5f).f32(3.5f).f32(4.5f).f32(5.5f).i32(6).i32(7).f32(8.5f).f32(9.5f);
}

Bytes TickExRecord(int market, const std::string& code)
{
  Bytes b;
  b.u16(132).u16(market).text(code, 16);
  for (uint32_t i = 1; i <= 28; ++i) b.u32(i);
  return b;
}

}  // namespace

TEST(PlugInAnswers, IndicatorValuesAnswerAndPush)
{
  const Bytes body = Bytes().raw(IndexRecord(1, "600000", 3, 4, 1.25f)).raw(IndexRecord(2, "000001", 5, 6, -2.5f));
  Decoded answer(Answer(1000, body));
  auto* a = answer.As<CMmiRespMerchIndex>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_eCommType, ECTRespPlugIn);
  EXPECT_EQ(a->m_ePlugInType, EPTRespMerchIndex);
  ASSERT_EQ(a->m_aMerchIndex.GetSize(), 2);
  EXPECT_EQ(a->m_aMerchIndex[0].m_iMarketId, 1);
  EXPECT_EQ(a->m_aMerchIndex[0].m_StrCode, CString(L"600000"));
  EXPECT_EQ(a->m_aMerchIndex[0].m_iShortTerm, 3);
  EXPECT_EQ(a->m_aMerchIndex[0].m_iMidTerm, 4);
  EXPECT_EQ(a->m_aMerchIndex[1].m_fCapitalFlow, -2.5f);

  Decoded push(Push(1009, body, 8));
  auto* p = push.As<CMmiRespMerchIndex>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_ePlugInType, EPTPushMerchIndex);
  EXPECT_EQ(push.Serial(), -1);
  EXPECT_EQ(p->m_aMerchIndex.GetSize(), 2);

  EXPECT_EQ(Decoded(Answer(1000, Bytes().raw(body).zeros(25))).rc, -2);
}

TEST(PlugInAnswers, BlockStatistics)
{
  Decoded d(Push(1011, BlockStat(60, -7)));
  auto* msg = d.As<CMmiRespLogicBlock>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_ePlugInType, EPTPushLogicBlock);
  ASSERT_EQ(msg->m_aBlockStats.GetSize(), 1);
  const T_BlockStatItem& s = msg->m_aBlockStats[0];
  EXPECT_EQ(s.m_iBlockId, -7);
  EXPECT_EQ(s.m_StrLeadMerch, CString(L"600000"));
  EXPECT_EQ(s.m_fAvgRise, 1.5f);
  EXPECT_EQ(s.m_fPE, 5.5f);
  EXPECT_EQ(s.m_iRiseCount, 6);
  EXPECT_EQ(s.m_iFallCount, 7);
  EXPECT_EQ(s.m_fMarketRatio, 8.5f);
  EXPECT_EQ(s.m_fCapitalFlow, 9.5f);
  EXPECT_EQ(Decoded(Answer(1001, BlockStat(59, 1))).rc, -2);
}

TEST(PlugInAnswers, RankingPages)
{
  Decoded merch(Answer(1002, Bytes().i16(-2).u8(33).u8(1).u32(40).u32(0).key(1, "600000").key(2, "000001").zeros(5)));
  auto* m = merch.As<CMmiRespMerchSort>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_iMarketId, -2);
  EXPECT_EQ(m->m_eSortType, 33);
  EXPECT_EQ(m->m_iStart, 40);
  ASSERT_EQ(m->m_aMerchs.GetSize(), 2);

  Decoded block(Answer(1003, Bytes().i16(1).u8(202).u8(0).u32(0).u32(3).u16(11).u16(12).u16(13).u8(9)));
  auto* b = block.As<CMmiRespBlockSort>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_eSortType, 202);
  EXPECT_EQ(b->m_iCount, 3);
  ASSERT_EQ(b->m_aBlockIds.GetSize(), 3);
  EXPECT_EQ(b->m_aBlockIds[2], 13);
  EXPECT_EQ(Decoded(Answer(1003, Bytes().i16(1).u8(200).u8(0).u32(0).u32(3))).rc, -2);
}

TEST(PlugInAnswers, MainForceMonitoring)
{
  Bytes body;
  body.i16(1).text("600000", 10).u16(2);
  body.u32(93000).f32(10.5f).f32(1000).u8(1).u32(93100).f32(10.6f).f32(2000).u8(0);
  body.i16(2).text("000001", 10).u16(0);
  Decoded d(Push(1013, body));
  auto* msg = d.As<CMmiRespMainMonitor>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_ePlugInType, EPTPushMainMonitor);
  ASSERT_EQ(msg->m_aMonitorData.size(), 2u);
  ASSERT_EQ(msg->m_aMonitorData[0].m_aItems.size(), 2u);
  EXPECT_EQ(msg->m_aMonitorData[0].m_aItems[1].m_iTime, 93100);
  EXPECT_EQ(msg->m_aMonitorData[0].m_aItems[1].m_fPrice, 10.6f);
  EXPECT_EQ(msg->m_aMonitorData[0].m_aItems[0].m_bBuy, 1);
  EXPECT_EQ(msg->m_aMonitorData[1].m_StrCode, CString(L"000001"));

  Bytes missingItem;
  missingItem.i16(1).text("600000", 10).u16(2).u32(93000).f32(10.5f).f32(1000).u8(1);
  EXPECT_EQ(Decoded(Answer(1004, missingItem)).rc, -2);
}

TEST(PlugInAnswers, ExtendedTicks)
{
  Decoded today(Answer(1005, TickExRecord(1, "600000")));
  auto* t = today.As<CMmiRespTickEx>();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->m_aTickEx.GetSize(), 1);
  EXPECT_EQ(t->m_aTickEx[0].m_iMarketId, 1);
  EXPECT_EQ(t->m_aTickEx[0].m_aValues[0], 1u);
  EXPECT_EQ(t->m_aTickEx[0].m_aValues[27], 28u);

  Decoded pushed(Push(1015, TickExRecord(1, "600000")));
  ASSERT_NE(pushed.As<CMmiRespTickEx>(), nullptr);
  EXPECT_EQ(pushed.As<CMmiRespTickEx>()->m_ePlugInType, EPTPushTickEx);

  Decoded history(Answer(1006, Bytes().raw(TickExRecord(1, "600000")).raw(TickExRecord(2, "000001"))));
  auto* h = history.As<CMmiRespHistoryTickEx>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->m_aTickEx.GetSize(), 2);
  EXPECT_EQ(h->m_aTickEx[1].m_aValues[26], 27u);
  EXPECT_EQ(h->m_aTickEx[1].m_aValues[27], 0u);  // the last value is not taken
  EXPECT_EQ(h->m_aTickEx[1].m_StrCode, CString(L"000001"));
  EXPECT_EQ(Decoded(Answer(1005, Bytes().raw(TickExRecord(1, "600000")).zeros(131))).rc, -2);
}

TEST(PlugInAnswers, ScreeningMarketStateAndAcknowledgements)
{
  Decoded pushed(Push(1017, Bytes().u16(0xABCD).key(1, "600000")));
  auto* c = pushed.As<CMmiRespChooseStock>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_ePlugInType, EPTPushChooseStock);
  EXPECT_EQ(c->m_iChooseType, 0xABCD);
  ASSERT_EQ(c->m_aMerchs.GetSize(), 1);
  EXPECT_EQ(Decoded(Answer(1007, Bytes().u16(1).key(1, "600000").zeros(3))).rc, -2);
  EXPECT_EQ(Decoded(Answer(1007, Bytes().u8(1))).rc, -2);

  Decoded state(Answer(1008, Bytes().u8(200)));
  ASSERT_NE(state.As<CMmiRespDapanState>(), nullptr);
  EXPECT_EQ(state.As<CMmiRespDapanState>()->m_iState, 200);

  for (uint16_t wire : {1009, 1012, 1023, 2004, 2009, 2011, 2013}) {
    SCOPED_TRACE(wire);
    Decoded ack(Answer(wire, Bytes().u8(1)));
    auto* a = ack.As<CMmiRespPlugInAck>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_ePlugInType, EPTRespPlugInAck);
    EXPECT_EQ(a->m_iResult, 1);
    EXPECT_EQ(Decoded(Answer(wire, Bytes())).rc, -2);
  }
  EXPECT_EQ(Decoded(Answer(2010, Bytes().u8(1))).rc, -2);  // minute buy/sell answer, not an acknowledgement
}

TEST(PlugInAnswers, IndexValuesOfListedMerchandise)
{
  Bytes body;
  body.u32(1).u32(0x0F).u8(1).u8(2);
  body.u32(0).u16(1).text("600000", 16).u8(2).f32(1.5f).f32(2.5f);
  body.u32(0).u16(2).text("000001", 16).u8(0);
  Decoded d(Answer(4000, body));
  auto* msg = d.As<CMmiRespMerchBss>();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->m_ePlugInType, EPTRespMerchBss);
  EXPECT_EQ(msg->m_uiBssFlags, 0x0Fu);
  EXPECT_EQ(msg->m_iBssKind, 2);
  ASSERT_EQ(msg->m_aBssData.GetSize(), 2);
  ASSERT_EQ(msg->m_aBssData[0].m_aValues.GetSize(), 2);
  EXPECT_EQ(msg->m_aBssData[0].m_aValues[1], 2.5f);
  EXPECT_EQ(msg->m_aBssData[1].m_aValues.GetSize(), 0);

  for (const Bytes& head : {Bytes().u32(0).u32(1).u8(1).u8(1), Bytes().u32(1).u32(0).u8(1).u8(1),
                            Bytes().u32(1).u32(1).u8(0).u8(1)})
    EXPECT_EQ(Decoded(Answer(4000, head)).rc, -2);
  EXPECT_EQ(Decoded(Answer(4000, Bytes().u32(1).u32(1).u8(1).u8(1).u32(0).u16(1).text("A", 16).u8(2).f32(1))).rc, -2);
}

TEST(PlugInAnswers, MarketOverview)
{
  Bytes body;
  body.u8(0).u16(7).i32(100).i32(60).i32(30).f32(1.5f).f32(2.5f).f32(3.5f).f32(4.5f);
  Decoded d(Answer(4001, body));
  auto* msg = d.As<CMmiRespBlockOverView>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aOverView.GetSize(), 1);
  const T_BlockOverViewData& o = msg->m_aOverView[0];
  EXPECT_EQ(o.m_iBlockId, 7);
  EXPECT_EQ(o.m_iMerchCount, 100);
  EXPECT_EQ(o.m_iRiseCount, 60);
  EXPECT_EQ(o.m_iFallCount, 30);
  EXPECT_EQ(o.m_fSellAmount, 4.5f);
  EXPECT_EQ(Decoded(Answer(4001, Bytes())).rc, -2);
  EXPECT_EQ(Decoded(Answer(4001, Bytes().u8(0).zeros(29))).rc, -2);
}

TEST(PlugInAnswers, NewHighsAndLows)
{
  struct Case
  {
    const char* name;
    Header header;
    Bytes body;
    std::vector<std::wstring> codes;
  };
  Header gbk;
  gbk.wire = 4002;
  Header badPage = gbk;
  badPage.codePage = 9;
  const std::vector<Case> cases = {
      {"two announced, three present", gbk,
       Bytes().u16(5).u8(1).i32(2).key(1, "A").key(2, "B").key(3, "C"), {L"A", L"B"}},
      {"none announced", gbk, Bytes().u16(5).u8(1).i32(0).key(1, "A"), {}},
      {"negative count", gbk, Bytes().u16(5).u8(1).i32(-3), {}},
      {"more announced than present", gbk, Bytes().u16(5).u8(1).i32(0x7FFFFFFF).key(1, "A").zeros(5), {L"A"}},
      {"code that cannot be converted ends the list", badPage,
       Bytes().u16(5).u8(1).i32(3).key(1, "A").key(2, "B"), {L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(Packet(c.header, c.body));
    auto* msg = d.As<CMmiRespBlockHLMerchs>();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->m_iBlockId, 5);
    EXPECT_EQ(msg->m_iHLKind, 1);
    ASSERT_EQ(msg->m_aMerchs.GetSize(), (INT_PTR)c.codes.size());
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(msg->m_aMerchs[(INT_PTR)i].m_StrCode.Str(), c.codes[i]);
  }
  EXPECT_EQ(Decoded(Answer(4002, Bytes().u16(5).u8(1).u16(0))).rc, -2);
}
