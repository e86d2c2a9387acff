// The market-data manager on its own: request modes, queue order and notices, the offline store writes,
// the server time, the slow-link check and the notify removal under concurrent answers. The link
// manager is a recorder here; DataManagerLinkTest.cpp runs the real one against the simulator.

#include "libs/quotehub/DataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "libs/linkhub/AbsCommManager.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "tests/quotehub/DataManagerTestSupport.h"

namespace {

using quotetest::CRecordingNotify;
using quotetest::CRecordingStore;

// Takes every request on connection 7 (or the one given) with serials 100, 101, ...; refuses when told to.
class CRecordingCommManager : public CAbsCommManager
{
public:
  void InitAllService(const CProxyInfo&, const CString&, const CString&) override {}
  void StartAllService(unsigned long) override {}
  void StopAllService() override {}
  void StartService(long) override {}
  void StopService(long) override {}
  void GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) override { out.RemoveAll(); }
  unsigned long RequestCommData(CMmiCommBase* msg, T_RequestRet& ret, long commId) override
  {
    m_aCommIds.push_back(commId);
    if (m_bRefuse || msg == nullptr)
      return 0;
    ret.iSerialNo = m_lNextSerial++;
    ret.iCommunicationId = commId < 0 ? 7 : commId;
    if (m_OnWritten)
      m_OnWritten(ret);
    return 1;
  }

  std::vector<long> m_aCommIds;  // the id of every call
  bool m_bRefuse = false;
  std::function<void(const T_RequestRet&)> m_OnWritten;  // runs before RequestCommData returns
  long m_lNextSerial = 100;
};

struct DataManagerFixture : ::testing::Test
{
  DataManagerFixture() : manager(&comm, store)
  {
    EXPECT_NE(0, manager.Construct());
    manager.SetClock([this] { return nowMs.load(); });
    manager.SetDataManagerNotify(&notify);
  }
  ~DataManagerFixture() override { manager.RemoveDataManagerNotify(&notify); }

  // Sends one price request; the serial it was given, or -1.
  long Send(int iMode = CAbsDataManager::ERMRoute, long lCommId = -1)
  {
    CMmiReqRealtimePrice req;
    CArray<CMmiReqNode*> nodes;
    if (manager.RequestData(&req, nodes, iMode, lCommId) != 1 || nodes.GetSize() != 1)
      return -1;
    return nodes[0]->m_lSerial;
  }

  static CMmiRespRealtimePrice* Prices(std::initializer_list<std::pair<const wchar_t*, int>> quotes, int64_t seconds = 0)
  {
    auto* resp = new CMmiRespRealtimePrice;
    for (const auto& [code, mode] : quotes)
    {
      auto* price = new CRealtimePrice;
      price->m_iMarketId = 0;
      price->m_StrCode = code;
      price->m_iUpdateMode = mode;
      price->m_TimeCurrent = CMsTime(CGmtTime(seconds));
      resp->m_aRealtimePrices.Add(price);
    }
    return resp;
  }

  CRecordingCommManager comm;
  CRecordingStore store;
  CRecordingNotify notify;
  std::atomic<int64_t> nowMs{1000};
  CDataManager manager;
};

TEST_F(DataManagerFixture, RequestModesPickTheConnection)
{
  struct Case
  {
    int iMode;
    long lCommId;
    long lExpectedCall;  // the id handed to the link manager; -2 when it must not be called
    int iExpectedCount;
  } cases[] = {
    {CAbsDataManager::ERMRoute, -1, -1, 1},   // routed by the data service
    {CAbsDataManager::ERMRoute, -5, -1, 1},   // any negative id routes
    {CAbsDataManager::ERMRoute, 3, 3, 1},     // a push registration on its connection
    {CAbsDataManager::ERMDirect, 4, 4, 1},    // the given connection
    {CAbsDataManager::ERMDirect, -1, -2, 0},  // direct without a connection goes nowhere
    {1, 3, -2, 0},                            // unknown modes send nothing
    {3, -1, -2, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "mode " << c.iMode << " id " << c.lCommId);
    comm.m_aCommIds.clear();
    CMmiReqMerchKLine req;
    CArray<CMmiReqNode*> nodes;
    EXPECT_EQ(c.iExpectedCount, manager.RequestData(&req, nodes, c.iMode, c.lCommId));
    if (c.lExpectedCall == -2)
    {
      EXPECT_TRUE(comm.m_aCommIds.empty());
      EXPECT_EQ(0, nodes.GetSize());
      continue;
    }
    ASSERT_EQ(1u, comm.m_aCommIds.size());
    EXPECT_EQ(c.lExpectedCall, comm.m_aCommIds[0]);
    ASSERT_EQ(1, nodes.GetSize());
    EXPECT_EQ(c.lExpectedCall < 0 ? 7 : c.lExpectedCall, nodes[0]->m_lCommId);
    EXPECT_EQ(comm.m_lNextSerial - 1, nodes[0]->m_lSerial);
    EXPECT_EQ(ECTReqMerchKLine, nodes[0]->m_eReqType);
  }
}

TEST_F(DataManagerFixture, NothingSentGivesNoNode)
{
  CArray<CMmiReqNode*> nodes;
  EXPECT_EQ(0, manager.RequestData(nullptr, nodes, CAbsDataManager::ERMRoute, -1));
  comm.m_bRefuse = true;
  CMmiReqRealtimePrice req;
  EXPECT_EQ(0, manager.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
  EXPECT_EQ(0, nodes.GetSize());

  // Before the link manager exists nothing can be sent.
  CDataManager early(nullptr, store);
  EXPECT_EQ(0, early.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
}

TEST_F(DataManagerFixture, AnswersQueueInArrivalOrderEachFollowedByANotice)
{
  manager.OnServerResponse(100, 7, new CMmiRespAuth);
  manager.OnServerResponse(-1, 8, new CMmiPushTick);
  manager.OnServerResponse(101, 7, new CMmiRespMerchKLine);
  EXPECT_EQ(3, manager.GetRespCount());
  EXPECT_EQ((std::vector<std::string>{"response", "response", "response"}), notify.Lines());

  const struct
  {
    long lSerial, lCommId;
    E_CommType eType;
  } expected[] = {{100, 7, ECTRespAuth}, {-1, 8, ECTPushTick}, {101, 7, ECTRespMerchKLine}};
  for (const auto& e : expected)
  {
    std::unique_ptr<CMmiRespNode> node(manager.PeekAndRemoveResp());
    ASSERT_TRUE(node);
    EXPECT_EQ(e.lSerial, node->m_lSerial);
    EXPECT_EQ(e.lCommId, node->m_lCommId);
    ASSERT_TRUE(node->m_pMmiCommResp);
    EXPECT_EQ(e.eType, node->m_pMmiCommResp->m_eCommType);
  }
  EXPECT_EQ(nullptr, manager.PeekAndRemoveResp());

  manager.OnServerResponse(-1, 8, new CMmiPushTick);
  manager.RemoveAllResp();
  EXPECT_EQ(0, manager.GetRespCount());
  manager.OnServerResponse(-1, 8, nullptr);  // nothing to queue
  EXPECT_EQ(0, manager.GetRespCount());
}

TEST_F(DataManagerFixture, LinkNoticesReachTheHub)
{
  manager.OnDataServiceConnected(11);
  manager.OnDataServiceDisconnected(12);
  manager.OnServerConnected(3);
  manager.OnServerDisconnected(4);
  manager.OnServerLongTimeNoRecvData(5, ERCTPackNotComplete);
  manager.OnServerLongTimeNoRecvData(6, ERCTNoDataAtAll);
  EXPECT_EQ((std::vector<std::string>{"service-up 11", "service-down 12", "connected 3", "disconnected 4",
                                      "timeout 5 0", "timeout 6 1"}),
            notify.Lines());
}

TEST_F(DataManagerFixture, RemovedOrReplacedNotifyHearsNothingMore)
{
  CRecordingNotify other;
  manager.RemoveDataManagerNotify(&other);  // not the current one: nothing changes
  manager.OnServerConnected(1);
  manager.SetDataManagerNotify(&other);
  manager.OnServerConnected(2);
  manager.RemoveDataManagerNotify(&other);
  manager.OnServerConnected(3);
  manager.OnServerResponse(-1, 3, new CMmiPushTick);  // still queued without anyone to tell
  EXPECT_EQ(std::vector<std::string>{"connected 1"}, notify.Lines());
  EXPECT_EQ(std::vector<std::string>{"connected 2"}, other.Lines());
  EXPECT_EQ(1, manager.GetRespCount());
}

TEST_F(DataManagerFixture, KLinesTicksAndCompleteQuotesGoToTheOfflineStore)
{
  auto* kline = new CMmiRespMerchKLine;
  kline->m_MerchKLineNode.m_iMarketId = 1000;
  kline->m_MerchKLineNode.m_StrCode = L"000002";
  kline->m_MerchKLineNode.m_eKLineTypeBase = EKTBMinute5;
  kline->m_MerchKLineNode.m_aKLines.SetSize(3);
  manager.OnServerResponse(100, 7, kline);
  auto* empty = new CMmiRespMerchKLine;  // no bars: nothing written
  empty->m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
  manager.OnServerResponse(101, 7, empty);

  auto* sales = new CMmiRespMerchTimeSales;
  sales->m_MerchTimeSales.m_iMarketId = 0;
  sales->m_MerchTimeSales.m_StrCode = L"600000";
  sales->m_MerchTimeSales.m_aTicks.SetSize(2);
  manager.OnServerResponse(102, 7, sales);

  manager.OnServerResponse(103, 7, Prices({{L"600000", 0}, {L"600001", 1}, {L"600002", 0}}));
  auto* push = new CMmiPushPrice;
  auto* pushed = new CRealtimePrice;
  pushed->m_StrCode = L"600003";
  push->m_aRealtimePrices.Add(pushed);
  manager.OnServerResponse(-1, 7, push);

  ASSERT_EQ(1u, store.m_aKLineWrites.size());
  const auto& w = store.m_aKLineWrites[0];
  EXPECT_EQ(1000, w.iMarketId);
  EXPECT_EQ(CString(L"000002"), w.StrCode);
  EXPECT_EQ(CAbsOfflineDataManager::EKTB5Min, w.eType);
  EXPECT_EQ(CAbsOfflineDataManager::EOKTVipData, w.eOffType);
  EXPECT_EQ(3, w.iCount);
  ASSERT_EQ(1u, store.m_aTickWrites.size());
  EXPECT_EQ(CString(L"600000"), store.m_aTickWrites[0].StrCode);
  EXPECT_EQ(2, store.m_aTickWrites[0].iCount);
  // The incremental quote (mode 1) is not a snapshot.
  EXPECT_EQ((std::vector<CString>{L"600000", L"600002", L"600003"}), store.m_aPriceCodes);
  // Everything is still queued for the hub.
  EXPECT_EQ(5, manager.GetRespCount());
}

TEST_F(DataManagerFixture, ServerTimeFollowsTheNewestQuoteStamp)
{
  const int64_t t = 1717210800;  // 2024-06-01 11:00 (Shanghai)
  manager.OnServerResponse(-1, 7, Prices({{L"A", 0}}, t));
  manager.OnServerResponse(-1, 7, Prices({{L"B", 1}}, t - 3600));  // a quiet merchandise: older stamp
  manager.OnServerResponse(-1, 7, Prices({{L"C", 1}}, t));          // the same second again
  manager.OnServerResponse(-1, 7, Prices({{L"D", 1}}, 0));          // no stamp
  manager.OnServerResponse(-1, 7, Prices({{L"E", 1}}, t + 5));
  const std::vector<std::string> times = [&] {
    std::vector<std::string> v;
    for (const std::string& line : notify.Lines())
      if (line.rfind("time ", 0) == 0)
        v.push_back(line);
    return v;
  }();
  EXPECT_EQ((std::vector<std::string>{"time " + std::to_string(t), "time " + std::to_string(t + 5)}), times);
}

TEST_F(DataManagerFixture, RequestsLeftUnansweredMakeOneSlowLinkNotice)
{
  const long answered = Send();
  Send();                                          // on 7, never answered
  Send(CAbsDataManager::ERMDirect, 9);             // on 9, never answered
  manager.OnServerResponse(answered, 7, new CMmiRespRealtimePrice);
  notify.Clear();

  nowMs += CDataManager::kSlowLinkMs - 1;
  manager.CheckSlowLinks();
  EXPECT_TRUE(notify.Lines().empty());
  nowMs += 1;
  manager.CheckSlowLinks();
  EXPECT_EQ((std::vector<std::string>{"timeout 7 2", "timeout 9 2"}), notify.Lines());
  notify.Clear();
  nowMs += CDataManager::kSlowLinkMs;
  manager.CheckSlowLinks();  // those requests were forgotten
  EXPECT_TRUE(notify.Lines().empty());
}

TEST_F(DataManagerFixture, LostOrRestartedConnectionsForgetTheirRequests)
{
  Send(CAbsDataManager::ERMDirect, 3);
  Send(CAbsDataManager::ERMDirect, 4);
  Send(CAbsDataManager::ERMDirect, 5);
  manager.OnServerDisconnected(3);  // a socket thread
  manager.OnCommunicationTimeout(4);  // the hub restarts it
  notify.Clear();
  nowMs += CDataManager::kSlowLinkMs;
  manager.CheckSlowLinks();
  EXPECT_EQ(std::vector<std::string>{"timeout 5 2"}, notify.Lines());
}

TEST_F(DataManagerFixture, AnAnswerBeforeTheRequestIsListedStillSettlesIt)
{
  // The link manager's unpack thread may deliver before RequestCommData has returned.
  comm.m_OnWritten = [this](const T_RequestRet& ret) {
    std::thread([&] { manager.OnServerResponse(ret.iSerialNo, ret.iCommunicationId, new CMmiRespRealtimePrice); })
        .join();
  };
  Send();
  comm.m_OnWritten = nullptr;
  notify.Clear();
  nowMs += CDataManager::kSlowLinkMs;
  manager.CheckSlowLinks();
  EXPECT_TRUE(notify.Lines().empty());
}

TEST_F(DataManagerFixture, ConcurrentAnswersKeepEachConnectionsOrderAndStopAtRemoval)
{
  constexpr int kThreads = 4, kPerThread = 2000;
  std::atomic<bool> removed{false};
  std::atomic<int> lateNotices{0};
  notify.m_OnLine = [&](const std::string&) {
    if (removed.load())
      ++lateNotices;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i)
        manager.OnServerResponse(i, t, new CMmiPushTick);
    });
  // The UI thread drains meanwhile and removes the notify half-way.
  std::vector<long> next(kThreads, 0);
  int taken = 0;
  while (taken < kThreads * kPerThread)
  {
    if (taken == kThreads * kPerThread / 2 && !removed.load())
    {
      manager.RemoveDataManagerNotify(&notify);
      removed = true;
    }
    std::unique_ptr<CMmiRespNode> node(manager.PeekAndRemoveResp());
    if (!node)
    {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(next[node->m_lCommId], node->m_lSerial);
    ++next[node->m_lCommId];
    ++taken;
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(0, lateNotices.load());
  EXPECT_GE(notify.m_iResponses.load(), kThreads * kPerThread / 2 - kThreads);
}

// A K-line request is answered from the store's series at once (an answer queued with its notice) and still goes to
// the server; kinds the store cannot answer, and an empty store, add nothing.
TEST_F(DataManagerFixture, KLineRequestsAreAnsweredFromTheStoreFirst)
{
  for (int i = 0; i < 5; ++i)
  {
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(2024, 1, 2 + i, 0, 0, 0);
    bar.m_fPriceClose = 10.0f + (float)i;
    store.m_aStoredKLines.Add(bar);
  }
  CMmiReqMerchKLine req;
  req.m_iMarketId = 1;
  req.m_StrCode = L"600000";
  req.m_eKLineTypeBase = EKTBDay;
  req.m_eReqType = ERTCountBefore;
  req.m_TimeStart = CGmtTime(2024, 1, 5, 0, 0, 0);
  req.m_iCount = 2;
  CArray<CMmiReqNode*> nodes;
  ASSERT_EQ(1, manager.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
  EXPECT_EQ(1u, comm.m_aCommIds.size());  // the server is asked as before
  ASSERT_EQ(1, manager.GetRespCount());
  ASSERT_EQ(1u, store.m_aKLineReads.size());
  EXPECT_EQ(CAbsOfflineDataManager::EOKTVipData, store.m_aKLineReads[0].eOffType);
  EXPECT_EQ(-2, store.m_aKLineReads[0].iCount);
  CMmiRespNode* node = manager.PeekAndRemoveResp();
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(ECTRespMerchKLine, node->m_pMmiCommResp->m_eCommType);
  const CMerchKLineNode& answer = static_cast<CMmiRespMerchKLine*>(node->m_pMmiCommResp)->m_MerchKLineNode;
  EXPECT_EQ(1, answer.m_iMarketId);
  EXPECT_EQ(CString(L"600000"), answer.m_StrCode);
  EXPECT_EQ(EKTBDay, answer.m_eKLineTypeBase);
  ASSERT_EQ(2, answer.m_aKLines.GetSize());  // the two bars up to the 5th, oldest first
  EXPECT_EQ(CGmtTime(2024, 1, 4, 0, 0, 0), answer.m_aKLines[0].m_TimeCurrent);
  EXPECT_EQ(CGmtTime(2024, 1, 5, 0, 0, 0), answer.m_aKLines[1].m_TimeCurrent);
  delete node;
  const std::vector<std::string> lines = notify.Lines();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("response")));

  // A range request.
  req.m_eReqType = ERTTimeRange;
  req.m_TimeStart = CGmtTime(2024, 1, 3, 0, 0, 0);
  req.m_TimeEnd = CGmtTime(2024, 1, 4, 0, 0, 0);
  ASSERT_EQ(1, manager.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
  ASSERT_EQ(1, manager.GetRespCount());
  node = manager.PeekAndRemoveResp();
  EXPECT_EQ(2, static_cast<CMmiRespMerchKLine*>(node->m_pMmiCommResp)->m_MerchKLineNode.m_aKLines.GetSize());
  delete node;

  // Bars after a time, and an empty store: nothing from the store.
  req.m_eReqType = ERTCountAfter;
  manager.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1);
  EXPECT_EQ(0, manager.GetRespCount());
  store.m_aStoredKLines.RemoveAll();
  req.m_eReqType = ERTCountBefore;
  manager.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1);
  EXPECT_EQ(0, manager.GetRespCount());

  // Without a link the store still answers.
  CKLine bar;
  bar.m_TimeCurrent = CGmtTime(2024, 1, 2, 0, 0, 0);
  store.m_aStoredKLines.Add(bar);
  CDataManager offline(nullptr, store);
  EXPECT_EQ(0, offline.RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
  EXPECT_EQ(1, offline.GetRespCount());
}

}  // namespace
