// The synthetic market's day bars are fixed figures: a request for the same merchandise and range brings the same
// bars, bit for bit, whatever was asked before, however the synthesis is organised. Each case's bars are hashed
// over their raw bytes and held against the hash the market gave when its day bars were built one minute path at a
// time (the index's, the derivatives' and the exchange rate's since their average became the volume-weighted level
// in their own price unit; the H share's since it follows its A share and pays its dividends; the block trader's
// and the index's since the share counts follow the turnover; the derivatives' since their last days are trading
// days); a change to the synthesis that moves any bit of any bar fails here. The same holds for the series
// marketsim keeps in its data folder between runs (CDayBarStore): read back by a market started again, and not
// trusted when the file does not hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/TempFolder.h"
#include "tools/marketsim/DayBarStore.h"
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

// A market whose catalogue and clock do not follow the wall clock: the catalogue of 2026-12-15, the clock at 14:00
// market time of that day or of an earlier one; with a day-bar store when a folder is named.
struct T_FixedMarket
{
  explicit T_FixedMarket(const std::filesystem::path& store = {}, int clockDate = 20261215)
    : catalog(20240601, 20261215), dayBars(store.string())
  {
    clock.SetFixed(CMarketClock::DayFromDate(clockDate / 10000, clockDate / 100 % 100, clockDate % 100) * 86400 +
                   14 * 3600);
    market = std::make_unique<CSyntheticMarket>(catalog, clock);
    market->SetDayBarStore(&dayBars);
  }
  CMarketCatalog catalog;
  CMarketClock clock;
  marketsim::CDayBarStore dayBars;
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
    {"block trader, whole history", 1, "blocks", 19700101, 20261215, 3024, 0x538153f51c9b98f2ULL},
    {"mover, whole history", 1, "600150", 19700101, 20261215, 3024, 0xcb354ef2e41ccb31ULL},
    {"Shanghai index, whole history", 0, "", 19700101, 20261215, 3024, 0xd4c2b63795aa6a82ULL},
    {"Hong Kong stock, whole history", 2002, "00001", 19700101, 20261215, 3024, 0xa73a2a1745706132ULL},
    {"Hong Kong warrant, whole history", 2003, "", 19700101, 20261215, 3024, 0xa380b948005cd79eULL},
    {"index future, its listing", 2007, "", 19700101, 20261215, 198, 0x765c10c1ddaeab8eULL},
    {"index option, its listing", 2008, "", 19700101, 20261215, 199, 0xfa0075b5ef93c444ULL},
    {"exchange rate, whole history", 4000, "CNY", 19700101, 20261215, 3024, 0xbbc0f27ac5949a39ULL},
    // Ranges inside the history, past days only.
    {"Shanghai A, one year", 1, "600000", 20200101, 20201231, 255, 0x9fb4ae88f29d8d60ULL},
    {"Shanghai A, one day", 1, "600000", 20230605, 20230605, 1, 0xc43f07710307ed68ULL},
    {"Shanghai A, a holiday", 1, "600000", 20231001, 20231007, 0, 0x14650fb0739d0383ULL},
    {"Shenzhen A, a month over its dividend season", 1001, "000001", 20220501, 20220731, 63, 0xbbce04b3fb8c32b3ULL},
    {"Shanghai A, the first days", 1, "600000", 20150101, 20150115, 9, 0x803bc6684c3b0ef1ULL},
    {"Shanghai A, before the history", 1, "600000", 20100101, 20141231, 0, 0x14650fb0739d0383ULL},
};

const T_SimMerch* CaseMerchOf(const CMarketCatalog& catalog, const T_DayBarCase& c)
{
  const std::string code = c.code;
  return code == "blocks" ? BlockTrader(catalog) : CaseMerch(catalog, c.marketId, code);
}

std::vector<T_SimBar> CaseBars(T_FixedMarket& fixed, const T_DayBarCase& c)
{
  const T_SimMerch* merch = CaseMerchOf(fixed.catalog, c);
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

// The quick first pass of the minute paths (PathMaths.h) changes no bit: on every market of the catalogue, the first
// merchandise and two more spread through it (Hong Kong's price bands, futures, options, the movers and the block
// traders among them), the day bars of two years and the minute bars of some of their days are the same bytes as
// those of a market that uses the scalar maths alone.
TEST(DayBarSynthesis, TheQuickMathsChangesNoBit)
{
  T_FixedMarket quick, exact;
  exact.market->SetQuickPathMaths(false);
  const int64_t today = CMarketClock::DayOf(quick.clock.Now());
  std::vector<const T_SimMerch*> merchs;
  for (const T_SimMarket& market : CMarketCatalog::Markets()) {
    const std::vector<int>& members = quick.catalog.MarketMerchs(market.Id);
    for (size_t i : {size_t{0}, members.size() / 3, members.size() * 2 / 3})
      if (i < members.size()) merchs.push_back(&quick.catalog.Merchs()[(size_t)members[i]]);
  }
  for (const char* code : {"600150", "000150"}) merchs.push_back(quick.catalog.Find(code[0] == '6' ? 1 : 1001, code));
  merchs.push_back(BlockTrader(quick.catalog));
  auto sameBytes = [](const std::vector<T_SimBar>& a, const std::vector<T_SimBar>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
  };
  size_t bars = 0;
  for (const T_SimMerch* merch : merchs) {
    ASSERT_NE(merch, nullptr);
    SCOPED_TRACE(std::to_string(merch->MarketId) + " " + merch->Code);
    const std::vector<T_SimBar> days = quick.market->DayBars(*merch, today - 730, today, quick.clock.NowMs());
    EXPECT_TRUE(sameBytes(days, exact.market->DayBars(*merch, today - 730, today, exact.clock.NowMs())));
    bars += days.size();
    for (size_t i = 0; i < days.size(); i += 97) {
      const int64_t day = CMarketClock::DayOf(days[i].Time);
      EXPECT_TRUE(sameBytes(quick.market->MinuteBars(*merch, day, 1, quick.clock.NowMs()),
                            exact.market->MinuteBars(*merch, day, 1, exact.clock.NowMs())))
          << "minute bars of day " << day;
    }
  }
  EXPECT_GT(bars, merchs.size() * 100);  // the merchandise traded through the two years
}

std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Builds a case on a market with a store in the folder (its bars checked) and gives the file it stored.
std::filesystem::path StoreCase(const std::filesystem::path& folder, const T_DayBarCase& c)
{
  T_FixedMarket fixed(folder);
  ExpectCase(c, CaseBars(fixed, c));
  return fixed.dayBars.PathOf(*CaseMerchOf(fixed.catalog, c));
}

// A stored file's series under the key it carries (the 8 bytes after the magic, little-endian).
bool DecodeStored(const std::string& bytes, uint64_t& key, int64_t& from, std::vector<T_SimBar>& bars)
{
  if (bytes.size() < 16) return false;
  key = 0;
  for (int i = 7; i >= 0; --i) key = key << 8 | (uint8_t)bytes[8 + (size_t)i];
  return marketsim::CDayBarStore::Decode(bytes, key, from, bars);
}

// Each case on a market with a store of its own, then on a market started again over that store: the same bits both
// times; the long series (four years and more) of the merchandise that carry their own prices are the ones stored.
TEST(DayBarSynthesis, StoredSeriesGiveTheSameBarsAfterARestart)
{
  CTempFolder folder("qlnx_daybars");
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const T_DayBarCase& c = kCases[i];
    const std::filesystem::path store = folder / std::to_string(i);
    {
      T_FixedMarket fixed(store);
      ExpectCase(c, CaseBars(fixed, c));
    }
    T_FixedMarket again(store);
    ExpectCase(c, CaseBars(again, c));
    const T_SimMerch* merch = CaseMerchOf(again.catalog, c);
    ASSERT_NE(merch, nullptr);
    const bool derived = c.marketId == 2007 || c.marketId == 2008;
    EXPECT_EQ(std::filesystem::exists(again.dayBars.PathOf(*merch)), c.bars >= 1000 && !derived) << c.name;
  }
}

// The stored file of the Shanghai A share's whole history, and the series it holds.
class DayBarStoreFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    path = StoreCase(folder.Path(), c);
    good = ReadFile(path);
    ASSERT_TRUE(DecodeStored(good, key, from, bars));
    ASSERT_GT(bars.size(), 1000u);
  }
  const T_DayBarCase& c = kCases[0];
  CTempFolder folder{"qlnx_daybars"};
  std::filesystem::path path;
  std::string good;
  uint64_t key = 0;
  int64_t from = 0;
  std::vector<T_SimBar> bars;
};

// A file that does not hold (cut short, a byte changed, another key, bars of another model under the right key,
// days out of order, empty) is not served: the series is built again, gives its bits and is stored again as it was.
TEST_F(DayBarStoreFile, AFileThatDoesNotHoldIsBuiltAgain)
{
  // Re-encoded under the right key, with a valid CRC: only the load's own checks can refuse these.
  auto reencoded = [&](auto change) {
    std::vector<T_SimBar> changed = bars;
    change(changed);
    return marketsim::CDayBarStore::Encode(key, from, changed);
  };
  struct T_Damage
  {
    const char* name;
    std::string bytes;
  };
  const T_Damage damages[] = {
      {"cut short", good.substr(0, good.size() - 7)},
      {"a bar's byte changed", [&] { std::string b = good; b[100] ^= 1; return b; }()},
      {"another key", [&] { std::string b = good; b[8] ^= 1; return b; }()},
      {"the last bar of another model", reencoded([](std::vector<T_SimBar>& b) { b.back().Close += 0.01f; })},
      {"the first bar of another model", reencoded([](std::vector<T_SimBar>& b) { b.front().Volume += 100; })},
      {"two days out of order", reencoded([](std::vector<T_SimBar>& b) { std::swap(b[50], b[51]); })},
      {"a day off midnight", reencoded([](std::vector<T_SimBar>& b) { b[50].Time += 3600; })},
      {"empty", std::string()},
  };
  for (const T_Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    WriteFile(path, damage.bytes);
    T_FixedMarket fixed(folder.Path());
    ExpectCase(c, CaseBars(fixed, c));
    EXPECT_EQ(ReadFile(path), good);
  }
}

// A stored day between the first and the last is served as stored: the restart reads the series, it does not
// build it again.
TEST_F(DayBarStoreFile, ASeriesIsServedFromItsFile)
{
  bars[1000].Close = 12345.5f;
  WriteFile(path, marketsim::CDayBarStore::Encode(key, from, bars));
  T_FixedMarket again(folder.Path());
  const std::vector<T_SimBar> served = CaseBars(again, c);
  ASSERT_EQ(served.size(), c.bars);
  EXPECT_EQ(served[1000].Close, 12345.5f);
  EXPECT_EQ(served[1000].Time, bars[1000].Time);
}

// A store written at a later clock serves a market whose clock is earlier (set back) only its finished days: the
// bars are those of a market without a store, today's bar once (the quote's), and the store is not cut down.
TEST(DayBarSynthesis, AStoreOfALaterDayServesAnEarlierClockItsOwnDays)
{
  const T_DayBarCase& c = kCases[0];
  CTempFolder folder("qlnx_daybars");
  const std::filesystem::path path = StoreCase(folder.Path(), c);
  const std::string whole = ReadFile(path);
  for (int date : {20260615, 20261214}) {
    SCOPED_TRACE(date);
    T_FixedMarket plain({}, date);
    T_FixedMarket stored(folder.Path(), date);
    const std::vector<T_SimBar> expected = CaseBars(plain, c);
    const std::vector<T_SimBar> served = CaseBars(stored, c);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(served.size(), expected.size());
    EXPECT_EQ(HashBars(served), HashBars(expected));
    EXPECT_EQ(ReadFile(path), whole);
  }
  T_FixedMarket later(folder.Path());
  ExpectCase(c, CaseBars(later, c));
}

// The cases over one store, forwards on one market and backwards on one started again; and a store begun late (from
// 2020) that a restart extends back to the history's start, stored again from there.
TEST(DayBarSynthesis, RangesAskedInAnyOrderOverAStoreGiveTheSameBars)
{
  CTempFolder folder("qlnx_daybars");
  {
    T_FixedMarket fixed(folder / "cases");
    for (const T_DayBarCase& c : kCases) ExpectCase(c, CaseBars(fixed, c));
  }
  {
    T_FixedMarket again(folder / "cases");
    for (size_t i = std::size(kCases); i-- > 0;) ExpectCase(kCases[i], CaseBars(again, kCases[i]));
  }
  const T_DayBarCase& whole = kCases[0];
  T_DayBarCase late = whole;
  late.fromDate = 20200101;
  std::filesystem::path path;
  {
    T_FixedMarket fixed(folder / "late");
    EXPECT_GT(CaseBars(fixed, late).size(), 1000u);
    path = fixed.dayBars.PathOf(*CaseMerchOf(fixed.catalog, late));
  }
  uint64_t key = 0;
  int64_t from = 0;
  std::vector<T_SimBar> bars;
  ASSERT_TRUE(DecodeStored(ReadFile(path), key, from, bars));
  EXPECT_EQ(from, CMarketClock::DayFromDate(2020, 1, 1));
  for (int start = 0; start < 2; ++start) {
    T_FixedMarket again(folder / "late");
    ExpectCase(whole, CaseBars(again, whole));
    ASSERT_TRUE(DecodeStored(ReadFile(path), key, from, bars));
    EXPECT_EQ(from, again.market->HistoryStartDay());
    EXPECT_EQ(bars.size(), whole.bars - 1);  // the finished days: today's bar is the quote's
  }
}

}  // namespace
