// The calculator's records, tables and state file: column sets, defaults, table operations, the file's
// layouts old and new, damaged files and the product texts brought up to date.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/UtilTool.h"
#include "features/profitloss/PlfCodec.h"
#include "features/profitloss/TableHoldings.h"
#include "features/profitloss/TableProfitLoss.h"
#include "features/profitloss/TableTransaction.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "tests/common/TempWorkDir.h"
#include "tests/profitloss/PlfTestBytes.h"
#include "tests/profitloss/ProfitLossTestModel.h"

namespace {

// Writes the calculator's records to real files, byte by byte or through the tables' own saving,
// loads them back and compares. A state file is three sections in a row, trades, holdings and
// results, and each load goes on where the one before stopped, so the order of the calls matters.
// What a load learns about the layout or about damage goes into the global g_PlfFileState, which
// the tables share. The fixture's head records are the prototypes the tables are built from, and
// its small merchandise model supplies prices and product names.
class ProfitLossRecordsTest : public ::testing::Test
{
protected:
  // The state is global to the program, so flags left by an earlier test would otherwise decide
  // how this test's files are read.
  void SetUp() override { g_PlfFileState.Reset(); }

  // Writes bytes to a file of the run and opens it for reading.
  void OpenBytes(CFile& file, const std::string& bytes, const char* name = "state.plf")
  {
    TempWorkDir::WriteFile(dir.Path() / name, bytes);
    // ASSERT_TRUE leaves only this helper when it fails, not the test that called it, and it needs
    // the void return type.
    ASSERT_TRUE(file.Open(CString(platform::Utf8ToWide((dir.Path() / name).string())), CFile::modeRead));
  }

  // Returns what one table writes as its section. Each call overwrites the same file, so sections
  // are joined by adding up the returned strings, not by saving twice.
  std::string SavedBytes(const CTableBase& table)
  {
    const CString path(platform::Utf8ToWide((dir.Path() / "saved.plf").string()));
    {
      // The inner scope ends the CFile, and so closes it, before the bytes are read back below.
      CFile file(path, CFile::modeCreate | CFile::modeWrite);
      EXPECT_TRUE(table.SaveTo(&file));
    }
    return TempWorkDir::ReadFile(dir.Path() / "saved.plf");
  }

  TempWorkDir dir;
  // Installs itself as the calculator's model source while it lives, so price and name lookups in
  // the tests find its three products without being handed the model.
  CProfitLossTestModel market;
  // The three heads start without columns. Only tests that look at columns call InitTableHead;
  // saving and loading work without it.
  CModleTransaction tradeHead;
  CModleHoldings holdingHead;
  CModleProfitLoss lossHead;
};

// Builds a trade with only the listed fields set; the others keep the record's defaults. An id of
// -1 is also what a fresh record has.
CModleTransaction Trade(const wchar_t* product, bool sell, int units, double price, int id = -1)
{
  CModleTransaction t;
  t.SetProductCode(product);
  t.SetStrDateTime(L"2026-12-18");
  t.SetBuyOrSell(sell);
  t.SetStickNums(units);
  t.SetBuyValue(price);
  t.SetID(id);
  return t;
}

// Goes through the three record kinds by their common base, then checks the defaults of fresh
// records and what copying carries over.
TEST_F(ProfitLossRecordsTest, ColumnSetsDefaultsAndCaptions)
{
  struct Case
  {
    CModleBase* record;
    int columns;
    const wchar_t* table;
    const wchar_t* first;
    const wchar_t* last;
  };
  CModleHoldings holding;
  CModleTransaction trade;
  CModleProfitLoss loss;
  const Case cases[] = {{&holding, 8, L"tabHoldings", L"商品代码", L"未实现盈亏"},
                        {&trade, 10, L"tabTransaction", L"商品代码", L"附注"},
                        {&loss, 10, L"tabProfitLoss", L"商品代码", L" "}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.record->GetColumnCount(), 0) << c.table;
    EXPECT_EQ(c.record->GetTableName(), CString(c.table));
    EXPECT_TRUE(c.record->InitTableHead());
    ASSERT_EQ(c.record->GetColumnCount(), c.columns) << c.table;
    EXPECT_EQ(c.record->GetColumn(0).m_StrCaption, CString(c.first));
    EXPECT_EQ(c.record->GetColumn(c.columns - 1).m_StrCaption, CString(c.last));
    c.record->InitTableHead();  // appends the same columns again
    EXPECT_EQ(c.record->GetColumnCount(), 2 * c.columns);
    EXPECT_EQ(c.record->GetColumn(2 * c.columns).m_iWidth, -1);  // past the end: the default entry
  }
  EXPECT_EQ(trade.GetColumn(5).m_StrName, CString(L"HandLV"));  // the rate column before the fee column
  EXPECT_EQ(trade.GetColumn(6).m_StrName, CString(L"HandValue"));
  // The last column of this record, shown with a caption of one space, still has a name of its
  // own.
  EXPECT_EQ(loss.GetColumn(9).m_StrName, CString(L"TrnsID"));

  CModleTransaction fresh;
  EXPECT_EQ(fresh.GetID(), -1);
  // Records read from the old layout are expected to come out with this same rate.
  EXPECT_EQ(fresh.GetExchangeRate(), 1.0);
  EXPECT_TRUE(fresh.GetTradeKey().IsEmpty());
  EXPECT_EQ(CModleProfitLoss().GetTrnsID(), 0);
  EXPECT_EQ(CModleHoldings().GetExchangeRate(), 1.0);
  // A copy keeps the column set; an assignment copies fields only.
  CModleTransaction copy(trade);
  // Twenty, because the loop above ran InitTableHead twice on this record: 2 x 10 columns.
  EXPECT_EQ(copy.GetColumnCount(), 20);
  fresh = Trade(L"000001", true, 5, 1.5);
  EXPECT_EQ(fresh.GetColumnCount(), 0);
  EXPECT_EQ(fresh.GetStickNums(), 5);
}

TEST_F(ProfitLossRecordsTest, TableOperationsAndPrices)
{
  // Has to come before the table is built: the table takes its columns from the prototype at
  // construction, so it stays at 10 while the prototype goes on to 20.
  tradeHead.InitTableHead();
  CTableTransaction table(tradeHead);
  tradeHead.InitTableHead();  // later changes of the prototype do not reach the table
  EXPECT_EQ(table.GetColumnCount(), 10);
  EXPECT_EQ(table.GetColumn(10).m_iWidth, -1);
  EXPECT_EQ(table.GetTableName(), CString(L"tabTransaction"));
  // A null record is refused and not counted: the first real Add below still returns 1.
  EXPECT_EQ(table.Add(nullptr), -1);
  // Add returns the new count, not the index: 1, 2, 3 for the records at 0, 1, 2. The unit counts
  // 1 to 3 tell the records apart after the removal.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Add(new CModleTransaction(Trade(L"00005", false, i + 1, 10))), i + 1);
  // Indexes on both sides of the range 0 to 2 give null here and false from RemoveAt, and the
  // table stays as it was.
  EXPECT_EQ(table.GetAt(-1), nullptr);
  EXPECT_EQ(table.GetAt(3), nullptr);
  EXPECT_FALSE(table.RemoveAt(-1));
  EXPECT_FALSE(table.RemoveAt(3));
  EXPECT_TRUE(table.RemoveAt(0));
  ASSERT_EQ(table.GetCount(), 2);
  // Removing the first record moves the others down by one, so units 2 and 3 now stand at 0 and 1.
  EXPECT_EQ(table.GetAt(0)->GetStickNums(), 2);
  EXPECT_EQ(table.GetAt(1)->GetStickNums(), 3);

  EXPECT_EQ(table.GetCurrentPrice(L""), 0.f);
  EXPECT_EQ(table.GetCurrentPrice(L"00005"), 0.f);  // no quote yet
  // This creates the price record with a price of 0, a different case from the line above, where
  // the product had no price record at all.
  CProfitLossTestModel::SetPrice(market.hk, 0);
  EXPECT_EQ(table.GetCurrentPrice(L"00005"), 0.f);
  CProfitLossTestModel::SetPrice(market.hk, 61.25f);
  // The name in parentheses does not get in the way of finding the code. 61.25 is exact in a
  // float, so the comparison can be exact too.
  EXPECT_EQ(table.GetCurrentPrice(L"00005(汇丰控股)"), 61.25f);
  // A code of a stock and an index: the name in parentheses picks the stock.
  CProfitLossTestModel::SetPrice(market.index, 3300);
  CProfitLossTestModel::SetPrice(market.stock, 11.5f);
  EXPECT_EQ(table.GetCurrentPrice(L"000001(平安银行)"), 11.5f);
  // The traditional spelling picks the stock as well, since the model carries both names of a
  // product.
  EXPECT_EQ(table.GetCurrentPrice(L"000001(平安銀行)"), 11.5f);
  EXPECT_EQ(table.GetCurrentPrice(L"000001"), 3300.f);  // without a name the first of the code
}

TEST_F(ProfitLossRecordsTest, EmptySectionAndAppendingLoad)
{
  CTableHoldings empty(holdingHead);
  // An empty table still writes its record count, four zero bytes, so the next section can be
  // found.
  EXPECT_EQ(SavedBytes(empty), std::string(4, '\0'));
  CFile file;
  // The extra letters stand for a following section: the load must stop at position 4 and leave
  // them unread.
  OpenBytes(file, std::string(4, '\0') + "rest");
  EXPECT_TRUE(empty.LoadFrom(&file));
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(file.GetPosition(), 4u);

  CTableTransaction three(tradeHead);
  for (int i = 0; i < 3; ++i) three.Add(new CModleTransaction(Trade(L"00005", true, 10 + i, 9)));
  const std::string bytes = SavedBytes(three);
  CTableTransaction table(tradeHead);
  table.Add(new CModleTransaction(Trade(L"00005", false, 1, 9)));
  table.Add(new CModleTransaction(Trade(L"00005", false, 2, 9)));
  CFile again;
  // A file name of its own, because the first file is still open.
  OpenBytes(again, bytes, "three.plf");
  EXPECT_TRUE(table.LoadFrom(&again));
  // Loading adds to what the table holds: 2 own records and 3 from the file. The own ones keep
  // their places, and the last one loaded is the trade of 10 + 2 = 12 units at index 4.
  ASSERT_EQ(table.GetCount(), 5);
  EXPECT_EQ(table.GetAt(1)->GetStickNums(), 2);
  EXPECT_EQ(table.GetAt(4)->GetStickNums(), 12);
}

// Gives fields distinct values, negative amounts and Chinese text among them, so that a field
// written and read in different orders or widths shows up.
TEST_F(ProfitLossRecordsTest, EveryRecordKindRoundTrips)
{
  CTableTransaction trades(tradeHead);
  // The pointer is used again in the comparisons below, so the table it is added to must keep the
  // record until the end of the test.
  CModleTransaction* t = new CModleTransaction(Trade(L"00005(汇丰控股)", true, 300, 61.35, 7));
  t->SetHandValue(12.5);
  t->SetHandLV(0.25);
  t->SetPayValue(0);
  t->SetGetValue(18392.5);
  t->SetDesText(L"减仓 note");
  t->SetExchangeRate(0.92);
  t->SetPerUnitFee(3.5);
  t->SetPerUnitFeeMode(true);
  t->SetMinFee(5);
  t->SetStampDutyRate(0.1);
  t->SetTradeKey(L"{0A1B2C3D-0001-4abc-8899-AABBCCDDEEFF}");
  trades.Add(t);
  CTableHoldings holdings(holdingHead);
  CModleHoldings* h = new CModleHoldings();
  h->SetProductCode(L"00005(汇丰控股)");
  h->SetStickNums(-40);
  h->SetPayValue(-2450.5);
  h->SetBlanValue(61.2625);
  h->SetBuyValue(61.35);
  h->SetMarkValue(0);
  h->SetWinValue(75);
  h->SetBadValue(-3.5);
  h->SetGroupTag(L"组");
  h->SetPerUnitFeeMode(true);
  h->SetExchangeRate(0.92);
  holdings.Add(h);
  CTableProfitLoss losses(lossHead);
  CModleProfitLoss* p = new CModleProfitLoss();
  p->SetProductCode(L"未知(某)");
  p->SetStickNums(40);
  p->SetPayValue(10.05f);
  p->SetSellValue(12);
  p->SetProfitlossValue(80);
  p->SetBuyHandValue(2);
  p->SetSellHandValue(3);
  p->SetFlValue(75);
  p->SetStrDateTime(L"2026-12-18");
  p->SetTrnsID(7);
  losses.Add(p);

  CFile file;
  // The sections follow one another without separators, so the loads below have to run in the same
  // order as this sum.
  OpenBytes(file, SavedBytes(trades) + SavedBytes(holdings) + SavedBytes(losses));
  CTableTransaction trades2(tradeHead);
  CTableHoldings holdings2(holdingHead);
  CTableProfitLoss losses2(lossHead);
  ASSERT_TRUE(trades2.LoadFrom(&file));
  ASSERT_TRUE(holdings2.LoadFrom(&file));
  ASSERT_TRUE(losses2.LoadFrom(&file));
  // Nothing may be left over: a section that reads too little or too much would shift the end.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
  EXPECT_FALSE(g_PlfFileState.m_bOldFormat);

  const CModleTransaction& t2 = *trades2.GetAt(0);
  EXPECT_EQ(t2.GetProductCode(), t->GetProductCode());
  EXPECT_EQ(t2.GetStrDateTime(), t->GetStrDateTime());
  EXPECT_TRUE(t2.GetBuyOrSell());
  EXPECT_EQ(t2.GetStickNums(), 300);
  // Compared exactly on purpose: 61.35 has no exact float, so a value stored as a float would come
  // back as a different double.
  EXPECT_EQ(t2.GetBuyValue(), 61.35);
  EXPECT_EQ(t2.GetHandValue(), 12.5);
  EXPECT_EQ(t2.GetHandLV(), 0.25);
  EXPECT_EQ(t2.GetGetValue(), 18392.5);
  EXPECT_EQ(t2.GetDesText(), t->GetDesText());
  EXPECT_EQ(t2.GetExchangeRate(), 0.92);
  EXPECT_EQ(t2.GetPerUnitFee(), 3.5);
  EXPECT_TRUE(t2.GetPerUnitFeeMode());
  EXPECT_EQ(t2.GetMinFee(), 5);
  EXPECT_EQ(t2.GetStampDutyRate(), 0.1);
  EXPECT_EQ(t2.GetID(), 7);
  EXPECT_EQ(t2.GetTradeKey(), t->GetTradeKey());
  const CModleHoldings& h2 = *holdings2.GetAt(0);
  EXPECT_EQ(h2.GetStickNums(), -40);
  EXPECT_EQ(h2.GetPayValue(), -2450.5);
  EXPECT_EQ(h2.GetBlanValue(), 61.2625);
  EXPECT_EQ(h2.GetWinValue(), 75);
  EXPECT_EQ(h2.GetBadValue(), -3.5);
  EXPECT_EQ(h2.GetGroupTag(), CString(L"组"));
  EXPECT_TRUE(h2.GetPerUnitFeeMode());
  EXPECT_EQ(h2.GetExchangeRate(), 0.92);
  const CModleProfitLoss& p2 = *losses2.GetAt(0);
  EXPECT_EQ(p2.GetProductCode(), CString(L"未知(某)"));
  // The expected value is a float literal here, unlike the doubles of the trades and holdings
  // above.
  EXPECT_EQ(p2.GetPayValue(), 10.05f);
  EXPECT_EQ(p2.GetFlValue(), 75.f);
  EXPECT_EQ(p2.GetStrDateTime(), CString(L"2026-12-18"));
  EXPECT_EQ(p2.GetTrnsID(), 7);
}

// Builds files of the old layout by hand and checks that their fees and totals are computed anew
// on loading.
TEST_F(ProfitLossRecordsTest, OldLayoutsAreReadAndTheirAmountsWorkedOutAgain)
{
  CPlfBytes b;
  b.Int32(2);
  OldTrade(b, L"00005", false, 100, 10.0f, 0.5f, 0.25f);  // fee 0.5 x 10 = 5
  OldTrade(b, L"00005", true, 40, 12.0f, 0.3f, 0.25f);
  b.Int32(1);
  OldHolding(b, L"00005", 60);
  b.Int32(0);
  CFile file;
  OpenBytes(file, b.bytes);
  CTableTransaction trades(tradeHead);
  CTableHoldings holdings(holdingHead);
  CTableProfitLoss losses(lossHead);
  ASSERT_TRUE(trades.LoadFrom(&file));
  // The flag is already set after the first section, before the holdings are read.
  EXPECT_TRUE(g_PlfFileState.m_bOldFormat);
  ASSERT_TRUE(holdings.LoadFrom(&file));
  ASSERT_TRUE(losses.LoadFrom(&file));
  EXPECT_FALSE(g_PlfFileState.m_bDamaged);
  ASSERT_EQ(trades.GetCount(), 2);
  const CModleTransaction& buy = *trades.GetAt(0);
  EXPECT_EQ(buy.GetProductCode(), CString(L"00005(汇丰控股)"));  // renamed after the model
  EXPECT_DOUBLE_EQ(buy.GetHandValue(), 5.0);
  EXPECT_DOUBLE_EQ(buy.GetHandLV(), 0.25);
  EXPECT_DOUBLE_EQ(buy.GetPayValue(), 1005.0);  // 100 x 10 + 5
  EXPECT_EQ(buy.GetExchangeRate(), 1.0);
  EXPECT_FALSE(buy.GetPerUnitFeeMode());
  EXPECT_EQ(buy.GetDesText(), CString(L"旧记录"));
  const CModleTransaction& sell = *trades.GetAt(1);
  // 0.3 x 10 = 3: the factor is 10 here too although the price is 12, so it is not the price.
  EXPECT_DOUBLE_EQ(sell.GetHandValue(), 3.0);
  EXPECT_NEAR(sell.GetGetValue(), 477.0, 1e-4);  // 40 x 12 - 3
  ASSERT_EQ(holdings.GetCount(), 1);
  EXPECT_EQ(holdings.GetAt(0)->GetStickNums(), 60);
  EXPECT_EQ(holdings.GetAt(0)->GetBuyValue(), 11.0);
  EXPECT_EQ(file.GetPosition(), file.GetLength());

  // Without transactions the holdings tell their layout themselves.
  g_PlfFileState.Reset();
  // The reset above matters: the first half left the old-format flag set, and the holdings would
  // then not have to recognise their layout themselves.
  CPlfBytes only;
  // No trades and one holding, so the first section holds only a zero count and says nothing about
  // the layout.
  only.Int32(0).Int32(1);
  OldHolding(only, L"00005", 60);
  only.Int32(0);
  CFile second;
  OpenBytes(second, only.bytes, "only.plf");
  CTableTransaction noTrades(tradeHead);
  CTableHoldings oldHoldings(holdingHead);
  ASSERT_TRUE(noTrades.LoadFrom(&second));
  ASSERT_TRUE(oldHoldings.LoadFrom(&second));
  ASSERT_EQ(oldHoldings.GetCount(), 1);
  EXPECT_EQ(oldHoldings.GetAt(0)->GetMarkValue(), 1100.0);
  EXPECT_EQ(oldHoldings.GetAt(0)->GetBadValue(), 100.0);
}

// Cuts or falsifies a good file at chosen places. The load must report failure, yet keep the
// records that were complete before the bad place.
TEST_F(ProfitLossRecordsTest, ADamagedFileKeepsTheRecordsBeforeTheCut)
{
  CTableTransaction source(tradeHead);
  for (int i = 0; i < 3; ++i) source.Add(new CModleTransaction(Trade(L"00005", false, i + 1, 10)));
  const std::string whole = SavedBytes(source);
  // The three trades differ only in their unit count, so their records are equally long; the 4
  // bytes taken off are the record count.
  const size_t recordSize = (whole.size() - 4) / 3;
  struct Case
  {
    const char* what;
    std::string bytes;
    int kept;
  };
  // A record starts with the product text, a 4-byte length and then the letters. So 2 bytes into
  // the third record is inside the length and 7 bytes is 3 bytes into the letters; both keep 2
  // records. The huge count is followed by one whole record, which is kept before the file runs
  // out.
  const Case cases[] = {
      {"inside the count", whole.substr(0, 2), 0},
      {"inside the second record", whole.substr(0, 4 + recordSize + recordSize / 2), 1},
      {"inside a string length", whole.substr(0, 4 + 2 * recordSize + 2), 2},
      {"inside a string's letters", whole.substr(0, 4 + 2 * recordSize + 7), 2},
      {"a count far beyond the file", CPlfBytes().Int32(0x7FFFFFFF).bytes + whole.substr(4, recordSize), 1},
      {"a string longer than the file", CPlfBytes().Int32(1).Int32(0x40000000).bytes + "AB", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Without this the damage flag of one case would stay set and satisfy the check of the next.
    g_PlfFileState.Reset();
    CFile file;
    OpenBytes(file, c.bytes, (std::to_string(n++) + ".plf").c_str());
    CTableTransaction table(tradeHead);
    EXPECT_FALSE(table.LoadFrom(&file)) << c.what;
    EXPECT_TRUE(g_PlfFileState.m_bDamaged) << c.what;
    EXPECT_EQ(table.GetCount(), c.kept) << c.what;
  }
}

// A stored text is replaced by the model's current name in the asked language; the stored name
// only helps to choose between products with the same code.
TEST_F(ProfitLossRecordsTest, ProductTextsFollowTheModel)
{
  struct Case
  {
    const wchar_t* stored;
    int language;
    const wchar_t* shown;
  };
  // 2052 is simplified and 3076 traditional Chinese. The outdated name in the second case does no
  // harm, since only one product has the code 00005.
  const Case cases[] = {
      {L"00005", 2052, L"00005(汇丰控股)"},
      {L"00005(旧名)", 2052, L"00005(汇丰控股)"},
      {L"00005(汇丰控股)", 3076, L"00005(滙豐控股)"},
      {L"000001(平安银行)", 2052, L"000001(平安银行)"},  // the stock, not the index listed first
      {L"000001(平安銀行)", 3076, L"000001(平安銀行)"},
      {L"000001", 2052, L"000001(上证指数)"},
      {L"999999(不存在)", 2052, L"999999(不存在)"},  // an unknown code stays as stored
      {L"", 2052, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CProfitLossMarket::CurrentProductText(c.stored, c.language), CString(c.shown)) << c.stored;
}

}  // namespace
