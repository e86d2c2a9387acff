/*
 * Collects the old and new passwords, marks them while the user types, and hands the change to the
 * hub through replaceable hooks. Control runs from OnOK through SubmitChange to the Submit hook,
 * and comes back later as WM_PASSWORD_RESULT, where OnPasswordResult releases the client, reports
 * and closes the dialog. The password members are copies of the edits, current only after
 * UpdateData(TRUE), so each handler calls that before it compares or sends.
 */
#include "ui/DlgModifyPwd.h"

#include "common/AppCaption.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/DataExchange.h"

namespace {

const wchar_t* const kMarkOk = L"√";
const wchar_t* const kMarkMismatch = L"Ⅹ";

CViewData* AppHub() { return CIoViewBase::GetDocumentViewData(); }

}  // namespace

CDlgModifyPwd::CDlgModifyPwd(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(330, 190);
  // The hub is looked up when the hook runs, not here, so without a hub at that moment the request
  // counts as not sent (0). SetHooks replaces the whole set: an opener that wants to keep these
  // defaults starts from GetHooks and adds its own.
  m_Hooks.Submit = [](const CString& oldPassword, const CString& newPassword, HWND wnd) {
    CViewData* hub = AppHub();
    return hub ? hub->StartPasswordChange(oldPassword, newPassword, wnd) : 0;
  };
  m_Hooks.Release = [] {
    if (CViewData* hub = AppHub()) hub->EndPasswordChange();
  };
  m_Hooks.StrCaption = AppCaptionText();
  AddMessageHandler(WM_PASSWORD_RESULT, &CDlgModifyPwd::OnPasswordResult);
}

CDlgModifyPwd::~CDlgModifyPwd()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgModifyPwd::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"修改密码");
  const int labelX = 20, editX = 100, editW = 160, markX = 266, rowH = 26;
  const wchar_t* labels[] = {L"旧密码", L"新密码", L"确认密码"};
  const UINT edits[] = {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_CONFIRM_PASSWORD};
  for (int i = 0; i < 3; ++i) {
    // The rows start at 18, 56 and 94; the two marks below are placed at 18 and 94 to stand beside
    // the old password and the confirmation.
    const int y = 18 + i * 38;
    m_aLabels[i].Create(labels[i], WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(labelX, y, labelX + 76, y + rowH), this);
    m_aEdits[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                       CRect(editX, y, editX + editW, y + rowH), this, edits[i]);
  }
  m_OldMark.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(markX, 18, markX + 60, 18 + rowH), this,
                   IDC_OLD_MARK);
  m_MatchMark.Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(markX, 94, markX + 60, 94 + rowH), this,
                     IDC_MATCH_MARK);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(80, 140, 160, 168), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(180, 140, 260, 168), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

// The passwords are read from their edits; the marks are only shown.
void CDlgModifyPwd::DoDataExchange(CDataExchange* pDX)
{
  // Each direction moves different controls. Showing the marks therefore never rewrites a password
  // edit, which would move the caret and raise EN_CHANGE again from within its own handler.
  if (pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, IDC_OLD_PASSWORD, m_StrOldPassword);
    DDX_Text(pDX, IDC_NEW_PASSWORD, m_StrNewPassword);
    DDX_Text(pDX, IDC_CONFIRM_PASSWORD, m_StrConfirmPassword);
  } else {
    DDX_Text(pDX, IDC_OLD_MARK, m_StrOldMark);
    DDX_Text(pDX, IDC_MATCH_MARK, m_StrMatchMark);
  }
}

BOOL CDlgModifyPwd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // The upper word of wParam is the edit's notification code. The old password is judged when the
  // focus leaves it, the new pair at every change.
  if (HIWORD(wParam) == EN_KILLFOCUS && id == IDC_OLD_PASSWORD) {
    OnOldPasswordLeft();
    return TRUE;
  }
  if (HIWORD(wParam) == EN_CHANGE) {
    if (id == IDC_OLD_PASSWORD) {
      OnOldPasswordChange();
      return TRUE;
    }
    if (id == IDC_NEW_PASSWORD || id == IDC_CONFIRM_PASSWORD) {
      OnNewPasswordChange();
      return TRUE;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgModifyPwd::OnOldPasswordChange()
{
  UpdateData(TRUE);
  // Any change makes the last verdict stale, so it is blanked until the field is left again.
  m_StrOldMark = L" ";
  UpdateData(FALSE);
}

void CDlgModifyPwd::OnOldPasswordLeft()
{
  UpdateData(TRUE);
  CString current;
  const bool known = m_Hooks.CurrentPassword && m_Hooks.CurrentPassword(current);
  m_StrOldMark = known && m_StrOldPassword == current ? CString(kMarkOk) : GetLanguageText(L"旧密码错误", L"旧密码错误");
  UpdateData(FALSE);
}

void CDlgModifyPwd::OnNewPasswordChange()
{
  // Runs for both the new password and the confirmation, so either field can complete the match:
  // "abc" against "ab" shows the mismatch mark, and the next "c" turns it into the tick.
  UpdateData(TRUE);
  // An empty new password never matches: set on the account, it would leave it open to anyone (input handled
  // unsafely).
  m_StrMatchMark = !m_StrNewPassword.IsEmpty() && m_StrNewPassword == m_StrConfirmPassword ? kMarkOk : kMarkMismatch;
  UpdateData(FALSE);
}

void CDlgModifyPwd::OnOK()
{
  UpdateData(TRUE);
  // A wrong old password sends nothing; the mark beside the field says so once the user leaves it.
  CString current;
  // This stops the change only when a copy of the current password is at hand and differs. With no
  // hook, or one that answers false, the typed password goes out and the service decides.
  if (m_Hooks.CurrentPassword && m_Hooks.CurrentPassword(current) && m_StrOldPassword != current) return;
  // A confirmation that differs sends nothing; the mark beside it already says so. An empty new password is
  // not sent either (see OnNewPasswordChange).
  if (m_StrNewPassword.IsEmpty() || m_StrNewPassword != m_StrConfirmPassword) return;
  // The base OnOK is not called, so the dialog stays open until the answer arrives.
  SubmitChange();
}

int CDlgModifyPwd::SubmitChange()
{
  // Sends the members as last read from the edits, so UpdateData(TRUE) must have run. The window
  // handle tells the hub where to post the answer. On 0 the dialog is not waiting and the user can
  // try again.
  const int sent = m_Hooks.Submit ? m_Hooks.Submit(m_StrOldPassword, m_StrNewPassword, m_hWnd) : 0;
  if (sent) m_bWaiting = true;
  return sent;
}

LRESULT CDlgModifyPwd::OnPasswordResult(WPARAM wParam, LPARAM lParam)
{
  // The message carries a heap string that this handler now owns, and it is freed on every path.
  // It may be null, hence the test before it is added in brackets to the failure text.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  m_bWaiting = false;
  // The client is released for success and failure alike, before the message box holds up this
  // handler.
  if (m_Hooks.Release) m_Hooks.Release();
  if (lParam == 0) {
    CString message = L"修改密码失败\r\n";
    if (text && !text->IsEmpty()) message += L"[" + *text + L"]";
    ::MessageBox(m_hWnd, message, m_Hooks.StrCaption, MB_ICONWARNING);
  } else {
    if (m_Hooks.Changed) m_Hooks.Changed(m_StrNewPassword);
    ::MessageBox(m_hWnd, L"修改密码成功", m_Hooks.StrCaption, MB_ICONINFORMATION);
  }
  EndDialog(IDCANCEL);
  return 1;
}
