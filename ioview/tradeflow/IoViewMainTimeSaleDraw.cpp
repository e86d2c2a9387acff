// The main-force view's tab bar, mouse and grid notices.
#include "chart/MemDCEx.h"
#include "common/Language.h"
#include "controls/grid/GridTypes.h"
#include "features/mainforce/DlgMainTimeSale.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/tradeflow/IoViewMainTimeSale.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"

// Draws the strip of tabs through an off-screen buffer and turns clicks on the tabs and notices
// from the grid into actions. While a split is being dragged or the pane is collapsed, painting
// only locks redraw, and the next paint outside those states unlocks it again. A left click either
// opens the floating window or selects a tab. Grid notices arrive through OnNotify, which sends a
// double click to the merchandise of that row and a right click to the default menu.
void CIoViewMainTimeSale::OnPaint(CDC* pDC)
{
  if (!pDC || !IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsHideInCollapsedPane())
  {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_rectTabBar.IsRectEmpty()) return;
  CMemDCEx mem(pDC, &m_rectTabBar, FALSE);
  DrawTabBar(&mem);
  mem.Flush();
}

// Needs the tab rectangles and the bar rectangle already laid out. The old font and background
// mode are put back at the end, because the caller's DC outlives this call.
void CIoViewMainTimeSale::DrawTabBar(CDC* pDC)
{
  pDC->FillSolidRect(&m_rectTabBar, GetIoViewColor(ESCBackground));
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CBrush frame(GetIoViewColor(ESCChartAxisLine));
  // The first tab of a view in a page reaches one pixel further left unless it touches the page's edge.
  bool inPage = CMPIChildFrame::FindPageOf(this) != nullptr;
  // Tracks the right edge of the last tab drawn. With no tabs it stays at the bar's left edge, so
  // the caption area below takes the whole bar.
  int right = m_rectTabBar.left;
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i)
  {
    CRect box = m_aTabs[i].m_rect;
    // The frame grows by one pixel so that adjoining tabs share a line: a tab from 0 to 40 is
    // framed up to 41, which puts its right line in column 40, where a tab starting at 40 draws
    // its left line.
    box.top -= 1;
    box.right += 1;
    if (i == 0 && inPage)
    {
      CRect screen = box;
      ClientToScreen(&screen);
      CRect pageRect;
      CMPIChildFrame::FindPageOf(this)->GetWindowRect(&pageRect);
      if (screen.left > pageRect.left) box.left -= 1;
    }
    pDC->FrameRect(&box, &frame);
    pDC->SetTextColor(GetIoViewColor(i == m_iCurTab ? ESCVolume : ESCText));
    CRect text = m_aTabs[i].m_rect;
    pDC->DrawText(m_aTabs[i].m_StrText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    right = m_aTabs[i].m_rect.right;
  }
  CRect rest(right, m_rectTabBar.top, m_rectTabBar.right, m_rectTabBar.bottom);
  if (rest.Width() > 0)
  {
    CRect box = rest;
    box.top -= 1;
    if (m_iCaptionFlag)
    {
      pDC->SetTextColor(GetIoViewColor(ESCVolume));
      CRect text = rest;
      text.right -= 4;
      pDC->DrawText(CLanguage::Instance()->GetText(L"IoViewMainTimeSale_236_0", L"主力监控"), &text,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      box.right += 1;
    }
    pDC->FrameRect(&box, &frame);
  }
  if (m_bActive) pDC->FillSolidRect(m_rectTabBar.left + 3, m_rectTabBar.top + 3, 2, 2, GetIoViewColor(ESCVolume));
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

void CIoViewMainTimeSale::OnLButtonDown(UINT nFlags, CPoint point)
{
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i)
  {
    if (!m_aTabs[i].m_rect.PtInRect(point)) continue;
    // The floating tab is told by its block id, not its position, and does not become the current
    // tab.
    if (m_aTabs[i].m_iBlockId == KFloatBlockId)
      ShowMainTimeSaleFloat(this);
    else
      SelectTab((int)i);
    break;
  }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewMainTimeSale::OnContextMenu(CWnd* pWnd, CPoint point)
{
  // Before the first layout only; afterwards the grid's right click opens the menu.
  if (m_rectTabBar.IsRectEmpty()) ShowDefaultMenu();
}

BOOL CIoViewMainTimeSale::OnGridRightClick()
{
  if (m_bFloating) return FALSE;
  ShowDefaultMenu();
  return TRUE;
}

void CIoViewMainTimeSale::OpenRow(int iRow)
{
  const T_MainTimeSale* trade = GetRowTrade(iRow);
  if (!trade || !trade->m_pMerch) return;
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->ChangeViewMerch(trade->m_pMerch, this);
}

BOOL CIoViewMainTimeSale::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notices from other windows go to the base class. Those of the grid end here, handled or not,
  // and leave pResult untouched.
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code)
  {
    case GVN_DBLCLICK: OpenRow(reinterpret_cast<const T_GridNotify*>(lParam)->iRow); return TRUE;
    case GVN_RCLICK: OnGridRightClick(); return TRUE;
    default: return TRUE;
  }
}
