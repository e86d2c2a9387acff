#include "ui/DlgManualSet.h"

#include "libs/porthub/SocketClient.h"

CDlgManualSet::CDlgManualSet(CWnd* pParent) : CDialog(IDD, pParent) {}
CDlgManualSet::~CDlgManualSet() = default;
void CDlgManualSet::SetProxyInfo(const T_ProxySettings& proxy) { m_CallerProxy = proxy; }
void CDlgManualSet::SetLoginInfo(const CString& userName, int bUseProxy, int) { m_StrUserName = userName; m_bUseProxy = bUseProxy; }
BOOL CDlgManualSet::OnInitDialog() { return CDialog::OnInitDialog(); }
void CDlgManualSet::OnOK() { CDialog::OnOK(); }
void CDlgManualSet::OnCancel() { CDialog::OnCancel(); }
void CDlgManualSet::OnClose() { CDialog::OnClose(); }
void CDlgManualSet::OnSize(UINT nType, int cx, int cy) { CDialog::OnSize(nType, cx, cy); }
BOOL CDlgManualSet::UpdateData(BOOL) { return TRUE; }
void CDlgManualSet::OnBtnUp() {}
void CDlgManualSet::OnBtnDown() {}
void CDlgManualSet::OnBtnAdd() {}
void CDlgManualSet::OnBtnModify() {}
void CDlgManualSet::OnBtnDelete() {}
void CDlgManualSet::OnUseProxy() {}
void CDlgManualSet::OnTestProxy() {}
void CDlgManualSet::OnRadioHttp() {}
void CDlgManualSet::OnRadioSocks4() {}
void CDlgManualSet::OnRadioSocks5() {}
int CDlgManualSet::GetFocusRow() const { return -1; }
void CDlgManualSet::SetFocusRow(int) {}
void CDlgManualSet::UpdateButtons() {}
void CDlgManualSet::OnSocketConnected() {}
void CDlgManualSet::OnSocketError() {}
