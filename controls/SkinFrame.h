#pragma once
// The skinned frame shared by the skinned dialog base (CDialogEx) and the skinned property sheet
// (CPropertySheetEX): the layout of the caption bar and the three borders around the client area, the
// grey gradient they are painted with, and the caption text. The frame itself (the non-client area
// around a dialog's client) is the layer's: platform/gui/WindowFrame.h.
//
// Runs on the UI thread.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;
class CWnd;

namespace skinframe {

// Gradient start and end, frame outline and caption text (COLORREF).
struct Colors
{
  COLORREF from;
  COLORREF to;
  COLORREF frame;
  COLORREF text;
};
const Colors kActive{0xE6E6E6, 0xAAAAAA, 0xAAAAAA, 0x993F5A};
const Colors kInactive{0xF0F0F0, 0xC8C8C8, 0xC8C8C8, 0x7F7F7F};

const COLORREF kGlyphNormal = 0x465A5A;
const COLORREF kCloseHot = 0x00007F;

// Non-client metrics: the caption strip (with the top edge) and the side and bottom edges, in pixels.
const int kCaptionHeight = 30;
const int kToolCaptionHeight = 24;
const int kBorderWidth = 3;

// The frame's rectangles in window coordinates (origin at the window's top-left corner).
struct Layout
{
  CRect caption;
  CRect left;
  CRect right;
  CRect bottom;
};

// The margins a framed window asks for (left, caption, right, bottom).
CRect Margins(bool toolWindow);
// The caption bar and borders of a framed window; a minimised window's caption covers the whole window
// and it has no borders.
Layout LayOut(const CWnd* wnd, bool minimized);
// The close button: size x size, 5 pixels inside the caption's right end, centred vertically.
CRect CloseButton(const CRect& caption, int size);
// The caption gradient and, unless hot, the borders.
void Paint(CDC* dc, const Layout& layout, const Colors& colors, BOOL hot);
// The caption text, drawn transparently in the "宋体" caption font of the given height.
void PaintCaptionText(CDC* dc, const CString& text, CRect rc, COLORREF color, int height, UINT format);
// A screen point in window coordinates.
CPoint ScreenToWindow(const CWnd* wnd, CPoint ptScreen, const Layout& layout, bool minimized);

}  // namespace skinframe
