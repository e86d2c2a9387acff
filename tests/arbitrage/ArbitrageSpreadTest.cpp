// Spread values of every kind on fixed quotes and spread K-lines from the legs' bars.

#include <cmath>

#include "tests/arbitrage/ArbitrageTestSupport.h"

using namespace arbtest;

namespace {

CKLine Bar(int minute, float open, float close, float avg)
{
  CKLine k;
  k.m_TimeCurrent = CGmtTime(1735695000 + minute * 60);  // 2025-01-01 09:30 in Shanghai
  k.m_fPriceOpen = open;
  k.m_fPriceClose = close;
  k.m_fPriceAvg = avg;
  k.m_fPriceHigh = std::max({open, close, avg});
  k.m_fPriceLow = std::min({open, close, avg});
  k.m_fVolume = 100;
  return k;
}

}  // namespace

class ArbitrageSpreadTest : public ArbitrageFixture
{
protected:
  void SetUp() override
  {
    ArbitrageFixture::SetUp();
    a = Find(2007, L"IF2501");
    b = Find(2007, L"IF2502");
    c = Find(2007, L"IH2501");
    stock = Find(1, L"600000");
    Quote(a, {/*latest*/ 12, /*open*/ 11, /*prevClose*/ 10, /*prevSettle*/ 9, /*settle*/ 13, /*bid*/ 11.5f, /*ask*/ 12.5f});
    Quote(b, {6, 5.5f, 5, 4.5f, 6.5f, 5.8f, 6.2f});
    Quote(stock, {2, 2, 4, 3, 2, 2, 2});
  }
  CMerch* a = nullptr;
  CMerch* b = nullptr;
  CMerch* c = nullptr;
  CMerch* stock = nullptr;
};

TEST_F(ArbitrageSpreadTest, EveryKindOnFixedQuotes)
{
  const T_Arbitrage diff = Model(0, 1, a, b);
  const T_Arbitrage ratio = Model(0, 0, a, b);
  const T_Arbitrage converted = Model(0, 1, a, b, nullptr, L"IF2501*2-600000", CString(), {stock});
  struct Case
  {
    int kind;
    float diff, ratio, converted;
  };
  const float none = kArbitrageNoValue;
  const Case cases[] = {
      {1, 12.5f - 5.8f, 12.5f / 5.8f, 25 - 2 - 5.8f},   // A's ask against B's bid; the stock's latest
      {2, 11.5f - 6.2f, 11.5f / 6.2f, 23 - 2 - 6.2f},
      {3, 6, 2, 24 - 2 - 6},
      {4, 6 - 4.5f, 2 - 2, (24 - 2 - 6) - (18 - 3 - 4.5f)},
      {5, 12, 12, 22},
      {6, 6, 6, 6},
      {7, none, none, none},
      {8, 5.5f, 2, 22 - 2 - 5.5f},
      {9, 5, 2, 20 - 4 - 5},                            // previous closes, also the stock's
      {10, 4.5f, 2, 18 - 3 - 4.5f},
      {11, 6.5f, 2, 26 - 2 - 6.5f},
      {12, none, none, none},
      {0, none, none, none},
  };
  for (const Case& k : cases)
  {
    EXPECT_FLOAT_EQ(diff.GetSpreadPrice(k.kind), k.diff) << "kind " << k.kind;
    EXPECT_FLOAT_EQ(ratio.GetSpreadPrice(k.kind), k.ratio) << "kind " << k.kind;
    EXPECT_FLOAT_EQ(converted.GetSpreadPrice(k.kind), k.converted) << "kind " << k.kind;
  }
}

TEST_F(ArbitrageSpreadTest, FallbacksMissingLegsAndUnboundNames)
{
  const T_Arbitrage ratio = Model(0, 0, a, b);
  Quote(b, {0, 5.5f, 5, 4.5f, 6.5f, 5.8f, 6.2f});
  EXPECT_FLOAT_EQ(ratio.GetSpreadPrice(3), 2) << "a latest price of 0 falls back to the previous closes";

  // A butterfly whose leg C has no quote yet has no value of any kind.
  const T_Arbitrage fly = Model(1, 0, a, b, c);
  for (int kind : {1, 2, 3, 8, 9, 10, 11})
    EXPECT_EQ(fly.GetSpreadPrice(kind), kArbitrageNoValue) << kind;
  Quote(c, {3, 3, 3, 3, 3, 3, 3});
  EXPECT_FLOAT_EQ(fly.GetSpreadPrice(9), (10 + 3) / 5.0f);
  EXPECT_FLOAT_EQ(fly.GetSpreadPrice(7), 3);

  // A formula naming an instrument outside the model: no value of any kind.
  const T_Arbitrage outside = Model(0, 1, a, b, nullptr, L"IF2501+IH2501");
  for (int kind = 1; kind <= 11; ++kind)
    if (kind != 6 && kind != 7)
    {
      EXPECT_EQ(outside.GetSpreadPrice(kind), kArbitrageNoValue) << kind;
    }

  // Another instrument without a quote fails the conversion.
  CMerch* unquoted = Find(2007, L"IF");
  const T_Arbitrage noQuote = Model(0, 1, a, b, nullptr, L"IF2501+IF", CString(), {unquoted});
  EXPECT_EQ(noQuote.GetSpreadPrice(3), kArbitrageNoValue);
  Quote(unquoted, {100, 0, 90, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(noQuote.GetSpreadPrice(3), (10 + 90) - 5) << "B quotes 0: previous closes, the other one's too";
  EXPECT_FLOAT_EQ(noQuote.GetSpreadPrice(1), (12.5f + 100) - 5.8f);

  const T_Arbitrage noRecord = Model(0, 1, Find(2007, L"IF"), Find(1, L"X-1 Y"));
  EXPECT_EQ(noRecord.GetSpreadPrice(1), kArbitrageNoValue);
  Quote(b, {6, 5.5f, 5, 4.5f, 6.5f, 0, 6.2f});
  EXPECT_EQ(Model(0, 0, a, b).GetSpreadPrice(1), kArbitrageNoValue) << "a ratio's divisor of 0";
}

TEST_F(ArbitrageSpreadTest, CommonTimes)
{
  CArray<CKLine> barsA, barsB, barsC;
  for (int m : {0, 1, 2})
    barsA.Add(Bar(m, 1, 1, 1));
  for (int m : {0, 2})
    barsB.Add(Bar(m, 1, 1, 1));
  barsC.Add(Bar(2, 1, 1, 1));
  std::vector<CGmtTime> times;
  ASSERT_TRUE(CalcArbitrageCommonTimes(times, &barsA, &barsB, nullptr));
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0], barsA[0].m_TimeCurrent);
  EXPECT_EQ(times[1], barsA[2].m_TimeCurrent);
  ASSERT_TRUE(CalcArbitrageCommonTimes(times, &barsA, &barsB, &barsC));
  ASSERT_EQ(times.size(), 1u);
  EXPECT_FALSE(CalcArbitrageCommonTimes(times, nullptr, &barsB, nullptr));
}

TEST_F(ArbitrageSpreadTest, SpreadKLines)
{
  struct Case
  {
    const char* what;
    std::vector<CKLine> a, b, other;
    int priceType;
    bool ok;
    int bars;
  };
  const std::vector<Case> cases = {
      {"two common minutes", {Bar(0, 4, 3, 4.4f), Bar(1, 4, 4, 4), Bar(2, 4, 4, 4)}, {Bar(0, 2, 2, 2), Bar(2, 2, 2, 2)},
       {Bar(0, 1, 1, 1)}, 0, true, 2},
      {"average of 0 fails", {Bar(0, 4, 3, 0)}, {Bar(0, 2, 2, 2)}, {Bar(0, 1, 1, 1)}, 0, false, 0},
      {"empty leg succeeds", {}, {Bar(0, 2, 2, 2)}, {Bar(0, 1, 1, 1)}, 0, true, 0},
      {"no common time", {Bar(1, 2, 2, 2)}, {Bar(0, 2, 2, 2)}, {Bar(0, 1, 1, 1)}, 1, true, 0},
      {"other price type fails", {Bar(0, 2, 2, 2)}, {Bar(0, 2, 2, 2)}, {Bar(0, 1, 1, 1)}, 2, false, 0},
      {"other instrument without bars fails", {Bar(0, 2, 2, 2)}, {Bar(0, 2, 2, 2)}, {}, 0, false, 0},
  };
  for (const Case& c : cases)
  {
    CArray<CKLine> barsA, barsB, barsOther;
    for (const CKLine& k : c.a)
      barsA.Add(k);
    for (const CKLine& k : c.b)
      barsB.Add(k);
    for (const CKLine& k : c.other)
      barsOther.Add(k);
    // Leg A converted with the other instrument: A - other; the ratio then over B.
    const T_Arbitrage model = Model(0, c.priceType, a, b, nullptr, L"IF2501-600000", CString(), {stock});
    std::map<CMerch*, CArray<CKLine>*> bars{{a, &barsA}, {b, &barsB}, {stock, &barsOther}};
    CArray<CKLine> outA, outB, spread;
    EXPECT_EQ(CalcArbitrageKLines(model, bars, outA, outB, spread) != 0, c.ok) << c.what;
    if (c.ok)
    {
      EXPECT_EQ(spread.GetSize(), c.bars) << c.what;
    }
  }

  // Open 2.0, close 1.5, average 2.2 of the spread: high 2.2, low 1.5; the other instrument's first bar
  // stands in before its own first bar.
  CArray<CKLine> barsA, barsB, barsOther;
  barsA.Add(Bar(0, 5, 4, 5.4f));
  barsA.Add(Bar(1, 5, 5, 5));
  barsB.Add(Bar(0, 2, 2, 2));
  barsB.Add(Bar(1, 2, 2, 2));
  barsOther.Add(Bar(1, 1, 1, 1));
  const T_Arbitrage model = Model(0, 0, a, b, nullptr, L"IF2501-600000", CString(), {stock});
  std::map<CMerch*, CArray<CKLine>*> bars{{a, &barsA}, {b, &barsB}, {stock, &barsOther}};
  CArray<CKLine> outA, outB, spread;
  ASSERT_TRUE(CalcArbitrageKLines(model, bars, outA, outB, spread));
  ASSERT_EQ(spread.GetSize(), 2);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceOpen, 2.0f);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceClose, 1.5f);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceAvg, 2.2f);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceHigh, 2.2f);
  EXPECT_FLOAT_EQ(spread[0].m_fPriceLow, 1.5f);
  EXPECT_EQ(spread[0].m_fVolume, 100);
  EXPECT_FLOAT_EQ(outA[0].m_fPriceHigh, 4.4f);
  EXPECT_FLOAT_EQ(outB[1].m_fPriceClose, 2);

  // A converted leg B of 0 gives no bars at that time instead of an infinite spread.
  const T_Arbitrage zeroB = Model(0, 0, a, b, nullptr, CString(), L"IF2502-2");
  ASSERT_TRUE(CalcArbitrageKLines(zeroB, bars, outA, outB, spread));
  EXPECT_EQ(spread.GetSize(), 0);
  EXPECT_EQ(outB.GetSize(), 0);
}

TEST_F(ArbitrageSpreadTest, ACopiedModelConvertsTheQuotesOfTheMoment)
{
  // The report and the views keep copies of the manager's models; each copy converts the legs' quotes as they
  // are when it is asked, also after the original or another copy was asked before the prices moved.
  const T_Arbitrage original = Model(0, 1, a, b, nullptr, L"IF2501-10");
  EXPECT_FLOAT_EQ(original.GetSpreadPrice(9), 10 - 10 - 5);
  const T_Arbitrage copy = original;
  T_Arbitrage assigned;
  assigned = original;
  for (const T_Arbitrage* m : {&original, &copy, static_cast<const T_Arbitrage*>(&assigned)}) {
    Quote(a, {20, 11, 10, 9, 13, 11.5f, 12.5f});
    EXPECT_FLOAT_EQ(m->GetSpreadPrice(3), 20 - 10 - 6);
    EXPECT_FLOAT_EQ(m->GetSpreadPrice(9), 10 - 10 - 5);
    EXPECT_FLOAT_EQ(m->GetSpreadPrice(8), 11 - 10 - 5.5f);
    Quote(a, {30, 11, 10, 9, 13, 11.5f, 12.5f});
    EXPECT_FLOAT_EQ(m->GetSpreadPrice(5), 30 - 10);
  }
}
