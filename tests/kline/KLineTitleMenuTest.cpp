// A right press on the title lines at the top of the K-line chart's regions opens the region's menu, as it does
// anywhere else in the region: on an indicator's title the indicator's own menu, on the rest of a title line and
// on the value strip (the bar's values under the main region's title, a window of its own over the chart) the
// K-line menu.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/gui/Menu.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

struct CPopupHookReset
{
  ~CPopupHookReset() { platform::SetPopupMenuHook(nullptr); }
};

bool Offers(const CMenu& menu, UINT id) { return menu.GetMenuState(id, MF_BYCOMMAND) != (UINT)-1; }

}  // namespace

TEST(KLineTitleMenuTest, ARightPressOnATitleLineOpensTheRegionsMenu)
{
  CKLineFixture f(300);
  CPopupHookReset reset;
  f.Show(f.stock);
  ASSERT_NE(f.Main(), nullptr);
  f.Picture();
  ASSERT_FALSE(f.view.GetSubRegions().IsEmpty());
  CChartRegion* main = f.view.GetMainRegion();
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_TRUE(main && sub);
  CGridCtrlSys& strip = f.view.GetNodeInfoGrid();
  ASSERT_TRUE(strip.GetSafeHwnd() && strip.IsWindowVisible());
  CRect stripRect;
  strip.GetClientRect(&stripRect);

  enum E_Menu
  {
    EMKLine,   // menu 149: 增加副图 among its items
    EMIndex,   // the indicator's four items: 编辑指标公式 first
    EMEither,  // one of the two, by what lies under the point in the title
  };
  struct Case
  {
    const char* name;
    CWnd* window;  // the window pressed
    CPoint at;     // in its client coordinates
    E_Menu menu;
  };
  const Case cases[] = {
      {"value strip, left", &strip, CPoint(stripRect.left + 6, stripRect.CenterPoint().y), EMKLine},
      {"value strip, middle", &strip, stripRect.CenterPoint(), EMKLine},
      {"main title, merchandise name", &f.view, CPoint(main->GetRect().left + 8, main->GetRect().top + 6), EMEither},
      {"sub-chart title, indicator name", &f.view, CPoint(sub->GetRect().left + 8, sub->GetRect().top + 6), EMIndex},
      {"sub-chart title, right end", &f.view, CPoint(sub->GetPlotRect().right - 8, sub->GetRect().top + 6), EMEither},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int menus = 0;
    bool kline = false;
    bool index = false;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      ++menus;
      kline = Offers(menu, 32782);
      index = Offers(menu, CIoViewKLine::KCmdEditFormula);
      return 0u;
    });
    QTest::mouseClick(c.window->GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(c.at.x, c.at.y));
    charttest::Drain();
    EXPECT_EQ(menus, 1);
    switch (c.menu) {
      case EMKLine: EXPECT_TRUE(kline); break;
      case EMIndex: EXPECT_TRUE(index); break;
      case EMEither: EXPECT_TRUE(kline || index); break;
    }
    f.Picture();
  }
}
