// The server ranking: scores, order, sort_server.xml, the reuse of an unchanged list, and a measurement
// with network tests on real quote connections to the local simulator.

#include "ui/OptimizeServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ui/OptimizeServerFixture.h"
#include "tests/quotehub/DataManagerTestSupport.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/QuoteServer.h"
#include "tools/marketsim/SimMarketData.h"
#include "tests/common/ClosedPort.h"

namespace fs = std::filesystem;

namespace {

// Records what the ranking announces.
class CRecorder : public COptimizeServerNotify
{
public:
  void OnOptimizeServerDone() override
  {
    events.push_back("done");
    COptimizeServer::GetInstance()->GetSortedServers(result);
  }
  void OnOptimizeServerStop() override { events.push_back("stop"); }
  void OnOptimizeServerPing(CCommunication* server) override
  {
    events.push_back("ping " + platform::WideToUtf8(server->GetName().Str()) + " " +
                     std::to_string(server->m_uiPingTime));
  }
  std::vector<std::string> events;
  CommunicationArray result;
};

std::vector<std::string> Names(const CommunicationArray& list)
{
  std::vector<std::string> names;
  for (CCommunication* entry : list)
    names.push_back(platform::WideToUtf8(entry->GetName().Str()));
  return names;
}

// Every test runs with its own file, a fake timer and a fake tick.
class OptimizeServerTest : public OptimizeServerFixture
{
protected:
  void SetUp() override
  {
    OptimizeServerFixture::SetUp();
    COptimizeServer::SetTickSource([this] { return m_tick; });
    COptimizeServer::SetTimerHooks([this](HWND, UINT_PTR id, UINT ms) { m_timers.push_back("set " + std::to_string(id) + " " + std::to_string(ms)); },
                                   [this](HWND, UINT_PTR id) { m_timers.push_back("kill " + std::to_string(id)); });
    COptimizeServer::SetManualDialogRunner([this](COptimizeServer& ranking, const CommunicationArray& servers) {
      m_dialogRuns.push_back(Names(servers));
      // The user picks the last server.
      CommunicationArray chosen;
      if (!servers.IsEmpty())
        chosen.Add(servers[servers.GetSize() - 1]);
      for (INT_PTR i = 0; i + 1 < servers.GetSize(); ++i)
        chosen.Add(servers[i]);
      ranking.SetSortedServers(chosen);
    });
  }

  DWORD m_tick = 1000;
  std::vector<std::string> m_timers;
  std::vector<std::vector<std::string>> m_dialogRuns;
};

TEST_F(OptimizeServerTest, ScoresOfServers)
{
  const struct
  {
    unsigned long ping;
    int type, group, online, max;
    int score;
  } cases[] = {
      {50, 1, 0, 0, 0, 88},          // user's type, no load figures
      {1000, 2, 3, 0, 0, 20},        // time-out, other type, group 3
      {100, 1, 1, 200, 2000, 90},    // a load of exactly one tenth counts as light
      {0, 1, 0, 0, 0, 90},           // ping part capped at 100
      {5000, 2, 9, 0, 0, 20},        // ping part 0, group part capped at 100
      {100, 2, 0, 500, 1000, 30},    // half loaded: online part 50, capacity part 20
      {100, 1, 3, 2000, 10000, 92},  // online part 0, capacity part 100
  };
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ranking->SetUserNetType(1);
  for (const auto& c : cases) {
    CCommunication* entry = Entry(MakeServerInfo(L"s", L"h", 1, c.type, c.group, c.online, c.max), c.ping);
    EXPECT_EQ(ranking->ScoreServer(entry), c.score) << c.ping << " " << c.type << " " << c.group << " " << c.online;
  }
  EXPECT_EQ(ranking->ScoreServer(nullptr), -1);
}

TEST_F(OptimizeServerTest, OrderPutsTheUsersTypeFirstAmongEqualScores)
{
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ranking->SetUserNetType(1);
  // Scores: a, b and f 20 (other types), d 88, e 60, g 70. f ties with a and b and lands right after a.
  CommunicationArray source;
  source.Add(Entry(MakeServerInfo(L"a", L"1", 1, 2, 3), 1000));
  source.Add(Entry(MakeServerInfo(L"b", L"2", 1, 3, 3), 1000));
  source.Add(Entry(MakeServerInfo(L"d", L"3", 1, 1, 0), 50));
  source.Add(Entry(MakeServerInfo(L"e", L"4", 1, 1, 0), 1000));
  source.Add(Entry(MakeServerInfo(L"f", L"5", 1, 2, 3), 1000));
  source.Add(Entry(MakeServerInfo(L"g", L"6", 1, 1, 3), 1934));
  CommunicationArray result;
  ASSERT_EQ(ranking->SortServers(source, result), 1);
  EXPECT_EQ(Names(result), (std::vector<std::string>{"d", "g", "e", "a", "f", "b"}));
  for (INT_PTR i = 0; i < result.GetSize(); ++i)
    EXPECT_EQ(result[i]->m_iRank, i);

  // A tie of the user's type goes before the first equal server: with user type 3, x and z score 40, y 10.
  CommunicationArray ties, tied;
  ties.Add(Entry(MakeServerInfo(L"x", L"7", 1, 2, 0), 0));
  ties.Add(Entry(MakeServerInfo(L"y", L"8", 1, 1, 0), 1000));
  ties.Add(Entry(MakeServerInfo(L"z", L"9", 1, 3, 0), 0));
  CommunicationArray none;
  EXPECT_EQ(ranking->SortServers(none, tied), 0);
  ranking->SetUserNetType(3);
  ranking->SortServers(ties, tied);
  EXPECT_EQ(Names(tied), (std::vector<std::string>{"z", "x", "y"}));
}

TEST_F(OptimizeServerTest, FileKeepsBothListsInEitherMode)
{
  const fs::path file = m_dir.Path() / "sort_server.xml";
  TempWorkDir::WriteFile(file,
                         "<?xml version=\"1.0\"?><XMLDATA>"
                         "<ServerInfoAuto><Server Name=\"自动&amp;1\" Ip=\"10.0.0.1\" Port=\"8008\" MaxOline=\"100\" "
                         "Group=\"1\" Type=\"1\" Ping=\"0\"/><Any Name=\"a2\" Ip=\"10.0.0.2\" Port=\"8008\" Ping=\"-5\"/>"
                         "</ServerInfoAuto><Skipped/><ServerInfoManual><Server Name=\"m1\" Ip=\"10.0.0.3\" "
                         "Port=\"8018\" Type=\"2\" Ping=\"70\"/></ServerInfoManual></XMLDATA>");
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ASSERT_EQ(ranking->GetAutoList().GetSize(), 2);
  ASSERT_EQ(ranking->GetManualList().GetSize(), 1);
  EXPECT_EQ(ranking->GetAutoList()[0]->m_uiPingTime, 1000u);  // a saved ping below 1 is a time-out
  EXPECT_EQ(ranking->GetAutoList()[1]->m_uiPingTime, 1000u);
  EXPECT_EQ(ranking->GetManualList()[0]->m_uiPingTime, 70u);

  // Manual mode: the automatic list first, the result (the manual order) second.
  ranking->SetAutoMode(0);
  CommunicationArray manual;
  ranking->GetSortedManualServers(manual);
  ranking->SaveSortServer();
  const std::string text = TempWorkDir::ReadFile(file);
  EXPECT_EQ(text,
            "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
            "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"SortServer\">\n"
            "<ServerInfoAuto>\n"
            "<Server Name=\"自动&amp;1\" Ip=\"10.0.0.1\" Port=\"8008\" MaxOline=\"100\" Group=\"1\" Type=\"1\" "
            "Ping=\"1000\" />\n"
            "<Server Name=\"a2\" Ip=\"10.0.0.2\" Port=\"8008\" MaxOline=\"0\" Group=\"0\" Type=\"0\" Ping=\"1000\" />\n"
            "</ServerInfoAuto>\n"
            "<ServerInfoManual>\n"
            "<Server Name=\"m1\" Ip=\"10.0.0.3\" Port=\"8018\" MaxOline=\"0\" Group=\"0\" Type=\"2\" Ping=\"70\" />\n"
            "</ServerInfoManual>\n"
            "</XMLDATA>");

  // Reading it back restores both lists.
  COptimizeServer::DestroyInstance();
  ranking = COptimizeServer::GetInstance();
  EXPECT_EQ(Names(ranking->GetAutoList()), (std::vector<std::string>{"自动&1", "a2"}));
  EXPECT_EQ(Names(ranking->GetManualList()), (std::vector<std::string>{"m1"}));

  // A broken file leaves both lists empty.
  TempWorkDir::WriteFile(file, "<XMLDATA><ServerInfoAuto>");
  COptimizeServer::DestroyInstance();
  ranking = COptimizeServer::GetInstance();
  EXPECT_TRUE(ranking->GetAutoList().IsEmpty());
  EXPECT_TRUE(ranking->GetManualList().IsEmpty());
}

TEST_F(OptimizeServerTest, UnchangedListReusesTheSavedOrder)
{
  TempWorkDir::WriteFile(m_dir.Path() / "sort_server.xml",
                         "<XMLDATA><ServerInfoAuto>"
                         "<Server Name=\"slow\" Ip=\"10.0.0.1\" Port=\"8008\" Type=\"1\" Ping=\"900\"/>"
                         "<Server Name=\"fast\" Ip=\"10.0.0.2\" Port=\"8008\" Type=\"1\" Ping=\"40\"/>"
                         "</ServerInfoAuto><ServerInfoManual>"
                         "<Server Name=\"m\" Ip=\"10.0.0.3\" Port=\"8008\" Type=\"1\" Ping=\"40\"/>"
                         "</ServerInfoManual></XMLDATA>");
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ranking->SetUserNetType(1);
  CRecorder recorder;
  ranking->AddNotify(&recorder);
  ranking->AddNotify(&recorder);  // repeats are refused
  ranking->AddNotify(nullptr);
  const auth::_ServerInfo servers[] = {MakeServerInfo(L"fast", L"10.0.0.2", 8008, 1), MakeServerInfo(L"slow", L"10.0.0.1", 8008, 1)};
  ranking->SetServers(servers, 2);
  EXPECT_EQ(ranking->IsServerListUnchanged(), 1);
  ranking->OptimizeServers();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"done"}));
  EXPECT_EQ(Names(recorder.result), (std::vector<std::string>{"fast", "slow"}));
  EXPECT_TRUE(m_timers.empty());  // nothing measured
  EXPECT_EQ(ranking->IsResultReady(), 1);

  // Another server: the list has changed; a measurement starts (no links: it ends by the time-out).
  const auth::_ServerInfo other[] = {MakeServerInfo(L"fast", L"10.0.0.2", 8008, 1), MakeServerInfo(L"new", L"10.0.0.9", 8008, 1)};
  ranking->SetServers(other, 2);
  EXPECT_EQ(ranking->IsServerListUnchanged(), 0);
  recorder.events.clear();
  ranking->SetOwnerWnd((HWND)0x1234);
  ranking->OptimizeServers();
  EXPECT_EQ(ranking->IsResultReady(), 0);
  EXPECT_EQ(m_timers, (std::vector<std::string>{"set 61215891 1500"}));
  ranking->OnPingTimeout(4);  // another timer
  EXPECT_TRUE(recorder.events.empty());
  ranking->OnPingTimeout(COptimizeServer::kPingTimerId);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"done", "stop"}));
  EXPECT_TRUE(recorder.result.IsEmpty());
  EXPECT_EQ(m_timers.back(), "kill 61215891");
  ranking->RemoveNotify(&recorder);
}

TEST_F(OptimizeServerTest, ManualModeShowsTheDialogOverTheSavedOrder)
{
  TempWorkDir::WriteFile(m_dir.Path() / "sort_server.xml",
                         "<XMLDATA><ServerInfoManual>"
                         "<Server Name=\"a\" Ip=\"10.0.0.1\" Port=\"8008\" Type=\"1\" Ping=\"30\"/>"
                         "<Server Name=\"b\" Ip=\"10.0.0.2\" Port=\"8008\" Type=\"1\" Ping=\"300\"/>"
                         "</ServerInfoManual></XMLDATA>");
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ranking->SetAutoMode(0);
  ranking->SetUserNetType(1);
  CRecorder recorder;
  ranking->AddNotify(&recorder);
  const auth::_ServerInfo servers[] = {MakeServerInfo(L"b", L"10.0.0.2", 8008, 1), MakeServerInfo(L"a", L"10.0.0.1", 8008, 1)};
  ranking->SetServers(servers, 2);
  ranking->OptimizeServers();
  ASSERT_EQ(m_dialogRuns.size(), 1u);
  EXPECT_EQ(m_dialogRuns[0], (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"done", "stop"}));
  EXPECT_EQ(Names(recorder.result), (std::vector<std::string>{"b", "a"}));  // the user's choice
  ranking->RemoveNotify(&recorder);
}

// ---- a measurement on live connections ----

constexpr int kServiceId = 1;

// A directory of one quote service on two servers: the simulator's and a port where nothing listens.
class CTwoServerDirectory : public auth::iServiceDispose
{
public:
  CTwoServerDirectory(int livePort, int deadPort) : m_live(livePort), m_dead(deadPort) {}
  void FreeBuffer(void* buffer) override { std::free(buffer); }
  void GetUserInfo(auth::_UserInfo* out) override
  {
    std::memset(out, 0, sizeof(*out));
    out->Gp = 2;  // the group of both servers
  }
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { Empty(out, count); }
  void GetMarketList(auth::_MarketInfo** out, int* count) override
  {
    auto* market = (auth::_MarketInfo*)std::calloc(1, sizeof(auth::_MarketInfo));
    market->RT = 63;
    *out = market;
    *count = 1;
  }
  void GetServerList(auth::_ServerInfo** out, int* count) override { GetServiceServerList(kServiceId, out, count); }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  const int* GetServiceIdList(int* count) override
  {
    static const int ids[] = {kServiceId};
    *count = 1;
    return ids;
  }
  void GetServiceServerList(int serviceId, auth::_ServerInfo** out, int* count) override
  {
    if (serviceId != kServiceId)
      return Empty(out, count);
    auto* servers = (auth::_ServerInfo*)std::calloc(2, sizeof(auth::_ServerInfo));
    servers[0] = Servers()[0];
    servers[1] = Servers()[1];
    *out = servers;
    *count = 2;
  }
  bool HasRight(int market, int, int) override { return market == 0; }
  int GetServiceId(int market, int) override { return market == 0 ? kServiceId : -1; }
  int GetUserDataIdList(int** out) override { return Empty(out); }
  int GetOrgDataIdList(int** out) override { return Empty(out); }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return Empty(out); }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return Empty(out); }

  std::vector<auth::_ServerInfo> Servers() const
  {
    return {MakeServerInfo(L"live", L"127.0.0.1", m_live, 1, 2, 10, 1000), MakeServerInfo(L"dead", L"127.0.0.1", m_dead, 1, 2)};
  }

private:
  template <typename T>
  static void Empty(T** out, int* count)
  {
    *out = nullptr;
    *count = 0;
  }
  template <typename T>
  static int Empty(T** out)
  {
    *out = nullptr;
    return 0;
  }
  int m_live, m_dead;
};

TEST_F(OptimizeServerTest, MeasuresTheLiveConnectionsOfTheLogin)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CMarketSim sim((m_dir.Path() / "sim").string());
  sim.Add(std::make_unique<CQuoteServer>(sim, "quote", data.Answers(), settings.Quote));
  std::string error;
  ASSERT_TRUE(sim.Start({}, error)) << error;
  sim.StartThread();
  // A port held by the test for its whole length, on which nothing listens.
  const CClosedLoopbackPort dead;
  CTwoServerDirectory directory(sim.PortOf("quote"), dead.Port());

  fs::create_directories(m_dir.Path() / "work");
  fs::current_path(m_dir.Path() / "work");
  COfflineDataManager store;
  ASSERT_EQ(1u, store.Construct());
  quotetest::CRecordingNotify notify;
  auto manager = std::make_unique<CDataManager>(nullptr, store);
  ASSERT_NE(0, manager->Construct());
  manager->SetDataManagerNotify(&notify);
  auto comm = std::make_unique<CCommManager>(*manager, &directory);
  manager->SetCommManager(comm.get());
  comm->InitAllService(CProxyInfo(), L"demo", L"demo123");
  comm->StartAllService(0);
  ASSERT_TRUE(notify.WaitForLine("connected 1"));
  const long liveId = comm->GetCommunicationID(L"127.0.0.1", (unsigned long)sim.PortOf("quote"));
  ASSERT_GT(liveId, 0);

  COptimizeServer::SetLinks(comm.get(), manager.get());
  COptimizeServer::SetTickSource(nullptr);  // the link library stamps answers with the real tick
  COptimizeServer* ranking = COptimizeServer::GetInstance();
  ranking->SetUserNetType(1);
  ranking->SetOwnerWnd((HWND)0x1234);
  CRecorder recorder;
  ranking->AddNotify(&recorder);
  ranking->OnPingAnswer(1, (DWORD)5);  // before any measurement: ignored
  const std::vector<auth::_ServerInfo> servers = directory.Servers();
  ranking->SetServers(servers.data(), 2);
  ranking->OptimizeServers();
  ASSERT_EQ(ranking->GetPingRecords().GetSize(), 2);
  const int requestId = ranking->GetPingRecords()[0].iRequestId;
  EXPECT_GE(requestId, 0);
  // Not connected: no request. While its link is still trying it would be pinged once connected; the
  // round's timer times it out (at once when its link is not even trying).
  EXPECT_EQ(ranking->GetPingRecords()[1].iRequestId, -1);
  EXPECT_EQ(ranking->GetPingRecords()[1].bAnswered, 0);
  ranking->OnServerConnected(liveId);  // has its request already: nothing is sent again
  EXPECT_EQ(ranking->GetPingRecords()[0].iRequestId, requestId);

  // The hub's answer pump: the network test's answer comes back with the request's serial.
  bool answered = false;
  for (int round = 0; round < 100 && !answered; ++round) {
    ASSERT_TRUE(notify.WaitForResponses(round + 1));
    while (CMmiRespNode* node = manager->PeekAndRemoveResp()) {
      std::unique_ptr<CMmiRespNode> owned(node);
      if (node->m_pMmiCommResp->m_eCommType == ECTRespNetTest) {
        // The request's serial comes back with the answer; the hub's pump hands on the connection id.
        EXPECT_EQ(node->m_lSerial, requestId);
        ranking->OnPingAnswerFromConnection(node->m_lCommId, *static_cast<CMmiRespNetTest*>(node->m_pMmiCommResp));
        answered = true;
      }
    }
  }
  ASSERT_TRUE(answered);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].rfind("ping live ", 0), 0u);
  EXPECT_EQ(ranking->IsMeasurementFinished(), 0);  // the dead server still waits for the time-out

  ranking->OnPingTimeout(COptimizeServer::kPingTimerId);
  EXPECT_EQ(recorder.events[1], "ping dead 1000");
  EXPECT_EQ(std::vector<std::string>(recorder.events.begin() + 2, recorder.events.end()),
            (std::vector<std::string>{"done", "stop"}));
  EXPECT_EQ(Names(recorder.result), (std::vector<std::string>{"live", "dead"}));
  EXPECT_LT(recorder.result[0]->m_uiPingTime, 1000u);
  EXPECT_GE(recorder.result[0]->m_uiPingTime, 1u);
  EXPECT_EQ(recorder.result[1]->m_uiPingTime, 1000u);

  // Late answers change nothing; the file holds the measured servers.
  ranking->OnPingAnswer(requestId, (DWORD)0);
  EXPECT_EQ(recorder.events.size(), 4u);
  const std::string text = TempWorkDir::ReadFile(m_dir.Path() / "sort_server.xml");
  EXPECT_NE(text.find("<ServerInfoAuto>\n<Server Name=\"live\""), std::string::npos) << text;
  EXPECT_NE(text.find("Name=\"dead\" Ip=\"127.0.0.1\""), std::string::npos);

  // Disconnections end a measurement like answers: with only the live server, its drop ends the round.
  recorder.events.clear();
  ranking->SetServers(servers.data(), 1);
  ranking->Start();
  ASSERT_EQ(ranking->GetPingRecords().GetSize(), 1);
  ranking->OnServerDisconnected(liveId);
  EXPECT_EQ(ranking->IsMeasurementFinished(), 1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"done", "stop"}));
  EXPECT_EQ(recorder.result[0]->m_uiPingTime, 1000u);
  EXPECT_EQ(m_timers.back(), "kill 61215891");

  ranking->RemoveNotify(&recorder);
  COptimizeServer::DestroyInstance();
  COptimizeServer::SetLinks(nullptr, nullptr);
  manager->RemoveDataManagerNotify(&notify);
  comm.reset();
  manager.reset();
  sim.Stop();
  fs::current_path(m_dir.Path());
}

}  // namespace
