// The K-line view's layout and drawing: value ranges of the main chart and the sub-charts, the bar columns of the
// X axis with a right-hand gap, the divisions of the price and sub-chart axes, the time labels, the grid lines and
// the axis texts.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/TraceText.h"
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/DrawSupport.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"

namespace {

// The time-axis label texts.
CString KLineDateLabel(CGmtTime t)
{
  CString text;
  text.Format(L"%04d/%02d/%02d(%ls)", t.GetYear(), t.GetMonth(), t.GetDay(), GetWeekDayString(t).GetString());
  return text;
}

CString KLineDateTimeLabel(CGmtTime t)
{
  CString text;
  text.Format(L"%04d/%02d/%02d(%ls)%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), GetWeekDayString(t).GetString(),
              t.GetHour(), t.GetMinute());
  return text;
}

CString KLineFit(float value, int decimals)
{
  CString text;
  FloatToStringFit(text, value, decimals, 6, TRUE, TRUE, FALSE, FALSE);
  return text;
}

// The axis texts of the last paints by value, decimals and kind of text: the axes of a paint after a pushed price
// mostly stand where they stood, and their texts are formatted once. The texts are functions of those three alone.
enum class EAxisText : uint64_t { Fit = 1, Plain = 2, Short = 3 };

// make runs only when the key is not in the map yet; a known text is returned as a copy, so
// emptying the map later does not touch texts handed out before. The map is a thread_local of a
// template, so each callable type passed in has a map of its own on each thread, and no lock is
// needed.
template <class FMake>
CString AxisTextOnce(EAxisText kind, float value, int decimals, FMake make)
{
  thread_local std::unordered_map<uint64_t, CString> texts;
  // The float is keyed by its bit pattern, not by comparison: two values that differ in the last
  // bit get separate entries, and so do 0.0 and -0.0.
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Value in the low 32 bits, decimals in the next 8, kind from bit 40 up. The value 1.0
  // (0x3F800000) with 2 decimals as Fit gives 0x1023F800000. Decimals are cut to 8 bits, so they
  // must stay within 0 to 255 for keys to remain distinct.
  const uint64_t key = (uint64_t)bits | ((uint64_t)(uint8_t)decimals << 32) | ((uint64_t)kind << 40);
  if (const auto it = texts.find(key); it != texts.end()) return it->second;
  if (texts.size() >= 2048) texts.clear();  // scrolling through years of bars: keep the latest only
  return texts.emplace(key, make()).first->second;
}

// Whether a text drawn in box can show through the DC's drawing limit, if it has one (a repaint of parts of the
// picture); a glyph may reach a pixel or two beyond the box, twice that to be sure.
bool TextMayShow(CDC* pDC, const CRect& box)
{
  constexpr int kGlyphReach = 6;
  // A null surface means the DC is not of that kind and has no limit to ask about; the text then
  // counts as showing and is drawn.
  const CMemDCEx* mem = chartdraw::AsSurface(pDC);
  return !mem || mem->MayTouch(CRect(box.left - kGlyphReach, box.top - kGlyphReach, box.right + kGlyphReach,
                                     box.bottom + kGlyphReach));
}

// The lambda holds references to the arguments, which is fine because AxisTextOnce calls it before
// returning and does not keep it.
CString ShortAxisText(float value, int decimals)
{
  return AxisTextOnce(EAxisText::Short, value, decimals,
                      [&] { return FloatToShortString(value, decimals, FALSE, FALSE); });
}

// Day number of a time, rounded down on both sides of zero. Plain division would put -1 second
// into day 0 together with the day after it; here (-1 - 86399) / 86400 gives -1. The seconds are
// taken as they are, with no time zone offset, so a day changes where GetTime() passes a multiple
// of 86400.
int64_t KLineDayOf(CGmtTime t) { return t.GetTime() >= 0 ? t.GetTime() / 86400 : (t.GetTime() - 86399) / 86400; }

}  // namespace

// From 3 pixels up the width is cut to whole pixels, so all bars are equally wide and the
// remainder stays free at the right: 1000 pixels for 300 bars give 3, using 900. Narrower bars
// keep their fraction, as 1000 for 400 gives 2.5, since cutting it would waste much of the plot.
// Empty input gives 0.
float CIoViewKLine::CalcBarWidth(int iPlotWidth, int iBars)
{
  if (iPlotWidth <= 0 || iBars <= 0) return 0.0f;
  const float w = (float)iPlotWidth / (float)iBars;
  return w >= 3.0f ? std::floor(w) : w;
}

// Chooses how LayoutXAxis labels the bars: 1 steps along from a bar on a five-minute mark, 3
// labels changes of day, 4 changes of month, and 0 and 5 leave just the first bar's date. An
// interval not listed gives -1, on which OnCalcXAxis lays out nothing.
int CIoViewKLine::TimeLabelMode(int iInterval, int iUserMinutes)
{
  switch (iInterval) {
    case ENTIMinute:
    case ENTIMinute5:
    case ENTIMinute10: return 1;
    // Up to and including 10 user minutes the bars are labelled like the short fixed intervals; 11
    // minutes already go by days.
    case ENTIMinuteUser: return iUserMinutes <= 10 ? 1 : 3;
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinute60: return 3;
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek: return 4;
    case ENTIMonth:
    case ENTIQuarter: return 5;
    case ENTIYear: return 0;
    default: return -1;
  }
}

// Gives each slot its pixel columns from left to right. Without bFreeSlots only slots that hold a
// time become nodes, but the width is still that of iSlots slots, so a short window does not
// stretch its bars.
void CIoViewKLine::LayoutXAxisNodes(const CRect& plotRect, int iSlots, const CArray<int64_t>& times,
                                    CArray<CAxisNode, CAxisNode&>& nodes, bool bFreeSlots)
{
  nodes.RemoveAll();
  const int count = (int)times.GetSize();
  // There are at least as many slots as times; the callers index nodes by bar and count on a node
  // for every one.
  if (iSlots < count) iSlots = count;
  if (iSlots <= 0) return;
  const CRect plot(plotRect.left + 2, plotRect.top + 1, plotRect.right - 1, plotRect.bottom - 1);
  const float u = CalcBarWidth(plot.Width() - 2, iSlots);
  int prevRight = plot.left - 1;
  const int laid = bFreeSlots ? iSlots : count;
  for (int i = 0; i < laid; i++) {
    CAxisNode node;
    node.m_iStartPixel = i == 0 ? plot.left : prevRight + 1;
    // The end is worked out from the plot's left edge, not added to the last node, so rounding
    // does not build up. With left 2 and width 2.5 the first nodes cover 2-4, 5-6 and 7-9: three,
    // two and three pixels, meeting without a gap.
    node.m_iEndPixel = (int)((float)plot.left + (float)(i + 1) * u + 0.5f) - 1;
    // Below one pixel per bar a rounded end can fall before the start. The node then shrinks to
    // that one pixel and shares it with its neighbour. With left 2 and width 0.4, the third node
    // would run from 3 to 2 and becomes 2-2.
    if (node.m_iEndPixel < node.m_iStartPixel) node.m_iStartPixel = node.m_iEndPixel;
    node.m_iCenterPixel = (node.m_iStartPixel + node.m_iEndPixel) / 2;
    node.m_fPixelWidth = u;
    // Time 0 marks a slot without a bar.
    node.m_iTime = i < count ? times[i] : 0;
    prevRight = node.m_iEndPixel;
    nodes.Add(node);
  }
}

// Appends one division at the node's centre, with the same text, format and colour in both text
// sets. The level also ranks the label: FitTimeLabels places low levels first when room is short.
void CIoViewKLine::AddTimeDivide(const CAxisNode& node, int iLevel, const CString& StrText, COLORREF clrText,
                                 CArray<CAxisDivide, CAxisDivide&>& divides)
{
  CAxisDivide d;
  d.m_iPosPixel = node.m_iCenterPixel;
  d.m_iLevel = iLevel;
  d.m_iLineLevel = iLevel;
  d.m_iLineKind = CAxisDivide::ELineDotted;
  d.m_StrText = StrText;
  d.m_StrText2 = StrText;
  // This format has neither the DT_CENTER nor the DT_RIGHT bit, so FitTimeLabels and DrawTimeAxis
  // take the label as starting at its position and running right.
  d.m_iTextFormat = 0x24;
  d.m_iTextFormat2 = 0x24;
  d.m_clrText = clrText;
  d.m_clrText2 = clrText;
  divides.Add(d);
}

CString CIoViewKLine::TimeAxisDateLabel(CGmtTime t) { return KLineDateLabel(t); }

// Fills nodes and divides for the whole axis, clearing both first. times must be in bar order, as
// labels come from comparing a bar with the one before it or with the last labelled one. Without
// times the nodes are still laid, but there are no divisions.
void CIoViewKLine::LayoutXAxis(const CRect& plotRect, int iSlots, const CArray<int64_t>& times, int iMode,
                               COLORREF clrText, CArray<CAxisNode, CAxisNode&>& nodes,
                               CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  // Every slot is a node; the slots after the newest bar of a window shorter than N carry no time and no label.
  LayoutXAxisNodes(plotRect, iSlots, times, nodes, true);
  const int count = (int)times.GetSize();
  if (count == 0 || nodes.IsEmpty()) return;
  const float u = nodes[0].m_fPixelWidth;
  auto add = [&](int i, int level, const CString& text) { AddTimeDivide(nodes[i], level, text, clrText, divides); };
  if (iMode == 1) {
    int first = -1;
    // The labels start at the first bar on a minute divisible by 5. If no bar is on one, the axis
    // has no labels at all.
    for (int i = 0; i < count && first < 0; i++)
      if (CGmtTime(times[i]).GetMinute() % 5 == 0) first = i;
    if (first < 0) return;
    add(first, 1, KLineDateTimeLabel(CGmtTime(times[first])));
    const int whole = (int)u;
    // Distance between labels in bars, aimed at about 50 pixels. A width of 7 gives 50 / 7 = 7
    // bars or 49 pixels, and 2.5 counts as 2 and gives 25 bars. Bars narrower than a pixel use 60,
    // which avoids a division by zero, and bars wider than 50 pixels are held at a step of 1,
    // without which the loop would not advance.
    const int step = std::max(1, whole > 0 ? 50 / whole : 60);
    // The day of the last labelled bar, not of the bar before. A day that begins between two
    // labels is thus still shown, by the next label, which then carries day and weekday as well as
    // the time.
    int64_t lastDay = KLineDayOf(CGmtTime(times[first]));
    for (int i = first + step; i < count; i += step) {
      const CGmtTime t(times[i]);
      CString text;
      if (KLineDayOf(t) == lastDay)
        text.Format(L"%02d:%02d", t.GetHour(), t.GetMinute());
      else
        text.Format(L"%02d(%ls)%02d:%02d", t.GetDay(), GetWeekDayString(t).GetString(), t.GetHour(), t.GetMinute());
      lastDay = KLineDayOf(t);
      add(i, 3, text);
    }
    return;
  }
  // The first bar carries the full date at level 1, the later ones short texts at level 3, so the
  // date wins its place when they compete.
  add(0, 1, KLineDateLabel(CGmtTime(times[0])));
  for (int i = 1; i < count; i++) {
    const CGmtTime t(times[i]);
    const CGmtTime p(times[i - 1]);
    CString text;
    // Only the first bar of a new day is labelled, with the day of the month. A gap of several
    // days still gives one label.
    if (iMode == 3 && KLineDayOf(t) != KLineDayOf(p)) {
      text.Format(L"%02d", t.GetDay());
      add(i, 3, text);
    } else if (iMode == 4 && (t.GetMonth() != p.GetMonth() || t.GetYear() != p.GetYear())) {
      text.Format(L"%02d", t.GetMonth());
      add(i, 3, text);
    }
  }
}

// Builds a scale of whole numbers that ends on the top cut to an integer. False means the range
// has negative values or is too small for a whole step; out is then empty, and the callers go on
// to divide the range evenly.
bool CIoViewKLine::WholeNumberScale(float fLo, float fHi, CArray<float>& out)
{
  out.RemoveAll();
  if (fLo < 0.0f || fHi < 0.0f) return false;
  const int lo = (int)fLo;
  const int hi = (int)fHi;
  const int t = RoundDownToHalfStep((hi - lo) / 3);
  if (t <= 0) return false;
  // The first value is the bottom rounded up to a multiple of the step. The bottom was cut to an
  // integer before, so the result may still lie under the real one: for 10.3 the cut gives 10. The
  // start is then moved up by steps until it is inside the range.
  int first = RoundUpToStep(lo, t);
  if (first < 0 || (float)first < fLo) {
    first = (int)std::lround(fLo);
    while ((float)first < fLo) first += t;
  }
  // At most four steps are laid, and the value that reaches the top is replaced by the top itself.
  // From 10 with a step of 5 and a top of 22 this gives 10, 15, 20, 22.
  for (int k = 0; k < 4; k++) {
    int v = first + k * t;
    if (v >= hi) {
      v = hi;
      out.Add((float)v);
      return true;
    }
    out.Add((float)v);
  }
  // Four steps may not reach the top; it is then added as a fifth value. From 10 with a step of 5
  // and a top of 27 the scale is 10, 15, 20, 25, 27.
  if (out[out.GetSize() - 1] != (float)hi) out.Add((float)hi);
  return true;
}

// Divides a ratio axis in whole percents counted from the base. The values are not sorted: first
// the base and upwards, then the top, then downwards from the base. For 0.95 to 1.10 around 1 with
// n = 4 the step is 0.04 (3.75 rounded) and the result 1.00, 1.04, 1.08, 1.10, 0.96. An empty or
// reversed range gives none.
void CIoViewKLine::PercentScale(float fLo, float fHi, float fBase, int n, CArray<float>& out)
{
  out.RemoveAll();
  if (n < 1 || !(fHi > fLo)) return;
  // At least one percent, as a step of 0 would keep the loops below from ending.
  const int p = std::max(1, (int)std::lround((fHi - fLo) / (float)n * 100.0f));
  const float step = (float)p / 100.0f;
  // The values are sums of a step that floats hold inexactly, so a division due right on the end
  // may come out a little past it. The allowance of a ten-thousandth of a step keeps it. The top
  // may then occur twice; BuildMainYDivides drops the second one by its pixel.
  for (float v = fBase; v <= fHi + step * 1e-4f; v += step) out.Add(v);
  out.Add(fHi);
  for (float v = fBase - step; v >= fLo - step * 1e-4f; v -= step) out.Add(v);
}

// True for a label at the last position when that lies closer than iLimit to the one before it.
// Positions 300, 200, 104, 100 with a limit of 15 have a gap of 4, so the last is left out. A gap
// of 0 does not count, nor does a list with fewer than two positions.
bool CIoViewKLine::LeaveOutAxisLabel(const CArray<int>& positions, int i, int iLimit)
{
  const int n = (int)positions.GetSize();
  if (n < 2 || i < 0 || i >= n) return false;
  const int last = positions[n - 1];
  const int gap = std::abs(last - positions[n - 2]);
  return positions[i] == last && gap >= 1 && gap < iLimit;
}

// Places labels greedily into the free stretches of the band. placed receives indexes into labels
// in the order of placing, by level and not from left to right; a label that fits nowhere is
// missing from it.
void CIoViewKLine::FitTimeLabels(int iBandLeft, int iBandRight, const CArray<T_TimeLabel>& labels, CArray<int>& placed)
{
  placed.RemoveAll();
  std::vector<std::pair<int, int>> spans{{iBandLeft, iBandRight}};
  std::vector<int> order((size_t)labels.GetSize());
  for (size_t i = 0; i < order.size(); i++) order[i] = (int)i;
  // A stable sort keeps labels of one level in their given order, so among equals the earlier one
  // gets the room.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return labels[a].iLevel < labels[b].iLevel; });
  for (int index : order) {
    const T_TimeLabel& l = labels[index];
    int left, right;
    if (l.iFormat & DT_CENTER) {
      left = l.x - l.iWidth / 2 - 5;
      right = l.x + l.iWidth / 2 + 5;
    } else if (l.iFormat & DT_RIGHT) {
      left = l.x - l.iWidth - 5;
      right = l.x + 5;
    } else {
      left = l.x - 5;
      right = l.x + l.iWidth + 5;
    }
    for (size_t s = 0; s < spans.size(); s++) {
      // A label must fit into one free stretch whole, with its 5 pixels on each side.
      if (spans[s].first > left || spans[s].second < right) continue;
      placed.Add(index);
      const std::pair<int, int> span = spans[s];
      spans.erase(spans.begin() + (long)s);
      // The taken stretch is replaced by what is left on both sides, unless that is 10 pixels or
      // less. In a band of -5 to 505 a label at 100, 60 wide, takes 95 to 165 and leaves -5 to 100
      // and 165 to 505; a label at 150 then finds no place. The search must stop here, because the
      // list it runs over has changed.
      if (l.x - span.first > 10) spans.push_back({span.first, l.x});
      if (span.second - right > 10) spans.push_back({right, span.second});
      break;
    }
  }
}

// Finds the value that the axis percentages are counted from. Type 0 needs none and succeeds with
// KNoValue, so callers have to look at the type or the value as well as at the result. Type 1 uses
// an opening price, type 2 the close of the bar before the last.
bool CIoViewKLine::GetAxisBaseValue(CChartCurve* pCurve, float& fBase)
{
  // Set before any check, so the caller's earlier value does not outlive a failed call.
  fBase = CPriceToAxisYObject::KNoValue;
  if (!pCurve) return false;
  const int type = GetAxisYType();
  if (type == 0) return true;
  if (type != 1 && type != 2) return false;
  // A curve with this flag has no base of its own and takes that of the main region's main curve.
  if (pCurve->m_iFlag & 512) {
    pCurve = m_pRegionMain ? m_pRegionMain->GetMainCurve() : nullptr;
    if (!pCurve) return false;
  }
  CNodeSequence* pNodes = pCurve->GetNodes();
  if (!pNodes) return false;
  if (type == 1) {
    // The curve's own overlay slot comes first, then slot 0, then the opening price of its first
    // valid bar. A slot whose price is not above zero is passed over, since the axis values are
    // relative to the base.
    for (const T_KLineBParam::T_OverlaySlot& slot : m_KLineBParam.m_aOverlays)
      if (slot.m_bUsed && slot.m_pCurve == pCurve) {
        fBase = slot.m_NodeData.m_fOpen;
        if (fBase > 0.0f) return true;
      }
    const T_KLineBParam::T_OverlaySlot& slot0 = m_KLineBParam.m_aOverlays[0];
    if (slot0.m_bUsed && slot0.m_NodeData.m_fOpen > 0.0f) {
      fBase = slot0.m_NodeData.m_fOpen;
      return true;
    }
    CNodeData node;
    if (!pCurve->GetNthValidNode(0, node)) return false;
    fBase = node.m_fOpen;
    return true;
  }
  CNodeData last, before;
  if (!pCurve->GetNthValidNodeFromEnd(0, last)) return false;
  // With a single valid bar there is no earlier close, and the bar's own open stands in for it.
  if (pCurve->GetNthValidNodeFromEnd(1, before))
    fBase = before.m_fClose;
  else
    fBase = last.m_fOpen;
  return true;
}

bool CIoViewKLine::RegionValueRange(CChartRegion* pRegion, float& fMin, float& fMax)
{
  // The first curve's range sets both ends and later ones widen them, so a range of negative values keeps a
  // negative top. Curves on a scale of their own (an indicator laid over the region's) stay out of it.
  fMin = 3.4028235e38f;
  // The ends start reversed, and they stay so when no curve has a range. The callers must check
  // the result before using them.
  fMax = -3.4028235e38f;
  if (!pRegion) return false;
  bool found = false;
  for (int i = 0; i < pRegion->GetCurveCount(); i++) {
    CChartCurve* curve = pRegion->GetCurve(i);
    if (!curve || (curve->m_iFlag & (CChartCurve::KHidden | CChartCurve::KOwnScale)) || curve->IsExcludeFromAxis())
      continue;
    float a = 0.0f;
    float b = 0.0f;
    if (!curve->GetValueRange(a, b)) continue;
    fMin = std::min(fMin, a);
    fMax = std::max(fMax, b);
    found = true;
  }
  return found;
}

// Hands the region's range to its curves as their axis range. pLo and pHi receive the plain range,
// without the user's limits, even when nothing was found and the ends are reversed.
bool CIoViewKLine::CalcRegionYRange(CChartRegion* pRegion, bool bMain, float* pLo, float* pHi)
{
  if (!pRegion) return false;
  float lo = 0.0f, hi = 0.0f;
  const bool found = RegionValueRange(pRegion, lo, hi);
  if (pLo) *pLo = lo;
  if (pHi) *pHi = hi;
  if (bMain && found) {
    // The main chart's range is remembered as the curves gave it, before the user's limits or the
    // extended top change the axis.
    m_fRawMax = hi;
    m_fRawMin = lo;
  }
  const float axisLo = lo, axisHi = hi;
  for (int i = 0; i < pRegion->GetCurveCount(); i++) {
    CChartCurve* curve = pRegion->GetCurve(i);
    // Curves excluded from the axis are not skipped here: they do not widen the range, but are
    // still drawn against it.
    if (!curve || (curve->m_iFlag & (CChartCurve::KHidden | CChartCurve::KOwnScale))) continue;
    if (!found) {
      // Without any range the curves are told that they have none, so that no axis of an earlier
      // layout stays behind.
      curve->SetAxisRange(0.0f, 0.0f, FALSE);
      continue;
    }
    float top = axisHi, bottom = axisLo;
    // The user's limits are plain prices. They hold only on an axis in plain values, and not when
    // other instruments are laid over it.
    if (bMain && curve->GetAxisMode() == 0 && !HasOverlays()) {
      // The user's top and bottom change the axis, not the value range.
      if (m_KLineBParam.m_bUseMaxTop) top = m_KLineBParam.m_fUseDefYMaxTop;
      if (m_KLineBParam.m_bUseMinLow) bottom = m_KLineBParam.m_fUseDefYMinLow;
    }
    // The extended top only ever raises the axis, and gives way to a user's top that is in force.
    // With a high of 12.4 and m_fTopValue 13 the axis ends at 13; a user's top of 12 in use keeps
    // it at 12.
    if (bMain && curve->GetAxisMode() == 0 && m_KLineBParam.m_fTopValue > top &&
        (!m_KLineBParam.m_bUseMaxTop || HasOverlays()))
      top = m_KLineBParam.m_fTopValue;
    curve->SetAxisRange(bottom, top, TRUE);
  }
  return found;
}

// Must run after CalcRegionYRange for the same region: that gives every curve the region's range,
// and this replaces it for the lines of indicators that have a scale of their own.
void CIoViewKLine::CalcIndexYRanges(CChartRegion* pRegion, bool regionFound, float regionLo, float regionHi)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pRegion || !pData) return;
  // Indicators of different units share a sub-chart each on a scale of its own lines. The top starts at the
  // smallest positive float, so an indicator below zero throughout keeps zero in sight. The main chart's own
  // indicators are read against the bars and keep the bars' range (on a range of its own an MA would stand away
  // from the prices it averages: a wrong figure). An indicator laid over a region (its lines
  // flagged with a scale of their own, 0x4000) is left out of the region's range, so it gets its own in every
  // region, the main chart's too: without one it would be drawn nowhere.
  const bool ownOnly = pRegion == m_pRegionMain || !regionFound;
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    T_IndexParam* pIndex = pData->aIndexs[k];
    if (!pIndex || pIndex->pRegion != pRegion) continue;
    float lo = 3.4028235e38f;
    float hi = 1.17549435e-38f;
    bool any = false;
    bool ownScale = false;
    for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++) {
      CChartCurve* curve = pIndex->m_aIndexLines[j].m_pCurve;
      if (!curve) continue;
      // One flagged line puts the whole indicator on its own scale. The test stands before the
      // hidden check, so a hidden line counts as well.
      if (curve->m_iFlag & CChartCurve::KOwnScale) ownScale = true;
      float a = 0.0f, b = 0.0f;
      if ((curve->m_iFlag & CChartCurve::KHidden) || curve->IsExcludeFromAxis() || !curve->GetValueRange(a, b)) continue;
      lo = std::min(lo, a);
      hi = std::max(hi, b);
      any = true;
    }
    if (!ownScale && ownOnly) continue;
    if (!any) {
      // No drawable line: the region's range stays (the empty union's top lies below its bottom).
      if (ownScale)
        for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
          if (CChartCurve* curve = pIndex->m_aIndexLines[j].m_pCurve) curve->SetAxisRange(0.0f, 0.0f, FALSE);
      continue;
    }
    // Only a flat line above zero comes here; one at -3 keeps the start value of hi and gets a
    // range of -3 to just over 0. A flat 50 in a region of 0 to 40 gets 25 to 75, and in a region
    // of 0 to 80 that region's range. Without this the range would have no height.
    if (lo == hi) {
      // A flat indicator: around its value when the region's range leaves it out, else the region's range.
      if (!regionFound || lo < regionLo || lo > regionHi) {
        const float half = std::fabs(lo) / 2.0f;
        lo -= half;
        hi += half;
      } else {
        lo = regionLo;
        hi = regionHi;
      }
    }
    // All lines of the indicator, hidden ones too, share the range, so they stay comparable with
    // each other.
    for (INT_PTR j = 0; j < pIndex->m_aIndexLines.GetSize(); j++)
      if (CChartCurve* curve = pIndex->m_aIndexLines[j].m_pCurve) curve->SetAxisRange(lo, hi, TRUE);
  }
}

bool CIoViewKLine::HasOverlays() const { return m_aMerchDatas.GetSize() > 1; }

// Settles the axis modes and bases of the main chart's curves first and the ranges after, because
// CalcRegionYRange decides by the mode whether the user's limits apply. With bMainOnly the
// sub-charts keep their ranges; BuildMainYDivides uses that when the extended top changes.
void CIoViewKLine::CalcLayoutRegions(BOOL bMainOnly)
{
  if (!m_pRegionMain || !MainData()) return;
  PostTraceText(L"CalcLayoutRegions: 计算主region的坐标值， 对称坐标");
  if (m_pCurveKLine) {
    const int type = GetAxisYType();
    m_pCurveKLine->SetAxisMode(type);
    float base = CPriceToAxisYObject::KNoValue;
    // For types 1 and 2 a base is required. If none is found, the other curves keep the mode and
    // base they had.
    if (GetAxisBaseValue(m_pCurveKLine, base) && (type == 0 || base != CPriceToAxisYObject::KNoValue)) {
      for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
        CChartCurve* curve = m_pRegionMain->GetCurve(i);
        if (!curve) continue;
        // A curve on a scale of its own is placed by its plain values: a percentage or ratio range would not
        // match them.
        if (curve->m_iFlag & CChartCurve::KOwnScale) {
          curve->SetAxisMode(0);
          continue;
        }
        float own = base;
        // A curve with this flag is measured from a base of its own, not from the K-line's.
        if (curve->m_iFlag & 0x1000) GetAxisBaseValue(curve, own);
        curve->SetAxisMode(type);
        curve->SetAxisBase(own, TRUE);
      }
    }
  }
  PostTraceText(L"CalcLayoutRegions: 计算所有曲线的上下边界值");
  float lo = 0.0f, hi = 0.0f;
  bool found = CalcRegionYRange(m_pRegionMain, true, &lo, &hi);
  CalcIndexYRanges(m_pRegionMain, found, lo, hi);
  if (bMainOnly) return;
  PostTraceText(L"CalcLayoutRegions: 计算所有附图曲线的最大最小值");
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    CChartRegion* sub = m_aSubRegions[i].m_pSubRegionMain;
    found = CalcRegionYRange(sub, false, &lo, &hi);
    CalcIndexYRanges(sub, found, lo, hi);
  }
}

// Maps an axis region to the chart it belongs to; any other region comes back unchanged.
// DrawSubAxis uses this to tell that a region is no axis.
CChartRegion* CIoViewKLine::DataRegionOf(CChartRegion* pRegion) const
{
  if (!pRegion) return nullptr;
  if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY || pRegion == m_pRegionXAxis) return m_pRegionMain;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    const T_SubRegionParam& band = m_aSubRegions[i];
    if (pRegion == band.m_pSubRegionYLeft || pRegion == band.m_pSubRegionYRight) return band.m_pSubRegionMain;
  }
  return pRegion;
}

// True only for the main region with bars to show, with their times filled in. For another region
// it copies the main region's finished axis and returns false, so false does not mean that the
// arrays are empty.
bool CIoViewKLine::MainXAxisTimes(CChartRegion* pRegion, CArray<CAxisNode, CAxisNode&>& nodes,
                                  CArray<CAxisDivide, CAxisDivide&>& divides, CArray<int64_t>& times)
{
  nodes.RemoveAll();
  divides.RemoveAll();
  times.RemoveAll();
  if (!pRegion || !m_pRegionMain) return false;
  if (pRegion != m_pRegionMain) {
    nodes.Copy(m_pRegionMain->GetXAxisNodes());
    divides.Copy(m_pRegionMain->GetXDivides());
    return false;
  }
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() <= 0) return false;
  const int count = pData->m_pKLinesShow->GetSize();
  const CArray<CNodeData, CNodeData&>& shown = pData->m_pKLinesShow->GetNodeArray();
  times.SetSize(count);
  for (int i = 0; i < count; i++) times[i] = shown[i].m_iID;
  return true;
}

int CIoViewKLine::XAxisSlots(int iShown) const
{
  // The plot holds N bars (the right-hand gap lies beside it, the main region's right margin); a window of fewer
  // bars than N leaves the slots after its newest bar free.
  return std::max(iShown, m_iNodeNumber);
}

// Nodes that have a bar behind them. The axis may have free slots after the newest bar: 100 nodes
// and 60 bars give 60.
int CIoViewKLine::ShownAxisNodes() const
{
  if (!m_pRegionMain) return 0;
  const int axis = (int)m_pRegionMain->GetXAxisNodes().GetSize();
  const CNodeSequence* nodes = m_pCurveKLine ? m_pCurveKLine->GetNodes() : nullptr;
  return nodes ? std::min(axis, nodes->GetSize()) : 0;
}

// Recomputes the X axis only when something it depends on has changed. The main region compares
// with the basis of its last layout; the other regions compare the layout number at which they
// took their copy. The main region therefore has to be calculated first for the others to get its
// new axis.
void CIoViewKLine::OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& nodes,
                               CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (pRegion && m_pRegionMain && pRegion != m_pRegionMain) {
    // Another region's copy of the main region's axis, kept while no layout came after it was taken (and its
    // arrays still have the sizes of the main region's).
    const auto copied = m_XAxisCopies.find(pRegion);
    if (copied != m_XAxisCopies.end() && copied->second == m_iXAxisLayouts &&
        nodes.GetSize() == m_pRegionMain->GetXAxisNodes().GetSize() &&
        divides.GetSize() == m_pRegionMain->GetXDivides().GetSize())
      return;
    CArray<int64_t> none;
    MainXAxisTimes(pRegion, nodes, divides, none);
    m_XAxisCopies[pRegion] = m_iXAxisLayouts;
    return;
  }
  T_MerchNodeUserData* pData = pRegion ? MainData() : nullptr;
  const CNodeSequence* shown = pData ? pData->m_pKLinesShow : nullptr;
  if (pRegion && shown && shown->GetSize() > 0) {
    T_XAxisBasis& was = m_XAxisBasis;
    const int count = shown->GetSize();
    const CArray<CNodeData, CNodeData&>& bars = shown->GetNodeArray();
    const int mode = TimeLabelMode(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes);
    const int slots = XAxisSlots(count);
    // The array sizes are compared as well, because the region owns nodes and divides and may have
    // emptied them since. The size of aTimes must match before the loop below indexes it.
    bool same = mode >= 0 && was.iNodes == nodes.GetSize() && was.iDivides == divides.GetSize() &&
                was.plot == m_pRegionMain->GetPlotRect() && was.iSlots == slots && was.iMode == mode &&
                was.clrText == GetIoViewColor(ESCChartAxisLine) && was.aTimes.size() == (size_t)count;
    // Compared from the newest bar back, so a window moved on by a bar differs at the first
    // comparison.
    for (int i = count - 1; same && i >= 0; i--) same = was.aTimes[(size_t)i] == bars[i].m_iID;
    if (same) {
      // The bar width and the notice are due even when the axis is kept.
      m_KLineBParam.m_fBarPixelWidth = nodes.IsEmpty() ? 0.0f : nodes[0].m_fPixelWidth;
      NotifyChouMaAtCursor();
      return;
    }
  }
  // Laid out anew (or emptied): the other regions' copies are taken again.
  m_iXAxisLayouts++;
  // Cleared before the early returns below, so an axis that was only emptied is not later matched
  // against the old layout's basis.
  m_XAxisBasis = T_XAxisBasis();
  CArray<int64_t> times;
  if (!MainXAxisTimes(pRegion, nodes, divides, times)) return;
  const int mode = TimeLabelMode(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes);
  const int count = (int)times.GetSize();
  if (mode < 0) return;
  const int slots = XAxisSlots(count);
  const CRect plot = m_pRegionMain->GetPlotRect();
  const COLORREF clrText = GetIoViewColor(ESCChartAxisLine);
  LayoutXAxis(plot, slots, times, mode, clrText, nodes, divides);
  m_KLineBParam.m_fBarPixelWidth = nodes.IsEmpty() ? 0.0f : nodes[0].m_fPixelWidth;
  // Stored after the layout, as the sizes of the finished arrays are part of it. A new input of
  // LayoutXAxis has to be recorded here and compared above, or its change would not show.
  m_XAxisBasis.plot = plot;
  m_XAxisBasis.iSlots = slots;
  m_XAxisBasis.iMode = mode;
  m_XAxisBasis.clrText = clrText;
  m_XAxisBasis.aTimes.assign(times.GetData(), times.GetData() + times.GetSize());
  m_XAxisBasis.iNodes = nodes.GetSize();
  m_XAxisBasis.iDivides = divides.GetSize();
  NotifyChouMaAtCursor();
}

int CIoViewKLine::AxisRowHeight(CDC* pDC, bool bMain)
{
  return AxisTextRowHeight(pDC, bMain ? CLanguage::Instance()->GetText(L"IoViewKLine_7774_0", L"测试值")
                                      : CLanguage::Instance()->GetText(L"IoViewKLine_8159_0", L"测试值"));
}

// Height of one axis row: the sample's text height in the small font plus 12. Without a DC the
// height is taken as 14, which gives 26.
int CIoViewKLine::AxisTextRowHeight(CDC* pDC, const CString& StrSample)
{
  int h = 14;
  if (pDC) {
    CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    h = pDC->GetTextExtent(StrSample).cy;
    pDC->SelectObject(old);
  }
  return h + 12;
}

// Only chart regions get divisions. For an axis region the list stays empty, as its labels are
// drawn from the divisions of its chart.
void CIoViewKLine::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  if (!pRegion) return;
  if (pRegion == m_pRegionMain) {
    CalcMainYAxis(pDC, divides);
    return;
  }
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) CalcSubYAxis(pDC, pRegion, divides);
}

void CIoViewKLine::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (!m_pCurveKLine) return;
  const int D = m_pMerchXml ? std::max(0, m_pMerchXml->m_iSaveDec) : 0;
  // The notice is looked into only when the divisions could be built, that is, when the K-line has
  // a valid axis range.
  if (BuildMainYDivides(m_pCurveKLine->GetAxisMode(), D, AxisRowHeight(pDC, true), true, divides)) NoticePlotChange();
}

// iBranch chooses the division, not the curve's own mode: 1 percents of the base, 2 steps of a
// tenth with prices beside them, anything else prices. bViewScales off leaves out the view's own
// scales and with them the new layout they may cause. R is the row height that the number of
// divisions follows from.
bool CIoViewKLine::BuildMainYDivides(int iBranch, int D, int R, bool bViewScales,
                                     CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (!m_pCurveKLine || !m_pRegionMain) return false;
  float lo = 0.0f, hi = 0.0f;
  if (!m_pCurveKLine->GetAxisRange(lo, hi)) return false;
  R = std::max(1, R);
  const CRect plot = m_pRegionMain->GetPlotRect();
  const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
  const int top = m_pRegionMain->GetRect().top;
  // Adds a division at an axis value. The curve's y counts from the region's top, the division's
  // position does not, hence the shift. False means the value has no place within the plot, and
  // nothing was added.
  auto add = [&](float axisValue, const CString& text, int format, int format2) -> bool {
    int y = 0;
    if (!m_pCurveKLine->AxisValueToY(axisValue, y)) return false;
    y += top;
    if (y < plot.top || y > plot.bottom) return false;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_iLevel = 1;
    d.m_iLineLevel = 1;
    d.m_iLineKind = CAxisDivide::ELineDotted;
    d.m_StrText = text;
    d.m_StrText2 = text;
    d.m_iTextFormat = format;
    d.m_iTextFormat2 = format2;
    d.m_clrText = clr;
    d.m_clrText2 = clr;
    divides.Add(d);
    return true;
  };
  const int type = iBranch;
  if (type == 1 || type == 2) {
    float b = 0.0f;
    if (!m_pCurveKLine->GetBaseAxisValue(b)) return false;
    if (type == 1) {
      // One division per two rows: a plot 400 high with rows of 26 gives 200 / 26 + 1 = 8 parts at
      // most to aim for.
      const int n = (int)plot.Height() / 2 / R + 1;
      CArray<float> values;
      PercentScale(lo, hi, b, n, values);
      CArray<int> used;
      for (INT_PTR i = 0; i < values.GetSize(); i++) {
        int y = 0;
        // The top is added by PercentScale whether or not a step falls on it. It is left out when
        // its pixel is already taken, or two texts would lie over each other. used holds positions
        // from the region's top, like the y compared here.
        if (values[i] == hi && i > 0 && m_pCurveKLine->AxisValueToY(hi, y) &&
            std::find(used.GetData(), used.GetData() + used.GetSize(), y) != used.GetData() + used.GetSize())
          continue;
        CString text;
        text.Format(L"%0.0f%%", (values[i] - b) * 100.0f);
        if (add(values[i], text, 0x26, 0x24)) used.Add(divides[divides.GetSize() - 1].m_iPosPixel - top);
      }
    } else {
      const int n = (int)((float)plot.Height() / 2.5f / (float)R + 1.0f);
      // Steps are whole axis units, at least 1: a range of 20 over 7 parts is 2.86 and gives 3.
      const float step = std::max(1.0f, std::round((hi - lo) / (float)std::max(n, 1)));
      auto label = [&](float v, bool atBase) {
        float price = 0.0f;
        m_pCurveKLine->AxisValueToValue(v, price);
        const CString p = AxisFitText(price, D);
        if (atBase) return p;
        CString text;
        // One axis unit reads as 10%, so 3 becomes 30% with its price on a second line. The base
        // shows its price alone.
        text.Format(L"%0.0f%%\r\n", v * 10.0f);
        return text + p;
      };
      for (float v = b; v <= hi; v += step) add(v, label(v, v == b), v == b ? 0x26 : 0x06, v == b ? 0x24 : 0x04);
      for (float v = b - step; v >= lo; v -= step) add(v, label(v, false), 0x06, 0x04);
    }
    return true;
  }
  // Plain divisions stand for prices: a curve drawn in percent of its base (two legs overlaid) is divided in the
  // prices its axis values stand for.
  const bool scaled = m_pCurveKLine->GetAxisMode() != 0;
  // From here on lo and hi are prices, and addPrice turns each division back into an axis value to
  // find its place.
  if (scaled && (!m_pCurveKLine->AxisValueToValue(lo, lo) || !m_pCurveKLine->AxisValueToValue(hi, hi))) return false;
  auto addPrice = [&](float price, const CString& text) {
    float axis = price;
    if (scaled && !m_pCurveKLine->ValueToAxisValue(price, axis)) return false;
    return add(axis, text, 0x26, 0x24);
  };
  CArray<float> values;
  bool whole = false;
  if (bViewScales && m_KLineBParam.m_bUseYClip && m_KLineBParam.m_fUseDefYClip > 0.0f) {
    const float oldTop = m_KLineBParam.m_fTopValue;
    CalcUserAxisScales(lo, hi, values);
    // A new extended top lays the main chart out again, once per layout.
    if (m_KLineBParam.m_fTopValue != oldTop && m_KLineBParam.m_fTopValue != hi && !m_bYClipRelayout) {
      m_bYClipRelayout = 1;
      CalcLayoutRegions(TRUE);
      // The range is read again because the new layout has moved it.
      m_pCurveKLine->GetAxisRange(lo, hi);
      m_bYClipRelayout = 0;
    }
  } else if (bViewScales) {
    CalcAxisScales(lo, hi, values, TRUE);
  }
  if (values.IsEmpty()) {
    // Fallback without scales from above: two or three equal parts. With rows of 26 a height of 40
    // gives 2 and one of 60 gives 3; 10 to 16 in three parts is 10, 12, 14, 16. The last value is
    // hi itself, as a rounded sum could land beyond the plot and be refused.
    const int n = std::clamp((int)plot.Height() / R + 1, 2, 3);
    if (D == 0 && n == 3 && WholeNumberScale(lo, hi, values)) whole = true;
    if (!whole)
      for (int i = 0; i <= n; i++) values.Add(i == n ? hi : lo + (hi - lo) * (float)i / (float)n);
  }
  for (INT_PTR i = 0; i < values.GetSize(); i++) {
    const CString text = whole ? FloatToString(values[i], D, FALSE, FALSE, FALSE) : AxisFitText(values[i], D);
    if (!addPrice(values[i], text)) {
      // A short or whole-number scale ends at the first value that has no place. In a longer one
      // just that value is skipped and the rest are still tried.
      if (whole || values.GetSize() <= 4) break;
    }
  }
  return true;
}

// Posts a notice only when the plot rectangle or the value transform differs from the last one
// noticed, so repeated paints of an unchanged chart stay quiet.
void CIoViewKLine::NoticePlotChange()
{
  if (!m_pRegionMain || !m_pCurveKLine) return;
  CPriceToAxisYObject transform;
  m_pCurveKLine->GetAxisY(transform);
  const CRect plot = m_pRegionMain->GetPlotRect();
  if (plot == m_rcLastPlot && transform == m_LastTransform) return;
  m_rcLastPlot = plot;
  m_LastTransform = transform;
  PostChouMaNotify(1);
}

// Divides a sub-chart by the first rule that applies: the reference lines of its indicator's
// formula, then whole numbers, then two or three equal parts. Labels follow the main curve's axis,
// or the first curve's if the region has no main one.
void CIoViewKLine::CalcSubYAxis(CDC* pDC, CChartRegion* pSub, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  CChartCurve* curve = pSub->GetMainCurve();
  if (!curve && pSub->GetCurveCount() > 0) curve = pSub->GetCurve(0);
  if (!curve) return;
  float lo = 0.0f, hi = 0.0f;
  if (!curve->GetAxisRange(lo, hi)) return;
  const CRect plot = pSub->GetPlotRect();
  const int R = AxisRowHeight(pDC, false);
  const int n = std::clamp((int)plot.Height() / R + 1, 2, 3);
  int D = SubAxisDecimals();
  const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
  const int top = pSub->GetRect().top;
  // lift moves the label up by some pixels. The upper bound moves with it, so a value right at the
  // plot's top is not lost through the lift.
  auto add = [&](float v, const CString& text, int lift) -> bool {
    int y = 0;
    if (!curve->ValueToY(v, y, FALSE)) return false;
    y += top - lift;
    if (y < plot.top - lift || y > plot.bottom) return false;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_iLevel = 1;
    d.m_iLineLevel = 1;
    d.m_iLineKind = CAxisDivide::ELineDotted;
    d.m_StrText = text;
    d.m_StrText2 = text;
    d.m_iTextFormat = 0x25;
    d.m_iTextFormat2 = 0x24;
    d.m_clrText = clr;
    d.m_clrText2 = clr;
    divides.Add(d);
    return true;
  };
  // The indicator of this sub-chart and its formula's reference lines: the one whose line the labels follow, not
  // one laid over it on a scale of its own.
  const CFormularContent* formula = nullptr;
  if (const T_IndexParam* own = GetIndexOfCurve(curve)) formula = own->m_pContent;
  if (T_MerchNodeUserData* pData = MainData())
    for (INT_PTR i = 0; i < pData->aIndexs.GetSize() && !formula; i++)
      if (pData->aIndexs[i] && pData->aIndexs[i]->pRegion == pSub) formula = pData->aIndexs[i]->m_pContent;
  if (formula && formula->m_iLineCount > 0) {
    const bool vol = formula->m_strName.Find(L"VOL") >= 0;
    auto text = [&](float v) { return vol ? ShortAxisText(v, D) : SubAxisText(v, D); };
    for (int i = 0; i < formula->m_iLineCount && i < CFormularContent::kMaxLines; i++) {
      const float v = formula->m_fLines[i];
      // Lines outside the range are left out; the top of the range is labelled in any case, so the
      // axis is not left without a text.
      if (v >= lo && v <= hi) add(v, text(v), 0);
    }
    add(hi, text(hi), 0);
    return;
  }
  CArray<float> values;
  if (D == 0 && n == 3 && WholeNumberScale(lo, hi, values)) {
    const int last = (int)hi;
    for (INT_PTR i = 0; i < values.GetSize(); i++)
      if (!add(values[i], ShortAxisText(values[i], D), values[i] == (float)last ? 2 : 0)) break;
    return;
  }
  const bool vol = curve->GetTitle().Find(L"VOL") >= 0 || curve->GetLabel().Find(L"VOL") >= 0;
  for (int i = 0; i <= n; i++) {
    const float v = i == n ? hi : lo + (hi - lo) * (float)i / (float)n;
    // D is not set back, so from the first value of 1000 or more all later ones are without
    // decimals. 0 to 1500 in three parts with 2 decimals shows them at 0 and 500, but not at 1000
    // and 1500.
    if (std::fabs(v) >= 1000.0f) D = 0;
    const CString text = vol ? ShortAxisText(v, D) : SubAxisText(v, D);
    if (!add(v, text, 0)) break;
  }
}

CString CIoViewKLine::AxisFitText(float fValue, int iDecimals)
{
  return AxisTextOnce(EAxisText::Fit, fValue, iDecimals, [&] { return KLineFit(fValue, iDecimals); });
}

int CIoViewKLine::SubAxisDecimals() { return m_pMerchXml ? std::max(0, m_pMerchXml->m_iSaveDec) : 0; }

CString CIoViewKLine::SubAxisText(float fValue, int iDecimals)
{
  return AxisTextOnce(EAxisText::Plain, fValue, iDecimals,
                      [&] { return FloatToString(fValue, iDecimals, FALSE, FALSE, FALSE); });
}

// ---- drawing ------------------------------------------------------------------------------------------------------

void CIoViewKLine::OnRegionDraw(CDC* pDC, CDC*, CRegion* pRegionBase, DWORD dwPhase)
{
  auto* pRegion = dynamic_cast<CChartRegion*>(pRegionBase);
  if (!pDC || !pRegion) return;
  // The view's normal font, the one the axis widths are measured in; it stays for the engine's own texts after
  // phase 4.
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  if (dwPhase != CChartRegion::KPhaseBeforeCurves && dwPhase != CChartRegion::KPhaseAfterTitle) return;
  bool bChart = pRegion == m_pRegionMain;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (pRegion == m_aSubRegions[i].m_pSubRegionMain) bChart = true;
  if (dwPhase == CChartRegion::KPhaseBeforeCurves) {
    // The histogram is computed when its window, range or plot changes and painted once, into the main plot.
    if (pRegion == m_pRegionMain) DrawVolumeAtPrice(pDC);
    // Drawn in the phase before the curves, so the grid lies under them.
    if (bChart) DrawGridLines(pDC, pRegion);
    // A sub-chart shows the marked stretch's ends under its curves; the main chart draws them over its own.
    if (bChart && pRegion != m_pRegionMain) DrawRangeMarks(pDC, pRegion);
    if (pRegion == m_pRegionXAxis) DrawTimeAxis(pDC, pRegion);
    if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) DrawSubAxis(pDC, pRegion);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
      if (pRegion == m_aSubRegions[i].m_pSubRegionYLeft || pRegion == m_aSubRegions[i].m_pSubRegionYRight)
        DrawSubAxis(pDC, pRegion);
    // An indicator's reference lines lie under its curves, like the grid.
    DrawIndexExtraForRegion(pDC, pRegion);
  } else {
    if (pRegion == m_pRegionMain) {
      // Later marks cover earlier ones: the ex-rights mark over a diary dot of its day, the marked stretch's ends
      // over every mark.
      DrawNoteMarks(pDC);
      DrawWeightMarks(pDC);
      DrawExpertTradeMarks(pDC);
      DrawTrendSignals(pDC);
      DrawTradeSystemMarks(pDC);
      DrawLandMineMarks(pDC);
      DrawRangeMarks(pDC, pRegion);
    }
    if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom) DrawCornerFrames(pDC);
  }
  // Both drawing phases end here and give the DC its former font back.
  pDC->SelectObject(oldFont);
}

void CIoViewKLine::DrawGridLines(CDC* pDC, CChartRegion* pRegion)
{
  if (!m_bGridLine || !pRegion) return;
  const CRect rc = pRegion->GetRect();
  // Every line lies within the region (the triple ones a pixel either side of their place).
  if (!TextMayShow(pDC, rc)) return;
  CArray<CAxisDivide, CAxisDivide&>& ydiv = pRegion->GetYDivides();
  auto hline = [&](int y, bool dotted, COLORREF clr) {
    if (dotted)
      chartdraw::DotRow(pDC, rc.left, rc.right, y, 2, clr);
    else
      pDC->FillSolidRect(CRect(rc.left, y, rc.right, y + 1), clr);
  };
  auto vline = [&](int x, int top, bool dotted, COLORREF clr) {
    if (dotted)
      chartdraw::DotColumn(pDC, x, top, rc.bottom, 2, clr);
    else
      pDC->FillSolidRect(CRect(x, top, x + 1, rc.bottom), clr);
  };
  const COLORREF clrY = GetIoViewColor(ESCYCoordinate);
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) {
    const int y = ydiv[i].m_iPosPixel;
    switch (ydiv[i].m_iLineKind) {
      case CAxisDivide::ELineSolid: hline(y, false, clrY); break;
      // Three neighbouring rows, which together make a line three pixels thick.
      case CAxisDivide::ELineTriple:
        hline(y - 1, false, clrY);
        hline(y + 1, false, clrY);
        hline(y, false, clrY);
        break;
      case CAxisDivide::ELineDotted: hline(y, true, clrY); break;
      default: break;
    }
  }
  if (!m_pRegionMain) return;
  const int top = ydiv.IsEmpty() ? rc.top : ydiv[0].m_iPosPixel;
  int topmost = top;
  // The divisions need not be sorted: a percent scale has its top in the middle of the list. The
  // vertical lines start at the highest one, so all are searched for the smallest y.
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) topmost = std::min(topmost, ydiv[i].m_iPosPixel);
  const COLORREF clrX = GetIoViewColor(ESCXCoordinate);
  // Every chart takes the vertical lines from the main region, so they run on through the
  // sub-charts at the same x.
  CArray<CAxisDivide, CAxisDivide&>& xdiv = m_pRegionMain->GetXDivides();
  for (INT_PTR i = 0; i < xdiv.GetSize(); i++) {
    const int x = xdiv[i].m_iPosPixel;
    switch (xdiv[i].m_iLineKind) {
      case CAxisDivide::ELineSolid: vline(x, topmost, false, clrX); break;
      case CAxisDivide::ELineTriple:
        vline(x - 1, topmost, false, clrX);
        vline(x + 1, topmost, false, clrX);
        vline(x, topmost, false, clrX);
        break;
      case CAxisDivide::ELineDouble:
        vline(x - 1, topmost, false, clrX);
        vline(x, topmost, false, clrX);
        break;
      case CAxisDivide::ELineDotted: vline(x, topmost, true, clrX); break;
      default: break;
    }
  }
}

// Draws the labels of the chart pData into its axis region pAxis. Only a right axis is checked for
// width; a plot of 7 pixels or less gets no labels.
void CIoViewKLine::DrawYAxisLabels(CDC* pDC, CChartRegion* pAxis, CChartRegion* pData, bool bSub)
{
  if (!pAxis || !pData) return;
  if (pData->GetPlotRect().Height() <= 7) return;
  const bool bRight = IsRightAxisRegion(pAxis);
  pDC->SetBkMode(TRANSPARENT);
  CArray<CAxisDivide, CAxisDivide&>& ydiv = pData->GetYDivides();
  // Labels wider than the axis ask the chart base to fit the axis widths again (once per width).
  int widest = 0;
  if (bRight)
    for (INT_PTR i = 0; i < ydiv.GetSize(); i++) widest = std::max(widest, (int)pDC->GetTextExtent(ydiv[i].m_StrText).cx);
  // An axis that fits forgets the width asked for, so an axis narrowed again later (a new layout) asks again.
  if (bRight && widest + 6 > pAxis->GetRect().Width() && widest != m_iFitAskedWidth && GetSafeHwnd()) {
    // Remembered so that the paints before the fit do not ask again for the same width. With an
    // axis of 50 and a widest text of 48, 48 + 6 exceeds it and the message goes out once. It is
    // posted, not sent, so the sizes do not change in the middle of this paint.
    m_iFitAskedWidth = widest;
    PostMessage(KMsgChartFitAxisSizes);
  } else if (bRight && widest + 6 <= pAxis->GetRect().Width()) {
    m_iFitAskedWidth = 0;
  }
  YAxisLabelPieces(pDC, pAxis, pData, bSub, m_YAxisPieces);
  for (size_t i = 0; i < m_YAxisPieces.GetCount(); i++) {
    const T_ChartAxisPiece& piece = m_YAxisPieces[i];
    // Pieces are painted in list order, so a fill has to come before the text that stands on it.
    if (piece.iKind == T_ChartAxisPiece::KFill) {
      pDC->FillSolidRect(piece.rect, piece.clr);
    } else if (TextMayShow(pDC, piece.rect)) {
      pDC->SetTextColor(piece.clr);
      CRect box = piece.rect;
      pDC->DrawText(piece.text, &box, piece.nFormat);
    }
  }
}

bool CIoViewKLine::IsRightAxisRegion(CChartRegion* pRegion) const
{
  if (pRegion == m_pRegionRightY) return true;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionYRight == pRegion) return true;
  return false;
}

void CIoViewKLine::DrawSubAxis(CDC* pDC, CChartRegion* pRegion)
{
  CChartRegion* data = DataRegionOf(pRegion);
  // An unchanged region is no axis and has nothing to draw here.
  if (!data || data == pRegion) return;
  const bool bMain = data == m_pRegionMain;
  DrawYAxisLabels(pDC, pRegion, data, !bMain);
  if (bMain) return;
  // The current sub-chart's axes are framed.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    if (m_aSubRegions[i].m_pSubRegionMain != data || (int)i != m_iCurSubRegionIndex) continue;
    CRect rc = pRegion->GetRect();
    if (IsRightAxisRegion(pRegion))
      rc.DeflateRect(1, 1);
    else
      rc = CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* old = pDC->SelectObject(&pen);
    // With no fill the frame leaves the labels drawn just before it visible.
    CBrush* oldBrush = (CBrush*)pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&rc);
    // Both old objects go back before the pen goes out of scope, since GDI does not delete a pen
    // that is still selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(old);
  }
}

// Draws ticks and labels below the main chart from its X divisions. FitTimeLabels chooses which
// have room; a division without a placed label gets no tick either.
void CIoViewKLine::DrawTimeAxis(CDC* pDC, CChartRegion* pRegion)
{
  if (!m_pRegionMain) return;
  const CRect rc = pRegion->GetRect();
  const CRect mainPlot = m_pRegionMain->GetPlotRect();
  CArray<CAxisDivide, CAxisDivide&>& xdiv = m_pRegionMain->GetXDivides();
  if (xdiv.IsEmpty()) return;
  // Ticks and labels lie within the axis region.
  if (!TextMayShow(pDC, rc)) return;
  pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
  CArray<T_TimeLabel> labels;
  // The labels' widths in the font drawn in, measured once while it stays.
  KeepAxisMeasuresFor(pDC);
  for (INT_PTR i = 0; i < xdiv.GetSize(); i++) {
    T_TimeLabel l;
    l.x = xdiv[i].m_iPosPixel;
    l.iWidth = AxisLabelWidth(pDC, xdiv[i].m_StrText);
    l.iFormat = xdiv[i].m_iTextFormat;
    l.iLevel = xdiv[i].m_iLevel;
    labels.Add(l);
  }
  CArray<int> placed;
  // The band is 5 pixels wider on each side than the plot, the same margin that a label needs. A
  // label at the plot's left edge would not fit otherwise.
  FitTimeLabels(mainPlot.left - 5, mainPlot.right + 5, labels, placed);
  bool firstLeading = true;
  for (INT_PTR k = 0; k < placed.GetSize(); k++) {
    const CAxisDivide& d = xdiv[placed[k]];
    const int x = d.m_iPosPixel;
    int bottom = rc.top + rc.Height() / 2;
    if (d.m_iLevel == 1) {
      // The first level 1 label placed gets no tick: its bottom equals the top, and the fill below
      // is skipped. Later ones of level 1 get a tick of full height, the other levels one of half
      // the height.
      bottom = firstLeading ? rc.top : rc.bottom;
      firstLeading = false;
    }
    if (bottom > rc.top) pDC->FillSolidRect(CRect(x, rc.top, x + 1, bottom), clrLine);
    const T_TimeLabel& l = labels[placed[k]];
    int right = x + l.iWidth + 5;
    if (l.iFormat & DT_CENTER) right = x + l.iWidth / 2 + 5;
    if (l.iFormat & DT_RIGHT) right = x + 5;
    CRect text(x + 1, rc.top, right, rc.bottom);
    if (!TextMayShow(pDC, text)) continue;
    pDC->SetTextColor(d.m_clrText);
    pDC->DrawText(d.m_StrText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}
