#include "tests/passgate/TestProxy.h"

#include "libs/passgate/public/base64.h"

#include <chrono>

class CTestProxy::Session : public std::enable_shared_from_this<Session>
{
public:
  Session(CTestProxy& proxy, asio::ip::tcp::socket socket)
    : m_proxy(proxy), m_client(std::move(socket)), m_target(proxy.m_io)
  {
  }
  ~Session() { m_proxy.ConnectionEnded(); }

  void Start() { Need(m_proxy.m_options.Kind == Http ? 0 : 2); }

  // After a refusal: waits until the client has given up and closed, so that "connection ended" means
  // the client is done.
  void CloseAfterClient()
  {
    auto self = shared_from_this();
    m_client.async_read_some(asio::buffer(m_chunk), [this, self](const asio::error_code& ec, size_t) {
      if (ec)
        return Close();
      CloseAfterClient();
    });
  }

  void Close()
  {
    asio::error_code ignored;
    m_client.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_client.close(ignored);
    m_target.close(ignored);
  }

private:
  // Reads until the handshake buffer holds at least n bytes (0: until an empty line for HTTP).
  void Need(size_t n)
  {
    if (Enough(n))
      return Step();
    auto self = shared_from_this();
    m_client.async_read_some(asio::buffer(m_chunk), [this, self, n](const asio::error_code& ec, size_t got) {
      if (ec)
        return;
      m_buffer.append(m_chunk, got);
      Need(n);
    });
  }

  bool Enough(size_t n) const
  {
    // An HTTP request is judged at its end, or at once when its first byte shows another protocol.
    if (n == 0)
      return m_buffer.find("\r\n\r\n") != std::string::npos || (!m_buffer.empty() && m_buffer[0] != 'C');
    return m_buffer.size() >= n;
  }

  void Reply(const std::string& bytes, std::function<void()> then)
  {
    auto self = shared_from_this();
    auto data = std::make_shared<std::string>(bytes);
    if (m_proxy.m_options.SplitReplies && data->size() > 1)
    {
      auto first = std::make_shared<std::string>(data->substr(0, 1));
      auto rest = std::make_shared<std::string>(data->substr(1));
      asio::async_write(m_client, asio::buffer(*first), [this, self, first, rest, then](const asio::error_code& ec, size_t) {
        if (ec)
          return;
        // A pause between the parts makes the client see two receives.
        auto timer = std::make_shared<asio::steady_timer>(m_proxy.m_io, std::chrono::milliseconds(30));
        timer->async_wait([this, self, timer, rest, then](const asio::error_code&) {
          asio::async_write(m_client, asio::buffer(*rest), [self, rest, then](const asio::error_code& ec, size_t) {
            if (!ec && then)
              then();
          });
        });
      });
      return;
    }
    asio::async_write(m_client, asio::buffer(*data), [self, data, then](const asio::error_code& ec, size_t) {
      if (!ec && then)
        then();
    });
  }

  void Step()
  {
    const Options& o = m_proxy.m_options;
    switch (o.Kind)
    {
    case Socks4: return Socks4Request();
    case Socks5: return Socks5Step();
    case Http: return HttpRequest();
    }
  }

  void Socks4Request()
  {
    if (!m_buffer.empty() && m_buffer[0] != 4)
      return WrongProtocol();
    if (m_buffer.size() < 9)
      return Need(9);
    m_proxy.Record(m_buffer);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(m_buffer.data());
    if (p[0] != 4 || p[1] != 1)
      return WrongProtocol();
    const uint16_t port = (uint16_t)((p[2] << 8) | p[3]);
    const uint32_t address = ((uint32_t)p[4] << 24) | ((uint32_t)p[5] << 16) | ((uint32_t)p[6] << 8) | p[7];
    m_buffer.clear();
    if (m_proxy.m_options.Refuse)
      return Reply(std::string("\x00\x5B\x00\x00\x00\x00\x00\x00", 8), [this] { CloseAfterClient(); });
    ConnectTarget(address, port, std::string("\x00\x5A\x00\x00\x00\x00\x00\x00", 8));
  }

  void Socks5Step()
  {
    const Options& o = m_proxy.m_options;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(m_buffer.data());
    if (m_stage == 0)
    {
      if (!m_buffer.empty() && m_buffer[0] != 5)
        return WrongProtocol();
      if (m_buffer.size() < 2 || m_buffer.size() < 2u + p[1])
        return Need(m_buffer.size() < 2 ? 2 : 2u + p[1]);
      m_proxy.Record(m_buffer);
      m_buffer.clear();
      const bool auth = !o.User.empty() && !o.SelectNoAuth;
      m_stage = auth ? 1 : 2;
      return Reply(std::string("\x05", 1) + (char)(auth ? 0x02 : 0x00), [this] { Need(2); });
    }
    if (m_stage == 1)
    {
      // 01, ulen, user, plen, password
      if (m_buffer.size() < 2 || m_buffer.size() < 3u + p[1] || m_buffer.size() < 3u + p[1] + p[2 + p[1]])
        return Need(m_buffer.size() + 1);
      m_proxy.Record(m_buffer);
      const std::string user = m_buffer.substr(2, p[1]);
      const std::string password = m_buffer.substr(3 + p[1], p[2 + p[1]]);
      m_buffer.clear();
      const bool ok = user == o.User && password == o.Password;
      m_stage = 2;
      return Reply(std::string("\x01", 1) + (char)(ok ? 0x00 : 0x01), [this, ok] {
        if (ok)
          Need(10);
        else
          CloseAfterClient();
      });
    }
    if (m_buffer.size() < 10)
      return Need(10);
    m_proxy.Record(m_buffer);
    const uint32_t address = ((uint32_t)p[4] << 24) | ((uint32_t)p[5] << 16) | ((uint32_t)p[6] << 8) | p[7];
    const uint16_t port = (uint16_t)((p[8] << 8) | p[9]);
    m_buffer.clear();
    if (o.Refuse)
      return Reply(std::string("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10), [this] { CloseAfterClient(); });
    ConnectTarget(address, port, std::string("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
  }

  void HttpRequest()
  {
    const Options& o = m_proxy.m_options;
    const size_t end = m_buffer.find("\r\n\r\n");
    const std::string head = end == std::string::npos ? m_buffer : m_buffer.substr(0, end + 4);
    m_proxy.Record(head);
    if (head.compare(0, 8, "CONNECT ") != 0 || end == std::string::npos)
      return WrongProtocol();
    m_buffer.erase(0, end + 4);
    // CONNECT host:port HTTP/1.1
    const size_t space = head.find(' ');
    const size_t colon = head.find(':', space);
    const size_t space2 = head.find(' ', colon);
    const std::string host = head.substr(space + 1, colon - space - 1);
    const uint16_t port = (uint16_t)std::stoi(head.substr(colon + 1, space2 - colon - 1));
    bool authorised = o.User.empty();
    if (!authorised)
    {
      const std::string expected =
        "Proxy-Authorization:Basic " + passgate::Base64EncodeText(o.User + ":" + o.Password) + "\r\n";
      authorised = head.find(expected) != std::string::npos;
    }
    if (o.Refuse || !authorised)
      return Reply("HTTP/1.1 407 Proxy Authentication Required\r\nX-Note: 200\r\n\r\n", [this] { CloseAfterClient(); });
    asio::error_code ec;
    const auto address = asio::ip::make_address_v4(host == "localhost" ? "127.0.0.1" : host, ec);
    ConnectTarget(ec ? 0 : address.to_uint(), port, o.HttpStatus + "\r\n" + o.HttpExtraHeaders + "\r\n");
  }

  // A client of another protocol: dropped, as a real proxy of this kind does.
  void WrongProtocol()
  {
    ++m_proxy.m_wrongProtocol;
    Close();
  }

  void ConnectTarget(uint32_t address, uint16_t port, const std::string& success)
  {
    auto self = shared_from_this();
    m_target.async_connect(asio::ip::tcp::endpoint(asio::ip::address_v4(address), port),
                           [this, self, success](const asio::error_code& ec) {
                             if (ec)
                               return Close();
                             ++m_proxy.m_tunnels;
                             Reply(success, [this] {
                               Relay(m_client, m_target, m_up);
                               Relay(m_target, m_client, m_down);
                             });
                           });
  }

  void Relay(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, char* buffer)
  {
    auto self = shared_from_this();
    from.async_read_some(asio::buffer(buffer, 4096), [this, self, &from, &to, buffer](const asio::error_code& ec,
                                                                                         size_t n) {
      if (ec)
        return Close();
      asio::async_write(to, asio::buffer(buffer, n), [this, self, &from, &to, buffer](const asio::error_code& ec,
                                                                                         size_t) {
        if (ec)
          return Close();
        Relay(from, to, buffer);
      });
    });
  }

  CTestProxy& m_proxy;
  asio::ip::tcp::socket m_client;
  asio::ip::tcp::socket m_target;
  std::string m_buffer;
  char m_chunk[4096];
  char m_up[4096];
  char m_down[4096];
  int m_stage = 0;
};

CTestProxy::CTestProxy(const Options& options) : m_options(options), m_acceptor(m_io)
{
  const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
  m_acceptor.open(at.protocol());
  m_acceptor.bind(at);
  m_acceptor.listen();
  m_port = m_acceptor.local_endpoint().port();
  Accept();
  m_thread = std::thread([this] { m_io.run(); });
}

CTestProxy::~CTestProxy()
{
  // Closing everything lets the io thread run out of work and end.
  asio::post(m_io, [this] {
    asio::error_code ignored;
    m_acceptor.close(ignored);
    for (auto& weak : m_sessions)
    {
      if (auto session = weak.lock())
        session->Close();
    }
  });
  m_thread.join();
}

void CTestProxy::Accept()
{
  m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec)
      return;
    auto session = std::make_shared<Session>(*this, std::move(socket));
    m_sessions.push_back(session);
    session->Start();
    Accept();
  });
}

void CTestProxy::Record(const std::string& bytes)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_received.push_back(bytes);
}

std::vector<std::string> CTestProxy::Received()
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_received;
}

void CTestProxy::ConnectionEnded()
{
  std::lock_guard<std::mutex> guard(m_lock);
  ++m_ended;
  m_changed.notify_all();
}

bool CTestProxy::WaitConnectionEnded()
{
  std::unique_lock<std::mutex> guard(m_lock);
  const bool ok = m_changed.wait_for(guard, std::chrono::seconds(20), [this] { return m_ended > m_endedSeen; });
  m_endedSeen = m_ended;
  return ok;
}
