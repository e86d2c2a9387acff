#pragma once
// CCellValueCache: the last display record of every cell of a report board, keyed by merchandise and
// column id, so that the board's display callback does not recompute values while painting and a price
// notice can tell which cells really changed. T_CellValue is what a report column gives for one
// merchandise (Report column values): text, format, colours and the numeric value a board sorts by.
//
// Runs on the UI thread.

#include <map>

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

  // What a repaint would show differently: text, format, a colour or a mark.
  bool LooksDifferent(const T_CellValue& o) const
  {
    return strText != o.strText || nFormat != o.nFormat || crBkClr != o.crBkClr || crFgClr != o.crFgClr ||
           strSideMark != o.strSideMark || crSideMark != o.crSideMark || nSignFlags != o.nSignFlags ||
           mark.iKind != o.mark.iKind || mark.strText != o.mark.strText;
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
