#include "ioview/KeyboardWizardOverEdit.h"

#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Edit.h"

void ShowKeyboardWizardOverEdit(CWnd* pOwner, CEdit& edit)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  if (!frame->GetKeyboardWizard()) {
    CRect rc;
    edit.GetWindowRect(&rc);
    // Just above the edit: from its bottom less the wizard's height up to its top.
    const CRect placement(rc.left, rc.bottom - KEYBOARD_WIZARD_HEIGHT, rc.right, rc.top);
    frame->ShowKeyboardWizard(placement, nullptr, pOwner, 0);
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetEditBound(TRUE);
      wizard->SetClosing(FALSE);
    }
  }
  if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
    CString text;
    edit.GetWindowText(text);
    wizard->SetInputText(text);
  }
  edit.SetFocus();
}
