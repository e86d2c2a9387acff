// The login, end to end, against marketsim in this process: the document builds its engine chain, the
// authentication client authenticates the default account of the system configuration, the hub takes the
// markets, confirms the typed account, connects the quote and news links and synchronises every market.
//
// The test plays the login dialog's part: it is the hub's owner window (every private message goes back to the
// hub) and it makes the dialog's calls in the dialog's order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "libs/linkhub/CommManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/Wnd.h"
#include "tests/app/AppTestFolder.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"

namespace {

void EnsureGuiApplication()
{
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  new platform::GuiApplication(argc, argv);  // lives to the end of the process
}

bool ProcessUntil(const std::function<bool()>& condition, int limitMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition())
  {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// The login dialog's window as the hub sees it.
class CLoginStandIn : public CWnd
{
public:
  CViewData* m_pHub = nullptr;
  std::vector<UINT> m_aReceived;
  CString m_StrFailure;

  bool Make() { return CreateEx(0, nullptr, L"login", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
  int Count(UINT message) const { return (int)std::count(m_aReceived.begin(), m_aReceived.end(), message); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message < UM_ViewData_First || message > UM_ViewData_Last) return CWnd::WindowProc(message, wParam, lParam);
    m_aReceived.push_back(message);
    switch (message)
    {
    case UM_ViewData_LoginFailure:
    {
      CString* text = reinterpret_cast<CString*>(wParam);
      if (text) m_StrFailure = *text;
      delete text;
      return 0;
    }
    case UM_ViewData_StatusText:
      delete reinterpret_cast<CString*>(wParam);
      return 0;
    case UM_ViewData_AuthMarketsTaken:
    case UM_ViewData_AllMarketsReady:
      return 0;
    default:
      if (m_pHub) m_pHub->OnHubMessage(message, wParam, lParam);
      return 0;
    }
  }
};

// A loopback address of this test run, so the quote servers can take the ports 8008 and 8018 the terminal
// gives their roles without meeting another run.
std::string TestHost()
{
  const unsigned pid = (unsigned)::getpid();
  return "127." + std::to_string(100 + pid % 100) + "." + std::to_string((pid / 100) % 250 + 1) + "." +
         std::to_string((pid / 25000) % 250 + 2);
}

class LoginEndToEndTest : public ::testing::Test
{
protected:
  void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(LoginEndToEndTest, LogsInAndSynchronisesEveryMarket)
{
  CAppTestFolder folder("login_e2e");
  const std::string host = TestHost();

  CMarketSim sim("sim", host);
  sim.Add(std::make_unique<CAuthServer>(sim));
  sim.Add(std::make_unique<CTradeServer>(sim));
  CMarketSetup market;
  std::map<std::string, uint16_t> ports;
  std::map<std::string, std::string> addresses;
  std::string error;
  ASSERT_TRUE(market.AddServers(sim, ports, addresses, error)) << error;
  ASSERT_TRUE(sim.Start(ports, addresses, error)) << error;
  market.Wire(sim);
  sim.StartThread();
  const uint16_t authPort = sim.PortOf("auth");
  const bool hasWebService = sim.Find("web") != nullptr;
  const uint16_t webPort = hasWebService ? sim.PortOf("web") : 8081;

  // The data folder as run.sh seeds it: the default account and the web service of the system configuration.
  const std::string webHost = host;
  CAppTestFolder::Write("config/sys_config.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<APP appname=\"qlnx\"/>\n<ABOUTBOX/>\n"
                        "<CustomCfg defuser=\"demo\" defpwd=\"demo123\"/>\n<WebService Ip=\"" +
                            webHost + "\" Port=\"" + std::to_string(webPort) + "\" Url=\"http://" + webHost + ":" +
                            std::to_string(webPort) + "/AccHandle.aspx\"/>\n</XMLDATA>\n");
  CTavrinApp& app = theApp;
  const CSysConfig savedConfig = app.m_SysConfig;
  ASSERT_TRUE(app.LoadSystemConfig());
  ASSERT_EQ(app.GetDefUser(), L"demo");

  CTavrinDoc doc;
  app.m_pDocument = &doc;
  ASSERT_TRUE(doc.OnLogin());
  CViewData* hub = doc.m_pViewData;
  auth::iPassgate* client = doc.m_pPassgateHelper->GetObject();

  CLoginStandIn dialog;
  ASSERT_TRUE(dialog.Make());
  dialog.m_pHub = hub;
  hub->SetOwnerWindow(dialog.GetSafeHwnd());
  T_ViewDataHooks hooks = doc.MakeHubHooks();
  hooks.LoginDialogExists = [] { return true; };
  hub->SetHooks(hooks);

  // The dialog starts the authentication with the default account.
  const CString authHost = platform::Utf8ToWide(host).c_str();
  client->SetServer(authHost, authPort);
  client->SetProxy(0, L"", 0, L"", L"");
  client->SetOptions(1, 1, 0, 29, "", 7, "");
  client->SetLogin(app.GetDefUser(), app.GetDefPwd(), L"qlnx_fu", L"1.0.0.1");
  hub->SetAuthServer(authHost, authPort);
  hub->SetProductInfo(L"qlnx_fu", L"1.0.0.1");
  hub->m_eLoginState = CViewData::ELSAuthing;
  ASSERT_TRUE(client->StartLogin());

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
  if (hasWebService)
    ASSERT_EQ(hub->CallWebService(CViewData::KWebVerify), 1);
  else
    hub->ProcessAuthResult();

  const bool ready = ProcessUntil([&] { return dialog.Count(UM_ViewData_AllMarketsReady) >= 1 ||
                                               hub->m_eLoginState.load() == CViewData::ELSLoginFail; },
                                  120000);
  ASSERT_TRUE(ready) << "state " << hub->m_eLoginState.load() << " failure "
                     << platform::WideToUtf8(dialog.m_StrFailure.GetString());
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
  EXPECT_EQ(doc.m_StrUserName, L"demo");
  EXPECT_EQ(hub->m_MerchManager.m_bMarketsReady, 1);
  int merchs = 0;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& m : breed->m_aMarkets) merchs += (int)m->m_aMerchs.size();
  EXPECT_GT(merchs, 1000);
  EXPECT_EQ(doc.m_pCommManager->GetStage(), (unsigned long)ECSRunning);

  dialog.m_pHub = nullptr;
  doc.ReleaseEngines();
  app.m_pDocument = nullptr;
  app.m_SysConfig = savedConfig;
  sim.Stop();
}

}  // namespace
