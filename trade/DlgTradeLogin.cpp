#include "trade/DlgTradeLogin.h"

CDlgTradeLogin::CDlgTradeLogin(CWnd* pParent) : CDialog(IDD, pParent) {}
CDlgTradeLogin::~CDlgTradeLogin() = default;
void CDlgTradeLogin::AttachTradeLogin(iTradeLogin* login) { m_pTradeLogin = login; }
void CDlgTradeLogin::StartLogin(const CString& account, const CString& password, const CString& host, int port)
{
  if (!m_pTradeLogin || m_iLoginState == KStateLoggingIn)
    return;
  m_LoginRecord.m_strAccount = account;
  m_LoginRecord.m_strPassword = password;
  m_LoginRecord.m_strHost = host;
  m_LoginRecord.m_iPort = port;
  m_pTradeLogin->Login(&m_LoginRecord, this);
}
void CDlgTradeLogin::SetLoginState(int state) { if (state >= 0 && state <= 2) m_iLoginState = state; }
void CDlgTradeLogin::ShowStatus(const CString&) {}
CString CDlgTradeLogin::GetStatusText() const { return CString(); }
void CDlgTradeLogin::OnLoginDone() {}
void CDlgTradeLogin::OnLoginReset() {}
void CDlgTradeLogin::OnLoginFailed(CString&) {}
void CDlgTradeLogin::OnStatusText(CString&) {}
BOOL CDlgTradeLogin::OnInitDialog() { return CDialog::OnInitDialog(); }
void CDlgTradeLogin::OnOK() {}
void CDlgTradeLogin::OnCancel() {}
void CDlgTradeLogin::OnSize(UINT nType, int cx, int cy) { CDialog::OnSize(nType, cx, cy); }
BOOL CDlgTradeLogin::OnEraseBkgnd(CDC* pDC) { return CDialog::OnEraseBkgnd(pDC); }
void CDlgTradeLogin::LoadTradeServers() {}
void CDlgTradeLogin::ApplyToControls() {}
bool CDlgTradeLogin::ValidateInput() { return false; }
void CDlgTradeLogin::SelectServer(int) {}
int CDlgTradeLogin::SelectedServer() const { return -1; }
