#pragma once
// CViewData: the data hub, the one object between the engines and the views. It owns the merchandise
// model, the registered views and listeners, its own attend lists, the push maps and the login state;
// it sends the views' requests through the market-data manager, pumps the answers and pushes into the
// model and tells views and listeners.
//
// Threads: everything runs on the UI thread except the CDataManagerNotify operations (library threads)
// and OnXTimer (the timer thread). Those only post private messages (ViewDataMessages.h) to the owner
// window, whose handler calls OnHubMessage back on the UI thread; OnServerTime and timer 4 write the
// server clock under m_lockClock. The owner window may change at run time; a message posted to a window
// that is gone is dropped and its heap payload freed. SetExpectedScreeningAnswers and
// TakeScreeningAnswers are called by the screening core's threads and take the two screening locks.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "common/XTimer.h"
#include "hub/BrokerTable.h"
#include "hub/IoViewBase.h"
#include "hub/SmartAttendMerch.h"
#include "hub/SpreadTables.h"
#include "hub/ViewDataListner.h"
#include "hub/ViewDataMessages.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/quotehub/DataManagerNotify.h"
#include "model/GmtTime.h"
#include "model/MerchManager.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CAbsOfflineDataManager;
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
  long m_lCommId = -1;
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
  virtual bool IsMyRequest(long commId) = 0;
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
  // Block configuration.
  std::function<void()> SendBlockListRequest;
  std::function<bool()> IsWaitingBlockList;
  std::function<bool(const CMmiCommBase* answer)> ParseBlockList;
  std::function<void()> LoadLocalBlockFile;
  std::function<void()> EndBlockListWait;
  // Answers handed on (alarm centre, upload centres, server ranking).
  std::function<void(const CMmiCommBase* answer, long commId)> HandOnAnswer;
  // All markets are initialised for the first time: the upload centres start their own synchronisation.
  std::function<void()> OnMarketsInitialised;
  // The login's data is complete (after OnAllMarketsSynchronised): hot-key entries, relation files and the
  // market list file are rebuilt from the model.
  std::function<void()> OnLoginDataReady;
  // The block configuration says its lists are out of date (checked with the new-day test).
  std::function<bool()> IsBlockListOutOfDate;
  // Merchandise the alarm centre wants pushed.
  std::function<void(CArray<CMerch*, CMerch*>& out)> GetAlarmMerchs;
  // The main window (status bar quotes, 0x501); null when there is none.
  std::function<HWND()> GetMainWnd;
};

class CViewData : public CXTimerAgent, public CDataManagerNotify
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

  // Timer ids and periods (ms).
  enum
  {
    KTimerIdTrimMemory = 1,
    KTimerIdRebuildPush = 2,
    KTimerIdCheckNewDay = 3,
    KTimerIdServerClock = 4,
    KTimerIdConnectWatch = 5,
    KTimerIdBlockList = 6,
    KTimerPeriodTrimMemory = 180000,
    KTimerPeriodRebuildPush = 20000,
    KTimerPeriodCheckNewDay = 30000,
    KTimerPeriodServerClock = 50,
    KTimerPeriodBlockList = 20000,
  };

  // Answers handled per 0x50e after and before login.
  static constexpr int kPumpBatchLoggedIn = 100;
  static constexpr int kPumpBatchLoggingIn = 1;
  // A market whose synchronisation answers are not back within this time is sent again, at most
  // kMarketSyncMaxRetries times; then it is reported and given up so the other markets go on.
  static constexpr DWORD kMarketSyncTimeoutMs = 60000;
  static constexpr int kMarketSyncMaxRetries = 3;
  // Largest fund-holdings block written to "FundHold.dat".
  static constexpr int kFundHoldFileMax = 10485760;

  CViewData(CAbsDataManager* dataManager, CAbsOfflineDataManager* offline, auth::iServiceDispose* services,
            HWND owner);
  ~CViewData() override;
  CViewData(const CViewData&) = delete;
  CViewData& operator=(const CViewData&) = delete;

  // Starts timers 1 to 4. Returns 1.
  int Init();

  // Owner window and collaborators.
  void SetOwnerWindow(HWND owner) { m_hOwner.store(owner); }
  HWND GetOwnerWindow() const { return m_hOwner.load(); }
  void SetHooks(T_ViewDataHooks hooks) { m_Hooks = std::move(hooks); }
  void SetServiceDispose(auth::iServiceDispose* services) { m_pServiceDispose = services; }
  // The millisecond clock (timeGetTime); tests set their own.
  void SetTickSource(std::function<DWORD()> ticks) { m_fnTicks = std::move(ticks); }

  // Runs one private message on the UI thread; false for a message that is not the hub's.
  bool OnHubMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // Timers and clock.
  void OnXTimer(long id) override;
  void TrimMemory(bool force);
  bool IsMerchAttended(CMerch* merch, int kinds);
  void AdvanceServerTime();
  void GetServerTime(CGmtTime& out) const;
  CGmtTime GetServerTime() const;
  void SetServerTimeForTest(CGmtTime t);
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

  // Answer pump.
  void PumpDataResponses();
  int GetAnswersPumped() const { return m_iAnswersPumped; }

  // Views, listeners, attend lists.
  void AddIoView(CIoViewBase* view);
  void RemoveIoView(CIoViewBase* view);
  const CArray<CIoViewBase*, CIoViewBase*>& GetIoViews() const { return m_aIoViews; }
  void AddViewDataListner(CViewDataListner* listener);
  void RemoveViewDataListner(CViewDataListner* listener);
  void OnViewMerchChanged(CIoViewBase* view, CMerch* merch);
  void OnGroupMerchChanged(int groupId, CMerch* merch);
  int AddCompareMerch(CIoViewBase* view, CMerch* merch);
  void RemoveCompareMerch(CIoViewBase* view, CMerch* merch);
  void ClearCompareMerchs(CIoViewBase* view);
  const CArray<T_GroupCompareMerch, const T_GroupCompareMerch&>& GetGroupCompareMerchs() const
  {
    return m_aGroupCompareMerchs;
  }
  void BroadcastFormulaChange(int kind, const CString& name);
  void RebuildPushRegistrations();
  void ForceViewRequest(CIoViewBase* view);

  void SetStatusBarMerchs(const CArray<CMerch*, CMerch*>& merchs);
  void RequestStatusBarPrices();
  void AddExtraAttend(const CSmartAttendMerch& entry);
  void RemoveExtraAttend(const CSmartAttendMerch& entry);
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
  CMerch* GetGroupMerch(int groupId);
  int IsOfflineKLineCurrent(int klineType);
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
  void DisconnectQuoteServers();
  void ClearPushMaps();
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
  CSpreadTables& GetSpreadTables() { return m_SpreadTables; }

  // Plug-in stores.
  const CArray<T_BlockOverViewData, const T_BlockOverViewData&>& GetBlockOverViews() const
  {
    return m_aBlockOverViews;
  }
  const T_BlockHLMerchs* GetBlockHLMerchs(int key) const;

  // General index data.
  CArray<T_GeneralNormal>* GetGeneralNormalArray(CMerch* merch);

  // State.
  std::atomic<int> m_eLoginState{ELSNotLogin};
  int m_bKickedOff = 0;
  int m_bAuthErrorSeen = 0;
  int m_iProgressRange = 0;
  int m_iMarketKinds = 0;
  CMerchManager m_MerchManager;

private:
  // Posting.
  bool PostToOwner(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  DWORD Ticks() const { return m_fnTicks ? m_fnTicks() : 0; }
  void Trace(const CString& text);

  // Pump handlers.
  void DispatchAnswer(CMmiRespNode* node);
  void OnRespPublicFile(long commId, const CMmiCommBase* answer);
  void OnRespRealtimePrices(long commId, long serial, const CArray<CRealtimePrice*>& prices, bool detail);
  CMerch* ApplyRealtimePrice(long commId, long serial, const CRealtimePrice& record, bool detail);
  void OnRespLevel2(const CRealtimeLevel2& level2, bool merge);
  void OnPushTick(long commId, const CMmiCommBase* answer);
  void OnRespTimeSales(long commId, const CMmiCommBase* answer);
  void OnRespKLine(long commId, const CMmiCommBase* answer);
  void OnRespReport(const CMmiCommBase* answer, bool block);
  void OnRespMarketSnapshot(const CMmiCommBase* answer);
  void OnRespGeneralNormal(const CMmiCommBase* answer);
  void OnRespGeneralFinance(const CMmiCommBase* answer);
  void OnRespFundHold(const CMmiCommBase* answer);
  void OnRespPlugIn(long commId, const CMmiCommBase* answer);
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
  void ForViewsAttending(CMerch* merch, int kinds, const std::function<void(CIoViewBase*)>& f);
  void ForAllViews(const std::function<void(CIoViewBase*)>& f);
  void ForGroupOrView(CIoViewBase* view, const std::function<void(CIoViewBase*)>& f);

  // Request builders.
  int SendRequest(CMmiCommBase* request, int mode, long commId, long* commIdTaken = nullptr);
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

  // Engines.
  CAbsDataManager* m_pDataManager;           // not owned
  CAbsOfflineDataManager* m_pOffline;        // not owned
  auth::iServiceDispose* m_pServiceDispose;  // not owned
  std::atomic<HWND> m_hOwner;
  T_ViewDataHooks m_Hooks;
  std::function<DWORD()> m_fnTicks;

  // Clock.
  mutable std::mutex m_lockClock;
  CGmtTime m_TimeServer;
  DWORD m_dwClockBase = 0;

  int m_iAnswersPumped = 0;

  // Views, listeners, attend lists.
  CArray<CIoViewBase*, CIoViewBase*> m_aIoViews;
  CArray<T_GroupCompareMerch, const T_GroupCompareMerch&> m_aGroupCompareMerchs;
  CArray<CViewDataListner*, CViewDataListner*> m_aListeners;
  CSmartAttendMerchArray m_aStatusBarAttends;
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
