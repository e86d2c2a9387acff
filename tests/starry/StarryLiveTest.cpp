// The shipped page "星空图" after a login against marketsim over loopback: the chart on the Hong Kong constituents
// asks for their prices at most twenty at a time, its stars fill batch by batch, and hovering one shows its
// figures in the panel.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <set>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/app/ShippedPages.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

int StarryLiveAnswered(CIoViewStarry& chart)
{
  int n = 0;
  for (int i = 0; i < chart.GetMerchList().GetSize(); ++i)
    if (chart.HasPriceSnapshot(chart.GetMerchList()[i])) ++n;
  return n;
}

TEST(StarryLive, TheShippedPageFillsItsStarsBatchByBatchAndShowsAHoveredStar)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  CLiveLoginSession session("starry_live", 74);
  ASSERT_EQ(CopyShippedPage("星空图.cfm"), "");
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  // The block file comes with the login; the page is opened once it is read, as a user would.
  ASSERT_TRUE(ProcessUntil([] { return CBlockConfig::Peek() && CBlockConfig::Peek()->FindBlock(7700); }, 30000));
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_EQ(ShowLiveMainFrame(frame, hub), "");
  CDemoPages pages;

  CMPIChildFrame* page = pages.Pages().OpenCfm(L"星空图", false, 0);
  ASSERT_NE(page, nullptr);
  CIoViewStarry* chart = starrytest::FindChart(page);
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return chart->IsReady() && chart->GetMerchList().GetSize() > 0; }, 30000));
  const int members = (int)chart->GetMerchList().GetSize();
  EXPECT_EQ(members, 50);
  for (int i = 0; i < members; ++i) EXPECT_EQ(chart->GetMerchList()[i]->m_iMarketId, 2002) << i;

  // Batch by batch: never more than twenty entries asked at once, and the answers come in more than one step.
  std::set<int> seen;
  int mostAttended = 0;
  ASSERT_TRUE(ProcessUntil(
      [&] {
        mostAttended = std::max<int>(mostAttended, (int)chart->GetSmartAttendMerchs().GetSize());
        seen.insert(StarryLiveAnswered(*chart));
        return StarryLiveAnswered(*chart) == members;
      },
      60000))
      << StarryLiveAnswered(*chart);
  EXPECT_GT(mostAttended, 0);
  EXPECT_LE(mostAttended, KStarryBatchLimit);
  int between = 0;
  for (int n : seen) between += n > 0 && n < members;
  EXPECT_GE(between, 1);
  // Every member becomes a star once the ranges are computed again.
  ASSERT_TRUE(ProcessUntil([&] { return (int)chart->GetStarMap().size() == members; }, 30000)) << chart->GetStarMap().size();

  // Hovering a star: the panel shows its name, code and figures.
  const CPoint centre = chart->GetStarMap().begin()->second.CenterPoint();
  CMerch* hit = chart->HitTest(centre);
  ASSERT_NE(hit, nullptr);
  QTest::mouseMove(chart->GetWidget(), QPoint(centre.x, centre.y));
  EXPECT_EQ(chart->GetHoverMerch(), hit);
  CGridCtrlSys& info = chart->GetInfoGrid();
  EXPECT_EQ(info.GetItemText(4, 1), hit->m_StrName);
  EXPECT_EQ(info.GetItemText(5, 1), hit->m_StrCode);
  for (int row = 6; row <= 9; ++row) EXPECT_FALSE(info.GetItemText(row, 1).IsEmpty()) << row;
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  charttest::SavePng(charttest::Snapshot(chart), "starry-live.png");
  page->DestroyWindow();
  frame.DestroyWindow();
  CBlockConfig::DeleteInstance();
}

}  // namespace
