/*
 * Accepts loopback connections and runs each as a chain of asynchronous steps on one io thread: an
 * optional greeting, then read, write back, read again. The pending handlers own the socket, and
 * m_sockets keeps only weak pointers for DropAll, so a connection that ends frees itself.
 */
#include "tests/porthub/TestEchoServer.h"

#include "tests/porthub/LoopbackListen.h"

#include <array>

#include <asio/post.hpp>
#include <asio/write.hpp>

CTestEchoServer::CTestEchoServer(std::string greeting) : m_greeting(std::move(greeting)), m_acceptor(m_io)
{
  m_port = ListenOnLoopback(m_acceptor);
  // Queued before the thread starts, since run() returns at once when it has no work.
  Accept();
  m_thread = std::thread([this] { m_io.run(); });
}

CTestEchoServer::~CTestEchoServer()
{
  // The thread must be joined before the members its handlers use are destroyed.
  m_io.stop();
  if (m_thread.joinable()) m_thread.join();
}

void CTestEchoServer::Accept()
{
  m_acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    auto shared = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_sockets.push_back(shared);
    }
    ++m_accepted;  // after the socket is known, so that DropAll after a count reaches it
    if (m_greeting.empty()) {
      Echo(shared);
    } else {
      asio::async_write(*shared, asio::buffer(m_greeting), [this, shared](const std::error_code& ec, size_t) {
        if (!ec) Echo(shared);
      });
    }
    Accept();
  });
}

void CTestEchoServer::Echo(std::shared_ptr<asio::ip::tcp::socket> socket)
{
  auto buf = std::make_shared<std::array<char, 8192>>();
  socket->async_read_some(asio::buffer(*buf), [this, socket, buf](const std::error_code& ec, size_t n) {
    if (ec) return;
    m_received += (long long)n;
    // Reading resumes only after this write, so the buffer is not overwritten and the echo stays
    // in order.
    asio::async_write(*socket, asio::buffer(buf->data(), n), [this, socket, buf](const std::error_code& ec, size_t) {
      if (!ec) Echo(socket);
    });
  });
}

void CTestEchoServer::DropAll()
{
  // Posted because asio sockets must not be used from two threads at once.
  asio::post(m_io, [this] {
    std::lock_guard<std::mutex> guard(m_mutex);
    for (auto& weak : m_sockets) {
      if (auto socket = weak.lock()) {
        std::error_code ignored;
        socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket->close(ignored);
      }
    }
    m_sockets.clear();
  });
}
