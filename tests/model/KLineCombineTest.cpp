#include "model/KLineCombine.h"

#include <gtest/gtest.h>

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
