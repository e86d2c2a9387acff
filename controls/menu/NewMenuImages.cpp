// CNewMenu: images of the items (icon tables, tool-bar and bitmap resources) and the finders of the
// shared icon sets.
#include <algorithm>

#include "controls/menu/NewMenu.h"
#include "platform/gui/Cursor.h"

BOOL CNewMenu::LoadToolBar(const WORD* pTable, COLORREF crMask)
{
  // -1 stands for the menu's own mask colour; it is resolved before the search because
  // MatchesTable compares the colour too.
  if (crMask == (COLORREF)-1) crMask = m_MaskColor;
  CNewMenuIcons* set = FindIconSetForTable(pTable, crMask);
  if (!set) return FALSE;
  AddIconSetToMenu(set);
  return TRUE;
}

BOOL CNewMenu::LoadToolBar(UINT nToolBarId, HINSTANCE hInst)
{
  CNewMenuIcons* set = FindIconSetForToolBar(nToolBarId, hInst);
  if (!set) return FALSE;
  AddIconSetToMenu(set);
  return TRUE;
}

CNewMenuIcons* CNewMenu::FindIconSetForTable(const WORD* pTable, COLORREF crMask)
{
  for (CNewMenuIcons* set : MenuIconSets())
    if (set->MatchesTable(pTable, crMask)) return set;
  auto* set = new CNewMenuIcons;
  if (!set->LoadToolBar(pTable, crMask)) {
    delete set;
    return nullptr;
  }
  // The set joins the shared list only after a successful load, so the plain delete above has no
  // list entry to remove.
  AddMenuIconSet(set);
  return set;
}

// With commands {101, 102, 101}, 101 first gets image 6, then 102 gets 3, and 101 ends with 0. A
// command that no item has yet leaves a waiting record with its image.
void CNewMenu::AddIconSetToMenu(CNewMenuIcons* pIcons)
{
  if (!pIcons) return;
  // From the last entry to the first: a command listed twice ends with the image of its first position.
  const std::vector<UINT> commands = pIcons->m_CommandIds;
  for (size_t n = commands.size(); n-- > 0;) ModifyODMenu(nullptr, commands[n], pIcons, (int)(3 * n));
}

// Walks the items that FindMenuOfCommand and FindNextMenuOfCommand reach, runs apply on their
// records and then puts the first item again by command. FALSE for a command without an item does
// not mean that nothing happened: the new record is kept.
template <typename Apply>
BOOL CNewMenu::ModifyEveryItemOfCommand(LPCTSTR lpszText, UINT_PTR nID, Apply apply)
{
  std::vector<CNewMenu*> menus;
  std::vector<int> positions;
  int pos = -1;
  CNewMenu* menu = FindMenuOfCommand(nID, pos);
  if (!menu) {
    // No item of the command yet: the record waits for one (the next synchronisation gives it away).
    auto* data = new CNewMenuItemData;
    data->m_Text = lpszText ? lpszText : L"";
    data->m_CommandId = (UINT)nID;
    data->m_MenuFlags = MF_OWNERDRAW;
    apply(nullptr, data);  // no menu holds it: no image column grows
    m_ItemDataList.push_back(data);
    return FALSE;
  }
  bool failed = false;
  CNewMenuItemData* first = nullptr;
  while (menu) {
    // An item without a record is skipped, but it still goes into menus and positions, which the
    // next search is given.
    CNewMenuItemData* data = (size_t)pos < menu->m_ItemDataList.size() ? menu->m_ItemDataList[(size_t)pos] : nullptr;
    if (data) {
      // A null text leaves the text alone; an item is put again by position only when its text
      // really changed.
      const bool retext = lpszText && data->m_Text != lpszText;
      if (retext) data->m_Text = lpszText;
      apply(menu, data);
      data->m_MenuFlags = (data->m_MenuFlags & ~MF_BYPOSITION) | MF_OWNERDRAW;
      data->m_CommandId = (UINT)nID;
      if (retext && !menu->PutOwnerDrawItem((UINT)pos, data, nID, TRUE)) failed = true;
      if (!first) first = data;
    }
    menus.push_back(menu);
    positions.push_back(pos);
    menu = FindNextMenuOfCommand(nID, pos, menus, positions);
  }
  if (!first) return FALSE;
  // Put once more by command, with the record of the item that command reaches (its first item): given the
  // last item's record, the first item would show the other item's text and image.
  const BOOL put = CMenu::ModifyMenu((UINT)nID, first->m_MenuFlags & ~MF_BYPOSITION, nID, reinterpret_cast<LPCTSTR>(first));
  return put && !failed ? TRUE : FALSE;
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpszText, UINT_PTR nID, CNewMenuIcons* pIcons, int nIconIndex)
{
  return ModifyEveryItemOfCommand(lpszText, nID, [&](CNewMenu* holder, CNewMenuItemData* data) {
    data->SetIcons(pIcons);
    data->m_IconIndex = pIcons ? nIconIndex : -1;
    if (holder) holder->GrowIconColumn(pIcons);
  });
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpszText, UINT_PTR nID, int nResource)
{
  return ModifyEveryItemOfCommand(lpszText, nID, [&](CNewMenu* holder, CNewMenuItemData* data) {
    data->m_IconIndex = -1;
    if (nResource < 0) return;
    CNewMenuIcons* set = nullptr;
    int index = -1;
    // nResource is first taken as a tool bar number; when no tool bar registered under it has the
    // command, it is taken as a bitmap number.
    if (ToolBarHasCommand(nID, (UINT)nResource, index)) {
      set = FindIconSetForToolBar((UINT)nResource, nullptr);
      // Asked from the set, since ToolBarHasCommand counts strip images: in {101, 0, 102}, 102 is
      // strip image 1 but index 3 here.
      index = set ? set->FindImageIndex((UINT)nID) : -1;
    } else {
      set = FindIconSetForBitmap(index, (UINT)nResource);
    }
    data->SetIcons(set);
    data->m_IconIndex = set ? index : -1;
    if (holder) holder->GrowIconColumn(set);
  });
}

BOOL CNewMenu::ModifyODMenu(LPCTSTR lpszNewText, LPCTSTR lpszOldText, int nBitmapId)
{
  int pos = -1;
  CNewMenu* menu = lpszOldText ? FindMenuOfText(lpszOldText, pos) : nullptr;
  if (!menu) return FALSE;
  CNewMenuItemData* data = menu->m_ItemDataList[(size_t)pos];
  const bool retext = lpszNewText && data->m_Text != lpszNewText;
  if (retext) data->m_Text = lpszNewText;
  data->m_IconIndex = nBitmapId;
  if (nBitmapId >= 0) {
    int index = -1;
    CNewMenuBitmaps* set = FindIconSetForBitmap(index, (UINT)nBitmapId);
    data->m_IconIndex = index;
    data->SetIcons(set);
    menu->GrowIconColumn(set);
  } else {
    data->m_IconIndex = -1;
  }
  // A new image alone needs no put: the item still refers to the same record, which has been
  // changed in place.
  if (!retext) return TRUE;
  // The item was found by its text, so its command id must be read back for the put.
  MENUITEMINFO info;
  info.fMask = MIIM_ID;
  menu->CMenu::GetMenuItemInfo((UINT)pos, &info, TRUE);
  return menu->PutOwnerDrawItem((UINT)pos, data, info.wID, TRUE);
}

BOOL CNewMenu::InsertODMenu(UINT nPosition, LPCTSTR lpszText, UINT nFlags, UINT_PTR nID, int nResource)
{
  CNewMenuIcons* set = nullptr;
  int index = -1;
  if (nResource >= 0) {
    if (ToolBarHasCommand(nID, (UINT)nResource, index)) {
      set = FindIconSetForToolBar((UINT)nResource, nullptr);
      index = set ? set->FindImageIndex((UINT)nID) : -1;
    } else {
      set = FindIconSetForBitmap(index, (UINT)nResource);
    }
  }
  CNewMenuIcons::AddRef(set);  // held for the call
  const BOOL result = InsertODMenu(nPosition, lpszText, nFlags, nID, set, index);
  // When InsertODMenu took no reference to a set made just now, the count falls to 0 here, and the
  // set leaves the list and is deleted.
  CNewMenuIcons::Release(set);
  return result;
}

BOOL CNewMenu::ToolBarHasCommand(UINT_PTR nID, UINT nToolBarId, int& nIndex)
{
  const T_MenuToolBar* toolBar = FindMenuToolBar(nToolBarId);
  if (!toolBar) return FALSE;
  int image = 0;
  for (UINT command : toolBar->commands) {
    if (!command) continue;  // a separator takes no image
    if (command == nID) {
      if (image > 0) nIndex = image;
      return TRUE;
    }
    ++image;
  }
  return FALSE;
}

CNewMenuIcons* CNewMenu::FindIconSetForToolBar(UINT nToolBarId, HINSTANCE hInst)
{
  for (CNewMenuIcons* set : MenuIconSets())
    if (set->MatchesResource(MAKEINTRESOURCE(nToolBarId), hInst)) return set;
  auto* set = new CNewMenuIcons;
  // Set before loading, since MaskOf reads it when the strip is cut.
  set->m_MaskColor = m_MaskColor;
  if (!set->LoadToolBar(MAKEINTRESOURCE(nToolBarId), hInst)) {
    delete set;
    return nullptr;
  }
  AddMenuIconSet(set);
  return set;
}

CNewMenuBitmaps* CNewMenu::FindIconSetForBitmap(int& nIndex, UINT nBitmapId)
{
  for (CNewMenuIcons* set : MenuIconSets()) {
    auto* bitmaps = dynamic_cast<CNewMenuBitmaps*>(set);
    if (!bitmaps) continue;
    // The search itself may add: a set answers with an index when it has the bitmap already or
    // when the image size fits, so bitmaps of one size gather in one set. A set of another size
    // answers -1 and the next is tried.
    const int index = bitmaps->AddBitmapResource(nBitmapId, m_MaskColor);
    if (index != -1) {
      nIndex = index;
      return bitmaps;
    }
  }
  auto* set = new CNewMenuBitmaps;
  set->m_MaskColor = m_MaskColor;
  nIndex = set->AddBitmapResource(nBitmapId, m_MaskColor);
  // A resource that does not exist fails in the sets above and here again, so the caller gets null
  // and an nIndex of -1.
  if (nIndex == -1) {
    delete set;
    return nullptr;
  }
  AddMenuIconSet(set);
  return set;
}
