#include "ui/DlgSetValue.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

CDlgSetValue::CDlgSetValue(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 150); }

CDlgSetValue::~CDlgSetValue()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgSetValue::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"设置值");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Description.Create(L"设置值说明", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 12, 288, 34), this, IDC_DESCRIPTION);
  m_Check.Create(L"设置", child | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 44, 70, 68), this, IDC_USE);
  m_Edit.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(76, 44, 196, 68), this, IDC_VALUE);
  m_Range.Create(L"值的范围说明", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 76, 288, 98), this, IDC_RANGE);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 112, 140, 138), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(160, 112, 240, 138), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (!m_StrTitle.IsEmpty()) SetWindowText(m_StrTitle);
  UpdateData(FALSE);
  EnableByUse();
  return TRUE;
}

void CDlgSetValue::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_DESCRIPTION, m_StrDescription);
  DDX_Text(pDX, IDC_RANGE, m_StrRange);
  DDX_Check(pDX, IDC_USE, m_bUse);
  DDX_Text(pDX, IDC_VALUE, m_fValue);
}

void CDlgSetValue::EnableByUse()
{
  m_Edit.EnableWindow(m_bUse ? TRUE : FALSE);
  m_Range.EnableWindow(m_bUse ? TRUE : FALSE);
}

BOOL CDlgSetValue::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_USE && HIWORD(wParam) == BN_CLICKED) {
    m_bUse = m_Check.GetCheck() == BST_CHECKED ? 1 : 0;
    EnableByUse();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgSetValue::OnOK()
{
  if (!UpdateData(TRUE)) return;
  // The bound holds whatever the box shows.
  const bool below = m_bBoundIsMin && !(m_fValue >= m_fBound);
  const bool above = !m_bBoundIsMin && m_fValue > m_fBound;
  if (below || above) {
    CString message;
    message.Format(below ? L"请输入大于等于%.3f的值" : L"请输入小于等于%.3f的值", (double)m_fBound);
    AfxMessageBox(message, MB_ICONQUESTION);
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
    return;
  }
  EndDialog(IDOK);
}
