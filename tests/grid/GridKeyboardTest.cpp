// The grid's keyboard: the focus moves of the movement table with their edge notices, Tab wrap, Shift
// extending from the anchor, list-mode row order, and typed characters that start editing.
#include <gtest/gtest.h>

#include <functional>

#include "tests/grid/GridInputTestSupport.h"

using gridtest::InputFixture;

namespace {

// Sends keys, clicks and input-method text to a real grid widget and checks the focus cell, the
// selection, the owner's notices and the in-place edit that result. Each test, and each case of a
// table, builds its own InputFixture, so hidden rows, selections and the routing switch never
// carry over. The order is Make, then any changes to the grid, then the focus cell, then the
// input. The helpers drain pending events before the checks read the grid.
struct MoveCase
{
  const char* name;
  CCellID start;
  // Runs after Make and before the focus is set, so it can hide rows of the finished grid.
  std::function<void(InputFixture&)> setup;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  CCellID expected;
  int notice;  // a code the owner must have heard, 0 for none
};

TEST(GridKeyboardTest, MovementTable)
{
  // Setup is called for every case, and calling an empty std::function throws, so cases without
  // preparation pass this no-op.
  auto none = [](InputFixture&) {};
  // Row 0 and column 0 are fixed, so the focus moves between (1,1) and (5,3): Tab from (2,3) wraps
  // to (3,1), not to column 0.
  const std::vector<MoveCase> cases = {
      {"down on the last row", CCellID(5, 1), none, Qt::Key_Down, Qt::NoModifier, CCellID(5, 1), GVN_DOWNATEND},
      {"up on the first row", CCellID(1, 2), none, Qt::Key_Up, Qt::NoModifier, CCellID(1, 2), GVN_UPATTOP},
      {"down over hidden rows", CCellID(1, 1),
       [](InputFixture& f) {
         // Height 0 hides a row; with rows 2 and 3 hidden, one Down goes from row 1 to row 4.
         f.grid.SetRowHeight(2, 0);
         f.grid.SetRowHeight(3, 0);
       },
       Qt::Key_Down, Qt::NoModifier, CCellID(4, 1), 0},
      {"down with only hidden rows below", CCellID(4, 1), [](InputFixture& f) { f.grid.SetRowHeight(5, 0); },
       Qt::Key_Down, Qt::NoModifier, CCellID(4, 1), GVN_DOWNATEND},
      {"right", CCellID(2, 1), none, Qt::Key_Right, Qt::NoModifier, CCellID(2, 2), 0},
      {"left stops at the fixed column", CCellID(2, 1), none, Qt::Key_Left, Qt::NoModifier, CCellID(2, 1), 0},
      {"tab wraps to the next row", CCellID(2, 3), none, Qt::Key_Tab, Qt::NoModifier, CCellID(3, 1), 0},
      {"tab on the last cell stays", CCellID(5, 3), none, Qt::Key_Tab, Qt::NoModifier, CCellID(5, 3), 0},
      {"shift+tab wraps back", CCellID(3, 1), none, Qt::Key_Backtab, Qt::ShiftModifier, CCellID(2, 3), 0},
      {"shift+tab on the first cell stays", CCellID(1, 1), none, Qt::Key_Backtab, Qt::ShiftModifier, CCellID(1, 1), 0},
      {"home", CCellID(3, 3), none, Qt::Key_Home, Qt::NoModifier, CCellID(3, 1), 0},
      {"ctrl+home", CCellID(3, 3), none, Qt::Key_Home, Qt::ControlModifier, CCellID(1, 1), 0},
      {"end without scroll bars keeps to what is shown", CCellID(1, 1), none, Qt::Key_End, Qt::NoModifier,
       CCellID(4, 3), 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 105, 6, 4);  // rows 1 to 4 lie wholly inside; row 5 is cut by the bottom edge
    c.setup(f);
    f.grid.SetFocusCell(c.start);
    // Drops the codes recorded during setup and focusing, so the count below covers the key press
    // alone.
    f.owner.codes.clear();
    f.KeyToGrid(c.key, c.mods);
    EXPECT_EQ(f.grid.GetFocusCell(), c.expected);
    if (c.notice) {
      EXPECT_EQ(f.owner.Count(c.notice), 1);
    }
  }
}

TEST(GridKeyboardTest, CtrlEndWithoutScrollBarStopsAtTheLastWholeRow)
{
  InputFixture f;
  f.Make(300, 100, 10, 4);  // rows 1 to 3 end above the bottom (at 79); row 4 ends on it
  // Column 3 is the last one and fits the width, so only the height limits the jump.
  f.grid.SetFocusCell(1, 1);
  f.KeyToGrid(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 3));
}

TEST(GridKeyboardTest, PlainMoveSelectsTheCellShiftExtendsFromTheAnchor)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.grid.SetFocusCell(1, 1);
  f.KeyToGrid(Qt::Key_Down);
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(2, 1, 2, 1));
  // The plain move left the anchor at (2,1). The shifted moves take the focus to (3,1) and then
  // (3,2), which spans 2 x 2 = 4 cells.
  f.KeyToGrid(Qt::Key_Down, Qt::ShiftModifier);
  f.KeyToGrid(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 2));
  EXPECT_EQ(f.grid.GetSelectedCount(), 4);
  EXPECT_EQ(f.grid.GetFocusCell(), CCellID(3, 2));

  // In list mode the same plain move selects the whole row, including the fixed column 0.
  f.grid.SetListMode(TRUE);
  f.KeyToGrid(Qt::Key_Down);
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(4, 0, 4, 3));
}

TEST(GridKeyboardTest, ListModeKeepsTheOrderRowsWereSelectedIn)
{
  InputFixture f;
  f.Make(300, 200, 9, 4);
  f.grid.SetListMode(TRUE);
  // Nothing is scrolled, so row 5 covers y 100 to 119 and is hit at 110; x 75 lies in column 1,
  // clear of the fixed column.
  auto rowPoint = [&](int row) { return QPoint(75, row * 20 + 10); };
  auto rows = [&] {
    std::vector<int> out;
    for (POSITION pos = f.grid.GetFirstSelectedRowPosition(); pos;) out.push_back(f.grid.GetNextSelectedRow(pos));
    return out;
  };
  f.Click(rowPoint(5));
  f.Click(rowPoint(2), Qt::ControlModifier);
  f.Click(rowPoint(7), Qt::ControlModifier);
  EXPECT_EQ(rows(), (std::vector<int>{5, 2, 7}));
  // A second Ctrl+click deselects the row, and the others keep their relative order.
  f.Click(rowPoint(2), Qt::ControlModifier);
  EXPECT_EQ(rows(), (std::vector<int>{5, 7}));
}

TEST(GridKeyboardTest, TypedCharactersStartEditingWhileKeyRoutingIsOff)
{
  struct Case
  {
    const char* name;
    BOOL routingOn;
    Qt::Key key;
    bool opens;
  };
  const Case cases[] = {
      {"a digit", FALSE, Qt::Key_7, true},
      {"routing on", TRUE, Qt::Key_7, false},
      {"escape", FALSE, Qt::Key_Escape, false},
      {"tab while the grid handles tab", FALSE, Qt::Key_Tab, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    // The fixture registered this object's address as the switch, so setting it after Make still
    // counts for the key below.
    f.routing.on = c.routingOn;
    f.grid.SetFocusCell(2, 2);
    f.KeyToGrid(c.key);
    EXPECT_EQ(f.EditOf(2, 2) != nullptr, c.opens);
    if (c.opens) {
      // The cell held "r2c2", so the typed character replaces the text instead of being appended.
      EXPECT_EQ(f.EditText(2, 2), CString(L"7"));
    }
  }
}

TEST(GridKeyboardTest, InputMethodCharactersStartEditing)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.grid.SetFocusCell(2, 2);
  QInputMethodEvent commit;
  // Committed text arrives without a key press, so this covers a different way into editing than
  // the typed digit.
  commit.setCommitString(QStringLiteral("股"));
  QApplication::sendEvent(f.Widget(), &commit);
  guitest::Drain();
  ASSERT_NE(f.EditOf(2, 2), nullptr);
  EXPECT_EQ(f.EditText(2, 2), CString(L"股"));
}

}  // namespace
