#pragma once
// CDlgManualSet: the modal network configuration dialog "登录服务器配置". The user edits the shared list of
// authentication servers of "./config/server_info.xml" (add, modify, delete, reorder) and the proxy of the
// current user's "proxy_info.xml", and can test the proxy by connecting through it to a public web host.
// "保存" (also the close box, Esc and Enter) writes both files and ends with IDOK; "取消" writes nothing.
//
// Runs on the UI thread. The proxy test's socket callbacks arrive on the socket library's threads and only
// post a message to the dialog, which shows the outcome.

#include <functional>
#include <memory>

#include "controls/DialogEx.h"
#include "libs/porthub/SocketNotify.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "controls/grid/GridCtrl.h"
#include "platform/gui/Static.h"
#include "ui/LoginFiles.h"

class CSocketClient;

class CDlgAddServerIP;

class CDlgManualSet : public CDialogEx, public CSocketNotify
{
public:
  enum { IDD = 678 };
  enum
  {
    IDC_GRID = 1689,
    IDC_UP = 1107,
    IDC_DOWN = 1108,
    IDC_ADD = 1685,
    IDC_MODIFY = 1686,
    IDC_DELETE = 1687,
    IDC_USE_PROXY = 1688,
    IDC_HTTP = 1122,
    IDC_SOCKS4 = 1120,
    IDC_SOCKS5 = 1121,
    IDC_PROXY_ADDRESS = 1098,
    IDC_PROXY_PORT = 1123,
    IDC_PROXY_USER = 1124,
    IDC_PROXY_PASSWORD = 1125,
    IDC_TEST_PROXY = 1026
  };
  // Posted by the socket callbacks: wParam 1 connected, 0 error.
  static constexpr UINT WM_PROXY_TEST_RESULT = 0x0400 + 0x3E1;

  explicit CDlgManualSet(CWnd* pParent = nullptr);
  ~CDlgManualSet() override;

  void SetProxyInfo(const T_ProxySettings& proxy);
  // The login dialog also passes its selected authentication server, which this dialog does not use.
  void SetLoginInfo(const CString& userName, int bUseProxy, int selectedServer = -1);

  // Where the files live (default: the path table; tests set their own).
  void SetServerInfoPath(const CString& path) { m_StrServerInfoPath = path; }
  void SetProxyInfoPath(const CString& path) { m_StrProxyInfoPath = path; }
  const CString& GetProxyInfoPath() const { return m_StrProxyInfoPath; }
  // The host the proxy test connects to (default "example.com", port 80).
  void SetTestHost(const CString& host, int port = 80)
  {
    m_StrTestHost = host;
    m_iTestPort = port;
  }
  // How the server entry dialog runs (default DoModal; tests answer it).
  void SetEntryDialogRunner(std::function<INT_PTR(CDlgAddServerIP&)> runner) { m_EntryDialogRunner = std::move(runner); }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;
  // The proxy's values (an empty port reads as 0); showing them also checks the type's radio button.
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Commands (also reachable by id through WM_COMMAND).
  void OnBtnUp();
  void OnBtnDown();
  void OnBtnAdd();
  void OnBtnModify();
  void OnBtnDelete();
  void OnUseProxy();
  void OnTestProxy();
  void OnRadioHttp();
  void OnRadioSocks4();
  void OnRadioSocks5();
  void OnBtnCancel();
  // The focus row of the grid (row 0 is the header; -1 none) and its change (a click).
  int GetFocusRow() const;
  void SetFocusRow(int row);
  void UpdateButtons();

  // CSocketNotify (socket threads): post the outcome.
  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override {}
  void OnSocketError() override;

  const CArray<T_HostInfo_Status, T_HostInfo_Status&>& GetServers() const { return m_aServers; }
  BOOL IsModified() const { return m_bModified; }
  int GetUseProxy() const { return m_bUseProxy; }
  int GetProxyType() const { return m_iProxyType; }
  // The proxy as it would be saved now (type 1 when none was chosen).
  T_ProxySettings GetProxySettings() const;
  // 1 connected, 0 failed, -1 no test answered yet.
  int GetLastTestResult() const { return m_iLastTestResult; }
  // The server list: row r of the focus rows is item r - 1.
  CGridCtrl* GetGrid() { return &m_Grid; }

private:
  INT_PTR RunEntryDialog(CDlgAddServerIP& dialog);
  void MoveEntry(int from, int to);
  void FillGrid();
  void FillRow(int row);
  void ShowProxyValues();
  void ReadProxyControls();
  void EnableProxyControls(BOOL enable);
  void SelectProxyType(int type);
  LRESULT OnProxyTestResult(WPARAM wParam, LPARAM lParam);
  void LayoutControls(int cx, int cy);

  CArray<T_HostInfo_Status, T_HostInfo_Status&> m_aServers;
  BOOL m_bModified = FALSE;
  std::unique_ptr<CSocketClient> m_pSocketClient;
  CString m_StrUserName;
  T_ProxySettings m_CallerProxy;
  int m_bUseProxy = 0;
  int m_iProxyType = 1;
  CString m_StrProxyAddress;
  int m_iProxyPort = 0;
  CString m_StrProxyUser;
  CString m_StrProxyPassword;
  CString m_StrServerInfoPath;
  CString m_StrProxyInfoPath;
  CString m_StrTestHost;
  int m_iTestPort = 80;
  bool m_bTypeChosen = false;
  int m_iLastTestResult = -1;
  std::function<INT_PTR(CDlgAddServerIP&)> m_EntryDialogRunner;

  CGridCtrl m_Grid;  // row r (r >= 1) shows entry r - 1 under the fixed header row
  CButton m_BtnUp, m_BtnDown, m_BtnAdd, m_BtnModify, m_BtnDelete;
  CButton m_ProxyGroup;  // the frame; the check box on its top edge is the use-proxy flag
  CButton m_UseProxy;
  CButton m_RadioHttp, m_RadioSocks4, m_RadioSocks5;
  CStatic m_aLabels[4];  // address, port, user, password
  CEdit m_EditAddress, m_EditPort, m_EditUser, m_EditPassword;
  CButton m_BtnTest;
  CButton m_BtnSave;
  CButton m_BtnCancel;
};
