#pragma once
// IKeyboardWizardHost: the keyboard wizard as the edits and tool bars that feed it see it. The main frame owns
// the one wizard and answers these; it registers itself as the host together with its view frame
// (SetIoViewMainFrame), so controls reach the wizard without knowing the frame. Without a host an edit opens
// no wizard. An operation of a host that has no wizard answers "nothing": null, no change.
//
// UI thread only.

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CHotKey;
class CWnd;

// The open keyboard wizard as its owners steer it (the wizard dialog implements it).
class IKeyboardWizard
{
public:
  virtual ~IKeyboardWizard() = default;
  // The wizard's window.
  virtual CWnd* GetWizardWnd() = 0;
  // The typed text; the wizard matches its list again.
  virtual void SetInputText(const CString& StrText) = 0;
  // One row up (TRUE, not above the first) or down.
  virtual void MoveSelection(BOOL bUp) = 0;
  // It is (or is not) about to be closed by the edit it was opened under.
  virtual void SetClosing(BOOL bClosing) = 0;
  // It was opened under a bound edit.
  virtual void SetEditBound(BOOL bBound) = 0;
  // It stands above the edit it serves (its placement's bottom on the edit's top): it is as tall as its lines
  // need, up to its placement's height, with its bottom kept on the edit, and it hides while nothing
  // matches, so no empty box covers the fields above the edit.
  virtual void SetAboveEdit(BOOL bAbove) {}
  // Enter typed where the focus is: the input as a command shortcut or seat number, else the selected line.
  virtual void OnEnterKey() {}
};

// The standard size of the keyboard wizard: at least this wide, this high.
const int KEYBOARD_WIZARD_MIN_WIDTH = 152;
const int KEYBOARD_WIZARD_HEIGHT = 200;

// The message with the wizard's choice (a heap CHotKey in wParam, deleted by the final receiver) and
// the one it posts its owner when it closes.
const UINT UM_KEYBOARD_WIZARD_CHOICE = 0x500;
const UINT UM_KEYBOARD_WIZARD_CLOSED = 0x537;

class IKeyboardWizardHost
{
public:
  virtual ~IKeyboardWizardHost() = default;
  // The receiver of the keyboard wizard's choice (null: the frame itself) with its mode.
  virtual void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) {}
  virtual CWnd* GetKeyboardWizardOwner() { return nullptr; }
  // While locked, the owner stays whoever set it (a dialog that takes merchandise from the wizard).
  virtual void LockKeyboardWizardOwner(BOOL bLock) {}
  // Closes an open keyboard wizard and opens a new one at a screen rectangle (shown without activation)
  // for an owner (null: the frame) and mode; pKeyData may preset its choice.
  virtual void ShowKeyboardWizard(const RECT& rcPlacement, const CHotKey* pKeyData, CWnd* pOwner, int iMode) {}
  // The open keyboard wizard, or null.
  virtual IKeyboardWizard* GetKeyboardWizard() { return nullptr; }
};

// The registered host, or null (before the main frame's window exists and after it is gone).
IKeyboardWizardHost* GetKeyboardWizardHost();
void SetKeyboardWizardHost(IKeyboardWizardHost* pHost);
