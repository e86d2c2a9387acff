/*
 * Draws one indicator curve from records that already carry their pixel positions, as a line,
 * sticks, circles, pen strokes, price bars, icons, texts or K-line bars. Draw settles the colour,
 * stores it in the curve and hands a DrawContext to the method for the drawer's kind. Those
 * methods pass their shape code to DrawTwice, which runs it on the chart DC and then on the pick
 * DC, so that what can be clicked follows what is seen. The K-line type and the arrow icons are
 * shared by all drawers and have no lock.
 */
#include "chart/IndexDrawer.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/DrawSupport.h"
#include "chart/NodeSequence.h"
#include "controls/ProgramPictures.h"
#include "platform/core/CodePage.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/Resources.h"

namespace {

// Half the side of a selection mark of an indicator line.
constexpr int kMarkHalf = 3;
// How much wider than the line itself a line is in the pick buffer, so a click next to it still finds it.
constexpr int kPickSlack = 2;

// The program-wide K-line type, 0 to 4; SetKLineDrawType keeps it in that range. DrawKLines reads
// it when a drawer's extra is KProgramDrawType.
int g_kLineDrawType = 1;

// The two arrow icons, decoded once for the whole program on first use; a picture that cannot be loaded is
// tried again at the next drawing.
class CArrowIcons
{
public:
  // 2 gives the down arrow and any other number the up arrow. The cache keeps ownership, so
  // callers must not delete the image; null means it could not be loaded.
  Gdiplus::Image* Get(int icon)
  {
    std::unique_ptr<Gdiplus::Image>& slot = icon == 2 ? m_down : m_up;
    if (!slot) {
      Gdiplus::Image* image = nullptr;
      if (LoadImageFromResource(icon == 2 ? IDB_PNG_ARROW_DOWN : IDB_PNG_ARROW_UP, RT_PNG, &image)) slot.reset(image);
    }
    return slot.get();
  }

private:
  std::unique_ptr<Gdiplus::Image> m_up;
  std::unique_ptr<Gdiplus::Image> m_down;
};

CArrowIcons& ArrowIcons()
{
  static CArrowIcons icons;
  return icons;
}

// Values above 0xFFFFFF are markers such as KVolumeColor, to be turned into a view colour before a
// pen is made.
bool IsRgb(COLORREF clr) { return clr <= 0xFFFFFFu; }

// The leading number of a text, read in the C locale (as the formula texts are written).
template <class T>
T LeadingNumber(const CString& text)
{
  const std::string s = platform::WideToUtf8(std::wstring_view(text.GetString()));
  // from_chars does not skip blanks itself, and it leaves value at 0 when no number follows, so an
  // empty text reads as 0.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
  T value = 0;
  std::from_chars(s.data() + i, s.data() + s.size(), value);
  return value;
}

// A dotted polyline of any width: dots as long as the line is wide (at least 2 pixels), with gaps of the same
// length, laid along the path.
void DrawDottedPolyline(CDC* pDC, const std::vector<POINT>& points, int width)
{
  if (points.size() == 1) {
    chartdraw::Polyline(pDC, points.data(), 1);
    return;
  }
  // A dash and its gap make one cycle of 2 * dash. With width 3, a first segment 10 long gets
  // dashes at 0-3 and 6-9; phase is then 10, so the next segment starts at 4 within the cycle and
  // has 2 pixels of gap left before its first dash.
  const double dash = std::max(2, width);
  double phase = 0.0;  // distance along the path, continued across segments
  for (size_t i = 1; i < points.size(); i++) {
    const double x1 = points[i - 1].x;
    const double y1 = points[i - 1].y;
    const double dx = points[i].x - x1;
    const double dy = points[i].y - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A repeated point has no direction, and the interpolation below divides by length.
    if (length <= 0.0) continue;
    double t = 0.0;
    while (t < length) {
      const double cycle = std::fmod(phase + t, 2 * dash);
      const double run = cycle < dash ? dash - cycle : 2 * dash - cycle;
      const double end = std::min(length, t + run);
      if (cycle < dash) {
        chartdraw::Line(pDC, (int)std::lround(x1 + dx * t / length), (int)std::lround(y1 + dy * t / length),
                        (int)std::lround(x1 + dx * end / length), (int)std::lround(y1 + dy * end / length));
      }
      t = end;
    }
    phase += length;
  }
}

}  // namespace

// What one Draw call hands to its shape method. The records are held by reference, so the context
// must not outlive that call; step is the distance in records between two selection marks.
struct CIndexDrawer::DrawContext
{
  CDC* pDC;
  CDC* pPickDC;
  COLORREF colour;
  int step;
  CChartCurve* pCurve;
  CNodeDrawerDataArray& records;
  int count;
};

int CIndexDrawer::GetKLineDrawType() { return g_kLineDrawType; }

// A type outside 0 to 4 becomes 0, so 5 selects type 0 and does not leave the previous choice
// standing.
void CIndexDrawer::SetKLineDrawType(int nType) { g_kLineDrawType = (nType < 0 || nType > 4) ? 0 : nType; }

// A width of -1 stands for 1 and an extra outside 0 to 0xFFFF for 0. Other widths are kept as
// given, since DrawPlainLine reads those from KDottedWidth up as dotted.
CIndexDrawer::CIndexDrawer(CWnd* pView, int nKind, int nAttr, int nLineWidth, COLORREF clrLine, int nExtra)
    : CNodeDrawer(nKind),
      m_iAttr(nAttr),
      m_iExtra(nExtra < 0 || nExtra > 0xFFFF ? 0 : nExtra),
      m_iLineWidth(nLineWidth == -1 ? 1 : nLineWidth),
      m_clrLine(clrLine),
      m_pView(pView)
{
}

template <class Shapes>
void CIndexDrawer::DrawTwice(DrawContext& c, int pickWidth, Shapes shapes)
{
  {
    // The guard puts back whatever pen, brush, font or mode shapes selects, so the shape code has
    // no need to restore anything and the second pass does not inherit from the first.
    chartdraw::CStateGuard guard(c.pDC);
    shapes(c.pDC, false);
  }
  if (!c.pPickDC || (c.pCurve->m_iFlag & CChartCurve::KNeverPicked)) return;
  chartdraw::CStateGuard guard(c.pPickDC);
  // In this pass shapes selects no pen or brush of its own, which leaves what BeginPick set up for
  // the curve and pickWidth in force.
  chartdraw::BeginPick(c.pPickDC, c.pCurve, pickWidth);
  shapes(c.pPickDC, true);
  chartdraw::EndPick(c.pPickDC);
}

void CIndexDrawer::Draw(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, CNodeDrawerDataArray& records)
{
  const int n = (int)records.GetSize();
  if (n < 1 || !pDC || !pCurve) return;
  COLORREF colour = 0;
  // This test comes first, so a plain colour clears the curve's automatic flag. The volume marker
  // leaves the flag as it was, and other markers set it.
  if (IsRgb(m_clrLine)) {
    colour = m_clrLine;
    pCurve->SetAutoColor(0);
  } else if (m_clrLine == KVolumeColor) {
    colour = ChartViewColor(m_pView, ECC_Volume);
  } else {
    // The sixteen guide-line colours repeat: colour index 17 gives 17 % 16 = 1, the second of
    // them. The first record decides for the whole curve.
    colour = ChartViewColor(m_pView, ECC_GuideLine1 + records[0].m_iColorIndex % 16);
    pCurve->SetAutoColor(1);
  }
  pCurve->m_clrCurve = colour;
  // About a tenth of the records, rounded, and at least 1 because DrawSelectMarks advances by it:
  // 200 records give 20, 15 give 2 and 4 give 1.
  const int step = std::max(1, (int)std::floor((double)n / 10.0 + 0.5));
  // Placed after the colour is stored, so a curve that is not drawn still has its m_clrCurve set.
  if (m_iAttr == KAttrNoDraw) return;

  DrawContext c{pDC, pPickDC, colour, step, pCurve, records, n};
  switch (m_iKind) {
    case KVolumeBars:
    case KSticks:
    case KCircles:
    case KCrossDot:
    case KColorSticks:
    // KNoShape and KCrossDot match no branch of DrawSticks; it draws only the marks of a selected
    // curve for them.
    case KNoShape:
      DrawSticks(c);
      break;
    case KTexts:
      DrawTexts(c);
      break;
    case KIcons:
      DrawIcons(c);
      break;
    case KPenCommands:
      DrawPenCommands(c);
      break;
    case KPriceBars:
      DrawPriceBars(c);
      break;
    case KKLines:
      // An explicit 3 is the close line. The program-wide type is looked up inside DrawKLines,
      // which may come back to DrawPlainLine as well.
      if (m_iExtra == 3)
        DrawPlainLine(c);
      else
        DrawKLines(c);
      break;
    default:
      DrawPlainLine(c);
      break;
  }
}

void CIndexDrawer::DrawSelectMarks(DrawContext& c, bool stickFamily)
{
  // Marks go to the chart DC alone and add nothing to the pick buffer.
  if (!c.pCurve->IsSelected()) return;
  const COLORREF mark = InverseColor(ChartViewColor(m_pView, ECC_Background));
  const int oldRop = c.pDC->SetROP2(R2_XORPEN);
  // With 200 records and a step of 20, records 0, 20 and so on to 180 are tried. An empty one is
  // passed over, not replaced by a neighbour, so fewer than ten marks may show.
  for (int i = 0; i < c.count; i += c.step) {
    const CNodeDrawerData& r = c.records[i];
    if (r.m_iFlag & CNodeData::KEmpty) continue;
    const int y = stickFamily ? r.m_iYVolume : r.m_iYClose;
    chartdraw::FillPicked(c.pDC, CRect(r.m_iX - kMarkHalf, y - kMarkHalf, r.m_iX + kMarkHalf, y + kMarkHalf), mark);
  }
  c.pDC->SetROP2(oldRop);
}

void CIndexDrawer::DrawPlainLine(DrawContext& c)
{
  const bool dotted = m_iLineWidth >= KDottedWidth;
  const int width = dotted ? std::max(1, m_iLineWidth - KDottedWidth) : m_iLineWidth;
  const int pickWidth = std::max(1, width) + kPickSlack;

  // The polylines first: an empty node continues the line flat at the last valid value, a break or a node that
  // could not be placed ends it. A point that repeats the last one is skipped without breaking the line.
  std::vector<std::vector<POINT>> lines(1);
  // Opens a new line only when the current one has points, so several breaks in a row add nothing.
  // An empty line can remain at the end, which the drawing loop skips.
  auto endLine = [&]() {
    if (!lines.back().empty()) lines.emplace_back();
  };
  bool haveValid = false;
  int lastValidY = 0;
  auto build = [&](int first, int last) {
    for (int i = first; i <= last; i++) {
      const CNodeDrawerData& r = c.records[i];
      // The last valid value survives an unplaced record: after y 50 and then an unplaced record,
      // an empty record starts a new line at 50.
      if (r.m_iFlag & CNodeData::KNoRange) {
        endLine();
        continue;
      }
      bool hasPoint = false;
      POINT pt{r.m_iX, r.m_iYClose};
      if (r.m_iFlag & CNodeData::KEmpty) {
        // Values 50, empty, empty, 60 give points at 50, 50, 50, 60: flat, then a rise over the
        // last step. Before the first valid value an empty record has no point.
        if (haveValid) {
          pt.y = lastValidY;
          hasPoint = true;
        }
        // A break on an empty record only stops the carrying. Its own point is still added, and a
        // valid record right after it joins the same line.
        if (r.m_iFlag & CNodeData::KBreakAfter) haveValid = false;
      } else {
        hasPoint = true;
        lastValidY = r.m_iYClose;
        haveValid = !(r.m_iFlag & CNodeData::KBreakAfter);
      }
      // endLine may grow lines and so move its elements; this reference must not be used after
      // such a call.
      std::vector<POINT>& line = lines.back();
      if (!hasPoint) {
        endLine();
        continue;
      }
      if (line.empty() || line.back().x != pt.x || line.back().y != pt.y) line.push_back(pt);
      if ((r.m_iFlag & CNodeData::KBreakAfter) && !(r.m_iFlag & CNodeData::KEmpty)) endLine();
    }
  };
  // A repaint of parts builds the line only over the records near them, each run from the state the records before
  // it leave (the last valid value and whether it carries on), one record beyond them on each side: the segments
  // left out lie wholly outside the parts' reach, as does a line's start or end made at a run's edge, so what shows
  // is what the whole line shows. A dotted line is laid from its start: its dashes stay where they always are.
  std::vector<std::pair<int, int>> windows;
  // Taken from the wider pick stroke, since one set of windows serves both DCs: a line of width 1
  // has pick width 3 and so reaches 9 pixels.
  const int reach = std::max(width, pickWidth) + chartdraw::kStrokeReach;
  const bool inXOrder = c.pCurve->AreInXOrder(c.records);
  if (!dotted && chartdraw::RecordWindows(c.records, c.count, inXOrder, c.pDC, c.pPickDC, reach, 1, windows)) {
    for (const auto& [first, last] : windows) {
      haveValid = false;
      // Walks back to the nearest record that settles the carried value. It must follow the same
      // rules as build, or a partial repaint would show a different line from a full one. If
      // record 37 is valid at y 120 without a break and 38 and 39 are empty, a run starting at 40
      // begins with 120 carried.
      for (int j = first - 1; j >= 0; j--) {
        const CNodeDrawerData& r = c.records[j];
        if (r.m_iFlag & CNodeData::KNoRange) continue;
        if (r.m_iFlag & CNodeData::KEmpty) {
          if (r.m_iFlag & CNodeData::KBreakAfter) break;
          continue;
        }
        lastValidY = r.m_iYClose;
        haveValid = !(r.m_iFlag & CNodeData::KBreakAfter);
        break;
      }
      // Separates the runs; otherwise a segment would join the last point of one to the first of
      // the next, straight across the records left out.
      endLine();
      build(first, last);
    }
  } else {
    build(0, c.count - 1);
  }

  DrawTwice(c, pickWidth, [&](CDC* dc, bool pick) {
    // PS_DOT serves only for thin pens, so wider dotted lines are laid dash by dash below. The
    // pick pass strokes solid, which makes the gaps clickable too.
    CPen pen(dotted && width <= 1 && !pick ? PS_DOT : PS_SOLID, width, c.colour);
    if (!pick) {
      dc->SelectObject(&pen);
      // Keeps the gaps of the dotted pen from being filled with the background colour.
      dc->SetBkMode(TRANSPARENT);
    }
    for (const auto& line : lines) {
      if (line.empty()) continue;
      if (dotted && width > 1 && !pick)
        DrawDottedPolyline(dc, line, width);
      else
        chartdraw::Polyline(dc, line.data(), (int)line.size());
    }
  });
  DrawSelectMarks(c, false);
}

// Bar collections of the stick family, newest first. A skips empty and unplaced records and, in a column of
// several nodes, keeps each taller bar beside the ones before it; B skips only empty records and keeps one bar,
// the tallest, per pixel column. A bar's rectangle spans the body's x range from its value down to the plot's
// bottom.
int CIndexDrawer::CollectStickBars(DrawContext& c, bool perColumn, CArray<CRect, CRect&>& rects,
                                   CArray<CNodeDrawerData*, CNodeDrawerData*>& bars)
{
  // Room for every record at the first bar taken: the arrays do not move while they fill.
  rects.SetSize(0, c.count);
  bars.SetSize(0, c.count);
  CChartRegion* region = c.pCurve->GetParentRegion();
  // Without a region or axis nodes there is no plot to measure against; both arrays are then empty
  // and callers draw no bars.
  if (c.count < 1 || !region || region->GetXAxisNodes().GetSize() == 0) return 0;
  // From one pixel per node upwards, bars are not compared by column and each unskipped record
  // gives a bar.
  const bool wide = region->GetXAxisNodes()[0].m_fPixelWidth >= 1.0f;
  const int plotBottom = region->GetPlotRect().bottom;
  const int skip = perColumn ? CNodeData::KEmpty : (CNodeData::KEmpty | CNodeData::KNoRange);
  // Callers walk the result from its end, so older bars are drawn first and newer ones lie on top.
  // The bars point into the records, which must not be resized while the result is in use.
  for (int i = c.count - 1; i >= 0; i--) {
    CNodeDrawerData& r = c.records[i];
    if (r.m_iFlag & skip) continue;
    int left = 0;
    int centre = 0;
    int right = 0;
    r.GetBarRange(left, centre, right);
    CRect rect(left, r.m_iYVolume, right, plotBottom);
    const INT_PTR taken = bars.GetSize();
    // A smaller y is a taller bar. For one column with y 80, 100, 60 from newest to oldest, 100 is
    // dropped in both modes; perColumn then replaces 80 by 60, while the other mode keeps 80 and
    // 60.
    if (!wide && taken > 0 && bars[taken - 1]->m_iX == r.m_iX) {
      const bool taller = r.m_iYVolume < bars[taken - 1]->m_iYVolume;
      if (!taller) continue;
      if (perColumn) {
        bars[taken - 1] = &r;
        rects[taken - 1] = rect;
        continue;
      }
    }
    bars.Add(&r);
    rects.Add(rect);
  }
  return (int)bars.GetSize();
}

void CIndexDrawer::DrawSticks(DrawContext& c)
{
  IChartViewHost* host = ChartViewHostOf(m_pView);
  // A window that is no chart view gets -1, which matches no chart kind, so its volume bars take
  // the one-segment-per-bar branch.
  const int viewKind = host ? host->GetChartKind() : -1;
  COLORREF rise = ChartViewColor(m_pView, ECC_KLineRise);
  COLORREF fall = ChartViewColor(m_pView, ECC_KLineFall);
  COLORREF volume = ChartViewColor(m_pView, ECC_Volume);
  if (m_iExtra == KProgramDrawType) {
    rise = ChartViewColor(m_pView, ECC_Rise);
    fall = ChartViewColor(m_pView, ECC_Fall);
  } else if (viewKind == IChartViewHost::KChartTrend && (c.pCurve->m_iFlag & 0x400)) {
    rise = ChartViewColor(m_pView, ECC_Rise);
    fall = ChartViewColor(m_pView, ECC_Fall);
    volume = ChartViewColor(m_pView, ECC_Volume2);
  }
  // Kept because the KSticks branch puts the flag back, its sticks being drawn in the colour Draw
  // chose. The other branches leave it cleared.
  const int autoColor = c.pCurve->IsAutoColor();
  c.pCurve->SetAutoColor(0);

  CArray<CRect, CRect&> rects;
  CArray<CNodeDrawerData*, CNodeDrawerData*> bars;

  if (m_iKind == KVolumeBars && viewKind == IChartViewHost::KChartKLine) {
    const int taken = CollectStickBars(c, false, rects, bars);
    DrawTwice(c, 1, [&](CDC* dc, bool pick) {
      for (int idx = taken - 1; idx >= 0; idx--) {
        const COLORREF clr = bars[idx]->m_bRise ? rise : fall;
        CRect rect = rects[idx];
        // The bars end 3 pixels above the plot's bottom. A bar from 199 to 200 would turn over,
        // with its bottom at 197, so its top is moved to 197 as well.
        rect.bottom -= 3;
        if (rect.Height() < 0) rect.top = rect.bottom;
        if (rect.left < rect.right) {
          chartdraw::FillPicked(dc, rect, clr);
        } else {
          // A body without width cannot be filled, so the bar becomes a vertical line.
          CPen pen(PS_SOLID, 1, clr);
          if (!pick) dc->SelectObject(&pen);
          chartdraw::Line(dc, rect.left, rect.top, rect.left, rect.bottom);
        }
      }
    });
  } else if (m_iKind == KVolumeBars) {
    const int taken = CollectStickBars(c, true, rects, bars);
    const bool buySell = host && host->IsShowVolBuySellColor();
    // Four groups of two-point segments: volume, rise, fall, keep (drawn in that order).
    std::vector<POINT> groups[4];
    for (int idx = taken - 1; idx >= 0; idx--) {
      const CNodeDrawerData& bar = *bars[idx];
      CRect rect = rects[idx];
      // The cast drops the fraction: a volume of 0.5 counts as none and stays in place, while one
      // of 1 or more moves up a pixel.
      if ((long long)bar.m_fVolume > 0) rect.OffsetRect(0, -1);
      int group = 0;
      if (buySell && bar.m_bNodeColor) {
        // Only nodes with a colour class of their own leave the plain volume group, and only while
        // the view's buy and sell setting is on.
        group = bar.m_clrNode == CNodeData::KColorClass1 ? 1 : bar.m_clrNode == CNodeData::KColorClass3 ? 2 : 3;
      }
      groups[group].push_back(POINT{bar.m_iX, rect.bottom});
      groups[group].push_back(POINT{bar.m_iX, rect.top});
    }
    const COLORREF groupColors[4] = {volume, ChartViewColor(m_pView, ECC_Rise), ChartViewColor(m_pView, ECC_Fall),
                                     ChartViewColor(m_pView, ECC_Keep)};
    DrawTwice(c, 1, [&](CDC* dc, bool pick) {
      for (int g = 0; g < 4; g++) {
        if (groups[g].empty()) continue;
        CPen pen(PS_SOLID, 1, groupColors[g]);
        if (!pick) dc->SelectObject(&pen);
        // Each bar is one polyline of two points, so five bars make ten points and five counts,
        // drawn with a single pen in one call.
        std::vector<DWORD> counts(groups[g].size() / 2, 2);
        dc->PolyPolyline(groups[g].data(), counts.data(), (int)counts.size());
      }
    });
  } else if (m_iKind == KSticks) {
    CChartRegion* region = c.pCurve->GetParentRegion();
    int zeroY = -1;
    c.pCurve->AxisValueToY(0.0f, zeroY);
    region->RegionToClientY(zeroY);
    // When zero lies outside the plot, the sticks start from the plot's nearer edge.
    zeroY = region->ClampYToPlot(zeroY);
    const int taken = CollectStickBars(c, false, rects, bars);
    c.pCurve->SetAutoColor(autoColor);
    DrawTwice(c, m_iLineWidth + kPickSlack, [&](CDC* dc, bool pick) {
      CPen pen(PS_SOLID, m_iLineWidth, c.colour);
      if (!pick) dc->SelectObject(&pen);
      for (int idx = taken - 1; idx >= 0; idx--) chartdraw::Line(dc, bars[idx]->m_iX, zeroY, bars[idx]->m_iX, bars[idx]->m_iYVolume);
    });
  } else if (m_iKind == KColorSticks) {
    CChartRegion* region = c.pCurve->GetParentRegion();
    float base = 0.0f;
    // The sticks stand on value 0 unless the axis has a mode or the curve carries this flag; then
    // they stand on the axis's base value, converted back to a curve value.
    if (c.pCurve->GetAxisMode() != 0 || (c.pCurve->m_iFlag & 0x400)) {
      float baseAxis = 0.0f;
      c.pCurve->GetBaseAxisValue(baseAxis);
      c.pCurve->AxisValueToValue(baseAxis, base);
    }
    int baseY = -1;
    // If the base has no position, no stick is drawn.
    if (c.pCurve->ValueToY(base, baseY, TRUE)) {
      region->RegionToClientY(baseY);
      baseY = region->ClampYToPlot(baseY);
      const int taken = CollectStickBars(c, false, rects, bars);
      // With the flag, falling sticks start one pixel lower: for a base at 150, rising ones start
      // at 150 and falling ones at 151.
      const int fallStart = baseY + ((c.pCurve->m_iFlag & 0x400) ? 1 : 0);
      DrawTwice(c, 1, [&](CDC* dc, bool pick) {
        CPen risePen(PS_SOLID, 1, rise);
        CPen fallPen(PS_SOLID, 1, fall);
        for (int idx = taken - 1; idx >= 0; idx--) {
          const CNodeDrawerData& bar = *bars[idx];
          // y grows downwards, so a larger y lies under the base. A bar exactly on the base counts
          // as rising.
          const bool below = baseY < bar.m_iYVolume;
          if (!pick) dc->SelectObject(below ? &fallPen : &risePen);
          chartdraw::Line(dc, bar.m_iX, below ? fallStart : baseY, bar.m_iX, bar.m_iYVolume);
        }
      });
    }
  } else if (m_iKind == KCircles) {
    const int taken = CollectStickBars(c, false, rects, bars);
    // The latest bar's width sizes every circle. Width 5 gives offset 2 and diameter 5, from x - 2
    // to x + 3; width 10 is capped at offset 3 and diameter 6.
    const int w = taken > 0 ? rects[0].Width() : 0;
    const int radius = std::clamp(w / 2, 2, 3);
    const int diameter = std::clamp(w, 3, 6);
    DrawTwice(c, 1, [&](CDC* dc, bool pick) {
      CPen pen(PS_SOLID, 1, c.colour);
      CBrush brush(c.colour);
      if (!pick) {
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
      }
      for (int idx = taken - 1; idx >= 0; idx--) {
        const int left = bars[idx]->m_iX - radius;
        const int top = bars[idx]->m_iYClose - radius;
        dc->Ellipse(left, top, left + diameter, top + diameter);
      }
    });
  }
  DrawSelectMarks(c, true);
}

void CIndexDrawer::DrawPenCommands(DrawContext& c)
{
  // Without a pick DC nothing is drawn, on the chart either.
  if (!c.pPickDC) return;
  c.pCurve->SetAutoColor(0);
  const COLORREF colour = m_clrLine == KAutoColor ? ChartViewColor(m_pView, ECC_GuideLine1)
                                                   : IsRgb(m_clrLine) ? m_clrLine : c.colour;
  DrawTwice(c, 1 + kPickSlack, [&](CDC* dc, bool pick) {
    CPen pen(PS_SOLID, 1, colour);
    if (!pick) dc->SelectObject(&pen);
    // The pen state lives inside the shape code, so the pick pass starts afresh and repeats the
    // same strokes.
    bool started = false;
    bool remembered = false;
    POINT last{0, 0};
    for (int i = 0; i < c.count; i++) {
      const CNodeDrawerData& r = c.records[i];
      if (r.m_iFlag & CNodeData::KEmpty) continue;
      const POINT p{r.m_iX, r.m_iYClose};
      // m_iYHold is the command. 1 moves the pen, 2 draws from the point last remembered by a 3 to
      // here, and 3 draws on from the pen and remembers its point. Commands 1 at A, 3 at B, 2 at
      // C, 3 at D draw A-B, B-C and C-D.
      switch (r.m_iYHold) {
        case 1:
          dc->MoveTo(p.x, p.y);
          started = true;
          break;
        case 2:
          // No segment before a point has been remembered.
          if (remembered) {
            dc->MoveTo(last.x, last.y);
            dc->LineTo(p.x, p.y);
          }
          dc->MoveTo(p.x, p.y);
          started = true;
          break;
        case 3:
          // A 3 with no 1 or 2 before it draws nothing but is remembered, so a later 2 can start
          // from it.
          if (started) dc->LineTo(p.x, p.y);
          last = p;
          remembered = true;
          break;
        default:
          break;
      }
    }
  });
  DrawSelectMarks(c, false);
}

CString CIndexDrawer::GetLineText(CChartCurve* pCurve) const
{
  // Empty when the view is no chart view, the curve has no nodes or no output line is found.
  // Callers then fall back: solid bars of standard width, the up arrow, or the sequence's name.
  CString text;
  IChartViewHost* host = ChartViewHostOf(m_pView);
  CNodeSequence* nodes = pCurve->GetNodes();
  if (!host || !nodes || !host->GetIndexLineText(nodes->GetUserData(), pCurve->GetParentRegion(), pCurve, text))
    return CString();
  return text;
}

void CIndexDrawer::DrawPriceBars(DrawContext& c)
{
  if (!c.pPickDC) return;
  c.pCurve->SetAutoColor(0);
  const COLORREF colour = m_clrLine == KAutoColor ? ChartViewColor(m_pView, ECC_GuideLine1)
                                                   : IsRgb(m_clrLine) ? m_clrLine : c.colour;
  // The line text: "<width> <hollow>"; a width below 0 takes the bar body's range, 0 the standard width.
  const CString text = GetLineText(c.pCurve);
  float width = 0.0f;
  int hollow = 0;
  bool bodyWidth = false;
  if (text.GetLength() > 2) {
    const int space = text.Find(L' ');
    // Without a space the last character is the hollow number. "3 -1" reads as width 3, hollow -1,
    // and "-1 0" as the body's own range, filled. Texts of one or two characters keep the
    // defaults.
    const int hollowAt = space >= 0 ? space + 1 : text.GetLength() - 1;
    hollow = LeadingNumber<int>(text.Mid(hollowAt));
    width = LeadingNumber<float>(text.Left(hollowAt));
    // Written as a negation so that a NaN width takes this path too.
    if (!(width >= 0.0f)) {
      bodyWidth = true;
      width = 0.0f;
    }
  }
  // The first record's body width sets the size of all bars, except where the body's own range is
  // used.
  const int barWidth = c.records[0].m_iXRight - c.records[0].m_iXLeft;
  bool standard = false;
  int half = 0;
  if (width != 0.0f) {
    // The width counts in fifths of the body: 3 on a body of 10 pixels gives 3 * 10 / 5 / 2 = 3
    // pixels on each side.
    half = (int)(width * (float)barWidth / 5.0f / 2.0f);
  } else {
    half = barWidth / 2;
    standard = true;
  }
  half = std::clamp(half, 1, 100);

  DrawTwice(c, 1, [&](CDC* dc, bool pick) {
    CPen pen(PS_SOLID, 1, colour);
    if (!pick) dc->SelectObject(&pen);
    for (int i = 0; i < c.count; i++) {
      const CNodeDrawerData& r = c.records[i];
      if (r.m_iFlag & CNodeData::KEmpty) continue;
      CRect rect(r.m_iX - half, std::min(r.m_iYOpen, r.m_iYClose), r.m_iX + half, std::max(r.m_iYOpen, r.m_iYClose));
      // For a body of 10 pixels the standard bar runs from x - 6 to x + 6: half is 5, plus this
      // pixel.
      if (standard) rect.InflateRect(1, 0);
      if (bodyWidth) {
        int left = 0;
        int centre = 0;
        int right = 0;
        r.GetBarRange(left, centre, right);
        rect.left = left;
        rect.right = right;
      }
      if (hollow == 0) {
        // A filled bar whose open and close share a y has no height and is left out.
        if (!rect.IsRectEmpty()) chartdraw::FillPicked(dc, rect, colour);
      } else if (hollow == -1 && !pick) {
        // The dotted frame needs the chart surface's DrawDotLine. The pick pass goes to the solid
        // frame below, so its gaps can be clicked.
        CMemDCEx* mem = chartdraw::AsSurface(dc);
        if (mem) {
          mem->DrawDotLine(rect.left, rect.top, rect.right, rect.top, 2, colour);
          mem->DrawDotLine(rect.right, rect.top, rect.right, rect.bottom, 2, colour);
          mem->DrawDotLine(rect.right, rect.bottom, rect.left, rect.bottom, 2, colour);
          mem->DrawDotLine(rect.left, rect.bottom, rect.left, rect.top, 2, colour);
        }
      } else {
        chartdraw::Frame(dc, rect.left, rect.top, rect.right, rect.bottom);
      }
    }
  });
}

void CIndexDrawer::DrawIcons(DrawContext& c)
{
  if (!c.pPickDC) return;
  // Only a line text starting with the number 2 chooses the down arrow; an empty text reads as 0
  // and gives the up arrow.
  const int icon = LeadingNumber<int>(GetLineText(c.pCurve)) == 2 ? 2 : 1;
  Gdiplus::Image* image = ArrowIcons().Get(icon);
  if (!image) return;
  const int width = (int)image->GetWidth();
  const int height = (int)image->GetHeight();
  // Halving drops the odd pixel: an image 15 wide is drawn into a box 14 wide, centred on the
  // node.
  const int halfWidth = (int)((unsigned)width / 2u);
  DrawTwice(c, 1, [&](CDC* dc, bool pick) {
    Gdiplus::Graphics graphics(dc);
    for (int i = 0; i < c.count; i++) {
      const CNodeDrawerData& r = c.records[i];
      if (r.m_iFlag & CNodeData::KEmpty) continue;
      // The up arrow hangs below the price, the down arrow stands above it.
      const CRect rect = icon == 1 ? CRect(r.m_iX - halfWidth, r.m_iYClose, r.m_iX + halfWidth, r.m_iYClose + height)
                                   : CRect(r.m_iX - halfWidth, r.m_iYClose - height, r.m_iX + halfWidth, r.m_iYClose);
      // The pick buffer gets the whole box, so transparent parts of the icon are clickable as
      // well.
      if (pick)
        chartdraw::FillPicked(dc, rect, 0);
      else
        DrawImageFrame(&graphics, image, rect, 1, 0, TRUE);
    }
  });
}

void CIndexDrawer::DrawTexts(DrawContext& c)
{
  if (!c.pPickDC) return;
  const COLORREF colour = m_clrLine == KAutoColor ? ChartViewColor(m_pView, ECC_Text)
                                                   : IsRgb(m_clrLine) ? m_clrLine : c.colour;
  c.pCurve->SetAutoColor(0);
  CString text = GetLineText(c.pCurve);
  if (text.IsEmpty() && c.pCurve->GetNodes()) text = c.pCurve->GetNodes()->GetName();
  DrawTwice(c, 1, [&](CDC* dc, bool pick) {
    // Selected before the text is measured, and in both passes, so that the clickable box is as
    // large as the drawn one.
    if (CFont* font = ChartViewFont(m_pView, 1)) dc->SelectObject(font);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    const CSize extent = dc->GetTextExtent(text);
    for (int i = 0; i < c.count; i++) {
      const CNodeDrawerData& r = c.records[i];
      if (r.m_iFlag & CNodeData::KEmpty) continue;
      // The record's point is the box's top left corner. A text of 40 by 12 at (100, 50) gets the
      // box 100 to 145 by 50 to 67, centred within the 5 spare pixels.
      CRect rect(r.m_iX, r.m_iYClose, r.m_iX + extent.cx + 5, r.m_iYClose + extent.cy + 5);
      if (pick)
        chartdraw::FillPicked(dc, rect, 0);
      else
        dc->DrawText(text, &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
  });
}

void CIndexDrawer::DrawKLines(DrawContext& c)
{
  c.pCurve->SetAutoColor(0);
  CChartRegion* region = c.pCurve->GetParentRegion();
  if (!region || !region->GetMainCurve()) return;
  int type = m_iExtra;
  if (type == KProgramDrawType) {
    // Looked up at each drawing, so a changed program-wide type takes effect at the next paint
    // without new drawers.
    type = GetKLineDrawType();
    if (type < 0 || type > 0xFFFE) type = 0;
  }
  // The program-wide close-line type draws the close line, as an explicit 3 does.
  if (type == 3) {
    DrawPlainLine(c);
    return;
  }
  const COLORREF rise = ChartViewColor(m_pView, ECC_KLineRise);
  const COLORREF fall = ChartViewColor(m_pView, ECC_KLineFall);
  const COLORREF keep = ChartViewColor(m_pView, ECC_KLineKeep);
  CArray<CRect, CRect&> rects;
  CArray<CNodeDrawerData*, CNodeDrawerData*> bars;
  const int taken = CollectBars(c.records, c.count, c.pCurve, rects, bars);
  // Runs at most once: the bar at index 0 gives the curve its colour. The tower type below takes
  // higher indexes as earlier bars, so index 0 is the latest.
  for (int idx = 0; idx < taken && idx < 1; idx++) {
    const CNodeDrawerData& bar = *bars[idx];
    c.pCurve->m_clrCurve = bar.m_fClose == bar.m_fOpen || std::isnan(bar.m_fClose) || std::isnan(bar.m_fOpen)
                               ? keep
                               : bar.m_fClose >= bar.m_fOpen ? rise : fall;
  }
  DrawTwice(c, 1, [&](CDC* dc, bool pick) {
    CPen risePen(PS_SOLID, 1, rise);
    CPen fallPen(PS_SOLID, 1, fall);
    CPen keepPen(PS_SOLID, 1, keep);
    for (int idx = taken - 1; idx >= 0; idx--) {
      const CNodeDrawerData& bar = *bars[idx];
      const CRect& rect = rects[idx];
      COLORREF colour = keep;
      CPen* pen = &keepPen;
      // Right for a rising or unchanged bar, whose close is the upper edge; the falling case swaps
      // the two so that top stays above bottom.
      int top = bar.m_iYClose;
      int bottom = bar.m_iYOpen;
      // A NaN price would fail the comparisons and pass for a fall, so it is counted as unchanged
      // here.
      const bool unchanged = bar.m_fClose == bar.m_fOpen || std::isnan(bar.m_fClose) || std::isnan(bar.m_fOpen);
      bool falling = false;
      if (!unchanged && bar.m_fClose >= bar.m_fOpen) {
        colour = rise;
        pen = &risePen;
      } else if (!unchanged) {
        colour = fall;
        pen = &fallPen;
        falling = true;
        std::swap(top, bottom);
      }
      if (!pick) dc->SelectObject(pen);
      if (type == 0 || type == 1) {
        chartdraw::Frame(dc, rect.left, top, rect.right, bottom);
        // Type 1 fills every body, type 0 only the falling ones, which leaves rising bodies
        // hollow.
        if (type == 1 || falling) chartdraw::FillPicked(dc, CRect(rect.left, top, rect.right, bottom), colour);
        // The wick is drawn in two pieces, above and below the body, so that it does not cross a
        // hollow one.
        chartdraw::Line(dc, bar.m_iX, bar.m_iYHigh, bar.m_iX, top);
        chartdraw::Line(dc, bar.m_iX, bottom, bar.m_iX, bar.m_iYLow);
      } else if (type == 2) {
        chartdraw::Line(dc, bar.m_iX, bar.m_iYHigh, bar.m_iX, bar.m_iYLow);
        // The open is a tick to the left of the stem and the close a tick to the right.
        chartdraw::Line(dc, rect.left, bar.m_iYOpen, bar.m_iX, bar.m_iYOpen);
        chartdraw::Line(dc, rect.right, bar.m_iYClose, bar.m_iX, bar.m_iYClose);
      } else if (type == 4 && idx + 2 < taken) {
        // A tower bar needs the two closes before it, so the two oldest bars show nothing. Closes
        // 10, 12, 9 give a rising span from 12 to 10 and a falling one from 10 to 9.
        const CNodeDrawerData& a = *bars[idx + 1];
        const CNodeDrawerData& w = *bars[idx + 2];
        chartdraw::DrawTowerBar(dc, rect.left, rect.right, {bar.m_fClose, bar.m_iYClose}, {a.m_fClose, a.m_iYClose},
                                {w.m_fClose, w.m_iYClose}, rise, fall);
      }
    }
  });
  DrawSelectMarks(c, false);
}
