#include "platform/gui/DC.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Pen.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/gui/Rgn.h"
#include "platform/gui/TestHooks.h"
#include "tests/platform/gui/Canvas.h"

#include <QImage>

#include <ostream>
#include <string>
#include <vector>

// Rectangles print as their corners in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

using guitest::Canvas;
using guitest::kWhite;

TEST(DCTest, ColoursAreBgrAndFillSolidRectCoversExactlyItsRectangle)
{
  Canvas c;
  c.dc.FillSolidRect(2, 3, 4, 2, RGB(255, 0, 0));
  EXPECT_EQ(c.At(2, 3), 0xFF0000u);  // QRgb is 0xRRGGBB
  EXPECT_EQ(c.dc.GetPixel(5, 4), RGB(255, 0, 0));
  EXPECT_EQ(c.InkBounds(), CRect(2, 3, 6, 5));
  // The background colour is left at the fill colour, as the class library does.
  EXPECT_EQ(c.dc.GetBkColor(), RGB(255, 0, 0));
  EXPECT_EQ(c.dc.GetPixel(100, 100), CLR_INVALID);
}

TEST(DCTest, RectangleExcludesRightAndBottomAndFillsWithTheBrush)
{
  Canvas c;
  CBrush gray(RGB(128, 128, 128));
  c.dc.SelectObject(&gray);
  c.dc.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(c.Rows(0, 0, 7, 6),
            ".......\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(c.At(1, 1), 0x000000u);  // the outline: black stock pen
  EXPECT_EQ(c.At(3, 2), 0x808080u);  // the interior: the brush

  // Thin rectangles are their outline alone.
  const std::vector<std::pair<CRect, CRect>> thin = {{CRect(2, 2, 3, 3), CRect(2, 2, 3, 3)},
                                                     {CRect(2, 2, 3, 6), CRect(2, 2, 3, 6)},
                                                     {CRect(2, 2, 7, 3), CRect(2, 2, 7, 3)},
                                                     {CRect(7, 6, 2, 2), CRect(2, 2, 7, 6)}};
  for (const auto& [rect, ink] : thin) {
    Canvas t;
    t.dc.Rectangle(&rect);
    EXPECT_EQ(t.InkBounds(), ink);
  }

  // Without a pen the fill is one pixel smaller to the right and bottom.
  Canvas n;
  n.dc.SelectStockObject(NULL_PEN);
  n.dc.SelectStockObject(BLACK_BRUSH);
  n.dc.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(n.InkBounds(), CRect(1, 1, 5, 4));
}

TEST(DCTest, LinesLeaveOutTheirLastPoint)
{
  struct Case
  {
    const char* name;
    POINT from;
    POINT to;
    CRect ink;
  };
  const std::vector<Case> cases = {
      {"horizontal", {2, 2}, {8, 2}, CRect(2, 2, 8, 3)},
      {"vertical", {3, 1}, {3, 7}, CRect(3, 1, 4, 7)},
      {"leftwards", {8, 4}, {2, 4}, CRect(3, 4, 9, 5)},
      {"diagonal", {1, 1}, {6, 6}, CRect(1, 1, 6, 6)},
  };
  for (const Case& k : cases) {
    Canvas c;
    c.dc.MoveTo(k.from);
    c.dc.LineTo(k.to);
    EXPECT_EQ(c.InkBounds(), k.ink) << k.name;
    EXPECT_EQ(c.At(k.to.x, k.to.y), kWhite) << k.name;
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(k.to)) << k.name;
  }
  // A polyline draws every joint once and leaves out only its end.
  Canvas p;
  const POINT pts[] = {{1, 1}, {6, 1}, {6, 4}};
  p.dc.Polyline(pts, 3);
  EXPECT_EQ(p.Rows(0, 0, 8, 5),
            "........\n"
            ".######.\n"
            "......#.\n"
            "......#.\n"
            "........\n");
}

TEST(DCTest, NotXorPenDrawnTwiceRestoresThePicture)
{
  Canvas c;
  c.dc.FillSolidRect(0, 0, 40, 15, RGB(10, 200, 30));
  const QImage before = c.image.copy();
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  c.dc.SelectObject(&pen);
  EXPECT_EQ(c.dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
  for (int pass = 0; pass < 2; ++pass) {
    c.dc.MoveTo(0, 5);
    c.dc.LineTo(40, 25);
    c.dc.Rectangle(3, 3, 20, 20);
    if (pass == 0) {
      EXPECT_NE(c.image, before);
      // NOT(pen XOR screen) with a black pen inverts: white becomes black.
      EXPECT_EQ(c.At(3, 17), 0x000000u);
    }
  }
  EXPECT_EQ(c.image, before);
}

TEST(DCTest, SelectObjectReturnsThePreviousObjectAndSaveRestoreBringsStateBack)
{
  Canvas c;
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* stock = c.dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->GetSafeHandle(), GetStockObject(BLACK_PEN));
  EXPECT_EQ(c.dc.SelectObject(stock), &red);

  const int saved = c.dc.SaveDC();
  c.dc.SelectObject(&red);
  c.dc.SetTextColor(RGB(1, 2, 3));
  c.dc.IntersectClipRect(0, 0, 5, 5);
  c.dc.SetViewportOrg(10, 10);
  EXPECT_TRUE(c.dc.RestoreDC(saved));
  EXPECT_EQ(c.dc.GetCurrentPen(), stock);
  EXPECT_EQ(c.dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(c.dc.GetViewportOrg(), CPoint(0, 0));
  CRect box;
  EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(0, 0, 40, 30));
  EXPECT_FALSE(c.dc.RestoreDC(saved));
}

TEST(DCTest, ClippingAndOriginsLimitAndShiftDrawing)
{
  Canvas c;
  c.dc.IntersectClipRect(5, 5, 10, 10);
  c.dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
  EXPECT_EQ(c.InkBounds(), CRect(5, 5, 10, 10));
  EXPECT_TRUE(c.dc.PtVisible(7, 7));
  EXPECT_FALSE(c.dc.PtVisible(12, 7));

  Canvas o;
  o.dc.SetViewportOrg(10, 5);
  o.dc.FillSolidRect(0, 0, 2, 2, RGB(0, 0, 0));
  EXPECT_EQ(o.InkBounds(), CRect(10, 5, 12, 7));
  o.dc.ExcludeClipRect(0, 0, 30, 25);  // logical: device (10,5)-(40,30)
  CRect box;
  o.dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(-10, -5, 30, 25));
  EXPECT_FALSE(o.dc.PtVisible(5, 5));
}

// A clip of several rectangles (an L of two) limits each kind of drawing to them: nothing lands in the rest of
// their bounding box.
TEST(DCTest, AClipOfSeveralRectanglesLimitsEveryDrawing)
{
  struct Case
  {
    const char* name;
    std::function<void(CDC&)> draw;
  } kCases[] = {
      {"fill", [](CDC& dc) { dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0)); }},
      {"pixels",
       [](CDC& dc) {
         std::vector<POINT> dots;
         for (int y = 0; y < 30; y++)
           for (int x = 0; x < 40; x++) dots.push_back(POINT{x, y});
         dc.SetPixels(dots.data(), (int)dots.size(), RGB(0, 0, 0));
       }},
      {"line",
       [](CDC& dc) {
         dc.MoveTo(0, 15);
         dc.LineTo(40, 15);
       }},
      // The clip still holds for what follows a fill or a row of pixels.
      {"fill, then line",
       [](CDC& dc) {
         dc.FillSolidRect(0, 20, 1, 1, RGB(0, 0, 0));
         dc.MoveTo(0, 15);
         dc.LineTo(40, 15);
       }},
      {"pixels, then fill",
       [](CDC& dc) {
         const POINT dot{0, 20};
         dc.SetPixels(&dot, 1, RGB(0, 0, 0));
         dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    CRgn clip, tall;
    clip.CreateRectRgn(0, 0, 40, 5);
    tall.CreateRectRgn(30, 0, 40, 30);
    ASSERT_EQ(clip.CombineRgn(&clip, &tall, RGN_OR), COMPLEXREGION);
    // Clipped to one rectangle and then not at all before, as a paint of several regions leaves a DC.
    canvas.dc.IntersectClipRect(0, 0, 1, 1);
    canvas.dc.SetPixelV(0, 0, RGB(0, 0, 0));
    canvas.dc.SelectClipRgn(nullptr);
    canvas.dc.SetPixelV(0, 0, RGB(255, 255, 255));
    canvas.dc.SelectClipRgn(&clip);
    c.draw(canvas.dc);
    EXPECT_EQ(canvas.At(10, 15), kWhite);
    EXPECT_NE(canvas.At(35, 15), kWhite);
  }
}

TEST(DCTest, ChineseTextDrawsInsideItsExtent)
{
  Canvas c(120, 40);
  CFont font;
  LOGFONT lf;
  lf.lfHeight = -16;
  wcscpy(lf.lfFaceName, L"宋体");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  c.dc.SelectObject(&font);
  c.dc.SetBkMode(TRANSPARENT);
  const CString text(L"恒生指数");
  const CSize extent = c.dc.GetTextExtent(text);
  EXPECT_GE(extent.cx, 4 * 14);
  EXPECT_GE(extent.cy, 16);
  c.dc.TextOut(10, 5, text);
  const CRect inside(10, 5, 10 + extent.cx, 5 + extent.cy);
  EXPECT_TRUE(c.AnyDark(inside));
  const CRect ink = c.InkBounds();
  EXPECT_GE(ink.left, inside.left);
  EXPECT_GE(ink.top, inside.top);
  EXPECT_LE(ink.right, inside.right);
  EXPECT_LE(ink.bottom, inside.bottom);

  // OPAQUE mode fills the text cell with the background colour.
  Canvas o(120, 40);
  o.dc.SelectObject(&font);
  o.dc.SetBkColor(RGB(0, 0, 255));
  o.dc.TextOut(0, 0, text);
  EXPECT_EQ(o.At(0, 0), 0x0000FFu);
  EXPECT_EQ(o.At(extent.cx - 1, extent.cy - 1) == kWhite, false);
  EXPECT_EQ(o.At(extent.cx, extent.cy), kWhite);
}

TEST(DCTest, DrawTextAlignsMeasuresAndCutsWithEllipsis)
{
  const CString text(L"600000 浦发银行");
  Canvas m(200, 60);
  const CSize extent = m.dc.GetTextExtent(text);
  const int lineHeight = extent.cy;

  struct Case
  {
    const char* name;
    UINT format;
    CRect expectedInkWithin;  // ink must stay inside this part of the 200 x 60 box
    bool touchesLeft;
    bool touchesRight;
  };
  const CRect box(0, 0, 200, 60);
  const int cx = (200 - extent.cx) / 2, cy = (60 - lineHeight) / 2;
  const std::vector<Case> cases = {
      {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE, CRect(0, 0, extent.cx, lineHeight), true, false},
      {"right", DT_RIGHT | DT_SINGLELINE, CRect(200 - extent.cx, 0, 200, lineHeight), false, true},
      {"centre", DT_CENTER | DT_VCENTER | DT_SINGLELINE, CRect(cx, cy, cx + extent.cx, cy + lineHeight), false, false},
      {"bottom", DT_BOTTOM | DT_SINGLELINE, CRect(0, 60 - lineHeight, extent.cx, 60), true, false},
  };
  for (const Case& k : cases) {
    Canvas c(200, 60);
    c.dc.SetBkMode(TRANSPARENT);
    CRect r = box;
    c.dc.DrawText(text, &r, k.format);
    const CRect ink = c.InkBounds();
    ASSERT_FALSE(ink.IsRectEmpty()) << k.name;
    EXPECT_GE(ink.left, k.expectedInkWithin.left) << k.name;
    EXPECT_LE(ink.right, k.expectedInkWithin.right) << k.name;
    EXPECT_GE(ink.top, k.expectedInkWithin.top) << k.name;
    EXPECT_LE(ink.bottom, k.expectedInkWithin.bottom) << k.name;
    if (k.touchesLeft) {
      EXPECT_LE(ink.left, 2) << k.name;
    }
    if (k.touchesRight) {
      EXPECT_GE(ink.right, 198) << k.name;
    }
  }

  // DT_CALCRECT measures without drawing.
  Canvas c(200, 60);
  CRect calc(5, 5, 6, 6);
  EXPECT_EQ(c.dc.DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE), lineHeight);
  EXPECT_EQ(calc, CRect(5, 5, 5 + extent.cx, 5 + lineHeight));
  EXPECT_TRUE(c.InkBounds().IsRectEmpty());

  // Word breaking wraps into lines no wider than the box; CALCRECT counts them.
  CRect narrow(0, 0, extent.cx / 2 + 10, 0);
  const int height = c.dc.DrawText(text, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(height, 2 * lineHeight);
  EXPECT_LE(narrow.Width(), extent.cx / 2 + 10);

  // An end ellipsis keeps the text inside the box; without it the text is clipped at the box.
  Canvas e(200, 60);
  e.dc.SetBkMode(TRANSPARENT);
  CRect small(0, 0, extent.cx / 2, lineHeight);
  e.dc.DrawText(text, &small, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(e.InkBounds().right, extent.cx / 2);

  // '&' marks a mnemonic unless DT_NOPREFIX.
  CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
  c.dc.DrawText(CString(L"&File"), &a, DT_CALCRECT | DT_SINGLELINE);
  c.dc.DrawText(CString(L"&File"), &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_LT(a.Width(), b.Width());
}

TEST(DCTest, MemoryDcDrawsIntoItsBitmapAndBitBltCopiesIt)
{
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 20, 10));
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_NE(old, nullptr);
  mem.FillSolidRect(0, 0, 20, 10, RGB(0, 128, 0));
  mem.SetPixel(3, 3, RGB(255, 255, 0));
  EXPECT_EQ(mem.GetPixel(3, 3), RGB(255, 255, 0));

  Canvas c;
  EXPECT_TRUE(c.dc.BitBlt(10, 10, 20, 10, &mem, 0, 0, SRCCOPY));
  EXPECT_EQ(c.At(13, 13), 0xFFFF00u);
  EXPECT_EQ(c.At(10, 10), 0x008000u);
  EXPECT_EQ(c.InkBounds(), CRect(10, 10, 30, 20));

  // SRCINVERT twice restores; a source partly outside its picture copies only what exists.
  const QImage before = c.image.copy();
  c.dc.BitBlt(12, 12, 20, 10, &mem, 0, 0, SRCINVERT);
  c.dc.BitBlt(12, 12, 20, 10, &mem, 0, 0, SRCINVERT);
  EXPECT_EQ(c.image, before);
  Canvas p;
  p.dc.BitBlt(0, 0, 20, 10, &mem, 15, 5, SRCCOPY);
  EXPECT_EQ(p.InkBounds(), CRect(0, 0, 5, 5));

  // The bitmap may go away while selected: the DC keeps drawing safely.
  mem.SelectObject(old);
  bmp.DeleteObject();
  mem.FillSolidRect(0, 0, 1, 1, RGB(1, 1, 1));
}

TEST(DCTest, LineDdaVisitsEveryPointButTheLast)
{
  std::vector<POINT> points;
  LineDDA(0, 0, 3, 0, [](int x, int y, LPARAM data) { reinterpret_cast<std::vector<POINT>*>(data)->push_back({x, y}); },
          (LPARAM)&points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.back().x, 2);
}

TEST(DCTest, PolyPolygonFillsItsPolygonsAsOneAreaWithHoles)
{
  // A square with a square inside: under ALTERNATE the inner one is a hole whatever its direction;
  // under WINDING only when it runs the other way.
  const POINT outerCw[] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}};
  const POINT innerCw[] = {{7, 7}, {13, 7}, {13, 13}, {7, 13}};
  const POINT innerCcw[] = {{7, 7}, {7, 13}, {13, 13}, {13, 7}};
  struct Case
  {
    const char* name;
    int mode;
    const POINT* inner;
    bool hole;
  };
  const std::vector<Case> cases = {
      {"alternate", ALTERNATE, innerCw, true},
      {"winding, same direction", WINDING, innerCw, false},
      {"winding, opposite direction", WINDING, innerCcw, true},
  };
  for (const Case& k : cases) {
    Canvas c(24, 24);
    std::vector<POINT> points(outerCw, outerCw + 4);
    points.insert(points.end(), k.inner, k.inner + 4);
    const INT counts[] = {4, 4};
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.SelectStockObject(BLACK_BRUSH);
    c.dc.SetPolyFillMode(k.mode);
    ASSERT_TRUE(c.dc.PolyPolygon(points.data(), counts, 2)) << k.name;
    EXPECT_EQ(c.At(4, 4), 0x000000u) << k.name;
    EXPECT_EQ(c.At(10, 10) == kWhite, k.hole) << k.name;
  }
  // Both outlines are drawn with the pen.
  Canvas o(24, 24);
  const POINT two[] = {outerCw[0], outerCw[1], outerCw[2], outerCw[3], innerCw[0], innerCw[1], innerCw[2], innerCw[3]};
  const INT counts[] = {4, 4};
  o.dc.SelectStockObject(NULL_BRUSH);
  o.dc.PolyPolygon(two, counts, 2);
  EXPECT_EQ(o.At(10, 7), 0x000000u);
  EXPECT_EQ(o.At(10, 2), 0x000000u);
  EXPECT_EQ(o.At(10, 10), kWhite);
  // Bad counts draw nothing.
  const INT bad[] = {4, 1};
  EXPECT_FALSE(o.dc.PolyPolygon(two, bad, 2));
}

TEST(DCTest, AnisotropicMappingScalesCoordinatesAndDrawing)
{
  Canvas c(100, 60);
  EXPECT_EQ(c.dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
  c.dc.SetWindowExt(50, 30);
  c.dc.SetViewportExt(100, 60);
  c.dc.SetWindowOrg(-5, 0);
  POINT p = {10, 10};
  c.dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 20);
  c.dc.DPtoLP(&p);
  EXPECT_EQ(p.x, 10);
  c.dc.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 0));
  EXPECT_EQ(c.InkBounds(), CRect(10, 0, 20, 10));
  CRect box;
  c.dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(-5, 0, 45, 30));
  // Isotropic mapping keeps units square: the viewport extent shrinks on the axis that scales more.
  EXPECT_EQ(c.dc.SetMapMode(MM_ISOTROPIC), MM_ANISOTROPIC);
  c.dc.SetWindowExt(100, 100);
  c.dc.SetViewportExt(200, 50);
  EXPECT_EQ(c.dc.GetViewportExt(), CSize(50, 50));
  // Other modes are refused; MM_TEXT drops the extents.
  EXPECT_EQ(c.dc.SetMapMode(3), 0);
  c.dc.SetMapMode(MM_TEXT);
  EXPECT_EQ(c.dc.GetWindowExt(), CSize(1, 1));
}

// ---- The path bracket: figures from lines and arcs, filled, outlined and turned into the clip ----

namespace {

constexpr COLORREF kPathRed = RGB(255, 0, 0), kPathBlue = RGB(0, 0, 255), kPathGreen = RGB(0, 160, 0);
constexpr QRgb kPathQRed = 0xFF0000, kPathQBlue = 0x0000FF, kPathQGreen = 0x00A000;

// The quarter sector of a disc of radius 20 around (25, 25): from the right-most point counter-clockwise to
// the top-most, closed through the centre.
void QuarterSector(CDC& dc)
{
  dc.BeginPath();
  dc.MoveTo(45, 25);
  dc.ArcTo(5, 5, 46, 46, 45, 25, 25, 5);
  dc.LineTo(25, 25);
  dc.CloseFigure();
  dc.EndPath();
}

// A square figure of lines (clockwise on the screen), closed back to its first corner.
void SquareFigure(CDC& dc, int left, int top, int right, int bottom)
{
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.CloseFigure();
}

TEST(DCPathTest, AFilledSectorCoversTheInsideOfItsArcOnly)
{
  Canvas c(50, 50);
  CBrush red(kPathRed);
  CPen none(PS_NULL, 0, 0);
  c.dc.SelectObject(&red);
  c.dc.SelectObject(&none);
  QuarterSector(c.dc);
  ASSERT_TRUE(c.dc.FillPath());
  const struct
  {
    int x, y;
    bool inside;
  } cases[] = {
      {35, 15, true},   // the middle of the quarter
      {27, 23, true},   // next to the centre
      {42, 22, true},   // near the arc's start
      {28, 8, true},    // near its end
      {43, 8, false},   // the square's corner, outside the arc
      {38, 11, true},   // just inside the arc on the diagonal
      {41, 9, false},   // just outside it
      {15, 15, false},  // the next quarter
      {35, 35, false},  // the quarter below
  };
  for (const auto& p : cases) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(c.At(p.x, p.y) == kPathQRed, p.inside);
  }
  // The path is gone after the fill.
  EXPECT_FALSE(c.dc.FillPath());
}

TEST(DCPathTest, AClipPathLimitsLaterFillsAndRestoresWithTheSavedState)
{
  Canvas c(50, 50);
  CPen none(PS_NULL, 0, 0);
  c.dc.SelectObject(&none);
  const int saved = c.dc.SaveDC();
  QuarterSector(c.dc);
  ASSERT_TRUE(c.dc.SelectClipPath(RGN_AND));
  CBrush blue(kPathBlue);
  c.dc.SelectObject(&blue);
  c.dc.Ellipse(5, 5, 46, 46);  // the whole disc, clipped to the sector
  EXPECT_EQ(c.At(35, 15), kPathQBlue);
  EXPECT_EQ(c.At(15, 15), guitest::kWhite);
  EXPECT_EQ(c.At(35, 35), guitest::kWhite);
  EXPECT_EQ(c.At(15, 35), guitest::kWhite);
  c.dc.RestoreDC(saved);
  // Without the clip the disc fills its other quarters too.
  c.dc.SelectObject(&blue);
  c.dc.SelectObject(&none);
  c.dc.Ellipse(5, 5, 46, 46);
  EXPECT_EQ(c.At(15, 35), kPathQBlue);

  // The other combinations: the difference leaves the sector out, a copy replaces an earlier clip.
  Canvas d(50, 50);
  d.dc.SelectObject(&none);
  d.dc.SelectObject(&blue);
  d.dc.IntersectClipRect(0, 0, 25, 50);  // the left half only
  QuarterSector(d.dc);
  ASSERT_TRUE(d.dc.SelectClipPath(RGN_COPY));
  d.dc.Rectangle(0, 0, 50, 50);
  EXPECT_EQ(d.At(35, 15), kPathQBlue);  // the copy dropped the left-half clip
  EXPECT_EQ(d.At(10, 10), guitest::kWhite);
  Canvas e(50, 50);
  e.dc.SelectObject(&none);
  e.dc.SelectObject(&blue);
  QuarterSector(e.dc);
  ASSERT_TRUE(e.dc.SelectClipPath(RGN_DIFF));
  e.dc.Rectangle(0, 0, 50, 50);
  EXPECT_EQ(e.At(35, 15), guitest::kWhite);
  EXPECT_EQ(e.At(10, 10), kPathQBlue);
  // No path, or one still open: nothing changes.
  EXPECT_FALSE(e.dc.SelectClipPath(RGN_AND));
  e.dc.BeginPath();
  EXPECT_FALSE(e.dc.SelectClipPath(RGN_AND));
  e.dc.AbortPath();
}

TEST(DCPathTest, HatchedBrushesFillPathsWithTheirLinesOverTheBackground)
{
  Canvas c(40, 40);
  CBrush hatch(HS_HORIZONTAL, kPathGreen);
  CPen none(PS_NULL, 0, 0);
  c.dc.SelectObject(&hatch);
  c.dc.SelectObject(&none);
  c.dc.SetBkMode(OPAQUE);
  c.dc.SetBkColor(kPathBlue);
  c.dc.BeginPath();
  SquareFigure(c.dc, 4, 4, 36, 36);
  c.dc.EndPath();
  ASSERT_TRUE(c.dc.FillPath());
  // Inside: rows of the hatch colour between rows of the background colour; outside untouched.
  int green = 0, blue = 0;
  for (int y = 8; y < 32; ++y) {
    const QRgb px = c.At(20, y);
    if (px == kPathQGreen) ++green;
    if (px == kPathQBlue) ++blue;
  }
  EXPECT_GT(green, 0);
  EXPECT_GT(blue, green);
  EXPECT_EQ(c.At(2, 2), guitest::kWhite);
  EXPECT_EQ(c.At(38, 20), guitest::kWhite);
  // A transparent background leaves the gaps between the hatch lines as they were.
  Canvas t(40, 40);
  t.dc.SelectObject(&hatch);
  t.dc.SelectObject(&none);
  t.dc.SetBkMode(TRANSPARENT);
  t.dc.BeginPath();
  POINT square[4] = {{4, 4}, {36, 4}, {36, 36}, {4, 36}};
  t.dc.Polygon(square, 4);
  t.dc.EndPath();
  ASSERT_TRUE(t.dc.FillPath());
  int white = 0;
  for (int y = 8; y < 32; ++y)
    if (t.At(20, y) == guitest::kWhite) ++white;
  EXPECT_GT(white, 0);
}

TEST(DCPathTest, FiguresStrokeAndFillByTheFillMode)
{
  // Two figures, the second inside the first: alternate mode leaves a hole, winding mode (same direction)
  // fills it; MoveTo begins the second figure.
  const struct
  {
    int mode;
    bool holeFilled;
  } cases[] = {{ALTERNATE, false}, {WINDING, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    Canvas c(40, 40);
    CBrush red(kPathRed);
    CPen blue(PS_SOLID, 1, kPathBlue);
    c.dc.SelectObject(&red);
    c.dc.SelectObject(&blue);
    c.dc.SetPolyFillMode(k.mode);
    c.dc.BeginPath();
    SquareFigure(c.dc, 2, 2, 38, 38);
    SquareFigure(c.dc, 12, 12, 28, 28);  // MoveTo begins the second figure
    c.dc.EndPath();
    ASSERT_TRUE(c.dc.StrokeAndFillPath());
    EXPECT_EQ(c.At(6, 20), kPathQRed);
    EXPECT_EQ(c.At(20, 20) == kPathQRed, k.holeFilled);
    EXPECT_EQ(c.At(2, 20), kPathQBlue);   // the outer outline
    EXPECT_EQ(c.At(12, 20), kPathQBlue);  // the inner one
  }
  // StrokePath draws the outline alone.
  Canvas s(40, 40);
  CPen blue(PS_SOLID, 1, kPathBlue);
  s.dc.SelectObject(&blue);
  QuarterSector(s.dc);
  ASSERT_TRUE(s.dc.StrokePath());
  EXPECT_EQ(s.At(35, 25), kPathQBlue);   // the radius along y = 25
  EXPECT_EQ(s.At(35, 15), guitest::kWhite);
  // CloseFigure outside a bracket, or with nothing in it, fails.
  EXPECT_FALSE(s.dc.CloseFigure());
  s.dc.BeginPath();
  EXPECT_FALSE(s.dc.CloseFigure());
  s.dc.AbortPath();
}

TEST(DCPathTest, ArcToOutsideAPathDrawsTheLineAndTheArcAndMovesThePosition)
{
  Canvas c(50, 50);
  CPen blue(PS_SOLID, 1, kPathBlue);
  c.dc.SelectObject(&blue);
  c.dc.MoveTo(25, 25);
  ASSERT_TRUE(c.dc.ArcTo(5, 5, 46, 46, 45, 25, 25, 5));
  EXPECT_EQ(c.At(35, 25), kPathQBlue);  // the line from the centre to the arc's start
  const CPoint end = c.dc.GetCurrentPosition();
  EXPECT_NEAR(end.x, 25, 1);
  EXPECT_NEAR(end.y, 5, 1);
  EXPECT_EQ(c.At(15, 15), guitest::kWhite);  // the arc runs counter-clockwise, not through the other side
  EXPECT_FALSE(c.dc.ArcTo(5, 5, 6, 6, 0, 0, 0, 0));  // a rectangle too small for an ellipse
}

}  // namespace

// SetPixels sets what SetPixelV sets for each point, inside the clip only, over what was there.
TEST(DCTest, SetPixelsSetsEachPointAsSetPixelDoes)
{
  const POINT points[] = {{1, 1}, {3, 1}, {5, 1}, {7, 2}, {7, 9}, {12, 4}};
  Canvas one;
  Canvas many;
  for (Canvas* c : {&one, &many}) {
    c->dc.FillSolidRect(0, 0, 20, 12, RGB(10, 20, 30));
    c->dc.IntersectClipRect(0, 0, 10, 12);
  }
  for (const POINT& p : points) one.dc.SetPixelV(p.x, p.y, RGB(255, 128, 0));
  EXPECT_TRUE(many.dc.SetPixels(points, (int)(sizeof points / sizeof points[0]), RGB(255, 128, 0)));
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 20; x++) ASSERT_EQ(many.At(x, y), one.At(x, y)) << x << "," << y;
  EXPECT_EQ(many.At(12, 4), qRgb(10, 20, 30) & 0xFFFFFF);  // outside the clip
  EXPECT_EQ(many.At(7, 9), qRgb(255, 128, 0) & 0xFFFFFF);
  EXPECT_TRUE(many.dc.SetPixels(points, 0, RGB(0, 0, 0)));
}

// Fills, pixels and plain copies into a 32-bit picture of its own are written into its memory; they must leave
// the picture as the painter does (an ARGB32 picture always goes through the painter), under a clip of several
// rectangles and a shifted origin, and never write into a picture that shares its pixels with another image.
TEST(DCTest, DirectWritesLeaveThePictureAsThePainterDoes)
{
  QImage source(40, 30, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) source.setPixel(x, y, qRgba(x * 6, y * 8, 128, 128));  // half alpha: a blit sets it
  CDC sourceDc;
  sourceDc.AttachImage(&source);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 40, 30));
  CBitmap* old = mem.SelectObject(&bmp);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) mem.SetPixelV(x, y, RGB(x * 6, 255 - y * 8, 40));

  struct Case
  {
    const char* name;
    std::function<void(CDC&)> draw;
  } kCases[] = {
      {"fill", [](CDC& dc) { dc.FillSolidRect(-5, -5, 50, 40, RGB(200, 10, 90)); }},
      {"pixel", [](CDC& dc) { for (int x = -3; x < 40; x += 3) dc.SetPixelV(x, x / 2, RGB(0, 90, 250)); }},
      {"pixels",
       [](CDC& dc) {
         std::vector<POINT> dots;
         for (int y = -4; y < 34; y += 3)
           for (int x = -4; x < 44; x += 2) dots.push_back(POINT{x, y});
         dc.SetPixels(dots.data(), (int)dots.size(), RGB(30, 160, 0));
       }},
      {"copy", [&](CDC& dc) { dc.BitBlt(-2, 1, 40, 30, &mem, 0, 0, SRCCOPY); }},
      {"copy with alpha", [&](CDC& dc) { dc.BitBlt(3, -4, 40, 30, &sourceDc, 0, 0, SRCCOPY); }},
      {"copy of a part", [&](CDC& dc) { dc.BitBlt(20, 2, 12, 9, &mem, 20, 15, SRCCOPY); }},
      {"straight lines",
       [](CDC& dc) {
         CPen pen(PS_SOLID, 1, RGB(250, 40, 0));
         CPen* was = dc.SelectObject(&pen);
         // Both ways along and across, one pixel long, at and beyond the picture's edges.
         const int lines[][4] = {{-3, 0, 45, 0},  {44, 2, 1, 2},   {30, -4, 30, 40}, {33, 29, 33, 3},
                                 {5, 4, 6, 4},    {9, 4, 8, 4},     {31, 7, 31, 8},   {34, 8, 34, 7},
                                 {-8, 29, 50, 29}, {39, 31, 39, -2}, {-2, 3, 0, 3},    {-9, -1, 60, -1}};
         for (const auto& l : lines) {
           dc.MoveTo(l[0], l[1]);
           dc.LineTo(l[2], l[3]);
         }
         dc.SelectObject(was);
       }},
      {"polyline",
       [](CDC& dc) {
         CPen pen(PS_SOLID, 0, RGB(0, 120, 250));
         CPen* was = dc.SelectObject(&pen);
         const POINT points[] = {{-4, 2}, {20, 2}, {20, 2}, {29, 11}, {29, 30}, {35, 24}, {35, 1}, {36, 1}, {36, 0}};
         dc.Polyline(points, (int)(sizeof points / sizeof points[0]));
         dc.SelectObject(was);
       }},
  };
  const auto draw = [](CDC& dc, const Case& c) {
    CRgn clip, tall;
    clip.CreateRectRgn(0, 0, 40, 6);
    tall.CreateRectRgn(28, 0, 37, 30);
    ASSERT_EQ(clip.CombineRgn(&clip, &tall, RGN_OR), COMPLEXREGION);
    dc.SelectClipRgn(&clip);
    dc.SetViewportOrg(2, 1);
    c.draw(dc);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Canvas direct;
    draw(direct.dc, c);
    QImage painted(40, 30, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    {
      CDC paintedDc;
      paintedDc.AttachImage(&painted);
      draw(paintedDc, c);
    }
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 40; x++) {
        ASSERT_EQ(direct.At(x, y), painted.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        // A 32-bit picture without alpha keeps every alpha byte set, as the raster engine does.
        ASSERT_EQ(reinterpret_cast<const uint32_t*>(direct.image.constScanLine(y))[x] >> 24, 0xFFu) << x << "," << y;
      }
    EXPECT_EQ(direct.At(10, 20), kWhite);  // outside the clip
    EXPECT_FALSE(direct.InkBounds().IsRectEmpty());

    // A picture whose pixels another image shares: the drawing lands in it, the other image keeps its pixels.
    Canvas shared;
    const QImage held = shared.image;
    draw(shared.dc, c);
    EXPECT_EQ(shared.image, direct.image);
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(held, white);
  }
  mem.SelectObject(old);
}

// A solid one-pixel polyline shows the pixels of its segments each drawn on its own with LineTo, whatever mix of
// straight, slanted, single-pixel and empty segments it has; the same on a picture the painter draws all of
// (ARGB32), under a clip of several rectangles and a shifted window.
TEST(DCTest, APolylineIsItsSegmentsDrawnOneByOne)
{
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> coord(-6, 46), count(2, 9), straight(0, 2);
  for (int round = 0; round < 300; round++) {
    std::vector<POINT> points(count(random));
    points[0] = POINT{coord(random), coord(random)};
    for (size_t i = 1; i < points.size(); i++) {
      // Half the segments straight, some of no length.
      points[i] = POINT{coord(random), coord(random)};
      if (const int kind = straight(random); kind == 0)
        points[i].x = points[i - 1].x;
      else if (kind == 1)
        points[i].y = points[i - 1].y;
    }
    const bool clipped = round % 2 == 1;
    const auto prepare = [&](CDC& dc) {
      if (clipped) {
        CRgn clip, tall;
        clip.CreateRectRgn(0, 0, 40, 7);
        tall.CreateRectRgn(12, 0, 23, 30);
        clip.CombineRgn(&clip, &tall, RGN_OR);
        dc.SelectClipRgn(&clip);
        dc.SetWindowOrg(-3, 2);
      }
      static CPen pen(PS_SOLID, 1, RGB(20, 90, 200));
      dc.SelectObject(&pen);
    };
    const auto byLines = [&](CDC& dc) {
      dc.MoveTo(points[0].x, points[0].y);
      for (size_t i = 1; i < points.size(); i++) dc.LineTo(points[i].x, points[i].y);
    };
    QImage reference(40, 30, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    QImage painted = reference;
    painted.detach();
    Canvas direct;
    {
      CDC referenceDc, paintedDc;
      referenceDc.AttachImage(&reference);
      paintedDc.AttachImage(&painted);
      for (CDC* dc : {&referenceDc, &paintedDc, &direct.dc}) prepare(*dc);
      byLines(referenceDc);
      paintedDc.Polyline(points.data(), (int)points.size());
      direct.dc.Polyline(points.data(), (int)points.size());
    }
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 40; x++) {
        ASSERT_EQ(painted.pixel(x, y), reference.pixel(x, y)) << "round " << round << " at " << x << "," << y;
        ASSERT_EQ(direct.At(x, y), reference.pixel(x, y) & 0xFFFFFF) << "round " << round << " at " << x << "," << y;
      }
  }
}

// Slanted one-pixel lines written straight into the picture against the painter drawing the same lines (the
// direct writes switched off): every pixel must be the same, under every clip, and every pen or mode the direct
// writes cannot take must still reach the painter.
namespace dclinetest {

// Draws on a fresh white picture with the direct writes on or off; the lines written straight are counted.
QImage Drawn(int w, int h, bool direct, const std::function<void(CDC&)>& draw, unsigned* written = nullptr)
{
  platform::SetDirectLines(direct);
  const unsigned before = platform::CountDirectLines();
  Canvas canvas(w, h);
  draw(canvas.dc);
  canvas.dc.DeleteDC();
  platform::SetDirectLines(true);
  if (written) *written = platform::CountDirectLines() - before;
  return canvas.image;
}

// The first pixel where two pictures differ, as text ("" when none).
std::string FirstDifference(const QImage& a, const QImage& b)
{
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if (a.pixel(x, y) != b.pixel(x, y))
        return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) + " against " +
               std::to_string(b.pixel(x, y));
  return "";
}

struct T_Clip
{
  const char* name;
  std::function<void(CDC&)> apply;
};

CRgn* RegionOf(std::initializer_list<CRect> rects)
{
  static CRgn region;
  region.DeleteObject();
  bool first = true;
  for (const CRect& r : rects) {
    CRgn part;
    part.CreateRectRgnIndirect(&r);
    if (first)
      region.CreateRectRgnIndirect(&r);
    else
      region.CombineRgn(&region, &part, RGN_OR);
    first = false;
  }
  return &region;
}

// The clips a repaint of parts leaves a DC with, and the ones around them: none, one rectangle (a line crossing its
// edge is cut by the painter first), several, more than a line may meet at once, none at all, under shifted origins.
const std::vector<T_Clip>& Clips()
{
  static const std::vector<T_Clip> clips = {
      {"no clip", [](CDC&) {}},
      {"one rectangle", [](CDC& dc) { dc.IntersectClipRect(23, 11, 131, 97); }},
      {"two rectangles",
       [](CDC& dc) { dc.SelectClipRgn(RegionOf({CRect(0, 0, 160, 14), CRect(101, 0, 119, 120)})); }},
      {"columns and a band",
       [](CDC& dc) {
         dc.SelectClipRgn(RegionOf({CRect(5, 3, 12, 117), CRect(40, 0, 41, 120), CRect(66, 20, 90, 100),
                                    CRect(0, 60, 160, 64), CRect(150, 0, 160, 120)}));
       }},
      {"a grid of holes",
       [](CDC& dc) {
         dc.IntersectClipRect(2, 2, 158, 118);
         for (int y = 6; y < 118; y += 9)
           for (int x = 4 + (y % 2) * 3; x < 158; x += 11) dc.ExcludeClipRect(x, y, x + 5, y + 4);
       }},
      {"nothing", [](CDC& dc) { dc.IntersectClipRect(30, 30, 30, 60); }},
      {"two rectangles, origins moved",
       [](CDC& dc) {
         dc.SelectClipRgn(RegionOf({CRect(10, 10, 90, 40), CRect(60, 40, 150, 110)}));
         dc.SetViewportOrg(9, -4);
         dc.SetWindowOrg(-3, 5);
       }},
  };
  return clips;
}

// Random polylines (slanted segments mostly, some straight or of one pixel, end points also off the picture) and
// single lines, each in a colour of its own, drawn with the pen the DC holds.
void RandomLines(CDC& dc, unsigned seed, int w, int h, int reach)
{
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(-reach, w + reach), y(-reach, h + reach), count(2, 9), kind(0, 7),
      step(-3, 3);
  for (int figure = 0; figure < 6; figure++) {
    CPen pen;
    LOGPEN held;
    dc.GetCurrentPen()->GetLogPen(&held);
    pen.CreatePen((int)held.lopnStyle, held.lopnWidth.x, RGB(40 * figure, 250 - 30 * figure, (figure * 97) & 255));
    CPen* was = dc.SelectObject(&pen);
    std::vector<POINT> points(count(random));
    points[0] = POINT{x(random), y(random)};
    for (size_t i = 1; i < points.size(); i++) {
      POINT p{x(random), y(random)};
      switch (kind(random)) {
        case 0: p.x = points[i - 1].x; break;
        case 1: p.y = points[i - 1].y; break;
        case 2: p = POINT{points[i - 1].x + step(random), points[i - 1].y + step(random)}; break;
        default: break;
      }
      points[i] = p;
    }
    if (figure % 2 == 0) {
      dc.Polyline(points.data(), (int)points.size());
    } else {
      dc.MoveTo(points[0].x, points[0].y);
      for (size_t i = 1; i < points.size(); i++) dc.LineTo(points[i].x, points[i].y);
    }
    dc.SelectObject(was);
  }
}

}  // namespace dclinetest

using namespace dclinetest;

// A plain one-pixel pen under every clip: the lines written straight are pixel for pixel the painter's.
TEST(DCLineTest, SlantedLinesWrittenStraightAreThePaintersPixels)
{
  for (const T_Clip& clip : Clips()) {
    SCOPED_TRACE(clip.name);
    unsigned written = 0;
    for (unsigned round = 0; round < 60; round++) {
      const auto draw = [&](CDC& dc) {
        clip.apply(dc);
        CPen pen(PS_SOLID, round % 2, RGB(0, 0, 0));
        dc.SelectObject(&pen);
        RandomLines(dc, 1000 + round, 160, 120, 25);
        dc.SelectStockObject(BLACK_PEN);
      };
      unsigned now = 0;
      const QImage direct = Drawn(160, 120, true, draw, &now);
      written += now;
      ASSERT_EQ(FirstDifference(direct, Drawn(160, 120, false, draw)), "") << "round " << round;
    }
    if (std::string(clip.name) != "nothing") {
      EXPECT_GT(written, 20u);  // the lines the clip's rectangle does not cut
    } else {
      EXPECT_EQ(written, 0u);
    }
  }
}

// Every slope and length up to 30 pixels each way, from a point inside a clip of two rectangles that cuts most of
// them; and long lines across a large picture, where the stepping's rounding adds up.
TEST(DCLineTest, EverySlopeAndLongLinesAreThePaintersPixels)
{
  const auto clipped = [](CDC& dc) { dc.SelectClipRgn(RegionOf({CRect(0, 0, 70, 33), CRect(20, 33, 47, 70)})); };
  for (int dy = -30; dy <= 30; dy++) {
    const auto draw = [&](CDC& dc) {
      clipped(dc);
      for (int dx = -30; dx <= 30; dx++) {
        CPen pen(PS_SOLID, 1, RGB(dx + 100, dy + 100, 7));
        CPen* was = dc.SelectObject(&pen);
        dc.MoveTo(35, 35);
        dc.LineTo(35 + dx, 35 + dy);
        dc.SelectObject(was);
      }
    };
    // One picture per row of slopes: a later line may cover an earlier one, the same in both.
    ASSERT_EQ(FirstDifference(Drawn(70, 70, true, draw), Drawn(70, 70, false, draw)), "") << "dy " << dy;
  }
  for (unsigned round = 0; round < 30; round++) {
    const auto draw = [&](CDC& dc) {
      if (round % 3 == 1) dc.SelectClipRgn(RegionOf({CRect(0, 0, 1500, 300), CRect(400, 300, 1100, 900)}));
      if (round % 3 == 2) dc.IntersectClipRect(3, 2, 1496, 898);
      CPen pen(PS_SOLID, 1, RGB(200, 30, 30));
      dc.SelectObject(&pen);
      RandomLines(dc, 7000 + round, 1500, 900, 0);
      dc.SelectStockObject(BLACK_PEN);
    };
    ASSERT_EQ(FirstDifference(Drawn(1500, 900, true, draw), Drawn(1500, 900, false, draw)), "") << "round " << round;
  }
}

// What the direct writes cannot take goes to the painter as before: styled and wide pens, raster operations other
// than a plain copy, a scaling mapping.
TEST(DCLineTest, PensAndModesTheWritesCannotTakeReachThePainter)
{
  struct Case
  {
    const char* name;
    std::function<void(CDC&)> prepare;
  } kCases[] = {
      {"dotted", [](CDC& dc) { static CPen pen(PS_DOT, 1, RGB(0, 0, 0)); dc.SelectObject(&pen); }},
      {"dashed, opaque gaps",
       [](CDC& dc) {
         static CPen pen(PS_DASH, 1, RGB(0, 0, 200));
         dc.SelectObject(&pen);
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(RGB(250, 200, 0));
       }},
      {"two pixels wide", [](CDC& dc) { static CPen pen(PS_SOLID, 2, RGB(0, 90, 0)); dc.SelectObject(&pen); }},
      {"three pixels, round", [](CDC& dc) { static CPen pen(PS_SOLID, 3, RGB(90, 0, 0)); dc.SelectObject(&pen); }},
      {"xor", [](CDC& dc) { dc.SetROP2(R2_XORPEN); }},
      {"not xor", [](CDC& dc) { dc.SetROP2(R2_NOTXORPEN); }},
      {"invert", [](CDC& dc) { dc.SetROP2(R2_NOT); }},
      {"scaled",
       [](CDC& dc) {
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(100, 100);
         dc.SetViewportExt(130, 90);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (unsigned round = 0; round < 8; round++) {
      const auto draw = [&](CDC& dc) {
        Clips()[round % 4].apply(dc);
        c.prepare(dc);
        RandomLines(dc, 300 + round, 160, 120, 10);
        dc.SelectStockObject(BLACK_PEN);
      };
      unsigned written = 0;
      const QImage direct = Drawn(160, 120, true, draw, &written);
      EXPECT_EQ(written, 0u);
      ASSERT_EQ(FirstDifference(direct, Drawn(160, 120, false, draw)), "") << "round " << round;
    }
  }
}

// The painter keeps the clip and mapping it was given last; a DC that hands it the same state again (a saved state
// restored, an origin set to where it was, a second DC on the same picture) must still find it clipping, also after
// drawings that switched its clip off for a while (fills and pixels on a picture the painter draws all of).
TEST(DCLineTest, APainterHandedTheSameStateAgainStillClips)
{
  struct Step
  {
    const char* name;
    std::function<void(CDC&)> draw;
  } kSteps[] = {
      {"fill", [](CDC& dc) { dc.FillSolidRect(0, 20, 2, 2, RGB(0, 0, 0)); }},
      {"pixels",
       [](CDC& dc) {
         const POINT dot{1, 21};
         dc.SetPixels(&dot, 1, RGB(0, 0, 0));
       }},
      {"wide line",
       [](CDC& dc) {
         CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
         CPen* was = dc.SelectObject(&pen);
         dc.MoveTo(0, 26);
         dc.LineTo(2, 27);
         dc.SelectObject(was);
       }},
  };
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    for (const Step& before : kSteps) {
      SCOPED_TRACE(std::string(before.name) + (format == QImage::Format_RGB32 ? ", own picture" : ", painter"));
      QImage picture(40, 30, format);
      picture.fill(Qt::white);
      CDC dc, other;
      dc.AttachImage(&picture);
      other.AttachImage(&picture);
      CRgn* clip = RegionOf({CRect(0, 0, 40, 5), CRect(30, 0, 40, 30)});
      for (CDC* d : {&dc, &other}) d->SelectClipRgn(clip);
      before.draw(dc);
      const int saved = dc.SaveDC();
      dc.SetViewportOrg(0, 0);
      dc.RestoreDC(saved);
      // A slanted line, a wide one and a text across the gap between the clip's rectangles, from both DCs.
      for (CDC* d : {&dc, &other}) {
        CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
        CPen* was = d->SelectObject(&pen);
        d->MoveTo(0, 15);
        d->LineTo(40, 17);
        d->SelectObject(was);
        d->MoveTo(0, 10);
        d->LineTo(40, 12);
        d->TextOut(2, 8, L"WWWWWWWW");
      }
      for (int y = 5; y < 30; y++)
        for (int x = 0; x < 30; x++) ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
      int inked = 0;  // the lines within the tall rectangle
      for (int y = 8; y < 20; y++) inked += (picture.pixel(35, y) & 0xFFFFFF) != 0xFFFFFFu;
      EXPECT_GE(inked, 3);
    }
  }
}
