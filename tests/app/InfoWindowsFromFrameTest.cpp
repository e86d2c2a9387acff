// The information windows as the main frame opens them: a click on an announcement of the status bar's strip
// opens the browser and notice dialog with it; F10 opens the F10 window on the active view's merchandise, and
// F10 with the window open brings it to the merchandise of the active view.

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "controls/statusbar/StatusBarEx.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgF10.h"
#include "ui/DlgIE.h"

namespace {

class InfoWindowsFromFrameTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    frame = frametest::StartFrame(hub.get());
    ASSERT_TRUE(frame);
  }
  void TearDown() override
  {
    if (auto* f10 = hub ? dynamic_cast<CDlgF10*>(hub->GetF10Window()) : nullptr) f10->DestroyWindow();
    frametest::StopFrame(frame);
    DestroyIEDialog();
  }
  CMerch* Merch(const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, 0, merch);
    return merch;
  }
  // A page with a K-line view, active, showing the merchandise.
  CIoViewBase* ActiveViewOf(CMerch* merch)
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    if (!page) return nullptr;
    CIoViewBase* view = frame->CreateIoView(33351, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
    if (view) hub->OnViewMerchChanged(view, merch);
    return view;
  }
  BOOL Key(HWND target, UINT vk, UINT message = WM_KEYDOWN)
  {
    MSG msg{target, message, vk, 0};
    return frame->PreTranslateMessage(&msg);
  }

  TempWorkDir folder;
};

TEST_F(InfoWindowsFromFrameTest, AClickedAnnouncementOpensTheDialog)
{
  CStatusBarEx* bar = frame->GetStatusBar();
  ASSERT_TRUE(bar);
  std::vector<CStatusBarEx::T_OrgAdvertisement> ads(2);
  ads[0].m_StrTitle = L"欢迎使用";
  ads[0].m_StrText = L"第一条公告的文字。";
  ads[1].m_StrTitle = L"新功能上线";
  ads[1].m_StrText = L"第二条公告的文字。";
  bar->SetAdvertisements(ads);
  // The strip enters from the right edge: it scrolls until the second title is wholly on the bar.
  auto second = [&]() -> const CStatusBarEx::T_OrgAdvRect* {
    for (const CStatusBarEx::T_OrgAdvRect& r : bar->GetAdRects())
      if (r.m_iIndex == 1) return &r;
    return nullptr;
  };
  // (Each tick of the bar moves the strip and places its titles.)
  for (int step = 0; step < 5000; ++step) {
    const CStatusBarEx::T_OrgAdvRect* r = second();
    if (r && r->m_rect.Width() > 20) break;
    bar->SendMessage(WM_TIMER, CStatusBarEx::kTimerTick, 0);
  }
  ASSERT_TRUE(second());
  const CPoint point = second()->m_rect.CenterPoint();
  ASSERT_EQ(bar->HitTestAd(point), 1);
  bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  CDlgIE* dialog = GetIEDialog();
  ASSERT_TRUE(dialog && dialog->GetSafeHwnd());
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"新功能上线"));
  EXPECT_TRUE(dialog->IsNoticeMode());
  CString text;
  dialog->GetRichEdit().GetWindowText(text);
  EXPECT_EQ(text, CString(L"新功能上线\r\n第二条公告的文字。"));
}

TEST_F(InfoWindowsFromFrameTest, F10OpensTheWindowOnTheActiveViewAndBringsItToTheNextMerchandise)
{
  // Without a view there is nothing to open it on.
  EXPECT_TRUE(Key(frame->m_hWnd, VK_F10));
  EXPECT_EQ(hub->GetF10Window(), nullptr);

  CIoViewBase* view = ActiveViewOf(Merch(L"600000"));
  ASSERT_TRUE(view);
  ASSERT_EQ(frame->GetActiveIoView(), view);
  EXPECT_TRUE(Key(view->m_hWnd, VK_F10));
  auto* f10 = dynamic_cast<CDlgF10*>(hub->GetF10Window());
  ASSERT_TRUE(f10);
  EXPECT_TRUE(f10->IsWindowVisible());
  EXPECT_EQ(f10->GetMerch(), Merch(L"600000"));
  EXPECT_FALSE(f10->IsFit()) << "it opens centred, not over the pages";

  // One window: F10 again, with the view on another merchandise, brings the same window to it.
  hub->OnViewMerchChanged(view, Merch(L"000001"));
  EXPECT_TRUE(Key(view->m_hWnd, VK_F10, WM_SYSKEYDOWN)) << "F10 as the system key it is";
  EXPECT_EQ(hub->GetF10Window(), f10);
  EXPECT_EQ(f10->GetMerch(), Merch(L"000001"));

  // F10 in the window closes it.
  MSG inWindow{f10->m_hWnd, WM_SYSKEYDOWN, VK_F10, 0};
  EXPECT_TRUE(f10->PreTranslateMessage(&inWindow));
  iotest::DrainPosted();
  EXPECT_EQ(hub->GetF10Window(), nullptr);
}

}  // namespace
