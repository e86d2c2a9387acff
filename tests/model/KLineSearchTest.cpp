/*
 * Looks up bars and ticks by time in short ascending arrays and compares the index found with a
 * hand-made answer. Times on, between, before and after the elements are tried, with -1 meaning
 * that no element fits. Runs of equal tick stamps and empty input are covered too.
 */
#include "model/KLineSearch.h"

#include <gtest/gtest.h>

namespace {

CKLineArray Bars(std::initializer_list<int> minutes)
{
  CKLineArray a;
  for (int m : minutes) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(m * 60);
    a.Add(k);
  }
  return a;
}

// Each pair is seconds and milliseconds; the stamp's third value is not given.
CTickArray Ticks(std::initializer_list<std::pair<int, unsigned>> stamps)
{
  CTickArray a;
  for (auto [s, ms] : stamps) {
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(s), ms);
    a.Add(t);
  }
  return a;
}

}  // namespace

TEST(KLineSearchTest, Bars)
{
  const CKLineArray bars = Bars({10, 20, 30, 40});
  struct Case { int minute; int exact, nearestFound, atOrAfter, atOrBefore; };
  // Minute 25 lies midway between 20 and 30, and the nearest search takes the later bar, index 2.
  // Outside the range it takes the end bar, 0 for minute 5 and 3 for minute 45.
  const Case cases[] = {
      {20, 1, 1, 1, 1},
      {25, -1, 2, 2, 1},
      {5, -1, 0, 0, -1},
      {45, -1, 3, -1, 3},
      {40, 3, 3, 3, 3},
  };
  for (const auto& c : cases) {
    const CGmtTime t(c.minute * 60);
    EXPECT_EQ(FindKLineIndex(bars, t, false), c.exact) << c.minute;
    EXPECT_EQ(FindKLineIndex(bars, t, true), c.nearestFound) << c.minute;
    EXPECT_EQ(FindKLineAtOrAfter(bars, t), c.atOrAfter) << c.minute;
    EXPECT_EQ(FindKLineAtOrBefore(bars, t), c.atOrBefore) << c.minute;
  }
  const CKLineArray none;
  EXPECT_EQ(FindKLineIndex(none, CGmtTime(60), true), -1);
  EXPECT_EQ(FindKLineAtOrAfter(none, CGmtTime(60)), -1);
}

TEST(KLineSearchTest, TicksWithEqualStamps)
{
  const CTickArray ticks = Ticks({{100, 0}, {100, 0}, {100, 0}, {100, 0}, {101, 5}});
  EXPECT_EQ(FindFirstTickAtOrAfter(ticks, CMsTime(CGmtTime(100))), 0);
  EXPECT_EQ(FindFirstTickAtOrAfter(ticks, CMsTime(CGmtTime(100), 1)), 4);
  EXPECT_EQ(FindFirstTickAtOrAfter(ticks, CMsTime(CGmtTime(102))), -1);
  // Four ticks share this stamp and any of them is accepted, so callers can't count on getting the
  // last of the run.
  const int before = FindLastTickAtOrBefore(ticks, CMsTime(CGmtTime(100)));
  EXPECT_GE(before, 0);
  EXPECT_LE(before, 3);
  EXPECT_EQ(FindLastTickAtOrBefore(ticks, CMsTime(CGmtTime(99))), -1);
  // A null array gives -1 even with a count of 5.
  EXPECT_EQ(FindTickIndex(nullptr, 5, CMsTime(CGmtTime(100)), true), -1);
  EXPECT_EQ(FindTickIndex(ticks.GetData(), 0, CMsTime(CGmtTime(100)), true), -1);
}
