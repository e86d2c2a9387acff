/*
 * Works out and paints a window frame in window coordinates, with (0, 0) at the outer top left
 * corner. LayOut derives the caption and the three borders from the window's outer and client
 * rectangles. Paint, CloseButton and ScreenToWindow build on that result.
 */
#include "controls/SkinFrame.h"

#include <cwchar>

#include "controls/ColorGradient.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/WindowFrame.h"

namespace skinframe {

CRect Margins(bool toolWindow)
{
  return CRect(kBorderWidth, toolWindow ? kToolCaptionHeight : kCaptionHeight, kBorderWidth, kBorderWidth);
}

Layout LayOut(const CWnd* wnd, bool minimized)
{
  Layout l;
  const CRect W = platform::GetOuterWindowRect(wnd);
  const CRect C = platform::GetClientScreenRect(wnd);
  l.caption = CRect(0, 0, W.Width(), 0);
  if (minimized) {
    l.caption.bottom = W.Height();
    // Minimized, the whole window is caption and the borders stay empty.
    return l;
  }
  // Window (100, 100, 500, 400) with client area (104, 126, 496, 396) gives a caption 26 high,
  // side borders from 26 to 296 and a bottom border from 296 to 300.
  l.caption.bottom = C.top - W.top;
  const int cb = l.caption.bottom;
  l.left = CRect(0, cb, C.left - W.left, cb + C.Height());
  l.right = CRect(l.left.right + C.Width(), l.left.top, W.Width(), l.left.bottom);
  l.bottom = CRect(0, cb + C.Height(), W.Width(), cb + C.Height() + W.bottom - C.bottom);
  return l;
}

CRect CloseButton(const CRect& caption, int size)
{
  CRect button;
  button.right = caption.right - 5;
  button.left = button.right - size;
  const int top = (caption.Height() - size) / 2;
  // A button taller than the caption starts at its top edge and not above it.
  button.top = top > 0 ? top : 0;
  button.bottom = button.top + size;
  return button;
}

void Paint(CDC* dc, const Layout& layout, const Colors& colors, BOOL hot)
{
  // One gradient runs through the whole frame, so the painting order matters: the sides take its
  // colour after the caption rows, and the bottom rows go on from there.
  CColorGradient gradient(colors.from, colors.to, layout.caption.Height() + 1, TRUE);
  for (int y = layout.caption.top; y < layout.caption.bottom; ++y)
    dc->FillSolidRect(layout.caption.left, y, layout.caption.Width(), 1, gradient.Next());
  if (hot) return;
  const COLORREF side = gradient.Current();
  for (int x = layout.left.left; x < layout.left.right; ++x)
    dc->FillSolidRect(x, layout.left.top, 1, layout.left.Height(), side);
  for (int x = layout.right.left; x < layout.right.right; ++x)
    dc->FillSolidRect(x, layout.right.top, 1, layout.right.Height(), side);
  for (int y = layout.bottom.top; y < layout.bottom.bottom; ++y)
    dc->FillSolidRect(layout.bottom.left, y, layout.bottom.Width(), 1, gradient.Next());
  // The windows have no window region here, so no outline is framed around them.
}

void PaintCaptionText(CDC* dc, const CString& text, CRect rc, COLORREF color, int height, UINT format)
{
  if (text.IsEmpty()) return;
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = 580;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = 3;  // stroke precision
  wcscpy(lf.lfFaceName, L"宋体");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(color);
  dc->DrawText(text, &rc, format);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  // The font is local, so the old one must be back in the DC before it is destroyed.
  dc->SelectObject(oldFont);
}

CPoint ScreenToWindow(const CWnd* wnd, CPoint ptScreen, const Layout& layout, bool minimized)
{
  CPoint pt = ptScreen;
  wnd->ScreenToClient(&pt);
  // Client (0, 0) becomes (4, 26) with borders 4 wide and a caption 26 high.
  if (!minimized) pt.y += layout.caption.Height();
  pt.x += layout.left.Width();
  return pt;
}

}  // namespace skinframe
