#pragma once
// Dialog data exchange: DoDataExchange of a dialog moves values between its controls and its members with
// the DDX_ functions and checks them with the DDV_ functions. UpdateData(TRUE) reads the controls
// (m_bSaveAndValidate), UpdateData(FALSE) fills them; CDialog::OnInitDialog fills them once and OnOK reads
// them before the dialog ends.
//
// A value that cannot be read or fails a check shows a message box about it, puts the focus on the control
// (selecting an edit's text) and makes UpdateData return FALSE; the members keep what was read before the
// failing control. Numbers are read and written in the C locale; a text that is not entirely a number
// (blanks around it aside) fails.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/gui/Wnd.h"

class CDataExchange
{
public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control of an id (nullptr when the dialog has none); it becomes the one a failure points at.
  CWnd* PrepareCtrl(int nIDC);
  CWnd* PrepareEditCtrl(int nIDC);
  // Ends the exchange as failed (after the message box): the focus goes to the last prepared control.
  void Fail();
  BOOL Failed() const { return m_bFailed; }

private:
  CWnd* m_pLast = nullptr;
  bool m_bLastIsEdit = false;
  bool m_bFailed = false;
};

// Each does nothing once the exchange has failed.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A check box's state: 0, 1 or 2 (a BOOL member works as it is).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group that starts at nIDC (-1 for none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo and list boxes: the selected index, the selected or typed text; writing a text selects the first
// item that begins with it (CBString, LBString) or equals it (the Exact forms); a combo box with an edit
// field shows the text also when no item matches.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
// The control object must be the dialog's window of that id (made with Create); otherwise the exchange
// fails.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Checks of what was read (only when reading).
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
