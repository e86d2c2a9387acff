#pragma once
// The small caption and button glyphs of the program's own controls (close cross, maximize, minimize,
// restore, the four arrows), drawn as shapes through a CDC so they look the same on every machine.
// The skinned dialog base, the skinned property sheet and the two-pane splitter's buttons draw with it.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CDC;

enum class EGlyph
{
  Close,
  Maximize,
  Minimize,
  Restore,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
};

// Draws the glyph centred in box in one colour; shift moves it right and down (a pressed button).
void DrawGlyph(CDC* dc, const CRect& box, EGlyph glyph, COLORREF color, int shift = 0);
