// The statistics windows against marketsim after a login in this process: the fund-holdings dialog of the stock
// with the most holders fills list and pie from the quote server's block; the composite ranking (46029) shows
// nine boards of the default block with rows.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "features/statistics/DlgReportRank.h"
#include "features/statistics/DlgZhongCangChiGu.h"
#include "ioview/report/IoViewReportRank.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/IoViewBase.h"
#include "model/Merch.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/TestImages.h"
#include "tests/statistics/StatisticsLiveFrame.h"

namespace {

TEST(FundHoldingsLive, TheStockWithMostHoldersFillsListAndPie)
{
  CDlgZhongCangChiGu::ResetRequestState();
  CStatisticsLiveFrame live("fundhold_live", 11);
  ASSERT_EQ(live.Start(), "");
  CViewData* hub = live.Hub();
  CMainFrame& frame = live.Frame();
  CMerch* merch = live.Merch(L"600000", 1);
  ASSERT_NE(merch, nullptr);
  bool ran = false;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    ran = true;
    auto& dialog = static_cast<CDlgZhongCangChiGu&>(d);
    // The dialog's own timer asks and then finds the answer in the hub's store.
    EXPECT_TRUE(ProcessUntil([&] { return dialog.IsReady() && dialog.GetList().GetItemCount() > 0; }, 30000));
    EXPECT_EQ(dialog.GetList().GetItemCount(), 11);
    EXPECT_EQ(dialog.GetPie().GetPieceCount(), 10);
    EXPECT_FALSE(dialog.GetList().GetItemText(0, 1).IsEmpty());
    dialog.ShowWindow(SW_SHOW);
    dialog.GetWidget()->grab().toImage().save(TestImagePath("fund-holdings-live.png"));
    return IDCANCEL;
  });
  ShowFundHoldingsDialog(&frame, merch);
  CDialog::SetModalTestHook(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(hub->GetFundHoldings().empty());
  CDlgZhongCangChiGu::ResetRequestState();
}

TEST(ReportRankLive, TheFrameCommandShowsNineBoardsOfTheDefaultBlockWithRows)
{
  CStatisticsLiveFrame live("reportrank_live", 12);
  ASSERT_EQ(live.Start(), "");
  CMainFrame& frame = live.Frame();
  ASSERT_TRUE(ProcessUntil([&] {
    CBlockConfig* config = CBlockConfig::Peek();
    CBlockLikeMarket* block = config ? config->GetDefaultBlock() : nullptr;
    return block && block->m_blockInfo.GetMerchCount() > 100;
  }, 30000));
  frame.SendMessage(WM_COMMAND, 46029, 0);
  CDlgReportRank* dialog = CDlgReportRank::GetInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GetBoards().GetSize(), 9);
  EXPECT_TRUE(ProcessUntil([&] {
    for (int i = 0; i < 9; ++i)
      if (dialog->GetBoards()[i]->GetRows().empty()) return false;
    return true;
  }, 30000));
  EXPECT_NE(dialog->GetTitleText().Find(L"综合排名 - "), -1);
  ProcessUntil([] { return false; }, 300);  // let the last answers paint
  dialog->GetWidget()->window()->grab().toImage().save(TestImagePath("report-rank-live.png"));
  dialog->DestroyWindow();
  EXPECT_EQ(CDlgReportRank::GetInstance(), nullptr);
}

}  // namespace
