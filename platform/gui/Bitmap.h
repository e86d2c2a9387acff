#pragma once
// CBitmap: a picture in memory, drawn into through a memory DC (CDC::CreateCompatibleDC and SelectObject)
// and copied to other DCs with BitBlt. Pictures are always in colour: a compatible bitmap of a memory DC
// that still has its initial 1x1 picture is a colour bitmap too (not monochrome).
//
// Sizes are GDI units. A bitmap made compatible with a DC has that DC's device pixel ratio (a window's
// at 2 holds twice the pixels each way); bitmaps made from bits, DIB sections and loaded images have
// ratio 1. BITMAP and the DIB calls report and exchange GDI pixels.
//
// 32-bit pictures made from bits keep their alpha bytes (AlphaBlend reads them as premultiplied alpha;
// BitBlt ignores them, as GDI does).
//
// DIB sections: 24- and 32-bit. The bits pointer is the picture's own memory; its rows run from the
// top whatever the sign of biHeight (GetDIBits, SetDIBits and StretchDIBits do honour the sign). Other
// depths are refused.

#include <memory>

#include "platform/gui/GdiObject.h"

class CDC;
class QImage;
struct HDC__;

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

#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

struct BITMAPINFOHEADER
{
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: rows from the bottom; negative: from the top
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct RGBQUAD
{
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO
{
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

class CBitmap : public CGdiObject
{
public:
  CBitmap() = default;

  // A picture of nWidth x nHeight GDI pixels at pDC's ratio, black.
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // lpBits (may be null) holds rows of 32-bit pixels 0xAARRGGBB, from the top, when nBitCount is 32;
  // other depths create a black picture of that size.
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  // The bitmap resource nIDResource: a PNG, BMP or JPG of the program's resources (Resources.h).
  BOOL LoadBitmap(UINT nIDResource);
  // An image file (PNG, BMP, JPG, GIF); alpha is kept.
  BOOL LoadImageFile(LPCTSTR lpszPath);
  int GetBitmap(BITMAP* pBitMap) const;
  SIZE GetBitmapDimension() const;

  // Takes over a bitmap handle made by the layer (CreateDIBSection, Detach): this object holds its
  // picture and the handle is gone. FALSE when this object already holds a bitmap.
  BOOL Attach(HBITMAP hBitmap);
  // Hands the picture to a new handle that the caller deletes with ::DeleteObject.
  HBITMAP Detach();
  operator HBITMAP() const { return m_hObject; }

  // Takes a copy of a picture (32 bits; alpha kept when it has some).
  BOOL CreateFromImage(const QImage& image);
  // The picture (nullptr before creation). Shared with DCs that have it selected.
  QImage* GetImage() const { return m_image.get(); }
  const std::shared_ptr<QImage>& SharedImage() const { return m_image; }

  static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  int GetObject(int nCount, LPVOID lpObject) const override;
  UINT GetObjectType() const override { return OBJ_BITMAP; }

protected:
  BOOL CopyFrom(const CGdiObject& other) override;

private:
  friend HBITMAP CreateDIBSection(HDC__* hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                  DWORD offset);
  void SetImage(std::shared_ptr<QImage> image);

  std::shared_ptr<QImage> m_image;
};

// A 24- or 32-bit DIB section of the header's size; *ppvBits receives its pixel memory. The handle is
// deleted with ::DeleteObject (or taken over by CBitmap::Attach). nullptr for other formats.
HBITMAP CreateDIBSection(HDC__* hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset);
// Copies cLines rows from row `start` (counted from the bottom for a positive height) of the bitmap into
// lpvBits as 24- or 32-bit rows padded to 4 bytes. With lpvBits null fills the header in (32 bits, its
// size and image size). Returns the rows copied, 0 on failure.
int GetDIBits(HDC__* hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage);
// The reverse: rows of 24- or 32-bit bits into the bitmap.
int SetDIBits(HDC__* hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT usage);
// Draws 24- or 32-bit bits stretched into a DC; returns the rows drawn, 0 on failure.
int StretchDIBits(HDC__* hdc, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT usage, DWORD rop);
