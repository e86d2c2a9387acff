// In-place editing of grid cells: the first-character rules, Escape, the keys that end an edit and those
// that do not, moving on with the key that ended it, widening up to the grid's edge, the kill-focus
// option, the vetoes of the owner and of the callback, and the mended faults of the edit's life.
#include <gtest/gtest.h>

#include "tests/grid/GridInputTestSupport.h"

using gridtest::InputFixture;

namespace {

TEST(GridEditTest, FirstCharacterRules)
{
  struct Case
  {
    const char* name;
    std::function<void(InputFixture&)> start;
    const wchar_t* text;  // the edit's text once the first character is handled
  };
  const Case cases[] = {
      {"a digit replaces", [](InputFixture& f) { f.KeyToGrid(Qt::Key_7); }, L"7"},
      {"F2 keeps the text", [](InputFixture& f) { f.KeyToGrid(Qt::Key_F2); }, L"r2c2"},
      {"a click keeps the text",
       [](InputFixture& f) {
         f.Click(QPoint(120, 50));  // the focus cell: prepares, the release starts the edit
       },
       L"r2c2"},
      {"backspace removes the last character",
       [](InputFixture& f) {
         f.grid.SetItemText(2, 2, L"R2C2");  // the in-place edit keeps typed text upper case
         f.KeyToGrid(Qt::Key_Backspace);
       },
       L"R2C"},
      {"space selects without typing", [](InputFixture& f) { f.KeyToGrid(Qt::Key_Space); }, L"r2c2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    f.grid.SetFocusCell(2, 2);
    c.start(f);
    ASSERT_NE(f.EditOf(2, 2), nullptr);
    EXPECT_EQ(f.EditText(2, 2), CString(c.text));
  }
}

TEST(GridEditTest, EscapeRestoresTheTextAndEnterStoresIt)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.grid.SetFocusCell(2, 2);
  f.KeyToGrid(Qt::Key_7);
  f.Type(QStringLiteral("x"), f.EditOf(2, 2)->GetWidget());
  EXPECT_EQ(f.EditText(2, 2), CString(L"7X"));  // the in-place edit types upper case
  f.owner.codes.clear();
  f.Key(Qt::Key_Escape);
  EXPECT_EQ(f.EditOf(2, 2), nullptr);
  EXPECT_EQ(f.grid.GetItemText(2, 2), CString(L"r2c2"));
  EXPECT_EQ(f.owner.Count(GVN_ENDLABELEDIT), 0);  // unchanged text: nothing stored, nothing told

  f.KeyToGrid(Qt::Key_7);
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.EditOf(2, 2), nullptr);
  EXPECT_EQ(f.grid.GetItemText(2, 2), CString(L"7"));
  EXPECT_TRUE(f.grid.GetModified(2, 2));
  EXPECT_EQ(f.owner.Count(GVN_ENDLABELEDIT), 1);
}

TEST(GridEditTest, KeysThatEndTheEditAndKeysThatDoNot)
{
  struct Case
  {
    const char* name;
    bool byClick;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool ends;
    CCellID focusAfter;
  };
  const Case cases[] = {
      {"down in key-started editing moves on", false, Qt::Key_Down, Qt::NoModifier, true, CCellID(3, 2)},
      {"left in key-started editing moves on", false, Qt::Key_Left, Qt::NoModifier, true, CCellID(2, 1)},
      {"tab moves on", false, Qt::Key_Tab, Qt::NoModifier, true, CCellID(2, 3)},
      {"home never ends", false, Qt::Key_Home, Qt::NoModifier, false, CCellID(2, 2)},
      {"end never ends", false, Qt::Key_End, Qt::NoModifier, false, CCellID(2, 2)},
      {"left in click-started editing moves the caret", true, Qt::Key_Left, Qt::NoModifier, false, CCellID(2, 2)},
      {"ctrl+left ends click-started editing", true, Qt::Key_Left, Qt::ControlModifier, true, CCellID(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    f.grid.SetFocusCell(2, 2);
    if (c.byClick)
      f.Click(QPoint(120, 50));
    else
      f.KeyToGrid(Qt::Key_7);
    ASSERT_NE(f.EditOf(2, 2), nullptr);
    QTest::keyClick(f.EditOf(2, 2)->GetWidget(), c.key, c.mods);
    guitest::Drain();
    EXPECT_EQ(f.EditOf(2, 2) == nullptr, c.ends);
    EXPECT_EQ(f.grid.GetFocusCell(), c.focusAfter);
    if (c.ends) {
      EXPECT_EQ(f.grid.GetItemText(2, 2), CString(c.byClick ? L"r2c2" : L"7"));
      // The edit goes on in the new focus cell, started by the same key.
      EXPECT_NE(f.EditOf(c.focusAfter.row, c.focusAfter.col), nullptr);
    }
  }
}

TEST(GridEditTest, WideningStopsAtTheGridsEdge)
{
  InputFixture f;
  f.Make(240, 200, 6, 4);  // the last column ends at 200, the client area at 240
  f.grid.SetFocusCell(2, 3);
  f.KeyToGrid(Qt::Key_7);
  CInPlaceEdit* edit = f.EditOf(2, 3);
  ASSERT_NE(edit, nullptr);
  const int before = edit->GetEditRect().Width();
  f.Type(QStringLiteral("123"), edit->GetWidget());
  EXPECT_EQ(edit->GetEditRect().Width(), before);  // short text: no growth
  f.Type(QStringLiteral("1234567890123456789012345"), edit->GetWidget());
  CRect rect;
  edit->GetWindowRect(&rect);
  f.grid.ScreenToClient(&rect);
  EXPECT_EQ(rect.right, 240);
  EXPECT_EQ(edit->GetEditRect().right, 240);
}

TEST(GridEditTest, KillFocusOption)
{
  for (BOOL endsOnKillFocus : {TRUE, FALSE}) {
    SCOPED_TRACE(endsOnKillFocus ? "on" : "off");
    InputFixture f;
    f.Make(300, 200, 6, 4);
    f.grid.SetEndEditOnKillFocus(endsOnKillFocus);
    f.grid.SetFocusCell(2, 2);
    f.KeyToGrid(Qt::Key_7);
    ASSERT_NE(f.EditOf(2, 2), nullptr);
    f.Click(QPoint(170, 90));  // another cell
    EXPECT_EQ(f.EditOf(2, 2) != nullptr, !endsOnKillFocus);
  }
}

TEST(GridEditTest, VetoesOfOwnerAndCallback)
{
  struct Case
  {
    const char* name;
    std::function<void(InputFixture&)> setup;
    bool opens;
    const wchar_t* stored;
    int endNotices;
  };
  const Case cases[] = {
      {"begin refused", [](InputFixture& f) { f.owner.answers[GVN_BEGINLABELEDIT] = -1; }, false, L"r2c2", 0},
      {"end refused by the owner", [](InputFixture& f) { f.owner.answers[GVN_ENDLABELEDIT] = -1; }, true, L"r2c2", 1},
      {"end refused by the callback", [](InputFixture& f) { f.owner.endEditAnswer = 0; }, true, L"r2c2", 0},
      {"editable columns only, column not listed",
       [](InputFixture& f) {
         f.grid.SetEditableColumnsOnly(TRUE);
         f.grid.SetEditableColumns({3});
       },
       false, L"r2c2", 0},
      {"accepted", [](InputFixture&) {}, true, L"7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 6, 4);
    c.setup(f);
    f.grid.SetFocusCell(2, 2);
    f.owner.codes.clear();
    f.KeyToGrid(Qt::Key_7);
    EXPECT_EQ(f.owner.Count(GVN_BEGINLABELEDIT), 1);
    EXPECT_EQ(f.EditOf(2, 2) != nullptr, c.opens);
    if (c.opens) f.Key(Qt::Key_Return);
    EXPECT_EQ(f.grid.GetItemText(2, 2), CString(c.stored));
    EXPECT_EQ(f.owner.Count(GVN_ENDLABELEDIT), c.endNotices);
  }
}

TEST(GridEditTest, AnEditAskedToEndWhileAnotherEndsStaysOpen)
{
  InputFixture a, b;
  a.Make(300, 200, 6, 4);
  b.Make(300, 200, 6, 4);
  a.grid.SetEndEditOnKillFocus(FALSE);
  b.grid.SetEndEditOnKillFocus(FALSE);
  a.grid.SetFocusCell(2, 2);
  a.KeyToGrid(Qt::Key_7);
  b.grid.SetFocusCell(1, 1);
  b.KeyToGrid(Qt::Key_8);
  ASSERT_NE(a.EditOf(2, 2), nullptr);
  ASSERT_NE(b.EditOf(1, 1), nullptr);
  // While grid a hears of its edit's end, it asks the edit of grid b to end: the one guard of all in-place
  // edits is set, so b's edit stays open and b hears nothing; it ends normally afterwards.
  a.owner.onCode[GVN_ENDLABELEDIT] = [&] { b.EditOf(1, 1)->EndEdit(); };
  a.EditOf(2, 2)->EndEdit();
  guitest::Drain();
  EXPECT_EQ(a.grid.GetItemText(2, 2), CString(L"7"));
  ASSERT_NE(b.EditOf(1, 1), nullptr);
  EXPECT_EQ(b.owner.Count(GVN_ENDLABELEDIT), 0);
  a.owner.onCode.clear();
  b.EditOf(1, 1)->EndEdit();
  guitest::Drain();
  EXPECT_EQ(b.EditOf(1, 1), nullptr);
  EXPECT_EQ(b.grid.GetItemText(1, 1), CString(L"8"));
}

TEST(GridEditTest, AnEditWithoutWindowLeavesTheCellNotEditing)
{
  CGridCell cell;  // no grid: the edit window has no parent and cannot be made
  EXPECT_FALSE(cell.Edit(1, 1, CRect(0, 0, 50, 20), CPoint(0, 0), CGridCtrl::kInPlaceEditId, '7'));
  EXPECT_FALSE(cell.IsEditing());
  EXPECT_EQ(cell.GetEditWnd(), nullptr);
}

}  // namespace
