// The trend-index records: last trading days, finding a record by period, texts and the two statistics.

#include <gtest/gtest.h>

#include "ioview/trend/TrendIndex.h"
#include "platform/core/CodePage.h"

namespace {

TEST(TrendIndex, LastTradingDays)
{
  struct Case
  {
    CGmtTime t;
    bool month, quarter, year;
  } cases[] = {
      {CGmtTime(2021, 7, 30, 0, 0, 0), true, false, false},    // Friday; the 31st is a Saturday
      {CGmtTime(2021, 7, 31, 0, 0, 0), false, false, false},
      {CGmtTime(2021, 7, 30, 9, 30, 0), false, false, false},  // a time of day never matches
      {CGmtTime(2021, 12, 31, 0, 0, 0), true, true, true},     // a Friday
      {CGmtTime(2020, 5, 29, 0, 0, 0), true, false, false},    // the 31st is a Sunday
      {CGmtTime(2021, 9, 30, 0, 0, 0), true, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLastTradingDayOfMonth(c.t), c.month) << c.t.GetTime();
    EXPECT_EQ(IsLastTradingDayOfQuarter(c.t), c.quarter) << c.t.GetTime();
    EXPECT_EQ(IsLastTradingDayOfYear(c.t), c.year) << c.t.GetTime();
  }
}

CArray<T_TrendIndexNode> Monthly(int year)
{
  CArray<T_TrendIndexNode> nodes;
  for (int m = 1; m <= 12; ++m) {
    T_TrendIndexNode n;
    n.m_Time = CTime(year, m, 10, 0, 0, 0);
    n.m_fPrice = (float)m;
    nodes.Add(n);
  }
  return nodes;
}

TEST(TrendIndex, FindByTime)
{
  const CArray<T_TrendIndexNode> nodes = Monthly(2022);
  struct Case
  {
    CTime t;
    long long days;
    float price;  // of the record found
  } cases[] = {
      {CTime(2022, 5, 20, 0, 0, 0), 90, 4},   // May: the first record of April to June
      {CTime(2022, 5, 20, 0, 0, 0), 30, 5},
      {CTime(2022, 5, 20, 0, 0, 0), 365, 1},
      {CTime(2022, 5, 20, 0, 0, 0), 15, 5},   // a record whose time plus the period covers t
      {CTime(2021, 1, 1, 0, 0, 0), 30, 1},    // before the first
      {CTime(2023, 6, 1, 0, 0, 0), 30, 12},   // after the last
  };
  for (const Case& c : cases) {
    T_TrendIndexNode found;
    ASSERT_TRUE(FindTrendIndexNodeByTime(c.t, nodes, CTimeSpan(c.days * 86400), &found)) << c.days;
    EXPECT_FLOAT_EQ(found.m_fPrice, c.price) << c.days;
  }
  T_TrendIndexNode found;
  EXPECT_FALSE(FindTrendIndexNodeByTime(CTime(2022, 5, 25, 0, 0, 0), nodes, CTimeSpan(86400), &found));
  EXPECT_FALSE(FindTrendIndexNodeByTime(CTime(2022, 5, 25, 0, 0, 0), CArray<T_TrendIndexNode>(), CTimeSpan(86400), &found));
}

TEST(TrendIndex, TextsAndColours)
{
  COLORREF colour = 123;
  EXPECT_EQ(platform::WideToUtf8(GetTrendSignalTextColor(1, colour).Str()), "多头开仓");
  EXPECT_EQ(colour, 0x0000FFu);
  EXPECT_EQ(platform::WideToUtf8(GetTrendSignalTextColor(8, colour).Str()), "空头清仓");
  EXPECT_EQ(colour, 0x00FF00u);
  colour = 123;
  EXPECT_EQ(platform::WideToUtf8(GetTrendSignalTextColor(9, colour).Str()), "错误");
  EXPECT_EQ(colour, 123u);
  EXPECT_EQ(platform::WideToUtf8(GetTrendStateText(5).Str()), "空头减仓");
  EXPECT_EQ(platform::WideToUtf8(GetTrendStateText(6).Str()), "错误");
  EXPECT_EQ(GetTrendParamMax(), 0);
}

CArray<T_TrendIndexNode> Records(const std::vector<std::tuple<int, int, float>>& stateSignalPrice)
{
  CArray<T_TrendIndexNode> nodes;
  for (const auto& [state, signal, price] : stateSignalPrice) {
    T_TrendIndexNode n;
    n.m_eTrendState = state;
    n.m_eTrendSignal = signal;
    n.m_fPrice = price;
    nodes.Add(n);
  }
  return nodes;
}

TEST(TrendIndex, Statistics)
{
  int tested = 0, trades = 0, wins = 0, losses = 0;
  float rate = 0, sumReturn = 0;
  // A long opening at 10.0 closed by signal 4 at 9.0: a loss of -0.1.
  const auto lost = Records({{1, 0, 8}, {2, 1, 10}, {2, 0, 9.5f}, {1, 4, 9}, {1, 0, 9}});
  ASSERT_TRUE(CalcTrendIndexStatistics(5, tested, lost, trades, wins, losses, rate, sumReturn));
  EXPECT_EQ(tested, 4);
  EXPECT_EQ(trades, 1);
  EXPECT_EQ(losses, 1);
  EXPECT_NEAR(sumReturn, -0.1f, 1e-6);
  // The only opening at the last record: false.
  EXPECT_FALSE(CalcTrendIndexStatistics(3, tested, Records({{1, 0, 8}, {1, 0, 9}, {2, 1, 10}}), trades, wins, losses,
                                        rate, sumReturn));
  // A short still open at the end counts from the first bar of its latest run of openings.
  const auto open = Records({{1, 0, 10}, {4, 5, 10}, {4, 5, 9}, {4, 0, 8}});
  ASSERT_TRUE(CalcTrendIndexStatistics(4, tested, open, trades, wins, losses, rate, sumReturn));
  EXPECT_EQ(trades, 1);
  EXPECT_EQ(wins, 1);
  EXPECT_NEAR(sumReturn, 0.2f, 1e-6);

  // All trades: an opening at the last record is a trade of profit 0, a win.
  const auto all = Records({{1, 0, 8}, {2, 1, 10}, {2, 1, 11}, {2, 2, 12}, {1, 0, 12}, {4, 5, 12}});
  ASSERT_TRUE(CalcTrendIndexStatisticsAll(all, trades, wins, losses, rate, sumReturn));
  // Signal 1 at 10 exits at 12 where the signal changes (that record is skipped); signal 5 at the last record
  // is its own exit.
  EXPECT_EQ(trades, 2);
  EXPECT_EQ(wins, 2);
  EXPECT_FLOAT_EQ(rate, 1);
  EXPECT_NEAR(sumReturn, 0.2f, 1e-6);
  EXPECT_FALSE(CalcTrendIndexStatisticsAll(CArray<T_TrendIndexNode>(), trades, wins, losses, rate, sumReturn));
}

}  // namespace
