#include "libs/linkhub/CommManager.h"

#include <new>

#include "common/TraceText.h"
#include "libs/linkhub/Communication.h"
#include "libs/linkhub/DataService.h"
#include "libs/linkhub/LinkTimerPool.h"
#include "libs/linkhub/RequestRoute.h"
#include "model/MmiCommSession.h"
#include "platform/core/Clock.h"

class CCommManager::OperationScope
{
public:
  explicit OperationScope(CCommManager& manager) : m_manager(manager) { m_manager.BeginOperation(); }
  ~OperationScope() { m_manager.EndOperation(); }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

private:
  CCommManager& m_manager;
};

CCommManager::CCommManager(CCommManagerNotify& notify, auth::iServiceDispose* dispose)
    : CXTimerAgent(&LinkTimerPool()), m_pNotify(&notify), m_pServiceDispose(dispose)
{
  SetTimer(kHeartTimerId, kHeartTimerMs);
}

CCommManager::~CCommManager()
{
  KillTimer(kHeartTimerId);
  KillTimer(kFailoverTimerId);
  RemoveAllService();
  KillTimer(kFailoverTimerId);  // a failover that was under way while the services went down
}

void CCommManager::SetServiceDispose(auth::iServiceDispose* dispose)
{
  if (dispose) m_pServiceDispose = dispose;
}

void CCommManager::BeginOperation()
{
  std::lock_guard<std::mutex> guard(m_opMutex);
  ++m_iOperations;
}

void CCommManager::EndOperation()
{
  std::lock_guard<std::mutex> guard(m_opMutex);
  if (--m_iOperations == 0) m_opDone.notify_all();
}

void CCommManager::WaitForOperations()
{
  std::unique_lock<std::mutex> guard(m_opMutex);
  m_opDone.wait(guard, [this] { return m_iOperations == 0; });
}

// ---- set-up and teardown ----

void CCommManager::InitAllService(const CProxyInfo& proxy, const CString& user, const CString& second)
{
  CommunicationList oldConnections;
  DataServiceList oldServices;
  {
    CCriticalLockGuard services(m_LockService);
    CCriticalLockGuard connections(m_LockCommunication);
    m_StrUser = user;
    m_StrSecond = second;
    oldConnections = std::move(m_aCommunications);
    oldServices = std::move(m_aDataServices);
    m_aCommunications.RemoveAll();
    m_aDataServices.RemoveAll();
  }
  TearDown(oldConnections, oldServices);

  auth::iServiceDispose* dispose = GetServiceDispose();
  if (!dispose) return;
  CCriticalLockGuard services(m_LockService);
  CCriticalLockGuard connections(m_LockCommunication);
  int idCount = 0;
  const int* ids = dispose->GetServiceIdList(&idCount);
  auth::_UserInfo userInfo{};
  dispose->GetUserInfo(&userInfo);
  long nextCommId = 1;
  for (int i = 0; ids && i < idCount; ++i) {
    auth::_ServerInfo* servers = nullptr;
    int serverCount = 0;
    dispose->GetServiceServerList(ids[i], &servers, &serverCount);
    if (!servers || serverCount <= 0) {
      dispose->FreeBuffer(servers);
      continue;
    }
    auto* service = new CDataService(ids[i], *this);
    m_aDataServices.Add(service);
    for (int s = 0; s < serverCount; ++s) {
      const auth::_ServerInfo& record = servers[s];
      if (record.GP != userInfo.Gp) continue;
      CCommunication* connection = FindCommunication(CString(record.IP), (unsigned long)record.Port);
      if (!connection) {
        connection = new CCommunication(nextCommId++, record, *this);
        if (!connection->Construct()) {
          PostTraceText(L"###C %d 创建连接失败 %s:%d", connection->GetCommunicationId(), connection->GetAddress(),
                        connection->GetPort());
        }
        m_aCommunications.Add(connection);
      }
      connection->SetProxy(proxy);
      service->AddCommunication(connection);
      connection->AddDataService(service);
    }
    dispose->FreeBuffer(servers);
  }
}

void CCommManager::RemoveAllService()
{
  CommunicationList oldConnections;
  DataServiceList oldServices;
  {
    CCriticalLockGuard services(m_LockService);
    CCriticalLockGuard connections(m_LockCommunication);
    oldConnections = std::move(m_aCommunications);
    oldServices = std::move(m_aDataServices);
    m_aCommunications.RemoveAll();
    m_aDataServices.RemoveAll();
  }
  TearDown(oldConnections, oldServices);
}

void CCommManager::TearDown(CommunicationList& connections, DataServiceList& services)
{
  if (connections.IsEmpty() && services.IsEmpty()) return;
  ++m_iTearingDown;
  // Operations that picked these objects before they left the lists finish first.
  WaitForOperations();
  // Every connection stops; a failover that was already under way on a socket thread may still start
  // one of them again, so the stop is repeated once every socket slot that was running has returned.
  for (CCommunication* connection : connections) connection->StopService();
  for (CCommunication* connection : connections) {
    if (connection->HasSocket()) connection->m_pSocketClient->WaitForSlots();
  }
  for (CCommunication* connection : connections) connection->StopService();
  for (CCommunication* connection : connections) connection->RemoveAllDataServices();
  for (CCommunication* connection : connections) delete connection;
  for (CDataService* service : services) delete service;
  connections.RemoveAll();
  services.RemoveAll();
  --m_iTearingDown;
}

// ---- starting and stopping ----

void CCommManager::StartAllService(unsigned long firstOnly)
{
  OperationScope operation(*this);
  DataServiceList services;
  {
    CCriticalLockGuard guard(m_LockService);
    services = m_aDataServices;
  }
  StopAllService();
  for (CDataService* service : services) {
    const CommunicationList list = service->GetCommunications();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      list[i]->StartService();
      if (firstOnly) break;
    }
  }
}

void CCommManager::StopAllService()
{
  OperationScope operation(*this);
  DropPendingFailovers();  // a stop by the program is not a failure to recover from
  CommunicationList connections;
  {
    CCriticalLockGuard guard(m_LockCommunication);
    connections = m_aCommunications;
  }
  for (CCommunication* connection : connections) connection->StopService();
}

void CCommManager::StartService(long commId)
{
  OperationScope operation(*this);
  CCommunication* connection = nullptr;
  {
    CCriticalLockGuard guard(m_LockCommunication);
    connection = FindCommunicationById(commId);
  }
  if (!connection) return;
  connection->StopService();
  connection->StartService();
}

void CCommManager::StopService(long commId)
{
  OperationScope operation(*this);
  CCommunication* connection = nullptr;
  {
    CCriticalLockGuard guard(m_LockCommunication);
    connection = FindCommunicationById(commId);
  }
  if (connection) connection->StopService();
}

void CCommManager::ReplaceCommunication(long commId)
{
  OperationScope operation(*this);
  CCommunication* connection = nullptr;
  {
    CCriticalLockGuard guard(m_LockCommunication);
    connection = FindCommunicationById(commId);
  }
  if (!connection || !connection->HasSocket()) return;
  PostTraceText(L"###C %d 断开并改连下一台服务器", commId);
  connection->StopService();
  connection->OnSocketError();
}

void CCommManager::StopServiceAfterSortServer()
{
  OperationScope operation(*this);
  DataServiceList services;
  {
    CCriticalLockGuard guard(m_LockService);
    services = m_aDataServices;
  }
  for (CDataService* service : services) service->StopServiceAfterSortServer();
}

// ---- lookups ----

void CCommManager::GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out)
{
  out.RemoveAll();
  CCriticalLockGuard guard(m_LockService);
  for (CDataService* service : m_aDataServices) {
    T_TinyServiceInfo info;
    info.iServiceId = service->GetServiceId();
    const CommunicationList list = service->GetCommunications();
    for (CCommunication* connection : list)
      if (connection->IsConnected()) info.aCommunicationIds.Add(connection->GetCommunicationId());
    if (!info.aCommunicationIds.IsEmpty()) out.Add(info);
  }
}

void CCommManager::GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out)
{
  out.RemoveAll();
  CCriticalLockGuard guard(m_LockCommunication);
  for (CCommunication* connection : m_aCommunications) out.Add(connection);
}

void CCommManager::ReSetCommunicationIndex(const CArray<CCommunication*, CCommunication*>& ranked)
{
  CCriticalLockGuard guard(m_LockService);
  for (CDataService* service : m_aDataServices) service->ReSetCommunicationIndex(ranked);
}

unsigned long CCommManager::BeFirstCommunication(const CString& address, long port)
{
  CCriticalLockGuard guard(m_LockService);
  for (CDataService* service : m_aDataServices)
    if (service->BeFirstCommunication(address, port)) return 1;
  return 0;
}

long CCommManager::GetCommunicationID(const CString& address, unsigned long port)
{
  CCriticalLockGuard guard(m_LockCommunication);
  CCommunication* connection = FindCommunication(address, port);
  return connection ? connection->GetCommunicationId() : -1;
}

unsigned long CCommManager::IsServerConneted(const CString& address, long port)
{
  CCriticalLockGuard guard(m_LockCommunication);
  for (CCommunication* connection : m_aCommunications) {
    if (connection->GetAddress().CompareNoCase(address) == 0 && connection->GetPort() == port)
      return connection->IsConnected();
  }
  return 0;
}

CCommunication* CCommManager::FindCommunication(const CString& address, unsigned long port)
{
  CCriticalLockGuard guard(m_LockCommunication);
  for (CCommunication* connection : m_aCommunications) {
    if (connection->GetAddress() == address && (unsigned long)connection->GetPort() == port) return connection;
  }
  return nullptr;
}

CCommunication* CCommManager::FindCommunicationById(long commId)
{
  CCriticalLockGuard guard(m_LockCommunication);
  for (CCommunication* connection : m_aCommunications)
    if (connection->GetCommunicationId() == commId) return connection;
  return nullptr;
}

CCommunication* CCommManager::FindValidCommunication(long serviceId)
{
  if (serviceId < 0) return nullptr;
  CCriticalLockGuard guard(m_LockService);
  for (CDataService* service : m_aDataServices) {
    if (service->GetServiceId() != serviceId) continue;
    const CommunicationList list = service->GetCommunications();
    for (CCommunication* connection : list)
      if (connection->IsConnected() && connection->IsAuthSuccessed()) return connection;
    return nullptr;
  }
  return nullptr;
}

int CCommManager::GetUserFirstMarket()
{
  auth::iServiceDispose* dispose = GetServiceDispose();
  if (!dispose) return 1;
  auth::_MarketInfo* markets = nullptr;
  int count = 0;
  dispose->GetMarketList(&markets, &count);
  const int market = (markets && count > 0) ? markets[0].M : 1;
  dispose->FreeBuffer(markets);
  return market;
}

// ---- requests ----

unsigned long CCommManager::RequestCommData(CMmiCommBase* msg, T_RequestRet& ret, long commId)
{
  if (!msg) return 0;
  if (commId < 0) {
    T_RequestRoute route;
    if (!GetRequestRoute(msg, route)) return 0;
    auth::iServiceDispose* dispose = GetServiceDispose();
    if (!dispose) return 0;
    const int market = route.source == T_RequestRoute::kUserFirstMarket ? GetUserFirstMarket() : route.market;
    const int serviceId = dispose->GetServiceId(market, route.dataServiceBit);
    // Held while writing, so the connection cannot be taken down meanwhile; writing waits for nothing.
    CCriticalLockGuard guard(m_LockService);
    CCommunication* connection = FindValidCommunication(serviceId);
    if (!connection) return 0;
    const long serial = connection->RequestNow(msg);
    if (serial < 0) return 0;
    ret.iSerialNo = serial;
    ret.iCommunicationId = connection->GetCommunicationId();
    return 1;
  }

  CCriticalLockGuard guard(m_LockCommunication);
  CCommunication* connection = FindCommunicationById(commId);
  if (!connection) return 0;
  if (msg->m_eCommType == ECTReqAuth) {
    // One authentication at a time: the state becomes "sent" before the request is written.
    if (!connection->ChangeAuthState(EASNotAuth, EASAuthSending)) return 0;
  } else if (msg->m_eCommType != ECTReqNetTest) {
    if (!connection->IsConnected() || !connection->IsAuthSuccessed()) return 0;
  }
  const long serial = connection->RequestNow(msg);
  if (serial < 0) {
    // Nothing was written: the link does not wait for an answer (left "request written", it would refuse every
    // later authentication while its socket stays up and bring its services no data: lost data).
    if (msg->m_eCommType == ECTReqAuth) connection->ChangeAuthState(EASAuthSending, EASNotAuth);
    return 0;
  }
  ret.iSerialNo = serial;
  ret.iCommunicationId = connection->GetCommunicationId();
  return 1;
}

void CCommManager::OnXTimer(long id)
{
  if (id == kHeartTimerId) OnTimerHeart();
  if (id == kFailoverTimerId) OnTimerFailover();
}

void CCommManager::ScheduleFailoverRetry()
{
  if (!m_bFailoverTimer.exchange(true)) SetTimer(kFailoverTimerId, kFailoverRetryMs);
}

void CCommManager::OnTimerFailover()
{
  OperationScope operation(*this);
  DataServiceList services;
  {
    CCriticalLockGuard guard(m_LockService);
    services = m_aDataServices;
  }
  bool pending = false;
  for (CDataService* service : services)
    if (service->RetryPendingFailover()) pending = true;
  if (pending) return;
  // Stopped before a service asks again: a request between the two finds the flag clear and sets it anew.
  m_bFailoverTimer = false;
  KillTimer(kFailoverTimerId);
  for (CDataService* service : services) {
    if (service->HasPendingFailover()) {
      ScheduleFailoverRetry();
      break;
    }
  }
}

void CCommManager::DropPendingFailovers()
{
  CCriticalLockGuard guard(m_LockService);
  for (CDataService* service : m_aDataServices) service->DropPendingFailover();
}

void CCommManager::OnTimerHeart()
{
  CMmiHeartPing heart;
  CCriticalLockGuard guard(m_LockCommunication);  // InitAllService writes the texts under it
  heart.m_StrUserName = m_StrUser;  // the password is copied for the message's sake; the packet omits it
  heart.m_StrUserPwd = m_StrSecond;
  const DWORD now = timeGetTime();
  for (CCommunication* connection : m_aCommunications) {
    // Only links that are up and authenticated: nothing is queued for a link that is down.
    if (!connection->HasSocket() || !connection->IsConnected() || !connection->IsAuthSuccessed()) continue;
    const DWORD last = connection->GetTimeLastSend();
    const DWORD forward = now - last;
    const DWORD backward = last - now;
    const DWORD idle = (int32_t)forward >= 0 ? forward : backward;
    if (idle >= kHeartIdleMs) connection->RequestNow(&heart);
  }
}

// ---- forwards to the notify object ----

void CCommManager::OnDataServiceConnected(long serviceId)
{
  m_pNotify->OnDataServiceConnected(serviceId);
}

void CCommManager::OnDataServiceDisconnected(long serviceId)
{
  m_pNotify->OnDataServiceDisconnected(serviceId);
}

void CCommManager::OnServerResponse(long serial, long commId, CMmiCommBase* msg)
{
  m_pNotify->OnServerResponse(serial, commId, msg);
}

void CCommManager::OnServerConnected(long commId)
{
  m_pNotify->OnServerConnected(commId);
}

void CCommManager::OnServerDisconnected(long commId)
{
  m_pNotify->OnServerDisconnected(commId);
}

void CCommManager::OnServerLongTimeNoRecvData(long commId, E_ReConnectType type)
{
  m_pNotify->OnServerLongTimeNoRecvData(commId, type);
}
