// The K-line view: the period table, the bar comparison, request sizing through the hub, the rebuild and its
// window, navigation, the value strip, the page-file attributes, the tool bars' operations and the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "model/KLineWeight.h"
#include "model/WeightData.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

using namespace klinetest;

// ---- pure rules ----------------------------------------------------------------------------------------------------

TEST(KLineRulesTest, IntervalMapping)
{
  struct Case
  {
    int kind, minutes, days;
    bool ok;
    int built;
    E_KLineTypeBase base;
    int multiple;
  };
  const Case cases[] = {
      {0, 10, 10, true, 0, EKTBMinute, 1},    {1, 10, 10, true, 1, EKTBDay, 1},      {2, 10, 10, true, 2, EKTBMinute5, 1},
      {3, 10, 10, true, 2, EKTBMinute5, 2},   {4, 10, 10, true, 2, EKTBMinute5, 3},  {5, 10, 10, true, 2, EKTBMinute5, 6},
      {6, 10, 10, true, 6, EKTBHour, 1},      {7, 120, 10, true, 6, EKTBHour, 2},    {7, 25, 10, true, 2, EKTBMinute5, 5},
      {7, 7, 10, true, 0, EKTBMinute, 7},     {7, 0, 10, false, 0, EKTBMinute, 0},   {8, 10, 364, true, 1, EKTBDay, 364},
      {8, 10, 0, false, 0, EKTBMinute, 0},    {9, 10, 10, true, 1, EKTBDay, 6},      {10, 10, 10, true, 10, EKTBMonth, 1},
      {11, 10, 10, true, 10, EKTBMonth, 3},   {12, 10, 10, true, 10, EKTBMonth, 12}, {13, 10, 10, false, 0, EKTBMinute, 0},
      {-1, 10, 10, false, 0, EKTBMinute, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " minutes " << c.minutes << " days " << c.days);
    int built = -1;
    E_KLineTypeBase base = EKTBCount;
    int multiple = -1;
    ASSERT_EQ(GetTimeIntervalInfo(c.minutes, c.days, c.kind, built, base, multiple), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(multiple, c.multiple);
  }
  // F8's cycle: 1, 5, 10, 15, 30, 60 minutes, N minutes, day, week, month, quarter, year, N days, 1 minute.
  const int cycle[] = {0, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11, 12, 8, 0};
  for (int i = 0; i + 1 < 14; i++) EXPECT_EQ(CIoViewKLine::NextIntervalInCycle(cycle[i]), cycle[i + 1]) << cycle[i];
}

TEST(KLineRulesTest, CompareKLines)
{
  const CArray<CKLine> base = DayBars(300);
  CArray<CKLine> lastChanged(base);
  lastChanged[299].m_fPriceClose += 0.01f;
  CArray<CKLine> appended(base);
  appended.Add(DayBar(base[299].m_TimeCurrent.GetTime() + 86400, 11, 12));
  CArray<CKLine> shorter(base);
  shorter.RemoveAt(299);
  CArray<CKLine> middleChanged(base);
  middleChanged[100].m_fPriceHigh += 1;
  const CArray<CKLine> full = DayBars(10000);
  CArray<CKLine> rolled;
  for (int i = 1; i < 10000; i++) rolled.Add(full[i]);
  rolled.Add(DayBar(full[9999].m_TimeCurrent.GetTime() + 86400, 11, 12));
  CArray<CKLine> fullLastChanged(full);
  fullLastChanged[9999].m_fPriceClose += 1;
  const CArray<CKLine> empty;
  struct Case
  {
    const char* name;
    const CArray<CKLine>& held;
    const CArray<CKLine>& fresh;
    int result;
  };
  const Case cases[] = {
      {"empty held", empty, base, 3},       {"empty fresh", base, empty, 3},     {"equal", base, base, 0},
      {"last changed", base, lastChanged, 1}, {"appended", base, appended, 2},   {"shorter", base, shorter, 3},
      {"middle changed", base, middleChanged, 3}, {"10000-bar roll", full, rolled, 1},
      {"10000 bars, last changed only", full, fullLastChanged, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(CIoViewKLine::CompareKLines(c.held, c.fresh), c.result) << c.name;
}

TEST(KLineRulesTest, RequestPlans)
{
  struct Case
  {
    const char* name;
    int kind, minutes, nodeNumber, held, shown;
    bool force;
    bool request;
    E_KLineTypeBase base;
    int count;
    bool fromOldest;
  };
  const Case cases[] = {
      {"day, 150 held and shown: 300 back from the oldest", 1, 10, 200, 150, 150, false, true, EKTBDay, 300, true},
      {"15 minutes, nothing held: 1800 of base 2 from the server time", 4, 10, 200, 0, 0, false, true, EKTBMinute5, 1800, false},
      {"forced: W from the server time", 1, 10, 200, 5000, 200, true, true, EKTBDay, 300, false},
      {"enough held: nothing", 1, 10, 200, 400, 200, false, false, EKTBDay, 0, false},
      {"10000 stays", 1, 10, 10000, 0, 0, true, true, EKTBDay, 10000, false},
      {"10001 becomes 9999", 8, 10, 10001, 0, 0, true, true, EKTBDay, 9999, false},
      {"held fewer than shown: the pass ends", 1, 10, 200, 100, 150, false, false, EKTBDay, 0, false},
      {"user minutes 120: hourly bars, 300 x 2", 7, 120, 200, 0, 0, true, true, EKTBHour, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const T_KLineRequestPlan plan = CIoViewKLine::PlanKLineRequest(c.kind, c.minutes, 10, c.nodeNumber, c.held, c.shown, c.force);
    EXPECT_TRUE(plan.bMapped);
    EXPECT_EQ(plan.bEndsPass, c.held < c.shown && !c.force);
    ASSERT_EQ(plan.bRequest, c.request);
    if (!c.request) continue;
    EXPECT_EQ(plan.eBase, c.base);
    EXPECT_EQ(plan.iCount, c.count);
    EXPECT_EQ(plan.bFromOldest, c.fromOldest);
  }
  EXPECT_FALSE(CIoViewKLine::PlanKLineRequest(7, 0, 10, 200, 0, 0, true).bMapped);
}

TEST(KLineRulesTest, WindowAndAxisGeometry)
{
  struct Case
  {
    const char* name;
    int bars, n;
    bool atEnd;
    int oldFirst;
    int first, count;
  };
  const Case cases[] = {
      {"at the end", 1000, 200, true, -1, 800, 200},
      {"20 bars from the end snaps to the last 200", 1000, 200, false, 980, 800, 200},
      {"scrolled back keeps its first bar", 1000, 200, false, 500, 500, 200},
      {"fewer bars than shown", 50, 200, true, -1, 0, 50},
  };
  for (const Case& c : cases) {
    int first = -1;
    int count = -1;
    EXPECT_TRUE(CIoViewKLine::PlaceWindow(c.bars, c.n, c.atEnd, c.oldFirst, first, count)) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
  int first = 0;
  int count = 0;
  EXPECT_FALSE(CIoViewKLine::PlaceWindow(0, 200, true, -1, first, count));

  EXPECT_FLOAT_EQ(CIoViewKLine::CalcBarWidth(370, 100), 3.0f);  // 3.7 -> 3
  EXPECT_FLOAT_EQ(CIoViewKLine::CalcBarWidth(290, 100), 2.9f);  // kept below 3
  EXPECT_FLOAT_EQ(CIoViewKLine::CalcBarWidth(0, 100), 0.0f);

}

TEST(KLineRulesTest, AxisCases)
{
  // Bars at fractional widths are laid out on positions rounded per bar.
  CArray<int64_t> times;
  const int64_t t0 = CGmtTime(2026, 3, 3, 1, 31, 0).GetTime();  // 09:31 on the market's clock read as UTC
  for (int i = 0; i < 100; i++) times.Add(t0 + i * 60);
  CArray<CAxisNode, CAxisNode&> nodes;
  CArray<CAxisDivide, CAxisDivide&> divides;
  CIoViewKLine::LayoutXAxis(CRect(0, 0, 295, 100), 100, times, 1, RGB(1, 2, 3), nodes, divides);
  ASSERT_EQ(nodes.GetSize(), 100);
  EXPECT_FLOAT_EQ(nodes[0].m_fPixelWidth, 2.9f);
  EXPECT_EQ(nodes[0].m_iStartPixel, 2);
  EXPECT_EQ(nodes[1].m_iStartPixel, nodes[0].m_iEndPixel + 1);
  EXPECT_EQ(nodes[9].m_iEndPixel, (int)(2 + 10 * 2.9f + 0.5f) - 1);
  // The first label of a 1-minute chart: the first bar on a multiple of 5 minutes, 09:35.
  ASSERT_FALSE(divides.IsEmpty());
  EXPECT_EQ(divides[0].m_iPosPixel, nodes[4].m_iCenterPixel);
  EXPECT_NE(divides[0].m_StrText.Find(L"01:35"), -1) << platform::WideToUtf8(divides[0].m_StrText.GetString());
  EXPECT_EQ(divides[0].m_iLevel, 1);
  // Every further label S = 50 / 2 = 25 bars on, the time alone on the same day.
  ASSERT_GE(divides.GetSize(), 2);
  EXPECT_EQ(divides[1].m_iPosPixel, nodes[29].m_iCenterPixel);
  EXPECT_EQ(divides[1].m_StrText.Str(), L"02:00");
  EXPECT_EQ(divides[1].m_iLevel, 3);

  // A day chart: the full date first, then the month numbers at month changes.
  times.RemoveAll();
  for (int d = 0; d < 70; d++) times.Add(CGmtTime(2026, 1, 20 + d, 0, 0, 0).GetTime());
  CIoViewKLine::LayoutXAxis(CRect(0, 0, 705, 100), 70, times, CIoViewKLine::TimeLabelMode(ENTIDay, 0), 0, nodes, divides);
  EXPECT_FLOAT_EQ(nodes[0].m_fPixelWidth, 10.0f);  // 3.7 and up are cut to whole pixels
  ASSERT_EQ(divides.GetSize(), 3);
  EXPECT_EQ(divides[0].m_StrText.Left(10).Str(), L"2026/01/20");
  EXPECT_EQ(divides[1].m_StrText.Str(), L"02");
  EXPECT_EQ(divides[2].m_StrText.Str(), L"03");
  EXPECT_EQ(CIoViewKLine::TimeLabelMode(ENTIMinuteUser, 10), 1);
  EXPECT_EQ(CIoViewKLine::TimeLabelMode(ENTIMinuteUser, 11), 3);
  EXPECT_EQ(CIoViewKLine::TimeLabelMode(ENTIYear, 0), 0);

  // Whole-number steps: a third of 111 is 37 -> 35; of 102, 34 -> 30.
  CArray<float> values;
  ASSERT_TRUE(CIoViewKLine::WholeNumberScale(0.0f, 111.0f, values));
  ASSERT_GE(values.GetSize(), 2);
  EXPECT_FLOAT_EQ(values[1] - values[0], 35.0f);
  ASSERT_TRUE(CIoViewKLine::WholeNumberScale(0.0f, 102.0f, values));
  EXPECT_FLOAT_EQ(values[1] - values[0], 30.0f);
  EXPECT_FLOAT_EQ(values[values.GetSize() - 1], 102.0f);
  EXPECT_FALSE(CIoViewKLine::WholeNumberScale(-5.0f, 102.0f, values));
  EXPECT_FALSE(CIoViewKLine::WholeNumberScale(1.0f, 2.0f, values));

  // Percentage: a range of 12 % with n = 2 labels 0, 6 and 12 % from the base.
  CIoViewKLine::PercentScale(0.0f, 0.12f, 0.0f, 2, values);
  ASSERT_GE(values.GetSize(), 3);
  EXPECT_NEAR(values[0], 0.0f, 1e-6);
  EXPECT_NEAR(values[1], 0.06f, 1e-6);
  EXPECT_NEAR(values[2], 0.12f, 1e-6);

  // The leave-out rule: the last label goes when the last two divisions lie 1 .. h + 2 pixels apart.
  const int h = 12;
  struct Leave
  {
    int gap;
    bool out;
  } leaves[] = {{0, false}, {1, true}, {h + 2, true}, {h + 3, false}};
  for (const Leave& l : leaves) {
    CArray<int> positions;
    positions.Add(100);
    positions.Add(50);
    positions.Add(50 - l.gap);
    EXPECT_EQ(CIoViewKLine::LeaveOutAxisLabel(positions, 2, h + 3), l.out) << l.gap;
    EXPECT_FALSE(CIoViewKLine::LeaveOutAxisLabel(positions, 0, h + 3));
  }

  // Free-span fitting: by level, a label that fits no free span is dropped.
  CArray<CIoViewKLine::T_TimeLabel> labels;
  labels.Add({100, 60, 0x24, 3});
  labels.Add({0, 80, 0x24, 1});
  labels.Add({130, 40, 0x24, 3});  // overlaps the first level-3 label
  labels.Add({300, 40, 0x24, 3});
  CArray<int> placed;
  CIoViewKLine::FitTimeLabels(-5, 400, labels, placed);
  ASSERT_EQ(placed.GetSize(), 3);
  EXPECT_EQ(placed[0], 1);
  EXPECT_EQ(placed[1], 0);
  EXPECT_EQ(placed[2], 3);
}

TEST(KLineRulesTest, ValueStripTexts)
{
  CIoViewKLine::T_StripData d;
  d.kline = DayBar(CGmtTime(2026, 3, 2, 0, 0, 0).GetTime(), 10.0f, 10.5f);
  d.fPrevClose = 10.2f;
  d.StrDate = L"2026/03/02";
  d.StrTime = L"一";
  CString texts[8];
  CIoViewKLine::ValueStripTexts(d, texts);
  EXPECT_EQ(texts[0], CString(L"2026/03/02"));
  EXPECT_EQ(texts[2][0], L'-');  // the open is below the previous close
  EXPECT_NE(texts[2].Find(L"开: "), -1);
  EXPECT_EQ(texts[5][0], L'+');  // the close above it
  EXPECT_NE(texts[5].Find(L"10.50"), -1);
  EXPECT_NE(texts[7].Find(L"0.300"), -1);  // the change with at least three decimals
  EXPECT_EQ(texts[7][0], L'+');
  // A fall: the mark colours the cell and the number keeps its minus.
  d.fPrevClose = 10.8f;
  CIoViewKLine::ValueStripTexts(d, texts);
  EXPECT_EQ(texts[7], CString(L"-涨跌: -0.300"));
  d.fPrevClose = 10.5f;
  CIoViewKLine::ValueStripTexts(d, texts);
  EXPECT_EQ(texts[7], CString(L" 涨跌: 0.000"));
  d.kline.m_fPriceClose = 0.0f;
  CIoViewKLine::ValueStripTexts(d, texts);
  EXPECT_EQ(texts[7], CString(L"涨跌: -"));
}

// ---- the view ------------------------------------------------------------------------------------------------------

TEST(KLineViewTest, RegistryMakesTheKLineView)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(33351);
  ASSERT_NE(record, nullptr);
  std::unique_ptr<CObject> object(record->m_pIoViewClass->CreateObject());
  EXPECT_NE(dynamic_cast<CIoViewKLine*>(object.get()), nullptr);
  EXPECT_EQ(CIoViewManager::GetIoViewObject(object.get()), record);
}

TEST(KLineViewTest, NewViewShowsCachedBarsWithMaRsiVol)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->m_aKLinesFull.GetSize(), 300);
  EXPECT_EQ(main->m_iShowCountInFullList, 200);
  EXPECT_EQ(main->m_iShowPosInFullList, 100);
  EXPECT_EQ(main->m_pKLinesShow->GetSize(), 200);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  T_IndexParam* ma = f.view.FindIndexByName(L"MA");
  T_IndexParam* rsi = f.view.FindIndexByName(L"RSI");
  T_IndexParam* vol = f.view.FindIndexByName(L"VOL");
  ASSERT_NE(ma, nullptr);
  ASSERT_NE(rsi, nullptr);
  ASSERT_NE(vol, nullptr);
  EXPECT_EQ(ma->pRegion, f.view.GetMainRegion());
  EXPECT_EQ(rsi->pRegion, f.view.GetSubRegions()[0].m_pSubRegionMain);
  EXPECT_EQ(vol->pRegion, f.view.GetSubRegions()[1].m_pSubRegionMain);
  ASSERT_GT(ma->m_aIndexLines.GetSize(), 0);
  EXPECT_EQ(ma->m_aIndexLines[0].m_pNodesShow->GetSize(), 200);
  EXPECT_EQ(f.view.GetPeriodIndex(), 1);
}

TEST(KLineViewTest, RequestsThroughTheHub)
{
  CKLineFixture f(150);
  f.Show(f.stock);
  f.manager.requests.clear();
  // A forced pass asks W from the server time, the price, the finance file, the mines and the weights.
  f.view.ForceRequestViewData();
  ASSERT_NE(f.view.GetLastKLineRequest(), nullptr);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_iCount, 300);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_eReqType, ERTCountBefore);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_TimeStart, f.hub.GetServerTime());
  EXPECT_EQ(f.view.GetMineRequestCount(), 1);
  // Not forced: 150 held and shown, so 300 more back from the oldest bar.
  f.view.RequestViewData();
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_iCount, 300);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_TimeStart, f.Main()->m_aKLinesCompare[0].m_TimeCurrent);
  // Two passes within five minutes send one mine request.
  EXPECT_EQ(f.view.GetMineRequestCount(), 1);
  f.hub.SetServerTimeForTest(CGmtTime(f.hub.GetServerTime().GetTime() + 301));
  f.view.RequestViewData();
  EXPECT_EQ(f.view.GetMineRequestCount(), 2);

  // A futures merchandise: K-lines and prices only.
  CKLineFixture g(0);
  g.Show(g.future);
  g.manager.requests.clear();
  const int before = g.view.GetKLineRequestCount();
  g.view.ForceRequestViewData();
  EXPECT_EQ(g.view.GetKLineRequestCount(), before + 1);
  EXPECT_EQ(g.Sent(ECTReqPublicFile), 0u);
  EXPECT_EQ(g.view.GetMineRequestCount(), 0);
}

// A record whose period does not map, or which shows more bars than it holds while history is missing, ends the
// request pass: a later record asks for nothing and no ex-rights file is asked for.
TEST(KLineViewTest, ARecordThatCannotAskEndsThePass)
{
  struct Case
  {
    const char* what;
    std::function<void(T_MerchNodeUserData*)> spoil;
    bool force;
  };
  const Case cases[] = {
      {"unmapped period",
       [](T_MerchNodeUserData* main) {
         main->m_eTimeIntervalFull = ENTIMinuteUser;
         main->m_iTimeUserMultipleMinutes = 0;
       },
       true},
      {"fewer bars held than shown", [](T_MerchNodeUserData* main) { main->m_aKLinesCompare.SetSize(100); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKLineFixture f(300);
    f.Show(f.stock);
    T_MerchNodeUserData* main = f.Main();
    int reused = 0;
    ASSERT_NE(f.view.CreateMerchData(f.future, false, reused), nullptr);
    c.spoil(main);
    f.manager.requests.clear();
    const int before = f.view.GetKLineRequestCount();
    if (c.force)
      f.view.ForceRequestViewData();
    else
      f.view.RequestViewData();
    EXPECT_EQ(f.view.GetKLineRequestCount(), before);
    EXPECT_EQ(f.Sent(ECTReqRealtimePrice), 0u);
    EXPECT_EQ(f.Sent(ECTReqPublicFile), 0u);
  }
}

TEST(KLineViewTest, RebuildSkipsUnchangedAndFollowsAppends)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  CNodeData last;
  ASSERT_TRUE(main->m_pKLinesShow->GetAt(199, last));
  // An unchanged cache is skipped: a marker put into the final bars survives.
  main->m_aKLinesFull[0].m_fHold = 12345.0f;
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(main->m_aKLinesFull[0].m_fHold, 12345.0f);
  // An appended bar is shown at the end and the window follows it.
  CArray<CKLine> bars = DayBars(300);
  bars.Add(DayBar(bars[299].m_TimeCurrent.GetTime() + 3 * 86400, 12, 13));
  PutCache(f.stock, EKTBDay, bars);
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(main->m_aKLinesFull.GetSize(), 301);
  EXPECT_EQ(main->m_iShowPosInFullList, 101);
  CNodeData newest;
  ASSERT_TRUE(main->m_pKLinesShow->GetAt(199, newest));
  EXPECT_EQ(newest.m_iID, bars[300].m_TimeCurrent.GetTime());
  // A one-bar cache is always rebuilt.
  PutCache(f.stock, EKTBDay, DayBars(1));
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(main->m_aKLinesFull.GetSize(), 1);
  main->m_aKLinesFull[0].m_fHold = 7.0f;
  f.view.OnVDataMerchKLineUpdate(f.stock);
  EXPECT_EQ(main->m_aKLinesFull[0].m_fHold, 0.0f);
}

TEST(KLineViewTest, ExRightsModes)
{
  // One event on the 200th bar's day: 10 bonus shares per 10 and a cash dividend of 1 per 10.
  CKLineFixture f(300);
  const CArray<CKLine> raw = DayBars(300);
  CWeightData event;
  event.m_Time = raw[200].m_TimeCurrent;
  event.m_fGiveShares = 100000.0f;  // 10 per 10, x 10000
  event.m_fCashBonus = 1000.0f;     // 1 per 10, in thousandths
  f.stock->m_aWeightDatas.Add(event);
  f.stock->m_TimeWeightData = f.hub.GetServerTime();
  struct Case
  {
    int mode;
    float before;  // the close of bar 100 after the adjustment
    float after;   // the close of bar 250
  };
  const Case cases[] = {
      {2, raw[100].m_fPriceClose, raw[250].m_fPriceClose},
      {0, (10 * raw[100].m_fPriceClose - 1.0f) / 20.0f, raw[250].m_fPriceClose},
      {1, raw[100].m_fPriceClose, raw[250].m_fPriceClose * 20.0f / 10.0f + 1.0f / 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CIoViewBase::SetWeightType(c.mode);
    CArray<CKLine> out;
    ASSERT_TRUE(CIoViewKLine::BuildFinalBars(raw, ENTIDay, 10, 10, f.stock, c.mode, true, out));
    ASSERT_EQ(out.GetSize(), 300);
    EXPECT_NEAR(out[100].m_fPriceClose, c.before, 1e-3);
    EXPECT_NEAR(out[250].m_fPriceClose, c.after, 1e-3);
  }
}

// The two server-file notices: which rebuild the bars of the chart, and that the changed-data notice asks for the
// ex-rights file before it rebuilds. A marker in the final bars survives where nothing is rebuilt.
TEST(KLineViewTest, ServerFileNoticesRebuildOnlyForTheirFile)
{
  struct Case
  {
    const char* what;
    int mode;
    std::function<void(CKLineFixture&)> notice;
    bool rebuilt;
    size_t weightRequests;
  };
  const Case cases[] = {
      {"data changed", 0, [](CKLineFixture& f) { f.view.OnVDataPublicFileDataUpdate(); }, true, 1},
      {"data changed without ex-rights", 2, [](CKLineFixture& f) { f.view.OnVDataPublicFileDataUpdate(); }, true, 1},
      {"the shown stock's weights", 0, [](CKLineFixture& f) { f.view.OnVDataPublicFileUpdate(f.stock, EPFTWeight); },
       true, 0},
      {"weights while ex-rights are off", 2,
       [](CKLineFixture& f) { f.view.OnVDataPublicFileUpdate(f.stock, EPFTWeight); }, false, 0},
      {"the shown stock's finance file", 0,
       [](CKLineFixture& f) { f.view.OnVDataPublicFileUpdate(f.stock, EPFTFinance); }, false, 0},
      {"another merchandise's weights", 0,
       [](CKLineFixture& f) { f.view.OnVDataPublicFileUpdate(f.future, EPFTWeight); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIoViewBase::SetWeightType(c.mode);
    CKLineFixture f(300);
    f.Show(f.stock);
    T_MerchNodeUserData* main = f.Main();
    ASSERT_EQ(main->m_aKLinesFull.GetSize(), 300);
    main->m_aKLinesFull[0].m_fHold = 12345.0f;
    f.manager.requests.clear();
    c.notice(f);
    EXPECT_EQ(main->m_aKLinesFull[0].m_fHold != 12345.0f, c.rebuilt);
    size_t weights = 0;
    for (const auto& r : f.manager.OfType(ECTReqPublicFile))
      if (static_cast<const CMmiReqPublicFile*>(r.req.get())->m_eFileType == EPFTWeight) weights++;
    EXPECT_EQ(weights, c.weightRequests);
  }
}

// A view without a record reports no period (13), whatever period it was given, so no period button shows as
// chosen; with the record the record's period.
TEST(KLineViewTest, AViewWithoutARecordReportsNoPeriod)
{
  CKLineFixture f(300);
  EXPECT_EQ(f.view.GetMainInterval(), ENTICount);
  f.Show(f.stock);
  f.view.SetIntervalAll(ENTIWeek);
  EXPECT_EQ(f.view.GetMainInterval(), ENTIWeek);
}

// The bar title of the main record names the stock, its code, the period, the ex-rights mode and the last price;
// a futures contract shows no mode; an overlay is named in brackets.
TEST(KLineViewTest, BarTitlesOfTheMainRecordAndAnOverlay)
{
  const struct
  {
    const char* what;
    int mode;
    bool future;
    bool price;
    const wchar_t* title;
  } cases[] = {
      {"forward", 0, false, false, L"浦发银行 600000 日线  (前复权) "},
      {"backward with a price", 1, false, true, L"浦发银行 600000 日线  (后复权) 最新价: 10.50"},
      {"none", 2, false, false, L"浦发银行 600000 日线 "},
      {"a future in forward mode", 0, true, false, L"HSIZ6 HSIZ6 日线 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CIoViewBase::SetWeightType(c.mode);
    CKLineFixture f(300);
    CMerch* merch = c.future ? f.future : f.stock;
    if (c.future) {
      merch->m_StrName = L"HSIZ6";
      PutCache(merch, EKTBDay, DayBars(300));
    }
    if (c.price) {
      merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      merch->m_pRealtimePrice->m_fPriceNew = 10.5f;
    }
    f.Show(merch);
    EXPECT_EQ(f.view.GetKLineCurve()->GetTitle(), CString(c.title));
  }
  CIoViewBase::SetWeightType(2);
  CKLineFixture f(300);
  f.Show(f.stock);
  CMerch* other = nullptr;
  f.hub.m_MerchManager.FindMerch(L"600001", 1, other);
  other->m_StrName = L"白云机场";
  PutCache(other, EKTBDay, DayBars(300));
  ASSERT_EQ(f.view.AddOverlayMerch(other, FALSE, FALSE), 1);
  ASSERT_EQ(f.view.GetMerchDatas().GetSize(), 2);
  f.view.OnVDataMerchKLineUpdate(other);
  EXPECT_EQ(f.view.GetMerchDatas()[1]->m_pKLinesShow->m_StrName, CString(L"[白云机场 叠加] "));
}

TEST(KLineViewTest, PeriodsCombineAndRequestTheirBase)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  // Weeks from day bars: 300 trading days are 60 weeks.
  f.view.OnCommand(CIoViewKLine::KCmdIntervalFirst + ENTIWeek, 0);
  EXPECT_EQ(f.view.GetPeriodIndex(), ENTIWeek);
  EXPECT_EQ(f.Main()->m_aKLinesFull.GetSize(), 60);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_eKLineTypeBase, EKTBDay);
  // Month: no month bars yet, so an empty chart and a request for base 4.
  f.view.OnCommand(CIoViewKLine::KCmdIntervalFirst + ENTIMonth, 0);
  EXPECT_EQ(f.Main()->m_aKLinesFull.GetSize(), 0);
  EXPECT_EQ(f.view.GetLastKLineRequest()->m_eKLineTypeBase, EKTBMonth);
  // User days 364 and 365, user minutes 720 and 721.
  f.view.SetUserCycle(ENTIDayUser, 364);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleDays, 364);
  f.view.SetUserCycle(ENTIDayUser, 365);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleDays, 364);
  f.view.SetUserCycle(ENTIDayUser, 0);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleDays, 364);
  f.view.SetUserCycle(ENTIMinuteUser, 720);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleMinutes, 720);
  f.view.SetUserCycle(ENTIMinuteUser, 721);
  EXPECT_EQ(f.Main()->m_iTimeUserMultipleMinutes, 720);
  // F8 from month goes to quarter.
  EXPECT_TRUE(f.view.OnTestKeyDown(VK_F8, 1, 0));
  EXPECT_EQ(f.view.GetPeriodIndex(), ENTIQuarter);
}

TEST(KLineViewTest, Navigation)
{
  CKLineFixture f(1000);
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  ASSERT_EQ(main->m_iShowCountInFullList, 200);
  // Scrolling never requests; at either end it does nothing.
  f.view.SetNodeNumber(10);
  f.view.SetShowRange(990, 10);
  const int before = f.view.GetKLineRequestCount();
  f.view.MoveRight();
  EXPECT_EQ(main->m_iShowPosInFullList, 990);
  f.view.MoveLeft();
  EXPECT_EQ(main->m_iShowPosInFullList, 970);
  f.view.SetNodeNumber(200);
  f.view.SetShowRange(0, 200);
  f.view.MoveLeft();
  EXPECT_EQ(main->m_iShowPosInFullList, 0);
  EXPECT_EQ(f.view.GetKLineRequestCount(), before);
  // The cross cursor starts on the newest bar and steps with the arrows.
  f.view.OnKeyLeft();
  CKLine bar;
  ASSERT_TRUE(f.view.GetCrossKLine(bar));
  EXPECT_EQ(bar.m_TimeCurrent, main->m_aKLinesFull[199].m_TimeCurrent);
  f.view.OnKeyLeft();
  ASSERT_TRUE(f.view.GetCrossKLine(bar));
  EXPECT_EQ(bar.m_TimeCurrent, main->m_aKLinesFull[198].m_TimeCurrent);
}

// Down and Up (more and fewer bars): the new count, and where the window goes: centred on the cross's bar while the
// cross is on, else kept at its first bar unless it stood at the newest bar or too few bars follow its first.
TEST(KLineViewTest, ZoomingPlacesTheWindow)
{
  struct Case
  {
    const char* name;
    int bars;       // final bars held
    int count;      // N before
    int first;      // window's first bar before (its count is N)
    int cross;      // node of the cross cursor, -1 none
    UINT key;       // VK_DOWN more bars, VK_UP fewer
    int wantN;      // N after (the same: nothing happened)
    int wantFirst;  // window's first bar after
    bool asks;      // a K-line request for the longer history
  };
  const Case cases[] = {
      {"more at the newest bar", 1000, 200, 800, -1, VK_DOWN, 267, 733, false},
      {"more keeps the first bar", 1000, 200, 300, -1, VK_DOWN, 267, 300, false},
      {"more, too few bars after the first", 1000, 200, 750, -1, VK_DOWN, 267, 733, false},
      {"more centred on the cross", 1000, 200, 300, 100, VK_DOWN, 267, 267, false},
      {"more, cross near the start", 1000, 200, 0, 20, VK_DOWN, 267, 0, false},
      {"more, every bar shown", 1000, 1000, 0, -1, VK_DOWN, 1000, 0, false},
      {"more wants history", 1000, 900, 100, -1, VK_DOWN, 1200, 0, true},
      {"more by at most 500", 12000, 2000, 10000, -1, VK_DOWN, 2500, 9500, false},
      {"more to at most 10000", 12000, 9800, 2200, -1, VK_DOWN, 10000, 2000, false},
      {"fewer rounds", 1000, 14, 986, -1, VK_UP, 11, 989, false},
      {"fewer: 13 to 10", 1000, 13, 987, -1, VK_UP, 10, 990, false},
      {"fewer than 10: nothing", 1000, 10, 990, -1, VK_UP, 10, 990, false},
      {"fewer keeps the first bar", 1000, 200, 300, -1, VK_UP, 150, 300, false},
      {"fewer centred on the cross", 1000, 200, 300, 100, VK_UP, 150, 325, false},
      {"fewer, cross at the newest bar", 1000, 200, 800, 199, VK_UP, 150, 850, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKLineFixture f(c.bars);
    f.Show(f.stock);
    T_MerchNodeUserData* main = f.Main();
    f.view.SetNodeNumber(c.count);
    f.view.SetShowRange(c.first, c.count);
    ASSERT_EQ(main->m_iShowPosInFullList, c.first);
    ASSERT_EQ(main->m_iShowCountInFullList, c.count);
    if (c.cross >= 0) {
      f.view.SetActiveCross(TRUE);
      f.view.GetMainRegion()->SetCrossIndex(c.cross);
    }
    const size_t asked = f.Sent(ECTReqMerchKLine);
    f.view.SetFocus();
    QTest::keyClick(f.view.GetWidget(), c.key == VK_DOWN ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(f.view.GetNodeNumber(), c.wantN);
    EXPECT_EQ(main->m_iShowPosInFullList, c.wantFirst);
    EXPECT_EQ(main->m_iShowCountInFullList, std::min(c.wantN, c.bars));
    EXPECT_EQ(f.Sent(ECTReqMerchKLine) > asked, c.asks);
  }
}

TEST(KLineViewTest, NarrowBarsScrollByPixelColumns)
{
  CKLineFixture f(3000, 700, 500);
  f.view.SetNodeNumber(2000);
  f.Show(f.stock);
  f.view.SetNodeNumber(2000);
  f.view.SetShowRange(500, 2000);
  f.Picture();
  ASSERT_FALSE(f.view.GetMainRegion()->GetXAxisNodes().IsEmpty());
  const float w = f.view.GetMainRegion()->GetXAxisNodes()[0].m_fPixelWidth;
  ASSERT_LT(w, 1.0f);
  f.view.MoveLeft();
  EXPECT_EQ(f.Main()->m_iShowPosInFullList, 500 - (int)std::lround(20 / w));
}

TEST(KLineViewTest, XmlAttributesRoundTrip)
{
  CKLineFixture f(0);
  // A library holding a colour-K-line formula whose name has a quote and an angle bracket.
  using namespace formula_lib_test;
  LibFolder lib;
  WriteFile(lib.Path(&T_FormularPaths::m_strSys),
            PlainFile({OneLevel("五彩K线", 1, Index("a&quot;b&lt;c", "c>o;"))}));
  lib.Load();
  CFormularLib::SetInstance(lib.m_pLib.get());
  f.view.SetDrawType(3);
  TiXmlDocument doc;
  CString xml = L"<IoView IoViewType=\"IoViewKLine\" COLOR_FOMULAR=\"a&quot;b&lt;c\" PickSubRegion=\"7\" "
                L"KlineDrawStyle=\"3\" />";
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_TRUE(f.view.FromXmlExtra(doc.RootElement()));
  EXPECT_TRUE(f.view.HasColorFormula());
  const CString extra = f.view.GetXmlExtraAttributes();
  EXPECT_NE(extra.Find(L"COLOR_FOMULAR=\"a&quot;b&lt;c\""), -1) << platform::WideToUtf8(extra.GetString());
  EXPECT_NE(extra.Find(L"KlineDrawStyle=\"3\""), -1);
  // A sub-chart index outside the sub-charts is not written.
  EXPECT_EQ(extra.Find(L"PickSubRegion"), -1);
  CString whole = L"<IoView" + extra + L" />";
  TiXmlDocument again;
  again.Parse(platform::WideToUtf8(whole.GetString()).c_str());
  ASSERT_NE(again.RootElement(), nullptr);
  EXPECT_STREQ(again.RootElement()->Attribute("COLOR_FOMULAR"), "a\"b<c");

  // A name the library does not know sets no formula, and nothing is written for it.
  TiXmlDocument unknown;
  unknown.Parse("<IoView COLOR_FOMULAR=\"nosuch\" />");
  f.view.SetColorKLineFormula(nullptr);
  f.view.FromXmlExtra(unknown.RootElement());
  EXPECT_FALSE(f.view.HasColorFormula());
  EXPECT_EQ(f.view.GetXmlExtraAttributes().Find(L"COLOR_FOMULAR"), -1);
  CFormularLib::SetInstance(nullptr);
}

TEST(KLineViewTest, RenderedDayChart)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  const QImage picture = f.Picture();
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "KLineDayChart.png");
  // The newest candle at the last axis node's x; its body in the rise or fall colour.
  CChartRegion* main = f.view.GetMainRegion();
  const CArray<CAxisNode, CAxisNode&>& nodes = main->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 200);
  int checked = 0;
  for (int i = 190; i < 200; i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    int yOpen = 0;
    int yClose = 0;
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fOpen, yOpen, TRUE));
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fClose, yClose, TRUE));
    // The body's centre column, less the edges: the bar's colour wherever no moving average crosses it.
    const QRgb want = node.m_fClose > node.m_fOpen ? qRgb(255, 60, 60) : qRgb(60, 255, 60);
    int inColour = 0;
    int other = 0;
    for (int y = std::min(yOpen, yClose) + 2; y <= std::max(yOpen, yClose) - 2; y++) {
      const QRgb p = picture.pixel(nodes[i].m_iCenterPixel, y);
      if (p == want) inColour++;
      else if (p != qRgb(90, 90, 110) && p != qRgb(160, 0, 0)) other++;
    }
    EXPECT_GT(inColour, 0) << i;
    EXPECT_EQ(other, 0) << i;
    checked++;
  }
  EXPECT_EQ(checked, 10);
  // The right-hand gap after the newest bar holds only background and dotted grid.
  const CRect plot = main->GetPlotRect();
  for (int x = nodes[199].m_iEndPixel + 2; x < plot.right - 1; x++)
    for (int y = plot.top + 40; y < plot.bottom - 1; y++) {
      const QRgb p = picture.pixel(x, y);
      ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(90, 90, 110)) << x << "," << y;
    }
  // Each price-axis division has its tick in the axis colour and its dotted grid line in the grid colour.
  CArray<CAxisDivide, CAxisDivide&>& divides = main->GetYDivides();
  ASSERT_GT(divides.GetSize(), 2);
  const CRect axis = f.view.GetRegionRightY()->GetRect();
  const CRect region = main->GetRect();
  for (INT_PTR i = 0; i < divides.GetSize(); i++) {
    const int y = divides[i].m_iPosPixel;
    EXPECT_EQ(picture.pixel(axis.left + 1, y), qRgb(160, 0, 0)) << i;
    int dots = 0, gaps = 0;
    for (int x = nodes[199].m_iEndPixel + 4; x < plot.right - 2; x++)
      (picture.pixel(x, y) == qRgb(90, 90, 110) ? dots : gaps)++;
    EXPECT_GT(dots, 0) << i;
    EXPECT_NEAR(dots, gaps, 2) << i;  // every second pixel
    EXPECT_EQ((nodes[199].m_iEndPixel + 4 - region.left) % 2 == 0, picture.pixel(nodes[199].m_iEndPixel + 4, y) == qRgb(90, 90, 110));
  }
}

TEST(KLineViewTest, RenderedPeriods)
{
  CKLineFixture f(600);
  f.Show(f.stock);
  f.view.OnCommand(CIoViewKLine::KCmdIntervalFirst + ENTIWeek, 0);
  charttest::SavePng(f.Picture(), "KLineWeekChart.png");
  f.view.SetDrawType(0);
  f.view.OnCommand(CIoViewKLine::KCmdIntervalFirst + ENTIDay, 0);
  const QImage hollow = f.Picture();
  charttest::SavePng(hollow, "KLineDayHollow.png");
  // Draw type 0 leaves a rising body's centre in the background colour.
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.GetMainRegion()->GetXAxisNodes();
  for (int i = 190; i < 200; i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    if (!(node.m_fClose > node.m_fOpen)) continue;
    int yOpen = 0;
    int yClose = 0;
    f.view.GetKLineCurve()->ValueToY(node.m_fOpen, yOpen, TRUE);
    f.view.GetKLineCurve()->ValueToY(node.m_fClose, yClose, TRUE);
    for (int y = std::min(yOpen, yClose) + 2; y <= std::max(yOpen, yClose) - 2; y++)
      EXPECT_NE(hollow.pixel(nodes[i].m_iCenterPixel, y), qRgb(255, 60, 60)) << i << "," << y;
  }
}

TEST(KLineViewTest, ToolBarOperations)
{
  CKLineFixture f(300);
  EXPECT_EQ(f.view.GetPeriodIndex(), 13);  // no merchandise yet
  f.Show(f.stock);
  IChartBarView* bar = &f.view;
  EXPECT_EQ(bar->GetPeriodIndex(), 1);
  bar->SetActiveCross(TRUE);
  EXPECT_TRUE(bar->IsActiveCross());
  bar->SetActiveCross(FALSE);
  EXPECT_FALSE(bar->IsActiveCross());
  bar->ShowContinuousContract(ENTIWeek);  // no 600C0 in the market: nothing happens
  EXPECT_EQ(f.view.GetMerchXml().m_StrCode, CString(L"600000"));
  // The continuous contract of a futures code.
  f.Show(f.future);
  bar->ShowContinuousContract(ENTIWeek);
  CMerch* c0 = nullptr;
  f.hub.m_MerchManager.FindMerch(L"HSIC0", 5, c0);
  EXPECT_EQ(f.view.GetMerch(), c0);
  EXPECT_EQ(bar->GetPeriodIndex(), ENTIWeek);
}

namespace {

// A K-line view whose node-info grid is laid out as a side panel, with its amount label in row 12.
class CKLinePanelView : public CIoViewKLine
{
public:
  void UseSidePanel()
  {
    m_GridNodeInfo.SetRowCount(14);
    m_GridNodeInfo.SetColumnCount(1);
    m_pCellAmountLabel = m_GridNodeInfo.GetCell(12, 0);
  }
  CGridCtrl& Grid() { return m_GridNodeInfo; }
};

}  // namespace

TEST(KLineViewTest, ValueStripSidePanelRows)
{
  CKLineFixture f(0);
  PutCache(f.stock, EKTBDay, DayBars(50));
  PutCache(f.future, EKTBDay, DayBars(50));
  // The one-row strip has no label cell: its rows stay.
  f.Show(f.stock);
  EXPECT_EQ(f.view.GetNodeInfoGrid().GetRowCount(), 1);

  CChartHost host;
  CKLinePanelView view;
  view.SetViewData(&f.hub);
  ASSERT_TRUE(host.Create(view, 900, 600));
  view.UseSidePanel();
  struct Case
  {
    CMerch* merch;
    int rows;
    const wchar_t* label;
  } cases[] = {{f.stock, 26, L" 金额"}, {f.future, 22, L" 持仓量"}};
  for (const Case& c : cases) {
    view.OnVDataMerchChanged(c.merch->m_iMarketId, c.merch->m_StrCode, c.merch);
    view.UpdateValueStripRows();
    EXPECT_EQ(view.Grid().GetRowCount(), c.rows);
    EXPECT_EQ(view.Grid().GetItemText(12, 0).Str(), c.label);
    if (c.rows == 26) {
      EXPECT_EQ(view.Grid().GetItemText(22, 0).Str(), L"换手率");
      EXPECT_EQ(view.Grid().GetItemText(24, 0).Str(), L"流通股");
    }
  }
}

TEST(KLineViewTest, ExRightsAdjustsOnlyBarsItHasNotAdjustedYet)
{
  // Forward adjustment over the newest 300 of 400 days, with an event on the 350th day.
  const CArray<CKLine> all = DayBars(400);
  CArray<CKLine> newest;
  for (int i = 100; i < 400; i++) newest.Add(all[i]);
  CKLineFixture f(0);
  PutCache(f.stock, EKTBDay, newest);
  CWeightData event;
  event.m_Time = all[350].m_TimeCurrent;
  event.m_fGiveShares = 50000.0f;
  event.m_fCashBonus = 2000.0f;
  f.stock->m_aWeightDatas.Add(event);
  f.stock->m_TimeWeightData = f.hub.GetServerTime();
  CIoViewBase::SetWeightType(0);
  f.Show(f.stock);
  T_MerchNodeUserData* main = f.Main();
  ASSERT_EQ(main->m_aKLinesFull.GetSize(), 300);
  const int64_t first = f.view.GetBarsAdjusted();
  EXPECT_EQ(first, 300);
  auto expectFull = [&](const CArray<CKLine>& raw) {
    CArray<CKLine> whole;
    ASSERT_TRUE(WeightKLines(raw, f.stock->m_aWeightDatas, true, whole, true));
    ASSERT_EQ(main->m_aKLinesFull.GetSize(), whole.GetSize());
    for (INT_PTR i = 0; i < whole.GetSize(); i++)
      ASSERT_TRUE(main->m_aKLinesFull[i].IsEqual(whole[i])) << i;
  };

  struct Step
  {
    const char* what;
    std::function<void()> act;
    int64_t adjusted;  // bars worked out by the step
  };
  CArray<CKLine> raw;
  raw.Copy(newest);
  const Step steps[] = {
      {"older history in front", [&] { raw.Copy(all); PutCache(f.stock, EKTBDay, raw); f.view.OnVDataMerchKLineUpdate(f.stock); }, 100},
      {"the newest bar moves", [&] { raw[399].m_fPriceClose += 0.1f; PutCache(f.stock, EKTBDay, raw); f.view.OnVDataMerchKLineUpdate(f.stock); }, 1},
      {"a bar appended", [&] { raw.Add(DayBar(raw[399].m_TimeCurrent.GetTime() + 86400, 12, 12.5f)); PutCache(f.stock, EKTBDay, raw); f.view.OnVDataMerchKLineUpdate(f.stock); }, 1},
      {"a period of the same base", [&] { f.view.SetIntervalAll(ENTIWeek); f.view.SetIntervalAll(ENTIDay); }, 0},
      {"a bar in the middle corrected", [&] { raw[200].m_fPriceHigh += 1; PutCache(f.stock, EKTBDay, raw); f.view.OnVDataMerchKLineUpdate(f.stock); }, 401},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int64_t before = f.view.GetBarsAdjusted();
    step.act();
    EXPECT_EQ(f.view.GetBarsAdjusted() - before, step.adjusted);
    expectFull(raw);
  }
}

// The wheel zooms both ways: a notch away from the user shows fewer bars, towards the user more; a notch that
// follows the last one of its direction within 200 ms is held back, as the wheel's pseudo-keys are.
TEST(KLineViewTest, WheelZoomsInAndOut)
{
  platform::ManualClock clock(10000);
  clock.InstallAsTickSource();
  CKLineFixture f(600);
  f.Show(f.stock);
  f.Picture();
  QWidget* widget = f.view.GetWidget();
  const QPoint at = QPoint(f.view.GetMainRegion()->GetPlotRect().CenterPoint().x,
                           f.view.GetMainRegion()->GetPlotRect().CenterPoint().y);
  const struct
  {
    int delta;
    int advanceMs;
    int change;  // -1 fewer bars, 0 the same, 1 more
  } kSteps[] = {{120, 0, -1}, {120, 50, 0}, {120, 250, -1}, {-120, 0, 1}, {-120, 100, 0}, {-120, 150, 1}, {-240, 300, 1}};
  int shown = f.Main()->m_iShowCountInFullList;
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.delta);
    clock.Advance(step.advanceMs);
    klinetest::Wheel(widget, at, step.delta);
    const int now = f.Main()->m_iShowCountInFullList;
    EXPECT_EQ(now < shown ? -1 : now > shown ? 1 : 0, step.change) << shown << " -> " << now;
    shown = now;
  }
}

// 五彩K线 十字星: the bars the formula marks (open and close about equal) take its line's colour (the rise colour,
// the line having none of its own); every other bar keeps its own rise or fall colour.
TEST(KLineViewTest, ColourKLineMarksOnlyTheBarsOfItsCondition)
{
  CKLineFixture f(0);
  CArray<CKLine> bars = DayBars(300);
  for (INT_PTR i = 0; i < bars.GetSize(); i += 7) bars[i].m_fPriceClose = bars[i].m_fPriceOpen;  // a doji a week
  PutCache(f.stock, EKTBDay, bars);
  const COLORREF keep = RGB(200, 0, 200);
  f.view.SetIoViewColor(ESCKLineKeep, keep);
  f.Show(f.stock);
  ASSERT_TRUE(f.view.SetColorKLineByName(L"十字星"));
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "KLineColourDoji.png");
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.GetMainRegion()->GetXAxisNodes();
  int doji = 0, rising = 0, falling = 0;
  for (int i = 100; i < f.Main()->m_pKLinesShow->GetSize(); i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    int yHigh = 0, yLow = 0;
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fHigh, yHigh, TRUE));
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fLow, yLow, TRUE));
    // The shadow's column from high to low, in the colour the bar is drawn in.
    const bool isDoji = std::abs(node.m_fClose - node.m_fOpen) <= node.m_fClose * 0.002f;
    const QRgb want = isDoji ? qRgb(255, 60, 60) : node.m_fClose > node.m_fOpen ? qRgb(255, 60, 60) : qRgb(60, 255, 60);
    int inColour = 0;
    for (int y = yHigh + 1; y < yLow; y++) inColour += picture.pixel(nodes[i].m_iCenterPixel, y) == want;
    EXPECT_GT(inColour, (yLow - yHigh) / 2) << i;
    (isDoji ? doji : node.m_fClose > node.m_fOpen ? rising : falling)++;
  }
  EXPECT_GT(doji, 5);
  EXPECT_GT(rising, 20);
  EXPECT_GT(falling, 20);
}

// The formula library's notices about tip formulas: a changed colour-K-line formula recomputes its colours, a
// removed one leaves the chart and the bars take their normal colours again.
TEST(KLineViewTest, FormulaNoticesOfTheColourKLine)
{
  CKLineFixture f(300);
  f.Show(f.stock);
  ASSERT_TRUE(f.view.SetColorKLineByName(L"十字星"));
  const struct
  {
    int kind;
    bool kept;
  } cases[] = {{EFCClrKLineChanged, true}, {EFCIndexChanged, true}, {EFCClrKLineChanged + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    f.view.OnVDataFormulaChanged(c.kind, L"十字星");
    EXPECT_EQ(f.view.HasColorFormula(), c.kept);
  }
}

// A pane split short (or narrow): the main band keeps its margins; where its plot is wider than 15 pixels and
// higher than 7 it shows candles of both colours, otherwise its title line only; the value strip stays away
// from a short band.
TEST(KLineViewTest, ShortAndNarrowPanesDrawTheirBarsWhereThePlotHoldsThem)
{
  const struct
  {
    int width, height;
  } sizes[] = {{400, 250}, {300, 200}, {250, 150}, {200, 120}, {150, 90}, {400, 80}, {120, 300}, {80, 200}};
  for (const auto& size : sizes) {
    CKLineFixture f(300, size.width, size.height);
    f.Show(f.stock);
    const QImage picture = f.Picture();
    const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
    charttest::SavePng(picture, ("KLineShortPane" + label + ".png").c_str());
    CChartRegion* main = f.view.GetMainRegion();
    const CRect plot = main->GetPlotRect();
    const bool holdsBars = (plot.Width() > 15 && plot.Height() > 7) || (main->GetFlags() & CChartRegion::KDrawWhenSmall);
    int rise = 0, fall = 0;
    for (int y = std::max<int>(plot.top, 0); y < plot.bottom && y < picture.height(); y++)
      for (int x = std::max<int>(plot.left, 0); x < plot.right && x < picture.width(); x++) {
        const QRgb p = picture.pixel(x, y);
        if (p == qRgb(255, 60, 60)) rise++;
        if (p == qRgb(60, 255, 60)) fall++;
      }
    if (holdsBars) {
      EXPECT_GT(rise, 0) << label;
      EXPECT_GT(fall, 0) << label;
    } else {
      EXPECT_EQ(rise + fall, 0) << label;
    }
    // Below a band of 100 pixels the strip would cover the bars: only the title line is shown.
    if (main->GetRect().Height() < 100) {
      EXPECT_FALSE(f.view.GetNodeInfoGrid().IsWindowVisible()) << label;
    }
  }
}
