// The grid quote page against a hub over a recording market-data manager: cell texts, layouts, queues, the
// broker view, link paging, the element and its pictures.
#include "ioview/quote/IoViewSingleReportEx.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <set>
#include <string>
#include <tuple>

#include "controls/grid/GridCellComplex.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimeLevel2.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "tests/common/TestImages.h"
#include "ioview/FaceScheme.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

using quotetest::At;
using quotetest::CountColour;

// Brokers by seat: 11 with names in three languages, 22 with English names only, 33 with none.
constexpr const char* kSrxBrokerList =
    "<r><l>"
    "<b c=\"1\" s=\"11\" n=\"中银\" nf=\"中银国际\" tw=\"中銀\" twf=\"中銀國際\" en=\"BOCI\" enf=\"BOCI Securities\"/>"
    "<b c=\"2\" s=\"22\" en=\"ABC\" enf=\"ABC Limited\"/>"
    "<b c=\"3\" s=\"33\"/>"
    "</l></r>";

// Shared setup for the page tests. Members are destroyed in reverse order of declaration, so the
// view and its host window go before the hub in q that the view points to. Keep q declared ahead
// of view.
struct CSrxFixture
{
  // The view gets its hub before any window exists. Create() makes the window later, so a test can
  // still change the model in between.
  CSrxFixture()
  {
    view.SetViewData(&q.hub);
    q.hub.GetBrokerTable().LoadBrokerList(kSrxBrokerList);
  }
  // The menu hook installed by a test captures that test's locals by reference. Those locals are
  // gone when the fixture is destroyed, so the hook is cleared first. The child view is then
  // destroyed before its host, each only if it has a window.
  ~CSrxFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this function, and
  // the calling test goes on.
  void Create(const CRect& rc = CRect(0, 0, 900, 560))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    quotetest::SetQuoteTestFace(view);
    // Labels are built once the test face is set and the posted messages are drained last, so a
    // test starts from a settled page.
    view.BuildLabels();
    iotest::DrainPosted();
  }
  CString Text(int row, int col) { return view.GetGrid().GetItemText(row, col); }
  // The merged blocks of the quote grid as (owner row, owner column, end row, end column).
  std::set<std::tuple<int, int, int, int>> Blocks()
  {
    // Each block is discovered through its covered cells and grown as the scan meets more of them.
    // A cell that is its own owner adds nothing, so a block appears only if it covers at least one
    // further cell.
    std::set<std::tuple<int, int, int, int>> out;
    CGridCtrlSys& g = view.GetGrid();
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c) {
        const CCellID owner = g.GetMergeOwner(r, c);
        // A negative owner row marks a cell outside any merge.
        if (owner.row < 0 || (owner.row == r && owner.col == c)) continue;
        auto key = std::make_tuple(owner.row, owner.col, 0, 0);
        // Looked up by owner alone, since the end row and column stored so far may still be too
        // small.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& t) {
          return std::get<0>(t) == owner.row && std::get<1>(t) == owner.col;
        });
        // Set elements cannot be changed in place, so the old tuple is erased and a larger one
        // inserted. For owner (4,3) covering rows 5 and 6, the cell (5,3) gives (4,3,5,3) and the
        // cell (6,3) replaces it with (4,3,6,3).
        int er = r, ec = c;
        if (it != out.end()) {
          er = std::max(er, std::get<2>(*it));
          ec = std::max(ec, std::get<3>(*it));
          out.erase(it);
        }
        std::get<2>(key) = er;
        std::get<3>(key) = ec;
        out.insert(key);
      }
    return out;
  }
  // Fills both sides with a fixed pattern: each fifth entry is a separator of value 2, the others
  // cycle through seats 11, 22 and 33 by index. Nine entries give 11, 22, 33, 11, separator, 33,
  // 11, 22, 33. A count of 0 gives a queue object with an empty side, not a null queue.
  void SetQueues(int buyCount, int sellCount)
  {
    auto queue = std::make_unique<CRealtimeLevel2>();
    auto fill = [](CBrokerNodeArray& side, int n) {
      for (int i = 0; i < n; ++i) {
        T_BrokerNode node;
        if (i % 5 == 4) {
          node.m_iType = 1;
          node.m_iValue = 2;
        } else {
          node.m_iType = 0;
          node.m_iValue = i % 3 == 0 ? 11 : i % 3 == 1 ? 22 : 33;
        }
        side.Add(node);
      }
    };
    fill(queue->m_aBrokerQueue1, buyCount);
    fill(queue->m_aBrokerQueue2, sellCount);
    // The stock owns the new queue and drops the old one. The page is not told; the test calls
    // OnVDataRealtimeLevel2Update to have it drawn.
    q.stock->m_pBrokerQueue = std::move(queue);
  }
  // Seat 11's lists: a separator, "12345" of 2003 with count 3 and "00005" of 2002.
  void SetBrokerLists()
  {
    auto& brokers = q.hub.GetBrokerTable().GetBrokers();
    // The index is 1, not the seat number 11. The buy list is stored with "12345" first, the
    // separator second and "00005" third, and BrokerViewWithoutMerchandise relies on that order
    // when it removes the first entry.
    T_BrokerInfo& b = brokers[1];
    // Emptied first, so calling this twice does not double the lists.
    b.m_aBuyItems.RemoveAll();
    b.m_aBuyItems.Add(T_BrokerBSItem{0, 3, 2003, L"12345"});
    b.m_aBuyItems.Add(T_BrokerBSItem{1, 0, 0, L"2"});
    b.m_aBuyItems.Add(T_BrokerBSItem{0, 1, 2002, L"00005"});
    b.m_aSellItems.RemoveAll();
    b.m_aSellItems.Add(T_BrokerBSItem{0, 1, 2002, L"00700"});
  }

  struct CMenuFrame : iotest::CFakeFrame
  {
    CWnd* GetMainFrameWnd() override { return owner; }
    CWnd* owner = nullptr;
  } frame;
  quotetest::CQuoteHub q;
  CWnd host;
  CIoViewSingleReportEx view;
};

// Checks cell texts against one known record, then changes single fields and refreshes to see how
// missing or zero values are written.
TEST(SingleReportEx, CellsOfAHongKongStock)
{
  CSrxFixture f;
  f.Create();
  f.q.stock->m_pRealtimePrice->m_fServerValue2 = 401.0f;  // auction price
  f.q.stock->m_pRealtimePrice->m_fServerValue3 = 52000;   // auction volume
  // A three-digit order count, to test the padding: the bid cell of row 10 expects one space
  // before 100, while a one-digit count gets five.
  f.q.stock->m_pRealtimePrice->m_astBuyPrices[3].m_iCount = 100;
  // Flag 5 leaves the mark after the time blank and flag 3 gives "*", hence "14:00 " and "14:01*"
  // in the cases.
  f.q.SetTicks(f.q.stock, {{At(15, 59, -1), 400.0f, 500, 5}, {At(14, 0), 402.2f, 1000, 5}, {At(14, 1), 402.4f, 25000, 3}});
  f.q.hsi->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  f.q.hsi->m_pRealtimePrice->m_fPriceNew = 20150.5f;
  f.q.hsi->m_pRealtimePrice->m_fPricePrevClose = 20100.0f;
  f.q.stock->m_pFinanceData->m_afFigures[EFFMa10] = 398.0f;
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  struct Case
  {
    int row, col;
    const wchar_t* text;
  };
  // The change cells follow from the latest price 402.4 and the reference 400.0: 402.4 - 400.0 =
  // +2.400, and 2.4 / 400.0 = +0.600%. The auction volume 52000 is shortened to "52K". Trailing
  // spaces are part of the expected texts.
  const Case cases[] = {
      {0, 0, L"10/03/2026"},  {0, 2, L"700"},         {0, 4, L"腾讯控股"},     {0, 9, L"买卖单位"},
      {0, 11, L"100"},        {1, 9, L"货币"},         {1, 11, L"HKD"},         {1, 0, L"I EP      401.000"},
      {1, 2, L"I EV      52K"}, {2, 2, L"405.000"},    {3, 2, L"398.200"},      {4, 2, L"400.000"},
      {5, 0, L"成交价"},       {5, 2, L"402.400"},     {6, 2, L"12.35M"},       {7, 2, L"4.90B"},     {2, 4, L"+2.400  "},     {3, 4, L"+0.600%  "},
      {7, 3, L"1000(     1)"}, {10, 3, L"4000( 100)"}, {7, 4, L"2000(     3)  "}, {16, 4, L"20K( 100)  "},
      {11, 2, L"401.500"},    {12, 1, L"0.2/0.2"},    {8, 2, L"3,850,000"},    {9, 2, L"18.500"},
      {10, 2, L"1.200"},      {18, 2, L"420.000"},    {18, 6, L"398.000"},     {19, 2, L"280.500"},
      // Four ticks or fewer: the list's first one is taken without the day test.
      {13, 0, L"15:59 "},     {13, 1, L"500"},        {13, 2, L"400.000"},     {14, 0, L"14:00 "},
      {15, 0, L"14:01*"},     {16, 0, L""},           {20, 0, L"认股证页:"},   {21, 0, L"前页"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Text(c.row, c.col), CString(c.text)) << c.row << "," << c.col;
  // The bid/ask scale sums the ten levels of each side.
  auto* scale = dynamic_cast<CGridCellIndexScale*>(f.view.GetGrid().GetCell(3, 5));
  ASSERT_NE(scale, nullptr);
  CString left, right;
  float ratio = 0;
  scale->GetScaleTexts(&left, &right, &ratio);
  // The bids are 1000 to 10000 in steps of 1000, together 55000; the asks are twice that, 110000.
  // The ratio is the bid share of the total, 55000 / 165000, or one third.
  EXPECT_NEAR(ratio, 55000.0f / 165000.0f, 1e-4);
  EXPECT_NE(dynamic_cast<CGridCellIndex*>(f.view.GetGrid().GetCell(2, 5)), nullptr);
  // The buy and sell cells show the record's own bid and ask, not the first levels.
  f.q.stock->m_pRealtimePrice->m_fBuyPrice = 402.0f;
  f.q.stock->m_pRealtimePrice->m_fSellPrice = 402.6f;
  f.view.OnVDataRealtimePriceDetailUpdate(f.q.stock, nullptr);
  // Column 3 holds the bid and column 4 the ask. The cast is checked before use because a cell of
  // another class would give a null pointer.
  for (auto [col, text] : {std::pair{3, L"402.000"}, {4, L"402.600"}}) {
    auto* best = dynamic_cast<CGridCellSelBuy*>(f.view.GetGrid().GetCell(4, col));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetLowerText(), CString(text)) << col;
  }
  // Each spread step stands on its own: an ask beyond the table leaves its side "-".
  f.q.stock->m_pRealtimePrice->m_astSellPrices[0].m_fPrice = 600.0f;
  // Calling the cell's own update reads the changed record without a push. Only the ask was moved,
  // so the bid's step of 0.2 must remain.
  f.view.UpdateSpreadCell(FALSE);
  EXPECT_EQ(f.Text(12, 1), CString(L"0.2/-"));
  f.q.stock->m_pRealtimePrice->m_astBuyPrices[0].m_fPrice = 600.0f;
  f.view.UpdateSpreadCell(FALSE);
  EXPECT_EQ(f.Text(12, 1), CString(L"-/-"));

  // Auction figures of −1 leave the labels alone; a zero latest price shows no change.
  f.q.stock->m_pRealtimePrice->m_fServerValue2 = -1;
  // The second auction figure is 0 rather than -1, and it too must leave its label bare.
  f.q.stock->m_pRealtimePrice->m_fServerValue3 = 0;
  // Taken literally, a latest price of 0 against 400.0 would read as a fall of 100%. The page
  // shows "-" and a blank percentage instead.
  f.q.stock->m_pRealtimePrice->m_fPriceNew = 0;
  f.view.OnVDataRealtimePriceDetailUpdate(f.q.stock, nullptr);
  EXPECT_EQ(f.Text(1, 0), CString(L"I EP"));
  EXPECT_EQ(f.Text(1, 2), CString(L"I EV"));
  EXPECT_EQ(f.Text(2, 4), CString(L"-  "));
  EXPECT_EQ(f.Text(3, 4), CString(L"  "));
  // Without a reference the percentage is empty.
  f.q.stock->m_pRealtimePrice->m_fPriceNew = 402.0f;
  // A zero reference cannot be divided by. The change is suppressed with the percentage, so 402.0
  // does not appear as a gain of 402.
  f.q.stock->m_pRealtimePrice->m_fPricePrevClose = 0;
  f.view.OnVDataRealtimePriceDetailUpdate(f.q.stock, nullptr);
  EXPECT_EQ(f.Text(2, 4), CString(L"-  "));
  EXPECT_EQ(f.Text(3, 4), CString(L"  "));
  EXPECT_GT(f.view.GetGrid().GetCell(5, 2)->GetFlashCount(), 0);
  // Without a finance record the valuation cells are empty.
  f.q.stock->m_pFinanceData.reset();
  // Missing valuation figures give empty cells, not the "-" used for a missing change.
  f.view.UpdateFinanceCells(FALSE);
  EXPECT_EQ(f.Text(8, 2), CString(L""));
  EXPECT_EQ(f.Text(18, 11), CString(L""));
}

// Covers the fallbacks of FormatIndexTexts, which writes both a price and a change for an index.
TEST(SingleReportEx, IndexTexts)
{
  CSrxFixture f;
  f.Create();
  CString price, change;
  // The index has no price record yet, and both texts must still be set.
  f.view.FormatIndexTexts(f.q.hsi, price, change);
  EXPECT_EQ(price, CString(L"-"));
  EXPECT_EQ(change, CString(L"-"));
  struct Case
  {
    float latest, prevClose;
    const wchar_t* price;
    const wchar_t* change;
  };
  // With no latest price the previous close stands in for it and the change is "-". With no
  // previous close the change is one space. An unchanged index gives " -", with a leading space
  // that tells it from the first fallback. The normal case is 20150.50 - 20100.00 = +50.50.
  const Case cases[] = {{20150.5f, 20100.0f, L"20150.50", L"+50.50"},
                        {0, 20100.0f, L"20100.00", L"-"},
                        {20150.5f, 0, L"20150.50", L" "},
                        {20100.0f, 20100.0f, L"20100.00", L" -"}};
  f.q.hsi->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  // price and change are reused between rounds, so a case that failed to write one of them would
  // show the text of the round before.
  for (const Case& c : cases) {
    f.q.hsi->m_pRealtimePrice->m_fPriceNew = c.latest;
    f.q.hsi->m_pRealtimePrice->m_fPricePrevClose = c.prevClose;
    f.view.FormatIndexTexts(f.q.hsi, price, change);
    EXPECT_EQ(price, CString(c.price)) << c.latest;
    EXPECT_EQ(change, CString(c.change)) << c.latest;
  }
}

// Builds its own hub instead of using the fixture, because the model must lack HSI in market 2005.
// The hub is declared before the view and so outlives it.
TEST(SingleReportEx, TheIndexCellShowsOnlyTheIndicesOfTheIndexMarket)
{
  // "HSI" exists only in another market here: it is attended by its code but its half of the cell stays empty.
  hubtest::FakeDataManager manager;
  CViewData hub(&manager, nullptr, nullptr, nullptr);
  T_ViewDataHooks hooks;
  hooks.GetServiceId = [](int, int) { return 1; };
  hub.SetHooks(hooks);
  hubtest::BuildModel(hub.m_MerchManager, {{2002, {L"00700", L"HSI"}}, {2005, {L"HSCEI"}}});
  CMerch* other = nullptr;
  CMerch* hscei = nullptr;
  ASSERT_TRUE(hub.m_MerchManager.FindMerch(L"HSI", 2002, other));
  ASSERT_TRUE(hub.m_MerchManager.FindMerch(L"HSCEI", 2005, hscei));
  // Both merchandises get a name, so a lookup by code alone would betray itself by putting the
  // name from market 2002 in the first half.
  other->m_StrName = L"别处指数";
  hscei->m_StrName = L"国企指数";
  CWnd host;
  CIoViewSingleReportEx view;
  view.SetViewData(&hub);
  ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 900, 560)));
  view.UpdateIndexCell();
  auto* cell = dynamic_cast<CGridCellIndex*>(view.GetGrid().GetCell(2, 5));
  ASSERT_NE(cell, nullptr);
  // Texts 0 and 1 belong to the HSI half and are empty, which differs from the "-" of an index
  // that is present but has no price, as in text 4.
  EXPECT_TRUE(cell->GetIndexText(0).IsEmpty());
  EXPECT_TRUE(cell->GetIndexText(1).IsEmpty());
  EXPECT_EQ(cell->GetIndexText(3), CString(L"国企指数"));
  EXPECT_EQ(cell->GetIndexText(4), CString(L"-"));
  view.DestroyWindow();
  host.DestroyWindow();
}

// Compares two ways of marking a trade: TradeKindText falls back to the side of the trade, the
// compact page's GetTradeTypeMark to a space.
TEST(SingleReportEx, TradeKindTexts)
{
  EXPECT_EQ(TradeKindText(nullptr), CString());
  // Indexed by the tick's flag. A null entry, at 0 and 5, means the type has no mark of its own.
  const wchar_t* marks[] = {nullptr, L"X", L"D", L"*", L"M", nullptr, L"Y", L"P", L"U"};
  for (int type = 0; type <= 8; ++type)
    for (int side : {1, 2}) {
      CTick tick;
      tick.m_iFlag = type;
      tick.m_iTradeKind = side;
      // A mark wins over the side: flag 3 gives "*" for side 1 and side 2 alike, while flag 5
      // gives "B" for side 1 and "A" for side 2.
      const CString expected = marks[type] ? CString(marks[type]) : CString(side == 1 ? L"B" : L"A");
      EXPECT_EQ(TradeKindText(&tick), expected) << type << "/" << side;
      // The compact page marks special trades only.
      EXPECT_EQ(quotepage::GetTradeTypeMark(type), marks[type] ? CString(marks[type]) : CString(L" ")) << type;
    }
  // With neither a mark nor a known side the text is one space, whereas a null tick gives an empty
  // string.
  CTick none;
  none.m_iFlag = 5;
  none.m_iTradeKind = 0;
  EXPECT_EQ(TradeKindText(&none), CString(L" "));
}

// Follows the trade list in rows 13 to 16 through three tick lists: none of today, more than fit,
// and a single one.
TEST(SingleReportEx, LatestTradesOfTheTradingDay)
{
  CSrxFixture f;
  f.Create();
  // Only ticks of the day before: nothing shows.
  f.q.SetTicks(f.q.stock, {{At(10, 0, -1), 399.0f, 100, 5}, {At(15, 0, -1), 400.0f, 200, 5}});
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  for (int r = 13; r <= 16; ++r) EXPECT_EQ(f.Text(r, 0), CString(L"")) << r;
  // Six ticks of the day: the newest four, oldest first.
  f.q.SetTicks(f.q.stock, {{At(15, 0, -1), 400.0f, 200, 5}, {At(10, 0), 401.0f, 1, 5}, {At(10, 1), 401.0f, 2, 5},
                           {At(10, 2), 401.0f, 3, 5}, {At(10, 3), 401.0f, 4, 1}, {At(10, 4), 401.0f, 5, 7}});
  f.view.OnVDataMerchTimeSalesUpdate(f.q.stock);
  EXPECT_EQ(f.Text(13, 0), CString(L"10:01 "));
  EXPECT_EQ(f.Text(13, 1), CString(L"2"));
  EXPECT_EQ(f.Text(15, 0), CString(L"10:03X"));
  EXPECT_EQ(f.Text(16, 0), CString(L"10:04P"));
  // One tick only, of today, at index 0.
  f.q.SetTicks(f.q.stock, {{At(9, 31), 401.0f, 7, 5}});
  f.view.OnVDataMerchTimeSalesUpdate(f.q.stock);
  EXPECT_EQ(f.Text(13, 0), CString(L"09:31 "));
  // Row 14 showed 10:02 after the previous update, so this also proves that rows without a trade
  // are cleared.
  EXPECT_EQ(f.Text(14, 0), CString(L""));
}

// Tests the limits at which the free text runs over into a second block and the summary is cut.
TEST(SingleReportEx, FreeTextAndSummary)
{
  CSrxFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // 19 characters stay in the first block, a 20th goes on.
  f.view.SetColumnWidths(TRUE);
  // Exactly at the limit: the second block must stay empty.
  f.q.stock->SetFreeText(CString(L'甲', 19));
  f.view.OnVDataMerchNewsTitleUpdate(f.q.stock);
  EXPECT_EQ(f.Text(16, 5), CString(L'甲', 19));
  EXPECT_EQ(f.Text(16, 9), CString(L""));
  f.q.stock->SetFreeText(CString(L'甲', 19) + L"乙");
  f.view.OnVDataMerchNewsTitleUpdate(f.q.stock);
  EXPECT_EQ(f.Text(16, 5), CString(L'甲', 19));
  EXPECT_EQ(f.Text(16, 9), CString(L"乙"));
  // Narrow broker columns take the same split: 19 characters, the rest in the second block.
  f.view.SetColumnWidths(FALSE);
  // Wide and narrow characters are mixed to show that the split counts characters, not width. The
  // text has 23, so the last four go to the second block.
  const CString text = L"万和汽车 今日成交活跃, 暂无停牌或除权信息.";
  f.q.stock->SetFreeText(text);
  f.view.OnVDataMerchNewsTitleUpdate(f.q.stock);
  EXPECT_EQ(f.Text(16, 5), text.Left(19));
  EXPECT_EQ(f.Text(16, 9), text.Mid(19));
  f.view.GetWidget()->grab().toImage().save(TestImagePath("single_report_ex_free_text.png"));

  // The summary that fits stands whole; one character more is cut with "..." and the whole text as the tip.
  f.q.stock->SetSummary(CString(L'字', 400));
  f.view.OnVDataMerchTextUpdate(f.q.stock);
  CString cut = f.Text(17, 0);
  ASSERT_TRUE(cut.GetLength() > 3 && cut.Right(3) == L"...");
  // How much fits depends on the font and cell width, so the limit is taken from the result and
  // used below to test both sides of it.
  const int fit = cut.GetLength() - 3;
  EXPECT_LE(fit, 36);
  EXPECT_EQ(f.Text(17, 12), CString(L"[详细]"));
  const CString tip = f.view.GetGrid().GetCell(17, 12)->GetTipText();
  // A break before every 80th character of the growing tip.
  EXPECT_EQ(tip.Left(80), CString(L'字', 80));
  for (int at : {80, 160, 240, 320, 400}) EXPECT_EQ(tip.Mid(at, 2), CString(L"\r\n")) << at;
  // The breaks count towards the next position. The first line holds 80 characters and the next
  // four 78 each, 392 in all, and the last 8 follow the break at 400. Five breaks of two
  // characters make 410.
  EXPECT_EQ(tip.GetLength(), 400 + 2 * 5);
  // A text of exactly the fitting length must also undo the cut state: the details cell goes back
  // to a space and its tip is emptied.
  f.q.stock->SetSummary(CString(L'字', fit));
  f.view.OnVDataMerchTextUpdate(f.q.stock);
  EXPECT_EQ(f.Text(17, 0), CString(L'字', fit));
  EXPECT_EQ(f.Text(17, 12), CString(L" "));
  EXPECT_EQ(CString(f.view.GetGrid().GetCell(17, 12)->GetTipText()), CString(L""));
  f.q.stock->SetSummary(CString(L'字', fit + 1));
  f.view.OnVDataMerchTextUpdate(f.q.stock);
  EXPECT_EQ(f.Text(17, 0), CString(L'字', fit) + L"...");
}

// Switches from the stock layout to the warrant layout and back, checking merged blocks as well as
// texts.
TEST(SingleReportEx, WarrantPageAndLayoutSwitch)
{
  CSrxFixture f;
  f.Create();
  // Kept until the end of the test, where the blocks after switching back must equal this set.
  const auto created = f.Blocks();
  EXPECT_TRUE(created.count({17, 0, 17, 11}));
  EXPECT_TRUE(created.count({4, 3, 6, 3}));
  f.q.warrant->m_fFloat1 = 68.5f;  // conversion price
  f.q.warrant->m_iInt5 = 20261230;  // expiry
  // Three decimals for the warrant and two for its underlying, so the expected "68.500" and
  // "70.50" show which of the two settings formats each price.
  f.q.warrant->m_iSaveDec = 3;
  f.q.warrant->m_pFinanceData = std::make_unique<CFinanceData>();
  f.q.warrant->m_pFinanceData->m_afFigures[EFFConversionRatio] = 10.0f;
  f.q.warrant->m_pFinanceData->m_afFigures[EFFIssuedAmount] = 12500000.0f;
  f.q.warrant->m_pFinanceData->m_afFigures[EFFStrength10] = 55.0f;
  f.q.underlying->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  f.q.underlying->m_pRealtimePrice->m_fPriceNew = 70.5f;
  f.q.underlying->m_pRealtimePrice->m_fPricePrevClose = 70.0f;
  f.q.underlying->m_iSaveDec = 2;
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  EXPECT_FALSE(f.view.IsStockPage());
  const auto warrant = f.Blocks();
  // In the warrant layout the block at (4,3) ends at row 5 instead of row 6, row 16 gains a block
  // over columns 4 to 6, and the summary block of row 17 is split up.
  EXPECT_TRUE(warrant.count({4, 3, 5, 3}));
  EXPECT_TRUE(warrant.count({16, 4, 16, 6}));
  EXPECT_FALSE(warrant.count({17, 0, 17, 11}));
  EXPECT_EQ(f.Text(8, 0), CString(L"均价"));
  EXPECT_EQ(f.Text(16, 0), CString(L"到     期     日:"));
  EXPECT_EQ(f.Text(2, 5), CString(L"  换股比率：10.000"));
  EXPECT_EQ(f.Text(3, 5), CString(L"  换  股  价：68.500"));
  EXPECT_EQ(f.Text(16, 2), CString(L"20261230"));
  EXPECT_EQ(f.Text(16, 7), CString(L"12,500,000"));
  EXPECT_EQ(f.Text(18, 10), CString(L"- / 55.000"));
  // The market value in short form: whole numbers grouped, a value with its unit as it stands.
  struct MarketValueCase
  {
    float value;
    const wchar_t* text;
  };
  for (const MarketValueCase& c : std::vector<MarketValueCase>{
           {0, L"-"}, {850, L"850"}, {5432100, L"5,432,100"}, {110000000, L"110.00M"}, {2.5e9f, L"2.50B"}}) {
    // The page reads the figure only when told to, so each value is followed by an update call.
    // The cases show 5432100 written out with separators, while 110000000 becomes "110.00M" and
    // zero becomes "-".
    f.q.warrant->m_pFinanceData->m_afFigures[EFFMarketValue] = c.value;
    f.view.OnVDataPublicFileUpdate(f.q.warrant, 1);
    EXPECT_EQ(f.Text(16, 11), CString(c.text)) << c.value;
  }
  // The linked list starts with the underlying: its price shows, and it is attended.
  f.q.warrant->SetLinkMerchs([&] {
    CArray<CMerch*, CMerch*> links;
    links.Add(f.q.underlying);
    links.Add(f.q.stock);
    return links;
  }());
  f.view.OnVDataLinkMerchsUpdate(f.q.warrant);
  EXPECT_EQ(f.view.GetUnderlying(), f.q.underlying);
  // The bracket holds the change against the previous close: 70.50 - 70.00 = 0.50.
  EXPECT_EQ(f.Text(18, 3), CString(L"70.50（0.50）  "));
  EXPECT_TRUE(f.view.IsAttendData(f.q.underlying, 8));
  // The newest price request must name the underlying's code, not the warrant's. Without that
  // request its price cell would get no fresh data.
  const auto* lastPrice = dynamic_cast<const CMmiReqRealtimePrice*>(f.q.Sent(ECTReqRealtimePrice).back().req.get());
  ASSERT_NE(lastPrice, nullptr);
  EXPECT_EQ(lastPrice->m_StrCode, CString(L"00005"));

  // Back to a stock: exactly the blocks of creation.
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // Comparing whole sets catches a leftover warrant block as well as a stock block that was not
  // restored.
  EXPECT_EQ(f.Blocks(), created);
  EXPECT_EQ(f.Text(20, 0), CString(L"认股证页:"));
  EXPECT_EQ(f.Text(12, 0), CString(L"差价"));
}

// Checks column widths and then how the two scroll bars appear, with view sizes chosen relative to
// the grid's full size.
TEST(SingleReportEx, WidthsBarsAndLabels)
{
  CSrxFixture f;
  f.Create(CRect(0, 0, 1200, 900));
  CGridCtrlSys& g = f.view.GetGrid();
  // Column widths are sixteenths of the font's sample width, so expectations are computed from it
  // and not fixed in pixels. A factor of 80 means five sample widths. Multiply before dividing, as
  // the page's integer rounding is matched exactly.
  const int w = std::abs((int)g.GetFontSampleExtent(f.view.GetIoViewFont(0), TRUE).cx);
  const int factors[] = {80, 50, 70, 96, 96};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.GetColumnWidth(i), w * factors[i] / 16) << i;
  EXPECT_EQ(g.GetColumnWidth(7), w * 50 / 16);
  f.view.ToggleBrokerNames();
  EXPECT_EQ(g.GetColumnWidth(7), w * 88 / 16);
  // Back to numbers before the full size is measured, because names widen the queue columns.
  f.view.ToggleBrokerNames();
  // A label written into a merged block lands in its owner.
  EXPECT_TRUE(f.view.SetLabelCell(5, 7, L"x", RGB(1, 2, 3), 0x825));
  EXPECT_EQ(f.Text(4, 5), CString(L"x"));
  // Bars: none on a large view; the horizontal alone along the whole bottom; both, the vertical ending above it.
  iotest::DrainPosted();
  EXPECT_FALSE(f.view.GetVertBar().IsWindowVisible());
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  const int fullW = g.GetVirtualWidth(), fullH = g.GetVirtualHeight();
  // Forty pixels too narrow but sixty to spare in height. The horizontal bar takes 18 of those, so
  // it does not force the vertical bar to appear as well.
  f.view.MoveWindow(CRect(0, 0, fullW - 40, fullH + 60));
  EXPECT_TRUE(f.view.GetHorzBar().IsWindowVisible());
  EXPECT_FALSE(f.view.GetVertBar().IsWindowVisible());
  CRect bar;
  f.view.GetHorzBar().GetWindowRect(&bar);
  // GetWindowRect gives screen coordinates, while the expected rectangle is in the view's own.
  f.view.ScreenToClient(&bar);
  EXPECT_EQ(bar, CRect(0, fullH + 60 - 18, fullW - 40, fullH + 60));
  f.view.MoveWindow(CRect(0, 0, fullW + 60, fullH - 40));
  EXPECT_TRUE(f.view.GetVertBar().IsWindowVisible());
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  f.view.GetVertBar().GetWindowRect(&bar);
  f.view.ScreenToClient(&bar);
  // Alone, the vertical bar runs to the bottom of the view. With both bars, checked at the end of
  // the test, it stops 18 pixels higher.
  EXPECT_EQ(bar.bottom, fullH - 40);
  // Names widen the queue columns past the view: the horizontal bar appears at once.
  f.view.MoveWindow(CRect(0, 0, fullW + 60, fullH + 60));
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  // The widening by names uses up more than the 60 spare pixels, without any resize of the view.
  f.view.ToggleBrokerNames();
  EXPECT_TRUE(f.view.GetHorzBar().IsWindowVisible());
  f.view.ToggleBrokerNames();
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  // Too small both ways, so the bars share the corner and the vertical one ends at 150 - 18 = 132.
  f.view.MoveWindow(CRect(0, 0, 200, 150));
  EXPECT_TRUE(f.view.GetVertBar().IsWindowVisible());
  EXPECT_TRUE(f.view.GetHorzBar().IsWindowVisible());
  f.view.GetVertBar().GetWindowRect(&bar);
  f.view.ScreenToClient(&bar);
  EXPECT_EQ(bar.bottom, 150 - 18);
}

// Uses the pattern of SetQueues to check where each entry lands, what its cell carries, and when
// an update is ignored.
TEST(SingleReportEx, QueuesFillColumnByColumn)
{
  CSrxFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetQueues(9, 40);
  f.view.OnVDataRealtimeLevel2Update(f.q.stock);
  // Buy side: entries 0-8 down column 5 (rows 6-14), separators "-2s".
  EXPECT_EQ(f.Text(6, 5), CString(L"0011"));
  EXPECT_EQ(f.Text(7, 5), CString(L"0022"));
  EXPECT_EQ(f.Text(10, 5), CString(L"-2s"));
  EXPECT_EQ(f.Text(14, 5), CString(L"0033"));
  EXPECT_EQ(f.Text(15, 5), CString(L""));
  EXPECT_EQ(f.Text(6, 6), CString(L""));
  // The item data tells what a queue cell stands for: the seat number for a broker, -1 for a
  // separator, 0 for an empty cell. The double click in the broker view test depends on these
  // values.
  EXPECT_EQ(f.view.GetGrid().GetItemData(6, 5), 11);
  EXPECT_EQ(f.view.GetGrid().GetItemData(10, 5), -1);
  EXPECT_EQ(f.view.GetGrid().GetItemData(15, 5), 0);
  EXPECT_EQ(CString(f.view.GetGrid().GetCell(6, 5)->GetTipText()), CString(L"中银国际"));
  // Sell side: 40 entries fill columns 9-12; "+2s".
  EXPECT_EQ(f.Text(10, 9), CString(L"+2s"));
  // Ten rows by four columns hold exactly 40 entries. The last, index 39, is a separator since 39
  // % 5 is 4; index 30 starts column 12 with seat 11 since 30 % 3 is 0.
  EXPECT_EQ(f.Text(15, 12), CString(L"+2s"));
  EXPECT_EQ(f.Text(6, 12), CString(L"0011"));
  // Names and numbers swap.
  f.view.ToggleBrokerNames();
  EXPECT_EQ(f.Text(6, 5), CString(L"中银国际"));
  EXPECT_EQ(CString(f.view.GetGrid().GetCell(6, 5)->GetTipText()), CString(L"0011"));
  // Seat 22 has no Chinese name and falls back to the full English one. Seat 33 has no name at
  // all, and its cell is empty while names are shown.
  EXPECT_EQ(f.Text(7, 5), CString(L"ABC Limited"));
  EXPECT_EQ(f.Text(8, 5), CString(L""));
  f.view.ToggleBrokerNames();
  EXPECT_EQ(f.Text(6, 5), CString(L"0011"));
  // While the hub re-connects by hand and the markets are not ready, queue pushes are ignored.
  bool manual = true;
  // The hooks are copied and put back with one changed, so the others stay in force. The lambda
  // reads manual by reference, which lets the test flip it later.
  T_ViewDataHooks hooks = f.q.hub.GetHooks();
  hooks.IsManualReconnect = [&] { return manual; };
  f.q.hub.SetHooks(hooks);
  f.q.hub.m_MerchManager.m_bMarketsReady = 0;
  // An empty queue would clear the cells if it were accepted, so "0011" still standing proves the
  // update was dropped.
  f.SetQueues(0, 0);
  f.view.OnVDataRealtimeLevel2Update(f.q.stock);
  EXPECT_EQ(f.Text(6, 5), CString(L"0011"));
  // The markets are still not ready here. Ending the manual reconnect is enough for updates to be
  // taken again.
  manual = false;
  f.view.OnVDataRealtimeLevel2Update(f.q.stock);
  EXPECT_EQ(f.Text(6, 5), CString(L""));
}

// Walks through the broker view: entering by double click, the periodic request, and the two ways
// out.
TEST(SingleReportEx, BrokerViewEnterRefreshAndLeave)
{
  CSrxFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetQueues(9, 9);
  f.view.OnVDataRealtimeLevel2Update(f.q.stock);
  f.SetBrokerLists();
  // Earlier requests are dropped so that the counts below start from zero.
  f.q.manager.requests.clear();
  // A separator or an empty queue cell enters nothing.
  f.view.OnQuoteGridDblClick(10, 5, CPoint(0, 0));
  // With nine buy entries only column 5 is filled, so the cell in column 8 is empty.
  f.view.OnQuoteGridDblClick(6, 8, CPoint(0, 0));
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  f.view.OnQuoteGridDblClick(6, 5, CPoint(0, 0));
  EXPECT_EQ(f.view.GetBrokerMode(), 1);
  EXPECT_EQ(f.view.GetBrokerNumber(), 11);
  EXPECT_FALSE(f.view.GetGrid().IsWindowVisible());
  EXPECT_TRUE(f.view.GetBrokerGrid(TRUE).IsWindowVisible());
  ASSERT_EQ(f.q.Sent(ECTReqBrokerBuySell).size(), 1u);
  // Lists column by column with counts and separators.
  CGridCtrlSys& buy = f.view.GetBrokerGrid(TRUE);
  // A count above one is appended to the code, as in "12345-3". "00005" has a count of 1 and
  // stands alone.
  EXPECT_EQ(buy.GetItemText(0, 0), CString(L"12345-3"));
  EXPECT_EQ(buy.GetItemText(1, 0), CString(L"-2s"));
  EXPECT_EQ(buy.GetItemData(1, 0), -1);
  EXPECT_EQ(buy.GetItemText(2, 0), CString(L"00005"));
  EXPECT_EQ(CString(buy.GetCell(2, 0)->GetTipText()), CString(L"[00005] 汇丰控股"));
  EXPECT_EQ(f.view.GetBrokerGrid(FALSE).GetItemText(0, 0), CString(L"00700"));
  // Timer 1 asks again each tick.
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSingleReportBroker));
  // Two in all: one sent on entering and one by the timer tick.
  EXPECT_EQ(f.q.Sent(ECTReqBrokerBuySell).size(), 2u);
  // A double click on "12345-3" shows that warrant.
  f.view.OnBrokerGridDblClick(TRUE, 0, 0);
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  // The suffix "-3" is only display: the double click must still find the warrant with code 12345.
  EXPECT_EQ(f.view.GetMerch(), f.q.warrant);
  EXPECT_TRUE(f.view.GetGrid().IsWindowVisible());
  // Esc leaves to the page's merchandise; outside the broker view it is not consumed.
  f.view.EnterBrokerMode(11);
  // The message is filled by hand and passed straight to PreTranslateMessage, so the test does not
  // depend on keyboard focus.
  MSG esc{};
  esc.hwnd = f.view.GetSafeHwnd();
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;
  EXPECT_TRUE(f.view.PreTranslateMessage(&esc));
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  EXPECT_EQ(f.view.GetMerch(), f.q.warrant);
  // The same key press is now left for others to handle, because the first one already closed the
  // broker view.
  EXPECT_FALSE(f.view.PreTranslateMessage(&esc));
  const auto timers = platform::GetWindowTimers(f.view.GetSafeHwnd());
  // The request timer must stop on leaving, or the page would go on asking for broker data it no
  // longer shows.
  for (const auto& t : timers) EXPECT_NE(t.id, KTimerIdSingleReportBroker);
}

// The broker view opened on a page that has no merchandise, so both the request and the way out
// need a substitute for it.
TEST(SingleReportEx, BrokerViewWithoutMerchandise)
{
  CSrxFixture f;
  f.Create();
  f.SetBrokerLists();
  f.view.SetBrokerMode(1);
  f.view.ClearMerchForBrokerView();
  f.view.EnterBrokerMode(11);
  const auto sent = f.q.manager.requests;
  ASSERT_FALSE(f.q.Sent(ECTReqBrokerBuySell).empty());
  const auto* request = dynamic_cast<const CMmiReqBrokerBuySell*>(f.q.Sent(ECTReqBrokerBuySell).back().req.get());
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->m_aMarketIds.GetSize(), 1);
  // With no merchandise to take a market from, the request names market 2002.
  EXPECT_EQ(request->m_aMarketIds[0], 2002);
  EXPECT_EQ(request->m_aBrokerIds[0], 11);
  // Esc takes the first entry of the buy list, "12345" of 2003.
  MSG esc{};
  esc.hwnd = f.view.GetSafeHwnd();
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;
  EXPECT_TRUE(f.view.PreTranslateMessage(&esc));
  // There is no earlier merchandise to return to, so the first buy entry becomes the page's
  // merchandise.
  EXPECT_EQ(f.view.GetMerch(), f.q.warrant);
  // With a separator first, Esc stays.
  auto& b = f.q.hub.GetBrokerTable().GetBrokers()[1];
  // Removing "12345" puts the separator at the front, which names no merchandise. Esc then has
  // nowhere to go, is not consumed, and the broker view stays open.
  b.m_aBuyItems.RemoveAt(0);
  f.view.ClearMerchForBrokerView();
  f.view.EnterBrokerMode(11);
  EXPECT_FALSE(f.view.PreTranslateMessage(&esc));
  EXPECT_EQ(f.view.GetBrokerMode(), 1);
  // An unknown broker gives empty lists.
  f.view.EnterBrokerMode(9999);
  EXPECT_EQ(f.view.GetBrokerGrid(TRUE).GetItemText(0, 0), CString(L""));
}

// Pages through more links than fit, using real mouse events on the grid.
TEST(SingleReportEx, LinkPaging)
{
  CSrxFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // 45 warrants of 2003 and one merchandise of another market, which a stock page drops.
  hubtest::BuildModel(f.q.hub.m_MerchManager, {{2004, {}}});
  CArray<CMerch*, CMerch*> links;
  // The same warrant is added 45 times; repeated links are kept and counted one by one.
  for (int i = 0; i < 45; ++i) links.Add(f.q.warrant);
  // Inserted in the middle, so a filter that looked only at the first or last link would miss it.
  links.InsertAt(10, f.q.underlying);
  f.q.stock->SetLinkMerchs(links);
  f.view.OnVDataLinkMerchsUpdate(f.q.stock);
  EXPECT_EQ(f.view.GetLinkList().GetSize(), 45);
  // Adds up the links actually drawn in the cells of rows 20 to 22, as a check on the first and
  // last index.
  auto items = [&] {
    int n = 0;
    for (int r = 20; r <= 22; ++r)
      if (auto* c = dynamic_cast<CGridCellComplex*>(f.view.GetGrid().GetCell(r, 1))) n += c->GetItemCount();
    return n;
  };
  EXPECT_EQ(f.view.GetFirstLink(), 0);
  // Both ends are inclusive: 0 to 41 makes 42 links, which is a full page.
  EXPECT_EQ(f.view.GetLastLink(), 41);
  EXPECT_EQ(items(), 42);
  // The user turns the pages by clicking "前页" (21,0) and "后页" (22,0): a press and a release on the grid.
  auto click = [&](int row) {
    CRect cell;
    ASSERT_TRUE(f.view.GetGrid().GetCellRect(row, 0, &cell));
    QWidget* w = f.view.GetGrid().GetWidget();
    const QPoint at(cell.CenterPoint().x, cell.CenterPoint().y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The release carries no pressed buttons, as a real one would, and the position is given
      // both in the widget and on the screen.
      QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &e);
    }
  };
  const COLORREF active = f.view.GetIoViewColor(ESCOtherFilds);
  // "前页" reads as a button on every page, the first included; "后页" greys on the last page.
  struct Step
  {
    int clicked;  // 0: none
    int first, last;
    bool nextActive;
  };
  // The last page is kept full rather than starting at 42: 45 - 42 = 3, so it shows 3 to 44. A
  // second click forward changes nothing, and neither does a click back on the first page.
  const Step steps[] = {{0, 0, 41, true}, {22, 3, 44, false}, {22, 3, 44, false}, {21, 0, 41, true}, {21, 0, 41, true}};
  for (const Step& s : steps) {
    if (s.clicked) click(s.clicked);
    EXPECT_EQ(f.view.GetFirstLink(), s.first) << s.clicked;
    EXPECT_EQ(f.view.GetLastLink(), s.last) << s.clicked;
    EXPECT_EQ(items(), 42);
    EXPECT_EQ(f.view.GetGrid().GetCell(21, 0)->GetTextClr(), active) << s.clicked;
    EXPECT_EQ(f.view.GetGrid().GetCell(22, 0)->GetTextClr() == active, s.nextActive) << s.clicked;
  }
}

// Checks what the page asks for when its merchandise changes, which changes it ignores, and the
// label at the end of the day.
TEST(SingleReportEx, RequestsAndMerchandiseRules)
{
  CSrxFixture f;
  f.Create();
  f.q.manager.requests.clear();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // A set, because only the kinds of request matter here, not their order or number.
  std::set<int> types;
  for (const auto& r : f.q.manager.requests) types.insert(r.type);
  for (int type : {ECTReqRealtimePrice, ECTReqMerchTimeSales, ECTReqRealtimeLevel2, ECTReqPublicFile,
                   ECTReqLinkMerch, ECTReqOddLot, ECTReqFreeText, ECTReqMerchSummary})
    EXPECT_TRUE(types.count(type)) << type;
  // The broker list is asked while the hub has none.
  EXPECT_TRUE(f.q.Sent(ECTReqBroker).empty());
  f.q.hub.GetBrokerTable().GetBrokers().clear();
  // The fixture has loaded a broker list, so none was requested so far. Emptying the table and
  // loading a list without brokers makes the hub count as having none.
  f.q.hub.GetBrokerTable().LoadBrokerList("<r><l/></r>");
  f.view.ForceRequestViewData();
  EXPECT_EQ(f.q.Sent(ECTReqBroker).size(), 1u);
  // The indices are attended with the page's merchandise.
  EXPECT_TRUE(f.view.IsAttendData(f.q.hsi, 8));
  EXPECT_TRUE(f.view.IsAttendData(f.q.hscei, 8));
  // The same merchandise sends nothing; one without flag 0x100 changes nothing.
  f.q.manager.requests.clear();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  EXPECT_TRUE(f.q.manager.requests.empty());
  // Zero clears flag 0x100 along with the rest.
  f.q.underlying->m_iInt8 = 0;
  f.view.OnVDataMerchChanged(2002, L"00005", f.q.underlying);
  EXPECT_EQ(f.view.GetMerch(), f.q.stock);
  // Timer 2 writes the day-end label once.
  EXPECT_EQ(f.Text(5, 0), CString(L"成交价"));
  f.q.hub.SetServerTimeForTest(At(16, 5));
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSingleReportDay));
  EXPECT_EQ(f.Text(5, 0), CString(L"收盘价"));
  // A foreign text put in the label cell shows whether the next tick writes again; it must
  // survive.
  f.view.GetGrid().SetItemText(5, 0, L"x");
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSingleReportDay));
  EXPECT_EQ(f.Text(5, 0), CString(L"x"));
}

// The menu's check mark must follow the names setting each time the menu is built.
TEST(SingleReportEx, MenuChecksNames)
{
  CSrxFixture f;
  f.Create();
  f.frame.owner = &f.host;
  UINT state = 0;
  int count = 0;
  // The hook stands in for the popup menu and looks at it instead of showing it. Returning 0 means
  // no command was chosen, so the names setting changes only through the explicit toggle.
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    count = menu.GetMenuItemCount();
    state = menu.GetMenuState(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
    return 0;
  });
  f.view.ShowQuoteMenu(CPoint(5, 5));
  EXPECT_EQ(count, 13);
  EXPECT_FALSE(state & MF_CHECKED);
  f.view.ToggleBrokerNames();
  f.view.ShowQuoteMenu(CPoint(5, 5));
  EXPECT_TRUE(state & MF_CHECKED);
}

// Saves a page to XML, loads it into a second page with its own hub, and then tries altered
// elements.
TEST(SingleReportEx, ElementsAndDefault)
{
  CSrxFixture f;
  // A small view, so that both scroll bars have a range in which positions 4 and 3 are possible.
  f.Create(CRect(0, 0, 300, 200));
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.view.ToggleBrokerNames();
  f.view.GetVertBar().SetScrollPos(4, FALSE);
  f.view.GetHorzBar().SetScrollPos(3, FALSE);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* e = doc.RootElement();
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewSingleReportEx");
  // The value follows IsShowBrokerNumbers, so it is "0" when names are shown, opposite to what the
  // attribute's name suggests.
  EXPECT_STREQ(e->Attribute("showname"), "0");
  EXPECT_STREQ(e->Attribute("scrollx"), "3");
  EXPECT_STREQ(e->Attribute("scrolly"), "4");

  CSrxFixture g;
  g.Create(CRect(0, 0, 300, 200));
  // The page's fonts become the face store's current fonts.
  CFaceScheme store;
  store.Init(nullptr);
  // A copy, so that only the height of this one font differs from the page's own.
  LOGFONT big = *f.view.GetIoViewFont(0);
  big.lfHeight = -27;
  f.view.SetIoViewFont(0, big);
  TiXmlDocument withFonts;
  withFonts.Parse(platform::WideToUtf8(f.view.ToXml().GetString()).c_str());
  ASSERT_FALSE(withFonts.Error());
  EXPECT_TRUE(g.view.FromXml(withFonts.RootElement()));
  T_SysFont current[ESFCount];
  store.GetCurFonts(current);
  EXPECT_EQ(current[0].lfHeight, -27);
  EXPECT_EQ(current[1].lfHeight, g.view.GetIoViewFont(1)->lfHeight);
  // e belongs to doc, which must stay alive as long as the element is used and altered below.
  EXPECT_TRUE(g.view.FromXml(e));
  // The merchandise is found by code and market in the second page's own hub; comparing with the
  // first fixture's pointer would fail.
  EXPECT_EQ(g.view.GetMerch(), g.q.stock);
  EXPECT_FALSE(g.view.IsShowBrokerNumbers());
  EXPECT_EQ(g.view.GetHorzBar().GetScrollPos(), 3);
  EXPECT_EQ(g.view.GetVertBar().GetScrollPos(), 4);
  // Positions beyond the bar's range are kept inside it.
  e->SetAttribute("scrollx", "99999");
  EXPECT_TRUE(g.view.FromXml(e));
  int lo = 0, hi = 0;
  g.view.GetHorzBar().GetScrollRange(&lo, &hi);
  // Guards the next check: clamping is proved only if the range really ends below the requested
  // position.
  EXPECT_LT(hi, 99999);
  EXPECT_EQ(g.view.GetHorzBar().GetScrollPos(), hi);
  // A code with a quote and an ampersand survives the round trip.
  g.view.OnVDataMerchChanged(-1, L"", nullptr);
  TiXmlElement odd("IoView");
  odd.SetAttribute("IoViewType", "IoViewSingleReportEx");
  odd.SetAttribute("MerchCode", "A\"&B");
  // The attribute is spelled "MakretId" in the element format, here and in the default XML.
  // Changing the spelling on one side alone would break loading.
  odd.SetAttribute("MakretId", "2002");
  EXPECT_TRUE(g.view.FromXml(&odd));
  TiXmlDocument back;
  back.Parse(platform::WideToUtf8(g.view.ToXml().GetString()).c_str());
  ASSERT_FALSE(back.Error());
  EXPECT_STREQ(back.RootElement()->Attribute("MerchCode"), "A\"&B");
  // A page file naming a merchandise without flag 0x100 leaves the page empty rather than showing it.
  g.q.underlying->m_iInt8 = 0;
  TiXmlElement foreign("IoView");
  foreign.SetAttribute("IoViewType", "IoViewSingleReportEx");
  foreign.SetAttribute("MerchCode", "00005");
  foreign.SetAttribute("MakretId", "2002");
  // Loading reports success even though no merchandise is taken: the element type is right, and
  // only the merchandise is refused.
  EXPECT_TRUE(g.view.FromXml(&foreign));
  EXPECT_EQ(g.view.GetMerch(), nullptr);
  // Another type is refused.
  e->SetAttribute("IoViewType", "IoViewSimpleReport");
  EXPECT_FALSE(g.view.FromXml(e));

  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(f.view.GetDefaultXML().GetString()).c_str());
  ASSERT_FALSE(def.Error());
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewSingleReportEx");
  // A new page starts with market -1, the same value used above to clear a page.
  EXPECT_STREQ(def.RootElement()->Attribute("MakretId"), "-1");
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(33374)->m_pIoViewClass, RUNTIME_CLASS(CIoViewSingleReportEx));
}

// Saves pictures for viewing by eye and checks a few areas by counting pixels of known colours.
TEST(SingleReportEx, Pictures)
{
  CSrxFixture f;
  f.Create(CRect(0, 0, 1000, 600));
  // A fixed separator colour, which the line under the broker title is searched for at the end of
  // the test.
  f.view.SetIoViewColor(ESCSeparator, RGB(200, 200, 200));
  f.q.SetTicks(f.q.stock, {{At(14, 0), 402.2f, 1000, 5}, {At(14, 1), 402.4f, 25000, 3}});
  f.q.hsi->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  f.q.hsi->m_pRealtimePrice->m_fPriceNew = 20150.5f;
  f.q.hsi->m_pRealtimePrice->m_fPricePrevClose = 20100.0f;
  f.q.hsi->m_StrName = L"恒生指数";
  f.q.hscei->m_StrName = L"国企指数";
  f.q.stock->SetFreeText(L"公司公布中期业绩，纯利按年增长百分之二十");
  f.q.stock->SetSummary(L"本公司主要从事互联网增值服务、网络广告及金融科技业务，并拥有多个社交平台及大量用户群体。");
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetQueues(30, 40);
  f.view.OnVDataRealtimeLevel2Update(f.q.stock);
  CArray<CMerch*, CMerch*> links;
  for (int i = 0; i < 20; ++i) links.Add(f.q.warrant);
  f.q.stock->SetLinkMerchs(links);
  f.view.OnVDataLinkMerchsUpdate(f.q.stock);
  iotest::DrainPosted();
  QImage image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("single-report-stock.png"));
  CRect bid, ask, row1;
  f.view.GetGrid().GetCellRect(8, 3, &bid);
  f.view.GetGrid().GetCellRect(8, 4, &ask);
  // Text edges blend into the background, so only a few pixels of the pure colour are asked for.
  EXPECT_GT(CountColour(image, bid, RGB(255, 80, 80)), 5);
  EXPECT_GT(CountColour(image, ask, RGB(80, 255, 80)), 5);
  // A dotted line under row 1.
  f.view.GetGrid().GetCellRect(1, 2, &row1);
  // Three pixels high, to catch the line just above or on the cell's lower edge.
  CRect under(row1.left, row1.bottom - 2, row1.right, row1.bottom + 1);
  const COLORREF line = f.view.GetIoViewColor(2);  // the border colour of report cells
  const int dots = CountColour(image, under, line);
  // No line would give about 0 matches and a solid one about the full width. Between a quarter and
  // three quarters of the width leaves room for the dot spacing.
  EXPECT_GT(dots, row1.Width() / 4);
  EXPECT_LT(dots, row1.Width() * 3 / 4);  // dotted, not solid
  // The merged name block is drawn once: its text appears a single time across columns 4-8.
  CRect name;
  f.view.GetGrid().GetCellRect(0, 4, &name);
  // For a merged owner GetCellRect must give the whole block, so its width exceeds that of its own
  // column.
  EXPECT_GE(name.Width(), f.view.GetGrid().GetColumnWidth(4) * 2);

  // The warrant layout.
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  iotest::DrainPosted();
  f.view.GetWidget()->grab().toImage().save(TestImagePath("single-report-warrant.png"));

  // The broker view: title band and the dotted line under it.
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetBrokerLists();
  f.view.EnterBrokerMode(11);
  iotest::DrainPosted();
  image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("single-report-broker.png"));
  const CRect title = f.view.GetBrokerTitleRect();
  // One pixel row directly below the title band, where the dotted line is expected.
  EXPECT_GT(CountColour(image, CRect(title.left, title.bottom, title.right, title.bottom + 1), RGB(200, 200, 200)), 20);
  EXPECT_GT(CountColour(image, CRect(title.left, title.top, title.right, title.top + f.view.GetTitleHeight()),
                        RGB(230, 230, 230)),
            5);
  EXPECT_EQ(image.pixelColor(2, 2), RGB(0, 0, 0));
}

}  // namespace
