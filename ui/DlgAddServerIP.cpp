#include "ui/DlgAddServerIP.h"

CDlgAddServerIP::CDlgAddServerIP(CWnd* pParent) : CDialog(IDD, pParent) {}
CDlgAddServerIP::~CDlgAddServerIP() = default;
BOOL CDlgAddServerIP::OnInitDialog() { return CDialog::OnInitDialog(); }
void CDlgAddServerIP::OnOK() { CDialog::OnOK(); }
BOOL CDlgAddServerIP::UpdateData(BOOL) { return TRUE; }
CString CDlgAddServerIP::Validate() const { return CString(); }
