// The value strip over the K-line chart while the cross stands on a bar and prices are pushed: it always shows the
// bar under the cross, its columns as wide as a sizing of its cells makes them, whether a push changed that bar,
// another one, or nothing the strip shows; a cell changed behind the view's back is put right by the next fill.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>

#include "chart/ChartRegion.h"
#include "model/Merch.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

using klinetest::CKLineFixture;

struct CStripPage
{
  CStripPage() : f(300, 1200, 800)
  {
    f.Show(f.stock);
    f.Picture();
    f.view.KillTimer(KTimerIdChartResize);
    // The cross at two thirds of the plot's width.
    CChartRegion* main = f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    f.view.SetFocus();
    f.view.SetActiveCross(TRUE);
    main->SetCrossPoint(CPoint(plot.left + plot.Width() * 2 / 3, plot.top + plot.Height() / 2));
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
  }
  CMerchKLineNode* Bars()
  {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    f.stock->FindMerchKLineNode(EKTBDay, index, node);
    return node;
  }
  int CrossBar() { return f.Main()->m_iShowPosInFullList + f.view.GetMainRegion()->GetCrossIndex(); }
  // The pushed change, then the view's deferred redraw and its paint, waited for.
  bool Push(const std::function<void(CStripPage&)>& change)
  {
    change(*this);
    f.view.OnVDataMerchKLineUpdate(f.stock);
    return QTest::qWaitFor([&] { return f.view.GetMainRegion()->GetDrawFlag() == 0; }, 5000);
  }
  // What the strip's value cells hold for a bar of the full list.
  void Expected(int full, CString texts[8])
  {
    CIoViewKLine::T_StripData d;
    d.kline = f.Main()->m_aKLinesFull[full];
    d.fPrevClose = full >= 1 ? f.Main()->m_aKLinesFull[full - 1].m_fPriceClose : d.kline.m_fPriceOpen;
    CIoViewKLine::ValueStripTexts(d, texts);
  }
  CGridCtrlSys& Strip() { return f.view.GetNodeInfoGrid(); }
  std::vector<int> Widths()
  {
    std::vector<int> widths;
    for (int c = 0; c < Strip().GetColumnCount(); c++) widths.push_back(Strip().GetColumnWidth(c));
    return widths;
  }

  CKLineFixture f;
};

TEST(KLineStripTest, TheStripShowsTheBarUnderTheCrossAfterEveryPush)
{
  const struct
  {
    const char* name;
    std::function<void(CStripPage&)> change;
  } kCases[] = {
      {"the newest bar's close moves", [](CStripPage& p) {
         p.Bars()->m_aKLines[p.Bars()->m_aKLines.GetSize() - 1].m_fPriceClose += 0.01f;
       }},
      {"nothing changed", [](CStripPage&) {}},
      // The bar under the cross gains digits: its cells widen.
      {"the bar under the cross widens", [](CStripPage& p) {
         CKLine& bar = p.Bars()->m_aKLines[p.CrossBar()];
         bar.m_fPriceHigh += 1000.0f;
         bar.m_fVolume *= 1000.0f;
       }},
      {"the bar under the cross narrows", [](CStripPage& p) {
         CKLine& bar = p.Bars()->m_aKLines[p.CrossBar()];
         bar.m_fVolume = 7.0f;
       }},
      // A cell rewritten elsewhere: the next fill writes it again.
      {"a cell written behind the view's back", [](CStripPage& p) { p.Strip().SetItemText(0, 5, L"x"); }},
      {"a column resized behind the view's back", [](CStripPage& p) { p.Strip().SetColumnWidth(6, 3); }},
  };
  CStripPage page;
  ASSERT_TRUE(page.Strip().GetSafeHwnd());
  ASSERT_TRUE(page.f.view.GetMainRegion()->IsActiveCross());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(page.Push(c.change));
    ASSERT_TRUE(page.f.view.GetMainRegion()->IsActiveCross());
    CString texts[8];
    page.Expected(page.CrossBar(), texts);
    for (int column = 2; column < 8; column++)
      EXPECT_EQ(page.Strip().GetItemText(0, column), texts[column]) << "column " << column;
    // The widths are those a sizing of the cells as they are gives.
    const std::vector<int> widths = page.Widths();
    page.Strip().AutoSize();
    EXPECT_EQ(widths, page.Widths());
  }
}

}  // namespace
