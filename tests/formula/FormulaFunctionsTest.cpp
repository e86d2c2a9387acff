// The built-in functions beyond the moving averages, one table per family: per-bar functions, the
// look-back functions (ref, hhv, llv, sum, count, sumbars, cross), the dispersion statistics and the
// parabolic stops; their parameter checks, empty ranges and the financial figures.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "ioview/formula/library/FormulaFinanceData.h"

using namespace formula_test;

namespace {

struct SeriesCase
{
  const wchar_t* text;
  std::vector<float> expected;
};

void ExpectSeries(const CArray<CKLine>& bars, const std::vector<SeriesCase>& cases)
{
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectSameBits(c.expected, LineOf(c.text, bars), "series");
  }
}

struct Hlc
{
  float high, low, close;
};

CArray<CKLine> HlcBars(const std::vector<Hlc>& rows)
{
  std::vector<float> closes;
  for (const Hlc& r : rows) closes.push_back(r.close);
  CArray<CKLine> bars = DayBars(closes);
  for (size_t i = 0; i < rows.size(); ++i) {
    bars[(int)i].m_fPriceHigh = rows[i].high;
    bars[(int)i].m_fPriceLow = rows[i].low;
    bars[(int)i].m_fPriceOpen = rows[i].close;
  }
  return bars;
}

std::vector<float> Fill(size_t n, float v) { return std::vector<float>(n, v); }

}  // namespace

TEST(FormulaFunctions, PerBarFunctions)
{
  ExpectSeries(Ramp(4), {
                            {L"max(c,2.5)", {2.5f, 2.5f, 3, 4}},
                            {L"min(c,2.5)", {1, 2, 2.5f, 2.5f}},
                            {L"max(c,c)", {1, 2, 3, 4}},
                            // The integer quotient of the truncated operands, not the remainder.
                            {L"mod(7.9,2.1)", Fill(4, 3)},
                            {L"mod(0-7,2)", Fill(4, -3)},
                            // A zero divisor follows the rule of "/": later bars repeat, leading ones drop.
                            {L"mod(c,c-2)", {-1, -1, 3, 2}},
                            {L"mod(c,c-1)", {kNone, 2, 1, 1}},
                            {L"mod(0-2147483648,0-1)", Fill(4, 2147483648.0f)},
                            {L"reverse(c)", {-1, -2, -3, -4}},
                            {L"if(c>2,c,0-c)", {-1, -2, 3, 4}},
                            {L"if(0.5,1,2)", Fill(4, 2)},
                            {L"if(c/2,1,2)", {2, 1, 1, 1}},
                            {L"abs(c-3)", {2, 1, 0, 1}},
                            {L"not(c-1.1)", {1, 1, 0, 0}},
                            {L"not(0)", Fill(4, 1)},
                            {L"sgn(c-2.5)", {-1, 0, 0, 1}},
                            {L"sgn(0-2.5)", Fill(4, -1)},
                            {L"exp(c-c)", Fill(4, 1)},
                            {L"exp(1)", Fill(4, (float)std::exp(1.0))},
                            {L"ln(c)", {0, (float)std::log(2.0), (float)std::log(3.0), (float)std::log(4.0)}},
                            {L"log(100)", Fill(4, 2)},
                            {L"pow(c,2)", {1, 4, 9, 16}},
                            {L"pow(2,10)", Fill(4, 1024)},
                            {L"sqrt(c*c)", {1, 2, 3, 4}},
                        });
  // A negative value after the first bar repeats the previous root.
  ExpectSameBits({2, 2, 4}, LineOf(L"sqrt(c)", DayBars({4, -9, 16})), "sqrt");
  // A negative base with a fractional exponent is not a number.
  for (float v : LineOf(L"pow(0-8,1/3)", Ramp(2))) EXPECT_TRUE(std::isnan(v));
  // The operands' common range: the result starts where the later one does.
  ExpectSameBits({kNone, kNone, 1, 2}, LineOf(L"max(ref(c,2),0)", Ramp(4)), "max of a later operand");
}

TEST(FormulaFunctions, FaultsEndTheRun)
{
  struct Case
  {
    const wchar_t* text;
    std::vector<float> closes;
    int status;
  };
  const std::vector<float> ramp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<Case> cases = {
      {L"ln(0)", ramp, 8},
      {L"ln(3-c)", ramp, 8},  // positive on two bars, then 0
      {L"log(c-2)", ramp, 11},
      {L"sqrt(c)", {-1, 4, -9, 16}, 12},
      {L"ref(c,-2)", ramp, 39},
      {L"hhv(c,-1)", ramp, 35},
      {L"llv(l,-1)", ramp, 36},
      {L"sum(c,-1)", ramp, 43},
      {L"count(c,-1)", ramp, 31},
      {L"avedev(c,0)", ramp, 30},
      {L"devsq(c,0)", ramp, 33},
      {L"std(c,1)", ramp, 41},
      {L"stdp(c,0)", ramp, 42},
      {L"varp(c,1)", ramp, 44},
      {L"var(c,1)", ramp, 45},
      // Step and limit are rounded to single precision before the checks.
      {L"sar(10,0.05,20)", ramp, 37},
      {L"sar(10,2,1)", ramp, 37},
      {L"sar(0,2,20)", ramp, 37},
      {L"sar(10,2,20)", ramp, 0},
      {L"sarturn(10,1,20)", ramp, 38},
      {L"sarturn(10,5,20)", ramp, 38},
      {L"sarturn(10,2,80)", ramp, 38},
      {L"sarturn(0,2,20)", ramp, 38},
      {L"sarturn(10,2,20)", ramp, 0},
      {L"sarturn(10,4,79)", ramp, 0},
  };
  for (const Case& c : cases) {
    const Outcome o = RunText(c.text, DayBars(c.closes));
    EXPECT_EQ(c.status, o.status) << c.text;
  }
}

TEST(FormulaFunctions, LookBackFunctions)
{
  const CArray<CKLine> bars = DayBars({3, 1, 4, 1, 5, 9, 2, 6});
  ExpectSeries(bars, {
                         {L"ref(c,1)", {kNone, 3, 1, 4, 1, 5, 9, 2}},
                         {L"ref(c,2)", {kNone, kNone, 3, 1, 4, 1, 5, 9}},
                         // A largest shift of 0 still reads one bar back: the range starts one bar later.
                         {L"ref(c,0)", {kNone, 3, 1, 4, 1, 5, 9, 2}},
                         // Shifts of 3 then 1: the range starts 3 bars in, each bar reads as its shift says.
                         {L"ref(c,if(c>4,1,3))", {kNone, kNone, kNone, 3, 1, 5, 1, 2}},
                         {L"hhv(c,0)", {3, 3, 4, 4, 5, 9, 9, 9}},
                         {L"hhv(c,2)", {3, 3, 4, 4, 5, 9, 9, 6}},
                         {L"llv(c,0)", {3, 1, 1, 1, 1, 1, 1, 1}},
                         {L"llv(c,2)", {3, 1, 1, 1, 1, 5, 2, 2}},
                         {L"sum(c,3)", {3, 4, 8, 6, 10, 15, 16, 17}},
                         {L"sum(c,0)", {3, 4, 8, 9, 14, 23, 25, 31}},
                         // A per-bar period of 0 makes its bars cumulative.
                         {L"sum(c,if(c>4,0,2))", {3, 4, 5, 5, 14, 23, 11, 31}},
                         {L"count(c>2,3)", {1, 1, 2, 1, 2, 2, 2, 2}},
                         {L"count(c>2,0)", {1, 1, 2, 2, 3, 4, 4, 5}},
                         {L"count(0.5,3)", {1, 2, 3, 3, 3, 3, 3, 3}},
                         // Touching (bar 2: 4 against 4) is no cross; the first common bar never is one.
                         {L"cross(c,4)", {kNone, 0, 0, 0, 1, 0, 0, 1}},
                         {L"cross(4,c)", {kNone, 0, 0, 0, 0, 0, 1, 0}},
                     });
  // The window of hhv is cut at the operand's first valid bar.
  ExpectSameBits({kNone, 3, 3, 4, 4, 5, 9, 9}, LineOf(L"hhv(ref(c,1),5)", bars), "hhv of a later operand");

  // Shift, period and threshold operands valid only from bar 3 (v/v drops the zero volumes of bars 0..2) or
  // bar 2: the bars before read the operand's value at its first valid bar.
  CArray<CKLine> later = DayBars({3, 1, 4, 1, 5, 9, 2, 6});
  for (int i = 0; i < 3; ++i) later[i].m_fVolume = 0;
  ExpectSeries(later, {
                          {L"hhv(c,3*v/v)", {3, 3, 4, 4, 5, 9, 9, 9}},
                          {L"sum(c,2*v/v)", {3, 4, 5, 5, 6, 14, 11, 8}},
                          {L"ref(c,2*v/v)", {kNone, kNone, 3, 1, 4, 1, 5, 9}},
                          {L"sumbars(c,ref(c,2)*0+4)", {0, 1, 0, 1, 0, 0, 1, 0}},
                      });

  // sumbars: the threshold never reached gives i - b; four bars of 300 reach 1000.
  CArray<CKLine> volumes = Ramp(6);
  for (int i = 0; i < 6; ++i) volumes[i].m_fVolume = 300;
  ExpectSameBits({0, 1, 2, 3, 3, 3}, LineOf(L"sumbars(v,1000)", volumes), "sumbars");
  ExpectSameBits({0, 0, 0, 0, 0, 0}, LineOf(L"sumbars(v,300)", volumes), "sumbars reached at once");
}

TEST(FormulaFunctions, EmptyRangesFailSoftly)
{
  const CArray<CKLine> four = Ramp(4);
  // Each statement fails softly (status 0, "运行错误") and its line comes out as zeros; a later line runs.
  for (const wchar_t* text : {L"x:avedev(c,5);y:c", L"x:std(c,5);y:c", L"x:ref(c,4);y:c", L"x:sum(1/0,3);y:c",
                              L"x:sumbars(1/0,3);y:c", L"x:cross(c,ref(c,3));y:c", L"x:sar(10,2,20);y:c",
                              L"x:sarturn(5,2,20);y:c", L"x:count(1/0,2);y:c", L"x:hhv(1/0,2);y:c",
                              L"x:if(1/0,1,2);y:c", L"x:finance(1/0);y:c"}) {
    SCOPED_TRACE(text);
    const Outcome o = RunText(text, four);
    EXPECT_EQ(0, o.status);
    EXPECT_EQ(CString(L"运行错误"), o.errorText);
    const auto out = Compute(text, four);
    ASSERT_TRUE(out);
    ExpectSameBits(Fill(4, 0), Values(out->lines[0]), "empty line");
    ExpectSameBits({1, 2, 3, 4}, Values(out->lines[1]), "later line");
  }
}

TEST(FormulaFunctions, DispersionStatistics)
{
  // The window 1, 2, 3, 4: Sx = 10, Sxx = 30, numerator 4 * 30 - 100 = 20.
  const CArray<CKLine> bars = DayBars({1, 2, 3, 4});
  const float n = kNone;
  ExpectSeries(bars, {
                         {L"avedev(c,4)", {n, n, n, 1}},
                         {L"devsq(c,4)", {n, n, n, 5}},
                         {L"std(c,4)", {n, n, n, (float)std::sqrt(20.0 / 4 / 3)}},
                         {L"stdp(c,4)", {n, n, n, (float)std::sqrt(20.0 / 4 / 4)}},
                         {L"var(c,4)", {n, n, n, (float)(20.0 / 4 / 3)}},
                         {L"varp(c,4)", {n, n, n, 1.25f}},
                         {L"avedev(c,2)", {n, 0.5f, 0.5f, 0.5f}},
                         {L"varp(c,2)", {n, 0.25f, 0.25f, 0.25f}},
                         {L"stdp(c,1)", {0, 0, 0, 0}},
                         // N is read once, at its first valid bar.
                         {L"varp(c,c+1)", {n, 0.25f, 0.25f, 0.25f}},
                     });
  const CArray<CKLine> constant = DayBars({5, 5, 5, 5});
  for (const wchar_t* text : {L"avedev(c,3)", L"devsq(c,3)", L"std(c,3)", L"stdp(c,3)", L"var(c,3)", L"varp(c,3)"}) {
    SCOPED_TRACE(text);
    ExpectSameBits({n, n, 0, 0}, LineOf(text, constant), "constant series");
  }
}

TEST(FormulaFunctions, ParabolicStops)
{
  const CArray<CKLine> bars = HlcBars({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {13, 11, 12}, {12, 7, 8}, {9, 6, 7},
                                       {8, 5, 6}});
  const float n = kNone;
  // sar(3,10,20): step 0.1, limit 0.2. Bar 2 starts rising (close 11 >= 9) at the lowest low 8; bar 3
  // makes a new high (AF 0.2); bar 4's low pierces the stop, so bar 4 restarts falling at the highest high
  // of bars 2..4; bar 5 makes a new low (AF 0.2).
  const double af = (double)0.2f;
  const float s3 = (float)(8.0 + (12.0 - 8.0) * af);
  const float s5 = (float)(13.0 + (7.0 - 13.0) * af);
  const float s6 = (float)((double)s5 + (6.0 - (double)s5) * af);
  ExpectSameBits({n, n, 8, s3, 13, s5, s6}, LineOf(L"sar(3,10,20)", bars), "sar");

  // sarturn(3,2,20): step 0.02. The stop stays flat until a new extreme; bar 4 closes at or below the
  // previous stop, so bar 5 restarts falling at the highest high of bars 3..5.
  const double step = (double)0.02f;
  const float t3 = (float)(8.0 + (12.0 - 8.0) * step);
  const float t6 = (float)(13.0 + (6.0 - 13.0) * step);
  ExpectSameBits({n, n, 8, t3, t3, 13, t6}, LineOf(L"sarturn(3,2,20)", bars), "sarturn");

  // sar(10,2,20) on 10 bars: one value, the extreme of bars 0..9 chosen by close[9] against close[0].
  ExpectSameBits({n, n, n, n, n, n, n, n, n, 1}, LineOf(L"sar(10,2,20)", Ramp(10)), "rising start");
  CArray<CKLine> falling = Ramp(10);
  falling[9].m_fPriceClose = 0.5f;
  ExpectSameBits({n, n, n, n, n, n, n, n, n, 10}, LineOf(L"sar(10,2,20)", falling), "falling start");
  // Equal closes start sar rising and sarturn falling.
  const CArray<CKLine> flat = HlcBars({{5, 1, 3}, {6, 2, 3}});
  ExpectSameBits({n, 1}, LineOf(L"sar(2,2,20)", flat), "sar on equal closes");
  ExpectSameBits({n, 6}, LineOf(L"sarturn(2,2,20)", flat), "sarturn on equal closes");
}

TEST(FormulaFunctions, FinanceReadsItsRecord)
{
  CFormulaFinanceData record;
  for (int w = 0; w < 40; ++w) record.SetWord(w, 100.0f + (float)w);
  struct Case
  {
    const wchar_t* text;
    float expected;
  };
  for (const Case& c : {Case{L"finance(3)", 106}, Case{L"finance(10)", 1140}, Case{L"finance(23)", 1280},
                        Case{L"finance(24)", 0}, Case{L"finance(32)", 135}, Case{L"finance(36)", 125},
                        Case{L"finance(1)", 104}, Case{L"finance(0)", 104}, Case{L"finance(101)", 104},
                        Case{L"finance(50)", 0}, Case{L"finance(60)", 0}, Case{L"finance(100)", 0}}) {
    SCOPED_TRACE(c.text);
    T_FormulaBar bars[3];
    CFormularCompute compute(0, 2, bars, CString(c.text));
    compute.financeData = &record;
    ASSERT_EQ(0, compute.Run());
    const ARRAY_BE& line = compute.GetLineArray(0);
    ASSERT_EQ(0, line.b);
    ASSERT_EQ(2, line.e);
    ExpectSameBits(Fill(3, c.expected), std::vector<float>(line.line, line.line + 3), "finance");
  }
  // Nothing fills the process's record: every figure reads 0.
  ExpectSameBits(Fill(3, 0), LineOf(L"finance(3)", Ramp(3)), "shared record");
}
