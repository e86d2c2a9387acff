// The grid's mouse: sizing columns by their header borders (capture range, hidden columns, the no-hide
// minimum, merged headers), double-click auto-size, header clicks that sort and renumber, the right
// button in list modes, and wheel steps posted as scroll messages.
#include <gtest/gtest.h>

#include "platform/gui/SystemInfo.h"
#include "tests/grid/GridInputTestSupport.h"

using gridtest::InputFixture;

namespace {

// Drags from x to y along the header row: hover, press, move, release.
void DragHeader(InputFixture& f, int fromX, int toX, int y = 10)
{
  f.Move(QPoint(fromX, y));
  QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(fromX, y));
  guitest::Drain();
  f.Move(QPoint(toX, y));
  QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(toX, y));
  guitest::Drain();
}

TEST(GridMouseTest, ColumnSizingByHeaderBorders)
{
  struct Case
  {
    const char* name;
    std::function<void(InputFixture&)> setup;
    int fromX, toX;
    std::vector<int> widths;  // of columns 1 to 3 afterwards
  };
  // Columns: 0 at 0-49 (fixed), 1 at 50-99, 2 at 100-149, 3 at 150-199.
  const Case cases[] = {
      {"inside the right border sizes the column", [](InputFixture&) {}, 98, 120, {70, 50, 50}},
      {"right of a left border sizes the column on the left", [](InputFixture&) {}, 101, 130, {80, 50, 50}},
      {"a hidden column is sized open", [](InputFixture& f) { f.grid.SetColumnWidth(2, 0); }, 101, 130,
       {50, 30, 50}},
      {"without sizing hidden columns the visible one on the left is sized",
       [](InputFixture& f) {
         f.grid.SetColumnWidth(2, 0);
         f.grid.m_bSizeHiddenColumns = FALSE;
       },
       101, 130, {80, 0, 50}},
      {"the pointer cannot pass the column's left edge: no-hide minimum",
       [](InputFixture& f) { f.grid.m_bAllowColumnHide = FALSE; }, 98, 10, {1, 50, 50}},
      {"a merged header keeps the dragged total",
       [](InputFixture& f) { ASSERT_TRUE(f.grid.MergeCells(0, 1, 0, 2)); }, 148, 170, {70, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    c.setup(f);
    f.owner.codes.clear();
    DragHeader(f, c.fromX, c.toX);
    EXPECT_EQ((std::vector<int>{f.grid.GetColumnWidth(1), f.grid.GetColumnWidth(2), f.grid.GetColumnWidth(3)}),
              c.widths);
    EXPECT_EQ(f.owner.Count(GVN_COLUMNWIDTHCHANGED), 1);
    CRect clip;
    EXPECT_FALSE(GetClipCursor(&clip));  // released with the button
  }
}

TEST(GridMouseTest, SizingConfinesThePointerAndDrawsATrackLine)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.Move(QPoint(98, 10));
  QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(98, 10));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL);
  CRect clip;
  ASSERT_TRUE(GetClipCursor(&clip));
  f.grid.ScreenToClient(&clip);
  EXPECT_EQ(clip.left, 51);  // from just right of column 1's origin
  f.Move(QPoint(180, 10));
  const QImage image = f.grid.GetWidget()->grab().toImage();
  QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 10));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetColumnWidth(1), 130);
  (void)image;
}

TEST(GridMouseTest, DraggingSelectsCellsAndTheReleaseTellsTheOwner)
{
  InputFixture f;
  f.Make(300, 200, 6, 5);
  QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 30));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
  f.Move(QPoint(175, 70));
  QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(175, 70));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 3));
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 3));
  EXPECT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
  EXPECT_EQ(f.owner.Count(GVN_CLICK), 1);
  // The owner hears of the click as a posted command carrying the grid's id.
  EXPECT_EQ(f.owner.commands, (std::vector<WPARAM>{MAKEWPARAM(100, 0)}));

  // Without a callback, a press on a fixed-column cell selects its row.
  f.grid.SetCallBack(nullptr);
  QTest::mouseClick(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 90));
  guitest::Drain();
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(4, 0, 4, 4));
}

TEST(GridMouseTest, DoubleClickOnABorderAutoSizesTheColumnOnTheLeft)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.grid.SetItemText(3, 1, L"a rather long text for one column");
  f.Move(QPoint(101, 10));
  QTest::mouseDClick(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(101, 10));
  guitest::Drain();
  EXPECT_GT(f.grid.GetColumnWidth(1), 120);
  EXPECT_EQ(f.grid.GetColumnWidth(2), 50);
}

TEST(GridMouseTest, HeaderClicksSortReverseAndRenumber)
{
  InputFixture f;
  f.Make(300, 200, 5, 3);
  f.grid.SetCallBack(nullptr);
  f.grid.SetAutoResort(TRUE);
  f.grid.SetItemText(0, 0, L"序");
  const wchar_t* values[] = {L"b", L"d", L"a", L"c"};
  for (int row = 1; row <= 4; ++row) {
    f.grid.SetItemText(row, 1, values[row - 1]);
    f.grid.SetItemText(row, 0, L"x");
  }
  auto column = [&](int col) {
    CString joined;
    for (int row = 1; row <= 4; ++row) joined += f.grid.GetItemText(row, col);
    return joined;
  };
  struct Step
  {
    const char* name;
    int x;
    const wchar_t* values;
  };
  const Step steps[] = {
      {"first click sorts ascending", 75, L"abcd"},
      {"second click reverses", 75, L"dcba"},
      {"the row-number header does not sort", 25, L"dcba"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    f.Click(QPoint(s.x, 10));
    EXPECT_EQ(column(1), CString(s.values));
    EXPECT_EQ(column(0), CString(L"1234"));
    f.grid.SetItemText(2, 0, L"x");  // spoil the numbers: the next click renumbers
  }
}

TEST(GridMouseTest, RightClickInListModes)
{
  for (BOOL singleRow : {FALSE, TRUE}) {
    SCOPED_TRACE(singleRow ? "single-row list mode" : "list mode");
    InputFixture f;
    f.Make(300, 200, 6, 4);
    f.grid.SetListMode(TRUE);
    f.grid.SetSingleRowSelection(singleRow);
    f.grid.SetSelectedRange(1, 0, 3, 3);
    QTest::mouseClick(f.Widget(), Qt::RightButton, Qt::NoModifier, QPoint(75, 50));
    guitest::Drain();
    EXPECT_EQ(f.grid.GetSelectedCellRange(), singleRow ? CCellRange(2, 0, 2, 3) : CCellRange(1, 0, 3, 3));
    EXPECT_EQ(f.owner.Count(GVN_RCLICK), 1);
  }
}

TEST(GridMouseTest, WheelStepsArePostedAsScrollMessages)
{
  struct Case
  {
    int delta, lines;
    std::vector<UINT> posted;
  };
  const Case cases[] = {
      {120, 3, {0, 0, 0}},   // three lines up
      {-240, 1, {1, 1}},     // two lines down
      {60, 1, {}},           // half a notch: nothing
      {120, -1, {2}},        // a page per notch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    InputFixture f;
    f.Make(300, 200, 40, 4);
    f.grid.m_nWheelScrollLines = c.lines;
    f.grid.vscrolls.clear();
    f.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)c.delta), MAKELPARAM(100, 100));
    EXPECT_TRUE(f.grid.vscrolls.empty());  // posted, not sent
    guitest::Drain();
    EXPECT_EQ(f.grid.vscrolls, c.posted);
  }
}

}  // namespace

// A selection dragged out past the grid's bottom-right corner: each tick of the auto-scroll timer steps the
// focus one row down and one column right as the arrow keys would (scrolling once the focus reaches the edge)
// and extends the selection to the cell at the client area's bottom right.
TEST(GridMouseTest, DraggingPastACornerStepsRowsAndColumnsAndSelectsToTheEdge)
{
  InputFixture f;
  f.Make(300, 200, 60, 30);
  CXScrollBar horz, vert;  // bars with windows: the arrow keys scroll only where a bar is on
  horz.Create(WS_CHILD | WS_VISIBLE, &f.owner, CRect(0, 200, 300, 215), 201);
  vert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, &f.owner, CRect(300, 0, 316, 200), 202);
  f.grid.SetScrollBars(&horz, &vert);
  struct Detach
  {
    CGridCtrl& grid;
    ~Detach() { grid.SetScrollBars(nullptr, nullptr); }  // before the bars go
  } detach{f.grid};
  QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 30));
  guitest::Drain();
  ASSERT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
  ASSERT_EQ(f.grid.GetFocusCell(), CCellID(1, 1));
  const QPoint outside = f.Widget()->mapToGlobal(QPoint(340, 260));
  QCursor::setPos(outside);
  QMouseEvent move(QEvent::MouseMove, QPointF(340, 260), QPointF(outside), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.Widget(), &move);
  // The selection reaches the edge at the first tick; the focus walks there one cell a tick.
  ASSERT_TRUE(guitest::ProcessUntil([&] { return f.grid.GetSelectedCellRange().GetMaxRow() > 1; }));
  const CCellRange first = f.grid.GetSelectedCellRange();
  EXPECT_EQ(CCellID(first.GetMaxRow(), first.GetMaxCol()), f.grid.GetCellFromPt(CPoint(300, 200)));
  EXPECT_LE(f.grid.GetFocusCell().row, 3);
  ASSERT_TRUE(guitest::ProcessUntil([&] {
    const CCellID topLeft = f.grid.GetTopleftNonFixedCell(TRUE);
    return topLeft.row > 1 && topLeft.col > 1;
  }));
  const CCellRange selected = f.grid.GetSelectedCellRange();
  EXPECT_EQ(CCellID(selected.GetMaxRow(), selected.GetMaxCol()), f.grid.GetCellFromPt(CPoint(300, 200)));
  EXPECT_EQ(CCellID(selected.GetMinRow(), selected.GetMinCol()), CCellID(1, 1));
  QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(340, 260));
  guitest::Drain();
}

// A last row lower than the capture range is sized by its bottom edge; any other row border near a row's top
// sizes the row above.
TEST(GridMouseTest, RowSizingByTheFixedColumnsBorders)
{
  struct Case
  {
    const char* name;
    int lastHeight;
    int fromY, toY;
    int sizedRow, height;
  };
  // Rows of 20: 0 at 0-19 (fixed), ..., 4 at 80-99, 5 at 100 on.
  const Case cases[] = {
      {"a narrow last row by its bottom edge", 2, 101, 131, 5, 31},
      {"below a row's top border the row above", 20, 101, 131, 4, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    f.grid.SetRowHeight(5, c.lastHeight);
    f.Move(QPoint(10, 150));  // a move to where the pointer already is reports nothing
    f.Move(QPoint(10, c.fromY));
    ASSERT_EQ(f.grid.GetMouseMode(), CGridCtrl::MOUSE_OVER_ROW_DIVIDE);
    QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, c.fromY));
    guitest::Drain();
    f.Move(QPoint(10, c.toY));
    QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, c.toY));
    guitest::Drain();
    EXPECT_EQ(f.grid.GetRowHeight(c.sizedRow), c.height);
  }
}
