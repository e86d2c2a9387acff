#pragma once
// CTestEchoServer: a loopback server for the socket library's own tests. It sends an optional greeting on
// every accepted connection, then echoes what it receives; DropAll closes every open connection (a server
// that breaks the link). Runs on an io thread of its own; the accessors may be called from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

class CTestEchoServer
{
public:
  explicit CTestEchoServer(std::string greeting = "");
  ~CTestEchoServer();
  CTestEchoServer(const CTestEchoServer&) = delete;
  CTestEchoServer& operator=(const CTestEchoServer&) = delete;

  uint16_t Port() const { return m_port; }
  int GetAcceptCount() const { return m_accepted.load(); }
  long long GetReceivedBytes() const { return m_received.load(); }
  // Closes every accepted connection (wait for GetAcceptCount first: a client may see its connection
  // open before the server has accepted it).
  void DropAll();

  // A loopback port on which nothing listens (connecting to it is refused).

private:
  void Accept();
  void Echo(std::shared_ptr<asio::ip::tcp::socket> socket);

  std::string m_greeting;
  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<int> m_accepted{0};
  std::atomic<long long> m_received{0};
  std::mutex m_mutex;
  std::vector<std::weak_ptr<asio::ip::tcp::socket>> m_sockets;
};
