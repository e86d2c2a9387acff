/*
 * Checks GetRequestRoute against a table of messages, each row giving the expected answer and, for
 * a routed message, the expected market source, market and service bit. The whole table is built
 * first and one loop then checks it, so covering another request type takes one more row. The
 * WithMarket rows use market 7, which differs from the 1 expected for an empty broker list, so a
 * route that ignored the message's own market would fail.
 */
#include "libs/linkhub/RequestRoute.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/MmiCommUserData.h"

namespace {

// T needs an m_iMarketId member, which is set while the concrete type is still known; the caller
// gets only the base pointer. A request that keeps its markets in a list, such as
// CMmiReqBrokerBuySell, has to be built by hand.
template <class T>
std::unique_ptr<CMmiCommBase> WithMarket(int market)
{
  auto msg = std::make_unique<T>();
  msg->m_iMarketId = market;
  return msg;
}

// The unique_ptr makes a row move-only. The rows are therefore pushed one at a time, since a
// braced list for the vector would have to copy them.
struct Case
{
  std::unique_ptr<CMmiCommBase> msg;
  bool routed;
  T_RequestRoute::MarketSource source;
  // Compared only where source is kOwnMarket. The 1 in the kUserFirstMarket rows is a filler that
  // no check reads.
  int market;
  int bit;
};

}  // namespace

TEST(RequestRouteTest, EveryRoutedTypeFindsItsService)
{
  auto brokers = std::make_unique<CMmiReqBrokerBuySell>();
  brokers->m_aMarketIds.Add(2005);
  std::vector<Case> cases;
  // A request and the push registration for the same data expect the same bit:
  // CMmiReqRealtimePrice and CMmiRegisterPushPrice both give 8, the Level2 pair 16 and the tick
  // pair 32.
  cases.push_back({WithMarket<CMmiReqMarketInfo>(7), true, T_RequestRoute::kOwnMarket, 7, 1});
  cases.push_back({WithMarket<CMmiReqMerchF10>(7), true, T_RequestRoute::kOwnMarket, 7, 1});
  cases.push_back({WithMarket<CMmiReqMerchKLine>(7), true, T_RequestRoute::kOwnMarket, 7, 2});
  cases.push_back({WithMarket<CMmiReqMerchTimeSales>(7), true, T_RequestRoute::kOwnMarket, 7, 4});
  cases.push_back({WithMarket<CMmiReqRealtimePrice>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  cases.push_back({WithMarket<CMmiRegisterPushPrice>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  cases.push_back({WithMarket<CMmiReqRealtimeLevel2>(7), true, T_RequestRoute::kOwnMarket, 7, 16});
  cases.push_back({WithMarket<CMmiRegisterPushLevel2>(7), true, T_RequestRoute::kOwnMarket, 7, 16});
  cases.push_back({WithMarket<CMmiReqRealtimeTick>(7), true, T_RequestRoute::kOwnMarket, 7, 32});
  cases.push_back({WithMarket<CMmiRegisterPushTick>(7), true, T_RequestRoute::kOwnMarket, 7, 32});
  // The push registrations, and the renewals and removals of the minute buy/sell pushes, go by their own market.
  cases.push_back({WithMarket<CMmiReqAddPushGeneralNormal>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  cases.push_back({WithMarket<CMmiReqAddPushMerchTrendIndex>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  cases.push_back({WithMarket<CMmiReqUpdatePushMinuteBS>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  cases.push_back({WithMarket<CMmiReqDelPushMinuteBS>(7), true, T_RequestRoute::kOwnMarket, 7, 8});
  // The cancellation of pushes and the renewals and removals of the general-index and trend-index pushes
  // have no service to go to.
  cases.push_back({WithMarket<CMmiCancelAttendMerch>(7), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({WithMarket<CMmiReqUpdatePushGeneralNormal>(7), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({WithMarket<CMmiReqDelPushGeneralNormal>(7), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({WithMarket<CMmiReqUpdatePushMerchTrendIndex>(7), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({WithMarket<CMmiReqDelPushMerchTrendIndex>(7), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({std::move(brokers), true, T_RequestRoute::kOwnMarket, 2005, 8});
  // With no market in the list the route is still expected to succeed, with market 1.
  cases.push_back({std::make_unique<CMmiReqBrokerBuySell>(), true, T_RequestRoute::kOwnMarket, 1, 8});
  cases.push_back({std::make_unique<CMmiReqLogicBlockFile>(), true, T_RequestRoute::kUserFirstMarket, 1, 8});
  cases.push_back({std::make_unique<CMmiReqGeneralNormal>(), true, T_RequestRoute::kUserFirstMarket, 1, 8});
  cases.push_back({std::make_unique<CMmiReqMonitor>(), true, T_RequestRoute::kUserFirstMarket, 1, 8});
  cases.push_back({std::make_unique<CMmiReqAuth>(), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({std::make_unique<CMmiHeartPing>(), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({std::make_unique<CMmiReqNetTest>(), false, T_RequestRoute::kOwnMarket, 0, 0});
  cases.push_back({std::make_unique<CMmiRespRealtimePrice>(), false, T_RequestRoute::kOwnMarket, 0, 0});
  for (const Case& c : cases) {
    T_RequestRoute route;
    // ASSERT ends the test at the first wrong answer, because the fields of a route that was not
    // found mean nothing to the checks below. The printed class type tells which row failed.
    ASSERT_EQ(GetRequestRoute(c.msg.get(), route), c.routed) << c.msg->m_eCommType;
    if (!c.routed) continue;
    EXPECT_EQ(route.source, c.source) << c.msg->m_eCommType;
    if (c.source == T_RequestRoute::kOwnMarket) {
      EXPECT_EQ(route.market, c.market) << c.msg->m_eCommType;
    }
    EXPECT_EQ(route.dataServiceBit, c.bit) << c.msg->m_eCommType;
  }
  // A null message must be answered with false.
  T_RequestRoute route;
  EXPECT_FALSE(GetRequestRoute(nullptr, route));
}
