// Sign cells and level-2 cells: each sign case is drawn beside a plain report cell holding the text and
// colour it should show, and the two cells' pixels must match.
#include <gtest/gtest.h>

#include "controls/grid/GridCellLevel2.h"
#include "controls/grid/GridCellSymbol.h"
#include "tests/grid/ReportTestSupport.h"

using reporttest::CellImage;
using reporttest::ViewColour;

namespace {

// The last sign case sets this colour on the cell, to show that a plus sign does not replace it
// when the cell keeps its own colour.
const COLORREF kOwn = RGB(255, 0, 255);

// Each case fills one grid row: text and flags go to the sign cell in column 0, shown and colour
// to the plain cell beside it.
struct SignCase
{
  const wchar_t* text;
  UINT flags;
  bool fixedColour;     // the owner's own colour kOwn stays
  const wchar_t* shown;
  COLORREF colour;
};

TEST(GridCellSymbolTest, SignDecidesColourAndIsHiddenUnlessShown)
{
  // The first character decides: plus gives the rise colour, minus the fall colour, and a space, a
  // digit or an empty text the keep colour. Each flag keeps its own sign in the drawing; without
  // it "+1.25" is drawn as "1.25" but still coloured as a rise.
  const SignCase cases[] = {
      {L"+1.25", 0, false, L"1.25", ViewColour(ESCRise)},
      {L"+1.25", GCS_SHOW_PLUS, false, L"+1.25", ViewColour(ESCRise)},
      {L"-0.30", GCS_SHOW_MINUS, false, L"-0.30", ViewColour(ESCFall)},
      {L"-0.30", 0, false, L"0.30", ViewColour(ESCFall)},
      {L" 1.00", 0, false, L"1.00", ViewColour(ESCKeep)},
      {L" 1.00", GCS_SHOW_SPACE, false, L" 1.00", ViewColour(ESCKeep)},
      {L"1.00", 0, false, L"1.00", ViewColour(ESCKeep)},
      {L"", 0, false, L"", ViewColour(ESCKeep)},
      {L"+1.25", 0, true, L"1.25", kOwn},
  };
  const int n = (int)std::size(cases);
  reporttest::Fixture<CGridCtrlSys> f;
  // Nine cases and the header make ten rows of 20 pixels, 200 in all, in a height of 220. The rows
  // must be wholly visible, because a partly visible cell is by default drawn without its text.
  f.Make(300, 40 + 20 * n, n + 1, 2, 1, 0, 80, 20);
  for (int i = 0; i < n; ++i) {
    const SignCase& c = cases[i];
    const int row = i + 1;
    f.grid.SetCellType(row, 0, RUNTIME_CLASS(CGridCellSymbol));
    auto* sign = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(row, 0));
    auto* plain = dynamic_cast<CGridCellSys*>(f.grid.GetCell(row, 1));
    ASSERT_TRUE(sign && plain);
    // Both cells get the same format; otherwise the text could stand elsewhere and the pictures
    // would differ for a reason other than the sign.
    sign->SetFormat(0x826);
    sign->SetSignFlags(c.flags);
    if (c.fixedColour) {
      sign->SetKeepOwnColor(TRUE);
      sign->SetTextClr(kOwn);
    }
    sign->SetTextFlash(c.text, TRUE);
    // Ends the flash the line above may have started, so the sign cell is drawn in its settled
    // colour like the plain one.
    sign->SetFlashCount(0);
    plain->SetFormat(0x826);
    plain->SetText(c.shown);
    plain->SetTextClr(c.colour);
  }
  const QImage image = f.Render();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const int row = i + 1;
    // One comparison covers both the hidden sign and the colour, since either would change pixels.
    EXPECT_TRUE(CellImage(image, f.Cell(row, 0)) == CellImage(image, f.Cell(row, 1)));
    auto* sign = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(row, 0));
    // The stored text keeps its sign; the sign's colour stays the cell's own.
    EXPECT_EQ(CString(sign->GetText()), CString(cases[i].text));
    EXPECT_EQ(sign->GetTextClr(), cases[i].colour);
  }
}

TEST(GridCellSymbolTest, LaterTextWithoutSignTakesTheKeepColour)
{
  reporttest::Fixture<CGridCtrlSys> f;
  f.Make(300, 100, 3, 2, 1, 0);
  f.grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellSymbol));
  auto* sign = dynamic_cast<CGridCellSymbol*>(f.grid.GetCell(1, 0));
  sign->SetText(L"-1.00");
  // The first drawing gives the cell the fall colour. The second text has no sign and must replace
  // that colour rather than inherit it.
  f.Render();
  EXPECT_EQ(sign->GetTextClr(), ViewColour(ESCFall));
  sign->SetText(L"2.00");
  f.Render();
  EXPECT_EQ(sign->GetTextClr(), ViewColour(ESCKeep));
}

TEST(GridCellSymbolTest, SymbolColourCellUsesItsOwnThreeColours)
{
  reporttest::Fixture<CGridCtrlSys> f;
  f.Make(300, 100, 4, 1, 1, 0);
  // Three different colours, so that a mix-up between the setters shows.
  const COLORREF keep = RGB(1, 2, 3), rise = RGB(4, 5, 6), fall = RGB(7, 8, 9);
  const std::pair<const wchar_t*, COLORREF> cases[] = {{L"+1", rise}, {L"-1", fall}, {L"1", keep}};
  for (int i = 0; i < 3; ++i) {
    f.grid.SetCellType(i + 1, 0, RUNTIME_CLASS(CGridCellSymbolColor));
    auto* cell = dynamic_cast<CGridCellSymbolColor*>(f.grid.GetCell(i + 1, 0));
    cell->SetKeepClr(keep);
    cell->SetRiseClr(rise);
    cell->SetFallClr(fall);
    cell->SetText(cases[i].first);
  }
  f.Render();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.grid.GetCell(i + 1, 0)->GetTextClr(), cases[i].second) << i;
}

TEST(GridCellSymbolTest, Level2CellShowsCodeOrNameAndTipsBoth)
{
  struct Case
  {
    int mode;
    const wchar_t* text;
  };
  // Mode 0 shows the code and mode 1 the name; mode 2 leaves the text as it was.
  const Case cases[] = {{0, L"00700"}, {1, L"腾讯控股"}, {2, L"kept"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CGridCellLevel2 cell;
    cell.SetText(L"kept");
    // Set beforehand so the effect of the mode can be seen: modes 0 and 1 reset the index to the
    // text colour, while mode 2 leaves it. The tip names both code and name in all three cases.
    cell.SetTextClrIndex(ESCRise);
    cell.SetCodeName(L"00700", L"腾讯控股", c.mode);
    EXPECT_EQ(CString(cell.GetText()), CString(c.text));
    EXPECT_EQ(cell.GetTextClrIndex(), c.mode == 2 ? (int)ESCRise : (int)ESCText);
    EXPECT_EQ(CString(cell.GetTipText()), CString(L"号: 00700\n 名: 腾讯控股\n"));
    EXPECT_EQ(CString(cell.GetTipText2()), CString(L"Level2详情"));
  }
  // A cell without code and name answers the two tips exactly as they were set.
  CGridCellLevel2 cell;
  cell.SetLevel2Tip(L"a");
  cell.SetLevel2Tip2(L"b");
  EXPECT_EQ(CString(cell.GetTipText()), CString(L"a"));
  EXPECT_EQ(CString(cell.GetTipText2()), CString(L"b"));
}

}  // namespace
