/*
 * Turns one separator-delimited answer into a head record plus either a list of records or a
 * single record. ParseF10Text walks the text once, front to back: the counts come first because
 * they tell how many names and values to take afterwards. The names go into two maps keyed by
 * position, and the two setters look up a value's position there to choose the field, so they
 * store nothing until names have been read. Values are stored as they are read, so a parse that
 * fails late leaves the earlier ones in the target.
 */
#include "ui/F10TextParser.h"

#include <climits>
#include <cwchar>

#include "common/Language.h"

namespace {

const wchar_t* const kSpecialNames[] = {L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code"};
const wchar_t* const kColumnNames[] = {L"InfoIndex",     L"DataType",   L"InfoType", L"ChildDataType",
                                       L"Content",       L"UpdateTime", L"CRC32"};

CString ParserText(const wchar_t* key, const wchar_t* defaultText) { return CLanguage::Instance()->GetText(key, defaultText); }

// The items of an F10 text in reading order; every item ends with U+0001.
class CItemReader
{
public:
  // Keeps the pointer without copying the text, so the text must outlive the reader.
  CItemReader(const wchar_t* text, int length) : m_text(text), m_length(length) {}
  bool AtEnd() const { return m_pos >= m_length; }
  // The next item; false (position unchanged) when no separator follows.
  bool Next(CString& item)
  {
    for (int i = m_pos; i < m_length; ++i) {
      if (m_text[i] != (wchar_t)CF10TextParser::KSeparator) continue;
      // For "12" followed by a separator, i stops at 2, the item is "12" and the position becomes
      // 3, which is the end. Two separators in a row give an empty item.
      item = CString(m_text + m_pos, i - m_pos);
      m_pos = i + 1;
      return true;
    }
    return false;
  }
  CString Rest() const { return CString(m_text + m_pos, m_length - m_pos); }

private:
  const wchar_t* m_text;
  int m_length;
  int m_pos = 0;
};

void StoreNumber(const CString& value, int& field)
{
  const int number = CF10TextParser::StrToNumber(value);
  if (number != -1) field = number;
}

}  // namespace

bool T_NewsNode::operator!=(const T_NewsNode& o) const
{
  // The box counts too, so two records with the same texts and numbers but different boxes are
  // unequal.
  return InfoIndex != o.InfoIndex || DataType != o.DataType || InfoType != o.InfoType ||
         ChildDataType != o.ChildDataType || Content != o.Content || UpdateTime != o.UpdateTime || CRC32 != o.CRC32 ||
         m_rcBox != o.m_rcBox;
}

int CF10TextParser::StrToNumber(const wchar_t* pText)
{
  if (!pText) return -1;
  long long value = 0;
  for (const wchar_t* p = pText; *p; ++p) {
    if (*p < L'0' || *p > L'9') return -1;
    value = value * 10 + (*p - L'0');
    // Checking after each digit keeps value within INT_MAX before the next multiplication, so the
    // 64-bit arithmetic cannot overflow. 2147483648 is refused at its last digit.
    if (value > INT_MAX) return -1;
  }
  return (int)value;
}

bool CF10TextParser::IsSpecialFieldName(const CString& StrName)
{
  for (const wchar_t* name : kSpecialNames)
    if (StrName == name) return true;
  return false;
}

bool CF10TextParser::IsNormalFieldName(const CString& StrName)
{
  for (const wchar_t* name : kColumnNames)
    if (StrName == name) return true;
  return false;
}

void CF10TextParser::SetSpecialFieldValue(long lPosition, const CString& StrValue, T_NewsHead& head) const
{
  // The lookup uses find because operator[] would insert a missing position and does not work on a
  // const map. An unknown position is ignored.
  auto it = m_mapSpecialNames.find(lPosition);
  if (it == m_mapSpecialNames.end()) return;
  const CString& name = it->second;
  if (name == L"InfoIndex") StoreNumber(StrValue, head.InfoIndex);
  else if (name == L"BeginPos") StoreNumber(StrValue, head.BeginPos);
  else if (name == L"TotalCount") StoreNumber(StrValue, head.TotalCount);
  else if (name == L"Market") StoreNumber(StrValue, head.Market);
  else if (name == L"Code") head.Code = StrValue;
}

void CF10TextParser::SetNormalFieldValue(long lPosition, const CString& StrValue, T_NewsNode& node) const
{
  auto it = m_mapColumnNames.find(lPosition);
  if (it == m_mapColumnNames.end()) return;
  const CString& name = it->second;
  if (name == L"InfoIndex") StoreNumber(StrValue, node.InfoIndex);
  else if (name == L"DataType") StoreNumber(StrValue, node.DataType);
  else if (name == L"InfoType") StoreNumber(StrValue, node.InfoType);
  else if (name == L"ChildDataType") StoreNumber(StrValue, node.ChildDataType);
  else if (name == L"Content") node.Content = StrValue;
  else if (name == L"UpdateTime") node.UpdateTime = StrValue;
  else if (name == L"CRC32") node.CRC32 = StrValue;
}

int CF10TextParser::ParseF10Text(const wchar_t* pText, CString& StrError, const T_F10ParseTarget& target)
{
  StrError.Empty();
  // Cleared before the length check, so an empty text also drops the names of the previous parse.
  m_mapSpecialNames.clear();
  m_mapColumnNames.clear();
  const int length = pText ? (int)std::wcslen(pText) : 0;
  if (length == 0) {
    StrError = ParserText(L"dlgf10_1209_0", L"传入字符串长度错误");
    return 0;
  }
  CItemReader reader(pText, length);
  CString item;
  auto fail = [&StrError](const wchar_t* key, const wchar_t* defaultText, const CString& argument) {
    StrError.Format(ParserText(key, defaultText).GetString(), argument.GetString());
    return 0;
  };

  // 1. The header numbers; a text that ends early leaves the missing ones at 0.
  int numbers[3] = {0, 0, 0};
  // The end is tested before each number, so a text of just "0" and a separator means no names and
  // no rows, and returns 1.
  for (int n = 0; n < 3 && !reader.AtEnd(); ++n) {
    const CString rest = reader.Rest();
    if (!reader.Next(item)) return fail(L"dlgf10_1231_0", L"在当前字符串 %s 中找不到分隔符", rest);
    // The length is tested first because 1024 zeros would otherwise convert to a valid 0.
    const int value = item.GetLength() > KItemLimit ? -1 : StrToNumber(item);
    if (value == -1) return fail(L"dlgf10_1245_0", L"字符串 %s 应该是纯数字字符串", item);
    numbers[n] = value;
  }
  const int specials = numbers[0], rows = numbers[1], columns = numbers[2];

  // 2. The special names, then 3. the column names.
  for (int i = 0; i < specials; ++i) {
    if (!reader.Next(item)) return fail(L"dlgf10_1279_0", L"解析特殊字段名: 在当前字符串 %s 中找不到分隔符", reader.Rest());
    if (item.GetLength() > KItemLimit || !IsSpecialFieldName(item))
      return fail(L"dlgf10_1292_0", L"非法的特殊字段名: %s", item);
    m_mapSpecialNames[i] = item;
  }
  for (int i = 0; i < columns; ++i) {
    if (!reader.Next(item)) return fail(L"dlgf10_1279_0", L"解析普通字段名: 在当前字符串 %s 中找不到分隔符", reader.Rest());
    if (item.GetLength() > KItemLimit || !IsNormalFieldName(item))
      return fail(L"dlgf10_1325_0", L"非法的普通字段名: %s", item);
    m_mapColumnNames[i] = item;
  }

  // 4. The special values.
  for (int i = 0; i < specials; ++i) {
    // Taken before Next, because an over-long item has already been passed when the message is
    // built and would be absent from the rest by then.
    const CString rest = reader.Rest();
    if (!reader.Next(item) || item.GetLength() > KItemLimit)
      return fail(L"dlgf10_1345_0", L"解析特殊字段值: 在当前字符串 %s 中找不到分隔符", rest);
    // The item is consumed even without a head, so the table still starts at the right place.
    if (target.m_pHead) SetSpecialFieldValue(i, item, *target.m_pHead);
  }

  // 5. The table: the category list, or the content of one category.
  const bool list = target.m_iCurrentCategory == 2;
  // Declared outside the row loop, so a DataType column holding 5 and then x gives 5 in both rows.
  T_NewsNode working;
  // An error before the table leaves the old list intact. From here on it is gone, and a failure
  // in a later row keeps the rows already added.
  if (list && target.m_pCategories) target.m_pCategories->RemoveAll();
  T_NewsNode* into = list ? &working : target.m_pContent;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!reader.Next(item)) {
        StrError.Format(list ? ParserText(L"dlgf10_1380_0", L"解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列").GetString()
                             : ParserText(L"dlgf10_1420_0", L"解析普通字段值: 在当前字符串 %s 中找不到分隔符, 表格第 %d 行, %d 列").GetString(),
                        reader.Rest().GetString(), row, column);
        return 0;
      }
      if (into) SetNormalFieldValue(column, item, *into);
    }
    if (list && target.m_pCategories) target.m_pCategories->Add(working);
  }
  return 1;
}
