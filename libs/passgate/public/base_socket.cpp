#include "libs/passgate/public/base_socket.h"

#include <cstdio>
#include <thread>

base_socket::base_socket() : m_socket(m_io), m_acceptor(m_io), m_timer(m_io) {}

base_socket::~base_socket()
{
  Close();
}

bool base_socket::CreateTcp()
{
  Close();
  if (m_aborted)
    return false;
  asio::error_code ec;
  m_socket.open(asio::ip::tcp::v4(), ec);
  m_open = !ec;
  return !ec;
}

void base_socket::Close()
{
  asio::error_code ec;
  if (m_socket.is_open())
    m_socket.close(ec);
  if (m_acceptor.is_open())
    m_acceptor.close(ec);
  m_open = false;
  m_connected = false;
}

void base_socket::Abort()
{
  m_aborted = true;
  // Runs on the owner thread inside its io_context: cancels whatever waits there now, or right away at
  // the next operation.
  asio::post(m_io, [this] {
    asio::error_code ec;
    m_socket.close(ec);
    m_acceptor.close(ec);
    m_connected = false;
  });
}

template <class Start>
bool base_socket::RunOperation(Start start, std::chrono::milliseconds limit, asio::error_code& ec,
                               size_t& transferred)
{
  ec.clear();
  transferred = 0;
  if (m_aborted)
  {
    ec = asio::error::operation_aborted;
    // Lets a pending abort close the handle.
    m_io.restart();
    m_io.poll();
    return false;
  }
  bool done = false;
  bool timedOut = false;
  start([&](const asio::error_code& e, size_t n) {
    ec = e;
    transferred = n;
    done = true;
    m_timer.cancel();
  });
  if (limit.count() > 0)
  {
    m_timer.expires_after(limit);
    m_timer.async_wait([&](const asio::error_code& e) {
      if (!e && !done)
      {
        timedOut = true;
        asio::error_code ignored;
        m_socket.cancel(ignored);
        m_acceptor.cancel(ignored);
      }
    });
  }
  m_io.restart();
  m_io.run();
  // An operation that completed keeps its result even when an abort arrived meanwhile; the next one fails.
  if (timedOut && !ec)
    ec = asio::error::timed_out;
  return !ec;
}

bool base_socket::ResolveIPv4(const std::string& host, uint32_t& address)
{
  asio::error_code ec;
  const asio::ip::address_v4 dotted = asio::ip::make_address_v4(host, ec);
  if (!ec)
  {
    address = dotted.to_uint();
    return true;
  }
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  const auto results = resolver.resolve(asio::ip::tcp::v4(), host, "", ec);
  if (ec || results.empty())
    return false;
  address = results.begin()->endpoint().address().to_v4().to_uint();
  return true;
}

std::string base_socket::ResolveToDotted(const std::string& host)
{
  uint32_t a = 0;
  return ResolveIPv4(host, a) ? asio::ip::address_v4(a).to_string() : std::string();
}

bool base_socket::Connect(const std::string& host, uint16_t port)
{
  m_connected = false;
  uint32_t address = 0;
  if (!m_open || !ResolveIPv4(host, address))
    return false;
  const asio::ip::tcp::endpoint target(asio::ip::address_v4(address), port);
  asio::error_code ec;
  size_t n;
  m_connected = RunOperation(
    [&](auto handler) { m_socket.async_connect(target, [handler](const asio::error_code& e) { handler(e, 0); }); },
    std::chrono::milliseconds(0), ec, n);
  if (!m_connected)
    std::printf("r:%d WSABASEERR:%d\r\n", ec.value(), 10000);
  return m_connected;
}

bool base_socket::WaitWritable()
{
  if (!m_connected)
    return false;
  asio::error_code ec;
  size_t n;
  if (!RunOperation(
        [&](auto handler) {
          m_socket.async_wait(asio::socket_base::wait_write, [handler](const asio::error_code& e) { handler(e, 0); });
        },
        m_waitLimit, ec, n))
    m_connected = false;
  return m_connected;
}

bool base_socket::WaitReadable()
{
  if (!m_connected)
    return false;
  asio::error_code ec;
  size_t n;
  if (!RunOperation(
        [&](auto handler) {
          m_socket.async_wait(asio::socket_base::wait_read, [handler](const asio::error_code& e) { handler(e, 0); });
        },
        m_waitLimit, ec, n))
    m_connected = false;
  return m_connected;
}

int base_socket::SendOnce(const void* data, int length)
{
  if (length <= 0)
    return 0;
  asio::error_code ec;
  size_t n = 0;
  if (!RunOperation(
        [&](auto handler) { m_socket.async_write_some(asio::buffer(data, (size_t)length), handler); },
        std::chrono::milliseconds(0), ec, n))
  {
    m_connected = false;
    return -1;
  }
  return (int)n;
}

bool base_socket::SendAll(const void* data, size_t length)
{
  if (!m_connected)
    return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  int failures = 0;
  while (length > 0)
  {
    if (!WaitWritable())
      return false;
    const size_t chunk = length < SEND_CHUNK ? length : SEND_CHUNK;
    const int sent = SendOnce(p, (int)chunk);
    if (sent < 0)
    {
      if (++failures >= 10 || m_aborted)
      {
        m_connected = false;
        return false;
      }
      // A failed send cleared the flag; the retry needs it back.
      m_connected = true;
      std::this_thread::sleep_for(m_retryPause);
      continue;
    }
    if (sent == 0)
    {
      m_connected = false;
      return false;
    }
    failures = 0;
    p += sent;
    length -= (size_t)sent;
  }
  return true;
}

int base_socket::RecvOnce(void* buffer, int size)
{
  if (size <= 0)
    return 0;
  asio::error_code ec;
  size_t n = 0;
  if (!RunOperation([&](auto handler) { m_socket.async_read_some(asio::buffer(buffer, (size_t)size), handler); },
                    std::chrono::milliseconds(0), ec, n))
  {
    m_connected = false;
    return ec == asio::error::eof ? 0 : -1;
  }
  if (n == 0)
    m_connected = false;
  return (int)n;
}

int base_socket::RecvFull(void* buffer, int size)
{
  if (!m_connected || size < 1)
    return 0;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  int got = 0;
  int failures = 0;
  while (got < size && WaitReadable())
  {
    const int n = RecvOnce(p + got, size - got);
    if (n < 0)
    {
      if (++failures >= 10 || m_aborted)
      {
        if (failures >= 10)
          std::printf("%s\n", "recv_buf timeout!");
        break;
      }
      m_connected = true;
      continue;
    }
    if (n == 0)
      break;
    got += n;
    failures = 0;
  }
  return got;
}

bool base_socket::Listen(uint16_t port, const std::string& address)
{
  Close();
  asio::error_code ec;
  const asio::ip::address_v4 a = asio::ip::make_address_v4(address, ec);
  if (ec)
    return false;
  const asio::ip::tcp::endpoint ep(a, port);
  m_acceptor.open(ep.protocol(), ec);
  if (!ec)
    m_acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec)
    m_acceptor.bind(ep, ec);
  if (!ec)
    m_acceptor.listen(5, ec);
  if (ec)
  {
    Close();
    return false;
  }
  m_open = true;
  return true;
}

std::unique_ptr<base_socket> base_socket::Accept()
{
  if (!m_acceptor.is_open())
    return nullptr;
  auto peer = std::make_unique<base_socket>();
  asio::error_code ec;
  size_t n;
  if (!RunOperation(
        [&](auto handler) {
          m_acceptor.async_accept(peer->m_socket, [handler](const asio::error_code& e) { handler(e, 0); });
        },
        std::chrono::milliseconds(0), ec, n))
    return nullptr;
  peer->m_open = true;
  peer->m_connected = true;
  asio::error_code ignored;
  const auto remote = peer->m_socket.remote_endpoint(ignored);
  peer->m_peer = remote.address().to_string();
  return peer;
}

std::string base_socket::LocalAddress() const
{
  asio::error_code ec;
  const auto ep = m_acceptor.is_open() ? m_acceptor.local_endpoint(ec) : m_socket.local_endpoint(ec);
  return ec ? std::string() : ep.address().to_string();
}

uint16_t base_socket::LocalPort() const
{
  asio::error_code ec;
  const auto ep = m_acceptor.is_open() ? m_acceptor.local_endpoint(ec) : m_socket.local_endpoint(ec);
  return ec ? 0 : ep.port();
}
