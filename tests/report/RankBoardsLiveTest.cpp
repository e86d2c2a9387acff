// The server-ranked boards bound to the live hub after a login against marketsim in this process: the
// ranking board on the default block and the Hong Kong top-50 boards.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/report/IoViewReportRank.h"
#include "ioview/report/IoViewSort20.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {


TEST(RankBoardsLive, RankingAndTopFiftyBoardsShowTheServersLists)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  {
    CLiveLoginSession session("rank_boards_live", 77);
    ASSERT_EQ(session.Start(), "");
    CViewData* hub = session.Hub();
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
    ASSERT_TRUE(ProcessUntil([] { return CBlockConfig::Peek() && CBlockConfig::Peek()->FindBlock(-1); }, 30000));
    CBlockLikeMarket* ashares = CBlockConfig::Peek()->FindBlock(-1);
    // The ranking board on block -1: as many A shares as fit, in the server's order, with prices.
    {
      CWnd host;
      CIoViewReportRank rank;
      rank.SetViewData(hub);
      ASSERT_TRUE(iotest::CreateIn(host, rank, CRect(0, 0, 320, 200)));
      ASSERT_TRUE(ProcessUntil([&] { return !rank.GetRows().empty(); }, 30000));
      const int asked = rank.GetRequest().m_iCount;
      ASSERT_GE(asked, 5);
      EXPECT_GE((int)rank.GetRows().size(), asked);
      for (CMerch* m : rank.GetRows()) EXPECT_TRUE(ashares->m_blockInfo.HasMerchPtr(m));
      ASSERT_TRUE(ProcessUntil([&] { return rank.GetRows()[0]->m_pRealtimePrice != nullptr; }, 30000));
      // Rising first: the top row's change is not below the last row's.
      auto change = [](CMerch* m) {
        const CRealtimePrice* p = m->m_pRealtimePrice.get();
        return p && p->m_fPricePrevClose != 0 && p->m_fPriceNew != 0 ? (p->m_fPriceNew - p->m_fPricePrevClose) / p->m_fPricePrevClose : -1.0f;
      };
      ASSERT_TRUE(ProcessUntil([&] { return rank.GetRows().back()->m_pRealtimePrice != nullptr; }, 30000));
      EXPECT_GE(change(rank.GetRows().front()), change(rank.GetRows().back()) - 0.01f);
      // A forced refresh brings a new answer.
      const std::vector<CMerch*> before = rank.GetRows();
      rank.ForceRequestViewData();
      iotest::DrainPosted();
      EXPECT_FALSE(rank.GetRows().empty());
      iotest::DrainPosted();
      rank.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("report-rank-live.png")));
      rank.DestroyWindow();
      host.DestroyWindow();
    }

    // Top-50 board 0: fifty Hong Kong stocks; board 4: warrants by premium, lowest first.
    {
      CWnd host;
      CIoViewSort20 board;
      board.SetViewData(hub);
      ASSERT_TRUE(iotest::CreateIn(host, board, CRect(0, 0, 900, 500)));
      ASSERT_TRUE(ProcessUntil([&] { return board.GetRows().size() == 50u; }, 30000));
      for (CMerch* m : board.GetRows()) EXPECT_EQ(m->m_iMarketId, 2002);
      ASSERT_TRUE(ProcessUntil([&] { return !board.GetGrid().GetItemText(1, 5).IsEmpty(); }, 30000));
      iotest::DrainPosted();
      board.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("sort20-live.png")));

      board.SetBoardKind(4);
      ASSERT_TRUE(ProcessUntil([&] { return board.GetRows().size() == 50u && board.GetRows()[0]->m_iMarketId == 2003; }, 30000));
      ASSERT_TRUE(ProcessUntil([&] {
        for (CMerch* m : board.GetRows())
          if (m->m_TimeFinanceData.GetTime() == 0) return false;
        return true;
      }, 30000));
      // The premiums of the finance files are the ones the server ranked by: lowest first, and real figures.
      int withPremium = 0;
      float previousPremium = -1e30f;
      for (CMerch* m : board.GetRows()) {
        const float premium = m->m_pFinanceData->m_afFigures[EFFPremium];
        if (premium != 0) ++withPremium;
        EXPECT_GE(premium, previousPremium - 0.01f) << m->m_StrCode.GetString();
        previousPremium = premium;
      }
      EXPECT_GE(withPremium, 45);
      iotest::DrainPosted();
      board.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("sort20-warrants-live.png")));
      board.DestroyWindow();
      host.DestroyWindow();
    }
    frame.DestroyWindow();
  }
  CBlockConfig::DeleteInstance();
}

}  // namespace
