// Page and view navigation on the frame: the page history Esc walks, lock mode reaching every container and
// kept by the active page, copy and paste of a view with an empty buffer, closing all pages and the posted
// 0x567 that shows a hidden page.
#include <gtest/gtest.h>

#include <memory>

#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/ObserverMorvexLock.h"
#include "ioview/TavrinView.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

class MainFrameNavigationTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  CMPIChildFrame* Page(const wchar_t* name = L"")
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    page->SetCfmName(name);
    return page;
  }
};

TEST_F(MainFrameNavigationTest, HistoryKeepsOneEntryPerVisitAndGoesBackToLivePagesOnly)
{
  EXPECT_EQ(frame->PushPageHistory(nullptr), 0);
  CMPIChildFrame* a = Page();
  CMPIChildFrame* gone = Page();
  CMPIChildFrame* kline = Page(L"K线分析");
  CMPIChildFrame* b = Page();
  EXPECT_EQ(frame->PushPageHistory(a), 1);
  EXPECT_EQ(frame->PushPageHistory(a), 1);  // activated twice, recorded once
  EXPECT_EQ(frame->PushPageHistory(gone), 1);
  EXPECT_EQ(frame->PushPageHistory(kline), 0);  // chart system pages are not recorded
  EXPECT_EQ(frame->GetPageHistory().size(), 2u);
  gone->DestroyWindow();
  EXPECT_EQ(frame->PushPageHistory(b), 1);

  // Esc on b: b itself and the closed page are passed over, a comes up.
  ASSERT_EQ(frame->GetActivePage(), b);
  EXPECT_TRUE(frame->GoBackPage());
  EXPECT_EQ(frame->GetActivePage(), a);
  EXPECT_TRUE(frame->GetPageHistory().empty());
  EXPECT_FALSE(frame->GoBackPage());
  EXPECT_EQ(frame->GetActivePage(), a);

  frame->PushPageHistory(b);
  frame->ClearPageHistory();
  EXPECT_TRUE(frame->GetPageHistory().empty());
}

TEST_F(MainFrameNavigationTest, LockModeReachesEveryObserverAndIsKeptByTheActivePage)
{
  struct CObserver : CObserverMorvexLock
  {
    std::vector<BOOL> told;
    void OnMorvexLockChanged(BOOL bLocked) override { told.push_back(bLocked); }
  } one, two;
  frame->AddMorvexLockObserver(&one);
  frame->AddMorvexLockObserver(&two);
  CMPIChildFrame* first = Page();
  CMPIChildFrame* second = Page();
  ASSERT_FALSE(frame->IsLockMode());
  one.told.clear();  // the pages told their own lock state as they were read
  two.told.clear();

  Command(ID_LOCK_MODE);
  EXPECT_TRUE(frame->IsLockMode());
  EXPECT_TRUE(second->GetMorvexLock());
  EXPECT_FALSE(first->GetMorvexLock());
  Command(ID_LOCK_MODE);
  EXPECT_FALSE(frame->IsLockMode());
  EXPECT_FALSE(second->GetMorvexLock());
  EXPECT_EQ(one.told, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_EQ(two.told, (std::vector<BOOL>{TRUE, FALSE}));
  frame->RemoveMorvexLockObserver(&one);
  frame->RemoveMorvexLockObserver(&two);
}

TEST_F(MainFrameNavigationTest, CopyAndPasteWithoutAViewDoNothing)
{
  Page();
  Command(ID_EDIT_PASTE);  // nothing copied: nothing made
  EXPECT_EQ(frame->GetActiveIoView(), nullptr);
  Command(ID_EDIT_COPY);  // no active view: the buffer is emptied
  EXPECT_EQ(frame->GetCopiedViewCmd(), -1);
  EXPECT_TRUE(frame->GetCopiedViewXml().IsEmpty());
}

// The command of the first item of the menu, its sub-menus included, whose text begins with the text; 0 if none.
UINT MenuCommandOf(CMenu& menu, const CString& StrText)
{
  for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
    if (CMenu* sub = menu.GetSubMenu(pos)) {
      if (const UINT id = MenuCommandOf(*sub, StrText)) return id;
      continue;
    }
    CString text;
    menu.GetMenuString(pos, text, MF_BYPOSITION);
    if (text.Left(StrText.GetLength()) == StrText) return menu.GetMenuItemID(pos);
  }
  return 0;
}

TEST_F(MainFrameNavigationTest, CopyAndPasteOfTheEditMenuCopyTheActiveView)
{
  // By the items' own ids, whatever names the sources of this test see.
  const UINT copy = MenuCommandOf(*frame->GetMenu(), L"复制");
  const UINT paste = MenuCommandOf(*frame->GetMenu(), L"贴上");
  ASSERT_NE(copy, 0u);
  ASSERT_NE(paste, 0u);
  Page();
  CIoViewBase* clock = frame->CreateIoView(33391, TRUE, nullptr);
  ASSERT_NE(clock, nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), clock);
  Command(copy);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
  EXPECT_EQ(frame->GetCopiedViewCmd(), 33391);
  EXPECT_FALSE(frame->GetCopiedViewXml().IsEmpty());
  // Pasted into the empty page that is active now.
  CMPIChildFrame* other = Page();
  ASSERT_EQ(frame->GetActivePage(), other);
  Command(paste);
  CIoViewBase* pasted = frame->GetActiveIoView();
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted, clock);
  EXPECT_EQ(CMPIChildFrame::FindPageOf(pasted), other);
  EXPECT_EQ(pasted->GetRuntimeClass(), clock->GetRuntimeClass());
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// A view pasted into the container it was copied from takes the place of the view of its type there: one
// view, the new one, read from the copy.
TEST_F(MainFrameNavigationTest, PastingAViewOfATypeTheContainerHoldsReplacesIt)
{
  Page();
  CIoViewBase* clock = frame->CreateIoView(33391, TRUE, nullptr);
  ASSERT_NE(clock, nullptr);
  CIoViewManager* container = clock->GetIoViewManager();
  ASSERT_NE(container, nullptr);
  Command(ID_EDIT_COPY);
  ASSERT_EQ(frame->GetCopiedViewCmd(), 33391);
  const HWND old = clock->GetSafeHwnd();
  Command(ID_EDIT_PASTE);
  EXPECT_FALSE(IsWindow(old));
  ASSERT_EQ(container->GetIoViewCount(), 1);
  EXPECT_EQ(container->GetTabCount(), 1);
  CIoViewBase* pasted = container->GetIoView(0);
  ASSERT_NE(pasted, nullptr);
  EXPECT_NE(pasted->GetSafeHwnd(), old);
  EXPECT_EQ(frame->GetActiveIoView(), pasted);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameNavigationTest, ShowPageMessageShowsAHiddenPageAndCloseAllClosesEveryPage)
{
  CMPIChildFrame* page = Page();
  page->ShowWindow(SW_HIDE);
  ASSERT_FALSE(page->IsWindowVisible());
  EXPECT_EQ(frame->SendMessage(UM_MainFrame_ShowPage, (WPARAM)page->GetSafeHwnd(), 0), 1);
  EXPECT_TRUE(page->IsWindowVisible());

  Page();
  Command(35167);
  EXPECT_TRUE(frame->GetPages().empty());
}

}  // namespace
