/*
 * Stores tables of price steps per market in CSpreadTables and checks the step and the grid test
 * read back from them. Band limits, steps and the table start are whole thousandths, while prices
 * are given in units, so {500, 1} means a step of 0.001 up to 0.5. StoreSpreadTable has to come
 * first, as a market or table that is not held gives -1.
 */
#include "hub/SpreadTables.h"

#include <gtest/gtest.h>

namespace {

// iStart is the lowest price the table covers; each band runs from the previous limit, or from
// this start, up to its own.
T_SpreatTable Table(const wchar_t* pszId, int iStart, std::initializer_list<T_SpItem> aBands)
{
  T_SpreatTable t;
  t.m_StrName = pszId;
  t.m_iTableParam = iStart;
  for (const T_SpItem& b : aBands)
    t.m_aSpItems.Add(b);
  return t;
}

TEST(SpreadTablesTest, StepsTable)
{
  CSpreadTables Tables;
  EXPECT_FLOAT_EQ(Tables.GetSpreadStep(1000, L"1", 0.5f, 1), -1);  // nothing held
  CArray<T_SpreatTable> a;
  a.Add(Table(L"01", 0, {{500, 1}, {1000, 5}}));
  a.Add(Table(L"2", 2000, {{5000, 10}}));
  Tables.StoreSpreadTable(1000, a);

  // At 0.5, the limit of the first band, iUp 1 gives that band's step and iUp 0 the next one's.
  // 1.2 lies past the last limit and 1.0 below table 2's start of 2.0, so both give -1. Leading
  // zeros in ids do not matter: "1" and "001" find "01".
  const struct
  {
    int iMarket;
    const wchar_t* pszTable;
    float fPrice;
    int iUp;
    float fStep;
  } kCases[] = {
      {1000, L"1", 0.5f, 1, 0.001f}, {1000, L"1", 0.5f, 0, 0.005f}, {1000, L"1", 1.2f, 1, -1},
      {1000, L"1", 1.2f, 0, -1},     {1000, L"001", 0.2f, 0, 0.001f}, {1000, L"2", 1.0f, 1, -1},
      {1000, L"2", 3.0f, 1, 0.01f},  {1000, L"3", 0.5f, 1, -1},      {1001, L"1", 0.5f, 1, -1},
  };
  for (const auto& c : kCases)
    EXPECT_FLOAT_EQ(Tables.GetSpreadStep(c.iMarket, c.pszTable, c.fPrice, c.iUp), c.fStep)
        << c.iMarket << " " << CString(c.pszTable).Str().size() << " " << c.fPrice << " " << c.iUp;
}

TEST(SpreadTablesTest, AnswerForHeldMarketReplacesNewMarketAppends)
{
  CSpreadTables Tables;
  CArray<T_SpreatTable> a;
  a.Add(Table(L"1", 0, {{500, 1}}));
  Tables.StoreSpreadTable(1000, a);
  CArray<T_SpreatTable> b;
  b.Add(Table(L"1", 0, {{500, 2}}));
  Tables.StoreSpreadTable(1000, b);
  Tables.StoreSpreadTable(2000, a);
  // Three stores leave two markets, since the second one replaced the first.
  ASSERT_EQ(Tables.GetTables().GetSize(), 2);
  EXPECT_FLOAT_EQ(Tables.GetSpreadStep(1000, L"1", 0.1f, 1), 0.002f);
  EXPECT_FLOAT_EQ(Tables.GetSpreadStep(2000, L"1", 0.1f, 1), 0.001f);
  EXPECT_TRUE(Tables.HasMarket(2000));
  EXPECT_FALSE(Tables.HasMarket(3000));
}

// The Hong Kong table: a price is on the grid when it is a whole number of its band's steps above the band's
// lower bound; off it, the nearest grid prices on both sides are given.
TEST(SpreadTablesTest, PricesOnAndOffTheGrid)
{
  CSpreadTables Tables;
  CArray<T_SpreatTable> a;
  a.Add(Table(L"1", 10, {{250, 1}, {500, 5}, {10000, 10}, {20000, 20}, {100000, 50}, {200000, 100}, {9995000, 5000}}));
  Tables.StoreSpreadTable(2002, a);
  // 94.03 is 94030, which lies 1480.6 steps of 50 above 20000, so its neighbours are 94.00 and
  // 94.05. The last limit, 9995, still belongs to the table.
  const struct
  {
    double price;
    int result;
    double below, above;  // when off the grid
  } kCases[] = {
      {94.05, 1, 0, 0},           {(double)94.05f, 1, 0, 0}, {94.03, 0, 94.00, 94.05}, {0.251, 0, 0.250, 0.255},
      {10.00, 1, 0, 0},           {20.00, 1, 0, 0},          {20.02, 0, 20.00, 20.05}, {19.99, 0, 19.98, 20.00},
      {150.05, 0, 150.0, 150.1},  {9995, 1, 0, 0},           {9996, -1, 0, 0},         {0.005, -1, 0, 0},
  };
  for (const auto& c : kCases)
  {
    double below = -1, above = -1;
    EXPECT_EQ(Tables.CheckPriceGrid(2002, L"1", c.price, below, above), c.result) << c.price;
    if (c.result == 0)
    {
      EXPECT_NEAR(below, c.below, 1e-9) << c.price;
      EXPECT_NEAR(above, c.above, 1e-9) << c.price;
    }
  }
  double below = 0, above = 0;
  EXPECT_EQ(Tables.CheckPriceGrid(2002, L"2", 94.05, below, above), -1);
  EXPECT_EQ(Tables.CheckPriceGrid(2003, L"1", 94.05, below, above), -1);
  // Without a table: a grid of the decimals.
  EXPECT_TRUE(IsOnPriceGrid(12.34, 0, 0.01, below, above));
  // Widening the float leaves a small error, which must not push the price off the grid.
  EXPECT_TRUE(IsOnPriceGrid((double)4455.12f, 0, 0.01, below, above));
  EXPECT_FALSE(IsOnPriceGrid(12.345, 0, 0.01, below, above));
  EXPECT_NEAR(below, 12.34, 1e-9);
  EXPECT_NEAR(above, 12.35, 1e-9);
}

}  // namespace
