/*
 * Forwards the login dialog's requests to the document, its hub, the application object and the
 * server ranking singleton. Calls that need the document fetch it anew through Doc() and test the
 * pointers on the way, so a missing piece gives a neutral answer. RecreateAuthClient builds the
 * authentication client and hands its parser to the hub and the link manager; GetAuthClient and
 * GetServiceDispose then read what it left. The trading window is created as a child of the dialog
 * and has to pass through DetachTradeContainer before that dialog's window is destroyed.
 */
#include "app/LoginDlgAppServices.h"

#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "libs/linkhub/CommManager.h"
#include "libs/passgate/Passgate.h"
#include "trade/DlgTradeLogin.h"
#include "trade/TradeContainerWnd.h"
#include "ui/DlgLogIn.h"
#include "ui/DlgManualSet.h"
#include "ui/LoginFiles.h"
#include "ui/OptimizeServer.h"

// The cast gives null both for a null observer and for one of another class; Doc() treats the two
// alike.
CLoginDlgAppServices::CLoginDlgAppServices(CAbsLoginDlgObserver* observer)
  : m_pDoc(dynamic_cast<CTavrinDoc*>(observer))
{
}

// The fallback is looked up on each call, not stored, so a document that appears later is found.
// The result can be null.
CTavrinDoc* CLoginDlgAppServices::Doc() const { return m_pDoc ? m_pDoc : GetAppDocument(); }

T_LoginConfig CLoginDlgAppServices::GetLoginConfig()
{
  T_LoginConfig config;
  if (CTavrinApp* app = AfxGetTavrinApp()) {
    config.m_StrAppName = app->GetAppName();
    config.m_StrDefUser = app->GetDefUser();
    config.m_StrDefPwd = app->GetDefPwd();
    config.m_StrLoginError = app->GetLoginError();
  }
  return config;
}

int CLoginDlgAppServices::LoadUserWorkspaceList(const CString& user)
{
  // Filled by reference; stays 0 when there is no application object.
  int index = 0;
  if (CTavrinApp* app = AfxGetTavrinApp()) app->LoadUserWorkspaceList(user, index);
  return index;
}

// The leading :: picks the free function; without it the member would call itself endlessly.
void CLoginDlgAppServices::CopyUserWorkspaceFiles(const CString& user) { ::CopyUserWorkspaceFiles(user); }

CString CLoginDlgAppServices::GetProgramVersion() { return L"1.0.0.1"; }

void CLoginDlgAppServices::SetNewsPageBaseUrl(const CString& url) { CIoViewBase::SetNewsUrl(url); }

bool CLoginDlgAppServices::HasHub()
{
  CTavrinDoc* doc = Doc();
  return doc && doc->m_pViewData;
}

int CLoginDlgAppServices::GetLoginState()
{
  CTavrinDoc* doc = Doc();
  return doc && doc->m_pViewData ? doc->m_pViewData->m_eLoginState.load() : CViewData::ELSNotLogin;
}

void CLoginDlgAppServices::SetLoginState(int state)
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->m_eLoginState.store(state);
}

void CLoginDlgAppServices::SetAuthServer(const CString& address, int port)
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->SetAuthServer(address, port);
}

void CLoginDlgAppServices::SetProductInfo(const CString& product, const CString& version)
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->SetProductInfo(product, version);
}

void CLoginDlgAppServices::ProcessAuthResult()
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->ProcessAuthResult();
}

void CLoginDlgAppServices::ResetLogin()
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->ResetLogin();
}

bool CLoginDlgAppServices::IsFirstAuthPass()
{
  CTavrinDoc* doc = Doc();
  // Without a hub every pass counts as the first.
  return doc && doc->m_pViewData ? doc->m_pViewData->IsFirstAuthPass() : true;
}

void CLoginDlgAppServices::RearmFirstAuthPass()
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->RearmFirstAuthPass();
}

int CLoginDlgAppServices::GetLoginProgressBound()
{
  CTavrinDoc* doc = Doc();
  // 0 without a hub, so callers have to cope with an empty range.
  return doc && doc->m_pViewData ? doc->m_pViewData->GetProgressRange() : 0;
}

void CLoginDlgAppServices::OnHubMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  CTavrinDoc* doc = Doc();
  if (doc && doc->m_pViewData) doc->m_pViewData->OnHubMessage(message, wParam, lParam);
}

auth::iPassgate* CLoginDlgAppServices::GetAuthClient()
{
  CTavrinDoc* doc = Doc();
  // The pointer belongs to the helper. Ask again after RecreateAuthClient, which deletes that
  // helper.
  return doc && doc->m_pPassgateHelper ? doc->m_pPassgateHelper->GetObject() : nullptr;
}

// Tears the old client down completely, then loads and wires a new one. False means no document, a
// failed load or no client object; in the last two cases the new helper stays in the document, and
// the next call unloads and deletes it.
bool CLoginDlgAppServices::RecreateAuthClient()
{
  CTavrinDoc* doc = Doc();
  if (!doc) return false;
  if (doc->m_pPassgateHelper) {
    // The login is stopped while the client's library is still loaded; after Unload the object can
    // no longer be called.
    if (auth::iPassgate* client = doc->m_pPassgateHelper->GetObject()) client->StopLogin();
    doc->m_pPassgateHelper->Unload();
    delete doc->m_pPassgateHelper;
    doc->m_pPassgateHelper = nullptr;
  }
  doc->m_pPassgateHelper = new CPassgateHelper;
  // The folder has to be known before Load; an empty one leaves the helper's own default.
  if (!doc->GetLibraryFolder().IsEmpty()) doc->m_pPassgateHelper->SetLibraryFolder(doc->GetLibraryFolder());
  if (!doc->m_pPassgateHelper->Load()) return false;
  auth::iPassgate* client = doc->m_pPassgateHelper->GetObject();
  if (!client) return false;
  client->InitNetwork();
  if (doc->m_pViewData) client->SetNotify(doc->m_pViewData);
  // A client without a parser still counts as success; the hub and the link manager then keep the
  // parser they had.
  if (auth::iServiceDispose* services = client->GetParser()) {
    if (doc->m_pViewData) doc->m_pViewData->SetServiceDispose(services);
    if (doc->m_pCommManager) doc->m_pCommManager->SetServiceDispose(services);
  }
  return true;
}

auth::iServiceDispose* CLoginDlgAppServices::GetServiceDispose()
{
  CTavrinDoc* doc = Doc();
  // The hub's parser goes first; the client's is the fallback when there is no hub or it holds
  // none.
  if (doc && doc->m_pViewData && doc->m_pViewData->GetServiceDispose()) return doc->m_pViewData->GetServiceDispose();
  auth::iPassgate* client = GetAuthClient();
  return client ? client->GetParser() : nullptr;
}

void CLoginDlgAppServices::SetLoginFlags(BOOL autoLogin, BOOL manualChoice)
{
  if (CTavrinDoc* doc = Doc()) {
    // Any nonzero BOOL is stored as 1, so 5 becomes 1.
    doc->m_bAutoLogin = autoLogin ? 1 : 0;
    doc->m_bManualChoice = manualChoice ? 1 : 0;
  }
}

void CLoginDlgAppServices::SetAuthNetType(int netType)
{
  if (CTavrinDoc* doc = Doc()) doc->m_iNetType = netType;
}

void CLoginDlgAppServices::SetProxyInUse(const T_ProxySettings* proxy)
{
  CTavrinDoc* doc = Doc();
  if (!doc) return;
  // Reset first, so a null proxy means none and no field of an earlier proxy survives.
  doc->m_ProxyInfo = CProxyInfo();
  if (!proxy) return;
  doc->m_ProxyInfo.m_lType = proxy->iProxyType;
  doc->m_ProxyInfo.m_StrAddress = proxy->StrAddress;
  doc->m_ProxyInfo.m_ulPort = (unsigned long)proxy->iPort;
  doc->m_ProxyInfo.m_StrUser = proxy->StrUser;
  doc->m_ProxyInfo.m_StrPassword = proxy->StrPassword;
}

void CLoginDlgAppServices::SetTradeAccount(const CString& account, const CString& password)
{
  if (CTavrinDoc* doc = Doc()) {
    doc->m_StrLoginAccount = account;
    doc->m_StrLoginPwd = password;
  }
}

void CLoginDlgAppServices::SetDefaultWorkspaceIndex(int index)
{
  if (CTavrinDoc* doc = Doc()) doc->m_iDefaultWspIndex = index;
}

// Creates the container on the first call and reuses it afterwards. Without a document, or when
// the window cannot be created, no login starts and the caller is not told.
void CLoginDlgAppServices::StartTradeLogin(CWnd* loginDialog, const CString& account, const CString& password,
                                           const CString& address, int port)
{
  CTavrinDoc* doc = Doc();
  if (!doc) return;
  if (!doc->m_pTradeContainer) {
    auto* container = new CTradeContainerWnd;
    // Created with an empty rectangle: despite WS_VISIBLE nothing shows until the container is
    // given a size.
    if (!container->Create(L"trade", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), loginDialog,
                           CDlgLogIn::IDC_TRADE_CONTAINER)) {
      // The document's pointer is set only after success, so a later call tries again.
      delete container;
      return;
    }
    doc->m_pTradeContainer = container;
  }
  CTradeContainerWnd* container = doc->m_pTradeContainer;
  // Embedded mode is set before the page is shown. The dialog is fetched again afterwards instead
  // of being kept, and a null one skips the login.
  if (CDlgTradeLogin* login = container->GetLoginDialog()) login->SetEmbedded(1);
  container->ShowLoginPage();
  if (CDlgTradeLogin* login = container->GetLoginDialog()) login->StartLogin(account, password, address, port);
}

void CLoginDlgAppServices::DetachTradeContainer()
{
  CTavrinDoc* doc = Doc();
  if (!doc || !doc->m_pTradeContainer || !doc->m_pTradeContainer->m_hWnd) return;
  // Hidden first: without a parent it would stand on the screen as a window of its own until the main frame
  // takes it into its trading bar, which shows it.
  doc->m_pTradeContainer->ShowWindow(SW_HIDE);
  // Windows destroys child windows with their parent, so the container has to leave the dialog to
  // outlive it. The object stays with the document.
  doc->m_pTradeContainer->SetParent(nullptr);
}

// The ranking calls go to the singleton and so work without a document too.
void CLoginDlgAppServices::SetUserNetType(int netType) { COptimizeServer::GetInstance()->SetUserNetType(netType); }

void CLoginDlgAppServices::SetRankingAutoMode(int mode) { COptimizeServer::GetInstance()->SetAutoMode(mode); }

void CLoginDlgAppServices::OnPingTimeout()
{
  COptimizeServer::GetInstance()->OnPingTimeout(CDlgLogIn::KTimerIdPing);
}

INT_PTR CLoginDlgAppServices::RunNetworkSettings(CWnd* parent, const T_ProxySettings* proxy, const CString& user,
                                                 int useProxy)
{
  // The settings must be in place before DoModal, which returns only when the dialog closes. A
  // null proxy leaves the dialog's own initial values, and the result is the dialog's end code.
  CDlgManualSet dialog(parent);
  if (proxy) dialog.SetProxyInfo(*proxy);
  dialog.SetLoginInfo(user, useProxy);
  return dialog.DoModal();
}
