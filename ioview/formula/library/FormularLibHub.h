#pragma once
// What the formula library tells the data hub: formula-change notices for the views and the formula
// entries of the keyboard wizard's hot-key list. The application hands the library an implementation over
// its hub at start-up (the library sits below the hub); without one the library does nothing hub-related.
// Called on the UI thread, never while the library holds its lock.

#include "common/HotKey.h"
#include "platform/core/String.h"

class IFormularLibHub
{
public:
  virtual ~IFormularLibHub() = default;
  // Passes the code (1..9) and the name to every view.
  virtual void BroadcastFormulaChange(int code, const CString& name) = 0;
  virtual void RemoveHotKeysOfType(int type) = 0;
  virtual void AddHotKey(const CHotKey& hotKey) = 0;
};
