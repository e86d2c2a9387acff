#pragma once
// CDlgTradeLogin: the trading login page of the trade container (resource 681): a modeless child dialog
// where the user picks a trade server, types account and password and logs in to the trading gateway.
// The same object carries the login that the quote login dialog starts for the user (StartLogin): it is
// then embedded, the user never sees it, and every progress and failure text goes to the quote login
// dialog's status line (T_TradeHostHooks).
//
// Runs on the UI thread. The password is held only in memory (the edit and the login record).

#include <memory>
#include <vector>

#include "controls/custom/FontClrLable.h"
#include "platform/gui/Dialog.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeInterface.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QWidget;

class CDlgTradeLogin : public CDialog, public iTradeLoginNotify
{
public:
  enum
  {
    IDD = 681,
    IDC_LABEL_SERVER = 1732,
    IDC_LABEL_ACCOUNT = 1733,
    IDC_LABEL_PASSWORD = 1734,
    IDC_COMBO_SERVER = 1728,
    IDC_EDIT_ACCOUNT = 1729,
    IDC_EDIT_PASSWORD = 1730,
    IDC_CHECK_SAVE = 1731,
    IDC_STATIC_STATUS = 1159,
  };
  // Login states of the page.
  enum
  {
    KStateIdle = 0,
    KStateLoggingIn = 1,
    KStateLoggedIn = 2,
  };

  explicit CDlgTradeLogin(CWnd* pParent = nullptr);
  ~CDlgTradeLogin() override;

  // Stores the container's login interface, re-reads the server list and fills the controls.
  void AttachTradeLogin(iTradeLogin* login);
  // The quote login dialog's login: nothing without an attached login or while logging in; otherwise the
  // four values go into the login record (account type and trade type keep theirs) and the login starts.
  void StartLogin(const CString& account, const CString& password, const CString& host, int port);

  // 1 while the quote login dialog drives the login; set by that dialog before StartLogin, cleared by the
  // container when the login completes.
  void SetEmbedded(int embedded) { m_bEmbedded = embedded; }
  int IsEmbedded() const { return m_bEmbedded; }

  // 0 and 2 enable, 1 disables the input controls; any other value changes nothing.
  void SetLoginState(int state);
  int GetLoginState() const { return m_iLoginState; }
  // Embedded: the quote login dialog's progress line; otherwise the page's status line.
  void ShowStatus(const CString& text);
  // The keyboard focus into the first input the trader still has to fill: the account while it is empty,
  // else the password.
  void FocusInput();

  const T_TradeLoginRecord& GetLoginRecord() const { return m_LoginRecord; }
  const std::vector<T_TradeServer>& GetTradeServers() const { return m_aTradeServers; }
  CString GetStatusText() const;

  // iTradeLoginNotify
  void OnLoginDone() override;
  void OnLoginReset() override;
  void OnLoginFailed(CString& text) override;
  void OnStatusText(CString& text) override;

  // Creates the page as a hidden child of the container (a top-level dialog when there is no parent window).
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  using CDialog::Create;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

protected:
  QWidget* CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

private:
  void LoadTradeServers();
  void ApplyToControls();
  bool ValidateInput();
  void SelectServer(int index);
  int SelectedServer() const;
  bool ControlsExist() const { return m_pComboServer != nullptr; }

  iTradeLogin* m_pTradeLogin = nullptr;
  int m_bEmbedded = 0;
  std::vector<T_TradeServer> m_aTradeServers;
  T_TradeServer m_CurrentServer;
  T_TradeLoginRecord m_LoginRecord;
  int m_iLoginState = KStateIdle;
  int m_bSaveAccount = 0;
  CPoint m_ptReference{-1, -1};

  // The three coloured labels (1732-1734); the other controls are owned by the dialog's widget.
  std::unique_ptr<CFontClrLable> m_pLabelServer;
  std::unique_ptr<CFontClrLable> m_pLabelAccount;
  std::unique_ptr<CFontClrLable> m_pLabelPassword;
  QComboBox* m_pComboServer = nullptr;
  QLineEdit* m_pEditAccount = nullptr;
  QLineEdit* m_pEditPassword = nullptr;
  QPushButton* m_pBtnLogin = nullptr;
  QPushButton* m_pBtnCancel = nullptr;
};
