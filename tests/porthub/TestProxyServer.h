#pragma once
// CTestProxyServer: a small proxy on a free loopback port for the tests of the socket library and the
// link libraries: SOCKS4 (and 4a), SOCKS5 (no authentication or user/password) or HTTP CONNECT (with or
// without Basic authorisation). Each instance speaks its one protocol only and drops a client whose first
// bytes belong to another one, as real proxies do. It checks the credentials it was given, connects to the
// requested target (loopback only) and relays bytes both ways. It records what the clients sent so tests
// can check the handshakes.
//
// Threads: the proxy runs on an io thread of its own; the accessors may be called from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

class CTestProxyServer
{
public:
  // Numbered as CProxyInfo numbers the kinds, so a kind is also the client's proxy type.
  enum Kind
  {
    kHttp = 1,
    kSocks4 = 2,
    kSocks5 = 3
  };
  // Handshakes refused because they were of another protocol.
  int GetWrongProtocolCount() const { return m_wrongProtocol.load(); }
  void CountWrongProtocol() { ++m_wrongProtocol; }

  // user empty: no credentials required (SOCKS4 accepts any user id).
  explicit CTestProxyServer(Kind kind, std::string user = "", std::string password = "");
  ~CTestProxyServer();
  CTestProxyServer(const CTestProxyServer&) = delete;
  CTestProxyServer& operator=(const CTestProxyServer&) = delete;

  uint16_t Port() const { return m_port; }
  // Refuse every tunnel from now on (the proxy's negative answer).
  void SetRefuse(bool refuse) { m_refuse = refuse; }
  // A tunnel asked for target ("host:port") goes to actual instead: a server that only the proxy reaches (the
  // test gives its clients a closed port it holds, and the proxy the real one). Set before clients come.
  void SetTargetAlias(const std::string& target, const std::string& actual);
  std::string ActualTarget(const std::string& target) const;
  // Tunnels opened so far, and their targets ("host:port") in opening order.
  int GetTunnelCount() const { return m_tunnels.load(); }
  std::vector<std::string> GetTunnelTargets() const;
  // The last credentials and target ("host:port") that a client sent.
  std::string GetLastUser() const;
  std::string GetLastPassword() const;
  std::string GetLastTarget() const;

  // Used by the connections.
  struct Record
  {
    std::string user;
    std::string password;
    std::string target;
  };
  void Remember(const Record& record);
  bool IsRefusing() const { return m_refuse.load(); }
  void CountTunnel(const std::string& target);
  Kind GetKind() const { return m_kind; }
  const std::string& RequiredUser() const { return m_user; }
  const std::string& RequiredPassword() const { return m_password; }
  asio::io_context& Io() { return m_io; }

private:
  void Accept();

  Kind m_kind;
  std::string m_user;
  std::string m_password;
  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_refuse{false};
  std::vector<std::pair<std::string, std::string>> m_aliases;  // under m_mutex
  std::atomic<int> m_tunnels{0};
  std::atomic<int> m_wrongProtocol{0};
  mutable std::mutex m_mutex;
  Record m_last;
  std::vector<std::string> m_targets;
};
