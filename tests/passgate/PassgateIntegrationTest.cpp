// The authentication client loaded through the loader, against the simulator's authentication server on
// loopback, directly and through small loopback proxies.

#include "common/TempldateHelperCheck.h"
#include "common/TraceText.h"
#include "libs/passgate/Passgate.h"
#include "tests/passgate/PassgateTestSupport.h"
#include "tests/passgate/TestProxy.h"
#include "tests/common/ClosedPort.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

namespace {

typedef CTempldateHelperCheck<auth::iPassgate> CPassgateHelper;

const wchar_t kParseFailed[] = L"解析XML失败";
const wchar_t kWrongPassword[] = L"用户名或密码错误";

std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A server that accepts connections, reads what comes and never answers.
class CSilentServer
{
public:
  CSilentServer() : m_acceptor(m_io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
  {
    Accept();
    m_thread = std::thread([this] { m_io.run(); });
  }
  ~CSilentServer()
  {
    asio::post(m_io, [this] {
      asio::error_code ignored;
      m_acceptor.close(ignored);
      for (auto& s : m_sockets)
        s->close(ignored);
    });
    m_thread.join();
  }
  uint16_t Port() const { return m_acceptor.local_endpoint().port(); }
  // Blocks until a client has sent at least this many bytes in all.
  bool WaitReceived(size_t bytes)
  {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_received >= bytes; });
  }

private:
  void Accept()
  {
    m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec)
        return;
      m_sockets.push_back(std::make_shared<asio::ip::tcp::socket>(std::move(socket)));
      Read(m_sockets.back());
      Accept();
    });
  }
  void Read(std::shared_ptr<asio::ip::tcp::socket> s)
  {
    s->async_read_some(asio::buffer(m_chunk), [this, s](const asio::error_code& ec, size_t n) {
      if (ec)
        return;
      {
        std::lock_guard<std::mutex> guard(m_lock);
        m_received += n;
        m_changed.notify_all();
      }
      Read(s);
    });
  }

  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor;
  std::vector<std::shared_ptr<asio::ip::tcp::socket>> m_sockets;
  char m_chunk[4096];
  std::mutex m_lock;
  std::condition_variable m_changed;
  size_t m_received = 0;
  std::thread m_thread;
};

class PassgateIntegration : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_work = std::make_unique<CTempWorkFolder>();
    Configure(nullptr);
  }
  void TearDown() override
  {
    m_helper.reset();
    m_sim.reset();
    trace_detail::ResetTraceFlagForTest();
    m_work.reset();
  }

  // (Re)starts the simulator with a configuration and loads a fresh client.
  void Configure(const std::function<void(CAuthConfig&)>& configure)
  {
    m_helper.reset();
    m_sim.reset();
    m_sim = std::make_unique<CSimulator>(m_work->Path() / "sim", configure);
    LoadClient();
  }

  void LoadClient()
  {
    if (m_helper && m_helper->GetObject())
      m_helper->GetObject()->StopLogin();
    m_helper = std::make_unique<CPassgateHelper>(L"Passgate.dll", "GetPassgateObj", 6);
    ASSERT_TRUE(m_helper->Load()) << m_helper->GetErrorText().GetString();
    m_sink = std::make_unique<CRecordingSink>();
    Client()->InitNetwork();
    Client()->SetNotify(m_sink.get());
    Client()->SetUserDataNotify(m_sink.get());
  }

  auth::iPassgate* Client() { return m_helper->GetObject(); }
  auth::iServiceDispose* Directory() { return Client()->GetParser(); }

  // Logs in and waits for the outcome.
  CRecordingSink::Event Login(const wchar_t* user, const wchar_t* password, uint16_t port = 0)
  {
    const size_t before = m_sink->Events().size();
    PrepareLogin(Client(), port ? port : m_sim->AuthPort(), user, password);
    EXPECT_TRUE(Client()->StartLogin());
    EXPECT_TRUE(m_sink->WaitFor(before + 1));
    return m_sink->Last();
  }

  int ServerCount()
  {
    auth::_ServerInfo* servers = nullptr;
    int count = 0;
    Directory()->GetServerList(&servers, &count);
    Directory()->FreeBuffer(servers);
    return count;
  }

  std::unique_ptr<CTempWorkFolder> m_work;
  std::unique_ptr<CSimulator> m_sim;
  std::unique_ptr<CPassgateHelper> m_helper;
  std::unique_ptr<CRecordingSink> m_sink;
};

TEST_F(PassgateIntegration, LoginFillsTheServiceDirectory)
{
  const auto e = Login(L"demo", L"demo123");
  ASSERT_EQ(e.Kind, CRecordingSink::Success) << std::string(e.Text.begin(), e.Text.end());

  auth::_UserInfo user;
  Directory()->GetUserInfo(&user);
  EXPECT_STREQ(user.LoginName, L"demo");
  EXPECT_EQ(user.ID, 1001);
  EXPECT_EQ(user.Gp, 1);
  EXPECT_NE(user.Se, 0);
  EXPECT_STREQ(user.OrgN, L"本地模拟");

  auth::_BigMarketInfo* big = nullptr;
  int count = 0;
  Directory()->GetBigMarketList(&big, &count);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(big[2].CN, L"香港交易所");
  Directory()->FreeBuffer(big);

  // The server lists point at the simulator's own servers, in the user's group.
  auth::_ServerInfo* servers = nullptr;
  Directory()->GetServerList(&servers, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(servers[0].TY, auth::EST_Quote);
  EXPECT_EQ(servers[0].Port, m_sim->PortOf("quote"));
  EXPECT_STREQ(servers[0].IP, L"127.0.0.1");
  EXPECT_EQ(servers[0].GP, user.Gp);
  EXPECT_EQ(servers[0].NT, 1);  // a telecom line: the server choice names its type
  EXPECT_EQ(servers[1].TY, auth::EST_News);
  EXPECT_EQ(servers[1].Port, m_sim->PortOf("news"));
  EXPECT_EQ(servers[2].TY, auth::EST_Trade);
  EXPECT_EQ(servers[2].TDTY, 1);
  Directory()->FreeBuffer(servers);

  // Every data service of every market is served by the quote server.
  const int service = Directory()->GetServiceId(1000, auth::EDST_RealtimePrice);
  ASSERT_GE(service, 0);
  EXPECT_TRUE(Directory()->HasRight(1000, auth::EDST_RealtimePrice, service));
  Directory()->GetServiceServerList(service, &servers, &count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(servers[0].ID, 1);
  Directory()->FreeBuffer(servers);
  int ids = 0;
  Directory()->GetServiceIdList(&ids);
  EXPECT_EQ(ids, 3 * 6);
}

TEST_F(PassgateIntegration, WrongPasswordIsAnErrorAndEmptiesTheDirectory)
{
  ASSERT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
  const auto e = Login(L"demo", L"wrong");
  EXPECT_EQ(e.Kind, CRecordingSink::Error);
  EXPECT_EQ(e.Code, CAuthServer::EAE_WrongPassword);
  EXPECT_EQ(e.Text, kWrongPassword);
  EXPECT_EQ(ServerCount(), 0);
  EXPECT_FALSE(Client()->RequestUserData("1"));
  EXPECT_EQ(Login(L"nobody", L"x").Text, kWrongPassword);
}

TEST_F(PassgateIntegration, MalformedReplyIsReportedAsUnparsable)
{
  Configure([](CAuthConfig& c) {
    CAuthConfig::Account broken = c.Accounts[0];
    broken.Name = "broken";
    broken.Password = "broken1";
    broken.Reply = "malformed";
    c.Accounts.push_back(broken);
  });
  const auto e = Login(L"broken", L"broken1");
  EXPECT_EQ(e.Kind, CRecordingSink::Error);
  EXPECT_EQ(e.Code, 0);
  EXPECT_EQ(e.Text, kParseFailed);
}

TEST_F(PassgateIntegration, LoginThroughEveryKindOfProxy)
{
  const struct
  {
    const char* name;
    CTestProxy::Options proxy;
    int type;
    const wchar_t* user;
    const wchar_t* password;
    std::string firstRequest; // what the proxy received first ("" to skip the check)
  } cases[] = {
    {"socks4", {CTestProxy::Socks4}, auth::EPT_Socks4, L"", L"", ""},
    {"socks5", {CTestProxy::Socks5}, auth::EPT_Socks5, L"", L"", std::string("\x05\x01\x00", 3)},
    {"socks5 with credentials", {CTestProxy::Socks5, "pu", "pp"}, auth::EPT_Socks5, L"pu", L"pp",
     std::string("\x05\x01\x02", 3)},
    {"socks5 choosing no authentication", {CTestProxy::Socks5, "pu", "pp", false, false, true}, auth::EPT_Socks5,
     L"pu", L"pp", ""},
    {"socks5 replies in parts", {CTestProxy::Socks5, "pu", "pp", false, true}, auth::EPT_Socks5, L"pu", L"pp", ""},
    {"http", {CTestProxy::Http}, auth::EPT_Http, L"", L"", ""},
    {"http with credentials", {CTestProxy::Http, "hu", "hp"}, auth::EPT_Http, L"hu", L"hp", ""},
    {"http reply in parts", {CTestProxy::Http, "", "", false, true}, auth::EPT_Http, L"", L"", ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CTestProxy proxy(c.proxy);
    PrepareLogin(Client(), m_sim->AuthPort(), L"demo", L"demo123");
    ASSERT_TRUE(Client()->SetProxy(c.type, L"127.0.0.1", proxy.Port(), c.user, c.password));
    const size_t before = m_sink->Events().size();
    ASSERT_TRUE(Client()->StartLogin());
    ASSERT_TRUE(m_sink->WaitFor(before + 1));
    const auto e = m_sink->Last();
    EXPECT_EQ(e.Kind, CRecordingSink::Success) << std::string(e.Text.begin(), e.Text.end());
    EXPECT_EQ(proxy.TunnelsOpened(), 1);
    EXPECT_EQ(proxy.WrongProtocolCount(), 0);
    if (!c.firstRequest.empty())
    {
      ASSERT_FALSE(proxy.Received().empty());
      EXPECT_EQ(proxy.Received()[0], c.firstRequest);
    }
    EXPECT_EQ(ServerCount(), 3);
    Client()->StopLogin();
  }
}

// The report names the hop that failed: the proxy (it refused the credentials) or the authentication server
// (the proxy could not reach it).
TEST_F(PassgateIntegration, RefusingProxyEndsTheLoginWithAReportAtOnce)
{
  const wchar_t* const refused = L"连接到认证服务器失败!";
  const wchar_t* const credentials = L"连接失败到代理服务器失败!";
  const struct
  {
    const char* name;
    CTestProxy::Options proxy;
    int type;
    const wchar_t* user;
    const wchar_t* report;
  } cases[] = {
    {"socks4 refuses", {CTestProxy::Socks4, "", "", true}, auth::EPT_Socks4, L"", refused},
    {"socks5 refuses", {CTestProxy::Socks5, "", "", true}, auth::EPT_Socks5, L"", refused},
    {"socks5 wrong credentials", {CTestProxy::Socks5, "pu", "pp"}, auth::EPT_Socks5, L"other", credentials},
    {"socks5 credentials missing", {CTestProxy::Socks5, "pu", "pp"}, auth::EPT_Socks5, L"", credentials},
    {"http 407", {CTestProxy::Http, "hu", "hp"}, auth::EPT_Http, L"other", credentials},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const size_t before = m_sink->Events().size();
    CTestProxy proxy(c.proxy);
    PrepareLogin(Client(), m_sim->AuthPort(), L"demo", L"demo123");
    ASSERT_TRUE(Client()->SetProxy(c.type, L"127.0.0.1", proxy.Port(), c.user, L"pw"));
    ASSERT_TRUE(Client()->StartLogin());
    // The proxy's session ends once the client has given up and closed its socket.
    ASSERT_TRUE(proxy.WaitConnectionEnded());
    ASSERT_TRUE(m_sink->WaitFor(before + 1));
    Client()->StopLogin();
    EXPECT_EQ(m_sink->Events().size(), before + 1);
    EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::Error);
    EXPECT_EQ(m_sink->Last().Text, c.report);
    EXPECT_EQ(proxy.TunnelsOpened(), 0);
  }
}

TEST_F(PassgateIntegration, NetworkFailuresOfTheLogin)
{
  const CClosedLoopbackPort closed;
  const uint16_t closedPort = closed.Port();
  EXPECT_EQ(Login(L"demo", L"demo123", closedPort).Text, L"连接到认证服务器失败!");

  // Through a proxy that does not listen the report names the proxy, whatever its kind.
  size_t events = 1;
  for (const int type : {auth::EPT_Socks4, auth::EPT_Socks5, auth::EPT_Http})
  {
    SCOPED_TRACE(type);
    PrepareLogin(Client(), m_sim->AuthPort(), L"demo", L"demo123");
    Client()->SetProxy(type, L"127.0.0.1", closedPort, L"", L"");
    ASSERT_TRUE(Client()->StartLogin());
    ASSERT_TRUE(m_sink->WaitFor(++events));
    EXPECT_EQ(m_sink->Last().Text, L"连接失败到代理服务器失败!");
  }

  // Stopped while it waits for the reply.
  CSilentServer silent;
  PrepareLogin(Client(), silent.Port(), L"demo", L"demo123");
  ASSERT_TRUE(Client()->StartLogin());
  ASSERT_TRUE(silent.WaitReceived(22));
  Client()->StopLogin();
  ASSERT_TRUE(m_sink->WaitFor(++events));
  EXPECT_EQ(m_sink->Last().Text, L"接收认证结果失败!");
}

TEST_F(PassgateIntegration, RefusedStartsAndProxySettings)
{
  EXPECT_FALSE(Client()->StartLogin()); // no server, no user
  Client()->SetServer(L"127.0.0.1", m_sim->AuthPort());
  EXPECT_FALSE(Client()->StartLogin()); // no user
  EXPECT_FALSE(Client()->SetProxy(0, L"", 0, L"", L""));
  EXPECT_FALSE(Client()->SetProxy(9, L"127.0.0.1", 1, L"", L""));
  EXPECT_FALSE(Client()->RequestUserData("1"));
  EXPECT_FALSE(Client()->RequestUserData(nullptr));
  EXPECT_FALSE(Client()->ChangePassword(L"demo", L"demo123", L""));
  EXPECT_FALSE(Client()->ChangePassword(L"demo", L"demo123", nullptr));
  EXPECT_TRUE(m_sink->Events().empty());
  // After a refused proxy type the login goes straight to the server.
  EXPECT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
}

TEST_F(PassgateIntegration, ChangePasswordStoresTheNewPassword)
{
  ASSERT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
  ASSERT_TRUE(Client()->ChangePassword(L"demo", L"demo123", L"新密码9"));
  ASSERT_TRUE(m_sink->WaitFor(2));
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::PasswordChanged);
  EXPECT_NE(ReadFile(m_sim->DataFolder() / "auth.json").find("新密码9"), std::string::npos);

  EXPECT_EQ(Login(L"demo", L"demo123").Text, kWrongPassword);
  EXPECT_EQ(Login(L"demo", L"新密码9").Kind, CRecordingSink::Success);

  // A wrong old password: an error, and the directory that the link libraries use stays.
  ASSERT_TRUE(Client()->ChangePassword(L"demo", L"demo123", L"third"));
  ASSERT_TRUE(m_sink->WaitFor(5));
  const auto e = m_sink->Last();
  EXPECT_EQ(e.Kind, CRecordingSink::Error);
  EXPECT_EQ(e.Code, CAuthServer::EAE_WrongPassword);
  EXPECT_EQ(e.Text, kWrongPassword);
  EXPECT_EQ(ServerCount(), 3);
  Client()->StopLogin();
  EXPECT_TRUE(Client()->RequestUserData("1"));
  ASSERT_TRUE(m_sink->WaitFor(6));
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::UserData);
}

TEST_F(PassgateIntegration, SecondPasswordChangeWhileTheFirstRunsIsRefused)
{
  CSilentServer silent;
  ASSERT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
  Client()->StopLogin(); // the login worker may still be closing its socket after the report
  Client()->SetServer(L"127.0.0.1", silent.Port());
  ASSERT_TRUE(Client()->ChangePassword(L"demo", L"demo123", L"a"));
  EXPECT_FALSE(Client()->ChangePassword(L"demo", L"demo123", L"b"));
  // A second user-data request replaces a running one.
  ASSERT_TRUE(Client()->RequestUserData("1"));
  EXPECT_TRUE(Client()->RequestUserData("1"));
  // Release stops the silent sessions.
}

TEST_F(PassgateIntegration, UserDataReplyUpdatesTheOrganisationData)
{
  Configure([](CAuthConfig& c) { c.OrgData = {{3, 1, "org text"}}; });
  ASSERT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
  EXPECT_STREQ(Directory()->GetOrgDataText(3), "org text");
  Client()->StopLogin();
  ASSERT_TRUE(Client()->RequestUserData("3"));
  ASSERT_TRUE(m_sink->WaitFor(2));
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::UserData);
  EXPECT_STREQ(Directory()->GetOrgDataText(3), "org text");
  EXPECT_EQ(ServerCount(), 3);
}

TEST_F(PassgateIntegration, CancellingJustAsSuccessArrivesDoesNotDeadlock)
{
  // The sink waits for the client thread, as the data hub's does, while the client thread stops the login.
  std::promise<void> entered;
  std::promise<void> released;
  std::shared_future<void> releasedFuture = released.get_future().share();
  bool userDataFromSink = true;
  m_sink->DuringSuccess = [&] {
    userDataFromSink = Client()->RequestUserData("1");
    entered.set_value();
    releasedFuture.wait();
  };
  PrepareLogin(Client(), m_sim->AuthPort(), L"demo", L"demo123");
  ASSERT_TRUE(Client()->StartLogin());
  entered.get_future().wait();
  Client()->StopLogin(); // must return while the worker sits in the sink
  released.set_value();
  ASSERT_TRUE(m_sink->WaitFor(1));
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::Success);
  // The login still held its socket inside OnAuthSuccess.
  EXPECT_FALSE(userDataFromSink);
  m_sink->DuringSuccess = nullptr;
  m_helper->Unload();
}

TEST_F(PassgateIntegration, DisguisedLogin)
{
  PrepareLogin(Client(), m_sim->AuthPort(), L"demo", L"demo123");
  Client()->SetHttpDisguise(true);
  ASSERT_TRUE(Client()->StartLogin());
  ASSERT_TRUE(m_sink->WaitFor(1));
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::Success);
}

TEST_F(PassgateIntegration, ScrambleKeyIsASettingSharedWithTheServer)
{
  m_work->WritePassgateSettings("ScrambleKey=\"0102030405060708\"");
  Configure([](CAuthConfig& c) { marketsim::ParseAuthKey("0102030405060708", c.Key); });
  EXPECT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);

  m_work->WritePassgateSettings("ScrambleKey=\"1111111111111111\"");
  LoadClient();
  const auto e = Login(L"demo", L"demo123");
  EXPECT_EQ(e.Kind, CRecordingSink::Error);
  EXPECT_EQ(e.Text, kParseFailed);
}

// Every reply leaves its body in "AuthRecv.xml" and every user-data request its text in "AuthReqUserData.xml",
// tracing or not; neither file, nor any other the sessions write, holds a password.
TEST_F(PassgateIntegration, DumpsHoldTheLastReplyAndRequestButNeverAPassword)
{
  ASSERT_EQ(Login(L"demo", L"demo123").Kind, CRecordingSink::Success);
  EXPECT_NE(ReadFile(m_work->Path() / "AuthRecv.xml").find("<User "), std::string::npos);
  Client()->StopLogin();
  ASSERT_TRUE(Client()->RequestUserData("7"));
  ASSERT_TRUE(m_sink->WaitFor(2));
  EXPECT_NE(ReadFile(m_work->Path() / "AuthReqUserData.xml").find("OrgDataID='7'"), std::string::npos);
  // The user-data reply replaced the login reply's dump.
  EXPECT_EQ(ReadFile(m_work->Path() / "AuthRecv.xml").find("<User "), std::string::npos);
  EXPECT_NE(ReadFile(m_work->Path() / "AuthRecv.xml").find("OrgD"), std::string::npos);
  ASSERT_TRUE(Client()->ChangePassword(L"demo", L"demo123", L"secret77"));
  ASSERT_TRUE(m_sink->WaitFor(3));
  for (const auto& entry : std::filesystem::directory_iterator(m_work->Path()))
  {
    if (!entry.is_regular_file())
      continue;
    const std::string text = ReadFile(entry.path());
    EXPECT_EQ(text.find("demo123"), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("secret77"), std::string::npos) << entry.path();
  }
}

TEST_F(PassgateIntegration, ResultFileOnlyWithTheOfflineSetting)
{
  const std::string stored = "<XMLDATA><User ID=\"5\"/><Ser><S ID=\"1\" TY=\"QT\"/></Ser></XMLDATA>";
  std::ofstream(m_work->Path() / "reply.xml") << stored;
  EXPECT_FALSE(Client()->LoadResultFile(L"reply.xml"));
  EXPECT_TRUE(m_sink->Events().empty());
  EXPECT_EQ(ServerCount(), 0);

  m_work->WritePassgateSettings("OfflineResultFile=\"1\"");
  LoadClient();
  EXPECT_FALSE(Client()->LoadResultFile(L"missing.xml"));
  ASSERT_EQ(m_sink->Events().size(), 1u);
  EXPECT_EQ(m_sink->Last().Code, 0);
  EXPECT_EQ(m_sink->Last().Text, kParseFailed);
  EXPECT_FALSE(Client()->LoadResultFile(L"reply.xml"));
  ASSERT_EQ(m_sink->Events().size(), 2u);
  EXPECT_EQ(m_sink->Last().Kind, CRecordingSink::Success);
  EXPECT_EQ(ServerCount(), 1);
}

}  // namespace
