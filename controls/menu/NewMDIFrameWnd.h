#pragma once
// CNewMDIFrameWnd: the main frame of the menu family. It keeps its menu bar as a CNewMenu (the default
// menu, loaded by LoadFrame from the frame's menu resource) and passes the menu messages into the family:
// WM_INITMENUPOPUP (after the update handlers) to CNewMenu::PreparePopupMenu, WM_MENUCHAR of its menus to
// CNewMenu::FindMnemonicItem, WM_MEASUREITEM of menu items to CNewMenu::MeasureMenuItem, and a change of
// the system colours to the icon sets (RefreshIconSets, at most once per 2000 ms) and the bar's background
// (ApplyMenuBackground). WM_DRAWITEM needs nothing: the menus' style calls their DrawItem.
//
// Left out, as this system needs none of it: the system menu member (there are no system menus: the
// frames draw their own captions), the hot-tracking emulation of the menu bar for old systems and remote
// desktops (Qt's menu bar tracks the mouse itself), and the other frame, dialog, document-template and
// dock-bar classes of the family, which nothing in the program creates.
//
// UI thread.

#include "controls/menu/NewMenu.h"
#include "platform/gui/MDIFrameWnd.h"

class CNewMDIFrameWnd : public CMDIFrameWnd
{
  DECLARE_DYNAMIC(CNewMDIFrameWnd)

public:
  CNewMDIFrameWnd();
  ~CNewMDIFrameWnd() override;

  // Loads menu resource nIDResource into the default menu first (FALSE, and no window, when it is
  // missing), creates the frame, gives the menu its background and shows it as the bar.
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                 CWnd* pParentWnd = nullptr, LPCTSTR lpszTitle = nullptr) override;
  // Hides (FALSE) or shows (TRUE) the menu bar. Hide: FALSE when there is no bar, else TRUE; show: FALSE
  // when a hidden bar was put back, TRUE when there was none to put back.
  BOOL ShowMenu(BOOL bShow);

  CNewMenu m_DefaultMenu;

protected:
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
  LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) override;
  void OnSysColorChange() override;
  void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct) override;

private:
  CMenu* m_pHiddenMenu = nullptr;
};
