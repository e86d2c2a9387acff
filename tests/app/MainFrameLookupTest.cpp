// The frame's view look-ups over pages of stand-in views and reports: the candidate tiers of FindIoView and
// its flags, FindIoViewInPage's preference for the page's current view, the report of a tabbed page's hidden
// tab, a group's merchandise, and where ShowBlockInReport shows a block (and the zoom it undoes).
#include <gtest/gtest.h>

#include <memory>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

constexpr int KLookupKLine = 33351;
constexpr int KReport = 33357;
constexpr int KSingle = 33374;

class MainFrameLookupTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { frametest::StopFrame(frame); }

  // A page with one empty main view, active.
  CMPIChildFrame* Page() { return frame->OpenNewPage(TRUE); }
  static CTavrinView* Main(CMPIChildFrame* page) { return page->GetActiveMainViewPtr(); }
  // A second main view beside the page's active one, with its container in a group.
  CTavrinView* Split(CMPIChildFrame* page, int group)
  {
    CTavrinView* added = Main(page)->SplitView(ELIRight, 0.5);
    if (added) added->GetIoViewManager().SetGroupId(group);
    return added;
  }
  // A page whose main view, in group 4, holds a K-line stand-in showing "600000"; *first is "000001".
  CMPIChildFrame* PageWithGroupFourShowing(CMerch*& first, CMerch*& other)
  {
    first = other = nullptr;
    if (!hub->m_MerchManager.FindMerch(L"000001", 0, first) || !hub->m_MerchManager.FindMerch(L"600000", 0, other))
      return nullptr;
    CMPIChildFrame* page = Page();
    Main(page)->GetIoViewManager().SetGroupId(4);
    CIoViewBase* kline = View(Main(page), KLookupKLine);
    if (!kline) return nullptr;
    hub->OnViewMerchChanged(kline, other);
    return kline->GetMerch() == other ? page : nullptr;
  }
  CIoViewBase* View(CTavrinView* main, int cmd)
  {
    return frame->CreateIoView(cmd, TRUE, &main->GetIoViewManager());
  }
  // Makes the main view the page's active one and its view the container's current one.
  void Activate(CIoViewBase* view)
  {
    CMPIChildFrame* page = CMPIChildFrame::FindPageOf(view);
    frame->MDIActivate(page);
    CIoViewManager* container = view->GetIoViewManager();
    container->SelectIoView(container->FindIoView(view));
    page->SetActiveMainView(container->GetParent());
  }
  static T_BlockDesc Block(const wchar_t* name)
  {
    T_BlockDesc block;
    block.m_eType = EBTSysBlock;
    block.m_StrBlockName = name;
    return block;
  }
};

TEST_F(MainFrameLookupTest, SourceOfGroupZeroWithSameGroupAnswersOnlyForItself)
{
  CMPIChildFrame* page = Page();
  Main(page)->GetIoViewManager().SetGroupId(0);
  CIoViewBase* kline = View(Main(page), KLookupKLine);
  CTavrinView* other = Split(page, 1);
  View(other, KReport);
  CIoViewBase* otherKLine = View(other, KLookupKLine);
  ASSERT_TRUE(kline && otherKLine);

  EXPECT_EQ(frame->FindIoView(KLookupKLine, kline, TRUE, FALSE, FALSE, FALSE, FALSE), kline);
  EXPECT_EQ(frame->FindIoView(KReport, kline, TRUE, FALSE, FALSE, FALSE, FALSE), nullptr);
  EXPECT_EQ(frame->FindIoView(KReport, kline, TRUE, FALSE, FALSE, FALSE, TRUE), nullptr);
  // Without sameGroup the other container's report is found.
  EXPECT_NE(frame->FindIoView(KReport, kline, FALSE, FALSE, FALSE, FALSE, FALSE), nullptr);
  // An unknown command has no record.
  EXPECT_EQ(frame->FindIoView(1, kline, FALSE, FALSE, FALSE, FALSE, FALSE), nullptr);
}

TEST_F(MainFrameLookupTest, WithoutSourceTheActiveContainerComesFirstThenVisibleViews)
{
  CMPIChildFrame* first = Page();
  CIoViewBase* hiddenKLine = View(Main(first), KLookupKLine);
  View(Main(first), KSingle);  // the K-line's tab goes behind it
  CMPIChildFrame* second = Page();
  Main(second)->GetIoViewManager().SetGroupId(2);
  CIoViewBase* activeKLine = View(Main(second), KLookupKLine);
  CIoViewBase* single = View(Main(second), KSingle);
  ASSERT_TRUE(hiddenKLine && activeKLine && single);
  Activate(single);
  ASSERT_EQ(frame->GetActiveIoView(), single);

  struct Case
  {
    const char* what;
    BOOL sameGroup, samePage, otherContainer;
    CIoViewBase* expected;
  };
  const Case cases[] = {
      {"no flags: the active view's container", FALSE, FALSE, FALSE, activeKLine},
      {"samePage", FALSE, TRUE, FALSE, nullptr},
      {"sameGroup", TRUE, FALSE, FALSE, nullptr},
      {"otherContainer", FALSE, FALSE, TRUE, nullptr},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(frame->FindIoView(KLookupKLine, nullptr, c.sameGroup, FALSE, c.samePage, c.otherContainer, FALSE), c.expected)
        << c.what;
    // A source that is no registered view counts as none.
    CIoViewBase* stale = reinterpret_cast<CIoViewBase*>(&owner);
    EXPECT_EQ(frame->FindIoView(KLookupKLine, stale, c.sameGroup, FALSE, c.samePage, c.otherContainer, FALSE), c.expected)
        << c.what;
  }
  // Outside the active container the visible view comes before the hidden one.
  CTavrinView* right = Split(second, 2);
  CIoViewBase* visibleKLine = View(right, KLookupKLine);
  Activate(single);
  activeKLine->DestroyWindow();
  ASSERT_FALSE(hiddenKLine->IsWindowVisible());
  EXPECT_EQ(frame->FindIoView(KLookupKLine, nullptr, FALSE, FALSE, FALSE, FALSE, FALSE), visibleKLine);
  EXPECT_EQ(frame->FindIoView(KLookupKLine, nullptr, FALSE, TRUE, FALSE, FALSE, FALSE), visibleKLine);
  EXPECT_EQ(frame->FindIoView(KLookupKLine, nullptr, FALSE, FALSE, TRUE, FALSE, FALSE), nullptr);  // samePage
}

TEST_F(MainFrameLookupTest, OtherContainerNeverGivesTheSourcesContainer)
{
  // Pages first: a new page tells every container the lock state, which clears the groups.
  CMPIChildFrame* elsewhere = Page();
  CIoViewBase* farReport = View(Main(elsewhere), KReport);
  CMPIChildFrame* page = Page();
  Main(page)->GetIoViewManager().SetGroupId(1);
  CIoViewBase* kline = View(Main(page), KLookupKLine);
  CIoViewBase* ownReport = View(Main(page), KReport);
  CTavrinView* right = Split(page, 1);
  CIoViewBase* otherReport = View(right, KReport);
  ASSERT_TRUE(kline && ownReport && otherReport && farReport);

  EXPECT_EQ(frame->FindIoView(KReport, kline, FALSE, FALSE, FALSE, FALSE, FALSE), ownReport);
  EXPECT_EQ(frame->FindIoView(KReport, kline, FALSE, FALSE, FALSE, TRUE, FALSE), otherReport);
  EXPECT_EQ(frame->FindIoView(KReport, kline, TRUE, FALSE, TRUE, TRUE, TRUE), otherReport);
  // Whatever kind and flags, the answer never lies in the source's container.
  for (int cmd : {KLookupKLine, KReport, KSingle})
    for (BOOL derived : {FALSE, TRUE})
      for (BOOL samePage : {FALSE, TRUE})
      {
        CIoViewBase* found = frame->FindIoView(cmd, kline, FALSE, FALSE, samePage, TRUE, derived);
        EXPECT_TRUE(!found || found->GetIoViewManager() != kline->GetIoViewManager()) << cmd;
      }
  // With the other container gone, only the far page's report is left, and not in the same page.
  right->GetIoViewManager().DestroyWindow();
  EXPECT_EQ(frame->FindIoView(KReport, kline, FALSE, FALSE, FALSE, TRUE, FALSE), farReport);
  EXPECT_EQ(frame->FindIoView(KReport, kline, FALSE, FALSE, TRUE, TRUE, FALSE), nullptr);
}

TEST_F(MainFrameLookupTest, FindIoViewInPagePrefersThePagesCurrentView)
{
  CMPIChildFrame* page = Page();
  CTavrinView* right = Split(page, 1);
  CIoViewBase* first = View(Main(page), KReport);
  CIoViewBase* current = View(right, KReport);
  ASSERT_TRUE(first && current);
  Activate(current);
  EXPECT_EQ(frame->FindIoViewInPage(KReport, page, FALSE, FALSE, -1), current);
  EXPECT_EQ(frame->FindIoViewInPage(KReport, nullptr, TRUE, TRUE, 1), current);
  Activate(first);
  EXPECT_EQ(frame->FindIoViewInPage(KReport, nullptr, FALSE, FALSE, -1), first);
  EXPECT_EQ(frame->FindIoViewInPage(KLookupKLine, page, FALSE, FALSE, -1), nullptr);
  EXPECT_EQ(frame->FindIoViewInPage(1, page, FALSE, FALSE, -1), nullptr);
}

TEST_F(MainFrameLookupTest, ReportInAHiddenTabIsNotFound)
{
  CMPIChildFrame* page = Page();
  CTavrinView* second = page->InsertViewToLayout(Main(page), ELITab, 0.5);
  ASSERT_NE(second, nullptr);
  CIoViewBase* report = View(second, KReport);
  ASSERT_NE(report, nullptr);
  ASSERT_FALSE(report->IsWindowVisible());
  EXPECT_EQ(frame->FindReportInActivePage(), nullptr);
  // A report in the shown tab is found.
  CIoViewBase* shown = View(page->FindFirstMainView(), KReport);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(frame->FindReportInActivePage(), shown);
  EXPECT_EQ(frame->FindViewOfClassInActivePage(nullptr), nullptr);
}

TEST_F(MainFrameLookupTest, GroupMerchandise)
{
  CMerch* first = nullptr;
  CMerch* other = nullptr;
  ASSERT_NE(PageWithGroupFourShowing(first, other), nullptr);

  struct Case
  {
    int group;
    BOOL result;
    CMerch* merch;
  };
  const Case cases[] = {{0, FALSE, nullptr}, {-1, FALSE, nullptr}, {4, TRUE, other}, {9, TRUE, first}};
  for (const Case& c : cases)
  {
    CMerch* merch = reinterpret_cast<CMerch*>(&owner);
    EXPECT_EQ(frame->FindGroupMerch(c.group, merch), c.result) << c.group;
    EXPECT_EQ(merch, c.merch) << c.group;
  }
}

TEST_F(MainFrameLookupTest, ANewViewOfAGroupTakesTheGroupsMerchandise)
{
  CMerch* first = nullptr;
  CMerch* other = nullptr;
  CMPIChildFrame* page = PageWithGroupFourShowing(first, other);
  ASSERT_NE(page, nullptr);

  // Empty containers: one in the group, one of group 0 and one of a group no view shows.
  struct Case
  {
    const char* what;
    int group;
    CMerch* expected;
  };
  const Case cases[] = {{"same group", 4, other}, {"group 0", 0, first}, {"unused group", 7, first}};
  for (const Case& c : cases)
  {
    CTavrinView* empty = Split(page, c.group);
    ASSERT_NE(empty, nullptr) << c.what;
    ASSERT_EQ(empty->GetIoViewManager().GetCurrentMerch(), nullptr) << c.what;
    CIoViewBase* created = View(empty, KLookupKLine);
    ASSERT_NE(created, nullptr) << c.what;
    EXPECT_EQ(created->GetMerch(), c.expected) << c.what;
  }
}

TEST_F(MainFrameLookupTest, ShowBlockInReportPicksTheReportThatBelongsWithTheActiveView)
{
  CMPIChildFrame* page = Page();
  CTavrinView* left = Main(page);
  left->GetIoViewManager().SetGroupId(3);
  CIoViewBase* kline = View(left, KLookupKLine);
  CTavrinView* right = Split(page, 3);
  auto* groupReport = dynamic_cast<CIoViewReport*>(View(right, KReport));
  CTavrinView* third = right->SplitView(ELIBottom, 0.5);
  third->GetIoViewManager().SetGroupId(5);
  auto* otherReport = dynamic_cast<CIoViewReport*>(View(third, KReport));
  ASSERT_TRUE(kline && groupReport && otherReport);

  // An active report takes the block, even with other reports shown.
  Activate(otherReport);
  EXPECT_EQ(frame->ShowBlockInReport(Block(L"甲")), otherReport);
  EXPECT_EQ(otherReport->GetBlockDesc().m_StrBlockName, CString(L"甲"));
  // An active K-line view of group 3: the report of group 3 in another container.
  Activate(kline);
  EXPECT_EQ(frame->ShowBlockInReport(Block(L"乙")), groupReport);
  EXPECT_EQ(groupReport->GetBlockDesc().m_StrBlockName, CString(L"乙"));
  // Group 0: the page's report (the first in registration order).
  left->GetIoViewManager().SetGroupId(0);
  Activate(kline);
  EXPECT_EQ(frame->ShowBlockInReport(Block(L"丙")), groupReport);
}

TEST_F(MainFrameLookupTest, ShowBlockInReportMakesOneWhenThereIsNone)
{
  CMPIChildFrame* page = Page();
  Main(page)->GetIoViewManager().SetGroupId(0);
  CIoViewBase* kline = View(Main(page), KLookupKLine);
  Activate(kline);
  CIoViewReport* made = frame->ShowBlockInReport(Block(L"丁"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetIoViewManager(), kline->GetIoViewManager());
  EXPECT_EQ(made->GetBlockDesc().m_StrBlockName, CString(L"丁"));
}

TEST_F(MainFrameLookupTest, ShowBlockInReportUndoesTheZoomThatHidesTheReport)
{
  CMPIChildFrame* page = Page();
  CTavrinView* left = Main(page);
  left->GetIoViewManager().SetGroupId(2);
  CIoViewBase* kline = View(left, KLookupKLine);
  CTavrinView* right = Split(page, 2);
  CIoViewBase* report = View(right, KReport);
  ASSERT_TRUE(kline && report);
  Activate(kline);
  ASSERT_TRUE(frame->ToggleMaximizeView(left));
  ASSERT_EQ(page->GetMaximizedView(), left);
  ASSERT_FALSE(report->IsWindowVisible());

  EXPECT_EQ(frame->ShowBlockInReport(Block(L"戊")), report);
  EXPECT_FALSE(page->IsViewMaximized());
  EXPECT_TRUE(report->IsWindowVisible());
}

}  // namespace

namespace {

TEST_F(MainFrameLookupTest, ShowChartViewLooksInTheChartPageAndZoomsItsPane)
{
  constexpr int KTrendPrice = 33354;
  CMPIChildFrame* chartPage = Page();
  // The K-line system page is open: it is the chart page searched after the active one.
  CString klinePage;
  ASSERT_TRUE(CCfmManager::GetDefaultCfmName(1, klinePage));
  chartPage->SetCfmName(klinePage);
  CTavrinView* left = Main(chartPage);
  View(left, KLookupKLine);
  CTavrinView* right = Split(chartPage, 1);
  CIoViewBase* chart = View(right, KTrendPrice);
  CMPIChildFrame* page = Page();
  CIoViewBase* active = View(Main(page), KReport);
  ASSERT_TRUE(chart && active);
  Activate(active);
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch));
  hub->OnViewMerchChanged(active, merch);

  EXPECT_TRUE(frame->ShowChartView(KTrendPrice, 0));
  EXPECT_EQ(chart->GetMerch(), merch);
  EXPECT_TRUE(chartPage->IsViewMaximized());
  EXPECT_EQ(chartPage->GetMaximizedView(), right);
}

}  // namespace
