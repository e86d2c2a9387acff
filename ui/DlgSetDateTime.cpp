#include "ui/DlgSetDateTime.h"

#include "common/Language.h"

CDlgSetDateTime::CDlgSetDateTime(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_Date(CTime::GetCurrentTime()), m_Time(m_Date)
{
  SetInitialSize(300, 136);
}

CDlgSetDateTime::~CDlgSetDateTime()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgSetDateTime::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"设置k线开始时间");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_CheckDate.Create(L"开始日期", child | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 14, 100, 38), this, IDC_USE_DATE);
  m_DateLabel.Create(L"日期", child | SS_RIGHT | SS_CENTERIMAGE, CRect(104, 14, 140, 38), this, IDC_DATE_LABEL);
  m_DatePicker.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(146, 14, 288, 38), this, IDC_DATE);
  m_CheckTime.Create(L"开始时间", child | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(12, 50, 100, 74), this, IDC_USE_TIME);
  m_TimeLabel.Create(L"时间", child | SS_RIGHT | SS_CENTERIMAGE, CRect(104, 50, 140, 74), this, IDC_TIME_LABEL);
  m_TimePicker.Create(child | WS_TABSTOP | DTS_TIMEFORMAT, CRect(146, 50, 288, 74), this, IDC_TIME);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 96, 140, 122), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(160, 96, 240, 122), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_CheckDate.SetCheck(m_bUseDate ? BST_CHECKED : BST_UNCHECKED);
  m_CheckTime.SetCheck(m_bUseTime ? BST_CHECKED : BST_UNCHECKED);
  m_DatePicker.SetTime(&m_Date);
  m_TimePicker.SetTime(&m_Time);
  EnableByUse();
  return TRUE;
}

void CDlgSetDateTime::ReadControls()
{
  m_bUseDate = m_CheckDate.GetCheck() == BST_CHECKED ? 1 : 0;
  m_bUseTime = m_CheckTime.GetCheck() == BST_CHECKED ? 1 : 0;
  CTime t;
  if (m_DatePicker.GetTime(t) == GDT_VALID) m_Date = t;
  if (m_TimePicker.GetTime(t) == GDT_VALID) m_Time = t;
}

void CDlgSetDateTime::EnableByUse()
{
  m_DatePicker.EnableWindow(m_bUseDate ? TRUE : FALSE);
  m_DateLabel.EnableWindow(m_bUseDate ? TRUE : FALSE);
  m_TimePicker.EnableWindow(m_bUseTime ? TRUE : FALSE);
  m_TimeLabel.EnableWindow(m_bUseTime ? TRUE : FALSE);
}

BOOL CDlgSetDateTime::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if ((id == IDC_USE_DATE || id == IDC_USE_TIME) && HIWORD(wParam) == BN_CLICKED) {
    ReadControls();
    EnableByUse();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgSetDateTime::OnOK()
{
  ReadControls();
  EndDialog(IDOK);
}
