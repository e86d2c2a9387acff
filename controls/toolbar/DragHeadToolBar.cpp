/*
 * Greys a bitmap in place, pixel by pixel, through a memory DC.
 */
#include "controls/toolbar/DragHeadToolBar.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

COLORREF CNewToolBar::MakeGreyedColor(CBitmap& bitmap, int weight, COLORREF colour)
{
  BITMAP info{};
  if (!bitmap.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0) return CLR_INVALID;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  const int a = weight < 0 ? 0 : weight > 255 ? 255 : weight;
  // The weights add up to 255 but the shift divides by 256, so results round down: a = 128, grey
  // 100 and channel 200 give 38200 >> 8 = 149, and white on white gives 254.
  auto blend = [a](int grey, int channel) { return (a * grey + (255 - a) * channel) >> 8; };
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF p = dc.GetPixel(x, y);
      const int grey = (GetRValue(p) + GetGValue(p) + GetBValue(p)) / 3;
      dc.SetPixelV(x, y,
                   RGB(blend(grey, GetRValue(colour)), blend(grey, GetGValue(colour)), blend(grey, GetBValue(colour))));
    }
  const COLORREF first = dc.GetPixel(0, 0);
  dc.SelectObject(old);
  return first;
}
