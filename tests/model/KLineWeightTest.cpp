/*
 * Checks how share events change bar prices, first one event on one price through AdjustPrice,
 * then whole series through WeightKLines. The helpers build dates in June 2015, flat bars and
 * events, and each test compares the adjusted output with values worked out by hand. The forward
 * flag picks the direction: forward lowers prices from before an event, backward raises prices
 * from its day on.
 */
#include "model/KLineWeight.h"

#include <gtest/gtest.h>

namespace {

CGmtTime Day(int d) { return CGmtTime(2015, 6, d, 0, 0, 0); }

CKLine Bar(int day, float price, float volume = 0, float amount = 0)
{
  CKLine k;
  k.m_TimeCurrent = Day(day);
  k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = k.m_fPriceHigh = k.m_fPriceLow = price;
  k.m_fVolume = volume;
  k.m_fAmount = amount;
  return k;
}

// The amounts are scaled integers held in floats: 100000 given shares mean one new share per
// share, 30000 rights mean 0.3, a rights price of 8000 means 8 and a cash bonus of 5000 means 0.5.
CWeightData Event(CGmtTime t, float give, float rights, float rightsPrice, float cash)
{
  CWeightData w;
  w.m_Time = t;
  w.m_fGiveShares = give;
  w.m_fRightsShares = rights;
  w.m_fRightsPrice = rightsPrice;
  w.m_fCashBonus = cash;
  return w;
}

}  // namespace

TEST(KLineWeightTest, OneEventOnOnePrice)
{
  struct Case { const char* what; CWeightData w; bool forward; float before, after; };
  // Rights forward: 0.3 new shares at 8 cost 2.4, so the price becomes (20 + 2.4) / 1.3 = 224 /
  // 13.
  const Case cases[] = {
      {"bonus forward", Event(Day(18), 100000, 0, 0, 0), true, 20.0f, 10.0f},
      {"bonus backward", Event(Day(18), 100000, 0, 0, 0), false, 10.0f, 20.0f},
      {"cash forward", Event(Day(18), 0, 0, 0, 5000), true, 20.0f, 19.5f},
      {"cash backward", Event(Day(18), 0, 0, 0, 5000), false, 19.5f, 20.0f},
      {"rights forward", Event(Day(18), 0, 30000, 8000, 0), true, 20.0f, 224.0f / 13.0f},
  };
  for (const auto& c : cases) {
    float p = c.before;
    // AdjustPrice rewrites its first argument, so it gets a copy of the table's value.
    c.w.AdjustPrice(p, c.forward);
    EXPECT_NEAR(p, c.after, 1e-4) << c.what;
  }
}

TEST(KLineWeightTest, ForwardAndBackwardSeries)
{
  CWeightDataArray events;
  // The event is stamped 09:30 and the bars midnight, so the same-day checks below hold only if
  // dates are compared, not full times.
  events.Add(Event(CGmtTime(2015, 6, 18, 9, 30, 0), 100000, 0, 0, 0));
  CKLineArray bars;
  bars.Add(Bar(17, 20, 1000, 20000));
  bars.Add(Bar(18, 10, 1000, 10000));
  bars.Add(Bar(19, 11));

  CKLineArray out;
  // The last argument asks for volume as well: 1000 becomes 2000 while the amount stays 20000.
  ASSERT_TRUE(WeightKLines(bars, events, true, out, true));
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, 10);
  EXPECT_FLOAT_EQ(out[0].m_fPriceHigh, 10);
  EXPECT_FLOAT_EQ(out[0].m_fVolume, 2000);
  EXPECT_FLOAT_EQ(out[0].m_fAmount, 20000);
  EXPECT_FLOAT_EQ(out[1].m_fPriceClose, 10);  // same day as the event: not adjusted forward
  EXPECT_FLOAT_EQ(out[2].m_fVolume, 0);

  // The output array still holds the forward result, so these values also show that it is
  // overwritten.
  ASSERT_TRUE(WeightKLines(bars, events, false, out, false));
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, 20);
  EXPECT_FLOAT_EQ(out[1].m_fPriceClose, 20);  // same day: adjusted backward
  EXPECT_FLOAT_EQ(out[1].m_fVolume, 1000);
  EXPECT_FLOAT_EQ(out[2].m_fPriceClose, 22);
  EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, 20);  // the source stays
}

// A forward run skips bars after the event and a backward run skips bars before it. With nothing
// adjusted the call returns false and leaves the output as it was, which the bar put there
// beforehand shows.
TEST(KLineWeightTest, NothingToAdjust)
{
  CWeightDataArray events;
  events.Add(Event(Day(10), 100000, 0, 0, 0));
  CKLineArray after, before, out;
  after.Add(Bar(11, 5));
  before.Add(Bar(9, 5));
  out.Add(Bar(1, 1));
  EXPECT_FALSE(WeightKLines(after, events, true, out, true));
  EXPECT_FALSE(WeightKLines(before, events, false, out, true));
  EXPECT_FALSE(WeightKLines(CKLineArray(), events, true, out, true));
  EXPECT_FALSE(WeightKLines(after, CWeightDataArray(), false, out, true));
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].m_TimeCurrent, Day(1));
}

TEST(KLineWeightTest, SeveralEventsBackwardApplyLatestFirst)
{
  CWeightDataArray events;
  events.Add(Event(Day(5), 0, 0, 0, 5000));     // 0.5 per share cash
  events.Add(Event(Day(10), 100000, 0, 0, 0));  // 1:1 bonus
  CKLineArray bars;
  bars.Add(Bar(12, 10));
  CKLineArray out;
  // Order matters: adding the cash first would give (10 + 0.5) * 2 = 21 instead of 20.5.
  ASSERT_TRUE(WeightKLines(bars, events, false, out, false));
  // 10 -> 20 (bonus undone) -> 20.5 (cash added back)
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, 20.5f);
  bars[0] = Bar(1, 20.5f);
  // Forward takes the earlier event first: 20.5 - 0.5 = 20, then 20 / 2 = 10. The reverse order
  // would end at 9.75.
  ASSERT_TRUE(WeightKLines(bars, events, true, out, false));
  EXPECT_FLOAT_EQ(out[0].m_fPriceClose, 10.0f);
}
