/*
 * Carries connections from accept or connect to deletion. A new connection is registered under an
 * id and then started on the completion loop; when it fails or closes, it leaves the map for the
 * release queue, from which the checker thread deletes it later. That delay matters because calls
 * such as SendTo use a connection pointer after dropping m_connectionLock. The checker also closes
 * idle connections and restarts a listener that stopped by itself. The connection map, the release
 * queue and the address lists each have their own lock.
 */
#include "libs/weftio/detail/ConnectionManager.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "libs/weftio/detail/NativeSocket.h"
#include "libs/weftio/detail/PeerAddress.h"
#include "libs/weftio/detail/WeftioLog.h"
#include "platform/core/CodePage.h"

namespace weftio {

namespace {

// Steady time does not jump when the wall clock is set, so idle times and release ages are not
// distorted.
int64_t SteadySeconds()
{
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
    .count();
}

std::string LoaderErrorText(const CString& text)
{
  return platform::WideToUtf8(text.GetString());
}

}  // namespace

CConnectionManager::CConnectionManager() : m_clock(SteadySeconds) {}

CConnectionManager::~CConnectionManager()
{
  // Release without Stop: end the engine first, so no thread is left running over a deleted manager.
  if (m_checker.joinable() || m_loopLoader.GetObject())
    StopEngine();
  {
    std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
    for (auto& entry : m_connections)
      delete entry.second;
    m_connections.clear();
    m_nRegistered = 0;
  }
  {
    std::lock_guard<Zeplib::LockWin> guard(m_releaseLock);
    for (auto& entry : m_releaseQueue)
      delete entry.second;
    m_releaseQueue.clear();
  }
}

int64_t CConnectionManager::Now()
{
  std::lock_guard<std::mutex> guard(m_clockMutex);
  return m_clock();
}

void CConnectionManager::SetClock(std::function<int64_t()> clock)
{
  std::lock_guard<std::mutex> guard(m_clockMutex);
  m_clock = clock ? std::move(clock) : std::function<int64_t()>(SteadySeconds);
}

void CConnectionManager::Logf(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  const std::string line = FormatLogLineV(format, args);
  va_end(args);
  WriteLog(line.c_str());
}

// A false return leaves running what had already started, such as the loop and the checker when
// the port cannot be opened; StopEngine ends them.
bool CConnectionManager::StartEngine(uint16_t listenPort, int maxConnections, int workerThreads)
{
  m_nListenPort = listenPort;
  m_nMaxConnections = maxConnections;
  if (workerThreads == 0)
    workerThreads = (int)std::thread::hardware_concurrency();
  if (workerThreads < 1)
    workerThreads = 1;

  if (!m_loopLoader.Load())
  {
    WriteLog(LoaderErrorText(m_loopLoader.GetErrorText()).c_str());
    return false;
  }
  if (!m_loopLoader.GetObject()->Start(workerThreads))
  {
    WriteLog("iocploop 启动失败");
    return false;
  }
  // Cleared before the checker starts, which would otherwise leave its loop at once when the
  // engine is started again after a stop.
  m_bStopping = false;
  try
  {
    m_checker = std::thread(&CConnectionManager::CheckerMain, this);
  }
  catch (...)
  {
    return false;
  }
  if (listenPort == 0)
    return true;

  if (!m_listenerLoader.Load())
  {
    WriteLog(LoaderErrorText(m_listenerLoader.GetErrorText()).c_str());
    return false;
  }
  iSocketServer* listener = m_listenerLoader.GetObject();
  const int code = listener->Start(listenPort, this);
  if (code != 0)
  {
    Logf("启动侦听失败: %s", listener->GetErrorText(code));
    return false;
  }
  Logf("Listen Success Port %d", (int)listenPort);
  return true;
}

void CConnectionManager::SetCheckTimes(int interval, int idleTime, int releaseDelay, int forceRelease)
{
  if (interval)
    m_nCheckInterval = interval;
  if (idleTime)
    m_nIdleTime = idleTime;
  if (releaseDelay)
    m_nReleaseDelay = releaseDelay;
  if (forceRelease)
    m_nForceRelease = forceRelease;
}

// Called with m_connectionLock held. Ids of closed connections come round again after the wrap;
// after kMaxConnectionId comes 0 here, but 1 for incoming connections.
int CConnectionManager::NextOutgoingId()
{
  if (++m_nLastId > kMaxConnectionId)
    m_nLastId = 0;
  while (m_connections.count(m_nLastId))
  {
    if (++m_nLastId > kMaxConnectionId)
      m_nLastId = 0;
  }
  return m_nLastId;
}

int CConnectionManager::NextIncomingId()
{
  do
  {
    // The counter is shared with outgoing ids. With m_nLastId at kMaxConnectionId the next
    // candidate is 1, and 2 if 1 is still taken.
    if (++m_nLastId > kMaxConnectionId || m_nLastId < 1)
      m_nLastId = 1;
  } while (m_connections.count(m_nLastId));
  return m_nLastId;
}

bool CConnectionManager::Register(CConnectionNotify* connection, bool outgoing)
{
  std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
  const int id = outgoing ? NextOutgoingId() : NextIncomingId();
  connection->SetId(id);
  m_connections[id] = connection;
  m_nRegistered = m_connections.size();
  return true;
}

bool CConnectionManager::Unregister(CConnectionNotify* connection)
{
  std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
  auto it = m_connections.find(connection->GetId());
  // Ids are reused, so the pointer is compared too. Only the first call for a registered
  // connection gets true, and callers queue it for release only then, which keeps it from being
  // deleted twice.
  if (it == m_connections.end() || it->second != connection)
    return false;
  m_connections.erase(it);
  m_nRegistered = m_connections.size();
  return true;
}

void CConnectionManager::QueueRelease(CConnectionNotify* connection)
{
  const int64_t now = Now();
  std::lock_guard<Zeplib::LockWin> guard(m_releaseLock);
  // Appended with the current time, which keeps the oldest entry in front; RunCheck relies on that
  // to stop early.
  m_releaseQueue.emplace_back(now, connection);
}

int CConnectionManager::GetReleaseQueueLength()
{
  std::lock_guard<Zeplib::LockWin> guard(m_releaseLock);
  return (int)m_releaseQueue.size();
}

void CConnectionManager::SetLastIdForTest(int id)
{
  std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
  m_nLastId = id;
}

bool CConnectionManager::ConnectTo(const char* host, int port)
{
  if (!host)
    return false;
  CConnectionNotify* connection = CreateConnection();
  if (!connection)
    return false;
  connection->SetManager(this);
  connection->Touch();
  // Registered before the start, because the outcome can arrive on a worker before StartConnect
  // returns, and OnConnectionConnect must find the connection in the map.
  Register(connection, true);
  iCommxIocp* loop = m_loopLoader.GetObject();
  const CConnectionNotify::StartResult result = connection->StartConnect(host, port, loop ? loop->GetHandle() : nullptr);
  if (result == CConnectionNotify::kNotLoaded)
  {
    // Never started: it leaves quietly, the caller hears false.
    if (Unregister(connection))
      QueueRelease(connection);
    return false;
  }
  return result == CConnectionNotify::kStarted;
}

void CConnectionManager::OnAccept(SOCKET socket, const char* peerText)
{
  // The socket belongs to this method from here on, so each refusal before a connection exists has
  // to close it.
  if (m_bRefuse)
  {
    CloseNativeSocket(socket);
    return;
  }
  if (m_nMaxConnections > 0 && ConnectionCount() >= m_nMaxConnections)
  {
    CloseNativeSocket(socket);
    return;
  }
  if (!AddressAllowed(peerText))
  {
    CloseNativeSocket(socket);
    return;
  }
  CConnectionNotify* connection = CreateConnection();
  if (!connection)
  {
    CloseNativeSocket(socket);
    return;
  }
  connection->SetManager(this);
  connection->Touch();
  Register(connection, false);
  // Reported before the attach starts receiving, so the user hears OnAccept before any OnData.
  AfterAccept(connection, socket, peerText);
  iCommxIocp* loop = m_loopLoader.GetObject();
  if (connection->StartAttach(socket, peerText, loop ? loop->GetHandle() : nullptr) == CConnectionNotify::kNotLoaded)
  {
    // The caller heard OnAccept: it hears the close as well.
    if (Unregister(connection))
    {
      AfterClose(connection);
      QueueRelease(connection);
    }
  }
}

void CConnectionManager::OnConnectionConnect(CConnectionNotify* connection, bool ok)
{
  bool removed = false;
  if (!ok)
    removed = Unregister(connection);
  // A failed connection has left the map by now, so the user can no longer reach it by id from
  // this callback. It is queued for release only afterwards, because the hook may still read its
  // id and peer text.
  AfterConnect(connection, ok);
  if (ok)
    return;
  if (removed)
    QueueRelease(connection);
  else
    Logf("连接失败时, 列表中没有找到: %d", connection->GetId());
}

void CConnectionManager::OnConnectionClose(CConnectionNotify* connection)
{
  // Same order as for a failed connect. A false result means the connection had already left the
  // map, so it is not queued again.
  const bool removed = Unregister(connection);
  AfterClose(connection);
  if (removed)
    QueueRelease(connection);
  else
    Logf("没有找到close: %d", connection->GetId());
}

void CConnectionManager::OnConnectionLog(const char* text)
{
  WriteLog(text);
}

void CConnectionManager::OnLog(const char* text)
{
  WriteLog(text);
}

void CConnectionManager::OnListenStopped()
{
  if (m_bStopping)
    return;
  Logf("非退出情况下, 服务端停止侦听: %d %d", m_nListenPort, errno);
  // Only a flag is set here; the checker thread starts the listener again on one of its next
  // one-second steps.
  m_bListenerStopped = true;
}

bool CConnectionManager::SendTo(int connId, const char* data, int length, bool toAll)
{
  if (m_bStopping)
    return false;
  if (!toAll)
  {
    CConnectionNotify* connection = nullptr;
    {
      std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
      auto it = m_connections.find(connId);
      if (it == m_connections.end())
        return false;
      connection = it->second;
    }
    return connection->Send(data, length);
  }
  std::vector<CConnectionNotify*> snapshot;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
    for (auto& entry : m_connections)
      snapshot.push_back(entry.second);
  }
  bool all = true;
  // Send stands to the left of &&, so one failure does not keep the remaining connections from
  // being sent to. With no connections the result is true.
  for (CConnectionNotify* connection : snapshot)
    all = connection->Send(data, length) && all;
  return all;
}

bool CConnectionManager::CopyPeerText(int connId, char* buffer, int size)
{
  CConnectionNotify* connection = nullptr;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
    auto it = m_connections.find(connId);
    if (it != m_connections.end())
      connection = it->second;
  }
  if (!connection)
  {
    if (buffer && size > 0)
      buffer[0] = 0;
    return false;
  }
  connection->CopyPeerText(buffer, size);
  return true;
}

void CConnectionManager::CloseConnection(int connId)
{
  // The lock is held through CloseSocket, so another thread cannot unregister the connection in
  // between. An unknown id does nothing.
  std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
  auto it = m_connections.find(connId);
  if (it != m_connections.end())
    it->second->CloseSocket();
}

void CConnectionManager::CloseAllConnections()
{
  std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
  for (auto& entry : m_connections)
    entry.second->CloseSocket();
}

void CConnectionManager::StopEngine()
{
  // The order matters: the checker ends first so that it cannot restart the listener, the listener
  // stops before the connections are closed so that no accepted one slips in behind, and the loop
  // stops last so that queued completions can still report the closes.
  m_bStopping = true;
  {
    // Taking the mutex closes the gap between the checker's look at m_bStopping and its wait; a
    // notify falling into that gap would go unheard for up to a second.
    std::lock_guard<std::mutex> guard(m_wakeMutex);
    m_wake.notify_all();
  }
  if (m_checker.joinable())
  {
    if (m_checker.get_id() == std::this_thread::get_id())
      m_checker.detach();
    else
      m_checker.join();
  }
  if (iSocketServer* listener = m_listenerLoader.GetObject())
  {
    listener->Stop();
    m_listenerLoader.Unload();
  }
  CloseAllConnections();
  if (iCommxIocp* loop = m_loopLoader.GetObject())
  {
    loop->Stop();
    m_loopLoader.Unload();
  }
}

void CConnectionManager::CheckerMain()
{
  while (!m_bStopping)
  {
    // With an interval of 30 this makes 29 waits of one second before the check.
    for (int count = 1; count < m_nCheckInterval && !m_bStopping; ++count)
    {
      {
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(1000), [this] { return m_bStopping.load(); });
      }
      if (m_bStopping)
        break;
      // The exchange clears the flag before the restart, so a stop reported during Start is picked
      // up in a later round.
      if (m_bListenerStopped.exchange(false))
      {
        if (iSocketServer* listener = m_listenerLoader.GetObject())
          listener->Start(m_nListenPort, this);
      }
    }
    if (m_bStopping)
      break;
    RunCheck();
  }
}

void CConnectionManager::RunCheck()
{
  const int64_t now = Now();
  const int64_t idleTime = m_nIdleTime;
  std::vector<CConnectionNotify*> forced;
  {
    std::lock_guard<Zeplib::LockWin> guard(m_connectionLock);
    for (auto& entry : m_connections)
    {
      CConnectionNotify* connection = entry.second;
      const int64_t idle = now - connection->GetLastActivity();
      // With an idle time of 120 seconds, 120 is still accepted, 121 closes the socket and 2401
      // also forces the close report below.
      if (idle <= idleTime)
        continue;
      if (idle > 20 * idleTime)
      {
        // Logged with the connection lock held; the lock is re-entrant for this thread.
        Logf("检测失败, 放到释放队列中 %d", entry.first);
        forced.push_back(connection);
      }
      // The failing receive reports the close through a worker.
      connection->CloseSocket();
    }
  }
  // A close that produced no report (no worker ran it) is forced here; it is reported once at most.
  for (CConnectionNotify* connection : forced)
    connection->OnClose();

  const int64_t releaseDelay = m_nReleaseDelay;
  const int64_t forceRelease = m_nForceRelease;
  std::lock_guard<Zeplib::LockWin> guard(m_releaseLock);
  for (auto it = m_releaseQueue.begin(); it != m_releaseQueue.end();)
  {
    const int64_t age = now - it->first;
    if (age <= releaseDelay)
      break;  // later entries are younger
    CConnectionNotify* connection = it->second;
    const bool idle = connection->CanRelease();
    // With delays of 120 and 36000 seconds, an entry aged 121 is deleted if CanRelease agrees;
    // otherwise it waits, and past 36000 it is deleted anyway.
    if (!idle && age <= forceRelease)
    {
      ++it;
      continue;
    }
    if (!idle)
      Logf("强行释放对象:%d", connection->GetId());
    delete connection;
    it = m_releaseQueue.erase(it);
  }
}

void CConnectionManager::AddAddress(bool allowed, const char* text)
{
  if (!text)
    return;
  std::lock_guard<Zeplib::LockWin> guard(m_addressLock);
  (allowed ? m_allowed : m_denied).insert(text);
}

bool CConnectionManager::RemoveAddress(bool allowed, const char* text)
{
  if (!text)
    return false;
  std::lock_guard<Zeplib::LockWin> guard(m_addressLock);
  return (allowed ? m_allowed : m_denied).erase(text) > 0;
}

void CConnectionManager::ClearAddresses(bool allowed)
{
  std::lock_guard<Zeplib::LockWin> guard(m_addressLock);
  (allowed ? m_allowed : m_denied).clear();
}

bool CConnectionManager::AddressAllowed(const char* peerText)
{
  // A single allowed entry makes the allowed list decide alone; the denied list is then not looked
  // at.
  std::lock_guard<Zeplib::LockWin> guard(m_addressLock);
  // An allowed entry is compared with the whole peer text, address and remote port.
  if (!m_allowed.empty())
    return peerText && m_allowed.count(peerText) > 0;
  // A denied entry without a port denies that address on every port: compared whole, it would never match
  // a peer text (which always carries the remote port) and the denied host would be let in.
  return !AddressListed(m_denied, peerText);
}

}  // namespace weftio
