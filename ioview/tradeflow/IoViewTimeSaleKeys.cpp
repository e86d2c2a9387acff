// CIoViewTimeSale: keys, wheel, menu, activation, faces and the view element.
#include <tinyxml.h>

#include "controls/grid/GridTypes.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

// ---- keys and mouse ----

BOOL CIoViewTimeSale::PreTranslateMessage(MSG* pMsg)
{
  // A past day shows no other merchandise: none of the base view's keys.
  if (m_Day.m_bHistory) return CControlBase::PreTranslateMessage(pMsg);
  if (pMsg->message == WM_LBUTTONDBLCLK && tradeflow::ToggleMaximizeOwnMainView(this)) return TRUE;
  if (pMsg->message == WM_KEYDOWN && !m_bMultiColumn && m_GridSingle.GetSafeHwnd()) {
    if (pMsg->wParam == VK_UP) {
      const CCellID topLeft = m_GridSingle.GetTopleftNonFixedCell();
      if (m_GridSingle.IsValid(topLeft)) m_GridSingle.SetFocusCell(topLeft);
    } else if (pMsg->wParam == VK_DOWN) {
      const CCellRange visible = m_GridSingle.GetVisibleCellRange();
      if (m_GridSingle.IsValid(visible)) m_GridSingle.SetFocusCell(visible.GetMaxRow(), visible.GetMinCol());
    }
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewTimeSale::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // A key-down reaches this handler once: a toggle acting on every second call would drop every second
  // press (a plainly wrong result), so each one acts.
  (void)nRepCnt;
  (void)nFlags;
  switch (nChar) {
    case VK_F1: return IsWindowVisible() && tradeflow::ToggleMaximizeOwnMainView(this);
    case VK_HOME:
      if (!m_bMultiColumn) return FALSE;
      PageTimeSales(KPageFirst);
      return TRUE;
    case VK_END:
      if (!m_bMultiColumn) return FALSE;
      PageTimeSales(KPageLast);
      return TRUE;
    default: return FALSE;
  }
}

BOOL CIoViewTimeSale::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  // Each wheel notch arrives once: acting on every second one would drop half of them (a plainly wrong result).
  const int steps = zDelta / 120;
  // Towards the user while the newest page is shown there is nothing newer to page to.
  if (!m_bMultiColumn || m_iPageFirst == -1 || m_iPageLast == -1 || (m_bFollowLatest && steps <= 0))
    return CIoViewBase::OnMouseWheel(nFlags, zDelta, pt);
  PageTimeSales(-steps);
  return TRUE;
}

void CIoViewTimeSale::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  tradeflow::ToggleMaximizeOwnMainView(this);
  CIoViewBase::OnLButtonDblClk(nFlags, point);
}

BOOL CIoViewTimeSale::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const bool fromGrid = header && (header->hwndFrom == m_GridSingle.GetSafeHwnd() || header->hwndFrom == m_GridMulti.GetSafeHwnd());
  if (!fromGrid) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  if ((int)header->code == GVN_RCLICK) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowTimeSaleMenu(pt);
  }
  return TRUE;
}

void CIoViewTimeSale::ShowTimeSaleMenu(CPoint ptScreen)
{
  RegisterMenuResource563();
  CNewMenu menu;
  if (!menu.LoadMenu(L"563")) return;
  menu.LoadToolBar(kMenuIconTable);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (CMenu* popup = menu.GetSubMenu(0); popup && owner)
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}

// ---- activation, title, faces ----

void CIoViewTimeSale::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  if (shown.GetSafeHwnd()) shown.Invalidate();
  if (m_GridSingle.GetSafeHwnd()) m_GridSingle.SetFocus();
  SetChildFrameTitle();
}

void CIoViewTimeSale::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  if (shown.GetSafeHwnd()) shown.Invalidate();
}

void CIoViewTimeSale::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridSingle.GetSafeHwnd()) return;
  SetGridCellsFont(m_GridSingle);
  SetGridCellsFont(m_GridMulti);
  OnSize(0, 0, 0);
  SetColumnLayout(m_iLayout);
  RefreshAll();
  SizeShownColumns();
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  shown.Refresh();
}

void CIoViewTimeSale::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (!m_GridSingle.GetSafeHwnd()) return;
  for (CGridCtrlNormalSys* grid : {&m_GridSingle, &m_GridMulti}) {
    grid->GetDefaultCell(FALSE, FALSE)->SetBackClr(GetIoViewColor(ESCBackground));
    grid->GetDefaultCell(FALSE, FALSE)->SetTextClr(GetIoViewColor(ESCText));
  }
  SetColumnLayout(m_iLayout);
  RefreshAll();
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  shown.Invalidate();
}

bool CIoViewTimeSale::OnLanguageChanged()
{
  SetColumnLayout(m_iLayout);
  RefreshAll();
  CGridCtrlNormalSys& shown = m_bMultiColumn ? m_GridMulti : m_GridSingle;
  if (shown.GetSafeHwnd()) shown.Invalidate();
  return false;
}
