#pragma once
// A small loopback proxy for the tests: SOCKS4, SOCKS5 (optionally with user name and password) or HTTP
// CONNECT (optionally with Basic authorisation), one protocol per instance: a client whose first bytes
// belong to another protocol is dropped, as a real proxy does. After the handshake it connects to the requested target
// and relays bytes both ways. Knobs make it refuse, choose another method or split its replies. Runs on
// a thread of its own; one connection at a time is enough for the tests but several are served.

#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CTestProxy
{
public:
  enum E_Kind
  {
    Socks4,
    Socks5,
    Http,
  };

  struct Options
  {
    E_Kind Kind = Socks4;
    std::string User;     // required credentials; empty: none required
    std::string Password;
    bool Refuse = false;  // answer the connect request with a refusal
    bool SplitReplies = false; // send every handshake reply in two parts
    bool SelectNoAuth = false; // SOCKS5: select "no authentication" whatever was offered
    std::string HttpStatus = "HTTP/1.1 200 Connection established"; // status line of the CONNECT reply
    std::string HttpExtraHeaders; // lines added after the status line, each ending with CR LF
  };

  explicit CTestProxy(const Options& options);
  ~CTestProxy();

  uint16_t Port() const { return m_port; }
  // Bytes of the first handshake request(s) received, in order, one entry per read step.
  std::vector<std::string> Received();
  // Blocks until a client connection has ended (both sides closed); false after the safety limit.
  bool WaitConnectionEnded();
  int TunnelsOpened() const { return m_tunnels; }
  // Clients dropped because they spoke another protocol.
  int WrongProtocolCount() const { return m_wrongProtocol; }

private:
  class Session;
  void Accept();
  void Record(const std::string& bytes);
  void ConnectionEnded();

  Options m_options;
  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  uint16_t m_port = 0;
  std::vector<std::weak_ptr<Session>> m_sessions; // io thread only
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::string> m_received;
  int m_ended = 0;
  int m_endedSeen = 0;
  std::atomic<int> m_tunnels{0};
  std::atomic<int> m_wrongProtocol{0};
};
