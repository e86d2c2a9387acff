// Dates and times in formulas and the server clock. Bar times are market clock readings on the UTC scale
// of CGmtTime, so a formula's date and time are read on that same scale: fields to seconds as a UTC
// reading, a day key of t / 86400, valueday's date and time from the UTC fields. Nothing here depends on
// the machine's time zone: reading them as local time would find bars the machine's offset away.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaExtFunctions.h"
#include "ioview/formula/FormulaNumber.h"
#include "model/GmtTime.h"
#include "model/Market.h"
#include "model/MarketIOCTimeInfo.h"
#include "model/Merch.h"

namespace {

std::atomic<CFormularComputeParent::ServerClock> g_serverClock{nullptr};

inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsMinutePeriod(int periodCode) { return periodCode < 5 || periodCode == 25 || periodCode == 35; }

}  // namespace

bool CFormularComputeParent::IsDayPeriod(int periodCode)
{
  return periodCode == 5 || periodCode == 6 || periodCode == 7 || periodCode == 8 || periodCode == 15;
}

void CFormularComputeParent::SetServerClock(ServerClock clock) { g_serverClock.store(clock); }

namespace formula {

int64_t TimeKey(int64_t t, bool byDay) { return byDay ? FloorDiv(t, 86400) : t; }

int FindBarByTime(int64_t t, const T_FormulaBar* bars, int count, bool& outside, bool byDay)
{
  outside = false;
  if (!bars || count <= 0) {
    outside = true;
    return -1;
  }
  const auto key = [&](int i) { return TimeKey(bars[i].time, byDay); };
  const int64_t k = TimeKey(t, byDay);
  int lo = 0;
  int hi = count - 1;
  if (k < key(0)) {
    outside = true;
    return 0;
  }
  if (k > key(hi)) {
    outside = true;
    return -1;
  }
  int mid = 0;
  do {
    mid = lo + (hi - lo) / 2;
    if (k < key(mid))
      hi = mid;
    else if (k > key(mid))
      lo = mid;
    else
      break;
  } while (lo < hi - 1);
  if (k == key(mid)) return mid;
  if (hi - lo == 1) {
    if (key(lo) < k) {
      if (key(hi) > k) {
        outside = true;
        return lo + 1;
      }
      if (key(hi) == k) return lo + 1;
      return mid;
    }
    if (key(lo) == k) return lo;
  }
  return mid;
}

// The value of X at the first bar (from the first common bar on) at or after a date and time, on every
// bar. A date below 19700100 is a year and month (yyyymm) with a day, hour and minute (ddhhmm); otherwise
// a full date (yyyymmdd, as single precision holds it) with a time (hhmm). On day periods the date alone
// decides. No bar at or after it: X at the last bar.
int ExtValueDay(const CFormularComputeParent&, T_ExtFuncFrame& f)
{
  const ARRAY_BE& d = f.args[0];
  const ARRAY_BE& h = f.args[1];
  const float* x = f.args[2].line;
  int s = 0;
  for (int k = 0; k < 3; ++k) s = std::max(s, f.args[k].b);
  const double date = d.line[d.b];
  const double time = h.line[h.b];
  double targetDate, targetTime;
  if (date < 19700100.0) {
    targetDate = date * 100.0 + std::trunc(time / 10000.0);
    targetTime = std::fmod(std::trunc(time), 10000.0);
  } else {
    targetDate = date;
    targetTime = time;
  }
  const bool dayLike = CFormularComputeParent::IsDayPeriod(f.periodCode);
  float value = x[f.count - 1];
  for (int i = s; i < f.count && f.bars; ++i) {
    const CGmtTime t(f.bars[i].time);
    const double barDate = (double)t.GetYear() * 10000.0 + t.GetMonth() * 100 + t.GetDay();
    const double barTime = t.GetHour() * 100 + t.GetMinute();
    if (barDate >= targetDate && (dayLike || barTime >= targetTime)) {
      value = x[i];
      break;
    }
  }
  std::fill(f.result.line + s, f.result.line + f.count, value);
  f.result.b = s;
  return 0;
}

}  // namespace formula

int CFormularComputeParent::BarIndexFromDateTime(const T_ExtFuncFrame& frame, int k) const
{
  if (k < 0 || k + 1 >= T_ExtFuncFrame::kMaxArgs) return -1;
  const ARRAY_BE& d = frame.args[k];
  const ARRAY_BE& h = frame.args[k + 1];
  if (!d.line || !h.line || d.IsEmpty(frame.count) || h.IsEmpty(frame.count)) return -1;
  const int date = formula::TruncToInt((double)d.line[d.b] + 0.5);
  if (date <= 198000 || date >= 203702) return -1;
  const int time = formula::TruncToInt(h.line[h.b]);
  const int day = time / 10000;
  const int minute = time % 100;
  const int hour = time / 100 % 100;
  if (time < 0 || day >= 32 || minute >= 60 || hour > 24) return -1;
  const int64_t t = CGmtTime(date / 100, date % 100, day, hour, minute, 0).GetTime();
  bool outside = false;
  const int index = formula::FindBarByTime(t, frame.bars, frame.count, outside, !IsMinutePeriod(frame.periodCode));
  return index == -1 && outside ? 0 : index;
}

// The view context: the period of the chart's interval and the minutes since the market opened on the
// trading day the server time belongs to (each session counted from its open, the current one up to now).
void CFormularComputeParent::SetViewContext(T_MerchNodeUserData* ctx)
{
  // Period code and period of each chart interval code 0..12.
  static const int kIntervalPeriodCode[] = {35, 5, 1, -1, 2, 3, 4, 9, 15, 6, 7, 10, 8};
  static const int kIntervalPeriod[] = {0, 5, 1, -1, 2, 3, 4, 8, 9, 6, 7, 10, 11};
  viewContext = ctx;
  periodCode = -1;
  fromOpen = 1;
  period = -1;
  if (!ctx || !ctx->m_pMerchNode) return;
  const ServerClock clock = g_serverClock.load();
  const CMarket* market = ctx->m_pMerchNode->m_pMarket;
  if (clock && market) {
    const CGmtTime now(clock());
    CMarketIOCTimeInfo day;
    if (market->GetRecentTradeDay(now, day) && day.m_TimeOpen.m_Time < now) {
      fromOpen = 0;
      const auto& sessions = day.m_aOCTimes;
      for (int i = 0; i + 1 < (int)sessions.GetSize(); i += 2) {
        const int64_t open = sessions[i].GetTime();
        const int64_t close = sessions[i + 1].GetTime();
        if (now.GetTime() < close) {
          fromOpen += (int)((now.GetTime() - open) / 60 + 1);
          break;
        }
        fromOpen += (int)((close - open) / 60 + 1);
      }
    }
  }
  const int interval = ctx->m_eTimeIntervalFull;
  if (interval >= 0 && interval < (int)(sizeof(kIntervalPeriod) / sizeof(kIntervalPeriod[0]))) {
    periodCode = kIntervalPeriodCode[interval];
    period = kIntervalPeriod[interval];
  }
}
