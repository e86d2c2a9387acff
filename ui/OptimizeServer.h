#pragma once
// COptimizeServer: ranks the quote servers of the login. Each server's live connection gets a network-test
// request (message 50) through the market-data manager; the time to its answer is the server's ping (a
// round trip on the connection the data will use: no ICMP, which would need privileges on Linux). Servers
// are scored from ping, network type, group and load, ordered, and the order goes to the listeners
// (OptimizeServerNotify.h), who hand it to the link library. The last rankings of the automatic and the
// manual mode live in "./config/sort_server.xml"; an unchanged server list reuses the saved pings.
//
// Server entries are CCommunication objects built with id -1 as passive records (never constructed or
// connected); the current, manual and automatic lists own theirs, the result list and the ping records only
// refer to them.
//
// Environment (settings that survive DestroyInstance): SetLinks gives the document's link manager and
// market-data manager (without them no ping is sent); SetTickSource the millisecond tick (default
// GetTickCount); SetTimerHooks how the time-out timer is set and killed on the owner window (default: the
// window's own timer, WM_TIMER 61215891 every 1500 ms, forwarded by the owner to OnPingTimeout);
// SetManualDialogRunner how the manual best-server dialog runs (default CDlgManual modal); SetOwnerLookup
// where Initialize finds its owner window.
//
// Runs on the UI thread: answers come from the data hub's answer pump, disconnections from a message the
// hub handles, the time-out from the owner window's timer. The manual dialog runs nested inside
// OptimizeServers or FinishRound.

#include <functional>
#include <memory>

#include "libs/passgate/ServiceDispose.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "ui/OptimizeServerNotify.h"

class CAbsDataManager;
class CCommManager;
class CCommunication;
class CMmiReqNetTest;
class CMmiRespNetTest;
class CCommManagerNotify;
class TiXmlDocument;

// One server of a measurement.
struct T_ServerSortPing
{
  int iRequestId = -1;
  int bAnswered = 0;
  int bTimedOut = 0;
  CCommunication* pServer = nullptr;
  DWORD dwSendTick = (DWORD)-1;
  DWORD dwAnswerTick = (DWORD)-1;
  long lCommId = -1;  // the connection the request went on
};

typedef CArray<CCommunication*, CCommunication*> CommunicationArray;

class COptimizeServer
{
public:
  static constexpr UINT_PTR kPingTimerId = 61215891;  // 0x3A61493
  static constexpr UINT kPingTimerMs = 1500;

  static COptimizeServer* GetInstance();
  // The object when one exists (never creates it).
  static COptimizeServer* GetExistingInstance();
  static void DestroyInstance();

  // ---- environment ----
  static void SetLinks(CCommManager* commManager, CAbsDataManager* dataManager);
  static void SetTickSource(std::function<DWORD()> tick);
  static void SetTimerHooks(std::function<void(HWND owner, UINT_PTR id, UINT ms)> setTimer,
                            std::function<void(HWND owner, UINT_PTR id)> killTimer);
  // Runs the manual best-server dialog over servers; the dialog hands the choice over itself
  // (SetSortedServers).
  static void SetManualDialogRunner(std::function<void(COptimizeServer&, const CommunicationArray&)> runner);
  static void SetOwnerLookup(std::function<HWND()> lookup);

  virtual ~COptimizeServer();

  void Initialize();
  void SetOwnerWnd(HWND owner);
  HWND GetOwnerWnd() const { return m_hOwner; }
  void AddNotify(COptimizeServerNotify* notify);
  void RemoveNotify(COptimizeServerNotify* notify);

  void SetUserNetType(int netType) { m_iUserNetType = netType; }
  int GetUserNetType() const { return m_iUserNetType; }
  void SetAutoMode(int autoMode) { m_bAutoMode = autoMode; }
  int IsAutoMode() const { return m_bAutoMode; }
  int IsServerListUnchanged() const { return m_bListUnchanged; }
  int IsResultReady() const { return m_bResultReady; }
  void SetRetesting(int retesting) { m_bRetesting = retesting; }
  int IsRetesting() const { return m_bRetesting; }
  int IsMeasurementFinished() const { return m_bFinished; }

  void SetServers(const auth::_ServerInfo* servers, int count);
  void RemoveServers(const auth::_ServerInfo* servers, int count);
  int OptimizeServers();
  int Start();
  void Retest();
  void GetSortedServers(CommunicationArray& out) const;
  void GetSortedManualServers(CommunicationArray& out);
  int SetSortedServers(const CommunicationArray& servers);

  int ScoreServer(CCommunication* server) const;
  int SortServers(const CommunicationArray& source, CommunicationArray& result) const;
  static int GetTimeoutPing() { return 1000; }
  static int IsSameServer(CCommunication* a, CCommunication* b);
  static CString GetNetTypeName(int type, BOOL detail);

  void OnPingAnswer(int requestId, const CMmiRespNetTest& answer);
  // The same with the answer's receive tick alone.
  void OnPingAnswer(int requestId, DWORD receiveTick);
  // An answer known by the connection it came on (the hub's answer pump does not carry the request id):
  // the answer of the record whose request went on that connection.
  void OnPingAnswerFromConnection(long commId, const CMmiRespNetTest& answer);
  void OnPingTimeout(UINT_PTR timerId);
  void OnServerDisconnected(long commId);
  // A server that was still connecting when the measurement started is pinged once it is connected (a
  // measurement started together with the connections would otherwise time every server out).
  void OnServerConnected(long commId);

  void SaveSortServer();
  void LoadSortServer();
  // The text SaveSortServer writes now.
  CString FormatSortServer() const;
  // The file's path: "./config/sort_server.xml" unless set (tests).
  static void SetSortServerPath(const CString& path);
  static CString GetSortServerPath();

  // Read-only views for the dialogs and tests.
  const CommunicationArray& GetCurrentList() const { return m_aCurrent; }
  const CommunicationArray& GetManualList() const { return m_aManual; }
  const CommunicationArray& GetAutoList() const { return m_aAuto; }
  const CArray<T_ServerSortPing, T_ServerSortPing&>& GetPingRecords() const { return m_aPings; }

private:
  COptimizeServer();
  // Whether the link of commId is connecting (its socket busy, not yet connected).
  static bool IsLinkConnecting(long commId);
  // Sends the speed test for record on commId and stamps it; false when it could not be sent.
  bool PingRecord(T_ServerSortPing& record, long commId);
  COptimizeServer(const COptimizeServer&) = delete;
  COptimizeServer& operator=(const COptimizeServer&) = delete;

  CCommunication* NewServerEntry(const auth::_ServerInfo& info);
  static void FreeList(CommunicationArray& list);
  void Retire(CCommunication* entry);
  static CString FormatServerLine(CCommunication* server);
  static void RunDefaultManualDialog(COptimizeServer& ranking, const CommunicationArray& servers);
  int CompareWithSaved();
  void SendPing();
  bool SendNetTest(CMmiReqNetTest* request, long commId, int& requestId);
  void StartPingTimer();
  void StopPingTimer();
  void FinishRound();
  void NotifyDone();
  void NotifyStop();
  void NotifyPing(CCommunication* server);
  bool AllAnswered() const;
  void ParseServerList(const void* sectionElement, CommunicationArray& list);
  void RunManualDialog();
  DWORD Tick() const;

  std::unique_ptr<TiXmlDocument> m_pDocument;
  int m_iUserNetType = 0;
  int m_bAutoMode = 1;
  int m_bListUnchanged = 0;
  int m_bFinished = 1;
  int m_bResultReady = 0;
  int m_bRetesting = 0;
  CArray<COptimizeServerNotify*, COptimizeServerNotify*> m_aNotifies;
  CommunicationArray m_aManual;   // owned
  CommunicationArray m_aAuto;     // owned
  CommunicationArray m_aCurrent;  // owned
  CommunicationArray m_aResult;   // not owned
  CommunicationArray m_aRetired;  // owned: entries dropped from the current list, kept while referred to
  CArray<T_ServerSortPing, T_ServerSortPing&> m_aPings;
  HWND m_hOwner = nullptr;
  bool m_bTimerRunning = false;
};
