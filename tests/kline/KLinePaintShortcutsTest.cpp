// What the K-line view keeps from one paint to the next so that a repaint of a pushed price repeats no work whose
// inputs stayed: each kept answer is asked anew once what it was asked for changed.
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
