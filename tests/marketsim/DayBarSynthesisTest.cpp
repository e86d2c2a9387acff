// The synthetic market's day bars are fixed figures: a request for the same merchandise and range brings the same
// bars, bit for bit, whatever was asked before, however the synthesis is organised. Each case's bars are hashed
// over their raw bytes and held against the hash the market gave when its day bars were built one minute path at a
// time (the index's, the derivatives' and the exchange rate's since their average became the volume-weighted level
// in their own price unit); a change to the synthesis that moves any bit of any bar fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/SyntheticMarket.h"

namespace {

// FNV-1a over the bar's time and the bit patterns of its floats.
uint64_t HashBars(const std::vector<T_SimBar>& bars)
{
  uint64_t h = 1469598103934665603ULL;
  auto add = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  };
  for (const T_SimBar& b : bars) {
    add(&b.Time, sizeof b.Time);
    for (float f : {b.Open, b.High, b.Low, b.Close, b.Volume, b.Amount, b.Hold, b.Avg}) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      add(&bits, sizeof bits);
    }
  }
  return h;
}

// A market whose catalogue and clock do not follow the wall clock: 2026-12-15 14:00 market time.
struct T_FixedMarket
{
  T_FixedMarket() : catalog(20240601, 20261215)
  {
    clock.SetFixed(CMarketClock::DayFromDate(2026, 12, 15) * 86400 + 14 * 3600);
    market = std::make_unique<CSyntheticMarket>(catalog, clock);
  }
  CMarketCatalog catalog;
  CMarketClock clock;
  std::unique_ptr<CSyntheticMarket> market;
};

// The merchandise of the cases: a code of a market, or the first of a market when the code is empty.
const T_SimMerch* CaseMerch(const CMarketCatalog& catalog, int marketId, const std::string& code)
{
  if (!code.empty()) return catalog.Find(marketId, code);
  const std::vector<int>& members = catalog.MarketMerchs(marketId);
  return members.empty() ? nullptr : &catalog.Merchs()[(size_t)members.front()];
}

// The first mainland A share that trades blocks (its minutes carry block volumes).
const T_SimMerch* BlockTrader(const CMarketCatalog& catalog)
{
  for (int index : catalog.MarketMerchs(1))
    if (CSyntheticMarket::TradesBlocks(catalog.Merchs()[(size_t)index])) return &catalog.Merchs()[(size_t)index];
  return nullptr;
}

struct T_DayBarCase
{
  const char* name;
  int marketId;
  const char* code;  // empty: the market's first merchandise; "blocks": the first block trader of market 1
  int fromDate, toDate;
  size_t bars;
  uint64_t hash;
};

const T_DayBarCase kCases[] = {
    // The whole history up to today (today's bar is the quote's so far).
    {"Shanghai A, whole history", 1, "600000", 19700101, 20261215, 3024, 0xd5cdaf5902dd0cb1ULL},
    {"Shenzhen A, whole history", 1001, "000001", 19700101, 20261215, 3024, 0x2667493a26193eeaULL},
    {"block trader, whole history", 1, "blocks", 19700101, 20261215, 3024, 0x3df4f7a8733326ULL},
    {"mover, whole history", 1, "600150", 19700101, 20261215, 3024, 0xcb354ef2e41ccb31ULL},
    {"Shanghai index, whole history", 0, "", 19700101, 20261215, 3024, 0x920c4c54ad23cf3cULL},
    {"Hong Kong stock, whole history", 2002, "00001", 19700101, 20261215, 3024, 0x925e8fd1dd967004ULL},
    {"Hong Kong warrant, whole history", 2003, "", 19700101, 20261215, 3024, 0xa380b948005cd79eULL},
    {"index future, its listing", 2007, "", 19700101, 20261215, 93, 0x3e1d24b85575d7f7ULL},
    {"index option, its listing", 2008, "", 19700101, 20261215, 94, 0x86e178dacecff73cULL},
    {"exchange rate, whole history", 4000, "EURUSD", 19700101, 20261215, 3024, 0x26648bcca5918f74ULL},
    // Ranges inside the history, past days only.
    {"Shanghai A, one year", 1, "600000", 20200101, 20201231, 255, 0x9fb4ae88f29d8d60ULL},
    {"Shanghai A, one day", 1, "600000", 20230605, 20230605, 1, 0xc43f07710307ed68ULL},
    {"Shanghai A, a holiday", 1, "600000", 20231001, 20231007, 0, 0x14650fb0739d0383ULL},
    {"Shenzhen A, a month over its dividend season", 1001, "000001", 20220501, 20220731, 63, 0xbbce04b3fb8c32b3ULL},
    {"Shanghai A, the first days", 1, "600000", 20150101, 20150115, 9, 0x803bc6684c3b0ef1ULL},
    {"Shanghai A, before the history", 1, "600000", 20100101, 20141231, 0, 0x14650fb0739d0383ULL},
};

std::vector<T_SimBar> CaseBars(T_FixedMarket& fixed, const T_DayBarCase& c)
{
  const std::string code = c.code;
  const T_SimMerch* merch = code == "blocks" ? BlockTrader(fixed.catalog) : CaseMerch(fixed.catalog, c.marketId, code);
  if (!merch) {
    ADD_FAILURE() << "no merchandise for " << c.name;
    return {};
  }
  return fixed.market->DayBars(*merch, CMarketClock::DayFromDate(c.fromDate / 10000, c.fromDate / 100 % 100, c.fromDate % 100),
                               CMarketClock::DayFromDate(c.toDate / 10000, c.toDate / 100 % 100, c.toDate % 100),
                               fixed.clock.NowMs());
}

void ExpectCase(const T_DayBarCase& c, const std::vector<T_SimBar>& bars)
{
  SCOPED_TRACE(c.name);
  EXPECT_EQ(bars.size(), c.bars);
  EXPECT_EQ(HashBars(bars), c.hash) << "bars " << bars.size() << " hash 0x" << std::hex << HashBars(bars);
}

// Each case on a market of its own (nothing cached before it).
TEST(DayBarSynthesis, EachRangeGivesTheBarsItAlwaysGave)
{
  for (const T_DayBarCase& c : kCases) {
    T_FixedMarket fixed;
    ExpectCase(c, CaseBars(fixed, c));
  }
}

// The same cases one after another on one market, forwards and then backwards, so that every range meets caches
// left by the others (later ranges first, earlier ones extending them, a range inside one already built).
TEST(DayBarSynthesis, RangesAskedInAnyOrderGiveTheSameBars)
{
  T_FixedMarket fixed;
  for (const T_DayBarCase& c : kCases) ExpectCase(c, CaseBars(fixed, c));
  for (size_t i = std::size(kCases); i-- > 0;) ExpectCase(kCases[i], CaseBars(fixed, kCases[i]));
}

}  // namespace
