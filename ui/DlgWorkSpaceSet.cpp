#include "ui/DlgWorkSpaceSet.h"

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr COLORREF kRowText = RGB(0, 0, 255);
constexpr COLORREF kRowBack = RGB(200, 200, 200);

CString FileNameOf(const CString& StrPath)
{
  const int slash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
  return StrPath.Mid(slash + 1);
}

}  // namespace

CDlgWorkSpaceSet::CDlgWorkSpaceSet(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 240); }

CDlgWorkSpaceSet::~CDlgWorkSpaceSet()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgWorkSpaceSet::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetDialogFont(L"宋体", 9);
  SetWindowText(L"版面文件");
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                CRect(12, 12, 208, 228), this, IDC_LIST);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(218, 12, 288, 38), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(218, 46, 288, 72), this, IDCANCEL);
  m_BtnRestore.Create(L"恢复默认", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED,
                      CRect(218, 80, 288, 106), this, IDC_RESTORE);
  m_BtnRestore.EnableWindow(FALSE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (m_iMode == kModeWorkspaces) SetTitle(GetLanguageText(L"dlgworkspaceset_213_0", L"所有工作区文件"));

  const CString current = m_Hooks.GetCurrentWorkspace ? m_Hooks.GetCurrentWorkspace() : CString();
  for (size_t i = 0; i < m_aShowNames.size(); ++i)
  {
    const int row = m_List.AddString(m_aShowNames[i]);
    m_List.SetItemWithMark(row, kRowText, kRowBack, m_iMode);
    // The current workspace is selected; the restore button waits for the user's own choice.
    if (i < m_aPaths.size() && m_aPaths[i] == current) m_List.SetCurSel(row);
  }
  return TRUE;
}

BOOL CDlgWorkSpaceSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_LIST && code == LBN_SELCHANGE)
  {
    OnSelChange();
    return TRUE;
  }
  if (id == IDC_LIST && code == LBN_DBLCLK)
  {
    if (m_List.GetCurSel() >= 0) OpenRow(m_List.GetCurSel());
    return TRUE;
  }
  if (id == IDC_RESTORE && code == BN_CLICKED)
  {
    OnRestore();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

CString CDlgWorkSpaceSet::SysFileOfRow(int row) const
{
  if (row < 0 || row >= (int)m_aPaths.size() || !m_Hooks.GetSysWorkspaceFolder) return CString();
  CString folder = m_Hooks.GetSysWorkspaceFolder();
  if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\") folder += L"/";
  const CString path = folder + FileNameOf(m_aPaths[row]);
  return ::PathFileExists(path) && !::PathIsDirectory(path) ? path : CString();
}

void CDlgWorkSpaceSet::OnSelChange() { m_BtnRestore.EnableWindow(!SysFileOfRow(m_List.GetCurSel()).IsEmpty()); }

void CDlgWorkSpaceSet::OnOK()
{
  const int row = m_List.GetCurSel();
  if (row < 0)
  {
    EndDialog(IDOK);
    return;
  }
  OpenRow(row);
}

void CDlgWorkSpaceSet::OpenRow(int row)
{
  if (row < 0 || row >= (int)m_aPaths.size()) return;
  if (m_Hooks.CloseAllPages) m_Hooks.CloseAllPages();
  MoveWindow(0, 0, 0, 0);
  OpenWorkspaceFile(m_aPaths[row]);
  EndDialog(IDOK);
}

void CDlgWorkSpaceSet::OnRestore()
{
  const int row = m_List.GetCurSel();
  const CString shipped = SysFileOfRow(row);
  if (shipped.IsEmpty()) return;
  // The shipped copy replaces the user's file whole; when it cannot be read or written the user's file stays.
  std::ifstream in(platform::NativePath(shipped.GetString()), std::ios::binary);
  if (!in.is_open()) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const CString target = m_aPaths[row];
  platform::CreateDirectoryTree(target.Left(std::max(target.ReverseFind(L'/'), target.ReverseFind(L'\\')) + 1).GetString());
  if (!platform::ReplaceFileContents(platform::NativePath(target.GetString()), bytes))
  {
    MessageBox(CString(L"工作区文件无法写入: ") + target, m_StrAppName, MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_Hooks.CloseAllPages) m_Hooks.CloseAllPages();
  ShowWindow(SW_HIDE);
  OpenWorkspaceFile(target);
  EndDialog(IDOK);
}

void CDlgWorkSpaceSet::OpenWorkspaceFile(const CString& StrPath)
{
  if (!::PathFileExists(StrPath))
  {
    MessageBox(GetLanguageText(L"dlgworkspaceset_185_0", L"您所查看的页面文件不存在!"), m_StrAppName,
               MB_OK | MB_ICONWARNING);
    return;
  }
  TiXmlDocument doc;
  if (!LoadXmlFileW(doc, StrPath.GetString())) return;
  const TiXmlElement* root = doc.RootElement();
  const char* data = root ? root->Attribute("data") : nullptr;
  if (!data || CString(platform::Utf8ToWide(data).c_str()).CompareNoCase(L"WorkSpace") != 0)
  {
    MessageBox(GetLanguageText(L"dlgworkspaceset_153_0", L"文件解析出错,请选择其他工作区文件!"), m_StrAppName,
               MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_Hooks.OpenWorkspace) m_Hooks.OpenWorkspace(StrPath);
}
