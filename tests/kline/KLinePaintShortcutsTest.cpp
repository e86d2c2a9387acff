// What the K-line view keeps from one paint to the next so that a repaint of a pushed price repeats no work whose
// inputs stayed: each kept answer is asked anew once what it was asked for changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartRegion.h"
#include "chart/MemDCEx.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "model/Merch.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"
#include "tests/common/PictureDifference.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

struct CPointerPage : klinetest::TPushedPage<CPointerPage>
{
  CPointerPage() : TPushedPage(300, 1200, 800)
  {
    SetChouMaNoticeObserver([this](const T_KLineChouMaNotify& n) { notices.push_back(n); });
    SetWindowFromPointTestHook([this](POINT) {
      asked++;
      return under;
    });
    f.Show(f.stock);
    f.Picture();
    f.view.KillTimer(KTimerIdChartResize);
    charttest::Drain();
  }
  ~CPointerPage()
  {
    SetChouMaNoticeObserver(nullptr);
    SetWindowFromPointTestHook(nullptr);
  }
  CPoint At(int bar, int eighths) const
  {
    CChartRegion* main = const_cast<CPointerPage*>(this)->f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    return CPoint(main->GetXAxisNodes()[bar].m_iCenterPixel, plot.top + plot.Height() * eighths / 8);
  }
  // The pointer over the bar at index bar of the main chart, eighths of the plot's height down.
  void PointAt(int bar, int eighths = 3)
  {
    CPoint pt = At(bar, eighths);
    f.view.ClientToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
  }
  void PushPrice()
  {
    Last().m_fPriceClose += 0.01f;
    ASSERT_TRUE(Push([](CPointerPage&) {}));
    charttest::Drain();
  }
  const T_KLineChouMaNotify* LastPointerNotice() const
  {
    for (auto it = notices.rbegin(); it != notices.rend(); ++it)
      if (it->m_iKind == 2 || it->m_iKind == 4) return &*it;
    return nullptr;
  }
  std::vector<T_KLineChouMaNotify> notices;
  CWnd* under = nullptr;
  int asked = 0;
};

// A pushed price's repaint tells the chip views the bar and price under the pointer as it is now, however the
// pointer moved since the paint before; with the pointer where it was, the desktop is not asked again.
TEST(KLinePaintShortcutsTest, PushRepaintTellsThePointerWhereItIsNow)
{
  const struct
  {
    const char* what;
    std::function<void(CPointerPage&)> between;  // before the push
    int bar;                                     // the bar then under the pointer
    int eighths;
    bool asksDesktop;
  } kCases[] = {
      {"the pointer still", [](CPointerPage&) {}, 7, 3, false},
      {"moved to the next bar", [](CPointerPage& p) { p.PointAt(8); }, 8, 3, true},
      {"moved five bars back", [](CPointerPage& p) { p.PointAt(2); }, 2, 3, true},
      {"moved up within its bar", [](CPointerPage& p) { p.PointAt(7, 2); }, 7, 2, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    CPointerPage page;
    page.under = &page.f.view;
    page.PointAt(7);
    page.Full();
    charttest::Drain();
    ASSERT_NE(page.LastPointerNotice(), nullptr);
    ASSERT_EQ(page.LastPointerNotice()->m_iKind, 2);
    page.PushPrice();  // a repaint of the push with the pointer where the full paint found it

    c.between(page);
    page.notices.clear();
    page.asked = 0;
    page.PushPrice();
    EXPECT_EQ(page.asked > 0, c.asksDesktop);
    const T_KLineChouMaNotify* told = page.LastPointerNotice();
    if (!c.asksDesktop) {
      EXPECT_EQ(told, nullptr);  // nothing new to tell
      continue;
    }
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->m_iKind, 2);
    CChartRegion* main = page.f.view.GetMainRegion();
    EXPECT_EQ(told->m_iTime, (int32_t)main->GetXAxisNodes()[c.bar].m_iTime);
    float price = 0.0f;
    ASSERT_TRUE(page.f.view.GetKLineCurve()->YToValue(page.At(c.bar, c.eighths).y, price, FALSE));
    EXPECT_FLOAT_EQ(told->m_fPrice, price);
  }
}

// A window that came on top of the still pointer is seen by the next full paint, and so is one that went away.
TEST(KLinePaintShortcutsTest, FullPaintAsksTheDesktopAgain)
{
  CPointerPage page;
  page.under = &page.f.view;
  page.PointAt(7);
  page.Full();
  page.PushPrice();
  charttest::Drain();
  page.under = nullptr;  // another window on top
  page.notices.clear();
  page.Full();
  charttest::Drain();
  ASSERT_NE(page.LastPointerNotice(), nullptr);
  EXPECT_EQ(page.LastPointerNotice()->m_iKind, 4);
  page.under = &page.f.view;
  page.notices.clear();
  page.Full();
  charttest::Drain();
  ASSERT_NE(page.LastPointerNotice(), nullptr);
  EXPECT_EQ(page.LastPointerNotice()->m_iKind, 2);
}

}  // namespace

namespace {

// A page with trend signals on, its main chart's top cut down to the given share of the bars' range when above 0
// (the signal line leaves the plot there, and its points on either side of a stretch out of the plot are joined).
struct CSignalPage : klinetest::TPushedPage<CSignalPage>
{
  CSignalPage(int bars, float topShare) : TPushedPage(bars, 1200, 800)
  {
    formula_lib_test::LoadTrendSignalLibrary(lib);
    f.Show(f.stock);
    f.view.SetDrawSaneIndex(true);
    f.Picture();
    f.view.KillTimer(KTimerIdChartResize);
    charttest::Drain();
    if (topShare > 0.0f) {
      const CArray<CKLine>& all = f.Main()->m_aKLinesFull;
      float lo = all[0].m_fPriceLow, hi = all[0].m_fPriceHigh;
      for (INT_PTR i = 0; i < all.GetSize(); i++) {
        lo = std::min(lo, all[i].m_fPriceLow);
        hi = std::max(hi, all[i].m_fPriceHigh);
      }
      f.view.KLineBParam().m_bUseMaxTop = 1;
      f.view.KLineBParam().m_fUseDefYMaxTop = lo + (hi - lo) * topShare;
      f.view.CalcLayoutRegions(FALSE);
    }
    Full();
    charttest::Drain();
    Full();
  }
  formula_lib_test::LibFolder lib;
};

// The signal line in the repaint of a pushed price: only the stretch of it by the changed bars is worked out, and
// what shows equals a full paint, with narrow bars and wide ones, the line whole or leaving the plot.
TEST(KLinePaintShortcutsTest, SignalLineOfAPushRepaintEqualsFullRepaint)
{
  const struct
  {
    const char* what;
    int bars;
    float topShare;
  } kCases[] = {
      {"300 bars", 300, 0.0f},
      {"60 wide bars", 60, 0.0f},
      {"20 very wide bars", 20, 0.0f},
      {"300 bars, the top cut", 300, 0.5f},
      {"60 wide bars, the top cut", 60, 0.45f},
      {"20 very wide bars, the top cut", 20, 0.4f},
  };
  for (const auto& c : kCases) {
    for (const float move : {0.01f, -0.03f, 0.5f}) {
      SCOPED_TRACE(std::string(c.what) + ", close by " + std::to_string(move));
      CSignalPage page(c.bars, c.topShare);
      ASSERT_FALSE(page.f.view.GetSaneNodes().IsEmpty());
      ASSERT_TRUE(page.Push([&](CSignalPage& p) { p.Last().m_fPriceClose += move; }));
      const QImage live = charttest::Snapshot(&page.f.view);
      const QImage full = page.Full();
      EXPECT_EQ(testimages::FirstPixelDifference(live, full), "");
    }
  }
}

}  // namespace

namespace {

// The value axes' labels are measured once in the view's font: one shown in another font since is laid out as a
// view showing that font from the start lays it out.
TEST(KLinePaintShortcutsTest, AxisLabelsFollowAFontChange)
{
  const auto pieces = [](klinetest::CKLineFixture& f) {
    std::vector<T_ChartAxisPiece> all;
    CChartAxisPieces got;
    for (CChartRegion* axis : {f.view.GetRegionRightY(), f.view.GetRegionLeftY()}) {
      if (!axis || !f.view.GetAxisRegionPieces(axis, f.view.GetChartBufferDC(), got)) continue;
      for (size_t i = 0; i < got.GetCount(); i++) all.push_back(got[i]);
    }
    return all;
  };
  // The divisions' places: as many as rows of the small font fit.
  const auto divides = [](klinetest::CKLineFixture& f) {
    std::vector<int> at;
    std::vector<CChartRegion*> regions{f.view.GetMainRegion()};
    for (INT_PTR i = 0; i < f.view.GetSubRegions().GetSize(); i++)
      regions.push_back(f.view.GetSubRegions()[i].m_pSubRegionMain);
    for (CChartRegion* region : regions) {
      const CArray<CAxisDivide, CAxisDivide&>& d = region->GetYDivides();
      for (INT_PTR i = 0; i < d.GetSize(); i++) at.push_back(d[i].m_iPosPixel);
      at.push_back(-1);
    }
    return at;
  };
  const auto big = [](klinetest::CKLineFixture& f) {
    for (const auto& [font, height] : {std::pair<int, LONG>{ESFNormal, -36}, {ESFSmall, -36}}) {
      LOGFONT lf = *f.view.GetIoViewFont(font);
      lf.lfHeight = height;
      f.view.SetIoViewFont(font, lf);
    }
  };
  const auto paint = [](klinetest::CKLineFixture& f) {
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
    charttest::Drain();
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
  };
  klinetest::CKLineFixture changed(300, 1200, 800);
  changed.Show(changed.stock);
  changed.Picture();
  paint(changed);
  const std::vector<T_ChartAxisPiece> before = pieces(changed);
  const std::vector<int> dividedBefore = divides(changed);
  ASSERT_FALSE(before.empty());
  big(changed);
  paint(changed);

  klinetest::CKLineFixture fresh(300, 1200, 800);
  big(fresh);
  fresh.Show(fresh.stock);
  fresh.Picture();
  paint(fresh);
  const std::vector<T_ChartAxisPiece> after = pieces(changed);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, pieces(fresh));
  EXPECT_NE(divides(changed), dividedBefore);
  EXPECT_EQ(divides(changed), divides(fresh));
}

}  // namespace
