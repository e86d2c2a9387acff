// The warrants board against a hub over a recording market-data manager: the related reply, the rows
// requested, the cells repainted after a push, sorting, navigation and the page XML.

#include "ioview/report/IoViewWarrantsReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/XScrollBar.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/GridTextFit.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

constexpr int kWarrants = 40;

// Columns of the board in these tests: code, name, latest, change, change %, row number.
T_HeadInfoGroup TestScheme() { return reporttest::MakeScheme(7, L"认股证", {1, 2, 6, 14, 15, 0}, 70); }

struct CBoardFixture
{
  CBoardFixture()
      : hub(&manager, nullptr, nullptr, nullptr)
  {
    scheme.AddScheme(L"认股证", TestScheme());
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kWarrants; ++i) codes.push_back(CString::Formatted(L"%05d", 10000 + i));
    hubtest::BuildModel(hub.m_MerchManager,
                        {{2002, {L"00005", L"00011", L"A&\"B"}}, {2003, codes}, {0, {L"600000"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        market->m_iMarketKind = market->m_iMarketId == 2002 ? 4 : market->m_iMarketId == 2003 ? 7 : 1;
    stock = Merch(2002, L"00005");
    stock->m_StrName = L"汇丰控股";
    for (int i = 0; i < kWarrants; ++i) {
      CMerch* w = Merch(2003, CString::Formatted(L"%05d", 10000 + i));
      w->m_StrName = CString::Formatted(L"汇丰%c购%c", L"甲乙丙丁"[i % 4], L'A' + i % 10);
      w->m_iSaveDec = 3;
      w->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      w->m_pRealtimePrice->m_fPricePrevClose = 0.5f;
      w->m_pRealtimePrice->m_fPriceNew = 0.4f + 0.01f * (float)((i * 7) % kWarrants);
      warrants.push_back(w);
    }
    view = std::make_unique<CIoViewWarrantsReport>();
    view->SetViewData(&hub);
  }
  ~CBoardFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  void Create(const CRect& rc = CRect(0, 0, 520, 300))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->SetIoViewColor(ESCGridLine, RGB(90, 0, 0));
    iotest::DrainPosted();
  }
  // The related answer as the hub hands it over.
  void Reply(const std::vector<CMerch*>& linked)
  {
    CArray<CMerch*, CMerch*> list;
    for (CMerch* m : linked) list.Add(m);
    stock->SetLinkMerchs(list);
    view->OnVDataLinkMerchsUpdate(stock);
  }
  void Show()
  {
    view->OnVDataMerchChanged(2002, L"00005", stock);
    Reply(std::vector<CMerch*>(warrants.begin(), warrants.end()));
  }
  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  // A burst of vertical-bar notices and the tick of the one-shot timer that follows it.
  void ScrollBurst(int notices)
  {
    for (int i = 0; i < notices; ++i)
      view->SendMessage(UM_XScrollBarChanged, (WPARAM)view->GetVertBar().GetSafeHwnd(), 0);
    view->SendMessage(WM_TIMER, KTimerIdBoardScroll, 0);
  }
  QImage Render()
  {
    iotest::DrainPosted();
    return view->GetWidget()->grab().toImage();
  }

  iotest::CFakeFrame frame;
  CFaceScheme face;  // the palette the board's colours come from
  CReportScheme scheme;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  std::unique_ptr<CIoViewWarrantsReport> view;
  CMerch* stock = nullptr;
  std::vector<CMerch*> warrants;
};

TEST(WarrantsReport, WarrantKindsByTheMarkerAtTheEndOfTheName)
{
  struct Case
  {
    const wchar_t* name;
    int kind;
  };
  CMerch merch(nullptr);
  for (const Case& c : {Case{L"汇丰购A", 1}, Case{L"汇丰估B", 2}, Case{L"汇丰牛", 4}, Case{L"汇丰熊C", 8},
                        Case{L"牛汇丰熊AB", 1}, Case{L"汇丰", 1}}) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    merch.m_StrName = c.name;
    EXPECT_EQ(CIoViewWarrantsReport::GetWarrantKind(&merch), c.kind);
  }
  EXPECT_EQ(CIoViewWarrantsReport::GetWarrantKind(nullptr), 0);
}

TEST(WarrantsReport, RelatedReplyIsFilteredAndKeptAcrossAReorderedReply)
{
  CBoardFixture f;
  f.Create();
  f.view->OnVDataMerchChanged(2002, L"00005", f.stock);
  const auto links = f.Sent(ECTReqLinkMerch);
  ASSERT_EQ(links.size(), 1u);

  std::vector<CMerch*> reply(f.warrants.begin(), f.warrants.begin() + 30);
  reply.push_back(f.Merch(2002, L"00011"));  // another stock: not the underlying, the shown one is
  reply.push_back(f.Merch(0, L"600000"));    // neither kind
  f.Reply(reply);
  EXPECT_EQ(f.view->GetRows().m_aShownRows.GetSize(), 30);
  EXPECT_EQ(f.view->GetUnderlyingMerch(), f.stock);
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 31);

  // A reply for another merchandise is not this board's.
  f.view->OnVDataLinkMerchsUpdate(f.Merch(2002, L"00011"));
  EXPECT_EQ(f.view->GetRows().m_aShownRows.GetSize(), 30);

  CCellID header(0, 2);
  f.view->OnFixedRowClick(header);
  ASSERT_EQ(f.view->GetRows().m_iSortState, 2);
  std::reverse(reply.begin(), reply.end());
  f.Reply(reply);
  EXPECT_EQ(f.view->GetRows().m_iSortState, 2);  // the same warrants: rows and sort kept
  EXPECT_EQ(f.view->GetRows().m_aShownRows[0], f.warrants[0]);

  reply.pop_back();  // one warrant fewer: a new list, unsorted
  f.Reply(reply);
  EXPECT_EQ(f.view->GetRows().m_iSortState, 0);
  EXPECT_EQ(f.view->GetRows().m_aShownRows.GetSize(), 29);
}

TEST(WarrantsReport, VisibleRowsPlusFiveAndTheUnderlyingAreRequestedOncePerBurst)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  f.manager.requests.clear();
  f.ScrollBurst(3);
  auto prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  const CCellRange visible = f.view->GetGrid().GetVisibleCellRange();
  ASSERT_TRUE(visible.IsValid());
  std::vector<CMerchKey> expected;
  for (int row = visible.GetMinRow(); row <= visible.GetMaxRow() + 5; ++row)
    expected.emplace_back(2003, f.view->GetRows().m_aShownRows[row - 1]->m_StrCode);
  expected.emplace_back(2002, L"00005");
  auto codes = [](const std::vector<CMerchKey>& keys) {
    std::string text;
    for (const CMerchKey& k : keys) text += std::to_string(k.m_iMarketId) + ":" + platform::WideToUtf8(k.m_StrCode.Str()) + " ";
    return text;
  };
  // The hub may reorder the further merchandise: the set is what counts.
  auto sorted = [](std::vector<CMerchKey> keys) {
    std::sort(keys.begin(), keys.end(), [](const CMerchKey& a, const CMerchKey& b) {
      return a.m_iMarketId != b.m_iMarketId ? a.m_iMarketId < b.m_iMarketId : a.m_StrCode.Compare(b.m_StrCode) < 0;
    });
    return keys;
  };
  EXPECT_EQ(codes(sorted(prices[0].keys)), codes(sorted(expected)));
  EXPECT_TRUE(prices[0].keys.front() == expected.front());
  // Every row lacking its finance file asks for it once.
  EXPECT_EQ(f.Sent(ECTReqPublicFile).size(), expected.size());
  EXPECT_FALSE(f.Sent(ECTRegisterPushPrice).empty());

  // Notices that did not move the request window send nothing.
  f.manager.requests.clear();
  f.ScrollBurst(2);
  EXPECT_TRUE(f.Sent(ECTReqRealtimePrice).empty());

  // A real scroll does.
  ASSERT_TRUE(f.view->GetGrid().ScrollCellToTopLeft(25, 0));
  f.ScrollBurst(4);
  prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_TRUE(prices[0].keys.front() == CMerchKey(2003, f.view->GetRows().m_aShownRows[24]->m_StrCode))
      << codes(prices[0].keys);
  // Rows 25..40 (the five below the last stop at the last warrant) and the underlying.
  EXPECT_EQ(prices[0].keys.size(), size_t(kWarrants - 25 + 1 + 1));
}

TEST(WarrantsReport, PricePushRepaintsOnlyTheCellsThatChanged)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  f.Render();  // the cache holds every visible cell now
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  const size_t before = grid.GetPendingRedrawCount();

  CMerch* w = f.view->GetRows().m_aShownRows[0];
  w->m_pRealtimePrice->m_fPriceNew = 0.55f;  // latest, change and change % move; code and name do not
  f.view->OnVDataRealtimePriceUpdate(w);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 3);
  EXPECT_EQ(f.view->GetCellCache().Find(w, 6)->strText, CString(L"+0.550"));
  EXPECT_EQ(f.view->GetCellCache().Find(w, 14)->strText, CString(L"++0.050"));

  // The same price again changes nothing; an unsorted board schedules no re-sort.
  f.view->OnVDataRealtimePriceUpdate(w);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 3);
  EXPECT_FALSE(f.view->IsResortScheduled());

  // On a sorted board a merchandise that is not on screen changes nothing and schedules nothing.
  CCellID header(0, 2);
  f.view->OnFixedRowClick(header);
  const CCellRange visible = grid.GetVisibleCellRange();
  std::vector<CMerch*> onScreen;
  for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row)
    onScreen.push_back(reinterpret_cast<CMerch*>(grid.GetItemData(row, 0)));
  CMerch* hidden = nullptr;
  for (CMerch* m : f.warrants)
    if (std::find(onScreen.begin(), onScreen.end(), m) == onScreen.end()) hidden = m;
  ASSERT_NE(hidden, nullptr);
  const size_t pending = grid.GetPendingRedrawCount();
  hidden->m_pRealtimePrice->m_fPriceNew = 0.01f;
  f.view->OnVDataRealtimePriceUpdate(hidden);
  EXPECT_EQ(grid.GetPendingRedrawCount(), pending);
  EXPECT_FALSE(f.view->IsResortScheduled());
}

TEST(WarrantsReport, HeaderClicksSortDescendingAscendingDescending)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  struct Step
  {
    int state;
    BOOL ascending;
  };
  CCellID header(0, 2);  // "最新"
  for (const Step& s : {Step{2, FALSE}, Step{1, TRUE}, Step{2, FALSE}}) {
    f.view->OnFixedRowClick(header);
    EXPECT_EQ(f.view->GetRows().m_iSortState, s.state);
    EXPECT_EQ(grid.GetSortAscending(), s.ascending);
    // The first data row on screen holds the highest (descending) or lowest (ascending) latest price.
    float extreme = s.ascending ? 1e9f : -1e9f;
    for (CMerch* w : f.warrants)
      extreme = s.ascending ? std::min(extreme, w->m_pRealtimePrice->m_fPriceNew)
                            : std::max(extreme, w->m_pRealtimePrice->m_fPriceNew);
    CMerch* first = reinterpret_cast<CMerch*>(grid.GetItemData(1, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->m_pRealtimePrice->m_fPriceNew, extreme);
  }
  // A visible update of a sorted board below 500 rows schedules the re-sort.
  CMerch* top = reinterpret_cast<CMerch*>(grid.GetItemData(1, 0));
  f.view->OnVDataRealtimePriceUpdate(top);
  EXPECT_TRUE(f.view->IsResortScheduled());
  f.view->SendMessage(WM_TIMER, KTimerIdWarrantsResort, 0);
  EXPECT_FALSE(f.view->IsResortScheduled());

  // The row-number column puts the rows back in the order of the answer.
  CCellID numbers(0, 5);
  f.view->OnFixedRowClick(numbers);
  EXPECT_EQ(grid.GetSortColumn(), -1);
  EXPECT_EQ(reinterpret_cast<CMerch*>(grid.GetItemData(1, 0)), f.warrants[0]);
}

TEST(WarrantsReport, NoResortWithFiveHundredRowsOrMore)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  CCellID header(0, 2);
  f.view->OnFixedRowClick(header);
  f.view->GetGrid().SetRowCount(500);
  CMerch* top = reinterpret_cast<CMerch*>(f.view->GetGrid().GetItemData(1, 0));
  f.view->OnVDataRealtimePriceUpdate(top);
  EXPECT_FALSE(f.view->IsResortScheduled());
}

TEST(WarrantsReport, NextMerchandiseWrapsOnAnUnsortedBoard)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  EXPECT_EQ(f.view->GetNextMerch(f.warrants[kWarrants - 1], FALSE), f.warrants[0]);
  EXPECT_EQ(f.view->GetNextMerch(f.warrants[0], TRUE), f.warrants[kWarrants - 1]);
  EXPECT_EQ(f.view->GetNextMerch(f.warrants[3], FALSE), f.warrants[4]);
}

TEST(WarrantsReport, XmlRoundTripEscapesTheCode)
{
  CBoardFixture f;
  f.Create();
  CMerch* odd = f.Merch(2002, L"A&\"B");
  f.view->OnVDataMerchChanged(2002, odd->m_StrCode, odd);
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L"IoViewType=\"IoViewWarrantsReport\" MerchCode=\"A&amp;&quot;B\" MakretId=\"2002\""), -1)
      << platform::WideToUtf8(xml.Str());

  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr);
  CBoardFixture g;
  g.Create();
  EXPECT_TRUE(g.view->FromXml(doc.RootElement()));
  EXPECT_EQ(g.view->GetCurrentMerch(), g.Merch(2002, L"A&\"B"));
  EXPECT_EQ(g.view->ToXml(), xml);

  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" MerchCode=\"00005\" MakretId=\"2002\"/>");
  EXPECT_FALSE(g.view->FromXml(other.RootElement()));
  EXPECT_EQ(g.view->GetCurrentMerch(), g.Merch(2002, L"A&\"B"));
}

TEST(WarrantsReport, LayoutCountsAtLeastOneRowAndFontChangeEqualisesShownColumns)
{
  CBoardFixture f;
  f.Create(CRect(0, 0, 400, 5));
  EXPECT_EQ(f.view->GetVisibleRowCount(), 1);
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  grid.SetColumnWidth(3, 0);
  f.view->AdjustColumnWidths();
  EXPECT_EQ(grid.GetColumnWidth(3), 0);
  EXPECT_GE(grid.GetColumnWidth(0), 70);
  EXPECT_EQ(grid.GetColumnWidth(0), grid.GetColumnWidth(4));
}

// While the page holds its views' updates the board's paint locks its redrawing; once the page lets go, the
// next paint unlocks it. (The grid covers the whole board, so the paint handler is called as the window system
// would call it for an exposed strip.)
TEST(WarrantsReport, PaintLocksRedrawWhileThePageHoldsItsViews)
{
  CBoardFixture f;
  f.Create();
  ASSERT_TRUE(f.view->IsWindowVisible());
  f.view->SetDelayRequest(TRUE);
  f.view->OnPaint(nullptr);
  EXPECT_TRUE(f.view->IsRedrawLocked());
  f.view->SetDelayRequest(FALSE);
  f.view->OnPaint(nullptr);
  EXPECT_FALSE(f.view->IsRedrawLocked());
}

TEST(WarrantsReport, RenderedBoardShowsHeaderAndRows)
{
  CBoardFixture f;
  f.Create(CRect(0, 0, 520, 300));
  f.Show();
  const QImage image = f.Render();
  image.save(QString::fromStdString(reporttest::PngPath("warrants_board_fake_hub.png")));
  // Row 1 is drawn: its text colour differs from the background somewhere in the code column.
  const COLORREF bk = f.view->GetIoViewColor(ESCBackground);
  CRect cell;
  f.view->GetGrid().GetCellRect(1, 0, &cell);
  int ink = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c != QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk))) ++ink;
    }
  EXPECT_GT(ink, 10);
}

TEST(WarrantsReport, ColumnsWidenToTheirTextsAndAnEmptyBoardIsAnEmptyGrid)
{
  // The shipped widths are 70 pixels each: long names, strikes beside ten-character dates and the longer
  // headers would be cut or run into their neighbours.
  CBoardFixture f;
  f.scheme.ReplaceScheme(L"认股证", reporttest::MakeScheme(7, L"认股证", {1, 2, 46, 47, 58, 59, 0}, 70));
  f.Create(CRect(0, 0, 900, 300));
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  // Without a merchandise, while its related list is asked for, and for one without warrants: the header row
  // over an empty grid, no line of text under it.
  const COLORREF bk = f.view->GetIoViewColor(ESCBackground);
  auto inkBelowHeader = [&](const char* png) {
    const QImage image = f.Render();
    image.save(QString::fromStdString(reporttest::PngPath(png)));
    CRect header;
    grid.GetCellRect(0, 0, &header);
    int ink = 0;
    for (int y = header.bottom + 1; y < header.bottom + 3 * header.Height(); ++y)
      for (int x = 300; x < 600; ++x)
        if (image.pixelColor(x, y) != QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk))) ++ink;
    return ink;
  };
  EXPECT_EQ(grid.GetRowCount(), grid.GetFixedRowCount());
  EXPECT_TRUE(grid.GetEmptyNotice().IsEmpty());
  EXPECT_EQ(inkBelowHeader("warrants_board_empty.png"), 0);
  for (size_t i = 0; i < f.warrants.size(); ++i) {
    f.warrants[i]->m_StrName = CString::Formatted(L"汇丰控股摩通%02d购A", (int)i);
    f.warrants[i]->m_fFloat1 = 115.010f;
    f.warrants[i]->m_iInt5 = 20270128;
  }
  f.view->OnVDataMerchChanged(2002, L"00005", f.stock);
  EXPECT_TRUE(grid.GetEmptyNotice().IsEmpty());
  EXPECT_EQ(inkBelowHeader("warrants_board_asking.png"), 0);
  f.Reply(std::vector<CMerch*>(f.warrants.begin(), f.warrants.end()));
  for (int row : {0, 1}) ExpectRowTextsFit(grid, row);
  const QImage image = f.Render();
  image.save(QString::fromStdString(reporttest::PngPath("warrants_board_widths.png")));

  // A stock without warrants: the empty grid again.
  f.view->OnVDataMerchChanged(2002, L"00011", f.Merch(2002, L"00011"));
  CArray<CMerch*, CMerch*> none;
  f.Merch(2002, L"00011")->SetLinkMerchs(none);
  f.view->OnVDataLinkMerchsUpdate(f.Merch(2002, L"00011"));
  EXPECT_EQ(grid.GetRowCount(), grid.GetFixedRowCount());
  EXPECT_TRUE(grid.GetEmptyNotice().IsEmpty());
  EXPECT_EQ(inkBelowHeader("warrants_board_none.png"), 0);

  // An answer however late lists its rows.
  CMerch* share = f.Merch(0, L"600000");
  f.view->OnVDataMerchChanged(0, L"600000", share);
  CArray<CMerch*, CMerch*> late;
  late.Add(f.warrants[0]);
  share->SetLinkMerchs(late);
  f.view->OnVDataLinkMerchsUpdate(share);
  EXPECT_EQ(f.view->GetRows().m_aAllWarrants.GetSize(), 1);
}

}  // namespace

namespace {

TEST(WarrantsReport, EnterOnASelectedRowIsTakenOnlyWithItsScanCode)
{
  CBoardFixture f;
  f.Create();
  f.Show();
  struct Case
  {
    UINT flags;
    UINT repeat;
    BOOL taken;
  };
  EXPECT_FALSE(f.view->OnTestKeyDown(VK_RETURN, 1, 28));  // no row selected yet
  f.view->LocateMerch(f.warrants[2]);
  EXPECT_EQ(f.view->GetMerch(), f.warrants[2]);
  for (const Case& c : {Case{28, 1, TRUE}, Case{284, 1, TRUE}, Case{0, 1, FALSE}, Case{28, 2, FALSE}}) {
    SCOPED_TRACE(c.flags);
    // Out of the frame's lock mode the page does not follow; the key is the board's all the same.
    EXPECT_EQ(f.view->OnTestKeyDown(VK_RETURN, c.repeat, c.flags), c.taken);
  }
  EXPECT_FALSE(f.view->OnTestKeyDown('A', 1, 30));
}

}  // namespace

namespace {

TEST(WarrantsReport, RefreshTimerRequestsTheVisibleRowsAgainOnlyInTradingTime)
{
  const CGmtTime date(2026, 3, 10, 0, 0, 0, 0);
  CBoardFixture f;
  for (const auto& breed : f.hub.m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets)
      if (market->m_iMarketId == 2003) {
        market->m_iTimeInit = 0;
        market->m_aOpenCloseTimes.Add(T_OpenCloseTime{9 * 60, 15 * 60});
        market->m_aRecentTradingDays.Add(date);
      }
  f.Create();
  f.Show();
  f.ScrollBurst(1);
  struct Case
  {
    const char* when;
    CGmtTimeSpan at;
    size_t requests;
  };
  for (const Case& c : {Case{"trading", CGmtTimeSpan(0, 10, 0, 0), 1}, Case{"closed", CGmtTimeSpan(0, 16, 0, 0), 0}}) {
    SCOPED_TRACE(c.when);
    f.hub.SetServerTimeForTest(date + c.at);
    f.manager.requests.clear();
    f.view->SendMessage(WM_TIMER, KTimerIdBoardRefresh, 0);
    EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), c.requests);
  }
}

}  // namespace
