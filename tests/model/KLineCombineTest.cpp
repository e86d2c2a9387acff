#include "model/KLineCombine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

CGmtTime At(int h, int m) { return CGmtTime(2015, 6, 18, h, m, 0); }

CKLine Bar(CGmtTime t, float close = 10, float volume = 1)
{
  CKLine k;
  k.m_TimeCurrent = t;
  k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = close;
  k.m_fVolume = volume;
  return k;
}

CKLineArray Minutes(CGmtTime from, int count, int skip = -1)
{
  CKLineArray a;
  for (int i = 0; i < count; ++i)
    if (i != skip) a.Add(Bar(from + CGmtTimeSpan(i * 60), 10.0f + i));
  return a;
}

CKLineArray Days(CGmtTime from, int count)
{
  CKLineArray a;
  for (int i = 0; i < count; ++i) a.Add(Bar(from + CGmtTimeSpan(i, 0, 0, 0), 10.0f + i));
  return a;
}

COpenCloseTimeArray Sessions(int morningOpen)
{
  COpenCloseTimeArray s;
  s.Add(T_OpenCloseTime{morningOpen, 689});
  s.Add(T_OpenCloseTime{780, 899});
  return s;
}

std::vector<CGmtTime> Times(const CKLineArray& a)
{
  std::vector<CGmtTime> out;
  for (const CKLine& k : a) out.push_back(k.m_TimeCurrent);
  return out;
}

}  // namespace

TEST(KLineCombineTest, MinuteBars)
{
  CKLineArray out;
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(570), 5, Minutes(At(9, 30), 10), out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(9, 30), At(9, 35)}));
  EXPECT_EQ(out[0].m_fPriceOpen, 10);
  EXPECT_EQ(out[0].m_fPriceClose, 14);
  EXPECT_EQ(out[0].m_fPriceHigh, 14);
  EXPECT_EQ(out[0].m_fVolume, 5);

  // A missing 09:32 bar changes only the first bar's content.
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(570), 5, Minutes(At(9, 30), 10, 2), out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(9, 30), At(9, 35)}));
  EXPECT_EQ(out[0].m_fVolume, 4);
  EXPECT_EQ(out[1].m_fVolume, 5);

  // The last morning bar takes a bar stamped 11:30 (it runs to 12:59:59); 13:00 starts the next.
  CKLineArray src = Minutes(At(11, 25), 6);
  src.Add(Bar(At(13, 0)));
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(570), 5, src, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(11, 25), At(13, 0)}));
  EXPECT_EQ(out[0].m_fVolume, 6);

  // Sixty-minute bars across the lunch break.
  CKLineArray hour = Minutes(At(11, 15), 15);
  hour.Append(Minutes(At(13, 0), 45));
  hour.Add(Bar(At(13, 45)));
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(555), 60, hour, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(11, 15), At(13, 45)}));
  EXPECT_EQ(out[0].m_fVolume, 60);

  // 23:00 falls into the day's last bar; a bar before the open is skipped without closing anything.
  CKLineArray late = Minutes(At(14, 55), 5);
  late.Add(Bar(At(23, 0)));
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(570), 5, late, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(14, 55)}));
  EXPECT_EQ(out[0].m_fVolume, 6);
  CKLineArray early;
  early.Add(Bar(At(9, 0)));
  early.Append(Minutes(At(9, 30), 2));
  ASSERT_TRUE(CombineMinuteKLines(540, Sessions(570), 5, early, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{At(9, 30)}));
}

TEST(KLineCombineTest, InvalidLengthsAndEmptySources)
{
  CKLineArray out;
  out.Add(Bar(At(9, 30)));
  EXPECT_FALSE(CombineMinuteKLines(540, Sessions(570), 0, Minutes(At(9, 30), 3), out));
  EXPECT_EQ(out.GetSize(), 0);
  out.Add(Bar(At(9, 30)));
  EXPECT_FALSE(CombineDayKLines(Minutes(At(9, 30), 3), 0, out));
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_FALSE(CombineMonthKLines(Minutes(At(9, 30), 3), -1, out));
  EXPECT_TRUE(CombineWeekKLines(CKLineArray(), out));
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_TRUE(CombineDayKLines(CKLineArray(), 3, out));
}

TEST(KLineCombineTest, DayWeekAndMonthBars)
{
  CKLineArray out;
  // Two bars on the same date with N = 1 give one bar.
  CKLineArray sameDay;
  sameDay.Add(Bar(At(0, 0)));
  sameDay.Add(Bar(At(12, 0)));
  ASSERT_TRUE(CombineDayKLines(sameDay, 1, out));
  EXPECT_EQ(out.GetSize(), 1);

  // 2015-06-01 is a Monday: the week's seven bars make one bar; the 8th starts the next.
  ASSERT_TRUE(CombineWeekKLines(Days(CGmtTime(2015, 6, 1, 0, 0, 0), 8), out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{CGmtTime(2015, 6, 1, 0, 0, 0), CGmtTime(2015, 6, 8, 0, 0, 0)}));
  EXPECT_EQ(out[0].m_fVolume, 7);
  // A source starting on a Sunday belongs to the week of the Monday before.
  ASSERT_TRUE(CombineWeekKLines(Days(CGmtTime(2015, 6, 7, 0, 0, 0), 2), out));
  EXPECT_EQ(out.GetSize(), 2);

  // Going back in time, even by less than a week, ends the combination.
  CKLineArray back = Days(CGmtTime(2015, 6, 8, 0, 0, 0), 3);
  back.Add(Bar(CGmtTime(2015, 6, 5, 0, 0, 0)));
  EXPECT_FALSE(CombineWeekKLines(back, out));
  EXPECT_EQ(out.GetSize(), 0);
  back.Add(Bar(CGmtTime(2015, 6, 1, 0, 0, 0)));
  EXPECT_FALSE(CombineWeekKLines(back, out));

  // Quarters: January to March, then April.
  CKLineArray months;
  for (CGmtTime t = CGmtTime(2015, 1, 5, 0, 0, 0); t <= CGmtTime(2015, 4, 1, 0, 0, 0); t += CGmtTimeSpan(1, 0, 0, 0))
    months.Add(Bar(t));
  ASSERT_TRUE(CombineMonthKLines(months, 3, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{CGmtTime(2015, 1, 5, 0, 0, 0), CGmtTime(2015, 4, 1, 0, 0, 0)}));
  EXPECT_EQ(out[0].m_fVolume, 86);
}

// Each bar's first source bar, and a combination taken up again from the last bar that starts before a change: for
// every place of a change at the end of the source (a bar replaced, bars added or cut off, a bar moved back into an
// earlier period), the kept bars and the tail combined again equal the combination of the whole changed source.
TEST(KLineCombineTest, TailCombinedAgainEqualsTheWholeCombination)
{
  T_KLineCombination minutes;
  minutes.eKind = T_KLineCombination::EKCMinutes;
  minutes.iCount = 30;
  minutes.iTimeInit = 540;
  minutes.aSessions.Copy(Sessions(570));
  T_KLineCombination days;
  days.iCount = 3;
  T_KLineCombination week;
  week.eKind = T_KLineCombination::EKCWeek;
  T_KLineCombination quarters;
  quarters.eKind = T_KLineCombination::EKCMonths;
  quarters.iCount = 3;
  // Five-minute bars of two days with one bar before the open (skipped); days over three months.
  CKLineArray fives;
  for (int day = 0; day < 2; day++) {
    const CGmtTime date = CGmtTime(2015, 6, 18 + day, 0, 0, 0);
    fives.Add(Bar(date + CGmtTimeSpan(0, 9, 0, 0)));
    for (int m = 570; m < 900; m += 5)
      if (m < 690 || m >= 780) fives.Add(Bar(date + CGmtTimeSpan(m * 60), 10.0f + (float)(m % 7)));
  }
  const struct
  {
    const char* name;
    const T_KLineCombination& how;
    CKLineArray source;
    int64_t step;  // seconds from the last bar to an added one
  } kCases[] = {
      {"30 minutes", minutes, fives, 300},
      {"3 days", days, Days(CGmtTime(2015, 5, 1, 0, 0, 0), 40), 86400},
      {"week", week, Days(CGmtTime(2015, 5, 1, 0, 0, 0), 40), 86400},
      {"quarter", quarters, Days(CGmtTime(2015, 5, 1, 0, 0, 0), 100), 86400},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CKLineArray out;
    CArray<int> starts;
    ASSERT_TRUE(CombineKLines(c.how, c.source, out, 0, &starts));
    ASSERT_EQ(starts.GetSize(), out.GetSize());
    for (INT_PTR i = 0; i < out.GetSize(); i++) EXPECT_EQ(out[i].m_TimeCurrent, c.source[starts[i]].m_TimeCurrent);
    const INT_PTR n = c.source.GetSize();
    for (INT_PTR front = 1; front <= n; front++) {
      const std::function<void(CKLineArray&)> kChanges[] = {
          [&](CKLineArray& s) {
            if (front < n) s[front].m_fPriceClose += 3.0f;
          },
          [&](CKLineArray& s) {
            s.SetSize(front);
            s.Add(Bar(s[front - 1].m_TimeCurrent + CGmtTimeSpan(c.step), 20));
            s.Add(Bar(s[front].m_TimeCurrent + CGmtTimeSpan(c.step * 9), 21));
          },
          [&](CKLineArray& s) { s.SetSize(front); },
          [&](CKLineArray& s) {
            if (front < n) s[front].m_TimeCurrent = s[front - 1].m_TimeCurrent + CGmtTimeSpan(1);
          },
          // Back by more than a week: the week's combination gives up, both ways.
          [&](CKLineArray& s) {
            if (front < n) s[front].m_TimeCurrent = s[front - 1].m_TimeCurrent - CGmtTimeSpan(8, 0, 0, 0);
          },
      };
      for (const auto& change : kChanges) {
        CKLineArray changed;
        changed.Copy(c.source);
        change(changed);
        CKLineArray whole;
        CArray<int> wholeStarts;
        const bool done = CombineKLines(c.how, changed, whole, 0, &wholeStarts);
        INT_PTR resume = -1;
        const INT_PTR kept = KeptCombinedBars(starts, front, resume);
        ASSERT_GE(kept, 0);
        ASSERT_LT(kept, std::max<INT_PTR>(out.GetSize(), 1));
        ASSERT_LT(resume, front);
        CKLineArray tail;
        CArray<int> tailStarts;
        ASSERT_EQ(CombineKLines(c.how, changed, tail, resume, &tailStarts), done) << front;
        if (!done) {
          EXPECT_EQ(tail.GetSize() + tailStarts.GetSize(), 0);
          continue;
        }
        CKLineArray again;
        CArray<int> againStarts;
        for (INT_PTR i = 0; i < kept; i++) {
          again.Add(out[i]);
          againStarts.Add(starts[i]);
        }
        again.Append(tail);
        againStarts.Append(tailStarts);
        ASSERT_EQ(again.GetSize(), whole.GetSize()) << front;
        for (INT_PTR i = 0; i < whole.GetSize(); i++) {
          ASSERT_TRUE(again[i].IsEqual(whole[i])) << front << " bar " << i;
          ASSERT_EQ(againStarts[i], wholeStarts[i]) << front << " bar " << i;
        }
      }
    }
  }
  // Nothing stays when no bar starts before the change.
  CArray<int> starts;
  starts.Add(2);
  starts.Add(5);
  INT_PTR resume = -1;
  EXPECT_EQ(KeptCombinedBars(starts, 2, resume), 0);
  EXPECT_EQ(resume, 0);
  EXPECT_EQ(KeptCombinedBars(CArray<int>(), 4, resume), 0);
  EXPECT_EQ(KeptCombinedBars(starts, 6, resume), 1);
  EXPECT_EQ(resume, 5);
}

// A week runs from Monday 00:00 UTC also before 1970: a Monday morning bar after a Monday noon bar opens a new week.
TEST(KLineCombineTest, WeeksBeforeNineteenSeventyStartOnMondayMidnight)
{
  CKLineArray source;
  source.Add(Bar(CGmtTime(1969, 12, 1, 12, 0, 0)));  // a Monday
  source.Add(Bar(CGmtTime(1969, 12, 7, 23, 0, 0)));  // the Sunday after
  source.Add(Bar(CGmtTime(1969, 12, 8, 8, 0, 0)));   // the next Monday
  CKLineArray out;
  ASSERT_TRUE(CombineWeekKLines(source, out));
  EXPECT_EQ(Times(out), (std::vector<CGmtTime>{CGmtTime(1969, 12, 1, 12, 0, 0), CGmtTime(1969, 12, 8, 8, 0, 0)}));
}
