// The K-line view's layout and drawing: value ranges of the main chart and the sub-charts, the bar columns of the
// X axis with a right-hand gap, the divisions of the price and sub-chart axes, the time labels, the grid lines and
// the axis texts.

#include <algorithm>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"

namespace {

// The gap at the right of the newest bar, in bars.
constexpr int KKLineRightGap = 5;

bool SameLabelSpan(CGmtTime a, CGmtTime b, int iInterval)
{
  switch (iInterval) {
    case ENTIMonth:
    case ENTIQuarter:
    case ENTIYear: return a.GetYear() == b.GetYear();
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek: return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth();
    default: return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
  }
}

CString KLineAxisLabel(CGmtTime t, CGmtTime prev, int iInterval, bool bFirst)
{
  CString text;
  switch (iInterval) {
    case ENTIMonth:
    case ENTIQuarter:
    case ENTIYear: text.Format(L"%04d", t.GetYear()); break;
    case ENTIDay:
    case ENTIDayUser:
    case ENTIWeek:
      if (bFirst || t.GetYear() != prev.GetYear())
        text.Format(L"%04d/%02d", t.GetYear(), t.GetMonth());
      else
        text.Format(L"%02d", t.GetMonth());
      break;
    default:
      if (bFirst)
        text.Format(L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
      else
        text.Format(L"%02d/%02d", t.GetMonth(), t.GetDay());
      break;
  }
  return text;
}

}  // namespace

float CIoViewKLine::CalcBarWidth(int iPlotWidth, int iBars)
{
  if (iPlotWidth <= 0 || iBars <= 0) return 0.0f;
  const float w = (float)iPlotWidth / (float)iBars;
  return w >= 3.0f ? std::floor(w) : w;
}

void CIoViewKLine::CalcNiceSteps(float fMin, float fMax, int iMaxCount, CArray<float>& out)
{
  out.RemoveAll();
  if (!(fMax > fMin) || iMaxCount < 1) return;
  const double raw = (fMax - fMin) / iMaxCount;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power * 10.0;
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (power * m >= raw) {
      step = power * m;
      break;
    }
  const double start = std::ceil(fMin / step) * step;
  for (double v = start; v <= fMax + step * 1e-6; v += step) out.Add((float)(std::fabs(v) < step * 1e-6 ? 0.0 : v));
}

bool CIoViewKLine::RegionValueRange(CChartRegion* pRegion, float& fMin, float& fMax)
{
  fMin = 3.0e38f;
  fMax = -3.0e38f;
  if (!pRegion) return false;
  for (int i = 0; i < pRegion->GetCurveCount(); i++) {
    CChartCurve* curve = pRegion->GetCurve(i);
    if (!curve || (curve->m_iFlag & CChartCurve::KHidden) || curve->IsExcludeFromAxis()) continue;
    float a = 0.0f;
    float b = 0.0f;
    if (!curve->GetValueRange(a, b)) continue;
    fMin = std::min(fMin, a);
    fMax = std::max(fMax, b);
  }
  return fMin <= fMax;
}

void CIoViewKLine::CalcLayoutRegions(BOOL)
{
  if (!m_pRegionMain) return;
  auto fit = [](CChartRegion* r, bool bMain) {
    float lo = 0.0f;
    float hi = 0.0f;
    if (!RegionValueRange(r, lo, hi)) return;
    float pad = (hi - lo) / 20.0f;
    if (pad <= 0.0f) pad = std::max(std::fabs(hi) / 20.0f, 0.01f);
    if (!bMain && lo >= 0.0f) lo = std::max(0.0f, lo - pad);
    else lo -= pad;
    hi += pad;
    for (int i = 0; i < r->GetCurveCount(); i++) r->GetCurve(i)->SetAxisRange(lo, hi, TRUE);
  };
  fit(m_pRegionMain, true);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) fit(m_aSubRegions[i].m_pSubRegionMain, false);
  PostChouMaNotify(1);
}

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

void CIoViewKLine::OnCalcXAxis(CChartRegion* pRegion, CDC*, CArray<CAxisNode, CAxisNode&>& nodes,
                               CArray<CAxisDivide, CAxisDivide&>& divides)
{
  nodes.RemoveAll();
  divides.RemoveAll();
  T_MerchNodeUserData* pData = MainData();
  if (!pRegion || !pData || !pData->m_pKLinesShow) return;
  const CRect plot = pRegion->GetPlotRect();
  const int count = pData->m_pKLinesShow->GetSize();
  if (count <= 0 || plot.Width() <= 0) return;
  // The shown bars and the gap share the plot (fewer bars than asked for still fill it).
  const float w = CalcBarWidth(plot.Width(), count + KKLineRightGap);
  if (w <= 0.0f) return;
  const int interval = pData->m_eTimeIntervalFull;
  const CArray<CNodeData, CNodeData&>& shown = pData->m_pKLinesShow->GetNodeArray();
  CGmtTime prev(0);
  for (int i = 0; i < count; i++) {
    CAxisNode node;
    node.m_fPixelWidth = w;
    node.m_iStartPixel = plot.left + (int)std::floor(w * i);
    node.m_iEndPixel = plot.left + (int)std::floor(w * (i + 1)) - 1;
    if (node.m_iEndPixel < node.m_iStartPixel) node.m_iEndPixel = node.m_iStartPixel;
    node.m_iCenterPixel = (node.m_iStartPixel + node.m_iEndPixel) / 2;
    node.m_iTime = shown[i].m_iID;
    nodes.Add(node);
    const CGmtTime t(shown[i].m_iID);
    if (i == 0 || !SameLabelSpan(t, prev, interval)) {
      CAxisDivide divide;
      divide.m_iPosPixel = node.m_iCenterPixel;
      divide.m_iLevel = i == 0 ? 0 : (t.GetYear() != prev.GetYear() ? 1 : 2);
      divide.m_StrText = KLineAxisLabel(t, prev, interval, i == 0);
      divide.m_iLineKind = CAxisDivide::ELineDotted;
      divides.Add(divide);
    }
    prev = t;
  }
}

void CIoViewKLine::OnCalcYAxis(CChartRegion* pRegion, CDC*, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  divides.RemoveAll();
  if (!pRegion) return;
  CChartCurve* curve = pRegion->GetMainCurve();
  if (!curve && pRegion->GetCurveCount() > 0) curve = pRegion->GetCurve(0);
  if (!curve) return;
  float lo = 0.0f;
  float hi = 0.0f;
  if (!curve->GetAxisRange(lo, hi) || !(hi > lo)) return;
  const CRect plot = pRegion->GetPlotRect();
  const int lineHeight = 24;
  const int maxCount = std::max(1, (int)plot.Height() / lineHeight);
  CArray<float> values;
  CalcNiceSteps(lo, hi, maxCount, values);
  const bool bMain = pRegion == m_pRegionMain;
  const int decimals = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  for (INT_PTR i = 0; i < values.GetSize(); i++) {
    int y = 0;
    if (!curve->ValueToY(values[i], y, TRUE)) continue;
    y += pRegion->GetRect().top;  // the curve maps into its region's own coordinates
    if (y < plot.top || y > plot.bottom) continue;
    CAxisDivide divide;
    divide.m_iPosPixel = y;
    divide.m_iLineKind = CAxisDivide::ELineDotted;
    divide.m_StrText = bMain ? FloatToString(values[i], decimals, FALSE, FALSE, FALSE)
                             : FloatToShortString(values[i], std::fabs(hi) >= 100.0f ? 0 : 2, FALSE, FALSE);
    divides.Add(divide);
  }
}

// ---- drawing ------------------------------------------------------------------------------------------------------

void CIoViewKLine::OnRegionDraw(CDC* pDC, CDC*, CRegion* pRegionBase, DWORD dwPhase)
{
  auto* pRegion = dynamic_cast<CChartRegion*>(pRegionBase);
  if (!pDC || !pRegion) return;
  bool bChart = pRegion == m_pRegionMain;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (pRegion == m_aSubRegions[i].m_pSubRegionMain) bChart = true;
  if (dwPhase == CChartRegion::KPhaseBeforeCurves) {
    if (bChart) DrawGridAndPriceAxis(pDC, pRegion);
    if (pRegion == m_pRegionXAxis) DrawTimeAxis(pDC, pRegion);
    if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) DrawSubAxis(pDC, pRegion);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
      if (pRegion == m_aSubRegions[i].m_pSubRegionYLeft || pRegion == m_aSubRegions[i].m_pSubRegionYRight)
        DrawSubAxis(pDC, pRegion);
    return;
  }
  if (dwPhase == CChartRegion::KPhaseAfterTitle) {
    if (pRegion == m_pRegionMain) {
      DrawRangeMarks(pDC, pRegion);
      DrawCornerFrames(pDC);
    }
    if (bChart) DrawIndexExtraForRegion(pDC, pRegion);
  }
}

void CIoViewKLine::DrawGridAndPriceAxis(CDC* pDC, CChartRegion* pRegion)
{
  if (!m_bGridLine) return;
  const CRect plot = pRegion->GetPlotRect();
  const COLORREF clrGrid = GetIoViewColor(ESCChartAxisLine);
  // Dotted lines: every third pixel.
  CArray<CAxisDivide, CAxisDivide&>& ydiv = pRegion->GetYDivides();
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) {
    const int y = ydiv[i].m_iPosPixel;
    for (int x = plot.left; x < plot.right; x += 3) pDC->SetPixel(x, y, clrGrid);
  }
  if (m_pRegionMain) {
    CArray<CAxisDivide, CAxisDivide&>& xdiv = m_pRegionMain->GetXDivides();
    for (INT_PTR i = 0; i < xdiv.GetSize(); i++) {
      if (xdiv[i].m_iLevel == 0) continue;
      const int x = xdiv[i].m_iPosPixel;
      for (int y = plot.top; y < plot.bottom; y += 3) pDC->SetPixel(x, y, clrGrid);
    }
  }
}

void CIoViewKLine::DrawSubAxis(CDC* pDC, CChartRegion* pRegion)
{
  CChartRegion* data = DataRegionOf(pRegion);
  if (!data || data == pRegion) return;
  const CRect rc = pRegion->GetRect();
  const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
  const bool bRight = pRegion == m_pRegionRightY ||
                      std::any_of(m_aSubRegions.GetData(), m_aSubRegions.GetData() + m_aSubRegions.GetSize(),
                                  [pRegion](const T_SubRegionParam& b) { return b.m_pSubRegionYRight == pRegion; });
  CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  const CRect dataPlot = data->GetPlotRect();
  CArray<CAxisDivide, CAxisDivide&>& ydiv = data->GetYDivides();
  int lastTextY = -1000;
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) {
    const int y = ydiv[i].m_iPosPixel;
    const int x0 = bRight ? rc.left : rc.right - 4;
    pDC->FillSolidRect(CRect(x0, y, x0 + 4, y + 1), clrLine);
    const CSize size = pDC->GetTextExtent(ydiv[i].m_StrText);
    int top = y - size.cy / 2;
    if (top < dataPlot.top) top = dataPlot.top;
    if (top + size.cy > rc.bottom) top = rc.bottom - size.cy;
    // A label that would overlap the one before is left out.
    if (std::abs(top - lastTextY) < size.cy) continue;
    lastTextY = top;
    CRect text(rc.left + (bRight ? 5 : 0), top, rc.right - (bRight ? 0 : 5), top + size.cy);
    pDC->DrawText(ydiv[i].m_StrText, &text, (bRight ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

void CIoViewKLine::DrawTimeAxis(CDC* pDC, CChartRegion* pRegion)
{
  if (!m_pRegionMain) return;
  const CRect rc = pRegion->GetRect();
  CArray<CAxisDivide, CAxisDivide&>& xdiv = m_pRegionMain->GetXDivides();
  if (xdiv.IsEmpty()) return;
  CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
  // Labels by level: the first, then year changes, then the rest, each only into free room.
  struct T_Span
  {
    int left;
    int right;
  };
  std::vector<T_Span> taken;
  for (int level = 0; level <= 2; level++)
    for (INT_PTR i = 0; i < xdiv.GetSize(); i++) {
      if (xdiv[i].m_iLevel != level) continue;
      const CSize size = pDC->GetTextExtent(xdiv[i].m_StrText);
      int left = xdiv[i].m_iPosPixel;
      if (left + size.cx > rc.right) left = rc.right - size.cx;
      const T_Span span{left - 4, left + size.cx + 4};
      bool free = true;
      for (const T_Span& t : taken)
        if (span.left < t.right && t.left < span.right) free = false;
      if (!free) continue;
      taken.push_back(span);
      pDC->FillSolidRect(CRect(xdiv[i].m_iPosPixel, rc.top, xdiv[i].m_iPosPixel + 1, rc.top + 4), clrLine);
      CRect text(left + 2, rc.top + 1, left + 2 + size.cx, rc.bottom);
      pDC->DrawText(xdiv[i].m_StrText, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
  pDC->SelectObject(old);
}
