// The extended series functions through the dispatcher: bars since events, fixed-bar references, trend and
// crossing tests, regression, recursions, trigonometry and rounding, the tower line, the volume-weighted
// level, the visible-range extremes, the polyline values, hhav and llav; their 800 and "writes nothing"
// outcomes.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"

using namespace formula_test;

namespace {

constexpr float N = kNone;

struct Case
{
  const wchar_t* text;
  std::vector<float> closes;
  std::vector<float> expected;
};

void ExpectCases(const std::vector<Case>& cases)
{
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectSameBits(c.expected, LineOf(c.text, DayBars(c.closes)), "series");
  }
}

CArray<CKLine> WithVolumes(std::vector<float> closes, const std::vector<float>& volumes)
{
  CArray<CKLine> bars = DayBars(closes);
  for (size_t i = 0; i < volumes.size(); ++i) bars[(int)i].m_fVolume = volumes[i];
  return bars;
}

}  // namespace

TEST(FormulaSeries, BarsSinceEventsAndFixedBars)
{
  const std::vector<float> at5and9{0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  const std::vector<float> at3and7{0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  ExpectCases({
      {L"backset(c,2)", at5and9, {N, N, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
      // Each bar copies its value over the two bars before it: bar j ends with X[j + 2].
      {L"backset2(c,2)", {1, 2, 3, 4, 5, 6, 7, 8}, {N, N, N, 6, 7, 8, 8, 8}},
      {L"barscount(c)", {5, 5, 5, 5}, {0, 1, 2, 3}},
      {L"barslast(c)", at3and7, {N, N, N, 3, 1, 2, 3, 4, 1, 2}},
      {L"barslast(c)", {1, 0, 0, 0, 1, 0}, {0, 1, 2, 3, 4, 1}},
      {L"barssince(c)", at3and7, {N, N, N, 3, 1, 2, 3, 4, 5, 6}},
      {L"barssince(c)", {1, 0, 0, 0, 1, 0}, {0, 1, 2, 3, 4, 5}},
      // The current bar wins a tie with an earlier bar; of two earlier equals the earlier one is kept.
      {L"hhvbars(c,3)", {5, 7, 7, 6}, {N, N, 0, 2}},
      {L"hhvbars(c,0)", {5, 7, 7, 6}, {0, 0, 1, 2}},
      {L"llvbars(c,0)", {5, 7, 7, 6}, {0, 1, 2, 3}},
      {L"llvbars(c,2)", {5, 3, 4, 4}, {N, 0, 1, 0}},
      {L"reflast(c,0)", {1, 2, 3, 4, 5}, {5, 5, 5, 5, 5}},
      {L"reflast(c,1)", {1, 2, 3, 4, 5}, {4, 4, 4, 4, 4}},
      {L"reflast(c,99)", {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
      {L"refbegin(c,0)", {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
      {L"refbegin(c,2)", {1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}},
      // A negative count writes nothing: zeros over every bar.
      {L"backset(c,0-1)", {1, 2, 3}, {0, 0, 0}},
  });
}

TEST(FormulaSeries, TrendAndCrossingTests)
{
  const std::vector<float> closes{1, 2, 2, 3, 2, 3, 4, 5};
  ExpectCases({
      // Equal closes count as not falling.
      {L"upward(c,3)", closes, {N, N, N, 1, 0, 0, 0, 1}},
      {L"downward(c,1)", closes, {N, 0, 1, 0, 1, 0, 0, 0}},
      // Two bars below, then not below: a cross; longcross wants strictly above.
      {L"slowupcross(2,c,3)", closes, {N, N, 0, 1, 0, 0, 0, 0}},
      {L"longcross(c,3,2)", closes, {N, N, 0, 0, 0, 0, 0, 0}},
      {L"longcross(c,2.5,2)", closes, {N, N, 0, 1, 0, 0, 0, 0}},
      {L"slowdowncross(1,c,2.5)", closes, {N, 0, 0, 0, 1, 0, 0, 0}},
      {L"between(5,7,3)", {0, 0}, {1, 1}},
      {L"between(3,3,7)", {0, 0}, {1, 1}},
      {L"between(c,2,3)", {1, 2, 3, 4}, {0, 1, 1, 0}},
      {L"range(3,3,7)", {0, 0}, {0, 0}},
      {L"range(c,1,4)", {1, 2, 3, 4}, {0, 1, 1, 0}},
      // A signal silences the next three bars; 0.01 itself is no signal.
      {L"filter(c,3)", {1, 1, 1, 0, 1, 1, 0}, {1, 0, 0, 0, 1, 0, 0}},
      {L"filter(c,0)", {0.01f, 0.02f}, {0, 1}},
  });
}

TEST(FormulaSeries, RegressionRecursionsAndArithmetic)
{
  const float halfPi = (float)std::asin(1.0);
  ExpectCases({
      // A straight line reproduces itself; its slope is the rise per bar.
      {L"forcast(c,5)", {1, 3, 5, 7, 9, 11, 13, 15}, {N, N, N, N, 9, 11, 13, 15}},
      {L"slope(c,5)", {1, 3, 5, 7, 9, 11, 13, 15}, {N, N, N, N, 2, 2, 2, 2}},
      {L"slope(c,2)", {4, 4, 4}, {N, 0, 0}},
      {L"forcast(c,1)", {4, 4, 4}, {0, 0, 0}},  // fewer than two bars: writes nothing
      {L"dma(c,0.5)", {2, 4, 6}, {2, 3, 4.5f}},
      {L"dma(c,2)", {2, 4, 6}, {2, 4, 6}},
      // A weight that starts later starts the recursion at its first bar, from X there.
      {L"dma(c,ref(c,1)*0+0.5)", {2, 4, 6}, {N, 4, 5}},
      {L"selfadd(0,1,c)", {1, 1, 1}, {100, 100, 100}},
      {L"selfadd(1,2,c)", {2, 1, 0, 1}, {100, 201, 201, 403}},
      {L"intpart(0-3.5)", {0}, {-3}},
      {L"floor(0-3.5)", {0}, {-4}},
      {L"ceiling(0-3.5)", {0}, {-3}},
      {L"ceiling(12.3)", {0}, {13}},
      {L"sin(0)", {0}, {0}},
      {L"cos(0)", {0}, {1}},
      {L"atan(1)", {0}, {(float)std::atan(1.0)}},
      {L"asin(2)", {0}, {halfPi}},
      {L"acos(0-2)", {0}, {(float)std::acos(-1.0)}},
      {L"tan(c)", {0, 1}, {0, (float)std::tan(1.0)}},
      // A tangent that is not finite ends the function: that bar and the later ones are 0.
      {L"tan(c)", {0, std::numeric_limits<float>::quiet_NaN(), 1}, {0, 0, 0}},
  });
}

TEST(FormulaSeries, TowerLine)
{
  // Bar 0 rose (open 9, close 10); then a higher close, a close inside the block, a fall below its bottom
  // (a turning block), and a further fall.
  CArray<CKLine> bars = DayBars({10, 11, 10.5f, 9, 8});
  bars[0].m_fPriceOpen = 9;
  ExpectSameBits({N, 11, 10.5f, 11, 9}, LineOf(L"towervalue(1)", bars), "top");
  ExpectSameBits({N, 10, 11, 9, 8}, LineOf(L"towervalue(2)", bars), "bottom");
  ExpectSameBits({N, 11, 10.5f, 10.5f, 8}, LineOf(L"towervalue(3)", bars), "middle");
  ExpectSameBits({N, 1, 1, 3, 2}, LineOf(L"towervalue(4)", bars), "state");
  for (const wchar_t* text : {L"towervalue(5)", L"towervalue(0)"}) EXPECT_EQ(800, RunText(text, bars).status) << text;
}

TEST(FormulaSeries, VolumeWeightedLevel)
{
  // Half of the volume is reached at the close 3 (volumes 10 each: 1, 2, 3 reach 30 of 50).
  const CArray<CKLine> bars = WithVolumes({3, 1, 2, 5, 4}, {10, 10, 10, 10, 10});
  ExpectSameBits({3, 3, 3, 3, 3}, LineOf(L"valueaverage(c,v,0.5)", bars), "median");
  // Twice the volume is never reached: nothing is written.
  ExpectSameBits({0, 0, 0, 0, 0}, LineOf(L"valueaverage(c,v,2)", bars), "never reached");
  // Equal prices keep their bar order: the heavy first 2 reaches the share.
  ExpectSameBits({2, 2, 2}, LineOf(L"valueaverage(c,v,0.5)", WithVolumes({2, 1, 2}, {10, 1, 1})), "ties");
}

TEST(FormulaSeries, VisibleRangeExtremes)
{
  T_FormulaBar bars[4];
  const float closes[] = {-5, -3, -4, -1};
  for (int i = 0; i < 4; ++i) bars[i].close = closes[i];
  struct RangeCase
  {
    const wchar_t* text;
    float expected;
  };
  for (const RangeCase& c : {RangeCase{L"showh(c)", -3}, RangeCase{L"showl(c)", -4}}) {
    SCOPED_TRACE(c.text);
    CFormularCompute compute(0, 3, bars, CString(c.text));
    compute.SetVisibleRange(1, 2);
    ASSERT_EQ(0, compute.Run());
    const ARRAY_BE& line = compute.GetLineArray(0);
    EXPECT_EQ(0, line.b);
    ExpectSameBits(std::vector<float>(4, c.expected), std::vector<float>(line.line, line.line + 4), "extreme");
    EXPECT_EQ(CString(L"SCREEN_ACCORDING"), line.text);
  }
  // Without a chart showh fails the run and showl writes nothing.
  const Outcome h = RunText(L"showh(c)", Ramp(4));
  EXPECT_EQ(-1, h.status);
  EXPECT_EQ(CString(L"运行错误"), h.errorText);
  ExpectSameBits({0, 0, 0, 0}, LineOf(L"showl(c)", Ramp(4)), "showl without a range");
}

TEST(FormulaSeries, PolylineValues)
{
  // Signals (volume above 0) at bars 1 and 4.
  const CArray<CKLine> bars = WithVolumes({10, 11, 12, 13, 14, 15}, {0, 1, 0, 0, 1, 0});
  ExpectSameBits({N, N, 11, 11, 11, 14}, LineOf(L"polylinevalue(v,c,1)", bars), "value at the latest signal");
  ExpectSameBits({N, N, 1, 2, 3, 1}, LineOf(L"polylinetime(v,c,1)", bars), "bars since the latest signal");
  ExpectSameBits({N, N, N, N, N, 14}, LineOf(L"polylinevalue(v,c,2)", bars), "after two signals");
  ExpectSameBits({N, N, N, N, N, 4}, LineOf(L"polylinetime(v,c,2)", bars), "since the second latest");
  ExpectSameBits({0, 0, 0, 0, 0, 0}, LineOf(L"polylinevalue(v,c,0)", bars), "no count");
}

TEST(FormulaSeries, WholeRangeExtremesAndDispatch)
{
  ExpectCases({
      {L"hhav(c)", {3, 1, 4, 1}, {4, 4, 4, 4}},
      {L"llav(c)", {3, 1, 4, 1}, {1, 1, 1, 1}},
      {L"hhav(ref(c,1))", {3, 1, 4}, {N, 3, 3}},
  });
  const CArray<CKLine> bars = Ramp(4);
  struct StatusCase
  {
    const wchar_t* text;
    int status;
  };
  for (const StatusCase& c : {StatusCase{L"x:hhav(1/0);y:c", 0}, StatusCase{L"x:barslast(1/0);y:c", 800},
                              StatusCase{L"x:upward(c,0-1);y:c", 800}, StatusCase{L"x:forcast(c,9);y:c", 800},
                              StatusCase{L"x:backset(c,4);y:c", 800}, StatusCase{L"x:upward(c,3);y:c", 0}}) {
    const Outcome o = RunText(c.text, bars);
    EXPECT_EQ(c.status, o.status) << c.text;
  }
}

TEST(FormulaSeries, ZigZagPeaksAndTroughs)
{
  // zig(3,5) over 10, 10.6, 11, 10.4, 9.8, 10.4: points (0, 10) twice, (2, 11), (4, 9.8), (5, 10.4).
  const std::vector<float> small{10, 10.6f, 11, 10.4f, 9.8f, 10.4f};
  const float bar3 = (float)(((double)9.8f - 11.0) * 1.0 / 2.0) + 11.0f;
  ExpectCases({
      {L"zig(3,5)", small, {10, 10.5f, 11, bar3, 9.8f, 10.4f}},
      {L"zig2(c,5)", small, {10, 10.5f, 11, bar3, 9.8f, 10.4f}},
      // A first value of 0 gives one straight line to the last bar.
      {L"zig2(c,5)", {0, 5, 1, 4}, {0, 4.0f / 3, 8.0f / 3, 4}},
      // Price codes out of range are clamped: 7 reads the close.
      {L"zig(7,5)", small, {10, 10.5f, 11, bar3, 9.8f, 10.4f}},
  });
  // Opens differ from closes: zig(-1, ...) reads the open.
  CArray<CKLine> opens = DayBars({1, 1, 1});
  for (int i = 0; i < 3; ++i) opens[i].m_fPriceOpen = 4;
  ExpectSameBits({4, 4, 4}, LineOf(L"zig(0-1,5)", opens), "open");

  // Peaks at bars 4 (14) and 9 (16), troughs at 0, 6 and 11; the last bar is 12.
  const std::vector<float> wave{10, 11, 12, 13, 14, 12, 10, 12, 14, 16, 13, 11, 12};
  ExpectCases({
      {L"peakbars2(c,5,1)", wave, {N, N, N, N, N, 1, 2, 3, 4, 0, 1, 2, 3}},
      {L"peakbars2(c,5,2)", wave, {N, N, N, N, N, N, N, N, N, N, 6, 7, 8}},
      {L"peak2(c,5,1)", wave, {N, N, N, N, N, 14, 14, 14, 14, 16, 16, 16, 16}},
      {L"peakbars(3,5,1)", wave, {N, N, N, N, N, 1, 2, 3, 4, 0, 1, 2, 3}},
      {L"trough2(c,5,1)", wave, {N, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 11}},
      {L"troughbars2(c,5,1)", wave, {N, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 0, 1}},
      // M below 1 and too few extremes write nothing.
      {L"peak2(c,5,0)", {1, 2, 3}, {0, 0, 0}},
      {L"peak2(c,5,4)", wave, std::vector<float>(13, 0)},
      // A rise without a turn has no peak before its closing point.
      {L"peak2(c,50,1)", {1, 1.1f, 1.2f}, {0, 0, 0}},
  });
}
