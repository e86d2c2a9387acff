#pragma once
// CGridCtrlNormal: a plain grid whose virtual-mode cells are all drawn by one shared cell of the default
// cell class: every lookup copies the filled virtual cell into it, so the class the view chose draws, and
// the view may set per-cell drawing options on it while it answers the display request.
// CGridSharedCell is that shared cell, also used by CGridCtrlNormalSys; GridNormalOps holds the
// scrolling helpers both grids offer.
//
// Runs on the UI thread.

#include <memory>

#include "controls/grid/GridCtrl.h"

// The one cell object a virtual grid draws every cell with. Owned by its grid.
class CGridSharedCell
{
public:
  // A new cell of the class, given the grid; FALSE (the old cell kept) when none can be made.
  BOOL Make(CGridCtrl* pGrid, CRuntimeClass* pClass);
  CGridCellBase* Get() const { return m_pCell.get(); }
  // Copies a looked-up cell into the shared one. A text colour, background or font equal to the default
  // cell's is the grid's fill-in, not the owner's choice: the shared cell keeps "none" for it, so the
  // face of the owning view applies.
  CGridCellBase* Fill(CGridCtrl* pGrid, CGridCellBase* pSource, int nRow, int nCol) const;

private:
  std::unique_ptr<CGridCellBase> m_pCell;
};

// Scrolling and ordering helpers of the virtual grids, over the grid's public operations.
namespace GridNormalOps {
BOOL ClearNonFixedRows(CGridCtrl& grid);
void EnsureCellVisible(CGridCtrl& grid, int nRow, int nCol);
BOOL ScrollCellToTopLeft(CGridCtrl& grid, int nRow, int nCol);
BOOL ScrollCellToBottomRight(CGridCtrl& grid, int nRow, int nCol);
}  // namespace GridNormalOps

class CGridCtrlNormal : public CGridCtrl
{
  DECLARE_DYNCREATE(CGridCtrlNormal)

public:
  CGridCtrlNormal(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlNormal() override;

  // The base's refusal (a class not derived from CGridCellBase) keeps the shared cell.
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  CGridCellBase* GetCell(int nRow, int nCol) const override;
  CGridCellBase* GetSharedCell() const { return m_SharedCell.Get(); }
  CCellRange GetVisibleCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE, BOOL bIncludePartial = TRUE)
  {
    return GetVisibleNonFixedCellRange(pRect, bForceRecalculation, TRUE);
  }
  BOOL ClearNonFixedRows() { return GridNormalOps::ClearNonFixedRows(*this); }
  void EnsureCellVisible(int nRow, int nCol) { GridNormalOps::EnsureCellVisible(*this, nRow, nCol); }
  void EnsureCellVisible(const CCellID& cell) { EnsureCellVisible(cell.row, cell.col); }
  BOOL ScrollCellToTopLeft(int nRow, int nCol) { return GridNormalOps::ScrollCellToTopLeft(*this, nRow, nCol); }
  BOOL ScrollCellToTopLeft(const CCellID& cell) { return ScrollCellToTopLeft(cell.row, cell.col); }
  BOOL ScrollCellToBottomRight(int nRow, int nCol) { return GridNormalOps::ScrollCellToBottomRight(*this, nRow, nCol); }
  BOOL ScrollCellToBottomRight(const CCellID& cell) { return ScrollCellToBottomRight(cell.row, cell.col); }
  void ResetRowOrder();

private:
  CGridSharedCell m_SharedCell;
};
