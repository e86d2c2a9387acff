#include "libs/porthub/SocketCore.h"

#include "libs/porthub/SocketClient.h"
#include "libs/porthub/SocketSession.h"
#include "platform/core/Clock.h"

namespace porthub_detail {

void CSocketCore::Deliver(const CSocketSession& session, void (CSocketNotify::*slot)())
{
  std::lock_guard<std::mutex> gate(m_gate);
  // Checked under the gate: once DisConnect, ConnectServer or the owner's destruction has passed this
  // point, an older attempt cannot start a new call.
  if (session.IsClosed() || session.GetGeneration() != m_generation.load()) return;
  CSocketNotify* notify = m_notify.load();
  if (!notify) return;
  m_deliveringThread = std::this_thread::get_id();
  (notify->*slot)();
  m_deliveringThread = std::thread::id();
}

void CSocketCore::ForgetNotify()
{
  if (m_deliveringThread.load() == std::this_thread::get_id()) {
    m_notify = nullptr;  // destroyed from inside its own slot: nothing else can be running for it
    return;
  }
  std::lock_guard<std::mutex> gate(m_gate);
  m_notify = nullptr;
}

void CSocketCore::WaitForSlots()
{
  if (m_deliveringThread.load() == std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> gate(m_gate);
}

bool CSocketCore::OnSessionConnected(const CSocketSession& session)
{
  std::lock_guard<std::mutex> guard(m_sessionMutex);
  if (m_current.get() != &session || session.IsClosed()) return false;
  m_timeConnected = timeGetTime();
  m_state = CSocketClient::kStateConnected;
  return true;
}

bool CSocketCore::OnSessionFailed(const CSocketSession& session, long error)
{
  std::lock_guard<std::mutex> guard(m_sessionMutex);
  if (m_current.get() != &session || session.IsClosed()) return false;
  m_error = error;
  m_state = CSocketClient::kStateIdle;
  SetCurrent(nullptr);  // the handler that called keeps the session alive until it returns
  return true;
}

void CSocketCore::SetCurrent(std::shared_ptr<CSocketSession> session)
{
  std::lock_guard<std::mutex> guard(m_currentMutex);
  m_current = std::move(session);
}

void CSocketCore::WakeSender()
{
  std::shared_ptr<CSocketSession> session;
  {
    std::lock_guard<std::mutex> guard(m_currentMutex);
    session = m_current;
  }
  if (session) session->WakeSender();
}

}  // namespace porthub_detail
