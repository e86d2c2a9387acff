// Dates and times in formulas: the bar lookup by date and time, valueday, the period classes, and the
// minutes since the open from the server clock. Bar times are read on their own scale, so every result is
// the same whatever the machine's time zone.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/formula/ExtFuncFrame.h"
#include "ioview/formula/FormulaExtFunctions.h"
#include "model/Market.h"
#include "model/Merch.h"

using namespace formula_test;

namespace {

// Sets the process's time zone for one scope.
class ZoneScope
{
public:
  explicit ZoneScope(const char* zone)
  {
    if (const char* old = std::getenv("TZ")) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope()
  {
    setenv("TZ", m_old.c_str(), 1);
    tzset();
  }

private:
  std::string m_old = "Asia/Shanghai";
};

// Five-minute bars of 2001-03-21 from 09:30 to 11:30 and from 13:00 to 15:00, then the next day's 09:35.
std::vector<T_FormulaBar> FiveMinuteBars()
{
  std::vector<T_FormulaBar> bars;
  const auto add = [&](int day, int hour, int minute) {
    T_FormulaBar b;
    b.time = CGmtTime(2001, 3, day, hour, minute, 0).GetTime();
    b.close = (float)(hour * 100 + minute);
    bars.push_back(b);
  };
  for (int m = 9 * 60 + 30; m <= 11 * 60 + 30; m += 5) add(21, m / 60, m % 60);
  for (int m = 13 * 60; m <= 15 * 60; m += 5) add(21, m / 60, m % 60);
  add(22, 9, 35);
  return bars;
}

// Day bars of 2001-03-19 .. 2001-03-23 (stamped 00:00), closes 19 .. 23.
std::vector<T_FormulaBar> DayBarsOfMarch()
{
  std::vector<T_FormulaBar> bars;
  for (int d = 19; d <= 23; ++d) {
    T_FormulaBar b;
    b.time = CGmtTime(2001, 3, d, 0, 0, 0).GetTime();
    b.close = (float)d;
    bars.push_back(b);
  }
  return bars;
}

float LastValue(std::vector<T_FormulaBar>& bars, const wchar_t* text, int periodCode)
{
  CFormularCompute compute(0, (int)bars.size() - 1, bars.data(), CString(text));
  compute.periodCode = periodCode;
  EXPECT_EQ(0, compute.Run()) << text;
  const ARRAY_BE& line = compute.GetLineArray(0);
  return line.line ? line.line[bars.size() - 1] : -1.0f;
}

// The bar that a date and a time designate through a frame of two constant arguments.
int LookUp(std::vector<T_FormulaBar>& bars, float date, float time, int periodCode)
{
  T_ExtFuncFrame frame;
  frame.count = (int)bars.size();
  frame.bars = bars.data();
  frame.periodCode = periodCode;
  std::vector<float> d(bars.size(), date), t(bars.size(), time);
  frame.args[0].line = d.data();
  frame.args[0].e = frame.count - 1;
  frame.args[1].line = t.data();
  frame.args[1].e = frame.count - 1;
  CFormularCompute compute;
  const int index = compute.BarIndexFromDateTime(frame, 0);
  frame.args[0].line = frame.args[1].line = nullptr;
  return index;
}

}  // namespace

TEST(FormulaDates, BarLookupAndValuedayDoNotDependOnTheZone)
{
  for (const char* zone : {"Asia/Shanghai", "America/New_York", "UTC"}) {
    SCOPED_TRACE(zone);
    ZoneScope scope(zone);
    std::vector<T_FormulaBar> minutes = FiveMinuteBars();
    std::vector<T_FormulaBar> days = DayBarsOfMarch();
    // 10:00 on 5-minute bars is the 10:00 bar (the seventh); 10:02 lies between bars: the later one.
    EXPECT_EQ(6, LookUp(minutes, 200103, 211000, 1));
    EXPECT_EQ(7, LookUp(minutes, 200103, 211002, 1));
    // On day bars any hour of the day designates that day's bar.
    EXPECT_EQ(2, LookUp(days, 200103, 211000, 5));
    EXPECT_EQ(2, LookUp(days, 200103, 212359, 5));
    // Before the first bar and after the last: bar 0.
    EXPECT_EQ(0, LookUp(days, 200103, 10000, 5));
    EXPECT_EQ(0, LookUp(days, 200104, 10000, 5));
    // valueday: the 14:00 close on 5-minute bars, the day's close on day bars.
    EXPECT_EQ(1400.0f, LastValue(minutes, L"valueday(200103,211400,c)", 1));
    EXPECT_EQ(930.0f, LastValue(minutes, L"valueday(200103,210930,c)", 1));
    EXPECT_EQ(21.0f, LastValue(days, L"valueday(200103,211400,c)", 5));
    // A full date in single precision: 20010321 is held as 20010320.
    EXPECT_EQ(20.0f, LastValue(days, L"valueday(20010321,0,c)", 5));
    // A target after the last bar gives the last value.
    EXPECT_EQ(23.0f, LastValue(days, L"valueday(200104,10000,c)", 5));
  }
}

TEST(FormulaDates, LookupBounds)
{
  std::vector<T_FormulaBar> days = DayBarsOfMarch();
  struct Case
  {
    float date, time;
    int expected;
  };
  for (const Case& c : {Case{198000, 10000, -1}, Case{203702, 10000, -1}, Case{198001, 10000, 0},
                        Case{203701, 10000, 0}, Case{200103, 320000, -1}, Case{200103, 210060, -1},
                        Case{200103, 212500, -1}, Case{200103, 212400, 3}, Case{200103, -1, -1}}) {
    EXPECT_EQ(c.expected, LookUp(days, c.date, c.time, 5)) << c.date << " " << c.time;
  }
  // A 10-minute chart (period code -1) compares exact times: 00:00 of the 21st is bar 2, 00:01 the next.
  EXPECT_EQ(2, LookUp(days, 200103, 210000, -1));
  EXPECT_EQ(3, LookUp(days, 200103, 210001, -1));
}

TEST(FormulaDates, FindBarByTime)
{
  std::vector<T_FormulaBar> bars(4);
  for (int i = 0; i < 4; ++i) bars[(size_t)i].time = 1000 + 100 * i;  // 1000, 1100, 1200, 1300
  struct Case
  {
    int64_t t;
    int index;
    bool outside;
  };
  for (const Case& c : {Case{1000, 0, false}, Case{1300, 3, false}, Case{1100, 1, false}, Case{1150, 2, true},
                        Case{1001, 1, true}, Case{999, 0, true}, Case{1301, -1, true}}) {
    bool outside = false;
    EXPECT_EQ(c.index, formula::FindBarByTime(c.t, bars.data(), 4, outside, false)) << c.t;
    EXPECT_EQ(c.outside, outside) << c.t;
  }
  EXPECT_EQ(2, formula::TimeKey(2 * 86400 + 5, true));
  EXPECT_EQ(2 * 86400 + 5, formula::TimeKey(2 * 86400 + 5, false));
}

TEST(FormulaDates, PeriodClassesAndMinutesSinceTheOpen)
{
  for (int code : {5, 6, 7, 8, 15}) EXPECT_TRUE(CFormularComputeParent::IsDayPeriod(code)) << code;
  for (int code : {-1, 1, 2, 3, 4, 9, 10, 25, 35}) EXPECT_FALSE(CFormularComputeParent::IsDayPeriod(code)) << code;

  CMarket market(nullptr);
  T_OpenCloseTime morning, afternoon;
  morning.m_iOpen = 9 * 60 + 30;
  morning.m_iClose = 11 * 60 + 30;
  afternoon.m_iOpen = 13 * 60;
  afternoon.m_iClose = 15 * 60;
  market.m_aOpenCloseTimes.Add(morning);
  market.m_aOpenCloseTimes.Add(afternoon);
  market.m_aRecentTradingDays.Add(CGmtTime(2024, 3, 4, 0, 0, 0));
  CMerch merch(&market);
  T_MerchNodeUserData view;
  view.m_pMerchNode = &merch;
  view.m_eTimeIntervalFull = 2;

  CFormularCompute compute;
  compute.SetViewContext(&view);
  EXPECT_EQ(1, compute.fromOpen);  // no clock registered

  CFormularComputeParent::SetServerClock([] { return CGmtTime(2024, 3, 4, 13, 10, 0).GetTime(); });
  compute.SetViewContext(&view);
  EXPECT_EQ(121 + 11, compute.fromOpen);
  EXPECT_EQ(1, compute.periodCode);
  EXPECT_EQ(1, compute.period);
  CFormularComputeParent::SetServerClock([] { return CGmtTime(2024, 3, 4, 9, 0, 0).GetTime(); });
  compute.SetViewContext(&view);
  EXPECT_EQ(1, compute.fromOpen);  // before the open
  CFormularComputeParent::SetServerClock(nullptr);
  compute.SetViewContext(nullptr);
  EXPECT_EQ(1, compute.fromOpen);
  EXPECT_EQ(-1, compute.period);
}

TEST(FormulaDates, PeriodOfEveryChartInterval)
{
  CMerch merch(nullptr);
  T_MerchNodeUserData view;
  view.m_pMerchNode = &merch;
  const int codes[] = {35, 5, 1, -1, 2, 3, 4, 9, 15, 6, 7, 10, 8};
  const int periods[] = {0, 5, 1, -1, 2, 3, 4, 8, 9, 6, 7, 10, 11};
  CFormularCompute compute;
  for (int interval = 0; interval <= 13; ++interval) {
    view.m_eTimeIntervalFull = interval;
    compute.SetViewContext(&view);
    EXPECT_EQ(interval < 13 ? codes[interval] : -1, compute.periodCode) << interval;
    EXPECT_EQ(interval < 13 ? periods[interval] : -1, compute.period) << interval;
  }
}
