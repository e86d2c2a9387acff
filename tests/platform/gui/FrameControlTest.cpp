// DrawFrameControl and GradientFill: drawn by the program, so their pixels are fixed here.
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "platform/gui/SystemInfo.h"
#include "tests/platform/gui/Canvas.h"

using guitest::Canvas;
using guitest::kWhite;

namespace {

// The picture as rows of characters: '.' white, '#' black, 'o' anything else.
std::string Shape(const Canvas& c, const CRect& r)
{
  std::string s;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const QRgb p = c.At(x, y);
      s += p == kWhite ? '.' : p == 0 ? '#' : 'o';
    }
    s += '\n';
  }
  return s;
}

}  // namespace

TEST(FrameControlTest, CheckBoxHasItsSunkenFrameWhiteInsideAndTheMark)
{
  Canvas c(60, 20);
  CRect off(0, 0, 13, 13), on(20, 0, 33, 13), grey(40, 0, 53, 13);
  ASSERT_TRUE(c.dc.DrawFrameControl(&off, DFC_BUTTON, DFCS_BUTTONCHECK));
  ASSERT_TRUE(c.dc.DrawFrameControl(&on, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
  ASSERT_TRUE(c.dc.DrawFrameControl(&grey, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE));
  guitest::SavePng(c.image.scaled(c.image.size() * 6), QStringLiteral("frame_control_check"));
  // The outer edge: shadow at the top left, highlight at the bottom right.
  EXPECT_EQ(c.dc.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.dc.GetPixel(12, 12), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(c.dc.GetPixel(6, 6), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Shape(c, CRect(23, 3, 30, 10)),
            "......#\n"
            ".....##\n"
            "#...###\n"
            "##.###.\n"
            "#####..\n"
            ".###...\n"
            "..#....\n");
  // Inactive: grey mark on the face colour.
  EXPECT_EQ(c.dc.GetPixel(49, 3), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(c.dc.GetPixel(44, 3), GetSysColor(COLOR_3DFACE));
  // The DC's state is as before (the fills do not leave their colour as the background).
  EXPECT_EQ(c.dc.GetBkColor(), RGB(255, 255, 255));
}

TEST(FrameControlTest, ButtonsArrowsAndMenuMarks)
{
  struct Case
  {
    const char* name;
    UINT type;
    UINT state;
    POINT ink;       // a pixel of the glyph
    COLORREF color;  // its colour
  };
  const std::vector<Case> cases = {
      {"push face", DFC_BUTTON, DFCS_BUTTONPUSH, {8, 8}, GetSysColor(COLOR_3DFACE)},
      {"scroll down", DFC_SCROLL, DFCS_SCROLLDOWN, {8, 10}, GetSysColor(COLOR_BTNTEXT)},
      {"scroll up inactive", DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE, {8, 6}, GetSysColor(COLOR_GRAYTEXT)},
      {"close", DFC_CAPTION, DFCS_CAPTIONCLOSE, {4, 5}, GetSysColor(COLOR_BTNTEXT)},
      {"radio checked", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, {8, 8}, GetSysColor(COLOR_WINDOWTEXT)},
      {"menu check", DFC_MENU, DFCS_MENUCHECK, {11, 5}, RGB(0, 0, 0)},
  };
  Canvas all(20 * (int)cases.size(), 20);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    Canvas c(17, 17);
    CRect r(0, 0, 17, 17);
    ASSERT_TRUE(c.dc.DrawFrameControl(&r, k.type, k.state)) << k.name;
    EXPECT_EQ(c.dc.GetPixel(k.ink.x, k.ink.y), k.color) << k.name;
    CRect at((int)i * 20, 0, (int)i * 20 + 17, 17);
    all.dc.DrawFrameControl(&at, k.type, k.state);
  }
  guitest::SavePng(all.image.scaled(all.image.size() * 4), QStringLiteral("frame_control_kinds"));
  CRect r(0, 0, 10, 10);
  EXPECT_FALSE(all.dc.DrawFrameControl(&r, 99, 0));
}

TEST(FrameControlTest, GradientFillInterpolatesInIntegers)
{
  Canvas c(40, 40);
  TRIVERTEX v[2];
  v[0].x = 0;
  v[0].y = 0;
  v[0].Red = 0xFF00;
  v[1].x = 10;
  v[1].y = 4;
  v[1].Blue = 0xFF00;
  GRADIENT_RECT rect;
  rect.UpperLeft = 0;
  rect.LowerRight = 1;
  ASSERT_TRUE(c.dc.GradientFill(v, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.dc.GetPixel(5, 3), RGB(127, 0, 127));  // (0xFF00 - 0xFF00 * 5 / 10) >> 8
  EXPECT_EQ(c.dc.GetPixel(9, 0), RGB(25, 0, 229));
  EXPECT_EQ(c.dc.GetPixel(10, 0), RGB(255, 255, 255));  // the right edge is excluded

  // Vertical, with the vertices given bottom first: the colours still follow their vertices.
  TRIVERTEX w[2] = {v[1], v[0]};
  w[0].x = 20, w[0].y = 10, w[1].x = 24, w[1].y = 0;
  ASSERT_TRUE(c.dc.GradientFill(w, 2, &rect, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(c.dc.GetPixel(21, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.dc.GetPixel(21, 9), RGB(25, 0, 229));

  // A triangle: its corner pixels take their vertex colours.
  TRIVERTEX t[3];
  t[0].x = 0, t[0].y = 20, t[0].Green = 0xFF00;
  t[1].x = 20, t[1].y = 20, t[1].Green = 0xFF00;
  t[2].x = 0, t[2].y = 39, t[2].Blue = 0xFF00;
  GRADIENT_TRIANGLE tri;
  tri.Vertex1 = 0, tri.Vertex2 = 1, tri.Vertex3 = 2;
  ASSERT_TRUE(c.dc.GradientFill(t, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(c.dc.GetPixel(0, 20), RGB(0, 255, 0));
  EXPECT_EQ(c.dc.GetPixel(19, 38), RGB(255, 255, 255));  // outside the triangle
  EXPECT_GT(GetBValue(c.dc.GetPixel(0, 37)), 200);

  // A mesh that names a missing vertex is refused.
  GRADIENT_RECT bad;
  bad.UpperLeft = 0;
  bad.LowerRight = 5;
  EXPECT_FALSE(c.dc.GradientFill(v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  guitest::SavePng(c.image.scaled(c.image.size() * 4), QStringLiteral("gradient_fill"));
}
