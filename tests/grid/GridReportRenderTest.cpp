// Renders a report as a quote view shows it and a virtual board with bars, for the eye: rise, fall and
// keep rows of sign cells, a flashing price, a selected row in style 2, underlined rows, a sorted header;
// and a board of bars, two-colour bars, percentages and ratios. A few pixels are checked; the PNGs are
// written under the build folder.
#include <gtest/gtest.h>

#include "controls/grid/GridCellNormalSys.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/grid/GridCtrlNormalSys.h"
#include "tests/grid/ReportTestSupport.h"

using gridtest::CountNear;
using gridtest::PixelAt;
using reporttest::ViewColour;

namespace {

// Each test sizes a grid through the fixture, renders it to an image, saves that image and then
// samples pixels in chosen cells. The first stores text, formats and colours in the cells one by
// one. The second stores nothing: the grid asks for a cell and the owner's answer function fills
// in the item and the shared cell. The colour checks depend on cell positions, so rows and columns
// must keep their places.
TEST(GridReportRender, QuoteReport)
{
  reporttest::Fixture<CGridCtrlSys> f;
  f.Make(480, 170, 8, 6, 1, 1, 80, 21);
  const wchar_t* headers[] = {L"序", L"名称", L"最新", L"涨跌", L"涨幅", L"成交量"};
  struct Row
  {
    const wchar_t* name;
    const wchar_t* price;
    const wchar_t* change;
    const wchar_t* percent;
    const wchar_t* volume;
  };
  const Row rows[] = {{L"汇丰控股", L"63.25", L"+1.25", L"+2.01%", L"1523万"},
                      {L"腾讯控股", L"301.40", L"-4.60", L"-1.50%", L"986万"},
                      {L"中国移动", L"71.05", L" 0.00", L" 0.00%", L"455万"},
                      {L"建设银行", L"5.12", L"+0.03", L"+0.59%", L"2.1亿"},
                      {L"友邦保险", L"66.80", L"-0.30", L"-0.45%", L"731万"},
                      {L"香港交易所", L"288.00", L"+3.40", L"+1.19%", L"310万"},
                      {L"小米集团", L"12.96", L"-0.12", L"-0.92%", L"1.3亿"}};
  for (int col = 0; col < 6; ++col) {
    f.grid.SetItemText(0, col, headers[col]);
    f.grid.GetCell(0, col)->SetFormat(col == 1 ? 0x824 : 0x826);
  }
  for (int i = 0; i < 7; ++i) {
    const int row = i + 1;
    CString number;
    number.Format(L"%d", row);
    f.grid.SetItemText(row, 0, number);
    f.grid.GetCell(row, 0)->SetFormat(0x826);
    f.grid.SetItemText(row, 1, rows[i].name);
    for (int col = 2; col < 6; ++col) {
      // Change the class before fetching the cell: a new class means a new object, so an earlier
      // pointer or format would belong to the old one.
      f.grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellSymbol));
      auto* cell = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(row, col));
      cell->SetFormat(0x826);
    }
    // The price takes the sign of the change for its colour.
    auto* price = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(row, 2));
    // Row 2 has change -4.60 and price 301.40, so its text becomes "-301.40"; row 3 gets a leading
    // space.
    price->SetText(CString(rows[i].change).Left(1) + rows[i].price);
    f.grid.GetCell(row, 3)->SetText(rows[i].change);
    f.grid.GetCell(row, 4)->SetText(rows[i].percent);
    auto* volume = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(row, 5));
    // The volume has no sign to take a colour from, so it keeps the one set here.
    volume->SetKeepOwnColor(TRUE);
    volume->SetTextClr(ViewColour(ESCAmount));
    volume->SetText(rows[i].volume);
    if (row % 3 == 0)
      for (int col = 0; col < 6; ++col) dynamic_cast<CGridCellSys*>(f.grid.GetCell(row, col))->SetBorderFlags(GCB_DOT_BOTTOM);
  }
  dynamic_cast<CGridCellSys*>(f.grid.GetCell(2, 2))->SetMark(L"-1", ViewColour(ESCFall));
  dynamic_cast<CGridCellSys*>(f.grid.GetCell(1, 2))->SetMark(L"1", ViewColour(ESCRise));
  // This only marks the column as sorted. Nothing calls SortItems, so the rows stay in table order
  // and the row numbers used below still hold.
  f.grid.SetSortColumn(4);
  f.grid.SetSortAscending(FALSE);
  f.grid.SetSelectStyle(2);
  f.grid.SetSelectedRange(4, 0, 4, 5);
  f.grid.SetFocusCell(-1, -1);
  f.grid.GetCell(6, 2)->SetTextChanged(L"+289.20", TRUE);
  f.Tick();
  const QImage image = f.Render();
  ASSERT_TRUE(image.save(controlstest::RenderPath("report_quote.png")));

  EXPECT_GT(CountNear(image, f.Cell(1, 3), ViewColour(ESCRise), 20), 5);
  EXPECT_GT(CountNear(image, f.Cell(2, 3), ViewColour(ESCFall), 20), 5);
  EXPECT_GT(CountNear(image, f.Cell(6, 2), ViewColour(ESCRealtimeUpdates), 20), 5);
  const CRect marker = f.Cell(4, 0);
  EXPECT_EQ(PixelAt(image, marker.left + 4, marker.top + (marker.Height() + 1) / 2), RGB(255, 255, 255));
  // Tolerance 0 counts pure red only, so blended edge pixels do not help reach the count.
  EXPECT_GT(CountNear(image, f.Cell(0, 4), RGB(255, 0, 0), 0), 10);
}

TEST(GridReportRender, VirtualBoardWithBars)
{
  reporttest::Fixture<CGridCtrlNormalSys> f;
  // Virtual mode comes before Make, which sets the row and column counts.
  f.grid.SetVirtualMode(TRUE);
  f.grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  const double values[] = {0.82, 0.35, 0.5, 0.07, 0.64, 1.0, 0.0, 0.21};
  f.owner.answer = [&](T_GridItem& item) {
    auto* shared = dynamic_cast<CGridCellNormalSys*>(f.grid.GetSharedCell());
    // One cell object serves every request, so the border and draw mode of the previous answer are
    // cleared first, ahead of the early return for headers.
    shared->SetBorderFlags(0);
    shared->SetDrawMode(0);
    shared->SetBarColors(ViewColour(ESCRise), ViewColour(ESCFall));
    item.nFormat = 0x826;
    if (item.row == 0) {
      const wchar_t* headers[] = {L"价位", L"成交量", L"占比", L"买卖比", L"比例"};
      item.strText = headers[item.col];
      return;
    }
    // Row 1 takes 0.82 and row 8 takes 0.21; the remainder keeps the index inside the eight
    // values.
    const double v = values[(item.row - 1) % 8];
    switch (item.col) {
      case 0: item.strText.Format(L"%+.2f", 10.0 + (v - 0.5)); break;
      case 1:
        // The text is the only place the value is handed over, so the bar's length has to come
        // from it.
        item.strText.Format(L"%.2f", v);
        shared->SetDrawMode(CGridCellNormalSys::DRAW_BAR);
        item.nFormat = 0x824;
        break;
      case 2:
        item.strText.Format(L"%.4f", v);
        shared->SetDrawMode(CGridCellNormalSys::DRAW_PERCENT);
        break;
      case 3:
        item.strText.Format(L"%.2f", v);
        shared->SetDrawMode(CGridCellNormalSys::DRAW_TWO_COLOUR_BAR);
        break;
      default:
        item.strText.Format(L"%.2f", v);
        shared->SetDrawMode(CGridCellNormalSys::DRAW_RATIO);
        shared->SetBorderFlags(GCB_DOT_LEFT);
        break;
    }
  };
  f.Make(420, 200, 9, 5, 1, 0, 84, 21);
  f.grid.SetSelectStyle(1);
  // Row 3 is selected, which leaves the bar measured in row 1 clear of the selection.
  f.grid.SetSelectedRange(3, 0, 3, 4);
  f.grid.SetFocusCell(-1, -1);
  const QImage image = f.Render();
  ASSERT_TRUE(image.save(controlstest::RenderPath("report_virtual_board.png")));
  // The first bar (0.82) is text coloured over 82 % of its text rectangle.
  const CRect bar = f.Cell(1, 1);
  // The strip is one pixel high, and right + 1 is needed because CountNear leaves out the right
  // edge. A rectangle 84 wide would give 82 * 0.82 = 67.24, cut to 67.
  EXPECT_EQ(CountNear(image, CRect(bar.left, bar.top + 10, bar.right + 1, bar.top + 11), ViewColour(ESCText), 0),
            (int)((bar.Width() - 2) * 0.82));
}

}  // namespace
