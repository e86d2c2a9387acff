#pragma once
// CDataService: one data service of the service directory (one market and one data kind the user may
// receive) with the ordered list of the connections that can provide it, the first being the preferred
// server. It tells the manager when the service gains its first authenticated server and when it loses
// its last one, and when its working server fails it starts the next server of its list, going round to
// the first after the last; failovers in a row without an authenticated server back off (a growing delay
// with a cap, ReconnectBackoff.h; starting the next server at once every time, servers that all refuse would be
// tried without pause, each failure posting its notices to the UI thread, whose queue would flood without end:
// a crash). When the next server is still busy at that moment (two links that fail together may each see the
// other one still open), the failover is kept pending and retried by the manager's retry timer until one
// server is authenticated, or every socket is idle and the next one is started (left unstarted, the service
// would have no server for good and its data would stop: lost data); a stop of all services by the program
// drops it. The manager creates and owns the services;
// connections and services point at each other without owning.
//
// Threads: the manager's callers (ranking, StopServiceAfterSortServer, lookups), unpack threads
// (OnCommnicationConnected) and socket threads (OnCommnicationError).
// Locks: the list lock guards the list only and is never held while a connection is started or stopped
// (the next server is chosen under it and started after it is released, so no thread waits for an
// unpack thread while holding a lock that thread's deliveries take). The providing lock orders the
// connected / disconnected notifications of this service with its providing flag; it is taken with no
// other link lock held, and the notify object must not wait for the manager's callers while it is held.

#include <atomic>

#include "common/CriticalLock.h"
#include "libs/porthub/ReconnectBackoff.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CCommManager;
class CCommunication;

class CDataService
{
public:
  CDataService(long serviceId, CCommManager& manager);
  ~CDataService();
  CDataService(const CDataService&) = delete;
  CDataService& operator=(const CDataService&) = delete;

  long GetServiceId() const { return m_iServiceId; }
  unsigned long BeProvidingService() const { return m_bProvidingService.load(); }
  void SetProvidingService(unsigned long flag) { m_bProvidingService = flag ? 1 : 0; }

  // 1 when the first connection of the list has this address (any letter case) and port.
  unsigned long BeFirstCommunication(const CString& address, long port);

  // A connection of this service has just been authenticated (unpack thread).
  void OnCommnicationConnected(long commId);
  // A connection of this service has just failed (socket thread); it is already marked not connected and
  // not authenticated.
  void OnCommnicationError(long commId);
  // A connection of this service was stopped by the program (it is already marked not connected and not
  // authenticated): the service stops providing, without a notice, when that was its first server or when
  // no other server of it is authenticated, so that the next authenticated server is reported again.
  void OnCommnicationStopped(bool wasFirst);

  // A failover that found no idle server: starts the next server once every socket of the list is idle
  // and none is authenticated, drops it once one is authenticated. Returns true while it stays pending
  // (timer thread).
  bool RetryPendingFailover();
  void DropPendingFailover() { m_lPendingFailover = -1; }
  bool HasPendingFailover() const { return m_lPendingFailover.load() >= 0; }

  // A copy of the list, in order of preference.
  CArray<CCommunication*, CCommunication*> GetCommunications();

protected:
  friend class CCommManager;
  void AddCommunication(CCommunication* connection);
  // Re-orders the list by the program's ranked list (Algorithms in the manager's notes).
  void ReSetCommunicationIndex(const CArray<CCommunication*, CCommunication*>& ranked);
  // Stops every connection but the first, from the last to the second.
  void StopServiceAfterSortServer();

private:
  // Starts the next server after the backoff's delay (no lock held) and traces the failover.
  void StartNextServer(CCommunication* next, long failedId);

  const long m_iServiceId;
  CArray<CCommunication*, CCommunication*> m_aCommunications;  // not owned
  CCriticalLock m_LockList;
  CCommManager* m_pCommManager;
  std::atomic<unsigned long> m_bProvidingService{0};
  CCriticalLock m_LockProviding;
  CReconnectBackoff m_Backoff;
  std::atomic<long> m_lPendingFailover{-1};  // the id of the failed connection, -1 for none
};
