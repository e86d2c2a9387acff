#pragma once
// Test helper: the columns of a grid row are each at least as wide as the text of the row's cell in them, so
// that no text loses its first or last characters (GrowColumnsToRow, the boards' column rules).

#include <gtest/gtest.h>

#include <functional>

#include "controls/grid/GridCtrl.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"

// Every column that `take` accepts (every column without one).
inline void ExpectRowTextsFit(CGridCtrl& grid, int row, const std::function<bool(int)>& take = {})
{
  CClientDC dc(&grid);
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    if (take && !take(col)) continue;
    CGridCellBase* cell = grid.GetCell(row, col);
    ASSERT_NE(cell, nullptr) << row << "," << col;
    EXPECT_GE(grid.GetColumnWidth(col), cell->GetCellExtent(&dc).cx)
        << row << "," << col << " " << platform::WideToUtf8(cell->GetText());
  }
}
