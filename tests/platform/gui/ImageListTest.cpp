// Image lists cut from bitmap strips with mask colours, icons, and their drawing styles.
#include "platform/gui/ImageList.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/gui/DC.h"
#include "platform/gui/Icon.h"
#include "platform/gui/Resources.h"
#include "tests/platform/gui/Canvas.h"

using guitest::Canvas;
using guitest::kWhite;

namespace {

// A strip of three 4 x 4 images on a white mask colour: a red square, a green dot, a blue bar.
CBitmap* Strip()
{
  auto* bmp = new CBitmap;
  QImage image(12, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  image.setPixel(5, 1, qRgb(0, 255, 0));
  for (int y = 0; y < 4; ++y) image.setPixel(9, y, qRgb(0, 0, 255));
  bmp->CreateFromImage(image);
  return bmp;
}

}  // namespace

TEST(ImageListTest, StripsAreCutIntoImagesAndMaskedColoursStayTransparent)
{
  std::unique_ptr<CBitmap> strip(Strip());
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4));
  EXPECT_EQ(list.Add(strip.get(), RGB(255, 255, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  EXPECT_EQ(list.Add(strip.get(), RGB(255, 255, 255)), 3);
  EXPECT_TRUE(list.Remove(3));
  EXPECT_EQ(list.GetImageCount(), 5);
  EXPECT_TRUE(list.Remove(-1));
  EXPECT_EQ(list.GetImageCount(), 0);
  list.Add(strip.get(), RGB(255, 255, 255));

  Canvas c(20, 6);
  c.dc.FillSolidRect(0, 0, 20, 6, RGB(200, 200, 0));
  EXPECT_TRUE(list.Draw(&c.dc, 1, CPoint(0, 0), ILD_NORMAL));
  EXPECT_EQ(c.At(1, 1), 0x00FF00u);
  EXPECT_EQ(c.At(0, 0), 0xC8C800u);  // masked: the yellow shows through
  EXPECT_FALSE(list.Draw(&c.dc, 3, CPoint(0, 0), ILD_NORMAL));

  // A background colour fills what the mask leaves out; ILD_TRANSPARENT ignores it.
  list.SetBkColor(RGB(0, 0, 0));
  list.Draw(&c.dc, 1, CPoint(5, 0), ILD_NORMAL);
  EXPECT_EQ(c.At(5, 0), 0x000000u);
  list.Draw(&c.dc, 1, CPoint(10, 0), ILD_TRANSPARENT);
  EXPECT_EQ(c.At(10, 0), 0xC8C800u);
  list.SetBkColor(CLR_NONE);

  // Selected images are blended half-way with the highlight colour; the mask draws black on white.
  Canvas s(10, 6);
  list.Draw(&s.dc, 0, CPoint(0, 0), ILD_SELECTED);
  const QRgb sel = s.At(1, 1);
  EXPECT_LT(qRed(sel), 255);
  EXPECT_GT(qBlue(sel), 0);
  list.Draw(&s.dc, 1, CPoint(5, 0), ILD_MASK);
  EXPECT_EQ(s.At(6, 1), 0x000000u);
  EXPECT_EQ(s.At(5, 0), kWhite);

  // Replacing keeps the count; the info tells the size.
  EXPECT_TRUE(list.Replace(0, strip.get(), nullptr));
  EXPECT_EQ(list.GetImageCount(), 3);
  IMAGEINFO info;
  ASSERT_TRUE(list.GetImageInfo(2, &info));
  EXPECT_EQ(CRect(info.rcImage), CRect(0, 0, 4, 4));
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list.GetSafeHandle(), &cx, &cy));
  EXPECT_EQ(cx, 4);
}

TEST(ImageListTest, IconsGoInAndOutOfListsAndDrawAtAnySize)
{
  std::unique_ptr<CBitmap> strip(Strip());
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 1));
  list.Add(strip.get(), RGB(255, 255, 255));
  HICON icon = list.ExtractIcon(2);
  ASSERT_NE(icon, nullptr);
  SIZE size;
  ASSERT_TRUE(GetIconSize(icon, &size));
  EXPECT_EQ(size.cx, 4);

  Canvas c(20, 10);
  EXPECT_TRUE(c.dc.DrawIcon(0, 0, icon));
  EXPECT_EQ(c.At(1, 0), 0x0000FFu);
  EXPECT_EQ(c.At(0, 0), kWhite);
  // Stretched to 8 x 8.
  EXPECT_TRUE(DrawIconEx(c.dc.GetSafeHdc(), 10, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(c.At(12, 7), 0x0000FFu);
  EXPECT_EQ(list.Add(icon), 3);
  EXPECT_TRUE(DestroyIcon(icon));

  // An icon resource, and one made of a colour and a mask bitmap (white in the mask is transparent).
  QTemporaryDir dir;
  platform::SetResourceFolder(dir.path().toStdWString().c_str());
  QImage face(16, 16, QImage::Format_ARGB32);
  face.fill(Qt::transparent);
  face.setPixel(8, 8, qRgba(0, 0, 0, 255));
  QDir(dir.path()).mkpath(QStringLiteral("icon"));
  face.save(dir.path() + QStringLiteral("/icon/636.png"));
  HICON loaded = platform::LoadIconResource(636);
  platform::SetResourceFolder(nullptr);
  ASSERT_NE(loaded, nullptr);
  Canvas d(20, 20);
  d.dc.DrawIcon(0, 0, loaded);
  EXPECT_EQ(d.At(8, 8), 0x000000u);
  EXPECT_EQ(d.At(7, 8), kWhite);
  DestroyIcon(loaded);
  EXPECT_EQ(platform::LoadIconResource(637), nullptr);

  CBitmap color, mask;
  color.CreateBitmap(2, 1, 1, 32, nullptr);
  const uint32_t maskBits[2] = {0xFFFFFFFFu, 0xFF000000u};
  mask.CreateBitmap(2, 1, 1, 32, maskBits);
  ICONINFO ii;
  ii.hbmColor = color;
  ii.hbmMask = mask;
  HICON made = CreateIconIndirect(&ii);
  ASSERT_NE(made, nullptr);
  Canvas e(4, 2);
  e.dc.DrawIcon(0, 0, made);
  EXPECT_EQ(e.At(0, 0), kWhite);     // masked out
  EXPECT_EQ(e.At(1, 0), 0x000000u);  // the black colour bitmap
  DestroyIcon(made);
}
