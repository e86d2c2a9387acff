// The calculator's three grids: the holdings arithmetic over trade sequences, the trade book's rows, keys and
// ids, and the realised profit-and-loss records made again from the trades.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "features/profitloss/GridCtrlHoldings.h"
#include "features/profitloss/GridCtrlProfitLoss.h"
#include "features/profitloss/GridCtrlTransaction.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Wnd.h"
#include "tests/common/QtApp.h"
#include "tests/profitloss/ProfitLossTestModel.h"

namespace {

// Windows need the application object before the first grid is made.
struct CQtAppFirst
{
  CQtAppFirst() { QtApp(); }
};

// The three grids as the window wires them, on a top-level owner.
class ProfitLossGridsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    QtApp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
    ASSERT_TRUE(trades.Create(CRect(0, 0, 800, 200), &owner, 1654, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(holdings.Create(CRect(0, 200, 800, 400), &owner, 1656, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(losses.Create(CRect(0, 400, 800, 500), &owner, 1657, WS_CHILD));
    trades.InitGrid();
    trades.InitHeader();
    holdings.InitGrid();
    holdings.InitHeader();
    losses.InitGrid();
    losses.InitHeader();
    holdings.SetTransactionTable(trades.GetTable());
    losses.SetTransactionTable(trades.GetTable());
    CProfitLossTestModel::SetPrice(market.index, 3300);
  }
  void TearDown() override
  {
    if (owner.m_hWnd) owner.DestroyWindow();
  }

  // A trade as the trade dialog fills it: paid = n p + fee for a buy, received = n p - fee for a sell.
  static CModleTransaction Trade(const wchar_t* product, bool sell, int units, double price, double fee,
                                 bool perUnit = false)
  {
    CModleTransaction t;
    t.SetProductCode(product);
    t.SetStrDateTime(L"2026-12-18");
    t.SetBuyOrSell(sell);
    t.SetStickNums(units);
    t.SetBuyValue(price);
    t.SetHandValue(fee);
    if (sell)
      t.SetGetValue(units * price - fee);
    else
      t.SetPayValue(units * price + fee);
    t.SetPerUnitFeeMode(perUnit);
    if (perUnit) t.SetPerUnitFee(fee / units);
    return t;
  }

  // Inserts as the window does: the book stores the record, the holdings and the records follow a copy.
  CModleTransaction* Insert(const CModleTransaction& t)
  {
    auto* stored = new CModleTransaction(t);
    EXPECT_TRUE(trades.AddTransaction(stored));
    holdings.AddTransaction(*stored);
    losses.AddTransaction(*stored);
    return stored;
  }

  // Deletes the trade at a book index as the window does.
  void Delete(int index)
  {
    const CModleTransaction copy = *trades.GetTransaction(index);
    ASSERT_TRUE(trades.RemoveTransaction(index));
    trades.DeleteRow(index + 1);
    trades.RefreshRows(-1, -1);
    losses.RemoveForTransaction(copy);
    holdings.RemoveTransaction(copy);
  }

  // Edits the trade at a book index as the window does.
  template <class Edit>
  void Modify(int index, Edit edit)
  {
    CModleTransaction* record = trades.GetTransaction(index);
    const CModleTransaction before = *record;
    edit(*record);
    trades.OnTransactionChanged(record);
    trades.RefreshRows(index + 1, index + 1);
    holdings.RebuildHolding(before, *record);
    losses.UpdateFromTransaction(before, *record);
  }

  std::vector<std::string> Row(CGridCtrl& grid, int row)
  {
    std::vector<std::string> texts;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
      texts.push_back(platform::WideToUtf8(grid.GetItemText(row, col).GetString()));
    return texts;
  }

  CQtAppFirst app;
  CProfitLossTestModel market;
  CWnd owner;
  CGridCtrlTransaction trades;
  CGridCtrlHoldings holdings;
  CGridCtrlProfitLoss losses;
};

using Texts = std::vector<std::string>;

TEST_F(ProfitLossGridsTest, ABuyThenAPartialSellStepByStep)
{
  CProfitLossTestModel::SetPrice(market.stock, 11);
  Insert(Trade(L"000001(平安银行)", false, 100, 10, 5));
  ASSERT_EQ(holdings.GetRowCount(), 2);
  EXPECT_EQ(Row(holdings, 1), (Texts{"000001(平安银行)", "+100", "1005.00", "10.05", "11.00", "1100.00", "0.00",
                                     "95.00"}));
  Insert(Trade(L"000001(平安银行)", true, 40, 12, 3));
  ASSERT_EQ(holdings.GetRowCount(), 2);
  EXPECT_EQ(Row(holdings, 1),
            (Texts{"000001(平安银行)", "+60", "528.00", "10.05", "11.00", "660.00", "75.00", "57.00"}));
  double value, realised, unrealised;
  holdings.GetTotals(value, realised, unrealised);
  EXPECT_DOUBLE_EQ(value, 660);
  EXPECT_DOUBLE_EQ(realised, 75);
  EXPECT_NEAR(unrealised, 57, 1e-9);

  // The realised record of the sell: the same 75 as the holding's figure.
  ASSERT_EQ(losses.GetColumnCount(), 9);
  ASSERT_EQ(losses.GetRowCount(), 2);
  EXPECT_EQ(Row(losses, 1), (Texts{"000001(平安银行)", "40", "10.050", "12.00", "80.00", "2.00", "3.00", "75.00",
                                   "2026-12-18"}));
  EXPECT_EQ(losses.GetTable()->GetAt(0)->GetTrnsID(), trades.GetTransaction(1)->GetID());
}

TEST_F(ProfitLossGridsTest, HoldingRowsOverTradeSequences)
{
  struct Case
  {
    const char* what;
    std::vector<CModleTransaction> trades;
    float price;  // 0: no quote
    Texts row;
  };
  const Case cases[] = {
      {"a first sell", {Trade(L"000001(平安银行)", true, 40, 12, 4)}, 11,
       {"000001(平安银行)", "-40", "-476.00", "11.90", "11.00", "", "0.00", "36.00"}},
      {"a per-contract holding", {Trade(L"000001(平安银行)", false, 3, 120, 15, true)}, 0,
       {"000001(平安银行)", "+3", "", "125.00", "120.00", "", "0.00", "-15.00"}},
      {"closed out", {Trade(L"000001(平安银行)", false, 100, 10, 5), Trade(L"000001(平安银行)", true, 100, 12, 5)}, 0,
       {"000001(平安银行)", "0", "-190.00", "0.00", "12.00", "0.00", "190.00", "0.00"}},
      {"a price cut to three decimals", {Trade(L"00005(汇丰控股)", false, 10, 12, 0)}, 12.3456f,
       {"00005(汇丰控股)", "+10", "120.000", "12.000", "12.346", "123.460", "0.000", "3.460"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trades.GetTable()->RemoveAll();
    holdings.GetTable()->RemoveAll();
    CProfitLossTestModel::SetPrice(market.stock, c.price);
    CProfitLossTestModel::SetPrice(market.hk, c.price);
    for (const CModleTransaction& t : c.trades) Insert(t);
    ASSERT_EQ(holdings.GetTable()->GetCount(), 1);
    EXPECT_EQ(Row(holdings, 1), c.row);
  }
}

TEST_F(ProfitLossGridsTest, PerContractHoldingsCountInTheTotals)
{
  CModleTransaction t = Trade(L"000001(平安银行)", false, 3, 120, 15, true);
  t.SetExchangeRate(2);
  Insert(t);
  CProfitLossTestModel::SetPrice(market.stock, 130);
  holdings.UpdatePrices();
  double value, realised, unrealised;
  holdings.GetTotals(value, realised, unrealised);
  EXPECT_DOUBLE_EQ(value, 390);  // 3 x 130, although the cell is empty
  EXPECT_NEAR(unrealised, (130 - 122.5) * 3 * 2, 1e-9);  // cost (15 + 3 x 120 x 2) / (3 x 2)
  EXPECT_EQ(holdings.GetItemText(1, 5), CString());
}

TEST_F(ProfitLossGridsTest, DeletesRevaluationAndUntouchedRows)
{
  CProfitLossTestModel::SetPrice(market.stock, 11);
  Insert(Trade(L"000001(平安银行)", false, 100, 10, 5));
  Insert(Trade(L"00005(汇丰控股)", false, 10, 60, 0));
  Insert(Trade(L"000001(平安银行)", true, 100, 12, 5));
  ASSERT_EQ(holdings.GetTable()->GetCount(), 2);

  // One of several trades of a merchandise: the holding stays (here at 100 again).
  Delete(2);
  ASSERT_EQ(holdings.GetTable()->GetCount(), 2);
  EXPECT_EQ(holdings.GetItemText(1, 1), CString(L"+100"));
  // The only trade of a merchandise: its row goes.
  Delete(1);
  ASSERT_EQ(holdings.GetTable()->GetCount(), 1);
  EXPECT_EQ(holdings.GetRowCount(), 2);
  EXPECT_EQ(trades.GetRowCount(), 2);

  // A revaluation refills only rows whose price changed.
  holdings.SetItemText(1, 0, L"marker");
  holdings.UpdatePrices();  // the price is still 11
  EXPECT_EQ(holdings.GetItemText(1, 0), CString(L"marker"));
  CProfitLossTestModel::SetPrice(market.stock, 11.5f);
  holdings.UpdatePrices();
  EXPECT_EQ(Row(holdings, 1), (Texts{"000001(平安银行)", "+100", "1005.00", "10.05", "11.50", "1150.00", "0.00",
                                     "145.00"}));
}

TEST_F(ProfitLossGridsTest, TheTradeBookRowsKeysAndIds)
{
  EXPECT_FALSE(trades.RefreshRows(-1, -1));  // empty: nothing to do
  Insert(Trade(L"000001(平安银行)", false, 100, 10, 5));
  Insert(Trade(L"000001(平安银行)", true, 40, 12, 3));
  EXPECT_EQ(Row(trades, 1), (Texts{"000001(平安银行)", "2026-12-18", "买入", "100", "10.00", "0.00", "5.00",
                                   "1005.00", "", ""}));
  EXPECT_EQ(Row(trades, 2),
            (Texts{"000001(平安银行)", "2026-12-18", "卖出", "40", "12.00", "0.00", "3.00", "", "477.00", ""}));
  const std::regex key("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9a-f]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  const std::string first = platform::WideToUtf8(trades.GetTransaction(0)->GetTradeKey().GetString());
  EXPECT_EQ(first.size(), 38u);
  EXPECT_TRUE(std::regex_match(first, key)) << first;
  EXPECT_NE(trades.GetTransaction(0)->GetTradeKey(), trades.GetTransaction(1)->GetTradeKey());
  EXPECT_EQ(trades.GetTransaction(0)->GetID(), 1);
  EXPECT_EQ(trades.GetTransaction(1)->GetID(), 2);

  // A trade that has an id keeps its key; the next one goes above the largest.
  CModleTransaction kept = Trade(L"00005(汇丰控股)", false, 1, 60, 0);
  kept.SetID(9);
  kept.SetTradeKey(L"old-key");
  Insert(kept);
  EXPECT_EQ(trades.GetTransaction(2)->GetTradeKey(), CString(L"old-key"));
  Insert(Trade(L"00005(汇丰控股)", false, 1, 60, 0));
  EXPECT_EQ(trades.GetTransaction(3)->GetID(), 10);

  // A per-contract row shows the fee per contract and no amounts, also after rows were refilled out of order.
  Insert(Trade(L"000001(平安银行)", true, 3, 120, 15, true));
  trades.RefreshRows(5, 5);
  trades.RefreshRows(1, 4);
  EXPECT_EQ(Row(trades, 5), (Texts{"000001(平安银行)", "2026-12-18", "卖出", "3", "120.00", "5.00", "15.00", "",
                                   "", ""}));

  // Emptied, the book keeps its rows until the window deletes them.
  trades.GetTable()->RemoveAll();
  EXPECT_FALSE(trades.RefreshRows(-1, -1));
  EXPECT_EQ(trades.GetRowCount(), 6);
}

TEST_F(ProfitLossGridsTest, RealisedRecordsFollowEditsAndDeletes)
{
  Insert(Trade(L"000001(平安银行)", false, 100, 10, 5));
  Insert(Trade(L"000001(平安银行)", true, 40, 12, 3));
  Insert(Trade(L"00005(汇丰控股)", false, 10, 60, 1));
  Insert(Trade(L"00005(汇丰控股)", true, 10, 65, 1));
  ASSERT_EQ(losses.GetTable()->GetCount(), 2);
  const CModleProfitLoss other = *losses.GetTable()->GetAt(1);
  EXPECT_FLOAT_EQ(other.GetFlValue(), 48.f);  // (65 - 60) x 10 - 1 - 1

  // A sell edited: its record follows.
  Modify(1, [](CModleTransaction& t) { t.SetBuyValue(13); });
  int index = -1;
  const CModleProfitLoss* record = losses.FindRecord(L"000001(平安银行)", 2, index);
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->GetSellValue(), 13.f);
  EXPECT_FLOAT_EQ(record->GetProfitlossValue(), 120.f);
  // A buy edited: the average cost behind the record moves.
  Modify(0, [](CModleTransaction& t) { t.SetHandValue(10); });
  record = losses.FindRecord(L"000001(平安银行)", 2, index);
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->GetPayValue(), 10.1f);
  EXPECT_FLOAT_EQ(record->GetBuyHandValue(), 4.f);
  // The sell deleted: its record goes; the other merchandise's stays as it was.
  Delete(1);
  EXPECT_EQ(losses.FindRecord(L"000001(平安银行)", 2, index), nullptr);
  ASSERT_EQ(losses.GetTable()->GetCount(), 1);
  EXPECT_EQ(losses.GetTable()->GetAt(0)->GetTrnsID(), other.GetTrnsID());
  EXPECT_FLOAT_EQ(losses.GetTable()->GetAt(0)->GetFlValue(), 48.f);
  EXPECT_EQ(losses.GetRowCount(), 2);
}

TEST_F(ProfitLossGridsTest, TidyingRemovesClosedPositions)
{
  Insert(Trade(L"000001(平安银行)", false, 100, 10, 5));
  Insert(Trade(L"000001(平安银行)", true, 100, 12, 5));
  Insert(Trade(L"00005(汇丰控股)", false, 10, 60, 1));
  EXPECT_EQ(holdings.TidyRecords(), 2);
  ASSERT_EQ(trades.GetTable()->GetCount(), 1);
  EXPECT_EQ(trades.GetTransaction(0)->GetProductCode(), CString(L"00005(汇丰控股)"));
  ASSERT_EQ(holdings.GetTable()->GetCount(), 1);
  EXPECT_EQ(holdings.GetRowCount(), 2);
  EXPECT_EQ(losses.GetTable()->GetCount(), 1);  // the realised history stays
}

}  // namespace
