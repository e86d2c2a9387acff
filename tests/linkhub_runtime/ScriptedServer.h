#pragma once
// CScriptedServer: a loopback server whose bytes the test sends by hand, for the watches that need a
// packet to arrive in pieces at chosen times. It accepts connections and sends what Send is given to the
// newest one; what it receives is read and dropped. Runs on an io thread of its own.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

class CScriptedServer
{
public:
  CScriptedServer();
  ~CScriptedServer();
  CScriptedServer(const CScriptedServer&) = delete;
  CScriptedServer& operator=(const CScriptedServer&) = delete;

  uint16_t Port() const { return m_port; }
  int GetAcceptCount() const { return m_accepted.load(); }
  // Sends to the newest connection and returns once the bytes were written.
  void Send(const std::string& bytes);

private:
  void Accept();
  void Drain(std::shared_ptr<asio::ip::tcp::socket> socket);

  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<int> m_accepted{0};
  std::shared_ptr<asio::ip::tcp::socket> m_newest;  // io thread only
};
