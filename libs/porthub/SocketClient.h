#pragma once
// CSocketClient: one outgoing TCP connection of the socket library, direct or through a proxy
// (CProxyInfo: 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5). ConnectServer starts an attempt and returns at once;
// the outcome arrives as OnSocketConnected or OnSocketError of the notify object. Once connected, bytes
// appended to the send stream are sent by the library, and received bytes are appended to the receive
// stream before OnSocketRecvOneOrMore. Each ConnectServer starts from empty streams, so nothing that was
// left over from an earlier connection reaches the next one; the write totals never fall.
//
// Threads: the public operations may be called from any thread, the notify slots included. The slots run
// on the library's few shared threads (SocketEngine.h), never more than one at a time for one client.
// After DisConnect (or a newer ConnectServer) the earlier connection reports nothing more, except a slot
// that was already running on another thread, which finishes. The destructor waits for a running slot of
// this client (unless it is called from inside that slot), so the notify object may be destroyed after it.

#include <memory>

#include "libs/porthub/DataStream.h"
#include "libs/porthub/ProxyInfo.h"
#include "libs/porthub/SocketNotify.h"
#include "libs/porthub/SocketSendStream.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

namespace porthub_detail {
class CSocketCore;
}

class CSocketClient
{
public:
  // GetSocketState values.
  enum : long
  {
    kStateIdle = 0,        // neither connected nor connecting
    kStateConnecting = 1,  // waiting to connect, connecting, or in the proxy's handshake
    kStateConnected = 2
  };
  // GetSocketError values besides the system's error numbers.
  enum : long
  {
    kErrorNone = 0,
    kErrorProxyRefused = -10,  // the proxy refused the tunnel or answered something else
    kErrorBadAddress = -11,    // the address or port cannot be used
    kErrorClosedByPeer = -12   // the server closed the connection
  };

  explicit CSocketClient(CSocketNotify& notify);
  ~CSocketClient();
  CSocketClient(const CSocketClient&) = delete;
  CSocketClient& operator=(const CSocketClient&) = delete;

  // Makes the client usable (its streams); nonzero on success.
  BOOL Construct();
  // The proxy of the next attempts (a copy is kept; the password is never logged).
  void SetProxy(const CProxyInfo& proxy);
  // Starts an attempt to reach address:port, after delayMs milliseconds of the process tick clock (the
  // attempt counts as connecting while it waits). 0 when the client is not constructed or not idle;
  // otherwise nonzero, and the outcome (a bad address included) arrives on a library thread.
  BOOL ConnectServer(const CString& address, long port, DWORD delayMs = 0);
  // Closes the connection or abandons the attempt; the state is 0 at once and no slot is called for them
  // (a slot already running on another thread finishes).
  void DisConnect();
  // Returns once a slot of this client that is running on another thread has returned; at once when
  // called from inside a slot. The owner uses it to know that no earlier slot is still at work.
  void WaitForSlots();

  CSocketSendStream& GetSendStream();
  CDataStream& GetRecvStream();

  long GetSocketState() const;
  // timeGetTime values of the last connection, send and receive; 0 before the first of each.
  DWORD GetTimeConnected() const;
  DWORD GetTimeLastSend() const;
  DWORD GetTimeLastRecv() const;
  // The reason of the last failure (a system error number or one of the values above); 0 when none.
  long GetSocketError() const;

  // How many times the delayed attempts of the whole process have looked at the tick clock so far. A test
  // that moves a hand-driven clock waits for this count to grow by two (the second look began after the
  // move) instead of sleeping, before it checks that an attempt has not started too early.
  static unsigned long long GetDelayCheckCount();

private:
  std::shared_ptr<porthub_detail::CSocketCore> m_core;
};
