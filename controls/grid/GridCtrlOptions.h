#pragma once
// The option setters the views and boards call under names of their own, each a thin alias of a grid
// member or setter. Included at the end of GridCtrl.h; include that header, not this one.
//
// | alias                          | what it sets                                                          |
// |--------------------------------|-----------------------------------------------------------------------|
// | SetRowNumbering(b)             | the auto-resort flag (m_bAutoResort): header clicks and               |
// |                                | ResortBySortColumn sort only while it is set                          |
// | SetFirstSortAscending(b)       | m_bFirstSortAscending, the direction of a first sort by a new column  |
// | SetChangedCellTimer(n)         | m_bFlashEnabled; setting it (again) non-zero restarts timer 2         |
// | SetDoubleBufferCellRedraw(n)   | m_bDoubleBuffer (paints and single-cell redraws through the swap DC)  |
// | EnableGridLines(n)             | the grid lines: non-zero both directions (3), 0 none                  |
// | SetSelectionStyle(n)           | SetSelectStyle (0 fill, 1 underline, 2 row marker)                    |
// | SetScrollBarCtrls(h, v)        | SetScrollBars                                                         |
// | SetScrollBarState(n)           | the scroll-range style bits (m_nScrollRangeStyle: 1 horizontal, 2     |
// |                                | vertical range only the overflow)                                     |
// | EnableTitleTips(b)             | m_bTitleTips (declared with the other options)                       |
// | SetDefCellWidth(n)             | the width of the four default cells (new columns' width)              |
// | SetDefCellHeight(n)            | the height of the four default cells (new rows' height)               |
// | GetDefCellHeight()             | the normal default cell's height                                      |
// | SetTextColor(c)                | text colour of the normal default cell                                |
// | SetFixedTextColor(c)           | text colour of the three fixed default cells                          |
// | SetTextBkColor(c)              | back colour of the normal default cell                                |
// | SetFixedBkColor(c)             | back colour of the three fixed default cells                          |
// | SetOptionD(n)                  | m_bShowSelectionAlways (selection drawn as if the grid had the focus) |
// | SetOptionE(n)                  | m_nOptionE: a cell's grid lines one pixel inside its left and top     |
// |                                | edges (on its first column and row of pixels) instead of its last     |
// | SetOptionF(n)                  | m_nOptionF: inserted rows and auto-sized rows take the default cell's |
// |                                | height (as SetRowHeightFromDefault)                                   |
// | SetOptionG(n)                  | m_bClipPartialCells (report cells sticking out are drawn clipped)     |
// | SetOptionH(n)                  | m_bVisibilityTestMode (0: a partly visible column counts as visible)  |
// | SetColumnResize(b)             | m_bAllowColResize: the user may drag a column border to size the     |
// |                                | column (over a border the cursor becomes the sizing cursor); default on|
// | SetCompareFunction(pfn)        | m_pfnCompare, the comparison of stored-cell sorts                     |
// | SetCompareFunction(rowCompare) | m_pfnVirtualCompare, the row comparison of virtual-mode sorts         |

inline void CGridCtrl::SetRowNumbering(BOOL b) { m_bAutoResort = b; }
inline void CGridCtrl::SetFirstSortAscending(BOOL b) { m_bFirstSortAscending = b; }
inline void CGridCtrl::SetDoubleBufferCellRedraw(int n) { m_bDoubleBuffer = n != 0; }
inline void CGridCtrl::EnableGridLines(int n) { SetGridLines(n ? GVL_BOTH : GVL_NONE); }
inline void CGridCtrl::SetSelectionStyle(int n) { SetSelectStyle(n); }
inline void CGridCtrl::SetScrollBarCtrls(CXScrollBar* pHorz, CXScrollBar* pVert) { SetScrollBars(pHorz, pVert); }
inline void CGridCtrl::SetScrollBarState(int n) { m_nScrollRangeStyle = n; }
inline int CGridCtrl::GetDefCellHeight() const { return m_cellDefault.GetHeight(); }
inline void CGridCtrl::SetTextColor(COLORREF clr) { m_cellDefault.SetTextClr(clr); }
inline void CGridCtrl::SetTextBkColor(COLORREF clr) { m_cellDefault.SetBackClr(clr); }
inline void CGridCtrl::SetOptionD(int n) { m_bShowSelectionAlways = n != 0; }
inline void CGridCtrl::SetOptionE(int n) { m_nOptionE = n; }
inline void CGridCtrl::SetOptionF(int n) { m_nOptionF = n; }
inline void CGridCtrl::SetOptionG(BYTE n) { m_bClipPartialCells = n; }
inline void CGridCtrl::SetOptionH(int n) { m_bVisibilityTestMode = n != 0; }
inline void CGridCtrl::SetColumnResize(BOOL b) { m_bAllowColResize = b; }
inline void CGridCtrl::SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
inline void CGridCtrl::SetCompareFunction(GridVirtualCompare pfnCompare) { m_pfnVirtualCompare = std::move(pfnCompare); }
