#pragma once
// CGridCtrlSys: the report grid nearly every report view, panel and dialog table stands on. Report
// defaults: no grid lines, read-only, whole-row single selection, no title tips, no hiding of rows or
// columns by the mouse, cells of class CGridCellSys. Its background and grid-line colours follow the face
// of the owning window (colours 0 and 14) or the face-scheme store; with own colours on, the background
// set on the grid stays. Columns and rows fit the client area in equal parts.
//
// Runs on the UI thread.

#include "controls/grid/GridCtrl.h"

class CGridCtrlSys : public CGridCtrl
{
  DECLARE_DYNCREATE(CGridCtrlSys)

public:
  CGridCtrlSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlSys() override;

  COLORREF GetGridBkColor() const override;
  COLORREF GetGridLineColor() const override;
  // Equal widths: client width / count each, the pixels left over one each from the first column on.
  // The argument is not used: header columns are fitted too.
  void ExpandColumnsToFit(BOOL bExpandFixed = TRUE) override;
  void ExpandRowsToFit(BOOL bExpandFixed = TRUE) override;

  BOOL GetUseOwnColors() const { return m_bUseOwnColors; }
  void SetUseOwnColors(BOOL bUse) { m_bUseOwnColors = bUse; }
  // The name other views use for the same option.
  void SetKeepFixedCellColor(BOOL bKeep) { SetUseOwnColors(bKeep); }

protected:
  // Sizes count items of extent total in equal parts, the leftover pixels one each from the first.
  static void FitEqually(std::vector<UINT>& sizes, int total);

  BOOL m_bUseOwnColors = FALSE;
};
