// The big-order ranking board against marketsim after a login in this process: the statistics report opens the
// default block ranked by the net extra-large buying and its rows follow the server's ranking, and the top-ten
// lists fill with ten merchandise each.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/boards/IoViewDaDanPaiHang.h"
#include "model/Merch.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// The figure the default ranking goes by: extra-large volume bought minus sold, positive when more
// was bought.
float NetSuperBuying(const T_TickEx& t)
{
  return t.GetValue(T_TickEx::kSuperBuyVolume) - t.GetValue(T_TickEx::kSuperSellVolume);
}

TEST(BigOrderLive, TheBoardRanksTheDefaultBlockAndFillsTheTopTenLists)
{
  CLiveLoginSession session("bigorder_live", 103);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  // The hub gets its owner window before the start-up message is sent to the frame.
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  // The blocks arrive some time after start-up, so the configuration or its default block may
  // still be null here. More than 100 members leave enough rows for a ranking to differ visibly
  // from the block order.
  ASSERT_TRUE(ProcessUntil([&] {
    CBlockConfig* config = CBlockConfig::Peek();
    CBlockLikeMarket* block = config ? config->GetDefaultBlock() : nullptr;
    return block && block->m_blockInfo.GetMerchCount() > 100;
  }, 30000));
  {
    // The inner scope ends the board and its host while the frame, the hub and the session still
    // exist.
    CWnd host;
    CIoViewDaDanPaiHang board;
    // The board needs its data source before its window is created, since its views start asking
    // for data then.
    board.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, board, CRect(0, 0, 1000, 600)));
    iotest::DrainPosted();
    CIoViewTimeSaleStatistic& statistic = board.GetStatisticView();
    EXPECT_EQ(statistic.GetSortRequest().m_eSortType, 134);
    // The first screen's records arrive for the rows the ranking put first.
    ASSERT_TRUE(ProcessUntil([&] {
      const auto& shown = statistic.GetState().m_aShownMerchs;
      // State 2 is largest first. The records of the first ten rows must have arrived too, because
      // the comparison below reads rows 0 and 9.
      if (statistic.GetState().m_iSortState != 2 || shown.size() < 12) return false;
      for (size_t i = 0; i < 10; ++i)
        if (!statistic.HasTickEx(shown[i])) return false;
      return true;
    }, 30000));
    const auto& shown = statistic.GetState().m_aShownMerchs;
    const auto& block = statistic.GetState().m_aBlockMerchs;
    // If the ranking had not been applied, the shown rows would still equal the block's own order.
    EXPECT_NE(shown, block);
    EXPECT_GE(NetSuperBuying(statistic.GetTickEx(shown[0])), NetSuperBuying(statistic.GetTickEx(shown[9])));
    EXPECT_GT(NetSuperBuying(statistic.GetTickEx(shown[0])), 0.0f);
    iotest::DrainPosted();
    board.GetWidget()->grab().toImage().save(TestImagePath("bigorder-statistic-live.png"));

    board.SelectSubViewTab(1);
    CIoViewTimeSaleRank& rank = board.GetRankView();
    ASSERT_TRUE(ProcessUntil([&] {
      // The wait covers ten members in every list, but records just for list 2, the one whose
      // values are compared.
      for (int i = 0; i < rank.GetListCount(); ++i)
        if (rank.GetList(i)->m_aMerchs.size() != 10) return false;
      for (CMerch* merch : rank.GetList(2)->m_aMerchs)
        if (!rank.HasTickEx(merch)) return false;
      return true;
    }, 30000));
    // The extra-large buy amount list runs largest first.
    const auto& buyers = rank.GetList(2)->m_aMerchs;
    EXPECT_GE(rank.GetTickEx(buyers.front()).GetValue(T_TickEx::kSuperBuyAmount),
              rank.GetTickEx(buyers.back()).GetValue(T_TickEx::kSuperBuyAmount));
    iotest::DrainPosted();
    board.GetWidget()->grab().toImage().save(TestImagePath("bigorder-rank-live.png"));
    // The child window goes before its host.
    board.DestroyWindow();
    host.DestroyWindow();
  }
  frame.DestroyWindow();
}

}  // namespace
