#pragma once
// CNewBrush: a brush of the menu bar's background, either a plain colour (kind 2) or a horizontal
// gradient pattern (kind 8) from the colour to LightenColor(110, colour), as wide as the screen's client
// width plus 16 rounded down to a multiple of 8 and 20 pixels high. A pattern starts again at the brush
// origin; painters that continue the bar's background elsewhere line it up with the frame's left edge.
// CNewBrushList owns every such brush, one list for the process, to the end of the run. UI thread.

#include <list>
#include <memory>

#include "platform/gui/Bitmap.h"
#include "platform/gui/Brush.h"

class CNewBrush : public CBrush
{
public:
  CNewBrush(int nKind, COLORREF color);

  // The pattern's width for a full-screen client width (SM_CXFULLSCREEN).
  static int PatternWidth(int fullScreenWidth) { return (fullScreenWidth + 16) & ~7; }

  int m_Kind;
  COLORREF m_Color;

private:
  CBitmap m_Pattern;
};

class CNewBrushList
{
public:
  static CNewBrushList& Instance();
  // The brush of that kind and colour, made and put at the head of the list when there is none.
  CNewBrush* FindOrAdd(int nKind, COLORREF color);
  size_t GetCount() const { return m_Brushes.size(); }

private:
  std::list<std::unique_ptr<CNewBrush>> m_Brushes;
};
