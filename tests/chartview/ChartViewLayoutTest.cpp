// The chart-view base's frame and layout: the first layout, sub-charts with their height rules, axis widths by the
// Y options, the key limiter, the highlight colour and the picture of a laid-out view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/gui/MessageBox.h"
#include "tests/chartview/ChartViewTestSupport.h"

using charttest::CChartHost;
using charttest::CTestChartView;

namespace {

// Drives a real chart window and compares region rectangles after layout changes. A test puts a
// CTestChartView into a CChartHost at a chosen client size, which runs the first layout, then adds
// or removes sub-charts, changes options or sends keys. ExpectStacked is the shared check that the
// regions still fill the height. The host is declared before the view, so the view and its window
// go first at the end of a scope. The message box hook and the tick source outlive a view and are
// set back to null after use.
int Height(CChartRegion* r) { return r->GetRect().Height(); }

// Every chart region of the view tiles the client area: the main band, the sub-chart bands and the X-axis row
// stacked without gaps.
void ExpectStacked(CTestChartView& view, int clientHeight)
{
  int y = view.m_pRegionMain->GetRect().top;
  EXPECT_EQ(y, 0);
  // y carries the bottom edge of the band just checked. A rectangle's bottom is the first row
  // outside it, so bands without gap or overlap have a top equal to the previous bottom.
  y = view.m_pRegionMain->GetRect().bottom;
  for (INT_PTR i = 0; i < view.GetSubRegions().GetSize(); i++) {
    const CRect rc = view.GetSubRegions()[i].m_pSubRegionMain->GetRect();
    EXPECT_EQ(rc.top, y) << "sub-chart " << i;
    EXPECT_EQ(view.GetSubRegions()[i].m_pSubRegionYLeft->GetRect().top, rc.top);
    EXPECT_EQ(view.GetSubRegions()[i].m_pSubRegionYRight->GetRect().bottom, rc.bottom);
    y = rc.bottom;
  }
  EXPECT_EQ(view.GetRegionXAxis()->GetRect().top, y);
  EXPECT_EQ(view.GetRegionXAxis()->GetRect().bottom, clientHeight);
}

}  // namespace

TEST(ChartViewLayoutTest, FirstNonEmptySizeLaysOutOnce)
{
  CChartHost host;
  CTestChartView view;
  ASSERT_TRUE(host.Create(view, 0, 0));
  EXPECT_EQ(view.m_iSplitCalls, 0);
  EXPECT_FALSE(view.GetRegionFlags() & CIoViewChart::KRegionsLaidOut);
  view.MoveWindow(0, 0, 400, 0, FALSE);
  EXPECT_EQ(view.m_iSplitCalls, 0);
  view.MoveWindow(0, 0, 400, 300, FALSE);
  EXPECT_EQ(view.m_iSplitCalls, 1);
  // 0xB covers bits 0, 1 and 3. Comparing with the whole mask demands all three, where a plain
  // truth test would pass with one.
  EXPECT_EQ(view.GetRegionFlags() & 0xB, 0xB);
  view.MoveWindow(0, 0, 500, 320, FALSE);
  EXPECT_EQ(view.m_iSplitCalls, 1);
  // The split ran at 300 pixels, yet the regions must fill 320: a later size moves the existing
  // regions, here main to 0..302 and the X axis to 302..320.
  ExpectStacked(view, 320);
  EXPECT_EQ(view.GetRegionXAxis()->GetRect().Height(), 18);  // the text-line height
  EXPECT_EQ(view.GetSubRegions().GetSize(), 0);
}

// The sub-chart rules, case by case.
TEST(ChartViewLayoutTest, SubRegionRules)
{
  struct Case
  {
    const char* name;
    int kind;
    int height;
    std::function<void(CTestChartView&)> check;
  };
  const std::vector<Case> cases = {
      {"the sixth is added, the seventh refused", CIoViewChart::KKLine, 900,
       [](CTestChartView& v) {
         for (int i = 0; i < 6; i++) EXPECT_TRUE(v.AddSubRegion(TRUE, FALSE)) << i;
         EXPECT_FALSE(v.AddSubRegion(TRUE, FALSE));
         EXPECT_EQ(v.GetSubRegions().GetSize(), 6);
         ExpectStacked(v, 900);
       }},
      {"an interactive add under a 140-pixel K-line main region is refused with its message", CIoViewChart::KKLine,
       158,
       [](CTestChartView& v) {
         ASSERT_EQ(Height(v.m_pRegionMain), 140);
         std::vector<CString> texts;
         // The hook answers IDOK in place of a box that would wait for a user. It holds texts by
         // reference, so it must be removed before this lambda returns.
         platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
           texts.push_back(r.text);
           return IDOK;
         });
         EXPECT_FALSE(v.AddSubRegion(FALSE, TRUE));
         platform::SetMessageBoxHook(nullptr);
         ASSERT_EQ(texts.size(), 1u);
         EXPECT_EQ(texts[0], CString(L"窗口高度不够."));
         EXPECT_EQ(Height(v.m_pRegionMain), 140);
         EXPECT_EQ(v.GetSubRegions().GetSize(), 0);
       }},
      {"the same add in a time-sharing chart takes the client height / 4.5", CIoViewChart::KTrend, 158,
       [](CTestChartView& v) {
         EXPECT_TRUE(v.AddSubRegion(FALSE, TRUE));
         // 158 / 4.5 is 35.1, cut to 35. The division uses the whole client height, not the 140
         // pixels of the main region.
         EXPECT_EQ(Height(v.GetSubRegions()[0].m_pSubRegionMain), (int)(158 / 4.5));
         ExpectStacked(v, 158);
       }},
      {"a saved ratio of 0.25 in a 400-pixel view gives 100 pixels", CIoViewChart::KKLine, 400,
       [](CTestChartView& v) {
         // The three arrays are parallel. Region number 1 means the first sub-chart, as 0 is the
         // main region. The ratio applies to the full client height, 400 * 0.25 = 100, and wins
         // over the saved 60.
         v.m_aSavedIndexRegions.Add(1);
         v.m_aSavedRegionHeights.Add(60);
         v.m_aSavedRegionRatios.Add(0.25);
         EXPECT_TRUE(v.AddSubRegion(TRUE, FALSE));
         EXPECT_EQ(Height(v.GetSubRegions()[0].m_pSubRegionMain), 100);
         ExpectStacked(v, 400);
       }},
      {"a saved height over twice the default gives the default", CIoViewChart::KKLine, 400,
       [](CTestChartView& v) {
         v.m_aSavedIndexRegions.Add(1);
         v.m_aSavedRegionHeights.Add(300);
         // A ratio of 0 leaves the pixel height to decide. The default here is 120, so the limit
         // is 240 and 300 falls back to 120.
         v.m_aSavedRegionRatios.Add(0.0);
         EXPECT_TRUE(v.AddSubRegion(TRUE, FALSE));
         EXPECT_EQ(Height(v.GetSubRegions()[0].m_pSubRegionMain), 120);  // a third of 382, capped
       }},
      {"removing the middle of three in a K-line chart", CIoViewChart::KKLine, 700,
       [](CTestChartView& v) {
         for (int i = 0; i < 3; i++) ASSERT_TRUE(v.AddSubRegion(TRUE, FALSE));
         const CRect first = v.GetSubRegions()[0].m_pSubRegionMain->GetRect();
         const CRect third = v.GetSubRegions()[2].m_pSubRegionMain->GetRect();
         const int h = Height(v.GetSubRegions()[1].m_pSubRegionMain);
         const int mainHeight = Height(v.m_pRegionMain);
         // Kept as a pointer because the third sub-chart moves to index 1 after the removal; the
         // same object must still be there, not a rebuilt one.
         CChartRegion* thirdRegion = v.GetSubRegions()[2].m_pSubRegionMain;
         EXPECT_TRUE(v.DelSubRegion(v.GetSubRegions()[1].m_pSubRegionMain, FALSE));
         ASSERT_EQ(v.GetSubRegions().GetSize(), 2);
         // The freed height h goes to the main region alone: the first sub-chart slides down by h
         // at its old height, and the third, below the gap, stays put.
         EXPECT_EQ(v.GetSubRegions()[0].m_pSubRegionMain->GetRect(), CRect(first.left, first.top + h, first.right,
                                                                           first.bottom + h));
         EXPECT_EQ(v.GetSubRegions()[1].m_pSubRegionMain, thirdRegion);
         EXPECT_EQ(thirdRegion->GetRect(), third);
         EXPECT_EQ(Height(v.m_pRegionMain), mainHeight + h);
         ExpectStacked(v, 700);
       }},
      {"removing in a time-sharing chart gives the height back in proportion", CIoViewChart::KTrend, 700,
       [](CTestChartView& v) {
         for (int i = 0; i < 3; i++) ASSERT_TRUE(v.AddSubRegion(FALSE, FALSE));
         ExpectStacked(v, 700);
         const CRect third = v.GetSubRegions()[2].m_pSubRegionMain->GetRect();
         EXPECT_TRUE(v.DelSubRegion(v.GetSubRegions()[1].m_pSubRegionMain, FALSE));
         // Index 1 is now the former third sub-chart. It keeps its place, so the freed height goes
         // to the regions above it.
         EXPECT_EQ(v.GetSubRegions()[1].m_pSubRegionMain->GetRect(), third);
         ExpectStacked(v, 700);
       }},
      {"a region that is no sub-chart is left alone; null is refused", CIoViewChart::KKLine, 400,
       [](CTestChartView& v) {
         const CRect main = v.m_pRegionMain->GetRect();
         // TRUE does not mean that something was removed: a region outside the sub-chart list
         // gives TRUE as well.
         EXPECT_TRUE(v.DelSubRegion(v.m_pRegionMain, FALSE));
         EXPECT_FALSE(v.DelSubRegion(nullptr, FALSE));
         EXPECT_EQ(v.m_pRegionMain->GetRect(), main);
       }},
      {"SubRegionNumber 9 restores 6", CIoViewChart::KKLine, 900,
       [](CTestChartView& v) {
         // The first layout has run; a second restore pass reads the saved count.
         v.m_iSavedSubRegionCount = 9;
         v.RestoreRegionIndexes();
         EXPECT_EQ(v.GetSubRegions().GetSize(), 6);
         EXPECT_EQ(v.m_iSavedSubRegionCount, 0);
         ExpectStacked(v, 900);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CChartHost host;
    CTestChartView view(c.kind);
    ASSERT_TRUE(host.Create(view, 500, c.height));
    ASSERT_TRUE(view.GetRegionFlags() & CIoViewChart::KRegionsLaidOut);
    c.check(view);
  }
}

// Axis widths follow the Y options: the widest axis text plus 3.
TEST(ChartViewLayoutTest, AxisWidthsByYOptions)
{
  struct Case
  {
    int left;
    int right;
    int leftWidth;   // -1: unchanged
    int rightWidth;
  };
  // The text widths set below are 30 and 40 on the left and 50 on the right. With both sides on,
  // 40 + 3 = 43 goes to both, though the right text is wider; with the right alone it is 50 + 3 =
  // 53.
  const std::vector<Case> cases = {
      {1, 1, 43, 43},  // both: the left axes' widest text sets both
      {1, 0, 43, 0},
      {0, 1, 0, 53},   // only the right: the right axes' widest text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
    CChartHost host;
    CTestChartView view;
    view.m_bEnableLeftY = c.left;
    view.m_bEnableRightY = c.right;
    ASSERT_TRUE(host.Create(view, 500, 500));
    ASSERT_TRUE(view.AddSubRegion(TRUE, FALSE));
    view.GetRegionLeftY()->SetYAxisTextWidth(30);
    view.GetSubRegions()[0].m_pSubRegionYLeft->SetYAxisTextWidth(40);
    view.GetRegionRightY()->SetYAxisTextWidth(50);
    view.UpdateAxisLayout(FALSE);
    const T_SubRegionParam& sub = view.GetSubRegions()[0];
    EXPECT_EQ(view.GetRegionLeftY()->GetRect().Width(), c.leftWidth);
    EXPECT_EQ(sub.m_pSubRegionYLeft->GetRect().Width(), c.leftWidth);
    EXPECT_EQ(view.m_pRegionLeftBottom->GetRect().Width(), c.leftWidth);
    EXPECT_EQ(view.GetRegionRightY()->GetRect().Width(), c.rightWidth);
    EXPECT_EQ(sub.m_pSubRegionYRight->GetRect().Width(), c.rightWidth);
    EXPECT_EQ(view.m_pRegionRightBottom->GetRect().Width(), c.rightWidth);
    EXPECT_EQ(view.m_pRegionMain->GetRect().left, c.leftWidth);
    EXPECT_EQ(view.m_pRegionMain->GetRect().right, 500 - c.rightWidth);
    EXPECT_EQ(sub.m_pSubRegionMain->GetRect().left, c.leftWidth);
    EXPECT_EQ(view.GetRegionXAxis()->GetRect().left, c.leftWidth);
    // A second pass changes nothing.
    const CRect main = view.m_pRegionMain->GetRect();
    view.UpdateAxisLayout(FALSE);
    EXPECT_EQ(view.m_pRegionMain->GetRect(), main);
  }
}

TEST(ChartViewLayoutTest, RepeatedUpKeysActEvery100ms)
{
  uint64_t now = 1000;
  // The lambda reads now by reference, so assigning now moves the clock, and the source must be
  // removed before now goes out of scope.
  platform::SetTickSource([&] { return now; });
  CChartHost host;
  CTestChartView view;
  ASSERT_TRUE(host.Create(view, 300, 200));
  // Presses at 40, 99 and 100 are dropped, 100 because the gap must exceed 100 ms. A dropped press
  // does not restart the wait: 150 passes although it comes 50 ms after the one at 100.
  const int steps[] = {0, 40, 99, 100, 150, 199, 200, 260};  // ms after the first press
  for (int t : steps) {
    now = 1000 + t;
    view.OnTestKeyDown(VK_UP, 1, 0);
  }
  EXPECT_EQ(view.m_iUpKeys, 3);  // at 0, 150 and 260: each more than 100 ms after the last one let through
  // Ctrl+Left with the cross off: a view that only has the single step acts once, whatever the repeat count.
  platform::SetTickSource(nullptr);
}

TEST(ChartViewLayoutTest, HighlightColours)
{
  struct Case
  {
    COLORREF background;
    COLORREF highlight;
  };
  // The step differs by channel: 200, 160, 100 rise by 30, 50 and 80, while 181, 180, 209 rise by
  // 30 each. White goes down and black up, both to 180, so the highlight stays visible on either.
  const Case cases[] = {
      {RGB(255, 255, 255), RGB(180, 180, 180)},
      {RGB(200, 160, 100), RGB(230, 210, 180)},
      {RGB(0, 0, 0), RGB(180, 180, 180)},
      {RGB(181, 180, 209), RGB(211, 210, 239)},
  };
  for (const Case& c : cases) EXPECT_EQ(CIoViewChart::HighlightColor(c.background), c.highlight) << std::hex << c.background;
}

TEST(ChartViewLayoutTest, ContractDefaults)
{
  CChartHost host;
  CTestChartView view;
  ASSERT_TRUE(host.Create(view, 300, 200));
  EXPECT_EQ(view.GetAxisTextMaxChars(0), 7);
  EXPECT_EQ(view.GetAxisTextMaxChars(9), 0);
  EXPECT_EQ(view.GetTitleButton(-1), nullptr);
  EXPECT_EQ(view.GetTitleButton(view.GetTitleButtonCount()), nullptr);
  EXPECT_FALSE(view.AddCmpMerch(nullptr, false, false));
  // The base turns the repeat count into a single call of OnKeyLeftAndCtrlOnce, which the test
  // view counts: 20 repeats give 1 step.
  view.OnKeyLeftAndCtrl(20);
  EXPECT_EQ(view.m_iLeftCtrlOnce, 1);
}
