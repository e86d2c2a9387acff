// The frame's system and named pages over the shipped page files: which command owns which page, a view
// shown in its system page with the group's merchandise and the page left behind in the history, named pages
// opened or made (secret) for their commands, the chart views of a page in their order, the page keys
// opening their pages, and the page split lock's command and update rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainFrame.h"
#include "common/ShortCutMgr.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/ReportTabClass.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/PagesFrameFixture.h"

namespace {

namespace fs = std::filesystem;

class NamedPagesTest : public CPagesFrameFixture
{
protected:
  NamedPagesTest() : CPagesFrameFixture({"报价列表", "K线分析", "分时走势"}) {}
  void SetUp() override
  {
    CPagesFrameFixture::SetUp();
    if (frame) frame->ClearPageHistory();
  }
  static bool IsOfCommand(CIoViewBase* view, int cmd)
  {
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(cmd);
    return view && record && view->GetRuntimeClass() == record->m_pIoViewClass;
  }
  // The views of a page's first main view.
  static int ViewCount(CMPIChildFrame* page)
  {
    CTavrinView* main = page->FindFirstMainView();
    return main ? main->GetIoViewManager().GetIoViewCount() : -1;
  }
  CCmdUI Update(UINT id)
  {
    CCmdUI ui(id, TRUE, FALSE, CString());
    frame->OnUpdateCmdUI(&ui);
    return ui;
  }
};

TEST_F(NamedPagesTest, CommandsKnowTheirSystemAndNamedPages)
{
  struct T_Case
  {
    int cmd;
    int systemIndex;
    const wchar_t* namedPage;  // null: no named page
    BOOL create;
    int serve;
  };
  const T_Case cases[] = {
      {33350, 2, L"分时走势", TRUE, 33350}, {33351, 1, L"K线分析", TRUE, 33351}, {33352, -1, L"闪电图", TRUE, 0},
      {33354, -1, L"K线分析", FALSE, 33350}, {33357, 0, nullptr, FALSE, 0},       {33369, 4, L"阶段排行", TRUE, 0},
      {33372, 7, L"套利报价表", TRUE, 33372}, {33373, 6, nullptr, FALSE, 0},      {33374, -1, nullptr, FALSE, 0},
  };
  for (const T_Case& c : cases)
  {
    EXPECT_EQ(CMainFrame::GetSystemPageIndex(c.cmd), c.systemIndex) << c.cmd;
    const T_NamedPageRecord* record = CMainFrame::FindNamedPage(c.cmd);
    ASSERT_EQ(record != nullptr, c.namedPage != nullptr) << c.cmd;
    if (!record) continue;
    EXPECT_EQ(record->m_StrName, CString(c.namedPage)) << c.cmd;
    EXPECT_EQ(record->m_bCreate, c.create) << c.cmd;
    EXPECT_EQ(record->m_iServeCmd, c.serve) << c.cmd;
  }
}

TEST_F(NamedPagesTest, SystemPagesOpenFromTheirFilesOnlyWhenAsked)
{
  EXPECT_EQ(frame->OpenSystemPage(33374, TRUE), nullptr);  // no system page for the single quote
  EXPECT_EQ(frame->ShowViewInPage(33374, nullptr, TRUE), nullptr);
  EXPECT_EQ(frame->OpenSystemPage(33351, FALSE), nullptr);
  EXPECT_EQ(frame->FindChartPage(FALSE), nullptr);

  CMPIChildFrame* kline = frame->OpenSystemPage(33351, TRUE);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(kline->GetCfmName(), CString(L"K线分析"));
  EXPECT_EQ(kline->GetSplitters().size(), 2u);  // read from its file, not made anew
  EXPECT_EQ(frame->IsLoadingLayout(), 0);
  EXPECT_EQ(frame->OpenSystemPage(33351, FALSE), kline);
  EXPECT_EQ(frame->FindChartPage(FALSE), kline);

  // Without a chart page open, the chart page asked for with creation is the time-sharing page.
  kline->DestroyWindow();
  CMPIChildFrame* trend = frame->FindChartPage(TRUE);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->GetCfmName(), CString(L"分时走势"));
}

TEST_F(NamedPagesTest, ShowViewInPageCarriesTheMerchandiseAndRecordsThePageLeft)
{
  CMerch* merch = hub.Merch(1, L"000001");
  ASSERT_NE(merch, nullptr);
  // Views follow their group only in lock mode, which the page turns on as it is read.
  std::string text = TempWorkDir::ReadFile("workspace/K线分析.cfm");
  if (const size_t at = text.find("MorvexLock=\"0\""); at != std::string::npos) text.replace(at, 14, "MorvexLock=\"1\"");
  TempWorkDir::WriteFile("workspace/K线分析.cfm", text);
  CMPIChildFrame* kline = frame->ShowViewInPage(33351, merch, TRUE);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(frame->GetActivePage(), kline);
  EXPECT_EQ(frame->GetPageHistory(), std::vector<HWND>{start->GetSafeHwnd()});
  // Every view of the page's group now shows it.
  std::vector<CIoViewBase*> charts;
  frame->CollectChartViews(charts, kline, -1);
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_TRUE(IsOfCommand(charts[0], 33351));
  EXPECT_EQ(charts[0]->GetMerch(), merch);
  EXPECT_EQ(frame->GetActivePageView(kline), charts[0]);

  // Back to the report's page: the chart page is never recorded.
  EXPECT_EQ(frame->ShowViewInPage(33357, nullptr, FALSE), start);
  EXPECT_EQ(frame->GetActivePage(), start);
  EXPECT_EQ(frame->GetPageHistory(), std::vector<HWND>{start->GetSafeHwnd()});
  // The K-line answers of a K-line view that is no chart yet: nothing shown, nothing sent.
  EXPECT_FALSE(frame->IsIndicatorShownInKLine(L"MACD", 0));
  frame->MDIActivate(kline);
  EXPECT_FALSE(frame->IsIndicatorShownInKLine(L"MACD", 0));
  frame->SendToKLineView(-1);
  EXPECT_EQ(frame->GetActivePage(), kline);
}

TEST_F(NamedPagesTest, NamedPageIsMadeOnceWithOneViewAndKeptSecret)
{
  const size_t pagesBefore = CCfmManager::GetOpenPageFrames().size();
  EXPECT_EQ(frame->OpenNamedPage(33352), 1);
  CMPIChildFrame* tick = frame->GetActivePage();
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->GetCfmName(), CString(L"闪电图"));
  ASSERT_EQ(ViewCount(tick), 1);
  EXPECT_TRUE(IsOfCommand(frame->GetActiveIoView(), 33352));
  T_CfmFileInfo info;
  ASSERT_TRUE(Pages().FindCfm(L"闪电图", &info));
  EXPECT_TRUE(info.m_bSecret);
  EXPECT_TRUE(fs::exists(platform::NativePath(info.m_strPath.GetString())));
  EXPECT_EQ(frame->GetPageHistory(), std::vector<HWND>{start->GetSafeHwnd()});

  // Asked again: the same page, no second one.
  frame->MDIActivate(start);
  EXPECT_EQ(frame->OpenNamedPage(33352), 1);
  EXPECT_EQ(frame->GetActivePage(), tick);
  EXPECT_EQ(CCfmManager::GetOpenPageFrames().size(), pagesBefore + 1);

  // A named page that is not made when missing, and a command without one.
  EXPECT_EQ(frame->OpenNamedPage(33358), 0);
  EXPECT_EQ(frame->OpenNamedPage(33374), 0);
  EXPECT_EQ(CCfmManager::GetOpenPageFrames().size(), pagesBefore + 1);
  EXPECT_FALSE(Pages().FindCfm(L"热点挖掘"));

  // A command served by a system page brings its view up there.
  EXPECT_EQ(frame->OpenNamedPage(33351), 1);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"K线分析"));
  EXPECT_TRUE(IsOfCommand(frame->GetActiveIoView(), 33351));
}

TEST_F(NamedPagesTest, ChartViewsComeTimeSharingFirstAndVisibleBeforeHidden)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewBase* kline = frame->CreateIoView(33351, TRUE, nullptr);
  CIoViewBase* report = frame->CreateIoView(33357, TRUE, nullptr);
  CIoViewBase* trend = frame->CreateIoView(33350, TRUE, nullptr);
  ASSERT_TRUE(kline && report && trend);
  std::vector<CIoViewBase*> charts;
  frame->CollectChartViews(charts, page, -1);
  EXPECT_EQ(charts, (std::vector<CIoViewBase*>{trend, kline}));

  // The K-line tab shown: the visible K-line view comes before the hidden time-sharing view.
  frame->CreateIoView(33351, TRUE, nullptr);
  charts.clear();
  frame->CollectChartViews(charts, page, -1);
  EXPECT_EQ(charts, (std::vector<CIoViewBase*>{kline, trend}));
  EXPECT_EQ(frame->FindFirstChartView(page, nullptr), kline);
  EXPECT_EQ(frame->GetChartView(trend), trend);
  EXPECT_EQ(frame->GetChartView(report), kline);
  EXPECT_EQ(frame->GetChartView(nullptr), nullptr);

  // A group asked for comes first, even hidden; the other group's visible view follows.
  frame->SendMessage(WM_COMMAND, 34011, 0);  // a second pane on the right
  CIoViewBase* other = frame->CreateIoView(33350, TRUE, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other->GetIoViewManager(), kline->GetIoViewManager());
  other->GetIoViewManager()->SetGroupId(2);
  ASSERT_EQ(other->GetGroupId(), 2);
  charts.clear();
  frame->CollectChartViews(charts, page, kline->GetGroupId());
  EXPECT_EQ(charts, (std::vector<CIoViewBase*>{kline, trend, other}));
  charts.clear();
  frame->CollectChartViews(charts, page, 2);
  EXPECT_EQ(charts, (std::vector<CIoViewBase*>{other, kline, trend}));
  EXPECT_EQ(frame->FindFirstChartView(page, other), other);
}

TEST_F(NamedPagesTest, PageKeysOpenTheirPagesByName)
{
  CShortCutMgr* keys = CShortCutMgr::Instance();
  keys->SetByKey(CMultiString(L"K线分析", L"1", L"113"));
  EXPECT_TRUE(frame->RunShortcutKey(113));  // F2
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"K线分析"));
  keys->SetByKey(CMultiString(L"", L"0", L"113"));
  EXPECT_FALSE(frame->RunShortcutKey(113));
}

TEST_F(NamedPagesTest, SplitLockFollowsThePageAndItsFile)
{
  // Its update rule, case by case: no page, a page, a zoomed page, a page whose file locks its layout.
  start->DestroyWindow();
  EXPECT_FALSE(Update(35166).m_bEnabled);
  CMPIChildFrame* page = frame->OpenNewPage(FALSE);
  ASSERT_NE(page, nullptr);
  CCmdUI ui = Update(35166);
  EXPECT_TRUE(ui.m_bEnabled);
  EXPECT_EQ(ui.m_strText, CString(L"锁定页面设置"));
  frame->SendMessage(WM_COMMAND, 34005, 0);  // zoom
  ASSERT_TRUE(page->IsViewMaximized());
  EXPECT_FALSE(Update(35166).m_bEnabled);
  frame->SendMessage(WM_COMMAND, 34005, 0);
  EXPECT_TRUE(Update(35166).m_bEnabled);

  // The page has no split lock: the command changes nothing, and the split and close-pane commands stay offered.
  CIoViewBase* view = frame->CreateIoView(33357, TRUE, nullptr);
  ASSERT_NE(view, nullptr);
  const UINT layoutCommands[] = {33566, 33568, 33570, 34008, 34011, 34012, 34013, 32773, 32776, 32778};
  for (int round = 0; round < 2; ++round) {
    frame->SendMessage(WM_COMMAND, 35166, 0);
    EXPECT_FALSE(page->IsLockSplit());
    EXPECT_FALSE(view->IsLockSplit());
    for (UINT id : layoutCommands) EXPECT_TRUE(Update(id).m_bEnabled) << id;
  }

  ASSERT_TRUE(Pages().SaveActiveCfmAs(L"锁定页"));
  T_CfmFileInfo info;
  ASSERT_TRUE(Pages().FindCfm(L"锁定页", &info));
  info.m_bLockSplit = true;
  ASSERT_TRUE(Pages().UpdateUserCfmAttributes(info));
  EXPECT_FALSE(Update(35166).m_bEnabled);
  frame->SendMessage(WM_COMMAND, 35166, 0);
  EXPECT_FALSE(page->IsLockSplit());
}

// The report tab-class commands (46079 to 46085) change the active page's content; the lock command before them
// locks nothing, so they open a report and switch its class.
TEST_F(NamedPagesTest, ReportTabClassCommandsActAfterTheLockCommand)
{
  ResetSimpleTabClasses();
  T_SimpleTabClass hk;
  hk.m_iId = 2;
  hk.m_StrName = L"港股";
  GetSimpleTabClasses()[2] = hk;
  T_SimpleTabClass other;
  other.m_iId = 1;
  other.m_StrName = L"沪深";
  GetSimpleTabClasses()[1] = other;
  struct Forget
  {
    ~Forget() { ResetSimpleTabClasses(); }
  } forget;
  start->DestroyWindow();
  CMPIChildFrame* page = frame->OpenNewPage(FALSE);
  ASSERT_NE(page, nullptr);
  const auto reportOnPage = [&] { return dynamic_cast<CIoViewReport*>(frame->FindIoViewInPage(33357, page, FALSE, TRUE, -1)); };
  frame->SendMessage(WM_COMMAND, 35166, 0);
  ASSERT_FALSE(page->IsLockSplit());
  frame->SendMessage(WM_COMMAND, 46081, 0);
  CIoViewReport* report = reportOnPage();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(frame->GetActiveIoView(), report);
  EXPECT_EQ(report->GetTabClassId(), 2);
  frame->SendMessage(WM_COMMAND, 35166, 0);
  frame->SendMessage(WM_COMMAND, 46080, 0);
  EXPECT_EQ(report->GetTabClassId(), 1);
}

TEST_F(NamedPagesTest, EnterInATimeSharingChartBringsUpTheKLinePageOfItsMerchandise)
{
  CMerch* merch = hub.Merch(1, L"000001");
  ASSERT_NE(merch, nullptr);
  std::string text = TempWorkDir::ReadFile("workspace/K线分析.cfm");
  if (const size_t at = text.find("MorvexLock=\"0\""); at != std::string::npos) text.replace(at, 14, "MorvexLock=\"1\"");
  TempWorkDir::WriteFile("workspace/K线分析.cfm", text);
  // The shipped page holds the real chart.
  CMPIChildFrame* trendPage = frame->ShowViewInPage(33350, merch, TRUE);
  ASSERT_NE(trendPage, nullptr);
  CIoViewBase* trend = frame->FindIoViewInPage(33350, trendPage, FALSE, TRUE, -1);
  ASSERT_NE(trend, nullptr);
  EXPECT_STREQ(trend->GetRuntimeClass()->m_lpszClassName, "CIoViewTrend");
  trend->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
  ASSERT_EQ(trend->GetMerch(), merch);
  CTavrinView* main = trendPage->FindFirstMainView();
  ASSERT_NE(main, nullptr);
  // The chart must be the current view of its main view.
  CIoViewManager& views = main->GetIoViewManager();
  for (int i = 0; i < views.GetIoViewCount(); ++i)
    if (views.GetIoView(i) == trend) views.SelectIoView(i);
  MSG enter{};
  enter.hwnd = trend->GetSafeHwnd();
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_TRUE(static_cast<CWnd*>(main)->PreTranslateMessage(&enter));
  CMPIChildFrame* kline = frame->GetActivePage();
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(kline->GetCfmName(), CString(L"K线分析"));
  std::vector<CIoViewBase*> charts;
  frame->CollectChartViews(charts, kline, -1);
  ASSERT_FALSE(charts.empty());
  EXPECT_EQ(charts[0]->GetMerch(), merch);
}

}  // namespace
