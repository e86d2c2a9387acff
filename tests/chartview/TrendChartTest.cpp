// The time-sharing chart: the minute series, the day windows and sessions, the axes and ranges, the requests,
// the region menu, the data window, the volume colouring, the titles and the picture it draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewTrend.h"
#include "ui/DlgNotePad.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WinApp.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "features/userdata/UserNoteMap.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "tests/common/TempFolder.h"
#include "tests/common/LanguageFileScope.h"
#include "ui/DlgNewNote.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewExpTrend.h"
#include "ioview/AlignTipLine.h"
#include "ioview/IoViewManager.h"
#include "platform/gui/MessageBox.h"
#include "ioview/formula/FormulaRunState.h"
#include "ioview/formula/FormularCompute.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "common/EtcConfig.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "chart/SelfDrawTool.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WndInternal.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/chartview/IntervalHooks.h"

using charttest::CChartHost;

namespace {

// Market time: the trading day of the tests, Monday 2026-12-14, and its neighbours.
CGmtTime TrendAt(int day, int hour, int minute, int second = 0) { return CGmtTime(2026, 12, day, hour, minute, second); }

CMarketIOCTimeInfo TrendDay(int day, std::vector<std::pair<int, int>> sessions = {{570, 689}, {780, 899}})
{
  CMarketIOCTimeInfo info;
  const CGmtTime d = TrendAt(day, 0, 0);
  info.m_TimeInit = CMsTime(d + CGmtTimeSpan(510 * 60), 0);
  info.m_TimeOpen = CMsTime(d + CGmtTimeSpan((int64_t)sessions.front().first * 60), 0);
  info.m_TimeClose = CMsTime(d + CGmtTimeSpan((int64_t)sessions.back().second * 60), 999);
  info.m_TimeEnd = CMsTime(info.m_TimeInit.m_Time + CGmtTimeSpan(0, 23, 59, 59), 999);
  for (auto [open, close] : sessions) {
    info.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)open * 60));
    info.m_aOCTimes.Add(d + CGmtTimeSpan((int64_t)close * 60));
  }
  return info;
}

CKLine TrendBar(CGmtTime t, float close, float volume = 100.0f, float avg = 0.0f, float hold = 0.0f)
{
  CKLine k;
  k.m_TimeCurrent = t;
  k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = close;
  k.m_fPriceAvg = avg == 0.0f ? close : avg;
  k.m_fVolume = volume;
  k.m_fAmount = volume * close;
  k.m_fHold = hold;
  return k;
}

// A time-sharing chart with the face of the base's tests and its protected parts reachable.
class CTestTrendView : public CIoViewTrend
{
public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override
  {
    if (CIoViewTrend::OnCreate(lpCreateStruct) == -1) return -1;
    SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    SetIoViewColor(ESCText, RGB(192, 192, 192));
    SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    SetIoViewColor(ESCKLineKeep, RGB(250, 250, 250));
    SetIoViewColor(ESCAmount, RGB(255, 255, 0));
    SetIoViewColor(ESCRise, RGB(255, 60, 60));
    SetIoViewColor(ESCFall, RGB(0, 200, 0));
    SetIoViewColor(ESCKeep, RGB(200, 200, 200));
    SetIoViewColor(ESCVolume, RGB(200, 200, 0));
    SetIoViewColor(ESCXCoordinate, RGB(180, 180, 180));
    SetIoViewColor(ESCGuideLine1, RGB(240, 240, 240));
    SetIoViewColor(ESCGuideLine2, RGB(255, 200, 0));
    SetIoViewColor(ESCGuideLine3, RGB(255, 0, 255));
    return 0;
  }
  using CIoViewTrend::m_aMerchDatas;
  using CIoViewTrend::m_iRegionFlags;
  using CIoViewTrend::m_pRegionLeftY;
  using CIoViewTrend::m_pRegionMain;
  using CIoViewTrend::m_pRegionRightY;
  using CIoViewTrend::m_pRegionXAxis;
};

// 600000 of an A-share market (sessions 09:30-11:30 and 13:00-15:00) at 10:00 of the trading day, with a
// previous close of 10.00 and minute bars from 09:30 on.
struct CTrendFixture
{
  explicit CTrendFixture(int cx = 900, int cy = 600, int marketKind = 1) : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001", L"600002", L"600003"}}, {0, {L"000001"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iMarketKind = marketKind;
    market->m_iTimeInit = 510;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    for (int d : {10, 11, 14, 15}) market->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
    merch->m_StrName = L"浦发银行";
    merch->m_iSaveDec = 2;
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    merch->m_pRealtimePrice->m_fPriceNew = 10.2f;
    merch->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
    hub.SetServerTimeForTest(TrendAt(14, 10, 0));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, cx, cy));
  }
  ~CTrendFixture() { view.SetViewData(nullptr); }

  // The model's minute bars of 600000 (the cache the hub keeps).
  void SetMinuteBars(const std::vector<CKLine>& bars) { SetMinuteBarsOf(merch, bars); }
  void SetMinuteBarsOf(CMerch* m, const std::vector<CKLine>& bars)
  {
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_iMarketId = m->m_iMarketId;
    node->m_StrCode = m->m_StrCode;
    node->m_eKLineTypeBase = EKTBMinute;
    for (const CKLine& k : bars) node->m_aKLines.Add(k);
    m->m_aKLineNodes.clear();
    m->m_aKLineNodes.push_back(std::move(node));
  }
  // Another merchandise of the model with a previous close and a price.
  CMerch* Other(const wchar_t* code, int marketId = 1, float prevClose = 10.0f)
  {
    CMerch* m = nullptr;
    hub.m_MerchManager.FindMerch(code, marketId, m);
    if (m && !m->m_pRealtimePrice) {
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      m->m_pRealtimePrice->m_fPricePrevClose = prevClose;
      m->m_pRealtimePrice->m_fPriceNew = prevClose;
      m->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
      m->m_iSaveDec = 2;
    }
    return m;
  }
  // A rising morning: 30 bars from 09:30, the price climbing from 10.00 to 10.29.
  void MorningBars(int count = 31)
  {
    std::vector<CKLine> bars;
    for (int i = 0; i < count; i++)
      bars.push_back(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 10.0f + 0.01f * i, 100.0f + 10 * i,
                              10.0f + 0.005f * i));
    SetMinuteBars(bars);
  }
  void Show() { view.OnVDataMerchChanged(1, L"600000", merch); }
  // Draws the chart shown and switches its cross cursor on by a double click beside minute node, then puts the mouse
  // on that minute halfway down the price chart; the point, or (-1, -1) without a price curve.
  QPoint CrossByMouseAt(int node)
  {
    view.UpdateAxisLayout(FALSE);
    view.SetRedrawFlags(0x70000000);
    view.DrawChart();
    charttest::Drain();
    view.SetFocus();
    CChartRegion* main = view.m_pRegionMain;
    CChartCurve* price = main->GetMainCurve();
    int x = 0;
    if (!price || !price->NodeIndexToX(node, x)) return QPoint(-1, -1);
    const CRect plot = main->GetPlotRect();
    const QPoint at(x + main->GetRect().left, plot.top + plot.Height() / 2);
    QWidget* widget = view.GetWidget();
    QTest::mouseMove(widget, at - QPoint(5, 5));
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at - QPoint(5, 5));
    QTest::mouseMove(widget, at);
    charttest::Drain();
    return at;
  }
  T_MerchNodeUserData* Main() { return view.m_aMerchDatas.IsEmpty() ? nullptr : view.m_aMerchDatas[0]; }
  std::vector<hubtest::SentRequest> KLineRequests() { return manager.OfType(ECTReqMerchKLine); }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestTrendView view;
  CMerch* merch = nullptr;
};

}  // namespace

TEST(TrendChartTest, MinuteSeriesCases)
{
  const CMarketIOCTimeInfo morning = TrendDay(14, {{570, 689}});
  const CMarketIOCTimeInfo fullDay = TrendDay(14);
  const CMarketIOCTimeInfo friday = TrendDay(11);
  struct Case
  {
    const char* name;
    std::vector<CMarketIOCTimeInfo> days;  // newest first
    std::vector<CKLine> bars;
    CGmtTime now;
    float prevHold;
    std::function<void(const CArray<CKLine>&, const CArray<DWORD>&)> check;
  };
  const Case cases[] = {
      {"carry forward over 11 records",
       {morning},
       {TrendBar(TrendAt(14, 9, 30), 10.1f), TrendBar(TrendAt(14, 9, 35), 10.3f)},
       TrendAt(14, 9, 40),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 11);
         for (int i = 0; i < 11; i++) EXPECT_EQ(out[i].m_TimeCurrent, TrendAt(14, 9, 30 + i));
         EXPECT_EQ(out[3].m_fPriceClose, 10.1f);
         EXPECT_EQ(out[3].m_fVolume, 0.0f);
         EXPECT_EQ(out[5].m_fVolume, 100.0f);
         EXPECT_EQ(out[10].m_fPriceClose, 10.3f);
         EXPECT_EQ(out[10].m_fAmount, 0.0f);
       }},
      {"no trade in the first minute",
       {morning},
       {TrendBar(TrendAt(14, 9, 32), 10.2f, 100.0f, 0.0f, 7.0f)},
       TrendAt(14, 9, 33),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 4);
         EXPECT_EQ(out[0].m_fPriceOpen, 10.0f);
         EXPECT_EQ(out[0].m_fPriceClose, 10.0f);
         EXPECT_EQ(out[0].m_fPriceHigh, 10.0f);
         EXPECT_EQ(out[0].m_fVolume, 0.0f);
         EXPECT_EQ(out[0].m_fHold, 7.0f);  // no previous open interest: the first bar's
         EXPECT_EQ(out[2].m_TimeCurrent, TrendAt(14, 9, 32));
         EXPECT_EQ(out[2].m_fPriceClose, 10.2f);
       }},
      {"previous open interest kept",
       {morning},
       {TrendBar(TrendAt(14, 9, 31), 10.2f, 100.0f, 0.0f, 7.0f)},
       TrendAt(14, 9, 31),
       5.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 2);
         EXPECT_EQ(out[0].m_fHold, 5.0f);
       }},
      {"lunch-break bar skipped, the afternoon carried",
       {fullDay},
       {TrendBar(TrendAt(14, 11, 29), 10.1f), TrendBar(TrendAt(14, 12, 0), 11.0f)},
       TrendAt(14, 13, 1),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 122);
         EXPECT_EQ(out[119].m_TimeCurrent, TrendAt(14, 11, 29));
         EXPECT_EQ(out[120].m_TimeCurrent, TrendAt(14, 13, 0));
         EXPECT_EQ(out[120].m_fPriceClose, 10.1f);
         EXPECT_EQ(out[121].m_fPriceClose, 10.1f);
       }},
      {"a bar stamped 11:30 joins 11:29",
       {fullDay},
       {TrendBar(TrendAt(14, 11, 29), 10.1f), TrendBar(TrendAt(14, 11, 30), 10.4f, 50.0f)},
       TrendAt(14, 13, 0),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 121);
         EXPECT_EQ(out[119].m_fPriceClose, 10.4f);
         EXPECT_EQ(out[119].m_fVolume, 150.0f);
         EXPECT_EQ(out[120].m_TimeCurrent, TrendAt(14, 13, 0));
         EXPECT_EQ(out[120].m_fPriceClose, 10.4f);
       }},
      {"two days: the day end and the first record of the next day",
       {TrendDay(14, {{570, 574}}), TrendDay(11, {{570, 574}})},
       {TrendBar(TrendAt(11, 9, 30), 9.0f), TrendBar(TrendAt(11, 9, 34), 9.5f), TrendBar(TrendAt(14, 9, 32), 9.8f)},
       TrendAt(14, 9, 34),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>& flags) {
         ASSERT_EQ(out.GetSize(), 10);
         EXPECT_EQ(flags[4], CIoViewTrend::KFlagDayEnd);
         EXPECT_EQ(out[5].m_TimeCurrent, TrendAt(14, 9, 30));
         EXPECT_EQ(out[5].m_fPriceClose, 9.5f);
         EXPECT_EQ(out[5].m_fPriceAvg, 9.5f);
         EXPECT_EQ(out[5].m_fPriceOpen, 0.0f);
         EXPECT_EQ(out[5].m_fPriceHigh, 0.0f);
         EXPECT_EQ(out[5].m_fVolume, 0.0f);
         EXPECT_EQ(out[6].m_fPriceClose, 9.5f);  // carried from the day-start record
         EXPECT_EQ(out[7].m_fPriceClose, 9.8f);
         for (int i = 0; i < 10; i++)
           if (i != 4) {
             EXPECT_EQ(flags[i], 0u) << i;
           }
       }},
      {"two days, trades only from 09:32 of the newer one",
       {TrendDay(14, {{570, 574}}), TrendDay(11, {{570, 574}})},
       {TrendBar(TrendAt(14, 9, 32), 9.8f)},
       TrendAt(14, 9, 34),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>& flags) {
         ASSERT_EQ(out.GetSize(), 10);
         for (int i = 0; i < 7; i++) EXPECT_EQ(flags[i], CIoViewTrend::KFlagNoTradeYet) << i;
         for (int i = 7; i < 10; i++) EXPECT_EQ(flags[i], 0u) << i;
       }},
      {"a day in progress",
       {fullDay},
       {TrendBar(TrendAt(14, 9, 30), 10.1f), TrendBar(TrendAt(14, 10, 0), 10.2f)},
       TrendAt(14, 10, 15, 30),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 46);
         EXPECT_EQ(out[45].m_TimeCurrent, TrendAt(14, 10, 15));
       }},
      {"the average repaired",
       {morning},
       {TrendBar(TrendAt(14, 9, 30), 10.0f), TrendBar(TrendAt(14, 9, 31), 10.2f), TrendBar(TrendAt(14, 9, 32), 10.4f)},
       TrendAt(14, 9, 32),
       0.0f,
       [](const CArray<CKLine>& out, const CArray<DWORD>&) {
         ASSERT_EQ(out.GetSize(), 3);
         EXPECT_FLOAT_EQ(out[0].m_fPriceAvg, 10.0f);
         EXPECT_FLOAT_EQ(out[2].m_fPriceAvg, 10.4f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<CMarketIOCTimeInfo, CMarketIOCTimeInfo&> days;
    for (const CMarketIOCTimeInfo& d : c.days) {
      CMarketIOCTimeInfo copy = d;
      days.Add(copy);
    }
    T_TrendSeriesWalk walk;
    walk.pDays = &days;
    walk.m_Now = c.now;
    walk.m_FirstOpen = c.days.back().m_TimeOpen.m_Time;
    walk.m_fBase = 10.0f;
    walk.m_fPrevHold = c.prevHold;
    CArray<CKLine> out;
    CArray<DWORD> flags;
    std::vector<CKLine> bars = c.bars;
    CIoViewTrend::WalkTrendMinutes(walk, bars.data(), (int)bars.size(), out, flags);
    ASSERT_EQ(out.GetSize(), flags.GetSize());
    c.check(out, flags);
  }
  // Averages of 0 (an index): the first from its high and low, the others carried.
  CArray<CKLine> lines;
  CKLine a = TrendBar(TrendAt(14, 9, 30), 10.0f);
  a.m_fPriceHigh = 10.4f;
  a.m_fPriceLow = 10.0f;
  a.m_fPriceAvg = 0.0f;
  CKLine b = TrendBar(TrendAt(14, 9, 31), 10.0f);
  b.m_fPriceAvg = 0.0f;
  lines.Add(a);
  lines.Add(b);
  CIoViewTrend::RepairAverages(lines);
  EXPECT_FLOAT_EQ(lines[0].m_fPriceAvg, 10.2f);
  EXPECT_FLOAT_EQ(lines[1].m_fPriceAvg, 10.2f);
}

TEST(TrendChartTest, SessionsAndHalfSessionSegments)
{
  CMarket market(nullptr);
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market.m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  const struct
  {
    int h;
    int m;
    bool inside;
  } cases[] = {{9, 29, false}, {9, 30, true}, {11, 29, true}, {11, 30, false}, {12, 59, false}, {13, 0, true}, {14, 59, true}, {15, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(CIoViewTrend::IsTimeInSessions(&market, c.h, c.m), c.inside) << c.h << ":" << c.m;

  // Half-session segments: before the initialisation time none, in the lunch break the morning's.
  const CMarketIOCTimeInfo day = TrendDay(14);
  CGmtTime b, e, o, c;
  EXPECT_FALSE(CIoViewTrend::FindDaySegment(day, TrendAt(14, 8, 29), false, b, e, o, c));
  ASSERT_TRUE(CIoViewTrend::FindDaySegment(day, TrendAt(14, 12, 0), false, b, e, o, c));
  EXPECT_EQ(o, TrendAt(14, 9, 30));
  EXPECT_EQ(c, TrendAt(14, 11, 29));
  EXPECT_EQ(e, TrendAt(14, 13, 0));
  ASSERT_TRUE(CIoViewTrend::FindDaySegment(day, TrendAt(14, 16, 0), false, b, e, o, c));
  EXPECT_EQ(o, TrendAt(14, 13, 0));
}

TEST(TrendChartTest, AxisRules)
{
  EXPECT_EQ(CIoViewTrend::MainAxisRows(240, 24), 10);  // 240 / 24 + 1 = 11 is odd
  EXPECT_EQ(CIoViewTrend::MainAxisRows(250, 24), 10);
  EXPECT_EQ(CIoViewTrend::MainAxisRows(270, 24), 12);
  EXPECT_FLOAT_EQ(CIoViewTrend::MinHalfRange(10, 2, 10.0f), 0.05f);  // a flat day spans 9.95 .. 10.05
  EXPECT_FLOAT_EQ(CIoViewTrend::MinHalfRange(10, 0, 10.0f), 5.0f);
  EXPECT_FLOAT_EQ(CIoViewTrend::MinHalfRange(10, 2, 2000.0f), 5.0f);
  float up = 0.0f, down = 0.0f;
  ASSERT_TRUE(CIoViewTrend::LimitPricesFor(L"*ST海润", 10.0f, up, down));
  EXPECT_FLOAT_EQ(up, 10.5f);
  EXPECT_FLOAT_EQ(down, 9.5f);
  ASSERT_TRUE(CIoViewTrend::LimitPricesFor(L"浦发银行", 10.0f, up, down));
  EXPECT_FLOAT_EQ(up, 11.0f);
  EXPECT_FALSE(CIoViewTrend::LimitPricesFor(L"N新股", 10.0f, up, down));
  EXPECT_EQ(up, 0.0f);
}

TEST(TrendChartTest, OnlyMainlandSharesHaveLimitPricesInTheTitle)
{
  // Report type 1 (mainland shares) has them; an index (3) or a Hong Kong share (4) has none to reach.
  struct Case
  {
    int marketKind;
    bool limits;
  };
  for (const Case& c : {Case{1, true}, Case{3, false}, Case{4, false}}) {
    CTrendFixture f(900, 600, c.marketKind);
    f.MorningBars();
    f.Show();
    float up = 0.0f, down = 0.0f;
    EXPECT_EQ(f.view.GetTitleLimitPrices(up, down) != FALSE, c.limits) << c.marketKind;
    if (c.limits) {
      EXPECT_FLOAT_EQ(up, 11.0f);
    }
  }
}

TEST(TrendChartTest, OverlayTitleNeverFormatsTheName)
{
  EXPECT_EQ(CIoViewTrend::MakeOverlayTitle(L"上证指数", 2, 10.0f, 10.0f), CString(L"[上证指数 10.00]"));
  EXPECT_EQ(CIoViewTrend::MakeOverlayTitle(L"上证指数", 2, 10.5f, 10.0f), CString(L"[上证指数 10.50▲]"));
  EXPECT_EQ(CIoViewTrend::MakeOverlayTitle(L"上证指数", 3, 9.5f, 10.0f), CString(L"[上证指数 9.500▼]"));
  EXPECT_EQ(CIoViewTrend::MakeOverlayTitle(L"A%d%s%n", 2, 10.5f, 10.0f), CString(L"[A%d%s%n 10.50▲]"));
  EXPECT_EQ(CIoViewTrend::MakeOverlayTitle(L"A%d%s", 2, 0.0f, 10.0f), CString(L"[A%d%s 叠加] "));
}

TEST(TrendChartTest, NewChartChoosesItsIndicatorFormulaWhenCreated)
{
  // Before any merchandise: the "指标" button already names a sub-chart formula of the library.
  CTrendFixture f;
  EXPECT_FALSE(f.view.GetTrendIndexName().IsEmpty());
}

TEST(TrendChartTest, ChartOfAStockHoldsOneNodePerMinute)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  T_MerchNodeUserData* data = f.Main();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  // 09:30 .. 10:00 of the server time.
  ASSERT_NE(data->m_pKLinesShow, nullptr);
  EXPECT_EQ(data->m_pKLinesShow->GetSize(), 31);
  EXPECT_EQ(data->m_aKLinesFull.GetSize(), 31);
  EXPECT_FLOAT_EQ(f.view.GetTrendBasePrice(), 10.0f);
  // VOLFS in the first sub-chart, computed over the same minutes.
  T_IndexParam* volume = f.view.FindIndexByName(L"VOLFS");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->pRegion, f.view.GetSubRegions()[0].m_pSubRegionMain);
  ASSERT_GT(volume->m_aIndexLines.GetSize(), 0);
  EXPECT_EQ(volume->m_aIndexLines[0].m_pNodesShow->GetSize(), 31);
  // A minute of market time later the series has one more node.
  std::vector<CKLine> bars;
  for (int i = 0; i < 32; i++) bars.push_back(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 10.0f));
  f.SetMinuteBars(bars);
  f.hub.SetServerTimeForTest(TrendAt(14, 10, 1));
  f.view.OnVDataMerchKLineUpdate(f.merch);
  EXPECT_EQ(data->m_pKLinesShow->GetSize(), 32);
}

TEST(TrendChartTest, RequestsAndTheDayChange)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  f.manager.requests.clear();
  f.view.SetTrendDayCountForTest(0);
  f.view.RequestViewData();
  const auto klines = f.KLineRequests();
  ASSERT_EQ(klines.size(), 2u);
  const auto* day = dynamic_cast<const CMmiReqMerchKLine*>(klines[0].req.get());
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(day->m_eReqType, ERTCountBefore);
  EXPECT_EQ(day->m_iCount, 2);
  EXPECT_EQ(day->m_TimeStart, TrendAt(14, 0, 0));
  const auto* minute = dynamic_cast<const CMmiReqMerchKLine*>(klines[1].req.get());
  ASSERT_NE(minute, nullptr);
  EXPECT_EQ(minute->m_eKLineTypeBase, EKTBMinute);
  EXPECT_EQ(minute->m_TimeStart, TrendAt(14, 8, 30));  // from the initialisation time
  EXPECT_EQ(f.view.GetTrendDayCount(), 1);

  // 23:59:59 after the initialisation time is still the day; one second later the next day begins.
  ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), 31);
  f.hub.SetServerTimeForTest(TrendAt(14, 8, 30) + CGmtTimeSpan(0, 23, 59, 59));
  f.view.ForceRequestViewData();
  EXPECT_EQ(f.Main()->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time, TrendAt(14, 9, 30));
  f.hub.SetServerTimeForTest(TrendAt(14, 8, 30) + CGmtTimeSpan(0, 24, 0, 0));
  f.view.ForceRequestViewData();
  EXPECT_EQ(f.Main()->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time, TrendAt(15, 9, 30));
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 0);
}

// A chart opened before the first quote (no server clock yet) places its day and asks for its minutes when the
// quote comes, and shows them.
TEST(TrendChartTest, ChartOpenedBeforeTheFirstQuoteLoadsWhenItComes)
{
  CTrendFixture f;
  f.MorningBars();
  f.hub.SetServerTimeForTest(CGmtTime());
  f.Show();
  ASSERT_NE(f.Main(), nullptr);
  EXPECT_FALSE(f.Main()->m_TrendTradingDayInfo.m_bInit);
  f.manager.requests.clear();

  // Quotes while the clock is still unknown change nothing.
  f.view.OnVDataRealtimePriceUpdate(f.merch);
  EXPECT_TRUE(f.KLineRequests().empty());

  f.hub.SetServerTimeForTest(TrendAt(14, 10, 0));
  f.view.OnVDataRealtimePriceUpdate(f.merch);
  ASSERT_TRUE(f.Main()->m_TrendTradingDayInfo.m_bInit);
  EXPECT_EQ(f.Main()->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time, TrendAt(14, 9, 30));
  bool minutes = false;
  for (const auto& r : f.KLineRequests())
    if (const auto* k = dynamic_cast<const CMmiReqMerchKLine*>(r.req.get()); k && k->m_eKLineTypeBase == EKTBMinute)
      minutes = k->m_TimeStart == TrendAt(14, 8, 30);
  EXPECT_TRUE(minutes);
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 31);

  // Once placed, a quote asks for nothing again.
  f.manager.requests.clear();
  f.view.OnVDataRealtimePriceUpdate(f.merch);
  EXPECT_TRUE(f.KLineRequests().empty());
}

TEST(TrendChartTest, ActivationWaitsUntilTheFrameHasBuiltItsPages)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  iotest::CFakeFrame frame;
  // A K-line update that came while the view was inactive waits for its activation.
  const int pending = 0x10;
  f.view.m_iRegionFlags |= pending;
  frame.activationLocked = TRUE;
  f.view.OnIoViewActive();
  EXPECT_TRUE(f.view.m_iRegionFlags & pending);
  frame.activationLocked = FALSE;
  f.view.OnIoViewActive();
  EXPECT_FALSE(f.view.m_iRegionFlags & pending);
}

TEST(TrendChartTest, RegionMenuFollowsTheState)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  std::vector<std::vector<UINT>> shown;
  std::vector<std::vector<std::pair<UINT, bool>>> checks;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    std::vector<UINT> ids;
    std::vector<std::pair<UINT, bool>> checked;
    std::function<void(const CMenu&)> walk = [&](const CMenu& m) {
      for (int i = 0; i < m.GetMenuItemCount(); i++) {
        if (CMenu* sub = m.GetSubMenu(i)) {
          walk(*sub);
          continue;
        }
        const UINT id = m.GetMenuItemID(i);
        ids.push_back(id);
        checked.push_back({id, (m.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0});
      }
    };
    walk(menu);
    shown.push_back(ids);
    checks.push_back(checked);
    return 0u;
  });
  auto has = [](const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  auto isChecked = [](const std::vector<std::pair<UINT, bool>>& c, UINT id) {
    for (auto& p : c)
      if (p.first == id) return p.second;
    return false;
  };
  const CPoint in = f.view.m_pRegionMain->GetPlotRect().CenterPoint();
  // A stock with a quote: the limit-price items are there, 46051 too (one day), today's item checked.
  f.view.OnRegionRButtonDown(f.view.m_pRegionMain, nullptr, nullptr, nullptr, in.x, in.y);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(has(shown[0], CIoViewTrend::KCmdShowLimit));
  EXPECT_TRUE(has(shown[0], CIoViewTrend::KCmdLimitAxis));
  EXPECT_TRUE(has(shown[0], CIoViewTrend::KCmdInterval));
  EXPECT_TRUE(isChecked(checks[0], CIoViewTrend::KCmdDaysFirst));
  EXPECT_FALSE(isChecked(checks[0], 35152));
  EXPECT_TRUE(isChecked(checks[0], CIoViewTrend::KCmdShowLimit));
  EXPECT_TRUE(isChecked(checks[0], CIoViewTrend::KCmdPercentAxis));
  // A name starting with "N" has no limit prices; three days have no interval statistics.
  f.merch->m_StrName = L"N新股";
  f.view.SetTrendDayCountForTest(3);
  f.view.OnRegionRButtonDown(f.view.m_pRegionMain, nullptr, nullptr, nullptr, in.x, in.y);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(has(shown[1], CIoViewTrend::KCmdShowLimit));
  EXPECT_FALSE(has(shown[1], CIoViewTrend::KCmdLimitAxis));
  EXPECT_FALSE(has(shown[1], CIoViewTrend::KCmdInterval));
  EXPECT_TRUE(isChecked(checks[1], 35153));
  EXPECT_FALSE(isChecked(checks[1], CIoViewTrend::KCmdDaysFirst));
  // The X axis and the corners open no menu.
  f.view.OnRegionRButtonDown(f.view.m_pRegionXAxis, nullptr, nullptr, nullptr, in.x, in.y);
  EXPECT_EQ(shown.size(), 2u);
  platform::SetPopupMenuHook(nullptr);
}

TEST(TrendChartTest, ParameterCommandOpensTheDialogThroughTheHook)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  T_IndexParam* volume = f.view.FindIndexByName(L"VOLFS");
  ASSERT_NE(volume, nullptr);
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  ASSERT_GT(sub->GetCurveCount(), 0);
  // The region menu is answered with the parameter command.
  platform::SetPopupMenuHook([](const CMenu&, int, int) { return (UINT)CIoViewTrend::KCmdIndexParams; });
  int asked = 0;
  f.view.m_fnEditParams = [&](CFormularContent*) {
    asked++;
    return FALSE;
  };
  f.view.OnRegionRButtonDown(sub, sub->GetCurve(0), sub->GetCurve(0)->GetNodes(), nullptr, 10, 10);
  platform::SetPopupMenuHook(nullptr);
  EXPECT_EQ(asked, 1);
}

TEST(TrendChartTest, DataWindowTexts)
{
  CTrendFixture f(900, 600, 1);
  f.MorningBars();
  f.Show();
  CGridCtrlSys& grid = f.view.GetNodeInfoGrid();
  CKLine k = TrendBar(TrendAt(14, 9, 45), 10.25f, 1200.0f, 10.1f);
  f.view.UpdateNodeInfoGridValues(k, 10.0f, L"12/14/一", L"09:45", 2);
  EXPECT_EQ(grid.GetItemText(1, 0), CString(L"09:45"));
  EXPECT_EQ(grid.GetItemText(12, 0), CString(L" 金额"));
  EXPECT_NE(grid.GetItemText(3, 0).Find(L"10.25"), -1);
  EXPECT_NE(grid.GetItemText(9, 0).Find(L"2.50%"), -1);
  // A close of 0: no change and no percentage.
  CKLine zero = TrendBar(TrendAt(14, 9, 46), 0.0f, 0.0f);
  f.view.UpdateNodeInfoGridValues(zero, 10.0f, L"12/14/一", L"09:46", 2);
  EXPECT_EQ(grid.GetItemText(7, 0), CString(L" -"));
  EXPECT_EQ(grid.GetItemText(9, 0), CString(L" -"));
  // Between nodes the time goes to the time row.
  f.view.OnCrossNoData(L"10:31", TRUE);
  EXPECT_EQ(grid.GetItemText(1, 0), CString(L"10:31"));
}

TEST(TrendChartTest, FuturesShowOpenInterest)
{
  CTrendFixture f(900, 600, 0);
  f.MorningBars();
  f.Show();
  f.view.InitNodeInfoGrid(&f.view.GetNodeInfoGrid());
  EXPECT_EQ(f.view.GetNodeInfoGrid().GetItemText(12, 0), CString(L" 持仓量"));
}

TEST(TrendChartTest, VolumeSticksColouredByMinuteBuySell)
{
  CTrendFixture f;
  f.MorningBars();
  T_MinuteBS sellers;
  sellers.m_Time = TrendAt(14, 9, 31).GetTime();
  sellers.m_fSellInitiated = 800.0f;
  sellers.m_fBuyInitiated = 200.0f;
  T_MinuteBS buyers;
  buyers.m_Time = TrendAt(14, 9, 32).GetTime();
  buyers.m_fSellInitiated = 100.0f;
  buyers.m_fBuyInitiated = 900.0f;
  f.merch->m_aMinuteBS.Add(sellers);
  f.merch->m_aMinuteBS.Add(buyers);
  f.Show();
  T_IndexParam* volume = f.view.FindIndexByName(L"VOLFS");
  ASSERT_NE(volume, nullptr);
  CNodeSequence* sticks = volume->m_aIndexLines[0].m_pNodesShow;
  ASSERT_GE(sticks->GetSize(), 4);
  EXPECT_EQ(sticks->m_aNodes[1].m_clrNode, CNodeData::KColorClass3);  // sellers: the fall colour
  EXPECT_EQ(sticks->m_aNodes[2].m_clrNode, CNodeData::KColorClass1);  // buyers: the rise colour
  EXPECT_EQ(sticks->m_aNodes[3].m_clrNode, CNodeData::KColorClass2);
}

TEST(TrendChartTest, RenderedChart)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  f.Show();
  f.view.UpdateAxisLayout(FALSE);
  f.view.SetRedrawFlags(0x70000000);
  f.view.DrawChart();
  // The first Y axis asks for the axis widths to fit their texts; then the picture is drawn again.
  charttest::Drain();
  f.view.FitAxisSizes();
  f.view.UpdateAxisLayout(FALSE);
  f.view.SetRedrawFlags(0x70000000);
  f.view.DrawChart();
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "TrendChartStock.png");

  CChartRegion* main = f.view.m_pRegionMain;
  CChartCurve* price = main->GetMainCurve();
  ASSERT_NE(price, nullptr);
  const CArray<CAxisNode, CAxisNode&>& nodes = main->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 240);
  // The middle row of the price axis is the base price, drawn double.
  CArray<CAxisDivide, CAxisDivide&>& yDivides = main->GetYDivides();
  ASSERT_GT(yDivides.GetSize(), 2);
  const int middle = (int)yDivides.GetSize() / 2;
  EXPECT_EQ(yDivides[middle].m_iLineKind, CAxisDivide::ELineDouble);
  EXPECT_EQ(yDivides[middle].m_clrText, RGB(200, 200, 200));
  EXPECT_EQ(yDivides[middle + 1].m_clrText, RGB(255, 60, 60));
  EXPECT_EQ(yDivides[middle - 1].m_clrText, RGB(0, 200, 0));
  // The right axis reads the size of the change from the base, without a sign: the rows mirror each other around a
  // plain 0.00% and their colours tell the side.
  EXPECT_EQ(yDivides[middle].m_StrText2, CString(L"0.00%"));
  for (INT_PTR i = 0; i < yDivides.GetSize(); i++) {
    if (i == middle) continue;
    const CString& pct = yDivides[i].m_StrText2;
    ASSERT_FALSE(pct.IsEmpty());
    EXPECT_NE(pct.Left(1), CString(L"-")) << pct.GetString();
    EXPECT_EQ(pct.Right(1), CString(L"%")) << pct.GetString();
    EXPECT_EQ(pct, yDivides[yDivides.GetSize() - 1 - i].m_StrText2) << pct.GetString();
  }
  // The price line at 09:50 (node 20, 10.20) in the keep colour (the curve maps values into its plot less the
  // line's own pixel, so a few pixels of leeway), the average line (10.10) in the amount colour.
  int y = 0;
  ASSERT_TRUE(price->ValueToY(10.20f, y, TRUE));
  main->RegionToClientY(y);
  const int x = nodes[20].m_iCenterPixel;
  auto near = [&](int px, int py, QRgb want) {
    for (int dy = -3; dy <= 3; dy++)
      if (picture.pixel(px, py + dy) == want) return true;
    return false;
  };
  EXPECT_TRUE(near(x, y, qRgb(250, 250, 250)));
  ASSERT_TRUE(price->ValueToY(10.10f, y, TRUE));
  main->RegionToClientY(y);
  EXPECT_TRUE(near(x, y, qRgb(255, 255, 0)));
  // The "10:00" label sits in the X-axis strip, centred on its node.
  bool found = false;
  for (INT_PTR i = 0; i < main->GetXDivides().GetSize(); i++)
    if (main->GetXDivides()[i].m_StrText == L"10:00") {
      found = true;
      EXPECT_EQ(main->GetXDivides()[i].m_iPosPixel, nodes[30].m_iCenterPixel);
      EXPECT_EQ(main->GetXDivides()[i].m_iLevel, 7);
    }
  EXPECT_TRUE(found);
}

TEST(TrendChartTest, KLineToolsBarTogglesGridAndCrossHair)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  IChartBarView* bar = dynamic_cast<IChartBarView*>(static_cast<CIoViewBase*>(&f.view));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPeriodIndex(), 13);
  EXPECT_TRUE(bar->IsGridLines());
  bar->SetGridLines(FALSE);
  EXPECT_FALSE(bar->IsGridLines());
  EXPECT_FALSE(bar->IsActiveCross());
  bar->SetActiveCross(TRUE);
  EXPECT_TRUE(bar->IsActiveCross());
  EXPECT_TRUE(f.view.GetSubRegions()[0].m_pSubRegionMain->IsActiveCross());
  bar->SetActiveCross(FALSE);
  EXPECT_FALSE(f.view.GetSubRegions()[0].m_pSubRegionMain->IsActiveCross());
  // The time-sharing chart draws its grid whatever the flag: the dotted 10:30 line stays.
  f.view.SetRedrawFlags(0x70000000);
  f.view.DrawChart();
  const QImage picture = charttest::Snapshot(&f.view);
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.m_pRegionMain->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 240);
  const int x = nodes[60].m_iCenterPixel;
  const CRect plot = f.view.m_pRegionMain->GetPlotRect();
  int red = 0;
  for (int y = plot.top + 2; y < plot.bottom - 2; y++)
    if (picture.pixel(x, y) == qRgb(160, 0, 0)) red++;
  EXPECT_GT(red, plot.Height() / 4);
}

TEST(TrendChartTest, ANewMinuteComputesTheIndicatorsFromTheLastBar)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  T_IndexParam* volume = f.view.FindIndexByName(L"VOLFS");
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(volume->m_pRunState, nullptr);
  // The same morning with one minute more: the earlier minutes are unchanged, so the run goes on.
  f.MorningBars(32);
  f.hub.SetServerTimeForTest(TrendAt(14, 10, 1));
  f.view.OnVDataMerchKLineUpdate(f.merch);
  ASSERT_EQ(f.Main()->m_aKLinesFull.GetSize(), 32);
  EXPECT_TRUE(volume->m_pRunState->LastRunWentOn());
  EXPECT_LE(volume->m_pRunState->LastBarsComputed(), 2 * 4);
  ASSERT_GT(volume->m_aIndexLines.GetSize(), 0);
  EXPECT_EQ(volume->m_aIndexLines[0].m_aNodesFull[31].m_fClose, f.Main()->m_aKLinesFull[31].m_fVolume);
}

TEST(TrendChartTest, FromOpenCountsTheModelsSessionsOnTheServerClock)
{
  // The sessions as the model holds them (11:29 and 14:59 the last trading minutes), the hub's server time at
  // 13:10 as the application registers it: 120 morning minutes and 11 of the afternoon.
  CTrendFixture f;
  f.hub.SetServerTimeForTest(TrendAt(14, 13, 10));
  CIoViewBase::SetDocumentViewData(&f.hub);
  CFormularComputeParent::SetServerClock([]() -> int64_t {
    CViewData* hub = CIoViewBase::GetDocumentViewData();
    return hub ? hub->GetServerTime().GetTime() : 0;
  });
  T_MerchNodeUserData view;
  view.m_pMerchNode = f.merch;
  view.m_eTimeIntervalFull = 0;
  CFormularCompute compute;
  compute.SetViewContext(&view);
  EXPECT_EQ(131, compute.fromOpen);
  CFormularComputeParent::SetServerClock(nullptr);
  CIoViewBase::SetDocumentViewData(nullptr);
  compute.SetViewContext(nullptr);
}

namespace {

// Sessions of consecutive trading days (10, 11, 14, ...) for the time axis, oldest first.
std::vector<T_TrendAxisSession> AxisSessions(int days, std::vector<std::pair<int, int>> sessions)
{
  static const int kDays[] = {3, 4, 7, 8, 9, 10, 11, 14};
  std::vector<T_TrendAxisSession> out;
  for (int d = 0; d < days; d++)
    for (auto [open, close] : sessions)
      out.push_back(T_TrendAxisSession{TrendAt(kDays[8 - days + d], 0, 0) + CGmtTimeSpan((int64_t)open * 60),
                                       TrendAt(kDays[8 - days + d], 0, 0) + CGmtTimeSpan((int64_t)close * 60), d});
  return out;
}

struct AxisDivideWant
{
  const wchar_t* text;
  int level;
  int line;
  int format;
};

}  // namespace

TEST(TrendChartTest, TimeAxisCases)
{
  const std::pair<int, int> morning{570, 689};     // 09:30 .. 11:29
  const std::pair<int, int> afternoon{780, 899};   // 13:00 .. 14:59
  struct Case
  {
    const char* name;
    std::vector<T_TrendAxisSession> sessions;
    int days;
    bool freeColumn;
    int nodes;
    std::vector<AxisDivideWant> divides;  // all of them, in order
  };
  const std::vector<Case> cases = {
    {"one session on 240 pixels", AxisSessions(1, {morning}), 1, false, 120,
     {{L"09:30", 1, 1, 0x24}, {L"10:00", 7, 1, 0x25}, {L"10:30", 15, 4, 0x25}, {L"11:00", 7, 1, 0x25},
      {L"11:30", 1, 1, 0x26}}},
    {"a 09:15 open has no division", AxisSessions(1, {{555, 689}}), 1, false, 135,
     {{L"09:30", 15, 4, 0x25}, {L"10:00", 7, 1, 0x25}, {L"10:30", 15, 4, 0x25}, {L"11:00", 7, 1, 0x25},
      {L"11:30", 1, 1, 0x26}}},
    {"three days, hourly dotted rows", AxisSessions(3, {morning, afternoon}), 3, false, 720,
     {{L"12/10", 1, 1, 0x24}, {L"", 15, 4, 0x25}, {L"13:00", 15, 1, 0x25}, {L"", 15, 4, 0x25},
      {L"12/11", 3, 1, 0x25}, {L"", 15, 4, 0x25}, {L"13:00", 15, 1, 0x25}, {L"", 15, 4, 0x25},
      {L"12/14", 3, 1, 0x25}, {L"", 15, 4, 0x25}, {L"13:00", 15, 1, 0x25}, {L"", 15, 4, 0x25},
      {L"15:00", 1, 1, 0x26}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<CAxisNode, CAxisNode&> nodes;
    CArray<CAxisDivide, CAxisDivide&> divides;
    ASSERT_EQ(CIoViewTrend::LayoutTrendXAxis(c.sessions, c.days, false, 0, 240, c.freeColumn, RGB(1, 2, 3), nodes,
                                             divides), 1);
    ASSERT_EQ(nodes.GetSize(), c.nodes);
    EXPECT_EQ(nodes[0].m_iCenterPixel, 0);
    EXPECT_EQ(nodes[c.nodes - 1].m_iCenterPixel, 240);
    ASSERT_EQ((size_t)divides.GetSize(), c.divides.size());
    for (size_t i = 0; i < c.divides.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(divides[i].m_StrText, CString(c.divides[i].text));
      EXPECT_EQ(divides[i].m_iLevel, c.divides[i].level);
      EXPECT_EQ(divides[i].m_iLineKind, c.divides[i].line);
      EXPECT_EQ(divides[i].m_iTextFormat, c.divides[i].format);
      EXPECT_EQ(divides[i].m_clrText, RGB(1, 2, 3));
    }
  }

  // 120 minutes on 240 pixels step 240 / 119 apart; 10:00 (node 30) centred between its edges.
  CArray<CAxisNode, CAxisNode&> nodes;
  CArray<CAxisDivide, CAxisDivide&> divides;
  CIoViewTrend::LayoutTrendXAxis(AxisSessions(1, {morning}), 1, false, 0, 240, false, 0, nodes, divides);
  EXPECT_EQ(divides[1].m_iPosPixel, nodes[30].m_iCenterPixel);
  EXPECT_NEAR(nodes[30].m_iCenterPixel, 30 * 240.0 / 119, 1.0);
  // With the call-auction column the minutes start one step (240 / 120 = 2 pixels) to the right.
  CIoViewTrend::LayoutTrendXAxis(AxisSessions(1, {morning}), 1, false, 0, 240, true, 0, nodes, divides);
  EXPECT_EQ(nodes[0].m_iStartPixel, 2);
  EXPECT_EQ(nodes[0].m_iCenterPixel, 2);
  EXPECT_EQ(nodes[119].m_iCenterPixel, 240);
  EXPECT_FLOAT_EQ(nodes[60].m_fPixelWidth, 2.0f);

  // Eight days: no hourly rows, the later sessions' opens dotted and without text.
  CIoViewTrend::LayoutTrendXAxis(AxisSessions(8, {morning, afternoon}), 8, false, 0, 1600, false, 0, nodes, divides);
  ASSERT_EQ(nodes.GetSize(), 8 * 240);
  ASSERT_EQ(divides.GetSize(), 8 + 8 + 1);
  for (INT_PTR i = 0; i < divides.GetSize(); i++) {
    const CAxisDivide& d = divides[i];
    if (d.m_iLevel == 15) {
      EXPECT_TRUE(d.m_StrText.IsEmpty()) << i;
      EXPECT_EQ(d.m_iLineKind, 4) << i;
    }
  }
  EXPECT_EQ(divides[0].m_StrText, CString(L"12/03"));
  EXPECT_EQ(divides[divides.GetSize() - 1].m_StrText, CString(L"15:00"));
}

TEST(TrendChartTest, SubChartAxisRowsAndLabels)
{
  // A sub-chart of 40 pixels with a line height of 24: 2 rows, 3 labels.
  EXPECT_EQ(CIoViewTrend::SubAxisRows(40, 24), 2);
  EXPECT_EQ(CIoViewTrend::SubAxisRows(10, 24), 2);
  EXPECT_EQ(CIoViewTrend::SubAxisRows(200, 24), 3);
  std::vector<std::pair<float, CString>> values;
  CIoViewTrend::SubAxisValues(0.0f, 600.0f, 2, 2, values);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].second, CString(L"0.00"));
  EXPECT_EQ(values[1].second, CString(L"300.00"));
  EXPECT_EQ(values[2].second, CString(L"600.00"));
  // From 1,000 on the labels lose their decimals.
  CIoViewTrend::SubAxisValues(0.0f, 3000.0f, 2, 2, values);
  EXPECT_EQ(values[0].second, CString(L"0.00"));
  EXPECT_EQ(values[1].second, CString(L"1500"));
  EXPECT_EQ(values[2].second, CString(L"3000"));
}

TEST(TrendChartTest, PriceRangeIsSymmetricAroundTheBase)
{
  // +3 % and -1 % of a previous close of 10.00: the range runs from 9.70 to 10.30.
  CTrendFixture f;
  std::vector<CKLine> bars;
  for (int i = 0; i < 31; i++)
    bars.push_back(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), i == 5 ? 10.3f : i == 20 ? 9.9f : 10.1f,
                            100.0f, 10.1f));
  f.SetMinuteBars(bars);
  f.Show();
  f.view.CalcLayoutRegions(FALSE);
  CChartCurve* price = f.view.m_pRegionMain->GetMainCurve();
  ASSERT_NE(price, nullptr);
  float lo = 0.0f, hi = 0.0f;
  ASSERT_TRUE(price->GetAxisRange(lo, hi));
  EXPECT_FLOAT_EQ(lo, -hi);
  float top = 0.0f, bottom = 0.0f;
  ASSERT_TRUE(price->AxisValueToValue(hi, top));
  ASSERT_TRUE(price->AxisValueToValue(lo, bottom));
  EXPECT_NEAR(top, 10.30f, 1e-4);
  EXPECT_NEAR(bottom, 9.70f, 1e-4);
  // Every curve of the main region shares the range.
  float avgLo = 0.0f, avgHi = 0.0f;
  ASSERT_TRUE(f.view.m_pRegionMain->GetCurve(1)->GetAxisRange(avgLo, avgHi));
  EXPECT_FLOAT_EQ(avgHi, hi);
}

TEST(TrendChartTest, MinuteBuySellRequestsFollowTheOptionAndTheSession)
{
  struct Case
  {
    const char* name;
    const wchar_t* option;
    int hour;
    size_t minuteBS;
    size_t pushes;
  };
  const Case cases[] = {
    {"option off", L"0", 10, 0, 0},
    {"option on, in session", L"1", 10, 1, 1},
    {"option on, after the close", L"1", 16, 1, 0},
    {"any other number is on", L"2", 10, 1, 1},
    {"a text that is no number is off", L"yes", 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", c.option);
    CTrendFixture f;
    f.MorningBars();
    f.Show();
    f.hub.SetServerTimeForTest(TrendAt(14, c.hour, 0));
    f.manager.requests.clear();
    f.view.RequestViewData();
    EXPECT_EQ(f.manager.OfType(ECTReqMinuteBS).size(), c.minuteBS);
    const auto pushes = f.manager.OfType(ECTReqAddPushMinuteBS);
    ASSERT_EQ(pushes.size(), c.pushes);
    if (!pushes.empty()) {
      const auto* push = dynamic_cast<const CMmiReqAddPushMinuteBS*>(pushes[0].req.get());
      ASSERT_NE(push, nullptr);
      EXPECT_EQ(push->m_iMarketId, 1);
      EXPECT_EQ(push->m_StrCode, CString(L"600000"));
    }
  }
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0");
}

TEST(TrendChartTest, RenderedIndexChart)
{
  // The Shanghai composite (market 0) on the same day: a four-digit price axis and the call-auction column.
  CTrendFixture f(900, 600);
  CMerch* index = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"000001", 0, index));
  CMarket* market = index->m_pMarket;
  market->m_iMarketKind = 2;
  market->m_iTimeInit = 510;
  market->m_aOpenCloseTimes.RemoveAll();
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  for (int d : {10, 11, 14, 15}) market->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
  index->m_StrName = L"上证指数";
  index->m_iSaveDec = 2;
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  index->m_pRealtimePrice->m_fPricePrevClose = 3200.0f;
  index->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
  f.hub.SetServerTimeForTest(TrendAt(14, 14, 0));
  auto node = std::make_unique<CMerchKLineNode>();
  node->m_iMarketId = 0;
  node->m_StrCode = L"000001";
  node->m_eKLineTypeBase = EKTBMinute;
  float price = 3200.0f;
  for (int i = 0; i < 180; i++) {
    const int minute = i < 120 ? 570 + i : 780 + (i - 120);
    price += (float)(((i * 37) % 11) - 5) * 0.9f;
    node->m_aKLines.Add(TrendBar(TrendAt(14, 0, 0) + CGmtTimeSpan((int64_t)minute * 60), price,
                                 2.0e6f + (float)((i * 53) % 17) * 1.0e5f, 3200.0f + (price - 3200.0f) * 0.6f));
  }
  index->m_aKLineNodes.push_back(std::move(node));
  f.view.OnVDataMerchChanged(0, L"000001", index);
  EXPECT_TRUE(f.view.IsAuctionAreaShown());
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "TrendChartIndex.png");
  ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), 181);
  // The first minute starts one step right of the plot's left edge.
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.m_pRegionMain->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 240);
  EXPECT_GT(nodes[0].m_iStartPixel, f.view.m_pRegionMain->GetPlotRect().left + 1);
}

namespace {

// The model's day K-lines of 600000, one per listed day (stamped at the day's start).
void SetDayBars(CTrendFixture& f, std::vector<int> days)
{
  auto node = std::make_unique<CMerchKLineNode>();
  node->m_iMarketId = 1;
  node->m_StrCode = L"600000";
  node->m_eKLineTypeBase = EKTBDay;
  for (int d : days) node->m_aKLines.Add(TrendBar(TrendAt(d, 0, 0), 10.0f));
  for (auto it = f.merch->m_aKLineNodes.begin(); it != f.merch->m_aKLineNodes.end(); ++it)
    if ((*it)->m_eKLineTypeBase == EKTBDay) {
      f.merch->m_aKLineNodes.erase(it);
      break;
    }
  f.merch->m_aKLineNodes.push_back(std::move(node));
}

// The days listed by the chart, newest first, as days of the month.
std::vector<int> ListedDays(CIoViewTrend& view)
{
  std::vector<int> out;
  for (INT_PTR i = 0; i < view.GetTrendDayTimes().GetSize(); i++)
    out.push_back(view.GetTrendDayTimes()[i].m_TimeOpen.m_Time.GetDay());
  return out;
}

bool SendKey(CIoViewTrend& view, UINT message, UINT key)
{
  MSG msg{view.GetSafeHwnd(), message, (WPARAM)key, 0};
  return view.PreTranslateMessage(&msg) != FALSE;
}

}  // namespace

TEST(TrendChartTest, DaysChainBackThroughTheDayKLines)
{
  struct Case
  {
    const char* name;
    std::vector<int> dayBars;
    int days;
    std::vector<int> listed;
    CGmtTime requestFrom;
  };
  const Case cases[] = {
    {"today's day K-line present", {10, 11, 14}, 3, {14, 11, 10}, TrendAt(10, 8, 30)},
    {"today's day K-line missing", {10, 11}, 3, {14, 11, 10}, TrendAt(10, 8, 30)},
    {"fewer day K-lines than days", {11}, 5, {14, 11}, TrendAt(11, 8, 30)},
    {"no day K-lines yet", {}, 5, {14}, TrendAt(14, 8, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTrendFixture f;
    f.MorningBars();
    SetDayBars(f, c.dayBars);
    f.Show();
    f.manager.requests.clear();
    f.view.SetTrendDays(c.days, true, true);
    EXPECT_EQ(f.view.GetTrendDayCount(), c.days);
    EXPECT_EQ(ListedDays(f.view), c.listed);
    const auto klines = f.KLineRequests();
    ASSERT_EQ(klines.size(), 2u);
    const auto* minute = dynamic_cast<const CMmiReqMerchKLine*>(klines[1].req.get());
    ASSERT_NE(minute, nullptr);
    EXPECT_EQ(minute->m_eKLineTypeBase, EKTBMinute);
    EXPECT_EQ(minute->m_TimeStart, c.requestFrom);
    EXPECT_EQ(minute->m_TimeEnd, TrendAt(14, 8, 30) + CGmtTimeSpan(0, 23, 59, 59));
    const CString title = f.view.GetMainRegionTitleForTest();
    if (c.listed.size() > 1)
      EXPECT_EQ(title, CString::Formatted(L"浦发银行【最近%d日分时】", (int)c.listed.size()));
    else
      EXPECT_EQ(title, CString(L"浦发银行"));
  }

  // The day K-lines arrive later: the next K-line update extends the list and asks for the older minutes.
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  f.view.SetTrendDays(3, true, true);
  EXPECT_EQ(ListedDays(f.view), std::vector<int>{14});
  f.manager.requests.clear();
  SetDayBars(f, {10, 11});
  f.view.OnVDataMerchKLineUpdate(f.merch);
  EXPECT_EQ(ListedDays(f.view), (std::vector<int>{14, 11, 10}));
  const auto klines = f.KLineRequests();
  ASSERT_EQ(klines.size(), 1u);
  EXPECT_EQ(dynamic_cast<const CMmiReqMerchKLine*>(klines[0].req.get())->m_TimeStart, TrendAt(10, 8, 30));
  // The series spans the three days' minutes.
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行【最近3日分时】"));
}

namespace {

const char kTrendLanguage[] =
    "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
    "<String ResID=\"IoViewTrend_6628_0\" Content=\"%s [session %02d:%02d-%02d:%02d]\"/>"
    "<String ResID=\"IoViewTrend_6643_0\" Content=\"%s [last %d days]\"/>"
    "</StringGroup></Resource></Language></XMLDATA>";
const char kTrendLanguageSetup[] =
    "<XMLDATA><Language Default=\"2052\">"
    "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
    "</Language></XMLDATA>";

// The program's language switched to the file above for the test's length, in a folder of its own.
struct CTrendLanguageScope : CLanguageFileScope
{
  CTrendLanguageScope() : CLanguageFileScope(kTrendLanguage, kTrendLanguageSetup) {}
};

}  // namespace

TEST(TrendChartTest, DayTitlesComeFromTheChosenLanguage)
{
  CTrendLanguageScope language;
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  CTrendFixture f;
  f.MorningBars();
  SetDayBars(f, {10, 11});
  f.Show();
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, '3'));
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行 [last 3 days]"));
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行 [session 09:30-11:30]"));
}

TEST(TrendChartTest, HalfSessionTitleFollowsTheSessionOfTheServerTime)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
  ASSERT_TRUE(f.view.IsHalfSession());
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行 【时间段 09:30--11:30】"));
  // The afternoon's first minute K-line comes: the chart and its title are the afternoon session's.
  f.hub.SetServerTimeForTest(TrendAt(14, 13, 1));
  f.view.OnVDataMerchKLineUpdate(f.merch);
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行 【时间段 13:00--15:00】"));
}

TEST(TrendChartTest, DayKeysAndMenuCommands)
{
  CTrendFixture f;
  f.MorningBars();
  SetDayBars(f, {3, 4, 7, 8, 9, 10, 11});
  f.Show();
  // Alt+0 asks for ten days; Ctrl+Up at ten and Ctrl+Down at one change nothing and are consumed.
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, '0'));
  EXPECT_TRUE(SendKey(f.view, WM_SYSCHAR, '0'));  // the character that follows is swallowed
  EXPECT_EQ(f.view.GetTrendDayCount(), 10);
  {
    platform::detail::KeyModifiersScope ctrl(Qt::ControlModifier);
    EXPECT_TRUE(SendKey(f.view, WM_KEYDOWN, VK_UP));
    EXPECT_EQ(f.view.GetTrendDayCount(), 10);
    EXPECT_TRUE(SendKey(f.view, WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(f.view.GetTrendDayCount(), 9);
  }
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, '1'));
  EXPECT_EQ(f.view.GetTrendDayCount(), 1);
  {
    platform::detail::KeyModifiersScope ctrl(Qt::ControlModifier);
    EXPECT_TRUE(SendKey(f.view, WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(f.view.GetTrendDayCount(), 1);
  }
  // Without Ctrl the arrows are the cross cursor's, not the days'.
  SendKey(f.view, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(f.view.GetTrendDayCount(), 1);
  // F8 is the chart's (the tick chart), ';' only with limit prices.
  EXPECT_TRUE(SendKey(f.view, WM_KEYDOWN, VK_F8));
  EXPECT_TRUE(SendKey(f.view, WM_KEYDOWN, VK_OEM_1));
  f.merch->m_StrName = L"N新股";
  EXPECT_FALSE(SendKey(f.view, WM_KEYDOWN, VK_OEM_1));
  f.merch->m_StrName = L"浦发银行";

  // The menu: 5日分时, then 半场分时 at 10:00 names the morning session; 今日分时 leaves it.
  f.view.OnTrendMenuCommand(35155);
  EXPECT_EQ(f.view.GetTrendDayCount(), 5);
  EXPECT_EQ(f.view.GetTrendDayTimes().GetSize(), 5);
  f.view.OnTrendMenuCommand(35150);
  EXPECT_TRUE(f.view.IsHalfSession());
  EXPECT_EQ(f.view.GetTrendDayCount(), 1);
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行 【时间段 09:30--11:30】"));
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
  EXPECT_FALSE(f.view.IsHalfSession());
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行"));
  // The self-draw tools of the menu choose the program's drawing tool.
  f.view.OnTrendMenuCommand(33498);
  EXPECT_EQ(CSelfDrawState::Instance().GetTool(), 1);
  SelectSelfDrawTool(-1, nullptr);

  // Half-session mode before the day's initialisation time: no session, the title stays.
  f.hub.SetServerTimeForTest(TrendAt(14, 8, 0));
  f.view.SetHalfSession(true);
  EXPECT_EQ(f.view.GetMainRegionTitleForTest(), CString(L"浦发银行"));
}

TEST(TrendChartTest, HistoryDayTitle)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  // 13 December 2026 is a Sunday.
  EXPECT_EQ(f.view.GetHistoryTrendTitle(TrendAt(13, 0, 0)),
            CString(L"历史分时: 浦发银行(600000) 2026年12月13日 星期日  PageUp/Down键查看前后一天分时"));
  f.view.SetHistoryDay(TrendAt(11, 0, 0));
  EXPECT_EQ(f.Main()->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time, TrendAt(11, 9, 30));
  // In history mode the half-session key is not the chart's.
  EXPECT_FALSE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
}

TEST(TrendChartTest, RenderedThreeDayChart)
{
  CTrendFixture f(900, 600);
  std::vector<CKLine> bars;
  float price = 10.0f;
  for (int d : {10, 11, 14})
    for (int m = 0; m < 240; m++) {
      if (d == 14 && m > 30) break;
      const int minute = m < 120 ? 570 + m : 780 + (m - 120);
      price += (float)(((m * 7 + d) % 13) - 6) * 0.002f;
      bars.push_back(TrendBar(TrendAt(d, 0, 0) + CGmtTimeSpan((int64_t)minute * 60), price, 100.0f + (m * 37) % 400,
                              10.0f + (price - 10.0f) * 0.5f));
    }
  f.SetMinuteBars(bars);
  SetDayBars(f, {10, 11});
  f.Show();
  f.view.SetTrendDays(3, true, false);
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
  const QImage picture = charttest::Snapshot(&f.view);
  charttest::SavePng(picture, "TrendChartThreeDays.png");
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.m_pRegionMain->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 720);
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 240 * 2 + 31);
  // The day separators: the second and third days start with a solid division labelled with their date.
  int separators = 0;
  for (INT_PTR i = 0; i < f.view.m_pRegionMain->GetXDivides().GetSize(); i++) {
    const CAxisDivide& d = f.view.m_pRegionMain->GetXDivides()[i];
    if (d.m_StrText == L"12/11" || d.m_StrText == L"12/14") {
      separators++;
      EXPECT_EQ(d.m_iLineKind, 1);
      const int x = d.m_iPosPixel;
      const CRect plot = f.view.m_pRegionMain->GetPlotRect();
      int red = 0;
      for (int y = plot.top + 2; y < plot.bottom - 2; y++)
        if (picture.pixel(x, y) == qRgb(160, 0, 0)) red++;
      EXPECT_GT(red, plot.Height() / 2) << "no separator line at " << x;
    }
  }
  EXPECT_EQ(separators, 2);
}

// ---- overlays ----

namespace {

// Minute bars from 09:30 of the 14th moving linearly from the previous close to close * (1 + change).
std::vector<CKLine> TrendRamp(float prevClose, float change, int count = 31)
{
  std::vector<CKLine> bars;
  for (int i = 0; i < count; i++) {
    const float price = prevClose * (1.0f + change * (float)i / (float)(count - 1));
    bars.push_back(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), price, 100.0f, price));
  }
  return bars;
}

struct CTrendBoxes
{
  CTrendBoxes()
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      shown.push_back({r.text, r.caption});
      return IDOK;
    });
  }
  ~CTrendBoxes() { platform::SetMessageBoxHook(nullptr); }
  std::vector<std::pair<CString, CString>> shown;
};

COLORREF TrendOverlayCurveColour(CTestTrendView& view, CMerch* m)
{
  for (int i = 0; i < view.m_pRegionMain->GetCurveCount(); i++) {
    CChartCurve* c = view.m_pRegionMain->GetCurve(i);
    const auto* data = c->GetNodes() ? static_cast<T_MerchNodeUserData*>(c->GetNodes()->GetUserData()) : nullptr;
    if (data && !data->bMainMerch && data->m_pMerchNode == m) return c->m_clrCurve;
  }
  return (COLORREF)-1;
}

}  // namespace

TEST(TrendChartTest, OverlaysTakeTheirColoursInTurnAndAreLimitedToThree)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  CTrendBoxes boxes;
  CMerch* a = f.Other(L"600001");
  CMerch* b = f.Other(L"600002");
  CMerch* c = f.Other(L"600003");
  CMerch* index = f.Other(L"000001", 0, 3000.0f);

  // The main merchandise is no overlay.
  EXPECT_FALSE(f.view.AddCmpMerch(f.merch, true, false));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, CString(L"叠加品种已经存在"));
  EXPECT_EQ(boxes.shown[0].second, CString(L"提示"));

  EXPECT_TRUE(f.view.AddCmpMerch(a, true, false));
  EXPECT_TRUE(f.view.AddCmpMerch(b, true, false));
  EXPECT_TRUE(f.view.AddCmpMerch(c, true, false));
  EXPECT_EQ(TrendOverlayCurveColour(f.view, a), RGB(0, 150, 84));
  EXPECT_EQ(TrendOverlayCurveColour(f.view, b), RGB(128, 64, 0));
  EXPECT_EQ(TrendOverlayCurveColour(f.view, c), RGB(127, 127, 127));
  EXPECT_EQ(f.view.m_aMerchDatas.GetSize(), 4);
  // Each overlay is attended with the view's kinds and carries its own trading day.
  for (CMerch* m : {a, b, c}) {
    bool attended = false;
    for (INT_PTR i = 0; i < f.view.GetSmartAttendMerchs().GetSize(); i++)
      if (f.view.GetSmartAttendMerchs()[i].m_pMerch == m) attended = true;
    EXPECT_TRUE(attended);
  }
  EXPECT_TRUE(f.view.m_aMerchDatas[1]->m_TrendTradingDayInfo.m_bInit);

  // A fourth is refused, silently without prompt.
  EXPECT_FALSE(f.view.AddCmpMerch(index, true, false));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].first, CString(L"已经超过允许的最大叠加商品数!"));
  EXPECT_EQ(boxes.shown[1].second, CString(L"叠加提示"));
  EXPECT_FALSE(f.view.AddCmpMerch(index, false, false));
  EXPECT_EQ(boxes.shown.size(), 2u);

  // After the second is removed, the next takes entry (3 - 1) mod 3: grey like the third.
  f.view.RemoveCmpMerch(b);
  EXPECT_EQ(f.view.m_aMerchDatas.GetSize(), 3);
  EXPECT_EQ(TrendOverlayCurveColour(f.view, b), (COLORREF)-1);
  EXPECT_TRUE(f.view.AddCmpMerch(index, false, false));
  EXPECT_EQ(TrendOverlayCurveColour(f.view, index), RGB(127, 127, 127));

  // Clearing leaves the main record and the main merchandise's attend entry only.
  f.view.ClearCmpMerchs();
  EXPECT_EQ(f.view.m_aMerchDatas.GetSize(), 1);
  EXPECT_EQ(f.view.m_pRegionMain->GetCurveCount(), 2);
  ASSERT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 1);
  EXPECT_EQ(f.view.GetSmartAttendMerchs()[0].m_pMerch, f.merch);
}

TEST(TrendChartTest, OverlayIsScaledOnItsOwnBase)
{
  // The main merchandise 1 % down, the overlay (of another price level) 2 % up: -2 % .. +2 %.
  CTrendFixture f;
  f.SetMinuteBars(TrendRamp(10.0f, -0.01f));
  f.Show();
  CMerch* index = f.Other(L"600001", 1, 30.0f);
  f.SetMinuteBarsOf(index, TrendRamp(30.0f, 0.02f));
  ASSERT_TRUE(f.view.AddCmpMerch(index, false, false));
  f.view.OnVDataMerchKLineUpdate(index);
  T_MerchNodeUserData* overlay = f.view.m_aMerchDatas[1];
  ASSERT_EQ(overlay->m_pKLinesShow->GetSize(), 31);
  f.view.CalcLayoutRegions(FALSE);
  CChartCurve* price = f.view.m_pRegionMain->GetMainCurve();
  float lo = 0.0f, hi = 0.0f;
  ASSERT_TRUE(price->GetAxisRange(lo, hi));
  float top = 0.0f, bottom = 0.0f;
  ASSERT_TRUE(price->AxisValueToValue(hi, top));
  ASSERT_TRUE(price->AxisValueToValue(lo, bottom));
  EXPECT_NEAR(top, 10.20f, 1e-3);
  EXPECT_NEAR(bottom, 9.80f, 1e-3);
}

TEST(TrendChartTest, NewMinuteOnScreenRefreshesTheOverlays)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  CMerch* index = f.Other(L"600001", 1, 30.0f);
  f.SetMinuteBarsOf(index, TrendRamp(30.0f, 0.02f));
  ASSERT_TRUE(f.view.AddCmpMerch(index, false, false));
  f.view.OnVDataMerchKLineUpdate(index);
  const HWND hwnd = f.view.GetSafeHwnd();
  auto overlayRefreshArmed = [&] {
    for (const auto& t : platform::GetWindowTimers(hwnd))
      if (t.id == 45535) return t.elapse == 50u;
    return false;
  };
  if (overlayRefreshArmed()) platform::FireWindowTimer(hwnd, 45535);
  ASSERT_FALSE(overlayRefreshArmed());
  const struct
  {
    const char* what;
    int minute;  // server time 10:mm, one bar per minute from 09:30
    bool armed;
  } steps[] = {
      {"the same minutes again", 0, false},
      {"a new last minute", 1, true},
      {"a new last minute again", 2, true},
      {"nothing new", 2, false},
  };
  for (const auto& step : steps) {
    f.hub.SetServerTimeForTest(TrendAt(14, 10, step.minute));
    f.MorningBars(31 + step.minute);
    f.view.OnVDataMerchKLineUpdate(f.merch);
    EXPECT_EQ(overlayRefreshArmed(), step.armed) << step.what;
    if (step.armed) {
      EXPECT_TRUE(platform::FireWindowTimer(hwnd, 45535)) << step.what;
    }
    EXPECT_FALSE(overlayRefreshArmed()) << step.what;
  }
}

TEST(TrendChartTest, ChosenOverlayIsAddedAndRequested)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  CMerch* a = f.Other(L"600001");
  int asked = 0;
  CMerch* current = nullptr;
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch* shown, CWnd*) {
    asked++;
    current = shown;
    out.Add(a);
    return 1;
  });
  f.manager.requests.clear();
  f.view.SendMessage(WM_COMMAND, 46003, 0);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(current, f.merch);
  ASSERT_EQ(f.view.m_aMerchDatas.GetSize(), 2);
  EXPECT_EQ(f.view.m_aMerchDatas[1]->m_pMerchNode, a);
  // Its day K-lines (two for one day) and its minute K-lines.
  int days = 0, minutes = 0;
  for (const hubtest::SentRequest& s : f.manager.requests) {
    if (s.type != ECTReqMerchKLine) continue;
    auto* k = static_cast<CMmiReqMerchKLine*>(s.req.get());
    if (k->m_StrCode != L"600001") continue;
    if (k->m_eKLineTypeBase == EKTBDay) {
      days++;
      EXPECT_EQ(k->m_iCount, 2);
    } else {
      minutes++;
    }
  }
  EXPECT_EQ(days, 1);
  EXPECT_GE(minutes, 1);

  // A cancelled choice adds nothing.
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>&, int, CMerch*, CWnd*) { return 0; });
  f.view.OnTrendMenuCommand(46003);
  CDlgChooseStockVar::SetChooseHook(nullptr);
  EXPECT_EQ(f.view.m_aMerchDatas.GetSize(), 2);
}

TEST(TrendChartTest, OverlayOfAHistoryTrendShowsTheSamePastDay)
{
  CTrendFixture f;
  f.MorningBars();
  f.view.SetHistoryDay(TrendAt(11, 0, 0));
  f.Show();
  CMerch* a = f.Other(L"600001");
  ASSERT_TRUE(f.view.AddCmpMerch(a, false, false));
  const CGmtTime day = f.view.m_aMerchDatas[1]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
  EXPECT_EQ(day.GetDay(), 11);
  EXPECT_EQ(day.GetHour(), 9);
  EXPECT_EQ(day.GetMinute(), 30);
}

TEST(TrendChartTest, RenderedThreeOverlays)
{
  CTrendFixture f(900, 600);
  f.SetMinuteBars(TrendRamp(10.0f, 0.0f));
  f.Show();
  const float changes[3] = {0.02f, -0.02f, 0.01f};
  const wchar_t* codes[3] = {L"600001", L"600002", L"600003"};
  for (int i = 0; i < 3; i++) {
    CMerch* m = f.Other(codes[i]);
    f.SetMinuteBarsOf(m, TrendRamp(10.0f, changes[i]));
    ASSERT_TRUE(f.view.AddCmpMerch(m, false, false));
    f.view.OnVDataMerchKLineUpdate(m);
  }
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
  const QImage picture = charttest::Snapshot(&f.view);
  charttest::SavePng(picture, "TrendChartOverlays.png");
  // Each line in its colour near its last node.
  const COLORREF colours[3] = {RGB(0, 150, 84), RGB(128, 64, 0), RGB(127, 127, 127)};
  for (int i = 0; i < 3; i++) {
    CNodeSequence* nodes = f.view.m_aMerchDatas[i + 1]->m_pKLinesShow;
    ASSERT_EQ(nodes->GetSize(), 31);
    const CNodeData& last = nodes->m_aNodes[29];
    CChartCurve* curve = nullptr;
    for (int c = 0; c < f.view.m_pRegionMain->GetCurveCount(); c++)
      if (f.view.m_pRegionMain->GetCurve(c)->GetNodes() == nodes) curve = f.view.m_pRegionMain->GetCurve(c);
    ASSERT_NE(curve, nullptr);
    int y = 0;
    ASSERT_TRUE(curve->ValueToY(last.m_fClose, y, TRUE)) << i;
    f.view.m_pRegionMain->RegionToClientY(y);
    const int x = f.view.m_pRegionMain->GetXAxisNodes()[29].m_iCenterPixel;
    const QRgb want = qRgb(GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]));
    int hits = 0;
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -3; dy <= 3; dy++)
        if (picture.pixel(x + dx, y + dy) == want) hits++;
    EXPECT_GT(hits, 0) << "overlay " << i << " at " << x << "," << y;
  }
}

// ---- the expanded trend view ----

namespace {

class CTestExpTrendView : public CIoViewExpTrend
{
public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override
  {
    if (CIoViewExpTrend::OnCreate(lpCreateStruct) == -1) return -1;
    SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    SetIoViewColor(ESCText, RGB(192, 192, 192));
    SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    SetIoViewColor(ESCKLineKeep, RGB(250, 250, 250));
    SetIoViewColor(ESCAmount, RGB(255, 255, 0));
    SetIoViewColor(ESCRise, RGB(255, 60, 60));
    SetIoViewColor(ESCFall, RGB(0, 200, 0));
    SetIoViewColor(ESCKeep, RGB(200, 200, 200));
    SetIoViewColor(ESCVolume, RGB(200, 200, 0));
    SetIoViewColor(ESCXCoordinate, RGB(180, 180, 180));
    return 0;
  }
  using CIoViewExpTrend::m_aMerchDatas;
  int IsRightYEnabledForTest() const { return m_bEnableRightY; }
};

// Stocks of markets 1 and 1004, the indices 000001 (market 0) and, when asked, 399001 and 399101 (market 1000),
// at 10:00 of the trading day.
struct CExpTrendFixture
{
  explicit CExpTrendFixture(bool withShenzhenIndices, int cy = 400) : hub(&manager, nullptr, nullptr, nullptr)
  {
    std::map<int, std::vector<CString>> markets = {{1, {L"600000", L"600001"}}, {0, {L"000001"}}, {1004, {L"300001"}}};
    if (withShenzhenIndices) markets[1000] = {L"399001", L"399101"};
    hubtest::BuildModel(hub.m_MerchManager, markets);
    for (int id : {0, 1, 1000, 1004}) {
      CMarket* market = nullptr;
      if (!hub.m_MerchManager.FindMarket(id, market) || !market) continue;
      market->m_iMarketKind = 1;
      market->m_iTimeInit = 510;
      market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
      market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
      for (int d : {10, 11, 14, 15}) market->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
    }
    hub.SetServerTimeForTest(TrendAt(14, 10, 0));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, 800, cy));
  }
  ~CExpTrendFixture() { view.SetViewData(nullptr); }
  CMerch* Find(const wchar_t* code, int market)
  {
    CMerch* m = nullptr;
    hub.m_MerchManager.FindMerch(code, market, m);
    return m;
  }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestExpTrendView view;
};

}  // namespace

TEST(TrendChartTest, ExpandedViewShowsTheIndexOfTheGroupsMerchandise)
{
  struct Case
  {
    const char* name;
    bool shenzhen;
    const wchar_t* code;
    int market;
    const wchar_t* index;
    int indexMarket;
  };
  const Case cases[] = {
      {"a Shanghai stock", true, L"600000", 1, L"399001", 1000},
      {"a stock of market 1004", true, L"300001", 1004, L"399101", 1000},
      {"without the Shenzhen indices", false, L"600000", 1, L"000001", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CExpTrendFixture f(c.shenzhen);
    CMerch* stock = f.Find(c.code, c.market);
    ASSERT_NE(stock, nullptr);
    f.view.OnVDataMerchChanged(c.market, c.code, stock);
    EXPECT_EQ(f.view.GetSrcMerch(), stock);
    ASSERT_NE(f.view.GetMerch(), nullptr);
    EXPECT_EQ(f.view.GetMerch()->m_StrCode, CString(c.index));
    EXPECT_EQ(f.view.GetMerch()->m_iMarketId, c.indexMarket);
    ASSERT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 1);
    EXPECT_EQ(f.view.GetSmartAttendMerchs()[0].m_pMerch, f.view.GetMerch());
    // The page writes the view under its own name.
    EXPECT_EQ(CIoViewManager::GetIoViewString(&f.view), CString(L"IoViewExpTrend"));
    // No button bar, no page lines of its own, no breadth curves: the chart fills the client area.
    EXPECT_EQ(f.view.GetTrendBtns().GetSize(), 0);
    CRect client;
    CRect view;
    f.view.GetClientRect(&client);
    f.view.GetViewRect(&view);
    EXPECT_EQ(view, client);
    EXPECT_EQ(f.view.GetXmlExtraElements(), CString());
    EXPECT_EQ(f.view.GetGeneralNormalCurve(), nullptr);
    EXPECT_FALSE(f.view.RequestTrendBtnData());
  }
}

TEST(TrendChartTest, ExpandedViewRequestsFollowsItsGroupAndRefusesOverlays)
{
  CExpTrendFixture f(true);
  CMerch* a = f.Find(L"600000", 1);
  CMerch* b = f.Find(L"600001", 1);
  f.view.OnVDataMerchChanged(1, L"600000", a);
  CMerch* index = f.view.GetMerch();
  ASSERT_NE(index, nullptr);

  // Its three requests: two day K-lines, the price and the day's minutes (from the initialisation to the end).
  f.manager.requests.clear();
  f.view.RequestViewData();
  const std::vector<hubtest::SentRequest> klines = f.manager.OfType(ECTReqMerchKLine);
  ASSERT_EQ(klines.size(), 2u);
  auto* days = static_cast<CMmiReqMerchKLine*>(klines[0].req.get());
  EXPECT_EQ(days->m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(days->m_iCount, 2);
  EXPECT_EQ(days->m_StrCode, CString(L"399001"));
  auto* minutes = static_cast<CMmiReqMerchKLine*>(klines[1].req.get());
  EXPECT_EQ(minutes->m_eKLineTypeBase, EKTBMinute);
  EXPECT_EQ(minutes->m_eReqType, ERTTimeRange);
  EXPECT_EQ(minutes->m_TimeStart, TrendAt(14, 8, 30));

  // A second stock of the same market changes the group's merchandise only.
  f.view.OnVDataMerchChanged(1, L"600001", b);
  EXPECT_EQ(f.view.GetSrcMerch(), b);
  EXPECT_EQ(f.view.GetMerch(), index);

  // No overlays, also not the automatic index overlay.
  EXPECT_FALSE(f.view.AddCmpMerch(a, false, true));
  f.view.SetAutoCmpExp(TRUE, FALSE);
  EXPECT_EQ(f.view.m_aMerchDatas.GetSize(), 1);

  // PageDown steps from the group's merchandise: after 600000 comes 600001.
  f.view.OnVDataMerchChanged(1, L"600000", a);
  EXPECT_EQ(f.view.GetPageStepMerch(), a);
  EXPECT_EQ(f.view.GetNextMerch(f.view.GetPageStepMerch(), FALSE), b);
}

TEST(TrendChartTest, ExpandedViewIgnoresTheVolumeColourSwitchAndHasNoIndicatorButton)
{
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"1");
  {
    CExpTrendFixture f(true);
    EXPECT_TRUE(f.view.GetTrendIndexName().IsEmpty());
    f.view.OnVDataMerchChanged(1, L"600000", f.Find(L"600000", 1));
    ASSERT_NE(f.view.GetMerch(), nullptr);
    f.manager.requests.clear();
    // What the switch of 颜色区分显示成交量 sends to every window of the frame.
    f.view.SendMessage(KMsgChartRedoKLineUpdate, 0, 0);
    EXPECT_TRUE(f.manager.OfType(ECTReqMinuteBS).empty());
    EXPECT_TRUE(f.manager.OfType(ECTReqAddPushMinuteBS).empty());
  }
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0");
}

TEST(TrendChartTest, ExpandedViewTakesTheIndexPriceWithoutRedrawing)
{
  CExpTrendFixture f(true);
  f.view.OnVDataMerchChanged(1, L"600000", f.Find(L"600000", 1));
  CMerch* index = f.view.GetMerch();
  ASSERT_NE(index, nullptr);
  ASSERT_FALSE(f.view.m_aMerchDatas.IsEmpty());
  T_TrendTradingDayInfo& day = f.view.m_aMerchDatas[0]->m_TrendTradingDayInfo;
  ASSERT_TRUE(day.m_bInit);
  EXPECT_EQ(day.m_fPricePrevClose, 0.0f);
  // The redraw the merchandise change asked for is done.
  platform::FireWindowTimer(f.view.GetSafeHwnd(), 102);
  f.manager.requests.clear();
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  index->m_pRealtimePrice->m_fPricePrevClose = 10083.93f;
  index->m_pRealtimePrice->m_fPriceNew = 10076.76f;
  index->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
  f.view.OnVDataRealtimePriceUpdate(index);
  EXPECT_FLOAT_EQ(day.m_fPricePrevClose, 10083.93f);
  bool redraw = false;
  for (const auto& timer : platform::GetWindowTimers(f.view.GetSafeHwnd())) redraw = redraw || timer.id == 102;
  EXPECT_FALSE(redraw);
  EXPECT_TRUE(f.manager.requests.empty());
}

TEST(TrendChartTest, ExpandedViewKeepsItsOwnMenuCommandsAndFlags)
{
  CExpTrendFixture f(true);
  CMerch* a = f.Find(L"600000", 1);
  f.view.OnVDataMerchChanged(1, L"600000", a);
  ASSERT_NE(f.view.GetMainRegion(), nullptr);
  // No range drag on its main region (no interval statistics); its curves can be picked.
  EXPECT_EQ(f.view.GetMainRegion()->GetFlags() & 0x8000, 0u);
  ASSERT_NE(f.view.GetMainRegion()->GetMainCurve(), nullptr);
  EXPECT_EQ(f.view.GetMainRegion()->GetMainCurve()->m_iFlag & CChartCurve::KNeverPicked, 0u);
  // The region menu is not the time-sharing chart's menu 416.
  std::vector<UINT> ids;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    std::function<void(const CMenu&)> walk = [&](const CMenu& m) {
      for (int i = 0; i < m.GetMenuItemCount(); i++) {
        if (CMenu* sub = m.GetSubMenu(i)) walk(*sub);
        else ids.push_back(m.GetMenuItemID(i));
      }
    };
    walk(menu);
    return 0u;
  });
  const CPoint in = f.view.GetMainRegion()->GetPlotRect().CenterPoint();
  f.view.OnRegionRButtonDown(f.view.GetMainRegion(), nullptr, nullptr, nullptr, in.x, in.y);
  platform::SetPopupMenuHook(nullptr);
  for (UINT id : {35151u, 46003u, 46008u, 46051u}) EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
  // The commands of the time-sharing chart it does not keep change nothing: 百分比坐标, 显示涨跌停价.
  const int rightY = f.view.IsRightYEnabledForTest();
  const BOOL limits = f.view.IsShowRiseFallMax();
  f.view.SendMessage(WM_COMMAND, CIoViewTrend::KCmdPercentAxis, 0);
  f.view.SendMessage(WM_COMMAND, CIoViewTrend::KCmdShowLimit, 0);
  EXPECT_EQ(f.view.IsRightYEnabledForTest(), rightY);
  EXPECT_EQ(f.view.IsShowRiseFallMax(), limits);
}

namespace {

// The index 399001 (shown for 600000) with the minutes 09:30 .. 10:00 of the 14th, drawn.
CMerch* DrawExpandedDay(CExpTrendFixture& f)
{
  CMerch* index = f.Find(L"399001", 1000);
  index->m_iSaveDec = 2;
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  index->m_pRealtimePrice->m_fPricePrevClose = 10000.0f;
  index->m_pRealtimePrice->m_fPriceNew = 10040.0f;
  auto node = std::make_unique<CMerchKLineNode>();
  node->m_iMarketId = 1000;
  node->m_StrCode = L"399001";
  node->m_eKLineTypeBase = EKTBMinute;
  for (int i = 0; i < 31; i++)
    node->m_aKLines.Add(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 10000.0f + 2.0f * i,
                                 2.0e7f + 1.0e6f * (i % 7)));
  index->m_aKLineNodes.push_back(std::move(node));
  f.view.OnVDataMerchChanged(1, L"600000", f.Find(L"600000", 1));
  charttest::DrawFitted(f.view);
  return index;
}

}  // namespace

TEST(TrendChartTest, RenderedExpandedViewWithASmallVolumeChart)
{
  CExpTrendFixture f(true, 190);
  CMerch* index = DrawExpandedDay(f);
  ASSERT_EQ(f.view.GetMerch(), index);
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "ExpTrendSmallVolume.png");
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  const int height = sub->GetPlotRect().Height();
  EXPECT_LT(height, 80);
  // Every row of the small sub-chart's value axis keeps its label: the top one hangs below its line (the title
  // band is lower than half a line), the others are centred on theirs.
  CArray<CAxisDivide, CAxisDivide&>& divides = sub->GetYDivides();
  ASSERT_GE(divides.GetSize(), 3);
  for (INT_PTR i = 0; i < divides.GetSize(); i++) {
    EXPECT_FALSE(divides[i].m_StrText.IsEmpty()) << i;
    EXPECT_EQ(divides[i].m_iTextFormat, i + 1 == divides.GetSize() ? 0x22 : 0x26) << i;
  }
  // The right axis of the expanded view keeps the sign of its percentages.
  CArray<CAxisDivide, CAxisDivide&>& prices = f.view.GetMainRegion()->GetYDivides();
  ASSERT_GT(prices.GetSize(), 2);
  EXPECT_EQ(prices[0].m_StrText2.Left(1), CString(L"-"));
}

// The volume sub-chart of the expanded view is drawn plainly, that of the time-sharing chart in its compact
// form. With a title band of a few pixels (less than half a text line and 6) the time-sharing chart leaves out
// the line along the plot's top and a grid line just under it, starts its vertical lines at the band's top,
// keeps the curve names out of the title and writes the values on the right axis too; the expanded view draws
// the top line and every grid line, starts its vertical lines at the plot's top, keeps the curve names and
// leaves its right axis empty.
TEST(TrendChartTest, SubChartOfTheExpandedViewIsDrawnPlainly)
{
  CExpTrendFixture e(true, 400);
  DrawExpandedDay(e);
  CTrendFixture t(800, 400);
  t.MorningBars();
  t.Show();
  charttest::DrawFitted(t.view);

  struct Case
  {
    const char* name;
    CIoViewTrend* view;
    const char* png;
    bool compact;
  };
  const Case cases[] = {{"time-sharing chart", &t.view, "TrendSubChartCompact.png", true},
                        {"expanded view", &e.view, "ExpTrendSubChartPlain.png", false}};
  const QRgb line = qRgb(160, 0, 0);
  const QRgb back = qRgb(0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage picture = charttest::Snapshot(c.view);
    ASSERT_FALSE(picture.isNull());
    charttest::SavePng(picture, c.png);
    ASSERT_EQ(c.view->GetSubRegions().GetSize(), 1);
    CChartRegion* sub = c.view->GetSubRegions()[0].m_pSubRegionMain;
    const CRect P = sub->GetPlotRect();
    const int band = sub->GetRect().top;
    ASSERT_LT(band, P.top) << "a title band of a few pixels";
    ASSERT_LT(sub->GetTopMargin(), 12);

    EXPECT_EQ((sub->GetFlags() & CChartRegion::KNoCurveTitles) != 0, c.compact);

    // The plot's top row: a solid line, or only the crossing dotted lines.
    auto lit = [&](int y) {
      int n = 0;
      for (int x = P.left + 1; x < P.right; x++)
        if (picture.pixel(x, y) == line) n++;
      return n;
    };
    const int width = P.Width() - 1;
    if (c.compact)
      EXPECT_LT(lit(P.top), width / 10);
    else
      EXPECT_GT(lit(P.top), width * 9 / 10);
    // A grid line one or two pixels under the top: dotted in the expanded view, left out in the other.
    for (INT_PTR i = 0; i < sub->GetYDivides().GetSize(); i++) {
      const CAxisDivide& d = sub->GetYDivides()[i];
      if (d.m_iPosPixel <= P.top || d.m_iPosPixel > P.top + 2 || d.m_iLineKind != CAxisDivide::ELineDotted) continue;
      if (c.compact)
        EXPECT_LT(lit(d.m_iPosPixel), width / 10) << d.m_iPosPixel;
      else
        EXPECT_GT(lit(d.m_iPosPixel), width * 4 / 10) << d.m_iPosPixel;
    }

    // The vertical lines of the hours: from the band's top, or from the plot's top (the band's first row is the
    // main region's bottom line).
    const CArray<CAxisDivide, CAxisDivide&>& hours = c.view->GetMainRegion()->GetXDivides();
    int verticals = 0;
    for (INT_PTR i = 1; i + 1 < hours.GetSize(); i++) {
      if (hours[i].m_iLineKind != CAxisDivide::ELineDotted) continue;
      const int x = hours[i].m_iPosPixel;
      verticals++;
      int above = 0;
      for (int y = band + 1; y < P.top; y++)
        if (picture.pixel(x, y) == line) above++;
      if (c.compact)
        EXPECT_GT(above, 0) << x;
      else
        EXPECT_EQ(above, 0) << x;
    }
    EXPECT_GT(verticals, 2);

    // The right axis of the sub-chart: its values, or nothing at all.
    CChartRegion* right = c.view->GetSubRegions()[0].m_pSubRegionYRight;
    const CRect R = right->GetPlotRect();
    ASSERT_GT(R.Width(), 6);
    int ink = 0;
    for (int y = P.top; y < P.bottom; y++)
      for (int x = R.left + 3; x < R.right - 3; x++)
        if (picture.pixel(x, y) != back) ink++;
    if (c.compact)
      EXPECT_GT(ink, 20);
    else
      EXPECT_EQ(ink, 0);
  }
}

TEST(TrendChartTest, AlignTipLineCases)
{
  struct Case
  {
    const wchar_t* label;
    const wchar_t* value;
    bool pad;
    int spaces;  // -1: one space after a wide label
  };
  const Case cases[] = {
      {L"MA", L"均线", true, 22},                  // 2 + 22 + 4 = 28 columns
      {L"MACD", L"", true, 24},                   // an empty value still padded
      {L"MACD", L"", false, 0},                   // ... but not without pad
      {L"KDJ", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 0},  // together wider than 28: no spaces
      {L"ABCDEFGHIJKLMN", L"x", true, -1},        // a label of 14 columns
      {L"七个宽字符标签", L"x", true, -1},          // seven wide characters are 14 columns
  };
  for (const Case& c : cases) {
    const CString out = AlignTipLine(c.label, c.value, c.pad);
    const CString label(c.label);
    const CString value(c.value);
    CString expected = label;
    if (c.spaces < 0)
      expected += L" ";
    else
      for (int i = 0; i < c.spaces; i++) expected += L" ";
    expected += value;
    EXPECT_EQ(out, expected) << c.spaces;
  }
  EXPECT_EQ(TipTextColumns(L"MA均线"), 6);
}

// ---- trend buttons and side data ------------------------------------------------------------------------------

namespace {

std::vector<E_TrendBtnType> ShownButtonTypes(const CIoViewTrend& view)
{
  std::vector<E_TrendBtnType> out;
  for (INT_PTR i = 0; i < view.GetTrendBtns().GetSize(); i++) out.push_back(view.GetTrendBtns()[i].m_eType);
  return out;
}

// Clicks the centre of a button of the bar.
void ClickTrendButton(CIoViewTrend& view, int index)
{
  const CRect rc = view.GetTrendBtns()[index].m_rcBtn;
  view.OnLButtonDown(0, rc.CenterPoint());
}

}  // namespace

TEST(TrendChartTest, ButtonsFollowTheMerchandiseKind)
{
  struct Case
  {
    const char* name;
    int kind;
    std::vector<E_TrendBtnType> buttons;
  };
  const Case cases[] = {
      {"mainland stock", 1, {ETBVolume, ETBIndex, ETBVolRatio, ETBBuySellForce, ETBAuction}},
      {"index", 3, {ETBVolume, ETBIndex, ETBLongShort, ETBRiseFall}},
      {"kind 0", 0, {ETBVolume, ETBIndex}},
      {"kind 2 takes the catalogue of 15", 2, {ETBVolume, ETBIndex}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTrendFixture f(900, 600, c.kind);
    f.MorningBars();
    f.Show();
    EXPECT_EQ(ShownButtonTypes(f.view), c.buttons);
    // The bar: 17 pixels at the bottom, the regions above it, the first button 11 pixels wider than its text.
    CRect client;
    f.view.GetClientRect(&client);
    const CRect first = f.view.GetTrendBtns()[0].m_rcBtn;
    EXPECT_EQ(first.bottom, client.bottom);
    EXPECT_EQ(first.Height(), 17);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(f.view.GetTrendBtns()[1].m_rcBtn.left, first.right);
    CRect view;
    f.view.GetViewRect(&view);
    EXPECT_EQ(view.bottom, client.bottom - 17);
    // The second button is chosen and remembered under the real kind.
    ClickTrendButton(f.view, 1);
    EXPECT_EQ(f.view.GetTrendBtnCur(), 1);
    ASSERT_EQ(f.view.GetTrendBtnCurMap().count(c.kind), 1u);
    EXPECT_EQ(f.view.GetTrendBtnCurMap().at(c.kind), 1);
  }
  EXPECT_EQ(GetTrendBtnName(9), CString());
  EXPECT_EQ(GetTrendBtnName(-1), CString());
  EXPECT_EQ(GetTrendBtnName(8), CString(L"价格模型"));
}

TEST(TrendChartTest, ButtonClicksChangeTheSecondSubChart)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  f.manager.requests.clear();

  // 量比: a second sub-chart with its one side curve, the trend-index request and its push.
  ClickTrendButton(f.view, 2);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CChartRegion* second = f.view.GetSubRegions()[1].m_pSubRegionMain;
  ASSERT_EQ(second->GetCurveCount(), 1);
  EXPECT_EQ(second->GetCurve(0)->GetNodes()->m_StrName, CString(L"量比"));
  EXPECT_EQ(f.manager.OfType(ECTReqMerchTrendIndex).size(), 1u);
  EXPECT_EQ(f.manager.OfType(ECTReqAddPushMerchTrendIndex).size(), 1u);
  CString leading;
  EXPECT_TRUE(f.view.GetRegionLeadingTitle(second, leading));
  EXPECT_EQ(leading, CString(L"量比"));

  // Clicking the chosen button again asks nothing.
  f.manager.requests.clear();
  ClickTrendButton(f.view, 2);
  EXPECT_TRUE(f.manager.requests.empty());

  // 买卖力道: three curves, the third the sticks without a name.
  ClickTrendButton(f.view, 3);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  second = f.view.GetSubRegions()[1].m_pSubRegionMain;
  ASSERT_EQ(second->GetCurveCount(), 3);
  EXPECT_EQ(second->GetCurve(2)->GetNodes()->m_StrName, CString());
  EXPECT_NE(f.view.FindTrendSideCurve(6), nullptr);
  EXPECT_EQ(f.view.FindTrendSideCurve(5), nullptr);

  // 指标: the chosen sub-chart formula of the library in the second sub-chart.
  ClickTrendButton(f.view, 1);
  ASSERT_FALSE(f.view.GetTrendIndexName().IsEmpty());
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CStringArray names;
  second = f.view.GetSubRegions()[1].m_pSubRegionMain;
  ASSERT_GT(second->GetCurveCount(), 0);
  EXPECT_EQ(f.view.GetTrendIndexNameMap().at(1), f.view.GetTrendIndexName());

  // 成交量: the second sub-chart goes, with its indicator, and the trend-index push is no longer renewed.
  const INT_PTR indexCount = f.Main()->aIndexs.GetSize();
  ClickTrendButton(f.view, 0);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_EQ(f.Main()->aIndexs.GetSize(), indexCount - 1);
  EXPECT_FALSE(f.view.RequestTrendBtnPush());

  // A click right of the last button is the chart's.
  const CRect last = f.view.GetTrendBtns()[f.view.GetTrendBtns().GetSize() - 1].m_rcBtn;
  f.view.OnLButtonDown(0, CPoint(last.right + 20, last.CenterPoint().y));
  EXPECT_EQ(f.view.GetTrendBtnCur(), 0);
}

TEST(TrendChartTest, AuctionButtonIsAOneDayPicture)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  f.view.SetTrendDays(3, true, false);
  ClickTrendButton(f.view, 4);
  EXPECT_EQ(f.view.GetTrendDayCount(), 1);
  EXPECT_EQ(f.view.GetCurTrendBtnType(), ETBAuction);
  // The caption shows even with the volume sub-chart alone.
  EXPECT_EQ(f.view.GetCurTrendBtnName(), CString(L"竞价图"));
  f.view.SetTrendDays(3, true, false);
  EXPECT_EQ(f.view.GetTrendBtnCur(), 0);
}

TEST(TrendChartTest, HistoryModeHidesTheBarButKeepsTheButtons)
{
  CTrendFixture f;
  f.MorningBars();
  f.view.SetHistoryDay(TrendAt(11, 0, 0));
  f.Show();
  ASSERT_EQ(f.view.GetTrendBtns().GetSize(), 5);
  EXPECT_EQ(f.view.GetTrendBtns()[0].m_rcBtn.Height(), 0);
  CRect client;
  CRect view;
  f.view.GetClientRect(&client);
  f.view.GetViewRect(&view);
  EXPECT_EQ(view, client);
}

TEST(TrendChartTest, ButtonXmlLines)
{
  const char* xml =
      "<IoView>"
      "<TrendMerchType type=\"1\" BtnIndex=\"3\" />"
      "<TrendMerchType type=\"3\" IndexName=\"A&amp;B\" />"
      "<TrendMerchType BtnIndex=\"2\" />"
      "<TrendRegions>"
      "<TrendRegion region=\"1\" regionHeightRadio=\"0.25\" />"
      "<TrendRegion region=\"2\" regionHeightRadio=\"1\" />"
      "<TrendRegion region=\"3\" regionHeightRadio=\"-0.2\" />"
      "<TrendRegion region=\"4\" regionHeightRadio=\"0\" />"
      "</TrendRegions>"
      "</IoView>";
  TiXmlDocument doc;
  doc.Parse(xml);
  CTrendFixture f;
  EXPECT_TRUE(f.view.FromXmlExtra(doc.RootElement()));
  EXPECT_EQ(f.view.GetTrendBtnCurMap(), (std::map<long, long>{{1, 3}}));
  ASSERT_EQ(f.view.GetTrendIndexNameMap().size(), 1u);
  EXPECT_EQ(f.view.GetTrendIndexNameMap().at(3), CString(L"A&B"));
  ASSERT_EQ(f.view.GetSubRegionHeightRatios().GetSize(), 2);
  EXPECT_EQ(f.view.GetSubRegionHeightRatios()[0], 0.25);
  EXPECT_EQ(f.view.GetSubRegionHeightRatios()[1], 0.0);
  EXPECT_TRUE(f.view.FromXmlExtra(nullptr));

  // Written back: the name escaped, one line per sub-chart with its part of the height.
  f.MorningBars();
  f.Show();
  const CString out = f.view.GetXmlExtraElements();
  EXPECT_GE(out.Find(L"    <TrendMerchType type=\"1\" BtnIndex=\""), 0);
  EXPECT_GE(out.Find(L"IndexName=\"A&amp;B\""), 0);
  EXPECT_EQ(out.Find(L"A&B"), -1);
  EXPECT_GE(out.Find(L"<TrendRegions>\n   <TrendRegion region=\"1\" regionHeightRadio=\"0."), 0);
  EXPECT_EQ(f.view.GetXmlExtraAttributes(), CString());
  // The line reads back as the same kind map.
  const std::string utf8 = "<IoView>" + std::string(platform::WideToUtf8(out.GetString())) + "</IoView>";
  TiXmlDocument back;
  back.Parse(utf8.c_str());
  CTrendFixture g;
  g.view.FromXmlExtra(back.RootElement());
  EXPECT_EQ(g.view.GetTrendIndexNameMap().at(3), CString(L"A&B"));
}

namespace {

// 000001 of market 0 as an index (kind 3) with the test day's sessions and a few minutes of prices.
CMerch* ShowBreadthIndex(CTrendFixture& f)
{
  CMerch* index = nullptr;
  f.hub.m_MerchManager.FindMerch(L"000001", 0, index);
  CMarket* market = index->m_pMarket;
  market->m_iMarketKind = 3;
  market->m_iTimeInit = 510;
  market->m_aOpenCloseTimes.RemoveAll();
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
  market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
  for (int d : {10, 11, 14, 15}) market->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
  index->m_StrName = L"上证指数";
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  index->m_pRealtimePrice->m_fPricePrevClose = 3200.0f;
  index->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
  std::vector<CKLine> bars;
  for (int i = 0; i < 31; i++) bars.push_back(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 3200.0f + i));
  f.SetMinuteBarsOf(index, bars);
  f.view.OnVDataMerchChanged(0, L"000001", index);
  return index;
}

T_GeneralNormal Breadth(CGmtTime t, float a, float b, uint32_t rise, uint32_t fall, float line = 0.0f)
{
  T_GeneralNormal g;
  g.m_iTime = (int)t.GetTime();
  g.m_fLongShortA = a;
  g.m_fLongShortB = b;
  g.m_uiRiseCount = rise;
  g.m_uiFallCount = fall;
  g.m_fIndexLine = line;
  return g;
}

}  // namespace

TEST(TrendChartTest, BreadthCodes)
{
  CTrendFixture f;
  CMerch* sh = nullptr;
  f.hub.m_MerchManager.FindMerch(L"000001", 0, sh);
  EXPECT_TRUE(CIoViewTrend::IsBreadthIndexMerch(sh));
  EXPECT_FALSE(CIoViewTrend::IsBreadthIndexMerch(f.merch));
  EXPECT_FALSE(CIoViewTrend::IsBreadthIndexMerch(nullptr));
  // The code 399001 counts only under market 1000.
  CMerch* other = f.Other(L"600001");
  ASSERT_NE(other, nullptr);
  other->m_StrCode = L"399001";
  other->m_iMarketId = 0;
  EXPECT_FALSE(CIoViewTrend::IsBreadthIndexMerch(other));
  other->m_iMarketId = 1000;
  EXPECT_TRUE(CIoViewTrend::IsBreadthIndexMerch(other));
  other->m_iMarketId = 1;
  other->m_StrCode = L"600001";
}

TEST(TrendChartTest, RiseFallAndLongShortCurves)
{
  CTrendFixture f;
  CMerch* index = ShowBreadthIndex(f);
  CArray<T_GeneralNormal>* records = f.hub.GetGeneralNormalArray(index);
  ASSERT_NE(records, nullptr);
  records->RemoveAll();
  // Before the open (dropped by the segment), one minute inside.
  records->Add(Breadth(TrendAt(14, 9, 0), 5.0f, 1.0f, 10, 10));
  records->Add(Breadth(TrendAt(14, 9, 31, 20), 0.0f, 0.0f, 800, 200, 0.01f));
  ASSERT_EQ(ShownButtonTypes(f.view)[3], ETBRiseFall);
  f.manager.requests.clear();
  ClickTrendButton(f.view, 3);
  EXPECT_EQ(f.manager.OfType(ECTReqGeneralNormal).size(), 1u);
  EXPECT_EQ(f.manager.OfType(ECTReqAddPushGeneralNormal).size(), 1u);
  CChartCurve* rise = f.view.FindTrendSideCurve(2);
  CChartCurve* fall = f.view.FindTrendSideCurve(3);
  CChartCurve* sticks = f.view.FindTrendSideCurve(4);
  ASSERT_TRUE(rise && fall && sticks);
  ASSERT_EQ(rise->GetNodes()->GetSize(), 1);
  EXPECT_EQ(rise->GetNodes()->m_aNodes[0].m_iID, TrendAt(14, 9, 31).GetTime());
  EXPECT_EQ(rise->GetNodes()->m_aNodes[0].m_fClose, 800.0f);
  EXPECT_EQ(fall->GetNodes()->m_aNodes[0].m_fClose, 200.0f);
  ASSERT_EQ(sticks->GetNodes()->GetSize(), 1);
  EXPECT_EQ(sticks->GetNodes()->m_aNodes[0].m_fClose, 700.0f);
  EXPECT_EQ(rise->GetNodes()->m_StrSuffix, CString(L":800"));
  EXPECT_EQ(fall->GetNodes()->m_StrSuffix, CString(L":200"));
  CString text;
  EXPECT_TRUE(f.view.GetCurveValueText(rise, 0, 0, TRUE, text));
  EXPECT_EQ(text, CString(L":800"));
  EXPECT_FALSE(f.view.GetCurveValueText(sticks, 0, 0, TRUE, text));

  // 多空指标: A + B = 0 gives 0, not a division fault.
  ClickTrendButton(f.view, 2);
  CChartCurve* longShort = f.view.FindTrendSideCurve(1);
  ASSERT_NE(longShort, nullptr);
  ASSERT_EQ(longShort->GetNodes()->GetSize(), 1);
  EXPECT_EQ(longShort->GetNodes()->m_aNodes[0].m_fClose, 0.0f);
  EXPECT_EQ(longShort->GetNodes()->m_StrSuffix, CString(L":0.00"));
  EXPECT_EQ(f.view.FindTrendSideCurve(2), nullptr);

  // The second index line takes the average line's place: base + fraction x base.
  ASSERT_NE(f.view.GetGeneralNormalCurve(), nullptr);
  ASSERT_EQ(f.view.GetGeneralNormalCurve()->GetNodes()->GetSize(), 1);
  EXPECT_FLOAT_EQ(f.view.GetGeneralNormalCurve()->GetNodes()->m_aNodes[0].m_fClose, 3232.0f);

  // A segment that misses every record leaves the curves empty.
  records->RemoveAll();
  records->Add(Breadth(TrendAt(14, 16, 0), 2.0f, 1.0f, 1, 1));
  f.view.OnVDataGeneralNormalUpdate(index);
  EXPECT_EQ(longShort->GetNodes()->GetSize(), 0);
}

TEST(TrendChartTest, VolumeRatioAndBuySellForceCurves)
{
  CTrendFixture f;
  f.MorningBars();
  f.merch->m_pMarket->m_iVolScale = 0;  // a unit of 0 divides by 1
  f.Show();
  T_MerchTrendIndex t;
  t.m_Time = TrendAt(14, 9, 40).GetTime();
  t.m_fVolumeRate = 1.25f;
  t.m_fBuyVolumeSum = 3000.0f;
  t.m_fSellVolumeSum = 1000.0f;
  f.merch->m_aTrendIndexs.Add(t);
  ClickTrendButton(f.view, 2);
  CChartCurve* ratio = f.view.FindTrendSideCurve(5);
  ASSERT_NE(ratio, nullptr);
  ASSERT_EQ(ratio->GetNodes()->GetSize(), 1);
  EXPECT_EQ(ratio->GetNodes()->m_StrSuffix, CString(L":1.25"));
  ClickTrendButton(f.view, 3);
  CChartCurve* bid = f.view.FindTrendSideCurve(6);
  CChartCurve* sticks = f.view.FindTrendSideCurve(8);
  ASSERT_TRUE(bid && sticks);
  EXPECT_EQ(bid->GetNodes()->m_aNodes[0].m_fClose, 3000.0f);
  // H = 3000, L = 0, M = 1500: (3000 - 1000) / 2 + 1500.
  EXPECT_EQ(sticks->GetNodes()->m_aNodes[0].m_fClose, 2500.0f);
  // A notice of another merchandise changes nothing; one of the view's merchandise rebuilds.
  f.merch->m_aTrendIndexs[0].m_fBuyVolumeSum = 5000.0f;
  f.view.OnVDataMerchTrendIndexUpdate(f.Other(L"600001"));
  EXPECT_EQ(bid->GetNodes()->m_aNodes[0].m_fClose, 3000.0f);
  f.view.OnVDataMerchTrendIndexUpdate(f.merch);
  EXPECT_EQ(bid->GetNodes()->m_aNodes[0].m_fClose, 5000.0f);
}

TEST(TrendChartTest, RenderedButtonBarWithRiseFall)
{
  CTrendFixture f(900, 600);
  CMerch* index = ShowBreadthIndex(f);
  CArray<T_GeneralNormal>* records = f.hub.GetGeneralNormalArray(index);
  records->RemoveAll();
  for (int i = 0; i < 31; i++)
    records->Add(Breadth(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 1.0f + (i % 7), 4.0f, 300 + 15 * i,
                         700 - 12 * i, 0.0005f * i));
  ClickTrendButton(f.view, 3);
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "TrendChartRiseFall.png");
  // The bar: its background right of the last button, the top line in the axis-line colour.
  const CRect last = f.view.GetTrendBtns()[3].m_rcBtn;
  EXPECT_EQ(picture.pixel(last.right + 30, last.CenterPoint().y), qRgb(32, 32, 32));
  EXPECT_EQ(picture.pixel(last.right + 30, last.top), qRgb(160, 0, 0));
  // The chosen caption in the amount colour somewhere inside its button.
  bool yellow = false;
  for (int x = last.left + 2; x < last.right - 1 && !yellow; x++)
    for (int y = last.top + 2; y < last.bottom - 1 && !yellow; y++) yellow = picture.pixel(x, y) == qRgb(255, 255, 0);
  EXPECT_TRUE(yellow);
  // The second sub-chart ends above the bar.
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  EXPECT_LE(f.view.GetSubRegions()[1].m_pSubRegionMain->GetRect().bottom, last.top);
}

TEST(TrendChartTest, IndicatorMenuOfTheSecondSubChart)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  ClickTrendButton(f.view, 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  CChartRegion* second = f.view.GetSubRegions()[1].m_pSubRegionMain;
  const CString first = f.view.GetTrendIndexName();
  // The menu the right click shows: grouped commands from 34020 on, the three indicator items, the flat list.
  std::vector<std::pair<UINT, CString>> items;
  UINT pick = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    std::function<void(const CMenu&)> walk = [&](const CMenu& m) {
      for (int i = 0; i < m.GetMenuItemCount(); i++) {
        if (CMenu* sub = m.GetSubMenu(i)) {
          walk(*sub);
          continue;
        }
        CString text;
        m.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back({m.GetMenuItemID(i), text});
      }
    };
    walk(menu);
    return pick;
  });
  const CPoint in = second->GetPlotRect().CenterPoint();
  f.view.OnRegionRButtonDown(second, second->GetCurve(0), nullptr, nullptr, in.x, in.y);
  auto has = [&](UINT id) {
    for (auto& it : items)
      if (it.first == id) return true;
    return false;
  };
  EXPECT_TRUE(has(CIoViewTrend::KCmdTrendIndexFirst));
  EXPECT_TRUE(has(CIoViewTrend::KCmdIndexHelp));
  EXPECT_TRUE(has(CIoViewTrend::KCmdIndexParams));
  EXPECT_TRUE(has(CIoViewTrend::KCmdEditFormula));
  EXPECT_FALSE(has(CIoViewTrend::KCmdHalfSession));  // not menu 416
  ASSERT_GT(f.view.GetTrendIndexMenuNames().GetSize(), 1);
  // Each grouped item: the name, then the description from the 15th column on.
  for (auto& it : items)
    if (it.first == CIoViewTrend::KCmdTrendIndexFirst)
    {
      EXPECT_EQ(it.second.Find(f.view.GetTrendIndexMenuNames()[0]), 0);
    }

  // Choosing another grouped formula shows it there and remembers it for the kind.
  INT_PTR other = -1;
  for (INT_PTR i = 0; i < f.view.GetTrendIndexMenuNames().GetSize() && other < 0; i++)
    if (f.view.GetTrendIndexMenuNames()[i] != first) other = i;
  ASSERT_GE(other, 0);
  const CString chosen = f.view.GetTrendIndexMenuNames()[other];
  pick = CIoViewTrend::KCmdTrendIndexFirst + (UINT)other;
  f.view.OnRegionRButtonDown(second, second->GetCurve(0), nullptr, nullptr, in.x, in.y);
  platform::SetPopupMenuHook(nullptr);
  EXPECT_EQ(f.view.GetTrendIndexNameMap().at(1), chosen);
  int inSecond = 0;
  for (INT_PTR i = 0; i < f.Main()->aIndexs.GetSize(); i++)
    if (f.Main()->aIndexs[i]->pRegion == second) {
      inSecond++;
      EXPECT_EQ(f.Main()->aIndexs[i]->m_strIndexName, chosen);
    }
  EXPECT_EQ(inSecond, 1);
}

TEST(TrendChartTest, IndicatorButtonWithoutFormulasRemovesTheSubChart)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  ClickTrendButton(f.view, 1);
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 2);
  // A library without formulas: the next apply finds no sub-chart formula.
  CFormularLib* shipped = CFormularLib::Existing();
  T_FormularPaths none;
  CFormularLib empty(none);
  CFormularLib::SetInstance(&empty);
  f.view.OnTrendBtnChanged(false);
  CFormularLib::SetInstance(shipped);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 1);
  EXPECT_TRUE(f.view.GetTrendIndexName().IsEmpty());
}

namespace {

T_MerchAuction Auction(CGmtTime t, float price, float volume, char kind)
{
  T_MerchAuction a;
  a.m_Time = t.GetTime();
  a.m_fPrice = price;
  a.m_fVolume = volume;
  a.m_cKind = kind;
  return a;
}

}  // namespace

TEST(TrendChartTest, AuctionNodesInsideTheWindow)
{
  CTrendFixture f;
  f.MorningBars();
  f.merch->m_pMarket->m_iVolScale = 0;
  f.Show();
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 14, 59), 9.9f, 100.0f, '1'));
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 15, 0), 10.05f, 200.0f, '2'));
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 25, 30), 10.1f, 300.0f, '0'));
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 25, 31), 10.2f, 400.0f, '1'));
  // Without the button the notice changes nothing.
  f.view.OnVDataMerchAuctionUpdate(f.merch);
  EXPECT_EQ(f.view.GetAuctionNodes(), nullptr);
  f.manager.requests.clear();
  ClickTrendButton(f.view, 4);
  EXPECT_EQ(f.manager.OfType(ECTReqMerchAution).size(), 1u);
  const CNodeSequence* nodes = f.view.GetAuctionNodes();
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->GetSize(), 2);
  EXPECT_EQ(nodes->m_aNodes[0].m_iID, TrendAt(14, 9, 15).GetTime());
  EXPECT_EQ(nodes->m_aNodes[0].m_fOpen, 2.0f);
  EXPECT_EQ(nodes->m_aNodes[1].m_fVolume, 300.0f);  // a unit of 0 divides by 1
  // The strip's room on the left of every region.
  f.view.UpdateAxisLayout(FALSE);
  EXPECT_EQ(f.view.m_pRegionMain->GetLeftMargin(), 100);
  // A quote inside the window asks again (the auction has no push); one after it does not.
  f.manager.requests.clear();
  f.merch->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 9, 20), 0);
  f.view.OnVDataRealtimePriceUpdate(f.merch);
  EXPECT_EQ(f.manager.OfType(ECTReqMerchAution).size(), 1u);
  f.merch->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 9, 26), 0);
  f.view.OnVDataRealtimePriceUpdate(f.merch);
  EXPECT_EQ(f.manager.OfType(ECTReqMerchAution).size(), 1u);
  // Another button gives the room back.
  ClickTrendButton(f.view, 0);
  f.view.UpdateAxisLayout(FALSE);
  EXPECT_EQ(f.view.m_pRegionMain->GetLeftMargin(), 0);
}

TEST(TrendChartTest, HalfSessionKeyRefreshesTheAuctionStrip)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  ClickTrendButton(f.view, 4);
  ASSERT_NE(f.view.GetAuctionNodes(), nullptr);
  EXPECT_EQ(f.view.GetAuctionNodes()->GetSize(), 0);
  // Auction records that came without their own notice show when Alt+- switches the session shown, both ways.
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 15, 0), 10.05f, 200.0f, '2'));
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
  ASSERT_TRUE(f.view.IsHalfSession());
  EXPECT_EQ(f.view.GetAuctionNodes()->GetSize(), 1);
  f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 20, 0), 10.06f, 300.0f, '2'));
  EXPECT_TRUE(SendKey(f.view, WM_SYSKEYDOWN, VK_OEM_MINUS));
  ASSERT_FALSE(f.view.IsHalfSession());
  EXPECT_EQ(f.view.GetAuctionNodes()->GetSize(), 2);
}

TEST(TrendChartTest, RenderedAuctionStrip)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  f.Show();
  const char kinds[3] = {'2', '1', '0'};
  for (int i = 0; i < 21; i++)
    f.merch->m_aAuctions.Add(Auction(TrendAt(14, 9, 15, 0) + CGmtTimeSpan((int64_t)i * 30), 9.95f + 0.01f * (i % 9),
                                     1000.0f + 700.0f * (i % 5), kinds[i % 3]));
  ClickTrendButton(f.view, 4);
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "TrendChartAuction.png");
  // The strip's background left of the main plot, a dot of the price line in GuideLine1.
  const CRect plot = f.view.m_pRegionMain->GetPlotRect();
  int background = 0;
  for (int y = plot.top + 5; y < plot.bottom - 5; y++)
    if (picture.pixel(plot.left - 20, y) == qRgb(32, 32, 32)) background++;
  EXPECT_GT(background, plot.Height() / 2);
  CChartCurve* price = f.view.m_pRegionMain->GetMainCurve();
  int y = 0;
  ASSERT_TRUE(price->ValueToY(9.95f, y, TRUE));
  f.view.m_pRegionMain->RegionToClientY(y);
  EXPECT_EQ(picture.pixel(plot.left - 100, y), qRgb(240, 240, 240));
  // Sticks in the volume strip: rise, fall and keep colours.
  const CRect vol = f.view.GetSubRegions()[0].m_pSubRegionMain->GetPlotRect();
  bool rise = false, fall = false, keep = false;
  for (int x = vol.left - 100; x < vol.left; x++) {
    const QRgb p = picture.pixel(x, vol.bottom - 3);
    rise |= p == qRgb(255, 60, 60);
    fall |= p == qRgb(0, 200, 0);
    keep |= p == qRgb(200, 200, 200);
  }
  EXPECT_TRUE(rise && fall && keep);
}

TEST(TrendChartTest, ADayWithoutTradesShowsThePreviousClose)
{
  struct Case
  {
    const char* name;
    float latest;
    int serverDay, serverHour, serverMinute;
    int nodes;
  };
  // The 14th is the last trading day listed; its end is 08:29:59 of the 15th.
  const Case cases[] = {
      {"suspended, day over", 0.0f, 16, 9, 0, 240},
      {"suspended, 59 seconds after the end", 0.0f, 15, 8, 30, 0},
      {"traded", 10.2f, 16, 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTrendFixture f;
    f.merch->m_pMarket->m_aRecentTradingDays.RemoveAll();
    for (int d : {10, 11, 14}) f.merch->m_pMarket->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
    f.merch->m_pRealtimePrice->m_fPriceNew = c.latest;
    f.merch->m_pRealtimePrice->m_fPriceHigh = c.latest;
    f.hub.SetServerTimeForTest(TrendAt(c.serverDay, c.serverHour, c.serverMinute, 58));
    f.Show();
    ASSERT_NE(f.Main(), nullptr);
    ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), c.nodes);
    if (c.nodes == 0) continue;
    EXPECT_EQ(f.Main()->m_pKLinesShow->m_aNodes[0].m_fClose, 10.0f);
    EXPECT_EQ(f.Main()->m_pKLinesShow->m_aNodes[239].m_fClose, 10.0f);
    EXPECT_EQ(f.Main()->m_pKLinesShow->m_aNodes[239].m_iID, TrendAt(14, 14, 59).GetTime());
    // The indicators stay blank over the placeholders.
    ASSERT_FALSE(f.Main()->aIndexs.IsEmpty());
    const CIndexNodeList& line = f.Main()->aIndexs[0]->m_aIndexLines[0];
    ASSERT_NE(line.m_pNodesShow, nullptr);
    ASSERT_GT(line.m_pNodesShow->GetSize(), 0);
    for (int n = 0; n < line.m_pNodesShow->GetSize(); n++)
      EXPECT_TRUE(line.m_pNodesShow->m_aNodes[n].m_iFlag & CNodeData::KEmpty);
  }
}

// A two-day chart whose newer day the merchandise did not trade in: the older day keeps its minutes, the newer one
// shows the previous close flat over its sessions, and the indicators draw nothing over those minutes.
TEST(TrendChartTest, ADayWithoutTradesAfterATradedDayShowsThePreviousClose)
{
  CTrendFixture f;
  f.merch->m_pMarket->m_aRecentTradingDays.RemoveAll();
  for (int d : {10, 11, 14}) f.merch->m_pMarket->m_aRecentTradingDays.Add(TrendAt(d, 0, 0));
  std::vector<CKLine> bars;
  for (int i = 0; i < 10; i++) bars.push_back(TrendBar(TrendAt(11, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 10.5f));
  f.SetMinuteBars(bars);
  SetDayBars(f, {10, 11});
  f.merch->m_pRealtimePrice->m_fPriceNew = 0.0f;
  f.merch->m_pRealtimePrice->m_fPriceHigh = 0.0f;
  f.hub.SetServerTimeForTest(TrendAt(16, 9, 0, 58));
  f.Show();
  f.view.SetTrendDays(2, true, true);
  f.view.OnVDataMerchKLineUpdate(f.merch);
  ASSERT_EQ(ListedDays(f.view), (std::vector<int>{14, 11}));
  const CNodeSequence* nodes = f.Main()->m_pKLinesShow;
  ASSERT_EQ(nodes->GetSize(), 480);
  EXPECT_EQ(nodes->m_aNodes[9].m_fClose, 10.5f);
  EXPECT_EQ(nodes->m_aNodes[239].m_iID, TrendAt(11, 14, 59).GetTime());
  for (int n : {240, 300, 479}) EXPECT_EQ(nodes->m_aNodes[n].m_fClose, 10.0f) << n;
  EXPECT_EQ(nodes->m_aNodes[479].m_iID, TrendAt(14, 14, 59).GetTime());
  ASSERT_FALSE(f.Main()->aIndexs.IsEmpty());
  const CIndexNodeList& line = f.Main()->aIndexs[0]->m_aIndexLines[0];
  ASSERT_NE(line.m_pNodesShow, nullptr);
  ASSERT_EQ(line.m_pNodesShow->GetSize(), 480);
  EXPECT_FALSE(line.m_pNodesShow->m_aNodes[5].m_iFlag & CNodeData::KEmpty);
  for (int n = 240; n < 480; n++) EXPECT_TRUE(line.m_pNodesShow->m_aNodes[n].m_iFlag & CNodeData::KEmpty) << n;
}

namespace {

T_LandMineTitle Mine(const wchar_t* time, const wchar_t* title, int index)
{
  T_LandMineTitle m;
  m.m_iInfoIndex = index;
  m.m_StrContent = title;
  m.m_StrUpdateTime = time;
  m.m_StrCrc32 = CString::Formatted(L"%d", index);
  return m;
}

void DrawTwice(CTrendFixture& f)
{
  for (int pass = 0; pass < 2; pass++) {
    f.view.UpdateAxisLayout(FALSE);
    f.view.SetRedrawFlags(0x70000000);
    f.view.DrawChart();
    charttest::Drain();
    f.view.FitAxisSizes();
  }
}

}  // namespace

TEST(TrendChartTest, InformationMineMarks)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  CViewData::CLandMineMap mines;
  for (const T_LandMineTitle& m : {Mine(L"2026-12-13 20:00:00", L"前一日", 1), Mine(L"2026-12-14 09:31:20", L"早盘公告", 2),
                                   Mine(L"2026-12-14 09:45:00", L"第一条", 3), Mine(L"2026-12-14 09:45:30", L"第二条", 4),
                                   Mine(L"2026-12-14 14:59:58", L"收盘前", 5), Mine(L"2026-12-14 14:59:59", L"太晚", 6),
                                   Mine(L"bad time", L"坏", 7)})
    mines.emplace(m.m_StrUpdateTime, m);
  f.hub.SetLandMinesForTest(f.merch, mines);
  f.Show();
  ASSERT_EQ(f.view.GetLandMines().size(), 7u);
  DrawTwice(f);
  const QImage picture = charttest::Snapshot(&f.view);
  charttest::SavePng(picture, "TrendChartMines.png");
  const auto& rects = f.view.GetMineMarkRects();
  const CArray<CAxisNode, CAxisNode&>& nodes = f.view.m_pRegionMain->GetXAxisNodes();
  ASSERT_EQ(nodes.GetSize(), 240);
  auto centreOf = [&](const wchar_t* time) { return rects.count(time) ? rects.at(time).CenterPoint().x : -1; };
  // Before the day and 59 seconds after the last minute: no mark; the rest on their minutes.
  EXPECT_EQ(rects.count(L"2026-12-13 20:00:00"), 0u);
  EXPECT_EQ(rects.count(L"2026-12-14 14:59:59"), 0u);
  EXPECT_EQ(centreOf(L"2026-12-14 09:31:20"), nodes[1].m_iCenterPixel);
  EXPECT_EQ(centreOf(L"2026-12-14 09:45:00"), nodes[15].m_iCenterPixel);
  EXPECT_EQ(centreOf(L"2026-12-14 09:45:30"), nodes[15].m_iCenterPixel);
  EXPECT_EQ(centreOf(L"2026-12-14 14:59:58"), nodes[239].m_iCenterPixel);
  // The marks: magenta above the plot.
  const CRect hit = rects.at(L"2026-12-14 09:45:00");
  EXPECT_LT(hit.bottom, f.view.m_pRegionMain->GetPlotRect().top);
  EXPECT_EQ(picture.pixel(hit.CenterPoint().x, (hit.top + hit.bottom) / 2), qRgb(255, 0, 255));

  // The tip of a mark with two items: both titles, the one met last on top.
  CString title;
  CString text;
  ASSERT_TRUE(f.view.GetTipText(hit.CenterPoint().x, hit.CenterPoint().y, title, text));
  EXPECT_EQ(title, CString(L"实时信息地雷(双击查看)"));
  EXPECT_EQ(text, CString(L"第二条\r\n第一条\r\n"));
  EXPECT_FALSE(f.view.GetTipText(hit.CenterPoint().x, hit.bottom + 40, title, text));

  // A double click on the mark opens the diary window's real-time mine list of the chart's day, at the mark.
  CIoViewBase::SetDocumentViewData(&f.hub);
  CIoViewBase::SetIoViewActive(&f.view);
  CloseNotePadDialog();
  f.view.OnRegionDblClk(hit.CenterPoint().x, hit.CenterPoint().y, 15);
  CDlgNotePad* pad = GetNotePadDialog();
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->GetSafeHwnd());
  EXPECT_EQ(pad->GetMode(), 0);
  EXPECT_FALSE(pad->IsDated());
  std::vector<CString> lines;
  for (int i = 0; i < pad->m_List.GetCount(); ++i) {
    CString line;
    pad->m_List.GetText(i, line);
    lines.push_back(line);
  }
  // The day's items only, by their own clock times; the item of the day before and the unreadable one stay out.
  const std::vector<CString> dayLines = {L"09:31:20  早盘公告 (0B)", L"09:45:00  第一条 (0B)", L"09:45:30  第二条 (0B)",
                                         L"14:59:58  收盘前 (0B)", L"14:59:59  太晚 (0B)"};
  EXPECT_EQ(lines, dayLines);
  EXPECT_EQ(pad->m_List.GetCurSel(), 1) << "the first line of the mark's time";
  CString caption;
  pad->GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"实时信息地雷 [浦发银行-600000]"));
  // Outside any mark, or a node index beyond the axis: nothing.
  CloseNotePadDialog();
  f.view.OnRegionDblClk(hit.CenterPoint().x, hit.bottom + 40, 15);
  f.view.OnRegionDblClk(hit.CenterPoint().x, hit.CenterPoint().y, 400);
  EXPECT_FALSE(pad->GetSafeHwnd());

  // The flavour follows the active view's kind on the idle update: another view lists every item by date,
  // the time-sharing chart again the items of its trading day.
  {
    CWinApp app;
    pad = nullptr;
    ShowNotePadDialog(0, nullptr, nullptr);
    pad = GetNotePadDialog();
    EXPECT_FALSE(pad->IsDated());
    EXPECT_EQ(pad->m_List.GetCount(), 5);
    iotest::CTestView other;  // a view of another kind on the same merchandise
    other.OnVDataMerchChanged(f.merch->m_iMarketId, f.merch->m_StrCode, f.merch);
    CIoViewBase::SetIoViewActive(&other);
    platform::RunIdlePass();
    charttest::Drain();
    EXPECT_TRUE(pad->IsDated());
    EXPECT_EQ(pad->m_List.GetCount(), 7);
    CIoViewBase::SetIoViewActive(&f.view);
    platform::RunIdlePass();
    charttest::Drain();
    EXPECT_FALSE(pad->IsDated());
    EXPECT_EQ(pad->GetMineDay().GetDay(), 14);
    EXPECT_EQ(pad->m_List.GetCount(), 5);
    CloseNotePadDialog();
  }
  CIoViewBase::SetIoViewActive(nullptr);
  CIoViewBase::SetDocumentViewData(nullptr);

  // A notice whose list differs only in a title keeps the view's copy.
  CViewData::CLandMineMap retitled = mines;
  retitled.find(L"2026-12-14 09:31:20")->second.m_StrContent = L"改了标题";
  f.hub.SetLandMinesForTest(f.merch, retitled);
  f.view.OnVDataLandMineUpdate(f.merch);
  EXPECT_EQ(f.view.GetLandMines().find(L"2026-12-14 09:31:20")->second.m_StrContent, CString(L"早盘公告"));
  // One more item is taken.
  retitled.emplace(L"2026-12-14 10:00:00", Mine(L"2026-12-14 10:00:00", L"新的", 8));
  f.hub.SetLandMinesForTest(f.merch, retitled);
  f.view.OnVDataLandMineUpdate(f.merch);
  EXPECT_EQ(f.view.GetLandMines().size(), 8u);
}

TEST(TrendChartTest, MineWithAnUnreadableTimeOpensNothing)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  CViewData::CLandMineMap mines;
  // Sorted between 09:59 and 10:00, so it lands on the 09:59 mark.
  mines.emplace(L"2026-12-14 09:xx", Mine(L"2026-12-14 09:xx", L"坏", 1));
  f.hub.SetLandMinesForTest(f.merch, mines);
  f.Show();
  DrawTwice(f);
  ASSERT_EQ(f.view.GetMineMarkRects().size(), 1u);
  CloseNotePadDialog();
  for (const auto& [time, rect] : f.view.GetMineMarkRects())
    f.view.OnRegionDblClk(rect.CenterPoint().x, rect.CenterPoint().y, 239);
  EXPECT_TRUE(!GetNotePadDialog() || !GetNotePadDialog()->GetSafeHwnd());
}

// The diary window writes a new entry on the chart's merchandise into the program's diary, where the K-line
// marks read it; a cancelled entry and a missing diary store nothing.
TEST(TrendChartTest, DiaryWindowWritesANewEntryOnTheViewsMerchandise)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  f.Show();
  CIoViewBase::SetDocumentViewData(&f.hub);
  CIoViewBase::SetIoViewActive(&f.view);
  CTempFolder folder("trend-diary");
  CUserNoteMap diary;
  diary.SetNoteRoot(CString(platform::Utf8ToWide((folder.Path() / "note/").string())));
  const CMerchKey key(f.merch->m_iMarketId, f.merch->m_StrCode);
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  int opened = 0;
  const struct
  {
    const char* name;
    bool withDiary;
    INT_PTR answer;
    size_t notes;  // in the diary afterwards
    int dialogs;   // entry dialogs opened so far
    const wchar_t* box;
  } steps[] = {
      {"no diary", false, IDOK, 0, 1, L"添加投资日记失败！"},
      {"cancelled", true, IDCANCEL, 0, 2, nullptr},
      {"written", true, IDOK, 1, 3, L"添加投资日记成功"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    SetNotePadDiary(step.withDiary ? &diary : nullptr);
    boxes.clear();
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      ++opened;
      auto& dialog = dynamic_cast<CDlgNewNote&>(d);
      EXPECT_EQ(dialog.m_Note.m_uiId, 0u);
      EXPECT_EQ(dialog.m_Note.m_MerchKey.m_StrCode, key.m_StrCode);
      dialog.m_Title.SetWindowText(L"午后加仓");
      dialog.m_Content.SetWindowText(L"量能放大");
      if (step.answer != IDOK) return step.answer;
      dialog.OnOK();
      return IDOK;
    });
    ShowNotePadDialog(1, nullptr, nullptr);
    ASSERT_NE(GetNotePadDialog(), nullptr);
    GetNotePadDialog()->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::IDC_WRITE, BN_CLICKED), 0);
    CDialog::SetModalTestHook(nullptr);
    EXPECT_EQ(opened, step.dialogs);
    EXPECT_EQ(boxes.size(), step.box ? 1u : 0u);
    if (step.box && !boxes.empty()) {
      EXPECT_EQ(boxes[0], CString(step.box));
    }
    diary.ClearCache();
    std::vector<T_UserNoteInfo> notes;
    diary.LoadNotes(key, notes);
    ASSERT_EQ(notes.size(), step.notes);
    if (step.notes == 0) continue;
    EXPECT_EQ(notes[0].m_StrTitle, CString(L"午后加仓"));
    EXPECT_NE(notes[0].m_uiId, 0u);
    ASSERT_EQ(diary.LoadNoteContent(notes[0]), 1);
    EXPECT_EQ(notes[0].m_StrContent, CString(L"量能放大"));
    EXPECT_EQ(GetNotePadDialog()->m_List.GetCount(), 1);
  }
  CloseNotePadDialog();
  platform::SetMessageBoxHook(nullptr);
  SetNotePadDiary(nullptr);
  CIoViewBase::SetIoViewActive(nullptr);
  CIoViewBase::SetDocumentViewData(nullptr);
}

TEST(TrendChartTest, IntervalStatisticsFromADragSpaceAndTheMenu)
{
  CTrendFixture f;
  f.MorningBars();
  f.Show();
  f.view.UpdateAxisLayout(FALSE);
  const CArray<CKLine>& minutes = f.Main()->m_aKLinesFull;
  ASSERT_EQ(minutes.GetSize(), 31);
  struct Case
  {
    const char* name;
    int days;
    int first;
    int last;
    int count;  // minutes handed over; 0: no menu
    int before; // the minute whose close is the base (-1: the first minute's own)
  };
  const Case cases[] = {
    {"a stretch", 1, 5, 14, 10, 4},
    {"backwards", 1, 14, 5, 10, 4},
    {"from the first minute", 1, 0, 3, 4, -1},
    {"beyond the last minute", 1, 25, 90, 6, 24},
    {"one minute", 1, 7, 7, 0, 0},
    {"several days", 3, 5, 14, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.view.SetTrendDayCountForTest(c.days);
    charttest::CIntervalHooks hooks(f.view);
    f.view.IntervalStatistics(c.first, c.last);
    EXPECT_EQ(hooks.menus, c.count ? 1 : 0);
    ASSERT_EQ(hooks.opened.count, c.count ? 1 : 0);
    if (!c.count) continue;
    EXPECT_FALSE(hooks.opened.tickMode);
    ASSERT_EQ((int)hooks.opened.times.size(), c.count);
    const int first = std::min(c.first, c.last);
    EXPECT_EQ(hooks.opened.times.front(), minutes[first].m_TimeCurrent.GetTime());
    EXPECT_FLOAT_EQ(hooks.opened.prevPrice, minutes[c.before < 0 ? first : c.before].m_fPriceClose);
    // The stretch is marked while the dialog is open; closing it clears the marks.
    EXPECT_EQ(hooks.opened.markBegin, minutes[first].m_TimeCurrent.GetTime());
    EXPECT_EQ(hooks.opened.markEnd, hooks.opened.times.back());
    EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
  }
  f.view.SetTrendDayCountForTest(1);
  {
    // 分时区间统计 (46051): every minute shown.
    charttest::CIntervalHooks hooks(f.view);
    f.view.SendMessage(WM_COMMAND, CIoViewTrend::KCmdInterval, 0);
    ASSERT_EQ(hooks.opened.count, 1);
    EXPECT_EQ(hooks.opened.times.size(), 31u);
    EXPECT_FLOAT_EQ(hooks.opened.prevPrice, minutes[0].m_fPriceClose);
    EXPECT_EQ(hooks.menus, 0);
  }
  {
    // Space over two marked minutes.
    charttest::CIntervalHooks hooks(f.view);
    for (int at : {9, 3}) {
      f.view.m_pRegionMain->SetActiveCross(TRUE);
      f.view.m_pRegionMain->SetCrossIndex(at);
      f.view.OnKeySpace();
    }
    ASSERT_EQ(hooks.opened.count, 1);
    EXPECT_EQ(hooks.opened.times.size(), 7u);
    EXPECT_EQ(hooks.opened.times.front(), minutes[3].m_TimeCurrent.GetTime());
    EXPECT_FLOAT_EQ(hooks.opened.prevPrice, minutes[2].m_fPriceClose);
  }
}

// The cross cursor of the time-sharing chart: drawn in the face's cursor colour through the price and volume
// charts, with the minute in a box on the time axis and the data window showing the minute; the arrow keys put it
// on the newest minute and step back from there.
TEST(TrendChartTest, CrossCursorByMouseAndKeys)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  f.view.SetIoViewColor(ESCKMouseCursor, RGB(255, 255, 0));
  f.Show();
  const QPoint at = f.CrossByMouseAt(10);
  QWidget* widget = f.view.GetWidget();
  CChartRegion* main = f.view.m_pRegionMain;
  CChartRegion* volume = f.view.GetSubRegions()[0].m_pSubRegionMain;
  CChartCurve* price = main->GetMainCurve();
  ASSERT_NE(price, nullptr);
  const QRgb yellow = qRgb(255, 255, 0);
  auto column = [&](const QImage& picture, int x, const CRect& plot) {
    int n = 0;
    for (int y = plot.top + 1; y < plot.bottom; y++) n += picture.pixel(x, y) == yellow;
    return n;
  };
  auto nodeX = [&](int i) {
    int x = 0;
    EXPECT_TRUE(price->NodeIndexToX(i, x));
    return x + main->GetRect().left;
  };

  EXPECT_EQ(at.x(), nodeX(10));
  QImage picture = charttest::Snapshot(&f.view);
  charttest::SavePng(picture, "TrendChartCross.png");
  ASSERT_TRUE(main->IsActiveCross());
  EXPECT_EQ(column(picture, at.x(), volume->GetPlotRect()), volume->GetPlotRect().Height() - 1);
  // The line runs across the price chart but for the price box on the right and the data window, which stands over
  // the left axis under the title (reaching a few pixels into the chart) and which the chart's buffer leaves alone.
  CRect window;
  f.view.GetNodeInfoGrid().GetWindowRect(&window);
  f.view.ScreenToClient(&window);
  ASSERT_FALSE(window.IsRectEmpty());
  int row = 0;
  int expected = 0;
  for (int x = main->GetRect().left + 1; x < main->GetRect().right - 80; x++) {
    if (window.PtInRect(CPoint(x, at.y()))) continue;
    expected++;
    row += picture.pixel(x, at.y()) == yellow;
  }
  EXPECT_EQ(row, expected);
  EXPECT_GT(expected, main->GetRect().Width() * 3 / 4);
  // The time axis keeps its own labels: the cross puts no red framed time on it.
  const CRect axis = f.view.m_pRegionXAxis->GetRect();
  EXPECT_NE(picture.pixel(at.x(), axis.top + 1), qRgb(255, 0, 0));
  CNodeData node;
  ASSERT_TRUE(price->GetNodes()->GetAt(main->GetCrossIndex(), node));
  EXPECT_EQ(f.view.GetCrossTimeText(node), CString(L"09:40"));
  EXPECT_TRUE(f.view.GetNodeInfoGrid().IsWindowVisible());

  // The keys: off first, then Left takes the newest minute, Left again the one before.
  f.view.SetActiveCross(FALSE);
  const int last = price->GetNodes()->GetSize() - 1;
  for (int bar : {last, last - 1}) {
    QTest::keyClick(widget, Qt::Key_Left);
    charttest::Drain();
    picture = charttest::Snapshot(&f.view);
    EXPECT_EQ(main->GetCrossIndex(), bar);
    EXPECT_EQ(column(picture, nodeX(bar), volume->GetPlotRect()), volume->GetPlotRect().Height() - 1) << bar;
  }
  EXPECT_LT(column(picture, nodeX(last), volume->GetPlotRect()), volume->GetPlotRect().Height() / 2);
}

// The data window under the cross cursor: it stands at the top-left corner of the view, as large as its rows (a
// window of no size showed nothing), and reads the minute's price, average price, change, change in per cent and
// volume. Dragged by its body it moves and stays where it was left while the cross cursor goes on.
TEST(TrendChartTest, DataWindowShowsTheMinuteUnderTheCross)
{
  CTrendFixture f(900, 600);
  f.MorningBars();
  f.Show();
  ASSERT_NE(f.CrossByMouseAt(10), QPoint(-1, -1));
  CChartRegion* main = f.view.m_pRegionMain;
  // Grabbed with its child windows, the data window among them.
  const QImage picture = f.view.GetWidget()->grab().toImage();
  charttest::SavePng(picture, "TrendChartDataWindow.png");
  ASSERT_TRUE(main->IsActiveCross());

  CGridCtrlSys& grid = f.view.GetNodeInfoGrid();
  ASSERT_TRUE(grid.IsWindowVisible());
  CRect placed;
  grid.GetWindowRect(&placed);
  f.view.ScreenToClient(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(1, 1));
  EXPECT_GE(placed.Width(), 40);
  EXPECT_GE(placed.Height(), 14 * 10);
  // Minute 10 of the fixture: 09:40, close 10.10, average 10.05, volume 200, against the previous close 10.00.
  const struct { int row; const wchar_t* text; } rows[] = {
      {1, L"09:40"}, {3, L"10.10"}, {5, L"10.05"}, {7, L"0.10"}, {9, L"1.00%"}, {11, L"200"}};
  for (const auto& r : rows)
    EXPECT_NE(grid.GetItemText(r.row, 0).Find(r.text), -1)
        << r.row << " " << platform::WideToUtf8(grid.GetItemText(r.row, 0).Str());
  // The window is painted over the chart: its rows' texts leave ink of more than the background in it.
  std::set<QRgb> colours;
  for (int y = placed.top; y < placed.bottom; y++)
    for (int px = placed.left; px < placed.right; px++) colours.insert(picture.pixel(px, y));
  EXPECT_GE(colours.size(), 3u);

  // The user drags it by its body 300 to the right and 40 down (the frame stands away from the screen's corner).
  f.host.Host().SetWindowPos(nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  charttest::Drain();
  QWidget* body = grid.GetWidget();
  // As the pointer does it: the press and the moves through the window system (the press would give the window
  // the keyboard focus).
  f.view.GetWidget()->window()->activateWindow();
  f.view.SetFocus();
  charttest::Drain();
  ASSERT_EQ(CWnd::GetFocus(), &f.view);
  const QPoint press = body->mapToGlobal(QPoint(10, 10));
  QTest::mousePress(body, Qt::LeftButton, {}, QPoint(10, 10));
  for (const QPoint step : {QPoint(100, 20), QPoint(300, 40)}) QTest::mouseMove(body, body->mapFromGlobal(press + step));
  QTest::mouseRelease(body, Qt::LeftButton, {}, body->mapFromGlobal(press + QPoint(300, 40)));
  charttest::Drain();
  // The keyboard focus stays with the chart (its cross cursor reports only while it has it).
  EXPECT_EQ(CWnd::GetFocus(), &f.view);
  CRect moved;
  grid.GetWindowRect(&moved);
  f.view.ScreenToClient(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(301, 41));
  EXPECT_EQ(f.view.GetNodeInfoGridOffset(), CPoint(301, 41));

  // The cross cursor goes past the last minute (no node there: the window keeps what it read), then back to 09:42:
  // the window reads that minute where it was left.
  CChartCurve* price = main->GetMainCurve();
  int x = 0;
  QTest::mouseMove(f.view.GetWidget(), QPoint(main->GetPlotRect().left + main->GetPlotRect().Width() / 2,
                                               main->GetPlotRect().CenterPoint().y));
  charttest::Drain();
  EXPECT_NE(grid.GetItemText(3, 0).Find(L"10.10"), -1) << platform::WideToUtf8(grid.GetItemText(3, 0).Str());
  ASSERT_TRUE(price->NodeIndexToX(12, x));
  QTest::mouseMove(f.view.GetWidget(), QPoint(x + main->GetRect().left, main->GetPlotRect().CenterPoint().y));
  charttest::Drain();
  EXPECT_NE(grid.GetItemText(1, 0).Find(L"09:42"), -1) << platform::WideToUtf8(grid.GetItemText(1, 0).Str());
  grid.GetWindowRect(&moved);
  f.view.ScreenToClient(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(301, 41));
  charttest::SavePng(f.view.GetWidget()->grab().toImage(), "TrendChartDataWindowMoved.png");

  // The cross cursor off and on again by double clicks: the window hides, then comes back where it was left.
  const QPoint at(x + main->GetRect().left, main->GetPlotRect().CenterPoint().y);
  QTest::mouseDClick(f.view.GetWidget(), Qt::LeftButton, {}, at);
  charttest::Drain();
  EXPECT_FALSE(grid.IsWindowVisible());
  QTest::mouseDClick(f.view.GetWidget(), Qt::LeftButton, {}, at);
  QTest::mouseMove(f.view.GetWidget(), at + QPoint(8, 0));
  charttest::Drain();
  EXPECT_TRUE(main->IsActiveCross());
  EXPECT_TRUE(grid.IsWindowVisible());
  grid.GetWindowRect(&moved);
  f.view.ScreenToClient(&moved);
  EXPECT_EQ(moved.TopLeft(), CPoint(301, 41));
}

// The tips of the expanded view's price and average lines (its lines take the pointer): the minute with its volume on
// the first, with the average price (not the minute's close) on the second.
TEST(TrendChartTest, TipsOfThePriceAndAverageLines)
{
  CExpTrendFixture f(true, 500);
  CMerch* index = f.Find(L"399001", 1000);
  ASSERT_NE(index, nullptr);
  index->m_iSaveDec = 2;
  index->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  index->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
  index->m_pRealtimePrice->m_fPriceNew = 10.3f;
  index->m_pRealtimePrice->m_TimeCurrent = CMsTime(TrendAt(14, 10, 0), 0);
  auto bars = std::make_unique<CMerchKLineNode>();
  bars->m_iMarketId = 1000;
  bars->m_StrCode = L"399001";
  bars->m_eKLineTypeBase = EKTBMinute;
  // From 09:30 the price climbs by 0.01 a minute and the average by 0.005.
  for (int i = 0; i < 31; i++)
    bars->m_aKLines.Add(TrendBar(TrendAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 60), 10.0f + 0.01f * i, 100.0f + 10 * i,
                                 10.0f + 0.005f * i));
  index->m_aKLineNodes.push_back(std::move(bars));
  f.view.OnVDataMerchChanged(1, L"600000", f.Find(L"600000", 1));
  ASSERT_EQ(f.view.GetMerch(), index);
  CChartRegion* main = f.view.GetMainRegion();
  ASSERT_GE(main->GetCurveCount(), 2);
  CChartCurve* price = main->GetCurve(0);
  CChartCurve* average = main->GetCurve(1);
  CNodeSequence* nodes = price->GetNodes();
  ASSERT_EQ(average->GetNodes(), nodes);
  // A tip shows in the active window only.
  f.view.GetWidget()->window()->activateWindow();
  f.view.SetFocus();
  charttest::Drain();
  // Minute 20 (09:50): close 10.20, average 10.10, volume 300.
  CNodeData node;
  ASSERT_TRUE(nodes->GetAt(20, node));
  const struct {
    CChartCurve* curve;
    const wchar_t* line;
  } cases[] = {{price, L"量: 300"}, {average, L"收: 10.10"}};
  for (const auto& c : cases) {
    f.view.OnCurveHover(main, c.curve, nodes, &node, 100, 100, 0);
    CString text;
    for (const CString& l : f.view.GetTipWnd().GetLines()) text += l + L"|";
    EXPECT_NE(text.Find(L"12/14 9:50"), -1) << platform::WideToUtf8(text.Str());
    EXPECT_NE(text.Find(c.line), -1) << platform::WideToUtf8(text.Str());
  }
}
