#include "controls/NoKeySpiritEdit.h"

#include "controls/KeyRoutingHook.h"

// The edit classes of the layer carry no run-time class of their own: the window's stands for them.
IMPLEMENT_DYNAMIC(CNoKeySpiritEdit, CWnd)

CNoKeySpiritEdit::~CNoKeySpiritEdit()
{
  ReleaseKeySpirit();
  if (m_hWnd) DestroyWindow();
}

void CNoKeySpiritEdit::ReleaseKeySpirit()
{
  if (!m_bHolding) return;
  m_bHolding = false;
  if (IKeyRoutingSwitch* routing = GetKeyRoutingSwitch()) routing->SetKeyRoutingOn(m_bOldRouting);
}

void CNoKeySpiritEdit::OnSetFocus(CWnd* pOldWnd)
{
  CEdit::OnSetFocus(pOldWnd);
  IKeyRoutingSwitch* routing = GetKeyRoutingSwitch();
  if (m_bHolding || !routing) return;
  m_bOldRouting = routing->IsKeyRoutingOn();
  routing->SetKeyRoutingOn(FALSE);
  m_bHolding = true;
}

void CNoKeySpiritEdit::OnKillFocus(CWnd* pNewWnd)
{
  CEdit::OnKillFocus(pNewWnd);
  ReleaseKeySpirit();
}

void CNoKeySpiritEdit::OnDestroy()
{
  ReleaseKeySpirit();
  CEdit::OnDestroy();
}
