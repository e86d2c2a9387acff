/*
 * Tracks which server links can supply one data service, reports gain and loss of that service to
 * the manager, and picks the link to start when one breaks. The list order is the order of
 * preference: the first entry is the preferred server, and failover moves to the entry after the
 * failed one, wrapping at the end. Links call in when they authenticate, stop or fail. The list
 * lock and the providing lock are both released before a link is started or stopped, because
 * stopping waits for an unpack thread whose deliveries take them.
 */
#include "libs/linkhub/DataService.h"

#include "common/TraceText.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"

CDataService::CDataService(long serviceId, CCommManager& manager) : m_iServiceId(serviceId), m_pCommManager(&manager)
{
}

CDataService::~CDataService() = default;

// Compares the endpoint, not the object: address without regard to case, plus port. An empty list
// has no preferred server and gives 0.
unsigned long CDataService::BeFirstCommunication(const CString& address, long port)
{
  CCriticalLockGuard guard(m_LockList);
  if (m_aCommunications.IsEmpty()) return 0;
  const CCommunication* first = m_aCommunications[0];
  return first->GetAddress().CompareNoCase(address) == 0 && first->GetPort() == port ? 1 : 0;
}

CArray<CCommunication*, CCommunication*> CDataService::GetCommunications()
{
  CCriticalLockGuard guard(m_LockList);
  return m_aCommunications;
}

void CDataService::AddCommunication(CCommunication* connection)
{
  if (!connection) return;
  CCriticalLockGuard guard(m_LockList);
  for (CCommunication* existing : m_aCommunications)
    if (existing == connection) return;
  m_aCommunications.Add(connection);
}

// Rebuilds the list in rank order from this service's own links. The ranked entries may be
// different objects for the same servers, so they are matched by address and port, and only their
// ranking figures are carried over. An empty ranking leaves the list as it was.
void CDataService::ReSetCommunicationIndex(const CArray<CCommunication*, CCommunication*>& ranked)
{
  CCriticalLockGuard guard(m_LockList);
  if (ranked.IsEmpty()) return;
  const CArray<CCommunication*, CCommunication*> old = m_aCommunications;
  m_aCommunications.RemoveAll();
  for (CCommunication* connection : old) {
    CServerState mine;
    connection->GetServerState(mine);
    CCommunication* match = nullptr;
    for (CCommunication* candidate : ranked) {
      CServerState theirs;
      candidate->GetServerState(theirs);
      if (theirs.m_StrAddress.CompareNoCase(mine.m_StrAddress) == 0 && theirs.m_iPort == mine.m_iPort) {
        match = candidate;
        break;
      }
    }
    if (!match) continue;  // left out of this service; still the manager's and its other services'
    if (match != connection) {
      connection->m_uiPingTime = match->m_uiPingTime;
      connection->m_iRank = match->m_iRank;
      connection->m_iScore = match->m_iScore;
    }
    // Ascending rank as unsigned numbers: the unranked (-1) go last, equal ranks keep their order.
    INT_PTR at = m_aCommunications.GetSize();
    for (INT_PTR i = 0; i < m_aCommunications.GetSize(); ++i) {
      // The strict comparison puts a link behind its equals. Ranks arriving as 2, -1, 0, 2 give 2;
      // then 2, -1; then 0, 2, -1; then 0, 2, 2, -1, since -1 compares as 4294967295.
      if ((uint32_t)m_aCommunications[i]->m_iRank > (uint32_t)connection->m_iRank) {
        at = i;
        break;
      }
    }
    m_aCommunications.InsertAt(at, connection);
  }
}

// Leaves only the preferred link untouched. It walks a copy because each stop calls back into
// OnCommnicationStopped, which takes the list lock.
void CDataService::StopServiceAfterSortServer()
{
  const CArray<CCommunication*, CCommunication*> list = GetCommunications();
  for (INT_PTR i = list.GetSize() - 1; i >= 1; --i) list[i]->StopService();
}

void CDataService::OnCommnicationConnected(long commId)
{
  {
    CCriticalLockGuard guard(m_LockList);
    bool found = false;
    for (CCommunication* connection : m_aCommunications)
      if (connection->GetCommunicationId() == commId) found = true;
    if (!found) return;
  }
  m_Backoff.Reset();
  CCriticalLockGuard providing(m_LockProviding);
  // The flag limits the announcement to the first link that authenticates; a second one joining
  // while the service is provided is not announced.
  if (m_bProvidingService.load() == 0) {
    m_pCommManager->OnDataServiceConnected(m_iServiceId);
    m_bProvidingService = 1;
  }
}

void CDataService::OnCommnicationStopped(bool wasFirst)
{
  // The list is copied first: the providing lock is taken with no other link lock held.
  const CArray<CCommunication*, CCommunication*> list = GetCommunications();
  CCriticalLockGuard providing(m_LockProviding);
  bool provided = false;
  for (CCommunication* connection : list)
    if (connection->IsConnected() && connection->IsAuthSuccessed()) provided = true;
  // The stopping link has already cleared its connected state, so it does not count as a provider
  // here.
  if (wasFirst || !provided) m_bProvidingService = 0;
}

void CDataService::OnCommnicationError(long commId)
{
  CCommunication* next = nullptr;
  long nextId = -1;
  bool anyAuthenticated = false;
  {
    CCriticalLockGuard guard(m_LockList);
    INT_PTR index = -1;
    for (INT_PTR i = 0; i < m_aCommunications.GetSize(); ++i) {
      if (m_aCommunications[i]->GetCommunicationId() == commId) {
        index = i;
        break;
      }
    }
    if (index < 0) return;
    for (CCommunication* connection : m_aCommunications)
      if (connection->IsConnected() && connection->IsAuthSuccessed()) anyAuthenticated = true;
    if (!anyAuthenticated) {
      // With three links, a failure at index 2 selects index 0; with a single link, the failed one
      // is selected again.
      next = m_aCommunications[index + 1 < m_aCommunications.GetSize() ? index + 1 : 0];
      nextId = next->GetCommunicationId();
    }
  }
  {
    CCriticalLockGuard providing(m_LockProviding);
    if (anyAuthenticated) {
      m_pCommManager->OnDataServiceConnected(m_iServiceId);
      m_bProvidingService = 1;
    } else {
      m_pCommManager->OnDataServiceDisconnected(m_iServiceId);
      m_bProvidingService = 0;
    }
  }
  if (anyAuthenticated) {
    m_lPendingFailover = -1;
    return;
  }

  if (m_pCommManager->GetStage() == 0) {
    PostTraceText(L"###C 数据服务 %d 收到当前服务器 %d 网络错误通知, 由于处在登录过程中, 忽略自动重连下一台提供服务的服务器: %d",
                  m_iServiceId, commId, nextId);
    return;
  }
  if (m_pCommManager->IsTearingDown()) return;
  // The list lock is released: starting the next server stops it first, which waits for its unpack
  // thread, whose deliveries may need this service's locks.
  if (next->GetSocketState() != 0) {
    // The next server is still busy (connecting, or closing after a failure of its own): try again once
    // every server is idle, nothing else would.
    m_lPendingFailover = commId;
    // The failed id is stored before the retry is scheduled, so a retry that runs at once finds
    // it.
    m_pCommManager->ScheduleFailoverRetry();
    return;
  }
  m_lPendingFailover = -1;
  StartNextServer(next, commId);
}

void CDataService::StartNextServer(CCommunication* next, long failedId)
{
  // Each call takes a further backoff step, even if StartService then returns 0; an authenticated
  // link resets it.
  const DWORD delay = m_Backoff.Next();
  if (next->StartService(delay)) {
    PostTraceText(L"###C 数据服务 %d 收到当前服务器 %d 网络错误通知, 已经没有一台服务器能够提供此数据服务, 自动重连下一台提供服务的服务器: %d",
                  m_iServiceId, failedId, next->GetCommunicationId());
  }
}

// Returns true while the failover still has to wait for another tick, false once it is started,
// dropped or no longer needed.
bool CDataService::RetryPendingFailover()
{
  const long failedId = m_lPendingFailover.load();
  if (failedId < 0) return false;
  if (m_pCommManager->GetStage() == 0 || m_pCommManager->IsTearingDown()) {
    m_lPendingFailover = -1;
    return false;
  }
  CCommunication* next = nullptr;
  {
    CCriticalLockGuard guard(m_LockList);
    const INT_PTR count = m_aCommunications.GetSize();
    INT_PTR index = -1;
    for (INT_PTR i = 0; i < count; ++i) {
      CCommunication* connection = m_aCommunications[i];
      if (connection->IsConnected() && connection->IsAuthSuccessed()) {
        m_lPendingFailover = -1;  // provided again
        return false;
      }
      if (connection->GetSocketState() != 0) return true;  // still busy: the next tick looks again
      if (connection->GetCommunicationId() == failedId) index = i;
    }
    if (count == 0) {
      m_lPendingFailover = -1;
      return false;
    }
    // If the failed link has left the list, index is still -1 and the sum gives 0, the preferred
    // server.
    next = m_aCommunications[(index + 1) % count];
  }
  long expected = failedId;
  // Claims the failover, as the id may have changed since it was read. If another thread cleared
  // it, nothing is left to do; if a newer failure replaced it, the next tick handles that one.
  if (!m_lPendingFailover.compare_exchange_strong(expected, -1)) return m_lPendingFailover.load() >= 0;
  StartNextServer(next, failedId);
  return false;
}
