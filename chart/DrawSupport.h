#pragma once
// Drawing steps shared by the node drawers: each uses the chart surface's own primitive when the DC is a
// CMemDCEx (pick colour, point frames, one-point polylines) and the plain DC's otherwise, and the DC-state guard
// that puts back what a drawing changed. UI thread only.

#include <vector>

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

// The dots of a row from x0 to before x1 (or of a column from y0 to before y1), one every step pixels from the
// start, set in one drawing step (a dotted grid line has hundreds).
inline void DotRow(CDC* pDC, int x0, int x1, int y, int step, COLORREF clr)
{
  std::vector<POINT> dots;
  for (int x = x0; x < x1; x += step) dots.push_back(POINT{x, y});
  pDC->SetPixels(dots.data(), (int)dots.size(), clr);
}

inline void DotColumn(CDC* pDC, int x, int y0, int y1, int step, COLORREF clr)
{
  std::vector<POINT> dots;
  for (int y = y0; y < y1; y += step) dots.push_back(POINT{x, y});
  pDC->SetPixels(dots.data(), (int)dots.size(), clr);
}

inline void BeginPick(CDC* pDC, CDrawingCurve* pCurve, int width)
{
  if (CMemDCEx* mem = AsSurface(pDC)) mem->BeginPickDraw(pCurve, width);
}

inline void EndPick(CDC* pDC)
{
  if (CMemDCEx* mem = AsSurface(pDC)) mem->EndPickDraw();
}

// One tower bar: the current close against the previous close and the one before it, as spans of the rising or
// falling colour between the closes' y positions over the bar's width. A span that is not positive becomes one
// pixel (the first of two spans upward from its bottom, any other downward from its top); a bar of no width gets
// one pixel.
struct TowerClose
{
  float close;
  int y;
};
inline void DrawTowerBar(CDC* pDC, int left, int right, TowerClose now, TowerClose previous, TowerClose before,
                         COLORREF rise, COLORREF fall)
{
  auto fill = [&](int top, int bottom, COLORREF clr, bool growUp) {
    CRect span(left, top, right, bottom);
    if (span.Width() <= 0) span.right = span.left + 1;
    if (span.Height() <= 0) {
      if (growUp)
        span.top = span.bottom - 1;
      else
        span.bottom = span.top + 1;
    }
    FillPicked(pDC, span, clr);
  };
  if (previous.close >= before.close) {
    if (now.close >= before.close) {
      fill(now.y, previous.y, rise, false);
    } else {
      fill(previous.y, before.y, rise, true);
      fill(before.y, now.y, fall, false);
    }
  } else if (now.close <= before.close) {
    fill(previous.y, now.y, fall, false);
  } else {
    fill(before.y, previous.y, fall, true);
    fill(now.y, before.y, rise, false);
  }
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
