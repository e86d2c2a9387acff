// The login, end to end, against marketsim in this process: the document builds its engine chain, the
// authentication client authenticates the default account of the system configuration, the hub takes the
// markets, confirms the typed account, connects the quote and news links and synchronises every market.
//
// The test plays the login dialog's part: it is the hub's owner window (every private message goes back to the
// hub) and it makes the dialog's calls in the dialog's order.
#include <gtest/gtest.h>

#include <fstream>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "controls/statusbar/StatusBarEx.h"
#include "app/TavrinDoc.h"
#include "common/ShippedFiles.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "libs/linkhub/CommManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "ui/BlockSelect.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "ui/DlgLogIn.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/TavrinView.h"
#include "tests/common/ClosedPort.h"
#include "tests/common/EmptyUserBlocks.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPaths.h"
#include "tests/common/TempFolder.h"
#include "tests/porthub/TestProxyServer.h"
#include "features/blocks/BlockConfig.h"
#include "ui/DlgManualSet.h"
#include "ui/LoginFiles.h"
#include "ui/PasswordProtect.h"
#include "tools/marketsim/TradeServer.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/DlgTradeLogin.h"
#include "trade/DlgTradeQuery.h"
#include "trade/TradeContainerWnd.h"
#include "trade/TradeControls.h"
#include "controls/grid/GridCtrlNormal.h"

namespace {

// marketsim with every server the login meets, on the test's own loopback address, and the data folder as
// run.sh seeds it (authentication server, system configuration with the default account and the web service,
// the trading key).
class LoginEndToEndTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    m_pFolder = std::make_unique<CAppTestFolder>("login_e2e");
    m_pMarketsim = std::make_unique<CMarketsimLogin>(2, true);
    std::string error;
    ASSERT_TRUE(m_pMarketsim->Start(error)) << error;
    m_strHost = m_pMarketsim->Host();
    m_iAuthPort = m_pMarketsim->Sim().PortOf("auth");
    const uint16_t webPort = m_pMarketsim->Sim().PortOf("web");

    const std::string host = m_strHost;
    CAppTestFolder::Write("config/server_info.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<ServerInfoQuote>\n"
                          "<Server ServerName=\"auth\" ServerIp=\"" +
                              host + "\" ServerPort=\"" + std::to_string(m_iAuthPort) +
                              "\" ServerNetType=\"1\"/>\n</ServerInfoQuote>\n"
                              "<ServerInfoNews><Server ServerIp=\"http://" +
                              host + "/news/\"/></ServerInfoNews>\n</XMLDATA>\n");
    m_pMarketsim->WriteSysConfig(webPort);
    const std::string trade = CAppTestFolder::Read("sim/trade.json");
    const size_t at = trade.find("\"trade_key\"");
    const size_t quote = at == std::string::npos ? at : trade.find('"', trade.find(':', at) + 1);
    ASSERT_NE(quote, std::string::npos);
    CAppTestFolder::Write("config/trade.xml",
                          "<?xml version=\"1.0\"?>\n<Trade TradeKey=\"" + trade.substr(quote + 1, 16) + "\"/>\n");

    m_SavedConfig = theApp.m_SysConfig;
    ASSERT_TRUE(theApp.LoadSystemConfig());
    ASSERT_EQ(theApp.GetDefUser(), L"demo");
  }
  void TearDown() override
  {
    theApp.m_pDocument = nullptr;
    theApp.m_SysConfig = m_SavedConfig;
    m_pMarketsim.reset();
    m_pFolder.reset();
  }

  // The model after a complete login.
  static void ExpectSynchronised(CTavrinDoc& doc)
  {
    CViewData* hub = doc.m_pViewData;
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
    EXPECT_EQ(doc.m_StrUserName, L"demo");
    EXPECT_EQ(hub->m_MerchManager.m_bMarketsReady, 1);
    int merchs = 0;
    for (const auto& breed : hub->m_MerchManager.m_aBreeds)
      for (const auto& m : breed->m_aMarkets) merchs += (int)m->m_aMerchs.size();
    EXPECT_GT(merchs, 1000);
    EXPECT_EQ(doc.m_pCommManager->GetStage(), (unsigned long)ECSRunning);
  }

  // A program folder of the test alone, so the single-instance lock meets no other run.
  CString ProgramPath() const { return platform::WindowsPath((m_pFolder->Path() / "bin" / "qlnx").string()); }
  // The program started from that folder as the user starts it, the user logging in at its login dialog: its
  // main frame, or null when it did not start.
  CMainFrame* StartProgram(CTavrinApp& app);

  std::unique_ptr<CAppTestFolder> m_pFolder;
  std::string m_strHost;
  std::unique_ptr<CMarketsimLogin> m_pMarketsim;
  uint16_t m_iAuthPort = 0;
  CSysConfig m_SavedConfig;
};

TEST_F(LoginEndToEndTest, DocumentAndHubDrivenLogInAndSynchroniseEveryMarket)
{
  CTavrinApp& app = theApp;
  const std::string host = m_strHost;
  const uint16_t authPort = m_iAuthPort;

  CTavrinDoc doc;
  app.m_pDocument = &doc;
  ASSERT_TRUE(doc.OnLogin());
  CViewData* hub = doc.m_pViewData;

  // The dialog starts the authentication with the default account.
  CLoginStandIn dialog;
  ASSERT_TRUE(dialog.Begin(doc, host, authPort));

  // First pass: the authentication reply becomes breeds and markets.
  ASSERT_TRUE(ProcessUntil([&] { return dialog.Count(UM_ViewData_AuthMarketsTaken) >= 1 ||
                                        dialog.Count(UM_ViewData_LoginFailure) > 0; },
                           30000));
  ASSERT_EQ(dialog.Count(UM_ViewData_LoginFailure), 0) << platform::WideToUtf8(dialog.m_StrFailure.GetString());
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);
  EXPECT_FALSE(hub->IsFirstAuthPass());
  EXPECT_GT(hub->GetProgressRange(), 5);

  // The typed trading account (marketsim's demo account) is confirmed by the web service; its success runs the
  // second pass, which starts the links.
  doc.m_StrLoginAccount = L"demo";
  doc.m_StrLoginPwd = L"demo123";
  ASSERT_EQ(hub->CallWebService(CViewData::KWebCreateAccount), 1);

  const bool ready = ProcessUntil([&] { return dialog.Count(UM_ViewData_AllMarketsReady) >= 1 ||
                                               hub->m_eLoginState.load() == CViewData::ELSLoginFail; },
                                  120000);
  ASSERT_TRUE(ready) << "state " << hub->m_eLoginState.load() << " failure "
                     << platform::WideToUtf8(dialog.m_StrFailure.GetString());
  ExpectSynchronised(doc);

  dialog.m_pHub = nullptr;
  doc.ReleaseEngines();
}

// Plays the user at the login dialog of a document: once the first pass has listed the trading servers and
// enabled the login button, types marketsim's trading account and presses the button; gives up (Cancel) after a
// minute.
class CLoginUser
{
public:
  explicit CLoginUser(CTavrinDoc*& doc) : m_pDoc(doc)
  {
    m_Elapsed.start();
    m_Timer.setInterval(50);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Step(); });
    m_Timer.start();
  }
  bool Pressed() const { return m_bPressed; }

private:
  void Step()
  {
    CDlgLogIn* dlg = m_pDoc ? m_pDoc->m_pDlgLogin : nullptr;
    if (!dlg || !dlg->GetSafeHwnd()) return;
    if (m_Elapsed.elapsed() > 60000)
    {
      dlg->EndDialog(IDCANCEL);
      return;
    }
    if (m_bPressed) return;
    CWnd* button = dlg->GetDlgItem(CDlgLogIn::IDC_LOGIN);
    auto* servers = dynamic_cast<QComboBox*>(dlg->GetDlgItem(CDlgLogIn::IDC_SERVER)->GetWidget());
    auto* account = dynamic_cast<QComboBox*>(dlg->GetDlgItem(CDlgLogIn::IDC_ACCOUNT)->GetWidget());
    auto* password = dynamic_cast<QLineEdit*>(dlg->GetDlgItem(CDlgLogIn::IDC_PASSWORD)->GetWidget());
    if (!button || !button->IsWindowEnabled() || !servers || servers->count() == 0 || !account || !password) return;
    account->setEditText(QStringLiteral("demo"));
    password->setText(QStringLiteral("demo123"));
    servers->setCurrentIndex(0);
    m_bPressed = true;
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  }

  CTavrinDoc*& m_pDoc;
  QElapsedTimer m_Elapsed;
  QTimer m_Timer;
  bool m_bPressed = false;
};

CMainFrame* LoginEndToEndTest::StartProgram(CTavrinApp& app)
{
  app.m_StrProgramPath = ProgramPath();
  CLoginUser user(app.m_pDocument);
  if (!app.InitInstance()) return nullptr;
  return dynamic_cast<CMainFrame*>(app.m_pMainWnd);
}

// The program's own path: the document runs the login dialog modally, the dialog authenticates the default
// account, the user types marketsim's trading account and presses the login button; the trading login, the web
// service, the links and the market synchronisation follow and the dialog ends with IDOK.
TEST_F(LoginEndToEndTest, LoginDialogLogsInAndEndsWithOk)
{
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDCANCEL;
  });
  CTavrinDoc doc;
  theApp.m_pDocument = &doc;

  CTavrinDoc* current = &doc;
  CLoginUser user(current);
  const BOOL ok = doc.RunLoginDialog();
  platform::SetMessageBoxHook(nullptr);
  for (const CString& box : boxes) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
  EXPECT_TRUE(user.Pressed());
  ASSERT_TRUE(ok) << "state " << (doc.m_pViewData ? doc.m_pViewData->m_eLoginState.load() : -1);
  EXPECT_EQ(doc.m_pDlgLogin, nullptr);
  EXPECT_EQ(doc.m_StrLoginAccount, L"demo");
  ExpectSynchronised(doc);
  doc.ReleaseEngines();
}

// The application's start-up from the data folder to the main frame: the login through the dialog, the user's
// folders, the main frame as the hub's owner window, started and shown.
TEST_F(LoginEndToEndTest, StartUpLogsInAndOpensTheMainFrame)
{
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDCANCEL;
  });
  CAppTestFolder::Write("vipdata/0/600000/0_600000.day", "stale");
  {
    CTavrinApp app;
    app.m_StrProgramPath = ProgramPath();
    CLoginUser user(app.m_pDocument);
    const BOOL started = app.InitInstance();
    for (const CString& box : boxes) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
    ASSERT_TRUE(started);
    EXPECT_TRUE(user.Pressed());
    EXPECT_FALSE(std::filesystem::exists("vipdata"));
    EXPECT_TRUE(std::filesystem::is_directory("dump"));
    EXPECT_TRUE(std::filesystem::is_directory("private/demo/config"));
    EXPECT_TRUE(std::filesystem::is_directory("private/demo/workspace"));
    EXPECT_EQ(app.m_StrProgramName, L"qlnx");
    ASSERT_NE(app.m_pDocument, nullptr);
    ExpectSynchronised(*app.m_pDocument);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
    EXPECT_EQ(app.m_pDocument->m_pViewData->GetOwnerWindow(), app.m_pMainWnd->GetSafeHwnd());
    // A second start from the same program folder ends at once.
    CTavrinApp second;
    second.m_StrProgramPath = app.m_StrProgramPath;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.IsSecondInstance());
    EXPECT_EQ(second.ExitInstance(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    // What the exit saves is the user's: the alarms too, which go with the document.
    EXPECT_TRUE(std::filesystem::exists("private/demo/config/alarms.xml"));
    for (const auto& e : std::filesystem::directory_iterator("private"))
      EXPECT_EQ(e.path().filename(), "demo") << "a folder of no user: " << e.path();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_pDocument, nullptr);
  }
  platform::SetMessageBoxHook(nullptr);
}

TEST_F(LoginEndToEndTest, StatusBarTickersFollowThePushedPricesAndTheStripHoldsTheAnnouncements)
{
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDCANCEL; });
  {
    CTavrinApp app;
    CMainFrame* frame = StartProgram(app);
    ASSERT_NE(frame, nullptr);
    CStatusBarEx* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetCurrentGroup(), 0);
    // Group 0 holds the two mainland composites of marketsim's global breed.
    ASSERT_NE(bar->GetRecords()[0].m_pMerch, nullptr);
    ASSERT_NE(bar->GetRecords()[1].m_pMerch, nullptr);
    auto filled = [&] {
      for (int i = 0; i < 2; ++i)
        if (bar->GetTickerPane(i).m_aValues[0] == L"-" || bar->GetTickerPane(i).m_aValues[1] == L"-") return false;
      return true;
    };
    ASSERT_TRUE(ProcessUntil(filled, 30000)) << "the tickers of group 0 get their prices";
    const std::array<CString, 3> first = bar->GetTickerPane(0).m_aValues;
    const std::array<CString, 3> second = bar->GetTickerPane(1).m_aValues;
    EXPECT_TRUE(ProcessUntil(
        [&] { return bar->GetTickerPane(0).m_aValues != first || bar->GetTickerPane(1).m_aValues != second; }, 60000))
        << "a pushed price changes a ticker";
    ASSERT_TRUE(ProcessUntil([&] { return !bar->GetAdvertisements().empty(); }, 30000));
    EXPECT_EQ(bar->GetAdvertisements()[0].m_StrTitle, CString(L"欢迎使用本地模拟行情"));
    ASSERT_EQ(bar->GetAdvertisements().size(), 4u);
    EXPECT_TRUE(bar->GetAdvertisements()[3].m_StrUrl.IsEmpty()) << "the last one is a notice with a text of its own";
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  platform::SetMessageBoxHook(nullptr);
}

// After login the start page opens from the shipped system pages and its report follows the pushed prices;
// the named pages saved as at closing write it as the user's copy, and the next start opens that copy.
TEST_F(LoginEndToEndTest, StartPageOpensFromTheShippedPagesAndComesBackAfterAClose)
{
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDCANCEL;
  });
  std::filesystem::create_directories("workspace");
  for (const auto& shipped : std::filesystem::directory_iterator(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace"))
    std::filesystem::copy_file(shipped.path(), std::filesystem::path("workspace") / shipped.path().filename());
  const std::filesystem::path copy = std::filesystem::path("private/demo/workspace") / "报价列表.cfm";
  // A report tab class of the shared configuration, for the frame's class commands.
  std::filesystem::create_directories("config");
  std::ofstream(std::filesystem::path("config") / "ReportSimpleTabInfo.xml", std::ios::binary)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA data='simpleTabInfo'><class id='2' name='港股'>"
         "<tabinfo ShowName='主板' id='2001' IdDefault='2001' TabIndex='9' TabType='1' BlockType='0'/>"
         "</class></XMLDATA>\n";
  ResetSimpleTabClasses();
  {
    CTavrinApp app;
    CMainFrame* frame = StartProgram(app);
    ASSERT_NE(frame, nullptr);
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"报价列表"));
    EXPECT_EQ(CCfmManager::Instance().GetUserLastCfm().m_strName, CString(L"报价列表"));
    EXPECT_EQ(CCfmManager::GetOpenPageFrames().size(), 1u);
    CTavrinView* main = page->FindFirstMainView();
    ASSERT_NE(main, nullptr);
    // The start page's view is the quote report, on the user's default group (empty in this folder).
    auto* report = dynamic_cast<CIoViewReport*>(main->GetIoViewManager().GetActiveIoView());
    ASSERT_NE(report, nullptr);
    // Its block comes with the deferred set-up the report posts itself.
    EXPECT_TRUE(ProcessUntil([&] { return report->GetBlockType() == EBTUserBlock; }, 10000));
    EXPECT_EQ(report->GetBlockDesc().m_StrBlockName, CString(L"默认组合"));

    // The main window with its start page: the page fills the page area, the report paints its background.
    frame->MoveWindow(0, 0, 1024, 700);
    ProcessUntil([] { return false; }, 50);
    const QImage image = frame->GetWidget()->grab().toImage();
    image.save(TestImagePath("StartPage.png"));
    CRect area;
    main->GetWindowRect(&area);
    CRect top;
    frame->GetWindowRect(&top);
    const double ratio = image.devicePixelRatio();
    const QPoint centre((int)((area.CenterPoint().x - top.left) * ratio), (int)((area.CenterPoint().y - top.top) * ratio));
    const COLORREF bk = report->GetIoViewColor(ESCBackground);
    const QColor shown = image.pixelColor(centre);
    EXPECT_EQ(RGB(shown.red(), shown.green(), shown.blue()), bk);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_GT(area.Width(), client.Width() * 3 / 4) << "the page fills the page area";
    // No sub-window frame around the maximised page: its top-left corner is the page area's.
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    CRect areaRect;
    CWnd::FromHandle(frame->m_hWndMDIClient)->GetWindowRect(&areaRect);
    EXPECT_EQ(pageRect.TopLeft(), areaRect.TopLeft());

    // 46081 puts the page's report into tab class 2.
    frame->SendMessage(WM_COMMAND, 46081, 0);
    EXPECT_EQ(report->GetTabClassId(), 2);
    EXPECT_EQ(report->GetTabClassName(), CString(L"港股"));
    ASSERT_EQ(report->GetTabs().size(), 10u);
    EXPECT_EQ(report->GetTabs()[8].m_iId, 2001);

    // "插入报价板块" (32911) reaches the page's report, whose block chooser picks "上证A股": the whole market
    // shows, live.
    int chosen = -1;
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto* chooser = dynamic_cast<CBlockSelect*>(&dialog);
      CMarket* market = nullptr;
      if (!chooser || !report->GetViewData() ||
          !report->GetViewData()->m_MerchManager.FindMarketByName(L"上证A股", market)) {
        dialog.EndDialog(IDCANCEL);
        return IDCANCEL;
      }
      chosen = market->m_iMarketId;
      HTREEITEM item = chooser->FindMarketItem(chosen);  // turns the sheet to the markets' page
      chooser->GetTree().SelectItem(item);
      chooser->OnOK();
      return IDOK;
    });
    report->SendMessage(WM_COMMAND, 32911, 0);
    EXPECT_TRUE(ProcessUntil([&] { return report->GetBlockType() == EBTMarket; }, 10000));
    CDialog::SetModalTestHook(nullptr);
    EXPECT_EQ(report->GetBlockDesc().m_iId, chosen);
    EXPECT_GT(report->GetRowMerchs().GetSize(), 40);
    CMerch* first = report->GetRowMerch(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ProcessUntil([&] { return first->m_pRealtimePrice && first->m_pRealtimePrice->m_fPricePrevClose > 0; }, 30000));
    frame->GetWidget()->grab().toImage().save(TestImagePath("StartPageMarket.png"));

    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(frame->SaveNamedPages());  // what closing the program does first (tested with the frame)
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  {
    CTavrinApp app;
    app.m_StrProgramPath = ProgramPath();
    CLoginUser user(app.m_pDocument);
    const BOOL started = app.InitInstance();
    for (const CString& box : boxes) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
    ASSERT_TRUE(started);
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetActivePage(), nullptr);
    EXPECT_EQ(frame->GetActivePage()->GetCfmName(), CString(L"报价列表"));
    EXPECT_NE(CCfmManager::Instance().GetCfmOpenPath(L"报价列表").Find(L"/private/demo/workspace/"), -1);
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  platform::SetMessageBoxHook(nullptr);
}

// ---- A login that recovers in the same run ----

// Plays the user at the login dialog of a starting application with the mouse and the keyboard: every 50 ms
// the first step not yet done sees the open dialog and says whether it is done. A minute and a half after the
// start the dialog is cancelled (a guard against a hang, not a timing assumption).
class CLoginScript
{
public:
  using Step = std::function<bool(CTavrinDoc&, CDlgLogIn&)>;
  CLoginScript(CTavrinDoc*& doc, std::vector<Step> steps) : m_pDoc(doc), m_aSteps(std::move(steps))
  {
    m_Elapsed.start();
    m_Timer.setInterval(50);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Run(); });
    m_Timer.start();
  }
  size_t StepsDone() const { return m_iDone; }
  bool Finished() const { return m_iDone == m_aSteps.size(); }
  // Where the dialog stood when the script last looked.
  const std::string& LastSeen() const { return m_strSeen; }

  template <class W>
  static W* Widget(CWnd& parent, int id)
  {
    CWnd* wnd = parent.GetDlgItem(id);
    return wnd ? dynamic_cast<W*>(wnd->GetWidget()) : nullptr;
  }
  static void Click(QWidget* widget)
  {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  }
  // Clicks into the field, selects what it holds and types over it.
  static void TypeOver(QLineEdit* edit, const QString& text)
  {
    ASSERT_NE(edit, nullptr);
    Click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }
  static bool Enabled(CDlgLogIn& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->IsWindowEnabled(); }

  // Once the first pass listed the trading servers and 登录 takes a click: types marketsim's trading account
  // and clicks 登录.
  static Step LogInAsDemo()
  {
    return [](CTavrinDoc&, CDlgLogIn& dlg) {
      if (!dlg.IsAuthenticated() || dlg.GetTradeServers().empty() || !Enabled(dlg, CDlgLogIn::IDC_LOGIN)) return false;
      auto* account = Widget<QComboBox>(dlg, CDlgLogIn::IDC_ACCOUNT);
      if (!account) return false;
      TypeOver(account->lineEdit(), QStringLiteral("demo"));
      TypeOver(Widget<QLineEdit>(dlg, CDlgLogIn::IDC_PASSWORD), QStringLiteral("demo123"));
      Click(dlg.GetDlgItem(CDlgLogIn::IDC_LOGIN)->GetWidget());
      return true;
    };
  }
  // After a failed authentication: types demo / demo123 and clicks 登录 as soon as it takes a click (the
  // authentication it then starts lists the trading servers, and the login goes on from there).
  static Step LogInAsDemoAfterAFailure()
  {
    return [](CTavrinDoc&, CDlgLogIn& dlg) {
      if (!Enabled(dlg, CDlgLogIn::IDC_LOGIN)) return false;
      auto* account = Widget<QComboBox>(dlg, CDlgLogIn::IDC_ACCOUNT);
      if (!account) return false;
      TypeOver(account->lineEdit(), QStringLiteral("demo"));
      TypeOver(Widget<QLineEdit>(dlg, CDlgLogIn::IDC_PASSWORD), QStringLiteral("demo123"));
      Click(dlg.GetDlgItem(CDlgLogIn::IDC_LOGIN)->GetWidget());
      return true;
    };
  }
  // Clicks 网络配置 and, in the settings dialog it opens, turns the proxy on (when it is off), chooses SOCKS5,
  // types the proxy's address, port, user and password and clicks 保存.
  static void SaveSocks5Proxy(CDlgLogIn& dlg, uint16_t port, const QString& user, const QString& password)
  {
    bool saved = false;
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      CDialog::SetModalTestHook(nullptr);
      auto* settings = dynamic_cast<CDlgManualSet*>(&dialog);
      EXPECT_NE(settings, nullptr) << "the network settings open";
      if (!settings) return IDCANCEL;
      settings->ShowWindow(SW_SHOW);
      auto* use = Widget<QAbstractButton>(*settings, CDlgManualSet::IDC_USE_PROXY);
      if (use && !use->isChecked()) Click(use);
      Click(Widget<QAbstractButton>(*settings, CDlgManualSet::IDC_SOCKS5));
      TypeOver(Widget<QLineEdit>(*settings, CDlgManualSet::IDC_PROXY_ADDRESS), QStringLiteral("127.0.0.1"));
      TypeOver(Widget<QLineEdit>(*settings, CDlgManualSet::IDC_PROXY_PORT), QString::number(port));
      TypeOver(Widget<QLineEdit>(*settings, CDlgManualSet::IDC_PROXY_USER), user);
      TypeOver(Widget<QLineEdit>(*settings, CDlgManualSet::IDC_PROXY_PASSWORD), password);
      Click(Widget<QAbstractButton>(*settings, IDOK));
      saved = settings->HasEnded() != FALSE;
      return saved ? IDOK : IDCANCEL;
    });
    Click(dlg.GetDlgItem(CDlgLogIn::IDC_NETWORK)->GetWidget());
    CDialog::SetModalTestHook(nullptr);
    EXPECT_TRUE(saved) << "the settings are saved";
  }

private:
  void Run()
  {
    CDlgLogIn* dlg = m_pDoc ? m_pDoc->m_pDlgLogin : nullptr;
    if (!dlg || !dlg->GetSafeHwnd()) return;
    m_strSeen = platform::WideToUtf8((dlg->GetStatusText() + L" | " + dlg->GetSecondStatusText()).GetString()) +
                " | state " + std::to_string(m_pDoc->m_pViewData ? m_pDoc->m_pViewData->m_eLoginState.load() : -1) +
                " | step " + std::to_string(m_iDone);
    if (m_Elapsed.elapsed() > 90000) {
      dlg->EndDialog(IDCANCEL);
      return;
    }
    // A step runs alone: one that opens a modal dialog is not entered again from that dialog's loop.
    if (m_bRunning || Finished()) return;
    m_bRunning = true;
    if (m_aSteps[m_iDone](*m_pDoc, *dlg)) ++m_iDone;
    m_bRunning = false;
  }

  CTavrinDoc*& m_pDoc;
  std::vector<Step> m_aSteps;
  size_t m_iDone = 0;
  bool m_bRunning = false;
  std::string m_strSeen;
  QElapsedTimer m_Elapsed;
  QTimer m_Timer;
};

class LoginRecoveryTest : public LoginEndToEndTest
{
protected:
  void SetUp() override
  {
    LoginEndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    // The configuration's text for the second status line after a failed authentication.
    std::string config = CAppTestFolder::Read("config/sys_config.xml");
    const std::string app = "<APP appname=\"qlnx\"/>";
    ASSERT_NE(config.find(app), std::string::npos);
    config.replace(config.find(app), app.size(), "<APP appname=\"qlnx\" loginError=\"认证失败，请检查网络设置后重试\"/>");
    CAppTestFolder::Write("config/sys_config.xml", config);
    // Saved passwords (the proxy's) take a key of this test.
    CPasswordProtect::SetKeyFilePath(platform::WindowsPath((m_pFolder->Path() / "login.key").string()));
    // The process's stores as before any login: this login's block-list step loads the user's groups.
    CBlockConfig::DeleteInstance();
    EmptyProcessUserBlocks(m_pFolder->Path() / "no-groups.xml");
  }
  void TearDown() override
  {
    platform::SetMessageBoxHook(nullptr);
    CDialog::SetModalTestHook(nullptr);
    CBlockConfig::DeleteInstance();
    EmptyProcessUserBlocks(m_pFolder->Path() / "no-groups.xml");
    CPasswordProtect::SetKeyFilePath(CString());
    LoginEndToEndTest::TearDown();
  }
  // The authentication server only the proxy reaches: the terminal is given a port where nothing listens, the
  // proxy sends the tunnel to that port on to the real server.
  void AuthenticationOnlyThroughTheProxy(CTestProxyServer& proxy)
  {
    const std::string unreachable = "127.0.0.1:" + std::to_string(m_closedAuth.Port());
    proxy.SetTargetAlias(unreachable, m_strHost + ":" + std::to_string(m_iAuthPort));
    CAppTestFolder::Write("config/server_info.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<ServerInfoQuote>\n"
                          "<Server ServerName=\"auth\" ServerIp=\"127.0.0.1\" ServerPort=\"" +
                              std::to_string(m_closedAuth.Port()) + "\" ServerNetType=\"1\"/>\n</ServerInfoQuote>\n"
                              "<ServerInfoNews><Server ServerIp=\"http://" + m_strHost +
                              "/news/\"/></ServerInfoNews>\n</XMLDATA>\n");
    m_strAuthThroughProxy = unreachable;
  }
  int TunnelsTo(const CTestProxyServer& proxy, const std::string& target) const
  {
    int n = 0;
    for (const std::string& t : proxy.GetTunnelTargets()) n += t == target ? 1 : 0;
    return n;
  }
  // How the dialog stood when its first authentication had failed.
  struct T_FirstFailure
  {
    CString status;
    CString secondLine;
    bool usable = false;  // 登录, 退出 and 网络配置 take a click
  };
  // Starts the application; once the first authentication has failed the user saves the proxy with its right
  // password in 网络配置, then presses 登录, which authenticates again through it and logs in. The start ends in
  // a working main frame whose authentication went through the proxy.
  T_FirstFailure StartAndMendTheProxy(CTestProxyServer& proxy)
  {
    std::vector<CString> boxes;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text);
      return IDCANCEL;
    });
    T_FirstFailure first;
    CTavrinApp app;
    app.m_StrProgramPath = platform::WindowsPath((m_pFolder->Path() / "bin" / "qlnx").string());
    CLoginScript user(app.m_pDocument,
                      {[&](CTavrinDoc& doc, CDlgLogIn& dlg) {
                         if (!doc.m_pViewData || doc.m_pViewData->m_eLoginState.load() != CViewData::ELSAuthFail)
                           return false;
                         first.status = dlg.GetStatusText();
                         first.secondLine = dlg.GetSecondStatusText();
                         first.usable = CLoginScript::Enabled(dlg, CDlgLogIn::IDC_LOGIN) &&
                                        CLoginScript::Enabled(dlg, CDlgLogIn::IDC_CANCEL_QUIT) &&
                                        CLoginScript::Enabled(dlg, CDlgLogIn::IDC_NETWORK);
                         CLoginScript::SaveSocks5Proxy(dlg, proxy.Port(), QStringLiteral("pu"), QStringLiteral("right-pw"));
                         return true;
                       },
                       CLoginScript::LogInAsDemoAfterAFailure()});
    const BOOL started = app.InitInstance();
    platform::SetMessageBoxHook(nullptr);
    for (const CString& box : boxes) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
    EXPECT_TRUE(started) << user.LastSeen();
    if (started) {
      EXPECT_EQ(TunnelsTo(proxy, m_strAuthThroughProxy), 1) << "the authentication went through the proxy";
      ExpectWorkingMainFrame(app);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    return first;
  }
  // The main frame of a finished start: shown, the hub's owner, every market synchronised, a price in.
  static void ExpectWorkingMainFrame(CTavrinApp& app)
  {
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
    ASSERT_NE(app.m_pDocument, nullptr);
    ExpectSynchronised(*app.m_pDocument);
    CViewData* hub = app.m_pDocument->m_pViewData;
    EXPECT_EQ(hub->GetOwnerWindow(), app.m_pMainWnd->GetSafeHwnd());
    // The status bar's first ticker gets its price over the quote links.
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CStatusBarEx* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(ProcessUntil([&] { return bar->GetTickerPane(0).m_aValues[0] != L"-"; }, 30000)) << "a price comes";
  }

  CClosedLoopbackPort m_closedAuth;
  std::string m_strAuthThroughProxy;
};

// A damaged user_blocks.xml is told in a box during the login's block-list step. The user reads it for longer
// than the login's time-outs (its quiet watch and the block list's wait, the clock moved on a minute while it is
// open); the login does not fail meanwhile, goes on when the box is closed and ends in a working main frame.
TEST_F(LoginRecoveryTest, ABoxHeldOpenPastTheLoginsTimeOutEndsInTheMainFrame)
{
  CAppTestFolder::Write("private/demo/config/user_blocks.xml",
                        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
                        "<block name='默认组合' hotkey='wdzx' color='16776960' head='12' server='1'>\n<merch code='00");
  std::atomic<DWORD> offset{0};
  int notices = 0;
  int stateWhileRead = -1;
  std::vector<CString> others;
  CTavrinApp app;
  app.m_StrProgramPath = platform::WindowsPath((m_pFolder->Path() / "bin" / "qlnx").string());
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    CTavrinDoc* doc = app.m_pDocument;
    if (box.text.Find(L"user_blocks.xml") < 0 || !doc || !doc->m_pDlgLogin || !doc->m_pViewData) {
      others.push_back(box.text);
      return IDCANCEL;
    }
    ++notices;
    CViewData* hub = doc->m_pViewData;
    stateWhileRead = hub->m_eLoginState.load();
    // A minute of reading: the watches of the login look as their timers would, and the loop runs on.
    offset += 60000;
    hub->OnLoginWatch();
    hub->OnHubMessage(UM_ViewData_BlockListTimeout, 0, 0);
    ProcessUntil([] { return false; }, 200);
    EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining) << "the login waits for the reader";
    return IDOK;
  });
  CLoginScript user(app.m_pDocument, {[&](CTavrinDoc& doc, CDlgLogIn&) {
                                        if (!doc.m_pViewData) return false;
                                        doc.m_pViewData->SetTickSource([&] { return timeGetTime() + offset.load(); });
                                        return true;
                                      },
                                      CLoginScript::LogInAsDemo()});
  const BOOL started = app.InitInstance();
  platform::SetMessageBoxHook(nullptr);
  for (const CString& box : others) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
  ASSERT_TRUE(started) << user.LastSeen();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(stateWhileRead, CViewData::ELSLogining) << "the box came during the login";
  EXPECT_TRUE(std::filesystem::exists("private/demo/config/user_blocks.xml.broken-1"));
  ExpectWorkingMainFrame(app);
  EXPECT_EQ(app.ExitInstance(), 0);
}

// Files of the installation and of the user damaged at once (cut short by a full disk, overwritten, emptied):
// the system configuration, the saved accounts, the shared column schemes and default watch list, the user's
// workspace and notices. The start keeps each aside and says so once, takes the installation's system
// configuration, authenticates its default account, lists the trading server, and the user's login ends in a
// working main frame.
TEST_F(LoginRecoveryTest, EveryDamagedFileIsKeptAsideAndTheLoginEndsInTheMainFrame)
{
  const std::string good = CAppTestFolder::Read("config/sys_config.xml");
  CTempFolder installation("qlnx_sysconfig_installation");
  CAppTestFolder::Write((installation.Path() / "config/sys_config.xml").string(), good);
  SetShippedFolder(installation.Path());
  const struct
  {
    std::string path;
    std::string bytes;
  } damaged[] = {
      {"config/sys_config.xml", good.substr(0, good.size() / 2)},
      {"config/user_info.xml", std::string("\x8f\x01\xfe<\x00\x7f&\xc3(", 10)},
      {"config/grid_head.xml", "<?xml version=\"1.0\"?>\n<XMLDATA><HeadInfo Type=\"1\""},
      {"config/user_blocks.xml", ""},
      {"private/demo/workspace/标准.wsp", "<?xml version=\"1.0\"?>\n<XMLDATA version=\"100.3\" FileSho"},
      {"private/demo/config/user_notifications.xml", "<XMLDATA><time time="},
  };
  for (const auto& file : damaged) CAppTestFolder::Write(file.path, file.bytes);
  std::vector<int> told(std::size(damaged), 0);
  std::vector<CString> others;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    for (size_t i = 0; i < std::size(damaged); ++i)
      if (box.text.Find(CString(platform::Utf8ToWide(std::filesystem::u8path(damaged[i].path).filename().string())) +
                        L".broken-1") >= 0)
      {
        ++told[i];
        return IDOK;
      }
    others.push_back(box.text);
    return IDOK;
  });
  CTavrinApp app;
  app.m_StrProgramPath = platform::WindowsPath((m_pFolder->Path() / "bin" / "qlnx").string());
  CLoginScript user(app.m_pDocument, {CLoginScript::LogInAsDemo()});
  const BOOL started = app.InitInstance();
  const bool noticeShown = ProcessUntil([&] { return told.back() > 0; }, 10000);
  platform::SetMessageBoxHook(nullptr);
  SetShippedFolder({});
  for (const CString& box : others) ADD_FAILURE() << "message box: " << platform::WideToUtf8(box.GetString());
  EXPECT_TRUE(noticeShown) << "the login notice read its file";
  for (size_t i = 0; i < std::size(damaged); ++i)
  {
    SCOPED_TRACE(damaged[i].path);
    EXPECT_EQ(told[i], 1);
    EXPECT_EQ(CAppTestFolder::Read(damaged[i].path + ".broken-1"), damaged[i].bytes);
  }
  EXPECT_EQ(CAppTestFolder::Read("config/sys_config.xml"), good);
  ASSERT_TRUE(started) << user.LastSeen();
  ExpectWorkingMainFrame(app);
  EXPECT_EQ(app.ExitInstance(), 0);
}

// The authentication server is reached only through a proxy. The dialog's first authentication goes directly
// and fails; the user saves the proxy in 网络配置 and presses 登录, which authenticates again through it and logs
// in, and the links of the login go through the same proxy to a working main frame.
TEST_F(LoginRecoveryTest, AProxySavedAfterTheDialogOpenedCarriesTheAuthenticationToTheMainFrame)
{
  CTestProxyServer proxy(CTestProxyServer::kSocks5, "pu", "right-pw");
  AuthenticationOnlyThroughTheProxy(proxy);
  const T_FirstFailure first = StartAndMendTheProxy(proxy);
  if (HasFatalFailure()) return;
  EXPECT_EQ(first.status, L"连接到认证服务器失败!");
  EXPECT_EQ(first.secondLine, L"认证失败，请检查网络设置后重试");
  EXPECT_TRUE(first.usable);
  EXPECT_GE(TunnelsTo(proxy, m_strHost + ":8008") + TunnelsTo(proxy, m_strHost + ":8018"), 1)
      << "the quote links went through the proxy too";
}

// The proxy saved at start has a wrong password: the refusal names the proxy at once and the dialog stays usable.
// The user corrects the password in 网络配置; 登录 authenticates again through the proxy and the login ends in a
// working main frame.
TEST_F(LoginRecoveryTest, AWrongProxyPasswordCorrectedInTheSameRunEndsInTheMainFrame)
{
  CTestProxyServer proxy(CTestProxyServer::kSocks5, "pu", "right-pw");
  AuthenticationOnlyThroughTheProxy(proxy);
  // SOCKS5 is 3 in the files' numbering.
  ASSERT_EQ(CLoginFiles::WriteProxyInfo(CLoginFiles::GetProxyInfoPath(L"demo"),
                                        T_ProxySettings{3, L"127.0.0.1", proxy.Port(), L"pu", L"wrong-pw"}, 1),
            1);
  const T_FirstFailure first = StartAndMendTheProxy(proxy);
  if (HasFatalFailure()) return;
  EXPECT_EQ(first.status, L"连接失败到代理服务器失败!");
  EXPECT_EQ(first.secondLine, L"认证失败，请检查网络设置后重试");
  EXPECT_TRUE(first.usable);
  EXPECT_EQ(proxy.GetLastPassword(), "right-pw");
}

// The trading session ends inside the running program (the gateway drops the connection): the trader is told
// in a box, and the program closes to start again at its login dialog, without the exit question.
TEST_F(LoginEndToEndTest, ALostTradingConnectionRestartsTheProgram)
{
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return (box.type & 0xF) == MB_YESNO ? IDYES : IDOK;
  });
  {
    CTavrinApp app;
    CMainFrame* frame = StartProgram(app);
    ASSERT_NE(frame, nullptr);
    CTradeContainerWnd* trade = app.m_pDocument->m_pTradeContainer;
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsLoggedIn());
    ASSERT_TRUE(frame->IsTradeWindowShown());
    auto* server = static_cast<CTradeServer*>(m_pMarketsim->Sim().Find("trade"));
    ASSERT_NE(server, nullptr);
    boxes.clear();
    const HWND hwnd = frame->GetSafeHwnd();

    server->DropConnections();
    ASSERT_TRUE(ProcessUntil([&] { return !::IsWindow(hwnd); }, 30000));
    EXPECT_EQ(boxes, std::vector<CString>{L"交易连接发生错误，请重新登录！"});
    EXPECT_TRUE(app.m_bRestartAtExit);
    // The closed frame asked the application to end: an event loop of its own takes that request here (and
    // ends at the zero timer if it came already), so no later modal loop of this test program is ended by it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // The test starts no second program.
    app.m_bRestartAtExit = FALSE;
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
