#pragma once
// CPgCutProxy: a loopback relay between the recorder and the test cluster that can lose the answer of a
// commit. Armed, it reads the server's messages, and when a transaction that wrote ends (a CommandComplete of
// "COMMIT" or "INSERT …" followed by ReadyForQuery in the idle state), it drops those answers and closes both
// sides: the server has committed, the client only sees its link die. Everything else passes unchanged.
//
// The server's stream is read as the wire protocol's typed messages; the single-byte answers to the client's
// encryption requests (SSLRequest, GSSENCRequest) before its startup message are passed through as they are.
//
// Threads: the relay runs on its own thread; Arm, CutCount and the destructor from the test's thread.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CPgCutProxy
{
public:
  explicit CPgCutProxy(uint16_t serverPort) : m_ServerPort(serverPort)
  {
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof(a);
    if (m_Listen < 0 || ::bind(m_Listen, (sockaddr*)&a, sizeof(a)) != 0 || ::listen(m_Listen, 16) != 0 ||
        ::getsockname(m_Listen, (sockaddr*)&a, &length) != 0)
      return;
    m_Port = ntohs(a.sin_port);
    if (::pipe2(m_Wake, O_CLOEXEC) != 0) return;
    m_Thread = std::thread([this] { Run(); });
  }
  ~CPgCutProxy()
  {
    m_bQuit = true;
    if (m_Wake[1] >= 0 && ::write(m_Wake[1], "x", 1) < 0) {
    }
    if (m_Thread.joinable()) m_Thread.join();
    for (auto& link : m_Links) link->CloseBoth();
    for (int fd : m_Orphans) ::close(fd);
    for (int fd : {m_Listen, m_Wake[0], m_Wake[1]})
      if (fd >= 0) ::close(fd);
  }
  CPgCutProxy(const CPgCutProxy&) = delete;
  CPgCutProxy& operator=(const CPgCutProxy&) = delete;

  uint16_t Port() const { return m_Port; }
  // The next written transaction's answer is lost.
  void Arm() { m_bArmed = true; }
  // The next commit never reaches the server.
  void ArmRequest() { m_bArmedRequest = true; }
  int CutCount() const { return m_iCuts.load(); }

private:
  struct T_Link
  {
    int client = -1, server = -1;
    std::string fromServer;      // bytes of the server not yet relayed (an incomplete message, or held ones)
    std::string held;            // whole messages held since a writing CommandComplete, until ReadyForQuery
    std::string fromClient;      // the client's bytes not yet relayed (an incomplete message)
    bool clientStarted = false;  // the startup message was seen: the client's stream is typed from here
    int singleByteAnswers = 0;   // encryption requests whose one-byte answer is still to come
    void CloseBoth()
    {
      if (client >= 0) ::close(client);
      if (server >= 0) ::close(server);
      client = server = -1;
    }
  };

  static sockaddr_in Loopback(uint16_t port)
  {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
  }
  static uint32_t Be32(const char* p)
  {
    return ((uint32_t)(uint8_t)p[0] << 24) | ((uint32_t)(uint8_t)p[1] << 16) | ((uint32_t)(uint8_t)p[2] << 8) |
           (uint32_t)(uint8_t)p[3];
  }
  static bool SendAll(int fd, const char* data, size_t size)
  {
    while (size > 0) {
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= (size_t)n;
    }
    return true;
  }

  void Run()
  {
    for (;;) {
      std::vector<pollfd> fds = {{m_Wake[0], POLLIN, 0}, {m_Listen, POLLIN, 0}};
      for (auto& link : m_Links) {
        fds.push_back({link->client, POLLIN, 0});
        fds.push_back({link->server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (m_bQuit) return;
      const size_t polled = m_Links.size();
      for (size_t i = 0; i < polled; ++i) {
        T_Link& link = *m_Links[i];
        const short fromClient = fds[2 + 2 * i].revents, fromServer = fds[3 + 2 * i].revents;
        bool open = true;
        if (fromClient & (POLLIN | POLLHUP | POLLERR)) open = Relay(link, link.client);
        if (open && (fromServer & (POLLIN | POLLHUP | POLLERR))) open = Relay(link, link.server);
        if (!open) link.CloseBoth();
      }
      if (fds[1].revents & POLLIN) Accept();
      std::erase_if(m_Links, [](const std::unique_ptr<T_Link>& link) { return link->client < 0; });
    }
  }

  void Accept()
  {
    const int client = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = Loopback(m_ServerPort);
    if (server < 0 || ::connect(server, (const sockaddr*)&a, sizeof(a)) != 0) {
      ::close(client);
      if (server >= 0) ::close(server);
      return;
    }
    auto link = std::make_unique<T_Link>();
    link->client = client;
    link->server = server;
    m_Links.push_back(std::move(link));
  }

  // Reads what arrived on one side and relays it; false when the link ends.
  bool Relay(T_Link& link, int from)
  {
    char buffer[16384];
    const ssize_t n = ::recv(from, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    if (from == link.client) {
      link.fromClient.append(buffer, (size_t)n);
      return RelayClientMessages(link);
    }
    link.fromServer.append(buffer, (size_t)n);
    return RelayServerMessages(link);
  }

  bool RelayClientMessages(T_Link& link)
  {
    std::string out;
    for (;;) {
      if (!link.clientStarted) {
        // Untyped: length, then the request code or protocol version.
        if (link.fromClient.size() < 8) break;
        const uint32_t length = Be32(link.fromClient.data());
        if (length < 8 || link.fromClient.size() < length) break;
        const uint32_t code = Be32(link.fromClient.data() + 4);
        if (code == 80877103u || code == 80877104u) ++link.singleByteAnswers;  // SSLRequest, GSSENCRequest
        else link.clientStarted = true;
        out += link.fromClient.substr(0, length);
        link.fromClient.erase(0, length);
        continue;
      }
      if (link.fromClient.size() < 5) break;
      const size_t size = 1 + (size_t)Be32(link.fromClient.data() + 1);
      if (link.fromClient.size() < size) break;
      if (m_bArmedRequest && link.fromClient[0] == 'Q' && link.fromClient.compare(5, 6, "COMMIT") == 0) {
        m_bArmedRequest = false;
        ++m_iCuts;
        SendAll(link.server, out.data(), out.size());
        // The server's side stays open until the proxy ends.
        m_Orphans.push_back(link.server);
        link.server = -1;
        return false;
      }
      out += link.fromClient.substr(0, size);
      link.fromClient.erase(0, size);
    }
    return out.empty() || SendAll(link.server, out.data(), out.size());
  }

  bool RelayServerMessages(T_Link& link)
  {
    std::string out;
    for (;;) {
      if (link.singleByteAnswers > 0 && !link.fromServer.empty()) {
        --link.singleByteAnswers;
        out += link.fromServer[0];
        link.fromServer.erase(0, 1);
        continue;
      }
      if (link.fromServer.size() < 5) break;
      const uint32_t length = Be32(link.fromServer.data() + 1);
      if (link.fromServer.size() < 1 + (size_t)length) break;
      const std::string message = link.fromServer.substr(0, 1 + (size_t)length);
      link.fromServer.erase(0, 1 + (size_t)length);
      const char type = message[0];
      const std::string body = message.substr(5);
      if (type == 'C' && m_bArmed && (body.rfind("COMMIT", 0) == 0 || body.rfind("INSERT", 0) == 0)) {
        link.held += message;
        continue;
      }
      if (!link.held.empty()) {
        if (type == 'Z' && !body.empty() && body[0] == 'I') {
          // The written transaction is committed on the server: its answer is lost with the link.
          m_bArmed = false;
          ++m_iCuts;
          SendAll(link.client, out.data(), out.size());
          return false;
        }
        link.held += message;
        if (type == 'Z') {
          out += link.held;
          link.held.clear();
        }
        continue;
      }
      out += message;
    }
    return out.empty() || SendAll(link.client, out.data(), out.size());
  }

  uint16_t m_ServerPort;
  uint16_t m_Port = 0;
  int m_Listen = -1;
  int m_Wake[2] = {-1, -1};
  std::thread m_Thread;
  std::vector<std::unique_ptr<T_Link>> m_Links;  // the relay thread's
  std::vector<int> m_Orphans;                     // servers' sides of links whose client side was closed
  std::atomic<bool> m_bArmed{false};
  std::atomic<bool> m_bArmedRequest{false};
  std::atomic<bool> m_bQuit{false};
  std::atomic<int> m_iCuts{0};
};
