// The valuation panel and the level-2 queue view against a hub over a recording manager: limits, pivot levels
// and balance, the two layouts with the index timer, the industry; the book kinds, the queues and the cells
// past them, the tip, and both elements.
#include "ioview/IoViewValue.h"
#include "ioview/tradeflow/IoViewLevel2.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <map>
#include <string>

#include "controls/grid/GridCellLevel2.h"
#include "ioview/IoViewManager.h"
#include "model/FinanceData.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommExtend.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TestImages.h"
#include "tests/mainforce/MainForceTestSupport.h"

namespace {

using mftest::CFlowHub;

// Gives hand-made prices, day bars and broker queues to the valuation panel and the level-2 view,
// then reads back their cell texts, timers, requests and paints. The cases call the views' data
// handlers directly, so the data must be on the merchandise before the handler runs. The helpers
// replace the price, bars or queue that was there, which lets a case change its data step by step.
// The hub's manager records requests, and the cases clear or measure that list before an action
// whose requests matter.
void SetPrice(CMerch* merch, float prevClose, float latest, float volume = 0, float amount = 0, float outerVolume = 0,
              float outerAmount = 0)
{
  auto price = std::make_unique<CRealtimePrice>();
  price->m_iMarketId = merch->m_iMarketId;
  price->m_StrCode = merch->m_StrCode;
  price->m_fPricePrevClose = prevClose;
  price->m_fPriceNew = latest;
  price->m_fVolumeTotal = volume;
  price->m_fAmount = amount;
  price->m_fSellVolumn = outerVolume;
  price->m_fSellAmount = outerAmount;
  merch->m_pRealtimePrice = std::move(price);
}

// Each triple is high, low and close, and the open is set equal to the close. Bars are one day
// apart, oldest first, which matters because the pivot levels depend on a bar's place in the list.
// The day number starts at 9, so up to 23 bars stay within the month.
void SetDayBars(CMerch* merch, const std::vector<std::array<float, 3>>& hlc)
{
  merch->m_aKLineNodes.clear();
  merch->m_aKLineNodes.push_back(std::make_unique<CMerchKLineNode>());
  // The vector owns the node; the raw pointer stays valid because the node itself lives on the
  // heap.
  CMerchKLineNode* node = merch->m_aKLineNodes.back().get();
  node->m_eKLineTypeBase = EKTBDay;
  node->m_iMarketId = merch->m_iMarketId;
  node->m_StrCode = merch->m_StrCode;
  for (size_t i = 0; i < hlc.size(); ++i)
  {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(2026, 3, 9 + (int)i, 0, 0, 0);
    k.m_fPriceHigh = hlc[i][0];
    k.m_fPriceLow = hlc[i][1];
    k.m_fPriceOpen = k.m_fPriceClose = hlc[i][2];
    node->m_aKLines.Add(k);
  }
}

// Holds a valuation view in a host window over the recording hub. The view is declared last and so
// destroyed first, before the host and the hub it points to.
class ValueTest : public ::testing::Test
{
protected:
  void SetUp() override { view.SetViewData(&hub.hub); }
  void TearDown() override
  {
    // The child window goes before its host, and the handle checks cover a case that stopped
    // before either was created.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create()
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 360, 320)));
    mftest::SetFlowTestFace(view);
    iotest::DrainPosted();
  }
  CString Text(int row, int col) { return view.GetGrid().GetItemText(row, col); }
  // Takes a snapshot of the view's timers as id and interval. Looking up a missing id with []
  // gives 0, so a comparison with 5000 also fails when the timer is not running.
  std::map<UINT_PTR, UINT> Timers()
  {
    std::map<UINT_PTR, UINT> out;
    for (const auto& t : platform::GetWindowTimers(view.GetSafeHwnd())) out[t.id] = t.elapse;
    return out;
  }

  CFlowHub hub;
  CWnd host;
  CIoViewValue view;
};

TEST(ValueFiguresTest, LimitsCdpAndBalance)
{
  const struct
  {
    const wchar_t* name;
    // Zero limits mean that none apply, as for a name starting with N or an empty one. ST and *ST
    // names get 5 %, so 10.00 gives 10.50 and 9.50. The others get 10 %, rounded to the cent:
    // 12.34 gives 13.574, so 13.57, and 11.106, so 11.11.
    float prevClose, up, down;
  } limits[] = {
      {L"N新股", 10.0f, 0, 0},    {L"", 10.0f, 0, 0},          {L"ST测试", 10.0f, 10.5f, 9.5f},
      {L"*ST样本", 10.0f, 10.5f, 9.5f}, {L"沪股1", 12.34f, 13.57f, 11.11f}, {L"沪股2", 10.0f, 11.0f, 9.0f},
  };
  for (const auto& c : limits)
  {
    // Starting from -1 proves that the function writes both results, even where the expected limit
    // is 0.
    float up = -1, down = -1;
    CIoViewValue::CalcPriceLimits(c.name, c.prevClose, up, down);
    EXPECT_FLOAT_EQ(up, c.up) << platform::WideToUtf8(c.name);
    EXPECT_FLOAT_EQ(down, c.down) << platform::WideToUtf8(c.name);
  }
  // High 11, low 9 and close 10 give (11 + 9 + 2 * 10) / 4 = 10. The range of 2 on either side
  // gives 12 and 8; twice the pivot less the low or the high gives 11 and 9.
  const CIoViewValue::T_Cdp cdp = CIoViewValue::CalcCdp(11, 9, 10);
  EXPECT_FLOAT_EQ(cdp.m_fCdp, 10);
  EXPECT_FLOAT_EQ(cdp.m_fAH, 12);
  EXPECT_FLOAT_EQ(cdp.m_fNH, 11);
  EXPECT_FLOAT_EQ(cdp.m_fNL, 9);
  EXPECT_FLOAT_EQ(cdp.m_fAL, 8);

  // Volumes in the market's unit: lots of 100 on the mainland, shares in Hong Kong; the averages come out per
  // share either way.
  const struct
  {
    // The sold side is the total less the bought side. In the first row that is 2.04e6 - 1.04e6 =
    // 1.0e6 over 1,000 lots of 100, so 10.00 against 10.40 bought. Long needs both the higher
    // average and the larger amount on the bought side, short both on the sold side; the last row
    // has only one of them and stays at 0.
    float volume, amount, buyVolume, buyAmount;
    int scale, state;
    // The balance is the midpoint of the two averages. When long, the profit price lies 1.5 %
    // above the dearer average and the stop 1.5 % below the cheaper one: 10.556 and 9.85 in the
    // first row. When short, the profit price lies 1.5 % below the dearer average and the stop 1.5
    // % above the cheaper one.
    float balance, profit, stop;
  } balances[] = {
      // 1,000 lots bought at 10.40, 1,000 sold at 10.00: long.
      {2000, 2.04e6f, 1000, 1.04e6f, 100, 1, (10.0f + 10.4f) / 2, 10.4f * 1.015f, 10.0f * 0.985f},
      // The same trades counted in shares.
      {200000, 2.04e6f, 100000, 1.04e6f, 1, 1, (10.0f + 10.4f) / 2, 10.4f * 1.015f, 10.0f * 0.985f},
      // 1,000 lots bought at 10.00, 2,000 sold dearer at 10.45: short.
      {3000, 3.09e6f, 1000, 1.0e6f, 100, -1, (10.0f + 10.45f) / 2, 10.45f * 0.985f, 10.0f * 1.015f},
      // No active buys: no state.
      {3000, 3.0e6f, 0, 0, 100, 0, 0, 0, 0},
      // Bought dearer (12.00 against 10.00) but for less money: neither.
      {3000, 3.2e6f, 1000, 1.2e6f, 100, 0, 0, 0, 0},
  };
  for (const auto& c : balances)
  {
    const CIoViewValue::T_Balance b = CIoViewValue::CalcBalance(10.0f, c.volume, c.amount, c.buyVolume, c.buyAmount, c.scale);
    SCOPED_TRACE(c.volume + c.scale);
    EXPECT_EQ(b.m_iState, c.state);
    // The averages come from dividing large floats, so the comparison allows a small rounding
    // error.
    EXPECT_NEAR(b.m_fBalance, c.balance, 1e-3);
    EXPECT_NEAR(b.m_fProfit, c.profit, 1e-3);
    EXPECT_NEAR(b.m_fStop, c.stop, 1e-3);
  }
}

TEST_F(ValueTest, StockLayoutShowsLimitsIndustryCdpAndBalance)
{
  Create();
  EXPECT_EQ(view.GetLayoutKind(), 4);  // no merchandise: the stock layout
  EXPECT_EQ(view.GetGrid().GetRowCount(), 9);
  CMerch* stock = hub.Merch(1, L"600001");
  stock->m_StrName = L"ST银行";
  // These are the volumes and amounts of the first balance row above, so the panel must show the
  // long labels in rows 6 to 8.
  SetPrice(stock, 10.0f, 10.2f, 2000, 2.04e6f, 1000, 1.04e6f);
  stock->m_pFinanceData = std::make_unique<CFinanceData>();
  // Multiplied by the latest price of 10.2 this gives 1.02e10, shown as 10.20B in row 2.
  stock->m_pFinanceData->m_afFigures[EFFCircAsset] = 1e9f;
  // The expected levels 12, 11, 9 and 8 come from the first bar, the one before the latest. Using
  // the latest bar would give a pivot of 10.175 instead of 10.00.
  SetDayBars(stock, {{11, 9, 10}, {10.5f, 9.8f, 10.2f}});
  view.OnVDataMerchChanged(1, L"600001", stock);
  EXPECT_EQ(view.GetLayoutKind(), 0);
  EXPECT_EQ(view.GetIndustry(), CString(L"银行板块"));
  const struct
  {
    // The leading character compares a price with the previous close of 10.00: plus above it,
    // minus below it and a space when equal, hence the blank before the pivot.
    int row, col;
    const wchar_t* text;
  } cells[] = {
      {0, 0, L"涨停价"},   {0, 1, L"+10.50"},   {0, 2, L"跌停价"}, {0, 3, L"-9.50"},     {1, 3, L"银行板块"},
      {2, 3, L"10.20B"},   {3, 3, L" 10.00"},   {4, 1, L"+12.00"}, {4, 3, L"+11.00"},   {5, 1, L"-9.00"},
      {5, 3, L"-8.00"},    {6, 0, L"多空平衡"}, {7, 0, L"多头获利"}, {8, 0, L"多头停损"},
  };
  for (const auto& c : cells) EXPECT_EQ(Text(c.row, c.col), CString(c.text)) << c.row << "," << c.col;
  // A stock needs no periodic finance request, so the timer must not exist yet.
  EXPECT_EQ(Timers().count(CIoViewValue::KTimerIdFinance), 0u);

  // The same merchandise again changes nothing; 000001 switches to the index layout and its 5-s requests.
  view.OnVDataMerchChanged(1, L"600001", stock);
  EXPECT_EQ(view.GetLayoutKind(), 0);
  // Cleared so that the requests examined below were all made after the switch to the index began.
  hub.manager.requests.clear();
  CMerch* index = hub.Merch(0, L"000001");
  view.OnVDataMerchChanged(0, L"000001", index);
  EXPECT_EQ(view.GetLayoutKind(), 3);
  EXPECT_EQ(view.GetGrid().GetRowCount(), 7);
  EXPECT_EQ(view.GetGrid().GetColumnCount(), 2);
  EXPECT_EQ(Timers()[CIoViewValue::KTimerIdFinance], 5000u);
  // Fires the timer by hand, so the case need not wait five seconds.
  ASSERT_TRUE(platform::FireWindowTimer(view.GetSafeHwnd(), CIoViewValue::KTimerIdFinance));
  // The flag follows the last finance request in the list, so that one has to be for market 0.
  bool asked = false;
  for (const auto& r : hub.manager.requests)
    if (auto* req = dynamic_cast<const CMmiReqGeneralFinance*>(r.req.get())) asked = req->m_iMarketId == 0;
  EXPECT_TRUE(asked);
  // Amounts are shown in units of 1e9 with two decimals, so 4.5e12 becomes 4500.00B; the ratio
  // 13.456 is rounded to 13.46, and the return on equity gains a percent sign.
  T_GeneralFinance sh;
  sh.m_fTotalShare = 4.5e12f;
  sh.m_fCircShare = 3.9e12f;
  sh.m_fTotalValue = 5.1e13f;
  sh.m_fCircValue = 4.2e13f;
  sh.m_fAvgPE = 13.456f;
  sh.m_fAvgPB = 1.32f;
  sh.m_fAvgROE = 9.5f;
  hub.hub.SetGeneralFinanceForTest(true, sh);
  view.OnVDataGeneralFinanceUpdate(index);
  const struct
  {
    int row;
    const wchar_t* label;
    const wchar_t* value;
  } rows[] = {{0, L"总股本", L"4500.00B"}, {1, L"总流通盘", L"3900.00B"}, {2, L"ＡＢ股总市值", L"51000.00B"},
              {3, L"流通市值", L"42000.00B"}, {4, L"Ａ股平均市盈率", L"13.46"}, {5, L"Ａ股平均市净率", L"1.32"},
              {6, L"Ａ股平均净益率", L"9.50%"}};
  for (const auto& r : rows)
  {
    EXPECT_EQ(Text(r.row, 0), CString(r.label));
    EXPECT_EQ(Text(r.row, 1), CString(r.value)) << r.row;
  }
  QImage indexPicture = view.GetWidget()->grab().toImage();
  // The pictures are saved for a person to look at; no check here compares them.
  indexPicture.save(TestImagePath("value_index.png"));

  // Back to a stock: the stock layout, the timer stops.
  view.OnVDataMerchChanged(1, L"600001", hub.Merch(1, L"600002"));
  EXPECT_EQ(view.GetLayoutKind(), 0);
  EXPECT_EQ(Timers().count(CIoViewValue::KTimerIdFinance), 0u);
  EXPECT_EQ(view.GetIndustry(), CString(L"地产板块"));
  view.OnVDataMerchChanged(1, L"600001", stock);
  QImage stockPicture = view.GetWidget()->grab().toImage();
  stockPicture.save(TestImagePath("value_stock.png"));
}

TEST_F(ValueTest, ElementRoundTripsAndThereIsNoDefaultElement)
{
  Create();
  view.OnVDataMerchChanged(1, L"600001", hub.Merch(1, L"600001"));
  // The element is wide text, while the parser takes UTF-8 bytes, so it is converted and the
  // encoding named when parsing.
  const std::string xml = platform::WideToUtf8(view.ToXml().GetString());
  EXPECT_NE(xml.find("IoViewType=\"IoViewValue\""), std::string::npos);
  // This view never gets a window, which shows that an element can be loaded before the view is
  // created.
  CIoViewValue other;
  other.SetViewData(&hub.hub);
  TiXmlDocument doc;
  doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_TRUE(other.FromXml(doc.RootElement()));
  // Both views share one hub, so loading the code and market must lead to the very same
  // merchandise object.
  EXPECT_EQ(other.GetMerch(), hub.Merch(1, L"600001"));
  // The panel has no default element.
  EXPECT_TRUE(view.GetDefaultXML().IsEmpty());
  TiXmlDocument wrong;
  wrong.Parse("<IoView IoViewType=\"IoViewLevel2\" MerchCode=\"600001\" MakretId=\"1\"/>");
  EXPECT_FALSE(other.FromXml(wrong.RootElement()));
}

// Pushed prices and bars only mark the panel for painting: a burst of them is drawn by one paint of the event loop,
// never by a paint inside each handler.
TEST_F(ValueTest, PushesMarkThePanelAndOnePaintDrawsThem)
{
  Create();
  CMerch* stock = hub.Merch(1, L"600001");
  SetPrice(stock, 10.0f, 10.2f, 2000, 2.04e6f, 1000, 1.04e6f);
  stock->m_pFinanceData = std::make_unique<CFinanceData>();
  SetDayBars(stock, {{11, 9, 10}, {10.5f, 9.8f, 10.2f}});
  view.OnVDataMerchChanged(1, L"600001", stock);
  // Work queued by the merchandise change is handled before the baseline is read, so that it does
  // not count as an effect of the pushes.
  iotest::DrainPosted();
  const HWND grid = view.GetGrid().GetSafeHwnd();
  const unsigned before = platform::CountWindowPaints(grid);
  constexpr int kPushes = 20;
  for (int i = 0; i < kPushes; i++) {
    // The price moves with each push, so every call brings a new figure to show.
    stock->m_pRealtimePrice->m_fPriceNew += 0.01f;
    view.OnVDataRealtimePriceUpdate(stock);
    view.OnVDataMerchKLineUpdate(stock);
  }
  // The event loop has not run since the baseline, so any increase here would come from a paint
  // made inside a handler.
  EXPECT_EQ(platform::CountWindowPaints(grid), before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return platform::CountWindowPaints(grid) > before; }, 5000));
  // Anything below 20 proves that pushes were merged, while the bound still allows an extra paint
  // from another cause.
  EXPECT_LT(platform::CountWindowPaints(grid) - before, (unsigned)kPushes);
}

// Holds a level-2 view over the same kind of hub, with a broker table loaded before a queue is
// shown so that its cells can find names.
class Level2Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    view.SetViewData(&hub.hub);
    std::string list = "<r><l>";
    // Each of the 30 brokers is named after its own number, so a queue entry of 2 must appear as
    // 0002 with 券商2.
    for (int b = 1; b <= 30; ++b)
      list += "<b c=\"" + std::to_string(b) + "\" s=\"" + std::to_string(b) + "\" n=\"券商" + std::to_string(b) + "\" nf=\"券商" + std::to_string(b) + "\"/>";
    list += "</l></r>";
    hub.hub.GetBrokerTable().LoadBrokerList(list.c_str());
  }
  void TearDown() override
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create()
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 520, 300)));
    mftest::SetFlowTestFace(view);
    iotest::DrainPosted();
  }
  // A queue of n entries: brokers 1, 2, ... with a spread marker as every fifth entry.
  static void SetQueue(CMerch* merch, int buy, int sell)
  {
    merch->m_pBrokerQueue = std::make_unique<CRealtimeLevel2>();
    for (int side = 0; side < 2; ++side)
    {
      // Side 0 is the buy queue and side 1 the sell queue; their lengths are set separately.
      CBrokerNodeArray& nodes = side == 0 ? merch->m_pBrokerQueue->m_aBrokerQueue1 : merch->m_pBrokerQueue->m_aBrokerQueue2;
      const int n = side == 0 ? buy : sell;
      for (int i = 0; i < n; ++i)
      {
        T_BrokerNode node;
        node.m_iType = i % 5 == 4 ? 1 : 0;
        // Markers count up by themselves while broker numbers follow the position. Entry 4 is
        // marker 1, entry 5 is broker 6, and entry 39 is marker 39 / 5 + 1 = 8.
        node.m_iValue = i % 5 == 4 ? i / 5 + 1 : i + 1;
        nodes.Add(node);
      }
    }
  }
  CString Cell(CGridCtrlSys& grid, int row, int col) { return grid.GetItemText(row, col); }

  CFlowHub hub;
  CWnd host;
  CIoViewLevel2 view;
};

TEST_F(Level2Test, KindsBuildTheBookOrTheNoDataCell)
{
  Create();
  // Without a merchandise the view already starts with the Hong Kong book, ten rows by four
  // columns.
  EXPECT_EQ(view.GetTableKind(), 4);
  EXPECT_TRUE(view.GetBuyGrid().IsWindowVisible());
  EXPECT_EQ(view.GetBuyGrid().GetRowCount(), 10);
  EXPECT_EQ(view.GetBuyGrid().GetColumnCount(), 4);
  const struct
  {
    int market;
    const wchar_t* code;
    int kind;
    // The order matters: a kind without a book stands between two with one, so the grids must be
    // hidden and then shown again.
    bool book;
  } steps[] = {{2003, L"12345", 7, true}, {1, L"600000", 0, false}, {2002, L"00005", 4, true}};
  for (const auto& s : steps)
  {
    view.OnVDataMerchChanged(s.market, s.code, hub.Merch(s.market, s.code));
    EXPECT_EQ(view.GetTableKind(), s.kind);
    EXPECT_EQ(view.GetBuyGrid().IsWindowVisible() != FALSE, s.book) << s.kind;
    EXPECT_EQ(view.GetSellGrid().IsWindowVisible() != FALSE, s.book);
    // The no-data grid may have no window until it is first needed, so its handle is tested before
    // its visibility.
    EXPECT_EQ(view.GetNoDataGrid().GetSafeHwnd() && view.GetNoDataGrid().IsWindowVisible(), !s.book);
    if (!s.book)
    {
      EXPECT_EQ(Cell(view.GetNoDataGrid(), 0, 0), CString(L"暂无Level2 数据"));
    }
    if (s.book)
    {
      // Both kinds with a book offer 40 cells, whichever way they are divided into rows and
      // columns.
      EXPECT_EQ(view.GetBuyGrid().GetRowCount() * view.GetBuyGrid().GetColumnCount(), 40);
    }
  }
  // The same merchandise again, or none, changes nothing; one level-2 request with a merchandise.
  const size_t before = hub.manager.requests.size();
  view.OnVDataMerchChanged(2002, L"00005", hub.Merch(2002, L"00005"));
  view.OnVDataMerchChanged(0, L"", nullptr);
  // Neither call may send anything, and the empty one must leave the current merchandise in place.
  EXPECT_EQ(hub.manager.requests.size(), before);
  EXPECT_EQ(view.GetMerch(), hub.Merch(2002, L"00005"));
  hub.manager.requests.clear();
  view.ForceRequestViewData();
  ASSERT_EQ(hub.manager.requests.size(), 1u);
  EXPECT_EQ(hub.manager.requests[0].type, (int)ECTReqRealtimeLevel2);
}

TEST_F(Level2Test, QueuesFillDownTheColumnsAndEmptyWhatIsLeftOver)
{
  Create();
  CMerch* stock = hub.Merch(2002, L"00005");
  // Forty entries fill every cell, so that the shorter queue afterwards has old text to remove.
  SetQueue(stock, 40, 40);
  view.OnVDataMerchChanged(2002, L"00005", stock);
  CGridCtrlSys& buy = view.GetBuyGrid();
  // Entry 39 sits at row 39 % 10 = 9 and column 39 / 10 = 3. Buy markers carry a minus sign.
  EXPECT_EQ(Cell(buy, 9, 3), CString(L"-8s"));
  view.GetWidget()->grab().toImage().save(TestImagePath("level2_full.png"));
  // A queue of 12 now: column 0 and rows 0 and 1 of column 1; everything after it emptied.
  SetQueue(stock, 12, 3);
  view.OnVDataRealtimeLevel2Update(stock);
  EXPECT_EQ(Cell(buy, 0, 0), CString(L"0001"));
  EXPECT_EQ(Cell(buy, 4, 0), CString(L"-1s"));
  EXPECT_EQ(Cell(buy, 0, 1), CString(L"0011"));
  EXPECT_EQ(Cell(buy, 1, 1), CString(L"0012"));
  // Entry 12 is the first one past the queue, at row 2 of column 1; from there to entry 39 no old
  // text may remain.
  for (int i = 12; i < 40; ++i) EXPECT_TRUE(Cell(buy, i % 10, i / 10).IsEmpty()) << i;
  CGridCtrlSys& sell = view.GetSellGrid();
  EXPECT_EQ(Cell(sell, 2, 0), CString(L"0003"));
  // The sell side has only three entries, so row 3 is the first cell that must be empty.
  EXPECT_TRUE(Cell(sell, 3, 0).IsEmpty());
  // A broker cell holds the seat and the broker's name with its tip; a marker is in the side's colour.
  auto* cell = dynamic_cast<CGridCellLevel2*>(buy.GetCell(1, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetCode(), CString(L"0002"));
  EXPECT_EQ(cell->GetName(), CString(L"券商2"));
  EXPECT_EQ(CString(cell->GetTipText()), CString(L"号: 0002\n 名: 券商2\n"));
  EXPECT_EQ(CString(cell->GetTipText2()), CString(L"Level2详情"));
  auto* marker = dynamic_cast<CGridCellSys*>(buy.GetCell(4, 0));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetTextClrIndex(), (int)ESCKLineRise);
  auto* sellMarker = dynamic_cast<CGridCellSys*>(sell.GetCell(4, 0));
  SetQueue(stock, 5, 5);
  view.OnVDataRealtimeLevel2Update(stock);
  // Fetched again after the update: with three sell entries this cell was empty, and with five it
  // holds the first marker. Sell markers carry a plus sign and the falling colour, the reverse of
  // the buy side.
  sellMarker = dynamic_cast<CGridCellSys*>(sell.GetCell(4, 0));
  ASSERT_NE(sellMarker, nullptr);
  EXPECT_EQ(Cell(sell, 4, 0), CString(L"+1s"));
  EXPECT_EQ(sellMarker->GetTextClrIndex(), (int)ESCKLineFall);
  QImage book = view.GetWidget()->grab().toImage();
  book.save(TestImagePath("level2_book.png"));
  // Another stock of the same kind: the cells are emptied until its queue comes.
  view.OnVDataMerchChanged(2002, L"00700", hub.Merch(2002, L"00700"));
  // No queue was set on this merchandise, so text found here would belong to the previous stock.
  EXPECT_TRUE(Cell(buy, 0, 0).IsEmpty());
  view.OnVDataMerchChanged(1, L"600000", hub.Merch(1, L"600000"));
  QImage none = view.GetWidget()->grab().toImage();
  none.save(TestImagePath("level2_nodata.png"));
}

TEST_F(Level2Test, ElementsOfAnotherTypeAreRefusedAndOnesWithoutATypeTaken)
{
  Create();
  EXPECT_TRUE(view.GetDefaultXML().IsEmpty());
  const struct
  {
    const char* xml;
    bool taken;
    // The rows run in order on one view. A refused element must keep the merchandise of the last
    // accepted one, which is why the last two rows still expect 00005.
    const wchar_t* code;
  } cases[] = {
      {"<IoView MerchCode=\"00700\" MakretId=\"2002\"/>", true, L"00700"},
      {"<IoView IoViewType=\"IoViewLevel2\" MerchCode=\"00005\" MakretId=\"2002\"/>", true, L"00005"},
      {"<IoView IoViewType=\"IoViewValue\" MerchCode=\"00700\" MakretId=\"2002\"/>", false, L"00005"},
      {"<Other MerchCode=\"00700\" MakretId=\"2002\"/>", false, L"00005"},
  };
  for (const auto& c : cases)
  {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    EXPECT_EQ(view.FromXml(doc.RootElement()) != FALSE, c.taken) << c.xml;
    // Stops the case before the pointer is used if an element left the view without a merchandise.
    ASSERT_NE(view.GetMerch(), nullptr);
    EXPECT_EQ(view.GetMerch()->m_StrCode, CString(c.code)) << c.xml;
  }
  const std::string xml = platform::WideToUtf8(view.ToXml().GetString());
  EXPECT_NE(xml.find("IoViewType=\"IoViewLevel2\""), std::string::npos);
  EXPECT_NE(xml.find("MerchCode=\"00005\""), std::string::npos);
  // MakretId is the spelling used both when writing and when reading, so changing it on one side
  // alone would break the round trip.
  EXPECT_NE(xml.find("MakretId=\"2002\""), std::string::npos);
}

}  // namespace
