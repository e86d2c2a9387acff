#include "ui/DlgManual.h"

CDlgManual::CDlgManual(CWnd* pParent) : CDialog(IDD, pParent) {}
CDlgManual::~CDlgManual() = default;
void CDlgManual::SetServerList(const CommunicationArray& servers) { m_aServers.Copy(servers); }
BOOL CDlgManual::OnInitDialog() { return CDialog::OnInitDialog(); }
void CDlgManual::OnOK() { CDialog::OnOK(); }
void CDlgManual::OnCancel() { CDialog::OnCancel(); }
void CDlgManual::OnClose() { CDialog::OnClose(); }
void CDlgManual::OnSize(UINT nType, int cx, int cy) { CDialog::OnSize(nType, cx, cy); }
void CDlgManual::OnTimer(UINT_PTR nIDEvent) { CDialog::OnTimer(nIDEvent); }
void CDlgManual::OnBtnRetest() {}
void CDlgManual::OnBtnConnect() {}
void CDlgManual::OnBtnUp() {}
void CDlgManual::OnBtnDown() {}
void CDlgManual::OnGridDblClk(int) {}
int CDlgManual::GetRowCount() const { return 0; }
CCommunication* CDlgManual::GetRowServer(int) const { return nullptr; }
CString CDlgManual::GetCellText(int, int) const { return CString(); }
void CDlgManual::SelectRow(int) {}
void CDlgManual::OnOptimizeServerDone() {}
void CDlgManual::OnOptimizeServerStop() {}
void CDlgManual::OnOptimizeServerPing(CCommunication*) {}
