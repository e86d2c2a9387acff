/*
 * Paints button faces from a T_ButtonFace description and supplies small helpers for colours, grey
 * images, tooltip texts and names. PaintButtonFace checks the rectangle, saves the DC and hands
 * over to the separator, edged or rounded painter; PaintMenuButtonFace does the same job for a
 * button with an arrow part. The painters narrow the clip region and change colours and fonts
 * freely, relying on the final RestoreDC to undo it. Gradients all go through FillGradientRows.
 */
#include "controls/custom/ButtonPaint.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "controls/ColorGradient.h"
#include "controls/GlyphPainter.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Brush.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Pen.h"

namespace {

// The caption symbols the buttons use, drawn by the shared glyph painter; other characters are drawn as text.
bool GlyphOf(wchar_t ch, EGlyph& glyph)
{
  // On false the glyph is left unset, so a caller may read it only after true.
  switch (ch) {
    case L'r': glyph = EGlyph::Close; return true;
    case L'1': glyph = EGlyph::Maximize; return true;
    case L'0': glyph = EGlyph::Minimize; return true;
    case L'2': glyph = EGlyph::Restore; return true;
    case L'3': glyph = EGlyph::ArrowLeft; return true;
    case L'4': glyph = EGlyph::ArrowRight; return true;
    case L'5': glyph = EGlyph::ArrowUp; return true;
    case L'6': glyph = EGlyph::ArrowDown; return true;
    default: return false;
  }
}

const UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

void DrawSeparator(CDC* pDC, const T_ButtonFace& face)
{
  // The line is shorter than the face: a height of 24 loses 4 pixels at both ends in style 1,
  // leaving 16, and 3 otherwise, leaving 18.
  CRect rc = face.rect;
  const int cut = face.nDrawStyle == 1 ? rc.Height() / 6 : rc.Height() / 8;
  rc.DeflateRect(0, cut);
  rc.NormalizeRect();
  // The left half is lightened and the right half darkened, which gives an engraved line. With an
  // odd width the right half gets the extra pixel.
  const int half = rc.Width() / 2;
  pDC->FillSolidRect(rc.left, rc.top, half, rc.Height(), ShadeButtonColor(face.clrMiddle, 50));
  pDC->FillSolidRect(rc.left + half, rc.top, rc.Width() - half, rc.Height(),
                     ShadeButtonColor(face.clrEdge, face.nDrawStyle == 1 ? -50 : -100));
}

// rc is the inner rectangle; it loses 2 pixels left and right, and 2 more on every side for a symbol.
void DrawCaption(CDC* pDC, const T_ButtonFace& face, CRect rc)
{
  if (face.strText.IsEmpty() || face.bSeparator) return;
  pDC->SetBkMode(TRANSPARENT);
  rc.DeflateRect(2, 0);
  if (face.bGlyph) {
    rc.DeflateRect(2, 2);
    EGlyph glyph;
    if (GlyphOf(face.strText[0], glyph)) {
      // A caption symbol fills about three quarters of the box, as the symbol font's glyphs do; the
      // painter makes its glyphs half as big as the box it is given.
      CRect box = rc;
      // For a 16 by 16 box, grow is 4 and the box becomes 24 by 24; the painter halves that to 12,
      // three quarters of 16.
      const int grow = std::min(rc.Width(), rc.Height()) / 4;
      box.InflateRect(grow, grow);
      DrawGlyph(pDC, box, glyph, face.clrText);
      return;
    }
    // A symbol without a glyph shows its first character in the font selected by the caller.
    pDC->DrawText(face.strText.Left(1), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  pDC->DrawText(face.strText, &rc, kCaptionFormat);
}

void PaintRounded(CDC* pDC, const T_ButtonFace& face)
{
  CRect rc = face.rect;
  if (!face.pImage) {
    // Clipping is narrowed twice: first to the face for the border, then to the inside so the
    // gradient cannot cover the border just drawn.
    pDC->IntersectClipRect(&rc);
    CPen pen(PS_SOLID, 1, face.clrBorder);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 3, 3);
    // The local pen must be out of the DC before it is destroyed at the end of this block.
    pDC->SelectObject(oldPen);
    rc.DeflateRect(1, 1);
    pDC->IntersectClipRect(&rc);
    // A pressed face gets the same colour at both ends, so it is filled flat.
    const COLORREF edge = face.bPressedLook ? face.clrMiddle : face.clrEdge;
    FillGradientRows(pDC, rc, face.clrMiddle, edge, std::max<int>(rc.Height() / 3, 1));
  } else {
    const int w = (int)face.pImage->GetWidth();
    const int h = (int)face.pImage->GetHeight();
    Gdiplus::Graphics g(pDC);
    // Drawn centred at its own size, without scaling; a face with an image shows no caption.
    g.DrawImage(face.pImage, rc.left + (rc.Width() - w) / 2, rc.top + (rc.Height() - h) / 2, w, h);
    CRect frame = rc;
    frame.DeflateRect(1, 1);
    if (face.bPressedLook)
      pDC->Draw3dRect(&frame, RGB(125, 125, 125), RGB(255, 255, 255));
    else if (face.bRaisedLook)
      pDC->Draw3dRect(&frame, RGB(255, 255, 255), RGB(125, 125, 125));
  }
  rc.DeflateRect(1, 1);
  if (!face.pImage) DrawCaption(pDC, face, rc);
}

void PaintEdged(CDC* pDC, const T_ButtonFace& face)
{
  CRect rc = face.rect;
  bool edged = false;
  if (face.bPressedLook) {
    pDC->DrawEdge(&rc, EDGE_SUNKEN, BF_RECT);
    edged = true;
  } else if (face.bRaisedLook) {
    pDC->DrawEdge(&rc, EDGE_RAISED, BF_RECT);
    edged = true;
  }
  // An edged face shrinks before the fill, so the gradient leaves the edge visible. A plain one is
  // filled to its full size and shrinks afterwards, so images and captions sit at the same place
  // in both cases.
  if (edged) rc.DeflateRect(1, 1);
  pDC->IntersectClipRect(&rc);
  FillGradientRows(pDC, rc, face.clrMiddle, face.clrEdge, std::max<int>(rc.Height() / 2, 1));
  if (!edged) rc.DeflateRect(1, 1);

  if (!face.pImage) {
    rc.DeflateRect(1, 1);
    DrawCaption(pDC, face, rc);
    return;
  }
  const int w = (int)face.pImage->GetWidth();
  const int h = (int)face.pImage->GetHeight();
  CRect target = rc;
  // The target shrinks to the image where there is room: 40 pixels for a 16 pixel image moves left
  // by 12. Where the image is larger the target keeps the available size. Width and height are
  // handled separately.
  if (target.Width() > w) {
    target.left += (target.Width() - w) / 2;
    target.right = target.left + w;
  }
  if (target.Height() > h) {
    target.top += (target.Height() - h) / 2;
    target.bottom = target.top + h;
  }
  Gdiplus::Graphics g(pDC);
  if (face.bGreyImage) {
    // MakeGreyImage returns a new object the caller owns; when it returns null, no image is drawn.
    std::unique_ptr<Gdiplus::Image> grey(MakeGreyImage(face.pImage));
    if (grey) g.DrawImage(grey.get(), target.left, target.top, target.Width(), target.Height());
  } else if (face.bShiftImage) {
    g.DrawImage(face.pImage, target.left + 1, target.top + 1, target.Width(), target.Height());
  } else {
    DrawImageFrame(&g, face.pImage, target, 1, 0, TRUE);
  }
}

// The triangle box of an arrow part: narrowed by part width / divisor on each side, as high as half the
// part's width, centred vertically.
CRect TriangleBox(const CRect& part, int divisor)
{
  // A part 15 wide and 20 high with divisor 3 loses 5 on both sides, leaving a width of 5; the
  // height is 7, starting 6 below the part's top.
  CRect tri = part;
  tri.DeflateRect(part.Width() / divisor, 0);
  const int h = part.Width() / 2;
  tri.top = part.top + (part.Height() - h) / 2;
  tri.bottom = tri.top + h;
  return tri;
}

}  // namespace

// Both painters skip a face that fails this test, so an empty rectangle, or one wider than 2000 or
// higher than 200, draws nothing.
BOOL IsPaintableButtonRect(const CRect& rc)
{
  return !rc.IsRectEmpty() && rc.Width() >= 0 && rc.Width() <= 2000 && rc.Height() >= 0 && rc.Height() <= 200;
}

void PaintButtonFace(CDC* pDC, const T_ButtonFace& face)
{
  if (!pDC || !IsPaintableButtonRect(face.rect)) return;
  // Restoring this state at the end takes the clip region, font and colours back together, so the
  // painters need not undo them one by one.
  const int saved = pDC->SaveDC();
  if (face.pFont) pDC->SelectObject(face.pFont);
  pDC->SetTextColor(face.clrText);
  if (face.bSeparator)
    DrawSeparator(pDC, face);
  else if (face.nDrawStyle == 1)
    PaintEdged(pDC, face);
  else
    PaintRounded(pDC, face);
  pDC->RestoreDC(saved);
}

// Layers go from back to front: gradient, border, image or focus frame, arrow, text. The image is
// stretched over the whole face, and the focus frame appears only when there is none.
void PaintMenuButtonFace(CDC* pDC, const T_ButtonFace& face, COLORREF clrArrow, int nArrowWidth, BOOL bFocus)
{
  if (!pDC || !IsPaintableButtonRect(face.rect)) return;
  const int saved = pDC->SaveDC();
  if (face.pFont) pDC->SelectObject(face.pFont);
  CRect rc = face.rect;
  pDC->IntersectClipRect(&rc);
  FillGradientRows(pDC, rc, face.clrMiddle, face.clrEdge, std::max<int>(rc.Height() / 3, 1));
  CPen pen(PS_SOLID, 1, face.clrBorder);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->SelectStockObject(NULL_BRUSH);
  pDC->RoundRect(rc.left, rc.top, rc.right, rc.bottom, 3, 3);
  rc.DeflateRect(1, 1);

  // The arrow part is cut from the right end and the text gets what is left of it.
  CRect arrowPart(rc.right - nArrowWidth, rc.top, rc.right, rc.bottom);
  CRect textPart(rc.left, rc.top, arrowPart.left, rc.bottom);
  CRect triangle = TriangleBox(arrowPart, 3);
  if (face.pImage) {
    Gdiplus::Graphics g(pDC);
    g.DrawImage(face.pImage, face.rect.left, face.rect.top, face.rect.Width(), face.rect.Height());
  } else if (bFocus) {
    pDC->RoundRect(arrowPart.left, arrowPart.top, arrowPart.right, arrowPart.bottom, 3, 3);
    arrowPart.DeflateRect(1, 1);
    // The focused arrow is wider: a 15 pixel part gives a 5 pixel triangle normally, but 13 - 2 *
    // 2 = 9 inside the focus frame.
    triangle = TriangleBox(arrowPart, 5);
  }
  pDC->SelectObject(oldPen);
  if (triangle.Width() > 0 && triangle.Height() > 0) {
    CPen arrowPen(PS_SOLID, 1, clrArrow);
    CBrush arrowBrush(clrArrow);
    pDC->SelectObject(&arrowPen);
    pDC->SelectObject(&arrowBrush);
    // Two top corners and the middle of the bottom: the arrow points down.
    const POINT points[3] = {{triangle.left, triangle.top},
                             {triangle.right, triangle.top},
                             {triangle.left + triangle.Width() / 2, triangle.bottom}};
    pDC->Polygon(points, 3);
  }
  if (!face.strText.IsEmpty()) {
    pDC->SetTextColor(face.clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(face.strText, &textPart, kCaptionFormat);
  }
  pDC->RestoreDC(saved);
}

// Takes one gradient colour per row, top to bottom. A step count of zero or less counts as 1, and
// an empty rectangle draws nothing.
void FillGradientRows(CDC* pDC, const CRect& rc, COLORREF clrFrom, COLORREF clrTo, int nSteps)
{
  CColorGradient gradient(clrFrom, clrTo, nSteps > 0 ? nSteps : 1, TRUE);
  for (int y = rc.top; y < rc.bottom; ++y) pDC->FillSolidRect(rc.left, y, rc.Width(), 1, gradient.Next());
}

// A channel that passes an end is folded back instead of sticking there, so shading still shows on
// very light or dark colours: 230 + 50 = 280 becomes 231, and 30 - 50 = -20 becomes 20. The clamp
// catches deltas too large for one fold.
COLORREF ShadeButtonColor(COLORREF clr, int delta)
{
  auto fold = [delta](int c) {
    int v = c + delta;
    if (v < 0) v = -v;
    if (v > 255) v = 511 - v;
    return std::clamp(v, 0, 255);
  };
  return RGB(fold(GetRValue(clr)), fold(GetGValue(clr)), fold(GetBValue(clr)));
}

// Returns a new image the caller must delete, or null when the source has no pixels. The result is
// grey and lightened by about 94, so black becomes 94 and tones from about 161 up turn white;
// alpha is kept.
Gdiplus::Image* MakeGreyImage(Gdiplus::Image* pSource)
{
  const QImage* in = pSource ? pSource->Bitmap().GetImage() : nullptr;
  if (!in || in->isNull()) return nullptr;
  QImage out = in->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      const double g = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p) + 0.37 * 255.0;
      const int v = std::clamp(static_cast<int>(g), 0, 255);
      line[x] = qRgba(v, v, v, qAlpha(p));
    }
  }
  CBitmap bmp;
  bmp.CreateFromImage(out);
  return new Gdiplus::Image(bmp);
}

void FillToolTipText(NMHDR* pHeader, const CString& strTip)
{
  if (!pHeader) return;
  if (pHeader->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(pHeader);
    // The structure's text buffer holds 80 characters, so 79 remain beside the terminating zero.
    const int n = std::min(strTip.GetLength(), 79);
    std::wmemcpy(info->szText, strTip.GetString(), (size_t)n);
    info->szText[n] = 0;
    info->lpszText = nullptr;
    return;
  }
  // Every other code is taken as the ANSI request, so callers must pass nothing but tooltip text
  // requests.
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(pHeader);
  const std::string ansi = platform::WideToBytes(std::wstring_view(strTip.GetString(), strTip.GetLength()), CP_ACP);
  size_t n = 0;
  while (n < ansi.size()) {
    // The limit counts bytes here. A byte from 0x81 up is taken together with its follower, so the
    // cut never splits a pair: with 78 bytes used, a two-byte character no longer fits and the
    // text ends at 78.
    const size_t step = static_cast<unsigned char>(ansi[n]) >= 0x81 ? 2 : 1;
    if (n + step > 79) break;
    n += step;
  }
  // A lone lead byte at the very end would have counted as two; this keeps the copy within the
  // string.
  n = std::min(n, ansi.size());
  std::memcpy(info->szText, ansi.data(), n);
  info->szText[n] = 0;
  info->lpszText = nullptr;
}

// The key is written in lower-case hexadecimal without padding: 0x1F gives "颜色1f".
CString ButtonColorDefaultName(DWORD dwKey)
{
  CString s;
  s.Format(L"颜色%x", (unsigned)dwKey);
  return s;
}

// States outside 0 to 3 give an empty string, not null, so the result can be used directly; the
// strings are static and must not be freed.
const wchar_t* ButtonStateName(int nState)
{
  static const wchar_t* const kNames[4] = {L"(Normal)", L"(Focus)", L"(Press/Selected)", L"(Disable)"};
  return nState >= 0 && nState < 4 ? kNames[nState] : L"";
}
