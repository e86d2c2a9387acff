// The data hub's whole login against marketsim in-process over loopback, driven by the test without a
// dialog: authentication through the authentication client library, the web-service confirmation, the
// quote and news links, the synchronisation of every market; then news, kick-off with re-authentication
// and a password change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "hub/PassgateHelper.h"
#include "hub/ViewData.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "libs/quotehub/DataManager.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/MmiCommSession.h"
#include "model/MmiNews.h"
#include "model/WeightData.h"
#include "platform/core/ByteIO.h"
#include "platform/core/FileSystem.h"
#include "tests/common/ClosedPort.h"
#include "tests/common/MarketsimStart.h"
#include "tests/common/TempWorkDir.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/linkhub_runtime/TestClockAndTrace.h"
#include "tests/marketsim/SimTestClient.h"
#include "tests/porthub/TestProxyServer.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSetup.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/QuoteServer.h"
#include "platform/core/CodePage.h"


using namespace hubtest;

namespace {

std::string Utf8(const CString& text)
{
  return platform::WideToUtf8(std::wstring_view(text.GetString(), (size_t)text.GetLength()));
}

// The weight records as stored, for comparing two arrays.
std::string StoredWeights(const CWeightDataArray& weights)
{
  std::string bytes;
  platform::ByteWriter w(bytes);
  for (int i = 0; i < weights.GetSize(); ++i)
    weights[i].ToStored(w);
  return bytes;
}

// The window a password change reports to.
class ResultWnd : public CWnd
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == UM_ViewData_PasswordResult)
    {
      std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      results.push_back(lParam == 1 ? CString(L"ok") : (text ? *text : CString(L"?")));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool Make() { return CreateEx(0, nullptr, L"result", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  std::vector<CString> results;
};

// The owner window frees the failure texts as the login dialog does.
class DialogOwner : public OwnerWnd
{
public:
  std::vector<CString> failures;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == UM_ViewData_LoginFailure)
    {
      std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      failures.push_back(text ? *text : CString());
      received.push_back(message);
      return 0;
    }
    return OwnerWnd::WindowProc(message, wParam, lParam);
  }
};

class ViewDataLoginLiveTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_sim = std::make_unique<CMarketSim>((m_folder / "sim").string());
    AddLoginServers(*m_sim, true);
    std::string error;
    ASSERT_TRUE(StartMarketsim(*m_sim, m_setup, {"--free-ports", "--quote-servers", "1"}, error)) << error;

    ASSERT_TRUE(m_passgate.Load()) << Utf8(m_passgate.GetErrorText());
    m_client = m_passgate.GetObject();
    ASSERT_TRUE(m_offline.Construct());
    m_dataManager = std::make_unique<CDataManager>(nullptr, m_offline);
    ASSERT_NE(m_dataManager->Construct(), 0);
    m_comm = std::make_unique<CCommManager>(*m_dataManager, m_client->GetParser());
    m_news = std::make_unique<CNewsManager>(nullptr);
    ASSERT_TRUE(m_owner.Make());
    m_hub = std::make_unique<CViewData>(m_comm.get(), m_news.get(), m_dataManager.get(), &m_offline,
                                        m_client->GetParser(), m_owner.m_hWnd);
    m_owner.hub = m_hub.get();
    m_client->InitNetwork();
    m_client->SetNotify(m_hub.get());
    m_dataManager->SetCommManager(m_comm.get());
    m_news->SetNewsManagerNotifyObj(m_hub.get());

    T_ViewDataHooks hooks;
    hooks.LoginDialogExists = [this] { return m_dialogOpen; };
    hooks.GetLoginAccount = [this](CString& user, CString& password) {
      user = m_user;
      password = m_password;
    };
    hooks.ClearLoginAccount = [this] { m_user.Empty(), m_password.Empty(); };
    hooks.GetLoginProxy = [this](CProxyInfo& proxy) { proxy = m_proxy; };
    hooks.SendBlockListRequest = [this] { m_blockListAsked = true; };
    hooks.SetProgressRange = [this](int, int upper) { m_progressUpper = upper; };
    hooks.UpdateControlsForState = [this](int state) { m_controlStates.push_back(state); };
    hooks.ConfirmKickedOff = [this](const CString&) { return ++m_kicks, true; };
    hooks.ReconnectAfterKick = [this] { ++m_reconnects; };
    hooks.IsManualReconnect = [this] { return m_manualReconnect; };
    hooks.ShowWarning = [this](const CString& text) { m_warnings.push_back(text); };
    hooks.HandOnAnswer = [this](const CMmiCommBase* answer, long, long) {
      if (answer && answer->m_eCommType == ECTRespError)
      {
        m_refusedTypes.push_back(static_cast<const CMmiRespError*>(answer)->m_eReqType);
        ++m_errorAnswers;
      }
    };
    m_hub->SetHooks(hooks);
    m_hub->SetWebService(L"127.0.0.1", m_sim->PortOf("web"), L"");
    m_hub->SetPrimaryQuotePort(m_sim->PortOf("quote"));
    m_hub->SetAuthServer(L"127.0.0.1", m_sim->PortOf("auth"));
  }

  void TearDown() override
  {
    if (m_hub)
    {
      m_owner.hub = nullptr;
      m_comm->StopAllService();
      m_news->StopAllNewsCommunication();
      m_hub.reset();
    }
    m_comm.reset();
    m_news.reset();
    m_dataManager.reset();
    if (m_client)
      m_client->StopLogin();
    m_passgate.Unload();
    if (m_sim)
      m_sim->Stop();
  }

  // The login dialog's start: the default account is authenticated (first pass).
  void Authenticate()
  {
    m_client->SetServer(L"127.0.0.1", m_sim->PortOf("auth"));
    // The login dialog's conversion: the files' proxy kinds to the authentication client's.
    m_client->SetProxy(PassgateProxyType(m_proxy.m_lType), m_proxy.m_StrAddress, (int)m_proxy.m_ulPort,
                       m_proxy.m_StrUser, m_proxy.m_StrPassword);
    m_client->SetOptions(1, 1, 0, 29, "", 7, "2002");
    m_client->SetLogin(L"demo", L"demo123", L"qlnx_fu", L"1.0.0.0");
    m_hub->m_eLoginState = CViewData::ELSAuthing;
    ASSERT_TRUE(m_client->StartLogin());
    ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_AuthMarketsTaken) >= 1; }));
  }

  // Authentication, the login button with the trading account, the web service and the links, up to
  // every market synchronised.
  void LogIn()
  {
    Authenticate();
    ASSERT_FALSE(m_hub->IsFirstAuthPass());
    m_hub->m_eLoginState = CViewData::ELSLogining;
    ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
    ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_AuthMarketsTaken) >= 2; }));
    ASSERT_TRUE(ProcessUntil([&] { return m_blockListAsked; }, 60000)) << Describe();
    // The block list's wait ends (its timer's expiry, run here directly).
    m_hub->OnBlockListTimeout();
    ASSERT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
  }

  std::string Describe() const
  {
    std::ostringstream s;
    s << "state " << m_hub->m_eLoginState.load() << " ranking pending " << m_hub->IsRankingPending() << " wait "
      << m_hub->IsRankingWait() << " in flight " << m_hub->GetMarketsInFlight().size() << " queued "
      << m_hub->GetMarketQueue().size() << " failures";
    for (const CString& f : m_owner.failures)
      s << " [" << Utf8(f) << "]";
    return s.str();
  }

  // The test's working folder, first so that it is left and removed after everything else has gone.
  TempWorkDir m_work;
  const std::filesystem::path& m_folder = m_work.Path();
  std::unique_ptr<CMarketSim> m_sim;
  CMarketSetup m_setup;
  CPassgateHelper m_passgate;
  auth::iPassgate* m_client = nullptr;
  COfflineDataManager m_offline;
  std::unique_ptr<CDataManager> m_dataManager;
  std::unique_ptr<CCommManager> m_comm;
  std::unique_ptr<CNewsManager> m_news;
  DialogOwner m_owner;
  std::unique_ptr<CViewData> m_hub;
  bool m_dialogOpen = true;
  CString m_user = L"demo", m_password = L"demo123";
  CProxyInfo m_proxy;  // the login's proxy as the document keeps it (direct by default)
  bool m_blockListAsked = false;
  int m_progressUpper = -1;
  std::vector<int> m_controlStates;
  int m_kicks = 0, m_reconnects = 0;
  bool m_manualReconnect = false;  // the frame reconnects the links by hand and authenticates them itself
  std::vector<CString> m_warnings;
  int m_errorAnswers = 0;
  std::vector<int> m_refusedTypes;  // of each error answer handed on: the type of the request refused
};

TEST_F(ViewDataLoginLiveTest, LogsInAndSynchronisesEveryMarket)
{
  LogIn();
  EXPECT_EQ(m_owner.Count(UM_ViewData_AllMarketsReady), 1);
  EXPECT_TRUE(m_owner.failures.empty()) << Describe();
  EXPECT_GT(m_progressUpper, 5);
  size_t markets = 0, ready = 0;
  for (auto& breed : m_hub->m_MerchManager.m_aBreeds)
    for (auto& market : breed->m_aMarkets)
    {
      ++markets;
      ready += market->m_bInfoReady ? 1 : 0;
    }
  EXPECT_GT(markets, 1u);
  EXPECT_EQ(ready, markets);
  EXPECT_EQ(m_progressUpper, (int)markets + 5);

  // News: a title list asked on the news link arrives as the hub's list.
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_NewsConnected) >= 1; }));
  CMmiNewsReqTitleList titles;
  m_hub->RequestNews(&titles, -1);
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_NewsList) >= 1; }));
  EXPECT_GT(m_hub->GetNewsList().GetSize(), 0);
}

struct ProxyCase
{
  const char* name;
  CTestProxyServer::Kind kind;
  const char* user;
  const char* password;
};

void PrintTo(const ProxyCase& c, std::ostream* out) { *out << c.name; }

class ViewDataLoginProxyTest : public ViewDataLoginLiveTest, public ::testing::WithParamInterface<ProxyCase>
{
};

// The proxy set in the network settings carries the authentication and then the quote and news links; each
// in-test proxy speaks its own protocol only.
TEST_P(ViewDataLoginProxyTest, LogsInAndOpensTheQuoteAndNewsLinksThroughTheProxy)
{
  const ProxyCase& c = GetParam();
  CTestProxyServer proxy(c.kind, c.user, c.password);
  m_proxy.m_lType = c.kind;
  m_proxy.m_StrAddress = L"127.0.0.1";
  m_proxy.m_ulPort = proxy.Port();
  m_proxy.m_StrUser = platform::Utf8ToWide(c.user);
  m_proxy.m_StrPassword = platform::Utf8ToWide(c.password);
  LogIn();
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_NewsConnected) >= 1; }));
  CMmiNewsReqTitleList titles;
  m_hub->RequestNews(&titles, -1);
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_NewsList) >= 1; }));

  const std::vector<std::string> targets = proxy.GetTunnelTargets();
  for (const char* server : {"auth", "quote", "news"})
  {
    const std::string target = "127.0.0.1:" + std::to_string(m_sim->PortOf(server));
    EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << server;
  }
  EXPECT_EQ(proxy.GetWrongProtocolCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ViewDataLoginProxyTest,
                         ::testing::Values(ProxyCase{"socks4", CTestProxyServer::kSocks4, "", ""},
                                           ProxyCase{"socks5", CTestProxyServer::kSocks5, "", ""},
                                           ProxyCase{"socks5_password", CTestProxyServer::kSocks5, "pu", "S3cret"},
                                           ProxyCase{"http", CTestProxyServer::kHttp, "", ""},
                                           ProxyCase{"http_password", CTestProxyServer::kHttp, "hu", "S3cret"}),
                         [](const ::testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

// The quote-link session number of the login reply is a credential: with tracing on, neither the trace lines
// nor the dump of the reply ("AuthRecv.xml") show it.
TEST_F(ViewDataLoginLiveTest, TheTraceAndTheReplyDumpShowNoSessionNumber)
{
  CTraceCapture traces;  // turns tracing on (the marker file in the working folder) and keeps every line
  LogIn();
  auth::_UserInfo user{};
  m_client->GetParser()->GetUserInfo(&user);
  ASSERT_NE(user.Se, 0);
  const std::string session = std::to_string(user.Se);

  std::ifstream in(m_folder / "AuthRecv.xml", std::ios::binary);
  const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(dump.find("<"), std::string::npos);
  EXPECT_TRUE(std::regex_search(dump, std::regex(R"(\bSe\s*=\s*["']\*\*\*["'])"))) << dump;
  EXPECT_FALSE(std::regex_search(dump, std::regex(R"(\bSe\s*=\s*["'])" + session + "[\"']"))) << dump;

  int authLines = 0;
  for (const std::wstring& line : traces.Lines())
  {
    const std::string text = platform::WideToUtf8(line);
    authLines += text.find("UserSession = ***") != std::string::npos ? 1 : 0;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(Session = \d)"))) << text;
  }
  EXPECT_GT(authLines, 0);
}

// The weight and finance files the quote server sends land under ./public and ./offlinedata, in the folders
// the store names (its paths use "/"), and a store of the next start finds them there and reads them back.
TEST_F(ViewDataLoginLiveTest, PublicFilesLandInTheStoreAndAreReadBackAtTheNextStart)
{
  LogIn();
  // A Shanghai share, which has ex-rights events; one file at a time, as a view asks for them. A file with
  // content is announced (0x515) once it is parsed and written.
  CMerch* merch = nullptr;
  ASSERT_TRUE(m_hub->m_MerchManager.FindMerch(L"600000", 1, merch));
  for (E_PublicFileType kind : {EPFTWeight, EPFTFinance})
  {
    const int updates = m_owner.Count(UM_ViewData_PublicFileUpdate);
    CMmiReqPublicFile file;
    file.m_iMarketId = merch->m_iMarketId;
    file.m_StrCode = merch->m_StrCode;
    file.m_eFileType = kind;
    m_hub->RequestViewData(&file);
    ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_PublicFileUpdate) > updates; })) << kind;
  }
  ASSERT_GT(merch->m_aWeightDatas.GetSize(), 0);
  ASSERT_NE(merch->m_pFinanceData, nullptr);
  const std::string received = StoredWeights(merch->m_aWeightDatas);

  // The next start: a new store (which empties vipdata/) finds both files where it names them.
  COfflineDataManager nextStart;
  ASSERT_TRUE(nextStart.Construct());
  for (auto kind : {CAbsOfflineDataManager::EPFTWeight, CAbsOfflineDataManager::EPFTFinance})
  {
    CString path;
    ASSERT_TRUE(nextStart.GetPublishFilePath(kind, merch->m_iMarketId, merch->m_StrCode, path));
    const std::filesystem::path file = std::filesystem::absolute(platform::NativePath(path.GetString()));
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_EQ(std::filesystem::relative(file, m_folder).begin()->string(),
              kind == CAbsOfflineDataManager::EPFTWeight ? "public" : "offlinedata")
        << file;
  }
  CString weightPath;
  nextStart.GetPublishFilePath(CAbsOfflineDataManager::EPFTWeight, merch->m_iMarketId, merch->m_StrCode, weightPath);
  std::ifstream in(platform::NativePath(weightPath.GetString()), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CWeightDataArray fromFile;
  ASSERT_TRUE(ParseWeightData((const uint8_t*)bytes.data(), (int)bytes.size(), fromFile));
  EXPECT_EQ(StoredWeights(fromFile), received);
}

TEST_F(ViewDataLoginLiveTest, AnUnknownTradingAccountFailsTheWebServiceAndLeavesTheLoginUsable)
{
  Authenticate();
  m_user = L"nobody";
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  ASSERT_TRUE(ProcessUntil([&] { return !m_controlStates.empty(); }));
  EXPECT_EQ(m_controlStates.back(), CViewData::ELSLoginFail);
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLoginFail);
  EXPECT_EQ(m_hub->GetWebServiceCallCount(), 0);
  EXPECT_EQ(m_owner.Count(UM_ViewData_AuthMarketsTaken), 1);
}

TEST_F(ViewDataLoginLiveTest, AConfirmationBeforeTheFirstPassStartsNothing)
{
  std::vector<CString> status;
  T_ViewDataHooks hooks = m_hub->GetHooks();
  hooks.ShowLoginStatus = [&](const CString& text) { status.push_back(text); };
  m_hub->SetHooks(hooks);
  ASSERT_TRUE(m_hub->IsFirstAuthPass());
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->GetWebServiceCallCount() == 0; }));
  Drain();
  EXPECT_EQ(m_owner.Count(UM_ViewData_AuthMarketsTaken), 0);
  EXPECT_TRUE(status.empty());
  EXPECT_TRUE(m_controlStates.empty());
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLogining);
}

TEST_F(ViewDataLoginLiveTest, WebServiceRetryPromptRetriesAndCancelLeavesTheLoginUsable)
{
  Authenticate();
  int prompts = 0;
  bool answer = true;
  T_ViewDataHooks hooks = m_hub->GetHooks();
  hooks.AskWebServiceRetry = [&](const CString& text) {
    EXPECT_EQ(text, CString(L"连接webservice失败, 是否重试?"));
    // The second OK finds the service reachable.
    if (++prompts == 2)
      m_hub->SetWebService(L"127.0.0.1", m_sim->PortOf("web"), L"");
    return answer;
  };
  m_hub->SetHooks(hooks);

  // Cancel: back to a usable state.
  const CClosedLoopbackPort closed;
  answer = false;
  m_hub->SetWebService(L"127.0.0.1", closed.Port(), L"");
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  ASSERT_TRUE(ProcessUntil([&] { return prompts == 1; }));
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLoginFail);
  EXPECT_EQ(m_controlStates, std::vector<int>{CViewData::ELSLoginFail});
  EXPECT_EQ(m_hub->GetWebServiceCallCount(), 0);

  // OK twice: the third attempt reaches the service and the login goes on.
  answer = true;
  prompts = 0;
  m_hub->SetWebService(L"127.0.0.1", closed.Port(), L"");
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_AuthMarketsTaken) >= 2; })) << prompts;
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(m_hub->GetWebServiceCallCount(), 0);
}

TEST_F(ViewDataLoginLiveTest, AServerThatNeverConnectsIsDroppedAndTheRankingDecidesTheAuthentication)
{
  // A second quote server of the user's group that nobody runs.
  const CClosedLoopbackPort closed;
  CAuthConfig::Server dead;
  dead.Id = 99;
  dead.Type = "QT";
  dead.Name = "dead";
  dead.Port = closed.Port();
  dynamic_cast<CAuthServer*>(m_sim->Find("auth"))->Config().Servers.push_back(dead);

  std::vector<auth::_ServerInfo> ranked, removed;
  int rankingStarts = 0;
  T_ViewDataHooks hooks = m_hub->GetHooks();
  hooks.RankingSetServers = [&](const std::vector<auth::_ServerInfo>& servers) { ranked = servers; };
  hooks.RankingRemoveServers = [&](const std::vector<auth::_ServerInfo>& servers) { removed = servers; };
  hooks.RankingStart = [&] { ++rankingStarts; };
  hooks.RankingGetResult = [&](std::vector<long>& ids) {
    for (const auto& s : ranked)
    {
      const long id = m_comm->GetCommunicationID(s.IP, (unsigned long)s.Port);
      if (id != -1 && m_comm->IsServerConneted(s.IP, s.Port))
        ids.push_back(id);
    }
  };
  m_hub->SetHooks(hooks);

  Authenticate();
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_AuthMarketsTaken) >= 2; }));
  EXPECT_EQ(ranked.size(), 2u);
  // The live server connects; the dead one keeps the connect phase open until the watchdog ends it.
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->GetUnconnectedServers().size() == 1; }));
  EXPECT_EQ(m_hub->GetUnconnectedServers()[0].Port, (int)dead.Port);
  for (int i = 0; i < CViewData::kConnectWatchTicks && m_hub->IsRankingPending(); ++i)
    m_hub->OnConnectWatchdog();
  EXPECT_FALSE(m_hub->IsRankingPending());
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].Port, (int)dead.Port);
  EXPECT_EQ(rankingStarts, 1);
  EXPECT_TRUE(m_hub->IsRankingWait());
  // The ranking's result: the authentication goes to the live server and the markets follow.
  m_hub->OnOptimizeServerDone();
  EXPECT_FALSE(m_hub->IsRankingWait());
  ASSERT_TRUE(ProcessUntil([&] { return m_blockListAsked; }, 60000)) << Describe();
  m_hub->OnBlockListTimeout();
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLoginSuccess);
  EXPECT_TRUE(m_owner.failures.empty()) << Describe();
}

// Quote servers that accept the connection and then say nothing hold the login only for its quiet limit
// after the authentication went out: then the login fails with a message and can be started again.
TEST_F(ViewDataLoginLiveTest, ALoginWhoseQuoteServerStaysSilentFailsAfterTheQuietLimit)
{
  DWORD ticks = 1000;
  m_hub->SetTickSource([&] { return ticks; });
  Authenticate();
  dynamic_cast<CQuoteServer*>(m_sim->Find("quote"))->InjectFault(ESF_Silent);
  m_hub->m_eLoginState = CViewData::ELSLogining;
  ASSERT_EQ(m_hub->CallWebService(CViewData::KWebCreateAccount), 1);
  // The connect phase ends (the server accepts) and the authentication is sent, never to be answered.
  ASSERT_TRUE(ProcessUntil([&] { return !m_hub->IsRankingPending() && !m_hub->IsRankingWait(); })) << Describe();
  ticks += CViewData::kLoginQuietMs - 1;
  m_hub->OnLoginWatch();
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSLogining);
  ticks += 1;
  m_hub->OnLoginWatch();
  EXPECT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSNotLogin);
  ASSERT_TRUE(ProcessUntil([&] { return !m_owner.failures.empty(); }));
  EXPECT_EQ(m_owner.failures.back(), CString(L"行情服务器没有应答, 请检查网络, 稍候登录..."));
  EXPECT_EQ(m_owner.failures.size(), 1u);
}

TEST_F(ViewDataLoginLiveTest, AKickedOffUserIsReauthenticatedSilently)
{
  LogIn();
  // The kick answer as the answer pump hands it on (the quote server closes the connection right after
  // sending it, so whether the packet is read before the close is the link library's race, not the hub's).
  CMmiRespKick kick;
  kick.m_StrReason = L"您的账号在别处登录";
  m_hub->OnRespKickOut(&kick);
  EXPECT_EQ(m_kicks, 1);
  EXPECT_EQ(m_reconnects, 1);
  // The re-authentication's success only sets the state.
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->m_eLoginState.load() == CViewData::ELSAuthSuccess; }));
  EXPECT_EQ(m_hub->m_bKickedOff.load(), 0);
  EXPECT_EQ(m_owner.Count(UM_ViewData_Authenticated), 1);  // only the first authentication's
  // A second kick restarts the re-authentication client: still one loaded afterwards.
  m_hub->OnRespKickOut(&kick);
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->m_bKickedOff.load() == 0; }));
  EXPECT_EQ(m_kicks, 2);
  EXPECT_EQ(m_owner.Count(UM_ViewData_Authenticated), 1);
}

// One line to marketsim's control port, answered "ok".
void ControlSim(CMarketSim& sim, const std::string& line)
{
  CSimTestClient control("127.0.0.1", sim.PortOf("control"));
  control.SendRaw(line + "\n");
  EXPECT_EQ(control.ReadBytes(2), "ok") << line;
}

// marketsim's authentication service forgets the sessions it handed out, as when it starts again.
void ForgetSessions(CMarketSim& sim) { ControlSim(sim, "forget auth"); }

// The quote server drops the link; the link connects again and re-authenticates, and the server answers that
// with an error: waits for the error answer.
void DropAndAwaitRefusal(CMarketSim& sim, const int& errorAnswers)
{
  const int before = errorAnswers;
  dynamic_cast<CQuoteServer*>(sim.Find("quote"))->InjectFault(ESF_Drop);
  ASSERT_TRUE(ProcessUntil([&] { return errorAnswers > before; }, 60000));
}

// The session the user logged in with is no longer known (the service started again): a quote link that
// reconnects is refused its re-authentication, and the user is told to log in again once, not at every
// reconnect of the link.
TEST_F(ViewDataLoginLiveTest, ARefusedReauthenticationOfTheSessionWarnsOnce)
{
  LogIn();
  m_dialogOpen = false;  // the main frame runs
  ForgetSessions(*m_sim);
  for (int drop = 1; drop <= 2; ++drop)
  {
    SCOPED_TRACE(drop);
    DropAndAwaitRefusal(*m_sim, m_errorAnswers);
    EXPECT_EQ(m_hub->m_bAuthErrorSeen, 1);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0], CString(L"认证出现错误, 请稍候重新登录!"));
    // The link named the refused request, an authentication.
    EXPECT_EQ(m_refusedTypes.back(), (int)ECTReqAuth);
  }
}

CCommunication* LinkById(CCommManager& comm, long id)
{
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm.GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i)
    if (auto* link = dynamic_cast<CCommunication*>(list[i]); link && link->GetCommunicationId() == id)
      return link;
  return nullptr;
}

// The quote link, waited for until it has connected again after a drop and is not authenticated (the hub
// leaves that to the frame while it reconnects by hand): its communication id.
long AwaitUnauthenticatedLink(CCommManager& comm)
{
  long id = -1;
  const bool found = ProcessUntil([&] {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    comm.GetCommnunicaionList(list);
    for (int i = 0; i < list.GetSize(); ++i)
      if (auto* link = dynamic_cast<CCommunication*>(list[i]))
        // The state first: a link that is going sets it after it stops counting as connected.
        if (link->GetAuthState() == EASNotAuth && link->IsConnected())
        {
          id = link->GetCommunicationId();
          return true;
        }
    return false;
  }, 60000);
  EXPECT_TRUE(found);
  return id;
}

// A user kicked off by another login who logs in again: the re-authentication's new session replaces the one
// the links knew. A link refused with the replaced session (an authentication built before the new login)
// does not tell the user to log in again: the user just did; it is authenticated again with the new session.
TEST_F(ViewDataLoginLiveTest, ALinkRefusedWithASessionAKickedOffUsersNewLoginReplacedIsAuthenticatedAgainWithoutAWarning)
{
  LogIn();
  m_dialogOpen = false;
  CMmiReqAuth replaced;
  auth::_UserInfo user{};
  ASSERT_EQ(m_hub->GetUserInfo(&user), 1);
  replaced.m_uiUserId = (uint32_t)user.ID;
  replaced.m_uiSession = (uint32_t)user.Se;
  replaced.m_StrUserName = m_user;
  replaced.m_StrUserPwd = m_password;
  CMmiRespKick kick;
  kick.m_StrReason = L"您的账号在别处登录";
  m_hub->OnRespKickOut(&kick);
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->m_bKickedOff.load() == 0; }));
  ASSERT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSAuthSuccess);
  m_manualReconnect = true;
  const int before = m_errorAnswers;
  const int connected = m_owner.Count(UM_ViewData_ServerConnected);
  dynamic_cast<CQuoteServer*>(m_sim->Find("quote"))->InjectFault(ESF_Drop);
  const long link = AwaitUnauthenticatedLink(*m_comm);
  ASSERT_GE(link, 0);
  // The hub has seen the link go and come back (in that order) before the frame authenticates it.
  ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_ServerConnected) > connected; }));
  m_hub->RequestViewData(&replaced, link);
  ASSERT_TRUE(ProcessUntil([&] { return m_errorAnswers > before; }, 60000));
  EXPECT_TRUE(m_warnings.empty()) << Utf8(m_warnings.front());
  EXPECT_EQ(m_hub->m_bAuthErrorSeen, 0);
  // The hub sends the authentication again with the current session, which the server accepts.
  CCommunication* refused = LinkById(*m_comm, link);
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(ProcessUntil([&] { return refused->IsAuthSuccessed() == 1; }));
  EXPECT_EQ(m_errorAnswers, before + 1);
  EXPECT_TRUE(m_warnings.empty());
}

// A user kicked off by another login logs in again. While that re-authentication is still on its way, a quote
// link that connects again is refused (its authentication carried the session being replaced, which the service
// no longer knows). The link does not wait for its silence watch, a minute later: as soon as the
// re-authentication has the new session, it authenticates with it, and nobody is told to log in again.
TEST_F(ViewDataLoginLiveTest, ALinkRefusedWhileAKickedOffUserLogsInAgainTriesAgainWhenTheNewSessionArrives)
{
  LogIn();
  m_dialogOpen = false;  // the main frame runs
  ControlSim(*m_sim, "fault auth hold");  // the re-authentication's request waits at the service
  CMmiRespKick kick;
  kick.m_StrReason = L"您的账号在别处登录";
  m_hub->OnRespKickOut(&kick);
  ForgetSessions(*m_sim);
  const int before = m_errorAnswers;
  DropAndAwaitRefusal(*m_sim, m_errorAnswers);
  ASSERT_EQ(m_hub->m_bKickedOff.load(), 1) << "the re-authentication is still running";
  EXPECT_EQ(m_refusedTypes.back(), (int)ECTReqAuth);
  const long id = AwaitUnauthenticatedLink(*m_comm);
  CCommunication* link = LinkById(*m_comm, id);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(m_warnings.empty()) << Utf8(m_warnings.front());

  ControlSim(*m_sim, "fault auth none");
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->m_bKickedOff.load() == 0; }));
  // Well within the link's silence watch (CCommunication::kStallMs).
  EXPECT_TRUE(ProcessUntil([&] { return link->IsAuthSuccessed() == 1; }, 20000));
  EXPECT_EQ(m_errorAnswers, before + 1);
  EXPECT_TRUE(m_warnings.empty()) << Utf8(m_warnings.front());
  EXPECT_EQ(m_hub->m_bAuthErrorSeen, 0);
}

// A user kicked off by another login logs in again, and the links connect again afterwards (the server dropped
// them): every link authenticates with the session of the latest login, which the servers know, so the prices
// come back. The latest login is the re-authentication after the kick, or a later login of the login client.
struct ReloginCase
{
  const char* name;
  bool loginClientAfterwards;  // the login client authenticates again after the re-authentication
};

void PrintTo(const ReloginCase& c, std::ostream* out) { *out << c.name; }

class ViewDataReloginTest : public ViewDataLoginLiveTest, public ::testing::WithParamInterface<ReloginCase>
{
};

TEST_P(ViewDataReloginTest, TheLinksComeBackWithTheLatestSessionAndThePricesFlow)
{
  LogIn();
  m_dialogOpen = false;  // the main frame runs
  CMarket* shanghai = nullptr;
  ASSERT_TRUE(m_hub->m_MerchManager.FindMarket(0, shanghai));
  ASSERT_FALSE(shanghai->m_aMerchs.empty());
  CMerch* watched = shanghai->m_aMerchs.front().get();
  const CString price = L"price " + watched->m_StrCode;
  CArray<CMerch*, CMerch*> bar;
  bar.Add(watched);
  m_hub->SetStatusBarMerchs(bar);
  m_hub->RequestStatusBarPrices();
  ASSERT_TRUE(ProcessUntil([&] { return watched->m_pRealtimePrice != nullptr; }));
  FakeView view;
  view.Attend(watched, EDSTPrice);
  m_hub->AddIoView(&view);
  m_hub->RebuildPushRegistrations();
  ASSERT_FALSE(m_hub->GetPricePushMap().empty());
  ASSERT_TRUE(ProcessUntil([&] { return view.Count(price) >= 1; }, 20000));

  // The session the hub's user record holds, which every link's authentication carries.
  const auto session = [&] {
    auth::_UserInfo user{};
    EXPECT_EQ(m_hub->GetUserInfo(&user), 1);
    return (uint32_t)user.Se;
  };
  const uint32_t first = session();
  CMmiRespKick kick;
  kick.m_StrReason = L"您的账号在别处登录";
  m_hub->OnRespKickOut(&kick);
  ASSERT_TRUE(ProcessUntil([&] { return m_hub->m_bKickedOff.load() == 0; }));
  ASSERT_EQ(m_hub->m_eLoginState.load(), CViewData::ELSAuthSuccess);
  const uint32_t again = session();
  EXPECT_NE(again, first);
  if (GetParam().loginClientAfterwards)
  {
    // The authentication service hands the login client a session of its own, which replaces the
    // re-authentication's.
    const int before = m_owner.Count(UM_ViewData_Authenticated);
    m_hub->m_eLoginState = CViewData::ELSAuthing;
    ASSERT_TRUE(m_client->StartLogin());
    ASSERT_TRUE(ProcessUntil([&] { return m_owner.Count(UM_ViewData_Authenticated) > before; }));
    EXPECT_NE(session(), again);
    EXPECT_NE(session(), first);
    m_hub->m_eLoginState = CViewData::ELSLoginSuccess;
  }

  // The link connects again; once the server has accepted its authentication, its data service is back
  // and the views are asked to request their data again.
  const int backBefore = view.Count(L"force-request");
  const int refusedBefore = m_errorAnswers;
  dynamic_cast<CQuoteServer*>(m_sim->Find("quote"))->InjectFault(ESF_Drop);
  ASSERT_TRUE(ProcessUntil([&] { return view.Count(L"force-request") > backBefore; }, 30000))
      << "error answers since the drop: " << m_errorAnswers - refusedBefore;
  // The registrations are renewed, as the hub's timer does, and the pushes come on the new link.
  const int pricesBefore = view.Count(price);
  m_hub->RebuildPushRegistrations();
  EXPECT_TRUE(ProcessUntil([&] { return view.Count(price) > pricesBefore; }, 20000));
  EXPECT_EQ(m_errorAnswers, refusedBefore);
  EXPECT_TRUE(m_warnings.empty()) << Utf8(m_warnings.front());
  m_hub->RemoveIoView(&view);
}

INSTANTIATE_TEST_SUITE_P(AfterAKick, ViewDataReloginTest,
                         ::testing::Values(ReloginCase{"Reauthenticated", false},
                                           ReloginCase{"LoggedInAgainAfterwards", true}),
                         [](const ::testing::TestParamInfo<ReloginCase>& info) { return std::string(info.param.name); });

TEST_F(ViewDataLoginLiveTest, PasswordChangeIsDecidedByTheServer)
{
  Authenticate();
  ResultWnd window;
  ASSERT_TRUE(window.Make());
  // A wrong old password is refused by the server.
  ASSERT_EQ(m_hub->StartPasswordChange(L"wrong-old", L"fresh-pass", window.m_hWnd), 1);
  ASSERT_TRUE(ProcessUntil([&] { return window.results.size() == 1; }));
  EXPECT_NE(window.results[0], L"ok");
  EXPECT_TRUE(m_hub->EndPasswordChange());
  // An empty new password is refused before anything is sent.
  EXPECT_EQ(m_hub->StartPasswordChange(L"demo123", L"", window.m_hWnd), 0);
  // The right old password changes it.
  ASSERT_EQ(m_hub->StartPasswordChange(L"fresh-pass", window.m_hWnd), 1);
  ASSERT_TRUE(ProcessUntil([&] { return window.results.size() == 2; }));
  EXPECT_EQ(window.results[1], L"ok");
  EXPECT_TRUE(m_hub->EndPasswordChange());
  std::ifstream in(m_folder / "sim" / "auth.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("fresh-pass"), std::string::npos);
}

}  // namespace
