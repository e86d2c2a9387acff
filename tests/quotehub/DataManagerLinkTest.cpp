// The market-data manager as the real link manager's notify object, against the simulator's quote server
// on a free loopback port: the hub's part (authentication on connect, requests, draining) is played by
// the test on its own thread. The offline store is the real one, in a temporary working folder.

#include "libs/quotehub/DataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "libs/linkhub/CommManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/MmiCommBasePlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "tests/quotehub/DataManagerTestSupport.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

namespace fs = std::filesystem;
using quotetest::CRecordingNotify;

constexpr int kServiceId = 1;
constexpr int kGroup = 3;

// A service directory of one service (every data kind of market 0) on one quote server.
class CTestDirectory : public auth::iServiceDispose
{
public:
  explicit CTestDirectory(int iPort) : m_iPort(iPort) {}

  void FreeBuffer(void* buffer) override { std::free(buffer); }
  void GetUserInfo(auth::_UserInfo* out) override
  {
    std::memset(out, 0, sizeof(*out));
    out->Gp = kGroup;
  }
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { Empty(out, count); }
  void GetMarketList(auth::_MarketInfo** out, int* count) override
  {
    auto* market = (auth::_MarketInfo*)std::calloc(1, sizeof(auth::_MarketInfo));
    market->M = 0;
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
    auto* server = (auth::_ServerInfo*)std::calloc(1, sizeof(auth::_ServerInfo));
    server->ID = 1;
    server->TY = auth::EST_Quote;
    std::wcscpy(server->Na, L"quote");
    std::wcscpy(server->IP, L"127.0.0.1");
    server->Port = m_iPort;
    server->GP = kGroup;
    *out = server;
    *count = 1;
  }
  bool HasRight(int market, int, int) override { return market == 0; }
  int GetServiceId(int market, int) override { return market == 0 ? kServiceId : -1; }
  int GetUserDataIdList(int** out) override { return Empty(out); }
  int GetOrgDataIdList(int** out) override { return Empty(out); }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return Empty(out); }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return Empty(out); }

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
  int m_iPort;
};

struct DataManagerLinkFixture : ::testing::Test
{
  DataManagerLinkFixture()
  {
    const fs::path parent = fs::temp_directory_path() / ("quotehub-link-" + std::to_string(std::random_device()()));
    m_folder = parent;
    m_oldFolder = fs::current_path();
    fs::create_directories(parent / "work");
    fs::current_path(parent / "work");

    T_SimMarketSettings settings;
    settings.Quote.PushIntervalMs = 200;
    m_data = std::make_unique<CSimMarketData>(settings);
    m_sim = std::make_unique<CMarketSim>((parent / "sim").string());
    m_sim->Add(std::make_unique<CQuoteServer>(*m_sim, "quote", m_data->Answers(), settings.Quote));
    std::string error;
    EXPECT_TRUE(m_sim->Start({}, error)) << error;
    m_sim->StartThread();
    m_directory = std::make_unique<CTestDirectory>(m_sim->PortOf("quote"));

    // The document's order: store, data manager, link manager with the data manager as its notify object.
    m_store = std::make_unique<COfflineDataManager>();
    EXPECT_EQ(1u, m_store->Construct());
    m_manager = std::make_unique<CDataManager>(nullptr, *m_store);
    EXPECT_NE(0, m_manager->Construct());
    m_manager->SetDataManagerNotify(&m_notify);
    m_comm = std::make_unique<CCommManager>(*m_manager, m_directory.get());
    m_manager->SetCommManager(m_comm.get());
  }

  ~DataManagerLinkFixture() override
  {
    // The document's teardown order: the hub lets go, then the link manager, then the data manager.
    m_manager->RemoveDataManagerNotify(&m_notify);
    m_comm.reset();
    m_manager.reset();
    m_sim->Stop();
    m_store.reset();  // saves its queued quotes inside the working folder
    fs::current_path(m_oldFolder);
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }

  // Connects and authenticates connection 1 as the hub does; the authentication answer is drained.
  void Login()
  {
    m_comm->InitAllService(CProxyInfo(), L"demo", L"demo123");
    m_comm->StartAllService(0);
    ASSERT_TRUE(m_notify.WaitForLine("connected 1"));
    CMmiReqAuth auth;
    auth.m_StrUserName = L"demo";
    auth.m_StrUserPwd = L"demo123";
    CArray<CMmiReqNode*> nodes;
    ASSERT_EQ(1, m_manager->RequestData(&auth, nodes, CAbsDataManager::ERMDirect, 1));
    ASSERT_EQ(1, nodes.GetSize());
    const long serial = nodes[0]->m_lSerial;
    ASSERT_TRUE(m_notify.WaitForLine("service-up " + std::to_string(kServiceId)));
    ASSERT_TRUE(m_notify.WaitForResponses(1));
    std::unique_ptr<CMmiRespNode> answer(m_manager->PeekAndRemoveResp());
    ASSERT_TRUE(answer);
    EXPECT_EQ(ECTRespAuth, answer->m_pMmiCommResp->m_eCommType);
    EXPECT_EQ(serial, answer->m_lSerial);
    EXPECT_EQ(1, answer->m_lCommId);
    // The market state the server sends after every login, unasked, under the login's serial.
    ASSERT_TRUE(m_notify.WaitForResponses(2));
    std::unique_ptr<CMmiRespNode> state(m_manager->PeekAndRemoveResp());
    ASSERT_TRUE(state);
    ASSERT_EQ(ECTRespPlugIn, state->m_pMmiCommResp->m_eCommType);
    EXPECT_EQ(EPTRespDapanState, static_cast<const CMmiCommBasePlugIn*>(state->m_pMmiCommResp)->m_ePlugInType);
  }

  // Sends one routed request; its serial.
  long Send(CMmiCommBase& req)
  {
    CArray<CMmiReqNode*> nodes;
    EXPECT_EQ(1, m_manager->RequestData(&req, nodes, CAbsDataManager::ERMRoute, -1));
    if (nodes.GetSize() != 1)
      return -1;
    EXPECT_EQ(1, nodes[0]->m_lCommId);
    EXPECT_EQ(req.m_eCommType, nodes[0]->m_eReqType);
    return nodes[0]->m_lSerial;
  }

  static CMmiReqMerchKLine KLineRequest(E_KLineTypeBase eKind, int iCount)
  {
    CMmiReqMerchKLine req;
    req.m_iMarketId = 0;
    req.m_StrCode = L"000001";
    req.m_eKLineTypeBase = eKind;
    req.m_eReqType = ERTCountBefore;
    req.m_iCount = iCount;
    return req;
  }

  fs::path m_folder, m_oldFolder;
  std::unique_ptr<CSimMarketData> m_data;
  std::unique_ptr<CMarketSim> m_sim;
  std::unique_ptr<CTestDirectory> m_directory;
  std::unique_ptr<COfflineDataManager> m_store;
  CRecordingNotify m_notify;
  std::unique_ptr<CDataManager> m_manager;
  std::unique_ptr<CCommManager> m_comm;
};

TEST_F(DataManagerLinkFixture, RoutesRequestsAndQueuesTheAnswersInOrder)
{
  Login();
  if (HasFatalFailure())
    return;

  CMmiReqMerchKLine days = KLineRequest(EKTBDay, 30);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 0;
  price.m_StrCode = L"000001";
  CMmiReqMerchKLine minutes = KLineRequest(EKTBMinute, 20);
  const long serials[] = {Send(days), Send(price), Send(minutes)};
  const E_CommType types[] = {ECTRespMerchKLine, ECTRespRealtimePrice, ECTRespMerchKLine};

  ASSERT_TRUE(m_notify.WaitForResponses(5));
  std::vector<std::unique_ptr<CMmiRespNode>> answers;
  while (CMmiRespNode* node = m_manager->PeekAndRemoveResp())
    answers.emplace_back(node);
  ASSERT_EQ(3u, answers.size());
  for (size_t i = 0; i < 3; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(serials[i], answers[i]->m_lSerial);
    EXPECT_EQ(1, answers[i]->m_lCommId);
    EXPECT_EQ(types[i], answers[i]->m_pMmiCommResp->m_eCommType);
  }

  // The K-lines went into the offline store on their way to the queue, all but the newest bar, which may
  // still be forming.
  const auto& dayNode = static_cast<const CMmiRespMerchKLine&>(*answers[0]->m_pMmiCommResp).m_MerchKLineNode;
  ASSERT_GT(dayNode.m_aKLines.GetSize(), 1);
  CArray<CKLine, CKLine> stored;
  m_store->ReadOfflineKLines(0, L"000001", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTVipData,
                            stored);
  ASSERT_EQ(dayNode.m_aKLines.GetSize() - 1, stored.GetSize());
  for (INT_PTR i = 0; i < stored.GetSize(); ++i)
    EXPECT_EQ(dayNode.m_aKLines[i].m_TimeCurrent, stored[i].m_TimeCurrent);
  EXPECT_TRUE(fs::exists("vipdata/0/000001/0_000001.day"));

  // The quote carried the server's clock.
  bool bTime = false;
  for (const std::string& line : m_notify.Lines())
    bTime = bTime || line.rfind("time ", 0) == 0;
  EXPECT_TRUE(bTime);
}

TEST_F(DataManagerLinkFixture, PushesFollowTheirRegistration)
{
  Login();
  if (HasFatalFailure())
    return;
  CMmiRegisterPushPrice reg;
  reg.m_iMarketId = 0;
  reg.m_StrCode = L"000001";
  // Registrations go on the connection that holds the merchandise's price service (mode 0 with an id).
  CArray<CMmiReqNode*> nodes;
  ASSERT_EQ(1, m_manager->RequestData(&reg, nodes, CAbsDataManager::ERMRoute, 1));
  const long serial = nodes[0]->m_lSerial;
  // The registration's answer, then at least one pushed quote.
  ASSERT_TRUE(m_notify.WaitForResponses(4));
  std::unique_ptr<CMmiRespNode> first(m_manager->PeekAndRemoveResp());
  ASSERT_TRUE(first);
  EXPECT_EQ(serial, first->m_lSerial);
  bool bPush = false;
  while (std::unique_ptr<CMmiRespNode> node{m_manager->PeekAndRemoveResp()})
  {
    if (node->m_pMmiCommResp->m_eCommType == ECTPushPrice)
    {
      bPush = true;
      EXPECT_EQ(-1, node->m_lSerial);
    }
  }
  EXPECT_TRUE(bPush);
}

TEST_F(DataManagerLinkFixture, RequestsWaitForAnAuthenticatedServer)
{
  m_comm->InitAllService(CProxyInfo(), L"demo", L"demo123");
  m_comm->StartAllService(0);
  ASSERT_TRUE(m_notify.WaitForLine("connected 1"));
  // Connected but not authenticated: routed and direct requests find no server.
  CMmiReqMerchKLine days = KLineRequest(EKTBDay, 5);
  CArray<CMmiReqNode*> nodes;
  EXPECT_EQ(0, m_manager->RequestData(&days, nodes, CAbsDataManager::ERMRoute, -1));
  EXPECT_EQ(0, m_manager->RequestData(&days, nodes, CAbsDataManager::ERMDirect, 1));
  // A market outside the user's rights has no service.
  days.m_iMarketId = 1000;
  EXPECT_EQ(0, m_manager->RequestData(&days, nodes, CAbsDataManager::ERMRoute, -1));
  EXPECT_EQ(0, nodes.GetSize());
}

}  // namespace
