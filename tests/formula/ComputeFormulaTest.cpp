// ComputeFormula: the result records (count, values, names, attributes), the empty cases, parameters and
// the view context, and the split of a candle point's text.

#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Merch.h"

using namespace formula_test;

TEST(ComputeFormula, TwoLinesOverFiveHundredBars)
{
  const CArray<CKLine> bars = Ramp(500);
  const auto out = Compute(L"fast:ma(c,5);slow:expma(c,5)", bars);
  ASSERT_TRUE(out);
  ASSERT_EQ(2, out->lineCount);
  for (int q = 0; q < 2; ++q) EXPECT_EQ(500, out->lines[(size_t)q].count);
  EXPECT_EQ(1.0f, out->lines[0].values[0]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FLT_MAX, out->lines[1].values[(size_t)i]);
  EXPECT_EQ(5.0f, out->lines[1].values[4]);
  EXPECT_EQ(CString(L"fast"), out->lines[0].name);
  int index = -1;
  ASSERT_TRUE(out->m_aMapNameToIndex.Lookup(L"slow", index));
  EXPECT_EQ(1, index);
  EXPECT_FALSE(out->m_aMapNameToIndex.Lookup(L"SLOW", index));  // names are lower case as compiled
}

TEST(ComputeFormula, EmptyCases)
{
  // No bars: null.
  const CArray<CKLine> none;
  EXPECT_FALSE(Compute(L"c", none));
  CFormularContent def = Definition(L"c");
  EXPECT_FALSE(ComputeFormula(&def, nullptr, nullptr));
  // A line without a valid bar is a record of zeros with the line's attributes, not null.
  const auto out = Compute(L"x:expma(c,1000),colorred,linethick3,nodraw", Ramp(500));
  ASSERT_TRUE(out);
  ExpectSameBits(std::vector<float>(500, 0.0f), Values(out->lines[0]), "empty line");
  EXPECT_EQ(0x0000FF, out->lines[0].colour);
  EXPECT_EQ(3, out->lines[0].width);
  EXPECT_EQ(0, out->lines[0].hide);
  // A text of blanks compiles to nothing: no lines.
  const auto blank = Compute(L"   ", Ramp(3));
  ASSERT_TRUE(blank);
  EXPECT_EQ(0, blank->lineCount);
  // A compile fault: null.
  EXPECT_FALSE(Compute(L"c+", Ramp(3)));
}

TEST(ComputeFormula, UnnamedLinesShareTheBlankName)
{
  const auto out = Compute(L"c;o*2;x:c", Ramp(3));
  ASSERT_TRUE(out);
  ASSERT_EQ(3, out->lineCount);
  EXPECT_EQ(CString(L" "), out->lines[0].name);
  EXPECT_EQ(CString(L" "), out->lines[1].name);
  int index = -1;
  ASSERT_TRUE(out->m_aMapNameToIndex.Lookup(L" ", index));
  EXPECT_EQ(1, index);
  EXPECT_EQ(6.0f, out->lines[1].values[2]);
}

TEST(ComputeFormula, AttributesReachTheRecords)
{
  const auto out = Compute(L"a:c,colorff8800,linethick2,linedot;b:c,stick,notitle;c*2,circledot,colorgreen;d:c", Ramp(3));
  ASSERT_TRUE(out);
  ASSERT_EQ(4, out->lineCount);
  struct Expected
  {
    int style, colour, width, hide;
  };
  const Expected expected[] = {{0, 0xFF8800, 102, 0}, {2, -1, 1, 16}, {3, 0x00FF00, 1, 0}, {0, -1, 1, 0}};
  for (int q = 0; q < 4; ++q) {
    const T_IndexOut& line = out->lines[(size_t)q];
    SCOPED_TRACE(q);
    EXPECT_EQ(expected[q].style, line.style);
    EXPECT_EQ(expected[q].colour, line.colour);
    EXPECT_EQ(expected[q].width, line.width);
    EXPECT_EQ(expected[q].hide, line.hide);
    EXPECT_EQ(65535, line.drawAttr);
    EXPECT_FALSE(line.values2);
  }
  // The attributes leave the values alone.
  ExpectSameBits({1, 2, 3}, Values(out->lines[0]), "a");
  ExpectSameBits({2, 4, 6}, Values(out->lines[2]), "unnamed");
}

TEST(ComputeFormula, Parameters)
{
  const CArray<CKLine> bars = Ramp(10);
  // Sixteen parameters are added; a seventeenth is ignored and the run still succeeds.
  std::vector<std::pair<std::wstring, float>> params;
  std::wstring text = L"x:c";
  for (int i = 1; i <= 17; ++i) {
    params.emplace_back(L"p" + std::to_wstring(i), (float)i);
    if (i <= 16) text += L"+p" + std::to_wstring(i);
  }
  const auto out = Compute(text, bars, params);
  ASSERT_TRUE(out);
  EXPECT_EQ(1.0f + 136.0f, out->lines[0].values[0]);
  EXPECT_FALSE(Compute(L"x:c+p17", bars, params));  // p17 is unknown

  // A parameter named like a keyword is not added: the formula reads the keyword.
  EXPECT_EQ(CString(L" "), CompileFault(L"ma(c,2)", {{L"ma", 9}}).first);
  ExpectSameBits({1, 1.5f, 2.5f}, Values(Compute(L"ma(c,2)", Ramp(3), {{L"ma", 9}})->lines[0]), "keyword");
  T_FormulaBar bar;
  CFormularCompute compute(0, 0, &bar, CString(L"c"));
  EXPECT_EQ(0, compute.AddParam(L"n", 1));
  EXPECT_EQ(2, compute.AddParam(L"ma", 1));
  EXPECT_EQ(2, compute.AddParam(L"n", 2));

  // Parameter names are compared in lower case; the definition keeps its own spelling.
  CFormularContent def = Definition(L"ma(c,N)", {{L"N", 2}});
  const auto upper = ComputeFormula(&def, &bars, nullptr);
  ASSERT_TRUE(upper);
  EXPECT_EQ(1.5f, upper->lines[0].values[1]);
  EXPECT_EQ(CString(L"N"), def.m_strParamName[0]);
}

TEST(ComputeFormula, ViewContext)
{
  const CArray<CKLine> bars = Ramp(10);
  CMerch merch(nullptr);
  T_MerchNodeUserData view;
  view.m_pMerchNode = &merch;
  view.m_aKLinesFull = bars;
  view.m_iShowPosInFullList = 4;
  view.m_iShowCountInFullList = 5;
  view.m_eTimeIntervalFull = 2;  // five minutes
  CFormularContent def = Definition(L"a:screenum;b:period");
  std::unique_ptr<CFormularCompute> compute;
  ASSERT_EQ(0, CFormularCompute::CreateAndRun(compute, bars, &def, &view));
  EXPECT_EQ(4, compute->visibleFirst);
  EXPECT_EQ(8, compute->visibleLast);
  EXPECT_EQ(1, compute->periodCode);
  const auto out = ComputeFormula(&def, &bars, &view);
  ASSERT_TRUE(out);
  EXPECT_EQ(5.0f, out->lines[0].values[0]);
  EXPECT_EQ(1.0f, out->lines[1].values[0]);
  // A view that shows no bars gives 200.
  view.m_iShowCountInFullList = 0;
  EXPECT_EQ(200.0f, ComputeFormula(&def, &bars, &view)->lines[0].values[0]);
}

TEST(ComputeFormula, PeriodTable)
{
  const int codes[] = {25, 35, 1, 2, 3, 4, 5, 6, 7, 8, 15};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(i, CFormularComputeParent::GetPeriodIndex(codes[i]));
  EXPECT_EQ(-1, CFormularComputeParent::GetPeriodIndex(9));
  EXPECT_EQ(CString(L"日线"), CFormularComputeParent::GetPeriodName(5));
  EXPECT_EQ(CString(L"多日线"), CFormularComputeParent::GetPeriodName(15));
  EXPECT_EQ(CString(), CFormularComputeParent::GetPeriodName(0));
}

TEST(ComputeFormula, ParseFourValues)
{
  struct Case
  {
    const wchar_t* text;
    float a, b, c, d;
  };
  for (const Case& c : {Case{L"3.5,4,2,3.8", 3.5f, 4, 2, 3.8f}, Case{L"3.5,4", 3.5f, 0, 0, 0}, Case{L"", 0, 0, 0, 0},
                        Case{L"1,2,3,4,5", 1, 2, 3, 4}, Case{L" -1.25,x,1e2,7junk", -1.25f, 0, 100, 7},
                        Case{L"1,,,", 1, 0, 0, 0}}) {
    float a = 9, b = 9, cc = 9, d = 9;
    ParseFourValues(c.text, a, b, cc, d);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.c, cc);
    EXPECT_EQ(c.d, d);
  }
}
