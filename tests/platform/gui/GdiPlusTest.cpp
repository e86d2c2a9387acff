#include "platform/gui/GdiPlus.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <vector>

#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"

namespace {

const QRgb kFrames[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// A strip of four 10 x 10 frames (red, green, blue, yellow) registered as PNG resource 9901.
void RegisterStrip()
{
  QImage strip(40, 10, QImage::Format_ARGB32);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) strip.setPixel(f * 10 + x, y, kFrames[f]);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  strip.save(&buffer, "PNG");
  platform::RegisterResource(9901, RT_PNG, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

TEST(GdiPlus, LoadImageFromResource)
{
  RegisterStrip();
  Gdiplus::Image* image = nullptr;
  ASSERT_TRUE(LoadImageFromResource(9901, L"PNG", &image));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 40u);
  EXPECT_EQ(image->GetHeight(), 10u);
  delete image;

  Gdiplus::Image* untouched = reinterpret_cast<Gdiplus::Image*>(0x1);
  EXPECT_FALSE(LoadImageFromResource(9902, L"PNG", &untouched));  // no such resource
  EXPECT_EQ(untouched, reinterpret_cast<Gdiplus::Image*>(0x1));
}

TEST(GdiPlus, DrawImageFrameTable)
{
  RegisterStrip();
  Gdiplus::Image* image = nullptr;
  ASSERT_TRUE(LoadImageFromResource(9901, L"PNG", &image));
  struct Case
  {
    int count, index;
    BOOL frameMode;
    QRgb at5, at15;  // pixels (5, 5) and (15, 5) of a 20 x 20 rectangle at the origin
  };
  const QRgb white = qRgb(255, 255, 255);
  const Case cases[] = {
      {4, 2, TRUE, kFrames[2], kFrames[2]},     // frame 2 scaled over the whole rectangle
      {4, 0, TRUE, kFrames[0], kFrames[0]},
      {4, 1, FALSE, kFrames[0], kFrames[1]},    // the image's top-left 20 x 10 part, unscaled
      {4, 4, TRUE, white, white},               // an index past the frames: nothing
      {0, 0, TRUE, white, white},               // no frames: nothing
      {4, -1, TRUE, white, white},
  };
  for (const Case& c : cases) {
    QImage target(30, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&target);
    Gdiplus::Graphics graphics(&dc);
    DrawImageFrame(&graphics, image, CRect(0, 0, 20, 20), c.count, c.index, c.frameMode);
    dc.DeleteDC();
    EXPECT_EQ(target.pixel(5, 5), c.at5) << c.count << "/" << c.index << "/" << c.frameMode;
    EXPECT_EQ(target.pixel(15, 5), c.at15) << c.count << "/" << c.index << "/" << c.frameMode;
  }
  DrawImageFrame(nullptr, image, CRect(0, 0, 20, 20), 4, 0, TRUE);  // a null graphics: nothing
  delete image;
}

}  // namespace
