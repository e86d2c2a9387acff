/*
 * Turns request records into table bodies through the layout of their function number and checks
 * the outcome. A test zeroes a record, fills a few fields, and compares the finished bytes
 * directly or, through Written, parses them back and asks for values by column name. The rest pins
 * the column counts and the refusal of a field that would break the table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/RequestLayouts.h"
#include "libs/ordrixapi/detail/TradePacket.h"
#include "libs/ordrixapi/detail/TradeReplyTable.h"
#include "libs/ordrixapi/detail/TradeRequestTable.h"

using namespace ordrix;

namespace {

// The body a record gives, read back as a table.
bool Written(int function, const void* record, CTradeReplyTable& table)
{
  CTradeRequestTable writer;
  if (!WriteRequestRow(*FindRequestLayout(function), record, "10.1.2.3_00-11-22-33-44-55", writer))
    return false;
  const char* bytes = nullptr;
  int length = 0;
  return writer.Finish(&bytes, &length) && table.Parse(bytes, length);
}

}  // namespace

TEST(RequestLayouts, LoginColumnsInOrderWithTheStationText)
{
  T_OrdrixLoginReq req;
  std::memset(&req, 0, sizeof(req));
  std::strcpy(req.account, "abc");
  std::strcpy(req.op_station, "ignored");
  CTradeRequestTable writer;
  ASSERT_TRUE(WriteRequestRow(*FindRequestLayout(kFunctionLogin), &req, "ST", writer));
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(writer.Finish(&bytes, &length));
  // Six columns, one row, the six names, then the values: "abc", three empty ones, the station
  // argument in place of the record's "ignored", and an empty language_type. The literals are
  // split because a hex escape swallows following hex digits, and the two closing zero bytes are
  // added apart because a C string ends at the first one.
  EXPECT_EQ(std::string(bytes, (size_t)length),
            std::string("6\x01" "1\x01" "account\x01password\x01" "branch_no\x01" "account_type\x01" "op_station\x01"
                        "language_type\x01" "abc\x01\x01\x01\x01" "ST\x01\x01") +
              std::string(2, '\0'));
}

TEST(RequestLayouts, NumbersAndFieldsWithoutTerminator)
{
  T_OrdrixEntrustReq req;
  std::memset(&req, 0, sizeof(req));
  req.entrust_amount = 1000;
  req.entrust_price = 12.5;
  req.order_password_used = 1;
  // Filling the whole width makes the writer stop at the field's size: 32 sevens must come out,
  // with nothing of the neighbouring field.
  std::memset(req.stock_code, '7', sizeof(req.stock_code));  // no terminator inside its width
  CTradeReplyTable table;
  ASSERT_TRUE(Written(kFunctionEntrust, &req, table));
  EXPECT_EQ(table.GetColumnCount(), 15);
  EXPECT_EQ(table.GetValueView(0, "entrust_amount"), "1000.0000");
  EXPECT_EQ(table.GetValueView(0, "entrust_price"), "12.5000");
  EXPECT_EQ(table.GetValueView(0, "order_password_used"), "1");
  EXPECT_EQ(table.GetValueView(0, "stock_code"), std::string(32, '7'));
  EXPECT_EQ(table.GetValueView(0, "op_station"), "10.1.2.3_00-11-22-33-44-55");
}

TEST(RequestLayouts, EveryRequestHasItsColumns)
{
  struct Case
  {
    int function;
    int columns;
  } cases[] = {{201, 6},  {202, 7},  {401, 7},  {402, 7},  {301, 15}, {302, 14},
               {501, 11}, {502, 13}, {602, 13}, {504, 11}, {409, 5},  {203, 4}};
  for (const Case& c : cases)
  {
    const T_RequestLayout* layout = FindRequestLayout(c.function);
    ASSERT_NE(layout, nullptr) << c.function;
    EXPECT_EQ(layout->count, c.columns) << c.function;
  }
  // A number without a layout gives null.
  EXPECT_EQ(FindRequestLayout(200), nullptr);
}

TEST(RequestLayouts, SeparatorInAFieldRefusesTheRow)
{
  T_OrdrixLogoutReq req;
  std::memset(&req, 0, sizeof(req));
  // Let through, this would read as two values, "88" and "0001", and push later values one column
  // along.
  std::strcpy(req.fund_account, "88\x01" "0001");
  CTradeRequestTable writer;
  EXPECT_FALSE(WriteRequestRow(*FindRequestLayout(kFunctionLogout), &req, "", writer));
  const char* bytes = nullptr;
  int length = 0;
  // The refusal sticks to the writer, so a partly written row can't be finished and sent.
  EXPECT_FALSE(writer.Finish(&bytes, &length));
}
