// The index futures of market 2007 over their indices: each contract's basis drifts minute by minute around
// a level set by its time to expiry, so the spread of two months and of the two indices' futures moves; the
// continuous contract carries its front month's prices; quotes carry previous settlements and open interest.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

std::vector<const T_SimMerch*> MonthsOf(const CMarketCatalog& catalog, const std::string& cls)
{
  std::vector<const T_SimMerch*> months;
  for (size_t i : catalog.MarketMerchs(2007))
  {
    const T_SimMerch& m = catalog.Merchs()[i];
    if (m.ClassCode == cls && m.Code != cls + "C0")
      months.push_back(&m);
  }
  std::sort(months.begin(), months.end(), [](const T_SimMerch* a, const T_SimMerch* b) { return a->Expiry < b->Expiry; });
  return months;
}

const T_SimMerch* CodeOf(const CMarketCatalog& catalog, const std::string& code)
{
  return catalog.Find(2007, code);
}

}  // namespace

TEST(FuturesBasis, SpreadsOfMonthsAndOfIndicesMoveThroughTheDay)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CSyntheticMarket& market = data.Market();
  const CMarketCatalog& catalog = data.Catalog();
  const T_SimMarket& futures = *CMarketCatalog::FindMarketInfo(2007);
  const int64_t day = CMarketClock::PrevTradingDay(market.CurrentTradingDay(futures));
  const int64_t nowMs = market.Clock().NowMs();
  const auto hsi = MonthsOf(catalog, "HSI");
  const auto hhi = MonthsOf(catalog, "HHI");
  ASSERT_GE(hsi.size(), 2u);
  ASSERT_GE(hhi.size(), 1u);
  const auto front = market.MinuteBars(*hsi[0], day, 1, nowMs);
  const auto next = market.MinuteBars(*hsi[1], day, 1, nowMs);
  const auto other = market.MinuteBars(*hhi[0], day, 1, nowMs);
  const auto continuous = market.MinuteBars(*CodeOf(catalog, "HSIC0"), day, 1, nowMs);
  ASSERT_EQ(front.size(), next.size());
  ASSERT_EQ(front.size(), other.size());
  ASSERT_EQ(front.size(), continuous.size());
  ASSERT_GT(front.size(), 100u);
  std::set<float> monthSpreads, indexSpreads;
  for (size_t i = 0; i < front.size(); ++i)
  {
    ASSERT_EQ(front[i].Time, next[i].Time);
    monthSpreads.insert(next[i].Close - front[i].Close);
    indexSpreads.insert(front[i].Close - other[i].Close);
    EXPECT_EQ(continuous[i].Close, front[i].Close) << i;
  }
  EXPECT_GT(monthSpreads.size(), 5u) << "the spread of two months is not a constant line";
  EXPECT_GT(indexSpreads.size(), 5u);
  // A few index points: the later month keeps a premium of the order of its extra month.
  EXPECT_GT(*monthSpreads.rbegin(), 0);
  EXPECT_LT(*monthSpreads.rbegin() - *monthSpreads.begin(), 40);

  const T_SimQuote q = market.Quote(*hsi[1], nowMs);
  EXPECT_GT(q.PrevSettle, 0);
  EXPECT_GT(q.HoldPrev, 0);
}
