#pragma once
// CGridCtrlNormal: a plain grid whose virtual-mode cells are all drawn by one shared cell of the default
// cell class: every lookup copies the filled virtual cell into it, so the class the view chose draws, and
// the view may set per-cell drawing options on it while it answers the display request.
// TGridNormal holds what it shares with CGridCtrlNormalSys: the shared cell, the lookup, and the scrolling
// and row-order helpers of the virtual grids.
//
// Runs on the UI thread.

#include <memory>
#include <numeric>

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
  // face of the owning view applies (taken as an own colour, the default cell's text colour would stop the
  // value cell's sign colours: rises and falls, their signs hidden, would read alike, a plainly wrong result).
  CGridCellBase* Fill(CGridCtrl* pGrid, CGridCellBase* pSource, int nRow, int nCol) const;

private:
  std::unique_ptr<CGridCellBase> m_pCell;
};

// Scrolling helpers of the virtual grids, over the grid's public operations.
namespace GridNormalOps {
BOOL ClearNonFixedRows(CGridCtrl& grid);
void EnsureCellVisible(CGridCtrl& grid, int nRow, int nCol);
BOOL ScrollCellToTopLeft(CGridCtrl& grid, int nRow, int nCol);
BOOL ScrollCellToBottomRight(CGridCtrl& grid, int nRow, int nCol);
}  // namespace GridNormalOps

// The shared cell and the helpers on top of a grid class (CGridCtrl or CGridCtrlSys).
template <class Base>
class TGridNormal : public Base
{
public:
  TGridNormal(int nRows, int nCols, int nFixedRows, int nFixedCols) : Base(nRows, nCols, nFixedRows, nFixedCols)
  {
    m_SharedCell.Make(this, this->m_pRtcDefault);
  }

  // The base's refusal (a class not derived from CGridCellBase) keeps the shared cell.
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass)
  {
    if (!CGridCtrl::SetDefaultCellType(pRuntimeClass)) return FALSE;
    m_SharedCell.Make(this, pRuntimeClass);
    return TRUE;
  }
  CGridCellBase* GetCell(int nRow, int nCol) const override
  {
    CGridCellBase* cell = CGridCtrl::GetCell(nRow, nCol);
    if (!cell || !this->m_bVirtualMode) return cell;
    return m_SharedCell.Fill(const_cast<TGridNormal*>(this), cell, nRow, nCol);
  }
  // The cell every virtual cell is drawn with; views set their per-cell drawing options on it while
  // they answer the display request (CopyFrom leaves those alone).
  CGridCellBase* GetSharedCell() const { return m_SharedCell.Get(); }

  BOOL ClearNonFixedRows() { return GridNormalOps::ClearNonFixedRows(*this); }
  void EnsureCellVisible(int nRow, int nCol) { GridNormalOps::EnsureCellVisible(*this, nRow, nCol); }
  void EnsureCellVisible(const CCellID& cell) { EnsureCellVisible(cell.row, cell.col); }
  BOOL ScrollCellToTopLeft(int nRow, int nCol) { return GridNormalOps::ScrollCellToTopLeft(*this, nRow, nCol); }
  BOOL ScrollCellToTopLeft(const CCellID& cell) { return ScrollCellToTopLeft(cell.row, cell.col); }
  BOOL ScrollCellToBottomRight(int nRow, int nCol) { return GridNormalOps::ScrollCellToBottomRight(*this, nRow, nCol); }
  BOOL ScrollCellToBottomRight(const CCellID& cell) { return ScrollCellToBottomRight(cell.row, cell.col); }
  // One row-order entry per row, entry i holding i.
  void ResetRowOrder()
  {
    this->m_arRowOrder.resize((size_t)this->m_nRowCount);
    std::iota(this->m_arRowOrder.begin(), this->m_arRowOrder.end(), 0);
  }

private:
  CGridSharedCell m_SharedCell;
};

class CGridCtrlNormal : public TGridNormal<CGridCtrl>
{
  DECLARE_DYNCREATE(CGridCtrlNormal)

public:
  CGridCtrlNormal(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlNormal() override;

  // Partly visible cells always count.
  CCellRange GetVisibleCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE, BOOL bIncludePartial = TRUE)
  {
    return GetVisibleNonFixedCellRange(pRect, bForceRecalculation, TRUE);
  }
};
