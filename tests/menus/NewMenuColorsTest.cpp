/*
 * Checks the colour arithmetic, gradient fill, shared brush list and memory DC behind the menu
 * painting. Calculated colours are held against values worked out by hand, and drawing goes into
 * small canvases whose pixels are read back. The screen's colour count and the brush list outlive
 * a test, so the count is reset after use and the list size is compared with an earlier reading.
 */
#include "controls/menu/NewMenuColors.h"

#include <gtest/gtest.h>

#include "controls/menu/NewBrush.h"
#include "controls/menu/NewMemDC.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

struct T_ColorCase
{
  const char* what;
  COLORREF result;
  COLORREF expected;
};

}  // namespace

TEST(NewMenuColorsTest, ChannelArithmeticRoundsHalvesAwayFromZero)
{
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and its grey is 255 / 3 = 85
  // = 0x55 per channel. Each product is rounded before the sum: rounding 3.5 + 1.5 once would give
  // 5, not 6.
  const T_ColorCase cases[] = {
      {"DarkenColor(50, white)", DarkenColor(50, 0xFFFFFF), 0xCDCDCD},
      {"LightenColor(100, black)", LightenColor(100, 0x000000), 0x646464},
      {"GrayColor(pure red)", GrayColor(0x0000FF), 0x555555},
      // 7 * 5 / 10 = 3.5 and 3 * 5 / 10 = 1.5 both round up: 4 + 2.
      {"MixColor70 at .5", MixColor70(RGB(5, 5, 5), RGB(5, 5, 5)), RGB(6, 6, 6)},
      // 86 * 50 / 100 = 43, 14 * 25 / 100 = 3.5 -> 4.
      {"MixColor86", MixColor86(RGB(50, 50, 50), RGB(25, 25, 25)), RGB(47, 47, 47)},
      // red 100 * 7 / 10 = 70, green 15 * 7 / 10 = 10.5 -> 11, blue (0 + 55) * 7 / 10 = 38.5 -> 39.
      {"ShadowColor", ShadowColor(RGB(100, 15, 0)), RGB(70, 11, 39)},
      {"DarkenColor(0) keeps the colour", DarkenColor(0, RGB(12, 34, 56)), RGB(12, 34, 56)},
      {"LightenColor(255) is white", LightenColor(255, RGB(12, 34, 56)), RGB(255, 255, 255)},
  };
  for (const T_ColorCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;

  // The sign may come from either operand: -1 / 2 gives -1 and 5 / -2 gives -3. A zero denominator
  // returns -1, and 21 / 4 = 5.25 goes to 5.
  const struct
  {
    int number, numerator, denominator, expected;
  } muldiv[] = {{1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {5, 1, -2, -3}, {5, 1, 0, -1}, {7, 3, 4, 5}};
  for (const auto& m : muldiv)
    EXPECT_EQ(MulDiv(m.number, m.numerator, m.denominator), m.expected) << m.number << "*" << m.numerator << "/" << m.denominator;
}

TEST(NewMenuColorsTest, GradientBandsOnAScreenOf256Colours)
{
  menutest::Canvas canvas(12, 4, RGB(1, 2, 3));
  SetScreenColorCount(256);
  FillGradient(&canvas.dc, CRect(0, 0, 12, 4), RGB(0, 0, 0), RGB(255, 255, 255), TRUE, TRUE);
  SetScreenColorCount(0);
  // Bands 2 pixels wide, each from + (to - from) * i / 10 in the nearest palette colour (multiples of 0x33).
  for (int i = 0; i <= 10; i += 2) {
    const int v = MulDiv(255, i, 10);
    // Adding 0x19, half a palette step, makes the integer division round to nearest: i = 4 gives v
    // = 102, then 127 / 51 = 2 and again 102.
    const int nearest = (v + 0x19) / 0x33 * 0x33;
    EXPECT_EQ(canvas.At(i, 1), RGB(nearest, nearest, nearest)) << "band " << i;
    EXPECT_EQ(canvas.At(i + 1, 1), canvas.At(i, 1)) << "band " << i;
  }
  // Palette-safe is ignored on a true-colour screen: a smooth gradient, one colour per column.
  menutest::Canvas smooth(12, 4, RGB(1, 2, 3));
  FillGradient(&smooth.dc, CRect(0, 0, 12, 4), RGB(0, 0, 0), RGB(240, 240, 240), TRUE, TRUE);
  // In bands of two columns this pair would be equal, so strict growth proves the fill is smooth.
  EXPECT_LT(GetRValue(smooth.At(0, 1)), GetRValue(smooth.At(1, 1)));
  EXPECT_LT(GetRValue(smooth.At(10, 1)), GetRValue(smooth.At(11, 1)));
}

TEST(NewMenuColorsTest, BandedBrushPatternIsScreenWidthPlus16RoundedDownTo8)
{
  // 1017 + 16 = 1033 drops to 1032; 1040 is already a multiple of 8.
  EXPECT_EQ(CNewBrush::PatternWidth(1017), 1032);
  EXPECT_EQ(CNewBrush::PatternWidth(1024), 1040);
  EnsureGuiApplication();
  CNewBrushList& brushes = CNewBrushList::Instance();
  CNewBrush* banded = brushes.FindOrAdd(8, RGB(200, 210, 230));
  ASSERT_NE(banded->Pattern(), nullptr);
  EXPECT_EQ(banded->Pattern()->width(), CNewBrush::PatternWidth(GetSystemMetrics(SM_CXFULLSCREEN)));
  EXPECT_EQ(banded->Pattern()->height(), 20);
  // The same kind and colour is the same brush; another colour is another one.
  const size_t count = brushes.GetCount();
  EXPECT_EQ(brushes.FindOrAdd(8, RGB(200, 210, 230)), banded);
  EXPECT_EQ(brushes.GetCount(), count);
  // Only the kind differs here, so the kind alone must separate two brushes.
  EXPECT_NE(brushes.FindOrAdd(2, RGB(200, 210, 230)), banded);
}

TEST(NewMenuColorsTest, MemoryDCCopiesItselfUnlessCancelled)
{
  for (const bool cancel : {false, true}) {
    menutest::Canvas canvas(20, 10, RGB(10, 20, 30));
    {
      // Right and bottom are exclusive: (13, 7) is the last pixel inside. The inner block ends the
      // memory DC's life before the canvas is read.
      const CRect rect(4, 2, 14, 8);
      CNewMemDC memory(&rect, canvas.dc.GetSafeHdc());
      memory.FillSolidRect(&rect, RGB(200, 100, 50));  // target coordinates
      if (cancel) memory.Cancel();
    }
    EXPECT_EQ(canvas.At(4, 2), cancel ? RGB(10, 20, 30) : RGB(200, 100, 50)) << cancel;
    EXPECT_EQ(canvas.At(13, 7), cancel ? RGB(10, 20, 30) : RGB(200, 100, 50)) << cancel;
    EXPECT_EQ(canvas.At(14, 8), RGB(10, 20, 30)) << cancel;
  }
}
