#pragma once
// CMDIFrameWnd: the program's main window with a multiple-page area. From top to bottom: the menu bar (a
// CMenu shown as the window's menu bar, with an optional window in its right corner), a top bar (normally a
// CReBar), the dock area (the frame's dock bars around the page area, each page a CMDIChildWnd or another
// window in its own sub-window), a bottom bar (normally a docked container) and the status line (a message
// pane and indicator panes).
//
// Commands: a menu item chosen by the user arrives as WM_COMMAND with its id (OnCommand), which the active
// page (CMDIChildWnd) may handle first. Before a pop-up of the bar (or one of its sub-menus) opens, the
// frame gets WM_INITMENUPOPUP with its CMenu: OnInitMenuPopup passes every item of it (sub-menus
// included) to OnUpdateCmdUI with a CCmdUI and writes what the update handlers set back into the CMenu;
// then the pop-up is filled from the CMenu. Update handlers: see CFrameWnd. Owner-drawn items of the bar
// and its pop-ups are measured and drawn by their menus (Menu.h).
//
// Keys: the active page's accelerators, then the frame's (LoadAccelTable makes them from the menu texts).
// What no accelerator binds: Alt and a menu's underlined letter opens that menu; Alt pressed and let go with
// no other key or button between opens the bar's first menu for the keyboard (the arrows go on to the others),
// the way to a menu whose Alt+letter an accelerator has taken.
//
// The page area's background is painted by a window of the program's (SubclassMDIClient); without one it
// shows the desktop's application-workspace colour.
//
// UI thread.

#include <functional>
#include <vector>

#include "platform/gui/CmdUI.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"

class CDC;
class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd
{
  DECLARE_DYNAMIC(CMDIFrameWnd)

public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // Creates the frame as a top-level window with its menu bar, page area and status line; WM_CREATE
  // (OnCreate) runs when all of them exist. Without WS_CAPTION in the style the window has no system frame:
  // the program draws its own caption. nIDResource is the frame's resource number (menu and title).
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         CWnd* pParentWnd = nullptr, LPCTSTR lpszTitle = nullptr);
  UINT GetFrameResourceId() const { return m_nIDResource; }

  // The frame's own menu bar. The frame shares the menu (it stays alive while the frame shows it). nullptr
  // removes it. While a page with a menu of its own is active, the bar shows that menu instead.
  void SetMenu(CMenu* pMenu);
  // The menu the bar shows now.
  CMenu* GetMenu() const { return m_pMenu; }
  // Shows the active page's menu, or the frame's own.
  virtual void OnUpdateFrameMenu();
  // Builds the bar again from the menu (after items were added, removed or re-texted).
  void DrawMenuBar();
  // Runs the update handlers over every item of the menu (sub-menus too) and stores the result in it.
  void UpdateMenuItems(CMenu* pMenu);
  // A window shown in the right corner of the menu bar (the caption strip); nullptr removes it.
  void SetMenuBarCornerWnd(CWnd* pWnd);
  // The tool tip the corner window shows where the mouse is now (empty: none).
  void SetMenuBarCornerToolTip(const CString& text);
  // Sizes the corner window to fill the menu bar from its last item to the right edge.
  void FitMenuBarCornerWnd();
  // Screen rectangle of the menu bar's item at a position of the menu (FALSE when it is not shown).
  BOOL GetMenuBarItemRect(int nPos, CRect* pRect) const;
  // Paints the part of the menu bar under a screen rectangle again.
  void RedrawMenuBarArea(const CRect& screenRect);
  // Screen rectangle of the menu bar's last item (empty without a menu).
  CRect GetMenuBarLastItemRect() const;

  // Bars above and below the page area (re-parented into the frame's layout).
  void SetTopBar(CWnd* pBar);
  void SetBottomBar(CWnd* pBar);
  void RecalcLayout(BOOL bNotify = TRUE) override;

  // Pages (the MDI children). AddPage wraps the window in a sub-window of the page area.
  BOOL AddPage(CWnd* pPage, LPCTSTR lpszTitle);
  CWnd* MDIGetActive() const;
  void MDIActivate(CWnd* pPage);
  void MDIMaximize(CWnd* pPage);
  void MDIRestore(CWnd* pPage);
  // The page area (the MDI client) as a window of its own, nullptr before the frame exists.
  HWND m_hWndMDIClient = nullptr;
  // Lets pClient paint the page area: it becomes the window of the area (attached to it, WM_SIZE and the
  // mouse reach it) and its WM_ERASEBKGND and WM_PAINT draw the background behind the pages.
  BOOL SubclassMDIClient(CWnd* pClient);
  // Adds a CMDIChildWnd's widget to the page area (CMDIChildWnd::Create does this); the sub-window around it.
  QWidget* AddChildFrame(CMDIChildWnd* pChild, QWidget* widget);
  // Takes a page's sub-window out of the page area (the page is going); the next page becomes active.
  void RemoveChildFrame(QWidget* subWindow);
  int GetPageCount() const;
  std::vector<CWnd*> GetPages() const;
  // The pages from the top of the stacking order (the active page first) to the bottom.
  std::vector<CWnd*> GetPagesInZOrder() const;
  // Lines up the minimised pages along the bottom of the page area; other pages do not move.
  void MDIIconArrange();

  // The status-line prompt of a command (GetMessageString, shown while its menu item is under the mouse);
  // AFX_IDS_IDLEMESSAGE is the idle prompt, shown when the menu closes.

  // Status line.
  void SetMessageText(LPCTSTR lpszText) override;
  CString GetMessageText() const;
  void SetIndicators(const std::vector<CString>& texts);
  void ShowStatusBar(BOOL bShow);
  BOOL IsStatusBarVisible() const;
  // A status bar window of the frame's own in place of the built-in status line: it becomes the bottom
  // bar (below the dock area) and ShowStatusBar acts on it; the message text is still kept
  // (GetMessageText). Null goes back to the built-in line.
  void SetStatusBarWnd(CWnd* pBar);
  CWnd* GetStatusBarWnd() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
  BOOL IsAcceleratorKey(UINT vk, BOOL shift, BOOL ctrl, BOOL alt) override;
  // Opens the first menu of the bar for the keyboard; FALSE without a menu bar or a menu on it.
  BOOL OpenMenuBarForKeyboard();

  // The smallest size the user can give the window.
  void SetMinTrackSize(int cx, int cy);
  // Starts moving the window with the mouse (the caption strip's drag).
  void StartSystemMove();

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  void OnSize(UINT nType, int cx, int cy) override;
  QWidget* DockAreaWidget() const override;
  void RepositionClient(const CRect& rect) override;

private:
  struct Impl;

  void RebuildMenuBar();
  void OnPageActivated(QWidget* subWindow);

  UINT m_nIDResource = 0;
  CMenu* m_pMenu = nullptr;         // shown now
  CMenu* m_pMenuDefault = nullptr;  // the frame's own
  HWND m_hWndActivePage = nullptr;
  Impl* m_pImpl = nullptr;
};
