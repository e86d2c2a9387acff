// The movers of the synthetic market: a handful of A shares whose price swings by 3 % or more within ten
// minutes several times a day (so that an alarm 1 % away trips within minutes), ending the day where the
// others' rule puts it; other shares keep their calm path.

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/SyntheticMarket.h"

namespace {

// The number of separate ten-minute spans of the day (from one minute's close to the close ten minutes later)
// whose closes span 3 % or more.
int SwingingWindows(const std::vector<T_SimBar>& bars)
{
  int windows = 0;
  for (size_t start = 0; start + 10 < bars.size();) {
    float low = bars[start].Close, high = low;
    for (size_t k = start; k <= start + 10; ++k) {
      low = std::min(low, bars[k].Close);
      high = std::max(high, bars[k].Close);
    }
    if (low > 0 && high / low >= 1.03f) {
      ++windows;
      start += 10;
    } else {
      ++start;
    }
  }
  return windows;
}

TEST(Movers, SwingByThreePercentInTenMinutesSeveralTimesADay)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CSyntheticMarket& market = data.Market();
  const CMarketCatalog& catalog = data.Catalog();
  const struct
  {
    int market;
    const char* code;
    bool mover;
  } kCases[] = {{1, "600150", true}, {1, "600250", true}, {1, "600350", true}, {1, "600450", true},
                {1001, "000150", true}, {1, "600151", false}, {1001, "000151", false}, {0, "000001", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.market) + "/" + c.code);
    const T_SimMerch* merch = catalog.Find(c.market, c.code);
    ASSERT_NE(merch, nullptr);
    EXPECT_EQ(CSyntheticMarket::IsMover(*merch), c.mover);
    if (merch->IsIndex) continue;
    int64_t day = market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
    // Three trading days, each read whole (the clock is past their close).
    for (int n = 0; n < 3; ++n, day = CMarketClock::PrevTradingDay(day)) {
      const int64_t pastClose = (CMarketClock::NextTradingDay(day)) * 86400000LL;
      const std::vector<T_SimBar> bars = market.MinuteBars(*merch, day, 1, pastClose);
      ASSERT_EQ(bars.size(), 240u);
      const int windows = SwingingWindows(bars);
      if (c.mover)
        EXPECT_GE(windows, 5) << "day " << day;
      else
        EXPECT_LE(windows, 1) << "day " << day;
    }
  }
}

}  // namespace
