/*
 * Runs two connection managers in one process, one listening and one dialling over loopback, and
 * compares what their recorders saw. Both must be started before a connection is made. Connects,
 * accepts, data and closes arrive asynchronously, so the tests wait on the recorders and check
 * that something did not happen only after a later event has settled it. Release and idle times
 * are driven by a replaceable clock. The last test loads the built library and checks which
 * versions its factories accept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "common/TempldateHelperCheck.h"
#include "libs/weftio/Weftio.h"
#include "libs/weftio/WeftioComponents.h"
#include "libs/weftio/detail/ClientManager.h"
#include "tests/trade_libs/RecordingProcess.h"
#include "tests/common/ClosedPort.h"

using weftio::CClientManager;

namespace {

class ConnectionManagerTest : public ::testing::Test
{
protected:
  // Both managers are stopped before either is released, while the recorders they report to still
  // exist. Some tests start only one manager or stop one themselves, so Stop has to accept a
  // manager that is not running.
  void TearDown() override
  {
    client->Stop();
    server->Stop();
    client->Release();
    server->Release();
  }

  // The server takes a fixed port (0 means no listener): a free one is tried until the server holds one,
  // since another process may take a free port before the server listens on it.
  void StartBoth(int maxConnections = 0)
  {
    bool listening = false;
    for (int attempt = 0; attempt < 20 && !listening; ++attempt) {
      port = FreeLoopbackPort();
      listening = server->Start((uint16_t)port, maxConnections, 2, &serverProcess);
      // A failed start is followed by Stop, so the next attempt begins from a stopped manager.
      if (!listening) server->Stop();
    }
    ASSERT_TRUE(listening);
    // The client gets port 0 and so has no listener; it only makes outgoing connections.
    ASSERT_TRUE(client->Start(0, 0, 2, &clientProcess));
  }
  // Connects once and waits for the outcome on both sides; the client's connection id.
  int ConnectOnce(bool expectAccept = true)
  {
    // Counted before Connect, because the server may accept before the client reports its
    // connection.
    const int before = serverProcess.CountOf("accept");
    EXPECT_TRUE(client->Connect("127.0.0.1", port));
    RecordingProcess::Event e;
    // The recorder keeps old events, so the condition looks for a connect whose id has not been
    // returned before. Inserting into seen both tests the id and marks it as used.
    EXPECT_TRUE(clientProcess.WaitFor(
      [this](const RecordingProcess::Event& ev) { return ev.kind == "connect" && seen.insert(ev.connId).second; },
      &e));
    // A refused connection still reaches the client as a connect, because the server closes it
    // only after taking the socket. Waiting for an accept would then run into the time limit.
    if (expectAccept)
    {
      EXPECT_TRUE(serverProcess.WaitUntil([&] { return serverProcess.CountOf("accept") > before; }));
    }
    return e.connId;
  }

  int port = 0;
  std::set<int> seen;
  CClientManager* server = new CClientManager();
  CClientManager* client = new CClientManager();
  RecordingProcess serverProcess;
  RecordingProcess clientProcess;
};

// Looks once and does not wait, so the line must already be logged when Start returns.
bool HasLog(RecordingProcess& process, const std::string& line)
{
  for (const auto& e : process.Events())
    if (e.kind == "log" && e.text == line)
      return true;
  return false;
}

TEST_F(ConnectionManagerTest, ConnectsSendsAndReports)
{
  StartBoth();
  EXPECT_TRUE(HasLog(serverProcess, "Listen Success Port " + std::to_string(port)));
  EXPECT_FALSE(client->Connect(nullptr, port));
  EXPECT_EQ(ConnectOnce(), 1);
  EXPECT_EQ(ConnectOnce(), 2);
  EXPECT_EQ(client->GetConnectionCount(), 2);

  char peer[64];
  ASSERT_TRUE(client->GetPeerText(1, peer, sizeof(peer)));
  EXPECT_EQ(std::string(peer), "127.0.0.1:" + std::to_string(port));
  // An unknown id also empties the buffer, so the peer text of the previous call is not left
  // behind.
  EXPECT_FALSE(client->GetPeerText(99, peer, sizeof(peer)));
  EXPECT_STREQ(peer, "");

  RecordingProcess::Event accepted;
  ASSERT_TRUE(serverProcess.WaitKind("accept", &accepted));
  EXPECT_EQ(accepted.connId, 1);
  EXPECT_EQ(accepted.text.rfind("127.0.0.1:", 0), 0u);

  ASSERT_TRUE(client->Send(1, "ping", 4, false));
  ASSERT_TRUE(client->Send(2, "pang", 4, false));
  EXPECT_FALSE(client->Send(99, "ping", 4, false));
  EXPECT_FALSE(client->Send(1, "ping", 0, false));
  // Data arrives once a connection is attached; OnAccept comes before that.
  ASSERT_TRUE(serverProcess.WaitUntil([&] { return serverProcess.DataOf(1) == "ping" && serverProcess.DataOf(2) == "pang"; }));
  // Id 0 with the last argument true sends to all connections: the clients with ids 1 and 2 both
  // receive "pong".
  ASSERT_TRUE(server->Send(0, "pong", 4, true));
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.DataOf(1) == "pong" && clientProcess.DataOf(2) == "pong"; }));

  client->Close(2);
  // The side that closes a connection gets a close event for it too, as does its peer.
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.CountOf("close", 2) == 1; }));
  EXPECT_TRUE(serverProcess.WaitUntil([&] { return serverProcess.CountOf("close") == 1; }));
  EXPECT_EQ(client->GetConnectionCount(), 1);

  client->Stop();
  EXPECT_FALSE(client->Send(1, "late", 4, false));
  EXPECT_EQ(clientProcess.CountOf("close", 2), 1);  // once, whatever else failed afterwards
}

TEST_F(ConnectionManagerTest, SendToAllWithoutConnectionsSucceeds)
{
  StartBoth();
  // Sending to all succeeds even when there is nobody to send to, while sending to one unknown id
  // fails.
  EXPECT_TRUE(client->Send(0, "x", 1, true));
}

TEST_F(ConnectionManagerTest, AllowedEntriesMatchWholePeerTextsAndDeniedEntriesEveryPort)
{
  // With both lists null or empty every peer would be admitted; each case sets the lists that
  // decide it.
  struct Case
  {
    const char* allowed;
    const char* denied;
    bool accepted;
  } cases[] = {
    {"127.0.0.1", nullptr, false},    // peer texts carry the remote port: an address alone admits nobody
    {"127.0.0.1:1", nullptr, false},  // with a port: that port only
    {nullptr, "127.0.0.1", false},    // a denied address is denied on every port
    {nullptr, "127.0.0.1:1", true},
    {nullptr, "10.0.0.5", true},
    {"10.0.0.5", "127.0.0.1", false},  // an allowed list decides alone
  };
  StartBoth();
  for (const Case& c : cases)
  {
    // The lists outlive a connection, so they are emptied first to keep the entries of one case
    // out of the next.
    server->ClearAllowedAddresses();
    server->ClearDeniedAddresses();
    if (c.allowed)
      server->AddAllowedAddress(c.allowed);
    if (c.denied)
      server->AddDeniedAddress(c.denied);
    const int accepts = serverProcess.CountOf("accept");
    const int id = ConnectOnce(c.accepted);
    if (c.accepted)
    {
      EXPECT_EQ(serverProcess.CountOf("accept"), accepts + 1) << (c.allowed ? c.allowed : c.denied);
      client->Close(id);
    }
    // Refused sockets are closed without a word to the server's caller; the client sees the close.
    EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.CountOf("close", id) == 1; }))
      << (c.allowed ? c.allowed : c.denied);
    if (!c.accepted)
    {
      // Checked only after the client has seen the close. By then the server has made its
      // decision, and a missing accept is not just a late one.
      EXPECT_EQ(serverProcess.CountOf("accept"), accepts);
    }
  }
  // The last case left this entry in the list, so the first removal finds it and the second does
  // not.
  EXPECT_TRUE(server->RemoveAllowedAddress("10.0.0.5"));
  EXPECT_FALSE(server->RemoveAllowedAddress("10.0.0.5"));
}

TEST_F(ConnectionManagerTest, ConnectionLimitAndRefuseFlag)
{
  StartBoth(1);
  ConnectOnce(true);
  // The limit of 1 is already used up by the first connection, so this one is closed without an
  // accept.
  const int second = ConnectOnce(false);
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.CountOf("close", second) == 1; }));
  EXPECT_EQ(serverProcess.CountOf("accept"), 1);

  server->SetFlag(true);
  client->CloseAll();
  // The slot has to be free before the third attempt; otherwise the limit, not the flag, could be
  // what refuses it.
  EXPECT_TRUE(serverProcess.WaitUntil([&] { return server->GetConnectionCount() == 0; }));
  const int third = ConnectOnce(false);
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.CountOf("close", third) == 1; }));
  EXPECT_EQ(serverProcess.CountOf("accept"), 1);
}

TEST_F(ConnectionManagerTest, BusyPortFailsTheStart)
{
  asio::io_context context;
  // Port 0 lets the system choose a free port, and the acceptor holds it for the whole test so
  // that the server cannot bind it.
  asio::ip::tcp::acceptor holder(context, asio::ip::tcp::endpoint(asio::ip::tcp::v4(), 0));
  const int busy = holder.local_endpoint().port();
  EXPECT_FALSE(server->Start((uint16_t)busy, 0, 1, &serverProcess));
  EXPECT_TRUE(HasLog(serverProcess, "启动侦听失败: 绑定端口错误"));
}

TEST_F(ConnectionManagerTest, ClosedConnectionsAreDeletedAfterTheReleaseDelay)
{
  std::atomic<int64_t> now{1000};
  server->SetClock([&now] { return now.load(); });
  // A result of -1 from the data handler makes the server close the connection.
  serverProcess.onData = [](int, const std::string&) { return -1; };
  StartBoth();
  ConnectOnce();
  ASSERT_TRUE(client->Send(1, "bad", 3, false));
  ASSERT_TRUE(serverProcess.WaitUntil([&] { return serverProcess.CountOf("close", 1) == 1; }));
  // A closed connection leaves the count at once, but its object waits in the release queue.
  EXPECT_EQ(server->GetConnectionCount(), 0);
  EXPECT_TRUE(serverProcess.WaitUntil([&] { return server->GetReleaseQueueLength() == 1; }));
  // At exactly 120 the entry stays; it goes only once the clock has moved 121 past the close.
  now += 120;
  server->RunCheck();
  EXPECT_EQ(server->GetReleaseQueueLength(), 1);  // not older than the release delay yet
  now += 1;
  // The check is repeated until the queue is empty, so the first run need not be the one that
  // deletes the entry.
  EXPECT_TRUE(serverProcess.WaitUntil([&] {
    server->RunCheck();
    return server->GetReleaseQueueLength() == 0;
  }));
}

TEST_F(ConnectionManagerTest, SilentConnectionIsClosedAfterTheIdleTime)
{
  std::atomic<int64_t> now{5000};
  server->SetClock([&now] { return now.load(); });
  serverProcess.onData = [](int, const std::string&) { return 0; };  // consumes nothing: no activity
  StartBoth();
  ConnectOnce();
  ASSERT_TRUE(client->Send(1, "chatter", 7, false));
  ASSERT_TRUE(serverProcess.WaitKind("data"));
  // The idle limit must be exceeded, not just reached: at 5120 the connection stays open, at 5121
  // it is closed.
  now += 120;
  server->RunCheck();
  EXPECT_EQ(serverProcess.CountOf("close"), 0);
  now += 1;
  server->RunCheck();
  EXPECT_TRUE(serverProcess.WaitUntil([&] { return serverProcess.CountOf("close", 1) == 1; }));
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return clientProcess.CountOf("close", 1) == 1; }));
}

TEST_F(ConnectionManagerTest, IdsWrapAfterTheLargest)
{
  StartBoth();
  // Both counters are set to the largest id, so the next connection wraps on each side.
  client->SetLastIdForTest(CClientManager::kMaxConnectionId);
  server->SetLastIdForTest(CClientManager::kMaxConnectionId);
  EXPECT_EQ(ConnectOnce(), 0);  // outgoing ids may take 0
  RecordingProcess::Event accepted;
  ASSERT_TRUE(serverProcess.WaitKind("accept", &accepted));
  EXPECT_EQ(accepted.connId, 1);  // incoming ones start again at 1
}

TEST_F(ConnectionManagerTest, RefusedConnectIsReportedAsAFailedConnect)
{
  ASSERT_TRUE(client->Start(0, 0, 1, &clientProcess));
  // The object stays alive through the test to keep its port closed to the connection attempt.
  const CClosedLoopbackPort closed;
  // True means only that the attempt has begun; the refusal arrives later as a connect event with
  // ok false.
  ASSERT_TRUE(client->Connect("127.0.0.1", closed.Port()));
  RecordingProcess::Event e;
  ASSERT_TRUE(clientProcess.WaitKind("connect", &e));
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(clientProcess.WaitUntil([&] { return client->GetConnectionCount() == 0; }));
  // A connection that was never established gets no close event, so the failed connect is its only
  // report.
  EXPECT_EQ(clientProcess.CountOf("close"), 0);
}

TEST(WeftioExports, FactoriesCheckTheirVersion)
{
  // GetWeftioObj accepts version 2, so asking for 1 must fail with an error text.
  CTempldateHelperCheck<iWeftio> manager("Weftio.dll", "GetWeftioObj", 1);
  EXPECT_FALSE(manager.Load());
  EXPECT_NE(manager.GetErrorText().Find(L"创建组件失败"), -1);

  struct Case
  {
    const char* factory;
    int good;
  } cases[] = {{"GetWeftioObj", 2}, {"GetIocpLoop", 1}, {"GetSocketClient", 1}, {"GetSocketServer", 1},
               {"GetIocpServer", 1}};
  HMODULE module = ::LoadLibrary(CTempldateHelperCheck<iWeftio>::ResolvePath(L"Weftio.dll"));
  ASSERT_NE(module, nullptr);
  for (const Case& c : cases)
  {
    typedef void* (*Factory)(int);
    Factory factory = reinterpret_cast<Factory>(::GetProcAddress(module, c.factory));
    ASSERT_NE(factory, nullptr) << c.factory;
    // The third number is the version other factories accept: GetWeftioObj is tried with 0, 3 and
    // 1, the rest with 0, 3 and 2.
    for (int version : {0, 3, c.good == 1 ? 2 : 1})
      EXPECT_EQ(factory(version), nullptr) << c.factory << " " << version;
  }
  // These are looked up by plain name, so they must be exported undecorated.
  for (const char* utility : {"ToHexString", "BackToHex", "Rand", "_gcvt_s_t", "MakeDir", "UnicodeToUtf8"})
    EXPECT_NE(::GetProcAddress(module, utility), nullptr) << utility;
  ::FreeLibrary(module);

  CTempldateHelperCheck<iWeftio> good("Weftio.dll", "GetWeftioObj", 2);
  EXPECT_TRUE(good.Load());
}

}  // namespace
