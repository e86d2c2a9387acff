// The A/H board against a hub over a recording market-data manager: the pair file read into lines and rows,
// the cell values and the discount, the rows a price notice refreshes, the shading and colours as drawn, the
// reconnect, the merchandise it keeps, menu 643 and the answer's file.

#include "ioview/boards/IoViewAHReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ioview/IoViewManager.h"
#include "model/MmiCommExtend.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/common/TempFolder.h"

namespace {

using boardstest::CBoardsHub;

std::string PairText(const std::vector<std::pair<CString, CString>>& pairs)
{
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AH>\n";
  for (const auto& [a, h] : pairs)
    xml += " <s am=\"1\" a=\"" + platform::WideToUtf8(a.Str()) + "\" hm=\"2002\" h=\"" + platform::WideToUtf8(h.Str()) + "\"/>\n";
  return xml + "</AH>\n";
}

struct CAHFixture : CBoardsHub
{
  CAHFixture()
  {
    path = (folder.Path() / "AHcfg.xml").string();
    view = std::make_unique<CIoViewAHReport>();
    view->SetViewData(&hub);
    view->SetAHConfigPathForTest(path);
  }
  ~CAHFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void WriteFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  void Create(const CRect& rc = CRect(0, 0, 1500, 300))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    boardstest::SetTestFace(*view);
    iotest::DrainPosted();  // the deferred start: the request and the first load
    view->LoadAHConfig();
  }
  CString Cell(int line, int id)
  {
    T_CellValue value;
    view->GetCellValue(line, id, value);
    return value.strText;
  }

  CTempFolder folder{"ahboard"};
  std::string path;
  boardstest::CMenuFrame frame;
  CFaceScheme face;
  CWnd host;
  std::unique_ptr<CIoViewAHReport> view;
};

TEST(AHReport, PairFileGivesLinesAndEveryRowOfAShare)
{
  struct Case
  {
    const char* name;
    std::string text;
    size_t lines;
  };
  const Case cases[] = {
      {"an A share alone", PairText({{L"600000", L"99999"}}), 1},
      {"one H share in two pairs", PairText({{L"600001", L"00100"}, {L"600002", L"00100"}}), 2},
      {"no root", "<?xml version=\"1.0\"?>", 0},
      {"elements inside s ignored", "<AH><s am=\"1\" a=\"600003\" hm=\"2002\" h=\"00103\"><s am=\"1\" a=\"600004\"/></s><x/></AH>", 1},
      {"neither share known", PairText({{L"699999", L"99999"}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAHFixture f;
    f.WriteFile(c.text);
    f.Create();
    EXPECT_EQ(f.view->GetLines().size(), c.lines);
    EXPECT_EQ(f.view->GetGrid().GetRowCount(), 1 + KAHReportMinDataRows);
  }
  CAHFixture f;
  f.WriteFile(PairText({{L"600001", L"00100"}, {L"600002", L"00100"}}));
  f.Create();
  CMerch* h = f.Merch(boardstest::kHKMarket, L"00100");
  EXPECT_EQ(f.view->GetRowsOfMerch(h), (std::vector<int>{1, 2}));
  // A line with the A share only: its name and A columns, no H share to open.
  CAHFixture alone;
  alone.WriteFile(PairText({{L"600000", L"99999"}}));
  alone.Create();
  EXPECT_EQ(alone.view->GetLines()[0].m_pMerchH, nullptr);
  EXPECT_EQ(alone.Cell(0, 6), CString(L" 600000"));
  EXPECT_EQ(alone.Cell(0, 0), CString());
}

TEST(AHReport, RowCountsFollowThePairs)
{
  for (auto [pairs, rows] : {std::pair{40, 150}, std::pair{60, 150}}) {
    CAHFixture f;
    std::vector<std::pair<CString, CString>> list;
    for (int i = 0; i < pairs; ++i) list.push_back({CString::Formatted(L"%06d", 600000 + i), CString::Formatted(L"%05d", 100 + i)});
    f.WriteFile(PairText(list));
    f.Create();
    EXPECT_EQ(f.view->GetGrid().GetRowCount() - 1, rows) << pairs;
  }
  // More pairs than the minimum: one row each (the A shares repeat, the row map keeps them all).
  CAHFixture f;
  std::vector<std::pair<CString, CString>> list;
  for (int i = 0; i < 200; ++i) list.push_back({CString::Formatted(L"%06d", 600000 + i % 60), CString::Formatted(L"%05d", 100 + i % 60)});
  f.WriteFile(PairText(list));
  f.Create();
  EXPECT_EQ(f.view->GetGrid().GetRowCount() - 1, 200);
}

TEST(AHReport, CellValuesAndTheDiscountInTheFallColour)
{
  CAHFixture f;
  f.WriteFile(PairText({{L"600000", L"00100"}, {L"600001", L"00101"}}));
  CBoardsHub::Price(f.Merch(boardstest::kRateMarket, L"CNY"), 6.5f, 6.5f);
  CBoardsHub::Price(f.Merch(boardstest::kRateMarket, L"HKD"), 7.8f, 7.8f);
  CMerch* h = f.Merch(boardstest::kHKMarket, L"00100");
  CMerch* a = f.Merch(1, L"600000");
  h->m_iSaveDec = a->m_iSaveDec = 2;
  CBoardsHub::Price(h, 10.5f, 10.0f, 123456);
  CBoardsHub::Price(a, 12.0f, 12.0f, 0);
  CMerch* flat = f.Merch(boardstest::kHKMarket, L"00101");
  CBoardsHub::Price(flat, 0, 3.0f, 0);
  f.Create();
  float rate = 0;
  ASSERT_TRUE(f.view->GetExchangeRate(rate));
  EXPECT_NEAR(rate, 6.5 / 7.8, 1e-6);
  struct Case
  {
    int line, id;
    const wchar_t* text;
  };
  for (const Case& c : {Case{0, 2, L"+10.50"}, Case{0, 3, L"++0.50"}, Case{0, 4, L"++5.00"}, Case{0, 7, L" 12.00"},
                        Case{0, 8, L" 0.00"}, Case{0, 10, L""}, Case{0, 11, L"-3.25"}, Case{0, 12, L"-27.08"},
                        Case{0, 18, L"-"}, Case{1, 2, L""}, Case{1, 3, L""}, Case{1, 11, L""}, Case{1, 5, L""}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(f.Cell(c.line, c.id), CString(c.text));
  }
  const QImage image = boardstest::Render(*f.view);
  image.save(QString::fromStdString(boardstest::PngPath("ah_board.png")));
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  auto cellOnView = [&](int row, int col) {
    CRect rc;
    grid.GetCellRect(row, col, &rc);
    grid.ClientToScreen(&rc);
    f.view->ScreenToClient(&rc);
    return rc;
  };
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(1, 11), RGB(0, 150, 0)));   // fall colour
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(1, 3), RGB(220, 0, 0)));    // +0.50 in the rise colour
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(1, 8), RGB(60, 60, 60)));   // unchanged: the keep colour
  // Row 2 is at an even position: Background + (2, 12, 22), mirrored at 255.
  EXPECT_TRUE(boardstest::HasColour(image, cellOnView(2, 5), RGB(254, 244, 234)));
}

TEST(AHReport, PriceNoticesRefreshEveryVisibleRowOfTheShareAndRatesTheDiscounts)
{
  CAHFixture f;
  f.WriteFile(PairText({{L"600001", L"00100"}, {L"600002", L"00100"}, {L"600003", L"00103"}}));
  CBoardsHub::Price(f.Merch(boardstest::kRateMarket, L"CNY"), 6.5f, 6.5f);
  CBoardsHub::Price(f.Merch(boardstest::kRateMarket, L"HKD"), 7.8f, 7.8f);
  for (const wchar_t* code : {L"600001", L"600002", L"600003"}) CBoardsHub::Price(f.Merch(1, code), 12, 12);
  CMerch* h = f.Merch(boardstest::kHKMarket, L"00100");
  CBoardsHub::Price(h, 10, 10);
  CBoardsHub::Price(f.Merch(boardstest::kHKMarket, L"00103"), 5, 5);
  f.Create();
  boardstest::Render(*f.view);
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  size_t before = grid.GetPendingRedrawCount();
  h->m_pRealtimePrice->m_fPriceNew = 11;
  f.view->OnVDataRealtimePriceUpdate(h);
  // Both rows of the H share: price, change, change %, discount and discount % of each.
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 10);
  EXPECT_EQ(f.view->GetCellCache().Find(1, 2)->strText, f.view->GetCellCache().Find(0, 2)->strText);

  // A rate notice recomputes the two discount columns of every visible row.
  f.Merch(boardstest::kRateMarket, L"CNY")->m_pRealtimePrice->m_fPricePrevClose = 7.0f;
  f.view->OnVDataRealtimePriceUpdate(f.Merch(boardstest::kRateMarket, L"CNY"));
  for (int line = 0; line < 3; ++line)
    for (int id : {11, 12}) {
      T_CellValue fresh;
      f.view->GetCellValue(line, id, fresh);
      ASSERT_NE(f.view->GetCellCache().Find(line, id), nullptr);
      EXPECT_EQ(f.view->GetCellCache().Find(line, id)->strText, fresh.strText);
    }
  EXPECT_EQ(f.view->GetCellCache().Find(2, 12)->strText, CString(L"-62.61"));
}

TEST(AHReport, RequestsReconnectMerchandiseMenuAndElement)
{
  CAHFixture f;
  f.WriteFile(PairText({{L"600001", L"00100"}}));
  f.Create();
  EXPECT_EQ(f.Sent(ECTReqAHsym).size(), 1u);
  const auto prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_FALSE(prices.empty());
  EXPECT_EQ(prices.back().keys.front(), CMerchKey(boardstest::kRateMarket, L"CNY"));  // rates first

  // A reconnect re-requests the visible rows though the board holds no merchandise.
  ASSERT_EQ(f.view->CIoViewBase::GetMerch(), nullptr);
  f.manager.requests.clear();
  f.view->ForceRequestViewData();
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);

  // No merchandise given keeps the one the board holds.
  CMerch* h = f.Merch(boardstest::kHKMarket, L"00100");
  f.view->OnVDataMerchChanged(h->m_iMarketId, h->m_StrCode, h);
  f.view->OnVDataMerchChanged(2002, L"77777", nullptr);
  EXPECT_EQ(f.view->CIoViewBase::GetMerch(), h);

  // Menu 643 comes on message 1623 only, with the frame's shared list.
  f.frame.wnd = &f.host;
  int popups = 0;
  std::vector<UINT> ids;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    ++popups;
    for (int i = 0; i < const_cast<CMenu&>(menu).GetMenuItemCount(); ++i) ids.push_back(const_cast<CMenu&>(menu).GetMenuItemID(i));
    return 0;
  });
  MSG msg{};
  msg.hwnd = f.view->GetGrid().GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  f.view->PreTranslateMessage(&msg);
  EXPECT_EQ(popups, 0);
  f.view->SendMessage(UM_Board_Menu, 0, 0);
  EXPECT_EQ(popups, 1);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 34006u), ids.end());

  // The element: the merchandise code escaped; a font change of the same sample width does not rescale.
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L"IoViewType=\"IoViewAHReport\" MerchCode=\"00100\" MakretId=\"2002\" "), -1);
  const int width = f.view->GetGrid().GetColumnWidth(3);
  f.view->OnIoViewFontChanged();
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(3), width);
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(KAHReportViewCmd)->m_pIoViewClass, RUNTIME_CLASS(CIoViewAHReport));
}

}  // namespace
