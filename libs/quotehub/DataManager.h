#pragma once
// CDataManager: the market-data manager between the data hub and the quote link manager (linkhub's
// CCommManager). It takes the hub's requests and hands them to the link manager, receives every decoded
// answer and push as the link manager's notify object, writes K-lines, ticks and complete price snapshots
// into the offline store, and queues the answers for the hub in arrival order, each followed by an
// answers-waiting notice (CDataManagerNotify::OnDataResponse).
//
// Construction is two-step: the document creates it with no link manager and the offline store, calls
// Construct(), creates the CCommManager with this object as its notify object and then SetCommManager.
//
// Threads: the request interface runs on the UI thread. The link-manager notices (OnServerResponse and the
// connection notices) arrive on socket, unpack and timer threads; they only queue and forward to the hub's
// notify object under the notify lock, so RemoveDataManagerNotify can promise that no notice follows it;
// they never take a lock while calling into the link manager, and the UI thread never holds one while it
// calls RequestCommData. The offline store is thread-safe on its own.
//
// The link manager must be deleted before this object (it calls the notices until its destructor ends).
// The slow-link check runs at every RequestData; CheckSlowLinks may also be called on its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "libs/linkhub/CommManagerNotify.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/quotehub/DataManagerNotify.h"
#include "libs/quotehub/RespQueue.h"
#include "libs/storehub/AbsOfflineDataManager.h"

class CAbsCommManager;
class CCommManager;

class CDataManager : public CAbsDataManager, public CCommManagerNotify
{
public:
  // A millisecond clock; the tests inject one to drive the slow-link check.
  using MsClock = std::function<int64_t()>;

  // Requests left unanswered this long on one connection make a slow-link notice (kind 2).
  static constexpr int64_t kSlowLinkMs = 30000;

  CDataManager(CAbsCommManager* pCommManager, CAbsOfflineDataManager& OfflineDataManager);
  CDataManager(const CDataManager&) = delete;
  CDataManager& operator=(const CDataManager&) = delete;
  ~CDataManager() override;

  // Non-zero on success.
  int Construct();
  void SetCommManager(CCommManager* pCommManager);
  void SetClock(MsClock clock);

  // CAbsDataManager.
  int RequestData(CMmiCommBase* pReq, CArray<CMmiReqNode*>& aReqNodes, int iMode, long lCommId) override;
  int GetRespCount() override;
  CMmiRespNode* PeekAndRemoveResp() override;
  void SetDataManagerNotify(CDataManagerNotify* pNotify) override;
  void RemoveDataManagerNotify(CDataManagerNotify* pNotify) override;
  void OnCommunicationTimeout(long lCommId) override;
  void RemoveAllResp() override;

  // Looks for requests left unanswered for kSlowLinkMs or more and raises one slow-link notice (kind 2)
  // per connection that holds them; those requests are then forgotten. Called on the UI thread.
  void CheckSlowLinks();

  // CCommManagerNotify, the link manager's notices: any library thread.
  void OnDataServiceConnected(long lServiceId) override;
  void OnDataServiceDisconnected(long lServiceId) override;
  // Takes ownership of pMsg. lSerial is -1 for pushes.
  void OnServerResponse(long lSerial, long lCommId, CMmiCommBase* pMsg) override;
  void OnServerConnected(long lCommId) override;
  void OnServerDisconnected(long lCommId) override;
  // eType: 0 one packet stayed incomplete, 1 nothing arrived; passed on as the time-out kind.
  void OnServerLongTimeNoRecvData(long lCommId, E_ReConnectType eType) override;

private:
  struct T_Pending
  {
    CMmiReqNode* pNode = nullptr;  // owned
    int64_t iSentMs = 0;
  };

  void StoreOffline(const CMmiCommBase& Msg);
  // A K-line request for a range or a count back from a time is answered at once from the store's series of that
  // period (queued with its notice, as a server answer is); true when bars were found.
  bool AnswerKLinesFromStore(const CMmiCommBase& Req);
  // Raises OnServerTime when a price answer or push carries a stamp newer than any reported before.
  void ReportServerTime(const CMmiCommBase& Msg);
  // UI thread: applies the answers and lost connections noted by the library threads and frees the nodes
  // of the requests they settle.
  void FreeAnsweredNodes();
  // Any thread: notes that the requests on that connection will get no answer.
  void ForgetComm(long lCommId);
  template <typename F>
  void Notify(F&& f);

  CAbsCommManager* m_pCommManager = nullptr;     // not owned
  CAbsOfflineDataManager& m_OfflineDataManager;  // not owned
  CRespQueue m_RespQueue;

  std::recursive_mutex m_NotifyLock;
  CDataManagerNotify* m_pNotify = nullptr;       // not owned; guarded by m_NotifyLock

  // Requests sent and not yet answered, by serial; UI thread only, so a node handed to the caller stays
  // valid until its next call. The library threads only note answered serials and lost connections
  // (under m_EventLock, held for a push_back); the UI thread applies them at its next call, after the
  // request it belongs to was listed even when the answer came back before RequestCommData returned.
  std::map<long, T_Pending> m_aPending;
  std::mutex m_EventLock;
  std::vector<long> m_aAnsweredSerials;  // guarded by m_EventLock
  std::vector<long> m_aLostComms;        // guarded by m_EventLock
  MsClock m_Clock;

  // Seconds of the newest server time reported (0: none yet); written under m_NotifyLock.
  std::atomic<int64_t> m_iLastServerTime{0};
};
