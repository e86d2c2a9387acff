// The painted quote page against a hub over a recording market-data manager: layout and font fitting, the quote
// grid's texts, the queues and the broker view, the painted panel and its link pages, menu, element, pictures.
#include "ioview/quote/IoViewSingleReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommBase.h"
#include "model/MmiCommExtend.h"
#include "model/RealtimeLevel2.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

using quotetest::At;
using quotetest::CountColour;

constexpr const char* kSsrBrokerList =
    "<r><l>"
    "<b c=\"1\" s=\"11\" n=\"中银\" nf=\"中银国际\" tw=\"中銀\" twf=\"中銀國際\" en=\"BOCI\" enf=\"BOCI Securities\"/>"
    "<b c=\"2\" s=\"22\" n=\"汇丰\" en=\"HSBC\"/>"
    "</l></r>";

struct CSsrFixture
{
  CSsrFixture()
  {
    CFaceScheme::SetLogPixelsYSource([] { return 96; });
    store = std::make_unique<CFaceScheme>();
    view.SetViewData(&q.hub);
    q.hub.GetBrokerTable().LoadBrokerList(kSsrBrokerList);
  }
  ~CSsrFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CFaceScheme::SetLogPixelsYSource(nullptr);
  }
  // The view at the size, its fonts from 16 pixels down (font 0 16, 1 14, 2 12, 3 16) and laid out.
  void Create(const CRect& rc = CRect(0, 0, 900, 560))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    quotetest::SetQuoteTestFace(view);
    const int heights[ESFCount] = {-16, -14, -12, -16};
    for (int i = 0; i < ESFCount; ++i) {
      LOGFONT font = *view.GetIoViewFont(i);
      font.lfHeight = heights[i];
      view.SetIoViewFont(i, font);
    }
    view.MeasureLineHeights();
    view.BuildLabels();
    view.RecalcLayout(0);
    iotest::DrainPosted();
  }
  void Resize(int cx, int cy)
  {
    CRect rc(0, 0, cx, cy);
    host.ClientToScreen(&rc);
    view.MoveWindow(&rc);
    iotest::DrainPosted();
  }
  CSize Extent(int font, const CString& text)
  {
    CClientDC dc(&view);
    CFont* old = dc.SelectObject(view.GetIoViewFontObject(font));
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return size;
  }
  CString Text(int row, int col) { return view.GetQuoteGrid().GetItemText(row, col); }
  CIoViewSingleReport::T_PanelTexts Panel()
  {
    CIoViewSingleReport::T_PanelTexts texts;
    CClientDC dc(&view);
    view.BuildPanelTexts(&dc, texts);
    return texts;
  }
  // Queue entries: every fifth a separator of 2 spreads, the others brokers 11 and 22 in turn.
  void SetQueues(int buyCount, int sellCount)
  {
    auto queue = std::make_unique<CRealtimeLevel2>();
    auto fill = [](CBrokerNodeArray& side, int n) {
      for (int i = 0; i < n; ++i) {
        T_BrokerNode node;
        node.m_iType = i % 5 == 4 ? 1 : 0;
        node.m_iValue = i % 5 == 4 ? 2 : (i % 2 == 0 ? 11 : 22);
        side.Add(node);
      }
    };
    fill(queue->m_aBrokerQueue1, buyCount);
    fill(queue->m_aBrokerQueue2, sellCount);
    q.stock->m_pBrokerQueue = std::move(queue);
    view.OnVDataRealtimeLevel2Update(q.stock);
  }
  // The queue rectangles for a buy queue of the given width and height (the sell queue alike).
  void SetQueueSize(int width, int height)
  {
    const CRect header = view.GetHeaderRect();
    const int h = view.GetHeaderLineHeight();
    // R.width − half = 2 × (width + 2): the buy queue is width wide.
    const int half = 400;
    view.SplitQuoteArea(CRect(0, header.top, half + 2 * (width + 2), header.bottom + 3 * h + height), half);
  }
  void SetLinks(int n)
  {
    CArray<CMerch*, CMerch*> links;
    for (int i = 0; i < n; ++i) links.Add(q.warrant);
    q.stock->SetLinkMerchs(links);
    view.OnVDataLinkMerchsUpdate(q.stock);
  }

  struct CMenuFrame : iotest::CFakeFrame
  {
    CWnd* GetMainFrameWnd() override { return owner; }
    CWnd* owner = nullptr;
  } frame;
  quotetest::CQuoteHub q;
  std::unique_ptr<CFaceScheme> store;
  CWnd host;
  CIoViewSingleReport view;
};

TEST(SingleReport, LayoutNeedsRoomInsideTheMargins)
{
  CSsrFixture f;
  f.Create(CRect(0, 0, 10, 300));
  EXPECT_TRUE(f.view.GetHeaderRect().IsRectEmpty());
  EXPECT_TRUE(f.view.GetQuoteRect().IsRectEmpty());
  f.Resize(11, 300);
  EXPECT_EQ(f.view.GetHeaderRect().Width(), 1);
}

TEST(SingleReport, SplittingTheQuoteArea)
{
  CSsrFixture f;
  f.Create();
  const CRect header = f.view.GetHeaderRect(), bottom = f.view.GetBottomRect();
  const int h = f.view.GetHeaderLineHeight(), b = f.view.GetBottomLineHeight();
  EXPECT_EQ(header, CRect(5, 0, 895, 2 * h));
  EXPECT_EQ(bottom, CRect(5, 560 - 6 * b, 895, 560));
  f.view.SplitQuoteArea(CRect(5, 0, 895, 560), 445);
  EXPECT_EQ(f.view.GetQuoteRect(), CRect(5, 2 * h, 450, bottom.top));
  EXPECT_EQ(f.view.GetInfoRect(), CRect(450, 2 * h, 895, 5 * h));
  EXPECT_EQ(f.view.GetBuyQueueRect(), CRect(452, 5 * h, 672, bottom.top));
  EXPECT_EQ(f.view.GetSellQueueRect(), CRect(674, 5 * h, 895, bottom.top));
}

TEST(SingleReport, WindowTooLowForTheInformationLinesLosesTheBottomAndKeepsItsFonts)
{
  CSsrFixture f;
  f.Create();
  const int h = f.view.GetHeaderLineHeight(), b = f.view.GetBottomLineHeight();
  const LONG font = f.view.GetIoViewFont(0)->lfHeight;
  f.Resize(300, 5 * h + 6 * b - 1);
  EXPECT_TRUE(f.view.GetBottomRect().IsRectEmpty());
  EXPECT_EQ(f.view.GetQuoteRect().bottom, 5 * h + 6 * b - 1);
  EXPECT_EQ(f.view.GetBuyQueueRect().bottom, 5 * h + 6 * b - 1);
  EXPECT_FALSE(f.view.CanZoomInFont());
  EXPECT_EQ(f.view.GetIoViewFont(0)->lfHeight, font);
}

TEST(SingleReport, FontsShrinkToNinePixelsAndStop)
{
  CSsrFixture f;
  f.Create(CRect(0, 0, 200, 700));
  // Queue rectangles this narrow never hold four columns: the fonts step down to 7 points (9 pixels) and stop.
  EXPECT_FALSE(f.view.IsQuoteGridFit());
  EXPECT_EQ(f.view.GetIoViewFont(0)->lfHeight, -9);
  EXPECT_FALSE(f.view.CanZoomOutFont());
  EXPECT_EQ(f.view.StepFonts(0), 0);
  // Wide again: the fonts start from 16 pixels and end where the grid fits.
  f.Resize(1100, 700);
  EXPECT_TRUE(f.view.IsQuoteGridFit());
  EXPECT_LT(f.view.GetIoViewFont(0)->lfHeight, -9);
}

TEST(SingleReport, TradeVolumeColumnIsCutToTheTextOfTenThousand)
{
  CSsrFixture f;
  f.Create();
  CGridCtrlSys& g = f.view.GetQuoteGrid();
  const int t = f.Extent(0, L"10000").cx;
  EXPECT_EQ(g.GetColumnWidth(1), t);
  // What column 1 gave up went to the bid and ask columns: the five columns still fill the quote rectangle.
  int total = 0;
  for (int c = 0; c < 5; ++c) total += g.GetColumnWidth(c);
  EXPECT_NEAR(total, f.view.GetQuoteRect().Width(), 1);
  EXPECT_GT(g.GetColumnWidth(3), g.GetColumnWidth(0));
}

TEST(SingleReport, QuoteCellTexts)
{
  CSsrFixture f;
  f.Create();
  CTick special, atBid, atAsk;
  f.q.SetTicks(f.q.stock, {{At(15, 59, -1), 400.0f, 500, 5},
                           {At(14, 0), 402.2f, 1000, 5},
                           {At(14, 1), 402.4f, 25000, 5},
                           {At(14, 2), 402.0f, 300, 3}});
  auto& ticks = f.q.stock->m_pTimeSales->m_aTicks;
  ticks[1].m_iTradeKind = 1;
  ticks[2].m_iTradeKind = 2;
  ticks[3].m_iTradeKind = 1;
  // Row 3 shows the record's own bid and ask, not the first levels.
  f.q.stock->m_pRealtimePrice->m_fBuyPrice = 402.0f;
  f.q.stock->m_pRealtimePrice->m_fSellPrice = 402.6f;
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.view.UpdateQuoteCells();
  struct Case
  {
    int row, col;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, 0, L"今日最高"},  {0, 2, L"405.000"},    {1, 2, L"398.200"},   {2, 2, L"400.000"},  {3, 2, L"402.400"},
      {6, 2, L"401.500"},   {7, 2, L"0.2/0.2"},     {0, 4, L"2.400  "},   {1, 4, L"0.600%  "}, {2, 4, L"卖出  "},
      {3, 3, L"402.000"},   {3, 4, L"402.600"},
      // Order counts: the bid side has no count above 99 (width 2), the ask side one of 100 (width 3).
      {4, 3, L"1000(   1)"}, {4, 4, L"2000(     3)"},
      // The latest trades from the trading day's newest back, the newest in row 11: "T" a special trade, "B" at
      // the bid, "A" at the ask; the rows go on with the tick of the day before.
      {11, 0, L"14:02T"},   {10, 0, L"14:01A"},     {9, 0, L"14:00B"},    {8, 0, L"15:59"},
      {11, 1, L"300"},      {11, 2, L"402.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Text(c.row, c.col), CString(c.text)) << c.row << "," << c.col;

  // Without a reference price there is no change yet.
  f.q.stock->m_pRealtimePrice->m_fPricePrevClose = 0;
  f.view.UpdateQuoteCells();
  EXPECT_EQ(f.Text(0, 4), CString(L"-  "));
  EXPECT_EQ(f.Text(1, 4), CString(L"  "));
  // Nor without a latest price.
  f.q.stock->m_pRealtimePrice->m_fPricePrevClose = 400.0f;
  f.q.stock->m_pRealtimePrice->m_fPriceNew = 0;
  f.view.UpdateQuoteCells();
  EXPECT_EQ(f.Text(0, 4), CString(L"-  "));
  EXPECT_EQ(f.Text(1, 4), CString(L"  "));
  // A merchandise without a price record leaves the cells as they were.
  f.q.stock->m_pRealtimePrice.reset();
  f.view.UpdateQuoteCells();
  EXPECT_EQ(f.Text(0, 2), CString(L"405.000"));
}

TEST(SingleReport, LatestTradeMarks)
{
  struct Case
  {
    int flag, kind, market;
    const wchar_t* mark;
  };
  const Case cases[] = {{5, 1, 2002, L"B"}, {5, 2, 2002, L"A"}, {5, 0, 2002, L""},
                        {3, 1, 2002, L"T"}, {3, 1, 1, L"B"},    {200, 2, 2003, L"A"}};
  for (const Case& c : cases) {
    CTick tick;
    tick.m_iFlag = c.flag;
    tick.m_iTradeKind = c.kind;
    EXPECT_EQ(CIoViewSingleReport::LatestTradeMark(tick, c.market), CString(c.mark)) << c.flag << "/" << c.kind;
  }
}

// The free text's first row holds a text shorter than 20 characters whole, else its first 19, in a narrow page as
// in a wide one; the second row the rest.
TEST(SingleReport, FreeTextFirstRowTakesNineteenCharactersWhateverItsWidth)
{
  const CString nineteen = L"一二三四五六七八九十一二三四五六七八九";
  const struct
  {
    CString text;
    int first;
  } texts[] = {{nineteen, 19}, {nineteen + L"尾", 19}, {nineteen + L"尾巴还长", 19}, {L"暂无停牌", 4}, {CString(), 0}};
  for (const int width : {900, 420})
  {
    CSsrFixture f;
    f.Create(CRect(0, 0, width, 560));
    f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
    for (const auto& t : texts) {
      SCOPED_TRACE(::testing::PrintToString(t.text) + " in " + std::to_string(width));
      f.q.stock->SetFreeText(t.text);
      f.view.OnVDataMerchNewsTitleUpdate(f.q.stock);
      EXPECT_EQ(f.Text(12, 0), t.text.Left(t.first));
      EXPECT_EQ(f.Text(13, 0), t.text.Mid(t.first));
    }
  }
}

TEST(SingleReport, QueueGridColumnsFollowTheWidth)
{
  CSsrFixture f;
  f.Create();
  const CSize number = f.Extent(0, L"12345");
  struct Case
  {
    double widths;  // of "12345"
    int columns;
  };
  const Case cases[] = {{4.5, 4}, {3.5, 2}, {2.2, 2}, {1.9, 1}, {0.5, 1}};
  for (const Case& c : cases) {
    f.SetQueueSize((int)(number.cx * c.widths), 12 * (number.cy + 3));
    f.view.AdjustQueueGrids();
    EXPECT_EQ(f.view.GetQueueGrid(TRUE).GetColumnCount(), c.columns) << c.widths;
    EXPECT_EQ(f.view.GetQueueGrid(FALSE).GetColumnCount(), c.columns) << c.widths;
    // Four columns hold at most ten rows.
    EXPECT_EQ(f.view.GetQueueGrid(TRUE).GetRowCount(), c.columns == 4 ? 10 : 12) << c.widths;
  }
  // Names are wider than numbers: the same rectangle holds fewer of them.
  f.SetQueueSize(number.cx * 4 + number.cx / 2, 12 * (number.cy + 3));
  f.view.AdjustQueueGrids();
  f.view.ToggleBrokerNames();
  EXPECT_EQ(f.view.GetQueueGrid(TRUE).GetColumnCount(), 2);
}

TEST(SingleReport, QueuesFillColumnByColumnAndEmptyTheRest)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  const CSize number = f.Extent(0, L"12345");
  f.SetQueueSize(number.cx * 5, 12 * (number.cy + 3));
  f.view.AdjustQueueGrids();
  CGridCtrlSys& buy = f.view.GetQueueGrid(TRUE);
  ASSERT_EQ(buy.GetColumnCount(), 4);
  ASSERT_EQ(buy.GetRowCount(), 10);
  f.SetQueues(40, 40);
  EXPECT_EQ(buy.GetItemText(9, 3), CString(L"-2s"));
  f.SetQueues(9, 9);
  // Nine entries in three rows: column 0 entries 0-2, column 1 entries 3-5 (4 a separator), column 2 entries 6-8.
  EXPECT_EQ(buy.GetItemText(0, 0), CString(L"0011"));
  EXPECT_EQ(buy.GetItemData(0, 0), 11);
  EXPECT_EQ(buy.GetItemText(1, 0), CString(L"0022"));
  EXPECT_EQ(buy.GetItemText(1, 1), CString(L"-2s"));
  EXPECT_EQ(buy.GetItemData(1, 1), -1);
  EXPECT_EQ(f.view.GetQueueGrid(FALSE).GetItemText(1, 1), CString(L"+2s"));
  EXPECT_EQ(buy.GetItemText(2, 2), CString(L"0011"));
  EXPECT_EQ(CString(buy.GetCell(2, 2)->GetTipText()), CString(L"中银国际"));
  // Column 3 and the rows below the third are emptied of the longer queue, and answer no broker.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 4; ++c) {
      if (r < 3 && c < 3) continue;
      EXPECT_EQ(buy.GetItemText(r, c), CString()) << r << "," << c;
      EXPECT_EQ(buy.GetItemData(r, c), -1) << r << "," << c;
    }
  // A double click on an emptied cell opens no broker view.
  f.view.OnQueueGridDblClick(TRUE, 5, 0);
  f.view.OnQueueGridDblClick(TRUE, 1, 1);
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  // Names and numbers change places.
  f.view.ToggleBrokerNames();
  f.view.AdjustQueueGrids();
  f.view.UpdateBrokerQueue(1);
  EXPECT_EQ(buy.GetItemText(0, 0), CString(L"中银国际"));
  EXPECT_EQ(CString(buy.GetCell(0, 0)->GetTipText()), CString(L"0011"));
}

TEST(SingleReport, BrokerViewEveryFifteenSecondsUntilLeft)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetQueues(9, 9);
  auto& brokers = f.q.hub.GetBrokerTable().GetBrokers();
  T_BrokerInfo& seat = brokers[1];
  seat.m_aBuyItems.RemoveAll();
  seat.m_aBuyItems.Add(T_BrokerBSItem{0, 3, 2003, L"12345"});
  seat.m_aBuyItems.Add(T_BrokerBSItem{1, 0, 0, L"2"});
  seat.m_aSellItems.RemoveAll();
  seat.m_aSellItems.Add(T_BrokerBSItem{0, 1, 2002, L"00005"});
  f.q.manager.requests.clear();
  CGridCtrlSys& queue = f.view.GetQueueGrid(TRUE);
  int row = -1, col = -1;
  for (int r = 0; r < queue.GetRowCount() && row < 0; ++r)
    for (int c = 0; c < queue.GetColumnCount(); ++c)
      if (queue.GetItemData(r, c) == 11) {
        row = r;
        col = c;
        break;
      }
  ASSERT_GE(row, 0);
  f.view.OnQueueGridDblClick(TRUE, row, col);
  ASSERT_EQ(f.view.GetBrokerMode(), 1);
  EXPECT_EQ(f.view.GetBrokerNumber(), 11);
  EXPECT_FALSE(f.view.GetQuoteGrid().IsWindowVisible());
  EXPECT_TRUE(f.view.GetBrokerGrid(TRUE).IsWindowVisible());
  ASSERT_EQ(f.q.Sent(ECTReqBrokerBuySell).size(), 1u);
  const auto* request = dynamic_cast<const CMmiReqBrokerBuySell*>(f.q.Sent(ECTReqBrokerBuySell)[0].req.get());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->m_aBrokerIds[0], 11);
  EXPECT_EQ(request->m_aMarketIds[0], 2002);
  const auto timers = platform::GetWindowTimers(f.view.GetSafeHwnd());
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].elapse, 15000u);
  // The lists: a count after the code, a separator signed by its side.
  CGridCtrlSys& list = f.view.GetBrokerGrid(TRUE);
  EXPECT_EQ(list.GetItemText(0, 0), CString(L"12345-3"));
  EXPECT_EQ(list.GetItemText(1, 0), CString(L"-2s"));
  EXPECT_EQ(f.view.GetBrokerTitle(), CString(L"[0011 - 中银国际]"));
  // Each tick of the timer asks again.
  for (int tick = 2; tick <= 3; ++tick) {
    ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSingleReportBrokerList));
    EXPECT_EQ((int)f.q.Sent(ECTReqBrokerBuySell).size(), tick);
  }
  // An emptied list cell or a separator does nothing.
  f.view.OnBrokerGridDblClick(TRUE, 5, 2);
  f.view.OnBrokerGridDblClick(TRUE, 1, 0);
  EXPECT_EQ(f.view.GetBrokerMode(), 1);
  // Esc leaves; the timer goes with the broker view.
  MSG esc{};
  esc.hwnd = f.view.GetSafeHwnd();
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;
  EXPECT_TRUE(f.view.PreTranslateMessage(&esc));
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  EXPECT_EQ(f.view.GetBrokerNumber(), -1);
  EXPECT_TRUE(f.view.GetQuoteGrid().IsWindowVisible());
  EXPECT_FALSE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSingleReportBrokerList));
  EXPECT_EQ(f.q.Sent(ECTReqBrokerBuySell).size(), 3u);
  EXPECT_FALSE(f.view.PreTranslateMessage(&esc));

  // A listed merchandise with a count is found by its plain code: the page follows it.
  f.view.OnQueueGridDblClick(TRUE, row, col);
  ASSERT_EQ(f.view.GetBrokerMode(), 1);
  f.view.OnBrokerGridDblClick(TRUE, 0, 0);
  EXPECT_EQ(f.view.GetBrokerMode(), 0);
  EXPECT_EQ(f.view.GetMerch(), f.q.warrant);
}

TEST(SingleReport, RequestsAndMerchandiseRules)
{
  CSsrFixture f;
  f.Create();
  // The hub passes on the broker list and the spread table only while it has none: it has neither here.
  f.q.hub.GetBrokerTable().GetBrokers().clear();
  f.q.hub.GetBrokerTable().LoadBrokerList("<r><l/></r>");
  f.q.manager.requests.clear();
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  const std::vector<int> ten = {ECTReqRealtimePrice, ECTReqMerchTimeSales, ECTReqSpreatTable, ECTReqRealtimeLevel2,
                                ECTReqPublicFile,    ECTReqLinkMerch,      ECTReqOddLot,      ECTReqFreeText,
                                ECTReqMerchSummary,  ECTReqBroker};
  auto types = [&] {
    std::vector<int> out;
    for (const auto& r : f.q.manager.requests) out.push_back(r.type);
    return out;
  };
  EXPECT_EQ(types(), ten);
  f.q.manager.requests.clear();
  f.view.ForceRequestViewData();
  EXPECT_EQ(types(), ten);
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // The merchandise already shown, and one no quote page takes, send nothing.
  f.q.manager.requests.clear();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.q.hsi->m_iInt8 = 0;
  f.view.OnVDataMerchChanged(2005, L"HSI", f.q.hsi);
  EXPECT_TRUE(f.q.manager.requests.empty());
  EXPECT_EQ(f.view.GetMerch(), f.q.stock);
  // The attend list: the merchandise with public file, time-and-sales, price, level 2 and ticks.
  ASSERT_EQ(f.view.GetSmartAttendMerchs().GetSize(), 1);
  EXPECT_EQ(f.view.GetSmartAttendMerchs()[0].m_iDataServiceTypes, 61);

  // A warrant page: its first link is the underlying, whose finance record and price are asked for.
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  EXPECT_FALSE(f.view.IsStockPage());
  f.q.manager.requests.clear();
  CArray<CMerch*, CMerch*> links;
  links.Add(f.q.underlying);
  f.q.warrant->SetLinkMerchs(links);
  f.view.OnVDataLinkMerchsUpdate(f.q.warrant);
  EXPECT_EQ(f.view.GetUnderlying(), f.q.underlying);
  EXPECT_EQ(types(), (std::vector<int>{ECTReqPublicFile, ECTReqRealtimePrice}));
  ASSERT_FALSE(f.q.manager.requests[1].keys.empty());
  EXPECT_EQ(f.q.manager.requests[1].keys[0].m_StrCode, CString(L"00005"));
  // A stock page keeps only the warrants of markets 2003 and 2004.
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  links.RemoveAll();
  links.Add(f.q.hsi);
  links.Add(f.q.warrant);
  links.Add(f.q.underlying);
  f.q.stock->SetLinkMerchs(links);
  f.view.OnVDataLinkMerchsUpdate(f.q.stock);
  ASSERT_EQ(f.view.GetLinkList().GetSize(), 1);
  EXPECT_EQ(f.view.GetLinkList()[0], f.q.warrant);
}

TEST(SingleReport, PanelHeaderAndInformationLines)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  auto texts = f.Panel();
  EXPECT_NE(texts.Find(L"10/03/2026"), nullptr);
  EXPECT_NE(texts.Find(L"700"), nullptr);
  EXPECT_EQ(texts.Find(L"00700"), nullptr);
  EXPECT_NE(texts.Find(L"HKD"), nullptr);
  EXPECT_NE(texts.Find(L"  市盈值（百万元）: 3850000.000"), nullptr);  // millions, with the price decimals
  ASSERT_NE(texts.Find(L"买卖单位"), nullptr);
  const int lotLabel = texts.Find(L"买卖单位")->m_Rect.left;
  const CRect header = f.view.GetHeaderRect();
  EXPECT_EQ(lotLabel, header.left + 3 * (header.Width() / 5));
  EXPECT_EQ(texts.Find(L"买入经纪编号")->m_Colour, f.view.GetIoViewColor(ESCBuyBrokerage));
  // A name wider than its fifth pushes the lot size's label right.
  f.q.stock->m_StrName = L"一个非常非常非常非常非常非常长的公司名称控股有限公司";
  texts = f.Panel();
  EXPECT_GT(texts.Find(L"买卖单位")->m_Rect.left, lotLabel);
  // Without a finance record the first line is the label alone.
  f.q.stock->m_pFinanceData.reset();
  texts = f.Panel();
  EXPECT_NE(texts.Find(L"  市盈值（百万元）:"), nullptr);
  EXPECT_NE(texts.Find(L"  市盈率（倍）: "), nullptr);
}

TEST(SingleReport, QueueCaptionsAreCutAlike)
{
  CSsrFixture f;
  f.Create();
  CClientDC dc(&f.view);
  CFont* old = dc.SelectObject(f.view.GetIoViewFontObject(0));
  struct Case
  {
    int width;
    const wchar_t* buy;
    const wchar_t* sell;
  };
  const Case cases[] = {{(int)dc.GetTextExtent(CString(L"买入经纪编号")).cx, L"买入经纪编号", L"卖出经纪编号"},
                        {(int)dc.GetTextExtent(CString(L"买入经纪")).cx, L"买入经纪", L"卖出经纪"},
                        {(int)dc.GetTextExtent(CString(L"买入经纪")).cx - 1, L"买入", L"卖出"},
                        {(int)dc.GetTextExtent(CString(L"买入")).cx - 1, L"买", L"卖"},
                        {1, L"买", L"卖"}};
  for (const Case& c : cases) {
    CString buy, sell;
    f.view.FitQueueCaptions(&dc, c.width, buy, sell);
    EXPECT_EQ(buy, CString(c.buy)) << c.width;
    EXPECT_EQ(sell, CString(c.sell)) << c.width;
  }
  dc.SelectObject(old);
}

TEST(SingleReport, LinkPagesOfEighteen)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  const int cx = f.Extent(0, L"123456").cx;
  const CRect bottom = f.view.GetBottomRect();
  ASSERT_FALSE(bottom.IsRectEmpty());
  const CRect area(200, bottom.top + 3 * f.view.GetBottomLineHeight(), 200 + 6 * cx + cx / 2, bottom.bottom);
  auto shown = [&] {
    int n = 0;
    for (int i = 0; i < f.view.GetLinkCells().GetSize(); ++i) n += f.view.GetLinkCells()[i].m_pMerch ? 1 : 0;
    return n;
  };
  struct Case
  {
    int count;
    bool next;  // turn to the next page (else the previous one)
    int first, cells;
    bool prevButton, nextButton;
  };
  const Case cases[] = {{30, false, 0, 18, false, true}, {30, true, 18, 12, true, false},
                        {30, false, 0, 18, false, true}, {36, true, 18, 18, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    if (f.view.GetLinkList().GetSize() != c.count) {
      f.SetLinks(c.count);
      f.view.SetLinkArea(CRect());
      f.view.SetLinkArea(area);
      EXPECT_EQ(f.view.GetLinkPageSize(), 18);
      EXPECT_EQ(f.view.GetFirstLink(), 0);
    }
    if (c.next || f.view.GetFirstLink() > 0) f.view.TurnLinkPage(!c.next);
    EXPECT_EQ(f.view.GetFirstLink(), c.first);
    EXPECT_EQ(shown(), c.cells);
    EXPECT_EQ(!f.view.GetPrevButton().IsRectEmpty(), c.prevButton);
    EXPECT_EQ(!f.view.GetNextButton().IsRectEmpty(), c.nextButton);
  }
  // Cells in three rows of six; the hand over a cell and over a button, the arrow elsewhere.
  f.view.TurnLinkPage(TRUE);
  const CRect cell = f.view.GetLinkCells()[7].m_Rect;
  EXPECT_EQ(cell.top, area.top + f.view.GetBottomLineHeight());
  EXPECT_EQ(f.view.LinkMerchFromPoint(cell.CenterPoint()), f.q.warrant);
  EXPECT_TRUE(f.view.IsHandAt(cell.CenterPoint()));
  EXPECT_TRUE(f.view.IsHandAt(f.view.GetNextButton().CenterPoint()));
  EXPECT_FALSE(f.view.IsHandAt(CPoint(area.left - 3, area.top - 3)));
  MSG move{};
  move.hwnd = f.view.GetSafeHwnd();
  move.message = WM_MOUSEMOVE;
  move.lParam = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
  EXPECT_FALSE(f.view.PreTranslateMessage(&move));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
  move.lParam = MAKELPARAM(2, 2);
  f.view.PreTranslateMessage(&move);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
  // A press on "后页" turns the page and is let through; a double click on a cell follows its merchandise.
  MSG press{};
  press.hwnd = f.view.GetSafeHwnd();
  press.message = WM_LBUTTONDOWN;
  press.lParam = MAKELPARAM(f.view.GetNextButton().CenterPoint().x, f.view.GetNextButton().CenterPoint().y);
  EXPECT_FALSE(f.view.PreTranslateMessage(&press));
  EXPECT_EQ(f.view.GetFirstLink(), 18);
  MSG twice = move;
  twice.message = WM_LBUTTONDBLCLK;
  twice.lParam = MAKELPARAM(2, 2);
  EXPECT_FALSE(f.view.PreTranslateMessage(&twice));
  twice.lParam = MAKELPARAM(f.view.GetLinkCells()[0].m_Rect.CenterPoint().x, f.view.GetLinkCells()[0].m_Rect.CenterPoint().y);
  EXPECT_TRUE(f.view.PreTranslateMessage(&twice));
  EXPECT_EQ(f.view.GetMerch(), f.q.warrant);
}

TEST(SingleReport, LinkAreaNarrowerThanACodeHoldsNoCell)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.SetLinks(5);
  const int cx = f.Extent(0, L"123456").cx;
  f.view.SetLinkArea(CRect(100, 400, 100 + cx - 1, 460));
  EXPECT_EQ(f.view.GetLinkCells().GetSize(), 0);
  f.view.SetLinkArea(CRect(100, 400, 100 + cx, 460));
  EXPECT_EQ(f.view.GetLinkCells().GetSize(), 3);
}

TEST(SingleReport, MenuChecksNamesFromTheFlag)
{
  CSsrFixture f;
  f.Create();
  f.frame.owner = &f.host;
  UINT state = 0;
  int count = 0, shown = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    ++shown;
    count = menu.GetMenuItemCount();
    state = menu.GetMenuState(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
    return 0;
  });
  MSG right{};
  right.hwnd = f.view.GetSafeHwnd();
  right.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view.PreTranslateMessage(&right));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(count, 13);
  EXPECT_FALSE(state & MF_CHECKED);
  f.view.ToggleBrokerNames();
  f.view.ShowQuoteMenu(CPoint(5, 5));
  EXPECT_TRUE(state & MF_CHECKED);
}

TEST(SingleReport, ElementsAndDefault)
{
  CSsrFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.view.ToggleBrokerNames();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(f.view.ToXml().GetString()).c_str());
  ASSERT_FALSE(doc.Error());
  TiXmlElement* e = doc.RootElement();
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewSingleReport");
  EXPECT_STREQ(e->Attribute("MerchCode"), "00700");
  EXPECT_STREQ(e->Attribute("MakretId"), "2002");
  EXPECT_STREQ(e->Attribute("showname"), "0");

  CSsrFixture g;
  g.Create();
  ASSERT_TRUE(g.view.FromXml(e));
  EXPECT_EQ(g.view.GetMerch(), g.q.stock);
  EXPECT_FALSE(g.view.IsShowBrokerNumbers());
  // Without "showname" the flag stays; another type is refused and changes nothing.
  e->RemoveAttribute("showname");
  e->SetAttribute("MerchCode", "12345");
  e->SetAttribute("MakretId", "2003");
  ASSERT_TRUE(g.view.FromXml(e));
  EXPECT_EQ(g.view.GetMerch(), g.q.warrant);
  EXPECT_FALSE(g.view.IsShowBrokerNumbers());
  e->SetAttribute("IoViewType", "IoViewSingleReportEx");
  e->SetAttribute("MerchCode", "00700");
  EXPECT_FALSE(g.view.FromXml(e));
  EXPECT_EQ(g.view.GetMerch(), g.q.warrant);
  // A code with a quote and an ampersand is written escaped.
  TiXmlElement odd("IoView");
  odd.SetAttribute("IoViewType", "IoViewSingleReport");
  odd.SetAttribute("MerchCode", "A\"&<B");
  odd.SetAttribute("MakretId", "2002");
  ASSERT_TRUE(g.view.FromXml(&odd));
  TiXmlDocument back;
  back.Parse(platform::WideToUtf8(g.view.ToXml().GetString()).c_str());
  ASSERT_FALSE(back.Error());
  EXPECT_STREQ(back.RootElement()->Attribute("MerchCode"), "A\"&<B");

  // The default element is the element of a page without merchandise, and reads back as one.
  const CString def = f.view.GetDefaultXML();
  TiXmlDocument defDoc;
  defDoc.Parse(platform::WideToUtf8(def.GetString()).c_str());
  ASSERT_FALSE(defDoc.Error()) << def.Str();
  EXPECT_STREQ(defDoc.RootElement()->Attribute("IoViewType"), "IoViewSingleReport");
  EXPECT_STREQ(defDoc.RootElement()->Attribute("MakretId"), "-1");
  CSsrFixture h;
  h.Create();
  EXPECT_TRUE(h.view.FromXml(defDoc.RootElement()));
  EXPECT_EQ(h.view.GetMerch(), nullptr);
  EXPECT_EQ(CIoViewManager::GetIoViewString(&h.view), CString(L"IoViewSingleReport"));
}

TEST(SingleReport, Pictures)
{
  CSsrFixture f;
  f.Create(CRect(0, 0, 1000, 620));
  f.view.SetIoViewColor(ESCSeparator, RGB(200, 200, 200));
  f.view.SetIoViewColor(ESCOtherFilds, RGB(250, 130, 250));
  f.q.SetTicks(f.q.stock, {{At(14, 0), 402.2f, 1000, 5}, {At(14, 1), 402.4f, 25000, 5}});
  f.q.stock->m_pTimeSales->m_aTicks[1].m_iTradeKind = 2;
  f.q.stock->SetFreeText(L"公司公布中期业绩，纯利按年增长百分之二十");
  f.q.stock->SetSummary(L"本公司主要从事互联网增值服务、网络广告及金融科技业务。");
  f.q.stock->m_pFinanceData->m_afFigures[EFFMa10] = 398.0f;
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.view.UpdateQuoteCells();
  f.SetQueues(30, 40);
  f.SetLinks(80);
  iotest::DrainPosted();
  QImage image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("painted-quote-stock.png"));
  // The dotted header line in Separator: about every other pixel.
  const CRect header = f.view.GetHeaderRect();
  const int dots = CountColour(image, CRect(header.left, header.bottom - 1, header.right, header.bottom), RGB(200, 200, 200));
  EXPECT_GT(dots, header.Width() / 4);
  EXPECT_LT(dots, header.Width() * 3 / 4);
  // The buy caption in BuyBrokerage.
  const CRect info = f.view.GetInfoRect();
  const CRect caption(info.left, info.top + 2 * (info.Height() / 3), info.left + info.Width() / 2, info.bottom);
  EXPECT_GT(CountColour(image, caption, RGB(255, 80, 80)), 20);
  // A link cell's code, and the framed "后页".
  ASSERT_GT(f.view.GetLinkCells().GetSize(), 0);
  EXPECT_GT(CountColour(image, f.view.GetLinkCells()[0].m_Rect, RGB(250, 130, 250)), 10);
  const CRect next = f.view.GetNextButton();
  ASSERT_FALSE(next.IsRectEmpty());
  EXPECT_GE(CountColour(image, CRect(next.left, next.top, next.right, next.top + 1), RGB(200, 200, 200)), next.Width() - 1);
  EXPECT_GE(CountColour(image, CRect(next.left, next.top, next.left + 1, next.bottom), RGB(200, 200, 200)), next.Height() - 1);

  // The warrant page with its underlying; its wider line-4 label moves the link cells right.
  const int stockLinkLeft = f.view.GetLinkArea().left;
  f.q.underlying->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  f.q.underlying->m_pRealtimePrice->m_fPriceNew = 61.5f;
  f.q.underlying->m_pRealtimePrice->m_fPricePrevClose = 60.0f;
  f.q.underlying->m_iSaveDec = 2;
  f.q.warrant->m_pFinanceData = std::make_unique<CFinanceData>();
  f.q.warrant->m_pFinanceData->m_afFigures[EFFConversionRatio] = 10;
  f.q.warrant->m_iSaveDec = 3;  // the warrant's figures take its price decimals
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  CArray<CMerch*, CMerch*> links;
  links.Add(f.q.underlying);
  f.q.warrant->SetLinkMerchs(links);
  f.view.OnVDataLinkMerchsUpdate(f.q.warrant);
  const auto texts = f.Panel();
  EXPECT_NE(texts.Find(L"61.50（1.50）  "), nullptr);
  EXPECT_NE(texts.Find(L"  换股比率：10.000"), nullptr);
  EXPECT_GT(f.view.GetLinkArea().left, stockLinkLeft);
  iotest::DrainPosted();
  image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("painted-quote-warrant.png"));
  EXPECT_GT(CountColour(image, f.view.GetBottomRect(), RGB(250, 130, 250)), 50);

  // The broker view.
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  f.view.OnQueueGridDblClick(TRUE, 0, 0);
  ASSERT_EQ(f.view.GetBrokerMode(), 1);
  iotest::DrainPosted();
  image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("painted-quote-broker.png"));
  const CRect title = f.view.GetBrokerTitleRect();
  EXPECT_GT(CountColour(image, CRect(title.left, title.bottom, title.right, title.bottom + 1), RGB(200, 200, 200)), 20);
  EXPECT_GT(CountColour(image, CRect(title.left, title.top, title.right, title.top + f.view.GetHeaderLineHeight()),
                        RGB(230, 230, 230)),
            5);
}

}  // namespace
