#pragma once
// CStarHitGrid: the look-up of the scatter chart's hit test. The stars' rectangles are spread over square
// cells covering their bounding box; each cell lists, in the star map's order, the stars whose rectangle
// touches it. A point is looked up in its one cell, whose first star holding the point is the same star a
// walk of the whole map in its order finds first (every star holding the point touches that cell).
//
// Rebuilt as a whole from the star map when it is marked stale (the map changed); a look-up of a stale grid
// rebuilds it first. Runs on the UI thread.

#include <map>
#include <vector>

#include "platform/core/Geometry.h"

class CMerch;

class CStarHitGrid
{
public:
  // Pixels per cell side: a few star diameters, so a cell holds few stars.
  static constexpr int kCellSize = 24;

  void MarkStale() { m_bStale = true; }
  bool IsStale() const { return m_bStale; }
  void Rebuild(const std::map<CMerch*, CRect>& stars);
  // The first star in map order whose rectangle holds the point (right and bottom excluded); null for none.
  CMerch* Find(const std::map<CMerch*, CRect>& stars, CPoint pt);

private:
  struct T_Entry
  {
    CMerch* merch;
    CRect rect;
  };
  bool m_bStale = true;
  CRect m_rcBounds;
  int m_iCols = 0;
  int m_iRows = 0;
  std::vector<std::vector<T_Entry>> m_aCells;
};
