#pragma once
// The application's key-routing switch, as the controls see it: while it is on, what the user types in
// the program's windows may open the main frame's keyboard wizard. Edits with a wizard of their own
// (CNoKeySpiritEdit and its kin, the grids' in-place edits) switch it off while they have the focus. The
// application installs its switch; controls/ never includes app/. Without one installed the controls
// leave routing alone.
//
// UI thread.

#include "platform/core/WinTypes.h"

class IKeyRoutingSwitch
{
public:
  virtual ~IKeyRoutingSwitch() = default;
  virtual BOOL IsKeyRoutingOn() const = 0;
  virtual void SetKeyRoutingOn(BOOL bOn) = 0;
};

// The installed switch, or null.
IKeyRoutingSwitch* GetKeyRoutingSwitch();
// Installs the switch (null removes it); returns the one installed before.
IKeyRoutingSwitch* SetKeyRoutingSwitch(IKeyRoutingSwitch* pSwitch);
