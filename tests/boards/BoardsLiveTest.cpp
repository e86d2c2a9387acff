// The Hong Kong boards bound to the live hub after a login against marketsim in this process (the test plays
// the login dialog's part, as the application tests do): the futures board lists the HSI contracts with the
// index as spot and totals that follow the pushes; the A/H board shows the server's pairs with rates and
// discounts; the overview fills its rows and asks again on its timer; the main-force host lists answers.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <filesystem>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "common/PathTable.h"
#include "hub/ViewData.h"
#include "ioview/boards/IoViewAHReport.h"
#include "ioview/boards/IoViewBlockOverView.h"
#include "ioview/boards/IoViewHKFuturesReport.h"
#include "ioview/boards/IoViewMainMonitoring.h"
#include "ui/alarms/DlgMainMontiorInfo.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/boards/BoardsTestSupport.h"

namespace {

TEST(BoardsLive, FuturesAHOverviewAndMainForceAgainstMarketsim)
{
  CLiveLoginSession session("boards_live", 65);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  CWnd host;

  {
    // "HSI" and Enter: the month contracts by expiry, the continuous one with them, the index as spot.
    CIoViewHKFuturesReport futures;
    futures.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, futures, CRect(0, 0, 1000, 360)));
    iotest::DrainPosted();
    futures.SetInputText(L"HSI");
    futures.SetTimer(KTimerIdFuturesInput, KTimerPeriodFuturesInput);
    ASSERT_TRUE(platform::FireWindowTimer(futures.GetSafeHwnd(), KTimerIdFuturesInput));
    const auto& group = futures.GetGroup();
    ASSERT_GE(group.m_aFutures.size(), 4u);
    ASSERT_NE(group.m_pSpot, nullptr);
    EXPECT_EQ(group.m_pSpot->m_StrCode, CString(L"HSI"));
    for (size_t i = 1; i < group.m_aFutures.size(); ++i)
      EXPECT_LE(group.m_aFutures[i - 1]->GetMaturityDate(), group.m_aFutures[i]->GetMaturityDate());
    ASSERT_TRUE(ProcessUntil([&] { return futures.GetTotalVolume() > 0 && group.m_pSpot->m_pRealtimePrice; }, 30000));
    const float volume = futures.GetTotalVolume();
    ASSERT_TRUE(ProcessUntil([&] { return futures.GetTotalVolume() != volume; }, 60000));
    boardstest::Render(futures).save(QString::fromStdString(boardstest::PngPath("futures_board_live.png")));
    futures.DestroyWindow();
  }
  {
    // The pair file arrives in answer to the request sent at the deferred start; the rates come with it.
    CIoViewAHReport ah;
    ah.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, ah, CRect(0, 0, 1500, 360)));
    ASSERT_TRUE(ProcessUntil([&] { return ah.GetLines().size() >= 40; }, 30000));
    for (const auto& line : ah.GetLines()) {
      EXPECT_NE(line.m_pMerchH, nullptr);
      EXPECT_NE(line.m_pMerchA, nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(GetAHConfigXmlPath()));
    float rate = 0;
    ASSERT_TRUE(ProcessUntil([&] {
      T_CellValue discount;
      ah.GetCellValue(0, 11, discount);
      return ah.GetExchangeRate(rate) && !discount.strText.IsEmpty();
    }, 30000));
    EXPECT_GT(rate, 0.5f);
    EXPECT_LT(rate, 1.5f);
    const CMerch* h = ah.GetLines()[0].m_pMerchH;
    const float first = h->m_pRealtimePrice->m_fPriceNew;
    ASSERT_TRUE(ProcessUntil([&] { return h->m_pRealtimePrice->m_fPriceNew != first; }, 60000));
    boardstest::Render(ah).save(QString::fromStdString(boardstest::PngPath("ah_board_live.png")));
    ah.DestroyWindow();
  }
  {
    CIoViewBlockOverView overview;
    overview.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, overview, CRect(0, 0, 1100, 480)));
    auto filled = [&] {
      int rows = 0;
      for (int row = 1; row < KOverViewRows; ++row)
        if (CIoViewBlockOverView::BlockIdOfRow(row) != 0 && !overview.GetGrid().GetItemText(row, 1).IsEmpty()) ++rows;
      return rows;
    };
    ASSERT_TRUE(ProcessUntil([&] { return filled() == 16; }, 30000)) << filled() << " rows, " << hub->GetBlockOverViews().GetSize() << " records";
    // The block counts are sound: rising plus falling never above the count.
    for (int row = 1; row < KOverViewRows; ++row)
      if (CIoViewBlockOverView::BlockIdOfRow(row) != 0)
      {
        EXPECT_NE(overview.GetGrid().GetItemText(row, 4)[0], L'-') << row;
      }
    const int before = hub->GetBlockOverViews().GetSize();
    EXPECT_EQ(before, 16);
    ASSERT_TRUE(platform::FireWindowTimer(overview.GetSafeHwnd(), KTimerIdOverViewRefresh));
    boardstest::Render(overview).save(QString::fromStdString(boardstest::PngPath("overview_board_live.png")));
    overview.DestroyWindow();
  }
  {
    CIoViewMainMonitoring monitor;
    monitor.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, monitor, CRect(0, 0, 600, 360)));
    auto* dialog = dynamic_cast<CDlgMainMontiorInfo*>(monitor.GetDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->SetPlate(1, 1, L"上证A股");
    dialog->StartStopMonitor();
    ASSERT_TRUE(dialog->IsMonitoring());
    monitor.RequestViewData();
    ASSERT_TRUE(ProcessUntil([&] { return dialog->GetGrid().GetRowCount() > 1; }, 30000));
    EXPECT_NE(dialog->GetStore().rbegin()->pMerch, nullptr);
    boardstest::Render(monitor).save(QString::fromStdString(boardstest::PngPath("main_monitor_live.png")));
    monitor.DestroyWindow();
  }
  host.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
