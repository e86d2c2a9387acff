// The condition alarm window from the main frame: 46024 makes it and then toggles it, its menu check follows
// the alarm centre's switch, and the status bar's alarm pane toggles the same window.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "controls/statusbar/StatusBarEx.h"
#include "features/alarms/AlarmCenter.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/alarms/DlgAlarm.h"

namespace {

class AlarmWindowFromFrameTest : public CFrameHubFixture
{
protected:
  // Order matters: the centre is built on the hub, and the frame starts only once the hub has that
  // centre. A failed ASSERT ends the set-up at that point, and the test body is then not run.
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    center = std::make_unique<CAlarmCenter>(hub.get());
    center->SetFilePath(CString((folder.Path() / "alarms.xml").wstring()));
    hub->SetAlarmCenter(center.get());
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    // The frame goes first, while hub and centre still exist. The hub was given a raw pointer, so
    // it is cleared before the centre is destroyed.
    frametest::StopFrame(frame);
    hub->SetAlarmCenter(nullptr);
    center.reset();
  }
  // Runs the frame's command update for 46024 and returns the check state it leaves: 0 for off, 1
  // for on.
  int Check46024()
  {
    CCmdUI ui(46024, FALSE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return ui.m_nCheck;
  }

  CTempFolder folder{"qlnx_framealarm"};
  std::unique_ptr<CAlarmCenter> center;
};

TEST_F(AlarmWindowFromFrameTest, CommandAndPaneToggleOneWindowAndTheCheckFollowsTheSwitch)
{
  EXPECT_EQ(frame->GetAlarmWindow(), nullptr);
  // The start-up's hidden window.
  frame->ShowAlarmWindow(FALSE);
  CDlgAlarm* window = frame->GetAlarmWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsWindowVisible());
  // The window already exists but is hidden, so this first command shows it and the second hides
  // it.
  EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(46024, 0), 0));
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(46024, 0), 0));
  EXPECT_FALSE(window->IsWindowVisible());
  // The same pointer shows that hiding keeps the window instead of destroying and remaking it.
  EXPECT_EQ(frame->GetAlarmWindow(), window);

  CStatusBarEx* bar = frame->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  const CPoint centre = bar->GetAlarmPane().m_rect.CenterPoint();
  QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(centre.x, centre.y));
  EXPECT_TRUE(window->IsWindowVisible());

  // The window is visible here, yet the check is 0: it reflects the switch, not visibility.
  EXPECT_EQ(Check46024(), 0);
  center->SetAlarmOn(1);
  EXPECT_EQ(Check46024(), 1);
  EXPECT_EQ(window->GetAlarmOnCheck().GetCheck(), 1);
  center->SetAlarmOn(0);
  EXPECT_EQ(Check46024(), 0);
}

}  // namespace
