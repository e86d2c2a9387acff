#pragma once
// The few GDI+ pictures the program draws: an image with its alpha (PNG pictures of the resources or of
// files) and a graphics object that draws images into a DC, blended by their alpha. Plus the two helpers
// of the program's image resources: LoadImageFromResource and DrawImageFrame (a strip of equal frames).
//
// Runs on the UI thread.

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

namespace Gdiplus {

enum Status
{
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
};

enum Unit
{
  UnitPixel = 2,
};

struct Rect
{
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

class Image
{
public:
  // An image file (PNG, BMP, JPG, GIF); GetLastStatus tells whether it loaded.
  explicit Image(const wchar_t* filename);
  // Takes the picture of a bitmap (a copy, alpha kept).
  explicit Image(const CBitmap& bitmap);
  UINT GetWidth() const;
  UINT GetHeight() const;
  Status GetLastStatus() const { return m_status; }
  const CBitmap& Bitmap() const { return m_bitmap; }

private:
  CBitmap m_bitmap;
  Status m_status = Ok;
};

class Graphics
{
public:
  explicit Graphics(CDC* pDC) : m_pDC(pDC) {}
  explicit Graphics(HDC hDC);

  // The whole image scaled into the rectangle.
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const Rect& dest);
  // The source part (srcx, srcy, srcwidth, srcheight) of the image scaled into the rectangle.
  Status DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit unit);

private:
  CDC* m_pDC;  // not owned
};

}  // namespace Gdiplus

// The picture resource of that number and type text ("PNG", "BITMAP", ...) as a new image that the
// caller owns; FALSE with *ppImage untouched when the resource is missing or cannot be decoded.
BOOL LoadImageFromResource(UINT nID, LPCTSTR lpszType, Gdiplus::Image** ppImage);

// Nothing for a null graphics or image, a count of 0 or less, or an index outside 0 .. count - 1. In
// frame mode the image is count frames side by side and frame nIndex is drawn scaled into the
// rectangle; otherwise the image's top-left part of the rectangle's size is drawn unscaled.
void DrawImageFrame(Gdiplus::Graphics* pGraphics, Gdiplus::Image* pImage, const RECT& rect, int nCount, int nIndex,
                    BOOL bFrameMode);
