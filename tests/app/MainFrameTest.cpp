// The main frame over a data hub built without login: creation and the start message, the hub's messages,
// the command table over every menu item, update rules, the settings of bands and window size in
// "etcConfig.xml", the watchdogs and adaptive periods on injected clocks, the updater, the caption strip and
// the About box. The frame and the About box are rendered offscreen to PNGs under the build folder
// (TestImages.h).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "app/AboutDlg.h"
#include "ui/NewsShowView.h"
#include "common/CommandIds.h"
#include "app/CpuLoadPeriod.h"
#include "app/MainFrame.h"
#include "libs/passgate/Passgate.h"
#include "app/TavrinApp.h"
#include "controls/docking/MyContainerBar.h"
#include "controls/statusbar/StatusBarEx.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/DlgCustomToolBar.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "app/MainFrameCaption.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIChildFrame.h"
#include "app/MainFrameMenu.h"
#include "common/EtcConfig.h"
#include "common/HotKey.h"
#include "common/TraceText.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/core/Ini.h"
#include "platform/core/ProcessTimes.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/MessageBox.h"
#include "trade/DlgTradeLogin.h"
#include "trade/TradeContainerWnd.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "features/recorder/RecordDataCenter.h"
#include "platform/core/CodePage.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/ClosedPort.h"
#include "tests/app/AppTestGui.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/common/TestImages.h"

namespace {

CString PathText(const std::string& s) { return CString(platform::Utf8ToWide(s)); }

class MainFrameTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }

  void SetUp() override
  {
    m_folder = std::make_unique<CAppTestFolder>("mainframe_test");
    CEtcConfig::Instance()->Load(PathText((m_folder->Path() / "etcConfig.xml").string()),
                                 PathText((m_folder->Path() / "defaults.xml").string()));
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000"}}});
  }

  void TearDown() override
  {
    frame.reset();
    hub.reset();
    platform::SetMessageBoxHook(nullptr);
    platform::SetProcessTimesSource(nullptr);
    platform::ManualClock::RestoreRealTicks();
    m_folder.reset();
  }

  T_MainFrameEnv Env()
  {
    T_MainFrameEnv env;
    env.HasDocument = [] { return TRUE; };
    env.GetViewData = [this] { return hub.get(); };
    env.GetAppName = [] { return CString(L"远帆测试"); };
    env.GetAutoLogin = [this] { return autoLogin; };
    env.SetAutoLogin = [this](BOOL on) { autoLogin = on; };
    env.GetWndSizeOn = [this] { return wndSizeOn; };
    env.GetProgramFolder = [this] { return PathText(m_folder->Path().string()); };
    env.GetArguments = [this] { return arguments; };
    env.GetTradeContainer = [this] { return tradeContainer; };
    env.StartProcess = [this](const CString& path, const std::vector<CString>& args, const CString&) {
      started.push_back(path + L" " + (args.empty() ? CString() : args[0]));
      return TRUE;
    };
    return env;
  }

  CMainFrame& MakeFrame()
  {
    frame = std::make_unique<CMainFrame>(Env());
    EXPECT_TRUE(frame->LoadFrame());
    hub->SetOwnerWindow(frame->m_hWnd);
    return *frame;
  }

  // The frame with the trading window as the login dialog hands it over: made under a login window,
  // hidden, without a parent.
  CMainFrame& MakeFrameWithTradingWindow(CTradeContainerWnd& container)
  {
    CWnd login;
    EXPECT_TRUE(login.CreateEx(0, nullptr, L"login", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    EXPECT_TRUE(container.Create(L"trade", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &login, 4696));
    // No gateway here: the login page, as the login dialog drives it, gives the container the page a logged-in
    // session would (without a session and without it, showing the window starts the program again).
    container.GetLoginDialog()->SetEmbedded(1);
    container.ShowWindow(SW_HIDE);  // the login dialog's end
    container.SetParent(nullptr);
    login.DestroyWindow();
    tradeContainer = &container;
    CMainFrame& f = MakeFrame();
    f.ShowWindow(SW_RESTORE);
    f.MoveWindow(0, 0, 1100, 700);
    f.RecalcLayout();
    hubtest::Drain();
    return f;
  }

  CMerch* Merch()
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(L"600000", 1, merch);
    return merch;
  }

  std::unique_ptr<CAppTestFolder> m_folder;
  // Declared before the frame, so it outlives the frame's timers; installed only by the tests that drive it.
  platform::ManualClock clock{100000};
  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd owner;
  std::unique_ptr<CViewData> hub;
  std::unique_ptr<CMainFrame> frame;
  CTradeContainerWnd* tradeContainer = nullptr;  // the document's trading window, when the test gives one
  std::vector<CString> boxes;
  int boxAnswer = IDNO;
  BOOL autoLogin = FALSE;
  int wndSizeOn = 0;
  std::vector<CString> arguments;
  std::vector<CString> started;
};

TEST_F(MainFrameTest, CreationBuildsMenuBandsTimersAndTheStartMessageRunsItsSteps)
{
  CMainFrame& f = MakeFrame();
  ASSERT_NE(f.GetMenu(), nullptr);
  EXPECT_EQ(f.GetMenu()->GetMenuItemCount(), 8);  // logo item and seven popups
  EXPECT_EQ(f.GetReBar().GetBandCount(), 7);
  EXPECT_EQ(f.GetSpecialBarBand(), 5);
  // Band 5 holds the feature buttons, the frame answering for them.
  auto* special = dynamic_cast<CTBWndSpecial*>(f.GetReBar().GetBandChild(5));
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->GetDlgCtrlID(), 4661);
  EXPECT_EQ(special->GetBarId(), 1348);
  EXPECT_NE(special->FindButtonById(263), nullptr);
  UINT style = 0;
  for (int band : {1, 5, 6}) {
    ASSERT_TRUE(f.GetReBar().GetBandStyle(band, style));
    EXPECT_TRUE(style & RBBS_BREAK) << band;
  }
  for (int band : {2, 3, 4}) {
    ASSERT_TRUE(f.GetReBar().GetBandStyle(band, style));
    EXPECT_FALSE(style & RBBS_BREAK) << band;
  }
  for (UINT_PTR id : {123458u, 123459u, 123462u}) EXPECT_TRUE(f.GetRunningTimers().count(id)) << id;
  EXPECT_FALSE(f.GetRunningTimers().count(123460));
  // The trace-window registry names the frame, for the link libraries' traces.
  wchar_t registered[32] = {};
  GetPrivateProfileString(L"TRACE2", L"HWND", L"0", registered, 32, L"./trace.ini");
  EXPECT_EQ(CString(registered), CString::Formatted(L"%d", (int)(intptr_t)f.m_hWnd));

  f.SendMessage(UM_MainFrame_StartUp, 0, 0);
  const std::vector<CString> steps = {L"hotkeys", L"formula", L"about", L"radar", L"statusbar",
                                      L"arbitrage", L"alarms", L"recorder", L"broker", L"timers"};
  EXPECT_EQ(f.GetStartUpSteps(), steps);
  EXPECT_EQ(manager.OfType(ECTReqBroker).size(), 1u);
  EXPECT_EQ(f.GetRunningTimers().at(123460), 15000u);
  EXPECT_EQ(f.GetRunningTimers().at(123461), 5000u);
  CString about;
  f.GetMenu()->GetMenuString(ID_APP_ABOUT, about, MF_BYCOMMAND);
  EXPECT_EQ(about, CString(L"关于 远帆测试(&A)..."));
  EXPECT_TRUE(f.IsWindowVisible());
}

TEST_F(MainFrameTest, StartMessageWithoutHubDoesNothing)
{
  frame = std::make_unique<CMainFrame>(T_MainFrameEnv{});
  ASSERT_TRUE(frame->LoadFrame());
  EXPECT_EQ(frame->SendMessage(UM_MainFrame_StartUp, 0, 0), 0);
  EXPECT_TRUE(frame->GetStartUpSteps().empty());
  EXPECT_FALSE(frame->GetRunningTimers().count(123460));
}

// The status bar's display kind in the settings: 5 and 6 hide the feature tool bar (band 5) as the frame starts,
// any other kind leaves it shown; the band is shown again at every start.
TEST_F(MainFrameTest, StartMessageSwitchesTheFeatureBarForStatusBarDisplayKindsFiveAndSix)
{
  const struct
  {
    const wchar_t* kind;
    bool shown;
  } cases[] = {{L"", true}, {L"0", true}, {L"4", true}, {L"5", false}, {L"6", false}, {L"7", true}, {L"x", true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(CEtcConfig::Instance()->SetValue(L"StatusBarEx", L"DisplayKind", c.kind));
    CMainFrame& f = MakeFrame();
    ASSERT_NE(f.GetStatusBar(), nullptr);
    EXPECT_EQ(f.GetStatusBar()->GetDisplayKind(), std::wcstol(c.kind, nullptr, 10)) << c.kind;
    UINT style = 0;
    ASSERT_TRUE(f.GetReBar().GetBandStyle(f.GetSpecialBarBand(), style));
    ASSERT_FALSE(style & RBBS_HIDDEN) << c.kind;
    f.SendMessage(UM_MainFrame_StartUp, 0, 0);
    ASSERT_TRUE(f.GetReBar().GetBandStyle(f.GetSpecialBarBand(), style));
    EXPECT_EQ((style & RBBS_HIDDEN) == 0, c.shown) << c.kind;
    frame->DestroyWindow();
    frame.reset();
  }
}

TEST_F(MainFrameTest, HubMessagesReachTheHubThroughTheFrame)
{
  CMainFrame& f = MakeFrame();
  hubtest::FakeView view;
  view.needDetail = true;
  view.Attend(Merch(), 0xFF);
  hub->AddIoView(&view);
  const WPARAM merch = reinterpret_cast<WPARAM>(Merch());

  struct Case
  {
    UINT msg;
    WPARAM w;
    bool detail;  // lParam is a heap price detail
    const wchar_t* expected;  // the view's notice, or empty for none
  };
  const Case cases[] = {
      {UM_ViewData_PriceUpdate, merch, false, L"price 600000"},
      {UM_ViewData_KLineUpdate, merch, false, L"kline 600000"},
      {UM_ViewData_KLineBarUpdate, merch, false, L"kline 600000"},
      {UM_ViewData_TimeSalesUpdate, merch, false, L"timesales 600000"},
      {UM_ViewData_TickUpdate, merch, false, L"tick 600000"},
      {UM_ViewData_PriceDetailUpdate, merch, true, L"price-detail 600000"},
      {UM_ViewData_OddLot, merch, false, L"oddlot 600000"},
      {UM_ViewData_SpreadTable, 5, false, L"spread 5"},
      // wParam 0: not forwarded (a detail copy is still freed by the frame)
      {UM_ViewData_KLineUpdate, 0, false, L""},
      {UM_ViewData_PriceUpdate, 0, false, L""},
      {UM_ViewData_PriceDetailUpdate, 0, true, L""},
      {UM_ViewData_OddLot, 0, false, L""},
  };
  for (const Case& c : cases) {
    view.log.clear();
    const LPARAM l = c.detail ? reinterpret_cast<LPARAM>(new CRealtimePrice()) : 0;
    ASSERT_TRUE(::PostMessage(f.m_hWnd, c.msg, c.w, l));
    hubtest::Drain();
    if (*c.expected) {
      ASSERT_EQ(view.log.size(), 1u) << std::hex << c.msg;
      EXPECT_EQ(view.log[0], CString(c.expected)) << std::hex << c.msg;
    } else {
      EXPECT_TRUE(view.log.empty()) << std::hex << c.msg;
    }
  }
  // The engines' answers are pumped through the frame too.
  auto* answer = new CMmiRespBroker();
  manager.Deliver(answer);
  EXPECT_TRUE(hubtest::ProcessUntil([&] { return manager.GetRespCount() == 0; }));

  // Heap payloads of the frame's own messages.
  ASSERT_TRUE(::PostMessage(f.m_hWnd, UM_ViewData_CodeIndex, reinterpret_cast<WPARAM>(new CString(L"FX01")), 0));
  ASSERT_TRUE(::PostMessage(f.m_hWnd, WM_TRACE_TEXT, 0, reinterpret_cast<LPARAM>(new CString(L"trace line"))));
  auto* hotKey = new CHotKey();
  hotKey->m_eHotKeyType = CHotKey::EHKTMerch;
  hotKey->m_StrParam1 = L"600000";
  hotKey->m_iParam1 = 1;
  ASSERT_TRUE(::PostMessage(f.m_hWnd, UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(hotKey), 0));
  hubtest::Drain();
  // A merchandise without an active view goes to ChangeViewMerch: nothing is said to be missing.
  EXPECT_NE(f.GetLastUnavailableCommand(), (UINT)UM_MainFrame_KeyboardWizard);
  hub->RemoveIoView(&view);
}

TEST_F(MainFrameTest, EveryMenuCommandReachesAHandler)
{
  CMainFrame& f = MakeFrame();
  f.SendMessage(UM_MainFrame_StartUp, 0, 0);
  const std::vector<UINT> ids = CollectMenuCommandIds(*f.GetMenu());
  ASSERT_GT(ids.size(), 100u);
  // Dialogs the commands open (status-bar settings, tool bars, ...) are cancelled at once.
  std::vector<UINT> dialogs;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    dialogs.push_back(dialog.GetTemplateID());
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  struct HookReset
  {
    ~HookReset() { CDialog::SetModalTestHook(nullptr); }
  } hookReset;
  for (UINT id : ids) {
    // The About box is modal (its own test below); language items return FALSE by design.
    if (id == ID_APP_ABOUT || (id >= 46910 && id <= 46915)) continue;
    boxes.clear();
    EXPECT_TRUE(f.OnCommand(MAKEWPARAM((WORD)id, 0), 0)) << id;
    ASSERT_TRUE(IsWindow(f.m_hWnd)) << id;
  }
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), 646u), dialogs.end()) << "the status-bar settings";
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), 764u), dialogs.end()) << "the tool-bar dialog";
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), 520u), dialogs.end()) << "the after-hours download";
  CDialog::SetModalTestHook(nullptr);

  // A view this frame cannot make (it has no page template here) says so in the status line.
  EXPECT_TRUE(f.OnCommand(MAKEWPARAM((WORD)33351, 0), 0));
  EXPECT_EQ(f.GetLastUnavailableCommand(), 33351u);
  EXPECT_EQ(f.GetMessageText(), CString(L"“K 线图(5)”暂未提供"));
  // A view's own command without an active view does nothing, and says nothing.
  f.SetMessageText(L"");
  EXPECT_TRUE(f.OnCommand(MAKEWPARAM((WORD)32791, 0), 0));
  EXPECT_EQ(f.GetLastUnavailableCommand(), 33351u);
  EXPECT_EQ(f.GetMessageText(), CString(L""));
}

TEST_F(MainFrameTest, UpdateRulesCheckBandsStatusBarAndAutoLogin)
{
  CMainFrame& f = MakeFrame();
  CMenu* menu = f.GetMenu();
  const auto checked = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  const auto grayed = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  f.UpdateMenuItems(menu);
  for (UINT id : {46971u, 47038u, 47039u, 47040u, 46973u}) EXPECT_TRUE(checked(id)) << id;
  EXPECT_FALSE(checked(ID_AUTO_LOGIN));
  EXPECT_FALSE(grayed(ID_CONNECT));  // nothing connected: connect enabled,
  EXPECT_TRUE(grayed(ID_DISCONNECT));   // disconnect disabled
  EXPECT_TRUE(grayed(ID_SPLIT_TOP));   // split commands need an active page

  f.OnCommand(ID_BAND_IOVIEW, 0);
  f.OnCommand(ID_STATUSBAR_SHOW, 0);
  f.OnCommand(ID_AUTO_LOGIN, 0);
  f.UpdateMenuItems(menu);
  EXPECT_FALSE(checked(ID_BAND_IOVIEW));
  EXPECT_FALSE(checked(ID_STATUSBAR_SHOW));
  EXPECT_TRUE(checked(ID_AUTO_LOGIN));
  EXPECT_TRUE(autoLogin);

  // Language commands have no prompt of their own: the idle prompt.
  CString prompt;
  f.GetMessageString(46916, prompt);
  EXPECT_EQ(prompt, CString(L"就绪"));
}

TEST_F(MainFrameTest, DragHeadFollowsTheThreeCommonBars)
{
  CMainFrame& f = MakeFrame();
  EXPECT_TRUE(f.IsBandShown(1));
  f.OnCommand(ID_BAND_IOVIEW, 0);
  f.OnCommand(ID_BAND_KLINE_CYCLE, 0);
  EXPECT_TRUE(f.IsBandShown(1));
  f.OnCommand(ID_BAND_KLINE_TOOLS, 0);
  EXPECT_FALSE(f.IsBandShown(1));
  f.OnCommand(ID_BAND_KLINE_CYCLE, 0);
  EXPECT_TRUE(f.IsBandShown(1));
}

TEST_F(MainFrameTest, WindowSizeAndBandsPersistInEtcConfig)
{
  wndSizeOn = 1;
  {
    CMainFrame& f = MakeFrame();
    f.RestoreWindowSize();  // no saved values: maximised
    EXPECT_TRUE(f.IsZoomed());
    f.ShowWindow(SW_RESTORE);
    f.MoveWindow(30, 40, 900, 640);
    f.OnCommand(ID_BAND_MAIN, 0);  // main bar off
    f.OnCommand(ID_BAND_SELF_DRAW, 0);  // self-draw bar off
    f.GetReBar().ShowBand(5, FALSE);
    f.DestroyWindow();
  }
  const std::string file = CAppTestFolder::Read("etcConfig.xml");
  EXPECT_NE(file.find("<Toolbar_0 v=\"0\""), std::string::npos) << file;
  EXPECT_NE(file.find("<Toolbar_6 v=\"0\""), std::string::npos) << file;
  EXPECT_NE(file.find("<IsMaxWinodw v=\"0\""), std::string::npos) << file;
  EXPECT_NE(file.find("<width v=\"900\""), std::string::npos) << file;

  CMainFrame& g = MakeFrame();
  EXPECT_FALSE(g.IsBandShown(0));
  EXPECT_FALSE(g.IsBandShown(6));
  EXPECT_TRUE(g.IsBandShown(5));  // the special bar's saved state is not used
  EXPECT_TRUE(g.IsBandShown(2));
  g.RestoreWindowSize();
  EXPECT_FALSE(g.IsZoomed());
  CRect rc;
  g.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 900);
  EXPECT_EQ(rc.Height(), 640);
  g.MoveWindow(0, 0, 300, 200);  // never smaller than 710 x 400
  g.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 710);
  EXPECT_EQ(rc.Height(), 400);

  // Without "WNDSIZE on" the frame opens maximised whatever was saved.
  wndSizeOn = 0;
  CMainFrame& h = MakeFrame();
  h.RestoreWindowSize();
  EXPECT_TRUE(h.IsZoomed());
}

TEST_F(MainFrameTest, QuoteWatchdogTimesOutOnItsTickCount)
{
  CMainFrame& f = MakeFrame();
  f.OnOptimizeServerDone();  // no ranking: nothing happens, no watchdog
  EXPECT_FALSE(f.GetRunningTimers().count(KTimerIdQuoteWatchdog));
  for (int i = 0; i < 359; ++i) f.OnTimer(KTimerIdQuoteWatchdog);
  EXPECT_TRUE(boxes.empty());
  f.OnTimer(KTimerIdQuoteWatchdog);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"服务器不能正常提供服务, 请检查网络, 稍后重连..."));
  EXPECT_EQ(f.GetQuoteWatchdogCount(), 0u);
}

TEST_F(MainFrameTest, NewsWatchdogTimesOutOnTheHundredAndEightyFirstTick)
{
  CMainFrame& f = MakeFrame();
  f.OnCommand(ID_CONNECT_NEWS, 0);
  EXPECT_EQ(f.GetRunningTimers().at(KTimerIdNewsWatchdog), 500u);
  for (int i = 0; i < 180; ++i) f.OnTimer(KTimerIdNewsWatchdog);
  EXPECT_TRUE(boxes.empty());
  f.OnTimer(KTimerIdNewsWatchdog);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"连接资讯服务器超时！"));
  EXPECT_FALSE(f.GetRunningTimers().count(KTimerIdNewsWatchdog));
  // Connecting again restarts the count.
  f.OnCommand(ID_CONNECT_NEWS, 0);
  EXPECT_EQ(f.GetNewsWatchdogCount(), 0u);
}

TEST_F(MainFrameTest, AdaptivePeriodsFollowTheProcessLoadOnAnInjectedClock)
{
  clock.InstallAsTickSource();
  int64_t cpu = 0;  // 100 ns units
  platform::SetProcessTimesSource([&](int64_t& kernel, int64_t& user) {
    kernel = 0;
    user = cpu;
    return true;
  });
  CMainFrame& f = MakeFrame();
  f.SendMessage(UM_MainFrame_StartUp, 0, 0);
  clock.Advance(15000);
  cpu += 7500LL * 10000;  // half of one processor over 15 s
  f.OnTimer(KTimerIdRetune);
  EXPECT_EQ(f.GetRunningTimers().at(KTimerIdFastDrain), 108u);
  EXPECT_EQ(f.GetRunningTimers().at(KTimerIdSlowDrain), 2300u);
  // The two drain timers run at the new periods for the frame's whole life.
  std::map<UINT_PTR, UINT> windowTimers;
  for (const platform::T_WindowTimer& t : platform::GetWindowTimers(f.GetSafeHwnd())) windowTimers[t.id] = t.elapse;
  EXPECT_EQ(windowTimers[KTimerIdFastDrain], 108u);
  EXPECT_EQ(windowTimers[KTimerIdSlowDrain], 2300u);
  // A tick of either finds the queue empty and does nothing.
  f.OnTimer(KTimerIdFastDrain);
  f.OnTimer(KTimerIdSlowDrain);

  // Edge cases of one period.
  struct Case
  {
    bool start;
    DWORD elapsed;
    int64_t cpuMs;
    int expected;
  };
  const Case cases[] = {
      {false, 1000, 0, 65},     // no first sample: default
      {true, 0, 0, 65},         // no elapsed time: default
      {true, 1000, 0, 22},      // idle: minimum
      {true, 1000, 1000, 195},  // one processor busy: maximum
      {true, 1000, 2000, 368},  // two processors: above the maximum, not clamped
  };
  for (const Case& c : cases) {
    CCpuLoadPeriod period(65, 22, 195);
    if (c.start) period.Start();
    clock.Advance(c.elapsed);
    cpu += c.cpuMs * 10000;
    EXPECT_EQ(period.Update(), c.expected);
  }
}

TEST_F(MainFrameTest, UpdaterStartsOnlyFromTheProgramFolderWhenItIsThere)
{
  CMainFrame& f = MakeFrame();
  f.OnCommand(ID_UPDATER, 0);  // no Renewd in the program folder
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"启动自动更新程序失败!"));

  CAppTestFolder::Write("Renewd", "#!/bin/sh\n");
  f.OnCommand(ID_UPDATER, 0);
  f.OnCommand(ID_UPDATER, 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], PathText((m_folder->Path() / "Renewd").string()) + L" Tavrin");
  EXPECT_EQ(boxes.back(), CString(L"系统已更新.下次进入时生效."));

  // Command line "Update=": the updater in back mode, 5 s after the start message (timer 123461).
  struct Case
  {
    const wchar_t* arg;
    bool starts;
  };
  for (const Case& c : {Case{L"update=1.2", true}, Case{L"UPDATE=", true}, Case{L"xUpdate=1", false},
                        Case{L"--data", false}}) {
    started.clear();
    arguments = {c.arg};
    f.OnTimer(KTimerIdUpdater);
    EXPECT_EQ(started.size(), c.starts ? 1u : 0u) << c.starts;
    if (c.starts) {
      EXPECT_EQ(started[0], PathText((m_folder->Path() / "Renewd").string()) + L" BackMode");
    }
  }
  // Without the updater in the program's folder the argument starts nothing.
  std::filesystem::remove(m_folder->Path() / "Renewd");
  started.clear();
  arguments = {L"Update=1"};
  f.OnTimer(KTimerIdUpdater);
  EXPECT_TRUE(started.empty());
}

TEST_F(MainFrameTest, CaptionClosesOnlyWhenPressedAndReleasedOnClose)
{
  CMainFrame& f = MakeFrame();
  CMainFrameCaption* caption = f.GetCaption();
  ASSERT_NE(caption, nullptr);
  caption->LayoutButtons(300, 22);
  const CPoint close = caption->GetCloseRect().CenterPoint();
  const CPoint elsewhere(20, 10);
  EXPECT_EQ(caption->CaptionHitTest(close), CMainFrameCaption::KHitClose);
  EXPECT_EQ(caption->CaptionHitTest(caption->GetMaximizeRect().CenterPoint()), CMainFrameCaption::KHitMaximize);
  EXPECT_EQ(caption->CaptionHitTest(caption->GetMinimizeRect().CenterPoint()), CMainFrameCaption::KHitMinimize);
  EXPECT_EQ(caption->CaptionHitTest(elsewhere), CMainFrameCaption::KHitCaption);
  EXPECT_EQ(caption->GetToolTipText(close), CString(L"退出程序"));

  caption->OnLButtonDown(0, close);
  caption->OnLButtonUp(0, elsewhere);
  hubtest::Drain();
  EXPECT_TRUE(boxes.empty());
  caption->OnLButtonUp(0, close);  // a release without a press on close
  hubtest::Drain();
  EXPECT_TRUE(boxes.empty());
  caption->OnLButtonDown(0, close);
  caption->OnLButtonUp(0, close);
  hubtest::Drain();
  ASSERT_EQ(boxes.size(), 1u);  // the exit routine asks (answered No: the frame stays)
  EXPECT_EQ(boxes[0], CString(L"是否退出应用程序 ?"));
  EXPECT_TRUE(IsWindow(f.m_hWnd));
}

// A double click on the caption strip toggles maximised and restored wherever it lands, on the buttons too.
// The mouse gives the real sequence (press, release, double click, release): the first click acts as a click
// does, the double click toggles from the state that click left.
TEST_F(MainFrameTest, CaptionDoubleClickTogglesOnTheButtonsToo)
{
  CMainFrame& f = MakeFrame();
  CMainFrameCaption* caption = f.GetCaption();
  ASSERT_NE(caption, nullptr);
  QWidget* strip = caption->GetWidget();
  const auto mouse = [strip](QEvent::Type type, const CPoint& at) {
    const QPoint pos(at.x, at.y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(strip->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(strip, &e);
  };
  struct Case
  {
    const char* where;
    std::function<CPoint()> point;
    size_t exitQuestions;  // asked by the first click (answered No)
  };
  const std::vector<Case> cases = {
      {"title", [] { return CPoint(20, 10); }, 0},
      {"minimise", [caption] { return caption->GetMinimizeRect().CenterPoint(); }, 0},
      {"maximise", [caption] { return caption->GetMaximizeRect().CenterPoint(); }, 0},
      {"close", [caption] { return caption->GetCloseRect().CenterPoint(); }, 1},
  };
  for (const Case& c : cases) {
    f.ShowWindow(SW_RESTORE);
    f.MoveWindow(0, 0, 1000, 600);
    hubtest::Drain();
    boxes.clear();
    const CPoint at = c.point();
    ASSERT_NE(caption->CaptionHitTest(at), CMainFrameCaption::KHitNone) << c.where;
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    hubtest::Drain();
    const BOOL zoomedAfterClick = f.IsZoomed();
    mouse(QEvent::MouseButtonDblClick, at);
    hubtest::Drain();
    EXPECT_EQ(f.IsZoomed(), !zoomedAfterClick) << c.where;
    mouse(QEvent::MouseButtonRelease, at);
    hubtest::Drain();
    EXPECT_EQ(boxes.size(), c.exitQuestions) << c.where;  // the double click is no press on close
    EXPECT_TRUE(IsWindow(f.m_hWnd));
  }
}

// A press on the title asks the window manager to move the frame only once the pointer is dragged away with
// the button held: a move started at the press takes the following click, and a double click on the title
// of a restored frame would never arrive.
TEST_F(MainFrameTest, CaptionTitleMovesTheFrameOnlyWhenDragged)
{
  CMainFrame& f = MakeFrame();
  CMainFrameCaption* caption = f.GetCaption();
  ASSERT_NE(caption, nullptr);
  QWidget* strip = caption->GetWidget();
  const auto mouse = [strip](QEvent::Type type, const QPoint& pos, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), QPointF(strip->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(strip, &e);
  };
  const QPoint title(20, 10);
  const int far = GetSystemMetrics(SM_CXDRAG) + 1;
  struct Case
  {
    const char* what;
    std::function<void()> gesture;
    unsigned moves;
    BOOL toggles;
  };
  const std::vector<Case> cases = {
      {"click", [&] {
         mouse(QEvent::MouseButtonPress, title, Qt::LeftButton);
         mouse(QEvent::MouseButtonRelease, title, Qt::NoButton);
       }, 0, FALSE},
      {"double click", [&] {
         mouse(QEvent::MouseButtonPress, title, Qt::LeftButton);
         mouse(QEvent::MouseButtonRelease, title, Qt::NoButton);
         mouse(QEvent::MouseButtonDblClick, title, Qt::LeftButton);
         mouse(QEvent::MouseButtonRelease, title, Qt::NoButton);
       }, 0, TRUE},
      {"press and a jitter", [&] {
         mouse(QEvent::MouseButtonPress, title, Qt::LeftButton);
         mouse(QEvent::MouseMove, title + QPoint(1, 1), Qt::LeftButton);
         mouse(QEvent::MouseButtonRelease, title + QPoint(1, 1), Qt::NoButton);
       }, 0, FALSE},
      {"drag", [&] {
         mouse(QEvent::MouseButtonPress, title, Qt::LeftButton);
         mouse(QEvent::MouseMove, title + QPoint(far, 0), Qt::LeftButton);
         mouse(QEvent::MouseMove, title + QPoint(far + 5, 0), Qt::LeftButton);
       }, 1, FALSE},
      {"move with the button up after a press elsewhere", [&] {
         mouse(QEvent::MouseButtonPress, title, Qt::LeftButton);
         mouse(QEvent::MouseMove, title + QPoint(far, 0), Qt::NoButton);
       }, 0, FALSE},
  };
  for (const Case& c : cases) {
    f.ShowWindow(SW_RESTORE);
    f.MoveWindow(0, 0, 1000, 600);
    hubtest::Drain();
    const unsigned before = platform::CountSystemMoveRequests();
    c.gesture();
    hubtest::Drain();
    EXPECT_EQ(platform::CountSystemMoveRequests() - before, c.moves) << c.what;
    EXPECT_EQ(f.IsZoomed(), c.toggles) << c.what;
  }
}

// The right button on the caption strip clears the lit button and offers the tool-bar menu at the mouse; the
// item chosen there is carried out by the frame.
TEST_F(MainFrameTest, CaptionRightClickOffersTheToolBarMenuAtTheMouse)
{
  CMainFrame& f = MakeFrame();
  f.ShowWindow(SW_RESTORE);
  f.MoveWindow(0, 0, 1000, 600);
  hubtest::Drain();
  CMainFrameCaption* caption = f.GetCaption();
  ASSERT_NE(caption, nullptr);
  QWidget* strip = caption->GetWidget();
  const auto mouse = [strip](QEvent::Type type, Qt::MouseButton button, const QPoint& pos) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, QPointF(pos), QPointF(strip->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(strip, &e);
  };
  const CPoint close = caption->GetCloseRect().CenterPoint();
  mouse(QEvent::MouseMove, Qt::NoButton, QPoint(close.x, close.y));
  ASSERT_EQ(caption->GetButtonState(), 3);

  std::vector<UINT> ids;
  QPoint shownAt;
  platform::SetPopupMenuHook([&](const CMenu& menu, int x, int y) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
    shownAt = QPoint(x, y);
    return (UINT)ID_BAND_IOVIEW;
  });
  const BOOL shownBefore = f.IsBandShown(CMainFrame::KBandIoView);
  const QPoint at(30, 8);
  const QPoint atOnScreen = strip->mapToGlobal(at);  // the strip moves when the chosen bar changes the layout
  mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
  platform::SetPopupMenuHook(nullptr);
  hubtest::Drain();

  EXPECT_EQ(caption->GetButtonState(), 0);
  EXPECT_EQ(shownAt, atOnScreen);
  for (UINT id : {46971u, 47038u, 47039u, 47040u, 47042u})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  EXPECT_NE(f.IsBandShown(CMainFrame::KBandIoView), shownBefore);
}

// Once the exit routine has decided to close, the caption strip keeps its last picture: a page file that
// cannot be written is reported while the pages are saved, and the mouse lighting the close button meanwhile
// paints nothing.
TEST_F(MainFrameTest, TheCaptionWaitsOnceTheFrameIsExiting)
{
  CCfmManager::Instance().Initialize(L"u");
  CMainFrame& f = MakeFrame();
  f.ShowWindow(SW_RESTORE);
  f.MoveWindow(0, 0, 1000, 600);
  hubtest::Drain();
  CMainFrameCaption* caption = f.GetCaption();
  ASSERT_NE(caption, nullptr);
  QWidget* strip = caption->GetWidget();
  const CPoint close = caption->GetCloseRect().CenterPoint();
  const QPoint corner(caption->GetCloseRect().left + 1, caption->GetCloseRect().top + 1);
  const QRgb idle = strip->grab().toImage().pixel(corner);
  const auto lightClose = [&] {
    QMouseEvent move(QEvent::MouseMove, QPointF(close.x, close.y),
                     QPointF(strip->mapToGlobal(QPoint(close.x, close.y))), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    return strip->grab().toImage().pixel(corner);
  };
  // Lit before the exit, as a check that the probe shows a change at all; then back to idle.
  EXPECT_NE(lightClose(), idle);
  QMouseEvent off(QEvent::MouseMove, QPointF(20, 5), QPointF(strip->mapToGlobal(QPoint(20, 5))), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &off);
  ASSERT_EQ(strip->grab().toImage().pixel(corner), idle);

  CMPIChildFrame* page = f.OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  page->SetCfmName(L"Mine");
  std::filesystem::create_directories("private/u/workspace/Mine.cfu.tmp");  // the page file cannot be made
  std::vector<CString> asked;
  QRgb whileExiting = 0;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    asked.push_back(r.text);
    if (r.text.Find(L"Mine.cfu") != -1) whileExiting = lightClose();
    return IDYES;
  });
  const HWND hwnd = f.m_hWnd;
  EXPECT_TRUE(f.ExitApplication(FALSE));
  platform::SetMessageBoxHook(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], CString(L"是否退出应用程序 ?"));
  EXPECT_EQ(whileExiting, idle);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The authentication client as the exit sees it: only its stop is counted.
class CountingStopClient : public auth::iPassgate
{
public:
  int stops = 0;
  bool LoadResultFile(const wchar_t*) override { return false; }
  bool SetServer(const wchar_t*, unsigned short) override { return true; }
  bool SetProxy(int, const wchar_t*, int, const wchar_t*, const wchar_t*) override { return true; }
  bool InitNetwork() override { return true; }
  bool SetLogin(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) override { return true; }
  void SetOptions(unsigned char, unsigned char, unsigned char, int, const char*, int, const char*) override {}
  void SetHttpDisguise(bool) override {}
  void SetNotify(iAuthNotify*) override {}
  bool StartLogin() override { return false; }
  void StopLogin() override { ++stops; }
  void Release() override {}
  auth::iServiceDispose* GetParser() override { return nullptr; }
  iAuthUserDataNotify* SetUserDataNotify(iAuthUserDataNotify*) override { return nullptr; }
  bool RequestUserData(const char*) override { return false; }
  bool ChangePassword(const wchar_t*, const wchar_t*, const wchar_t*) override { return false; }
};

// The trading session that has to log in again asks for a restart and closes the frame: the frame closes
// without the exit question, as a forced exit does; an ordinary close still asks. The authentication client's
// login is stopped only by the exit that goes ahead.
TEST_F(MainFrameTest, ARestartAtExitClosesWithoutTheExitQuestion)
{
  CountingStopClient client;
  T_MainFrameEnv env = Env();
  env.GetPassgate = [&client]() -> auth::iPassgate* { return &client; };
  frame = std::make_unique<CMainFrame>(env);
  ASSERT_TRUE(frame->LoadFrame());
  hub->SetOwnerWindow(frame->m_hWnd);
  CMainFrame& f = *frame;
  CTavrinApp app;
  f.SendMessage(WM_CLOSE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString(L"是否退出应用程序 ?"));
  EXPECT_TRUE(IsWindow(f.m_hWnd));  // answered No
  EXPECT_EQ(client.stops, 0);
  boxes.clear();
  app.m_bRestartAtExit = TRUE;
  const HWND hwnd = f.m_hWnd;
  f.SendMessage(WM_CLOSE);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(client.stops, 1);
  EXPECT_TRUE(app.m_bRestartAtExit);
}

TEST_F(MainFrameTest, AboutBoxTexts)
{
  struct Case
  {
    const wchar_t* str3;
    bool line3Shown;
  };
  for (const Case& c : {Case{L"第三行", true}, Case{L"", false}}) {
    CAboutDlg dlg;
    T_AboutTexts texts;
    texts.appName = L"远帆";
    texts.str1 = L"第一行";
    texts.str2 = L"第二行";
    texts.str3 = c.str3;
    texts.copyright = L"版权所有";
    texts.disclaimerTitle = L"免责声明";
    texts.disclaimer = L"本系统提供的资料仅供参考。";
    dlg.SetTexts(texts);
    ASSERT_TRUE(dlg.Create(CAboutDlg::IDD, nullptr));
    EXPECT_EQ(dlg.GetCaption(), CString(L"关于 远帆"));
    EXPECT_EQ(dlg.GetLine2(), CString(L"  第二行"));
    EXPECT_EQ(dlg.IsLine3Shown() ? true : false, c.line3Shown);
    // The disclaimer is a news text view inside the frame: its title, then its text.
    ASSERT_NE(dlg.GetDisclaimerView(), nullptr);
    CString shown;
    for (POSITION lp = dlg.GetDisclaimerView()->GetText().GetLines().GetHeadPosition(); lp;) {
      const CGraphTextLine* line = dlg.GetDisclaimerView()->GetText().GetLines().GetNext(lp);
      for (POSITION cp = line->GetChars().GetHeadPosition(); cp;) {
        const CString ch = line->GetChars().GetNext(cp)->GetText();
        if (ch != L"\n" && ch != L"\r") shown += ch;
      }
    }
    EXPECT_EQ(shown, CString(L"免责声明本系统提供的资料仅供参考。"));
    if (!c.line3Shown) {
      EXPECT_EQ(dlg.GetCopyrightRect().top, 11 * 3 / 2);
      EXPECT_EQ(dlg.GetCopyrightRect().left, 43 * 3 / 2);
    }
    if (c.line3Shown) {
      dlg.ShowWindow(SW_SHOW);
      hubtest::Drain();
      dlg.GetWidget()->grab().toImage().save(TestImagePath("AboutDlg.png"));
    }
    dlg.DestroyWindow();
  }
}

// Escape closes the about box as the trader presses it: with the focus on the box, and after a click into the
// disclaimer, which takes the focus.
TEST_F(MainFrameTest, EscapeClosesTheAboutBox)
{
  for (const bool inDisclaimer : {false, true}) {
    SCOPED_TRACE(inDisclaimer);
    CAboutDlg dlg;
    T_AboutTexts texts;
    texts.appName = L"远帆";
    texts.disclaimerTitle = L"免责声明";
    texts.disclaimer = L"本系统提供的资料仅供参考。";
    dlg.SetTexts(texts);
    ASSERT_TRUE(dlg.Create(CAboutDlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    hubtest::Drain();
    QWidget* target = dlg.GetWidget();
    if (inDisclaimer) {
      ASSERT_NE(dlg.GetDisclaimerView(), nullptr);
      target = dlg.GetDisclaimerView()->GetWidget();
      QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
      hubtest::Drain();
      EXPECT_EQ(QApplication::focusWidget(), target);
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Escape);
    hubtest::Drain();
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
  }
}

// The trading window arrives from the login dialog without a parent, hidden. The frame takes it into its
// trading bar at the bottom, as a child (no window of its own on the screen), and its trading command shows
// the bar with it; the command hides and shows it again. Without a trading window the bar stays hidden.
TEST_F(MainFrameTest, TheTradingWindowLivesInTheBottomBarAndShowsThroughItsCommand)
{
  {
    CMainFrame& f = MakeFrame();
    EXPECT_FALSE(f.IsTradeWindowShown());
    const CString before = f.GetMessageText();
    f.OnCommand(47029, 0);
    EXPECT_EQ(f.GetMessageText(), before);
    EXPECT_EQ(f.GetLastUnavailableCommand(), 0u);
    EXPECT_FALSE(f.IsTradeWindowShown());
    frame.reset();
  }

  CTradeContainerWnd container;
  CMainFrame& f = MakeFrameWithTradingWindow(container);
  EXPECT_TRUE(f.IsTradeWindowShown());
  EXPECT_FALSE(container.GetWidget()->isWindow());
  EXPECT_EQ(container.GetWidget()->window(), f.GetWidget());
  // The bar lies in the frame's bottom area, the full width of the page area.
  const QRect bar(container.GetWidget()->mapTo(f.GetWidget(), QPoint(0, 0)), container.GetWidget()->size());
  EXPECT_GT(bar.top(), 350);
  EXPECT_LE(bar.bottom(), 700);
  EXPECT_GT(bar.width(), 1000);
  f.GetWidget()->grab().save(TestImagePath("MainFrameTrading.png"));

  f.OnCommand(47029, 0);
  EXPECT_FALSE(f.IsTradeWindowShown());
  f.OnCommand(47029, 0);
  EXPECT_TRUE(f.IsTradeWindowShown());

  // The bar is the docking bar at the bottom; the container's buttons maximise it over the pages, restore
  // it and hide it, and a double click on the button strip floats it and docks it again.
  CMyContainerBar* tradeBar = f.GetTradeBar();
  ASSERT_NE(tradeBar, nullptr);
  EXPECT_EQ(tradeBar->GetDlgCtrlID(), 59647);
  EXPECT_EQ(tradeBar->m_pDockBar, f.GetDockBar(AFX_IDW_DOCKBAR_BOTTOM));
  const int pages = f.GetClientAreaRect().Height();
  container.Maximize();
  EXPECT_TRUE(container.IsMaximized());
  EXPECT_EQ(f.GetClientAreaRect().Height(), 0);
  container.Restore();
  EXPECT_FALSE(container.IsMaximized());
  EXPECT_EQ(f.GetClientAreaRect().Height(), pages);
  container.Minimize();
  EXPECT_FALSE(f.IsTradeWindowShown());
  f.OnCommand(47029, 0);
  EXPECT_TRUE(f.IsTradeWindowShown());
  CRect strip;
  container.GetClientRect(&strip);
  container.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(strip.right - 2, strip.bottom - 4));
  EXPECT_TRUE(tradeBar->IsFloating());
  EXPECT_TRUE(f.IsTradeWindowShown());
  EXPECT_EQ(f.GetClientAreaRect().Height(), pages + tradeBar->GetDefaultSize().cy);
  container.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(strip.right - 2, strip.bottom - 4));
  EXPECT_FALSE(tradeBar->IsFloating());
  EXPECT_EQ(f.GetClientAreaRect().Height(), pages);
  frame.reset();  // the container leaves the bar before the bar goes
  EXPECT_EQ(container.GetParent(), nullptr);
  tradeContainer = nullptr;
}

TEST_F(MainFrameTest, RendersOffscreen)
{
  CMainFrame& f = MakeFrame();
  f.SendMessage(UM_MainFrame_StartUp, 0, 0);
  f.ShowWindow(SW_RESTORE);
  f.MoveWindow(0, 0, 1100, 700);
  f.RecalcLayout();
  hubtest::Drain();
  const QImage image = f.GetWidget()->grab().toImage();
  // At the screen's device pixel ratio (ctest renders it at 1 and at 2), kept under the build folder.
  const double ratio = f.GetWidget()->devicePixelRatioF();
  EXPECT_EQ(image.width(), (int)(1100 * ratio));
  image.save(TestImagePath(ratio > 1 ? "MainFrame_ratio2.png" : "MainFrame.png"));
  ASSERT_NE(f.GetCaption(), nullptr);
  EXPECT_TRUE(f.GetCaption()->IsTitleDrawn());
}

TEST_F(MainFrameTest, CustomToolBarsGetBandsAndCommandsThatStayInStep)
{
  CCustomToolScheme scheme;
  const auto bar = [](const wchar_t* name, std::vector<const wchar_t*> tools, int show) {
    T_CustomToolBar b;
    b.m_StrName = name;
    b.m_iShow = show;
    for (const wchar_t* t : tools) b.m_aButtons.push_back({t, CCustomToolScheme::GetToolIndex(t)});
    return b;
  };
  CCustomToolBarMap bars;
  bars[L"b"] = bar(L"b", {L"连线", L"输入框", L"K线图"}, 0);
  bars[L"a"] = bar(L"a", {L"连线", L"更新屏幕", L"风格设置"}, 1);
  bars[L"c"] = bar(L"c", {L"日线", L"周线"}, 1);
  scheme.SetToolBars(bars);

  CMainFrame& f = MakeFrame();
  CReBar& rebar = f.GetReBar();
  const auto names = [&] {
    std::vector<CString> out;
    for (int band = CMainFrame::KBandFirstCustom; band < rebar.GetBandCount(); ++band) {
      auto* custom = dynamic_cast<CTBCustomToolsBar*>(rebar.GetBandChild(band));
      out.push_back(custom ? custom->GetName() : CString(L"?"));
    }
    return out;
  };
  const auto shown = [&](const wchar_t* name) {
    CCustomToolBarMap now;
    scheme.GetToolBars(now, 1);
    return now[name].m_iShow;
  };
  ASSERT_EQ(names(), (std::vector<CString>{L"a", L"b", L"c"}));
  EXPECT_FALSE(f.IsBandShown(8)) << "b is hidden";
  EXPECT_EQ(f.GetCustomBarCommandIds(), (std::map<CString, UINT>{{L"a", 55601}, {L"b", 55602}, {L"c", 55603}}));
  UINT style = 0;
  ASSERT_TRUE(rebar.GetBandStyle(7, style));
  EXPECT_TRUE(style & RBBS_BREAK);
  EXPECT_NE(f.GetCustomBar(L"b")->GetInputBox(), nullptr);

  // Showing b from its command keeps the flag in the scheme's file.
  EXPECT_TRUE(f.OnCommand(55602, 0));
  EXPECT_TRUE(f.IsBandShown(8));
  EXPECT_EQ(shown(L"b"), 1);

  // A bar removed from the scheme gives up its band at once; the commands follow the bands left.
  scheme.GetToolBars(bars, 1);
  bars.erase(L"a");
  scheme.SetToolBars(bars);
  EXPECT_EQ(names(), (std::vector<CString>{L"b", L"c"}));
  EXPECT_EQ(f.GetCustomBarCommandIds(), (std::map<CString, UINT>{{L"b", 55601}, {L"c", 55602}}));
  EXPECT_EQ(f.GetCustomBar(L"a"), nullptr);
  EXPECT_TRUE(f.OnCommand(55602, 0));
  EXPECT_FALSE(f.IsBandShown(8));
  EXPECT_EQ(shown(L"c"), 0) << "the command hid c, not another bar";
  EXPECT_EQ(shown(L"b"), 1);

  // The tool-bar dialog's OK rebuilds every custom band from the scheme.
  CDialog::SetModalTestHook([](CDialog& dialog) -> INT_PTR {
    if (auto* set = dynamic_cast<CDlgCustomToolBarSet*>(&dialog)) {
      set->OnOK();
      return IDOK;
    }
    dialog.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  EXPECT_TRUE(f.OnCommand(ID_CUSTOM_TOOLBAR, 0));
  CDialog::SetModalTestHook(nullptr);
  EXPECT_EQ(names(), (std::vector<CString>{L"b", L"c"}));
  EXPECT_TRUE(f.IsBandShown(7));
  EXPECT_FALSE(f.IsBandShown(8));
  f.ShowWindow(SW_SHOW);
  f.MoveWindow(0, 0, 900, 400);
  ASSERT_TRUE(f.GetWidget()->grab().toImage().save(TestImagePath("frame_custom_bars.png")));
}

TEST_F(MainFrameTest, MainToolBarHoldsBandZeroAndTheTradeProgramCommandsGoThroughIt)
{
  CMainFrame& f = MakeFrame();
  CTBWnd* bar = f.GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(f.GetReBar().GetBandChild(0), static_cast<CWnd*>(bar));
  EXPECT_EQ(bar->GetDlgCtrlID(), 4660);
  ASSERT_NE(f.GetCodeBox(), nullptr);
  EXPECT_EQ(f.GetCodeBox(), static_cast<CWnd*>(bar->GetCodeBox()));

  const std::string program = (m_folder->Path() / "trade.sh").string();
  std::ofstream(program) << "#!/bin/sh\n";
  ::chmod(program.c_str(), 0755);
  int asked = 0;
  bar->m_fnChooseFile = [&](CString& path) {
    ++asked;
    path = PathText(program);
    return TRUE;
  };
  // 交易程序设置 asks every time, also with a program stored.
  f.OnCommand(46076, 0);
  f.OnCommand(46076, 0);
  EXPECT_EQ(asked, 2);
  CString stored;
  ASSERT_TRUE(CEtcConfig::Instance()->GetValue(L"TBWnd", L"trade", nullptr, stored));
  EXPECT_EQ(stored, PathText(program));
  // 交易 shows the docked trading window only: without one it starts no program.
  f.OnCommand(47029, 0);
  EXPECT_TRUE(started.empty());
}

// Each key of the frame's table runs one command: Ctrl+N is 新设屏幕's, and 投资日记 shows no key; the keys that
// menu texts show without a tab (标记文字    CTRL+Q) or only in the views' menus (内容切换    F5) are bound too.
TEST_F(MainFrameTest, EachKeyOfTheMenusBindsOneCommand)
{
  CMainFrame& f = MakeFrame();
  const HACCEL table = f.GetDefaultAccelerator();
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> entries((size_t)CopyAcceleratorTable(table, nullptr, 0));
  CopyAcceleratorTable(table, entries.data(), (int)entries.size());
  struct Case
  {
    BYTE fVirt;
    WORD key;
    UINT command;
  };
  const Case cases[] = {
      {FVIRTKEY | FCONTROL, 'N', ID_PAGE_NEW},
      {FVIRTKEY | FCONTROL, 'O', ID_PAGE_OPEN},
      {FVIRTKEY | FCONTROL, 'S', ID_PAGE_SAVE},
      {FVIRTKEY | FCONTROL, 'W', 46024},
      {FVIRTKEY | FSHIFT, VK_F3, ID_PROFIT_LOSS},
      {FVIRTKEY | FCONTROL, 'F', ID_FIND},
      {FVIRTKEY | FALT, 'F', 32921},
      {FVIRTKEY | FCONTROL, 'Q', 46013},
      {FVIRTKEY, VK_F5, 46053},
      {FVIRTKEY | FCONTROL, VK_PRIOR, 46985},
      {FVIRTKEY | FCONTROL, VK_UP, 34006},
      {FVIRTKEY | FSHIFT, VK_F8, ID_SPLIT_RIGHT},
      {FVIRTKEY | FCONTROL, VK_F8, ID_SPLIT_BOTTOM},
  };
  for (const Case& c : cases) {
    std::vector<UINT> commands;
    for (const ACCEL& e : entries)
      if (e.key == c.key && (e.fVirt & (FSHIFT | FCONTROL | FALT)) == (c.fVirt & (FSHIFT | FCONTROL | FALT)))
        commands.push_back(e.cmd);
    EXPECT_EQ(commands, std::vector<UINT>{c.command}) << c.key;
  }
  for (const ACCEL& e : entries) EXPECT_NE(e.cmd, 46009) << "投资日记 has no key of its own";
  CString diary;
  f.GetMenu()->GetMenuString(46009, diary, MF_BYCOMMAND);
  EXPECT_EQ(diary, CString(L"投资日记(&N)"));
}

// A click on the logo of the menu bar shows no notice.
TEST_F(MainFrameTest, TheLogoClickShowsNoNotice)
{
  CMainFrame& f = MakeFrame();
  const CString before = f.GetMessageText();
  EXPECT_TRUE(f.OnCommand(MAKEWPARAM((WORD)ID_MENU_LOGO, 0), 0));
  EXPECT_NE(f.GetLastUnavailableCommand(), (UINT)ID_MENU_LOGO);
  EXPECT_EQ(f.GetMessageText(), before);
}

// Digits typed into the price and quantity boxes of the docked trading window's order form stay there and
// open no keyboard wizard, as a dialog keeps its controls' keys; a letter typed over a window of the pages
// still goes to the code box.
TEST_F(MainFrameTest, TypingIntoTheDockedOrderFormStaysInTheForm)
{
  CTradeContainerWnd container;
  CMainFrame& f = MakeFrameWithTradingWindow(container);
  // The trading page as after a login.
  container.GetBidContainer()->ShowWindow(SW_SHOW);
  container.RecalcLayout(FALSE);
  CDlgTradeBid* form = container.GetBidDialog();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->IsWindowVisible());
  CWnd* codeBox = f.GetCodeBox();
  ASSERT_NE(codeBox, nullptr);

  auto type = [&f](CWnd& target, const wchar_t* text) {
    target.SetFocus();
    for (const wchar_t* c = text; *c; ++c)
    {
      MSG msg{target.m_hWnd, WM_CHAR, (WPARAM)*c, 1};
      if (!f.PreTranslateMessage(&msg))
        target.SendMessage(WM_CHAR, msg.wParam, msg.lParam);
    }
  };
  const struct
  {
    CEdit* edit;
    const wchar_t* typed;
  } cases[] = {{&form->PriceEdit(), L"25.05"}, {&form->QuantityEdit(), L"1500"}};
  for (const auto& c : cases)
  {
    type(*c.edit, c.typed);
    CString text;
    c.edit->GetWindowText(text);
    EXPECT_EQ(text, CString(c.typed));
    EXPECT_EQ(f.GetKeyboardWizard(), nullptr);
    EXPECT_EQ(codeBox->GetWindowTextLength(), 0);
  }

  // A window of the pages (not a dialog) gives its typing to the code box.
  CWnd page;
  ASSERT_TRUE(page.Create(nullptr, L"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &f, 4711));
  MSG letter{page.m_hWnd, WM_CHAR, (WPARAM)L'a', 1};
  EXPECT_TRUE(f.PreTranslateMessage(&letter));
  CString typed;
  codeBox->GetWindowText(typed);
  EXPECT_EQ(typed.CompareNoCase(L"a"), 0) << platform::WideToUtf8(typed.GetString());
  page.DestroyWindow();
  frame.reset();
  tradeContainer = nullptr;
}

TEST_F(MainFrameTest, TheRecorderExistsOnlyWithItsConfigurationAndGoesWithTheFrame)
{
  {
    CMainFrame& f = MakeFrame();
    f.SendMessage(UM_MainFrame_StartUp, 0, 0);
    EXPECT_EQ(f.GetRecorder(), nullptr);
    frame.reset();
  }
  // A configuration whose server does not listen: the recorder is made and started, its open fails in its
  // writer, and the box tells so with the application's name as caption; the recorder stays idle.
  CClosedLoopbackPort closed;
  {
    std::ofstream out(CMainFrame::kRecorderConfigFile, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config><DataBase address=\"127.0.0.1\" dbname=\"rec\" dbport=\""
        << closed.Port() << "\" username=\"u\" password=\"secret-pw\"/><Merchs><M code=\"600000\" id=\"1\"/>"
        << "</Merchs><Circles><C value=\"1000\" reqtime=\"0\"/></Circles><MA><M value=\"5\"/></MA></Config>\n";
  }
  std::vector<CString> captions;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    captions.push_back(r.caption);
    return IDOK;
  });
  CMainFrame& f = MakeFrame();
  f.SendMessage(UM_MainFrame_StartUp, 0, 0);
  CRecordDataCenter* recorder = f.GetRecorder();
  ASSERT_NE(recorder, nullptr);
  // Timer 1000 runs on the frame while the recorder does, and reaches it (nothing is outstanding yet).
  auto recorderTimer = [&] {
    for (const platform::T_WindowTimer& t : platform::GetWindowTimers(f.m_hWnd))
      if (t.id == KTimerIdDataRecorder) return (int)t.elapse;
    return 0;
  };
  EXPECT_EQ(recorderTimer(), 1000);
  EXPECT_TRUE(platform::FireWindowTimer(f.m_hWnd, KTimerIdDataRecorder));
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return !boxes.empty(); }, 20000));
  EXPECT_EQ(recorderTimer(), 0);
  EXPECT_EQ(captions[0], CString(L"远帆测试"));
  EXPECT_EQ(platform::WideToUtf8(boxes[0].GetString()).find("secret-pw"), std::string::npos);
  EXPECT_FALSE(recorder->IsRunning());
  frame.reset();
}

}  // namespace
