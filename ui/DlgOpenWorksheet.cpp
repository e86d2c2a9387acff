#include "ui/DlgOpenWorksheet.h"

#include "common/Language.h"
#include "ioview/CfmManager.h"
#include "platform/gui/MessageBox.h"
#include "ui/PageDialogRows.h"

CDlgOpenWorksheet::CDlgOpenWorksheet(CWnd* pParent, CCfmManager* pManager)
    : CDialogEx(IDD, pParent), m_Manager(pManager ? *pManager : CCfmManager::Instance())
{
  SetInitialSize(T_OpenListControls::KWidth, T_OpenListControls::KHeight);
}

CDlgOpenWorksheet::~CDlgOpenWorksheet()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgOpenWorksheet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  m_Controls.Create(this);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetWindowText(GetLanguageText(L"dlgworksheet_84_0", L"打开页面文件"));
  AddPageRows(m_Manager, [this](const CString& text, int marker) { m_Controls.AddRow(text, marker); });
  if (m_Controls.m_List.GetCount() > 0) m_Controls.m_List.SetCurSel(0);
  UpdateRestoreButton();
  m_Controls.m_List.SetFocus();
  return FALSE;
}

bool CDlgOpenWorksheet::SelectedRow(CString& StrRow) const
{
  const int row = m_Controls.m_List.GetCurSel();
  if (row < 0) return false;
  m_Controls.m_List.GetText(row, StrRow);
  return true;
}

void CDlgOpenWorksheet::UpdateRestoreButton()
{
  CString row;
  T_CfmFileInfo info;
  const bool copy = SelectedRow(row) && m_Manager.FindCfm(row, &info) &&
                    (m_Manager.GetCfmFlags(info) & CCfmManager::KCfmUserCopy);
  m_Controls.m_Restore.EnableWindow(copy ? TRUE : FALSE);
}

void CDlgOpenWorksheet::OnRestore()
{
  CString row;
  T_CfmFileInfo info;
  if (!SelectedRow(row) || !m_Manager.FindCfm(row, &info) ||
      !(m_Manager.GetCfmFlags(info) & CCfmManager::KCfmUserCopy))
    return;
  const CString question = FormatPageText(
      GetLanguageText(L"dlgworksheet_162_0", L"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！"), row);
  if (MessageBox(question, GetLanguageText(L"dlgworksheet_163_0", L"提示"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  m_Manager.DeleteUserCfm(info.m_strName, false);
  UpdateRestoreButton();
}

void CDlgOpenWorksheet::Choose()
{
  CString row;
  SelectedRow(row);
  T_CfmFileInfo info;
  m_StrName = m_Manager.FindCfm(row, &info) ? info.m_strName : CString();
  // Shrunk at once, so it is gone before the page it chose is built.
  MoveWindow(0, 0, 0, 0);
  EndDialog(IDOK);
}

BOOL CDlgOpenWorksheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == T_OpenListControls::IDC_LIST && code == LBN_SELCHANGE)
  {
    UpdateRestoreButton();
    return TRUE;
  }
  if (id == T_OpenListControls::IDC_LIST && code == LBN_DBLCLK)
  {
    if (m_Controls.m_List.GetCurSel() >= 0) Choose();
    return TRUE;
  }
  if (id == T_OpenListControls::IDC_RESTORE && code == BN_CLICKED)
  {
    OnRestore();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgOpenWorksheet::OnOK()
{
  if (m_Controls.m_List.GetCurSel() < 0)
  {
    MessageBox(GetLanguageText(L"dlgworksheet_130_0", L"请选择打开的页面!"),
               GetLanguageText(L"dlgworksheet_130_1", L"请选择"), MB_OK);
    return;
  }
  Choose();
}
