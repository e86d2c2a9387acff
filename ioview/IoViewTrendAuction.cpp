// The time-sharing chart's opening: the call-auction window and its nodes, the day's trading record, and the
// placeholder minutes of a merchandise that did not trade on the whole day.

#include <algorithm>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "chart/PriceToAxisYObject.h"
#include "ioview/FaceScheme.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "hub/ViewData.h"
#include "ioview/ComputeRegionIndex.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Market.h"
#include "model/Merch.h"

// The window hangs on the first merchandise's trading day. On failure start and end are left
// unwritten, so a caller must test the result before it reads them.
bool CIoViewTrend::GetAuctionWindow(CGmtTime& start, CGmtTime& end) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode) return false;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  // The day record has to be initialised before its open time is read below. Merchandise of a kind
  // other than 1 has no window.
  if (!pData->m_TrendTradingDayInfo.m_bInit || GetMerchKind(pData->m_pMerchNode) != 1) return false;
  // Market time: 09:15:00 to 09:25:30 of the trading day, whatever the machine's zone.
  CGmtTime day = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
  // The time of day must go first, because the two spans below count from midnight. An open of
  // 09:30 becomes 00:00 and then gives 09:15:00 and 09:25:30 of the same day.
  TruncateToDay(day);
  start = day + CGmtTimeSpan(0, 9, 15, 0);
  end = day + CGmtTimeSpan(0, 9, 25, 30);
  return true;
}

// Both ends belong to the window: the negated comparisons accept a time equal to start or to end.
bool CIoViewTrend::IsInAuctionWindow(CGmtTime time) const
{
  CGmtTime start;
  CGmtTime end;
  // The order of the operands matters: GetAuctionWindow fills start and end, and the comparisons
  // after it run only when it has succeeded.
  return GetCurTrendBtnType() == ETBAuction && GetAuctionWindow(start, end) && !(time < start) && !(end < time);
}

// Creates the sequence on the first call that finds a merchandise and ties it to that
// merchandise's user data. Later calls just report that it exists, so callers can use the result
// as a null check on m_pAuctionNodes.
bool CIoViewTrend::EnsureAuctionNodes()
{
  if (!m_pAuctionNodes && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0]) {
    m_pAuctionNodes = std::make_unique<CNodeSequence>();
    m_pAuctionNodes->SetUserData(m_aMerchDatas[0]);
  }
  return m_pAuctionNodes != nullptr;
}

// Builds the nodes anew from the merchandise's auction records instead of appending, so repeated
// updates cannot add a record twice.
void CIoViewTrend::RebuildAuctionNodes()
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !EnsureAuctionNodes() || !m_aMerchDatas[0]->m_pMerchNode) return;
  // Emptied before the checks that follow, so a day not yet initialised, a missing window or a
  // missing base price leaves an empty sequence and not the nodes of an earlier build.
  m_pAuctionNodes->RemoveAll();
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  if (!pData->m_TrendTradingDayInfo.m_bInit) return;
  CGmtTime start;
  CGmtTime end;
  // Written as a negated "greater than", the price test turns away zero, negative values and NaN
  // alike.
  if (!GetAuctionWindow(start, end) || !(GetTrendBasePrice() > 0.0f)) return;
  CMerch* merch = pData->m_pMerchNode;
  // Volumes are divided by the market's scale: with a scale of 100, a record of 5000 becomes a
  // node of 50. A missing market or a scale of 1 or less leaves the volume as it is, which also
  // rules out a division by zero.
  const float unit = merch->m_pMarket && merch->m_pMarket->m_iVolScale > 1 ? (float)merch->m_pMarket->m_iVolScale : 1.0f;
  for (INT_PTR i = 0; i < merch->m_aAuctions.GetSize(); i++) {
    const T_MerchAuction& a = merch->m_aAuctions[i];
    // Records lying exactly on either end are kept, in agreement with IsInAuctionWindow.
    if (a.m_Time < start.GetTime() || a.m_Time > end.GetTime()) continue;
    CNodeData node;
    // The node's id holds the record's time, and DrawAuction turns it into the X position.
    node.m_iID = a.m_Time;
    node.m_fClose = a.m_fPrice;
    node.m_fVolume = a.m_fVolume / unit;
    // The open field carries no price here but the record's kind as a number: the character '2' is
    // stored as 2.0. DrawAuction casts it back to choose the colour of the volume stick, so
    // nothing may treat this field as a price.
    node.m_fOpen = (float)(a.m_cKind - '0');
    m_pAuctionNodes->Add(node);
  }
}

// An update counts when it concerns the merchandise on display and the auction button is active;
// otherwise the nodes stay untouched and no redraw is scheduled.
void CIoViewTrend::OnVDataMerchAuctionUpdate(CMerch* pMerch)
{
  if (!HasTrendExtras()) return;
  if (!pMerch || pMerch != m_pMerchXml || GetMerchKind(pMerch) != 1 || GetCurTrendBtnType() != ETBAuction) return;
  RebuildAuctionNodes();
  ScheduleRedraw();
}

// Returns 1 with the day copied to out, or 0 with out unchanged.
int CIoViewTrend::GetMainTradingDay(CMarketIOCTimeInfo& out) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_TrendTradingDayInfo.m_bInit) return 0;
  out = m_aMerchDatas[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
  return 1;
}

// True when a base price is known, the quote shows neither a last price nor a high, and the server
// clock has passed the end time of the day record. A true result also proves that the first
// merchandise, its node and m_pViewData exist, and UpdateNoTradeYet relies on this.
bool CIoViewTrend::IsNoTradeYet() const
{
  if (!HasTrendExtras()) return false;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || m_bHistoryTrend) return false;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CRealtimePrice* price = pData->m_pMerchNode->m_pRealtimePrice.get();
  // The null test on the quote stands before the reads of its fields. The zero high matters beside
  // the zero last price: a high other than zero shows that there has been a price.
  if (!(GetTrendBasePrice() > 0.0f) || !price || price->m_fPriceNew != 0.0f || price->m_fPriceHigh != 0.0f) return false;
  if (!m_pViewData || !pData->m_TrendTradingDayInfo.m_bInit) return false;
  const CGmtTime dayEnd = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time;
  // The end minute itself must be over. With an end of 15:00:00 the limit is 15:00:59, so the
  // answer turns true at 15:01:00.
  return dayEnd + CGmtTimeSpan(59) < m_pViewData->GetServerTime();
}

// Linear search for the first minute at or after the day's end time. The -1 for "none" can go
// straight to BlankIndexNodesFrom, which ignores a negative start.
int CIoViewTrend::FirstKLineFromDayEnd() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return -1;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CGmtTime dayEnd = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd.m_Time;
  for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); i++)
    if (!(pData->m_aKLinesFull[i].m_TimeCurrent < dayEnd)) return (int)i;
  return -1;
}

// The same search with the day's open time as the limit, again with -1 when no minute qualifies.
int CIoViewTrend::FirstKLineFromDayOpen() const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return -1;
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CGmtTime open = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_Time;
  for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); i++)
    if (!(pData->m_aKLinesFull[i].m_TimeCurrent < open)) return (int)i;
  return -1;
}

void CIoViewTrend::BlankIndexNodesFromDayEnd()
{
  if (!IsNoTradeYet()) return;
  // When no minute reaches the day's end, the index is -1 and nothing is blanked.
  BlankIndexNodesFrom(FirstKLineFromDayEnd());
}

// The argument is an index into the full minute list. From there on, the indicator nodes are
// marked empty in the full lists and in the shown lists, which have their own numbering.
void CIoViewTrend::BlankIndexNodesFrom(int from)
{
  if (from < 0 || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    T_IndexParam* pIndex = pData->aIndexs[i];
    if (!pIndex) continue;
    for (INT_PTR l = 0; l < pIndex->m_aIndexLines.GetSize(); l++) {
      CIndexNodeList& line = pIndex->m_aIndexLines[l];
      // The flag is or-ed in, so other flags on the node survive and blanking twice does no harm.
      for (INT_PTR k = from; k < line.m_aNodesFull.GetSize(); k++) line.m_aNodesFull[k].m_iFlag |= CNodeData::KEmpty;
      CNodeSequence* nodes = line.m_pNodesShow;
      if (!nodes) continue;
      // The shown list starts at m_iShowPosInFullList, so the index is shifted by it. From 100
      // with a show position of 80, blanking starts at shown node 20; from 50 the difference is
      // -30, which is raised to 0, and the whole shown list is blanked.
      for (int k = std::max(0, from - pIndex->m_iShowPosInFullList); k < nodes->GetSize(); k++)
        nodes->m_aNodes[k].m_iFlag |= CNodeData::KEmpty;
    }
  }
}

// ---- auction ranges and strip -----------------------------------------------------------------------------------

bool CIoViewTrend::GetAuctionPriceRange(CChartCurve* pCurve, float& low, float& high) const
{
  // Low above high stands for "no range", so the outputs hold that state whenever a check below
  // fails early.
  low = 0.0f;
  high = -1.0f;
  if (!m_pAuctionNodes || !pCurve) return false;
  const CArray<CNodeData, CNodeData&>& nodes = m_pAuctionNodes->m_aNodes;
  // The unit of the result depends on the curve's region: the main region gets axis values
  // relative to the base price, any other region gets plain volumes.
  if (pCurve->GetParentRegion() == m_pRegionMain) {
    const float base = GetTrendBasePrice();
    if (base == 0.0f) return false;
    bool any = false;
    for (INT_PTR i = 0; i < nodes.GetSize(); i++) {
      if (nodes[i].m_iFlag & CNodeData::KEmpty) continue;
      // The first node that is not empty sets both ends. Without the flag, the starting 0 would
      // stay the lowest price and stretch the axis.
      low = any ? std::min(low, nodes[i].m_fClose) : nodes[i].m_fClose;
      high = any ? std::max(high, nodes[i].m_fClose) : nodes[i].m_fClose;
      any = true;
    }
    if (!any) return false;
    float a = 0.0f;
    float z = 0.0f;
    // CalcLayoutRegions merges this range with other axis values, so the two prices are converted
    // with the same mode and base as there. The lowest and highest price are picked first, which
    // leaves two conversions whatever the number of nodes.
    CPriceToAxisYObject::PriceToAxisValue(1, base, low, a);
    CPriceToAxisYObject::PriceToAxisValue(1, base, high, z);
    low = a;
    high = z;
    return low <= high;
  }
  return GetAuctionVolumeRange(true, low, high);
}

// Low starts at 0 and can only fall, so the range includes zero: volumes of 30 and 50 give 0 to
// 50. Without nodes high stays at -1 and the result is false.
bool CIoViewTrend::GetAuctionVolumeRange(bool bUse, float& low, float& high) const
{
  low = 0.0f;
  high = -1.0f;
  if (!bUse || !m_pAuctionNodes) return false;
  for (INT_PTR i = 0; i < m_pAuctionNodes->m_aNodes.GetSize(); i++) {
    const float v = m_pAuctionNodes->m_aNodes[i].m_fVolume;
    // The first node replaces the starting -1 whatever its volume.
    if (i == 0 || v > high) high = v;
    if (v < low) low = v;
  }
  return low <= high;
}

namespace {

// Sets every second pixel of a vertical or horizontal line. If x1 and x2 differ, the line is taken
// as horizontal at y1 and y2 is not used, so slanted lines cannot be drawn with it.
void AuctionDotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr)
{
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 2) pDC->SetPixelV(x1, y, clr);
  } else {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 2) pDC->SetPixelV(x, y1, clr);
  }
}

// The colour and width come from the pen selected in the DC; DrawAuction must have its axis pen
// selected when it calls this.
void AuctionLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

COLORREF CIoViewTrend::TrendStripBackground() const
{
  const COLORREF viewBack = GetIoViewColor(ESCBackground);
  const CFaceScheme* face = CFaceScheme::Instance();
  // A view on the scheme's own background gets the fixed near-black strip; a view of its own colour a lighter one.
  if (face && viewBack == face->GetSysColor(ESCBackground)) return RGB(0x1C, 0x1C, 0x1C);
  // Adds 32 and mirrors what goes beyond 255, so a channel neither overflows nor sticks at white:
  // 200 gives 232, while 240 reaches 272 and comes back as 239.
  auto channel = [](int x) { return x + 32 > 255 ? 511 - (x + 32) : x + 32; };
  return RGB(channel(GetRValue(viewBack)), channel(GetGValue(viewBack)), channel(GetBValue(viewBack)));
}

// Paints the strip in the left margin of the main region or of the first sub-chart's main region;
// for other regions it returns before touching the DC. Order is essential inside: the background
// fill first, then the grid, then the data, since a later fill would cover them.
void CIoViewTrend::DrawAuction(CDC* pDC, CChartRegion* pRegion)
{
  if (!HasTrendExtras()) return;
  if (!pDC || !pRegion || !m_pAuctionNodes || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0]) return;
  const bool isMain = pRegion == m_pRegionMain;
  const bool isVolume = !m_aSubRegions.IsEmpty() && pRegion == m_aSubRegions[0].m_pSubRegionMain;
  // The left margin is the strip's width. UpdateAxisLayout sets it to 100 in auction mode and to 0
  // otherwise, so a zero margin means there is nothing to paint.
  const int w = pRegion->GetLeftMargin();
  if ((!isMain && !isVolume) || w <= 0) return;
  const COLORREF line = GetIoViewColor(ESCChartAxisLine);
  CPen pen(PS_SOLID, 1, line);
  CPen* oldPen = pDC->SelectObject(&pen);
  const CRect plot = pRegion->GetPlotRect();
  CRect strip(plot.left - w, plot.top, plot.left, plot.bottom);
  const int titleHeight = pRegion->GetTopMargin();
  // With a title band of less than 6 pixels the strip reaches up to the region's top edge.
  // UpdateAxisLayout gives the first sub-chart a top margin of 3.
  if (isVolume && titleHeight < 6) strip.top = pRegion->GetRect().top;
  const int middle = strip.left + w / 2;
  CGmtTime start;
  CGmtTime end;
  const bool window = GetAuctionWindow(start, end);
  // Stays 0 without a window. The lambda below divides by it, so both data passes test for span >
  // 0 before they use it.
  const int64_t span = window ? end.GetTime() - start.GetTime() : 0;
  // Maps a time linearly onto the strip's width, multiplying in 64 bits before dividing. The
  // window lasts 630 seconds; on a strip 100 wide, 09:20:15 lies 315 seconds in and falls on pixel
  // 50.
  auto xOf = [&](int64_t t) { return strip.left + (int)((int64_t)strip.Width() * (t - start.GetTime()) / span); };
  const CArray<CNodeData, CNodeData&>& nodes = m_pAuctionNodes->m_aNodes;

  if (isMain) {
    pDC->FillSolidRect(&strip, TrendStripBackground());
    AuctionDotLine(pDC, middle, strip.top, middle, strip.bottom, line);
    AuctionLine(pDC, strip.right - 1, strip.top, strip.right - 1, strip.bottom);
    CArray<CAxisDivide, CAxisDivide&>& own = pRegion->GetYDivides();
    // The region's own divisions come first. If it has none, the rows saved by CalcMainYAxis carry
    // the main grid on into the strip.
    const CArray<CAxisDivide, CAxisDivide&>& divides = own.IsEmpty() ? m_aMainYDivides : own;
    if (divides.IsEmpty()) AuctionLine(pDC, strip.left, strip.top, strip.right, strip.top);
    for (INT_PTR i = 0; i < divides.GetSize(); i++) {
      const int y = divides[i].m_iPosPixel;
      switch (divides[i].m_iLineKind) {
        case CAxisDivide::ELineSolid: AuctionLine(pDC, strip.left, y, strip.right, y); break;
        case CAxisDivide::ELineDouble:
        case CAxisDivide::ELineTriple:
          AuctionLine(pDC, strip.left, y, strip.right, y);
          // Double and triple lines look the same in this strip: two adjoining pixel rows, the
          // second one below the division.
          AuctionLine(pDC, strip.left, y + 1, strip.right, y + 1);
          break;
        case CAxisDivide::ELineDotted: AuctionDotLine(pDC, strip.left, y, strip.right, y, line); break;
        default: break;
      }
    }
    CChartCurve* main = pRegion->GetMainCurve();
    if (span > 0 && main) {
      std::vector<POINT> points;
      for (INT_PTR i = 0; i < nodes.GetSize(); i++) {
        int y = 0;
        // Prices use the main curve's scale, which keeps the dots level with the price axis. A
        // price that has no position on it is skipped, and the line then joins its neighbours.
        if (!main->ValueToY(nodes[i].m_fClose, y, TRUE)) continue;
        pRegion->RegionToClientY(y);
        points.push_back(POINT{xOf(nodes[i].m_iID), y});
      }
      const COLORREF guide = GetIoViewColor(ESCGuideLine1);
      CPen guidePen(PS_SOLID, 1, guide);
      CBrush dot(guide);
      pDC->SelectObject(&guidePen);
      CBrush* oldBrush = pDC->SelectObject(&dot);
      // A line needs two points; a single record still gets its dot below.
      if (points.size() > 1) pDC->Polyline(points.data(), (int)points.size());
      for (const POINT& p : points) pDC->RoundRect(p.x - 2, p.y - 2, p.x + 3, p.y + 3, 5, 5);
      pDC->SelectObject(oldBrush);
      // guidePen and dot live in this block, so the old brush and the axis pen must be selected
      // again before the two are destroyed at its end.
      pDC->SelectObject(&pen);
    }
  } else {
    CRect fill = strip;
    // The fill starts one row lower and so leaves the strip's top pixel row unpainted.
    fill.top++;
    pDC->FillSolidRect(&fill, TrendStripBackground());
    AuctionDotLine(pDC, middle, strip.top, middle, strip.bottom, line);
    AuctionLine(pDC, strip.right - 1, strip.top, strip.right - 1, strip.bottom);
    if (titleHeight > 6) AuctionLine(pDC, strip.left, strip.top, strip.right, strip.top);
    AuctionLine(pDC, strip.left, strip.bottom - 1, strip.right, strip.bottom - 1);
    CArray<CAxisDivide, CAxisDivide&>& own = pRegion->GetYDivides();
    const CArray<CAxisDivide, CAxisDivide&>& divides = own.IsEmpty() ? m_aSubYDivides : own;
    for (INT_PTR i = 0; i < divides.GetSize(); i++) {
      const int y = divides[i].m_iPosPixel;
      // Divisions within five pixels of the strip's top are left out: with a top of 300, the first
      // one drawn is at 306 or lower.
      if (y <= strip.top + 5) continue;
      switch (divides[i].m_iLineKind) {
        case CAxisDivide::ELineSolid: AuctionLine(pDC, strip.left, y, strip.right, y); break;
        case CAxisDivide::ELineTriple:
          for (int dy : {-1, 1, 0}) AuctionLine(pDC, strip.left, y + dy, strip.right, y + dy);
          break;
        case CAxisDivide::ELineDotted: AuctionDotLine(pDC, strip.left, y, strip.right, y, line); break;
        default: break;
      }
    }
    // The volume's scale: the sub-chart's main curve while it is the only one, else a line over the auction range.
    CChartCurve* volume = m_aSubRegions.GetSize() == 1 ? pRegion->GetMainCurve() : nullptr;
    float lo = 0.0f;
    float hi = 0.0f;
    // The linear scale is for a single sub-chart without a main curve. It demands hi > lo, since
    // the height formula below divides by the difference. With several sub-charts neither scale
    // applies and no sticks are drawn.
    const bool linear = m_aSubRegions.GetSize() == 1 && !volume && GetAuctionVolumeRange(true, lo, hi) && hi > lo;
    if (span > 0 && GetTrendBasePrice() > 0.0f && (volume || linear)) {
      std::vector<POINT> sticks[3];
      for (INT_PTR i = 0; i < nodes.GetSize(); i++) {
        int y = 0;
        if (volume) {
          if (!volume->ValueToY(nodes[i].m_fVolume, y, TRUE)) continue;
          pRegion->RegionToClientY(y);
        } else {
          // Y grows downward, hence the subtraction. With a range of 0 to 50 and a plot 80 high, a
          // volume of 25 ends 40 pixels above the bottom.
          y = plot.bottom - (int)((nodes[i].m_fVolume - lo) / (hi - lo) * plot.Height());
        }
        const int x = xOf(nodes[i].m_iID);
        const int dir = (int)nodes[i].m_fOpen;
        // Sorts by the kind stored by RebuildAuctionNodes: 2 goes to slot 0, 1 to slot 1, anything
        // else to slot 2. The slots must keep the order of the colours array below: rise, fall,
        // keep.
        const int k = dir == 2 ? 0 : dir == 1 ? 1 : 2;
        sticks[k].push_back(POINT{x, y});
        // A stick is two points, its tip and its foot. The points must go in as pairs, because the
        // PolyPolyline call below splits the list into lines of two.
        sticks[k].push_back(POINT{x, strip.bottom});
      }
      const COLORREF colours[3] = {GetIoViewColor(ESCRise), GetIoViewColor(ESCFall), GetIoViewColor(ESCKeep)};
      for (int k = 0; k < 3; k++) {
        if (sticks[k].empty()) continue;
        CPen stickPen(PS_SOLID, 1, colours[k]);
        pDC->SelectObject(&stickPen);
        std::vector<DWORD> counts(sticks[k].size() / 2, 2);
        pDC->PolyPolyline(sticks[k].data(), counts.data(), (int)counts.size());
        // stickPen ends with this pass of the loop, so the axis pen has to replace it in the DC
        // first.
        pDC->SelectObject(&pen);
      }
    }
  }
  pDC->SelectObject(oldPen);
}

// Joins the open price of the first node, at the plot's left edge, to its close at the centre of
// the first minute on the axis. An empty first node, or a price without a position, means no line
// at all.
void CIoViewTrend::DrawOpenPriceLink(CDC* pDC)
{
  if (!HasTrendExtras()) return;
  if (!pDC || !m_pRegionMain) return;
  CChartCurve* main = m_pRegionMain->GetMainCurve();
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  if (!main || !main->GetNodes() || main->GetNodes()->GetSize() == 0 || axis.IsEmpty()) return;
  const CNodeData& first = main->GetNodes()->m_aNodes[0];
  if (first.m_iFlag & CNodeData::KEmpty) return;
  int y1 = 0;
  int y2 = 0;
  if (!main->ValueToY(first.m_fOpen, y1, TRUE) || !main->ValueToY(first.m_fClose, y2, TRUE)) return;
  m_pRegionMain->RegionToClientY(y1);
  m_pRegionMain->RegionToClientY(y2);
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCKLineKeep));
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(m_pRegionMain->GetPlotRect().left + 1, y1);
  // The first shown node is taken to belong to the first axis minute, so both lists must start at
  // the same time.
  pDC->LineTo(axis[0].m_iCenterPixel, y2);
  pDC->SelectObject(old);
}

// ---- a day without trades -------------------------------------------------------------------------------------

void CIoViewTrend::FillNoTradeMinutes()
{
  // Adds flat minutes at the base price to the comparison list, from the visible range's begin up
  // to the server's present time.
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || !m_pViewData) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const T_TrendTradingDayInfo& info = pData->m_TrendTradingDayInfo;
  const float base = GetTrendBasePrice();
  CGmtTime begin;
  CGmtTime end;
  if (!info.m_bInit || base == 0.0f || !GetTrendTimeRange(begin, end)) return;
  const CGmtTime dayEnd = info.m_MarketIOCTime.m_TimeEnd.m_Time;
  // An entry at or after the day's end time stops the fill, so placeholders are not appended to a
  // list that already reaches that far.
  for (INT_PTR i = 0; i < pData->m_aKLinesCompare.GetSize(); i++)
    if (!(pData->m_aKLinesCompare[i].m_TimeCurrent < dayEnd)) return;
  const CGmtTime now = m_pViewData->GetServerTime();
  // Keeps the length and sets just the growth step to 500, which spares a reallocation every few
  // minutes added below.
  pData->m_aKLinesCompare.SetSize(pData->m_aKLinesCompare.GetSize(), 500);
  const CArray<CGmtTime, CGmtTime>& sessions = info.m_MarketIOCTime.m_aOCTimes;
  // The times come as open and close pairs; a last time without a partner is ignored.
  for (INT_PTR s = 0; s + 1 < sessions.GetSize(); s += 2) {
    // The close is included: a session from 13:00 to 14:59 gives 120 minutes.
    for (CGmtTime t = sessions[s]; !(sessions[s + 1] < t); t += CGmtTimeSpan(60)) {
      // Returns instead of skipping, as the sessions are taken to ascend and nothing after this
      // minute could qualify. The range's end is handled the same way, while minutes before its
      // begin are merely passed over.
      if (now < t) return;
      if (t < begin) continue;
      if (end < t) return;
      CKLine k;
      k.m_TimeCurrent = t;
      // Close and average both lie on the base, so the two lines run flat along the middle of the
      // price axis.
      k.m_fPriceClose = base;
      k.m_fPriceAvg = base;
      pData->m_aKLinesCompare.Add(k);
    }
  }
}

// Works in a fixed order: placeholder minutes, series, indicators, shown data, and blanking at the
// end, when the node lists have been filled.
void CIoViewTrend::UpdateNoTradeYet()
{
  if (!IsNoTradeYet()) return;
  FillNoTradeMinutes();
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  if (pData->m_aKLinesCompare.IsEmpty()) return;
  const CGmtTime now = m_pViewData->GetServerTime();
  BuildTrendSeries(pData, now, pData->m_aKLinesCompare.GetData(), (int)pData->m_aKLinesCompare.GetSize());
  // Counted after the build and taken from the full list, since this is the size the indicators
  // and the shown window are set to.
  const int size = (int)pData->m_aKLinesFull.GetSize();
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++)
    ComputeRegionIndex(this, this, pData->aIndexs[k]->pRegion, pData, pData->aIndexs[k], 0, size, 1);
  // The shown window is set to the whole list for the merchandise and for its indicators together,
  // so that position n means the same minute in all of them.
  pData->m_iShowPosInFullList = 0;
  pData->m_iShowCountInFullList = size;
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    pData->aIndexs[k]->m_iShowPosInFullList = 0;
    pData->aIndexs[k]->m_iShowCountInFullList = size;
  }
  if (!pData->UpdateShowData(0, size)) return;
  // The indicators draw nothing over the placeholder minutes.
  for (INT_PTR k = 0; k < pData->aIndexs.GetSize(); k++) {
    T_IndexParam* pIndex = pData->aIndexs[k];
    for (INT_PTR l = 0; l < pIndex->m_aIndexLines.GetSize(); l++) {
      CIndexNodeList& line = pIndex->m_aIndexLines[l];
      // Unlike BlankIndexNodesFrom this starts at node 0. The shown sequence is a list of its own
      // and gets its flags separately.
      for (INT_PTR n = 0; n < line.m_aNodesFull.GetSize(); n++) line.m_aNodesFull[n].m_iFlag |= CNodeData::KEmpty;
      if (line.m_pNodesShow)
        for (int n = 0; n < line.m_pNodesShow->GetSize(); n++) line.m_pNodesShow->m_aNodes[n].m_iFlag |= CNodeData::KEmpty;
    }
  }
  SetRedrawFlags(KRedrawAll);
}
