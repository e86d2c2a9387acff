// Where cells lie and how the grid scrolls through the program's scroll bars; sizing, expanding and
// auto-sizing; the owner's callbacks around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "controls/XScrollBar.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "tests/grid/GridTestSupport.h"

using gridtest::Fixture;

namespace {

// A grid with a pair of scroll bars of the owner attached.
struct ScrolledFixture : Fixture
{
  CXScrollBar horz, vert;
  // The bars are members of this class and go before the grid of the base.
  ~ScrolledFixture() { grid.SetScrollBars(nullptr, nullptr); }

  void Make(int width, int height, int rows, int cols, int fixedRows, int fixedCols, int colWidth = 50,
            int rowHeight = 20)
  {
    Fixture::Make(width, height, rows, cols, fixedRows, fixedCols, colWidth, rowHeight);
    horz.Create(WS_CHILD | WS_VISIBLE, &owner, CRect(0, 0, 0, 0), 201);
    vert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, &owner, CRect(0, 0, 0, 0), 202);
    horz.MoveBar(CRect(0, height, width, height + 15));
    vert.MoveBar(CRect(width, 0, width + 16, height));
    grid.SetScrollBars(&horz, &vert);
    owner.calls.clear();
  }
  void VScroll(UINT code) { grid.SendMessage(WM_VSCROLL, code, 0); }
  void HScroll(UINT code) { grid.SendMessage(WM_HSCROLL, code, 0); }
};

TEST(GridLayout, ScrollMaximaAndPageSteps)
{
  ScrolledFixture f;
  f.Make(200, 300, 50, 10, 1, 1);  // 50 rows of 20 under one fixed row of 20; 10 columns of 50
  EXPECT_EQ(f.grid.GetVScrollMax(), 999);
  EXPECT_EQ(f.grid.GetHScrollMax(), 499);
  EXPECT_TRUE(f.grid.IsVisibleVScroll());
  EXPECT_TRUE(f.grid.IsVisibleHScroll());
  int min = -1, max = -1;
  f.vert.GetScrollRange(&min, &max);
  EXPECT_EQ(max, 999);

  struct Step
  {
    UINT code;
    int pos;
  };
  // A page down moves by the client height less twice the fixed row height, a page up by the client
  // height less the fixed row height; lines by the row at the top.
  const Step steps[] = {{SB_PAGEDOWN, 260}, {SB_PAGEDOWN, 520}, {SB_PAGEUP, 240}, {SB_LINEDOWN, 260},
                        {SB_LINEUP, 240},   {SB_BOTTOM, 999},   {SB_LINEDOWN, 999}, {SB_TOP, 0},
                        {SB_PAGEUP, 0},     {SB_LINEUP, 0}};
  for (const Step& s : steps) {
    f.VScroll(s.code);
    EXPECT_EQ(f.grid.GetScrollPos32(SB_VERT), s.pos) << "code " << s.code;
  }
  f.HScroll(SB_LINERIGHT);
  EXPECT_EQ(f.grid.GetScrollPos32(SB_HORZ), 50);
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell(), CCellID(1, 2));
  // Every scroll message ends with the owner's scroll notification, whatever its code.
  f.HScroll(SB_ENDSCROLL);
  EXPECT_EQ(std::count(f.owner.calls.begin(), f.owner.calls.end(), std::string_view("vscroll")), 10);
  EXPECT_EQ(std::count(f.owner.calls.begin(), f.owner.calls.end(), std::string_view("hscroll")), 2);
}

// Page after page down to the end, every row is shown whole on some page (or from its top, when it is taller
// than the page): a page whose pixels end inside a row starts the next page with that row, never with the one
// after it. The fixed row's height and the row
// heights of the report views (two-line cells of 41 pixels under a header of 25) decide where a page ends.
TEST(GridLayout, PagingDownShowsEveryRowWhole)
{
  struct Case
  {
    const char* name;
    int height;          // client height
    int fixedHeight;
    std::vector<int> rows;  // heights of the non-fixed rows
    int firstStep;       // the position after the first page down
  };
  const std::vector<int> tall(40, 41), even(50, 20), towers(6, 100);
  std::vector<int> mixed;
  for (int i = 0; i < 40; ++i) mixed.push_back(i % 3 == 0 ? 35 : 18);
  const Case cases[] = {
      {"rows on the page's edge", 300, 20, even, 260},
      {"a page ending inside row 13", 550, 25, tall, 492},
      {"a fixed row taller than the cut", 550, 36, tall, 451},
      {"rows taller than the page", 90, 20, towers, 100},
      {"rows of two heights", 300, 22, mixed, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrolledFixture f;
    f.Make(200, c.height, (int)c.rows.size() + 1, 3, 1, 1);
    f.grid.SetRowHeight(0, c.fixedHeight);
    for (size_t r = 0; r < c.rows.size(); ++r) f.grid.SetRowHeight((int)r + 1, c.rows[r]);
    f.grid.ResetScrollBars();
    std::vector<bool> seen(c.rows.size() + 1, false);
    int pages = 0;
    for (int last = -1; f.grid.GetScrollPos32(SB_VERT) != last && pages < 100; ++pages) {
      last = f.grid.GetScrollPos32(SB_VERT);
      const CCellRange whole = f.grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
      for (int r = whole.GetMinRow(); r <= whole.GetMaxRow(); ++r) seen[(size_t)r] = true;
      seen[(size_t)f.grid.GetTopleftNonFixedCell(TRUE).row] = true;
      f.VScroll(SB_PAGEDOWN);
      if (pages == 0) {
        EXPECT_EQ(f.grid.GetScrollPos32(SB_VERT), c.firstStep);
      }
    }
    for (size_t r = 1; r < seen.size(); ++r) EXPECT_TRUE(seen[r]) << "row " << r << " never shown whole";
  }
}

// The vertical position follows the bar's range: a list that gets shorter moves it to the new maximum (the
// last row on top), a taller window or an unchanged list keeps it, and a position set from outside is taken
// at most up to the top of the last page.
TEST(GridLayout, TheScrollPositionKeepsWithinTheBarsRange)
{
  struct Case
  {
    const char* name;
    std::function<void(ScrolledFixture&)> change;
    int pos;
    int topRow;
  };
  // 50 rows of 20 under a fixed row of 20 in 300 pixels: the maximum is 1020 - 1 = 1019.
  const Case cases[] = {
      {"nothing shrinks", [](ScrolledFixture& f) { f.grid.ResetScrollBars(); }, 1019, 50},
      {"ten rows fewer", [](ScrolledFixture& f) { f.grid.SetRowCount(41); }, 819, 40},
      {"rows that fit", [](ScrolledFixture& f) { f.grid.SetRowCount(10); }, 0, 1},
      {"a taller window", [](ScrolledFixture& f) {
         f.grid.MoveWindow(0, 0, 200, 500);
         f.grid.ResetScrollBars();
       }, 1019, 50},
      {"a position from outside", [](ScrolledFixture& f) { f.grid.SetScrollPos32(SB_VERT, 900); }, 720, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrolledFixture f;
    f.Make(200, 300, 51, 3, 1, 1);
    f.VScroll(SB_BOTTOM);
    ASSERT_EQ(f.grid.GetScrollPos32(SB_VERT), 1019);
    c.change(f);
    EXPECT_EQ(f.grid.GetScrollPos32(SB_VERT), c.pos);
    EXPECT_EQ(f.grid.GetTopleftNonFixedCell(TRUE).row, c.topRow);
  }
}

TEST(GridLayout, LineScrollingSkipsHiddenRows)
{
  ScrolledFixture f;
  f.Make(200, 100, 20, 3, 1, 0);
  f.grid.SetRowHeight(1, 0);
  f.grid.SetRowHeight(2, 0);
  f.VScroll(SB_LINEDOWN);
  EXPECT_EQ(f.grid.GetScrollPos32(SB_VERT), 20);
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell(), CCellID(4, 0));
  // A hidden row is never hit.
  EXPECT_EQ(f.grid.GetCellFromPt(CPoint(10, 25)), CCellID(4, 0));
}

TEST(GridLayout, ThumbTrackTakesTheBarsPosition)
{
  ScrolledFixture f;
  f.Make(200, 100, 20, 3, 1, 0);
  f.vert.SetScrollPos(5);
  f.VScroll(SB_THUMBTRACK);
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell(), CCellID(2, 0));
  f.vert.SetScrollPos(45);
  f.VScroll(SB_THUMBTRACK);
  EXPECT_EQ(f.grid.GetTopleftNonFixedCell(), CCellID(4, 0));
}

const int kAny = 0x7FFF;  // a maximum the case does not look at

struct RangeCase
{
  const char* name;
  int rows, cols, fixedRows, fixedCols;
  int width, height;
  int style;
  int hMax, vMax;
  bool hOn, vOn;
};

TEST(GridLayout, ScrollRanges)
{
  const RangeCase cases[] = {
      {"empty grid", 0, 0, 0, 0, 200, 200, 0, -1, 0, true, false},
      {"empty grid, overflow only", 0, 0, 0, 0, 200, 200, 3, -1, 0, true, false},
      {"columns fit: the bar stays on", 5, 3, 1, 0, 300, 300, 0, 149, 0, true, false},
      {"columns fit, overflow only: off", 5, 3, 1, 0, 300, 300, 1, 0, 0, false, false},
      {"overflow only: the range is what does not fit", 30, 10, 1, 1, 300, 300, 3, 249, 319, true, true},
      {"client no larger than the fixed area", 10, 10, 5, 6, 300, 100, 0, kAny, kAny, false, false},
  };
  for (const RangeCase& c : cases) {
    ScrolledFixture f;
    f.grid.SetScrollBarState(c.style);
    f.Make(c.width, c.height, c.rows, c.cols, c.fixedRows, c.fixedCols);
    f.grid.ResetScrollBars();
    if (c.hMax != kAny) {
      EXPECT_EQ(f.grid.GetHScrollMax(), c.hMax) << c.name;
    }
    if (c.vMax != kAny) {
      EXPECT_EQ(f.grid.GetVScrollMax(), c.vMax) << c.name;
    }
    EXPECT_EQ(f.grid.IsVisibleHScroll() != FALSE, c.hOn) << c.name;
    EXPECT_EQ(f.grid.IsVisibleVScroll() != FALSE, c.vOn) << c.name;
    EXPECT_EQ(f.horz.IsWindowEnabled() != FALSE, c.hOn) << c.name;
  }
}

TEST(GridLayout, CellsScrolledAwayHaveNoOriginButMergeOwnersDo)
{
  ScrolledFixture f;
  f.Make(200, 100, 20, 3, 1, 0);
  ASSERT_TRUE(f.grid.MergeCells(2, 0, 4, 1));
  f.VScroll(SB_LINEDOWN);
  f.VScroll(SB_LINEDOWN);  // rows 3.. at the top
  CPoint origin;
  EXPECT_FALSE(f.grid.GetCellOrigin(1, 0, &origin));
  ASSERT_TRUE(f.grid.GetCellOrigin(2, 0, &origin));
  EXPECT_EQ(origin, CPoint(0, 0));  // one row above the fixed row's bottom
  CRect rect;
  ASSERT_TRUE(f.grid.GetCellRect(2, 0, &rect));
  EXPECT_EQ(rect, CRect(0, 0, 99, 59));
  EXPECT_EQ(f.grid.GetCellFromPt(CPoint(60, 30)), CCellID(3, 1));
  EXPECT_EQ(f.grid.GetCellFromPt(CPoint(-1, 30)), CCellID(3, -1));
  EXPECT_EQ(f.grid.GetCellFromPt(CPoint(160, 30)), CCellID(3, -1));
}

TEST(GridLayout, EnsureVisibleScrollsTheCellIn)
{
  ScrolledFixture f;
  f.Make(200, 100, 30, 10, 1, 1);
  f.grid.SetColumnWidth(9, 0);
  f.grid.EnsureVisible(12, 5);
  EXPECT_TRUE(f.grid.IsCellVisible(12, 5));
  const int pos = f.grid.GetScrollPos32(SB_HORZ);
  f.grid.EnsureVisible(12, 8);
  EXPECT_TRUE(f.grid.IsCellVisible(12, 8));
  EXPECT_GT(f.grid.GetScrollPos32(SB_HORZ), pos);
  f.grid.EnsureVisible(0, 0);
  EXPECT_EQ(f.grid.GetScrollPos32(SB_HORZ), 0);
  EXPECT_EQ(f.grid.GetScrollPos32(SB_VERT), 0);
}

TEST(GridLayout, VisibilityTestModes)
{
  Fixture f;
  f.Make(175, 100, 5, 5, 1, 1);  // column 3 (150..199) sticks out of the client area
  EXPECT_TRUE(f.grid.IsCellVisible(1, 2));
  EXPECT_FALSE(f.grid.IsCellVisible(1, 3));
  f.grid.SetOptionH(0);  // a partly visible column counts as visible
  EXPECT_TRUE(f.grid.IsCellVisible(1, 3));
  EXPECT_FALSE(f.grid.IsCellVisible(1, 4));
}

TEST(GridLayout, ExpandColumnsSpreadsTheRemainder)
{
  Fixture f;
  f.Make(360, 100, 3, 4, 1, 1, 50);
  f.grid.SetColumnWidth(0, 200);  // 200 + 3 x 50 = 350: 10 pixels short
  f.grid.ExpandColumnsToFit(FALSE);
  EXPECT_EQ(f.grid.GetColumnWidth(0), 200);
  EXPECT_EQ(f.grid.GetColumnWidth(1), 54);
  EXPECT_EQ(f.grid.GetColumnWidth(2), 53);
  EXPECT_EQ(f.grid.GetColumnWidth(3), 53);
  EXPECT_EQ(f.grid.GetVirtualWidth(), 360);
  // Too wide: the columns give the difference back the same way.
  f.grid.SetColumnWidth(1, 64);
  f.grid.ExpandColumnsToFit(FALSE);
  EXPECT_EQ(f.grid.GetColumnWidth(1) + f.grid.GetColumnWidth(2) + f.grid.GetColumnWidth(3), 160);
  f.grid.ExpandLastColumn();
  EXPECT_EQ(f.grid.GetVirtualWidth(), 360);
}

TEST(GridLayout, AutoSizeWidensTheLastColumnOfAMergedHeader)
{
  Fixture f;
  f.Make(400, 200, 4, 4, 1, 0, 30);
  f.grid.SetItemText(0, 1, L"一个很长的合并标题文字");
  ASSERT_TRUE(f.grid.MergeCells(0, 1, 0, 2));
  f.grid.SetItemText(1, 1, L"1");
  CSize extent;
  {
    CClientDC dc(&f.grid);
    extent = f.grid.GetCell(0, 1)->GetCellExtent(&dc);
  }
  ASSERT_GT(extent.cx, 60);
  ASSERT_TRUE(f.grid.AutoSizeColumn(1));
  EXPECT_EQ(f.grid.GetColumnWidth(2), 30 + extent.cx - 60);
  EXPECT_LT(f.grid.GetColumnWidth(1), 30);

  // The one-pass auto-size gives the block at least its text, through its last column.
  f.owner.calls.clear();
  f.grid.AutoSize();
  EXPECT_GE(f.grid.GetMergedColumnWidth(0, 1), extent.cx);
  ASSERT_EQ(f.owner.calls.size(), 1u);
  EXPECT_STREQ(f.owner.calls[0], "autosized");
}

// A cell that always measures 90 x 20.
class NinetyCell : public CGridCell
{
  DECLARE_DYNCREATE(NinetyCell)

public:
  CSize GetCellExtent(CDC*) override { return CSize(90, 20); }
};
IMPLEMENT_DYNCREATE(NinetyCell, CGridCell)

TEST(GridLayout, AutoSizeScaledAndWithoutRows)
{
  Fixture f;
  f.grid.SetDefaultCellType(RUNTIME_CLASS(NinetyCell));
  f.Make(400, 200, 3, 2, 0, 0, 100);
  f.grid.AutoSizeColumnsScaled(1.2f);
  EXPECT_EQ(f.grid.GetColumnWidth(0), 120);
  f.grid.SetColumnWidth(0, 100);
  f.grid.AutoSizeColumnScaled(0.5f, 0);
  EXPECT_EQ(f.grid.GetColumnWidth(0), 90);
  // Header rows only, in a grid without header rows: the default width.
  ASSERT_TRUE(f.grid.AutoSizeColumn(1, GVS_HEADER));
  EXPECT_EQ(f.grid.GetColumnWidth(1), static_cast<CGridDefaultCell*>(f.grid.GetDefaultCell(FALSE, FALSE))->GetWidth());
  f.grid.SetColumnWidth(1, 0);
  EXPECT_FALSE(f.grid.AutoSizeColumn(1));  // hidden
}

// A view makes its grid at no size and sizes it while its page is read, before any layout: the rows and
// columns must come out as they do in a grid that is already on the screen, not at the default cell's height.
TEST(GridLayout, AGridNotYetLaidOutSizesItsRowsAndColumnsAsAShownOne)
{
  LOGFONT big = GetMessageLogFont();
  big.lfHeight = -16;
  auto fill = [&](gridtest::TestGrid& grid) {
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(&big);
    grid.SetColumnCount(2);
    grid.SetRowCount(3);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, L"代码");
    grid.SetItemText(1, 1, L"19601.51");
    grid.AutoSizeRows();
    grid.AutoSizeColumns();
  };
  Fixture shown;
  shown.Make(400, 200, 0, 0, 0, 0);
  fill(shown.grid);
  Fixture unsized;
  unsized.owner.CreateTop(CRect(50, 50, 450, 250));
  unsized.grid.Create(CRect(0, 0, 0, 0), &unsized.owner, 100, WS_CHILD | WS_VISIBLE);
  fill(unsized.grid);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(unsized.grid.GetRowHeight(row), shown.grid.GetRowHeight(row)) << row;
  for (int col = 0; col < 2; ++col)
    EXPECT_EQ(unsized.grid.GetColumnWidth(col), shown.grid.GetColumnWidth(col)) << col;
}

TEST(GridLayout, FontSampleExtent)
{
  Fixture f;
  f.Make(100, 100, 1, 1, 0, 0);
  LOGFONT lf = GetMessageLogFont();
  lf.lfHeight = -16;
  CFont font;
  font.CreateFontIndirect(&lf);
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&font);
  const CSize nine = dc.GetTextExtent(CString(L"一二三四五六七八九"));
  const CSize one = dc.GetTextExtent(CString(L"一"));
  dc.SelectObject(old);
  EXPECT_EQ(f.grid.GetFontSampleExtent(&lf, FALSE), CSize(9 * nine.cy, nine.cy + 4));
  EXPECT_EQ(f.grid.GetFontSampleExtent(&lf, TRUE), one);
  EXPECT_EQ(f.grid.GetFontSampleExtent(nullptr, FALSE), CSize(0, 0));
}

TEST(GridLayout, DefaultCellsAreSizedFromTheMessageFont)
{
  CGridDefaultCell cell;
  LOGFONT lf = GetMessageLogFont();
  lf.lfHeight = -20;
  cell.SetFont(&lf);
  CFont font;
  font.CreateFontIndirect(&lf);
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(&font);
  const CSize sample = dc.GetTextExtent(CString(L" XXXXXXXXXX高度 "));
  const int space = dc.GetTextExtent(CString(L" ")).cx;
  dc.SelectObject(old);
  EXPECT_EQ(cell.GetWidth(), sample.cx);
  EXPECT_EQ(cell.GetHeight(), sample.cy + 4);
  EXPECT_EQ((int)cell.GetMargin(), space);
  // Always read-only; data and state are not taken.
  cell.SetState(0);
  cell.SetData(7);
  EXPECT_TRUE(cell.GetState() & GVIS_READONLY);
  EXPECT_EQ(cell.GetData(), 0);
}

TEST(GridLayout, MoveByBodyStartsAWindowMove)
{
  Fixture f;
  f.Make(200, 100, 3, 3, 1, 1);
  f.grid.SetMoveByBody(TRUE);
  EXPECT_EQ(f.grid.SendMessage(WM_NCHITTEST, 0, 0), HTCAPTION);
  MSG press{f.grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30)};
  EXPECT_TRUE(f.grid.PreTranslateMessage(&press));
  ASSERT_EQ(f.grid.nonClient.size(), 1u);
  EXPECT_EQ(f.grid.nonClient[0].wParam, (WPARAM)HTCAPTION);
  MSG dbl{f.grid.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30)};
  EXPECT_TRUE(f.grid.PreTranslateMessage(&dbl));
  f.grid.SetMoveByBody(FALSE);
  EXPECT_FALSE(f.grid.PreTranslateMessage(&press));
  EXPECT_EQ(f.grid.SendMessage(WM_NCHITTEST, 0, 0), 0);
}

TEST(GridLayout, OwnerHearsOfMoves)
{
  Fixture f;
  f.Make(200, 100, 3, 3, 1, 1);
  f.owner.calls.clear();
  f.grid.MoveWindow(10, 10, 200, 100);
  guitest::Drain();
  ASSERT_FALSE(f.owner.calls.empty());
  EXPECT_STREQ(f.owner.calls[0], "move");
}

}  // namespace
