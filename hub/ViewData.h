#pragma once
// CViewData: the data hub, the one object between the engines and the views. It owns the merchandise
// model, the registered views and listeners, its own attend lists, the push maps and the login state;
// it runs the login (authentication result, web-service confirmation, quote and news links, ranking,
// re-authentication, password change), sends the views' requests through the market-data manager and the
// news manager, pumps the answers and pushes into the model and tells views and listeners. The login
// dialog, the document, the ranking and the main frame are reached only through T_ViewDataHooks and
// messages to the owner window.
//
// Threads: everything runs on the UI thread except the notify operations of the market-data manager, the
// news manager and the authentication clients (library threads) and OnXTimer (the timer thread). Those only
// post private messages (ViewDataMessages.h) to the owner window, whose handler calls OnHubMessage back on
// the UI thread; OnServerTime and timer 4 write the server clock under m_lockClock; the authentication
// notices move the login state (an atomic) away from 1 before they post; timer 5 only posts its tick, which
// the UI thread counts. The owner window may change at run time; a message posted to a window that is gone
// is dropped and its heap payload freed. SetExpectedScreeningAnswers and TakeScreeningAnswers are called by
// the screening core's threads and take the two screening locks. Web-service calls are asynchronous on the
// UI thread's event loop.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "common/XTimer.h"
#include "hub/BrokerTable.h"
#include "hub/HotKeyList.h"
#include "hub/HubView.h"
#include "hub/LandMineStruct.h"
#include "hub/PassgateHelper.h"
#include "hub/PendingPriceNotices.h"
#include "hub/SmartAttendMerch.h"
#include "hub/SpreadTables.h"
#include "hub/ViewDataListner.h"
#include "hub/ViewDataMessages.h"
#include "libs/feedhub/AbsCNewsManagerNotify.h"
#include "libs/passgate/Passgate.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/quotehub/AbsDataManager.h"
#include "hub/RelativeMerch.h"
#include "libs/quotehub/DataManagerNotify.h"
#include "model/GmtTime.h"
#include "model/MerchManager.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CAbsOfflineDataManager;
class CAlarmCenter;
class CCommManager;
class CHttpClientSocket;
class CMmiNewsBase;
class CMmiNewsRespNode;
class CNewsManager;
class CMarket;
class CMerch;
class CMmiCommBase;
class CMmiCommBasePlugIn;
class CRealtimeLevel2;
class CRealtimePrice;
class IRealtimePriceNotifyMsg;
namespace auth {
class iServiceDispose;
struct _UserInfo;
}

// One connection's entry in a push map: the connection that carries the pushes and when they were
// registered (server time).
struct T_PushServerAndTime
{
  long m_lCommId = -1;
  CGmtTime m_TimeRegister;
};
typedef std::map<CMerch*, T_PushServerAndTime> CPushMap;

// A data service with the ids of its connected connections, first first.
struct T_ActiveService
{
  int m_iServiceId = -1;
  std::vector<long> m_aCommIds;
};

// An overlay merchandise accepted by a view group (group < 1: a view without a group).
struct T_GroupCompareMerch
{
  int m_iGroupId = -1;
  CMerch* m_pMerch = nullptr;
};

// One fund holding: its name and the five values the server sends.
struct T_FundHolding
{
  CString m_StrName;
  float m_afValues[5] = {};
};
typedef std::map<int, T_FundHolding> CFundHoldingMap;  // holding key -> holding

// One K-line answer kept for the index-screening core.
struct T_IndexChsStkRespData
{
  long m_lSerial = -1;  // of the request the answer belongs to (the manager's request node)
  int m_iMarketId = -1;
  CString m_StrCode;
  E_KLineTypeBase m_eKLineTypeBase = EKTBCount;
  CKLineArray m_aKLines;  // empty when the answer changed nothing
};

// The index-screening core as the hub sees it.
class CIndexScreeningCore
{
public:
  virtual ~CIndexScreeningCore() = default;
  // serial: the answer's request serial (CMmiRespNode::m_lSerial), as the manager reported it for the
  // core's request.
  virtual bool IsMyRequest(long serial) = 0;
  virtual void OnAnswerReceived(int marketId, const CString& code, bool last) = 0;
};

// The block list of plug-in 1050: the answer's second value and the merchandise found.
struct T_BlockHLMerchs
{
  int m_iValue = 0;
  CArray<CMerch*, CMerch*> m_aMerchs;
};

// Collaborators that live outside the hub (login dialog, main frame, block configuration, link manager).
// Each is optional; an empty function is skipped.
struct T_ViewDataHooks
{
  // Data-service id of a market for a data kind (8 price, 16 level-2, 32 ticks); negative: none. When
  // empty the service directory is asked.
  std::function<int(int marketId, int kind)> GetServiceId;
  // The link manager's services with connected connections.
  std::function<void(std::vector<T_ActiveService>&)> GetActiveServiceList;
  std::function<void()> StopAllService;
  std::function<void(int stage)> SetStage;
  // Login dialog: status line and progress; LoginDialogExists tells whether it is open.
  std::function<bool()> LoginDialogExists;
  std::function<void(const CString& text)> ShowLoginStatus;
  std::function<void()> StepLoginProgress;
  // Block configuration. The block configuration is not part of the program yet: the document sends no
  // block list request (the wait ends at once) and leaves the other five empty until it is built.
  std::function<void()> SendBlockListRequest;
  std::function<bool()> IsWaitingBlockList;
  std::function<bool(const CMmiCommBase* answer)> ParseBlockList;
  std::function<void()> LoadLocalBlockFile;
  std::function<void()> EndBlockListWait;
  // Answers handed on (alarm centre, upload centres, server ranking), with the connection they came on and
  // the serial of the request they answer (-1 for pushes and answers without one).
  std::function<void(const CMmiCommBase* answer, long commId, long serial)> HandOnAnswer;
  // The quote server's bull/bear market state (plug-in answer 1017), as it came; the document hands it to the
  // state holder of the views.
  std::function<void(int state)> SetMarketState;
  // All markets are initialised for the first time: the upload centres start their own synchronisation.
  // Empty until the upload centres are built.
  std::function<void()> OnMarketsInitialised;
  // The login's data is complete (after OnAllMarketsSynchronised): hot-key entries, relation files and the
  // market list file are rebuilt from the model. The document rebuilds the merchandise entries and the
  // market list file and loads the relation files (LoadRelativeMerchLists).
  std::function<void()> OnLoginDataReady;
  // The block configuration says its lists are out of date (checked with the new-day test).
  std::function<bool()> IsBlockListOutOfDate;
  // Merchandise the alarm centre wants pushed. Empty until the alarm centre is built.
  std::function<void(CArray<CMerch*, CMerch*>& out)> GetAlarmMerchs;
  // The main window (status bar quotes, 0x501); null when there is none. Set by the started main frame.
  std::function<HWND()> GetMainWnd;
  // The first half of a merchandise change was shown: the view framework pushes the merchandise onto its
  // history and the frame follows (recent list, active view's title). A group change without a starting
  // view passes a null view: only the frame follows. Empty: nothing more happens.
  std::function<void(IHubView* view, CMerch* merch)> OnMerchChangeBeing;

  // ---- Login flow ----
  // Login dialog: the progress counter (upper < 0 keeps the range) and the controls for a login state.
  std::function<void(int position, int upper)> SetProgressRange;
  std::function<void(int state)> UpdateControlsForState;
  // Document: the account typed in the login dialog (user name and password of the links and the web
  // service), the proxy the login uses, and the reset's clearing of both account texts.
  std::function<void(CString& user, CString& password)> GetLoginAccount;
  std::function<void(CProxyInfo& proxy)> GetLoginProxy;
  std::function<void()> ClearLoginAccount;
  // Second authentication pass: the user's configuration and workspace folders are made.
  std::function<void(const CString& user)> MakeUserFolders;
  // Server ranking (owned outside the hub). When RankingStart is empty the hub ranks nothing: the
  // connected communications keep their order and the ranking counts as finished at once.
  std::function<void(const std::vector<auth::_ServerInfo>& servers)> RankingSetServers;
  std::function<void(const std::vector<auth::_ServerInfo>& servers)> RankingRemoveServers;
  std::function<void()> RankingStart;
  std::function<bool()> RankingIsBusy;
  std::function<bool()> RankingIsAutoMode;  // empty: automatic choice
  // The ranked communication ids, best first.
  std::function<void(std::vector<long>& commIds)> RankingGetResult;
  std::function<void(long commId)> RankingOnServerDisconnected;
  // A quote server connected: a measurement that waits for it pings it now.
  std::function<void(long commId)> RankingOnServerConnected;
  // The login reset destroys the ranking and creates it again with the hub as its notify.
  std::function<void()> RankingRecreate;
  // Main frame: its manual-reconnect flag (set by the started frame); its status-bar notices (0 link not
  // smooth, 1 reconnecting, 2 a quote link's session ended and the next server takes over, 3 a news link
  // stalled and connects again), empty until the status bar is built.
  std::function<bool()> IsManualReconnect;
  std::function<void(int notice)> ShowStatusBarNotice;
  // New general index data (kinds 0 and 1000) was stored; the status bar takes its snapshots.
  std::function<void()> OnGeneralNormalStored;
  // A warning box with the application's title (authentication error answer).
  std::function<void(const CString& text)> ShowWarning;
  // Kicked off: the frame runs its disconnect command and shows the kick notice modally; true when the
  // user confirmed with OK. Then ReconnectAfterKick (the connect command) or QuitAfterKick runs. Set by the
  // started main frame.
  std::function<bool(const CString& text)> ConfirmKickedOff;
  std::function<void()> ReconnectAfterKick;
  std::function<void()> QuitAfterKick;
  // Web service: the retry prompt after a failed connection (true: OK, try again). Empty: no retry.
  std::function<bool(const CString& text)> AskWebServiceRetry;
};

// The open F10 window (ui/DlgF10.h) as the hub calls it. The window registers itself when it is made and
// leaves when its window goes (CViewData::UnregisterF10Window), so the hub never calls a window that is gone.
class IHubF10Window
{
public:
  virtual ~IHubF10Window() = default;
  // Every F10 answer (news type 8); the hub frees it after the call.
  virtual void OnF10Answer(const CMmiNewsBase* pAnswer) = 0;
  virtual void OnNewsServerConnected(long lCommId) = 0;
  virtual void OnNewsServerDisconnected(long lCommId) = 0;
  // The window's view, or a view of its group, changed its merchandise.
  virtual void SelectMerch(CMerch* pMerch, int iForce) = 0;
  // The view the window belongs to (null: none).
  virtual IHubView* GetF10HubView() = 0;
  // That view's window is gone: the window forgets the view at once and closes (posted WM_CLOSE).
  virtual void OnF10ViewGone() = 0;
};

// A communication's identity as the login flow logs and ranks it.
struct T_CommSummary
{
  long m_lCommId = -1;
  CString m_StrName;
  CString m_StrAddress;
  unsigned long m_ulPort = 0;
};

class CViewData : public CXTimerAgent,
                  public CAbsCNewsManagerNotify,
                  public CDataManagerNotify,
                  public iAuthNotify,
                  public iAuthUserDataNotify
{
public:
  // Login states.
  enum E_LoginState
  {
    ELSNotLogin = 0,
    ELSAuthing = 1,
    ELSAuthSuccess = 2,
    ELSAuthFail = 3,
    ELSLogining = 4,
    ELSLoginSuccess = 5,
    ELSLoginFail = 6,
  };
  // Logged in with every market synchronised: state 5, or state 2 over a synchronised model, which is where the
  // silent re-authentication after a kick-off leaves a user whose links and views run on.
  bool IsLoggedIn() const
  {
    const int state = m_eLoginState.load();
    return state == ELSLoginSuccess || (state == ELSAuthSuccess && m_MerchManager.m_bMarketsReady);
  }

  // Timer ids and periods (ms).
  enum
  {
    KTimerIdTrimMemory = 1,
    KTimerIdRebuildPush = 2,
    KTimerIdCheckNewDay = 3,
    KTimerIdServerClock = 4,
    KTimerIdConnectWatch = 5,
    KTimerIdBlockList = 6,
    KTimerIdLoginWatch = 7,
    KTimerPeriodLoginWatch = 1000,
    KTimerPeriodConnectWatch = 500,
    KTimerPeriodTrimMemory = 180000,
    KTimerPeriodRebuildPush = 20000,
    KTimerPeriodCheckNewDay = 30000,
    KTimerPeriodServerClock = 50,
    KTimerPeriodBlockList = 20000,
  };

  // Answers handled per 0x50e after and before login.
  static constexpr int kPumpBatchLoggedIn = 100;
  static constexpr int kPumpBatchLoggingIn = 1;
  // Queued answers from which a backlog, once worked off, gives its memory back to the system.
  static constexpr int kRespBacklogReturnMemory = 200;
  // A market whose synchronisation answers are not back within this time is sent again, at most
  // kMarketSyncMaxRetries times; then it is reported and given up so the other markets go on.
  static constexpr DWORD kMarketSyncTimeoutMs = 60000;
  static constexpr int kMarketSyncMaxRetries = 3;
  // Largest fund-holdings block written to "FundHold.dat".
  static constexpr int kFundHoldFileMax = 10485760;
  // Connect watchdog: 20 ticks of timer 5 end the connect phase.
  static constexpr int kConnectWatchTicks = 20;
  // Once the login's authentication went to a quote server, the login fails when nothing at all comes back
  // from the quote links for this long (timer 7 looks every second): servers that accept the connection and
  // then stay silent would otherwise hold the login dialog for ever.
  static constexpr DWORD kLoginQuietMs = 30000;
  // The quote servers whose communications may carry the first authentication.
  static constexpr unsigned long kPrimaryQuotePort = 8008;
  // Web service defaults.
  static constexpr int kWebServicePort = 8081;
  // Web-service call kinds.
  enum { KWebCreateAccount = 1, KWebVerify = 2 };

  // The engine chain's order: quote links, news links, the market-data manager's request interface, the
  // offline store, the service directory, the owner window. Every engine may be null (tests).
  CViewData(CCommManager* commManager, CNewsManager* newsManager, CAbsDataManager* dataManager,
            CAbsOfflineDataManager* offline, auth::iServiceDispose* services, HWND owner);
  // Without link managers.
  CViewData(CAbsDataManager* dataManager, CAbsOfflineDataManager* offline, auth::iServiceDispose* services,
            HWND owner);
  ~CViewData() override;
  CViewData(const CViewData&) = delete;
  CViewData& operator=(const CViewData&) = delete;

  // Fills the named-command entries of the keyboard wizard and starts timers 1 to 4. Returns 1.
  int Init();

  // Owner window and collaborators.
  void SetOwnerWindow(HWND owner) { m_hOwner.store(owner); }
  HWND GetOwnerWindow() const { return m_hOwner.load(); }
  void SetHooks(T_ViewDataHooks hooks) { m_Hooks = std::move(hooks); }
  const T_ViewDataHooks& GetHooks() const { return m_Hooks; }
  void SetServiceDispose(auth::iServiceDispose* services) { m_pServiceDispose = services; }
  // The millisecond clock (timeGetTime); tests set their own, also on a running hub: its one reader on another
  // thread (timer 4) reads it under the clock's lock. UI thread.
  void SetTickSource(std::function<DWORD()> ticks)
  {
    std::lock_guard<std::mutex> lock(m_lockClock);
    m_fnTicks = std::move(ticks);
  }

  // Runs one private message on the UI thread; false for a message that is not the hub's.
  bool OnHubMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The main window has taken the status bar's price notice (0x501) of merch: its next price posts another.
  void NoteStatusBarPriceHandled(CMerch* merch) { m_PendingPriceNotices.NoteHandled(UM_ViewData_StatusBarPrice, merch); }
  // Price notices posted and not yet handled (at most one per message and merchandise).
  size_t GetQueuedPriceNotices() const { return m_PendingPriceNotices.QueuedCount(); }

  // Timers and clock.
  void OnXTimer(long id) override;
  void TrimMemory(bool force);
  bool IsMerchAttended(CMerch* merch, int kinds);
  void AdvanceServerTime();
  void GetServerTime(CGmtTime& out) const;
  CGmtTime GetServerTime() const;
  void SetServerTimeForTest(CGmtTime t);
  // The offline store the hub was made with (null without one).
  CAbsOfflineDataManager* GetOfflineDataManager() const { return m_pOffline; }
  // The alarm centre the document made right after the hub (not owned; null before and in hubs of tests).
  CAlarmCenter* GetAlarmCenter() const { return m_pAlarmCenter; }
  void SetAlarmCenter(CAlarmCenter* center) { m_pAlarmCenter = center; }
  // The market-data manager the hub sends through (null in a hub made without one).
  CAbsDataManager* GetDataManager() const { return m_pDataManager; }
  void CheckMarketsNewDay();

  // CDataManagerNotify (library threads: they only post).
  void OnDataServerReconnected(long lServiceId) override;
  void OnDataServiceDisconnected(long lServiceId) override;
  void OnDataServiceNotice(long lId) override;
  void OnDataResponse() override;
  void OnDataServerConnected(long lCommId) override;
  void OnDataServerDisconnected(long lCommId) override;
  void OnServerTime(const CGmtTime& TimeServer) override;
  void OnCommTimeout(long lCommId, int iKind) override;

  // CAbsCNewsManagerNotify (news library threads: they only post).
  void OnNewsResponse() override;
  void OnNewsServerConnected(long commId) override;
  void OnNewsServerDisconnected(long commId) override;
  void OnNewsServerStalled(long commId) override;

  // iAuthNotify (authentication worker threads: they move the state from 1 and post).
  void OnAuthSuccess() override;
  void OnAuthError(int32_t code, const wchar_t* text) override;
  // iAuthUserDataNotify (worker threads: post only).
  void OnUserData() override {}
  void OnPasswordChanged() override;

  // ---- Login and connection flow (UI thread) ----
  CCommManager* GetCommManager() const { return m_pCommManager; }
  CNewsManager* GetNewsManager() const { return m_pNewsManager; }
  auth::iServiceDispose* GetServiceDispose() const { return m_pServiceDispose; }
  // 0x52a: the authentication reply becomes breeds and markets; sends 0x526 to the owner window. The
  // first pass follows the default account's authentication, the second the web-service confirmation
  // (it starts the quote and news links).
  void ProcessAuthResult();
  bool IsFirstAuthPass() const { return m_bFirstAuthPass; }
  // An authentication started again before the login (other network settings saved in the login dialog):
  // its result is a first pass again, which lists the trading servers instead of starting the links.
  void RearmFirstAuthPass() { m_bFirstAuthPass = true; }
  // The login's time limits (timers 5, 6 and 7) hold while the user reads a message box: the box's nested
  // loop keeps their timers running while the login itself cannot move on.
  static bool IsLoginClockHeld();
  // The login dialog's number of markets plus 5 (its counter's upper bound).
  int GetProgressRange() const { return m_iProgressRange; }
  void OnQuoteServerConnected(long commId);
  int OnQuoteServerConnectDone(long commId);
  void OnConnectWatchdog();
  void EndQuoteServerConnect(int timedOut);
  // The ranking's notices (UI thread).
  void OnOptimizeServerDone();
  void OnOptimizeServerStop();
  void OnServiceReconnected(long serviceId);
  void OnQuoteServerDisconnected(long commId);
  void OnLoginServerLost(long commId);
  void HandleCommTimeout(long commId, int kind);
  // Answers 47 (kicked off) and 42 (error) of the answer pump.
  void OnRespKickOut(const CMmiCommBase* answer);
  // serial: that of the failed request (-1 unknown). The link names the failed request's type
  // (CMmiRespError::m_eReqType) by its serial.
  void OnRespError(const CMmiCommBase* answer, long commId, long serial = -1);
  // 0x54e: the re-authentication after a kick-off succeeded; the links refused while it ran authenticate again.
  void OnReauthenticated();
  const std::vector<auth::_ServerInfo>& GetUnconnectedServers() const { return m_aUnconnectedServers; }
  // The port of the quote servers that carry the first authentication (default kPrimaryQuotePort).
  void SetPrimaryQuotePort(unsigned long port) { m_ulPrimaryQuotePort = port; }
  unsigned long GetPrimaryQuotePort() const { return m_ulPrimaryQuotePort; }
  bool IsRankingPending() const { return m_bRankingPending; }
  bool IsRankingWait() const { return m_bRankingWait; }
  void SetRankingWaitForTest(bool wait) { m_bRankingWait = wait; }
  int GetConnectWatchTicks() const { return m_iConnectWatchTicks.load(); }
  // Timer 7's look on the UI thread: ends a login whose quote links stayed quiet for kLoginQuietMs.
  void OnLoginWatch();

  // The login reset: state 0, flags re-armed, model and queues emptied, account texts cleared, every quote
  // and news link stopped, a new ranking.
  void ResetLogin();

  // ---- Web service (UI thread; calls are asynchronous on the UI thread's event loop) ----
  // Endpoint: host, port and URL (empty URL: "http://" host ":" port "/AccHandle.aspx").
  void SetWebService(const CString& host, int port, const CString& url);
  CString GetWebServiceUrl() const;
  // Starts a call of the kind; 1 when its request is under way, 0 when it could not be sent (the login
  // then returns to an idle, usable state: state 6, controls told).
  int CallWebService(int kind);
  // The form body of a call: values URL-encoded UTF-8.
  static std::string BuildWebServiceBody(int kind, const CString& account);
  // The quote password of the verification call: the identifier's last six characters from seven on.
  static CString WebServiceQuotePassword(const CString& account);
  // The "result" of a reply read whole: the text from its first '{' parsed as a JSON object; false when it
  // does not parse or has no string result.
  static bool ParseWebServiceResult(const std::string& reply, std::string& result);
  // Completion of a call (the socket's notifications): the reply bytes, or a failed connection.
  void OnWebServiceReply(int serial, const std::string& reply);
  void OnWebServiceConnectFailed(int serial, const CString& why);
  int GetWebServiceCallCount() const { return (int)m_mapWebSockets.size(); }

  // ---- Re-authentication and password change (UI thread) ----
  // The authentication server the login used (the login dialog stores it when it starts).
  void SetAuthServer(const CString& host, int port);
  // The product identification the login dialog sends.
  void SetProductInfo(const CString& product, const CString& version);
  // Starts a password change for the logged-in user; the result comes to wnd as 0x54f. 0 when the
  // library cannot be loaded or the new password is empty.
  int StartPasswordChange(const CString& newPassword, HWND wnd);
  // The same with the old password the user typed: the server decides whether it is right.
  int StartPasswordChange(const CString& oldPassword, const CString& newPassword, HWND wnd);
  bool EndPasswordChange();
  // A silent re-authentication after a kick-off; 0 when the library cannot be loaded.
  int Reauthenticate();
  // The folder the hub's own authentication clients are loaded from (default: the program's folder).
  void SetPassgateFolder(const CString& folder) { m_StrPassgateFolder = folder; }
  CString GetPassgateError() const { return m_StrPassgateError; }

  // Links of the server's login message open only when this is true (http and https addresses).
  static bool IsOpenableLink(const CString& url);

  // ---- News (UI thread) ----
  void RequestNews(CMmiNewsBase* request, long commId);
  void PumpNewsResponses();
  // One news answer taken from the queue (the answer stays the caller's).
  void DispatchNewsAnswer(long commId, const CMmiNewsBase* msg);
  void OnNewsConnectedNotice(long commId);
  void OnNewsDisconnectedNotice(long commId);
  CString GetCodeIndexText(const CString& key) const;
  // The F10 window registration: one window at a time, a later one replaces an earlier; a window leaving
  // clears the registration only when it is its own.
  void RegisterF10Window(IHubF10Window* pWindow) { m_pF10Window = pWindow; }
  void UnregisterF10Window(IHubF10Window* pWindow)
  {
    if (m_pF10Window == pWindow) m_pF10Window = nullptr;
  }
  IHubF10Window* GetF10Window() const { return m_pF10Window; }
  const CArray<T_NewsInfo, T_NewsInfo&>& GetNewsList() const { return m_aNewsList; }
  const T_NewsInfo& GetNewsContent() const { return m_NewsContent; }
  // The information-mine table of a merchandise: update-time text -> title; null when there is none.
  typedef std::multimap<CString, T_LandMineTitle> CLandMineMap;
  const CLandMineMap* GetLandMines(CMerch* merch) const;
  void SetLandMinesForTest(CMerch* merch, const CLandMineMap& mines) { m_mapLandMines[merch] = mines; }
  // The exchanges' general finance records (answers 2003): Shanghai, Shenzhen.
  const T_GeneralFinance& GetGeneralFinanceSh() const { return m_GeneralFinanceSh; }
  const T_GeneralFinance& GetGeneralFinanceSz() const { return m_GeneralFinanceSz; }
  void SetGeneralFinanceForTest(bool bShanghai, const T_GeneralFinance& finance)
  {
    (bShanghai ? m_GeneralFinanceSh : m_GeneralFinanceSz) = finance;
  }

  // Answer pump.
  void PumpDataResponses();
  // Hands the pages of freed memory back to the system (the allocator keeps them otherwise).
  static void ReturnFreedMemory();
  int GetAnswersPumped() const { return m_iAnswersPumped; }

  // Views, listeners, attend lists.
  void AddIoView(IHubView* view);
  void RemoveIoView(IHubView* view);
  const CArray<IHubView*, IHubView*>& GetIoViews() const { return m_aIoViews; }
  void AddViewDataListner(CViewDataListner* listener);
  void RemoveViewDataListner(CViewDataListner* listener);
  bool HasViewDataListner(const CViewDataListner* listener) const;
  // A merchandise change in two halves: Being shows it at once (the view, its group when above 0, its
  // container's views; then OnMerchChangeBeing), End issues the requests once (the view or its group).
  // OnViewMerchChanged is both in one.
  void OnViewMerchChangeBeing(IHubView* view, CMerch* merch);
  void OnViewMerchChangeEnd(IHubView* view, CMerch* merch);
  void OnViewMerchChanged(IHubView* view, CMerch* merch);
  void OnGroupMerchChanged(int groupId, CMerch* merch);
  // The same for a chosen set of views (the views of one group on one page, say): each shows the
  // merchandise, the frame records it as for a group change (OnMerchChangeBeing told of no view), then each
  // requests its data once.
  void OnViewsMerchChanged(const CArray<IHubView*, IHubView*>& views, CMerch* merch);
  // The F10 window shows merch when it follows view, or (group above 0) a view of that group.
  void FollowInF10Window(IHubView* view, int group, CMerch* merch);
  int AddCompareMerch(IHubView* view, CMerch* merch);
  void RemoveCompareMerch(IHubView* view, CMerch* merch);
  void ClearCompareMerchs(IHubView* view);
  const CArray<T_GroupCompareMerch, const T_GroupCompareMerch&>& GetGroupCompareMerchs() const
  {
    return m_aGroupCompareMerchs;
  }
  void BroadcastFormulaChange(int kind, const CString& name);
  void RebuildPushRegistrations();
  void ForceViewRequest(IHubView* view);

  void SetStatusBarMerchs(const CArray<CMerch*, CMerch*>& merchs);
  void RequestStatusBarPrices();
  void AddExtraAttend(const CSmartAttendMerch& entry);
  void RemoveExtraAttend(const CSmartAttendMerch& entry);
  const CSmartAttendMerchArray& GetExtraAttends() const { return m_aExtraAttends; }
  void SetFeatureAttends(const CSmartAttendMerchArray& entries);
  void SetFeatureAttends2(const CSmartAttendMerchArray& entries);
  void BroadcastKLineUpdate(CMerch* merch);
  void BroadcastTimeSalesUpdate(CMerch* merch);
  void BroadcastPublicFileDataUpdate();

  void RequestListenerPrices(IRealtimePriceNotifyMsg* listener);
  // Rising (1), equal (0) or falling (-1) of the twelfth and fourteenth fields of the index's last
  // general record against the previous one; 0 when there is nothing to compare, else 1.
  int GetGeneralNormalTrendSh(int& first, int& second) { return GeneralNormalTrend(m_aGeneralNormalSh, m_GeneralNormalPrevSh, first, second); }
  int GetGeneralNormalTrendSz(int& first, int& second) { return GeneralNormalTrend(m_aGeneralNormalSz, m_GeneralNormalPrevSz, first, second); }
  // The merchandise's change against its market's index; 0 when it cannot be told.
  int GetRelativeStrength(CMerch* merch, float& out);
  // The related-merchandise lists: both files of the folder (ending with a separator) loaded again, the lists
  // replaced; the number of files loaded.
  int LoadRelativeMerchLists(const CString& folder) { return m_RelativeMerchLists.Load(folder); }
  // The entries that relate the merchandise (every relation), the general list's first.
  void FindRelativeMerchs(const CMerch* merch, std::vector<CRelativeMerch>& out)
  {
    m_RelativeMerchLists.FindRelativeMerchs(merch, m_MerchManager, CRelativeMerch::KRelationAll, out);
  }
  // The related-merchandise groups of the merchandise (empty, or one node "相关商品"), for the related table.
  void GetRelativeMerchs(CMerch* merch, std::vector<CRelativeMerchNode>& out)
  {
    m_RelativeMerchLists.GetRelativeMerchs(merch, m_MerchManager, out);
  }
  CRelativeMerchLists m_RelativeMerchLists;
  CMerch* GetGroupMerch(int groupId);
  // 1 when the offline K-lines of the type ("offlinedata") of the reference "00001" of market 2002 reach its
  // market's latest trading day (today's once trading has ended); 0 otherwise.
  int IsOfflineKLineCurrent(int klineType);
  // The same for a set (the instruments about to be screened), each against its own market's latest trading
  // day: 1 when in every market of the set at most one instrument in twenty lags (a stock that did not trade
  // on the day has no bar of it); 0 otherwise, and for an empty set.
  int IsOfflineKLineCurrent(int klineType, const std::vector<CMerch*>& merchs);
  // The user record of the latest successful authentication (Out cleared first): 1, or 0 when the hub has no
  // service directory. Any thread.
  int GetUserInfo(auth::_UserInfo* out);

  // Screening link.
  void SetScreeningCore(CIndexScreeningCore* core);
  void SetExpectedScreeningAnswers(int count);
  int TakeScreeningAnswers(CArray<T_IndexChsStkRespData, const T_IndexChsStkRespData&>& out);

  // Market synchronisation.
  void QueueMarketRequest(CMarket* market);
  void SendQueuedMarketRequests();
  void RequestMarketInit(CMarket* market);
  void OnMarketSynchronised(CMarket* market);
  void OnBlockListTimeout();
  void OnAllMarketsSynchronised();
  // Sends again, or gives up on, markets whose answers are overdue (run with the new-day check).
  void CheckStuckMarkets();
  // Empties the market queue and the in-flight set (the login reset).
  void ResetMarketQueue();
  const std::vector<CMarket*>& GetMarketsInFlight() const { return m_aMarketsInFlight; }
  const std::vector<CMarket*>& GetMarketQueue() const { return m_aMarketQueue; }
  const std::vector<CMarket*>& GetFailedMarkets() const { return m_aFailedMarkets; }
  void SetSendWholeQueue(bool whole) { m_bSendWholeQueue = whole; }

  // Request entry.
  void RequestViewData(CMmiCommBase* request, long commId = -1);
  // A request of one merchandise's data (time and sales, K-lines) sent as it is, without the views' shortcuts:
  // to the market-data manager (any connection) when the merchandise is in the model; nothing otherwise, and
  // nothing for null or a request of another kind.
  void RequestMerchData(CMmiCommBase* request);
  void DisconnectQuoteServers();
  void ClearPushMaps();
  // Whether a connection id is among the connected links of the active service list.
  static bool IsLinkListed(const std::vector<T_ActiveService>& services, long commId);
  // Drops the push records of links that are not connected (stopped by the program, which reports no
  // disconnection), so that the merchandise are asked for and registered again on a link that is up.
  void ForgetPushesOfIdleLinks();
  const CPushMap& GetPricePushMap() const { return m_mapPushPrice; }
  const CPushMap& GetTickPushMap() const { return m_mapPushTick; }
  const CPushMap& GetLevel2PushMap() const { return m_mapPushLevel2; }
  uint32_t GetFundHoldCrc() const { return m_uiFundHoldCrc; }
  const std::map<CMerch*, CFundHoldingMap>& GetFundHoldings() const { return m_mapFundHoldings; }
  // Parses a fund-holdings block into the holdings map (replacing it); false when it was malformed
  // (what was read before the fault is kept).
  bool ParseFundHoldings(const uint8_t* data, int length);

  // Broker and spread tables, filled from their answers.
  CBrokerTable& GetBrokerTable() { return m_BrokerTable; }
  // A copy of the record of the broker that holds the seat number (the numbers of the broker queues and of
  // the broker buy/sell answers); 0 with Out unchanged for an unknown seat.
  int GetBrokerRecord(int iSeat, T_BrokerInfo& Out) const { return m_BrokerTable.GetBrokerBySeat(iSeat, Out); }
  // The main frame is re-connecting by hand and the markets are not synchronised again yet: pushed prices
  // and queues of that moment are not shown.
  bool IsReconnectingNotReady() const
  {
    return m_Hooks.IsManualReconnect && m_Hooks.IsManualReconnect() && !m_MerchManager.m_bMarketsReady;
  }
  CSpreadTables& GetSpreadTables() { return m_SpreadTables; }

  // Plug-in stores.
  const CArray<T_BlockOverViewData, const T_BlockOverViewData&>& GetBlockOverViews() const
  {
    return m_aBlockOverViews;
  }
  const T_BlockHLMerchs* GetBlockHLMerchs(int key) const;

  // General index data.
  CArray<T_GeneralNormal>* GetGeneralNormalArray(CMerch* merch);
  // The series of kind 0 or 1000 (any other kind: the one of 1000).
  const CArray<T_GeneralNormal>& GetGeneralNormals(int kind) const { return kind == 0 ? m_aGeneralNormalSh : m_aGeneralNormalSz; }

  // State.
  std::atomic<int> m_eLoginState{ELSNotLogin};
  std::atomic<int> m_bKickedOff{0};
  // The silent re-authentication after a kick-off has started and has not ended yet.
  std::atomic<int> m_bReauthRunning{0};
  // The kick-off notice is open: the user has not yet chosen between a new login and the end of the program.
  bool m_bKickNoticeOpen = false;
  int m_bAuthErrorSeen = 0;
  // The authentication requests sent on quote links and not answered yet: (communication id, serial) -> the
  // session number the request carried.
  std::map<std::pair<long, long>, uint32_t> m_mapAuthRequests;
  // The session whose refusal the user was last told of (0 none): a link that reconnects again and again with
  // it warns once.
  uint32_t m_uiAuthRefusalTold = 0;
  // The quote links whose authentication was refused while the re-authentication after a kick-off ran.
  std::set<long> m_setLinksAwaitingReauth;
  // Which quote servers the status bar's network tip lists: mode 1 those on port 8008, any other mode those
  // on 8018, or all of them with the all-servers flag.
  int m_iQuotePortMode = 0;
  int m_bAllQuoteServers = 0;
  int m_iProgressRange = 0;
  int m_iMarketKinds = 0;
  CMerchManager m_MerchManager;
  // The keyboard wizard's entries; the merchandise entries are rebuilt after every login (OnLoginDataReady).
  CHotKeyList m_HotKeyList;

private:
  bool IsRegisteredView(IHubView* view) const;
  // Whether pred holds for one of the view's attend entries (its merchandise's market and kinds) or, else,
  // for one of the (market, kinds) pairs the view names.
  static bool ViewAttendsAny(IHubView* view, const std::function<bool(int marketId, int kinds)>& pred);
  void ShowMerchInViews(const CArray<IHubView*, IHubView*>& views, CMerch* merch);
  void RequestViewsData(const CArray<IHubView*, IHubView*>& views);
  // Posting.
  bool PostToOwner(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // A price notice (0x501, 0x513, 0x516) for merch to window, unless one is still queued there.
  void PostPriceNotice(UINT msg, CMerch* merch, HWND window);
  // The detail notice (0x517) of a pushed record; one still queued for merch takes the record over.
  void PostPriceDetail(CMerch* merch, const CRealtimePrice& record);
  DWORD Ticks() const { return m_fnTicks ? m_fnTicks() : 0; }
  void Trace(const CString& text);

  // Pump handlers.
  void DispatchAnswer(CMmiRespNode* node);
  void OnRespPublicFile(long commId, long serial, const CMmiCommBase* answer);
  void OnRespRealtimePrices(long commId, long serial, const CArray<CRealtimePrice*>& prices, bool detail);
  CMerch* ApplyRealtimePrice(long commId, long serial, const CRealtimePrice& record, bool detail);
  void OnRespLevel2(const CRealtimeLevel2& level2, bool merge);
  void OnPushTick(long commId, const CMmiCommBase* answer);
  void OnRespTimeSales(long commId, const CMmiCommBase* answer);
  void OnRespKLine(long commId, long serial, const CMmiCommBase* answer);
  void OnRespReport(const CMmiCommBase* answer, bool block);
  void OnRespMarketSnapshot(const CMmiCommBase* answer);
  void OnRespGeneralNormal(const CMmiCommBase* answer);
  void OnRespGeneralFinance(const CMmiCommBase* answer);
  void OnRespFundHold(const CMmiCommBase* answer);
  void OnRespPlugIn(long commId, long serial, const CMmiCommBase* answer);
  void OnRespMarketInfo(const CMmiCommBase* answer);
  void OnRespMerchInfo(const CMmiCommBase* answer);
  void OnRespLogicBlockFile(const CMmiCommBase* answer);
  void OnRespExtendAnswer(long commId, const CMmiCommBase* answer);
  CMerch* FindMerch(int marketId, const CString& code) const;
  void OnMarketGivenUp();
  bool AllMarketsAnswered(int& kinds) const;
  void StartBlockListSync();
  CString FundHoldPath() const;

  // View broadcasts.
  void ForViewsAttending(CMerch* merch, int kinds, const std::function<void(IHubView*)>& f);
  void ForAllViews(const std::function<void(IHubView*)>& f);
  void ForGroupOrView(IHubView* view, const std::function<void(IHubView*)>& f);

  // Request builders.
  int SendRequest(CMmiCommBase* request, int mode, long commId, long* commIdTaken = nullptr, long* serialTaken = nullptr);
  // A request of the extension data (2000 to 2030): on the connection given, else routed by its data service.
  int SendSideRequest(CMmiCommBase* request, long commId);
  int ServiceIdOf(int marketId, int kind);
  void RequestRealtimePrices(const CMmiCommBase* request);
  void RequestRealtimeTicks(const CMmiCommBase* request);
  void RequestRealtimeLevel2(const CMmiCommBase* request);
  void RequestPushRegistration(const CMmiCommBase* request);
  void RequestPublicFile(const CMmiCommBase* request);
  void RequestFundHold(CMmiCommBase* request);
  bool IsLive(CMerch* merch, int kind) const;
  bool HasDataOfKind(CMerch* merch, int kind) const;

  void RequestPricesFor(const CArray<CMerch*, CMerch*>& merchs);
  static int GeneralNormalTrend(const CArray<T_GeneralNormal>& list, const T_GeneralNormal& prev, int& first,
                                int& second);
  void RequestGeneralNormals();

  // Login flow.
  void PostFailure(const CString& text, int code = 0);
  void SetDialogStatus(const CString& text);
  bool LoginDialogExists() const { return m_Hooks.LoginDialogExists && m_Hooks.LoginDialogExists(); }
  void GetAccount(CString& user, CString& password) const;
  CProxyInfo GetProxy() const;
  void StartQuoteAndNewsLinks();
  void SendRankedAuthentication();
  bool SendAuthOn(long commId, const CString& traceFormat);
  void FillAuthRequest(CMmiCommBase& request);
  // Keeps a copy of the user record of the authentication client that has just succeeded (its worker thread,
  // inside OnAuthSuccess, where its directory is complete and steady).
  void TakeCurrentUser(auth::iServiceDispose* directory);
  // The session of the user's latest successful authentication: the login's, or the re-authentication's after
  // a kick-off, whichever came last.
  uint32_t CurrentSession();
  // A refused authentication of a quote link that carried a session a later login replaced, after the login
  // and not while a kicked-off user logs in again: the link is authenticated again with the current session.
  bool IsReplacedSessionRefused(uint32_t refusedSession);
  std::vector<T_CommSummary> GetCommSummaries() const;
  int CountQuoteServers() const;
  void FailWebServiceLogin();
  void FinishWebService(int serial);
  bool LoadPassgate(std::unique_ptr<CPassgateHelper>& helper);
  void SetUpPassgate(auth::iPassgate* client);
  void OnRespLandMine(long commId, const CMmiNewsBase* answer);

  // Engines.
  CCommManager* m_pCommManager = nullptr;    // not owned
  CNewsManager* m_pNewsManager = nullptr;    // not owned
  CAbsDataManager* m_pDataManager;           // not owned
  CAbsOfflineDataManager* m_pOffline;        // not owned
  CAlarmCenter* m_pAlarmCenter = nullptr;  // not owned
  auth::iServiceDispose* m_pServiceDispose;  // not owned
  std::atomic<HWND> m_hOwner;
  T_ViewDataHooks m_Hooks;
  std::function<DWORD()> m_fnTicks;

  // Login.
  bool m_bFirstAuthPass = true;
  bool m_bRankingPending = true;
  bool m_bRankingWait = true;
  std::atomic<int> m_iConnectWatchTicks{0};
  // The tick of the login's last sign of life from the quote links (its authentication sent, an answer
  // pumped); timer 7 runs from the authentication to the end of the login.
  DWORD m_dwLoginLastHeard = 0;
  // Login resets so far (ResetLogin): a step of the login that calls out (a hook may show a box) and finds
  // the count changed on its return does not go on with a login that is gone.
  int m_iLoginResets = 0;
  std::vector<auth::_ServerInfo> m_aUnconnectedServers;
  int m_iQuoteServersStarted = 0;  // quote servers handed to the links by the second pass
  unsigned long m_ulPrimaryQuotePort = kPrimaryQuotePort;

  // Web service.
  CString m_StrWebHost = L"127.0.0.1";
  int m_iWebPort = kWebServicePort;
  CString m_StrWebUrl;
  int m_iNextWebSerial = 1;
  std::map<int, std::unique_ptr<CHttpClientSocket>> m_mapWebSockets;
  CString m_StrWebResult;

  // Re-authentication and password change.
  CString m_StrAuthHost;
  int m_iAuthPort = 0;
  CString m_StrProduct = L"qlnx_fu";
  CString m_StrVersion = L"1.0.0.0";
  CString m_StrPassgateFolder;
  CString m_StrPassgateError;
  std::unique_ptr<CPassgateHelper> m_pPasswordClient;
  std::unique_ptr<CPassgateHelper> m_pReauthClient;
  std::atomic<HWND> m_hPasswordWnd{nullptr};
  // The user record of the latest successful authentication, which every authentication request of a link
  // carries: each authentication gives a new session and the service forgets the one it replaced. Empty
  // until an authentication succeeded through the hub (the service directory's record stands in). Written by
  // the authentication workers, read on the UI thread and by the features.
  mutable std::mutex m_lockCurrentUser;
  std::shared_ptr<const auth::_UserInfo> m_pCurrentUser;

  // News.
  CArray<T_NewsInfo, T_NewsInfo&> m_aNewsList;
  T_NewsInfo m_NewsContent;
  std::map<CString, CString> m_mapCodeIndex;
  IHubF10Window* m_pF10Window = nullptr;  // not owned
  std::map<CMerch*, CLandMineMap> m_mapLandMines;

  // Clock.
  mutable std::mutex m_lockClock;
  CGmtTime m_TimeServer;
  DWORD m_dwClockBase = 0;

  int m_iAnswersPumped = 0;
  // The largest number of answers left queued after a pump since memory was last given back.
  int m_iRespBacklog = 0;

  // Views, listeners, attend lists.
  CArray<IHubView*, IHubView*> m_aIoViews;
  CArray<T_GroupCompareMerch, const T_GroupCompareMerch&> m_aGroupCompareMerchs;
  CArray<CViewDataListner*, CViewDataListner*> m_aListeners;
  CSmartAttendMerchArray m_aStatusBarAttends;
  // The price notices on their way to the owner window (and the status bar's to the main window).
  CPendingPriceNotices m_PendingPriceNotices;
  CSmartAttendMerchArray m_aExtraAttends;
  CSmartAttendMerchArray m_aFeatureAttends1;
  CSmartAttendMerchArray m_aFeatureAttends2;

  // Market synchronisation.
  std::vector<CMarket*> m_aMarketQueue;      // ordered set
  std::vector<CMarket*> m_aMarketsInFlight;  // ordered set
  std::map<CMarket*, DWORD> m_mapInFlightSince;
  std::map<CMarket*, int> m_mapMarketRetries;
  std::vector<CMarket*> m_aFailedMarkets;    // given up after the retries
  bool m_bSendWholeQueue = true;

  // Push maps.
  CPushMap m_mapPushPrice;
  CPushMap m_mapPushTick;
  CPushMap m_mapPushLevel2;

  // Index data.
  CArray<T_GeneralNormal> m_aGeneralNormalSh;
  CArray<T_GeneralNormal> m_aGeneralNormalSz;
  T_GeneralNormal m_GeneralNormalPrevSh{};
  T_GeneralNormal m_GeneralNormalPrevSz{};
  T_GeneralFinance m_GeneralFinanceSh{};
  T_GeneralFinance m_GeneralFinanceSz{};

  // Fund holdings.
  std::map<CMerch*, CFundHoldingMap> m_mapFundHoldings;
  int m_iFundHoldSerial = 0;
  uint32_t m_uiFundHoldCrc = 0;

  CBrokerTable m_BrokerTable;
  CSpreadTables m_SpreadTables;

  // Plug-in stores.
  CArray<T_BlockOverViewData, const T_BlockOverViewData&> m_aBlockOverViews;
  std::map<int, T_BlockHLMerchs> m_mapBlockHLMerchs;

  // Screening link.
  std::atomic<CIndexScreeningCore*> m_pScreeningCore{nullptr};
  std::mutex m_lockScreeningCount;
  std::mutex m_lockScreeningAnswers;
  int m_iScreeningExpected = -1;
  int m_iScreeningReceived = 0;
  CArray<T_IndexChsStkRespData, const T_IndexChsStkRespData&> m_aScreeningAnswers;
};
