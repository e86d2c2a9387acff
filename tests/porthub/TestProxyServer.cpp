/*
 * Plays a SOCKS4, SOCKS5 or HTTP CONNECT proxy on loopback, with optional login and refusal, and
 * keeps what the client asked for. CTestProxyServer accepts connections on its own io thread, and
 * each becomes a ProxyConnection that keeps itself alive through its pending handlers. Incoming
 * bytes gather in m_in and are parsed until a whole message is there; OpenTarget then resolves and
 * connects, Granted answers, and two pumps relay the data. Results go to the server object under
 * its mutex, so that test threads can read them.
 */
#include "tests/porthub/TestProxyServer.h"

#include "tests/porthub/LoopbackListen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <asio/connect.hpp>
#include <asio/write.hpp>

namespace {

// Each character adds 6 bits, and a byte is taken off the top whenever 8 or more are waiting. For
// "bWU6", b is 27 and W is 22, which makes 12 bits: 0x6D ('m') comes out and 4 bits stay. The
// whole gives "me:". Characters outside the alphabet, '=' among them, are skipped.
std::string DecodeBase64(const std::string& text)
{
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    // Bits already used are left to shift out at the top; the mask below keeps them from the
    // result.
    bits = (bits << 6) | (uint32_t)v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back((char)((bits >> count) & 0xFF));
    }
  }
  return out;
}

// One client of the proxy: the handshake, then the relay.
class ProxyConnection : public std::enable_shared_from_this<ProxyConnection>
{
public:
  ProxyConnection(CTestProxyServer& server, asio::ip::tcp::socket client)
      : m_server(server), m_client(std::move(client)), m_upstream(server.Io()), m_resolver(server.Io())
  {
  }

  // Not part of the constructor, because shared_from_this works only once a shared_ptr owns the
  // object.
  void Start() { ReadMore(); }

private:
  // Only SOCKS5 passes through the two middle stages; the other protocols go from kGreeting
  // straight to kRelay.
  enum Stage
  {
    kGreeting,     // SOCKS4 request, SOCKS5 greeting or HTTP request
    kSocks5Auth,   // SOCKS5 user/password
    kSocks5Request,
    kRelay
  };

  void ReadMore()
  {
    // The handler's copy of self keeps the connection alive while the read is pending. Once no
    // handler holds one, the object is gone.
    auto self = shared_from_this();
    m_client.async_read_some(asio::buffer(m_chunk), [self](const std::error_code& ec, size_t n) {
      if (ec) return self->Close();
      self->m_in.insert(self->m_in.end(), self->m_chunk.begin(), self->m_chunk.begin() + (long)n);
      // A message may arrive in pieces. The parsers consume nothing until it is complete and
      // otherwise come back to ReadMore, so each try starts again at its first byte.
      self->Parse();
    });
  }

  void Reply(std::string bytes, bool thenClose, bool thenReadMore)
  {
    auto self = shared_from_this();
    // Shared with the handler, since the bytes must outlive this call until the write has
    // finished.
    auto data = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(m_client, asio::buffer(*data), [self, data, thenClose, thenReadMore](const std::error_code& ec, size_t) {
      if (ec || thenClose) return self->Close();
      if (thenReadMore) {
        // A client may send its next message along with the last one. Those bytes are already in
        // m_in, and waiting for a read instead could wait for ever.
        if (self->m_in.empty()) self->ReadMore();
        else self->Parse();
      }
    });
  }

  void Consume(size_t n) { m_in.erase(m_in.begin(), m_in.begin() + (long)n); }

  // The first byte tells the protocol: 4 and 5 the SOCKS versions, 'C' an HTTP CONNECT.
  bool OfAnotherProtocol() const
  {
    // Only the first message is judged: the SOCKS5 login that follows starts with 1, not 5.
    if (m_stage != kGreeting || m_in.empty()) return false;
    switch (m_server.GetKind()) {
      case CTestProxyServer::kSocks4: return m_in[0] != 4;
      case CTestProxyServer::kSocks5: return m_in[0] != 5;
      case CTestProxyServer::kHttp: return m_in[0] != 'C';
    }
    return true;
  }

  void Parse()
  {
    if (OfAnotherProtocol()) {
      // Counted before the reply or the close, so a client that notices the end finds the count
      // already raised.
      m_server.CountWrongProtocol();
      if (m_server.GetKind() == CTestProxyServer::kHttp) return Reply("HTTP/1.1 400 Bad Request\r\n\r\n", true, false);
      return Close();
    }
    switch (m_server.GetKind()) {
      case CTestProxyServer::kSocks4: return ParseSocks4();
      case CTestProxyServer::kSocks5: return ParseSocks5();
      case CTestProxyServer::kHttp: return ParseHttp();
    }
  }

  // Finds a NUL at or after from; npos when there is none yet.
  size_t FindNul(size_t from) const
  {
    for (size_t i = from; i < m_in.size(); ++i)
      if (m_in[i] == 0) return i;
    return std::string::npos;
  }

  void ParseSocks4()
  {
    // 8 fixed bytes and at least the NUL that ends the user id.
    if (m_in.size() < 9) return ReadMore();
    if (m_in[0] != 4 || m_in[1] != 1) return Close();
    const size_t userEnd = FindNul(8);
    if (userEnd == std::string::npos) return ReadMore();
    // Ports are sent high byte first: 0x1F 0x90 is 31 * 256 + 144 = 8080.
    const uint16_t port = (uint16_t)(m_in[2] << 8 | m_in[3]);
    std::string host;
    size_t end = userEnd + 1;
    // An address 0.0.0.x with x not 0 is the SOCKS4a mark: the host name follows the user id and
    // has its own NUL.
    if (m_in[4] == 0 && m_in[5] == 0 && m_in[6] == 0 && m_in[7] != 0) {
      const size_t hostEnd = FindNul(userEnd + 1);
      if (hostEnd == std::string::npos) return ReadMore();
      host.assign((const char*)&m_in[userEnd + 1], hostEnd - userEnd - 1);
      end = hostEnd + 1;
    } else {
      host = std::to_string(m_in[4]) + "." + std::to_string(m_in[5]) + "." + std::to_string(m_in[6]) + "." +
             std::to_string(m_in[7]);
    }
    // Copied before Consume, which erases these bytes.
    m_record.user.assign((const char*)&m_in[8], userEnd - 8);
    Consume(end);
    OpenTarget(host, port);
  }

  void ParseSocks5()
  {
    if (m_stage == kGreeting) {
      // The second byte is the number of methods offered: 05 02 00 02 is a whole greeting of 4
      // bytes offering method 0 (no login) and method 2 (user and password).
      if (m_in.size() < 2 || m_in.size() < 2u + m_in[1]) return ReadMore();
      if (m_in[0] != 5) return Close();
      const bool offersNone = std::find(m_in.begin() + 2, m_in.begin() + 2 + m_in[1], 0) != m_in.begin() + 2 + m_in[1];
      const bool offersUser = std::find(m_in.begin() + 2, m_in.begin() + 2 + m_in[1], 2) != m_in.begin() + 2 + m_in[1];
      Consume(2u + m_in[1]);
      // The proxy's own setting decides the method. With a required user, "no login" is not
      // accepted even when it is offered as well.
      if (!m_server.RequiredUser().empty()) {
        if (!offersUser) return Reply(std::string("\x05\xFF", 2), true, false);
        m_stage = kSocks5Auth;
        return Reply(std::string("\x05\x02", 2), false, true);
      }
      if (!offersNone) return Reply(std::string("\x05\xFF", 2), true, false);
      m_stage = kSocks5Request;
      // The explicit length is needed because the reply contains a NUL, at which a plain C string
      // would end.
      return Reply(std::string("\x05\x00", 2), false, true);
    }
    if (m_stage == kSocks5Auth) {
      if (m_in.size() < 2) return ReadMore();
      const size_t ulen = m_in[1];
      // Version, user length, user, password length, password. For "user1" and "right" the
      // password length is at index 7 and the message takes 3 + 5 + 5 = 13 bytes.
      if (m_in.size() < 3 + ulen) return ReadMore();
      const size_t plen = m_in[2 + ulen];
      if (m_in.size() < 3 + ulen + plen) return ReadMore();
      if (m_in[0] != 1) return Close();
      m_record.user.assign((const char*)&m_in[2], ulen);
      m_record.password.assign((const char*)&m_in[3 + ulen], plen);
      Consume(3 + ulen + plen);
      // Stored before the check, so that a test can also read a login that is turned down.
      m_server.Remember(m_record);
      if (m_record.user != m_server.RequiredUser() || m_record.password != m_server.RequiredPassword())
        return Reply(std::string("\x01\x01", 2), true, false);
      m_stage = kSocks5Request;
      return Reply(std::string("\x01\x00", 2), false, true);
    }
    // VER CMD RSV ATYP address port
    if (m_in.size() < 5) return ReadMore();
    if (m_in[0] != 5 || m_in[1] != 1) return Close();
    std::string host;
    size_t end = 0;
    if (m_in[3] == 1) {
      end = 4 + 4 + 2;
      if (m_in.size() < end) return ReadMore();
      host = std::to_string(m_in[4]) + "." + std::to_string(m_in[5]) + "." + std::to_string(m_in[6]) + "." +
             std::to_string(m_in[7]);
    } else if (m_in[3] == 3) {
      // The name is preceded by its length. "localhost" gives 4 + 1 + 9 + 2 = 16 bytes, with the
      // port in bytes 14 and 15.
      end = 4 + 1 + m_in[4] + 2;
      if (m_in.size() < end) return ReadMore();
      host.assign((const char*)&m_in[5], m_in[4]);
    } else {
      return Close();
    }
    const uint16_t port = (uint16_t)(m_in[end - 2] << 8 | m_in[end - 1]);
    Consume(end);
    OpenTarget(host, port);
  }

  void ParseHttp()
  {
    static const char kEnd[] = "\r\n\r\n";
    auto it = std::search(m_in.begin(), m_in.end(), kEnd, kEnd + 4);
    if (it == m_in.end()) return ReadMore();
    const std::string head(m_in.begin(), it);
    // Takes the head and its blank line only; bytes behind it stay in m_in and are passed on once
    // the tunnel is open.
    Consume((size_t)(it - m_in.begin()) + 4);
    if (head.compare(0, 8, "CONNECT ") != 0) return Reply("HTTP/1.1 405 Method Not Allowed\r\n\r\n", true, false);
    const size_t targetEnd = head.find(' ', 8);
    const std::string target = head.substr(8, targetEnd - 8);
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos) return Reply("HTTP/1.1 400 Bad Request\r\n\r\n", true, false);
    // "Proxy-Authorization:" with optional blanks around "Basic" (the authentication client writes none
    // after the colon, the socket library one).
    const std::string auth = "Proxy-Authorization:";
    const size_t at = head.find(auth);
    if (at != std::string::npos) {
      // When this is the last header, no line end follows in head and find gives npos; the count
      // below is then too large and substr stops at the end.
      const size_t lineEnd = head.find("\r\n", at);
      std::string value = head.substr(at + auth.size(), lineEnd - at - auth.size());
      value.erase(0, value.find_first_not_of(' '));
      if (value.compare(0, 6, "Basic ") == 0) {
        const std::string decoded = DecodeBase64(value.substr(6));
        // The first colon divides the two, so a password may contain colons. Without one, all of
        // it is the user and the password is empty.
        const size_t sep = decoded.find(':');
        m_record.user = decoded.substr(0, sep);
        m_record.password = sep == std::string::npos ? std::string() : decoded.substr(sep + 1);
      }
    }
    if (!m_server.RequiredUser().empty() &&
        (m_record.user != m_server.RequiredUser() || m_record.password != m_server.RequiredPassword())) {
      // OpenTarget is not reached on this path, so the target has to be recorded here.
      m_record.target = target;
      m_server.Remember(m_record);
      return Reply("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", true, false);
    }
    OpenTarget(target.substr(0, colon), (uint16_t)std::stoi(target.substr(colon + 1)));
  }

  // Answers with the failure reply of the protocol in use, then closes. The SOCKS replies are
  // mostly NULs and need their explicit lengths.
  void Refuse()
  {
    switch (m_server.GetKind()) {
      case CTestProxyServer::kSocks4: return Reply(std::string("\x00\x5B\0\0\0\0\0\0", 8), true, false);
      case CTestProxyServer::kSocks5: return Reply(std::string("\x05\x05\x00\x01\0\0\0\0\0\0", 10), true, false);
      case CTestProxyServer::kHttp: return Reply("HTTP/1.1 502 Bad Gateway\r\n\r\n", true, false);
    }
  }

  void OpenTarget(const std::string& host, uint16_t port)
  {
    m_record.target = host + ":" + std::to_string(port);
    // Stored before refusing or connecting, so that the target asked for can be read in either
    // case.
    m_server.Remember(m_record);
    if (m_server.IsRefusing()) return Refuse();
    // An alias changes only where the proxy connects; the record keeps the target the client
    // named.
    const std::string actual = m_server.ActualTarget(m_record.target);
    const size_t colon = actual.rfind(':');
    auto self = shared_from_this();
    m_resolver.async_resolve(actual.substr(0, colon), actual.substr(colon + 1), [self](const std::error_code& ec,
                                                                asio::ip::tcp::resolver::results_type results) {
      // Loopback only: the tests never reach beyond this machine.
      if (ec || results.empty() || !results.begin()->endpoint().address().is_loopback()) return self->Refuse();
      asio::async_connect(self->m_upstream, results, [self](const std::error_code& ec, const asio::ip::tcp::endpoint&) {
        if (ec) return self->Refuse();
        self->Granted();
      });
    });
  }

  void Granted()
  {
    std::string answer;
    switch (m_server.GetKind()) {
      case CTestProxyServer::kSocks4: answer.assign("\x00\x5A\0\0\0\0\0\0", 8); break;
      case CTestProxyServer::kSocks5: answer.assign("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x00", 10); break;
      case CTestProxyServer::kHttp: answer = "HTTP/1.1 200 Connection established\r\n\r\n"; break;
    }
    // Counted before the answer is sent, so a test that sees its client connected can read the
    // count at once.
    m_server.CountTunnel(m_record.target);
    m_stage = kRelay;
    auto self = shared_from_this();
    auto data = std::make_shared<std::string>(std::move(answer));
    asio::async_write(m_client, asio::buffer(*data), [self, data](const std::error_code& ec, size_t) {
      if (ec) return self->Close();
      // Whatever the client sent after its request goes on to the target.
      auto early = std::make_shared<std::vector<uint8_t>>(std::move(self->m_in));
      // The pumps start only when these early bytes are written, otherwise later data could
      // overtake them on the way to the target.
      asio::async_write(self->m_upstream, asio::buffer(*early), [self, early](const std::error_code& ec, size_t) {
        if (ec) return self->Close();
        self->Pump(self->m_client, self->m_upstream, self->m_up);
        self->Pump(self->m_upstream, self->m_client, self->m_down);
      });
    });
  }

  // Copies one direction. The next read waits until the last one is fully written, so the buffer
  // is free again and a slow receiver holds back the sender. The references point into this
  // object, which self keeps alive. An end or error on either side closes both sockets.
  void Pump(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, std::array<uint8_t, 16384>& buf)
  {
    auto self = shared_from_this();
    from.async_read_some(asio::buffer(buf), [self, &from, &to, &buf](const std::error_code& ec, size_t n) {
      if (ec) return self->Close();
      asio::async_write(to, asio::buffer(buf.data(), n), [self, &from, &to, &buf](const std::error_code& ec, size_t) {
        if (ec) return self->Close();
        self->Pump(from, to, buf);
      });
    });
  }

  // May run more than once, as closing makes the other pending operations fail and their handlers
  // call it again. The error code overload keeps that from throwing.
  void Close()
  {
    std::error_code ignored;
    m_client.close(ignored);
    m_upstream.close(ignored);
  }

  CTestProxyServer& m_server;
  asio::ip::tcp::socket m_client;
  asio::ip::tcp::socket m_upstream;
  asio::ip::tcp::resolver m_resolver;
  std::array<uint8_t, 4096> m_chunk{};
  // Received but not yet consumed bytes.
  std::vector<uint8_t> m_in;
  std::array<uint8_t, 16384> m_up{};
  std::array<uint8_t, 16384> m_down{};
  Stage m_stage = kGreeting;
  // Filled in as the handshake goes on: the login first, then the target.
  CTestProxyServer::Record m_record;
};

}  // namespace

CTestProxyServer::CTestProxyServer(Kind kind, std::string user, std::string password)
    : m_kind(kind), m_user(std::move(user)), m_password(std::move(password)), m_acceptor(m_io)
{
  m_port = ListenOnLoopback(m_acceptor);
  // The first accept is queued before the thread starts, so that run() has work and does not
  // return at once.
  Accept();
  m_thread = std::thread([this] { m_io.run(); });
}

CTestProxyServer::~CTestProxyServer()
{
  m_io.stop();
  if (m_thread.joinable()) m_thread.join();
}

void CTestProxyServer::Accept()
{
  m_acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    std::make_shared<ProxyConnection>(*this, std::move(socket))->Start();
    Accept();
  });
}

void CTestProxyServer::Remember(const Record& record)
{
  // Replaces the whole record, so the getters show the latest handshake step of whichever
  // connection reported last.
  std::lock_guard<std::mutex> guard(m_mutex);
  m_last = record;
}

std::string CTestProxyServer::GetLastUser() const
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last.user;
}

std::string CTestProxyServer::GetLastPassword() const
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last.password;
}

void CTestProxyServer::SetTargetAlias(const std::string& target, const std::string& actual)
{
  std::lock_guard<std::mutex> guard(m_mutex);
  m_aliases.emplace_back(target, actual);
}

std::string CTestProxyServer::ActualTarget(const std::string& target) const
{
  std::lock_guard<std::mutex> guard(m_mutex);
  // Searched in the order added: the first alias for a target wins, and a target without one is
  // returned as it is.
  for (const auto& [asked, actual] : m_aliases)
    if (asked == target) return actual;
  return target;
}

std::string CTestProxyServer::GetLastTarget() const
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_last.target;
}

void CTestProxyServer::CountTunnel(const std::string& target)
{
  // The list and the count change under one lock, so they stay in step.
  std::lock_guard<std::mutex> guard(m_mutex);
  m_targets.push_back(target);
  ++m_tunnels;
}

std::vector<std::string> CTestProxyServer::GetTunnelTargets() const
{
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_targets;
}
