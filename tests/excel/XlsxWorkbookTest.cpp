/*
 * Checks how CXlsxWorkbook names and finds sheets, and what its Save puts on disk. The saving
 * tests fill a workbook, write it into a temporary folder and load the result with
 * CXlsxTestReader, so they judge the file and not the writer's own memory. They also count the
 * folder's entries, which reveals a temporary file left behind by a good or a failed save.
 */
#include "ioview/excel/XlsxWorkbook.h"
#include "tests/common/TempFolder.h"
#include "tests/excel/XlsxTestReader.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Takes the narrow form of the path as UTF-8, which matters for the Chinese file name in the round
// trip.
CString XlsxTestPath(const std::filesystem::path& p)
{
  return CString(platform::Utf8ToWide(p.string()));
}

// A file that cannot be opened gives an empty string, so comparing with known text also proves
// that the file still exists.
std::string XlsxTestSlurp(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts direct children, files and folders alike; a folder with a file inside adds one.
size_t XlsxTestEntriesIn(const std::filesystem::path& folder)
{
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

}  // namespace

TEST(XlsxWorkbook, SheetNamesAreMadeValid)
{
  struct Case { const wchar_t* name; std::vector<CString> used; const wchar_t* expected; };
  // 40 characters exceed the 31 a tab name may have. The case using it has a null expectation and
  // is compared with the first 31 characters instead.
  const std::wstring longName(40, L'长');
  const std::vector<Case> cases = {
      {L"银行板块", {}, L"银行板块"},
      {L"", {}, L"Sheet"},
      {L"a[b]c:d*e?f/g\\h", {}, L"a_b_c_d_e_f_g_h"},
      {L"'quoted'", {}, L"_quoted_"},
      {L"tab\there", {}, L"tab_here"},
      {longName.c_str(), {}, nullptr},
      {L"银行板块", {L"银行板块"}, L"银行板块 (2)"},
      {L"银行板块", {L"银行板块", L"银行板块 (2)"}, L"银行板块 (3)"},
      {L"abc", {L"ABC"}, L"abc (2)"},  // spreadsheet programs compare tab names ignoring case
      {L"a/b", {L"a_b"}, L"a_b (2)"},
  };
  for (const Case& c : cases)
  {
    CString made = CXlsxWorkbook::MakeSheetName(CString(c.name), c.used);
    if (c.expected)
      EXPECT_EQ(made.Str(), std::wstring(c.expected)) << platform::WideToUtf8(c.name);
    else
      EXPECT_EQ(made.Str(), longName.substr(0, 31));
  }
  // A long name that repeats keeps its suffix within the 31 characters.
  CString again = CXlsxWorkbook::MakeSheetName(CString(longName), {CString(longName.substr(0, 31))});
  // The suffix " (2)" takes 4 characters, so 27 of the name remain: 27 + 4 = 31.
  EXPECT_EQ(again.Str(), longName.substr(0, 27) + L" (2)");
}

TEST(XlsxWorkbook, KeysAreTheBlockNamesComparedCaseSensitively)
{
  CXlsxWorkbook book;
  EXPECT_EQ(book.AddSheet(L"abc"), 0);
  EXPECT_EQ(book.AddSheet(L"ABC"), 1);
  // Adding a known key returns the existing index and makes no second sheet.
  EXPECT_EQ(book.AddSheet(L"abc"), 0);
  EXPECT_EQ(book.FindSheet(L"Abc"), -1);
  EXPECT_TRUE(book.HasSheet(L"ABC"));
  // Keys differ by case but tab names may not, so the second sheet keeps the key "ABC" and shows a
  // numbered name.
  EXPECT_EQ(book.GetSheetName(1).Str(), L"ABC (2)");
  EXPECT_EQ(book.GetSheetKey(1).Str(), L"ABC");
}

TEST(XlsxWorkbook, SavedWorkbookReadsBackWithTextsColoursAndWidths)
{
  CTempFolder folder("xlsx_round");
  CXlsxWorkbook book;
  int first = book.AddSheet(L"自选股");
  int second = book.AddSheet(L"a/b");
  book.SetCellText(first, 1, 1, L"代码");
  book.SetCellText(first, 1, 2, L"名称");
  book.SetCellText(first, 2, 1, L"=1+1");  // stays text
  book.SetCellText(first, 2, 2, L"浦发银行");
  book.SetCellFontColor(first, 2, 2, RGB(255, 0, 0));
  book.SetCellText(first, 3, 2, L"招商银行");
  book.SetCellFontColor(first, 3, 2, RGB(255, 0, 0));  // same pair: same format
  book.SetCellText(first, 3, 3, L"-1.25");
  book.SetCellFontColor(first, 3, 3, RGB(0, 255, 0));
  // Three different channel values expose a mix-up of red and blue: the file must hold "0080FF",
  // not "FF8000".
  book.SetCellFillColor(first, 3, 3, RGB(0, 0x80, 0xFF));
  book.SetCellText(first, 0, 1, L"ignored");
  book.SetCellText(first, 4, 0, L"ignored");
  book.SetColumnWidth(first, 1, 12);
  CXlsxWorkbook::T_Cell cell;
  cell.m_StrText = L"AA";
  // Column 27 is the first with two letters, so this cell must come back as "AA1".
  book.SetCell(second, 1, 27, cell);

  const auto path = folder / "同步.xlsx";
  CString error;
  ASSERT_TRUE(book.Save(XlsxTestPath(path), error)) << platform::WideToUtf8(error.Str());
  EXPECT_EQ(XlsxTestEntriesIn(folder.Path()), 1u);  // no temporary file left

  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load(path.string())) << reader.Error();
  ASSERT_EQ(reader.SheetNames(), (std::vector<std::string>{"自选股", "a_b"}));

  struct Expect { const char* ref; const char* text; const char* font; const char* fill; };
  const std::vector<Expect> expects = {
      {"A1", "代码", "", ""},
      {"B1", "名称", "", ""},
      {"A2", "=1+1", "", ""},
      {"B2", "浦发银行", "FF0000", ""},
      {"B3", "招商银行", "FF0000", ""},
      {"C3", "-1.25", "00FF00", "0080FF"},
  };
  for (const Expect& e : expects)
  {
    const auto* c = reader.Cell(0, e.ref);
    // Stops the test on a missing cell, since the lines after it, and the style comparison of B2
    // and B3 below, dereference the pointer.
    ASSERT_NE(c, nullptr) << e.ref;
    EXPECT_EQ(c->m_text, e.text) << e.ref;
    EXPECT_EQ(c->m_type, "s") << e.ref;
    EXPECT_FALSE(c->m_bFormula) << e.ref;
    EXPECT_EQ(c->m_fontRgb, e.font) << e.ref;
    EXPECT_EQ(c->m_fillRgb, e.fill) << e.ref;
  }
  EXPECT_EQ(reader.Cell(0, "B2")->m_iStyle, reader.Cell(0, "B3")->m_iStyle);
  // The three are the default, red text without fill, and green text with the blue fill.
  EXPECT_EQ(reader.CellFormatCount(), 3u);  // the default and one per distinct pair of colours
  EXPECT_EQ(reader.Cells(0)->size(), expects.size());  // row 0 and column 0 never reach the file
  double width = reader.ColumnWidth(0, 1);
  // The stored width may exceed the requested 12 by a fraction, so a range is checked and not an
  // exact value.
  EXPECT_GE(width, 12.0);
  EXPECT_LT(width, 13.0);
  ASSERT_NE(reader.Cell(1, "AA1"), nullptr);
  EXPECT_EQ(reader.Cell(1, "AA1")->m_text, "AA");
}

TEST(XlsxWorkbook, ClearedCellsLeaveTheFile)
{
  CTempFolder folder("xlsx_clear");
  CXlsxWorkbook book;
  int sheet = book.AddSheet(L"板块");
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 3; ++col)
      book.SetCellText(sheet, row, col, L"x");
  // The corners are inclusive: this removes four of the nine cells, and the next line removes A1,
  // leaving four.
  book.ClearArea(sheet, 2, 2, 3, 3);
  book.ClearCell(sheet, 1, 1);
  EXPECT_EQ(book.GetCell(sheet, 2, 2), nullptr);
  ASSERT_NE(book.GetCell(sheet, 2, 1), nullptr);

  CString error;
  ASSERT_TRUE(book.Save(XlsxTestPath(folder / "c.xlsx"), error));
  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load((folder / "c.xlsx").string())) << reader.Error();
  std::vector<std::string> refs;
  for (const auto& [ref, c] : *reader.Cells(0))
    refs.push_back(ref);
  // The reader's map sorts references as text, hence column A before B1, whatever order the rows
  // have in the file.
  EXPECT_EQ(refs, (std::vector<std::string>{"A2", "A3", "B1", "C1"}));
}

TEST(XlsxWorkbook, SaveReplacesWholeOrLeavesTheTargetAsItWas)
{
  CTempFolder folder("xlsx_save");
  CXlsxWorkbook book;
  book.SetCellText(book.AddSheet(L"一"), 1, 1, L"old");
  const auto path = folder / "book.xlsx";
  CString error;
  ASSERT_TRUE(book.Save(XlsxTestPath(path), error));
  book.SetCellText(0, 1, 1, L"new");
  ASSERT_TRUE(book.Save(XlsxTestPath(path), error));
  CXlsxTestReader reader;
  ASSERT_TRUE(reader.Load(path.string()));
  EXPECT_EQ(reader.Cell(0, "A1")->m_text, "new");
  // The second save went over the first file and added nothing beside it.
  EXPECT_EQ(XlsxTestEntriesIn(folder.Path()), 1u);

  // The folder of the target is a file: nothing can be written, nothing is left.
  std::ofstream(folder / "gone") << "a file";
  EXPECT_FALSE(book.Save(XlsxTestPath(folder / "gone" / "b.xlsx"), error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(XlsxTestSlurp(folder / "gone"), "a file");

  // The target cannot be replaced (a folder holding a file): the workbook is written, the rename fails, the
  // temporary file goes and the target is untouched.
  std::filesystem::create_directory(folder / "taken.xlsx");
  std::ofstream(folder / "taken.xlsx" / "inside") << "kept";
  // Emptied so that the message of the previous failure cannot satisfy the next check.
  error.Empty();
  EXPECT_FALSE(book.Save(XlsxTestPath(folder / "taken.xlsx"), error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(XlsxTestSlurp(folder / "taken.xlsx" / "inside"), "kept");
  EXPECT_EQ(XlsxTestEntriesIn(folder.Path()), 3u);  // book.xlsx, gone, taken.xlsx
}
