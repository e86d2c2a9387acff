/*
 * Keeps one process-wide pointer to the switch, not owned; setting it returns the previous one for
 * restoring.
 */
#include "controls/KeyRoutingHook.h"

namespace {

IKeyRoutingSwitch* g_pKeyRoutingSwitch = nullptr;

}  // namespace

IKeyRoutingSwitch* GetKeyRoutingSwitch() { return g_pKeyRoutingSwitch; }

IKeyRoutingSwitch* SetKeyRoutingSwitch(IKeyRoutingSwitch* pSwitch)
{
  IKeyRoutingSwitch* old = g_pKeyRoutingSwitch;
  g_pKeyRoutingSwitch = pSwitch;
  return old;
}
