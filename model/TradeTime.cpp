#include "model/TradeTime.h"

#include <algorithm>

bool GetTradeDayWindow(int timeInit, const COpenCloseTimeArray& sessions, CGmtTime t, CGmtTime& dayStart,
                       CGmtTime& dayEnd, CGmtTime& open, CGmtTime& close)
{
  dayStart = dayEnd = open = close = CGmtTime();
  if (sessions.GetSize() == 0) return false;
  const int64_t o = sessions[0].m_iOpen;
  const int64_t c = sessions[sessions.GetSize() - 1].m_iClose;
  const int64_t a = timeInit;
  if (!(c - o > 0 && c - o < 1440) || !(o - a >= 0 && o - a < 1440) || !(c - a >= 0 && c - a < 1440)) return false;

  const int64_t g = t.GetTime() - (t.GetTime() % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  int64_t start = g + a * 60;
  int64_t op = g + o * 60;
  int64_t cl = g + c * 60 + 59;
  int64_t end = start + kSecondsPerDay - 1;
  int64_t shift = 0;
  if (t.GetTime() > end) shift = kSecondsPerDay;
  else if (t.GetTime() < start) shift = -kSecondsPerDay;
  start += shift;
  op += shift;
  cl += shift;
  end += shift;
  if (t.GetTime() < start || t.GetTime() > end) return false;
  dayStart = CGmtTime(start);
  dayEnd = CGmtTime(end);
  open = CGmtTime(op);
  close = CGmtTime(cl);
  return true;
}

bool GetMinuteBarBounds(int timeInit, const COpenCloseTimeArray& sessions, CGmtTime time, int n, CGmtTime& barStart,
                        CGmtTime& barEnd)
{
  barStart = barEnd = CGmtTime();
  if (n < 1) return false;
  CGmtTime cut = time;
  TruncateToMinute(cut);
  CGmtTime dayStartTime, dayEndTime, openTime, closeTime;
  if (!GetTradeDayWindow(timeInit, sessions, cut, dayStartTime, dayEndTime, openTime, closeTime)) return false;
  const int64_t t = cut.GetTime();
  if (t < openTime.GetTime() || t > dayEndTime.GetTime()) return false;

  const int64_t d = dayStartTime.GetTime();
  const int64_t a = timeInit;
  const int64_t count = sessions.GetSize();
  int64_t remaining = n;
  int64_t bs = 0, be = 0;
  bool found = false;
  for (int64_t i = 0; i < count && !found; ++i) {
    int64_t o = sessions[i].m_iOpen;
    const int64_t c = sessions[i].m_iClose;
    if (remaining == n) {  // a new bar begins at this session's open
      bs = d + (o - a) * 60;
      be = d + (c - a) * 60;
    }
    for (;;) {
      const int64_t len = c - o + 1;  // minutes of the session not yet consumed, the close minute included
      if (len < remaining) {          // the bar continues in the next session
        remaining -= len;
        break;
      }
      if (len > remaining) {
        if (remaining == n) {
          // Skip the whole bars before t at once.
          be = d + (c - a) * 60;
          const int64_t upTo = std::min(t, be);
          const int64_t k = upTo > bs ? (upTo - bs) / 60 / n : 0;
          if (k > 0) {
            o += k * n;
            bs += k * n * 60;
            continue;
          }
        }
        be = d + (o + remaining - 1 - a) * 60;
      } else {  // the bar fills the rest of the session exactly: it runs up to the next session or day end
        be = i + 1 < count ? d + (sessions[i + 1].m_iOpen - a) * 60 - 1 : dayEndTime.GetTime();
      }
      if (bs <= t && t <= be) {
        found = true;
        break;
      }
      bs = be + 60;
      o += remaining;
      remaining = n;
    }
  }
  if (!found) be = dayEndTime.GetTime();  // the bar left open after the last session runs to the day end
  if (!(bs <= t && t <= be)) return false;
  barStart = CGmtTime(bs);
  barEnd = CGmtTime(be);
  return true;
}
