// A pane of a page shows one view, its container's current one, whatever way the trader fills it: the view keys
// of 检视 on the start page put their views into its pane, the page buttons of the main tool bar take the trader
// to another page and back, and the pane keeps at most three views. Over the shipped system pages in a folder of
// the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndButton.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTick.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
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

class PaneViewsTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    frametest::CopyShippedPages({"报价列表", "闪电图"});
    store.Init(nullptr);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    CDialog::SetModalTestHook([](CDialog&) { return (INT_PTR)IDCANCEL; });
    hub.hub.Init();
    frame = frametest::StartFrame(&hub.hub, 1200, 800);
    ASSERT_NE(frame, nullptr);
    Pages().SetAppName(L"qlnx");
    Pages().Initialize(L"trader");
    start = Pages().OpenCfm(Pages().GetUserLastCfm().m_strName, false, 0);
    ASSERT_NE(start, nullptr);
    frame->GetWidget()->activateWindow();
    ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
    iotest::DrainPosted();
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    CDialog::SetModalTestHook(nullptr);
    Pages().Reset();
  }
  static CCfmManager& Pages() { return CCfmManager::Instance(); }

  // A key on the active view, typed into the frame's window the way the desktop delivers it.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    if (CIoViewBase* view = frame->GetActiveIoView()) view->SetFocus();
    iotest::DrainPosted();
    QWindow* window = frame->GetWidget()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, QString());
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, QString());
    iotest::DrainPosted();
  }
  // A left click in the middle of the main tool bar's button of the page.
  void ClickPageButton(const CString& name)
  {
    CTBWnd* bar = frame->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    bar->RebuildPageButtons(TRUE);
    CTBButtonArray buttons;
    bar->GetPageButtons(buttons);
    for (int i = 0; i < buttons.GetSize(); ++i)
      if (buttons[i] && buttons[i]->GetCaption() == name && !buttons[i]->GetRect().IsRectEmpty())
      {
        const CPoint centre = buttons[i]->GetRect().CenterPoint();
        QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
        iotest::DrainPosted();
        return;
      }
    FAIL() << "no page button " << ::testing::PrintToString(name);
  }
  CIoViewManager& StartPane() { return start->GetActiveMainViewPtr()->GetIoViewManager(); }
  // The views of the start page's pane that are shown with an area, by class name.
  std::vector<std::string> ShownViews()
  {
    std::vector<std::string> shown;
    CIoViewManager& pane = StartPane();
    for (int i = 0; i < pane.GetIoViewCount(); ++i)
    {
      CIoViewBase* view = pane.GetIoView(i);
      CRect rc;
      view->GetWindowRect(&rc);
      if (view->IsWindowVisible() && !rc.IsRectEmpty()) shown.push_back(view->GetRuntimeClass()->m_lpszClassName);
    }
    return shown;
  }

  TempWorkDir folder;
  iotest::CTestHub hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
  CMPIChildFrame* start = nullptr;
};

// The view keys fill the start page's pane (券商进出, 基本数据, K 线图); on the way to the tick chart's page and
// back the pane drops its oldest views, the report among them; 商品报价 and 闪电图 put them back. After another
// visit to the tick chart's page the pane stood restored behind it with the tick chart at that size, and the
// 报价列表 button, bringing the report forward, once left that tick chart painted over the report's left part:
// the page's activation, reached from the report's own, dropped views under the pane's walk over its views.
TEST_F(PaneViewsTest, ThePaneShowsOnlyItsCurrentViewAfterItDroppedViewsOnItsWayForward)
{
  for (int key : {Qt::Key_2, Qt::Key_3, Qt::Key_5}) Press(key, Qt::AltModifier);
  ASSERT_EQ(StartPane().GetIoViewCount(), 4);
  ClickPageButton(L"闪电图");
  ASSERT_NE(frame->GetActivePage(), start);
  Press(Qt::Key_Escape);
  ASSERT_EQ(frame->GetActivePage(), start);
  ASSERT_EQ(StartPane().GetIoViewCount(), 3);
  Press(Qt::Key_4, Qt::AltModifier);
  Press(Qt::Key_6, Qt::AltModifier);
  ASSERT_NE(dynamic_cast<CIoViewTick*>(StartPane().GetActiveIoView()), nullptr);
  ClickPageButton(L"闪电图");
  ASSERT_NE(frame->GetActivePage(), start);

  ClickPageButton(L"报价列表");
  ASSERT_EQ(frame->GetActivePage(), start);
  auto* report = dynamic_cast<CIoViewReport*>(StartPane().GetActiveIoView());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(StartPane().GetIoViewCount(), 3);
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"CIoViewReport"});
  // The report is all the pane shows: the frame's picture over the report is the report's own picture.
  const QImage picture = frame->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  picture.save(TestImagePath("PaneViewsReportAlone.png"));
  CRect rc;
  report->GetWindowRect(&rc);
  frame->ScreenToClient(&rc);
  const QImage own = report->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x)
      if (picture.pixel(rc.left + x, rc.top + y) != own.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
