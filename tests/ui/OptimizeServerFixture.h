#pragma once
// OptimizeServerFixture: what the server ranking's tests and its dialog's tests share: a fresh ranking with
// its own sort_server.xml in a temporary folder and no links, server entries over a link manager that
// ignores every notice, and every hook the ranking takes reset afterwards.

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "platform/core/CodePage.h"
#include "tests/common/TempWorkDir.h"
#include "ui/OptimizeServer.h"

// A link manager's listener that ignores everything.
class CQuietLinks : public CCommManagerNotify
{
public:
  void OnDataServiceConnected(long) override {}
  void OnDataServiceDisconnected(long) override {}
  void OnServerResponse(long, long, CMmiCommBase*) override {}
  void OnServerConnected(long) override {}
  void OnServerDisconnected(long) override {}
  void OnServerLongTimeNoRecvData(long, E_ReConnectType) override {}
};

// A quote server as the authentication reply lists it.
inline auth::_ServerInfo MakeServerInfo(const wchar_t* name, const wchar_t* address, int port, int netType,
                                        int group = 0, int online = 0, int maxOnline = 0)
{
  auth::_ServerInfo info{};
  std::wcsncpy(info.Na, name, 63);
  std::wcsncpy(info.IP, address, 31);
  info.Port = port;
  info.NT = netType;
  info.GP = group;
  info.OL = online;
  info.Max = maxOnline;
  info.TY = auth::EST_Quote;
  return info;
}

class OptimizeServerFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    COptimizeServer::DestroyInstance();
    COptimizeServer::SetSortServerPath(CString(platform::Utf8ToWide((m_dir.Path() / "sort_server.xml").string())));
    COptimizeServer::SetLinks(nullptr, nullptr);
  }
  void TearDown() override
  {
    COptimizeServer::DestroyInstance();
    COptimizeServer::SetLinks(nullptr, nullptr);
    COptimizeServer::SetTickSource(nullptr);
    COptimizeServer::SetTimerHooks(nullptr, nullptr);
    COptimizeServer::SetManualDialogRunner(nullptr);
    COptimizeServer::SetSortServerPath(CString());
  }

  // A server entry of the fixture's link manager with its measured ping, kept to the end of the test.
  CCommunication* Entry(const auth::_ServerInfo& info, unsigned long ping)
  {
    m_entries.push_back(std::make_unique<CCommunication>(-1, info, m_links));
    m_entries.back()->m_uiPingTime = ping;
    return m_entries.back().get();
  }

  TempWorkDir m_dir;
  CQuietLinks m_quiet;
  CCommManager m_links{m_quiet, nullptr};
  std::vector<std::unique_ptr<CCommunication>> m_entries;
};
