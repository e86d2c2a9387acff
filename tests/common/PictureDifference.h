#pragma once
// The first pixel in which two pictures differ (colour only), for the tests that compare a repaint with a full paint.

#include <string>

#include <QImage>

namespace testimages {

// "x,y" of the first differing pixel in row order, "size" when the sizes differ, empty when the pictures are equal.
inline std::string FirstPixelDifference(const QImage& a, const QImage& b)
{
  if (a.size() != b.size()) return "size";
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
        return std::to_string(x) + "," + std::to_string(y);
  return {};
}

}  // namespace testimages
