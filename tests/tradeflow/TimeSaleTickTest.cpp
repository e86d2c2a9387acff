// The shared trade rows: the nature of futures trades, special Hong Kong trades, the order of ticks, and the merge
// of a merchandise's tick cache into the ticks a view holds for its trading day.
#include <gtest/gtest.h>

#include "ioview/tradeflow/TimeSaleTick.h"
#include "ioview/tradeflow/TradeDayTicks.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"

namespace {

using flowtest::At;
using flowtest::MakeTick;

TEST(TimeSaleTick, NatureByOpenInterestChangeAndSide)
{
  struct Case
  {
    float holdPrev, hold, volume;
    int side;
    const wchar_t* nature;
  };
  const Case cases[] = {
      {100, 100, 10, 2, L"多换"}, {100, 100, 10, 1, L"空换"}, {100, 100, 10, 0, L"-"},
      {100, 110, 10, 2, L"双开"}, {100, 110, 10, 1, L"双开"}, {100, 110, 10, 0, L"双开"},
      {100, 90, 10, 1, L"双平"},  {100, 90, 10, 0, L"双平"},  {100, 120, 10, 2, L"-"},
      {100, 104, 10, 2, L"多开"}, {100, 104, 10, 1, L"空开"}, {100, 104, 10, 0, L"-"},
      {100, 96, 10, 2, L"空平"},  {100, 96, 10, 1, L"多平"},  {100, 96, 10, 0, L"-"},
      // The comparisons are exact: a change a hair below the volume is an opening, not a double opening.
      {100, 109.99f, 10, 2, L"多开"},
  };
  for (const Case& c : cases) {
    T_TimeSaleTick row;
    row.SetTick(MakeTick({At(10, 0), 3000, c.volume, c.side, 0, c.hold}));
    EXPECT_EQ(row.m_StrNature, CString(L"-"));
    row.m_fHoldPrev = c.holdPrev;
    row.CalcNature();
    EXPECT_EQ(row.m_StrNature, CString(c.nature)) << c.holdPrev << " -> " << c.hold << " side " << c.side;
  }
  // SetTick starts the row afresh.
  T_TimeSaleTick row;
  row.m_fHoldPrev = 5;
  row.m_TimePrev = CMsTime(At(9, 0));
  row.m_StrNature = L"多开";
  row.SetTick(MakeTick({At(10, 0), 1, 1}));
  EXPECT_EQ(row.m_fHoldPrev, 0.0f);
  EXPECT_EQ(row.m_TimePrev, CMsTime());
  EXPECT_EQ(row.m_StrNature, CString(L"-"));
}

TEST(TimeSaleTick, SpecialTradesOfTheHongKongMarkets)
{
  struct Case
  {
    int type, market;
    bool special;
  };
  const Case cases[] = {{5, 2001, false},  {3, 2001, true},    {6, 2020, false},  {8, 2002, false},
                        {21, 2002, false}, {40, 2002, false},  {200, 2002, false}, {0, 2002, true},
                        {1, 2021, false},  {3, 2000, false},   {3, 1000, false},  {99, 1000, false}};
  for (const Case& c : cases) EXPECT_EQ(IsSpecialTradeTick(c.type, c.market), c.special) << c.type << " " << c.market;
}

TEST(TimeSaleTick, EqualStampsOrderByStoredImage)
{
  CTick a = MakeTick({At(10, 0), 10.0f, 100});
  CTick b = a;
  EXPECT_FALSE(TickOrderLess(a, b));
  EXPECT_FALSE(TickOrderLess(b, a));
  // The flag is the first field of the stored image, little-endian: 1 orders before 256 byte-wise only by
  // its low byte.
  a.m_iFlag = 256;
  b.m_iFlag = 1;
  EXPECT_TRUE(TickOrderLess(a, b));
  EXPECT_FALSE(TickOrderLess(b, a));
  // An earlier stamp always comes first.
  CTick early = MakeTick({At(9, 59), 99.0f, 1, 0, 255});
  EXPECT_TRUE(TickOrderLess(early, a));
}

// ---- the merge ----

struct CMergeFixture
{
  CMergeFixture()
  {
    day.LoadTradeDay(f.stock, At(14, 30));
  }
  flowtest::CFlowHub f;
  T_TradeDayTicks day;
};

TEST(TradeDayTicks, TheDaysSliceReplacesThenAppends)
{
  CMergeFixture m;
  auto yesterday = flowtest::CFlowHub::DayTicks(5, -1);
  auto today = flowtest::CFlowHub::DayTicks(10);
  std::vector<CTick> cache = yesterday;
  cache.insert(cache.end(), today.begin(), today.end());
  // Ticks after the window's end (tomorrow's) are not the day's either.
  auto tomorrow = flowtest::CFlowHub::DayTicks(2, 1);
  cache.insert(cache.end(), tomorrow.begin(), tomorrow.end());
  m.f.SetTicks(m.f.stock, cache);

  ASSERT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMReplace);
  ASSERT_EQ(m.day.m_aTicks.GetSize(), 10);
  EXPECT_TRUE(m.day.m_aTicks[0].IsEqual(today[0]));
  EXPECT_TRUE(m.day.m_aTicks[9].IsEqual(today[9]));
  // The same slice again changes nothing.
  EXPECT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMNone);

  // Three new trades at the end of the day's part of the cache: appended, with the last held open interest.
  auto more = flowtest::CFlowHub::DayTicks(13);
  std::vector<CTick> next = yesterday;
  next.insert(next.end(), more.begin(), more.end());
  m.f.SetTicks(m.f.stock, next);
  ASSERT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMAppend);
  EXPECT_EQ(m.day.m_iFirstNew, 10);
  EXPECT_EQ(m.day.m_fHoldBeforeNew, today[9].m_fHold);
  ASSERT_EQ(m.day.m_aTicks.GetSize(), 13);
  EXPECT_TRUE(m.day.m_aTicks[12].IsEqual(more[12]));

  // The server resent an earlier range whose first tick the view never held: everything is replaced.
  std::vector<CTick> resent(more.begin(), more.end());
  resent[0].m_fVolume += 1;
  m.f.SetTicks(m.f.stock, resent);
  ASSERT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMReplace);
  EXPECT_TRUE(m.day.m_aTicks[0].IsEqual(resent[0]));
  EXPECT_EQ(m.day.m_fHoldBeforeNew, 1000.0f);  // the previous day's open interest

  // No tick of the day at all: nothing.
  m.f.SetTicks(m.f.stock, yesterday);
  EXPECT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMNone);
  EXPECT_EQ(m.day.m_aTicks.GetSize(), 13);
}

TEST(TradeDayTicks, ANewDayDropsTheOldDaysTicks)
{
  CMergeFixture m;
  // The view was left on the day before.
  ASSERT_TRUE(m.day.LoadTradeDay(m.f.stock, At(14, 30, 0, -1)));
  m.f.SetTicks(m.f.stock, flowtest::CFlowHub::DayTicks(4, -1));
  ASSERT_EQ(m.day.Merge(m.f.stock), T_TradeDayTicks::EMReplace);
  // Inside the window nothing changes.
  EXPECT_FALSE(m.day.CheckDayChange(m.f.stock, At(7, 59, 59)));
  EXPECT_EQ(m.day.WindowStart(), At(8, 0, 0, -1));
  // Once the server time passes the window's end the record moves to the new day, and the held ticks are old.
  EXPECT_TRUE(m.day.CheckDayChange(m.f.stock, At(8, 0, 1)));
  EXPECT_EQ(m.day.WindowStart(), At(8, 0));
  EXPECT_EQ(m.day.WindowEnd(), At(7, 59, 59, 1));
  // In history mode the day stays.
  m.day.m_bHistory = 1;
  EXPECT_FALSE(m.day.CheckDayChange(m.f.stock, At(8, 0, 1, 1)));
}

TEST(TradeDayTicks, TheReferenceLoadsOnlyWhileUnknown)
{
  flowtest::CFlowHub f;
  f.SetReference(f.stock, 0, 0);
  T_TradeDayTicks day;
  ASSERT_TRUE(day.LoadTradeDay(f.stock, At(14, 30)));
  EXPECT_EQ(day.m_Day.GetPrevReferPrice(), 0.0f);
  f.SetReference(f.stock, 10.5f, 0);
  bool price = false, hold = false;
  EXPECT_TRUE(day.ReloadReference(f.stock, price, hold));
  EXPECT_TRUE(price);
  EXPECT_FALSE(hold);
  EXPECT_EQ(day.m_Day.GetPrevReferPrice(), 10.5f);
  // Known now: a later quote changes nothing until the next day or merchandise.
  f.SetReference(f.stock, 11.0f, 0);
  EXPECT_FALSE(day.ReloadReference(f.stock, price, hold));
  EXPECT_EQ(day.m_Day.GetPrevReferPrice(), 10.5f);
}

}  // namespace
