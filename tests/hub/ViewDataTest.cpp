/*
 * Exercises the data hub on its own, with a fake data manager on one side and fake views,
 * listeners and an owner window on the other. An answer put in with Deliver or Queue is taken by
 * the hub's pump, applied to the merchandise model and announced by messages to the owner window,
 * whose handling leaves lines in the views' logs. In the other direction, RequestViewData and the
 * push registration methods leave records in manager.requests, which the tests read by type. Tests
 * that check the model can call the pump directly, while those that check posted messages need
 * ProcessUntil to run the message loop. The login state matters to the order of calls, because it
 * decides how many answers one pump takes.
 */
#include "hub/ViewData.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "tests/common/PrintCString.h"
#include "libs/storehub/OfflineDataManager.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// Adds nothing to HubFixture and serves to group the tests under one name. The hub, manager,
// owner, ticks and Merch used throughout are inherited from that base.
class ViewDataTest : public HubFixture
{
};

// Follows two answers from a foreign thread to the windows' thread and checks who hears of them: a
// view by the merchandise and data types it attends, a listener by the request type it was built
// with.
TEST_F(ViewDataTest, AnswersFromALibraryThreadReachTheViewsThroughTheOwnerWindow)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  CMerch* a = Merch(0, L"600000");
  FakeView priceView, klineView, otherView;
  priceView.Attend(a, EDSTPrice);
  klineView.Attend(a, EDSTKLine);
  hub->AddIoView(&priceView);
  hub->AddIoView(&klineView);
  hub->AddIoView(&otherView);
  FakeListener listener(ECTReqRealtimePrice), klineOnly(ECTReqMerchKLine);
  hub->AddViewDataListner(&listener);
  hub->AddViewDataListner(&klineOnly);

  // The thread does no more than deliver. It is joined before this thread runs any message loop,
  // so Deliver must not wait for the owner window to handle something; if it did, join would never
  // return.
  std::thread library([&] {
    auto* answer = new CMmiRespRealtimePrice();
    answer->m_aRealtimePrices.Add(MakePrice(0, L"600000", 10.5f, 1000));
    manager.Deliver(answer, 3, 77);
    auto* kline = new CMmiRespMerchKLine();
    kline->m_MerchKLineNode.m_iMarketId = 0;
    kline->m_MerchKLineNode.m_StrCode = L"600000";
    kline->m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
    CKLine bar;
    bar.m_TimeCurrent = CGmtTime(86400 * 100);
    bar.m_fPriceClose = 10;
    kline->m_MerchKLineNode.m_aKLines.Add(bar);
    manager.Deliver(kline, 3, 78);
  });
  library.join();
  // Both log lines are awaited together because price and K-line travel as separate answers. The
  // checks for things that must not arrive come afterwards, when both answers have been through
  // the views.
  ASSERT_TRUE(ProcessUntil([&] { return priceView.Count(L"price 600000") == 1 && klineView.Count(L"kline 600000") == 1; }));
  EXPECT_EQ(otherView.log.size(), 0u);
  EXPECT_EQ(priceView.Count(L"kline 600000"), 0);
  EXPECT_EQ(listener.priceUpdates, 1);
  EXPECT_EQ(listener.priceAnswerMerchs, 1);
  EXPECT_EQ(klineOnly.priceUpdates, 0);
  EXPECT_EQ(klineOnly.klines, 1);
  EXPECT_EQ(klineOnly.lastKLineSerial, 78);  // the answer's serial reaches the listener
  EXPECT_EQ(listener.klines, 0);
  ASSERT_NE(a->m_pRealtimePrice, nullptr);
  EXPECT_FLOAT_EQ(a->m_pRealtimePrice->m_fPriceNew, 10.5f);
  EXPECT_EQ(hub->GetAnswersPumped(), 2);
}

// One attending view that needs the detail changes the message for the whole push: both records go
// out as UM_ViewData_PriceDetailUpdate and none as UM_ViewData_PriceUpdate. The plain view still
// gets its ordinary price line from that message.
TEST_F(ViewDataTest, PushedPriceCarriesADetailCopyThatIsFreedWithOrWithoutViews)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  CMerch* a = Merch(0, L"600000");
  FakeView detailView, plainView;
  detailView.needDetail = true;
  detailView.Attend(a, EDSTPrice);
  plainView.Attend(a, EDSTPrice);
  hub->AddIoView(&detailView);
  hub->AddIoView(&plainView);
  auto* push = new CMmiPushPrice();
  push->m_aRealtimePrices.Add(MakePrice(0, L"600000", 11, 2000));
  push->m_aRealtimePrices.Add(MakePrice(0, L"600001", 12, 2000));  // nobody attends: its copy is freed too
  manager.Deliver(push);
  // One message is expected for each price record, so two here, although 600001 has no attending
  // view. Waiting for both ensures the second copy has also reached its handler before the test
  // ends.
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_PriceDetailUpdate) == 2; }));
  EXPECT_EQ(detailView.Count(L"price-detail 600000"), 1);
  EXPECT_EQ(plainView.Count(L"price 600000"), 1);
  EXPECT_EQ(owner.Count(UM_ViewData_PriceUpdate), 0);
}

// Covers the three moments a window can change: replaced before an answer comes, destroyed with
// messages still queued, and already gone when the next push is applied.
TEST_F(ViewDataTest, MessagesFollowTheOwnerWindowAndAreDroppedSafelyWhenItIsGone)
{
  OwnerWnd second;
  ASSERT_TRUE(second.Make());
  second.hub = hub.get();
  hub->SetOwnerWindow(second.m_hWnd);
  manager.Deliver(new CMmiRespRealtimeTick());
  ASSERT_TRUE(ProcessUntil([&] { return second.Count(UM_ViewData_Response) == 1; }));
  EXPECT_EQ(owner.Count(UM_ViewData_Response), 0);

  // Queued detail copies whose window goes away before they arrive are freed by the registered deleter,
  // and posts to a window that is gone are refused (the hub frees what it would have sent).
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  auto* push = new CMmiPushPrice();
  push->m_aRealtimePrices.Add(MakePrice(0, L"600000", 11, 2000));
  manager.Queue(push);
  // The pump is called directly and the window is destroyed with no message loop in between, so
  // whatever this pump posted is still waiting in the queue when the window goes. Processing
  // messages first would lose the case.
  hub->PumpDataResponses();
  second.DestroyWindow();
  Drain();
  auto* push2 = new CMmiPushPrice();
  push2->m_aRealtimePrices.Add(MakePrice(0, L"600000", 12, 2001));
  manager.Queue(push2);
  hub->PumpDataResponses();
  // The three are the tick answer and the two pushes. The last one counts too, since pumping an
  // answer does not depend on there being a window to tell.
  EXPECT_EQ(hub->GetAnswersPumped(), 3);
}

// The login state sets the size of one pump. With 150 answers waiting, the pump during login takes
// 1 and leaves 149, the next takes 100 for a total of 101, and the last takes the remaining 49.
TEST_F(ViewDataTest, PumpHandlesOneAnswerPerMessageBeforeLoginAndAHundredAfter)
{
  for (int i = 0; i < 150; ++i)
    manager.Queue(new CMmiRespRealtimeTick());
  hub->m_eLoginState = CViewData::ELSLogining;
  hub->PumpDataResponses();
  EXPECT_EQ(hub->GetAnswersPumped(), 1);
  EXPECT_EQ(manager.GetRespCount(), 149);
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  hub->PumpDataResponses();
  EXPECT_EQ(hub->GetAnswersPumped(), 101);
  hub->PumpDataResponses();
  EXPECT_EQ(hub->GetAnswersPumped(), 150);
  EXPECT_EQ(manager.GetRespCount(), 0);
}

// One request with seven keys is split by service. Markets 0 and 1000 map to services 5 and 7 and
// give two requests; market 2002 maps to -1 and is left out, and so is the code 999999.
TEST_F(ViewDataTest, PriceRequestsGoOutOnePerServiceAndSkipMarketsWithoutOne)
{
  BuildModel(hub->m_MerchManager, {{2002, {L"00700"}}});
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int market, int kind) { return market == 0 ? 5 : market == 1000 ? 7 : -1; };
  hub->SetHooks(hooks);
  CMmiReqRealtimePrice req;
  req.m_iMarketId = 0;
  req.m_StrCode = L"600000";
  for (auto [m, c] : std::vector<std::pair<int, CString>>{
           {1000, L"000002"}, {0, L"600001"}, {2002, L"00700"}, {0, L"999999"}, {1000, L"399001"}, {0, L"000001"}})
    req.m_aMerchMore.Add(CMerchKey(m, c));
  // Stands for the connection each send is given: 51 for a batch that begins with a key of market
  // 0, otherwise 71. The different numbers let the push map be checked for the connection that
  // belongs to the batch.
  manager.route = [](const SentRequest& s) { return s.keys.empty() ? 1L : (s.keys[0].m_iMarketId == 0 ? 51L : 71L); };
  hub->RequestViewData(&req);
  const auto sent = manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(sent.size(), 2u);
  // Service 5: the first key, then the others of the service walked from the end.
  ASSERT_EQ(sent[0].keys.size(), 3u);
  EXPECT_EQ(sent[0].keys[0].m_StrCode, L"600000");
  EXPECT_EQ(sent[0].keys[1].m_StrCode, L"000001");
  EXPECT_EQ(sent[0].keys[2].m_StrCode, L"600001");
  // For service 7 the first key met, 000002, leads and 399001 follows. With two keys the backward
  // walk does not show; service 5 shows it, where 000001 comes ahead of 600001 although it was
  // added later.
  ASSERT_EQ(sent[1].keys.size(), 2u);
  EXPECT_EQ(sent[1].keys[0].m_StrCode, L"000002");
  EXPECT_EQ(sent[1].keys[1].m_StrCode, L"399001");
  // Three keys of service 5 and two of service 7 make five records. A price request that goes out
  // therefore leaves push records as well, without a separate registration.
  EXPECT_EQ(hub->GetPricePushMap().size(), 5u);
  EXPECT_EQ(hub->GetPricePushMap().at(Merch(1000, L"399001")).m_lCommId, 71);

  // A merchandise with a price, live and registered is served from the model.
  Merch(0, L"600000")->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  // The first request has already recorded 600000 in the push map and the model now holds a price
  // object, so nothing is sent. The caller still gets its UM_ViewData_PriceUpdate, so code waiting
  // for an answer need not tell the two cases apart.
  CMmiReqRealtimePrice again;
  again.m_iMarketId = 0;
  again.m_StrCode = L"600000";
  manager.requests.clear();
  hub->RequestViewData(&again);
  EXPECT_TRUE(manager.OfType(ECTReqRealtimePrice).empty());
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_PriceUpdate) == 1; }));
}

// Checks which merchandise is registered, on which link and in what key order, then how
// registrations are withdrawn when no view is left.
TEST_F(ViewDataTest, PushRegistrationsAreGroupedPerConnection)
{
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int market, int) { return market == 0 ? 5 : 7; };
  hooks.GetActiveServiceList = [](std::vector<T_ActiveService>& out) {
    // Service 5 has two active links, 3 and 4. The registrations below go out on 3, the first in
    // the list, and are not spread over both.
    out = {{5, {3, 4}}, {7, {9}}};
  };
  hub->SetHooks(hooks);
  FakeView view, klineOnlyView(-1, EDSTKLine);
  view.Attend(Merch(0, L"600000"), EDSTPrice | EDSTTick);
  view.Attend(Merch(1000, L"000002"), EDSTPrice);
  view.Attend(Merch(0, L"600001"), EDSTPrice);
  // This view attends prices of 399001 but was built for K-lines, and no price registration
  // carries that code. What is registered depends on the view's own data types as well as on what
  // it attends.
  klineOnlyView.Attend(Merch(1000, L"399001"), EDSTPrice | EDSTKLine);
  hub->AddIoView(&view);
  hub->AddIoView(&klineOnlyView);
  hub->RebuildPushRegistrations();

  const auto prices = manager.OfType(ECTRegisterPushPrice);
  ASSERT_EQ(prices.size(), 2u);
  // Gathered from the last chosen backwards; the own key is the last gathered.
  EXPECT_EQ(prices[0].commId, 3);
  // The chosen order is 600000, 000002, 600001. Gathered backwards for link 3 this gives 600001
  // and then 600000; the last gathered becomes the request's own key and so stands first, ahead of
  // 600001.
  ASSERT_EQ(prices[0].keys.size(), 2u);
  EXPECT_EQ(prices[0].keys[0].m_StrCode, L"600000");
  EXPECT_EQ(prices[0].keys[1].m_StrCode, L"600001");
  EXPECT_EQ(prices[1].commId, 9);
  ASSERT_EQ(prices[1].keys.size(), 1u);
  EXPECT_EQ(prices[1].keys[0].m_StrCode, L"000002");
  const auto ticks = manager.OfType(ECTRegisterPushTick);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].commId, 3);
  EXPECT_TRUE(manager.OfType(ECTRegisterPushLevel2).empty());
  EXPECT_EQ(hub->GetPricePushMap().size(), 3u);

  // Nothing live any more: one empty price registration per earlier connection, none for ticks.
  hub->RemoveIoView(&view);
  hub->RemoveIoView(&klineOnlyView);
  manager.requests.clear();
  // A code that no view attends leaves nothing to register, which turns the request into a
  // withdrawal of what was registered before.
  CMmiRegisterPushPrice none;
  none.m_iMarketId = 0;
  none.m_StrCode = L"nothing";
  hub->RequestViewData(&none);
  CMmiRegisterPushTick noTicks;
  noTicks.m_StrCode = L"nothing";
  hub->RequestViewData(&noTicks);
  const auto cancels = manager.OfType(ECTRegisterPushPrice);
  ASSERT_EQ(cancels.size(), 2u);
  // Compared as sets because the order in which the two earlier connections are told is not part
  // of the rule. Market -1 in the own key marks the registration as an empty one.
  EXPECT_EQ(std::set<long>({cancels[0].commId, cancels[1].commId}), std::set<long>({3, 9}));
  EXPECT_EQ(cancels[0].keys[0].m_iMarketId, -1);
  EXPECT_TRUE(manager.OfType(ECTRegisterPushTick).empty());
  EXPECT_TRUE(hub->GetPricePushMap().empty());

  // With nothing attended no registration goes out.
  manager.requests.clear();
  hub->RebuildPushRegistrations();
  EXPECT_TRUE(manager.requests.empty());
}

// A push record stands for pushes that come: a registration the link refuses (connected, not yet
// authenticated) leaves none, so the merchandise's price is still asked for; a merchandise whose link is no
// longer up (stopped by the program, without a disconnection notice) is registered on a link that is.
TEST_F(ViewDataTest, PushRegistrationsFollowTheLinksThatAreUp)
{
  std::vector<T_ActiveService> active{{5, {3}}};
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 5; };
  hooks.GetActiveServiceList = [&](std::vector<T_ActiveService>& out) { out = active; };
  hub->SetHooks(hooks);
  CMerch* merch = Merch(0, L"600000");
  merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  FakeView view;
  view.Attend(merch, EDSTPrice);
  hub->AddIoView(&view);
  // Tells whether a price request really leaves the hub. It clears manager.requests, so
  // registrations must be read before it is called. A request that goes out also writes a push
  // record, which is why the push map is checked first and priceAsked called after it.
  auto priceAsked = [&] {
    manager.requests.clear();
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 0;
    req.m_StrCode = L"600000";
    hub->RequestViewData(&req);
    return !manager.OfType(ECTReqRealtimePrice).empty();
  };

  // A result of -1 stands for a link that refuses the registration. Other requests still get link
  // 3, so the price request that follows can succeed while the registration has not.
  manager.route = [](const SentRequest& s) { return s.type == ECTRegisterPushPrice ? -1L : 3L; };
  hub->RebuildPushRegistrations();
  ASSERT_EQ(manager.OfType(ECTRegisterPushPrice).size(), 1u);
  EXPECT_TRUE(hub->GetPricePushMap().empty());
  EXPECT_TRUE(priceAsked());

  // Accepts what is asked: a request naming a link is answered with that link, and one without a
  // link gets 3. The registration now succeeds and its record holds link 3.
  manager.route = [](const SentRequest& s) { return s.commId >= 0 ? s.commId : 3L; };
  hub->RebuildPushRegistrations();
  ASSERT_EQ(hub->GetPricePushMap().count(merch), 1u);
  EXPECT_EQ(hub->GetPricePushMap().at(merch).m_lCommId, 3);
  // A price object and a push record are both present now, so the model serves the request. With
  // the same price object but no record, the check after the refusal above had to send.
  EXPECT_FALSE(priceAsked());

  // A registration the link refuses after one it took is no cancellation: the merchandise was chosen, so no
  // empty price registration follows.
  manager.route = [](const SentRequest& s) { return s.type == ECTRegisterPushPrice ? -1L : 3L; };
  manager.requests.clear();
  hub->RebuildPushRegistrations();
  const auto refused = manager.OfType(ECTRegisterPushPrice);
  ASSERT_EQ(refused.size(), 1u);
  ASSERT_FALSE(refused[0].keys.empty());
  EXPECT_EQ(refused[0].keys[0].m_StrCode, L"600000");
  EXPECT_TRUE(hub->GetPricePushMap().empty());
  manager.route = [](const SentRequest& s) { return s.commId >= 0 ? s.commId : 3L; };
  hub->RebuildPushRegistrations();
  ASSERT_EQ(hub->GetPricePushMap().count(merch), 1u);

  // Link 3 was stopped and link 4 serves the service now.
  active = {{5, {4}}};
  manager.requests.clear();
  hub->RebuildPushRegistrations();
  const auto moved = manager.OfType(ECTRegisterPushPrice);
  // A single registration, on link 4. Link 3 gets no empty registration, although the merchandise
  // was recorded there until now.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].commId, 4);
  EXPECT_EQ(hub->GetPricePushMap().at(merch).m_lCommId, 4);

  // No link up: the records go, and the price is asked for again.
  active.clear();
  // With no active link the record for link 4 has to go. If it stayed, the price object would keep
  // being served from the model while no push could renew it.
  hub->ForgetPushesOfIdleLinks();
  EXPECT_TRUE(hub->GetPricePushMap().empty());
  EXPECT_TRUE(priceAsked());
  hub->RemoveIoView(&view);
}

// After 1999 ms one second is added and 999 ms are kept. One more millisecond completes the next
// second, giving 1000002; a clock that dropped the remainder at each advance would still show
// 1000001.
TEST_F(ViewDataTest, ServerClockCarriesTheRemainderOfASecond)
{
  hub->OnServerTime(CGmtTime(1000000));
  ticks += 1999;
  hub->AdvanceServerTime();
  EXPECT_EQ(hub->GetServerTime().GetTime(), 1000001);
  ticks += 1;
  hub->AdvanceServerTime();
  EXPECT_EQ(hub->GetServerTime().GetTime(), 1000002);
}

// Zero means the time is not known, and advancing must leave it so however long the ticks run.
// Once the server has given a time, just the 3000 ms after it are added; the 2229 seconds before
// it do not count.
TEST_F(ViewDataTest, ServerClockStaysUnsetUntilTheServerSetsIt)
{
  // Counted on from 0 the clock would name a moment of 1970 once a few seconds have passed.
  ticks += 2229000;
  hub->AdvanceServerTime();
  EXPECT_EQ(hub->GetServerTime().GetTime(), 0);
  hub->OnServerTime(CGmtTime(2026, 12, 30, 10, 53, 0));
  ticks += 3000;
  hub->AdvanceServerTime();
  EXPECT_EQ(hub->GetServerTime(), CGmtTime(2026, 12, 30, 10, 53, 3));
}

// Being on the status bar does not protect caches, but being shown by a K-line view does.
// TrimMemory(true) drops that protection too, so the charted merchandise loses its caches while
// its view is still registered.
TEST_F(ViewDataTest, TrimFreesCachesNobodyShowsAndKeepsThoseAKLineViewShows)
{
  CMerch* statusOnly = Merch(0, L"600000");
  CMerch* charted = Merch(0, L"600001");
  for (CMerch* m : {statusOnly, charted})
    m->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
  CArray<CMerch*, CMerch*> bar;
  bar.Add(statusOnly);
  hub->SetStatusBarMerchs(bar);
  FakeView chart;
  chart.Attend(charted, EDSTKLine);
  hub->AddIoView(&chart);
  hub->TrimMemory(false);
  EXPECT_FALSE(statusOnly->HasCaches());
  EXPECT_TRUE(charted->HasCaches());
  hub->TrimMemory(true);
  EXPECT_FALSE(charted->HasCaches());
}

namespace {

// An offline store that records which K-line series it is asked to drop.
class DropRecordingStore : public COfflineDataManager
{
public:
  // One line for each dropped series, in call order, so a test can compare the whole list and also
  // catch a drop that should not have happened.
  std::vector<CString> removed;
  // Records the call without passing it to the base class, so nothing is removed. Period and file
  // class are written as their enum numbers: market 0, code 600000, period 1 and class 0 give "0
  // 600000 1 0".
  void RemoveOfflineKLines(long market, const CString& code, E_KLineTypeBase period, E_OffKLineType fileClass) override
  {
    removed.push_back(CString::Formatted(L"%d %s %d %d", (int)market, code, (int)period, (int)fileClass));
  }
};

}  // namespace

// The trim also drops the download cache's day bars of each merchandise it frees, and only of those.
TEST_F(ViewDataTest, TrimDropsTheDownloadCacheDayBarsOfWhatItFrees)
{
  DropRecordingStore store;
  CViewData trimmed(nullptr, &store, nullptr, owner.m_hWnd);
  // The third merchandise, 600002, is given no K-line node. It must appear in neither list below,
  // which shows that a merchandise with nothing to free causes no drop either.
  BuildModel(trimmed.m_MerchManager, {{0, {L"600000", L"600001", L"600002"}}});
  CMerch* loose = nullptr;
  CMerch* charted = nullptr;
  ASSERT_TRUE(trimmed.m_MerchManager.FindMerch(L"600000", 0, loose));
  ASSERT_TRUE(trimmed.m_MerchManager.FindMerch(L"600001", 0, charted));
  for (CMerch* m : {loose, charted})
    m->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
  FakeView chart;
  chart.Attend(charted, EDSTKLine);
  trimmed.AddIoView(&chart);
  trimmed.TrimMemory(false);
  EXPECT_EQ(store.removed, std::vector<CString>{L"0 600000 1 0"});
  store.removed.clear();
  trimmed.TrimMemory(true);
  // The full trim names 600001 alone. 600000 lost its caches in the first trim and is not dropped
  // a second time.
  EXPECT_EQ(store.removed, std::vector<CString>{L"0 600001 1 0"});
  // The view is declared after the hub and is therefore destroyed before it. Removing it here
  // keeps the hub from holding a pointer to a view that no longer exists while the hub itself is
  // being destroyed.
  trimmed.RemoveIoView(&chart);
}

// Overlays belong to a group. Adding through b succeeds although a is the view that accepts
// overlays, and clearing through a reaches b too. A view without a group, whose own overlay is not
// accepted, gets 0 and leaves no record.
TEST_F(ViewDataTest, ClearingOverlaysAlsoDropsTheGroupsRecords)
{
  FakeView a(3), b(3), loner;
  a.acceptsOverlay = true;
  hub->AddIoView(&a);
  hub->AddIoView(&b);
  hub->AddIoView(&loner);
  EXPECT_EQ(hub->AddCompareMerch(&b, Merch(0, L"600000")), 1);
  EXPECT_EQ(hub->AddCompareMerch(&loner, Merch(0, L"600001")), 0);
  ASSERT_EQ(hub->GetGroupCompareMerchs().GetSize(), 1);
  hub->ClearCompareMerchs(&a);
  EXPECT_EQ(a.Count(L"clear-compare"), 1);
  EXPECT_EQ(b.Count(L"clear-compare"), 1);
  EXPECT_EQ(hub->GetGroupCompareMerchs().GetSize(), 0);
}

// Adding the same view or listener twice keeps one entry and a null view is ignored. One removal
// must therefore be enough; a second entry left behind would be a pointer to an object the caller
// believes is detached.
TEST_F(ViewDataTest, ViewsAndListenersAreRegisteredOnce)
{
  FakeView v;
  FakeListener l;
  hub->AddIoView(&v);
  hub->AddIoView(&v);
  hub->AddIoView(nullptr);
  EXPECT_EQ(hub->GetIoViews().GetSize(), 1);
  hub->RemoveIoView(&v);
  EXPECT_EQ(hub->GetIoViews().GetSize(), 0);
  hub->AddViewDataListner(&l);
  hub->AddViewDataListner(&l);
  hub->RemoveViewDataListner(&l);
  // Nobody is told any more.
  auto* answer = new CMmiRespPublicFile();
  answer->m_iMarketId = 0;
  answer->m_StrCode = L"600000";
  manager.Queue(answer);
  hub->PumpDataResponses();
  EXPECT_EQ(l.publicFiles, 0);
}

TEST_F(ViewDataTest, AnF10AnswerReplacesTheMerchandisesF10List)
{
  // After login one pump takes both answers queued below. In an earlier login state it would take
  // the first alone, and the list would still hold a and b.
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  CMerch* merch = Merch(0, L"600000");
  auto answerWith = [](std::initializer_list<const wchar_t*> titles) {
    auto* answer = new CMmiRespMerchF10();
    answer->m_iMarketId = 0;
    answer->m_StrCode = L"600000";
    for (const wchar_t* title : titles) answer->m_aMerchF10Nodes.Add(CMerchF10Node(title, L"text"));
    return answer;
  };
  manager.Queue(answerWith({L"a", L"b"}));
  manager.Queue(answerWith({L"c"}));
  hub->PumpDataResponses();
  ASSERT_NE(merch->m_pF10Nodes, nullptr);
  // The first answer brought two nodes and the second one. A size of 1 shows that the list is
  // replaced, where appending would give 3.
  ASSERT_EQ(merch->m_pF10Nodes->GetSize(), 1);
  EXPECT_EQ((*merch->m_pF10Nodes)[0].m_StrTitle, CString(L"c"));
}

// The start view is both a member of group 3 and listed in its own container, so it is told twice.
// The tab mate shares the container but not the group and gets no such line, while the other group
// members are also made to request again.
TEST_F(ViewDataTest, AGroupMerchandiseChangeReachesTheGroupThenTheTabContainer)
{
  FakeView start(3), member1(3), member2(3), tabMate;
  start.siblings = {&start, &tabMate};
  for (FakeView* v : {&start, &member1, &member2, &tabMate})
    hub->AddIoView(v);
  hub->OnViewMerchChanged(&start, Merch(0, L"600000"));
  EXPECT_EQ(start.Count(L"merch-changed 600000"), 2);  // once as a member, once in its container
  EXPECT_EQ(member1.Count(L"merch-changed 600000"), 1);
  EXPECT_EQ(member2.Count(L"merch-changed 600000"), 1);
  EXPECT_EQ(tabMate.Count(L"merch-changed 600000"), 0);
  EXPECT_EQ(member2.Count(L"force-request"), 1);
}

namespace {

// An F10 window that records the merchandise it is told to show.
class RecordingF10Window : public IHubF10Window
{
public:
  // The view this window claims to follow, returned by GetF10HubView. The hub compares its group
  // with the changed one; null stands for following none.
  IHubView* follows = nullptr;
  std::vector<CMerch*> shown;
  void OnF10Answer(const CMmiNewsBase*) override {}
  void OnNewsServerConnected(long) override {}
  void OnNewsServerDisconnected(long) override {}
  void SelectMerch(CMerch* merch, int) override { shown.push_back(merch); }
  IHubView* GetF10HubView() override { return follows; }
  void OnF10ViewGone() override {}
};

}  // namespace

// A group change without a starting view (a page brought up with its group's merchandise): the group's views
// show and request it, the frame records it (the hook, told of no view) and an F10 window following one of the
// group's views follows too.
TEST_F(ViewDataTest, AGroupChangeIsRecordedByTheFrameAndFollowedByTheF10Window)
{
  FakeView member1(3), member2(3), other(4);
  for (FakeView* v : {&member1, &member2, &other})
    hub->AddIoView(v);
  std::vector<std::pair<IHubView*, CMerch*>> recorded;
  // Starts from the hooks already set and replaces one of them. Setting a fresh structure would
  // clear the others.
  T_ViewDataHooks hooks = hub->GetHooks();
  hooks.OnMerchChangeBeing = [&](IHubView* view, CMerch* merch) { recorded.emplace_back(view, merch); };
  hub->SetHooks(hooks);
  RecordingF10Window f10;
  hub->RegisterF10Window(&f10);
  CMerch* merch = Merch(0, L"600000");
  // The same change is made twice: once while the window follows a member of group 3, which must
  // show the merchandise, and once while it follows a view of group 4, which must leave it alone.
  // The two rounds are why the member views count 2 below.
  for (const auto& [follows, expectShown] : std::vector<std::pair<IHubView*, bool>>{{&member2, true}, {&other, false}})
  {
    recorded.clear();
    f10.shown.clear();
    f10.follows = follows;
    hub->OnGroupMerchChanged(3, merch);
    EXPECT_EQ(recorded, (std::vector<std::pair<IHubView*, CMerch*>>{{nullptr, merch}}));
    EXPECT_EQ(f10.shown, expectShown ? std::vector<CMerch*>{merch} : std::vector<CMerch*>{});
  }
  EXPECT_EQ(member1.Count(L"merch-changed 600000"), 2);
  EXPECT_EQ(member2.Count(L"force-request"), 2);
  EXPECT_EQ(other.Count(L"merch-changed 600000"), 0);
  hub->UnregisterF10Window(&f10);

  // The views of a group on one page (the frame's way into a page) are a group change as well: recorded.
  recorded.clear();
  CArray<IHubView*, IHubView*> onePage;
  onePage.Add(&member1);
  CMerch* next = Merch(0, L"600001");
  // Only the views passed in are told. member2 is in the same group as member1 but not in the
  // array, so it gets nothing, unlike with OnGroupMerchChanged.
  hub->OnViewsMerchChanged(onePage, next);
  EXPECT_EQ(recorded, (std::vector<std::pair<IHubView*, CMerch*>>{{nullptr, next}}));
  EXPECT_EQ(member1.Count(L"merch-changed 600001"), 1);
  EXPECT_EQ(member2.Count(L"merch-changed 600001"), 0);
}

TEST_F(ViewDataTest, AMerchandiseChangeRegistersThePushesAtOnce)
{
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 5; };
  hooks.GetActiveServiceList = [](std::vector<T_ActiveService>& out) { out = {{5, {3}}}; };
  hub->SetHooks(hooks);
  FakeView view(3);
  view.Attend(Merch(0, L"600000"), EDSTPrice | EDSTTick);
  hub->AddIoView(&view);
  // Round 0 changes the merchandise through a view, round 1 through its group. The view already
  // attends 600000 in both, and each way must still send one price and one tick registration
  // without waiting for a later rebuild.
  for (int way = 0; way < 2; ++way)
  {
    manager.requests.clear();
    if (way == 0)
      hub->OnViewMerchChanged(&view, Merch(0, L"600000"));
    else
      hub->OnGroupMerchChanged(3, Merch(0, L"600000"));
    const auto prices = manager.OfType(ECTRegisterPushPrice);
    ASSERT_EQ(prices.size(), 1u) << way;
    EXPECT_EQ(prices[0].keys.front(), CMerchKey(0, L"600000"));
    EXPECT_EQ(manager.OfType(ECTRegisterPushTick).size(), 1u) << way;
  }
}

TEST_F(ViewDataTest, PublicFilesAreFetchedAgainOnlyOnceTheyAreSevenMillionTwoHundredThousandSecondsOld)
{
  CMerch* m = Merch(0, L"600000");
  const int64_t now = 1700000000;
  // Ages are measured against the hub's server clock, so it has to be set before any request is
  // made.
  hub->OnServerTime(CGmtTime(now));
  struct Case
  {
    // Selects both the file type asked for and the time stamp that is aged: 0 goes with the weight
    // data, 1 with the finance data.
    int kind;
    int64_t age;
    bool sent;
  };
  // The limit itself counts as old: 7199999 seconds keeps the file and 7200000 fetches it again.
  // The ages of 3600 and 7200 guard against a limit read in smaller units.
  for (const Case& c : {Case{0, 3600, false}, Case{0, 7200, false}, Case{0, 7199999, false}, Case{0, 7200000, true},
                        Case{1, 7200, false}, Case{1, 7199999, false}, Case{1, 7200000, true}})
  {
    manager.requests.clear();
    (c.kind ? m->m_TimeFinanceData : m->m_TimeWeightData) = CGmtTime(now - c.age);
    CMmiReqPublicFile req;
    req.m_iMarketId = 0;
    req.m_StrCode = L"600000";
    req.m_eFileType = (E_PublicFileType)c.kind;
    hub->RequestViewData(&req);
    EXPECT_EQ(manager.OfType(ECTReqPublicFile).size(), c.sent ? 1u : 0u) << c.kind << " " << c.age;
  }
}

TEST_F(ViewDataTest, AHeldSpreadTableIsAnnouncedWithItsMarket)
{
  CArray<T_SpreatTable> tables;
  tables.Add(T_SpreatTable());
  hub->GetSpreadTables().StoreSpreadTable(2002, tables);
  FakeView view;
  hub->AddIoView(&view);
  CMmiReqSpreatTable req;
  req.m_iMarketId = 2002;
  // The table is already held, so no request leaves the hub. The views are told by the market
  // number 2002, as a spread table has no merchandise to name.
  hub->RequestViewData(&req);
  EXPECT_TRUE(manager.OfType(ECTReqSpreatTable).empty());
  ASSERT_TRUE(ProcessUntil([&] { return view.Count(L"spread 2002") == 1; }));
  EXPECT_EQ(owner.Count(UM_ViewData_PriceUpdate), 0);
}

TEST_F(ViewDataTest, BlockOverviewsReplaceOneRecordOrTheWholeList)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  auto overview = [](std::vector<int> ids) {
    auto* a = new CMmiRespBlockOverView();
    for (int id : ids)
    {
      T_BlockOverViewData d;
      d.m_iBlockId = id;
      a->m_aOverView.Add(d);
    }
    return a;
  };
  manager.Queue(overview({1, 2, 3}));
  // An answer with one record replaces that block's entry and puts it at the end: 1, 2, 3 becomes
  // 1, 3, 2. A reader must look a block up by its id, because its position can change. An answer
  // with several records replaces the whole list.
  manager.Queue(overview({2}));
  hub->PumpDataResponses();
  const auto& list = hub->GetBlockOverViews();
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[2].m_iBlockId, 2);
  EXPECT_EQ(list[0].m_iBlockId, 1);
}

TEST_F(ViewDataTest, GeneralIndexRecordsAppendReplaceOrAreIgnoredByMinute)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  auto answer = [](int market, std::vector<std::pair<int, float>> records) {
    auto* a = new CMmiRespGeneralNormal(ECTPushGeneralNormal);
    a->m_iMarketId = market;
    for (auto [time, value] : records)
    {
      T_GeneralNormal r;
      r.m_iTime = time;
      r.m_fBuy5Amount = value;
      a->m_aGeneralNormal.Add(r);
    }
    return a;
  };
  const int t0 = 1700000040;  // a whole minute
  manager.Queue(answer(0, {{t0, 1}, {t0 + 60, 2}}));
  manager.Queue(answer(0, {{t0 + 120, 3}}));   // a new minute: appended
  manager.Queue(answer(0, {{t0 + 130, 5}}));   // the same minute: replaces the last
  manager.Queue(answer(0, {{t0 + 59, 9}}));    // older: ignored
  manager.Queue(answer(2002, {{t0, 1}}));      // another selector: nothing
  hub->PumpDataResponses();
  const CArray<T_GeneralNormal>* list = hub->GetGeneralNormalArray(Merch(0, L"000001"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetSize(), 3);
  EXPECT_FLOAT_EQ((*list)[2].m_fBuy5Amount, 5);
  // The starting 9 is a value the trend does not produce, so it shows whether a result was
  // written. The other index has received no records, and its trend method returns 0 to say there
  // is nothing to compare.
  int first = 9, second = 9;
  EXPECT_EQ(hub->GetGeneralNormalTrendSh(first, second), 1);
  EXPECT_EQ(first, 1);  // 5 against the replaced 3
  EXPECT_EQ(second, 0);
  EXPECT_EQ(hub->GetGeneralNormalTrendSz(first, second), 0);
  // Five answers were queued and three are told: the whole list, the appended minute and the
  // replaced one. The older minute and the answer for market 2002 cause no message.
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_GeneralNormal) == 3; }));
}

// The server pushes the current minute again every round, also while the market rests: every push, a repeat
// of the last minute too, is told (views, status bar), and the trend compares it with the minute it replaced.
TEST_F(ViewDataTest, EveryGeneralIndexMinuteIsToldAndReplacesTheSameMinute)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  // Counts the hook's calls, which stand for the status bar being told. It has to rise with each
  // case, also when the figures are the same as before.
  int stored = 0;
  T_ViewDataHooks hooks;
  hooks.OnGeneralNormalStored = [&] { ++stored; };
  hub->SetHooks(hooks);
  const int t0 = 1700000040;  // a whole minute
  auto answer = [](std::vector<std::pair<int, float>> records) {
    auto* a = new CMmiRespGeneralNormal(ECTPushGeneralNormal);
    a->m_iMarketId = 0;
    for (auto [time, value] : records)
    {
      T_GeneralNormal r;
      r.m_iTime = time;
      r.m_fBuy5Amount = value;
      r.m_uiRiseCount = 500;
      a->m_aGeneralNormal.Add(r);
    }
    return a;
  };
  struct Case
  {
    const char* what;
    std::vector<std::pair<int, float>> records;
    bool told;
    int trend;  // GetGeneralNormalTrendSh's first term afterwards, 9 without a minute to compare with
  };
  // The trend compares a pushed minute with the figure it replaced. After 2, a push of 3 gives 1;
  // the same 3 again is compared with 3 and gives 0. An answer with two records replaces the list
  // and leaves nothing to compare, hence 9.
  const std::vector<Case> cases = {
      {"the day's minutes", {{t0, 1}, {t0 + 60, 2}}, true, 9},
      {"the last minute again: the trend against it turns level", {{t0 + 60, 2}}, true, 0},
      {"and again: told again", {{t0 + 60, 2}}, true, 0},
      {"and again", {{t0 + 60, 2}}, true, 0},
      {"a later second of the minute", {{t0 + 70, 2}}, true, 0},
      {"a changed figure", {{t0 + 70, 3}}, true, 1},
      {"the change repeated: the trend turns level", {{t0 + 70, 3}}, true, 0},
      {"repeated once more", {{t0 + 70, 3}}, true, 0},
      {"a whole answer of the same minutes is always told", {{t0, 1}, {t0 + 60, 3}}, true, 9},
  };
  int expected = 0;
  for (const Case& c : cases)
  {
    manager.Queue(answer(c.records));
    hub->PumpDataResponses();
    expected += c.told ? 1 : 0;
    EXPECT_EQ(stored, expected) << c.what;
    int first = 9, second = 9;
    const int compared = hub->GetGeneralNormalTrendSh(first, second);
    EXPECT_EQ(compared ? first : 9, c.trend) << c.what;
  }
  ASSERT_TRUE(ProcessUntil([&] { return owner.Count(UM_ViewData_GeneralNormal) == expected; }));
  // The hook refers to the local counter, so it is removed before that counter goes out of scope
  // and the fixture is torn down.
  hub->SetHooks({});
}

TEST_F(ViewDataTest, PushedTicksAndLevel2ReachTheirViews)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  CMerch* a = Merch(0, L"600000");
  FakeView view;
  view.Attend(a, EDSTTick | EDSTLevel2 | EDSTTimeSale);
  hub->AddIoView(&view);
  auto* ticks = new CMmiPushTick();
  ticks->m_iMarketId = 0;
  ticks->m_StrCode = L"600000";
  CTick tick;
  // Milliseconds and a sequence number follow the whole second, so ticks of one second can be told
  // apart.
  tick.m_TimeCurrent = CMsTime(CGmtTime(1700000000), 10, 1);
  tick.m_fPrice = 10;
  tick.m_fVolume = 100;
  tick.m_iTradeKind = 1;
  ticks->m_aTicks.Add(tick);
  manager.Queue(ticks);
  manager.Queue(new CMmiPushTick());  // no tick: nothing
  auto* level2 = new CMmiPushLevel2();
  level2->m_RealtimeLevel2.m_iMarketId = 0;
  level2->m_RealtimeLevel2.m_StrCode = L"600000";
  level2->m_RealtimeLevel2.m_TimeCurrent = CMsTime(CGmtTime(1700000000), 250, 3);  // the push's own stamp
  manager.Queue(level2);
  // Taken before the pump so the applied stamp can be checked as a range. The exact moment of
  // applying is not known, but it must lie between the hub's time before and after.
  const CGmtTime before = hub->GetServerTime();
  hub->PumpDataResponses();
  ASSERT_TRUE(ProcessUntil([&] { return view.Count(L"tick 600000") == 1 && view.Count(L"level2 600000") == 1; }));
  ASSERT_NE(a->m_pLatestTick, nullptr);
  ASSERT_NE(a->m_pBrokerQueue, nullptr);
  // The applied queue is stamped with the hub's time, to the second.
  EXPECT_GE(a->m_pBrokerQueue->m_TimeCurrent.m_Time, before);
  EXPECT_LE(a->m_pBrokerQueue->m_TimeCurrent.m_Time, hub->GetServerTime());
  EXPECT_EQ(a->m_pBrokerQueue->m_TimeCurrent.m_uiMs, 0u);
  EXPECT_EQ(a->m_pBrokerQueue->m_TimeCurrent.m_uiSeq, 0u);
  // The time-sales line is expected exactly when the pushed tick left entries in the time-sales
  // list, so the check follows what the model holds.
  EXPECT_EQ(view.Count(L"timesales 600000"), a->m_pTimeSales && a->m_pTimeSales->m_aTicks.GetSize() ? 1 : 0);
}

TEST_F(ViewDataTest, BarAndTickVolumesAreKeptInTheMarketsTradingUnits)
{
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  CMarket* lots = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMarket(0, lots));
  lots->m_iVolScale = 100;  // market 1000 keeps 0: volumes as sent
  const CGmtTime day(86400 * 19000);
  // Sends the same three answers to both markets: a day bar, a pushed tick and a time-sales
  // answer. Each takes its own way into the model, and the scale must be applied once on each of
  // them.
  for (const auto& [market, code] : {std::pair{0, CString(L"600000")}, std::pair{1000, CString(L"000002")}})
  {
    auto* kline = new CMmiRespMerchKLine();
    kline->m_MerchKLineNode.m_iMarketId = market;
    kline->m_MerchKLineNode.m_StrCode = code;
    kline->m_MerchKLineNode.m_eKLineTypeBase = EKTBDay;
    CKLine bar;
    bar.m_TimeCurrent = day;
    bar.m_fPriceClose = 10;
    bar.m_fVolume = 123400;
    bar.m_fAmount = 1234000;
    kline->m_MerchKLineNode.m_aKLines.Add(bar);
    manager.Queue(kline);
    CTick tick;
    tick.m_TimeCurrent = CMsTime(day, 10, 1);
    tick.m_fPrice = 10;
    tick.m_fVolume = 500;
    auto* pushed = new CMmiPushTick();
    pushed->m_iMarketId = market;
    pushed->m_StrCode = code;
    pushed->m_aTicks.Add(tick);
    manager.Queue(pushed);
    auto* sales = new CMmiRespMerchTimeSales();
    sales->m_MerchTimeSales.m_iMarketId = market;
    sales->m_MerchTimeSales.m_StrCode = code;
    // The answered tick differs from the pushed one by 20 ms against 10 ms. Both end up in one
    // time-sales list, and the check below uses the milliseconds to tell which volume belongs to
    // which source.
    tick.m_TimeCurrent = CMsTime(day, 20, 1);
    tick.m_fVolume = 700;
    sales->m_MerchTimeSales.m_aTicks.Add(tick);
    manager.Queue(sales);
  }
  hub->PumpDataResponses();
  struct Expected
  {
    int market;
    const wchar_t* code;
    float barVolume, pushedVolume, answeredVolume;
  };
  // With scale 100 the bar's 123400 becomes 1234, the pushed 500 becomes 5 and the answered 700
  // becomes 7. Market 1000 has scale 0, which must mean unchanged volumes and never a division.
  for (const Expected& e : {Expected{0, L"600000", 1234, 5, 7}, Expected{1000, L"000002", 123400, 500, 700}})
  {
    SCOPED_TRACE(e.code);
    CMerch* merch = Merch(e.market, e.code);
    ASSERT_EQ(merch->m_aKLineNodes.size(), 1u);
    ASSERT_EQ(merch->m_aKLineNodes[0]->m_aKLines.GetSize(), 1);
    EXPECT_FLOAT_EQ(merch->m_aKLineNodes[0]->m_aKLines[0].m_fVolume, e.barVolume);
    EXPECT_FLOAT_EQ(merch->m_aKLineNodes[0]->m_aKLines[0].m_fAmount, 1234000);  // amounts stay
    ASSERT_NE(merch->m_pLatestTick, nullptr);
    EXPECT_FLOAT_EQ(merch->m_pLatestTick->m_fVolume, e.pushedVolume);
    ASSERT_NE(merch->m_pTimeSales, nullptr);
    // Starting at -1 makes a tick missing from the list fail the check, since no expected volume
    // is negative.
    float pushed = -1, answered = -1;
    for (INT_PTR i = 0; i < merch->m_pTimeSales->m_aTicks.GetSize(); ++i)
      (merch->m_pTimeSales->m_aTicks[i].m_TimeCurrent.m_uiMs == 10 ? pushed : answered) =
          merch->m_pTimeSales->m_aTicks[i].m_fVolume;
    EXPECT_FLOAT_EQ(pushed, e.pushedVolume);
    EXPECT_FLOAT_EQ(answered, e.answeredVolume);
  }
}

// The result is the stock's change less the index's. The index goes from 100 to 101, or 0.01; the
// stock has a previous close of 0, so its change counts as 0 and the result is -0.01. Without
// prices the method returns 0.
TEST_F(ViewDataTest, RelativeStrengthAgainstTheMarketsIndex)
{
  CMerch* stock = Merch(0, L"600000");
  CMerch* index = Merch(0, L"000001");
  float out = 1;
  EXPECT_EQ(hub->GetRelativeStrength(stock, out), 0);
  stock->m_pRealtimePrice.reset(MakePrice(0, L"600000", 10, 1));
  stock->m_pRealtimePrice->m_fPricePrevClose = 0;
  index->m_pRealtimePrice.reset(MakePrice(0, L"000001", 101, 1));
  index->m_pRealtimePrice->m_fPricePrevClose = 100;
  EXPECT_EQ(hub->GetRelativeStrength(stock, out), 1);
  EXPECT_NEAR(out, -0.01f, 1e-6);
}

TEST_F(ViewDataTest, GroupMerchandisePrefersViewsThatLeaveThePageKeysToTheFrame)
{
  // A view that keeps the page keys for itself. GetGroupMerch takes its merchandise only as a
  // fallback, when the group has no view that leaves those keys to the frame.
  struct OwnKeysView : FakeView
  {
    using FakeView::FakeView;
    bool IsOwnPageKeys() override { return true; }
  };
  OwnKeysView own(4);
  FakeView plain(4), other(5);
  own.merch = Merch(0, L"600000");
  plain.merch = Merch(0, L"600001");
  hub->AddIoView(&own);
  EXPECT_EQ(hub->GetGroupMerch(4), own.merch);  // the only view of the group
  hub->AddIoView(&plain);
  hub->AddIoView(&other);
  // The plain view was added later and still wins over the first one, so the choice goes by the
  // page keys and not by the order of registration.
  EXPECT_EQ(hub->GetGroupMerch(4), plain.merch);
  // Group 5 has a view but that view has no merchandise, and -1 stands for no group. Both give
  // null, which callers must expect.
  EXPECT_EQ(hub->GetGroupMerch(5), nullptr);
  EXPECT_EQ(hub->GetGroupMerch(-1), nullptr);
}

TEST_F(ViewDataTest, StatusBarPricesAlwaysAskForTheTwoIndexes)
{
  hub->RequestStatusBarPrices();
  EXPECT_TRUE(manager.OfType(ECTReqRealtimePrice).empty());
  EXPECT_EQ(manager.OfType(ECTReqGeneralNormal).size(), 2u);
  CArray<CMerch*, CMerch*> bar;
  bar.Add(Merch(0, L"600000"));
  // The status bar list may hold empty places. This one is skipped, so the request carries two
  // keys; both markets share service 1 here, which keeps it to one request.
  bar.Add(nullptr);
  bar.Add(Merch(1000, L"000002"));
  hub->SetStatusBarMerchs(bar);
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 1; };
  hub->SetHooks(hooks);
  manager.requests.clear();
  hub->RequestStatusBarPrices();
  const auto prices = manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].keys.size(), 2u);
}

TEST_F(ViewDataTest, GeneralIndexRequestsGoByServiceWithoutAConnection)
{
  // A view asks with -1 (routed by service); a caller naming a connection writes on it; markets other
  // than the two index markets are dropped.
  struct Case
  {
    int market;
    long commId;
    size_t sent;
    // How the manager was asked to send: 0 for routing by service, 2 for writing on a named
    // connection. It is not looked at where nothing is sent.
    int mode;
  };
  for (const Case& c : {Case{0, -1, 1, 0}, Case{1000, -1, 1, 0}, Case{0, 3, 1, 2}, Case{2002, -1, 0, 0}})
  {
    manager.requests.clear();
    CMmiReqGeneralNormal normal;
    normal.m_iMarketId = c.market;
    hub->RequestViewData(&normal, c.commId);
    CMmiReqAddPushGeneralNormal push;
    push.m_iMarketId = c.market;
    hub->RequestViewData(&push, c.commId);
    for (int type : {(int)ECTReqGeneralNormal, (int)ECTReqAddPushGeneralNormal})
    {
      const auto sent = manager.OfType(type);
      ASSERT_EQ(sent.size(), c.sent) << c.market << " " << type;
      if (c.sent)
      {
        EXPECT_EQ(sent[0].mode, c.mode);
        EXPECT_EQ(sent[0].commId, c.commId);
        EXPECT_EQ(sent[0].marketId, c.market);
      }
    }
  }
}

TEST_F(ViewDataTest, EachPrivateMessageReachesTheViewsItIsFor)
{
  CMerch* a = Merch(0, L"600000");
  FakeView attending, other;
  attending.Attend(a, EDSTGeneral | EDSTPrice | EDSTLevel2 | EDSTTick | EDSTKLine | EDSTTimeSale);
  hub->AddIoView(&attending);
  hub->AddIoView(&other);
  struct Case
  {
    UINT msg;
    LPARAM lParam;
    const wchar_t* line;
    // True for the messages that go to all registered views whatever they attend, here the odd-lot
    // and plugin ones. For the rest, the view that attends nothing must stay silent.
    bool everyView;
  };
  // The messages carry the merchandise as a pointer in wParam. For the public file message lParam
  // tells the kind, 1 for finance and 0 for weight.
  const WPARAM w = (WPARAM)a;
  for (const Case& c : {Case{UM_ViewData_KLineUpdate, 0, L"kline 600000", false},
                        Case{UM_ViewData_KLineBarUpdate, 0, L"kline 600000", false},
                        Case{UM_ViewData_TimeSalesUpdate, 0, L"timesales 600000", false},
                        Case{UM_ViewData_PublicFileUpdate, 1, L"finance 600000", false},
                        Case{UM_ViewData_PublicFileUpdate, 0, L"weight 600000", false},
                        Case{UM_ViewData_PriceUpdate, 0, L"price 600000", false},
                        Case{UM_ViewData_Level2Update, 0, L"level2 600000", false},
                        Case{UM_ViewData_TickUpdate, 0, L"tick 600000", false},
                        Case{UM_ViewData_OddLot, 0, L"oddlot 600000", true},
                        Case{UM_ViewData_PluginMerch, 0, L"plugin 600000", true}})
  {
    attending.log.clear();
    other.log.clear();
    // Calls the handler directly instead of posting, so the logs can be read on the next line
    // without a message loop.
    EXPECT_TRUE(hub->OnHubMessage(c.msg, w, c.lParam));
    EXPECT_EQ(attending.Count(c.line), 1) << std::hex << c.msg;
    EXPECT_EQ(other.Count(c.line), c.everyView ? 1 : 0) << std::hex << c.msg;
  }
  // An odd-lot answer without merchandise tells nobody; messages of others are not the hub's.
  attending.log.clear();
  EXPECT_TRUE(hub->OnHubMessage(UM_ViewData_OddLot, 0, 0));
  EXPECT_TRUE(attending.log.empty());
  // The return value tells whether the message belongs to the hub. It stays true for hub messages
  // that reach no view, and is false here, so the window has to handle this one itself.
  EXPECT_FALSE(hub->OnHubMessage(UM_ViewData_LoginFailure, 0, 0));
  // A detail copy is freed by its handler also when nobody attends (checked by the leak checker).
  EXPECT_TRUE(hub->OnHubMessage(UM_ViewData_PriceDetailUpdate, (WPARAM)Merch(0, L"600001"), (LPARAM) new CRealtimePrice()));
  // With no view registered the broadcasts do nothing.
  hub->RemoveIoView(&attending);
  hub->RemoveIoView(&other);
  EXPECT_TRUE(hub->OnHubMessage(UM_ViewData_PriceUpdate, w, 0));
}

TEST_F(ViewDataTest, SideDataRequestsOfAViewAreRoutedAndAGivenConnectionIsKept)
{
  // A view gives no connection: the trend-index, call-auction and minute buy/sell requests are routed by their
  // data service instead of being dropped; a connection given (a re-send after a reconnect) is written on.
  CMmiReqMerchTrendIndex index;
  index.m_StrCode = L"600000";
  CMmiReqMerchAution auction;
  auction.m_StrCode = L"600000";
  CMmiReqAddPushMerchTrendIndex pushIndex;
  pushIndex.m_StrCode = L"600000";
  CMmiReqMinuteBS bs;
  bs.m_StrCode = L"600000";
  CMmiReqAddPushMinuteBS pushBS;
  pushBS.m_StrCode = L"600000";
  for (CMmiCommBase* req : std::initializer_list<CMmiCommBase*>{&index, &auction, &pushIndex, &bs, &pushBS})
    hub->RequestViewData(req, -1);
  ASSERT_EQ(manager.requests.size(), 5u);
  for (const SentRequest& s : manager.requests) {
    EXPECT_EQ(s.mode, 0) << s.type;
    EXPECT_EQ(s.commId, -1) << s.type;
  }
  manager.requests.clear();
  // The same request as before, now with connection 3 named. The mode changes to 2 and the number
  // is passed on, so a re-send goes out on the connection that came back and is not routed anew.
  hub->RequestViewData(&pushBS, 3);
  ASSERT_EQ(manager.requests.size(), 1u);
  EXPECT_EQ(manager.requests[0].mode, 2);
  EXPECT_EQ(manager.requests[0].commId, 3);
}

// The hub's initialisation gives the keyboard wizard the shortcut table's ten named commands (their codes and
// names); rebuilding the merchandise entries after a login keeps them.
TEST_F(ViewDataTest, InitGivesTheKeyboardWizardTheTenNamedCommands)
{
  ASSERT_EQ(hub->Init(), 1);
  hub->m_HotKeyList.BuildMerchHotKeys(hub->m_MerchManager);
  // Built a second time on purpose. The merchandise entries must be replaced, giving 5 at the end
  // and not 10, while the ten commands from Init must survive both builds without being doubled.
  hub->m_HotKeyList.BuildMerchHotKeys(hub->m_MerchManager);
  std::vector<CString> keys, names;
  int merchandise = 0;
  for (int i = 0; i < hub->m_HotKeyList.GetCount(); ++i)
  {
    const CHotKey& entry = hub->m_HotKeyList.GetHotKeys()[i];
    if (entry.m_eHotKeyType == CHotKey::EHKTMerch) ++merchandise;
    if (entry.m_eHotKeyType != CHotKey::EHKTShortCut) continue;
    keys.push_back(entry.m_StrKey);
    names.push_back(entry.m_StrSummary);
    // The key typed in the wizard is also the command's parameter, so the two must be equal for
    // the entry to lead to its command.
    EXPECT_EQ(entry.m_StrParam1, entry.m_StrKey);
  }
  EXPECT_EQ(keys, (std::vector<CString>{L"02", L"03", L"04", L"05", L"06", L"07", L"08", L"09", L"10", L"11"}));
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names[0], CString(L"F2"));
  EXPECT_EQ(names[5], CString(L"子视图最大化"));
  EXPECT_EQ(names[6], CString(L"切换周期"));
  EXPECT_EQ(merchandise, 5);
}

}  // namespace
