#pragma once
// CMemPartDC: a short-lived memory DC that gathers many single-cell repaints and puts them on the target in
// one copy. Construction copies the part of the target in (so what is not redrawn keeps its look); the
// destructor copies the same part back out. The bitmap covers the part in the target's coordinates.
//
// UI thread; one repaint pass.

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

class CMemPartDC : public CDC
{
public:
  CMemPartDC(CDC* pDC, const CRect* pRect);
  ~CMemPartDC() override;
  CMemPartDC(const CMemPartDC&) = delete;
  CMemPartDC& operator=(const CMemPartDC&) = delete;

private:
  CDC* m_pDC;  // not owned
  CRect m_rect;
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};
