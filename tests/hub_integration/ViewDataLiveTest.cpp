// The data hub, the market-data manager and the quote link manager against marketsim's quote server:
// the markets are synchronised and the hub keeps a live model of prices.
#include <gtest/gtest.h>

#include <filesystem>

#include "hub/ViewData.h"
#include "libs/linkhub/CommManager.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "tests/linkhub_runtime/TestDirectory.h"

using namespace hubtest;

namespace {

constexpr int kPriceService = 100;   // data bit 8
constexpr int kMarketService = 101;  // data bit 1

class ViewDataLiveTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_previous = std::filesystem::current_path();
    m_folder = std::filesystem::temp_directory_path() / ("vdata_live_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
  }
  void TearDown() override
  {
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
  }
  std::filesystem::path m_previous, m_folder;
};

TEST_F(ViewDataLiveTest, SynchronisesTheMarketsAndKeepsLivePrices)
{
  CSimHarness::Options options;
  options.quoteServers = 1;
  CSimHarness sim(options);
  CTestDirectory directory;
  for (int market : {0, 1000})
  {
    directory.AddService(kPriceService, market, 8, {CTestDirectory::Server(sim.QuotePort(0))});
    directory.AddService(kMarketService, market, 1, {CTestDirectory::Server(sim.QuotePort(0))});
    directory.AddMarketRight(market);
  }

  COfflineDataManager offline;
  CDataManager dataManager(nullptr, offline);
  ASSERT_NE(dataManager.Construct(), 0);
  CCommManager commManager(dataManager, &directory);
  dataManager.SetCommManager(&commManager);

  hubtest::AuthOwnerWnd owner;
  ASSERT_TRUE(owner.Make());
  CViewData hub(&dataManager, &offline, &directory, owner.m_hWnd);
  owner.hub = &hub;
  BuildModel(hub.m_MerchManager, {{0, {}}, {1000, {}}});
  bool blockListAsked = false;
  T_ViewDataHooks hooks;
  hooks.SendBlockListRequest = [&] { blockListAsked = true; };
  hooks.GetActiveServiceList = [&](std::vector<T_ActiveService>& out) {
    CArray<T_TinyServiceInfo, T_TinyServiceInfo&> active;
    commManager.GetActiveServiceList(active);
    out.clear();
    for (int i = 0; i < active.GetSize(); ++i)
    {
      T_ActiveService s;
      s.m_iServiceId = active[i].iServiceId;
      for (int j = 0; j < active[i].aCommunicationIds.GetSize(); ++j)
        s.m_aCommIds.push_back(active[i].aCommunicationIds[j]);
      out.push_back(s);
    }
  };
  hub.SetHooks(hooks);
  hub.m_eLoginState = CViewData::ELSLogining;

  commManager.InitAllService(CProxyInfo(), L"demo", L"demo123");
  commManager.StartAllService(0);
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_ServiceConnected) >= 2; }));

  for (int market : {0, 1000})
  {
    CMarket* m = nullptr;
    hub.m_MerchManager.FindMarket(market, m);
    hub.QueueMarketRequest(m);
  }
  hub.SendQueuedMarketRequests();
  const bool synchronised = ProcessUntil([&] { return blockListAsked; });
  for (int market : {0, 1000})
  {
    CMarket* m = nullptr;
    hub.m_MerchManager.FindMarket(market, m);
    if (!synchronised)
      ADD_FAILURE() << "market " << market << " ready " << m->m_bInfoReady << " info " << m->m_ReqMarketInfo.m_iPending
                    << "/" << m->m_ReqMarketInfo.m_iReqId << " list " << m->m_ReqMerchInfo.m_iPending << "/"
                    << m->m_ReqMerchInfo.m_iReqId << " merchs " << m->m_aMerchs.size() << " pumped "
                    << hub.GetAnswersPumped() << " responses " << owner.Count(UM_ViewData_Response);
  }
  ASSERT_TRUE(synchronised);
  // The block list's time-out ends the login (no block list is asked for here).
  hub.OnBlockListTimeout();
  ASSERT_EQ(hub.m_eLoginState.load(), CViewData::ELSLoginSuccess);
  CMarket* shanghai = nullptr;
  hub.m_MerchManager.FindMarket(0, shanghai);
  ASSERT_FALSE(shanghai->m_aMerchs.empty());
  EXPECT_EQ(shanghai->m_bInfoReady, 1);

  CMerch* watched = shanghai->m_aMerchs.front().get();
  CArray<CMerch*, CMerch*> bar;
  bar.Add(watched);
  hub.SetStatusBarMerchs(bar);
  hub.RequestStatusBarPrices();
  ASSERT_TRUE(ProcessUntil([&] { return watched->m_pRealtimePrice != nullptr; }));

  FakeView view;
  view.Attend(watched, EDSTPrice);
  hub.AddIoView(&view);
  hub.RebuildPushRegistrations();
  ASSERT_FALSE(hub.GetPricePushMap().empty());
  ASSERT_TRUE(ProcessUntil([&] { return view.Count(L"price " + watched->m_StrCode) >= 3; }, 20000));

  hub.RemoveIoView(&view);
  owner.hub = nullptr;
  commManager.StopAllService();
}

}  // namespace
