// The grid's clipboard: the copied block (tabs, CRLF, no trailing separators, hidden rows and columns left
// out, Chinese texts kept), pasting split at commas and tabs, pasting into an open edit, the commands'
// enable rules, and a header drop that moves a column.
#include <gtest/gtest.h>

#include <QClipboard>

#include <cstring>

#include "tests/grid/GridInputTestSupport.h"

using gridtest::InputFixture;

namespace {

// The wide characters of a block, its terminating NUL included.
std::wstring BlockChars(HGLOBAL block)
{
  const size_t n = GlobalSize(block) / sizeof(wchar_t);
  const auto* p = static_cast<const wchar_t*>(GlobalLock(block));
  std::wstring chars(p, p + n);
  GlobalUnlock(block);
  return chars;
}

void PutOnClipboard(const wchar_t* text)
{
  const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  GlobalUnlock(block);
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_UNICODETEXT, block);
  source->SetClipboard();
}

TEST(GridClipboardTest, CopiedBlockByteForByte)
{
  struct Case
  {
    const char* name;
    std::function<void(InputFixture&)> setup;
    std::wstring block;
  };
  const Case cases[] = {
      {"2 x 3", [](InputFixture&) {}, std::wstring(L"r1c1\tr1c2\tr1c3\r\nr2c1\tr2c2\tr2c3") + L'\0'},
      {"hidden middle column", [](InputFixture& f) { f.grid.SetColumnWidth(2, 0); },
       std::wstring(L"r1c1\tr1c3\r\nr2c1\tr2c3") + L'\0'},
      {"Chinese texts",
       [](InputFixture& f) {
         f.grid.SetItemText(1, 1, L"腾讯控股");
         f.grid.SetItemText(2, 3, L"恒生指数");
       },
       std::wstring(L"腾讯控股\tr1c2\tr1c3\r\nr2c1\tr2c2\t恒生指数") + L'\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture f;
    f.Make(300, 200, 5, 5);
    c.setup(f);
    f.grid.SetSelectedRange(1, 1, 2, 3);
    std::unique_ptr<COleDataSource> source(f.grid.CopyTextFromGrid());
    ASSERT_NE(source, nullptr);
    f.grid.OnEditCopy();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    HGLOBAL block = data.GetGlobalData(CF_UNICODETEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockChars(block), c.block);
    GlobalFree(block);
  }
}

TEST(GridClipboardTest, CopyKeyPutsTheSelectionOnTheClipboard)
{
  InputFixture f;
  f.Make(300, 200, 5, 5);
  f.grid.SetSelectedRange(3, 2, 3, 3);
  f.KeyToGrid(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r3c2\tr3c3"));
}

TEST(GridClipboardTest, PasteSplitsOnCommaAndTab)
{
  InputFixture f;
  f.Make(300, 200, 4, 5);
  PutOnClipboard(L" 1, 2\t3 \r\n4,5\r\n6\r\n7\r\n8");  // more lines than rows: the rest is dropped
  f.grid.SetFocusCell(2, 1);
  f.grid.OnEditPaste();
  EXPECT_EQ(f.grid.GetItemText(2, 1), CString(L"1"));
  EXPECT_EQ(f.grid.GetItemText(2, 2), CString(L"2"));
  EXPECT_EQ(f.grid.GetItemText(2, 3), CString(L"3"));
  EXPECT_EQ(f.grid.GetItemText(3, 1), CString(L"4"));
  EXPECT_EQ(f.grid.GetItemText(3, 2), CString(L"5"));
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 3));
}

TEST(GridClipboardTest, PasteIntoAnOpenEditGoesToTheEditOnly)
{
  InputFixture f;
  f.Make(300, 200, 4, 5);
  f.grid.SetFocusCell(2, 2);
  f.KeyToGrid(Qt::Key_F2);
  ASSERT_NE(f.EditOf(2, 2), nullptr);
  PutOnClipboard(L"PASTED");
  f.grid.SetSelectedRange(2, 2, 2, 2);
  f.grid.OnEditPaste();
  guitest::Drain();
  EXPECT_EQ(f.EditText(2, 2), CString(L"PASTED"));
  EXPECT_EQ(f.grid.GetItemText(2, 2), CString(L"r2c2"));
}

TEST(GridClipboardTest, EditCommandsAndTheirEnableRules)
{
  InputFixture f;
  f.Make(300, 200, 4, 5);
  EXPECT_FALSE(f.grid.IsEditCommandEnabled(CGridCtrl::kCmdEditCopy));
  EXPECT_TRUE(f.grid.IsEditCommandEnabled(CGridCtrl::kCmdEditSelectAll));
  f.grid.SendMessage(WM_COMMAND, CGridCtrl::kCmdEditSelectAll, 0);
  EXPECT_EQ(f.grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 4));
  EXPECT_TRUE(f.grid.IsEditCommandEnabled(CGridCtrl::kCmdEditCopy));
  EXPECT_TRUE(f.grid.IsEditCommandEnabled(CGridCtrl::kCmdEditCut));

  // Cut on a grid that is not editable leaves the cells and the clipboard alone.
  PutOnClipboard(L"kept");
  f.grid.SetEditable(FALSE);
  EXPECT_FALSE(f.grid.IsEditCommandEnabled(CGridCtrl::kCmdEditCut));
  f.grid.OnEditCut();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(f.grid.GetItemText(1, 1), CString(L"r1c1"));

  f.grid.SetEditable(TRUE);
  f.grid.SetSelectedRange(1, 1, 1, 2);
  f.grid.SendMessage(WM_COMMAND, CGridCtrl::kCmdEditCut, 0);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r1c1\tr1c2"));
  EXPECT_EQ(f.grid.GetItemText(1, 1), CString());
  EXPECT_EQ(f.grid.GetItemText(1, 2), CString());
}

TEST(GridClipboardTest, RowDropMovesTheRowAndKeepsItsTexts)
{
  InputFixture f;
  f.Make(300, 200, 6, 4);
  f.grid.EnableDragAndDrop(TRUE);
  f.Click(QPoint(75, 50));  // the press notes row 2 as the one a drag would carry
  EXPECT_EQ(f.grid.OnDragOver(nullptr, 0, CPoint(75, 90)), (DROPEFFECT)DROPEFFECT_MOVE);
  EXPECT_TRUE(f.grid.OnDrop(nullptr, DROPEFFECT_MOVE, CPoint(75, 90)));
  const wchar_t* expected[] = {L"r1c1", L"r3c1", L"r4c1", L"r2c1", L"r5c1"};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(f.grid.GetItemText(row, 1), CString(expected[row - 1])) << row;
}

TEST(GridClipboardTest, HeaderDropMovesAColumn)
{
  InputFixture f;
  f.Make(300, 200, 4, 5);
  f.grid.SetColumnWidth(1, 40);
  f.grid.SetDragColumn(1);
  // Column 1 now spans 50-89; the header of column 3 lies at 140-189.
  EXPECT_EQ(f.grid.OnDragEnter(nullptr, 0, CPoint(150, 10)), (DROPEFFECT)DROPEFFECT_MOVE);
  EXPECT_EQ(f.grid.OnDragOver(nullptr, MK_CONTROL, CPoint(150, 10)), (DROPEFFECT)DROPEFFECT_COPY);
  EXPECT_TRUE(f.grid.OnDrop(nullptr, DROPEFFECT_MOVE, CPoint(150, 10)));
  EXPECT_EQ(f.grid.GetColOrder(), (std::vector<int>{0, 2, 3, 1, 4}));
  EXPECT_EQ(f.grid.GetItemText(1, 3), CString(L"r1c1"));
  EXPECT_EQ(f.grid.GetColumnWidth(3), 40);  // the width goes with its column
  // The drop target hands only its own grid's drags on and never scrolls.
  EXPECT_EQ(f.grid.GetDropTarget().OnDragScroll(&f.grid, MK_CONTROL, CPoint(0, 0)), (DROPEFFECT)DROPEFFECT_COPY);
  EXPECT_EQ(f.grid.GetDropTarget().OnDragScroll(&f.grid, 0, CPoint(0, 0)), (DROPEFFECT)DROPEFFECT_MOVE);
  EXPECT_EQ(f.grid.GetDropTarget().OnDragScroll(&f.owner, 0, CPoint(0, 0)), (DROPEFFECT)DROPEFFECT_NONE);
}

}  // namespace
