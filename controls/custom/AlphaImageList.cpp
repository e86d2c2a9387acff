/*
 * Builds the normal, dark and grey forms of a bitmap's images and draws the one a state asks for.
 * Create fixes the size and depth and has to succeed before LoadBitmap and Draw will work. With
 * 32-bit lists LoadBitmap computes all forms once and Draw merely picks a list; with a 4-bit list
 * there is one stored form, and the disabled look is worked out pixel by pixel at drawing time.
 */
#include "controls/custom/AlphaImageList.h"

#include <QImage>

#include <cmath>

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"

CAlphaImageList::CAlphaImageList() = default;
CAlphaImageList::~CAlphaImageList() = default;

// Ends stay put and middle tones sink: 0 gives 0, 255 gives 255, and 128 gives 97.
BYTE CAlphaImageList::DarkChannel(BYTE v) { return (BYTE)(int)(255.0 * std::pow(v / 255.0, 1.4)); }

// The square root lifts dark tones, which makes the grey form look faded: a grey of 64 becomes
// 127.
BYTE CAlphaImageList::GreyValue(BYTE r, BYTE g, BYTE b)
{
  return (BYTE)(int)(255.0 * std::sqrt((0.299 * r + 0.587 * g + 0.114 * b) / 255.0));
}

BOOL CAlphaImageList::Create(int cx, int cy, int nAlphaMode, int nInitial)
{
  // The size doubles as the "ready" mark. It stays -1 until all needed lists exist, so after a
  // failure LoadBitmap and Draw refuse to work.
  m_size = CSize(-1, -1);
  m_normal.DeleteImageList();
  m_dark.DeleteImageList();
  m_grey.DeleteImageList();
  const bool alpha = nAlphaMode == 1;
  m_uDepth = alpha ? ILC_COLOR32 : ILC_COLOR4;
  if (!m_normal.Create(cx, cy, m_uDepth | ILC_MASK, nInitial, 1)) return FALSE;
  if (alpha && (!m_dark.Create(cx, cy, m_uDepth | ILC_MASK, nInitial, 1) || !m_grey.Create(cx, cy, m_uDepth | ILC_MASK, nInitial, 1)))
    return FALSE;
  m_size = CSize(cx, cy);
  return TRUE;
}

BOOL CAlphaImageList::LoadBitmap(UINT nIDResource)
{
  if (m_size.cx <= 0) return FALSE;
  CBitmap source;
  if (!source.LoadBitmap(nIDResource) || !source.GetImage()) return FALSE;
  if (m_uDepth == ILC_COLOR4) return m_normal.Add(&source, MASK_COLOR) >= 0;

  const bool withAlpha = source.GetImage()->hasAlphaChannel();
  // Both formats have 32 bits per pixel, which the QRgb access below relies on.
  const QImage base = source.GetImage()->convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The copies share base's pixels until scanLine is called on them, which detaches them; base
  // itself stays unchanged as the source.
  QImage grey = base, dark = base;
  for (int y = 0; y < base.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(base.constScanLine(y));
    auto* g = reinterpret_cast<QRgb*>(grey.scanLine(y));
    auto* d = reinterpret_cast<QRgb*>(dark.scanLine(y));
    for (int x = 0; x < base.width(); ++x) {
      const QRgb p = in[x];
      const int a = qAlpha(p);
      // The 24-bit form keeps its mask colour, so it stays transparent in every form.
      if (!withAlpha && qRed(p) == 192 && qGreen(p) == 192 && qBlue(p) == 192) continue;
      const BYTE v = GreyValue((BYTE)qRed(p), (BYTE)qGreen(p), (BYTE)qBlue(p));
      g[x] = qRgba(v, v, v, a);
      d[x] = qRgba(DarkChannel((BYTE)qRed(p)), DarkChannel((BYTE)qGreen(p)), DarkChannel((BYTE)qBlue(p)), a);
    }
  }
  CBitmap normal, greyBitmap, darkBitmap;
  if (!normal.CreateFromImage(base) || !greyBitmap.CreateFromImage(grey) || !darkBitmap.CreateFromImage(dark)) return FALSE;
  if (withAlpha) {
    // No mask is needed, as the alpha channel carries the transparency. An image gets added to all
    // three lists, so one index serves every state.
    if (m_normal.Add(&normal, (CBitmap*)nullptr) < 0) return FALSE;
    if (m_grey.Add(&greyBitmap, (CBitmap*)nullptr) < 0) return FALSE;
    return m_dark.Add(&darkBitmap, (CBitmap*)nullptr) >= 0;
  }
  if (m_normal.Add(&normal, MASK_COLOR) < 0) return FALSE;
  if (m_grey.Add(&greyBitmap, MASK_COLOR) < 0) return FALSE;
  return m_dark.Add(&darkBitmap, MASK_COLOR) >= 0;
}

CImageList* CAlphaImageList::GetImageList(int nWhich)
{
  switch (nWhich) {
    case 0: return &m_normal;
    case 1: return &m_dark;
    case 2: return &m_grey;
    default: return nullptr;
  }
}

BOOL CAlphaImageList::Draw(CDC* pDC, int x, int y, int nState, int nImage)
{
  if (m_size.cx <= 0 || !pDC) return FALSE;
  if (m_uDepth != ILC_COLOR4) {
    CImageList* list = GetImageList(nState);
    return list ? list->Draw(pDC, nImage, CPoint(x, y), ILD_NORMAL) : FALSE;
  }
  // The 4-bit mode has no dark list, so state 1 looks like state 0.
  if (nState == 0 || nState == 1) return m_normal.Draw(pDC, nImage, CPoint(x, y), ILD_NORMAL);
  if (nState != 2) return FALSE;
  // The embossed disabled image: the image drawn on white, every pixel that is not white marks the shape;
  // the shape goes in the highlight colour one pixel down and right, then in the shadow colour in place.
  QImage shape(m_size.cx, m_size.cy, QImage::Format_RGB32);
  shape.fill(Qt::white);
  CDC shapeDC;
  shapeDC.AttachImage(&shape);
  // A white list background makes transparent pixels come out white and so fall outside the shape.
  // The old colour is put back because the list also serves normal drawing.
  const COLORREF oldBk = m_normal.SetBkColor(RGB(255, 255, 255));
  m_normal.Draw(&shapeDC, nImage, CPoint(0, 0), ILD_NORMAL);
  m_normal.SetBkColor(oldBk);
  shapeDC.DeleteDC();
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  // Shape pixel (3, 4) sets the highlight at (x + 4, y + 5) and then the shadow at (x + 3, y + 4).
  // The order matters: where the two overlap, the shadow must win.
  for (int pass = 0; pass < 2; ++pass) {
    const int off = pass == 0 ? 1 : 0;
    const COLORREF clr = pass == 0 ? light : dark;
    for (int yy = 0; yy < shape.height(); ++yy)
      for (int xx = 0; xx < shape.width(); ++xx)
        if ((shape.pixel(xx, yy) & 0xFFFFFF) != 0xFFFFFF) pDC->SetPixel(x + xx + off, y + yy + off, clr);
  }
  return FALSE;
}
