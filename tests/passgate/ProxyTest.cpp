// Request bytes and reply judgement of the proxy handshakes; the handshakes over real sockets are in
// PassgateIntegrationTest.

#include "libs/passgate/ProxyHttp.h"
#include "libs/passgate/ProxySock4.h"
#include "libs/passgate/ProxySock5.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const uint8_t* Bytes(const std::string& s)
{
  return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace

TEST(ProxySock4, RequestAndReplies)
{
  EXPECT_EQ(ProxySock4::BuildRequest(0x7F000001, 0x1F90), std::string("\x04\x01\x1F\x90\x7F\x00\x00\x01\x00", 9));
  const struct
  {
    const char* name;
    std::string reply;
    int result;
  } cases[] = {
    {"granted", std::string("\x00\x5A\x01\x02\x03\x04\x05\x06", 8), 2},
    {"refused", std::string("\x00\x5B\x00\x00\x00\x00\x00\x00", 8), -1},
    {"short", std::string("\x00\x5A", 2), 1},
    {"nine bytes", std::string("\x00\x5A\x00\x00\x00\x00\x00\x00\x00", 9), -1},
    {"bad version byte", std::string("\x04\x5A\x00\x00\x00\x00\x00\x00", 8), -1},
  };
  for (const auto& c : cases)
  {
    ProxySock4 proxy("127.0.0.1", 1080, "", "");
    EXPECT_EQ(proxy.OnHandshakeData(Bytes(c.reply), (int)c.reply.size()), c.result) << c.name;
  }
  ProxySock4 done("127.0.0.1", 1080, "", "");
  const std::string ok("\x00\x5A\x00\x00\x00\x00\x00\x00", 8);
  ASSERT_EQ(done.OnHandshakeData(Bytes(ok), 8), 2);
  EXPECT_EQ(done.OnHandshakeData(Bytes(ok), 8), 0);
}

TEST(ProxySock5, RequestBytes)
{
  EXPECT_EQ(ProxySock5::BuildGreeting(false), std::string("\x05\x01\x00", 3));
  EXPECT_EQ(ProxySock5::BuildGreeting(true), std::string("\x05\x01\x02", 3));
  std::string credentials;
  ASSERT_TRUE(ProxySock5::BuildCredentials("ab", "xyz", credentials));
  EXPECT_EQ(credentials, std::string("\x01\x02" "ab" "\x03" "xyz", 8));
  EXPECT_FALSE(ProxySock5::BuildCredentials(std::string(256, 'u'), "p", credentials));
  EXPECT_TRUE(ProxySock5::BuildCredentials(std::string(255, 'u'), std::string(255, 'p'), credentials));
  EXPECT_EQ(ProxySock5::BuildConnect(0xC0A80102, 443), std::string("\x05\x01\x00\x01\xC0\xA8\x01\x02\x01\xBB", 10));
}

TEST(ProxySock5, MethodRepliesThatNeedNoSend)
{
  const struct
  {
    const char* name;
    std::string reply;
    int result;
  } cases[] = {
    {"half a method reply", std::string("\x05", 1), 1},
    {"three bytes", std::string("\x05\x00\x00", 3), -1},
    {"wrong version", std::string("\x04\x00", 2), -1},
    {"no acceptable method", std::string("\x05\xFF", 2), -1},
  };
  for (const auto& c : cases)
  {
    ProxySock5 proxy("127.0.0.1", 1080, "", "");
    EXPECT_EQ(proxy.OnHandshakeData(Bytes(c.reply), (int)c.reply.size()), c.result) << c.name;
  }
}

TEST(ProxyHttp, RequestAndCredentialPadding)
{
  EXPECT_EQ(ProxyHttp::BuildRequest("10.1.2.3", 8000, "", ""),
            "CONNECT 10.1.2.3:8000 HTTP/1.1\r\nAccept: */*\r\nUser-Agent: Mozilla/4.0\r\nContent-Type: text/html\r\n"
            "Proxy-Connection: Keep-Alive\r\nContent-length: 0\r\n\r\n");
  const struct
  {
    std::string user, password;
    std::string base64;
  } cases[] = {
    {"ab", "c", "YWI6Yw=="},    // "ab:c": 4 bytes, two padding characters
    {"abc", "de", "YWJjOmRl"},  // 6 bytes, none
    {"ab", "cd", "YWI6Y2Q="},   // 5 bytes, one
  };
  for (const auto& c : cases)
  {
    const std::string request = ProxyHttp::BuildRequest("h", 1, c.user, c.password);
    EXPECT_NE(request.find("Proxy-Authorization:Basic " + c.base64 + "\r\n\r\n"), std::string::npos) << c.base64;
  }
  // A long joined text still gives one unbroken line.
  const std::string request = ProxyHttp::BuildRequest("h", 1, std::string(60, 'u'), std::string(60, 'p'));
  const size_t at = request.find("Proxy-Authorization:Basic ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = request.substr(at, request.find("\r\n", at) - at);
  EXPECT_EQ(line.size(), std::string("Proxy-Authorization:Basic ").size() + 164);
}

TEST(ProxyHttp, OnlyTheStatusLineDecides)
{
  const struct
  {
    const char* name;
    std::vector<std::string> parts;
    int result;
  } cases[] = {
    {"200 then empty line", {"HTTP/1.1 200 Connection established\r\n\r\n"}, 2},
    {"LF only", {"HTTP/1.0 200 OK\n\n"}, 2},
    {"407 with 200 further down", {"HTTP/1.1 407 Proxy Authentication Required\r\nX-Code: 200\r\n\r\n"}, -1},
    {"header block in two receives", {"HTTP/1.1 200 OK\r\nVia: x\r\n", "\r\n"}, 2},
    {"no empty line yet", {"HTTP/1.1 200 OK\r\n"}, 1},
  };
  for (const auto& c : cases)
  {
    ProxyHttp proxy("p", 3128, "", "");
    std::string held;
    int result = 0;
    for (const auto& part : c.parts)
    {
      held += part;
      result = proxy.OnHandshakeData(Bytes(held), (int)held.size());
    }
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// A SOCKS5 handshake past its sends: waiting for the credentials' answer (state 1) or the connect reply (2).
class Socks5At : public ProxySock5
{
public:
  explicit Socks5At(uint8_t state) : ProxySock5("127.0.0.1", 1080, "u", "p") { m_state = state; }
};

// After a refusal: whether only the target could not be reached through the proxy (the session then names the
// authentication server), or the proxy refused on its own (credentials, rules, a reply of another kind).
TEST(ProxyHandshakes, ARefusalTellsWhetherTheTargetOrTheProxyFailed)
{
  const struct
  {
    const char* name;
    std::unique_ptr<ProxyBase> proxy;
    std::vector<std::string> replies;  // one OnHandshakeData per entry, each with the bytes of its step
    bool targetRefused;
  } cases[] = {
    {"socks4 5B", std::make_unique<ProxySock4>("p", 1080, "", ""), {std::string("\x00\x5B\0\0\0\0\0\0", 8)}, true},
    {"socks4 5C identd", std::make_unique<ProxySock4>("p", 1080, "", ""), {std::string("\x00\x5C\0\0\0\0\0\0", 8)}, false},
    {"socks4 reply of another kind", std::make_unique<ProxySock4>("p", 1080, "", ""), {std::string("HTTP/1.1", 8)}, false},
    {"socks5 connection refused", std::make_unique<Socks5At>(2), {std::string("\x05\x05\x00\x01\0\0\0\0\0\0", 10)}, true},
    {"socks5 general failure", std::make_unique<Socks5At>(2), {std::string("\x05\x01\x00\x01\0\0\0\0\0\0", 10)}, true},
    {"socks5 host unreachable, closed before the address", std::make_unique<Socks5At>(2), {std::string("\x05\x04", 2)}, true},
    {"socks5 not allowed by its rules", std::make_unique<Socks5At>(2), {std::string("\x05\x02\x00\x01\0\0\0\0\0\0", 10)}, false},
    {"socks5 credentials refused", std::make_unique<Socks5At>(1), {std::string("\x01\x01", 2)}, false},
    {"socks5 no acceptable method", std::make_unique<ProxySock5>("127.0.0.1", 1080, "", ""), {std::string("\x05\xFF", 2)}, false},
    {"http 502", std::make_unique<ProxyHttp>("p", 3128, "", ""), {"HTTP/1.1 502 Bad Gateway\r\n\r\n"}, true},
    {"http 504", std::make_unique<ProxyHttp>("p", 3128, "", ""), {"HTTP/1.0 504 Gateway Timeout\r\n\r\n"}, true},
    {"http 407", std::make_unique<ProxyHttp>("p", 3128, "u", "p"), {"HTTP/1.1 407 Proxy Authentication Required\r\nX: 502\r\n\r\n"}, false},
    {"http 403", std::make_unique<ProxyHttp>("p", 3128, "", ""), {"HTTP/1.1 403 Forbidden\r\n\r\n"}, false},
  };
  for (const auto& c : cases)
  {
    int result = 0;
    for (const std::string& reply : c.replies)
      result = c.proxy->OnHandshakeData(Bytes(reply), (int)reply.size());
    EXPECT_EQ(result, -1) << c.name;
    EXPECT_EQ(c.proxy->TargetRefused(), c.targetRefused) << c.name;
  }
}
