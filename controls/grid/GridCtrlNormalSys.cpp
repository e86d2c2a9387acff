/*
 * Keeps horizontal cell spans in a map from first cell to column count and paints them over the
 * report grid. A full paint lets the base draw everything and then lays the spans on top; a
 * single-cell redraw looks for a span covering the cell and repaints it whole. Both take the
 * rectangle from GetSpanRect and end in DrawSpan. Changing a span alters just the map, so the
 * caller has to trigger the repaint. The remaining methods fit column widths, translate between
 * rows and their sort positions, and invalidate a row.
 */
#include "controls/grid/GridCtrlNormalSys.h"


#include "controls/grid/MemPartDC.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

IMPLEMENT_DYNCREATE(CGridCtrlNormalSys, CGridCtrlSys)

CGridCtrlNormalSys::CGridCtrlNormalSys(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : TGridNormal<CGridCtrlSys>(nRows, nCols, nFixedRows, nFixedCols)
{
}

CGridCtrlNormalSys::~CGridCtrlNormalSys() = default;

// ---- spans ----

void CGridCtrlNormalSys::SetCellSpan(int nRow, int nCol, int nSpan)
{
  // Counts below 2 are never stored, so a 0 from GetCellSpan clearly means that no span starts
  // there. The cell is not checked against the grid's size.
  if (nSpan > 1)
    m_Spans[CCellID(nRow, nCol)] = nSpan;
  else
    m_Spans.erase(CCellID(nRow, nCol));
}

int CGridCtrlNormalSys::GetCellSpan(int nRow, int nCol) const
{
  auto it = m_Spans.find(CCellID(nRow, nCol));
  return it == m_Spans.end() ? 0 : it->second;
}

BOOL CGridCtrlNormalSys::GetSpanCellOrigin(int nRow, int nCol, CPoint* pPoint)
{
  if (!IsValid(nRow, nCol) || !pPoint) return FALSE;
  const bool fixedRow = nRow < m_nFixedRowCount;
  const bool fixedCol = nCol < m_nFixedColCount;
  CCellID topLeft;
  if (!(fixedRow && fixedCol)) topLeft = GetTopleftNonFixedCell();
  if (m_nFixedColCount > 0 && ((!fixedRow && nRow < topLeft.row) || (!fixedCol && nCol < topLeft.col))) return FALSE;
  int x = 0;
  if (fixedCol) {
    for (int col = 0; col < nCol; ++col) x += GetColumnWidth(col);
  } else {
    x = GetFixedColumnWidth();
    // The subtracting branch is reached just in grids without fixed columns, as the test above
    // refuses such cells otherwise. With top-left column 3, columns 50 wide and nCol 1, x becomes
    // -100, left of the client area.
    if (nCol >= topLeft.col)
      for (int col = topLeft.col; col < nCol; ++col) x += GetColumnWidth(col);
    else
      for (int col = nCol; col < topLeft.col; ++col) x -= GetColumnWidth(col);
  }
  int y = 0;
  if (fixedRow) {
    for (int row = 0; row < nRow; ++row) y += GetRowHeight(row);
  } else {
    y = GetFixedRowHeight();
    for (int row = topLeft.row; row < nRow; ++row) y += GetRowHeight(row);
  }
  *pPoint = CPoint(x, y);
  return TRUE;
}

BOOL CGridCtrlNormalSys::GetSpanCellRect(int nRow, int nCol, CRect* pRect)
{
  CPoint origin;
  if (!pRect || !GetSpanCellOrigin(nRow, nCol, &origin)) return FALSE;
  *pRect = CRect(origin.x, origin.y, origin.x + GetColumnWidth(nCol) - 1, origin.y + GetRowHeight(nRow) - 1);
  return TRUE;
}

// Columns whose GetCellRect fails are skipped: the first that succeeds gives left, top and bottom,
// the last gives right. For a span of 3 from column 2 with column 2 out of view, the result covers
// columns 3 and 4.
CRect CGridCtrlNormalSys::GetSpanRect(int nRow, int nCol, int nSpan)
{
  CRect span(0, 0, 0, 0);
  bool first = true;
  for (int col = nCol; col < nCol + nSpan; ++col) {
    CRect rc;
    if (!GetCellRect(nRow, col, &rc)) continue;
    if (first) {
      span = rc;
      first = false;
    } else {
      span.right = rc.right;
    }
  }
  return span;
}

void CGridCtrlNormalSys::DrawSpan(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
  if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->Draw(pDC, nRow, nCol, rect, TRUE);
  if (nRow < m_nFixedRowCount || nCol < m_nFixedColCount) return;
  CPen pen(PS_SOLID, 0, m_crGridLineColour);
  CPen* old = pDC->SelectObject(&pen);
  if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
    pDC->MoveTo(rect.left, rect.bottom);
    // LineTo leaves out its end point, so the extra 1 gets the corner pixel painted.
    pDC->LineTo(rect.right + 1, rect.bottom);
  }
  if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom + 1);
  }
  // The pen must be out of the DC before its destructor deletes it.
  pDC->SelectObject(old);
}

void CGridCtrlNormalSys::OnDraw(CDC* pDC)
{
  // The base goes first, since it draws the covered cells one by one and would otherwise paint
  // over the spans.
  CGridCtrlSys::OnDraw(pDC);
  if (!pDC) return;
  for (const auto& [id, span] : m_Spans) {
    const CRect rect = GetSpanRect(id.row, id.col, span);
    if (!rect.IsRectEmpty()) DrawSpan(pDC, id.row, id.col, rect);
  }
}

BOOL CGridCtrlNormalSys::RedrawCell(int nRow, int nCol, CDC* pDC, BOOL bErase)
{
  // A span at row 5, column 2 with count 3 matches columns 2 to 4 of that row, so redrawing any
  // covered cell repaints the whole span.
  auto found = std::find_if(m_Spans.begin(), m_Spans.end(), [&](const auto& entry) {
    return entry.first.row == nRow && nCol >= entry.first.col && nCol < entry.first.col + entry.second;
  });
  if (found == m_Spans.end()) return CGridCtrlSys::RedrawCell(nRow, nCol, pDC, bErase);
  const CRect rect = GetSpanRect(found->first.row, found->first.col, found->second);
  if (rect.IsRectEmpty()) return TRUE;
  // Declared out here so that a DC made below lives until the drawing is done.
  std::unique_ptr<CClientDC> own;
  if (!pDC && GetSafeHwnd()) {
    own = std::make_unique<CClientDC>(this);
    pDC = own->GetSafeHdc() ? own.get() : nullptr;
  }
  if (!pDC) return TRUE;
  if (m_bDoubleBuffer && bErase) {
    // DrawSpan puts grid lines on rect.right and rect.bottom, which a rectangle's area leaves out;
    // the margin keeps them inside the buffered part.
    CRect around = rect;
    around.InflateRect(2, 2);
    // The part DC copies itself to the window when it goes.
    CMemPartDC part(pDC, &around);
    DrawSpan(&part, found->first.row, found->first.col, rect);
  } else {
    DrawSpan(pDC, found->first.row, found->first.col, rect);
  }
  return TRUE;
}

// ---- fitting, order, invalidation ----

void CGridCtrlNormalSys::ExpandColumnsByWeights(std::vector<int> weights)
{
  if (m_nColCount <= 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  const int k = (int)weights.size();
  // Fewer columns than weights: equal parts. Otherwise the weights of the columns there are, not whole
  // rounds of the list: whole rounds put the last columns of a count that is no multiple of the list
  // (5 columns of weights 1, 2) past the right edge with the bar off, their values never to be seen (a
  // plainly wrong result).
  long long total = 0;
  // Five columns with weights 1, 2 total 1+2+1+2+1 = 7, so a client width of 700 gives 100, 200,
  // 100, 200, 100.
  for (int col = 0; k > 0 && m_nColCount >= k && col < m_nColCount; ++col) total += weights[col % k];
  CRect client;
  GetClientRect(&client);
  // Also catches an empty list and weights summing to zero or less, so the other branch never
  // divides by zero or takes a remainder by k = 0.
  if (total < 1) {
    std::vector<UINT> widths((size_t)m_nColCount);
    FitEqually(widths, client.Width());
    for (int col = 0; col < m_nColCount; ++col) SetColWidthRaw(col, (int)widths[col]);
  } else {
    for (int col = 0; col < m_nColCount; ++col)
      SetColWidthRaw(col, (int)((long long)client.Width() * weights[col % k] / total));
  }
  Refresh();
  ResetScrollBars();
}

// The inverse of GetOrderedRow: with the order 2, 0, 1, row 0 is found at position 1, and position
// 1 gives row 0. On failure both leave -1 in the output.
BOOL CGridCtrlNormalSys::FindRowInOrder(int nRow, int* pPos) const
{
  if (!pPos) return FALSE;
  *pPos = -1;
  auto it = std::find(m_arRowOrder.begin(), m_arRowOrder.end(), nRow);
  if (it == m_arRowOrder.end()) return FALSE;
  *pPos = (int)(it - m_arRowOrder.begin());
  return TRUE;
}

BOOL CGridCtrlNormalSys::GetOrderedRow(int nPos, int* pRow) const
{
  if (!pRow) return FALSE;
  *pRow = -1;
  if (nPos < 0 || nPos >= (int)m_arRowOrder.size()) return FALSE;
  *pRow = m_arRowOrder[nPos];
  return TRUE;
}

void CGridCtrlNormalSys::InvalidateRow(int nRow)
{
  CRect cell;
  int col = 0;
  while (col < m_nColCount && !GetCellRect(nRow, col, &cell)) ++col;
  // No column of the row has a rectangle, or the row has no height: there is nothing to repaint.
  if (col >= m_nColCount || cell.Height() <= 0) return;
  CRect client;
  GetClientRect(&client);
  // The cells of a row share top and bottom, so the first one found is enough. The extra 1 takes
  // in the pixel line at cell.bottom, which InvalidateRect would leave out.
  CRect band(client.left, cell.top, client.right, cell.bottom + 1);
  InvalidateRect(&band, TRUE);
}
