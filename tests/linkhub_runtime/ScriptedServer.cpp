/*
 * Accepting and reading each start their next round from their own handler, which keeps the io
 * context supplied with work. Send posts its write to that same thread, so m_newest needs no lock.
 */
#include "tests/linkhub_runtime/ScriptedServer.h"

#include "tests/porthub/LoopbackListen.h"

#include <array>
#include <future>

#include <asio/post.hpp>
#include <asio/write.hpp>

CScriptedServer::CScriptedServer() : m_acceptor(m_io)
{
  m_port = ListenOnLoopback(m_acceptor);
  // Must come before the thread starts: run() returns at once when no work is pending.
  Accept();
  m_thread = std::thread([this] { m_io.run(); });
}

CScriptedServer::~CScriptedServer()
{
  m_io.stop();
  if (m_thread.joinable()) m_thread.join();
}

void CScriptedServer::Accept()
{
  m_acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    m_newest = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
    Drain(m_newest);
    // Counted after m_newest is set, so a test that sees the count rise can Send to that
    // connection.
    ++m_accepted;
    Accept();
  });
}

void CScriptedServer::Drain(std::shared_ptr<asio::ip::tcp::socket> socket)
{
  auto buf = std::make_shared<std::array<char, 4096>>();
  socket->async_read_some(asio::buffer(*buf), [this, socket, buf](const std::error_code& ec, size_t) {
    if (!ec) Drain(socket);
  });
}

void CScriptedServer::Send(const std::string& bytes)
{
  std::promise<void> done;
  asio::post(m_io, [&] {
    if (!m_newest) {
      done.set_value();
      return;
    }
    std::error_code ignored;
    asio::write(*m_newest, asio::buffer(bytes), ignored);
    done.set_value();
  });
  done.get_future().wait();
}
