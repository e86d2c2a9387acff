// The main frame after a real login against marketsim in this process: the document's chain logs in with the
// default account (the test plays the login dialog's part, as the end-to-end login test does), then the frame
// becomes the hub's owner window, runs its start message, and the engines' answers reach the hub through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "libs/linkhub/CommManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"

namespace {

bool WaitFor(const std::function<bool()>& condition, int limitMs)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// The login dialog's window as the hub sees it while logging in.
class CLoginOwner : public CWnd
{
public:
  CViewData* m_pHub = nullptr;
  int m_nReady = 0;
  int m_nFailures = 0;

  bool Make() { return CreateEx(0, nullptr, L"login", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message < UM_ViewData_First || message > UM_ViewData_Last) return CWnd::WindowProc(message, wParam, lParam);
    switch (message) {
      case UM_ViewData_LoginFailure:
        ++m_nFailures;
        delete reinterpret_cast<CString*>(wParam);
        return 0;
      case UM_ViewData_StatusText:
        delete reinterpret_cast<CString*>(wParam);
        return 0;
      case UM_ViewData_AllMarketsReady:
        ++m_nReady;
        return 0;
      case UM_ViewData_AuthMarketsTaken:
        return 0;
      default:
        if (m_pHub) m_pHub->OnHubMessage(message, wParam, lParam);
        return 0;
    }
  }
};

std::string TestHost()
{
  const unsigned pid = (unsigned)::getpid();
  return "127." + std::to_string(100 + pid % 100) + "." + std::to_string((pid / 100) % 250 + 1) + "." +
         std::to_string((pid / 25000) % 250 + 3);
}

TEST(MainFrameLoginTest, FrameTakesOverTheHubAfterALoginAgainstMarketsim)
{
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    new platform::GuiApplication(argc, argv);  // lives to the end of the process
  }
  CAppTestFolder folder("mainframe_login");
  int boxes = 0;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest&) {
    ++boxes;
    return IDNO;
  });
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
  const bool hasWebService = sim.Find("web") != nullptr;
  const uint16_t webPort = hasWebService ? sim.PortOf("web") : 8081;
  CAppTestFolder::Write("config/sys_config.xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<APP appname=\"qlnx\"/>\n<ABOUTBOX/>\n"
                        "<CustomCfg defuser=\"demo\" defpwd=\"demo123\"/>\n<WebService Ip=\"" +
                            host + "\" Port=\"" + std::to_string(webPort) + "\" Url=\"http://" + host + ":" +
                            std::to_string(webPort) + "/AccHandle.aspx\"/>\n</XMLDATA>\n");
  CTavrinApp& app = theApp;
  const CSysConfig savedConfig = app.m_SysConfig;
  ASSERT_TRUE(app.LoadSystemConfig());

  CTavrinDoc doc;
  app.m_pDocument = &doc;
  ASSERT_TRUE(doc.OnLogin());
  CViewData* hub = doc.m_pViewData;
  auth::iPassgate* client = doc.m_pPassgateHelper->GetObject();
  CLoginOwner login;
  ASSERT_TRUE(login.Make());
  login.m_pHub = hub;
  hub->SetOwnerWindow(login.GetSafeHwnd());
  T_ViewDataHooks hooks = doc.MakeHubHooks();
  hooks.LoginDialogExists = [] { return true; };
  hub->SetHooks(hooks);

  const CString authHost = platform::Utf8ToWide(host).c_str();
  client->SetServer(authHost, sim.PortOf("auth"));
  client->SetProxy(0, L"", 0, L"", L"");
  client->SetOptions(1, 1, 0, 29, "", 7, "");
  client->SetLogin(app.GetDefUser(), app.GetDefPwd(), L"qlnx_fu", L"1.0.0.1");
  hub->SetAuthServer(authHost, sim.PortOf("auth"));
  hub->SetProductInfo(L"qlnx_fu", L"1.0.0.1");
  hub->m_eLoginState = CViewData::ELSAuthing;
  ASSERT_TRUE(client->StartLogin());
  ASSERT_TRUE(WaitFor([&] { return hub->m_eLoginState.load() == CViewData::ELSLogining || login.m_nFailures > 0; }, 30000));
  doc.m_StrLoginAccount = L"demo";
  doc.m_StrLoginPwd = L"demo123";
  if (hasWebService)
    ASSERT_EQ(hub->CallWebService(CViewData::KWebVerify), 1);
  else
    hub->ProcessAuthResult();
  ASSERT_TRUE(WaitFor([&] { return login.m_nReady > 0 || hub->m_eLoginState.load() == CViewData::ELSLoginFail; }, 120000));
  ASSERT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);

  // The login dialog goes; the frame becomes the hub's owner and is started.
  login.m_pHub = nullptr;
  hooks.LoginDialogExists = [] { return false; };
  hub->SetHooks(hooks);
  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
    EXPECT_NE(std::find(frame.GetStartUpSteps().begin(), frame.GetStartUpSteps().end(), CString(L"broker")),
              frame.GetStartUpSteps().end());
    EXPECT_EQ(frame.GetRunningTimers().count(KTimerIdUpdater), 1u);

    // An answer requested now reaches the hub through the frame's forwarding of 0x50e.
    CMerch* merch = nullptr;
    for (const auto& breed : hub->m_MerchManager.m_aBreeds)
      for (const auto& m : breed->m_aMarkets)
        if (!merch && !m->m_aMerchs.empty()) merch = m->m_aMerchs.front().get();
    ASSERT_NE(merch, nullptr);
    const int pumped = hub->GetAnswersPumped();
    CMmiReqRealtimePrice price;
    price.m_iMarketId = merch->m_iMarketId;
    price.m_StrCode = merch->m_StrCode;
    hub->RequestViewData(&price, -1);
    EXPECT_TRUE(WaitFor([&] { return hub->GetAnswersPumped() > pumped; }, 20000));
    EXPECT_TRUE(WaitFor([&] { return !hub->GetBrokerTable().IsEmpty(); }, 10000));

    // With an authenticated quote connection the quote watchdog stops at its first tick, silently when the
    // reconnection was not asked for by the connect command.
    frame.OnTimer(KTimerIdQuoteWatchdog);
    EXPECT_EQ(frame.GetQuoteWatchdogCount(), 0u);
    EXPECT_EQ(boxes, 0);

    // With the quote link up, the disconnect command stops the quote services.
    frame.OnCommand(34503, 0);
    EXPECT_TRUE(hub->GetPricePushMap().empty());
    frame.DestroyWindow();
  }
  doc.ReleaseEngines();
  app.m_pDocument = nullptr;
  app.m_SysConfig = savedConfig;
  platform::SetMessageBoxHook(nullptr);
  sim.Stop();
}

}  // namespace
