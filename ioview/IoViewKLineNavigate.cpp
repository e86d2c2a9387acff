// Moving the K-line view's window of bars: scrolling (never a request), zooming out (more bars, which asks the server
// for the history before the oldest bar held) and in, and the cross cursor's steps.

#include <algorithm>
#include <cmath>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"

// The bars a scroll by iBars moves (0 or less counts as 1): bars narrower than a pixel move by whole pixel columns,
// iBars times the bars one column holds (truncated).
int CIoViewKLine::ScrollStep(int iBars) const
{
  const int bars = iBars <= 0 ? 1 : iBars;
  if (m_pRegionMain && !m_pRegionMain->GetXAxisNodes().IsEmpty()) {
    const float w = m_pRegionMain->GetXAxisNodes()[0].m_fPixelWidth;
    if (w > 0.0f && w < 1.0f) return bars * (int)(1.0f / w);
  }
  return bars;
}

void CIoViewKLine::ScrollLeft(int iBars)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return;
  const int step = ScrollStep(iBars);
  if (pData->m_iShowPosInFullList <= 0) return;
  const int first = std::max(0, pData->m_iShowPosInFullList - step);
  SetShowRange(first, pData->m_iShowCountInFullList);
}

void CIoViewKLine::ScrollRight(int iBars)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return;
  const int step = ScrollStep(iBars);
  const int n = (int)pData->m_aKLinesFull.GetSize();
  if (pData->m_iShowPosInFullList + pData->m_iShowCountInFullList >= n) return;
  const int first = std::min(n - pData->m_iShowCountInFullList, pData->m_iShowPosInFullList + step);
  SetShowRange(first, pData->m_iShowCountInFullList);
}

// The window of count bars at the newest bar.
void CIoViewKLine::PlaceAtNewestBar(int iCount)
{
  T_MerchNodeUserData* pData = MainData();
  const int size = pData ? (int)pData->m_aKLinesFull.GetSize() : 0;
  const int count = std::max(iCount, 1);
  if (count < size)
    SetShowRange(size - count, count);
  else
    SetShowRange(0, size);
}

// The new window of a zoom to N bars: centred on the cross cursor's bar while the cross is on, else kept at its
// first bar unless it stood at the newest bar or too few bars follow that first one.
void CIoViewKLine::PlaceZoomedWindow(int iCount, bool bCentreKeepsInside, int iCrossBar)
{
  T_MerchNodeUserData* pData = MainData();
  const int size = (int)pData->m_aKLinesFull.GetSize();
  const int oldFirst = pData->m_iShowPosInFullList;
  const int oldEnd = oldFirst + pData->m_iShowCountInFullList;
  if (iCrossBar >= 0) {
    const int i = iCrossBar;
    int first = i - iCount / 2;
    int last = i + iCount / 2;
    if (bCentreKeepsInside) {
      // Zooming in: a centre near an edge keeps the window inside the bars; one that reaches the newest bar
      // keeps the newest bars.
      if (first < 0) {
        first = 0;
        last = iCount - 1;
      }
      if (last >= size) first = size - iCount;
      SetShowRange(first, iCount);
    } else if (first > 0 && last < size) {
      SetShowRange(first, iCount);
    } else if (first <= 0 && iCount < size) {
      SetShowRange(0, iCount);
    } else {
      PlaceAtNewestBar(iCount);
    }
    return;
  }
  if (oldEnd >= size || oldFirst < 0 || oldFirst >= size || size - oldFirst <= iCount)
    PlaceAtNewestBar(iCount);
  else
    SetShowRange(oldFirst, iCount);
}

int CIoViewKLine::CrossBarIndex() const
{
  const T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pKLinesShow || !m_pRegionMain || !m_pRegionMain->IsActiveCross()) return -1;
  const int index = m_pRegionMain->GetCrossIndex();
  if (index < 0 || index >= pData->m_pKLinesShow->GetSize()) return -1;
  const int full = pData->m_iShowPosInFullList + index;
  return full >= 0 && full < pData->m_aKLinesFull.GetSize() ? full : -1;
}

void CIoViewKLine::KeepCrossOnBar(int iFullIndex)
{
  T_MerchNodeUserData* pData = MainData();
  if (iFullIndex < 0 || !pData || !pData->m_pKLinesShow || !m_pRegionMain || !m_pRegionMain->IsActiveCross()) return;
  const int count = pData->m_pKLinesShow->GetSize();
  if (count <= 0) return;
  // The window moved under the cross: the node index that was the cross's is another bar now.
  m_pRegionMain->SetCrossIndex(std::clamp(iFullIndex - pData->m_iShowPosInFullList, 0, count - 1));
  SetRedrawFlags(KRedrawAll);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Labels of the new window wider than the axis: the axes are fitted now rather than by the posted message, so
  // that the cross (and the pointer that follows it) is put on the bars where they will stay.
  if (m_iFitAskedWidth > 0) FitAxisSizes();
  PlaceCrossByKey(false);
}

bool CIoViewKLine::ShowMoreBars()
{
  if (HasStartPosition()) {
    if (!ZoomOutFromStart()) return false;
    RequestViewData();
    SetRedrawFlags(KRedrawAll);
    ScheduleRedraw();
    return true;
  }
  T_MerchNodeUserData* pData = MainData();
  // Every bar the server has is shown already: nothing to zoom out to.
  if (!pData || m_iNodeNumber >= (int)pData->m_aKLinesFull.GetSize()) return false;
  int n = (int)(m_iNodeNumber / 0.75 + 0.5);
  if (n > m_iNodeNumber + KMaxZoomStep) n = m_iNodeNumber + KMaxZoomStep;
  if (n > KMaxNodeNumber) n = KMaxNodeNumber;
  if (n == m_iNodeNumber) return false;
  m_iNodeNumber = n;
  const int cross = CrossBarIndex();
  PlaceZoomedWindow(n, false, cross);
  // The larger window wants a longer history: the request pages back from the oldest bar held.
  RequestViewData();
  UpdateMainMerchKLine(pData, false);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  KeepCrossOnBar(cross);
  return true;
}

bool CIoViewKLine::ShowFewerBars()
{
  if (HasStartPosition()) return ZoomInFromStart() != 0;
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return false;
  const int shown = pData->m_pKLinesShow ? pData->m_pKLinesShow->GetSize() : 0;
  int n = (int)(shown * 0.75 + 0.5);
  if (n < KMinNodeNumber) n = KMinNodeNumber;
  if (n >= shown) return false;
  m_iNodeNumber = n;
  const int cross = CrossBarIndex();
  PlaceZoomedWindow(n, true, cross);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  UpdateMainMerchKLine(pData, false);
  KeepCrossOnBar(cross);
  return true;
}

void CIoViewKLine::MoveCross(int iDelta)
{
  T_MerchNodeUserData* pData = MainData();
  if (!m_pRegionMain || !m_pRegionMain->GetMainCurve() || !pData || !pData->m_pKLinesShow ||
      pData->m_pKLinesShow->GetSize() == 0)
    return;
  const int count = pData->m_pKLinesShow->GetSize();
  const int step = (GetKeyState(VK_CONTROL) & 0x8000) ? 5 : 1;
  int index = 0;
  if (!m_pRegionMain->IsActiveCross()) {
    // The first arrow puts the cross on the newest bar (Left) or the oldest shown one (Right).
    SetActiveCross(TRUE);
    index = iDelta < 0 ? count - 1 : 0;
  } else {
    index = m_pRegionMain->GetCrossIndex() + (iDelta < 0 ? -step : step);
  }
  bool scrolled = false;
  const int oldFirst = pData->m_iShowPosInFullList;
  if (iDelta < 0) {
    index = std::min(index, count - 1);
    if (index < 0) {
      // Past the left edge the window scrolls and the cross stays on the first bar.
      index = 0;
      ScrollLeft(step);
      scrolled = pData->m_iShowPosInFullList != oldFirst;
    }
  } else if (index >= count) {
    index = count - 1;
    ScrollRight(step);
    scrolled = pData->m_iShowPosInFullList != oldFirst;
  }
  m_pRegionMain->SetCrossIndex(index);
  m_pRegionMain->MoveCrossToValidNode(index, TRUE);
  PlaceCrossByKey(scrolled);
}

void CIoViewKLine::PlaceCrossByKey(bool bRepaint)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pKLinesShow) return;
  const int index = m_pRegionMain->GetCrossIndex();
  CNodeData node;
  if (pData->m_pKLinesShow->GetAt(index, node)) {
    const int full = pData->m_iShowPosInFullList + index;
    const float prev = full > 0 && full - 1 < pData->m_aKLinesFull.GetSize() ? pData->m_aKLinesFull[full - 1].m_fPriceClose
                                                                              : node.m_fOpen;
    OnCrossNode(m_pRegionMain, index, node, prev, node.m_fClose, 1);
  }
  if (bRepaint) {
    // A moved window is painted anew; the cross comes back at its node with the picture.
    CChartCurve* main = m_pRegionMain->GetMainCurve();
    int x = 0;
    float close = 0.0f;
    int y = 0;
    if (main && main->NodeIndexToX(index, x) && main->GetNodeClose(index, close) && main->ValueToY(close, y, TRUE)) {
      const CPoint at(x + m_pRegionMain->GetRect().left, y + m_pRegionMain->GetRect().top);
      m_pRegionMain->SetCrossPoint(at);
      for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetCrossPoint(at);
    }
    SetRedrawFlags(KRedrawAll);
    ScheduleRedraw();
    return;
  }
  ShowKeyboardCross(index);
}

bool CIoViewKLine::GetCrossKLine(CKLine& kline) const
{
  T_MerchNodeUserData* pData = MainData();
  if (!m_pRegionMain || !m_pRegionMain->IsActiveCross() || !pData) return false;
  const int full = pData->m_iShowPosInFullList + m_pRegionMain->GetCrossIndex();
  if (full < 0 || full >= pData->m_aKLinesFull.GetSize()) return false;
  kline = pData->m_aKLinesFull[full];
  return true;
}

int CIoViewKLine::OnEnterKey()
{
  CKLine bar;
  if (GetMainInterval() != ENTIDay || !GetCrossKLine(bar)) return 0;
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return 0;
  frame->ShowHistoryTrend(this, bar.m_TimeCurrent);
  return 1;
}
