#pragma once
// CCheckStatic: a frame with a check box in its caption that enables or disables the controls inside the
// frame. Init (once the dialog's controls exist) turns the frame's caption into the check box (control id
// 1691, checked) and collects the dialog's tab-stop controls. Checking or clearing the box enables or
// disables either the controls listed with AddControl, or, when none are listed, every collected control
// that lies wholly inside the frame (both corners strictly inside: a control reaching exactly to the
// frame's bottom-right corner counts as outside).
//
// Runs on the UI thread.

#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/Static.h"

class CCheckStatic : public CStatic
{
public:
  static const UINT CHECK_BOX_ID = 1691;

  CCheckStatic() = default;
  ~CCheckStatic() override;

  void Init();
  // Returns the number of listed controls.
  int AddControl(int iCtrlId);
  void ClearControls() { m_aListed.clear(); }
  void SetCheck(int iState);
  int GetCheck() const { return m_checkBox.m_hWnd ? m_checkBox.GetCheck() : 0; }

  CButton& GetCheckBox() { return m_checkBox; }
  const std::vector<int>& GetCollectedControls() const { return m_aCollected; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void EnableControls(int iState);

  CButton m_checkBox;
  CRect m_rectFrame;
  std::vector<int> m_aListed;
  std::vector<int> m_aCollected;
};
