#pragma once
// CLoginDlgAppServices: the login dialog's services as the program provides them: the application's
// document (authentication client, hub, login fields, trading container), the application object
// (configuration, workspace lists), the server ranking and the network configuration dialog. Without a
// document every operation does nothing (the dialog then behaves as with no engines).
//
// Runs on the UI thread.

#include "ui/LoginDlgServices.h"

class CAbsLoginDlgObserver;
class CTavrinDoc;

class CLoginDlgAppServices : public CLoginDlgServices
{
public:
  // The document is the dialog's observer when it is the program's document; otherwise the application's.
  explicit CLoginDlgAppServices(CAbsLoginDlgObserver* observer = nullptr);

  T_LoginConfig GetLoginConfig() override;
  int LoadUserWorkspaceList(const CString& user) override;
  void CopyUserWorkspaceFiles(const CString& user) override;
  CString GetProgramVersion() override;
  void SetNewsPageBaseUrl(const CString& url) override;

  bool HasHub() override;
  int GetLoginState() override;
  void SetLoginState(int state) override;
  void SetAuthServer(const CString& address, int port) override;
  void SetProductInfo(const CString& product, const CString& version) override;
  void ProcessAuthResult() override;
  void ResetLogin() override;
  bool IsFirstAuthPass() override;
  void RearmFirstAuthPass() override;
  int GetLoginProgressBound() override;
  void OnHubMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  auth::iPassgate* GetAuthClient() override;
  bool RecreateAuthClient() override;
  auth::iServiceDispose* GetServiceDispose() override;

  void SetLoginFlags(BOOL autoLogin, BOOL manualChoice) override;
  void SetAuthNetType(int netType) override;
  void SetProxyInUse(const T_ProxySettings* proxy) override;
  void SetTradeAccount(const CString& account, const CString& password) override;
  void SetDefaultWorkspaceIndex(int index) override;

  void StartTradeLogin(CWnd* loginDialog, const CString& account, const CString& password, const CString& address,
                       int port) override;
  void DetachTradeContainer() override;

  void SetUserNetType(int netType) override;
  void SetRankingAutoMode(int mode) override;
  void OnPingTimeout() override;

  INT_PTR RunNetworkSettings(CWnd* parent, const T_ProxySettings* proxy, const CString& user, int useProxy) override;

private:
  CTavrinDoc* Doc() const;

  CTavrinDoc* m_pDoc;  // not owned
};
