#pragma once
// CCellValueCache: the last display record of every cell of a report board, keyed by merchandise and
// column id, so that the board's display callback does not recompute values while painting and a price
// notice can tell which cells really changed. T_CellValue is what a report column gives for one
// merchandise (Report column values): text, format, colours and the numeric value a board sorts by.
//
// Runs on the UI thread.

#include <map>
#include <set>
#include <utility>

#include "controls/grid/GridTypes.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMerch;

struct T_CellValue
{
  CString strText;
  UINT nFormat = 0;
  COLORREF crBkClr = 0xFF000000;  // 0xFF000000: no colour of its own, the face colour applies
  COLORREF crFgClr = 0xFF000000;
  float fValue = 0;
  BOOL bValue = FALSE;  // fValue is meaningful
  // How the quote report draws the cell (the other boards leave these alone):
  int iClrKey = -1;        // the face colour of crFgClr, -1 none
  BOOL bSign = FALSE;      // a sign cell: a leading "+", "-" or blank is hidden unless nSignFlags keeps it
  UINT nSignFlags = 7;     // plain cells keep every character
  BOOL bFixedClr = FALSE;  // a sign cell drawn in its own colour rather than by its sign
  CString strSideMark;     // "1" an up arrow, "-1" a down arrow, else a short text beside the value
  int iSideClrKey = -1;
  COLORREF crSideMark = 0xFF000000;
  T_CellMark mark;  // the user's mark on the merchandise (name column)
  UINT nState = 0;  // 0x800: the mark carries a text
  CString strTip;

  // What a repaint would show differently: text, format, a colour or a mark. The side mark, sign flags and
  // user mark count too: a cell whose arrow or mark alone changed would keep showing the old one (a plainly
  // wrong figure).
  bool LooksDifferent(const T_CellValue& o) const
  {
    return strText != o.strText || nFormat != o.nFormat || crBkClr != o.crBkClr || crFgClr != o.crFgClr ||
           strSideMark != o.strSideMark || crSideMark != o.crSideMark || nSignFlags != o.nSignFlags ||
           mark.iKind != o.mark.iKind || mark.strText != o.mark.strText;
  }
};

// The cache over any outer key: the warrants board, the quote report and the futures board key it by
// merchandise (CCellValueCache), the A/H board by its line index (CLineCellValueCache). A cell updated with
// its mark set also enters the marked set, which only Clear empties.
template <class TKey>
class CCellValueCacheT
{
public:
  // Stores the record; true when the cell is new or its text, format or a colour changed.
  bool Update(TKey key, int iColumnId, const T_CellValue& value, bool bMark = false)
  {
    if (bMark) m_setMarked.emplace(key, iColumnId);
    auto& row = m_mapCells[key];
    auto it = row.find(iColumnId);
    if (it == row.end()) {
      row.emplace(iColumnId, value);
      return true;
    }
    const bool changed = it->second.LooksDifferent(value);
    it->second = value;
    return changed;
  }
  // The stored record, or null.
  const T_CellValue* Find(TKey key, int iColumnId) const
  {
    auto row = m_mapCells.find(key);
    if (row == m_mapCells.end()) return nullptr;
    auto it = row->second.find(iColumnId);
    return it == row->second.end() ? nullptr : &it->second;
  }
  // True when a record was removed.
  bool Erase(TKey key, int iColumnId)
  {
    auto row = m_mapCells.find(key);
    if (row == m_mapCells.end() || !row->second.erase(iColumnId)) return false;
    if (row->second.empty()) m_mapCells.erase(row);
    return true;
  }
  void Clear()
  {
    m_mapCells.clear();
    m_setMarked.clear();
  }
  bool IsEmpty() const { return m_mapCells.empty(); }
  bool IsMarked(TKey key, int iColumnId) const { return m_setMarked.count({key, iColumnId}) != 0; }

private:
  std::map<TKey, std::map<int, T_CellValue>> m_mapCells;
  std::set<std::pair<TKey, int>> m_setMarked;
};

using CCellValueCache = CCellValueCacheT<CMerch*>;
using CLineCellValueCache = CCellValueCacheT<int>;

// One tracked cell of a flashing column: its last text, how many ticks a flash lasts and how many are done
// (flashing while iCount < iLimit), and the grid row it was last shown in.
struct T_FlashCell
{
  int iColumnId = 0;
  CString strText;
  int iLimit = 0;
  int iCount = 0;
  int iRow = 0;
};

// CFlashCache: cells of a few registered columns show in the flash colour for a number of one-second ticks
// after their text changed. A cell seen for the first time never flashes.
class CFlashCache
{
public:
  using TickCallback = void (*)(CMerch* pMerch, const T_FlashCell& cell, void* pUser);

  // ticks > 0 registers the column (or gives it new ticks, ending its flashes); ticks <= 0 forgets the column
  // and its cells.
  void SetFlashColumn(int iColumnId, int iTicks);
  // Records the cell's text and row; true while the cell flashes. An unregistered column answers false.
  bool Update(CMerch* pMerch, int iColumnId, const CString& strText, int iRow, T_FlashCell* pOut = nullptr);
  // One tick: each flashing cell counts on and is told to the callback; cells done leave the flashing set.
  void Tick(TickCallback callback, void* pUser);
  // Forgets the cells and the flashes; the registered columns stay.
  void Clear();

  bool IsFlashing(CMerch* pMerch, int iColumnId) const { return m_setFlashing.count({pMerch, iColumnId}) != 0; }
  size_t FlashingCount() const { return m_setFlashing.size(); }

private:
  int m_bFlashOnFirst = 0;
  std::map<CMerch*, std::map<int, T_FlashCell>> m_mapCells;
  std::map<int, int> m_mapColumns;
  std::set<std::pair<CMerch*, int>> m_setFlashing;
};
