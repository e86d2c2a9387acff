/*
 * Turns a glyph kind and a box into a few one-colour primitives. DrawGlyph sizes a square cell
 * from the box's shorter side, centres it and adds the shift, then draws in that cell: pen lines
 * for the cross, solid strips for the window shapes, and DrawArrow for the four directions. A null
 * device context or an empty box draws nothing.
 */
#include "controls/GlyphPainter.h"

#include <algorithm>

#include "platform/gui/DC.h"

namespace {

// A filled triangle pointing in one direction, with its tip at the centre line of the cell.
void DrawArrow(CDC* dc, int left, int top, int g, EGlyph glyph, COLORREF color)
{
  // For g = 8, half is 4 and the strips are 7, 5, 3 and 1 pixels long. ArrowDown puts them on rows
  // top + 2 to top + 5, and ArrowUp fills the same rows from the bottom.
  const int half = std::max(2, g / 2);
  // Rows (or columns) of a triangle half wide, each one pixel shorter at both ends.
  for (int i = 0; i < half; ++i) {
    const int len = 2 * (half - i) - 1;
    const int off = i;
    switch (glyph) {
      case EGlyph::ArrowUp: dc->FillSolidRect(left + off, top + (g - half) / 2 + half - 1 - i, len, 1, color); break;
      case EGlyph::ArrowDown: dc->FillSolidRect(left + off, top + (g - half) / 2 + i, len, 1, color); break;
      case EGlyph::ArrowLeft: dc->FillSolidRect(left + (g - half) / 2 + half - 1 - i, top + off, 1, len, color); break;
      case EGlyph::ArrowRight: dc->FillSolidRect(left + (g - half) / 2 + i, top + off, 1, len, color); break;
      default: break;
    }
  }
}

}  // namespace

void DrawGlyph(CDC* dc, const CRect& box, EGlyph glyph, COLORREF color, int shift)
{
  if (!dc || box.IsRectEmpty()) return;
  const int size = std::min(box.Width(), box.Height());
  // A box 16 pixels high and wide gives 16 / 2 - 1 = 7, and one of 10 gives 5, raised to 6.
  const int g = std::max(6, size / 2 - (size >= 16 ? 1 : 0));  // glyph cell edge
  const int left = box.left + (box.Width() - g) / 2 + shift;
  const int top = box.top + (box.Height() - g) / 2 + shift;
  switch (glyph) {
    case EGlyph::Close: {
      CPen pen(PS_SOLID, 1, color);
      CPen* old = dc->SelectObject(&pen);
      for (int d = 0; d < 2; ++d) {  // two pixels thick
        dc->MoveTo(left + d, top);
        // LineTo leaves out its end point, so the ends lie one pixel beyond the cell.
        dc->LineTo(left + g, top + g - d);
        dc->MoveTo(left, top + d);
        dc->LineTo(left + g - d, top + g);
        dc->MoveTo(left + g - 1 - d, top);
        dc->LineTo(left - 1, top + g - d);
        dc->MoveTo(left + g - 1, top + d);
        dc->LineTo(left - 1 + d, top + g);
      }
      // The pen must leave the device context before its destructor deletes it.
      dc->SelectObject(old);
      break;
    }
    case EGlyph::Maximize:
      dc->FillSolidRect(left, top, g, 2, color);
      dc->FillSolidRect(left, top, 1, g, color);
      dc->FillSolidRect(left + g - 1, top, 1, g, color);
      dc->FillSolidRect(left, top + g - 1, g, 1, color);
      break;
    case EGlyph::Minimize:
      dc->FillSolidRect(left, top + g - 2, g - 1, 2, color);
      break;
    case EGlyph::Restore: {
      // With g = 7 each window is 5 wide, offset from the other by 2 pixels both ways.
      const int w = g - 2;
      // Back window, up and right, then the front window over it.
      dc->FillSolidRect(left + 2, top, w, 2, color);
      dc->FillSolidRect(left + 1 + w, top, 1, w, color);
      dc->FillSolidRect(left, top + 2, w, 2, color);
      dc->FillSolidRect(left, top + 2, 1, w, color);
      dc->FillSolidRect(left + w - 1, top + 2, 1, w, color);
      dc->FillSolidRect(left, top + 1 + w, w, 1, color);
      break;
    }
    case EGlyph::ArrowLeft:
    case EGlyph::ArrowRight:
    case EGlyph::ArrowUp:
    case EGlyph::ArrowDown:
      DrawArrow(dc, left, top, g, glyph, color);
      break;
  }
}
