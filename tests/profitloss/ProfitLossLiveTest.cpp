// The calculator against marketsim after a test login: a buy of a marketsim stock below its market price, then
// the server's pushes moving the holding's 市场价, 市值 and 未实现盈亏 and the status texts as each price comes.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "features/profitloss/DlgProfitLoss.h"
#include "features/profitloss/DlgProfitLossAdd.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace {

TEST(ProfitLossLiveTest, PushesMoveTheHoldingAndTheTotals)
{
  EnsureGuiApplication();
  CLiveLoginSession session("profitloss_live", 83);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_NE(hub, nullptr);
  // The hub's answers are pumped on its owner window, the main frame's part.
  hubtest::OwnerWnd owner;
  ASSERT_TRUE(owner.Make());
  owner.hub = hub;
  hub->SetOwnerWindow(owner.m_hWnd);
  CMerch* stock = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600000", 1, stock) && stock; }, 30000));
  std::filesystem::create_directories(
      std::filesystem::path(platform::WideToUtf8(GetTradeLocatePlfPath().GetString())).parent_path());
  const CString product = stock->m_StrCode + L"(" + CUtilTool::GetMerchName(stock, 0) + L")";

  auto drive = [&](CDlgProfitLoss& w) {
    w.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLoss::ID_INSERT, 0), 0);
    ASSERT_EQ(w.GetHoldingsGrid().GetTable()->GetCount(), 1);
    const CModleHoldings* holding = w.GetHoldingsGrid().GetTable()->GetAt(0);
    bool attended = false;
    for (int i = 0; i < hub->GetExtraAttends().GetSize(); ++i)
      attended = attended || hub->GetExtraAttends()[i].m_pMerch == stock;
    EXPECT_TRUE(attended);
    // The server's prices arrive as the hub pumps its answers; each one revalues and sums at once.
    // The first price values the holding above what it cost.
    ASSERT_TRUE(ProcessUntil(
        [&] { return holding->GetBuyValue() > 1.0; },
        30000));
    const double firstPrice = holding->GetBuyValue();
    const CString firstValue = w.GetStatusBar().GetPaneText(0);
    EXPECT_DOUBLE_EQ(holding->GetMarkValue(), 100 * firstPrice);
    EXPECT_GT(holding->GetBadValue(), 0);
    // The pushes move the price, the value, the unrealised figure and the texts.
    ASSERT_TRUE(ProcessUntil(
        [&] { return holding->GetBuyValue() != firstPrice; },
        60000));
    EXPECT_NEAR(holding->GetMarkValue(), 100 * holding->GetBuyValue(), 1e-6);
    EXPECT_NEAR(holding->GetBadValue(), holding->GetMarkValue() - holding->GetPayValue(), 1e-3);
    EXPECT_NE(w.GetStatusBar().GetPaneText(0), firstValue);
    EXPECT_EQ(w.GetStatusBar().GetPaneText(0), CString::Formatted(L"未平仓总市值：%.2f", holding->GetMarkValue()));
    EXPECT_EQ(w.GetStatusBar().GetPaneText(2), CString::Formatted(L"未实现盈亏总和：%.2f", holding->GetBadValue()));
  };
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    if (auto* trade = dynamic_cast<CDlgProfitLossAdd*>(&dialog)) {
      trade->GetDlgItem(CDlgProfitLossAdd::IDC_MERCH)->SetWindowText(product);
      trade->GetDlgItem(CDlgProfitLossAdd::IDC_QUANTITY)->SetWindowText(L"100");
      trade->GetPriceEdit().SetWindowText(L"1.00");
      trade->OnOK();
      return IDOK;
    }
    drive(static_cast<CDlgProfitLoss&>(dialog));
    return IDOK;
  });
  {
    CDlgProfitLoss window;
    window.DoModal();
  }
  CDialog::SetModalTestHook(nullptr);
  hub->SetOwnerWindow(nullptr);
  // Closed: the window's merchandise left the hub's extra attend list.
  for (int i = 0; i < hub->GetExtraAttends().GetSize(); ++i) EXPECT_NE(hub->GetExtraAttends()[i].m_pMerch, stock);
}

}  // namespace
