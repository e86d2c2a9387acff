#pragma once
// CNoKeySpiritEdit: an edit that keeps the program-wide keyboard wizard from opening by itself while the
// edit has the focus: on gaining the focus it switches the application's key routing off (remembering
// how it was), and gives the old value back (as on or off) when it loses the focus, when its window goes,
// when the object goes, or at once when RestoreKeyRouting (ReleaseKeySpirit) is called early. With the
// suppress-on-focus flag FALSE it turns routing on while focused instead. A second focus while it holds
// the switch changes nothing, so the focus moving between two such edits leaves routing off.
//
// Without a routing switch installed (no application object) nothing changes and the edit stays idle.
//
// Runs on the UI thread.

#include "platform/gui/Edit.h"

class CNoKeySpiritEdit : public CEdit
{
  DECLARE_DYNAMIC(CNoKeySpiritEdit)

public:
  CNoKeySpiritEdit() = default;
  ~CNoKeySpiritEdit() override;

  // Suppress: remembers the switch and turns it off; otherwise turns it on. FALSE (nothing changed) when
  // no switch is installed.
  BOOL SuppressKeyRouting(bool bSuppress);
  // Puts the switch back as it was before this edit changed it (nothing when it is not held).
  void RestoreKeyRouting();
  void ReleaseKeySpirit() { RestoreKeyRouting(); }
  bool IsHoldingKeySpirit() const { return m_bActive; }
  bool GetSavedRouting() const { return m_bSavedRouting; }

  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnDestroy() override;

  // TRUE (the default): routing off while focused; FALSE: routing on while focused.
  bool m_bSuppressOnFocus = true;

private:
  bool m_bSavedRouting = true;
  bool m_bActive = false;
};
