// Bitmaps from the program's resources (PNG files and registered bytes), DIB sections and DIB bits.
#include "platform/gui/Bitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Resources.h"
#include "tests/platform/gui/Canvas.h"

using guitest::Canvas;

namespace {

// A 6 x 4 picture: left half red, right half half-transparent blue.
QImage Sample()
{
  QImage image(6, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) image.setPixel(x, y, x < 3 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 128));
  return image;
}

std::vector<unsigned char> PngBytes(const QImage& image)
{
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<unsigned char>(data.begin(), data.end());
}

// Points the resource folder at a temporary folder for one test.
struct ResourceFolder
{
  QTemporaryDir dir;
  ResourceFolder() { platform::SetResourceFolder(dir.path().toStdWString().c_str()); }
  ~ResourceFolder() { platform::SetResourceFolder(nullptr); }
  void Put(const char* type, UINT id, const QImage& image, const char* format = "PNG")
  {
    QDir(dir.path()).mkpath(QLatin1String(type));
    const QString ext = QString::fromLatin1(format).toLower();
    image.save(dir.path() + QStringLiteral("/%1/%2.%3").arg(QLatin1String(type)).arg(id).arg(ext), format);
  }
};

}  // namespace

TEST(BitmapTest, LoadBitmapReadsPngAndBmpResourcesAndRegisteredOnes)
{
  ResourceFolder res;
  res.Put("bitmap", 147, Sample());
  res.Put("bitmap", 148, Sample().convertToFormat(QImage::Format_RGB32), "BMP");

  CBitmap png;
  ASSERT_TRUE(png.LoadBitmap(147));
  BITMAP bm;
  ASSERT_TRUE(png.GetBitmap(&bm));
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 4);
  EXPECT_TRUE(png.GetImage()->hasAlphaChannel());

  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmap(148));
  Canvas c(10, 10);
  CDC mem;
  mem.CreateCompatibleDC(&c.dc);
  mem.SelectObject(&bmp);
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(255, 0, 0));

  // A missing resource fails and leaves the bitmap empty.
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(149));
  EXPECT_EQ(missing.GetSafeHandle(), nullptr);

  // Registered bytes come first, and go again.
  platform::RegisterResource(149, RT_BITMAP, PngBytes(Sample()));
  EXPECT_TRUE(missing.LoadBitmap(149));
  platform::UnregisterResource(149, RT_BITMAP);
  CBitmap again;
  EXPECT_FALSE(again.LoadBitmap(149));

  // Broken bytes are no picture.
  platform::RegisterResource(150, RT_BITMAP, {1, 2, 3});
  EXPECT_FALSE(again.LoadBitmap(150));
  platform::UnregisterResource(150, RT_BITMAP);
}

TEST(BitmapTest, BlitIgnoresAlphaWhileAlphaBlendUsesIt)
{
  // 32-bit bits with their alpha bytes: a red opaque pixel and a premultiplied half-transparent blue one.
  const uint32_t bits[2] = {0xFFFF0000u, 0x80000080u};
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateBitmap(2, 1, 1, 32, bits));
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  mem.SelectObject(&bmp);

  Canvas blit(4, 2), blend(4, 2);
  blit.dc.BitBlt(0, 0, 2, 1, &mem, 0, 0, SRCCOPY);
  EXPECT_EQ(blit.At(0, 0), 0xFF0000u);
  EXPECT_EQ(blit.At(1, 0), 0x000080u);  // the colour bytes as they are

  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  ASSERT_TRUE(blend.dc.AlphaBlend(0, 0, 2, 1, &mem, 0, 0, 2, 1, bf));
  EXPECT_EQ(blend.At(0, 0), 0xFF0000u);
  // White under half-transparent blue: 0x80 + 255 * (1 - 128/255) = 127 red and green, 255 blue.
  const QRgb mixed = blend.At(1, 0);
  EXPECT_NEAR(qRed(mixed), 127, 1);
  EXPECT_NEAR(qGreen(mixed), 127, 1);
  EXPECT_NEAR(qBlue(mixed), 255, 1);

  // A constant alpha alone blends the whole source, its alpha bytes ignored.
  Canvas constant(4, 2);
  BLENDFUNCTION half;
  half.SourceConstantAlpha = 128;
  ASSERT_TRUE(constant.dc.AlphaBlend(0, 0, 2, 1, &mem, 0, 0, 2, 1, half));
  EXPECT_NEAR(qRed(constant.At(0, 0)), 255, 1);
  EXPECT_NEAR(qGreen(constant.At(0, 0)), 127, 1);
  // No blend operation but AC_SRC_OVER exists.
  BLENDFUNCTION bad;
  bad.BlendOp = 1;
  EXPECT_FALSE(constant.dc.AlphaBlend(0, 0, 2, 1, &mem, 0, 0, 2, 1, bad));
}

TEST(BitmapTest, DibSectionsAndDibBitsKeepRowOrderAndChannels)
{
  BITMAPINFO info;
  info.bmiHeader.biWidth = 3;
  info.bmiHeader.biHeight = -2;  // from the top
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(bits, nullptr);
  // Drawn through a DC, read through the bits: B, G, R, A bytes, rows from the top.
  {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    mem.SelectObject(CBitmap::FromHandle(h));
    mem.FillSolidRect(0, 0, 3, 2, RGB(10, 20, 30));
    mem.SetPixel(2, 1, RGB(1, 2, 3));
  }
  const auto* bytes = static_cast<const unsigned char*>(bits);
  EXPECT_EQ(bytes[0], 30);
  EXPECT_EQ(bytes[1], 20);
  EXPECT_EQ(bytes[2], 10);
  EXPECT_EQ(bytes[(1 * 3 + 2) * 4 + 2], 1);

  // GetDIBits of a bottom-up 24-bit layout: the last picture row comes first, rows padded to 4 bytes.
  BITMAPINFO query;
  EXPECT_EQ(GetDIBits(nullptr, h, 0, 2, nullptr, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bmiHeader.biWidth, 3);
  BITMAPINFO rgb24;
  rgb24.bmiHeader.biWidth = 3;
  rgb24.bmiHeader.biHeight = 2;
  rgb24.bmiHeader.biBitCount = 24;
  std::vector<unsigned char> out(2 * 12, 0xEE);
  ASSERT_EQ(GetDIBits(nullptr, h, 0, 2, out.data(), &rgb24, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[2 * 3 + 2], 1);    // first row in memory = bottom row; pixel 2 is RGB(1, 2, 3)
  EXPECT_EQ(out[9], 0);            // padding
  EXPECT_EQ(out[12 + 2], 10);      // second row = top row

  // SetDIBits and StretchDIBits take the same layout back.
  std::vector<unsigned char> red(2 * 12, 0);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) red[(size_t)row * 12 + x * 3 + 2] = row == 0 ? 255 : 128;
  ASSERT_EQ(SetDIBits(nullptr, h, 0, 2, red.data(), &rgb24, DIB_RGB_COLORS), 2);
  {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    mem.SelectObject(CBitmap::FromHandle(h));
    EXPECT_EQ(mem.GetPixel(0, 1), RGB(255, 0, 0));  // bottom row
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(128, 0, 0));
  }
  Canvas c(6, 4);
  EXPECT_EQ(StretchDIBits(c.dc.GetSafeHdc(), 0, 0, 6, 4, 0, 0, 3, 2, red.data(), &rgb24, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(c.At(5, 3), 0xFF0000u);
  EXPECT_EQ(c.At(0, 0), 0x800000u);

  // The handle passes to a CBitmap and is gone from there with it.
  CBitmap owner;
  ASSERT_TRUE(owner.Attach(h));
  HBITMAP again = owner.Detach();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(DeleteObject(again));

  // Depths other than 24 and 32 are refused.
  BITMAPINFO mono = info;
  mono.bmiHeader.biBitCount = 1;
  EXPECT_EQ(CreateDIBSection(nullptr, &mono, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

// A bitmap of a chart's size lies in memory of its own making: it draws, copies and shares its pixels as any
// picture does, and an image that shares them keeps them when the bitmap draws on or goes.
TEST(BitmapTest, ALargeBitmapDrawsAndSharesItsPixelsAsASmallOneDoes)
{
  for (const QSize size : {QSize(40, 30), QSize(1600, 900), QSize(1023, 1025)}) {
    SCOPED_TRACE(size.width());
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    auto bmp = std::make_unique<CBitmap>();
    ASSERT_TRUE(bmp->CreateCompatibleBitmap(&mem, size.width(), size.height()));
    CBitmap* old = mem.SelectObject(bmp.get());
    const QImage* picture = bmp->GetImage();
    ASSERT_FALSE(picture->isNull());
    EXPECT_EQ(picture->format(), QImage::Format_RGB32);
    // GDI pixels: the top-left picture pixel of each at a ratio above 1.
    const double ratio = picture->devicePixelRatio();
    const auto at = [ratio](const QImage& image, int x, int y) {
      return image.pixel((int)(x * ratio), (int)(y * ratio)) & 0xFFFFFF;
    };
    EXPECT_EQ(picture->bytesPerLine(), (qsizetype)std::ceil(size.width() * ratio) * 4);
    const int w = size.width(), h = size.height();
    EXPECT_EQ(at(*picture, w - 1, h - 1), 0u);  // made black
    mem.FillSolidRect(0, 0, w, h, RGB(10, 20, 30));
    CPen pen(PS_SOLID, 1, RGB(250, 0, 0));
    mem.SelectObject(&pen);
    mem.MoveTo(0, h - 1);
    mem.LineTo(w, h - 1);
    EXPECT_EQ(at(*picture, w - 1, h - 1), 0xFA0000u);
    EXPECT_EQ(at(*picture, w / 2, h / 2), 0x0A141Eu);

    // Shared: the next drawing lands in the bitmap alone.
    const QImage held = *picture;
    mem.FillSolidRect(0, 0, w, h / 2, RGB(0, 200, 0));
    mem.MoveTo(w - 1, 0);
    mem.LineTo(w - 1, h);
    EXPECT_EQ(at(*bmp->GetImage(), 0, 0), 0x00C800u);
    EXPECT_EQ(at(*bmp->GetImage(), w - 1, h / 2 + 1), 0xFA0000u);
    EXPECT_EQ(at(held, 0, 0), 0x0A141Eu);
    EXPECT_EQ(at(held, w - 1, h / 2 + 1), 0x0A141Eu);

    // Copied out with a blit, and the held pixels outlive the bitmap.
    Canvas canvas(40, 30);
    canvas.dc.BitBlt(0, 0, 40, 30, &mem, w - 40, h - 30, SRCCOPY);
    EXPECT_EQ(canvas.At(39, 29), 0xFA0000u);
    EXPECT_EQ(canvas.At(0, 0), h > 60 ? 0x0A141Eu : 0x00C800u);
    mem.SelectObject(old);
    bmp.reset();
    EXPECT_EQ(at(held, w - 1, h - 1), 0xFA0000u);
  }
}
