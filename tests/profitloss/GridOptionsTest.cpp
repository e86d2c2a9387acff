// The grid options the calculator's grids set: E (a cell's grid lines on its first column and row of pixels), F
// (inserted and auto-sized rows take the default cell's height) and I (a click starts a row or a column
// selection from the clicked cell).

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "controls/grid/GridCtrl.h"
#include "platform/gui/Wnd.h"

namespace {

class GridOptionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 300), &owner, 100, WS_CHILD | WS_VISIBLE));
    grid.SetTextBkColor(RGB(255, 255, 255));
    grid.SetGridBkColor(RGB(255, 255, 255));
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(4);
    for (int col = 0; col < 4; ++col) grid.SetColumnWidth(col, 60);
    grid.SetDefCellHeight(40);
  }
  int InsertRows(int count)
  {
    int last = -1;
    for (int i = 0; i < count; ++i) last = grid.InsertRow(L"x");
    return last;
  }

  CWnd owner;
  CGridCtrl grid;
};

TEST_F(GridOptionsTest, OptionFGivesInsertedAndAutoSizedRowsTheDefaultHeight)
{
  for (int f : {0, 1}) {
    grid.SetOptionF(f);
    const int row = InsertRows(1);
    ASSERT_GT(row, 0);
    if (f)
      EXPECT_EQ(grid.GetRowHeight(row), 40);
    else
      EXPECT_LT(grid.GetRowHeight(row), 40);
    grid.SetRowHeight(row, 70);
    grid.AutoSizeRows();
    if (f)
      EXPECT_EQ(grid.GetRowHeight(row), 40);
    else
      EXPECT_LT(grid.GetRowHeight(row), 40);
    grid.DeleteRow(row);
  }
}

TEST_F(GridOptionsTest, OptionEDrawsTheLinesOnTheCellsFirstPixels)
{
  InsertRows(3);
  grid.SetGridLines(GVL_BOTH);
  owner.ShowWindow(SW_SHOWNA);
  for (int e : {0, 1}) {
    grid.SetOptionE(e);
    grid.RedrawWindow();
    const QImage image = grid.GetWidget()->grab().toImage();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    const double ratio = image.devicePixelRatio();
    auto white = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)) == QColor(255, 255, 255); };
    const int midY = cell.CenterPoint().y, midX = cell.CenterPoint().x;
    // The vertical line on the left or the right edge, the horizontal one on the top or the bottom edge.
    EXPECT_EQ(white(cell.left, midY), e == 0) << "E=" << e;
    EXPECT_EQ(white(cell.right, midY), e != 0) << "E=" << e;
    EXPECT_EQ(white(midX, cell.top), e == 0) << "E=" << e;
    EXPECT_EQ(white(midX, cell.bottom), e != 0) << "E=" << e;
  }
}

TEST_F(GridOptionsTest, OptionIStartsARowOrAColumnSelectionFromTheClickedCell)
{
  InsertRows(4);
  grid.SetFixedColumnCount(1);
  owner.ShowWindow(SW_SHOWNA);
  // Which cells a click on (2, 2) selects: that cell, its row, or its column (the data cells of either).
  struct T_Case
  {
    int option;
    bool row, column;
  };
  const T_Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const T_Case& c : cases) {
    grid.SetOptionI(c.option);
    grid.ResetSelectedRange();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
    for (int row = 1; row < grid.GetRowCount(); ++row)
      for (int col = 1; col < grid.GetColumnCount(); ++col) {
        const bool expected = (row == 2 && col == 2) || (c.row && row == 2) || (c.column && col == 2);
        EXPECT_EQ(grid.IsCellSelected(row, col) != FALSE, expected) << "I=" << c.option << " " << row << "," << col;
      }
  }
}

}  // namespace
