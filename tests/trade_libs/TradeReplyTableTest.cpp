/*
 * Feeds hand-built reply bodies to CTradeReplyTable and checks which ones Parse accepts and what
 * the lookups then return. A body is a run of items split by the byte 0x01: the column count, the
 * row count, the column names, then the cells row by row. A lookup needs a successful Parse first
 * and takes a zero-based row and a column name. A cell that does not exist reads as empty text,
 * not as an error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/ordrixapi/detail/TradeReplyTable.h"

using ordrix::CTradeReplyTable;

namespace {

const std::string S("\x01", 1);

// The buffer starts full of X, so a clean text proves that GetValue wrote its own terminator, even
// for a cell that does not exist. The size told to the table may be smaller than the real buffer.
std::string Value(const CTradeReplyTable& table, int row, const char* name, int size = 64)
{
  char out[512];
  std::memset(out, 'X', sizeof(out));
  EXPECT_TRUE(table.GetValue(row, name, out, size));
  return out;
}

}  // namespace

TEST(TradeReplyTable, ParsesAndLooksUpByRowAndName)
{
  const std::string body = "2" + S + "2" + S + "error_no" + S + "code" + S + "0" + S + "a" + S + "0" + S + "b" + S;
  CTradeReplyTable table;
  ASSERT_TRUE(table.Parse(body.data(), (int)body.size()));
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(Value(table, 0, "code"), "a");
  EXPECT_EQ(Value(table, 1, "code"), "b");
  EXPECT_EQ(Value(table, 5, "code"), "");       // no such row
  EXPECT_EQ(Value(table, 0, "missing"), "");    // no such column
  EXPECT_EQ(Value(table, -1, "code"), "");
}

TEST(TradeReplyTable, ParseOutcomes)
{
  // The two negative counts have the positive product 6, so a check on the product alone would let
  // them through. 500 columns and 5000 rows are each below the refused 513 and 10001; it is their
  // 2,500,000 cells that fail.
  struct Case
  {
    const char* what;
    std::string body;
    bool ok;
  } cases[] = {
    {"three bytes", "1" + S + "1", false},
    {"one item only", "1" + S + "xx", false},
    {"no rows: success without columns", "3" + S + "0" + S + "a" + S + "b" + S + "c" + S, true},
    {"two columns, one name, then the end", "2" + S + "1" + S + "a" + S, false},
    {"name of 127 bytes", "1" + S + "1" + S + std::string(127, 'n') + S + "v" + S, true},
    {"name of 128 bytes", "1" + S + "1" + S + std::string(128, 'n') + S + "v" + S, false},
    {"two negative counts", "-2" + S + "-3" + S + "a" + S, false},
    {"columns above the cap", "513" + S + "1" + S, false},
    {"rows above the cap", "1" + S + "10001" + S + "a" + S, false},
    {"cells above the cap", "500" + S + "5000" + S, false},
    {"counts that overflow an int", "99999999999" + S + "99999999999" + S, false},
  };
  for (const Case& c : cases)
  {
    CTradeReplyTable table;
    EXPECT_EQ(table.Parse(c.body.data(), (int)c.body.size()), c.ok) << c.what;
  }
}

TEST(TradeReplyTable, ValuesAtTheEdges)
{
  // The last value may end at the end of the body; fewer values than announced leave empty cells; values
  // beyond the cells are ignored; the first of two equal names wins.
  const std::string body = "2" + S + "2" + S + "k" + S + "k" + S + "1" + S + "2" + S + "3";
  CTradeReplyTable table;
  ASSERT_TRUE(table.Parse(body.data(), (int)body.size()));
  // Row 0 holds 1 and 2, row 1 holds 3 and an empty cell. Both columns are called k, so the lookup
  // reads the first of them.
  EXPECT_EQ(Value(table, 0, "k"), "1");
  EXPECT_EQ(Value(table, 1, "k"), "3");
  EXPECT_EQ(table.GetValueView(1, "k"), "3");

  const std::string surplus = "1" + S + "1" + S + "k" + S + "first" + S + "second" + S;
  // The same table is parsed again: the new body must replace the old cells, or row 0 would still
  // read 1.
  ASSERT_TRUE(table.Parse(surplus.data(), (int)surplus.size()));
  EXPECT_EQ(Value(table, 0, "k"), "first");
}

TEST(TradeReplyTable, LongValueIsCutToTheBuffer)
{
  const std::string body = "1" + S + "1" + S + "k" + S + std::string(40, 'v') + S;
  CTradeReplyTable table;
  ASSERT_TRUE(table.Parse(body.data(), (int)body.size()));
  // A size of 32 leaves 31 bytes of text and one for the terminator.
  EXPECT_EQ(Value(table, 0, "k", 32), std::string(31, 'v'));
}

TEST(TradeReplyTable, ZeroByteInsideAValueHidesNothingBehindIt)
{
  const std::string body = "2" + S + "1" + S + "a" + S + "b" + S + std::string("x\0y", 3) + S + "after" + S;
  CTradeReplyTable table;
  ASSERT_TRUE(table.Parse(body.data(), (int)body.size()));
  // The view carries its length and so keeps all three bytes, where a C string would end after the
  // x.
  EXPECT_EQ(table.GetValueView(0, "a"), std::string_view("x\0y", 3));
  EXPECT_EQ(Value(table, 0, "b"), "after");
}

TEST(TradeReplyTable, ThreeColumnsNoRowsReadsAsEmpty)
{
  const std::string body = "3" + S + "0" + S + "error_no" + S + "x" + S + "y" + S;
  CTradeReplyTable table;
  ASSERT_TRUE(table.Parse(body.data(), (int)body.size()));
  EXPECT_EQ(Value(table, 0, "error_no"), "");
}
