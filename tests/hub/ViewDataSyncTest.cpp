// Market synchronisation of the data hub: the queue, the two market answers, the block list and a
// market whose answers never come.
#include <gtest/gtest.h>

#include "hub/ViewData.h"
#include "platform/gui/MessageBox.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

class ViewDataSyncTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    hub->SetTickSource([this] { return ticks; });
    owner.hub = hub.get();
    BuildModel(hub->m_MerchManager, {{0, {L"600000"}}, {1000, {L"000002"}}, {2002, {L"00700"}}});
    T_ViewDataHooks hooks;
    hooks.LoginDialogExists = [] { return true; };
    hooks.ShowLoginStatus = [this](const CString& text) { status.push_back(text); };
    hooks.SendBlockListRequest = [this] {
      ++blockListRequests;
      waitingBlockList = true;
    };
    hooks.IsWaitingBlockList = [this] { return waitingBlockList; };
    hooks.ParseBlockList = [this](const CMmiCommBase*) {
      waitingBlockList = false;
      return true;
    };
    hooks.EndBlockListWait = [this] { waitingBlockList = false; };
    hub->SetHooks(hooks);
    hub->m_eLoginState = CViewData::ELSLogining;
  }
  void TearDown() override
  {
    Drain();
    owner.hub = nullptr;
    hub.reset();
    owner.DestroyWindow();
  }
  CMarket* Market(int id)
  {
    CMarket* market = nullptr;
    hub->m_MerchManager.FindMarket(id, market);
    return market;
  }
  void QueueAll()
  {
    for (int id : {0, 1000, 2002})
      hub->QueueMarketRequest(Market(id));
  }
  // Answers both requests of a market, through the pump.
  void Answer(int id)
  {
    auto* info = new CMmiRespMarketInfo();
    auto* record = new CMarketInfo();
    record->m_iMarketId = id;
    info->m_aMarketInfos.Add(record);
    auto* merchs = new CMmiRespMerchInfo();
    merchs->m_iMarketId = id;
    auto* merch = new CMerchInfo();
    merch->m_iMarketId = id;
    merch->m_StrCode = L"NEW";
    merchs->m_aMerchInfos.Add(merch);
    manager.Queue(info);
    manager.Queue(merchs);
    hub->PumpDataResponses();
    hub->PumpDataResponses();
  }
  int MarketRequestsFor(int id) const
  {
    int n = 0;
    for (const SentRequest& s : manager.requests)
      if ((s.type == ECTReqMarketInfo || s.type == ECTReqMerchInfo) && s.marketId == id)
        ++n;
    return n;
  }

  OwnerWnd owner;
  FakeDataManager manager;
  std::unique_ptr<CViewData> hub;
  DWORD ticks = 5000;
  std::vector<CString> status;
  int blockListRequests = 0;
  bool waitingBlockList = false;
};

TEST_F(ViewDataSyncTest, AllMarketsAnsweredThenTheBlockListEndsTheLogin)
{
  QueueAll();
  hub->QueueMarketRequest(Market(0));  // queued twice, requested once
  hub->SendQueuedMarketRequests();
  EXPECT_EQ(MarketRequestsFor(0), 2);
  EXPECT_EQ(hub->GetMarketsInFlight().size(), 3u);
  EXPECT_EQ(Market(0)->m_ReqMarketInfo.m_iPending, 1);

  // Market information alone does not finish a market that waits for its list.
  auto* info = new CMmiRespMarketInfo();
  auto* record = new CMarketInfo();
  record->m_iMarketId = 0;
  info->m_aMarketInfos.Add(record);
  manager.Queue(info);
  hub->PumpDataResponses();
  EXPECT_EQ(Market(0)->m_bInfoReady, 0);

  for (int id : {0, 1000, 2002})
    Answer(id);
  EXPECT_EQ(Market(0)->m_bInfoReady, 1);
  EXPECT_EQ(Market(0)->m_aMerchs.size(), 2u);  // 600000 kept, NEW added
  EXPECT_TRUE(hub->GetMarketsInFlight().empty());
  EXPECT_EQ(blockListRequests, 1);
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);

  auto* blocks = new CMmiRespLogicBlockFile();
  manager.Queue(blocks);
  hub->PumpDataResponses();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
  EXPECT_EQ(hub->m_MerchManager.m_bMarketsReady, 1);
  EXPECT_EQ(owner.Count(UM_ViewData_AllMarketsReady), 1);
  EXPECT_EQ(status.back(), L"提示：同步所有市场完成！");

  // Only in state 4: a second end changes nothing.
  hub->OnAllMarketsSynchronised();
  EXPECT_EQ(owner.Count(UM_ViewData_AllMarketsReady), 1);
  // A block list after the wait is over is ignored.
  manager.Queue(new CMmiRespLogicBlockFile());
  hub->PumpDataResponses();
  EXPECT_EQ(owner.Count(UM_ViewData_AllMarketsReady), 1);
}

// The block-list step loads the user's groups, whose damaged file is told in a box. While the user reads it
// (a minute here) the login's time limits hold: the quiet watch, the connect watchdog and the block list's own
// time-out. After the box the login goes on and ends with the block list.
TEST_F(ViewDataSyncTest, ABoxReadDuringTheBlockListStepHoldsTheLoginsTimeLimits)
{
  T_ViewDataHooks hooks = hub->GetHooks();
  const auto request = hooks.SendBlockListRequest;
  hooks.SendBlockListRequest = [&] {
    ::MessageBox(nullptr, L"“user_blocks.xml”无法读取，原文件已保留为“user_blocks.xml.broken-1”。", nullptr, MB_OK);
    request();
  };
  hub->SetHooks(hooks);
  bool read = false;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    read = true;
    EXPECT_TRUE(CViewData::IsLoginClockHeld());
    for (int second = 0; second < 60; ++second) {
      ticks += 1000;
      hub->OnLoginWatch();
      hub->OnConnectWatchdog();
      hub->OnHubMessage(UM_ViewData_BlockListTimeout, 0, 0);
    }
    EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);
    return IDOK;
  });
  QueueAll();
  hub->SendQueuedMarketRequests();
  for (int id : {0, 1000, 2002})
    Answer(id);
  platform::SetMessageBoxHook(nullptr);
  ASSERT_TRUE(read);
  EXPECT_FALSE(CViewData::IsLoginClockHeld());
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);
  EXPECT_EQ(owner.Count(UM_ViewData_LoginFailure), 0);
  EXPECT_EQ(status.back(), L"提示：开始同步板块列表信息");
  // The quiet time starts again with the box closed.
  ticks += CViewData::kLoginQuietMs - 1000;
  hub->OnLoginWatch();
  EXPECT_EQ(owner.Count(UM_ViewData_LoginFailure), 0);
  manager.Queue(new CMmiRespLogicBlockFile());
  hub->PumpDataResponses();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
  EXPECT_EQ(owner.Count(UM_ViewData_AllMarketsReady), 1);
}

// A login reset while the block-list step's hooks ran (a lost server while the user read a box) ends that step:
// the failure stays on the status line and no block-list wait starts for a login that is gone.
TEST_F(ViewDataSyncTest, ALoginResetDuringTheBlockListStepEndsThatStep)
{
  T_ViewDataHooks hooks = hub->GetHooks();
  int initialised = 0;
  hooks.SendBlockListRequest = [&] { hub->ResetLogin(); };
  hooks.OnMarketsInitialised = [&] { ++initialised; };
  hub->SetHooks(hooks);
  QueueAll();
  hub->SendQueuedMarketRequests();
  for (int id : {0, 1000, 2002})
    Answer(id);
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSNotLogin);
  EXPECT_EQ(initialised, 0);
  for (const CString& text : status) EXPECT_NE(text, L"提示：开始同步板块列表信息");
}

TEST_F(ViewDataSyncTest, OneMarketAtATimeWhenTheWholeQueueIsNotSent)
{
  hub->SetSendWholeQueue(false);
  QueueAll();
  hub->SendQueuedMarketRequests();
  EXPECT_EQ(MarketRequestsFor(0), 2);
  EXPECT_EQ(MarketRequestsFor(1000), 0);
  Answer(0);
  EXPECT_EQ(MarketRequestsFor(1000), 2);
  EXPECT_EQ(MarketRequestsFor(2002), 0);
}

TEST_F(ViewDataSyncTest, AStuckMarketIsRetriedThenReportedAndTheOthersGoOn)
{
  hub->SetSendWholeQueue(false);
  QueueAll();
  hub->SendQueuedMarketRequests();
  Answer(0);
  ASSERT_EQ(hub->GetMarketsInFlight().size(), 1u);
  ASSERT_EQ(hub->GetMarketsInFlight()[0], Market(1000));

  // Not overdue yet: nothing happens.
  ticks += CViewData::kMarketSyncTimeoutMs - 1;
  hub->CheckStuckMarkets();
  EXPECT_EQ(MarketRequestsFor(1000), 2);
  for (int retry = 1; retry <= CViewData::kMarketSyncMaxRetries; ++retry)
  {
    ticks += CViewData::kMarketSyncTimeoutMs;
    hub->CheckStuckMarkets();
    EXPECT_EQ(MarketRequestsFor(1000), 2 + 2 * retry);
    EXPECT_EQ(MarketRequestsFor(2002), 0);
  }
  ticks += CViewData::kMarketSyncTimeoutMs;
  hub->CheckStuckMarkets();
  ASSERT_EQ(hub->GetFailedMarkets().size(), 1u);
  EXPECT_EQ(hub->GetFailedMarkets()[0], Market(1000));
  EXPECT_EQ(status.back(), L"同步 M1000 市场信息失败");
  // The queue moved on.
  EXPECT_EQ(MarketRequestsFor(2002), 2);
  Answer(2002);
  EXPECT_EQ(blockListRequests, 1);
  // The block list does not come either: its time-out ends the login.
  hub->OnHubMessage(UM_ViewData_BlockListTimeout, 0, 0);
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
}

TEST_F(ViewDataSyncTest, TheLastMarketGivenUpStartsTheBlockList)
{
  QueueAll();
  hub->SendQueuedMarketRequests();
  Answer(0);
  Answer(2002);
  for (int i = 0; i <= CViewData::kMarketSyncMaxRetries; ++i)
  {
    ticks += CViewData::kMarketSyncTimeoutMs;
    hub->CheckStuckMarkets();
  }
  EXPECT_EQ(hub->GetFailedMarkets().size(), 1u);
  EXPECT_EQ(blockListRequests, 1);
}

TEST_F(ViewDataSyncTest, ANewTradingDayResynchronisesAndViewsRequestAgain)
{
  QueueAll();
  hub->SendQueuedMarketRequests();
  for (int id : {0, 1000, 2002})
    Answer(id);
  manager.Queue(new CMmiRespLogicBlockFile());
  hub->PumpDataResponses();
  ASSERT_EQ(hub->m_MerchManager.m_bMarketsReady, 1);

  FakeView view;
  CMerch* merch = nullptr;
  hub->m_MerchManager.FindMerch(L"600000", 0, merch);
  view.Attend(merch, EDSTPrice);
  hub->AddIoView(&view);
  manager.requests.clear();
  hub->QueueMarketRequest(Market(0));
  hub->SendQueuedMarketRequests();
  view.log.clear();
  Answer(0);
  EXPECT_EQ(view.Count(L"force-request"), 1);
  EXPECT_TRUE(hub->GetMarketsInFlight().empty());
}

TEST_F(ViewDataSyncTest, MarketsSynchronisedBeforeTheClockWasKnownAreNotSynchronisedAgain)
{
  QueueAll();
  hub->SendQueuedMarketRequests();
  for (int id : {0, 1000, 2002})
    Answer(id);
  manager.Queue(new CMmiRespLogicBlockFile());
  hub->PumpDataResponses();
  ASSERT_EQ(hub->m_MerchManager.m_bMarketsReady, 1);
  // Every market trades on 3, 4 and 7 June 2015 from 09:30, initialised at 09:00.
  for (int id : {0, 1000, 2002})
  {
    CMarket* m = Market(id);
    m->m_iTimeInit = 540;
    m->m_aOpenCloseTimes.RemoveAll();
    m->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    m->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    for (int d : {3, 4, 7})
      m->m_aRecentTradingDays.Add(CGmtTime(2015, 6, d, 0, 0, 0));
  }
  ASSERT_LT(Market(0)->m_TimeLastInit.GetTime(), 946684800);  // stamped before the first quote

  // A priced merchandise of market 0, its price request recorded as current.
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 1; };
  hub->SetHooks(hooks);
  CMerch* merch = nullptr;
  hub->m_MerchManager.FindMerch(L"NEW", 0, merch);
  ASSERT_NE(merch, nullptr);
  merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  merch->m_pRealtimePrice->m_fPriceNew = 10;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = 0;
  price.m_StrCode = L"NEW";
  hub->RequestViewData(&price, -1);
  ASSERT_EQ(hub->GetPricePushMap().count(merch), 1u);

  // The first quotes bring the clock: the markets keep their data and take the new stamp.
  const CGmtTime now(2015, 6, 4, 10, 0, 0);
  hub->SetServerTimeForTest(now);
  manager.requests.clear();
  hub->CheckMarketsNewDay();
  for (int id : {0, 1000, 2002})
  {
    EXPECT_EQ(MarketRequestsFor(id), 0) << id;
    EXPECT_EQ(Market(id)->m_TimeLastInit, now) << id;
  }
  EXPECT_EQ(merch->m_pRealtimePrice->m_fPriceNew, 10);

  // The next trading day's initialisation empties the prices; the emptied record is asked for again.
  hub->SetServerTimeForTest(CGmtTime(2015, 6, 7, 9, 0, 5));
  hub->CheckMarketsNewDay();
  EXPECT_EQ(MarketRequestsFor(0), 2);
  EXPECT_EQ(merch->m_pRealtimePrice->m_fPriceNew, 0);
  EXPECT_EQ(hub->GetPricePushMap().count(merch), 0u);
}

}  // namespace
