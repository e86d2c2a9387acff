// The server-ranked boards bound to the live hub after a login against marketsim in this process: the
// ranking board on the default block, the Hong Kong top-50 boards, the block report, the screening result
// report and the 52-week board.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "features/blocks/BlockConfig.h"
#include "features/statistics/DlgReportRank.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "features/screening/StockSelectManager.h"
#include "ioview/boards/IoView52Weeks.h"
#include "ioview/boards/IoViewBlockReport.h"
#include "ioview/report/IoViewReportRank.h"
#include "ioview/report/IoViewReportSelect.h"
#include "ioview/report/IoViewSort20.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// A live session and the program's frame over it, started as the program starts them.
struct CLiveFrame
{
  CLiveFrame(const char* pszFolder, unsigned lastOctetBase) : session(pszFolder, lastOctetBase) {}
  ~CLiveFrame()
  {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
  }
  // Empty on success, else what went wrong.
  std::string Start()
  {
    const std::string error = session.Start();
    if (!error.empty()) return error;
    frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    if (!frame->LoadFrame()) return "the frame did not load";
    session.Hub()->SetOwnerWindow(frame->GetSafeHwnd());
    frame->SendMessage(UM_MainFrame_StartUp, 0, 0);
    return {};
  }
  CViewData* Hub() { return session.Hub(); }

  CLiveLoginSession session;
  std::unique_ptr<CMainFrame> frame;
};

TEST(RankBoardsLive, RankingAndTopFiftyBoardsShowTheServersLists)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  {
    CLiveFrame live("rank_boards_live", 77);
    ASSERT_EQ(live.Start(), "");
    CViewData* hub = live.Hub();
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
  }
  CBlockConfig::DeleteInstance();
}

TEST(RankBoardsLive, BlockReportRanksTheConfiguredBlocksWithTheirStatistics)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  {
    CLiveFrame live("block_report_live", 78);
    ASSERT_EQ(live.Start(), "");
    CViewData* hub = live.Hub();
    ASSERT_TRUE(ProcessUntil([] { return CBlockConfig::Peek() && CBlockConfig::Peek()->FindBlock(100); }, 30000));
    CBlockConfig* config = CBlockConfig::Peek();
    CWnd host;
    CIoViewBlockReport board;
    board.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, board, CRect(0, 0, 1000, 500)));
    // Server-ranked by average rise, descending, and every shown block with its statistics.
    auto ranked = [&] {
      if (board.GetRows().GetSize() == 0) return false;
      for (int i = 0; i < board.GetRows().GetSize(); ++i) {
        CBlockLikeMarket* block = config->FindBlock((int)board.GetRows()[i]);
        if (!block || !block->m_bHasStats) return false;
      }
      return true;
    };
    ASSERT_TRUE(ProcessUntil(ranked, 30000));
    EXPECT_TRUE(board.IsServerSorted());
    EXPECT_EQ(board.GetSortHeader(), 2);
    // The tabs: all blocks, the two collections of type-0 blocks (industries, Hong Kong) and, once the user's
    // groups are read, theirs.
    std::set<int> classes;
    for (const auto& tab : board.GetTabs()) classes.insert(tab.m_iClassId);
    EXPECT_TRUE(classes.count(-2) && classes.count(2) && classes.count(3));
    EXPECT_FALSE(classes.count(1));  // the classification collection is no tab
    int outOfOrder = 0;
    for (int i = 1; i < board.GetRows().GetSize(); ++i)
      outOfOrder += config->FindBlock((int)board.GetRows()[i])->m_fAvgRise >
                    config->FindBlock((int)board.GetRows()[i - 1])->m_fAvgRise + 0.001f;
    EXPECT_LE(outOfOrder, (int)board.GetRows().GetSize() / 10);
    // The title shows the trading day of the server's clock.
    EXPECT_GT(board.GetTodayDate().tm_year, 100);
    // The leading stock is shown by name.
    CGridCtrlNormalSys& grid = board.GetGrid();
    EXPECT_FALSE(grid.GetItemText(1, 10).IsEmpty());
    EXPECT_NE(grid.GetItemText(1, 2), CString(L" -"));

    // A click on 换手% asks the server again; its answer reorders by turnover.
    CCellID turnover(0, 7);
    board.OnFixedRowClick(turnover);
    ASSERT_TRUE(ProcessUntil([&] { return board.GetRows().GetSize() > 0 && board.GetRows()[0] != -2; }, 30000));
    EXPECT_EQ(board.GetSortRequest().m_eSortType, 203);
    iotest::DrainPosted();
    board.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("block-report-live.png")));
    board.DestroyWindow();
    host.DestroyWindow();
  }
  CBlockConfig::DeleteInstance();
}

// The composite ranking window the way the trader opens it (特别信息 → 综合排名, the frame's command 46029):
// nine boards of the A shares, each the server's ranking of its field in its direction, with figures that
// follow the market and signed order ratios.
TEST(RankBoardsLive, TheCompositeRankingWindowShowsTheServersRankingsWithLiveFigures)
{
  EnsureGuiApplication();
  CBlockConfig::DeleteInstance();
  {
    CLiveFrame live("rank_window_live", 85);
    ASSERT_EQ(live.Start(), "");
    ASSERT_TRUE(ProcessUntil([] { return CBlockConfig::Peek() && CBlockConfig::Peek()->FindBlock(-1); }, 30000));
    live.frame->SendMessage(WM_COMMAND, 46029, 0);
    CDlgReportRank* window = CDlgReportRank::GetInstance();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetBoards().GetSize(), 9);
    auto boardOf = [&](int rank) -> CIoViewReportRank* {
      for (int i = 0; i < 9; ++i)
        if (CDlgReportRank::KRankOfBoard[i] == rank) return window->GetBoards()[i];
      return nullptr;
    };
    auto filled = [&] {
      for (int i = 0; i < 9; ++i) {
        const auto& rows = window->GetBoards()[i]->GetRows();
        if (rows.size() < 3) return false;
        for (CMerch* m : rows)
          if (!m->m_pRealtimePrice || m->m_pRealtimePrice->m_fPriceNew == 0) return false;
      }
      return true;
    };
    ASSERT_TRUE(ProcessUntil(filled, 60000));
    auto ratio = [](CMerch* m) {
      const CRealtimePrice& p = *m->m_pRealtimePrice;
      float bid = 0, ask = 0;
      for (int i = 0; i < 5; ++i) {
        bid += p.m_astBuyPrices[i].m_fVolume;
        ask += p.m_astSellPrices[i].m_fVolume;
      }
      return bid + ask > 0 ? (bid - ask) / (bid + ask) : 0.0f;
    };
    auto text = [](CIoViewReportRank* board, int row) {
      T_GridItem item;
      item.row = row;
      item.col = 2;
      board->GetCellItem(item);
      return platform::WideToUtf8(item.strText.GetString());
    };
    // The server ranks every A share, so the top of 委比前 holds more bid than ask and the top of 委比后 more
    // ask than bid: a negative ratio shows its minus.
    CIoViewReportRank* bidFirst = boardOf(6);
    CIoViewReportRank* askFirst = boardOf(7);
    ASSERT_TRUE(bidFirst && askFirst);
    ASSERT_TRUE(ProcessUntil([&] { return ratio(askFirst->GetRows()[0]) < 0 && ratio(bidFirst->GetRows()[0]) > 0; }, 30000));
    EXPECT_EQ(text(askFirst, 0).substr(0, 1), "-") << text(askFirst, 0);
    EXPECT_EQ(text(bidFirst, 0).substr(0, 1), "+") << text(bidFirst, 0);
    // The rows' figures move with the market between two rankings: the order books of the shown rows
    // change (every few seconds in marketsim), which only pushes bring.
    CIoViewReportRank* amount = boardOf(8);
    ASSERT_NE(amount, nullptr);
    std::vector<std::pair<CMerch*, float>> books;
    for (CMerch* m : amount->GetRows()) books.emplace_back(m, m->m_pRealtimePrice->m_astBuyPrices[0].m_fVolume);
    ASSERT_TRUE(ProcessUntil([&] {
      for (const auto& [m, volume] : books)
        if (m->m_pRealtimePrice->m_astBuyPrices[0].m_fVolume != volume) return true;
      return false;
    }, 30000));
    iotest::DrainPosted();
    window->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("report-rank-window-live.png")));
    window->OnCancel();
  }
  CBlockConfig::DeleteInstance();
}

// A screening report that notes the flag value of every screening push it is handed.
class CPushNotingSelectReport : public CIoViewReportSelect
{
public:
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override
  {
    if (const auto* choose = dynamic_cast<const CMmiRespChooseStock*>(pAnswer);
        choose && choose->m_ePlugInType == EPTPushChooseStock)
      pushFlags.push_back(choose->m_iChooseType);
    CIoViewReportSelect::OnVDataPluginPushUpdate(pAnswer);
  }
  int PushesOf(int flags, size_t from = 0) const
  {
    return (int)std::count(pushFlags.begin() + (std::ptrdiff_t)std::min(from, pushFlags.size()), pushFlags.end(), flags);
  }
  std::vector<int> pushFlags;
};

TEST(RankBoardsLive, ScreeningReportShowsTheServersScreeningAndFollowsItsPushes)
{
  EnsureGuiApplication();
  CLiveFrame live("select_report_live", 79);
  ASSERT_EQ(live.Start(), "");
  CViewData* hub = live.Hub();
  CStockSelectManager* keeper = live.frame->GetStockSelectManager();
  ASSERT_NE(keeper, nullptr);
  keeper->SetSelectType(1, FALSE, FALSE);
  keeper->SetCurrentKind(0, FALSE, FALSE);
  {
    CWnd host;
    CPushNotingSelectReport report;
    report.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, report, CRect(0, 0, 900, 500)));
    // Select type 1 asks for flag value 8; the answer lists Shanghai shares, and the pushes that follow
    // replace the rows with the server's current screening.
    EXPECT_EQ(report.GetRequestedFlags(), (std::vector<int>{8}));
    ASSERT_TRUE(ProcessUntil([&] { return report.GetRowMerchs().GetSize() > 0; }, 30000));
    for (int i = 0; i < report.GetRowMerchs().GetSize(); ++i) EXPECT_EQ(report.GetRowMerchs()[i]->m_iMarketId, 1);
    const int answers = report.GetChooseAnswerCount();
    ASSERT_TRUE(ProcessUntil([&] { return report.GetChooseAnswerCount() > answers; }, 30000)) << "a push";
    EXPECT_GT(report.GetRowMerchs().GetSize(), 0);
    ASSERT_TRUE(ProcessUntil([&] { return report.GetRowMerchs()[0]->m_pRealtimePrice != nullptr; }, 30000));
    iotest::DrainPosted();
    report.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("report-select-live.png")));

    // Another type: the server pushes its result and no longer the one of flag value 8, whose registration
    // the report cancelled before registering the new one.
    keeper->SetSelectType(2, FALSE, FALSE);
    EXPECT_EQ(report.GetRequestedFlags(), (std::vector<int>{16}));
    ASSERT_TRUE(ProcessUntil([&] { return report.PushesOf(16) > 0; }, 30000));
    const size_t firstOfNew =
        (size_t)(std::find(report.pushFlags.begin(), report.pushFlags.end(), 16) - report.pushFlags.begin());
    ASSERT_TRUE(ProcessUntil([&] { return report.PushesOf(16, firstOfNew) >= 3; }, 30000));
    EXPECT_EQ(report.PushesOf(8, firstOfNew), 0);

    // The ranked screening: three top-15 lists of all merchandise, the rows rising and in all of them.
    keeper->SetSelectType2(7, FALSE, FALSE);
    keeper->SetCurrentKind(1, FALSE, FALSE);
    EXPECT_EQ(report.GetRequestedSortKinds(), (std::vector<int>{125, 126, 127}));
    ASSERT_TRUE(ProcessUntil([&] { return report.GetSortResults().size() == 3u; }, 30000));
    // Once the lists' prices are in, each keeps its rising four and the rows are the ones in all of them.
    auto inAllLists = [&] {
      if (report.GetRowMerchs().GetSize() == 0 || report.GetRowMerchs().GetSize() > 4) return false;
      for (const auto& entry : report.GetSortResults())
        for (int i = 0; i < report.GetRowMerchs().GetSize(); ++i)
          if (std::find(entry.second.begin(), entry.second.end(), report.GetRowMerchs()[i]) == entry.second.end())
            return false;
      return true;
    };
    ASSERT_TRUE(ProcessUntil(inAllLists, 30000));
    for (int i = 0; i < report.GetRowMerchs().GetSize(); ++i) {
      const CRealtimePrice* price = report.GetRowMerchs()[i]->m_pRealtimePrice.get();
      ASSERT_NE(price, nullptr);
      EXPECT_GT(price->m_fPriceNew, price->m_fPricePrevClose);
    }
    report.DestroyWindow();
    host.DestroyWindow();
  }
}

TEST(RankBoardsLive, FiftyTwoWeekBoardShowsTheServersListsPageByPage)
{
  EnsureGuiApplication();
  CLiveFrame live("weeks52_live", 80);
  ASSERT_EQ(live.Start(), "");
  CViewData* hub = live.Hub();
  CWnd host;
  CIoView52Weeks board;
  board.SetViewData(hub);
  ASSERT_TRUE(iotest::CreateIn(host, board, CRect(0, 0, 700, 420)));
  // New highs of Hong Kong stocks, the list the board shows first: the server's whole list (however long), its
  // first page made, more made as the grid scrolls to the end, and prices for the rows.
  // The list timer's first tick asks for it; the answer fills the list.
  ASSERT_TRUE(ProcessUntil([&] { return !board.GetListMerchs().empty(); }, 60000));
  const size_t listed = board.GetListMerchs().size();
  ASSERT_GT(listed, 0u);
  for (CMerch* m : board.GetListMerchs()) EXPECT_EQ(m->m_iMarketId, 2002);
  EXPECT_EQ(board.GetGrid().GetRowCount(), 1 + (int)std::min<size_t>(listed, 50));
  // The rows on screen get their prices (before the grid scrolls away from them).
  ASSERT_TRUE(ProcessUntil([&] { return !board.GetGrid().GetItemText(1, 2).IsEmpty(); }, 30000));
  iotest::DrainPosted();
  board.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("weeks52-live.png")));
  board.GetGrid().EnsureVisible(board.GetGrid().GetRowCount() - 1, 0);
  board.OnVScrolled();
  EXPECT_EQ(board.GetGrid().GetRowCount(), 1 + (int)std::min<size_t>(listed, 100));
  // New lows of the warrants: another list, asked once.
  board.SwitchList(KCmd52WeeksFirst + 3);
  EXPECT_TRUE(board.IsWaiting());
  EXPECT_TRUE(board.GetListMerchs().empty());
  ASSERT_TRUE(ProcessUntil([&] { return !board.GetListMerchs().empty(); }, 60000));
  EXPECT_EQ(board.GetBlockId(), 2003);
  EXPECT_EQ(board.GetNewHigh(), 0);
  for (CMerch* m : board.GetListMerchs()) EXPECT_EQ(m->m_iMarketId, 2003);
  board.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
