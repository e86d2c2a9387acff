// The arbitrage time-sharing chart: the legs' minutes, the common day of two markets, the spread's minutes and
// their flags, the average repair, the minimum half-range, a model's legs as attend entries and requests, the
// spread of two futures after the one-shot timer, the default "MACD" kept until the legs resolve, indicator
// stepping, a new sub-region's indicator, a negative value in the data window, model notices, and its picture.

#include "ioview/arbitrage/IoViewTrendArbitrage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <memory>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "chart/ChartViewHost.h"
#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "controls/menu/NewMenu.h"
#include "platform/gui/Menu.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

// Market time of the trading day of the tests, Monday 2026-12-14.
CGmtTime At(int hour, int minute) { return CGmtTime(2026, 12, 14, hour, minute, 0); }

CMarketIOCTimeInfo Day(std::vector<std::pair<int, int>> sessions)
{
  CMarketIOCTimeInfo info;
  const CGmtTime d(2026, 12, 14, 0, 0, 0);
  info.m_TimeInit = CMsTime(d + CGmtTimeSpan((int64_t)(sessions.front().first - 30) * 60), 0);
  info.m_TimeOpen = CMsTime(d + CGmtTimeSpan((int64_t)sessions.front().first * 60), 0);
  info.m_TimeClose = CMsTime(d + CGmtTimeSpan((int64_t)sessions.back().second * 60), 0);
  info.m_TimeEnd = CMsTime(info.m_TimeInit.m_Time + CGmtTimeSpan(0, 23, 59, 59), 0);
  for (auto [open, close] : sessions) {
    info.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)open * 60));
    info.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)close * 60));
  }
  return info;
}

CKLine Bar(CGmtTime t, float close, float volume = 10.0f)
{
  CKLine k;
  k.m_TimeCurrent = t;
  k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = k.m_fPriceAvg = close;
  k.m_fVolume = volume;
  k.m_fAmount = volume * close;
  return k;
}

std::string Hm(CGmtTime t) { return std::to_string(t.GetHour() * 100 + t.GetMinute()); }

}  // namespace

TEST(ArbitrageTrend, LegMinutesCases)
{
  const CMarketIOCTimeInfo lunch = Day({{570, 690}, {780, 900}});
  struct Case
  {
    const char* name;
    float prev;
    std::vector<CKLine> bars;
    CGmtTime now;
    int result;
    std::vector<std::pair<int, float>> expect;  // hhmm and close of each slot, in order
    std::vector<float> volumes;                 // volume of each slot (empty: not checked)
  };
  const Case cases[] = {
      {"no bar yet: flat at the previous reference up to now", 3500.0f, {}, At(9, 33), 1,
       {{930, 3500}, {931, 3500}, {932, 3500}, {933, 3500}}, {0, 0, 0, 0}},
      {"before the first bar the previous reference, a gap after it repeats the bar", 3500.0f,
       {Bar(At(9, 32), 3510.0f), Bar(At(9, 35), 3520.0f)}, At(9, 36), 1,
       {{930, 3500}, {931, 3500}, {932, 3510}, {933, 3510}, {934, 3510}, {935, 3520}, {936, 3520}},
       {0, 0, 10, 0, 0, 10, 0}},
      {"the lunch break has no slot", 10.0f, {Bar(At(11, 30), 11.0f), Bar(At(13, 0), 12.0f)}, At(13, 1), 1,
       {}, {}},
      {"a bar before the open is passed over and the open keeps its slot", 10.0f,
       {Bar(At(9, 25), 9.0f), Bar(At(9, 31), 11.0f)}, At(9, 31), 1, {{930, 10}, {931, 11}}, {}},
      {"no reference price", 0.0f, {Bar(At(9, 30), 11.0f)}, At(9, 31), 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<CKLine> out;
    const int r = CIoViewTrendArbitrage::FillLegMinutes(&lunch, c.prev, c.now, c.bars.data(), (int)c.bars.size(), out);
    EXPECT_EQ(r, c.result);
    if (std::string(c.name) == "the lunch break has no slot") {
      // 09:30..11:30 and 13:00..13:01: 121 + 2 slots, 11:30 followed by 13:00.
      ASSERT_EQ(out.GetSize(), 123);
      EXPECT_EQ(Hm(out[120].m_TimeCurrent), "1130");
      EXPECT_EQ(Hm(out[121].m_TimeCurrent), "1300");
      EXPECT_FLOAT_EQ(out[121].m_fPriceClose, 12.0f);
      continue;
    }
    ASSERT_EQ(out.GetSize(), (INT_PTR)c.expect.size());
    for (size_t i = 0; i < c.expect.size(); i++) {
      EXPECT_EQ(Hm(out[i].m_TimeCurrent), std::to_string(c.expect[i].first)) << i;
      EXPECT_FLOAT_EQ(out[i].m_fPriceClose, c.expect[i].second) << i;
      if (!c.volumes.empty()) {
        EXPECT_FLOAT_EQ(out[i].m_fVolume, c.volumes[i]) << i;
      }
    }
  }
  CArray<CKLine> out;
  EXPECT_EQ(CIoViewTrendArbitrage::FillLegMinutes(nullptr, 10.0f, At(9, 31), nullptr, 0, out), 0);
  EXPECT_EQ(CIoViewTrendArbitrage::FillLegMinutes(&lunch, 10.0f, At(9, 31), nullptr, 2, out), 0);
}

TEST(ArbitrageTrend, CommonDayOfTwoMarkets)
{
  struct Case
  {
    const char* name;
    std::vector<CMarketIOCTimeInfo> days;
    bool valid;
    std::vector<int> sessions;  // hhmm pairs
  };
  const Case cases[] = {
      {"a lunch break in one market only", {Day({{570, 690}, {780, 900}}), Day({{555, 915}})}, true,
       {930, 1130, 1300, 1500}},
      {"the other's sessions inside one own session", {Day({{555, 915}}), Day({{570, 690}, {780, 900}})}, true,
       {930, 1130, 1300, 1500}},
      {"a night session against a day session", {Day({{570, 690}}), Day({{780, 900}})}, false, {}},
      {"one market", {Day({{570, 690}, {780, 900}})}, true, {930, 1130, 1300, 1500}},
      {"no market", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMarketIOCTimeInfo out;
    EXPECT_EQ(CIoViewTrendArbitrage::IntersectTradeDays(c.days, out), c.valid);
    ASSERT_EQ(out.m_aOCTimes.GetSize(), (INT_PTR)c.sessions.size());
    for (size_t i = 0; i < c.sessions.size(); i++) EXPECT_EQ(Hm(out.m_aOCTimes[i]), std::to_string(c.sessions[i]));
    if (c.valid) {
      EXPECT_EQ(Hm(out.m_TimeOpen.m_Time), std::to_string(c.sessions.front()));
      EXPECT_EQ(Hm(out.m_TimeClose.m_Time), std::to_string(c.sessions.back()));
    } else if (!c.days.empty()) {
      EXPECT_EQ(out.m_TimeClose.m_Time, out.m_TimeOpen.m_Time);
    }
  }
}

TEST(ArbitrageTrend, SpreadMinutesCarryFlagsBeforeTheFirstSpreadBar)
{
  const CMarketIOCTimeInfo day = Day({{570, 690}});
  const std::vector<CKLine> bars = {Bar(At(9, 32), 12.0f), Bar(At(9, 34), -3.0f)};
  CArray<CKLine> out;
  CArray<DWORD> flags;
  ASSERT_EQ(CIoViewTrendArbitrage::FillSpreadMinutes(&day, 10.0f, At(9, 35), bars.data(), 2, out, flags), 1);
  ASSERT_EQ(out.GetSize(), 6);
  ASSERT_EQ(flags.GetSize(), 6);
  const float closes[] = {10, 10, 12, 12, -3, -3};
  const DWORD expected[] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; i++) {
    EXPECT_FLOAT_EQ(out[i].m_fPriceClose, closes[i]) << i;
    EXPECT_EQ(flags[i], expected[i]) << i;
  }
  // No spread bar: an empty series, and success.
  EXPECT_EQ(CIoViewTrendArbitrage::FillSpreadMinutes(&day, 10.0f, At(9, 35), nullptr, 0, out, flags), 1);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(CIoViewTrendArbitrage::FillSpreadMinutes(nullptr, 10.0f, At(9, 35), bars.data(), 2, out, flags), 0);
}

TEST(ArbitrageTrend, AverageRepairAndMinimumHalfRange)
{
  struct Case
  {
    float low, high, avg, volume;
    float expected;
  };
  const Case cases[] = {
      {9.0f, 11.0f, 0.0f, 5.0f, 10.0f},       // m = 5000 / 5 / 100 = 10 inside the bar
      {11.0f, 12.0f, 0.0f, 5.0f, 11.5f},      // m outside: the mean of open, close, high, low
      {9.0f, 11.0f, 10.5f, 5.0f, 10.5f},      // an average of its own stays
      {9.0f, 11.0f, 0.0f, 0.5f, 0.0f},        // no volume to speak of: left at 0
  };
  for (const Case& c : cases) {
    CArray<CKLine> bars;
    CKLine k;
    k.m_fPriceLow = c.low;
    k.m_fPriceHigh = c.high;
    k.m_fPriceOpen = c.low;
    k.m_fPriceClose = c.high;
    k.m_fPriceAvg = c.avg;
    k.m_fVolume = c.volume;
    k.m_fAmount = 5000.0f;
    bars.Add(k);
    CIoViewTrendArbitrage::RepairLegAverages(bars);
    EXPECT_FLOAT_EQ(bars[0].m_fPriceAvg, c.expected) << c.low << " " << c.avg << " " << c.volume;
  }
  // Ten label rows, savedec 2, base 12.34: (10 + 1) / 2 = 5 hundredths.
  EXPECT_FLOAT_EQ(CIoViewTrendArbitrage::MinHalfRange(10 * 24 + 5, 24, 2, 12.34f), 0.05f);
  EXPECT_FLOAT_EQ(CIoViewTrendArbitrage::MinHalfRange(10 * 24, 24, 0, 12.34f), 5.0f);
  EXPECT_FLOAT_EQ(CIoViewTrendArbitrage::MinHalfRange(10 * 24, 24, 2, -1500.0f), 5.0f);
}

TEST(ArbitrageTrend, ANewSubRegionTakesMacdThenKdj)
{
  CStringArray names;
  for (const wchar_t* n : {L"VOL", L"KDJ", L"MACD", L"RSI"}) names.Add(n);
  CStringArray shown;
  EXPECT_EQ(CIoViewTrendArbitrage::ChooseNewSubIndex(names, shown), CString(L"MACD"));
  shown.Add(L"MACD");
  EXPECT_EQ(CIoViewTrendArbitrage::ChooseNewSubIndex(names, shown), CString(L"KDJ"));
  shown.Add(L"KDJ");
  EXPECT_EQ(CIoViewTrendArbitrage::ChooseNewSubIndex(names, shown), CString(L"VOL"));
  for (const wchar_t* n : {L"VOL", L"RSI"}) shown.Add(n);
  EXPECT_EQ(CIoViewTrendArbitrage::ChooseNewSubIndex(names, shown), CString(L"VOL"));
}

namespace {

// Two index-futures contracts of a market with one session 09:30-15:00 (14:59 its last minute) (market kind 0: previous settlements),
// at 10:00 of the trading day.
struct CArbTrendFixture
{
  CArbTrendFixture() : hub(&manager, nullptr, nullptr, nullptr), models(&hub)
  {
    CArbitrageManage::SetInstanceForTests(&models);
    hubtest::BuildModel(hub.m_MerchManager, {{2007, {L"IF2501", L"IF2502"}}});
    hub.m_MerchManager.FindMerch(L"IF2501", 2007, a);
    hub.m_MerchManager.FindMerch(L"IF2502", 2007, b);
    CMarket* market = a->m_pMarket;
    market->m_iMarketKind = 0;
    market->m_iTimeInit = 540;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 899});
    for (int d : {10, 11, 14}) market->m_aRecentTradingDays.Add(CGmtTime(2026, 12, d, 0, 0, 0));
    for (CMerch* m : {a, b}) {
      m->m_iSaveDec = 1;
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      m->m_pRealtimePrice->m_TimeCurrent = CMsTime(At(10, 0), 0);
    }
    a->m_pRealtimePrice->m_fPricePrevBalance = a->m_pRealtimePrice->m_fPricePrevClose = 3500.0f;
    b->m_pRealtimePrice->m_fPricePrevBalance = b->m_pRealtimePrice->m_fPricePrevClose = 3480.0f;
    hub.SetServerTimeForTest(At(10, 0));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 900, 600));
    for (int key = 0; key < ESCCount; key++) view.SetIoViewColor(key, RGB(90, 90, 110));
    view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    view.SetIoViewColor(ESCText, RGB(192, 192, 192));
    view.SetIoViewColor(ESCRise, RGB(255, 60, 60));
    view.SetIoViewColor(ESCFall, RGB(0, 200, 0));
    view.SetIoViewColor(ESCKeep, RGB(200, 200, 200));
    view.SetIoViewColor(ESCKLineKeep, RGB(250, 250, 250));
    view.SetIoViewColor(ESCGuideLine1, RGB(240, 240, 240));
    view.SetIoViewColor(ESCGuideLine2, RGB(255, 200, 0));
    view.SetIoViewColor(ESCGuideLine3, RGB(255, 0, 255));
    view.OnIoViewColorChanged();
  }
  ~CArbTrendFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    view.SetViewData(nullptr);
    CArbitrageManage::SetInstanceForTests(nullptr);
  }
  T_Arbitrage Model(CMerch* legA, CMerch* legB) const
  {
    T_Arbitrage m;
    m.m_ArbA.m_pMerch = legA;
    m.m_ArbB.m_pMerch = legB;
    m.m_eArbitrage = T_Arbitrage::EABTwoLeg;
    m.m_ePrice = T_Arbitrage::EAPDiff;
    m.m_iSaveDec = 1;
    return m;
  }
  void PutMinutes(CMerch* m, const std::vector<CKLine>& bars)
  {
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = m->m_iMarketId;
    node->m_StrCode = m->m_StrCode;
    node->m_eKLineTypeBase = EKTBMinute;
    for (const CKLine& k : bars) node->m_aKLines.Add(k);
    m->m_aKLineNodes.clear();
    m->m_aKLineNodes.push_back(std::move(node));
  }
  // Leg A rises 1 a minute from 3500, leg B 0.5 a minute from 3480, from 09:30 to 10:00, B skipping 09:40.
  void MorningBars()
  {
    std::vector<CKLine> barsA;
    std::vector<CKLine> barsB;
    for (int i = 0; i <= 30; i++) {
      barsA.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3500.0f + i));
      if (i != 10) barsB.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3480.0f + 0.5f * i));
    }
    PutMinutes(a, barsA);
    PutMinutes(b, barsB);
  }
  T_MerchNodeUserData* Spread() const { return view.SpreadRecord(); }
  QImage Picture()
  {
    // The first paint measures the axis texts and posts the fitting of the axis widths.
    view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    view.DrawChart();
    charttest::Drain();
    view.UpdateAxisLayout(FALSE);
    view.SetRedrawFlags(CIoViewChart::KRedrawAll);
    view.DrawChart();
    return charttest::Snapshot(&view);
  }
  void FireSpreadTimer() { platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewTrendArbitrage::KTimerIdSpread); }
  CChartRegion* FirstSub() const
  {
    const auto& subs = view.GetSubRegions();
    return subs.IsEmpty() ? nullptr : subs[0].m_pSubRegionMain;
  }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CArbitrageManage models;
  charttest::CChartHost host;
  CIoViewTrendArbitrage view;
  CMerch* a = nullptr;
  CMerch* b = nullptr;
};

}  // namespace

TEST(ArbitrageTrend, MacdWaitsForTheModelThenTheSpreadOfTwoMonthsFills)
{
  CArbTrendFixture f;
  // Without a model the first sub-region waits for "MACD".
  ASSERT_NE(f.FirstSub(), nullptr);
  EXPECT_TRUE(f.view.GetFirstSubIndexName().IsEmpty());
  f.MorningBars();
  ASSERT_TRUE(f.view.SetArbitrage(f.Model(f.a, f.b)));
  EXPECT_EQ(f.view.GetFirstSubIndexName(), CString(L"MACD"));
  ASSERT_EQ(f.view.GetLegs().size(), 2u);
  EXPECT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 2);
  // Per leg the day's minutes by range, from the day's initialisation.
  const auto klines = f.manager.OfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), 2u);
  for (const auto& r : klines) {
    const auto* req = static_cast<const CMmiReqMerchKLine*>(r.req.get());
    EXPECT_EQ(req->m_eKLineTypeBase, EKTBMinute);
    EXPECT_EQ(req->m_eReqType, ERTTimeRange);
    EXPECT_EQ(Hm(req->m_TimeStart), "900");
  }
  // Base: the spread of the previous settlements.
  EXPECT_FLOAT_EQ(f.view.GetBasePrice(), 20.0f);
  f.FireSpreadTimer();
  T_MerchNodeUserData* spread = f.Spread();
  ASSERT_NE(spread, nullptr);
  ASSERT_EQ(spread->m_aKLinesFull.GetSize(), 31);
  for (int i = 0; i <= 30; i++) {
    // 09:40 of leg B repeats 09:39 (3484.5), so the spread there is 3510 - 3484.5.
    const float b = i == 10 ? 3484.5f : 3480.0f + 0.5f * i;
    EXPECT_NEAR(spread->m_aKLinesFull[i].m_fPriceClose, 3500.0f + i - b, 1e-3f) << i;
  }
  EXPECT_EQ(spread->m_aKLinesShowDataFlag.GetSize(), 31);
  EXPECT_EQ(spread->m_pKLinesShow->GetSize(), 31);
  // The indicator below follows the spread.
  CChartRegion* sub = f.FirstSub();
  ASSERT_GT(sub->GetCurveCount(), 0);
  EXPECT_GT(sub->GetCurve(0)->GetNodes()->GetSize(), 0);

  const QImage picture = f.Picture();
  charttest::SavePng(picture, "arbitrage_trend.png");
  ASSERT_FALSE(picture.isNull());
}

// The legs' minutes are aligned: when one leg's new minute has begun and the other's has not, the other carries
// its last price into that minute, so the spread's last point is the two latest prices (not one leg's new
// minute against nothing, nor the minute dropped); the other's bar, when it comes, takes its place.
TEST(ArbitrageTrend, ALegWithoutItsNewMinuteCarriesItsLastPriceIntoIt)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.hub.SetServerTimeForTest(At(10, 1) + CGmtTimeSpan(0, 0, 0, 2));
  ASSERT_TRUE(f.view.SetArbitrage(f.Model(f.a, f.b)));
  const struct
  {
    const char* name;
    bool aNew, bNew;    // the leg's 10:01 bar is there
    float last;         // the spread at 10:01
  } steps[] = {
      {"neither leg has its new minute: both carry", false, false, 3530.0f - 3495.0f},
      {"leg A's new minute came first", true, false, 3541.0f - 3495.0f},
      {"then leg B's", true, true, 3541.0f - 3495.5f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    std::vector<CKLine> barsA, barsB;
    for (int i = 0; i <= 30; i++) {
      barsA.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3500.0f + i));
      if (i != 10) barsB.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3480.0f + 0.5f * i));
    }
    if (step.aNew) barsA.push_back(Bar(At(10, 1), 3541.0f));
    if (step.bNew) barsB.push_back(Bar(At(10, 1), 3495.5f));
    f.PutMinutes(f.a, barsA);
    f.PutMinutes(f.b, barsB);
    f.view.OnVDataMerchKLineUpdate(f.a);
    f.view.OnVDataMerchKLineUpdate(f.b);
    f.FireSpreadTimer();
    const T_MerchNodeUserData* spread = f.Spread();
    ASSERT_NE(spread, nullptr);
    // One slot per minute 09:30..10:01 whichever leg has it; the minutes before are untouched.
    ASSERT_EQ(spread->m_aKLinesFull.GetSize(), 32);
    EXPECT_EQ(Hm(spread->m_aKLinesFull[31].m_TimeCurrent), "1001");
    EXPECT_NEAR(spread->m_aKLinesFull[31].m_fPriceClose, step.last, 1e-3f);
    EXPECT_NEAR(spread->m_aKLinesFull[30].m_fPriceClose, 3530.0f - 3495.0f, 1e-3f);
  }
}

TEST(ArbitrageTrend, AxisRangeAroundTheBase)
{
  // Leg B flat at its previous settlement (3480), leg A at 3500 + the offset: a base of 20.
  struct Case
  {
    const char* name;
    float offset;
    bool minimum;  // the range is the minimum half-range
  };
  const Case cases[] = {
      {"a spread that never left the base takes the minimum half-range", 0.0f, true},
      {"a flat spread keeps its own range", 0.02f, false},
      {"a wide spread reaches past the minimum half-range", 30.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArbTrendFixture f;
    std::vector<CKLine> barsA;
    std::vector<CKLine> barsB;
    for (int i = 0; i <= 30; i++) {
      barsA.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3500.0f + (i == 30 ? c.offset : 0.0f)));
      barsB.push_back(Bar(At(9, 30) + CGmtTimeSpan((int64_t)i * 60), 3480.0f));
    }
    f.PutMinutes(f.a, barsA);
    f.PutMinutes(f.b, barsB);
    f.view.SetArbitrage(f.Model(f.a, f.b));
    f.FireSpreadTimer();
    f.view.CalcLayoutRegions(TRUE);
    CChartCurve* main = f.view.GetMainRegion()->GetMainCurve();
    ASSERT_NE(main, nullptr);
    float lo = 0.0f;
    float hi = 0.0f;
    ASSERT_TRUE(main->GetAxisRange(lo, hi));
    EXPECT_GT(hi, lo);
    EXPECT_NEAR(lo, -hi, 1e-5f);  // symmetric about the base line (axis values: spread / base - 1)
    const float minimum = CIoViewTrendArbitrage::MinHalfRange(f.view.GetMainRegion()->GetPlotRect().Height(),
                                                              f.view.GetAxisLineHeight(), 1, 20.0f) / 20.0f;
    if (c.minimum)
      EXPECT_NEAR(hi, minimum, 1e-3f);
    else if (c.offset < 1.0f)
      EXPECT_NEAR(hi, c.offset / 20.0f, 1e-4f);
    else
      EXPECT_GT(hi, minimum);
    // The times under the chart are written in the axis-line colour, not the time-sharing chart's.
    f.view.SetIoViewColor(ESCChartAxisLine, RGB(1, 2, 3));
    f.view.SetIoViewColor(ESCXCoordinate, RGB(200, 100, 0));
    CArray<CAxisNode, CAxisNode&> nodes;
    CArray<CAxisDivide, CAxisDivide&> divides;
    f.view.CalcTrendXAxis(nodes, divides);
    ASSERT_GT(divides.GetSize(), 0);
    for (INT_PTR i = 0; i < divides.GetSize(); i++) EXPECT_EQ(divides[i].m_clrText, RGB(1, 2, 3)) << i;
  }
}

TEST(ArbitrageTrend, NoBaseWhileALegHasNoPriceAndOneInstrumentMakesNoSpread)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.b->m_pRealtimePrice.reset();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  // The marker of a missing value is no base: the axis has no range until the price comes.
  EXPECT_FLOAT_EQ(f.view.GetBasePrice(), 0.0f);
  f.view.CalcLayoutRegions(TRUE);
  float lo = 0.0f;
  float hi = 0.0f;
  bool valid = true;
  ASSERT_NE(f.view.GetMainRegion()->GetMainCurve(), nullptr);
  valid = f.view.GetMainRegion()->GetMainCurve()->GetAxisRange(lo, hi);
  EXPECT_FALSE(valid);

  CArbTrendFixture g;
  g.MorningBars();
  g.view.SetArbitrage(g.Model(g.a, g.a));
  g.FireSpreadTimer();
  EXPECT_EQ(g.view.GetLegs().size(), 1u);
  EXPECT_EQ(g.Spread()->m_aKLinesFull.GetSize(), 0);
}

TEST(ArbitrageTrend, HomeAndEndStepTheIndicatorANewSubRegionTakesKdj)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  f.FireSpreadTimer();
  ASSERT_EQ(f.view.GetFirstSubIndexName(), CString(L"MACD"));
  f.view.OnKeyEnd();
  const CString next = f.view.GetFirstSubIndexName();
  EXPECT_FALSE(next.IsEmpty());
  EXPECT_NE(next, CString(L"MACD"));
  f.view.OnKeyHome();
  EXPECT_EQ(f.view.GetFirstSubIndexName(), CString(L"MACD"));
  // 增加副图 with "MACD" shown: the new one gets "KDJ".
  const INT_PTR before = f.view.GetSubRegions().GetSize();
  f.view.SendMessage(WM_COMMAND, 32782, 0);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), before + 1);
  CStringArray names;
  f.view.GetRegionIndexNames(f.view.GetSubRegions()[before].m_pSubRegionMain, names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], CString(L"KDJ"));
}

TEST(ArbitrageTrend, AModifiedModelRetargetsTheViewADeletedOneStays)
{
  CArbTrendFixture f;
  f.MorningBars();
  const T_Arbitrage model = f.Model(f.a, f.b);
  f.view.SetArbitrage(model);
  f.FireSpreadTimer();
  T_Arbitrage ratio = model;
  ratio.m_ePrice = T_Arbitrage::EAPRatio;
  f.view.OnArbitrageDel(&model);
  T_Arbitrage held;
  ASSERT_TRUE(f.view.GetArbitrage(held));
  EXPECT_TRUE(held == model);
  f.view.OnArbitrageModify(&model, &ratio);
  ASSERT_TRUE(f.view.GetArbitrage(held));
  EXPECT_EQ(held.m_ePrice, T_Arbitrage::EAPRatio);
  f.FireSpreadTimer();
  ASSERT_GT(f.Spread()->m_aKLinesFull.GetSize(), 0);
  EXPECT_NEAR(f.Spread()->m_aKLinesFull[0].m_fPriceClose, 3500.0f / 3480.0f, 1e-4f);
  // Another model's change leaves the view alone.
  T_Arbitrage other = f.Model(f.b, f.a);
  T_Arbitrage otherNew = other;
  otherNew.m_iSaveDec = 3;
  f.view.OnArbitrageModify(&other, &otherNew);
  ASSERT_TRUE(f.view.GetArbitrage(held));
  EXPECT_EQ(held.m_ArbA.m_pMerch, f.a);
}

TEST(ArbitrageTrend, MenuOfTheChartAndANegativeValueInTheDataWindow)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  f.FireSpreadTimer();
  CNewMenu menu;
  f.view.BuildRegionMenu(menu);
  CMenu* popup = menu.GetSubMenuAt(0);
  ASSERT_NE(popup, nullptr);
  std::vector<UINT> ids;
  CMenu* insert = nullptr;
  for (int i = 0; i < popup->GetMenuItemCount(); i++) {
    ids.push_back(popup->GetMenuItemID(i));
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    if (text == L"插入内容") insert = popup->GetSubMenu(i);
  }
  for (UINT id : {34014u, 46078u, 34013u, 46803u, 34005u, 34012u, 32780u, 32779u})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // The view types are offered for insertion, but not the arbitrage views.
  ASSERT_NE(insert, nullptr);
  EXPECT_GT(insert->GetMenuItemCount(), 1);
  menu.DestroyMenu();

  // The data window shows a sub-region's negative value with its sign.
  CNodeData node;
  node.m_iID = (int)At(9, 40).GetTime();
  node.m_fOpen = node.m_fClose = node.m_fAvg = 20.0f;
  f.view.OnCrossNode(f.view.GetMainRegion(), 10, node, 20.0f, 20.0f, 1);
  ASSERT_TRUE(f.view.GetNodeInfoGrid().GetSafeHwnd());
  // Its own rows: date, time, then each label above its value, the open, close and average against the node before.
  CGridCtrl& grid = f.view.GetNodeInfoGrid();
  EXPECT_EQ(grid.GetRowCount(), CIoViewTrendArbitrage::KDataWindowRows);
  const struct { int row; const wchar_t* text; } labels[] = {{2, L" 数值"}, {4, L" 开盘"}, {6, L" 收盘"}, {8, L" 均价"}};
  for (const auto& l : labels) EXPECT_EQ(grid.GetItemText(l.row, 0), CString(l.text)) << l.row;
  EXPECT_EQ(grid.GetItemText(1, 0), CString(L"09:40"));
  node.m_fOpen = 19.5f;
  node.m_fClose = 21.3f;
  node.m_fAvg = 20.5f;
  f.view.OnCrossNode(f.view.GetMainRegion(), 10, node, 20.0f, 21.0f, 1);
  const struct { int row; const wchar_t* value; } values[] = {{3, L"21.0"}, {5, L"19.5"}, {7, L"21.3"}, {9, L"20.5"}};
  for (const auto& v : values)
    EXPECT_NE(grid.GetItemText(v.row, 0).Find(v.value), -1)
        << v.row << " " << platform::WideToUtf8(grid.GetItemText(v.row, 0).Str());
  EXPECT_TRUE(grid.IsWindowVisible());
  CRect placed;
  grid.GetWindowRect(&placed);
  EXPECT_GT(placed.Width(), 20);
  EXPECT_GT(placed.Height(), 5 * 8);
  charttest::SavePng(f.Picture(), "arbitrage_trend_data_window.png");
  // A sub-region's value, with the pointer in that sub-region.
  const CRect subRect = f.FirstSub()->GetRect();
  f.view.m_ptMouse = CPoint(subRect.CenterPoint().x, subRect.CenterPoint().y);
  f.view.OnCrossNode(f.FirstSub(), 10, node, 0.0f, -0.75f, 1);
  EXPECT_NE(f.view.GetNodeInfoGrid().GetItemText(3, 0).Find(L"-0.8"), -1)
      << platform::WideToUtf8(f.view.GetNodeInfoGrid().GetItemText(3, 0).Str());
}

// The data window's value cells draw without their comparison character: a spread below 0 keeps its minus, and
// its colour follows the change against the minute before, read at the cells' pixels.
TEST(ArbitrageTrend, DataWindowDrawsASpreadBelowZeroWithItsMinus)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  f.FireSpreadTimer();
  f.Picture();
  CGridCtrl& grid = f.view.GetNodeInfoGrid();
  struct T_Ink
  {
    int count = 0;
    int left = 1 << 20;
    int right = -1;
    int Width() const { return right - left; }
  };
  auto inkOf = [&](const QImage& image, int row, COLORREF colour) {
    T_Ink ink;
    CRect rc;
    if (!grid.GetCellRect(row, 0, &rc)) return ink;
    auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
    for (int y = std::max(0, (int)rc.top); y < std::min(image.height(), (int)rc.bottom); ++y)
      for (int x = std::max(0, (int)rc.left); x < std::min(image.width(), (int)rc.right); ++x) {
        const QRgb p = image.pixel(x, y);
        if (near(qRed(p), GetRValue(colour)) && near(qGreen(p), GetGValue(colour)) && near(qBlue(p), GetBValue(colour))) {
          ++ink.count;
          ink.left = std::min(ink.left, (int)(x - rc.left));
          ink.right = std::max(ink.right, (int)(x - rc.left));
        }
      }
    return ink;
  };
  const COLORREF rise = RGB(255, 60, 60), fall = RGB(0, 200, 0);
  auto show = [&](float close, float previous) {
    CNodeData node;
    node.m_iID = (int)At(9, 40).GetTime();
    node.m_fOpen = node.m_fAvg = previous;
    node.m_fClose = close;
    f.view.OnCrossNode(f.view.GetMainRegion(), 10, node, previous, close, 1);
    EXPECT_TRUE(grid.IsWindowVisible());
    const QImage image = grid.GetWidget()->grab().toImage();
    return image;
  };
  const QImage below = show(-18.5f, -15.0f);
  const T_Ink belowFall = inkOf(below, 7, fall);
  EXPECT_GT(belowFall.count, 0) << "a falling spread below 0 in the fall colour";
  EXPECT_EQ(inkOf(below, 7, rise).count, 0);
  const QImage above = show(18.5f, 15.0f);
  const T_Ink aboveRise = inkOf(above, 7, rise);
  EXPECT_GT(aboveRise.count, 0);
  // "-18.5" is wider than "18.5": the minus is drawn.
  EXPECT_GT(belowFall.Width(), aboveRise.Width() + 2);
  const QImage rising = show(-14.0f, -15.0f);
  EXPECT_GT(inkOf(rising, 7, rise).count, 0) << "a rising spread below 0 in the rise colour";
  EXPECT_EQ(inkOf(rising, 7, fall).count, 0);
  charttest::SavePng(rising, "arbitrage_trend_data_window_below_zero.png");
}

// The cross spans every region, and each region under it reports its value at the pointer's height: the value row
// follows the region the pointer is in, driven by real pointer moves.
TEST(ArbitrageTrend, ValueRowFollowsTheRegionUnderThePointer)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  f.FireSpreadTimer();
  f.Picture();
  f.view.SetFocus();
  QWidget* widget = f.view.GetWidget();
  ASSERT_NE(widget, nullptr);
  CChartRegion* main = f.view.GetMainRegion();
  CChartRegion* sub = f.FirstSub();
  ASSERT_NE(sub, nullptr);
  CChartCurve* spread = main->GetMainCurve();
  CChartCurve* macd = sub->GetCurveCount() > 0 ? sub->GetCurve(0) : nullptr;
  ASSERT_NE(spread, nullptr);
  ASSERT_NE(macd, nullptr);
  const CRect plot = main->GetPlotRect();
  // At the tenth minute of the morning's data (the chart's later minutes have no node yet).
  int x = 0;
  ASSERT_TRUE(spread->NodeIndexToX(10, x));
  x += main->GetRect().left;
  // A double click switches the cross on.
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(x, plot.top + plot.Height() / 3));
  ASSERT_TRUE(main->IsActiveCross());
  CGridCtrl& grid = f.view.GetNodeInfoGrid();
  auto valueAt = [](CChartRegion* region, CChartCurve* curve, LONG y) {
    float v = 0.0f;
    EXPECT_TRUE(curve->YToValue(y - region->GetRect().top, v));
    return v;
  };
  auto shown = [&] {
    CString text = grid.GetItemText(3, 0);
    text.Trim();
    return (float)std::wcstod(text.GetString(), nullptr);
  };
  const struct { const char* where; CChartRegion* region; CChartCurve* curve; LONG y; } cases[] = {
      {"the spread's upper part", main, spread, plot.top + plot.Height() / 4},
      {"the spread's lower part", main, spread, plot.top + plot.Height() * 3 / 4},
      {"the sub-chart", sub, macd, sub->GetPlotRect().top + sub->GetPlotRect().Height() / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    QTest::mouseMove(widget, QPoint(x + 3, c.y));
    QTest::mouseMove(widget, QPoint(x, c.y));
    const float expected = valueAt(c.region, c.curve, c.y);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.GetSafeHwnd() && std::fabs(shown() - expected) < 0.11f; }, 5000))
        << platform::WideToUtf8(grid.GetItemText(3, 0).Str()) << " against " << expected;
  }
}

TEST(ArbitrageTrend, RecordInTheRegistryMakesTheView)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(33373);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(CString(record->m_StrLongName), CString(L"套利分时"));
  EXPECT_EQ(CString(record->m_StrXmlName), CString(L"IoViewTrendArbitrage"));
  ASSERT_NE(record->m_pIoViewClass, nullptr);
  std::unique_ptr<CObject> made(record->m_pIoViewClass->CreateObject());
  EXPECT_NE(dynamic_cast<CIoViewTrendArbitrage*>(made.get()), nullptr);
}

namespace {

// Answers every pop-up with the first command of a range found in it or its sub-menus (other than "MACD"), and
// counts the pop-ups.
struct CArbTrendMenuAnswer
{
  CArbTrendMenuAnswer(UINT first, UINT last)
  {
    platform::SetPopupMenuHook([this, first, last](const CMenu& menu, int, int) {
      shown++;
      const UINT id = FirstIn(menu, first, last);
      if (id) chosen.push_back(id);
      return id;
    });
  }
  ~CArbTrendMenuAnswer() { platform::SetPopupMenuHook(nullptr); }
  static UINT FirstIn(const CMenu& menu, UINT first, UINT last)
  {
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
      if (CMenu* sub = menu.GetSubMenu(i)) {
        if (const UINT id = FirstIn(*sub, first, last)) return id;
        continue;
      }
      // Not the indicator the first sub-region shows already, so a change is seen.
      const UINT id = menu.GetMenuItemID(i);
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      if (id >= first && id <= last && text.Find(L"MACD") != 0) return id;
    }
    return 0;
  }
  int shown = 0;
  std::vector<UINT> chosen;
};

CStringArray RegionNames(CIoViewTrendArbitrage& view, CChartRegion* region)
{
  CStringArray names;
  view.GetRegionIndexNames(region, names);
  return names;
}

}  // namespace

TEST(ArbitrageTrend, IndicatorListsReplaceTheChosenRegionsIndicator)
{
  // The tool bar's request (1339 with 1) offers the main region's common indicators; the first sub-region's
  // short menu offers its own from the common list (34221 on) and the formula groups (34020 on).
  const struct
  {
    const char* what;
    bool toolBar;
    UINT first;
    UINT last;
  } cases[] = {
      {"tool bar, common list", true, 34221, 34420},
      {"first sub-region, common list", false, 34221, 34420},
      {"first sub-region, formula groups", false, 34020, 34219},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CArbTrendFixture f;
    f.MorningBars();
    f.view.SetArbitrage(f.Model(f.a, f.b));
    f.FireSpreadTimer();
    ASSERT_EQ(f.view.GetFirstSubIndexName(), CString(L"MACD"));
    CArbTrendMenuAnswer answer(c.first, c.last);
    CChartRegion* target = c.toolBar ? f.view.GetMainRegion() : f.FirstSub();
    if (c.toolBar)
      f.view.SendMessage(KMsgChartTitleButton, 1, 0);
    else
      f.view.OnRegionRButtonDown(target, nullptr, nullptr, nullptr, 20, 20);
    ASSERT_EQ(answer.shown, 1);
    ASSERT_EQ(answer.chosen.size(), 1u);
    const CStringArray names = RegionNames(f.view, target);
    ASSERT_EQ(names.GetSize(), 1);
    if (c.toolBar) {
      EXPECT_EQ(f.view.GetFirstSubIndexName(), CString(L"MACD"));  // the sub-region keeps its own
    } else {
      EXPECT_NE(names[0], CString(L"MACD"));
    }
    // The indicator is computed over the day: its lines hold the spread's minutes.
    const T_MerchNodeUserData* spread = f.Spread();
    ASSERT_NE(spread, nullptr);
    bool computed = false;
    for (INT_PTR k = 0; k < spread->aIndexs.GetSize(); k++)
      if (spread->aIndexs[k]->pRegion == target)
        for (INT_PTR line = 0; line < spread->aIndexs[k]->m_aIndexLines.GetSize(); line++)
          computed |= spread->aIndexs[k]->m_aIndexLines[line].m_pNodesShow &&
                      spread->aIndexs[k]->m_aIndexLines[line].m_pNodesShow->GetSize() > 0;
    EXPECT_TRUE(computed);
  }
}

TEST(ArbitrageTrend, ToolBarRequestOtherThanCommonIndicatorsAndTheCurrentMerchandise)
{
  CArbTrendFixture f;
  f.MorningBars();
  f.view.SetArbitrage(f.Model(f.a, f.b));
  f.FireSpreadTimer();
  {
    CArbTrendMenuAnswer answer(34221, 34420);
    for (WPARAM other : {(WPARAM)0, (WPARAM)(INT_PTR)-5, (WPARAM)2}) f.view.SendMessage(KMsgChartTitleButton, other, 0);
    EXPECT_EQ(answer.shown, 0);
    EXPECT_EQ(f.view.GetSubRegions().GetSize(), 1);
  }
  // The page's merchandise becomes the current one; the model, its legs and its spread stay.
  const INT_PTR minutes = f.Spread()->m_aKLinesFull.GetSize();
  f.view.OnVDataMerchChanged(f.b->m_iMarketId, f.b->m_StrCode, f.b);
  EXPECT_EQ(f.view.GetMerchXml().m_StrCode, f.b->m_StrCode);
  EXPECT_EQ(f.view.GetMerch(), f.a);
  EXPECT_EQ(f.view.GetModel().m_ArbA.m_pMerch, f.a);
  EXPECT_EQ(f.Spread()->m_aKLinesFull.GetSize(), minutes);
  f.view.OnVDataMerchChanged(0, CString(), nullptr);
  EXPECT_EQ(f.view.GetMerchXml().m_StrCode, f.b->m_StrCode);
}

TEST(ArbitrageTrend, AViewOpenedWithoutAModelDrawsTheModelItIsGivenLater)
{
  // The page hands the view a merchandise first (the frame passes leg A, the merchandise of the view it comes
  // from), then the frame gives it the model.
  for (bool legA : {true, false}) {
    SCOPED_TRACE(legA ? "leg A first" : "another merchandise first");
    CArbTrendFixture f;
    f.MorningBars();
    CMerch* first = legA ? f.a : f.b;
    f.view.OnVDataMerchChanged(first->m_iMarketId, first->m_StrCode, first);
    f.view.SetArbitrage(f.Model(f.a, f.b));
    f.FireSpreadTimer();
    ASSERT_NE(f.Spread(), nullptr);
    EXPECT_GT(f.Spread()->m_aKLinesFull.GetSize(), 0);
    EXPECT_EQ(f.Spread()->m_pMerchNode, f.a);
  }
}
