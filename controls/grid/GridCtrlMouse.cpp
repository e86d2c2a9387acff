// The grid's mouse: cursors over header borders, column and row sizing with an inverted track line,
// header clicks (sorting and row renumbering), selection by dragging, the start of editing and of drag and
// drop, double clicks, the right button, the wheel and the hover tip.
#include <algorithm>
#include <memory>

#include "controls/grid/GridCellCheck.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"

#ifndef SB_LINEUP
// Runs the mouse as a state machine on m_nMouseMode. Moves without the button choose between
// nothing and hovering over a border; a press turns that into sizing, selecting, or a prepared
// edit or drag; further moves act on the mode, and the release completes it and returns to nothing
// or hovering. m_idLeftClickDown carries the pressed cell, or the column or row being sized, from
// press to release, and m_ptLastMouse remembers where the track line was last drawn. Capture, the
// cursor clip and the auto-scroll timer begin with a press and are ended by the release.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#endif
#ifndef SB_LINELEFT
#define SB_LINELEFT 0
#define SB_LINERIGHT 1
#endif

namespace {

// GetKeyState reports a held key in the top bit of a signed 16-bit value, so held means negative;
// the toggle state in the low bit does not matter.
bool IsKeyHeld(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

// Answers for the text area inside the cell, not for the whole cell, so a click on the empty part
// of a cell does not start editing. A missing cell, or one without a rectangle because it is
// scrolled off, gives FALSE.
BOOL CGridCtrl::HitsCellText(const CCellID& cell, CPoint point)
{
  CGridCellBase* found = GetCell(cell.row, cell.col);
  CRect rect;
  if (!found || !GetCellRect(cell, &rect)) return FALSE;
  return found->GetTextRect(&rect) && rect.PtInRect(point);
}

// Inverting the same line a second time restores the pixels. Each line drawn must therefore be
// inverted once more at exactly the same position, which is what m_ptLastMouse is kept for.
void CGridCtrl::InvertTrackLine(BOOL bColumn, int nPos, CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  // Holds the device context made here until the method returns; one passed in by the caller is
  // left to the caller.
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    own = std::make_unique<CClientDC>(this);
    pDC = own.get();
  }
  const CRect line = bColumn ? CRect(nPos, client.top, nPos + 2, client.bottom)
                             : CRect(client.left, nPos, client.right, nPos + 2);
  pDC->InvertRect(&line);
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
  CRect client;
  GetClientRect(&client);
  // Moves outside the client area count only while dragging. A selection dragged past the edge is
  // carried on by OnAutoScrollTimer instead.
  if (m_nMouseMode != MOUSE_DRAGGING && !client.PtInRect(point)) return;

  // While sizing, the pointer keeps to the recorded clip rectangle.
  if (m_nMouseMode == MOUSE_SIZING_COL || m_nMouseMode == MOUSE_SIZING_ROW) {
    // The clip rectangle was set in screen coordinates, so the point is converted there and back.
    ClientToScreen(&point);
    ClampToCursorClip(&point);
    ScreenToClient(&point);
  }

  if (!m_bLMouseButtonDown || m_nMouseMode == MOUSE_NOTHING) {
    int wanted = MOUSE_NOTHING;
    LPCTSTR cursor = IDC_ARROW;
    if (m_bAllowColResize && MouseOverColumnResizeArea(point)) {
      wanted = MOUSE_OVER_COL_DIVIDE;
      cursor = IDC_SIZEWE;
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      wanted = MOUSE_OVER_ROW_DIVIDE;
      cursor = IDC_SIZENS;
    }
    // The cursor is set only when the hover state changes, not on each move.
    if (wanted != m_nMouseMode) {
      ::SetCursor(::LoadCursor(nullptr, cursor));
      m_nMouseMode = wanted;
    }
    if (m_nMouseMode == MOUSE_NOTHING) {
      const CCellID id = GetCellFromPt(point);
      CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
      // In virtual mode the cell hears of the pointer only if title tips are on.
      if (cell && (!m_bVirtualMode || m_bTitleTips)) cell->OnMouseOver();
      CRect cellRect, tipRect;
      if (m_bTitleTips && cell && cell->GetTipText() && *cell->GetTipText() && !cell->IsEditing() &&
          GetCellRect(id, &cellRect)) {
        // GetTipTextRect changes the rectangle it is given, so it works on a copy; the cell's own
        // rectangle is still needed for Show.
        tipRect = cellRect;
        if (cell->GetTipTextRect(&tipRect)) {
          CRect show(point.x, point.y, point.x + tipRect.Width(), point.y + tipRect.Height());
          const CPoint offset = cell->GetTipOffset();
          if (offset.x >= 0) {
            int shift = 0;
            // A non-negative offset counts columns by which the tip moves left, with at least one:
            // offsets 0 and 1 both shift by the first column, and 2 with columns of 40 and 60
            // shifts by 100. A negative offset leaves the tip at the pointer.
            for (int col = 0; col < std::max<LONG>(offset.x, 1) && col < m_nColCount; ++col) shift += ColWidth(col);
            show.OffsetRect(-shift, 0);
          }
          m_TitleTip.Show(show, cell->GetTipText(), 0, cellRect, cell->GetTipFont(), m_crTitleTipTextClr,
                          m_crTitleTipBackClr);
        }
      }
    }
    m_ptLastMouse = point;
    return;
  }

  // The press hit no cell, so there is nothing to extend or size.
  if (!IsValid(m_idLeftClickDown)) {
    m_ptLastMouse = point;
    return;
  }
  switch (m_nMouseMode) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
      const CCellID id = GetCellFromPt(point);
      if (!IsValid(id)) return;
      // Moves within the focus cell change nothing, which spares the selection work for each
      // pixel. The selection is extended before the focus moves, and the focus goes to a fixed
      // cell only when whole rows or columns are being selected.
      if (id != m_idFocusCell) {
        OnSelecting(id);
        if ((id.row >= m_nFixedRowCount && id.col >= m_nFixedColCount) || m_nMouseMode == MOUSE_SELECT_COL ||
            m_nMouseMode == MOUSE_SELECT_ROW)
          SetFocusCell(id);
      }
      break;
    }
    case MOUSE_SIZING_ROW:
      // The first call removes the line drawn at the last position and the second draws the new
      // one; m_ptLastMouse is updated after the switch, ready for the next removal.
      InvertTrackLine(FALSE, m_ptLastMouse.y);
      InvertTrackLine(FALSE, point.y);
      break;
    case MOUSE_SIZING_COL:
      InvertTrackLine(TRUE, m_ptLastMouse.x);
      InvertTrackLine(TRUE, point.x);
      break;
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG:
      // A move before the button is released turns a prepared edit into a drag.
      m_nMouseMode = MOUSE_PREPARE_DRAG;
      OnBeginDrag();
      break;
    default:
      break;
  }
  m_ptLastMouse = point;
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
}

// Settles what the press means in a fixed order: edit the focus cell, act on a cell that is
// already selected, size at a border, and only then select. Early returns leave the mode for
// OnLButtonUp to finish.
void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
  SetFocus();
  m_nDragColumn = -1;
  m_bLMouseButtonDown = TRUE;
  m_ptLeftClickDown = point;
  m_idLeftClickDown = GetCellFromPt(point);
  if (!IsValid(m_idLeftClickDown)) {
    // A press beside the cells is ended at once, so that the button flag and the mode do not stay
    // set.
    OnLButtonUp(0, point);
    return;
  }
  m_nDragRow = m_idLeftClickDown.row;
  const bool shift = IsKeyHeld(VK_SHIFT), ctrl = IsKeyHeld(VK_CONTROL);
  // Without Shift the pressed cell becomes the anchor. With Shift the old anchor stays, or the
  // focus cell takes its place if there is none.
  if (!shift)
    m_idSelectionStart = m_idLeftClickDown;
  else if (!IsValid(m_idSelectionStart))
    m_idSelectionStart = m_idFocusCell;

  EndEditing();
  if (CGridCellBase* cell = GetCell(m_idLeftClickDown.row, m_idLeftClickDown.col))
    cell->OnClickDown(GetPointClicked(m_idLeftClickDown.row, m_idLeftClickDown.col, point));

  const BOOL textHit = HitsCellText(m_idLeftClickDown, point);
  // Only a second press on the text of the focus cell prepares editing; the editor is opened on
  // release, so that a move in between can still become a drag.
  if (m_idLeftClickDown == m_idFocusCell && !ctrl && textHit && IsCellEditable(m_idLeftClickDown)) {
    m_nMouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  if (IsCellSelected(m_idLeftClickDown)) {
    SetFocusCell(m_idLeftClickDown.row, m_idLeftClickDown.col);
    if (ctrl) {
      SetFocusCell(m_idLeftClickDown);
      if (m_bListMode)
        SelectRows(m_idLeftClickDown, TRUE, FALSE);
      else
        SelectCells(m_idLeftClickDown, TRUE, FALSE);
      return;
    }
    // The press keeps the existing selection so that it can be dragged as a whole; if no drag
    // follows, OnLButtonUp resets it.
    if (m_bAllowDragAndDrop) m_nMouseMode = MOUSE_PREPARE_DRAG;
  } else if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
    SetFocusCell(m_idLeftClickDown.row, m_idLeftClickDown.col);
  }

  // With the capture, moves and the release also arrive when the pointer has left the window.
  SetCapture();
  // A press can come without a move that noticed the border, so the border is tested again here.
  if (m_nMouseMode == MOUSE_NOTHING) {
    if (m_bAllowColResize && MouseOverColumnResizeArea(point)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }

  CRect client;
  GetClientRect(&client);
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    m_nMouseMode = MOUSE_SIZING_COL;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int last = m_nColCount - 1;
    // A last column narrower than the capture range is sized by its right edge.
    const bool lastEdge =
        ColWidth(last) < m_nResizeCaptureRange && std::abs(point.x - visible.right) < m_nResizeCaptureRange;
    // Normally the pressed column decides. The exception is a narrow last column: with a capture
    // range of 3, a width of 1 and a press within 2 pixels of the visible right edge, it is taken
    // directly.
    int col = lastEdge ? last : m_idLeftClickDown.col;
    CPoint origin;
    if (!GetCellOrigin(0, col, &origin)) return;
    // Near a column's left border the column on the left is sized.
    if (!lastEdge && point.x - origin.x < m_nResizeCaptureRange) --col;
    // Hidden columns to the left are passed over, so the nearest shown one is sized, unless hidden
    // columns may be sized themselves.
    if (!m_bSizeHiddenColumns && !lastEdge)
      while (col >= 0 && ColWidth(col) <= 0) --col;
    if (col < 0 || !GetCellOrigin(0, col, &origin)) return;
    // From here the field names the column to size, which may differ from the one pressed;
    // OnLButtonUp reads it.
    m_idLeftClickDown.col = col;
    InvertTrackLine(TRUE, point.x);
    // The clip starts one pixel right of the column's left side, so the track line cannot pass it.
    // ClipCursor takes screen coordinates, hence the conversion.
    CRect clip(origin.x + 1, client.top, origin.x + 1 + client.Width() - GetFixedColumnWidth(), client.bottom);
    ClientToScreen(&clip);
    ClipCursor(&clip);
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    m_nMouseMode = MOUSE_SIZING_ROW;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int last = m_nRowCount - 1;
    // A last row lower than the capture range is sized by its bottom edge.
    const bool lastEdge =
        RowHeight(last) < m_nResizeCaptureRange && std::abs(point.y - visible.bottom) < m_nResizeCaptureRange;
    // The same choice as for columns, turned to rows: the pressed row, the one above it near the
    // top border, or a very low last row.
    int row = lastEdge ? last : m_idLeftClickDown.row;
    CPoint origin;
    if (!GetCellOrigin(row, 0, &origin)) return;
    // Near a row's top border the row above is sized.
    if (!lastEdge && point.y - origin.y < m_nResizeCaptureRange) --row;
    if (!m_bSizeHiddenRows && !lastEdge)
      while (row >= 0 && RowHeight(row) <= 0) --row;
    if (row < 0 || !GetCellOrigin(row, 0, &origin)) return;
    // OnLButtonUp sizes the row stored here.
    m_idLeftClickDown.row = row;
    InvertTrackLine(FALSE, point.y);
    CRect clip(client.left, origin.y + 1, client.right, origin.y + 1 + client.Height() - GetFixedRowHeight());
    ClientToScreen(&clip);
    ClipCursor(&clip);
  } else if (m_nMouseMode != MOUSE_PREPARE_DRAG) {
    SendMessageToParent(m_idLeftClickDown.row, m_idLeftClickDown.col, GVN_SELCHANGING);
    // With Ctrl the present selection is put aside before OnSelecting runs; without it the saved
    // map must be empty, or cells of an earlier selection would remain in it.
    m_PrevSelectedCellMap.clear();
    if (ctrl) m_PrevSelectedCellMap = m_SelectedCellMap;
    // Tells whether the press goes on into a selection that follows the pointer. Header clicks end
    // here, except that a row header in list mode still selects rows.
    bool follows = true;
    if (m_idLeftClickDown.row < m_nFixedRowCount) {
      // An attached callback takes the click instead of the grid, so the sorting and renumbering
      // of OnFixedRowClick are not started from here.
      if (m_pCallBack)
        m_pCallBack->OnFixedRowClick(m_idLeftClickDown);
      else
        OnFixedRowClick(m_idLeftClickDown, point);
      follows = false;
    } else if (m_idLeftClickDown.col < m_nFixedColCount) {
      if (m_pCallBack)
        m_pCallBack->OnFixedColumnClick(m_idLeftClickDown);
      else
        OnFixedColumnClick(m_idLeftClickDown, point);
      follows = m_bListMode != FALSE;
    } else {
      // The timer runs only for presses on scrolling cells; it extends the selection while the
      // pointer is held outside.
      m_nAutoScrollTimer = (UINT)SetTimer(kAutoScrollTimer, m_nAutoScrollInterval);
    }
    if (follows) {
      m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      // Option I: a click on a cell selects from its row or its column.
      if (m_idLeftClickDown.row >= m_nFixedRowCount && m_idLeftClickDown.col >= m_nFixedColCount) {
        if (m_nOptionI == 1) m_nMouseMode = MOUSE_SELECT_ROW;
        else if (m_nOptionI == 2) m_nMouseMode = MOUSE_SELECT_COL;
      }
      OnSelecting(m_idLeftClickDown);
      if (m_bListMode && !m_bSingleRowSelection && shift && m_idSelectionStart.row >= 0 &&
          m_idSelectionStart.row != m_idLeftClickDown.row) {
        // Lists the rows from the anchor to the pressed one in that order: an anchor of 5 and a
        // press on 2 give 5, 4, 3, 2. The step always points towards the pressed row, so the loop
        // is sure to meet it and end.
        m_SelectedRows.RemoveAll();
        const int step = m_idSelectionStart.row <= m_idLeftClickDown.row ? 1 : -1;
        for (int row = m_idSelectionStart.row;; row += step) {
          m_SelectedRows.AddTail(row);
          if (row == m_idLeftClickDown.row) break;
        }
      }
    }
  }
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  // Must match the position of the track line drawn above, since the next move removes the line
  // from here.
  m_ptLastMouse = point;
}

// A check box in a header cell takes its click (the top-left one checks or unchecks every row).
void CGridCtrl::ClickHeaderCheckBox(const CCellID& cell, CPoint point)
{
  // The cast gives null for a missing cell and for one of another type, and then nothing happens.
  if (auto* check = dynamic_cast<CGridCellCheck*>(GetCell(cell.row, cell.col)))
    check->OnClick(GetPointClicked(cell.row, cell.col, point));
}

void CGridCtrl::OnFixedRowClick(CCellID& cell, CPoint point)
{
  if (!IsValid(cell)) return;
  ClickHeaderCheckBox(cell, point);
  // The column with row numbers is recognised by its header text in row 0; without a match
  // numberCol stays -1 and no numbers are written.
  const CString rowNumberName = GetRowNumberHeaderName();
  int numberCol = -1;
  for (int col = 0; col < m_nColCount; ++col)
    if (GetItemText(0, col) == rowNumberName) {
      numberCol = col;
      break;
    }
  if (cell.col != numberCol && m_bAutoResort) {
    BeginWaitCursor();
    // A second click on the sorted column reverses the order; a different column begins with the
    // configured first direction.
    const BOOL ascending = cell.col == m_nSortColumn ? !m_bSortAscending : m_bFirstSortAscending;
    SortItems(cell.col, ascending);
    Invalidate();
    EndWaitCursor();
  }
  if (numberCol >= 0) {
    CString number;
    // Numbers are written after the sort, so they run 1, 2, 3 down the new order instead of moving
    // with their rows. This also happens when no sort took place.
    for (int row = 1; row < m_nRowCount; ++row) {
      number.Format(L"%d", row);
      SetItemText(row, numberCol, number);
    }
  }
  if (m_bHeaderClickSelects && m_bFixedRowSelection) {
    // A header above the fixed columns selects the whole grid, any other its column. The mode is
    // set before OnSelecting, as it is what tells the kind of selection.
    m_nMouseMode = cell.col < m_nFixedColCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
  }
}

// In list mode OnLButtonDown afterwards sets the row mode and calls OnSelecting again, so the mode
// chosen here lasts only outside list mode.
void CGridCtrl::OnFixedColumnClick(CCellID& cell, CPoint point)
{
  if (!IsValid(cell)) return;
  ClickHeaderCheckBox(cell, point);
  if (m_bFixedColumnSelection) {
    m_nMouseMode = cell.row < m_nFixedRowCount ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
  }
}

// Also called directly by OnLButtonDown for a press that hit no cell, so each step has to cope
// with an invalid cell or an absent capture.
void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonUp(nFlags, point);
  m_bLMouseButtonDown = FALSE;
  ClipCursor(nullptr);
  // The timer is stopped here only if the grid held the capture; otherwise OnAutoScrollTimer ends
  // it by itself when it finds the button up.
  if (GetCapture() == this) {
    ReleaseCapture();
    KillTimer(kAutoScrollTimer);
    m_nAutoScrollTimer = 0;
  }

  switch (m_nMouseMode) {
    case MOUSE_PREPARE_EDIT:
      OnEditCell(m_idFocusCell.row, m_idFocusCell.col, GetPointClicked(m_idFocusCell.row, m_idFocusCell.col, point),
                 VK_LBUTTON);
      break;
    // The press was on a selected cell and no drag took place, so it counts as a plain click and
    // the kept selection is reset before the change is reported.
    case MOUSE_PREPARE_DRAG: {
      if (CGridCellBase* cell = GetCell(m_idFocusCell.row, m_idFocusCell.col))
        cell->OnClick(GetPointClicked(m_idFocusCell.row, m_idFocusCell.col, point));
      SendMessageToParent(m_idLeftClickDown.row, m_idLeftClickDown.col, GVN_CLICK);
      SendMessageToParent(m_idLeftClickDown.row, m_idLeftClickDown.col, GVN_SELCHANGING);
      ResetSelectedRange();
      SendMessageToParent(m_idFocusCell.row, m_idFocusCell.col, GVN_SELCHANGED);
      break;
    }
    case MOUSE_SIZING_COL: {
      // Removes the last track line before the layout changes; later the line would no longer
      // match the pixels below it.
      InvertTrackLine(TRUE, m_ptLastMouse.x);
      // A release at the very point of the press leaves the width alone, so a simple click on a
      // border does not size anything.
      if (point != m_ptLeftClickDown && point != CPoint(0, 0)) {
        m_idLeftClickDown = GetMergeOwner(m_idLeftClickDown.row, m_idLeftClickDown.col);
        CPoint origin;
        if (!GetCellOrigin(m_idLeftClickDown, &origin)) break;
        ClientToScreen(&point);
        ClampToCursorClip(&point);
        ScreenToClient(&point);
        const int wanted = std::max<int>(point.x - origin.x, m_bAllowColumnHide ? 0 : 1);
        const int col = m_idLeftClickDown.col;
        const int before = GetColumnWidth(col);
        // In a merged header only one column takes up the change. For columns 50 and 70 and a
        // release 150 from the owner's left side, the others keep 70 and this one becomes 80. The
        // lower limit is 1, or 0 where columns may be hidden.
        const int others = GetMergedColumnWidth(m_idLeftClickDown.row, col) - before;
        const int width = std::max(wanted - others, m_bAllowColumnHide ? 0 : 1);
        SetColumnWidth(col, width);
        // The new width changes the virtual size, so the ranges are derived again before the
        // repaint.
        ResetScrollBars();
        Invalidate();
        // The parent hears only of a width that really changed.
        if (width >= 0 && width != before)
          SendMessageToParent(m_idLeftClickDown.row, col, GVN_COLUMNWIDTHCHANGED, width, 0);
      }
      break;
    }
    case MOUSE_SIZING_ROW: {
      InvertTrackLine(FALSE, m_ptLastMouse.y);
      if (point != m_ptLeftClickDown && point != CPoint(0, 0)) {
        m_idLeftClickDown = GetMergeOwner(m_idLeftClickDown.row, m_idLeftClickDown.col);
        CPoint origin;
        if (!GetCellOrigin(m_idLeftClickDown, &origin)) break;
        ClientToScreen(&point);
        ClampToCursorClip(&point);
        ScreenToClient(&point);
        const int wanted = std::max<int>(point.y - origin.y, m_bAllowRowHide ? 0 : 1);
        const int row = m_idLeftClickDown.row;
        // The other rows of a merged block keep their heights, and the sized row gets what is
        // left, as with columns.
        const int others = GetMergedRowHeight(row, m_idLeftClickDown.col) - GetRowHeight(row);
        SetRowHeight(row, std::max(wanted - others, m_bAllowRowHide ? 0 : 1));
        ResetScrollBars();
        Invalidate();
      }
      break;
    }
    default:
      SendMessageToParent(m_idFocusCell.row, m_idFocusCell.col, GVN_SELCHANGED);
      if (CGridCellBase* cell = IsValid(m_idFocusCell) ? GetCell(m_idFocusCell.row, m_idFocusCell.col) : nullptr)
        cell->OnClick(GetPointClicked(m_idFocusCell.row, m_idFocusCell.col, point));
      SendMessageToParent(m_idLeftClickDown.row, m_idLeftClickDown.col, GVN_CLICK);
      break;
  }
  // Reset before the border test below, which can then put the mode back to hovering.
  // OnLButtonDblClk depends on that: it reads the mode and does not test the borders itself.
  m_nMouseMode = MOUSE_NOTHING;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // The pointer may still rest on a header border (as the move after a released capture would tell).
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point)) {
    if (m_bAllowColResize && MouseOverColumnResizeArea(point))
      m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
    else if (m_bAllowRowResize && MouseOverRowResizeArea(point))
      m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
  }
  if (IsValid(m_idLeftClickDown)) {
    CWnd* owner = GetOwner();
    // Posted, not sent, so the owner handles it after this method has returned. The command
    // carries the control's id with a notification code of 0.
    if (owner && owner->GetSafeHwnd())
      owner->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(), 0), (LPARAM)m_hWnd);
  }
}

// The mode left by the preceding release decides: over a border the column or row is fitted to its
// content, otherwise the cell is edited or reported.
void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    CPoint origin;
    if (GetCellOrigin(0, cell.col, &origin)) {
      // Within the capture range of the left border the column before it is meant, as in sizing;
      // hidden columns are then passed over, and if none is left nothing is fitted.
      int col = point.x - origin.x < m_nResizeCaptureRange ? cell.col - 1 : cell.col;
      while (col >= 0 && ColWidth(col) <= 0) --col;
      if (col >= 0) {
        AutoSizeColumn(col, m_nAutoSizeStyle, TRUE);
        Invalidate();
      }
    }
  } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    CPoint origin;
    if (GetCellOrigin(cell.row, 0, &origin)) {
      int row = point.y - origin.y < m_nResizeCaptureRange ? cell.row - 1 : cell.row;
      while (row >= 0 && RowHeight(row) <= 0) --row;
      if (row >= 0) {
        AutoSizeRow(row, TRUE);
        Invalidate();
      }
    }
  } else if (m_nMouseMode == MOUSE_NOTHING) {
    const BOOL textHit = HitsCellText(cell, point);
    if (cell.row >= m_nFixedRowCount && cell.col >= m_nFixedColCount && textHit &&
        (IsValid(m_idLeftClickDown) || m_bListMode))
      OnEditCell(cell.row, cell.col, GetPointClicked(cell.row, cell.col, point), VK_LBUTTON);
    // Only list mode goes on to tell the cell and the parent of the double click.
    if (!m_bListMode) return;
    if (CGridCellBase* found = GetCell(cell.row, cell.col))
      found->OnDblClick(GetPointClicked(cell.row, cell.col, point));
    SendMessageToParent(cell.row, cell.col, GVN_DBLCLICK, point.x, point.y);
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
  CWnd::OnRButtonUp(nFlags, point);
  const CCellID cell = GetCellFromPt(point);
  EndEditing();
  if (!IsValid(cell)) {
    // The parent is told of a click beside the cells too, with -1 for row and column.
    SendMessageToParent(-1, -1, GVN_RCLICK);
    return;
  }
  // In list mode a selection of several rows survives the right click, so that a command can apply
  // to all of it. The count is compared with the number of columns: with 5 columns, 10 selected
  // keeps the selection, while 5 or fewer selects the clicked row afresh.
  if (!m_bListMode || m_bSingleRowSelection || GetSelectedCount() <= m_nColCount) {
    SetFocusCell(-1, -1);
    // A click on a header moves the focus to the nearest scrolling cell, while the anchor stays
    // the clicked cell.
    SetFocusCell(std::max(cell.row, m_nFixedRowCount), std::max(cell.col, m_nFixedColCount));
    m_idSelectionStart = cell;
    SelectRows(cell, FALSE, TRUE);
  }
  if (CGridCellBase* found = GetCell(cell.row, cell.col))
    found->OnRClick(GetPointClicked(cell.row, cell.col, point));
  SendMessageToParent(cell.row, cell.col, GVN_RCLICK);
}

BOOL CGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // A line count of -1 means whole pages. One wheel notch is 120, and a turn of less than that
  // gives 0 pages.
  if (m_nWheelScrollLines == -1) {
    const int pages = zDelta / 120;
    for (int i = 0; i < std::abs(pages); ++i) PostMessage(WM_VSCROLL, pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    // Multiplying before dividing keeps part of a notch: 40 with 3 lines gives 1 line, and a full
    // notch gives 3. A positive delta scrolls up, and each step is posted as a message of its own
    // to the scroll handler.
    const int lines = zDelta * m_nWheelScrollLines / 120;
    for (int i = 0; i < std::abs(lines); ++i) PostMessage(WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// Timer 1 while a selection is dragged beyond the cells: a key step towards the pointer (which scrolls once the
// focus reaches the edge) and the selection extended to the cell at the edge, rows and columns each on their own.
void CGridCtrl::OnAutoScrollTimer()
{
  // Covers a release that did not stop the timer: it stops itself on the next tick.
  if (!m_bLMouseButtonDown) {
    KillTimer(kAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    return;
  }
  CPoint pt;
  if (!::GetCursorPos(&pt)) return;
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  const int fixedRowHeight = GetFixedRowHeight();
  const int fixedColWidth = GetFixedColumnWidth();
  // The coordinate along the edge is limited to the client area, so the selection still finds a
  // cell when the pointer is outside on both axes.
  const int x = std::clamp<int>(pt.x, client.left, client.right);
  const int y = std::clamp<int>(pt.y, client.top, client.bottom);
  if (pt.y > client.bottom) {
    // The key message is sent, so it is handled before the next line looks up the edge cell, and
    // that lookup uses the scrolled position.
    SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    OnSelecting(GetCellFromPt(CPoint(x, client.bottom)));
  } else if (pt.y < fixedRowHeight) {
    SendMessage(WM_KEYDOWN, VK_UP, 0);
    // One pixel below the header lies the first visible scrolling row; a point on the header would
    // give a fixed cell.
    OnSelecting(GetCellFromPt(CPoint(x, fixedRowHeight + 1)));
  }
  // A separate test and not an else, so a pointer beyond a corner extends rows and columns in the
  // same tick.
  if (pt.x > client.right) {
    SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    OnSelecting(GetCellFromPt(CPoint(client.right, y)));
  } else if (pt.x < fixedColWidth) {
    SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    OnSelecting(GetCellFromPt(CPoint(fixedColWidth + 1, y)));
  }
}
