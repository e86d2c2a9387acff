#pragma once
// Helpers of the drawing tests: a white picture with a DC drawing into it, its pixels as text, and
// pictures written under the build folder to be looked at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/gui/DC.h"

namespace guitest {

constexpr QRgb kWhite = 0xFFFFFF;

// A white picture with a DC drawing into it. At a device pixel ratio above 1 the picture has ratio times
// the pixels each way; At and the helpers below read GDI pixels (the top-left picture pixel of each).
struct Canvas
{
  QImage image;
  CDC dc;
  explicit Canvas(int w = 40, int h = 30, double ratio = 1.0)
      : image((int)(w * ratio), (int)(h * ratio), QImage::Format_RGB32)
  {
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    dc.AttachImage(&image);
  }
  int Width() const { return (int)(image.width() / image.devicePixelRatio()); }
  int Height() const { return (int)(image.height() / image.devicePixelRatio()); }
  QRgb At(int x, int y) const
  {
    const double r = image.devicePixelRatio();
    return image.pixel((int)(x * r), (int)(y * r)) & 0xFFFFFF;
  }
  // The picture as rows of '.' (white) and '#' (anything else), for a small area.
  std::string Rows(int x0, int y0, int w, int h) const
  {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) s += At(x, y) == kWhite ? '.' : '#';
      s += '\n';
    }
    return s;
  }
  bool AnyDark(const CRect& r) const
  {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (qGray(At(x, y)) < 128) return true;
    return false;
  }
  // Pixels not white, as a bounding rectangle (empty when none).
  CRect InkBounds() const
  {
    CRect r(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    bool any = false;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (At(x, y) != kWhite) {
          any = true;
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return any ? r : CRect();
  }
};

// A file of <build>/test-png/, where the tests leave what is to be looked at.
inline QString OutputPath(const QString& fileName)
{
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-png");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + fileName;
}

// Writes a picture as <build>/test-png/<name>.png; returns the path.
inline QString SavePng(const QImage& image, const QString& name)
{
  const QString path = OutputPath(name + QStringLiteral(".png"));
  image.save(path);
  return path;
}

}  // namespace guitest
