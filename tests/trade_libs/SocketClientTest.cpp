/*
 * Runs a CSocketClient on a real CCommxIocp loop against a loopback peer. The client reports
 * through RecordingNotify, which stores each event as text under a mutex, while the test thread
 * drives LoopbackPeer with blocking calls and waits for the texts it expects. The fixture starts
 * the loop before a test connects, and stops it before releasing the client. The tests cover
 * sending, unconsumed input, the ways a connection ends, and return codes; the last one starts and
 * stops a loop by itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <asio/read.hpp>
#include <asio/write.hpp>

#include "libs/weftio/detail/CommxIocp.h"
#include "libs/weftio/detail/SocketClient.h"
#include "tests/trade_libs/RecordingProcess.h"
#include "tests/common/ClosedPort.h"

using weftio::CCommxIocp;
using weftio::CSocketClient;

namespace {

// What the client tells its owner, recorded.
class RecordingNotify : public CClientNotify
{
public:
  // Called without the mutex, so set it before ConnectToPeer. The result is the number of bytes
  // consumed; a negative one closes the connection.
  std::function<int(const std::string&)> onData;

  void OnConnect(bool ok) override { Add(ok ? "connect ok" : "connect failed"); }
  int OnData(const char* data, int length) override
  {
    const std::string bytes(data, (size_t)length);
    // The answer first: a test that wakes on the record may end while the functor still runs otherwise.
    const int consumed = onData ? onData(bytes) : length;
    Add("data " + bytes);
    return consumed;
  }
  void OnClose() override { Add("close"); }
  void OnLog(const char*) override {}

  // Searches the whole history, so an event that came before the call counts too, and a match is
  // not removed. Use Count to tell one occurrence from two. On a timeout the result is false.
  bool Wait(const std::string& what, int seconds = 10)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
      for (const std::string& e : m_events)
        if (e == what)
          return true;
      return false;
    });
  }
  int Count(const std::string& what)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const std::string& e : m_events)
      n += e == what ? 1 : 0;
    return n;
  }

private:
  void Add(const std::string& e)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(e);
    m_changed.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_events;
};

// The other end of the connection, driven synchronously by the test.
class LoopbackPeer
{
public:
  // Port 0 lets the system pick a free port. The acceptor listens from here on, so the client can
  // connect before Accept is called.
  LoopbackPeer() : acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), socket(io) {}
  int Port() const { return acceptor.local_endpoint().port(); }
  void Accept() { acceptor.accept(socket); }
  // Blocks until exactly n bytes have come, and throws if the connection ends earlier.
  std::string Read(size_t n)
  {
    std::string bytes(n, '\0');
    asio::read(socket, asio::buffer(bytes));
    return bytes;
  }
  void Write(const std::string& bytes) { asio::write(socket, asio::buffer(bytes)); }
  void Close() { socket.close(); }

  // Declared first because the acceptor and the socket are built on it and must be destroyed
  // before it.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  asio::ip::tcp::socket socket;
};

class SocketClientTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(loop.Start(2)); }
  void TearDown() override
  {
    // The loop goes first, so the client is not released while the loop still runs; notify and
    // peer outlive both, as members of the fixture.
    loop.Stop();
    client->Release();
  }
  // Connects the client to the peer and waits for the result.
  void ConnectToPeer()
  {
    // 0 only means that the attempt has started; its outcome arrives later through OnConnect.
    ASSERT_EQ(client->Connect("127.0.0.1", peer.Port(), loop.GetHandle(), &notify), 0);
    peer.Accept();
    ASSERT_TRUE(notify.Wait("connect ok"));
  }
  bool WaitIdle()
  {
    // Polls for about five seconds at most (500 times 10 ms), then asks once more for the result.
    for (int i = 0; i < 500 && !client->IsIdle(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return client->IsIdle();
  }

  CCommxIocp loop;
  CSocketClient* client = new CSocketClient();
  RecordingNotify notify;
  LoopbackPeer peer;
};

TEST_F(SocketClientTest, BytesGoOutWholeAndInOrderThroughFewSmallSlots)
{
  client->SetBuffers(0, 0, 1024, 0);
  client->SetSendSlots(2);
  ConnectToPeer();
  EXPECT_EQ(std::string(client->GetPeerText()), "127.0.0.1:" + std::to_string(peer.Port()));
  // i * 7 alone repeats every 256 bytes, which would make all 1024-byte blocks equal and hide a
  // swap. Adding i / 1024 shifts each block by one: block 0 starts with 0, block 1 with 7169 mod
  // 256 = 1.
  std::string big(1 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = (char)(i * 7 + i / 1024);
  ASSERT_TRUE(client->Send(big.data(), (int)big.size()));
  ASSERT_TRUE(client->Send("tail", 4));
  EXPECT_EQ(peer.Read(big.size() + 4), big + "tail");
  EXPECT_TRUE(client->Send("", 0));
}

TEST_F(SocketClientTest, UnconsumedBytesAreOfferedAgainBehindTheNextOnes)
{
  int calls = 0;
  // The first call consumes nothing, later ones take everything.
  notify.onData = [&calls](const std::string& bytes) { return ++calls == 1 ? 0 : (int)bytes.size(); };
  ConnectToPeer();
  peer.Write("0123456789");
  // Waiting here ensures that the first call saw only the digits; otherwise both writes could
  // arrive in a single call.
  ASSERT_TRUE(notify.Wait("data 0123456789"));
  peer.Write("abcde");
  EXPECT_TRUE(notify.Wait("data 0123456789abcde"));
}

TEST_F(SocketClientTest, NegativeOnDataClosesOnce)
{
  notify.onData = [](const std::string&) { return -1; };
  ConnectToPeer();
  peer.Write("x");
  ASSERT_TRUE(notify.Wait("close"));
  EXPECT_TRUE(WaitIdle());
  // Counted after the client is idle, when a second close report would already have been recorded.
  EXPECT_EQ(notify.Count("close"), 1);
  EXPECT_FALSE(client->Send("y", 1));
  EXPECT_EQ(client->GetSocket(), INVALID_SOCKET);
}

TEST_F(SocketClientTest, PeerShutdownClosesOnce)
{
  ConnectToPeer();
  EXPECT_FALSE(client->IsIdle());  // a receive is outstanding for the whole open life
  peer.Close();
  ASSERT_TRUE(notify.Wait("close"));
  EXPECT_TRUE(WaitIdle());
  // Closing again after the peer's close must not add another report.
  client->CloseSocket();
  EXPECT_EQ(notify.Count("close"), 1);
}

TEST_F(SocketClientTest, CloseSocketReportsTheCloseThroughTheFailingReceive)
{
  ConnectToPeer();
  client->CloseSocket();
  ASSERT_TRUE(notify.Wait("close"));
  EXPECT_TRUE(WaitIdle());
}

TEST_F(SocketClientTest, RefusedConnectReportsOnlyTheConnectResult)
{
  const CClosedLoopbackPort closed;
  // The refusal is not in the return value: the call still gives 0 and the failure comes as an
  // event. As the connection never opened, no close follows.
  ASSERT_EQ(client->Connect("127.0.0.1", closed.Port(), loop.GetHandle(), &notify), 0);
  ASSERT_TRUE(notify.Wait("connect failed"));
  EXPECT_TRUE(WaitIdle());
  EXPECT_EQ(notify.Count("close"), 0);
  EXPECT_FALSE(client->Send("x", 1));
}

TEST_F(SocketClientTest, ConnectCodes)
{
  // These fail at once through the return value: 5 without a loop handle, 9 for a host name that
  // can't be resolved (the .invalid domain is reserved for that), 1 for an invalid socket.
  EXPECT_EQ(client->Connect("127.0.0.1", 1, nullptr, &notify), 5);
  EXPECT_EQ(client->Connect("no.such.host.invalid", 1, loop.GetHandle(), &notify), 9);
  EXPECT_EQ(client->Attach(INVALID_SOCKET, "x", loop.GetHandle(), &notify), 1);
  EXPECT_STREQ(client->GetErrorText(11), "WSASend错误");
  EXPECT_STREQ(client->GetErrorText(12), "WSASend错误");
  // A code outside the known ones gets a fallback text, not null.
  EXPECT_STREQ(client->GetErrorText(99), "未定义的错误");
  EXPECT_STREQ(client->GetErrorText(0), "无错误");
}

TEST(CommxIocp, StartStopCycle)
{
  CCommxIocp loop;
  EXPECT_FALSE(loop.Start(0));
  EXPECT_FALSE(loop.Start(-1));
  EXPECT_EQ(loop.GetHandle(), nullptr);
  loop.Stop();  // never started: nothing to do
  EXPECT_EQ(loop.GetHandle(), nullptr);
  // A loop can be started again after Stop, even with another thread count; the handle is null
  // whenever it isn't running.
  ASSERT_TRUE(loop.Start(2));
  EXPECT_NE(loop.GetHandle(), nullptr);
  loop.Stop();
  EXPECT_EQ(loop.GetHandle(), nullptr);
  ASSERT_TRUE(loop.Start(1));
  loop.Stop();
}

}  // namespace
