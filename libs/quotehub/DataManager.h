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
// notify object under the notify lock, so RemoveDataManagerNotify can promise that no notice follows it.
// The offline store is thread-safe on its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "libs/quotehub/AbsDataManager.h"
#include "libs/quotehub/DataManagerNotify.h"
#include "libs/quotehub/RespQueue.h"
#include "libs/storehub/AbsOfflineDataManager.h"

class CAbsCommManager;
class CCommManager;

class CDataManager : public CAbsDataManager
{
public:
  // A millisecond clock; the tests inject one to drive the slow-link check.
  using MsClock = std::function<int64_t()>;

  // Requests left unanswered this long on one connection make a slow-link notice (kind 2).
  static constexpr int64_t kSlowLinkMs = 30000;

  CDataManager(CAbsCommManager* pCommManager, CAbsOfflineDataManager& OfflineDataManager);
  CDataManager(const CDataManager&) = delete;
  CDataManager& operator=(const CDataManager&) = delete;
  ~CDataManager();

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

  // The link manager's notices (its CCommManagerNotify slots): any library thread.
  void OnDataServiceConnected(long lServiceId);
  void OnDataServiceDisconnected(long lServiceId);
  // Takes ownership of pMsg. lSerial is -1 for pushes.
  void OnServerResponse(long lSerial, long lCommId, CMmiCommBase* pMsg);
  void OnServerConnected(long lCommId);
  void OnServerDisconnected(long lCommId);
  // iType: 0 one packet stayed incomplete, 1 nothing arrived; passed on as the time-out kind.
  void OnServerLongTimeNoRecvData(long lCommId, int iType);

private:
  struct T_Pending
  {
    CMmiReqNode* pNode = nullptr;  // owned
    int64_t iSentMs = 0;
    bool bAnswered = false;
  };

  void StoreOffline(const CMmiCommBase& Msg);
  void FreeAnsweredNodes();
  void ForgetComm(long lCommId);
  template <typename F>
  void Notify(F&& f);

  CAbsCommManager* m_pCommManager = nullptr;     // not owned
  CAbsOfflineDataManager& m_OfflineDataManager;  // not owned
  CRespQueue m_RespQueue;

  std::recursive_mutex m_NotifyLock;
  CDataManagerNotify* m_pNotify = nullptr;       // not owned; guarded by m_NotifyLock

  // Requests sent and not yet answered, by serial. Answers mark them; the nodes are freed on the UI
  // thread, so a node handed to the caller stays valid until its next call.
  std::mutex m_PendingLock;
  std::map<long, T_Pending> m_aPending;
  MsClock m_Clock;
};
