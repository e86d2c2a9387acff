// What the time-sharing chart draws into the engine's regions: grid lines by line kind, the Y labels left and
// right of the main region and of the sub-charts, the X labels placed by level without overlap, and the trading
// date in the left-bottom corner.

#include <algorithm>

#include "chart/ChartRegion.h"
#include "ioview/IoViewTrend.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

// Every second pixel and the last one, in the given colour.
void TrendDotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
  // Takes vertical or horizontal lines: anything not vertical is drawn at height y1 and y2 is
  // ignored. Steps of two miss the end of an odd span, so the end is set separately: from 10 to 15
  // come 10, 12, 14 and then 15.
  if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; y += 2) pDC->SetPixelV(x1, y, clr);
    pDC->SetPixelV(x1, y2, clr);
  } else {
    if (x1 > x2) std::swap(x1, x2);
    for (int x = x1; x <= x2; x += 2) pDC->SetPixelV(x, y1, clr);
    pDC->SetPixelV(x2, y1, clr);
  }
}

// Draws with the pen selected in the DC, so the caller must have selected it. LineTo leaves out
// the end pixel, whereas TrendDotLine sets it.
void TrendSolidLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

void CIoViewTrend::OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegionBase, DWORD dwPhase)
{
  auto* pRegion = dynamic_cast<CChartRegion*>(pRegionBase);
  if (!pDC || !pRegion || dwPhase == 4) return;

  // The expanded trend view (one day of an index, no marks, no auction) draws its sub-charts plainly: a top
  // line always, every grid line, no range marks, curve names in every title and no labels on their right axes.
  const bool expanded = m_iChartType == KExpTrend;
  if (dwPhase == CChartRegion::KPhaseAfterTitle) {
    if (pRegion == m_pRegionMain) {
      DrawMainRegionExtra(pDC);
      if (!expanded) {
        DrawInfoMineMarks(pDC);
        DrawRangeMarks(pDC, pRegion);
      }
    } else if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom) {
      DrawCornerFrames(pDC);
    }
    if (!expanded && GetCurTrendBtnType() == ETBAuction) DrawAuction(pDC, pRegion);
    return;
  }
  // Grid and labels are drawn before the curves, so that the curves lie on top of them.
  if (dwPhase != CChartRegion::KPhaseBeforeCurves) return;

  const COLORREF line = GetIoViewColor(ESCChartAxisLine);
  CPen pen(PS_SOLID, 1, line);
  // The pen is a local object and must be out of the DC before it is destroyed. The code from here
  // to the restoring lines at the end therefore has no return of its own; a new branch must keep
  // it so.
  CPen* oldPen = pDC->SelectObject(&pen);
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int h = pDC->GetTextExtent(L"123").cy;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->GetTextColor();
  // Day boundaries are solid only where several days are shown.
  const bool multiDay = !expanded && m_aTrendDayTimes.GetSize() > 1;

  auto verticalGrid = [&](const CRect& P, int top, CArray<CAxisDivide, CAxisDivide&>& xDivides) {
    const int n = (int)xDivides.GetSize();
    // Without X divides the plot still gets its left edge, middle and right edge. With divides,
    // the first and last are skipped, so one or two divides draw nothing.
    if (n == 0) {
      TrendSolidLine(pDC, P.left, P.top, P.left, P.bottom);
      TrendSolidLine(pDC, (P.left + P.right) / 2, P.top, (P.left + P.right) / 2, P.bottom);
      TrendSolidLine(pDC, P.right, P.top, P.right, P.bottom);
      return;
    }
    for (int i = 1; i < n - 1; i++) {
      const CAxisDivide& d = xDivides[i];
      const int x = d.m_iPosPixel;
      switch (d.m_iLineKind) {
        case CAxisDivide::ELineSolid:
          if (multiDay)
            TrendSolidLine(pDC, x, top, x, P.bottom);
          else
            TrendDotLine(pDC, x, top, x, P.bottom, line);
          break;
        case CAxisDivide::ELineDouble:
          TrendDotLine(pDC, x - 1, top, x - 1, P.bottom, line);
          TrendDotLine(pDC, x, top, x, P.bottom, line);
          break;
        case CAxisDivide::ELineDotted: TrendDotLine(pDC, x, top, x, P.bottom, line); break;
        default: break;
      }
    }
  };
  // Reads y by the text format: with h = 12 and y = 100 the box is 94 to 106 for DT_VCENTER, 88 to
  // 100 for DT_BOTTOM and 100 to 112 otherwise. INT_MIN as bottomLimit means no limit.
  auto label = [&](const CRect& area, int y, const CString& text, int format, COLORREF clr, int bottomLimit) {
    if (text.IsEmpty()) return;
    CRect rc(area.left + 3, y, area.right - 3, y + h);
    if (format & DT_VCENTER)
      rc = CRect(area.left + 3, y - h / 2, area.right - 3, y + h / 2);
    else if (format & DT_BOTTOM)
      rc = CRect(area.left + 3, y - h, area.right - 3, y);
    // A label that would cross the limit is left out whole instead of being cut.
    if (bottomLimit != INT_MIN && rc.bottom > bottomLimit) return;
    pDC->SetTextColor(clr);
    pDC->DrawText(text, &rc, (UINT)format);
  };

  // The time-sharing charts draw their grid whatever the chart's grid-line flag says.
  if (pRegion == m_pRegionMain) {
    const CRect P = pRegion->GetPlotRect();
    CArray<CAxisDivide, CAxisDivide&>& own = pRegion->GetYDivides();
    // A region without Y divides of its own falls back on the view's shared ones. If those are
    // empty too, the top line below is the one horizontal line drawn.
    CArray<CAxisDivide, CAxisDivide&>& yDivides = own.IsEmpty() ? m_aMainYDivides : own;
    for (INT_PTR i = 0; i < yDivides.GetSize(); i++) {
      const CAxisDivide& d = yDivides[i];
      switch (d.m_iLineKind) {
        case CAxisDivide::ELineSolid: TrendSolidLine(pDC, P.left, d.m_iPosPixel, P.right, d.m_iPosPixel); break;
        case CAxisDivide::ELineDouble:
          TrendSolidLine(pDC, P.left, d.m_iPosPixel, P.right, d.m_iPosPixel);
          TrendSolidLine(pDC, P.left, d.m_iPosPixel + 1, P.right, d.m_iPosPixel + 1);
          break;
        case CAxisDivide::ELineDotted: TrendDotLine(pDC, P.left, d.m_iPosPixel, P.right, d.m_iPosPixel, line); break;
        default: break;
      }
    }
    if (yDivides.IsEmpty()) TrendSolidLine(pDC, P.left, P.top, P.right, P.top);
    verticalGrid(P, P.top, pRegion->GetXDivides());
    if (!expanded && IsAuctionAreaShown()) DrawOpenPriceLink(pDC);
  } else if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) {
    CRect area = pRegion->GetPlotRect();
    CArray<CAxisDivide, CAxisDivide&>& yDivides = m_pRegionMain->GetYDivides();
    const bool left = pRegion == m_pRegionLeftY;
    // Both axes label the main region's divides, so the texts stand level with its grid lines. The
    // right axis leaves out the first divide and has no bottom limit.
    for (INT_PTR i = left ? 0 : 1; i < yDivides.GetSize(); i++) {
      const CAxisDivide& d = yDivides[i];
      if (left)
        label(area, d.m_iPosPixel, d.m_StrText, d.m_iTextFormat, d.m_clrText, area.bottom);
      else
        label(area, d.m_iPosPixel, d.m_StrText2, d.m_iTextFormat2, d.m_clrText2, INT_MIN);
    }
  } else if (pRegion == m_pRegionXAxis) {
    const CRect mainPlot = m_pRegionMain->GetPlotRect();
    const CRect own = pRegion->GetPlotRect();
    struct T_Free
    {
      LONG a;
      LONG b;
    };
    // Holds the stretches of the axis still without a label, from left to right. It starts as the
    // main plot widened by 5 pixels on both sides, so labels at the edges may stick out a little.
    CArray<T_Free, T_Free&> free;
    T_Free all{mainPlot.left - 5, mainPlot.right + 5};
    free.Add(all);
    CArray<CAxisDivide, CAxisDivide&> sorted;
    sorted.Copy(m_pRegionMain->GetXDivides());
    // Lower levels come first and so get their room before higher ones, whose labels are dropped
    // when no space is left.
    for (INT_PTR i = 0; i < sorted.GetSize(); i++)
      for (INT_PTR j = i + 1; j < sorted.GetSize(); j++)
        if (sorted[j].m_iLevel < sorted[i].m_iLevel) std::swap(sorted[i], sorted[j]);
    for (INT_PTR i = 0; i < sorted.GetSize(); i++) {
      const CAxisDivide& d = sorted[i];
      if (d.m_StrText.IsEmpty()) continue;
      const int w = pDC->GetTextExtent(d.m_StrText).cx;
      const int x = d.m_iPosPixel;
      // The box has 5 pixels of air on both sides of the text. For a text 30 wide at x = 200 it is
      // 195 to 235, centred 180 to 220, and right-aligned 165 to 205.
      int a = x - 5;
      int b = x + w + 5;
      if (d.m_iTextFormat & DT_CENTER) {
        a = x - (w / 2 + 5);
        b = x + (w / 2 + 5);
      } else if (d.m_iTextFormat & DT_RIGHT) {
        a = x - w - 5;
        b = x + 5;
      }
      INT_PTR slot = -1;
      for (INT_PTR f = 0; f < free.GetSize() && slot < 0; f++)
        if (free[f].a <= a && b <= free[f].b) slot = f;
      if (slot < 0) continue;
      pDC->SetTextColor(d.m_clrText);
      CRect rc(a, own.top, b, own.bottom);
      pDC->DrawText(d.m_StrText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The used stretch is split in two: a label at 180 to 220 in 0 to 500 leaves 0 to 179 and
      // 221 to 500. Rests of 10 pixels or less are dropped. The right part goes in first and the
      // left part at the same index, which keeps the list in order.
      const T_Free old = free[slot];
      free.RemoveAt(slot);
      T_Free right{b + 1, old.b};
      T_Free leftPart{old.a, a - 1};
      if (right.b - right.a > 10) free.InsertAt(slot, right);
      if (leftPart.b - leftPart.a > 10) free.InsertAt(slot, leftPart);
    }
  } else if (pRegion == m_pRegionLeftBottom) {
    // With several days on screen one date would be misleading, so the corner stays empty.
    if (!m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && (expanded || m_aTrendDayTimes.GetSize() <= 1) &&
        m_aMerchDatas[0]->m_TrendTradingDayInfo.m_bInit) {
      const CGmtTime day = m_aMerchDatas[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
      const CString text = CString::Formatted(L"%02d/%02d/%02d", day.GetYear() % 100, day.GetMonth(), day.GetDay());
      pDC->SetTextColor(RGB(255, 255, 255));
      CRect rc = pRegion->GetPlotRect();
      pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  } else {
    // The region is looked for among the sub-chart bands, as a plot, a left axis or a right axis.
    // A region that belongs to none of them gets no grid or labels here.
    for (INT_PTR s = 0; s < m_aSubRegions.GetSize(); s++) {
      const T_SubRegionParam& band = m_aSubRegions[s];
      CChartRegion* sub = band.m_pSubRegionMain;
      CArray<CAxisDivide, CAxisDivide&>& own = sub->GetYDivides();
      CArray<CAxisDivide, CAxisDivide&>& yDivides = own.IsEmpty() ? m_aSubYDivides : own;
      const CRect P = sub->GetPlotRect();
      const int T = sub->GetTopMargin();
      if (pRegion == sub) {
        if (s == 0 && !expanded) sub->AddFlags(CChartRegion::KNoCurveTitles);
        // Half a text line plus 6 pixels is the room a label needs at the top; with h = 12 that is
        // 12 pixels. The top line needs a larger margin than that, and grid lines nearer to the
        // top are skipped below. The expanded view ignores both rules.
        if (expanded || T > h / 2 + 6) TrendSolidLine(pDC, P.left, P.top, P.right, P.top);
        TrendSolidLine(pDC, P.left, P.bottom, P.right, P.bottom);
        for (INT_PTR i = 0; i < yDivides.GetSize(); i++) {
          const CAxisDivide& d = yDivides[i];
          if (!expanded && d.m_iPosPixel - P.top < h / 2 + 6) continue;
          if (d.m_iLineKind == CAxisDivide::ELineSolid)
            TrendSolidLine(pDC, P.left, d.m_iPosPixel, P.right, d.m_iPosPixel);
          else if (d.m_iLineKind == CAxisDivide::ELineDotted)
            TrendDotLine(pDC, P.left, d.m_iPosPixel, P.right, d.m_iPosPixel, line);
        }
        // Where the margin is too small for a top line, the vertical lines start at the region's
        // upper edge and run through the margin.
        const int top = !expanded && T < h / 2 + 6 ? sub->GetRect().top : P.top;
        verticalGrid(P, top, m_pRegionMain->GetXDivides());
        if (!expanded) DrawRangeMarks(pDC, sub);
      } else if (pRegion == band.m_pSubRegionYLeft) {
        // The horizontal extent comes from the main left axis, so sub-chart labels line up with
        // the price labels above; the vertical extent stays the band's own.
        CRect area = m_pRegionLeftY ? m_pRegionLeftY->GetPlotRect() : pRegion->GetPlotRect();
        area.top = pRegion->GetRect().top;
        area.bottom = pRegion->GetRect().bottom;
        // Labels come from the sub-chart's own divides. The shared fallback divides supply grid
        // lines but no texts.
        for (INT_PTR i = 0; i < own.GetSize(); i++)
          label(area, own[i].m_iPosPixel, own[i].m_StrText, own[i].m_iTextFormat, own[i].m_clrText, P.bottom);
      } else if (pRegion == band.m_pSubRegionYRight && !expanded) {
        CRect area = pRegion->GetPlotRect();
        for (INT_PTR i = 0; i < own.GetSize(); i++)
          label(area, own[i].m_iPosPixel, own[i].m_StrText2, own[i].m_iTextFormat2, own[i].m_clrText2, P.bottom);
      }
    }
  }
  // Runs before the restoring lines, so the axis pen, the font and the transparent background are
  // still selected.
  DrawIndexExtraForRegion(pDC, pRegion);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SelectObject(oldPen);
}
