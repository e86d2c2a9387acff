// The market radar from the main frame: 46021 opens its window and is checked while the radar runs, and the
// radar alert 46022 plays the sound its settings name and then brings the window up when they ask for it, behind
// a modal dialog the trader is working in.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <thread>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "common/CommonUtil.h"
#include "features/alarms/MarketRadarCalc.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/alarms/DlgMarketRadarList.h"

namespace {

class MarketRadarFromFrameTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    platform::SetMessageBoxHook(nullptr);
    platform::SetBeepHook(nullptr);
    SetSoundPlayer(nullptr);
  }
  int Check46021()
  {
    CCmdUI ui(46021, FALSE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return ui.m_nCheck;
  }
  bool WindowShown()
  {
    CDlgMarketRadarList* window = CDlgMarketRadarList::GetInstance();
    return window && window->GetSafeHwnd() && window->IsWindowVisible();
  }
  TempWorkDir work;
};

TEST_F(MarketRadarFromFrameTest, TheCommandOpensTheWindowAndItsCheckFollowsTheRadar)
{
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  radar->StopThreads();
  radar->BindHub(hub.get());
  EXPECT_EQ(Check46021(), 0);
  EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(46021, 0), 0));
  ASSERT_TRUE(WindowShown());
  ASSERT_EQ(radar->Start(), 1);
  EXPECT_EQ(Check46021(), 1);
  radar->StopThreads();
  EXPECT_EQ(Check46021(), 0);
}

TEST_F(MarketRadarFromFrameTest, TheAlertPlaysItsSoundAndThenOpensTheWindow)
{
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  int beeps = 0;
  std::vector<CString> played;
  platform::SetBeepHook([&](UINT) { ++beeps; });
  SetSoundPlayer([&](const CString& file) { played.push_back(file); });
  struct T_Case
  {
    int voice;
    BOOL showList;
    int beeps;
    size_t played;
  };
  for (const T_Case& c : {T_Case{T_MarketRadarParameter::KVoiceBeep, FALSE, 1, 0},
                          T_Case{T_MarketRadarParameter::KVoiceFile, FALSE, 1, 1},
                          T_Case{T_MarketRadarParameter::KVoiceNone, TRUE, 1, 1}}) {
    T_MarketRadarParameter param;
    radar->GetParameter(param);
    param.m_iVoiceType = c.voice;
    param.m_StrVoiceFilePath = CString((work.Path() / "radar.wav").wstring().c_str());
    param.m_bShowDlgListAlarm = c.showList;
    radar->SetParameter(param);
    EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(46022, 0), 0));
    EXPECT_EQ(beeps, c.beeps) << c.voice;
    EXPECT_EQ(played.size(), c.played) << c.voice;
  }
  // The window comes with the posted 46021.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!WindowShown() && std::chrono::steady_clock::now() < until) QApplication::processEvents();
  EXPECT_TRUE(WindowShown());
}

// A hit while the trader works in a modal dialog (套利分析模型, the about box) brings the radar's list up
// behind it: the dialog stays the active window, in front, and the list is there once it closes.
TEST_F(MarketRadarFromFrameTest, TheAlertLeavesAModalDialogInFront)
{
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  T_MarketRadarParameter param;
  radar->GetParameter(param);
  param.m_iVoiceType = T_MarketRadarParameter::KVoiceNone;
  param.m_bShowDlgListAlarm = TRUE;
  radar->SetParameter(param);
  for (const bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen);
    CDlgMarketRadarList::DeleteInstance();
    if (listOpen) {
      ASSERT_TRUE(frame->OnCommand(MAKEWPARAM(46021, 0), 0));
      ASSERT_TRUE(WindowShown());
    }
    QWidget* modal = nullptr;
    QWidget* activeAfter = nullptr;
    bool shown = false;
    // The about box on screen as an application-modal window, the way its modal run shows it (the test's stand-in
    // for the run: a real one ends at once once an earlier test has ended the application's loop).
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      dialog.GetWidget()->setWindowModality(Qt::ApplicationModal);
      dialog.ShowWindow(SW_SHOW);
      shown = ProcessUntil([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 10000);
      // The dialog the trader works in: the active window.
      if (shown) modal->activateWindow();
      shown = shown && ProcessUntil([&] { return QApplication::activeWindow() == modal; }, 10000);
      if (shown) {
        EXPECT_TRUE(frame->OnCommand(MAKEWPARAM(46022, 0), 0));
        shown = ProcessUntil([&] { return WindowShown(); }, 10000);
        // What the show asked of the window system is handled by now.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        activeAfter = QApplication::activeWindow();
      }
      return IDCANCEL;
    });
    CAboutDlg about(frame.get());
    about.DoModal();
    CDialog::SetModalTestHook(nullptr);
    ASSERT_TRUE(shown);
    CDlgMarketRadarList* list = CDlgMarketRadarList::GetInstance();
    EXPECT_EQ(activeAfter, modal) << "the radar's list came in front of the modal dialog: "
                                  << (list && activeAfter == list->GetWidget()->window() ? "the list" : "another");
    EXPECT_TRUE(WindowShown());
  }
}

}  // namespace
