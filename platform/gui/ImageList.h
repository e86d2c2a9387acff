#pragma once
// CImageList: a list of equally sized images with transparency, cut from bitmap strips or taken from
// icons, drawn into DCs (tool bars, tree and list items, tabs, menus). Transparency comes from a mask
// colour, a mask bitmap (white is transparent) or a 32-bit bitmap's alpha.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Icon.h"

class CDC;
class QImage;
typedef void* HIMAGELIST;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010

#define CLR_DEFAULT 0xFF000000u

struct IMAGEINFO
{
  HBITMAP hbmImage = nullptr;
  HBITMAP hbmMask = nullptr;
  int Unused1 = 0;
  int Unused2 = 0;
  RECT rcImage;
};

class CImageList
{
public:
  CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  virtual ~CImageList();

  // Images of cx x cy; nInitial and nGrow only reserve room.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // The bitmap resource nBitmapID cut into images cx wide (its height); crMask CLR_NONE for no mask.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST h) { return static_cast<CImageList*>(h); }

  int GetImageCount() const { return (int)m_images.size(); }
  BOOL SetImageCount(UINT nNewCount);
  BOOL GetIconSize(int* cx, int* cy) const;

  // Each adds the images of a strip (its width / cx of them) and returns the index of the first, or -1.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int Add(HICON hIcon);
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  int Replace(int nImage, HICON hIcon);
  // -1 removes every image.
  BOOL Remove(int nImage);
  // A new icon of the image (the caller destroys it).
  HICON ExtractIcon(int nImage);

  // The colour drawn behind transparent parts by ILD_NORMAL; CLR_NONE (the default) draws them
  // transparent.
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const { return m_bkColor; }

  // ILD_NORMAL, ILD_TRANSPARENT, ILD_BLEND25 / ILD_FOCUS and ILD_BLEND50 / ILD_SELECTED (blended with
  // the highlight colour), ILD_MASK (the shape in black on white).
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  // At sz (0 x 0: the image size); clrBk CLR_DEFAULT is the list's background colour, clrFg the blend
  // colour (CLR_DEFAULT: the highlight colour).
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  // hbmImage is a copy of the image, owned by the list and kept until the next call for that image or
  // until the list goes; rcImage is its whole rectangle. No mask bitmap.
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

  HIMAGELIST m_hImageList = nullptr;

private:
  int AddPicture(const QImage& strip);
  QImage PictureOf(CBitmap* pbmImage, CBitmap* pbmMask, COLORREF crMask) const;

  int m_cx = 0;
  int m_cy = 0;
  UINT m_flags = 0;
  COLORREF m_bkColor = CLR_NONE;
  std::vector<std::shared_ptr<QImage>> m_images;  // ARGB32 premultiplied, m_cx x m_cy
  mutable std::vector<std::unique_ptr<CBitmap>> m_infoBitmaps;  // handed out by GetImageInfo
};

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC__* hdcDst, int x, int y, UINT fStyle);
int ImageList_GetImageCount(HIMAGELIST himl);
