// The tick chart's axes and ranges (equal-width positions with day, open, close and half-hour marks; the
// even-row price axis; the two- or three-row volume axis), what it draws into the engine's regions (grid lines,
// labels by priority, the date) and its hover tips.

#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/PriceToAxisYObject.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "hub/ViewData.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewTick.h"
#include "ioview/MerchNodeUserData.h"
#include "model/KLineSearch.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

namespace {

CString TickHhMm(int64_t t)
{
  const CGmtTime time(t);
  return CString::Formatted(L"%02d:%02d", time.GetHour(), time.GetMinute());
}

// Puts a dot at intervals of step pixels, starting on the first end. Equal x values mean a
// vertical line; anything else is drawn flat at y1 and y2 is not read, so slanted lines cannot be
// drawn with it. step must be above zero, or the loops never end.
void TickDotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr, int step)
{
  if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; y += step) pDC->SetPixelV(x1, y, clr);
  } else {
    if (x1 > x2) std::swap(x1, x2);
    for (int x = x1; x <= x2; x += step) pDC->SetPixelV(x, y1, clr);
  }
}

void TickLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// Measures a sample text once and keeps the result with 12 pixels added. Before the window exists
// there is no DC to measure with, so 24 is returned and not kept, which lets a later call still
// measure the real font.
int CIoViewTick::GetAxisLineHeight()
{
  if (m_iAxisLineHeight > 0) return m_iAxisLineHeight;
  if (!GetSafeHwnd()) return 24;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize size = dc.GetTextExtent(GetLanguageText(L"IoViewTick_3549_0", L"测试值"));
  dc.SelectObject(old);
  m_iAxisLineHeight = size.cy + 12;
  return m_iAxisLineHeight;
}

// The count comes out even, which gives the axis a middle row at r / 2. With a line height of 24,
// a plot of 100 gives 4 + 1 = 5, odd, so 4; a plot of 130 gives 5 + 1 = 6, kept although the six
// rows are then a little under 24 pixels each. A plot lower than one line gives 0.
int CIoViewTick::TickMainAxisRows(int iHeight, int iLineHeight)
{
  if (iLineHeight <= 0) return 0;
  const int rows = iHeight / iLineHeight + 1;
  return rows % 2 ? iHeight / iLineHeight : rows;
}

// At a line height of 24 a pane of 30 gets 1 + 1 = 2 rows, one of 60 gets 3, and one of 200 is cut
// from 9 to 3. The fixed 2 keeps a zero line height away from the division.
int CIoViewTick::TickSubAxisRows(int iHeight, int iLineHeight)
{
  const int rows = iLineHeight > 0 ? iHeight / iLineHeight + 1 : 2;
  return std::clamp(rows, 2, 3);
}

// ---- X axis -------------------------------------------------------------------------------------------------

void CIoViewTick::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& nodes,
                              CArray<CAxisDivide, CAxisDivide&>& divides)
{
  (void)pDC;
  nodes.RemoveAll();
  divides.RemoveAll();
  // Other regions copy what the main region holds at that moment, so the main region must be laid
  // out first or the copies lag behind. Sharing the same pixels keeps bars and time marks in line
  // across the panes.
  if (pRegion == m_pRegionMain) {
    CalcTickXAxis(nodes, divides);
  } else if (m_pRegionMain) {
    nodes.Copy(m_pRegionMain->GetXAxisNodes());
    divides.Copy(m_pRegionMain->GetXDivides());
  }
}

// Walks the days twice, from the end of the list, because they are stored newest first. The first
// pass gives each position an equal share of the plot width, whatever time lies between two
// trades; the second hangs date, session and half-hour marks on the node centres. With no main
// record, range or position both arrays stay as empty as OnCalcXAxis made them.
void CIoViewTick::CalcTickXAxis(CArray<CAxisNode, CAxisNode&>& nodes, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pKLinesShow) return;
  CGmtTime s0;
  CGmtTime s1;
  if (!GetShowTimeRange(s0, s1)) return;
  CArray<CNodeData> shown;
  const CArray<CNodeData, CNodeData&>& own = m_aMerchDatas[0]->m_pKLinesShow->GetNodeArray();
  shown.SetSize(own.GetSize());
  for (INT_PTR k = 0; k < own.GetSize(); k++) shown[k] = own[k];
  CArray<CNodeData> positions;
  // The shown nodes come first, then one empty node per trading minute up to the end of the
  // window. On a running day the bars therefore fill only the left part, and the rest of the width
  // stays reserved.
  FillAxisMinuteNodes(shown, positions);
  const int n = (int)positions.GetSize();
  if (n == 0) return;
  CRect plot = m_pRegionMain->GetPlotRect();
  plot.DeflateRect(2, 1, 1, 1);
  const float w = (float)(plot.Width() - 2) / (float)n;
  const bool multi = m_aTickDayTimes.GetSize() > 1;
  const bool zoomed = IsZoomed();
  nodes.SetSize(n);
  int p = 0;
  for (INT_PTR d = m_aTickDayTimes.GetSize() - 1; d >= 0 && p < n; d--) {
    const CMarketIOCTimeInfo& day = m_aTickDayTimes[d];
    if (day.m_TimeEnd.m_Time < s0) continue;
    if (day.m_TimeInit.m_Time > s1) break;
    // Both lists ascend, so p moves on only while the day holds the position. A position that none
    // of the remaining days takes stops the walk, and SetSize(p) below cuts the array to the nodes
    // that were filled.
    while (p < n && positions[p].m_iID >= day.m_TimeInit.m_Time.GetTime() && positions[p].m_iID <= day.m_TimeEnd.m_Time.GetTime()) {
      CAxisNode& node = nodes[p];
      node.m_iTime = positions[p].m_iID;
      node.m_fPixelWidth = w;
      node.m_iStartPixel = p == 0 ? plot.left : nodes[p - 1].m_iEndPixel + 1;
      // The end is worked out from p + 1 widths, not from the previous end, so rounding errors do
      // not add up. With left 2 and width 2.5 the ends are 4, 6 and 9, and the nodes cover 2-4,
      // 5-6 and 7-9.
      node.m_iEndPixel = (int)(plot.left + (p + 1) * w + 0.5f - 1);
      // Below one pixel per node the rounded end can fall before the start taken from the previous
      // node. Pulling the start back lets neighbours share a column and avoids negative widths.
      if (node.m_iEndPixel < node.m_iStartPixel) node.m_iStartPixel = node.m_iEndPixel;
      node.m_iCenterPixel = (node.m_iStartPixel + node.m_iEndPixel) / 2;
      p++;
    }
  }
  nodes.SetSize(p);
  const COLORREF colour1 = GetIoViewColor(ESCXCoordinate);
  const COLORREF colour2 = GetIoViewColor(ESCYCoordinate);
  // One level serves both the label and its line; on the time axis a lower number gets room first.
  // The formats are DT_ bits: 0x24 is left-aligned, 0x25 centred and 0x26 right-aligned, all three
  // single-line and vertically centred.
  auto add = [&](int x, int level, int lineKind, const CString& text, int format) {
    CAxisDivide d;
    d.m_iPosPixel = x;
    d.m_iLevel = level;
    d.m_iLineLevel = level;
    d.m_iLineKind = lineKind;
    d.m_StrText = d.m_StrText2 = text;
    d.m_iTextFormat = d.m_iTextFormat2 = format;
    d.m_clrText = colour1;
    d.m_clrText2 = colour2;
    divides.Add(d);
  };
  // The first node at or after a cursor whose minute is the given minute (none past it).
  auto nodeOfMinute = [&](int& cursor, int64_t minute) {
    // Node times ascend, so the scan can give up at the first later minute. The cursor is only
    // read here; the code below moves it.
    for (int k = cursor; k < p; k++) {
      const int64_t m = nodes[k].m_iTime / 60;
      if (m == minute) return k;
      if (m > minute) return -1;
    }
    return -1;
  };
  const int64_t S0 = s0.GetTime();
  const int64_t S1 = s1.GetTime();
  int cursor = 0;
  const INT_PTR oldest = m_aTickDayTimes.GetSize() - 1;
  for (INT_PTR d = oldest; d >= 0; d--) {
    const CMarketIOCTimeInfo& day = m_aTickDayTimes[d];
    if (day.m_TimeEnd.m_Time < s0) continue;
    if (day.m_TimeInit.m_Time > s1) break;
    while (cursor < p && nodes[cursor].m_iTime < day.m_TimeInit.m_Time.GetTime()) cursor++;
    // The cursor now stands on the first node of this day. If the nodes have run out, the newer
    // days have nothing to mark either.
    if (cursor >= p) break;
    if (multi) {
      // Unzoomed, each day but the oldest gets a date mark. Zoomed, the bar just before the day's
      // first shown node decides: the same date means that the window cuts into the day, so there
      // is no mark; another date means a real day change. The test at >= 1 guards the read of that
      // earlier bar.
      bool mark = !zoomed && d != oldest;
      if (zoomed) {
        int at = -1;
        if (FindBarTimeIndex((long)nodes[cursor].m_iTime, at) && at >= 1)
          mark = m_aBarTimes[at - 1] / 86400 != (long)(nodes[cursor].m_iTime / 86400);
      }
      if (mark) {
        const CGmtTime t(nodes[cursor].m_iTime);
        const int x = nodes[cursor].m_iCenterPixel;
        add(x, 1, CAxisDivide::ELineSolid, CString::Formatted(L"%02d/%02d", t.GetMonth(), t.GetDay()),
            x == plot.left ? 0x24 : 0x25);
      }
    }
    const INT_PTR sessions = day.m_aOCTimes.GetSize() / 2;
    for (INT_PTR k = 0; k < sessions; k++) {
      const int64_t open = day.m_aOCTimes[2 * k].GetTime();
      const int64_t close = day.m_aOCTimes[2 * k + 1].GetTime();
      const int64_t openQ = std::max(open, S0) / 60 * 60;
      const int64_t closeQ = std::min(close, S1) / 60 * 60 + 59;
      // The first session's open is marked only on an unzoomed single day; otherwise just the
      // later sessions get an opening mark. open >= S0 drops sessions that began before the
      // window.
      if ((k > 0 || (!multi && !zoomed)) && open >= S0) {
        const int at = nodeOfMinute(cursor, open / 60);
        if (at >= 0) {
          const bool first = divides.IsEmpty();
          add(nodes[at].m_iCenterPixel, 3, first || multi ? CAxisDivide::ELineDotted : CAxisDivide::ELineSolid,
              TickHhMm(nodes[at].m_iTime), first ? 0x24 : 0x25);
        }
      }
      if (!multi) {
        // Marks run from the open in steps of 1800 seconds and stop short of the close: a session
        // from 9:30 to 11:30 gets 10:00, 10:30 and 11:00. Level 7 makes them the last to get room
        // for their labels.
        for (int64_t t = open; t < close; t += 1800) {
          if (t < openQ) continue;
          if (t > closeQ) break;
          if (t == open) continue;
          const int at = nodeOfMinute(cursor, t / 60);
          if (at < 0) continue;
          add(nodes[at].m_iCenterPixel, 7, CAxisDivide::ELineDotted, TickHhMm(nodes[at].m_iTime), 0x25);
          cursor = at + 1;
        }
      }
      // Only the end of the newest day is labelled, and only unzoomed. A stored close of 14:59
      // finds the 14:59 node and shows 15:00. Right alignment ends the text at the node, so it
      // does not run out past the plot.
      if (d == 0 && k == sessions - 1 && !zoomed) {
        int from = 0;
        const int at = nodeOfMinute(from, close / 60);
        // The session's last trading minute is labelled with the close as received: one minute after it.
        if (at >= 0) add(nodes[at].m_iCenterPixel, 1, CAxisDivide::ELineDotted, TickHhMm(close + 60), 0x26);
      }
    }
  }
}

// ---- Y axes and ranges --------------------------------------------------------------------------------------

void CIoViewTick::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  (void)pDC;
  divides.RemoveAll();
  if (pRegion == m_pRegionMain) {
    CalcTickYAxis(divides);
    return;
  }
  // Only a sub pane's plot region gets rows of its own. The label columns end with an empty list,
  // and OnRegionDraw takes their texts from the plot region they belong to.
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) CalcTickSubYAxis(pRegion, divides);
}

// Tries three layouts in turn: an empty grid before the first session, round values where
// CalcAxisScales finds them, and even rows otherwise. The range is read back from the main curve,
// so CalcLayoutRegions has to hand it out first.
void CIoViewTick::CalcTickYAxis(CArray<CAxisDivide, CAxisDivide&>& divides)
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_pRegionMain) return;
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  if (!main) return;
  const CRect plot = m_pRegionMain->GetPlotRect();
  const int H = plot.Height();
  const int L = GetAxisLineHeight();
  const int r = TickMainAxisRows(H, L);
  const int m = r / 2;
  const int decimals = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  const int width = GetAxisTextMaxChars(0) - 1;
  // The colour follows the row's index against the middle row m, not a comparison of prices: lower
  // rows take the fall colour, higher ones the rise colour.
  auto colourOf = [&](int k) { return GetIoViewColor(k < m ? ESCFall : k > m ? ESCRise : ESCKeep); };
  float lo = 0.0f;
  float hi = 0.0f;
  if (!main->GetAxisRange(lo, hi)) {
    // No data yet: an empty grid while the day has begun and its first session not.
    const T_TrendTradingDayInfo& info = m_aMerchDatas[0]->m_TrendTradingDayInfo;
    const CGmtTime now = m_pViewData ? m_pViewData->GetServerTime() : CGmtTime();
    if (!(now >= info.m_MarketIOCTime.m_TimeInit.m_Time && now < info.m_MarketIOCTime.m_TimeOpen.m_Time)) return;
    // An odd count is rounded up here. A plot of 130 with a line height of 24 gives 5, so 6 rows
    // of 130 / 6 = 21 pixels, and the top line ends 4 pixels short of the plot's edge.
    int r2 = L > 0 ? H / L : 0;
    if (r2 % 2) r2++;
    if (r2 <= 0) return;
    const int step = H / r2;
    for (int k = 0; k <= r2; k++) {
      CAxisDivide d;
      d.m_iPosPixel = plot.bottom - k * step;
      d.m_iLevel = d.m_iLineLevel = 1;
      d.m_iLineKind = k == r2 / 2 ? CAxisDivide::ELineDouble : CAxisDivide::ELineSolid;
      d.m_iTextFormat = 0x26;
      d.m_iTextFormat2 = 0x24;
      divides.Add(d);
    }
    // Spreads that leftover over the upper lines. With dy 4 the top line moves up by 4, the next
    // by 3 and the third by 2; then i has passed dy and the loop ends. The top line meets the
    // edge, and the gaps of 21 to 23 pixels hide the correction.
    int dy = std::min((int)std::abs(plot.top - divides[divides.GetSize() - 1].m_iPosPixel), (int)divides.GetSize());
    for (int i = 0; i <= dy && dy > 0; i++, dy--) divides[divides.GetSize() - 1 - i].m_iPosPixel -= dy;
    return;
  }
  if (r <= 0) return;
  auto addDivide = [&](float v, int k, bool doubled) {
    int y = 0;
    // A value that the curve cannot place ends the axis: the loops below break on false, and the
    // rows added so far stay.
    if (!main->AxisValueToY(v, y)) return false;
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_iLevel = d.m_iLineLevel = 1;
    FloatToStringFit(d.m_StrText, v, decimals, width, TRUE, FALSE, FALSE, FALSE);
    d.m_StrText2 = d.m_StrText;
    d.m_iLineKind = doubled ? CAxisDivide::ELineDouble : CAxisDivide::ELineSolid;
    d.m_iTextFormat = 0x26;
    d.m_iTextFormat2 = 0x24;
    d.m_clrText = d.m_clrText2 = colourOf(k);
    divides.Add(d);
    return true;
  };
  // Round values whenever the range has them; like the even rows, each takes its colour and line from its place
  // against the middle row.
  CArray<float> scales;
  if (CalcAxisScales(lo, hi, scales, FALSE)) {
    for (INT_PTR k = 0; k < scales.GetSize(); k++)
      if (!addDivide(scales[k], (int)k, (int)k == m)) break;
    m_aMainYDividesCopy.Copy(divides);
    return;
  }
  // Otherwise (no round values for the range) r even rows around the middle value.
  const float mid = (lo + hi) / 2.0f;
  for (int k = 0; k <= r; k++) {
    // The middle and top rows take mid and hi directly, since the formula can miss them by a float
    // rounding. From 10 to 11 with r 4 the rows are 10, 10.25, 10.5, 10.75 and 11.
    const float v = k == m ? mid : k == r ? hi : lo + k * (hi - lo) / r;
    if (!addDivide(v, k, k == m)) break;
  }
  m_aMainYDividesCopy.Copy(divides);
}

// Places its rows through the main curve's own axis object, so the labels stand on the scale of
// that curve. The last row takes hi itself: a range of 0 to 3000 in two rows gives 0, 1500 and
// 3000. Without a range or a valid axis the list stays empty.
void CIoViewTick::CalcTickSubYAxis(CChartRegion* pRegion, CArray<CAxisDivide, CAxisDivide&>& divides)
{
  CChartCurve* main = pRegion ? pRegion->GetMainCurve() : nullptr;
  float lo = 0.0f;
  float hi = 0.0f;
  if (!main || !main->GetAxisRange(lo, hi)) return;
  const CRect plot = pRegion->GetPlotRect();
  const int r = TickSubAxisRows(plot.Height(), GetAxisLineHeight());
  CPriceToAxisYObject axis;
  if (!main->GetAxisY(axis) || !axis.IsValid()) return;
  for (int i = 0; i <= r; i++) {
    const float v = i == r ? hi : lo + i * (hi - lo) / r;
    int y = 0;
    if (!axis.PriceToY(plot, v, y)) break;
    y = std::clamp(y, (int)plot.top, (int)plot.bottom);
    CAxisDivide d;
    d.m_iPosPixel = y;
    d.m_iLevel = d.m_iLineLevel = 1;
    d.m_iLineKind = CAxisDivide::ELineDotted;
    d.m_StrText = d.m_StrText2 = VolumeToString(v, 0, FALSE);
    d.m_iTextFormat = 0x25;
    d.m_iTextFormat2 = 0x24;
    d.m_clrText = GetIoViewColor(ESCXCoordinate);
    d.m_clrText2 = GetIoViewColor(ESCYCoordinate);
    divides.Add(d);
  }
}

// Joins the value ranges of a region's curves and hands the result to all of them, so that curves
// drawn over each other share one scale. With bMainOnly the sub panes keep the ranges they had.
void CIoViewTick::CalcLayoutRegions(BOOL bMainOnly)
{
  if (m_aMerchDatas.IsEmpty()) return;
  m_iAxisYType = 0;
  if (!m_pRegionMain) return;
  // Curves that report no range are passed over. has stays false if none reports one, which tells
  // an empty region from a real range of 0 to 0. Ranges of 10.1-10.6 and 9.9-10.4 join to
  // 9.9-10.6.
  auto rangeOf = [](CChartRegion* region, bool& has, float& lo, float& hi) {
    for (int i = 0; i < region->GetCurveCount(); i++) {
      float a = 0.0f;
      float z = 0.0f;
      if (!region->GetCurve(i)->GetValueRange(a, z)) continue;
      if (!has) {
        lo = a;
        hi = z;
        has = true;
      } else {
        lo = std::min(lo, a);
        hi = std::max(hi, z);
      }
    }
  };
  if (CChartCurve* main = m_pRegionMain->GetMainCurve()) {
    main->SetAxisMode(0);
    for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
      m_pRegionMain->GetCurve(i)->SetAxisMode(0);
      m_pRegionMain->GetCurve(i)->SetAxisBase(-3.4028235e38f, TRUE);
    }
  }
  bool has = false;
  float lo = 0.0f;
  float hi = 0.0f;
  rangeOf(m_pRegionMain, has, lo, hi);
  for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) m_pRegionMain->GetCurve(i)->SetAxisRange(lo, hi, has);
  if (bMainOnly) return;
  for (INT_PTR s = 0; s < m_aSubRegions.GetSize(); s++) {
    CChartRegion* sub = m_aSubRegions[s].m_pSubRegionMain;
    bool subHas = false;
    float subLo = 0.0f;
    float subHi = 0.0f;
    rangeOf(sub, subHas, subLo, subHi);
    for (int i = 0; i < sub->GetCurveCount(); i++) sub->GetCurve(i)->SetAxisRange(subLo, subHi, subHas);
  }
}

// ---- drawing ------------------------------------------------------------------------------------------------

void CIoViewTick::OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegionBase, DWORD dwPhase)
{
  (void)pPickDC;
  // A region of another type gives null here and is not drawn. The check comes before the font is
  // selected, so its return has nothing to put back; the returns after it must restore the font.
  auto* pRegion = dynamic_cast<CChartRegion*>(pRegionBase);
  if (!pDC || !pRegion || dwPhase == 4) return;
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  if (dwPhase == CChartRegion::KPhaseAfterTitle) {
    if (pRegion == m_pRegionMain)
      DrawMainRegionExtra(pDC);
    else if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom)
      DrawCornerFrames(pDC);
    pDC->SelectObject(oldFont);
    return;
  }
  if (dwPhase != CChartRegion::KPhaseBeforeCurves) {
    pDC->SelectObject(oldFont);
    return;
  }
  // Texts and frames take the text colour; the price chart's top edge and every grid line the grid-line colour.
  const COLORREF grid = GetIoViewColor(ESCGridLine);
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCText));
  CPen gridPen(PS_SOLID, 1, grid);
  // Both pens are locals, so the old pen has to go back into the DC before the function ends;
  // otherwise the DC would be left with a pen that is already destroyed.
  CPen* oldPen = pDC->SelectObject(&pen);
  const int h = pDC->GetTextExtent(L"123").cy;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->GetTextColor();
  const bool multi = m_aTickDayTimes.GetSize() > 1;
  // Solid and double lines use whatever pen is selected, so the callers select gridPen first.
  // Lines within a pixel of the frame are left out. Dotted marks get a line only with several
  // days; on a single day they show as labels alone.
  auto verticals = [&](const CRect& P, CArray<CAxisDivide, CAxisDivide&>& xs) {
    for (INT_PTR i = 0; i < xs.GetSize(); i++) {
      const int x = xs[i].m_iPosPixel;
      if (x <= P.left + 1 || x >= P.right - 1) continue;
      switch (xs[i].m_iLineKind) {
        case CAxisDivide::ELineSolid: TickLine(pDC, x, P.top, x, P.bottom); break;
        case CAxisDivide::ELineDouble:
          TickLine(pDC, x - 1, P.top, x - 1, P.bottom);
          TickLine(pDC, x, P.top, x, P.bottom);
          break;
        case CAxisDivide::ELineDotted:
          if (multi) TickDotLine(pDC, x, P.top, x, P.bottom, grid, 2);
          break;
        default:
          TickLine(pDC, x - 1, P.top, x - 1, P.bottom);
          TickLine(pDC, x + 1, P.top, x + 1, P.bottom);
          TickLine(pDC, x, P.top, x, P.bottom);
          break;
      }
    }
  };
  // y is the line that the text belongs to, and the format's vertical bits put the box around,
  // above or below it. With h 12 and y 100 a centred box runs from 94 to 107. A box that passes
  // bottomLimit is dropped whole, not clipped.
  auto label = [&](const CRect& area, int y, const CString& text, int format, COLORREF clr, int bottomLimit) {
    if (text.IsEmpty()) return;
    CRect rc(area.left + 3, y, area.right - 3, y + h);
    if (format & DT_VCENTER)
      rc = CRect(area.left + 3, y - h / 2, area.right - 3, y + h / 2 + 1);
    else if (format & DT_BOTTOM)
      rc = CRect(area.left + 3, y - h, area.right - 3, y);
    if (rc.bottom > bottomLimit) return;
    pDC->SetTextColor(clr);
    pDC->DrawText(text, &rc, (UINT)format);
  };
  bool isSub = false;
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionMain == pRegion) isSub = true;

  if (pRegion == m_pRegionMain) {
    const CRect P = pRegion->GetPlotRect();
    pDC->SelectObject(&gridPen);
    TickLine(pDC, P.left, P.top, P.right, P.top);
    if (m_bGridLine) {
      CArray<CAxisDivide, CAxisDivide&>& ys = pRegion->GetYDivides();
      const INT_PTR n = ys.GetSize();
      for (INT_PTR i = 0; i < n; i++) {
        if (i == n - 1 && n >= 2 && std::abs(ys[i].m_iPosPixel - P.top) * 2 < std::abs(ys[i - 1].m_iPosPixel - ys[i].m_iPosPixel))
          continue;
        // ys refers to the region's own list, so this replaces the solid and double kinds set by
        // CalcTickYAxis until the axis is worked out again.
        ys[i].m_iLineKind = CAxisDivide::ELineDotted;
        TickDotLine(pDC, P.left, ys[i].m_iPosPixel, P.right, ys[i].m_iPosPixel, grid, 5);
      }
      verticals(P, pRegion->GetXDivides());
    }
  } else if ((pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) && m_pRegionMain) {
    CRect area = pRegion->GetPlotRect();
    area.DeflateRect(3, 3);
    CArray<CAxisDivide, CAxisDivide&>& ys = m_pRegionMain->GetYDivides();
    for (INT_PTR i = 0; i < ys.GetSize(); i++) {
      const CAxisDivide& d = ys[i];
      if (pRegion == m_pRegionLeftY) {
        label(area, d.m_iPosPixel, d.m_StrText, d.m_iTextFormat, d.m_clrText, area.bottom + 3);
      } else {
        // The right side hands DrawText a box 100 pixels high and lets it align the text inside,
        // with no bottom limit, unlike label() on the left.
        CRect rc(area.left, d.m_iPosPixel, area.right, d.m_iPosPixel + 100);
        if (d.m_iTextFormat2 & DT_VCENTER)
          rc = CRect(area.left, d.m_iPosPixel - 50, area.right, d.m_iPosPixel + 50);
        else if (d.m_iTextFormat2 & DT_BOTTOM)
          rc = CRect(area.left, d.m_iPosPixel - 100, area.right, d.m_iPosPixel);
        pDC->SetTextColor(d.m_clrText);
        pDC->DrawText(d.m_StrText, &rc, (UINT)d.m_iTextFormat2);
      }
    }
  } else if (pRegion == m_pRegionXAxis && m_pRegionMain) {
    // Labels by priority: lower level numbers first, each only where its box still fits.
    CArray<CAxisDivide, CAxisDivide&> xs;
    // Sorting a copy leaves the main region's list in the order it was built. The swaps can
    // reorder marks of equal level, so time alone does not decide which of two colliding half
    // hours gets the room.
    xs.Copy(m_pRegionMain->GetXDivides());
    for (INT_PTR i = 0; i < xs.GetSize(); i++)
      for (INT_PTR j = i + 1; j < xs.GetSize(); j++)
        if (xs[j].m_iLevel < xs[i].m_iLevel) std::swap(xs[i], xs[j]);
    const CRect P = pRegion->GetPlotRect();
    const CRect M = m_pRegionMain->GetPlotRect();
    // The free stretches of the axis in pixels. The first reaches 5 pixels past the main plot on
    // both sides, which matches the padding that w adds to each side of a centred text.
    std::vector<std::pair<int, int>> free = {{M.left - 5, M.right + 5}};
    pDC->SetTextColor(GetIoViewColor(ESCXCoordinate));
    for (INT_PTR i = 0; i < xs.GetSize(); i++) {
      const CAxisDivide& d = xs[i];
      if (d.m_StrText.IsEmpty()) continue;
      const int w = pDC->GetTextExtent(d.m_StrText).cx + 10;
      int left = d.m_iPosPixel;
      if (d.m_iTextFormat & DT_CENTER)
        left = d.m_iPosPixel - w / 2;
      else if (d.m_iTextFormat & DT_RIGHT)
        left = d.m_iPosPixel - w;
      const int right = left + w;
      for (size_t k = 0; k < free.size(); k++) {
        // A label must lie wholly inside one free stretch; if none can take it, it is not drawn.
        if (left < free[k].first || right > free[k].second) continue;
        CRect rc(left, P.top, right, P.bottom);
        pDC->DrawText(d.m_StrText, &rc, 0x25);
        // Copied because erase would leave a reference dangling. What remains on either side
        // returns to the list if it is wider than 10 pixels: 0-600 with a label at 100-160 leaves
        // 161-600 and 0-99. The break has to follow, as the vector has changed under the loop.
        const std::pair<int, int> was = free[k];
        free.erase(free.begin() + (long)k);
        if (right + 1 < was.second && was.second - (right + 1) > 10) free.push_back({right + 1, was.second});
        if (left - 1 > was.first && (left - 1) - was.first > 10) free.push_back({was.first, left - 1});
        break;
      }
    }
  } else if (pRegion == m_pRegionLeftBottom) {
    CGmtTime from;
    CGmtTime to;
    // The corner shows the date on which the shown window starts, so it changes with the zoom.
    if (!m_aMerchDatas.IsEmpty() && !m_aTickDayTimes.IsEmpty() && GetShowTimeRange(from, to)) {
      CRect rc = pRegion->GetPlotRect();
      pDC->SetTextColor(GetIoViewColor(ESCText));
      pDC->DrawText(CString::Formatted(L"%02d/%02d/%02d", from.GetYear() % 100, from.GetMonth(), from.GetDay()), &rc, 0x25);
    }
  } else if (isSub) {
    const CRect P = pRegion->GetPlotRect();
    pDC->SelectObject(&gridPen);
    if (m_bGridLine) {
      CArray<CAxisDivide, CAxisDivide&>& ys = pRegion->GetYDivides();
      for (INT_PTR i = 0; i < ys.GetSize(); i++) {
        ys[i].m_iLineKind = CAxisDivide::ELineDotted;
        TickDotLine(pDC, P.left, ys[i].m_iPosPixel, P.right, ys[i].m_iPosPixel, grid, 2);
      }
      // Drawing the main region's time marks again makes the grid run on through the pane at the
      // same x values.
      if (m_pRegionMain) verticals(P, m_pRegionMain->GetXDivides());
    }
  } else {
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
      const T_SubRegionParam& s = m_aSubRegions[i];
      // Only a right-hand axis that is a region of its own is labelled here; one region that
      // stands for both sides is passed over.
      if (pRegion != s.m_pSubRegionYRight || s.m_pSubRegionYRight == s.m_pSubRegionYLeft) continue;
      if (s.m_pSubRegionMain->GetPlotRect().Height() <= 7) continue;
      CRect area = pRegion->GetPlotRect();
      area.DeflateRect(3, 3);
      CArray<CAxisDivide, CAxisDivide&>& ys = s.m_pSubRegionMain->GetYDivides();
      for (INT_PTR k = 0; k < ys.GetSize(); k++)
        label(area, ys[k].m_iPosPixel, ys[k].m_StrText, ys[k].m_iTextFormat, GetIoViewColor(ESCYCoordinate), area.bottom + 3);
    }
  }
  DrawIndexExtraForRegion(pDC, pRegion);
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldFont);
}

// ---- tips and texts -----------------------------------------------------------------------------------------

void CIoViewTick::OnCurveHover(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                               int x, int y, int nReserved)
{
  (void)pRegion;
  (void)nReserved;
  if (!pNode || !pCurve || !pNodes) {
    if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
    return;
  }
  const auto* pData = static_cast<T_MerchNodeUserData*>(pNodes->GetUserData());
  const int decimals = pData && pData->m_pMerchNode ? pData->m_pMerchNode->m_iSaveDec : 0;
  const int interval = pData ? pData->m_eTimeIntervalFull : 0;
  const CString time = Time2AxisString(CGmtTime(pNode->m_iID), interval, true, true);
  auto number = [&](float v) { return FloatToString(v, decimals, TRUE, TRUE, FALSE); };
  CString text;
  // 0x800 is tested first, so a curve with both bits gets the full bar text. A curve with neither
  // still gets a tip, with empty text. The temporary strings behind GetString() live until the
  // whole Format call is done.
  if (pCurve->m_iFlag & 0x800) {
    text.Format(LanguageFormat(L"IoViewTick_1489_0", L"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n"),
                time.GetString(), number(pNode->m_fOpen).GetString(), number(pNode->m_fHigh).GetString(),
                number(pNode->m_fLow).GetString(), number(pNode->m_fClose).GetString(),
                number(pNode->m_fVolume).GetString(), number(pNode->m_fAmount).GetString());
  } else if (pCurve->m_iFlag & 0x200) {
    text.Format(LanguageFormat(L"IoViewTick_1500_0", L"时: %s\n%s: %s\n"), time.GetString(), pNodes->GetName().GetString(),
                number(pNode->m_fClose).GetString());
  }
  if (!m_TipWnd.GetSafeHwnd()) return;
  // The tip window takes the pointer in the view's client coordinates and sets itself 15 pixels off it.
  const CPoint pt(x, y);
  const CString title = pNodes->GetName();
  T_TipInfo info;
  info.pt = pt;
  // info carries bare pointers into text and title, so both must stay alive through ShowTip.
  info.pszText = text.GetString();
  info.pszTitle = title.IsEmpty() ? nullptr : title.GetString();
  info.iMode = 0;
  m_TipWnd.ShowTip(info);
}

// Only the main region and the time axis stand on the main record's bars; the time's place in them says whether
// there is a bar to reach before (at least two before it) or after it.
int CIoViewTick::MainRecordPosition(CChartRegion* pRegion, int64_t id) const
{
  if (!pRegion || (pRegion != m_pRegionMain && pRegion != m_pRegionXAxis)) return -1;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return -1;
  const CArray<CKLine>& full = m_aMerchDatas[0]->m_aKLinesFull;
  return ::FindKLineIndex(full.GetData(), (int)full.GetSize(), CGmtTime(id), false);
}

BOOL CIoViewTick::CanExtendBackward(CChartRegion* pRegion, CNodeSequence*, int64_t id, int)
{
  return MainRecordPosition(pRegion, id) >= 2;
}

BOOL CIoViewTick::CanExtendForward(CChartRegion* pRegion, CNodeSequence*, int64_t id, int)
{
  const int position = MainRecordPosition(pRegion, id);
  // position >= 0 has to be tested first: it also proves that the main record exists before its
  // bars are read. The last bar has none after it.
  return position >= 0 && position < (int)m_aMerchDatas[0]->m_aKLinesFull.GetSize() - 1;
}

CString CIoViewTick::GetNodeTimeText(const CNodeData& node)
{
  const CGmtTime t(node.m_iID);
  return CString::Formatted(L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
}

CString CIoViewTick::FormatValue(float fValue, int nAdjust, BOOL bUseViewDecimals)
{
  (void)nAdjust;
  (void)bUseViewDecimals;
  return ValueToText(fValue, false, true);
}
