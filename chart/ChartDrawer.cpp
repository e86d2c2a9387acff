#include "chart/ChartDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/DrawSupport.h"

namespace {

// Half the side of a selection mark of a price line.
constexpr int kMarkHalf = 4;

bool HasLimit(CDC* pDC)
{
  const CMemDCEx* mem = chartdraw::AsSurface(pDC);
  return mem && mem->HasDrawLimit();
}

// Whether anything within the rectangle can show through the DC's drawing limit (all can without one).
bool Shows(CDC* pDC, const CRect& rect)
{
  const CMemDCEx* mem = chartdraw::AsSurface(pDC);
  return !mem || mem->MayTouch(rect);
}

int MarkStep(int count)
{
  const int step = (int)((double)count / 10.0 + 0.5);
  return step < 1 ? 1 : step;
}

}  // namespace

CChartDrawer::CChartDrawer(CWnd* pView, int nKind) : CNodeDrawer(nKind), m_pView(pView) {}

CChartDrawer::~CChartDrawer() { m_aBarColors.RemoveAll(); }

void CChartDrawer::Draw(CDC* pDC, CDC* pPickDC, CChartCurve* pCurve, CNodeDrawerDataArray& records)
{
  const int count = (int)records.GetSize();
  if (count < 1 || !pDC || !pCurve) return;
  const int step = MarkStep(count);
  // The price lines and the K-line bars draw into the chart DC only: picking never finds them (their title
  // pieces are what the pointer finds).
  (void)pPickDC;
  if (m_iKind == KPriceLine || m_iKind == KAvgLine || m_iKind == KCloseLine || m_iKind == KTickLine)
    DrawLine(pDC, step, pCurve, records, count);
  else
    DrawBars(pDC, step, pCurve, records, count);
}

void CChartDrawer::DrawSelectMarks(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records,
                                   int nCount)
{
  if (!pCurve->IsSelected()) return;
  const COLORREF mark = InverseColor(ChartViewColor(m_pView, ECC_Background));
  const int oldRop = pDC->SetROP2(R2_XORPEN);
  for (int i = 0; i < nCount; i += nStep) {
    const CNodeDrawerData& r = records[i];
    if (r.m_iFlag & CNodeData::KEmpty) continue;
    chartdraw::FillPicked(pDC, CRect(r.m_iX - kMarkHalf, r.m_iYClose - kMarkHalf, r.m_iX + kMarkHalf, r.m_iYClose + kMarkHalf),
                          mark);
  }
  pDC->SetROP2(oldRop);
}

void CChartDrawer::DrawLine(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records, int nCount)
{
  int key = ECC_KLineKeep;
  if (m_iKind == KAvgLine) key = ECC_Amount;
  if (m_iKind == KCloseLine || m_iKind == KTickLine) key = ECC_KLineRise;
  const COLORREF line = HasCustomColor() ? m_clrCustom : ChartViewColor(m_pView, key);
  pCurve->m_clrCurve = m_iKind == KTickLine ? ChartViewColor(m_pView, ECC_Text) : line;

  chartdraw::CStateGuard guard(pDC);
  CPen pen(PS_SOLID, 1, line);
  pDC->SelectObject(&pen);

  // Every pixel column of nodes collapses into at most four points: where the line enters it, its highest and
  // lowest points where they differ from the entry, and where it leaves.
  std::vector<POINT> points;
  points.reserve((size_t)nCount + 4);
  int columnX = 0;
  int entryY = 0;
  int minY = 0;
  int maxY = 0;
  int exitY = 0;
  bool inColumn = false;
  auto closeColumn = [&]() {
    if (!inColumn) return;
    bool kept = false;
    if (minY != entryY) {
      points.push_back(POINT{columnX, minY});
      kept = true;
    }
    if (maxY != entryY) {
      points.push_back(POINT{columnX, maxY});
      kept = true;
    }
    if (kept && exitY != points.back().y) points.push_back(POINT{columnX, exitY});
    inColumn = false;
  };
  auto flush = [&]() {
    if (!points.empty()) chartdraw::Polyline(pDC, points.data(), (int)points.size());
    points.clear();
  };

  bool pendingBreak = false;
  const CNodeDrawerData* lastValid = nullptr;
  for (int i = 0; i < nCount; i++) {
    const CNodeDrawerData& r = records[i];
    if (r.m_iFlag & CNodeData::KEmpty) {
      if ((r.m_iFlag & CNodeData::KBridge) && !points.empty() && lastValid) {
        // The line runs on over the gap as if this were the last valid node.
        pendingBreak = (r.m_iFlag & CNodeData::KBreakAfter) != 0;
        continue;
      }
      pendingBreak = true;
      continue;
    }
    if (inColumn && !pendingBreak && r.m_iX == columnX) {
      if (r.m_iYClose < minY) minY = r.m_iYClose;
      if (r.m_iYClose > maxY) maxY = r.m_iYClose;
      exitY = r.m_iYClose;
    } else {
      // Every column, the last of a polyline included, adds its extremes and its exit point: with the entry
      // point alone the live end of a squeezed line would stop at an old price, not the latest (a plainly wrong
      // figure).
      closeColumn();
      if (pendingBreak) flush();
      points.push_back(POINT{r.m_iX, r.m_iYClose});
      columnX = r.m_iX;
      entryY = minY = maxY = exitY = r.m_iYClose;
      inColumn = true;
    }
    lastValid = &r;
    pendingBreak = (r.m_iFlag & CNodeData::KBreakAfter) != 0;
  }
  closeColumn();
  flush();
  DrawSelectMarks(pDC, nStep, pCurve, records, nCount);
}

void CChartDrawer::DrawBars(CDC* pDC, int nStep, CChartCurve* pCurve, CNodeDrawerDataArray& records, int nCount)
{
  CChartRegion* region = pCurve->GetParentRegion();
  if (!region || !region->GetMainCurve()) return;
  COLORREF rise = ChartViewColor(m_pView, ECC_KLineRise);
  COLORREF fall = ChartViewColor(m_pView, ECC_KLineFall);
  const COLORREF keep = ChartViewColor(m_pView, ECC_KLineKeep);
  COLORREF text = ChartViewColor(m_pView, ECC_Text);
  if (HasCustomColor()) rise = fall = text = m_clrCustom;

  chartdraw::CStateGuard guard(pDC);
  CPen risePen(PS_SOLID, 1, rise);
  CPen fallPen(PS_SOLID, 1, fall);
  CPen keepPen(PS_SOLID, 1, keep);
  if (CFont* font = PriceMarkFont(m_pView)) pDC->SelectObject(font);

  CArray<CRect, CRect&> rects;
  CArray<CNodeDrawerData*, CNodeDrawerData*> bars;
  const int taken = CollectBars(records, nCount, pCurve, rects, bars);
  const bool isMain = (pCurve->m_iFlag & CChartCurve::KMainCurve) != 0;
  // A repaint of parts of the picture: the chart buffer has a drawing limit.
  const CMemDCEx* chartLimit = HasLimit(pDC) ? chartdraw::AsSurface(pDC) : nullptr;
  const CNodeDrawerData* highBar = nullptr;
  const CNodeDrawerData* lowBar = nullptr;
  for (int idx = taken - 1; idx >= 0; idx--) {
    const CNodeDrawerData& bar = *bars[idx];
    const CRect& rect = rects[idx];
    int top = bar.m_iYClose;
    int bottom = bar.m_iYOpen;
    int trend = 0;
    COLORREF colour = keep;
    CPen* pen = &keepPen;
    if (bar.m_fClose > bar.m_fOpen) {
      trend = 1;
      colour = rise;
      pen = &risePen;
    } else if (bar.m_fClose < bar.m_fOpen) {
      trend = -1;
      colour = fall;
      pen = &fallPen;
      top = bar.m_iYOpen;
      bottom = bar.m_iYClose;
    }
    CPen barPen;
    // An entry of KNoColor (a bar the colouring leaves alone) keeps the trend colour: taken as a colour it would
    // draw the bar black, unseen on the chart's background (a plainly wrong figure).
    if (m_bBarColors && bar.m_iNodeIndex >= 0 && bar.m_iNodeIndex < (int)m_aBarColors.GetSize() &&
        m_aBarColors[bar.m_iNodeIndex] != CNodeData::KNoColor) {
      colour = m_aBarColors[bar.m_iNodeIndex];
      barPen.CreatePen(PS_SOLID, 1, colour);
      pen = &barPen;
    }
    if (idx == 0) pCurve->m_clrCurve = colour;
    if (isMain) {
      // Newer bars win ties, so the label points at the latest occurrence.
      if (!highBar || !(bar.m_fHigh < highBar->m_fHigh)) highBar = &bar;
      if (!lowBar || !(bar.m_fLow > lowBar->m_fLow)) lowBar = &bar;
    }
    // A repaint of parts of the picture passes over the bars that cannot show through them: everything of a bar
    // (body, shadows, a tower's spans) lies within its body's columns and its shadow's, high to low
    // and through the closes a tower bar spans.
    if (chartLimit) {
      const int left = std::min({(int)rect.left, (int)rect.right, bar.m_iX});
      const int right = std::max({(int)rect.left, (int)rect.right, bar.m_iX});
      int top = std::min({bar.m_iYHigh, bar.m_iYLow, bar.m_iYOpen, bar.m_iYClose});
      int bottom = std::max({bar.m_iYHigh, bar.m_iYLow, bar.m_iYOpen, bar.m_iYClose});
      for (int k = 1; k <= 2 && idx + k < taken; k++) {
        top = std::min(top, bars[idx + k]->m_iYClose);
        bottom = std::max(bottom, bars[idx + k]->m_iYClose);
      }
      const CRect reach(left - 1, top - 1, right + 1, bottom + 1);
      if (!chartLimit->MayTouch(reach)) continue;
    }
    pDC->SelectObject(pen);

    if (m_iKind == KCandleHollow || m_iKind == KCandleSolid) {
      chartdraw::Frame(pDC, rect.left, top, rect.right, bottom);
      if (m_iKind == KCandleSolid || trend == -1) chartdraw::FillPicked(pDC, CRect(rect.left, top, rect.right, bottom), colour);
      chartdraw::Line(pDC, bar.m_iX, bar.m_iYHigh, bar.m_iX, top);
      chartdraw::Line(pDC, bar.m_iX, bottom, bar.m_iX, bar.m_iYLow);
    } else if (m_iKind == KOHLCBars) {
      chartdraw::Line(pDC, bar.m_iX, bar.m_iYHigh, bar.m_iX, bar.m_iYLow);
      chartdraw::Line(pDC, rect.left, bar.m_iYOpen, bar.m_iX, bar.m_iYOpen);
      chartdraw::Line(pDC, rect.right, bar.m_iYClose, bar.m_iX, bar.m_iYClose);
    } else if (m_iKind == KTowerBars && idx + 2 < taken) {
      const CNodeDrawerData& p = *bars[idx + 1];
      const CNodeDrawerData& pp = *bars[idx + 2];
      chartdraw::DrawTowerBar(pDC, rect.left, rect.right, {bar.m_fClose, bar.m_iYClose}, {p.m_fClose, p.m_iYClose},
                              {pp.m_fClose, pp.m_iYClose}, rise, fall);
    }
  }

  CChartRegionViewParam* vp = region->GetChartViewParam();
  if (vp && (highBar || lowBar)) {
    const CRect plot = region->GetPlotRect();
    if (highBar) DrawPriceMark(pDC, plot, highBar->m_iX, highBar->m_iYHigh, vp->FormatValue(highBar->m_fHigh, 0, TRUE), text);
    if (lowBar) DrawPriceMark(pDC, plot, lowBar->m_iX, lowBar->m_iYLow, vp->FormatValue(lowBar->m_fLow, 0, TRUE), text);
  }
  DrawSelectMarks(pDC, nStep, pCurve, records, nCount);
}

namespace {

// The arrow of a price mark: as long as the hypotenuse of half the text's line height and 15 pixels.
int PriceMarkArrow(int lineHeight)
{
  const float half = (float)lineHeight / 2.0f;
  return (int)std::sqrt(half * half + 15.0f * 15.0f);
}

int PriceMarkLineHeight(const TEXTMETRIC& tm) { return tm.tmHeight + tm.tmInternalLeading; }

}  // namespace

CFont* CChartDrawer::PriceMarkFont(CWnd* pView) { return ChartViewFont(pView, 1); }

int CChartDrawer::PriceMarkReach(CDC* pDC, const CString& text)
{
  TEXTMETRIC tm;
  if (!pDC || !pDC->GetTextMetrics(&tm)) return 0;
  // The arrow, then the box of the text one pixel wider; the arrow's head stays within six pixels of the point.
  return PriceMarkArrow(PriceMarkLineHeight(tm)) + 1 + (int)pDC->GetTextExtent(text).cx + 1;
}

void CChartDrawer::DrawPriceMark(CDC* pDC, const CRect& plot, int x, int y, const CString& text, COLORREF clr)
{
  static const float kAngleUnit = 3.14159f / 8.0f;
  if (!pDC) return;
  if (x < plot.left || x > plot.right || y < plot.top || y > plot.bottom) return;
  const CSize extent = pDC->GetTextExtent(text);
  // A repaint of parts far from the mark leaves it out before the font's metrics are read (they are slow to work
  // out): the mark lies within a box around the point made of the text's width and a line height of at most
  // twice the font's cell height (the cell and its internal leading, which is part of the cell).
  if (HasLimit(pDC)) {
    const int most = 2 * (int)extent.cy + 2;
    const int across = PriceMarkArrow(most) + 1 + (int)extent.cx + 1 + chartdraw::kStrokeReach + 1;
    const int below = most + chartdraw::kStrokeReach + 1;
    if (!Shows(pDC, CRect(x - across, y - below, x + across, y + 2 * most + below))) return;
  }
  TEXTMETRIC tm;
  if (!pDC->GetTextMetrics(&tm)) return;
  const int lineHeight = PriceMarkLineHeight(tm);
  float angle = x > plot.left + plot.Width() / 2 ? 0.0f : 3.14159f;
  if (y > plot.top + plot.Height() / 2) angle = -angle;
  const float half = (float)lineHeight / 2.0f;
  const int length = PriceMarkArrow(lineHeight);
  const int ex = x - (int)(std::cos(angle) * (float)length);
  const int ey = y + (int)(std::sin(angle) * (float)length);
  const POINT head[3] = {
      {x, y},
      {x - (int)(std::cos(angle - kAngleUnit) * 6.0f), y + (int)(std::sin(angle - kAngleUnit) * 6.0f)},
      {x - (int)(std::cos(angle + kAngleUnit) * 6.0f), y + (int)(std::sin(angle + kAngleUnit) * 6.0f)},
  };
  const int width = (int)extent.cx + 1;
  CRect box(ex, (int)((float)y - half), ex + width, (int)((float)y + (float)lineHeight + half + 0.5f));
  if (ex < x) box.OffsetRect(-width, 0);
  if (box.bottom > plot.bottom) {
    box.bottom = plot.bottom;
    box.top = box.bottom - lineHeight;
  }
  if (box.top < plot.top) {
    box.top = plot.top;
    box.bottom = box.top + lineHeight;
  }
  // A repaint of parts of the picture that none of the mark can reach (its head, its arrow and the glyphs of its
  // text) leaves it out.
  if (HasLimit(pDC)) {
    CRect reach(std::min({x, ex, (int)box.left}), std::min({y, ey, (int)box.top}), std::max({x, ex, (int)box.right}),
                std::max({y, ey, (int)box.bottom}));
    for (const POINT& p : head) reach |= CRect(p.x, p.y, p.x + 1, p.y + 1);
    reach.InflateRect(chartdraw::kStrokeReach, chartdraw::kStrokeReach);
    if (!Shows(pDC, reach)) return;
  }
  chartdraw::CStateGuard guard(pDC);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(clr);
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  pDC->SelectObject(&pen);
  pDC->SelectObject(&brush);
  pDC->Polygon(head, 3);
  chartdraw::Line(pDC, x, y, ex, ey);
  pDC->DrawText(text, &box, DT_VCENTER | DT_SINGLELINE);
}
