// Services of the chart-view base for the concrete views: corner frames and range marks drawn from their
// region-draw notices, the region key, the axis options and the fitting of the axis sizes to their texts, the
// volume-colouring setting shared by every chart, the indicator name lists of the menus and the node export.

#include <cwchar>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/DrawSupport.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "common/EtcConfig.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewChart.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/excel/ExcelExport.h"
#include "model/Merch.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Draws, measures and names things for the views built on this base, mostly by going through the
// main region and then each sub-chart. The axis fitting measures texts, resizes the axes, lays out
// again and repaints, in that order. The range marks are two times that are turned into pixels
// only when drawn. The cross functions write the titles before the cross lines, as both end up in
// the same picture. The volume colouring is kept in the configuration and not in the view, so a
// change is stored first and then sent to the chart windows.
constexpr COLORREF KRangeMarkColor = 0x00FFFF;

}  // namespace

void CIoViewChart::DrawCornerFrames(CDC* pDC)
{
  if (!pDC) return;
  // A repaint of parts of the picture that meets neither frame leaves both as they are.
  if (const CMemDCEx* mem = chartdraw::AsSurface(pDC)) {
    // The test rectangle starts one pixel further left because the left frame is drawn there too.
    // On a device that is no such surface the test is left out and both frames are drawn.
    const bool left = m_pRegionLeftBottom && mem->MayTouch(CRect(m_pRegionLeftBottom->GetRect().left - 1,
                                                                 m_pRegionLeftBottom->GetRect().top,
                                                                 m_pRegionLeftBottom->GetRect().right,
                                                                 m_pRegionLeftBottom->GetRect().bottom));
    const bool right = m_pRegionRightBottom && mem->MayTouch(m_pRegionRightBottom->GetRect());
    if (!left && !right) return;
  }
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
  CPen* old = pDC->SelectObject(&pen);
  if (m_pRegionLeftBottom) {
    CRect rc = m_pRegionLeftBottom->GetRect();
    rc.left -= 1;
    pDC->MoveTo(rc.left, rc.top);
    // The last row and column of a rectangle lie at bottom - 1 and right - 1: with right at 50 the
    // edge is drawn on column 49, still inside the region.
    pDC->LineTo(rc.right - 1, rc.top);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
  }
  if (m_pRegionRightBottom) {
    const CRect rc = m_pRegionRightBottom->GetRect();
    pDC->MoveTo(rc.left, rc.top);
    // This corner gets a top edge only. LineTo leaves out its end point, so right can be passed as
    // it is and the last pixel is right - 1.
    pDC->LineTo(rc.right, rc.top);
  }
  // The old pen goes back before the local pen is destroyed, since a pen must not be deleted while
  // it is selected.
  pDC->SelectObject(old);
}

void CIoViewChart::SetRangeStart(CGmtTime t)
{
  // A time of -1 means that the mark is not set. A start later than a set end is ignored: with the
  // end at 500, a start of 600 changes nothing and a start of 500 is taken.
  if (m_TimeMarkEnd.GetTime() != -1 && m_TimeMarkEnd.GetTime() < t.GetTime()) return;
  m_TimeMarkBegin = t;
}

void CIoViewChart::SetRangeEnd(CGmtTime t)
{
  // The mirrored rule keeps begin <= end whichever mark is set first.
  if (m_TimeMarkBegin.GetTime() != -1 && t.GetTime() < m_TimeMarkBegin.GetTime()) return;
  m_TimeMarkEnd = t;
}

void CIoViewChart::ClearRangeMarks()
{
  ClearTimeMarks();
  ScheduleRedraw();
}

// Goes from the time to the node index and from there to the centre pixel of the axis node with
// the same index. Gives -1 for an unset mark, a time without a node or a region without data, and
// DrawRangeMarks skips such a mark.
int CIoViewChart::RangeMarkX(CChartRegion* pRegion, CGmtTime t) const
{
  if (!pRegion || t.GetTime() == -1) return -1;
  CChartCurve* main = pRegion->GetMainCurve();
  if (!main || !main->GetNodes()) return -1;
  const CNodeSequence* nodes = main->GetNodes();
  const int index = nodes->IndexOfId(t.GetTime());
  if (index < 0 || index >= nodes->GetSize()) return -1;
  const CArray<CAxisNode, CAxisNode&>& axis = pRegion->GetXAxisNodes();
  // The axis may hold fewer entries than the sequence has nodes, so the index is tested against
  // both.
  if (index >= axis.GetSize()) return -1;
  return axis[index].m_iCenterPixel;
}

void CIoViewChart::DrawRangeMarks(CDC* pDC, CChartRegion* pRegion)
{
  if (!pDC || !pRegion) return;
  const CRect plot = pRegion->GetPlotRect();
  for (const CGmtTime& mark : {m_TimeMarkBegin, m_TimeMarkEnd}) {
    const int x = RangeMarkX(pRegion, mark);
    if (x < 0) continue;
    // A COLORREF keeps red in its lowest byte, so 0x00FFFF is full red and green, which is yellow.
    chartdraw::DotColumn(pDC, x, plot.top, plot.bottom, 3, KRangeMarkColor);
  }
}

// Builds a key of region name, merchandise code and period settings. The main region with code
// 600000, market 1, type 2, interval 5 and 10 days and minutes gives
// Main600000MarketId1Type2Interval5MultiDays10MultiMinutes10. Without a record, a region or an
// indicator for a sub-chart the key is the text null, so such regions share one key.
CString CIoViewChart::GetRegionKeyText(CChartRegion* pRegion) const
{
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !pRegion) return CString(L"null");
  const T_MerchNodeUserData* pData = m_aMerchDatas[0];
  CString head;
  if (pRegion == m_pRegionMain) {
    head = L"Main";
  } else {
    CChartCurve* main = pRegion->GetMainCurve();
    T_IndexParam* pIndex = main ? GetIndexOfCurve(main) : nullptr;
    if (!pIndex) return CString(L"null");
    head = pIndex->m_strIndexName;
  }
  CString tail;
  tail.Format(L"MarketId%dType%ldInterval%dMultiDays%dMultiMinutes%d", pData->m_pMerchNode ? pData->m_pMerchNode->m_iMarketId : 0,
              (long)m_iChartType, pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleDays,
              pData->m_iTimeUserMultipleMinutes);
  return head + (pData->m_pMerchNode ? pData->m_pMerchNode->m_StrCode : CString()) + tail;
}

void CIoViewChart::SetAxisYType(int iType)
{
  if (iType == m_iAxisYType) return;
  m_iAxisYType = iType;
  if (m_pRegionMain) {
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

void CIoViewChart::SetEnableRightY(BOOL bEnable)
{
  // Both sides are reduced to on or off, so passing 2 while the axis is on causes no new layout.
  if ((bEnable != FALSE) == (m_bEnableRightY != 0)) return;
  m_bEnableRightY = bEnable ? 1 : 0;
  UpdateAxisLayout(FALSE);
  RecalcTree();
}

void CIoViewChart::SetGridLine(int bGridLine)
{
  m_bGridLine = bGridLine;
  ScheduleRedraw();
}

int CIoViewChart::GetMainTopMargin(int iTitleHeight, BOOL bStrip)
{
  // With a title height of 16 and a strip of 40 the margin is 16 + 40 + 2 = 58; without the strip
  // it is 2 * 16 + 8 = 40.
  return bStrip ? iTitleHeight + m_GridNodeInfo.GetVirtualHeight() + 2 : 2 * iTitleHeight + 8;
}

// Takes the full axis width w and the text height hx of the time axis; 0 leaves that size alone.
// The right axis and the main region must exist when w is above 0. Returns whether a size changed,
// but with bRedraw the chart is painted in either case.
BOOL CIoViewChart::FitAxisSizesTo(int w, int hx, BOOL bRedraw)
{
  bool changed = false;
  // The right axes take the widest text plus 3 exactly, so a second fit finds nothing to change.
  if (w > 0 && m_pRegionRightY->GetRect().Width() != w) {
    m_pRegionRightY->SetYAxisTextWidth(w - 3);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
      if (m_aSubRegions[i].m_pSubRegionYRight) m_aSubRegions[i].m_pSubRegionYRight->SetYAxisTextWidth(w - 3);
    CRegion* root = m_pRegionMain->GetRoot() ? m_pRegionMain->GetRoot() : m_pRegionMain;
    const int right = root->GetRect().right;
    // Puts an axis against the right edge and ends the chart beside it where the axis begins. With
    // right at 800 and w at 60 the axis spans 740 to 800 and the chart ends at 740.
    auto place = [&](CChartRegion* axis, CChartRegion* beside) {
      if (!axis) return;
      axis->SetFixedSize(CSize(w, axis->GetFixedSize().cy));
      CRect rc = axis->GetRect();
      rc.left = right - w;
      rc.right = right;
      axis->SetRect(rc);
      if (beside) {
        CRect b = beside->GetRect();
        b.right = right - w;
        beside->SetRect(b);
      }
    };
    place(m_pRegionRightY, m_pRegionMain);
    for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
      place(m_aSubRegions[i].m_pSubRegionYRight, m_aSubRegions[i].m_pSubRegionMain);
    changed = true;
  }
  if (m_pRegionXAxis && hx > 0 && m_pRegionXAxis->GetRect().Height() != hx) {
    m_pRegionXAxis->SetTextLineHeight(hx);
    // The grid is placed before its visibility and height go into the top margin.
    PlaceNodeInfoGrid();
    const bool bGrid = m_GridNodeInfo.GetSafeHwnd() && m_GridNodeInfo.IsWindowVisible();
    m_pRegionMain->SetTopMargin(GetMainTopMargin(hx, bGrid));
    changed = true;
  }
  if (changed) {
    UpdateAxisLayout(FALSE);
    RecalcTree();
  }
  if (bRedraw) {
    SetRedrawFlags(KRedrawAll);
    m_pRegionMain->Paint();
  }
  return changed;
}

void CIoViewChart::FitAxisSizes()
{
  if (!m_bEnableRightY || !m_pRegionRightY || !m_pRegionMain || !GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* font = GetIoViewFontObject(ESFNormal);
  if (!font) return;
  CFont* old = dc.SelectObject(font);
  // Holds the widest text plus 3. A widest text of 40 pixels gives 43 here and an axis of 46; a
  // text of 6 gives 9, then 12, which is raised to 18.
  int w = 0;
  auto measure = [&](CChartRegion* r) {
    if (!r) return;
    CArray<CAxisDivide, CAxisDivide&>& divides = r->GetYDivides();
    for (INT_PTR i = 0; i < divides.GetSize(); i++) {
      const int width = dc.GetTextExtent(divides[i].m_StrText).cx + 3;
      if (width > w) w = width;
    }
  };
  // One width is used for all right axes so that the charts end in the same column; a sub-chart
  // counts only if it has a right axis.
  measure(m_pRegionMain);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++)
    if (m_aSubRegions[i].m_pSubRegionYRight) measure(m_aSubRegions[i].m_pSubRegionMain);
  // The latest price is labelled on the axis too, and may lie outside the divisions' texts.
  if (m_pMerchXml && m_pMerchXml->m_pRealtimePrice) {
    const int width = dc.GetTextExtent(ValueToText(m_pMerchXml->m_pRealtimePrice->m_fPriceNew, false, true)).cx + 3;
    if (width > w) w = width;
  }
  // Stays 0 when there is no time axis or no division, and the fit then keeps the present height.
  int hx = 0;
  if (m_pRegionXAxis && m_pRegionMain->GetXDivides().GetSize() > 0)
    hx = dc.GetTextExtent(m_pRegionMain->GetXDivides()[0].m_StrText).cy;
  // The old font goes back before the fit, which paints the chart itself.
  dc.SelectObject(old);
  // The axes take the widest text plus 3, and 3 more: their labels keep 3 pixels from either edge. The chart engine
  // draws no region of 15 pixels or less, so one-digit labels still get an axis of 18.
  FitAxisSizesTo(w > 0 ? std::max(w + 3, 18) : w, hx, TRUE);
}

namespace {

// Any number other than 0 is on; an absent or unreadable value is off.
bool ChartVolBuySellColourStored()
{
  CString value;
  CEtcConfig::Instance()->GetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0", value);
  return std::wcstol(value.GetString(), nullptr, 10) != 0;
}

}  // namespace

BOOL CIoViewChart::IsShowVolBuySellColor() const { return ChartVolBuySellColourStored(); }

void CIoViewChart::SetShowVolBuySellColor(BOOL bShow)
{
  // An unchanged setting is neither written nor announced. The new value is stored before the
  // message goes out, so a chart that reads the setting in response finds the new one.
  if (ChartVolBuySellColourStored() == (bShow != FALSE)) return;
  CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", bShow ? L"1" : L"0");
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (CWnd* wnd = frame->GetMainFrameWnd()) wnd->SendMessageToDescendants(KMsgChartRedoKLineUpdate, 0, 0, TRUE);
}

void CIoViewChart::RefreshAtCursor()
{
  CPoint pt;
  if (!::GetCursorPos(&pt)) return;
  ScreenToClient(&pt);
  if (m_pRegionMain) m_pRegionMain->ShowValuesAtPoint(pt.x, pt.y, FALSE);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->ShowValuesAtPoint(pt.x, pt.y, FALSE);
}

void CIoViewChart::ShowKeyboardCross(int nIndex)
{
  CChartCurve* main = m_pRegionMain ? m_pRegionMain->GetMainCurve() : nullptr;
  int x = 0;
  // An index without a position on the axis ends the call before any state or title has changed.
  if (!main || !main->NodeIndexToX(nIndex, x)) return;
  m_pRegionMain->RegionToClientX(x);
  // The middle of the plot is the fallback height, used when the node has no close or the close
  // can't be turned into a pixel.
  int y = m_pRegionMain->GetPlotRect().CenterPoint().y;
  float close = 0.0f;
  int closeY = 0;
  // ValueToY counts from the top of the region, so the region's top is added to get a client
  // coordinate.
  if (main->GetNodeClose(nIndex, close) && main->ValueToY(close, closeY, TRUE)) y = closeY + m_pRegionMain->GetRect().top;
  m_bKeyCross = 1;
  // The titles are written into the chart buffer, so they go first; the cross lines go over the copy.
  m_pRegionMain->UpdateCrossTitles(x, y, FALSE);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->UpdateCrossTitles(x, y, FALSE);
  m_pRegionMain->FlushChartBuffer(TRUE);
  CMemDCEx* screen = m_pViewParam ? m_pViewParam->GetScreenBufferDC() : nullptr;
  if (!screen) return;
  // The index is set before the drawing because DrawCross gets only the pixel position.
  m_pRegionMain->SetCrossIndex(nIndex);
  // y -1: the keyboard cross takes the node's close for its horizontal line.
  m_pRegionMain->DrawCross(screen, x, -1, 2);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) {
    CChartRegion* sub = m_aSubRegions[i].m_pSubRegionMain;
    // The main region gets its cross in any case, a sub-chart only while its own cross is active.
    if (!sub->IsActiveCross()) continue;
    sub->SetCrossPoint(CPoint(x, y));
    sub->DrawCross(screen, x, y, 0);
  }
  m_pRegionMain->FlushScreenBuffer();
}

// Collects over the main merchandise and the overlays. An indicator that two records show in the
// same region is added twice.
void CIoViewChart::GetRegionIndexNames(CChartRegion* pRegion, CStringArray& out) const
{
  for (INT_PTR d = 0; d < m_aMerchDatas.GetSize(); d++)
    for (INT_PTR i = 0; i < m_aMerchDatas[d]->aIndexs.GetSize(); i++)
      if (m_aMerchDatas[d]->aIndexs[i]->pRegion == pRegion) out.Add(m_aMerchDatas[d]->aIndexs[i]->m_strIndexName);
}

BOOL CIoViewChart::ContainsName(const CString& StrName, const CStringArray& list)
{
  for (INT_PTR i = 0; i < list.GetSize(); i++)
    if (list[i] == StrName) return TRUE;
  return FALSE;
}

void CIoViewChart::RemoveNames(CStringArray& list, const CStringArray& exclude)
{
  // Backwards, so that a removal does not make the loop skip the next name.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; i--)
    if (ContainsName(list[i], exclude)) list.RemoveAt(i);
}

void CIoViewChart::MoveVolumeIndexesToEnd(CStringArray& list, int* pSplit)
{
  CStringArray volume;
  GetChartFormulaEngine()->GetVolumeIndexNames(volume);
  int moved = 0;
  // Walking back from the end visits each original entry once, as moved names land behind the part
  // still to be read. The moved names end up in reverse order: A, V, B, W with V and W as volume
  // names becomes A, B, W, V.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; i--) {
    if (!ContainsName(list[i], volume)) continue;
    const CString name = list[i];
    list.RemoveAt(i);
    list.Add(name);
    moved++;
  }
  // The split is the index of the first volume name, 4 - 2 = 2 in that example, or -1 when nothing
  // was moved.
  if (pSplit) *pSplit = moved > 0 ? (int)list.GetSize() - moved : -1;
}

T_MerchNodeUserData* CIoViewChart::GetMainMerchData() const
{
  return m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0];
}

CNodeSequence* CIoViewChart::GetExportNodes() const
{
  // The sequence picked with the last region menu, else the main curve's; never a pointer nothing has set.
  if (m_pCurvePick && m_pCurvePick->GetNodes()) return m_pCurvePick->GetNodes();
  if (m_pNodesPick) return m_pNodesPick;
  if (m_pRegionMain && m_pRegionMain->GetMainCurve()) return m_pRegionMain->GetMainCurve()->GetNodes();
  return nullptr;
}

BOOL CIoViewChart::ExportNodesToExcel()
{
  // The bars go with the record they belong to (an overlay's own merchandise), else with the main record.
  CNodeSequence* nodes = GetExportNodes();
  // The user data of a sequence is taken to be its merchandise record, so whoever sets it must
  // store that type.
  T_MerchNodeUserData* data = nodes ? static_cast<T_MerchNodeUserData*>(nodes->GetUserData()) : nullptr;
  if (!data) data = GetMainMerchData();
  // Fails only for want of a record with a merchandise. The nodes may still be null here when the
  // main record supplies the data.
  if (!data || !data->m_pMerchNode) return FALSE;
  ExportChartDataToExcel(data, nodes, m_iChartType);
  return TRUE;
}

// ---- IChartBarView ------------------------------------------------------------------------------------------

void CIoViewChart::SetGridLines(BOOL bShow)
{
  SetGridLine(bShow ? 1 : 0);
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

BOOL CIoViewChart::IsActiveCross() const { return m_pRegionMain && m_pRegionMain->IsActiveCross(); }

void CIoViewChart::SetActiveCross(BOOL bActive)
{
  if (!m_pRegionMain) return;
  m_pRegionMain->SetActiveCross(bActive);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(bActive);
  // The cross is removed after the flags are off and before the repaint is requested.
  if (!bActive) SwitchCrossOff();
  SetRedrawFlags(KRedrawAll);
  Invalidate(FALSE);
}

// Leaves the active flags alone and asks for no redraw; SetActiveCross does both around this call.
void CIoViewChart::SwitchCrossOff()
{
  if (!m_pRegionMain) return;
  m_pRegionMain->BroadcastMessage(5, 0);
  m_pRegionMain->UpdateCrossTitles(0, 0, TRUE);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->UpdateCrossTitles(0, 0, TRUE);
}
