#include "libs/ordrixapi/detail/TradeReplyTable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "libs/ordrixapi/detail/TradeNumbers.h"

namespace ordrix {

namespace {

const char kSeparator = '\x01';

}  // namespace

bool CTradeReplyTable::ReadItem(int& position, int n, std::string_view& item) const
{
  if (position >= n)
    return false;
  const char* start = m_body.Data() + position;
  const void* soh = std::memchr(start, kSeparator, (size_t)(n - position));
  if (!soh)
    return false;
  item = std::string_view(start, (size_t)(static_cast<const char*>(soh) - start));
  position += (int)item.size() + 1;
  return true;
}

bool CTradeReplyTable::Parse(const char* body, int n)
{
  m_columns.clear();
  m_cells.clear();
  m_nCells = 0;
  m_nRows = 0;
  m_nColumns = 0;
  m_body.Free();
  if (!body || n < 4)
    return false;
  static const char kEnd[2] = {0, 0};
  if (!m_body.Append(body, n) || !m_body.Append(kEnd, 2))
    return false;

  int position = 0;
  std::string_view columnsItem;
  std::string_view rowsItem;
  if (!ReadItem(position, n, columnsItem) || !ReadItem(position, n, rowsItem))
    return false;
  if ((int)columnsItem.size() >= kMaxItem || (int)rowsItem.size() >= kMaxItem)
    return false;
  const int columns = ParseTradeInt(columnsItem);
  const int rows = ParseTradeInt(rowsItem);
  const long long cells = (long long)columns * (long long)rows;
  if (columns <= 0 || rows <= 0)
  {
    if (cells > 0)
      return false;  // two negative counts
    m_nColumns = columns;
    m_nRows = rows;
    return true;
  }
  if (columns > kMaxColumns || rows > kMaxRows || cells > kMaxCells)
    return false;

  m_nColumns = columns;
  m_nRows = rows;
  try
  {
    m_columns.reserve((size_t)columns);
    m_cells.assign((size_t)cells, std::make_pair(0, 0));
  }
  catch (const std::bad_alloc&)
  {
    return false;
  }
  m_nCells = cells;

  std::string_view name;
  while ((int)m_columns.size() < columns && ReadItem(position, n, name))
  {
    if ((int)name.size() >= kMaxItem)
      return false;
    Column column;
    std::memcpy(column.name, name.data(), name.size());
    column.name[name.size()] = 0;
    column.position = (int)m_columns.size();
    m_columns.push_back(column);
  }
  if ((int)m_columns.size() != columns)
    return false;

  for (long long k = 0; k < m_nCells && position < n; ++k)
  {
    const char* start = m_body.Data() + position;
    const void* soh = std::memchr(start, kSeparator, (size_t)(n - position));
    const int end = soh ? (int)(static_cast<const char*>(soh) - m_body.Data()) : n;
    m_cells[(size_t)k] = std::make_pair(position, end - position);
    position = end + 1;
  }
  return true;
}

int CTradeReplyTable::FindColumn(std::string_view name) const
{
  for (const Column& column : m_columns)
    if (name == column.name)
      return column.position;
  return -1;
}

long long CTradeReplyTable::CellIndex(int row, std::string_view name) const
{
  const int position = FindColumn(name);
  if (position < 0)
    return -1;
  const long long index = (long long)row * m_nColumns + position;
  if (index < 0 || index >= m_nCells)
    return -1;
  return index;
}

bool CTradeReplyTable::GetValue(int row, const char* name, char* out, int size) const
{
  if (!out || size <= 0)
    return false;
  const long long index = CellIndex(row, name ? std::string_view(name) : std::string_view());
  if (index < 0)
  {
    out[0] = 0;
    return true;
  }
  const std::pair<int, int>& cell = m_cells[(size_t)index];
  if (cell.first < 0 || cell.second < 0 || (long long)cell.first + cell.second > m_body.Length())
    return false;
  const int count = std::min(cell.second, size - 1);
  std::memcpy(out, m_body.Data() + cell.first, (size_t)count);
  out[count] = 0;
  return true;
}

std::string_view CTradeReplyTable::GetValueView(int row, std::string_view name) const
{
  const long long index = CellIndex(row, name);
  if (index < 0)
    return std::string_view();
  const std::pair<int, int>& cell = m_cells[(size_t)index];
  if (cell.first < 0 || cell.second < 0 || (long long)cell.first + cell.second > m_body.Length())
    return std::string_view();
  return std::string_view(m_body.Data() + cell.first, (size_t)cell.second);
}

}  // namespace ordrix
