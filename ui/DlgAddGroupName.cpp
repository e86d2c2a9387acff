/*
 * Asks for one name and closes with OK only when that name is not taken. OnInitDialog builds the
 * controls in code, DoDataExchange moves the text between the edit and m_StrName, and OnOK checks
 * it against the caller's list or a block store, depending on m_iMode. The mode, the list and the
 * store must be set before the dialog is shown.
 */
#include "ui/DlgAddGroupName.h"

#include "common/Language.h"
#include "features/userdata/UserBlockManager.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

namespace {

CString AddGroupNameText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgAddGroupName::CDlgAddGroupName(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 130); }

CDlgAddGroupName::~CDlgAddGroupName()
{
  // Runs while the member controls still exist, so the window goes before the objects attached to
  // its children.
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgAddGroupName::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(AddGroupNameText(L"dlgaddgroupname_1_0", L"组合名称"));
  m_Label.Create(AddGroupNameText(L"dlgaddgroupname_2_0", L"组合名称:"), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(20, 24, 100, 48), this,
                 IDC_GROUP_NAME_LABEL);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(104, 24, 276, 48), this,
                IDC_GROUP_NAME);
  m_Ok.Create(AddGroupNameText(L"dlgaddgroupname_3_0", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(50, 72, 130, 98), this, IDOK);
  m_Cancel.Create(AddGroupNameText(L"dlgaddgroupname_4_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(170, 72, 250, 98), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Comes after TranslateWindow, so the column-set wording is the last to be written to the
  // caption and label.
  if (m_iMode == ModeColumnSet) {
    const CString columnSet = AddGroupNameText(L"dlgaddgroupname_5_0", L"栏目名称");
    SetWindowText(columnSet);
    m_Label.SetWindowText(columnSet);
  }
  UpdateData(FALSE);
  m_Edit.SetFocus();
  // FALSE keeps the focus just given to the edit; TRUE would let the dialog manager move it to the
  // first tab stop.
  return FALSE;
}

void CDlgAddGroupName::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_GROUP_NAME, m_StrName);
}

void CDlgAddGroupName::OnOK()
{
  // Fills m_StrName from the edit; the checks below read that member.
  if (!UpdateData(TRUE)) return;
  if (m_iMode == ModeColumnSet) {
    for (INT_PTR i = 0; i < m_aExistingNames.GetSize(); ++i)
      if (m_aExistingNames[i] == m_StrName) {
        AfxMessageBox(AddGroupNameText(L"dlgaddgroupname_6_0", L"名称已存在, 请输入其他名称."), MB_OK | MB_ICONWARNING);
        m_Edit.SetFocus();
        return;
      }
  } else {
    // Only a name already taken is refused here; the store itself takes no group without a name.
    CBlockManager* store = m_pStore ? m_pStore : CUserBlockManager::Instance();
    // With neither a set store nor a process store there is nothing to compare with, and the name
    // is accepted.
    if (store && store->FindBlockByName(m_StrName)) {
      AfxMessageBox(AddGroupNameText(L"dlgaddgroupname_7_0", L"与已存在组合重名, 请输入其他名称."), MB_OK | MB_ICONWARNING);
      m_Edit.SetFocus();
      return;
    }
  }
  CDialogEx::OnOK();
}
