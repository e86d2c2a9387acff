// Cost lines, the five expert-trade rules and the signal object.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ioview/formula/ExpertTrade.h"
#include "ioview/formula/FormulaCalc.h"
#include "model/KLine.h"

namespace {

// One bar as a test writes it. The amount may be left out, and is then 0.
struct BarSpec
{
  float close;
  float volume;
  float amount = 0;
};

// Builds flat bars, with open, high, low and close all equal to the given close. A test that needs
// a price range widens the bars afterwards.
CArray<CKLine> Bars(const std::vector<BarSpec>& specs)
{
  CArray<CKLine> bars;
  for (size_t i = 0; i < specs.size(); ++i) {
    CKLine k;
    // Bars are one day apart, so each has its own time; BarIndexes relies on that to turn a signal
    // back into a single bar.
    k.m_TimeCurrent = CGmtTime(2024, 1, 1, 0, 0, 0) + CGmtTimeSpan((int64_t)i * 86400);
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = specs[i].close;
    k.m_fVolume = specs[i].volume;
    k.m_fAmount = specs[i].amount;
    bars.Add(k);
  }
  return bars;
}

// Closes growing by `growth` per bar, volumes doubling (the newest bar carries half the window's volume).
CArray<CKLine> DoublingRise(int n, float growth)
{
  std::vector<BarSpec> specs;
  float c = 10, v = 1;
  // The volume of bar i is 2 to the power i. At 70 bars, the longest series used here, it reaches
  // 2 to the 69th, still exact in a float.
  for (int i = 0; i < n; ++i, c *= growth, v *= 2) specs.push_back({c, v});
  return Bars(specs);
}

// Output buffers for the cost lines, one value per bar. Calc hands over raw pointers with the bar
// count, so n must be at least the size of the bars passed to it.
struct Lines
{
  explicit Lines(int n) : avg(n), share(n), c1(n), c8(n), c4(n), c2(n) {}
  bool Calc(const CArray<CKLine>& bars)
  {
    return CFormulaCalc::CalcCostLines(bars.GetData(), (int)bars.GetSize(), avg.data(), share.data(), c1.data(),
                                       c8.data(), c4.data(), c2.data());
  }
  std::vector<float> avg, share, c1, c8, c4, c2;
};

// Signals are stored as bar times, not positions. This maps them back to bar indexes in signal
// order; a time that matches no bar is dropped silently.
std::vector<int> BarIndexes(const CArray<uint32_t>& signals, const CArray<CKLine>& bars)
{
  std::vector<int> out;
  for (int s = 0; s < (int)signals.GetSize(); ++s)
    for (int i = 0; i < (int)bars.GetSize(); ++i)
      if ((uint32_t)bars[i].m_TimeCurrent.GetStored32() == signals[s]) out.push_back(i);
  return out;
}

TEST(FormulaCalc, CostLines)
{
  const CArray<CKLine> two = Bars({{10, 100}, {12, 300}});
  Lines l(2);
  ASSERT_TRUE(l.Calc(two));
  EXPECT_FLOAT_EQ(l.share[0], 1);
  EXPECT_FLOAT_EQ(l.share[1], 1);  // bar 1's window is bar 1 alone
  EXPECT_FLOAT_EQ(l.c1[1], l.avg[1]);
  EXPECT_FLOAT_EQ(l.c8[1], l.avg[1]);  // f = 8, lowered to 1
  // One bar is too few: the calculation needs at least two.
  EXPECT_FALSE(CFormulaCalc::CalcCostLines(two.GetData(), 1, l.avg.data(), l.share.data(), l.c1.data(), l.c8.data(),
                                           l.c4.data(), l.c2.data()));

  // A share of 0.05 moves each line its part of the way to the bar's average price.
  const float src[] = {0, 100}, share[] = {0, 0.05f};
  // The part moved is the share over the divisor, from 0 towards 100: 0.05 / 0.25 = 0.2 gives 20,
  // and 0.05 / 0.125 = 0.4 gives 40. A divisor of 0 gives the same 5 as a divisor of 1.
  struct Case
  {
    float divisor, moved;
  } cases[] = {{1, 5}, {0.5f, 10}, {0.25f, 20}, {0.125f, 40}, {0, 5}};
  for (const Case& c : cases) {
    float out[2];
    ASSERT_TRUE(CFormulaCalc::CalcCostLine(src, 2, share, c.divisor, out));
    EXPECT_FLOAT_EQ(out[1], c.moved) << c.divisor;
  }
  float mean = 0;
  const float v[] = {1, 2, 3, 4};
  // Asking for 9 of 4 values averages what there is: 10 / 4 = 2.5. A length of 0 is refused below.
  EXPECT_TRUE(CFormulaCalc::TailAverage(v, 4, 9, mean));
  EXPECT_FLOAT_EQ(mean, 2.5f);
  EXPECT_FALSE(CFormulaCalc::TailAverage(v, 4, 0, mean));
  float running[4];
  // Until the window of 2 is full the mean covers the values so far: 1, then (1 + 2) / 2 = 1.5,
  // then (2 + 3) / 2 = 2.5.
  ASSERT_TRUE(CFormulaCalc::RunningAverage(v, 4, 2, running));
  EXPECT_EQ(std::vector<float>(running, running + 4), (std::vector<float>{1, 1.5f, 2.5f, 3.5f}));
}

TEST(FormulaCalc, RulesKeepTheirSpacing)
{
  struct Case
  {
    const char* rule;
    float growth;
    int n;
    int spacing;
    // The lambdas capture nothing, so they convert to this plain function pointer and both rules
    // run through one loop.
    bool (*find)(const CArray<CKLine>&, Lines&, CArray<uint32_t>&);
  } cases[] = {
      {"pull-up", 1.04f, 60, 6,
       [](const CArray<CKLine>& b, Lines& l, CArray<uint32_t>& s) {
         return CFormulaCalc::FindPullUp(b.GetData(), (int)b.GetSize(), 1e30f, l.c1.data(), l.c8.data(), l.c4.data(),
                                         l.c2.data(), s);
       }},
      {"washout", 1.01f, 70, 11,
       [](const CArray<CKLine>& b, Lines& l, CArray<uint32_t>& s) {
         return CFormulaCalc::FindWashout(b.GetData(), (int)b.GetSize(), 1e30f, l.c1.data(), l.c8.data(), l.c4.data(),
                                          l.c2.data(), s);
       }},
  };
  for (const Case& c : cases) {
    const CArray<CKLine> bars = DoublingRise(c.n, c.growth);
    Lines l(c.n);
    ASSERT_TRUE(l.Calc(bars));
    CArray<uint32_t> signals;
    signals.Add(1);  // emptied first
    ASSERT_TRUE(c.find(bars, l, signals)) << c.rule;
    const std::vector<int> at = BarIndexes(signals, bars);
    // Three signals give at least two gaps; with fewer than two signals the loop below would
    // compare nothing and pass.
    ASSERT_GE(at.size(), 3u) << c.rule;
    // The gap is exact, not a minimum: on a steady rise the rule signals again as soon as its
    // spacing allows, 6 bars for the pull-up and 11 for the washout.
    for (size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], c.spacing) << c.rule;
  }
  // Unusable input leaves the list as it was.
  CArray<uint32_t> kept;
  kept.Add(7);
  const CArray<CKLine> bars = DoublingRise(30, 1.04f);
  Lines l(30);
  l.Calc(bars);
  // Refused for the 0 in the third argument; the washout call below is refused for its null line.
  EXPECT_FALSE(CFormulaCalc::FindPullUp(bars.GetData(), 30, 0, l.c1.data(), l.c8.data(), l.c4.data(), l.c2.data(), kept));
  EXPECT_FALSE(CFormulaCalc::FindWashout(bars.GetData(), 30, 1, nullptr, l.c8.data(), l.c4.data(), l.c2.data(), kept));
  EXPECT_EQ(kept.GetSize(), 1);
}

TEST(FormulaCalc, LimitUpRule)
{
  // The first case signals at bar 1: the close rises from 10 to 11, which is 10 %. Each later case
  // changes one input of it, enough to lose the signal; 10.98, for example, is a rise of only 9.8
  // %.
  struct Case
  {
    const char* what;
    std::vector<BarSpec> bars;
    float Q;
    std::vector<int> marked;
  } cases[] = {
      {"an amount above 40000000", {{10, 100}, {11, 300, 4.1e7f}}, 1000, {1}},
      {"an amount of exactly 40000000", {{10, 100}, {11, 300, 4e7f}}, 1000, {}},
      {"a rise below 9.9 %", {{10, 100}, {10.98f, 300, 4.1e7f}}, 1000, {}},
      {"too much capital", {{10, 100}, {11, 300, 4.1e7f}}, 5e8f, {}},
      {"too little turnover", {{10, 100}, {11, 300, 4.1e7f}}, 1e4f, {}},
  };
  for (const Case& c : cases) {
    const CArray<CKLine> bars = Bars(c.bars);
    CArray<uint32_t> signals;
    // Marking nothing is still a success; false is not the sign of an empty result.
    ASSERT_TRUE(CFormulaCalc::FindLimitUp(bars.GetData(), (int)bars.GetSize(), c.Q, signals)) << c.what;
    EXPECT_EQ(BarIndexes(signals, bars), c.marked) << c.what;
  }
  // The 10th bar is compared with the first bar's close: 1.7 times it or more does not signal.
  for (float first : {10.0f, 5.0f}) {
    // Nine bars and then the candidate, at index 9. Against a first close of 10 the ratio is 11 /
    // 10 = 1.1 and it signals; against 5 it is 2.2 and it does not. The jump from 5 to 10 at bar 1
    // cannot signal, as its amount is 0.
    std::vector<BarSpec> specs(9, BarSpec{10, 100});
    specs[0].close = first;
    specs.push_back({11, 300, 4.1e7f});
    const CArray<CKLine> bars = Bars(specs);
    CArray<uint32_t> signals;
    CFormulaCalc::FindLimitUp(bars.GetData(), (int)bars.GetSize(), 1000, signals);
    EXPECT_EQ(signals.GetSize(), first == 10.0f ? 1 : 0) << first;
  }
}

TEST(FormulaCalc, OversoldReboundAndLowOscillator)
{
  CArray<uint32_t> signals;
  const CArray<CKLine> five = Bars({{10, 1, 10}, {9, 1, 9}, {8, 1, 8}, {7, 1, 7}, {6, 1, 6}});
  EXPECT_TRUE(CFormulaCalc::FindOversoldRebound(five.GetData(), 5, signals));
  EXPECT_EQ(signals.GetSize(), 0);

  // With every low at 0 the oscillator cannot be computed, yet the rule that uses it reports
  // success with an empty list.
  CArray<CKLine> zeroLows = DoublingRise(10, 1.0f);
  for (CKLine& k : zeroLows) k.m_fPriceLow = 0;
  float osc = 1;
  EXPECT_FALSE(CFormulaCalc::CalcLowOscillator(zeroLows.GetData(), 10, osc));
  EXPECT_TRUE(CFormulaCalc::FindOversoldRebound(zeroLows.GetData(), 10, signals));
  EXPECT_EQ(signals.GetSize(), 0);

  // A long calm stretch at a high average price, a crash on cheap trades that closes at the lows, then a
  // rebound off them: the oscillator crosses below -5 at the rebound.
  std::vector<BarSpec> specs;
  // The amount is close * volume * 100, so amount / (volume * 100) is the close, 100. In the crash
  // the extra factor 0.1 makes that average a tenth of the close: 6 for the bar that closes at 60.
  for (int i = 0; i < 40; ++i) specs.push_back({100, 100, 100 * 100 * 100});
  for (float c : {60.0f, 50.0f, 40.0f, 30.0f, 20.0f, 20.0f, 20.0f, 35.0f}) specs.push_back({c, 100, c * 100 * 100 * 0.1f});
  CArray<CKLine> bars = Bars(specs);
  // Bars made high and low equal; this gives each bar a range of 2 around its close.
  for (CKLine& k : bars) {
    k.m_fPriceHigh = k.m_fPriceClose + 1;
    k.m_fPriceLow = k.m_fPriceClose - 1;
  }
  ASSERT_TRUE(CFormulaCalc::FindOversoldRebound(bars.GetData(), (int)bars.GetSize(), signals));
  const std::vector<int> at = BarIndexes(signals, bars);
  // 40 calm bars and 8 more make indexes 0 to 47, so the only signal is on the last bar, the
  // rebound to 35.
  EXPECT_EQ(at, std::vector<int>{47});
  ASSERT_TRUE(CFormulaCalc::CalcLowOscillator(bars.GetData(), 40, osc));
  bool cross = false;
  // Starting level counts as a cross: the pair goes from -5 and -5 to -6 and -5.
  CFormulaCalc::CrossBelow(-5, -5, -6, -5, cross);
  EXPECT_TRUE(cross);
}

TEST(ExpertTrade, CalcCachingKindsAndCapital)
{
  const CArray<CKLine> one = DoublingRise(1, 1.0f);
  CExpertTrade trade(1, 1e30f);
  EXPECT_EQ(trade.Calc(CArray<CKLine>()), 0);
  EXPECT_EQ(trade.Calc(one), 0);  // fewer than two bars: failed
  EXPECT_EQ(trade.Calc(one), 1);  // not computed again: the (empty) list stands for these bars
  CArray<uint32_t> none;
  EXPECT_EQ(trade.GetSignals(none), 0);
  const CArray<CKLine> bars = DoublingRise(60, 1.04f);
  EXPECT_EQ(trade.Calc(bars), 1);
  CArray<uint32_t> signals;
  const int count = trade.GetSignals(signals);
  EXPECT_GT(count, 0);
  EXPECT_EQ(trade.Calc(bars), 1);  // not recomputed
  // Setting the kind already in use returns 0 and keeps the signals.
  EXPECT_EQ(trade.SetKind(1), 0);
  EXPECT_EQ(trade.GetSignals(signals), count);
  // A new kind takes effect at once on the bars already held, without another Calc.
  EXPECT_EQ(trade.SetKind(4), 1);  // reference values 0 and 0: nothing marked
  EXPECT_EQ(trade.GetSignals(signals), 0);
  // 9 is not a known kind and is refused with 0, the same answer as for an unchanged kind.
  EXPECT_EQ(trade.SetKind(9), 0);

  // Same count, another first bar: computed again.
  CArray<CKLine> shifted = bars;
  // Only the copy is changed; the capital cases below still use the original bars.
  shifted[0].m_TimeCurrent = shifted[0].m_TimeCurrent - CGmtTimeSpan(86400);
  CExpertTrade pull(1, 1e30f);
  pull.Calc(bars);
  pull.SetKind(3);
  EXPECT_EQ(pull.GetSignals(signals), 0);
  EXPECT_EQ(pull.Calc(shifted), 1);

  // Capital 0: kinds 1 to 3 fail and show nothing, kind 4 marks nothing, kind 5 does not use it.
  struct Case
  {
    int kind, result;
  } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}};
  for (const Case& c : cases) {
    // A fresh object for each case, so no result cached for another kind can answer.
    CExpertTrade t(c.kind, 0);
    EXPECT_EQ(t.Calc(bars), c.result) << c.kind;
    // Kind 5 works without the capital, so its signals are left unchecked; only its result is
    // compared.
    if (c.kind != 5) {
      EXPECT_EQ(t.GetSignals(signals), 0) << c.kind;
    }
  }
  EXPECT_EQ(GetExpertTradeName(1).Str(), L"主力拉升");
  EXPECT_EQ(GetExpertTradeName(5).Str(), L"超跌反弹");
  // A number outside the five kinds gives an empty name.
  EXPECT_TRUE(GetExpertTradeName(6).IsEmpty());
}

}  // namespace
