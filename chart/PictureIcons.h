#pragma once
// The two arrow icons of indicator lines: picture 553 (IDB_PNG_ARROW_UP), a red arrow pointing up, and picture
// 554 (IDB_PNG_ARROW_DOWN), a green arrow pointing down, 16 x 16 pixels, drawn by the program. The window kit's
// table of pictures registers them from this drawing; the indicator drawer loads them from there
// (LoadImageFromResource). UI thread.

#include "platform/core/Geometry.h"

class CDC;

CSize ChartArrowIconSize();
// Draws the whole icon scaled into rect.
void DrawChartArrowIcon(CDC* pDC, const CRect& rect, bool up);
