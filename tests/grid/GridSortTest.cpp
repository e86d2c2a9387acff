// Sorting rows by a column: the grid's choice of comparison, text in the Chinese collation, direction,
// refusals, stability, and comparisons that are no strict ordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

const float kNone = FLT_MAX;

struct SortCase
{
  const char* name;
  std::vector<const wchar_t*> texts;  // rows 1.. of the sorted column
  std::vector<float> values;          // their float values (kNone: none)
  int col;                            // sorted column (2 = the column count: refused)
  bool ascending;
  bool accepted;
  std::vector<int> order;  // the original row of each data row afterwards
};

int AlwaysBefore(LPARAM, LPARAM, LPARAM) { return -1; }

class GridSortTest : public ::testing::Test
{
protected:
  void SetUp() override { CGridCtrl::SetCollationLocale(L"zh_CN"); }
  void TearDown() override { CGridCtrl::SetCollationLocale(L""); }

  // One fixed row, column 0 holds each row's original number, column 1 the case's texts and values.
  static void Fill(Fixture& f, const SortCase& c)
  {
    f.Make(300, 300, (int)c.texts.size() + 1, 2, 1, 0);
    for (size_t i = 0; i < c.texts.size(); ++i) {
      const int row = (int)i + 1;
      f.grid.SetItemText(row, 0, CString(std::to_wstring(row).c_str()));
      f.grid.SetItemText(row, 1, c.texts[i]);
      f.grid.GetCell(row, 1)->SetNumValue(c.values.empty() ? kNone : c.values[i]);
      f.grid.SetRowHeight(row, 20 + row);  // heights travel with their rows
    }
  }
  static std::vector<int> Order(Fixture& f)
  {
    std::vector<int> out;
    for (int row = 1; row < f.grid.GetRowCount(); ++row) {
      const int original = std::stoi(std::wstring(f.grid.GetItemText(row, 0).GetString()));
      EXPECT_EQ(f.grid.GetRowHeight(row), 20 + original);
      out.push_back(original);
    }
    return out;
  }

  Fixture f;
};

TEST_F(GridSortTest, Cases)
{
  const SortCase cases[] = {
      {"numeric, chosen from row 1; rows without a value last", {L"b", L"a", L"c", L"d"}, {3.5f, kNone, -1.0f, 2.0f},
       1, true, true, {3, 4, 1, 2}},
      {"numeric descending", {L"", L"", L""}, {1.0f, 3.0f, 2.0f}, 1, false, true, {2, 3, 1}},
      {"text when row 1 has no value", {L"20", L"3", L"100"}, {kNone, 5.0f, 1.0f}, 1, true, true, {3, 1, 2}},
      {"Chinese text in the collation", {L"中国", L"北京", L"阿里", L"上海"}, {}, 1, true, true, {3, 2, 4, 1}},
      {"Chinese text descending", {L"中国", L"北京", L"阿里", L"上海"}, {}, 1, false, true, {1, 4, 2, 3}},
      {"two data rows already in order stay", {L"a", L"b"}, {}, 1, true, true, {1, 2}},
      {"two data rows swap when the first is greater", {L"b", L"a"}, {}, 1, true, true, {2, 1}},
      {"equal rows keep their order", {L"x", L"y", L"x", L"x"}, {}, 1, true, true, {1, 3, 4, 2}},
      {"equal rows keep their order descending", {L"x", L"y", L"x", L"x"}, {}, 1, false, true, {2, 1, 3, 4}},
      {"column equal to the column count is refused", {L"b", L"a"}, {}, 2, true, false, {1, 2}},
      {"one data row is no range", {L"a"}, {}, 1, true, false, {1}},
  };
  for (const SortCase& c : cases) {
    Fixture f;
    Fill(f, c);
    f.grid.SetFocusCell(1, 1);
    f.grid.SetSelectedRange(1, 0, 1, 1);
    EXPECT_EQ(f.grid.SortItems(c.col, c.ascending) != FALSE, c.accepted) << c.name;
    EXPECT_EQ(Order(f), c.order) << c.name;
    // Every sort, refused or not, leaves no stale focus or selection.
    EXPECT_EQ(f.grid.GetFocusCell(), CCellID(-1, -1)) << c.name;
    EXPECT_EQ(f.grid.GetSelectedCount(), 0) << c.name;
  }
}

TEST_F(GridSortTest, ChoiceOfComparisonIsKept)
{
  const SortCase numeric{"", {L"1", L"2"}, {2.0f, 1.0f}, 1, true, true, {}};
  Fill(f, numeric);
  f.grid.SortItems(1, TRUE);
  EXPECT_EQ(f.grid.GetCompareFunction(), &CGridCtrl::CompareCellValue);
  f.grid.GetCell(1, 1)->SetNumValue(kNone);
  f.grid.SortItems(1, TRUE);
  EXPECT_EQ(f.grid.GetCompareFunction(), &CGridCtrl::CompareCellText);
}

// A comparison that answers "before" for every pair is no ordering at all; the sort still ends within its
// rows and keeps every row.
TEST_F(GridSortTest, ComparisonWithoutOrderingStaysInBounds)
{
  std::vector<const wchar_t*> texts(50, L"t");
  const SortCase c{"", texts, {}, 1, true, true, {}};
  Fill(f, c);
  for (BOOL ascending : {TRUE, FALSE}) {
    ASSERT_TRUE(f.grid.SortItems(AlwaysBefore, 1, ascending, 0));
    std::vector<int> order = Order(f);
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i + 1);
  }
}

TEST_F(GridSortTest, VirtualSortMovesOnlyTheRowOrder)
{
  f.Make(300, 300, 0, 0, 0, 0);
  f.grid.SetVirtualMode(TRUE);
  f.grid.SetRowCount(6);
  f.grid.SetColumnCount(3);
  f.grid.SetFixedRowCount(1);
  EXPECT_FALSE(f.grid.SortItems(1, TRUE));  // no row comparison: nothing happens
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  const int keys[] = {0, 7, 3, 7, 1, 3};
  CGridCtrl* sorting = nullptr;
  int column = -1;
  f.grid.SetCompareFunction(GridVirtualCompare([&](int a, int b) {
    sorting = CGridCtrl::GetSortingGrid();
    column = sorting ? sorting->GetDragColumn() : -1;
    return keys[a] < keys[b];
  }));
  ASSERT_TRUE(f.grid.SortItems(2, TRUE));
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 4, 2, 5, 1, 3}));
  EXPECT_EQ(sorting, &f.grid);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(CGridCtrl::GetSortingGrid(), nullptr);
  ASSERT_TRUE(f.grid.SortItems(2, FALSE));
  EXPECT_EQ(f.grid.GetRowOrder(), (std::vector<int>{0, 1, 3, 2, 5, 4}));

  f.grid.SetCompareFunction(GridVirtualCompare([](int, int) { return true; }));
  ASSERT_TRUE(f.grid.SortItems(2, TRUE));
  std::vector<int> order = f.grid.GetRowOrder();
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(GridSortTest, ResortOnlyWhileAutoResortIsOn)
{
  const SortCase c{"", {L"b", L"c", L"a"}, {}, 1, true, true, {}};
  Fill(f, c);
  f.grid.SetSortColumn(1);
  f.grid.SetSortAscending(TRUE);
  f.grid.ResortBySortColumn();
  EXPECT_EQ(Order(f), (std::vector<int>{1, 2, 3}));
  f.grid.SetRowNumbering(TRUE);  // the auto-resort flag
  f.grid.ResortBySortColumn();
  EXPECT_EQ(Order(f), (std::vector<int>{3, 1, 2}));
  EXPECT_FALSE(IsWaitCursorShown());
}

}  // namespace
