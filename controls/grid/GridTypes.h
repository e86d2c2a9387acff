#pragma once
// The value types every grid, its cells and its owners share: cell addresses and ranges, the records of
// the grid's WM_NOTIFY messages, the item record of one cell with its mask bits, the cell mark, the cell
// state bits and the notification codes.
//
// Value types; used on the UI thread with their grid.

#include <cfloat>
#include <cstdint>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Messages.h"

// A cell address; (-1, -1) is the invalid address.
class CCellID
{
public:
  int row;
  int col;

  explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
  int IsValid() const { return row >= 0 && col >= 0; }
  int operator==(const CCellID& rhs) const { return row == rhs.row && col == rhs.col; }
  int operator!=(const CCellID& rhs) const { return !operator==(rhs); }
  // Row first, then column: the order of the redraw queue.
  bool operator<(const CCellID& rhs) const { return row != rhs.row ? row < rhs.row : col < rhs.col; }
};

// A rectangle of cells, its bounds inclusive; (-1, -1, -1, -1) when empty.
class CCellRange
{
public:
  CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
  {
    Set(nMinRow, nMinCol, nMaxRow, nMaxCol);
  }

  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
  {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }

  int IsValid() const
  {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  int InRange(int row, int col) const
  {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  int InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }

  int GetMinRow() const { return m_nMinRow; }
  void SetMinRow(int n) { m_nMinRow = n; }
  int GetMinCol() const { return m_nMinCol; }
  void SetMinCol(int n) { m_nMinCol = n; }
  int GetMaxRow() const { return m_nMaxRow; }
  void SetMaxRow(int n) { m_nMaxRow = n; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMaxCol(int n) { m_nMaxCol = n; }

  int operator==(const CCellRange& rhs) const
  {
    return m_nMinRow == rhs.m_nMinRow && m_nMinCol == rhs.m_nMinCol && m_nMaxRow == rhs.m_nMaxRow &&
           m_nMaxCol == rhs.m_nMaxCol;
  }
  int operator!=(const CCellRange& rhs) const { return !operator==(rhs); }

protected:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};

// The key of a cell in the selected-cell maps: the full row and column, so rows from 65,536 on keep
// their own keys.
inline uint64_t GridCellKey(int row, int col) { return ((uint64_t)(uint32_t)row << 32) | (uint32_t)col; }

// The mark drawn behind a cell's text by the report cells. kind 0: none; 2: bottom-aligned; other values
// top-aligned. colour 0xFF000000: the report's default mark colour.
struct T_CellMark
{
  int iKind = 0;
  COLORREF clr = 0xFF000000;
  CString strText;
};

// Cell state bits.
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0004
#define GVIS_READONLY 0x0008
#define GVIS_FIXED 0x0010
#define GVIS_FIXEDROW 0x0020
#define GVIS_FIXEDCOL 0x0040
#define GVIS_MODIFIED 0x0080
#define GVIS_CHANGED 0x0100  // the cell shows its changed-value colours while its flash count is above 0

// Item mask bits of T_GridItem.
#define GVIF_TEXT 0x0001
#define GVIF_IMAGE 0x0002
#define GVIF_PARAM 0x0004
#define GVIF_STATE 0x0008
#define GVIF_BKCLR 0x0010
#define GVIF_FGCLR 0x0020
#define GVIF_FORMAT 0x0040
#define GVIF_FONT 0x0080
#define GVIF_MARGIN 0x0100
#define GVIF_ALL 0xFFFFFFFF

// Notification codes the grid sends its owner (WM_NOTIFY with T_GridNotify unless said otherwise).
#define GVN_CLICK (-2)
#define GVN_DBLCLICK (-3)
#define GVN_RCLICK (-5)
#define GVN_SELCHANGING (-100)
#define GVN_SELCHANGED (-101)
#define GVN_BEGINDRAG (-109)
#define GVN_ODCACHEHINT (-113)  // T_GridCacheHint
#define GVN_BEGINLABELEDIT (-175)
#define GVN_ENDLABELEDIT (-176)
#define GVN_GETDISPINFO (-177)  // T_GridItemNotify
#define GVN_COLUMNWIDTHCHANGED (-612)
#define GVN_DOWNATEND (-613)
#define GVN_UPATTOP (-614)
#define GVN_EDITCHANGE (-615)

// The display data of one cell: what SetItem and GetItem carry and what a virtual-mode display request
// asks the owner to fill. row and col are the displayed ones, except during a display request, where they
// are the stored ones.
struct T_GridItem
{
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  int iImage = 0;
  COLORREF crBkClr = 0;
  COLORREF crFgClr = 0;
  LPARAM lParam = 0;
  LOGFONT lfFont{};
  UINT nMargin = 0;
  CString strText;
  CString strTipText;   // display request only
  CString strTipText2;  // display request only
  T_CellMark mark;      // display request only
};

// WM_NOTIFY record of the display request (-177) and of the in-place edit.
struct T_GridItemNotify
{
  NMHDR hdr;
  T_GridItem item;
};

// WM_NOTIFY record of most grid notifications.
struct T_GridNotify
{
  NMHDR hdr;
  int iRow = -1;
  int iColumn = -1;
  int32_t iExtra1 = 0;
  int32_t iExtra2 = 0;
};

// WM_NOTIFY record of the cache hint (-113): the cells a paint or a measuring pass is about to read;
// (-1, -1, -1, -1) when the pass is over.
struct T_GridCacheHint
{
  NMHDR hdr;
  CCellRange range;
};

// A comparison of two cells for sorting, in the style of list-view callbacks: the cells as LPARAMs
// (CGridCellBase*), the caller's value; negative, 0 or positive for before, equal, after.
typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);
