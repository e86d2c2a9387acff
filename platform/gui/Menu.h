#pragma once
// CMenu: a menu of command items, separators and sub-menus, shown as a pop-up with TrackPopupMenu. A
// sub-menu appended with MF_POPUP belongs to its parent from then on (it lives as long as either holds
// it); the handle (HMENU) of a menu is valid while the menu lives. Handles are small numbers from
// 0x100000 up, never reused, so a sub-menu item's handle fits the UINT item id of MEASUREITEMSTRUCT and
// DRAWITEMSTRUCT as on the original platform, and no command id (16 bits) looks like one.
//
// Owner-drawn items (MF_OWNERDRAW): the lpszNewItem argument of AppendMenu, InsertMenu and ModifyMenu is
// the item data (read back with GetMenuItemInfo and MIIM_DATA), and the item keeps the text it had as a
// string item, so its mnemonic, its accelerator and GetMenuString still work. Such an item is measured
// and drawn by the menu's permanent object (the CMenu that created or attached the handle, which
// FromHandle returns): MeasureItem and DrawItem get the records the window system would send, built
// from the Qt style option of the item (see OwnerDrawMenuStyle below).
//
// Runs on the UI thread.

#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/Wnd.h"

class CDC;
class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QStyle;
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
#define MF_SYSMENU 0x00002000u
#define MF_MOUSESELECT 0x00008000u

// MENUITEMINFO masks, types and states.
#define MIIM_STATE 0x0001u
#define MIIM_ID 0x0002u
#define MIIM_SUBMENU 0x0004u
#define MIIM_CHECKMARKS 0x0008u
#define MIIM_TYPE 0x0010u
#define MIIM_DATA 0x0020u
#define MIIM_STRING 0x0040u
#define MIIM_BITMAP 0x0080u
#define MIIM_FTYPE 0x0100u
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_GRAYED 0x00000003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_DEFAULT MF_DEFAULT

// MENUINFO masks.
#define MIM_MAXHEIGHT 0x00000001u
#define MIM_BACKGROUND 0x00000002u
#define MIM_HELPID 0x00000004u
#define MIM_MENUDATA 0x00000008u
#define MIM_STYLE 0x00000010u

// Answers to WM_MENUCHAR (high word).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3
#ifndef MAKELRESULT
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#endif

// GetMenuDefaultItem flags.
#define GMDI_USEDISABLED 0x0001u
#define GMDI_GOINTOPOPUPS 0x0002u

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
#define TPM_VERTICAL 0x0040u  // placement hint only: the pop-up shows at the point

namespace platform {
struct MenuData;
}

struct MENUITEMINFO
{
  UINT cbSize = sizeof(MENUITEMINFO);
  UINT fMask = 0;
  UINT fType = 0;   // MFT_ flags
  UINT fState = 0;  // MFS_ flags
  UINT wID = 0;     // the command id; a sub-menu item's handle as a number
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  DWORD_PTR dwItemData = 0;
  LPTSTR dwTypeData = nullptr;  // the text (MIIM_TYPE of a string item, MIIM_STRING)
  UINT cch = 0;                 // characters of dwTypeData's buffer without the terminating 0
  HBITMAP hbmpItem = nullptr;
};
typedef MENUITEMINFO* LPMENUITEMINFO;
typedef const MENUITEMINFO* LPCMENUITEMINFO;

struct MENUINFO
{
  DWORD cbSize = sizeof(MENUINFO);
  DWORD fMask = 0;
  DWORD dwStyle = 0;
  UINT cyMax = 0;
  HBRUSH hbrBack = nullptr;  // the background of the menu's window (the menu bar's, for a bar)
  DWORD dwContextHelpID = 0;
  DWORD_PTR dwMenuData = 0;
};
typedef MENUINFO* LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;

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
  // The menu's permanent object (the CMenu that created or attached it) or else a wrapper that lives as
  // long as the menu; nullptr for a handle that is no menu.
  static CMenu* FromHandle(HMENU hMenu);
  // Only the permanent object, or nullptr.
  static CMenu* FromHandlePermanent(HMENU hMenu);
  // Makes this object the permanent object of an existing menu (FALSE when it holds a menu already or
  // the handle is no menu).
  BOOL Attach(HMENU hMenu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // Menu resources are built by the program (common/MenuResources.h; CNewMenu loads them); always FALSE.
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
  // MIIM_STATE, MIIM_ID, MIIM_SUBMENU, MIIM_CHECKMARKS, MIIM_TYPE, MIIM_FTYPE, MIIM_STRING and MIIM_DATA.
  // Reading a text copies at most cch characters and sets cch to the text's length; a null dwTypeData
  // only reads the length. An owner-drawn item's MIIM_TYPE reads and writes its item data in dwTypeData,
  // as on the original platform; MIIM_STRING is always the text.
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) const;
  BOOL SetMenuItemInfo(UINT uItem, LPCMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL GetMenuInfo(LPMENUINFO lpcmi) const;
  BOOL SetMenuInfo(LPCMENUINFO lpcmi);
  // The default item's command id (its position with fByPos), or (UINT)-1 when there is none.
  UINT GetMenuDefaultItem(UINT fByPos, UINT gmdiFlags) const;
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

  // Owner-drawn items: the size of item lpMeasureItemStruct->itemData and its drawing. The base does
  // nothing (the item keeps the size given to it).
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {}
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}

  const std::shared_ptr<platform::MenuData>& Data() const { return m_data; }

private:
  void TakeMenu(std::shared_ptr<platform::MenuData> data);
  void LetGo();

  std::shared_ptr<platform::MenuData> m_data;
};

BOOL IsMenu(HMENU hMenu);
BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpcmi);
BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpcmi);

namespace platform {

// While set, TrackPopupMenu asks the hook for the chosen command id (0: none) instead of showing the menu.
typedef std::function<UINT(const CMenu& menu, int x, int y)> PopupMenuHook;
void SetPopupMenuHook(PopupMenuHook hook);

// The Qt menu that shows a CMenu (its actions carry the command ids as data). The caller owns it. Each
// time it (or one of its sub-menus) is about to show, the owner, when given, gets WM_INITMENUPOPUP with
// the handle of that (sub-)menu, and the QMenu is filled again from the CMenu, so what the owner changed
// shows. A QMenu of a menu with owner-drawn items uses OwnerDrawMenuStyle().
QMenu* BuildQMenu(const CMenu& menu, QWidget* parent, HWND owner = nullptr);
// Fills a QMenu (emptied first) with the items of a menu, as BuildQMenu does.
void FillQMenu(QMenu* qmenu, HMENU hMenu, HWND owner);
// The handle of the menu a QMenu shows and the owner it reports to (nullptr for other QMenus).
HMENU MenuOfQMenu(const QObject* qmenu);
HWND OwnerOfQMenu(const QObject* qmenu);
// Opens the pop-up of a menu bar's item for the keyboard (Alt pressed and let go alone): the first letter typed
// in it then picks the bar's item it underlines (Alt, O opens 设置 although an item of the open pop-up may
// underline O too); later letters are the pop-up's own.
void OpenMenuBarItemForKeyboard(QMenuBar* bar, QAction* item);
// Marks a menu bar's or a QMenu's action as item nPos of a menu: when that item is owner-drawn, the
// widget's style measures and draws it through the menu's permanent object.
void BindMenuAction(QAction* action, HMENU hMenu, int nPos);
// Whether item nPos of the menu is owner-drawn.
BOOL IsOwnerDrawItem(HMENU hMenu, int nPos);

// The style of QMenus and QMenuBars that show owner-drawn items (one for the process, owned by the
// application). Around the items of a pop-up it leaves the frame to the MenuWindowPainter; items of
// other menus and other widgets are drawn by the application's style.
QStyle* OwnerDrawMenuStyle();

// Paints what lies around the owner-drawn items of pop-ups and menu bars: the program's menu family
// installs one. Without one, pop-ups are plain and bars are filled with the menu's background brush.
class IMenuWindowPainter
{
public:
  virtual ~IMenuWindowPainter() = default;
  // The whole pop-up (background, border and shadow) before the items are drawn over it; pDC draws
  // into a transparent picture of the pop-up's size. FALSE leaves it to Qt's style.
  virtual BOOL PaintPopupWindow(QMenu* qmenu, CDC* pDC, const CRect& rect) = 0;
  // The menu bar's background (rect: the bar in its own coordinates); FALSE: the menu's brush fills it.
  virtual BOOL PaintMenuBarBackground(QWidget* bar, HMENU hMenu, CDC* pDC, const CRect& rect) = 0;
};
void SetMenuWindowPainter(IMenuWindowPainter* painter);

// The frame inset of a pop-up (the client area's distance from each window edge), which the menu
// family's theme gives each pop-up window it takes over. A side column (the first item owner-drawn with
// a height of 0 and the second starting a new column) lies inside the left inset, along the pop-up's
// whole height, drawn by the item's DrawItem.
void SetPopupFrameInset(QMenu* qmenu, const CRect& inset);
// While an owner-drawn item is drawn: a rectangle in the coordinates of its DC to screen coordinates (FALSE
// for any other DC).
BOOL OwnerDrawDCToScreen(HDC hDC, LPRECT lpRect);
CRect GetPopupFrameInset(const QMenu* qmenu);

}  // namespace platform
