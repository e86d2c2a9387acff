// Many threads at once: failovers on socket threads, deliveries that write further requests from the
// unpack threads, the caller restarting and re-creating connections, heartbeats. Nothing may wait for
// another thread that waits for it; the run ends on its own, and under ThreadSanitizer no lock is taken
// in two orders.
#include "tests/linkhub_runtime/CommManagerFixture.h"

#include <atomic>
#include <random>
#include <thread>

TEST_F(CommManagerTest, ConcurrentFailoversRequestsAndRestartsNeverDeadlock)
{
  StartSim(3);
  directory.AddService(kRealtimeService, kMarket, 8, {Quote(0), Quote(1), Quote(2)});
  directory.AddService(kMarketService, kMarket, 1, {Quote(2), Quote(1), Quote(0)});
  directory.AddService(kKLineService, kMarket, 2, {Quote(1), Quote(0)});
  MakeManager();
  CCommManager* const links = manager.get();  // the deliveries use it while the test resets the holder
  std::atomic<bool> stop{false};
  // Every answer leads to another request, written from the unpack thread; each service change asks
  // for the active list.
  notify.onResponse = [&](long, long, CMmiCommBase* msg) {
    if (stop || msg->m_eCommType != ECTRespRealtimePrice) return;
    CMmiReqRealtimePrice req;
    req.m_iMarketId = kMarket;
    req.m_StrCode = L"000001";
    T_RequestRet ret;
    links->RequestCommData(&req, ret, -1);
  };
  manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
  manager->StartAllService(0);
  ASSERT_TRUE(WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1));

  std::thread requester([&] {
    while (!stop) {
      RequestPrice();
      CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
      manager->GetActiveServiceList(active);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::thread heart([&] {
    while (!stop) {
      manager->OnXTimer(CCommManager::kHeartTimerId);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    sim->Quote(random() % 3).InjectFault(round % 5 == 4 ? ESF_Kick : ESF_Drop);
    switch (round % 4) {
      case 0: manager->StartService(1 + (long)(random() % 3)); break;
      case 1: manager->StopService(1 + (long)(random() % 3)); break;
      case 2: manager->StartAllService(round % 8 == 2); break;
      default: clock.Advance(CReconnectBackoff::kDefaultCapMs); break;
    }
    if (round == 20) manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  // It settles: every server reachable, everything started, each service provided again.
  manager->StartAllService(0);
  clock.Advance(CReconnectBackoff::kDefaultCapMs);
  EXPECT_TRUE(WaitFor([&] { return PriceAnswered(); }));
  stop = true;
  requester.join();
  heart.join();
  manager.reset();  // tears down with deliveries possibly still in flight
}
