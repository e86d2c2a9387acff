// The drawing functions: straight lines through a date and time, segments, polylines, sticks, icons,
// texts and candles, their points and texts, and the records ComputeFormula makes of them.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"

using namespace formula_test;

namespace {

// 50 five-minute bars; bar 40 is 2001-03-21 09:30.
std::vector<T_FormulaBar> DrawFiveMinuteBars()
{
  std::vector<T_FormulaBar> bars(50);
  const int64_t at40 = CGmtTime(2001, 3, 21, 9, 30, 0).GetTime();
  for (int i = 0; i < 50; ++i) {
    // Bars lie 300 seconds apart on both sides of bar 40, so bar 0 is 06:10 and bar 45, five bars
    // on, is 09:55.
    bars[(size_t)i].time = at40 + (int64_t)(i - 40) * 300;
    bars[(size_t)i].close = (float)i;
  }
  return bars;
}

// Owns the finished computation. Line() returns a reference into it, so a DrawRun has to stay
// alive while its line is being read.
struct DrawRun
{
  std::unique_ptr<CFormularCompute> compute;
  const ARRAY_BE& Line() const { return compute->GetLineArray(0); }
};

// The period code has to be set before Run. The status check is non-fatal, so a failed run is
// reported with its text and still returned.
DrawRun RunOver(std::vector<T_FormulaBar>& bars, const wchar_t* text, int periodCode = -1)
{
  DrawRun r;
  r.compute = std::make_unique<CFormularCompute>(0, (int)bars.size() - 1, bars.data(), CString(text));
  r.compute->periodCode = periodCode;
  EXPECT_EQ(0, r.compute->Run()) << text;
  return r;
}

// Flattens the points to (bar, value) pairs so that one comparison covers number, order and
// content; the points' own texts are left out.
std::vector<std::pair<int, float>> Points(const ARRAY_BE& a)
{
  std::vector<std::pair<int, float>> out;
  for (const LooseValue& p : a.points) out.emplace_back(p.bar, p.value);
  return out;
}

}  // namespace

TEST(FormulaDraw, StraightLinesThroughADateAndTime)
{
  // The same bars and expectations run under two zones, because placing a point must not depend on
  // the process's local time.
  for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone, 1);
    tzset();
    // The date and time arguments split as year-month and day-hour-minute: 200103 and 210930 mean
    // 2001-03-21 09:30. Then come the first price, the distance in bars and the second price.
    std::vector<T_FormulaBar> bars = DrawFiveMinuteBars();
    // 10 at bar 40, 12 at bar 45, rising 0.4 per bar on both sides.
    const DrawRun beeline = RunOver(bars, L"beeline(200103,210930,10,5,12)", 1);
    EXPECT_EQ(0, beeline.Line().b);
    EXPECT_EQ(10.0f, beeline.Line().line[40]);
    EXPECT_EQ(12.0f, beeline.Line().line[45]);
    // Extended back from the second point: 2 * (0 - 45) / 5 + 12 = -6. The sum is done in double
    // and rounded once, since the comparison is exact.
    EXPECT_EQ((float)(2.0 * (0 - 45) / 5 + 12), beeline.Line().line[0]);
    EXPECT_EQ((float)(2.0 * (49 - 45) / 5 + 12), beeline.Line().line[49]);
    const DrawRun radial = RunOver(bars, L"radial(200103,210930,10,5,12)", 1);
    // Bar 3 lies left of the first point, so radial extends backwards too.
    EXPECT_EQ(beeline.Line().line[3], radial.Line().line[3]);
    const DrawRun wirebar = RunOver(bars, L"wirebar(200103,210930,10,5,12)", 1);
    // Unlike the two above, wirebar has no values before its first point.
    EXPECT_EQ(40, wirebar.Line().b);
    EXPECT_EQ(10.0f, wirebar.Line().line[40]);
    // No bars between the points: a horizontal line at the second price.
    const DrawRun flat = RunOver(bars, L"beeline(200103,210930,10,0,12)", 1);
    EXPECT_EQ(12.0f, flat.Line().line[0]);
    EXPECT_EQ(12.0f, flat.Line().line[49]);
    // On day bars the date alone places the point.
    std::vector<T_FormulaBar> days(5);
    // Midnights of 19 to 23 March, so the 21st is bar 2 although the formula asks for 10:00.
    for (int i = 0; i < 5; ++i) days[(size_t)i].time = CGmtTime(2001, 3, 19 + i, 0, 0, 0).GetTime();
    const DrawRun daily = RunOver(days, L"beeline(200103,211000,10,1,12)", 5);
    EXPECT_EQ(10.0f, daily.Line().line[2]);
    EXPECT_EQ(12.0f, daily.Line().line[3]);
  }
  // TZ belongs to the whole process, so the loop's last zone must not leak into later tests.
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
}

TEST(FormulaDraw, SignalledDrawings)
{
  std::vector<T_FormulaBar> bars(10);
  // Close equals the bar index, so a condition such as c=3 picks exactly bar 3.
  for (int i = 0; i < 10; ++i) bars[(size_t)i].close = (float)i;
  // Start points at 3 and 5, end points at 4 and 8; the end signal at 1 comes before any start.
  const DrawRun line = RunOver(bars, L"drawline((c=3) or (c=5),c+10,(c=1) or (c=4) or (c=8),c+20,1)");
  EXPECT_EQ(1, line.Line().kind);
  EXPECT_EQ(CString(L"1"), line.Line().text);
  // Starts take c+10 and ends c+20: 3+10=13, 4+20=24, 5+10=15, 8+20=28.
  EXPECT_EQ((std::vector<std::pair<int, float>>{{3, 13}, {4, 24}, {5, 15}, {8, 28}}), Points(line.Line()));
  // Bar 9 has no signal, yet the line holds max(9+10, 9+20).
  EXPECT_EQ(29.0f, line.Line().line[9]);  // the larger of both prices

  const DrawRun poly = RunOver(bars, L"polyline(c>6,c*2)");
  EXPECT_EQ(2, poly.Line().kind);
  EXPECT_EQ((std::vector<std::pair<int, float>>{{7, 14}, {8, 16}, {9, 18}}), Points(poly.Line()));

  const DrawRun icon = RunOver(bars, L"drawicon(c=2,c,2.7)");
  EXPECT_EQ(4, icon.Line().kind);
  // The icon number is truncated, not rounded: 2.7 gives 2.
  EXPECT_EQ(CString(L"2"), icon.Line().text);

  const DrawRun text = RunOver(bars, L"drawtext(c=2,c,'buy')");
  EXPECT_EQ(5, text.Line().kind);
  // Quoted text comes out in upper case as well.
  EXPECT_EQ(CString(L"BUY"), text.Line().text);

  const DrawRun stick = RunOver(bars, L"stickline(c>7,c,c+1,0.8,11)");
  EXPECT_EQ(3, stick.Line().kind);
  // The width is printed with two decimals, and the last argument 11 comes out as 1.
  EXPECT_EQ(CString(L"0.80 1"), stick.Line().text);
  EXPECT_EQ((std::vector<std::pair<int, float>>{{8, 8}, {9, 9}}), Points(stick.Line()));
  // There is one entry per bar, 10 here, not one per stick; the size is asserted before indexing.
  ASSERT_EQ(10u, stick.Line().extra.size());
  EXPECT_EQ(0.8f, stick.Line().extra[9]);

  // An argument valid from bar 3 makes the drawing start there.
  const DrawRun later = RunOver(bars, L"polyline(c>0,ref(c,3))");
  // c>0 already holds at bar 1, but ref(c,3) has no value before bar 3.
  EXPECT_EQ(3, later.Line().b);
  EXPECT_EQ(3, later.Line().points[0].bar);
}

TEST(FormulaDraw, CandlesCarryTheirPricesAsText)
{
  CArray<CKLine> k = DayBars({10.25f, 10.25f});
  for (int i = 0; i < 2; ++i) {
    // These prices are exact in binary, so the printed digits carry no rounding noise.
    k[i].m_fPriceHigh = 10.5f;
    k[i].m_fPriceOpen = 10;
    k[i].m_fPriceLow = 9.75f;
  }
  CFormularContent def = Definition(L"drawkline(h,o,l,c)");
  std::unique_ptr<CFormularCompute> compute;
  ASSERT_EQ(0, CFormularCompute::CreateAndRun(compute, k, &def, nullptr));
  compute->formula = nullptr;
  ASSERT_EQ(2, (int)compute->GetLineArray(0).points.GetSize());
  EXPECT_EQ(CString(L"10.5000,10.0000,9.7500,10.2500"), compute->GetLineArray(0).points[1].text);
  def = Definition(L"drawkline2(h,o,l,c,3)");
  ASSERT_EQ(0, CFormularCompute::CreateAndRun(compute, k, &def, nullptr));
  compute->formula = nullptr;
  EXPECT_EQ(CString(L"10.50,10.00,9.75,10.25"), compute->GetLineArray(0).points[0].text);
  // The fifth argument ends up in drawAttr, not in the candle's text.
  EXPECT_EQ(3, compute->GetLineArray(0).drawAttr);
}

TEST(FormulaDraw, RecordsOfEveryDrawingKind)
{
  CArray<CKLine> k = Ramp(6);
  // Closes run 1 to 6 and highs 2 to 7, so expected values show which price was used: the drawline
  // case starts at close 2 and ends at high 5.
  for (int i = 0; i < 6; ++i) k[i].m_fPriceHigh = k[i].m_fPriceClose + 1;
  struct Case
  {
    const wchar_t* text;
    // The record style is the line's kind plus 8 for the kinds checked above, for example drawline
    // 1 to 9 and drawtext 5 to 13.
    int style;
    std::vector<float> values;
    CString recordText;
  };
  const std::vector<Case> cases = {
      {L"drawline(c=2,c,c=4,h,7)", 9, {kNone, 2, kNone, 5, kNone, kNone}, CString()},
      {L"polyline(c>4,c)", 10, {kNone, kNone, kNone, kNone, 5, 6}, CString()},
      {L"stickline(c>4,c,h,0.5,1)", 11, {kNone, kNone, kNone, kNone, 5, 6}, CString(L"0.50 1")},
      {L"drawicon(c=3,c,4)", 12, {kNone, kNone, 3, kNone, kNone, kNone}, CString(L"4")},
      {L"drawtext(c=3,h,'Up')", 13, {kNone, kNone, 4, kNone, kNone, kNone}, CString(L"UP")},
      {L"drawkline(h,c,c,c)", 14, {2, 3, 4, 5, 6, 7}, CString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto out = Compute(c.text, k);
    ASSERT_TRUE(out);
    const T_IndexOut& r = out->lines[0];
    EXPECT_EQ(c.style, r.style);
    ExpectSameBits(c.values, Values(r), "values");
    // A drawline's text is not compared here, so its empty entry in the table is only a filler.
    if (c.style != 9) {
      EXPECT_EQ(c.recordText, r.text);
    }
  }
  // Stick lines give the line's own value at each stick in values2.
  const auto sticks = Compute(L"stickline(c>4,c,h,0.5,1)", k);
  ASSERT_TRUE(sticks);
  // Bar 4 closes at 5 with high 6: values holds the close and values2 the high.
  EXPECT_EQ(6.0f, sticks->lines[0].values2[4]);
  EXPECT_EQ(kNone, sticks->lines[0].values2[3]);
  // A candle drawing with a point missing (299 of 300 bars) fails the whole computation.
  EXPECT_FALSE(Compute(L"drawkline(ref(h,1),o,l,c)", Ramp(300)));
  // The same 300 bars succeed with complete prices, which pins the failure above on the one bar
  // ref(h,1) lacks.
  EXPECT_TRUE(Compute(L"drawkline(h,o,l,c)", Ramp(300)));
}
