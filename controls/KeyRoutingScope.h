#pragma once
// CKeyRoutingScope: held as a member by the dialogs in which typing a merchandise code should reach the
// keyboard wizard (choosing a stock block, managing user blocks). While at least one exists, the application
// routes typed characters to the main frame's code edit. Around a nested modal dialog the owner calls Release
// before it runs and Acquire after it. The scope counts once at most, so an unbalanced Release or a Release
// before destruction never takes the application's count below what the other scopes hold.
//
// Runs on the UI thread.

class CKeyRoutingScope
{
public:
  CKeyRoutingScope() { Acquire(); }
  ~CKeyRoutingScope() { Release(); }
  CKeyRoutingScope(const CKeyRoutingScope&) = delete;
  CKeyRoutingScope& operator=(const CKeyRoutingScope&) = delete;

  // Adds this scope to the application's count (nothing when it is counted already).
  void Acquire();
  // Takes this scope out of the count (nothing when it is not counted).
  void Release();
  bool IsHeld() const { return m_bHeld; }

private:
  bool m_bHeld = false;
};

// Installs the application's key-routing flag (CTavrinApp::m_bKeyRouting) as the switch the controls turn
// off while an edit with a wizard of its own has the focus (controls/KeyRoutingHook.h).
void InstallKeyRoutingSwitch();

// The name the block dialogs know it by.
typedef CKeyRoutingScope CKeyRoutingHolder;
