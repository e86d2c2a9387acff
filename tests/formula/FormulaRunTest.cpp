// The run loop: operators and statements, data variables, statuses and the value-array protocol.

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"

using namespace formula_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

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

}  // namespace

TEST(FormulaRun, ArithmeticAndTheZeroDivisorRule)
{
  // Volumes 0 on bars 0..2 and at bar 5, 1, 2, 4 elsewhere.
  CArray<CKLine> bars = Ramp(8);
  const float volumes[] = {0, 0, 0, 1, 2, 0, 4, 4};
  for (int i = 0; i < 8; ++i) bars[i].m_fVolume = volumes[i];
  ExpectSeries(bars, {
                         // Leading zero divisors drop out; a later one repeats the previous quotient.
                         {L"c/v", {kNone, kNone, kNone, 4, 2.5f, 2.5f, 1.75f, 2}},
                         {L"c/-v", {kNone, kNone, kNone, -4, -2.5f, -2.5f, -1.75f, -2}},
                         {L"c*-v", {-0.0f, -0.0f, -0.0f, -4, -10, -0.0f, -28, -32}},
                         {L"c-o-c", {-1, -2, -3, -4, -5, -6, -7, -8}},
                         {L"c-(o-c)", {1, 2, 3, 4, 5, 6, 7, 8}},
                         {L"-c+1", {0, -1, -2, -3, -4, -5, -6, -7}},
                         {L"c/2*4", {2, 4, 6, 8, 10, 12, 14, 16}},
                         {L"c+c*2", {3, 6, 9, 12, 15, 18, 21, 24}},
                         {L"((c))", {1, 2, 3, 4, 5, 6, 7, 8}},
                     });
  // 1/0: every bar drops out, the line is empty (zeros) and its statement gets 999.
  const Outcome o = RunText(L"x:1/0;y:c", bars);
  EXPECT_EQ(0, o.status);
  EXPECT_EQ(CString(L"运行错误"), o.errorText);
  const ARRAY_BE& x = o.compute->GetLineArray(0);
  EXPECT_EQ(8, x.b);
  EXPECT_EQ(7, x.e);
  ExpectSameBits(std::vector<float>(8, 0.0f), LineOf(L"1/0", bars), "1/0");
}

TEST(FormulaRun, ComparisonsAreExactAndNotANumberIsUnordered)
{
  const CArray<CKLine> one = Ramp(1);
  struct Case
  {
    const wchar_t* text;
    float expected;
  };
  for (const Case& c : {Case{L"1.1+2.2=3.3", 0}, Case{L"0.1+0.2=0.3", 1}, Case{L"0.5 and 2", 1}, Case{L"0 or 0", 0},
                        Case{L"0 or 0.1", 1}, Case{L"0 and 1", 0}, Case{L"2>1", 1}, Case{L"1>1", 0}, Case{L"1>=1", 1},
                        Case{L"1<1", 0}, Case{L"1<=1", 1}, Case{L"1=1", 1}, Case{L"1!=1", 0}, Case{L"1<>2", 1},
                        Case{L"1><2", 1}, Case{L"1+2*3", 7}, Case{L"1<2 and 3>2 or 0", 1}}) {
    SCOPED_TRACE(c.text);
    ExpectSameBits({c.expected}, LineOf(c.text, one), "comparison");
  }
  // A close that is not a number: "<", "<=" and "=" give 1; ">", ">=" and "!=" give 0; "and" and "or"
  // count it as zero.
  const CArray<CKLine> nan = DayBars({kNaN});
  for (const Case& c : {Case{L"c<1", 1}, Case{L"c<=1", 1}, Case{L"c=1", 1}, Case{L"c>1", 0}, Case{L"c>=1", 0},
                        Case{L"c!=1", 0}, Case{L"c and 1", 0}, Case{L"c or 0", 0}, Case{L"c or 1", 1}}) {
    SCOPED_TRACE(c.text);
    ExpectSameBits({c.expected}, LineOf(c.text, nan), "not a number");
  }
  // The zero-divisor rule treats a divisor that is not a number as zero: the only bar drops out.
  ExpectSameBits({0}, LineOf(L"1/c", nan), "1/nan");
}

TEST(FormulaRun, LargeAndSpecialValues)
{
  const CArray<CKLine> bars = DayBars({FLT_MAX, 1, FLT_MAX});
  const float inf = std::numeric_limits<float>::infinity();
  ExpectSeries(bars, {
                         {L"c*2", {inf, 2, inf}},
                         {L"c-c", {0, 0, 0}},
                         {L"c>1", {1, 0, 1}},
                         {L"ma(c,2)", {FLT_MAX, FLT_MAX / 2, FLT_MAX / 2}},
                         {L"ma(c,3)", {FLT_MAX, FLT_MAX / 2, inf}},
                     });
}

TEST(FormulaRun, DataVariables)
{
  // Bars either side of 2000-01-01, at 14:35:20, with open / close / volume / hold / member counts.
  CArray<CKLine> bars;
  const CGmtTime times[] = {CGmtTime(1999, 12, 31, 14, 35, 20), CGmtTime(2000, 1, 3, 9, 30, 0),
                            CGmtTime(2024, 3, 5, 0, 0, 0)};
  const float opens[] = {1, 2, 3};
  const float closes[] = {2, 1, 3};
  for (int i = 0; i < 3; ++i) {
    CKLine k;
    k.m_TimeCurrent = times[i];
    k.m_fPriceOpen = opens[i];
    k.m_fPriceClose = closes[i];
    k.m_fPriceHigh = 4;
    k.m_fPriceLow = 0.5f;
    k.m_fVolume = 100;
    k.m_fAmount = 2500;
    k.m_fHold = 30;
    k.m_sExtra1 = 7;
    k.m_sExtra2 = (int16_t)-1;  // 65535 as the unsigned count
    bars.Add(k);
  }
  ExpectSeries(bars, {
                         {L"date", {991231, 1000103, 1240305}},
                         {L"time", {143520, 93000, 0}},
                         {L"year", {1999, 2000, 2024}},
                         {L"month", {12, 1, 3}},
                         {L"day", {31, 3, 5}},
                         {L"hour", {14, 9, 0}},
                         {L"minute", {35, 30, 0}},
                         {L"weekday", {5, 1, 2}},
                         {L"currbarscount", {3, 2, 1}},
                         {L"isup", {1, 0, 0}},
                         {L"isdown", {0, 1, 0}},
                         {L"isequal", {0, 0, 1}},
                         {L"o+h+l", {5.5f, 6.5f, 7.5f}},
                         {L"vol+volume+v", {300, 300, 300}},
                         {L"amount", {2500, 2500, 2500}},
                         {L"position", {30, 30, 30}},
                         {L"activebuyvol", {30, 30, 30}},
                         {L"activesellvol", {70, 70, 70}},
                         {L"advance", {7, 7, 7}},
                         {L"decline", {65535, 65535, 65535}},
                         {L"volunit", {100, 100, 100}},
                         {L"drawnull", {FLT_EPSILON, FLT_EPSILON, FLT_EPSILON}},
                         {L"period", {-1, -1, -1}},
                         {L"fromopen", {1, 1, 1}},
                         {L"capital", {0, 0, 0}},
                         {L"screenum", {200, 200, 200}},
                     });
  EXPECT_NE(-1, CFormularComputeParent::GetNotAvailableNote().Find(L"此处移植未完成"));
}

TEST(FormulaRun, NamesWithoutValueGiveAnEmptySeries)
{
  // Each consumes its arguments: the statement fails softly and the line comes out as zeros, and the
  // operator after it never takes a stray operand ("bidprice(1)+c" is not 1+c).
  const CArray<CKLine> bars = Ramp(3);
  for (const wchar_t* text : {L"bidprice(1)+c", L"bidvol(c)", L"askprice(2)", L"askvol(1)", L"buyvol", L"sellvol+1",
                              L"isbuyorder", L"indexo", L"indexc*2", L"indexadv", L"indexdec", L"\"other\"+c"}) {
    SCOPED_TRACE(text);
    const std::wstring formula = std::wstring(L"x:") + text + L";y:c";
    const Outcome o = RunText(formula, bars);
    EXPECT_EQ(0, o.status);
    EXPECT_EQ(CString(L"运行错误"), o.errorText);
    const auto out = Compute(formula, bars);
    ASSERT_TRUE(out);
    ExpectSameBits({0, 0, 0}, Values(out->lines[0]), "no value");
    ExpectSameBits({1, 2, 3}, Values(out->lines[1]), "next line");
    EXPECT_EQ(0, o.compute->GetTempCount());
  }
}

TEST(FormulaRun, SecondRunNeedsSetNew)
{
  const CArray<CKLine> bars = Ramp(3);
  Outcome o = RunText(L"c;", bars);
  ASSERT_EQ(0, o.status);
  EXPECT_EQ(-100, o.compute->Run());
  EXPECT_EQ(CString(L"公式重新调用必须初始化--SETNEW"), o.compute->errorText);
  // After SetNew the object runs again.
  o.compute->SetNew(0, 2, bars.GetData(), CString(L"c+1"));
  EXPECT_EQ(0, o.compute->Run());
  ARRAY_BE line;
  float buffer[3] = {};
  line.line = buffer;
  CString name;
  ASSERT_EQ(0, o.compute->GetLine(0, line, name));
  EXPECT_EQ(CString(L" "), name);
  EXPECT_EQ(4.0f, buffer[2]);
  EXPECT_EQ(1, o.compute->GetLine(1, line, name));
}

TEST(FormulaRun, StatementFailingSoftlyKeepsTheRunGoing)
{
  // A line with no valid bar (a period longer than the data), then the close.
  const Outcome o = RunText(L"x:expma(c,100);y:c", Ramp(60));
  EXPECT_EQ(0, o.status);
  EXPECT_EQ(CString(L"运行错误"), o.errorText);
  EXPECT_TRUE(o.compute->GetLineArray(0).IsEmpty(60));
  EXPECT_EQ(0, o.compute->GetLineArray(1).b);
  EXPECT_EQ(59, o.compute->GetLineArray(1).e);
  // A line read before it is stored reads its constructed state: bar 0, value 0.
  ExpectSameBits({1, kNone, kNone}, LineOf(L"x:x+1", Ramp(3)), "self reference");
}

TEST(FormulaRun, TemporariesAreConsumedLastOneFirst)
{
  // ma(c,5)+1: the addition frees ma's slot before taking its own, so one slot is ever alive, and after
  // the statement the count is back at 0.
  const Outcome o = RunText(L"a:ma(c,5)+1;b:(c+1)*(c+2)-(c+3)/(c+4)", Ramp(20));
  ASSERT_EQ(0, o.status);
  EXPECT_EQ(0, o.compute->GetTempCount());
  const CFormulaProgram* p = o.compute->GetProgram();
  ASSERT_TRUE(p);
  EXPECT_EQ(3, p->maxTemps);
  const Outcome single = RunText(L"ma(c,5)+1", Ramp(20));
  EXPECT_EQ(1, single.compute->GetProgram()->maxTemps);
}

TEST(FormulaRun, GetMaxPeriod)
{
  const CArray<CKLine> bars = Ramp(4);
  CFormularCompute compute(0, 3, bars.GetData(), static_cast<CFormularContent*>(nullptr));
  struct Case
  {
    std::vector<float> values;
    int b;
    int expected;
  };
  for (const Case& c : {Case{{0, 0, 0, 0}, 0, 0}, Case{{-3, -3, -3, -3}, 0, -3}, Case{{-3, -1, -1, -1}, 0, 1},
                        Case{{4.9f, 2, 3, 1}, 0, 4}, Case{{-0.7f, -0.7f, -0.7f, -0.7f}, 0, 0}, Case{{1, 2, 3, 4}, -1, -1},
                        Case{{1, 2, 3, 4}, 2, 4}, Case{{5, 5, 5, 5}, 4, -1}}) {
    std::vector<float> v = c.values;
    ARRAY_BE a;
    a.line = v.data();
    a.b = c.b;
    a.e = 3;
    EXPECT_EQ(c.expected, compute.GetMaxPeriod(a)) << c.b << " " << c.values[0];
  }
}

TEST(FormulaRun, NumbersReadInTheCLocale)
{
  // "1.2.3" reads 1.2 and a lone "." reads 0, whatever locale the process has.
  const CArray<CKLine> one = Ramp(1);
  ExpectSameBits({1.2f}, LineOf(L"1.2.3", one), "1.2.3");
  ExpectSameBits({0}, LineOf(L".;", one), ".");
  ExpectSameBits({0.5f}, LineOf(L".5", one), ".5");
  ExpectSameBits({2147483648.0f}, LineOf(L"9999999999999999999", one), "saturated");
}

TEST(FormulaRun, IndexBarsFeedTheIndexNames)
{
  const CArray<CKLine> bars = Ramp(2);
  CFormularCompute compute(0, 1, bars.GetData(), static_cast<CFormularContent*>(nullptr));
  compute.SetNew(0, 1, bars.GetData(), CString(L"a:indexc+indexo;b:indexadv-indexdec"));
  compute.indexBars.reset(new T_FormulaBar[2]);
  for (int i = 0; i < 2; ++i) {
    compute.indexBars[i].close = 100.0f + (float)i;
    compute.indexBars[i].open = 1.0f;
    compute.indexBars[i].advance = 30;
    compute.indexBars[i].decline = 12;
  }
  ASSERT_EQ(0, compute.Run());
  EXPECT_EQ(CString(L" "), compute.errorText);
  EXPECT_EQ(102.0f, compute.GetLineArray(0).line[1]);
  EXPECT_EQ(18.0f, compute.GetLineArray(1).line[0]);
}

TEST(FormulaRun, ExtendedNamesWithoutComputationGiveZeros)
{
  // Extended names without a computation give zeros over all bars; an argument without a valid bar still
  // stops the run with 800.
  const CArray<CKLine> bars = Ramp(4);
  for (const wchar_t* text : {L"winner(c)", L"cost(c)", L"floattype(c)", L"sin2(c)", L"deployref(c,1,2,3)"}) {
    SCOPED_TRACE(text);
    ExpectSameBits({0, 0, 0, 0}, LineOf(text, bars), "nothing");
  }
  const Outcome o = RunText(L"x:winner(1/0);y:c", bars);
  EXPECT_EQ(800, o.status);
  EXPECT_EQ(CString(L"运行错误"), o.errorText);
  EXPECT_FALSE(Compute(L"winner(1/0)", bars));
}
