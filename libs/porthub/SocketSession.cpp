/*
 * Carries one attempt through a chain of asynchronous steps, where the completion of one step
 * starts the next, until a read loop and a write loop run side by side. Pending handlers hold a
 * shared_ptr to the session, which keeps it and its buffers alive without an outside owner. Close
 * can come from another thread at any moment, so the steps test m_closed before they go on.
 * Failures meet in Fail, which lets the core decide whether the owner still hears of them.
 */
#include "libs/porthub/SocketSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <asio/bind_executor.hpp>
#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "libs/porthub/SocketClient.h"
#include "libs/porthub/SocketCore.h"
#include "libs/porthub/SocketEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

namespace porthub_detail {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// Upper limit of one write: 2.5 MB waiting in the send stream go out as 1 MB, 1 MB and 0.5 MB.
constexpr long kMaxWriteChunk = 1024 * 1024;
// How often a delayed attempt looks at the tick clock: the clock may be a test's, moved by hand.
constexpr uint64_t kDelayPollMs = 10;
// Looks at the clock by all delayed attempts of the process (CSocketClient::GetDelayCheckCount).
std::atomic<unsigned long long> g_delayChecks{0};

}  // namespace

// The due tick is fixed here, so time spent queued for the strand counts towards the delay.
// Socket, resolver and timer are all built on the strand, which is why their handlers need no lock
// among themselves.
CSocketSession::CSocketSession(std::shared_ptr<CSocketCore> core, uint64_t generation, const CProxyInfo& proxy,
                               std::string host, uint16_t port, DWORD delayMs)
    : m_core(std::move(core)),
      m_generation(generation),
      m_proxy(proxy),
      m_host(std::move(host)),
      m_port(port),
      m_delayMs(delayMs),
      m_dueTick(platform::TickMilliseconds() + delayMs),
      m_strand(asio::make_strand(CSocketEngine::Instance().Io())),
      m_socket(m_strand),
      m_resolver(m_strand),
      m_timer(m_strand)
{
}

CSocketSession::~CSocketSession() = default;

// Never returns 0, since that would read as kErrorNone: a code without a value is reported as
// closed by the peer, like end of file.
long CSocketSession::ErrorOf(const std::error_code& ec)
{
  if (ec == asio::error::eof) return CSocketClient::kErrorClosedByPeer;
  return ec.value() != 0 ? (long)ec.value() : CSocketClient::kErrorClosedByPeer;
}

void CSocketSession::Start()
{
  asio::post(m_strand, [self = shared_from_this()] {
    if (self->m_closed) return;
    if (self->m_delayMs == 0) {
      self->Resolve();
      return;
    }
    self->WaitDelay();
  });
}

// The timer only paces the looks; the tick clock decides. With 25 ms left and exact wake-ups the
// waits are 10, 10 and 5 ms.
void CSocketSession::WaitDelay()
{
  if (m_closed) return;
  const uint64_t now = platform::TickMilliseconds();
  g_delayChecks.fetch_add(1);  // after the look, so a count seen by a test belongs to a finished look
  if (now >= m_dueTick) {
    Resolve();
    return;
  }
  m_timer.expires_after(std::chrono::milliseconds(std::min<uint64_t>(m_dueTick - now, kDelayPollMs)));
  m_timer.async_wait([self = shared_from_this()](const std::error_code& ec) {
    // A cancelled wait arrives with an error and ends the polling here.
    if (!ec) self->WaitDelay();
  });
}

void CSocketSession::Resolve()
{
  if (m_closed) return;
  const bool viaProxy = m_proxy.IsUseProxy();
  // Through a proxy only the proxy's own address is looked up here; the server's name goes to the
  // handshake unresolved.
  const std::string host = viaProxy ? platform::WideToUtf8(m_proxy.m_StrAddress.GetString()) : m_host;
  const unsigned long port = viaProxy ? m_proxy.m_ulPort : m_port;
  if (host.empty() || port == 0 || port > 65535) {
    Fail(CSocketClient::kErrorBadAddress);
    return;
  }
  std::error_code ec;
  // A literal IP address connects straight away; an error here only means that the text is a name
  // to resolve.
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (!ec) {
    Connect(asio::ip::tcp::endpoint(address, (uint16_t)port));
    return;
  }
  m_resolver.async_resolve(host, std::to_string(port),
                           [self = shared_from_this()](const std::error_code& ec,
                                                       asio::ip::tcp::resolver::results_type results) {
                             if (self->m_closed) return;
                             if (ec || results.empty()) {
                               self->Fail(ec ? ErrorOf(ec) : (long)CSocketClient::kErrorBadAddress);
                               return;
                             }
                             // Tries the resolved addresses in turn, so an error arrives only
                             // after none of them could be connected.
                             asio::async_connect(self->m_socket, results,
                                                 [self](const std::error_code& ec, const asio::ip::tcp::endpoint&) {
                                                   if (self->m_closed) return;
                                                   if (ec) self->Fail(ErrorOf(ec));
                                                   else self->OnTcpConnected();
                                                 });
                           });
}

void CSocketSession::Connect(const asio::ip::tcp::endpoint& endpoint)
{
  m_socket.async_connect(endpoint, [self = shared_from_this()](const std::error_code& ec) {
    if (self->m_closed) return;
    if (ec) self->Fail(ErrorOf(ec));
    else self->OnTcpConnected();
  });
}

void CSocketSession::OnTcpConnected()
{
  std::error_code ignored;
  m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (!m_proxy.IsUseProxy()) {
    OnTunnelOpen();
    return;
  }
  m_handshake = std::make_unique<CProxyHandshake>(m_proxy.m_lType, m_host, m_port, m_proxy.m_StrUser,
                                                  m_proxy.m_StrPassword);
  // The handler shares ownership of the request because asio does not copy the buffer, which must
  // last until the write completes.
  auto request = std::make_shared<std::string>(m_handshake->Start());
  if (request->empty()) {
    Fail(CSocketClient::kErrorProxyRefused);
    return;
  }
  asio::async_write(m_socket, asio::buffer(*request),
                    [self = shared_from_this(), request](const std::error_code& ec, size_t) {
                      if (self->m_closed) return;
                      if (ec) self->Fail(ErrorOf(ec));
                      else self->ReadHandshake();
                    });
}

void CSocketSession::ReadHandshake()
{
  m_readBuf.resize(kReadChunk);
  m_socket.async_read_some(asio::buffer(m_readBuf), [self = shared_from_this()](const std::error_code& ec, size_t n) {
    if (self->m_closed) return;
    if (ec) {
      self->Fail(ErrorOf(ec));
      return;
    }
    // An answer may come in pieces, so the bytes are collected and the handshake sees everything
    // not yet consumed.
    self->m_handshakeBytes.insert(self->m_handshakeBytes.end(), self->m_readBuf.begin(),
                                  self->m_readBuf.begin() + (long)n);
    self->ProcessHandshake();
  });
}

void CSocketSession::ProcessHandshake()
{
  size_t consumed = 0;
  std::string reply;
  const CProxyHandshake::Result result =
      m_handshake->OnData(m_handshakeBytes.data(), m_handshakeBytes.size(), consumed, reply);
  switch (result) {
    case CProxyHandshake::kNeedMore:
      ReadHandshake();
      return;
    case CProxyHandshake::kSend: {
      m_handshakeBytes.erase(m_handshakeBytes.begin(), m_handshakeBytes.begin() + (long)consumed);
      auto bytes = std::make_shared<std::string>(std::move(reply));
      asio::async_write(m_socket, asio::buffer(*bytes),
                        [self = shared_from_this(), bytes](const std::error_code& ec, size_t) {
                          std::fill(bytes->begin(), bytes->end(), '\0');  // may hold the password
                          if (self->m_closed) return;
                          // Bytes that came along with the last answer are worked through first;
                          // reading now could wait for data that is already here.
                          if (ec) self->Fail(ErrorOf(ec));
                          else if (self->m_handshakeBytes.empty()) self->ReadHandshake();
                          else self->ProcessHandshake();
                        });
      return;
    }
    case CProxyHandshake::kDone:
      m_handshakeBytes.erase(m_handshakeBytes.begin(), m_handshakeBytes.begin() + (long)consumed);
      m_handshake.reset();
      OnTunnelOpen();
      return;
    case CProxyHandshake::kFailed:
    default:
      Fail(CSocketClient::kErrorProxyRefused);
      return;
  }
}

void CSocketSession::OnTunnelOpen()
{
  if (!m_core->OnSessionConnected(*this)) {
    CloseOnStrand();
    return;
  }
  // Set before the slot runs, so that the TryWrite posted for an append made inside it is not
  // turned away.
  m_connected = true;
  m_core->Deliver(*this, &CSocketNotify::OnSocketConnected);
  if (m_closed) return;
  // Bytes the proxy passed on right after its answer are the server's.
  if (!m_handshakeBytes.empty()) {
    // The time first: whoever sees the bytes in the stream sees when they came.
    m_core->m_timeLastRecv = timeGetTime();
    m_core->m_recv.Write((const signed char*)m_handshakeBytes.data(), (long)m_handshakeBytes.size());
    m_handshakeBytes.clear();
    m_core->Deliver(*this, &CSocketNotify::OnSocketRecvOneOrMore);
    if (m_closed) return;
  }
  Read();
  // Picks up bytes appended while still connecting, whose wake-ups found m_connected false.
  TryWrite();
}

void CSocketSession::Read()
{
  m_readBuf.resize(kReadChunk);
  m_socket.async_read_some(asio::buffer(m_readBuf), [self = shared_from_this()](const std::error_code& ec, size_t n) {
    if (self->m_closed) return;
    if (ec) {
      self->Fail(ErrorOf(ec));
      return;
    }
    // The time first: whoever sees the bytes in the stream (a stall check, a state report) sees when they came.
    self->m_core->m_timeLastRecv = timeGetTime();
    // A short append would leave a gap in the received data, so the connection ends instead.
    if (self->m_core->m_recv.Write((const signed char*)self->m_readBuf.data(), (long)n) != (long)n) {
      self->Fail(ENOMEM);
      return;
    }
    self->m_core->Deliver(*self, &CSocketNotify::OnSocketRecvOneOrMore);
    // The next read starts only after the slot has returned, so a slow slot holds back reading on
    // its connection.
    if (!self->m_closed) self->Read();
  });
}

void CSocketSession::WakeSender()
{
  // Appends made while a wake-up is pending share that one posted call.
  if (m_wakePending.exchange(true)) return;
  asio::post(m_strand, [self = shared_from_this()] { self->TryWrite(); });
}

void CSocketSession::TryWrite()
{
  // Cleared before the stream is looked at: an append that comes after the look then posts a new
  // call instead of being missed.
  m_wakePending = false;
  // One write at a time, since m_writeBuf must stay unchanged until asio is done; the completion
  // calls TryWrite again for the rest.
  if (m_closed || !m_connected || m_writing || m_failed) return;
  CDataStream& send = m_core->m_send;
  send.Lock();
  const long n = std::min(send.GetValidDataLength(), kMaxWriteChunk);
  if (n > 0) {
    m_writeBuf.assign((const uint8_t*)send.Ptr(), (const uint8_t*)send.Ptr() + n);
    // Bytes leave the stream when their write starts, so an empty stream does not mean that
    // everything was sent.
    send.Skip(n);
  }
  send.UnLock();
  if (n <= 0) return;
  m_writing = true;
  asio::async_write(m_socket, asio::buffer(m_writeBuf), [self = shared_from_this()](const std::error_code& ec, size_t) {
    self->m_writing = false;
    if (self->m_closed) return;
    if (ec) {
      self->Fail(ErrorOf(ec));
      return;
    }
    self->m_core->m_timeLastSend = timeGetTime();
    self->TryWrite();
  });
}

void CSocketSession::Fail(long error)
{
  // Closing the socket aborts the other loop's pending operation, whose handler then comes here as
  // well; only the first error counts.
  if (m_failed) return;
  m_failed = true;
  CloseOnStrand();
  // m_closed stays false on this path because the core ignores closed sessions. The client is idle
  // before the slot runs, so the slot may call ConnectServer at once.
  if (m_core->OnSessionFailed(*this, error)) m_core->Deliver(*this, &CSocketNotify::OnSocketError);
}

void CSocketSession::Close()
{
  // Set at once on the caller's thread, so steps that have not yet tested it stop; the socket
  // itself is touched only on the strand.
  m_closed = true;
  asio::post(m_strand, [self = shared_from_this()] { self->CloseOnStrand(); });
}

// May run twice, after a failure and again for Close; the is_open test makes the second pass
// harmless.
void CSocketSession::CloseOnStrand()
{
  std::error_code ignored;
  m_timer.cancel();
  m_resolver.cancel();
  if (m_socket.is_open()) {
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
  }
}

unsigned long long DelayCheckCount() { return g_delayChecks.load(); }

}  // namespace porthub_detail
