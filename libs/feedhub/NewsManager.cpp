/*
 * Owns the news connections, passes requests out to them and collects their decoded answers in a
 * queue. RequestNews offers a message to the connections under the connection lock; answers come
 * back through OnNewsResponse, which queues them before it notifies, and PeekAndRemoveResp hands
 * them on. The timer callback first restarts stalled links and then sends heartbeats on idle ones.
 * Connections being replaced or removed are first moved out of the shared list and then torn down
 * without the lock.
 */
#include "libs/feedhub/NewsManager.h"

#include <new>

#include "libs/feedhub/FeedTimerPool.h"
#include "libs/feedhub/NewsCommnunication.h"
#include "model/MmiNews.h"
#include "platform/core/Clock.h"

CNewsManager::CNewsManager(CAbsCNewsManagerNotify* notify) : CXTimerAgent(&FeedTimerPool()), m_pNotify(notify)
{
  SetTimer(kHeartTimerId, kHeartTimerMs);
}

CNewsManager::~CNewsManager()
{
  KillTimer(kHeartTimerId);
  // The connections go before the queue is emptied, because a live connection can still add
  // answers to it.
  RemoveAllNewsCommunication();
  // Answers nobody took are deleted with their messages.
  CCriticalLockGuard guard(m_LockQueue);
  for (CMmiNewsRespNode* node : m_aRespQueue) delete node;
  m_aRespQueue.RemoveAll();
}

void CNewsManager::SetNewsManagerNotifyObj(CAbsCNewsManagerNotify* notify)
{
  if (notify) m_pNotify = notify;
}

void CNewsManager::InitAllNewsCommunication(const CProxyInfo& proxy,
                                            const CArray<auth::_ServerInfo, auth::_ServerInfo&>& servers,
                                            const CString& user, const CString& second)
{
  ConnectionList old;
  {
    CCriticalLockGuard guard(m_LockConnections);
    m_StrUser = user;
    m_StrSecond = second;
    old = std::move(m_aConnections);
    m_aConnections.RemoveAll();
  }
  // Runs between the two lock scopes: the old connections are gone before the new ones are built,
  // and the lock is free while they stop.
  TearDown(old);
  CCriticalLockGuard guard(m_LockConnections);
  for (INT_PTR i = 0; i < servers.GetSize(); ++i) {
    auto* connection = new CNewsCommnunication(kConnectionId, servers[i], *this);
    connection->Construct();
    connection->SetProxy(proxy);
    m_aConnections.Add(connection);
  }
}

unsigned long CNewsManager::StartAllNewsCommunication(unsigned long firstOnly)
{
  CCriticalLockGuard guard(m_LockConnections);
  // Takes the connection lock a second time on this thread, so that lock must stay re-entrant.
  StopAllNewsCommunication();
  for (CNewsCommnunication* connection : m_aConnections) {
    connection->StartService();
    if (firstOnly) break;
  }
  return 1;
}

unsigned long CNewsManager::StopAllNewsCommunication()
{
  CCriticalLockGuard guard(m_LockConnections);
  for (CNewsCommnunication* connection : m_aConnections) connection->StopService();
  return 1;
}

void CNewsManager::RemoveAllNewsCommunication()
{
  ConnectionList old;
  {
    CCriticalLockGuard guard(m_LockConnections);
    old = std::move(m_aConnections);
    m_aConnections.RemoveAll();
  }
  TearDown(old);
}

void CNewsManager::TearDown(ConnectionList& connections)
{
  if (connections.IsEmpty()) return;
  // A counter rather than a flag, so that when two teardowns overlap, IsTearingDown stays true
  // until the last one ends.
  ++m_iTearingDown;
  // Every connection is shut down before the first is deleted, so none is still running while its
  // neighbours are freed.
  for (INT_PTR i = connections.GetSize() - 1; i >= 0; --i) connections[i]->Shutdown();
  for (INT_PTR i = connections.GetSize() - 1; i >= 0; --i) delete connections[i];
  connections.RemoveAll();
  --m_iTearingDown;
}

unsigned long CNewsManager::RequestNews(CMmiNewsBase* msg, long commId)
{
  if (!msg) return 0;
  CCriticalLockGuard guard(m_LockConnections);
  for (CNewsCommnunication* connection : m_aConnections) {
    if (commId != -1 && connection->GetCommunicationId() != commId) continue;
    // A link that is down takes nothing: its bytes would be dropped when it next connects, so the request
    // would count as sent and never go out (a failure reported as success), and with that server down for good
    // no news would load while another server is up. The next one is tried when no connection was named.
    if (connection->IsConnected() && connection->RequestNow(msg) >= 0) return 1;
    // A named id gets one try, on the first connection that carries it. With two links and the
    // first one down, commId -1 goes on to the second, while commId 1 ends here with 0.
    if (commId != -1) return 0;
  }
  return 0;
}

CMmiNewsRespNode* CNewsManager::PeekAndRemoveResp()
{
  CCriticalLockGuard guard(m_LockQueue);
  if (m_aRespQueue.IsEmpty()) return nullptr;
  // The node leaves the queue that the destructor empties, so from here on the caller owns it and
  // must delete it.
  CMmiNewsRespNode* node = m_aRespQueue[0];
  m_aRespQueue.RemoveAt(0);
  return node;
}

void CNewsManager::GetCommnunicaionList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out)
{
  CCriticalLockGuard guard(m_LockConnections);
  out.RemoveAll();
  // The pointers are borrowed: they hold only until the connections are next replaced or removed.
  for (CNewsCommnunication* connection : m_aConnections) out.Add(connection);
}

void CNewsManager::OnXTimer(long id)
{
  if (id != kHeartTimerId) return;
  RestartStalledLinks();
  OnTimerHeart();
}

void CNewsManager::RestartStalledLinks()
{
  if (GetStage() == ENSLogin || IsTearingDown()) return;
  CCriticalLockGuard guard(m_LockConnections);
  const DWORD now = timeGetTime();
  for (CNewsCommnunication* connection : m_aConnections) {
    if (!connection->IsStalled(now, kStallMs)) continue;
    // The pointer is loaded once, so the null test and the call see the same object even if it is
    // replaced meanwhile. The call runs with the connection lock held, so the receiver must not
    // wait for a thread that needs that lock.
    if (CAbsCNewsManagerNotify* notify = m_pNotify.load()) notify->OnNewsServerStalled(connection->GetCommunicationId());
    connection->Restart();
  }
}

void CNewsManager::OnTimerHeart()
{
  CMmiNewsReqHeart heart;
  CCriticalLockGuard guard(m_LockConnections);
  const DWORD now = timeGetTime();
  for (CNewsCommnunication* connection : m_aConnections) {
    // The connected flag is not looked at: a link that is reconnecting sends the heartbeat once it is up.
    if (!connection->HasSocket()) continue;
    const DWORD last = connection->GetTimeLastSend();
    // Unsigned subtraction survives the tick counter's wrap: last 0xFFFFFF00 and now 0x00000100
    // give 512 ms. If another thread sends after now was read, last is the later one: now 1000 and
    // last 1005 give a negative difference, which the next line turns into 5 instead of a huge
    // idle time.
    const DWORD forward = now - last;
    const DWORD idle = (int32_t)forward >= 0 ? forward : (DWORD)(last - now);
    if (idle >= kHeartIdleMs) connection->RequestNow(&heart);
  }
}

void CNewsManager::OnNewsServerConnected(long commId)
{
  if (CAbsCNewsManagerNotify* notify = m_pNotify.load()) notify->OnNewsServerConnected(commId);
}

void CNewsManager::OnNewsServerDisconnected(long commId)
{
  if (CAbsCNewsManagerNotify* notify = m_pNotify.load()) notify->OnNewsServerDisconnected(commId);
}

void CNewsManager::OnNewsResponse(long serial, long commId, CMmiNewsBase* msg)
{
  if (!msg) return;
  // Queued before the notice goes out, so a receiver that reacts at once finds the answer.
  AddRespNode(new CMmiNewsRespNode(msg, serial, commId, timeGetTime()));
  if (CAbsCNewsManagerNotify* notify = m_pNotify.load()) notify->OnNewsResponse();
}

void CNewsManager::AddRespNode(CMmiNewsRespNode* node)
{
  if (!node) return;
  // The node belongs to this method from the call on: it is either queued or, when it carries no
  // message, deleted here.
  if (!node->m_pMsg) {
    delete node;
    return;
  }
  CCriticalLockGuard guard(m_LockQueue);
  m_aRespQueue.Add(node);
}
