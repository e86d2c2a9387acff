#pragma once
// CCellValueCache: the last display record of every cell of a report board, keyed by merchandise and
// column id, so that the board's display callback does not recompute values while painting and a price
// notice can tell which cells really changed. T_CellValue is what a report column gives for one
// merchandise (Report column values): text, format, colours and the numeric value a board sorts by.
//
// Runs on the UI thread.

#include <map>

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

  // What a repaint would show differently: text, format or a colour.
  bool LooksDifferent(const T_CellValue& o) const
  {
    return strText != o.strText || nFormat != o.nFormat || crBkClr != o.crBkClr || crFgClr != o.crFgClr;
  }
};

class CCellValueCache
{
public:
  // Stores the record; true when the cell is new or its text, format or a colour changed.
  bool Update(CMerch* pMerch, int iColumnId, const T_CellValue& value);
  // The stored record, or null.
  const T_CellValue* Find(CMerch* pMerch, int iColumnId) const;
  // True when a record was removed.
  bool Erase(CMerch* pMerch, int iColumnId);
  void Clear() { m_mapCells.clear(); }
  bool IsEmpty() const { return m_mapCells.empty(); }

private:
  std::map<CMerch*, std::map<int, T_CellValue>> m_mapCells;
};
