#pragma once
// CNewMenu: the menu class of every menu of the program (the main frame's menu bar, the context menus of
// views, tab windows and tool bars). Every item is owner-drawn and carries a CNewMenuItemData record as its
// item data; LoadMenu builds a CNewMenu for every sub-menu; LoadToolBar gives the items of listed commands
// their images; the items are measured by the current theme's routine and drawn by DrawItemFrost.
//
// A menu is loaded from the program's registered menu resources (common/MenuResources.h, names "%u"):
// the menu loaded from resource 128 is named "128", its sub-menus "128|0", "128|1", theirs "128|0|0";
// the names are the key prefixes of the texts in the language table's menu group.
//
// How the window system of the original platform was replaced: there are no menu windows of the system to
// hook. A QMenu built from a CMenu (platform/gui/Menu.h) shows the items; its style asks MeasureItem and
// DrawItem with the records the system would send; WM_INITMENUPOPUP arrives when a QMenu is about to
// show, and the menu hook (NewMenuHook.h) binds each pop-up window to the menu PreparePopupMenu leaves
// pending and hands its frame to the current theme. The dialog take-over, the late binding of system
// libraries, the version classes and the system menus are not needed here (NewMenuHook.h says why).
//
// Class-wide settings (style, selection mode, gloom, draw-all-menus, the menu picture) are one set for the
// process. Runs on the UI thread.

#include <memory>
#include <vector>

#include "controls/menu/NewMenuIcons.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/gui/Menu.h"

class CBrush;
class CDC;
class CWnd;
class CImageList;

class CNewMenu : public CMenu
{
public:
  explicit CNewMenu(HMENU hParent = nullptr);
  ~CNewMenu() override;

  // ---- the object, loading and building ----
  virtual BOOL LoadMenu(UINT nIDResource);
  virtual BOOL LoadMenu(LPCTSTR lpszResourceName);
  virtual BOOL LoadMenu(HMENU hMenu);
  // Deletes the sub-menu objects this menu made, every record, the check images and the menu picture,
  // then the menu.
  virtual BOOL DestroyMenu();
  virtual BOOL PaintTitleItem(LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar);
  virtual BOOL FillMenuBackground(HWND hWnd, HDC hDC);
  virtual BOOL OnPopupOpening();
  virtual BOOL OnPopupClosing();

  BOOL AppendODMenu(LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons, int nIconIndex);
  // The common form: the item gets no image whatever the index (LoadToolBar gives images).
  BOOL AppendODMenu(LPCTSTR lpszText, UINT nFlags = MF_OWNERDRAW, UINT_PTR nID = 0, int nIconIndex = -1);
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons,
                    int nIconIndex);
  // With a tool-bar or bitmap resource number for the image (-1: none).
  BOOL InsertODMenu(UINT nPosition, LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, int nResource = -1);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  CNewMenuItemData* CreateItemRecord(UINT nPosition, UINT nFlags, UINT_PTR nID, LPCTSTR lpszText);

  // ---- lookups ----
  // The deepest menu below this one holding the command, with the position (nullptr and -1 when none).
  CNewMenu* FindMenuOfCommand(UINT_PTR nID, int& nPosition);
  CNewMenu* FindNextMenuOfCommand(UINT_PTR nID, int& nPosition, const std::vector<CNewMenu*>& menus,
                                  const std::vector<int>& positions);
  CNewMenu* FindMenuOfText(const CString& text, int& nPosition);
  CNewMenuItemData* FindItemData(UINT_PTR nID);
  CNewMenuItemData* FindItemDataByPointer(CNewMenuItemData* pData) const;
  CNewMenuItemData* FindUnusedItemData(UINT_PTR nID);
  void SetAllUsedMarks(BOOL bUsed);
  int DeleteUnusedItemData();
  BOOL GetMenuText(UINT nItem, CString& text, UINT nFlags = MF_BYPOSITION);
  BOOL SetItemUserData(UINT nItem, DWORD_PTR value, BOOL bByPosition);
  DWORD_PTR GetItemUserData(UINT nItem, BOOL bByPosition);
  static CMenu* FindMenuOfCommand(HMENU hMenu, UINT_PTR nID);
  static CMenu* FindMenuOfItem(HMENU hMenu, UINT_PTR nItemId, DWORD_PTR itemData);

  // ---- the menu picture (the item drawn as a picture on the menu bar) ----
  void SetPictureItemId(UINT nID) { m_PictureItemId = nID; }
  UINT GetPictureItemId() const { return m_PictureItemId; }
  // Replaces the class-wide menu picture by the PNG resource.
  void LoadPictureImage(UINT nPngResource);

  // ---- class-wide settings ----
  static int GetMenuStyle();
  // The previous style id; -1 for an unknown id (nothing changes) or when no theme was current yet.
  static int SetMenuStyle(int nStyle);
  static int SetSelectionMode(int nMode);
  static int GetSelectionMode();
  static int SetGloomIcons(int nGloom);
  static int GetGloomIcons();
  static int SetDrawAllMenus(int nDraw);
  static int GetDrawAllMenus();
  // The menu bar's background brush of the current style (nullptr for styles without one); the brushes
  // live to the end of the run.
  static CBrush* GetMenuBackgroundBrush();
  static void ApplyMenuBackground(HMENU hMenu);
  // Shows the text of the last error (platform/core's GetLastError) in a box titled "Error"; nothing for 0.
  static void ShowLastError();
  // The first timer id from 31 to 99 that SetTimer takes; 0 when the window does not exist.
  static UINT SetFreeTimer(HWND hWnd, UINT nElapse);

  // ---- measuring and drawing ----
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  void MeasureItemClassic(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar);
  void MeasureItemFrost(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar);
  void MeasureItemShaded(LPMEASUREITEMSTRUCT lpMIS, BOOL bMenuBar);
  // WM_MEASUREITEM of a menu item sent to a window: TRUE when a menu answered it.
  static BOOL MeasureMenuItem(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void DrawItemFrost(LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar);
  void DrawPictureItemBack(LPDRAWITEMSTRUCT lpDIS, BOOL bMenuBar);
  void PaintMenuTitle(LPDRAWITEMSTRUCT lpDIS);
  void StoreHotItemRect(HDC hDC, const CRect& rect);
  // Paints item nPos of a frame's menu bar again (an update of its rectangle); FALSE for -1.
  static BOOL RedrawMenuItem(CWnd* pWnd, CMenu* pMenu, int nPos, UINT nState);
  // Whether DrawItem treats this menu as a menu bar.
  BOOL IsMenuBar() const;

  // ---- images ----
  // An icon table (mask -1: this menu's mask colour): every item of a listed command, on every level, gets
  // its image; commands the menu lacks leave waiting records in this menu's list.
  BOOL LoadToolBar(const WORD* pTable, COLORREF crMask = (COLORREF)-1);
  BOOL LoadToolBar(UINT nToolBarId, HINSTANCE hInst = nullptr);
  void AddIconSetToMenu(CNewMenuIcons* pIcons);
  BOOL ModifyODMenu(LPCTSTR lpszText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIconIndex);
  BOOL ModifyODMenu(LPCTSTR lpszText, UINT_PTR nID, int nResource);
  BOOL ModifyODMenu(LPCTSTR lpszNewText, LPCTSTR lpszOldText, int nBitmapId);
  BOOL ToolBarHasCommand(UINT_PTR nID, UINT nToolBarId, int& nIndex);
  CNewMenuIcons* FindIconSetForTable(const WORD* pTable, COLORREF crMask);
  CNewMenuIcons* FindIconSetForToolBar(UINT nToolBarId, HINSTANCE hInst);
  CNewMenuBitmaps* FindIconSetForBitmap(int& nIndex, UINT nBitmapId);

  // ---- pop-ups, texts and removal ----
  // WM_INITMENUPOPUP of an owner window (after its own handling).
  static void PreparePopupMenu(CWnd* pOwner, CMenu* pPopup, UINT nIndex, BOOL bSysMenu);
  // The WM_MENUCHAR answer for a CNewMenu (0 for other menus).
  static LRESULT FindMnemonicItem(UINT nChar, UINT nFlags, CMenu* pMenu);
  // One record per item in menu order; every item owner-drawn, texts from the language table.
  void SyncItemData();
  // Re-texts the menu from the language table (null: this menu; empty prefix: m_MenuName).
  void TranslateMenu(HMENU hMenu = nullptr, const CString& prefix = CString(), BOOL bRecurse = TRUE);
  BOOL SwapCommandId(UINT_PTR nOldId, UINT_PTR nNewId);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nID = 0, LPCTSTR lpszText = nullptr, int nIconIndex = -1);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID = 0, LPCTSTR lpszText = nullptr, int nIconIndex = -1);
  // A new empty owner-drawn sub-menu at the end (owned by this menu), or nullptr.
  CNewMenu* AppendODPopupMenu(LPCTSTR lpszText);
  CMenu* GetSubMenuByText(const CString& text);
  int GetPositionOfCommand(UINT_PTR nID);
  CMenu* GetSubMenuAt(int nPosition);
  CMenu* GetSubMenuOfCommand(UINT_PTR nID);
  // Removes by position near the item of a text: kind 0 the item, 1 the one before, 2 the one after, 3 the
  // one after and then the one before; the text's position, or -1.
  int RemoveItemNearText(const CString& text, int nKind);
  BOOL SetMenuTitle(LPCTSTR lpszTitle, UINT nTitleFlags);
  BOOL RemoveMenuTitle();
  BOOL SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags);
  CRect GetHotItemRect() const { return m_HotItemRect; }
  COLORREF SetMaskColor(COLORREF color);
  COLORREF GetMaskColor() const;

  // ---- glyphs ----
  BOOL DrawCheckMark(CDC* pDC, CRect rect, HBITMAP hChecked, HBITMAP hUnchecked, UINT nState);
  void DrawSystemCommandGlyph(CDC* pDC, CRect rect, UINT_PTR nID, UINT nState);
  void DrawMenuBarSystemGlyph(CDC* pDC, CRect rect, UINT_PTR nID, UINT nState);
  void DrawCheckGlyph(CDC* pDC, CRect rect, wchar_t ch, UINT nState);
  // The glyphs of the symbol font the program knew ("b" check, "i" bullet, "r" close, "0" minimise,
  // "1" maximise, "2" restore), drawn by the program in the DC's text colour.
  static void DrawMarlettGlyph(CDC* pDC, CRect rect, wchar_t ch, BOOL bBold);

  // ---- fields ----
  std::vector<CNewMenuItemData*> m_ItemDataList;  // owned; entry i is the record of position i after a sync
  std::vector<HMENU> m_SubMenuList;               // sub-menus whose CNewMenu objects this menu owns
  int m_IconWidth = 16;
  int m_IconHeight = 15;
  HWND m_OwnerWnd = nullptr;
  COLORREF m_MaskColor = CLR_DEFAULT;
  CImageList* m_CheckImages = nullptr;
  int m_CheckImagesShared = 0;
  int m_CheckSelBitmapId = -1;
  int m_CheckBitmapId = -1;
  int m_IconsAsHandles = 0;
  HMENU m_ParentMenu = nullptr;
  int m_IsPopup = 1;
  CRect m_HotItemRect;
  int m_OpenPopupCount = 0;
  CString m_MenuName;
  UINT m_PictureItemId = (UINT)-1;

protected:
  // Puts an item by position as a plain string item with the record's text (so the menu knows the text),
  // then as owner-drawn with the record.
  BOOL PutOwnerDrawItem(UINT nPosition, CNewMenuItemData* pData, UINT_PTR nID, BOOL bRetext);
  // Grows the image column to an icon set's image size.
  void GrowIconColumn(CNewMenuIcons* pIcons);
  // The language key prefix for sub-menu n of this menu.
  CString SubMenuKey(UINT nIndex) const;

private:
  template <typename Apply>
  BOOL ModifyEveryItemOfCommand(LPCTSTR lpszText, UINT_PTR nID, Apply apply);
  CSize MeasurePictureItem() const;
};

// The CNewMenu object of a menu handle, or nullptr.
CNewMenu* NewMenuOf(HMENU hMenu);
