// The time-sharing chart against marketsim after a login in this process: the chart of a stock made by command
// 33350 holds one node per trading minute since 09:30 of the demo clock, with the volume sub-chart under it.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "chart/NodeSequence.h"
#include "hub/ViewData.h"
#include "ioview/IoViewTrend.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"

TEST(TrendChartLiveTest, StockChartHoldsOneNodePerMinuteOfTheDemoDay)
{
  EnsureGuiApplication();
  CLiveLoginSession session("trend_chart_live", 21);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMerch* merch = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600000", 1, merch) && merch; }, 30000));

  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1000, 700);
  frame.ShowWindow(SW_SHOW);
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  auto* trend = dynamic_cast<CIoViewTrend*>(frame.CreateIoView(33350, TRUE, nullptr));
  ASSERT_NE(trend, nullptr);
  hub->OnViewMerchChanged(trend, merch);
  trend->ForceRequestViewData();

  // The demo clock starts at 10:00 and runs on: at least 09:30 .. 10:00, every node one minute after the last.
  auto nodes = [&]() -> CNodeSequence* {
    const auto& datas = trend->GetMerchDatas();
    return datas.IsEmpty() || !datas[0] ? nullptr : datas[0]->m_pKLinesShow;
  };
  ASSERT_TRUE(ProcessUntil([&] { return nodes() && nodes()->GetSize() >= 31; }, 30000));
  const CNodeSequence* seq = nodes();
  CNodeData first;
  ASSERT_TRUE(seq->GetAt(0, first));
  EXPECT_EQ(CGmtTime(first.m_iID).GetHour(), 9);
  EXPECT_EQ(CGmtTime(first.m_iID).GetMinute(), 30);
  for (int i = 1; i < seq->GetSize(); i++) EXPECT_EQ(seq->m_aNodes[i].m_iID - seq->m_aNodes[i - 1].m_iID, 60) << i;
  // The volume sub-chart is there (its indicator needs the formula library, which this program does not load).
  EXPECT_EQ(trend->GetSubRegions().GetSize(), 1);
  frame.DestroyWindow();
}
