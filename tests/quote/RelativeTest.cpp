// The related-merchandise table against a hub over a recording market-data manager with relation lists of its
// own: rows and roles, the cell rules per report column, the order of refills, the check boxes as the group's
// overlays, the element and a picture.
#include "ioview/IoViewRelative.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include "controls/grid/GridCellSymbol.h"
#include "ioview/FaceScheme.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

CRelativeMerch RelEntry(int relation, const wchar_t* src, const wchar_t* dst)
{
  CRelativeMerch entry;
  entry.m_iRelation = relation;
  entry.m_StrSrcCode = src;
  entry.m_StrDstCode = dst;
  entry.m_iSrcBreedId = 1;
  entry.m_iDstBreedId = 1;
  return entry;
}

struct CRelFixture
{
  // The "Custom" scheme as an installation ships it (its columns the stock report's), before the view is made.
  bool LoadScheme()
  {
    const std::string text = platform::WideToUtf8(CReportScheme::MakeShippedGridHeadText().Str());
    const std::filesystem::path file = folder / "grid_head.xml";
    platform::ReplaceFileContents(file, text);
    return scheme.LoadGridHeadFrom(CString(platform::Utf8ToWide(file.string()).c_str()), CString());
  }
  CRelFixture()
  {
    // An A share of the Shanghai market, related to "00005" as its H share.
    CBreed* breed = q.hub.m_MerchManager.m_aBreeds[0].get();
    auto market = std::make_unique<CMarket>(breed);
    market->m_iMarketId = 0;
    market->m_iMarketKind = 1;
    CMerchInfo info;
    info.m_iMarketId = 0;
    info.m_StrCode = L"600036";
    share = market->AddMerch(info);
    share->m_StrName = L"招商银行";
    breed->AddMarket(std::move(market));
    q.hub.m_RelativeMerchLists.m_aRelatives.push_back(RelEntry(CRelativeMerch::KRelationAH, L"600036", L"00005"));
    q.hub.m_RelativeMerchLists.m_aHkWarrants.push_back(RelEntry(CRelativeMerch::KRelationWarrant, L"00005", L"12345"));
    view.SetViewData(&q.hub);
  }
  ~CRelFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc = CRect(0, 0, 700, 240))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    quotetest::SetQuoteTestFace(view);
    view.SetIoViewColor(ESCRise, RGB(255, 60, 60));
    iotest::DrainPosted();
  }
  void Show(CMerch* merch)
  {
    view.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    view.ForceRequestViewData();
  }
  int ColumnOf(int id)
  {
    for (int c = 0; c < view.GetColumns().GetSize(); ++c)
      if (CReportScheme::GetReportHeaderByName(view.GetColumns()[c].m_StrHeadName) == id) return c + 1;
    return -1;
  }
  void SetPrice(CMerch* merch, float prev, float last, float high, float low)
  {
    merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    CRealtimePrice& p = *merch->m_pRealtimePrice;
    p.m_fPricePrevClose = prev;
    p.m_fPriceNew = last;
    p.m_fPriceOpen = last;
    p.m_fPriceHigh = high;
    p.m_fPriceLow = low;
    p.m_fVolumeTotal = 123456;
    p.m_TimeCurrent = CMsTime(quotetest::At(14, 30));
  }

  CTempFolder folder{"relative_view"};
  CFaceScheme store;
  CReportScheme scheme;
  bool loaded = LoadScheme();
  quotetest::CQuoteHub q;
  CMerch* share = nullptr;
  CWnd host;
  CIoViewRelative view;
};

TEST(Relative, RowsRolesAndTheAttendListOfAFill)
{
  CRelFixture f;
  f.Create();
  f.q.manager.requests.clear();
  f.Show(f.q.underlying);
  ASSERT_EQ(f.view.GetTabBar().GetTabCount(), 1);
  EXPECT_EQ(f.view.GetTabBar().GetTabText(0), CString(L"相关商品"));
  CGridCtrlSys& g = f.view.GetGrid();
  ASSERT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(0, 0), CString(L"关系"));
  // Sorted on the code column: the warrant "12345" before the A share "600036".
  EXPECT_EQ(f.view.GetRowMerch(1), f.q.warrant);
  EXPECT_EQ(g.GetItemText(1, 0), CString(L"权证"));
  EXPECT_EQ(f.view.GetRowMerch(2), f.share);
  EXPECT_EQ(g.GetItemText(2, 0), CString(L"A股"));
  const auto& attends = f.view.GetSmartAttendMerchs();
  ASSERT_EQ(attends.GetSize(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(attends[i].m_iDataServiceTypes, 8);
  // One price request for the rows: the first sibling in its key, the other in its list.
  const auto sent = f.q.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].keys.size(), 2u);
  EXPECT_EQ(sent[0].keys[0].m_StrCode, CString(L"600036"));
  EXPECT_EQ(sent[0].keys[1].m_StrCode, CString(L"12345"));
  // From the warrant the row is its underlying stock; from the A share, its H share.
  f.Show(f.q.warrant);
  ASSERT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetItemText(1, 0), CString(L"标的股"));
  f.Show(f.share);
  ASSERT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetItemText(1, 0), CString(L"H股"));
  // A merchandise without relations: no tab, only the header.
  f.Show(f.q.stock);
  EXPECT_EQ(f.view.GetTabBar().GetTabCount(), 0);
  EXPECT_EQ(g.GetRowCount(), 1);
}

TEST(Relative, CellRulesPerColumn)
{
  CRelFixture f;
  f.Create();
  f.Show(f.share);
  CMerch* h = f.q.underlying;
  h->m_iSaveDec = 2;
  f.SetPrice(h, 60.0f, 61.5f, 62.0f, 59.0f);
  f.view.OnVDataRealtimePriceUpdate(h);
  CGridCtrlSys& g = f.view.GetGrid();
  struct Case
  {
    int id;
    const wchar_t* text;
    bool symbol;
    UINT signs;
  };
  const Case cases[] = {
      {1, L"00005", false, 0},          {2, L"汇丰控股", false, 0},  {3, L" 60.00", true, 0},
      {6, L"+61.50", true, 0},          {8, L"+62.00", true, 0},     {9, L"-59.00", true, 0},
      {14, L"+1.50", true, GCS_SHOW_MINUS},
      {15, L"+2.50", true, GCS_SHOW_MINUS},
      {16, L" 5.00%", true, GCS_SHOW_MINUS},
      {11, L"123.46K", false, 0},       {0, L"1", false, 0},
      {33, L"2026/03/10 14:30:00", false, 0},
      {12, L" -", true, 0},  // a column without a rule of its own
  };
  for (const Case& c : cases) {
    const int col = f.ColumnOf(c.id);
    ASSERT_GT(col, 0) << c.id;
    EXPECT_EQ(g.GetItemText(1, col), CString(c.text)) << c.id;
    auto* symbol = dynamic_cast<CGridCellSymbol*>(g.GetCell(1, col));
    EXPECT_EQ(symbol != nullptr, c.symbol) << c.id;
    if (symbol) {
      EXPECT_EQ(symbol->GetSignFlags(), c.signs) << c.id;
    }
  }
  EXPECT_EQ(g.GetCell(1, f.ColumnOf(6))->GetNumValue(), 61.5f);
  // Without a previous close: no range and no swing (not an infinite one).
  f.SetPrice(h, 0.0f, 61.5f, 62.0f, 59.0f);
  f.view.OnVDataRealtimePriceUpdate(h);
  EXPECT_EQ(g.GetItemText(1, f.ColumnOf(15)), CString(L" -"));
  EXPECT_EQ(g.GetItemText(1, f.ColumnOf(16)), CString(L" -"));
  // A merchandise without a price record is written from a cleared record.
  h->m_pRealtimePrice.reset();
  f.view.RefreshAllRows();
  EXPECT_EQ(g.GetItemText(1, f.ColumnOf(6)), CString(L" -"));
}

TEST(Relative, EachRefillSortsAsAHeaderClick)
{
  CRelFixture f;
  f.Create();
  f.Show(f.q.underlying);
  auto order = [&] {
    std::vector<CMerch*> out;
    for (int r = 1; r < f.view.GetGrid().GetRowCount(); ++r) out.push_back(f.view.GetRowMerch(r));
    return out;
  };
  const auto first = order();
  ASSERT_EQ(first.size(), 2u);
  const std::vector<CMerch*> turned{first[1], first[0]};
  // A refill on the same sort column turns the order, as a second click on that header does; so does the
  // re-reading after a reconnection.
  f.view.FillRows();
  EXPECT_EQ(order(), turned);
  f.view.ForceRequestViewData();
  EXPECT_EQ(order(), first);
  // After a sort on another column the next refill starts again in the grid's first direction.
  f.view.GetGrid().SortItems(0, TRUE);
  f.view.FillRows();
  EXPECT_EQ(order(), f.view.GetGrid().GetFirstSortAscending() ? first : turned);
}

TEST(Relative, OverlaysMarkEveryRowThatHoldsThem)
{
  CRelFixture f;
  // The warrant twice (in both lists): two rows hold it.
  f.q.hub.m_RelativeMerchLists.m_aRelatives.push_back(RelEntry(CRelativeMerch::KRelationWarrant, L"00005", L"12345"));
  f.Create();
  f.Show(f.q.underlying);
  ASSERT_EQ(f.view.GetGrid().GetRowCount(), 4);
  f.view.OnVDataAddCompareMerch(f.q.warrant);
  f.view.OnVDataAddCompareMerch(f.q.warrant);
  int checked = 0;
  for (int r = 1; r < 4; ++r) checked += f.view.IsRowChecked(r) ? 1 : 0;
  EXPECT_EQ(checked, 2);
  EXPECT_TRUE(f.view.IsRowChecked(0));
  f.view.OnVDataRemoveCompareMerch(f.q.warrant);
  EXPECT_EQ(f.view.GetCheckedList().GetSize(), 0);
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(f.view.IsRowChecked(r)) << r;
}

TEST(Relative, BoxesAddAndRemoveOverlaysThroughTheHub)
{
  CRelFixture f;
  f.Create();
  f.Show(f.q.underlying);
  iotest::DrainPosted();
  f.view.GetWidget()->grab();  // the boxes are placed where they were drawn
  CGridCtrlSys& g = f.view.GetGrid();
  auto click = [&](int row) {
    auto* check = dynamic_cast<CGridCellCheck*>(g.GetCell(row, 0));
    ASSERT_NE(check, nullptr);
    CRect cell;
    g.GetCellRect(row, 0, &cell);
    const CPoint centre = check->GetCheckPlacement().CenterPoint();
    check->OnClick(CPoint(centre.x - cell.left, centre.y - cell.top));
  };
  // A ticked box reaches the hub, whose notice marks the row and lists its merchandise.
  click(1);
  EXPECT_TRUE(f.view.IsRowChecked(1));
  EXPECT_FALSE(f.view.IsRowChecked(2));
  ASSERT_EQ(f.view.GetCheckedList().GetSize(), 1);
  EXPECT_EQ(f.view.GetCheckedList()[0].m_pMerch, f.view.GetRowMerch(1));
  // The header box is ticked while any row is: a click on it unticks every row, the next ticks every row.
  EXPECT_TRUE(f.view.IsRowChecked(0));
  click(0);
  EXPECT_FALSE(f.view.IsRowChecked(0));
  EXPECT_FALSE(f.view.IsRowChecked(1));
  EXPECT_FALSE(f.view.IsRowChecked(2));
  EXPECT_EQ(f.view.GetCheckedList().GetSize(), 0);
  click(0);
  EXPECT_TRUE(f.view.IsRowChecked(1));
  EXPECT_TRUE(f.view.IsRowChecked(2));
  EXPECT_EQ(f.view.GetCheckedList().GetSize(), 2);
  // A row ticked while its merchandise is an overlay already (two rows of one merchandise) is not added again.
  f.view.OnCheckChanged(TRUE, 1, 0);
  EXPECT_EQ(f.view.GetCheckedList().GetSize(), 2);
  // A double click on a row makes its merchandise the view's (and its group's).
  f.view.OnGridDblClick(2);
  EXPECT_EQ(f.view.GetMerch(), f.share);
}

TEST(Relative, ElementsTabsAndWidths)
{
  CRelFixture f;
  f.Create();
  f.Show(f.q.underlying);
  f.view.OnVDataAddCompareMerch(f.q.warrant);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << xml.Str();
  TiXmlElement* e = doc.RootElement();
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewRelative");
  EXPECT_STREQ(e->Attribute("CurTab"), "0");
  TiXmlElement* list = e->FirstChildElement("TabCheckInfo");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->FirstChildElement("Checked"), nullptr);
  EXPECT_STREQ(list->FirstChildElement("Checked")->Attribute("MerchCode"), "12345");

  // Read back: the checked row comes back checked.
  CRelFixture g;
  g.Create();
  // The container asks for the view's data after reading its element: the relations are read then.
  ASSERT_TRUE(g.view.FromXml(e));
  g.view.ForceRequestViewData();
  EXPECT_EQ(g.view.GetMerch(), g.q.underlying);
  ASSERT_EQ(g.view.GetGrid().GetRowCount(), 3);
  EXPECT_TRUE(g.view.IsRowChecked(1));
  // A stored tab index of 1 to 100 that the merchandise has no tab for chooses nothing: no rows until a tab is
  // picked. Beyond 100 the index is taken as tab 0 and its rows are filled.
  e->SetAttribute("CurTab", "5");
  ASSERT_TRUE(g.view.FromXml(e));
  g.view.ForceRequestViewData();
  EXPECT_EQ(g.view.GetCurTab(), 5);
  EXPECT_EQ(g.view.GetGrid().GetRowCount(), 1);
  e->SetAttribute("CurTab", "101");
  ASSERT_TRUE(g.view.FromXml(e));
  g.view.ForceRequestViewData();
  EXPECT_EQ(g.view.GetCurTab(), 0);
  EXPECT_EQ(g.view.GetTabBar().GetCurtab(), 0);
  EXPECT_EQ(g.view.GetGrid().GetRowCount(), 3);
  // An element without "TabCheckInfo" (the default element is one) loads; any other first child is refused.
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(g.view.GetDefaultXML().GetString()).c_str());
  ASSERT_FALSE(def.Error());
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewRelative");
  EXPECT_TRUE(g.view.FromXml(def.RootElement()));
  TiXmlElement bare("IoView");
  bare.SetAttribute("IoViewType", "IoViewRelative");
  bare.SetAttribute("MerchCode", "00005");
  bare.SetAttribute("MakretId", "2002");
  EXPECT_TRUE(g.view.FromXml(&bare));
  EXPECT_EQ(g.view.GetCheckedList().GetSize(), 0);
  bare.InsertEndChild(TiXmlElement("Other"));
  EXPECT_FALSE(g.view.FromXml(&bare));
  e->SetAttribute("IoViewType", "IoViewSingleReport");
  EXPECT_FALSE(g.view.FromXml(e));

  // A column dragged wider is stored for report type 14.
  g.view.OnColumnResized(2, 123);
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  int fix = 0;
  g.scheme.GetHeadInfo(14, columns, fix);
  ASSERT_GT(columns.GetSize(), 1);
  EXPECT_EQ(columns[1].m_iHeadWidth, 123);
}

// The columns keep the widths stored for report type 14, whatever their rows' texts.
TEST(Relative, ColumnsKeepTheirStoredWidths)
{
  CRelFixture f;
  f.Create();
  f.q.warrant->m_StrName = L"汇丰控股甲银沽D";
  f.SetPrice(f.q.warrant, 0.150f, 0.162f, 0.170f, 0.149f);
  f.Show(f.q.underlying);
  CGridCtrlSys& g = f.view.GetGrid();
  ASSERT_GE(g.GetRowCount(), 2);
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  int fix = 0;
  f.scheme.GetHeadInfo(14, columns, fix);
  ASSERT_EQ(g.GetColumnCount(), columns.GetSize() + 1);
  for (int c = 1; c < g.GetColumnCount(); ++c) EXPECT_EQ(g.GetColumnWidth(c), columns[c - 1].m_iHeadWidth) << c;
}

TEST(Relative, Picture)
{
  CRelFixture f;
  f.Create(CRect(0, 0, 700, 160));
  CMerch* w = f.q.warrant;
  w->m_iSaveDec = 3;
  f.SetPrice(w, 0.150f, 0.162f, 0.170f, 0.149f);
  f.Show(f.q.underlying);
  f.view.OnVDataAddCompareMerch(w);
  iotest::DrainPosted();
  const QImage image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("related-table.png"));
  CGridCtrlSys& g = f.view.GetGrid();
  ASSERT_EQ(f.view.GetRowMerch(1), w);
  // The rise-coloured latest price.
  CRect price;
  g.GetCellRect(1, f.ColumnOf(6), &price);
  CRect onView = price;
  g.ClientToScreen(&onView);
  f.view.ScreenToClient(&onView);
  int rise = 0;
  for (int y = onView.top; y < onView.bottom; ++y)
    for (int x = onView.left; x < onView.right; ++x)
    {
      // Text is smoothed against the black background: red-dominant pixels.
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < c.red() / 2 && c.blue() < c.red() / 2) ++rise;
    }
  EXPECT_GT(rise, 10);
  // The checked row's box differs from the unchecked one's.
  auto box = [&](int row) {
    auto* check = dynamic_cast<CGridCellCheck*>(g.GetCell(row, 0));
    CRect rc = check->GetCheckPlacement();
    g.ClientToScreen(&rc);
    f.view.ScreenToClient(&rc);
    return rc;
  };
  const CRect on = box(1), off = box(2);
  int differ = 0;
  for (int y = 0; y < on.Height(); ++y)
    for (int x = 0; x < on.Width(); ++x)
      if (image.pixelColor(on.left + x, on.top + y) != image.pixelColor(off.left + x, off.top + y)) ++differ;
  EXPECT_GT(differ, 5);
}

}  // namespace
