#pragma once
// The keyboard wizard of a dialog's code edit: shown just above the edit for the dialog (which receives the
// wizard's choice as 0x500), bound to the edit and kept open while the edit has the focus, and given the
// edit's text on every change.
//
// Runs on the UI thread.

class CEdit;
class CWnd;

// Nothing without a frame.
void ShowKeyboardWizardOverEdit(CWnd* pOwner, CEdit& edit);
