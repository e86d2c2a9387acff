#include "chart/PictureIcons.h"

#include "platform/gui/DC.h"

namespace {
constexpr int kIconSide = 16;
constexpr COLORREF kArrowUpColor = 0x0000FF;    // red
constexpr COLORREF kArrowDownColor = 0x00C000;  // green
}  // namespace

CSize ChartArrowIconSize() { return CSize(kIconSide, kIconSide); }

void DrawChartArrowIcon(CDC* pDC, const CRect& rect, bool up)
{
  if (!pDC || rect.IsRectEmpty()) return;
  // The arrow on a 16 x 16 grid: a head of full width over a shaft of a third of it.
  static const POINT kUp[7] = {{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}};
  POINT points[7];
  for (int i = 0; i < 7; i++) {
    const int gx = kUp[i].x;
    const int gy = up ? kUp[i].y : kIconSide - kUp[i].y;
    points[i].x = rect.left + gx * rect.Width() / kIconSide;
    points[i].y = rect.top + gy * rect.Height() / kIconSide;
  }
  const COLORREF clr = up ? kArrowUpColor : kArrowDownColor;
  const int saved = pDC->SaveDC();
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  pDC->SelectObject(&pen);
  pDC->SelectObject(&brush);
  pDC->Polygon(points, 7);
  pDC->RestoreDC(saved);
}
