// The document's engine chain: built from the authentication library of the program folder, wired, torn down
// and built again; a missing library; the login dialog guard and the document's life.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "libs/quotehub/DataManager.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "trade/TradeContainerWnd.h"

namespace {

TEST(TavrinDocTest, BuildsTheWholeChainAndBuildsItAgainFromNothing)
{
  CAppTestFolder folder("doc_chain");
  CTavrinDoc doc;
  ASSERT_TRUE(doc.OnLogin()) << platform::WideToUtf8(
      (doc.m_pPassgateHelper ? doc.m_pPassgateHelper->GetErrorText() : CString()).GetString());
  ASSERT_NE(doc.m_pPassgateHelper, nullptr);
  ASSERT_NE(doc.m_pPassgateHelper->GetObject(), nullptr);
  ASSERT_NE(doc.m_pOfflineDataManager, nullptr);
  ASSERT_NE(doc.m_pDataManager, nullptr);
  ASSERT_NE(doc.m_pCommManager, nullptr);
  ASSERT_NE(doc.m_pNewsManager, nullptr);
  ASSERT_NE(doc.m_pViewData, nullptr);
  // The hub has the link managers and the client's service directory; no login dialog: no owner window.
  EXPECT_EQ(doc.m_pViewData->GetCommManager(), doc.m_pCommManager);
  EXPECT_EQ(doc.m_pViewData->GetNewsManager(), doc.m_pNewsManager);
  EXPECT_EQ(doc.m_pViewData->GetServiceDispose(), doc.m_pPassgateHelper->GetObject()->GetParser());
  EXPECT_EQ(doc.m_pViewData->GetOwnerWindow(), nullptr);
  EXPECT_EQ(doc.m_pViewData->m_eLoginState.load(), CViewData::ELSNotLogin);

  // A second build starts from nothing: the first chain is released before the new one exists.
  CViewData* firstHub = doc.m_pViewData;
  ASSERT_TRUE(doc.CreateEngines());
  ASSERT_NE(doc.m_pViewData, nullptr);
  (void)firstHub;

  doc.ReleaseEngines();
  EXPECT_EQ(doc.m_pViewData, nullptr);
  EXPECT_EQ(doc.m_pCommManager, nullptr);
  EXPECT_EQ(doc.m_pNewsManager, nullptr);
  EXPECT_EQ(doc.m_pDataManager, nullptr);
  EXPECT_EQ(doc.m_pOfflineDataManager, nullptr);
  EXPECT_EQ(doc.m_pPassgateHelper, nullptr);
  doc.ReleaseEngines();  // nothing left: nothing happens
}

// The trading window is made at the first login and kept through a second one (its session goes on); it goes
// with the document, else it lives on with its connection and reports a lost session to whatever runs next.
TEST(TavrinDocTest, TheTradingWindowOutlivesASecondLoginAndGoesWithTheDocument)
{
  EnsureGuiApplication();
  CAppTestFolder folder("doc_trade");
  struct CWatchedContainer : CTradeContainerWnd
  {
    explicit CWatchedContainer(bool& gone) : m_gone(gone) {}
    ~CWatchedContainer() override { m_gone = true; }
    bool& m_gone;
  };
  bool gone = false;
  {
    CTavrinDoc doc;
    ASSERT_TRUE(doc.OnLogin());
    doc.m_pTradeContainer = new CWatchedContainer(gone);
    ASSERT_TRUE(doc.CreateEngines());
    EXPECT_FALSE(gone);
    EXPECT_NE(doc.m_pTradeContainer, nullptr);
  }
  EXPECT_TRUE(gone);
}

TEST(TavrinDocTest, MissingAuthenticationLibraryBuildsNothingBeyondTheLoader)
{
  CAppTestFolder folder("doc_nolib");
  auto doc = std::make_unique<CTavrinDoc>();
  doc->SetLibraryFolder(platform::WindowsPath(folder.Path().string()));
  EXPECT_FALSE(doc->CreateEngines());
  ASSERT_NE(doc->m_pPassgateHelper, nullptr);
  EXPECT_EQ(doc->m_pPassgateHelper->GetObject(), nullptr);
  EXPECT_NE(doc->m_pPassgateHelper->GetErrorText().Find(L"加载失败"), -1);
  EXPECT_EQ(doc->m_pOfflineDataManager, nullptr);
  EXPECT_EQ(doc->m_pViewData, nullptr);
  // The destructor releases the loader without a client to stop.
  doc.reset();
}

TEST(TavrinDocTest, LoginDialogGuardAndLife)
{
  CTavrinDoc doc;
  // A login dialog is already running: no second one opens.
  int stand_in = 0;
  doc.m_pDlgLogin = reinterpret_cast<CDlgLogIn*>(&stand_in);
  EXPECT_TRUE(doc.RunLoginDialog());
  EXPECT_EQ(doc.m_pDlgLogin, reinterpret_cast<CDlgLogIn*>(&stand_in));
  doc.m_pDlgLogin = nullptr;

  // Closing never deletes the document.
  EXPECT_TRUE(doc.IsAutoDelete());
  doc.OnCloseDocument();
  EXPECT_FALSE(doc.IsAutoDelete());
  // Login values start at 0, 3, 0, 0.
  EXPECT_EQ(doc.m_iDefaultWspIndex, 0);
  EXPECT_EQ(doc.m_iNetType, 3);
  EXPECT_EQ(doc.m_bAutoLogin, 0);
  EXPECT_EQ(doc.m_bManualChoice, 0);
}

// The program's own hook set, as the document makes it and the started main frame adds to it: every hook whose
// part of the program exists is set; the ones that wait for theirs are empty (mend this table when one comes).
TEST(TavrinDocTest, TheProgramSetsEveryHubHookWhosePartExists)
{
  EnsureGuiApplication();
  CAppTestFolder folder("doc_hooks");
  CTavrinDoc doc;
  ASSERT_TRUE(doc.OnLogin());
  T_ViewDataHooks hooks = doc.MakeHubHooks();
  CMainFrame frame(MakeAppMainFrameEnv());
  frame.AddHubHooks(hooks);
  const struct
  {
    const char* name;
    bool set;
    bool expected;
  } cases[] = {
      {"GetActiveServiceList", (bool)hooks.GetActiveServiceList, true},
      {"StopAllService", (bool)hooks.StopAllService, true},
      {"SetStage", (bool)hooks.SetStage, true},
      {"LoginDialogExists", (bool)hooks.LoginDialogExists, true},
      {"ShowLoginStatus", (bool)hooks.ShowLoginStatus, true},
      {"StepLoginProgress", (bool)hooks.StepLoginProgress, true},
      {"SendBlockListRequest", (bool)hooks.SendBlockListRequest, true},
      {"HandOnAnswer", (bool)hooks.HandOnAnswer, true},
      {"OnLoginDataReady", (bool)hooks.OnLoginDataReady, true},
      {"GetMainWnd", (bool)hooks.GetMainWnd, true},
      {"SetProgressRange", (bool)hooks.SetProgressRange, true},
      {"UpdateControlsForState", (bool)hooks.UpdateControlsForState, true},
      {"GetLoginAccount", (bool)hooks.GetLoginAccount, true},
      {"GetLoginProxy", (bool)hooks.GetLoginProxy, true},
      {"ClearLoginAccount", (bool)hooks.ClearLoginAccount, true},
      {"MakeUserFolders", (bool)hooks.MakeUserFolders, true},
      {"RankingSetServers", (bool)hooks.RankingSetServers, true},
      {"RankingRemoveServers", (bool)hooks.RankingRemoveServers, true},
      {"RankingStart", (bool)hooks.RankingStart, true},
      {"RankingIsBusy", (bool)hooks.RankingIsBusy, true},
      {"RankingIsAutoMode", (bool)hooks.RankingIsAutoMode, true},
      {"RankingGetResult", (bool)hooks.RankingGetResult, true},
      {"RankingOnServerDisconnected", (bool)hooks.RankingOnServerDisconnected, true},
      {"RankingRecreate", (bool)hooks.RankingRecreate, true},
      {"IsManualReconnect", (bool)hooks.IsManualReconnect, true},
      {"ShowWarning", (bool)hooks.ShowWarning, true},
      {"ConfirmKickedOff", (bool)hooks.ConfirmKickedOff, true},
      {"ReconnectAfterKick", (bool)hooks.ReconnectAfterKick, true},
      {"QuitAfterKick", (bool)hooks.QuitAfterKick, true},
      {"AskWebServiceRetry", (bool)hooks.AskWebServiceRetry, true},
      {"OnMarketsInitialised", (bool)hooks.OnMarketsInitialised, true},  // the upload centres start
      // The started frame's status bar takes the hub's notices and its general index data.
      {"ShowStatusBarNotice", (bool)hooks.ShowStatusBarNotice, true},
      {"OnGeneralNormalStored", (bool)hooks.OnGeneralNormalStored, true},
      // The block configuration takes the block file.
      {"IsWaitingBlockList", (bool)hooks.IsWaitingBlockList, true},
      {"ParseBlockList", (bool)hooks.ParseBlockList, true},
      {"LoadLocalBlockFile", (bool)hooks.LoadLocalBlockFile, true},
      {"EndBlockListWait", (bool)hooks.EndBlockListWait, true},
      {"IsBlockListOutOfDate", (bool)hooks.IsBlockListOutOfDate, true},
      // Empty on purpose: the service directory answers (GetServiceId).
      {"GetServiceId", (bool)hooks.GetServiceId, false},
      // The alarm centre's merchandise while alarms are on.
      {"GetAlarmMerchs", (bool)hooks.GetAlarmMerchs, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.set, c.expected) << c.name;

  // The frame's end takes its hooks out again.
  CMainFrame::RemoveHubHooks(hooks);
  EXPECT_FALSE(hooks.ConfirmKickedOff);
  EXPECT_FALSE(hooks.GetMainWnd);
  EXPECT_FALSE(hooks.IsManualReconnect);
  EXPECT_FALSE(hooks.ShowStatusBarNotice);
  doc.ReleaseEngines();
}

}  // namespace
