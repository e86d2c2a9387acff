/*
 * Paints the user-drawn chart figures from anchor points in client pixels and, when the pick DC is
 * in pick mode, repeats their grabbable parts there so that a press can be matched to a line. The
 * geometry helpers at the top only compute coordinates; each figure calls them, then draws through
 * a CFigure, which sets up both DCs and restores them when it goes out of scope. Figures that can
 * refuse their input do so before the CFigure exists, so a refused figure leaves no partial
 * drawing. The regression, golden section, Fibonacci and high/low figures also consult the
 * region's nodes, axis or value mapping. Fibonacci numbers and mark images come from the shared
 * CSelfDrawState.
 */
#include "chart/SelfDrawFigures.h"

#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "chart/SelfDrawCurve.h"
#include "chart/SelfDrawTool.h"
#include "common/NumberFormat.h"
#include "controls/FaceInterface.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"

// Geometry ------------------------------------------------------------------------------------------------------

void ClipLineToRect(const CRect& rect, int x1, int y1, int x2, int y2, CPoint out[4])
{
  // The given points are the fallback: a line that meets no inset edge of the rectangle leaves all
  // four entries as set here, so callers that draw out[0] to out[1] then draw the plain segment.
  out[0] = CPoint(x1, y1);
  out[1] = CPoint(x2, y2);
  out[2] = out[0];
  out[3] = out[1];
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  // A zero dx would divide by zero below. Two identical points also land here and give a
  // full-height vertical; x1 itself is not tested against the rectangle.
  if (dx == 0) {
    out[0] = CPoint(x1, rect.top);
    out[1] = CPoint(x2, rect.bottom);
    return;
  }
  if (dy == 0) {
    out[0] = CPoint(rect.left, y1);
    out[1] = CPoint(rect.right, y2);
    return;
  }
  const float k = (float)dy / (float)dx;
  const float b = (float)y1 - (float)x1 * k;
  // Intersections with the edges pulled in by one pixel, because the test below treats right and
  // bottom as outside. For a rectangle 0,0,100,100 and the line (10,10)-(20,20), k is 1 and b is
  // 0, so the left edge gives (1,1) and the right edge (99,99).
  const CPoint candidates[4] = {
      CPoint(rect.left + 1, (int)(k * (float)(rect.left + 1) + b)),
      CPoint(rect.right - 1, (int)(k * (float)(rect.right - 1) + b)),
      CPoint((int)(((float)(rect.top + 1) - b) / k), rect.top + 1),
      CPoint((int)(((float)(rect.bottom - 1) - b) / k), rect.bottom - 1),
  };
  // Hits are packed from out[0] in the order left, right, top, bottom; a shallow line normally
  // fills the first two entries from left and right, a steep one from top and bottom.
  int n = 0;
  for (const CPoint& c : candidates)
    if (c.x >= rect.left && c.x < rect.right && c.y >= rect.top && c.y < rect.bottom) out[n++] = c;
}

namespace {
// ExtendRay on a point.
bool ExtendRayTo(int x1, int y1, CPoint& p, int nRightX)
{
  // Works on int copies and writes p back only on success, so after a refusal the caller still
  // holds the original point.
  int x = p.x;
  int y = p.y;
  if (!ExtendRay(x1, y1, x, y, nRightX)) return false;
  p = CPoint(x, y);
  return true;
}
}  // namespace

// Moves the second point along the ray until it reaches nRightX, or x = 0 when the ray runs
// leftwards. (10,10)-(20,30) with nRightX 100 has k 2 and b -10, so the end becomes (100,190); y
// is not clipped. Horizontal and vertical rays are refused with the point untouched, and callers
// must decide whether that means drawing nothing or keeping the short line.
BOOL ExtendRay(int x1, int y1, int& x2, int& y2, int nRightX)
{
  if (x2 == x1 || y2 == y1) return FALSE;
  const float k = (float)(y2 - y1) / (float)(x2 - x1);
  const float b = (float)y2 - (float)x2 * k;
  x2 = x2 > x1 ? nRightX : 0;
  y2 = (int)(k * (float)x2 + b);
  return TRUE;
}

// Gives a second point on the parallel to the base through (px,py), for callers that need only the
// direction, such as ClipLineToRect. With base (0,0)-(10,5) and point (20,40), k is 0.5 and the
// result is (40,50). The offset of 10 in the vertical and horizontal cases is arbitrary; any
// non-zero distance gives the same line.
void ParallelPoint(int x1, int y1, int x2, int y2, int px, int py, int& qx, int& qy)
{
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (dx == 0) {
    qx = px;
    qy = py + 10;
    return;
  }
  if (dy == 0) {
    qx = px + 10;
    qy = py;
    return;
  }
  const float k = (float)dy / (float)dx;
  qx = 2 * px;
  qy = (int)(k * (float)(2 * px) + ((float)py - k * (float)px));
}

// Builds the parallel through (px,py) that covers the same y range as the base. px and py are both
// input and output: the point slides along the parallel to the height y1, and (ex,ey) is the end
// at height y2. Base (10,10)-(30,50) with point (50,30) has k 2 and h -70, which gives
// (40,10)-(60,50).
void ParallelSegment(int x1, int y1, int x2, int y2, int& px, int& py, int& ex, int& ey)
{
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  // For a vertical base the parallel keeps px and borrows both heights; this also takes two
  // identical base points, which would otherwise divide by zero.
  if (dx == 0) {
    py = y1;
    ex = px;
    ey = y2;
    return;
  }
  if (dy == 0) {
    // A horizontal base has no y range: the parallel runs through the point over the base's x range.
    px = x1;
    ex = x2;
    ey = py;
    return;
  }
  const float k = (float)dy / (float)dx;
  const float h = (float)py - (float)px * k;
  px = (int)(((float)y1 - h) / k);
  py = y1;
  ex = (int)(((float)y2 - h) / k);
  ey = y2;
}

// Adds to ParallelSegment a second parallel at the same distance on the other side of the base,
// from (mx,my) to (nx,ny). px and py are overwritten, so callers that still need the original
// point must keep a copy.
void ParallelSegmentPair(int x1, int y1, int x2, int y2, int& px, int& py, int& ex, int& ey, int& mx, int& my,
                         int& nx, int& ny)
{
  // Identical base points are kept out of this branch on purpose; they have no direction and go
  // through the vertical case of ParallelSegment instead.
  if (y1 == y2 && x1 != x2) {
    // The mirror of a parallel to a horizontal base lies as far below the base as the parallel above it.
    const int through = py;
    ParallelSegment(x1, y1, x2, y2, px, py, ex, ey);
    mx = x1;
    // With the base at y 100 and the point at 80, the mirror runs at 120.
    my = 2 * y1 - through;
    ParallelSegment(x1, y1, x2, y2, mx, my, nx, ny);
    return;
  }
  ParallelSegment(x1, y1, x2, y2, px, py, ex, ey);
  // Relies on the call above having moved (px,py) to the height y1, so that px can be reflected
  // about x1 at that height. With base (10,10)-(30,50) and px now 40, mx is -20 and the mirror
  // runs (-20,10)-(0,50), 30 pixels left of the base where the first parallel is 30 right.
  mx = 2 * x1 - px;
  my = y1;
  ParallelSegment(x1, y1, x2, y2, mx, my, nx, ny);
}

// The counterpart of ParallelSegment that keeps the base's x range instead of its y range: ya and
// yb are the heights of the parallel at x1 and x2. Base (0,10)-(10,30) with point (5,50) has k 2
// and h 40, so ya is 40 and yb is 60. A vertical base returns FALSE and leaves both untouched.
BOOL ParallelYAtEnds(int x1, int y1, int x2, int y2, int px, int py, int& ya, int& yb)
{
  if (x1 == x2) return FALSE;
  if (y1 == y2) {
    ya = yb = py;
    return TRUE;
  }
  const float k = (float)(y2 - y1) / (float)(x2 - x1);
  const float h = (float)py - k * (float)px;
  ya = (int)(k * (float)x1 + h);
  yb = (int)(h + k * (float)x2);
  return TRUE;
}

// Right and bottom edges count as inside here, unlike the half-open test in ClipLineToRect, so a
// level lying exactly on the plot's bottom edge is still drawn.
BOOL IsPointInRectInclusive(int x, int y, const CRect& rect)
{
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// Fits the closes of nodes lo..hi by least squares against the node index and returns the fit's
// client y at both ends, plus the bars with the highest high and lowest low. Note the order of the
// parameters: hi comes before lo, and both are inclusive. At least two nodes are needed, and the
// whole range must exist.
BOOL CalcRegression(CChartRegion* pRegion, int hi, int lo, int& yLo, int& yHi, int& maxIndex, int& yMax,
                    int& minIndex, int& yMin)
{
  CChartCurve* curve = pRegion ? pRegion->GetMainCurve() : nullptr;
  CNodeSequence* nodes = curve ? curve->GetNodes() : nullptr;
  if (!nodes || lo >= hi || hi >= nodes->GetSize() || lo < 0) return FALSE;
  float sumX = 0.0f;
  float sumY = 0.0f;
  float highest = FLT_MIN;
  float lowest = FLT_MAX;
  // An index still at -1 on return means no extreme was found; its y output is then not written,
  // so callers must test the index before using it.
  maxIndex = minIndex = -1;
  CNodeData node;
  int last = lo - 1;
  for (int i = lo; i <= hi; i++) {
    sumX += (float)i;
    if (!nodes->GetAt(i, node)) break;
    last = i;
    sumY += node.m_fClose;
    // The strict comparison keeps the earliest bar when several share the same high; the low below
    // works the same way.
    if (node.m_fHigh > highest) {
      highest = node.m_fHigh;
      maxIndex = i;
    }
    if (node.m_fLow < lowest) {
      lowest = node.m_fLow;
      minIndex = i;
    }
  }
  // A node that could not be read stopped the loop early. The sums would then not match n, so the
  // whole fit is refused.
  if (last < hi) return FALSE;
  const float n = (float)(hi - lo + 1);
  const float meanX = sumX / n;
  const float meanY = sumY / n;
  // The mean of the closes need not be subtracted, because the deviations d add up to zero. Closes
  // 10, 12, 14 at indexes 4, 5, 6 give sxy 4 and sxx 2, hence slope 2 and intercept 12 - 2 * 5 =
  // 2; the fit is 10 at index 4 and 14 at index 6.
  float sxy = 0.0f;
  float sxx = 0.0f;
  for (int i = lo; i <= hi; i++) {
    nodes->GetAt(i, node);
    const float d = (float)i - meanX;
    sxy += d * node.m_fClose;
    sxx += d * d;
  }
  const float slope = sxx != 0.0f ? sxy / sxx : 0.0f;
  const float intercept = meanY - slope * meanX;
  // The axis pins values beyond its range to the plot's edge; a fit runs on past it (the region's clip cuts it),
  // so values outside the range are carried on along the axis's scale.
  float axisLo = 0.0f;
  float axisHi = 0.0f;
  int yAxisLo = 0;
  int yAxisHi = 0;
  // Both ends of the axis must map to a y and must differ, since their difference is the divisor
  // below. Otherwise each value goes through ValueToYNoClip.
  const bool scaled = curve->GetAxisRange(axisLo, axisHi) && axisHi != axisLo &&
                      curve->ValueToY(axisLo, yAxisLo, FALSE) && curve->ValueToY(axisHi, yAxisHi, FALSE);
  // Converts a value to client y. If the axis 10..20 maps to region y 200..100, the value 25 gives
  // 200 + 15 * -100 / 10 = 50, above the top of the axis. Taking the min and max of the two ends
  // keeps the test valid for an axis given in descending order. Every result passes through
  // RegionToClientY, because the curve works in region coordinates.
  auto toY = [&](float value, int& y) {
    int ry = -1;
    const bool outside = value < std::min(axisLo, axisHi) || value > std::max(axisLo, axisHi);
    if (scaled && outside)
      ry = yAxisLo + (int)std::lround((double)(value - axisLo) * (double)(yAxisHi - yAxisLo) / (double)(axisHi - axisLo));
    else
      curve->ValueToYNoClip(value, ry);
    pRegion->RegionToClientY(ry);
    y = ry;
  };
  toY(intercept + slope * (float)lo, yLo);
  toY(intercept + slope * (float)hi, yHi);
  if (maxIndex >= 0) toY(highest, yMax);
  if (minIndex >= 0) toY(lowest, yMin);
  return TRUE;
}

// Drawing support -----------------------------------------------------------------------------------------------

namespace {

// COLORREF holds blue in its high byte, so this is pure blue, the same value a new T_SelfDrawData
// starts with.
constexpr COLORREF kLineDefault = 0xFF0000;
constexpr COLORREF kNoteDefault = 0xFFFFFF;

// Every step-th pixel of a line and its last point: the memory DC's dotted line, or the same by hand.
void DotLine(CDC* pDC, int x1, int y1, int x2, int y2, int nStep, COLORREF clr)
{
  if (auto* mem = dynamic_cast<CMemDCEx*>(pDC)) {
    mem->DrawDotLine(x1, y1, x2, y2, nStep, clr);
    return;
  }
  // Counting along the longer side keeps neighbouring positions at most one pixel apart.
  // (0,0)-(10,5) with step 3 sets (0,0), (3,1), (6,3), (9,4) and then the end point. For two
  // identical points n is 0, so the loop with its division is skipped and only the last SetPixel
  // runs. The lower bound of 1 on the step keeps the loop advancing.
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i < n; i += std::max(nStep, 1))
    pDC->SetPixel(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n, clr);
  pDC->SetPixel(x2, y2, clr);
}

// The state one figure draws with: its pen, text colour and transparent background on the chart DC, and the pick
// pen and brush of its line on the pick DC; all restored at the end.
class CFigure
{
public:
  // pRegion and pDC must be valid, while pLine and pPickDC may be null. KFigureDefault asks for
  // clrDefault; any other colour is cut to its low 24 bits.
  CFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, COLORREF clr, COLORREF clrDefault,
          int nPickWidth)
      : m_pRegion(pRegion),
        m_pDC(pDC),
        m_clr(clr == KFigureDefault ? clrDefault : (clr & 0xFFFFFFu)),
        m_pen(PS_SOLID, 1, m_clr)
  {
    m_bSelected = pLine && pLine->IsSelected();
    auto* pick = dynamic_cast<CMemDCEx*>(pPickDC);
    // Picking needs a line with draw data and a memory DC that is in pick mode. Otherwise m_pPick
    // stays null, and that null is what switches off every pick output in this class.
    if (pLine && pLine->GetDrawData() && pick && pick->IsPickMode()) {
      m_pPick = pick;
      m_pPick->BeginPickDraw(pLine, nPickWidth);
    }
    m_pOldPen = m_pDC->SelectObject(&m_pen);
    m_clrOldText = m_pDC->SetTextColor(m_clr);
    m_iOldBkMode = m_pDC->SetBkMode(TRANSPARENT);
    m_plot = pRegion->GetPlotRect();
  }
  // Runs before the members are destroyed, so m_pen is out of the DC by the time its GDI object is
  // deleted. EndPickDraw is called only if BeginPickDraw was.
  ~CFigure()
  {
    if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
    m_pDC->SetBkMode(m_iOldBkMode);
    m_pDC->SetTextColor(m_clrOldText);
    m_pDC->SelectObject(m_pOldPen);
    if (m_pPick) m_pPick->EndPickDraw();
  }
  CFigure(const CFigure&) = delete;
  CFigure& operator=(const CFigure&) = delete;

  COLORREF Colour() const { return m_clr; }
  const CRect& Plot() const { return m_plot; }
  CDC* DC() const { return m_pDC; }
  // Null outside pick mode, so figures also use it as the test for whether a pick pass is under
  // way.
  CMemDCEx* Pick() const { return m_pPick; }
  BOOL Selected() const { return m_bSelected; }

  // Helper lines pass pickable as false, which keeps them visible without letting a press on them
  // grab the figure.
  void Line(CPoint a, CPoint b, bool pickable)
  {
    m_pDC->MoveTo(a);
    m_pDC->LineTo(b);
    if (pickable && m_pPick) {
      m_pPick->MoveTo(a);
      m_pPick->LineTo(b);
    }
  }
  // Dots go to the chart DC alone, so dotted lines cannot be grabbed.
  void Dots(CPoint a, CPoint b, int nStep) { DotLine(m_pDC, a.x, a.y, b.x, b.y, nStep, m_clr); }
  // The pickable flag matters only for solid lines; the dotted form ignores it.
  void HorizontalAcross(int y, bool solid, bool pickable)
  {
    if (solid)
      Line(CPoint(m_plot.left, y), CPoint(m_plot.right, y), pickable);
    else
      Dots(CPoint(m_plot.left, y), CPoint(m_plot.right, y), 3);
  }
  // The 7 x 7 square of an anchor: on the chart while selected, always into the pick buffer.
  void Handle(CPoint p)
  {
    // The far sides are +4 because right and bottom are exclusive: around x 50 the square covers
    // pixels 47 to 53.
    const CRect square(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    if (m_bSelected) m_pDC->FillSolidRect(&square, m_clr);
    if (m_pPick) m_pPick->FillSolidPicked(square, m_clr);
  }
  void PickFill(const CRect& rect)
  {
    if (m_pPick) m_pPick->FillSolidPicked(rect, m_clr);
  }
  // A one-pixel outline in clr, the pen of the figure put back afterwards.
  void Outline(const CRect& rect, COLORREF clr)
  {
    // The null brush leaves the inside of the rectangle unpainted. The local pen has to be
    // deselected before the function ends and destroys it.
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = m_pDC->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(m_pDC->SelectStockObject(NULL_BRUSH));
    m_pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    m_pDC->SelectObject(oldBrush);
    m_pDC->SelectObject(old);
  }
  void Text(const CString& text, CRect rect, UINT nFormat) { m_pDC->DrawText(text, &rect, nFormat); }
  void SelectFont(CFont* pFont)
  {
    if (!pFont) return;
    CFont* old = m_pDC->SelectObject(pFont);
    // Only the first replaced font is remembered, so even after several calls the destructor puts
    // back the font the DC had before the figure.
    if (!m_pOldFont) m_pOldFont = old;
  }

private:
  CChartRegion* m_pRegion;
  CDC* m_pDC;
  CMemDCEx* m_pPick = nullptr;
  // Must stay declared before m_pen: members are initialised in declaration order, and the pen is
  // created from this colour.
  COLORREF m_clr;
  CPen m_pen;
  CPen* m_pOldPen = nullptr;
  CFont* m_pOldFont = nullptr;
  COLORREF m_clrOldText = 0;
  int m_iOldBkMode = TRANSPARENT;
  BOOL m_bSelected = FALSE;
  CRect m_plot;
};

// Rays run to the edge of the whole region, which is not the same rectangle as the plot used by
// the clipped lines.
int RegionRight(CChartRegion* pRegion) { return pRegion->GetRect().right; }

CFont* ViewFont(CChartRegion* pRegion, int nIndex) { return ChartViewFont(pRegion->GetView(), nIndex); }

// DrawText honours DT_BOTTOM only together with DT_SINGLELINE; the pair makes a label sit on the
// lower edge of its box, just above its line.
constexpr UINT kLevelLabel = DT_LEFT | DT_BOTTOM | DT_SINGLELINE;

}  // namespace

// Line and channel figures --------------------------------------------------------------------------------------

void DrawSegmentFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, CPoint p1, CPoint p2,
                       COLORREF clr)
{
  // The last argument is the pen width for the pick buffer, separate from the one-pixel pen used
  // on the chart. Handles are drawn after the line so that they lie on top of its ends.
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  f.Line(p1, p2, true);
  f.Handle(p1);
  f.Handle(p2);
}

void DrawStraightLineFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, CPoint p1,
                            CPoint p2, COLORREF clr)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  CPoint out[4];
  // Only the first two results are used. The handles stay on the real anchors, not on the clipped
  // ends.
  ClipLineToRect(f.Plot(), p1.x, p1.y, p2.x, p2.y, out);
  f.Line(out[0], out[1], true);
  f.Handle(p1);
  f.Handle(p2);
}

void DrawOneClickLine(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int nTool, CPoint p,
                      COLORREF clr)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  // One click gives one anchor, so a neighbour one pixel away supplies the direction. The case
  // numbers are the values of SDT_Up45, SDT_Down45 and SDT_Vertical, and the default serves the
  // horizontal line. Client y grows downwards, so "up" subtracts: from (50,60) tool 16 takes
  // (51,59).
  CPoint second = p;
  switch (nTool) {
    case 16: second = CPoint(p.x + 1, p.y - 1); break;
    case 17: second = CPoint(p.x + 1, p.y + 1); break;
    case 18: second = CPoint(p.x, p.y - 1); break;
    default: second = CPoint(p.x - 1, p.y); break;
  }
  CPoint out[4];
  ClipLineToRect(f.Plot(), p.x, p.y, second.x, second.y, out);
  f.Line(out[0], out[1], true);
  f.Handle(p);
}

void DrawPriceChannel(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                      int y2, int x3, int y3, COLORREF clr)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  CPoint out[4];
  ClipLineToRect(f.Plot(), x1, y1, x2, y2, out);
  f.Line(out[0], out[1], true);
  int qx = 0;
  int qy = 0;
  // The third anchor fixes only the offset of the second line; its direction comes from the first
  // two anchors, and both lines are carried across the plot.
  ParallelPoint(x1, y1, x2, y2, x3, y3, qx, qy);
  ClipLineToRect(f.Plot(), x3, y3, qx, qy, out);
  f.Line(out[0], out[1], true);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
  f.Handle(CPoint(x3, y3));
}

void DrawParallelLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                       int y2, int x3, int y3, COLORREF clr)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  f.Line(CPoint(x1, y1), CPoint(x2, y2), true);
  // Copies, because ParallelSegmentPair slides the point to the height of the first anchor, while
  // the third handle must stay where the user put it.
  int px = x3;
  int py = y3;
  int ex = 0, ey = 0, mx = 0, my = 0, nx = 0, ny = 0;
  ParallelSegmentPair(x1, y1, x2, y2, px, py, ex, ey, mx, my, nx, ny);
  f.Line(CPoint(px, py), CPoint(ex, ey), true);
  f.Line(CPoint(mx, my), CPoint(nx, ny), true);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
  f.Handle(CPoint(x3, y3));
}

void DrawArcTool(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2, int y2,
                 COLORREF clr)
{
  if (!pRegion->GetMainCurve()) return;
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (dx == 0 || dy == 0) return;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  CRect bound;
  CPoint end;
  // Draws half an ellipse from the first anchor through the second. Arc runs counter-clockwise by
  // default, so the signs of dx and dy decide which box makes it pass the second anchor. Equal
  // signs centre the ellipse at (x2,y1): (10,10) and (30,20) give the box (10,0,50,20), from
  // (10,10) under the centre through (30,20) to (50,10). Opposite signs centre it at (x1,y2), and
  // the half runs vertically.
  if ((dx > 0) == (dy > 0)) {
    bound = CRect(x1, y1 - dy, 2 * x2 - x1, y2);
    end = CPoint(2 * x2 - x1, y1);
  } else {
    bound = CRect(x1 - dx, 2 * y2 - y1, x2, y1);
    end = CPoint(x1, 2 * y2 - y1);
  }
  // A drag to the left or upwards yields swapped edges, which this puts in order. The start and
  // end points do not depend on the order of the edges.
  bound.NormalizeRect();
  const CPoint start(x1, y1);
  pDC->Arc(&bound, start, end);
  if (f.Pick()) f.Pick()->Arc(&bound, start, end);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

void DrawRectangleTool(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                       int y2, COLORREF clr)
{
  if (!pRegion->GetMainCurve()) return;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  // The anchors may be any two opposite corners; the frame needs them sorted, while the handles
  // below keep the anchors as given.
  const CRect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  if (auto* mem = dynamic_cast<CMemDCEx*>(pDC))
    mem->DrawFrame(r.left, r.top, r.right, r.bottom);
  else
    f.Outline(r, f.Colour());
  if (f.Pick()) f.Pick()->DrawFrame(r.left, r.top, r.right, r.bottom);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

void DrawSpeedResistance(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1,
                         int x2, int y2, COLORREF clr)
{
  // The rays fan out to the right only, so a second anchor that is not right of the first draws
  // nothing.
  if (x1 >= x2) return;
  // A signed third of the height. From y1 100 to y2 40, t is -20, and the rays aim at 40, 60 and
  // 80 at x2: the full rise, two thirds of it and one third.
  const int t = (y2 - y1) / 3;
  CPoint targets[3] = {CPoint(x2, y2), CPoint(x2, y2 - t), CPoint(x2, y2 - 2 * t)};
  // One ray that ExtendRay refuses drops the whole figure; this happens when both anchors share
  // the same height.
  for (CPoint& p : targets)
    if (!ExtendRayTo(x1, y1, p, RegionRight(pRegion))) return;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  const CPoint from(x1, y1);
  f.Line(from, targets[0], true);
  f.Dots(from, targets[1], 3);
  f.Dots(from, targets[2], 3);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

void DrawGannFan(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2, int y2,
                 COLORREF clr)
{
  if (x1 >= x2) return;
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  struct Ray
  {
    const wchar_t* label;
    CPoint target;
  };
  // In the labels n:1 the rise is divided by n at the full run, in 1:n the run is divided by n at
  // the full rise. The first entry is the diagonal through both anchors and must stay first,
  // because it alone is drawn solid and pickable.
  Ray rays[9] = {
      {L"1:1", CPoint(x2, y2)},          {L"2:1", CPoint(x2, y1 + dy / 2)}, {L"3:1", CPoint(x2, y1 + dy / 3)},
      {L"4:1", CPoint(x2, y1 + dy / 4)}, {L"8:1", CPoint(x2, y1 + dy / 8)}, {L"1:2", CPoint(x1 + dx / 2, y2)},
      {L"1:3", CPoint(x1 + dx / 3, y2)}, {L"1:4", CPoint(x1 + dx / 4, y2)}, {L"1:8", CPoint(x1 + dx / 8, y2)},
  };
  CRect labels[9];
  CPoint ends[9];
  for (int i = 0; i < 9; i++) {
    const CPoint t = rays[i].target;
    // Labels are placed beside the unextended targets, so they stay near the second anchor and do
    // not follow the rays to the region's edge.
    labels[i] = CRect(t.x + 1, t.y - 20, t.x + 40, t.y - 1);
    ends[i] = t;
    // The divisions are integer, so with less than 8 pixels of rise or run an eighth becomes 0,
    // its ray is flat or vertical, and no part of the fan is drawn.
    if (!ExtendRayTo(x1, y1, ends[i], RegionRight(pRegion))) return;
  }
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  const CPoint from(x1, y1);
  const CRect& whole = pRegion->GetRect();
  f.Line(from, ends[0], true);
  // The two axes through the first anchor are helpers and not pickable. The vertical one runs
  // towards the side of the second anchor, to the region's bottom or to y 0.
  f.Line(from, CPoint(RegionRight(pRegion), y1), false);
  f.Line(from, CPoint(x1, y2 > y1 ? whole.bottom : 0), false);
  for (int i = 1; i < 9; i++) f.Dots(from, ends[i], 3);
  for (int i = 0; i < 9; i++) f.Text(rays[i].label, labels[i], kLevelLabel);
  f.Text(L"0", CRect(x1 - 20, y1 - 20, x1 - 1, y1 - 1), DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  f.Text(L"X", CRect(x2, y1 - 20, x2 + 40, y1 - 1), kLevelLabel);
  f.Text(L"Y", CRect(x1 - 20, y2 - 20, x1 - 1, y2 - 1), DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

// Level figures -------------------------------------------------------------------------------------------------

namespace {

// One level line: its share of the way from the first anchor's height to the second's, and the
// text printed above it.
struct T_Level
{
  double ratio;
  const wchar_t* label;
};

// Shared by the percent and band tools. The two anchor heights become solid, pickable lines across
// the plot; the levels between them are dotted and only visible. The x of the anchors matters for
// the handles alone.
void DrawLevels(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2, int y2,
                COLORREF clr, const T_Level* levels, int count)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  f.HorizontalAcross(y1, true, true);
  f.HorizontalAcross(y2, true, true);
  const CRect& plot = f.Plot();
  for (int i = 0; i < count; i++) {
    // The signed height makes either drawing direction work: from 200 to 100 the 25% level has
    // offset -25 and lies at 175.
    const int off = (int)((double)(y2 - y1) * levels[i].ratio);
    const int y = y1 + off;
    f.HorizontalAcross(y, false, false);
    f.Text(levels[i].label, CRect(plot.left + 1, y - 20, plot.left + 80, y - 1), kLevelLabel);
  }
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

}  // namespace

void DrawPercentLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                      int y2, COLORREF clr)
{
  // The 33% level uses 0.33, not an exact third: over 250 pixels it falls at 82, where a third
  // would be at 83.
  static const T_Level kLevels[3] = {{0.25, L"25%"}, {0.33, L"33%"}, {0.5, L"50%"}};
  DrawLevels(pRegion, pLine, pDC, pPickDC, x1, y1, x2, y2, clr, kLevels, 3);
}

void DrawBandLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                   int y2, COLORREF clr)
{
  // The levels are eighths of the height, so over 80 pixels they lie 10 apart.
  static const T_Level kLevels[7] = {{0.125, L"12.5%"}, {0.25, L"25%"},   {0.375, L"37.5%"}, {0.5, L"50%"},
                                     {0.625, L"62.5%"}, {0.75, L"75%"},   {0.875, L"87.5%"}};
  DrawLevels(pRegion, pLine, pDC, pPickDC, x1, y1, x2, y2, clr, kLevels, 7);
}

namespace {

// The golden section from two client points. With bPreview the level lines are drawn wherever they fall and
// every label shows the value at its line's height; otherwise levels outside the plot are left out and the labels
// show the anchor values and the levels computed from them.
void DrawGoldenFigure(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                      int y2, float value1, float value2, COLORREF clr, bool bPreview)
{
  // The labels are format strings: a doubled percent sign prints one, and each takes a single
  // double, the price.
  static const struct
  {
    double ratio;
    const wchar_t* format;
  } kLevels[7] = {{0.236, L"23.6%% [%.2f]"}, {0.382, L"38.2%% [%.2f]"}, {0.5, L"50.0%% [%.2f]"},
                  {0.618, L"61.8%% [%.2f]"}, {1.618, L"161.8%% [%.2f]"}, {2.618, L"261.8%% [%.2f]"},
                  {4.236, L"423.6%% [%.2f]"}};
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  CFont faceFont;
  if (CreateStoreFaceFont(ESFSmall, faceFont))
    f.SelectFont(&faceFont);
  else
    f.SelectFont(ViewFont(pRegion, 1));
  const CRect& plot = f.Plot();
  // During a preview the price is read back from the pixel height, which needs region coordinates,
  // hence the conversion. The fallback remains if PointToNodeValue leaves the value unset.
  auto valueAt = [&](int y, float fallback) {
    if (!bPreview) return fallback;
    int64_t id = 0;
    float value = fallback;
    int rx = plot.left;
    int ry = y;
    pRegion->ClientToRegionX(rx);
    pRegion->ClientToRegionY(ry);
    pRegion->PointToNodeValue(rx, ry, id, value);
    return value;
  };
  auto label = [&](int y, const wchar_t* format, float value) {
    CString text;
    text.Format(format, (double)value);
    f.Text(text, CRect(plot.left + 1, y - 20, plot.right, y - 1), kLevelLabel);
  };
  // 0% belongs to the anchor further right and 100% to the other; when both share an x, 0% goes to
  // the first. Drawn rightwards from price 10 at y 200 to price 20 at y 100, the 61.8% level is 20
  // - 6.18 = 13.82 at y 161.
  const bool rightward = x1 < x2;
  f.HorizontalAcross(y1, true, true);
  label(y1, rightward ? L"100.0%%  [%.2f]" : L"00.0%%  [%.2f]", valueAt(y1, value1));
  f.HorizontalAcross(y2, true, true);
  label(y2, rightward ? L"00.0%% [%.2f]" : L"100.0%% [%.2f]", valueAt(y2, value2));
  for (const auto& level : kLevels) {
    // d is a bare distance, so the comparisons below choose its sign: always from the 0% anchor
    // towards the 100% one. Ratios above 1 carry on past the 100% anchor, as 161.8% does to 3.82
    // in a move from 10 to 20.
    const float d = std::fabs((value2 - value1) * (float)level.ratio);
    float value;
    if (rightward)
      value = value2 > value1 ? value2 - d : value2 + d;
    else
      value = value1 <= value2 ? value1 + d : value1 - d;
    const int off = (int)((double)(y2 - y1) * level.ratio);
    const int y = rightward ? y2 - off : y1 + off;
    if (!bPreview && !IsPointInRectInclusive(plot.left, y, plot)) continue;
    f.HorizontalAcross(y, true, false);
    label(y, level.format, valueAt(y, value));
  }
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

}  // namespace

void DrawGoldenSection(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int64_t id1,
                       float value1, int64_t id2, float value2, COLORREF clr)
{
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // If either anchor cannot be placed on the chart, nothing is drawn. The points arrive in region
  // coordinates, while the figure needs client ones.
  if (!pRegion->NodeValueToPoint(id1, value1, x1, y1) || !pRegion->NodeValueToPoint(id2, value2, x2, y2)) return;
  pRegion->RegionToClientX(x1);
  pRegion->RegionToClientY(y1);
  pRegion->RegionToClientX(x2);
  pRegion->RegionToClientY(y2);
  DrawGoldenFigure(pRegion, pLine, pDC, pPickDC, x1, y1, x2, y2, value1, value2, clr, false);
}

void DrawGoldenSectionPreview(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1,
                              int x2, int y2, COLORREF clr)
{
  // The zeros only fill the value parameters, since preview labels take their prices from the line
  // heights.
  DrawGoldenFigure(pRegion, pLine, pDC, pPickDC, x1, y1, x2, y2, 0.0f, 0.0f, clr, true);
}

// Draws the fit over the bars between the two anchors, for the three regression tools. The heights
// y1 and y2 place only the handles; the lines take their heights from CalcRegression and their
// horizontal extent from x1 and x2.
void DrawRegression(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int nTool, int x1, int y1,
                    int x2, int y2, int64_t id1, int64_t id2, COLORREF clr)
{
  CChartCurve* curve = pRegion->GetMainCurve();
  CNodeSequence* nodes = curve ? curve->GetNodes() : nullptr;
  if (!nodes) return;
  int i1 = -1;
  int i2 = -1;
  if (!nodes->LookupNearestId(id1, i1) || !nodes->LookupNearestId(id2, i2)) return;
  const int lo = std::min(i1, i2);
  const int hi = std::max(i1, i2);
  // At least three bars are required, one more than CalcRegression itself demands.
  if (hi - lo < 2) return;
  int yLo = 0, yHi = 0, maxIndex = -1, yMax = 0, minIndex = -1, yMin = 0;
  if (!CalcRegression(pRegion, hi, lo, yLo, yHi, maxIndex, yMax, minIndex, yMin)) return;
  // CalcRegression reports by bar order, the figure works by anchor order. With the first anchor
  // on index 30 and the second on 10, lo is 10, so the first anchor takes yHi.
  const int fy1 = i1 == lo ? yLo : yHi;
  const int fy2 = i2 == lo ? yLo : yHi;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  const CRect& plot = f.Plot();
  auto segment = [&](int ya, int yb) {
    CPoint a(x1, ya);
    CPoint b(x2, yb);
    // The result is ignored on purpose: a perfectly flat fit is refused by ExtendRay, leaves b as
    // it was and is drawn unextended.
    if (nTool == SDT_ExtendedRegression) ExtendRayTo(a.x, a.y, b, RegionRight(pRegion));
    f.Line(a, b, true);
  };
  segment(fy1, fy2);
  if (nTool != SDT_LinearRegression) {
    int xMax = 0;
    int xMin = 0;
    if (maxIndex >= 0 && minIndex >= 0 && curve->NodeIndexToX(maxIndex, xMax) && curve->NodeIndexToX(minIndex, xMin)) {
      pRegion->RegionToClientX(xMax);
      pRegion->RegionToClientX(xMin);
      int la = 0, lb = 0, ua = 0, ub = 0;
      // The channel lines are parallels through the lowest low and the highest high, not through
      // the bars furthest from the fit, so on a sloping fit another bar can reach outside them.
      if (ParallelYAtEnds(x1, fy1, x2, fy2, xMin, yMin, la, lb)) segment(la, lb);
      if (ParallelYAtEnds(x1, fy1, x2, fy2, xMax, yMax, ua, ub)) segment(ua, ub);
      auto mark = [&](int x, int y) {
        const CRect square(x - 2, y - 2, x + 2, y + 2);
        // The marks on the two extreme bars have a fixed colour, whatever the line's own colour
        // is.
        pDC->FillSolidRect(&square, 0xFFFF00);
        f.PickFill(square);
      };
      mark(xMax, yMax);
      mark(xMin, yMin);
    }
  }
  if (clr == KFigureDefault || f.Selected()) {
    f.Dots(CPoint(x1, plot.top), CPoint(x1, plot.bottom), 3);
    f.Dots(CPoint(x2, plot.top), CPoint(x2, plot.bottom), 3);
  }
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

void DrawPeriodLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x1, int y1, int x2,
                     int y2, COLORREF clr)
{
  const auto& axis = pRegion->GetXAxisNodes();
  // The width of the first axis node stands for all bars; without nodes or with no width there is
  // no period to draw.
  const float w = axis.GetSize() > 0 ? axis[0].m_fPixelWidth : 0.0f;
  if (x2 - x1 < 2 || w <= 0.0f) return;
  // The distance is rounded to whole bars: 30 pixels at 8 per bar is 3.75, so the period is 4 bars
  // or 32 pixels. The second line may therefore stand slightly beside the second anchor.
  const int n = (int)((float)(x2 - x1) / w + 0.5f);
  if (n < 1) return;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  const CRect& plot = f.Plot();
  // The position is kept as a float so that fractions of a bar's width add up instead of being
  // lost at every step.
  float x = (float)x1;
  for (;;) {
    const int xi = (int)x;
    if (xi == x1)
      f.Line(CPoint(xi, plot.top), CPoint(xi, plot.bottom), true);
    else
      f.Dots(CPoint(xi, plot.top), CPoint(xi, plot.bottom), 4);
    // Tested after drawing, so the loop ends with the first line at or past the plot's right edge.
    // n is at least 1 and w is positive, so x keeps growing.
    if (xi >= plot.right) break;
    x += (float)n * w;
  }
  f.Handle(CPoint(x1, y1));
  f.Handle(CPoint(x2, y2));
}

void DrawFibonacciLines(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y,
                        COLORREF clr)
{
  CChartCurve* curve = pRegion->GetMainCurve();
  const auto& axis = pRegion->GetXAxisNodes();
  if (!curve || axis.GetSize() == 0) return;
  const float w = axis[0].m_fPixelWidth;
  if (!(w > 0.0f)) return;
  // The lines end at the last axis node, or at the last bar of the curve when it has more than one
  // node and that bar can be placed.
  int endX = axis[axis.GetSize() - 1].m_iEndPixel;
  CNodeSequence* nodes = curve->GetNodes();
  int lastX = 0;
  if (nodes && nodes->GetSize() > 1 && curve->NodeIndexToX(nodes->GetSize() - 1, lastX)) {
    pRegion->RegionToClientX(lastX);
    endX = lastX;
  }
  CSelfDrawState& state = CSelfDrawState::Instance();
  // The sequence position lives in the shared state, so each drawing must restart it; otherwise
  // the numbers would continue from the previous one.
  state.FibonacciReset();
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 2);
  const CRect& plot = f.Plot();
  int last = -1;
  // The numbers grow past any plot width long before they could overflow.
  for (int guard = 0; guard < 46; guard++) {
    const int number = state.FibonacciNext();
    // A number is a count of bars from the anchor: 5 at 6 pixels per bar lies 30 pixels to the
    // right.
    const int xi = x + RoundHalfUp((float)number * w);
    if (xi >= plot.right || xi >= endX) break;
    // A repeated number, or bars so narrow that two numbers round to the same pixel, would print
    // one label over another.
    if (xi == last) continue;
    last = xi;
    if (xi == x)
      f.Line(CPoint(xi, plot.top), CPoint(xi, plot.bottom), true);
    else
      f.Dots(CPoint(xi, plot.top), CPoint(xi, plot.bottom), 4);
    CString text;
    text.Format(L"%d", number);
    f.Text(text, CRect(xi + 1, plot.top + 1, xi + 40, plot.top + 20), DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  f.Handle(CPoint(x, y));
}

// Marks ---------------------------------------------------------------------------------------------------------

void DrawUpDownMark(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y, BOOL bUp)
{
  // Without the image list nothing is painted here, but the box below still goes into the pick
  // buffer, so the mark can be grabbed.
  if (CImageList* images = CSelfDrawState::Instance().GetMarkImages())
    images->Draw(pDC, bUp ? 1 : 3, CPoint(x - 8, y - 8), ILD_TRANSPARENT);
  CFigure f(pRegion, pLine, pDC, pPickDC, 0xFFFFFF, 0xFFFFFF, 1);
  const CRect box(x - 8, y - 8, x + 9, y + 9);
  f.PickFill(box);
  // The selection outline appears only while a pick pass is running.
  if (f.Pick() && f.Selected()) f.Outline(box, 0xFFFFFF);
}

void DrawTextNoteAt(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int x, int y,
                    const CString& text, COLORREF clr)
{
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kNoteDefault, 1);
  // The font has to be selected before GetTextExtent, because the box is measured with the DC's
  // current font.
  f.SelectFont(ViewFont(pRegion, 3));
  const CSize size = pDC->GetTextExtent(text);
  const CRect box(x, y, x + size.cx + 1, y + size.cy + 1);
  f.Text(text, box, DT_VCENTER | DT_SINGLELINE);
  // The whole box is filled in the pick buffer, so a press between the letters also grabs the
  // note.
  f.PickFill(box);
  if (f.Pick() && f.Selected()) f.Outline(box, 0xFFFFFF);
}

void DrawHighLowMark(CChartRegion* pRegion, CSelfDrawCurve* pLine, CDC* pDC, CDC* pPickDC, int64_t id, BOOL bHigh,
                     COLORREF clr)
{
  CChartCurve* curve = pRegion->GetMainCurve();
  CNodeSequence* nodes = curve ? curve->GetNodes() : nullptr;
  if (!nodes) return;
  int index = -1;
  CNodeData node;
  const auto& axis = pRegion->GetXAxisNodes();
  // The node index is also used to index the axis nodes, hence the check against the axis size as
  // well.
  if (!nodes->LookupNearestId(id, index) || !nodes->GetAt(index, node) || index >= (int)axis.GetSize()) return;
  // A value off the Y range has no place on this chart: no label rather than one pinned to the plot's edge.
  const float value = bHigh ? node.m_fHigh : node.m_fLow;
  int y = 0;
  if (!curve->ValueToY(value, y, TRUE)) return;
  pRegion->RegionToClientY(y);
  y = pRegion->ClampYToPlot(y);
  const int x = axis[index].m_iCenterPixel;
  CFigure f(pRegion, pLine, pDC, pPickDC, clr, kLineDefault, 1);
  f.SelectFont(ViewFont(pRegion, 3));
  CString text;
  text.Format(bHigh ? L"H: %s" : L"L: %s", FloatToString(value, 2, FALSE, TRUE, FALSE).GetString());
  const CSize size = pDC->GetTextExtent(text);
  // The label hangs on the bar's extreme, high above it and low below it: at y 100 with text 12
  // high, the boxes span 88..100 and 100..112.
  const CRect box = bHigh ? CRect(x, y - size.cy, x + size.cx, y) : CRect(x, y, x + size.cx, y + size.cy);
  f.Text(text, box, DT_VCENTER | DT_SINGLELINE);
  f.PickFill(box);
  if (f.Pick() && f.Selected()) f.Outline(box, f.Colour());
}
