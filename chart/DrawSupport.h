#pragma once
// Drawing steps shared by the node drawers: each uses the chart surface's own primitive when the DC is a
// CMemDCEx (pick colour, point frames, one-point polylines) and the plain DC's otherwise, and the DC-state guard
// that puts back what a drawing changed. UI thread only.

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/MemDCEx.h"
#include "chart/NodeDrawer.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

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

// How far a stroke may reach beyond its points: the widest pens the drawers use, with their caps and joins.
constexpr int kStrokeReach = 6;

inline CRect StrokeBox(const POINT& a, const POINT& b, int reach)
{
  return CRect(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
               std::max(a.y, b.y) + reach);
}

inline void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
  if (CMemDCEx* mem = AsSurface(pDC); mem && !mem->MayTouch(StrokeBox({x1, y1}, {x2, y2}, kStrokeReach))) {
    pDC->MoveTo(x2, y2);  // where the line leaves the pen
    return;
  }
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

// A solid polyline on a surface with a drawing limit: only the runs of segments that can reach the limit (with the
// pen's width and reach) are stroked, each as a polyline of its own; a join or cap at a run's end lies at least
// the reach away from the limit, so what shows is what the whole line shows. A wide pen's stroke lies within half
// its width of the line, its caps and round or bevel joins too, a miter join within the width (the painter's
// miter limit is twice the half width): the width and a pixel of rounding on each side is its reach. A one-pixel
// pen has no joins (its line is drawn segment by segment, each within its end points' box): a segment that can
// reach the limit by a pixel is enough. A styled pen draws every point, so that its dashes fall where they always
// do. False when the caller strokes the whole line.
inline bool PolylineWithinLimit(CMemDCEx* mem, const POINT* points, int count)
{
  if (!mem->HasDrawLimit() || count < 3) return false;
  LOGPEN pen{};
  pen.lopnStyle = PS_SOLID;
  pen.lopnWidth.x = 1;
  if (CPen* current = mem->GetCurrentPen()) current->GetLogPen(&pen);
  if (pen.lopnStyle != PS_SOLID) return false;
  constexpr int kThinReach = 2;
  const int reach = pen.lopnWidth.x <= 1 ? kThinReach : (int)pen.lopnWidth.x + 2;
  int start = -1;  // the first point of the run being gathered
  for (int i = 1; i <= count; i++) {
    const bool keep = i < count && mem->MayTouch(StrokeBox(points[i - 1], points[i], reach));
    if (keep && start < 0) start = i - 1;
    if (!keep && start >= 0) {
      mem->Polyline(points + start, i - start);
      start = -1;
    }
  }
  return true;
}

// The runs of records a repaint of parts needs, as index ranges [first, last] ascending and apart: the records
// whose x lies within reach of a part's columns, and the given number of neighbours on each side of them (a line's
// segment from its last record outside to its first within). False when everything is drawn: no drawing limit on
// the chart DC or on a pick DC that is drawn, or records not in x order (looked at unless known). The parts of
// both DCs count.
inline bool RecordWindows(const CNodeDrawerDataArray& records, int count, bool inXOrder, CDC* pDC, CDC* pPickDC,
                          int reach, int neighbours, std::vector<std::pair<int, int>>& windows)
{
  windows.clear();
  const CMemDCEx* chart = AsSurface(pDC);
  const CMemDCEx* pick = pPickDC ? AsSurface(pPickDC) : nullptr;
  if (!chart || !chart->HasDrawLimit() || (pPickDC && (!pick || !pick->HasDrawLimit()))) return false;
  count = std::min(count, (int)records.GetSize());
  const CNodeDrawerData* data = records.GetData();
  for (int i = 1; i < count && !inXOrder; i++)
    if (data[i].m_iX < data[i - 1].m_iX) return false;
  const auto add = [&](const CArray<CRect, CRect&>& parts) {
    for (INT_PTR k = 0; k < parts.GetSize(); k++) {
      // A part's right edge, and a shape's far edge, count as reached (as MayTouch counts them).
      const int from = std::min(parts[k].left, parts[k].right) - reach - 1;
      const int to = std::max(parts[k].left, parts[k].right) + reach + 1;
      const auto before = [](const CNodeDrawerData& r, int x) { return r.m_iX < x; };
      const auto after = [](int x, const CNodeDrawerData& r) { return x < r.m_iX; };
      int first = (int)(std::lower_bound(data, data + count, from, before) - data);
      int last = (int)(std::upper_bound(data, data + count, to, after) - data) - 1;
      first = std::max(0, first - neighbours);
      last = std::min(count - 1, last + neighbours);
      if (first <= last) windows.emplace_back(first, last);
    }
  };
  add(chart->GetDrawLimit());
  if (pick) add(pick->GetDrawLimit());
  std::sort(windows.begin(), windows.end());
  size_t kept = 0;
  for (size_t i = 0; i < windows.size(); i++) {
    if (kept > 0 && windows[i].first <= windows[kept - 1].second + 1)
      windows[kept - 1].second = std::max(windows[kept - 1].second, windows[i].second);
    else
      windows[kept++] = windows[i];
  }
  windows.resize(kept);
  return true;
}

inline BOOL Polyline(CDC* pDC, const POINT* points, int count)
{
  if (CMemDCEx* mem = AsSurface(pDC)) {
    if (PolylineWithinLimit(mem, points, count)) return TRUE;
    return mem->Polyline(points, count);
  }
  if (count == 1) {
    const POINT twice[2] = {points[0], points[0]};
    return pDC->Polyline(twice, 2);
  }
  return count > 0 ? pDC->Polyline(points, count) : FALSE;
}

// The dots of a row (or column) from a to before b along it, one every step from a, at the place across; with a
// drawing limit only those within its parts, found from the parts (a dotted grid line crosses hundreds of bars of
// which a repaint may redraw a few), each where it is without the limit; all of them in one drawing step.
inline void DotLine(CDC* pDC, bool row, int a, int b, int across, int step, COLORREF clr)
{
  step = std::max(1, step);
  std::vector<POINT> dots;
  const auto add = [&](int from, int to) {
    for (int at = a + (from - a + step - 1) / step * step; at < to; at += step)
      dots.push_back(row ? POINT{at, across} : POINT{across, at});
  };
  CMemDCEx* mem = AsSurface(pDC);
  if (!mem || !mem->HasDrawLimit()) {
    add(a, b);
  } else {
    const CArray<CRect, CRect&>& parts = mem->GetDrawLimit();
    for (INT_PTR i = 0; i < parts.GetSize(); i++) {
      const CRect& part = parts[i];
      if (across < (row ? part.top : part.left) || across >= (row ? part.bottom : part.right)) continue;
      const int from = std::max(a, (int)(row ? part.left : part.top));
      const int to = std::min(b, (int)(row ? part.right : part.bottom));
      if (from < to) add(from, to);
    }
  }
  if (!dots.empty()) pDC->SetPixels(dots.data(), (int)dots.size(), clr);
}

inline void DotRow(CDC* pDC, int x0, int x1, int y, int step, COLORREF clr) { DotLine(pDC, true, x0, x1, y, step, clr); }

inline void DotColumn(CDC* pDC, int x, int y0, int y1, int step, COLORREF clr)
{
  DotLine(pDC, false, y0, y1, x, step, clr);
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
