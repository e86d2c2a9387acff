// CChartRegion: what a repaint of a pushed change redraws (see CRegion::KDrawLive).
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/DrawSupport.h"
#include "chart/IndexDrawer.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"

namespace {

static_assert(std::is_trivially_copyable_v<CNodeData>, "nodes are compared byte for byte");

// The index of the first node that differs (byte for byte: an invalid value kept as NaN is the same NaN), the
// shorter length when one sequence is a prefix of the other, -1 when they are equal.
int FirstChangedNode(const CArray<CNodeData, CNodeData&>& now, const std::vector<CNodeData>& was)
{
  const int count = (int)std::min<size_t>((size_t)now.GetSize(), was.size());
  const CNodeData* a = now.GetData();
  const CNodeData* b = was.data();
  // Block by block, then node by node within the first block that differs.
  constexpr int kBlock = 32;
  for (int from = 0; from < count; from += kBlock) {
    const int n = std::min(kBlock, count - from);
    if (std::memcmp(a + from, b + from, (size_t)n * sizeof(CNodeData)) == 0) continue;
    for (int i = from; i < from + n; i++)
      if (std::memcmp(a + i, b + i, sizeof(CNodeData)) != 0) return i;
  }
  return (size_t)now.GetSize() == was.size() ? -1 : count;
}

// The first node whose price mark the change may move, take or leave, INT_MAX when none: when a changed node, as
// it is or as it was, reaches the highest high (or lowest low) of the nodes before the first change, the mark may
// move between it and the earliest of those nodes at that price. The prices such a mark may show, as it is or as
// it will be, are added to prices.
int FirstMarkedNode(const CArray<CNodeData, CNodeData&>& now, const std::vector<CNodeData>& was, int first,
                    std::vector<float>& prices)
{
  int marked = INT_MAX;
  for (const bool high : {true, false}) {
    const auto value = [&](const CNodeData& n) { return high ? n.m_fHigh : -n.m_fLow; };
    int best = -1;
    for (int i = 0; i < first; i++)
      if (best < 0 || value(now[i]) > value(now[best])) best = i;
    const auto reaches = [&](const CNodeData& n) { return best < 0 || !(value(n) < value(now[best])); };
    bool involved = false;
    for (int i = first; i < (int)now.GetSize() && !involved; i++) involved = reaches(now[i]);
    for (size_t i = (size_t)first; i < was.size() && !involved; i++) involved = reaches(was[i]);
    if (!involved) continue;
    marked = std::min(marked, best < 0 ? first : best);
    const auto price = [&](const CNodeData& n) { prices.push_back(high ? n.m_fHigh : n.m_fLow); };
    if (best >= 0) price(now[best]);
    for (int i = first; i < (int)now.GetSize(); i++) price(now[i]);
    for (size_t i = (size_t)first; i < was.size(); i++) price(was[i]);
  }
  return marked;
}

}  // namespace

int CChartRegion::PriceMarkReach(const std::vector<float>& prices)
{
  // Without the chart buffer and the view's formatting to measure with: more than any price text takes.
  constexpr int kUnmeasured = 160;
  CMemDCEx* chart = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  CFont* font = CChartDrawer::PriceMarkFont(GetView());
  if (!chart || !font || !m_pChartViewParam) return kUnmeasured;
  CFont* old = chart->SelectObject(font);
  int reach = 0;
  for (const float price : prices)
    reach = std::max(reach, CChartDrawer::PriceMarkReach(chart, m_pChartViewParam->FormatValue(price, 0, TRUE)));
  chart->SelectObject(old);
  // A glyph may reach a pixel or two beyond its text's extent, a stroke its pen's width.
  return reach + chartdraw::kStrokeReach;
}

namespace {

uint32_t Bits(float f)
{
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

bool SameNode(const CAxisNode& a, const CAxisNode& b)
{
  return a.m_iStartPixel == b.m_iStartPixel && a.m_iCenterPixel == b.m_iCenterPixel && a.m_iEndPixel == b.m_iEndPixel &&
         Bits(a.m_fPixelWidth) == Bits(b.m_fPixelWidth) && a.m_iValue == b.m_iValue && a.m_iTime == b.m_iTime &&
         a.m_StrText == b.m_StrText && a.m_StrText2 == b.m_StrText2;
}

bool SameDivide(const CAxisDivide& a, const CAxisDivide& b)
{
  return a.m_iPosPixel == b.m_iPosPixel && a.m_iLevel == b.m_iLevel && a.m_iTextFormat == b.m_iTextFormat &&
         a.m_clrText == b.m_clrText && a.m_iTextFormat2 == b.m_iTextFormat2 && a.m_clrText2 == b.m_clrText2 &&
         a.m_iLineLevel == b.m_iLineLevel && a.m_iLineKind == b.m_iLineKind && a.m_StrText == b.m_StrText &&
         a.m_StrText2 == b.m_StrText2;
}

template <class T, class Same>
bool SameArray(const CArray<T, T&>& now, const std::vector<T>& was, Same same)
{
  if ((size_t)now.GetSize() != was.size()) return false;
  const T* data = now.GetData();
  for (size_t i = 0; i < was.size(); i++)
    if (!same(data[i], was[i])) return false;
  return true;
}

// Copies element by element: the kept texts reuse their storage.
template <class T>
void KeepArray(const CArray<T, T&>& now, std::vector<T>& kept)
{
  kept.resize((size_t)now.GetSize());
  const T* data = now.GetData();
  for (size_t i = 0; i < kept.size(); i++) kept[i] = data[i];
}

}  // namespace

CChartRegion::CLiveCurveKey CChartRegion::CurveKey(CChartCurve* curve)
{
  float lo = 0.0f, hi = 0.0f;
  const BOOL ranged = curve->GetAxisRange(lo, hi);
  return {curve->GetID(), (uint32_t)curve->m_iFlag, ranged, Bits(lo), Bits(hi)};
}

bool CChartRegion::LiveStateUnchanged() const
{
  const CLiveState& was = m_Live;
  if (!was.known || was.rect != m_rect || was.plot != GetPlotRect() || was.margins[0] != m_iLeftMargin ||
      was.margins[1] != m_iRightMargin || was.margins[2] != m_iTopMargin || was.margins[3] != m_iBottomMargin ||
      was.flags != (m_dwFlags & ~KDrawFlagMask) || was.cross != m_bActiveCross || was.ptCross != m_ptCross ||
      was.crossIndex != m_iCrossIndex || was.selfDraw != m_aSelfDrawCurves.GetSize() ||
      was.curves.size() != (size_t)m_aCurves.GetSize() || was.title != m_StrTitle)
    return false;
  for (size_t i = 0; i < was.curves.size(); i++)
    if (!(was.curves[i] == CurveKey(m_aCurves[(INT_PTR)i]))) return false;
  return SameArray(m_aXAxisNodes, was.xNodes, SameNode) && SameArray(m_aXDivides, was.xDivides, SameDivide) &&
         SameArray(m_aYDivides, was.yDivides, SameDivide);
}

void CChartRegion::NoteLiveStateKey()
{
  CLiveState& now = m_Live;
  now.known = true;
  now.rect = m_rect;
  now.plot = GetPlotRect();
  now.margins[0] = m_iLeftMargin;
  now.margins[1] = m_iRightMargin;
  now.margins[2] = m_iTopMargin;
  now.margins[3] = m_iBottomMargin;
  // Of the tree's root the flag word carries the paint's draw flags too, which change from paint to paint.
  now.flags = m_dwFlags & ~KDrawFlagMask;
  now.cross = m_bActiveCross;
  now.ptCross = m_ptCross;
  now.crossIndex = m_iCrossIndex;
  now.title = m_StrTitle;
  now.selfDraw = m_aSelfDrawCurves.GetSize();
  now.curves.resize((size_t)m_aCurves.GetSize());
  for (size_t i = 0; i < now.curves.size(); i++) now.curves[i] = CurveKey(m_aCurves[(INT_PTR)i]);
  KeepArray(m_aXAxisNodes, now.xNodes);
  KeepArray(m_aXDivides, now.xDivides);
  KeepArray(m_aYDivides, now.yDivides);
}

void CChartRegion::NoteLiveState()
{
  // Within the paint whose GetLiveDirtyRects found the state unchanged it stays, and of the nodes only those from
  // the first changed one on are taken.
  const bool checked = m_pViewParam && m_nLiveCheckedPaint == m_pViewParam->m_nPaintSerial &&
                       m_aLiveFirst.size() == (size_t)m_aCurves.GetSize() &&
                       m_aLiveNodes.size() == (size_t)m_aCurves.GetSize();
  m_nLiveCheckedPaint = 0;
  if (!checked) NoteLiveStateKey();
  NoteAxisPieces();
  m_aLiveNodes.resize((size_t)m_aCurves.GetSize());
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    const CNodeSequence* nodes = m_aCurves[i]->GetNodes();
    std::vector<CNodeData>& kept = m_aLiveNodes[(size_t)i];
    const CNodeData* data = nodes ? nodes->GetNodeArray().GetData() : nullptr;
    const size_t size = nodes ? (size_t)nodes->GetSize() : 0;
    const int first = checked ? m_aLiveFirst[(size_t)i] : 0;
    if (first < 0) continue;
    if (!checked || (size_t)first > std::min(size, kept.size())) {
      kept.assign(data, data + size);
      continue;
    }
    kept.resize(size);
    if (size > (size_t)first) std::memcpy(kept.data() + first, data + first, (size - (size_t)first) * sizeof(CNodeData));
  }
}

bool CChartRegion::AskAxisPieces(CChartAxisPieces& pieces)
{
  // An axis region shows its background, its border and what its view draws into it; curves, user-drawn lines,
  // the latest-price marker and what others draw into it the view cannot tell of.
  pieces.Clear();
  CMemDCEx* chart = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (!chart || !host || !(m_dwFlags & KVertAxisRegion) || m_aCurves.GetSize() > 0 || m_aSelfDrawCurves.GetSize() > 0)
    return false;
  if (host->GetPriceMarkerRegion() == this && host->IsActiveIoView()) return false;
  for (INT_PTR i = 0; i < m_aDrawNotifies.GetSize(); i++)
    if (dynamic_cast<IChartViewHost*>(m_aDrawNotifies[i].pNotify) != host) return false;
  // Draw leaves the view out of a region too small to draw in.
  const CRect plot = GetPlotRect();
  if (!((plot.Width() > 15 && plot.Height() > 7) || (m_dwFlags & KDrawWhenSmall)) || m_aDrawNotifies.IsEmpty())
    return true;
  return host->GetAxisRegionPieces(this, chart, pieces) != FALSE;
}

void CChartRegion::NoteAxisPieces() { m_bAxisPiecesKnown = (m_dwFlags & KVertAxisRegion) && AskAxisPieces(m_AxisPieces); }

bool CChartRegion::AddChangedAxisPieces(CArray<CRect, CRect&>& out, const CRect& whole)
{
  if (!m_bAxisPiecesKnown || !AskAxisPieces(m_AxisPiecesNow)) return false;
  constexpr int kGlyphReach = 2;
  const size_t count = std::max(m_AxisPiecesNow.GetCount(), m_AxisPieces.GetCount());
  // Where a piece changed, as it was and as it is: the parts are drawn as a full paint draws them, with every
  // piece that meets them in its order, so a piece over or under a changed one comes out as before.
  for (size_t i = 0; i < count; i++) {
    const T_ChartAxisPiece* later = i < m_AxisPiecesNow.GetCount() ? &m_AxisPiecesNow[i] : nullptr;
    const T_ChartAxisPiece* drawn = i < m_AxisPieces.GetCount() ? &m_AxisPieces[i] : nullptr;
    if (later && drawn && *later == *drawn) continue;
    for (const T_ChartAxisPiece* piece : {later, drawn}) {
      if (!piece) continue;
      // A text drawn unclipped may reach anywhere beside its box.
      if (piece->iKind == T_ChartAxisPiece::KText && (piece->nFormat & DT_NOCLIP)) return false;
      // A text is clipped to its box; a pixel or two more, to be sure.
      CRect reach = piece->rect;
      if (piece->iKind == T_ChartAxisPiece::KText) reach.InflateRect(kGlyphReach, kGlyphReach);
      CRect part;
      if (part.IntersectRect(&reach, &whole)) out.Add(part);
    }
  }
  return true;
}

BOOL CChartRegion::GetLiveDirtyRects(CArray<CRect, CRect&>& out)
{
  if (m_rcDrawn != m_rect || (size_t)m_aCurves.GetSize() != m_aLiveNodes.size()) return FALSE;
  if (!LiveStateUnchanged()) return FALSE;
  CRect whole(m_rect.left, m_rect.top, m_rect.right + 1, m_rect.bottom + 1);
  if (m_dwFlags & KVertAxisRegion) {
    if (!AddChangedAxisPieces(out, whole)) out.Add(whole);
    return TRUE;
  }
  // The first node that changed, by its place on the X axis: a node placed by its time is found by it.
  const auto startPixel = [&](const CChartCurve* curve, const CNodeSequence* nodes, int index) {
    if (index < 0 || index >= nodes->GetSize()) return (int)m_rect.left;
    if (curve->m_iFlag & (CChartCurve::KPlaceById | CChartCurve::KPlaceById2)) {
      const int64_t id = nodes->GetNodeArray()[index].m_iID;
      for (INT_PTR a = 0; a < m_aXAxisNodes.GetSize(); a++)
        if (m_aXAxisNodes[a].m_iTime == id) return m_aXAxisNodes[a].m_iStartPixel;
      return (int)m_rect.left;
    }
    return index < m_aXAxisNodes.GetSize() ? m_aXAxisNodes[index].m_iStartPixel : (int)m_rect.left;
  };
  // The last pixel of the last node, as it is and as it was: the shapes of the nodes from the first change on end
  // there, unless the curve draws what may reach further (texts, icons, the view's pen commands, a price mark),
  // or a node lies beyond the X axis; then the column runs to the region's right edge.
  const auto endPixel = [&](const CChartCurve* curve, const CNodeSequence* nodes, int index) {
    if (index < 0) return INT_MIN;
    if (curve->m_iFlag & (CChartCurve::KPlaceById | CChartCurve::KPlaceById2)) {
      if (index >= nodes->GetSize()) return (int)whole.right;
      const int64_t id = nodes->GetNodeArray()[index].m_iID;
      for (INT_PTR a = 0; a < m_aXAxisNodes.GetSize(); a++)
        if (m_aXAxisNodes[a].m_iTime == id) return m_aXAxisNodes[a].m_iEndPixel;
      return (int)whole.right;
    }
    return index < m_aXAxisNodes.GetSize() ? m_aXAxisNodes[index].m_iEndPixel : (int)whole.right;
  };
  const auto boundedShapes = [](const CChartCurve* curve, int& reach) {
    reach = chartdraw::kStrokeReach * 2;
    CNodeDrawer* drawer = curve->GetNodeDrawer();
    if (dynamic_cast<CChartDrawer*>(drawer)) return true;
    const auto* index = dynamic_cast<CIndexDrawer*>(drawer);
    if (!index) return false;
    const int kind = index->GetKind();
    if (kind == CIndexDrawer::KTexts || kind == CIndexDrawer::KIcons || kind == CIndexDrawer::KPenCommands) return false;
    reach += std::max(0, index->GetLineWidth() % CIndexDrawer::KDottedWidth);
    return true;
  };
  int fromX = INT_MAX;
  int toX = INT_MIN;
  m_aLiveFirst.assign((size_t)m_aCurves.GetSize(), 0);
  for (INT_PTR i = 0; i < m_aCurves.GetSize(); i++) {
    const CChartCurve* curve = m_aCurves[i];
    const CNodeSequence* nodes = curve->GetNodes();
    if (!nodes) continue;
    const std::vector<CNodeData>& was = m_aLiveNodes[(size_t)i];
    const int first = FirstChangedNode(nodes->GetNodeArray(), was);
    m_aLiveFirst[(size_t)i] = first;
    if (first < 0) continue;
    // The line to the node starts at the node before it.
    fromX = std::min(fromX, startPixel(curve, nodes, first - 1) - chartdraw::kStrokeReach * 2);
    int reach = 0;
    bool bounded = boundedShapes(curve, reach);
    if ((curve->m_iFlag & CChartCurve::KMainCurve) && CChartCurve::GetValueKind(curve->m_iFlag) == CChartCurve::KValueOHLC) {
      std::vector<float> prices;
      const int marked = FirstMarkedNode(nodes->GetNodeArray(), was, first, prices);
      if (marked != INT_MAX) {
        fromX = std::min(fromX, startPixel(curve, nodes, marked) - PriceMarkReach(prices));
        bounded = false;
      }
    }
    // A node that went away (the sequence shrank) is found by its index; placed by its time, it is not looked for.
    const int last = std::max((int)nodes->GetSize(), (int)was.size()) - 1;
    const int end = bounded ? endPixel(curve, nodes, last) : (int)whole.right;
    toX = std::max(toX, end >= (int)whole.right ? (int)whole.right : end + reach);
  }
  if (m_pViewParam) m_nLiveCheckedPaint = m_pViewParam->m_nPaintSerial;
  if (fromX != INT_MAX) {
    CRect changed(std::max((int)m_rect.left, fromX), whole.top, std::min((int)whole.right, std::max(toX, fromX + 1)),
                  whole.bottom);
    if (changed.left < changed.right) out.Add(changed);
  }
  // The title line (its text stands within the top margin, below the region's top row: the border, which the
  // region above reaches into as well): its values follow the nodes and the latest price. Of an ordinary line of
  // texts only those that changed, moved, came or went, where they stood and where they go; else all of it.
  if (m_aCurves.GetSize() > 0) {
    CRect strip(whole.left, whole.top + 1, whole.right,
                std::min((int)whole.bottom, (int)m_rect.top + m_iTopMargin + 3));
    CTitleLine& now = m_TitleNow;
    if (!m_bTitlePiecesKnown || !MeasureTitleLine(now)) {
      out.Add(strip);
      return TRUE;
    }
    // A glyph may reach a pixel or two beyond its text's extent.
    constexpr int kGlyphReach = 3;
    const size_t count = std::max(now.size(), m_aTitlePieces.size());
    for (size_t i = 0; i < count; i++) {
      const CTitlePiece* later = i < now.size() ? &now[i] : nullptr;
      const CTitlePiece* drawn = i < m_aTitlePieces.size() ? &m_aTitlePieces[i] : nullptr;
      if (later && drawn && *later == *drawn) continue;
      for (const CTitlePiece* piece : {later, drawn}) {
        if (!piece) continue;
        CRect part(std::max(strip.left, piece->rect.left - kGlyphReach), strip.top,
                   std::min(strip.right, piece->rect.right + kGlyphReach), strip.bottom);
        if (part.left < part.right && part.top < part.bottom) out.Add(part);
      }
    }
  }
  return TRUE;
}
