// The special report cells: check boxes and their clicks, composite items and their hit tests, the
// index-scale proportion, and the index and select-buy cells.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/grid/GridCellCheck.h"
#include "controls/grid/GridCellComplex.h"
#include "platform/gui/SystemInfo.h"
#include "tests/grid/ReportTestSupport.h"

using gridtest::CountNear;
using reporttest::ViewColour;

namespace {

using Checks = std::vector<reporttest::ViewOwner::T_Check>;

// Four rows by two columns of 100 x 24 cells, the first row being the header. Column 0 holds a
// check cell in all four rows, the header included, so one box can be tried as a row box and as
// the box that governs the rows below.
struct CheckGrid : reporttest::Fixture<CGridCtrlSys>
{
  CheckGrid()
  {
    Make(300, 120, 4, 2, 1, 0, 100, 24);
    for (int row = 0; row < 4; ++row) {
      // Changing the type puts a new cell in place, so it must come before the text is set and
      // before At() can find a check cell.
      grid.SetCellType(row, 0, RUNTIME_CLASS(CGridCellCheck));
      At(row)->SetText(L"选");
    }
    Render();  // the cells learn their rectangles
  }
  // Gives null for a cell that is not a check cell, and the callers use the result unchecked; only
  // rows 0 to 3 are valid.
  CGridCellCheck* At(int row) { return dynamic_cast<CGridCellCheck*>(grid.GetCell(row, 0)); }
  // Clicks a cell at a point of its check box (or beside it), relative to the cell.
  void Click(int row, bool inBox)
  {
    // The cell and the box are both in grid coordinates, but OnClick takes a point relative to the
    // cell, so the cell's corner is subtracted at the end. A box starting 2 pixels into the cell
    // thus has its centre at x = 2 + half its width.
    const CRect cell = Cell(row, 0);
    const CRect box = At(row)->GetCheckPlacement();
    const CPoint at = inBox ? box.CenterPoint() : CPoint(box.right + 20, box.CenterPoint().y);
    At(row)->OnClick(CPoint(at.x - cell.left, at.y - cell.top));
  }
};

TEST(GridCellCheckTest, SetCheckReturnsThePreviousState)
{
  CheckGrid g;
  EXPECT_FALSE(g.At(1)->SetCheck(TRUE));
  EXPECT_TRUE(g.At(1)->SetCheck(TRUE));
  EXPECT_TRUE(g.At(1)->GetCheck());
  // The box sits at the cell's left edge plus the margin, centred vertically.
  const CRect cell = g.Cell(1, 0), box = g.At(1)->GetCheckPlacement();
  // The box is square, with the width of the scroll bar's arrow bitmap on both sides. The halving
  // is in whole pixels: in a height of 24 a box of 17 leaves 3 pixels above and 4 below.
  const int s = ::GetSystemMetrics(SM_CXHSCROLL);
  EXPECT_EQ(box, CRect(cell.left + 2, cell.top + (cell.Height() - s) / 2, cell.left + 2 + s, cell.top + (cell.Height() - s) / 2 + s));
}

TEST(GridCellCheckTest, Clicks)
{
  struct Case
  {
    const char* name;
    int row;
    bool inBox;
    std::vector<BOOL> states;  // rows 0..3 afterwards
    Checks heard;
  };
  // A click beside the box changes nothing and tells the owner nothing. A row box changes its own
  // row. The header box also sets rows 1 to 3, and the owner hears of those three but not of row
  // 0.
  const Case cases[] = {
      {"text part", 2, false, {FALSE, FALSE, FALSE, FALSE}, {}},
      {"row box", 2, true, {FALSE, FALSE, TRUE, FALSE}, {{TRUE, 2, 0}}},
      {"top-left box", 0, true, {TRUE, TRUE, TRUE, TRUE}, {{TRUE, 1, 0}, {TRUE, 2, 0}, {TRUE, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case starts with clear boxes and an empty list of notifications, so no
    // case sees the clicks of the one before.
    CheckGrid g;
    g.Click(c.row, c.inBox);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(g.At(row)->GetCheck(), c.states[row]) << row;
    EXPECT_EQ(g.owner.checks, c.heard);
  }
}

TEST(GridCellCheckTest, AClickOnTheHeaderBoxThroughTheGridChecksEveryRow)
{
  CheckGrid g;
  const CRect box = g.At(0)->GetCheckPlacement();
  // Unlike Click(), this goes through the grid's widget, so the point stays in grid coordinates
  // and the grid has to find the cell itself. The outcome must equal that of the direct click on
  // the header box.
  QTest::mouseClick(g.grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(box.CenterPoint().x, box.CenterPoint().y));
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(g.At(row)->GetCheck()) << row;
  const Checks heard = {{TRUE, 1, 0}, {TRUE, 2, 0}, {TRUE, 3, 0}};
  EXPECT_EQ(g.owner.checks, heard);
}

TEST(GridCellCheckTest, NarrowCellKeepsATextRectangle)
{
  CheckGrid g;
  // Five pixels cannot hold the margin and the box. The left edge must stop at the right edge, 5,
  // rather than pass it and give a negative width.
  CRect rc(0, 0, 5, 20);
  g.At(1)->GetTextRect(&rc);
  EXPECT_GE(rc.Width(), 0);
  EXPECT_EQ(rc.left, 5);
}

// The text beside the box is written in the face's font 0, not in a font the cell was given.
TEST(GridCellCheckTest, TheTextTakesTheFacesFontWhateverTheCellsFont)
{
  CheckGrid g;
  const CRect box = g.At(1)->GetCheckPlacement();
  const CRect cell = g.Cell(1, 0);
  // The compared area starts at the box's right edge, so only the text part of the cell decides
  // the result.
  const CRect text(box.right, cell.top, cell.right, cell.bottom);
  const QImage plain = g.Render().copy(text.left, text.top, text.Width(), text.Height());
  LOGFONT big = g.owner.GetFaceFont(0);
  // A negative height asks for a character height of 22 pixels; if the cell used this font, the
  // second picture would differ.
  big.lfHeight = -22;
  g.At(1)->SetFont(&big);
  const QImage own = g.Render().copy(text.left, text.top, text.Width(), text.Height());
  EXPECT_TRUE(plain == own);
}

TEST(GridCellCheckTest, CheckedBoxIsDrawn)
{
  CheckGrid g;
  const QImage before = g.Render();
  g.At(1)->SetCheck(TRUE);
  const QImage after = g.Render();
  const CRect box = g.At(1)->GetCheckPlacement();
  // Only the box area is compared, so a change elsewhere in the cell cannot make the test pass.
  EXPECT_FALSE(before.copy(box.left, box.top, box.Width(), box.Height()) == after.copy(box.left, box.top, box.Width(), box.Height()));
}

// One cell 300 pixels wide carries three items with the data 100, 101 and 102. The number of
// columns decides how the items are spaced.
struct ComplexGrid : reporttest::Fixture<CGridCtrlSys>
{
  explicit ComplexGrid(int columns)
  {
    Make(400, 100, 3, 2, 1, 0, 300, 24);
    grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellComplex));
    cell = dynamic_cast<CGridCellComplex*>(grid.GetCell(1, 0));
    const wchar_t* texts[] = {L"AB", L"CD", L"EF"};
    for (int i = 0; i < 3; ++i) {
      CComplexItem item;
      item.SetText(texts[i]);
      item.SetItemData(100 + i);
      cell->AddComplexItem(item);
    }
    cell->SetColumnCount(columns);
    // No item has this value, so a hit that hands the item's data to the cell can be told from the
    // starting state.
    cell->SetData(7);
  }
  CGridCellComplex* cell;
};

TEST(GridCellComplexTest, HitTestsFindItemsNotGaps)
{
  ComplexGrid g(3);
  EXPECT_FALSE(g.cell->HitTestItem(1, 1));  // not drawn yet: no rectangles
  g.Render();
  const CRect second = g.cell->GetItem(1)->GetRect();
  const CRect first = g.cell->GetItem(0)->GetRect();
  // Items are spaced as if each were as wide as "12345".
  const int sample = g.cell->GetItemTextExtent(L"12345").cx;
  // Three columns leave two gaps, which share the width the samples do not use. With a cell of 300
  // and a sample of 40 each gap is (300 - 120) / 2 = 90.
  EXPECT_EQ(second.left - first.right, (g.Cell(1, 0).Width() - sample * 3) / 2);
  EXPECT_TRUE(g.cell->HitTestItem(second.CenterPoint().x, second.CenterPoint().y));
  EXPECT_EQ(g.cell->GetData(), 101);
  // A miss leaves the data of the last hit in the cell: it stays 101 and does not go back to 7.
  EXPECT_FALSE(g.cell->HitTestItem((first.right + second.left) / 2, 5));
  EXPECT_EQ(g.cell->GetData(), 101);
  // The result tells whether there was anything to clear, so the second call on the empty list
  // answers FALSE.
  EXPECT_TRUE(g.cell->ClearComplexItemList());
  EXPECT_FALSE(g.cell->ClearComplexItemList());
}

TEST(GridCellComplexTest, OneColumnSlotHasNoGap)
{
  ComplexGrid g(1);
  g.Render();
  EXPECT_EQ(g.cell->GetItem(1)->GetRect().left, g.cell->GetItem(0)->GetRect().right);
}

TEST(GridCellIndexScaleTest, PercentagesAndBar)
{
  struct Case
  {
    float a, b;
    const wchar_t* left;
    const wchar_t* right;
    double shareA;
  };
  // With both values 0 there is no sum to divide by: the left share is 0 and the right one takes
  // the rest, 100%. For 3 and 1 the left share is 3 / 4 = 75%.
  const Case cases[] = {{0, 0, L"0.00%", L"100.00%", 0.0}, {3, 1, L"75.00%", L"25.00%", 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shareA);
    reporttest::Fixture<CGridCtrlSys> f;
    f.Make(400, 100, 3, 1, 1, 0, 300, 30);
    f.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellIndexScale));
    auto* cell = dynamic_cast<CGridCellIndexScale*>(f.grid.GetCell(1, 0));
    cell->SetValueA(c.a);
    cell->SetValueB(c.b);
    cell->SetColorA(RGB(255, 0, 0));
    cell->SetColorB(RGB(0, 0, 255));
    CString left, right;
    cell->GetScaleTexts(&left, &right, nullptr);
    EXPECT_EQ(left, CString(c.left));
    EXPECT_EQ(right, CString(c.right));
    const QImage image = f.Render();
    const CRect rc = f.Cell(1, 0);
    // A strip one pixel high across the bar, where exact matches of the two colours are counted;
    // the ratio of the counts stands for the ratio of the lengths.
    const CRect middle(rc.left, rc.top + 15, rc.right, rc.top + 16);
    const int a = CountNear(image, middle, RGB(255, 0, 0), 0);
    const int b = CountNear(image, middle, RGB(0, 0, 255), 0);
    // Stops the test before a division by zero, or a ratio taken from too few pixels to mean
    // anything.
    ASSERT_GT(a + b, 50);
    EXPECT_NEAR((double)a / (a + b), c.shareA, 0.02);
  }
}

TEST(GridCellIndexTest, IndexAndSelectBuyCellsDrawTheirTexts)
{
  reporttest::Fixture<CGridCtrlSys> f;
  f.Make(400, 120, 3, 1, 1, 0, 300, 40);
  f.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellIndex));
  f.grid.SetCellType(2, 0, RUNTIME_CLASS(CGridCellSelBuy));
  auto* index = dynamic_cast<CGridCellIndex*>(f.grid.GetCell(1, 0));
  index->SetText1(L"恒指");
  index->SetText2(L"18000");
  index->SetText3(L"+1.2%");
  auto* selBuy = dynamic_cast<CGridCellSelBuy*>(f.grid.GetCell(2, 0));
  selBuy->SetTextClr(RGB(255, 200, 0));
  selBuy->SetUpperText(L"买");
  selBuy->SetLowerText(L"卖");
  const QImage image = f.Render();
  const CRect rc = f.Cell(1, 0);
  // The left group ends at the middle: nothing in the right half.
  EXPECT_EQ(CountNear(image, CRect(rc.left + rc.Width() / 2 + 2, rc.top, rc.right, rc.bottom), ViewColour(ESCBackground), 0),
            (rc.right - (rc.left + rc.Width() / 2 + 2)) * rc.Height());
  // The three texts are kept apart from the cell's ordinary text, which answers a single space.
  EXPECT_EQ(CString(index->GetText()), CString(L" "));
  const CRect sb = f.Cell(2, 0);
  // The row is 40 pixels high: the upper text must leave pixels in the first 20 and the lower text
  // in the rest. The tolerance of 30 lets in the blended edges of the letters.
  EXPECT_GT(CountNear(image, CRect(sb.left, sb.top, sb.right, sb.top + 20), RGB(255, 200, 0), 30), 3);
  EXPECT_GT(CountNear(image, CRect(sb.left, sb.top + 20, sb.right, sb.bottom), RGB(255, 200, 0), 30), 3);
}

}  // namespace
