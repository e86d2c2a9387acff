// Moving the K-line view's window of bars: scrolling (never a request), zooming out (more bars, which asks the server
// for the history before the oldest bar held) and in, and the cross cursor's steps.

#include <algorithm>
#include <cmath>

#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"

void CIoViewKLine::ScrollLeft(int iBars)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty() || iBars <= 0) return;
  // Bars narrower than a pixel scroll by the bars a pixel column holds.
  int step = iBars;
  if (m_pRegionMain && !m_pRegionMain->GetXAxisNodes().IsEmpty()) {
    const float w = m_pRegionMain->GetXAxisNodes()[0].m_fPixelWidth;
    if (w > 0.0f && w < 1.0f) step = (int)std::lround(iBars / w);
  }
  const int first = std::max(0, pData->m_iShowPosInFullList - step);
  SetShowRange(first, pData->m_iShowCountInFullList);
}

void CIoViewKLine::ScrollRight(int iBars)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty() || iBars <= 0) return;
  int step = iBars;
  if (m_pRegionMain && !m_pRegionMain->GetXAxisNodes().IsEmpty()) {
    const float w = m_pRegionMain->GetXAxisNodes()[0].m_fPixelWidth;
    if (w > 0.0f && w < 1.0f) step = (int)std::lround(iBars / w);
  }
  const int n = (int)pData->m_aKLinesFull.GetSize();
  const int first = std::min(n - pData->m_iShowCountInFullList, pData->m_iShowPosInFullList + step);
  SetShowRange(first, pData->m_iShowCountInFullList);
}

void CIoViewKLine::ShowMoreBars()
{
  if (HasStartPosition()) {
    if (ZoomOutFromStart()) {
      RequestViewData();
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
    }
    return;
  }
  T_MerchNodeUserData* pData = MainData();
  int n = (int)std::lround(m_iNodeNumber / 0.75);
  if (n > m_iNodeNumber + KMaxZoomStep) n = m_iNodeNumber + KMaxZoomStep;
  if (n > KMaxNodeNumber) n = KMaxNodeNumber;
  if (n == m_iNodeNumber) return;
  m_iNodeNumber = n;
  if (pData && !pData->m_aKLinesFull.IsEmpty()) {
    // The window grows to the left and keeps its last bar.
    const int last = pData->m_iShowPosInFullList + pData->m_iShowCountInFullList;
    const int count = std::min(n, (int)pData->m_aKLinesFull.GetSize());
    SetShowRange(std::max(0, last - count), count);
  }
  // More bars than held: the next request pages back from the oldest bar.
  RequestViewData();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::ShowFewerBars()
{
  if (HasStartPosition()) {
    ZoomInFromStart();
    return;
  }
  T_MerchNodeUserData* pData = MainData();
  int n = (int)(m_iNodeNumber * 0.75);
  if (n < KMinNodeNumber) n = KMinNodeNumber;
  if (n == m_iNodeNumber) return;
  m_iNodeNumber = n;
  if (pData && !pData->m_aKLinesFull.IsEmpty()) {
    const int last = pData->m_iShowPosInFullList + pData->m_iShowCountInFullList;
    const int count = std::min(n, (int)pData->m_aKLinesFull.GetSize());
    SetShowRange(std::max(0, last - count), count);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::MoveCross(int iDelta)
{
  T_MerchNodeUserData* pData = MainData();
  if (!m_pRegionMain || !pData || !pData->m_pKLinesShow || pData->m_pKLinesShow->GetSize() == 0) return;
  const int count = pData->m_pKLinesShow->GetSize();
  if (!m_pRegionMain->IsActiveCross()) {
    // The first arrow puts the cross on the newest bar.
    m_pRegionMain->SetActiveCross(TRUE);
    m_pRegionMain->SetCrossIndex(count - 1);
  } else {
    int index = m_pRegionMain->GetCrossIndex() + iDelta;
    if (index < 0) {
      // Past the left edge the window scrolls one bar.
      if (pData->m_iShowPosInFullList > 0) SetShowRange(pData->m_iShowPosInFullList - 1, pData->m_iShowCountInFullList);
      index = 0;
    } else if (index >= count) {
      const int n = (int)pData->m_aKLinesFull.GetSize();
      if (pData->m_iShowPosInFullList + count < n)
        SetShowRange(pData->m_iShowPosInFullList + 1, pData->m_iShowCountInFullList);
      index = count - 1;
    }
    m_pRegionMain->SetCrossIndex(index);
  }
  const int index = m_pRegionMain->GetCrossIndex();
  CNodeData node;
  if (pData->m_pKLinesShow->GetAt(index, node)) {
    const int full = pData->m_iShowPosInFullList + index;
    const float prev = full > 0 && full - 1 < pData->m_aKLinesFull.GetSize() ? pData->m_aKLinesFull[full - 1].m_fPriceClose
                                                                              : node.m_fOpen;
    OnCrossNode(m_pRegionMain, index, node, prev, node.m_fClose, 1);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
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
