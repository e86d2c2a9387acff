// The K-line view against marketsim's quote server over loopback: the link manager, the market-data manager with
// its offline store and the hub feed a real chart, from the market synchronisation to the bars on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/common/TempFolder.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/hub_integration/QuoteLinkSession.h"
#include "tests/kline/KLineTestSupport.h"
#include "tests/linkhub_runtime/SimHarness.h"
#include "platform/gui/Dialog.h"

namespace {

class KLineLiveTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CSimHarness::Options options;
    options.quoteServers = 1;
    sim = std::make_unique<CSimHarness>(options);
    // Markets, K-lines, time and sales and prices, each a service of its own.
    const std::vector<CQuoteLinkSession::T_Service> services{{201, 1}, {202, 2}, {203, 4}, {204, 8}};
    session = std::make_unique<CQuoteLinkSession>(*sim, m_folder.Path(), std::vector<int>{0, 1}, services);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    hub = &session->Hub();
    offline = &session->Store();
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 1, stock));
    ASSERT_NE(stock, nullptr);
  }
  void TearDown() override
  {
    for (auto& view : views)
      if (view->GetSafeHwnd())
        view->DestroyWindow();
    views.clear();
    session.reset();
    sim.reset();
  }

  // A K-line view in a host window, bound to the hub, showing the merchandise as a user's choice does.
  CIoViewKLine& OpenView(CMerch* merch)
  {
    views.push_back(std::make_unique<CIoViewKLine>());
    CIoViewKLine& view = *views.back();
    view.SetViewData(hub);
    EXPECT_TRUE(host.Create(view, 1000, 700));
    hub->OnViewMerchChanged(&view, merch);
    return view;
  }
  static T_MerchNodeUserData* Main(CIoViewKLine& view)
  {
    return view.GetMerchDatas().IsEmpty() ? nullptr : view.GetMerchDatas()[0];
  }
  static CMerchKLineNode* Cache(CMerch* merch, E_KLineTypeBase kind)
  {
    int index = -1;
    CMerchKLineNode* node = nullptr;
    return merch->FindMerchKLineNode(kind, index, node) ? node : nullptr;
  }
  static int Shown(CIoViewKLine& view)
  {
    T_MerchNodeUserData* data = Main(view);
    return data && data->m_pKLinesShow ? (int)data->m_pKLinesShow->GetSize() : 0;
  }

  CTempFolder m_folder{"kline_live"};
  std::unique_ptr<CSimHarness> sim;
  std::unique_ptr<CQuoteLinkSession> session;
  CViewData* hub = nullptr;
  COfflineDataManager* offline = nullptr;
  charttest::CChartHost host;
  std::vector<std::unique_ptr<CIoViewKLine>> views;
  CMerch* stock = nullptr;
};

TEST_F(KLineLiveTest, DayBarsArriveAdjustedForwardAndInTradingUnits)
{
  CIoViewBase::SetWeightType(0);
  CIoViewKLine& view = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] {
    T_MerchNodeUserData* data = Main(view);
    return data && data->m_aKLinesCompare.GetSize() >= 300 && !stock->m_aWeightDatas.IsEmpty() &&
           stock->m_pRealtimePrice && data->m_aKLinesFull.GetSize() == data->m_aKLinesCompare.GetSize() &&
           Shown(view) > 0;
  }, 15000));
  T_MerchNodeUserData* data = Main(view);
  // Zooming out pages history back until the bars reach over the latest event.
  const CWeightDataArray& latest = stock->m_aWeightDatas;
  for (int i = 0; i < 30 && data->m_aKLinesCompare[0].m_TimeCurrent >= latest[latest.GetSize() - 1].m_Time; ++i)
  {
    const INT_PTR held = data->m_aKLinesCompare.GetSize();
    const int asked = view.GetKLineRequestCount();
    view.ShowMoreBars();
    if (view.GetKLineRequestCount() > asked)
    {
      ASSERT_TRUE(hubtest::ProcessUntil([&] { return data->m_aKLinesCompare.GetSize() > held; }, 15000));
    }
  }
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return data->m_aKLinesFull.GetSize() == data->m_aKLinesCompare.GetSize(); }));
  // Forward ex-rights: the bar before the latest event within the bars held is restated by that event's terms.
  const CArray<CKLine>& raw = data->m_aKLinesCompare;
  const CWeightDataArray& events = stock->m_aWeightDatas;
  int tested = 0;
  for (INT_PTR e = events.GetSize() - 1; e >= 0 && tested == 0; --e)
  {
    const int64_t eventDay = events[e].m_Time.GetTime() / 86400;
    // The last bar before the event and, for it, only this event may lie ahead.
    INT_PTR before = -1;
    for (INT_PTR i = 0; i < raw.GetSize(); ++i)
      if (raw[i].m_TimeCurrent.GetTime() / 86400 < eventDay)
        before = i;
    if (before < 0 || e != events.GetSize() - 1)
      continue;
    const CWeightData& w = events[e];
    const double g = w.m_fGiveShares / 10000.0, r = w.m_fRightsShares / 10000.0, s = w.m_fTransferShares / 10000.0;
    const double close = raw[before].m_fPriceClose;
    const double expected = (10 * close + r * w.m_fRightsPrice / 1000.0 - w.m_fCashBonus / 1000.0) / (g + 10 + r + s);
    EXPECT_NEAR(data->m_aKLinesFull[before].m_fPriceClose, expected, 0.0015 + expected * 1e-5)
        << "event " << w.m_Time.GetTime() << " bar " << raw[before].m_TimeCurrent.GetTime();
    EXPECT_FLOAT_EQ(data->m_aKLinesFull[raw.GetSize() - 1].m_fPriceClose, raw[raw.GetSize() - 1].m_fPriceClose);
    ++tested;
  }
  EXPECT_EQ(tested, 1) << events.GetSize() << " events, first bar " << raw[0].m_TimeCurrent.GetTime() << " last event "
                       << events[events.GetSize() - 1].m_Time.GetTime() << " last bar " << raw[raw.GetSize() - 1].m_TimeCurrent.GetTime();
  // The day bars and the live quote count the same units: the newest bar (extended by the quote) is of the size
  // of the bars before it, not a hundred times smaller.
  const INT_PTR n = raw.GetSize();
  double average = 0;
  for (INT_PTR i = n - 6; i < n - 1; ++i)
    average += raw[i].m_fVolume / 5.0;
  EXPECT_GT(average, 0);
  EXPECT_LT(average, 20.0 * std::max(1.0f, stock->m_pRealtimePrice->m_fVolumeTotal));
  CIoViewBase::SetWeightType(2);
}

TEST_F(KLineLiveTest, EveryPeriodAsksItsBaseKindAndShowsBars)
{
  CIoViewKLine& view = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Shown(view) > 0; }, 15000));
  struct Period
  {
    int interval;
    E_KLineTypeBase base;
  };
  const Period periods[] = {{ENTIMinute, EKTBMinute},     {ENTIMinute5, EKTBMinute5},  {ENTIMinute10, EKTBMinute5},
                            {ENTIMinute15, EKTBMinute5},  {ENTIMinute30, EKTBMinute5}, {ENTIMinute60, EKTBHour},
                            {ENTIMinuteUser, EKTBMinute}, {ENTIDay, EKTBDay},          {ENTIDayUser, EKTBDay},
                            {ENTIWeek, EKTBDay},          {ENTIMonth, EKTBMonth},      {ENTIQuarter, EKTBMonth},
                            {ENTIYear, EKTBMonth}};
  for (const Period& p : periods)
  {
    SCOPED_TRACE(p.interval);
    const int asked = view.GetKLineRequestCount();
    view.SetIntervalAll(p.interval);
    EXPECT_EQ(Main(view)->m_eTimeIntervalFull, p.interval);
    if (view.GetKLineRequestCount() > asked)
    {
      ASSERT_NE(view.GetLastKLineRequest(), nullptr);
      EXPECT_EQ(view.GetLastKLineRequest()->m_eKLineTypeBase, p.base);
    }
    ASSERT_TRUE(hubtest::ProcessUntil([&] {
      CMerchKLineNode* cache = Cache(stock, p.base);
      return cache && cache->m_aKLines.GetSize() > 0 && Shown(view) > 0;
    }, 15000)) << "cache " << (Cache(stock, p.base) ? Cache(stock, p.base)->m_aKLines.GetSize() : -1) << " shown "
               << Shown(view) << " attends " << view.IsAttendData(stock, EDSTKLine);
  }
}

TEST_F(KLineLiveTest, ZoomingOutPagesHistoryBackwards)
{
  CIoViewKLine& view = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Main(view) && Shown(view) > 0; }, 15000));
  CMerchKLineNode* cache = Cache(stock, EKTBDay);
  ASSERT_NE(cache, nullptr);
  const INT_PTR before = cache->m_aKLines.GetSize();
  const CGmtTime oldest = cache->m_aKLines[0].m_TimeCurrent;
  for (int i = 0; i < 8 && view.GetKLineRequestCount() == 0; ++i)
    view.ShowMoreBars();
  const int asked = view.GetKLineRequestCount();
  // Zoom out until the view wants more than it holds.
  for (int i = 0; i < 12 && view.GetKLineRequestCount() == asked; ++i)
    view.ShowMoreBars();
  ASSERT_GT(view.GetKLineRequestCount(), asked);
  const CMmiReqMerchKLine* req = view.GetLastKLineRequest();
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->m_eKLineTypeBase, EKTBDay);
  EXPECT_EQ(req->m_eReqType, ERTCountBefore);
  EXPECT_EQ(req->m_TimeStart, oldest);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return cache->m_aKLines.GetSize() > before; }, 15000));
  EXPECT_LT(cache->m_aKLines[0].m_TimeCurrent, oldest);
}

TEST_F(KLineLiveTest, ASecondViewShowsStoredBarsWhileTheServerHoldsItsAnswers)
{
  CIoViewKLine& first = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Shown(first) > 0; }, 15000));
  const INT_PTR held = Cache(stock, EKTBDay)->m_aKLines.GetSize();
  // The answer went to the store as it came in, in shares, all but its newest bar, which may still be forming.
  CArray<CKLine, CKLine> stored;
  offline->ReadOfflineKLines(1, L"600000", CAbsOfflineDataManager::EKTBDay, CAbsOfflineDataManager::EOKTVipData, stored);
  ASSERT_GE(stored.GetSize(), 299);
  const CKLineArray& cached = Cache(stock, EKTBDay)->m_aKLines;
  for (INT_PTR i = 0; i < cached.GetSize(); ++i)
    if (cached[i].m_TimeCurrent == stored[0].m_TimeCurrent)
    {
      EXPECT_NEAR(stored[0].m_fVolume, cached[i].m_fVolume * 100, stored[0].m_fVolume * 1e-5);
    }
  first.DestroyWindow();
  // The memory is given back: the bars now live only in the store.
  stock->m_aKLineNodes.clear();
  sim->Quote(0).InjectFault(ESF_Hold);
  CIoViewKLine& second = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Shown(second) > 0; }, 5000));
  EXPECT_GE(Cache(stock, EKTBDay)->m_aKLines.GetSize(), std::min<INT_PTR>(held - 1, 299));
  sim->Quote(0).InjectFault(ESF_None);
}

}  // namespace

namespace {

// Command 34219 answered with a start date alone.
void SetLiveStartDay(CIoViewKLine& view, int y, int m, int d)
{
  klinetest::SetStartDayByDialog(view, y, m, d);
  CDialog::SetModalTestHook(nullptr);
}

TEST_F(KLineLiveTest, StartDateLoadsHistoryBackToItAndTheChartStartsThere)
{
  CIoViewKLine& view = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Shown(view) > 0; }, 15000));
  T_MerchNodeUserData* data = Main(view);
  ASSERT_GT(data->m_aKLinesFull[0].m_TimeCurrent.GetTime(), CGmtTime(2016, 3, 1, 0, 0, 0).GetTime());

  // A range request from 2016-03-01; the answer brings the start bar and the window starts there.
  SetLiveStartDay(view, 2016, 3, 1);
  const CMmiReqMerchKLine* asked = view.GetLastKLineRequest();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->m_eReqType, ERTTimeRange);
  EXPECT_EQ(asked->m_TimeStart.GetTime(), CGmtTime(2016, 3, 1, 0, 0, 0).GetTime());
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return !view.IsLocateTimerOn(); }, 20000));
  const CGmtTime first = data->m_aKLinesFull[data->m_iShowPosInFullList].m_TimeCurrent;
  EXPECT_EQ(first.GetYear() * 10000 + first.GetMonth() * 100 + first.GetDay(), 20160301);
  EXPECT_EQ(data->m_iShowPosInFullList + data->m_iShowCountInFullList, (int)data->m_aKLinesFull.GetSize());
  // No zoom moves the first bar before the start.
  for (int i = 0; i < 3; i++) {
    view.ShowMoreBars();
    hubtest::Drain();
    EXPECT_GE(data->m_aKLinesFull[data->m_iShowPosInFullList].m_TimeCurrent.GetTime(), first.GetTime());
  }
}

TEST_F(KLineLiveTest, StartBeforeTheFirstBarEndsAtTheFirstBar)
{
  CIoViewKLine& view = OpenView(stock);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return Shown(view) > 0; }, 15000));
  T_MerchNodeUserData* data = Main(view);
  const int before = view.GetKLineRequestCount();
  SetLiveStartDay(view, 2014, 6, 2);
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return !view.IsLocateTimerOn(); }, 60000));
  // Bounded: the first request and at most the retries.
  EXPECT_LE(view.GetKLineRequestCount() - before, 1 + CIoViewKLine::KMaxLocateRetries);
  EXPECT_EQ(data->m_iShowPosInFullList, 0);
  const CGmtTime oldest = data->m_aKLinesFull[0].m_TimeCurrent;
  EXPECT_EQ(oldest.GetYear() * 10000 + oldest.GetMonth() * 100 + oldest.GetDay(), 20150105);
}

}  // namespace
