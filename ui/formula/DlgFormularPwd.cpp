#include "ui/formula/DlgFormularPwd.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "ui/formula/FormulaDlgLayout.h"

using formuladlg::DlgRect;

namespace {
CDlgFormularPwd::AnswerHook g_pwdAnswerHook;  // UI thread only
}  // namespace

void CDlgFormularPwd::SetAnswerHook(AnswerHook hook) { g_pwdAnswerHook = std::move(hook); }

CDlgFormularPwd::CDlgFormularPwd(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  const CSize size = formuladlg::DlgSize(*this, 187, 94);
  SetInitialSize(size.cx, size.cy);
}

CDlgFormularPwd::~CDlgFormularPwd()
{
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDlgFormularPwd::DoModal()
{
  if (g_pwdAnswerHook) {
    const INT_PTR answer = g_pwdAnswerHook(*this);
    if (answer == IDOK) m_strPassword = m_strInput;
    return answer;
  }
  return CDialogEx::DoModal();
}

BOOL CDlgFormularPwd::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"指标密码");
  m_label.Create(L"请输入密码:", WS_CHILD | WS_VISIBLE | SS_LEFT, DlgRect(*this, 33, 32, 46, 10), this, IDC_LABEL);
  m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, DlgRect(*this, 81, 30, 73, 14),
                this, IDC_PASSWORD);
  m_btnOK.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, DlgRect(*this, 33, 64, 50, 14), this, IDOK);
  m_btnCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DlgRect(*this, 104, 64, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  UpdateData(FALSE);
  m_edit.SetFocus();
  return FALSE;
}

void CDlgFormularPwd::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_PASSWORD, m_strInput); }

void CDlgFormularPwd::OnOK()
{
  UpdateData(TRUE);
  m_strPassword = m_strInput;
  EndDialog(IDOK);
}
