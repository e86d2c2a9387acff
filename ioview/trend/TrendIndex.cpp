/*
 * Turns a series of trend records into display texts, a lookup by time and back-test figures. The
 * lookups and both back-tests read the caller's node array, which must run from oldest to newest,
 * and write only through the caller's references or pointer. One back-test pairs openings with
 * closings over the latest records, the other treats each run of an equal signal as a trade; both
 * book their trades through the same small tally. The only shared state is one constant parameter
 * set.
 */
#include "ioview/trend/TrendIndex.h"

const T_TrendIndexParam& GetTrendIndexParam()
{
  // Built on the first call and shared by all callers from then on; later calls return the same
  // object.
  static const T_TrendIndexParam param;
  return param;
}

int GetTrendParamMax() { return GetTrendIndexParam().m_iMax; }

CString GetTrendSignalText(int code)
{
  static const wchar_t* const texts[] = {L"无提示", L"多头开仓", L"多头加仓", L"多头减仓", L"多头清仓",
                                         L"空头开仓", L"空头加仓", L"空头减仓", L"空头清仓"};
  return code >= 0 && code <= 8 ? CString(texts[code]) : CString(L"错误");
}

// COLORREF holds red in its low byte, so codes 1 to 4 (long) give red and 5 to 8 (short) green.
// Code 0 and codes out of range leave colour as it was, so the caller sets a default first.
CString GetTrendSignalTextColor(int code, COLORREF& colour)
{
  if (code >= 1 && code <= 4) colour = 0x0000FF;
  else if (code >= 5 && code <= 8) colour = 0x00FF00;
  return GetTrendSignalText(code);
}

CString GetTrendStateText(int state)
{
  static const wchar_t* const texts[] = {L"无状态", L"空仓观望", L"多头持有", L"多头减仓", L"空头持有", L"空头减仓"};
  return state >= 0 && state <= 5 ? CString(texts[state]) : CString(L"错误");
}

// Times before the first or after the last node take that end node. In between, false means that t
// falls in a gap between records. A null out just tests for a match.
bool FindTrendIndexNodeByTime(const CTime& t, const CArray<T_TrendIndexNode>& nodes, const CTimeSpan& period,
                              T_TrendIndexNode* out)
{
  const int n = (int)nodes.GetSize();
  if (n == 0) return false;
  const auto give = [&](const T_TrendIndexNode& node) {
    if (out) *out = node;
    return true;
  };
  if (t.GetTime() < nodes[0].m_Time.GetTime()) return give(nodes[0]);
  if (t.GetTime() > nodes[n - 1].m_Time.GetTime()) return give(nodes[n - 1]);
  const long long days = (long long)period.GetTimeSpan() / 86400;
  for (int i = 0; i < n; ++i) {
    const CTime& r = nodes[i].m_Time;
    bool match;
    switch (days) {
      case 30: match = r.GetYear() == t.GetYear() && r.GetMonth() == t.GetMonth(); break;
      // Quarters count from 0: May gives (5-1)/3 = 1 and June (6-1)/3 = 1, so they match, while
      // July gives 2.
      case 90: match = r.GetYear() == t.GetYear() && (r.GetMonth() - 1) / 3 == (t.GetMonth() - 1) / 3; break;
      case 365: match = r.GetYear() == t.GetYear(); break;
      // The record's time opens its bar: the start is included, the end (start plus period) is
      // not.
      default: match = r.GetTime() <= t.GetTime() && r.GetTime() + period.GetTimeSpan() > t.GetTime();
    }
    if (match) return give(nodes[i]);
  }
  return false;
}

bool IsLastTradingDayOfMonth(const CGmtTime& t)
{
  // The first day of the next month, one day back, and back over a weekend.
  CGmtTime day = CGmtTime(t.GetYear(), t.GetMonth() + 1, 1, 0, 0, 0) - CGmtTimeSpan(86400);
  const int weekday = day.GetDayOfWeek();  // 1 Sunday .. 7 Saturday
  // A month ending on Sunday the 31st yields Friday the 29th. Only weekends are stepped over, not
  // holidays.
  if (weekday == 7) day -= CGmtTimeSpan(86400);
  else if (weekday == 1) day -= CGmtTimeSpan(2 * 86400);
  // Compares to the second, so t has to be midnight of its day.
  return day.GetTime() == t.GetTime();
}

bool IsLastTradingDayOfQuarter(const CGmtTime& t) { return t.GetMonth() % 3 == 0 && IsLastTradingDayOfMonth(t); }
bool IsLastTradingDayOfYear(const CGmtTime& t) { return t.GetMonth() == 12 && IsLastTradingDayOfMonth(t); }

namespace {

struct Tally
{
  int& trades;
  int& wins;
  int& losses;
  float& sumReturn;
  void Add(float entry, float profit)
  {
    ++trades;
    // A trade that breaks even counts as a win.
    profit >= 0 ? ++wins : ++losses;
    // Returns are summed, not compounded: entry 50 with profit 5 adds 0.1. A zero entry price
    // still counts as a trade but adds no return.
    if (entry != 0) sumReturn += profit / entry;
  }
};

}  // namespace

bool CalcTrendIndexStatistics(int recordsToTest, int& testedRecords, const CArray<T_TrendIndexNode>& nodes, int& trades,
                              int& wins, int& losses, float& winRate, float& sumReturn)
{
  const int size = (int)nodes.GetSize();
  // Rejected before any output is written, so the caller's old values remain.
  if (size <= 0 || recordsToTest <= 0 || recordsToTest > size) return false;
  testedRecords = trades = wins = losses = 0;
  winRate = sumReturn = 0;
  const int start = size - recordsToTest;
  if (start < 0 || start >= size) return false;
  const auto opening = [&](int i) { return nodes[i].m_eTrendSignal == ETSLongOpen || nodes[i].m_eTrendSignal == ETSShortOpen; };
  int d = -1;
  // Prefers the latest opening at or before the start, so that a position already running is
  // tested from its entry. With 100 records, 20 to test and an opening at 75, testing begins at 75
  // instead of 80 and testedRecords becomes 25. Without one, the next loop looks forward.
  for (int i = start; i >= 1 && d < 0; --i)
    if (opening(i)) d = i;
  for (int i = start; i < size && d < 0; ++i)
    if (opening(i)) d = i;
  if (d < 0 || d == size - 1) return false;
  testedRecords = size - d;
  Tally tally{trades, wins, losses, sumReturn};
  for (int s = d; s < size; ++s) {
    const int signal = nodes[s].m_eTrendSignal;
    if (signal != ETSLongOpen && signal != ETSShortOpen) continue;
    const bool isLong = signal == ETSLongOpen;
    const int closing = isLong ? ETSLongClose : ETSShortClose;
    for (int j = s; j < size; ++j)
      if (nodes[j].m_eTrendSignal == closing) {
        const float entry = nodes[s].m_fPrice, exit = nodes[j].m_fPrice;
        tally.Add(entry, isLong ? exit - entry : entry - exit);
        // Resumes after the closing, so further openings inside a finished trade start no trade of
        // their own.
        s = j;
        break;
      }
  }
  // The position still open at the last record, from the first bar of its latest run of openings.
  const int lastState = nodes[size - 1].m_eTrendState;
  const bool openLong = lastState == 2 || lastState == 3, openShort = lastState == 4 || lastState == 5;
  if (openLong || openShort) {
    const int signal = openLong ? ETSLongOpen : ETSShortOpen;
    // Stops at 1 because the test reads the node before. With openings at 5, 6 and 7, the entry is
    // the price at 5.
    for (int i = size - 2; i >= 1; --i)
      if (nodes[i].m_eTrendSignal == signal && nodes[i - 1].m_eTrendSignal != signal) {
        const float entry = nodes[i].m_fPrice, exit = nodes[size - 1].m_fPrice;
        tally.Add(entry, openLong ? exit - entry : entry - exit);
        break;
      }
  }
  if (trades > 0) winRate = (float)wins / (float)trades;
  return true;
}

bool CalcTrendIndexStatisticsAll(const CArray<T_TrendIndexNode>& nodes, int& trades, int& wins, int& losses,
                                 float& winRate, float& sumReturn)
{
  trades = wins = losses = 0;
  winRate = sumReturn = 0;
  const int size = (int)nodes.GetSize();
  if (size <= 0) return false;
  Tally tally{trades, wins, losses, sumReturn};
  for (int s = 0; s < size; ++s) {
    const int signal = nodes[s].m_eTrendSignal;
    if (signal != ETSLongOpen && signal != ETSLongAdd && signal != ETSShortOpen && signal != ETSShortAdd) continue;
    // A run that lasts to the end is valued at the last record's price.
    int exit = size - 1;
    for (int j = s; j < size; ++j)
      if (nodes[j].m_eTrendSignal != signal) {
        exit = j;
        break;
      }
    const float entry = nodes[s].m_fPrice, out = nodes[exit].m_fPrice;
    const bool isLong = signal == ETSLongOpen || signal == ETSLongAdd;
    tally.Add(entry, isLong ? out - entry : entry - out);
    s = exit;
  }
  if (trades > 0) winRate = (float)wins / (float)trades;
  return true;
}
