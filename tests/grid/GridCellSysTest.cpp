// The report cell as drawn in a report grid: selection styles, the update colour over the flash ticks,
// view face against store face, border lines, the sort arrow, mark arrows, the "●" rule, partly visible
// cells, and the key routing around in-place editing.
#include <gtest/gtest.h>

#include "controls/KeyRoutingHook.h"
#include "controls/grid/GridCellSys.h"
#include "controls/grid/InPlaceEdit.h"
#include "tests/grid/ReportTestSupport.h"

using gridtest::CountNear;
using gridtest::PixelAt;
using reporttest::StoreColour;
using reporttest::ViewColour;

namespace {

// 6 rows x 4 columns of 60 x 20, one header row, in a 400 x 200 client area.
template <class Owner = reporttest::ViewOwner>
struct ReportGrid : reporttest::Fixture<CGridCtrlSys, Owner>
{
  ReportGrid(int width = 400, int rowHeight = 20) { this->Make(width, 200, 6, 4, 1, 0, 60, rowHeight); }
  CGridCellSys* At(int row, int col) { return dynamic_cast<CGridCellSys*>(this->grid.GetCell(row, col)); }
};

TEST(GridCellSysTest, ReportGridMakesReportCellsWithReportDefaults)
{
  ReportGrid<> g;
  ASSERT_NE(g.At(0, 0), nullptr);
  ASSERT_NE(g.At(5, 3), nullptr);
  EXPECT_EQ(g.grid.GetGridLines(), GVL_NONE);
  EXPECT_FALSE(g.grid.IsEditable());
  EXPECT_TRUE(g.grid.GetListMode());
  EXPECT_FALSE(g.grid.GetTitleTips());
  // A row added later is made of report cells too.
  g.grid.InsertRow(L"x");
  EXPECT_NE(g.At(6, 2), nullptr);
}

TEST(GridCellSysTest, SelectionStyles)
{
  struct Case
  {
    int style;
    COLORREF interior;  // inside a selected cell of column 1
    COLORREF nearBottom;  // one pixel above its last row
  };
  const Case cases[] = {{0, ViewColour(ESCGridSelected), ViewColour(ESCGridSelected)},
                        {1, ViewColour(ESCBackground), ViewColour(ESCGridSelected)},
                        {2, ViewColour(ESCBackground), ViewColour(ESCBackground)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ReportGrid<> g;
    g.grid.SetSelectStyle(c.style);
    g.grid.SetSelectedRange(2, 0, 2, 3);
    g.grid.SetFocusCell(-1, -1);
    const QImage image = g.Render();
    const CRect rc = g.Cell(2, 1);
    EXPECT_EQ(PixelAt(image, rc.left + 3, rc.top + 3), c.interior);
    EXPECT_EQ(PixelAt(image, rc.left + 3, rc.bottom - 1), c.nearBottom);
    EXPECT_EQ(PixelAt(image, rc.left + 3, rc.bottom - 2), c.interior);
    // An unselected row keeps the view's background.
    const CRect other = g.Cell(3, 1);
    EXPECT_EQ(PixelAt(image, other.left + 3, other.top + 3), ViewColour(ESCBackground));
    // Style 2 marks the row in column 0: a white arrow outlined in black; the others draw none.
    const CRect first = g.Cell(2, 0);
    const int mid = first.top + (first.Height() + 1) / 2;
    if (c.style == 2) {
      EXPECT_EQ(PixelAt(image, first.left + 8, mid), RGB(255, 255, 255));
      EXPECT_EQ(PixelAt(image, first.left + 1, mid), RGB(0, 0, 0));
    } else {
      EXPECT_NE(PixelAt(image, first.left + 8, mid), RGB(255, 255, 255));
    }
  }
}

TEST(GridCellSysTest, SelectionNotShownWhenInactiveAndNotAlwaysShown)
{
  ReportGrid<> g;
  g.grid.SetShowSelectionAlways(FALSE);
  g.grid.SetSelectedRange(2, 0, 2, 3);
  g.grid.SetFocusCell(-1, -1);
  const CRect rc = g.Cell(2, 1);
  EXPECT_EQ(PixelAt(g.Render(), rc.left + 3, rc.top + 3), ViewColour(ESCBackground));
}

TEST(GridCellSysTest, ChangedValueTakesUpdateColourFromFirstTickToFourth)
{
  ReportGrid<> g;
  g.At(2, 1)->SetTextChanged(L"8888", TRUE);
  const CRect rc = g.Cell(2, 1);
  auto colours = [&]() {
    const QImage image = g.Render();
    return std::make_pair(CountNear(image, rc, ViewColour(ESCText), 20),
                          CountNear(image, rc, ViewColour(ESCRealtimeUpdates), 20));
  };
  // Count 5: still the normal colour.
  auto [normal, update] = colours();
  EXPECT_GT(normal, 5);
  EXPECT_EQ(update, 0);
  for (int tick = 1; tick <= 5; ++tick) {
    g.Tick();
    std::tie(normal, update) = colours();
    SCOPED_TRACE(tick);
    if (tick <= 4) {
      EXPECT_GT(update, 5);
      EXPECT_EQ(normal, 0);
    } else {
      EXPECT_GT(normal, 5);
      EXPECT_EQ(update, 0);
    }
  }
  // The same text again is no change.
  g.At(2, 1)->SetTextChanged(L"8888", TRUE);
  EXPECT_EQ(g.At(2, 1)->GetFlashCount(), 0);
}

TEST(GridCellSysTest, ViewFaceInsideAViewStoreFaceOutside)
{
  ReportGrid<> inView;
  ReportGrid<reporttest::PlainOwner> outside;
  inView.At(2, 1)->SetText(L"8888");
  outside.At(2, 1)->SetText(L"8888");
  const CRect rc = inView.Cell(2, 1);
  const QImage a = inView.Render();
  const QImage b = outside.Render();
  EXPECT_EQ(PixelAt(a, rc.left + 1, rc.top + 1), ViewColour(ESCBackground));
  EXPECT_EQ(PixelAt(b, rc.left + 1, rc.top + 1), StoreColour(ESCBackground));
  EXPECT_GT(CountNear(a, rc, ViewColour(ESCText), 20), 5);
  EXPECT_GT(CountNear(b, rc, StoreColour(ESCText), 20), 5);
  // The grid's own background follows the face too, whatever was set on it, unless own colours is on.
  inView.grid.SetGridBkColor(RGB(1, 2, 3));
  EXPECT_EQ(inView.grid.GetGridBkColor(), ViewColour(ESCBackground));
  inView.grid.SetUseOwnColors(TRUE);
  EXPECT_EQ(inView.grid.GetGridBkColor(), RGB(1, 2, 3));
  EXPECT_EQ(outside.grid.GetGridLineColor(), StoreColour(ESCGridLine));
}

TEST(GridCellSysTest, TopBorderBitsDrawOneSolidRow)
{
  ReportGrid<> g;
  for (int col = 0; col < 4; ++col) g.At(2, col)->SetBorderFlags(GCB_DOT_TOP | GCB_TOP);
  const QImage image = g.Render();
  const CRect first = g.Cell(2, 0), last = g.Cell(2, 3);
  // The solid line covers the dots: every pixel of row top + 1 across the row.
  for (int x = first.left + 1; x < last.right; ++x) ASSERT_EQ(PixelAt(image, x, first.top + 1), ViewColour(ESCChartAxisLine)) << x;
  EXPECT_EQ(PixelAt(image, first.left + 5, first.top + 2), ViewColour(ESCBackground));
  // The row above has no bottom line.
  EXPECT_EQ(PixelAt(image, first.left + 5, first.top - 1), ViewColour(ESCBackground));
}

TEST(GridCellSysTest, DottedBottomLineSetsEvenPixelsOnly)
{
  ReportGrid<> g;
  g.At(2, 1)->SetBorderFlags(GCB_DOT_BOTTOM);
  const QImage image = g.Render();
  const CRect rc = g.Cell(2, 1);
  for (int x = rc.left + 2; x < rc.right - 2; ++x)
    EXPECT_EQ(PixelAt(image, x, rc.bottom), x % 2 == 0 ? ViewColour(ESCChartAxisLine) : ViewColour(ESCBackground)) << x;
}

TEST(GridCellSysTest, SortArrowPlacement)
{
  struct Case
  {
    const wchar_t* text;
    bool narrow;
  };
  const Case cases[] = {{L"汇丰控股汇丰控股", true}, {L"A", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.narrow);
    ReportGrid<> g;
    g.grid.SetRowHeight(0, 40);
    g.At(0, 1)->SetText(c.text);
    g.At(0, 1)->SetFormat(DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    g.grid.SetSortColumn(1);
    g.grid.SetSortAscending(TRUE);
    const QImage image = g.Render();
    const CRect rc = g.Cell(0, 1);
    // A header cell loses one pixel to its frame and two to the margin.
    const int left = rc.left + 3;
    const int w = g.At(0, 1)->GetTextExtent(c.text).cx;
    const int x = c.narrow ? left + 3 : left + w + 3;
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(PixelAt(image, x, rc.top + 7), red);
    EXPECT_EQ(PixelAt(image, x + 1, rc.top + 7), red);
    EXPECT_NE(PixelAt(image, x + 2, rc.top + 9), red);
  }
}

TEST(GridCellSysTest, MarkArrowIsEighteenPixelsCentredInATallCell)
{
  const COLORREF orange = RGB(255, 128, 0);
  for (const wchar_t* mark : {L"1", L"-1"}) {
    SCOPED_TRACE(wcslen(mark));
    ReportGrid<> g(400, 30);
    g.At(2, 1)->SetMark(mark, orange);
    const QImage image = g.Render();
    const CRect rc = g.Cell(2, 1);  // 30 pixels high
    const int x = rc.left + 2 + 3 + 1;  // the shaft's second column, away from the head's wings
    int count = 0, first = -1;
    for (int y = rc.top; y <= rc.bottom; ++y)
      if (PixelAt(image, x, y) == orange) {
        ++count;
        if (first < 0) first = y;
      }
    // The shaft runs from y0 = top + 6 to y1 = y0 + 18; a down arrow's head closes on y1 itself.
    EXPECT_EQ(first, rc.top + 6);
    EXPECT_EQ(count, wcscmp(mark, L"1") == 0 ? 18 : 19);
  }
}

TEST(GridCellSysTest, MarkLeftOutWhereTheValueNeedsTheRoom)
{
  // A value as wide as its cell keeps all its digits; the arrow beside it goes.
  const COLORREF orange = RGB(255, 128, 0);
  ReportGrid<> g(400, 30);
  g.At(2, 1)->SetFormat(0x826);
  g.At(2, 1)->SetText(L"123456789.12");
  g.At(2, 1)->SetMark(L"1", orange);
  g.At(2, 2)->SetFormat(0x826);
  g.At(2, 2)->SetText(L"1.00");
  g.At(2, 2)->SetMark(L"1", orange);
  const QImage image = g.Render();
  EXPECT_EQ(CountNear(image, g.Cell(2, 1), orange, 30), 0);
  EXPECT_GT(CountNear(image, g.Cell(2, 2), orange, 30), 10);
}

TEST(GridCellSysTest, MarkTextDrawnInItsColour)
{
  ReportGrid<> g;
  g.At(2, 1)->SetFormat(0x826);
  g.At(2, 1)->SetText(L"1.00");
  g.At(2, 1)->SetMark(L"S", RGB(255, 0, 255));
  EXPECT_GT(CountNear(g.Render(), g.Cell(2, 1), RGB(255, 0, 255), 30), 3);
}

TEST(GridCellSysTest, FilledCircleShowsRingAndCircleInTheRightPart)
{
  ReportGrid<> g;
  g.At(2, 1)->SetText(L"●");
  const QImage image = g.Render();
  const CRect rc = g.Cell(2, 1);
  // Anything drawn shows on the black background.
  const COLORREF black = ViewColour(ESCBackground);
  const int left = CRect(rc.left, rc.top, rc.left + 40, rc.bottom).Height() * 40 -
                   CountNear(image, CRect(rc.left, rc.top, rc.left + 40, rc.bottom), black, 10);
  const int right = CRect(rc.left + 40, rc.top, rc.right, rc.bottom).Height() * (rc.right - rc.left - 40) -
                    CountNear(image, CRect(rc.left + 40, rc.top, rc.right, rc.bottom), black, 10);
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 5);
}

TEST(GridCellSysTest, PartlyVisibleCells)
{
  // The grid is 200 wide: column 3 (180..239) sticks out of the client area.
  struct Case
  {
    const char* name;
    BOOL backOnly;
    BOOL clip;
    bool textShown;
  };
  const Case cases[] = {{"background", FALSE, FALSE, false}, {"back only", TRUE, FALSE, false}, {"clipped", FALSE, TRUE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportGrid<> g(200);
    g.grid.SetPartialCellsBackOnly(c.backOnly);
    g.grid.SetClipPartialCells(c.clip);
    g.At(2, 3)->SetText(L"8888");
    g.At(2, 3)->SetBorderFlags(GCB_BOTTOM);
    const QImage image = g.Render();
    const CRect rc = g.Cell(2, 3);
    const CRect visible(rc.left, rc.top, 200, rc.bottom);
    EXPECT_EQ(CountNear(image, visible, ViewColour(ESCText), 20) > 0, c.textShown);
    EXPECT_EQ(PixelAt(image, rc.left + 1, rc.top + 2), ViewColour(ESCBackground));
    // Back-only draws the border lines on the cell's own edges.
    if (c.backOnly) {
      EXPECT_EQ(PixelAt(image, rc.left + 3, rc.bottom), ViewColour(ESCChartAxisLine));
    }
  }
}

TEST(GridCellSysTest, PartlyVisibleCellOutsideAViewTakesTheGridBackground)
{
  ReportGrid<reporttest::PlainOwner> g(200);
  g.grid.SetPartialCellsBackOnly(TRUE);
  const QImage image = g.Render();
  const CRect rc = g.Cell(2, 3);
  EXPECT_EQ(PixelAt(image, rc.left + 4, rc.top + 4), StoreColour(ESCBackground));
}

TEST(GridCellSysTest, FixedCellsTakeTheFaceBackgroundUnlessOwnColoursOutsideAView)
{
  ReportGrid<> inView;
  inView.At(0, 1)->SetBackClr(RGB(9, 9, 9));
  inView.Render();
  EXPECT_EQ(inView.At(0, 1)->GetBackClr(), ViewColour(ESCBackground));

  ReportGrid<reporttest::PlainOwner> outside;
  outside.grid.SetUseOwnColors(TRUE);
  outside.At(0, 1)->SetBackClr(RGB(9, 9, 9));
  outside.Render();
  EXPECT_EQ(outside.At(0, 1)->GetBackClr(), RGB(9, 9, 9));
}

TEST(GridCellSysTest, FontsFollowTheFontIndexUnlessTheCellHasItsOwn)
{
  ReportGrid<> g;
  CGridCellSys* cell = g.At(2, 1);
  EXPECT_TRUE(cell->IsDefaultFont());
  for (int index = 0; index < 4; ++index) {
    cell->SetFontIndex(index);
    EXPECT_EQ(cell->GetFont()->lfHeight, reporttest::FaceFont(index, 12).lfHeight);
    LOGFONT lf;
    ASSERT_TRUE(cell->GetFontObject()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, reporttest::FaceFont(index, 12).lfHeight);
  }
  LOGFONT own = reporttest::FaceFont(0, 30);
  cell->SetFont(&own);
  EXPECT_FALSE(cell->IsDefaultFont());
  EXPECT_EQ(cell->GetFont()->lfHeight, own.lfHeight);
  // Reset keeps the borders and the mark, and clears the rest.
  cell->SetBorderFlags(GCB_BOTTOM);
  cell->SetMark(L"1", RGB(1, 1, 1));
  cell->SetTextClr(RGB(1, 2, 3));
  cell->Reset();
  EXPECT_TRUE(cell->IsDefaultFont());
  EXPECT_EQ(cell->GetTextClr(), CGridCellSys::kNoColour);
  EXPECT_EQ(cell->GetBorderFlags(), (UINT)GCB_BOTTOM);
  EXPECT_EQ(cell->GetMarkText(), CString(L"1"));
}

// A key-routing switch that records its state.
class RecordingSwitch : public IKeyRoutingSwitch
{
public:
  BOOL IsKeyRoutingOn() const override { return on; }
  void SetKeyRoutingOn(BOOL bOn) override { on = bOn; }
  BOOL on = TRUE;
};

TEST(GridCellSysTest, EditingSwitchesKeyRoutingOffUntilTheEditEnds)
{
  ReportGrid<> g;
  RecordingSwitch routing;
  IKeyRoutingSwitch* previous = SetKeyRoutingSwitch(&routing);
  CGridCellSys* cell = g.At(2, 1);

  // No edit window can be made: nothing opens and the routing stays on.
  GRIDEDITFACTORY before = CGridCellSys::SetEditFactory(nullptr);
  EXPECT_FALSE(cell->Edit(2, 1, g.Cell(2, 1), CPoint(), 8, 'A'));
  EXPECT_TRUE(routing.on);
  EXPECT_FALSE(cell->IsEditing());

  static CWnd* s_edit = nullptr;
  CWnd edit;
  edit.CreateEx(0, nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), &g.grid, 8);
  s_edit = &edit;
  CGridCellSys::SetEditFactory([](CGridCtrl*, const CRect&, DWORD, UINT, int, int, const CString&, UINT) { return s_edit; });
  EXPECT_TRUE(cell->Edit(2, 1, g.Cell(2, 1), CPoint(), 8, 'A'));
  EXPECT_FALSE(routing.on);
  EXPECT_TRUE(cell->IsEditing());
  cell->OnEndEdit();
  EXPECT_TRUE(routing.on);
  EXPECT_FALSE(cell->IsEditing());

  CGridCellSys::SetEditFactory(before);
  SetKeyRoutingSwitch(previous);
}

TEST(GridCellSysTest, AReportCellEditsInTheGridsOwnInPlaceEdit)
{
  ReportGrid<> g;
  RecordingSwitch routing;
  IKeyRoutingSwitch* previous = SetKeyRoutingSwitch(&routing);
  CGridCellSys* cell = g.At(2, 1);
  cell->SetText(L"600000");
  ASSERT_TRUE(cell->Edit(2, 1, g.Cell(2, 1), CPoint(), 8, VK_RETURN));
  CWnd* edit = cell->GetEditWnd();
  ASSERT_NE(dynamic_cast<CInPlaceEdit*>(edit), nullptr);
  EXPECT_FALSE(routing.on);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, L"600000");
  cell->EndEdit();
  EXPECT_TRUE(routing.on);
  SetKeyRoutingSwitch(previous);
}

TEST(GridCellSysTest, DrawRefusesWithoutGridOrDcOrArea)
{
  ReportGrid<> g;
  CGridCellSys loose;
  EXPECT_FALSE(loose.Draw(nullptr, 0, 0, CRect(0, 0, 10, 10)));
  EXPECT_FALSE(g.At(2, 1)->Draw(nullptr, 2, 1, CRect(0, 0, 10, 10)));
  CGridCellSys::DrawDottedLine(nullptr, 0, 0, 10, 0, 0);  // no DC: nothing, no crash
}

}  // namespace
