#pragma once
// The reply rows of the trading API field by field: for each reply function the column names of its row
// record, their kinds and where they lie in the packed record. The reply handlers fill rows from a reply
// table with them, and the gateway of marketsim names its reply columns after them.

#include <string_view>

namespace ordrix {

class CTradeReplyTable;

enum class ReplyFieldKind
{
  Text,    // NUL-terminated, cut to width - 1 bytes
  Int,     // 32-bit, from the decimal text
  Double,  // from the decimal text
};

struct T_ReplyField
{
  const char* name;
  ReplyFieldKind kind;
  int offset;
  int width;
};

struct T_ReplyLayout
{
  int function;
  int rowSize;
  const T_ReplyField* fields;
  int count;
};

// The row layout of a reply function (201, 301, 409, 401, 402, 501, 502, 504, 602); null for the others.
const T_ReplyLayout* FindReplyLayout(int function);
// Fills one zeroed record from row `row` of the table; a column the reply lacks leaves its field 0 / empty.
void FillReplyRow(const T_ReplyLayout& layout, const CTradeReplyTable& table, int row, char* record);
// Writes one field of a record from a text, as FillReplyRow does.
void StoreReplyField(const T_ReplyField& field, std::string_view value, char* record);

}  // namespace ordrix
