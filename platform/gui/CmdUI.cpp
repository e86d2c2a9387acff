/*
 * Refreshes a menu's command items through one CCmdUI each. The CCmdUI starts from the item's
 * present state, the callback changes it, and only the parts marked as changed are written back,
 * by position. Sub-menus are walked recursively with the same callbacks.
 */
#include "platform/gui/CmdUI.h"

#include "platform/gui/Menu.h"

namespace platform {

void UpdateMenuItems(CMenu* pMenu, const std::function<BOOL(CCmdUI*)>& update,
                     const std::function<bool(UINT)>& disableUnhandled)
{
  if (!pMenu) return;
  const int count = pMenu->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT id = pMenu->GetMenuItemID(i);
    // Separators have id 0.
    if (id == 0) continue;
    if (id == (UINT)-1) {
      UpdateMenuItems(pMenu->GetSubMenu(i), update, disableUnhandled);
      continue;
    }
    const UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
    CString text;
    pMenu->GetMenuString(i, text, MF_BYPOSITION);
    CCmdUI ui(id, (state & (MF_GRAYED | MF_DISABLED)) ? FALSE : TRUE, (state & MF_CHECKED) ? TRUE : FALSE, text);
    ui.m_pMenu = pMenu;
    ui.m_nIndex = (UINT)i;
    ui.m_nIndexMax = (UINT)count;
    if (!update || !update(&ui)) {
      if (disableUnhandled && disableUnhandled(id)) pMenu->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
      continue;
    }
    if (ui.m_bEnableChanged) pMenu->EnableMenuItem(i, MF_BYPOSITION | (ui.m_bEnabled ? MF_ENABLED : MF_GRAYED));
    if (ui.m_bCheckChanged) pMenu->CheckMenuItem(i, MF_BYPOSITION | (ui.m_nCheck ? MF_CHECKED : MF_UNCHECKED));
    if (ui.m_bTextChanged) {
      // Read again, since the enable and check calls above may have changed the state, and
      // ModifyMenu sets the flags anew.
      const UINT keep = pMenu->GetMenuState(i, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
      pMenu->ModifyMenu(i, MF_BYPOSITION | MF_STRING | keep, id, ui.m_strText);
    }
  }
}

}  // namespace platform
