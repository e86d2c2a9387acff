/*
 * Converts text between wide strings and bounded byte buffers, zeroes the trading library's
 * records, and builds multi-line summaries of order, cancel and order-row records. The Format
 * functions empty the output and pass it through the Append helpers, which only add to it, so the
 * order of calls is the order of lines. Labels come from the language table at each call.
 */
#include "trade/TradeStructHelper.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "common/Language.h"

namespace {

// Summary lines use the language table with their Chinese defaults.
CString Label(const wchar_t* key, const wchar_t* defaultText)
{
  return GetLanguageText(key, defaultText);
}

// The thirteen blanks that follow the code in every summary.
const wchar_t kCodeTail[] = L"             \r\n";

void AppendLine(CString& out, const wchar_t* key, const wchar_t* label, const CString& value)
{
  out += Label(key, label) + L" " + value + L"\r\n";
}

void AppendCodeLine(CString& out, const CString& code)
{
  out += Label(L"TradeStructHelper_2_0", L"代号:") + L" " + code + kCodeTail;
}

// strcmp needs a terminated text, so the callers pass the literal "B" or "S" and not a raw record
// field. Whatever is not "B" reads as a sale.
CString DirectionText(const char* entrustBs)
{
  return std::strcmp(entrustBs, "B") == 0 ? Label(L"TradeStructHelper_4_0", L"买入")
                                          : Label(L"TradeStructHelper_5_0", L"沽出");
}

void AppendDirectionLine(CString& out, const char* entrustBs)
{
  out += Label(L"TradeStructHelper_3_0", L"指令:") + L" " + DirectionText(entrustBs) + L"\r\n";
}

void AppendPriceLine(CString& out, double price)
{
  out += Label(L"TradeStructHelper_7_0", L"价格:") + L" " + CString::Formatted(L"%0.3f\r\n", price);
}

void AppendAmountLine(CString& out, double amount)
{
  out += Label(L"TradeStructHelper_8_0", L"数量:") + L" " + CString::Formatted(L"%d\r\n", (int)amount);
}

// Every record here is plain bytes of text fields and numbers: all zero is every text empty and every
// number 0.
template <class T>
void Clear(T& record)
{
  // A CString or other owning member added to a record stops the build here, instead of having its
  // internals overwritten with zeros.
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(&record, 0, sizeof(T));
}

}  // namespace

// A negative byteCount means up to the terminator. With an explicit count the c_str step still
// ends the text at the first zero, so a 32-byte field holding 00700 and zeros gives five
// characters.
void MultiByteToText(UINT codePage, const char* bytes, int byteCount, CString& out)
{
  out.Empty();
  if (!bytes)
    return;
  const size_t n = byteCount < 0 ? std::strlen(bytes) : (size_t)byteCount;
  out = CString(platform::BytesToWide(std::string_view(bytes, n), codePage).c_str());
}

void TextToMultiByte(UINT codePage, const wchar_t* text, int charCount, char* buffer, int bufferSize)
{
  if (!buffer || bufferSize <= 0)
    return;
  buffer[0] = 0;
  if (!text)
    return;
  const size_t n = charCount < 0 ? std::wcslen(text) : (size_t)charCount;
  const std::string bytes = platform::WideToBytes(std::wstring_view(text, n), codePage);
  CopyTextBounded(buffer, bufferSize, bytes.c_str());
}

// Returns the bytes written including the terminator, and 0 only when there is no usable buffer:
// ABCDE into size 4 leaves ABC and returns 4, while a null source leaves an empty text and returns
// 1.
int CopyTextBounded(char* buffer, int size, const char* source)
{
  if (!buffer || size < 1)
    return 0;
  int n = 0;
  if (source)
    while (n < size - 1 && source[n])
    {
      buffer[n] = source[n];
      ++n;
    }
  buffer[n] = 0;
  return n + 1;
}

// 00700.HK gives 00700 and returns 5. The suffix is matched only in all upper or all lower case,
// and a code that begins with it is kept whole.
int StripMarketSuffix(const CString& code, CString& out)
{
  int at = code.Find(L".HK");
  if (at < 0)
    at = code.Find(L".hk");
  out = at > 0 ? code.Left(at) : code;
  return out.GetLength();
}

// The search runs on the copy, so the buffer must have room for the code with its suffix: with
// size 8, 00700.HK is copied as 00700.H and nothing is removed.
char* StripMarketSuffixA(const char* code, char* buffer, int size)
{
  if (CopyTextBounded(buffer, size, code) == 0)
    return buffer;
  char* at = std::strstr(buffer, ".HK");
  if (!at)
    at = std::strstr(buffer, ".hk");
  if (at)
    *at = 0;
  return buffer;
}

void InitEntrustRequest(T_OrdrixEntrustReq& req) { Clear(req); }
void InitCancelEntrustRequest(T_OrdrixCancelEntrustReq& req) { Clear(req); }
void InitQueryFundRequest(T_OrdrixQueryFundReq& req) { Clear(req); }
void InitQueryFundInfoRequest(T_OrdrixQueryFundInfoReq& req) { Clear(req); }
void InitQueryEntrustsRequest(T_OrdrixQueryEntrustsReq& req) { Clear(req); }
void InitQueryDealsRequest(T_OrdrixQueryDealsReq& req) { Clear(req); }
void InitQueryPositionsRequest(T_OrdrixQueryPositionsReq& req) { Clear(req); }
void InitLoginInfo(T_OrdrixLoginInfo& info) { Clear(info); }
void InitPositionRow(T_OrdrixPositionRow& row) { Clear(row); }
void InitEntrustRow(T_OrdrixEntrustRow& row) { Clear(row); }

bool PositionHasEnableAmount(const T_OrdrixPositionRow& row)
{
  // Cut toward zero without converting huge or NaN values into an int.
  return row.enable_amount >= 1.0;
}

bool IsBuyEntrustRow(const T_OrdrixEntrustRow& row)
{
  return std::strncmp(row.entrust_bs, "B", sizeof(row.entrust_bs)) == 0;
}

void FormatEntrustText(const T_OrdrixEntrustReq& req, CString& out)
{
  out.Empty();
  AppendLine(out, L"TradeStructHelper_1_0", L"帐号:", FieldToText(req.fund_account));
  AppendCodeLine(out, FieldToText(req.stock_code));
  AppendDirectionLine(out, FieldToText(req.entrust_bs) == L"B" ? "B" : "S");
  // Property g gets the auction label instead of the plain price line, and its price follows only
  // when it is not zero.
  if (FieldToText(req.entrust_prop) != L"g")
    AppendPriceLine(out, req.entrust_price);
  else
  {
    out += Label(L"TradeStructHelper_6_0", L"价格: (竞价)");
    // A copy: the request is a packed record, and a reference to its field would be misaligned.
    const double price = req.entrust_price;
    out += price != 0 ? CString::Formatted(L"%0.3f\r\n", price) : CString(L"\r\n");
  }
  AppendAmountLine(out, req.entrust_amount);
}

void FormatCancelEntrustText(const T_OrdrixCancelEntrustReq& req, CString& out)
{
  out.Empty();
  AppendLine(out, L"TradeStructHelper_1_0", L"帐号:", FieldToText(req.fund_account));
  AppendCodeLine(out, FieldToText(req.stock_code));
  AppendLine(out, L"TradeStructHelper_10_0", L"买卖指示:", FieldToText(req.entrust_no_first));
  // Type 1 is a change of the order and lists the price and amount; any other value is printed as
  // a withdrawal without them.
  if (FieldToText(req.cancel_type) == L"1")
  {
    out += Label(L"TradeStructHelper_11_0", L"指令: 改单") + L"\r\n";
    AppendPriceLine(out, req.entrust_price);
    AppendAmountLine(out, req.entrust_amount);
  }
  else
    out += Label(L"TradeStructHelper_12_0", L"指令: 撤单") + L"\r\n";
}

void FormatEntrustRowText(const T_OrdrixEntrustRow& row, CString& out)
{
  out.Empty();
  AppendCodeLine(out, FieldToText(row.stock_code));
  AppendLine(out, L"TradeStructHelper_10_0", L"买卖指示:", FieldToText(row.entrust_no));
  AppendDirectionLine(out, IsBuyEntrustRow(row) ? "B" : "S");
  AppendPriceLine(out, row.entrust_price);
  const double amount = row.entrust_amount;  // a copy of the packed record's field
  // Formatted straight from the double with no decimals, so it rounds where AppendAmountLine cuts:
  // 1000.9 prints as 1001 here and as 1000 there.
  out += Label(L"TradeStructHelper_8_0", L"数量:") + L" " + CString::Formatted(L"%0.f\r\n", amount);
}
