#pragma once
// CGridCtrl: the table window every report, board, list and many dialogs stand on. It owns a rectangle of
// cells (CGridCellBase objects made by run-time class) with fixed header rows at the top and fixed header
// columns at the left, per-row heights and per-column widths, a focus cell and a selection, merged blocks
// drawn by their top-left cell, sorting, and the flashing of changed values.
//
// - Cells: GetCell is virtual so report grids can supply their own; in virtual mode nothing is stored and
//   every lookup fills one cell per grid from the owner (display request -177 or the cell callback).
// - Scrolling: no window scroll bars; the owner attaches two CXScrollBar controls (SetScrollBars) that
//   keep the positions, in pixels of the unscrolled layout beyond the fixed area.
// - Painting goes through a member memory DC (CMemSwapDC) and is copied once; the grid-line colour follows
//   the face of the owning window (IControlFace, colour 14) or the face-scheme store on every paint.
// - Timers: 2 (500 ms) counts the flashing cells down and repaints them, one by one up to 40, through one
//   CMemPartDC from 41; 3 (50 ms) repaints the queued cells, or the whole window once three fifths of all
//   cells are queued. Timer 1 (25 ms, auto-scroll while selecting) belongs to the mouse handling. Timers 2
//   and 3 run while they have work: a firing that finds no flashing cell or no queued cell stops its timer,
//   and the next flashing or queued cell starts it again (an idle page of a dozen grids woke the loop every
//   few milliseconds for nothing).
// - The owner hears of header clicks, scrolling, moves, edits and auto-sizing through CGridCtrlCB and of
//   the rest through WM_NOTIFY (GVN_* codes, GridTypes.h) sent to the owner window, else the parent.
//
// Keyboard, mouse, in-place editing, clipboard, drag and drop and printing are the input layer's: their
// members are declared here so the window carries the whole state, and the mouse-mode values are
// MOUSE_*.
//
// Runs on the UI thread.

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "controls/XTipWnd.h"
#include "controls/grid/GridCellBase.h"
#include "controls/grid/GridDefaultCell.h"
#include "controls/grid/GridDropTarget.h"
#include "controls/grid/GridTypes.h"
#include "controls/grid/MemSwapDC.h"
#include "controls/grid/TitleTip.h"
#include "platform/core/List.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CGridCtrlCB;
class CImageList;
class CPrintDialog;
struct CPrintInfo;
class CXScrollBar;

// Grid lines (m_nGridLines).
#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

// Auto-size styles: header rows, data rows, both.
#define GVS_HEADER 1
#define GVS_DATA 2
#define GVS_BOTH 3

// Scroll bars of GetScrollPos32, SetScrollPos32 and EnableScrollBars.
#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#define SB_BOTH 3
#endif

// The frame colour that draws no frame.
#define GRID_NO_FRAME_COLOUR 0x123456

// The virtual-mode cell callback: fills the display record of a stored cell.
typedef BOOL (*GRIDCALLBACK)(T_GridItem*, LPARAM);
// Row comparison of a virtual-mode sort: "stored row a comes before stored row b".
typedef std::function<bool(int, int)> GridVirtualCompare;

class CGridCtrl : public CWnd
{
  DECLARE_DYNCREATE(CGridCtrl)

public:
  // Timers of the grid window.
  static constexpr UINT_PTR kAutoScrollTimer = 1;
  static constexpr UINT_PTR kFlashTimer = 2;
  static constexpr UINT_PTR kRedrawQueueTimer = 3;
  static constexpr UINT kFlashInterval = 500;
  static constexpr UINT kRedrawQueueInterval = 50;
  // Flashing cells repainted one by one up to this count; more go through one memory DC.
  static constexpr int kFlashOneByOneMax = 40;

  // Mouse modes of the input handling (m_nMouseMode).
  enum
  {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
    MOUSE_DRAGGING = 12
  };

  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  // ---- creation and attachment ----
  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  void SetCallBack(CGridCtrlCB* pCallBack) { m_pCallBack = pCallBack; }
  CGridCtrlCB* GetCallBack() const { return m_pCallBack; }
  void SetMoveByBody(BOOL bMove) { m_bMoveByBody = bMove; }
  BOOL GetMoveByBody() const { return m_bMoveByBody; }
  // The two bars the grid scrolls with (either may be null); not owned.
  void SetScrollBars(CXScrollBar* pHorz, CXScrollBar* pVert);
  CXScrollBar* GetHorzScrollBar() const { return m_pHorzScrollBar; }
  CXScrollBar* GetVertScrollBar() const { return m_pVertScrollBar; }

  // ---- counts and structure ----
  int GetRowCount() const { return m_nRowCount; }
  int GetColumnCount() const { return m_nColCount; }
  int GetFixedRowCount() const { return m_nFixedRowCount; }
  int GetFixedColumnCount() const { return m_nFixedColCount; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  int InsertRow(LPCTSTR strHeading, int nRow = -1);
  // InsertRow without the selection reset, scroll-bar reset and modified mark: for bulk refills between
  // BeginUpdate and EndUpdate.
  int InsertRowFast(LPCTSTR strHeading, int nRow = -1);
  BOOL DeleteRow(int nRow);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();
  void BeginUpdate();
  void EndUpdate();
  BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  CRuntimeClass* GetDefaultCellType() const { return m_pRtcDefault; }
  void ResetVirtualOrder();
  void MoveRowOrder(int nFrom, int nAfter);
  const std::vector<int>& GetRowOrder() const { return m_arRowOrder; }
  const std::vector<int>& GetColOrder() const { return m_arColOrder; }

  // ---- cells ----
  virtual CGridCellBase* GetCell(int nRow, int nCol) const;
  CGridCellBase* GetCellPtr(int nRow, int nCol) const { return GetCell(nRow, nCol); }
  // Puts a cell object at a stored place (the old one is not deleted); FALSE outside the grid.
  BOOL SetCell(int nRow, int nCol, CGridCellBase* pCell);
  CGridCellBase* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
  BOOL SetItem(const T_GridItem* pItem);
  BOOL GetItem(T_GridItem* pItem);
  BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
  template <class... Args>
  BOOL SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, const Args&... args)
  {
    if (m_bVirtualMode || !szFmt) return FALSE;
    CString text;
    text.Format(szFmt, args...);
    return SetItemText(nRow, nCol, text);
  }
  // The format is the string resource nID of the language table.
  template <class... Args>
  BOOL SetItemTextFmtID(int nRow, int nCol, UINT nID, const Args&... args)
  {
    if (m_bVirtualMode) return FALSE;
    CString text;
    text.Format(LoadFormatString(nID), args...);
    return SetItemText(nRow, nCol, text);
  }
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int iImage);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemState(int nRow, int nCol, UINT state);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = 0xFF000000);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = 0xFF000000);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
  const LOGFONT* GetItemFont(int nRow, int nCol);
  BOOL IsItemEditing(int nRow, int nCol);
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRowCount || nCol < m_nFixedColCount; }
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1);

  // ---- modes and options ----
  void SetListMode(BOOL bEnableListMode = TRUE);
  BOOL GetListMode() const { return m_bListMode; }
  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam)
  {
    m_pfnCellCallback = pCallback;
    m_lParamCellCallback = lParam;
  }
  void SetGridLines(int nWhichLines = GVL_BOTH);
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void EnableSelection(BOOL bEnable = TRUE);
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void SetSingleRowSelection(BOOL b = TRUE) { m_bSingleRowSelection = b; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  void SetSingleColSelection(BOOL b = TRUE) { m_bSingleColSelection = b; }
  BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
  void SetFixedRowSelection(BOOL b) { m_bFixedRowSelection = b; }
  BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
  void SetFixedColumnSelection(BOOL b) { m_bFixedColumnSelection = b; }
  BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
  void SetHeaderClickSelects(BOOL b) { m_bHeaderClickSelects = b; }
  BOOL GetHeaderClickSelects() const { return m_bHeaderClickSelects; }
  void SetHandleTabKey(BOOL b = TRUE) { m_bHandleTabKey = b; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL b = TRUE) { m_bDoubleBuffer = b; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void EnableTitleTips(BOOL b = TRUE) { m_bTitleTips = b; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void SetTrackFocusCell(BOOL b) { m_bTrackFocusCell = b; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL b) { m_bFrameFocusCell = b; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocusCell; }
  void SetPrintColors(BOOL b) { m_bPrintColors = b; }
  BOOL GetPrintColors() const { return m_bPrintColors; }
  void SetAutoSizeStyle(int nStyle = GVS_BOTH) { m_nAutoSizeStyle = nStyle; }
  int GetAutoSizeStyle() const { return m_nAutoSizeStyle; }
  void SetRowHeightFromDefault(BOOL b) { m_bRowHeightFromDefault = b; }
  BOOL GetRowHeightFromDefault() const { return m_bRowHeightFromDefault; }
  // Rows take the default cell's height (the flag above, or option F).
  bool RowHeightsFromDefault() const { return m_bRowHeightFromDefault || m_nOptionF != 0; }
  void SetFlashEnabled(BOOL b) { m_bFlashEnabled = b; }
  BOOL GetFlashEnabled() const { return m_bFlashEnabled; }
  void SetVisibilityTestMode(BOOL b) { m_bVisibilityTestMode = b; }
  BOOL GetVisibilityTestMode() const { return m_bVisibilityTestMode; }
  void SetShowSelectionAlways(BOOL b) { m_bShowSelectionAlways = b; }
  BOOL GetShowSelectionAlways() const { return m_bShowSelectionAlways; }
  void SetClampFixedFrame(BOOL b) { m_bClampFixedFrame = b; }
  BOOL GetClampFixedFrame() const { return m_bClampFixedFrame; }
  void SetClipPartialCells(BOOL b) { m_bClipPartialCells = b ? 1 : 0; }
  BOOL GetClipPartialCells() const { return m_bClipPartialCells; }
  void SetPartialCellsBackOnly(BOOL b) { m_bPartialCellsBackOnly = b ? 1 : 0; }
  BOOL GetPartialCellsBackOnly() const { return m_bPartialCellsBackOnly; }
  void SetEndEditOnKillFocus(BOOL b) { m_bEndEditOnKillFocus = b; }
  BOOL GetEndEditOnKillFocus() const { return m_bEndEditOnKillFocus; }
  void SetSelectStyle(int n) { m_nSelectStyle = n; }
  int GetSelectStyle() const { return m_nSelectStyle; }
  void SetScrollRangeStyle(int n) { m_nScrollRangeStyle = n; }
  int GetScrollRangeStyle() const { return m_nScrollRangeStyle; }
  void SetAutoResort(BOOL b) { m_bAutoResort = b; }
  BOOL GetAutoResort() const { return m_bAutoResort; }
  void SetFirstSortAscendingFlag(BOOL b) { m_bFirstSortAscending = b; }
  BOOL GetFirstSortAscending() const { return m_bFirstSortAscending; }
  void SetImageList(CImageList* pList) { m_pImageList = pList; }
  CImageList* GetImageList() const { return m_pImageList; }
  void SetDropMovesRow(BOOL b) { m_bDropMovesRow = b ? 1 : 0; }
  BOOL GetDropMovesRow() const { return m_bDropMovesRow; }

  // ---- colours ----
  void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
  virtual COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
  virtual COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  // A line drawn centred below the fixed rows while the grid has no other rows ("what to do to fill me");
  // empty: nothing.
  void SetEmptyNotice(const CString& text) { m_strEmptyNotice = text; }
  const CString& GetEmptyNotice() const { return m_strEmptyNotice; }
  void SetFrameColor(COLORREF clr) { m_crFrameColour = clr; }
  COLORREF GetFrameColor() const { return m_crFrameColour; }
  void SetTitleTipBackClr(COLORREF clr = 0xFF000000) { m_crTitleTipBackClr = clr; }
  COLORREF GetTitleTipBackClr() const { return m_crTitleTipBackClr; }
  void SetTitleTipTextClr(COLORREF clr = 0xFF000000) { m_crTitleTipTextClr = clr; }
  COLORREF GetTitleTipTextClr() const { return m_crTitleTipTextClr; }

  // ---- option setters under the names the views use (GridCtrlOptions.h holds the mapping) ----
  void SetRowNumbering(BOOL b);
  void SetFirstSortAscending(BOOL b);
  void SetChangedCellTimer(int n);
  void SetDoubleBufferCellRedraw(int n);
  void EnableGridLines(int n);
  void SetSelectionStyle(int n);
  void SetScrollBarCtrls(CXScrollBar* pHorz, CXScrollBar* pVert);
  void SetScrollBarState(int n);
  void SetDefCellWidth(int n);
  void SetDefCellHeight(int n);
  int GetDefCellHeight() const;
  void SetTextColor(COLORREF clr);
  void SetFixedTextColor(COLORREF clr);
  void SetTextBkColor(COLORREF clr);
  void SetFixedBkColor(COLORREF clr);
  void SetOptionD(int n);
  void SetOptionE(int n);
  int GetOptionE() const { return m_nOptionE; }
  void SetOptionF(int n);
  int GetOptionF() const { return m_nOptionF; }
  // Option I: a click on a cell that is not fixed starts a selection from that cell: of its rows (1) or its
  // columns (2); 0 as the list mode says.
  void SetOptionI(int n) { m_nOptionI = n; }
  int GetOptionI() const { return m_nOptionI; }
  void SetOptionG(BYTE n);
  void SetOptionH(int n);
  void SetColumnResize(BOOL b);
  BOOL GetColumnResize() const { return m_bAllowColResize; }
  void SetCompareFunction(PFNLVCOMPARE pfnCompare);
  void SetCompareFunction(GridVirtualCompare pfnCompare);

  // ---- geometry ----
  BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRowCount && nCol >= 0 && nCol < m_nColCount; }
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CCellRange& range) const;
  BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
  BOOL GetCellOrigin(const CCellID& cell, LPPOINT p) { return GetCellOrigin(cell.row, cell.col, p); }
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL GetMergedCellRect(const CCellRange& range, LPRECT pRect);
  BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetTextRect(const CCellID& cell, LPRECT pRect) { return GetTextRect(cell.row, cell.col, pRect); }
  CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
  CCellID GetTopleftNonFixedCell(BOOL bForceRecalculation = FALSE);
  CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE,
                                         BOOL bIncludePartial = TRUE);
  CCellRange GetVisibleFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
  BOOL MouseOverRowResizeArea(CPoint point);
  BOOL MouseOverColumnResizeArea(CPoint point);

  // ---- scrolling ----
  void ResetScrollBars();
  void EnableScrollBars(int nBar, BOOL bEnable = TRUE);
  int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE) const;
  // A vertical position is taken at most up to the top of the last page (LastPageTop).
  BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
  // The vertical position at which the last row ends at the bottom of the client area (0 when every row fits).
  int LastPageTop() const;
  BOOL IsVisibleHScroll() const { return (m_nBarState & 1) != 0; }
  BOOL IsVisibleVScroll() const { return (m_nBarState & 2) != 0; }
  int GetHScrollMax() const { return m_nHScrollMax; }
  int GetVScrollMax() const { return m_nVScrollMax; }

  // ---- sizes ----
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int nRow, int height);
  BOOL SetColumnWidth(int nCol, int width);
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  CSize GetTextExtent(int nRow, int nCol, LPCTSTR str);
  BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = GVS_BOTH, BOOL bResetScroll = TRUE);
  BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
  // Widens every column that `take` accepts (every column without one) to the text of its cell in one row
  // plus `nGap` pixels, never narrowing one: boards whose values arrive after their columns were sized keep
  // each text whole. Returns TRUE when a column grew (the scroll bars are then reset).
  BOOL GrowColumnsToRow(int nRow, int nGap, const std::function<bool(int)>& take = {});
  void AutoSizeColumns(UINT nAutoSizeStyle = GVS_BOTH);
  void AutoSizeRows();
  void AutoSize(UINT nAutoSizeStyle = 0);
  BOOL AutoSizeColumnScaled(const float& factor, int nCol, UINT nAutoSizeStyle = GVS_BOTH, BOOL bResetScroll = TRUE);
  void AutoSizeColumnsScaled(const float& factor, UINT nAutoSizeStyle = GVS_BOTH);
  virtual void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
  virtual void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
  void ExpandToFit(BOOL bExpandFixed = TRUE);
  void ExpandLastColumn();
  // "一" (bSingle) or nine square characters of the font: (9 x height, height + 4).
  CSize GetFontSampleExtent(const LOGFONT* pFont, BOOL bSingle);

  // ---- merged cells ----
  // FALSE for a reversed block, one leaving the grid, or one overlapping another merged block.
  BOOL MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
  void UnMergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
  void MergeSelectedCells();
  void UnMergeSelectedCells();
  CCellID GetMergeOwner(int nRow, int nCol) const;
  int GetMergedColumnWidth(int nRow, int nCol) const;
  int GetMergedRowHeight(int nRow, int nCol) const;
  void SetMergedItemBkColour(int nRow, int nCol, COLORREF cr);

  // ---- visibility and redraw ----
  BOOL IsCellVisible(int nRow, int nCol);
  BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  BOOL InvalidateCellRect(int nRow, int nCol);
  BOOL InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }
  BOOL InvalidateCellRect(const CCellRange& range);
  BOOL RedrawCellRange(const CCellID& a, const CCellID& b, BOOL bNow = TRUE);
  void DrawCellRangeOnDC(CDC* pDC, const CCellID& topLeft, const CCellID& bottomRight);
  void Refresh();
  BOOL QueueRedrawCell(int nRow, int nCol);
  BOOL QueueRedrawCell(const CCellID& cell) { return QueueRedrawCell(cell.row, cell.col); }
  BOOL QueueRedrawRow(int nRow);
  size_t GetPendingRedrawCount() const { return m_PendingCells.size(); }
  virtual BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr, BOOL bErase = TRUE);
  BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr, BOOL bErase = TRUE)
  {
    return RedrawCell(cell.row, cell.col, pDC, bErase);
  }
  BOOL RedrawRow(int nRow);
  BOOL RedrawColumn(int nCol);
  virtual void OnDraw(CDC* pDC);
  void EraseBkgnd(CDC* pDC);
  void DrawEmptyNotice(CDC* pDC, int top);
  void ResetSwapDC();

  // ---- focus and selection (the parts the structure operations need; keys and mouse build on them) ----
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
  CCellID GetFocusCell() const { return m_idFocusCell; }
  void SetSelectedRange(const CCellRange& range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE);
  void ResetSelectedRange();
  CCellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return (int)m_SelectedCellMap.size(); }
  POSITION GetFirstSelectedRowPosition();
  int GetNextSelectedRow(POSITION& pos) const;

  // ---- sorting ----
  BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);
  static int CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int CompareCellValue(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  void SetSortColumn(int nCol);
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortAscending(BOOL bAscending) { m_bSortAscending = bAscending; }
  BOOL GetSortAscending() const { return m_bSortAscending; }
  void ResortBySortColumn();
  PFNLVCOMPARE GetCompareFunction() const { return m_pfnCompare; }
  // The grid whose virtual rows are being sorted (for row comparisons that need it); null otherwise.
  static CGridCtrl* GetSortingGrid() { return s_pSortingGrid; }
  // The stored column a virtual sort sorts by (m_nDragColumn during the sort).
  int GetDragColumn() const { return m_nDragColumn; }
  // The collation of text sorts: a locale name ("zh_CN"); empty goes back to the system's.
  static void SetCollationLocale(const CString& strLocale);

  // ---- notifications ----
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage, int nExtra1 = 0, int nExtra2 = 0) const;
  LRESULT SendDisplayRequestToParent(T_GridItemNotify* pDisplayInfo) const;
  LRESULT SendCacheHintToParent(const CCellRange& range) const;

  // ---- the flash list (cells call these) ----
  void NoteFlashingCell(CGridCellBase* pCell);
  void ForgetFlashingCell(CGridCellBase* pCell);
  size_t GetFlashingCellCount() const { return m_FlashingCells.size(); }

  // ---- the title tip and the tip window ----
  CTitleTip& GetTitleTip() { return m_TitleTip; }
  CXTipWnd& GetTipWnd() { return m_TipWnd; }

  // ---- input seams (the input layer overrides or fills these) ----
  // A header press when no CGridCtrlCB is attached: sorting, row renumbering, column or row selection.
  virtual void OnFixedRowClick(CCellID& cell, CPoint point);
  virtual void OnFixedColumnClick(CCellID& cell, CPoint point);
  // A header cell holding a check box gets the click (relative to the cell).
  void ClickHeaderCheckBox(const CCellID& cell, CPoint point);
  // Ends the in-place edit of the focus cell.
  virtual void EndEditing();
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  virtual void OnVirtualRowsChanged(int nRow, int nDelta);
  // ---- selection shapes (GridCtrlInput.cpp); the anchor is the selection start ----
  void SelectAllCells();
  void SelectRows(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectColumns(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectCells(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectRow(int nRow);
  // Extends the selection to the cell in the shape of the mouse mode.
  void OnSelecting(const CCellID& currentCell);
  int GetMouseMode() const { return m_nMouseMode; }
  CCellID GetSelectionStart() const { return m_idSelectionStart; }

  // ---- in-place editing (GridCtrlEdit.cpp) ----
  // Control id of the in-place edit of every cell.
  static constexpr UINT kInPlaceEditId = 8;
  virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  virtual BOOL ValidateEdit(int nRow, int nCol, LPCTSTR str);
  void SetEditableColumns(const std::vector<long>& columns) { m_arEditableColumns = columns; }
  void SetEditableColumnsOnly(BOOL b) { m_bEditableColumnsOnly = b; }
  BOOL GetEditableColumnsOnly() const { return m_bEditableColumnsOnly; }
  // The focus cell drawn into a new image list (owned by the caller); *pHotSpot its bottom-right corner.
  virtual CImageList* CreateDragImage(CPoint* pHotSpot);
  // The point relative to the cell's top-left corner; (0, 0) when the cell is not on screen.
  CPoint GetPointClicked(int nRow, int nCol, const CPoint& point);
  // The display name of report column 0 (the row-number column, "序"): the report views install theirs;
  // without one the grid uses "序".
  typedef CString (*RowNumberHeaderHook)();
  static void SetRowNumberHeaderHook(RowNumberHeaderHook hook);
  static CString GetRowNumberHeaderName();

  // ---- clipboard and drag and drop (GridCtrlClipboard.cpp); text as Unicode ----
  // Edit command ids of the grid (copy, cut, paste, select all).
  static constexpr UINT kCmdEditCopy = 57634;
  static constexpr UINT kCmdEditCut = 57635;
  static constexpr UINT kCmdEditPaste = 57637;
  static constexpr UINT kCmdEditSelectAll = 57642;
  // The one way the clipboard and drop operations change a cell's text (-175 / -176 may refuse).
  BOOL ValidateAndModifyCellContents(int nRow, int nCol, LPCTSTR strText);
  // The selection as text: rows by CRLF, cells by tab, hidden rows and columns left out.
  CString GetSelectedText();
  virtual void OnEditClear();
  virtual COleDataSource* CopyTextFromGrid();
  virtual BOOL PasteTextToGrid(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells = TRUE);
  virtual void OnBeginDrag();
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  // Whether a command of the grid is enabled now.
  BOOL IsEditCommandEnabled(UINT nID);
  void EnableDragAndDrop(BOOL b = TRUE) { m_bAllowDragAndDrop = b; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void SetDragColumn(int nCol) { m_nDragColumn = nCol; }
  CGridDropTarget& GetDropTarget() { return m_DropTarget; }

  // ---- printing and text files (GridCtrlPrint.cpp) ----
  void Print(CPrintDialog* pPrntDialog = nullptr);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  void SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                       int nBottomMargin, int nGap);
  void GetPrintMargins(int* nHeaderHeight, int* nFooterHeight, int* nLeftMargin, int* nRightMargin,
                       int* nTopMargin, int* nBottomMargin, int* nGap) const;
  void SetPrintOption(BOOL bScreenScale) { m_nPrintOption = bScreenScale; }
  // The layout of the last print job (OnBeginPrinting) and page (OnPrint).
  struct T_PrintLayout
  {
    CSize sizePrintChar, sizeLogicalPage, sizePaper;
    int nPageHeight = 0, nPageWidth = 0, nFirstColumn = 0, nFirstRow = 0, nPageCount = 0, nColumnPages = 0;
  };
  T_PrintLayout GetPrintLayout() const;
  // Every cell text, a line per row with the separator between columns; UTF-8, "\n" line ends. Fields
  // holding the separator, a quotation mark or a line break are quoted ("" for a quotation mark).
  BOOL Save(LPCTSTR filename, TCHAR chSeparator = L',');
  // Rebuilds the grid from such a file (CRLF accepted); the first line gives the column headings.
  BOOL Load(LPCTSTR filename, TCHAR chSeparator = L',');

  // Test support: counts of what the timers and redraws did since the last reset.
  struct T_RedrawStats
  {
    int nCellRedraws = 0;      // RedrawCell calls that drew
    int nPartDCPasses = 0;     // flash ticks through one memory DC
    int nWindowInvalidates = 0;  // whole-window invalidations by the redraw queue
  };
  const T_RedrawStats& GetRedrawStats() const { return m_RedrawStats; }
  void ResetRedrawStats() { m_RedrawStats = T_RedrawStats(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  // ---- input handlers (GridCtrlInput.cpp, GridCtrlMouse.cpp) ----
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  LRESULT OnImeChar(WPARAM wParam);
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnAutoScrollTimer();
  // Inverts the 2-pixel sizing track line at x (column) or y (row) over the client area, on pDC or on a
  // window DC.
  void InvertTrackLine(BOOL bColumn, int nPos, CDC* pDC = nullptr);
  // Text hit of a press: the cell's text rectangle holds the point.
  BOOL HitsCellText(const CCellID& cell, CPoint point);
  // Header cells print helpers.
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo) { PrintFixedRows(pDC, pInfo); }
  virtual void PrintRowCells(int nFirstCol, int nLastCol, int& nRow, CRect& rect, CDC* pDC, BOOL& bFirst);
  virtual void PrintFixedRows(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFixedColumns(CDC* pDC, CPrintInfo* pInfo);
  // Prints one cell (a merge owner over its block, covered cells skipped); FALSE when nothing printed.
  void PrintCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMove(int x, int y) override;
  void OnPaint(CDC* pDC) override;
  // The cells of a paint, through the memory DC when double buffering.
  void PaintCells(CDC* pDC);
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  virtual void OnHScroll(UINT nSBCode, UINT nPos);
  virtual void OnVScroll(UINT nSBCode, UINT nPos);
  // Where a page down from the position lands: a page of pixels moved back to the start of the row it ends in.
  int PageDownPosition(int nPos, int nPage);
  void OnSysColorChange();
  void OnSetFontMessage(WPARAM wParam, LPARAM lParam);

  // The grid-line colour of the owning window's face (colour 14), else the face-scheme store's.
  COLORREF FaceGridLineColour() const;
  // Draws one cell found at (row, col) into rect (a merge owner or covered cell draws its whole block).
  void DrawCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect);
  void OnFlashTimer();
  void OnRedrawQueueTimer();
  // Starts timer 3 unless it runs.
  void ArmRedrawQueueTimer();
  void ResetRowSizes();
  int FixedRowsHeight() const { return GetFixedRowHeight(); }
  // The width of a displayed column (through the column order) without range checks.
  int ColWidth(int nCol) const { return (int)m_arColWidths[m_arColOrder[nCol]]; }
  int RowHeight(int nRow) const { return (int)m_arRowHeights[nRow]; }
  void SetColWidthRaw(int nCol, int width) { m_arColWidths[m_arColOrder[nCol]] = width; }
  // The cells of a stored-mode row, null outside the grid.
  typedef std::vector<CGridCellBase*> GRID_ROW;
  GRID_ROW* RowAt(int nRow) const
  {
    return nRow >= 0 && nRow < (int)m_RowData.size() ? m_RowData[nRow].get() : nullptr;
  }
  void RebuildSelectedRowList();
  BOOL AdjustMergedWidths(CDC* pDC, UINT nAutoSizeStyle);
  void RowsOfStyle(UINT nAutoSizeStyle, int* pFirst, int* pLast) const;
  void ScrollBy(int nBar, int nNewPos, int nOldPos, BOOL bRepaintWhole);
  // Sets a bar's position as it is (SetScrollPos32 bounds the vertical one).
  BOOL PlaceScrollPos(int nBar, int nPos, BOOL bRedraw);
  CGridCellBase* GetVirtualCell(int nRow, int nCol) const;
  void SortStoredRows(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);

  static CString LoadFormatString(UINT nID);

  // ---- colours ----
  COLORREF m_crGridBkColour;
  COLORREF m_crGridLineColour = 0xC0C0C0;
  COLORREF m_crWindowText;
  COLORREF m_crWindowColour;
  COLORREF m_cr3DFace;
  COLORREF m_crShadow;
  COLORREF m_crTitleTipBackClr = 0xFF000000;
  COLORREF m_crTitleTipTextClr = 0xFF000000;

  // ---- modes and options ----
  BOOL m_bVirtualMode = FALSE;
  LPARAM m_lParamCellCallback = 0;
  GRIDCALLBACK m_pfnCellCallback = nullptr;
  int m_nGridLines = GVL_BOTH;
  BOOL m_bEditable = TRUE;
  BOOL m_bModified = FALSE;
  BOOL m_bAllowDragAndDrop = FALSE;
  BOOL m_bListMode = FALSE;
  BOOL m_bSingleRowSelection = FALSE;
  BOOL m_bSingleColSelection = FALSE;
  BOOL m_bEnableSelection = TRUE;
  BOOL m_bFixedColumnSelection = TRUE;
  BOOL m_bFixedRowSelection = TRUE;
  BOOL m_bAutoResort = FALSE;
  BOOL m_bHeaderClickSelects = FALSE;
  BOOL m_bFlashEnabled = TRUE;
  BOOL m_bVisibilityTestMode = TRUE;
  BOOL m_bShowSelectionAlways = TRUE;
  BOOL m_bClampFixedFrame = FALSE;
  int m_nScrollRangeStyle = 0;
  BOOL m_bFirstSortAscending = TRUE;
  BOOL m_bRowHeightFromDefault = FALSE;
  BOOL m_bHandleTabKey = TRUE;
  BOOL m_bDoubleBuffer = TRUE;
  BOOL m_bTitleTips = TRUE;
  int m_nBarState = 0;
  BOOL m_nPrintOption = FALSE;
  BOOL m_bSizeHiddenColumns = TRUE;
  BOOL m_bSizeHiddenRows = TRUE;
  BOOL m_bAllowColumnHide = TRUE;
  BOOL m_bAllowRowHide = TRUE;
  BOOL m_bTrackFocusCell = TRUE;
  BOOL m_bFrameFocusCell = TRUE;
  int m_nAutoSizeStyle = GVS_BOTH;
  COLORREF m_crFrameColour = GRID_NO_FRAME_COLOUR;
  CString m_strEmptyNotice;
  int m_nOptionE = 0;  // grid lines on a cell's first column and row of pixels (else its last)
  int m_nOptionF = 0;  // inserted and auto-sized rows take the default cell's height
  int m_nOptionI = 0;  // a click starts a row (1) or column (2) selection

  // ---- structure ----
  int m_nRowCount = 0;
  int m_nFixedRowCount = 0;
  int m_nColCount = 0;
  int m_nFixedColCount = 0;
  std::vector<UINT> m_arRowHeights;
  std::vector<UINT> m_arColWidths;
  int m_nVScrollMax = 0;
  int m_nHScrollMax = 0;

  CRuntimeClass* m_pRtcDefault;
  mutable CGridDefaultCell m_cellDefault;
  mutable CGridDefaultCell m_cellFixedColDef;
  mutable CGridDefaultCell m_cellFixedRowDef;
  mutable CGridDefaultCell m_cellFixedRowColDef;
  CFont m_Font;  // the print font
  CImageList* m_pImageList = nullptr;  // not owned
  std::vector<std::unique_ptr<GRID_ROW>> m_RowData;

  // ---- mouse and keyboard state (the input layer's) ----
  int m_nMouseMode = MOUSE_NOTHING;
  BOOL m_bLMouseButtonDown = FALSE;
  CPoint m_ptLeftClickDown;
  CPoint m_ptLastMouse;
  CCellID m_idLeftClickDown;
  CCellID m_idSelectionStart;
  CCellID m_idFocusCell;
  CCellID m_idTopLeftCache;
  UINT m_nAutoScrollTimer = 0;
  UINT m_nAutoScrollInterval = 25;
  int m_nResizeCaptureRange = 3;
  BOOL m_bAllowRowResize = TRUE;
  BOOL m_bAllowColResize = TRUE;
  int m_nWheelScrollLines = 3;
  std::unordered_map<uint64_t, CCellID> m_SelectedCellMap;
  std::unordered_map<uint64_t, CCellID> m_PrevSelectedCellMap;
  CList<int, int> m_SelectedRows;
  BOOL m_bEditableColumnsOnly = FALSE;
  std::vector<long> m_arEditableColumns;
  BYTE m_bClipPartialCells = 0;
  BYTE m_bPartialCellsBackOnly = 0;
  BOOL m_bEndEditOnKillFocus = TRUE;
  CTitleTip m_TitleTip;
  CXTipWnd m_TipWnd;
  CCellID m_idLastDragOver;
  CGridDropTarget m_DropTarget;
  CSize m_sizePrintChar;
  int m_nPrintPageHeight = 0;
  CSize m_sizeLogicalPage;
  CSize m_sizePaper;
  int m_nPrintPageWidth = 0;
  int m_nPrintFirstColumn = 0;
  int m_nPrintFirstRow = 0;
  int m_nPrintPageCount = 0;
  int m_nPrintColumnPages = 0;

  // ---- sorting ----
  BOOL m_bSortAscending = TRUE;
  int m_nSortColumn = -1;
  PFNLVCOMPARE m_pfnCompare = nullptr;
  BOOL m_bPrintColors = TRUE;
  int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
      m_nBottomMargin = 1, m_nGap = 1;  // printing
  int m_nSelectStyle = 0;

  // ---- scrolling, painting ----
  CXScrollBar* m_pHorzScrollBar = nullptr;  // not owned
  CXScrollBar* m_pVertScrollBar = nullptr;  // not owned
  CMemSwapDC m_SwapDC;
  std::set<CCellID> m_PendingCells;
  BOOL m_bRedrawQueueTimerOn = FALSE;  // timer 3 runs
  BOOL m_bFlashTimerOn = FALSE;        // timer 2 runs
  int m_nDragColumn = -1;
  std::vector<int> m_arRowOrder;
  std::vector<int> m_arColOrder;
  BYTE m_bDropMovesRow = 1;
  int m_nDragRow = -1;
  GridVirtualCompare m_pfnVirtualCompare;
  BYTE m_bDestroying = 0;
  CGridCtrlCB* m_pCallBack = nullptr;  // not owned
  BOOL m_bMoveByBody = FALSE;

  // Re-entry guards of the size handler and of subclassing, per grid.
  bool m_bInOnSize = false;
  bool m_bInPreSubclass = false;
  // The flashing cells, as SetTextChanged marks them; timer 2 walks only these.
  std::unordered_set<CGridCellBase*> m_FlashingCells;
  // Virtual mode: the display record and the one cell every lookup fills (valid until the next lookup).
  mutable T_GridItemNotify m_VirtualItem;
  mutable std::unique_ptr<CGridCellBase> m_pVirtualCell;
  T_RedrawStats m_RedrawStats;

  static CGridCtrl* s_pSortingGrid;
};

#include "controls/grid/GridCtrlOptions.h"
