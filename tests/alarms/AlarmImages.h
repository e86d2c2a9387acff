#pragma once
// Pixel checks on the alarm windows' renders.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

#include "platform/core/WinTypes.h"

namespace alarmstest {

// Whether a pixel of the area is near the colour.
inline bool HasColour(const QImage& image, const QRect& area, COLORREF colour)
{
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - (int)GetRValue(colour)) < 40 && std::abs(c.green() - (int)GetGValue(colour)) < 40 &&
          std::abs(c.blue() - (int)GetBValue(colour)) < 40)
        return true;
    }
  return false;
}

}  // namespace alarmstest
