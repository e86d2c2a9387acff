// The axis scale steps and integer roundings, as tables of examples.
#include <gtest/gtest.h>

#include <vector>

#include "tests/chartview/ChartViewTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// Copies the MFC-style array into a vector, so that a result can be compared with the brace lists
// of the tables.
std::vector<float> ToVector(const CArray<float>& a)
{
  std::vector<float> v;
  for (INT_PTR i = 0; i < a.GetSize(); i++) v.push_back(a[i]);
  return v;
}

// A wrong count ends this helper before the loop, which would otherwise read past the shorter
// vector. The labels are floats reached through steps and divisions, so they are compared within
// 1e-4.
void ExpectValues(const std::vector<float>& got, const std::vector<float>& want)
{
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-4) << "label " << i;
}

}  // namespace

TEST(ChartAxisStepsTest, AutomaticScale)
{
  struct Case
  {
    float min;
    float max;
    BOOL reduce;
    int decimals;
    BOOL ok;
    std::vector<float> labels;
  };
  // With 12.3 to 27.9 the step is 2: labels start at 14, the first multiple inside the range, and
  // the top label is the maximum 27.9 itself, as 28 would lie above it. Reducing keeps each second
  // label and the last one: 14, 18, 22, 26, 27.9.
  const std::vector<Case> cases = {
      {10.00f, 10.37f, FALSE, 2, TRUE, {10.00f, 10.05f, 10.10f, 10.15f, 10.20f, 10.25f, 10.30f, 10.35f, 10.37f}},
      {12.3f, 27.9f, FALSE, 2, TRUE, {14, 16, 18, 20, 22, 24, 26, 27.9f}},
      {12.3f, 27.9f, TRUE, 2, TRUE, {14, 18, 22, 26, 27.9f}},
      {100.0f, 100.0f, FALSE, 2, FALSE, {}},
      {0.0f, 10.0f, FALSE, 2, FALSE, {}},
      {20.0f, 10.0f, FALSE, 2, FALSE, {}},
      {1.0f, 16001.0f, FALSE, 2, FALSE, {}},      // too wide for the step table
      {10.0f, 10.9f, FALSE, 4, FALSE, {}},        // 9000 units of 0.0001: past the table
      // 900u: step 160u, scaled by 10 to 1.6, truncated to 1: labels every 0.1.
      {10.0f, 10.9f, FALSE, 3, TRUE, {10.0f, 10.1f, 10.2f, 10.3f, 10.4f, 10.5f, 10.6f, 10.7f, 10.8f, 10.9f}},
      {5.0f, 5.9f, FALSE, 2, TRUE, {5.0f, 5.1f, 5.2f, 5.3f, 5.4f, 5.5f, 5.6f, 5.7f, 5.8f, 5.9f}},  // 90u -> 10u
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max << " reduce " << c.reduce);
    CArray<float> out;
    out.Add(-1.0f);  // emptied first
    EXPECT_EQ(CIoViewChart::CalcAxisScalesFor(c.min, c.max, out, c.reduce, c.decimals), c.ok);
    // The failing rows have empty label lists, so for them this checks that the old -1 was removed
    // although the call returned FALSE.
    if (c.ok || c.labels.empty()) ExpectValues(ToVector(out), c.labels);
  }
}

TEST(ChartAxisStepsTest, NineLabelsReduceToThree)
{
  // Step 1 from 1 to 9: nine labels, then five, then three.
  CArray<float> out;
  ASSERT_TRUE(CIoViewChart::CalcAxisScalesFor(1.0f, 9.0f, out, TRUE, 2));
  ExpectValues(ToVector(out), {1, 5, 9});
}

TEST(ChartAxisStepsTest, UserFixedStep)
{
  CChartHost host;
  CTestChartView view;
  ASSERT_TRUE(host.Create(view, 300, 200));
  CArray<float> out;
  EXPECT_FALSE(view.CalcUserAxisScales(9.8f, 11.0f, out));  // switched off by default
  // The switch alone is not enough: a step must be set as well before labels are produced.
  view.m_KLineBParam.m_bUseYClip = 1;
  EXPECT_FALSE(view.CalcUserAxisScales(9.8f, 11.0f, out));  // no step
  view.m_KLineBParam.m_fUseDefYClip = 0.5f;
  EXPECT_TRUE(view.CalcUserAxisScales(9.8f, 11.0f, out));
  // Counting starts at the minimum itself and goes on by 0.5 until the maximum 11.0 is covered:
  // 9.8, 10.3, 10.8, 11.3. The last label becomes the top value.
  ExpectValues(ToVector(out), {9.8f, 10.3f, 10.8f, 11.3f});
  EXPECT_NEAR(view.m_KLineBParam.m_fTopValue, 11.3f, 1e-4);
}

TEST(ChartAxisStepsTest, IntegerRoundings)
{
  struct Case
  {
    int n;
    int digits;
    int halfStep;
  };
  // The half step is half the unit of the leading digit: 500 for 1734, giving 1500, and 5 for 87,
  // giving 85. A single digit stays as it is, and a negative number gives -1 from both functions.
  const Case cases[] = {{1234, 4, 1000}, {1734, 4, 1500}, {87, 2, 85}, {7, 1, 7}, {0, 0, 0}, {-3, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CIoViewChart::DigitCount(c.n), c.digits) << c.n;
    EXPECT_EQ(CIoViewChart::RoundDownToHalfStep(c.n), c.halfStep) << c.n;
  }
  struct UpCase
  {
    int n;
    int ref;
    int result;
  };
  // The result lies strictly above n, so 1200 with step 100 gives 1300, not 1200. Step 0 counts as
  // 1 here (57 to 58); a negative number or step gives -1.
  const UpCase ups[] = {{1234, 100, 1300}, {1200, 100, 1300}, {57, 0, 58}, {-1, 10, -1}, {5, -1, -1}};
  for (const UpCase& c : ups) EXPECT_EQ(CIoViewChart::RoundUpToStep(c.n, c.ref), c.result) << c.n << " " << c.ref;
}
