// Price records of the price answers (200, 207) and the price push (251).

#include <gtest/gtest.h>

#include <vector>

#include "model/MmiCommQuote.h"
#include "tests/linkhub/PacketBuilder.h"

using namespace linktest;

namespace {

struct PriceRecord
{
  uint32_t time = 1700000000;
  uint16_t ms = 250;
  uint16_t market = 1;
  std::string code = "600000";
  uint16_t updateFlag = 1;
  uint32_t words[4] = {};
  Bytes values;
  int valuesAt = 46;
  int lengthAdjust = 0;

  Bytes Encode() const
  {
    Bytes b;
    const uint32_t length = (uint32_t)(valuesAt + values.size()) + lengthAdjust;
    b.u16(length).u16(valuesAt).u32(time).u16(ms).u16(market).text(code, 16).u16(updateFlag);
    for (uint32_t w : words) b.u32(w);
    b.zeros((size_t)std::max(0, valuesAt - 46)).raw(values);
    b.zeros((size_t)std::max(0, lengthAdjust));
    return b;
  }
};

}  // namespace

TEST(PriceAnswers, RecordWithoutValuesGetsTheAbsentDefaults)
{
  PriceRecord r;
  Decoded d(Answer(207, r.Encode()));
  auto* msg = d.As<CMmiRespRealtimePrice>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aRealtimePrices.GetSize(), 1);
  const CRealtimePrice& p = *msg->m_aRealtimePrices[0];
  EXPECT_EQ(p.m_iMarketId, 1);
  EXPECT_EQ(p.m_StrCode, CString(L"600000"));
  EXPECT_EQ(p.m_TimeCurrent, CMsTime(CGmtTime(1700000000), 250, 0));
  EXPECT_EQ(p.m_iStatus, 255);
  EXPECT_EQ(p.m_iStateCode, 4);
  EXPECT_EQ(p.m_iUpdateMode, 0);
  EXPECT_EQ(p.m_fPriceNew, 0.0f);
  EXPECT_EQ(p.m_fServerValue1, 0.0f);
  EXPECT_EQ(p.m_fServerValue2, -1.0f);
  EXPECT_EQ(p.m_fServerValue3, -1.0f);
  for (int i = 0; i < CRealtimePrice::kLevels; ++i) {
    for (const T_PriceLevel& level : {p.m_astBuyPrices[i], p.m_astSellPrices[i]}) {
      EXPECT_EQ(level.m_fPrice, -1.0f);
      EXPECT_EQ(level.m_fVolume, -1.0f);
      EXPECT_EQ(level.m_iCount, 65535);
    }
  }
}

TEST(PriceAnswers, ValuesFollowTheirPresenceBitsInOrder)
{
  PriceRecord r;
  r.words[0] = 1u << 1;  // latest price
  r.words[1] = 1u << 4;  // bid level 0 price
  r.values.f32(10.5f).f32(10.4f);
  Decoded d(Answer(200, r.Encode()));
  auto* msg = d.As<CMmiRespRealtimePrice>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aRealtimePrices.GetSize(), 1);
  const CRealtimePrice& p = *msg->m_aRealtimePrices[0];
  EXPECT_EQ(p.m_fPriceNew, 10.5f);
  EXPECT_EQ(p.m_astBuyPrices[0].m_fPrice, 10.4f);
  EXPECT_EQ(p.m_astBuyPrices[0].m_fVolume, -1.0f);
  EXPECT_EQ(p.m_fPriceOpen, 0.0f);
  EXPECT_EQ(p.m_aiExtra[0], 2);
  EXPECT_EQ(p.m_aiExtra[1], 16);
}

TEST(PriceAnswers, EveryValueReachesItsMember)
{
  // Every bit set; float value n for value number n (word * 32 + bit), counts n as u16, status 7,
  // state byte 6. W4 bits 12-31 select nothing.
  PriceRecord r;
  r.words[0] = r.words[1] = r.words[2] = 0xFFFFFFFFu;
  r.words[3] = 0xFFFFFFFFu;
  for (int n = 0; n < 108; ++n) {
    if (n == 0) r.values.u8(7);
    else if (n == 28) r.values.u8(6);
    else if ((n >= 60 && n <= 71) || n >= 96) r.values.u16(n);
    else r.values.f32((float)n);
  }
  Decoded d(Answer(207, r.Encode()));
  auto* msg = d.As<CMmiRespRealtimePrice>();
  ASSERT_NE(msg, nullptr);
  ASSERT_EQ(msg->m_aRealtimePrices.GetSize(), 1);
  const CRealtimePrice& p = *msg->m_aRealtimePrices[0];
  EXPECT_EQ(p.m_iStatus, 7);
  const std::pair<float, float> floats[] = {
      {p.m_fPriceNew, 1},      {p.m_fPriceOpen, 2},        {p.m_fPriceHigh, 3},      {p.m_fPriceLow, 4},
      {p.m_fPriceAvg, 5},      {p.m_fPriceSettle, 6},      {p.m_fPricePrevClose, 7}, {p.m_fPricePrevBalance, 8},
      {p.m_fVolumeCur, 9},     {p.m_fVolumeTotal, 10},     {p.m_fAmount, 11},        {p.m_fHoldPrev, 12},
      {p.m_fHoldCur, 13},      {p.m_fHold, 14},            {p.m_fVolumeRate, 15},    {p.m_fBuyVolumn, 16},
      {p.m_fSellVolumn, 17},   {p.m_afPreDone[0], 18},     {p.m_afPreDone[4], 22},   {p.m_fMarketWinRate, 23},
      {p.m_fChangeRate, 24},   {p.m_fCapitalFlow, 25},     {p.m_fSpeedRiseFall, 26}, {p.m_fSellAmount, 27},
      {p.m_fServerValue1, 29}, {p.m_fServerValue2, 30},    {p.m_fServerValue3, 31},  {p.m_fServerValue4, 32},
      {p.m_fGrossOI, 33},      {p.m_fBuyPrice, 34},        {p.m_fSellPrice, 35},
      {p.m_astBuyPrices[0].m_fPrice, 36},   {p.m_astBuyPrices[11].m_fPrice, 47},
      {p.m_astBuyPrices[0].m_fVolume, 48},  {p.m_astBuyPrices[11].m_fVolume, 59},
      {p.m_astSellPrices[0].m_fPrice, 72},  {p.m_astSellPrices[11].m_fPrice, 83},
      {p.m_astSellPrices[0].m_fVolume, 84}, {p.m_astSellPrices[11].m_fVolume, 95},
  };
  for (size_t i = 0; i < std::size(floats); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(floats[i].first, floats[i].second);
  }
  EXPECT_EQ(p.m_iStateCode, 2);
  EXPECT_EQ(p.m_astBuyPrices[0].m_iCount, 60);
  EXPECT_EQ(p.m_astBuyPrices[3].m_iCount, 63);
  EXPECT_EQ(p.m_astBuyPrices[4].m_iCount, 64);
  EXPECT_EQ(p.m_astBuyPrices[11].m_iCount, 71);
  EXPECT_EQ(p.m_astSellPrices[0].m_iCount, 96);
  EXPECT_EQ(p.m_astSellPrices[11].m_iCount, 107);
  EXPECT_EQ(p.m_aiExtra[3], -1);
}

TEST(PriceAnswers, StateByte)
{
  for (auto [wire, state] : {std::pair{9, 4}, {6, 2}, {3, 3}, {4, 0}}) {
    PriceRecord r;
    r.words[0] = 1u << 28;
    r.values.u8(wire);
    Decoded d(Answer(207, r.Encode()));
    ASSERT_NE(d.As<CMmiRespRealtimePrice>(), nullptr);
    EXPECT_EQ(d.As<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_iStateCode, state);
  }
}

TEST(PriceAnswers, PushUpdateMode)
{
  for (auto [flag, mode] : {std::pair{0, 1}, {1, 0}, {2, 0}}) {
    PriceRecord r;
    r.updateFlag = (uint16_t)flag;
    Decoded d(Push(251, r.Encode()));
    auto* msg = d.As<CMmiPushPrice>();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(d.Serial(), -1);
    EXPECT_EQ(msg->m_aRealtimePrices[0]->m_iUpdateMode, mode);
  }
  PriceRecord answer;
  answer.updateFlag = 0;
  Decoded d(Answer(207, answer.Encode()));
  EXPECT_EQ(d.As<CMmiRespRealtimePrice>()->m_aRealtimePrices[0]->m_iUpdateMode, 0);
}

TEST(PriceAnswers, RecordSequenceEdges)
{
  PriceRecord a;
  PriceRecord b;
  b.market = 2;
  PriceRecord withGap;  // values start 4 bytes after the fixed part
  withGap.market = 3;
  withGap.valuesAt = 50;
  withGap.words[0] = 2;
  withGap.values.f32(9.0f);
  Bytes announcedLonger;
  announcedLonger.u16(200).zeros(118);  // 120 bytes left, 200 announced

  struct Case
  {
    const char* name;
    Bytes body;
    long rc;
    std::vector<int> markets;
  };
  const std::vector<Case> cases = {
      {"second record announced beyond the body", Bytes().raw(a.Encode()).raw(announcedLonger), 0, {1}},
      {"body ends exactly after a record", Bytes().raw(a.Encode()).raw(b.Encode()), 0, {1, 2}},
      {"trailing bytes shorter than a fixed part", Bytes().raw(a.Encode()).zeros(45), 0, {1}},
      {"values after a gap", Bytes().raw(withGap.Encode()), 0, {3}},
      {"record length 0 first", Bytes().u16(0).zeros(60), -2, {}},
      {"record length 0 after a record", Bytes().raw(a.Encode()).u16(0).zeros(60), -2, {}},
      {"empty body", Bytes(), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(Answer(207, c.body));
    EXPECT_EQ(d.rc > 0 ? 0 : d.rc, c.rc);
    if (c.rc) continue;
    auto* msg = d.As<CMmiRespRealtimePrice>();
    ASSERT_NE(msg, nullptr);
    ASSERT_EQ(msg->m_aRealtimePrices.GetSize(), (INT_PTR)c.markets.size());
    for (size_t i = 0; i < c.markets.size(); ++i) EXPECT_EQ(msg->m_aRealtimePrices[i]->m_iMarketId, c.markets[i]);
  }
}

TEST(PriceAnswers, RecordsThatAreNotWellFormedAndTheRecordsAfterThem)
{
  PriceRecord valuesShort;  // announces the latest price but its length ends before it
  valuesShort.market = 10;
  valuesShort.words[0] = 2;
  valuesShort.values.f32(1.0f);
  valuesShort.lengthAdjust = -4;
  Bytes cutShort = valuesShort.Encode();
  cutShort.b.resize(cutShort.size() - 4);  // the record holds what its length says
  PriceRecord valuesLong;  // four bytes after its values
  valuesLong.market = 11;
  valuesLong.words[0] = 2;
  valuesLong.values.f32(1.0f);
  valuesLong.lengthAdjust = 4;
  PriceRecord valuesBeyond;  // the values start after the record's end
  valuesBeyond.market = 12;
  valuesBeyond.words[0] = 2;
  Bytes beyond = valuesBeyond.Encode();
  beyond.b[2] = 60;
  PriceRecord good;
  good.market = 13;
  good.words[0] = 2;
  good.values.f32(5.0f);

  struct Case
  {
    const char* name;
    Bytes odd;
    std::vector<int> markets;  // of the quotes delivered, in order
    float firstPrice;
  };
  const std::vector<Case> cases = {
      {"values past the length: dropped", cutShort, {13}, 5.0f},
      {"bytes after the values: skipped, the quote kept", valuesLong.Encode(), {11, 13}, 1.0f},
      {"values after the record: an empty quote", beyond, {0, 13}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(Answer(207, Bytes().raw(c.odd).raw(good.Encode())));
    auto* msg = d.As<CMmiRespRealtimePrice>();
    ASSERT_NE(msg, nullptr);
    ASSERT_EQ(msg->m_aRealtimePrices.GetSize(), (INT_PTR)c.markets.size());
    for (size_t i = 0; i < c.markets.size(); ++i) EXPECT_EQ(msg->m_aRealtimePrices[i]->m_iMarketId, c.markets[i]);
    EXPECT_EQ(msg->m_aRealtimePrices[0]->m_fPriceNew, c.firstPrice);
    EXPECT_EQ(msg->m_aRealtimePrices[c.markets.size() - 1]->m_fPriceNew, 5.0f);
  }
  // The empty quote has no code and no time, and the defaults of every absent value.
  Decoded d(Answer(207, beyond));
  const CRealtimePrice& empty = *d.As<CMmiRespRealtimePrice>()->m_aRealtimePrices[0];
  EXPECT_TRUE(empty.m_StrCode.IsEmpty());
  EXPECT_EQ(empty.m_TimeCurrent.m_Time.GetTime(), 0);
  EXPECT_EQ(empty.m_iStatus, 255);
  EXPECT_EQ(empty.m_astBuyPrices[0].m_iCount, 65535);
  EXPECT_EQ(empty.m_aiExtra[0], 0);
}

TEST(PriceAnswers, CodeThatCannotBeConvertedFailsTheAnswer)
{
  Header h;
  h.wire = 207;
  h.codePage = 7;
  PriceRecord r;
  EXPECT_EQ(Decoded(Packet(h, r.Encode())).rc, -2);
}
