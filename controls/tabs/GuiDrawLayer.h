#pragma once
// GuiDrawLayer: measuring and drawing of tab captions, laid out either on one line or one character per
// line (the tab strips along a window's left or right edge). Every operation works with the font, colours
// and background mode already selected into the DC; none selects anything of its own.
//
// The vertical layout measures a column by one fixed sample character, never by the caption, so every
// vertical caption of a font has the same width; its height is the number of characters times the font's
// ascent, whatever the characters' own heights.
//
// Runs on the UI thread (stateless).

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CDC;

// Alignment flags of DrawAlignedText (may be combined; 0x01 and 0x04 mean nothing).
#define ETA_HCENTER 0x10
#define ETA_RIGHT 0x02   // wins over ETA_HCENTER in the vertical layout
#define ETA_VCENTER 0x20
#define ETA_BOTTOM 0x08  // wins over ETA_VCENTER in the vertical layout

class GuiDrawLayer
{
public:
  // The character whose width is the width of a vertical caption's column.
  static const wchar_t* SampleCharacter() { return L"攀"; }

  // Width in logical units: horizontal, the text's extent; vertical, the sample character's. 0 without a DC.
  static int MeasureTextWidth(CDC* pDC, const CString& text, BOOL bHorizontal);
  // Height: horizontal, the font's tmHeight; vertical, the character count times tmAscent. 0 without a DC.
  static int MeasureTextHeight(CDC* pDC, const CString& text, BOOL bHorizontal);
  // Draws the text aligned in the rectangle; nothing for an empty text, a rectangle under 1 pixel high or
  // wide, or no DC. A vertical caption taller than the rectangle runs past its bottom (no clipping).
  static void DrawAlignedText(CDC* pDC, const CString& text, CRect rc, UINT nAlign, BOOL bHorizontal);
};
