#include "tests/linkhub_runtime/CommManagerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "libs/linkhub/Communication.h"
#include "libs/linkhub/DataService.h"
#include "libs/linkhub/WireTypes.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "tests/linkhub_runtime/LinkTestSupport.h"
#include "tests/linkhub_runtime/ScriptedServer.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"
#include "tests/porthub/TestEchoServer.h"
#include "tests/porthub/TestProxyServer.h"
#include "tests/porthub/WaitFor.h"
#include "tests/porthub/WaitForDelayChecks.h"
#include "tools/marketsim/QuoteAnswers.h"
#include "tools/marketsim/QuoteWire.h"

TEST_F(CommManagerTest, ConnectsAuthenticatesRoutesAndReceivesPushes)
{
  StartSim(1);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  directory.AddService(kMarketService, kMarket, 1, {Quote(0)});
  directory.AddService(kLevel2Service, kMarket, 16, {CTestDirectory::Server(sim->QuotePort(0), L"127.0.0.1", 2)});
  directory.AddMarketRight(kMarket);
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);

  // One connection serves both services; each service says once that it is provided.
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kMarketService, 1));
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 1), 1);
  EXPECT_EQ(notify.Count(T_CommEvent::kResponse, 1, ECTRespAuth), 1);
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  manager->GetCommnunicaionList(list);
  EXPECT_EQ(list.GetSize(), 1);
  CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
  manager->GetActiveServiceList(active);
  ASSERT_EQ(active.GetSize(), 2);  // the level-2 service has only a server of another group
  for (const T_TinyServiceInfo& info : active) {
    ASSERT_EQ(info.aCommunicationIds.GetSize(), 1);
    EXPECT_EQ(info.aCommunicationIds[0], 1);
  }

  // A routed request and its answer; the serials start at 2 and the authentication took the first.
  const long serial = RequestPrice();
  EXPECT_GE(serial, 3);
  T_CommEvent answer;
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(serial, answer); }));
  EXPECT_EQ(answer.type, ECTRespRealtimePrice);
  EXPECT_EQ(answer.a, 1);

  CMmiReqMarketInfo marketInfo;
  marketInfo.m_iMarketId = kMarket;
  T_RequestRet ret;
  ASSERT_EQ(manager->RequestCommData(&marketInfo, ret, -1), 1u);
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(ret.iSerialNo, answer); }));
  EXPECT_EQ(answer.type, ECTRespMarketInfo);

  // Pushes arrive with the serial -1.
  CMmiRegisterPushPrice push;
  push.m_iMarketId = kMarket;
  push.m_StrCode = L"000001";
  ASSERT_EQ(manager->RequestCommData(&push, ret, -1), 1u);
  ASSERT_TRUE(WaitFor([&] {
    for (const T_CommEvent& e : notify.Events())
      if (e.kind == T_CommEvent::kResponse && e.type == ECTPushPrice && e.b == -1) return true;
    return false;
  }));

  // Not written: no connection of the group, no right, types that are never routed.
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = kMarket;
  level2.m_StrCode = L"000001";
  EXPECT_EQ(manager->RequestCommData(&level2, ret, -1), 0u);
  CMmiReqRealtimePrice otherMarket;
  otherMarket.m_iMarketId = 1000;
  otherMarket.m_StrCode = L"399001";
  EXPECT_EQ(manager->RequestCommData(&otherMarket, ret, -1), 0u);
  CMmiHeartPing heart;
  CMmiReqNetTest netTest;
  CMmiReqAuth auth;
  for (CMmiCommBase* msg : std::initializer_list<CMmiCommBase*>{&heart, &netTest, &auth})
    EXPECT_EQ(manager->RequestCommData(msg, ret, -1), 0u) << msg->m_eCommType;
  EXPECT_EQ(manager->RequestCommData(nullptr, ret, -1), 0u);
}

TEST_F(CommManagerTest, ExplicitConnectionRulesAndSessionRefusal)
{
  StartSim(1);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  MakeManager(false);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 1, 1));

  EXPECT_EQ(RequestPrice(), -1);   // connected, not authenticated
  EXPECT_EQ(RequestPrice(1), -1);  // the same with the explicit id
  CMmiReqAuth auth;
  auth.m_StrUserName = L"demo";
  auth.m_StrUserPwd = L"demo123";
  T_RequestRet ret;
  EXPECT_EQ(manager->RequestCommData(&auth, ret, 99), 0u);
  // The server keeps its answer back, so the state between the request and its answer can be seen.
  sim->Quote(0).InjectFault(ESF_Hold);
  ASSERT_EQ(manager->RequestCommData(&auth, ret, 1), 1u);
  EXPECT_EQ(Connection(1)->GetAuthState(), EASAuthSending);  // set before the call returned
  EXPECT_EQ(manager->RequestCommData(&auth, ret, 1), 0u);    // one is outstanding
  EXPECT_EQ(Connection(1)->GetAuthState(), EASAuthSending);
  sim->Quote(0).InjectFault(ESF_None);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  EXPECT_EQ(Connection(1)->GetAuthState(), EASAuthSuccessed);

  // A speed test goes whatever the state; its payload comes back by the token the server echoes.
  CMmiReqNetTest netTest;
  netTest.m_iDataLen = 64;
  netTest.m_pData.Allocate(64);
  ASSERT_EQ(manager->RequestCommData(&netTest, ret, 1), 1u);
  T_CommEvent answer;
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(ret.iSerialNo, answer); }));
  EXPECT_EQ(answer.type, ECTRespNetTest);
  EXPECT_GE(RequestPrice(1), 0);

  // The server ends the session (error 31): delivered, and the connection is no longer authenticated.
  sim->Quote(0).InjectFault(ESF_AuthError);
  ASSERT_TRUE(WaitFor([&] {
    for (const T_CommEvent& e : notify.Events())
      if (e.type == ECTRespError && e.errorCode == 31 && e.a == 1) return true;
    return false;
  }));
  EXPECT_EQ(Connection(1)->GetAuthState(), EASNotAuth);
  EXPECT_EQ(Connection(1)->IsConnected(), 1u);
  EXPECT_EQ(RequestPrice(), -1);
  // The program authenticates again on the same socket.
  ASSERT_EQ(manager->RequestCommData(&auth, ret, 1), 1u);
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->IsAuthSuccessed() == 1; }));
  EXPECT_TRUE(PriceAnswered());
}

// An error answer names the type of the request it refuses, found by the request's serial, so that a refused
// authentication is told from any other failure; an error the server sends unasked names none. Case by case on
// one link: a refused authentication, a K-line request for a merchandise the server does not know, the end of
// the session the server announces by itself.
TEST_F(CommManagerTest, AnErrorAnswerNamesTheTypeOfTheRequestItRefuses)
{
  StartSim(1);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  MakeManager(false);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 1, 1));
  const auto authenticate = [&] {
    CMmiReqAuth auth;
    auth.m_StrUserName = L"demo";
    auth.m_StrUserPwd = L"demo123";
    T_RequestRet ret;
    return manager->RequestCommData(&auth, ret, 1) ? ret.iSerialNo : -1;
  };
  struct Case
  {
    const char* name;
    std::function<long()> send;  // the serial of the request refused; 0 for an error sent unasked
    int errorCode;
    int reqType;
    bool authRejected;
  };
  const std::vector<Case> cases = {
      {"refused authentication",
       [&] {
         sim->RefuseSessions(true);
         const long serial = authenticate();
         return serial;
       },
       2, ECTReqAuth, true},
      {"unknown merchandise",
       [&] {
         sim->RefuseSessions(false);
         if (authenticate() < 0 || !WaitFor([&] { return Connection(1)->IsAuthSuccessed() == 1; })) return -1L;
         CMmiReqMerchKLine bars;
         bars.m_iMarketId = kMarket;
         bars.m_StrCode = L"999999";
         bars.m_eKLineTypeBase = EKTBDay;
         bars.m_eReqType = ERTCountBefore;
         bars.m_TimeStart = CGmtTime(2000000000);
         bars.m_iCount = 10;
         T_RequestRet ret;
         return manager->RequestCommData(&bars, ret, 1) ? ret.iSerialNo : -1L;
       },
       3, ECTReqMerchKLine, false},
      {"session ended unasked",
       [&] {
         sim->Quote(0).InjectFault(ESF_AuthError);
         return 0L;
       },
       31, ECTCount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long serial = c.send();
    ASSERT_GE(serial, 0);
    T_CommEvent error;
    ASSERT_TRUE(WaitFor([&] {
      for (const T_CommEvent& e : notify.Events())
        if (e.kind == T_CommEvent::kResponse && e.type == ECTRespError && e.b == serial && e.errorCode == c.errorCode) {
          error = e;
          return true;
        }
      return false;
    }));
    EXPECT_EQ(error.reqType, c.reqType);
    CMmiRespError answer;
    answer.m_eReqType = error.reqType;
    answer.m_iErrorCode = error.errorCode;
    EXPECT_EQ(answer.IsAuthRejected(), c.authRejected);
    EXPECT_EQ(Connection(1)->GetAuthState(), c.errorCode == 3 ? EASAuthSuccessed : EASNotAuth);
  }
}

TEST_F(CommManagerTest, HeartbeatsGoOnlyToIdleAuthenticatedLinks)
{
  StartSim(2);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  directory.AddService(kKLineService, kMarket, 2, {Quote(1)});
  MakeManager(false);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 1, 1));
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 2, 1));
  CMmiReqAuth auth;
  T_RequestRet ret;
  ASSERT_EQ(manager->RequestCommData(&auth, ret, 1), 1u);  // connection 2 stays unauthenticated
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->IsAuthSuccessed() && Connection(1)->GetTimeLastSend() != 0; }));
  // The silence check runs on the timer thread against the same clock the steps move about; a jump it happens to
  // see would report the link silent and drop it in the middle of a step, so it stays off here.
  Connection(1)->KillTimer(CCommunication::kSilenceTimerId);
  // The steps call the heartbeat themselves: the timer thread would send one of its own whenever a step moves
  // the clock past its next tick, between the step's reading of the counts and its call.
  manager->KillTimer(CCommManager::kHeartTimerId);

  struct Step
  {
    const char* what;
    int64_t move;  // added to the time of the last send
    bool heartbeat;
  };
  const Step steps[] = {
      {"last send now", 0, false},
      {"19999 ms idle", 19999, false},
      {"20000 ms idle", 20000, true},
      {"last send 20000 ms ahead (the tick count wrapped)", -20000, true},
      {"last send 19999 ms ahead", -19999, false},
  };
  for (const Step& step : steps) {
    const DWORD last = Connection(1)->GetTimeLastSend();
    clock.Set((uint64_t)((int64_t)last + step.move));
    const uint32_t sent1 = State(1).m_uiSendBytes;
    const uint32_t sent2 = State(2).m_uiSendBytes;
    manager->OnXTimer(CCommManager::kHeartTimerId);
    EXPECT_EQ(State(1).m_uiSendBytes > sent1, step.heartbeat) << step.what;
    EXPECT_EQ(State(2).m_uiSendBytes, sent2) << step.what;
    // Written heartbeats go out before the next step reads the time of the last send.
    if (step.heartbeat) {
      ASSERT_TRUE(WaitFor([&] { return Connection(1)->GetTimeLastSend() == clock.Now(); }));
    }
  }

  // The timer runs the heartbeat: its next tick after 20 s without a send (the clock jumps past both).
  clock.Set(Connection(1)->GetTimeLastSend());
  const uint32_t before = State(1).m_uiSendBytes;
  manager->SetTimer(CCommManager::kHeartTimerId, CCommManager::kHeartTimerMs);
  clock.Advance(60000);
  ASSERT_TRUE(WaitFor([&] { return State(1).m_uiSendBytes > before; }));

  // Heartbeat answers reach nobody: a request written after them is answered after them.
  ASSERT_GE(RequestPrice(), 0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kResponse, 1, 1, ECTRespRealtimePrice));
  EXPECT_EQ(notify.Count(T_CommEvent::kResponse, -100, ECTRespHeart), 0);
}

TEST_F(CommManagerTest, SilenceIsReportedOnceAndTheProgramRestarts)
{
  StartSim(2);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  directory.AddService(kKLineService, kMarket, 2, {Quote(1)});
  MakeManager(false);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 2, 1));
  CMmiReqAuth auth;
  T_RequestRet ret;
  ASSERT_EQ(manager->RequestCommData(&auth, ret, 1), 1u);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));

  sim->Quote(0).InjectFault(ESF_Silent);
  // What the server sent before the fault may still be on its way (a loaded machine reads it late): the silence
  // counts from the last byte, so the clock moves on once the link has taken nothing for a stretch of polls.
  uint32_t seen = State(1).m_uiRecvBytes;
  int quiet = 0;
  ASSERT_TRUE(WaitFor([&] {
    const uint32_t now = State(1).m_uiRecvBytes;
    if (now != seen) {
      seen = now;
      quiet = 0;
    }
    return ++quiet >= 300;
  }));
  const DWORD lastRecv = clock.Now();
  clock.Set(lastRecv + 59999);
  Connection(1)->OnXTimer(CCommunication::kSilenceTimerId);
  EXPECT_EQ(notify.Count(T_CommEvent::kLongTimeNoData), 0);
  // The timer thread's next tick after 60 s of silence reports it, once.
  clock.Advance(3001);
  ASSERT_TRUE(WaitCount(T_CommEvent::kLongTimeNoData, 1, 1));
  clock.Advance(6000);
  Connection(1)->OnXTimer(CCommunication::kSilenceTimerId);
  // A connection that has brought nothing since it connected is as silent: it is reported too, 60 s after it
  // connected, once.
  EXPECT_EQ(Connection(2)->IsConnected(), 1u);
  ASSERT_TRUE(WaitCount(T_CommEvent::kLongTimeNoData, 2, 1));
  Connection(2)->OnXTimer(CCommunication::kSilenceTimerId);
  for (long commId : {1L, 2L}) {
    int reports = 0;
    for (const T_CommEvent& e : notify.Events()) {
      if (e.kind != T_CommEvent::kLongTimeNoData || e.a != commId) continue;
      ++reports;
      EXPECT_EQ(e.b, ERCTNoDataAtAll);
    }
    EXPECT_EQ(reports, 1) << commId;
  }

  // The program restarts the stalled connection; it works again.
  sim->Quote(0).InjectFault(ESF_None);
  notify.autoAuth = manager.get();
  manager->StartService(1);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  EXPECT_TRUE(PriceAnswered());
}

// The silence of a link is counted from its latest connection when nothing has come since: the last byte of an
// earlier connection does not make a link started again look silent at once, and a server that takes the
// connection and never answers is reported after the same 60 s.
TEST_F(CommManagerTest, SilenceIsCountedFromTheConnectionWhenNothingCameSince)
{
  StartSim(1);
  ASSERT_TRUE(StartRealtimeService({Quote(0)}, 0));
  ASSERT_GT(State(1).m_uiRecvBytes, 0u);

  // Stopped for two minutes, then started again on a server that answers nothing.
  manager->StopService(1);
  clock.Advance(120000);
  sim->Quote(0).InjectFault(ESF_Silent);
  notify.autoAuth = nullptr;
  manager->StartService(1);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 1, 2));
  Connection(1)->OnXTimer(CCommunication::kSilenceTimerId);
  clock.Advance(59999);
  Connection(1)->OnXTimer(CCommunication::kSilenceTimerId);
  EXPECT_EQ(notify.Count(T_CommEvent::kLongTimeNoData, 1), 0);
  clock.Advance(3001);
  ASSERT_TRUE(WaitCount(T_CommEvent::kLongTimeNoData, 1, 1));
  Connection(1)->OnXTimer(CCommunication::kSilenceTimerId);
  EXPECT_EQ(notify.Count(T_CommEvent::kLongTimeNoData, 1), 1);
}

TEST_F(CommManagerTest, IncompletePacketIsReportedOnceUntilAWholeOneArrives)
{
  CScriptedServer server;
  directory.AddService(kRealtimeService, kMarket, 8, {CTestDirectory::Server(server.Port())});
  MakeManager(false);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerConnected, 1, 1));
  ASSERT_TRUE(WaitFor([&] { return server.GetAcceptCount() == 1; }));

  marketsim::T_QuotePacketOptions answer;
  const std::string packet =
      marketsim::MakeQuotePacket(linkwire::kError, 0, CQuoteAnswers::ErrorBody(20, "服务器忙", 1), answer);
  const size_t half = packet.size() / 2;
  // Two whole packets and the first bytes of a third in one piece: two messages, the rest waits.
  server.Send(packet + packet + packet.substr(0, 5));
  ASSERT_TRUE(WaitCount(T_CommEvent::kResponse, 1, 2, ECTRespError));
  EXPECT_EQ(Connection(1)->GetTimeBeginUnpack(), clock.Now());
  clock.Advance(60000);
  server.Send(packet.substr(5, 5));  // 60 s later, still incomplete: reported
  ASSERT_TRUE(WaitFor([&] { return IncompleteReports() == 1; }));
  EXPECT_EQ(Connection(1)->GetTimeBeginUnpack(), (DWORD)-1);
  clock.Advance(60000);
  server.Send(packet.substr(10, half - 10));  // not reported again
  server.Send(packet.substr(half));             // whole: delivered
  ASSERT_TRUE(WaitCount(T_CommEvent::kResponse, 1, 3, ECTRespError));
  EXPECT_EQ(IncompleteReports(), 1);
  EXPECT_EQ(Connection(1)->GetTimeBeginUnpack(), 0u);
  // After a whole packet the watch starts afresh.
  server.Send(packet.substr(0, 5));
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->GetTimeBeginUnpack() == clock.Now(); }));
  clock.Advance(60000);
  server.Send(packet.substr(5, 5));
  ASSERT_TRUE(WaitFor([&] { return IncompleteReports() == 2; }));
  server.Send(packet.substr(10));
  ASSERT_TRUE(WaitCount(T_CommEvent::kResponse, 1, 4, ECTRespError));
}

TEST_F(CommManagerTest, RecoversFromEveryInjectedFault)
{
  struct Case
  {
    const char* what;
    E_SimFault fault;
    bool breaksLink;
  };
  const Case cases[] = {
      {"bad mark", ESF_BadMark, true},
      {"unknown packet", ESF_UnknownType, false},
      {"malformed body", ESF_Malformed, false},
      {"body that does not inflate", ESF_Corrupt, true},
      // The notice may be lost with the link: packets still queued when a link is restarted go undecoded.
      {"kicked off", ESF_Kick, true},
      {"dropped", ESF_Drop, true},
  };
  StartSim(1);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  for (const Case& c : cases) {
    notify.Clear();
    MakeManager();
    manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
    manager->StartAllService(0);
    ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1)) << c.what;
    sim->Quote(0).InjectFault(c.fault);
    if (c.breaksLink) {
      // A broken packet marks the link; the next bytes that arrive after its decoding stop it.
      ASSERT_TRUE(WaitFor([&] {
        if (c.fault == ESF_Corrupt) RequestPrice();
        return notify.Count(T_CommEvent::kServiceDisconnected, kRealtimeService) >= 1;
      })) << c.what;
      // The only server of the service is started again at once; the program authenticates it.
      ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2)) << c.what;
      EXPECT_EQ(notify.Count(T_CommEvent::kServerDisconnected, 1), 1) << c.what;
    }
    EXPECT_TRUE(PriceAnswered()) << c.what;
    EXPECT_EQ(notify.Count(T_CommEvent::kServiceDisconnected), c.breaksLink ? 1 : 0) << c.what;
    notify.autoAuth = nullptr;
    manager.reset();
  }
}

TEST_F(CommManagerTest, FailsOverRoundThreeServersWithGrowingDelays)
{
  StartSim(3);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1), Quote(2)});
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(1);  // the first server only
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  EXPECT_EQ(Connection(2)->GetSocketState(), 0);
  EXPECT_EQ(Connection(3)->GetSocketState(), 0);

  // A fails while B is down: B is tried at once, then C after the first delay.
  sim->StopQuote(1);
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceDisconnected, kRealtimeService, 1));
  ASSERT_TRUE(WaitCount(T_CommEvent::kServerDisconnected, 2, 1));
  ASSERT_TRUE(WaitFor([&] { return traces.Contains(L"数据服务 100 收到当前服务器 2 网络错误通知, 已经没有一台服务器能够提供此数据服务, 自动重连下一台提供服务的服务器: 3"); }));
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 3), 0);  // waits for the clock
  clock.Advance(CReconnectBackoff::kDefaultFirstMs);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 3), 1);
  EXPECT_TRUE(PriceAnswered());

  // C fails: round to A, at once again since C had worked.
  sim->Quote(2).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 3));
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 1), 2);
  EXPECT_TRUE(PriceAnswered());
  T_CommEvent answer;
  const long serial = RequestPrice();
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(serial, answer); }));
  EXPECT_EQ(answer.a, 1);
}

// A link whose session the server ended (error 31) stays connected and carries nothing; the program
// replaces it: the link stops and its service goes on to the next server, which is authenticated.
TEST_F(CommManagerTest, AReplacedLinkHandsItsServiceToTheNextServer)
{
  StartSim(2);
  ASSERT_TRUE(StartRealtimeService({Quote(0), Quote(1)}, 1));
  sim->Quote(0).InjectFault(ESF_AuthError);
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->GetAuthState() == EASNotAuth; }));

  manager->ReplaceCommunication(1);
  EXPECT_EQ(Connection(1)->IsConnected(), 0u);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 2), 1);
  EXPECT_EQ(Connection(1)->GetSocketState(), 0);  // the old one is not started again
  T_CommEvent answer;
  const long serial = RequestPrice();
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(serial, answer); }));
  EXPECT_EQ(answer.a, 2);
  // Unknown ids change nothing.
  manager->ReplaceCommunication(99);
  EXPECT_EQ(Connection(2)->IsAuthSuccessed(), 1u);
}

// A link that took a service over from its first server and is then stopped by the program (as the connect
// command stops every link before it starts them again) leaves the service not providing: the next server that
// authenticates announces the service again, so that the program asks for its data again.
TEST_F(CommManagerTest, AStoppedLinkThatAloneProvidedItsServiceLetsTheNextOneAnnounceIt)
{
  StartSim(2);
  ASSERT_TRUE(StartRealtimeService({Quote(0), Quote(1)}, 1));
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  ASSERT_TRUE(WaitFor([&] { return Connection(2)->IsAuthSuccessed() != 0; }));

  manager->StopAllService();
  EXPECT_EQ(notify.Count(T_CommEvent::kServiceDisconnected, kRealtimeService), 1);  // silently
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 3));
  EXPECT_TRUE(PriceAnswered());
  // Stopping a link while another one still provides changes nothing.
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->IsAuthSuccessed() && Connection(2)->IsAuthSuccessed(); }));
  manager->StopService(2);
  manager->StartService(2);
  ASSERT_TRUE(WaitFor([&] { return Connection(2)->IsAuthSuccessed() != 0; }));
  EXPECT_EQ(notify.Count(T_CommEvent::kServiceConnected, kRealtimeService), 3);
}

TEST_F(CommManagerTest, AllServersDownAreRetriedAtABoundedPace)
{
  StartSim(2);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1)});
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(1);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  sim->StopQuote(1);
  sim->StopQuote(0);  // closes A's link too
  // A's failure tries B at once; every further failure waits longer: 250, 500, 1000 ... 8000 ms.
  const std::wstring started = L"自动重连下一台提供服务的服务器";
  int failures = 2;  // A's, then B's at once
  for (DWORD expected : {250u, 500u, 1000u, 2000u, 4000u, 8000u, 8000u}) {
    // Each failure has started the next attempt, which waits for the clock.
    ASSERT_TRUE(WaitFor([&] { return traces.Count(started) == failures; })) << expected;
    EXPECT_EQ(notify.Count(T_CommEvent::kServerDisconnected), failures) << expected;
    clock.Advance(expected - 1);
    ASSERT_TRUE(WaitForDelayChecks()) << expected;  // the waiting attempt has seen the clock
    EXPECT_EQ(notify.Count(T_CommEvent::kServerDisconnected), failures) << expected;
    clock.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return notify.Count(T_CommEvent::kServerDisconnected) == failures + 1; })) << expected;
    ++failures;
  }
}

// A failed link whose other servers are all busy (connecting, or closing after a failure of their own) keeps
// its failover pending: once every socket is idle and none is authenticated, the retry timer starts the
// next server; before, nothing started it again and the service stayed without a link.
TEST_F(CommManagerTest, AFailoverThatFindsEveryServerBusyIsRetried)
{
  StartSim(2);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1)});
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(1);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  // B is connected with its authentication held, A drops: B is busy, nothing is started.
  sim->Quote(1).InjectFault(ESF_Hold);
  manager->StartService(2);
  ASSERT_TRUE(WaitFor([&] { return Connection(2)->GetAuthState() == EASAuthSending; }));
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceDisconnected, kRealtimeService, 1));
  EXPECT_EQ(Connection(1)->GetSocketState(), 0);
  const std::wstring started = L"数据服务 100 收到当前服务器 1 网络错误通知, 已经没有一台服务器能够提供此数据服务, 自动重连下一台提供服务的服务器: 2";
  EXPECT_FALSE(traces.Contains(started));

  // B goes down without a failure of its own (its held answer goes with it): every socket is idle, the
  // next tick of the retry starts B.
  Connection(2)->StopService();
  sim->Quote(1).InjectFault(ESF_None);
  EXPECT_EQ(notify.Count(T_CommEvent::kServiceConnected, kRealtimeService), 1);
  clock.Advance(CCommManager::kFailoverRetryMs);
  ASSERT_TRUE(WaitFor([&] { return traces.Contains(started); }));
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  ASSERT_TRUE(WaitFor([&] { return Connection(2)->IsAuthSuccessed() == 1u; }));
  EXPECT_TRUE(PriceAnswered());
}

TEST_F(CommManagerTest, NoFailoverWhileTheLoginRuns)
{
  StartSim(2);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1)});
  MakeManager();
  manager->SetStage(ECSLogin);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(1);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitFor([&] { return traces.Contains(L"数据服务 100 收到当前服务器 1 网络错误通知, 由于处在登录过程中, 忽略自动重连下一台提供服务的服务器: 2"); }));
  EXPECT_EQ(notify.Count(T_CommEvent::kServiceDisconnected, kRealtimeService), 1);
  EXPECT_EQ(Connection(1)->GetSocketState(), 0);
  EXPECT_EQ(Connection(2)->GetSocketState(), 0);
  EXPECT_EQ(notify.Count(T_CommEvent::kServerConnected, 2), 0);

  // With both servers authenticated, losing one keeps the service: it says so again, nothing starts.
  manager->SetStage(ECSRunning);
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->IsAuthSuccessed() && Connection(2)->IsAuthSuccessed(); }));
  const int connectedBefore = notify.Count(T_CommEvent::kServiceConnected, kRealtimeService);
  EXPECT_EQ(connectedBefore, 2);  // one for the login attempt, one for both servers of the new start
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, connectedBefore + 1));
  EXPECT_EQ(notify.Count(T_CommEvent::kServiceDisconnected, kRealtimeService), 1);
  EXPECT_TRUE(PriceAnswered());
}

TEST_F(CommManagerTest, ThroughAProxyWithoutTracingItsPassword)
{
  StartSim(1);
  CTestProxyServer proxy(CTestProxyServer::kSocks5, "proxyuser", "S3cret-pw");
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0)});
  MakeManager();
  CProxyInfo info;
  info.m_lType = CProxyInfo::kSocks5;
  info.m_StrAddress = L"127.0.0.1";
  info.m_ulPort = proxy.Port();
  info.m_StrUser = L"proxyuser";
  info.m_StrPassword = L"S3cret-pw";
  manager->InitAllService(info, L"demo", L"LoginPw-77");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));
  EXPECT_TRUE(PriceAnswered());
  EXPECT_EQ(proxy.GetTunnelCount(), 1);
  EXPECT_EQ(proxy.GetLastTarget(), "127.0.0.1:" + std::to_string(sim->QuotePort(0)));
  CString address, text;
  unsigned long port = 0;
  CProxyInfo copy;
  Connection(1)->GetServerSummary(address, port, text, copy);
  EXPECT_EQ(copy.m_lType, CProxyInfo::kSocks5);
  EXPECT_EQ(copy.m_ulPort, proxy.Port());

  // Fail the link so that every trace of connecting, failing and heartbeats is written.
  clock.Advance(28000);
  sim->Quote(0).InjectFault(ESF_Drop);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 2));
  const std::vector<std::wstring> lines = traces.Lines();
  EXPECT_FALSE(lines.empty());
  for (const std::wstring& line : lines) {
    EXPECT_EQ(line.find(L"S3cret-pw"), std::wstring::npos) << platform::WideToUtf8(line);
    EXPECT_EQ(line.find(L"LoginPw-77"), std::wstring::npos) << platform::WideToUtf8(line);
    EXPECT_EQ(line.find(L"demo123"), std::wstring::npos) << platform::WideToUtf8(line);
  }
}
