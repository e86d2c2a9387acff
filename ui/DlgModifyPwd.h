#pragma once
// CDlgModifyPwd: changes the password of the account that authenticates with the authentication service
// (the default account of the system configuration). The change runs in the data hub through a second
// authentication client; the dialog waits for the hub's answer (0x54f) and always ends with IDCANCEL.
//
// The authentication service decides whether the old password is right (the copy the program keeps may be
// out of date after an earlier change): OK sends the typed old password with the new one. An empty new
// password is refused before anything is sent.
//
// Runs on the UI thread; the answer arrives as a posted message.

#include <functional>
#include <memory>
#include <vector>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"
#include "platform/core/String.h"

class CDlgModifyPwd : public CDialogEx
{
public:
  enum
  {
    IDD = 688,
    IDC_OLD_PASSWORD = 1770,
    IDC_NEW_PASSWORD = 1771,
    IDC_CONFIRM_PASSWORD = 1772,
    IDC_OLD_MARK = 1773,
    IDC_HIDDEN_MARK = 1774,
    IDC_MATCH_MARK = 1775,
    WM_PASSWORD_RESULT = 0x54f,
  };

  // What the dialog uses of the hub and the application. Submit and Release go by default to the views' document
  // hub; Changed is empty until the opener sets it (the main frame keeps the document's passwords with it).
  struct T_Hooks
  {
    // Starts the change (old, new, window waiting for 0x54f); 1 when the request went out.
    std::function<int(const CString& oldPassword, const CString& newPassword, HWND wnd)> Submit;
    // The second authentication client is stopped and unloaded.
    std::function<void()> Release;
    // The server accepted the new password: whoever re-authenticates later must use it.
    std::function<void(const CString& newPassword)> Changed;
    // The password the account authenticated with (the document's copy); false without a document. Empty until
    // the opener sets it (the main frame keeps the document).
    std::function<bool(CString& password)> CurrentPassword;
    // Caption of the result boxes (the application's name).
    CString StrCaption;
  };

  explicit CDlgModifyPwd(CWnd* pParent = nullptr);
  ~CDlgModifyPwd() override;
  void SetHooks(T_Hooks hooks) { m_Hooks = std::move(hooks); }
  const T_Hooks& GetHooks() const { return m_Hooks; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  // Sends the change; 1 when it went out (the dialog then waits for the answer).
  int SubmitChange();
  LRESULT OnPasswordResult(WPARAM wParam, LPARAM lParam);

  bool IsWaiting() const { return m_bWaiting; }
  const CString& GetOldMark() const { return m_StrOldMark; }
  const CString& GetMatchMark() const { return m_StrMatchMark; }

  CString m_StrOldPassword;
  CString m_StrNewPassword;
  CString m_StrConfirmPassword;

private:
  void OnOldPasswordChange();
  void OnOldPasswordLeft();
  void OnNewPasswordChange();

  T_Hooks m_Hooks;
  CStatic m_aLabels[3];
  CEdit m_aEdits[3];
  CStatic m_OldMark;
  CStatic m_MatchMark;
  CButton m_Ok;
  CButton m_Cancel;
  CString m_StrOldMark;
  CString m_StrMatchMark;
  bool m_bWaiting = false;
};
