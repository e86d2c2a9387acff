/*
 * Builds request bodies with CTradeRequestTable and compares the finished bytes exactly. Names and
 * values are added one at a time; Finish then gives the column count, the row count, the names and
 * the values, each closed by 0x01, and two zero bytes at the end. The row count follows from the
 * values divided by the names. Whatever cannot form such a table makes Finish fail, which the
 * helper turns into a marker text.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/ordrixapi/detail/TradeRequestTable.h"

using ordrix::CTradeRequestTable;

namespace {

std::string Finished(CTradeRequestTable& table)
{
  // The body ends in zero bytes, so the text must be built from the length; reading up to a
  // terminator would drop them.
  const char* bytes = nullptr;
  int length = 0;
  if (!table.Finish(&bytes, &length))
    return "<failed>";
  return std::string(bytes, (size_t)length);
}

}  // namespace

TEST(TradeRequestTable, OneRowLayout)
{
  CTradeRequestTable table;
  table.AddField("branch_no");
  table.AddValue("8");
  table.AddField("fund_account");
  table.AddValue("12345");
  const std::string body = Finished(table);
  // The literals are split because a hexadecimal escape swallows the digits after it. The pieces
  // add up to 4 + 10 + 13 + 2 + 6 = 35 bytes.
  EXPECT_EQ(body, std::string("2\x01" "1\x01" "branch_no\x01" "fund_account\x01" "8\x01" "12345\x01", 35) +
                    std::string(2, '\0'));
  EXPECT_EQ(body.size(), 37u);
}

TEST(TradeRequestTable, EmptyValueIsALoneSeparator)
{
  CTradeRequestTable table;
  table.AddField("a");
  table.AddValue("");
  EXPECT_EQ(Finished(table), std::string("1\x01" "1\x01" "a\x01\x01\0\0", 9));

  CTradeRequestTable nullValue;
  nullValue.AddField("a");
  nullValue.AddValue(static_cast<const char*>(nullptr));
  EXPECT_EQ(Finished(nullValue), std::string("1\x01" "1\x01" "a\x01\x01\0\0", 9));
}

TEST(TradeRequestTable, SeveralRows)
{
  CTradeRequestTable table;
  table.AddField("x");
  table.AddField("y");
  for (const char* v : {"1", "2", "3", "4"})
    table.AddValue(v);
  // Four values over two names make two rows.
  EXPECT_EQ(Finished(table), std::string("2\x01" "2\x01" "x\x01y\x01" "1\x01" "2\x01" "3\x01" "4\x01\0\0", 18));
}

TEST(TradeRequestTable, RefusesWhatWouldDamageTheTable)
{
  struct Case
  {
    const char* what;
    std::string value;
    int names;
    int values;
  } cases[] = {
    {"separator inside a value", std::string("ab\x01" "cd"), 1, 1},
    {"zero byte inside a value", std::string("ab\0cd", 5), 1, 1},
    {"values that make no whole row", "v", 2, 1},
    {"no column at all", "v", 0, 1},
  };
  for (const Case& c : cases)
  {
    // The results of the single adds are ignored here: a refused value has to be remembered until
    // Finish.
    CTradeRequestTable table;
    for (int i = 0; i < c.names; ++i)
      table.AddField("n" + std::to_string(i));
    for (int i = 0; i < c.values; ++i)
      table.AddValue(c.value);
    EXPECT_EQ(Finished(table), "<failed>") << c.what;
  }
}

TEST(TradeRequestTable, BufferThatCannotGrowFailsTheTable)
{
  CTradeRequestTable table;
  table.SetLimit(16);
  table.AddField("name");
  // 40 bytes cannot fit under a limit of 16. Finish must fail as well, not deliver a body that
  // lacks the value.
  EXPECT_FALSE(table.AddValue(std::string(40, 'v')));
  EXPECT_EQ(Finished(table), "<failed>");
}
