// The manager's lists: which connections it builds from the directory, how ranking re-orders the data
// services, and the lookups by address.
#include "tests/linkhub_runtime/CommManagerFixture.h"

#include <cstring>

TEST_F(CommManagerTest, BuildsOneConnectionPerServerOfTheUsersGroup)
{
  StartSim(2);
  directory.SetUserGroup(3);
  const auth::_ServerInfo a = CTestDirectory::Server(sim->QuotePort(0), L"LocalHost", 3);
  const auth::_ServerInfo b = CTestDirectory::Server(sim->QuotePort(1), L"127.0.0.1", 3);
  const auth::_ServerInfo otherGroup = CTestDirectory::Server(sim->QuotePort(1), L"127.0.0.1", 1);
  directory.AddService(kRealtimeService, kMarket, 8, {a, otherGroup});
  directory.AddService(kMarketService, kMarket, 1, {a, b});
  directory.AddService(kLevel2Service, kMarket, 16, {otherGroup});  // stays, without servers
  directory.AddService(kKLineService, kMarket, 2, {});              // no servers: no service
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  manager->GetCommnunicaionList(list);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(manager->GetCommunicationID(L"LocalHost", sim->QuotePort(0)), 1);
  EXPECT_EQ(manager->GetCommunicationID(L"localhost", sim->QuotePort(0)), -1);  // exact form only
  EXPECT_EQ(manager->GetCommunicationID(L"127.0.0.1", sim->QuotePort(1)), 2);
  EXPECT_TRUE(Connection(1)->IsSupportService(kMarket, auth::EDST_RealtimePrice));
  EXPECT_TRUE(Connection(1)->IsSupportService(kMarket, auth::EDST_Market));
  EXPECT_FALSE(Connection(2)->IsSupportService(kMarket, auth::EDST_RealtimePrice));
  EXPECT_FALSE(Connection(2)->IsSupportService(kMarket, auth::EDST_Tick));

  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] { return Connection(1)->IsAuthSuccessed() && Connection(2)->IsAuthSuccessed(); }));
  EXPECT_EQ(manager->IsServerConneted(L"LOCALHOST", sim->QuotePort(0)), 1u);
  EXPECT_EQ(manager->IsServerConneted(L"localhost", sim->QuotePort(1)), 0u);
  CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
  manager->GetActiveServiceList(active);
  ASSERT_EQ(active.GetSize(), 2);
  EXPECT_EQ(active[0].iServiceId, kRealtimeService);
  ASSERT_EQ(active[0].aCommunicationIds.GetSize(), 1);
  EXPECT_EQ(active[1].iServiceId, kMarketService);
  ASSERT_EQ(active[1].aCommunicationIds.GetSize(), 2);
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = kMarket;
  level2.m_StrCode = L"000001";
  T_RequestRet ret;
  EXPECT_EQ(manager->RequestCommData(&level2, ret, -1), 0u);
  CServerState state = State(1);
  EXPECT_EQ(state.m_iConnected, 1);
  EXPECT_EQ(state.m_eAuthState, EASAuthSuccessed);
  EXPECT_TRUE(state.m_StrAddress == L"LocalHost");
  EXPECT_GT(state.m_uiSendBytes, 0u);
  EXPECT_GT(state.m_uiRecvBytes, 0u);

  // A second set-up takes everything down and numbers the new connections from 1 again.
  directory.SetUserGroup(1);
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->GetCommnunicaionList(list);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(manager->GetCommunicationID(L"127.0.0.1", sim->QuotePort(1)), 1);
  EXPECT_EQ(Connection(1)->IsConnected(), 0u);
  manager->GetActiveServiceList(active);
  EXPECT_EQ(active.GetSize(), 0);
}

TEST_F(CommManagerTest, RankingReordersTheServicesAndStopsAllButTheFirst)
{
  StartSim(3);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1), Quote(2)});
  directory.AddService(kMarketService, kMarket, 1, {Quote(1)});
  MakeManager();
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitFor([&] {
    return Connection(1)->IsAuthSuccessed() && Connection(2)->IsAuthSuccessed() && Connection(3)->IsAuthSuccessed();
  }));

  // The program ranks with connections of its own (id -1, no socket): C best, A unranked, B missing.
  CCommunication rankedC(-1, Quote(2), *manager);
  CCommunication rankedA(-1, Quote(0), *manager);
  rankedC.m_iRank = 0;
  rankedC.m_uiPingTime = 12;
  rankedA.m_iRank = -1;
  EXPECT_EQ(rankedC.StartService(), 0u);  // no socket: never started
  EXPECT_EQ(rankedC.RequestNow(nullptr), -1);
  CArray<CCommunication*, CCommunication*> ranked;
  ranked.Add(&rankedA);
  ranked.Add(&rankedC);
  manager->ReSetCommunicationIndex(ranked);
  EXPECT_EQ(manager->BeFirstCommunication(L"127.0.0.1", sim->QuotePort(2)), 1u);
  EXPECT_EQ(manager->BeFirstCommunication(L"127.0.0.1", sim->QuotePort(0)), 0u);
  EXPECT_EQ(State(3).m_uiPingTime, 12u);
  EXPECT_EQ(State(3).m_iRank, 0);
  // The market service's only server is not ranked: it leaves that list (and is no longer first).
  EXPECT_EQ(manager->BeFirstCommunication(L"127.0.0.1", sim->QuotePort(1)), 0u);
  CArray<CCommunication*, CCommunication*> none;
  manager->ReSetCommunicationIndex(none);  // an empty ranking changes nothing
  EXPECT_EQ(manager->BeFirstCommunication(L"127.0.0.1", sim->QuotePort(2)), 1u);

  manager->StopServiceAfterSortServer();
  EXPECT_EQ(Connection(3)->IsConnected(), 1u);
  EXPECT_EQ(Connection(1)->IsConnected(), 0u);
  EXPECT_EQ(Connection(2)->IsConnected(), 1u);  // B is in no list now, so no service stops it
  EXPECT_TRUE(PriceAnswered());
  T_CommEvent answer;
  const long serial = RequestPrice();
  ASSERT_TRUE(WaitFor([&] { return notify.FindResponse(serial, answer); }));
  EXPECT_EQ(answer.a, 3);
}
