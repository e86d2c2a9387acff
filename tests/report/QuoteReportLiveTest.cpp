// The quote report bound to the live hub after a login against marketsim in this process: a market's
// merchandise as rows, the server's sort of the whole market on a header click and its repeat, pushes that
// reach only the rows on screen, and a scroll that moves the attended rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "common/CommandIds.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/report/IoViewReport.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/RealtimePrice.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportMouse.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// The report, noting what the pushes of its rows carry: whether each names its changed fields, and how far
// each move of a latest price goes against the previous close.
class CRecordingReport : public CIoViewReport
{
public:
  void OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail) override
  {
    if (pMerch && pDetail && pMerch->m_pRealtimePrice) {
      ++details;
      bool named = false;
      for (int w = 0; w < 6; ++w) named = named || pDetail->m_aiExtra[w] != 0;
      if (!named) ++unnamed;
      const CRealtimePrice& p = *pMerch->m_pRealtimePrice;
      auto last = latest.find(pMerch);
      if (last != latest.end() && last->second != p.m_fPriceNew && last->second != 0 && p.m_fPricePrevClose > 0) {
        ++steps;
        moved.insert(pMerch);
        maxStep = std::max(maxStep, std::fabs(p.m_fPriceNew - last->second) / p.m_fPricePrevClose);
        maxMove = std::max(maxMove, std::fabs(p.m_fPriceNew - p.m_fPricePrevClose) / p.m_fPricePrevClose);
      }
      latest[pMerch] = p.m_fPriceNew;
    }
    CIoViewReport::OnVDataRealtimePriceDetailUpdate(pMerch, pDetail);
  }
  int details = 0;
  int unnamed = 0;
  int steps = 0;
  float maxStep = 0;
  float maxMove = 0;
  std::map<CMerch*, float> latest;
  std::set<CMerch*> moved;
};

// Code, name, latest, previous close, change, volume.
T_HeadInfoGroup LiveColumns() { return reporttest::MakeScheme(1, L"国内证券", {1, 2, 6, 3, 14, 11}, 80); }

// The report made in the host, bound to the hub, with the columns given.
bool CreateLiveReport(CWnd& host, CIoViewReport& view, CViewData* hub, const T_HeadInfoGroup& columns = LiveColumns())
{
  view.SetViewData(hub);
  if (!iotest::CreateIn(host, view, CRect(0, 0, 620, 320))) return false;
  iotest::DrainPosted();
  view.SetHeadInfo(columns);
  return true;
}

int ColumnOfId(CIoViewReport& view, int id)
{
  for (int c = 0; c < view.GetGrid().GetColumnCount(); ++c)
    if (view.GetColumnId(c) == id) return c;
  return -1;
}

// The visible rows' previous closes, once all are priced, fall from the top down; eachPass runs on every
// pass of the wait.
void ExpectVisiblePrevClosesFall(CIoViewReport& view, const std::function<void()>& eachPass = [] {})
{
  CArray<CMerch*, CMerch*> visible;
  view.GetVisibleMerchs(visible);
  ASSERT_GT(visible.GetSize(), 5);
  ASSERT_TRUE(ProcessUntil([&] {
    eachPass();
    for (int i = 0; i < visible.GetSize(); ++i)
      if (!visible[i]->m_pRealtimePrice) return false;
    return true;
  }, 30000));
  for (int i = 1; i < visible.GetSize(); ++i)
    EXPECT_GE(visible[i - 1]->m_pRealtimePrice->m_fPricePrevClose, visible[i]->m_pRealtimePrice->m_fPricePrevClose)
        << "row " << i + 1;
}

TEST(QuoteReportLive, MarketReportKeepsItsOrderAndFollowsPushesOfTheVisibleRows)
{
  CLiveLoginSession session("quote_report_live", 13);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();

  {
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    CMarket* market = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMarket(1, market));
    ASSERT_GT(market->m_aMerchs.size(), 40u);

    CWnd host;
    CRecordingReport view;
    ASSERT_TRUE(CreateLiveReport(host, view, hub));
    T_BlockDesc desc;
    desc.m_eType = EBTMarket;
    desc.m_iId = 1;
    ASSERT_TRUE(view.SetBlock(desc));
    std::set<CMerch*> shownAtSomePoint;
    auto noteVisible = [&] {
      CArray<CMerch*, CMerch*> now;
      view.GetVisibleMerchs(now);
      for (int v = 0; v < now.GetSize(); ++v) shownAtSomePoint.insert(now[v]);
    };
    noteVisible();

    // The rows are the market's merchandise in model order; the visible ones get their prices.
    ASSERT_EQ(view.GetRowMerchs().GetSize(), (int)market->m_aMerchs.size());
    EXPECT_EQ(view.GetRowMerch(1), market->m_aMerchs[0].get());
    CMerch* first = view.GetRowMerch(1);
    ASSERT_TRUE(ProcessUntil([&] {
      noteVisible();
      return first->m_pRealtimePrice && first->m_pRealtimePrice->m_fPricePrevClose > 0;
    }, 30000));

    // A click on the previous close header switches server sorting on and asks the server for nothing: the
    // market keeps its order.
    const int prevCloseCol = ColumnOfId(view, CReportScheme::ERHPrevClose);
    ASSERT_GE(prevCloseCol, 0);
    ASSERT_TRUE(reporttest::ClickHeader(view.GetGrid(), prevCloseCol));
    EXPECT_TRUE(view.IsServerSort());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(view.GetRowMerch(i + 1), market->m_aMerchs[(size_t)i].get()) << i;
    EXPECT_EQ(view.GetSortReplyCount(), 0);

    // Pushes light cells of visible rows only. A cell lit before a sort reply moved its row away stays lit for its
    // two seconds, so a row counts as shown when it was on screen at any point of the test.
    view.GetWidget()->grab();
    ASSERT_TRUE(ProcessUntil([&] {
      noteVisible();
      return view.GetFlashingCount() > 0;
    }, 60000));
    noteVisible();
    for (int i = 0; i < view.GetRowMerchs().GetSize(); ++i) {
      CMerch* m = view.GetRowMerchs()[i];
      if (!shownAtSomePoint.count(m)) {
        EXPECT_FALSE(view.IsCellFlashing(m, CReportScheme::ERHPriceNew)) << i;
      }
    }
    // At marketsim's own push period the visible prices move as a market does: every push names the fields it
    // changed, and the latest prices go by small steps, several rows moving.
    ASSERT_TRUE(ProcessUntil([&] {
      noteVisible();
      return view.steps >= 8 && view.moved.size() >= 2;
    }, 90000));
    EXPECT_EQ(view.unnamed, 0) << "of " << view.details;
    EXPECT_LT(view.maxStep, 0.02f);
    EXPECT_LT(view.maxMove, 0.11f);
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("quote_report_live.png")));

    // A scroll to the end attends the last rows and drops the first ones.
    CMerch* top = view.GetRowMerch(1);
    const int rows = view.GetGrid().GetRowCount();
    view.GetGrid().EnsureCellVisible(rows - 1, 2);
    view.SendMessage(WM_TIMER, KTimerIdBoardScroll, 0);
    CMerch* bottom = view.GetRowMerch(rows - 2);
    EXPECT_TRUE(view.IsAttendData(bottom, 8));
    EXPECT_FALSE(view.IsAttendData(top, 8));

    view.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

// The report, keeping the last merchandise ranking that reached it, in the server's order.
class CRankingReport : public CIoViewReport
{
public:
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override
  {
    if (const auto* ranking = dynamic_cast<const CMmiRespMerchSort*>(pAnswer)) {
      ranked.clear();
      for (int i = 0; i < ranking->m_aMerchs.GetSize(); ++i)
        if (CMerch* merch = reporttest::FindMerch(*m_pViewData, ranking->m_aMerchs[i].m_iMarketId, ranking->m_aMerchs[i].m_StrCode))
          ranked.push_back(merch);
    }
    CIoViewReport::OnVDataPluginPushUpdate(pAnswer);
  }
  std::vector<CMerch*> ranked;
};

TEST(QuoteReportLive, TheShortAndMidLineColumnsSortByThePlugInServicesRanking)
{
  CLiveLoginSession session("quote_report_plugin_sort", 14);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  {
    CWnd host;
    CRankingReport view;
    // Code, name, latest, 短线, 中线.
    ASSERT_TRUE(CreateLiveReport(host, view, hub, reporttest::MakeScheme(1, L"国内证券", {1, 2, 6, 74, 75}, 80)));
    // Clicks on 短线 ask for the ranking of all merchandise by its signal, descending; the next click turns it
    // round, and 中线 ranks by its own signal. The rows of the market shown, 上证A股 or a Hong Kong board, take
    // the ranking's order, the market's unranked ones after them in list order.
    struct Case
    {
      int market;
      int column;
      int kind;
      int desc;
    };
    const Case cases[] = {{1, 74, 132, 1}, {1, 74, 132, 0}, {1, 75, 133, 1}, {2002, 74, 132, 1}, {2002, 74, 132, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.market << " " << c.column << " " << c.desc);
      CMarket* market = nullptr;
      ASSERT_TRUE(hub->m_MerchManager.FindMarket(c.market, market));
      ASSERT_GT(market->m_aMerchs.size(), 10u);
      T_BlockDesc desc;
      desc.m_eType = EBTMarket;
      desc.m_iId = c.market;
      view.SetBlock(desc);
      const int replies = view.GetSortReplyCount();
      ASSERT_TRUE(reporttest::ClickHeader(view.GetGrid(), ColumnOfId(view, c.column)));
      EXPECT_TRUE(view.IsServerSort());
      const CMmiReqMerchSort& sent = view.GetMerchSortRequest();
      EXPECT_EQ(sent.m_iMarketId, -1);
      EXPECT_EQ(sent.m_eSortType, c.kind);
      EXPECT_EQ(sent.m_bDescSort, c.desc);
      EXPECT_EQ(sent.m_iStart, 0);
      EXPECT_EQ(sent.m_iCount, -1);
      ASSERT_TRUE(ProcessUntil([&] { return view.GetSortReplyCount() > replies; }, 30000));
      std::set<CMerch*> members;
      for (const auto& merch : market->m_aMerchs) members.insert(merch.get());
      std::vector<CMerch*> expected;
      std::set<CMerch*> placed;
      for (CMerch* merch : view.ranked)
        if (members.count(merch) && placed.insert(merch).second) expected.push_back(merch);
      ASSERT_GT(expected.size(), 5u) << "the ranking of all merchandise holds the market's";
      for (const auto& merch : market->m_aMerchs)
        if (!placed.count(merch.get())) expected.push_back(merch.get());
      std::vector<CMerch*> rows;
      for (int i = 0; i < view.GetRowMerchs().GetSize(); ++i) rows.push_back(view.GetRowMerchs()[i]);
      EXPECT_EQ(rows, expected);
    }
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("quote_report_signal_sort.png")));
    view.DestroyWindow();
    host.DestroyWindow();
  }
  frame.DestroyWindow();
}

// A configured block of the server's block file, sorted by the server on a header click: the answer is taken
// because the loaded configuration holds the block, and the rows come in the server's order.
TEST(QuoteReportLive, AConfiguredBlockSortsByTheServersBlockReport)
{
  CLiveLoginSession session("quote_report_block_sort", 15);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  // The prefix block of the server's file: the Shanghai A shares 600000 to 600099.
  CBlockLikeMarket* block = nullptr;
  ASSERT_TRUE(ProcessUntil([&] {
    CBlockConfig* config = CBlockConfig::Peek();
    block = config && config->IsLoaded() ? config->FindBlock(7008) : nullptr;
    return block && block->m_blockInfo.m_aSubMerchs.GetSize() > 20;
  }, 30000));
  {
    CWnd host;
    CIoViewReport view;
    ASSERT_TRUE(CreateLiveReport(host, view, hub));
    T_BlockDesc desc;
    desc.m_eType = EBTLogicBlock;
    desc.m_iId = 7008;
    desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
    desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
    ASSERT_TRUE(view.SetBlock(desc));
    // Opening asks for the block by the change percent; its answer is applied.
    ASSERT_TRUE(ProcessUntil([&] { return view.GetSortReplyCount() > 0; }, 30000));
    const int replies = view.GetSortReplyCount();
    ASSERT_TRUE(reporttest::ClickHeader(view.GetGrid(), ColumnOfId(view, CReportScheme::ERHPrevClose)));
    EXPECT_EQ(view.GetBlockReportRequest().m_iBlockId, 7008);
    EXPECT_EQ((int)view.GetBlockReportRequest().m_eSortType, ERSPricePrevClose);
    EXPECT_EQ(view.GetBlockReportRequest().m_bDescSort, 1);
    EXPECT_EQ(view.GetBlockReportRequest().m_iCount, (int)desc.m_aMerchs.GetSize());
    ASSERT_TRUE(ProcessUntil([&] { return view.GetSortReplyCount() > replies; }, 30000));
    // Every member once; the visible rows' previous closes, once priced, fall from the top down.
    ASSERT_EQ(view.GetRowMerchs().GetSize(), desc.m_aMerchs.GetSize());
    std::set<CMerch*> rows(view.GetRowMerchs().GetData(), view.GetRowMerchs().GetData() + view.GetRowMerchs().GetSize());
    EXPECT_EQ(rows, std::set<CMerch*>(desc.m_aMerchs.GetData(), desc.m_aMerchs.GetData() + desc.m_aMerchs.GetSize()));
    ExpectVisiblePrevClosesFall(view);
    iotest::DrainPosted();
    view.GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("quote_report_block_sort.png")));

    // A page turned while the frame wants the quote servers waits for the sort's answer to refill its rows;
    // once 断开行情主站 has cleared the wish, the page refills at once.
    struct Turn
    {
      UINT command;  // 0: none
      bool refilled;
    };
    for (const Turn& t : {Turn{0, false}, Turn{ID_DISCONNECT_QUOTE, true}}) {
      SCOPED_TRACE(t.command);
      if (t.command) frame.OnCommand(t.command, 0);
      EXPECT_EQ((frame.GetConnectSwitches() & 1) != 0, t.command == 0);
      view.GetWidget()->grab();  // paints the visible cells into the cache
      CMerch* top = view.GetRowMerch(view.GetGrid().GetVisibleNonFixedCellRange().GetMinRow());
      ASSERT_NE(view.GetCellCache().Find(top, CReportScheme::ERHPriceNew), nullptr);
      const int page = view.GetPageFirstRow();
      view.ScrollPage(-1);
      ASSERT_NE(view.GetPageFirstRow(), page);
      EXPECT_EQ(view.GetCellCache().Find(top, CReportScheme::ERHPriceNew) == nullptr, t.refilled);
    }
    view.DestroyWindow();
    host.DestroyWindow();
  }
  frame.DestroyWindow();
}

}  // namespace
