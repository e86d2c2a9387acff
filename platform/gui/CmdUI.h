#pragma once
// CCmdUI: the state a command's update handler gives a menu item or a tool-bar button before it is shown
// (enabled, checked, text). The frame asks its update handlers with one CCmdUI per command id and applies
// what they set; a handler that sets nothing leaves the item as it was.
//
// UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMenu;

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

  UINT m_nID = 0;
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
