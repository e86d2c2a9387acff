#pragma once
// CTradeContainerWnd: the trading window's engine and frame. One child window that holds the trading login
// dialog and the trading page (the bid container: order entry form and query window), and owns the one trading session of the program:
// it loads the trading API library OrdrixApi afresh for every login, connects to the trading gateway, logs
// in, runs the heartbeat (timer 110, 10 s) and the login time-out (timer 111, 45 s), replays the library's
// callbacks on the UI thread, keeps the session's login information and the last rows of each query, and
// hands both to the trade dialogs through iTradeBid and iTradeBidNotify.
//
// The quote login dialog creates it as a hidden child of itself (window name "trade", id 4696) and starts
// the login through ShowLoginPage and the login dialog's StartLogin; when the login and its five first
// queries are done, the container starts the hub's web-service step (through T_TradeHostHooks).
//
// Threads: runs on the UI thread. The iOrdrixSpi operations run on the library's worker threads: they
// only copy the call into the event queue under the queue lock and post 0x545 to the window; OnSpiEvents
// replays at most five events per message on the UI thread.

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include "common/TempldateHelperCheck.h"
#include "common/UiNotifyCenter.h"
#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/OrdrixSpi.h"
#include "platform/core/Sync.h"
#include "controls/custom/RectButtonWndSimpleImpl.h"
#include "platform/gui/Wnd.h"
#include "trade/TradeInterface.h"

class CDlgTradeLogin;
class CDlgTradeBidContainer;

typedef CTempldateHelperCheck<iOrdrixApi> COrdrixApiLoader;

// One library callback waiting for the UI thread.
struct T_SpiEvent
{
  int m_iKind = 0;
  T_OrdrixRspStatus m_Status{};
  std::vector<char> m_aData;  // row count x row size bytes; one byte (the result) for a connection result
};

class CTradeContainerWnd : public CRectButtonWndSimpleImpl, public iTradeLogin, public iTradeBid, public iOrdrixSpi, public IUiNotifyMsg
{
public:
  // Event kinds of the queue (kind 6 is never produced).
  enum
  {
    KEventConnected = 1,
    KEventDisconnected = 2,
    KEventHeartbeat = 3,
    KEventLogin = 4,
    KEventChangePassword = 5,
    KEventQueryFund = 7,
    KEventQueryFundInfo = 8,
    KEventEntrust = 9,
    KEventCancelEntrust = 10,
    KEventQueryEntrusts = 11,
    KEventQueryDeals = 12,
    KEventQueryPositions = 13,
    KEventOrderPasswordFlag = 14,
    KEventQueryHistoryDeals = 15,
    KEventLogout = 16,
  };
  enum
  {
    KMsgSpiEvents = 0x545,
    KTimerHeartbeat = 110,
    KTimerLoginTimeout = 111,
    KTimerPeriodHeartbeat = 10000,
    KTimerPeriodLoginTimeout = 45000,
    KEventsPerMessage = 5,
    KIdCloseButton = 100,
    KIdMaximizeButton = 101,
    KIdMinimizeButton = 102,
    KControlId = 4696,  // id under the quote login dialog
  };

  CTradeContainerWnd();
  ~CTradeContainerWnd() override;

  // The data hub goes now (the document releases its engines before it deletes this window): the order
  // form lets go of it.
  void LeaveViewData();

  // Creates the window (class "TradeContainer"). The quote login dialog passes "trade",
  // WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, an empty rectangle, itself and KControlId.
  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The login page when not logged in, else the trading pages (ShowLoginPage is the quote login dialog's
  // name for it).
  void ShowTradePage();
  void ShowLoginPage() { ShowTradePage(); }
  CDlgTradeLogin* GetLoginDialog() const { return m_pDlgLogin.get(); }
  bool IsLoggedIn() const;
  // Whether the container has a page to show: the login page while no account is logged in, else the
  // trading page (the order entry form and the query window).
  bool HasPage() const;
  CDlgTradeBidContainer* GetBidContainer() const { return m_pBidContainer.get(); }
  int GetTradeState() const { return m_iTradeState; }
  // The login reply's modify_password value (1: the initial password must be changed).
  int MustChangePassword() const { return m_iMustChangePassword; }
  void WarnInitialPassword();

  // Window operations of the buttons.
  void Maximize();
  void Restore();
  void Minimize();
  bool IsMaximized() const;
  bool IsMinimized() const;
  // The docking bar that holds the container, or nullptr.
  class CMyControlBar* GetBar() const;

  // The trade key (16 hex digits) the library is given at every load; by default read from the trade
  // settings file of the data folder.
  void SetTradeKeyText(const std::string& keyHex) { m_strTradeKey = keyHex; }

  // iTradeLogin
  bool Login(const T_TradeLoginRecord* record, iTradeLoginNotify* sink) override;
  void Logout() override;
  void CloseSession() override;

  // iTradeBid (iOrdrixApi part)
  int RegisterSpi(iOrdrixSpi* spi) override;
  int Connect(const T_OrdrixServer* server) override;
  int Disconnect() override;
  int ReqHeartbeat() override;
  int ReqLogin(const T_OrdrixLoginReq* req) override;
  int ReqChangePassword(const T_OrdrixChangePasswordReq* req) override;
  int ReqQueryFund(const T_OrdrixQueryFundReq* req) override;
  int ReqQueryFundInfo(const T_OrdrixQueryFundInfoReq* req) override;
  int ReqEntrust(const T_OrdrixEntrustReq* req) override;
  int ReqCancelEntrust(const T_OrdrixCancelEntrustReq* req) override;
  int ReqQueryEntrusts(const T_OrdrixQueryEntrustsReq* req) override;
  int ReqQueryDeals(const T_OrdrixQueryDealsReq* req) override;
  int ReqQueryHistoryDeals(const T_OrdrixQueryHistoryDealsReq* req) override;
  int ReqQueryPositions(const T_OrdrixQueryPositionsReq* req) override;
  int ReqQueryOrderPasswordFlag(const T_OrdrixOrderPasswordFlagReq* req) override;
  int ReqLogout(const T_OrdrixLogoutReq* req) override;
  void Release() override {}
  int SetTradeKey(const char* keyHex) override;
  void SetTimeouts(int replySeconds, int bodySeconds) override;
  int CheckTimeouts() override;
  void SetClock(OrdrixClockProc clock, void* context) override;
  void SetMessageProc(OrdrixMessageProc proc, void* context) override;

  // iTradeBid (own part)
  void RegisterNotify(iTradeBidNotify* notify) override;
  void UnregisterNotify(iTradeBidNotify* notify) override;
  CMerch* FindMerchByStockCode(const wchar_t* code) override;
  char* GetLogoutAccountBuffer() override { return m_szLogoutAccount; }
  const char* GetExchangeType() override { return "K"; }
  bool IsTradeTypeOne() override { return m_LoginRecord.m_iTradeType == 1; }
  void GetLoginInfo(T_OrdrixLoginInfo* out) override;
  char* GetEntrustsPositionStr() override { return m_szEntrustsPositionStr; }
  char* GetDealsPositionStr() override { return m_szDealsPositionStr; }
  char* GetHistoryDealsPositionStr() override { return m_szHistoryDealsPositionStr; }
  char* GetPositionsPositionStr() override { return m_szPositionsPositionStr; }
  const char* GetLanguageType() override;
  void SetEntrustsPositionStr(const char* text) override;
  void SetDealsPositionStr(const char* text) override;
  void SetHistoryDealsPositionStr(const char* text) override;
  void SetPositionsPositionStr(const char* text) override;
  std::vector<T_OrdrixFundInfoRow>* GetFundInfoRows() override { return &m_aFundInfoRows; }
  std::vector<T_OrdrixFundRow>* GetFundRows() override { return &m_aFundRows; }
  std::vector<T_OrdrixEntrustRow>* GetEntrustRows() override { return &m_aEntrustRows; }
  std::vector<T_OrdrixDealRow>* GetDealRows() override { return &m_aDealRows; }
  std::vector<T_OrdrixHistoryDealRow>* GetHistoryDealRows() override { return &m_aHistoryDealRows; }
  std::vector<T_OrdrixPositionRow>* GetPositionRows() override { return &m_aPositionRows; }
  CDlgTradeBid* GetBidDialog() override;

  // iOrdrixSpi: library worker threads; queue and post only.
  void OnConnected(bool ok) override;
  void OnDisconnected() override;
  void OnRspHeartbeat(const T_OrdrixRspStatus* status) override;
  void OnRspLogin(const T_OrdrixRspStatus* status, const T_OrdrixLoginInfo* info) override;
  void OnRspChangePassword(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) override;
  void OnRspQueryFund(const T_OrdrixRspStatus* status, const T_OrdrixFundRow* rows) override;
  void OnRspQueryFundInfo(const T_OrdrixRspStatus* status, const T_OrdrixFundInfoRow* rows) override;
  void OnRspEntrust(const T_OrdrixRspStatus* status, const T_OrdrixEntrustNo* entrust) override;
  void OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) override;
  void OnRspQueryEntrusts(const T_OrdrixRspStatus* status, const T_OrdrixEntrustRow* rows) override;
  void OnRspQueryDeals(const T_OrdrixRspStatus* status, const T_OrdrixDealRow* rows) override;
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus* status, const T_OrdrixHistoryDealRow* rows) override;
  void OnRspQueryPositions(const T_OrdrixRspStatus* status, const T_OrdrixPositionRow* rows) override;
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus* status, const T_OrdrixOrderPasswordFlag* flag) override;
  void OnRspLogout(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result) override;

  // IUiNotifyMsg
  bool OnLanguageChanged() override;

  // Replays queued events (message 0x545): at most KEventsPerMessage, oldest first.
  LRESULT OnSpiEvents(WPARAM wParam, LPARAM lParam);
  int GetQueuedEventCount();
  void OnTimer(UINT_PTR nIDEvent) override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnDestroy() override;

public:
  // The two caption buttons, stacked at the right edge: maximise / restore (glyph "1", or "2" while
  // maximised) and minimise (glyph "0"). A click reported for id 100 runs OnClosePage; no button has it.
  void GetButtons(CRectButtonArray& arr) override;
  void RecalcLayout(BOOL bRedraw) override;
  CWndRectButton* GetMaximizeButton() const { return m_pBtnMaximize.get(); }
  CWndRectButton* GetMinimizeButton() const { return m_pBtnMinimize.get(); }

private:
  void SwitchPage();
  void SetTradeState(int state);
  void ResetSession();
  void OnConnectResult(bool ok);
  void OnLoginReply(const T_OrdrixRspStatus& status, const std::vector<char>& data);
  void OnChangePasswordReply(const T_OrdrixRspStatus& status, const std::vector<char>& data);
  void OnConnectionError(const T_OrdrixRspStatus& status);
  void OnConnectionClosed();
  void OnReplyDone(int kind);
  void OnLoginComplete();
  void SendFollowUpQueries(bool afterEntrust);
  void SendQueryFundInfo();
  void SendQueryFund(bool withExchangeType);
  void SendQueryEntrusts(bool withLanguage);
  void SendQueryDeals();
  void SendQueryPositions();
  void OnMaximizeButton();
  void OnMinimizeButton();
  void OnClosePage();
  void PostRestart();
  void DispatchEvent(const T_SpiEvent& event);
  void Enqueue(int kind, const T_OrdrixRspStatus* status, const void* data, size_t size);
  template <class Row>
  void EnqueueRows(int kind, const T_OrdrixRspStatus* status, const Row* rows);
  void NotifyLoginFailed(const CString& text);
  void NotifyStatusText(const CString& text);
  iOrdrixApi* Api() const { return m_Loader.GetObject(); }
  CRect ButtonRect(int index) const;
  void MakeButtons();
  void ApplyButtonFaceColour();
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);

  std::unique_ptr<CDlgTradeLogin> m_pDlgLogin;
  std::unique_ptr<CDlgTradeBidContainer> m_pBidContainer;
  // The window the library threads post 0x545 to (null before creation and after destruction).
  std::atomic<HWND> m_hWndEvents{nullptr};
  int m_iMustChangePassword = 0;
  iTradeLoginNotify* m_pLoginSink = nullptr;
  T_TradeLoginRecord m_LoginRecord;
  char m_szLogoutAccount[100];
  T_OrdrixLoginInfo m_LoginInfo{};
  bool m_bLoggedIn = false;
  int m_iTradeState = ETSNone;
  std::set<int> m_setPendingReplies;
  std::vector<iTradeBidNotify*> m_aNotifies;
  std::deque<T_SpiEvent> m_Events;
  CCriticalSection m_EventsLock;  // guards m_Events only
  COrdrixApiLoader m_Loader{"OrdrixApi.dll", "GetOrdrixApiObj", 2};
  std::string m_strTradeKey;
  std::vector<T_OrdrixFundInfoRow> m_aFundInfoRows;
  std::vector<T_OrdrixFundRow> m_aFundRows;
  std::vector<T_OrdrixEntrustRow> m_aEntrustRows;
  std::vector<T_OrdrixDealRow> m_aDealRows;
  std::vector<T_OrdrixHistoryDealRow> m_aHistoryDealRows;
  std::vector<T_OrdrixPositionRow> m_aPositionRows;
  char m_szEntrustsPositionStr[32];
  char m_szDealsPositionStr[32];
  char m_szHistoryDealsPositionStr[32];
  char m_szPositionsPositionStr[32];
  std::unique_ptr<CWndRectButton> m_pBtnMaximize;
  std::unique_ptr<CWndRectButton> m_pBtnMinimize;
};
