#include "model/KLineCombine.h"

#include "model/TradeTime.h"

namespace {

// The common loop. periodOf(time, start, end) gives the period of a time (start and end hold the current
// period on entry): 1 found, 0 no period (the bar is skipped), -1 give up (the output is emptied and the
// result is false).
template <class PeriodOf>
bool Combine(const CKLineArray& source, CKLineArray& out, PeriodOf periodOf)
{
  CGmtTime start, end;
  bool havePeriod = false;
  bool open = false;
  CKLine bar;
  for (const CKLine& k : source) {
    const CGmtTime t = k.m_TimeCurrent;
    if (!havePeriod || t < start || t > end) {
      CGmtTime newStart = start, newEnd = end;
      const int found = periodOf(t, newStart, newEnd);
      if (found < 0) {
        out.RemoveAll();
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
    }
  }
  if (open) out.Add(bar);
  return true;
}

}  // namespace

bool CombineMinuteKLines(int timeInit, const COpenCloseTimeArray& sessions, int n, const CKLineArray& source,
                         CKLineArray& out)
{
  out.RemoveAll();
  if (n <= 0) return false;
  return Combine(source, out, [&](CGmtTime t, CGmtTime& start, CGmtTime& end) {
    return GetMinuteBarBounds(timeInit, sessions, t, n, start, end) ? 1 : 0;
  });
}

bool CombineDayKLines(const CKLineArray& source, int n, CKLineArray& out)
{
  out.RemoveAll();
  if (n <= 0) return false;
  const int64_t cell = (int64_t)n * kSecondsPerDay;
  return Combine(source, out, [&](CGmtTime t, CGmtTime& start, CGmtTime& end) {
    const int64_t s = t.GetTime() >= 0 ? t.GetTime() / cell * cell : -((-t.GetTime() + cell - 1) / cell) * cell;
    start = CGmtTime(s);
    end = CGmtTime(s + cell - 1);
    return 1;
  });
}

bool CombineWeekKLines(const CKLineArray& source, CKLineArray& out)
{
  out.RemoveAll();
  bool first = true;
  return Combine(source, out, [&](CGmtTime t, CGmtTime& start, CGmtTime& end) {
    if (first) {
      first = false;
      CGmtTime monday = t;
      TruncateToDay(monday);
      const int dow = monday.GetDayOfWeek();  // 1 = Sunday
      monday -= CGmtTimeSpan(dow == 1 ? 6 : dow - 2, 0, 0, 0);
      start = monday;
    } else {
      // Only a later week may follow; a bar before the current week means unsorted input.
      if (t < start) return -1;
      const int64_t weeks = (t - start).GetTotalSeconds() / kSecondsPerWeek;
      start += CGmtTimeSpan(weeks * kSecondsPerWeek);
    }
    end = start + CGmtTimeSpan(6, 23, 59, 59);
    return 1;
  });
}

bool CombineMonthKLines(const CKLineArray& source, int n, CKLineArray& out)
{
  out.RemoveAll();
  if (n <= 0) return false;
  auto monthStart = [](int64_t m) { return CGmtTime((int)(m / 12), (int)(m % 12) + 1, 1, 0, 0, 0); };
  return Combine(source, out, [&](CGmtTime t, CGmtTime& start, CGmtTime& end) {
    const int64_t m = (int64_t)t.GetYear() * 12 + t.GetMonth() - 1;
    const int64_t m0 = n * (m / n);
    start = monthStart(m0);
    end = monthStart(m0 + n) - CGmtTimeSpan(1);
    return 1;
  });
}
