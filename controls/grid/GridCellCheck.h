#pragma once
// CGridCellCheck: a report cell with a check box at its left edge and its text centred beside it. A
// click in the box flips it; in a grid whose parent listens for check changes (IGridCheckListener), the
// top-left cell's box sets every row below to its state and the parent hears of each changed row.
// CGridCellButton: an ordinary cell drawn as a raised push button.
//
// Runs on the UI thread, with its grid.

#include "controls/grid/GridCell.h"
#include "controls/grid/GridCellSys.h"

// What a window owning a grid of check cells implements to hear of check changes.
class IGridCheckListener
{
public:
  virtual ~IGridCheckListener() = default;
  virtual void OnGridCheckChanged(BOOL bCheck, int nRow, int nCol) = 0;
};

class CGridCellCheck : public CGridCellSys
{
  DECLARE_DYNCREATE(CGridCellCheck)

public:
  CGridCellCheck();
  ~CGridCellCheck() override;

  // Returns the state before; repaints the cell once it has been drawn.
  BOOL SetCheck(BOOL bChecked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  // The box: a square of the scroll-bar width, margin right of the last rectangle's left, centred
  // vertically.
  CRect GetCheckPlacement();

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  void OnClick(CPoint ptCellRelative) override;

private:
  BOOL m_bChecked = FALSE;
  CRect m_rcLast;
};

class CGridCellButton : public CGridCell
{
  DECLARE_DYNCREATE(CGridCellButton)

public:
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  void OnClick(CPoint ptCellRelative) override;
  CRect GetButtonRect() const
  {
    CRect rc = m_rcLast;
    rc.DeflateRect(1, 1);
    return rc;
  }

private:
  CRect m_rcLast;
};
