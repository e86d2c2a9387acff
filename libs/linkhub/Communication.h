#pragma once
// CCommunication: one link to one quote server. It owns its socket client, connects through the
// configured proxy, writes packed requests into the socket's send stream, cuts received bytes into whole
// packets, decodes them on an unpack thread of its own into messages and hands them to the manager
// (CommManager.h). It keeps the authentication state, watches for silence and for a packet that never
// completes, and when the link breaks it lets each data service it serves fail over (DataService.h).
//
// Threads: the socket slots (OnSocketConnected, OnSocketRecvOneOrMore, OnSocketError) run on the socket
// library's threads; decoding and delivery run on the unpack thread; OnXTimer runs on the timer thread;
// StartService, StopService, RequestNow and the show slots run on the manager's callers (failover starts
// the next server from a socket thread). StopService waits for the unpack thread, so it is never called
// while holding a lock that delivery takes: the walks over the data services run over a copy of the list
// taken under the data-service lock, and no link lock is held while a data service is called.
//
// A connection whose socket client could not be made (Construct() returned 0) is never started and
// reports empty socket figures. The program also builds connections of its own, with id -1 and without a
// socket, for its server ranking.

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>

#include "common/CriticalLock.h"
#include "common/XTimer.h"
#include "libs/linkhub/AbsCommunicationShow.h"
#include "libs/linkhub/ServerState.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/porthub/DataStream.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/porthub/SocketClient.h"
#include "libs/porthub/SocketNotify.h"
#include "model/MmiCommBase.h"
#include "platform/core/Array.h"
#include "platform/core/Sync.h"

class CCommManager;
class CDataService;

class CCommunication : public CAbsCommunicationShow, public CSocketNotify, public CXTimerAgent
{
public:
  // The silence-watch timer and its period; the limits of both watches.
  static constexpr long kSilenceTimerId = 111;
  static constexpr int kSilenceTimerMs = 3000;
  static constexpr DWORD kStallMs = 60000;

  CCommunication(long commId, const auth::_ServerInfo& server, CCommManager& manager);
  ~CCommunication() override;
  CCommunication(const CCommunication&) = delete;
  CCommunication& operator=(const CCommunication&) = delete;

  // Creates the socket client; 1 when it is usable.
  unsigned long Construct();

  // Starts the connection attempt (after delayMs of the tick clock: failover backs off) and the unpack
  // thread. 0, changing nothing, when the socket is busy or there is none.
  unsigned long StartService(DWORD delayMs = 0);
  // Back to the constructed state (but for the socket object and the ranking fields): waits for the
  // unpack thread and deletes the queued packets. Never call it on this connection's unpack thread.
  void StopService();
  // Packs msg and appends it to the send stream; the serial, or -1 when there is no socket or packing or
  // appending failed. Looks at no state (the callers do); msg stays the caller's.
  long RequestNow(CMmiCommBase* msg);

  unsigned long IsConnected() const { return m_bConnected.load() ? 1 : 0; }
  long GetCommunicationId() const { return m_iCommunicationId; }
  unsigned long IsAuthSuccessed() const { return GetAuthState() == EASAuthSuccessed ? 1 : 0; }
  E_AuthState GetAuthState() const { return (E_AuthState)m_eAuthState.load(); }
  void SetAuthState(E_AuthState state) { m_eAuthState = state; }
  // Moves the state from `from` to `to` when it is `from`; true when it did.
  bool ChangeAuthState(E_AuthState from, E_AuthState to);
  // The socket's state (0 idle); 0 when there is no socket.
  long GetSocketState() const;
  // The socket's time of last send, and of last receive; 0 when there is no socket.
  DWORD GetTimeLastSend() const;
  DWORD GetTimeLastRecv() const;
  // The incomplete-packet watch: 0 when no incomplete packet is pending, else the tick when the pending
  // one was first seen, (DWORD)-1 once it has been reported.
  DWORD GetTimeBeginUnpack() const { return m_uiTimeBeginUnpack.load(); }
  bool HasSocket() const { return m_pSocketClient && m_bSocketUsable; }

  const CString& GetAddress() const { return m_StrAddress; }
  long GetPort() const { return m_iPort; }
  const CString& GetName() const { return m_StrName; }
  void SetProxy(const CProxyInfo& proxy);

  // CAbsCommunicationShow
  void GetServerSummary(CString& address, unsigned long& port, CString& text, CProxyInfo& proxy) override;
  void GetServerState(CServerState& out) override;
  unsigned long IsSupportService(long market, auth::E_DataServiceType kind) override;

  // CSocketNotify (socket threads)
  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override;
  void OnSocketError() override;

  // CXTimerAgent (timer thread)
  void OnXTimer(long id) override;

  // Ranking fields: written only by the program's server ranking (rank 0 is the best).
  unsigned long m_uiPingTime = 0;
  long m_iRank = -1;
  long m_iScore = -1;

protected:
  friend class CCommManager;
  void AddDataService(CDataService* service);
  // Forgets the data services (the manager is about to delete them).
  void RemoveAllDataServices();

private:
  // A copy of the data services served, taken under the data-service lock.
  CArray<CDataService*, CDataService*> CopyDataServices();
  BOOL AddDataToUnPack(const signed char* data, int length);
  BOOL PeekDataToUnPack(CDataStream*& out);
  void ClearDataToUnPack();
  BOOL StartProccessUnPack();
  void StopProccessUnPack();
  void ProccessUnPackCallback(const std::atomic<bool>& stop);
  void UnPackDataStream(CDataStream& packet);
  long SkipUnKnowPack(CDataStream& packet);
  // The incomplete-packet watch; true when the stall is to be reported (after the receive stream is
  // unlocked).
  bool MakeUnpackOnePackInTime();

  const long m_iCommunicationId;
  CString m_StrName;
  CString m_StrAddress;
  CString m_StrRemark;
  long m_iID;
  long m_iPort;
  long m_iHtPt;
  long m_iOL;
  long m_iMax;
  long m_iGP;
  long m_iNT;

  // Set by the unpack thread when a packet fails to decode; the next receive stops the link. Cleared
  // when the connection starts again.
  std::atomic<long> m_bDecodeError{0};
  CProxyInfo m_ProxyInfo;
  CCriticalLock m_LockProxy;
  std::atomic<long> m_bConnected{0};
  std::atomic<int> m_eAuthState{EASNotAuth};
  // The serial of the link's latest authentication request (-1 none): an error answer to it leaves the link
  // unauthenticated, so that it can authenticate again.
  std::atomic<long> m_lAuthSerial{-1};
  // The types of the latest requests written, each in the slot of its serial modulo the ring's size, so that
  // an error answer names the type of the request it refuses (serials count up from 1 across all links; a
  // request older than the ring's size is no longer known).
  static constexpr size_t kSentTypeSlots = 256;
  struct T_SentRequest
  {
    long serial = -1;
    int type = ECTCount;
  };
  void NoteSentRequest(long serial, int type);
  // The type of the request with that serial, ECTCount when it is not known.
  int SentRequestType(long serial);
  std::array<T_SentRequest, kSentTypeSlots> m_aSentRequests;
  CCriticalLock m_LockSentRequests;
  std::unique_ptr<CSocketClient> m_pSocketClient;
  bool m_bSocketUsable = false;

  CArray<CDataService*, CDataService*> m_aDataServices;  // not owned
  CCriticalLock m_LockDataService;
  CCommManager* m_pCommManager;

  std::atomic<long> m_bNoDataReported{0};
  // 0: no incomplete packet pending; else the tick when one was first seen; (DWORD)-1 once reported.
  std::atomic<DWORD> m_uiTimeBeginUnpack{0};

  // The running unpack thread and its own stop flag (each thread gets a new one, so that a thread that
  // was let go from inside its own delivery never runs on beside its successor).
  std::shared_ptr<std::atomic<bool>> m_pStopUnpack;
  std::unique_ptr<std::thread> m_pUnpackThread;
  CCriticalLock m_LockThread;

  std::deque<CDataStream*> m_aUnpackQueue;  // owned; one whole packet each, oldest first
  CCriticalLock m_LockQueue;
  CEvent m_evQueued;  // set when a packet is queued and when the unpack thread is to stop
};
