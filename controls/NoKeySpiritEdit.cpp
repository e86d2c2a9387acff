/*
 * Borrows the shared routing switch between focus gain and the first of focus loss, window
 * destruction or object destruction. m_bActive marks the loan, so later restores do nothing.
 */
#include "controls/NoKeySpiritEdit.h"

#include "controls/KeyRoutingHook.h"

// The edit classes of the layer carry no run-time class of their own: the window's stands for them.
IMPLEMENT_DYNAMIC(CNoKeySpiritEdit, CWnd)

CNoKeySpiritEdit::~CNoKeySpiritEdit()
{
  RestoreKeyRouting();
  if (m_hWnd) DestroyWindow();
}

BOOL CNoKeySpiritEdit::SuppressKeyRouting(bool bSuppress)
{
  IKeyRoutingSwitch* routing = GetKeyRoutingSwitch();
  if (!routing) return FALSE;
  if (bSuppress) m_bSavedRouting = routing->IsKeyRoutingOn() != FALSE;
  routing->SetKeyRoutingOn(bSuppress ? 0 : 1);
  return TRUE;
}

void CNoKeySpiritEdit::RestoreKeyRouting()
{
  if (!m_bActive) return;
  // A saved TRUE becomes SuppressKeyRouting(false), which turns routing on. If no switch is
  // installed any more, the call fails and m_bActive stays set.
  m_bActive = !SuppressKeyRouting(!m_bSavedRouting);
}

void CNoKeySpiritEdit::OnSetFocus(CWnd* pOldWnd)
{
  if (!m_bActive) m_bActive = SuppressKeyRouting(m_bSuppressOnFocus) != FALSE;
  CEdit::OnSetFocus(pOldWnd);
}

void CNoKeySpiritEdit::OnKillFocus(CWnd* pNewWnd)
{
  RestoreKeyRouting();
  CEdit::OnKillFocus(pNewWnd);
}

void CNoKeySpiritEdit::OnDestroy()
{
  RestoreKeyRouting();
  CEdit::OnDestroy();
}
