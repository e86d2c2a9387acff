/*
 * Edits the text mark of one merchandise in a modal dialog that can be run repeatedly with the
 * same object. OnInitDialog builds the controls and loads the present text, then OnOK or
 * OnDeleteMark changes the store, sets the result and ends with IDOK. SetMerch must come before
 * DoModal, since without a merchandise the dialog ends at once.
 */
#include "ui/DlgMarkText.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/userdata/MerchMarkManager.h"
#include "model/Merch.h"
#include "platform/gui/MessageBox.h"

namespace {

CString MarkTextDlgText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

CDlgMarkText::CDlgMarkText(CWnd* pParent, CMerchMarkManager* store) : CDialogEx(IDD, pParent), m_pStore(store)
{
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 236, 118);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgMarkText::~CDlgMarkText()
{
  if (m_hWnd) DestroyWindow();
}

CMerchMarkManager* CDlgMarkText::Store() const { return m_pStore ? m_pStore : CMerchMarkManager::Instance(); }

CRect CDlgMarkText::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

BOOL CDlgMarkText::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  const CString caption = MarkTextDlgText(L"DlgMarkText_1_0", L"标记文字");
  SetWindowText(caption);
  // ES_WANTRETURN lets Enter start a new line in the text instead of pressing the default button.
  m_Edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                  ES_AUTOVSCROLL,
                DialogRect(7, 7, 222, 82), this, IDC_MARK_TEXT);
  m_BtnAdd.Create(MarkTextDlgText(L"DlgMarkText_2_0", L"添加标记"),
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, DialogRect(62, 97, 50, 14), this, IDOK);
  m_BtnDelete.Create(MarkTextDlgText(L"DlgMarkText_3_0", L"删除标记"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(120, 97, 50, 14), this, IDC_DELETE_MARK);
  m_BtnCancel.Create(MarkTextDlgText(L"DlgMarkText_4_0", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(179, 97, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  CString title;
  // The caption is read back after TranslateWindow, so the translated title is what gets extended
  // to "title - name[code]".
  GetWindowText(title);
  CString full;
  full.Format(L"%s - %s[%s]", title.GetString(), CUtilTool::GetMerchName(m_pMerch, 0).GetString(),
              m_pMerch->m_StrCode.GetString());
  SetWindowText(full);
  T_MarkData mark;
  // Only a text mark is loaded for editing; for a numbered mark the field stays empty.
  if (CMerchMarkManager* store = Store(); store && store->GetMark(m_pMerch, mark) && mark.m_iMarkType == T_MarkData::kText)
    m_Edit.SetWindowText(mark.m_StrTip);
  m_Edit.SetFocus();
  // FALSE keeps the focus just set on the edit; TRUE would let the dialog manager choose the
  // control.
  return FALSE;
}

void CDlgMarkText::FocusEdit()
{
  m_Edit.SetFocus();
  m_Edit.SetSel(0, -1);
}

void CDlgMarkText::OnOK()
{
  CString text;
  m_Edit.GetWindowText(text);
  // Empty text is not a way to delete: the dialog stays open, and removal has its own button.
  if (text.IsEmpty()) {
    FocusEdit();
    return;
  }
  // Characters as the text holds them: a character outside the basic plane counts once.
  if (text.GetLength() > kMaxMarkText) {
    ::MessageBox(m_hWnd, MarkTextDlgText(L"DlgMarkText_82_0", L"文字标记内容不能超出2048个字符！"), nullptr,
                 MB_OK | MB_ICONWARNING);
    // Reached from 2049 characters on; exactly 2048 are accepted. The text stays selected for
    // correction.
    FocusEdit();
    return;
  }
  CMerchMarkManager* store = Store();
  // The store's answer becomes the result, or 0 without a store; the dialog closes with IDOK
  // either way.
  m_iResult = store ? store->SetMark(m_pMerch, T_MarkData(T_MarkData::kText, text)) : 0;
  CDialogEx::OnOK();
}

void CDlgMarkText::OnDeleteMark()
{
  if (CMerchMarkManager* store = Store()) store->RemoveMark(m_pMerch);
  // IDOK with result 0 lets the caller tell a deletion from a cancel, and overwrites the result of
  // an earlier run.
  m_iResult = 0;
  EndDialog(IDOK);
}

BOOL CDlgMarkText::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD((DWORD)wParam) == IDC_DELETE_MARK) {
    OnDeleteMark();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
