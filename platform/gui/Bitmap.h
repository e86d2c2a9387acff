#pragma once
// CBitmap: a 32-bit picture in memory, drawn into through a memory DC (CDC::CreateCompatibleDC and
// SelectObject) and copied to other DCs with BitBlt. Pictures are always in colour: a compatible bitmap
// of a memory DC that still has its initial 1x1 picture is a colour bitmap too (not monochrome).

#include <memory>

#include "platform/gui/GdiObject.h"

class CDC;
class QImage;

struct BITMAP
{
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  LPVOID bmBits = nullptr;
};

class CBitmap : public CGdiObject
{
public:
  CBitmap() = default;

  // A picture of nWidth x nHeight pixels, black.
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // lpBits (may be null) holds rows of 32-bit pixels 0x00RRGGBB when nBitCount is 32; other depths
  // create a black picture of that size.
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  // The bitmap of that resource number from the program's picture table (platform/gui/PictureTable.h);
  // FALSE when the table has none.
  BOOL LoadBitmap(UINT nIDResource);
  int GetBitmap(BITMAP* pBitMap) const;
  SIZE GetBitmapDimension() const;

  // Takes a copy of a picture (converted to 32 bits).
  BOOL CreateFromImage(const QImage& image);
  // The picture (nullptr before creation). Shared with DCs that have it selected.
  QImage* GetImage() const { return m_image.get(); }
  const std::shared_ptr<QImage>& SharedImage() const { return m_image; }

  static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  int GetObject(int nCount, LPVOID lpObject) const override;
  UINT GetObjectType() const override { return OBJ_BITMAP; }

private:
  std::shared_ptr<QImage> m_image;
};
