// The moving averages over small fixtures: partial windows and first bars, per-bar periods, periods
// longer than the data, and the parameter checks (status 40 and 46).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"

using namespace formula_test;

namespace {

float Third(double v) { return (float)(v / 3.0); }

// ema's recursion as defined: double state, m = trunc(N + 1).
std::vector<float> Ema(const std::vector<float>& x, int n)
{
  std::vector<float> out;
  double y = x[0];
  out.push_back(x[0]);
  for (size_t i = 1; i < x.size(); ++i) {
    const int m = (int)(n + 1.0);
    y = m > 1 ? y + 2.0 * ((double)x[i] - y) / m : x[i];
    out.push_back((float)y);
  }
  return out;
}

// expma as defined: the plain value at bar first, then Y = (2X + (n - 1)Y) / (n + 1) in double.
std::vector<float> Expma(const std::vector<float>& x, int n, size_t first)
{
  std::vector<float> out(x.size(), kNone);
  double y = x[first];
  out[first] = x[first];
  for (size_t i = first + 1; i < x.size(); ++i) {
    y = (2.0 * x[i] + (n - 1.0) * y) / (n + 1.0);
    out[i] = (float)y;
  }
  return out;
}

// sma as defined: (M X + (N - M) previous) / N from the stored single-precision previous result.
std::vector<float> Sma(const std::vector<float>& x, int n, int m)
{
  std::vector<float> out{x[0]};
  for (size_t i = 1; i < x.size(); ++i) out.push_back((float)(((double)m * x[i] + (double)(n - m) * out.back()) / n));
  return out;
}

}  // namespace

TEST(FormulaAverages, ValuesOverSmallFixtures)
{
  const CArray<CKLine> ramp = Ramp(10);
  const CArray<CKLine> alternating = DayBars({1, 3, 1, 3, 1, 3});
  const CArray<CKLine> constant = DayBars({2.5f, 2.5f, 2.5f, 2.5f});
  struct Case
  {
    const wchar_t* text;
    const CArray<CKLine>* bars;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      // Windows are cut at the first valid bar: the first bars average what there is.
      {L"ma(c,5)", &ramp, {1, 1.5f, 2, 2.5f, 3, 4, 5, 6, 7, 8}},
      {L"ma(c,2.9)", &ramp, {1, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f}},
      {L"ma(c,1000)", &ramp, {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f}},
      {L"ma(c,2)", &alternating, {1, 2, 2, 2, 2, 2}},
      {L"ma(c,3)", &constant, {2.5f, 2.5f, 2.5f, 2.5f}},
      {L"wma(c,3)", &constant, {2.5f, 2.5f, 2.5f, 2.5f}},
      {L"ema(c,3)", &constant, {2.5f, 2.5f, 2.5f, 2.5f}},
      {L"expma(c,2)", &constant, {kNone, 2.5f, 2.5f, 2.5f}},
      {L"sma(c,4,1)", &constant, {2.5f, 2.5f, 2.5f, 2.5f}},
      // A per-bar period: 0 (one bar) until the close passes 5, then 5.
      {L"ma(c,(c>5)*5)", &ramp, {1, 2, 3, 4, 5, 4, 5, 6, 7, 8}},
      // A series that starts at bar 3: its windows never reach before it.
      {L"ma(ma(c,1)*(c>3)/(c>3),3)", &ramp, {kNone, kNone, kNone, 4, 4.5f, 5, 6, 7, 8, 9}},
      {L"wma(c,3)", &ramp, {1, Third(5), (float)(14.0 / 6.0), (float)(20.0 / 6.0), (float)(26.0 / 6.0),
                            (float)(32.0 / 6.0), (float)(38.0 / 6.0), (float)(44.0 / 6.0), (float)(50.0 / 6.0),
                            (float)(56.0 / 6.0)}},
      {L"ema(c,1)", &ramp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {L"ema(c,0)", &ramp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {L"ema(c,-5)", &ramp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {L"ema(c,12)", &ramp, Ema({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12)},
      {L"ema(c,3.7)", &alternating, Ema({1, 3, 1, 3, 1, 3}, 3)},
      // expma starts after a full period with the plain value.
      {L"expma(c,3)", &ramp, Expma({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 2)},
      {L"expma(c,1)", &ramp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {L"expma(c,4)", &alternating, Expma({1, 3, 1, 3, 1, 3}, 4, 3)},
      {L"sma(c,3,1)", &alternating, Sma({1, 3, 1, 3, 1, 3}, 3, 1)},
      {L"sma(c,3,1)", &ramp, Sma({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 1)},
      {L"sma(c,5.9,2.2)", &ramp, Sma({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectSameBits(c.expected, LineOf(c.text, *c.bars), "average");
  }
}

TEST(FormulaAverages, ExpmaOverTooFewBarsIsAnEmptyLine)
{
  // 10 bars under a 12-bar period: the line has no valid bar and comes out as zeros; a later statement
  // reading it fails softly.
  const CArray<CKLine> bars = Ramp(10);
  const auto out = Compute(L"x:expma(c,12);y:x+1;z:c", bars);
  ASSERT_TRUE(out);
  ExpectSameBits(std::vector<float>(10, 0.0f), Values(out->lines[0]), "expma");
  ExpectSameBits(std::vector<float>(10, 0.0f), Values(out->lines[1]), "reader");
  ExpectSameBits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Values(out->lines[2]), "close");
  const Outcome o = RunText(L"x:expma(c,12);y:x+1;z:c", bars);
  EXPECT_EQ(0, o.status);
  EXPECT_EQ(CString(L"运行错误"), o.errorText);

  const auto twelve = LineOf(L"expma(c,12)", Ramp(13));
  EXPECT_EQ(kNone, twelve[10]);
  EXPECT_EQ(12.0f, twelve[11]);
  EXPECT_EQ((float)((2.0 * 13 + 11.0 * 12) / 13), twelve[12]);
}

TEST(FormulaAverages, PeriodOperandShorterThanTheSeries)
{
  // The period starts at bar 3 (v/v drops the zero volumes of bars 0..2); the bars before it use its
  // value at bar 3.
  CArray<CKLine> bars = Ramp(6);
  for (int i = 0; i < 3; ++i) bars[i].m_fVolume = 0;
  ExpectSameBits({1, 1.5f, 2, 3, 4, 5}, LineOf(L"ma(c,3*v/v)", bars), "ma");
  ExpectSameBits(Ema({1, 2, 3, 4, 5, 6}, 3), LineOf(L"ema(c,3*v/v)", bars), "ema");
  ExpectSameBits(Expma({1, 2, 3, 4, 5, 6}, 3, 2), LineOf(L"expma(c,3*v/v)", bars), "expma");
}

TEST(FormulaAverages, ParameterChecksEndTheRun)
{
  const CArray<CKLine> bars = Ramp(10);
  struct Case
  {
    const wchar_t* text;
    int status;
  };
  for (const Case& c : {Case{L"ma(c,0)", 40}, Case{L"ma(c,-1)", 40}, Case{L"wma(c,0)", 40}, Case{L"expma(c,0)", 40},
                        Case{L"sma(c,3,3)", 46}, Case{L"sma(c,3,0)", 46}, Case{L"sma(c,0,0)", 46},
                        Case{L"x:ma(c,0);y:c", 40}}) {
    const Outcome o = RunText(c.text, bars);
    EXPECT_EQ(c.status, o.status) << c.text;
    EXPECT_FALSE(Compute(c.text, bars)) << c.text;
  }
  // A status ends the run at the next entry: the message is set there.
  EXPECT_EQ(CString(L"运行错误"), RunText(L"x:ma(c,0);y:c", bars).errorText);
}

TEST(FormulaAverages, LongWindowsMatchTheDefinitionBitForBit)
{
  // Irregular closes, so that a changed order of additions would show in the rounding.
  std::vector<float> closes;
  for (int i = 0; i < 97; ++i) closes.push_back(10.0f + 0.37f * (float)((i * 7919) % 23) + 1e-3f * (float)(i % 7));
  const CArray<CKLine> bars = DayBars(closes);
  for (int n : {1, 3, 4, 7, 30}) {
    std::vector<float> expected;
    for (int i = 0; i < (int)closes.size(); ++i) {
      const int s = std::max(0, i - n + 1);
      float sum = 0.0f;
      for (int k = s; k <= i; ++k) sum += closes[(size_t)k];
      expected.push_back((float)((double)sum / (double)(i - s + 1)));
    }
    SCOPED_TRACE(n);
    ExpectSameBits(expected, LineOf(L"ma(c," + std::to_wstring(n) + L")", bars), "ma");
  }
}

// Long series go through ma, hhv and llv many bars at a time; each bar still holds the bits of its own
// window taken in order: sums from 0 in ascending order, extremes keeping the earliest of equal values
// (0 before -0 and the other way round) and passing over a not-a-number after the window's first bar.
TEST(FormulaAverages, WideBlocksOfWindowsMatchTheScalarDefinitions)
{
  std::vector<float> values;
  for (int i = 0; i < 400; ++i) values.push_back(1e4f * (float)((i * 7919) % 23) + 1e-3f * (float)(i % 7) - 3e4f);
  for (int i = 100; i < 140; i += 3) values[(size_t)i] = (i % 2) ? 0.0f : -0.0f;
  values[200] = std::nanf("");
  values[260] = INFINITY;
  CArray<CKLine> bars = DayBars(values);
  for (int period : {2, 5, 9, 20, 47, 60}) {
    std::vector<float> mean, highest, lowest;
    for (int i = 0; i < (int)values.size(); ++i) {
      const int s = std::max(0, i - period + 1);
      float sum = 0.0f, high = values[(size_t)s], low = values[(size_t)s];
      for (int k = s; k <= i; ++k) {
        sum += values[(size_t)k];
        if (k > s && values[(size_t)k] > high) high = values[(size_t)k];
        if (k > s && values[(size_t)k] < low) low = values[(size_t)k];
      }
      mean.push_back((float)((double)sum / (double)(i - s + 1)));
      highest.push_back(high);
      lowest.push_back(low);
    }
    SCOPED_TRACE(period);
    const std::wstring n = std::to_wstring(period);
    ExpectSameBits(mean, LineOf(L"ma(c," + n + L")", bars), "ma");
    ExpectSameBits(highest, LineOf(L"hhv(c," + n + L")", bars), "hhv");
    ExpectSameBits(lowest, LineOf(L"llv(c," + n + L")", bars), "llv");
  }
}
