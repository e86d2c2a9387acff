#pragma once
// CObserverMorvexLock: told by the main frame when its lock mode changes (containers take group id 0
// while it is off). Observers add and remove themselves at the frame (IIoViewMainFrame).
//
// UI thread.

#include "platform/core/WinTypes.h"

class CObserverMorvexLock
{
public:
  virtual ~CObserverMorvexLock() = default;
  virtual void OnMorvexLockChanged(BOOL bLocked) = 0;
};
