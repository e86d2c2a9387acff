// The block trades of the synthetic market: a few liquid A shares trade now and then one block worth more than
// the market radar's default 巨额成交 threshold (1.5 million yuan), some also more than its 大量成交 share of the
// float (0.1 %), at most three an hour; every other merchandise keeps trades far below. The minutes' trades
// still add up to the minute bars.

#include <gtest/gtest.h>

#include <map>

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/SimMarketData.h"
#include "tools/marketsim/SyntheticMarket.h"

namespace {

constexpr double kHugeAmount = 1.5e6;   // the radar's default 巨额成交 threshold
constexpr double kBigShareOfFloat = 0.001;  // its default 大量成交 threshold, of the float estimate

const T_SimMerch* FirstOf(const CMarketCatalog& catalog, int market, bool blocks)
{
  for (const T_SimMerch& m : catalog.Merchs())
    if (m.MarketId == market && !m.IsIndex && CSyntheticMarket::TradesBlocks(m) == blocks) return &m;
  return nullptr;
}

TEST(BlockTrades, AFewASharesTradeBlocksAboveTheRadarsThresholdsAndTheMinutesStillAddUp)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CSyntheticMarket& market = data.Market();
  const CMarketCatalog& catalog = data.Catalog();

  int traders = 0, aShares = 0;
  for (const T_SimMerch& m : catalog.Merchs())
  {
    const bool aShare = !m.IsIndex && (m.MarketId == 1 || m.MarketId == 1001 || m.MarketId == 1004 || m.MarketId == 1008);
    aShares += aShare;
    traders += CSyntheticMarket::TradesBlocks(m);
    if (CSyntheticMarket::TradesBlocks(m))
    {
      EXPECT_TRUE(aShare && !CSyntheticMarket::IsMover(m)) << m.Code;
    }
  }
  EXPECT_GE(traders, 50);
  EXPECT_LE(traders * 10, aShares);

  const struct
  {
    int market;
    bool blocks;
  } kCases[] = {{1, true}, {1001, true}, {1004, true}, {1008, true}, {1, false}, {1001, false}, {2002, false}};
  for (const auto& c : kCases)
  {
    const T_SimMerch* merch = FirstOf(catalog, c.market, c.blocks);
    ASSERT_NE(merch, nullptr) << c.market;
    SCOPED_TRACE(std::to_string(c.market) + "/" + merch->Code);
    const T_SimMarket& info = *CMarketCatalog::FindMarketInfo(merch->MarketId);
    int64_t day = market.CurrentTradingDay(info);
    int blocks = 0, bigShareBlocks = 0;
    for (int n = 0; n < 3; ++n, day = CMarketClock::PrevTradingDay(day))
    {
      const int64_t pastClose = CMarketClock::NextTradingDay(day) * 86400000LL;
      const std::vector<T_SimBar> bars = market.MinuteBars(*merch, day, 1, pastClose);
      ASSERT_FALSE(bars.empty());
      const std::vector<T_SimTick> ticks = market.Ticks(*merch, day, day * 86400000LL, pastClose, pastClose);
      // Per minute bar: the sum of its trades' volumes; per trading hour (sixty minutes of the day): blocks.
      std::map<int64_t, double> minuteVolume;
      std::map<size_t, int> hourBlocks;
      std::map<int64_t, size_t> minuteIndex;
      for (size_t k = 0; k < bars.size(); ++k) minuteIndex[bars[k].Time] = k;
      double dayVolume = 0;
      for (const T_SimTick& t : ticks)
      {
        const int64_t minute = t.TimeMs / 60000 * 60;
        ASSERT_TRUE(minuteIndex.count(minute)) << t.TimeMs;
        minuteVolume[minute] += t.Volume;
        dayVolume += t.Volume;
        if (t.Amount < kHugeAmount) continue;
        ++blocks;
        ++hourBlocks[minuteIndex[minute] / 60];
        EXPECT_EQ(std::fmod(t.Volume, (float)merch->LotSize), 0.0f);
        if (t.Volume >= merch->Shares * 0.7 * kBigShareOfFloat) ++bigShareBlocks;
      }
      for (const T_SimBar& bar : bars) EXPECT_EQ(minuteVolume[bar.Time], bar.Volume) << bar.Time;
      const std::vector<T_SimBar> dayBars = market.DayBars(*merch, day, day, pastClose);
      ASSERT_EQ(dayBars.size(), 1u);
      EXPECT_FLOAT_EQ((float)dayVolume, dayBars[0].Volume);
      for (const auto& [hour, count] : hourBlocks) EXPECT_LE(count, 3) << "hour " << hour << " of day " << day;
      if (c.blocks)
      {
        EXPECT_EQ(hourBlocks.size(), bars.size() / 60) << "a block in every trading hour of day " << day;
      }
    }
    if (c.blocks)
      EXPECT_GT(bigShareBlocks, 0) << blocks << " blocks";
    else
      EXPECT_EQ(blocks, 0);
  }
}

}  // namespace
