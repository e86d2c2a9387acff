// The grid quote page bound to the live hub after a login against marketsim in this process: a busy Hong
// Kong stock's page gets its answers and fills every part, pushes refill and flash its cells, a queue broker
// opens the broker view with the broker's lists, a warrant's page shows its underlying, and the index cell
// follows the HSI pushes.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "controls/grid/GridCellComplex.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

TEST(SingleReportExLive, HongKongStockPageFillsFollowsPushesAndOpensTheBrokerView)
{
  CLiveLoginSession session("grid_quote_live", 67);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CMerch* stock = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"00005", 2002, stock));
    CWnd host;
    CIoViewSingleReportEx view;
    view.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 640, 480)));
    iotest::DrainPosted();
    view.OnVDataMerchChanged(2002, L"00005", stock);
    CGridCtrlSys& grid = view.GetGrid();
    auto filled = [&](int r, int c) { return !grid.GetItemText(r, c).IsEmpty() && grid.GetItemText(r, c) != L"-"; };
    auto linkItems = [&] {
      auto* cell = dynamic_cast<CGridCellComplex*>(grid.GetCell(20, 1));
      return cell ? cell->GetItemCount() : 0;
    };
    // Prices, spread, trades, free text, summary, valuation, queues and links arrive.
    ASSERT_TRUE(ProcessUntil([&] {
      return filled(5, 2) && filled(12, 1) && filled(13, 0) && filled(16, 5) && filled(17, 0) && filled(8, 2) &&
             filled(6, 5) && filled(6, 9) && linkItems() > 0 && filled(1, 11);
    }, 30000)) << grid.GetItemText(5, 2).Str() << "|" << grid.GetItemText(12, 1).Str() << "|" << grid.GetItemText(13, 0).Str()
               << "|" << grid.GetItemText(16, 5).Str() << "|" << grid.GetItemText(17, 0).Str() << "|"
               << grid.GetItemText(8, 2).Str() << "|" << grid.GetItemText(6, 5).Str() << "|" << grid.GetItemText(6, 9).Str() << "|" << grid.GetItemText(1, 11).Str()
               << "|" << linkItems();
    EXPECT_EQ(grid.GetItemText(0, 2), CString(L"5"));
    // Queue brokers carry their names from the broker list as tips.
    int named = 0;
    for (int r = 6; r <= 15; ++r)
      for (int c = 5; c <= 12; ++c)
        if (grid.GetItemData(r, c) > 0 && CString(grid.GetCell(r, c)->GetTipText()).GetLength() > 0) ++named;
    EXPECT_GT(named, 0);

    // Price and level-2 pushes refill the cells and flash them.
    hub->RebuildPushRegistrations();
    const CString book = grid.GetItemText(7, 3) + grid.GetItemText(7, 4) + grid.GetItemText(5, 2);
    CString queue;
    for (int r = 6; r <= 15; ++r) queue += grid.GetItemText(r, 5) + grid.GetItemText(r, 9);
    ASSERT_TRUE(ProcessUntil([&] {
      CString now;
      for (int r = 6; r <= 15; ++r) now += grid.GetItemText(r, 5) + grid.GetItemText(r, 9);
      return grid.GetItemText(7, 3) + grid.GetItemText(7, 4) + grid.GetItemText(5, 2) != book && now != queue;
    }, 60000));

    // The index cell follows the HSI pushes.
    CMerch* hsi = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"HSI", 2005, hsi));
    auto* index = dynamic_cast<CGridCellIndex*>(grid.GetCell(2, 5));
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(ProcessUntil([&] { return hsi->m_pRealtimePrice && index->GetIndexText(1) != L"-"; }, 30000));
    const CString hsiBefore = index->GetIndexText(1);
    ASSERT_TRUE(ProcessUntil([&] { return index->GetIndexText(1) != hsiBefore; }, 60000));
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(TestImagePath("single-report-live.png"));

    // A queue broker opens the broker view; the lists of broker 11 arrive and the title names it.
    for (int r = 6; r <= 15 && !view.GetBrokerMode(); ++r)
      if (grid.GetItemData(r, 5) > 0) view.OnQuoteGridDblClick(r, 5, CPoint(0, 0));
    ASSERT_EQ(view.GetBrokerMode(), 1);
    view.EnterBrokerMode(11);
    ASSERT_TRUE(ProcessUntil([&] { return !view.GetBrokerGrid(TRUE).GetItemText(0, 0).IsEmpty(); }, 30000));
    EXPECT_EQ(view.GetBrokerTitle().Left(8), CString(L"[0011 - "));
    EXPECT_GT(view.GetBrokerTitle().GetLength(), 10);
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(TestImagePath("single-report-broker-live.png"));

    // A warrant of the stock: its page shows the underlying's price and ten-day strength.
    CMerch* warrant = nullptr;
    for (int i = 0; i < stock->m_aLinkMerchs.GetSize() && !warrant; ++i)
      if (stock->m_aLinkMerchs[i] && stock->m_aLinkMerchs[i]->m_iMarketId == 2003) warrant = stock->m_aLinkMerchs[i];
    ASSERT_NE(warrant, nullptr);
    view.OnVDataMerchChanged(warrant->m_iMarketId, warrant->m_StrCode, warrant);
    EXPECT_EQ(view.GetBrokerMode(), 0);
    ASSERT_TRUE(ProcessUntil([&] {
      return view.GetUnderlying() == stock && filled(18, 3) && grid.GetItemText(18, 10).Left(1) != L"-" &&
             filled(18, 10) && filled(16, 7) && grid.GetItemText(16, 2).GetLength() == 8;
    }, 30000)) << grid.GetItemText(18, 3).Str() << "|" << grid.GetItemText(18, 10).Str() << "|"
               << grid.GetItemText(16, 7).Str() << "|" << grid.GetItemText(16, 2).Str();
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(TestImagePath("single-report-warrant-live.png"));

    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
