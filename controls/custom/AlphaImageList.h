#pragma once
// CAlphaImageList: three image lists holding each image in a normal, a darkened and a grey form, made from
// one bitmap resource. In alpha mode the lists are 32-bit with alpha (there is no common-controls version
// to ask here); otherwise a 4-bit list whose disabled state is an embossed image. In the 24-bit form the
// mask colour RGB(192, 192, 192) stays that colour in all three forms, so it stays transparent.
//
// UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/ImageList.h"

class CDC;

class CAlphaImageList
{
public:
  static const COLORREF MASK_COLOR = 0x00C0C0C0;

  CAlphaImageList();
  virtual ~CAlphaImageList();

  // Alpha mode 1 makes 32-bit lists with alpha; any other value a 4-bit list.
  BOOL Create(int cx, int cy, int nAlphaMode, int nInitial);
  BOOL LoadBitmap(UINT nIDResource);
  // State 0 normal, 1 dark, 2 grey (the embossed image for a 4-bit list).
  BOOL Draw(CDC* pDC, int x, int y, int nState, int nImage);
  // 0 normal, 1 dark, 2 grey; null otherwise.
  CImageList* GetImageList(int nWhich);
  UINT GetColorDepth() const { return m_uDepth; }
  CSize GetImageSize() const { return m_size; }

  // The pixel forms: each channel 255 x (v / 255)^1.4, and the grey 255 x sqrt(weighted grey / 255).
  static BYTE DarkChannel(BYTE v);
  static BYTE GreyValue(BYTE r, BYTE g, BYTE b);

private:
  CImageList m_normal;
  CImageList m_dark;
  CImageList m_grey;
  UINT m_uDepth = ILC_COLOR4;
  CSize m_size{-1, -1};
};
