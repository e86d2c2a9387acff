// The painted quote page and the related table bound to the live hub after a login against marketsim in this
// process, with marketsim's relation lists in the data folder: a busy Hong Kong stock's page fills its grids,
// queues and link cells, a warrant's page shows its underlying's price, and the related table of an H share
// lists its A share and its warrants with prices that follow the pushes.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "ioview/IoViewRelative.h"
#include "ioview/quote/IoViewSingleReport.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/RelationFiles.h"
#include "tools/marketsim/SimMarketData.h"

namespace {

// Each char is widened to one wchar_t by itself, which gives the right text for plain ASCII codes
// only. The result of FindMerch is not looked at: merch starts as null, so a caller tells a miss
// by testing the pointer, as the test does for the H share and its A share.
CMerch* LiveSsrMerch(CViewData* hub, const std::string& code, int market)
{
  CMerch* merch = nullptr;
  hub->m_MerchManager.FindMerch(CString(std::wstring(code.begin(), code.end())), market, merch);
  return merch;
}

TEST(SingleReportLive, PaintedPageAndRelatedTableFollowTheServer)
{
  CLiveLoginSession session("painted_quote_live", 68);
  const CMarketCatalog* catalog = nullptr;
  // The relation files have to be in "config" before the login, so they are written in this
  // callback and not after Start. The catalog pointer it hands out refers to the simulator's own
  // data and is read again much later, so the session must outlive every use of it.
  session.SetBeforeLogin([&](CMarketsimLogin& sim) {
    catalog = &sim.Market().Data()->Catalog();
    ASSERT_TRUE(WriteRelationFiles(*catalog, "config"));
  });
  ASSERT_EQ(session.Start(), "");
  ASSERT_NE(catalog, nullptr);
  CViewData* hub = session.Hub();
  {
    // The inner block makes the frame, the page and the table end before the session, whose hub
    // they are bound to.
    CMainFrame frame(MakeAppMainFrameEnv());
    ASSERT_TRUE(frame.LoadFrame());
    // The window handle exists only after LoadFrame, and the hub has its owner window before the
    // start-up message is sent.
    hub->SetOwnerWindow(frame.GetSafeHwnd());
    frame.SendMessage(UM_MainFrame_StartUp, 0, 0);

    // ---- the painted page of a busy stock ----
    CMerch* stock = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"00005", 2002, stock));
    CWnd host;
    CIoViewSingleReport page;
    page.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(host, page, CRect(0, 0, 900, 600)));
    iotest::DrainPosted();
    page.OnVDataMerchChanged(2002, L"00005", stock);
    CGridCtrlSys& quote = page.GetQuoteGrid();
    // A cell counts as filled once it holds more than the "-" shown in place of a missing value.
    auto filled = [&](int r, int c) {
      const CString text = quote.GetItemText(r, c);
      return !text.IsEmpty() && text != L"-";
    };
    // Only brokers have item data above 0; separators and emptied cells carry -1, so a queue made
    // up of those does not count.
    auto queued = [&](BOOL buy) {
      CGridCtrlSys& g = page.GetQueueGrid(buy);
      for (int r = 0; r < g.GetRowCount(); ++r)
        for (int c = 0; c < g.GetColumnCount(); ++c)
          if (g.GetItemData(r, c) > 0) return true;
      return false;
    };
    auto linkCells = [&] {
      int n = 0;
      for (int i = 0; i < page.GetLinkCells().GetSize(); ++i) n += page.GetLinkCells()[i].m_pMerch ? 1 : 0;
      return n;
    };
    // The prices, trades, queues and links are waited for together, in whatever order they arrive.
    // A timeout prints the cells that tell which of them is absent.
    ASSERT_TRUE(ProcessUntil([&] {
      return filled(3, 2) && filled(4, 2) && filled(7, 2) && filled(4, 3) && filled(11, 0) && queued(TRUE) &&
             queued(FALSE) && linkCells() > 0;
    }, 30000)) << quote.GetItemText(3, 2).Str() << "|" << quote.GetItemText(7, 2).Str() << "|"
               << quote.GetItemText(11, 0).Str() << "|" << linkCells();
    // The server's free text: its first 19 characters in the first row, the rest in the second.
    ASSERT_TRUE(ProcessUntil([&] { return !stock->m_StrFreeText.IsEmpty() && !quote.GetItemText(12, 0).IsEmpty(); },
                             30000));
    const CString freeText = stock->m_StrFreeText;
    // A text of 25 characters is split 19 and 6, one of 20 is split 19 and 1, and one of 19 stays
    // whole, with Mid giving an empty second row.
    const int firstRow = freeText.GetLength() < 20 ? freeText.GetLength() : 19;
    EXPECT_EQ(CString(quote.GetItemText(12, 0)), freeText.Left(firstRow));
    EXPECT_EQ(CString(quote.GetItemText(13, 0)), freeText.Mid(firstRow));
    // The header shows the code without its leading zeros; the summary text and figures arrived.
    CIoViewSingleReport::T_PanelTexts texts;
    {
      CClientDC dc(&page);
      page.BuildPanelTexts(&dc, texts);
    }
    EXPECT_NE(texts.Find(L"5"), nullptr);
    iotest::DrainPosted();
    page.GetWidget()->grab().toImage().save(TestImagePath("painted-quote-live.png"));

    // A queued broker opens the broker view, whose lists come from the server.
    CGridCtrlSys& buyQueue = page.GetQueueGrid(TRUE);
    // Both loops also test the broker mode, so they end at the first broker that opens the view
    // and no second double click is sent.
    for (int r = 0; r < buyQueue.GetRowCount() && !page.GetBrokerMode(); ++r)
      for (int c = 0; c < buyQueue.GetColumnCount() && !page.GetBrokerMode(); ++c)
        if (buyQueue.GetItemData(r, c) > 0) page.OnQueueGridDblClick(TRUE, r, c);
    ASSERT_EQ(page.GetBrokerMode(), 1);
    // One filled side is enough, as a broker may be listed on the buy or the sell side alone.
    ASSERT_TRUE(ProcessUntil([&] {
      return !page.GetBrokerGrid(TRUE).GetItemText(0, 0).IsEmpty() || !page.GetBrokerGrid(FALSE).GetItemText(0, 0).IsEmpty();
    }, 30000));
    // The title has the form "[0011 - name]". With a four-digit number, the brackets, digits,
    // spaces and dash make up 9 characters, so a greater length proves that the name was found.
    EXPECT_GT(page.GetBrokerTitle().GetLength(), 9);
    iotest::DrainPosted();
    page.GetWidget()->grab().toImage().save(TestImagePath("painted-quote-broker-live.png"));

    // A warrant of the stock: its page shows the underlying's price.
    CMerch* warrant = nullptr;
    for (int i = 0; i < page.GetLinkList().GetSize() && !warrant; ++i)
      if (page.GetLinkList()[i] && page.GetLinkList()[i]->m_iMarketId == 2003) warrant = page.GetLinkList()[i];
    ASSERT_NE(warrant, nullptr);
    page.OnVDataMerchChanged(warrant->m_iMarketId, warrant->m_StrCode, warrant);
    EXPECT_EQ(page.GetBrokerMode(), 0);
    auto underlyingPrice = [&] {
      // Comparing pointers works because the page and this test both take their merchandise from
      // the same hub.
      if (page.GetUnderlying() != stock || !stock->m_pRealtimePrice) return false;
      CIoViewSingleReport::T_PanelTexts now;
      CClientDC dc(&page);
      page.BuildPanelTexts(&dc, now);
      // The wanted text looks like "61.50（1.50）  ": the bracket is at index 5, so a price stands
      // before it, and two spaces close it.
      for (const auto& t : now.m_aTexts)
        if (t.m_StrText.Find(L"（") > 0 && t.m_StrText.Right(2) == L"  ") return true;
      return false;
    };
    ASSERT_TRUE(ProcessUntil(underlyingPrice, 30000));
    iotest::DrainPosted();
    page.GetWidget()->grab().toImage().save(TestImagePath("painted-quote-warrant-live.png"));

    // ---- the related table of an H share with warrants ----
    CMerch* share = nullptr;
    CMerch* hShare = nullptr;
    // Each pair holds catalog indexes, the A share first and the H share second. The search takes
    // the first H share that some warrant of market 2003 names as its underlying.
    for (const auto& pair : catalog->AhPairs()) {
      const T_SimMerch& h = catalog->Merchs()[(size_t)pair.second];
      for (int index : catalog->MarketMerchs(2003))
        if (catalog->Merchs()[(size_t)index].Underlying == h.Code) {
          hShare = LiveSsrMerch(hub, h.Code, h.MarketId);
          const T_SimMerch& a = catalog->Merchs()[(size_t)pair.first];
          share = LiveSsrMerch(hub, a.Code, a.MarketId);
          break;
        }
      if (hShare) break;
    }
    ASSERT_NE(hShare, nullptr);
    ASSERT_NE(share, nullptr);
    CWnd tableHost;
    CIoViewRelative table;
    table.SetViewData(hub);
    ASSERT_TRUE(iotest::CreateIn(tableHost, table, CRect(0, 0, 800, 240)));
    iotest::DrainPosted();
    // The warrant lists must be loaded before the table gets its share, since the rows are checked
    // right after the request, without another wait.
    ASSERT_TRUE(ProcessUntil([&] { return !hub->m_RelativeMerchLists.m_aHkWarrants.empty(); }, 30000));
    table.OnVDataMerchChanged(hShare->m_iMarketId, hShare->m_StrCode, hShare);
    table.ForceRequestViewData();
    CGridCtrlSys& grid = table.GetGrid();
    // More than 2 rows means the header, the A share and at least one warrant.
    ASSERT_GT(grid.GetRowCount(), 2);
    int aRow = -1, warrants = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      if (grid.GetItemText(r, 0) == L"A股" && table.GetRowMerch(r) == share) aRow = r;
      if (grid.GetItemText(r, 0) == L"权证") ++warrants;
    }
    ASSERT_GT(aRow, 0);
    EXPECT_GT(warrants, 0);
    int priceCol = -1;
    // Grid column 0 holds the relation label, so scheme column c is grid column c + 1: a price at
    // scheme index 2 is read from grid column 3.
    for (int c = 0; c < table.GetColumns().GetSize(); ++c)
      if (CReportScheme::GetReportHeaderByName(table.GetColumns()[c].m_StrHeadName) == 6) priceCol = c + 1;
    ASSERT_GT(priceCol, 0);
    // Joining all prices into one string lets a change in a single row show up as a difference.
    auto prices = [&] {
      CString all;
      for (int r = 1; r < grid.GetRowCount(); ++r) all += grid.GetItemText(r, priceCol) + L"|";
      return all;
    };
    ASSERT_TRUE(ProcessUntil([&] { return grid.GetItemText(aRow, priceCol).Find(L".") > 0; }, 30000)) << prices().Str();
    hub->RebuildPushRegistrations();
    const CString before = prices();
    ASSERT_TRUE(ProcessUntil([&] { return prices() != before; }, 60000)) << before.Str();
    iotest::DrainPosted();
    table.GetWidget()->grab().toImage().save(TestImagePath("related-table-live.png"));

    // The views go before their hosts and the frame goes last, all while the hub still exists.
    table.DestroyWindow();
    tableHost.DestroyWindow();
    page.DestroyWindow();
    host.DestroyWindow();
    frame.DestroyWindow();
  }
}

}  // namespace
