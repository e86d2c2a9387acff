#include "hub/SpreadTables.h"

#include <gtest/gtest.h>

namespace {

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
  ASSERT_EQ(Tables.GetTables().GetSize(), 2);
  EXPECT_FLOAT_EQ(Tables.GetSpreadStep(1000, L"1", 0.1f, 1), 0.002f);
  EXPECT_FLOAT_EQ(Tables.GetSpreadStep(2000, L"1", 0.1f, 1), 0.001f);
  EXPECT_TRUE(Tables.HasMarket(2000));
  EXPECT_FALSE(Tables.HasMarket(3000));
}

}  // namespace
