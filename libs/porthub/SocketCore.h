#pragma once
// CSocketCore: the state of one socket client that its connection attempts share with it: the two
// streams, the state and times, the current attempt (CSocketSession) and the notify object with the gate
// that every notify call passes. A CSocketClient owns one core; each attempt keeps the core alive while
// its handlers may still run, so a client can go while the library still holds handlers of it.
//
// Threads: every member may be used from any thread; the session members under m_sessionMutex, the
// notify calls under m_gate (one at a time).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "libs/porthub/DataStream.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/porthub/SocketNotify.h"
#include "libs/porthub/SocketSendStream.h"
#include "platform/core/WinTypes.h"

namespace porthub_detail {

class CSocketSession;

class CSocketCore
{
public:
  explicit CSocketCore(CSocketNotify* notify) : m_notify(notify) {}
  CSocketCore(const CSocketCore&) = delete;
  CSocketCore& operator=(const CSocketCore&) = delete;

  // Calls one slot of the notify object for session, unless the session was given up or replaced, or
  // the client is gone.
  void Deliver(const CSocketSession& session, void (CSocketNotify::*slot)());
  // The owner's last call: no slot is called after it returns. Waits for a running slot, unless it is
  // called from inside one.
  void ForgetNotify();
  // Returns once a slot that is running on another thread has returned (at once inside a slot).
  void WaitForSlots();

  // Replaces the current attempt (the caller holds m_sessionMutex).
  void SetCurrent(std::shared_ptr<CSocketSession> session);

  // The session reached the server: true (state 2) when it is still the client's current attempt.
  bool OnSessionConnected(const CSocketSession& session);
  // The session failed: when it is still the current attempt the client becomes idle with that error
  // and true is returned (the caller then reports it).
  bool OnSessionFailed(const CSocketSession& session, long error);
  // Wakes the current session's sender (called by the send stream after an append).
  void WakeSender();

  CSocketSendStream m_send;
  CDataStream m_recv;
  std::atomic<long> m_state{0};
  std::atomic<DWORD> m_timeConnected{0};
  std::atomic<DWORD> m_timeLastSend{0};
  std::atomic<DWORD> m_timeLastRecv{0};
  std::atomic<long> m_error{0};
  std::atomic<bool> m_constructed{false};

  // Attempts: the current one, the proxy of the next ones and the generation, which every
  // ConnectServer and DisConnect advances (a session reports only while its generation is current).
  std::mutex m_sessionMutex;
  std::shared_ptr<CSocketSession> m_current;  // written under both mutexes, read under either
  // Guards only the reads of m_current by WakeSender, which may run while its caller holds the send
  // stream's lock; nothing is locked while it is held.
  std::mutex m_currentMutex;
  CProxyInfo m_proxy;
  std::atomic<uint64_t> m_generation{0};

private:
  std::mutex m_gate;
  std::atomic<CSocketNotify*> m_notify;
  std::atomic<std::thread::id> m_deliveringThread{};
};

}  // namespace porthub_detail
