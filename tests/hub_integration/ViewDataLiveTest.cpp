// The data hub, the market-data manager and the quote link manager against marketsim's quote server:
// the markets are synchronised and the hub keeps a live model of prices.
#include <gtest/gtest.h>

#include <string>

#include "hub/ViewData.h"
#include "model/Market.h"
#include "tests/common/TempFolder.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/hub_integration/QuoteLinkSession.h"
#include "tests/linkhub_runtime/SimHarness.h"

using namespace hubtest;

namespace {

TEST(ViewDataLiveTest, SynchronisesTheMarketsAndKeepsLivePrices)
{
  CSimHarness::Options options;
  options.quoteServers = 1;
  CSimHarness sim(options);
  CTempFolder folder("vdata_live");
  // Prices and markets, each a service of its own.
  CQuoteLinkSession session(sim, folder.Path(), {0, 1000}, {{100, 8}, {101, 1}});
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  CViewData& hub = session.Hub();
  CMarket* shanghai = session.Market(0);
  ASSERT_NE(shanghai, nullptr);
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
}

}  // namespace
