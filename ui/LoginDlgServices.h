#pragma once
// CLoginDlgServices: everything the login dialog reaches outside itself (the data hub's login state and
// operations, the document's authentication client and login fields, the trading container, the server
// ranking, the application's configuration and workspace lists, the network configuration dialog). The
// program's document gives it CLoginDlgAppServices (app/), which go to the application's document; tests give
// the dialog their own. Every operation has a harmless default, so a partial set of services is usable.
//
// Runs on the UI thread.

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/Wnd.h"

class CWnd;
struct T_ProxySettings;
namespace auth {
class iPassgate;
class iServiceDispose;
}  // namespace auth

// One trading server of the authentication reply (type 1), as the login dialog's server box lists it.
struct T_TradeServerEntry
{
  CString m_StrName;
  CString m_StrAddress;
  int m_iPort = 0;
  int m_iTradeKind = 0;  // 1 or 2 from the reply's TDTY, else 0
};

// The values of the system configuration the login uses.
struct T_LoginConfig
{
  CString m_StrAppName;     // message captions, window text
  CString m_StrDefUser;     // the default account that authenticates
  CString m_StrDefPwd;      // its password (a setting; never logged)
  CString m_StrLoginError;  // second status line after an authentication error (may be empty)
};

class CLoginDlgServices
{
public:
  virtual ~CLoginDlgServices() = default;

  // Application --------------------------------------------------------------------------------------
  virtual T_LoginConfig GetLoginConfig() { return T_LoginConfig(); }
  // The default workspace index of the user's workspace list (0 when there is none).
  virtual int LoadUserWorkspaceList(const CString& user) { return 0; }
  virtual void CopyUserWorkspaceFiles(const CString& user) {}
  // "%d.%d.%d.%d" of the program's version.
  virtual CString GetProgramVersion() { return L"1.0.0.1"; }
  // The base address of the news web pages from server_info.xml (non-empty).
  virtual void SetNewsPageBaseUrl(const CString& url) {}

  // Data hub -----------------------------------------------------------------------------------------
  virtual bool HasHub() { return false; }
  virtual int GetLoginState() { return 0; }
  virtual void SetLoginState(int state) {}
  // The authentication server in use (the hub uses it for a password change).
  virtual void SetAuthServer(const CString& address, int port) {}
  // The product code and version the authentication request carries (the hub sends the same later).
  virtual void SetProductInfo(const CString& product, const CString& version) {}
  virtual void ProcessAuthResult() {}
  virtual void ResetLogin() {}
  // The hub's first-pass flag: set until the first authentication result was handled.
  virtual bool IsFirstAuthPass() { return true; }
  // Sets it again: the authentication the dialog starts now (other network settings) lists the trading
  // servers again instead of starting the links.
  virtual void RearmFirstAuthPass() {}
  // Number of markets + 5, computed in the first pass.
  virtual int GetLoginProgressBound() { return 0; }
  // Hands a private message of the hub back to it.
  virtual void OnHubMessage(UINT message, WPARAM wParam, LPARAM lParam) {}

  // Authentication client (held by the document) ---------------------------------------------------
  virtual auth::iPassgate* GetAuthClient() { return nullptr; }
  // Stops and unloads the current client, loads a new one and sets it up (network, notify sink, service
  // directory of the hub and the link manager). False when the new client cannot be loaded.
  virtual bool RecreateAuthClient() { return false; }
  virtual auth::iServiceDispose* GetServiceDispose() { return nullptr; }

  // Document fields the login writes ----------------------------------------------------------------
  virtual void SetLoginFlags(BOOL autoLogin, BOOL manualChoice) {}
  virtual void SetAuthNetType(int netType) {}
  // The proxy in use; null: none (type 0).
  virtual void SetProxyInUse(const T_ProxySettings* proxy) {}
  virtual void SetTradeAccount(const CString& account, const CString& password) {}
  virtual void SetDefaultWorkspaceIndex(int index) {}

  // Trading window ------------------------------------------------------------------------------------
  // Creates the trading container (once) as a child of the dialog, shows its login page and starts the
  // trading login with the started-from-login flag.
  virtual void StartTradeLogin(CWnd* loginDialog, const CString& account, const CString& password,
                               const CString& address, int port)
  {
  }
  // The login succeeded: the trading container leaves the dialog (the main frame docks it later).
  virtual void DetachTradeContainer() {}

  // Server ranking ------------------------------------------------------------------------------------
  virtual void SetUserNetType(int netType) {}
  virtual void SetRankingAutoMode(int mode) {}
  virtual void OnPingTimeout() {}

  // Network configuration dialog: runs it modally for the user's proxy file; the dialog's result.
  virtual INT_PTR RunNetworkSettings(CWnd* parent, const T_ProxySettings* proxy, const CString& user,
                                     int useProxy)
  {
    return IDCANCEL;
  }
};
