// The grid window: sorting rows by a column. Sorts are stable merge sorts: they stay inside their rows and
// end whatever a comparison answers (also one that is no strict ordering, as some row comparisons of the
// boards are), and equal rows keep their order, so periodic re-sorts of live data do not shuffle them.
// Text compares with the collation of the system's locale (or the one set), its keys built once per sort.
#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/QtBridge.h"

namespace {

// The collation every text sort of the process uses.
struct GridCollation
{
  std::unique_ptr<QCollator> collator;

  QCollator& Get()
  {
    if (!collator) collator = std::make_unique<QCollator>(QLocale::system());
    return *collator;
  }
};

GridCollation g_collation;

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// Orders the positions 0..n-1 by before(a, b) ("a goes before b"), stably: an element of the right half
// goes before one of the left half only when before says so. Touches nothing outside the positions.
template <class Before>
std::vector<int> StableOrder(int n, Before before)
{
  std::vector<int> order((size_t)n), buffer((size_t)n);
  for (int i = 0; i < n; ++i) order[i] = i;
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      int l = lo, r = mid, out = lo;
      while (l < mid && r < hi) buffer[out++] = before(order[r], order[l]) ? order[r++] : order[l++];
      while (l < mid) buffer[out++] = order[l++];
      while (r < hi) buffer[out++] = order[r++];
    }
    order.swap(buffer);
  }
  return order;
}

}  // namespace

void CGridCtrl::SetCollationLocale(const CString& strLocale)
{
  const QLocale locale = strLocale.IsEmpty() ? QLocale::system() : QLocale(platform::ToQString(strLocale));
  g_collation.collator = std::make_unique<QCollator>(locale);
}

int CGridCtrl::CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
  auto* cell1 = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* cell2 = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!cell1 || !cell2) return 0;
  return Sign(g_collation.Get().compare(QString::fromWCharArray(cell1->GetText()),
                                        QString::fromWCharArray(cell2->GetText())));
}

int CGridCtrl::CompareCellValue(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
  auto* cell1 = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* cell2 = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!cell1 || !cell2) return 0;
  const float a = cell1->GetNumValue(), b = cell2->GetNumValue();
  if (a == b) return 0;
  return a > b ? 1 : -1;  // unordered values count as less
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data)
{
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  CGridCellBase* first = GetCell(1, nCol);
  m_pfnCompare = first && first->GetNumValue() != FLT_MAX ? CompareCellValue : CompareCellText;
  return SortItems(m_pfnCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data)
{
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  return SortItems(pfnCompare, nCol, bAscending, data, m_nFixedRowCount, -1);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high)
{
  if (nCol < 0 || nCol >= m_nColCount) return FALSE;
  if (high == -1) high = m_nRowCount - 1;
  if (low < 0 || high >= m_nRowCount || low >= high) return FALSE;

  if (m_bVirtualMode) {
    // Only the row order moves; without a row comparison nothing happens.
    if (!m_pfnVirtualCompare || high >= (int)m_arRowOrder.size()) return FALSE;
    m_nDragColumn = m_arColOrder[nCol];
    s_pSortingGrid = this;
    const std::vector<int> rows(m_arRowOrder.begin() + low, m_arRowOrder.begin() + high + 1);
    const GridVirtualCompare& less = m_pfnVirtualCompare;
    const std::vector<int> order = StableOrder((int)rows.size(), [&](int a, int b) {
      return bAscending ? less(rows[a], rows[b]) : less(rows[b], rows[a]);
    });
    for (size_t i = 0; i < order.size(); ++i) m_arRowOrder[low + i] = rows[order[i]];
    s_pSortingGrid = nullptr;
    return TRUE;
  }
  if (!pfnCompare) return FALSE;
  m_pfnCompare = pfnCompare;
  SortStoredRows(pfnCompare, nCol, bAscending, data, low, high);
  return TRUE;
}

void CGridCtrl::SortStoredRows(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high)
{
  const int n = high - low + 1;
  std::vector<CGridCellBase*> cells((size_t)n);
  for (int i = 0; i < n; ++i) cells[i] = GetCell(low + i, nCol);

  // The grid's own comparisons get their keys once; any other comparison is called as it is.
  std::vector<int> order;
  if (pfnCompare == CompareCellText) {
    QCollator& collator = g_collation.Get();
    std::vector<QCollatorSortKey> keys;
    keys.reserve((size_t)n);
    for (CGridCellBase* cell : cells)
      keys.push_back(collator.sortKey(cell ? QString::fromWCharArray(cell->GetText()) : QString()));
    order = StableOrder(n, [&](int a, int b) {
      if (!cells[a] || !cells[b]) return false;
      const int c = keys[a].compare(keys[b]);
      return bAscending ? c < 0 : c > 0;
    });
  } else if (pfnCompare == CompareCellValue) {
    std::vector<float> values((size_t)n);
    for (int i = 0; i < n; ++i) values[i] = cells[i] ? cells[i]->GetNumValue() : 0.0f;
    order = StableOrder(n, [&](int a, int b) {
      if (!cells[a] || !cells[b]) return false;
      const int c = values[a] == values[b] ? 0 : values[a] > values[b] ? 1 : -1;
      return bAscending ? c < 0 : c > 0;
    });
  } else {
    order = StableOrder(n, [&](int a, int b) {
      const int c = pfnCompare((LPARAM)cells[a], (LPARAM)cells[b], data);
      return bAscending ? c < 0 : c > 0;
    });
  }

  // Rows move whole: their cell objects and heights travel together.
  std::vector<std::unique_ptr<GRID_ROW>> rows((size_t)n);
  std::vector<UINT> heights((size_t)n);
  for (int i = 0; i < n; ++i) {
    rows[i] = std::move(m_RowData[low + order[i]]);
    heights[i] = m_arRowHeights[low + order[i]];
  }
  for (int i = 0; i < n; ++i) {
    m_RowData[low + i] = std::move(rows[i]);
    m_arRowHeights[low + i] = heights[i];
  }
}

void CGridCtrl::ResortBySortColumn()
{
  if (!m_bAutoResort || m_nSortColumn < 0 || m_nSortColumn >= m_nColCount) return;
  BeginWaitCursor();
  SortItems(m_nSortColumn, m_bSortAscending, 0);
  Invalidate();
  EndWaitCursor();
}
