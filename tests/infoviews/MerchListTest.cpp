// The merchandise list: block kinds and report types, its column sets, rows from a block or a market, the tabs of
// the new listings, the row cells, the ticker arithmetic, the element with its width and flag lists, the menu;
// rendered with the ticker and with the tabs.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "ioview/info/IoViewMerchList.h"
#include "ioview/report/IoViewSort20.h"
#include "ioview/report/ReportScheme.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/infoviews/InfoViewsTestSupport.h"

namespace {

using infotest::CInfoHub;
using RH = CReportScheme;

struct CMerchListFixture
{
  CMerchListFixture()
  {
    infotest::LoadTestBlocks(info.hub);
    view.SetViewData(&info.hub);
    view.SetIoViewFont(0, infotest::TestFont(14));
  }
  ~CMerchListFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CBlockConfig::DeleteInstance();
  }
  void Create(const CRect& rc = CRect(0, 0, 900, 400))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    infotest::SetTestFace(view);
    view.OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  CString Cell(int row, int column)
  {
    CGridCellBase* cell = view.GetGrid().GetCell(row, column);
    return cell ? CString(cell->GetText()) : CString(L"<none>");
  }
  int ColumnOf(int id)
  {
    const auto& c = view.GetColumns();
    return (int)(std::find(c.begin(), c.end(), id) - c.begin());
  }
  std::vector<CString> RowCodes()
  {
    std::vector<CString> out;
    for (CMerch* m : view.GetRows()) out.push_back(m->m_StrCode);
    return out;
  }

  CInfoHub info;
  CWnd host;
  CIoViewMerchList view;
};

TEST(MerchListBlocks, KindsAndReportTypes)
{
  struct Case
  {
    int block;
    bool index, tabbed, numbered;
    int type;
  };
  const Case cases[] = {
      {7700, true, false, true, -2}, {7701, true, false, true, -2}, {7702, true, false, true, -2},
      {7800, false, true, true, 1},  {8000, false, false, true, 6},  {8100, false, false, true, 2},
      {8101, false, false, true, 2}, {8102, false, false, false, 9}, {8200, false, false, true, 3},
      {24000, false, false, false, -1}, {-1, false, false, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CIoViewMerchList::IsIndexBlock(c.block), c.index) << c.block;
    EXPECT_EQ(CIoViewMerchList::IsTabbedBlock(c.block), c.tabbed) << c.block;
    EXPECT_EQ(CIoViewMerchList::IsNumberedBlock(c.block), c.numbered) << c.block;
    EXPECT_EQ(CIoViewMerchList::BlockToReportType(c.block), c.type) << c.block;
  }
  // The special-information commands and their lists.
  const std::pair<UINT, int> commands[] = {{47020, 7700}, {47021, 7701}, {47022, 7702}, {33379, 7800}, {46977, 8000},
                                           {33381, 8200}, {47023, 8100}, {47024, 8101}, {47025, 8102}, {47026, 0}};
  for (const auto& [command, block] : commands) EXPECT_EQ(MerchListBlockOfCommand(command), block) << command;
}

TEST(MerchListBlocks, ColumnSets)
{
  CMerchListFixture f;
  f.Create();
  // The default set at creation.
  ASSERT_EQ(f.view.GetColumns().size(), 15u);
  EXPECT_EQ(f.view.GetColumns()[0], RH::ERHRowNo);
  EXPECT_EQ(f.view.GetWidths()[1], 104);
  EXPECT_EQ(f.view.GetColumns()[14], RH::ERHVolumeCur);
  // The index set.
  f.view.SetBlockId(7700);
  ASSERT_EQ(f.view.GetColumns().size(), 15u);
  EXPECT_EQ(f.view.GetColumns()[6], RH::ERHIndexContribute);
  EXPECT_EQ(f.view.GetWidths()[1], 110);
  EXPECT_EQ(f.view.GetGrid().GetColumnCount(), 15);
  EXPECT_EQ(f.Cell(0, 6), RH::GetHeaderName(RH::ERHIndexContribute));
  // A report type's set from the schemes (the type's own set without the document's store).
  f.view.SetBlockId(8102);
  CArray<T_HeadInfo, const T_HeadInfo&> heads;
  int fixed = 0;
  CReportScheme::GetDefaultHeadInfo(9, heads, fixed);
  ASSERT_GT(heads.GetSize(), 0);
  ASSERT_EQ((int)f.view.GetColumns().size(), (int)heads.GetSize());
  EXPECT_EQ(f.view.GetColumns()[0], CReportScheme::GetReportHeaderByName(heads[0].m_StrHeadName));
  EXPECT_EQ(f.view.GetFixedColumns(), fixed);
  EXPECT_FALSE(f.view.IsRowNumbering());
  f.view.SetBlockId(8200);
  EXPECT_TRUE(f.view.IsRowNumbering());
}

TEST(MerchListBlocks, RowsTickerAndRequests)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(7700);
  EXPECT_EQ(f.view.GetRows().size(), 10u);
  ASSERT_NE(f.view.GetIndexMerch(), nullptr);
  EXPECT_EQ(f.view.GetIndexMerch()->m_StrCode, CString(L"HSI"));
  ASSERT_EQ(f.view.GetTicker().size(), 3u);
  EXPECT_EQ(f.view.GetTicker()[1]->m_StrCode, CString(L"HSCEI"));
  EXPECT_EQ(f.view.GetTicker()[2]->m_StrCode, CString(L"HSIC0"));
  // One price request for the rows, the ticker and the index; one finance file per attended merchandise.
  const auto prices = f.info.Sent(ECTReqRealtimePrice);
  ASSERT_FALSE(prices.empty());
  EXPECT_EQ(prices.back().keys.size(), 10u + 3u + 1u);
  EXPECT_EQ(prices.back().keys[0].m_StrCode, CString(L"00001"));
  EXPECT_EQ(f.info.Sent(ECTReqPublicFile).size(), 13u);
  // 7701 shows "HSCCI" in the ticker and keeps "HSI" as its index.
  f.view.SetBlockId(7701);
  EXPECT_EQ(f.view.GetIndexMerch()->m_StrCode, CString(L"HSI"));
  ASSERT_EQ(f.view.GetTicker().size(), 3u);
  EXPECT_EQ(f.view.GetTicker()[1]->m_StrCode, CString(L"HSCCI"));
  // A block id that is only a market id lists that market; an id that is neither lists nothing.
  f.view.SetBlockId(infotest::kQuotes);
  EXPECT_EQ(f.RowCodes(), (std::vector<CString>{L"XAU", L"XAG", L"WIUS1"}));
  EXPECT_EQ(f.view.GetTitleText(), CString(L"环球报价"));
  f.view.SetBlockId(99999);
  EXPECT_EQ(f.view.GetGrid().GetRowCount(), 1);
  EXPECT_EQ(f.view.GetTitleText(), CString());
}

TEST(MerchListBlocks, NewListingsSplitByMarketWithTabClicks)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(7800);
  EXPECT_EQ(f.view.GetMainBlock(), 1);
  EXPECT_EQ(f.RowCodes(), (std::vector<CString>{L"00021", L"00022"}));
  const CRect main = f.view.GetTabRect(0), warrants = f.view.GetTabRect(1);
  ASSERT_FALSE(main.IsRectEmpty());
  ASSERT_FALSE(warrants.IsRectEmpty());
  EXPECT_EQ(warrants.left, main.right + 3);
  // The tab shown already does nothing; the other one switches and asks again.
  size_t sent = f.info.manager.requests.size();
  EXPECT_FALSE(f.view.OnTitleClick(main.CenterPoint()));
  EXPECT_EQ(f.info.manager.requests.size(), sent);
  EXPECT_TRUE(f.view.OnTitleClick(warrants.CenterPoint()));
  EXPECT_EQ(f.view.GetMainBlock(), 0);
  EXPECT_EQ(f.RowCodes(), (std::vector<CString>{L"12345", L"23456", L"34567"}));
  EXPECT_GT(f.info.manager.requests.size(), sent);
  EXPECT_TRUE(f.view.OnTitleClick(main.CenterPoint()));
  EXPECT_EQ(f.RowCodes().size(), 2u);
  // Other blocks have no tabs.
  f.view.SetBlockId(7700);
  EXPECT_TRUE(f.view.GetTabRect(0).IsRectEmpty());
  EXPECT_FALSE(f.view.OnTitleClick(main.CenterPoint()));
}

TEST(MerchListCells, RowFillsAsTable)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(7700);
  f.view.UseColumns({RH::ERHRowNo, RH::ERHCode, RH::ERHName, RH::ERHPriceNew, RH::ERHRiseFall, RH::ERHRange,
                     RH::ERHBuySellPrice, RH::ERHIndexContribute, RH::ERHPriceBalance, RH::ERHVolumeTotal});
  CMerch* a = f.info.Merch(infotest::kHK, L"00001");
  CMerch* b = f.info.Merch(infotest::kHK, L"00002");
  CMerch* c = f.info.Merch(infotest::kHK, L"00003");
  a->m_iSaveDec = 3;
  CRealtimePrice& pa = CInfoHub::Price(a, 12.4f, 12.3f);
  pa.m_astBuyPrices[0].m_fPrice = 12.345f;
  pa.m_astSellPrices[0].m_fPrice = 12.35f;
  pa.m_fPriceAvg = 12.2f;
  CRealtimePrice& pb = CInfoHub::Price(b, 0, 10.0f);  // no trade yet: the change comes from the bid
  pb.m_astBuyPrices[0].m_fPrice = 10.5f;
  // Index contribution: weights 100 of 400 in all, the index's previous close 20000.
  CInfoHub::Finance(a, 1).m_afFigures[EFFMarketValue] = 100;
  CInfoHub::Finance(b, 1).m_afFigures[EFFMarketValue] = 300;
  CInfoHub::Price(f.info.Merch(infotest::kIndex, L"HSI"), 20100, 20000);
  f.view.CalcTotalWeight();
  EXPECT_FLOAT_EQ(f.view.GetTotalWeight(), 400);
  for (CMerch* m : {a, b, c}) f.view.UpdateRows(m);

  struct Case
  {
    int row, column;
    const wchar_t* text;
  };
  const Case cases[] = {
      {1, 0, L"1"},           {1, 1, L"00001"},         {1, 3, L"+12.400"},  {1, 4, L"++0.100"},
      {1, 5, L"++0.81"},      {1, 6, L"+12.345 / 50"},  {1, 8, L"-12.200"},  {1, 9, L"-"},
      {2, 3, L" -"},          {2, 4, L"+0.50"},         {2, 5, L"+5.00"},    {2, 6, L"+10.50 / -"},
      {2, 7, L""},            // no latest price: no contribution (not a fall to zero)
      {3, 0, L"3"},           {3, 1, L"00003"},         {3, 2, L"股00003"},  {3, 3, L""},
      {3, 4, L""},            {3, 6, L""},              {3, 7, L""},
  };
  for (const Case& k : cases) EXPECT_EQ(f.Cell(k.row, k.column), CString(k.text)) << k.row << "," << k.column;
  // (12.4 - 12.3) / 12.3 × 100 / 400 × 20000 with three decimals.
  const float contribution = (12.4f - 12.3f) / 12.3f * (100.0f / 400.0f) * 20000.0f;
  EXPECT_EQ(f.Cell(1, 7), FloatToString(contribution, 3, FALSE, TRUE, FALSE));
  // The price cells are sign cells whose colour stays the column's; the change cells keep a shown "-".
  auto* latest = dynamic_cast<CGridCellSymbol*>(f.view.GetGrid().GetCell(1, 3));
  ASSERT_NE(latest, nullptr);
  EXPECT_TRUE(latest->GetFixedTextClr());
  auto* change = dynamic_cast<CGridCellSymbol*>(f.view.GetGrid().GetCell(1, 4));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->GetSignFlags(), 4u);
  EXPECT_FALSE(change->GetFixedTextClr());
  EXPECT_TRUE(f.view.IsDirty());
  f.view.OnRefreshTimer();
  EXPECT_FALSE(f.view.IsDirty());
}

TEST(MerchListCells, TheTimeColumnShowsTheMarketsClockWhateverTheMachinesZone)
{
  // A quote stamped 10:47 in a Hong Kong session reads 10:47, on a machine in Beijing or on UTC.
  for (const char* name : {"Asia/Shanghai", "UTC"}) {
    CTimeZoneScope zone(name);
    CMerchListFixture f;
    f.Create();
    f.view.SetBlockId(7700);
    f.view.UseColumns({RH::ERHRowNo, RH::ERHCode, RH::ERHTime});
    f.view.GetGrid().SetColumnWidth(2, 40);  // a page's width for a smaller font
    CMerch* a = f.info.Merch(infotest::kHK, L"00001");
    CInfoHub::Price(a, 12.4f, 12.3f).m_TimeCurrent.m_Time = CGmtTime(2026, 12, 30, 10, 47, 5);
    f.view.UpdateRows(a);
    EXPECT_EQ(f.Cell(1, 2), CString(L"12/30 10:47")) << name;
    // And whole: the column widens to it rather than losing "1" of "12/30".
    CClientDC dc(&f.view.GetGrid());
    EXPECT_GE(f.view.GetGrid().GetColumnWidth(2), f.view.GetGrid().GetCell(1, 2)->GetCellExtent(&dc).cx) << name;
  }
}

TEST(MerchListCells, ASuspendedListFillsNothingUntilItIsShownAgain)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(7700);
  f.view.UseColumns({RH::ERHRowNo, RH::ERHCode, RH::ERHPriceNew});
  CMerch* a = f.info.Merch(infotest::kHK, L"00001");
  CInfoHub::Price(a, 12.4f, 12.3f);
  f.view.UpdateRows(nullptr);
  const CString shown = f.Cell(1, 2);
  ASSERT_FALSE(shown.IsEmpty());
  // Its pane collapsed: a full refill only stops the redrawing. A deferred re-request is no suspension.
  f.view.SetHideInCollapsedPane(TRUE);
  CInfoHub::Price(a, 13.1f, 12.3f);
  f.view.UpdateRows(nullptr);
  EXPECT_TRUE(f.view.IsRedrawLocked());
  EXPECT_EQ(f.Cell(1, 2), shown);
  f.view.SetHideInCollapsedPane(FALSE);
  f.view.UpdateRows(nullptr);
  EXPECT_FALSE(f.view.IsRedrawLocked());
  EXPECT_NE(f.Cell(1, 2), shown);
  f.view.SetDelayRequest(TRUE);
  CInfoHub::Price(a, 13.5f, 12.3f);
  const CString before = f.Cell(1, 2);
  f.view.UpdateRows(nullptr);
  EXPECT_FALSE(f.view.IsRedrawLocked());
  EXPECT_NE(f.Cell(1, 2), before);
  f.view.SetDelayRequest(FALSE);
}

TEST(MerchListCells, SettledMarketsAndShortAsks)
{
  // A market of kind 0 compares its prices with the previous settlement; the average stays on the close.
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(infotest::kSettled);
  f.view.UseColumns({RH::ERHPriceNew, RH::ERHRiseFall, RH::ERHPriceBalance, RH::ERHBuySellPrice});
  CMerch* m = f.info.Merch(infotest::kSettled, L"RB2705");
  m->m_iSaveDec = 0;
  CRealtimePrice& p = CInfoHub::Price(m, 3540, 3500);
  p.m_fPricePrevBalance = 3550;
  p.m_fPriceAvg = 3520;
  p.m_astBuyPrices[0].m_fPrice = 3539;
  p.m_astSellPrices[0].m_fPrice = 1234;
  f.view.UpdateRows(m);
  EXPECT_EQ(f.Cell(1, 0), CString(L"-3540"));
  EXPECT_EQ(f.Cell(1, 1), CString(L"-10"));
  EXPECT_EQ(f.Cell(1, 2), CString(L"+3520"));
  EXPECT_EQ(f.Cell(1, 3), CString(L"+3539 / 34"));

  struct AskCase
  {
    const wchar_t* ask;
    int decimals, kind;
    float value;
    const wchar_t* tail;
  };
  for (const AskCase& c : {AskCase{L"12.350", 3, 4, 12.35f, L"50"}, AskCase{L"1234", 0, 4, 1234, L"34"},
                           AskCase{L"12", 0, 4, 12, L"12"}, AskCase{L"9.880", 3, 4, 9.88f, L"880"},
                           AskCase{L"9.880", 3, 1, 9.88f, L"80"}, AskCase{L"9.8", 1, 4, 9.8f, L"8"}})
    EXPECT_EQ(CIoViewMerchList::ShortAsk(c.ask, c.decimals, c.kind, c.value), CString(c.tail)) << c.ask;
}

TEST(MerchListCells, WorldIndicesShowTheLatestForAMissingBid)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(8200);
  f.view.UseColumns({RH::ERHBuyPrice, RH::ERHSellPrice});
  CMerch* m = f.info.Merch(infotest::kQuotes, L"WIUS1");
  CInfoHub::Price(m, 38000, 37900);
  f.view.UpdateRows(m);
  EXPECT_EQ(f.Cell(1, 0), CString(L" 38000.00"));
  EXPECT_EQ(f.Cell(1, 1), CString(L" 38000.00"));
}

TEST(MerchListTitle, TickerArithmetic)
{
  struct Case
  {
    int available, cell, merchs, cells, width;
  };
  const Case cases[] = {
      {900, 100, 3, 9, 100},  // room for every item: nine cells of the measured width
      {2000, 100, 3, 9, 222}, // more room: nine cells share it
      {450, 100, 3, 4, 100},  // less room: the first four items
      {99, 100, 3, 0, 100},   // no room
      {-40, 100, 3, 0, 100},  // title and date overlap
      {900, 100, 0, 0, 100},  // no ticker merchandise
  };
  for (const Case& c : cases) {
    int width = 0;
    EXPECT_EQ(CIoViewMerchList::TickerCellCount(c.available, c.cell, c.merchs, width), c.cells) << c.available;
    if (c.cells) {
      EXPECT_EQ(width, c.width) << c.available;
    }
  }
}

TEST(MerchListTitle, RenderedTickerAndTabs)
{
  CMerchListFixture f;
  f.Create(CRect(0, 0, 1100, 300));
  f.view.SetBlockId(7700);
  for (int i = 1; i <= 12; ++i)
    if (CMerch* m = f.info.Merch(infotest::kHK, CString::Formatted(L"%05d", i))) CInfoHub::Price(m, 10 + i * 0.1f, 10 + (i % 3) * 0.5f);
  for (CMerch* m : f.view.GetTicker()) CInfoHub::Price(m, 20100, 20000);
  f.view.SetServerTime(CGmtTime(2026, 12, 18, 2, 30, 0));
  f.view.UpdateRows(nullptr);
  QImage image = infotest::Render(f.view);
  infotest::SavePng(image, "merchlist_7700.png");
  EXPECT_EQ(f.view.GetDrawnTickerCells(), 9);
  // A fall shows in the fall colour in the change column.
  EXPECT_TRUE(infotest::HasColour(image, CRect(0, f.view.GetTitleHeight(), 1100, 300), RGB(0, 150, 0)));

  // Narrow: the title and the date fill the bar, no ticker.
  f.view.MoveWindow(0, 0, 260, 300);
  f.view.RecalcLayout();
  infotest::Render(f.view);
  EXPECT_EQ(f.view.GetDrawnTickerCells(), 0);

  f.view.MoveWindow(0, 0, 900, 300);
  f.view.SetBlockId(7800);
  f.view.RecalcLayout();
  image = infotest::Render(f.view);
  infotest::SavePng(image, "merchlist_7800.png");
  // The selected tab ("主板") carries the button face.
  const CRect tab = f.view.GetTabRect(0);
  EXPECT_EQ(infotest::PixelAt(image, tab.left, tab.top + 3), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  const CRect other = f.view.GetTabRect(1);
  EXPECT_NE(infotest::PixelAt(image, other.left + 1, other.top + 3), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
}

TEST(MerchListElement, WidthsFlagsAndLinesRoundTrip)
{
  CMerchListFixture f;
  f.Create();
  f.view.SetBlockId(7800);
  f.view.SwitchTab(0);
  f.view.SetShowLine(1);
  f.view.GetGrid().SetColumnWidth(2, 123);
  f.view.OnColumnResized(2);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* root = doc.RootElement();
  EXPECT_STREQ(root->Attribute("IoViewType"), "IoViewMerchList");
  EXPECT_STREQ(root->Attribute("blockid"), "7800");
  EXPECT_STREQ(root->Attribute("mainblock"), "0");
  EXPECT_STREQ(root->Attribute("showline"), "1");

  CWnd host2;
  CIoViewMerchList other;
  other.SetViewData(&f.info.hub);
  ASSERT_TRUE(iotest::CreateIn(host2, other, CRect(0, 0, 900, 400)));
  ASSERT_TRUE(other.FromXml(root));
  EXPECT_EQ(other.GetBlockId(), 7800);
  EXPECT_EQ(other.GetMainBlock(), 0);  // saved on the warrant tab, reopened on it
  EXPECT_EQ(other.GetRows().size(), 3u);
  EXPECT_EQ(other.GetShowLine(), 1);
  EXPECT_EQ(other.GetGrid().GetColumnWidth(2), 123);
  EXPECT_EQ(other.GetUserSized()[2], 1);
  EXPECT_EQ(other.GetUserSized()[1], 0);

  // A short list gives the other columns 100; a width beyond the clamp is cut to it.
  root->SetAttribute("widths", "40,90000,");
  root->SetAttribute("flags", "1,");
  ASSERT_TRUE(other.FromXml(root));
  EXPECT_EQ(other.GetGrid().GetColumnWidth(0), 40);
  EXPECT_EQ(other.GetGrid().GetColumnWidth(1), KMerchListMaxColumnWidth);
  EXPECT_EQ(other.GetGrid().GetColumnWidth(2), 100);
  EXPECT_EQ(other.GetUserSized()[0], 1);
  EXPECT_EQ(other.GetUserSized()[1], 0);
  root->SetAttribute("IoViewType", "IoViewFinanceData");
  EXPECT_FALSE(other.FromXml(root));
  other.DestroyWindow();
  host2.DestroyWindow();
  // The default element is the list's element without a block.
  EXPECT_NE(f.view.GetDefaultXML().Find(L"blockid=\"-1\""), -1);
}

TEST(MerchListElement, LinesFlipThroughTheToolBarSeamAndTheMenuLosesZoom)
{
  CMerchListFixture f;
  f.Create();
  IGridLineBarView* lines = &f.view;
  EXPECT_FALSE(lines->IsGridLines());
  lines->SetGridLines(!lines->IsGridLines());
  EXPECT_EQ(f.view.GetShowLine(), 1);
  EXPECT_NE(f.view.GetGrid().GetGridLines(), 0);
  lines->SetGridLines(!lines->IsGridLines());
  EXPECT_EQ(f.view.GetGrid().GetGridLines(), 0);

  RegisterMenuResource638();
  CMenu menu;
  ASSERT_TRUE(LoadMenuResource(L"638", menu));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  const int before = popup->GetMenuItemCount();
  CIoViewMerchList::PrepareMenu(*popup);
  EXPECT_EQ(popup->GetMenuItemCount(), before - 2);
  EXPECT_EQ(popup->GetMenuState(34005, MF_BYCOMMAND), (UINT)-1);
  EXPECT_EQ(popup->GetMenuItemID(6), 34015u);
  menu.DestroyMenu();
}

}  // namespace
