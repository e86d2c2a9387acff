// The floating main-force window over the frame: shown again without a second window and without moving a
// visible one, centred again once hidden, a fresh view after a close, the language re-texting it, and
// 功能 → 主力监控 with Ctrl+M reaching it.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "app/MainFrame.h"
#include "common/UiNotifyCenter.h"
#include "features/mainforce/DlgMainTimeSale.h"
#include "platform/gui/Accelerator.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

constexpr UINT KCmdMainMonitor = 46025;

class MainMonitorWindowTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    if (CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance()) dialog->DestroyWindow();
    hubtest::ProcessUntil([] { return CDlgMainTimeSale::GetInstance() == nullptr; });
    frametest::StopFrame(frame);
  }
  static CRect WindowRect(CWnd* wnd)
  {
    CRect rc;
    wnd->GetWindowRect(&rc);
    return rc;
  }
};

TEST_F(MainMonitorWindowTest, OneWindowNotMovedWhileVisibleCentredAgainOnceHidden)
{
  ASSERT_EQ(ShowMainMonitor(nullptr), 1);
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  const CRect centred = WindowRect(dialog);

  // Moved by the user and shown again: the same window where the user left it.
  dialog->MoveWindow(CRect(5, 5, 5 + centred.Width() / 2, 5 + centred.Height() / 2));
  const CRect moved = WindowRect(dialog);
  ASSERT_NE(moved, centred);
  ASSERT_EQ(ShowMainMonitor(nullptr), 1);
  EXPECT_EQ(CDlgMainTimeSale::GetInstance(), dialog);
  EXPECT_EQ(WindowRect(dialog), moved);

  // Hidden: centred again when shown.
  dialog->ShowWindow(SW_HIDE);
  ASSERT_EQ(ShowMainMonitor(nullptr), 1);
  EXPECT_TRUE(dialog->IsWindowVisible());
  const CPoint centre = WindowRect(dialog).CenterPoint();
  EXPECT_LE(std::abs(centre.x - centred.CenterPoint().x), 1);
  EXPECT_LE(std::abs(centre.y - centred.CenterPoint().y), 1);
}

TEST_F(MainMonitorWindowTest, AClosedWindowComesBackWithAFreshViewAndTheLanguageRetextsIt)
{
  ASSERT_EQ(ShowMainMonitor(nullptr), 1);
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::GetInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->GetView().SelectTab(3);

  // A plain dialog: the system draws the caption, so the title it shows follows the window text.
  const auto systemTitle = [dialog] { return dialog->GetWidget()->window()->windowTitle(); };
  dialog->SetWindowText(L"x");
  EXPECT_EQ(systemTitle(), QString("x"));
  CUiNotifyCenter::Instance()->NotifyLanguageChanged();
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"主力监控"));
  EXPECT_EQ(systemTitle(), QString::fromWCharArray(L"主力监控"));
  EXPECT_EQ(dialog->GetView().GetCurTab(), 3);  // the view is re-texted, not rebuilt

  dialog->SendMessage(WM_CLOSE, 0, 0);
  ASSERT_TRUE(hubtest::ProcessUntil([] { return CDlgMainTimeSale::GetInstance() == nullptr; }));
  ASSERT_EQ(ShowMainMonitor(nullptr), 1);
  ASSERT_NE(CDlgMainTimeSale::GetInstance(), nullptr);
  EXPECT_EQ(CDlgMainTimeSale::GetInstance()->GetView().GetCurTab(), 0);
}

TEST_F(MainMonitorWindowTest, TheFunctionMenuCarriesItWithCtrlM)
{
  CString text;
  ASSERT_GT(frame->GetMenu()->GetMenuString(KCmdMainMonitor, text, MF_BYCOMMAND), 0);
  EXPECT_EQ(text, CString(L"主力监控\tCtrl+M"));
  const HACCEL table = frame->GetDefaultAccelerator();
  std::vector<ACCEL> entries((size_t)CopyAcceleratorTable(table, nullptr, 0));
  CopyAcceleratorTable(table, entries.data(), (int)entries.size());
  std::vector<UINT> commands;
  for (const ACCEL& e : entries)
    if (e.key == 'M' && (e.fVirt & (FSHIFT | FCONTROL | FALT)) == FCONTROL) commands.push_back(e.cmd);
  EXPECT_EQ(commands, std::vector<UINT>{KCmdMainMonitor});
  // The key's command opens the window.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(KCmdMainMonitor, 0), 0);
  EXPECT_NE(CDlgMainTimeSale::GetInstance(), nullptr);
}

}  // namespace
