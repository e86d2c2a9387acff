// The fund-holdings dialog against marketsim after a login in this process: the stock with the most holders
// fills the list and the pie from the quote server's block.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/statistics/DlgZhongCangChiGu.h"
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

namespace {

TEST(FundHoldingsLive, TheStockWithMostHoldersFillsListAndPie)
{
  CDlgZhongCangChiGu::ResetRequestState();
  CLiveLoginSession session("fundhold_live", 11);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 1, merch));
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
  frame.DestroyWindow();
  CDlgZhongCangChiGu::ResetRequestState();
}

}  // namespace
