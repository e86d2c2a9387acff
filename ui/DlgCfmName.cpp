/*
 * Asks for a new page name and lets the user delete or restore existing pages on the way.
 * BuildRows fills the list from the page manager, and the row's text is the key by which FindCfm
 * finds the page again; its flags then decide what the button shows and does. The manager is held
 * by reference, so one passed in must outlive the dialog.
 */
#include "ui/DlgCfmName.h"

#include "common/Language.h"
#include "ioview/CfmManager.h"
#include "platform/gui/MessageBox.h"
#include "ui/PageDialogRows.h"

CDlgCfmName::CDlgCfmName(CCfmManager* pManager, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_Manager(pManager ? *pManager : CCfmManager::Instance())
{
  SetInitialSize(T_NameListControls::KWidth, T_NameListControls::KHeight);
}

CDlgCfmName::~CDlgCfmName()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgCfmName::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  m_Controls.Create(this);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Set after TranslateWindow, so this title is the one that stays.
  SetWindowText(GetLanguageText(L"dlgcfmname_68_0", L"设置名称"));
  BuildRows();
  m_Controls.FocusName();
  return FALSE;
}

void CDlgCfmName::BuildRows()
{
  m_Controls.m_List.ResetContent();
  AddPageRows(m_Manager, [this](const CString& text, int marker) { m_Controls.AddRow(text, marker); });
  // Selecting from code sends no LBN_SELCHANGE, so the button has to be updated by hand
  // afterwards.
  m_Controls.m_List.SetCurSel(-1);
  UpdateDeleteButton();
}

// Without a selection StrRow is left as it was, and the callers stop at the false.
bool CDlgCfmName::SelectedPage(CString& StrRow) const
{
  const int row = m_Controls.m_List.GetCurSel();
  if (row < 0) return false;
  m_Controls.m_List.GetText(row, StrRow);
  return true;
}

void CDlgCfmName::UpdateDeleteButton()
{
  CString row;
  T_CfmFileInfo info;
  // No selection, or a row the manager can't find, gives flags 0: the button then reads "删除" and
  // is disabled.
  const int flags = SelectedPage(row) && m_Manager.FindCfm(row, &info) ? m_Manager.GetCfmFlags(info) : 0;
  CButton& button = m_Controls.m_Delete;
  if (flags & CCfmManager::KCfmUserCopy)
  {
    button.EnableWindow(TRUE);
    button.SetWindowText(GetLanguageText(L"dlgcfmname_248_0", L"恢复"));
    return;
  }
  button.EnableWindow((flags & CCfmManager::KCfmOwnPage) ? TRUE : FALSE);
  button.SetWindowText(GetLanguageText(L"dlgcfmname_238_0", L"删除"));
}

void CDlgCfmName::OnDeleteOrRestore()
{
  CString row;
  T_CfmFileInfo info;
  if (!SelectedPage(row) || !m_Manager.FindCfm(row, &info)) return;
  const int flags = m_Manager.GetCfmFlags(info);
  const CString caption = GetLanguageText(L"dlgcfmname_140_0", L"提示");
  if (!(flags & (CCfmManager::KCfmOwnPage | CCfmManager::KCfmUserCopy)))
  {
    MessageBox(FormatPageText(GetLanguageText(L"dlgcfmname_139_0", L"不能删除或者恢复工作页面: %s"), row), caption,
               MB_OK | MB_ICONWARNING);
    return;
  }
  const CString question =
      (flags & CCfmManager::KCfmOwnPage)
          ? GetLanguageText(L"dlgcfmname_147_0", L"确认删除页面: %s")
          : GetLanguageText(L"dlgcfmname_151_0", L"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！");
  // "No" is the default button, so a stray Enter discards nothing.
  if (MessageBox(FormatPageText(question, row), caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  // One call serves both cases: it removes the user's file, and for a user copy the system page
  // then takes its place in the rebuilt list.
  m_Manager.DeleteUserCfm(info.m_strName, false);
  BuildRows();
}

BOOL CDlgCfmName::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == T_NameListControls::IDC_LIST && code == LBN_SELCHANGE)
  {
    UpdateDeleteButton();
    return TRUE;
  }
  if (id == T_NameListControls::IDC_DELETE && code == BN_CLICKED)
  {
    OnDeleteOrRestore();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgCfmName::OnOK()
{
  CString name = m_Controls.GetName();
  // Trimmed before the checks, so a name of blanks counts as empty and " a " is checked and
  // returned as "a".
  name.Trim();
  const CString caption = GetLanguageText(L"dlgcfmname_96_0", L"错误");
  if (name.IsEmpty())
  {
    MessageBox(GetLanguageText(L"dlgcfmname_95_0", L"请输入页面名称"), caption, MB_OK | MB_ICONINFORMATION);
    m_Controls.FocusName();
    return;
  }
  if (m_Manager.IsReservedFileName(name) != 0)
  {
    MessageBox(FormatPageText(GetLanguageText(L"dlgcfmname_107_0",
                                              L"[%s]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"),
                              name),
               caption, MB_OK | MB_ICONERROR);
    m_Controls.FocusName();
    return;
  }
  // Assigned only once both checks have passed; a refused name leaves the dialog open and GetName
  // unchanged.
  m_StrName = name;
  EndDialog(IDOK);
}
