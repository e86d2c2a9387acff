// The main frame after a real login against marketsim in this process: the document's chain logs in with the
// default account (the test plays the login dialog's part, as the end-to-end login test does), then the frame
// becomes the hub's owner window, runs its start message, and the engines' answers reach the hub through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"

namespace {

TEST(MainFrameLoginTest, FrameTakesOverTheHubAfterALoginAgainstMarketsim)
{
  EnsureGuiApplication();
  CAppTestFolder folder("mainframe_login");
  int boxes = 0;
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest&) {
    ++boxes;
    return IDNO;
  });

  CMarketsimLogin marketsim(3, false);
  std::string error;
  ASSERT_TRUE(marketsim.Start(error)) << error;
  CMarketSim& sim = marketsim.Sim();
  const bool hasWebService = sim.Find("web") != nullptr;
  const uint16_t webPort = hasWebService ? sim.PortOf("web") : 8081;
  marketsim.WriteSysConfig(webPort);
  CTavrinApp& app = theApp;
  const CSysConfig savedConfig = app.m_SysConfig;
  ASSERT_TRUE(app.LoadSystemConfig());

  CTavrinDoc doc;
  app.m_pDocument = &doc;
  ASSERT_TRUE(doc.OnLogin());
  CViewData* hub = doc.m_pViewData;
  CLoginStandIn login;
  ASSERT_TRUE(login.Begin(doc, marketsim.Host(), sim.PortOf("auth")));
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_eLoginState.load() == CViewData::ELSLogining || login.Count(UM_ViewData_LoginFailure) > 0; }, 30000));
  doc.m_StrLoginAccount = L"demo";
  doc.m_StrLoginPwd = L"demo123";
  if (hasWebService)
    ASSERT_EQ(hub->CallWebService(CViewData::KWebVerify), 1);
  else
    hub->ProcessAuthResult();
  ASSERT_TRUE(ProcessUntil([&] { return login.Count(UM_ViewData_AllMarketsReady) > 0 || hub->m_eLoginState.load() == CViewData::ELSLoginFail; }, 120000));
  ASSERT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);

  // The login dialog goes; the frame becomes the hub's owner and is started.
  login.m_pHub = nullptr;
  login.m_Hooks.LoginDialogExists = [] { return false; };
  hub->SetHooks(login.m_Hooks);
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
    EXPECT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > pumped; }, 20000));
    EXPECT_TRUE(ProcessUntil([&] { return !hub->GetBrokerTable().IsEmpty(); }, 10000));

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
}

}  // namespace
