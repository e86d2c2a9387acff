#pragma once
// CTradeReplyTable: reads the body of a trade packet (the layout of CTradeRequestTable; the last value may
// also end at the end of the body) and keeps an index of every cell, so that a value can be asked for by row
// and column name. The trading API reads replies with it, the gateway of marketsim requests.
//
// The peer is not trusted: the announced counts are capped (columns, rows, columns x rows, computed without
// overflow) before anything is allocated (a tiny body could otherwise make it allocate gigabytes), and a
// value holding a zero byte ends at its separator like any other, so it cannot hide the values behind it
// (read as empty, an order's price and amounts would show 0).
// One object parses one body; owned by one caller at a time.

#include <string_view>
#include <utility>
#include <vector>

#include "libs/ordrixapi/detail/GrowBuffer.h"

namespace ordrix {

class CTradeReplyTable
{
public:
  static constexpr int kMaxColumns = 512;
  static constexpr int kMaxRows = 10000;
  static constexpr long long kMaxCells = 2000000;
  // Names and counts are shorter than this.
  static constexpr int kMaxItem = 128;

  CTradeReplyTable() : m_body(1024) {}

  bool Parse(const char* body, int length);
  // The value of (row, name) cut to size - 1 bytes and terminated. An unknown name or row gives an empty
  // text and true; false only for a cell outside the body.
  bool GetValue(int row, const char* name, char* out, int size) const;
  // The same value without a copy (empty for an unknown name or row); valid while the table lives.
  std::string_view GetValueView(int row, std::string_view name) const;
  bool HasColumn(std::string_view name) const { return FindColumn(name) >= 0; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }

private:
  struct Column
  {
    char name[kMaxItem];
    int position;
  };
  // Reads one SOH-terminated item starting at position; false when none can be read.
  bool ReadItem(int& position, int n, std::string_view& item) const;
  int FindColumn(std::string_view name) const;
  // The cell of (row, name): -1 for an unknown name or row.
  long long CellIndex(int row, std::string_view name) const;

  int m_nRows = 0;
  int m_nColumns = 0;
  std::vector<Column> m_columns;
  std::vector<std::pair<int, int>> m_cells;  // (offset, length) in the body copy
  long long m_nCells = 0;
  CGrowBuffer m_body;
};

}  // namespace ordrix
