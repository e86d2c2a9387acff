/*
 * Keeps a page pointer in each tab item and drives the pages from there. A selection change comes
 * back to the control through OnChildNotify, which switches the visible page, and a resize runs
 * through OnSize into MovePages. Both reach the pages through GetPage, which filters out items
 * without a live window.
 */
#include "controls/TabWndCtrl.h"

#include "platform/gui/CommCtrl.h"
#include "platform/gui/Messages.h"

LONG CTabWndCtrl::InsertPage(int nItem, LPCTSTR lpszText, CWnd* pPage)
{
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<LPTSTR>(lpszText);
  item.lParam = reinterpret_cast<LPARAM>(pPage);
  return InsertItem(nItem, &item);
}

CWnd* CTabWndCtrl::GetPage(int nItem) const
{
  TCITEM item{};
  item.mask = TCIF_PARAM;
  if (!GetItem(nItem, &item)) return nullptr;
  CWnd* page = reinterpret_cast<CWnd*>(item.lParam);
  // GetSafeHwnd reads the object itself, so a page's CWnd must outlive its tab item even when its
  // window is already gone.
  return page && ::IsWindow(page->GetSafeHwnd()) ? page : nullptr;
}

void CTabWndCtrl::ShowSelectedPage()
{
  const int selected = GetCurSel();
  if (selected < 0) return;
  for (int i = 0; i < GetItemCount(); ++i)
    if (CWnd* page = GetPage(i); page && i != selected) page->ShowWindow(SW_HIDE);
  if (CWnd* page = GetPage(selected)) page->ShowWindow(SW_SHOW);
}

BOOL CTabWndCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (message == WM_NOTIFY && hdr && hdr->hwndFrom == m_hWnd && hdr->code == TCN_SELCHANGE) {
    ShowSelectedPage();
    if (pResult) *pResult = 0;
    return FALSE;  // the parent is told as well
  }
  return CTabCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CTabWndCtrl::OnSize(UINT nType, int cx, int cy)
{
  CTabCtrl::OnSize(nType, cx, cy);
  // Margins are not remembered: a resize lays the pages out with none, and an owner that wants
  // some calls MovePages again afterwards.
  MovePages(CRect(0, 0, 0, 0));
}

void CTabWndCtrl::MovePages(const CRect& margins)
{
  if (!GetSafeHwnd() || GetItemCount() <= 0) return;
  CRect area;
  GetClientRect(&area);
  CRect tab;
  if (!GetItemRect(0, &tab)) return;
  // With a 300 x 200 client, tab 0 ending at 22 and margins of -2 on all sides, the area becomes
  // left 2, top 25, right 298, bottom 198.
  area.top = tab.bottom + 1;
  area.left -= margins.left;
  area.top -= margins.top;
  area.right += margins.right;
  area.bottom += margins.bottom;
  for (int i = 0; i < GetItemCount(); ++i) {
    CWnd* page = GetPage(i);
    if (!page) continue;
    CRect place = area;
    CWnd* parent = page->GetParent();
    if (parent != this) {
      ClientToScreen(&place);
      if (parent) parent->ScreenToClient(&place);
    }
    page->MoveWindow(&place, TRUE);
  }
}
