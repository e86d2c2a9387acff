#pragma once
// The two arrow icons of indicator lines: picture 553, a red arrow pointing up, and picture 554, a green arrow
// pointing down, 16 x 16 pixels, drawn by the program. UI thread.

#include "platform/core/Geometry.h"

class CDC;

enum
{
  IDB_PNG_ARROW_UP = 553,
  IDB_PNG_ARROW_DOWN = 554,
};

CSize ChartArrowIconSize();
// Draws the whole icon scaled into rect.
void DrawChartArrowIcon(CDC* pDC, const CRect& rect, bool up);
