#include "libs/porthub/ProxyHandshake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
  std::string s;
  for (int v : values) s.push_back((char)v);
  return s;
}

CProxyHandshake::Result Feed(CProxyHandshake& h, const std::string& bytes, size_t& consumed, std::string& reply)
{
  return h.OnData((const uint8_t*)bytes.data(), bytes.size(), consumed, reply);
}

}  // namespace

TEST(ProxyHandshakeTest, FirstRequestOfEveryKind)
{
  struct Case
  {
    long type;
    std::string host;
    uint16_t port;
    CString user, password;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {CProxyInfo::kSocks4, "127.0.0.1", 0x1F90, L"", L"", Bytes({4, 1, 0x1F, 0x90, 127, 0, 0, 1, 0})},
      {CProxyInfo::kSocks4, "127.0.0.1", 80, L"ab", L"x", Bytes({4, 1, 0, 80, 127, 0, 0, 1, 'a', 'b', 0})},
      {CProxyInfo::kSocks4, "localhost", 80, L"", L"",
       Bytes({4, 1, 0, 80, 0, 0, 0, 1, 0}) + "localhost" + std::string(1, '\0')},
      {CProxyInfo::kSocks5, "127.0.0.1", 80, L"", L"", Bytes({5, 1, 0})},
      {CProxyInfo::kSocks5, "127.0.0.1", 80, L"u", L"p", Bytes({5, 2, 0, 2})},
      {CProxyInfo::kHttp, "10.0.0.1", 443, L"", L"",
       "CONNECT 10.0.0.1:443 HTTP/1.1\r\nHost: 10.0.0.1:443\r\nProxy-Connection: Keep-Alive\r\n\r\n"},
      {CProxyInfo::kHttp, "h", 1, L"Aladdin", L"open sesame",
       "CONNECT h:1 HTTP/1.1\r\nHost: h:1\r\nProxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
       "Proxy-Connection: Keep-Alive\r\n\r\n"},
      {0, "127.0.0.1", 80, L"", L"", ""},
      {4, "127.0.0.1", 80, L"", L"", ""},
  };
  for (const Case& c : cases) {
    CProxyHandshake h(c.type, c.host, c.port, c.user, c.password);
    EXPECT_EQ(h.Start(), c.expected) << "type " << c.type << " host " << c.host;
  }
}

TEST(ProxyHandshakeTest, Base64)
{
  EXPECT_EQ(EncodeProxyBase64(""), "");
  EXPECT_EQ(EncodeProxyBase64("f"), "Zg==");
  EXPECT_EQ(EncodeProxyBase64("fo"), "Zm8=");
  EXPECT_EQ(EncodeProxyBase64("foo"), "Zm9v");
  EXPECT_EQ(EncodeProxyBase64("\xff\xfe"), "//4=");
}

TEST(ProxyHandshakeTest, Socks4Replies)
{
  struct Case
  {
    std::string reply;
    CProxyHandshake::Result result;
  };
  const std::vector<Case> cases = {
      {Bytes({0, 90, 0, 0, 0, 0, 0}), CProxyHandshake::kNeedMore},
      {Bytes({0, 90, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kDone},
      {Bytes({0, 91, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kFailed},
      {Bytes({4, 90, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kFailed},
  };
  for (const Case& c : cases) {
    CProxyHandshake h(CProxyInfo::kSocks4, "127.0.0.1", 80, L"", L"");
    h.Start();
    size_t consumed = 0;
    std::string reply;
    EXPECT_EQ(Feed(h, c.reply, consumed, reply), c.result);
  }
}

TEST(ProxyHandshakeTest, Socks5WithPasswordInPieces)
{
  CProxyHandshake h(CProxyInfo::kSocks5, "localhost", 8080, L"user", L"pw");
  ASSERT_EQ(h.Start(), Bytes({5, 2, 0, 2}));
  size_t consumed = 0;
  std::string reply;
  // The method reply arrives in two parts.
  EXPECT_EQ(Feed(h, Bytes({5}), consumed, reply), CProxyHandshake::kNeedMore);
  ASSERT_EQ(Feed(h, Bytes({5, 2}), consumed, reply), CProxyHandshake::kSend);
  EXPECT_EQ(consumed, 2u);
  EXPECT_EQ(reply, Bytes({1, 4}) + "user" + Bytes({2}) + "pw");
  ASSERT_EQ(Feed(h, Bytes({1, 0}), consumed, reply), CProxyHandshake::kSend);
  EXPECT_EQ(reply, Bytes({5, 1, 0, 3, 9}) + "localhost" + Bytes({0x1F, 0x90}));
  // A bound address given as a name: 4 + 1 + 3 + 2 bytes; what follows is the server's.
  const std::string answer = Bytes({5, 0, 0, 3, 3, 'a', 'b', 'c', 0, 1}) + "XY";
  EXPECT_EQ(Feed(h, answer.substr(0, 9), consumed, reply), CProxyHandshake::kNeedMore);
  EXPECT_EQ(Feed(h, answer, consumed, reply), CProxyHandshake::kDone);
  EXPECT_EQ(consumed, 10u);
}

TEST(ProxyHandshakeTest, Socks5Refusals)
{
  struct Case
  {
    const wchar_t* user;
    std::string methodReply;
    std::string secondReply;  // empty: the method reply already decides
    CProxyHandshake::Result last;
  };
  const std::vector<Case> cases = {
      {L"", Bytes({5, 0xFF}), "", CProxyHandshake::kFailed},
      {L"", Bytes({5, 2}), "", CProxyHandshake::kFailed},                       // a method not offered
      {L"u", Bytes({5, 2}), Bytes({1, 1}), CProxyHandshake::kFailed},           // wrong password
      {L"u", Bytes({5, 0}), Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kFailed},  // refused
      {L"", Bytes({5, 0}), Bytes({5, 0, 0, 1, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kDone},
      {L"", Bytes({5, 0}), Bytes({5, 0, 0, 4}) + std::string(16, '\0') + Bytes({0, 0}), CProxyHandshake::kDone},
      {L"", Bytes({5, 0}), Bytes({5, 0, 0, 7, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kFailed},
  };
  for (const Case& c : cases) {
    CProxyHandshake h(CProxyInfo::kSocks5, "127.0.0.1", 80, c.user, L"p");
    h.Start();
    size_t consumed = 0;
    std::string reply;
    CProxyHandshake::Result r = Feed(h, c.methodReply, consumed, reply);
    if (!c.secondReply.empty()) {
      ASSERT_EQ(r, CProxyHandshake::kSend);
      r = Feed(h, c.secondReply, consumed, reply);
    }
    EXPECT_EQ(r, c.last) << (int)(unsigned char)c.methodReply[1];
  }
}

TEST(ProxyHandshakeTest, HttpReplies)
{
  struct Case
  {
    std::string reply;
    CProxyHandshake::Result result;
    size_t consumed;
  };
  const std::string ok = "HTTP/1.1 200 Connection established\r\nVia: x\r\n\r\n";
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 OK\r\n", CProxyHandshake::kNeedMore, 0},
      {ok, CProxyHandshake::kDone, ok.size()},
      {ok + "greeting", CProxyHandshake::kDone, ok.size()},  // the server's first bytes stay
      {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", CProxyHandshake::kFailed, 0},
      {"SSH-2.0\r\n\r\n", CProxyHandshake::kFailed, 0},
      {std::string(9000, 'x'), CProxyHandshake::kFailed, 0},
  };
  for (const Case& c : cases) {
    CProxyHandshake h(CProxyInfo::kHttp, "127.0.0.1", 80, L"", L"");
    h.Start();
    size_t consumed = 0;
    std::string reply;
    EXPECT_EQ(Feed(h, c.reply, consumed, reply), c.result) << c.reply.substr(0, 20);
    EXPECT_EQ(consumed, c.consumed);
  }
}
