// The K-line chart's start date: the times it names and asks from, the locate against a hub that answers late or
// never (one request per answer, bounded retries), the zooms that keep no window before the start bar; and Home /
// End over the sub-chart's indicators and the two pointer modes.
#include <gtest/gtest.h>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/IndexDrawer.h"
#include "ioview/ChartFormulaEngine.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewShare.h"
#include "platform/core/Clock.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/kline/KLineTestSupport.h"
#include "ui/DlgSetDateTime.h"

using namespace klinetest;

namespace {

struct CStartHookReset
{
  ~CStartHookReset() { CDialog::SetModalTestHook(nullptr); }
};

CString StartTimeText(CGmtTime t)
{
  return CString::Formatted(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                            t.GetMinute(), t.GetSecond());
}

// The K-line requests sent so far, as the hub passed them on.
std::vector<const CMmiReqMerchKLine*> KLineRequests(CKLineFixture& f)
{
  std::vector<const CMmiReqMerchKLine*> out;
  for (const auto& s : f.manager.OfType(ECTReqMerchKLine))
    out.push_back(static_cast<const CMmiReqMerchKLine*>(s.req.get()));
  return out;
}

void SetStartDay(CKLineFixture& f, int y, int m, int d) { SetStartDayByDialog(f.view, y, m, d); }

void Tick(CKLineFixture& f, int n = 1)
{
  for (int i = 0; i < n; i++) f.view.OnTimer(CIoViewKLine::KTimerLocate);
}

CArray<CKLine> Tail(const CArray<CKLine>& all, int from)
{
  CArray<CKLine> out;
  for (INT_PTR i = from; i < all.GetSize(); i++) out.Add(all[i]);
  return out;
}

}  // namespace

TEST(KLineStartTest, TimesTheStartNamesAndAsksFrom)
{
  const CGmtTime today(2026, 3, 2, 2, 0, 0);
  struct Row
  {
    int useDay;
    const wchar_t* day;
    int useTime;
    const wchar_t* time;
    int back;
    const wchar_t* request;  // nullptr: no request time
    const wchar_t* target;   // nullptr: no target
  } rows[] = {
      // A date alone: asked from 00:00, the bar at or before the market's open.
      {1, L"2016-03-10", 0, L"", 0, L"2016-03-10 00:00:00", L"2016-03-10 09:30:00"},
      {1, L"2016-03-10", 0, L"", 3, L"2016-03-07 00:00:00", L"2016-03-10 09:30:00"},
      // The 1st with one retry: the 28th of the month before; January 1st: December 28th of the year before.
      {1, L"2016-03-01", 0, L"", 1, L"2016-02-28 00:00:00", L"2016-03-01 09:30:00"},
      {1, L"2016-01-01", 0, L"", 1, L"2015-12-28 00:00:00", L"2016-01-01 09:30:00"},
      {1, L"2016-03-02", 0, L"", 5, L"2016-02-28 00:00:00", L"2016-03-02 09:30:00"},
      // Date and time as typed (no shift of the hour, none before 08:00 either).
      {1, L"2016-03-10", 1, L"09:30:00", 0, L"2016-03-10 09:30:00", L"2016-03-10 09:30:00"},
      {1, L"2016-03-10", 1, L"07:15:00", 0, L"2016-03-10 07:15:00", L"2016-03-10 07:15:00"},
      // A time alone: on the stored date, else today's.
      {0, L"2016-03-10", 1, L"13:05:00", 0, L"2016-03-10 13:05:00", L"2016-03-10 13:05:00"},
      {0, L"", 1, L"13:05:00", 0, L"2026-03-02 13:05:00", L"2026-03-02 13:05:00"},
      // Nothing set or a text that does not read.
      {0, L"2016-03-10", 0, L"09:30:00", 0, nullptr, nullptr},
      {1, L"abc", 0, L"", 0, nullptr, nullptr},
      {1, L"2016-03-10", 1, L"25:00:00", 0, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(CString::Formatted(L"%s %s back %d", r.day, r.time, r.back).GetString());
    CGmtTime t;
    const bool asked = CIoViewKLine::StartRequestTime(r.useDay, r.day, r.useTime, r.time, r.back, today, t);
    EXPECT_EQ(asked, r.request != nullptr);
    if (asked && r.request) {
      EXPECT_EQ(StartTimeText(t), CString(r.request));
    }
    const bool named = CIoViewKLine::StartTargetTime(r.useDay, r.day, r.useTime, r.time, 9 * 60 + 30, today, t);
    EXPECT_EQ(named, r.target != nullptr);
    if (named && r.target) {
      EXPECT_EQ(StartTimeText(t), CString(r.target));
    }
  }
  // The market's own first open for a date alone.
  CGmtTime t;
  ASSERT_TRUE(CIoViewKLine::StartTargetTime(1, L"2016-03-10", 0, L"", 9 * 60 + 15, today, t));
  EXPECT_EQ(StartTimeText(t), CString(L"2016-03-10 09:15:00"));
}

TEST(KLineStartTest, AnsweredStartShowsTheChartFromTheStartBar)
{
  CKLineFixture f(0);
  CStartHookReset reset;
  const CArray<CKLine> all = DayBars(300);
  PutCache(f.stock, EKTBDay, Tail(all, 200));
  f.Show(f.stock);
  ASSERT_EQ(f.Main()->m_aKLinesFull.GetSize(), 100);
  const size_t before = KLineRequests(f).size();

  // The start is a day of bar 50, which the chart does not hold: one range request from it to the oldest bar held.
  const CGmtTime startBar = all[50].m_TimeCurrent;
  SetStartDay(f, startBar.GetYear(), startBar.GetMonth(), startBar.GetDay());
  EXPECT_TRUE(f.view.HasStartPosition());
  auto sent = KLineRequests(f);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back()->m_eReqType, ERTTimeRange);
  EXPECT_EQ(sent.back()->m_TimeStart.GetTime(), startBar.GetTime());
  EXPECT_EQ(sent.back()->m_TimeEnd.GetTime(), all[200].m_TimeCurrent.GetTime());
  EXPECT_TRUE(f.view.IsLocateTimerOn());
  EXPECT_EQ(f.view.GetKLineBParam().m_iLocateState, 2);

  // Late answer: the ticks wait and ask nothing more meanwhile.
  Tick(f, CIoViewKLine::KLocateAnswerTicks - 1);
  EXPECT_EQ(KLineRequests(f).size(), before + 1);

  // The answer brings the start bar; the next tick shows the window from it to the newest bar.
  PutCache(f.stock, EKTBDay, all);
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(f.view.GetKLineBParam().m_iLocateState, 3);
  Tick(f);
  T_MerchNodeUserData* main = f.Main();
  EXPECT_EQ(main->m_iShowPosInFullList, 50);
  EXPECT_EQ(main->m_iShowCountInFullList, 250);
  Tick(f);
  EXPECT_FALSE(f.view.IsLocateTimerOn());
  EXPECT_EQ(KLineRequests(f).size(), before + 1);

  // No zoom moves the first bar before the start bar: in (the tools bar's 小 and the Up key) and out (大, Down).
  for (int i = 0; i < 4; i++) {
    f.view.ZoomIn();
    EXPECT_GE(main->m_iShowPosInFullList, 50);
  }
  for (int i = 0; i < 8; i++) {
    f.view.ZoomOut();
    EXPECT_GE(main->m_iShowPosInFullList, 50);
    EXPECT_LE(main->m_iShowPosInFullList + main->m_iShowCountInFullList, 300);
  }
  EXPECT_EQ(main->m_iShowPosInFullList, 50);
  EXPECT_EQ(main->m_iShowCountInFullList, 250);

  // Another merchandise has no start of its own.
  f.Show(f.future);
  EXPECT_FALSE(f.view.HasStartPosition());
}

TEST(KLineStartTest, StartTheServerNeverHasEndsAtTheOldestBar)
{
  CKLineFixture f(0);
  CStartHookReset reset;
  PutCache(f.stock, EKTBDay, DayBars(100));
  f.Show(f.stock);
  const size_t before = KLineRequests(f).size();
  SetStartDay(f, 2023, 6, 1);
  ASSERT_EQ(KLineRequests(f).size(), before + 1);

  // A hub that never answers: one retry per answer wait, not one per tick.
  Tick(f, CIoViewKLine::KLocateAnswerTicks - 1);
  EXPECT_EQ(KLineRequests(f).size(), before + 1);
  Tick(f);
  auto sent = KLineRequests(f);
  ASSERT_EQ(sent.size(), before + 2);
  EXPECT_EQ(StartTimeText(sent.back()->m_TimeStart), CString(L"2023-05-28 00:00:00"));
  EXPECT_EQ(f.view.GetLocateRetries(), 1);

  // Answers without the start bar: one request per answer until the bound, then the timer stops and the window
  // starts at the oldest bar held.
  int ticks = 0;
  while (f.view.IsLocateTimerOn() && ticks < 1000) {
    f.view.OnVDataMerchKLineUpdate(f.stock);
    Tick(f);
    ticks++;
  }
  EXPECT_FALSE(f.view.IsLocateTimerOn());
  EXPECT_EQ(KLineRequests(f).size(), before + 1 + CIoViewKLine::KMaxLocateRetries);
  EXPECT_EQ(f.Main()->m_iShowPosInFullList, 0);
  EXPECT_EQ(f.Main()->m_iShowCountInFullList, 100);
  EXPECT_EQ(f.view.GetKLineBParam().m_iLocateState, 0);
}

TEST(KLineStartTest, NothingHeldAsksUpToTheServerTime)
{
  CKLineFixture f(0);
  CStartHookReset reset;
  f.Show(f.stock);
  const size_t before = KLineRequests(f).size();
  SetStartDay(f, 2025, 4, 7);
  auto sent = KLineRequests(f);
  ASSERT_EQ(sent.size(), before + 1);
  // The hub's server time, not the machine clock.
  EXPECT_EQ(sent.back()->m_TimeEnd.GetTime(), CGmtTime(2026, 3, 2, 2, 0, 0).GetTime());
  // Clearing both boxes ends the locate.
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& dt = dynamic_cast<CDlgSetDateTime&>(d);
    dt.m_bUseDate = 0;
    dt.m_bUseTime = 0;
    return IDOK;
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdStartDate, 0);
  EXPECT_FALSE(f.view.IsLocateTimerOn());
  EXPECT_FALSE(f.view.HasStartPosition());
}

TEST(KLineStartTest, ZoomsWithAStartAndTheCrossCursor)
{
  CKLineFixture f(300);
  CStartHookReset reset;
  f.Show(f.stock);
  const CArray<CKLine>& bars = f.Main()->m_aKLinesFull;
  const CGmtTime start = bars[100].m_TimeCurrent;
  SetStartDay(f, start.GetYear(), start.GetMonth(), start.GetDay());
  T_MerchNodeUserData* main = f.Main();
  ASSERT_EQ(main->m_iShowPosInFullList, 100);

  // Without the cross cursor the window keeps its left edge: 13 bars become 10.
  ASSERT_TRUE(f.view.SetShowRange(150, 13));
  EXPECT_EQ(f.view.ZoomInFromStart(), 1);
  EXPECT_EQ(main->m_iShowPosInFullList, 150);
  EXPECT_EQ(main->m_iShowCountInFullList, 10);

  // With the cross cursor the bar under it stays in the middle; the even count is made odd.
  ASSERT_TRUE(f.view.SetShowRange(150, 13));
  CChartRegion* region = f.view.GetMainRegion();
  region->SetActiveCross(TRUE);
  region->SetCrossIndex(6);  // bar 156
  EXPECT_EQ(f.view.ZoomInFromStart(), 1);
  EXPECT_EQ(main->m_iShowCountInFullList, 11);
  EXPECT_EQ(main->m_iShowPosInFullList, 156 - 5);
  EXPECT_EQ(main->m_iShowPosInFullList + region->GetCrossIndex(), 156);

  // Centred on a bar near the start, the window still begins at the start bar.
  ASSERT_TRUE(f.view.SetShowRange(100, 40));
  region->SetCrossIndex(2);
  f.view.SetNodeNumber(40);
  EXPECT_EQ(f.view.ZoomOutFromStart(), 1);
  EXPECT_EQ(main->m_iShowPosInFullList, 100);
  EXPECT_EQ(main->m_iShowPosInFullList + region->GetCrossIndex(), 102);
  EXPECT_EQ(f.view.ZoomInFromStart(), 1);
  EXPECT_EQ(main->m_iShowPosInFullList, 100);
  region->SetActiveCross(FALSE);

  // Fewer than 10 bars never: a window of 10 stays.
  ASSERT_TRUE(f.view.SetShowRange(200, 10));
  EXPECT_EQ(f.view.ZoomInFromStart(), 0);
}

TEST(KLineStartTest, HomeAndEndCycleTheSubChartsIndicatorBothWays)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_GE(f.view.GetSubRegions().GetSize(), 1);
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  f.view.SetCurrentSubRegion(0);
  CStringArray names;
  GetChartFormulaEngine()->GetIndexNames(
      (uint32_t)GetTimeIntervalFlag(f.Main()->m_eTimeIntervalFull) | CIoViewKLine::KFormulaSubChart, names,
      CIoViewBase::GetMerchKind(f.stock));
  ASSERT_GE(names.GetSize(), 3);
  auto shown = [&]() {
    for (INT_PTR i = 0; i < f.Main()->aIndexs.GetSize(); i++)
      if (f.Main()->aIndexs[i]->pRegion == sub) return f.Main()->aIndexs[i]->m_strIndexName;
    return CString();
  };
  const INT_PTR n = names.GetSize();
  ASSERT_EQ(f.view.PutIndexInRegion(names[0], sub), 1);
  // Home from the first goes to the last; End from the last back to the first; End steps on.
  f.view.OnTestKeyDown(VK_HOME, 1, 0);
  EXPECT_EQ(shown(), names[n - 1]);
  f.view.OnTestKeyDown(VK_END, 1, 0);
  EXPECT_EQ(shown(), names[0]);
  f.view.OnTestKeyDown(VK_END, 1, 0);
  EXPECT_EQ(shown(), names[1]);
  // An indicator not in the list starts the list again at its first formula; a bad current index is reset.
  f.view.SetCurrentSubRegion(7);
  f.view.ClearRegionIndexes(sub, false, true);
  f.view.CycleRegionIndex(FALSE);
  EXPECT_EQ(f.view.GetCurrentSubRegion(), 0);
  EXPECT_EQ(shown(), names[0]);

  // With the cross cursor Home and End move it to the first and the last bar instead.
  f.view.GetMainRegion()->SetActiveCross(TRUE);
  f.view.GetMainRegion()->SetCrossIndex(5);
  f.view.OnTestKeyDown(VK_END, 1, 0);
  EXPECT_EQ(f.view.GetMainRegion()->GetCrossIndex(), f.Main()->m_iShowCountInFullList - 1);
  f.view.OnTestKeyDown(VK_HOME, 1, 0);
  EXPECT_EQ(f.view.GetMainRegion()->GetCrossIndex(), 0);
  EXPECT_EQ(shown(), names[0]);
}

TEST(KLineStartTest, PointerModesExcludeEachOther)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  struct Step
  {
    char mode;  // 'A', 'B' or 'T' (a self-draw tool chosen)
    int on;
    bool a, b;
    UINT cursor;
  } steps[] = {
      {'A', 1, true, false, CIoViewKLine::KCursorPointerA},
      {'B', 1, false, true, CIoViewKLine::KCursorPointerB},
      {'A', 1, true, false, CIoViewKLine::KCursorPointerA},
      {'A', 0, false, false, 0},
      {'B', 1, false, true, CIoViewKLine::KCursorPointerB},
      {'T', 0, false, false, 0},
  };
  for (const Step& s : steps) {
    if (s.mode == 'A') f.view.SetPointerModeA(s.on);
    if (s.mode == 'B') f.view.SetPointerModeB(s.on);
    if (s.mode == 'T') f.view.SendMessage(WM_COMMAND, 33497, 0);
    EXPECT_EQ(f.view.IsPointerModeA(), s.a);
    EXPECT_EQ(f.view.IsPointerModeB(), s.b);
    EXPECT_EQ(f.view.GetPointerCursorId(), s.cursor);
  }
}

TEST(KLineStartTest, LanguageChangeRetextsTheFixedRegions)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  f.Picture();
  CChartRegion* regions[] = {f.view.GetMainRegion(), f.view.GetRegionXAxis(), f.view.GetRegionLeftY(),
                             f.view.GetRegionRightY()};
  for (CChartRegion* r : regions) {
    ASSERT_NE(r, nullptr);
    r->SetName(L"stale");
  }
  ASSERT_TRUE(f.view.IsStripSetUp() || !f.view.GetNodeInfoGrid().GetSafeHwnd());
  EXPECT_TRUE(f.view.OnLanguageChanged());
  EXPECT_EQ(regions[0]->GetName(), CString(L"k线"));
  EXPECT_EQ(regions[1]->GetName(), CString(L"x轴"));
  EXPECT_EQ(regions[2]->GetName(), CString(L"左y轴"));
  EXPECT_EQ(regions[3]->GetName(), CString(L"右y轴"));
}

TEST(KLineStartTest, AddedOverlayAsksFiveHundredBarsForBoth)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  CMerch* other = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"600001", 1, other));
  // The hook takes no captures; the static is set on every run (a second run's model has other merchandise).
  static CMerch* s_other = nullptr;
  s_other = other;
  CDlgChooseStockVar::SetChooseHook([](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    out.Add(s_other);
    return 1;
  });
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDNO; });
  const size_t before = KLineRequests(f).size();
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdAddOverlay, 0);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  platform::SetMessageBoxHook(nullptr);
  ASSERT_EQ(f.view.GetMerchDatas().GetSize(), 2);
  EXPECT_EQ(f.view.GetMerchDatas()[1]->m_pMerchNode, other);
  auto sent = KLineRequests(f);
  ASSERT_EQ(sent.size(), before + 2);
  EXPECT_EQ(sent[before]->m_StrCode, CString(L"600001"));
  EXPECT_EQ(sent[before + 1]->m_StrCode, CString(L"600000"));
  for (size_t i = before; i < sent.size(); i++) EXPECT_GE(sent[i]->m_iCount, 500);

  // A draw type reaches the overlay's bars too.
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdDrawTypeFirst + 4, 0);
  EXPECT_EQ(f.view.GetDrawType(), 4);
  EXPECT_EQ(CIndexDrawer::GetKLineDrawType(), 4);
  CChartCurve* overlay = nullptr;
  for (const auto& slot : f.view.GetKLineBParam().m_aOverlays)
    if (slot.m_pCurve) overlay = slot.m_pCurve;
  ASSERT_NE(overlay, nullptr);
  CNodeDrawer* drawer = overlay->GetNodeDrawer();
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->GetKind(), CIoViewKLine::DrawTypeToDrawerKind(4));
  CIndexDrawer::SetKLineDrawType(1);

  // 46005 removes it again.
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdRemoveOverlays, 0);
  EXPECT_EQ(f.view.GetMerchDatas().GetSize(), 1);
}

// 加大 (the menu command, or Down) with a start date set and the cross near the start bar shows every bar from the
// start to the newest, the cross still on its bar, also once the older bars it asked for arrive; Up before it
// keeps the start bar first.
TEST(KLineStartTest, MoreBarsWithTheCrossNearTheStartShowEveryBarFromTheStart)
{
  const struct
  {
    const char* name;
    bool key;  // Down, else the menu command 加大
  } kRoads[] = {{"Down", true}, {"加大", false}};
  for (const auto& road : kRoads) {
    SCOPED_TRACE(road.name);
    platform::ManualClock clock(1000000);
    clock.InstallAsTickSource();
    CKLineFixture f(0, 780, 600);
    CStartHookReset reset;
    // The server's 400 bars; the chart holds the newest 300 and starts at the 200th of all.
    const CArray<CKLine> all = DayBars(400);
    PutCache(f.stock, EKTBDay, Tail(all, 100));
    f.Show(f.stock);
    f.Picture();
    T_MerchNodeUserData* main = f.Main();
    const CGmtTime start = all[200].m_TimeCurrent;
    SetStartDay(f, start.GetYear(), start.GetMonth(), start.GetDay());
    ASSERT_EQ(main->m_iShowPosInFullList, 100);
    ASSERT_EQ(main->m_iShowCountInFullList, 200);
    f.Picture();
    // The cross on the second bar after the start: Left puts it on, Home on the first shown bar, two steps right.
    QWidget* widget = f.view.GetWidget();
    f.view.SetFocus();
    auto press = [&](Qt::Key key) {
      clock.Advance(150);
      QTest::keyClick(widget, key);
    };
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right, Qt::Key_Right}) press(key);
    const CGmtTime crossed = all[202].m_TimeCurrent;
    CKLine bar;
    ASSERT_TRUE(f.view.GetCrossKLine(bar));
    ASSERT_EQ(bar.m_TimeCurrent, crossed);
    // Up twice: fewer bars, from the start bar.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(main->m_iShowPosInFullList, 100);
    ASSERT_LT(main->m_iShowCountInFullList, 200);
    // More bars: from the start bar to the newest.
    if (road.key)
      press(Qt::Key_Down);
    else
      f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdZoomOut, 0);
    f.Picture();
    EXPECT_EQ(main->m_iShowPosInFullList, 100);
    EXPECT_EQ(main->m_iShowCountInFullList, 200);
    ASSERT_TRUE(f.view.GetCrossKLine(bar));
    EXPECT_EQ(bar.m_TimeCurrent, crossed);
    // The older bars it asked for: the same window, now further from the oldest bar.
    PutCache(f.stock, EKTBDay, all);
    f.view.OnVDataMerchKLineUpdate(f.stock);
    f.Picture();
    EXPECT_EQ(main->m_aKLinesFull[main->m_iShowPosInFullList].m_TimeCurrent, start);
    EXPECT_EQ(main->m_iShowCountInFullList, 200);
    ASSERT_TRUE(f.view.GetCrossKLine(bar));
    EXPECT_EQ(bar.m_TimeCurrent, crossed);
  }
}

// The start date's requests ask for the main merchandise's information mines as the chart's own requests do, on
// the same five-minute clock of the hub's server time: the first (within five minutes of the chart's) sends none,
// a retry after them does; a futures chart asks for none.
TEST(KLineStartTest, StartRequestsAskForTheMinesOnTheChartsClock)
{
  struct T_Case
  {
    const char* name;
    bool future;
    int afterRetry;  // mine requests after the retry, the chart's own being 1
  };
  const T_Case cases[] = {{"stock", false, 2}, {"future", true, 0}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineFixture f(0);
    CStartHookReset reset;
    CMerch* merch = c.future ? f.future : f.stock;
    PutCache(merch, EKTBDay, DayBars(100));
    f.Show(merch);
    f.view.RequestViewData();
    const int own = f.view.GetMineRequestCount();
    EXPECT_EQ(own, c.future ? 0 : 1);
    // A start the chart does not hold: a range request, no second mine request within the five minutes.
    SetStartDay(f, 2023, 6, 1);
    EXPECT_TRUE(f.view.IsLocateTimerOn());
    EXPECT_EQ(f.view.GetMineRequestCount(), own);
    // Five minutes of the server's time later the retry asks again.
    f.hub.SetServerTimeForTest(CGmtTime(f.hub.GetServerTime().GetTime() + 301));
    const int retries = f.view.GetLocateRetries();
    Tick(f, CIoViewKLine::KLocateAnswerTicks);
    ASSERT_EQ(f.view.GetLocateRetries(), retries + 1);
    EXPECT_EQ(f.view.GetMineRequestCount(), c.afterRetry);
    // A retry within the five minutes again: none.
    f.view.OnVDataMerchKLineUpdate(merch);
    Tick(f);
    ASSERT_EQ(f.view.GetLocateRetries(), retries + 2);
    EXPECT_EQ(f.view.GetMineRequestCount(), c.afterRetry);
  }
}
