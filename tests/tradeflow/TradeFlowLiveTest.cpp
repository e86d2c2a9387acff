// The three views against marketsim after a login in this process (the test plays the login dialog's part, as the
// application tests do): a busy mainland stock's trades with the pushed ones appended, its price levels over the
// same ticks, a Hong Kong stock's special trades, and the broker in/out statistics with names and recolouring.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/tradeflow/IoViewBrokerIO.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMarketPicks.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

double VolumeOf(const CTickArray& ticks, int marketId, bool skipSpecial)
{
  double sum = 0;
  for (INT_PTR i = 0; i < ticks.GetSize(); ++i)
    if (!skipSpecial || !IsSpecialTradeTick(ticks[i].m_iFlag, marketId)) sum += ticks[i].m_fVolume;
  return sum;
}

TEST(TradeFlowLive, TradesLevelsAndBrokersFromTheServers)
{
  CLiveLoginSession session("tradeflow_live", 89);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  CMerch* stock = nullptr;
  CMerch* hk = nullptr;
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_MerchManager.FindMerch(L"600000", 1, stock) && stock; }, 30000));
  // A Hong Kong stock with a special trade today (not every stock has one on every day).
  const std::string hkCode = livepick::HongKongStockWithASpecialTrade(session.Marketsim());
  ASSERT_FALSE(hkCode.empty()) << "no Hong Kong stock has a special trade today";
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(CString(platform::Utf8ToWide(hkCode).c_str()), 2002, hk) && hk);
  {
    CWnd host;
    CIoViewTimeSale sale;
    CIoViewFenJiaBiao levels;
    CIoViewBrokerIO brokers;
    for (CIoViewBase* view : std::initializer_list<CIoViewBase*>{&sale, &levels, &brokers}) view->SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, sale, CRect(0, 0, 260, 600)));
    ASSERT_TRUE(iotest::CreateIn(host, levels, CRect(260, 0, 560, 600)));
    iotest::DrainPosted();

    // The day's last trades, then the pushed ones appended below them.
    hub->OnViewMerchChanged(&sale, stock);
    CGridCtrlNormalSys& grid = sale.GetSingleGrid();
    ASSERT_TRUE(ProcessUntil([&] { return sale.GetHeldTicks().GetSize() > 0 && grid.GetRowCount() > 1; }, 30000));
    const INT_PTR first = sale.GetHeldTicks().GetSize();
    ASSERT_TRUE(ProcessUntil([&] { return sale.GetHeldTicks().GetSize() > first; }, 30000));
    const CTick& newest = sale.GetHeldTicks()[sale.GetHeldTicks().GetSize() - 1];
    const CString time = CString::Formatted(L"%02d%02d", newest.m_TimeCurrent.m_Time.GetHour(), newest.m_TimeCurrent.m_Time.GetMinute());
    EXPECT_EQ(grid.GetItemText(grid.GetRowCount() - 1, 0).Left(4), time);
    EXPECT_LE(grid.GetRowCount(), 201);

    // The distribution asks for the whole day; once both views hold the day's ticks from the same cache, its
    // levels total their volumes.
    hub->OnViewMerchChanged(&levels, stock);
    ASSERT_TRUE(ProcessUntil([&] {
      return levels.GetLevels().GetSize() > 0 && levels.GetHeldTicks().GetSize() == sale.GetHeldTicks().GetSize() &&
             levels.GetHeldTicks().GetSize() > first;
    }, 30000));
    EXPECT_LT(levels.GetHeldTicks().GetSize(), 20000);
    EXPECT_NEAR(levels.GetTotalVolume(), VolumeOf(sale.GetHeldTicks(), 1, false), 1.0);
    iotest::DrainPosted();
    sale.GetWidget()->grab().toImage().save(TestImagePath("timesale-live.png"));
    levels.GetWidget()->grab().toImage().save(TestImagePath("distribution-live.png"));

    // A Hong Kong stock: special trades are marked T and left out of the levels.
    hub->OnViewMerchChanged(&levels, hk);
    hub->OnViewMerchChanged(&sale, hk);
    ASSERT_TRUE(ProcessUntil([&] {
      return levels.GetHeldTicks().GetSize() > 0 && levels.GetLevels().GetSize() > 0 &&
             VolumeOf(levels.GetHeldTicks(), 2002, true) < VolumeOf(levels.GetHeldTicks(), 2002, false) &&
             sale.GetHeldTicks().GetSize() > 0;
    }, 30000));
    EXPECT_NEAR(levels.GetTotalVolume(), VolumeOf(levels.GetHeldTicks(), 2002, true), 1.0);
    const CTickArray& ticks = sale.GetHeldTicks();
    const int rows = grid.GetRowCount() - 1;
    ASSERT_GT(rows, 0);
    for (int r = 1; r <= rows; ++r) {
      const CTick& tick = ticks[ticks.GetSize() - rows + r - 1];
      EXPECT_EQ(grid.GetItemText(r, 0).Right(1) == L"T", IsSpecialTradeTick(tick.m_iFlag, 2002)) << r;
    }

    // A mainland futures contract: the futures layout, its trades carrying open interest and sides, so the change
    // of open interest and the nature show.
    CMerch* contract = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"RB2705", 5000, contract) && contract);
    hub->OnViewMerchChanged(&sale, contract);
    ASSERT_TRUE(ProcessUntil([&] { return sale.GetHeldTicks().GetSize() > 1 && grid.GetRowCount() > 2; }, 30000));
    EXPECT_EQ(sale.GetLayout(), 1);
    EXPECT_EQ(grid.GetItemText(0, 3), CString(L"仓差"));
    int natures = 0, sides = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      const CString nature = grid.GetItemText(r, 4);
      if (!nature.IsEmpty() && nature != L"-") ++natures;
    }
    for (INT_PTR i = 0; i < sale.GetHeldTicks().GetSize(); ++i)
      if (sale.GetHeldTicks()[i].m_iTradeKind == 1 || sale.GetHeldTicks()[i].m_iTradeKind == 2) ++sides;
    EXPECT_GT(natures, 0);
    EXPECT_GT(sides, 0);
    EXPECT_GT(sale.GetHeldTicks()[0].m_fHold, 0.0f);
    sale.GetWidget()->grab().toImage().save(TestImagePath("timesale-futures-live.png"));
    hub->OnViewMerchChanged(&sale, hk);

    // The broker statistics: names by seat, and a later answer colours the counts that grew.
    ASSERT_TRUE(iotest::CreateIn(host, brokers, CRect(0, 0, 760, 400)));
    hub->OnViewMerchChanged(&brokers, hk);
    CGridCtrlSys& table = brokers.GetGrid();
    ASSERT_TRUE(ProcessUntil([&] { return table.GetRowCount() > CIoViewBrokerIO::KFixedRows; }, 30000));
    const CString name = table.GetItemText(CIoViewBrokerIO::KFixedRows, 0);
    EXPECT_GT(name.GetLength(), 5) << platform::WideToUtf8(name.GetString());
    auto risen = [&] {
      for (int r = CIoViewBrokerIO::KFixedRows; r < table.GetRowCount(); ++r)
        for (int c = 0; c < CIoViewBrokerIO::KColumns; ++c)
          if (c % 3 != 0 && table.GetItemText(r, c).Left(1) == L"+") return true;
      return false;
    };
    EXPECT_FALSE(risen());
    // Each new trade of the day adds to two brokers' counts: ask again (the view's timer) once one has come.
    INT_PTR asked = hk->m_pTimeSales ? hk->m_pTimeSales->m_aTicks.GetSize() : 0;
    ASSERT_TRUE(ProcessUntil([&] {
      const INT_PTR now = hk->m_pTimeSales ? hk->m_pTimeSales->m_aTicks.GetSize() : 0;
      if (now != asked) {
        asked = now;
        platform::FireWindowTimer(brokers.GetSafeHwnd(), CIoViewBrokerIO::KTimerIdRequest);
      }
      return risen();
    }, 60000));
    iotest::DrainPosted();
    brokers.GetWidget()->grab().toImage().save(TestImagePath("broker-io-live.png"));
    for (CWnd* w : std::initializer_list<CWnd*>{&sale, &levels, &brokers}) w->DestroyWindow();
    host.DestroyWindow();
  }
  frame.DestroyWindow();
}

}  // namespace
