// CNewMenu: the object, loading, building, lookups, class-wide settings and the menu bar brush.
#include "controls/menu/NewMenu.h"

#include <algorithm>

#include "common/MenuResources.h"
#include "controls/menu/MenuTheme.h"
#include "controls/menu/NewBrush.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuHook.h"
#include "controls/menu/NewMenuState.h"
#include "platform/core/LastError.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessageBox.h"

// The state sits on the heap and is never deleted, because DestroyMenu still uses it when a menu
// dies late, for instance a static one at exit.
T_NewMenuState& NewMenuState()
{
  static auto* state = new T_NewMenuState;  // shared by every menu to the end of the run
  return *state;
}

// Gives nullptr both for a handle without a permanent object and for one whose object is a plain
// CMenu, so callers use it to tell the family's menus from others.
CNewMenu* NewMenuOf(HMENU hMenu) { return dynamic_cast<CNewMenu*>(CMenu::FromHandlePermanent(hMenu)); }

CNewMenu::CNewMenu(HMENU hParent) : m_ParentMenu(hParent) { CNewMenuHook::Instance(); }

CNewMenu::~CNewMenu() { CNewMenu::DestroyMenu(); }

BOOL CNewMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CNewMenu::LoadMenu(LPCTSTR lpszResourceName)
{
  if (!lpszResourceName) return FALSE;
  m_MenuName = IS_INTRESOURCE(lpszResourceName)
                   ? CString::Formatted(L"%u", (UINT)((uintptr_t)lpszResourceName & 0xFFFF))
                   : CString(lpszResourceName);
  CMenu resource;  // holds the built menu until this object takes it
  if (!LoadMenuResource(m_MenuName, resource)) return FALSE;
  return LoadMenu(resource.m_hMenu);
}

// Takes over hMenu and then, depth first, wraps each sub-menu in a CNewMenu of its own. The
// records come last, when the sub-menus already have their objects and names.
BOOL CNewMenu::LoadMenu(HMENU hMenu)
{
  if (!IsMenu(hMenu) || !Attach(hMenu)) return FALSE;
  m_IsPopup = 0;
  UINT subIndex = 0;
  for (int pos = 0; pos < GetMenuItemCount(); ++pos) {
    CMenu* sub = CMenu::GetSubMenu(pos);
    if (!sub) continue;
    // The handle is read out now, because the list and the new object work with the handle and not
    // with the CMenu found here.
    const HMENU hSub = sub->m_hMenu;
    auto* subMenu = new CNewMenu(m_hMenu);  // owned through m_SubMenuList
    // Counts pop-ups, not positions: in menu "128" holding a command and then two pop-ups, these
    // become "128|0" and "128|1". The name has to be set before the recursive load, which derives
    // the names of the next level from it.
    if (CMenu::GetMenuState(pos, MF_BYPOSITION) & MF_POPUP) subMenu->m_MenuName = SubMenuKey(subIndex++);
    m_SubMenuList.push_back(hSub);
    subMenu->LoadMenu(hSub);
    // Must follow the recursive call, which sets m_IsPopup to 0 as for a top-level menu.
    subMenu->m_IsPopup = 1;
  }
  SyncItemData();
  return TRUE;
}

// Works from the inside out: deleting a sub-menu object runs this same method for its level. The
// list holds handles, so a sub-menu whose object has already gone gives nullptr here, and deleting
// that does nothing. The lists are emptied, so a second call finds nothing to free twice.
BOOL CNewMenu::DestroyMenu()
{
  for (size_t i = m_SubMenuList.size(); i-- > 0;) delete NewMenuOf(m_SubMenuList[i]);
  m_SubMenuList.clear();
  for (CNewMenuItemData* data : m_ItemDataList) delete data;
  m_ItemDataList.clear();
  // A shared image list belongs to someone else; here only the pointer to it is dropped.
  if (m_CheckImages && !m_CheckImagesShared) delete m_CheckImages;
  m_CheckImages = nullptr;
  // The picture is loaded again from its number when the picture item is next drawn.
  NewMenuState().picture.reset();
  return CMenu::DestroyMenu();
}

// Fills the client area with the system's menu colour; passing nullptr means a background brush
// set on this menu is not consulted. The answer is TRUE even when there is no window or DC and
// nothing was painted.
BOOL CNewMenu::FillMenuBackground(HWND hWnd, HDC hDC)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  if (!wnd || !hDC) return TRUE;
  CRect rect;
  wnd->GetClientRect(&rect);
  CDC::FromHandle(hDC)->FillSolidRect(&rect, GetMenuBackColor(nullptr));
  return TRUE;
}

CString CNewMenu::SubMenuKey(UINT nIndex) const { return CString::Formatted(L"%s|%u", m_MenuName, nIndex); }

// Width and height grow separately and never shrink: a column of 16 x 15 that meets 20 x 12 images
// becomes 20 x 15.
void CNewMenu::GrowIconColumn(CNewMenuIcons* pIcons)
{
  if (!pIcons) return;
  const CSize size = pIcons->GetIconSize();
  m_IconWidth = std::max(m_IconWidth, (int)size.cx);
  m_IconHeight = std::max(m_IconHeight, (int)size.cy);
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons, int nIconIndex)
{
  // Position -1 means the end. MF_BYPOSITION is needed with it, or InsertODMenu would take the
  // number for a command id and search for it.
  return InsertODMenu((UINT)-1, lpszText, nFlags | MF_BYPOSITION, nID, pIcons, nIconIndex);
}

BOOL CNewMenu::AppendODMenu(LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, int)
{
  return AppendODMenu(lpszText, nFlags, nID, nullptr, -1);
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, CNewMenuIcons* pIcons,
                            int nIconIndex)
{
  // Without MF_BYPOSITION, nPosition is a command id. The menu that holds it, perhaps a sub-menu,
  // does the insertion in front of that item and owns the new record.
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nPosition, pos);
    return menu ? menu->InsertODMenu((UINT)pos, lpszText, nFlags | MF_BYPOSITION, nID, pIcons, nIconIndex) : FALSE;
  }
  // An id of 0 always makes a separator: the caller's other flags are dropped, even when a text
  // was passed.
  if (nID == 0) nFlags = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
  else nFlags |= MF_OWNERDRAW;
  // For a pop-up, nID is the sub-menu's handle.
  if (nFlags & MF_POPUP)
    if (CNewMenu* sub = NewMenuOf(reinterpret_cast<HMENU>(nID))) sub->m_ParentMenu = m_hMenu;
  const int count = GetMenuItemCount();
  // Positions past the end are cut to the end: 9 in a menu of 5 items becomes 5. The test for -1
  // stands apart because, as a signed number, it is not greater than count.
  const UINT pos = nPosition == (UINT)-1 || (int)nPosition > count ? (UINT)count : nPosition;
  auto* data = new CNewMenuItemData;
  data->m_Text = lpszText ? lpszText : L"";
  data->m_MenuFlags = nFlags;
  // A pop-up's handle is cut to 32 bits here; FindItemData cuts the id it looks for in the same
  // way.
  data->m_CommandId = (UINT)nID;
  data->SetIcons(pIcons);
  if (pIcons && nIconIndex >= 0) {
    data->m_IconIndex = nIconIndex;
    GrowIconColumn(pIcons);
  }
  // An item that cannot be put takes its record with it: a record kept would stand at a position no item
  // has, and the items after it would read the wrong record's text (a menu choice opening the wrong page).
  if (!CMenu::InsertMenu(pos, (nFlags & ~MF_OWNERDRAW) | MF_BYPOSITION, nID, lpszText)) {
    delete data;
    return FALSE;
  }
  // The record goes to the index of its item, which keeps entry i the record of position i. The
  // limit guards against a list shorter than the menu, where a larger index would run past its
  // end.
  m_ItemDataList.insert(m_ItemDataList.begin() + std::min<size_t>(pos, m_ItemDataList.size()), data);
  // Second step: the item was put as text above and now becomes owner-drawn. With MF_OWNERDRAW the
  // last argument is item data, not a string, and that is how drawing and measuring get the
  // record.
  return CMenu::ModifyMenu(pos, nFlags | MF_BYPOSITION, nID, reinterpret_cast<LPCTSTR>(data));
}

// Changes the item as a normal one first, then brings its record up to date and makes the item
// owner-drawn again.
BOOL CNewMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nPosition, pos);
    return menu ? menu->ModifyMenu((UINT)pos, nFlags | MF_BYPOSITION, nIDNewItem, lpszNewItem) : FALSE;
  }
  // The record is looked up by the item's present id, so this has to happen before the change
  // replaces that id.
  MENUITEMINFO info;
  info.fMask = MIIM_ID;
  CNewMenuItemData* data = CMenu::GetMenuItemInfo(nPosition, &info, TRUE) ? FindItemData(info.wID) : nullptr;
  const BOOL result = CMenu::ModifyMenu(nPosition, nFlags, nIDNewItem, lpszNewItem);
  // A caller that passes MF_OWNERDRAW supplies its own item data in lpszNewItem, so the record is
  // left alone.
  if (result && data && !(nFlags & MF_OWNERDRAW)) {
    data->m_CommandId = (UINT)nIDNewItem;
    // The text is read back from the menu while the item is still a string item; after the next
    // ModifyMenu its data is the record.
    CMenu::GetMenuString(nPosition, data->m_Text, MF_BYPOSITION);
    data->m_MenuFlags = (nFlags & ~MF_STRING) | MF_OWNERDRAW | MF_BYPOSITION;
    CMenu::ModifyMenu(nPosition, data->m_MenuFlags, nIDNewItem, reinterpret_cast<LPCTSTR>(data));
  }
  if (result && (nFlags & MF_POPUP))
    if (CNewMenu* sub = NewMenuOf(reinterpret_cast<HMENU>(nIDNewItem))) sub->m_ParentMenu = m_hMenu;
  return result;
}

// Makes a record for an item that already exists at nPosition and puts the item again with the
// given flags. The record is not entered in m_ItemDataList here; that is left to the caller, who
// owns it. It is returned even when the item could not be changed, after the error box.
CNewMenuItemData* CNewMenu::CreateItemRecord(UINT nPosition, UINT nFlags, UINT_PTR nID, LPCTSTR lpszText)
{
  auto* data = new CNewMenuItemData;
  data->m_MenuFlags = nFlags;
  data->m_CommandId = (UINT)nID;
  data->m_Text = lpszText ? lpszText : L"";
  if (nFlags & MF_POPUP)
    if (CNewMenu* sub = NewMenuOf(reinterpret_cast<HMENU>(nID))) sub->m_ParentMenu = m_hMenu;
  BOOL put = FALSE;
  // Owner-drawn is tested first because it can be combined with the other flags. Only this branch
  // stores the record in the item.
  if (nFlags & MF_OWNERDRAW) put = CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION, nID, reinterpret_cast<LPCTSTR>(data));
  else if (nFlags & MF_BITMAP) put = CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION, nID, lpszText);
  else if (nFlags & MF_SEPARATOR) put = CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION, nID, nullptr);
  else put = CMenu::ModifyMenu(nPosition, nFlags | MF_BYPOSITION | MF_STRING, nID, data->m_Text.GetString());
  if (!put) ShowLastError();
  return data;
}

BOOL CNewMenu::PutOwnerDrawItem(UINT nPosition, CNewMenuItemData* pData, UINT_PTR nID, BOOL bRetext)
{
  BOOL ok = TRUE;
  if (bRetext) {
    CString text = pData->m_Text;
    // The three flags are masked out so that the last argument is read as a string.
    ok = CMenu::ModifyMenu(nPosition, (pData->m_MenuFlags & ~(MF_OWNERDRAW | MF_BITMAP | MF_SEPARATOR)) | MF_BYPOSITION,
                           nID, text.GetString());
  }
  // This call stands before "&& ok" so that it runs even when setting the text failed; the result
  // is TRUE only if both steps worked.
  return CMenu::ModifyMenu(nPosition, pData->m_MenuFlags | MF_OWNERDRAW | MF_BYPOSITION, nID,
                           reinterpret_cast<LPCTSTR>(pData)) && ok;
}

// ---- lookups ----

namespace {

// The identifier of an item: the command id, or a sub-menu's handle as a number.
UINT_PTR ItemIdentifier(CMenu* menu, int pos)
{
  if (CMenu* sub = menu->GetSubMenu(pos)) return (UINT_PTR)(uintptr_t)sub->m_hMenu;
  // A sub-menu has no command id of its own, which is why its handle is used above.
  return menu->GetMenuItemID(pos);
}

// Looks inside an item's sub-menu before testing the item itself, so the deepest match wins. skip
// lets a caller pass over matches; nPosition is written only on a hit.
template <typename Skip>
CNewMenu* WalkForCommand(CNewMenu* menu, UINT_PTR nID, int& nPosition, Skip skip)
{
  for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
    if (CMenu* sub = menu->CMenu::GetSubMenu(pos))
      if (CNewMenu* subMenu = NewMenuOf(sub->m_hMenu))
        if (CNewMenu* found = WalkForCommand(subMenu, nID, nPosition, skip)) return found;
    if (ItemIdentifier(menu, pos) == nID && !skip(menu, pos)) {
      nPosition = pos;
      return menu;
    }
  }
  return nullptr;
}

}  // namespace

CNewMenu* CNewMenu::FindMenuOfCommand(UINT_PTR nID, int& nPosition)
{
  nPosition = -1;
  return WalkForCommand(this, nID, nPosition, [](CNewMenu*, int) { return false; });
}

// Finds all places of one command, one per call: the caller adds each hit to menus and positions
// and calls again until it gets nullptr. Entry i of both lists forms one pair, and entries beyond
// the shorter list are ignored.
CNewMenu* CNewMenu::FindNextMenuOfCommand(UINT_PTR nID, int& nPosition, const std::vector<CNewMenu*>& menus,
                                          const std::vector<int>& positions)
{
  nPosition = -1;
  return WalkForCommand(this, nID, nPosition, [&](CNewMenu* menu, int pos) {
    for (size_t i = 0; i < menus.size() && i < positions.size(); ++i)
      if (menus[i] == menu && positions[i] == pos) return true;
    return false;
  });
}

// Searches this menu's own records before any sub-menu, unlike the search by command. The position
// returned is an index into the records, which equals the item's position only while the list is
// in step with the menu.
CNewMenu* CNewMenu::FindMenuOfText(const CString& text, int& nPosition)
{
  for (size_t i = 0; i < m_ItemDataList.size(); ++i) {
    if (m_ItemDataList[i]->m_Text == text) {
      nPosition = (int)i;
      return this;
    }
  }
  for (int pos = 0; pos < GetMenuItemCount(); ++pos)
    if (CMenu* sub = CMenu::GetSubMenu(pos))
      if (CNewMenu* subMenu = NewMenuOf(sub->m_hMenu))
        if (CNewMenu* found = subMenu->FindMenuOfText(text, nPosition)) return found;
  nPosition = -1;
  return nullptr;
}

// Tries this menu's own list first, which also finds records that have no item yet, then asks the
// menu that holds the command.
CNewMenuItemData* CNewMenu::FindItemData(UINT_PTR nID)
{
  for (CNewMenuItemData* data : m_ItemDataList)
    if (data->m_CommandId == (UINT)nID) return data;
  int pos = -1;
  CNewMenu* menu = FindMenuOfCommand(nID, pos);
  // The test against this ends the recursion when the item is here but has no record.
  return menu && menu != this ? menu->FindItemData(nID) : nullptr;
}

// pData is only compared, never read, so a pointer that did not come from this menu's list gives
// nullptr without being touched.
CNewMenuItemData* CNewMenu::FindItemDataByPointer(CNewMenuItemData* pData) const
{
  return pData && std::find(m_ItemDataList.begin(), m_ItemDataList.end(), pData) != m_ItemDataList.end() ? pData : nullptr;
}

// Marks what it returns, so items sharing an id get different records. With records for ids 0, 5
// and 0, two calls for 0 give the first and the third, and a further call nullptr. Clear the marks
// with SetAllUsedMarks before a new round.
CNewMenuItemData* CNewMenu::FindUnusedItemData(UINT_PTR nID)
{
  for (CNewMenuItemData* data : m_ItemDataList) {
    if (data->m_CommandId == (UINT)nID && !data->m_Used) {
      data->m_Used = TRUE;
      return data;
    }
  }
  return nullptr;
}

void CNewMenu::SetAllUsedMarks(BOOL bUsed)
{
  for (CNewMenuItemData* data : m_ItemDataList) data->m_Used = bUsed;
}

// Leaves nullptr in the places of deleted records, so the indexes of the others hold. The caller
// must take these gaps out before another lookup, since the lookups read every entry.
int CNewMenu::DeleteUnusedItemData()
{
  int deleted = 0;
  for (CNewMenuItemData*& data : m_ItemDataList) {
    if (!data->m_Used) {
      delete data;
      data = nullptr;
      ++deleted;
    }
  }
  return deleted;
}

BOOL CNewMenu::GetMenuText(UINT nItem, CString& text, UINT nFlags)
{
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nItem, pos);
    return menu ? menu->GetMenuText((UINT)pos, text, MF_BYPOSITION) : FALSE;
  }
  // Reads the record, not the menu, whose items are owner-drawn; a position without a record gives
  // FALSE.
  if (nItem >= m_ItemDataList.size()) return FALSE;
  text = m_ItemDataList[nItem]->m_Text;
  return TRUE;
}

BOOL CNewMenu::SetItemUserData(UINT nItem, DWORD_PTR value, BOOL bByPosition)
{
  MENUITEMINFO info;
  info.fMask = MIIM_DATA;
  if (!CMenu::GetMenuItemInfo(nItem, &info, bByPosition)) return FALSE;
  // The item data counts as a record only if it is in this menu's own list; an item whose record
  // belongs to a sub-menu gives FALSE.
  CNewMenuItemData* data = FindItemDataByPointer(reinterpret_cast<CNewMenuItemData*>(info.dwItemData));
  if (!data) return FALSE;
  data->m_UserData = value;
  return TRUE;
}

// Gives -1 when there is no item or record, which a caller cannot tell from a stored value of -1.
DWORD_PTR CNewMenu::GetItemUserData(UINT nItem, BOOL bByPosition)
{
  MENUITEMINFO info;
  info.fMask = MIIM_DATA;
  if (!CMenu::GetMenuItemInfo(nItem, &info, bByPosition)) return (DWORD_PTR)-1;
  CNewMenuItemData* data = FindItemDataByPointer(reinterpret_cast<CNewMenuItemData*>(info.dwItemData));
  return data ? data->m_UserData : (DWORD_PTR)-1;
}

namespace {

// The counterpart of WalkForCommand for a bare handle: it also enters plain CMenu sub-menus, but
// stops at a handle without a permanent object.
template <typename Match>
CMenu* WalkMenus(HMENU hMenu, Match match)
{
  CMenu* menu = CMenu::FromHandlePermanent(hMenu);
  if (!menu) return nullptr;
  for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
    if (CMenu* sub = menu->GetSubMenu(pos))
      if (CMenu* found = WalkMenus(sub->m_hMenu, match)) return found;
    if (match(menu, pos)) return menu;
  }
  return nullptr;
}

}  // namespace

CMenu* CNewMenu::FindMenuOfCommand(HMENU hMenu, UINT_PTR nID)
{
  return WalkMenus(hMenu, [nID](CMenu* menu, int pos) { return ItemIdentifier(menu, pos) == nID; });
}

// Compares the item data as well as the identifier, which tells apart items that share an id, such
// as separators.
CMenu* CNewMenu::FindMenuOfItem(HMENU hMenu, UINT_PTR nItemId, DWORD_PTR itemData)
{
  return WalkMenus(hMenu, [&](CMenu* menu, int pos) {
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    return ItemIdentifier(menu, pos) == nItemId && menu->GetMenuItemInfo((UINT)pos, &info, TRUE) &&
           info.dwItemData == itemData;
  });
}

// ---- the menu picture and the class-wide settings ----

void CNewMenu::LoadPictureImage(UINT nPngResource)
{
  T_NewMenuState& state = NewMenuState();
  state.picture.reset();
  Gdiplus::Image* image = nullptr;
  if (LoadImageFromResource(nPngResource, L"PNG", &image)) state.picture.reset(image);
  // Kept even when loading failed, as the picture is fetched again by this number.
  state.pictureId = nPngResource;
}

int CNewMenu::GetMenuStyle()
{
  CMenuTheme* theme = CNewMenuHook::GetCurrentTheme();
  return theme ? (int)theme->m_ThemeId : -1;
}

int CNewMenu::SetMenuStyle(int nStyle)
{
  CMenuTheme* theme = CNewMenuHook::FindTheme((UINT)nStyle);
  if (!theme) return -1;
  CMenuTheme* previous = CNewMenuHook::GetCurrentTheme();
  CNewMenuHook::SetCurrentTheme(theme);
  return previous ? (int)previous->m_ThemeId : -1;
}

// This setter and the two below return the previous value, so a caller can put it back later.
int CNewMenu::SetSelectionMode(int nMode) { return std::exchange(NewMenuState().selectionMode, nMode); }
int CNewMenu::GetSelectionMode() { return NewMenuState().selectionMode; }
int CNewMenu::SetGloomIcons(int nGloom) { return std::exchange(NewMenuState().gloomIcons, nGloom); }
int CNewMenu::GetGloomIcons() { return NewMenuState().gloomIcons; }
int CNewMenu::SetDrawAllMenus(int nDraw) { return std::exchange(NewMenuState().drawAllMenus, nDraw); }
int CNewMenu::GetDrawAllMenus() { return NewMenuState().drawAllMenus; }

CBrush* CNewMenu::GetMenuBackgroundBrush()
{
  int kind = 0;
  COLORREF color = 0;
  switch (GetMenuStyle()) {
    case 2:
    case 3:
      kind = 2;
      color = GetSysColor(COLOR_BTNFACE);
      break;
    case 8:
    case 9:
      // Kind 8 needs at least 256 colours and no high contrast; otherwise kind 2 is used with the
      // same colour.
      kind = GetScreenColorCount() < 256 || IsHighContrast() ? 2 : 8;
      color = GetBandedMenuColor();
      break;
    default:
      return nullptr;
  }
  T_NewMenuState& state = NewMenuState();
  // Comparing kind and colour, not just the style, makes a change of the system colours lead to a
  // new brush.
  if (state.lastBrush && state.lastBrush->m_Kind == kind && state.lastBrush->m_Color == color) return state.lastBrush;
  state.lastBrush = CNewBrushList::Instance().FindOrAdd(kind, color);
  return state.lastBrush;
}

void CNewMenu::ApplyMenuBackground(HMENU hMenu)
{
  CBrush* brush = GetMenuBackgroundBrush();
  // A style without a brush leaves the menu's present background as it is.
  if (!brush || !NewMenuOf(hMenu)) return;
  MENUINFO info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = (HBRUSH)brush->GetSafeHandle();
  SetMenuInfoIndirect(hMenu, &info);
}

// The box shows just the number in hexadecimal: code 5 gives "Error message 0x5 not found".
void CNewMenu::ShowLastError()
{
  const DWORD code = GetLastError();
  if (!code) return;
  const CString text = CString::Formatted(L"Error message 0x%lx not found", (unsigned long)code);
  ::MessageBox(nullptr, text, L"Error", MB_ICONINFORMATION);
}

// Also returns 0 when SetTimer refused every id in the range.
UINT CNewMenu::SetFreeTimer(HWND hWnd, UINT nElapse)
{
  CWnd* wnd = CWnd::FromHandle(hWnd);
  if (!wnd) return 0;
  for (UINT id = 31; id <= 99; ++id)
    if (wnd->SetTimer(id, nElapse)) return id;
  return 0;
}
