/*
 * Records link notifications in one list that tests poll while callbacks still arrive; the
 * handlers append and the queries read under the same mutex. While a manager is set in autoAuth,
 * each new connection is also answered with an authentication request.
 */
#include "tests/linkhub_runtime/LinkTestSupport.h"

#include "model/MmiCommSession.h"

void CRecordingCommNotify::Add(const T_CommEvent& event)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_events.push_back(event);
}

void CRecordingCommNotify::OnDataServiceConnected(long serviceId)
{
  Add({T_CommEvent::kServiceConnected, serviceId});
}

void CRecordingCommNotify::OnDataServiceDisconnected(long serviceId)
{
  Add({T_CommEvent::kServiceDisconnected, serviceId});
}

void CRecordingCommNotify::OnServerResponse(long serial, long commId, CMmiCommBase* msg)
{
  T_CommEvent event{T_CommEvent::kResponse, commId, serial, (int)msg->m_eCommType};
  if (msg->m_eCommType == ECTRespError) {
    event.errorCode = static_cast<CMmiRespError*>(msg)->m_iErrorCode;
    event.reqType = static_cast<CMmiRespError*>(msg)->m_eReqType;
  }
  Add(event);
  // Runs after the event is stored and with the mutex released, so the hook can query this object;
  // it must not keep msg, which is deleted next.
  if (onResponse) onResponse(serial, commId, msg);
  delete msg;  // the notify object owns what it receives
}

void CRecordingCommNotify::OnServerConnected(long commId)
{
  Add({T_CommEvent::kServerConnected, commId});
  // Loaded once, so the check and the call use the same pointer even if a test clears autoAuth in
  // between.
  if (CCommManager* manager = autoAuth.load()) {
    CMmiReqAuth auth;
    auth.m_uiUserId = 7;
    auth.m_uiSession = 1234;
    auth.m_StrUserName = L"demo";
    auth.m_StrUserPwd = L"demo123";
    T_RequestRet ret;
    manager->RequestCommData(&auth, ret, commId);
  }
}

void CRecordingCommNotify::OnServerDisconnected(long commId)
{
  Add({T_CommEvent::kServerDisconnected, commId});
}

void CRecordingCommNotify::OnServerLongTimeNoRecvData(long commId, E_ReConnectType type)
{
  Add({T_CommEvent::kLongTimeNoData, commId, (long)type});
}

std::vector<T_CommEvent> CRecordingCommNotify::Events()
{
  std::lock_guard<std::mutex> guard(m_mutex);
  // The copy lets callers iterate without holding the lock.
  return m_events;
}

int CRecordingCommNotify::Count(T_CommEvent::Kind kind, long a, int type)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  int n = 0;
  // -100 matches any a and -1 any type, so (kResponse, -100, ECTRespHeart) counts heartbeat
  // answers from all connections.
  for (const T_CommEvent& e : m_events)
    if (e.kind == kind && (a == -100 || e.a == a) && (type == -1 || e.type == type)) ++n;
  return n;
}

bool CRecordingCommNotify::FindResponse(long serial, T_CommEvent& out)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  // The oldest match wins, which matters for pushes, as they share serial -1.
  for (const T_CommEvent& e : m_events) {
    if (e.kind == T_CommEvent::kResponse && e.b == serial) {
      out = e;
      return true;
    }
  }
  return false;
}

void CRecordingCommNotify::Clear()
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_events.clear();
}

