#include "platform/gui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <unordered_set>
#include <vector>

#include "platform/gui/QtBridge.h"

namespace platform {

struct MenuItem
{
  UINT flags = 0;
  UINT_PTR id = 0;
  CString text;
  std::shared_ptr<MenuData> sub;
};

struct MenuData : std::enable_shared_from_this<MenuData>
{
  std::vector<MenuItem> items;
  bool popup = true;
  int defaultPos = -1;
  std::unique_ptr<CMenu> wrapper;  // handed out by FromHandle and GetSubMenu
  ~MenuData();
};

}  // namespace platform

namespace {

using platform::MenuData;
using platform::MenuItem;

std::unordered_set<const MenuData*>& LiveMenus()
{
  static auto* live = new std::unordered_set<const MenuData*>;
  return *live;
}

platform::PopupMenuHook& Hook()
{
  static auto* hook = new platform::PopupMenuHook;
  return *hook;
}

MenuData* DataOf(HMENU h)
{
  auto* data = static_cast<MenuData*>(h);
  return data && LiveMenus().count(data) ? data : nullptr;
}

// The item addressed by position or command id (searched through sub-menus), with its menu.
MenuItem* FindItem(MenuData* menu, UINT position, UINT flags)
{
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return position < menu->items.size() ? &menu->items[position] : nullptr;
  for (MenuItem& item : menu->items) {
    if (!item.sub && !(item.flags & MF_SEPARATOR) && item.id == position) return &item;
    if (item.sub)
      if (MenuItem* found = FindItem(item.sub.get(), position, flags)) return found;
  }
  return nullptr;
}

bool MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, MenuItem* out)
{
  out->flags = nFlags;
  out->text = lpszNewItem ? lpszNewItem : L"";
  if (nFlags & MF_POPUP) {
    MenuData* sub = DataOf(reinterpret_cast<HMENU>(nIDNewItem));
    if (!sub) return false;
    out->sub = sub->shared_from_this();
    out->id = (UINT_PTR)-1;
  } else {
    out->id = nIDNewItem;
  }
  return true;
}

void FillQMenu(QMenu* qmenu, const MenuData& data)
{
  for (size_t i = 0; i < data.items.size(); ++i) {
    const MenuItem& item = data.items[i];
    if (item.flags & MF_SEPARATOR) {
      qmenu->addSeparator();
      continue;
    }
    const QString text = platform::ToQString(item.text);
    QAction* action = nullptr;
    if (item.sub) {
      QMenu* sub = qmenu->addMenu(text);
      FillQMenu(sub, *item.sub);
      action = sub->menuAction();
    } else {
      action = qmenu->addAction(text);
      action->setData(QVariant::fromValue<qulonglong>(item.id));
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    if ((int)i == data.defaultPos) qmenu->setDefaultAction(action);
  }
}

}  // namespace

platform::MenuData::~MenuData() { LiveMenus().erase(this); }

namespace platform {

void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

QMenu* BuildQMenu(const CMenu& menu, QWidget* parent)
{
  auto* qmenu = new QMenu(parent);
  if (menu.Data()) FillQMenu(qmenu, *menu.Data());
  return qmenu;
}

}  // namespace platform

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

CMenu* CMenu::FromHandle(HMENU hMenu)
{
  MenuData* data = DataOf(hMenu);
  if (!data) return nullptr;
  if (!data->wrapper) {
    data->wrapper = std::make_unique<CMenu>();
    // The wrapper refers to the menu without holding it (the menu owns the wrapper).
    data->wrapper->m_data = std::shared_ptr<MenuData>(std::shared_ptr<MenuData>(), data);
    data->wrapper->m_hMenu = hMenu;
  }
  return data->wrapper.get();
}

BOOL CMenu::CreateMenu()
{
  if (!CreatePopupMenu()) return FALSE;
  m_data->popup = false;
  return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
  if (m_hMenu) return FALSE;
  m_data = std::make_shared<MenuData>();
  LiveMenus().insert(m_data.get());
  m_hMenu = static_cast<HMENU>(m_data.get());
  return TRUE;
}

BOOL CMenu::DestroyMenu()
{
  if (!m_hMenu) return FALSE;
  m_data.reset();
  m_hMenu = nullptr;
  return TRUE;
}

HMENU CMenu::Detach()
{
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  m_data.reset();
  return h;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuData* data = DataOf(m_hMenu);
  if (!data) return FALSE;
  MenuItem item;
  if (!MakeItem(nFlags, nIDNewItem, lpszNewItem, &item)) return FALSE;
  data->items.push_back(std::move(item));
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuData* data = DataOf(m_hMenu);
  if (!data) return FALSE;
  MenuItem item;
  if (!MakeItem(nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem, &item)) return FALSE;
  size_t index = data->items.size();
  if (nFlags & MF_BYPOSITION) {
    index = std::min<size_t>(nPosition, data->items.size());
  } else {
    for (size_t i = 0; i < data->items.size(); ++i)
      if (!data->items[i].sub && data->items[i].id == nPosition) index = i;
  }
  data->items.insert(data->items.begin() + (long)index, std::move(item));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
  MenuItem* item = FindItem(DataOf(m_hMenu), nPosition, nFlags);
  if (!item) return FALSE;
  MenuItem changed;
  if (!MakeItem(nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem, &changed)) return FALSE;
  *item = std::move(changed);
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
  MenuData* data = DataOf(m_hMenu);
  if (!data) return FALSE;
  for (size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& item = data->items[i];
    const bool match = (nFlags & MF_BYPOSITION) ? i == nPosition : (!item.sub && item.id == nPosition);
    if (match) {
      data->items.erase(data->items.begin() + (long)i);
      return TRUE;
    }
  }
  return FALSE;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
  MenuItem* item = FindItem(DataOf(m_hMenu), nIDCheckItem, nCheck);
  if (!item) return (UINT)-1;
  const UINT previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
  return previous;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
  MenuItem* item = FindItem(DataOf(m_hMenu), nIDEnableItem, nEnable);
  if (!item) return (UINT)-1;
  const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
  MenuData* data = DataOf(m_hMenu);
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
  MenuItem* item = FindItem(DataOf(m_hMenu), nID, nFlags);
  if (!item) return (UINT)-1;
  UINT state = item->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
  if (item->sub) state |= (UINT)item->sub->items.size() << 8;
  return state;
}

int CMenu::GetMenuItemCount() const
{
  MenuData* data = DataOf(m_hMenu);
  return data ? (int)data->items.size() : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
  MenuData* data = DataOf(m_hMenu);
  if (!data || nPos < 0 || (size_t)nPos >= data->items.size()) return (UINT)-1;
  const MenuItem& item = data->items[(size_t)nPos];
  if (item.sub) return (UINT)-1;
  if (item.flags & MF_SEPARATOR) return 0;
  return (UINT)item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
  MenuItem* item = FindItem(DataOf(m_hMenu), nIDItem, nFlags);
  rString = item ? item->text : CString();
  return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
  MenuData* data = DataOf(m_hMenu);
  if (!data || nPos < 0 || (size_t)nPos >= data->items.size()) return nullptr;
  const auto& sub = data->items[(size_t)nPos].sub;
  return sub ? FromHandle(static_cast<HMENU>(sub.get())) : nullptr;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
  MenuData* data = DataOf(m_hMenu);
  if (!data) return FALSE;
  if (fByPos) {
    data->defaultPos = uItem < data->items.size() ? (int)uItem : -1;
    return TRUE;
  }
  for (size_t i = 0; i < data->items.size(); ++i)
    if (!data->items[i].sub && data->items[i].id == uItem) data->defaultPos = (int)i;
  return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
  if (!DataOf(m_hMenu)) return FALSE;
  // Keeps the menu alive while it is shown, whatever the owner does meanwhile.
  const std::shared_ptr<MenuData> keep = m_data ? m_data->shared_from_this() : nullptr;
  const HWND owner = pWnd ? pWnd->m_hWnd : nullptr;
  if (owner && !(nFlags & TPM_NONOTIFY)) ::SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)m_hMenu, 0);
  UINT chosen = 0;
  if (Hook()) {
    chosen = Hook()(*this, x, y);
  } else {
    std::unique_ptr<QMenu> qmenu(platform::BuildQMenu(*this, pWnd ? pWnd->GetWidget() : nullptr));
    QPoint at(x, y);
    const QSize size = qmenu->sizeHint();
    if (nFlags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (nFlags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    if (nFlags & TPM_BOTTOMALIGN) at.ry() -= size.height();
    else if (nFlags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
    if (QAction* action = qmenu->exec(at)) chosen = (UINT)action->data().toULongLong();
  }
  if (nFlags & TPM_RETURNCMD) return (BOOL)chosen;
  if (chosen && owner) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM((WORD)chosen, 0), 0);
  return TRUE;
}
