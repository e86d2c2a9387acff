// The tick chart: the trade-type substitution, the paged requests, the series with its empty and mark bars, the
// zoom by keys, drags and the tools bar, the day keys, the price axis rows and the picture it draws.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "controls/grid/GridCellBase.h"
#include "common/EtcConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewTick.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/report/ReportScheme.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchTimeSales.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/chartview/IntervalHooks.h"

using charttest::CChartHost;

namespace {

// Market time of the tests: Monday 2026-12-14 and the days before.
CGmtTime TickAt(int day, int hour, int minute, int second = 0) { return CGmtTime(2026, 12, day, hour, minute, second); }

CTick MakeTick(CGmtTime t, float price, float volume = 100.0f, int type = 0, int side = 2)
{
  CTick tick;
  tick.m_TimeCurrent = CMsTime(t, 0);
  tick.m_fPrice = price;
  tick.m_fVolume = volume;
  tick.m_fAmount = price * volume;
  tick.m_iFlag = type;
  tick.m_iTradeKind = side;
  return tick;
}

class CTestTickView : public CIoViewTick
{
public:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override
  {
    if (CIoViewTick::OnCreate(lpCreateStruct) == -1) return -1;
    SetIoViewColor(ESCBackground, RGB(0, 0, 0));
    SetIoViewColor(ESCText, RGB(192, 192, 192));
    SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
    SetIoViewColor(ESCGridLine, RGB(90, 90, 150));
    SetIoViewColor(ESCKLineRise, RGB(250, 250, 250));
    SetIoViewColor(ESCAmount, RGB(255, 255, 0));
    SetIoViewColor(ESCRise, RGB(255, 60, 60));
    SetIoViewColor(ESCFall, RGB(0, 200, 0));
    SetIoViewColor(ESCKeep, RGB(200, 200, 200));
    SetIoViewColor(ESCVolume, RGB(200, 200, 0));
    SetIoViewColor(ESCXCoordinate, RGB(180, 180, 180));
    SetIoViewColor(ESCYCoordinate, RGB(180, 180, 180));
    // The data window took the face of its creation.
    if (CGridCellBase* cell = GetNodeInfoGrid().GetDefaultCell(FALSE, FALSE)) {
      cell->SetBackClr(RGB(0, 0, 0));
      cell->SetTextClr(RGB(192, 192, 192));
    }
    GetNodeInfoGrid().SetGridBkColor(RGB(0, 0, 0));
    return 0;
  }
  using CIoViewTick::m_aMerchDatas;
  using CIoViewTick::m_pRegionMain;
  using CIoViewTick::m_pRegionXAxis;
  using CIoViewTick::m_pRegionRightY;
};

// 600000 of an A-share market (sessions 09:30-11:30 and 13:00-15:00; market kind 1) at 14:10 of the trading day.
struct CTickFixture
{
  explicit CTickFixture(int cx = 900, int cy = 600) : hub(&manager, nullptr, nullptr, nullptr)
  {
    hubtest::BuildModel(hub.m_MerchManager, {{1, {L"600000", L"600001"}}});
    hub.m_MerchManager.FindMerch(L"600000", 1, merch);
    CMarket* market = merch->m_pMarket;
    market->m_iMarketKind = 1;
    market->m_iTimeInit = 510;
    market->m_aOpenCloseTimes.RemoveAll();
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 689});
    market->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 899});
    for (int d : {8, 9, 10, 11, 14}) market->m_aRecentTradingDays.Add(TickAt(d, 0, 0));
    merch->m_StrName = L"浦发银行";
    merch->m_iSaveDec = 2;
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    merch->m_pRealtimePrice->m_fPriceNew = 10.2f;
    hub.SetServerTimeForTest(TickAt(14, 14, 10));
    view.SetViewData(&hub);
    EXPECT_TRUE(host.Create(view, cx, cy));
  }
  ~CTickFixture() { view.SetViewData(nullptr); }

  void SetTicks(const std::vector<CTick>& ticks)
  {
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
    for (const CTick& t : ticks) merch->m_pTimeSales->m_aTicks.Add(t);
  }
  // One trade every 20 seconds from 09:30 to 10:30, the price climbing a cent a minute; sides alternate.
  void MorningTicks(int day = 14)
  {
    std::vector<CTick> ticks;
    for (int i = 0; i < 180; i++)
      ticks.push_back(MakeTick(TickAt(day, 9, 30) + CGmtTimeSpan((int64_t)i * 20), 10.0f + 0.01f * (i / 3), 100.0f + i,
                               0, i % 2 ? 1 : 2));
    SetTicks(ticks);
  }
  void Show() { view.OnVDataMerchChanged(1, L"600000", merch); }
  T_MerchNodeUserData* Main() { return view.m_aMerchDatas.IsEmpty() ? nullptr : view.m_aMerchDatas[0]; }
  std::vector<CMmiReqMerchTimeSales> TimeSales()
  {
    std::vector<CMmiReqMerchTimeSales> out;
    for (const hubtest::SentRequest& s : manager.OfType(ECTReqMerchTimeSales))
      out.push_back(*static_cast<CMmiReqMerchTimeSales*>(s.req.get()));
    return out;
  }
  void Draw() { charttest::DrawFitted(view); }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CChartHost host;
  CTestTickView view;
  CMerch* merch = nullptr;
};

}  // namespace

TEST(TickChartTest, TradeTypesAndFuturesReportTypes)
{
  const struct
  {
    int type;
    int market;
    bool nonStandard;
  } trades[] = {{0, 2005, true}, {5, 2005, false}, {6, 2001, false}, {8, 2020, false}, {21, 2005, false},
                {40, 2005, false}, {200, 2005, false}, {1, 2005, true}, {0, 2000, false}, {0, 2021, false}, {0, 1000, false}};
  for (const auto& c : trades) EXPECT_EQ(IsNonStandardTrade(c.type, c.market), c.nonStandard) << c.type << " " << c.market;
  for (int type = 0; type <= 12; type++) {
    const bool future = type == 0 || type == 2 || type == 5 || type == 8 || type == 10 || type == 11;
    EXPECT_EQ(CReportScheme::IsFuture(type), future) << type;
  }
}

TEST(TickChartTest, NonStandardTradesTakeTheNearestStandardPrice)
{
  const CGmtTime t = TickAt(14, 10, 0);
  auto ticks = [&](std::vector<std::pair<int, float>> rows) {
    CArray<CTick> out;
    for (size_t i = 0; i < rows.size(); i++) out.Add(MakeTick(t + CGmtTimeSpan((int64_t)i), rows[i].second, 300.0f, rows[i].first));
    return out;
  };
  const struct
  {
    const char* name;
    bool substitute;
    int market;
    std::vector<std::pair<int, float>> rows;
    std::vector<float> prices;
  } cases[] = {
      // The first finds no earlier standard trade and takes the later one.
      {"Hong Kong, a stock report type", true, 2005, {{0, 10.0f}, {5, 10.5f}, {0, 11.0f}}, {10.5f, 10.5f, 10.5f}},
      {"a futures-like report type", false, 2005, {{0, 10.0f}, {5, 10.5f}, {0, 11.0f}}, {10.0f, 10.5f, 11.0f}},
      {"a market outside Hong Kong", true, 1000, {{0, 10.0f}, {5, 10.5f}, {0, 11.0f}}, {10.0f, 10.5f, 11.0f}},
      {"only non-standard trades", true, 2005, {{0, 10.0f}, {1, 10.5f}, {3, 11.0f}}, {10.0f, 10.5f, 11.0f}},
      {"the nearest one before wins", true, 2005, {{5, 9.0f}, {5, 9.5f}, {0, 12.0f}, {5, 10.0f}}, {9.0f, 9.5f, 9.5f, 10.0f}},
      // A standard trade before it at -1 (no price) ends the search: the later one is not looked at.
      {"an earlier trade without a price", true, 2005, {{5, -1.0f}, {0, 12.0f}, {5, 10.0f}}, {-1.0f, 12.0f, 10.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CArray<CKLine> bars;
    CIoViewTick::TicksToBars(ticks(c.rows), c.substitute, c.market, bars);
    ASSERT_EQ((size_t)bars.GetSize(), c.prices.size());
    for (size_t i = 0; i < c.prices.size(); i++) {
      EXPECT_FLOAT_EQ(bars[(INT_PTR)i].m_fPriceClose, c.prices[i]) << i;
      EXPECT_FLOAT_EQ(bars[(INT_PTR)i].m_fVolume, 300.0f);
    }
  }
  // One bar of one trade: open = high = low = close, amount = volume x price, the side in the second field.
  CArray<CKLine> one;
  CArray<CTick> single;
  single.Add(MakeTick(t, 10.0f, 300.0f, 5, 1));
  CIoViewTick::TicksToBars(single, true, 2005, one);
  ASSERT_EQ(one.GetSize(), 1);
  EXPECT_FLOAT_EQ(one[0].m_fAmount, 3000.0f);
  EXPECT_FLOAT_EQ(one[0].m_fPriceOpen, 10.0f);
  EXPECT_FLOAT_EQ(one[0].m_fPriceHigh, 10.0f);
  EXPECT_FLOAT_EQ(one[0].m_fPriceLow, 10.0f);
  EXPECT_EQ(one[0].m_sExtra2, 1);
}

TEST(TickChartTest, DayAverageRestartsAtTheUtcDay)
{
  CArray<CKLine> bars;
  for (auto [t, p] : std::vector<std::pair<CGmtTime, float>>{{TickAt(11, 14, 0), 10.0f}, {TickAt(11, 14, 1), 12.0f},
                                                             {TickAt(14, 9, 30), 20.0f}, {TickAt(14, 9, 31), 22.0f}}) {
    CKLine k;
    k.m_TimeCurrent = t;
    k.m_fPriceClose = p;
    bars.Add(k);
  }
  CIoViewTick::CalcDayAverage(bars);
  EXPECT_FLOAT_EQ(bars[1].m_fPriceAvg, 11.0f);
  EXPECT_FLOAT_EQ(bars[2].m_fPriceAvg, 20.0f);
  EXPECT_FLOAT_EQ(bars[3].m_fPriceAvg, 21.0f);
}

TEST(TickChartTest, PagesRunOneSessionBackPerAnswer)
{
  struct Case
  {
    const char* name;
    std::vector<std::pair<int, int>> sessions;
    int days;
  };
  for (const Case& c : {Case{"two sessions, one day", {{570, 689}, {780, 899}}, 1},
                        Case{"one session, one day", {{570, 899}}, 1}, Case{"one session, two days", {{570, 899}}, 2}}) {
    SCOPED_TRACE(c.name);
    CTickFixture f;
    CMarket* market = f.merch->m_pMarket;
    market->m_aOpenCloseTimes.RemoveAll();
    for (auto [o, cl] : c.sessions) market->m_aOpenCloseTimes.Add(T_OpenCloseTime{o, cl});
    f.Show();
    if (c.days > 1) {
      CMarketIOCTimeInfo older;
      ASSERT_TRUE(market->GetRecentTradeDay(TickAt(11, 14, 0), older));
      f.view.TickDayTimesForTest().Add(older);
    }
    f.manager.requests.clear();
    f.view.RequestViewData();
    // The day K-lines (days + 1) and the price, then the last session and the 50 trades before the day's end.
    const auto klines = f.manager.OfType(ECTReqMerchKLine);
    ASSERT_EQ(klines.size(), 1u);
    EXPECT_EQ(static_cast<CMmiReqMerchKLine*>(klines[0].req.get())->m_iCount, 2);
    const CMarketIOCTimeInfo& day = f.view.GetTickDayTimes()[0];
    auto sent = f.TimeSales();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].m_eReqType, ERTTimeRange);
    EXPECT_EQ(sent[0].m_TimeStart, day.m_aOCTimes[day.m_aOCTimes.GetSize() - 2]);
    EXPECT_EQ(sent[0].m_TimeEnd, day.m_TimeEnd.m_Time);
    EXPECT_EQ(sent[1].m_eReqType, ERTCountBefore);
    EXPECT_EQ(sent[1].m_TimeStart, day.m_TimeEnd.m_Time);
    EXPECT_EQ(sent[1].m_iCount, 50);
    // Each answer asks for the page before; the first session of a day runs from the day's initialisation.
    f.manager.requests.clear();
    f.view.ReqNext();
    sent = f.TimeSales();
    if (c.sessions.size() == 2) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].m_TimeStart, day.m_TimeInit.m_Time);
      EXPECT_EQ(sent[0].m_TimeEnd, TickAt(14, 13, 1));
      f.manager.requests.clear();
      f.view.ReqNext();
      EXPECT_TRUE(f.TimeSales().empty());
    } else if (c.days == 1) {
      EXPECT_TRUE(sent.empty());
    } else {
      // The previous day's last session up to today's open + 60 s (today's trades before the open included).
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].m_TimeStart, f.view.GetTickDayTimes()[1].m_TimeInit.m_Time);
      EXPECT_EQ(sent[0].m_TimeEnd, TickAt(14, 9, 31));
    }
  }
}

TEST(TickChartTest, OneDaySeriesHasMarksAndTrimsTheFuture)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  T_MerchNodeUserData* main = f.Main();
  ASSERT_NE(main, nullptr);
  // 180 trades, then the empty minutes of the morning after 10:29:40 and the marks of the afternoon, trimmed.
  const CArray<CKLine>& full = main->m_aKLinesFull;
  ASSERT_EQ(full.GetSize(), 180);
  EXPECT_EQ(full[0].m_TimeCurrent, TickAt(14, 9, 30));
  // Every bar is a trade (the marks at 10:00 fall on minutes that hold trades); nothing carries a day end.
  for (INT_PTR i = 0; i < main->m_aKLinesShowDataFlag.GetSize(); i++) EXPECT_EQ(main->m_aKLinesShowDataFlag[i], 0u) << i;
  // The bar times keep the trimmed future: the morning's empty minutes after the last trade and every minute
  // of the afternoon, once each.
  const CArray<long, long>& times = f.view.GetBarTimes();
  EXPECT_EQ(times.GetSize(), 180 + 60 + 120);
  int at = -1;
  EXPECT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 11, 29).GetTime(), at));
  EXPECT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 13, 0).GetTime(), at));
  EXPECT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 14, 59).GetTime(), at));
  EXPECT_EQ(at, (int)times.GetSize() - 1);
  EXPECT_FALSE(f.view.FindBarTimeIndex((long)TickAt(14, 11, 30).GetTime(), at));
  EXPECT_EQ(at, -1);
  // The day average is the running mean.
  EXPECT_FLOAT_EQ(full[2].m_fPriceAvg, 10.0f);
  EXPECT_NEAR(full[5].m_fPriceAvg, 10.005f, 1e-5f);
}

// Room before and after a bar is answered only for the main region and the time axis, from the bar's place in
// the main record (two bars before it, one after it).
TEST(TickChartTest, RoomAroundABarOfTheMainRecord)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  T_MerchNodeUserData* main = f.Main();
  ASSERT_NE(main, nullptr);
  const CArray<CKLine>& full = main->m_aKLinesFull;
  ASSERT_GE(full.GetSize(), 4);
  const int last = (int)full.GetSize() - 1;
  CChartRegion* mainRegion = f.view.GetMainRegion();
  CChartRegion* axis = f.view.GetRegionXAxis();
  ASSERT_NE(mainRegion, nullptr);
  ASSERT_NE(axis, nullptr);
  struct Case
  {
    CChartRegion* region;
    int64_t time;
    bool backward;
    bool forward;
  };
  const int64_t absent = full[last].m_TimeCurrent.GetTime() + 3600;
  const Case cases[] = {
      {mainRegion, full[0].m_TimeCurrent.GetTime(), false, true},
      {mainRegion, full[1].m_TimeCurrent.GetTime(), false, true},
      {axis, full[2].m_TimeCurrent.GetTime(), true, true},
      {mainRegion, full[last].m_TimeCurrent.GetTime(), true, false},
      {mainRegion, absent, false, false},
      {f.view.GetSubChartRegion(0), full[2].m_TimeCurrent.GetTime(), false, false},
      {nullptr, full[2].m_TimeCurrent.GetTime(), false, false},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.view.CanExtendBackward(cases[i].region, nullptr, cases[i].time, 0) != FALSE, cases[i].backward);
    EXPECT_EQ(f.view.CanExtendForward(cases[i].region, nullptr, cases[i].time, 0) != FALSE, cases[i].forward);
  }
}

TEST(TickChartTest, SeriesFlagsOfQuietDays)
{
  // A trade at 10:00 of each day; one day gets empty bars every half hour and at each open, four days only at
  // the afternoon opens, and every day but the newest ends with the day-end bit.
  for (int days : {1, 4}) {
    SCOPED_TRACE(days);
    CTickFixture f;
    std::vector<CTick> ticks;
    for (int d : {9, 10, 11, 14}) ticks.push_back(MakeTick(TickAt(d, 10, 0), 10.0f));
    f.SetTicks(ticks);
    f.Show();
    for (int d : {11, 10, 9}) {
      if ((int)f.view.GetTickDayTimes().GetSize() >= days) break;
      CMarketIOCTimeInfo day;
      ASSERT_TRUE(f.merch->m_pMarket->GetRecentTradeDay(TickAt(d, 14, 0), day));
      f.view.TickDayTimesForTest().Add(day);
    }
    f.view.OnVDataMerchTimeSalesUpdate(f.merch);
    T_MerchNodeUserData* main = f.Main();
    const CArray<CKLine>& full = main->m_aKLinesFull;
    const CArray<DWORD>& flags = main->m_aKLinesShowDataFlag;
    ASSERT_EQ(full.GetSize(), flags.GetSize());
    int trades = 0;
    int dayEnds = 0;
    DWORD flagAt0930 = 0;
    bool at1030 = false;
    for (INT_PTR i = 0; i < full.GetSize(); i++) {
      if ((flags[i] & 0x1) == 0) trades++;
      if (flags[i] & CIoViewTick::KBarDayEnd) dayEnds++;
      if (full[i].m_TimeCurrent == TickAt(14, 9, 30)) flagAt0930 = flags[i];
      if (full[i].m_TimeCurrent == TickAt(14, 10, 30)) at1030 = true;
    }
    EXPECT_EQ(trades, days);
    EXPECT_EQ(dayEnds, days - 1);
    // The rest of the newest day after its trade is trimmed.
    EXPECT_EQ(full[full.GetSize() - 1].m_TimeCurrent, TickAt(14, 10, 0));
    EXPECT_FALSE(at1030);
    // The first open of a day is marked on a one-day chart only.
    EXPECT_EQ(flagAt0930, days == 1 ? CIoViewTick::KBarMark : 0u);
  }
}

TEST(TickChartTest, ZoomByKeysDragsAndTheToolsBar)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), 180);
  // Up: three quarters of the nodes, at least 30; Down widens by a quarter, and clears the zoom once all fit.
  EXPECT_TRUE(f.view.ZoomInNodes());
  EXPECT_TRUE(f.view.IsZoomed());
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 135);
  while (f.Main()->m_pKLinesShow->GetSize() > 31) ASSERT_TRUE(f.view.ZoomInNodes());
  ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), 31);
  EXPECT_TRUE(f.view.ZoomInNodes());
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 30);
  EXPECT_FALSE(f.view.ZoomInNodes());
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 30);
  // The newest trade stays the last node.
  CNodeData last;
  ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(29, last));
  EXPECT_EQ(last.m_iID, (TickAt(14, 9, 30) + CGmtTimeSpan(179 * 20)).GetTime());
  while (f.view.IsZoomed()) ASSERT_TRUE(f.view.ZoomOutNodes());
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 180);
  EXPECT_FALSE(f.view.ZoomOutNodes());

  // A drag of 19 nodes is ignored, 20 zoom to exactly those nodes.
  f.view.OnSelectNodeRange(10, 28);
  EXPECT_FALSE(f.view.IsZoomed());
  f.view.OnSelectNodeRange(29, 10);
  EXPECT_TRUE(f.view.IsZoomed());
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 20);

  // 大 and 小 of the K-line tools bar.
  f.view.SendMessage(WM_COMMAND, CIoViewTick::KCmdZoomReset, 0);
  EXPECT_FALSE(f.view.IsZoomed());
  static_cast<IChartBarView&>(f.view).ZoomIn();
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 135);
  static_cast<IChartBarView&>(f.view).ZoomOut();
  EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 168);
}

TEST(TickChartTest, ZoomingInOnTradesOfOneSecondKeepsThemAll)
{
  CTickFixture f;
  // 60 trades, all in one second: a window by time cannot hold fewer of them.
  std::vector<CTick> ticks;
  for (int i = 0; i < 60; i++) ticks.push_back(MakeTick(TickAt(14, 9, 30), 10.0f, 100.0f + i, 0, 2));
  f.SetTicks(ticks);
  f.Show();
  ASSERT_EQ(f.Main()->m_pKLinesShow->GetSize(), 60);
  for (int zooms = 0; zooms < 3; zooms++) {
    EXPECT_TRUE(f.view.ZoomInNodes());
    EXPECT_EQ(f.Main()->m_pKLinesShow->GetSize(), 60);
  }
}

TEST(TickChartTest, ZoomAroundTheCrossKeepsItsTrade)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  f.Draw();
  f.view.SetCrossIndexForTest(60);
  CNodeData before;
  ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(60, before));
  ASSERT_TRUE(f.view.ZoomInNodes());
  const int c = f.view.m_pRegionMain->GetCrossIndex();
  CNodeData after;
  ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(c, after));
  EXPECT_EQ(after.m_iID, before.m_iID);
  ASSERT_TRUE(f.view.ZoomOutNodes());
  ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(f.view.m_pRegionMain->GetCrossIndex(), after));
  EXPECT_EQ(after.m_iID, before.m_iID);
}

TEST(TickChartTest, CtrlArrowsShiftTheZoomWindow)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  f.Draw();
  // A window of 30 nodes starting at bar 3.
  f.view.SetZoomWindow(CGmtTime(f.view.GetBarTimes()[3]), CGmtTime(f.view.GetBarTimes()[32]));
  f.view.OnVDataMerchTimeSalesUpdate(f.merch);
  f.Draw();
  ASSERT_EQ(f.view.m_pRegionMain->GetXAxisNodes().GetSize(), 30);
  f.view.OnKeyLeftAndCtrl(1);
  int at = -1;
  CGmtTime from;
  CGmtTime to;
  ASSERT_TRUE(f.view.GetZoomTimeRange(from, to));
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)from.GetTime(), at));
  EXPECT_EQ(at, 0);
  f.view.OnKeyLeftAndCtrl(1);
  ASSERT_TRUE(f.view.GetZoomTimeRange(from, to));
  EXPECT_EQ(from.GetTime(), f.view.GetBarTimes()[0]);
  // A repeat count of 2 moves ten positions.
  f.view.OnKeyRightAndCtrl(2);
  ASSERT_TRUE(f.view.GetZoomTimeRange(from, to));
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)from.GetTime(), at));
  EXPECT_EQ(at, 10);
}

TEST(TickChartTest, DayKeysAndTheTitle)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  EXPECT_EQ(f.view.GetMainRegionTitle(), CString(L"浦发银行 "));
  auto send = [&](UINT message, UINT key) {
    MSG msg{};
    msg.hwnd = f.view.GetSafeHwnd();
    msg.message = message;
    msg.wParam = key;
    return f.view.PreTranslateMessage(&msg);
  };
  // Alt+0: ten days, and the day K-lines asked for eleven.
  f.manager.requests.clear();
  EXPECT_TRUE(send(WM_SYSKEYDOWN, '0'));
  EXPECT_EQ(f.view.GetTickDayCount(), 10);
  const auto klines = f.manager.OfType(ECTReqMerchKLine);
  ASSERT_FALSE(klines.empty());
  EXPECT_EQ(static_cast<CMmiReqMerchKLine*>(klines[0].req.get())->m_iCount, 11);
  EXPECT_TRUE(send(WM_SYSCHAR, '0'));
  // F8 is the chart's (it asks the frame for the time-sharing chart), not the frame's period key.
  EXPECT_TRUE(send(WM_KEYDOWN, VK_F8));
  charttest::Drain();
  // Space without a zoom window is the chart base's; with one it restores the whole range.
  send(WM_KEYDOWN, VK_SPACE);
  charttest::Drain();
  EXPECT_FALSE(f.view.IsZoomed());
  ASSERT_TRUE(f.view.ZoomInNodes());
  EXPECT_TRUE(send(WM_KEYDOWN, VK_SPACE));
  charttest::Drain();
  EXPECT_FALSE(f.view.IsZoomed());
  // The title of several days.
  for (int d : {11, 10}) {
    CMarketIOCTimeInfo day;
    ASSERT_TRUE(f.merch->m_pMarket->GetRecentTradeDay(TickAt(d, 14, 0), day));
    f.view.TickDayTimesForTest().Add(day);
  }
  f.view.UpdateTitle();
  EXPECT_EQ(f.view.GetMainRegionTitle(), CString(L"浦发银行【最近3日】"));
  // Lowering the count cuts the day list at once.
  f.view.SetTickDayCount(2, false);
  EXPECT_EQ(f.view.GetTickDayTimes().GetSize(), 2);
  // The menu command of one day.
  f.view.SendMessage(WM_COMMAND, CIoViewTick::KCmdDaysFirst, 0);
  EXPECT_EQ(f.view.GetTickDayCount(), 1);
}

// The days of menu 540 read "当日闪电图(&1)\tAlt+1", "最近2日(&2)\tAlt+2" ... "最近10日(&0)\tAlt+0", the keys that
// choose them, and the zoom item names F7, the key that zooms.
TEST(TickChartTest, TheDayItemsAndTheAltDigitKeys)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  ASSERT_NE(f.view.GetMainRegion(), nullptr);
  std::vector<std::pair<UINT, CString>> items;
  CString zoom;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) {
    for (UINT id = CIoViewTick::KCmdDaysFirst; id < CIoViewTick::KCmdDaysFirst + 10; ++id) {
      CString text;
      if (menu.GetMenuString(id, text, MF_BYCOMMAND)) items.emplace_back(id, text);
    }
    menu.GetMenuString(34005, zoom, MF_BYCOMMAND);
    return 0u;
  });
  const CPoint at = f.view.GetMainRegion()->GetPlotRect().CenterPoint();
  f.view.OnRegionRButtonDown(f.view.GetMainRegion(), nullptr, nullptr, nullptr, at.x, at.y);
  platform::SetPopupMenuHook(nullptr);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(zoom, CString(L"放大(&Z)\tF7"));
  for (const auto& [id, text] : items) {
    const int days = (int)(id - CIoViewTick::KCmdDaysFirst) + 1;
    const int tab = text.Find(L'\t');
    ASSERT_GE(tab, 0) << ::testing::PrintToString(text);
    EXPECT_EQ(text.Mid(tab + 1), CString::Formatted(L"Alt+%d", days % 10)) << days;
    EXPECT_EQ(text.Left(tab), days == 1 ? CString(L"当日闪电图(&1)") : CString::Formatted(L"最近%d日(&%d)", days, days % 10));
    MSG msg{};
    msg.hwnd = f.view.GetSafeHwnd();
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = '0' + days % 10;
    msg.lParam = 1u << 29;
    EXPECT_TRUE(f.view.PreTranslateMessage(&msg)) << days;
    EXPECT_EQ(f.view.GetTickDayCount(), days);
  }
}

// A tick chart turns the program's volume colours on when it is made; 颜色区分显示成交量 of its menu turns them off
// again, and its own sticks then take the plain volume colour like every other chart's.
TEST(TickChartTest, MakingATickChartTurnsTheVolumeColoursOnAndItsMenuOff)
{
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0");
  auto stored = [] {
    CString value;
    CEtcConfig::Instance()->GetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"", value);
    return value;
  };
  CTickFixture f;
  EXPECT_EQ(stored(), CString(L"1"));
  f.MorningTicks();
  f.Show();
  struct Step
  {
    const char* name;
    const wchar_t* option;
    bool sides;
  };
  for (const Step& step : {Step{"as made", L"1", true}, Step{"turned off", L"0", false}, Step{"on again", L"1", true}}) {
    SCOPED_TRACE(step.name);
    if (step.option != stored()) f.view.SendMessage(WM_COMMAND, CIoViewTick::KCmdVolColor, 0);
    EXPECT_EQ(stored(), CString(step.option));
    EXPECT_EQ(f.view.IsShowVolBuySellColor() != FALSE, step.sides);
    f.Draw();
    const QImage picture = charttest::Snapshot(&f.view);
    // The stick of the buyer-initiated trade at node 178: the rise colour, or the volume colour.
    CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
    const int x = f.view.m_pRegionMain->GetXAxisNodes()[178].m_iCenterPixel;
    const QRgb want = step.sides ? qRgb(255, 60, 60) : qRgb(200, 200, 0);
    bool found = false;
    for (int y = sub->GetPlotRect().bottom - 1; y > sub->GetPlotRect().bottom - 6 && !found; y--)
      found = picture.pixel(x, y) == want;
    EXPECT_TRUE(found);
  }
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0");
}

TEST(TickChartTest, PriceAxisRows)
{
  // 400 pixels at 24 a row: 17 is odd, so 16 rows; a sub-chart has 2 or 3.
  EXPECT_EQ(CIoViewTick::TickMainAxisRows(400, 24), 16);
  EXPECT_EQ(CIoViewTick::TickMainAxisRows(408, 24), 18);
  EXPECT_EQ(CIoViewTick::TickSubAxisRows(30, 24), 2);
  EXPECT_EQ(CIoViewTick::TickSubAxisRows(300, 24), 3);
}

TEST(TickChartTest, RenderedOneDayChart)
{
  CTickFixture f(900, 600);
  f.MorningTicks();
  f.Show();
  f.Draw();
  const QImage picture = charttest::Snapshot(&f.view);
  ASSERT_FALSE(picture.isNull());
  charttest::SavePng(picture, "TickChartOneDay.png");
  // The data window: one row, the last trade's time, price and volume, sized to its texts.
  CGridCtrlSys& grid = f.view.GetNodeInfoGrid();
  EXPECT_EQ(grid.GetColumnCount(), 6);
  EXPECT_EQ(grid.GetItemText(0, 1), CString(L"10:29:40"));
  EXPECT_EQ(grid.GetItemText(0, 5), CString(L"279"));
  CRect gridRect;
  grid.GetWindowRect(&gridRect);
  EXPECT_LT(gridRect.Width(), 400);
  CChartRegion* main = f.view.m_pRegionMain;
  const CArray<CAxisDivide, CAxisDivide&>& xs = main->GetXDivides();
  std::vector<CString> labels;
  for (INT_PTR i = 0; i < xs.GetSize(); i++) labels.push_back(xs[i].m_StrText);
  // 09:30 left-aligned first, the half hours, the afternoon open and the close on the right.
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), CString(L"09:30"));
  EXPECT_EQ(xs[0].m_iTextFormat, 0x24);
  for (const char* want : {"10:00", "13:00", "15:00"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), CString(platform::Utf8ToWide(want).c_str())), labels.end()) << want;
  // The price axis: round values, each label once, rising up the axis.
  CArray<CAxisDivide, CAxisDivide&>& ys = main->GetYDivides();
  ASSERT_GT(ys.GetSize(), 2);
  for (INT_PTR i = 1; i < ys.GetSize(); i++) {
    EXPECT_NE(ys[i].m_StrText, ys[i - 1].m_StrText) << i;
    EXPECT_LT(ys[i].m_iPosPixel, ys[i - 1].m_iPosPixel) << i;
  }
  // The last trade's price on the line: the tick line in the rise colour near its node.
  CChartCurve* price = main->GetMainCurve();
  const CArray<CAxisNode, CAxisNode&>& nodes = main->GetXAxisNodes();
  ASSERT_GE(nodes.GetSize(), 180);
  int y = 0;
  ASSERT_TRUE(price->ValueToY(10.59f, y, TRUE));
  main->RegionToClientY(y);
  bool found = false;
  for (int dx = -1; dx <= 1 && !found; dx++)
    for (int dy = -3; dy <= 3 && !found; dy++)
      if (picture.pixel(nodes[179].m_iCenterPixel + dx, y + dy) == qRgb(250, 250, 250)) found = true;
  EXPECT_TRUE(found);
  // A buyer-initiated trade's volume stick is in the rise colour.
  ASSERT_EQ(f.view.GetSubRegions().GetSize(), 1);
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  const CRect plot = sub->GetPlotRect();
  bool rise = false;
  for (int yy = plot.bottom - 1; yy > plot.bottom - 6 && !rise; yy--)
    if (picture.pixel(nodes[178].m_iCenterPixel, yy) == qRgb(255, 60, 60)) rise = true;
  EXPECT_TRUE(rise);
  // The price chart's top edge, its dotted price rows and the sub-chart's rows in the grid-line colour, none of them
  // in the chart-axis colour.
  const QRgb gridColour = qRgb(90, 90, 150);
  const CRect mainPlot = main->GetPlotRect();
  auto count = [&](int y0, QRgb colour) {
    int n = 0;
    for (int x = mainPlot.left + 1; x < mainPlot.right - 1; x++) n += picture.pixel(x, y0) == colour;
    return n;
  };
  EXPECT_GT(count(mainPlot.top, gridColour), mainPlot.Width() * 3 / 4);
  EXPECT_EQ(count(mainPlot.top, qRgb(160, 0, 0)), 0);
  int dottedRows = 0;
  for (INT_PTR i = 0; i < ys.GetSize(); i++) {
    const int n = count(ys[i].m_iPosPixel, gridColour);
    dottedRows += n > mainPlot.Width() / 8 && n < mainPlot.Width() / 2;
  }
  EXPECT_GT(dottedRows, 0);
  const CArray<CAxisDivide, CAxisDivide&>& subYs = sub->GetYDivides();
  ASSERT_GT(subYs.GetSize(), 0);
  int subRows = 0;
  for (INT_PTR i = 0; i < subYs.GetSize(); i++) subRows += count(subYs[i].m_iPosPixel, gridColour) > 0;
  EXPECT_GT(subRows, 0);
}

// Trades within three cents: the axis labels round values, none of them twice.
TEST(TickChartTest, NarrowPriceRangeLabelsEachValueOnce)
{
  CTickFixture f(900, 600);
  std::vector<CTick> ticks;
  for (int i = 0; i < 90; i++)
    ticks.push_back(MakeTick(TickAt(14, 9, 30) + CGmtTimeSpan((int64_t)i * 20), 10.0f + 0.01f * (i % 3), 100.0f, 0, 2));
  f.SetTicks(ticks);
  f.Show();
  f.Draw();
  const CArray<CAxisDivide, CAxisDivide&>& ys = f.view.m_pRegionMain->GetYDivides();
  ASSERT_GE(ys.GetSize(), 3);
  std::set<CString> seen;
  for (INT_PTR i = 0; i < ys.GetSize(); i++) EXPECT_TRUE(seen.insert(ys[i].m_StrText).second) << ys[i].m_StrText.GetString();
  // Each label takes its colour from its place against the middle row of the axis: fall below it, rise above
  // it, keep on it.
  const int m = CIoViewTick::TickMainAxisRows(f.view.m_pRegionMain->GetPlotRect().Height(), f.view.GetAxisLineHeight()) / 2;
  for (INT_PTR i = 0; i < ys.GetSize(); i++) {
    const COLORREF want = f.view.GetIoViewColor(i < m ? ESCFall : i > m ? ESCRise : ESCKeep);
    EXPECT_EQ(ys[i].m_clrText, want) << i;
    EXPECT_EQ(ys[i].m_clrText2, want) << i;
  }
}

// The value grid ("即时 10:29:40 成交价 …") sits on the title line right of the title's texts, whatever their
// length: several days' title and a long name once ran under it.
TEST(TickChartTest, TheValueGridStaysRightOfTheTitleTexts)
{
  struct Case
  {
    const wchar_t* name;
    int days;
  };
  const Case cases[] = {{L"浦发银行", 1}, {L"浦发银行", 3}, {L"浦发银行", 5}, {L"浦发银行股份有限公司优先股", 1},
                        {L"浦发银行股份有限公司优先股", 5}};
  for (const Case& c : cases) {
    CTickFixture f(900, 600);
    f.merch->m_StrName = c.name;
    f.MorningTicks();
    f.Show();
    for (int d : {11, 10, 9, 8}) {
      if (f.view.TickDayTimesForTest().GetSize() >= c.days) break;
      CMarketIOCTimeInfo day;
      ASSERT_TRUE(f.merch->m_pMarket->GetRecentTradeDay(TickAt(d, 14, 0), day));
      f.view.TickDayTimesForTest().Add(day);
    }
    f.view.SetTickDayCount(c.days, false);
    f.view.UpdateTitle();
    f.Draw();
    const std::string label = platform::WideToUtf8(f.view.GetMainRegionTitle().GetString());
    CGridCtrlSys& grid = f.view.GetNodeInfoGrid();
    CRect gridRect;
    grid.GetWindowRect(&gridRect);
    f.view.ScreenToClient(&gridRect);
    ASSERT_GT(gridRect.Width(), 0) << label;
    charttest::SavePng(charttest::Snapshot(&f.view), c.days == 5 && c.name[4] ? "TickChartLongTitle.png" : "TickChartTitle.png");
    // Without the grid (and the chart's drawing no longer kept off its rectangle), the title's rightmost drawn
    // pixel on the grid's rows lies left of the grid.
    grid.ShowWindow(SW_HIDE);
    f.view.SetFlushExcludeRect(FALSE, nullptr);
    f.Draw();
    const QImage bare = charttest::Snapshot(&f.view);
    grid.ShowWindow(SW_SHOW);
    const QRgb background = bare.pixel(gridRect.right - 2, gridRect.top + 1);
    int rightmost = -1;
    for (int y = gridRect.top; y < gridRect.bottom && y < bare.height(); y++)
      for (int x = 0; x < gridRect.right && x < bare.width(); x++)
        if (bare.pixel(x, y) != background) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 20) << label;  // the title was drawn
    EXPECT_LT(rightmost, gridRect.left) << label;
  }
}

// In a narrow chart the value grid is cut short: it ends 2 pixels before the right edge of the price chart, and its
// texts do not run over the price axis.
TEST(TickChartTest, AWideValueGridEndsTwoPixelsBeforeThePriceChartsEdge)
{
  CTickFixture f(360, 300);
  f.merch->m_StrName = L"浦发银行股份有限公司";
  f.MorningTicks();
  f.Show();
  f.Draw();
  f.view.ShowLastNodeInfo();
  CGridCtrlSys& grid = f.view.GetNodeInfoGrid();
  ASSERT_GT(grid.GetVirtualWidth(), 0);
  CRect rc;
  grid.GetWindowRect(&rc);
  f.view.ScreenToClient(&rc);
  const CRect plot = f.view.m_pRegionMain->GetPlotRect();
  ASSERT_LT(rc.left + grid.GetVirtualWidth(), 2000);
  ASSERT_GT(rc.left + grid.GetVirtualWidth(), plot.right - 2) << "the grid fits: no case";
  EXPECT_EQ(rc.right, plot.right - 2);
  EXPECT_TRUE(grid.IsWindowVisible());
  charttest::SavePng(f.view.GetWidget()->grab().toImage(), "TickChartNarrowGrid.png");
}

TEST(TickChartTest, RenderedThreeDayAndZoomedCharts)
{
  CTickFixture f(900, 600);
  std::vector<CTick> ticks;
  for (int d : {10, 11, 14})
    for (int i = 0; i < 120; i++)
      ticks.push_back(MakeTick(TickAt(d, 13, 0) + CGmtTimeSpan((int64_t)i * 30), 10.0f + 0.02f * (i % 20) + 0.1f * (d - 10),
                               100.0f, 0, i % 2 ? 1 : 2));
  f.SetTicks(ticks);
  f.Show();
  for (int d : {11, 10}) {
    CMarketIOCTimeInfo day;
    ASSERT_TRUE(f.merch->m_pMarket->GetRecentTradeDay(TickAt(d, 14, 0), day));
    f.view.TickDayTimesForTest().Add(day);
  }
  f.view.SetTickDayCount(3, false);
  f.view.UpdateTitle();
  f.view.OnVDataMerchTimeSalesUpdate(f.merch);
  f.Draw();
  charttest::SavePng(charttest::Snapshot(&f.view), "TickChartThreeDays.png");
  const CArray<CAxisDivide, CAxisDivide&>& xs = f.view.m_pRegionMain->GetXDivides();
  std::vector<CString> labels;
  for (INT_PTR i = 0; i < xs.GetSize(); i++) labels.push_back(xs[i].m_StrText);
  for (const char* want : {"12/11", "12/14"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), CString(platform::Utf8ToWide(want).c_str())), labels.end()) << want;
  EXPECT_EQ(std::find(labels.begin(), labels.end(), CString(L"12/10")), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), CString(L"10:00")), labels.end());

  // Zoomed into today's afternoon: "13:00" sits on the node of 13:00.
  int first = -1;
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 13, 0).GetTime(), first));
  const CArray<long, long>& times = f.view.GetBarTimes();
  f.view.SetZoomWindow(CGmtTime(times[first]), CGmtTime(times[std::min<INT_PTR>(first + 79, times.GetSize() - 1)]));
  f.view.OnVDataMerchTimeSalesUpdate(f.merch);
  f.Draw();
  charttest::SavePng(charttest::Snapshot(&f.view), "TickChartZoomed.png");
}

TEST(TickChartTest, IntervalOfADragOverEmptyBarsAndOfSpace)
{
  CTickFixture f;
  // Fifteen trades from 09:30 and fifteen from 10:05, every 20 seconds: the half-hour mark of 10:00 lies between
  // them as an empty bar.
  std::vector<CTick> ticks;
  for (int half : {0, 1})
    for (int i = 0; i < 15; i++)
      ticks.push_back(MakeTick(TickAt(14, 9 + half, half ? 5 : 30) + CGmtTimeSpan((int64_t)i * 20), 10.0f + 0.01f * (i + 15 * half),
                               100.0f, 0, i % 2 ? 1 : 2));
  f.SetTicks(ticks);
  f.Show();
  f.Draw();
  int from = -1;
  int to = -1;
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 9, 33).GetTime(), from));
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 10, 6, 20).GetTime(), to));
  int mark = -1;
  ASSERT_TRUE(f.view.FindBarTimeIndex((long)TickAt(14, 10, 0).GetTime(), mark));
  ASSERT_TRUE(from < mark && mark < to);
  {
    // A Ctrl-drag from right to left: the ticks between the two bars' times, the price before them as the base.
    charttest::CIntervalHooks hooks(f.view);
    f.view.IntervalStatistics(to, from);
    EXPECT_EQ(hooks.menus, 1);
    EXPECT_EQ(hooks.menuItems, 1);
    ASSERT_EQ(hooks.opened.count, 1);
    EXPECT_TRUE(hooks.opened.tickMode);
    ASSERT_EQ(hooks.opened.times.size(), 11u);
    EXPECT_EQ(hooks.opened.times.front(), TickAt(14, 9, 33).GetTime());
    EXPECT_EQ(hooks.opened.times.back(), TickAt(14, 10, 6, 20).GetTime());
    EXPECT_FLOAT_EQ(hooks.opened.prevPrice, 10.0f + 0.01f * 8);
    // Marked on the chart while the dialog is open; closing it clears the marks.
    EXPECT_EQ(hooks.opened.markBegin, TickAt(14, 9, 33).GetTime());
    EXPECT_EQ(hooks.opened.markEnd, TickAt(14, 10, 6, 20).GetTime());
    EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
    // Two positions holding one trade (the other is the mark): no menu.
    f.view.IntervalStatistics(mark - 1, mark);
    EXPECT_EQ(hooks.menus, 1);
  }
  {
    // The menu dismissed: no dialog.
    charttest::CIntervalHooks hooks(f.view, 0);
    f.view.IntervalStatistics(from, to);
    EXPECT_EQ(hooks.menus, 1);
    EXPECT_EQ(hooks.opened.count, 0);
  }
  struct Case
  {
    const char* name;
    CGmtTime first;
    CGmtTime last;
    size_t ticks;       // 0: no dialog, the marks cleared
    float prevPrice;
  };
  const Case cases[] = {
    {"two marks", TickAt(14, 9, 31), TickAt(14, 9, 32), 4, 10.02f},
    {"from the first trade", TickAt(14, 9, 30), TickAt(14, 9, 31), 4, 10.0f},
    {"one trade", TickAt(14, 9, 31), TickAt(14, 9, 31), 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charttest::CIntervalHooks hooks(f.view);
    // Space marks the node under the cross cursor, twice.
    for (CGmtTime t : {c.first, c.last}) {
      int at = -1;
      ASSERT_TRUE(f.view.FindBarTimeIndex((long)t.GetTime(), at));
      f.view.SetCrossIndexForTest(at);
      f.view.OnKeySpace();
    }
    EXPECT_EQ(hooks.menus, 0);
    if (c.ticks == 0) {
      EXPECT_EQ(hooks.opened.count, 0);
      EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
      EXPECT_EQ(f.view.GetTimeMarkEnd().GetTime(), -1);
      continue;
    }
    ASSERT_EQ(hooks.opened.count, 1);
    EXPECT_EQ(hooks.opened.times.size(), c.ticks);
    EXPECT_FLOAT_EQ(hooks.opened.prevPrice, c.prevPrice);
    EXPECT_EQ(f.view.GetTimeMarkBegin().GetTime(), -1);
  }
}

TEST(TickChartTest, ArrowKeysCarryTheSubChartTitlesWithTheCross)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  f.Draw();
  ASSERT_FALSE(f.view.GetSubRegions().IsEmpty());
  CChartRegion* sub = f.view.GetSubRegions()[0].m_pSubRegionMain;
  auto volumeTitle = [&] {
    for (int i = 0; i < sub->GetCurveCount(); i++)
      if (sub->GetCurve(i)->GetTitle().Find(L"VVOL") == 0) return sub->GetCurve(i)->GetTitle();
    return CString();
  };
  // Trade i has the volume 100 + i; the first Left puts the cross on the last trade.
  const struct
  {
    UINT key;
    int cross;
    const wchar_t* title;
  } presses[] = {
      {VK_LEFT, 179, L"VVOL:279.00"},
      {VK_LEFT, 178, L"VVOL:278.00"},
      {VK_LEFT, 177, L"VVOL:277.00"},
      {VK_RIGHT, 178, L"VVOL:278.00"},
  };
  for (const auto& p : presses) {
    MSG msg{f.view.GetSafeHwnd(), WM_KEYDOWN, p.key, 1};
    EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
    EXPECT_EQ(f.view.m_pRegionMain->GetCrossIndex(), p.cross);
    EXPECT_EQ(volumeTitle(), CString(p.title)) << p.cross;
  }
}

TEST(TickChartTest, RightAxisIsWideEnoughForTheLatestPrice)
{
  CTickFixture f;
  f.MorningTicks();
  f.Show();
  f.Draw();
  const int divisionsOnly = f.view.m_pRegionRightY->GetRect().Width();
  ASSERT_GT(divisionsOnly, 0);
  // A latest price far outside the drawn range (a bad tick) needs more room than the division texts.
  f.merch->m_pRealtimePrice->m_fPriceNew = 9999.99f;
  f.view.FitAxisSizes();
  f.view.UpdateAxisLayout(FALSE);
  EXPECT_GT(f.view.m_pRegionRightY->GetRect().Width(), divisionsOnly);
  f.merch->m_pRealtimePrice->m_fPriceNew = 10.2f;
  f.view.FitAxisSizes();
  f.view.UpdateAxisLayout(FALSE);
  EXPECT_EQ(f.view.m_pRegionRightY->GetRect().Width(), divisionsOnly);
}
