#pragma once
// CBindKeySpiritEdit: an entry field bound to the main frame's keyboard wizard. Typing opens the wizard
// just below the edit (at least 152 pixels wide, 200 high), the wizard filters on the edit's text, Up and
// Down move its selection, Enter is posted to it, and its choice (message 0x500 with a heap CHotKey,
// which the final receiver deletes) goes on to the edit's parent, as does its closing notice (0x537).
// The focus moving into the wizard keeps it open and bound; moving anywhere else closes it and gives the
// wizard back to the main frame. Gaining the focus selects the whole text.
//
// It reaches the wizard through its registered host (IKeyboardWizardHost, the main frame); without one it is a
// plain edit. Runs on the UI thread.

#include <memory>

#include "controls/NoKeySpiritEdit.h"

class IKeyboardWizard;

class CBindKeySpiritEdit : public CNoKeySpiritEdit
{
  DECLARE_DYNCREATE(CBindKeySpiritEdit)

public:
  // Posted to itself on gaining the focus: select all.
  static const UINT UM_SELECT_ALL = 0x5BA;

  CBindKeySpiritEdit();
  ~CBindKeySpiritEdit() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Opens the wizard below the edit when the frame has none open; with bPassText the text goes to it.
  void ShowKeyboardWizard(BOOL bPassText);
  // The edit's whole text to the open wizard.
  void PassTextToWizard();

private:
  struct FocusWatch;

  IKeyboardWizard* OpenWizard() const;
  // The focus went to w (null: to no window of ours).
  void OnFocusLost(CWnd* pNewWnd);
  LRESULT OnSelectAll(WPARAM, LPARAM);
  LRESULT OnWizardChoice(WPARAM wParam, LPARAM lParam);
  LRESULT OnWizardClosed(WPARAM wParam, LPARAM lParam);

  std::unique_ptr<FocusWatch> m_pFocusWatch;
};
