// The compact quote page bound to the live hub after a login against marketsim in this process (the test plays
// the login dialog's part, as the application tests do): a Hong Kong stock's page fills from the answers, its
// cells follow the pushes, and the frame greys the broker-name command in its menu.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/quote/IoViewSimpleReport.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/Merch.h"
#include "platform/gui/Menu.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

TEST(SimpleReportLive, HongKongStockPageFillsAndFollowsPushes)
{
  CLiveLoginSession session("quote_live", 66);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CMerch* stock = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"00005", 2002, stock));
    // The merchandise list carries the flag the quote pages test, the lot size and the spread table.
    EXPECT_TRUE(stock->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage);
    EXPECT_EQ(stock->GetSpreadTableCode(), CString(L"1"));
    EXPECT_GT(stock->GetLotSize(), 0);

    CWnd host;
    CIoViewSimpleReport view;
    view.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 600, 440)));
    view.OnVDataMerchChanged(2002, L"00005", stock);
    CGridCtrlSys& grid = view.GetGrid();
    ASSERT_TRUE(ProcessUntil([&] {
      return !grid.GetItemText(4, 2).IsEmpty() && grid.GetItemText(8, 2) != L"-" && !grid.GetItemText(8, 2).IsEmpty() &&
             !grid.GetItemText(1, 4).IsEmpty() && !grid.GetItemText(7, 3).IsEmpty();
    }, 30000));
    EXPECT_EQ(grid.GetItemText(1, 0), CString(L"5"));
    EXPECT_EQ(grid.GetItemText(1, 4), CString(L"HKD"));
    // The trades of the day arrive with the time-and-sales answer.
    ASSERT_TRUE(ProcessUntil([&] { return !grid.GetItemText(13, 0).IsEmpty(); }, 30000));

    // Pushes move the order book.
    const CString before = grid.GetItemText(7, 3) + grid.GetItemText(7, 4) + grid.GetItemText(4, 2);
    ASSERT_TRUE(ProcessUntil([&] {
      return grid.GetItemText(7, 3) + grid.GetItemText(7, 4) + grid.GetItemText(4, 2) != before;
    }, 60000));

    // In the page's menu the frame greys the broker-name switch: this page has no broker queues.
    UINT state = 0;
    bool shown = false;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      shown = true;
      state = menu.GetMenuState(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
      return 0;
    });
    view.ShowQuoteMenu(CPoint(10, 10));
    platform::SetPopupMenuHook(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(state & MF_GRAYED);

    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(TestImagePath("simple-report-live.png"));
    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
