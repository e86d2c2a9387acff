// The time-sharing chart against marketsim after a login in this process, its market clock running a market
// minute per second: the chart of a stock made by command 33350 holds one node per trading minute since 09:30
// and gains one as the market's minutes pass; the shipped page "分时走势" opens with a real chart; the chart's
// side-data requests reach marketsim and their answers and pushes land in the model.
#include <gtest/gtest.h>

#include <map>

#include "app/MainFrame.h"
#include "chart/ChartCurve.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewTrend.h"
#include "ioview/IoViewTick.h"
#include "chart/ChartRegion.h"
#include "ioview/IndexParam.h"
#include "ioview/MerchNodeUserData.h"
#include "model/MerchTimeSales.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MPIChildFrame.h"
#include "platform/core/CodePage.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMarketPicks.h"
#include "tests/app/ShippedPages.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestPaths.h"
#include "ui/DlgTrendInterval.h"
#include "tests/common/TestImages.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "ioview/FaceScheme.h"
#include "platform/gui/Dialog.h"
#include "model/MarketIOCTimeInfo.h"
#include <QImage>
#include <QWidget>

namespace {

CNodeSequence* TrendNodes(CIoViewTrend* trend)
{
  const auto& datas = trend->GetMerchDatas();
  return datas.IsEmpty() || !datas[0] ? nullptr : datas[0]->m_pKLinesShow;
}

int TrendNodeCount(CIoViewTrend* trend)
{
  CNodeSequence* seq = TrendNodes(trend);
  return seq ? seq->GetSize() : 0;
}

// A logged-in session with a shown main frame; marketsim's market runs a minute per second.
struct CTrendLive
{
  explicit CTrendLive(const char* name, unsigned octet) : session(name, octet)
  {
    CAppTestFolder::Write("sim/market.json", "{\"demo_speed\": 60}\n");
  }
  ~CTrendLive()
  {
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }
  bool Start(std::string& error)
  {
    error = session.Start();
    if (!error.empty()) return false;
    hub = session.Hub();
    if (!ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600000", 1, merch) && merch; }, 30000)) {
      error = "600000 never arrived";
      return false;
    }
    if (!frame.LoadFrame()) {
      error = "the main frame did not load";
      return false;
    }
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
    frame.MoveWindow(0, 0, 1000, 700);
    frame.ShowWindow(SW_SHOW);
    return true;
  }

  // A new page with a time-sharing chart of 600000 that has asked for its data; null when it could not be made.
  CIoViewTrend* NewTrendChart()
  {
    if (!frame.OpenNewPage(TRUE)) return nullptr;
    auto* trend = dynamic_cast<CIoViewTrend*>(frame.CreateIoView(33350, TRUE, nullptr));
    if (!trend) return nullptr;
    hub->OnViewMerchChanged(trend, merch);
    trend->ForceRequestViewData();
    return trend;
  }

  CLiveLoginSession session;
  CMainFrame frame{MakeAppMainFrameEnv()};
  CViewData* hub = nullptr;
  CMerch* merch = nullptr;
};

}  // namespace

TEST(TrendChartLiveTest, StockChartHoldsOneNodePerMinuteAndGainsOneAsTheMarketMoves)
{
  EnsureGuiApplication();
  CTrendLive live("trend_chart_live", 21);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CIoViewTrend* trend = live.NewTrendChart();
  ASSERT_NE(trend, nullptr);

  // The demo clock started at 10:00: at least 09:30 .. 10:00, every node one minute after the last.
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 31; }, 30000));
  CNodeSequence* seq = TrendNodes(trend);
  CNodeData first;
  ASSERT_TRUE(seq->GetAt(0, first));
  EXPECT_EQ(CGmtTime(first.m_iID).GetHour(), 9);
  EXPECT_EQ(CGmtTime(first.m_iID).GetMinute(), 30);
  for (int i = 1; i < seq->GetSize(); i++) {
    const int64_t step = seq->m_aNodes[i].m_iID - seq->m_aNodes[i - 1].m_iID;
    // The lunch break is the one longer step.
    if (CGmtTime(seq->m_aNodes[i].m_iID).GetHour() == 13 && CGmtTime(seq->m_aNodes[i].m_iID).GetMinute() == 0)
      EXPECT_EQ(step, 91 * 60) << i;
    else
      EXPECT_EQ(step, 60) << i;
  }
  // The volume sub-chart is there.
  EXPECT_EQ(trend->GetSubRegions().GetSize(), 1);

  // Once 600000's prices are pushed (the hub renews its registrations now rather than at its next round), a
  // minute of market time later (a second here) the pushed prices have opened a new node.
  live.hub->RebuildPushRegistrations();
  const int64_t answered = live.merch->m_pRealtimePrice->m_TimeCurrent.m_Time.GetTime();
  ASSERT_TRUE(ProcessUntil([&] { return live.merch->m_pRealtimePrice->m_TimeCurrent.m_Time.GetTime() > answered; }, 20000));
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) > 0; }, 5000));
  const int before = TrendNodeCount(trend);
  EXPECT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) > before; }, 10000)) << before;
  // The last node follows the minute of the latest push.
  auto lastNodeMinute = [&]() -> int64_t {
    CNodeSequence* nodes = TrendNodes(trend);
    CNodeData last;
    return nodes && nodes->GetAt(nodes->GetSize() - 1, last) ? last.m_iID / 60 : -1;
  };
  EXPECT_TRUE(ProcessUntil(
      [&] { return lastNodeMinute() == live.merch->m_pRealtimePrice->m_TimeCurrent.m_Time.GetTime() / 60; }, 5000));
}

TEST(TrendChartLiveTest, ShippedPageOpensWithTheChartAndSideDataLandInTheModel)
{
  EnsureGuiApplication();
  CTrendLive live("trend_chart_page_live", 23);
  std::error_code ec;
  std::filesystem::create_directories("workspace", ec);
  std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace/分时走势.cfm",
                             "workspace/分时走势.cfm", ec);
  ASSERT_FALSE(ec) << ec.message();
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CCfmManager& pages = CCfmManager::Instance();
  pages.SetAppName(L"qlnx");
  pages.Initialize(L"demo");

  // The page "分时走势": its chart is the real time-sharing chart; given 600000 (as the keyboard wizard gives the
  // active view a code), it fills with the day's minutes.
  CMPIChildFrame* page = live.frame.ShowViewInPage(33350, nullptr, TRUE);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"分时走势"));
  auto* trend = dynamic_cast<CIoViewTrend*>(live.frame.FindFirstChartView(page, nullptr));
  ASSERT_NE(trend, nullptr);
  live.hub->OnViewMerchChanged(trend, live.merch);
  ASSERT_NE(trend->GetMerch(), nullptr);
  EXPECT_EQ(trend->GetMerch(), live.merch) << trend->GetMerch()->m_iMarketId << " " << platform::WideToUtf8(trend->GetMerch()->m_StrCode.GetString());
  EXPECT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 31; }, 30000));

  // Shift+O (46003 through the frame) asks for an overlay; 600001's minutes fill its line.
  CMerch* overlay = nullptr;
  ASSERT_TRUE(live.hub->m_MerchManager.FindMerch(L"600001", 1, overlay) && overlay);
  int asked = 0;
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int, CMerch*, CWnd*) {
    asked++;
    out.Add(overlay);
    return 1;
  });
  live.frame.SendMessage(WM_COMMAND, 46003, 0);
  EXPECT_TRUE(ProcessUntil([&] { return asked > 0; }, 5000));
  CDlgChooseStockVar::SetChooseHook(nullptr);
  EXPECT_TRUE(ProcessUntil(
      [&] {
        const auto& datas = trend->GetMerchDatas();
        return datas.GetSize() == 2 && datas[1]->m_pKLinesShow && datas[1]->m_pKLinesShow->GetSize() >= 31;
      },
      20000));

  // The side data: the push registrations first (their pushes fill the model), then the one-shot requests.
  CMerch* other = nullptr;
  ASSERT_TRUE(live.hub->m_MerchManager.FindMerch(L"600001", 1, other) && other);
  CMmiReqAddPushMinuteBS pushBS;
  pushBS.m_iMarketId = other->m_iMarketId;
  pushBS.m_StrCode = other->m_StrCode;
  CMmiReqAddPushMerchTrendIndex pushIndex;
  pushIndex.m_iMarketId = other->m_iMarketId;
  pushIndex.m_StrCode = other->m_StrCode;
  trend->DoRequestViewData(pushBS);
  trend->DoRequestViewData(pushIndex);
  EXPECT_TRUE(ProcessUntil([&] { return !other->m_aMinuteBS.IsEmpty() && !other->m_aTrendIndexs.IsEmpty(); }, 20000));

  CMmiReqMinuteBS bs;
  bs.m_iMarketId = live.merch->m_iMarketId;
  bs.m_StrCode = live.merch->m_StrCode;
  CMmiReqMerchTrendIndex index;
  index.m_iMarketId = live.merch->m_iMarketId;
  index.m_StrCode = live.merch->m_StrCode;
  CMmiReqMerchAution auction;
  auction.m_iMarketId = live.merch->m_iMarketId;
  auction.m_StrCode = live.merch->m_StrCode;
  trend->DoRequestViewData(bs);
  trend->DoRequestViewData(index);
  trend->DoRequestViewData(auction);
  EXPECT_TRUE(ProcessUntil(
      [&] {
        return live.merch->m_aMinuteBS.GetSize() >= 30 && live.merch->m_aTrendIndexs.GetSize() >= 30 &&
               !live.merch->m_aAuctions.IsEmpty();
      },
      20000))
      << live.merch->m_aMinuteBS.GetSize() << " " << live.merch->m_aTrendIndexs.GetSize() << " "
      << live.merch->m_aAuctions.GetSize();
  pages.Reset();
}

// A futures contract's amount holds the contract size: the minute K-lines' average price is still a price,
// so the average line stays among the prices (it was drawn fifty times too high, squeezing the price line
// into one flat row at the base).
TEST(TrendChartLiveTest, FuturesAverageLineStaysAmongThePrices)
{
  EnsureGuiApplication();
  CTrendLive live("trend_chart_futures_live", 25);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CMerch* rebar = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return live.hub->m_MerchManager.FindMerch(L"RB2705", 5000, rebar) && rebar; }, 20000));
  ASSERT_NE(live.frame.OpenNewPage(TRUE), nullptr);
  auto* trend = dynamic_cast<CIoViewTrend*>(live.frame.CreateIoView(33350, TRUE, nullptr));
  ASSERT_NE(trend, nullptr);
  live.hub->OnViewMerchChanged(trend, rebar);
  trend->ForceRequestViewData();
  // The demo clock started at 10:00; the contract trades from 09:00.
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 61; }, 30000));
  CNodeSequence* seq = TrendNodes(trend);
  float low = seq->m_aNodes[0].m_fLow, high = seq->m_aNodes[0].m_fHigh;
  for (int i = 0; i < seq->GetSize(); i++) {
    low = std::min(low, seq->m_aNodes[i].m_fLow);
    high = std::max(high, seq->m_aNodes[i].m_fHigh);
  }
  for (int i = 0; i < seq->GetSize(); i++)
    EXPECT_TRUE(seq->m_aNodes[i].m_fAvg >= low && seq->m_aNodes[i].m_fAvg <= high)
        << i << ": " << seq->m_aNodes[i].m_fAvg << " outside " << low << " .. " << high;
}

// The button bar against marketsim: 量比 fills its curve from the trend-index answer, 竞价图 the auction strip's
// nodes from the auction answer; the day's information mines of 600000 reach the chart and give marks.
TEST(TrendChartLiveTest, ButtonsAndMinesFillFromTheServers)
{
  EnsureGuiApplication();
  CTrendLive live("trend_chart_buttons_live", 24);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  ASSERT_NE(live.frame.OpenNewPage(TRUE), nullptr);
  auto* trend = dynamic_cast<CIoViewTrend*>(live.frame.CreateIoView(33350, TRUE, nullptr));
  ASSERT_NE(trend, nullptr);
  live.hub->OnViewMerchChanged(trend, live.merch);
  trend->ForceRequestViewData();
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 31; }, 30000));
  ASSERT_EQ(trend->GetTrendBtns().GetSize(), 5);

  // 量比.
  trend->OnLButtonDown(0, trend->GetTrendBtns()[2].m_rcBtn.CenterPoint());
  EXPECT_TRUE(ProcessUntil(
      [&] {
        CChartCurve* curve = trend->FindTrendSideCurve(5);
        return curve && curve->GetNodes() && curve->GetNodes()->GetSize() >= 30;
      },
      20000));

  // 竞价图: marketsim's records from 09:15 lie in the window.
  trend->OnLButtonDown(0, trend->GetTrendBtns()[4].m_rcBtn.CenterPoint());
  EXPECT_TRUE(ProcessUntil([&] { return trend->GetAuctionNodes() && trend->GetAuctionNodes()->GetSize() > 5; }, 20000));

  // The day's mines: some of today's among the list, marks once drawn.
  const CString today = CIoViewTrend::MineTimeText(live.hub->GetServerTime()).Left(10);
  EXPECT_TRUE(ProcessUntil(
      [&] {
        for (const auto& [time, mine] : trend->GetLandMines())
          if (time.Left(10) == today) return true;
        return false;
      },
      20000))
      << trend->GetLandMines().size() << " "
      << (live.hub->GetLandMines(live.merch) ? (int)live.hub->GetLandMines(live.merch)->size() : -1) << " "
      << platform::WideToUtf8(today.GetString());
  EXPECT_TRUE(ProcessUntil(
      [&] {
        trend->SetRedrawFlags(0x70000000);
        trend->DrawChart();
        return !trend->GetMineMarkRects().empty();
      },
      10000));
}

TEST(TrendChartLiveTest, ThreeDaysChainBackThroughTheServersDayKLines)
{
  EnsureGuiApplication();
  CTrendLive live("trend_chart_days_live", 27);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  ASSERT_NE(live.frame.OpenNewPage(TRUE), nullptr);
  auto* trend = dynamic_cast<CIoViewTrend*>(live.frame.CreateIoView(33350, TRUE, nullptr));
  ASSERT_NE(trend, nullptr);
  live.hub->OnViewMerchChanged(trend, live.merch);
  trend->ForceRequestViewData();
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 31; }, 30000));

  // Three days: the day K-lines from marketsim give the two older days, their minute K-lines follow, and the
  // series then holds the minutes of three different dates, the older two complete (240 minutes each).
  trend->SetTrendDays(3, false, true);
  ASSERT_TRUE(ProcessUntil([&] { return trend->GetTrendDayTimes().GetSize() == 3; }, 30000));
  auto dates = [&] {
    std::map<int64_t, int> perDay;
    if (CNodeSequence* seq = TrendNodes(trend))
      for (int i = 0; i < seq->GetSize(); i++) perDay[seq->m_aNodes[i].m_iID / 86400]++;
    return perDay;
  };
  ASSERT_TRUE(ProcessUntil([&] {
    const auto perDay = dates();
    return perDay.size() == 3 && perDay.begin()->second == 240 && std::next(perDay.begin())->second == 240;
  }, 30000)) << dates().size();
  EXPECT_NE(trend->GetMainRegionTitleForTest().Find(L"最近3日分时"), -1) << platform::WideToUtf8(trend->GetMainRegionTitleForTest().GetString());
}

TEST(TrendChartLiveTest, TickChartPagesBackThroughBothSessionsAndFollowsThePushes)
{
  EnsureGuiApplication();
  CTrendLive live("tick_chart_live", 29);
  // The afternoon session is running: the first page is the afternoon, the next one the morning.
  CAppTestFolder::Write("sim/market.json", "{\"demo_speed\": 60, \"demo_start\": \"13:30\"}\n");
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  ASSERT_NE(live.frame.OpenNewPage(TRUE), nullptr);
  auto* tick = dynamic_cast<CIoViewTick*>(live.frame.CreateIoView(33352, TRUE, nullptr));
  ASSERT_NE(tick, nullptr);
  live.hub->OnViewMerchChanged(tick, live.merch);
  tick->ForceRequestViewData();

  auto ticksIn = [&](int fromMinute, int toMinute) {
    int n = 0;
    const CArray<CTick>& ticks = tick->GetMainTicks();
    for (INT_PTR i = 0; i < ticks.GetSize(); i++) {
      const CGmtTime t = ticks[i].m_TimeCurrent.m_Time;
      const int m = t.GetHour() * 60 + t.GetMinute();
      if (m >= fromMinute && m < toMinute) n++;
    }
    return n;
  };
  // Both sessions arrive, and the chart holds every trade the model holds.
  ASSERT_TRUE(ProcessUntil([&] { return ticksIn(570, 690) > 0 && ticksIn(780, 900) > 0; }, 30000))
      << ticksIn(570, 690) << " " << ticksIn(780, 900);
  ASSERT_TRUE(ProcessUntil([&] {
    return live.merch->m_pTimeSales && tick->GetMainTicks().GetSize() == live.merch->m_pTimeSales->m_aTicks.GetSize();
  }, 10000));
  // The morning is complete from its first minute.
  EXPECT_GT(ticksIn(570, 571), 0);

  // The trade side arrives with each trade: buyers (2) and sellers (1) both (the sticks' colours follow it, see
  // TickChartTest.RenderedOneDayChart).
  int buyers = 0;
  int sellers = 0;
  for (INT_PTR i = 0; i < tick->GetMainTicks().GetSize(); i++) {
    if (tick->GetMainTicks()[i].m_iTradeKind == 2) buyers++;
    if (tick->GetMainTicks()[i].m_iTradeKind == 1) sellers++;
  }
  EXPECT_GT(buyers, 0);
  EXPECT_GT(sellers, 0);

  // A pushed trade adds a node.
  live.hub->RebuildPushRegistrations();
  const INT_PTR before = tick->GetMainTicks().GetSize();
  EXPECT_TRUE(ProcessUntil([&] { return tick->GetMainTicks().GetSize() > before; }, 20000)) << before;
}

TEST(TrendChartLiveTest, HongKongTicksAreDrawnAtStandardPrices)
{
  EnsureGuiApplication();
  CTrendLive live("tick_chart_hk_live", 31);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CMerch* hk = nullptr;
  // A Hong Kong stock with a special trade at a price of its own today (not every stock has one on every day).
  const std::string hkCode = livepick::HongKongStockWithASpecialTrade(live.session.Marketsim());
  ASSERT_FALSE(hkCode.empty()) << "no Hong Kong stock has a special trade today";
  const CString code(platform::Utf8ToWide(hkCode).c_str());
  ASSERT_TRUE(ProcessUntil([&] { return live.hub->m_MerchManager.FindMerch(code, 2002, hk) && hk; }, 30000));
  ASSERT_NE(live.frame.OpenNewPage(TRUE), nullptr);
  auto* tick = dynamic_cast<CIoViewTick*>(live.frame.CreateIoView(33352, TRUE, nullptr));
  ASSERT_NE(tick, nullptr);
  live.hub->OnViewMerchChanged(tick, hk);
  tick->ForceRequestViewData();
  // Some special trades arrive; each is drawn at the price of the standard trade before it (or after it).
  auto specials = [&] {
    int n = 0;
    for (INT_PTR i = 0; i < tick->GetMainTicks().GetSize(); i++)
      if (IsNonStandardTrade(tick->GetMainTicks()[i].m_iFlag, 2002)) n++;
    return n;
  };
  ASSERT_TRUE(ProcessUntil([&] { return specials() > 0 && tick->GetMerchDatas()[0]->m_aKLinesFull.GetSize() > 0; }, 30000));
  ASSERT_TRUE(ProcessUntil([&] { return tick->GetMainTicks().GetSize() == hk->m_pTimeSales->m_aTicks.GetSize(); }, 10000));
  const CArray<CTick>& ticks = tick->GetMainTicks();
  CArray<CKLine> bars;
  CIoViewTick::TicksToBars(ticks, true, 2002, bars);
  int substituted = 0;
  for (INT_PTR i = 0; i < ticks.GetSize(); i++) {
    if (!IsNonStandardTrade(ticks[i].m_iFlag, 2002)) {
      EXPECT_FLOAT_EQ(bars[i].m_fPriceClose, ticks[i].m_fPrice);
      continue;
    }
    float nearest = -1.0f;
    for (INT_PTR j = i - 1; j >= 0 && nearest < 0; j--)
      if (!IsNonStandardTrade(ticks[j].m_iFlag, 2002)) nearest = ticks[j].m_fPrice;
    for (INT_PTR j = i + 1; j < ticks.GetSize() && nearest < 0; j++)
      if (!IsNonStandardTrade(ticks[j].m_iFlag, 2002)) nearest = ticks[j].m_fPrice;
    ASSERT_GT(nearest, 0.0f);
    EXPECT_FLOAT_EQ(bars[i].m_fPriceClose, nearest);
    if (nearest != ticks[i].m_fPrice) substituted++;
  }
  EXPECT_GT(substituted, 0);
  // The chart's series holds those prices: no bar of a trade lies at a special trade's own price.
  float lo = 1e30f;
  float hi = -1e30f;
  for (INT_PTR i = 0; i < bars.GetSize(); i++) {
    lo = std::min(lo, bars[i].m_fPriceClose);
    hi = std::max(hi, bars[i].m_fPriceClose);
  }
  const CArray<CKLine>& series = tick->GetMerchDatas()[0]->m_aKLinesFull;
  for (INT_PTR i = 0; i < series.GetSize(); i++) {
    if (series[i].m_fVolume == 0.0f) continue;
    EXPECT_GE(series[i].m_fPriceClose, lo);
    EXPECT_LE(series[i].m_fPriceClose, hi);
  }
}

// The shipped page "闪电图" holds the real tick chart; its trades come from marketsim, and zoomed in, the volume
// stick of a buyer-initiated trade is drawn in the rise colour and a seller-initiated one in the fall colour.
TEST(TrendChartLiveTest, ShippedTickPageDrawsTheTradeSidesOfItsVolumeSticks)
{
  EnsureGuiApplication();
  charttest::CShippedFormulas formulas;
  CTrendLive live("tick_chart_page_live", 51);
  ASSERT_EQ(CopyShippedPage("闪电图.cfm"), "");
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CDemoPages demoPages;
  CCfmManager& pages = demoPages.Pages();
  // As its page button opens it.
  CMPIChildFrame* page = pages.OpenCfm(L"闪电图", false, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"闪电图"));
  auto* tick = dynamic_cast<CIoViewTick*>(live.frame.FindIoViewInPage(33352, page, FALSE, TRUE, -1));
  ASSERT_NE(tick, nullptr);
  live.hub->OnViewMerchChanged(tick, live.merch);
  ASSERT_TRUE(ProcessUntil([&] { return tick->GetMainTicks().GetSize() >= 60; }, 30000)) << tick->GetMainTicks().GetSize();
  // Thirty trades across the chart: each stick is wide enough to be seen on its own.
  ASSERT_FALSE(tick->GetSubRegions().IsEmpty());
  ASSERT_TRUE(ProcessUntil([&] { return tick->GetSubRegions()[0].m_pSubRegionMain->GetCurveCount() > 0; }, 10000));
  while (tick->ZoomInNodes()) {
  }
  // The deferred redraw and the fitting of the axes to their texts, as the running program does them.
  for (int pass = 0; pass < 2; pass++) {
    tick->UpdateAxisLayout(FALSE);
    tick->SetRedrawFlags(0x70000000);
    tick->DrawChart();
    charttest::Drain();
    tick->FitAxisSizes();
  }
  tick->UpdateAxisLayout(FALSE);
  tick->SetRedrawFlags(0x70000000);
  tick->DrawChart();
  const QImage picture = tick->GetWidget()->grab().toImage();
  picture.save(TestImagePath("TickChartLive.png"));
  ASSERT_FALSE(tick->GetSubRegions().IsEmpty());
  CChartRegion* sub = tick->GetSubRegions()[0].m_pSubRegionMain;
  const CRect plot = sub->GetPlotRect();
  const CArray<CAxisNode, CAxisNode&>& axis = tick->GetMainRegion()->GetXAxisNodes();
  const T_MerchNodeUserData* data = tick->GetMerchDatas()[0];
  const int shown = data->m_iShowPosInFullList;
  const int ratio = (int)picture.devicePixelRatio();
  const COLORREF back = tick->GetIoViewColor(ESCBackground);
  auto colourOf = [&](int node) {
    const int x = axis[node].m_iCenterPixel;
    for (int y = plot.bottom - 2; y > plot.bottom - 8; y--) {
      const QColor c(picture.pixel(x * ratio, y * ratio));
      if (c != QColor(GetRValue(back), GetGValue(back), GetBValue(back))) return c;
    }
    return QColor();
  };
  const QColor rise(GetRValue(tick->GetIoViewColor(ESCRise)), GetGValue(tick->GetIoViewColor(ESCRise)),
                    GetBValue(tick->GetIoViewColor(ESCRise)));
  const QColor fall(GetRValue(tick->GetIoViewColor(ESCFall)), GetGValue(tick->GetIoViewColor(ESCFall)),
                    GetBValue(tick->GetIoViewColor(ESCFall)));
  int buyers = 0;
  int sellers = 0;
  for (INT_PTR i = 0; i < axis.GetSize() && shown + i < data->m_aKLinesFull.GetSize(); i++) {
    const CKLine& bar = data->m_aKLinesFull[shown + i];
    if (bar.m_fVolume <= 0.0f) continue;
    if (bar.m_sExtra2 == 2) {
      EXPECT_EQ(colourOf((int)i), rise) << i;
      buyers++;
    } else if (bar.m_sExtra2 == 1) {
      EXPECT_EQ(colourOf((int)i), fall) << i;
      sellers++;
    }
  }
  EXPECT_GT(buyers, 0);
  EXPECT_GT(sellers, 0);
}

// 分时区间统计 on a live chart: the dialog asks marketsim for the time and sales of the minutes shown and takes the
// trades of the interval from the answer.
TEST(TrendChartLiveTest, IntervalAnalysisOfTheTimeSharingChartTakesTheServersTrades)
{
  EnsureGuiApplication();
  CTrendLive live("trend_interval_live", 53);
  std::string error;
  ASSERT_TRUE(live.Start(error)) << error;
  CIoViewTrend* trend = live.NewTrendChart();
  ASSERT_NE(trend, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return TrendNodeCount(trend) >= 31; }, 30000));
  static int s_ticks = 0;
  static int64_t s_first = 0;
  static int64_t s_last = 0;
  static int64_t s_lastMinute = 0;
  CDialog::SetModalTestHook([](CDialog& d) -> INT_PTR {
    auto& dialog = dynamic_cast<CDlgTrendInterval&>(d);
    ProcessUntil([&] { return dialog.GetTicks().GetSize() > 0; }, 20000);
    s_ticks = (int)dialog.GetTicks().GetSize();
    if (s_ticks > 0) {
      s_first = dialog.GetTicks()[0].m_TimeCurrent.m_Time.GetTime();
      s_last = dialog.GetTicks()[s_ticks - 1].m_TimeCurrent.m_Time.GetTime();
    }
    s_lastMinute = dialog.GetMinutes().IsEmpty() ? 0 : dialog.GetMinutes()[dialog.GetMinutes().GetSize() - 1].m_TimeCurrent.GetTime();
    d.EndDialog(IDCANCEL);
    return IDCANCEL;
  });
  trend->SendMessage(WM_COMMAND, CIoViewTrend::KCmdInterval, 0);
  CDialog::SetModalTestHook(nullptr);
  ASSERT_GT(s_ticks, 0);
  // From the day's first trade (the request began at the initialisation) to the interval's last minute.
  CMarketIOCTimeInfo day;
  ASSERT_TRUE(live.merch->m_pMarket->GetRecentTradeDay(CGmtTime(s_lastMinute), day));
  EXPECT_GE(s_first, day.m_TimeInit.m_Time.GetTime());
  EXPECT_LT(s_last, s_lastMinute + 60);
  ASSERT_TRUE(live.merch->m_pTimeSales);
  int inRange = 0;
  const CTickArray& cache = live.merch->m_pTimeSales->m_aTicks;
  for (INT_PTR i = 0; i < cache.GetSize(); i++) {
    const int64_t t = cache[i].m_TimeCurrent.m_Time.GetTime();
    if (t >= day.m_TimeInit.m_Time.GetTime() && t < s_lastMinute + 60) inRange++;
  }
  EXPECT_EQ(s_ticks, inRange);
}
