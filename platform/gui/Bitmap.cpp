#include "platform/gui/Bitmap.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gui/DC.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Resources.h"

namespace {

// The 32-bit form a picture is kept in: raw 0xAARRGGBB words when it has alpha, else opaque RGB.
QImage To32Bits(const QImage& image)
{
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

// Bytes per row of a DIB of this width and depth (rows are padded to 4 bytes).
int DibStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

bool DibFormat(const BITMAPINFO* bmi)
{
  return bmi && bmi->bmiHeader.biWidth > 0 && bmi->bmiHeader.biHeight != 0 &&
         (bmi->bmiHeader.biBitCount == 24 || bmi->bmiHeader.biBitCount == 32) &&
         bmi->bmiHeader.biCompression == BI_RGB;
}

// The picture of DIB bits (top row first in the result).
QImage ImageOfDib(const void* bits, const BITMAPINFO* bmi)
{
  const int w = bmi->bmiHeader.biWidth;
  const int h = std::abs((int)bmi->bmiHeader.biHeight);
  const bool bottomUp = bmi->bmiHeader.biHeight > 0;
  const int depth = bmi->bmiHeader.biBitCount;
  const int stride = DibStride(w, depth);
  QImage out(w, h, depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const auto* src = static_cast<const unsigned char*>(bits) + (size_t)(bottomUp ? h - 1 - y : y) * stride;
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = src + (size_t)x * (depth / 8);
      const uint32_t alpha = depth == 32 ? (uint32_t)p[3] << 24 : 0xFF000000u;
      row[x] = alpha | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    }
  }
  return out;
}

}  // namespace

void CBitmap::SetImage(std::shared_ptr<QImage> image)
{
  m_image = std::move(image);
  MarkCreated();
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
  if (!CreateBitmap(nWidth, nHeight, 1, 32, nullptr)) return FALSE;
  const double ratio = pDC ? pDC->GetPixelRatio() : 1.0;
  if (ratio != 1.0) {
    auto image = std::make_shared<QImage>(platform::NewPicture(
        (int)std::ceil(std::max(1, nWidth) * ratio), (int)std::ceil(std::max(1, nHeight) * ratio), QImage::Format_RGB32));
    if (image->isNull()) return FALSE;
    image->fill(0xFF000000u);
    image->setDevicePixelRatio(ratio);
    SetImage(std::move(image));
  }
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
  if (nWidth < 0 || nHeight < 0) return FALSE;
  // A zero size still makes a usable (1x1) picture, as a DC needs something to draw into.
  const bool bits32 = lpBits && nBitcount == 32 && nWidth > 0 && nHeight > 0;
  auto image = std::make_shared<QImage>(platform::NewPicture(
      nWidth ? nWidth : 1, nHeight ? nHeight : 1, bits32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
  if (image->isNull()) return FALSE;
  image->fill(bits32 ? 0u : 0xFF000000u);
  if (bits32) {
    const auto* src = static_cast<const uint32_t*>(lpBits);
    for (int y = 0; y < nHeight; ++y) std::memcpy(image->scanLine(y), src + (size_t)y * nWidth, (size_t)nWidth * 4);
  }
  SetImage(std::move(image));
  return TRUE;
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
  if (image.isNull()) return FALSE;
  SetImage(std::make_shared<QImage>(To32Bits(image)));
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
  const QImage image = platform::LoadResourceImage(nIDResource, RT_BITMAP);
  return CreateFromImage(image);
}

BOOL CBitmap::LoadImageFile(LPCTSTR lpszPath)
{
  if (!lpszPath) return FALSE;
  QImage image;
  if (!image.load(QString::fromWCharArray(lpszPath))) return FALSE;
  return CreateFromImage(image);
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
  if (!m_image || !pBitMap) return 0;
  *pBitMap = BITMAP();
  const double r = m_image->devicePixelRatio();
  pBitMap->bmWidth = (LONG)std::lround(m_image->width() / r);
  pBitMap->bmHeight = (LONG)std::lround(m_image->height() / r);
  pBitMap->bmWidthBytes = pBitMap->bmWidth * 4;
  pBitMap->bmBitsPixel = 32;
  return (int)sizeof(BITMAP);
}

SIZE CBitmap::GetBitmapDimension() const
{
  SIZE s;
  BITMAP bm;
  if (GetBitmap(&bm)) {
    s.cx = bm.bmWidth;
    s.cy = bm.bmHeight;
  }
  return s;
}

BOOL CBitmap::Attach(HBITMAP hBitmap)
{
  if (m_hObject || !hBitmap) return FALSE;
  CBitmap* other = FromHandle(hBitmap);
  if (!other->m_image) return FALSE;
  SetImage(other->m_image);
  if (other->IsHeapHandle()) delete other;
  return TRUE;
}

HBITMAP CBitmap::Detach()
{
  if (!m_hObject) return nullptr;
  auto* heap = new CBitmap;
  heap->SetImage(std::move(m_image));
  heap->MarkHeapHandle();
  CGdiObject::DeleteObject();
  return heap->m_hObject;
}

BOOL CBitmap::DeleteObject()
{
  m_image.reset();
  return CGdiObject::DeleteObject();
}

int CBitmap::GetObject(int nCount, LPVOID lpObject) const
{
  if (!lpObject || nCount < (int)sizeof(BITMAP)) return 0;
  BITMAP bm;
  if (!GetBitmap(&bm)) return 0;
  std::memcpy(lpObject, &bm, sizeof(BITMAP));
  return (int)sizeof(BITMAP);
}

BOOL CBitmap::CopyFrom(const CGdiObject& other)
{
  const auto* bitmap = dynamic_cast<const CBitmap*>(&other);
  if (!bitmap || !bitmap->m_image) return FALSE;
  SetImage(std::make_shared<QImage>(bitmap->m_image->copy()));
  return TRUE;
}

// DIB sections and DIB bits -------------------------------------------------------------------------

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset)
{
  if (ppvBits) *ppvBits = nullptr;
  if (!DibFormat(pbmi) || hSection) return nullptr;
  const int w = pbmi->bmiHeader.biWidth;
  const int h = std::abs((int)pbmi->bmiHeader.biHeight);
  // 32 bits: the words are the DIB's own 0xAARRGGBB; 24 bits: B, G, R bytes in rows padded to 4 bytes,
  // which is how Qt lays out BGR888 too.
  auto image = std::make_shared<QImage>(
      w, h, pbmi->bmiHeader.biBitCount == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_BGR888);
  if (image->isNull()) return nullptr;
  image->fill(0);
  auto* bitmap = new CBitmap;
  bitmap->SetImage(std::move(image));
  bitmap->MarkHeapHandle();
  if (ppvBits) *ppvBits = bitmap->m_image->bits();
  return bitmap->m_hObject;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage)
{
  if (!hbm || !lpbmi) return 0;
  const CBitmap* bitmap = CBitmap::FromHandle(hbm);
  if (!bitmap->GetImage()) return 0;
  const QImage pixels = platform::GdiPixels(*bitmap->GetImage()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  BITMAPINFOHEADER& hdr = lpbmi->bmiHeader;
  if (!lpvBits) {
    hdr.biWidth = pixels.width();
    hdr.biHeight = pixels.height();
    hdr.biPlanes = 1;
    if (hdr.biBitCount != 24 && hdr.biBitCount != 32) hdr.biBitCount = 32;
    hdr.biCompression = BI_RGB;
    hdr.biSizeImage = (DWORD)(DibStride(pixels.width(), hdr.biBitCount) * pixels.height());
    return pixels.height();
  }
  if (hdr.biWidth != pixels.width() || (hdr.biBitCount != 24 && hdr.biBitCount != 32) || hdr.biCompression != BI_RGB)
    return 0;
  const int h = pixels.height();
  const bool bottomUp = hdr.biHeight > 0;
  const int depth = hdr.biBitCount;
  const int stride = DibStride(pixels.width(), depth);
  int copied = 0;
  for (UINT line = start; line < start + cLines && (int)line < h; ++line, ++copied) {
    // Row `line` of the DIB, counted from its first row in memory.
    const int y = bottomUp ? h - 1 - (int)line : (int)line;
    const auto* src = reinterpret_cast<const uint32_t*>(pixels.constScanLine(y));
    auto* dst = static_cast<unsigned char*>(lpvBits) + (size_t)(line - start) * stride;
    std::memset(dst, 0, (size_t)stride);
    for (int x = 0; x < pixels.width(); ++x) {
      unsigned char* p = dst + (size_t)x * (depth / 8);
      p[0] = (unsigned char)(src[x] & 0xFF);
      p[1] = (unsigned char)((src[x] >> 8) & 0xFF);
      p[2] = (unsigned char)((src[x] >> 16) & 0xFF);
      if (depth == 32) p[3] = bitmap->GetImage()->hasAlphaChannel() ? (unsigned char)(src[x] >> 24) : 0;
    }
  }
  return copied;
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT usage)
{
  if (!hbm || !lpBits || !DibFormat(lpbmi)) return 0;
  CBitmap* bitmap = CBitmap::FromHandle(hbm);
  QImage* picture = bitmap->GetImage();
  if (!picture) return 0;
  const QImage bits = ImageOfDib(lpBits, lpbmi);
  const double r = picture->devicePixelRatio();
  const bool alpha = picture->hasAlphaChannel();
  const int h = bits.height();
  int copied = 0;
  // Pixel by pixel (a DC may be drawing into the picture): each GDI pixel covers r x r picture pixels.
  for (UINT line = start; line < start + cLines && (int)line < h; ++line, ++copied) {
    const int y = lpbmi->bmiHeader.biHeight > 0 ? h - 1 - (int)line : (int)line;
    const auto* src = reinterpret_cast<const uint32_t*>(bits.constScanLine(y));
    const int y0 = (int)std::floor(y * r), y1 = std::min(picture->height(), (int)std::floor((y + 1) * r));
    for (int x = 0; x < bits.width(); ++x) {
      const uint32_t v = alpha ? src[x] : (src[x] | 0xFF000000u);
      const int x0 = (int)std::floor(x * r), x1 = std::min(picture->width(), (int)std::floor((x + 1) * r));
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
          if (picture->depth() == 32)
            reinterpret_cast<uint32_t*>(picture->scanLine(py))[px] = v;
          else
            picture->setPixel(px, py, v);
        }
    }
  }
  return copied;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT usage, DWORD rop)
{
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !lpBits || !DibFormat(lpbmi)) return 0;
  CBitmap bitmap;
  if (!bitmap.CreateFromImage(ImageOfDib(lpBits, lpbmi).convertToFormat(QImage::Format_RGB32))) return 0;
  CDC source;
  source.CreateCompatibleDC(nullptr);
  if (!source.SelectObject(&bitmap)) return 0;
  // The source rectangle counts rows from the bottom for a bottom-up DIB.
  const int h = std::abs((int)lpbmi->bmiHeader.biHeight);
  const int top = lpbmi->bmiHeader.biHeight > 0 ? h - ySrc - nSrcHeight : ySrc;
  if (!dc->StretchBlt(xDest, yDest, nDestWidth, nDestHeight, &source, xSrc, top, nSrcWidth, nSrcHeight, rop)) return 0;
  source.DeleteDC();
  return nSrcHeight;
}
