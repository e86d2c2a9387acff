#pragma once
// Mouse input the report tests give the real grid window, through Qt's event path.

#include <QTest>

#include "controls/grid/GridCtrl.h"

namespace reporttest {

// A left click (press and release) in the middle of the header cell of a grid column; false when the column
// has no header cell on screen.
inline bool ClickHeader(CGridCtrl& grid, int col)
{
  CRect cell;
  if (col < 0 || !grid.GetCellRect(0, col, &cell)) return false;
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
  return true;
}

}  // namespace reporttest
