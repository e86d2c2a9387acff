// What the K-line view draws itself on the regions (grid lines, the value and time axes, trend signals, ex-rights
// marks) in the repaint a pushed price causes equals a full repaint of the same data pixel for pixel, on a page
// where those lie under the changed last bar: ex-rights events on the newest bars, trend signals on, grid lines on,
// sub-charts with their axes, with and without the cross.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <string>

#include "chart/ChartRegion.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "tests/common/PictureDifference.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::CKLineFixture;

constexpr int kMarkedPageBars = 300;

using testimages::FirstPixelDifference;

struct CMarkedPage : klinetest::TPushedPage<CMarkedPage>
{
  explicit CMarkedPage(bool bCross) : TPushedPage(kMarkedPageBars, 1200, 800)
  {
    // Ex-rights events on the newest bar and on the one before it: their marks lie under the changed column.
    const CArray<CKLine>& bars = Bars()->m_aKLines;
    for (int back : {2, 1}) {
      CWeightData w;
      w.m_Time = bars[bars.GetSize() - back].m_TimeCurrent;
      w.m_fCashBonus = 2500.0f;
      f.stock->m_aWeightDatas.Add(w);
    }
    f.view.SetDrawSaneIndex(true);
    f.Show(f.stock);
    for (const wchar_t* name : {L"MACD", L"KDJ"}) {
      f.view.AddSubRegion(FALSE, FALSE);
      f.view.AddIndexToRegion(f.view.GetSubRegions()[f.view.GetSubRegions().GetSize() - 1].m_pSubRegionMain, name);
    }
    f.Picture();
    f.view.KillTimer(KTimerIdChartResize);
    if (bCross) {
      CChartRegion* main = f.view.GetMainRegion();
      const CRect plot = main->GetPlotRect();
      f.view.SetFocus();
      f.view.SetActiveCross(TRUE);
      main->SetCrossPoint(CPoint(plot.left + plot.Width() / 3, plot.top + plot.Height() / 2));
    }
    Full();
  }
};

TEST(KLineLivePartsTest, PushOverMarksAxesAndGridEqualsFullRepaint)
{
  const struct
  {
    const char* name;
    bool cross;
    std::function<void(CMarkedPage&)> change;
  } kCases[] = {
      {"close up a tick", false, [](CMarkedPage& p) { p.Last().m_fPriceClose += 0.01f; }},
      {"close down a tick, cross shown", true, [](CMarkedPage& p) { p.Last().m_fPriceClose -= 0.01f; }},
      {"volume grows", false, [](CMarkedPage& p) { p.Last().m_fVolume += 100.0f; }},
      {"low falls under the marks", false, [](CMarkedPage& p) { p.Last().m_fPriceLow -= 0.2f; }},
      {"several pushes", true,
       [](CMarkedPage& p) {
         for (int i = 0; i < 3; i++) {
           p.Last().m_fPriceClose += 0.02f;
           p.f.view.OnVDataMerchKLineUpdate(p.f.stock);
         }
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CMarkedPage page(c.cross);
    ASSERT_TRUE(page.Push(c.change));
    const QImage live = charttest::Snapshot(&page.f.view);
    // Drawn from the buffered picture again: the repaint left nothing stale in it.
    page.f.view.DrawChart();
    const QImage exposed = charttest::Snapshot(&page.f.view);
    const QImage full = page.Full();
    charttest::SavePng(live, (std::string("KLineLiveParts-") + c.name + ".png").c_str());
    EXPECT_EQ(FirstPixelDifference(live, full), "");
    EXPECT_EQ(FirstPixelDifference(exposed, full), "");
  }
}

}  // namespace
