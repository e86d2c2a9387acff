/*
 * Loads pictures into bitmaps and draws them with their alpha into a device context. An Image
 * records in its status whether its picture could be taken over, and Graphics tests that before it
 * draws. The DrawImage overloads end in the one with a source rectangle, which blends through a
 * temporary memory DC; DrawImageFrame uses that overload too.
 */
#include "platform/gui/GdiPlus.h"

#include <QImage>

#include <algorithm>

#include "platform/gui/DC.h"
#include "platform/gui/Picture.h"

namespace Gdiplus {

Image::Image(const wchar_t* filename)
{
  // A failed image is still a usable object: without a picture its size reads as 0, and drawing it
  // gives InvalidParameter.
  if (!filename || !m_bitmap.LoadImageFile(filename)) m_status = GenericError;
}

Image::Image(const CBitmap& bitmap)
{
  if (!bitmap.GetImage() || !m_bitmap.CreateFromImage(*bitmap.GetImage())) m_status = GenericError;
}

UINT Image::GetWidth() const { return m_bitmap.GetImage() ? (UINT)m_bitmap.GetImage()->width() : 0; }

UINT Image::GetHeight() const { return m_bitmap.GetImage() ? (UINT)m_bitmap.GetImage()->height() : 0; }

Graphics::Graphics(HDC hDC) : m_pDC(CDC::FromHandle(hDC)) {}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
  // Tested here because the image's size is read before the next overload can check the pointer.
  if (!image) return InvalidParameter;
  return DrawImage(image, Rect(x, y, width, height), 0, 0, (INT)image->GetWidth(), (INT)image->GetHeight(), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit)
{
  if (!m_pDC || !image || image->GetLastStatus() != Ok) return InvalidParameter;
  CDC source;
  source.CreateCompatibleDC(m_pDC);
  // SelectObject wants a non-const bitmap; here it only serves as the source of the blend.
  CBitmap* old = source.SelectObject(const_cast<CBitmap*>(&image->Bitmap()));
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  const BOOL done =
      m_pDC->AlphaBlend(dest.X, dest.Y, dest.Width, dest.Height, &source, srcx, srcy, srcwidth, srcheight, blend);
  source.SelectObject(old);
  return done ? Ok : GenericError;
}

}  // namespace Gdiplus

BOOL LoadImageFromResource(UINT nID, LPCTSTR lpszType, Gdiplus::Image** ppImage)
{
  if (!ppImage || !lpszType) return FALSE;
  const QImage picture = platform::LoadResourceImage(nID, lpszType);
  if (picture.isNull()) return FALSE;
  CBitmap bitmap;
  if (!bitmap.CreateFromImage(picture)) return FALSE;
  *ppImage = new Gdiplus::Image(bitmap);
  return TRUE;
}

void DrawImageFrame(Gdiplus::Graphics* pGraphics, Gdiplus::Image* pImage, const RECT& rect, int nCount, int nIndex,
                    BOOL bFrameMode)
{
  if (!pGraphics || !pImage || nCount <= 0 || nIndex < 0 || nIndex >= nCount) return;
  const CRect rc(rect);
  const Gdiplus::Rect dest(rc.left, rc.top, rc.Width(), rc.Height());
  if (bFrameMode) {
    // Rounds down: 100 pixels in 3 frames give 33 each, frame 2 starts at 66 and the last column
    // is not drawn.
    const INT frameWidth = (INT)pImage->GetWidth() / nCount;
    pGraphics->DrawImage(pImage, dest, frameWidth * nIndex, 0, frameWidth, (INT)pImage->GetHeight(), Gdiplus::UnitPixel);
  } else {
    // The smaller extent on each axis serves as both source and target size, so nothing is
    // stretched: a 16 x 16 image in a 20 x 10 rectangle shows its top 16 x 10 pixels.
    const INT w = std::min((INT)rc.Width(), (INT)pImage->GetWidth());
    const INT h = std::min((INT)rc.Height(), (INT)pImage->GetHeight());
    pGraphics->DrawImage(pImage, Gdiplus::Rect(rc.left, rc.top, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
  }
}
