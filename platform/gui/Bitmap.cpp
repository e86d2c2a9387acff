#include "platform/gui/Bitmap.h"

#include <QImage>

#include "platform/gui/PictureTable.h"

#include <cstring>

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
  return CreateBitmap(nWidth, nHeight, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
  if (nWidth < 0 || nHeight < 0) return FALSE;
  // A zero size still makes a usable (1x1) picture, as a DC needs something to draw into.
  auto image = std::make_shared<QImage>(nWidth ? nWidth : 1, nHeight ? nHeight : 1, QImage::Format_RGB32);
  if (image->isNull()) return FALSE;
  image->fill(0xFF000000u);
  if (lpBits && nBitcount == 32 && nWidth > 0 && nHeight > 0) {
    const auto* src = static_cast<const uint32_t*>(lpBits);
    for (int y = 0; y < nHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image->scanLine(y));
      for (int x = 0; x < nWidth; ++x) row[x] = 0xFF000000u | (src[(size_t)y * nWidth + x] & 0x00FFFFFFu);
    }
  }
  m_image = std::move(image);
  MarkCreated();
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
  QImage picture;
  if (!platform::PictureTable::Instance().Load(nIDResource, platform::PictureKind::Bitmap, &picture)) return FALSE;
  return CreateFromImage(picture);
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
  if (image.isNull()) return FALSE;
  m_image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
  MarkCreated();
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
  if (!m_image || !pBitMap) return 0;
  *pBitMap = BITMAP();
  pBitMap->bmWidth = m_image->width();
  pBitMap->bmHeight = m_image->height();
  pBitMap->bmWidthBytes = (LONG)m_image->bytesPerLine();
  pBitMap->bmBitsPixel = 32;
  return (int)sizeof(BITMAP);
}

SIZE CBitmap::GetBitmapDimension() const
{
  SIZE s;
  if (m_image) {
    s.cx = m_image->width();
    s.cy = m_image->height();
  }
  return s;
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
