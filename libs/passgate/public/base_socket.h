#pragma once
// base_socket: the blocking IPv4 socket of one authentication session (Asio underneath).
//
// Runs on its session's worker thread. The one exception is Abort, which any thread may call to stop the
// session: the operation in progress (connect, send, receive or wait) fails at once, and so does every
// later one; an aborted socket is not used again. Waits for readiness last at most the wait limit
// (10 s unless set otherwise).

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class base_socket
{
public:
  base_socket();
  ~base_socket();
  base_socket(const base_socket&) = delete;
  base_socket& operator=(const base_socket&) = delete;

  // The network needs no start on this platform; kept so that callers keep their start/end pairs.
  static bool StartNetwork() { return true; }
  static void EndNetwork() {}

  // Replaces the handle with a new TCP socket.
  bool CreateTcp();
  // When open: closes the handle; not connected afterwards.
  void Close();
  // Any thread: makes the operation in progress and every later one fail.
  void Abort();
  bool IsOpen() const { return m_open.load(); }
  bool IsConnected() const { return m_connected; }
  bool IsAborted() const { return m_aborted.load(); }

  // Resolves a name with the system resolver (its first IPv4 address); the result is the connected flag.
  bool Connect(const std::string& host, uint16_t port);
  // Need the connected flag; a timeout or an error clears it and gives false.
  bool WaitWritable();
  bool WaitReadable();
  // One send; a negative result clears the connected flag.
  int SendOnce(const void* data, int length);
  // Chunks of at most 1 MiB, each after a wait until writable; gives up at the tenth failure in a row.
  bool SendAll(const void* data, size_t length);
  // One receive; 0 (closed) or an error (-1) clears the connected flag.
  int RecvOnce(void* buffer, int size);
  // Receives until the buffer is full, the peer closes, or a wait finds nothing to read.
  int RecvFull(void* buffer, int size);

  // Binds to the address (all local addresses by default) and listens with a backlog of 5; failure
  // closes the socket. Port 0 picks a free port (LocalPort tells it).
  bool Listen(uint16_t port, const std::string& address = "0.0.0.0");
  // A connected socket for the next peer, or null.
  std::unique_ptr<base_socket> Accept();
  std::string LocalAddress() const;
  uint16_t LocalPort() const;
  std::string PeerAddress() const { return m_peer; }

  void SetWaitLimit(std::chrono::milliseconds limit) { m_waitLimit = limit; }
  void SetSendRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }

  // The first IPv4 address of a name or dotted text, in host order; false when unresolvable.
  static bool ResolveIPv4(const std::string& host, uint32_t& address);
  // The same as dotted text; empty when unresolvable.
  static std::string ResolveToDotted(const std::string& host);

  static constexpr size_t SEND_CHUNK = 1024 * 1024;

private:
  // Starts an asynchronous operation and runs the socket's own io_context until it completes or the
  // limit (0: none) expires. False on error, timeout or abort.
  template <class Start>
  bool RunOperation(Start start, std::chrono::milliseconds limit, asio::error_code& ec, size_t& transferred);

  asio::io_context m_io;
  asio::ip::tcp::socket m_socket;
  asio::ip::tcp::acceptor m_acceptor;
  asio::steady_timer m_timer;
  std::atomic<bool> m_open{false};
  std::atomic<bool> m_aborted{false};
  bool m_connected = false;
  std::string m_peer;
  std::chrono::milliseconds m_waitLimit{10000};
  std::chrono::milliseconds m_retryPause{10};
};
