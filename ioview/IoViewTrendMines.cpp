// The time-sharing chart's information-mine marks: the view's copy of the merchandise's list, the marks above
// the main region at the minute of each item, their tips and the double click that opens the list.
//
// The list's keys are market-time texts ("2026-12-14 09:31:20"); every threshold compared with them is made in
// the same scale from the chart's own times, never from the machine's zone.

#include <algorithm>
#include <cstdio>
#include <string>

#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "ui/DlgNotePad.h"
#include "ioview/IoViewTrend.h"
#include "ioview/MerchNodeUserData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Brush.h"

namespace {

constexpr COLORREF KMineColour = RGB(255, 0, 255);

}  // namespace

// Zero-padded, fixed-width fields make string order the same as time order, which the cursor walk
// in DrawInfoMineMarks depends on. Unpadded, "9:31:00" would sort after "10:00:00".
CString CIoViewTrend::MineTimeText(CGmtTime t)
{
  return CString::Formatted(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                            t.GetMinute(), t.GetSecond());
}

// Clearing comes before the checks, so a chart without view data, or a merchandise without a list,
// ends up with no items instead of keeping the previous ones.
void CIoViewTrend::CopyLandMines(CMerch* pMerch)
{
  if (!HasTrendExtras()) {
    m_mapLandMine.clear();
    return;
  }
  m_mapLandMine.clear();
  if (!m_pViewData || !pMerch) return;
  if (const CViewData::CLandMineMap* mines = m_pViewData->GetLandMines(pMerch)) m_mapLandMine = *mines;
}

// A missing list counts as an empty one, so items that have gone take their marks with them. An
// unchanged list causes no redraw.
void CIoViewTrend::OnVDataLandMineUpdate(CMerch* pMerch)
{
  if (!HasTrendExtras()) return;
  if (!pMerch || pMerch != m_pMerchXml || !m_pViewData) return;
  const CViewData::CLandMineMap* mines = m_pViewData->GetLandMines(pMerch);
  static const CViewData::CLandMineMap none;
  const CViewData::CLandMineMap& fresh = mines ? *mines : none;
  // Sizes are compared first because b has no end test of its own; it stays in range as long as
  // both maps hold equally many items.
  bool same = fresh.size() == m_mapLandMine.size();
  auto b = m_mapLandMine.cbegin();
  for (auto a = fresh.cbegin(); same && a != fresh.cend(); ++a, ++b)
    same = a->second.m_iInfoIndex == b->second.m_iInfoIndex && a->second.m_iConLen == b->second.m_iConLen &&
           a->second.m_StrCrc32 == b->second.m_StrCrc32 && a->second.m_StrUpdateTime == b->second.m_StrUpdateTime;
  if (same) return;
  m_mapLandMine = fresh;
  if (m_pRegionMain && !m_aMerchDatas.IsEmpty() && m_aMerchDatas[0] && m_aMerchDatas[0]->m_pMerchNode) {
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

// Nodes are walked right to left and items newest to oldest with one shared cursor, so an item
// goes to the rightmost node whose time is not after its own. With nodes at 09:31 and 09:32, an
// item of 09:31:20 sorts below "09:32:00", waits one step and is marked at 09:31.
void CIoViewTrend::DrawInfoMineMarks(CDC* pDC)
{
  if (!HasTrendExtras()) {
    m_mapMineMarkRects.clear();
    return;
  }
  // Must precede the early returns: GetTipText and OnRegionDblClk would otherwise still react
  // where no mark is drawn any more.
  m_mapMineMarkRects.clear();
  if (!pDC || m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode ||
      m_mapLandMine.empty() || !m_pRegionMain)
    return;
  const CArray<CAxisNode, CAxisNode&>& nodes = m_pRegionMain->GetXAxisNodes();
  if (nodes.IsEmpty()) return;
  T_MerchNodeUserData* pData = m_aMerchDatas[0];
  const CRect plot = m_pRegionMain->GetPlotRect();
  const int bandTop = plot.top - 10;
  const int bandBottom = plot.top - 2;

  // The pen and brush are locals, so RestoreDC has to take them out of the DC before they are
  // destroyed.
  const int saved = pDC->SaveDC();
  pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetTextColor(KMineColour);
  pDC->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 0, KMineColour);
  CBrush brush(KMineColour);
  pDC->SelectObject(&pen);
  pDC->SelectObject(&brush);

  auto it = m_mapLandMine.rbegin();
  const CGmtTime lastNode(nodes[nodes.GetSize() - 1].m_iTime);
  // Items from this moment on get no mark: after a last node at 15:00:00, an item of 15:00:58 is
  // still shown and one of 15:00:59 is not.
  const CString afterLast = MineTimeText(lastNode + CGmtTimeSpan(59));
  // A day that later data follow: nothing from the day of that later minute on.
  for (INT_PTR k = 0; k < pData->m_aKLinesCompare.GetSize(); k++) {
    const CGmtTime t = pData->m_aKLinesCompare[k].m_TimeCurrent;
    if (t < lastNode + CGmtTimeSpan(59)) continue;
    CGmtTime midnight = t;
    TruncateToDay(midnight);
    const CString limit = MineTimeText(midnight);
    while (it != m_mapLandMine.rend() && !(it->first < limit)) ++it;
    break;
  }
  CGmtTime dayStart = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_Time;
  TruncateToDay(dayStart);
  const CString start = MineTimeText(dayStart);
  while (it != m_mapLandMine.rend() && !(it->first < afterLast)) ++it;

  for (INT_PTR i = nodes.GetSize() - 1; i >= 0 && it != m_mapLandMine.rend(); i--) {
    CString threshold = MineTimeText(CGmtTime(nodes[i].m_iTime));
    // The first node also collects the day's items from before it: with node 0 at 09:31, an item
    // of 08:15 is marked there, while one of the day before stays unmarked.
    if (threshold < start || i == 0) threshold = start;
    int count = 0;
    const int cx = nodes[i].m_iCenterPixel;
    // The hit area is 8 by 8 pixels, far larger than the 2 or 3 pixel mark, and stays centred on
    // the node even when the mark is shifted below.
    const CRect hit(cx - 4, bandTop, cx + 4, bandBottom);
    while (it != m_mapLandMine.rend() && !(it->first < threshold)) {
      m_mapMineMarkRects[it->first] = hit;
      count++;
      ++it;
    }
    if (count == 0) continue;
    const int size = count > 1 ? 3 : 2;
    const int cy = (bandTop + bandBottom) / 2;
    int left = cx - size / 2;
    left = std::max<int>(left, plot.left + 2);
    left = std::min<int>(left, plot.right - 2 - size);
    // Right and bottom are exclusive: cx = 100 with size 3 fills pixels 99 to 101, so mark.right =
    // 102 is already the corner pixel outside.
    CRect mark(left, cy - size / 2, left + size, cy - size / 2 + size);
    pDC->FillSolidRect(&mark, KMineColour);
    // A short stroke out of each corner.
    pDC->SetPixelV(mark.left - 1, mark.top - 1, KMineColour);
    pDC->SetPixelV(mark.right, mark.top - 1, KMineColour);
    pDC->SetPixelV(mark.left - 1, mark.bottom, KMineColour);
    pDC->SetPixelV(mark.right, mark.bottom, KMineColour);
  }
  pDC->RestoreDC(saved);
}

// Hit areas of close nodes overlap, so the search goes on after a match and gathers the texts of
// all marks under the point.
BOOL CIoViewTrend::GetTipText(int x, int y, CString& title, CString& text)
{
  if (!HasTrendExtras()) return FALSE;
  text.Empty();
  title.Empty();
  if (m_bHistoryTrend) {
    // A past day's chart lives in a window of its own: tips only while that window is the active one.
    CWnd* active = CWnd::GetActiveWindow();
    if (!active || active != GetTopLevelParent()) return FALSE;
  }
  if (m_mapMineMarkRects.empty()) return FALSE;
  for (const auto& [time, rect] : m_mapMineMarkRects) {
    if (!rect.PtInRect(CPoint(x, y))) continue;
    auto range = m_mapLandMine.equal_range(time);
    for (auto mine = range.first; mine != range.second; ++mine) {
      // The title doubles as the "found" sign: a mark whose item has since left the list yields no
      // tip.
      if (title.IsEmpty()) title = GetLanguageText(L"IoViewTrend_10750_0", L"实时信息地雷(双击查看)");
      text = mine->second.m_StrContent + L"\r\n" + text;
    }
  }
  return !title.IsEmpty();
}

void CIoViewTrend::OnRegionDblClk(int x, int y, int nNodeIndex)
{
  if (!HasTrendExtras()) return;
  if (m_aMerchDatas.IsEmpty() || !m_aMerchDatas[0] || !m_aMerchDatas[0]->m_pMerchNode || !m_pRegionMain) return;
  if (nNodeIndex < 0 || nNodeIndex >= m_pRegionMain->GetXAxisNodes().GetSize()) return;
  for (const auto& [time, rect] : m_mapMineMarkRects) {
    if (!rect.PtInRect(CPoint(x, y))) continue;
    // The rectangles date from the last drawing, while the list may have been replaced since.
    if (m_mapLandMine.find(time) == m_mapLandMine.end()) return;
    // The mine list of the mark's moment (the exchange clock's fields).
    CGmtTime moment;
    if (!CUtilTool::ParseTimeText(time, moment)) return;
    ShowNotePadDialog(0, &moment, this);
    return;
  }
}
