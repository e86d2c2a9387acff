/*
 * Writes request tables and reads answer tables, both flat runs of fields that each end in a
 * separator. A table starts with the counts of heads, rows and columns, followed by head names,
 * column names, head values and row values. Since fields are found by position only,
 * BuildNewsTable and ParseNewsInfoType must keep to this same order.
 */
#include "libs/feedhub/NewsTextTable.h"

#include <climits>
#include <cwchar>
#include <string_view>

#include "libs/feedhub/NewsWireTypes.h"
#include "model/MmiNewsBase.h"

namespace {

constexpr size_t kFieldBuffer = 1024;

bool IsOneOf(const wchar_t* name, std::initializer_list<const wchar_t*> set)
{
  if (!name) return false;
  for (const wchar_t* s : set)
    if (std::wcscmp(name, s) == 0) return true;
  return false;
}

// Walks the fields of a table; Next fails on a field without its separator.
class FieldReader
{
public:
  explicit FieldReader(const wchar_t* text) : m_text(text ? text : L"") {}

  bool Next(std::wstring& field)
  {
    const wchar_t* end = m_text;
    while (*end != 0 && *end != newswire::kFieldEnd) ++end;
    // The text ended before a separator, so the last piece is not a field and the position stays
    // where it was.
    if (*end != newswire::kFieldEnd) return false;
    const size_t length = (size_t)(end - m_text);
    // A longer field keeps its first 1023 units, but the position still moves past all of it, so
    // the next field is read correctly.
    field.assign(m_text, length < kFieldBuffer ? length : kFieldBuffer - 1);
    m_text = end + 1;
    return true;
  }

private:
  const wchar_t* m_text;
};

}  // namespace

bool IsNewsHeadField(const wchar_t* name)
{
  using namespace news_field;
  return IsOneOf(name, {kInfoIndex, kBeginPos, kTotalCount, kMarket, kCode});
}

bool IsNewsColumnField(const wchar_t* name)
{
  if (!name) return false;
  for (const wchar_t* s : news_field::kAll)
    if (std::wcscmp(name, s) == 0) return true;
  return false;
}

int NewsTextToInt(const wchar_t* text)
{
  if (!text || *text == 0) return -1;
  long long value = 0;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p < L'0' || *p > L'9') return -1;
    value = value * 10 + (*p - L'0');
    // Tested after every digit, so value cannot overflow however long the text is: 2147483647
    // passes, 2147483648 gives -1.
    if (value > INT_MAX) return -1;
  }
  return (int)value;
}

int ParseNewsInfoType(const wchar_t* text, long& infoType, long& dataType)
{
  FieldReader reader(text);
  std::wstring field;
  int counts[3];
  for (int& count : counts) {
    if (!reader.Next(field) || (count = NewsTextToInt(field.c_str())) < 0) return -1;
  }
  const int heads = counts[0], rows = counts[1], columns = counts[2];

  // Stays -1 when the name is absent, which matches no position in the value loop below.
  int infoIndexHead = -1;
  for (int i = 0; i < heads; ++i) {
    if (!reader.Next(field) || !IsNewsHeadField(field.c_str())) return -1;
    if (field == news_field::kInfoIndex) infoIndexHead = i;
  }
  int infoTypeColumn = -1, dataTypeColumn = -1;
  for (int i = 0; i < columns; ++i) {
    if (!reader.Next(field) || !IsNewsColumnField(field.c_str())) return -1;
    if (field == news_field::kInfoType) infoTypeColumn = i;
    if (field == news_field::kDataType) dataTypeColumn = i;
  }
  for (int i = 0; i < heads; ++i) {
    if (!reader.Next(field)) return -1;
    if (i == infoIndexHead && NewsTextToInt(field.c_str()) < 0) return -1;
  }
  // Only the first row is read; later rows are not checked. The fields 0, 2, 2, InfoType,
  // DataType, 3, 1 give infoType 3 and dataType 1, whatever the second row holds.
  if (rows > 0 && columns > 0) {
    for (int i = 0; i < columns; ++i) {
      if (!reader.Next(field)) return -1;
      const int value = NewsTextToInt(field.c_str());
      if (i == infoTypeColumn) {
        // A bad InfoType rejects the table, while a bad DataType is passed over. A failure in a
        // later column still returns -1 after infoType was set, so callers must not use the
        // outputs then.
        if (value < 0) return -1;
        infoType = value;
      }
      if (i == dataTypeColumn && value >= 0) dataType = value;
    }
  }
  return 1;
}

bool BuildNewsTable(const std::vector<std::wstring>& headNames, const std::vector<std::wstring>& columnNames,
                    const std::vector<std::wstring>& headValues,
                    const std::vector<std::vector<std::wstring>>& rows, std::wstring& table)
{
  table.clear();
  bool ok = true;
  // A bad field only clears ok and the writing goes on, so after a false result the table is
  // filled but must not be sent.
  auto field = [&](std::wstring_view text) {
    if (text.find(newswire::kFieldEnd) != std::wstring_view::npos || text.find(L'\0') != std::wstring_view::npos)
      ok = false;
    table.append(text);
    table.push_back(newswire::kFieldEnd);
  };
  // The counts come from the names and the rows. Values are not counted against them, so the
  // caller must give one value per head name and one per column in each row.
  field(std::to_wstring(headNames.size()));
  field(std::to_wstring(rows.size()));
  field(std::to_wstring(columnNames.size()));
  for (const std::wstring& name : headNames) field(name);
  for (const std::wstring& name : columnNames) field(name);
  for (const std::wstring& value : headValues) field(value);
  for (const std::vector<std::wstring>& row : rows)
    for (const std::wstring& value : row) field(value);
  return ok;
}
