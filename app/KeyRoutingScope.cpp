/*
 * Connects the control library's key-routing switch to a flag on the application object, and lets
 * each scope count itself in and out there.
 */
#include "controls/KeyRoutingScope.h"

#include "app/TavrinApp.h"
#include "controls/KeyRoutingHook.h"

namespace {

// The flag of whichever application object is in charge (tests make their own).
class CAppKeyRoutingSwitch final : public IKeyRoutingSwitch
{
public:
  BOOL IsKeyRoutingOn() const override { return AfxGetTavrinApp()->m_bKeyRouting; }
  void SetKeyRoutingOn(BOOL bOn) override { AfxGetTavrinApp()->m_bKeyRouting = bOn; }
};

CAppKeyRoutingSwitch g_appKeyRoutingSwitch;

}  // namespace

void InstallKeyRoutingSwitch() { SetKeyRoutingSwitch(&g_appKeyRoutingSwitch); }

void CKeyRoutingScope::Acquire()
{
  // Repeated calls change nothing, so one scope adds itself once and a single Release balances it.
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
