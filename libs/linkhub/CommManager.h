#pragma once
// CCommManager: the entry object of the quote link library. From the service directory of the
// authentication client it builds one data service (DataService.h) per service and one connection
// (Communication.h) per distinct server, connects them, routes every outgoing request to an
// authenticated connection of the service that supplies its data (RequestRoute.h), keeps idle
// connections alive with heartbeats, and reports connection events and every decoded answer to one
// notify object (CommManagerNotify.h). The manager owns every data service and every connection.
//
// Threads: the caller's thread (the UI thread, directly or through the market-data manager) for the
// public operations; the timer thread for the heartbeat; socket threads and unpack threads for the
// protected forwards, GetCommSerialNo and GetStage.
// Locks, in this order: the service-list lock before the connection-list lock, both before a data
// service's list lock, which comes before a connection's data-service lock. None of them is held while a
// connection is started or stopped (that waits for the connection's unpack thread, whose deliveries may
// come back here): the operations pick their connections under the locks and work on them after
// releasing, counted as operations in flight; InitAllService and the destructor take the old objects out
// of the lists under the locks, wait for those operations and for the socket threads' failovers, and
// tear the objects down with no lock held. InitAllService and the destructor must not be called from a
// notify slot.

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "common/CriticalLock.h"
#include "common/XTimer.h"
#include "libs/linkhub/AbsCommManager.h"
#include "libs/linkhub/AbsCommManagerShow.h"
#include "libs/linkhub/CommManagerNotify.h"
#include "libs/passgate/ServiceDispose.h"
#include "platform/core/Array.h"

class CCommunication;
class CDataService;

// The link stage: 0 while the login runs (a data service that loses its last authenticated server does
// not start another one), 1 afterwards.
enum E_COMMSTAGE
{
  ECSLogin = 0,
  ECSRunning = 1
};

class CCommManager : public CAbsCommManager, public CAbsCommManagerShow, public CXTimerAgent
{
public:
  static constexpr long kHeartTimerId = 1;
  static constexpr int kHeartTimerMs = 8000;
  static constexpr DWORD kHeartIdleMs = 20000;
  static constexpr long kFailoverTimerId = 2;
  static constexpr int kFailoverRetryMs = 1000;

  CCommManager(CCommManagerNotify& notify, auth::iServiceDispose* dispose);
  ~CCommManager() override;
  CCommManager(const CCommManager&) = delete;
  CCommManager& operator=(const CCommManager&) = delete;

  // Replaces the directory; null is ignored.
  void SetServiceDispose(auth::iServiceDispose* dispose);
  unsigned long GetStage() const { return (unsigned long)m_eStage.load(); }
  void SetStage(E_COMMSTAGE stage) { m_eStage.exchange(stage); }

  // CAbsCommManager
  void InitAllService(const CProxyInfo& proxy, const CString& user, const CString& second) override;
  void StartAllService(unsigned long firstOnly) override;
  void StopAllService() override;
  void StartService(long commId) override;
  void StopService(long commId) override;
  // Stops the connection and lets every data service it serves go on to its next server, as when the link
  // breaks: for a link that stays connected but carries nothing (its session ended by the server, or a
  // server that went silent).
  void ReplaceCommunication(long commId);
  void GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) override;
  unsigned long RequestCommData(CMmiCommBase* msg, T_RequestRet& ret, long commId) override;

  // CAbsCommManagerShow
  void GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) override;

  // CXTimerAgent: id 1 runs the heartbeat, id 2 the pending failovers of the data services.
  void OnXTimer(long id) override;

  // Server ranking support (the data hub, after measuring the servers itself).
  void ReSetCommunicationIndex(const CArray<CCommunication*, CCommunication*>& ranked);
  void StopServiceAfterSortServer();
  unsigned long BeFirstCommunication(const CString& address, long port);
  long GetCommunicationID(const CString& address, unsigned long port);
  unsigned long IsServerConneted(const CString& address, long port);

protected:
  friend class CCommunication;
  friend class CDataService;

  long GetCommSerialNo() { return ++m_iSerialNo; }
  unsigned long IsCompressPackage() const { return m_bCompressPackage.load(); }
  void SetCompressPackage(unsigned long flag) { m_bCompressPackage = flag; }
  auth::iServiceDispose* GetServiceDispose() const { return m_pServiceDispose.load(); }
  // True while InitAllService or the destructor takes connections down: failover starts nothing.
  bool IsTearingDown() const { return m_iTearingDown.load() > 0; }

  void OnDataServiceConnected(long serviceId);
  void OnDataServiceDisconnected(long serviceId);
  void OnServerResponse(long serial, long commId, CMmiCommBase* msg);
  void OnServerConnected(long commId);
  void OnServerDisconnected(long commId);
  void OnServerLongTimeNoRecvData(long commId, E_ReConnectType type);
  // A data service found no idle server to go on to: its failover is retried from the timer thread.
  void ScheduleFailoverRetry();

private:
  typedef CArray<CCommunication*, CCommunication*> CommunicationList;
  typedef CArray<CDataService*, CDataService*> DataServiceList;

  void RemoveAllService();
  // Stops, quiets and deletes connections and services that are no longer in the lists.
  void TearDown(CommunicationList& connections, DataServiceList& services);
  CCommunication* FindCommunication(const CString& address, unsigned long port);
  CCommunication* FindCommunicationById(long commId);
  CCommunication* FindValidCommunication(long serviceId);
  // The market of the user's first market right; 1 when there is none.
  int GetUserFirstMarket();
  void OnTimerHeart();
  void OnTimerFailover();
  void DropPendingFailovers();

  // Operations in flight on connections picked from the lists (see the class notes).
  void BeginOperation();
  void EndOperation();
  void WaitForOperations();
  class OperationScope;

  std::atomic<long> m_iSerialNo{1};
  std::atomic<unsigned long> m_bCompressPackage{1};
  CString m_StrUser;
  CString m_StrSecond;
  DataServiceList m_aDataServices;  // owned
  CCriticalLock m_LockService;
  CommunicationList m_aCommunications;  // owned
  CCriticalLock m_LockCommunication;
  CCommManagerNotify* m_pNotify;
  std::atomic<auth::iServiceDispose*> m_pServiceDispose;
  std::atomic<int> m_eStage{ECSRunning};

  std::atomic<int> m_iTearingDown{0};
  std::atomic<bool> m_bFailoverTimer{false};  // the retry timer of pending failovers runs
  std::mutex m_opMutex;
  std::condition_variable m_opDone;
  int m_iOperations = 0;
};
