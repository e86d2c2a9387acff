#pragma once
// CTradeRequestTable: writes the body of a trade packet, a table in text:
//
//   column count SOH row count SOH name SOH ... name SOH value SOH ... value SOH 0x00 0x00
//
// (decimal counts; values row after row in column order; the two zero bytes are part of the body). The
// trading API writes one-row request tables with it and the gateway of marketsim its reply tables.
// Names and values go out as they stand, except that one containing SOH (0x01) or NUL is refused: it would
// shift every later value into the wrong column. A refused item, counts that do not make whole rows or a
// buffer that cannot grow make Finish fail, so a damaged table is never sent.
// Owned by one caller at a time.

#include <string_view>

#include "libs/ordrixapi/detail/GrowBuffer.h"

namespace ordrix {

class CTradeRequestTable
{
public:
  static constexpr char kSeparator = '\x01';

  CTradeRequestTable();

  bool AddField(std::string_view name);
  // A null or empty text gives an empty value.
  bool AddValue(std::string_view text);
  bool AddValue(const char* text) { return AddValue(text ? std::string_view(text) : std::string_view()); }
  // The body (owned by the table, valid until it is changed or destroyed); false and no bytes when the
  // table cannot be written.
  bool Finish(const char** bytes, int* length);
  // Cap on each of the table's buffers (bytes).
  void SetLimit(int bytes);
  int GetNameCount() const { return m_nNames; }
  int GetValueCount() const { return m_nValues; }

private:
  bool AddItem(CGrowBuffer& buffer, std::string_view text);

  int m_nNames = 0;
  int m_nValues = 0;
  CGrowBuffer m_names;
  CGrowBuffer m_values;
  CGrowBuffer m_output;
  bool m_bFailed = false;
};

}  // namespace ordrix
