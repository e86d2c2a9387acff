// CNewMenu: pop-up preparation, record synchronisation, language texts, mnemonics, removal, titles and
// the lookups of sub-menus and positions.
#include <algorithm>

#include "common/Language.h"
#include "controls/menu/NewMenu.h"
#include "controls/menu/NewMenuColors.h"
#include "controls/menu/NewMenuState.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/NonClient.h"

namespace {

CString ItemString(CMenu* menu, int pos)
{
  CString text;
  menu->GetMenuString((UINT)pos, text, MF_BYPOSITION);
  return text;
}

// Paints the area of a menu-bar item again (the hot rectangle grown by 10 to the right and bottom).
void RedrawBarItem(HWND hOwner, CRect rect)
{
  if (rect.IsRectEmpty()) return;
  rect.right += 10;
  rect.bottom += 10;
  if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(hOwner))) frame->RedrawMenuBarArea(rect);
}

}  // namespace

void CNewMenu::SyncItemData()
{
  SetAllUsedMarks(FALSE);
  std::vector<CNewMenuItemData*> list;
  UINT subIndex = 0;
  CLanguage* language = CLanguage::Instance();
  const int count = GetMenuItemCount();
  for (int pos = 0; pos < count; ++pos) {
    const UINT state = CMenu::GetMenuState((UINT)pos, MF_BYPOSITION);
    if (state == (UINT)-1) break;
    CNewMenuItemData* data = nullptr;
    if (state & MF_POPUP) {
      CMenu* sub = CMenu::GetSubMenu(pos);
      const UINT_PTR handle = sub ? (UINT_PTR)(uintptr_t)sub->m_hMenu : 0;
      data = FindUnusedItemData(handle);
      const CString string = ItemString(this, pos);
      const CString text = language->GetMenuText(SubMenuKey(subIndex++), string);
      if (!data) {
        // The state's high byte is the sub-menu's item count, not flags: only the low byte is kept. Taken as
        // flags it would corrupt the item (16 items make it the default item, 64 right-justify it).
        data = CreateItemRecord((UINT)pos, (state & 0xFF) | MF_POPUP | MF_OWNERDRAW | MF_BYPOSITION, handle, text);
        if (text != string) PutOwnerDrawItem((UINT)pos, data, handle, TRUE);
      } else if (!text.IsEmpty()) {
        data->m_Text = text;
      }
      if (CNewMenu* subMenu = NewMenuOf(reinterpret_cast<HMENU>(handle))) subMenu->m_ParentMenu = m_hMenu;
    } else if (state & MF_BITMAP) {
      const UINT id = GetMenuItemID(pos);
      data = FindUnusedItemData(id);
      if (!data) {
        data = new CNewMenuItemData;
        data->m_MenuFlags = state;
        data->m_CommandId = id;
      }
    } else if (state & MF_SEPARATOR) {
      const UINT flags = state | MF_OWNERDRAW | MF_BYPOSITION;
      data = FindUnusedItemData(0);
      if (data) {
        data->m_MenuFlags = flags;
        CMenu::ModifyMenu((UINT)pos, flags, 0, reinterpret_cast<LPCTSTR>(data));
      } else {
        data = CreateItemRecord((UINT)pos, flags, 0, L"");
      }
    } else {
      const UINT id = GetMenuItemID(pos);
      const UINT flags = state | MF_OWNERDRAW | MF_BYPOSITION;
      const CString string = ItemString(this, pos);
      const CString text = language->GetMenuText(CString::Formatted(L"%d", (int)id), string);
      data = FindUnusedItemData(id);
      if (data) {
        data->m_MenuFlags = flags;
        if (!text.IsEmpty()) data->m_Text = text;
        PutOwnerDrawItem((UINT)pos, data, id, data->m_Text != string);
      } else {
        data = CreateItemRecord((UINT)pos, flags, id, text);
        if (text != string) PutOwnerDrawItem((UINT)pos, data, id, TRUE);
      }
    }
    list.push_back(data);
  }
  DeleteUnusedItemData();
  m_ItemDataList = std::move(list);
}

void CNewMenu::TranslateMenu(HMENU hMenu, const CString& prefix, BOOL bRecurse)
{
  const HMENU target = hMenu ? hMenu : m_hMenu;
  CNewMenu* menu = NewMenuOf(target);
  if (!menu) return;
  const CString key = prefix.IsEmpty() ? menu->m_MenuName : prefix;
  CLanguage* language = CLanguage::Instance();
  UINT subIndex = 0;
  for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
    MENUITEMINFO info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!menu->CMenu::GetMenuItemInfo((UINT)pos, &info, TRUE) || !info.wID) continue;
    const CString itemKey =
        info.hSubMenu ? CString::Formatted(L"%s|%u", key, subIndex++) : CString::Formatted(L"%u", info.wID);
    CNewMenuItemData* data = menu->FindItemDataByPointer(reinterpret_cast<CNewMenuItemData*>(info.dwItemData));
    const CString current = data ? data->m_Text : ItemString(menu, pos).Left(260);
    const CString answer = language->GetMenuText(itemKey, current);
    if (!answer.IsEmpty() && answer.CompareNoCase(current) != 0) {
      language->SetMenuItemText(target, (UINT)pos, answer, TRUE);
      if (data) {
        data->m_Text = answer;
        menu->PutOwnerDrawItem((UINT)pos, data, info.wID, FALSE);
      }
    }
    if (info.hSubMenu && bRecurse) TranslateMenu(info.hSubMenu, itemKey, TRUE);
  }
}

void CNewMenu::PreparePopupMenu(CWnd* pOwner, CMenu* pPopup, UINT, BOOL)
{
  NewMenuState().pendingPopup = pPopup ? pPopup->m_hMenu : nullptr;
  auto* popup = dynamic_cast<CNewMenu*>(pPopup);
  if (!popup) return;
  popup->m_OwnerWnd = pOwner ? pOwner->m_hWnd : nullptr;
  popup->OnPopupOpening();
  CNewMenu* parent = NewMenuOf(popup->m_ParentMenu);
  if (!parent) return;
  if (++parent->m_OpenPopupCount == 1 && !parent->m_IsPopup) RedrawBarItem(popup->m_OwnerWnd, parent->m_HotItemRect);
}

BOOL CNewMenu::OnPopupOpening()
{
  m_IsPopup = 1;
  SyncItemData();
  // While the pop-up shows, restore, close and minimise carry private neighbours of their ids: the system
  // command ignores the low four bits, and the glyph is taken from the id without them.
  if (GetWinVersion() >= 7) {
    SwapCommandId(SC_RESTORE, SC_RESTORE + 1);
    SwapCommandId(SC_CLOSE, SC_CLOSE + 1);
    SwapCommandId(SC_MINIMIZE, SC_MINIMIZE + 1);
  }
  return TRUE;
}

BOOL CNewMenu::OnPopupClosing()
{
  if (GetWinVersion() >= 7) {
    if (SwapCommandId(SC_CLOSE + 1, SC_CLOSE))
      if (CWnd* owner = m_OwnerWnd && ::IsWindow(m_OwnerWnd) ? CWnd::FromHandle(m_OwnerWnd) : nullptr)
        owner->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    SwapCommandId(SC_RESTORE + 1, SC_RESTORE);
    SwapCommandId(SC_MINIMIZE + 1, SC_MINIMIZE);
  }
  CNewMenu* parent = NewMenuOf(m_ParentMenu);
  if (!parent) return FALSE;
  if (parent->m_OpenPopupCount > 0) --parent->m_OpenPopupCount;
  if (parent->m_IsPopup) return FALSE;
  parent->m_OpenPopupCount = 0;
  RedrawBarItem(m_OwnerWnd, parent->m_HotItemRect);
  return TRUE;
}

LRESULT CNewMenu::FindMnemonicItem(UINT nChar, UINT, CMenu* pMenu)
{
  auto* menu = dynamic_cast<CNewMenu*>(pMenu);
  if (!menu) return 0;
  CString key;
  key.Format(L"&%c", (wchar_t)nChar);
  key.MakeLower();
  if (menu->GetMenuItemCount() != (int)menu->m_ItemDataList.size()) menu->SyncItemData();
  for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
    CString text;
    if (!menu->GetMenuText((UINT)pos, text, MF_BYPOSITION)) continue;
    text.MakeLower();
    if (text.Find(key) >= 0) return MAKELRESULT(pos, MNC_EXECUTE);
  }
  return 0;
}

BOOL CNewMenu::SwapCommandId(UINT_PTR nOldId, UINT_PTR nNewId)
{
  int pos = -1;
  CNewMenu* menu = FindMenuOfCommand(nOldId, pos);
  if (!menu || (size_t)pos >= menu->m_ItemDataList.size()) return FALSE;
  CNewMenuItemData* data = menu->m_ItemDataList[(size_t)pos];
  data->m_CommandId = (UINT)nNewId;
  menu->CMenu::ModifyMenu((UINT)pos, data->m_MenuFlags | MF_OWNERDRAW | MF_BYPOSITION, nNewId,
                          reinterpret_cast<LPCTSTR>(data));
  return TRUE;
}

namespace {

void EraseRecord(std::vector<CNewMenuItemData*>& list, size_t index)
{
  delete list[index];
  list.erase(list.begin() + (long)index);
}

}  // namespace

BOOL CNewMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nPosition, pos);
    return menu ? menu->RemoveMenu((UINT)pos, MF_BYPOSITION) : CMenu::RemoveMenu(nPosition, nFlags);
  }
  const UINT state = CMenu::GetMenuState(nPosition, MF_BYPOSITION);
  if (state != (UINT)-1) {
    if ((state & MF_SEPARATOR) && !(state & MF_POPUP)) {
      if (nPosition < m_ItemDataList.size()) EraseRecord(m_ItemDataList, nPosition);
    } else if (state & MF_POPUP) {
      CMenu* sub = CMenu::GetSubMenu((int)nPosition);
      const HMENU handle = sub ? sub->m_hMenu : nullptr;
      m_SubMenuList.erase(std::remove(m_SubMenuList.begin(), m_SubMenuList.end(), handle), m_SubMenuList.end());
      for (size_t i = m_ItemDataList.size(); i-- > 0;) {
        if (m_ItemDataList[i]->m_CommandId == (UINT)(uintptr_t)handle) {
          EraseRecord(m_ItemDataList, i);
          break;
        }
      }
    } else {
      const UINT id = GetMenuItemID((int)nPosition);
      for (size_t i = 0; i < m_ItemDataList.size(); ++i) {
        if (m_ItemDataList[i]->m_CommandId == id) {
          EraseRecord(m_ItemDataList, i);
          break;
        }
      }
    }
  }
  return CMenu::RemoveMenu(nPosition, nFlags);
}

BOOL CNewMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nPosition, pos);
    return menu ? menu->DeleteMenu((UINT)pos, MF_BYPOSITION) : CMenu::DeleteMenu(nPosition, nFlags);
  }
  const UINT state = CMenu::GetMenuState(nPosition, MF_BYPOSITION);
  if (state != (UINT)-1 && (state & MF_POPUP)) {
    CMenu* sub = CMenu::GetSubMenu((int)nPosition);
    const HMENU handle = sub ? sub->m_hMenu : nullptr;
    const bool owned = std::find(m_SubMenuList.begin(), m_SubMenuList.end(), handle) != m_SubMenuList.end();
    m_SubMenuList.erase(std::remove(m_SubMenuList.begin(), m_SubMenuList.end(), handle), m_SubMenuList.end());
    for (size_t i = m_ItemDataList.size(); i-- > 0;) {
      if (m_ItemDataList[i]->m_CommandId == (UINT)(uintptr_t)handle) {
        EraseRecord(m_ItemDataList, i);
        break;
      }
    }
    if (owned) delete NewMenuOf(handle);
  } else if (state != (UINT)-1 && (state & MF_SEPARATOR)) {
    if (nPosition < m_ItemDataList.size()) EraseRecord(m_ItemDataList, nPosition);
  } else if (state != (UINT)-1) {
    // One forward pass over the records of the command: after a removal the pass goes on at the next index,
    // so the record that moved into the freed one (an adjacent item of the same command, which stays in the
    // menu) keeps its place. A record taken from an item that stays is made again by the next
    // synchronisation, before the pop-up shows.
    const UINT id = GetMenuItemID((int)nPosition);
    for (size_t i = 0; i < m_ItemDataList.size(); ++i)
      if (m_ItemDataList[i]->m_CommandId == id) EraseRecord(m_ItemDataList, i);
  }
  return CMenu::DeleteMenu(nPosition, nFlags);
}

BOOL CNewMenu::AppendMenu(UINT nFlags, UINT_PTR nID, LPCTSTR lpszText, int nIconIndex)
{
  return AppendODMenu(lpszText, nFlags, nID, nIconIndex);
}

BOOL CNewMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nID, LPCTSTR lpszText, int)
{
  return InsertODMenu(nPosition, lpszText, nFlags, nID, nullptr, -1);
}

CNewMenu* CNewMenu::AppendODPopupMenu(LPCTSTR lpszText)
{
  auto* sub = new CNewMenu(m_hMenu);
  sub->m_CheckImages = m_CheckImages;
  sub->m_CheckImagesShared = 1;
  sub->m_CheckSelBitmapId = m_CheckSelBitmapId;
  sub->m_CheckBitmapId = m_CheckBitmapId;
  sub->CreatePopupMenu();
  if (!AppendODMenu(lpszText, MF_POPUP, (UINT_PTR)(uintptr_t)sub->m_hMenu, nullptr, -1)) {
    delete sub;
    return nullptr;
  }
  m_SubMenuList.push_back(sub->m_hMenu);
  return sub;
}

CMenu* CNewMenu::GetSubMenuByText(const CString& text)
{
  for (int pos = 0; pos < GetMenuItemCount(); ++pos) {
    const CString itemText = (size_t)pos < m_ItemDataList.size() ? m_ItemDataList[(size_t)pos]->m_Text : ItemString(this, pos);
    if (itemText == text) return CMenu::GetSubMenu(pos);
  }
  return nullptr;
}

int CNewMenu::GetPositionOfCommand(UINT_PTR nID)
{
  for (int pos = 0; pos < GetMenuItemCount(); ++pos)
    if (GetMenuItemID(pos) == (UINT)nID) return pos;
  return -1;
}

CMenu* CNewMenu::GetSubMenuAt(int nPosition) { return CMenu::GetSubMenu(nPosition); }

CMenu* CNewMenu::GetSubMenuOfCommand(UINT_PTR nID)
{
  for (int pos = 0; pos < GetMenuItemCount(); ++pos) {
    MENUITEMINFO info;
    info.fMask = MIIM_ID;
    if (CMenu::GetMenuItemInfo((UINT)pos, &info, TRUE) && info.wID == (UINT)nID) return CMenu::GetSubMenu(pos);
  }
  return nullptr;
}

int CNewMenu::RemoveItemNearText(const CString& text, int nKind)
{
  bool hasCommand = false;
  for (int pos = 0; pos < GetMenuItemCount(); ++pos) hasCommand = hasCommand || !CMenu::GetSubMenu(pos);
  int found = -1;
  for (size_t i = 0; hasCommand && found < 0 && i < m_ItemDataList.size(); ++i)
    if (m_ItemDataList[i]->m_Text == text) found = (int)i;
  if (found < 0) return -1;
  switch (nKind) {
    case 0: RemoveMenu((UINT)found, MF_BYPOSITION); break;
    case 1: RemoveMenu((UINT)(found - 1), MF_BYPOSITION); break;
    case 2: RemoveMenu((UINT)(found + 1), MF_BYPOSITION); break;
    case 3:
      RemoveMenu((UINT)(found + 1), MF_BYPOSITION);
      RemoveMenu((UINT)(found - 1), MF_BYPOSITION);
      break;
    default: break;
  }
  return found;
}

BOOL CNewMenu::SetMenuTitle(LPCTSTR lpszTitle, UINT nTitleFlags)
{
  if (!IsMenu(m_hMenu)) return FALSE;
  if (GetMenuItemCount() != (int)m_ItemDataList.size()) SyncItemData();
  if (m_ItemDataList.empty() || !(m_ItemDataList[0]->m_MenuFlags & MF_SEPARATOR))
    InsertMenu(0, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr, -1);
  if (m_ItemDataList.empty() || !(m_ItemDataList[0]->m_MenuFlags & MF_SEPARATOR)) return FALSE;
  m_ItemDataList[0]->m_Text = lpszTitle ? lpszTitle : L"";
  m_ItemDataList[0]->m_TitleFlags = nTitleFlags | TF_CAPTION;
  if (m_ItemDataList.size() < 2) return FALSE;
  CNewMenuItemData* second = m_ItemDataList[1];
  const bool vertical = (nTitleFlags & TF_VERTICAL) != 0;
  const bool breaks = (second->m_MenuFlags & MF_MENUBREAK) != 0;
  if (vertical == breaks) return TRUE;
  if (vertical) second->m_MenuFlags |= MF_MENUBREAK;
  else second->m_MenuFlags &= ~MF_MENUBREAK;
  CMenu::ModifyMenu(1, second->m_MenuFlags | MF_OWNERDRAW | MF_BYPOSITION, second->m_CommandId,
                    reinterpret_cast<LPCTSTR>(second));
  return TRUE;
}

BOOL CNewMenu::RemoveMenuTitle()
{
  if (m_ItemDataList.empty() || !(m_ItemDataList[0]->m_MenuFlags & MF_SEPARATOR) ||
      !(m_ItemDataList[0]->m_TitleFlags & TF_CAPTION))
    return FALSE;
  if (m_ItemDataList.size() > 1 && (m_ItemDataList[1]->m_MenuFlags & MF_MENUBREAK)) {
    CNewMenuItemData* second = m_ItemDataList[1];
    second->m_MenuFlags &= ~MF_MENUBREAK;
    CMenu::ModifyMenu(1, second->m_MenuFlags | MF_OWNERDRAW | MF_BYPOSITION, second->m_CommandId,
                      reinterpret_cast<LPCTSTR>(second));
  }
  RemoveMenu(0, MF_BYPOSITION);
  return TRUE;
}

BOOL CNewMenu::SetMenuText(UINT nItem, LPCTSTR lpszText, UINT nFlags)
{
  if (!(nFlags & MF_BYPOSITION)) {
    int pos = -1;
    CNewMenu* menu = FindMenuOfCommand(nItem, pos);
    return menu ? menu->SetMenuText((UINT)pos, lpszText, MF_BYPOSITION) : FALSE;
  }
  if (nItem >= m_ItemDataList.size()) return FALSE;
  CNewMenuItemData* data = m_ItemDataList[nItem];
  data->m_Text = lpszText ? lpszText : L"";
  MENUITEMINFO info;
  info.fMask = MIIM_ID;
  CMenu::GetMenuItemInfo(nItem, &info, TRUE);
  return PutOwnerDrawItem(nItem, data, info.wID, TRUE);
}

COLORREF CNewMenu::SetMaskColor(COLORREF color) { return std::exchange(m_MaskColor, color); }

COLORREF CNewMenu::GetMaskColor() const { return m_MaskColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : m_MaskColor; }
