// Virtual mode: cells are asked of the owner (display request -177, stored row and column) or of the cell
// callback, paints and measuring passes are bracketed by cache hints (-113), and the looked-up cell is
// the grid's own.
#include <gtest/gtest.h>

#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

struct VirtualFixture : Fixture
{
  void MakeVirtual(int rows, int cols)
  {
    Make(300, 120, 0, 0, 0, 0);
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(rows);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 50);
    for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, 20);
    owner.requests.clear();
    owner.hints.clear();
  }
};

TEST(GridVirtual, DisplayRequestsAskForTheStoredCell)
{
  VirtualFixture f;
  f.MakeVirtual(10, 4);
  EXPECT_FALSE(f.grid.IsEditable());
  EXPECT_EQ(CString(f.grid.GetCell(3, 2)->GetText()), CString(L"r3c2"));
  f.grid.MoveRowOrder(3, 5);  // displayed row 5 now shows stored row 3
  EXPECT_EQ(CString(f.grid.GetCell(5, 2)->GetText()), CString(L"r3c2"));
  ASSERT_EQ(f.owner.requests.size(), 2u);
  EXPECT_EQ(f.owner.requests[1], CCellID(3, 2));
  // Writes are refused; nothing is stored.
  EXPECT_FALSE(f.grid.SetItemText(5, 2, L"no"));
  EXPECT_EQ(f.grid.GetItemText(5, 2), CString(L"r3c2"));
}

TEST(GridVirtual, LookedUpCellCarriesTheStateBits)
{
  VirtualFixture f;
  f.MakeVirtual(10, 4);
  f.grid.SetFocusCell(2, 2);
  EXPECT_EQ(f.grid.GetCell(2, 2)->GetState() & GVIS_FOCUSED, (DWORD)GVIS_FOCUSED);
  EXPECT_EQ(f.grid.GetCell(0, 2)->GetState() & 0x70, (DWORD)(GVIS_FIXED | GVIS_FIXEDROW));
  EXPECT_EQ(f.grid.GetCell(2, 0)->GetState() & 0x70, (DWORD)(GVIS_FIXED | GVIS_FIXEDCOL));
  f.grid.SetItemState(4, 3, GVIS_SELECTED);
  EXPECT_TRUE(f.grid.GetCell(4, 3)->IsSelected());
}

TEST(GridVirtual, CellCallbackReplacesTheDisplayRequest)
{
  VirtualFixture f;
  f.MakeVirtual(10, 4);
  f.grid.SetCallbackFunc(
      [](T_GridItem* item, LPARAM data) {
        item->strText.Format(L"cb%d.%d.%d", (int)data, item->row, item->col);
        return TRUE;
      },
      7);
  EXPECT_EQ(CString(f.grid.GetCell(1, 1)->GetText()), CString(L"cb7.1.1"));
  EXPECT_TRUE(f.owner.requests.empty());
}

TEST(GridVirtual, PaintIsBracketedByCacheHints)
{
  VirtualFixture f;
  f.MakeVirtual(50, 4);
  f.grid.Invalidate();
  f.Render();
  ASSERT_GE(f.owner.hints.size(), 2u);
  // Client 300 x 120 under one fixed row of 20: rows 1 to 5, columns 1 to 3.
  EXPECT_EQ(f.owner.hints.front(), CCellRange(1, 1, 5, 3));
  EXPECT_EQ(f.owner.hints.back(), CCellRange(-1, -1, -1, -1));
  // Every painted cell was asked for: the fixed ones and the visible data cells.
  bool sawCorner = false, sawLastVisible = false;
  for (const CCellID& id : f.owner.requests) {
    sawCorner |= id == CCellID(0, 0);
    sawLastVisible |= id == CCellID(5, 3);
    EXPECT_LE(id.row, 5);
  }
  EXPECT_TRUE(sawCorner);
  EXPECT_TRUE(sawLastVisible);

  f.owner.hints.clear();
  ASSERT_TRUE(f.grid.AutoSizeColumn(2, GVS_HEADER));
  ASSERT_EQ(f.owner.hints.size(), 2u);
  EXPECT_EQ(f.owner.hints[0], CCellRange(0, 2, 0, 2));
}

// Each grid fills a cell of its own: a cell looked up in one grid stays valid across another grid's
// lookups.
TEST(GridVirtual, EachGridHasItsOwnCell)
{
  VirtualFixture a, b;
  a.MakeVirtual(5, 3);
  b.MakeVirtual(5, 3);
  CGridCellBase* cellA = a.grid.GetCell(1, 1);
  CGridCellBase* cellB = b.grid.GetCell(2, 2);
  EXPECT_NE(cellA, cellB);
  EXPECT_EQ(CString(cellA->GetText()), CString(L"r1c1"));
  EXPECT_EQ(cellA->GetGrid(), &a.grid);
  EXPECT_EQ(cellB->GetGrid(), &b.grid);
}

TEST(GridVirtual, DeleteNonFixedRowsKeepsTheFixedOnes)
{
  VirtualFixture f;
  f.MakeVirtual(8, 3);
  f.grid.SetFocusCell(4, 1);
  EXPECT_TRUE(f.grid.DeleteNonFixedRows());
  EXPECT_EQ(f.grid.GetRowCount(), 1);
  EXPECT_EQ(f.grid.GetRowOrder(), std::vector<int>{0});
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(-1, -1));
  EXPECT_EQ(f.grid.InsertRow(L"x"), 1);
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 1}));
}

}  // namespace
