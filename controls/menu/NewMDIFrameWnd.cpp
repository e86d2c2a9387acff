/*
 * Gives an MDI frame an owner-drawn menu bar by passing its menu messages to CNewMenu. LoadFrame
 * loads the default menu and attaches it; ShowMenu takes the current bar off and keeps its pointer
 * until it is shown again.
 */
#include "controls/menu/NewMDIFrameWnd.h"

#include "controls/menu/NewMenuIcons.h"

IMPLEMENT_DYNAMIC(CNewMDIFrameWnd, CMDIFrameWnd)

CNewMDIFrameWnd::CNewMDIFrameWnd() = default;

CNewMDIFrameWnd::~CNewMDIFrameWnd()
{
  // Destroyed here, while the object still knows its menus.
  if (m_hWnd) DestroyWindow();
}

BOOL CNewMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, LPCTSTR lpszTitle)
{
  // A menu that is already loaded is kept; without one, no window is made.
  if (!m_DefaultMenu.m_hMenu && !m_DefaultMenu.LoadMenu(nIDResource)) return FALSE;
  if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, lpszTitle)) return FALSE;
  CNewMenu::ApplyMenuBackground(m_DefaultMenu.m_hMenu);
  // A menu the base class has attached stays in place.
  if (!GetMenu()) SetMenu(&m_DefaultMenu);
  return TRUE;
}

BOOL CNewMDIFrameWnd::ShowMenu(BOOL bShow)
{
  if (bShow) {
    // The result is the state before the call: TRUE if the bar was visible.
    if (!m_pHiddenMenu) return TRUE;
    SetMenu(m_pHiddenMenu);
    DrawMenuBar();
    m_pHiddenMenu = nullptr;
    return FALSE;
  }
  CMenu* bar = GetMenu();
  if (!bar) return FALSE;
  m_pHiddenMenu = bar;
  SetMenu(nullptr);
  DrawMenuBar();
  return TRUE;
}

void CNewMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
  CMDIFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CNewMenu::PreparePopupMenu(this, pPopupMenu, nIndex, bSysMenu);
}

LRESULT CNewMDIFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
  // A null or plain CMenu fails the cast and goes to the base class.
  if (dynamic_cast<CNewMenu*>(pMenu)) return CNewMenu::FindMnemonicItem(nChar, nFlags, pMenu);
  return CMDIFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CNewMDIFrameWnd::OnSysColorChange()
{
  CMDIFrameWnd::OnSysColorChange();
  // Renewed before the bar is redrawn.
  RefreshIconSets();
  CNewMenu::ApplyMenuBackground(m_DefaultMenu.m_hMenu);
  DrawMenuBar();
}

void CNewMDIFrameWnd::OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct)
{
  if (CNewMenu::MeasureMenuItem(m_hWnd, WM_MEASUREITEM, (WPARAM)nIDCtl, reinterpret_cast<LPARAM>(lpMeasureItemStruct)))
    return;
  CMDIFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
