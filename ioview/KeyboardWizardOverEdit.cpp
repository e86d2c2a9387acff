#include "ioview/KeyboardWizardOverEdit.h"

#include <algorithm>

#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Edit.h"

void ShowKeyboardWizardOverEdit(CWnd* pOwner, CEdit& edit)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (!frame) return;
  if (!frame->GetKeyboardWizard()) {
    CRect rc;
    edit.GetWindowRect(&rc);
    // Just above the edit: from its bottom less the wizard's height up to its top, and at least as wide as
    // the wizard's standard width, so the names of a narrow edit's matches show.
    const CRect placement(rc.left, rc.bottom - KEYBOARD_WIZARD_HEIGHT,
                          std::max((int)rc.right, (int)rc.left + KEYBOARD_WIZARD_MIN_WIDTH), rc.top);
    frame->ShowKeyboardWizard(placement, nullptr, pOwner, 0);
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetEditBound(TRUE);
      wizard->SetClosing(FALSE);
      wizard->SetAboveEdit(TRUE);
    }
  }
  if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
    CString text;
    edit.GetWindowText(text);
    wizard->SetInputText(text);
  }
  edit.SetFocus();
}
