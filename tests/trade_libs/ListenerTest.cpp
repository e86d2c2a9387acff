/*
 * Checks the text form and matching of peer addresses, then runs two listeners, one with an accept
 * thread and one on a completion loop, against real loopback connections. Both report to an owner
 * that stores each peer under a mutex and counts it in an atomic. The tests poll that count, since
 * accepts arrive on other threads, and expect no stopped notice after a Stop they asked for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "libs/weftio/detail/CommxIocp.h"
#include "libs/weftio/detail/IocpSocketServer.h"
#include "libs/weftio/detail/NativeSocket.h"
#include "libs/weftio/detail/PeerAddress.h"
#include "libs/weftio/detail/SocketServer.h"
#include "tests/trade_libs/RecordingProcess.h"

using namespace weftio;

namespace {

// Records what a listener tells its owner; accepted sockets are closed at once.
class ListenerOwner : public CSocketServerNotify
{
public:
  void OnListenStopped() override { ++stopped; }
  void OnAccept(SOCKET socket, const char* peerText) override
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      peers.push_back(peerText);
    }
    CloseNativeSocket(socket);
    // Counted after the peer is stored, so a test that sees the new count also finds the text in
    // peers.
    ++accepted;
  }
  void OnLog(const char*) override {}

  std::atomic<int> stopped{0};
  std::atomic<int> accepted{0};
  std::mutex mutex;
  std::vector<std::string> peers;
};

// Connects a plain socket to the port and keeps it until the end of the test.
void ConnectTo(asio::io_context& io, std::vector<asio::ip::tcp::socket>& keep, int port)
{
  keep.emplace_back(io);
  keep.back().connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), (unsigned short)port));
}

bool WaitCount(std::atomic<int>& count, int value)
{
  // At most 500 rounds of 10 ms, about 5 s, and the wait ends once the count is reached.
  for (int i = 0; i < 500 && count < value; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return count >= value;
}

}  // namespace

TEST(PeerAddress, DottedAddressAndPort)
{
  char text[32];
  FormatPeerAddress(asio::ip::tcp::endpoint(asio::ip::make_address("192.168.1.7"), 51000), text, sizeof(text));
  EXPECT_STREQ(text, "192.168.1.7:51000");
  FormatPeerAddress(asio::ip::tcp::endpoint(asio::ip::make_address("10.0.0.5"), 0), text, sizeof(text));
  EXPECT_STREQ(text, "10.0.0.5");

  const std::set<std::string> entries = {"10.0.0.5", "10.0.0.6:40000"};
  EXPECT_TRUE(AddressListed(entries, "10.0.0.5:1234"));
  EXPECT_TRUE(AddressListed(entries, "10.0.0.6:40000"));
  EXPECT_FALSE(AddressListed(entries, "10.0.0.6:40001"));
  EXPECT_FALSE(AddressListed(entries, "10.0.0.50:1"));
}

TEST(SocketServer, AcceptsStopsAndRestartsQuietly)
{
  ListenerOwner owner;
  CSocketServer listener;
  // Port 0 lets the system choose a free port, so clients ask GetBoundPort for the real one.
  ASSERT_EQ(listener.Start(0, &owner), 0);
  asio::io_context io;
  std::vector<asio::ip::tcp::socket> keep;
  ConnectTo(io, keep, listener.GetBoundPort());
  ASSERT_TRUE(WaitCount(owner.accepted, 1));
  EXPECT_EQ(owner.peers[0], "127.0.0.1:" + std::to_string(keep[0].local_endpoint().port()));

  // A second start ends the first accept thread without a word.
  ASSERT_EQ(listener.Start(0, &owner), 0);
  ConnectTo(io, keep, listener.GetBoundPort());
  ASSERT_TRUE(WaitCount(owner.accepted, 2));
  listener.Stop();
  EXPECT_EQ(owner.stopped, 0);

  // A port another socket listens on.
  asio::ip::tcp::acceptor holder(io, asio::ip::tcp::endpoint(asio::ip::tcp::v4(), 0));
  EXPECT_EQ(listener.Start(holder.local_endpoint().port(), &owner), 3);
  EXPECT_STREQ(listener.GetErrorText(3), "绑定端口错误");
}

TEST(IocpSocketServer, AcceptsOnTheLoop)
{
  CCommxIocp loop;
  ASSERT_TRUE(loop.Start(1));
  ListenerOwner owner;
  CIocpSocketServer* listener = new CIocpSocketServer();
  // Without a loop handle the start fails, and the same object must still start properly
  // afterwards.
  EXPECT_EQ(listener->Start(0, nullptr, &owner), 5);
  ASSERT_EQ(listener->Start(0, loop.GetHandle(), &owner), 0);
  asio::io_context io;
  std::vector<asio::ip::tcp::socket> keep;
  ConnectTo(io, keep, listener->GetBoundPort());
  ConnectTo(io, keep, listener->GetBoundPort());
  ASSERT_TRUE(WaitCount(owner.accepted, 2));
  listener->Stop();
  loop.Stop();  // the aborted accept has run (or never will) before the listener goes
  EXPECT_EQ(owner.stopped, 0);
  listener->Release();
}
