// The chip distribution's computation: volumes placed whole, snapshots and recent chips, parameter bounds,
// decay rules and the periods' table.
#include <gtest/gtest.h>

#include <numeric>

#include "ioview/analysis/ChouMaCalc.h"
#include "tests/analysis/AnalysisFixtures.h"

namespace {

double SumOf(const CChouMaLevels& levels)
{
  double s = 0;
  for (const T_ChouMaItem& l : levels) s += l.m_fVolume;
  return s;
}

CKLine Bar(float low, float high, float volume)
{
  CKLine k;
  k.m_fPriceLow = low;
  k.m_fPriceHigh = high;
  k.m_fPriceOpen = k.m_fPriceClose = (low + high) / 2;
  k.m_fVolume = volume;
  return k;
}

TEST(ChouMaCalc, EveryBarsVolumeIsPlacedWholeUnderBothAlgorithms)
{
  // Bars whose highs lie on the highest high (the triangle's top level lies beyond the last level) included.
  const CKLine bars[] = {Bar(10, 12, 600), Bar(11, 12, 300), Bar(12, 12, 90), Bar(10, 10.5f, 1200), Bar(10.3f, 11.9f, 77)};
  for (int algorithm : {0, 1})
    for (int i = 0; i < 5; ++i)
    {
      SCOPED_TRACE(testing::Message() << "algorithm " << algorithm << " bar " << i);
      // One bar after a wide first bar (so the range stays 10..12): its volume is what the sum grows by, less
      // the decay of what was there. A share base far above the volumes makes the decay negligible.
      T_ChouMaCalcParam p;
      p.m_iAlgorithm = algorithm;
      CKLine two[2] = {Bar(10, 12, 0), bars[i]};
      CChouMaMap map;
      ASSERT_TRUE(CalcChouMa(two, 2, 1e12f, {}, &p, map));
      EXPECT_NEAR(SumOf(map[0]), bars[i].m_fVolume, bars[i].m_fVolume * 1e-5);
    }
}

TEST(ChouMaCalc, TriangularBarOnOneLevelPutsItsWholeVolumeThere)
{
  T_ChouMaCalcParam p;
  p.m_iAlgorithm = 1;
  CKLine bars[2] = {Bar(10, 12, 0), Bar(11, 11, 500)};
  CChouMaMap map;
  ASSERT_TRUE(CalcChouMa(bars, 2, 1e12f, {}, &p, map));
  int placed = 0;
  for (const T_ChouMaItem& l : map[0])
    if (l.m_fVolume > 0)
    {
      ++placed;
      EXPECT_NEAR(l.m_fVolume, 500.0f, 0.01f);
    }
  EXPECT_EQ(placed, 1);
}

TEST(ChouMaCalc, SnapshotPlusRecentChipsEqualTheMainListLevelByLevel)
{
  CArray<CKLine> bars;
  analysistest::MakeDayBars(600, bars);
  const std::vector<int32_t> periods{0, 5, 10, 20, 30, 60, 100};
  for (int algorithm : {0, 1})
  {
    T_ChouMaCalcParam p;
    p.m_iAlgorithm = algorithm;
    CChouMaMap older, recent;
    ASSERT_TRUE(CalcChouMa(bars.GetData(), 600, 0, periods, &p, older));
    ASSERT_TRUE(CalcChouMaRecent(bars.GetData(), 600, 0, periods, &p, recent));
    ASSERT_EQ(older.size(), 7u);
    for (int32_t N : periods)
    {
      if (N == 0) continue;
      ASSERT_EQ(older[N].size(), 600u);
      for (size_t i = 0; i < 600; ++i)
        ASSERT_NEAR(older[N][i].m_fVolume + recent[N][i].m_fVolume, older[0][i].m_fVolume,
                    1e-3f + older[0][i].m_fVolume * 1e-5f)
            << "period " << N << " level " << i;
    }
  }
}

TEST(ChouMaCalc, ParameterBounds)
{
  CArray<CKLine> bars;
  analysistest::MakeDayBars(10, bars);
  struct Case { int algorithm; float ratio; int divide; bool ok; };
  const Case cases[] = {
      {2, 1.0f, 600, false}, {-1, 1.0f, 600, false}, {0, 0.05f, 600, false}, {0, 10.5f, 600, false},
      {0, 0.1f, 600, true},  {0, 10.0f, 600, true},  {0, 1.0f, 399, false},  {0, 1.0f, 801, false},
      {0, 1.0f, -5, false},  {1, 1.0f, 400, true},   {1, 1.0f, 800, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.algorithm << " " << c.ratio << " " << c.divide);
    T_ChouMaCalcParam p;
    p.m_iAlgorithm = c.algorithm;
    p.m_fTradeRateRatio = c.ratio;
    p.m_iDivide = c.divide;
    CChouMaMap map;
    EXPECT_EQ(CalcChouMa(bars.GetData(), 10, 1e6f, {5}, &p, map), c.ok);
    EXPECT_EQ(map.empty(), !c.ok);
    if (c.ok)
    {
      EXPECT_EQ((int)map[0].size(), c.divide);
    }
  }
  CChouMaMap map;
  EXPECT_FALSE(CalcChouMa(nullptr, 10, 1e6f, {}, nullptr, map));
  EXPECT_TRUE(CalcChouMa(bars.GetData(), 10, 1e6f, {}, nullptr, map));  // defaults: 600 levels
  EXPECT_EQ(map[0].size(), 600u);
}

TEST(ChouMaCalc, AZeroVolumeBarChangesNothing)
{
  CArray<CKLine> bars;
  analysistest::MakeDayBars(10, bars);
  CChouMaMap before, after;
  ASSERT_TRUE(CalcChouMa(bars.GetData(), 10, 1e5f, {3}, nullptr, before));
  // The same bars with a zero-volume bar inside the range at the end.
  CKLine extra = Bar(bars[9].m_fPriceLow, bars[9].m_fPriceLow, 0);
  extra.m_TimeCurrent = bars[9].m_TimeCurrent + CGmtTimeSpan(1, 0, 0, 0);
  bars.Add(extra);
  ASSERT_TRUE(CalcChouMa(bars.GetData(), 11, 1e5f, {4}, nullptr, after));
  for (size_t i = 0; i < before[0].size(); ++i)
  {
    ASSERT_EQ(before[0][i].m_fVolume, after[0][i].m_fVolume) << i;
    ASSERT_EQ(before[3][i].m_fVolume, after[4][i].m_fVolume) << i;  // the same bars back
  }
}

TEST(ChouMaCalc, AFlatRangePlacesNothing)
{
  CKLine bars[3] = {Bar(10, 10, 100), Bar(10, 10, 200), Bar(10, 10, 300)};
  for (int algorithm : {0, 1})
  {
    T_ChouMaCalcParam p;
    p.m_iAlgorithm = algorithm;
    CChouMaMap map;
    ASSERT_TRUE(CalcChouMa(bars, 3, 0, {1}, &p, map));
    EXPECT_EQ(SumOf(map[0]), 0.0);
    EXPECT_EQ(SumOf(map[1]), 0.0);
  }
}

TEST(ChouMaCalc, PeriodsBeyondAndAtTheBarCount)
{
  CArray<CKLine> bars;
  analysistest::MakeDayBars(10, bars);
  CChouMaMap older, recent;
  ASSERT_TRUE(CalcChouMa(bars.GetData(), 10, 0, {20, 5, 5, 10}, nullptr, older));
  ASSERT_TRUE(CalcChouMaRecent(bars.GetData(), 10, 0, {20, 5, 5, 10}, nullptr, recent));
  std::vector<int32_t> keys;
  for (auto& [N, list] : older) keys.push_back(N);
  EXPECT_EQ(keys, (std::vector<int32_t>{0, 5, 10, 20}));
  EXPECT_TRUE(older[20].empty());
  EXPECT_TRUE(recent[20].empty());
  // N = count: a full list of zeros, and its recent chips are the main list.
  ASSERT_EQ(older[10].size(), 600u);
  EXPECT_EQ(SumOf(older[10]), 0.0);
  EXPECT_NEAR(SumOf(recent[10]), SumOf(recent[0]), 1e-2);
  // Period 5: the older chips exist, and are fewer than the whole.
  EXPECT_GT(SumOf(older[5]), 0.0);
  EXPECT_LT(SumOf(older[5]), SumOf(older[0]));
}

TEST(ChouMaCalc, DecayRules)
{
  // Two bars on disjoint ranges: what is left of the first bar's chips after the second shows the decay.
  CKLine bars[2] = {Bar(10, 10.5f, 1000), Bar(11.5f, 12, 1000)};
  auto keptOfFirst = [&](float shareBase, float defaultRate, float ratio) {
    T_ChouMaCalcParam p;
    p.m_fDefaultTradeRate = defaultRate;
    p.m_fTradeRateRatio = ratio;
    CChouMaMap map;
    EXPECT_TRUE(CalcChouMa(bars, 2, shareBase, {}, &p, map));
    double low = 0;
    for (const T_ChouMaItem& l : map[0])
      if (l.m_fPrice < 11.0f) low += l.m_fVolume;
    return low;
  };
  // Default turnover 0.003 without a share base: each bar decays by 0.3 % x decay factor.
  EXPECT_NEAR(keptOfFirst(0, 0.003f, 1.0f), 1000 * 0.997, 0.05);
  EXPECT_NEAR(keptOfFirst(0, 0.003f, 2.0f), 1000 * 0.994, 0.05);
  // A turnover times decay of 1 or more keeps a thousandth: volume 1000 on a base of 1000, decay 10.
  EXPECT_NEAR(keptOfFirst(1000.0f, 0, 10.0f), 1000 * 0.001, 0.01);
  // No share base and no usable default turnover: the bars' volume sum (2000) is the base: t = 0.5.
  EXPECT_NEAR(keptOfFirst(0, 0, 1.0f), 500, 0.05);
  EXPECT_NEAR(keptOfFirst(0, 1.0f, 1.0f), 500, 0.05);
  // A volume sum not above 1 with no default turnover fails.
  CKLine tiny[1] = {Bar(10, 11, 0.5f)};
  CChouMaMap map;
  EXPECT_FALSE(CalcChouMa(tiny, 1, 0, {}, nullptr, map));
  EXPECT_TRUE(map.empty());
}

TEST(ChouMaCalc, OlderChipsAreThoseHeldBeforeThePeriod)
{
  // Three bars on disjoint ranges; period 1 holds the chips of bars 0 and 1 decayed by bar 2.
  CKLine bars[3] = {Bar(10, 10.5f, 100), Bar(11, 11.5f, 100), Bar(12, 12.5f, 100)};
  CChouMaMap map;
  T_ChouMaCalcParam p;
  p.m_fDefaultTradeRate = 0.1f;
  ASSERT_TRUE(CalcChouMa(bars, 3, 0, {1}, &p, map));
  double top = 0;
  for (const T_ChouMaItem& l : map[1])
    if (l.m_fPrice >= 12.0f) top += l.m_fVolume;
  EXPECT_NEAR(top, 0.0, 1e-4);
  EXPECT_NEAR(SumOf(map[1]), (100 * 0.9 + 100) * 0.9, 0.01);
}

}  // namespace
