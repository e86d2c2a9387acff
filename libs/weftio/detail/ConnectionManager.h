#pragma once
// CConnectionManager: the mechanism of the engine's connection manager. It registers every connection
// under an id, opens outgoing connections, takes incoming ones from its listener, runs the checker thread
// that closes idle connections and deletes closed ones once no completion can touch them any more, and
// reports through hooks that CClientManager fills.
//
// Threads: the operations on the caller's threads; connection events on the loop's workers; accepted
// sockets on the listener's thread; the checker on its own thread. Locks: the connection lock (map and
// last id), the release lock (release queue), the address lock (both lists); no two are held at once and
// no callback is made under one, except the two checker log lines named in RunCheck.
// Connection objects are deleted only by the checker and the destructor, never sooner than the release
// delay after they left the map: that delay is what lets Send, Close and GetPeerText use a connection after
// releasing the connection lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/ConnectionNotify.h"
#include "libs/weftio/detail/WeftioLoaders.h"
#include "libs/weftio/zeplib/LockWin.h"

namespace weftio {

class CConnectionManager : public iConnectionManager, public CSocketServerNotify
{
public:
  // The largest connection id; the counter starts again after it.
  static constexpr int kMaxConnectionId = 100000000;

  CConnectionManager();
  CConnectionManager(const CConnectionManager&) = delete;
  CConnectionManager& operator=(const CConnectionManager&) = delete;

  // iConnectionManager
  void OnConnectionClose(CConnectionNotify* connection) override;
  void OnConnectionConnect(CConnectionNotify* connection, bool ok) override;
  void OnConnectionLog(const char* text) override;
  int64_t Now() override;

  // CSocketServerNotify
  void OnListenStopped() override;
  void OnAccept(SOCKET socket, const char* peerText) override;
  void OnLog(const char* text) override;

  virtual CConnectionNotify* CreateConnection() = 0;
  virtual void AfterAccept(CConnectionNotify* connection, SOCKET socket, const char* peerText) {}
  virtual void AfterClose(CConnectionNotify* connection) {}
  virtual void AfterConnect(CConnectionNotify* connection, bool ok) {}
  virtual void WriteLog(const char* text) {}
  virtual ~CConnectionManager();

  bool StartEngine(uint16_t listenPort, int maxConnections, int workerThreads);
  void SetCheckTimes(int interval, int idleTime, int releaseDelay, int forceRelease);
  bool SendTo(int connId, const char* data, int length, bool toAll);
  void StopEngine();
  bool CopyPeerText(int connId, char* buffer, int size);
  void CloseConnection(int connId);
  void CloseAllConnections();
  void SetRefuse(bool refuse) { m_bRefuse = refuse; }
  int ConnectionCount() const { return (int)m_nRegistered.load(); }
  bool ConnectTo(const char* host, int port);
  void AddAddress(bool allowed, const char* text);
  bool RemoveAddress(bool allowed, const char* text);
  void ClearAddresses(bool allowed);

  // One sweep of the checker (idle connections, release queue) at the clock's current time.
  void RunCheck();
  // Replaces the clock (seconds); tests drive the checker with it.
  void SetClock(std::function<int64_t()> clock);
  int GetListenPort() const { return m_nListenPort; }
  int GetReleaseQueueLength();
  void SetLastIdForTest(int id);

private:
  void CheckerMain();
  int NextOutgoingId();
  int NextIncomingId();
  bool Register(CConnectionNotify* connection, bool outgoing);
  bool Unregister(CConnectionNotify* connection);
  void QueueRelease(CConnectionNotify* connection);
  bool AddressAllowed(const char* peerText);
  void Logf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  CCommxIocpHelper m_loopLoader;
  std::map<int, CConnectionNotify*> m_connections;
  Zeplib::LockWin m_connectionLock;
  int m_nMaxConnections = 0;
  std::deque<std::pair<int64_t, CConnectionNotify*>> m_releaseQueue;
  Zeplib::LockWin m_releaseLock;
  CSocketServerHelper m_listenerLoader;
  int m_nLastId = 0;
  std::atomic<bool> m_bStopping{false};
  std::thread m_checker;
  int m_nListenPort = 0;
  std::atomic<bool> m_bListenerStopped{false};
  std::atomic<bool> m_bRefuse{false};
  Zeplib::LockWin m_addressLock;
  std::set<std::string> m_allowed;
  std::set<std::string> m_denied;
  std::atomic<int> m_nCheckInterval{30};
  std::atomic<int> m_nIdleTime{120};
  std::atomic<int> m_nReleaseDelay{120};
  std::atomic<int> m_nForceRelease{36000};

  std::atomic<size_t> m_nRegistered{0};
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
  std::mutex m_clockMutex;
  std::function<int64_t()> m_clock;
};

}  // namespace weftio
