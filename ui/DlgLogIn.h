#pragma once
// CDlgLogIn: the modal window that runs the whole login of the terminal.
//
// While it opens, the document builds the engines (CAbsLoginDlgObserver::OnLogin) and the dialog authenticates
// with the authentication service under the default account of the system configuration; the reply's trading
// servers fill the server box. The user then types a trading account and presses "登录": the trading window logs
// it in, the data hub confirms it with the web service, the dialog saves the account, the hub connects and
// synchronises the markets and finally sends 0x529, and the dialog ends with IDOK. IDCANCEL means quit.
//
// While it is open the dialog is the data hub's owner window (it hands the hub's private messages back to the
// hub) and the target of the program's trace lines ("./trace.ini", TRACE2/HWND).
//
// Runs on the UI thread. The authentication client's callbacks arrive on its worker thread and reach the
// dialog only as window messages (0x52a sent, 0x527 posted with a heap text the dialog deletes).

#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/gui/Dialog.h"
#include "ui/LoginDlgServices.h"
#include "ui/LoginFiles.h"

class CAbsLoginDlgObserver;
class QImage;

class CDlgLogIn : public CDialog
{
public:
  enum
  {
    IDD = 162,
    KTimerIdAutoLogin = 111,
    KTimerPeriodAutoLogin = 100,
    KTimerIdPing = 61215891,
    // The dialog's own limit on one authentication: a proxy that refuses the handshake (a wrong proxy
    // password) ends the client's login without any report, so without it the dialog would wait for ever.
    KTimerIdAuthLimit = 112,
    KTimerPeriodAuthLimit = 30000,
    KDefaultHostPort = 8005,
    // The hub's status text for the status line (heap CString* in wParam, the dialog deletes it).
    WM_LOGIN_STATUS_TEXT = 0x528,
  };

  // Control ids.
  enum
  {
    IDC_ACCOUNT = 1097,
    IDC_PASSWORD = 1101,
    IDC_SERVER = 1113,
    IDC_LOGIN = 1109,
    IDC_CANCEL_QUIT = 1112,
    IDC_NETWORK = 1093,
    IDC_SAVE_PASSWORD = 1111,
    IDC_AUTO_LOGIN = 1680,
    IDC_MANUAL_CHOICE = 1114,
    IDC_LANGUAGE_0 = 1681,
    IDC_LANGUAGE_1 = 1682,
    IDC_LANGUAGE_LIST = 1503,
    IDC_STATUS = 1159,
    IDC_STATUS2 = 1161,
    IDC_STEP_COUNTER = 1160,
    IDC_PROGRESS = 1684,
    IDC_CLOSE_BOX = 1315,
    IDC_LABEL_SERVER = 1321,
    IDC_LABEL_ACCOUNT = 1322,
    IDC_LABEL_PASSWORD = 1323,
    IDC_OFFLINE = 1129,
    IDC_TRADE_CONTAINER = 4696,
  };

  // The document passes its observer, no parent and the application's services (CLoginDlgAppServices) and
  // runs the dialog with DoModal. Without services the dialog has the harmless defaults of CLoginDlgServices
  // (no engines); it does not own a given set.
  CDlgLogIn(CAbsLoginDlgObserver* observer, CWnd* parent = nullptr, CLoginDlgServices* services = nullptr);
  ~CDlgLogIn() override;

  // Operations of the hub and the trading window on the open dialog -----------------------------------
  // Status line with the progress suffix " (%d/%d)" once the step counter has passed 10.
  void SetStatusText(const CString& text);
  // Status line without the suffix.
  void SetStatusTextProgress(const CString& text);
  // The step counter advances by one.
  void StepProgress();
  // Upper bound >= 0: the counter's range becomes 0..upper; then the position is set.
  void SetProgressRange(int position, int upper);
  // Enables, disables and labels the controls for a hub login state (0..6).
  void UpdateControlsForState(int state);

  // Sets bAutoLogin of the saved account in user_info.xml; TRUE when the file was saved.
  static BOOL SetUserAutoLogin(const CString& account, BOOL flag);

  // The default account of the system configuration (the hub keeps it as the link account).
  const CString& GetDefaultUser() const { return m_StrDefUser; }
  const CString& GetDefaultPassword() const { return m_StrDefPwd; }

  // Starts authentication with server n, or the next one for -1; 0 when there is no such server or the
  // client cannot be re-created, else 1.
  int StartAuthentication(int n);

  // Read access for the window's owners and tests.
  CString GetStatusText() const;
  CString GetSecondStatusText() const;
  int GetStepPosition() const { return m_iStepPos; }
  int GetStepUpper() const { return m_iStepUpper; }
  int GetProgressPosition() const { return m_iBarPos; }
  int GetProgressUpper() const { return m_iBarUpper; }
  int GetNextAuthServer() const { return m_iNextAuthServer; }
  int GetAuthServerCount() const;
  const T_HostInfo* GetAuthServer(int index) const;
  // Index of the authentication server of the last start (-1 before any).
  int GetLastAuthServer() const { return m_iLastAuthServer; }
  const std::vector<T_TradeServerEntry>& GetTradeServers() const { return m_aTradeServers; }
  bool IsAutoLoginTimerRunning() const { return m_uAutoLoginTimer != 0; }
  bool IsAuthLimitTimerRunning() const { return m_bAuthLimitTimer; }
  // The last authentication succeeded with the network settings saved since: 登录 goes to the trading login
  // at once (otherwise it authenticates again first).
  bool IsAuthenticated() const { return m_bAuthValid; }

  BOOL OnInitDialog() override;
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE) override;
  void OnCancel() override;
  void OnOK() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

private:
  struct T_Controls;

  // Message handlers.
  LRESULT OnAuthenticated(WPARAM, LPARAM);
  LRESULT OnAuthResult(WPARAM, LPARAM);
  LRESULT OnAuthFailed(WPARAM, LPARAM);
  LRESULT OnStatusTextMessage(WPARAM, LPARAM);
  LRESULT OnLoginDone(WPARAM, LPARAM);
  LRESULT OnTraceMessage(WPARAM, LPARAM);
  LRESULT ForwardHubMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnLogin();
  void OnNetworkSettings();
  void OnAccountSelChange();
  void OnAccountEditChange();
  void OnSavePasswordClicked();
  void OnAutoLoginClicked();
  void OnLanguageEntry(int entry);
  void OnLanguageListChange();

  void CreateControls();
  void BuildBackground(const QImage* logo);
  void DrawCloseBox(CDC* pDC);
  CRect CloseBoxRect() const;
  void SetCloseBoxState(int state);
  void RememberEditSelection();
  void RemoveAccountAt(int row);
  void KillAutoLoginTimer();
  // The 自动登录 box is checked.
  bool CanLogInByItself() const;
  void KillAuthLimitTimer();
  void OnAuthLimitReached();
  // An authentication that ended without success: status texts, the next server for code 1, else the
  // controls of a failed authentication.
  void OnAuthenticationFailed(const CString& message, int code);
  void LoadLanguageChoice();
  void PickInitialAccount();
  void ApplyLanguageEntry(int entry);
  void SetStatusLine(const CString& text, bool withSuffix);
  void SetSecondStatus(const CString& text);
  void EnableLoginControls(BOOL enable);
  // Check state of a check box or radio button of the dialog by id (unchecked when it is gone).
  int GetButtonCheck(int id) const;
  void SetButtonCheck(int id, int check);
  bool RecreateAuthClient();
  void ResetBeforeLogin();
  void FillFromSavedUser(const CString& name);
  bool IsInCloseBox(CPoint point) const;

  // Files of the login (server_info.xml, user_info.xml, proxy_info.xml).
  bool LoadServerList();
  bool LoadUserInfo();
  BOOL LoadProxyInfo();
  // Reads the saved proxy and hands it (or no proxy) to the program for the links of this login; true when
  // a proxy is to be used.
  bool TakeSavedProxy();
  void SaveUserInfo();

  CAbsLoginDlgObserver* m_pObserver;  // not owned
  std::unique_ptr<CLoginDlgServices> m_pOwnServices;
  CLoginDlgServices* m_pServices;     // m_pOwnServices or the caller's
  std::unique_ptr<T_Controls> m_pControls;

  std::vector<T_TradeServerEntry> m_aTradeServers;
  T_HostInfo m_DefaultHost;
  CArray<T_HostInfo, T_HostInfo&> m_aAuthServers;
  CArray<T_UsersInfo, T_UsersInfo&> m_aUsers;
  T_ProxySettings m_Proxy;
  bool m_bProxyRead = false;
  // 登录 was pressed while no authentication had succeeded: it authenticated again first and logs in when
  // the answer has brought the trading servers.
  bool m_bLoginAfterAuth = false;
  // An authentication the dialog started has not been answered yet (by its first pass or a failure): a
  // failure that comes meanwhile is the authentication's, any later one is the login's (the hub's links).
  bool m_bAuthPending = false;
  bool m_bAuthValid = false;

  int m_iNextAuthServer = 0;
  int m_iLastAuthServer = -1;
  int m_iLastServerIndex = 0;
  int m_iKeepClient = 1;
  int m_iDefaultWorkspace = 0;
  int m_iUseProxy = 0;
  bool m_bEngines = false;

  CString m_StrDefUser;
  CString m_StrDefPwd;
  CString m_StrAppName;
  CString m_StrLoginError;

  // Dialog data.
  BOOL m_bSavePassword = TRUE;
  BOOL m_bAutoLogin = FALSE;
  BOOL m_bManualChoice = FALSE;
  CString m_StrAccount;
  CString m_StrPassword;

  UINT_PTR m_uAutoLoginTimer = 0;
  bool m_bAuthLimitTimer = false;
  CString m_StrCompletionPrefix;
  DWORD m_dwEditSel = 0;
  int m_iCloseBoxState = 0;  // 0 none, 1 hover, 2 pressed
  bool m_bCloseBoxPressed = false;
  bool m_bDragging = false;
  CPoint m_ptDragStart;
  CPoint m_ptWindowStart;

  // The skin: the picture drawn over the client area and its size.
  std::unique_ptr<QImage> m_pBackground;
  bool m_bLogoPicture = false;
  CSize m_sizeSkin;
  CString m_StrStatus;
  CString m_StrStatus2;

  // Step counter (the hidden 1160) and the visible bar 1684.
  int m_iStepPos = 0;
  int m_iStepUpper = 0;
  int m_iBarPos = 0;
  int m_iBarUpper = 12;
};
