// CDC's block transfers (BitBlt, StretchBlt, PatBlt, TransparentBlt), AlphaBlend and GradientFill.
//
// Source rectangles are in the source DC's logical coordinates and are read from its picture at that
// picture's own device pixel ratio, so a blit between pictures of different ratios copies the same GDI
// pixels (nearest pixels, no smoothing). BitBlt ignores the alpha bytes of a source that has them, as
// GDI does; AlphaBlend with AC_SRC_ALPHA uses them as premultiplied alpha.

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/gui/DC.h"
#include "platform/gui/DCImpl.h"

using platform::ToQColor;

namespace {

QPainter::CompositionMode CompositionOfBlt(DWORD rop)
{
  switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case SRCERASE: return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case NOTSRCERASE: return QPainter::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return QPainter::RasterOp_NotSourceOrDestination;
    case SRCCOPY:
    default: return QPainter::CompositionMode_Source;
  }
}

bool HasAlpha(const QImage& image) { return image.hasAlphaChannel(); }

// The part of a source, in the source's logical (device) units, that exists, and where it lands.
struct BltGeometry
{
  QRect src;     // source device units, inside the source's bounds
  QRectF pixels;  // the same in the source picture's pixels
  QRect dst;     // destination logical units
};

bool Geometry(CDC::Impl& s, const QImage& picture, const QRect& srcLogical, const QRect& dstLogical, BltGeometry* g)
{
  const QRect srcDev = s.ToDevice(srcLogical);
  if (srcDev.isEmpty() || dstLogical.isEmpty()) return false;
  const QRect bounds = s.kind == CDC::Impl::Kind::Screen ? platform::ScreenRect() : s.DeviceBounds();
  const QRect inside = srcDev & bounds;
  if (inside.isEmpty()) return false;
  QRect dst = dstLogical;
  if (inside != srcDev) {
    const double sx = (double)dstLogical.width() / srcDev.width(), sy = (double)dstLogical.height() / srcDev.height();
    const int l = (int)std::lround((inside.left() - srcDev.left()) * sx);
    const int t = (int)std::lround((inside.top() - srcDev.top()) * sy);
    dst = QRect(dstLogical.left() + l, dstLogical.top() + t, (int)std::lround(inside.width() * sx),
                (int)std::lround(inside.height() * sy));
  }
  const double r = picture.devicePixelRatio();
  g->src = inside;
  g->pixels = QRectF(inside.left() * r, inside.top() * r, inside.width() * r, inside.height() * r);
  g->dst = dst;
  return !dst.isEmpty();
}

// The pixels of a part of a picture with every alpha byte set: what GDI shows of a 32-bit bitmap.
QImage OpaquePart(const QImage& picture, const QRect& pixels)
{
  QImage part = picture.copy(pixels);
  if (!HasAlpha(part)) return part;
  part = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);  // no-op for raw 32-bit pictures
  for (int y = 0; y < part.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x) row[x] |= 0xFF000000u;
  }
  part.reinterpretAsFormat(QImage::Format_RGB32);
  return part;
}

// A plain copy, pixel for pixel, from another 32-bit picture at its own size straight into the target's memory
// within its clip (see CDC::Impl::DirectPicture); the alpha bytes of a premultiplied source are set, as a blit
// ignores them. False, having copied nothing, when the copy must go through the painter.
bool CopyDirect(CDC::Impl& dst, const QImage& src, const BltGeometry& g)
{
  QImage* picture = dst.DirectPicture();
  if (!picture || &src == picture || src.devicePixelRatio() != 1.0) return false;
  const bool opaque = src.format() == QImage::Format_RGB32;
  if (!opaque && src.format() != QImage::Format_ARGB32_Premultiplied) return false;
  const QRect device = dst.ToDevice(g.dst);
  if (device.size() != g.src.size()) return false;
  uchar* bits = picture->bits();
  const qsizetype stride = picture->bytesPerLine();
  const QPoint shift = g.src.topLeft() - device.topLeft();
  dst.ForEachClipPiece(device, [&](const QRect& piece) {
    for (int y = piece.top(); y <= piece.bottom(); ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(y + shift.y())) + piece.left() + shift.x();
      auto* to = reinterpret_cast<uint32_t*>(bits + y * stride) + piece.left();
      if (opaque)
        std::copy_n(from, piece.width(), to);
      else
        for (int x = 0; x < piece.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
  });
  return true;
}

// The source picture of a blit between DCs and where its part lands; false with *result set when there
// is nothing to do (TRUE: nothing of the source exists there; FALSE: bad arguments).
bool Prepare(CDC::Impl* src, int x, int y, int w, int h, int xSrc, int ySrc, int wSrc, int hSrc,
             const QImage** picture, BltGeometry* g, BOOL* result)
{
  *result = FALSE;
  if (!src || w <= 0 || h <= 0 || wSrc <= 0 || hSrc <= 0) return false;
  *picture = src->SourceImage();
  if (!*picture) return false;
  *result = TRUE;
  return Geometry(*src, **picture, QRect(xSrc, ySrc, wSrc, hSrc), QRect(x, y, w, h), g);
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
  return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
  switch (dwRop) {
    case PATCOPY: case PATINVERT: case DSTINVERT: case BLACKNESS: case WHITENESS:
      return PatBlt(x, y, nWidth, nHeight, dwRop);
    default: break;
  }
  const QImage* src = nullptr;
  BltGeometry g;
  BOOL result;
  if (!Prepare(pSrcDC ? pSrcDC->m_impl.get() : nullptr, x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight,
               &src, &g, &result))
    return result;
  if (!m_impl->MayShow(m_impl->ToDevice(g.dst))) return TRUE;
  if (dwRop == SRCCOPY && CopyDirect(*m_impl, *src, g)) return TRUE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(CompositionOfBlt(dwRop));
  if (src == m_impl->image || HasAlpha(*src)) {
    // A copy: the picture may be the target itself, or have alpha bytes that a blit ignores.
    QImage part = OpaquePart(*src, g.pixels.toAlignedRect());
    part.setDevicePixelRatio(1.0);
    p->drawImage(QRectF(g.dst), part, QRectF(part.rect()));
  } else {
    p->drawImage(QRectF(g.dst), *src, g.pixels);
  }
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
  const QRect r = platform::Normalised(x, y, x + nWidth, y + nHeight);
  if (r.isEmpty()) return TRUE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  switch (dwRop) {
    case BLACKNESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::black);
      return TRUE;
    case WHITENESS:
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, Qt::white);
      return TRUE;
    case DSTINVERT:
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(r, Qt::black);
      return TRUE;
    case PATINVERT:
      if (!m_impl->HasBrush()) return TRUE;
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(r, m_impl->MakeBrush());
      return TRUE;
    case PATCOPY:
    default:
      if (!m_impl->HasBrush()) return TRUE;
      p->setCompositionMode(QPainter::CompositionMode_Source);
      p->fillRect(r, m_impl->MakeBrush());
      return TRUE;
  }
}

BOOL CDC::TransparentBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                         int nSrcHeight, UINT clrTransparent)
{
  const QImage* src = nullptr;
  BltGeometry g;
  BOOL result;
  if (!Prepare(pSrcDC ? pSrcDC->m_impl.get() : nullptr, x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight,
               &src, &g, &result))
    return result;
  QImage part = OpaquePart(*src, g.pixels.toAlignedRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb key = 0xFF000000u | ToQColor(clrTransparent).rgb();
  for (int py = 0; py < part.height(); ++py) {
    auto* row = reinterpret_cast<uint32_t*>(part.scanLine(py));
    for (int px = 0; px < part.width(); ++px)
      if (row[px] == key) row[px] = 0;
  }
  part.setDevicePixelRatio(1.0);
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(QRectF(g.dst), part, QRectF(part.rect()));
  return TRUE;
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
  if (blend.BlendOp != AC_SRC_OVER) return FALSE;
  const QImage* src = nullptr;
  BltGeometry g;
  BOOL result;
  if (!Prepare(pSrcDC ? pSrcDC->m_impl.get() : nullptr, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth,
               nSrcHeight, &src, &g, &result))
    return result;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  const int constant = blend.SourceConstantAlpha;
  if (blend.AlphaFormat & AC_SRC_ALPHA) {
    // Per pixel: dst = src * k + dst * (1 - src.alpha * k), k = SourceConstantAlpha / 255, with the
    // source's colours taken as premultiplied by its alpha (clamped to it where they exceed it).
    QImage raw = src->copy(g.pixels.toAlignedRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < raw.height(); ++py) {
      auto* row = reinterpret_cast<uint32_t*>(raw.scanLine(py));
      for (int px = 0; px < raw.width(); ++px) {
        const uint32_t v = row[px];
        const int a = (int)(v >> 24);
        auto ch = [&](int shift) { return std::min((int)((v >> shift) & 0xFF), a) * constant / 255; };
        row[px] = ((uint32_t)(a * constant / 255) << 24) | ((uint32_t)ch(16) << 16) | ((uint32_t)ch(8) << 8) |
                  (uint32_t)ch(0);
      }
    }
    raw.setDevicePixelRatio(1.0);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QRectF(g.dst), raw, QRectF(raw.rect()));
    return TRUE;
  }
  QImage part = OpaquePart(*src, g.pixels.toAlignedRect());
  part.setDevicePixelRatio(1.0);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setOpacity(constant / 255.0);
  p->drawImage(QRectF(g.dst), part, QRectF(part.rect()));
  p->setOpacity(1.0);
  return TRUE;
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
  if (!pVertices || !pMesh || nVertices == 0) return FALSE;
  QPainter* p = m_impl->Painter();
  if (!p) return FALSE;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Channels are 16 bits; the colour of a pixel is the vertex colours interpolated in integers, its
  // high byte drawn. The same pixels on every machine.
  auto mix = [](COLOR16 a, COLOR16 b, long num, long den) {
    return (int)(((long)a + ((long)b - (long)a) * num / den) >> 8);
  };
  if (dwMode == GRADIENT_FILL_RECT_H || dwMode == GRADIENT_FILL_RECT_V) {
    const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    for (ULONG i = 0; i < nMeshElements; ++i) {
      if (rects[i].UpperLeft >= nVertices || rects[i].LowerRight >= nVertices) return FALSE;
      TRIVERTEX a = pVertices[rects[i].UpperLeft], b = pVertices[rects[i].LowerRight];
      const bool horizontal = dwMode == GRADIENT_FILL_RECT_H;
      // The colours run from the vertex at the smaller coordinate to the other one.
      if ((horizontal ? a.x > b.x : a.y > b.y)) std::swap(a, b);
      const QRect r = platform::Normalised(a.x, a.y, b.x, b.y);
      const long span = horizontal ? r.width() : r.height();
      for (long k = 0; k < span; ++k) {
        const QColor c(mix(a.Red, b.Red, k, span), mix(a.Green, b.Green, k, span), mix(a.Blue, b.Blue, k, span));
        p->fillRect(horizontal ? QRect(r.left() + (int)k, r.top(), 1, r.height())
                               : QRect(r.left(), r.top() + (int)k, r.width(), 1),
                    c);
      }
    }
    return TRUE;
  }
  if (dwMode != GRADIENT_FILL_TRIANGLE) return FALSE;
  const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(pMesh);
  for (ULONG i = 0; i < nMeshElements; ++i) {
    const GRADIENT_TRIANGLE& t = triangles[i];
    if (t.Vertex1 >= nVertices || t.Vertex2 >= nVertices || t.Vertex3 >= nVertices) return FALSE;
    const TRIVERTEX& v1 = pVertices[t.Vertex1];
    const TRIVERTEX& v2 = pVertices[t.Vertex2];
    const TRIVERTEX& v3 = pVertices[t.Vertex3];
    const long x0 = std::min({v1.x, v2.x, v3.x}), x1 = std::max({v1.x, v2.x, v3.x});
    const long y0 = std::min({v1.y, v2.y, v3.y}), y1 = std::max({v1.y, v2.y, v3.y});
    const long area = (v2.x - v1.x) * (v3.y - v1.y) - (v3.x - v1.x) * (v2.y - v1.y);
    if (area == 0 || x1 <= x0 || y1 <= y0) continue;
    QImage tile((int)(x1 - x0), (int)(y1 - y0), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    for (long y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(tile.scanLine((int)(y - y0)));
      for (long x = x0; x < x1; ++x) {
        // Barycentric weights of the pixel, scaled by the doubled area; a pixel whose corner lies
        // inside (or on the edge) belongs to the triangle.
        const long w1 = (v2.x - x) * (v3.y - y) - (v3.x - x) * (v2.y - y);
        const long w2 = (v3.x - x) * (v1.y - y) - (v1.x - x) * (v3.y - y);
        const long w3 = area - w1 - w2;
        if ((area > 0 && (w1 < 0 || w2 < 0 || w3 < 0)) || (area < 0 && (w1 > 0 || w2 > 0 || w3 > 0))) continue;
        auto channel = [&](COLOR16 c1, COLOR16 c2, COLOR16 c3) {
          return (uint32_t)((((long long)c1 * w1 + (long long)c2 * w2 + (long long)c3 * w3) / area) >> 8) & 0xFF;
        };
        row[x - x0] = 0xFF000000u | channel(v1.Red, v2.Red, v3.Red) << 16 |
                      channel(v1.Green, v2.Green, v3.Green) << 8 | channel(v1.Blue, v2.Blue, v3.Blue);
      }
    }
    p->drawImage(QRect((int)x0, (int)y0, tile.width(), tile.height()), tile);
  }
  return TRUE;
}

// Free functions over HDC ------------------------------------------------------------------------------

BOOL GradientFill(HDC hdc, TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, ULONG dwMode)
{
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->GradientFill(pVertices, nVertices, pMesh, nMeshElements, dwMode) : FALSE;
}

BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend)
{
  CDC* dc = CDC::FromHandle(hdcDest);
  return dc ? dc->AlphaBlend(xDest, yDest, wDest, hDest, CDC::FromHandle(hdcSrc), xSrc, ySrc, wSrc, hSrc, blend)
            : FALSE;
}

BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                    int wSrc, int hSrc, UINT crTransparent)
{
  CDC* dc = CDC::FromHandle(hdcDest);
  return dc ? dc->TransparentBlt(xDest, yDest, wDest, hDest, CDC::FromHandle(hdcSrc), xSrc, ySrc, wSrc, hSrc,
                                 crTransparent)
            : FALSE;
}

BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
  CDC* dc = CDC::FromHandle(hdcDest);
  return dc ? dc->BitBlt(x, y, cx, cy, CDC::FromHandle(hdcSrc), x1, y1, rop) : FALSE;
}
