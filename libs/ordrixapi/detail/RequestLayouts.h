#pragma once
// The request records of the trading API column by column: for each request function the body columns in
// the order they go out, each with its kind and where it lies in the packed record. Every request writes
// its one row from its layout.

namespace ordrix {

class CTradeRequestTable;

enum class RequestFieldKind
{
  Text,     // the bytes before the field's first zero byte, never past its width
  Int,      // 32-bit, "%d"
  Price,    // double, "%.4f"
  Station,  // op_station: always the library's station text, the record's field is not read
};

struct T_RequestField
{
  const char* name;
  RequestFieldKind kind;
  int offset;
  int width;
};

struct T_RequestLayout
{
  int function;
  const T_RequestField* fields;
  int count;
};

// The layout of a request function (every function but the heartbeat); null for the others.
const T_RequestLayout* FindRequestLayout(int function);
// Adds the one row of a record to the table (names and values in column order); false when the table
// refused a value (one holding a separator byte).
bool WriteRequestRow(const T_RequestLayout& layout, const void* record, const char* station,
                     CTradeRequestTable& table);

}  // namespace ordrix
