// The record helpers of the trading window: conversions, bounded copies, market suffixes, row tests and
// the order summaries.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "trade/TradeStructHelper.h"

namespace {

// Turns wide text into UTF-8 so that it can be compared byte by byte and printed in failure
// messages.
std::string NarrowText(const CString& text)
{
  return platform::WideToUtf8(text.GetString());
}

}  // namespace

TEST(TradeStructHelper, CopyTextBounded)
{
  // The result counts the bytes written including the terminator: a size of 4 cuts "abcdef" to
  // "abc" and gives 4, while "ab" fits and gives 3. A size of 1 leaves room for the terminator
  // alone, and a null source is copied as empty text.
  struct Case
  {
    int size;
    const char* source;
    const char* written;
    int result;
  };
  const Case cases[] = {
      {4, "abcdef", "abc", 4},
      {4, "ab", "ab", 3},
      {1, "abc", "", 1},
      {8, nullptr, "", 1},
  };
  for (const Case& c : cases)
  {
    char buffer[16];
    // The fill exposes a missing terminator, since leftover x characters would then follow the
    // copied text.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(CopyTextBounded(buffer, c.size, c.source), c.result) << c.size;
    EXPECT_STREQ(buffer, c.written);
  }
  // Without a destination nothing is written, not even a terminator, so the count is 0.
  EXPECT_EQ(CopyTextBounded(nullptr, 4, "abc"), 0);
}

TEST(TradeStructHelper, StripMarketSuffix)
{
  // The two variants differ on a bare ".HK": the wide one keeps it, the narrow one returns empty
  // text. Both ignore the suffix's case, and both reduce "00700.HK.hk" to "00700".
  struct Case
  {
    const wchar_t* code;
    const wchar_t* wide;  // StripMarketSuffix
    const char* narrow;   // StripMarketSuffixA
  };
  const Case cases[] = {
      {L"00005.HK", L"00005", "00005"},
      {L"00005.hk", L"00005", "00005"},
      {L"00005", L"00005", "00005"},
      {L".HK", L".HK", ""},
      {L"00700.HK.hk", L"00700", "00700"},
  };
  for (const Case& c : cases)
  {
    CString out;
    // This length leaves out the terminator, unlike the result of CopyTextBounded: "00005.HK"
    // gives 5.
    EXPECT_EQ(StripMarketSuffix(c.code, out), (int)std::wcslen(c.wide));
    EXPECT_EQ(out, CString(c.wide));
    char buffer[32];
    const std::string narrow = NarrowText(c.code);
    EXPECT_STREQ(StripMarketSuffixA(narrow.c_str(), buffer, sizeof(buffer)), c.narrow) << narrow;
  }
  // A suffix beyond the buffer's reach is not cut.
  char small[6];
  EXPECT_STREQ(StripMarketSuffixA("00005.HK", small, sizeof(small)), "00005");
}

TEST(TradeStructHelper, TextConversionsCutAtTheField)
{
  // 40 bytes of UTF-8 (ten three-byte characters and ten ASCII digits) into a 32-byte field keep 31 bytes.
  const CString text = CString(L"交易交易交易交易交易") + L"0123456789";
  char field[32];
  TextToField(field, text);
  // The ten Chinese characters take 30 bytes and the digit 0 takes one more; byte 32 is the
  // terminator.
  EXPECT_EQ(std::strlen(field), 31u);
  EXPECT_EQ(std::memcmp(field, NarrowText(text).data(), 31), 0);

  CString back;
  // A length of -1 means the source ends at its first zero, so "tail" is never read.
  MultiByteToText(CP_UTF8, "demo\0tail", -1, back);
  EXPECT_EQ(back, CString(L"demo"));
  MultiByteToText(CP_UTF8, "", -1, back);
  EXPECT_TRUE(back.IsEmpty());

  char empty[4] = {'x', 'x', 'x', 0};
  // Empty text must still write its terminator, or the old field content would stay readable.
  TextToMultiByte(CP_UTF8, L"", -1, empty, sizeof(empty));
  EXPECT_EQ(empty[0], 0);
}

TEST(TradeStructHelper, RowTests)
{
  struct Case
  {
    double amount;
    bool enabled;
  };
  // A fraction of a share does not count: 0.9 is refused and 1 is accepted.
  for (const Case& c : {Case{0, false}, Case{0.9, false}, Case{-5, false}, Case{1, true}, Case{2000, true}})
  {
    T_OrdrixPositionRow row;
    InitPositionRow(row);
    row.enable_amount = c.amount;
    EXPECT_EQ(PositionHasEnableAmount(row), c.enabled) << c.amount;
  }
  T_OrdrixEntrustRow order;
  InitEntrustRow(order);
  // A freshly initialised row is not a buy; the side has to be set to "B" first.
  EXPECT_FALSE(IsBuyEntrustRow(order));
  CopyField(order.entrust_bs, "B");
  EXPECT_TRUE(IsBuyEntrustRow(order));
}

TEST(TradeStructHelper, EntrustSummaries)
{
  struct Case
  {
    const char* bs;
    const char* prop;
    double price;
    double amount;
    const wchar_t* expected;
  };
  // With property "g" the price line shows 竞价, followed by the price only when it is not zero. The
  // quantity loses its fraction here: 1000.7 prints as 1000.
  const Case cases[] = {
      {"B", "e", 12.5, 1000.7,
       L"帐号: 880001\r\n代号: 00700             \r\n指令: 买入\r\n价格: 12.500\r\n数量: 1000\r\n"},
      {"S", "g", 0, 400,
       L"帐号: 880001\r\n代号: 00700             \r\n指令: 沽出\r\n价格: (竞价)\r\n数量: 400\r\n"},
      {"S", "g", 12.5, 400,
       L"帐号: 880001\r\n代号: 00700             \r\n指令: 沽出\r\n价格: (竞价)12.500\r\n数量: 400\r\n"},
  };
  for (const Case& c : cases)
  {
    T_OrdrixEntrustReq req;
    InitEntrustRequest(req);
    CopyField(req.fund_account, "880001");
    CopyField(req.stock_code, "00700");
    CopyField(req.entrust_bs, c.bs);
    CopyField(req.entrust_prop, c.prop);
    req.entrust_price = c.price;
    req.entrust_amount = c.amount;
    CString out;
    FormatEntrustText(req, out);
    EXPECT_EQ(out, CString(c.expected)) << NarrowText(out);
  }
}

TEST(TradeStructHelper, CancelAndRowSummaries)
{
  T_OrdrixCancelEntrustReq cancel;
  InitCancelEntrustRequest(cancel);
  CopyField(cancel.fund_account, "880001");
  CopyField(cancel.stock_code, "00005");
  CopyField(cancel.entrust_no_first, "17");
  cancel.entrust_price = 3.25;
  cancel.entrust_amount = 800;
  CString out;
  FormatCancelEntrustText(cancel, out);
  EXPECT_EQ(out, CString(L"帐号: 880001\r\n代号: 00005             \r\n买卖指示: 17\r\n指令: 撤单\r\n"));
  // Type "1" turns the same request into a modification, which adds the price and quantity lines.
  // The first summary left them out although both values were already set.
  CopyField(cancel.cancel_type, "1");
  FormatCancelEntrustText(cancel, out);
  EXPECT_EQ(out, CString(L"帐号: 880001\r\n代号: 00005             \r\n买卖指示: 17\r\n指令: 改单\r\n价格: 3.250\r\n"
                         L"数量: 800\r\n"));

  T_OrdrixEntrustRow row;
  InitEntrustRow(row);
  CopyField(row.stock_code, "00700");
  CopyField(row.entrust_no, "42");
  CopyField(row.entrust_bs, "B");
  row.entrust_price = 20;
  // A listed row rounds its quantity, so 99.6 prints as 100, where the order request above cuts
  // the fraction off.
  row.entrust_amount = 99.6;
  FormatEntrustRowText(row, out);
  EXPECT_EQ(out, CString(L"代号: 00700             \r\n买卖指示: 42\r\n指令: 买入\r\n价格: 20.000\r\n数量: 100\r\n"));
}
