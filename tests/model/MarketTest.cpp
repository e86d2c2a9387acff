/*
 * Checks how a market turns its session minutes and its list of recent trading days into concrete
 * times. Prepare fills a market by hand, and the tests then ask for the trading day around a given
 * moment, its neighbours, and whether the market must be initialised. Session times are minutes
 * from midnight of the trading date, so a negative value lies on the evening before. One test
 * covers copying received market info into an existing market.
 */
#include "model/Market.h"

#include <gtest/gtest.h>

#include "model/Merch.h"

namespace {

CGmtTime Date(int day) { return CGmtTime(2015, 6, day, 0, 0, 0); }
CGmtTime At(int day, int h, int m, int s = 0) { return CGmtTime(2015, 6, day, h, m, s); }

// A market trading on the 3rd, 4th and 7th (sessions 09:30-11:30 and 13:00-15:00 as received).
void Prepare(CMarket& m, int timeInit = 540)
{
  m.m_iMarketId = 1000;
  m.m_iTimeInit = timeInit;
  m.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  m.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  for (int d : {3, 4, 7}) m.m_aRecentTradingDays.Add(Date(d));
  m.m_bInfoReady = 1;
}

}  // namespace

TEST(MarketTest, SetMarketInfoKeepsOrderAndShortName)
{
  CMarket m(nullptr);
  m.m_iShowId = 4;
  m.m_StrShortName = L"上证";
  CMarketInfo info;
  info.m_iMarketId = 1000;
  info.m_iShowId = 9;
  info.m_StrShortName = L"other";
  info.m_StrName = L"上海";
  info.m_iTimeZone = -5;
  info.m_iVolScale = 100;
  info.m_iMarketKind = 0;
  info.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  // The display position and short name already set on the market survive the copy, while the
  // other fields checked here take the received values.
  m.SetMarketInfo(info);
  EXPECT_EQ(m.m_iMarketId, 1000);
  EXPECT_EQ(m.m_iShowId, 4);
  EXPECT_EQ(m.m_StrShortName, L"上证");
  EXPECT_EQ(m.m_StrName, L"上海");
  EXPECT_EQ(m.m_iTimeZone, -5);
  EXPECT_EQ(m.m_iVolScale, 100);
  EXPECT_EQ(m.m_iMarketKind, 0);
  int init, open, close;
  m.GetInitOpenCloseTime(init, open, close);
  EXPECT_EQ(open, 570);
  EXPECT_EQ(close, 689);
  CMarket empty(nullptr);
  // Without sessions, open and close are reported as 0 rather than left unset.
  empty.GetInitOpenCloseTime(init, open, close);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(close, 0);
}

// A trading day runs from its start to one millisecond before the same time on the next calendar
// day. The close is the end of the last session minute, 14:59:59.999, while the session list holds
// each open and close minute at its first second, two entries per session.
TEST(MarketTest, TradeDayLayout)
{
  CMarket m(nullptr);
  Prepare(m);
  CMarketIOCTimeInfo day;
  EXPECT_TRUE(m.GetTradeDayTimes(At(4, 10, 33, 12), day));
  EXPECT_EQ(day.m_TimeInit, CMsTime(At(4, 9, 0), 0));
  EXPECT_EQ(day.m_TimeOpen, CMsTime(At(4, 9, 30), 0));
  EXPECT_EQ(day.m_TimeClose, CMsTime(At(4, 14, 59), 999));
  EXPECT_EQ(day.m_TimeEnd, CMsTime(At(5, 8, 59, 59), 999));
  ASSERT_EQ(day.m_aOCTimes.GetSize(), 4);
  EXPECT_EQ(day.m_aOCTimes[2], At(4, 13, 0));
  EXPECT_EQ(day.m_aOCTimes[3], At(4, 14, 59));
}

TEST(MarketTest, NeighbouringTradeDays)
{
  CMarket m(nullptr);
  Prepare(m);
  struct Case { int day; bool ok, prev, current, next; int prevDay, currentDay, nextDay; };
  // The 5th is no trading day, so it has neighbours but no current day. After the last listed day
  // only a previous one is found. Before the first listed day the whole query fails, and not even
  // the 3rd is offered as next.
  const Case cases[] = {
      {5, true, true, false, true, 4, 0, 7},
      {4, true, true, true, true, 3, 4, 7},
      {3, true, false, true, true, 0, 3, 4},
      {9, true, true, false, false, 7, 0, 0},
      {2, false, false, false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    bool p, cu, n;
    CMarketIOCTimeInfo prev, current, next;
    EXPECT_EQ(m.GetTradeDays(At(c.day, 10, 0), p, prev, cu, current, n, next), c.ok) << c.day;
    EXPECT_EQ(p, c.prev) << c.day;
    EXPECT_EQ(cu, c.current) << c.day;
    EXPECT_EQ(n, c.next) << c.day;
    // A day structure is read only when its flag is set.
    if (p) {
      EXPECT_EQ(prev.m_TimeOpen.m_Time, At(c.prevDay, 9, 30)) << c.day;
    }
    if (cu) {
      EXPECT_EQ(current.m_TimeOpen.m_Time, At(c.currentDay, 9, 30)) << c.day;
    }
    if (n) {
      EXPECT_EQ(next.m_TimeOpen.m_Time, At(c.nextDay, 9, 30)) << c.day;
    }
  }

  bool p, b;
  CMarketIOCTimeInfo prev, before;
  // The two days returned are the nearest earlier trading days, latest first. On the 4th only the
  // 3rd is left, and the call still succeeds with the second flag false.
  ASSERT_TRUE(m.GetPrevTradeDays(At(7, 10, 0), p, prev, b, before));
  EXPECT_TRUE(p && b);
  EXPECT_EQ(prev.m_TimeOpen.m_Time, At(4, 9, 30));
  EXPECT_EQ(before.m_TimeOpen.m_Time, At(3, 9, 30));
  ASSERT_TRUE(m.GetPrevTradeDays(At(5, 10, 0), p, prev, b, before));
  EXPECT_EQ(prev.m_TimeOpen.m_Time, At(4, 9, 30));
  EXPECT_EQ(before.m_TimeOpen.m_Time, At(3, 9, 30));
  ASSERT_TRUE(m.GetPrevTradeDays(At(4, 10, 0), p, prev, b, before));
  EXPECT_TRUE(p);
  EXPECT_FALSE(b);
}

TEST(MarketTest, NightSessionCountsForTheNextTradingDate)
{
  CMarket m(nullptr);
  Prepare(m, -180);
  m.m_aOpenCloseTimes.RemoveAll();
  // -180 is 21:00 on the evening before the trading date and 149 is 02:29 on the date itself.
  m.m_aOpenCloseTimes.Add(T_OpenCloseTime{-180, 149});
  m.m_aOpenCloseTimes.Add(T_OpenCloseTime{540, 899});
  CMarketIOCTimeInfo day;
  // 22:00 on the 3rd is past that evening's 21:00 start, so it already belongs to the 4th.
  ASSERT_TRUE(m.GetRecentTradeDay(At(3, 22, 0), day));
  EXPECT_EQ(day.m_TimeInit.m_Time, At(3, 21, 0));
  EXPECT_EQ(day.m_TimeOpen.m_Time, At(4, 0, 0) - CGmtTimeSpan(0, 3, 0, 0));
  ASSERT_TRUE(m.GetRecentTradeDay(At(3, 20, 0), day));
  EXPECT_EQ(day.m_TimeInit.m_Time, At(2, 21, 0));  // still the 3rd's trading day
  // The first listed trading day, the 3rd, starts at 21:00 on the 2nd, so at 10:00 there is no day
  // to report.
  EXPECT_FALSE(m.GetRecentTradeDay(At(2, 10, 0), day));
}

TEST(MarketTest, NeedInitialize)
{
  CMarket m(nullptr);
  Prepare(m);
  m.m_bInfoReady = 0;
  EXPECT_TRUE(m.NeedInitialize(At(4, 8, 0)));
  m.m_bInfoReady = 1;
  EXPECT_TRUE(m.NeedInitialize(At(4, 9, 0, 1)));
  m.m_TimeLastInit = At(4, 9, 0, 1);  // the data hub initialised the market
  // One initialisation lasts until the next trading day has started. The 5th is not listed, so
  // that is the 7th, and exactly 09:00:00 does not count yet; one second later does.
  for (CGmtTime t : {At(4, 9, 5), At(4, 23, 0), At(5, 10, 0), At(7, 9, 0)}) EXPECT_FALSE(m.NeedInitialize(t));
  EXPECT_TRUE(m.NeedInitialize(At(7, 9, 0, 1)));
  EXPECT_FALSE(m.NeedInitialize(At(2, 10, 0)));  // no trading day
}
