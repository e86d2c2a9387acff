/*
 * Creates, resizes and copies the pixel buffers behind windows, converting between logical units
 * and real pixels by each picture's device pixel ratio. FitPicture gets its buffers from
 * NewPicture, ShowPicture puts parts of them on screen, and GdiPixels reduces one to a pixel per
 * logical unit.
 */
#include "platform/gui/Picture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/gui/Resources.h"

namespace platform {

QImage NewPicture(int width, int height, QImage::Format format)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kLargePage = size_t(2) << 20;
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  if (width > 0 && height > 0 && depth == 32) {
    const size_t bytes = (size_t)width * 4 * (size_t)height;
    // Smaller pictures, and those of 2 GiB or more, take the ordinary QImage path. A 1024 x 512
    // picture is exactly 2 MiB and just qualifies.
    if (bytes >= kLargePage && bytes < (size_t(1) << 31)) {
      // aligned_alloc wants a multiple of the alignment: 1000 x 600 pixels need 2,400,000 bytes
      // and get 4,194,304.
      const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
      if (void* memory = std::aligned_alloc(kLargePage, rounded)) {
        // Only a hint, so its result is not checked; if it is refused the memory works as usual.
        madvise(memory, rounded, MADV_HUGEPAGE);
        // The picture takes over the block, and its cleanup function frees it with the last shared
        // copy. If no picture could be made, the block is freed below.
        QImage picture(static_cast<uchar*>(memory), width, height, (qsizetype)width * 4, format,
                       [](void* data) { std::free(data); }, memory);
        if (!picture.isNull()) return picture;
        std::free(memory);
      }
    }
  }
#endif
  return QImage(width, height, format);
}

bool FitPicture(QImage* picture, const QSize& size, double ratio, const QColor& fill)
{
  if (ratio <= 0) ratio = 1.0;
  // Rounded up so that a fractional ratio leaves no uncovered edge: 101 x 50 at 1.5 gives 152 x 75
  // pixels.
  const QSize pixels((int)std::ceil(size.width() * ratio), (int)std::ceil(size.height() * ratio));
  if (picture->size() == pixels && picture->devicePixelRatio() == ratio) return false;
  QImage fresh = NewPicture(pixels.width(), pixels.height(), QImage::Format_RGB32);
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
  // The target is in logical units and the source in pixels. At ratio 2, a part at (10, 5) of 20 x
  // 8 reads 40 x 16 pixels from (20, 10).
  for (const QRect& part : region)
    painter.drawImage(QRectF(part), picture, QRectF(part.x() * r, part.y() * r, part.width() * r, part.height() * r));
}

QImage GdiPixels(const QImage& picture)
{
  const double r = picture.devicePixelRatio();
  if (r == 1.0) return picture;
  const int w = (int)std::lround(picture.width() / r), h = (int)std::lround(picture.height() / r);
  QImage out(w, h, picture.format());
  // At ratio 1.5 the columns 0, 1, 2, 3 read source columns 0, 1, 3, 4; nothing is blended, so
  // colours stay exact.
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
