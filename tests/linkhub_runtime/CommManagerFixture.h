#pragma once
// CommManagerTest: the fixture of the quote link manager's tests: the test clock and trace capture, a
// directory of the test's own, a recording notify object, the local servers and the manager under test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "libs/porthub/ReconnectBackoff.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "tests/linkhub_runtime/LinkTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"
#include "tests/porthub/WaitFor.h"

// Services of the tests: market 0 (the index market of the simulator) with three data kinds.
inline constexpr int kMarket = 0;
inline constexpr int kRealtimeService = 100;  // bit 8
inline constexpr int kMarketService = 101;    // bit 1
inline constexpr int kLevel2Service = 102;    // bit 16
inline constexpr int kKLineService = 103;     // bit 2

class CommManagerTest : public ::testing::Test
{
protected:
  CTestClock clock;  // first: the manager's timers run on it
  CTraceCapture traces;
  CTestDirectory directory;
  CRecordingCommNotify notify;
  std::unique_ptr<CSimHarness> sim;
  std::unique_ptr<CCommManager> manager;

  void TearDown() override
  {
    manager.reset();
    sim.reset();
    EXPECT_EQ(directory.GetOutstandingBuffers(), 0);
  }

  void StartSim(int quoteServers)
  {
    CSimHarness::Options options;
    options.quoteServers = quoteServers;
    sim = std::make_unique<CSimHarness>(options);
  }

  auth::_ServerInfo Quote(size_t index) { return CTestDirectory::Server(sim->QuotePort(index)); }

  void MakeManager(bool autoAuth = true)
  {
    manager = std::make_unique<CCommManager>(notify, &directory);
    if (autoAuth) notify.autoAuth = manager.get();
  }

  // The realtime service over the servers given, with a manager that authenticates every link, started on
  // its first server only (firstOnly) or on all of them; returns once the service is provided.
  bool StartRealtimeService(std::vector<auth::_ServerInfo> servers, unsigned long firstOnly)
  {
    directory.AddService(kRealtimeService, kMarket, 8, std::move(servers));
    MakeManager();
    manager->InitAllService(CProxyInfo(), L"demo", L"demo123");
    manager->StartAllService(firstOnly);
    return WaitCount(T_CommEvent::kServiceConnected, kRealtimeService, 1);
  }

  CCommunication* Connection(long commId)
  {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    manager->GetCommnunicaionList(list);
    for (CAbsCommunicationShow* show : list) {
      auto* c = dynamic_cast<CCommunication*>(show);
      if (c && c->GetCommunicationId() == commId) return c;
    }
    return nullptr;
  }

  CServerState State(long commId)
  {
    CServerState state;
    Connection(commId)->GetServerState(state);
    return state;
  }

  // Writes a request for the current price of 000001; the serial, or -1 when it was not written.
  long RequestPrice(long commId = -1)
  {
    CMmiReqRealtimePrice req;
    req.m_iMarketId = kMarket;
    req.m_StrCode = L"000001";
    T_RequestRet ret;
    return manager->RequestCommData(&req, ret, commId) ? ret.iSerialNo : -1;
  }

  // A price request that is written and answered.
  bool PriceAnswered()
  {
    const long serial = RequestPrice();
    if (serial < 0) return false;
    T_CommEvent answer;
    return WaitFor([&] { return notify.FindResponse(serial, answer); }) && answer.type == ECTRespRealtimePrice;
  }

  // Reports of reason 0 (the silence watch may report reason 1 too while the clock jumps).
  int IncompleteReports()
  {
    int n = 0;
    for (const T_CommEvent& e : notify.Events())
      if (e.kind == T_CommEvent::kLongTimeNoData && e.b == ERCTPackNotComplete) ++n;
    return n;
  }

  bool WaitCount(T_CommEvent::Kind kind, long a, int count, int type = -1)
  {
    return WaitFor([&] { return notify.Count(kind, a, type) >= count; });
  }
};

