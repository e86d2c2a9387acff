// The frame's information, tool, board and function commands: addresses through a fake opener (web addresses
// only), the status line toggled twice, the block commands without a merchandise or a block, the multi-period
// page toggled, 33661 doing nothing, bold fonts from 0x506, the history trend, and the printed rectangle
// and its preview on paper.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/SysConfig.h"
#include "app/TavrinApp.h"
#include "common/CommandIds.h"
#include "common/EtcConfig.h"
#include "controls/tabs/TabSplitWnd.h"
#include "controls/statusbar/StatusBarEx.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/PhaseSortParam.h"
#include "ioview/TavrinView.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "ioview/boards/IoViewBlockReport.h"
#include "ioview/info/IoViewMerchList.h"
#include "features/blocks/BlockConfig.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProcessStart.h"
#include "tests/common/LanguageFileScope.h"
#include "tests/common/TestPaths.h"
#include "ioview/report/IoViewPhaseSort.h"
#include "ioview/report/IoViewReport.h"
#include "model/BlockDesc.h"
#include "model/GmtTime.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/QtTranslations.h"
#include "platform/core/Clock.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgNetFlow.h"
#include "ui/DlgNotePad.h"
#include "ui/DlgSetMerchCycle.h"
#include "hub/ViewDataMessages.h"
#include "platform/gui/TestHooks.h"

namespace {

constexpr int KKLine = 33351;

CString W(const std::string& s) { return CString(platform::Utf8ToWide(s)); }

class MainFrameInfoCommandsTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return IDOK;
    });
    CIoViewBase::SetDocumentViewData(hub.get());
    T_MainFrameEnv env;
    env.GetViewData = [this] { return hub.get(); };
    env.GetAppName = [] { return CString(L"qlnx"); };
    env.OpenAddress = [this](const CString& address) {
      opened.push_back(address);
      return TRUE;
    };
    // Opened unless the test answers itself (at once or later).
    env.OpenAddressReported = [this](const CString& address, platform::WebOpenDone done) {
      opened.push_back(address);
      if (answer) answer(std::move(done));
      else done(platform::T_WebOpenOutcome{});
    };
    frame = std::make_unique<CMainFrame>(env);
    ASSERT_TRUE(frame->LoadFrame());
    frame->MoveWindow(0, 0, 1000, 760);
    frame->ShowWindow(SW_SHOW);
    boxes.clear();
  }
  void TearDown() override { frametest::StopFrame(frame); }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  CIoViewBase* ActiveKLine()
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    return frame->CreateIoView(KKLine, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
  }

  TempWorkDir folder;
  std::vector<CString> opened;
  std::function<void(platform::WebOpenDone)> answer;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(MainFrameInfoCommandsTest, InformationAddressesOpenOnlyWebAddresses)
{
  struct Case
  {
    const char* ini;  // the information file's text
    UINT command;
    std::vector<CString> opened;
    bool refused;  // the status line says the address was refused
  };
  const Case cases[] = {
      {"[info_address]\nbourse_notification_url=https://notice.example.test/list\n", 33472,
       {L"https://notice.example.test/list?bigmarketid=1"}, false},
      {"[info_address]\nnews_url=http://news.example.test/\n", 33476, {L"http://news.example.test/"}, false},
      {"[info_address]\nnews_url=file:///etc/passwd\n", 33476, {}, true},
      {"[info_address]\nnews_url=/usr/bin/xterm\n", 33476, {}, true},
      {"[info_address]\nbourse_notification_url=\n", 33471, {}, false},
      {"", 33476, {}, false},
      {"[info_address]\nnews_url=http://news.example.test/\n", 33474, {}, false},
  };
  for (const Case& c : cases)
  {
    TempWorkDir::WriteFile("config/info_address.ini", c.ini);
    opened.clear();
    frame->SetMessageText(L"");
    Command(c.command);
    EXPECT_EQ(opened, c.opened) << c.ini;
    EXPECT_EQ(frame->GetMessageText().Find(L"已拒绝") >= 0, c.refused) << c.ini;
    EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u) << c.command;
  }
}

TEST_F(MainFrameInfoCommandsTest, StatusLineToggledTwiceIsUnchangedAnd33661DoesNothing)
{
  const BOOL shown = frame->GetStatusBar()->IsWindowVisible();
  Command(59393);
  EXPECT_NE(frame->GetStatusBar()->IsWindowVisible(), shown);
  Command(59393);
  EXPECT_EQ(frame->GetStatusBar()->IsWindowVisible(), shown);
  // 33661 lies in the warrants range and does nothing.
  Command(33661);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// 计算器 starts the calculator the settings name, else the first desktop calculator on the PATH; without one
// the status line says so in words (no setting's name in it).
TEST_F(MainFrameInfoCommandsTest, TheCalculatorIsTheConfiguredOneOrTheDesktopsOwn)
{
  namespace fs = std::filesystem;
  CEtcConfig::Instance()->Load(W(fs::absolute("etcConfig.xml").string()), W(fs::absolute("defaults.xml").string()));
  fs::create_directories("bin-with");
  fs::create_directories("bin-without");
  TempWorkDir::WriteFile("bin-with/galculator", "#!/bin/sh\n");
  TempWorkDir::WriteFile("bin-with/mycalc", "#!/bin/sh\n");
  for (const char* file : {"bin-with/galculator", "bin-with/mycalc"})
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  const std::string with = fs::absolute("bin-with").string(), without = fs::absolute("bin-without").string();
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  std::vector<CString> started;
  platform::SetProcessStarter([&](const CString& path, const std::vector<CString>&, const CString&) {
    started.push_back(path);
    return TRUE;
  });
  const struct
  {
    const char* name;
    const std::string& path;  // the PATH
    const wchar_t* setting;   // "MainFrame" "calculator"; empty: none
    const char* startedFile;  // the program started, from the PATH's folder; null: none
    const wchar_t* notice;    // part of the status line; null: none expected
  } cases[] = {
      {"desktop calculator on the PATH", with, L"", "galculator", nullptr},
      {"the configured one", with, L"mycalc", "mycalc", nullptr},
      {"none on the PATH", without, L"", nullptr, L"本机没有找到计算器程序"},
      {"the configured one missing", without, L"mycalc", nullptr, L"找不到计算器程序“mycalc”"},
  };
  for (const auto& c : cases)
  {
    setenv("PATH", c.path.c_str(), 1);
    CEtcConfig::Instance()->SetValue(L"MainFrame", L"calculator", c.setting);
    started.clear();
    frame->SetMessageText(L"");
    Command(ID_CALCULATOR);
    if (c.startedFile)
      EXPECT_EQ(started, std::vector<CString>{W(c.path + "/" + c.startedFile)}) << c.name;
    else
      EXPECT_TRUE(started.empty()) << c.name;
    if (c.notice)
    {
      EXPECT_GE(frame->GetMessageText().Find(c.notice), 0) << c.name;
    }
    EXPECT_LT(frame->GetMessageText().Find(L"MainFrame"), 0) << c.name;
  }
  setenv("PATH", savedPath.c_str(), 1);
  platform::SetProcessStarter(nullptr);
}

// The help menu's manuals open their address; without one, with one that is no web address, or when the desktop
// cannot open it (told at once or when its opener has ended), a message box names the manual and what failed.
TEST_F(MainFrameInfoCommandsTest, TheManualsOpenTheirAddressOrSayWhatFailedInAMessageBox)
{
  namespace fs = std::filesystem;
  CEtcConfig::Instance()->Load(W(fs::absolute("etcConfig.xml").string()), W(fs::absolute("defaults.xml").string()));
  CTavrinApp* app = AfxGetTavrinApp();
  ASSERT_NE(app, nullptr);
  const CString savedLoadHelp = app->m_SysConfig.m_StrLoadHelpUrl;
  using platform::T_WebOpenOutcome;
  auto outcome = [](T_WebOpenOutcome::E_Result result, int code) {
    T_WebOpenOutcome o;
    o.m_eResult = result;
    o.m_iExitCode = code;
    if (result == T_WebOpenOutcome::EOpenerFailed) o.m_StrOpener = L"/usr/bin/xdg-open";
    return o;
  };
  struct Case
  {
    const char* name;
    UINT command;
    const wchar_t* helpSetting;  // "TBWnd" "helpAddr"
    const wchar_t* loadHelp;     // the system configuration's LOADHELP load_url
    T_WebOpenOutcome told;
    bool later;                  // the desktop's answer comes after the command has returned
    std::vector<CString> opened;
    const wchar_t* box;          // part of the message box's text; null: no box
  };
  const CString help = L"http://help.example.test/manual";
  const Case cases[] = {
      {"no help address", 33544, L"", L"", {}, false, {}, L"没有设置帮助说明书的地址"},
      {"no download address", 47073, L"", L"", {}, false, {}, L"没有设置操作说明书下载的地址"},
      {"help from the configuration", 33544, L"", help, {}, false, {help}, nullptr},
      {"the setting first", 33544, L"http://setting.example.test/", help, {}, false, {L"http://setting.example.test/"}, nullptr},
      {"no web address", 33544, L"file:///etc/passwd", L"", {}, false, {}, L"“file:///etc/passwd”不是网页地址"},
      {"no opener", 33544, L"", help, outcome(T_WebOpenOutcome::ENoOpener, 0), false, {help}, L"没有找到 xdg-open"},
      {"no browser, told later", 47073, L"", help, outcome(T_WebOpenOutcome::EOpenerFailed, 3), true, {help},
       L"无法打开操作说明书下载（http://help.example.test/manual）：/usr/bin/xdg-open 没有找到可以打开网页的浏览器（退出码 3）"},
      {"the opener failed", 33544, L"", help, outcome(T_WebOpenOutcome::EOpenerFailed, 4), false, {help}, L"打开失败（退出码 4）"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    CEtcConfig::Instance()->SetValue(L"TBWnd", L"helpAddr", c.helpSetting);
    app->m_SysConfig.m_StrLoadHelpUrl = c.loadHelp;
    opened.clear();
    boxes.clear();
    platform::WebOpenDone pending;
    answer = [&](platform::WebOpenDone done) {
      if (c.later)
        pending = std::move(done);
      else
        done(c.told);
    };
    Command(c.command);
    if (c.later)
    {
      EXPECT_TRUE(boxes.empty());
      ASSERT_TRUE(pending);
      pending(c.told);
    }
    EXPECT_EQ(opened, c.opened);
    if (!c.box)
    {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GE(boxes[0].text.Find(c.box), 0) << ::testing::PrintToString(boxes[0].text);
    EXPECT_EQ(boxes[0].caption, CString(c.command == 33544 ? L"帮助说明书" : L"操作说明书下载"));
  }
  // A frame gone before the desktop answers shows nothing.
  platform::WebOpenDone pending;
  answer = [&](platform::WebOpenDone done) { pending = std::move(done); };
  CEtcConfig::Instance()->SetValue(L"TBWnd", L"helpAddr", help);
  Command(33544);
  ASSERT_TRUE(pending);
  boxes.clear();
  frametest::StopFrame(frame);
  platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
    boxes.push_back(r);
    return IDOK;
  });
  pending(outcome(T_WebOpenOutcome::ENoOpener, 0));
  EXPECT_TRUE(boxes.empty());
  app->m_SysConfig.m_StrLoadHelpUrl = savedLoadHelp;
  answer = nullptr;
}

// 视频培训: the user's setting, else the installation's training address; with neither it says so.
TEST_F(MainFrameInfoCommandsTest, TheTrainingVideoOpensTheSettingOrTheInstallationsAddress)
{
  namespace fs = std::filesystem;
  CEtcConfig::Instance()->Load(W(fs::absolute("etcConfig.xml").string()), W(fs::absolute("defaults.xml").string()));
  CTavrinApp* app = AfxGetTavrinApp();
  ASSERT_NE(app, nullptr);
  const CString saved = app->m_SysConfig.m_StrTrainingUrl;
  const CString installed = L"http://training.example.test/video";
  const CString mine = L"http://setting.example.test/video";
  const struct
  {
    const char* name;
    CString setting;
    CString configured;
    std::vector<CString> opened;
    const wchar_t* box;
  } cases[] = {
      {"the installation's address", L"", installed, {installed}, nullptr},
      {"the setting first", mine, installed, {mine}, nullptr},
      {"no address", L"", L"", {}, L"没有设置视频培训的地址"},
  };
  answer = [](platform::WebOpenDone done) { done(platform::T_WebOpenOutcome()); };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CEtcConfig::Instance()->SetValue(L"TBWnd", L"newUserTrainAdd", c.setting);
    app->m_SysConfig.m_StrTrainingUrl = c.configured;
    opened.clear();
    boxes.clear();
    Command(46011);
    EXPECT_EQ(opened, c.opened);
    if (!c.box)
    {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GE(boxes[0].text.Find(c.box), 0) << ::testing::PrintToString(boxes[0].text);
  }
  app->m_SysConfig.m_StrTrainingUrl = saved;
  answer = nullptr;
}

class CFrameFakeQuoteLink : public CAbsCommunicationShow
{
public:
  void GetServerSummary(CString&, unsigned long&, CString&, CProxyInfo&) override {}
  void GetServerState(CServerState& out) override { out = m_State; }
  unsigned long IsSupportService(long, auth::E_DataServiceType) override { return 0; }
  CServerState m_State;
};

TEST_F(MainFrameInfoCommandsTest, TrafficWindowIsMadeOnceAndHearsOfReconnections)
{
  Command(ID_NET_FLOW);
  CDlgNetFlow* traffic = frame->GetNetFlowDialog();
  ASSERT_NE(traffic, nullptr);
  EXPECT_TRUE(traffic->IsWindowVisible());
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
  traffic->OnHide();
  Command(ID_NET_FLOW);
  EXPECT_EQ(frame->GetNetFlowDialog(), traffic);
  EXPECT_TRUE(traffic->IsWindowVisible());

  // A quote connection of id 4 with traffic; its reconnection, as the hub reports it to the frame, zeroes the
  // statistics' reference.
  CFrameFakeQuoteLink link;
  link.m_State.m_StrName = L"quote";
  link.m_State.m_StrAddress = L"127.0.0.1";
  link.m_State.m_iPort = 8008;
  link.m_State.m_iCommunicationId = 4;
  link.m_State.m_uiSendBytes = 1000;
  link.m_State.m_uiConnectSeconds = 10;
  T_NetFlowSources sources;
  sources.m_QuoteConnections = [&](CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) {
    out.RemoveAll();
    out.Add(&link);
  };
  traffic->SetSources(sources);
  ASSERT_TRUE(platform::FireWindowTimer(traffic->m_hWnd, CDlgNetFlow::KRefreshTimer));
  traffic->OnReset();
  ASSERT_EQ(traffic->GetReference().size(), 1u);
  EXPECT_EQ(traffic->GetReference().begin()->second.m_uiSendBytes, 1000u);
  frame->SendMessage(UM_ViewData_ServerConnected, 4, 0);
  EXPECT_EQ(traffic->GetReference().begin()->second.m_uiSendBytes, 0u);
  link.m_State.m_uiSendBytes = 30;
  ASSERT_TRUE(platform::FireWindowTimer(traffic->m_hWnd, CDlgNetFlow::KRefreshTimer));
  EXPECT_EQ(traffic->GetStatisticsList().GetItemText(0, 2).Left(4), CString(L"30B "));

  // Closing it clears the frame's pointer; the next command makes a new one.
  traffic->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(frame->GetNetFlowDialog(), nullptr);
  Command(ID_NET_FLOW);
  ASSERT_NE(frame->GetNetFlowDialog(), nullptr);
  EXPECT_TRUE(frame->GetNetFlowDialog()->GetReference().empty());
}

TEST_F(MainFrameInfoCommandsTest, BlockCommandsSayWhatIsMissing)
{
  Command(46027);  // no view
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"没有选定的商品"));
  EXPECT_EQ(boxes[0].caption, CString(L"提示"));
  CIoViewBase* view = ActiveKLine();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetMerch(), nullptr);
  boxes.clear();
  Command(46027);  // a merchandise that no user block holds
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(L"该商品不属于任何自选板块"));
}

// A system page file of that name holding one empty main view.
void WritePageFile(const std::string& name)
{
  TempWorkDir::WriteFile("workspace/" + name + ".cfm",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" "
                         "data=\"ChildFrame\"><ChildFrame name=\"p\" GroupId=\"1\"><TavrinView bActive=\"1\">"
                         "<IoViewManager/></TavrinView></ChildFrame></XMLDATA>");
}

TEST_F(MainFrameInfoCommandsTest, MultiPeriodPageOpensThenCloses)
{
  WritePageFile("多周期同列");
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  auto pagesNamed = [] {
    int n = 0;
    for (CMPIChildFrame* page : CCfmManager::GetOpenPageFrames())
      if (page->GetCfmName() == L"多周期同列") ++n;
    return n;
  };
  Command(46071);
  ASSERT_EQ(pagesNamed(), 1);
  ASSERT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"多周期同列"));
  Command(46071);
  EXPECT_TRUE(ProcessUntil([&] { return pagesNamed() == 0; }, 5000));
  CCfmManager::Instance().Reset();
}

// 热门板块 (46031) and 多周期同列 (46071) open their page with the merchandise of the view the user works in: the
// page's K-line view of group 1 shows it, and Esc (the page history) comes back to the page they were chosen on.
TEST_F(MainFrameInfoCommandsTest, PageCommandsCarryTheActiveMerchandiseAndComeBackOnEsc)
{
  const struct
  {
    UINT id;
    const char* file;
  } cases[] = {{46031, "热门板块"}, {46071, "多周期同列"}};
  for (const auto& c : cases)
    TempWorkDir::WriteFile(std::string("workspace/") + c.file + ".cfm",
                           "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" "
                           "data=\"ChildFrame\"><ChildFrame name=\"p\" GroupId=\"1\"><TavrinView bActive=\"1\">"
                           "<IoViewManager GroupId=\"1\"><IoView IoViewType=\"IoViewKLine\" /></IoViewManager></TavrinView>"
                           "</ChildFrame></XMLDATA>");
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  CMerch* shown = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, shown));
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    CIoViewBase* kline = ActiveKLine();
    ASSERT_NE(kline, nullptr);
    hub->OnViewMerchChanged(kline, shown);
    CMPIChildFrame* from = frame->GetActivePage();
    ASSERT_NE(from, nullptr);
    Command(c.id);
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetCfmName(), W(c.file));
    CIoViewBase* inPage = frame->FindIoViewInPage(KKLine, page, FALSE, TRUE, -1);
    ASSERT_NE(inPage, nullptr);
    EXPECT_EQ(inPage->GetMerch(), shown);
    frame->GoBackPage();
    EXPECT_EQ(frame->GetActivePage(), from);
  }
  CCfmManager::Instance().Reset();
}

// The function menu's page items are checked while their page is the active one, 自动换页 while the active
// report pages by itself.
TEST_F(MainFrameInfoCommandsTest, PageItemsAndAutoPagingAreCheckedWhileTheyAreOn)
{
  auto checkOf = [&](UINT id) {
    CCmdUI ui(id, FALSE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return ui.m_nCheck;
  };
  struct PageCase
  {
    UINT id;
    const char* file;
    const wchar_t* name;
  };
  const PageCase pages[] = {{46031, "热门板块", L"热门板块"}, {46071, "多周期同列", L"多周期同列"},
                            {46072, "多股同列", L"多股同列"}};
  for (const PageCase& c : pages) WritePageFile(c.file);
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  for (const PageCase& c : pages) {
    frame->OpenNewPage(TRUE);
    EXPECT_EQ(checkOf(c.id), 0) << c.id;
    ASSERT_NE(frame->OpenPageWithMerch(c.name), nullptr) << c.id;
    EXPECT_EQ(checkOf(c.id), 1) << c.id;
    for (const PageCase& other : pages) {
      if (other.id == c.id) continue;
      EXPECT_EQ(checkOf(other.id), 0) << c.id << " " << other.id;
    }
  }
  CCfmManager::Instance().Reset();

  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  auto* report = dynamic_cast<CIoViewReport*>(
      frame->CreateIoView(33357, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager()));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(checkOf(46028), 0);
  Command(46028);
  ASSERT_TRUE(report->IsAutoPaging());
  EXPECT_EQ(checkOf(46028), 1);
  Command(46028);
  EXPECT_EQ(checkOf(46028), 0);
}

TEST_F(MainFrameInfoCommandsTest, PeriodRankingAsksForItsParametersBeforeItOpensItsPage)
{
  // The parameters by default: the range ends now and starts 30 days earlier at the start of that day.
  struct DefaultCase
  {
    CGmtTime now, start;
  };
  const DefaultCase defaults[] = {
      {CGmtTime(2024, 3, 31, 12, 34, 56), CGmtTime(2024, 3, 1, 0, 0, 0)},
      {CGmtTime(2024, 3, 1, 0, 0, 0), CGmtTime(2024, 1, 31, 0, 0, 0)},
      {CGmtTime(2024, 1, 5, 23, 59, 59), CGmtTime(2023, 12, 6, 0, 0, 0)},
  };
  for (const DefaultCase& c : defaults)
  {
    const T_PhaseSortParam param(c.now);
    EXPECT_EQ(param.m_TimeStart.GetTime(), c.start.GetTime()) << c.now.GetTime();
    EXPECT_EQ(param.m_TimeEnd.GetTime(), c.now.GetTime());
    EXPECT_EQ(param.m_iBlockId, -1);
    EXPECT_EQ(param.m_iPreWeight, 1);
    EXPECT_EQ(param.m_iSortType, 0);
  }

  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  auto rankingPage = [] { return CCfmManager::Instance().FindCfmFrame(L"阶段排行"); };
  // Without the dialog the command says it is missing and opens nothing.
  Command(33369);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 33369u);
  EXPECT_EQ(rankingPage(), nullptr);

  std::vector<T_PhaseSortParam> shown;
  int answer = 0;
  T_MainFrameEnv env = frame->GetEnv();
  env.RunPhaseSortDialog = [&](T_PhaseSortParam& out, const T_PhaseSortParam* pInitial) {
    const T_PhaseSortParam initial = pInitial ? *pInitial : T_PhaseSortParam();
    shown.push_back(initial);
    out = initial;
    out.m_iSortType = 2;
    return answer;
  };
  frame->SetEnv(env);
  // Cancel: nothing opened. Given parameters prefill the dialog.
  EXPECT_EQ(frame->RunPeriodRanking(nullptr), 0);
  T_PhaseSortParam given(CGmtTime(2024, 3, 31, 12, 0, 0));
  given.m_iBlockId = 2005;
  given.m_iSortType = 3;
  EXPECT_EQ(frame->RunPeriodRanking(&given), 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].m_iBlockId, -1);
  EXPECT_EQ(shown[1].m_iBlockId, 2005);
  EXPECT_EQ(shown[1].m_iSortType, 3);
  EXPECT_EQ(shown[1].m_TimeStart.GetTime(), CGmtTime(2024, 3, 1, 0, 0, 0).GetTime());
  EXPECT_EQ(rankingPage(), nullptr);
  // OK: the page of the ranking comes up, active.
  answer = 1;
  EXPECT_EQ(frame->RunPeriodRanking(nullptr), 1);
  ASSERT_NE(rankingPage(), nullptr);
  EXPECT_EQ(frame->GetActivePage(), rankingPage());
  // The page holds the period ranking view its record makes, and a second run reuses it.
  CIoViewBase* ranking = frame->FindIoViewInPage(33369, rankingPage(), FALSE, TRUE, -1);
  ASSERT_NE(dynamic_cast<CIoViewPhaseSort*>(ranking), nullptr);
  EXPECT_EQ(frame->RunPeriodRanking(nullptr), 1);
  EXPECT_EQ(frame->FindIoViewInPage(33369, rankingPage(), FALSE, TRUE, -1), ranking);
  CCfmManager::Instance().Reset();
}

TEST_F(MainFrameInfoCommandsTest, BoldFontsFollowOnlyWParamOne)
{
  CIoViewBase* view = ActiveKLine();
  ASSERT_NE(view, nullptr);
  struct Case
  {
    WPARAM w;
    LONG weight;
  };
  for (const Case& c : {Case{1, 700}, Case{2, 400}, Case{1, 700}, Case{0, 400}})
  {
    frame->SendMessage(UM_MainFrame_BoldFont, c.w, 0);
    EXPECT_EQ(view->GetIoViewFont(0)->lfWeight, c.weight) << c.w;
    EXPECT_EQ(view->GetIoViewManager()->GetBoldFont(), c.weight == 700 ? TRUE : FALSE) << c.w;
  }
}

TEST_F(MainFrameInfoCommandsTest, HistoryTrendShowsNothingWithoutAViewOrAYear)
{
  CIoViewBase* view = ActiveKLine();
  EXPECT_EQ(frame->ShowHistoryTrend(view, CGmtTime(1900, 6, 1, 0, 0, 0)), 2);
  EXPECT_EQ(frame->ShowHistoryTrend(nullptr, CGmtTime(2024, 6, 1, 0, 0, 0)), 2);
}

// The diary command (46009), the information-mine command (46033) and a chart mark's seam open the one diary
// window on the active view's merchandise, in their modes.
TEST_F(MainFrameInfoCommandsTest, DiaryAndMineCommandsOpenTheDiaryWindow)
{
  CIoViewBase* view = ActiveKLine();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetMerch(), nullptr);
  struct Case
  {
    const char* what;
    std::function<void()> open;
    int mode;
  };
  const Case cases[] = {
      {"46009", [this] { Command(46009); }, 1},
      {"46033", [this] { Command(46033); }, 0},
      {"diary mark", [&] { frame->ShowNotePadDialog(view, 1, CGmtTime(2024, 6, 1, 0, 0, 0)); }, 1},
      {"mine mark", [&] { frame->ShowNotePadDialog(view, 0, CGmtTime(2024, 6, 1, 0, 0, 0)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    CDlgNotePad* pad = GetNotePadDialog();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetSafeHwnd());
    EXPECT_TRUE(pad->IsWindowVisible());
    EXPECT_EQ(pad->GetMode(), c.mode);
    EXPECT_EQ(pad->GetCode(), view->GetMerch()->m_StrCode);
  }
  EXPECT_TRUE(boxes.empty());
  CloseNotePadDialog();
}

TEST_F(MainFrameInfoCommandsTest, PrintCapturesTheClientAreaWithoutBarsAndPreviewsOnPaper)
{
  ActiveKLine();
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  CRect bar;
  frame->GetStatusBar()->GetWindowRect(&bar);
  const CRect withStatus = frame->GetPrintCaptureRect();
  EXPECT_GT(withStatus.top, client.top);  // below the re-bar
  EXPECT_EQ(withStatus.bottom, client.bottom - bar.Height());
  Command(59393);  // status line hidden
  ASSERT_FALSE(frame->GetStatusBar()->IsWindowVisible());
  const CRect without = frame->GetPrintCaptureRect();
  EXPECT_EQ(without.bottom, client.bottom);
  EXPECT_EQ(without.top, withStatus.top);
  Command(59393);

  // The preview is the printed sheet; with a print file it is written there.
  const std::filesystem::path pdf = std::filesystem::current_path() / "preview.pdf";
  platform::SetPrintOutputFile(pdf.wstring().c_str());
  Command(46967);
  platform::SetPrintOutputFile(nullptr);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  std::filesystem::copy_file(pdf, TestImagePath("print_preview.pdf").toStdString(),
                             std::filesystem::copy_options::overwrite_existing);
}

// The print preview the trader opens (文件 → 打印预览) is Qt's dialog in Chinese, as the program installs Qt's
// catalogues at start, and the printed sheet is dated by the machine's local date, whatever the server's clock
// says.
TEST_F(MainFrameInfoCommandsTest, PrintPreviewSpeaksChineseAndIsDatedByTheLocalDate)
{
  ActiveKLine();
  platform::SetWallClockSource([] { return (int64_t)1798741200000; });  // 2027-01-01 02:20 in Shanghai
  for (const CGmtTime& server : {CGmtTime(2026, 12, 31, 10, 31, 0), CGmtTime()})
  {
    hub->SetServerTimeForTest(server);
    EXPECT_EQ(CTavrinView::GetPrintDateText(), CString(L"打印日期：2027-1-1"));
  }
  platform::SetWallClockSource({});

  ASSERT_TRUE(CTavrinApp::ApplyQtTranslations());
  std::vector<QString> actions;
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &actions] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!preview) return;
    timer->stop();
    timer->deleteLater();
    for (QAction* action : preview->findChildren<QAction*>()) actions.push_back(action->text());
    preview->reject();
  });
  timer->start(10);
  Command(46967);
  platform::InstallQtTranslations(L"");
  EXPECT_NE(std::find(actions.begin(), actions.end(), QString::fromUtf8("打印")), actions.end()) << actions.size();
  EXPECT_EQ(std::find(actions.begin(), actions.end(), QStringLiteral("Print")), actions.end());
}

// The printed sheet (打印, 打印预览): its header names the page record the active page is bound to (the program's
// name on a page of no record) and the account; its footer carries the local date, about text 1, "打印  ",
// about text 3 and the copyright, the last two in the chosen language, which the application keeps from then on.
TEST_F(MainFrameInfoCommandsTest, ThePrintedSheetNamesThePageAndCarriesTheAboutTexts)
{
  CSysConfig& config = AfxGetTavrinApp()->m_SysConfig;
  const CSysConfig saved = config;
  config.m_StrAboutStr1 = L"qlnx 行情交易终端";
  config.m_StrAboutStr3 = L"本地";
  config.m_StrCopyRight = L"版权所有";
  platform::SetWallClockSource([] { return (int64_t)1798741200000; });  // 2027-01-01 02:20 in Shanghai
  frametest::CopyShippedPages({"闪电图"});
  CCfmManager& pages = CCfmManager::Instance();
  pages.SetAppName(L"qlnx");
  pages.Initialize(L"trader");
  {
    CLanguageFileScope language(
        "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
        "<String ResID=\"About_Str3\" Content=\"Local\"/>"
        "<String ResID=\"About_StrCopyright\" Content=\"(c) Demo\"/>"
        "</StringGroup></Resource></Language></XMLDATA>",
        "<XMLDATA><Language Default=\"2052\">"
        "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
        "</Language></XMLDATA>");
    ASSERT_NE(pages.OpenCfm(L"闪电图", false, 0), nullptr);
    const CTavrinView::T_PrintTexts named = CTavrinView::GetPrintTexts(1);
    EXPECT_EQ(named.m_StrTitle, CString(L"闪电图"));
    EXPECT_EQ(named.m_StrPage, CString(L"第1页"));
    EXPECT_EQ(named.m_StrUser.Left(3), CString(L"用户："));
    EXPECT_EQ(named.m_StrFooter, CString(L"打印日期：2027-1-1    qlnx 行情交易终端打印  Local(c) Demo"));
    EXPECT_EQ(config.m_StrAboutStr3, CString(L"Local"));
    EXPECT_EQ(config.m_StrCopyRight, CString(L"(c) Demo"));

    // The preview of the named page's sheet, to look at.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      auto* sheet = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
      if (!sheet || sheet->pageCount() < 1) return;
      timer->stop();
      timer->deleteLater();
      sheet->fitInView();
      sheet->grab().save(TestImagePath("print_sheet_named_page.png"));
      preview->reject();
    });
    timer->start(10);
    Command(46967);

    ActiveKLine();
    EXPECT_EQ(CTavrinView::GetPrintTexts(2).m_StrTitle, CString(L"qlnx"));
  }
  // Printed again without the language: the application keeps the texts it took.
  EXPECT_EQ(CTavrinView::GetPrintTexts(1).m_StrFooter, CString(L"打印日期：2027-1-1    qlnx 行情交易终端打印  Local(c) Demo"));
  platform::SetWallClockSource({});
  pages.Reset();
  config = saved;
}

}  // namespace

namespace {

TEST_F(MainFrameInfoCommandsTest, CyclingSettingIsFollowedByEveryReportAfterOk)
{
  CEtcConfig::Instance()->Load(L"etcConfig.xml", L"etcDefault.xml");
  CIoViewReport::ResetAutoPageSettings();
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  auto* report = dynamic_cast<CIoViewReport*>(
      frame->CreateIoView(33357, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager()));
  ASSERT_NE(report, nullptr);
  ASSERT_FALSE(report->IsAutoPaging());
  struct Case
  {
    int check;
    INT_PTR answer;  // OK runs the dialog's OK; Cancel leaves everything
    bool paging;
  };
  for (const Case& c : {Case{1, IDCANCEL, false}, Case{1, IDOK, true}, Case{0, IDOK, false}})
  {
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      auto& dialog = static_cast<CDlgSetMerchCycle&>(d);
      dialog.GetEnableCheck().SetCheck(c.check);
      if (c.answer == IDOK) dialog.OnOK();
      return c.answer;
    });
    Command(ID_MERCH_CYCLE);
    CDialog::SetModalTestHook(nullptr);
    EXPECT_EQ(report->IsAutoPaging(), c.paging) << c.check << " " << c.answer;
  }
  CIoViewReport::ResetAutoPageSettings();
  CEtcConfig::Instance()->Load();
}

}  // namespace

namespace {

TEST_F(MainFrameInfoCommandsTest, OnlyAChangedBlockListRebuildsTheBlockHotKeys)
{
  // A rebuild takes the user store's blocks (none before a login; an earlier login of this process may have
  // left some) in place of the one entry made here.
  hub->m_HotKeyList.BuildBlockHotKeys({{L"ZXG", L"自选股"}});
  const int before = hub->m_HotKeyList.GetHotKeys().GetSize();
  ASSERT_GT(before, 0);
  frame->OnUserBlockChanged(1);
  EXPECT_EQ(hub->m_HotKeyList.GetHotKeys().GetSize(), before);
  frame->OnUserBlockChanged(2);
  EXPECT_EQ(hub->m_HotKeyList.GetHotKeys().GetSize(), before - 1 + CUserBlockManager::Instance()->GetBlockCount());
}

}  // namespace

namespace {

TEST_F(MainFrameInfoCommandsTest, HotBlockPageWithoutASettingIsHotblock)
{
  WritePageFile("hotblock");
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  T_BlockDesc block;
  block.m_eType = EBTSysBlock;
  block.m_StrBlockName = L"热门";
  frame->ShowBlockInHotBlockPage(block);
  ASSERT_NE(frame->GetActivePage(), nullptr);
  EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"hotblock"));
  CCfmManager::Instance().Reset();
}

}  // namespace

namespace {

// 46031 opens the shipped hot-block page; a double click on a block of its board shows the block's members in
// the report of the hot-block page (named "hotblock" without a setting).
TEST_F(MainFrameInfoCommandsTest, HotBlockCommandOpensTheBoardAndABlockReachesTheHotBlockPagesReport)
{
  const std::string shipped =
      TempWorkDir::ReadFile(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace/热门板块.cfm");
  ASSERT_FALSE(shipped.empty());
  TempWorkDir::WriteFile("workspace/热门板块.cfm", shipped);
  TempWorkDir::WriteFile("workspace/hotblock.cfm", shipped);
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  Command(46031);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"热门板块"));
  auto* board = dynamic_cast<CIoViewBlockReport*>(frame->FindIoViewInPage(33360, page, FALSE, TRUE, -1));
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return board->IsCreated() != 0; }, 5000));
  iotest::DrainPosted();
  // The block table arrives (or is read again): the board rebuilds its tabs; its rows come with the servers'
  // next ranking.
  hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000", L"600001"}}});
  CBlockConfig* config = CBlockConfig::Instance();
  config->SetMerchModel(&hub->m_MerchManager);
  const std::string xml = "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"银行\" id=\"100\" t=\"0\">"
                          "<m c=\"600000\" m=\"1\"/></b1><b1 n=\"保险\" id=\"101\" s=\"1\" t=\"0\">"
                          "<m c=\"600000\" m=\"1\"/><m c=\"600001\" m=\"1\"/></b1></b0></XMLDATA>";
  ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))), 1);

  EXPECT_EQ(board->GetCurrentTab(), 0);
  ASSERT_EQ(board->GetTabs().size(), 2u);  // 所有板块 and 行业板块
  EXPECT_EQ(board->GetTabs()[1].m_StrName, CString(L"行业板块"));

  board->OpenBlock(101);
  CMPIChildFrame* hot = frame->GetActivePage();  // the 热门板块 page is closed: another user page opened
  ASSERT_NE(hot, nullptr);
  EXPECT_EQ(hot->GetCfmName(), CString(L"hotblock"));
  auto* report = dynamic_cast<CIoViewReport*>(frame->FindIoViewInPage(33357, hot, FALSE, TRUE, -1));
  ASSERT_NE(report, nullptr);
  // The page just opened: its report takes the block once the page's messages have run.
  ASSERT_TRUE(ProcessUntil([&] { return report->GetBlockDesc().m_iId == 101; }, 5000));
  EXPECT_EQ(report->GetBlockDesc().m_eType, EBTLogicBlock);
  EXPECT_EQ(report->GetBlockDesc().m_iId, 101);
  EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, CString(L"保险"));
  EXPECT_EQ(report->GetBlockDesc().m_aMerchs.GetSize(), 2);
  CCfmManager::Instance().Reset();
  CBlockConfig::DeleteInstance();
}

// A block shown in the hot-block page also puts its leading merchandise (from the block's statistics) into
// the page's single-merchandise quote view and its K-line view; a user block has no leader of its own.
TEST_F(MainFrameInfoCommandsTest, HotBlockPageViewsFollowTheBlocksLeadingMerchandise)
{
  TempWorkDir::WriteFile(
      "workspace/hotblock.cfm",
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"ChildFrame\">"
      "<ChildFrame name=\"hotblock\" GroupId=\"1\"><DualSplitWnd isH=\"1\" Scale=\"50\">"
      "<TavrinView bActive=\"1\"><IoViewManager GroupId=\"1\"><IoView IoViewType=\"IoViewReport\"/></IoViewManager>"
      "</TavrinView><TavrinView bActive=\"0\"><IoViewManager GroupId=\"2\"><IoView IoViewType=\"IoViewKLine\"/>"
      "<IoView IoViewType=\"IoViewSingleReportEx\"/></IoViewManager></TavrinView></DualSplitWnd></ChildFrame></XMLDATA>");
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000", L"600001", L"600002"}}});
  CBlockConfig* config = CBlockConfig::Instance();
  config->SetMerchModel(&hub->m_MerchManager);
  const std::string xml = "<XMLDATA><b0 name=\"行业板块\" id=\"2\"><b1 n=\"保险\" id=\"101\" t=\"0\">"
                          "<m c=\"600000\" m=\"1\"/><m c=\"600001\" m=\"1\"/></b1></b0></XMLDATA>";
  ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))), 1);
  CBlockLikeMarket* configured = config->FindBlock(101);
  ASSERT_NE(configured, nullptr);
  // The single-merchandise quote view shows only merchandise that have a quote page.
  for (int i = 0; i < configured->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
    configured->m_blockInfo.m_aSubMerchs[i]->m_iInt8 |= CMerchInfo::KInfoFlagQuotePage;

  auto describe = [&](int id) {
    T_BlockDesc block;
    block.m_eType = id >= 0 ? EBTLogicBlock : EBTUserBlock;
    block.m_iId = id;
    block.m_StrBlockName = L"保险";
    block.m_aMerchs.Copy(configured->m_blockInfo.m_aSubMerchs);
    return block;
  };
  auto codeOf = [](CIoViewBase* view) { return view && view->GetMerch() ? view->GetMerch()->m_StrCode : CString(); };
  struct Case
  {
    const wchar_t* lead;  // the block's statistics' leader
    int id;               // the descriptor's block id (-1: a user block)
    const wchar_t* shown; // what both views show afterwards
  };
  const Case cases[] = {{L"600001", 101, L"600001"}, {L"600000", -1, L"600001"}, {L"600000", 101, L"600000"},
                        {L"600002", 101, L"600000"} /* a leader outside the block is none */};
  for (const Case& c : cases) {
    configured->m_StrLeadMerch = c.lead;
    configured->m_bHasStats = 1;
    frame->ShowBlockInHotBlockPage(describe(c.id));
    iotest::DrainPosted();
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetCfmName(), CString(L"hotblock"));
    CIoViewBase* single = nullptr;
    CIoViewBase* kline = nullptr;
    ASSERT_TRUE(ProcessUntil([&] {
      single = frame->FindIoViewInPage(33374, page, FALSE, TRUE, -1);
      kline = frame->FindIoViewInPage(33351, page, FALSE, TRUE, -1);
      return single && kline && codeOf(single) == c.shown && codeOf(kline) == c.shown;
    }, 5000)) << platform::WideToUtf8(c.lead) << " " << c.id << ": "
                << platform::WideToUtf8(codeOf(single).GetString()) << " "
                << platform::WideToUtf8(codeOf(kline).GetString());
  }
  CCfmManager::Instance().Reset();
  CBlockConfig::DeleteInstance();
}

// In a tabbed hot-block page only a report of the shown tab takes the block; one in a hidden tab keeps
// what it showed.
TEST_F(MainFrameInfoCommandsTest, HotBlockPageReportInAHiddenTabTakesNoBlock)
{
  TempWorkDir::WriteFile(
      "workspace/hotblock.cfm",
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"tavrin\" data=\"ChildFrame\">"
      "<ChildFrame name=\"hotblock\" GroupId=\"1\"><TabSplitWnd Align=\"\" Style=\"32769\" Current=\"0\">"
      "<TabItem Name=\"一\" GroupId=\"1\"><TavrinView bActive=\"1\"><IoViewManager GroupId=\"1\">"
      "<IoView IoViewType=\"IoViewKLine\"/></IoViewManager></TavrinView></TabItem>"
      "<TabItem Name=\"二\" GroupId=\"2\"><TavrinView bActive=\"0\"><IoViewManager GroupId=\"2\">"
      "<IoView IoViewType=\"IoViewReport\"/></IoViewManager></TavrinView></TabItem><Other/></TabSplitWnd>"
      "</ChildFrame></XMLDATA>");
  CCfmManager::Instance().SetAppName(L"qlnx");
  CCfmManager::Instance().Initialize(L"li");
  T_BlockDesc block;
  block.m_eType = EBTSysBlock;
  block.m_StrBlockName = L"热门";
  frame->ShowBlockInHotBlockPage(block);
  iotest::DrainPosted();
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetCfmName(), CString(L"hotblock"));
  CIoViewReport* report = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    report = dynamic_cast<CIoViewReport*>(frame->FindIoViewInPage(33357, page, FALSE, TRUE, -1));
    return report != nullptr && frame->FindIoViewInPage(33351, page, FALSE, TRUE, -1) != nullptr;
  }, 5000));
  iotest::DrainPosted();
  EXPECT_NE(report->GetBlockDesc().m_StrBlockName, CString(L"热门"));

  // With the report's tab shown, the same command reaches it.
  auto* tabs = dynamic_cast<CTabSplitWnd*>(page->GetLayoutRoot());
  ASSERT_NE(tabs, nullptr);
  tabs->ActivateTabOfWindow(report);
  ASSERT_TRUE(ProcessUntil([&] { return report->IsWindowVisible() != 0; }, 5000));
  frame->ShowBlockInHotBlockPage(block);
  iotest::DrainPosted();
  EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, CString(L"热门"));
  CCfmManager::Instance().Reset();
}

TEST_F(MainFrameInfoCommandsTest, SpecialInformationCommandsHandTheMerchandiseListItsBlock)
{
  struct Case
  {
    UINT command;
    int block;
  };
  const Case cases[] = {{47020, 7700}, {47021, 7701}, {47022, 7702}, {33379, 7800}, {46977, 8000},
                        {33381, 8200}, {47023, 8100}, {47024, 8101}, {47025, 8102}};
  frame->OpenNewPage(TRUE);
  for (const Case& c : cases) {
    Command(c.command);
    auto* list = dynamic_cast<CIoViewMerchList*>(
        frame->FindIoViewInPage(KMerchListViewCmd, frame->GetActivePage(), FALSE, TRUE, -1));
    ASSERT_NE(list, nullptr) << c.command;
    EXPECT_EQ(list->GetBlockId(), c.block) << c.command;
  }
}

}  // namespace
