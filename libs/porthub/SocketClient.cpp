/*
 * Maps the owner's calls onto a core shared with the attempts, and gives each accepted
 * ConnectServer a fresh session for the network work. ConnectServer and DisConnect swap the
 * current session under m_sessionMutex but call into it only after releasing the lock. The getters
 * read the core directly, so they also answer while no session exists.
 */
#include "libs/porthub/SocketClient.h"

#include "libs/porthub/SocketCore.h"
#include "libs/porthub/SocketSession.h"
#include "platform/core/CodePage.h"

using porthub_detail::CSocketCore;
using porthub_detail::CSocketSession;

CSocketClient::CSocketClient(CSocketNotify& notify) : m_core(std::make_shared<CSocketCore>(&notify))
{
  // The core outlives the client while handlers of it run; the wake-up only needs the core.
  CSocketCore* core = m_core.get();
  m_core->m_send.SetWakeUp([core] { core->WakeSender(); });
}

CSocketClient::~CSocketClient()
{
  // First no slot runs any more (a running one may still start an attempt), then whatever attempt
  // exists is closed.
  m_core->ForgetNotify();
  DisConnect();
}

BOOL CSocketClient::Construct()
{
  if (m_core->m_constructed) return TRUE;
  if (!m_core->m_send.Construct() || !m_core->m_recv.Construct()) return FALSE;
  m_core->m_constructed = true;
  return TRUE;
}

void CSocketClient::SetProxy(const CProxyInfo& proxy)
{
  std::lock_guard<std::mutex> guard(m_core->m_sessionMutex);
  m_core->m_proxy = proxy;
}

BOOL CSocketClient::ConnectServer(const CString& address, long port, DWORD delayMs)
{
  if (!m_core->m_constructed) return FALSE;
  std::shared_ptr<CSocketSession> session;
  {
    std::lock_guard<std::mutex> guard(m_core->m_sessionMutex);
    if (m_core->m_state != kStateIdle) return FALSE;
    // The new number silences an earlier session that has failed but not yet delivered its
    // OnSocketError: Deliver compares generations and drops the call.
    const uint64_t generation = ++m_core->m_generation;
    m_core->m_send.Clear();
    m_core->m_recv.Clear();
    m_core->m_error = kErrorNone;
    // An unusable port becomes 0, which Resolve reports as kErrorBadAddress on a direct attempt. A
    // bare cast would turn 70000 into 4464 and reach for another port.
    const uint16_t wirePort = (port > 0 && port <= 65535) ? (uint16_t)port : 0;
    session = std::make_shared<CSocketSession>(m_core, generation, m_core->m_proxy,
                                               platform::WideToUtf8(address.GetString()), wirePort, delayMs);
    m_core->SetCurrent(session);
    m_core->m_state = kStateConnecting;
  }
  session->Start();
  return TRUE;
}

void CSocketClient::DisConnect()
{
  std::shared_ptr<CSocketSession> session;
  {
    std::lock_guard<std::mutex> guard(m_core->m_sessionMutex);
    ++m_core->m_generation;
    session = m_core->m_current;
    m_core->SetCurrent(nullptr);
    m_core->m_state = kStateIdle;
  }
  // The local pointer keeps the session alive here after the core has let go of it. With no
  // attempt under way there is nothing to close.
  if (session) session->Close();
}

void CSocketClient::WaitForSlots()
{
  m_core->WaitForSlots();
}

CSocketSendStream& CSocketClient::GetSendStream()
{
  return m_core->m_send;
}

CDataStream& CSocketClient::GetRecvStream()
{
  return m_core->m_recv;
}

long CSocketClient::GetSocketState() const
{
  return m_core->m_state;
}

DWORD CSocketClient::GetTimeConnected() const
{
  return m_core->m_timeConnected;
}

DWORD CSocketClient::GetTimeLastSend() const
{
  return m_core->m_timeLastSend;
}

DWORD CSocketClient::GetTimeLastRecv() const
{
  return m_core->m_timeLastRecv;
}

long CSocketClient::GetSocketError() const
{
  return m_core->m_error;
}

unsigned long long CSocketClient::GetDelayCheckCount()
{
  return porthub_detail::DelayCheckCount();
}
