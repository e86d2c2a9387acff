#pragma once
// CSocketSession: one connection attempt of a socket client and, once it succeeds, the connection:
// optional delay, name resolution, connect, the proxy handshake, then the read loop that appends to the
// receive stream and the write loop that drains the send stream. Every handler runs on the session's
// strand of the engine's io_context. A session ends for good when it fails (reported once, while it is
// still the client's current attempt) or is closed by its client (then it reports nothing).
//
// Threads: Start, Close and WakeSender may be called from any thread; everything else runs on the strand.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include "libs/porthub/ProxyHandshake.h"
#include "libs/porthub/ProxyInfo.h"
#include "platform/core/WinTypes.h"

namespace porthub_detail {

class CSocketCore;

class CSocketSession : public std::enable_shared_from_this<CSocketSession>
{
public:
  CSocketSession(std::shared_ptr<CSocketCore> core, uint64_t generation, const CProxyInfo& proxy,
                 std::string host, uint16_t port, DWORD delayMs);
  ~CSocketSession();
  CSocketSession(const CSocketSession&) = delete;
  CSocketSession& operator=(const CSocketSession&) = delete;

  void Start();
  // Gives the session up: it reports nothing more and its socket is closed on the strand.
  void Close();
  void WakeSender();

  bool IsClosed() const { return m_closed.load(); }
  uint64_t GetGeneration() const { return m_generation; }

private:
  void WaitDelay();
  void Resolve();
  void Connect(const asio::ip::tcp::endpoint& endpoint);
  void OnTcpConnected();
  void ReadHandshake();
  void ProcessHandshake();
  void OnTunnelOpen();
  void Read();
  void TryWrite();
  void Fail(long error);
  void CloseOnStrand();
  static long ErrorOf(const std::error_code& ec);

  std::shared_ptr<CSocketCore> m_core;
  const uint64_t m_generation;
  CProxyInfo m_proxy;
  std::string m_host;  // the server's address (UTF-8)
  uint16_t m_port;
  DWORD m_delayMs;
  uint64_t m_dueTick = 0;

  asio::strand<asio::io_context::executor_type> m_strand;
  asio::ip::tcp::socket m_socket;
  asio::ip::tcp::resolver m_resolver;
  asio::steady_timer m_timer;

  std::unique_ptr<CProxyHandshake> m_handshake;
  std::vector<uint8_t> m_handshakeBytes;  // received, not yet consumed by the handshake
  std::vector<uint8_t> m_readBuf;
  std::vector<uint8_t> m_writeBuf;
  bool m_writing = false;
  bool m_connected = false;
  bool m_failed = false;

  std::atomic<bool> m_closed{false};
  std::atomic<bool> m_wakePending{false};
};

// Looks at the clock by the delayed attempts of the process so far.
unsigned long long DelayCheckCount();

}  // namespace porthub_detail
