#include "ui/DlgRestoreWkSpace.h"

#include "common/Language.h"
#include "platform/gui/MessageBox.h"

CDlgRestoreWkSpace::CDlgRestoreWkSpace(CCfmManager* pManager, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_Manager(pManager ? *pManager : CCfmManager::Instance())
{
  SetInitialSize(290, 300);
}

CDlgRestoreWkSpace::~CDlgRestoreWkSpace()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgRestoreWkSpace::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"恢复系统屏幕");
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSCROLL,
                CRect(12, 12, 278, 250), this, IDC_LIST);
  m_Ok.Create(L"恢复", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(60, 262, 140, 288), this, IDOK);
  m_Cancel.Create(L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(150, 262, 230, 288), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_List.SetExtendedStyle(LVS_EX_CHECKBOXES);
  m_List.InsertColumn(0, GetLanguageText(L"DlgRestoreWkSpace_52_0", L"系统屏幕列表"), LVCFMT_LEFT, 260);
  CCfmInfoMap system;
  m_Manager.GetSystemCfms(system);
  m_aPages.clear();
  for (const auto& [name, info] : system)
  {
    m_List.InsertItem((int)m_aPages.size(), info.m_strName.GetString());
    m_aPages.push_back(info);
  }
  return TRUE;
}

void CDlgRestoreWkSpace::OnOK()
{
  std::vector<int> checked;
  for (int i = 0; i < (int)m_aPages.size(); ++i)
    if (m_List.GetCheck(i)) checked.push_back(i);
  if (checked.empty())
  {
    EndDialog(IDOK);
    return;
  }
  if (MessageBox(L"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！", L"提示",
                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  m_RestoredActive = T_CfmFileInfo();
  for (int i : checked)
  {
    const T_CfmFileInfo& info = m_aPages[(size_t)i];
    if (m_Manager.IsActiveCfm(info.m_strName)) m_RestoredActive = info;
    m_Manager.DeleteUserCfm(info.m_strName, true);
  }
  EndDialog(IDOK);
}
