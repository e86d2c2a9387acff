// Which merchandise the views of a page show as it changes: the views of one page that share a group follow
// one merchandise however it changed (a typed code, PageUp, a chart page asked for from another page, a
// view made on a command), and a page that comes up (opened from its file, made new) shows the merchandise
// of the user's view, not the one saved in its file.
#include <gtest/gtest.h>

#include <vector>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewExpTrend.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/PagesFrameFixture.h"

namespace {

constexpr int KCmdKLine = 33351, KCmdTrend = 33350, KCmdBrokerIo = 33376;

class PageMerchandiseFlowTest : public CPagesFrameFixture
{
protected:
  PageMerchandiseFlowTest() : CPagesFrameFixture({"报价列表", "K线分析", "分时走势", "多股同列", "F10资料", "分时大盘"}) {}
  CMerch* Merch(const wchar_t* code) { return hub.Merch(0, code); }
  // The views of a page that sit in a container (the cells of a multi-view host are not counted).
  std::vector<CIoViewBase*> ViewsOf(CMPIChildFrame* page)
  {
    std::vector<CIoViewBase*> views;
    const auto& all = hub.hub.GetIoViews();
    for (int i = 0; i < all.GetSize(); ++i)
    {
      auto* view = dynamic_cast<CIoViewBase*>(all[i]);
      if (view && view->GetIoViewManager() && CMPIChildFrame::FindPageOf(view) == page) views.push_back(view);
    }
    return views;
  }
  // The views of the page that show another merchandise than merch, by class name (empty: all show it). The
  // expanded trend shows the index of what it is given and is left out.
  std::vector<std::string> NotShowing(CMPIChildFrame* page, CMerch* merch)
  {
    std::vector<std::string> others;
    for (CIoViewBase* view : ViewsOf(page))
      if (view->GetMerch() != merch && !dynamic_cast<CIoViewExpTrend*>(view))
        others.push_back(view->GetRuntimeClass()->m_lpszClassName);
    return others;
  }
  CIoViewBase* ViewOf(CMPIChildFrame* page, int cmd)
  {
    return frame->FindIoViewInPage(cmd, page, FALSE, TRUE, -1);
  }
  // The K-line page, opened from its file (it keeps lock mode), then left for two pages that do not.
  CMPIChildFrame* KLinePageLeftForUnlockedPages()
  {
    CMPIChildFrame* kline = frame->OpenSystemPage(KCmdKLine, TRUE);
    if (!kline || !kline->GetMorvexLock()) return nullptr;
    Pages().OpenCfm(L"多股同列", false, 0);
    Pages().OpenCfm(L"F10资料", false, 0);
    if (frame->IsLockMode()) return nullptr;
    return kline;
  }
};

TEST_F(PageMerchandiseFlowTest, TheViewsOfALockedPageFollowEveryChangeAfterUnlockedPagesWereShown)
{
  CMPIChildFrame* kline = KLinePageLeftForUnlockedPages();
  ASSERT_NE(kline, nullptr);
  ASSERT_GE(ViewsOf(kline).size(), 3u);
  frame->MDIActivate(kline);
  EXPECT_TRUE(frame->IsLockMode());  // the page's own lock mode, at once
  CIoViewBase* chart = ViewOf(kline, KCmdKLine);
  ASSERT_NE(chart, nullptr);
  frame->ActivatePage(kline);
  kline->SetActiveMainView(chart->GetParentTavrinView());
  ASSERT_EQ(frame->GetActiveIoView(), chart);

  // A code typed while the chart is active.
  frame->ShowWizardMerch(Merch(L"600001"));
  EXPECT_EQ(NotShowing(kline, Merch(L"600001")), std::vector<std::string>{});

  // PageUp and its release in the chart: the merchandise before it in the market.
  MSG key{};
  key.hwnd = chart->GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_PRIOR;
  chart->PreTranslateMessage(&key);
  key.message = WM_KEYUP;
  chart->PreTranslateMessage(&key);
  EXPECT_EQ(chart->GetMerch(), Merch(L"600000"));
  EXPECT_EQ(NotShowing(kline, Merch(L"600000")), std::vector<std::string>{});

  // A view made on a command in the chart's container shows it as well.
  CIoViewBase* broker = frame->CreateIoView(KCmdBrokerIo, TRUE, chart->GetIoViewManager());
  ASSERT_NE(broker, nullptr);
  EXPECT_EQ(broker->GetMerch(), Merch(L"600000"));
}

TEST_F(PageMerchandiseFlowTest, AChartPageAskedForFromAnotherPageShowsTheMerchandiseInAllItsViews)
{
  CMPIChildFrame* kline = KLinePageLeftForUnlockedPages();
  ASSERT_NE(kline, nullptr);
  CMPIChildFrame* from = frame->GetActivePage();
  ASSERT_NE(from, kline);
  // What Enter on a cell of the nine charts does: the chart page of the cells' kind, and its chart.
  CMerch* chosen = Merch(L"600002");
  ASSERT_EQ(frame->ShowViewInPage(KCmdKLine, chosen, FALSE), kline);
  EXPECT_EQ(frame->GetActivePage(), kline);
  EXPECT_EQ(NotShowing(kline, chosen), std::vector<std::string>{});
}

TEST_F(PageMerchandiseFlowTest, APageThatComesUpShowsTheUsersMerchandiseNotTheOneItSaved)
{
  // The user's view: the time-sharing chart of its page, on 600002.
  CMPIChildFrame* trend = frame->ShowViewInPage(KCmdTrend, Merch(L"600002"), TRUE);
  ASSERT_NE(trend, nullptr);
  ASSERT_EQ(frame->GetActiveIoView() ? frame->GetActiveIoView()->GetMerch() : nullptr, Merch(L"600002"));

  // Pages saved on "600000", opened as 开启屏幕 opens them.
  for (const wchar_t* name : {L"分时大盘", L"F10资料"})
  {
    SCOPED_TRACE(CString(name).GetString());
    frame->MDIActivate(trend);
    CMPIChildFrame* page = Pages().OpenCfm(name, true, 0);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(ViewsOf(page).empty());
    EXPECT_EQ(NotShowing(page, Merch(L"600002")), std::vector<std::string>{});
  }

  // A new page's time-sharing chart.
  frame->MDIActivate(trend);
  CMPIChildFrame* made = frame->OpenNewPage(FALSE);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(ViewsOf(made).size(), 1u);
  EXPECT_EQ(NotShowing(made, Merch(L"600002")), std::vector<std::string>{});
}

// The panels of one merchandise that the view menu and Alt+digit make in the user's container show the
// stock the user is on: none of them may open blank.
TEST_F(PageMerchandiseFlowTest, APanelMadeOnACommandShowsTheMerchandiseOfItsContainer)
{
  CMPIChildFrame* trend = frame->ShowViewInPage(KCmdTrend, Merch(L"600002"), TRUE);
  ASSERT_NE(trend, nullptr);
  CIoViewBase* chart = ViewOf(trend, KCmdTrend);
  ASSERT_NE(chart, nullptr);
  // A listed company with a quote page and fundamentals: what the quote and fundamentals panels take.
  Merch(L"600002")->m_iInt8 |= CMerchInfo::KInfoFlagQuotePage;
  Merch(L"600002")->m_iInt7 = 1;
  struct Case
  {
    int cmd;
    const char* what;
  };
  for (const Case& c : {Case{33374, "个股报价"}, Case{33375, "简易报价"}, Case{KCmdBrokerIo, "券商进出"},
                        Case{33384, "基础数据"}})
  {
    SCOPED_TRACE(c.what);
    CIoViewBase* panel = frame->CreateIoView(c.cmd, TRUE, chart->GetIoViewManager());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetMerch(), Merch(L"600002"));
  }
}

// A container keeps the group it belongs to however often lock mode is said to be off: pages read one after
// another each tell their own state.
TEST_F(PageMerchandiseFlowTest, AContainerKeepsItsGroupWhenLockModeIsSaidOffAgain)
{
  CMPIChildFrame* kline = frame->OpenSystemPage(KCmdKLine, TRUE);
  ASSERT_NE(kline, nullptr);
  CIoViewBase* chart = ViewOf(kline, KCmdKLine);
  ASSERT_NE(chart, nullptr);
  const int group = chart->GetGroupId();
  ASSERT_GT(group, 0);
  for (int i = 0; i < 3; ++i) frame->SetLockMode(FALSE);
  EXPECT_EQ(chart->GetGroupId(), 0);
  EXPECT_EQ(chart->GetMemberGroupId(), group);
  frame->SetLockMode(TRUE);
  EXPECT_EQ(chart->GetGroupId(), group);
}

}  // namespace
