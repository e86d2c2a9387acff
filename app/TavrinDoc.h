#pragma once
// CTavrinDoc: the program's one document. It exists from start-up to the end of the process and owns the
// engine chain: the authentication client Passgate (loaded with CPassgateHelper from the program's
// folder), the offline store COfflineDataManager, the market-data manager CDataManager, the quote link
// manager CCommManager, the news link manager CNewsManager and the data hub CViewData. It runs the login
// dialog and is its CAbsLoginDlgObserver: when the dialog opens it asks the document to build the chain.
// It also keeps the login's proxy and account values and the trading window's container.
//
// Tear-down order: hub, CCommManager, CNewsManager, CDataManager, COfflineDataManager, then the
// authentication client (its running login stopped first).
//
// Runs on the UI thread. The engines' threads end in their destructors during the tear-down.

#include <memory>
#include <optional>

#include "controls/toolbar/CustomToolScheme.h"
#include "features/alarms/AlarmCenter.h"
#include "hub/PassgateHelper.h"
#include "ioview/FaceScheme.h"
#include "ioview/report/ReportScheme.h"
#include "libs/storehub/OfflineDataManager.h"
#include "libs/porthub/ProxyInfo.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#if __has_include("ui/AbsLoginDlgObserver.h")
#include "ui/AbsLoginDlgObserver.h"
#else
class CAbsLoginDlgObserver
{
public:
  virtual ~CAbsLoginDlgObserver() = default;
  virtual BOOL OnLogin() = 0;
};
#endif

class CCommManager;
class CNewsManager;
class CDataManager;
class CViewData;
class CDlgLogIn;
class CTradeContainerWnd;
struct T_ViewDataHooks;

class CTavrinDoc : public CAbsLoginDlgObserver
{
public:
  CTavrinDoc();
  ~CTavrinDoc() override;
  CTavrinDoc(const CTavrinDoc&) = delete;
  CTavrinDoc& operator=(const CTavrinDoc&) = delete;

  // Runs the login dialog modally; TRUE exactly when it ended with IDOK. TRUE at once while a login dialog
  // is already running.
  BOOL RunLoginDialog();
  // CAbsLoginDlgObserver: builds the engine chain.
  BOOL OnLogin() override;
  // Builds and wires the engine chain, releasing an earlier one first. FALSE leaves what was built in place
  // until the next ReleaseEngines.
  BOOL CreateEngines();
  // Tears the chain down in the order of the class note.
  void ReleaseEngines();
  // After the login, before the frame: the user's scheme stores (the face-scheme store, the report column
  // schemes and the custom tool bars).
  void InitUserSchemes();

  void SetTitle(const CString& title) { m_StrTitle = title; }
  const CString& GetTitle() const { return m_StrTitle; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  BOOL OnNewDocument() { return TRUE; }
  // Closing never deletes the document.
  void OnCloseDocument() { m_bAutoDelete = FALSE; }
  BOOL IsAutoDelete() const { return m_bAutoDelete; }

  // The hub's collaborators the document provides: the link manager's lists and stage, the login dialog's
  // status and progress, the login account and proxy, the user's folders. CreateEngines gives them to the
  // hub; a caller that adds its own takes these and sets the whole set again.
  T_ViewDataHooks MakeHubHooks();

  // The library folder the authentication client is loaded from (empty: the program's folder).
  void SetLibraryFolder(const CString& folder) { m_StrLibraryFolder = folder; }
  const CString& GetLibraryFolder() const { return m_StrLibraryFolder; }

  // The engine chain (owned; null when not built).
  CPassgateHelper* m_pPassgateHelper = nullptr;
  COfflineDataManager* m_pOfflineDataManager = nullptr;
  CCommManager* m_pCommManager = nullptr;
  CNewsManager* m_pNewsManager = nullptr;
  CDataManager* m_pDataManager = nullptr;
  CViewData* m_pViewData = nullptr;
  // The hub's alarm centre, made right after it and gone before it.
  std::unique_ptr<CAlarmCenter> m_pAlarmCenter;
  // The login dialog while it runs, else null.
  CDlgLogIn* m_pDlgLogin = nullptr;
  // The trading window's container, created by the login dialog at the first trading login (owned).
  CTradeContainerWnd* m_pTradeContainer = nullptr;
  // The user's own tool bars ("custom_toolbar.xml"), loaded after the login, before the main frame.
  std::unique_ptr<CCustomToolScheme> m_pCustomToolScheme = std::make_unique<CCustomToolScheme>();

  // The proxy the login uses (filled by the login dialog; the password is a secret).
  CProxyInfo m_ProxyInfo;
  // The authenticated (default) account: names the user's folders; cleared by the hub's login reset.
  CString m_StrUserName;
  CString m_StrUserPwd;
  // The trading account and password as typed for the last login attempt.
  CString m_StrLoginAccount;
  CString m_StrLoginPwd;
  // Login values of the login dialog: default workspace index, net type of the authentication server in
  // use, auto-login switch (toggled by the frame's auto-connect command), manual-choice flag.
  int m_iDefaultWspIndex = 0;
  int m_iNetType = 3;
  int m_bAutoLogin = 0;
  int m_bManualChoice = 0;

  // The colours and fonts every view draws with (made with the document, loaded by InitUserSchemes).
  CFaceScheme m_FaceScheme;
  // The report column schemes of every quote grid (made with the document, loaded by InitUserSchemes).
  CReportScheme m_ReportScheme;

private:
  // The offline store's storage (m_pOfflineDataManager points into it while it exists).
  std::optional<COfflineDataManager> m_OfflineStore;
  CString m_StrTitle;
  CString m_StrLibraryFolder;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;
};
