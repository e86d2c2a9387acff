#include "model/KLineCombine.h"

#include <algorithm>

#include "model/TradeTime.h"

namespace {

// The common loop over source[from..]. periodOf(time, start, end) gives the period of a time (start and end hold
// the current period on entry): 1 found, 0 no period (the bar is skipped), -1 give up (the output is emptied and
// the result is false). Every period is found from the time alone, so a run that begins at a bar that began a
// period in a longer run goes on as that run did.
template <class PeriodOf>
bool Combine(const CKLineArray& source, INT_PTR from, CKLineArray& out, CArray<int>* starts, PeriodOf periodOf)
{
  if (starts) starts->RemoveAll();
  CGmtTime start, end;
  bool havePeriod = false;
  bool open = false;
  CKLine bar;
  const CKLine* bars = source.GetData();
  for (INT_PTR i = std::max<INT_PTR>(from, 0), n = source.GetSize(); i < n; i++) {
    const CKLine& k = bars[i];
    const CGmtTime t = k.m_TimeCurrent;
    if (!havePeriod || t < start || t > end) {
      CGmtTime newStart = start, newEnd = end;
      const int found = periodOf(t, havePeriod, newStart, newEnd);
      if (found < 0) {
        out.RemoveAll();
        if (starts) starts->RemoveAll();
        return false;
      }
      // A bar without a period is skipped and leaves the open bar open; so is a bar that its own period
      // does not hold, so the loop always moves on.
      if (found == 0 || t < newStart || t > newEnd) continue;
      start = newStart;
      end = newEnd;
      havePeriod = true;
      if (open) out.Add(bar);
      open = false;
    }
    if (open) {
      bar.Merge(k);
    } else {
      bar = k;
      open = true;
      if (starts) starts->Add((int)i);
    }
  }
  if (open) out.Add(bar);
  return true;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool CombineFrom(const T_KLineCombination& how, const CKLineArray& source, CKLineArray& out, INT_PTR from,
                 CArray<int>* starts)
{
  out.RemoveAll();
  if (starts) starts->RemoveAll();
  const int n = how.iCount;
  switch (how.eKind) {
    case T_KLineCombination::EKCMinutes:
      if (n <= 0) return false;
      return Combine(source, from, out, starts, [&](CGmtTime t, bool, CGmtTime& start, CGmtTime& end) {
        return GetMinuteBarBounds(how.iTimeInit, how.aSessions, t, n, start, end) ? 1 : 0;
      });
    case T_KLineCombination::EKCDays: {
      if (n <= 0) return false;
      const int64_t cell = (int64_t)n * kSecondsPerDay;
      return Combine(source, from, out, starts, [&](CGmtTime t, bool, CGmtTime& start, CGmtTime& end) {
        const int64_t s = FloorDiv(t.GetTime(), cell) * cell;
        start = CGmtTime(s);
        end = CGmtTime(s + cell - 1);
        return 1;
      });
    }
    case T_KLineCombination::EKCWeek:
      return Combine(source, from, out, starts, [&](CGmtTime t, bool havePeriod, CGmtTime& start, CGmtTime& end) {
        // Only a later week may follow; a bar before the current week means unsorted input, and the whole result
        // is refused (counted in whole weeks from the current one, a bar less than a week back would count 0 weeks
        // and never find its period: the combination would not end, a hang).
        if (havePeriod && t < start) return -1;
        // 1970-01-01 was a Thursday: day d is (d + 3) days after a Monday, modulo a week.
        const int64_t day = FloorDiv(t.GetTime(), kSecondsPerDay);
        const int64_t monday = day - ((day + 3) % 7 + 7) % 7;
        start = CGmtTime(monday * kSecondsPerDay);
        end = CGmtTime(monday * kSecondsPerDay + kSecondsPerWeek - 1);
        return 1;
      });
    case T_KLineCombination::EKCMonths: {
      if (n <= 0) return false;
      auto monthStart = [](int64_t m) { return CGmtTime((int)(m / 12), (int)(m % 12) + 1, 1, 0, 0, 0); };
      return Combine(source, from, out, starts, [&](CGmtTime t, bool, CGmtTime& start, CGmtTime& end) {
        const int64_t m = (int64_t)t.GetYear() * 12 + t.GetMonth() - 1;
        const int64_t m0 = n * FloorDiv(m, n);
        start = monthStart(m0);
        end = monthStart(m0 + n) - CGmtTimeSpan(1);
        return 1;
      });
    }
  }
  return false;
}

}  // namespace

bool T_KLineCombination::operator==(const T_KLineCombination& o) const
{
  if (eKind != o.eKind || iCount != o.iCount) return false;
  if (eKind != EKCMinutes) return true;
  if (iTimeInit != o.iTimeInit || aSessions.GetSize() != o.aSessions.GetSize()) return false;
  for (INT_PTR i = 0; i < aSessions.GetSize(); i++)
    if (!(aSessions[i] == o.aSessions[i])) return false;
  return true;
}

bool CombineKLines(const T_KLineCombination& how, const CKLineArray& source, CKLineArray& out, INT_PTR from,
                   CArray<int>* starts)
{
  return CombineFrom(how, source, out, from, starts);
}

INT_PTR KeptCombinedBars(const CArray<int>& starts, INT_PTR front, INT_PTR& resumeAt)
{
  resumeAt = 0;
  // The starts ascend: the last one before front.
  const int* first = starts.GetData();
  const int* last = first + starts.GetSize();
  const int* after = std::lower_bound(first, last, (int)std::min<INT_PTR>(front, INT32_MAX));
  if (after == first) return 0;
  const INT_PTR kept = (after - first) - 1;
  resumeAt = kept > 0 ? starts[kept] : 0;
  return kept;
}

bool CombineMinuteKLines(int timeInit, const COpenCloseTimeArray& sessions, int n, const CKLineArray& source,
                         CKLineArray& out)
{
  T_KLineCombination how;
  how.eKind = T_KLineCombination::EKCMinutes;
  how.iCount = n;
  how.iTimeInit = timeInit;
  how.aSessions.Copy(sessions);
  return CombineFrom(how, source, out, 0, nullptr);
}

bool CombineDayKLines(const CKLineArray& source, int n, CKLineArray& out)
{
  T_KLineCombination how;
  how.iCount = n;
  return CombineFrom(how, source, out, 0, nullptr);
}

bool CombineWeekKLines(const CKLineArray& source, CKLineArray& out)
{
  T_KLineCombination how;
  how.eKind = T_KLineCombination::EKCWeek;
  return CombineFrom(how, source, out, 0, nullptr);
}

bool CombineMonthKLines(const CKLineArray& source, int n, CKLineArray& out)
{
  T_KLineCombination how;
  how.eKind = T_KLineCombination::EKCMonths;
  how.iCount = n;
  return CombineFrom(how, source, out, 0, nullptr);
}
