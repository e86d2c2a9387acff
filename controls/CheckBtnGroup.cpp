/*
 * Keeps bare window pointers in insertion order and clears check marks through button messages, so
 * a button must be removed before its object dies.
 */
#include "controls/CheckBtnGroup.h"

#include <algorithm>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/Wnd.h"

void CCheckBtnGroup::Add(CWnd* pButton)
{
  if (pButton && std::find(m_buttons.begin(), m_buttons.end(), pButton) == m_buttons.end()) m_buttons.push_back(pButton);
}

void CCheckBtnGroup::Remove(CWnd* pButton) { m_buttons.erase(std::remove(m_buttons.begin(), m_buttons.end(), pButton), m_buttons.end()); }

int CCheckBtnGroup::UncheckOthers(CWnd* pButton)
{
  // Add refuses null, so a null pButton matches no entry and no button is spared.
  for (CWnd* button : m_buttons)
    if (button != pButton && button->SendMessage(BM_GETCHECK) == BST_CHECKED) button->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  return (int)m_buttons.size();
}
