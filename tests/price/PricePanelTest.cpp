// The price panel against a hub over a recording manager: the field tables of every report type, the
// layout arithmetic, the value texts and colours of each layout, the breadth lists and counts, the futures
// tick statistics, the battle line, the handlers and the page element.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QColor>
#include <map>
#include <QImage>
#include <QTest>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "controls/BalloonMsg.h"
#include "controls/BiSplitterWnd.h"
#include "controls/grid/GridCellSymbol.h"
#include "ioview/IoViewManager.h"
#include "ioview/TavrinView.h"
#include "model/FinanceData.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestImages.h"
#include "tests/price/PriceTestSupport.h"

namespace {

class CPriceTestEnvironment : public CGuiTestEnvironment
{
public:
  void SetUp() override { EnsureGuiApplication(); }
};

const auto* const g_priceEnvironment = ::testing::AddGlobalTestEnvironment(new CPriceTestEnvironment);

using pricetest::CPriceFixture;

struct PricePanel : public ::testing::Test, public CPriceFixture
{
  void SetUp() override { EnsureGuiApplication(); }
};

// ---- field tables ----

TEST_F(PricePanel, FieldTableRowsAndLabelsByReportType)
{
  Create();
  struct Case
  {
    int market;
    const wchar_t* code;
    int rows;
    int cols;
    int row;
    int col;
    const wchar_t* label;
    bool breadthShown;
  };
  const Case cases[] = {
      {1, L"600000", 19, 4, 18, 2, L"PE(动)", false},
      {2002, L"00005", 19, 4, 0, 0, L"委比", false},
      {0, L"000016", 18, 2, 16, 0, L"上涨家数", false},
      {0, L"000001", 16, 2, 15, 0, L"最低指数", true},
      {7003, L"IDX", 11, 2, 0, 0, L"最新指数", false},
      {500, L"RB01", 14, 4, 13, 2, L"空平", false},
      {600, L"BRC", 17, 4, 16, 2, L"内盘", false},
      {601, L"brc", 9, 4, 0, 0, L"卖出", false},
      {4000, L"CNY", 10, 4, 8, 0, L"委比", false},
      {2003, L"10000", 21, 4, 20, 2, L"行权价", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    Show(c.market, c.code);
    EXPECT_EQ(view->GetQuoteGrid().GetRowCount(), c.rows);
    EXPECT_EQ(view->GetQuoteGrid().GetColumnCount(), c.cols);
    EXPECT_EQ(Text(c.row, c.col), CString(c.label));
    EXPECT_EQ(view->GetBreadthGrid().IsWindowVisible() != FALSE, c.breadthShown);
    EXPECT_EQ(view->GetTableKind(), CIoViewBase::GetMerchKind(Merch(c.market, c.code)));
  }
  // The index with its seven lists: names first, then the index rows.
  Show(0, L"000016");
  EXPECT_EQ(Text(7, 0), CString(L"最新指数"));
  EXPECT_EQ(Text(17, 0), CString(L"下跌家数"));
  Show(0, L"000001");
  EXPECT_EQ(Text(0, 0, true), CString(L"上涨家数"));
  EXPECT_EQ(Text(0, 2, true), CString(L"下跌家数"));
  // A report type without a layout empties the tables and keeps the kind.
  EXPECT_FALSE(view->BuildFieldTable(12));
  EXPECT_EQ(view->GetQuoteGrid().GetRowCount(), 0);
  EXPECT_FALSE(view->GetBreadthGrid().IsWindowVisible());
  EXPECT_EQ(view->GetTableKind(), 3);
}

TEST_F(PricePanel, TickRowsFollowTheSettingInTheTypeSectionThenTheDefaultSection)
{
  Create();
  Show(500, L"RB01");
  EXPECT_EQ(view->GetQuoteGrid().GetRowCount(), 14);
  ASSERT_TRUE(etc.SetValue("EtcConfigDefault", "ShowFutureCnTick", "0"));
  EXPECT_FALSE(view->IsShowFutureCnTick());
  ASSERT_TRUE(view->BuildFieldTable(0));
  EXPECT_EQ(view->GetQuoteGrid().GetRowCount(), 10);
  EXPECT_EQ(Text(9, 2), CString(L"内盘"));
  // The type's own section comes first.
  ASSERT_TRUE(etc.SetValue("IoViewPrice", "ShowFutureCnTick", "1"));
  EXPECT_TRUE(view->IsShowFutureCnTick());
  ASSERT_TRUE(etc.SetValue("IoViewPrice", "ShowFutureCnTick", "0"));
  ASSERT_TRUE(etc.SetValue("EtcConfigDefault", "ShowFutureCnTick", ""));
  EXPECT_FALSE(view->IsShowFutureCnTick());
}

TEST_F(PricePanel, RowHeightIsTwentyFiveUntilMeasuredThenFollowsTheSample)
{
  pricetest::g_iSampleHeight = 0;
  Create();
  EXPECT_EQ(view->GetRowHeight(), 25);
  Show(1, L"600000");
  EXPECT_EQ(view->GetQuoteGrid().GetRowHeight(5), 25);
  for (auto [sample, rows] : {std::pair{18, 25}, std::pair{30, 40}})
  {
    pricetest::g_iSampleHeight = sample;
    view->RecalcRowHeight();
    EXPECT_EQ(view->GetRowHeight(), rows);
    EXPECT_EQ(view->GetTitleHeight(), rows);
    EXPECT_EQ(view->GetQuoteGrid().GetRowHeight(18), rows);
  }
}

TEST_F(PricePanel, ColumnWidthsComeFromTheWidthAndTheCharacterWidth)
{
  CSize empty(9, 9);
  view->GetPreferredSize(empty, nullptr);
  EXPECT_EQ(empty, CSize(0, 0));
  Create(CRect(0, 0, 201, 700));
  Show(1, L"600000");
  const int stock[] = {55, 60, 43, 43};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(view->GetQuoteGrid().GetColumnWidth(col), stock[col]) << col;
  Show(0, L"000001");
  const int breadth[] = {64, 36, 64, 37};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(view->GetBreadthGrid().GetColumnWidth(col), breadth[col]) << col;
  EXPECT_EQ(view->GetQuoteGrid().GetColumnWidth(0) + view->GetQuoteGrid().GetColumnWidth(1), 201);
  // "一二三" is 42 wide: 42 * 4 * 1.15; the title, band, breadth row and 16 rows of 25.
  CSize preferred;
  float cw = 0;
  view->GetPreferredSize(preferred, &cw);
  EXPECT_FLOAT_EQ(cw, 14.0f);
  EXPECT_EQ(preferred, CSize(193, 25 + 40 + 25 + 16 * 25));
  EXPECT_EQ(view->GetBattleLineRect(), CRect(0, 25, 201, 65));
  // The breadth table reaches from under the quote table to the bottom of the panel.
  CRect quote, breadthRect;
  view->GetQuoteGrid().GetWindowRect(&quote);
  view->GetBreadthGrid().GetWindowRect(&breadthRect);
  view->ScreenToClient(&quote);
  view->ScreenToClient(&breadthRect);
  EXPECT_EQ(breadthRect, CRect(0, quote.bottom, 201, 700));
}

// ---- values ----

TEST_F(PricePanel, StockValuesSignsAndColours)
{
  Create();
  CMerch* merch = Merch(1, L"600000");
  CRealtimePrice& p = Price(1, L"600000");
  p.m_fPricePrevClose = 10.0f;
  p.m_fPriceNew = 10.5f;
  p.m_fVolumeTotal = 12345678.0f;
  p.m_fBuyVolumn = 2.0e8f;  // inner
  p.m_fSellVolumn = 0;      // outer
  p.m_iStateCode = 2;
  for (int i = 0; i < 5; ++i)
  {
    p.m_astBuyPrices[i].m_fVolume = 60;
    p.m_astSellPrices[i].m_fVolume = 20;
  }
  merch->m_pFinanceData = std::make_unique<CFinanceData>();
  merch->m_pFinanceData->m_afFigures[EFFAllCapital] = 123456789.0f;
  merch->m_pFinanceData->m_afFigures[EFFPerIncomeYear] = 0.1234f;
  Show(1, L"600000");
  struct Expect
  {
    int row, col;
    const wchar_t* text;
    bool symbol;
  };
  for (const Expect& e : {Expect{0, 1, L"+50.00%", true}, Expect{0, 3, L"+200", true}, Expect{11, 1, L"+10.50", true},
                          Expect{12, 1, L"+0.50", true}, Expect{13, 1, L"+5.00%", true},
                          Expect{14, 1, L"12.35M", false}, Expect{15, 1, L" -", true}, Expect{16, 3, L"1.23亿", false},
                          Expect{18, 1, L"0.123", false}, Expect{18, 0, L"收益㈢", false}})
  {
    SCOPED_TRACE(e.row * 10 + e.col);
    EXPECT_EQ(Text(e.row, e.col), CString(e.text));
    EXPECT_EQ(IsSymbol(e.row, e.col), e.symbol);
  }
  // An inner volume above 100,000,000 is signed for the rise colour.
  EXPECT_EQ(Text(15, 3).Left(1), CString(L"+"));
  // The reverse book, a fall and no trade yet.
  for (int i = 0; i < 5; ++i)
  {
    p.m_astBuyPrices[i].m_fVolume = 20;
    p.m_astSellPrices[i].m_fVolume = 60;
  }
  p.m_fPriceNew = 9.5f;
  view->OnVDataRealtimePriceUpdate(merch);
  EXPECT_EQ(Text(0, 1), CString(L"-50.00%"));
  EXPECT_EQ(Text(0, 3), CString(L"-200"));
  EXPECT_EQ(Text(11, 1), CString(L"-9.50"));
  EXPECT_EQ(Text(12, 1), CString(L"-0.50"));
  EXPECT_EQ(Text(13, 1), CString(L"-5.00%"));
  EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(Cell(12, 1))->GetSignFlags(), (UINT)GCS_SHOW_MINUS);
  EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(Cell(11, 1))->GetSignFlags(), 0u);
  for (int i = 0; i < 5; ++i) p.m_astBuyPrices[i].m_fVolume = p.m_astSellPrices[i].m_fVolume = 0;
  p.m_fPriceNew = 0;
  view->OnVDataRealtimePriceUpdate(merch);
  EXPECT_EQ(Text(0, 1), CString(L" -%"));
  EXPECT_EQ(Text(0, 3), CString(L" -"));
  EXPECT_EQ(Text(12, 1), CString(L" -"));
  EXPECT_EQ(Text(13, 1), CString(L" -"));
  // Bottom lines under the groups, across the table.
  for (int col = 0; col < 4; ++col) EXPECT_EQ(Cell(5, col)->GetBorderFlags(), (UINT)GCB_BOTTOM);
  EXPECT_EQ(Cell(6, 0)->GetBorderFlags(), 0u);
}

// The outer and inner volumes as the panel draws them after a price notice: the outer volume in the rise colour,
// the inner volume against 100,000,000 (the fall colour below, the rise colour above, the keep colour at it);
// a volume of nothing is a dash in the keep colour.
TEST_F(PricePanel, OuterAndInnerVolumesAreDrawnInTheirColours)
{
  Create(CRect(0, 0, 240, 640));
  CMerch* merch = Merch(1, L"600000");
  CRealtimePrice& p = Price(1, L"600000");
  p.m_fPricePrevClose = 10.0f;
  p.m_fPriceNew = 10.5f;
  p.m_fVolumeTotal = 4.0e8f;
  Show(1, L"600000");
  const COLORREF rise = RGB(255, 60, 60), fall = RGB(0, 230, 0), keep = RGB(230, 230, 230);
  const struct
  {
    float inner;
    COLORREF colour;
  } cases[] = {{0.0f, keep}, {5.0e7f, fall}, {99999000.0f, fall}, {1.0e8f, keep}, {1.5e8f, rise}, {2.0e8f, rise}};
  CRect grid;
  view->GetQuoteGrid().GetWindowRect(&grid);
  view->ScreenToClient(&grid);
  // The colours drawn inside a value cell, counted by the three sign colours.
  auto drawn = [&](const QImage& image, int row, int col) {
    CRect cell;
    view->GetQuoteGrid().GetCellRect(row, col, &cell);
    std::map<COLORREF, int> count;
    for (int x = cell.left; x < cell.right; ++x)
      for (int y = cell.top; y < cell.bottom; ++y)
      {
        const QColor c = image.pixelColor(grid.left + x, grid.top + y);
        const COLORREF clr = RGB(c.red(), c.green(), c.blue());
        if (clr == rise || clr == fall || clr == keep) ++count[clr];
      }
    return count;
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.inner);
    p.m_fBuyVolumn = c.inner;
    p.m_fSellVolumn = 3.0e8f;
    view->OnVDataRealtimePriceUpdate(merch);
    const QImage image = Render();
    if (c.inner == 2.0e8f) image.save(TestImagePath("price-inner-volume-rise.png"));
    const std::map<COLORREF, int> inner = drawn(image, 15, 3), outer = drawn(image, 15, 1);
    if (c.inner == 0.0f)
    {
      // The dash is too thin for a pixel of its colour unblended: it is neither risen nor fallen.
      EXPECT_EQ(inner.count(rise) + inner.count(fall), 0u);
    }
    else
    {
      EXPECT_EQ(inner.size(), 1u);
      EXPECT_GT(inner.count(c.colour), 0u);
    }
    EXPECT_EQ(outer.size(), 1u);
    EXPECT_GT(outer.count(rise), 0u);
  }
}

TEST_F(PricePanel, QuarterLabelOnlyForMainlandStocks)
{
  Create();
  Price(2002, L"00005").m_iStateCode = 2;
  Show(2002, L"00005");
  EXPECT_EQ(Text(18, 0), CString(L"收益"));
}

TEST_F(PricePanel, FuturesIndexWarrantAndForeignExchangeValues)
{
  Create();
  // Mainland futures refer to the previous settlement.
  CRealtimePrice& f = Price(500, L"RB01");
  f.m_fPricePrevClose = 100;
  f.m_fPricePrevBalance = 90;
  f.m_fPriceNew = 100;
  f.m_fHold = 1500;
  f.m_fHoldPrev = 1000;
  f.m_fVolumeTotal = 3000;
  f.m_astBuyPrices[0].m_fVolume = 100;
  f.m_astSellPrices[0].m_fVolume = 300;
  Show(500, L"RB01");
  EXPECT_EQ(Text(3, 1), CString(L"+100.00"));
  EXPECT_EQ(Text(0, 1), CString(L"-50.00%"));
  EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(Cell(0, 1))->GetSignFlags(), 0u);
  EXPECT_EQ(Text(8, 3), CString(L"500"));
  EXPECT_FALSE(IsSymbol(8, 3));
  EXPECT_EQ(Text(11, 1), CString(L"1.75K"));  // (3000 + 500) / 2
  EXPECT_EQ(Text(11, 3), CString(L"1.25K"));

  // An index without a latest value shows no change.
  CRealtimePrice& idx = Price(7003, L"IDX");
  idx.m_fPricePrevClose = 3000;
  Show(7003, L"IDX");
  EXPECT_EQ(Text(3, 1), CString(L" -"));
  EXPECT_EQ(Text(4, 1), CString(L" -"));
  idx.m_fPriceNew = 3030;
  view->OnVDataRealtimePriceUpdate(Merch(7003, L"IDX"));
  EXPECT_EQ(Text(3, 1), CString(L"+30.00"));
  EXPECT_EQ(Text(4, 1), CString(L"+1.00%"));

  // The warrant's terms are not filled by the quote update, even when its finance record and merchandise hold
  // them: every one of their value cells shows a dash, as do the limit cells.
  CMerch* warrant = Merch(2003, L"10000");
  warrant->m_fFloat1 = 25.5f;
  warrant->m_iInt5 = 20270630;
  warrant->m_pFinanceData = std::make_unique<CFinanceData>();
  warrant->m_pFinanceData->m_afFigures[EFFLeverage] = 5.5f;
  warrant->m_pFinanceData->m_afFigures[EFFPremium] = 12.3f;
  warrant->m_pFinanceData->m_afFigures[EFFConversionRatio] = 10;
  CRealtimePrice& w = Price(2003, L"10000");
  w.m_fPricePrevClose = 0.5f;
  w.m_fPriceNew = 0.55f;
  w.m_fChangeRate = 1.5f;
  w.m_astBuyPrices[0].m_fVolume = 100;
  w.m_astSellPrices[0].m_fVolume = 300;
  Show(2003, L"10000");
  for (auto [row, col, text] : {std::tuple{16, 1, L"-"}, std::tuple{16, 3, L"-"}, std::tuple{17, 1, L"-"},
                                std::tuple{17, 3, L"-"}, std::tuple{18, 3, L"-"}, std::tuple{19, 1, L"-"},
                                std::tuple{20, 1, L"-"}, std::tuple{0, 1, L"-50.00%"}})
  {
    SCOPED_TRACE(row * 10 + col);
    EXPECT_EQ(Text(row, col), CString(text));
  }
  // The cells beside 到期日 and 行权比 hide their dash.
  EXPECT_TRUE(IsSymbol(19, 3));
  EXPECT_TRUE(IsSymbol(20, 3));
  EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(Cell(0, 1))->GetSignFlags(), 0u);

  CRealtimePrice& fx = Price(4000, L"CNY");
  fx.m_fPricePrevClose = 7.2f;
  fx.m_fPriceNew = 7.25f;
  fx.m_astSellPrices[0].m_fPrice = 7.26f;
  fx.m_astBuyPrices[0].m_fPrice = 7.24f;
  Merch(4000, L"CNY")->m_iSaveDec = 4;
  Show(4000, L"CNY");
  EXPECT_EQ(Text(0, 1), CString(L"+7.2600"));
  EXPECT_EQ(Text(1, 1), CString(L"+7.2400"));
  EXPECT_EQ(Text(3, 3), CString(L" 7.2000"));
}

TEST_F(PricePanel, TheUpdateSkipsCellsTheTableLacks)
{
  Create();
  Show(1, L"600000");
  // A table left short by a failed build: the update writes only the cells that exist.
  view->GetQuoteGrid().SetRowCount(3);
  Price(1, L"600000").m_fPriceNew = 5;
  view->OnVDataRealtimePriceUpdate(Merch(1, L"600000"));
  EXPECT_EQ(view->GetQuoteGrid().GetRowCount(), 3);
}

// ---- breadth ----

TEST_F(PricePanel, BreadthListsOfBothExchanges)
{
  Create();
  Show(0, L"000001");
  const auto& sh = view->GetBreadthLists();
  ASSERT_EQ(sh.size(), 7u);
  EXPECT_EQ(sh[0].m_StrName, CString(L"沪深Ａ股"));
  EXPECT_EQ(sh[0].m_aMerchs.size(), 4u);
  EXPECT_EQ(sh[3].m_StrName, CString(L"中 小 板"));
  EXPECT_EQ(sh[5].m_StrName, CString(L"上证Ａ股"));
  EXPECT_EQ(sh[6].m_StrName, CString(L"上证Ｂ股"));
  EXPECT_EQ(Text(0, 0), CString(L"沪深Ａ股"));
  Show(1000, L"399005");
  const auto& sz = view->GetBreadthLists();
  ASSERT_EQ(sz.size(), 7u);
  EXPECT_EQ(sz[5].m_StrName, CString(L"深证Ａ股"));
  EXPECT_EQ(sz[6].m_aMerchs.size(), 1u);
  // Members attend their prices; a member's notice rewrites the list amounts.
  Price(1000, L"399108").m_fAmount = 2.5e6f;
  view->OnVDataRealtimePriceUpdate(Merch(1000, L"399108"));
  EXPECT_EQ(Text(6, 1), CString(L"2.50M"));
  EXPECT_EQ(Text(1, 1), CString(L"2.50M"));  // 沪深Ｂ股 holds it too
  EXPECT_EQ(CIoViewPrice::GetBreadthExchange(Merch(1, L"600000")), 2);
  EXPECT_EQ(CIoViewPrice::GetBreadthExchange(nullptr), 2);
}

TEST_F(PricePanel, TimerPassRegistersThePushOrAsksTheBreedsSnapshots)
{
  Create();
  Show(0, L"000001");
  manager.requests.clear();
  view->SendMessage(WM_TIMER, KTimerIdPriceBreadth, 0);
  ASSERT_EQ(Sent(ECTReqAddPushGeneralNormal).size(), 1u);
  EXPECT_EQ(Sent(ECTReqAddPushGeneralNormal)[0].marketId, 0);
  EXPECT_TRUE(Sent(ECTReqMarketSnapshot).empty());

  CMarket* first = nullptr;
  ASSERT_TRUE(hub.m_MerchManager.FindMarket(7001, first));
  first->m_SnapshotInfo.m_iMarketId = 7001;
  first->m_SnapshotInfo.m_iRiseCount = 5;
  first->m_SnapshotInfo.m_iFallCount = 3;
  Show(7003, L"IDX");
  manager.requests.clear();
  view->SendMessage(WM_TIMER, KTimerIdPriceBreadth, 0);
  const auto snapshots = Sent(ECTReqMarketSnapshot);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0].marketId, 7001);
  EXPECT_EQ(snapshots[1].marketId, 7002);
  // 7002 has sent no snapshot: it adds nothing.
  EXPECT_EQ(Text(9, 1), CString(L"+5"));
  EXPECT_EQ(Text(10, 1), CString(L"-3"));
  EXPECT_TRUE(IsSymbol(9, 1));

  // A switch to a stock stops the passes.
  Show(1, L"600000");
  manager.requests.clear();
  view->SendMessage(WM_TIMER, KTimerIdPriceBreadth, 0);
  EXPECT_TRUE(Sent(ECTReqMarketSnapshot).empty());
  EXPECT_TRUE(Sent(ECTReqAddPushGeneralNormal).empty());
  EXPECT_TRUE(view->GetBreadthLists().empty());
}

TEST_F(PricePanel, CountsFromTheGeneralSeriesIntoTheBreadthTable)
{
  Create();
  CArray<T_GeneralNormal>* series = hub.GetGeneralNormalArray(Merch(0, L"000001"));
  ASSERT_NE(series, nullptr);
  T_GeneralNormal record;
  record.m_iTime = 1700000040;
  record.m_uiRiseCount = 1200;
  record.m_uiFallCount = 0;
  series->Add(record);
  Show(0, L"000001");
  EXPECT_EQ(Text(0, 1, true), CString(L"+1200 "));
  EXPECT_EQ(Text(0, 3, true), CString(L" -"));
  EXPECT_EQ(Cell(0, 1, true)->GetBorderFlags(), (UINT)GCB_BOTTOM);
}

// ---- tick statistics ----

CTick MakeTick(float volume, float hold, int side, float price = 100, int second = 0)
{
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(2026, 12, 17, 2, 0, 0) + CGmtTimeSpan(0, 0, 0, second), 0, 0);
  t.m_fVolume = volume;
  t.m_fHold = hold;
  t.m_iTradeKind = side;
  t.m_fPrice = price;
  return t;
}

TEST_F(PricePanel, TickClassificationAndSums)
{
  struct Case
  {
    float volume, d;
    int side;
    float price;
    int kind;
    float longOpen, longClose, shortOpen, shortClose;
  };
  // The previous reference price is 0 here, so the fallback's price test reads "at or above".
  const Case cases[] = {
      {10, 4, 2, 100, 0, 7, 3, 0, 0},    // 多开
      {6, 6, 1, 100, 6, 3, 0, 3, 0},     // 双开
      {6, -6, 1, 100, 7, 0, 3, 0, 3},    // 双平
      {8, 0, 1, 100, 5, 0, 0, 4, 4},     // 空换
      {8, 0, 2, 100, 2, 4, 4, 0, 0},     // 多换
      {10, -4, 1, 100, 1, 3, 7, 0, 0},   // 多平
      {10, -4, 2, 100, 4, 0, 0, 3, 7},   // 空平
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.kind);
    view->ResetTickStats();
    const CTick tick = MakeTick(c.volume, 1000 + c.d, c.side, c.price);
    EXPECT_EQ(CIoViewPrice::ClassifyTick(tick, 1000), c.kind);
    EXPECT_TRUE(view->AccumulateTick(tick, 1000));
    EXPECT_FLOAT_EQ(view->GetLongOpen(), c.longOpen);
    EXPECT_FLOAT_EQ(view->GetLongClose(), c.longClose);
    EXPECT_FLOAT_EQ(view->GetShortOpen(), c.shortOpen);
    EXPECT_FLOAT_EQ(view->GetShortClose(), c.shortClose);
  }
  // Without a side the fallback decides by the price against the previous reference price.
  T_TrendTradingDayInfo day;
  day.m_fPricePrevClose = 200;
  day.m_fPricePrevAvg = 200;
  view->SetTrendDayInfoForTest(day);
  view->ResetTickStats();
  EXPECT_EQ(CIoViewPrice::ClassifyTick(MakeTick(5, 1002, 0, 150), 1000), 8);
  view->AccumulateTick(MakeTick(5, 1002, 0, 150), 1000);  // 空开
  EXPECT_FLOAT_EQ(view->GetShortOpen(), 3.5f);
  EXPECT_FLOAT_EQ(view->GetShortClose(), 1.5f);
  view->ResetTickStats();
  view->AccumulateTick(MakeTick(5, 1000.5f, 0, 200), 1000);  // 多换
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 2.5f);
  EXPECT_FLOAT_EQ(view->GetLongClose(), 2.5f);
  EXPECT_EQ(CIoViewPrice::GetFuturesTickKindText(8), CString());
  EXPECT_EQ(CIoViewPrice::GetFuturesTickKindText(6), CString(L"双开"));
}

struct PriceTicks : public PricePanel
{
  void SetUp() override
  {
    PricePanel::SetUp();
    CMarket* market = nullptr;
    ASSERT_TRUE(hub.m_MerchManager.FindMarket(500, market));
    market->m_aRecentTradingDays.Add(CGmtTime(2026, 12, 16, 0, 0, 0));
    market->m_aRecentTradingDays.Add(CGmtTime(2026, 12, 17, 0, 0, 0));
    hub.SetServerTimeForTest(CGmtTime(2026, 12, 17, 6, 0, 0));
    merch = Merch(500, L"RB01");
    merch->m_pTimeSales = std::make_unique<CMerchTimeSales>();
  }
  void Append(float volume, float hold, int side)
  {
    const int n = merch->m_pTimeSales->m_aTicks.GetSize();
    merch->m_pTimeSales->m_aTicks.Add(MakeTick(volume, hold, side, 100, n));
  }
  CMerch* merch = nullptr;
};

TEST_F(PriceTicks, OnlyNewTicksAreClassifiedAndAHeadTrimmedCacheContinues)
{
  Create();
  Show(500, L"RB01");
  T_TrendTradingDayInfo day;
  day.m_fHoldPrev = 1000;
  view->SetTrendDayInfoForTest(day);
  float hold = 1000;
  for (int i = 0; i < 25; ++i) Append(2, hold += 2, 2);  // 双开 each: 1 and 1
  ASSERT_TRUE(view->UpdateTickStats());
  EXPECT_EQ(view->GetTicksClassified(), 25);
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 25);
  for (int i = 0; i < 3; ++i) Append(4, hold += 2, 2);  // 多开: 3 and 1
  ASSERT_TRUE(view->UpdateTickStats());
  EXPECT_EQ(view->GetTicksClassified(), 3);
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 25 + 9);
  EXPECT_FLOAT_EQ(view->GetLongClose(), 3);
  EXPECT_EQ(view->GetLastTickKind(), CString(L"多开"));
  EXPECT_EQ(view->GetLastTickKindColor(), (int)ESCRise);
  view->ShowTickStats(FALSE);
  EXPECT_EQ(Text(12, 1), CString(L"34"));
  EXPECT_EQ(Text(10, 3), CString(L"多开"));
}

TEST_F(PriceTicks, AHeadTrimmedFullCacheContinuesItsSums)
{
  Create();
  Show(500, L"RB01");
  float hold = 1000;
  T_TrendTradingDayInfo day;
  day.m_fHoldPrev = hold;
  view->SetTrendDayInfoForTest(day);
  for (int i = 0; i < 10020; ++i) Append(2, hold += 2, 2);  // 双开 each
  ASSERT_TRUE(view->UpdateTickStats());
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 10020);
  // The cache dropped its first ten ticks: the rest are known, the new one is counted alone.
  merch->m_pTimeSales->m_aTicks.RemoveAt(0, 10);
  Append(10, hold -= 4, 1);  // a seller with falling interest: 多平, 3 and 7
  ASSERT_TRUE(view->UpdateTickStats());
  EXPECT_EQ(view->GetTicksClassified(), 1);
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 10020 + 3);
  EXPECT_FLOAT_EQ(view->GetLongClose(), 7);
  EXPECT_EQ(view->GetLastTickKindColor(), (int)ESCFall);
}

TEST_F(PriceTicks, TheDaysFirstTickCountsAgainstThePreviousDaysInterest)
{
  Create();
  T_TrendTradingDayInfo day;
  day.m_fHoldPrev = 1000;
  Show(500, L"RB01");
  view->SetTrendDayInfoForTest(day);
  Append(10, 1004, 2);
  ASSERT_TRUE(view->UpdateTickStats());
  EXPECT_FLOAT_EQ(view->GetLongOpen(), 7);
  EXPECT_EQ(view->GetLastTickKind(), CString(L"多开"));
}

// ---- battle line ----

TEST_F(PricePanel, BattleLineBarsFromTheLatestRecord)
{
  pricetest::g_iSampleHeight = 18;
  Create(CRect(0, 0, 260, 640));
  CArray<T_GeneralNormal>* series = hub.GetGeneralNormalArray(Merch(0, L"000001"));
  T_GeneralNormal record;
  record.m_iTime = 1700000040;
  record.m_fSell1Amount = 1e8f;
  record.m_fSell5Amount = 3e8f;
  record.m_fBuy1Amount = 2e8f;
  record.m_fBuy5Amount = 6e8f;
  series->Add(record);
  Show(0, L"000001");
  // "88.8亿" measures 84: s = 134, m = 20, Wb = 260 - 159 = 101. Make Wb 160 by widening the band.
  const CRect band = view->GetBattleLineRect();
  ASSERT_EQ(band.Height(), 40);
  const int wb = band.Width() - (14 * 6 + 50 + 20 + 5);
  const QImage image = view->GetWidget()->grab().toImage();
  image.save(TestImagePath("price-battle.png"));
  const QColor fall(0, 230, 0), rise(255, 60, 60);
  auto at = [&](int x, int y) { return image.pixelColor(x, band.top + y); };
  const int sellOne = wb * 1 / 8, sellFive = wb * 3 / 8, buyOne = wb * 2 / 8;
  EXPECT_EQ(at(2 + sellOne / 2, 10), fall);
  EXPECT_EQ(at(2 + sellOne + 3 + sellFive / 2, 12), fall);
  EXPECT_EQ(at(2 + buyOne / 2, 26), rise);
  EXPECT_NE(at(2 + buyOne / 2, 20), rise);  // between the rows
  EXPECT_NE(at(2 + sellOne / 2, 17), fall);
  // No previous record: no arrows.
  int buyTrend = 9, sellTrend = 9;
  ASSERT_NE(view->GetBattleSeries(buyTrend, sellTrend), nullptr);
  EXPECT_EQ(buyTrend, 0);
  EXPECT_EQ(sellTrend, 0);
}

// ---- handlers ----

TEST_F(PricePanel, RedrawLockIsOneFlag)
{
  Create();
  view->LockRedraw();
  view->LockRedraw();
  view->UnLockRedraw();
  EXPECT_FALSE(view->IsRedrawLocked());
  EXPECT_FALSE(view->OnVDataAddCompareMerch(Merch(1, L"600001")));
}

// The panel with its activation flag in reach.
class CPriceActivationProbe : public CIoViewPrice
{
public:
  void SetActiveFlag(BOOL active) { m_bActive = active; }
  BOOL GetActiveFlag() const { return m_bActive; }
};

class CLayoutLoadingFrame : public iotest::CFakeFrame
{
public:
  BOOL IsLayoutLoading() override { return loading; }
  BOOL loading = TRUE;
};

TEST_F(PricePanel, ActivationWhileTheFrameLoadsALayoutChangesNothing)
{
  CLayoutLoadingFrame loadingFrame;
  CWnd probeHost;
  CPriceActivationProbe probe;
  probe.SetViewData(&hub);
  ASSERT_TRUE(iotest::CreateIn(probeHost, probe, CRect(0, 0, 201, 400)));
  probe.SetActiveFlag(TRUE);
  probe.OnIoViewActive();
  EXPECT_TRUE(probe.GetActiveFlag());  // left as it was
  loadingFrame.loading = FALSE;
  probe.OnIoViewActive();
  EXPECT_FALSE(probe.GetActiveFlag());  // taken from the view's state once the layout is in
  probe.DestroyWindow();
  probeHost.DestroyWindow();
}

TEST_F(PricePanel, AClickOnTheBandClosesOpenBalloonsBeforeShowingTheLegend)
{
  Create();
  Show(0, L"000001");
  iotest::DrainPosted();
  const CRect band = view->GetBattleLineRect();
  ASSERT_FALSE(band.IsRectEmpty());
  CPoint somewhere(5, 5);
  ShowBalloonMsg(L"旧提示", L"text", BALLOON_ICON_INFO, &somewhere);
  ASSERT_EQ(CBalloonMsgWnd::GetOpenBalloons().size(), 1u);
  view->OnLButtonDown(0, CPoint(band.left + 10, band.top + 10));
  iotest::DrainPosted();
  const auto open = CBalloonMsgWnd::GetOpenBalloons();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->GetTitle(), CString(L"大盘多空阵线"));
  EXPECT_EQ(open[0]->GetIconKind(), BALLOON_ICON_INFO);
  CloseAllBalloonMsg();
  iotest::DrainPosted();
}

TEST_F(PricePanel, TheTitleStripFollowsTheMerchandisesMark)
{
  CMerchMarkManager* marks = CMerchMarkManager::Instance();
  marks->SetMerchModel(&hub.m_MerchManager);
  marks->LoadFile(CString((folder.Path() / "marks.xml").wstring().c_str()));
  ASSERT_EQ(marks->SetMark(1, L"600000", 1), 1);
  Create();
  Show(1, L"600000");
  CStaticSD& strip = view->GetTitleStatic();
  EXPECT_EQ(strip.GetMark().strText, CString(L"①"));
  EXPECT_EQ(strip.GetMark().clr, view->GetIoViewColor(ESCGuideLine16 - 1));

  // 1 -> 2 through the store: the strip shows ②.
  ASSERT_EQ(marks->SetMark(1, L"600000", 2), 1);
  EXPECT_EQ(strip.GetMark().strText, CString(L"②"));
  // 2 told as 2 again: the strip is left alone.
  T_CellMark sentinel;
  sentinel.iKind = 1;
  sentinel.strText = L"x";
  strip.SetMark(sentinel);
  view->OnMerchMarkChanged(1, L"600000", T_MarkData(2));
  EXPECT_EQ(strip.GetMark().strText, CString(L"x"));
  // Another merchandise's change does not reach this strip.
  ASSERT_EQ(marks->SetMark(1, L"600001", 5), 1);
  EXPECT_EQ(strip.GetMark().strText, CString(L"x"));
  // A text mark always updates it, as "T"; a removal clears it.
  ASSERT_EQ(marks->SetMark(1, L"600000", T_MarkData(0, L"看")), 1);
  EXPECT_EQ(strip.GetMark().strText, CString(L"T"));
  strip.SetMark(sentinel);
  view->OnMerchMarkChanged(1, L"600000", T_MarkData(0, L"看"));
  EXPECT_EQ(strip.GetMark().strText, CString(L"T"));
  const QImage marked = Render();
  marked.save(TestImagePath("price-title-text-mark.png"));
  CRect markRect = strip.GetMarkRect();
  ASSERT_FALSE(markRect.IsRectEmpty());
  strip.ClientToScreen(&markRect);
  view->ScreenToClient(&markRect);
  // The "T" is drawn in the mark's own colour (the view's guide-line colour of its kind); where the face gives
  // that colour to the strip's background too, nothing stands out.
  const QColor ground = marked.pixelColor(markRect.left - 2, markRect.top + 1);
  const COLORREF ink = strip.GetMark().clr;
  const auto distance = [](const QColor& c, int r, int g, int b) {
    return std::abs(c.red() - r) + std::abs(c.green() - g) + std::abs(c.blue() - b);
  };
  int lit = 0, inked = 0;
  for (int y = markRect.top; y < markRect.bottom; ++y)
    for (int x = markRect.left; x < markRect.right; ++x) {
      const QColor c = marked.pixelColor(x, y);
      if (distance(c, ground.red(), ground.green(), ground.blue()) <= 96) continue;
      ++lit;
      if (distance(c, GetRValue(ink), GetGValue(ink), GetBValue(ink)) < 96) ++inked;
    }
  if (distance(ground, GetRValue(ink), GetGValue(ink), GetBValue(ink)) > 96)
    EXPECT_GT(inked, 3);
  else
    EXPECT_EQ(lit, 0);
  // The mouse over the "T" shows the mark's text under the merchandise's title; off it the tip goes.
  const CPoint over = markRect.CenterPoint();
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
  CXTipWnd& tip = view->GetTipWnd();
  ASSERT_TRUE(tip.GetSafeHwnd());
  EXPECT_TRUE(tip.IsWindowVisible());
  ASSERT_EQ(tip.GetLines().size(), 1u);
  EXPECT_EQ(tip.GetLines()[0], CString(L"看"));
  EXPECT_NE(tip.GetTitle().Find(L"(600000)  CTRL+Q修改标记文本"), -1);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, markRect.bottom + 20));
  EXPECT_FALSE(tip.IsWindowVisible());
  // A numbered mark shows no tip.
  ASSERT_EQ(marks->SetMark(1, L"600000", 4), 1);
  Render();
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
  EXPECT_FALSE(tip.IsWindowVisible());
  marks->RemoveMark(1, L"600000");
  EXPECT_EQ(strip.GetMark().iKind, 0);
  EXPECT_TRUE(strip.GetMark().strText.IsEmpty());

  // A destroyed panel has left the listeners.
  view->DestroyWindow();
  ASSERT_EQ(marks->SetMark(1, L"600000", 3), 1);
  marks->SetMerchModel(nullptr);
  marks->LoadFile(CString());
}

TEST_F(PricePanel, MenuFiveHundredHoldsItsItemsAndTheViewTypes)
{
  CIoViewPrice::RegisterPriceMenu();
  CMenu menu;
  ASSERT_TRUE(LoadMenuResource(L"500", menu));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemID(0), 34014u);
  CString text;
  popup->GetMenuString(popup->GetMenuItemCount() - 1, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(L"版面布局"));
  menu.DestroyMenu();
}

// A right click on the quote table opens menu 500 with the view types under "插入内容", drawn with their icons
// like the other views' type lists, and without the resource's placeholder separator.
TEST_F(PricePanel, RightClickOnTheQuoteTableListsTheViewTypesUnderInsert)
{
  Create(CRect(0, 0, 240, 640));
  Show(1, L"600000");
  std::vector<UINT> types;
  bool ownerDrawn = true;
  int shown = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    ++shown;
    CMenu& m = const_cast<CMenu&>(menu);
    for (int pos = 0; pos < m.GetMenuItemCount(); ++pos)
    {
      CString item;
      m.GetMenuString(pos, item, MF_BYPOSITION);
      if (item != L"插入内容") continue;
      CMenu* insert = m.GetSubMenu(pos);
      for (int i = 0; insert && i < insert->GetMenuItemCount(); ++i)
      {
        types.push_back(insert->GetMenuItemID(i));
        if (!(insert->GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW)) ownerDrawn = false;
      }
    }
    return 0;
  });
  QTest::mouseClick(view->GetQuoteGrid().GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 40));
  iotest::DrainPosted();
  platform::SetPopupMenuHook(nullptr);
  ASSERT_EQ(shown, 1);
  ASSERT_FALSE(types.empty());
  EXPECT_NE(types.front(), 0u);  // the placeholder separator is gone
  EXPECT_TRUE(ownerDrawn);
  for (UINT id : types) EXPECT_LT(id, 33358u);
}

// ---- element ----

TEST_F(PricePanel, ElementGoldenTextAndRoundTrip)
{
  Create();
  Show(1001, L"000002");
  const CString xml = view->ToXml();
  EXPECT_EQ(xml.Left(60), CString(L"<IoView IoViewType=\"IoViewPrice\" MerchCode=\"000002\" MakretId=\"1001\" ").Left(60));
  EXPECT_EQ(CIoViewManager::GetIoViewString(view.get()), CString(L"IoViewPrice"));

  auto parse = [](const CString& text, TiXmlDocument& doc) {
    doc.Parse(platform::WideToUtf8(text.GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
    return doc.RootElement();
  };
  CIoViewPrice other;
  other.SetViewData(&hub);
  TiXmlDocument doc;
  ASSERT_TRUE(other.FromXml(parse(xml, doc)));
  EXPECT_EQ(other.GetMerch(), Merch(1001, L"000002"));
  // A foreign type is refused.
  TiXmlDocument foreign;
  EXPECT_FALSE(other.FromXml(parse(L"<IoView IoViewType=\"IoViewReport\" MerchCode=\"600000\" MakretId=\"1\" />", foreign)));
  EXPECT_EQ(other.GetMerch(), Merch(1001, L"000002"));
  // A code holding "&" and a quotation mark is escaped and read back.
  hub.m_MerchManager.m_aBreeds[0]->m_aMarkets[0]->AddMerch([] {
    CMerchInfo info;
    info.m_iMarketId = 0;
    info.m_StrCode = L"A&\"B";
    return info;
  }());
  Show(0, L"A&\"B");
  const CString odd = view->ToXml();
  EXPECT_NE(odd.Find(L"MerchCode=\"A&amp;&quot;B\""), -1);
  TiXmlDocument oddDoc;
  ASSERT_TRUE(other.FromXml(parse(odd, oddDoc)));
  EXPECT_EQ(other.GetMerch(), Merch(0, L"A&\"B"));
}

TEST_F(PricePanel, ContainerMakesThePanelBackByItsTypeName)
{
  CIoViewBase::SetDocumentViewData(&hub);
  Create();
  CIoViewManager container;
  ASSERT_TRUE(container.Create(WS_CHILD, &host, CRect(0, 0, 300, 500), 1234));
  const char* text =
      "<IoViewManager ViewTab=\"none\" CurView=\"0\" AutoHide=\"0\" GroupId=\"1\">"
      "<IoView IoViewType=\"IoViewPrice\" MerchCode=\"600000\" MakretId=\"1\" />"
      "<IoView IoViewType=\"IoViewReport\" MerchCode=\"\" MakretId=\"-1\" />"
      "</IoViewManager>";
  TiXmlDocument doc;
  doc.Parse(text);
  ASSERT_TRUE(container.FromXml(doc.RootElement()));
  ASSERT_EQ(container.GetIoViewCount(), 2);
  auto* panel = dynamic_cast<CIoViewPrice*>(container.GetIoView(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetMerch(), Merch(1, L"600000"));
  EXPECT_NE(container.ToXml().Find(L"IoViewType=\"IoViewPrice\""), -1);
  // Unknown names and classes that are not views are refused.
  for (const char* bad : {"<IoViewManager><IoView IoViewType=\"IoViewNothing\" /></IoViewManager>",
                          "<IoViewManager><IoView IoViewType=\"GridCtrlSys\" /></IoViewManager>"})
  {
    TiXmlDocument d;
    d.Parse(bad);
    EXPECT_FALSE(container.FromXml(d.RootElement())) << bad;
  }
  container.DestroyWindow();
  CIoViewBase::SetDocumentViewData(nullptr);
}

TEST_F(PricePanel, SizeLimitsReachATwoPaneSplitterOnlyWhileTheMainViewIsLocked)
{
  CIoViewBase::SetDocumentViewData(&hub);
  Create();
  CBiSplitterWnd split;
  ASSERT_TRUE(split.Create(&host, WS_CHILD | WS_VISIBLE | BSW_SIDE_BY_SIDE, 1300));
  split.MoveWindow(0, 0, 600, 700);
  auto* left = dynamic_cast<CTavrinView*>(split.CreatePaneWnd(RUNTIME_CLASS(CTavrinView), 1301));
  auto* right = dynamic_cast<CTavrinView*>(split.CreatePaneWnd(RUNTIME_CLASS(CTavrinView), 1302));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  TiXmlDocument doc;
  doc.Parse("<TavrinView bMinMax=\"0\"><IoViewManager ViewTab=\"none\" CurView=\"0\" GroupId=\"1\">"
            "<IoView IoViewType=\"IoViewPrice\" MerchCode=\"600000\" MakretId=\"1\" /></IoViewManager></TavrinView>");
  ASSERT_TRUE(right->FromXml(&split, doc.RootElement()));
  ASSERT_TRUE(split.SetPane(0, 0, L"", left));
  ASSERT_TRUE(split.SetPane(1, 0, L"", right));
  auto* panel = dynamic_cast<CIoViewPrice*>(right->GetIoViewManager().GetActiveIoView());
  ASSERT_NE(panel, nullptr);
  CSize preferred;
  panel->GetPreferredSize(preferred, nullptr);
  ASSERT_GT(preferred.cx, 0);
  ASSERT_LT(preferred.cy, 700);
  auto rightWidth = [&] {
    CRect rc;
    right->GetWindowRect(&rc);
    return rc.Width();
  };
  auto splitterLimits = [&] {
    MINMAXINFO info = {};
    info.ptMaxTrackSize = CPoint(10000, 10000);
    split.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    return info;
  };

  // Unlocked: the panel states nothing and the bar goes where it is put.
  split.SetSplitPos(580);
  EXPECT_LT(rightWidth(), preferred.cx);
  EXPECT_GT(splitterLimits().ptMaxTrackSize.y, preferred.cy);

  // Locked (with no recorded size of its own): the panel's preferred size is the least the pane gets and its
  // preferred height the most.
  right->m_bMinMax = TRUE;
  right->m_ptMinTrackSize = CPoint(0, 0);
  split.SetSplitPos(580);
  EXPECT_EQ(rightWidth(), preferred.cx);
  const MINMAXINFO locked = splitterLimits();
  EXPECT_EQ(locked.ptMinTrackSize.y, preferred.cy);
  EXPECT_EQ(locked.ptMaxTrackSize.y, preferred.cy);
  // A view that states its limits has them taken as the main view's own, in place of any recorded size.
  right->m_ptMinTrackSize = CPoint(preferred.cx + 40, 0);
  split.SetSplitPos(580);
  EXPECT_EQ(rightWidth(), preferred.cx);
  EXPECT_EQ(right->m_ptMinTrackSize.x, preferred.cx);

  split.DestroyWindow();
  CIoViewBase::SetDocumentViewData(nullptr);
}

TEST_F(PricePanel, RequestsOfAStockAndOfTheExchangeIndex)
{
  Create();
  Show(1, L"600000");
  manager.requests.clear();
  view->RequestViewData();
  ASSERT_EQ(Sent(ECTReqRealtimePrice).size(), 1u);
  EXPECT_EQ(Sent(ECTReqPublicFile).size(), 1u);
  EXPECT_TRUE(Sent(ECTReqGeneralNormal).empty());
  Show(0, L"000001");
  manager.requests.clear();
  view->RequestViewData();
  const auto prices = Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_GT(prices[0].keys.size(), 5u);  // the list members follow the index
  ASSERT_EQ(Sent(ECTReqGeneralNormal).size(), 1u);
  EXPECT_EQ(Sent(ECTReqAddPushGeneralNormal).size(), 1u);
  // A mainland contract asks its day bars, its day's ticks and the tick push.
  CMarket* market = nullptr;
  ASSERT_TRUE(hub.m_MerchManager.FindMarket(500, market));
  market->m_aRecentTradingDays.Add(CGmtTime(2026, 12, 17, 0, 0, 0));
  hub.SetServerTimeForTest(CGmtTime(2026, 12, 17, 6, 0, 0));
  Show(500, L"RB01");
  manager.requests.clear();
  view->ForceRequestViewData();
  EXPECT_EQ(Sent(ECTReqMerchKLine).size(), 1u);
  EXPECT_EQ(Sent(ECTReqMerchTimeSales).size(), 1u);
  EXPECT_EQ(Sent(ECTReqRealtimeTick).size(), 1u);
  EXPECT_EQ(view->GetSmartAttendMerchs()[0].m_iDataServiceTypes & 0x2E, 0x2E);
}

TEST_F(PricePanel, RenderedPanels)
{
  Create(CRect(0, 0, 240, 640));
  CRealtimePrice& p = Price(1, L"600000");
  p.m_fPricePrevClose = 10;
  p.m_fPriceNew = 10.5f;
  p.m_fPriceOpen = 10.1f;
  p.m_fPriceHigh = 10.6f;
  p.m_fPriceLow = 9.9f;
  p.m_fVolumeTotal = 1234567;
  p.m_fSellVolumn = 700000;
  p.m_fBuyVolumn = 534567;
  for (int i = 0; i < 5; ++i)
  {
    p.m_astSellPrices[i] = {10.51f + 0.01f * i, 100.0f * (i + 1), 1};
    p.m_astBuyPrices[i] = {10.50f - 0.01f * i, 120.0f * (i + 1), 1};
  }
  Show(1, L"600000");
  QImage image = Render();
  image.save(TestImagePath("price-stock.png"));
  // The rise colour inside the latest price's cell.
  CRect cell;
  view->GetQuoteGrid().GetCellRect(11, 1, &cell);
  CRect grid;
  view->GetQuoteGrid().GetWindowRect(&grid);
  view->ScreenToClient(&grid);
  bool rise = false;
  for (int x = cell.left; x < cell.right; ++x)
    for (int y = cell.top; y < cell.bottom; ++y)
      if (image.pixelColor(grid.left + x, grid.top + y) == QColor(255, 60, 60)) rise = true;
  EXPECT_TRUE(rise);
  // The bottom line under row 5 runs across the table.
  view->GetQuoteGrid().GetCellRect(5, 0, &cell);
  int lineY = -1;
  for (int y = cell.bottom - 2; y <= cell.bottom + 1 && lineY < 0; ++y)
    if (image.pixelColor(grid.left + 5, grid.top + y) != QColor(0, 0, 0)) lineY = y;
  ASSERT_GE(lineY, 0);
  const QColor line = image.pixelColor(grid.left + 5, grid.top + lineY);
  for (int x = 5; x < grid.Width() - 5; x += 7) EXPECT_EQ(image.pixelColor(grid.left + x, grid.top + lineY), line) << x;
}

}  // namespace
