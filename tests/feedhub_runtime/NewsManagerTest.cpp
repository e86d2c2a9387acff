#include "libs/feedhub/NewsManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "libs/feedhub/NewsCommnunication.h"
#include "model/MmiNews.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestClockAndTrace.h"
#include "tests/porthub/WaitFor.h"
#include "tests/porthub/WaitForDelayChecks.h"

namespace {

class RecordingNewsNotify : public CAbsCNewsManagerNotify
{
public:
  std::atomic<int> responses{0};

  void OnNewsResponse() override { ++responses; }
  void OnNewsServerConnected(long commId) override { Add(commId, true); }
  void OnNewsServerDisconnected(long commId) override { Add(commId, false); }
  void OnNewsServerStalled(long commId) override
  {
    lastStalled = commId;
    ++stalled;
  }
  std::atomic<int> stalled{0};
  std::atomic<long> lastStalled{-1};

  int Connected(long commId) { return Count(commId, true); }
  int Disconnected(long commId) { return Count(commId, false); }

private:
  void Add(long commId, bool up)
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_events.push_back({commId, up});
  }
  int Count(long commId, bool up)
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    int n = 0;
    for (const auto& e : m_events)
      if ((commId < 0 || e.first == commId) && e.second == up) ++n;
    return n;
  }
  std::mutex m_mutex;
  std::vector<std::pair<long, bool>> m_events;
};

auth::_ServerInfo NewsServer(int port, const wchar_t* name)
{
  auth::_ServerInfo s;
  std::memset(&s, 0, sizeof s);
  s.ID = port;
  s.TY = auth::EST_News;
  std::wcsncpy(s.Na, name, 63);
  std::wcsncpy(s.IP, L"127.0.0.1", 31);
  s.Port = port;
  s.GP = 1;
  return s;
}

class NewsManagerTest : public ::testing::Test
{
protected:
  CTestClock clock;
  CTraceCapture traces;
  RecordingNewsNotify notify;
  std::unique_ptr<CSimHarness> sim;
  std::unique_ptr<CNewsManager> manager;

  void TearDown() override
  {
    manager.reset();
    sim.reset();
  }

  // Two news servers, both connected.
  void StartTwo(E_NEWSSTAGE stage = ENSRunning)
  {
    CSimHarness::Options options;
    options.quoteServers = 0;
    options.news = true;
    options.newsServers = 2;
    sim = std::make_unique<CSimHarness>(options);
    manager = std::make_unique<CNewsManager>(nullptr);
    manager->SetNewsManagerNotifyObj(&notify);
    manager->SetStage(stage);
    CArray<auth::_ServerInfo, auth::_ServerInfo&> servers;
    {
      auth::_ServerInfo record = NewsServer(sim->NewsPort(0), L"资讯一");
      servers.Add(record);
    }
    {
      auth::_ServerInfo record = NewsServer(sim->NewsPort(1), L"资讯二");
      servers.Add(record);
    }
    manager->InitAllNewsCommunication(CProxyInfo(), servers, L"demo", L"demo123");
    manager->StartAllNewsCommunication(0);
    // Every news connection carries the id 1.
    ASSERT_TRUE(WaitFor([&] { return notify.Connected(1) == 2; }));
    // The servers know their connections too (faults go to the connections a server knows).
    ASSERT_TRUE(WaitFor([&] { return sim->News(0).ConnectionCount() == 1 && sim->News(1).ConnectionCount() == 1; }));
  }

  // The connection to the server of that index (0 the first of the list).
  CNewsCommnunication* Connection(int index)
  {
    CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
    manager->GetCommnunicaionList(list);
    return index < list.GetSize() ? dynamic_cast<CNewsCommnunication*>(list[index]) : nullptr;
  }

  uint32_t SentBytes(int index)
  {
    CNewsServerState state;
    Connection(index)->GetNewsServerState(state);
    return state.m_uiSendBytes;
  }

  uint32_t RecvBytes(int index)
  {
    CNewsServerState state;
    Connection(index)->GetNewsServerState(state);
    return state.m_uiRecvBytes;
  }

  // Waits for the next queued answer and takes it.
  std::unique_ptr<CMmiNewsRespNode> NextAnswer()
  {
    std::unique_ptr<CMmiNewsRespNode> node;
    WaitFor([&] {
      node.reset(manager->PeekAndRemoveResp());
      return node != nullptr;
    });
    return node;
  }
};

TEST_F(NewsManagerTest, RequestsAreAnsweredThroughTheQueue)
{
  StartTwo();
  EXPECT_EQ(manager->PeekAndRemoveResp(), nullptr);

  CMmiNewsReqInfoList infoList;
  ASSERT_EQ(manager->RequestNews(&infoList, -1), 1u);
  std::unique_ptr<CMmiNewsRespNode> node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_pMsg->m_eNewsType, ENTRespInfoList);
  EXPECT_EQ(node->m_iCommunicationId, 1);
  EXPECT_EQ(node->m_iSerialNo, 1);  // the first serial
  EXPECT_EQ(node->m_uiRecvTime, clock.Now());
  EXPECT_EQ(notify.responses, 1);

  // Every connection has the id 1: the id 1 names the first server, no connection has another id.
  CMmiNewsReqTitleList titles;
  titles.m_iCount = 5;
  const uint32_t firstSent = SentBytes(0), secondSent = SentBytes(1);
  ASSERT_EQ(manager->RequestNews(&titles, 1), 1u);
  node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_pMsg->m_eNewsType, ENTRespTitleList);
  EXPECT_EQ(node->m_iCommunicationId, 1);
  EXPECT_EQ(node->m_iSerialNo, 2);
  EXPECT_GT(SentBytes(0), firstSent);
  EXPECT_EQ(SentBytes(1), secondSent);
  EXPECT_EQ(manager->RequestNews(&titles, 2), 0u);
  EXPECT_EQ(manager->RequestNews(nullptr, -1), 0u);

  // Pushed titles after a registration.
  CMmmiNewsReqAddPush add;
  ASSERT_EQ(manager->RequestNews(&add, -1), 1u);
  // The registration is answered (and that answer makes no message); a title published once the server has
  // seen it is pushed.
  ASSERT_TRUE(WaitFor([&] { return sim->News(0).RegisteredCount() == 1; }));
  sim->News(0).PublishTitle();
  node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_pMsg->m_eNewsType, ENTPushTitle);

  CNewsServerState state;
  Connection(1)->GetNewsServerState(state);
  EXPECT_EQ(state.m_iCommunicationId, 1);
  EXPECT_EQ(state.m_iConnected, 1);
  EXPECT_EQ(state.m_iPort, sim->NewsPort(1));
  EXPECT_TRUE(state.m_StrName == L"资讯二");
  // Every request went to the first server; the second has carried nothing yet.
  EXPECT_EQ(state.m_uiSendBytes, 0u);
  EXPECT_EQ(state.m_uiRecvBytes, 0u);
  EXPECT_GT(SentBytes(0), 0u);
  EXPECT_GT(RecvBytes(0), 0u);
}

TEST_F(NewsManagerTest, ADownLinkTakesNoRequestAndTheNextOneIsUsed)
{
  StartTwo(ENSLogin);  // no reconnects while the login runs
  sim->StopNews(0);
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == 1; }));
  EXPECT_EQ(Connection(0)->IsConnected(), 0u);
  EXPECT_EQ(Connection(1)->IsConnected(), 1u);

  // A request named by the id (that of the first, down link) is refused; an unnamed one is answered by the
  // second link.
  CMmiNewsReqInfoList infoList;
  EXPECT_EQ(manager->RequestNews(&infoList, 1), 0u);
  const uint32_t before = RecvBytes(1);
  ASSERT_EQ(manager->RequestNews(&infoList, -1), 1u);
  std::unique_ptr<CMmiNewsRespNode> node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_iCommunicationId, 1);
  EXPECT_GT(RecvBytes(1), before);

  // Heartbeats go to the down link as well as the live one.
  const uint32_t down = SentBytes(0);
  const uint32_t live = SentBytes(1);
  clock.Advance(20000);
  manager->OnXTimer(CNewsManager::kHeartTimerId);
  // (the timer thread may have written them first, having seen the clock move)
  EXPECT_TRUE(WaitFor([&] { return SentBytes(0) > down && SentBytes(1) > live; }));

  // The link decides about a reconnect in the slot that reported its failure: not in stage 0.
  Connection(0)->WaitForSlots();
  EXPECT_EQ(notify.Connected(1), 2);
  EXPECT_EQ(traces.Count(L"@@@N 1 连接断开"), 0);
  EXPECT_EQ(Connection(0)->IsConnected(), 0u);
  sim->StopNews(1);
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == 2; }));
  EXPECT_EQ(manager->RequestNews(&infoList, -1), 0u);
}

TEST_F(NewsManagerTest, HeartbeatAndErrorAnswersNeverReachTheQueue)
{
  StartTwo();
  const uint32_t sent = SentBytes(0);
  clock.Advance(20000);
  manager->OnXTimer(CNewsManager::kHeartTimerId);
  EXPECT_TRUE(WaitFor([&] { return SentBytes(0) > sent; }));  // or the timer thread's, seeing the clock move
  // The server's error answer shares the heartbeat answer's type: traced and dropped like it.
  sim->News(0).InjectFault(ESF_AuthError);
  ASSERT_TRUE(WaitFor([&] { return traces.Count(L"@@@N 1 服务器返回错误") == 1; }));
  CMmiNewsReqInfoList infoList;
  ASSERT_EQ(manager->RequestNews(&infoList, 1), 1u);
  std::unique_ptr<CMmiNewsRespNode> node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_pMsg->m_eNewsType, ENTRespInfoList);
  EXPECT_EQ(manager->PeekAndRemoveResp(), nullptr);
  // Through the timer: 20 s idle, the next tick writes a heartbeat on both links (once the writes so
  // far have completed, which stamps their time of last send).
  ASSERT_TRUE(WaitFor([&] {
    return Connection(0)->GetTimeLastSend() == clock.Now() && Connection(1)->GetTimeLastSend() == clock.Now();
  }));
  // Their answers come back first: a link that asked and heard nothing for a minute would be restarted.
  ASSERT_TRUE(WaitFor([&] {
    return Connection(0)->GetTimeLastRecv() == clock.Now() && Connection(1)->GetTimeLastRecv() == clock.Now();
  }));
  const uint32_t sent1 = SentBytes(0);
  const uint32_t sent2 = SentBytes(1);
  clock.Advance(60000);
  ASSERT_TRUE(WaitFor([&] { return SentBytes(0) > sent1 && SentBytes(1) > sent2; }));
}

// A link that stops delivering (half a packet, then nothing) is noticed by the heartbeat's tick once it has
// asked and heard nothing for the stall limit, reported, and connected again; it answers again afterwards.
TEST_F(NewsManagerTest, AStalledLinkIsReportedAndConnectedAgain)
{
  StartTwo();
  const std::wstring stallTrace = L"@@@N 1 长时间没有收到服务器数据";
  CNewsServerState before;
  Connection(0)->GetNewsServerState(before);
  sim->News(0).InjectFault(ESF_Half);
  ASSERT_TRUE(WaitFor([&] {
    CNewsServerState now;
    Connection(0)->GetNewsServerState(now);
    return now.m_uiRecvBytes > before.m_uiRecvBytes;  // the half packet is in
  }));
  clock.Advance(1);
  CMmiNewsReqInfoList infoList;
  ASSERT_EQ(manager->RequestNews(&infoList, 1), 1u);  // asked, never answered
  ASSERT_TRUE(WaitFor([&] { return Connection(0)->GetTimeLastSend() == clock.Now(); }));
  // The half packet came 1 ms before the request: the limit is reached 1 ms after this tick, which sends
  // both links a heartbeat; the other link's answer comes back.
  CNewsServerState other;
  Connection(1)->GetNewsServerState(other);
  clock.Advance(CNewsManager::kStallMs - 2);
  manager->OnXTimer(CNewsManager::kHeartTimerId);
  EXPECT_EQ(traces.Count(stallTrace), 0);
  EXPECT_EQ(notify.Disconnected(1), 0);
  ASSERT_TRUE(WaitFor([&] {
    CNewsServerState now;
    Connection(1)->GetNewsServerState(now);
    return now.m_uiRecvBytes > other.m_uiRecvBytes;
  }));
  clock.Advance(1);
  manager->OnXTimer(CNewsManager::kHeartTimerId);
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == 1 && notify.Connected(1) == 3; }));
  EXPECT_EQ(traces.Count(stallTrace), 1);
  EXPECT_EQ(notify.stalled.load(), 1);
  EXPECT_EQ(notify.lastStalled.load(), 1);
  // The other link, which kept answering, stays as it was (the one disconnection was the stalled link's).
  EXPECT_EQ(Connection(1)->IsConnected(), 1u);
  EXPECT_EQ(sim->News(1).ConnectionCount(), 1);
  // The fault was on the old connection: the new one answers.
  ASSERT_TRUE(WaitFor([&] { return sim->News(0).ConnectionCount() == 1; }));
  ASSERT_EQ(manager->RequestNews(&infoList, 1), 1u);
  std::unique_ptr<CMmiNewsRespNode> node = NextAnswer();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->m_iCommunicationId, 1);
}

TEST_F(NewsManagerTest, BrokenLinksReconnectWithGrowingDelays)
{
  StartTwo();
  // A fault that breaks the stream: the link stops and starts again at once (it had worked).
  sim->News(0).InjectFault(ESF_BadMark);
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == 1 && notify.Connected(1) == 3; }))
      << notify.Disconnected(1) << " " << notify.Connected(1);
  CMmiNewsReqInfoList infoList;
  ASSERT_EQ(manager->RequestNews(&infoList, 1), 1u);
  ASSERT_TRUE(NextAnswer());
  // An answer it cannot classify is skipped; the link goes on.
  sim->News(0).InjectFault(ESF_UnknownType);
  ASSERT_EQ(manager->RequestNews(&infoList, 1), 1u);
  ASSERT_TRUE(NextAnswer());
  EXPECT_EQ(notify.Disconnected(1), 1);

  // The server goes away: one retry at once, then the retries wait 250, 500, ... ms.
  sim->StopNews(0);
  const std::wstring retry = L"@@@N 1 连接断开";
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == 3 && traces.Count(retry) == 3; }));
  for (DWORD delay : {250u, 500u, 1000u}) {
    const int failures = notify.Disconnected(1);
    clock.Advance(delay - 1);
    ASSERT_TRUE(WaitForDelayChecks()) << delay;  // the waiting attempt has seen the clock
    EXPECT_EQ(notify.Disconnected(1), failures) << delay;
    clock.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) == failures + 1 && traces.Count(retry) == failures + 1; }))
        << delay;
  }
  // Every disconnection counted above was the first link's: the second one stayed up.
  EXPECT_EQ(Connection(1)->IsConnected(), 1u);
  EXPECT_EQ(sim->News(1).ConnectionCount(), 1);
}

TEST_F(NewsManagerTest, ReInitialisationAndTeardownWhileReconnecting)
{
  StartTwo();
  sim->StopNews(0);  // link 1 keeps retrying
  ASSERT_TRUE(WaitFor([&] { return notify.Disconnected(1) >= 2; }));
  CArray<auth::_ServerInfo, auth::_ServerInfo&> servers;
  {
      auth::_ServerInfo record = NewsServer(sim->NewsPort(1), L"资讯二");
      servers.Add(record);
    }
  manager->InitAllNewsCommunication(CProxyInfo(), servers, L"demo", L"demo123");
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  manager->GetCommnunicaionList(list);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(Connection(0)->IsConnected(), 0u);  // nothing starts before StartAllNewsCommunication
  EXPECT_EQ(manager->StartAllNewsCommunication(1), 1u);
  ASSERT_TRUE(WaitFor([&] { return notify.Connected(1) == 3; }));  // the two links of before, then the new one
  CMmiNewsReqInfoList infoList;
  ASSERT_EQ(manager->RequestNews(&infoList, -1), 1u);
  ASSERT_TRUE(NextAnswer());
  // Answers left in the queue go with the manager.
  ASSERT_EQ(manager->RequestNews(&infoList, -1), 1u);
  ASSERT_TRUE(WaitFor([&] { return notify.responses == 2; }));
  manager.reset();
}

TEST(NewsCommnunicationTest, WithoutSocketNothingStartsAndNothingIsWritten)
{
  CNewsManager manager(nullptr);
  CNewsCommnunication connection(1, NewsServer(1, L"x"), manager);
  CMmiNewsReqInfoList infoList;
  EXPECT_EQ(connection.StartService(), 0u);
  EXPECT_EQ(connection.RequestNow(&infoList), -1);
  CNewsServerState state;
  connection.GetNewsServerState(state);
  EXPECT_EQ(state.m_uiSendBytes, 0u);
  unsigned long connected = 9, port = 0, seconds = 9;
  CString address;
  connection.GetNewsServerSummary(connected, address, port, seconds);
  EXPECT_EQ(connected, 0u);
  EXPECT_EQ(seconds, 0u);
  EXPECT_EQ(port, 1u);
}

}  // namespace
