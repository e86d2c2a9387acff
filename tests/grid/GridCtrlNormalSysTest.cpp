// The report grids: equal and weighted fitting, the virtual report grid's shared cell, the value cell's
// draw modes, spans with their painting, and the row-order lookups.
#include <gtest/gtest.h>

#include <map>

#include "controls/XScrollBar.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/grid/GridCtrlNormal.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "tests/grid/ReportTestSupport.h"

using gridtest::CountNear;
using gridtest::PixelAt;
using reporttest::ViewColour;

namespace {

std::vector<int> Widths(CGridCtrl& grid)
{
  std::vector<int> widths;
  for (int col = 0; col < grid.GetColumnCount(); ++col) widths.push_back(grid.GetColumnWidth(col));
  return widths;
}

TEST(GridCtrlSysTest, EqualFittingHandsOutWhatIsLeftOver)
{
  struct Case
  {
    int count;
    int width;
    std::vector<int> expected;
  };
  // 1230 modulo 30 is 0: nothing is handed out and the last 30 pixels stay empty. 38 in 10 parts of 3
  // hands out 38 modulo 3 = 2 pixels, not the 8 the parts leave.
  const Case cases[] = {{7, 100, {15, 15, 14, 14, 14, 14, 14}},
                        {40, 1230, std::vector<int>(40, 30)},
                        {10, 38, {4, 4, 3, 3, 3, 3, 3, 3, 3, 3}},
                        {3, 2, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    reporttest::Fixture<CGridCtrlSys> f;
    f.Make(c.width, 100, 2, c.count, 1, 0);
    f.grid.ExpandColumnsToFit(FALSE);
    EXPECT_EQ(Widths(f.grid), c.expected);
  }
  // Rows the same way, in the client height.
  reporttest::Fixture<CGridCtrlSys> f;
  f.Make(100, 100, 7, 2, 1, 0);
  f.grid.ExpandRowsToFit();
  std::vector<int> heights;
  for (int row = 0; row < 7; ++row) heights.push_back(f.grid.GetRowHeight(row));
  EXPECT_EQ(heights, (std::vector<int>{15, 15, 14, 14, 14, 14, 14}));
}

TEST(GridCtrlSysTest, WeightedFittingTotalsTheWeightsOfTheColumnsThereAre)
{
  struct Case
  {
    int count;
    std::vector<int> weights;
    std::vector<int> expected;
  };
  const Case cases[] = {{4, {1, 2}, {100, 200, 100, 200}},
                        {5, {1, 2}, {85, 171, 85, 171, 85}},
                        {3, {}, {200, 200, 200}},
                        {2, {1, 2, 3}, {300, 300}},
                        {3, {0, 0}, {200, 200, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    reporttest::Fixture<CGridCtrlNormalSys> f;
    f.Make(600, 100, 2, c.count, 1, 0);
    f.grid.ExpandColumnsByWeights(c.weights);
    EXPECT_EQ(Widths(f.grid), c.expected);
  }
}

// A virtual board of value cells: the owner answers each cell from a table of texts, formats and draw
// modes, set on the shared cell as the views do.
struct Board : reporttest::Fixture<CGridCtrlNormalSys>
{
  struct T_Answer
  {
    CString text;
    int mode = 0;
    UINT format = 0x824;
    UINT signFlags = 0;
  };
  std::map<std::pair<int, int>, T_Answer> answers;
  int requests = 0;

  explicit Board(int rows = 8, int cols = 4)
  {
    grid.SetVirtualMode(TRUE);
    grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    owner.answer = [this](T_GridItem& item) {
      ++requests;
      auto* shared = dynamic_cast<CGridCellNormalSys*>(grid.GetSharedCell());
      const auto it = answers.find({item.row, item.col});
      const T_Answer a = it == answers.end() ? T_Answer{} : it->second;
      item.strText = a.text;
      item.nFormat = a.format;
      shared->SetDrawMode(a.mode);
      shared->SetSignFlags(a.signFlags);
      shared->SetBarColors(RGB(255, 128, 0), RGB(0, 128, 255));
      shared->SetBorderFlags(0);
    };
    Make(400, 20 * rows + 20, rows, cols, 1, 0, 60, 20);
  }
};

TEST(GridCtrlNormalSysTest, VirtualLookupsRefillOneSharedCell)
{
  Board b;
  b.answers[{1, 1}] = {L"first"};
  b.answers[{2, 2}] = {L"second"};
  CGridCellBase* a = b.grid.GetCell(1, 1);
  EXPECT_EQ(CString(a->GetText()), CString(L"first"));
  CGridCellBase* c = b.grid.GetCell(2, 2);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a, b.grid.GetSharedCell());
  EXPECT_EQ(CString(c->GetText()), CString(L"second"));
  EXPECT_NE(dynamic_cast<CGridCellNormalSys*>(c), nullptr);
  EXPECT_EQ(b.grid.GetCell(99, 0), nullptr);
  // A class that is no cell is refused and the shared cell stays.
  EXPECT_FALSE(b.grid.SetDefaultCellType(RUNTIME_CLASS(CGridCtrl)));
  EXPECT_EQ(b.grid.GetSharedCell(), a);
}

TEST(GridCtrlNormalSysTest, BarModesFillTheValuesShare)
{
  // Text rectangle of a 60-pixel column: 57 pixels from left + 2.
  struct Case
  {
    const wchar_t* text;
    UINT format;
    UINT signFlags;
    int filled;
    bool fromRight;
  };
  const Case cases[] = {{L"0.5", 0x824, 0, 28, false},  {L"1.7", 0x824, 0, 57, false},
                        {L"-3", 0x824, GCS_SHOW_MINUS, 1, false}, {L"abc", 0x824, 0, 1, false},
                        {L"0.25", 0x826, 0, 14, true},   {L"0", 0x826, 0, 1, true}};
  Board b;
  const int n = (int)std::size(cases);
  for (int i = 0; i < n; ++i) b.answers[{i + 1, 1}] = {cases[i].text, CGridCellNormalSys::DRAW_BAR, cases[i].format, cases[i].signFlags};
  const QImage image = b.Render();
  image.save(controlstest::RenderPath("value_cell_bars.png"));
  const COLORREF back = ViewColour(ESCBackground);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const CRect rc = b.Cell(i + 1, 1);
    const int y = rc.top + 10;
    int first = -1, count = 0;
    for (int x = rc.left; x <= rc.right; ++x)
      if (PixelAt(image, x, y) != back) {
        if (first < 0) first = x;
        ++count;
      }
    EXPECT_EQ(count, cases[i].filled);
    EXPECT_EQ(first, cases[i].fromRight ? rc.right - cases[i].filled : rc.left + 2);
    // Only the middle half of the height is filled.
    EXPECT_EQ(PixelAt(image, first, rc.top + 3), back);
    EXPECT_NE(PixelAt(image, first, rc.top + 7), back);
  }
}

TEST(GridCtrlNormalSysTest, TwoColourBarAndRatioUseTheBarColours)
{
  Board b;
  b.answers[{1, 1}] = {L"0.5", CGridCellNormalSys::DRAW_TWO_COLOUR_BAR};
  b.answers[{2, 1}] = {L"0.6", CGridCellNormalSys::DRAW_RATIO};
  const QImage image = b.Render();
  const CRect bar = b.Cell(1, 1);
  const CRect line(bar.left, bar.top + 10, bar.right + 1, bar.top + 11);
  EXPECT_EQ(CountNear(image, line, RGB(255, 128, 0), 0), 28);
  EXPECT_EQ(CountNear(image, line, RGB(0, 128, 255), 0), 57 - 28);
  const CRect ratio = b.Cell(2, 1);
  EXPECT_GT(CountNear(image, ratio, RGB(255, 128, 0), 40), 3);
  EXPECT_GT(CountNear(image, ratio, RGB(0, 128, 255), 40), 3);
}

TEST(GridCtrlNormalSysTest, PercentAndRatioModesDrawTheirTextsAlone)
{
  // Mode 3 shows the number as a percentage, mode 4 both shares: texts only, no bar under them (mode 1 and mode 2
  // draw the bars of the same numbers).
  Board b;
  b.answers[{1, 1}] = {L"0.25", CGridCellNormalSys::DRAW_PERCENT, 0x826};
  b.answers[{2, 1}] = {L"0.25", CGridCellNormalSys::DRAW_BAR, 0x826};
  b.answers[{3, 1}] = {L"0.5", CGridCellNormalSys::DRAW_RATIO};
  b.answers[{4, 1}] = {L"0.5", CGridCellNormalSys::DRAW_TWO_COLOUR_BAR};
  const QImage image = b.Render();
  image.save(controlstest::RenderPath("value_cell_percent_and_ratio.png"));
  const COLORREF back = ViewColour(ESCBackground);
  const CRect percent = b.Cell(1, 1), bar = b.Cell(2, 1);
  const COLORREF barColour = PixelAt(image, bar.right - 2, bar.top + 7);
  ASSERT_NE(barColour, back);
  // The percentage's text is there; mode 1's bar would fill a solid run of the strip, the text leaves gaps.
  EXPECT_GT(CountNear(image, percent, barColour, 60), 3);
  const CRect filled(percent.right - 14, percent.top + 5, percent.right, percent.top + 15);
  EXPECT_GT(CountNear(image, filled, back, 0), 40);
  // The ratio's shares are in their bar colours, with no two-colour strip under them.
  const CRect ratio = b.Cell(3, 1), twoColour = b.Cell(4, 1);
  const CRect strip(ratio.left + 2, ratio.top + 5, ratio.right, ratio.top + 15);
  const CRect barStrip(twoColour.left + 2, twoColour.top + 5, twoColour.right, twoColour.top + 15);
  EXPECT_GT(CountNear(image, ratio, RGB(255, 128, 0), 40), 3);
  EXPECT_GT(CountNear(image, ratio, RGB(0, 128, 255), 40), 3);
  EXPECT_LT(CountNear(image, strip, RGB(255, 128, 0), 0), CountNear(image, barStrip, RGB(255, 128, 0), 0) / 2);
  EXPECT_GT(CountNear(image, strip, back, 0), CountNear(image, strip, RGB(0, 128, 255), 0));
}

TEST(GridCtrlNormalSysTest, PercentAndRatioTexts)
{
  EXPECT_EQ(CGridCellNormalSys::PercentText(0.1234), CString(L"12.3%"));
  EXPECT_EQ(CGridCellNormalSys::PercentText(0), CString(L"0.0%"));
  struct Case
  {
    double value;
    const wchar_t* first;
    const wchar_t* second;
  };
  const Case cases[] = {{0.6, L"60", L"40"}, {0, L" 0", L"100"}, {1, L"100", L" 0"}, {0.05, L"05", L"95"}};
  for (const Case& c : cases) {
    CString first, second;
    CGridCellNormalSys::RatioTexts(c.value, &first, &second);
    EXPECT_EQ(first, CString(c.first)) << c.value;
    EXPECT_EQ(second, CString(c.second)) << c.value;
  }
}

TEST(GridCtrlNormalSysTest, ValueCellColoursBySignWithoutTheSign)
{
  Board b;
  b.answers[{1, 1}] = {L"+1.25"};
  b.answers[{2, 1}] = {L"-1.25"};
  b.answers[{3, 1}] = {L"1.25"};
  const QImage image = b.Render();
  EXPECT_GT(CountNear(image, b.Cell(1, 1), ViewColour(ESCRise), 20), 5);
  EXPECT_GT(CountNear(image, b.Cell(2, 1), ViewColour(ESCFall), 20), 5);
  EXPECT_GT(CountNear(image, b.Cell(3, 1), ViewColour(ESCText), 20), 5);
  EXPECT_EQ(CountNear(image, b.Cell(3, 1), ViewColour(ESCRise), 20), 0);
}

TEST(GridCtrlNormalSysTest, SpanDrawsOverItsColumnsWithItsGridLines)
{
  reporttest::Fixture<CGridCtrlNormalSys> f;
  f.Make(500, 200, 8, 6, 1, 1, 60, 20);
  f.grid.SetGridLines(GVL_BOTH);
  const COLORREF spanBack = RGB(200, 100, 0), coveredBack = RGB(0, 100, 200);
  f.grid.GetCell(5, 2)->SetBackClr(spanBack);
  f.grid.GetCell(5, 3)->SetBackClr(coveredBack);
  f.grid.SetCellSpan(5, 2, 3);
  const QImage image = f.Render();
  const CRect first = f.Cell(5, 2), middle = f.Cell(5, 3), last = f.Cell(5, 4);
  EXPECT_EQ(PixelAt(image, middle.left + 5, middle.top + 5), spanBack);
  EXPECT_EQ(PixelAt(image, last.left + 5, last.top + 5), spanBack);
  // No line between the spanned columns; one at the span's right edge and one along its bottom.
  EXPECT_EQ(PixelAt(image, first.right, first.top + 5), spanBack);
  EXPECT_EQ(PixelAt(image, last.right, last.top + 5), ViewColour(ESCGridLine));
  EXPECT_EQ(PixelAt(image, middle.left + 5, middle.bottom), ViewColour(ESCGridLine));
  // Redrawing a covered cell repaints the span.
  EXPECT_TRUE(f.grid.RedrawCell(5, 3));

  f.grid.SetCellSpan(5, 2, 1);
  EXPECT_EQ(f.grid.GetSpanCount(), 0u);
  EXPECT_EQ(PixelAt(f.Render(), middle.left + 5, middle.top + 5), coveredBack);
}

// Row and column changes leave the spans alone: a span draws over the columns of it the grid still has, one
// whose row is gone draws nothing, and one whose row comes back covers it again.
TEST(GridCtrlNormalSysTest, SpansStayWhenRowsAndColumnsChange)
{
  reporttest::Fixture<CGridCtrlNormalSys> f;
  f.Make(500, 200, 8, 6, 1, 1, 60, 20);
  const COLORREF spanBack = RGB(200, 100, 0);
  f.grid.GetCell(5, 2)->SetBackClr(spanBack);
  f.grid.SetCellSpan(5, 2, 3);
  f.grid.SetCellSpan(7, 1, 2);
  f.grid.SetColumnCount(4);  // columns 2 and 3 of the span are left
  EXPECT_EQ(f.grid.GetCellSpan(5, 2), 3);
  QImage image = f.Render();
  EXPECT_EQ(PixelAt(image, f.Cell(5, 3).left + 5, f.Cell(5, 3).top + 5), spanBack);
  f.grid.DeleteRow(6);  // row 7 is now past the end
  EXPECT_EQ(f.grid.GetCellSpan(7, 1), 2);
  EXPECT_FALSE(f.Render().isNull());
  EXPECT_TRUE(f.grid.RedrawCell(5, 3));
  f.grid.SetRowCount(8);
  EXPECT_EQ(f.grid.GetSpanCount(), 2u);
}

TEST(GridCtrlNormalSysTest, SpanCellOriginAndRect)
{
  reporttest::Fixture<CGridCtrlNormalSys> f;
  f.Make(500, 200, 8, 6, 1, 1, 60, 20);
  CPoint origin;
  ASSERT_TRUE(f.grid.GetSpanCellOrigin(5, 2, &origin));
  EXPECT_EQ(origin, CPoint(120, 100));
  CRect rc;
  ASSERT_TRUE(f.grid.GetSpanCellRect(0, 0, &rc));
  EXPECT_EQ(rc, CRect(0, 0, 59, 19));
  EXPECT_FALSE(f.grid.GetSpanCellOrigin(-1, 0, &origin));
}

TEST(GridCtrlNormalSysTest, RowOrderLookups)
{
  Board b(6);
  b.grid.ResetRowOrder();
  int pos = 7, row = 7;
  EXPECT_TRUE(b.grid.FindRowInOrder(3, &pos));
  EXPECT_EQ(pos, 3);
  EXPECT_FALSE(b.grid.FindRowInOrder(99, &pos));
  EXPECT_EQ(pos, -1);
  EXPECT_TRUE(b.grid.GetOrderedRow(2, &row));
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(b.grid.GetOrderedRow(6, &row));
  EXPECT_EQ(row, -1);
  EXPECT_FALSE(b.grid.GetOrderedRow(-1, &row));
}

TEST(GridCtrlNormalSysTest, ScrollingACellToTheTopLeft)
{
  Board b(40);
  b.grid.MoveWindow(CRect(0, 0, 400, 200));
  CXScrollBar horz, vert;
  horz.Create(WS_CHILD | WS_VISIBLE, &b.owner, CRect(0, 0, 0, 0), 201);
  vert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, &b.owner, CRect(0, 0, 0, 0), 202);
  horz.MoveBar(CRect(0, 200, 400, 215));
  vert.MoveBar(CRect(400, 0, 416, 200));
  b.grid.SetScrollBars(&horz, &vert);
  ASSERT_TRUE(b.grid.ScrollCellToTopLeft(20, 0));
  EXPECT_EQ(b.grid.GetTopleftNonFixedCell(TRUE).row, 20);
  EXPECT_FALSE(b.grid.ScrollCellToTopLeft(-1, 0));
  ASSERT_TRUE(b.grid.ScrollCellToBottomRight(30, 0));
  EXPECT_TRUE(b.grid.IsCellVisible(30, 0));
  b.grid.SetScrollBars(nullptr, nullptr);  // the bars go before the grid
}

}  // namespace

namespace {

TEST(GridCtrlNormalTest, PlainVirtualGridDrawsWithItsSharedCellAndArrowAwayFromTheText)
{
  struct Case
  {
    UINT format;
    bool arrowAtRight;
  };
  for (const Case& c : {Case{DT_LEFT | DT_SINGLELINE | DT_VCENTER, true}, Case{DT_RIGHT | DT_SINGLELINE | DT_VCENTER, false}}) {
    SCOPED_TRACE(c.arrowAtRight);
    reporttest::Fixture<CGridCtrlNormal> f;
    f.grid.SetVirtualMode(TRUE);
    ASSERT_TRUE(f.grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormal)));
    f.owner.answer = [&](T_GridItem& item) {
      item.strText = item.row == 0 ? L"名" : L"1";
      item.nFormat = c.format;
      item.crBkClr = RGB(255, 255, 255);
    };
    f.Make(300, 100, 4, 3, 1, 0, 90, 24);
    EXPECT_NE(dynamic_cast<CGridCellNormal*>(f.grid.GetCell(1, 1)), nullptr);
    EXPECT_EQ(f.grid.GetCell(1, 1), f.grid.GetSharedCell());
    f.grid.SetSortColumn(1);
    const QImage image = f.Render();
    const CRect rc = f.Cell(0, 1);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    const int left = CountNear(image, CRect(rc.left, rc.top, rc.left + 30, rc.bottom), shadow, 0);
    const int right = CountNear(image, CRect(rc.right - 30, rc.top, rc.right, rc.bottom), shadow, 0);
    EXPECT_GT(c.arrowAtRight ? right : left, 3);
    EXPECT_EQ(c.arrowAtRight ? left : right, 0);
    // The plain virtual cell is never narrower than the default cell width.
    EXPECT_GE(f.grid.GetCell(1, 1)->GetTextExtent(L"1").cx, dynamic_cast<CGridDefaultCell*>(f.grid.GetDefaultCell(FALSE, FALSE))->GetWidth());
  }
}

}  // namespace

namespace {

TEST(GridCtrlNormalTest, PlainVirtualCellDrawsEvenWhenMarkedAsCoveredByAMerge)
{
  struct Case
  {
    CRuntimeClass* cls;
    bool drawn;
  };
  for (const Case& c : {Case{RUNTIME_CLASS(CGridCell), false}, Case{RUNTIME_CLASS(CGridCellNormal), true}}) {
    SCOPED_TRACE(c.cls->m_lpszClassName);
    reporttest::Fixture<CGridCtrlNormal> f;
    f.Make(300, 100, 3, 3, 1, 0, 90, 24);
    ASSERT_TRUE(f.grid.SetCellType(1, 1, c.cls));
    CGridCellBase* cell = f.grid.GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    cell->SetBackClr(RGB(250, 10, 10));
    cell->SetShow(FALSE);  // marked merged, not a merge origin
    const QImage image = f.Render();
    const int red = CountNear(image, f.Cell(1, 1), RGB(250, 10, 10), 0);
    if (c.drawn)
      EXPECT_GT(red, 100);
    else
      EXPECT_EQ(red, 0);
  }
}

}  // namespace

namespace {

// A value cell in draw mode 0 shows its text and cell mark only: a mark arrow set on it is not drawn, while the
// report cell draws the same arrow.
TEST(GridCtrlNormalSysTest, AValueCellDrawsNoMarkArrow)
{
  const COLORREF markColour = RGB(250, 10, 10);
  struct Case
  {
    CRuntimeClass* cls;
    bool arrow;
  };
  for (const Case& c : {Case{RUNTIME_CLASS(CGridCellSys), true}, Case{RUNTIME_CLASS(CGridCellNormalSys), false}}) {
    SCOPED_TRACE(c.cls->m_lpszClassName);
    reporttest::Fixture<CGridCtrlSys> f;
    f.Make(300, 100, 3, 3, 1, 0, 90, 30);
    ASSERT_TRUE(f.grid.SetCellType(1, 1, c.cls));
    auto* cell = dynamic_cast<CGridCellSys*>(f.grid.GetCell(1, 1));
    ASSERT_NE(cell, nullptr);
    cell->SetText(L"12.34");
    cell->SetFormat(0x826);
    cell->SetMark(L"1", markColour);
    const int red = CountNear(f.Render(), f.Cell(1, 1), markColour, 0);
    if (c.arrow)
      EXPECT_GT(red, 10);
    else
      EXPECT_EQ(red, 0);
  }
}

// The plain virtual cell measures a multi-line text without line feeds as broken into lines a default cell
// wide.
TEST(GridCtrlNormalTest, AMultiLineTextIsMeasuredAtTheDefaultCellWidth)
{
  reporttest::Fixture<CGridCtrlNormal> f;
  f.Make(300, 100, 3, 3, 1, 0, 60, 24);
  ASSERT_TRUE(f.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellNormal)));
  CGridCellBase* cell = f.grid.GetCell(1, 1);
  auto* def = dynamic_cast<CGridDefaultCell*>(f.grid.GetDefaultCell(FALSE, FALSE));
  ASSERT_NE(def, nullptr);
  def->SetWidth(60);
  const CString text = L"一二三四五六七八九十一二三四五六七八九十";
  cell->SetFormat(DT_LEFT | DT_WORDBREAK);
  const CSize broken = cell->GetTextExtent(text);
  cell->SetFormat(DT_LEFT | DT_SINGLELINE);
  const CSize single = cell->GetTextExtent(text);
  EXPECT_GT(broken.cy, 2 * (single.cy - 2 * (int)cell->GetMargin()));
  EXPECT_LE(broken.cx, 60 + 2 * (int)cell->GetMargin());
  EXPECT_GT(single.cx, 100);
}

}  // namespace
