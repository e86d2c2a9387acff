/*
 * Files a copy of each non-empty star rectangle under the cells it touches, in two passes: the
 * first finds the bounding box that sizes the row-major cell array, the second fills it. Look-ups
 * read those copies, so a change in the map shows only after MarkStale.
 */
#include "ioview/starry/StarHitGrid.h"

#include <algorithm>

void CStarHitGrid::Rebuild(const std::map<CMerch*, CRect>& stars)
{
  m_bStale = false;
  m_aCells.clear();
  m_iCols = m_iRows = 0;
  m_rcBounds.SetRectEmpty();
  bool first = true;
  for (const auto& [merch, rc] : stars) {
    if (rc.IsRectEmpty()) continue;
    if (first) {
      m_rcBounds = rc;
      first = false;
    } else {
      m_rcBounds.left = std::min(m_rcBounds.left, rc.left);
      m_rcBounds.top = std::min(m_rcBounds.top, rc.top);
      m_rcBounds.right = std::max(m_rcBounds.right, rc.right);
      m_rcBounds.bottom = std::max(m_rcBounds.bottom, rc.bottom);
    }
  }
  if (first) return;
  // Rounded up so that a partial last cell exists: 50 pixels give (50 + 23) / 24 = 3 columns.
  m_iCols = (m_rcBounds.Width() + kCellSize - 1) / kCellSize;
  m_iRows = (m_rcBounds.Height() + kCellSize - 1) / kCellSize;
  m_aCells.resize((size_t)m_iCols * (size_t)m_iRows);
  for (const auto& [merch, rc] : stars) {
    if (rc.IsRectEmpty()) continue;
    // Cells the rectangle's pixels (right and bottom excluded) fall into.
    const int c0 = (rc.left - m_rcBounds.left) / kCellSize, c1 = (rc.right - 1 - m_rcBounds.left) / kCellSize;
    const int r0 = (rc.top - m_rcBounds.top) / kCellSize, r1 = (rc.bottom - 1 - m_rcBounds.top) / kCellSize;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) m_aCells[(size_t)r * (size_t)m_iCols + (size_t)c].push_back(T_Entry{merch, rc});
  }
}

CMerch* CStarHitGrid::Find(const std::map<CMerch*, CRect>& stars, CPoint pt)
{
  if (m_bStale) Rebuild(stars);
  // The box is half open, which also keeps the cell index below inside the array; a grid without
  // stars has no cells and ends here.
  if (m_aCells.empty() || pt.x < m_rcBounds.left || pt.y < m_rcBounds.top || pt.x >= m_rcBounds.right ||
      pt.y >= m_rcBounds.bottom)
    return nullptr;
  const int c = (pt.x - m_rcBounds.left) / kCellSize, r = (pt.y - m_rcBounds.top) / kCellSize;
  for (const T_Entry& e : m_aCells[(size_t)r * (size_t)m_iCols + (size_t)c])
    if (e.rect.PtInRect(pt)) return e.merch;
  return nullptr;
}
