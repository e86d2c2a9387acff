#pragma once
// CMemSwapDC: the grid's off-screen copy of its client area. The grid paints into it and copies the result
// to the window in one blit; it is rebuilt on every size change and reused by every paint in between.
//
// UI thread, with its grid.

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

class CMemSwapDC : public CDC
{
public:
  CMemSwapDC() = default;
  ~CMemSwapDC() override;

  // (Re)builds the memory DC compatible with pDC: a bitmap of pSize's width and height, and the area
  // *pRect of pDC copied into the same place.
  void Create(CDC* pDC, const CRect* pRect, const CRect* pSize);
  // Copies *pRect (default: the area given to Create) to the same place in pDC; FALSE without a target or
  // without a memory DC.
  BOOL CopyTo(CDC* pDC, const CRect* pRect = nullptr);
  void Release();
  BOOL Exists() const { return GetSafeHdc() != nullptr; }
  const CRect& GetRect() const { return m_rect; }

private:
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};
