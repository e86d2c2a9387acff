#pragma once
// CMDIFrameWnd: the program's main window with a multiple-page area. From top to bottom: the menu bar (a
// CMenu shown as the window's menu bar, with an optional window in its right corner), a top bar (normally a
// CReBar), the page area (each page a child window in its own sub-window), a bottom bar (normally a docked
// container) and the status line (a message pane and indicator panes).
//
// Commands: a menu item chosen by the user arrives as WM_COMMAND with its id (OnCommand). Before a menu of
// the bar opens, every item of it (sub-menus included) is passed to OnUpdateCmdUI with a CCmdUI, and what the
// update handlers set is written back into the CMenu before the menu shows. Update handlers are added for
// single ids or ranges (AddUpdateHandler); the first matching entry wins.
//
// UI thread.

#include <functional>
#include <vector>

#include "platform/gui/CmdUI.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"

class CMDIFrameWnd : public CWnd
{
public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // Creates the frame as a top-level window with its menu bar, page area and status line; WM_CREATE
  // (OnCreate) runs when all of them exist. Without WS_CAPTION in the style the window has no system frame:
  // the program draws its own caption. nIDResource is the frame's resource number (menu and title).
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         CWnd* pParentWnd = nullptr, LPCTSTR lpszTitle = nullptr);
  UINT GetFrameResourceId() const { return m_nIDResource; }

  // The menu bar. The frame shares the menu (it stays alive while the frame shows it). nullptr removes it.
  void SetMenu(CMenu* pMenu);
  CMenu* GetMenu() const { return m_pMenu; }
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
  // Shows the top-level command item of this id as the program's logo (a drawn mark, no text).
  void SetMenuBarLogoItem(UINT id) { m_nLogoItem = id; }
  // Screen rectangle of the menu bar's last item (empty without a menu).
  CRect GetMenuBarLastItemRect() const;

  // Bars above and below the page area (re-parented into the frame's layout).
  void SetTopBar(CWnd* pBar);
  void SetBottomBar(CWnd* pBar);
  virtual void RecalcLayout(BOOL bNotify = TRUE);

  // Pages (the MDI children). AddPage wraps the window in a sub-window of the page area.
  BOOL AddPage(CWnd* pPage, LPCTSTR lpszTitle);
  CWnd* MDIGetActive() const;
  void MDIActivate(CWnd* pPage);
  int GetPageCount() const;
  std::vector<CWnd*> GetPages() const;
  void MDIIconArrange();

  // The status-line prompt of a command (shown while its menu item is under the mouse); id 57345 is the
  // idle prompt, shown when the menu closes.
  virtual void GetMessageString(UINT nID, CString& rMessage) const { rMessage.Empty(); }

  // Status line.
  void SetMessageText(LPCTSTR lpszText);
  CString GetMessageText() const;
  void SetIndicators(const std::vector<CString>& texts);
  void ShowStatusBar(BOOL bShow);
  BOOL IsStatusBarVisible() const;

  // Update handlers (menu items and tool-bar buttons).
  typedef std::function<void(CCmdUI*)> UpdateHandler;
  void AddUpdateHandler(UINT firstId, UINT lastId, UpdateHandler handler);
  template <class T>
  void AddUpdateHandler(UINT firstId, UINT lastId, void (T::*handler)(CCmdUI*))
  {
    T* self = static_cast<T*>(this);
    AddUpdateHandler(firstId, lastId, [self, handler](CCmdUI* ui) { (self->*handler)(ui); });
  }
  // Runs the first update handler of the id; FALSE when none matches.
  virtual BOOL OnUpdateCmdUI(CCmdUI* pCmdUI);

  // The smallest size the user can give the window.
  void SetMinTrackSize(int cx, int cy);
  // Starts moving the window with the mouse (the caption strip's drag).
  void StartSystemMove();

  // The frame's title (the application's name).
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : L""; }
  CString GetTitle() const { return m_strTitle; }

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  void OnSize(UINT nType, int cx, int cy) override;

private:
  struct UpdateEntry
  {
    UINT first;
    UINT last;
    UpdateHandler handler;
  };
  struct Impl;

  void RebuildMenuBar();

  UINT m_nIDResource = 0;
  UINT m_nLogoItem = 0;
  CMenu* m_pMenu = nullptr;
  CString m_strTitle;
  std::vector<UpdateEntry> m_updateHandlers;
  Impl* m_pImpl = nullptr;
};
