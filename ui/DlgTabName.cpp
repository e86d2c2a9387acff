/*
 * Builds the rename dialog's controls in code and carries the name through DDX_Text, from
 * m_StrName to the edit when the dialog opens and back on UpdateData(TRUE).
 */
#include "ui/DlgTabName.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"

CDlgTabName::CDlgTabName(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(280, 130); }

CDlgTabName::~CDlgTabName()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgTabName::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"名称:");
  m_Label.Create(L"请输入名称:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(24, 24, 120, 48), this,
                 IDC_TAB_NAME_LABEL);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(124, 24, 250, 48), this,
                IDC_TAB_NAME);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(36, 72, 116, 98), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(146, 72, 226, 98), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // The text has to be in the edit before SetSel can select it.
  UpdateData(FALSE);
  m_Edit.SetSel(0, m_StrName.GetLength());
  m_Edit.SetFocus();
  // FALSE keeps the focus just set; TRUE would let the dialog manager choose it.
  return FALSE;
}

void CDlgTabName::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TAB_NAME, m_StrName);
}
