// The history dialog against marketsim after a login in this process: a past day of "000001" from the day
// bars a K-line chart fetched shows that day's minutes and trades, and PageUp, pressed on the chart, shows
// the day before with its own minutes and trades.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/statistics/DlgHistoryTrend.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/TavrinView.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "tests/app/AppTestGui.h"
#include "tests/common/TestImages.h"
#include "tests/statistics/StatisticsLiveFrame.h"

namespace {

const CMerchKLineNode* LiveDayBars(CMerch* merch)
{
  for (const auto& node : merch->m_aKLineNodes)
    if (node && node->m_eKLineTypeBase == EKTBDay) return node.get();
  return nullptr;
}

// Minutes lie in the day's sessions; trades in the day (the closing auction trades after the last minute).
bool InSessions(const CMarketIOCTimeInfo& day, const CGmtTime& t)
{
  return !(t < day.m_TimeOpen.m_Time) && !(day.m_TimeClose.m_Time < t);
}

bool InDay(const CMarketIOCTimeInfo& day, const CGmtTime& t)
{
  return !(t < day.m_TimeInit.m_Time) && !(day.m_TimeEnd.m_Time < t);
}

// The chart's minutes and the list's trades are there and all of them lie in the day the views show.
bool ShowsItsDay(CDlgHistoryTrend& dialog)
{
  CIoViewTrend* chart = dialog.GetChart();
  CIoViewTimeSale* list = dialog.GetList();
  if (!chart || !list || chart->GetMerchDatas().IsEmpty()) return false;
  const T_MerchNodeUserData* data = chart->GetMerchDatas()[0];
  const CMarketIOCTimeInfo& chartDay = data->m_TrendTradingDayInfo.m_MarketIOCTime;
  const CMarketIOCTimeInfo& listDay = list->GetTradingDay().m_MarketIOCTime;
  if (data->m_aKLinesFull.IsEmpty() || list->GetHeldTicks().IsEmpty()) return false;
  if (!(chartDay.m_TimeOpen.m_Time == listDay.m_TimeOpen.m_Time)) return false;
  for (INT_PTR i = 0; i < data->m_aKLinesFull.GetSize(); ++i)
    if (!InSessions(chartDay, data->m_aKLinesFull[i].m_TimeCurrent)) return false;
  for (INT_PTR i = 0; i < list->GetHeldTicks().GetSize(); ++i)
    if (!InDay(listDay, list->GetHeldTicks()[i].m_TimeCurrent.m_Time)) return false;
  return true;
}

TEST(HistoryTrendLive, ADayOfTheIndexShowsItsMinutesAndTradesAndPageUpTheDayBefore)
{
  CStatisticsLiveFrame live("historytrend_live", 14);
  ASSERT_EQ(live.Start(), "");
  CViewData* hub = live.Hub();
  CMainFrame& frame = live.Frame();
  CMerch* merch = live.Merch(L"000001", 0);
  ASSERT_NE(merch, nullptr);

  // A day K-line chart of the index fetches the day bars the dialog steps over.
  CMPIChildFrame* page = frame.OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewBase* kline = frame.CreateIoView(33351, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
  ASSERT_NE(kline, nullptr);
  hub->OnViewMerchChanged(kline, merch);
  ASSERT_TRUE(ProcessUntil([&] {
    const CMerchKLineNode* bars = LiveDayBars(merch);
    return bars && bars->m_aKLines.GetSize() >= 3;
  }, 30000));
  const CMerchKLineNode* bars = LiveDayBars(merch);
  const INT_PTR last = bars->m_aKLines.GetSize() - 1;
  const CGmtTime day = bars->m_aKLines[last - 1].m_TimeCurrent;
  const CGmtTime dayBefore = bars->m_aKLines[last - 2].m_TimeCurrent;

  bool ran = false;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    ran = true;
    auto& dialog = static_cast<CDlgHistoryTrend&>(d);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(ProcessUntil([&] { return ShowsItsDay(dialog); }, 30000));
    const CGmtTime open = dialog.GetChart()->GetMerchDatas()[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
    dialog.GetWidget()->grab().toImage().save(TestImagePath("history-trend-live.png"));

    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, dialog.GetChart()->GetWidget());
    QTest::keyClick(focus ? focus : dialog.GetWidget(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.GetDay(), dayBefore);
    EXPECT_TRUE(ProcessUntil([&] {
      if (!ShowsItsDay(dialog)) return false;
      const CGmtTime now = dialog.GetChart()->GetMerchDatas()[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
      return now < open;
    }, 30000));
    dialog.GetWidget()->grab().toImage().save(TestImagePath("history-trend-live-before.png"));
    return IDCANCEL;
  });
  EXPECT_EQ(frame.ShowHistoryTrend(kline, day), IDCANCEL);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_TRUE(ran);
}

}  // namespace
