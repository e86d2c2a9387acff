// The K-line view's bar ends, next-bar check, trend signals and the notice it posts itself.
#include <set>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <set>

#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "chart/ChartRegion.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/analysis/IoViewChouMa.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineBarEnd.h"
#include "ioview/KLinePictures.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/MDIFrameWnd.h"
#include "model/FinanceData.h"
#include "model/WeightData.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/TestHooks.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

namespace {

// A stock market's calendar: 09:30-11:30 and 13:00-15:00, initialised at 08:30; trading days around March 2026 with
// Friday 6 March a holiday, and the turn of March into April.
void KLineSetCalendar(CMarket& market)
{
  market.m_iTimeInit = 510;
  market.m_aOpenCloseTimes.RemoveAll();
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  market.m_aRecentTradingDays.RemoveAll();
  for (int day : {2, 3, 4, 5, 9, 10, 30, 31}) market.m_aRecentTradingDays.Add(CGmtTime(2026, 3, day, 0, 0, 0));
  market.m_aRecentTradingDays.Add(CGmtTime(2026, 4, 1, 0, 0, 0));
}

CGmtTime At(int month, int day, int hour, int minute, int second = 0) { return CGmtTime(2026, month, day, hour, minute, second); }

}  // namespace

TEST(KLineBarEndTest, EndsOfEachPeriodKind)
{
  CMarket market(nullptr);
  KLineSetCalendar(market);
  struct Case
  {
    const char* what;
    CGmtTime bar;
    int kind, minutes;
    bool ok, checkToday;
    CGmtTime end;
    CGmtTime now;
  };
  const CGmtTime none(0);
  const CGmtTime now = At(3, 3, 10, 0);
  const Case cases[] = {
      {"15 minutes 10:15-10:29", At(3, 3, 10, 15), ENTIMinute15, 0, true, true, At(3, 3, 10, 29, 50), now},
      {"1 minute", At(3, 3, 10, 15), ENTIMinute, 0, true, true, At(3, 3, 10, 15, 50), now},
      {"60 minutes filling the morning", At(3, 3, 10, 30), ENTIMinute60, 0, true, true, At(3, 3, 11, 29, 50), now},
      {"25 user minutes", At(3, 3, 9, 30), ENTIMinuteUser, 25, true, true, At(3, 3, 9, 54, 50), now},
      // A minute in the break belongs to the morning's last bar.
      {"5 minutes in the lunch break", At(3, 3, 12, 0), ENTIMinute5, 0, true, true, At(3, 3, 11, 29, 50), now},
      {"a minute before the open", At(3, 3, 9, 0), ENTIMinute5, 0, false, true, none, now},
      {"day", At(3, 3, 0, 0), ENTIDay, 0, true, true, At(3, 3, 14, 59, 50), now},
      {"user days", At(3, 3, 0, 0), ENTIDayUser, 0, false, true, none, now},
      // Friday 6 March is a holiday: the week of 2 March ends on Thursday.
      {"week on its Thursday", At(3, 2, 0, 0), ENTIWeek, 0, true, true, At(3, 5, 14, 59, 50), At(3, 5, 10, 0)},
      {"week on its Wednesday", At(3, 2, 0, 0), ENTIWeek, 0, true, false, At(3, 5, 14, 59, 50), At(3, 4, 10, 0)},
      {"month on its last trading day", At(3, 2, 0, 0), ENTIMonth, 0, true, true, At(3, 31, 14, 59, 50), At(3, 31, 9, 0)},
      {"month a day before", At(3, 2, 0, 0), ENTIMonth, 0, true, false, At(3, 31, 14, 59, 50), At(3, 30, 9, 0)},
      {"quarter on its last trading day", At(3, 2, 0, 0), ENTIQuarter, 0, true, true, At(3, 31, 14, 59, 50),
       At(3, 31, 9, 0)},
      {"a day without a trading day before it", At(2, 27, 0, 0), ENTIDay, 0, false, true, none, now},
  };
  for (const Case& c : cases) {
    bool checkToday = false, passed = true;
    CGmtTime end(-1);
    const bool ok = GetBarEndTimeAt(market, c.now, c.bar, c.kind, c.minutes, checkToday, end, passed, false);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (!ok) continue;
    EXPECT_EQ(checkToday, c.checkToday) << c.what;
    EXPECT_EQ(end.GetTime(), c.end.GetTime()) << c.what;
  }
  // Exact ends, and whether the server time lies past the end.
  bool checkToday = false, passed = false;
  CGmtTime end;
  ASSERT_TRUE(GetBarEndTimeAt(market, At(3, 3, 10, 29, 55), At(3, 3, 10, 15), ENTIMinute15, 0, checkToday, end, passed, true));
  EXPECT_EQ(end.GetTime(), At(3, 3, 10, 30).GetTime());
  EXPECT_FALSE(passed);
  ASSERT_TRUE(GetBarEndTimeAt(market, At(3, 3, 10, 29, 55), At(3, 3, 10, 15), ENTIMinute15, 0, checkToday, end, passed, false));
  EXPECT_TRUE(passed);
  // Without merchandise or hub: false.
  EXPECT_FALSE(GetBarEndTime(nullptr, nullptr, At(3, 3, 10, 15), ENTIMinute15, 0, checkToday, end, passed, false));
}

TEST(KLineBarEndTest, TradeDayOverAndNextDate)
{
  CMarket market(nullptr);
  KLineSetCalendar(market);
  EXPECT_FALSE(IsTradeDayOver(market, At(3, 3, 14, 0)));
  EXPECT_FALSE(IsTradeDayOver(market, At(3, 3, 15, 0, 30)));
  EXPECT_TRUE(IsTradeDayOver(market, At(3, 3, 15, 1)));
  EXPECT_EQ(NextTradeDate(market, At(3, 5, 0, 0)).GetTime(), At(3, 9, 0, 0).GetTime());
  // Past the listed days: the next weekday.
  EXPECT_EQ(NextTradeDate(market, At(4, 3, 0, 0)).GetTime(), At(4, 6, 0, 0).GetTime());
}

namespace {

// The fixture with a formula library whose "SYSTEM" formula gives the trend-signal lines from the bars, and the
// stock market's calendar.
struct CKLineSignalFixture : CKLineFixture
{
  explicit CKLineSignalFixture(int bars = 300) : CKLineFixture(bars)
  {
    formula_lib_test::LoadTrendSignalLibrary(lib);
    KLineSetCalendar(*stock->m_pMarket);
  }
  formula_lib_test::LibFolder lib;
};

// The pixels of the signal line's colours in the columns left .. right of the plot that differ from the chart
// without signals, those within 2 pixels of a tip left aside.
int SaneLinePixels(const QImage& picture, const QImage& plain, const CRect& plot, int left, int right,
                   const std::vector<CRect>& tips = {})
{
  std::set<QRgb> lineColours;
  for (int kind = 0; kind < 4; kind++) {
    const COLORREF clr = CIoViewKLine::SaneLineColor(kind);
    lineColours.insert(qRgb(GetRValue(clr), GetGValue(clr), GetBValue(clr)));
  }
  int n = 0;
  for (int x = left; x <= right; x++)
    for (int y = plot.top; y < plot.bottom; y++) {
      bool underTip = false;
      for (const auto& tip : tips) {
        CRect around = tip;
        around.InflateRect(2, 2);
        underTip = underTip || around.PtInRect(CPoint(x, y));
      }
      const QRgb px = picture.pixel(x, y);
      if (!underTip && px != plain.pixel(x, y) && lineColours.count(px)) n++;
    }
  return n;
}

}  // namespace

TEST(KLineSignalsTest, StatesFollowTheBarsIncrementally)
{
  CKLineSignalFixture f(300);
  f.Show(f.stock);
  // After every change of the states the back-test over the last 200 bars is run again, ending at the last close.
  auto expectStatistics = [&f](const char* when) {
    SCOPED_TRACE(when);
    const CArray<CKLine>& bars = f.Main()->m_aKLinesFull;
    ASSERT_FALSE(bars.IsEmpty());
    int tested = 0, trades = 0, wins = 0, losses = 0;
    float rate = 0, sumReturn = 0, sumProfit = 0;
    CalcSaneIndexStatistics(200, bars[bars.GetSize() - 1].m_fPriceClose, tested, f.view.GetSaneNodes(), trades, wins,
                            losses, rate, sumReturn, sumProfit);
    const CIoViewKLine::T_SaneStatistics& s = f.view.GetSaneStatistics();
    EXPECT_GT(s.m_iTestedBars, 0);
    EXPECT_EQ(s.m_iTestedBars, tested);
    EXPECT_EQ(s.m_iTrades, trades);
    EXPECT_EQ(s.m_iWins, wins);
    EXPECT_EQ(s.m_iLosses, losses);
    EXPECT_FLOAT_EQ(s.m_fWinRate, rate);
    EXPECT_FLOAT_EQ(s.m_fSumReturn, sumReturn);
    EXPECT_FLOAT_EQ(s.m_fSumProfit, sumProfit);
  };
  f.view.SetDrawSaneIndex(true);
  ASSERT_EQ(f.view.GetSaneNodes().GetSize(), 300);
  expectStatistics("full build");
  // An unchanged cache keeps the states; an appended bar adds one state.
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(f.view.GetSaneNodes().GetSize(), 300);
  CArray<CKLine> more = DayBars(301);
  PutCache(f.stock, EKTBDay, more);
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(f.view.GetSaneNodes().GetSize(), 301);
  expectStatistics("new bar");
  // A changed last bar keeps the count and takes the bar's new line value.
  more[300].m_fPriceClose += 1.0f;
  PutCache(f.stock, EKTBDay, more);
  f.view.OnVDataMerchKLineUpdate(f.stock);
  ASSERT_EQ(f.view.GetSaneNodes().GetSize(), 301);
  expectStatistics("changed last bar");
  T_SaneIndexNode last;
  ASSERT_TRUE(f.view.GetSaneNode(300, last));
  float sum = 0;
  for (int i = 296; i <= 300; i++) sum += more[i].m_fPriceClose;
  EXPECT_NEAR(last.m_fQsma, sum / 5, 1e-3);
  // A period change builds them again; switching the signals off drops them.
  f.view.SetIntervalAll(ENTIWeek);
  EXPECT_EQ(f.view.GetSaneNodes().GetSize(), f.Main()->m_aKLinesFull.GetSize());
  f.view.SetDrawSaneIndex(false);
  EXPECT_EQ(f.view.GetSaneNodes().GetSize(), 0);
  EXPECT_EQ(f.view.GetSaneStatistics().m_iTestedBars, 0);
}

TEST(KLineSignalsTest, NextBarCheckArmsForTheBarEndAndStopsAfterTheDay)
{
  CKLineSignalFixture f(0);
  // 15-minute bars of 3 March up to the one of 10:15 (five-minute native bars).
  CArray<CKLine> bars;
  for (CGmtTime t = At(3, 3, 9, 30); t <= At(3, 3, 10, 25); t += CGmtTimeSpan(300)) bars.Add(DayBar(t.GetTime(), 10, 10.2f));
  PutCache(f.stock, EKTBMinute5, bars);
  f.hub.SetServerTimeForTest(At(3, 3, 10, 20));
  f.view.SetDrawSaneIndex(true);
  f.Show(f.stock);
  f.view.SetIntervalAll(ENTIMinute15);
  ASSERT_GT(f.Main()->m_aKLinesFull.GetSize(), 0);
  EXPECT_TRUE(f.view.IsNextBarArmed());
  EXPECT_EQ(f.view.GetNextBarEnd().GetTime(), At(3, 3, 10, 29, 50).GetTime());

  // Past the end's ten-second window the check is armed again for the newest bar.
  f.hub.SetServerTimeForTest(At(3, 3, 10, 31));
  f.view.OnNextBarTimer(KTimerIdKLineStep);
  EXPECT_TRUE(f.view.IsNextBarArmed());

  // Once the day is over the last bar is evaluated at every tick, and the check goes on while no evaluation
  // brings an opening (these flat bars bring none).
  f.hub.SetServerTimeForTest(At(3, 3, 15, 30));
  for (int tick = 0; tick < 3; tick++) {
    f.view.OnNextBarTimer(KTimerIdKLineStep);
    EXPECT_TRUE(f.view.IsNextBarArmed()) << tick;
  }
  // And it is not armed again on a day that is over.
  f.view.ArmNextBarCheck();
  EXPECT_FALSE(f.view.IsNextBarArmed());
  EXPECT_EQ(f.view.GetNextBarEnd().GetTime(), 0);
}

// Each rebuild that brings a newest bar with another end to wait for restarts the check: the first bars, a newer
// bar, and the first bars of another merchandise; a changed last bar of the same time on the server's day does not.
TEST(KLineSignalsTest, RebuildsRestartTheNextBarCheckForANewNewestBar)
{
  CKLineSignalFixture f(0);
  CArray<CKLine> bars;
  for (CGmtTime t = At(3, 3, 9, 30); t <= At(3, 3, 10, 25); t += CGmtTimeSpan(300)) bars.Add(DayBar(t.GetTime(), 10, 10.2f));
  f.hub.SetServerTimeForTest(At(3, 3, 10, 20));
  f.view.SetDrawSaneIndex(true);
  f.Show(f.stock);
  f.view.SetIntervalAll(ENTIMinute15);
  ASSERT_TRUE(f.Main()->m_aKLinesFull.IsEmpty());
  CMerch* other = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, other);
  KLineSetCalendar(*other->m_pMarket);
  struct Step
  {
    const char* what;
    std::function<void()> change;
    bool armed;
    CGmtTime end;
  };
  const Step steps[] = {
      {"the first bars arrive",
       [&] {
         PutCache(f.stock, EKTBMinute5, bars);
         f.view.OnVDataMerchKLineUpdate(f.stock);
       },
       true, At(3, 3, 10, 29, 50)},
      {"the last bar changes",
       [&] {
         bars[bars.GetSize() - 1].m_fPriceClose += 0.1f;
         PutCache(f.stock, EKTBMinute5, bars);
         f.view.OnVDataMerchKLineUpdate(f.stock);
       },
       false, CGmtTime(0)},
      {"a bar of the next quarter hour",
       [&] {
         bars.Add(DayBar(At(3, 3, 10, 30).GetTime(), 10, 10.2f));
         PutCache(f.stock, EKTBMinute5, bars);
         f.hub.SetServerTimeForTest(At(3, 3, 10, 31));
         f.view.OnVDataMerchKLineUpdate(f.stock);
       },
       true, At(3, 3, 10, 44, 50)},
      {"another merchandise with bars",
       [&] {
         PutCache(other, EKTBMinute5, bars);
         f.Show(other);
       },
       true, At(3, 3, 10, 44, 50)},
  };
  for (const Step& s : steps) {
    f.view.ResetNextBarCheck();
    s.change();
    EXPECT_EQ(f.view.IsNextBarArmed(), s.armed) << s.what;
    EXPECT_EQ(f.view.GetNextBarEnd().GetTime(), s.end.GetTime()) << s.what;
  }
}

TEST(KLineSignalsTest, WeeklyCheckArmsOnTheWeeksLastTradingDay)
{
  CKLineSignalFixture f(0);
  CArray<CKLine> days;
  for (int d : {2, 3, 4, 5}) days.Add(DayBar(At(3, d, 0, 0).GetTime(), 10, 10.2f));
  PutCache(f.stock, EKTBDay, days);
  f.hub.SetServerTimeForTest(At(3, 5, 10, 0));  // Thursday; Friday is a holiday
  f.view.SetDrawSaneIndex(true);
  f.Show(f.stock);
  f.view.SetIntervalAll(ENTIWeek);
  EXPECT_TRUE(f.view.IsNextBarArmed());
  EXPECT_EQ(f.view.GetNextBarEnd().GetTime(), At(3, 5, 14, 59, 50).GetTime());
}

TEST(KLineSignalsTest, ChouMaNoticeIsFreedWhenItsViewGoes)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  charttest::Drain();
  const int handled = f.view.GetChouMaNotifyCount();
  EXPECT_GT(handled, 0);
  // Posted and never handled: destroying the view drops the message and its deleter frees the record (the
  // sanitizer build checks that nothing leaks).
  f.view.PostChouMaNotify(3);
  f.view.DestroyWindow();
  charttest::Drain();
  EXPECT_EQ(f.view.GetChouMaNotifyCount(), handled);
}

// Every chip notice the K-line view sends, in order, and the desktop's answer under the pointer.
struct CChouMaNoticeRecorder
{
  CChouMaNoticeRecorder()
  {
    SetChouMaNoticeObserver([this](const T_KLineChouMaNotify& n) { notices.push_back(n); });
    SetWindowFromPointTestHook([this](POINT) { return under; });
  }
  ~CChouMaNoticeRecorder()
  {
    SetChouMaNoticeObserver(nullptr);
    SetWindowFromPointTestHook(nullptr);
  }
  bool Saw(int kind) const
  {
    for (const auto& n : notices)
      if (n.m_iKind == kind) return true;
    return false;
  }
  std::vector<T_KLineChouMaNotify> notices;
  CWnd* under = nullptr;
};

TEST(KLineSignalsTest, ChouMaNoticesOfEveryKind)
{
  CKLineFixture f(300);
  CChouMaNoticeRecorder recorder;
  f.Show(f.stock);
  f.Picture();
  charttest::Drain();
  // The rebuild (3) and the plot or transform change (1) of the first pictures.
  EXPECT_TRUE(recorder.Saw(1));
  EXPECT_TRUE(recorder.Saw(3));
  for (const auto& n : recorder.notices) EXPECT_EQ(n.m_pKLineView, &f.view);

  CChartRegion* main = f.view.GetMainRegion();
  ASSERT_NE(main, nullptr);
  const CArray<CAxisNode, CAxisNode&>& nodes = main->GetXAxisNodes();
  ASSERT_GT(nodes.GetSize(), 10);
  const CRect plot = main->GetPlotRect();
  CPoint pt(nodes[7].m_iCenterPixel, plot.top + plot.Height() / 3);
  f.view.ClientToScreen(&pt);
  SetCursorPos(pt.x, pt.y);
  POINT at = {0, 0};
  ASSERT_TRUE(GetCursorPos(&at));
  ASSERT_EQ(at.x, pt.x);

  struct
  {
    const char* what;
    bool overView;  // the desktop names the view under the pointer
    int kind;
  } const cases[] = {{"pointer over the chart", true, 2}, {"another window on top", false, 4}};
  for (const auto& c : cases) {
    recorder.notices.clear();
    recorder.under = c.overView ? static_cast<CWnd*>(&f.view) : nullptr;
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
    charttest::Drain();
    ASSERT_FALSE(recorder.notices.empty()) << c.what;
    const T_KLineChouMaNotify& last = recorder.notices.back();
    EXPECT_EQ(last.m_iKind, c.kind) << c.what;
    if (c.kind == 2) {
      // The bar under the pointer and the price at its height.
      EXPECT_EQ(last.m_iTime, (int32_t)nodes[7].m_iTime);
      float price = 0.0f;
      ASSERT_TRUE(f.view.GetKLineCurve()->YToValue(plot.top + plot.Height() / 3, price, FALSE));
      EXPECT_FLOAT_EQ(last.m_fPrice, price);
    }
  }
  // The pointer outside the view: kind 4 whatever the desktop says.
  recorder.notices.clear();
  recorder.under = &f.view;
  CPoint outside(-50, -50);
  f.view.ClientToScreen(&outside);
  SetCursorPos(outside.x, outside.y);
  f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
  f.view.DrawChart();
  charttest::Drain();
  ASSERT_FALSE(recorder.notices.empty());
  EXPECT_EQ(recorder.notices.back().m_iKind, 4);
}

TEST(KLineSignalsTest, RenderedSignalLineAndTips)
{
  CKLineSignalFixture f(300);
  f.Show(f.stock);
  f.view.SetDrawSaneIndex(true);
  QImage picture = f.Picture();
  // The first paint may ask for a rebuild; the second draws.
  charttest::Drain();
  picture = f.Picture();
  charttest::SavePng(picture, "KLineTrendSignals.png");
  const T_MerchNodeUserData* data = f.Main();
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  const CArray<T_SaneIndexNode>& states = f.view.GetSaneNodes();
  ASSERT_EQ(states.GetSize(), data->m_aKLinesFull.GetSize());
  const int first = data->m_iShowPosInFullList;
  int checked = 0;
  for (int i = 1; i + 1 < data->m_iShowCountInFullList; i++) {
    const int kind = states[first + i].m_iMarketPhase;
    if (kind > 3 || states[first + i - 1].m_iMarketPhase != kind || states[first + i + 1].m_iMarketPhase != kind) continue;
    int y = 0;
    if (!f.view.GetKLineCurve()->ValueToY(states[first + i].m_fQsma, y, TRUE)) continue;
    bool underTip = false;
    for (const auto& tip : f.view.GetSaneTips()) underTip = underTip || tip.rc.PtInRect(CPoint(axis[i].m_iCenterPixel, y));
    if (underTip) continue;
    const COLORREF want = CIoViewKLine::SaneLineColor(kind);
    EXPECT_EQ(picture.pixel(axis[i].m_iCenterPixel, y), qRgb(GetRValue(want), GetGValue(want), GetBValue(want)))
        << "bar " << i << " kind " << kind;
    checked++;
  }
  EXPECT_GE(checked, 5);
}

// The signal line leaves out the first 13 shown bars of a window that starts within the first 13 bars; a later
// window draws it from its first bar.
TEST(KLineSignalsTest, SignalLineStartsAtTheFourteenthBarOfAnEarlyWindow)
{
  struct T_Case
  {
    int first;
    bool early;  // whether the line shows over the first 13 shown bars
  };
  for (const T_Case& c : {T_Case{5, false}, T_Case{12, false}, T_Case{40, true}}) {
    SCOPED_TRACE(c.first);
    CKLineSignalFixture f(300);
    f.Show(f.stock);
    f.view.SetDrawSaneIndex(true);
    f.Picture();
    charttest::Drain();
    ASSERT_TRUE(f.view.SetShowRange(c.first, 100));
    f.Picture();
    charttest::Drain();
    const QImage picture = f.Picture();
    ASSERT_EQ(f.Main()->m_iShowPosInFullList, c.first);
    ASSERT_EQ(f.view.GetSaneNodes().GetSize(), f.Main()->m_aKLinesFull.GetSize());
    std::vector<CRect> tips;
    for (const auto& tip : f.view.GetSaneTips()) tips.push_back(tip.rc);
    // The same window without the signals.
    f.view.SetDrawSaneIndex(false);
    f.Picture();
    charttest::Drain();
    const QImage plain = f.Picture();
    ASSERT_EQ(f.Main()->m_iShowPosInFullList, c.first);
    // The line's pixels over the first 13 bars' columns and after them, tips left aside.
    const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
    const CRect plot = f.view.GetMainRegion()->GetPlotRect();
    auto changed = [&](int left, int right) { return SaneLinePixels(picture, plain, plot, left, right, tips); };
    EXPECT_EQ(changed(axis[0].m_iStartPixel, axis[12].m_iCenterPixel - 2) > 0, c.early);
    EXPECT_GT(changed(axis[14].m_iStartPixel, axis[40].m_iEndPixel), 20);
  }
}

// States that have not caught up with the shown bars. Ending within the window, they draw the line up to its last
// change of line kind before their end and no tips, and bring no rebuild; ending before the window or holding fewer
// states than the window's bars, they draw nothing and bring a rebuild that works them out again from the first bar.
TEST(KLineSignalsTest, StatesThatRunOutStopTheLineOrRebuild)
{
  struct T_Case
  {
    const char* name;
    int states;    // the states left, of 600 bars, the window showing bars 400 .. 599
    bool rebuilt;  // the states are whole again after the paint
  };
  const T_Case cases[] = {
      {"ending within the window", 520, false},
      {"ending where the window starts", 400, true},
      {"ending before the window", 300, true},
      {"fewer than the window's bars", 150, true},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineSignalFixture f(600);
    f.Show(f.stock);
    f.view.SetDrawSaneIndex(true);
    f.Picture();
    charttest::Drain();
    ASSERT_EQ(f.Main()->m_iShowPosInFullList, 400);
    ASSERT_EQ(f.Main()->m_iShowCountInFullList, 200);
    ASSERT_EQ(f.view.GetSaneNodes().GetSize(), 600);
    CArray<T_SaneIndexNode> whole;
    whole.Copy(f.view.GetSaneNodes());
    f.view.SetDrawSaneIndex(false);
    const QImage plain = f.Picture();
    f.view.SetDrawSaneIndex(true);
    f.Picture();
    charttest::Drain();
    ASSERT_EQ(f.view.GetSaneNodes().GetSize(), 600);
    ASSERT_FALSE(f.view.GetSaneTips().IsEmpty());

    f.view.CutSaneNodesForTest(c.states);
    f.view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.DrawChart();
    const QImage cut = charttest::Snapshot(&f.view);
    EXPECT_TRUE(f.view.GetSaneTips().IsEmpty());
    charttest::Drain();
    EXPECT_EQ(f.view.GetSaneNodes().GetSize(), c.rebuilt ? 600 : c.states);
    if (c.rebuilt) continue;

    // The line's pixels over a stretch of columns, against the chart without signals.
    const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
    const CRect plot = f.view.GetMainRegion()->GetPlotRect();
    auto linePixels = [&](int left, int right) { return SaneLinePixels(cut, plain, plot, left, right); };
    // The last change of line kind before the states end, in the window's nodes.
    const int covered = c.states - 400;
    int lastChange = -1;
    for (int i = covered - 2; i >= 0 && lastChange < 0; i--)
      if (whole[400 + i + 1].m_iMarketPhase != whole[400 + i].m_iMarketPhase) lastChange = i;
    ASSERT_GT(lastChange, 10);
    EXPECT_GT(linePixels(axis[0].m_iStartPixel, axis[lastChange].m_iCenterPixel - 2), 20);
    EXPECT_EQ(linePixels(axis[lastChange].m_iCenterPixel + 2, plot.right - 1), 0);
    charttest::SavePng(cut, "KLineTrendSignalsCut.png");
  }
}

// Trend signals that cannot be worked out (no trend-signal formula in the library, or too few bars for it) leave
// the chart without the line, and quiet: a paint that finds no states asks once for a rebuild of those bars, not
// at every paint (which repainted the chart without end); the next bars ask again.
TEST(KLineSignalsTest, SignalsThatCannotBeWorkedOutDoNotRepaintWithoutEnd)
{
  for (bool withFormula : {false, true})
  {
    SCOPED_TRACE(withFormula ? "too few bars" : "no trend-signal formula");
    CKLineFixture f(withFormula ? 5 : 300);
    if (!withFormula) CFormularLib::SetInstance(nullptr);
    f.Show(f.stock);
    f.view.SetDrawSaneIndex(true);
    f.Picture();
    ASSERT_TRUE(f.view.GetSaneNodes().IsEmpty());
    const HWND hwnd = f.view.GetSafeHwnd();
    const unsigned before = platform::CountWindowPaints(hwnd);
    // A second of the event loop, as a quiet screen runs it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(platform::CountWindowPaints(hwnd) - before, 3u);
  }
}

TEST(KLinePicturesTest, MarksAreThere)
{
  for (UINT id : {380u, 381u, 376u, 377u, 423u, 422u, 518u}) {
    auto image = ioview::LoadKLinePicture(id);
    ASSERT_NE(image, nullptr) << id;
    EXPECT_EQ(image->GetWidth(), 16u);
  }
  EXPECT_EQ(ioview::LoadKLinePicture(379), nullptr);
  ASSERT_NE(LoadMarkImage(1), nullptr);
  ASSERT_NE(LoadMarkImage(0), nullptr);
  EXPECT_NE(LoadMarkImage(1), LoadMarkImage(0));
}

namespace {

// A library with a colour-K-line formula that marks falling bars, and a trading system that enters long and leaves
// a short position on every rising bar.
struct CKLineTipsFixture : CKLineFixture
{
  explicit CKLineTipsFixture(int bars = 300, int height = 700) : CKLineFixture(bars, 1000, height)
  {
    using namespace formula_lib_test;
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({OneLevel("五彩K线", 1, Index("FALLING", "o>c;")),
                         OneLevel("交易系统", 3, Index("RISING", "enterlong:c>o;exitshort:c>o;exitlong:c<o;"))}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
  }
  formula_lib_test::LibFolder lib;
};

}  // namespace

TEST(KLineTipsTest, ColourFormulaColoursTheCandles)
{
  CKLineTipsFixture f;
  f.view.SetNodeNumber(40);
  f.Show(f.stock);
  ASSERT_TRUE(f.view.SetColorKLineByName(L"FALLING"));
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "KLineColourFormula.png");
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  // The formula is true on falling bars: they take its line's colour (none of its own: the rise colour). It is false
  // on rising bars, which are drawn in the fall colour.
  int checked = 0;
  for (int i = 30; i < 40; i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    int yOpen = 0, yClose = 0;
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fOpen, yOpen, TRUE));
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fClose, yClose, TRUE));
    const QRgb want = node.m_fOpen > node.m_fClose ? qRgb(255, 60, 60) : qRgb(60, 255, 60);
    EXPECT_EQ(picture.pixel(axis[i].m_iCenterPixel, (yOpen + yClose) / 2), want) << i;
    checked++;
  }
  EXPECT_EQ(checked, 10);
  f.view.SetColorKLineFormula(nullptr);
  EXPECT_FALSE(f.view.HasColorFormula());
}

TEST(KLineTipsTest, TradingSystemMarksStackBelowTheBar)
{
  CKLineTipsFixture f;
  f.view.SetNodeNumber(20);
  f.Show(f.stock);
  f.view.SetTradingSystem(GetChartFormulaEngine()->FindFormular(L"RISING"));
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "KLineTradingSystem.png");
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  const QRgb red = qRgb(0xF0, 0x30, 0x30);
  const QRgb green = qRgb(0x20, 0xC0, 0x40);
  int rising = 0, falling = 0;
  for (int i = 0; i < 20; i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    int yLow = 0, yHigh = 0;
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fLow, yLow, FALSE));
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fHigh, yHigh, FALSE));
    const int x = axis[i].m_iCenterPixel;
    if (node.m_fClose > node.m_fOpen) {
      // ENTERLONG right under the bar, EXITSHORT one mark further down.
      EXPECT_EQ(picture.pixel(x, yLow + 9), red) << i;
      EXPECT_EQ(picture.pixel(x, yLow + 16 + 9), red) << i;
      rising++;
    } else {
      // EXITLONG over the bar.
      EXPECT_EQ(picture.pixel(x, yHigh - 16 + 5), green) << i;
      falling++;
    }
  }
  EXPECT_GT(rising, 0);
  EXPECT_GT(falling, 0);
}

TEST(KLineTipsTest, VolumeAtPriceIsComputedOncePerChange)
{
  CKLineTipsFixture f;
  // The histogram is drawn by a chart that sits in a page.
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  CMPIChildFrame page;
  page.SetAutoDelete(FALSE);
  ASSERT_TRUE(page.Create(nullptr, L"page", WS_VISIBLE, CRect(0, 0, 1000, 700), &frame));
  f.view.SetParent(&page);
  f.Show(f.stock);
  f.view.OnCommand(CIoViewKLine::KCmdVolumeAtPrice, 0);
  ASSERT_TRUE(f.view.IsVolumeAtPrice());
  QImage picture = f.Picture();
  charttest::SavePng(picture, "KLineVolumeAtPrice.png");
  // Once per paint at most (the fixture paints twice, the second time with the axis widths fitted), not once for
  // each of the seven regions.
  const int runs = f.view.GetVolumeAtPriceRuns();
  EXPECT_GE(runs, 1);
  EXPECT_LE(runs, 2);
  ASSERT_FALSE(f.view.GetVolumeAtPriceRows().empty());
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  int rows = 0;
  for (int y = plot.top; y < plot.bottom; y++)
    if (picture.pixel(plot.right - 1, y) == qRgb(0x80, 0xFF, 0xFF)) rows++;
  EXPECT_GT(rows, 10);
  // Row r lies at the plot's bottom - r and reaches two thirds of the plot width at the largest sum: its line ends
  // where its own length says (bars and grid lines painted after it cover some of them).
  const std::vector<float>& sums = f.view.GetVolumeAtPriceRows();
  const float largest = *std::max_element(sums.begin(), sums.end());
  const QRgb cyan = qRgb(0x80, 0xFF, 0xFF);
  int candidates = 0;
  int matching = 0;
  for (size_t r = 1; r < sums.size(); r++) {
    const int length = (int)((float)plot.Width() * sums[r] / largest * 2.0f / 3.0f);
    if (length < 2) continue;
    const int y = plot.bottom - (int)r;
    candidates++;
    matching += picture.pixel(plot.right - length + 1, y) == cyan && picture.pixel(plot.right - length - 1, y) != cyan;
  }
  ASSERT_GT(candidates, 10);
  EXPECT_GE(matching * 100, candidates * 85) << matching << " of " << candidates;
  // Painting again without a change computes nothing.
  picture = f.Picture();
  EXPECT_EQ(f.view.GetVolumeAtPriceRuns(), runs);
  // Scrolling changes the window: computed again, once.
  f.view.ScrollLeft(20);
  picture = f.Picture();
  EXPECT_EQ(f.view.GetVolumeAtPriceRuns(), runs + 1);
  f.view.OnCommand(CIoViewKLine::KCmdVolumeAtPrice, 0);
  EXPECT_FALSE(f.view.IsVolumeAtPrice());
  // Out of the page: computed, not drawn.
  f.view.SetParent(&f.host.Host());
  f.view.SetVolumeAtPrice(true);
  picture = f.Picture();
  ASSERT_FALSE(f.view.GetVolumeAtPriceRows().empty());
  for (int y = plot.top; y <= plot.bottom; y++) ASSERT_NE(picture.pixel(plot.right - 1, y), qRgb(0x80, 0xFF, 0xFF)) << y;
  f.view.DestroyWindow();
}

TEST(KLineTipsTest, NoVolumeAtPriceInATallPlot)
{
  CKLineTipsFixture f(300, 1500);
  f.Show(f.stock);
  f.view.SetVolumeAtPrice(true);
  const QImage picture = f.Picture();
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  ASSERT_GE(plot.Height(), 1024);
  EXPECT_TRUE(f.view.GetVolumeAtPriceRows().empty());
  for (int y = plot.top; y < plot.bottom; y++) ASSERT_NE(picture.pixel(plot.right - 1, y), qRgb(0x80, 0xFF, 0xFF));
}

TEST(KLineTipsTest, ExpertTradeKinds)
{
  CKLineTipsFixture f;
  f.Show(f.stock);
  f.view.SetExpertTrade(5);
  EXPECT_EQ(f.view.GetExpertTradeKind(), 5);
  EXPECT_FALSE(f.Picture().isNull());
  f.view.SetExpertTrade(0);
  EXPECT_EQ(f.view.GetExpertTradeKind(), 0);
}

TEST(KLineTipsTest, ExpertTradeMeasuresTurnoverAgainstTheShareCapital)
{
  // A flat stock with one limit-up bar (80): +10 %, an amount above 40 million and three times the volume, which
  // is 5 % of a share capital of 100 million. 游击涨停 marks it only when it knows the capital.
  CKLineTipsFixture f(0);
  CArray<CKLine> bars = DayBars(100);
  for (int i = 0; i < bars.GetSize(); i++) {
    CKLine& k = bars[i];
    const float close = i < 80 ? 10.0f : 11.0f;
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = k.m_fPriceAvg = close;
    k.m_fPriceLow = close - 0.2f;
    k.m_fVolume = i == 80 ? 5e6f : 1e6f;
    k.m_fAmount = k.m_fVolume * close;
  }
  PutCache(f.stock, EKTBDay, bars);
  f.view.SetNodeNumber(40);
  f.Show(f.stock);
  const UINT limitUp = CIoViewKLine::KCmdExpertBase + 3;
  CArray<uint32_t> marked;

  // No finance record: a capital of 0, and the rule refuses it.
  f.view.SendMessage(WM_COMMAND, limitUp, 0);
  ASSERT_EQ(f.view.GetExpertTradeKind(), 3);
  EXPECT_EQ(f.view.GetExpertTradeSignals(marked), 0);
  const QImage without = f.Picture();

  f.stock->m_pFinanceData = std::make_unique<CFinanceData>();
  f.stock->m_pFinanceData->m_afFigures[EFFAllCapital] = 1e8f;
  f.view.SetExpertTrade(0);
  f.view.SendMessage(WM_COMMAND, limitUp, 0);
  ASSERT_EQ(f.view.GetExpertTradeSignals(marked), 1);
  EXPECT_EQ(marked[0], (uint32_t)bars[80].m_TimeCurrent.GetStored32());
  const QImage with = f.Picture();
  charttest::SavePng(with, "KLineExpertLimitUp.png");

  // The mark is drawn under bar 80 and nowhere else.
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  CNodeSequence* nodes = f.view.GetKLineCurve()->GetNodes();
  int markX = -1;
  for (int i = 0; i < nodes->GetSize() && i < axis.GetSize(); i++) {
    CNodeData node;
    if (nodes->GetAt(i, node) && (uint32_t)node.m_iID == marked[0]) markX = axis[i].m_iCenterPixel;
  }
  ASSERT_GE(markX, 0);
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  int changedNear = 0, changedElsewhere = 0;
  for (int y = plot.top; y < plot.bottom; y++)
    for (int x = plot.left; x < plot.right; x++)
      if (with.pixel(x, y) != without.pixel(x, y)) (std::abs(x - markX) <= 8 ? changedNear : changedElsewhere)++;
  EXPECT_GT(changedNear, 20);
  EXPECT_EQ(changedElsewhere, 0);
}

TEST(KLineOverlayTest, OverlayFollowsTheMainWindowInTime)
{
  CKLineFixture f(300);
  CMerch* other = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, other);
  ASSERT_NE(other, nullptr);
  // The overlay holds 400 day bars from the same first day, 100 more than the main chart: the main window decides.
  CArray<CKLine> bars = DayBars(400);
  PutCache(other, EKTBDay, bars);
  f.Show(f.stock);
  int reused = 0;
  T_MerchNodeUserData* overlay = f.view.CreateMerchData(other, false, reused);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(f.view.UpdateSubMerchKLine(f.Main(), true), 0);  // not for the main record
  EXPECT_EQ(f.view.UpdateSubMerchKLine(overlay, true), 1);
  EXPECT_EQ(overlay->m_aKLinesFull.GetSize(), 400);
  CGmtTime first, last;
  f.view.GetShownTimeRange(first, last);
  ASSERT_GT(overlay->m_iShowCountInFullList, 0);
  EXPECT_EQ(overlay->m_aKLinesFull[overlay->m_iShowPosInFullList].m_TimeCurrent.GetTime(), first.GetTime());
  EXPECT_EQ(overlay->m_aKLinesFull[overlay->m_iShowPosInFullList + overlay->m_iShowCountInFullList - 1].m_TimeCurrent.GetTime(),
            last.GetTime());
  // Scrolling the main chart moves the overlay's window with it.
  f.view.ScrollLeft(50);
  f.view.GetShownTimeRange(first, last);
  EXPECT_EQ(overlay->m_aKLinesFull[overlay->m_iShowPosInFullList].m_TimeCurrent.GetTime(), first.GetTime());
  // Unchanged bars compare equal: nothing is rebuilt; an emptied cache empties the record.
  EXPECT_EQ(f.view.UpdateSubMerchKLine(overlay, false), 1);
  PutCache(other, EKTBDay, CArray<CKLine>());
  EXPECT_EQ(f.view.UpdateSubMerchKLine(overlay, false), 1);
  EXPECT_EQ(overlay->m_aKLinesFull.GetSize(), 0);
}

TEST(KLineExRightsTest, TwoEventsOneWithARightsIssue)
{
  // Bar 100's day: 1 bonus share and 0.5 cash per 10; bar 200's day: a rights issue of 2 per 10 at 5.00.
  CKLineFixture f(0);
  const CArray<CKLine> raw = DayBars(300);
  CWeightData bonus;
  bonus.m_Time = raw[100].m_TimeCurrent;
  bonus.m_fGiveShares = 10000.0f;
  bonus.m_fCashBonus = 500.0f;
  CWeightData rights;
  rights.m_Time = raw[200].m_TimeCurrent;
  rights.m_fRightsShares = 20000.0f;
  rights.m_fRightsPrice = 5000.0f;
  f.stock->m_aWeightDatas.Add(bonus);
  f.stock->m_aWeightDatas.Add(rights);
  const float p50 = raw[50].m_fPriceClose, p150 = raw[150].m_fPriceClose, p250 = raw[250].m_fPriceClose;
  const float fwd50a = (10 * p50 - 0.5f) / 11.0f;
  struct Case
  {
    int mode;
    float at50, at150, at250;
  } cases[] = {
      {2, p50, p150, p250},
      {0, (10 * fwd50a + 2 * 5.0f) / 12.0f, (10 * p150 + 2 * 5.0f) / 12.0f, p250},
      {1, p50, p150 * 11.0f / 10.0f + 0.05f, (p250 * 12.0f / 10.0f - 1.0f) * 11.0f / 10.0f + 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CArray<CKLine> out;
    ASSERT_TRUE(CIoViewKLine::BuildFinalBars(raw, ENTIDay, 10, 10, f.stock, c.mode, true, out));
    EXPECT_NEAR(out[50].m_fPriceClose, c.at50, 2e-3);
    EXPECT_NEAR(out[150].m_fPriceClose, c.at150, 2e-3);
    EXPECT_NEAR(out[250].m_fPriceClose, c.at250, 2e-3);
  }
}

TEST(KLineExRightsTest, PushedLastBarAdjustsAsAFullRebuildWould)
{
  CKLineFixture f(0);
  CArray<CKLine> raw = DayBars(300);
  CWeightData bonus;
  bonus.m_Time = raw[100].m_TimeCurrent;
  bonus.m_fGiveShares = 10000.0f;
  bonus.m_fCashBonus = 500.0f;
  f.stock->m_aWeightDatas.Add(bonus);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CIoViewBase::SetWeightType(mode);
    PutCache(f.stock, EKTBDay, raw);
    f.Show(f.stock);
    f.view.OnVDataMerchKLineUpdate(f.stock);
    // The last bar moves, then a bar is appended: each time the bars equal a full adjustment.
    CArray<CKLine> bars = raw;
    bars[299].m_fPriceClose += 0.5f;
    for (int step = 0; step < 2; step++) {
      if (step == 1) bars.Add(DayBar(bars[299].m_TimeCurrent.GetTime() + 3 * 86400, 11.0f, 11.4f));
      PutCache(f.stock, EKTBDay, bars);
      f.view.OnVDataMerchKLineUpdate(f.stock);
      CArray<CKLine> want;
      ASSERT_TRUE(CIoViewKLine::BuildFinalBars(bars, ENTIDay, 10, 10, f.stock, mode, true, want));
      ASSERT_EQ(f.Main()->m_aKLinesFull.GetSize(), want.GetSize());
      for (INT_PTR i = 0; i < want.GetSize(); i++)
        ASSERT_TRUE(f.Main()->m_aKLinesFull[i].IsEqual(want[i])) << step << " bar " << i;
    }
    // Another merchandise and back: the stored adjustment is not reused for other bars.
    f.Show(f.future);
  }
}
