#pragma once
// CNewsManager: the entry object of the news link library. It holds one connection per news server it
// is given (NewsCommnunication.h; every one with the id 1, in list order), writes news requests in
// the news packet format, keeps the links alive with heartbeats and queues the decoded answers, which the
// program's data hub takes from the queue on its own thread after OnNewsResponse.
//
// Threads: the UI thread calls the public operations; the timer thread runs the heartbeat; socket
// threads decode, queue and notify. The connection lock guards the list and is held while requests are
// written (which waits for nothing); it is never held while connections are stopped for good or deleted,
// which waits for their running socket slots: InitAllNewsCommunication and the destructor take the
// connections out of the list under the lock and tear them down after releasing it. The queue lock
// guards only the queue.

#include <atomic>

#include "common/CriticalLock.h"
#include "common/XTimer.h"
#include "libs/feedhub/AbsCNewsManagerNotify.h"
#include "libs/feedhub/AbsNewsManager.h"
#include "platform/core/Array.h"

class CNewsCommnunication;

// The news link stage: 0 while the login runs (a broken link is not restarted), 1 afterwards.
enum E_NEWSSTAGE
{
  ENSLogin = 0,
  ENSRunning = 1
};

class CNewsManager : public CAbsNewsManager, public CXTimerAgent
{
public:
  static constexpr long kHeartTimerId = 1;
  // The id of every news connection (answers and notices carry it).
  static constexpr long kConnectionId = 1;
  static constexpr int kHeartTimerMs = 8000;
  static constexpr DWORD kHeartIdleMs = 20000;
  // A connected link that has sent since it last received anything, and received nothing for this long,
  // has stalled (a healthy server answers every heartbeat): it is connected again. (Left as it is, such a link
  // takes every request as sent and answers none, so news and F10 never load: a failure reported as success.)
  static constexpr DWORD kStallMs = 60000;

  explicit CNewsManager(CAbsCNewsManagerNotify* notify);
  virtual ~CNewsManager();
  CNewsManager(const CNewsManager&) = delete;
  CNewsManager& operator=(const CNewsManager&) = delete;

  // Replaces the notify object; null is ignored.
  void SetNewsManagerNotifyObj(CAbsCNewsManagerNotify* notify);
  unsigned long GetStage() const { return (unsigned long)m_eStage.load(); }
  void SetStage(E_NEWSSTAGE stage) { m_eStage.exchange(stage); }

  void InitAllNewsCommunication(const CProxyInfo& proxy, const CArray<auth::_ServerInfo, auth::_ServerInfo&>& servers,
                                const CString& user, const CString& second) override;
  unsigned long StartAllNewsCommunication(unsigned long firstOnly) override;
  unsigned long StopAllNewsCommunication() override;
  // commId -1: the first connection that is up and takes the request; another id: the first connection with
  // that id (every connection has the id 1), when it is up. 0 when the request was written nowhere.
  unsigned long RequestNews(CMmiNewsBase* msg, long commId) override;
  CMmiNewsRespNode* PeekAndRemoveResp() override;
  void GetCommnunicaionList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) override;

  void OnXTimer(long id) override;

protected:
  friend class CNewsCommnunication;

  long GetCommSerialNo() { return m_iSerialNo.fetch_add(1); }
  unsigned long IsCompressPackage() const { return m_bCompressPackage.load(); }
  void SetCompressPackage(unsigned long flag) { m_bCompressPackage = flag; }
  // True while connections are being taken down: their failures restart nothing.
  bool IsTearingDown() const { return m_iTearingDown.load() > 0; }

  void OnNewsServerConnected(long commId);
  void OnNewsServerDisconnected(long commId);
  void OnNewsResponse(long serial, long commId, CMmiNewsBase* msg);
  void AddRespNode(CMmiNewsRespNode* node);

private:
  typedef CArray<CNewsCommnunication*, CNewsCommnunication*> ConnectionList;

  void RemoveAllNewsCommunication();
  void TearDown(ConnectionList& connections);
  void OnTimerHeart();
  // Restarts the links that stalled (kStallMs); runs on the timer thread with the heartbeat.
  void RestartStalledLinks();

  std::atomic<long> m_iSerialNo{1};
  std::atomic<unsigned long> m_bCompressPackage{1};
  CString m_StrUser;
  CString m_StrSecond;
  ConnectionList m_aConnections;  // owned
  CCriticalLock m_LockConnections;
  CArray<CMmiNewsRespNode*, CMmiNewsRespNode*> m_aRespQueue;  // owned, oldest first
  CCriticalLock m_LockQueue;
  std::atomic<int> m_eStage{ENSRunning};
  std::atomic<CAbsCNewsManagerNotify*> m_pNotify;
  std::atomic<int> m_iTearingDown{0};
};
