// marketsim's closed market (--clock closed): the clock stands after every session's close of the latest
// trading day, so a terminal against it sees the whole day traded and nothing moving.

#include <gtest/gtest.h>

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/SyntheticMarket.h"

namespace {

TEST(ClosedClock, StandsAfterTheCloseOfTheLatestTradingDayWithTheWholeDayTraded)
{
  T_SimMarketSettings settings;
  settings.Clock = "closed";
  CSimMarketData data(settings);
  CMarketClock& clock = data.Clock();
  EXPECT_EQ(clock.Mode(), CMarketClock::EM_Fixed);
  const int64_t now = clock.Now();
  const int64_t day = CMarketClock::DayOf(now);
  EXPECT_TRUE(CMarketClock::IsTradingDay(day));
  // 16:30, after the mainland close at 15:00 and Hong Kong's at 16:00.
  EXPECT_EQ(now - day * 86400, 16 * 3600 + 30 * 60);

  const T_SimMerch* merch = data.Catalog().Find(1, "600151");
  ASSERT_NE(merch, nullptr);
  EXPECT_EQ(data.Market().MinuteBars(*merch, day, 1, clock.NowMs()).size(), 240u);
}

}  // namespace
