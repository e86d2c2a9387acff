// The grid window: where cells lie (origins, rectangles, hit tests, visible ranges) and scrolling through
// the attached CXScrollBar controls. Rectangles include their last pixel.
#include <algorithm>
#include <climits>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "platform/gui/Cursor.h"

// Turns scroll positions and cell sizes into screen geometry, and back from a point to a cell. The
// cell at the top left of the scrolling part is the anchor: it is worked out from the two bar
// positions, kept in m_idTopLeftCache, and then used by origins, hit tests and visible ranges.
// Whatever moves a bar has to drop that cache before the next lookup. ResetScrollBars sets the
// ranges from the virtual size, and the scroll handlers compute a new position within them, place
// it and invalidate the scrolled part.
BOOL CGridCtrl::IsValid(const CCellRange& range) const
{
  return range.IsValid() && range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() < m_nRowCount &&
         range.GetMaxCol() < m_nColCount;
}

// A cached answer is used only while both its row and its column are non-negative, which is why
// other methods invalidate it by setting the row alone to -1. The position is in pixels and the
// result is the first cell that starts at or past it: with columns 50 wide and a position of 60,
// the sum goes 50, 100 and the third scrolling column is returned. The loops stop at the last
// column and row, so a position too large for the cells still gives the last one.
CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL bForceRecalculation)
{
  if (!bForceRecalculation && m_idTopLeftCache.row >= 0 && m_idTopLeftCache.col >= 0) return m_idTopLeftCache;
  const int hPos = GetScrollPos32(SB_HORZ);
  const int vPos = GetScrollPos32(SB_VERT);
  int col = m_nFixedColCount;
  for (int right = 0; right < hPos && col < m_nColCount - 1; ++col) right += ColWidth(col);
  int row = m_nFixedRowCount;
  for (int bottom = 0; bottom < vPos && row < m_nRowCount - 1; ++row) bottom += RowHeight(row);
  m_idTopLeftCache = CCellID(row, col);
  return m_idTopLeftCache;
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL bForceRecalculation, BOOL bIncludePartial)
{
  // Without a window the rectangle stays empty, so the limits below are 0.
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const CCellID topLeft = GetTopleftNonFixedCell(bForceRecalculation);

  // Rows (columns) are added until one reaches the client's bottom (right); without one the grid's last.
  auto lastVisible = [bIncludePartial](int first, int count, int start, int limit, auto sizeOf, int* pExtent) {
    // Example with a fixed part of 20, rows of 20 and a limit of 70: the extents run 40, 60, 80.
    // With partial rows counted, the third row is the last and the extent is cut to 70; without
    // them it is the second row, with an extent of 60.
    int extent = start;
    for (int i = std::max(first, 0); first >= 0 && i < count; ++i) {
      extent += sizeOf(i);
      // A row that ends exactly on the limit is wholly visible and counts in both modes.
      if (extent >= limit) {
        if (bIncludePartial || extent == limit) {
          *pExtent = limit;
          return i;
        }
        *pExtent = extent - sizeOf(i);
        // When even the first row does not fit and partial rows are not wanted, this is one less
        // than the first row.
        return i - 1;
      }
    }
    *pExtent = extent;
    return count - 1;
  };
  int bottom = 0, right = 0;
  const int maxRow = lastVisible(topLeft.row, m_nRowCount, GetFixedRowHeight(), client.bottom,
                                 [this](int row) { return RowHeight(row); }, &bottom);
  const int maxCol = lastVisible(topLeft.col, m_nColCount, GetFixedColumnWidth(), client.right,
                                 [this](int col) { return ColWidth(col); }, &right);

  // The rectangle starts at 0,0 and so covers the fixed rows and columns too, not just the cells
  // of the returned range.
  if (pRect) *pRect = CRect(0, 0, right, bottom);
  return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Rows come from the scrolling range and columns from the fixed part, so the result names the row
// headers beside the visible cells. With no fixed column, or no width to show one, the last column
// is -1.
CCellRange CGridCtrl::GetVisibleFixedCellRange(LPRECT pRect, BOOL bForceRecalculation)
{
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  CRect nonFixed;
  const CCellRange visible = GetVisibleNonFixedCellRange(&nonFixed, bForceRecalculation, TRUE);
  int right = 0;
  int lastFixed = -1;
  for (int col = 0; col < m_nFixedColCount; ++col) {
    // A fixed column counts as soon as it starts inside the client area, even if its right part is
    // cut off; the width is capped below.
    if (right >= client.right) break;
    right += ColWidth(col);
    lastFixed = col;
  }
  if (pRect) *pRect = CRect(0, 0, std::min(right, (int)client.right), nonFixed.bottom);
  return CCellRange(visible.GetMinRow(), 0, visible.GetMaxRow(), lastFixed);
}

// Fixed cells are measured from the window's corner, the others from the end of the fixed part and
// relative to the top-left cell. A cell scrolled off to the left or above gives FALSE, except for
// the owner of a merged block: part of its block may still be in view, so it gets an origin that
// can be negative. Cells beyond the right or bottom edge still get an origin.
BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p)
{
  if (!IsValid(nRow, nCol) || !p) return FALSE;
  CCellID topLeft;
  // The top-left cell is needed only when at least one axis scrolls; for a cell fixed on both
  // axes, topLeft is not read in any deciding test below.
  if (nCol >= m_nFixedColCount || nRow >= m_nFixedRowCount) topLeft = GetTopleftNonFixedCell();
  CGridCellBase* cell = GetCell(nRow, nCol);
  const bool mergeOwner = cell && cell->IsMergeOrigin();
  if (!mergeOwner && ((nRow >= m_nFixedRowCount && nRow < topLeft.row) || (nCol >= m_nFixedColCount && nCol < topLeft.col)))
    return FALSE;

  int x = 0;
  if (nCol < m_nFixedColCount) {
    for (int col = 0; col < nCol; ++col) x += ColWidth(col);
  } else {
    // With a fixed width of 30, columns 50 wide and column 3 at the left, column 5 lies at 30 + 50
    // + 50 = 130, and a merge owner in column 1 at 30 - 50 - 50 = -70.
    x = GetFixedColumnWidth();
    if (nCol >= topLeft.col)
      for (int col = topLeft.col; col < nCol; ++col) x += ColWidth(col);
    else
      for (int col = nCol; col < topLeft.col; ++col) x -= ColWidth(col);
  }
  int y = 0;
  if (nRow < m_nFixedRowCount) {
    for (int row = 0; row < nRow; ++row) y += RowHeight(row);
  } else {
    y = GetFixedRowHeight();
    if (nRow >= topLeft.row)
      for (int row = topLeft.row; row < nRow; ++row) y += RowHeight(row);
    else
      for (int row = nRow; row < topLeft.row; ++row) y -= RowHeight(row);
  }
  p->x = x;
  p->y = y;
  return TRUE;
}

// The origin is asked for first, so a cell that is scrolled off fails before its size matters. The
// owner of a merged block gets the rectangle of the whole block.
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
  CPoint origin;
  if (!pRect || !GetCellOrigin(nRow, nCol, &origin)) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMergeOrigin()) return GetMergedCellRect(cell->GetMergeRange(), pRect);
  pRect->left = origin.x;
  pRect->top = origin.y;
  // One less than origin plus size, because the last pixel belongs to the rectangle: an origin of
  // 10 and a width of 50 give a right side of 59.
  pRect->right = origin.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

// Built from the origins of the two corner cells, so it spans hidden and scrolled cells between
// them. Both corners need an origin: once the bottom-right cell is scrolled off and is not itself
// a merge owner, the block has no rectangle and the result is FALSE.
BOOL CGridCtrl::GetMergedCellRect(const CCellRange& range, LPRECT pRect)
{
  CPoint first, last;
  if (!pRect || !IsValid(range)) return FALSE;
  if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &first)) return FALSE;
  if (!GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &last)) return FALSE;
  pRect->left = first.x;
  pRect->top = first.y;
  pRect->right = last.x + GetColumnWidth(range.GetMaxCol()) - 1;
  pRect->bottom = last.y + GetRowHeight(range.GetMaxRow()) - 1;
  return TRUE;
}

// The rectangle is passed on in place: GetCellRect fills it with the cell's area and the cell then
// changes it to its text area.
BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !GetCellRect(nRow, nCol, pRect)) return FALSE;
  return cell->GetTextRect(pRect);
}

// Row and column are found separately, so one can be valid while the other is -1, and callers must
// test the result with IsValid. A point past the last row or column leaves -1 on that axis. Inside
// a merged block the covered cell itself is returned, not the owner; the sizing tests look the
// owner up themselves.
CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck)
{
  const CCellID topLeft = GetTopleftNonFixedCell();
  CCellID cell;
  if (!bAllowFixedCellCheck && !IsValid(topLeft)) return cell;

  const int fixedColWidth = GetFixedColumnWidth();
  if (point.x < 0 || (!bAllowFixedCellCheck && point.x < fixedColWidth)) {
    cell.col = -1;
  } else if (point.x < fixedColWidth) {
    int right = 0;
    for (int col = 0; col < m_nFixedColCount; ++col) {
      right += ColWidth(col);
      // The comparison is strict, so a column's end belongs to the next one: with a single fixed
      // column 30 wide, x = 29 hits it and x = 30 falls to the scrolling part. Columns of zero
      // width cannot be hit, as they do not move the sum past the point.
      if (right > point.x) {
        cell.col = col;
        break;
      }
    }
  } else {
    // Adding starts at the top-left column, since columns before it are scrolled off: with 30
    // fixed and columns 50 wide, x = 79 hits the first visible column and x = 80 the second.
    int right = fixedColWidth;
    cell.col = -1;
    for (int col = topLeft.col; col >= 0 && col < m_nColCount; ++col) {
      right += ColWidth(col);
      if (right > point.x) {
        cell.col = col;
        break;
      }
    }
  }

  const int fixedRowHeight = GetFixedRowHeight();
  if (point.y < 0 || (!bAllowFixedCellCheck && point.y < fixedRowHeight)) {
    cell.row = -1;
  } else if (point.y < fixedRowHeight) {
    int bottom = 0;
    for (int row = 0; row < m_nFixedRowCount; ++row) {
      bottom += RowHeight(row);
      if (bottom > point.y) {
        cell.row = row;
        break;
      }
    }
  } else {
    int bottom = fixedRowHeight;
    cell.row = -1;
    for (int row = topLeft.row; row >= 0 && row < m_nRowCount; ++row) {
      bottom += RowHeight(row);
      if (bottom > point.y) {
        cell.row = row;
        break;
      }
    }
  }
  return cell;
}

// Rows can be sized only over the fixed columns. With a capture range of 3, a row from y = 40 to
// 59 answers for 40 to 42 and for 58 and 59. The top of row 0 does not count, as there is no row
// above it to size.
BOOL CGridCtrl::MouseOverRowResizeArea(CPoint point)
{
  if (point.x >= GetFixedColumnWidth()) return FALSE;
  const CCellID pointed = GetCellFromPt(point);
  const CCellID cell = IsValid(pointed) ? GetMergeOwner(pointed.row, pointed.col) : pointed;
  CPoint origin;
  if (!IsValid(cell) || !GetCellOrigin(cell, &origin)) return FALSE;
  const int endY = origin.y + GetMergedRowHeight(cell.row, cell.col);
  return (point.y - origin.y < m_nResizeCaptureRange && cell.row != 0) || endY - point.y < m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint point)
{
  // The test has a side effect: below the header it puts the arrow cursor back.
  if (point.y >= GetFixedRowHeight()) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
  }
  // A covered cell of a merged header measures from its block's owner.
  const CCellID pointed = GetCellFromPt(point);
  const CCellID cell = IsValid(pointed) ? GetMergeOwner(pointed.row, pointed.col) : pointed;
  CPoint origin;
  if (!IsValid(cell) || !GetCellOrigin(cell, &origin)) return FALSE;
  const int endX = origin.x + GetMergedColumnWidth(cell.row, cell.col);
  return (point.x - origin.x < m_nResizeCaptureRange && cell.col != 0) || endX - point.x < m_nResizeCaptureRange;
}

// ---- scroll bars ----

int CGridCtrl::GetScrollPos32(int nBar, BOOL) const
{
  // An axis without an attached bar counts as not scrolled.
  if (nBar == SB_HORZ) return m_pHorzScrollBar ? m_pHorzScrollBar->GetScrollPos() : 0;
  if (nBar == SB_VERT) return m_pVertScrollBar ? m_pVertScrollBar->GetScrollPos() : 0;
  return 0;
}

// skip
BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
  // A vertical position set from outside is taken at most up to the top of the last page: a report that puts
  // back the position of a longer list would otherwise show its last row alone above an empty pane, even when
  // every row fits and the bar is off (a plainly wrong result: the list seems to hold one row).
  if (nBar == SB_VERT) nPos = std::clamp(nPos, 0, LastPageTop());
  return PlaceScrollPos(nBar, nPos, bRedraw);
}

BOOL CGridCtrl::PlaceScrollPos(int nBar, int nPos, BOOL bRedraw)
{
  // The cached top-left cell belongs to the old position. It is dropped even when no bar is found,
  // which costs only a new calculation.
  m_idTopLeftCache.row = -1;
  CXScrollBar* bar = nBar == SB_HORZ ? m_pHorzScrollBar : nBar == SB_VERT ? m_pVertScrollBar : nullptr;
  if (!bar) return FALSE;
  bar->SetScrollPos(nPos, bRedraw);
  return TRUE;
}

// The fixed height cancels out, so a virtual height of 500 in a client 200 high gives 300. The
// result is not negative, which std::clamp in SetScrollPos32 relies on for its bounds to be in
// order. Without a window there is no page to measure, and INT_MAX leaves the position without an
// upper limit.
int CGridCtrl::LastPageTop() const
{
  if (!GetSafeHwnd()) return INT_MAX;
  CRect client;
  GetClientRect(&client);
  const int fixed = GetFixedRowHeight();
  return std::max(0, (GetVirtualHeight() - fixed) - ((int)client.Height() - fixed));
}

// Bit 1 of m_nBarState stands for the horizontal bar and bit 2 for the vertical one. The bar's
// window is enabled or disabled only when the state changes, so repeated calls from
// ResetScrollBars do not touch it again.
void CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable)
{
  const bool horz = nBar == SB_HORZ || nBar == SB_BOTH;
  const bool vert = nBar == SB_VERT || nBar == SB_BOTH;
  if (bEnable) {
    if (horz && !IsVisibleHScroll()) {
      m_nBarState |= 1;
      if (m_pHorzScrollBar && m_pHorzScrollBar->GetSafeHwnd()) m_pHorzScrollBar->EnableWindow(TRUE);
    }
    if (vert && !IsVisibleVScroll()) {
      m_nBarState |= 2;
      if (m_pVertScrollBar && m_pVertScrollBar->GetSafeHwnd()) m_pVertScrollBar->EnableWindow(TRUE);
    }
    // A bar that is attached but has no window stays off.
    if (m_pHorzScrollBar && !m_pHorzScrollBar->GetSafeHwnd()) m_nBarState &= ~1;
    if (m_pVertScrollBar && !m_pVertScrollBar->GetSafeHwnd()) m_nBarState &= ~2;
  } else {
    if (horz && IsVisibleHScroll()) {
      m_nBarState &= ~1;
      if (m_pHorzScrollBar && m_pHorzScrollBar->GetSafeHwnd()) m_pHorzScrollBar->EnableWindow(FALSE);
    }
    if (vert && IsVisibleVScroll()) {
      m_nBarState &= ~2;
      if (m_pVertScrollBar && m_pVertScrollBar->GetSafeHwnd()) m_pVertScrollBar->EnableWindow(FALSE);
    }
  }
}

// Has to run after a change of sizes, as the sizing code does on button release, because ranges
// and on/off states are derived here. An empty client area leaves both bars as they were.
void CGridCtrl::ResetScrollBars()
{
  m_idTopLeftCache.row = -1;
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;

  // From here on the rectangle is only the scrolling part. If the fixed cells fill the window,
  // nothing is left to scroll and both bars go off with their ranges unchanged.
  client.left += GetFixedColumnWidth();
  client.top += GetFixedRowHeight();
  if (client.left >= client.right || client.top >= client.bottom) {
    EnableScrollBars(SB_BOTH, FALSE);
    return;
  }
  const int visibleWidth = client.Width();
  const int visibleHeight = client.Height();
  const int virtualWidth = GetVirtualWidth();
  const int virtualHeight = GetVirtualHeight();

  if (visibleHeight < virtualHeight) {
    EnableScrollBars(SB_VERT, TRUE);
    m_nVScrollMax = virtualHeight - 1;
  } else {
    EnableScrollBars(SB_VERT, FALSE);
    m_nVScrollMax = 0;
  }
  // The horizontal bar is first switched on whatever the width; only the style test below can
  // switch it off again.
  EnableScrollBars(SB_HORZ, TRUE);
  m_nHScrollMax = virtualWidth - 1;

  // Style bit 1 shortens the horizontal range by the visible width and bit 2 the vertical one by
  // the visible height. A virtual width of 800 with 300 visible gives 799 - 300 = 499; a width of
  // 250 gives 249 - 300 = -51, so the bar goes off and the maximum becomes 0. Without the bit the
  // maximum stays 799.
  if ((m_nScrollRangeStyle & 1) && m_nHScrollMax > 0) {
    m_nHScrollMax -= visibleWidth;
    if (m_nHScrollMax <= 0) {
      EnableScrollBars(SB_HORZ, FALSE);
      m_nHScrollMax = 0;
    }
  }
  if ((m_nScrollRangeStyle & 2) && m_nVScrollMax > 0) {
    m_nVScrollMax -= visibleHeight;
    if (m_nVScrollMax <= 0) {
      EnableScrollBars(SB_VERT, FALSE);
      m_nVScrollMax = 0;
    }
  }

  if (m_pHorzScrollBar) {
    m_pHorzScrollBar->SetScrollRange(0, m_nHScrollMax, TRUE);
    // After the range shrinks, a position beyond its new end is pulled back to it.
    if (m_pHorzScrollBar->GetScrollPos() > m_nHScrollMax) m_pHorzScrollBar->SetScrollPos(m_nHScrollMax, TRUE);
  }
  if (m_pVertScrollBar) {
    m_pVertScrollBar->SetScrollRange(0, m_nVScrollMax, TRUE);
    if (m_pVertScrollBar->GetScrollPos() > m_nVScrollMax) m_pVertScrollBar->SetScrollPos(m_nVScrollMax, TRUE);
  }
}

// Moves a bar to nNewPos and repaints the scrolled part (the whole window for the jumps to an end).
void CGridCtrl::ScrollBy(int nBar, int nNewPos, int nOldPos, BOOL bRepaintWhole)
{
  // The scroll messages move within the bar's whole range (the bottom is the last row at the top).
  PlaceScrollPos(nBar, nNewPos, TRUE);
  // The bar has been set by now, but an unchanged position needs no repaint.
  if (nNewPos == nOldPos) return;
  if (bRepaintWhole) {
    Invalidate();
    return;
  }
  // Header rows stay in place in a vertical scroll and header columns in a horizontal one, so that
  // strip is left out of the repaint.
  CRect rect;
  GetClientRect(&rect);
  if (nBar == SB_VERT)
    rect.top = GetFixedRowHeight();
  else
    rect.left = GetFixedColumnWidth();
  InvalidateRect(&rect);
}

int CGridCtrl::PageDownPosition(int nPos, int nPage)
{
  // The top row is the first one that starts at or below the position. A page of pixels that ends inside a
  // row would put the row after it on top, and the row cut at the foot would never be shown by paging (a
  // report paged through would leave it out, a plainly wrong result); so the page ends where the row holding
  // its end starts (on a row boundary this is the page itself); at least one row is passed.
  const int target = std::min(m_nVScrollMax, nPos + nPage - GetFixedRowHeight());
  // Here start is the offset of the current row, snapped the last row start not beyond the target,
  // and next the first row start after the old position. With rows 30 high, a position of 0 and a
  // target of 80, the starts 0, 30, 60, 90 give 60. With rows 200 high, snapped stays 0 and next,
  // 200, is used.
  int start = 0, snapped = 0, next = -1;
  for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
    const int height = RowHeight(row);
    // Hidden rows are no place to stop: one at the end of the grid would otherwise offer the end
    // of all rows as the next start.
    if (height <= 0) continue;
    if (start <= target) snapped = start;
    if (start > nPos && next < 0) next = start;
    if (start > target && next >= 0) break;
    start += height;
  }
  if (snapped > nPos) return std::min(m_nVScrollMax, snapped);
  // With no row starting after the old position, the plain pixel target is all that remains.
  return next >= 0 ? std::min(m_nVScrollMax, next) : target;
}

// Editing is ended and the tips are hidden before anything moves, since they sit at places
// computed for the old position. Position and top-left cell are taken before the switch, so that
// the cases can compare old with new.
void CGridCtrl::OnVScroll(UINT nSBCode, UINT)
{
  EndEditing();
  m_TitleTip.Hide();
  m_TipWnd.HideTip();
  const int pos = GetScrollPos32(SB_VERT);
  const CCellID topLeft = GetTopleftNonFixedCell();
  CRect client;
  GetClientRect(&client);
  const int page = client.Height() - GetFixedRowHeight();

  switch (nSBCode) {
    case SB_LINEUP:
      if (pos > 0 && topLeft.row > m_nFixedRowCount) {
        // Steps back over hidden rows so that one line up moves by a row with a height; from 60
        // with a row 20 high above, the new position is 40.
        int row = topLeft.row - 1;
        while (row > m_nFixedRowCount && RowHeight(row) <= 0) --row;
        ScrollBy(SB_VERT, std::max(0, pos - RowHeight(row)), pos, FALSE);
      }
      break;
    case SB_LINEDOWN:
      if (pos < m_nVScrollMax) {
        // One line down moves by the height of the row now on top, or of the next one that is not
        // hidden, and stops at the maximum.
        int row = std::max(topLeft.row, 0);
        while (row < m_nRowCount - 1 && RowHeight(row) <= 0) ++row;
        const int step = row < m_nRowCount ? RowHeight(row) : 0;
        ScrollBy(SB_VERT, std::min(m_nVScrollMax, pos + step), pos, FALSE);
      }
      break;
    case SB_PAGEUP:
      if (pos > 0) ScrollBy(SB_VERT, std::max(0, pos - page), pos, FALSE);
      break;
    case SB_PAGEDOWN:
      if (pos < m_nVScrollMax) ScrollBy(SB_VERT, PageDownPosition(pos, page), pos, FALSE);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The handler takes the position from the bar, not from the message. Dropping the cache
      // forces a new top-left cell, and a repaint follows only if it differs from the one read
      // above; dragging the thumb within one row repaints nothing.
      m_idTopLeftCache.row = -1;
      if (GetTopleftNonFixedCell() != topLeft) {
        CRect rect = client;
        rect.top = GetFixedRowHeight();
        InvalidateRect(&rect);
      }
      break;
    }
    case SB_TOP:
      if (pos > 0) ScrollBy(SB_VERT, 0, pos, TRUE);
      break;
    case SB_BOTTOM:
      if (pos < m_nVScrollMax) ScrollBy(SB_VERT, m_nVScrollMax, pos, TRUE);
      break;
    default:
      break;
  }
  // Called for each scroll code, even when the position did not change.
  if (m_pCallBack) m_pCallBack->OnVScrolled();
}

// Works like OnVScroll on the other axis, with columns in place of rows; a page to the right is a
// plain step in pixels, limited to the maximum.
void CGridCtrl::OnHScroll(UINT nSBCode, UINT)
{
  EndEditing();
  m_TitleTip.Hide();
  m_TipWnd.HideTip();
  const int pos = GetScrollPos32(SB_HORZ);
  const CCellID topLeft = GetTopleftNonFixedCell();
  CRect client;
  GetClientRect(&client);
  const int page = client.Width() - GetFixedColumnWidth();

  switch (nSBCode) {
    case SB_LINELEFT:
      if (pos > 0 && topLeft.col > m_nFixedColCount) {
        // Hidden columns are stepped over, since moving by a width of 0 would leave the grid where
        // it is.
        int col = topLeft.col - 1;
        while (col > m_nFixedColCount && ColWidth(col) <= 0) --col;
        ScrollBy(SB_HORZ, std::max(0, pos - ColWidth(col)), pos, FALSE);
      }
      break;
    case SB_LINERIGHT:
      if (pos < m_nHScrollMax) {
        int col = std::max(topLeft.col, 0);
        while (col < m_nColCount - 1 && ColWidth(col) <= 0) ++col;
        const int step = col < m_nColCount ? ColWidth(col) : 0;
        ScrollBy(SB_HORZ, std::min(m_nHScrollMax, pos + step), pos, FALSE);
      }
      break;
    case SB_PAGELEFT:
      if (pos > 0) ScrollBy(SB_HORZ, std::max(0, pos - page), pos, FALSE);
      break;
    case SB_PAGERIGHT:
      if (pos < m_nHScrollMax) ScrollBy(SB_HORZ, std::min(m_nHScrollMax, pos + page), pos, FALSE);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // As in the vertical case, the repaint depends on whether the first visible column changed.
      m_idTopLeftCache.row = -1;
      if (GetTopleftNonFixedCell() != topLeft) {
        CRect rect = client;
        rect.left = GetFixedColumnWidth();
        InvalidateRect(&rect);
      }
      break;
    }
    case SB_LEFT:
      if (pos > 0) ScrollBy(SB_HORZ, 0, pos, TRUE);
      break;
    case SB_RIGHT:
      if (pos < m_nHScrollMax) ScrollBy(SB_HORZ, m_nHScrollMax, pos, TRUE);
      break;
    default:
      break;
  }
  if (m_pCallBack) m_pCallBack->OnHScrolled();
}
