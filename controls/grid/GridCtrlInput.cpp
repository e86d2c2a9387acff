// The grid's keyboard: focus moves, selection shapes, typed characters that start editing, and the end
// of an in-place edit going on with the key that ended it.
#include <algorithm>

#include "controls/KeyRoutingHook.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/InPlaceEdit.h"
#include "platform/gui/Keys.h"

#ifndef SB_LINEUP
// Horizontal and vertical names share values because WM_HSCROLL and WM_VSCROLL each read the code
// in their own direction.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#endif

namespace {

// GetKeyState sets the high bit while a key is held, which makes the value negative; the low bit
// only tells the toggle state.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

// ---- selection shapes ----

void CGridCtrl::SelectAllCells()
{
  // A list that allows one selected row has no select-all.
  if (!m_bEnableSelection || (m_bListMode && m_bSingleRowSelection)) return;
  // In list mode whole rows are selected, so the range starts at column 0 and takes in the fixed
  // columns.
  SetSelectedRange(m_nFixedRowCount, m_bListMode ? 0 : m_nFixedColCount, m_nRowCount - 1, m_nColCount - 1, FALSE,
                   TRUE);
}

void CGridCtrl::SelectRows(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells)
{
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRowCount) return;
  if (m_bListMode && m_bSingleRowSelection) {
    SetSelectedRange(currentCell.row, 0, currentCell.row, m_nColCount - 1, bForceRedraw, bSelectCells);
    return;
  }
  // The range runs from the row where the selection began to the current one, in either direction:
  // start 7 and current 4 give rows 4 to 7. Without a start only the current row is taken.
  const int from = m_idSelectionStart.row >= 0 ? m_idSelectionStart.row : currentCell.row;
  SetSelectedRange(std::min(from, currentCell.row), 0, std::max(from, currentCell.row), m_nColCount - 1,
                   bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectColumns(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells)
{
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedColCount) return;
  int first = currentCell.col, last = currentCell.col;
  // With single column selection the start is ignored and the range stays one column wide.
  if (!m_bSingleColSelection && m_idSelectionStart.col >= 0) {
    first = std::min(m_idSelectionStart.col, currentCell.col);
    last = std::max(m_idSelectionStart.col, currentCell.col);
  }
  SetSelectedRange(m_nFixedRowCount, first, m_nRowCount - 1, last, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectCells(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells)
{
  if (!m_bEnableSelection || !IsValid(currentCell)) return;
  if (currentCell.row < m_nFixedRowCount || currentCell.col < m_nFixedColCount) return;
  // The start is one corner and the current cell the opposite one: start (5, 2) and current (3, 4)
  // give rows 3 to 5 and columns 2 to 4.
  const CCellID start = IsValid(m_idSelectionStart) ? m_idSelectionStart : currentCell;
  SetSelectedRange(std::min(start.row, currentCell.row), std::min(start.col, currentCell.col),
                   std::max(start.row, currentCell.row), std::max(start.col, currentCell.col), bForceRedraw,
                   bSelectCells);
}

// Picks the selection's shape from m_nMouseMode. The keyboard uses it too: OnKeyDown sets the mode
// just for this call.
void CGridCtrl::OnSelecting(const CCellID& currentCell)
{
  if (!m_bEnableSelection) return;
  switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(currentCell, FALSE); break;
    case MOUSE_SELECT_ROW: SelectRows(currentCell, TRUE); break;
    case MOUSE_SELECT_CELLS: SelectCells(currentCell, FALSE); break;
    default: break;
  }
}

void CGridCtrl::SelectRow(int nRow)
{
  if (m_bListMode && m_bSingleRowSelection) {
    SelectRows(CCellID(nRow, 0));
    return;
  }
  // The start must move to this row first, or SelectRows would stretch the range from the previous
  // start. The focus cell is kept as start when it already lies in the row.
  m_idSelectionStart = m_idFocusCell.row == nRow ? m_idFocusCell : CCellID(nRow, 0);
  ResetSelectedRange();
  SelectRows(CCellID(nRow, 0), FALSE, TRUE);
}

// ---- keys ----

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  // Without a valid focus cell the keys begin at the first cell outside the headers; a grid with
  // no such cell leaves the key to the base class.
  if (!IsValid(m_idFocusCell)) {
    m_idFocusCell = GetTopleftNonFixedCell();
    if (!IsValid(m_idFocusCell)) {
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
    }
  }
  // The branches below change only this copy. Selection, focus and scrolling follow at the end,
  // and only when it differs from the focus cell.
  CCellID next = m_idFocusCell;
  BOOL wrapped = FALSE, scrolledH = FALSE, scrolledV = FALSE;
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);

  // These shortcuts run before the moves; the last branch of the chain below lists them again so
  // that they do not also reach the base class.
  if (ctrl && (nChar == 'C' || nChar == VK_INSERT)) OnEditCopy();
  else if (ctrl && nChar == 'X') OnEditCut();
  else if ((ctrl && nChar == 'V') || (shift && nChar == VK_INSERT)) OnEditPaste();
  else if (ctrl && nChar == 'A') OnEditSelectAll();
  else if (ctrl && nChar == VK_ADD) {
    AutoSizeColumns(m_nAutoSizeStyle);
    Invalidate();
  }

  const bool hasV = IsVisibleVScroll() != FALSE, hasH = IsVisibleHScroll() != FALSE;
  const CCellRange visible = GetVisibleNonFixedCellRange();
  // Without a scroll bar a cell off screen cannot be reached: the move is refused.
  auto rowReachable = [&](int row, int col) { return hasV || visible.InRange(row, col) || IsCellVisible(row, col); };
  auto colReachable = [&](int row, int col) { return hasH || IsCellVisible(row, col); };
  // The searches skip rows and columns of zero size and give -1 when nothing usable is left in
  // that direction.
  auto nextUsableRowDown = [&](int from) {
    for (int row = from + 1; row < m_nRowCount; ++row)
      if (RowHeight(row) > 0) return row;
    return -1;
  };
  auto nextUsableColRight = [&](int from) {
    for (int col = from + 1; col < m_nColCount; ++col)
      if (ColWidth(col) > 0) return col;
    return -1;
  };
  auto nextUsableColLeft = [&](int from) {
    for (int col = from - 1; col >= m_nFixedColCount; --col)
      if (ColWidth(col) > 0) return col;
    return -1;
  };
  // Tab shares the branches of the right and left arrows but, unlike them, may wrap to another
  // row.
  const bool tabForward = nChar == VK_TAB && !shift;
  const bool tabBack = nChar == VK_TAB && shift;

  if (nChar == VK_DELETE) {
    OnEditClear();
  } else if (nChar == VK_DOWN) {
    const int row = nextUsableRowDown(next.row);
    if (row >= 0 && rowReachable(row, next.col)) next.row = row;
    // Sent whenever the key did not move the focus, be it at the last row or because the row below
    // cannot be reached.
    if (next == m_idFocusCell) SendMessageToParent(next.row, next.col, GVN_DOWNATEND);
  } else if (nChar == VK_UP) {
    int row = -1;
    for (int r = next.row - 1; r >= m_nFixedRowCount; --r)
      if (RowHeight(r) > 0) {
        row = r;
        break;
      }
    if (row >= 0 && rowReachable(row, next.col)) next.row = row;
    if (next == m_idFocusCell) SendMessageToParent(next.row, next.col, GVN_UPATTOP);
  } else if (nChar == VK_RIGHT || tabForward) {
    const int col = nextUsableColRight(next.col);
    if (col >= 0) {
      // A column that exists but cannot be reached leaves the focus where it is; Tab wraps only
      // when no usable column is left.
      if (colReachable(next.row, col)) next.col = col;
    } else if (tabForward) {
      const int row = nextUsableRowDown(next.row);
      if (row >= 0) {
        if (rowReachable(row, next.col)) {
          next.row = row;
          // The search helper starts one past its argument, so the first column outside the
          // headers is tested separately.
          const int first = ColWidth(m_nFixedColCount) > 0 ? m_nFixedColCount : nextUsableColRight(m_nFixedColCount);
          next.col = first >= 0 ? first : m_nFixedColCount;
          wrapped = TRUE;
        }
      } else {
        // On the last cell Tab has nowhere to go within the grid and is given to the base class.
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      }
    }
  } else if (nChar == VK_LEFT || tabBack) {
    const int col = nextUsableColLeft(next.col);
    if (col >= 0) {
      if (colReachable(next.row, col)) next.col = col;
    } else if (tabBack) {
      if (next.row > m_nFixedRowCount) {
        // Goes up over hidden rows but never above the first row outside the headers.
        int row = next.row - 1;
        while (row > m_nFixedRowCount && RowHeight(row) <= 0) --row;
        if (rowReachable(row, next.col)) {
          next.row = row;
          next.col = m_nColCount - 1;
          wrapped = TRUE;
        }
      } else {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      }
    }
  } else if (nChar == VK_NEXT) {
    // The top row is read before and after the scroll, and the focus moves by the difference: if
    // the top goes from 10 to 25, a focus at row 12 goes to 27, at most to the last row.
    const CCellID oldTopLeft = GetTopleftNonFixedCell();
    SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    scrolledV = TRUE;
    const CCellID newTopLeft = GetTopleftNonFixedCell(TRUE);
    const int moved = newTopLeft.row - oldTopLeft.row;
    if (moved > 0) {
      next.row = std::min(m_nRowCount - 1, next.row + moved);
    } else if (IsCellVisible(m_nRowCount - 1, next.col) || hasV) {
      next.row = m_nRowCount - 1;
    } else {
      CRect client;
      GetClientRect(&client);
      // Without a scroll bar the heights are added up to find the lowest row that fits wholly into
      // the window.
      int y = GetFixedRowHeight(), last = -1;
      for (int row = m_nFixedRowCount; row < m_nRowCount - 1; ++row) {
        if (RowHeight(row) > 0 && y + RowHeight(row) < client.bottom) last = row;
        y += RowHeight(row);
      }
      // Page Down never moves the focus upwards.
      if (last > next.row) next.row = last;
    }
  } else if (nChar == VK_PRIOR) {
    const CCellID oldTopLeft = GetTopleftNonFixedCell();
    SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    scrolledV = TRUE;
    const CCellID newTopLeft = GetTopleftNonFixedCell(TRUE);
    const int moved = newTopLeft.row - oldTopLeft.row;
    // The mirror of Page Down: a top going from 25 to 10 takes a focus at 27 to 12. When nothing
    // scrolled, the focus goes to the first row outside the headers.
    next.row = moved < 0 ? std::max(m_nFixedRowCount, next.row + moved) : m_nFixedRowCount;
  } else if (nChar == VK_HOME) {
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
    scrolledH = TRUE;
    next.col = m_nFixedColCount;
    if (ctrl) {
      SendMessage(WM_VSCROLL, SB_TOP, 0);
      scrolledV = TRUE;
      next.row = m_nFixedRowCount;
    }
    while (next.col < m_nColCount - 1 && ColWidth(next.col) <= 0) ++next.col;
    while (next.row < m_nRowCount - 1 && RowHeight(next.row) <= 0) ++next.row;
  } else if (nChar == VK_END) {
    SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    scrolledH = TRUE;
    CRect client;
    GetClientRect(&client);
    // With a scroll bar the last column can be brought into view, so it is the target, and hidden
    // columns at the end are passed over.
    if (hasH) {
      next.col = m_nColCount - 1;
      while (next.col > m_nFixedColCount + 1 && ColWidth(next.col) <= 0) --next.col;
    } else {
      // Without one the target is the last column that fits entirely: with 40 of fixed width,
      // columns of 100 each and a window 300 wide, the second ends at 240 and is taken, while the
      // third would end at 340.
      int x = GetFixedColumnWidth(), last = -1;
      for (int col = m_nFixedColCount; col < m_nColCount; ++col) {
        if (ColWidth(col) > 0 && x + ColWidth(col) < client.right) last = col;
        x += ColWidth(col);
      }
      if (last > next.col) next.col = last;
    }
    if (ctrl) {
      SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
      scrolledV = TRUE;
    }
    if (ctrl && hasV) {
      next.row = m_nRowCount - 1;
      while (next.row > m_nFixedRowCount + 1 && RowHeight(next.row) <= 0) --next.row;
    } else if (!hasV) {
      int y = GetFixedRowHeight(), last = -1;
      for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
        if (RowHeight(row) > 0 && y + RowHeight(row) < client.bottom) last = row;
        y += RowHeight(row);
      }
      if (last > next.row) next.row = last;
    }
  } else if (nChar == VK_F2) {
    // There is no click, hence the point (-1, -1). As the key is not Backspace, OnEditCell selects
    // the whole text.
    OnEditCell(m_idFocusCell.row, m_idFocusCell.col, CPoint(-1, -1), VK_LBUTTON);
  } else if (!(ctrl && (nChar == 'C' || nChar == 'X' || nChar == 'V' || nChar == 'A' || nChar == VK_ADD ||
                        nChar == VK_INSERT)) &&
             !(shift && nChar == VK_INSERT) && nChar != VK_TAB) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
  }

  if (next != m_idFocusCell && IsValid(next)) {
    // A mouse action under way keeps its own selection; the key then only moves the focus.
    if (m_nMouseMode == MOUSE_NOTHING) {
      m_PrevSelectedCellMap.clear();
      m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      // A plain move starts a new selection at the target. Shift keeps the old start, so the range
      // grows from it: start at row 3 and Shift+Down to row 4 select both. Shift+Tab only goes
      // backwards and extends nothing.
      if (!shift || nChar == VK_TAB) m_idSelectionStart = next;
      SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
      OnSelecting(next);
      SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
      // The mode must go back to MOUSE_NOTHING, or later keys would skip the selection and typed
      // characters would not start an edit.
      m_nMouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next)) {
      // A wrap changes both directions at once: one line up or down, and sideways to the far end
      // where the new cell lies.
      if (wrapped) {
        SendMessage(WM_VSCROLL, tabBack ? SB_LINEUP : SB_LINEDOWN, 0);
        SetScrollPos32(SB_HORZ, tabBack ? m_nHScrollMax : 0);
        scrolledV = TRUE;
        scrolledH = TRUE;
      } else if (nChar == VK_LEFT || tabBack) {
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        scrolledH = TRUE;
      } else if (nChar == VK_RIGHT || tabForward) {
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        scrolledH = TRUE;
      } else if (nChar == VK_UP) {
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        scrolledV = TRUE;
      } else if (nChar == VK_DOWN) {
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        scrolledV = TRUE;
      }
      // The line scroll may not be enough for a tall row, a wide column or a distant target; this
      // makes sure of the cell.
      EnsureVisible(next);
      Invalidate();
    }
    EnsureVisible(next);
    // Each direction that was scrolled gets its closing message, as a scroll bar sends when it is
    // released.
    if (scrolledH) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (scrolledV) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
  }
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  IKeyRoutingSwitch* routing = GetKeyRoutingSwitch();
  // Without a routing switch, routing counts as off and typing starts an edit.
  const bool routingOff = !routing || !routing->IsKeyRoutingOn();
  // Ctrl combinations also arrive as characters and must not open an edit; Escape is excluded too,
  // as is Tab when the grid uses it to move.
  if (!KeyDown(VK_CONTROL) && m_nMouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE && routingOff &&
      !(nChar == VK_TAB && m_bHandleTabKey))
    OnEditCell(m_idFocusCell.row, m_idFocusCell.col, CPoint(-1, -1), nChar);
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wParam)
{
  if (!KeyDown(VK_CONTROL) && m_nMouseMode == MOUSE_NOTHING && wParam != VK_ESCAPE)
    OnEditCell(m_idFocusCell.row, m_idFocusCell.col, CPoint(-1, -1), (UINT)wParam);
  return 0;
}

// ---- notifications of the in-place edit and commands ----

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notifications of other controls go to the base class; only those with the in-place edit's id
  // carry the grid item read below.
  if (!header || header->idFrom != kInPlaceEditId) return CWnd::OnNotify(wParam, lParam, pResult);
  const auto* notify = reinterpret_cast<const T_GridItemNotify*>(lParam);
  const T_GridItem& item = notify->item;
  if ((int)header->code == GVN_ENDLABELEDIT) {
    if (!GetSafeHwnd()) return TRUE;
    // The key that ended the edit comes in lParam and is read before OnEndEditCell closes the
    // edit.
    const UINT key = (UINT)item.lParam;
    OnEndEditCell(item.row, item.col, item.strText);
    // The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
      // The text is stored by now, so the key can move the focus and editing goes on in the cell
      // it reaches, or in the same cell if it could not move.
      OnKeyDown(key, 0, 0);
      OnEditCell(m_idFocusCell.row, m_idFocusCell.col, CPoint(-1, -1), key);
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if ((int)header->code == GVN_EDITCHANGE) {
    if (m_pCallBack) {
      CString text = item.strText;
      m_pCallBack->OnEditTextChanged(item.row, item.col, &text);
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // The low word holds the command id; the high word may carry a notification code.
  const UINT id = LOWORD((DWORD)wParam);
  switch (id) {
    case kCmdEditCopy:
    case kCmdEditCut:
    case kCmdEditPaste:
    case kCmdEditSelectAll:
      // A disabled command is still reported as handled, so it goes no further. Keyboard shortcuts
      // do not pass this test and rely on the checks inside the edit methods.
      if (!IsEditCommandEnabled(id)) return TRUE;
      if (id == kCmdEditCopy) OnEditCopy();
      else if (id == kCmdEditCut) OnEditCut();
      else if (id == kCmdEditPaste) OnEditPaste();
      else OnEditSelectAll();
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}
