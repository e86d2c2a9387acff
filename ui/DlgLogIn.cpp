#include "ui/DlgLogIn.h"

#include "ui/AbsLoginDlgObserver.h"

struct CDlgLogIn::T_Controls
{
};

CDlgLogIn::CDlgLogIn(CAbsLoginDlgObserver* observer, CWnd* parent, CLoginDlgServices* services)
  : CDialog(IDD, parent), m_pObserver(observer), m_pServices(services)
{
  if (!m_pServices) {
    m_pOwnServices = std::make_unique<CLoginDlgServices>();
    m_pServices = m_pOwnServices.get();
  }
}

CDlgLogIn::~CDlgLogIn() = default;

void CDlgLogIn::SetStatusText(const CString& text) {}
void CDlgLogIn::SetStatusTextProgress(const CString& text) {}
void CDlgLogIn::StepProgress() { ++m_iStepPos; }
void CDlgLogIn::SetProgressRange(int position, int upper)
{
  if (upper >= 0) m_iStepUpper = upper;
  m_iStepPos = position;
}
void CDlgLogIn::UpdateControlsForState(int state) {}
BOOL CDlgLogIn::SetUserAutoLogin(const CString& account, BOOL flag) { return FALSE; }
int CDlgLogIn::StartAuthentication(int n) { return 0; }
CString CDlgLogIn::GetStatusText() const { return CString(); }
CString CDlgLogIn::GetSecondStatusText() const { return CString(); }
int CDlgLogIn::GetAuthServerCount() const { return (int)m_aAuthServers.GetSize(); }
BOOL CDlgLogIn::OnInitDialog() { return CDialog::OnInitDialog(); }
BOOL CDlgLogIn::UpdateData(BOOL) { return TRUE; }
void CDlgLogIn::OnCancel() { CDialog::OnCancel(); }
void CDlgLogIn::OnOK() {}
BOOL CDlgLogIn::OnEraseBkgnd(CDC* pDC) { return CDialog::OnEraseBkgnd(pDC); }
void CDlgLogIn::OnPaint(CDC* pDC) { CDialog::OnPaint(pDC); }
void CDlgLogIn::OnTimer(UINT_PTR nIDEvent) { CDialog::OnTimer(nIDEvent); }
void CDlgLogIn::OnLButtonDown(UINT nFlags, CPoint point) { CDialog::OnLButtonDown(nFlags, point); }
void CDlgLogIn::OnLButtonUp(UINT nFlags, CPoint point) { CDialog::OnLButtonUp(nFlags, point); }
void CDlgLogIn::OnMouseMove(UINT nFlags, CPoint point) { CDialog::OnMouseMove(nFlags, point); }
void CDlgLogIn::OnMouseLeave() { CDialog::OnMouseLeave(); }
BOOL CDlgLogIn::PreTranslateMessage(MSG* pMsg) { return FALSE; }
