#pragma once
// CNoKeySpiritEdit: an edit that keeps the program-wide keyboard wizard from opening by itself while the
// edit has the focus: on gaining the focus it switches the application's key routing off (remembering
// how it was), and gives the old value back when it loses the focus, when its window goes, or at once
// when ReleaseKeySpirit is called early.
//
// Runs on the UI thread.

#include "platform/gui/Edit.h"

class CNoKeySpiritEdit : public CEdit
{
  DECLARE_DYNAMIC(CNoKeySpiritEdit)

public:
  CNoKeySpiritEdit() = default;
  ~CNoKeySpiritEdit() override;

  // Gives the routing switch back now (nothing when it is not held).
  void ReleaseKeySpirit();
  bool IsHoldingKeySpirit() const { return m_bHolding; }

  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnDestroy() override;

private:
  bool m_bHolding = false;
  BOOL m_bOldRouting = TRUE;
};
