/*
 * Makes, copies, measures, draws and frees icons. An HICON is the address of a heap IconData that
 * holds one premultiplied picture; MakeIcon creates it and DestroyIcon frees it. The other
 * functions reach the pixels through IconPicture, whose nullptr for a null handle becomes their
 * failure result. The global drawing functions resolve the DC handle and end in CDC::DrawIconEx.
 */
#include "platform/gui/Icon.h"

#include <QImage>
#include <QPainter>

#include "platform/gui/DC.h"
#include "platform/gui/DCImpl.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Resources.h"

namespace platform {

// What an HICON points to.
struct IconData
{
  QImage picture;  // ARGB32 premultiplied, one pixel per GDI pixel
};

// The cast checks nothing: the handle has to come from MakeIcon and must not have been destroyed
// yet.
IconData* IconOf(HICON h) { return static_cast<IconData*>(h); }

HICON MakeIcon(const QImage& picture)
{
  if (picture.isNull()) return nullptr;
  auto* icon = new IconData;
  // DrawIconEx relies on this 32-bit format when it walks the pixels as uint32_t rows.
  icon->picture = GdiPixels(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return icon;
}

const QImage* IconPicture(HICON h) { return h ? &IconOf(h)->picture : nullptr; }

HICON LoadIconResource(UINT nID) { return MakeIcon(LoadResourceImage(nID, RT_ICON)); }

}  // namespace platform

HICON CreateIconIndirect(const ICONINFO* piconinfo)
{
  if (!piconinfo || !piconinfo->hbmColor) return nullptr;
  const CBitmap* color = CBitmap::FromHandle(piconinfo->hbmColor);
  if (!color->GetImage()) return nullptr;
  QImage picture = platform::GdiPixels(*color->GetImage()).convertToFormat(QImage::Format_ARGB32);
  if (piconinfo->hbmMask) {
    const CBitmap* mask = CBitmap::FromHandle(piconinfo->hbmMask);
    if (mask->GetImage()) {
      // A mask smaller than the colour bitmap decides only where the two overlap; pixels beyond it
      // keep their own alpha.
      const QImage m = platform::GdiPixels(*mask->GetImage()).convertToFormat(QImage::Format_RGB32);
      // White in the mask is transparent.
      for (int y = 0; y < picture.height() && y < m.height(); ++y)
        for (int x = 0; x < picture.width() && x < m.width(); ++x)
          if ((m.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) picture.setPixel(x, y, 0);
    }
  }
  return platform::MakeIcon(picture);
}

HICON CopyIcon(HICON hIcon)
{
  const QImage* picture = platform::IconPicture(hIcon);
  // The copy gets an IconData of its own, so both handles need their own DestroyIcon.
  return picture ? platform::MakeIcon(*picture) : nullptr;
}

BOOL DestroyIcon(HICON hIcon)
{
  if (!hIcon) return FALSE;
  delete platform::IconOf(hIcon);
  return TRUE;
}

BOOL GetIconSize(HICON hIcon, SIZE* pSize)
{
  const QImage* picture = platform::IconPicture(hIcon);
  if (!picture || !pSize) return FALSE;
  pSize->cx = picture->width();
  pSize->cy = picture->height();
  return TRUE;
}

BOOL CDC::DrawIconEx(int x, int y, HICON hIcon, int cx, int cy)
{
  const QImage* picture = platform::IconPicture(hIcon);
  if (!picture) return FALSE;
  if (cx <= 0) cx = picture->width();
  if (cy <= 0) cy = picture->height();
  // When MayShow rules the target area out, the call counts as a success and no painter is asked
  // for.
  if (!m_impl->MayShow(m_impl->ToDevice(QRect(x, y, cx, cy)))) return TRUE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(QRect(x, y, cx, cy), *picture);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return DrawIconEx(x, y, hIcon, 0, 0); }

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
  CDC* dc = CDC::FromHandle(hDC);
  return dc ? dc->DrawIcon(x, y, hIcon) : FALSE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HGDIOBJ hbrFlickerFreeDraw, UINT diFlags)
{
  CDC* dc = CDC::FromHandle(hdc);
  const QImage* picture = platform::IconPicture(hIcon);
  if (!dc || !picture) return FALSE;
  // DI_IMAGE, DI_NORMAL and 0 all take the plain path at the end.
  if ((diFlags & DI_NORMAL) == DI_MASK) {
    // The shape alone, in black.
    QImage shape = *picture;
    // The copy shares its pixels with the icon until scanLine detaches it, so the icon stays
    // unchanged. A pixel with any alpha turns solid black: 0x40102030 becomes 0xFF000000, while
    // alpha 0 stays clear.
    for (int y = 0; y < shape.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(shape.scanLine(y));
      for (int x = 0; x < shape.width(); ++x) row[x] = (row[x] >> 24) ? 0xFF000000u : 0u;
    }
    // A temporary icon lets the shape go through the same scaling and drawing as a normal one.
    HICON mask = platform::MakeIcon(shape);
    const BOOL ok = dc->DrawIconEx(xLeft, yTop, mask, cxWidth, cyWidth);
    DestroyIcon(mask);
    return ok;
  }
  return dc->DrawIconEx(xLeft, yTop, hIcon, cxWidth, cyWidth);
}
