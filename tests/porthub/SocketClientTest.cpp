/*
 * Runs CSocketClient against echo and proxy servers that live in the test process, over loopback
 * only. A test builds a notify object and a client, calls ConnectServer, and then polls with
 * WaitFor, since the outcome arrives later through the notify slots. RecordingNotify counts the
 * slots and gathers the received bytes, and Fixture ties it to a constructed client. State, error
 * and time getters are checked after the slot that makes them meaningful has been counted. The
 * proxy tests put a CTestProxyServer between client and echo server and also check what that proxy
 * saw.
 */
#include "libs/porthub/SocketClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "tests/porthub/TestEchoServer.h"
#include "tests/porthub/TestProxyServer.h"
#include "tests/porthub/WaitFor.h"
#include "tests/porthub/WaitForDelayChecks.h"
#include "tests/common/ClosedPort.h"

namespace {

// Counts the slots and keeps every received byte (it drains the receive stream as a consumer does).
class RecordingNotify : public CSocketNotify
{
public:
  // Not owned. It must be set before ConnectServer, because the receive slot dereferences it
  // without a check.
  CSocketClient* client = nullptr;
  // Atomic because the test thread polls these counters while the slots raise them.
  std::atomic<int> connected{0};
  std::atomic<int> errors{0};
  std::atomic<int> receives{0};
  // Neither hook is guarded by a lock, so set it before ConnectServer and leave it alone while
  // slots can run.
  std::function<void()> onError;  // run inside OnSocketError
  std::function<void()> onConnected;

  void OnSocketConnected() override
  {
    // Counted before the hook runs, so a test that has seen the count may go on while the hook is
    // still at work.
    ++connected;
    if (onConnected) onConnected();
  }
  void OnSocketRecvOneOrMore() override
  {
    // Raised before the bytes are stored: a count above 0 does not yet mean that Bytes() has them.
    // Tests that care about content wait on Bytes() instead.
    ++receives;
    CDataStream& in = client->GetRecvStream();
    // The lock is held from reading the length to the Skip, so the n bytes copied are exactly the
    // n bytes removed, even if more are appended meanwhile.
    in.Lock();
    const long n = in.GetValidDataLength();
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_bytes.append((const char*)in.Ptr(), (size_t)n);
    }
    in.Skip(n);
    in.UnLock();
  }
  void OnSocketError() override
  {
    ++errors;
    if (onError) onError();
  }
  std::string Bytes()
  {
    // Returns a copy made under the lock, so the caller can compare it while the receive slot goes
    // on appending.
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bytes;
  }

private:
  std::mutex m_mutex;
  std::string m_bytes;
};

struct Fixture
{
  // Declared before the client, which is given a reference to it: members are destroyed in reverse
  // order, so the client goes first and the notify object outlives it.
  RecordingNotify notify;
  CSocketClient client{notify};
  Fixture()
  {
    notify.client = &client;
    // A fatal ASSERT cannot be used in a constructor, so a failed Construct is recorded here and
    // the test body still runs.
    EXPECT_TRUE(client.Construct());
  }
  void Send(const std::string& text)
  {
    client.GetSendStream().Write((const signed char*)text.data(), (long)text.size());
  }
};

}  // namespace

TEST(SocketClientTest, ConnectsSendsAndReceives)
{
  CTestEchoServer server("hi ");
  Fixture f;
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateIdle);
  EXPECT_EQ(f.client.GetTimeConnected(), 0u);
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  // Only "not idle" is certain here: over loopback the attempt may still be under way or already
  // be finished.
  EXPECT_NE(f.client.GetSocketState(), CSocketClient::kStateIdle);
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; }));
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateConnected);
  EXPECT_NE(f.client.GetTimeConnected(), 0u);

  f.Send("hello");
  // Greeting and echo may arrive in one receive or in several, so the gathered text is compared
  // and not the number of receives.
  ASSERT_TRUE(WaitFor([&] { return f.notify.Bytes() == "hi hello"; }));
  // The write's completion stamps the time of the last send; it may come after the echo.
  EXPECT_TRUE(WaitFor([&] { return f.client.GetTimeLastSend() != 0; }));
  EXPECT_NE(f.client.GetTimeLastRecv(), 0u);
  EXPECT_EQ(f.client.GetSendStream().GetStreamWriteLength(), 5u);
  // The slot has already skipped these bytes, so this length counts all that was ever written to
  // the stream: 3 for the greeting and 5 for the echo.
  EXPECT_EQ(f.client.GetRecvStream().GetStreamWriteLength(), 8u);
  EXPECT_EQ(f.notify.errors, 0);
}

TEST(SocketClientTest, LargeWritesAreDrainedWhole)
{
  CTestEchoServer server;
  Fixture f;
  ASSERT_TRUE(f.client.ConnectServer(L"localhost", server.Port()));
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; }));
  // 3 MB plus 7 bytes is no multiple of the piece size: 768 full pieces of 4096 bytes are followed
  // by one of 7.
  std::string big(3 * 1024 * 1024 + 7, '\0');
  // The values start 7, 38, 69 and, as 31 is odd, each run of 256 bytes holds every byte value
  // once, NUL included.
  for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 31 + 7);
  // From several threads at once, in pieces: the send stream takes appends from anywhere.
  std::vector<std::thread> writers;
  std::atomic<size_t> next{0};
  const size_t piece = 4096;
  std::mutex order;
  for (int t = 0; t < 3; ++t) {
    writers.emplace_back([&] {
      for (;;) {
        std::lock_guard<std::mutex> guard(order);  // keeps the pieces in order for the comparison
        // Claiming the offset and appending the piece happen under the same guard. Otherwise the
        // thread holding offset 4096 could append before the one holding offset 0.
        const size_t at = next.fetch_add(piece);
        if (at >= big.size()) return;
        // substr shortens the last piece by itself: at offset 3145728 only 7 bytes are left.
        f.Send(big.substr(at, piece));
      }
    });
  }
  for (auto& w : writers) w.join();
  // Waiting for "at least" lets surplus bytes end the wait too; the comparison below then fails on
  // them.
  ASSERT_TRUE(WaitFor([&] { return f.notify.Bytes().size() >= big.size(); }, 30000));
  // A plain EXPECT_TRUE keeps a mismatch from printing two strings of 3 MB each.
  EXPECT_TRUE(f.notify.Bytes() == big);
}

TEST(SocketClientTest, BytesAppendedWhileConnectingGoOutOnceConnected)
{
  CTestEchoServer server;
  Fixture f;
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  // Sent without waiting for the connected slot. Whether the link is up by now or not, the bytes
  // must arrive once and whole.
  f.Send("early");
  ASSERT_TRUE(WaitFor([&] { return f.notify.Bytes() == "early"; }));
}

TEST(SocketClientTest, RefusesWhenNotConstructedOrBusy)
{
  CTestEchoServer server;
  // Built by hand because Fixture would already have called Construct, and the first check needs a
  // client without it.
  RecordingNotify notify;
  CSocketClient client(notify);
  notify.client = &client;
  EXPECT_FALSE(client.ConnectServer(L"127.0.0.1", server.Port()));
  ASSERT_TRUE(client.Construct());
  ASSERT_TRUE(client.ConnectServer(L"127.0.0.1", server.Port()));
  // Refused whether the first attempt is still connecting or has just succeeded; the call after
  // the wait below covers the connected state for certain.
  EXPECT_FALSE(client.ConnectServer(L"127.0.0.1", server.Port()));
  ASSERT_TRUE(WaitFor([&] { return notify.connected == 1; }));
  EXPECT_FALSE(client.ConnectServer(L"127.0.0.1", server.Port()));
  // The refused calls must not have opened a connection of their own. The wait is needed because
  // the client can see its connection open before the server has counted it.
  EXPECT_TRUE(WaitFor([&] { return server.GetAcceptCount() == 1; }));
}

TEST(SocketClientTest, FailuresReportOnceAndLeaveTheClientIdle)
{
  struct Case
  {
    const char* what;
    CString address;
    long port;
    long error;  // 0: any system error
  };
  const CClosedLoopbackPort closed;
  // Port 70000 lies above 65535, the highest TCP port, and port 0 cannot be connected to.
  const std::vector<Case> cases = {
      {"refused", L"127.0.0.1", closed.Port(), 0},
      {"no address", L"", 80, CSocketClient::kErrorBadAddress},
      {"no port", L"127.0.0.1", 0, CSocketClient::kErrorBadAddress},
      {"port too big", L"127.0.0.1", 70000, CSocketClient::kErrorBadAddress},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Even an unusable address is accepted here with true; the failure comes through
    // OnSocketError, the same way as a refused connection.
    ASSERT_TRUE(f.client.ConnectServer(c.address, c.port)) << c.what;
    ASSERT_TRUE(WaitFor([&] { return f.notify.errors == 1; })) << c.what;
    // Read as soon as the slot is counted, so the client has to be idle before it calls
    // OnSocketError and not only after the slot returns.
    EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateIdle) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(f.client.GetSocketError(), c.error) << c.what;
    } else {
      EXPECT_NE(f.client.GetSocketError(), 0) << c.what;
    }
    EXPECT_EQ(f.notify.connected, 0) << c.what;
  }
}

TEST(SocketClientTest, ServerThatClosesIsAnError)
{
  CTestEchoServer server;
  Fixture f;
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  // Both counts are needed: DropAll reaches only sockets the server has accepted, and the client
  // may report its connection earlier than that.
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1 && server.GetAcceptCount() == 1; }));
  server.DropAll();
  ASSERT_TRUE(WaitFor([&] { return f.notify.errors == 1; }));
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateIdle);
  EXPECT_NE(f.client.GetSocketError(), 0);
  // A new attempt starts from empty streams.
  f.Send("stale");
  // Goes out while "stale" is still in the send stream, so starting an attempt has to discard it.
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 2; }));
  f.Send("new");
  // The notify object is never cleared between the two connections, so an exact "new" also proves
  // that "stale" was never echoed.
  ASSERT_TRUE(WaitFor([&] { return f.notify.Bytes() == "new"; }));
}

TEST(SocketClientTest, DisConnectIsQuietAndIdleAtOnce)
{
  CTestEchoServer server;
  Fixture f;
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; }));
  f.client.DisConnect();
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateIdle);
  // An attempt given up while it waits reports nothing either.
  const CClosedLoopbackPort closed;
  // The third argument delays the attempt, so it is still pending when DisConnect is called and
  // the closed port is not yet tried.
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", closed.Port(), 60000));
  f.client.DisConnect();
  // The next attempt's outcome is the only report that follows.
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port()));
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 2; }));
  EXPECT_EQ(f.notify.errors, 0);
}

TEST(SocketClientTest, ReconnectsFromItsOwnErrorSlot)
{
  CTestEchoServer server;
  Fixture f;
  std::atomic<int> retries{0};
  const CClosedLoopbackPort closedPort;
  const uint16_t closed = closedPort.Port();
  // Calls DisConnect and ConnectServer from inside the error slot, so the client must allow both
  // there without blocking on itself. The first connect fails and retry 1 goes to the closed port;
  // that fails too and retry 2 reaches the server.
  f.notify.onError = [&] {
    // The second retry goes to the live server.
    const int n = ++retries;
    f.client.DisConnect();
    f.client.ConnectServer(L"127.0.0.1", n >= 2 ? server.Port() : closed);
  };
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", closed));
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; }));
  EXPECT_EQ(retries, 2);
}

TEST(SocketClientTest, DelayedAttemptWaitsForTheTickClock)
{
  CTestEchoServer server;
  platform::ManualClock clock(1000000);
  // Installed before the client is made, so the start of the delay is already measured on this
  // clock.
  clock.InstallAsTickSource();
  Fixture f;
  ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port(), 5000));
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateConnecting);
  clock.Advance(4999);
  // Gives the client's delay check a chance to see the new time; without it the two checks below
  // could pass merely because nothing had looked yet.
  ASSERT_TRUE(WaitForDelayChecks());
  EXPECT_EQ(server.GetAcceptCount(), 0);
  EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateConnecting);
  clock.Advance(1);
  ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; }));
  // The connect time is taken from the same clock: 1000000 + 4999 + 1.
  EXPECT_EQ(f.client.GetTimeConnected(), (DWORD)1005000);
}

TEST(SocketClientTest, DestroyedWhileTrafficFlows)
{
  CTestEchoServer server;
  for (int round = 0; round < 20; ++round) {
    // Held by pointer so that the test decides the moment and the order of destruction: client
    // first, then the notify object it refers to.
    auto notify = std::make_unique<RecordingNotify>();
    auto client = std::make_unique<CSocketClient>(*notify);
    notify->client = client.get();
    ASSERT_TRUE(client->Construct());
    // The server sends no greeting here, so the first receive can only be the echo of this chunk.
    // The client is then destroyed while more of the echo may still be on its way.
    notify->onConnected = [&] {
      std::string chunk(1000, 'x');
      client->GetSendStream().Write((const signed char*)chunk.data(), (long)chunk.size());
    };
    ASSERT_TRUE(client->ConnectServer(L"127.0.0.1", server.Port()));
    ASSERT_TRUE(WaitFor([&] { return notify->receives > 0; })) << round;
    client.reset();  // waits for a running slot; nothing reaches the notify object afterwards
    notify.reset();
  }
}

namespace {

struct ProxyCase
{
  const char* what;
  CTestProxyServer::Kind kind;
  // What the proxy demands, as bytes; an empty user means that it asks for no login. The wide
  // strings below are what the client is given.
  std::string requiredUser, requiredPassword;
  CString user, password;
  CString target;
  bool refuse;
  bool succeeds;
};

}  // namespace

TEST(SocketClientTest, ThroughProxies)
{
  // The wrong logins differ only in the password, and "socks5 no user" leaves a proxy that wants a
  // login with a client that has none. The Chinese password checks that credentials travel as GBK
  // bytes.
  const std::vector<ProxyCase> cases = {
      {"socks4", CTestProxyServer::kSocks4, "", "", L"id7", L"", L"127.0.0.1", false, true},
      {"socks4a", CTestProxyServer::kSocks4, "", "", L"", L"", L"localhost", false, true},
      {"socks4 refused", CTestProxyServer::kSocks4, "", "", L"", L"", L"127.0.0.1", true, false},
      {"socks5", CTestProxyServer::kSocks5, "", "", L"", L"", L"127.0.0.1", false, true},
      {"socks5 by name", CTestProxyServer::kSocks5, "", "", L"", L"", L"localhost", false, true},
      {"socks5 password", CTestProxyServer::kSocks5, "user1", platform::WideToGbk(L"密码1"), L"user1", L"密码1", L"127.0.0.1", false, true},
      {"socks5 wrong password", CTestProxyServer::kSocks5, "user1", "right", L"user1", L"wrong", L"127.0.0.1", false,
       false},
      {"socks5 no user", CTestProxyServer::kSocks5, "user1", "right", L"", L"", L"127.0.0.1", false, false},
      {"socks5 refused", CTestProxyServer::kSocks5, "", "", L"", L"", L"127.0.0.1", true, false},
      {"http", CTestProxyServer::kHttp, "", "", L"", L"", L"127.0.0.1", false, true},
      {"http password", CTestProxyServer::kHttp, "me", "secret", L"me", L"secret", L"127.0.0.1", false, true},
      {"http wrong password", CTestProxyServer::kHttp, "me", "secret", L"me", L"nope", L"127.0.0.1", false, false},
      {"http refused", CTestProxyServer::kHttp, "", "", L"", L"", L"127.0.0.1", true, false},
  };
  CTestEchoServer server("welcome ");
  for (const ProxyCase& c : cases) {
    // A new proxy and client for each case, so that the counts below start from 0.
    CTestProxyServer proxy(c.kind, c.requiredUser, c.requiredPassword);
    proxy.SetRefuse(c.refuse);
    Fixture f;
    CProxyInfo info;
    // The proxy's kind is used directly as the client's type, which relies on both enums using the
    // same numbers.
    info.m_lType = c.kind;
    info.m_StrAddress = L"127.0.0.1";
    info.m_ulPort = proxy.Port();
    info.m_StrUser = c.user;
    info.m_StrPassword = c.password;
    f.client.SetProxy(info);
    ASSERT_TRUE(f.client.ConnectServer(c.target, server.Port())) << c.what;
    if (!c.succeeds) {
      // A refusal inside the handshake has to surface as an ordinary connect error, though the TCP
      // connection to the proxy itself succeeded.
      ASSERT_TRUE(WaitFor([&] { return f.notify.errors == 1; })) << c.what;
      EXPECT_EQ(f.notify.connected, 0) << c.what;
      EXPECT_EQ(f.client.GetSocketState(), CSocketClient::kStateIdle) << c.what;
      continue;
    }
    ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; })) << c.what;
    f.Send("ping");
    // "welcome " is the echo server's greeting, so this proves that the tunnel carries data both
    // ways.
    ASSERT_TRUE(WaitFor([&] { return f.notify.Bytes() == "welcome ping"; })) << c.what << ": " << f.notify.Bytes();
    EXPECT_EQ(proxy.GetTunnelCount(), 1) << c.what;
    // A host name has to reach the proxy unresolved, as "localhost:port" and not as 127.0.0.1.
    const std::string target = (c.target == L"localhost" ? "localhost:" : "127.0.0.1:") + std::to_string(server.Port());
    EXPECT_EQ(proxy.GetLastTarget(), target) << c.what;
    EXPECT_EQ(proxy.GetLastUser(), platform::WideToGbk(c.user.GetString())) << c.what;
    // A SOCKS4 request carries a user id but has no field for a password.
    if (c.kind != CTestProxyServer::kSocks4) {
      EXPECT_EQ(proxy.GetLastPassword(), platform::WideToGbk(c.password.GetString())) << c.what;
    }
  }
}

// The proxy type given to the client decides the protocol it speaks: each proxy kind is numbered as the
// login files number it (1 HTTP, 2 SOCKS4, 3 SOCKS5), and a proxy of another kind drops the client.
TEST(SocketClientTest, ProxyTypesSpeakTheirOwnProtocol)
{
  EXPECT_EQ(CProxyInfo::kHttp, 1);
  EXPECT_EQ(CProxyInfo::kSocks4, 2);
  EXPECT_EQ(CProxyInfo::kSocks5, 3);
  const CTestProxyServer::Kind kinds[] = {CTestProxyServer::kHttp, CTestProxyServer::kSocks4,
                                          CTestProxyServer::kSocks5};
  CTestEchoServer server("welcome ");
  // Nine pairs in all, of which the three with equal kinds must connect.
  for (CTestProxyServer::Kind proxyKind : kinds) {
    for (CTestProxyServer::Kind clientKind : kinds) {
      const std::string what = "proxy " + std::to_string(proxyKind) + ", client type " + std::to_string(clientKind);
      CTestProxyServer proxy(proxyKind);
      Fixture f;
      CProxyInfo info;
      info.m_lType = clientKind;
      info.m_StrAddress = L"127.0.0.1";
      info.m_ulPort = proxy.Port();
      f.client.SetProxy(info);
      ASSERT_TRUE(f.client.ConnectServer(L"127.0.0.1", server.Port())) << what;
      if (proxyKind != clientKind) {
        ASSERT_TRUE(WaitFor([&] { return f.notify.errors == 1; })) << what;
        EXPECT_EQ(f.notify.connected, 0) << what;
        // Can be read without waiting, because the proxy counts the mismatch before it answers or
        // closes. Exactly 1 also shows that the client did not try again.
        EXPECT_EQ(proxy.GetWrongProtocolCount(), 1) << what;
        continue;
      }
      ASSERT_TRUE(WaitFor([&] { return f.notify.connected == 1; })) << what;
      EXPECT_EQ(proxy.GetTunnelCount(), 1) << what;
      EXPECT_EQ(proxy.GetWrongProtocolCount(), 0) << what;
    }
  }
}
