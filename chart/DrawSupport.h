#pragma once
// Drawing steps shared by the node drawers: each uses the chart surface's own primitive when the DC is a
// CMemDCEx (pick colour, point frames, one-point polylines) and the plain DC's otherwise, and the DC-state guard
// that puts back what a drawing changed. UI thread only.

#include "chart/MemDCEx.h"
#include "platform/gui/DC.h"

class CDrawingCurve;

namespace chartdraw {

inline CMemDCEx* AsSurface(CDC* pDC) { return dynamic_cast<CMemDCEx*>(pDC); }

inline void FillPicked(CDC* pDC, const CRect& rect, COLORREF clr)
{
  if (CMemDCEx* mem = AsSurface(pDC))
    mem->FillSolidPicked(rect, clr);
  else
    pDC->FillSolidRect(&rect, clr);
}

inline void Frame(CDC* pDC, int left, int top, int right, int bottom)
{
  if (CMemDCEx* mem = AsSurface(pDC)) {
    mem->DrawFrame(left, top, right, bottom);
    return;
  }
  pDC->MoveTo(left, top);
  pDC->LineTo(right, top);
  pDC->LineTo(right, bottom);
  pDC->LineTo(left, bottom);
  pDC->LineTo(left, top);
}

inline void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

inline BOOL Polyline(CDC* pDC, const POINT* points, int count)
{
  if (CMemDCEx* mem = AsSurface(pDC)) return mem->Polyline(points, count);
  if (count == 1) {
    const POINT twice[2] = {points[0], points[0]};
    return pDC->Polyline(twice, 2);
  }
  return count > 0 ? pDC->Polyline(points, count) : FALSE;
}

inline void BeginPick(CDC* pDC, CDrawingCurve* pCurve, int width)
{
  if (CMemDCEx* mem = AsSurface(pDC)) mem->BeginPickDraw(pCurve, width);
}

inline void EndPick(CDC* pDC)
{
  if (CMemDCEx* mem = AsSurface(pDC)) mem->EndPickDraw();
}

// Saves the DC's objects and attributes for the scope of a drawing.
class CStateGuard
{
public:
  explicit CStateGuard(CDC* pDC) : m_pDC(pDC), m_saved(pDC ? pDC->SaveDC() : 0) {}
  ~CStateGuard()
  {
    if (m_pDC && m_saved > 0) m_pDC->RestoreDC(m_saved);
  }
  CStateGuard(const CStateGuard&) = delete;
  CStateGuard& operator=(const CStateGuard&) = delete;

private:
  CDC* m_pDC;
  int m_saved;
};

}  // namespace chartdraw
