// DrawFrameControl, drawn by the program itself from rectangles and pixel patterns in the system colours,
// so that check boxes, buttons and arrows look the same on every machine and at every ratio.

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

namespace {

int Side(const CRect& r) { return (int)std::min(r.Width(), r.Height()); }

// The check mark of check boxes and menus, 7 x 7 pixels.
const char* const kCheck[] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};

// The cross of the caption's close button, 8 x 7 pixels.
const char* const kClose[] = {
    "##....##",
    ".##..##.",
    "..####..",
    "...##...",
    "..####..",
    ".##..##.",
    "##....##",
};

// Draws the shapes shared by the controls below. The DC state is saved on construction and
// restored on destruction, so pens and brushes selected while drawing do not stay with the caller,
// whichever return is taken.
class FrameDrawer
{
public:
  explicit FrameDrawer(CDC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
  ~FrameDrawer() { m_dc.RestoreDC(m_saved); }

  void Fill(int x, int y, int w, int h, COLORREF c)
  {
    // Empty and negative sizes are skipped, so callers need not check small rectangles: a flat
    // face of 2 x 2 pixels has nothing left inside its frame and this draws nothing.
    if (w > 0 && h > 0) m_dc.FillSolidRect(x, y, w, h, c);
  }
  void Fill(const CRect& r, COLORREF c) { Fill(r.left, r.top, r.Width(), r.Height(), c); }

  // A pattern of rows of '#' at (x, y), each of its pixels scale x scale.
  void Pattern(const char* const* rows, int count, int x, int y, int scale, COLORREF c)
  {
    // Each row ends at its terminating zero, so patterns may have any width, but count must not
    // exceed the rows in the table.
    for (int row = 0; row < count; ++row)
      for (int col = 0; rows[row][col]; ++col)
        if (rows[row][col] == '#') Fill(x + col * scale, y + row * scale, scale, scale, c);
  }

  // A solid triangle pointing in a direction (0 up, 1 down, 2 left, 3 right) centred in r.
  void Arrow(const CRect& r, int direction, COLORREF c)
  {
    // With a shorter side of 16 the size is 5: the rows are 1, 3, 5, 7 and 9 pixels long and an up
    // arrow runs from cy - 2 to cy + 2. The other directions use the same rows mirrored or turned.
    const int size = std::max(2, Side(r) / 3);  // rows of the triangle
    const int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
    for (int i = 0; i < size; ++i) {
      const int half = i;  // row i is 2i + 1 pixels long
      switch (direction) {
        case 0: Fill(cx - half, cy - size / 2 + i, 2 * half + 1, 1, c); break;
        case 1: Fill(cx - half, cy + size / 2 - i, 2 * half + 1, 1, c); break;
        case 2: Fill(cx - size / 2 + i, cy - half, 1, 2 * half + 1, c); break;
        default: Fill(cx + size / 2 - i, cy - half, 1, 2 * half + 1, c); break;
      }
    }
  }

  // A button face: raised, or sunken when pushed; flat faces have a one-pixel shadow frame.
  void Face(CRect r, UINT state)
  {
    // Flat and mono faces look the same whether pushed or not; only the raised branch below reads
    // the pushed and checked bits. r is a copy, so shrinking it leaves the caller's rectangle
    // alone.
    if (state & (DFCS_FLAT | DFCS_MONO)) {
      const COLORREF frame = (state & DFCS_MONO) ? RGB(0, 0, 0) : GetSysColor(COLOR_3DSHADOW);
      Fill(r.left, r.top, r.Width(), 1, frame);
      Fill(r.left, r.bottom - 1, r.Width(), 1, frame);
      Fill(r.left, r.top, 1, r.Height(), frame);
      Fill(r.right - 1, r.top, 1, r.Height(), frame);
      r.DeflateRect(1, 1);
      Fill(r, GetSysColor(COLOR_3DFACE));
      return;
    }
    m_dc.DrawEdge(&r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }

  CDC& Dc() { return m_dc; }

private:
  CDC& m_dc;
  int m_saved;
};

// The largest square of the rectangle, centred.
CRect Square(const CRect& r)
{
  // A 20 x 13 rectangle gives a 13-pixel square starting 3 pixels from the left.
  const int s = Side(r);
  const int x = r.left + (r.Width() - s) / 2, y = r.top + (r.Height() - s) / 2;
  return CRect(x, y, x + s, y + s);
}

// Draws the frame, then the inside, then the mark, each on what the step before left of box. A box
// narrower than 4 pixels is not drawn at all.
void CheckBox(FrameDrawer& d, const CRect& rect, UINT state)
{
  CRect box = Square(rect);
  if (box.Width() < 4) return;
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  if (state & (DFCS_FLAT | DFCS_MONO)) {
    const COLORREF frame = (state & DFCS_MONO) ? RGB(0, 0, 0) : GetSysColor(COLOR_3DSHADOW);
    d.Fill(box.left, box.top, box.Width(), 1, frame);
    d.Fill(box.left, box.bottom - 1, box.Width(), 1, frame);
    d.Fill(box.left, box.top, 1, box.Height(), frame);
    d.Fill(box.right - 1, box.top, 1, box.Height(), frame);
    box.DeflateRect(1, 1);
  } else {
    // BF_ADJUST shrinks box to the area inside the edge, as DeflateRect does in the flat branch,
    // so the fill and the mark below do not cover the frame.
    d.Dc().DrawEdge(&box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  d.Fill(box, GetSysColor((inactive || (state & DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW));
  if (!(state & DFCS_CHECKED)) return;
  // The mark grows in whole pixels with the box (7 pixels in the classic 13-pixel box).
  const int scale = std::max(1, (int)box.Width() / 9);
  const int x = box.left + (box.Width() - 7 * scale) / 2, y = box.top + (box.Height() - 7 * scale) / 2;
  d.Pattern(kCheck, 7, x, y, scale, GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

void RadioButton(FrameDrawer& d, const CRect& rect, UINT state)
{
  const CRect box = Square(rect);
  if (box.Width() < 4) return;
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  CDC& dc = d.Dc();
  CPen frame(PS_SOLID, 1, GetSysColor((state & DFCS_MONO) ? COLOR_WINDOWTEXT : COLOR_3DSHADOW));
  CBrush inside(GetSysColor((inactive || (state & DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW));
  dc.SelectObject(&frame);
  dc.SelectObject(&inside);
  dc.Ellipse(&box);
  if (!(state & DFCS_CHECKED)) return;
  // A 13-pixel circle gets a 4-pixel dot that starts 4 pixels in from the left and top.
  const int dot = std::max(2, (int)box.Width() / 3);
  const int x = box.left + (box.Width() - dot) / 2, y = box.top + (box.Height() - dot) / 2;
  CBrush mark(GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  dc.SelectStockObject(NULL_PEN);
  dc.SelectObject(&mark);
  // GDI draws a shape one pixel smaller with the null pen, hence the extra pixel on the right and
  // bottom.
  dc.Ellipse(x, y, x + dot + 1, y + dot + 1);
}

void CaptionGlyph(FrameDrawer& d, CRect r, UINT kind, COLORREF c)
{
  // The glyphs are laid out in units of scale around the centre; the scale is 1 up to a shorter
  // side of 27 pixels and 2 from 28.
  const int scale = std::max(1, Side(r) / 14);
  const int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  switch (kind) {
    case DFCS_CAPTIONCLOSE: d.Pattern(kClose, 7, cx - 4 * scale, cy - 7 * scale / 2, scale, c); break;
    case DFCS_CAPTIONMIN: d.Fill(cx - 3 * scale, cy + 2 * scale, 6 * scale, 2 * scale, c); break;
    // A window outline 9 units wide and 8 high, with a top bar twice as thick as the other sides
    // to stand for the title bar.
    case DFCS_CAPTIONMAX: {
      const CRect box(cx - 4 * scale, cy - 4 * scale, cx + 5 * scale, cy + 4 * scale);
      d.Fill(box.left, box.top, box.Width(), 2 * scale, c);
      d.Fill(box.left, box.bottom - scale, box.Width(), scale, c);
      d.Fill(box.left, box.top, scale, box.Height(), c);
      d.Fill(box.right - scale, box.top, scale, box.Height(), c);
      break;
    }
    case DFCS_CAPTIONRESTORE: {
      // Two 6 x 6 unit outlines: the back one up and to the right first, then the front one down
      // and to the left. Each is filled with the face colour before its lines, so the front one
      // hides the part of the back one it overlaps.
      for (int k = 0; k < 2; ++k) {
        const int ox = k ? -2 * scale : scale, oy = k ? 2 * scale : -2 * scale;
        const CRect box(cx - 3 * scale + ox, cy - 3 * scale + oy, cx + 3 * scale + ox, cy + 3 * scale + oy);
        d.Fill(box, GetSysColor(COLOR_3DFACE));
        d.Fill(box.left, box.top, box.Width(), 2 * scale, c);
        d.Fill(box.left, box.bottom - scale, box.Width(), scale, c);
        d.Fill(box.left, box.top, scale, box.Height(), c);
        d.Fill(box.right - scale, box.top, scale, box.Height(), c);
      }
      break;
    }
    // Any other kind leaves the button face without a glyph.
    default: break;
  }
}

}  // namespace

// Chooses the drawing by nType. Returns FALSE with nothing drawn for a null or empty rectangle, a
// DC without a handle or an unknown type; the caller's rectangle is not changed.
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
  if (!lpRect || !m_hDC) return FALSE;
  const CRect rect(*lpRect);
  if (rect.IsRectEmpty()) return FALSE;
  FrameDrawer d(*this);
  // The low byte of the state says which button, arrow or glyph is meant; the flags such as
  // DFCS_PUSHED and DFCS_INACTIVE lie above it and are tested on nState itself.
  const UINT kind = nState & 0xFF;
  const bool inactive = (nState & DFCS_INACTIVE) != 0;
  const COLORREF glyph = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  // A pushed face moves its glyph one pixel down and right.
  const int push = (nState & DFCS_PUSHED) && !(nState & DFCS_FLAT) ? 1 : 0;
  switch (nType) {
    case DFC_BUTTON:
      // These are bit tests, in this order, and a kind with neither bit is drawn as a check box.
      if (kind & DFCS_BUTTONPUSH)
        d.Face(rect, nState);
      else if (kind & DFCS_BUTTONRADIO)
        RadioButton(d, rect, nState);
      else
        CheckBox(d, rect, nState);
      return TRUE;
    case DFC_SCROLL: {
      d.Face(rect, nState);
      CRect inner = rect;
      inner.OffsetRect(push, push);
      // The numbers are those of FrameDrawer::Arrow. Every kind not named here gets the down
      // arrow, which also suits the combo box button.
      const int direction = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
      d.Arrow(inner, direction, glyph);
      return TRUE;
    }
    case DFC_CAPTION: {
      d.Face(rect, nState);
      CRect inner = rect;
      inner.OffsetRect(push, push);
      CaptionGlyph(d, inner, kind, glyph);
      return TRUE;
    }
    case DFC_MENU: {
      // Menu marks are drawn black on white, for use as a mask.
      d.Fill(rect, RGB(255, 255, 255));
      if (kind == DFCS_MENUCHECK) {
        // The scale is 2 from a shorter side of 22 pixels, since a mark of 7 units needs some
        // margin around it.
        const int scale = std::max(1, Side(rect) / 11);
        d.Pattern(kCheck, 7, rect.left + (rect.Width() - 7 * scale) / 2, rect.top + (rect.Height() - 7 * scale) / 2,
                  scale, RGB(0, 0, 0));
      } else if (kind == DFCS_MENUBULLET) {
        const int dot = std::max(2, Side(rect) / 3);
        const int x = rect.left + (rect.Width() - dot) / 2, y = rect.top + (rect.Height() - dot) / 2;
        // Two overlapping bars make a dot with its corners cut off: for a shorter side of 13 the
        // dot is 4, drawn as a 4 x 2 and a 2 x 4 bar.
        d.Fill(x, y + 1, dot, dot - 2, RGB(0, 0, 0));
        d.Fill(x + 1, y, dot - 2, dot, RGB(0, 0, 0));
      } else {
        // Any other kind is the submenu arrow, pointing right.
        d.Arrow(rect, 3, RGB(0, 0, 0));
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->DrawFrameControl(lprc, uType, uState) : FALSE;
}
