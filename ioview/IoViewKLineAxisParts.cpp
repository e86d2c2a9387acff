// The K-line view's value axes as pieces (ticks, labels, the current sub-chart's frame): what DrawYAxisLabels and
// DrawSubAxis draw, told to the chart engine so that a repaint of a pushed change draws only the pieces that
// changed.

#include <algorithm>
#include <vector>

#include "chart/ChartRegion.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

void CIoViewKLine::KeepAxisMeasuresFor(CDC* pDC)
{
  LOGFONT now{};
  if (CFont* font = GetIoViewFontObject(ESFNormal)) font->GetLogFont(&now);
  T_AxisMeasures& kept = m_AxisMeasures;
  if (kept.bFont && SameLogFont(kept.font, now)) return;
  kept.font = now;
  kept.bFont = true;
  kept.labels.clear();
  kept.widths.clear();
  kept.iRowHeight = pDC->GetTextExtent(L"123").cy;
}

int CIoViewKLine::AxisLabelHeight(CDC* pDC, const CString& text, UINT nFormat, int iWidth)
{
  std::vector<T_AxisLabelHeight>& labels = m_AxisMeasures.labels;
  for (const T_AxisLabelHeight& l : labels)
    if (l.nFormat == nFormat && l.iWidth == iWidth && l.text == text) return l.iHeight;
  CRect measure(0, 0, iWidth, 0);
  pDC->DrawText(text, &measure, nFormat | DT_CALCRECT);
  // The labels of a few scales: those of older ones give way.
  constexpr size_t kKept = 128;
  if (labels.size() >= kKept) labels.erase(labels.begin(), labels.begin() + kKept / 2);
  labels.push_back(T_AxisLabelHeight{text, nFormat, iWidth, (int)measure.Height()});
  return labels.back().iHeight;
}

int CIoViewKLine::AxisLabelWidth(CDC* pDC, const CString& text)
{
  std::vector<std::pair<CString, int>>& widths = m_AxisMeasures.widths;
  for (const auto& [label, width] : widths)
    if (label == text) return width;
  constexpr size_t kKept = 256;
  if (widths.size() >= kKept) widths.erase(widths.begin(), widths.begin() + kKept / 2);
  widths.emplace_back(text, (int)pDC->GetTextExtent(text).cx);
  return widths.back().second;
}

void CIoViewKLine::YAxisLabelPieces(CDC* pDC, CChartRegion* pAxis, CChartRegion* pData, bool bSub,
                                    CChartAxisPieces& pieces)
{
  pieces.Clear();
  const CRect plot = pData->GetPlotRect();
  if (plot.Height() <= 7) return;
  CRect axis = pAxis->GetRect();
  axis.DeflateRect(3, 3);
  const bool bRight = IsRightAxisRegion(pAxis);
  // A right axis's labels start after the 5-pixel ticks, one pixel apart, in a box as wide as before: the widest
  // label (the axis is fitted to it) began inside its tick, and the minus of a negative value ran into the tick
  // as one line, so the label read as the positive number.
  if (bRight) axis.OffsetRect(3, 0);
  KeepAxisMeasuresFor(pDC);
  const int H = m_AxisMeasures.iRowHeight;
  const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
  CArray<CAxisDivide, CAxisDivide&>& ydiv = pData->GetYDivides();
  CArray<int> positions;
  positions.SetSize(ydiv.GetSize());
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) positions[i] = ydiv[i].m_iPosPixel;
  // In a short plot (the small charts of a grid of charts) the labels' boxes meet: a label that would cover one
  // already drawn is left out, its tick kept.
  CRect drawn[16];
  std::vector<CRect> more;
  int nDrawn = 0;
  const auto meetsDrawn = [&](const CRect& box) {
    const auto meets = [&](const CRect& r) { return box.top < r.bottom && r.top < box.bottom; };
    return std::any_of(drawn, drawn + std::min(nDrawn, 16), meets) || std::any_of(more.begin(), more.end(), meets);
  };
  for (INT_PTR i = 0; i < ydiv.GetSize(); i++) {
    const CAxisDivide& d = ydiv[i];
    // A sub-chart's labels are one row each; the main chart's may be two.
    int h = H;
    if (!bSub) h = AxisLabelHeight(pDC, d.m_StrText, (UINT)d.m_iTextFormat, axis.Width());
    const int limit = bSub ? H / 2 * 2 + 3 : h + 3;
    const bool leaveOut = LeaveOutAxisLabel(positions, (int)i, limit);
    // The tick.
    const int y = d.m_iPosPixel;
    if (bRight)
      pieces.AddFill(CRect(pAxis->GetRect().left, y, pAxis->GetRect().left + 5, y + 1), clrLine);
    else
      pieces.AddFill(CRect(plot.left, y, axis.right - 1, y + 1), clrLine);
    if (leaveOut) continue;
    const int half = bSub ? H / 2 : std::max(h / 2, H / 2);
    const int height = bSub ? H : std::max(h, H);
    CRect box;
    if (d.m_iTextFormat & DT_VCENTER)
      box = CRect(axis.left, y - half, axis.right, y + half);
    else if (d.m_iTextFormat & DT_BOTTOM)
      box = CRect(axis.left, y - height, axis.right, y);
    else
      box = CRect(axis.left, y, axis.right, y + height);
    if (box.bottom > axis.bottom) {
      if (bSub) continue;
      box.OffsetRect(0, axis.bottom - box.bottom);
    }
    if (meetsDrawn(box)) continue;
    if (nDrawn < 16)
      drawn[nDrawn] = box;
    else
      more.push_back(box);
    nDrawn++;
    pieces.AddText(box, d.m_StrText, d.m_clrText, (UINT)d.m_iTextFormat);
  }
}

BOOL CIoViewKLine::GetAxisRegionPieces(CChartRegion* pAxis, CDC* pDC, CChartAxisPieces& pieces)
{
  pieces.Clear();
  if (!pAxis || !pDC) return FALSE;
  // The axes OnRegionDraw draws into: DrawSubAxis, before the curves.
  bool known = pAxis == m_pRegionLeftY || pAxis == m_pRegionRightY;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize() && !known; i++)
    known = pAxis == m_aSubRegions[i].m_pSubRegionYLeft || pAxis == m_aSubRegions[i].m_pSubRegionYRight;
  if (!known) return FALSE;
  CChartRegion* data = DataRegionOf(pAxis);
  if (!data || data == pAxis) return TRUE;
  const bool bMain = data == m_pRegionMain;
  // In the font OnRegionDraw draws in.
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  YAxisLabelPieces(pDC, pAxis, data, !bMain, pieces);
  pDC->SelectObject(oldFont);
  if (bMain) return TRUE;
  // The current sub-chart's axes are framed.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    if (m_aSubRegions[i].m_pSubRegionMain != data || (int)i != m_iCurSubRegionIndex) continue;
    CRect rc = pAxis->GetRect();
    if (IsRightAxisRegion(pAxis))
      rc.DeflateRect(1, 1);
    else
      rc = CRect(rc.left - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    pieces.AddFrame(rc, GetIoViewColor(ESCChartAxisLine));
  }
  return TRUE;
}
