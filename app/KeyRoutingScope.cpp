#include "app/KeyRoutingScope.h"

#include "app/TavrinApp.h"

void CKeyRoutingScope::Acquire()
{
  if (m_bHeld) return;
  AfxGetTavrinApp()->AddKeyRoutingScope();
  m_bHeld = true;
}

void CKeyRoutingScope::Release()
{
  if (!m_bHeld) return;
  AfxGetTavrinApp()->RemoveKeyRoutingScope();
  m_bHeld = false;
}
