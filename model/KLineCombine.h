#pragma once
// Period combination: longer bars built on the client from the server's bars (N-minute bars from
// one-minute bars inside the trading sessions, N-day, weekly and N-month bars from day bars). Each output
// bar is the CKLine::Merge of the consecutive source bars of one period, in source order. Pure
// functions over arrays sorted by time, usable from any thread.
//
// Each function empties the output first; N of 0 or less gives false, an empty source true.

#include "model/MerchKLineNode.h"
#include "model/OpenCloseTime.h"

// N-minute bars by the bar bounds of the market's sessions (GetMinuteBarBounds). Source bars outside
// every bar are skipped.
bool CombineMinuteKLines(int timeInit, const COpenCloseTimeArray& sessions, int n, const CKLineArray& source,
                         CKLineArray& out);
// N-day bars in fixed cells of N × 86400 seconds counted from 1970-01-01.
bool CombineDayKLines(const CKLineArray& source, int n, CKLineArray& out);
// Weekly bars, Monday 00:00:00 to Sunday 23:59:59 UTC. False (empty output) when the source goes back in time.
bool CombineWeekKLines(const CKLineArray& source, CKLineArray& out);
// N-month bars aligned on multiples of N months counted from January of year 0 (quarters, years).
bool CombineMonthKLines(const CKLineArray& source, int n, CKLineArray& out);

// One of the combinations above with its terms.
struct T_KLineCombination
{
  enum E_Kind
  {
    EKCMinutes,
    EKCDays,
    EKCWeek,
    EKCMonths,
  };
  E_Kind eKind = EKCDays;
  int iCount = 1;                 // minutes, days or months in a bar (a week: unused)
  int iTimeInit = 0;              // minute bars: the market's start of the trading date and its sessions
  COpenCloseTimeArray aSessions;

  bool operator==(const T_KLineCombination& o) const;
  bool operator!=(const T_KLineCombination& o) const { return !(*this == o); }
};

// The combination of the source bars from `from` on (those before it are passed over), as the functions above
// make it of a source that begins there. With starts given, it gets the index in source of each output bar's
// first source bar (emptied on failure, like out).
bool CombineKLines(const T_KLineCombination& how, const CKLineArray& source, CKLineArray& out, INT_PTR from = 0,
                   CArray<int>* starts = nullptr);

// A combination kept over a source whose bars from `front` on changed (were replaced, added or removed), given the
// first source bar of each of its bars (starts, as CombineKLines gives them): the number of its bars that stay, and
// in resumeAt the source bar the combination goes on from. The bars that stay are those before the last bar that
// starts before front: that bar is built again from its first source bar on, with whatever changed after it; the
// combination of the changed source from there equals the tail of the whole source's. 0 (resumeAt 0) when no bar
// starts before front: the combination is made anew.
INT_PTR KeptCombinedBars(const CArray<int>& starts, INT_PTR front, INT_PTR& resumeAt);
