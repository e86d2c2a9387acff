#pragma once
// CNewMemDC: an off-screen DC for one drawing call. It stands for a rectangle of its target (the caller
// draws in the target's coordinates) and copies itself onto the target when it is destroyed, unless
// Cancel was called. UI thread.

#include "platform/core/Geometry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"

class CNewMemDC : public CDC
{
public:
  CNewMemDC(const RECT* pRect, HDC hTarget);
  ~CNewMemDC() override;

  // The destructor then copies nothing.
  void Cancel() { m_Cancelled = TRUE; }

private:
  CRect m_Rect;
  CBitmap* m_pOldBitmap = nullptr;
  CBitmap m_Bitmap;
  BOOL m_Cancelled = FALSE;
  HDC m_hTarget;
};
