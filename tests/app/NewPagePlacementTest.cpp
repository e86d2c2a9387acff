// Where the frame puts the pages it makes for its system pages: the time-sharing page made afresh for F5 comes
// up in the middle of the page area, the quote list made for its page button takes the page area's top left
// corner as the frame's report page, and any other new page opens where it always did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/MainFrame.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndButton.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewKLine.h"
#include "ioview/MDIClientEx.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

constexpr UINT kCmdNewWindow = 57648;

class NewPagePlacementTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    // The chart and quote pages the program ships, but no time-sharing page file: F5 has to make that page.
    frametest::CopyShippedPages({"报价列表", "K线分析"});
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    CDialog::SetModalTestHook([](CDialog&) { return (INT_PTR)IDCANCEL; });
    hub.hub.Init();
    frame = frametest::StartFrame(&hub.hub);
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
    frame->GetWidget()->activateWindow();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    CDialog::SetModalTestHook(nullptr);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  void Press(int key)
  {
    QWindow* window = frame->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString());
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString());
    iotest::DrainPosted();
  }
  // A page's rectangle in the page area's client coordinates.
  CRect InPageArea(CMPIChildFrame* page)
  {
    CRect rc;
    page->GetWindowRect(&rc);
    frame->m_wndMDIClient->ScreenToClient(&rc);
    return rc;
  }
  CRect PageArea()
  {
    CRect area;
    frame->m_wndMDIClient->GetClientRect(&area);
    return area;
  }
  // The K-line page from its file, restored to a page of its own size, its chart showing a merchandise and
  // focused.
  CIoViewKLine* KLineOnARestoredPage()
  {
    CMPIChildFrame* page = frame->ShowViewInPage(33351, nullptr, TRUE);
    if (!page) return nullptr;
    frame->MDIRestore(page);
    page->MoveWindow(10, 10, 500, 400);
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInPage(33351, page, FALSE, TRUE, -1));
    if (!kline) return nullptr;
    frame->ChangeViewMerch(hub.Merch(0, L"600000"), kline);
    kline->SetFocus();
    iotest::DrainPosted();
    return kline;
  }

  // A left click in the middle of the main tool bar's button of the page; FALSE without such a button.
  bool ClickPageButton(const CString& name)
  {
    CTBWnd* bar = frame->GetMainToolBar();
    if (!bar) return false;
    bar->RebuildPageButtons(TRUE);
    CTBButtonArray buttons;
    bar->GetPageButtons(buttons);
    for (int i = 0; i < buttons.GetSize(); ++i)
      if (buttons[i] && buttons[i]->GetCaption() == name && !buttons[i]->GetRect().IsRectEmpty())
      {
        const CPoint centre = buttons[i]->GetRect().CenterPoint();
        QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
        iotest::DrainPosted();
        return true;
      }
    return false;
  }

  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

// 新建窗口 on the K-line page opens its page where new pages always open; F5 there makes the missing
// time-sharing page, which comes up 800 x 600 in the middle of the page area instead.
TEST_F(NewPagePlacementTest, TimeSharingPageMadeForF5IsCentredInThePageArea)
{
  CIoViewKLine* kline = KLineOnARestoredPage();
  ASSERT_NE(kline, nullptr);
  CMPIChildFrame* klinePage = frame->GetActivePage();
  ASSERT_EQ(InPageArea(klinePage).TopLeft(), CPoint(10, 10));

  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdNewWindow, 0), 0);
  iotest::DrainPosted();
  CMPIChildFrame* plain = frame->GetActivePage();
  ASSERT_NE(plain, klinePage);
  EXPECT_NE(InPageArea(plain).CenterPoint(), PageArea().CenterPoint());
  EXPECT_FALSE(frame->IsOpeningTrendPage());

  frame->MDIActivate(klinePage);
  kline->SetFocus();
  iotest::DrainPosted();
  ASSERT_EQ(Pages().FindCfmFrame(L"分时走势"), nullptr);
  Press(Qt::Key_F5);
  CMPIChildFrame* trendPage = Pages().FindCfmFrame(L"分时走势");
  ASSERT_NE(trendPage, nullptr);
  EXPECT_EQ(frame->GetActivePage(), trendPage);
  EXPECT_FALSE(frame->IsOpeningTrendPage());
  EXPECT_FALSE(trendPage->IsZoomed());
  // The new page's chart shows what the K-line chart showed.
  CIoViewBase* trend = frame->FindIoViewInPage(33350, trendPage, FALSE, TRUE, -1);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->GetMerch(), kline->GetMerch());
  const CRect area = PageArea();
  const CRect placed = InPageArea(trendPage);
  EXPECT_EQ(placed.Size(), CSize(800, 600));
  EXPECT_NEAR(placed.CenterPoint().x, area.CenterPoint().x, 1);
  EXPECT_NEAR(placed.CenterPoint().y, area.CenterPoint().y, 1);
  frame->GetWidget()->grab().save(TestImagePath("NewPageTrendCentred.png"));
}

// 新建窗口 reads the default page text, which always says maximised: over a restored page the new page opens
// restored at its own place, 24 and 40 pixels down from the page before it; over a maximised page it opens
// maximised and goes back to that same place when restored.
TEST_F(NewPagePlacementTest, NewPageTakesItsOwnPlaceOverARestoredOrAMaximisedPage)
{
  struct Case
  {
    const char* what;
    bool maximisedBefore;
  };
  const Case cases[] = {
      {"over a restored page", false},
      {"over a maximised page", true},
  };
  // A page area that holds the new page's place whole (else the default text falls back to the corner).
  frame->MoveWindow(0, 0, 1200, 900);
  iotest::DrainPosted();
  ASSERT_NE(KLineOnARestoredPage(), nullptr);
  CMPIChildFrame* klinePage = frame->GetActivePage();
  const CRect own(34, 50, 834, 650);
  ASSERT_GT(PageArea().right, own.right);
  ASSERT_GT(PageArea().bottom, own.bottom);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    frame->MDIActivate(klinePage);
    if (c.maximisedBefore)
      frame->MDIMaximize(klinePage);
    else
      frame->MDIRestore(klinePage);
    klinePage->MoveWindow(10, 10, 500, 400);
    iotest::DrainPosted();
    ASSERT_EQ(klinePage->IsZoomed(), c.maximisedBefore);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdNewWindow, 0), 0);
    iotest::DrainPosted();
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, klinePage);
    const CRect normal = page->GetPlacement().rcNormalPosition;
    if (!c.maximisedBefore)
    {
      EXPECT_EQ(normal, own);
    }
    EXPECT_EQ(page->IsZoomed(), c.maximisedBefore);
    if (!c.maximisedBefore)
    {
      EXPECT_EQ(InPageArea(page), own);
      EXPECT_FALSE(page->IsMaximizedPage());
      frame->GetWidget()->grab().save(TestImagePath("NewPageOverRestoredPage.png"));
    }
    else
    {
      frame->MDIRestore(page);
      iotest::DrainPosted();
      const CRect back = InPageArea(page);
      EXPECT_EQ(back, normal) << back.left << "," << back.top << " " << back.right << "," << back.bottom << " / "
                              << normal.left << "," << normal.top << " " << normal.right << "," << normal.bottom;
    }
    page->DestroyWindow();
    iotest::DrainPosted();
  }
}

// The quote list's page button, with no page of that name open, makes the frame's report page at the page area's
// top left corner whatever page was active; while it stands other new pages cascade as before, and once it is
// closed the frame has no report page.
TEST_F(NewPagePlacementTest, QuoteListPageIsTheReportPageAtTheCornerUntilItCloses)
{
  ASSERT_NE(KLineOnARestoredPage(), nullptr);
  // The page is known, but its file no longer reads as a page: the frame makes it from the default layout.
  {
    std::ofstream broken(std::filesystem::path(u8"workspace/报价列表.cfm"), std::ios::trunc);
    broken << "not a page";
  }
  ASSERT_EQ(frame->GetReportPage(), nullptr);
  ASSERT_TRUE(ClickPageButton(L"报价列表"));
  CMPIChildFrame* report = Pages().FindCfmFrame(L"报价列表");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(frame->GetActivePage(), report);
  EXPECT_EQ(frame->GetReportPage(), report);
  EXPECT_TRUE(report->IsReportPage());
  EXPECT_TRUE(frame->IsReportPageFlagSet());
  EXPECT_EQ(report->GetPlacement().rcNormalPosition, CRect(0, 0, 800, 600));
  frame->GetWidget()->grab().save(TestImagePath("NewPageReportCorner.png"));

  frame->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdNewWindow, 0), 0);
  iotest::DrainPosted();
  CMPIChildFrame* plain = frame->GetActivePage();
  ASSERT_NE(plain, report);
  EXPECT_EQ(plain->GetPlacement().rcNormalPosition, CRect(24, 40, 824, 640));

  report->DestroyWindow();
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetReportPage(), nullptr);
  EXPECT_FALSE(frame->IsReportPageFlagSet());
}

}  // namespace
