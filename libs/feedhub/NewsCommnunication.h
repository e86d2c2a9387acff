#pragma once
// CNewsCommnunication: one link to one news server. It owns its socket client, writes packed news
// requests into the send stream and decodes the answers on the socket library's thread, handing them to
// the manager's queue (NewsManager.h). A broken link reconnects to the same server while the manager's
// stage is 1, after a short delay that grows with failures in a row (ReconnectBackoff.h) and starts
// again from nothing once an answer has been decoded. (Reconnecting at once every time, a server that refuses
// the connection would be tried without pause, and each failure posts a disconnection notice to the UI thread:
// its queue would flood without end and the program freeze, a crash.)
//
// Threads: the socket slots run on the socket library's threads; StartService, StopService, RequestNow
// and the show slots on the manager's callers and the timer thread (heartbeats). No lock of the manager
// is held while a slot runs.

#include <atomic>
#include <memory>

#include "libs/feedhub/AbsNewsCommnunicationShow.h"
#include "libs/porthub/ReconnectBackoff.h"
#include "libs/passgate/ServiceDispose.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/porthub/SocketClient.h"
#include "libs/porthub/SocketNotify.h"
#include "model/MmiNewsBase.h"
#include "platform/core/String.h"

class CNewsManager;

class CNewsCommnunication : public CAbsNewsCommnunicationShow, public CSocketNotify
{
public:
  CNewsCommnunication(long commId, const auth::_ServerInfo& server, CNewsManager& manager);
  ~CNewsCommnunication() override;
  CNewsCommnunication(const CNewsCommnunication&) = delete;
  CNewsCommnunication& operator=(const CNewsCommnunication&) = delete;

  // Creates the socket client; 1 when it is usable. A connection without a usable socket is never
  // started and refuses every request.
  unsigned long Construct();
  // Starts an attempt to the server (after delayMs of the tick clock) when the socket is idle; 1 when
  // one was started.
  unsigned long StartService(DWORD delayMs = 0);
  // Only when connected: clears the flag and disconnects. An attempt under way goes on.
  void StopService();
  // Packs msg and appends it to the send stream: the serial, or -1 without socket or message, or when
  // packing or appending failed. msg stays the caller's.
  long RequestNow(CMmiNewsBase* msg);

  unsigned long IsConnected() const { return m_bConnected.load() ? 1 : 0; }
  long GetCommunicationId() const { return m_iCommunicationId; }
  bool HasSocket() const { return m_pSocketClient && m_bSocketUsable; }
  DWORD GetTimeLastSend() const;
  DWORD GetTimeLastRecv() const;
  // True when the link is connected, has sent since it last received (or connected) and has received
  // nothing for stallMs up to now.
  bool IsStalled(DWORD now, DWORD stallMs) const;
  // A stalled link: disconnected and connected again, as after a broken packet.
  void Restart();
  void SetProxy(const CProxyInfo& proxy);
  // Closes the socket for good and waits for a running slot (the manager's teardown).
  void Shutdown();
  // Returns once a socket slot of this link running on another thread has returned (what the slot
  // decided, a reconnect included, is then done).
  void WaitForSlots();

  // CAbsNewsCommnunicationShow
  void GetNewsServerState(CNewsServerState& out) override;
  void GetNewsServerSummary(unsigned long& connected, CString& address, unsigned long& port,
                            unsigned long& seconds) override;

  // CSocketNotify
  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override;
  void OnSocketError() override;

private:
  unsigned long ConnectedSeconds() const;

  const long m_iCommunicationId;
  CString m_StrName;
  CString m_StrAddress;
  CString m_StrRemark;
  long m_iID;
  long m_iPort;
  long m_iHtPt;
  long m_iOL;
  long m_iMax;
  long m_iGP;
  long m_iNT;
  CProxyInfo m_ProxyInfo;  // written before the connection starts, by the manager's caller
  std::atomic<long> m_bConnected{0};
  std::unique_ptr<CSocketClient> m_pSocketClient;
  bool m_bSocketUsable = false;
  unsigned long m_uiPingTime = 0;
  long m_iRank = -1;
  long m_iScore = -1;
  CNewsManager* m_pNewsManager;
  CReconnectBackoff m_Backoff;
};
