// High density: GDI units stay logical pixels at any device pixel ratio. The DC cases draw into pictures
// of ratio 1 and 2 side by side; the window case runs at the screen's ratio (ctest runs this executable
// a second time with QT_SCALE_FACTOR=2).
#include "platform/gui/DC.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <vector>

#include "platform/gui/ClientDC.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/Canvas.h"
#include "tests/platform/gui/GuiTestSupport.h"

using guitest::Canvas;
using guitest::kWhite;

namespace {

// True when every picture pixel of the GDI pixel (x, y) has the colour.
bool Covered(const Canvas& c, int x, int y, QRgb rgb)
{
  const int r = (int)c.image.devicePixelRatio();
  for (int dy = 0; dy < r; ++dy)
    for (int dx = 0; dx < r; ++dx)
      if ((c.image.pixel(x * r + dx, y * r + dy) & 0xFFFFFF) != rgb) return false;
  return true;
}

// A few shapes that have exact GDI pixels.
void DrawShapes(CDC& dc)
{
  dc.FillSolidRect(2, 3, 4, 2, RGB(255, 0, 0));
  dc.MoveTo(1, 8);
  dc.LineTo(20, 8);
  dc.MoveTo(22, 1);
  dc.LineTo(22, 12);
  dc.MoveTo(25, 1);
  dc.LineTo(31, 7);
  CBrush gray(RGB(128, 128, 128));
  CBrush* old = dc.SelectObject(&gray);
  dc.Rectangle(2, 12, 12, 20);
  dc.SelectObject(old);
  const POINT pts[] = {{14, 12}, {20, 12}, {20, 18}};
  dc.Polyline(pts, 3);
  dc.SetPixel(35, 2, RGB(0, 0, 255));
}

}  // namespace

TEST(HighDpiTest, ShapesCoverTheSameGdiPixelsAtRatioOneAndTwo)
{
  Canvas one(40, 24, 1.0), two(40, 24, 2.0);
  DrawShapes(one.dc);
  DrawShapes(two.dc);
  guitest::SavePng(two.image, QStringLiteral("highdpi_shapes_ratio2"));
  // Every GDI pixel has the same colour at both ratios, and at ratio 2 fills all four of its pixels.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(one.At(x, y), two.At(x, y)) << x << "," << y;
      if (one.At(x, y) != kWhite && !(x >= 25 && x <= 31)) {  // the diagonal's edges are free
        EXPECT_TRUE(Covered(two, x, y, one.At(x, y))) << x << "," << y;
      }
    }
  EXPECT_EQ(two.dc.GetPixel(3, 4), RGB(255, 0, 0));
  EXPECT_EQ(two.dc.GetPixel(35, 2), RGB(0, 0, 255));
  EXPECT_EQ(two.dc.GetPixel(40, 2), CLR_INVALID);
  CRect box;
  two.dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(0, 0, 40, 24));
}

TEST(HighDpiTest, TextKeepsItsLogicalExtentAndBlitsCopyGdiPixels)
{
  Canvas one(120, 30, 1.0), two(120, 30, 2.0);
  for (auto* c : {&one, &two}) {
    c->dc.SetBkMode(TRANSPARENT);
    c->dc.TextOut(4, 4, CString(L"恒生 600000"));
  }
  EXPECT_EQ(one.dc.GetTextExtent(CString(L"恒生 600000")), two.dc.GetTextExtent(CString(L"恒生 600000")));
  const CRect a = one.InkBounds(), b = two.InkBounds();
  EXPECT_NEAR(a.left, b.left, 1);
  EXPECT_NEAR(a.right, b.right, 1);
  EXPECT_NEAR(a.bottom, b.bottom, 1);

  // A memory DC made compatible with the ratio-2 DC has its ratio, and so have its bitmaps.
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&two.dc));
  EXPECT_EQ(mem.GetPixelRatio(), 2.0);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&two.dc, 10, 6));
  BITMAP bm;
  bmp.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 6);
  mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 10, 6, RGB(0, 128, 0));
  mem.SetPixel(9, 5, RGB(255, 255, 0));

  // Into both ratios: the same GDI pixels.
  for (auto* c : {&one, &two}) {
    ASSERT_TRUE(c->dc.BitBlt(100, 20, 10, 6, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(c->At(100, 20), 0x008000u);
    EXPECT_EQ(c->At(109, 25), 0xFFFF00u);
    EXPECT_EQ(c->At(110, 25), kWhite);
  }
  // And from ratio 1 to ratio 2 and back.
  Canvas back(120, 30, 1.0);
  back.dc.BitBlt(0, 0, 120, 30, &two.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(back.At(109, 25), 0xFFFF00u);
}

namespace {

class RatioWnd : public CWnd
{
public:
  void OnPaint(CDC* pDC) override
  {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    pDC->FillSolidRect(10, 10, 20, 10, RGB(255, 0, 0));
    pDC->MoveTo(0, 30);
    pDC->LineTo(100, 30);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(40, 5, CString(L"恒生指数 24000.5"));
  }
};

}  // namespace

TEST(HighDpiTest, WindowPicturesHaveTheScreensRatioAndGdiUnitsStayLogical)
{
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const double ratio = screen->devicePixelRatio();
  RatioWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"ratio", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 50), nullptr, 0));
  const QImage shot = wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  guitest::SavePng(shot, QStringLiteral("highdpi_window_ratio%1").arg(ratio));
  ASSERT_EQ(shot.size(), QSize((int)(200 * ratio), (int)(50 * ratio)));
  auto at = [&](double x, double y) { return shot.pixel((int)(x * ratio), (int)(y * ratio)) & 0xFFFFFF; };
  EXPECT_EQ(at(15, 15), 0xFF0000u);
  EXPECT_EQ(at(29.9, 19.9), 0xFF0000u);
  EXPECT_EQ(at(30, 15), 0xFFFFFFu);
  // The one-pixel line is one logical pixel thick.
  EXPECT_EQ(at(50, 30), 0x000000u);
  EXPECT_EQ(at(50, 30.9), 0x000000u);
  EXPECT_EQ(at(50, 31), 0xFFFFFFu);
  EXPECT_EQ(at(50, 29.9), 0xFFFFFFu);

  // A client DC reads and measures in logical units; the device caps are the screen's logical ones.
  CClientDC dc(&wnd);
  EXPECT_EQ(dc.GetPixelRatio(), ratio);
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(50, 30), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), (int)std::lround(screen->logicalDotsPerInchX()));
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), screen->size().width());
  CRect box;
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(0, 0, 200, 50));
}
