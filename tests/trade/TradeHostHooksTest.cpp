// The program's binding of the trading window to the login dialog, the hub and the application: without a
// document every hook does nothing harmful.

#include <gtest/gtest.h>

#include <vector>

#include "app/TavrinApp.h"
#include "trade/TradeHostHooks.h"

TEST(TradeHostHooks, AppBindingWithoutDocumentIsHarmless)
{
  ASSERT_EQ(GetAppDocument(), nullptr);
  const T_TradeHostHooks hooks = MakeAppTradeHostHooks();
  hooks.ShowLoginProgress(L"开始连接...");
  hooks.ShowLoginStatus(L"正在进行webservice认证...");
  hooks.OnEmbeddedLoginFailed();
  hooks.StartWebServiceLogin();
  std::vector<T_TradeServer> servers;
  hooks.GetTradeServers(servers);
  EXPECT_TRUE(servers.empty());
  EXPECT_EQ(hooks.FindMerchByCode(L"00700"), nullptr);

  // Without a main window the restart is still asked for, and the caller learns no window is visible.
  CTavrinApp* app = AfxGetTavrinApp();
  ASSERT_NE(app, nullptr);
  const BOOL saved = app->m_bRestartAtExit;
  EXPECT_FALSE(hooks.RequestRestart());
  EXPECT_TRUE(app->m_bRestartAtExit);
  app->m_bRestartAtExit = saved;
}
