// Indicators of the K-line chart placed and removed by name, by region, by the selected curve and with a sub-chart.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <functional>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "ioview/IndexParam.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/formula/library/FormularLib.h"
#include "controls/XTipWnd.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "platform/gui/MessageBox.h"
#include "ioview/formula/ComputeFormula.h"
#include "ioview/formula/library/FormularContent.h"
#include "ui/formula/IndexParamsDialog.h"
#include "tests/common/TestImages.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

// The indicator names of every record drawn in the region, in their order.
std::vector<CString> NamesIn(CKLineFixture& f, CChartRegion* pRegion)
{
  std::vector<CString> out;
  for (INT_PTR d = 0; d < f.view.GetMerchDatas().GetSize(); d++) {
    T_MerchNodeUserData* pData = f.view.GetMerchDatas()[d];
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
      if (pData->aIndexs[i]->pRegion == pRegion) out.push_back(pData->aIndexs[i]->m_strIndexName);
  }
  return out;
}

CChartRegion* Sub(CKLineFixture& f, int i) { return f.view.GetSubRegions()[i].m_pSubRegionMain; }

struct CPopupHookReset
{
  ~CPopupHookReset() { platform::SetPopupMenuHook(nullptr); }
};

using Names = std::vector<CString>;

}  // namespace

TEST(KLineIndexTest, PlacingByTheFormulasFlags)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CChartRegion* mainRegion = f.view.GetMainRegion();

  // A sub-chart formula is refused in the main region; a main one replaces the removable indicators there.
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"RSI"), 0);
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"NOSUCHNAME"), 0);
  EXPECT_EQ(NamesIn(f, mainRegion), (Names{L"MA"}));
  f.view.SetDrawSaneIndex(true);
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"MA"), 1);
  EXPECT_EQ(NamesIn(f, mainRegion), (Names{L"MA"}));
  EXPECT_FALSE(f.view.IsDrawSaneIndex());

  // No second copy of a shown sub-chart indicator unless allowed; a new sub-chart for an index past the end.
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"MA", false, 0), 0);
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"RSI", false, 1), 0);
  EXPECT_EQ(NamesIn(f, Sub(f, 1)), (Names{L"VOL"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"MACD", false, 0), 1);
  EXPECT_EQ(NamesIn(f, Sub(f, 0)), (Names{L"MACD"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"KDJ", false, -1), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"KDJ"}));
  EXPECT_EQ(f.view.PutIndexInSubRegion(L"KDJ", true, 1), 1);
  EXPECT_EQ(NamesIn(f, Sub(f, 1)), (Names{L"KDJ"}));
  // The curves went with the replaced indicators.
  T_IndexParam* kdj = nullptr;
  for (INT_PTR i = 0; i < f.Main()->aIndexs.GetSize(); i++)
    if (f.Main()->aIndexs[i]->pRegion == Sub(f, 1)) kdj = f.Main()->aIndexs[i];
  ASSERT_NE(kdj, nullptr);
  CArray<CChartCurve*, CChartCurve*> curves;
  f.view.GetIndexCurves(kdj, curves);
  EXPECT_EQ(Sub(f, 1)->GetCurveCount(), (int)curves.GetSize());
}

TEST(KLineIndexTest, NewSubChartTakesTheFirstFreeDefault)
{
  CKLineFixture f(300, 1000, 1200);
  f.Show(f.stock);
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  EXPECT_EQ(f.view.GetCurrentSubRegion(), 2);
  EXPECT_EQ(f.view.GetRegionPick(), Sub(f, 2));
  // MACD is shown already: KDJ next, then neither, so the first free name of the list.
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  EXPECT_EQ(NamesIn(f, Sub(f, 3)), (Names{L"KDJ"}));
  EXPECT_EQ(f.view.AddSubRegionWithDefault(), 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 5);
  const Names fifth = NamesIn(f, Sub(f, 4));
  ASSERT_EQ(fifth.size(), 1u);
  for (const wchar_t* taken : {L"RSI", L"VOL", L"MACD", L"KDJ"}) EXPECT_NE(fifth[0], CString(taken));
}

TEST(KLineIndexTest, RemovingByNameRegionCurveAndSubChart)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"MACD", false, -1), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);

  // A kept indicator survives clearing the removable ones, not clearing all of them.
  T_IndexParam* kept = f.view.AddIndexToRegion(Sub(f, 2), L"KDJ");
  ASSERT_NE(kept, nullptr);
  kept->m_bRemovable = false;
  f.view.ClearRegionIndexes(Sub(f, 2), false, false);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"KDJ"}));
  f.view.SetPickedRegion(Sub(f, 2));
  f.view.ClearActiveRegionIndexes();
  EXPECT_TRUE(NamesIn(f, Sub(f, 2)).empty());
  EXPECT_EQ(Sub(f, 2)->GetCurveCount(), 0);

  // Clearing the main region with its tips ends the trend signals and the expert system.
  f.view.SetExpertTrade(2);
  f.view.SetDrawSaneIndex(true);
  f.view.ClearRegionIndexes(f.view.GetMainRegion(), true, false);
  EXPECT_TRUE(NamesIn(f, f.view.GetMainRegion()).empty());
  EXPECT_EQ(f.view.GetExpertTradeKind(), 0);
  EXPECT_FALSE(f.view.IsDrawSaneIndex());
  EXPECT_NE(f.view.GetMainRegion()->GetMainCurve(), nullptr);

  // By name: every region that shows it.
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"RSI", true, 2), 1);
  f.view.RemoveIndexByName(L"RSI");
  EXPECT_EQ(f.view.FindIndexByName(L"RSI"), nullptr);
  EXPECT_EQ(Sub(f, 0)->GetCurveCount(), 0);

  // The selected curve's indicator; its sub-chart goes when no curve is left.
  f.view.SetPickedRegion(Sub(f, 1));
  f.view.SetHotCurve(Sub(f, 1)->GetCurve(0));
  EXPECT_EQ(f.view.DeleteCurrentIndex(), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_EQ(f.view.FindIndexByName(L"VOL"), nullptr);
  EXPECT_EQ(f.view.DeleteCurrentIndex(), 0);

  // The sub-chart by the current index when the active region is not one; the index is then clamped.
  f.view.SetPickedRegion(f.view.GetMainRegion());
  f.view.SetCurrentSubRegion(1);
  EXPECT_EQ(f.view.DeleteSubRegion(), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_EQ(f.view.GetCurrentSubRegion(), 0);
  EXPECT_EQ(f.view.GetRegionPick(), Sub(f, 0));
  EXPECT_EQ(f.view.DeleteSubRegion(), 1);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 0);
  EXPECT_EQ(f.view.GetRegionPick(), nullptr);
  f.view.SetCurrentSubRegion(3);
  EXPECT_EQ(f.view.DeleteSubRegion(), 0);
  f.Picture();
}

TEST(KLineIndexTest, MenuCommandsReachTheOperations)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.view.OnCommand(CIoViewKLine::KCmdAddSubRegion, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  f.view.OnCommand(CIoViewKLine::KCmdClearIndexes, 0);
  EXPECT_TRUE(NamesIn(f, Sub(f, 2)).empty());
  f.view.OnCommand(CIoViewKLine::KCmdDeleteSubRegion, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);
  // The title buttons' requests.
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  EXPECT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"MACD"}));
  f.view.PutIndexInSubRegion(L"KDJ", false, 0);
  charttest::SavePng(f.Picture(), "kline_index_placed.png");
  f.view.SetPickedRegion(Sub(f, 0));
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-6, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_EQ(NamesIn(f, Sub(f, 0)), (Names{L"VOL"}));
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)(INT_PTR)-7, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);
}

// 调整指标参数 from the menu of an indicator's title: a right click on the title of MA (main chart) or RSI (sub-chart)
// opens the curve menu, a price push recomputes the indicators while it is open, and the parameter dialog still
// opens for that indicator; its new first parameter is the one the indicator computes with afterwards.
TEST(KLineIndexTest, ParametersFromTheTitleMenuOpenTheDialog)
{
  struct PickHooks
  {
    ~PickHooks()
    {
      platform::SetPopupMenuHook(nullptr);
      CDialog::SetModalTestHook(nullptr);
    }
  } hooks;
  const struct
  {
    const wchar_t* name;
    const char* trace;
  } kCases[] = {{L"MA", "MA"}, {L"RSI", "RSI"}};
  for (const auto& c : kCases) {
    const wchar_t* name = c.name;
    SCOPED_TRACE(c.trace);
    CKLineFixture f(300);
    f.Show(f.stock);
    f.Picture();
    T_IndexParam* index = f.view.FindIndexByName(name);
    ASSERT_NE(index, nullptr);
    CChartRegion* region = index->pRegion;
    CChartCurve* line = index->m_aIndexLines[0].m_pCurve;
    CNodeData before;
    ASSERT_TRUE(line->GetNodes()->GetAt(line->GetNodes()->GetSize() - 1, before));
    // Where the line's title lies: the pick buffer holds the title pieces in the line's colour.
    const int y = region->GetRect().top + 7;
    int x = region->GetRect().left;
    while (x < region->GetRect().right && region->PickAt(x, y) != line) x++;
    ASSERT_LT(x, region->GetRect().right);

    static CKLineFixture* s_f = nullptr;
    static std::vector<UINT> s_items;
    s_f = &f;
    s_items.clear();
    platform::SetPopupMenuHook([](const CMenu& menu, int, int) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); i++) s_items.push_back(menu.GetMenuItemID(i));
      // A push arrives while the menu is open: the indicators are computed again on new curves.
      CArray<CKLine> bars = klinetest::DayBars(300);
      bars[299].m_fPriceClose += 0.3f;
      klinetest::PutCache(s_f->stock, EKTBDay, bars);
      s_f->view.OnVDataMerchKLineUpdate(s_f->stock);
      return CIoViewKLine::KCmdIndexParams;
    });
    static CString s_title;
    static int s_opened = 0;
    s_opened = 0;
    CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
      auto& dialog = dynamic_cast<CIndexParamsDialog&>(d);
      s_opened++;
      d.GetWindowText(s_title);
      dialog.GetDlgItem(dialog.ValueId(0))->SetWindowText(L"7");
      dialog.OnOK();
      return IDOK;
    });
    QTest::mouseClick(f.view.GetWidget(), Qt::RightButton, {}, QPoint(x, y));
    charttest::Drain();
    ASSERT_EQ(s_items.size(), 4u);
    EXPECT_EQ(s_items[2], CIoViewKLine::KCmdIndexParams);
    EXPECT_EQ(s_opened, 1);
    EXPECT_GE(s_title.Find(name), 0);
    index = f.view.FindIndexByName(name);
    ASSERT_NE(index, nullptr);
    ASSERT_NE(index->m_pContent, nullptr);
    EXPECT_EQ(index->m_pContent->m_fParamDefault[0], 7.0f);
    // The first line is the one of the new parameter: its title names it (MA7) or its value is the 7-bar one.
    if (CString(name) == L"MA") {
      EXPECT_GE(index->m_aIndexLines[0].m_pNodesShow->GetName().Find(L"MA7"), 0);
    }
    // The shown line is the formula's run with the new parameter over the pushed bars.
    CNodeData after;
    ASSERT_TRUE(index->m_aIndexLines[0].m_pNodesShow->GetAt(index->m_aIndexLines[0].m_pNodesShow->GetSize() - 1, after));
    const auto run = ComputeFormula(index->m_pContent, &f.Main()->m_aKLinesFull, nullptr);
    ASSERT_TRUE(run);
    const T_IndexOut& first = run->lines[0];
    EXPECT_FLOAT_EQ(after.m_fClose, first.values[first.count - 1]);
    EXPECT_NE(after.m_fClose, before.m_fClose);
  }
}

// A curve's tip goes when a menu opens over the chart: the indicator title's menu and the K-line menu open with no
// tip of the view or of its regions showing.
TEST(KLineIndexTest, TipsHideWhenAMenuOpens)
{
  struct PopupReset
  {
    ~PopupReset() { platform::SetPopupMenuHook(nullptr); }
  } reset;
  CKLineFixture f(300);
  f.Show(f.stock);
  f.Picture();
  T_IndexParam* rsi = f.view.FindIndexByName(L"RSI");
  ASSERT_NE(rsi, nullptr);
  CChartRegion* region = rsi->pRegion;
  CChartCurve* line = rsi->m_aIndexLines[0].m_pCurve;
  static CKLineFixture* s_f = nullptr;
  static int s_menus = 0;
  static int s_tipsShown = 0;
  s_f = &f;
  s_menus = s_tipsShown = 0;
  platform::SetPopupMenuHook([](const CMenu&, int, int) -> UINT {
    s_menus++;
    CIoViewKLine& view = s_f->view;
    if (view.GetTipWnd().IsWindowVisible()) s_tipsShown++;
    for (int i = 0; i < (int)view.GetSubRegions().GetSize(); i++)
      if (CXTipWnd* tip = view.GetSubRegions()[i].m_pSubRegionMain->GetTipWnd(); tip && tip->IsWindowVisible()) s_tipsShown++;
    return 0;
  });
  const struct
  {
    const char* what;
    bool onTitle;
  } kCases[] = {{"indicator title", true}, {"chart", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    s_menus = s_tipsShown = 0;
    // The resting mouse showed the line's tip.
    CNodeData node;
    ASSERT_TRUE(line->GetNodes()->GetAt(10, node));
    const CRect plot = region->GetPlotRect();
    f.view.OnCurveHover(region, line, line->GetNodes(), &node, plot.left + 40, plot.top + 20, 0);
    ASSERT_TRUE(f.view.GetTipWnd().IsWindowVisible());
    int x = region->GetRect().left;
    const int y = region->GetRect().top + 7;
    if (c.onTitle)
      while (x < region->GetRect().right && region->PickAt(x, y) != line) x++;
    const QPoint at = c.onTitle ? QPoint(x, y) : QPoint(plot.right - 20, plot.bottom - 3);
    QTest::mouseClick(f.view.GetWidget(), Qt::RightButton, {}, at);
    charttest::Drain();
    EXPECT_EQ(s_menus, 1);
    EXPECT_EQ(s_tipsShown, 0);
  }
}

namespace {

// A library with two indicators of the shown window: the highest high on screen, and the same of the highs 200
// bars back, which cannot be computed while the window starts within the first 200 bars.
struct CScreenIndexFixture : CKLineFixture
{
  CScreenIndexFixture() : CKLineFixture(300)
  {
    using namespace formula_lib_test;
    auto sub = [](const char* name, const char* text) {
      return std::string("<index id=\"") + name + "\" desc=\"\" content=\"" + text +
             "\" often=\"1\" flag=\"" + std::to_string(0x200000 | 0xFFFF) + "\" />";
    };
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({"<group1 name=\"技术指标公式\" type=\"0\"><group2 name=\"超买超卖型\">" +
                         sub("TOP", "top:showh(high);") + sub("TOPREF", "top:showh(ref(high,200));") +
                         "</group2></group1>"}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
    // Rising through the waves, so that every window has a highest high of its own.
    bars = klinetest::DayBars(300);
    for (INT_PTR i = 0; i < bars.GetSize(); i++) {
      const float lift = 0.02f * (float)i;
      bars[i].m_fPriceOpen += lift;
      bars[i].m_fPriceClose += lift;
      bars[i].m_fPriceHigh += lift;
      bars[i].m_fPriceLow += lift;
    }
    klinetest::PutCache(stock, EKTBDay, bars);
    Show(stock);
  }
  ~CScreenIndexFixture() { CFormularLib::SetInstance(nullptr); }
  // The highest high of the shown bars, and the shown value of the indicator's line at its last node.
  float ScreenHigh()
  {
    float high = -1.0f;
    for (int i = Main()->m_iShowPosInFullList; i < Main()->m_iShowPosInFullList + Main()->m_iShowCountInFullList; i++)
      high = std::max(high, Main()->m_aKLinesFull[i].m_fPriceHigh);
    return high;
  }
  static float LastValue(T_IndexParam* index)
  {
    CNodeSequence* nodes = index->m_aIndexLines.IsEmpty() ? nullptr : index->m_aIndexLines[0].m_pNodesShow;
    CNodeData node;
    return nodes && nodes->GetAt(nodes->GetSize() - 1, node) ? node.m_fClose : -1.0f;
  }
  bool RefreshTimerRuns()
  {
    for (const platform::T_WindowTimer& t : platform::GetWindowTimers(view.GetSafeHwnd()))
      if (t.id == CIoViewKLine::KTimerFormulaRefresh) return t.elapse == CIoViewKLine::KFormulaRefreshMs;
    return false;
  }
  formula_lib_test::LibFolder lib;
  CArray<CKLine> bars;
};

}  // namespace

// showh follows the window as it scrolls and zooms: the indicator is marked as reading the window and computed
// again for each new window, whether its bar count changed or not.
TEST(KLineIndexTest, WindowIndicatorsFollowTheWindow)
{
  CScreenIndexFixture f;
  T_IndexParam* top = f.view.AddIndexToRegion(Sub(f, 0), L"TOP");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->bFullRecompute);
  const struct
  {
    const char* step;
    std::function<void(CIoViewKLine&)> act;
    bool newHigh;  // the window's highest high moved (the bars rise: fewer bars keep the window's first bar)
  } kSteps[] = {{"shown", [](CIoViewKLine&) {}, true},
                {"scrolled left", [](CIoViewKLine& v) { v.ScrollLeft(40); }, true},
                {"scrolled further", [](CIoViewKLine& v) { v.ScrollLeft(100); }, true},
                {"fewer bars", [](CIoViewKLine& v) { v.ShowFewerBars(); }, true},
                {"back at the end", [](CIoViewKLine& v) { v.ScrollRight(300); }, true}};
  float previous = -1.0f;
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    step.act(f.view);
    top = f.view.FindIndexByName(L"TOP");
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(CScreenIndexFixture::LastValue(top), f.ScreenHigh());
    EXPECT_EQ(f.ScreenHigh() != previous, step.newHigh);
    previous = f.ScreenHigh();
  }
}

// A window that comes back to the newest bar rebuilds the record with recomputation: a last bar that changed
// meanwhile in the cache shows.
TEST(KLineIndexTest, ComingBackToTheNewestBarRebuilds)
{
  CScreenIndexFixture f;
  f.view.ScrollLeft(40);
  CArray<CKLine> bars;
  bars.Copy(f.bars);
  bars[299].m_fPriceClose += 0.5f;
  klinetest::PutCache(f.stock, EKTBDay, bars);  // no notice: the view has not heard of it
  EXPECT_NE(f.Main()->m_aKLinesFull[299].m_fPriceClose, bars[299].m_fPriceClose);
  f.view.ScrollRight(20);  // still short of the end
  EXPECT_NE(f.Main()->m_aKLinesFull[299].m_fPriceClose, bars[299].m_fPriceClose);
  f.view.ScrollRight(20);
  EXPECT_EQ(f.Main()->m_aKLinesFull[299].m_fPriceClose, bars[299].m_fPriceClose);
}

// An indicator of the window that cannot be computed for it (its series has no value at the window's first bar)
// runs the 500 ms retry, whose tick rebuilds with recomputation; a window where it computes ends the retry.
TEST(KLineIndexTest, FailedWindowIndicatorRetriesUntilItComputes)
{
  CScreenIndexFixture f;
  EXPECT_FALSE(f.RefreshTimerRuns());
  ASSERT_LT(f.Main()->m_iShowPosInFullList, 200);
  T_IndexParam* top = f.view.AddIndexToRegion(Sub(f, 0), L"TOPREF");
  ASSERT_NE(top, nullptr);
  f.view.UpdateMainMerchKLine(f.Main(), true);
  EXPECT_TRUE(f.RefreshTimerRuns());
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), CIoViewKLine::KTimerFormulaRefresh));
  EXPECT_TRUE(f.RefreshTimerRuns());
  // Fewer bars: the window starts after the series' first value.
  while (f.Main()->m_iShowPosInFullList < 200 && f.Main()->m_iShowCountInFullList > 20) f.view.ShowFewerBars();
  ASSERT_GE(f.Main()->m_iShowPosInFullList, 200);
  EXPECT_FALSE(f.RefreshTimerRuns());
  top = f.view.FindIndexByName(L"TOPREF");
  ASSERT_NE(top, nullptr);
  EXPECT_GT(CScreenIndexFixture::LastValue(top), 0.0f);
}

TEST(KLineIndexTest, ANegativeSubChartLabelKeepsItsMinusApartFromItsTick)
{
  // A steady fall at prices in the tens of millions: the lines of DMA (a difference of two averages, with no
  // fixed lines of its own) run far below 0, and its labels are the widest texts the right axes are fitted to.
  CKLineFixture f(0, 1000, 1200);
  CArray<CKLine> bars;
  int64_t t = CGmtTime(2024, 1, 1, 0, 0, 0).GetTime();
  for (int i = 0; i < 200; i++, t += 86400) {
    const float open = 9.0e7f - 2.0e5f * (float)i;
    bars.Add(DayBar(t, open, open - 1.0e5f));
  }
  PutCache(f.stock, EKTBDay, bars);
  f.Show(f.stock);
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"DMA", false, -1), 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 3);
  ASSERT_EQ(NamesIn(f, Sub(f, 2)), (Names{L"DMA"}));
  CChartRegion* axis = f.view.GetSubRegions()[2].m_pSubRegionYRight;
  ASSERT_NE(axis, nullptr);
  CArray<CAxisDivide, CAxisDivide&>& divides = Sub(f, 2)->GetYDivides();
  QImage picture;
  // The labels come with the indicator's lines, and the axes widen to the widest of them.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    picture = f.Picture();
    if (divides.GetSize() < 2 || divides[0].m_StrText.Left(1) != L"-") return false;
    CClientDC dc(&f.view);
    CFont* old = dc.SelectObject(f.view.GetIoViewFontObject(ESFNormal));
    int widest = 0;
    for (INT_PTR i = 0; i < divides.GetSize(); i++) widest = std::max(widest, (int)dc.GetTextExtent(divides[i].m_StrText).cx);
    dc.SelectObject(old);
    return axis->GetRect().Width() >= widest + 6;
  }));
  charttest::SavePng(picture, "KLineSubChartNegativeLabels.png");
  const CRect rc = axis->GetRect();
  const QRgb tick = qRgb(160, 0, 0);
  int checked = 0;
  for (INT_PTR i = 0; i < divides.GetSize(); i++) {
    const CAxisDivide& d = divides[i];
    if (d.m_StrText.Left(1) != L"-" || d.m_iPosPixel + 10 > rc.bottom - 3) continue;
    const int y = d.m_iPosPixel;
    EXPECT_EQ(picture.pixel(rc.left + 4, y), tick) << i;  // the tick
    bool minus = false;
    for (int row = y - 3; row <= y + 3; row++) {
      // One pixel of background after the tick, then the label's minus.
      EXPECT_EQ(picture.pixel(rc.left + 5, row), qRgb(0, 0, 0)) << i << " row " << row;
      for (int x = rc.left + 6; x < rc.left + 14; x++) minus = minus || qRed(picture.pixel(x, row)) > 80;
    }
    EXPECT_TRUE(minus) << i;
    checked++;
  }
  EXPECT_GT(checked, 0);
}

// An indicator laid over a region with "叠加指标" from the chart's menu is drawn on a scale of its own: its lines
// carry the own-scale flag and none of them becomes the region's main curve, the region's range and its axis labels
// stay those of the region's own curves (a sub-chart's indicator, the main chart's bars), and the laid indicator
// spans the plot with its own lines' range.
TEST(KLineIndexTest, IndicatorLaidOverARegionHasAScaleOfItsOwn)
{
  formula_lib_test::LibFolder lib;  // outlives the views, whose indicators hold its copies
  formula_lib_test::WriteFile(lib.Path(&T_FormularPaths::m_strSys),
                              formula_lib_test::PlainFile({formula_lib_test::Technical(
                                  "T", "G",
                                  formula_lib_test::Index("MA", "ma5:ma(c,5);", 1, 0x100002) +
                                      formula_lib_test::Index("BIG", "b:c*100;", 1, 0x200002) +
                                      formula_lib_test::Index("SMALL", "s:c;", 1, 0x200002))}));
  lib.Load();
  struct
  {
    const char* what;
    bool main;           // laid over the main chart, else over the first sub-chart holding BIG
    const wchar_t* laid;
    float scale;         // the laid indicator's lines are the closes times this
    int axisType;        // of the main chart's price axis
  } const cases[] = {{"over a sub-chart's indicator", false, L"SMALL", 1.0f, 0},
                     {"over the bars", true, L"BIG", 100.0f, 0},
                     {"over the bars on a percentage axis", true, L"BIG", 100.0f, 1},
                     {"over the bars on a ratio axis", true, L"BIG", 100.0f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CKLineFixture f(300);
    CPopupHookReset popupReset;
    CFormularLib::SetInstance(lib.m_pLib.get());
    f.Show(f.stock);
    f.view.SetAxisYType(c.axisType);
    if (!c.main) {
      ASSERT_EQ(f.view.PutIndexInSubRegion(L"BIG", false, 0), 1);
    }
    f.Picture();
    CChartRegion* region = c.main ? f.view.GetMainRegion() : Sub(f, 0);
    CChartCurve* own = region->GetMainCurve();
    ASSERT_NE(own, nullptr);
    float ownLo = 0, ownHi = 0;
    ASSERT_TRUE(own->GetAxisRange(ownLo, ownHi));
    std::vector<CString> labels;
    for (INT_PTR i = 0; i < region->GetYDivides().GetSize(); i++) labels.push_back(region->GetYDivides()[i].m_StrText);
    ASSERT_FALSE(labels.empty());

    // The right button on the region's plot, "叠加指标" from its menu, the formula from the manager.
    const CString laid = c.laid;
    f.view.m_fnChooseOverlayFormula = [laid] { return GetChartFormulaEngine()->FindFormular(laid); };
    bool offered = false;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      offered = offered || menu.GetMenuState(CIoViewKLine::KCmdOverlayIndex, MF_BYCOMMAND) != (UINT)-1;
      return offered ? (UINT)CIoViewKLine::KCmdOverlayIndex : 0u;
    });
    const CRect plot = region->GetPlotRect();
    const CPoint at(plot.left + plot.Width() / 3, plot.bottom - 3);
    QTest::mouseClick(f.view.GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(at.x, at.y));
    platform::SetPopupMenuHook(nullptr);
    ASSERT_TRUE(offered);
    const T_IndexParam* index = nullptr;
    for (INT_PTR i = 0; i < f.Main()->aIndexs.GetSize(); i++)
      if (f.Main()->aIndexs[i]->pRegion == region && f.Main()->aIndexs[i]->m_strIndexName == laid)
        index = f.Main()->aIndexs[i];
    ASSERT_NE(index, nullptr);
    EXPECT_FALSE(index->bRegionMainIndex);
    ASSERT_FALSE(index->m_aIndexLines.IsEmpty());
    for (INT_PTR j = 0; j < index->m_aIndexLines.GetSize(); j++) {
      const CChartCurve* curve = index->m_aIndexLines[j].m_pCurve;
      ASSERT_NE(curve, nullptr);
      EXPECT_TRUE(curve->m_iFlag & CChartCurve::KOwnScale);
      EXPECT_FALSE(curve->m_iFlag & CChartCurve::KMainCurve);
    }
    const QImage picture = f.Picture();
    charttest::SavePng(picture, c.main ? "kline_laid_over_bars.png" : "kline_laid_over_subchart.png");

    // The region keeps its main curve, its range and its labels.
    EXPECT_EQ(region->GetMainCurve(), own);
    if (c.main) {
      EXPECT_EQ(own->GetAxisMode(), c.axisType);
    }
    float lo = 0, hi = 0;
    ASSERT_TRUE(own->GetAxisRange(lo, hi));
    EXPECT_FLOAT_EQ(lo, ownLo);
    EXPECT_FLOAT_EQ(hi, ownHi);
    std::vector<CString> after;
    for (INT_PTR i = 0; i < region->GetYDivides().GetSize(); i++) after.push_back(region->GetYDivides()[i].m_StrText);
    EXPECT_EQ(after, labels);

    // The laid indicator over its own lines: its highest value at the plot's top, its lowest at the bottom.
    const T_MerchNodeUserData* main = f.Main();
    float lowClose = 1e30f, highClose = -1e30f;
    for (int i = main->m_iShowPosInFullList; i < main->m_iShowPosInFullList + main->m_iShowCountInFullList; i++) {
      lowClose = std::min(lowClose, main->m_aKLinesFull[i].m_fPriceClose);
      highClose = std::max(highClose, main->m_aKLinesFull[i].m_fPriceClose);
    }
    CChartCurve* line = index->m_aIndexLines[0].m_pCurve;
    ASSERT_TRUE(line->GetAxisRange(lo, hi));
    EXPECT_FLOAT_EQ(lo, lowClose * c.scale);
    EXPECT_FLOAT_EQ(hi, highClose * c.scale);
    int yTop = 0, yBottom = 0;
    ASSERT_TRUE(line->RangeValueToY(highClose * c.scale, yTop));
    ASSERT_TRUE(line->RangeValueToY(lowClose * c.scale, yBottom));
    EXPECT_LE(yTop, plot.top + 1);
    EXPECT_GE(yBottom, plot.bottom - 2);
  }
}

// Every indicator of a sub-chart is scaled to its own lines, so indicators of different units share a sub-chart;
// one below zero throughout keeps zero at its top, and a flat one alone keeps the region's range (its value) rather
// than a widened one; a flat one laid over another is out of the region's range and is widened around its value.
// The main chart's indicators stay on the bars' scale.
TEST(KLineIndexTest, EachIndicatorOfASubChartHasARangeOfItsOwn)
{
  formula_lib_test::LibFolder lib;  // outlives the view, whose indicators hold its copies
  CKLineFixture f(300);
  formula_lib_test::WriteFile(lib.Path(&T_FormularPaths::m_strSys),
                              formula_lib_test::PlainFile({formula_lib_test::Technical(
                                  "T", "G",
                                  formula_lib_test::Index("MA", "ma5:ma(c,5);", 1, 0x100002) +
                                      formula_lib_test::Index("BIG", "b:c*100;", 1, 0x200002) +
                                      formula_lib_test::Index("SMALL", "s:c;", 1, 0x200002) +
                                      formula_lib_test::Index("NEG", "n:c-20;", 1, 0x200002) +
                                      formula_lib_test::Index("FLAT", "f:c*0+5;", 1, 0x200002))}));
  lib.Load();
  CFormularLib::SetInstance(lib.m_pLib.get());
  f.Show(f.stock);
  const T_MerchNodeUserData* main = f.Main();
  // The closes of the shown bars.
  float lowClose = 1e30f, highClose = -1e30f;
  for (int i = main->m_iShowPosInFullList; i < main->m_iShowPosInFullList + main->m_iShowCountInFullList; i++) {
    lowClose = std::min(lowClose, main->m_aKLinesFull[i].m_fPriceClose);
    highClose = std::max(highClose, main->m_aKLinesFull[i].m_fPriceClose);
  }
  ASSERT_LT(highClose, 20.0f);
  auto rangeOf = [&](const wchar_t* name, float& lo, float& hi) {
    const T_IndexParam* index = f.view.FindIndexByName(name);
    if (!index || index->m_aIndexLines.IsEmpty() || !index->m_aIndexLines[0].m_pCurve) return false;
    return index->m_aIndexLines[0].m_pCurve->GetAxisRange(lo, hi) != FALSE;
  };
  // Each indicator in a sub-chart of its own, the second of each pair added over the first from the menu.
  struct T_Case
  {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;  // nullptr: alone
    const wchar_t* checked;
    float lo, hi;
  };
  const float tiny = 1.17549435e-38f;
  const T_Case cases[] = {
      {"the larger of two", L"BIG", L"SMALL", L"BIG", lowClose * 100, highClose * 100},
      {"the smaller of two", L"BIG", L"SMALL", L"SMALL", lowClose, highClose},
      {"below zero", L"NEG", nullptr, L"NEG", lowClose - 20, tiny},
      {"flat alone", L"FLAT", nullptr, L"FLAT", 5.0f, 5.0f},
      {"flat laid over another", L"BIG", L"FLAT", L"FLAT", 2.5f, 7.5f},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (INT_PTR i = f.view.GetSubRegions().GetSize() - 1; i >= 0; i--) f.view.ClearRegionIndexes(Sub(f, (int)i), false, true);
    ASSERT_EQ(f.view.PutIndexInSubRegion(c.first, false, 0), 1);
    if (c.second) {
      const CString second = c.second;
      f.view.SetPickedRegion(Sub(f, 0));
      f.view.m_fnChooseOverlayFormula = [second] { return GetChartFormulaEngine()->FindFormular(second); };
      f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdOverlayIndex, 0);
      ASSERT_EQ(NamesIn(f, Sub(f, 0)), (Names{c.first, c.second}));
    }
    const QImage picture = f.Picture();
    float lo = 0, hi = 0;
    ASSERT_TRUE(rangeOf(c.checked, lo, hi));
    EXPECT_FLOAT_EQ(lo, c.lo);
    EXPECT_FLOAT_EQ(hi, c.hi);
    if (c.second && CString(c.checked) == L"SMALL") {
      charttest::SavePng(picture, "KLineSubChartTwoScales.png");
      // The smaller indicator's line reaches the top quarter of the plot it shares with the larger one.
      const CChartCurve* curve = f.view.FindIndexByName(L"SMALL")->m_aIndexLines[0].m_pCurve;
      int y = 0;
      ASSERT_TRUE(curve->ValueToY(highClose, y, TRUE));
      const CRect plot = Sub(f, 0)->GetPlotRect();
      EXPECT_LT(y + Sub(f, 0)->GetRect().top, plot.top + plot.Height() / 4);
    }
  }
  // The main chart's average is read against the bars: it shares their range.
  float maLo = 0, maHi = 0, barsLo = 0, barsHi = 0;
  ASSERT_TRUE(rangeOf(L"MA", maLo, maHi));
  ASSERT_TRUE(f.view.GetKLineCurve()->GetAxisRange(barsLo, barsHi));
  EXPECT_FLOAT_EQ(maLo, barsLo);
  EXPECT_FLOAT_EQ(maHi, barsHi);
}

// An indicator's reference lines (RSI's fixed levels) are painted with the grid, before the curves: where a line of
// RSI crosses a level its own colour shows, and the dotted level only in the gaps between its curves.
TEST(KLineIndexTest, ReferenceLinesLieUnderTheIndicatorsCurves)
{
  CKLineFixture f(300);
  // The grid in colours of its own, told apart from the curves.
  f.view.SetIoViewColor(ESCXCoordinate, RGB(0, 120, 0));
  f.view.SetIoViewColor(ESCYCoordinate, RGB(0, 0, 120));
  f.Show(f.stock);
  CChartRegion* sub = Sub(f, 0);
  ASSERT_EQ(NamesIn(f, sub), (Names{L"RSI"}));
  CFormularContent* formula = nullptr;
  T_MerchNodeUserData* pData = f.Main();
  ASSERT_NE(pData, nullptr);
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i]->pRegion == sub) formula = pData->aIndexs[i]->m_pContent;
  ASSERT_NE(formula, nullptr);
  const int oldCount = formula->m_iLineCount;
  const float oldLine = formula->m_fLines[0];
  struct CRestore
  {
    CFormularContent* p;
    int count;
    float line;
    ~CRestore()
    {
      p->m_iLineCount = count;
      p->m_fLines[0] = line;
    }
  } restore{formula, oldCount, oldLine};

  // One level through the middle of the curves' range, where they cross it most.
  formula->m_iLineCount = 0;
  const QImage bare = f.Picture();
  CChartCurve* curve = sub->GetMainCurve();
  ASSERT_NE(curve, nullptr);
  float lo = 0, hi = 0;
  ASSERT_TRUE(curve->GetValueRange(lo, hi));
  ASSERT_LT(lo, hi);
  formula->m_iLineCount = 1;
  formula->m_fLines[0] = (lo + hi) / 2;
  int y = 0;
  ASSERT_TRUE(curve->ValueToY(formula->m_fLines[0], y, TRUE));
  sub->RegionToClientY(y);
  const QImage lined = f.Picture();
  charttest::SavePng(lined, "KLineReferenceLineUnderCurves.png");

  const QRgb level = qRgb(0, 0, 255), background = qRgb(0, 0, 0);
  const QRgb gridX = qRgb(0, 120, 0), gridY = qRgb(0, 0, 120);
  const CRect rc = sub->GetRect();
  int levelDots = 0, crossings = 0;
  for (int x = rc.left; x < rc.right; x++) {
    const QRgb before = bare.pixel(x, y), after = lined.pixel(x, y);
    if (after == level && before == background) levelDots++;
    // A curve's pixel (neither background nor grid) on a column of the dotted level.
    if (before == background || before == gridX || before == gridY || (x - rc.left) % 4 != 0) continue;
    crossings++;
    EXPECT_EQ(after, before) << "column " << x;
  }
  EXPECT_GT(levelDots, 10);
  ASSERT_GT(crossings, 0) << "no curve crosses the level on a dotted column; the check proves nothing";
}
