#pragma once
// CGridCtrlNormalSys: the report grid of the virtual-mode report views. Like CGridCtrlNormal it draws
// every virtual cell with one shared cell of its default cell class (CGridCellSys until the view sets
// CGridCellNormalSys); on top of the report grid it adds horizontal cell spans: a span (row, first
// column, count) draws the first cell over the columns it covers, with its grid lines along the whole
// span. Spans stay until they are removed; changes of rows and columns leave them alone, and a span draws
// over those of its columns the grid has.
//
// Runs on the UI thread.

#include <map>
#include <vector>

#include "controls/grid/GridCtrlNormal.h"
#include "controls/grid/GridCtrlSys.h"

class CGridCtrlNormalSys : public TGridNormal<CGridCtrlSys>
{
  DECLARE_DYNCREATE(CGridCtrlNormalSys)

public:
  CGridCtrlNormalSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlNormalSys() override;

  CCellRange GetVisibleCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE, BOOL bIncludePartial = TRUE)
  {
    return GetVisibleNonFixedCellRange(pRect, bForceRecalculation, bIncludePartial);
  }

  // ---- spans ----
  // nSpan above 1 sets (or replaces) the span of (nRow, nCol); 1 or less removes it.
  void SetCellSpan(int nRow, int nCol, int nSpan);
  // The span's column count, 0 when (nRow, nCol) starts none.
  int GetCellSpan(int nRow, int nCol) const;
  size_t GetSpanCount() const { return m_Spans.size(); }
  BOOL GetSpanCellRect(int nRow, int nCol, CRect* pRect);
  BOOL GetSpanCellOrigin(int nRow, int nCol, CPoint* pPoint);
  // The rectangle a span covers on screen; empty when none of its cells is visible.
  CRect GetSpanRect(int nRow, int nCol, int nSpan);

  // Widths in proportion to the weights, repeated over the columns (column j takes weight j mod k).
  void ExpandColumnsByWeights(std::vector<int> weights);
  BOOL FindRowInOrder(int nRow, int* pPos) const;
  BOOL GetOrderedRow(int nPos, int* pRow) const;
  // Invalidates the whole band of one row, across the client area.
  void InvalidateRow(int nRow);

  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr, BOOL bErase = TRUE) override;
  void OnDraw(CDC* pDC) override;

private:
  // Draws one span over its rectangle, with its grid lines for a non-fixed span.
  void DrawSpan(CDC* pDC, int nRow, int nCol, const CRect& rect);

  std::map<CCellID, int> m_Spans;
};
