/*
 * Builds the child controls of the two page dialog layouts at fixed positions and adds coloured,
 * marked rows to their lists. Both AddRow methods go through one helper, so the two lists look
 * alike. Create has to succeed before the other methods are used, since they work on the created
 * windows.
 */
#include "ui/PageDialogLayouts.h"

#include "platform/gui/Wnd.h"

namespace {

// Without LBS_SORT the rows stay in the order they were added. LBS_HASSTRINGS makes the
// owner-drawn list keep the text itself.
const DWORD KListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
const DWORD KButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

int AddMarkedRow(CListBoxEx& list, const CString& StrText, int iMarker)
{
  const int index = list.AddString(StrText.GetString());
  // A negative index is a list box error, so there is no row to colour; the caller gets that index
  // back.
  if (index >= 0) list.SetItemWithMark(index, KPageRowText, KPageRowBk, iMarker);
  return index;
}

}  // namespace

BOOL T_NameListControls::Create(CWnd* pDialog)
{
  // Each later step runs only while ok holds, so the first failure skips the rest. Rectangles are
  // left, top, right, bottom: the field ends at 288, 12 short of KWidth 300.
  BOOL ok = m_NameLabel.Create(L"名称:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(12, 12, 60, 36),
                               pDialog, IDC_NAME_LABEL);
  ok = ok && m_Name.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(64, 12, 288, 36),
                           pDialog, IDC_NAME);
  ok = ok && m_ListLabel.Create(L"已定义的文件名:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(12, 44, 200, 62), pDialog,
                                IDC_LIST_LABEL);
  ok = ok && m_List.Create(KListStyle, CRect(12, 64, 288, 200), pDialog, IDC_LIST);
  ok = ok && m_Delete.Create(L"删除", KButtonStyle, CRect(12, 212, 84, 238), pDialog, IDC_DELETE);
  ok = ok && m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(136, 212, 208, 238),
                         pDialog, IDOK);
  ok = ok && m_Cancel.Create(L"取消", KButtonStyle, CRect(216, 212, 288, 238), pDialog, IDCANCEL);
  if (!ok) return FALSE;
  // FALSE selects the given colour instead of the system's window colour.
  m_Name.SetBackgroundColor(FALSE, KNameBk);
  CHARFORMAT format{};
  format.cbSize = sizeof(format);
  // The mask limits the change to the text colour; the other zeroed fields are ignored.
  format.dwMask = CFM_COLOR;
  format.crTextColor = KNameText;
  m_Name.SetDefaultCharFormat(format);
  return TRUE;
}

CString T_NameListControls::GetName() const
{
  CString text;
  m_Name.GetWindowText(text);
  return text;
}

void T_NameListControls::FocusName()
{
  m_Name.SetFocus();
  // 0 to -1 selects everything, so typing replaces the old name.
  m_Name.SetSel(0, -1);
}

int T_NameListControls::AddRow(const CString& StrText, int iMarker) { return AddMarkedRow(m_List, StrText, iMarker); }

BOOL T_OpenListControls::Create(CWnd* pDialog)
{
  BOOL ok = m_List.Create(KListStyle, CRect(12, 12, 268, 214), pDialog, IDC_LIST);
  ok = ok && m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(12, 224, 84, 250),
                         pDialog, IDOK);
  ok = ok && m_Cancel.Create(L"取消", KButtonStyle, CRect(100, 224, 172, 250), pDialog, IDCANCEL);
  ok = ok && m_Restore.Create(L"恢复默认", KButtonStyle | WS_DISABLED, CRect(188, 224, 268, 250), pDialog, IDC_RESTORE);
  return ok;
}

int T_OpenListControls::AddRow(const CString& StrText, int iMarker) { return AddMarkedRow(m_List, StrText, iMarker); }
