// The grid's shape: counts, inserting and deleting rows with the focus cell following, cell classes, the
// state bits of new cells, the selected-cell map, merging and the virtual row order.
#include <gtest/gtest.h>

#include <functional>

#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

// A cell that answers its stored second tip text, as the report cells do.
class OtherCell : public CGridCell
{
  DECLARE_DYNCREATE(OtherCell)

public:
  LPCTSTR GetTipText2() override { return m_strTipText2; }
};
IMPLEMENT_DYNCREATE(OtherCell, CGridCell)

// Each case starts from 10 rows x 4 columns with one fixed row and one fixed column, the focus at (3, 2).
struct FocusCase
{
  const char* name;
  std::function<void(CGridCtrl&)> act;
  int rows;
  int fixedRows;
  CCellID focus;
};

TEST(GridStructure, RowOperationsKeepTheFocusCellInStep)
{
  const FocusCase cases[] = {
      {"insert at the focus row moves the focus down", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRow(L"new", 3), 3); }, 11,
       1, CCellID(4, 2)},
      {"insert at the first non-fixed row", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRow(L"new", 1), 1); }, 11, 1,
       CCellID(4, 2)},
      {"insert below the focus leaves it", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRow(L"new", 5), 5); }, 11, 1,
       CCellID(3, 2)},
      {"append", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRowFast(L"new"), 10); }, 11, 1, CCellID(3, 2)},
      {"fast insert into the fixed rows is refused", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRowFast(L"x", 0), -1); },
       10, 1, CCellID(3, 2)},
      {"insert at the row count is refused", [](CGridCtrl& g) { EXPECT_EQ(g.InsertRow(L"x", 10), -1); }, 10, 1,
       CCellID(3, 2)},
      {"delete the focus row clears the focus", [](CGridCtrl& g) { EXPECT_TRUE(g.DeleteRow(3)); }, 9, 1,
       CCellID(-1, -1)},
      {"delete above the focus moves it up", [](CGridCtrl& g) { EXPECT_TRUE(g.DeleteRow(1)); }, 9, 1, CCellID(2, 2)},
      {"delete a fixed row lowers the fixed count", [](CGridCtrl& g) { EXPECT_TRUE(g.DeleteRow(0)); }, 9, 0,
       CCellID(2, 2)},
      {"delete outside the grid is refused", [](CGridCtrl& g) { EXPECT_FALSE(g.DeleteRow(10)); }, 10, 1,
       CCellID(3, 2)},
      {"row count below the focus clears it", [](CGridCtrl& g) { EXPECT_TRUE(g.SetRowCount(3)); }, 3, 1,
       CCellID(-1, -1)},
      {"row count 0 leaves no fixed rows", [](CGridCtrl& g) { EXPECT_TRUE(g.SetRowCount(0)); }, 0, 0,
       CCellID(-1, -1)},
      {"non-fixed rows deleted", [](CGridCtrl& g) { EXPECT_TRUE(g.DeleteNonFixedRows()); }, 1, 1, CCellID(-1, -1)},
      {"fixed rows over the focus row", [](CGridCtrl& g) { EXPECT_TRUE(g.SetFixedRowCount(4)); }, 10, 4,
       CCellID(-1, -1)},
      {"more fixed rows than rows grows the grid", [](CGridCtrl& g) { EXPECT_TRUE(g.SetFixedRowCount(12)); }, 12, 12,
       CCellID(-1, -1)},
  };
  for (const FocusCase& c : cases) {
    Fixture f;
    f.Make(300, 300, 10, 4, 1, 1);
    for (int row = 0; row < 10; ++row) f.grid.SetItemText(row, 0, CString(std::to_wstring(row).c_str()));
    f.grid.SetFocusCell(3, 2);
    c.act(f.grid);
    EXPECT_EQ(f.grid.GetRowCount(), c.rows) << c.name;
    EXPECT_EQ(f.grid.GetFixedRowCount(), c.fixedRows) << c.name;
    EXPECT_EQ(f.grid.GetFocusCell(), c.focus) << c.name;
    // The focus bit sits on the focus cell only.
    for (int row = 0; row < f.grid.GetRowCount(); ++row)
      for (int col = 0; col < f.grid.GetColumnCount(); ++col)
        EXPECT_EQ((f.grid.GetItemState(row, col) & GVIS_FOCUSED) != 0, CCellID(row, col) == c.focus)
            << c.name << " at " << row << "," << col;
  }
}

TEST(GridStructure, RowsMoveWithTheirCells)
{
  Fixture f;
  f.Make(300, 300, 5, 2, 1, 0);
  for (int row = 0; row < 5; ++row) f.grid.SetItemText(row, 1, CString(std::to_wstring(row).c_str()));
  f.grid.InsertRow(L"head", 2);
  f.grid.DeleteRow(4);
  const wchar_t* expected[] = {L"0", L"1", L"", L"2", L"4"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(f.grid.GetItemText(row, 1), CString(expected[row])) << row;
  EXPECT_EQ(f.grid.GetItemText(2, 0), CString(L"head"));
}

TEST(GridStructure, DeleteNonFixedRowsOnOnlyFixedRowsChangesNothing)
{
  Fixture f;
  f.Make(300, 300, 2, 3, 2, 0);
  f.grid.SetItemText(1, 1, L"keep");
  EXPECT_TRUE(f.grid.DeleteNonFixedRows());
  EXPECT_EQ(f.grid.GetRowCount(), 2);
  EXPECT_EQ(f.grid.GetItemText(1, 1), CString(L"keep"));
}

TEST(GridStructure, NewCellsCarryTheFixedBits)
{
  Fixture f;
  f.Make(300, 300, 3, 3, 1, 1);
  EXPECT_EQ(f.grid.GetItemState(0, 0) & 0x70, GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
  EXPECT_EQ(f.grid.GetItemState(0, 2) & 0x70, GVIS_FIXED | GVIS_FIXEDROW);
  EXPECT_EQ(f.grid.GetItemState(2, 0) & 0x70, GVIS_FIXED | GVIS_FIXEDCOL);
  EXPECT_EQ(f.grid.GetItemState(2, 2) & 0x70, 0u);
  EXPECT_TRUE(f.grid.GetItemState(2, 2) & GVIS_READONLY);
  // Rows that stop being fixed lose the bits and their own colours.
  f.grid.SetItemBkColour(0, 2, RGB(1, 2, 3));
  f.grid.SetFixedRowCount(0);
  EXPECT_EQ(f.grid.GetItemState(0, 2) & 0x70, 0u);
  EXPECT_EQ(f.grid.GetItemBkColour(0, 2), 0xFF000000u);
  EXPECT_EQ(f.grid.GetItemState(0, 0) & 0x70, GVIS_FIXED | GVIS_FIXEDCOL);
}

TEST(GridStructure, CellTypes)
{
  Fixture f;
  f.Make(300, 300, 3, 3, 1, 1);
  CGridCellBase* before = f.grid.GetCell(1, 1);
  EXPECT_TRUE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCell)));
  EXPECT_EQ(f.grid.GetCell(1, 1), before);  // the same class keeps the same object

  f.grid.SetItemText(1, 1, L"kept");
  f.grid.GetCell(1, 1)->SetTipText2(L"second");
  EXPECT_TRUE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(OtherCell)));
  CGridCellBase* after = f.grid.GetCell(1, 1);
  EXPECT_TRUE(after->IsKindOf(RUNTIME_CLASS(OtherCell)));
  EXPECT_EQ(CString(after->GetText()), CString(L"kept"));
  // An ordinary cell answers its text as its tips, and the copy takes what the cell answers.
  EXPECT_EQ(CString(after->GetTipText2()), CString(L"kept"));

  EXPECT_FALSE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(f.grid.SetCellType(5, 1, RUNTIME_CLASS(CGridCell)));
  EXPECT_FALSE(f.grid.SetDefaultCellType(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(f.grid.SetDefaultCellType(RUNTIME_CLASS(OtherCell)));
  f.grid.InsertRow(L"x");
  EXPECT_TRUE(f.grid.GetCell(3, 2)->IsKindOf(RUNTIME_CLASS(OtherCell)));
}

TEST(GridStructure, ColumnCountRestoresTheNaturalOrder)
{
  Fixture f;
  f.Make(300, 300, 3, 3, 1, 0);
  f.grid.SetItemText(1, 0, L"a");
  f.grid.SetItemText(1, 2, L"c");
  f.grid.m_arColOrder = {2, 1, 0};  // as a column drag leaves it
  EXPECT_EQ(f.grid.GetItemText(1, 0), CString(L"c"));
  f.grid.SetColumnCount(4);
  EXPECT_EQ(f.grid.GetColOrder(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(f.grid.GetItemText(1, 0), CString(L"a"));
}

TEST(GridStructure, SetItemTextOnTheSortColumnDropsTheSortMark)
{
  Fixture f;
  f.Make(300, 300, 4, 3, 1, 0);
  f.grid.SetSortColumn(1);
  f.grid.SetItemText(2, 2, L"other column");
  EXPECT_EQ(f.grid.GetSortColumn(), 1);
  f.grid.SetItemText(2, 1, L"sorted column");
  EXPECT_EQ(f.grid.GetSortColumn(), -1);
  EXPECT_TRUE(f.grid.GetModified(2, 1));
  f.grid.SetModified(FALSE, -1, -1);
  EXPECT_FALSE(f.grid.GetModified(2, 1));
}

TEST(GridStructure, MergeRefusesBadBlocks)
{
  Fixture f;
  f.Make(300, 300, 6, 6, 1, 1);
  EXPECT_FALSE(f.grid.MergeCells(3, 3, 2, 4));  // reversed rows
  EXPECT_FALSE(f.grid.MergeCells(2, 4, 3, 3));  // reversed columns
  EXPECT_FALSE(f.grid.MergeCells(4, 4, 6, 5));  // past the last row
  EXPECT_FALSE(f.grid.MergeCells(-1, 0, 1, 1));
  ASSERT_TRUE(f.grid.MergeCells(1, 1, 2, 2));
  EXPECT_FALSE(f.grid.MergeCells(2, 2, 3, 3));  // overlaps
  EXPECT_EQ(f.grid.GetMergeOwner(2, 2), CCellID(1, 1));
  EXPECT_EQ(f.grid.GetMergedColumnWidth(2, 2), 100);
  EXPECT_EQ(f.grid.GetMergedRowHeight(1, 1), 40);
  // Unmerging clears the text of every cell of the block, the owner's included.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) f.grid.SetItemText(r, c, L"t");
  f.grid.UnMergeCells(2, 2, 2, 2);  // a covered cell only leaves the block
  EXPECT_EQ(f.grid.GetItemText(2, 2), CString(L"t"));
  EXPECT_FALSE(f.grid.GetCell(2, 2)->IsMergeCovered());
  EXPECT_TRUE(f.grid.GetCell(1, 1)->IsMergeOrigin());
  f.grid.UnMergeCells(1, 1, 1, 1);  // the owner undoes its whole block
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(f.grid.GetItemText(r, c), CString(L"")) << r << "," << c;
      EXPECT_FALSE(f.grid.GetCell(r, c)->IsMergeCovered());
    }
}

// Selected cells are keyed by their full row and column: rows from 65,536 on have their own keys.
TEST(GridStructure, SelectedCellMapKeepsHighRowsApart)
{
  Fixture f;
  f.Make(300, 300, 0, 0, 0, 0);
  f.grid.SetVirtualMode(TRUE);
  f.grid.SetRowCount(70000);
  f.grid.SetColumnCount(3);
  EXPECT_FALSE(f.grid.SetItemState(65536 + 5, 1, GVIS_SELECTED));  // virtual: the map changes, no cell
  EXPECT_TRUE(f.grid.IsCellSelected(65536 + 5, 1));
  EXPECT_FALSE(f.grid.IsCellSelected(5, 1));
  const CCellRange range = f.grid.GetSelectedCellRange();
  EXPECT_EQ(range.GetMinRow(), 65541);
  f.grid.ResetSelectedRange();
  EXPECT_FALSE(f.grid.IsCellSelected(65536 + 5, 1));
}

// In virtual mode the displayed row goes and the stored rows above the one it showed move down by one.
TEST(GridStructure, VirtualDeleteRowAfterASort)
{
  Fixture f;
  f.Make(300, 300, 0, 0, 0, 0);
  f.grid.SetVirtualMode(TRUE);
  f.grid.SetRowCount(6);
  f.grid.SetColumnCount(2);
  f.grid.SetFixedRowCount(1);
  // Stored rows shown in the order 0 | 5 3 1 4 2 (as after a descending sort).
  f.grid.SetCompareFunction(GridVirtualCompare([](int a, int b) {
    const int key[] = {0, 3, 1, 4, 2, 5};
    return key[a] < key[b];
  }));
  ASSERT_TRUE(f.grid.SortItems(0, FALSE));
  ASSERT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 5, 3, 1, 4, 2}));
  ASSERT_TRUE(f.grid.DeleteRow(2));  // displayed row 2 shows stored row 3
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 4, 1, 3, 2}));
  EXPECT_EQ(f.grid.GetRowCount(), 5);
}

TEST(GridStructure, RowOrderMoves)
{
  Fixture f;
  f.Make(300, 300, 0, 0, 0, 0);
  f.grid.SetVirtualMode(TRUE);
  f.grid.SetRowCount(5);
  f.grid.MoveRowOrder(1, 3);
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 2, 3, 1, 4}));
  f.grid.ResetVirtualOrder();
  f.grid.MoveRowOrder(3, 1);
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 1, 3, 2, 4}));
}

TEST(GridStructure, SelectedRowsKeepTheirOrder)
{
  Fixture f;
  f.Make(300, 300, 10, 3, 1, 0);
  f.grid.SetListMode(TRUE);
  auto rows = [&] {
    std::vector<int> out;
    POSITION pos = f.grid.GetFirstSelectedRowPosition();
    while (pos) out.push_back(f.grid.GetNextSelectedRow(pos));
    return out;
  };
  f.grid.SetItemState(5, 0, GVIS_SELECTED);
  f.grid.SetItemState(2, 0, GVIS_SELECTED);
  EXPECT_EQ(rows(), (std::vector<int>{2, 5}));
  f.grid.SetItemState(7, 0, GVIS_SELECTED);
  EXPECT_EQ(rows(), (std::vector<int>{2, 5, 7}));
  f.grid.SetItemState(5, 0, 0);
  EXPECT_EQ(rows(), (std::vector<int>{2, 7}));
}

}  // namespace
