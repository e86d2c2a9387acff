// The ranking's hooks in the data hub: servers, mode, re-creation and the hand-on of answers.

#include "ui/OptimizeServerHubLink.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "hub/ViewData.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempWorkDir.h"
#include "ui/OptimizeServer.h"

namespace {

TEST(OptimizeServerHubLinkTest, HooksDriveTheRanking)
{
  TempWorkDir dir;
  COptimizeServer::DestroyInstance();
  COptimizeServer::SetSortServerPath(CString(platform::Utf8ToWide((dir.Path() / "sort_server.xml").string())));
  T_ViewDataHooks hooks;
  std::vector<long> handedOn;
  hooks.HandOnAnswer = [&handedOn](const CMmiCommBase*, long commId, long) { handedOn.push_back(commId); };
  auto link = COptimizeServerHubLink::InstallHooks(hooks, nullptr, nullptr, [] { return (CViewData*)nullptr; });
  ASSERT_TRUE(hooks.RankingStart && hooks.RankingSetServers && hooks.RankingGetResult && hooks.RankingRecreate);

  auth::_ServerInfo server{};
  std::wcscpy(server.Na, L"q");
  std::wcscpy(server.IP, L"10.0.0.1");
  server.Port = 8008;
  hooks.RankingSetServers({server, server});
  EXPECT_EQ(COptimizeServer::GetInstance()->GetCurrentList().GetSize(), 2);
  hooks.RankingRemoveServers({server});
  EXPECT_EQ(COptimizeServer::GetInstance()->GetCurrentList().GetSize(), 0);
  EXPECT_TRUE(hooks.RankingIsAutoMode());
  EXPECT_FALSE(hooks.RankingIsBusy());

  // After a re-creation the fresh object has the link as its listener again: its notices reach the hub
  // (none here) without a crash, and answers other than network tests go to the earlier hook.
  hooks.RankingRecreate();
  COptimizeServer::GetInstance()->SetSortedServers(CommunicationArray());
  std::vector<long> ids{7};
  hooks.RankingGetResult(ids);
  EXPECT_TRUE(ids.empty());
  CMmiRespNetTest netTest;
  CMmiRespKick kick;
  hooks.HandOnAnswer(&netTest, 3, -1);
  hooks.HandOnAnswer(&kick, 4, -1);
  EXPECT_EQ(handedOn, std::vector<long>{4});

  link.reset();
  COptimizeServer::DestroyInstance();
  COptimizeServer::SetSortServerPath(CString());
}

}  // namespace
