#pragma once
// CMenu: a menu of command items, separators and sub-menus, shown as a pop-up with TrackPopupMenu. A
// sub-menu appended with MF_POPUP belongs to its parent from then on (it lives as long as either holds
// it); the handle (HMENU) of a menu is valid while the menu lives.
//
// Runs on the UI thread.

#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Wnd.h"

class QMenu;
class QWidget;

#define MF_INSERT 0x00000000u
#define MF_CHANGE 0x00000080u
#define MF_APPEND 0x00000100u
#define MF_DELETE 0x00000200u
#define MF_REMOVE 0x00001000u
#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_STRING 0x00000000u
#define MF_BITMAP 0x00000004u
#define MF_OWNERDRAW 0x00000100u
#define MF_POPUP 0x00000010u
#define MF_MENUBARBREAK 0x00000020u
#define MF_MENUBREAK 0x00000040u
#define MF_HILITE 0x00000080u
#define MF_DEFAULT 0x00001000u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

namespace platform {
struct MenuData;
}

class CMenu
{
public:
  CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  virtual ~CMenu();

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }
  // The menu of a handle (a wrapper that lives as long as the menu), or nullptr.
  static CMenu* FromHandle(HMENU hMenu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // Resource menus do not exist in this program; always FALSE.
  BOOL LoadMenu(UINT nIDResource) { return FALSE; }
  BOOL DestroyMenu();
  // Gives up this object's hold on the menu and returns its handle.
  HMENU Detach();

  // nIDNewItem is the command id, or with MF_POPUP the sub-menu's handle ((UINT_PTR)sub.m_hMenu).
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return RemoveMenu(nPosition, nFlags); }
  // Return the previous state (MF_CHECKED / MF_GRAYED bits), or (UINT)-1 when there is no such item.
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuItemCount() const;
  // The command id at a position; (UINT)-1 for a sub-menu, 0 for a separator.
  UINT GetMenuItemID(int nPos) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  CMenu* GetSubMenu(int nPos) const;
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);

  // Shows the menu at (x, y) in screen coordinates and waits for the choice. With TPM_RETURNCMD returns
  // the chosen command id (0 when none); otherwise posts WM_COMMAND with it to pWnd and returns TRUE.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

  const std::shared_ptr<platform::MenuData>& Data() const { return m_data; }

private:
  std::shared_ptr<platform::MenuData> m_data;
};

namespace platform {

// While set, TrackPopupMenu asks the hook for the chosen command id (0: none) instead of showing the menu.
typedef std::function<UINT(const CMenu& menu, int x, int y)> PopupMenuHook;
void SetPopupMenuHook(PopupMenuHook hook);

// The Qt menu that shows a CMenu (its actions carry the command ids as data). The caller owns it.
QMenu* BuildQMenu(const CMenu& menu, QWidget* parent);

}  // namespace platform
