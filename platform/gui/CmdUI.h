#pragma once
// CCmdUI: the state a command's update handler gives a menu item or a tool-bar button before it is shown
// (enabled, checked, text). The frame asks its update handlers with one CCmdUI per command id and applies
// what they set; a handler that sets nothing leaves the item as it was. A tool bar updates its buttons at
// idle time with a CCmdUI of its own (derived, overriding Enable, SetCheck and SetText to set the button)
// and DoUpdate for each button.
//
// UI thread.

#include <functional>

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMenu;
class CFrameWnd;

class CCmdUI
{
public:
  CCmdUI() = default;
  CCmdUI(UINT id, BOOL enabled, BOOL checked, const CString& text)
      : m_nID(id), m_bEnabled(enabled), m_nCheck(checked ? 1 : 0), m_strText(text)
  {
  }
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE)
  {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  virtual void SetCheck(int nCheck = 1)
  {
    m_nCheck = nCheck;
    m_bCheckChanged = TRUE;
  }
  virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
  virtual void SetText(LPCTSTR lpszText)
  {
    m_strText = lpszText ? lpszText : L"";
    m_bTextChanged = TRUE;
  }

  // Asks the target frame's update handlers; with bDisableIfNoHndler, a command that neither an update
  // handler nor a command handler of the target knows is disabled. TRUE when an update handler ran.
  BOOL DoUpdate(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  // Index of the item (button) in its menu or bar, and the number of items.
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  // The menu that holds the item (null for a tool-bar button).
  CMenu* m_pMenu = nullptr;
  // The tool-bar control that asks (null for a menu item).
  void* m_pOther = nullptr;

  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  CString m_strText;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bCheckChanged = FALSE;
  BOOL m_bTextChanged = FALSE;
};

namespace platform {

// Asks update with one CCmdUI for every command item of the menu (sub-menus included) and writes what it set
// (enabled, checked, text) back into the menu. An item for which update returns FALSE keeps its state, unless
// disableUnhandled (when given) says for its id that it is to be disabled.
void UpdateMenuItems(CMenu* pMenu, const std::function<BOOL(CCmdUI*)>& update,
                     const std::function<bool(UINT)>& disableUnhandled = {});

}  // namespace platform
