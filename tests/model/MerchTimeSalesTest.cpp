/*
 * Checks the cache of single trades, which is filled by MergeTicks with whole answers and by
 * AddTick with one trade at a time. Ticks are placed by seconds after a fixed base time, and the
 * price tells trades with equal stamps apart. The cache stays in time order, holds no repeated
 * trade through either way in, and is limited in size.
 */
#include "model/MerchTimeSales.h"

#include <gtest/gtest.h>

namespace {

const CGmtTime kBase(2015, 6, 18, 10, 0, 0);

// Volume is the same for all ticks, so two ticks with equal time and price are the same trade to
// the cache.
CTick TickAt(int second, unsigned ms = 0, float price = 10)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(kBase + CGmtTimeSpan(second), ms);
  t.m_fPrice = price;
  t.m_fVolume = 1;
  return t;
}

CTickArray Ticks(std::initializer_list<int> seconds, float price = 10)
{
  CTickArray a;
  for (int s : seconds) a.Add(TickAt(s, 0, price));
  return a;
}

}  // namespace

TEST(MerchTimeSalesTest, MergeReplacesTheCoveredRange)
{
  struct Case { const char* what; std::vector<int> cache, answer; bool result; std::vector<int> expected; };
  // The answer replaces everything from its first to its last stamp. In the thinner case it spans
  // 2 to 4, so cached second 3 goes while 1 and 5 stay.
  const Case cases[] = {
      {"empty cache", {}, {1, 2}, true, {1, 2}},
      {"empty answer", {1}, {}, false, {1}},
      {"append", {1, 2}, {3, 4}, true, {1, 2, 3, 4}},
      {"prepend", {3, 4}, {1, 2}, true, {1, 2, 3, 4}},
      {"into a gap", {1, 5}, {2, 3}, true, {1, 2, 3, 5}},
      {"overlap at the end", {1, 2, 3}, {3, 4}, true, {1, 2, 3, 4}},
      {"thinner answer", {1, 2, 3, 4, 5}, {2, 4}, true, {1, 2, 4, 5}},
      {"answer covers all", {2, 3}, {1, 2, 3, 4}, true, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    CMerchTimeSales cache;
    for (int s : c.cache) cache.m_aTicks.Add(TickAt(s));
    CTickArray answer;
    for (int s : c.answer) answer.Add(TickAt(s, 0, 20));
    EXPECT_EQ(cache.MergeTicks(answer, 7), c.result) << c.what;
    // The response flag is stored even when the answer is empty and the merge returns false.
    EXPECT_EQ(cache.m_iRespFlag, 7) << c.what;
    ASSERT_EQ(cache.m_aTicks.GetSize(), (INT_PTR)c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(cache.m_aTicks[i].m_TimeCurrent, TickAt(c.expected[i]).m_TimeCurrent) << c.what << " " << i;
  }
}

TEST(MerchTimeSalesTest, MergeOverEqualStampsLeavesNoDuplicates)
{
  CMerchTimeSales cache;
  cache.m_aTicks = Ticks({1, 2, 2, 2, 2});
  // The whole run of equal stamps has to be replaced. If the range began or ended inside the run,
  // some old ticks at 10 would stay beside the new ones at 20 and the count would exceed five.
  EXPECT_TRUE(cache.MergeTicks(Ticks({2, 2, 2, 2}, 20), 0));
  ASSERT_EQ(cache.m_aTicks.GetSize(), 5);
  EXPECT_EQ(cache.m_aTicks[0].m_fPrice, 10);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(cache.m_aTicks[i].m_fPrice, 20) << i;
}

TEST(MerchTimeSalesTest, AddTick)
{
  CMerchTimeSales cache;
  EXPECT_TRUE(cache.AddTick(TickAt(10, 5)));
  EXPECT_TRUE(cache.AddTick(TickAt(10, 5, 11)));  // equal stamp, another trade: accepted
  EXPECT_FALSE(cache.AddTick(TickAt(10, 4)));     // a millisecond earlier
  CTick bad = TickAt(11);
  // A trade kind of 3 is refused although the tick is later than those held.
  bad.m_iTradeKind = 3;
  EXPECT_FALSE(cache.AddTick(bad));
  EXPECT_EQ(cache.m_aTicks.GetSize(), 2);
}

// The real-time ticks the server sends when they are asked for repeat the latest ones the answer before them
// brought: a trade held under the same stamp is not added again, whichever of that stamp's trades it is.
TEST(MerchTimeSalesTest, AddTickTakesNoTradeTwice)
{
  CMerchTimeSales cache;
  ASSERT_TRUE(cache.MergeTicks(Ticks({1, 2}), 0));
  EXPECT_FALSE(cache.AddTick(TickAt(2)));          // the last trade again
  EXPECT_TRUE(cache.AddTick(TickAt(2, 0, 11)));    // another trade of that stamp
  // This trade is no longer the last one held, so comparing with the last tick alone would add it
  // twice. All ticks with the same stamp have to be compared.
  EXPECT_FALSE(cache.AddTick(TickAt(2)));          // the first of that stamp's trades again
  EXPECT_FALSE(cache.AddTick(TickAt(2, 0, 11)));
  EXPECT_TRUE(cache.AddTick(TickAt(3)));
  ASSERT_EQ(cache.m_aTicks.GetSize(), 4);
  EXPECT_EQ(cache.m_aTicks[2].m_fPrice, 11);
}

TEST(MerchTimeSalesTest, AddTickKeepsTheNewest30000)
{
  CMerchTimeSales cache;
  // Tick i lies i milliseconds after the base, for example 1234 at 1 s 234 ms, so the full cache
  // is strictly ascending and ends before the tick added at 100 seconds.
  for (int i = 0; i < CMerchTimeSales::kMaxTicks; ++i) cache.m_aTicks.Add(TickAt(i / 1000, i % 1000));
  EXPECT_TRUE(cache.AddTick(TickAt(100, 0)));
  ASSERT_EQ(cache.m_aTicks.GetSize(), CMerchTimeSales::kMaxTicks);
  // The tick at 0 ms was dropped, so the one at 1 ms is now first.
  EXPECT_EQ(cache.m_aTicks[0].m_TimeCurrent, TickAt(0, 1).m_TimeCurrent);
  EXPECT_EQ(cache.m_aTicks[CMerchTimeSales::kMaxTicks - 1].m_TimeCurrent, TickAt(100, 0).m_TimeCurrent);
}
