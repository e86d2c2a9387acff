// The chip-distribution notice the K-line view posts with each paint for the pointer (the bar and price under it,
// or the bars as they are when it is off them): a paint after a pushed price tells the chip views nothing they were
// told already, and everything that changed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chart/ChartRegion.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Merch.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

struct CNoticePage : klinetest::TPushedPage<CNoticePage>
{
  CNoticePage() : TPushedPage(300, 1200, 800)
  {
    SetChouMaNoticeObserver([this](const T_KLineChouMaNotify& n) { notices.push_back(n.m_iKind); });
    SetWindowFromPointTestHook([this](POINT) { return under; });
    f.Show(f.stock);
    f.Picture();
    f.view.KillTimer(KTimerIdChartResize);
    charttest::Drain();
  }
  ~CNoticePage()
  {
    SetChouMaNoticeObserver(nullptr);
    SetWindowFromPointTestHook(nullptr);
  }
  // The pointer over the bar at index bar of the main chart (or far outside the view with -1).
  void PointAt(int bar)
  {
    CChartRegion* main = f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    CPoint pt(-50, -50);
    if (bar >= 0) pt = CPoint(main->GetXAxisNodes()[bar].m_iCenterPixel, plot.top + plot.Height() / 3);
    f.view.ClientToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
  }
  // The cross cursor shown over the bar at index bar of the main chart.
  void CrossAt(int bar)
  {
    CChartRegion* main = f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    f.view.SetFocus();
    f.view.SetActiveCross(TRUE);
    main->SetCrossPoint(CPoint(main->GetXAxisNodes()[bar].m_iCenterPixel, plot.top + plot.Height() / 2));
  }
  // The kinds the step's paint and pushes told, in order.
  std::vector<int> Told(const std::function<void(CNoticePage&)>& step)
  {
    charttest::Drain();
    notices.clear();
    step(*this);
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
    charttest::Drain();
    return notices;
  }
  std::vector<int> notices;
  CWnd* under = nullptr;
};

TEST(KLineLivePartsNoticeTest, PaintTellsThePointerOnlyWhenItChanged)
{
  using V = std::vector<int>;
  const auto nothing = [](CNoticePage&) {};
  const auto push = [](CNoticePage& p) {
    p.Last().m_fPriceClose += 0.01f;
    ASSERT_TRUE(p.Push([](CNoticePage&) {}));
  };
  const struct
  {
    const char* what;
    int bar;        // the pointer's bar, -1 outside the view
    bool overView;  // the desktop names the view under the pointer
    std::function<void(CNoticePage&)> step;
    V told;  // after a first paint with the pointer there (an activation's notice and the pointer's)
  } kCases[] = {
      {"over a bar, paint again", 7, true, nothing, V{}},
      {"over a bar, a pushed price", 7, true, push, V{3}},
      {"outside, paint again", -1, true, nothing, V{}},
      {"outside, a pushed price (the rebuild's notice tells the bars)", -1, true, push, V{3}},
      {"outside, the bars changed untold", -1, true,
       [](CNoticePage& p) { p.f.Main()->m_aKLinesFull[p.f.Main()->m_aKLinesFull.GetSize() - 1].m_fPriceClose += 1.0f; },
       V{4}},
      {"over a bar, moved to the next", 7, true, [](CNoticePage& p) { p.PointAt(8); }, V{2}},
      {"over a bar, another window comes on top", 7, true, [](CNoticePage& p) { p.under = nullptr; }, V{4}},
      {"over a bar, the cross told another bar", 7, true,
       [](CNoticePage& p) { p.f.view.PostChouMaNotify(2, 1.0f, 12345); }, V{2, 2}},
      {"over a bar, the view activated", 7, true, [](CNoticePage& p) { p.f.view.PostChouMaNotify(0); }, V{0, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CNoticePage page;
    page.under = c.overView ? static_cast<CWnd*>(&page.f.view) : nullptr;
    page.PointAt(c.bar);
    // Activated first: whatever the pointer told before, a paint tells it again.
    const V first = page.Told([](CNoticePage& p) { p.f.view.PostChouMaNotify(0); });
    EXPECT_EQ(first, (V{0, c.bar >= 0 ? 2 : 4}));
    EXPECT_EQ(page.Told(c.step), c.told);
  }
}

TEST(KLineLivePartsNoticeTest, PaintTellsTheCrossOnlyWhenItChanged)
{
  using V = std::vector<int>;
  const struct
  {
    const char* what;
    std::function<void(CNoticePage&)> step;
    V told;  // after a first paint with the cross on bar 7 (an activation's notice and the cross's)
  } kCases[] = {
      {"paint again", [](CNoticePage&) {}, V{}},
      {"a pushed price",
       [](CNoticePage& p) {
         p.Last().m_fPriceClose += 0.01f;
         ASSERT_TRUE(p.Push([](CNoticePage&) {}));
       },
       V{3}},
      {"moved to the next bar", [](CNoticePage& p) { p.CrossAt(8); }, V{2}},
      {"the view activated", [](CNoticePage& p) { p.f.view.PostChouMaNotify(0); }, V{0, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CNoticePage page;
    page.CrossAt(7);
    const V first = page.Told([](CNoticePage& p) { p.f.view.PostChouMaNotify(0); });
    ASSERT_EQ(first, (V{0, 2}));
    EXPECT_EQ(page.Told(c.step), c.told);

  }
}

// The price told with the pointer is the one under it on the main chart, measured from the region's top; over a
// sub-chart below it the pointer stands on no price, and the chip views are told it is off the chart.
TEST(KLineLivePartsNoticeTest, APriceIsToldOnlyOverTheMainChart)
{
  CNoticePage page;
  std::vector<T_KLineChouMaNotify> told;
  SetChouMaNoticeObserver([&told](const T_KLineChouMaNotify& n) { told.push_back(n); });
  page.under = &page.f.view;
  CChartRegion* main = page.f.view.GetMainRegion();
  CChartRegion* sub = page.f.view.GetSubRegions()[0].m_pSubRegionMain;
  const CRect plot = main->GetPlotRect();
  const int x = main->GetXAxisNodes()[7].m_iCenterPixel;
  const struct
  {
    const char* what;
    int y;
    int kind;
  } kCases[] = {
      {"over the main chart", (int)(plot.top + plot.Height() / 3), 2},
      {"over the first sub-chart", (int)sub->GetPlotRect().CenterPoint().y, 4},
      {"on the main chart's last row", (int)plot.bottom - 1, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CPoint pt(x, c.y);
    page.f.view.ClientToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    told.clear();
    page.f.view.PostChouMaNotify(0);
    page.f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    page.f.view.DrawChart();
    charttest::Drain();
    ASSERT_FALSE(told.empty());
    const T_KLineChouMaNotify& last = told.back();
    EXPECT_EQ(last.m_iKind, c.kind);
    if (c.kind == 2) {
      float price = 0.0f;
      ASSERT_TRUE(page.f.view.GetKLineCurve()->YToValue(c.y - main->GetRect().top, price, FALSE));
      EXPECT_FLOAT_EQ(last.m_fPrice, price);
      EXPECT_GT(last.m_fPrice, 0.0f);
    } else {
      EXPECT_EQ(last.m_fPrice, 0.0f);
    }
  }
}

}  // namespace
