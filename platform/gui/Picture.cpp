#include "platform/gui/Picture.h"

#include <cmath>
#include <vector>

#include "platform/gui/Resources.h"

namespace platform {

bool FitPicture(QImage* picture, const QSize& size, double ratio, const QColor& fill)
{
  if (ratio <= 0) ratio = 1.0;
  const QSize pixels((int)std::ceil(size.width() * ratio), (int)std::ceil(size.height() * ratio));
  if (picture->size() == pixels && picture->devicePixelRatio() == ratio) return false;
  QImage fresh(pixels, QImage::Format_RGB32);
  if (!fresh.isNull()) {
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(fill);
    if (!picture->isNull()) {
      QPainter p(&fresh);
      p.drawImage(QPointF(0, 0), *picture);
    }
  }
  *picture = fresh;
  return true;
}

void ShowPicture(QPainter& painter, const QRegion& region, const QImage& picture)
{
  const double r = picture.devicePixelRatio();
  for (const QRect& part : region)
    painter.drawImage(QRectF(part), picture, QRectF(part.x() * r, part.y() * r, part.width() * r, part.height() * r));
}

QImage GdiPixels(const QImage& picture)
{
  const double r = picture.devicePixelRatio();
  if (r == 1.0) return picture;
  const int w = (int)std::lround(picture.width() / r), h = (int)std::lround(picture.height() / r);
  QImage out(w, h, picture.format());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.setPixel(x, y, picture.pixel(std::min(picture.width() - 1, (int)std::floor(x * r)),
                                         std::min(picture.height() - 1, (int)std::floor(y * r))));
  return out;
}

QImage LoadResourceImage(UINT id, const wchar_t* type)
{
  std::vector<unsigned char> bytes;
  if (!FindResourceBytes(id, type, &bytes) || bytes.empty()) return QImage();
  QImage image;
  image.loadFromData(bytes.data(), (int)bytes.size());
  return image;
}

}  // namespace platform
