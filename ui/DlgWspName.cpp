#include "ui/DlgWspName.h"

#include "common/Language.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr COLORREF kNameRowText = RGB(0, 0, 255);
constexpr COLORREF kNameRowBack = RGB(200, 200, 200);

CString Text(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// A name that would leave the workspace folder or hide its file: separators, control characters, a leading dot.
bool IsUnsafeFileName(const CString& StrName)
{
  if (!StrName.IsEmpty() && StrName[0] == L'.') return true;
  for (int i = 0; i < StrName.GetLength(); ++i)
  {
    const wchar_t c = StrName[i];
    if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

CDlgWspName::CDlgWspName(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 256); }

CDlgWspName::~CDlgWspName()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgWspName::SetWorkspaces(const CArray<T_WspFileInfo, T_WspFileInfo&>& list, const CString& StrCurWsp,
                                const CString& StrAppName)
{
  m_aListed.clear();
  m_aHidden.clear();
  for (int i = 0; i < list.GetSize(); ++i)
    (list[i].IsSystemVersion() ? m_aHidden : m_aListed).push_back(list[i]);
  m_StrCurWsp = StrCurWsp;
  m_StrAppName = StrAppName;
}

BOOL CDlgWspName::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetDialogFont(L"宋体", 9);
  m_LabelName.Create(L"名称:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(12, 12, 64, 36), this,
                     IDC_NAME_LABEL);
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(68, 12, 288, 36), this, IDC_NAME);
  m_Edit.SetBackgroundColor(FALSE, RGB(200, 200, 200));
  CHARFORMAT format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = RGB(0, 0, 200);
  m_Edit.SetDefaultCharFormat(format);
  m_LabelList.Create(L"已定义的文件名:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(12, 46, 200, 64), this, IDC_LIST_LABEL);
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                CRect(12, 68, 208, 244), this, IDC_LIST);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(218, 68, 288, 94), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(218, 102, 288, 128), this, IDCANCEL);
  m_BtnDelete.Create(L"删除", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(218, 136, 288, 162), this,
                     IDC_DELETE);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_aPaths.clear();
  for (const T_WspFileInfo& info : m_aListed)
  {
    const int row = m_List.AddString(info.m_StrShowName);
    m_List.SetItemWithMark(row, kNameRowText, kNameRowBack, m_iMark);
    m_aPaths.push_back(info.m_StrFilePath);
  }
  m_List.SetCurSel(-1);
  m_Edit.SetFocus();
  return FALSE;
}

CString CDlgWspName::CheckName(const CString& StrName) const
{
  if (StrName.IsEmpty()) return Text(L"dlgwspname_118_0", L"名称不能为空!");
  if (StrName.GetLength() > kMaxNameLength) return Text(L"dlgwspname_122_0", L"名称过长!");
  bool reserved = IsUnsafeFileName(StrName);
  for (const wchar_t* word : {L".wsp", L".cfm", L".vmg", L"默认", L"system"})
    reserved = reserved || StrName.Find(word) >= 0;
  for (const T_WspFileInfo& hidden : m_aHidden)
    reserved = reserved || hidden.m_StrFileTitle.Left(StrName.GetLength() + 1) == StrName + L"." ||
               hidden.m_StrShowName == StrName;
  return reserved ? Text(L"dlgwspname_132_0", L"名称中包含系统关键字,请重新命名!") : CString();
}

int CDlgWspName::Ask(const CString& StrText, UINT nType) { return MessageBox(StrText, m_StrAppName, nType); }

void CDlgWspName::OnOK()
{
  m_Edit.GetWindowText(m_StrName);
  m_StrName.Trim();
  const CString refusal = CheckName(m_StrName);
  if (!refusal.IsEmpty())
  {
    Ask(refusal, MB_OK | MB_ICONWARNING);
    m_Edit.SetFocus();
    m_Edit.SetSel(0, -1);
    return;
  }
  for (int row = 0; row < m_List.GetCount(); ++row)
  {
    CString text;
    m_List.GetText(row, text);
    if (text.CompareNoCase(m_StrName) != 0) continue;
    if (Ask(Text(L"dlgwspname_137_0", L"此文件已存在,是否覆盖?"), MB_YESNO) != IDYES) return;
    m_StrTargetPath = m_aPaths[row];
    EndDialog(IDOK);
    return;
  }
  m_StrTargetPath.Empty();
  EndDialog(IDOK);
}

BOOL CDlgWspName::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_DELETE && code == BN_CLICKED)
  {
    OnDelete();
    return TRUE;
  }
  if (id == IDC_LIST && code == LBN_DBLCLK)
  {
    OnRowDoubleClick();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgWspName::OnRowDoubleClick()
{
  const int row = m_List.GetCurSel();
  if (row < 0 || row >= (int)m_aPaths.size()) return;
  if (Ask(Text(L"dlgwspname_257_0", L"是否覆盖本文件?"), MB_YESNO) != IDYES) return;
  m_List.GetText(row, m_StrName);
  m_Edit.SetWindowText(m_StrName);
  m_StrTargetPath = m_aPaths[row];
  EndDialog(IDOK);
}

void CDlgWspName::OnDelete()
{
  const int row = m_List.GetCurSel();
  if (row < 0 || row >= (int)m_aPaths.size())
  {
    Ask(Text(L"dlgwspname_164_0", L"请选中需要删除的工作区文件"), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_aPaths[row].CompareNoCase(m_StrCurWsp) == 0)
  {
    Ask(Text(L"dlgwspname_182_0", L"不能删除当前正在使用的工作区文件"), MB_OK | MB_ICONWARNING);
    return;
  }
  CString text;
  m_List.GetText(row, text);
  CString question;
  question.Format(Text(L"dlgwspname_187_0", L"确认删除文件: %s ?").GetString(), text.GetString());
  if (Ask(question, MB_YESNO) != IDYES) return;
  const CString path = m_aPaths[row];
  m_List.DeleteString((UINT)row);
  m_aPaths.erase(m_aPaths.begin() + row);
  ::DeleteFile(path);
  m_bDeleted = true;
}
