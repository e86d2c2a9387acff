// How a user reaches the panels in the real main frame: view command 33359 makes the capital-flow panel, the
// feature bar's button 262 brings it forward in the shipped page "K线分析" and, pressed again, the
// time-and-sales view back, and command 46025 opens one floating main-force window however often it comes.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QTest>
#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "common/CommandIds.h"
#include "controls/toolbar/TBWndButton.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "features/mainforce/DlgMainTimeSale.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"
#include "ioview/tradeflow/IoViewCapitalFlow.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/mainforce/MainForceTestSupport.h"

namespace {

// Runs the real main frame over a test hub and acts on it as a user would, through command
// messages, mouse clicks and page elements, then reads back which views show and which windows
// exist. The fixture owns the hub, the scheme store and the frame. The page manager is a singleton
// shared by the cases, so set-up initialises it once the frame runs and tear-down resets it after
// the frame has stopped. Results that arrive through the message queue are drained before they are
// checked.
class ReachViewsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    frametest::CopyShippedPages({"K线分析"});
    store.Init(nullptr);
    // A message box raised from here on is answered with IDOK, so a case cannot hang waiting for a
    // user.
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    // A fatal failure in SetUp skips the test body, so the cases use the frame without checking it
    // again.
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }
  void TearDown() override
  {
    // A case that never opened the floating window gets null here. The window goes first, so that
    // messages still queued are delivered while the frame exists.
    if (CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance()) dialog->DestroyWindow();
    iotest::DrainPosted();
    frametest::StopFrame(frame);
    Pages().Reset();
  }
  // Walks the frame's child windows and returns the first feature bar, or null if there is none.
  // The callback returns false once it has a match, which ends the walk.
  CTBWndSpecial* FeatureBar()
  {
    CTBWndSpecial* found = nullptr;
    platform::ForEachChildWindow(frame->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* bar = dynamic_cast<CTBWndSpecial*>(CWnd::FromHandle(hwnd))) found = bar;
      return !found;
    });
    return found;
  }

  // Members are destroyed in reverse order: the frame goes before the hub whose address it was
  // given, and the work folder goes last.
  TempWorkDir folder;
  mftest::CFlowHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ReachViewsTest, Command33359MakesThePanelAndButton262SwapsItWithTheTimeAndSales)
{
  // The record: its class, names and group.
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(33359);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_pIoViewClass, RUNTIME_CLASS(CIoViewCapitalFlow));
  EXPECT_EQ(record->m_StrLongName, CString(L"资金流向"));
  EXPECT_EQ(record->m_StrShortName, CString(L"资"));
  EXPECT_EQ(record->m_eGroupType, EIVGTOther);
  // The view is created in a blank page of its own, which is destroyed before the shipped page
  // opens, so the two capital-flow panels are never mixed up.
  CMPIChildFrame* blank = frame->OpenNewPage(TRUE);
  ASSERT_NE(blank, nullptr);
  EXPECT_NE(dynamic_cast<CIoViewCapitalFlow*>(frame->CreateIoView(33359, TRUE, nullptr)), nullptr);
  blank->DestroyWindow();

  // The shipped page: the panel behind the time-and-sales view, which shows.
  CMPIChildFrame* page = frame->OpenPageWithMerch(L"K线分析");
  ASSERT_NE(page, nullptr);
  iotest::DrainPosted();
  CIoViewBase* flow = frame->FindIoViewInPage(33359, page, FALSE, FALSE, -1);
  CIoViewBase* sales = frame->FindIoViewInPage(33354, page, FALSE, FALSE, -1);
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(sales, nullptr);
  // Both views belong to one view manager, which is why showing one hides the other.
  EXPECT_EQ(flow->GetIoViewManager(), sales->GetIoViewManager());
  EXPECT_FALSE(flow->IsWindowVisible());
  EXPECT_TRUE(sales->IsWindowVisible());

  CTBWndSpecial* bar = FeatureBar();
  ASSERT_NE(bar, nullptr);
  auto click = [&] {
    // The rectangle is read anew at each click, so a layout change between the two clicks does not
    // move the target.
    const CPoint centre = bar->FindButtonById(262)->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
    iotest::DrainPosted();
  };
  click();
  EXPECT_TRUE(flow->IsWindowVisible());
  EXPECT_FALSE(sales->IsWindowVisible());
  EXPECT_EQ(flow->GetMerch(), sales->GetMerch());
  EXPECT_TRUE(hubtest::ProcessUntil([&] {
    // The pressed look of the button comes from the idle update, not from the click, so the update
    // is sent repeatedly until the check state follows.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    return bar->FindButtonById(262)->GetCheck() != FALSE;
  }));
  click();
  EXPECT_FALSE(flow->IsWindowVisible());
  EXPECT_TRUE(sales->IsWindowVisible());
}

TEST_F(ReachViewsTest, APageHoldsTheMainForceTradesDockedWithTheirCaptionAndTheFloatTab)
{
  // A page's element names the view by its type; it comes back docked, saved under the same type.
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CTavrinView* main = page->GetActiveMainViewPtr();
  ASSERT_NE(main, nullptr);
  TiXmlDocument doc;
  // Tab 2 differs from tab 0, where a newly opened floating window starts, so finding it later
  // proves that the attribute was read.
  doc.Parse("<IoViewManager CurView=\"0\"><IoView IoViewType=\"IoViewMainTimeSale\" CurTab=\"2\"/></IoViewManager>");
  ASSERT_TRUE(main->GetIoViewManager().FromXml(doc.RootElement()));
  iotest::DrainPosted();
  auto* view = dynamic_cast<CIoViewMainTimeSale*>(main->GetIoViewManager().GetIoView(0));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsFloating());
  // The docked form has five tabs and the floating one four; the extra tab, at index 4, is the one
  // that floats the view.
  ASSERT_EQ(view->GetTabs().GetSize(), 5);
  EXPECT_EQ(view->GetTabs()[4].m_StrText, CString(L"浮出"));
  EXPECT_EQ(view->GetCaptionFlag(), 1);
  EXPECT_EQ(view->GetCurTab(), 2);
  EXPECT_EQ(main->GetIoViewManager().GetTabWnd().GetTabText(0), CString(L"主力成交"));
  EXPECT_NE(view->ToXml().Find(L"IoViewType=\"IoViewMainTimeSale\" CurTab=\"2\""), -1);
  view->OnIoViewActive();
  EXPECT_EQ(page->GetChildFrameTitle(), CString(L"主力成交"));
  // Its "浮出" tab opens the floating window with the same tab.
  CRect area;
  main->GetClientRect(&area);
  // The tab rectangles are needed for the click below, so the layout is computed here with the
  // real client area.
  main->GetIoViewManager().RecalcLayout(area);
  iotest::DrainPosted();
  CRect client;
  view->GetClientRect(&client);
  const CRect floatTab = view->GetTabs()[4].m_rect;
  ASSERT_FALSE(floatTab.IsRectEmpty()) << client.Width() << "x" << client.Height() << " shown " << view->IsWindowVisible();
  // The point lies two pixels inside the tab's corner, in the view's own client coordinates.
  view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(floatTab.left + 2, floatTab.top + 2));
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetView().GetCurTab(), 2);
  // The docked form with its caption, as it shows in the page.
  mftest::SetFlowTestFace(*view);
  view->OnIoViewColorChanged();
  frame->GetWidget()->grab().toImage().save(TestImagePath("maintimesale_docked.png"));
}

TEST_F(ReachViewsTest, Command46025OpensOneFloatingWindow)
{
  EXPECT_EQ(CDlgMainTimeSale::GetInstance(), nullptr);
  frame->SendMessage(WM_COMMAND, 46025, 0);
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  frame->SendMessage(WM_COMMAND, 46025, 0);
  // The same pointer shows that the second command reused the window; the count below looks for
  // another one left beside it.
  EXPECT_EQ(CDlgMainTimeSale::GetInstance(), dialog);
  int windows = 0;
  platform::ForEachChildWindow(nullptr, [&](HWND hwnd) {
    if (dynamic_cast<CDlgMainTimeSale*>(CWnd::FromHandle(hwnd))) ++windows;
    return true;
  });
  EXPECT_LE(windows, 1);
  CIoViewMainTimeSale& view = dialog->GetView();
  EXPECT_TRUE(view.IsFloating());
  EXPECT_EQ(view.GetTabs().GetSize(), 4);
  EXPECT_EQ(view.GetCurTab(), 0);
  EXPECT_EQ(view.GetViewData(), &hub.hub);
  // The hub asked for the market's trades at once.
  iotest::DrainPosted();
  EXPECT_FALSE(hub.Sent<CMmiReqMainMonitor>().empty());
}

}  // namespace
