// The data hub's login flow without servers: the authentication notices and the login state table, the
// authentication result (both passes), the connect watchdog and the login reset, the ranking's notice in
// state 0, time-outs, kick-off and error answers, the web-service request and reply rules, the link filter
// and the news answers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "hub/ViewData.h"
#include "model/MmiNews.h"
#include "tests/common/LanguageFileScope.h"
#include "tests/hub/ViewDataTestSupport.h"

using namespace hubtest;

namespace {

// A service directory with breeds, markets, servers and one user.
class FakeDirectory : public auth::iServiceDispose
{
public:
  std::vector<auth::_BigMarketInfo> breeds;
  std::vector<auth::_MarketInfo> markets;
  std::vector<auth::_ServerInfo> servers;
  auth::_UserInfo user{};
  int freed = 0;

  void FreeBuffer(void* buffer) override
  {
    ++freed;
    delete[] static_cast<char*>(buffer);
  }
  void GetUserInfo(auth::_UserInfo* out) override { *out = user; }
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { HandBytes(breeds, out, count); }
  void GetMarketList(auth::_MarketInfo** out, int* count) override { HandBytes(markets, out, count); }
  void GetServerList(auth::_ServerInfo** out, int* count) override { HandBytes(servers, out, count); }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  const int* GetServiceIdList(int* count) override { return *count = 0, nullptr; }
  void GetServiceServerList(int, auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  // Which (market, data kinds, service) pairs the user's services serve; empty: all.
  std::function<bool(int, int, int)> rights;
  bool HasRight(int market, int kinds, int service) override { return !rights || rights(market, kinds, service); }
  int GetServiceId(int, int) override { return 1; }
  int GetUserDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetOrgDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }

  // Arrays are handed out as raw bytes so FreeBuffer can delete them whatever their type.
  template <class T>
  static void HandBytes(const std::vector<T>& v, T** out, int* count)
  {
    *count = (int)v.size();
    *out = nullptr;
    if (v.empty())
      return;
    char* bytes = new char[sizeof(T) * v.size()];
    std::memcpy(bytes, v.data(), sizeof(T) * v.size());
    *out = reinterpret_cast<T*>(bytes);
  }

  void AddBreed(int id, const wchar_t* name)
  {
    auth::_BigMarketInfo b{};
    b.ID = id;
    b.SID = id;
    wcsncpy(b.CN, name, 63);
    breeds.push_back(b);
  }
  void AddMarket(int breed, int id, const wchar_t* name)
  {
    auth::_MarketInfo m{};
    m.BM = breed;
    m.M = id;
    m.SID = id;
    m.RT = 63;
    wcsncpy(m.N, name, 63);
    markets.push_back(m);
  }
  void AddServer(int type, int group, const wchar_t* ip, int port)
  {
    auth::_ServerInfo s{};
    s.ID = (int)servers.size() + 1;
    s.TY = type;
    s.GP = group;
    s.Port = port;
    wcsncpy(s.IP, ip, 31);
    wcsncpy(s.Na, L"server", 63);
    servers.push_back(s);
  }
};

// An owner window that keeps the failure texts and frees them as the login dialog does.
class LoginOwner : public OwnerWnd
{
public:
  std::vector<std::pair<CString, int>> failures;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == UM_ViewData_LoginFailure || message == UM_ViewData_PasswordResult)
    {
      std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      failures.emplace_back(text ? *text : CString(L"<none>"), (int)lParam);
      received.push_back(message);
      return 0;
    }
    return OwnerWnd::WindowProc(message, wParam, lParam);
  }
};

class ViewDataLoginTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(nullptr, nullptr, &manager, nullptr, &directory, owner.m_hWnd);
    owner.hub = hub.get();
    directory.user.Gp = 1;
    directory.AddBreed(1, L"沪深");
    directory.AddMarket(1, 0, L"上海");
    directory.AddMarket(1, 1000, L"深圳");
    directory.AddServer(auth::EST_Quote, 1, L"127.0.0.1", 8008);
    directory.AddServer(auth::EST_Quote, 2, L"127.0.0.2", 8008);  // another group's
    directory.AddServer(auth::EST_News, 1, L"127.0.0.1", 8100);
    hooks.LoginDialogExists = [this] { return dialog; };
    hooks.ShowLoginStatus = [this](const CString& text) { status.push_back(text); };
    hooks.SetProgressRange = [this](int position, int upper) { progress.emplace_back(position, upper); };
    hooks.UpdateControlsForState = [this](int state) { controls.push_back(state); };
    hooks.GetLoginAccount = [](CString& user, CString& password) {
      user = L"demo";
      password = L"demo123";
    };
    hooks.ClearLoginAccount = [this] { ++accountCleared; };
    hooks.RankingRecreate = [this] { ++rankingRecreated; };
    hub->SetHooks(hooks);
  }
  void TearDown() override
  {
    Drain();
    owner.hub = nullptr;
    hub.reset();
  }

  int MarketCount() const
  {
    int n = 0;
    for (auto& breed : hub->m_MerchManager.m_aBreeds)
      n += (int)breed->m_aMarkets.size();
    return n;
  }
  std::vector<CString> FailureTexts() const
  {
    std::vector<CString> out;
    for (auto& f : owner.failures)
      out.push_back(f.first);
    return out;
  }

  FakeDataManager manager;
  FakeDirectory directory;
  LoginOwner owner;
  std::unique_ptr<CViewData> hub;
  T_ViewDataHooks hooks;
  bool dialog = true;
  std::vector<CString> status;
  std::vector<std::pair<int, int>> progress;
  std::vector<int> controls;
  int accountCleared = 0, rankingRecreated = 0;
};

TEST_F(ViewDataLoginTest, AuthenticationNoticesMoveTheStateOnlyFromAuthenticating)
{
  const struct
  {
    int from;
    bool kicked;
    bool success;
    int to;
    UINT posted;  // 0: nothing
  } kCases[] = {
      {CViewData::ELSAuthing, false, true, CViewData::ELSAuthSuccess, UM_ViewData_Authenticated},
      {CViewData::ELSNotLogin, false, true, CViewData::ELSNotLogin, 0},
      {CViewData::ELSLogining, false, true, CViewData::ELSLogining, 0},
      // The silent re-authentication: the UI thread hears of it, for the links that waited on it.
      {CViewData::ELSLoginSuccess, true, true, CViewData::ELSAuthSuccess, UM_ViewData_Reauthenticated},
      {CViewData::ELSAuthing, false, false, CViewData::ELSLogining, UM_ViewData_LoginFailure},
      {CViewData::ELSAuthFail, false, false, CViewData::ELSAuthFail, 0},
      {CViewData::ELSLoginSuccess, true, false, CViewData::ELSLoginSuccess, 0},
  };
  for (const auto& c : kCases)
  {
    owner.received.clear();
    owner.hub = nullptr;  // only the posts are looked at here
    hub->m_eLoginState = c.from;
    hub->m_bKickedOff = c.kicked ? 1 : 0;
    if (c.success)
      hub->OnAuthSuccess();
    else
      hub->OnAuthError(7, L"认证失败");
    Drain();
    EXPECT_EQ(hub->m_eLoginState.load(), c.to) << c.from << " " << c.success;
    EXPECT_EQ(owner.received.empty() ? 0u : owner.received.front(), c.posted) << c.from << " " << c.success;
    if (c.kicked && c.success)
    {
      EXPECT_EQ(hub->m_bKickedOff.load(), 0);
    }
  }
  ASSERT_FALSE(owner.failures.empty());
  EXPECT_EQ(owner.failures.back().first, CString(L"认证失败"));
  EXPECT_EQ(owner.failures.back().second, 7);
}

TEST_F(ViewDataLoginTest, APasswordChangeWithoutItsLibraryOrNewPasswordDoesNotStart)
{
  LoginOwner window;
  ASSERT_TRUE(window.Make());
  hub->SetPassgateFolder(L"/nonexistent");
  EXPECT_EQ(hub->StartPasswordChange(L"old", L"new", window.m_hWnd), 0);
  EXPECT_FALSE(hub->GetPassgateError().IsEmpty());
  EXPECT_EQ(hub->StartPasswordChange(L"old", L"", window.m_hWnd), 0);
  hub->OnPasswordChanged();  // no window waits: nothing
  Drain();
  EXPECT_TRUE(window.received.empty());
}

TEST_F(ViewDataLoginTest, AuthenticationResultFirstPassBuildsTheMarketsAndSetsTheProgressRange)
{
  hub->m_eLoginState = CViewData::ELSAuthSuccess;
  hub->ProcessAuthResult();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);
  EXPECT_EQ(owner.Count(UM_ViewData_AuthMarketsTaken), 1);
  EXPECT_EQ(MarketCount(), 2);
  EXPECT_FALSE(hub->IsFirstAuthPass());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], std::make_pair(0, 2 + 5));
  EXPECT_TRUE(hub->GetUnconnectedServers().empty());  // no link starts on the first pass
  EXPECT_EQ(directory.freed, 2);
  // A second reply with the same markets adds none.
  hub->ProcessAuthResult();
  EXPECT_EQ(MarketCount(), 2);
}

TEST_F(ViewDataLoginTest, AuthenticationResultFailuresTable)
{
  const struct
  {
    const char* name;
    std::function<void(FakeDirectory&)> change;
    bool secondPass;
    const wchar_t* failure;  // null: none
    int sent0x526;
  } kCases[] = {
      {"no breed", [](FakeDirectory& d) { d.breeds.clear(); }, false, L"登录错误: 市场数为 0 !", 0},
      {"no market", [](FakeDirectory& d) { d.markets.clear(); }, false, nullptr, 0},
      {"no quote server of the group", [](FakeDirectory& d) { d.user.Gp = 9; }, true, L"登录错误: 无可用行情服务器!", 2},
  };
  for (const auto& c : kCases)
  {
    FakeDirectory saved = directory;
    c.change(directory);
    owner.received.clear();
    owner.failures.clear();
    hub->m_eLoginState = CViewData::ELSAuthSuccess;
    hub->ProcessAuthResult();
    if (c.secondPass)
      hub->ProcessAuthResult();
    Drain();
    EXPECT_EQ(owner.Count(UM_ViewData_AuthMarketsTaken), c.sent0x526) << c.name;
    const std::vector<CString> expected = c.failure ? std::vector<CString>{c.failure} : std::vector<CString>{};
    EXPECT_EQ(FailureTexts(), expected) << c.name;
    directory = saved;
    hub->ResetLogin();
  }
}

namespace {

const char kLoginLanguage[] =
    "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
    "<String ResID=\"viewdata_1132_0\" Content=\"Login error: no market\"/>"
    "<String ResID=\"viewdata_1290_0\" Content=\"Connecting to the quote servers\"/>"
    "<String ResID=\"viewdata_7471_0\" Content=\"The quote servers did not answer\"/>"
    "</StringGroup></Resource></Language></XMLDATA>";
const char kLoginLanguageSetup[] =
    "<XMLDATA><Language Default=\"2052\">"
    "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
    "</Language></XMLDATA>";

}  // namespace

// The login's texts are read through their language keys: the chosen language's texts reach the dialog.
TEST_F(ViewDataLoginTest, LoginTextsComeFromTheChosenLanguage)
{
  CLanguageFileScope language(kLoginLanguage, kLoginLanguageSetup);
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  FakeDirectory saved = directory;
  directory.breeds.clear();
  hub->m_eLoginState = CViewData::ELSAuthSuccess;
  hub->ProcessAuthResult();
  Drain();
  EXPECT_EQ(FailureTexts(), std::vector<CString>{L"Login error: no market"});
  directory = saved;
  owner.failures.clear();

  hub->ProcessAuthResult();
  hub->ProcessAuthResult();
  EXPECT_EQ(status.back(), CString(L"Connecting to the quote servers"));
  for (int i = 0; i < CViewData::kConnectWatchTicks; ++i)
    hub->OnConnectWatchdog();
  Drain();
  EXPECT_EQ(FailureTexts(), std::vector<CString>{L"The quote servers did not answer"});
}

// A service that connects again makes the views it serves ask again: a view is served when one of its own
// attend entries is, also when the markets it names itself are not.
TEST_F(ViewDataLoginTest, AReconnectedServiceForcesTheViewsItServes)
{
  CMerch* merch = nullptr;
  BuildModel(hub->m_MerchManager, {{7, {L"600000"}}});
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 7, merch));
  directory.rights = [](int market, int kinds, int service) { return market == 7 && (kinds & 8) && service == 3; };

  class NamingView : public FakeView
  {
  public:
    std::vector<int> named;  // the markets the view names itself
    void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& out) override
    {
      out.RemoveAll();
      for (int market : named)
      {
        T_AttendMarketData pair;
        pair.m_iMarketId = market;
        pair.m_iDataTypes = 8;
        out.Add(pair);
      }
    }
  };
  const struct
  {
    const char* name;
    int attendMarket;  // -1: no attend entry
    std::vector<int> named;
    bool forced;
  } kCases[] = {
      {"own entry served, named market not", 7, {99}, true},
      {"named market served", -1, {7}, true},
      {"neither served", -1, {99}, false},
  };
  hub->SetRankingWaitForTest(false);
  for (const auto& c : kCases)
  {
    NamingView view;
    view.named = c.named;
    if (c.attendMarket == 7)
      view.Attend(merch, 8);
    hub->AddIoView(&view);
    hub->OnServiceReconnected(3);
    hub->RemoveIoView(&view);
    const bool forced = std::find(view.log.begin(), view.log.end(), CString(L"force-request")) != view.log.end();
    EXPECT_EQ(forced, c.forced) << c.name;
  }
}

TEST_F(ViewDataLoginTest, NothingHappensWithoutTheLoginDialog)
{
  dialog = false;
  hub->ProcessAuthResult();
  EXPECT_EQ(MarketCount(), 0);
  EXPECT_EQ(owner.Count(UM_ViewData_AuthMarketsTaken), 0);
}

TEST_F(ViewDataLoginTest, SecondPassStartsTheConnectPhaseAndTheWatchdogResetsTheLogin)
{
  hub->ProcessAuthResult();
  hub->ProcessAuthResult();
  // Only the user's group's quote server waits to connect.
  ASSERT_EQ(hub->GetUnconnectedServers().size(), 1u);
  EXPECT_TRUE(hub->IsRankingPending());
  EXPECT_EQ(status.back(), CString(L"连接行情服务器..."));
  for (int i = 1; i < CViewData::kConnectWatchTicks; ++i)
    hub->OnConnectWatchdog();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLogining);
  EXPECT_EQ(MarketCount(), 2);
  // The twentieth tick (10 s) with no server connected: the login is reset and the user told.
  hub->OnConnectWatchdog();
  Drain();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSNotLogin);
  EXPECT_EQ(MarketCount(), 0);
  EXPECT_TRUE(hub->GetUnconnectedServers().empty());
  EXPECT_TRUE(hub->IsRankingPending());
  EXPECT_TRUE(hub->IsRankingWait());
  EXPECT_EQ(accountCleared, 1);
  EXPECT_EQ(rankingRecreated, 1);
  EXPECT_EQ(progress.back(), std::make_pair(0, -1));
  EXPECT_EQ(FailureTexts(), std::vector<CString>{L"连接行情服务器超时, 请检查网络,稍候登陆..."});
  // Later ticks change nothing.
  hub->OnConnectWatchdog();
  Drain();
  EXPECT_EQ(owner.failures.size(), 1u);
}

TEST_F(ViewDataLoginTest, TimerFivePostsItsTickWhichTheUiThreadCounts)
{
  hub->OnXTimer(CViewData::KTimerIdConnectWatch);
  EXPECT_EQ(hub->GetConnectWatchTicks(), 0);
  Drain();
  EXPECT_EQ(owner.Count(UM_ViewData_ConnectWatchdog), 1);
  EXPECT_EQ(hub->GetConnectWatchTicks(), 1);
}

TEST_F(ViewDataLoginTest, RankingNoticeInStateZeroIsIgnored)
{
  hub->m_eLoginState = CViewData::ELSNotLogin;
  hub->OnOptimizeServerDone();
  Drain();
  EXPECT_TRUE(owner.failures.empty());
  EXPECT_TRUE(hub->IsRankingWait());
}

TEST_F(ViewDataLoginTest, CommunicationTimeoutsTable)
{
  HWND frame = nullptr;
  bool manual = false;
  std::vector<int> notices;
  hooks.GetMainWnd = [&] { return frame; };
  hooks.IsManualReconnect = [&] { return manual; };
  hooks.ShowStatusBarNotice = [&](int n) { notices.push_back(n); };
  hub->SetHooks(hooks);
  const struct
  {
    bool withFrame;
    bool manualReconnect;
    bool kicked;
    int state;
    int kind;
    bool restarted;
    int notice;  // -1: none
  } kCases[] = {
      {false, false, false, CViewData::ELSLogining, 2, false, -1},  // not smooth before login: ignored
      {false, false, false, CViewData::ELSLogining, 3, false, -1},
      {false, false, false, CViewData::ELSNotLogin, 1, true, -1},
      {true, false, false, CViewData::ELSLoginSuccess, 2, false, 0},
      {true, false, false, CViewData::ELSLoginSuccess, 1, true, 1},
      {true, true, false, CViewData::ELSLoginSuccess, 1, false, -1},
      {true, false, true, CViewData::ELSLoginSuccess, 1, false, -1},  // kicked off: ignored
  };
  for (const auto& c : kCases)
  {
    frame = c.withFrame ? owner.m_hWnd : nullptr;
    manual = c.manualReconnect;
    hub->m_bKickedOff = c.kicked ? 1 : 0;
    hub->m_eLoginState = c.state;
    manager.timedOut.clear();
    notices.clear();
    hub->HandleCommTimeout(5, c.kind);
    EXPECT_EQ(manager.timedOut.size(), c.restarted ? 1u : 0u) << c.kind << c.withFrame;
    EXPECT_EQ(notices.empty() ? -1 : notices.front(), c.notice) << c.kind << c.withFrame;
  }
}

TEST_F(ViewDataLoginTest, KickOffAndAuthenticationErrorAnswers)
{
  int quits = 0, warnings = 0, handedOn = 0;
  CString kickText;
  hooks.ConfirmKickedOff = [&](const CString& text) { return kickText = text, false; };
  hooks.QuitAfterKick = [&] { ++quits; };
  hooks.ShowWarning = [&](const CString&) { ++warnings; };
  hooks.HandOnAnswer = [&](const CMmiCommBase*, long, long) { ++handedOn; };
  hub->SetHooks(hooks);

  auto* kick = new CMmiRespKick;
  kick->m_StrReason = L"您的账号在别处登录";
  manager.Queue(kick, 3);
  auto* rejected = new CMmiRespError;
  rejected->m_eReqType = ECTReqAuth;
  rejected->m_iErrorCode = 31;
  manager.Queue(rejected, 3);
  auto* other = new CMmiRespError;
  other->m_eReqType = ECTReqRealtimePrice;
  other->m_iErrorCode = 31;
  manager.Queue(other, 3);
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  for (int i = 0; i < 3; ++i)
    hub->PumpDataResponses();
  EXPECT_EQ(hub->m_bKickedOff.load(), 1);
  EXPECT_EQ(kickText, CString(L"您的账号在别处登录"));
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(hub->m_bAuthErrorSeen, 1);
  EXPECT_EQ(handedOn, 2);  // both error answers go on to the alarm centre
}

TEST_F(ViewDataLoginTest, AServerConnectingAgainAfterTheLoginIsAuthenticatedOnItsLink)
{
  bool manual = false;
  hooks.IsManualReconnect = [&] { return manual; };
  // The link comes back while the kick-off notice waits for the user, who then ends the program.
  hooks.ConfirmKickedOff = [&](const CString&) {
    hub->OnQuoteServerConnected(7);
    return false;
  };
  hub->SetHooks(hooks);
  hub->m_eLoginState = CViewData::ELSLoginSuccess;
  // The connect phase and the ranking are over.
  hub->EndQuoteServerConnect(0);
  hub->SetRankingWaitForTest(false);
  ASSERT_FALSE(hub->IsRankingPending());
  const struct
  {
    const char* name;
    bool manualReconnect;
    bool duringKickNotice;
    size_t auths;
  } kCases[] = {
      {"after the login", false, false, 1},
      {"while the kick-off notice waits", false, true, 1},
      {"while the frame reconnects by hand", true, false, 0},
  };
  for (const auto& c : kCases)
  {
    manual = c.manualReconnect;
    manager.requests.clear();
    if (c.duringKickNotice)
    {
      CMmiRespKick kick;
      kick.m_StrReason = L"您的账号在别处登录";
      hub->OnRespKickOut(&kick);
    }
    else
      hub->OnQuoteServerConnected(7);
    const auto auths = manager.SentOfType(ECTReqAuth);
    ASSERT_EQ(auths.size(), c.auths) << c.name;
    if (!auths.empty())
    {
      EXPECT_EQ(auths.front().commId, 7) << c.name;
    }
  }
}

TEST_F(ViewDataLoginTest, WebServiceBodiesAreFormEncoded)
{
  const struct
  {
    int kind;
    const wchar_t* account;
    const char* body;
  } kCases[] = {
      {CViewData::KWebCreateAccount, L"demo", "mth=createHqAcc&clientId=demo&OrgId=003"},
      {CViewData::KWebVerify, L"12345678", "mth=hqyz&hqId=12345678&hqPwd=345678&OrgId=003"},
      {CViewData::KWebVerify, L"123456", "mth=hqyz&hqId=123456&hqPwd=123456&OrgId=003"},
      {CViewData::KWebVerify, L"1234567", "mth=hqyz&hqId=1234567&hqPwd=234567&OrgId=003"},
      // A value cannot add a field of its own.
      {CViewData::KWebCreateAccount, L"a b&OrgId=9", "mth=createHqAcc&clientId=a%20b%26OrgId%3D9&OrgId=003"},
      {CViewData::KWebCreateAccount, L"张三", "mth=createHqAcc&clientId=%E5%BC%A0%E4%B8%89&OrgId=003"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(CViewData::BuildWebServiceBody(c.kind, c.account), c.body);
  EXPECT_EQ(CViewData::WebServiceQuotePassword(L"ab"), CString(L"ab"));
}

TEST_F(ViewDataLoginTest, WebServiceRepliesTable)
{
  const std::string longMessage(5000, 'x');
  const struct
  {
    std::string reply;
    bool parsed;
    const char* result;
  } kCases[] = {
      {"{\"result\":\"succ\"}", true, "succ"},
      {"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"result\":\"succ\"}", true, "succ"},
      {"{\"result\":\"fail\",\"message\":\"" + longMessage + "\"}", true, "fail"},
      {"{\"message\":\"" + longMessage + "\",\"result\":\"succ\"}", true, "succ"},  // read whole
      {"", false, ""},
      {"no json here", false, ""},
      {"{\"result\":", false, ""},
      {"{\"other\":1}", false, ""},
      {"{\"result\":null}", false, ""},
      {"{\"result\":{\"a\":1}}", false, ""},
  };
  for (const auto& c : kCases)
  {
    std::string result = "stale";
    EXPECT_EQ(CViewData::ParseWebServiceResult(c.reply, result), c.parsed) << c.reply.substr(0, 60);
    EXPECT_EQ(result, c.result) << c.reply.substr(0, 60);
  }
}

TEST_F(ViewDataLoginTest, AnUnsentWebServiceCallReturnsTheLoginToAUsableState)
{
  hub->m_eLoginState = CViewData::ELSLogining;
  hub->SetWebService(L"127.0.0.1", 8081, L"file:///etc/passwd");
  EXPECT_EQ(hub->CallWebService(CViewData::KWebCreateAccount), 0);
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSLoginFail);
  EXPECT_EQ(controls, std::vector<int>{CViewData::ELSLoginFail});
  EXPECT_EQ(status.back(), CString(L"webservice认证失败."));
  EXPECT_EQ(hub->GetWebServiceCallCount(), 0);
  // A reply for a call that is not under way is ignored.
  hub->OnWebServiceReply(42, "{\"result\":\"succ\"}");
  hub->OnWebServiceConnectFailed(42, L"refused");
  EXPECT_EQ(controls.size(), 1u);
}

TEST_F(ViewDataLoginTest, WebServiceEndpointDefaults)
{
  EXPECT_EQ(hub->GetWebServiceUrl(), CString(L"http://127.0.0.1:8081/AccHandle.aspx"));
  hub->SetWebService(L"10.0.0.5", 9000, L"");
  EXPECT_EQ(hub->GetWebServiceUrl(), CString(L"http://10.0.0.5:9000/AccHandle.aspx"));
  hub->SetWebService(L"10.0.0.5", 9000, L"https://svc.example/AccHandle.aspx");
  EXPECT_EQ(hub->GetWebServiceUrl(), CString(L"https://svc.example/AccHandle.aspx"));
}

TEST_F(ViewDataLoginTest, OnlyWebLinksOpen)
{
  const struct
  {
    const wchar_t* link;
    bool opens;
  } kCases[] = {
      {L"http://example.org/notice", true},
      {L"HTTPS://example.org", true},
      {L"  https://example.org/a?b=c  ", true},
      {L"file:///etc/passwd", false},
      {L"javascript:alert(1)", false},
      {L"C:\\Windows\\calc.exe", false},
      {L"calc.exe", false},
      {L"http://", false},
      {L"http:///path", false},
      {L"http://host/a b", false},
      {L"mailto:someone@example.org", false},
      {L"", false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(CViewData::IsOpenableLink(c.link), c.opens) << CString(c.link).GetLength();
}

// ---- News answers ----

CString Table(std::initializer_list<const wchar_t*> items)
{
  std::wstring s;
  for (const wchar_t* p : items)
  {
    s += p;
    s += wchar_t(1);
  }
  return CString(s);
}

CString NewsRows(std::initializer_list<const wchar_t*> titles)
{
  std::wstring s = std::to_wstring(0) + wchar_t(1) + std::to_wstring(titles.size()) + wchar_t(1) + L"3" + wchar_t(1);
  for (const wchar_t* name : {L"InfoIndex", L"Title", L"UpdateTime"})
    s += std::wstring(name) + wchar_t(1);
  int index = 1;
  for (const wchar_t* title : titles)
    s += std::to_wstring(index++) + wchar_t(1) + title + wchar_t(1) + L"2026-12-16" + wchar_t(1);
  return CString(s);
}

class RecordingNewsView : public FakeView
{
public:
  std::vector<CString> notices;
  void OnVDataNewsListUpdate(const CArray<T_NewsInfo, T_NewsInfo&>& list) override
  {
    notices.push_back(CString::Formatted(L"list %d", (int)list.GetSize()));
  }
  void OnVDataNewsPushUpdate(const T_NewsInfo& item) override { notices.push_back(L"push " + item.m_StrContent); }
  void OnVDataNewsContentUpdate(const T_NewsInfo& item) override { notices.push_back(L"content " + item.m_StrContent); }
  void OnVDataCodeIndexUpdate(const CString& key) override { notices.push_back(L"code " + key); }
};

TEST_F(ViewDataLoginTest, NewsTitleListsPushesAndContents)
{
  RecordingNewsView view;
  hub->AddIoView(&view);
  CMmiNewsRespTitleList list(NewsRows({L"a", L"b", L"c"}));
  hub->DispatchNewsAnswer(1, &list);
  CMmiNewsPushTitle push(NewsRows({L"new"}));
  hub->DispatchNewsAnswer(1, &push);
  CMmiNewsPushTitle twoRows(NewsRows({L"x", L"y"}));
  hub->DispatchNewsAnswer(1, &twoRows);  // changes nothing
  CMmiNewsRespNewsContent content(NewsRows({L"body"}));
  hub->DispatchNewsAnswer(1, &content);
  Drain();
  ASSERT_EQ(hub->GetNewsList().GetSize(), 4);
  EXPECT_EQ(hub->GetNewsList()[0].m_StrContent, CString(L"new"));
  EXPECT_EQ(hub->GetNewsContent().m_StrContent, CString(L"body"));
  ASSERT_EQ(view.notices.size(), 3u);
  EXPECT_EQ(view.notices[0], CString(L"list 4"));  // the views read the list when the message comes
  EXPECT_EQ(view.notices[1], CString(L"push new"));
  EXPECT_EQ(view.notices[2], CString(L"content body"));
  // A new title list replaces everything, pushed items included.
  CMmiNewsRespTitleList again(NewsRows({L"only"}));
  hub->DispatchNewsAnswer(1, &again);
  EXPECT_EQ(hub->GetNewsList().GetSize(), 1);
  hub->RemoveIoView(&view);
}

TEST_F(ViewDataLoginTest, CodeIndexPagesAreKeptPerKey)
{
  RecordingNewsView view;
  hub->AddIoView(&view);
  auto page = [](const wchar_t* key, const wchar_t* text) {
    return Table({L"1", L"1", L"5", L"K", L"a", L"b", L"c", L"d", L"e", key, L"1", L"2", L"3", L"4", text});
  };
  CMmiNewsRespCodeIndex first(page(L"600000", L"one"));
  hub->DispatchNewsAnswer(1, &first);
  CMmiNewsRespCodeIndex second(page(L"600000", L"two"));
  hub->DispatchNewsAnswer(1, &second);
  Drain();
  EXPECT_EQ(hub->GetCodeIndexText(L"600000"), CString(L"two"));
  EXPECT_EQ(hub->GetCodeIndexText(L"000001"), CString());
  EXPECT_EQ(view.notices, (std::vector<CString>{L"code 600000", L"code 600000"}));
  hub->RemoveIoView(&view);
}

TEST_F(ViewDataLoginTest, InformationMineTitlesKeepTheirFetchedArticles)
{
  BuildModel(hub->m_MerchManager, {{1000, {L"00001"}}});
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"00001", 1000, merch));
  auto titles = [](std::initializer_list<std::array<const wchar_t*, 4>> rows) {
    std::wstring s = std::wstring(L"3") + wchar_t(1) + std::to_wstring(rows.size()) + wchar_t(1) + L"5" + wchar_t(1);
    for (const wchar_t* n : {L"InfoIndex", L"Market", L"Code", L"InfoIndex", L"UpdateTime", L"CRC32", L"Content", L"ConLen"})
      s += std::wstring(n) + wchar_t(1);
    for (const wchar_t* v : {L"5", L"1000", L"00001"})
      s += std::wstring(v) + wchar_t(1);
    for (const auto& r : rows)
      for (const wchar_t* v : {r[0], r[1], r[2], r[3], L"0"})
        s += std::wstring(v) + wchar_t(1);
    return CString(s);
  };
  CMmiNewsRespLandMine list(titles({{L"7", L"t1", L"c1", L"title"}}));
  hub->DispatchNewsAnswer(1, &list);
  // The article of index 7.
  std::wstring article = std::wstring(L"3") + wchar_t(1) + L"1" + wchar_t(1) + L"5" + wchar_t(1);
  for (const wchar_t* n : {L"InfoIndex", L"Market", L"Code", L"InfoIndex", L"UpdateTime", L"CRC32", L"Content", L"ConLen"})
    article += std::wstring(n) + wchar_t(1);
  for (const wchar_t* v : {L"3", L"1000", L"00001", L"7", L"t1", L"c1", L"the article", L"11"})
    article += std::wstring(v) + wchar_t(1);
  CMmiNewsRespLandMine content{CString(article)};
  hub->DispatchNewsAnswer(1, &content);
  // The same title again keeps the article; another CRC is a second entry.
  CMmiNewsRespLandMine again(titles({{L"7", L"t1", L"c1", L"title"}, {L"7", L"t1", L"c2", L"changed"}}));
  hub->DispatchNewsAnswer(1, &again);
  const CViewData::CLandMineMap* table = hub->GetLandMines(merch);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count(L"t1"), 2u);
  auto range = table->equal_range(L"t1");
  int withArticle = 0;
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.m_StrCrc32 == L"c1")
      withArticle += it->second.m_Content.m_StrContent == L"the article" ? 1 : 0;
  EXPECT_EQ(withArticle, 1);
  Drain();
  EXPECT_EQ(owner.Count(UM_ViewData_LandMine), 3);
}

TEST_F(ViewDataLoginTest, ResetLoginEmptiesEveryTableThatPointsIntoTheModel)
{
  BuildModel(hub->m_MerchManager, {{0, {L"600000"}}});
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch));
  CArray<CMerch*, CMerch*> bar;
  bar.Add(merch);
  hub->SetStatusBarMerchs(bar);
  hub->QueueMarketRequest(merch->m_pMarket);
  hub->m_eLoginState = CViewData::ELSLogining;
  hub->ResetLogin();
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSNotLogin);
  EXPECT_EQ(MarketCount(), 0);
  EXPECT_TRUE(hub->GetMarketQueue().empty());
  EXPECT_FALSE(hub->IsMerchAttended(merch, EDSTPrice));  // the status bar forgot it
  EXPECT_EQ(rankingRecreated, 1);
}

}  // namespace
