#pragma once
// CSocketNotify: what a socket client (SocketClient.h) tells its owner. The three slots are called on
// the socket library's own threads, one at a time for one client, never while the owner's call into the
// client is still on the stack of that thread. A slot may call back into its client (read and cut the
// receive stream, append to the send stream, DisConnect, ConnectServer again) and into other clients; it
// must not wait for a thread that may itself be waiting for this client's destruction.

class CSocketNotify
{
public:
  CSocketNotify() = default;
  CSocketNotify(const CSocketNotify&) {}
  CSocketNotify& operator=(const CSocketNotify&) { return *this; }
  virtual ~CSocketNotify() = default;

  // The connection (and the proxy's tunnel, when one is used) is open; the send stream is drained from now.
  virtual void OnSocketConnected() = 0;
  // Received bytes have been appended to the receive stream.
  virtual void OnSocketRecvOneOrMore() = 0;
  // The attempt failed or the connection broke; the client is idle again (state 0).
  virtual void OnSocketError() = 0;
};
