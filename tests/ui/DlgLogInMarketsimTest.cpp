// The login dialog with the program's own document and engines against the local servers (marketsim on
// loopback ports it chooses): the default account authenticates and the first pass lists marketsim's trading
// server; the trading account logs in, the web service confirms it, the markets are synchronised and the
// dialog ends with IDOK, having saved the account.

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/ClosedPort.h"
#include "tests/common/MarketsimStart.h"
#include "tests/common/PrintCString.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "tests/porthub/TestProxyServer.h"
#include "trade/TradeSettings.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "ui/DlgLogIn.h"
#include "ui/LoginFiles.h"
#include "ui/PasswordProtect.h"


namespace {

CString W(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8)); }

class DlgLogInMarketsimTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    CPasswordProtect::SetKeyFilePath(W((m_dir.Path() / "key" / "login.key").string()));
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      // A retry prompt is answered with Cancel: a failing step ends the test instead of repeating.
      return (box.type & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    // The simulator as its program runs it: authentication, trading and web service, one quote server.
    m_sim = std::make_unique<CMarketSim>((m_dir.Path() / "sim").string());
    AddLoginServers(*m_sim, WithWebService());
    std::string error;
    ASSERT_TRUE(StartMarketsim(*m_sim, m_setup, {"--free-ports", "--quote-servers", "1"}, error)) << error;
    TempWorkDir::WriteFile(m_dir.Path() / "config" / "server_info.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                           "<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"ServerInfo\"><ServerInfoQuote>"
                           "<Server ServerName=\"本地认证\" ServerIp=\"127.0.0.1\" ServerPort=\"" +
                               std::to_string(m_sim->PortOf("auth")) +
                               "\" ServerNetType=\"1\"/></ServerInfoQuote><ServerInfoNews><Server ServerIp=\"\"/>"
                               "</ServerInfoNews></XMLDATA>");
    // The trading gateway's key, as the start-up script copies it from the simulator's trade.json.
    const std::string tradeJson = TempWorkDir::ReadFile(m_dir.Path() / "sim" / "trade.json");
    std::smatch key;
    ASSERT_TRUE(std::regex_search(tradeJson, key, std::regex("\"trade_key\"\\s*:\\s*\"([0-9A-Fa-f]{16})\"")));
    T_TradeSettings settings;
    settings.TradeKey = key[1];
    ASSERT_TRUE(T_TradeSettings::Save(settings));
    CTavrinApp* app = AfxGetTavrinApp();
    ASSERT_NE(app, nullptr);
    app->m_SysConfig.m_StrDefUser = L"demo";
    app->m_SysConfig.m_StrDefPwd = L"demo123";
    app->m_SysConfig.m_StrAppName = L"行情交易终端";
    app->m_SysConfig.m_StrWebServiceIp = L"127.0.0.1";
    // Without a web service the port is one held closed for the test: port 0 would mean the default 8081,
    // where a developer's own marketsim may be listening.
    app->m_SysConfig.m_iWebServicePort = WithWebService() ? m_sim->PortOf("web") : m_closedWebPort.Port();
    app->m_SysConfig.m_StrWebServiceUrl = L"";
  }
  virtual bool WithWebService() const { return true; }

  // Runs the document's login dialog modally. Every 20 ms, once the dialog lists the trading servers, step
  // sees it until step returns true. After limitMs (a safety net against a hang, not a timing assumption)
  // timedOut is set, giveUp (when given) sees the dialog and the dialog is closed.
  static BOOL RunLoginDialog(CTavrinDoc& doc, int limitMs, const std::function<bool(CDlgLogIn&)>& step,
                             bool& timedOut, const std::function<void(CDlgLogIn&)>& giveUp = nullptr)
  {
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      CDlgLogIn* dlg = doc.m_pDlgLogin;
      if (!dlg || dlg->GetTradeServers().empty()) return;
      if (step(*dlg)) poll.stop();
    });
    poll.start();
    // A timer of this call, not a free single shot: it cannot fire into a later test.
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    safetyNet.setInterval(limitMs);
    QObject::connect(&safetyNet, &QTimer::timeout, [&] {
      timedOut = true;
      if (CDlgLogIn* dlg = doc.m_pDlgLogin) {
        if (giveUp) giveUp(*dlg);
        dlg->PostMessage(WM_CLOSE, 0, 0);
      }
    });
    safetyNet.start();
    return doc.RunLoginDialog();
  }

  // Types marketsim's trading account and presses the login button.
  static void LogInAsDemo(CDlgLogIn& dlg)
  {
    dynamic_cast<QComboBox*>(dlg.GetDlgItem(CDlgLogIn::IDC_ACCOUNT)->GetWidget())->setEditText(QStringLiteral("demo"));
    dynamic_cast<QLineEdit*>(dlg.GetDlgItem(CDlgLogIn::IDC_PASSWORD)->GetWidget())->setText(QStringLiteral("demo123"));
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  }

  void TearDown() override
  {
    if (m_sim) m_sim->Stop();
    platform::SetMessageBoxHook(nullptr);
    CPasswordProtect::SetKeyFilePath(CString());
  }

  TempWorkDir m_dir;
  CClosedLoopbackPort m_closedWebPort;
  std::unique_ptr<CMarketSim> m_sim;
  CMarketSetup m_setup;
  std::vector<CString> m_boxes;
};

TEST_F(DlgLogInMarketsimTest, TheDefaultAccountAuthenticatesAndTheTradingServerIsOffered)
{
  std::vector<T_TradeServerEntry> servers;
  int state = -1;
  CString status;
  bool timedOut = false;
  {
    CTavrinDoc doc;
    const BOOL result = RunLoginDialog(
        doc, 30000,
        [&](CDlgLogIn& dlg) {
          servers = dlg.GetTradeServers();
          state = doc.m_pViewData ? doc.m_pViewData->m_eLoginState.load() : -1;
          dlg.PostMessage(WM_CLOSE, 0, 0);
          return true;
        },
        timedOut, [&](CDlgLogIn& dlg) { status = dlg.GetStatusText(); });
    EXPECT_FALSE(result);
  }
  EXPECT_FALSE(timedOut) << platform::WideToUtf8(status.Str());
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(servers[0].m_StrName, L"本地交易");
  EXPECT_EQ(servers[0].m_iPort, m_sim->PortOf("trade"));
  EXPECT_EQ(servers[0].m_iTradeKind, 1);
  EXPECT_EQ(state, CViewData::ELSLogining);
}

TEST_F(DlgLogInMarketsimTest, TheTradingAccountLogsInAndTheDialogEndsWithOk)
{
  bool timedOut = false;
  CString status;
  BOOL result = FALSE;
  {
    // The trading window reaches the application's document.
    CTavrinDoc doc;
    AfxGetTavrinApp()->m_pDocument = &doc;
    result = RunLoginDialog(
        doc, 60000,
        [&](CDlgLogIn& dlg) {
          // The simulator's quote server is not on the usual port.
          doc.m_pViewData->SetPrimaryQuotePort(m_sim->PortOf("quote"));
          LogInAsDemo(dlg);
          return true;
        },
        timedOut,
        [&](CDlgLogIn& dlg) {
          status = dlg.GetStatusText() + L" | " + dlg.GetSecondStatusText() +
                   CString::Formatted(L" | state %d", doc.m_pViewData ? doc.m_pViewData->m_eLoginState.load() : -2) +
                   CString::Formatted(L" | container %d", doc.m_pTradeContainer ? 1 : 0);
        });
    EXPECT_EQ(doc.m_StrLoginAccount, L"demo");
    AfxGetTavrinApp()->m_pDocument = nullptr;
  }
  EXPECT_FALSE(timedOut) << platform::WideToUtf8(status.Str());
  EXPECT_TRUE(result);
  for (const CString& box : m_boxes) ADD_FAILURE() << platform::WideToUtf8(box.Str());
  // The account is saved as the last user.
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), users), 1);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].StrUserName, L"demo");
  EXPECT_EQ(users[0].bLastUser, 1);
}

// Without the web service the retry prompt appears; Cancel there gives the user a usable dialog again
// (state 6, Login enabled) instead of one stuck in its logging-in state.
class DlgLogInMarketsimNoWebTest : public DlgLogInMarketsimTest
{
protected:
  bool WithWebService() const override { return false; }
};

TEST_F(DlgLogInMarketsimNoWebTest, CancelOnTheWebServiceRetryPromptReturnsToAUsableDialog)
{
  CString status;
  bool pressed = false;
  bool usable = false;
  bool timedOut = false;
  {
    CTavrinDoc doc;
    AfxGetTavrinApp()->m_pDocument = &doc;
    const BOOL result = RunLoginDialog(
        doc, 60000,
        [&](CDlgLogIn& dlg) {
          if (!pressed) {
            pressed = true;
            LogInAsDemo(dlg);
            return false;
          }
          if (doc.m_pViewData->m_eLoginState.load() != CViewData::ELSLoginFail) return false;
          usable = dlg.GetDlgItem(CDlgLogIn::IDC_LOGIN)->IsWindowEnabled() &&
                   dlg.GetDlgItem(CDlgLogIn::IDC_CANCEL_QUIT)->IsWindowEnabled();
          dlg.PostMessage(WM_CLOSE, 0, 0);
          return true;
        },
        timedOut,
        [&](CDlgLogIn& dlg) {
          // Where the login stood when the time ran out.
          status = dlg.GetStatusText() + L" | " + dlg.GetSecondStatusText() +
                   CString::Formatted(L" | state %d", doc.m_pViewData ? doc.m_pViewData->m_eLoginState.load() : -2) +
                   CString::Formatted(L" | container %d", doc.m_pTradeContainer ? 1 : 0);
        });
    EXPECT_FALSE(result);
    AfxGetTavrinApp()->m_pDocument = nullptr;
  }
  EXPECT_FALSE(timedOut) << platform::WideToUtf8(status.Str());
  EXPECT_TRUE(usable);
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_NE(m_boxes.back().Find(L"webservice"), -1) << platform::WideToUtf8(m_boxes.back().Str());
}

// A proxy that refuses the saved password, or one that does not listen at all, ends the authentication at once
// with the proxy's failure (the time limit is not waited for): the failure is shown and the dialog is usable
// again, the network settings included, so the user can mend the proxy.
TEST_F(DlgLogInMarketsimTest, AFailingProxyEndsTheAuthenticationAtOnceInAUsableDialog)
{
  const CString kProxyFailure = L"连接失败到代理服务器失败!";
  for (const bool listening : {true, false})
  {
    SCOPED_TRACE(listening ? "a proxy refusing the password" : "a proxy that does not listen");
    CTestProxyServer proxy(CTestProxyServer::kSocks5, "proxyuser", "right-pw");
    const CClosedLoopbackPort closed;
    T_ProxySettings settings;
    settings.iProxyType = 3;  // SOCKS5 in the files' numbering
    settings.StrAddress = L"127.0.0.1";
    settings.iPort = listening ? proxy.Port() : closed.Port();
    settings.StrUser = L"proxyuser";
    settings.StrPassword = L"wrong-pw";
    std::filesystem::create_directories(m_dir.Path() / "private" / "demo" / "config");
    ASSERT_EQ(CLoginFiles::WriteProxyInfo(CLoginFiles::GetProxyInfoPath(L"demo"), settings, 1), 1);

    bool failed = false, limitRunning = false, timedOut = false;
    int state = -1;
    CString status;
    bool loginEnabled = false, networkEnabled = false, quitEnabled = false;
    {
      CTavrinDoc doc;
      QTimer poll;
      poll.setInterval(20);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        CDlgLogIn* dlg = doc.m_pDlgLogin;
        // Waits until the failure has reached the dialog (the listening proxy has judged the password first).
        if (!dlg || (listening && proxy.GetLastPassword() != "wrong-pw")) return;
        if (!doc.m_pViewData || doc.m_pViewData->m_eLoginState.load() != CViewData::ELSAuthFail) return;
        poll.stop();
        failed = true;
        limitRunning = dlg->IsAuthLimitTimerRunning();
        state = doc.m_pViewData->m_eLoginState.load();
        status = dlg->GetStatusText();
        loginEnabled = dlg->GetDlgItem(CDlgLogIn::IDC_LOGIN)->IsWindowEnabled();
        networkEnabled = dlg->GetDlgItem(CDlgLogIn::IDC_NETWORK)->IsWindowEnabled();
        quitEnabled = dlg->GetDlgItem(CDlgLogIn::IDC_CANCEL_QUIT)->IsWindowEnabled();
        dlg->PostMessage(WM_CLOSE, 0, 0);
      });
      poll.start();
      QTimer safetyNet;  // a guard against a hang, not a timing assumption
      safetyNet.setSingleShot(true);
      safetyNet.setInterval(30000);
      QObject::connect(&safetyNet, &QTimer::timeout, [&] {
        timedOut = true;
        if (CDlgLogIn* dlg = doc.m_pDlgLogin) dlg->PostMessage(WM_CLOSE, 0, 0);
      });
      safetyNet.start();
      EXPECT_FALSE(doc.RunLoginDialog());
    }
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(limitRunning);
    EXPECT_EQ(proxy.GetTunnelCount(), 0);
    EXPECT_EQ(state, CViewData::ELSAuthFail);
    EXPECT_EQ(status, kProxyFailure);
    EXPECT_TRUE(loginEnabled);
    EXPECT_TRUE(networkEnabled);
    EXPECT_TRUE(quitEnabled);
  }
}

}  // namespace
