// The menu model: items, sub-menus, item data, menu information and the permanent objects of handles.
// How Qt shows a menu is in MenuView.cpp.
#include "platform/gui/Menu.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/gui/MenuModel.h"

namespace {

using platform::MenuData;
using platform::MenuItem;

// Handles are serial numbers from here on: above every 16-bit command id, and small enough for a UINT.
constexpr uintptr_t kFirstMenuHandle = 0x100000;

struct MenuTable
{
  std::unordered_map<uintptr_t, MenuData*> live;
  uintptr_t next = kFirstMenuHandle;
};

MenuTable& Table()
{
  static auto* table = new MenuTable;
  return *table;
}

bool MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, const MenuItem* previous, MenuItem* out)
{
  out->flags = nFlags & ~(MF_BYPOSITION | MF_CHANGE | MF_REMOVE);
  if (nFlags & MF_OWNERDRAW) {
    // The pointer argument is the item data; the text stays what it was.
    out->data = reinterpret_cast<DWORD_PTR>(lpszNewItem);
    out->text = previous ? previous->text : CString();
  } else if (nFlags & MF_BITMAP) {
    out->data = previous ? previous->data : 0;
    out->text = previous ? previous->text : CString();
  } else {
    out->data = previous ? previous->data : 0;
    out->text = (nFlags & MF_SEPARATOR) || !lpszNewItem ? CString() : CString(lpszNewItem);
  }
  if (previous) {
    out->checked = previous->checked;
    out->unchecked = previous->unchecked;
  }
  if (nFlags & MF_POPUP) {
    MenuData* sub = platform::MenuDataOf(reinterpret_cast<HMENU>(nIDNewItem));
    if (!sub) return false;
    out->sub = sub->shared_from_this();
    out->id = (UINT_PTR)-1;
  } else {
    out->sub.reset();
    out->id = (nFlags & MF_SEPARATOR) ? 0 : nIDNewItem;
  }
  return true;
}

UINT ItemState(const MenuData& data, size_t pos)
{
  const MenuItem& item = data.items[pos];
  UINT state = item.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_HILITE | MF_MENUBREAK |
                             MF_MENUBARBREAK | MF_OWNERDRAW | MF_BITMAP);
  if ((int)pos == data.defaultPos) state |= MF_DEFAULT;
  // A sub-menu: the flags in the low byte, the number of its items in the high byte.
  if (item.sub) state = (state & 0xFF) | MF_POPUP | ((UINT)std::min<size_t>(item.sub->items.size(), 0xFF) << 8);
  return state;
}

}  // namespace

namespace platform {

MenuData::~MenuData()
{
  Table().live.erase((uintptr_t)handle);
}

MenuData* MenuDataOf(HMENU h)
{
  auto it = Table().live.find(reinterpret_cast<uintptr_t>(h));
  return it == Table().live.end() ? nullptr : it->second;
}

std::shared_ptr<MenuData> NewMenuData(bool popup)
{
  auto data = std::make_shared<MenuData>();
  data->popup = popup;
  data->handle = reinterpret_cast<HMENU>(Table().next++);
  Table().live[(uintptr_t)data->handle] = data.get();
  return data;
}

MenuItem* FindMenuItem(MenuData* menu, UINT position, UINT flags, MenuData** owner)
{
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (position >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &menu->items[position];
  }
  for (MenuItem& item : menu->items) {
    if (!item.sub && !(item.flags & MF_SEPARATOR) && item.id == position) {
      if (owner) *owner = menu;
      return &item;
    }
    if (item.sub)
      if (MenuItem* found = FindMenuItem(item.sub.get(), position, flags, owner)) return found;
  }
  return nullptr;
}

}  // namespace platform

BOOL IsMenu(HMENU hMenu) { return platform::MenuDataOf(hMenu) ? TRUE : FALSE; }

BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpcmi)
{
  CMenu* menu = CMenu::FromHandle(hMenu);
  return menu ? menu->GetMenuInfo(lpcmi) : FALSE;
}

BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpcmi)
{
  CMenu* menu = CMenu::FromHandle(hMenu);
  return menu ? menu->SetMenuInfo(lpcmi) : FALSE;
}

CMenu::CMenu() = default;
CMenu::~CMenu() { LetGo(); }

void CMenu::TakeMenu(std::shared_ptr<platform::MenuData> data)
{
  m_data = std::move(data);
  m_hMenu = m_data->handle;
  m_data->permanent = this;
}

void CMenu::LetGo()
{
  if (m_data && m_data->permanent == this) m_data->permanent = nullptr;
  m_data.reset();
  m_hMenu = nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
  MenuData* data = platform::MenuDataOf(hMenu);
  if (!data) return nullptr;
  if (data->permanent) return data->permanent;
  if (!data->wrapper) {
    data->wrapper = std::make_unique<CMenu>();
    // The wrapper refers to the menu without holding it (the menu owns the wrapper).
    data->wrapper->m_data = std::shared_ptr<MenuData>(std::shared_ptr<MenuData>(), data);
    data->wrapper->m_hMenu = hMenu;
  }
  return data->wrapper.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
  MenuData* data = platform::MenuDataOf(hMenu);
  return data ? data->permanent : nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
  MenuData* data = platform::MenuDataOf(hMenu);
  if (m_hMenu || !data) return FALSE;
  TakeMenu(data->shared_from_this());
  return TRUE;
}

BOOL CMenu::CreateMenu()
{
  if (m_hMenu) return FALSE;
  TakeMenu(platform::NewMenuData(false));
  return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
  if (m_hMenu) return FALSE;
  TakeMenu(platform::NewMenuData(true));
  return TRUE;
}

BOOL CMenu::DestroyMenu()
{
  if (!m_hMenu) return FALSE;
  LetGo();
  return TRUE;
}

HMENU CMenu::Detach()
{
  HMENU h = m_hMenu;
  LetGo();
  return h;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data) return FALSE;
  MenuItem item;
  if (!MakeItem(nFlags, nIDNewItem, lpszNewItem, nullptr, &item)) return FALSE;
  data->items.push_back(std::move(item));
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data) return FALSE;
  MenuItem item;
  if (!MakeItem(nFlags, nIDNewItem, lpszNewItem, nullptr, &item)) return FALSE;
  size_t index = data->items.size();
  if (nFlags & MF_BYPOSITION) {
    index = std::min<size_t>(nPosition, data->items.size());
  } else {
    bool found = false;
    for (size_t i = 0; i < data->items.size() && !found; ++i)
      if (!data->items[i].sub && data->items[i].id == nPosition) index = i, found = true;
    if (!found) return FALSE;
  }
  data->items.insert(data->items.begin() + (long)index, std::move(item));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuItem* item = platform::FindMenuItem(platform::MenuDataOf(m_hMenu), nPosition, nFlags, nullptr);
  if (!item) return FALSE;
  MenuItem changed;
  if (!MakeItem(nFlags, nIDNewItem, lpszNewItem, item, &changed)) return FALSE;
  *item = std::move(changed);
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data) return FALSE;
  for (size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    const bool match = (nFlags & MF_BYPOSITION) ? i == nPosition : (!item.sub && item.id == nPosition);
    if (match) {
      data->items.erase(data->items.begin() + (long)i);
      if (data->defaultPos == (int)i) data->defaultPos = -1;
      else if (data->defaultPos > (int)i) --data->defaultPos;
      return TRUE;
    }
  }
  return FALSE;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
  MenuItem* item = platform::FindMenuItem(platform::MenuDataOf(m_hMenu), nIDCheckItem, nCheck, nullptr);
  if (!item) return (UINT)-1;
  const UINT previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
  return previous;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
  MenuItem* item = platform::FindMenuItem(platform::MenuDataOf(m_hMenu), nIDEnableItem, nEnable, nullptr);
  if (!item) return (UINT)-1;
  const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data) return FALSE;
  bool found = false;
  for (size_t i = 0; i < data->items.size(); ++i) {
    MenuItem& item = data->items[i];
    const UINT key = (nFlags & MF_BYPOSITION) ? (UINT)i : (UINT)item.id;
    if (item.sub || key < nIDFirst || key > nIDLast) continue;
    item.flags = (item.flags & ~MF_CHECKED) | (key == nIDItem ? MF_CHECKED : 0);
    found = found || key == nIDItem;
  }
  return found;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
  MenuData* owner = nullptr;
  MenuItem* item = platform::FindMenuItem(platform::MenuDataOf(m_hMenu), nID, nFlags, &owner);
  if (!item) return (UINT)-1;
  return ItemState(*owner, (size_t)(item - owner->items.data()));
}

int CMenu::GetMenuItemCount() const
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  return data ? (int)data->items.size() : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data || nPos < 0 || (size_t)nPos >= data->items.size()) return (UINT)-1;
  const MenuItem& item = data->items[(size_t)nPos];
  if (item.sub) return (UINT)-1;
  if (item.flags & MF_SEPARATOR) return 0;
  return (UINT)item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
  MenuItem* item = platform::FindMenuItem(platform::MenuDataOf(m_hMenu), nIDItem, nFlags, nullptr);
  rString = item ? item->text : CString();
  return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data || nPos < 0 || (size_t)nPos >= data->items.size()) return nullptr;
  const auto& sub = data->items[(size_t)nPos].sub;
  return sub ? FromHandle(sub->handle) : nullptr;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data) return FALSE;
  if (uItem == (UINT)-1) {
    data->defaultPos = -1;
    return TRUE;
  }
  if (fByPos) {
    data->defaultPos = uItem < data->items.size() ? (int)uItem : -1;
    return TRUE;
  }
  for (size_t i = 0; i < data->items.size(); ++i)
    if (!data->items[i].sub && data->items[i].id == uItem) data->defaultPos = (int)i;
  return TRUE;
}

UINT CMenu::GetMenuDefaultItem(UINT fByPos, UINT gmdiFlags) const
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data || data->defaultPos < 0 || (size_t)data->defaultPos >= data->items.size()) return (UINT)-1;
  const MenuItem& item = data->items[(size_t)data->defaultPos];
  if ((item.flags & (MF_GRAYED | MF_DISABLED)) && !(gmdiFlags & GMDI_USEDISABLED)) return (UINT)-1;
  if (fByPos) return (UINT)data->defaultPos;
  return item.sub ? (UINT)(uintptr_t)item.sub->handle : (UINT)item.id;
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO info, BOOL fByPos) const
{
  MenuData* owner = nullptr;
  MenuItem* item =
      info ? platform::FindMenuItem(platform::MenuDataOf(m_hMenu), uItem, fByPos ? MF_BYPOSITION : 0, &owner) : nullptr;
  if (!item) return FALSE;
  const UINT state = ItemState(*owner, (size_t)(item - owner->items.data()));
  const UINT type = item->flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = type;
  if (info->fMask & MIIM_STATE)
    info->fState = ((state & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0) | (state & (MF_CHECKED | MF_HILITE | MF_DEFAULT));
  if (info->fMask & MIIM_ID) info->wID = item->sub ? (UINT)(uintptr_t)item->sub->handle : (UINT)item->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item->sub ? item->sub->handle : nullptr;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = item->checked;
    info->hbmpUnchecked = item->unchecked;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = item->data;
  const bool typeIsData = (info->fMask & MIIM_TYPE) && (type & (MF_OWNERDRAW | MF_BITMAP));
  if (typeIsData) {
    info->dwTypeData = reinterpret_cast<LPTSTR>(item->data);
  } else if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && !(type & MF_SEPARATOR)) {
    const UINT length = (UINT)item->text.GetLength();
    if (info->dwTypeData && info->cch > 0) {
      const UINT n = std::min(length, info->cch);
      std::copy(item->text.GetString(), item->text.GetString() + n, info->dwTypeData);
      info->dwTypeData[n] = 0;
    }
    info->cch = length;
  }
  return TRUE;
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPCMENUITEMINFO info, BOOL fByPos)
{
  MenuData* owner = nullptr;
  MenuItem* item =
      info ? platform::FindMenuItem(platform::MenuDataOf(m_hMenu), uItem, fByPos ? MF_BYPOSITION : 0, &owner) : nullptr;
  if (!item) return FALSE;
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !platform::MenuDataOf(info->hSubMenu)) return FALSE;
  const UINT typeBits = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) item->flags = (item->flags & ~typeBits) | (info->fType & typeBits);
  if (info->fMask & MIIM_TYPE) {
    if (info->fType & (MF_OWNERDRAW | MF_BITMAP)) item->data = reinterpret_cast<DWORD_PTR>(info->dwTypeData);
    else if (!(info->fType & MF_SEPARATOR)) item->text = info->dwTypeData ? CString(info->dwTypeData) : CString();
  }
  if (info->fMask & MIIM_STRING) item->text = info->dwTypeData ? CString(info->dwTypeData) : CString();
  if (info->fMask & MIIM_STATE) {
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE)) |
                  (info->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE));
    const int pos = (int)(item - owner->items.data());
    if (info->fState & MFS_DEFAULT) owner->defaultPos = pos;
    else if (owner->defaultPos == pos) owner->defaultPos = -1;
  }
  if (info->fMask & MIIM_SUBMENU) {
    if (info->hSubMenu) {
      item->sub = platform::MenuDataOf(info->hSubMenu)->shared_from_this();
      item->flags |= MF_POPUP;
      item->id = (UINT_PTR)-1;
    } else {
      item->sub.reset();
      item->flags &= ~MF_POPUP;
    }
  }
  if ((info->fMask & MIIM_ID) && !item->sub) item->id = info->wID;
  if (info->fMask & MIIM_CHECKMARKS) {
    item->checked = info->hbmpChecked;
    item->unchecked = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) item->data = info->dwItemData;
  return TRUE;
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data || !lpcmi) return FALSE;
  if (lpcmi->fMask & MIM_BACKGROUND) lpcmi->hbrBack = data->background;
  if (lpcmi->fMask & MIM_MENUDATA) lpcmi->dwMenuData = data->menuData;
  if (lpcmi->fMask & MIM_STYLE) lpcmi->dwStyle = data->style;
  if (lpcmi->fMask & MIM_MAXHEIGHT) lpcmi->cyMax = data->maxHeight;
  if (lpcmi->fMask & MIM_HELPID) lpcmi->dwContextHelpID = data->helpId;
  return TRUE;
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
  MenuData* data = platform::MenuDataOf(m_hMenu);
  if (!data || !lpcmi) return FALSE;
  if (lpcmi->fMask & MIM_BACKGROUND) data->background = lpcmi->hbrBack;
  if (lpcmi->fMask & MIM_MENUDATA) data->menuData = lpcmi->dwMenuData;
  if (lpcmi->fMask & MIM_STYLE) data->style = lpcmi->dwStyle;
  if (lpcmi->fMask & MIM_MAXHEIGHT) data->maxHeight = lpcmi->cyMax;
  if (lpcmi->fMask & MIM_HELPID) data->helpId = lpcmi->dwContextHelpID;
  return TRUE;
}
