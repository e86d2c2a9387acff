// The login dialog: opening (default host, first authentication), the retry over the authentication servers,
// the controls of each login state, status line and progress, the first and second authentication passes, the
// account box (saved accounts, completion, removal, check boxes), auto login, the login button's checks, the
// end of the login, the language choice, and how the dialog looks (rendered offscreen).

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "common/Language.h"
#include "controls/DibRadioButton.h"
#include "controls/DlgCheckBtn.h"
#include "controls/DlgStatic.h"
#include "hub/ViewDataMessages.h"
#include "libs/passgate/Passgate.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/PrintCString.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/common/TempWorkDir.h"
#include "ui/AbsLoginDlgObserver.h"
#include "ui/DlgLogIn.h"
#include "ui/LoginFiles.h"
#include "ui/PasswordProtect.h"
#include "tests/common/TestImages.h"

namespace fs = std::filesystem;

namespace {

void Drain()
{
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

CString LoginWide(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8)); }

// The reply directory as the dialog reads it: the server list of the last reply.
class FakeServiceDispose : public auth::iServiceDispose
{
public:
  virtual ~FakeServiceDispose() = default;
  std::vector<auth::_ServerInfo> servers;
  int freed = 0;

  static auth::_ServerInfo Server(int type, const wchar_t* name, const wchar_t* ip, int port, int tradeKind)
  {
    auth::_ServerInfo s{};
    s.TY = type;
    wcsncpy(s.Na, name, 63);
    wcsncpy(s.IP, ip, 31);
    s.Port = port;
    s.TDTY = tradeKind;
    return s;
  }

  void FreeBuffer(void* buffer) override
  {
    ++freed;
    delete[] static_cast<auth::_ServerInfo*>(buffer);
  }
  void GetUserInfo(auth::_UserInfo*) override {}
  void GetMessage(const wchar_t** text, const wchar_t** title) override { *text = *title = L""; }
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetMarketList(auth::_MarketInfo** out, int* count) override { *out = nullptr, *count = 0; }
  void GetServerList(auth::_ServerInfo** out, int* count) override
  {
    *out = new auth::_ServerInfo[servers.size() + 1];
    for (size_t i = 0; i < servers.size(); ++i) (*out)[i] = servers[i];
    *count = (int)servers.size();
  }
  const char* GetUserDataText(int) override { return ""; }
  const char* GetOrgDataText(int) override { return ""; }
  const int* GetServiceIdList(int* count) override { return *count = 0, nullptr; }
  void GetServiceServerList(int, auth::_ServerInfo** out, int* count) override { *out = nullptr, *count = 0; }
  bool HasRight(int, int, int) override { return false; }
  int GetServiceId(int, int) override { return -1; }
  int GetUserDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetOrgDataIdList(int** out) override { return *out = nullptr, 0; }
  int GetUserDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
  int GetOrgDataList(int, auth::_PrivateDataEntry** out) override { return *out = nullptr, 0; }
};

// The authentication client as the dialog drives it: the calls are recorded; results come from the test as the
// hub's messages.
class FakePassgate : public auth::iPassgate
{
public:
  virtual ~FakePassgate() = default;
  std::vector<int> serverPorts;
  std::vector<int> proxyTypes;
  CString loginUser, loginPassword, product;
  int starts = 0;
  int stops = 0;
  bool startable = true;  // false: a client that cannot start its worker (no server, no default account)
  FakeServiceDispose parser;

  bool LoadResultFile(const wchar_t*) override { return false; }
  bool SetServer(const wchar_t*, unsigned short port) override { return serverPorts.push_back(port), true; }
  bool SetProxy(int type, const wchar_t*, int, const wchar_t*, const wchar_t*) override
  {
    return proxyTypes.push_back(type), true;
  }
  bool InitNetwork() override { return true; }
  bool SetLogin(const wchar_t* user, const wchar_t* password, const wchar_t* productCode, const wchar_t*) override
  {
    loginUser = user, loginPassword = password, product = productCode;
    return true;
  }
  void SetOptions(unsigned char, unsigned char, unsigned char, int, const char*, int, const char*) override {}
  void SetHttpDisguise(bool) override {}
  void SetNotify(iAuthNotify*) override {}
  bool StartLogin() override { return ++starts, startable; }
  void StopLogin() override { ++stops; }
  void Release() override {}
  auth::iServiceDispose* GetParser() override { return &parser; }
  iAuthUserDataNotify* SetUserDataNotify(iAuthUserDataNotify*) override { return nullptr; }
  bool RequestUserData(const char*) override { return false; }
  bool ChangePassword(const wchar_t*, const wchar_t*, const wchar_t*) override { return false; }
};

// The dialog's surroundings: a hub state word, the fake client and records of what the dialog asked for.
class FakeServices : public CLoginDlgServices
{
public:
  FakePassgate client;
  int state = 0;
  bool firstPass = true;
  bool hub = true;
  bool canRecreate = true;
  int recreated = 0;
  int resets = 0;
  int processed = 0;
  int detached = 0;
  int progressBound = 15;
  std::vector<std::pair<CString, int>> authServers;
  std::vector<UINT> hubMessages;
  struct TradeLogin
  {
    CString account, password, address;
    int port = 0;
  };
  std::vector<TradeLogin> tradeLogins;

  T_LoginConfig GetLoginConfig() override
  {
    T_LoginConfig config;
    config.m_StrAppName = L"行情交易终端";
    config.m_StrDefUser = L"guest";
    config.m_StrDefPwd = L"guest-secret";
    config.m_StrLoginError = L"";
    return config;
  }
  bool HasHub() override { return hub; }
  int GetLoginState() override { return state; }
  void SetLoginState(int s) override { state = s; }
  void SetAuthServer(const CString& address, int port) override { authServers.emplace_back(address, port); }
  void ProcessAuthResult() override { ++processed; }
  void ResetLogin() override
  {
    ++resets;
    state = 0;
  }
  bool IsFirstAuthPass() override { return firstPass; }
  int rearmed = 0;
  void RearmFirstAuthPass() override
  {
    ++rearmed;
    firstPass = true;
  }
  int GetLoginProgressBound() override { return progressBound; }
  void OnHubMessage(UINT message, WPARAM, LPARAM) override { hubMessages.push_back(message); }
  auth::iPassgate* GetAuthClient() override { return &client; }
  bool RecreateAuthClient() override
  {
    ++recreated;
    return canRecreate;
  }
  auth::iServiceDispose* GetServiceDispose() override { return &client.parser; }
  void StartTradeLogin(CWnd*, const CString& account, const CString& password, const CString& address,
                       int port) override
  {
    tradeLogins.push_back({account, password, address, port});
  }
  void DetachTradeContainer() override { ++detached; }
  std::function<INT_PTR()> networkDialog;
  std::vector<int> rankingModes;
  CString networkUser;
  void SetRankingAutoMode(int mode) override { rankingModes.push_back(mode); }
  INT_PTR RunNetworkSettings(CWnd*, const T_ProxySettings*, const CString& user, int) override
  {
    networkUser = user;
    return networkDialog ? networkDialog() : IDCANCEL;
  }
};

class Observer : public CAbsLoginDlgObserver
{
public:
  BOOL result = TRUE;
  int calls = 0;
  BOOL OnLogin() override { return ++calls, result; }
};

class DlgLogInTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }

  void SetUp() override
  {
    CPasswordProtect::SetKeyFilePath(LoginWide((m_dir.Path() / "key" / "login.key").string()));
    fs::create_directories(m_dir.Path() / "config");
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      m_boxes.push_back(box);
      return IDOK;
    });
  }
  void TearDown() override
  {
    m_dialog.reset();
    Drain();
    if (m_bLanguageSetup) {
      // Back to no language setup: the other tests see the dialog's own texts.
      CLanguage::Instance()->SwitchLanguage(2052);
      fs::remove(m_dir.Path() / "config" / "LanguageSetup.xml");
      CLanguage::Instance()->Load(nullptr);
    }
    platform::SetMessageBoxHook(nullptr);
    CPasswordProtect::SetKeyFilePath(CString());
  }

  // The two language entries of the login dialog: 繁体 (3076) and 简体 (2052, the default and current one),
  // without language files (the texts stay the dialog's own).
  void WriteLanguageSetup()
  {
    TempWorkDir::WriteFile(m_dir.Path() / "config" / "LanguageSetup.xml",
                           "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language Default=\"2052\">"
                           "<LanguageItem Name=\"\" DescriptionCH=\"繁体\" DescriptionZH=\"繁體\" Selected=\"0\" Id=\"3076\"/>"
                           "<LanguageItem Name=\"\" DescriptionCH=\"简体\" DescriptionZH=\"簡體\" Selected=\"0\" Id=\"2052\"/>"
                           "</Language></XMLDATA>\n");
    CLanguage::Instance()->Load(nullptr);
    m_bLanguageSetup = true;
  }

  // server_info.xml with n authentication servers on ports 9001, 9002, ...
  void WriteServers(int n)
  {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"1.0\" app=\"tavrin\" "
                      "data=\"ServerInfo\"><ServerInfoQuote>";
    for (int i = 0; i < n; ++i)
      xml += "<Server ServerName=\"认证" + std::to_string(i) + "\" ServerIp=\"127.0.0.1\" ServerPort=\"" +
             std::to_string(9001 + i) + "\" ServerNetType=\"1\"/>";
    xml += "</ServerInfoQuote><ServerInfoNews><Server ServerIp=\"\"/></ServerInfoNews></XMLDATA>";
    TempWorkDir::WriteFile(m_dir.Path() / "config" / "server_info.xml", xml);
  }

  void SaveAccount(const wchar_t* name, const wchar_t* password, int save, int last, int autoLogin, int server = 0)
  {
    T_UsersInfo user;
    user.StrUserName = name;
    user.StrPassword = password;
    user.bSavePassword = save;
    user.bLastUser = last;
    user.bAutoLogin = autoLogin;
    user.iServerIndex = server;
    CLoginFiles::SaveUserInfo(CLoginFiles::GetUserInfoPath(), user);
  }

  CDlgLogIn& Open()
  {
    m_dialog = std::make_unique<CDlgLogIn>(&m_observer, nullptr, &m_services);
    EXPECT_TRUE(m_dialog->Create(CDlgLogIn::IDD, nullptr));
    Drain();
    return *m_dialog;
  }

  // The hub's messages as it would send or post them.
  void AuthError(int code, const wchar_t* text = L"连接到认证服务器失败!")
  {
    m_services.state = CViewData_Logining;
    m_dialog->SendMessage(UM_ViewData_LoginFailure, (WPARAM) new CString(text), (LPARAM)code);
  }
  void FirstPass(std::vector<auth::_ServerInfo> servers)
  {
    m_services.client.parser.servers = std::move(servers);
    m_services.firstPass = true;
    m_services.state = CViewData_Logining;
    m_dialog->SendMessage(UM_ViewData_AuthMarketsTaken, 0, 0);
    m_services.firstPass = false;
  }
  void TwoTradingServers()
  {
    FirstPass({FakeServiceDispose::Server(1, L"交易一", L"10.0.0.1", 7001, 1),
               FakeServiceDispose::Server(1, L"交易二", L"10.0.0.2", 7002, 2)});
  }

  template <class W>
  W* Item(int id)
  {
    CWnd* wnd = m_dialog->GetDlgItem(id);
    return wnd ? dynamic_cast<W*>(wnd->GetWidget()) : nullptr;
  }
  // The skinned controls, read through their classes.
  template <class C>
  C* Control(int id)
  {
    return dynamic_cast<C*>(m_dialog->GetDlgItem(id));
  }
  CDlgCheckBtn* Check(int id) { return Control<CDlgCheckBtn>(id); }
  bool Checked(int id) { return m_dialog->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
  // A left click as the user makes it, at a client point of the control.
  static void Click(CWnd* wnd, QPoint at)
  {
    QWidget* widget = wnd->GetWidget();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    Drain();
  }
  bool Enabled(int id) { return m_dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CString CancelText()
  {
    CString text;
    m_dialog->GetDlgItemText(CDlgLogIn::IDC_CANCEL_QUIT, text);
    return text;
  }
  void TypeIntoAccount(const QString& text)
  {
    QLineEdit* edit = Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->lineEdit();
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
    Drain();
  }

  static constexpr int CViewData_Logining = 4;

  TempWorkDir m_dir;
  FakeServices m_services;
  Observer m_observer;
  std::unique_ptr<CDlgLogIn> m_dialog;
  std::vector<platform::MessageBoxRequest> m_boxes;
  bool m_bLanguageSetup = false;
};

const int kAllControls[] = {CDlgLogIn::IDC_CANCEL_QUIT, CDlgLogIn::IDC_LOGIN,        CDlgLogIn::IDC_NETWORK,
                            CDlgLogIn::IDC_ACCOUNT,     CDlgLogIn::IDC_PASSWORD,     CDlgLogIn::IDC_SERVER,
                            CDlgLogIn::IDC_AUTO_LOGIN,  CDlgLogIn::IDC_SAVE_PASSWORD, CDlgLogIn::IDC_MANUAL_CHOICE,
                            CDlgLogIn::IDC_LANGUAGE_LIST};

// ---- opening ----

TEST_F(DlgLogInTest, WithoutServerFileTheDefaultHostIsTheOnlyServerAndAuthenticationStartsAtOnce)
{
  CDlgLogIn& dlg = Open();
  ASSERT_EQ(dlg.GetAuthServerCount(), 1);
  EXPECT_EQ(dlg.GetAuthServer(0)->StrName, L"DefaultHost");
  EXPECT_EQ(dlg.GetAuthServer(0)->iPort, 8005);
  EXPECT_EQ(m_observer.calls, 1);
  EXPECT_EQ(m_services.client.serverPorts, std::vector<int>({8005}));
  EXPECT_EQ(m_services.client.proxyTypes, std::vector<int>({0}));
  EXPECT_EQ(m_services.client.loginUser, L"guest");
  EXPECT_EQ(m_services.client.loginPassword, L"guest-secret");
  EXPECT_EQ(m_services.client.product, L"qlnx_fu");
  EXPECT_EQ(m_services.client.starts, 1);
  // The first start uses the client the document made.
  EXPECT_EQ(m_services.recreated, 0);
  EXPECT_EQ(m_services.state, 1);
  EXPECT_EQ(dlg.GetStatusText(), L"提示：认证中...");
  for (int id : kAllControls) EXPECT_FALSE(Enabled(id)) << id;
}

// The time limit runs from the first attempt, whether or not the client got a connection going: an
// authentication that never answers ends in the time-out text with a usable dialog.
TEST_F(DlgLogInTest, AnUnansweredAuthenticationEndsAtItsTimeLimit)
{
  for (bool startable : {true, false}) {
    SCOPED_TRACE(startable);
    m_services = FakeServices();
    m_services.client.startable = startable;
    CDlgLogIn& dlg = Open();
    ASSERT_EQ(m_services.client.starts, 1);
    EXPECT_TRUE(dlg.IsAuthLimitTimerRunning());
    bool armed = false;
    for (const platform::T_WindowTimer& t : platform::GetWindowTimers(dlg.m_hWnd))
      armed = armed || (t.id == CDlgLogIn::KTimerIdAuthLimit && t.elapse == 30000);
    EXPECT_TRUE(armed);
    ASSERT_TRUE(platform::FireWindowTimer(dlg.m_hWnd, CDlgLogIn::KTimerIdAuthLimit));
    EXPECT_FALSE(dlg.IsAuthLimitTimerRunning());
    EXPECT_EQ(m_services.client.stops, 1);
    EXPECT_EQ(m_services.state, 3);
    EXPECT_EQ(dlg.GetStatusText(), L"认证超时, 请检查网络设置!");
    for (int id : kAllControls) EXPECT_TRUE(Enabled(id)) << id;
    m_dialog.reset();
  }
}

TEST_F(DlgLogInTest, WithoutEnginesNoAuthenticationStartsAndTheDialogStaysUsable)
{
  m_observer.result = FALSE;
  CDlgLogIn& dlg = Open();
  EXPECT_EQ(m_services.client.starts, 0);
  EXPECT_TRUE(Enabled(CDlgLogIn::IDC_NETWORK));
  EXPECT_TRUE(Enabled(CDlgLogIn::IDC_CANCEL_QUIT));
  // The login button does nothing without engines.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_services.resets, 0);
}

// ---- retry over the authentication servers ----

TEST_F(DlgLogInTest, ConnectionErrorsRetryTheServersInOrderThenFail)
{
  struct Case
  {
    int servers;
    std::vector<int> attempts;  // ports in order
  };
  const Case cases[] = {{1, {9001, 9001}}, {3, {9001, 9001, 9002, 9003}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servers);
    m_services = FakeServices();
    WriteServers(c.servers);
    CDlgLogIn& dlg = Open();
    ASSERT_EQ(dlg.GetAuthServerCount(), c.servers);
    for (size_t i = 1; i < c.attempts.size(); ++i) {
      AuthError(1);
      EXPECT_EQ(m_services.state, 1) << "retry " << i;
    }
    AuthError(1, L"最后的错误");
    EXPECT_EQ(m_services.client.serverPorts, c.attempts);
    // Every start after the first re-creates the client.
    EXPECT_EQ(m_services.recreated, (int)c.attempts.size() - 1);
    EXPECT_EQ(m_services.state, 3);
    EXPECT_EQ(dlg.GetStatusText(), L"最后的错误");
    EXPECT_EQ(CancelText(), L"退出");
    for (int id : kAllControls) EXPECT_TRUE(Enabled(id)) << id;
    m_dialog.reset();
  }
}

TEST_F(DlgLogInTest, ErrorsFromTheServiceAndFailedClientsEndTheAuthenticationAtOnce)
{
  WriteServers(3);
  Open();
  AuthError(5, L"用户名或密码错误");
  EXPECT_EQ(m_services.client.serverPorts.size(), 1u);
  EXPECT_EQ(m_services.state, 3);

  m_dialog.reset();
  m_services = FakeServices();
  m_services.canRecreate = false;
  Open();
  AuthError(1);
  EXPECT_EQ(m_services.client.serverPorts.size(), 1u);
  EXPECT_EQ(m_services.state, 3);
}

// The services of a system configuration with a text for the second status line after a failed authentication.
struct LoginErrorServices : FakeServices
{
  explicit LoginErrorServices(const wchar_t* text) : text(text) {}
  T_LoginConfig GetLoginConfig() override
  {
    T_LoginConfig config = FakeServices::GetLoginConfig();
    config.m_StrLoginError = text;
    return config;
  }
  const wchar_t* text;
};

TEST_F(DlgLogInTest, TheConfiguredLoginErrorTextGoesToTheSecondStatusLine)
{
  LoginErrorServices services(L"请联系客服");
  m_dialog = std::make_unique<CDlgLogIn>(&m_observer, nullptr, &services);
  ASSERT_TRUE(m_dialog->Create(CDlgLogIn::IDD, nullptr));
  EXPECT_EQ(m_dialog->GetSecondStatusText(), L"");
  services.state = CViewData_Logining;
  m_dialog->SendMessage(UM_ViewData_LoginFailure, (WPARAM) new CString(L"认证失败"), 7);
  EXPECT_EQ(m_dialog->GetSecondStatusText(), L"请联系客服");
  EXPECT_EQ(m_dialog->GetStatusText(), L"认证失败");
  m_dialog.reset();
}

TEST_F(DlgLogInTest, TheCloseBoxEndsTheDialogInEveryState)
{
  CDlgLogIn dlg(&m_observer, nullptr, &m_services);
  QTimer::singleShot(0, [&] {
    // Authenticating: every control is disabled, the close box still works.
    EXPECT_FALSE(dlg.GetDlgItem(CDlgLogIn::IDC_CANCEL_QUIT)->IsWindowEnabled());
    CRect client;
    dlg.GetClientRect(&client);
    const LPARAM inBox = MAKELPARAM(client.Width() - 23, 20);
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inBox);
    dlg.SendMessage(WM_LBUTTONUP, 0, inBox);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ---- controls per state ----

TEST_F(DlgLogInTest, ControlsFollowTheLoginState)
{
  struct Case
  {
    int state;
    bool enabled;
    const wchar_t* cancelText;  // null: unchanged
  };
  const Case cases[] = {{0, true, L"退出"},  {1, false, nullptr}, {2, false, nullptr}, {3, true, L"退出"},
                        {4, false, L"取消"}, {6, true, L"退出"}};
  CDlgLogIn& dlg = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    dlg.UpdateControlsForState(c.state);
    for (int id : kAllControls) EXPECT_EQ(Enabled(id), c.enabled) << id;
    if (c.cancelText) {
      EXPECT_EQ(CancelText(), c.cancelText);
    }
  }
  dlg.UpdateControlsForState(0);
  EXPECT_EQ(dlg.GetStatusText(), L"未登录");
  EXPECT_EQ(dlg.GetStepUpper(), 0);
}

// ---- status line and progress ----

TEST_F(DlgLogInTest, StatusTextCarriesTheProgressSuffixOncePastTenSteps)
{
  CDlgLogIn& dlg = Open();
  dlg.SetProgressRange(0, 15);  // 10 markets + 5
  struct Case
  {
    int position;
    const wchar_t* expected;
  };
  const Case cases[] = {{0, L"同步"}, {10, L"同步"}, {11, L"同步 (1/10)"}, {15, L"同步 (5/10)"}};
  for (const Case& c : cases) {
    dlg.SetProgressRange(c.position, -1);
    dlg.SetStatusText(L"同步");
    EXPECT_EQ(dlg.GetStatusText(), c.expected) << c.position;
    EXPECT_EQ(dlg.GetProgressUpper(), 18);
    EXPECT_EQ(dlg.GetProgressPosition(), c.position);
    dlg.SetStatusTextProgress(L"交易登录");
    EXPECT_EQ(dlg.GetStatusText(), L"交易登录");
  }
  // StepProgress advances the counter; the range keeps it inside.
  dlg.SetProgressRange(14, -1);
  dlg.StepProgress();
  dlg.StepProgress();
  EXPECT_EQ(dlg.GetStepPosition(), 15);
  // An empty range shows no suffix.
  dlg.SetProgressRange(0, 0);
  dlg.SetStatusText(L"x");
  EXPECT_EQ(dlg.GetStatusText(), L"x");
  // The hub's posted status text is shown and freed by the dialog.
  dlg.SendMessage(UM_ViewData_StatusText, (WPARAM) new CString(L"连接行情服务器..."), 0);
  EXPECT_EQ(dlg.GetStatusText(), L"连接行情服务器...");
}

// ---- authentication passes ----

TEST_F(DlgLogInTest, FirstPassListsTheTradingServersAndEnablesTheControls)
{
  CDlgLogIn& dlg = Open();
  dlg.SendMessage(UM_ViewData_Authenticated, 0, 0);
  EXPECT_EQ(m_services.processed, 1);
  FirstPass({FakeServiceDispose::Server(1, L"交易一", L"10.0.0.1", 7001, 1),
             FakeServiceDispose::Server(2, L"行情", L"10.0.0.9", 8008, 0),
             FakeServiceDispose::Server(1, L"交易二", L"10.0.0.2", 7002, 2),
             FakeServiceDispose::Server(1, L"交易三", L"10.0.0.3", 7003, 9)});
  const auto& servers = dlg.GetTradeServers();
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[1].m_StrName, L"交易二");
  EXPECT_EQ(servers[1].m_StrAddress, L"10.0.0.2");
  EXPECT_EQ(servers[1].m_iPort, 7002);
  EXPECT_EQ(servers[1].m_iTradeKind, 2);
  EXPECT_EQ(servers[2].m_iTradeKind, 0);
  EXPECT_EQ(m_services.client.parser.freed, 1);
  EXPECT_EQ(Item<QComboBox>(CDlgLogIn::IDC_SERVER)->count(), 3);
  EXPECT_EQ(Item<QComboBox>(CDlgLogIn::IDC_SERVER)->currentIndex(), 0);
  EXPECT_EQ(CancelText(), L"退出");
  for (int id : kAllControls) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(DlgLogInTest, LoginButtonChecksItsInputAfterResettingTheHub)
{
  CDlgLogIn& dlg = Open();
  TwoTradingServers();
  dlg.SetStatusText(L"旧的状态");
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, L"用户名/密码不能为空");
  EXPECT_EQ(m_boxes[0].caption, L"提示");
  EXPECT_EQ(m_services.resets, 1);
  EXPECT_EQ(m_services.state, 0);
  EXPECT_EQ(dlg.GetStatusText(), L"");
  EXPECT_TRUE(m_services.tradeLogins.empty());

  Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->setEditText(QStringLiteral("8001"));
  Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->setText(QStringLiteral("pw"));
  Item<QComboBox>(CDlgLogIn::IDC_SERVER)->setCurrentIndex(-1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1].text, L"请选择服务器");

  Item<QComboBox>(CDlgLogIn::IDC_SERVER)->setCurrentIndex(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  ASSERT_EQ(m_services.tradeLogins.size(), 1u);
  EXPECT_EQ(m_services.tradeLogins[0].account, L"8001");
  EXPECT_EQ(m_services.tradeLogins[0].password, L"pw");
  EXPECT_EQ(m_services.tradeLogins[0].address, L"10.0.0.2");
  EXPECT_EQ(m_services.tradeLogins[0].port, 7002);
  EXPECT_EQ(m_services.state, 4);
  EXPECT_EQ(dlg.GetStepUpper(), 15);
  EXPECT_EQ(CancelText(), L"取消");
  EXPECT_FALSE(Enabled(CDlgLogIn::IDC_LOGIN));

  // A failed trading login (state 6) lets the user press Login again.
  dlg.UpdateControlsForState(6);
  EXPECT_TRUE(Enabled(CDlgLogIn::IDC_LOGIN));
}

TEST_F(DlgLogInTest, SecondPassSavesTheAccountAndTheLastMessageEndsTheDialog)
{
  SaveAccount(L"7000", L"old", 1, 1, 0);
  CDlgLogIn& dlg = Open();
  TwoTradingServers();
  Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->setEditText(QStringLiteral("8001"));
  Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->setText(QStringLiteral("pw"));
  Check(CDlgLogIn::IDC_SAVE_PASSWORD)->SetCheck(BST_CHECKED);
  Item<QComboBox>(CDlgLogIn::IDC_SERVER)->setCurrentIndex(1);
  dlg.SendMessage(UM_ViewData_AuthMarketsTaken, 0, 0);  // second pass

  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), users), 1);
  ASSERT_EQ(users.GetSize(), 2);
  EXPECT_EQ(users[0].StrUserName, L"7000");
  EXPECT_EQ(users[0].bLastUser, 0);
  EXPECT_EQ(users[1].StrUserName, L"8001");
  EXPECT_EQ(users[1].StrPassword, L"pw");
  EXPECT_EQ(users[1].bLastUser, 1);
  EXPECT_EQ(users[1].iServerIndex, 1);

  // All markets synchronised: the trading container leaves and the dialog ends with IDOK.
  m_dialog.reset();
  CDlgLogIn modal(&m_observer, nullptr, &m_services);
  QTimer::singleShot(0, [&] { modal.SendMessage(UM_ViewData_AllMarketsReady, 0, 0); });
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(m_services.detached, 1);
}

TEST_F(DlgLogInTest, TheHubsOtherMessagesGoBackToTheHub)
{
  CDlgLogIn& dlg = Open();
  for (UINT msg : {0x50bu, 0x50eu, 0x50fu, 0x511u, 0x54bu}) dlg.SendMessage(msg, 3, 0);
  EXPECT_EQ(m_services.hubMessages, std::vector<UINT>({0x50b, 0x50e, 0x50f, 0x511, 0x54b}));
}

// ---- account box ----

TEST_F(DlgLogInTest, TheLastUserIsShownAndAnAutoLoginAccountLogsInAfterTheFirstPass)
{
  SaveAccount(L"7000", L"x", 1, 0, 0);
  SaveAccount(L"8001", L"secret", 1, 1, 1, 1);
  CDlgLogIn& dlg = Open();
  EXPECT_EQ(Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->currentText(), QStringLiteral("8001"));
  EXPECT_EQ(Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->text(), QStringLiteral("secret"));
  EXPECT_TRUE(dlg.IsAutoLoginTimerRunning());
  // Before the first pass there is no trading server: the timer waits.
  dlg.SendMessage(WM_TIMER, CDlgLogIn::KTimerIdAutoLogin, 0);
  Drain();
  EXPECT_TRUE(dlg.IsAutoLoginTimerRunning());
  EXPECT_TRUE(m_services.tradeLogins.empty());

  TwoTradingServers();
  EXPECT_EQ(Item<QComboBox>(CDlgLogIn::IDC_SERVER)->currentIndex(), 1);  // the saved server index
  dlg.SendMessage(WM_TIMER, CDlgLogIn::KTimerIdAutoLogin, 0);
  Drain();
  EXPECT_FALSE(dlg.IsAutoLoginTimerRunning());
  ASSERT_EQ(m_services.tradeLogins.size(), 1u);
  EXPECT_EQ(m_services.tradeLogins[0].account, L"8001");
  EXPECT_EQ(m_services.tradeLogins[0].port, 7002);
}

TEST_F(DlgLogInTest, WithoutALastUserTheFirstSavedAccountIsShown)
{
  // A plain file as an older version left it, no account marked as the last user.
  TempWorkDir::WriteFile(m_dir.Path() / "config" / "user_info.xml",
                         "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
                         "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"UserInfo\">\n<UserInfo>"
                         "<User UserName=\"7000\" UserPwd=\"\" bSave=\"0\" bLastUser=\"0\" ServerIndex=\"0\" "
                         "bAutoLogin=\"0\" /><User UserName=\"8001\" UserPwd=\"\" bSave=\"0\" bLastUser=\"0\" "
                         "ServerIndex=\"0\" bAutoLogin=\"0\" /></UserInfo>\n</XMLDATA>");
  CDlgLogIn& dlg = Open();
  auto* account = Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT);
  ASSERT_EQ(account->count(), 2);
  EXPECT_EQ(account->currentText(), QStringLiteral("7000"));
  EXPECT_FALSE(dlg.IsAutoLoginTimerRunning());
}

TEST_F(DlgLogInTest, TypingCompletesSavedAccountsAndUnknownNamesTurnBothChecksOn)
{
  SaveAccount(L"abc123", L"secret", 1, 0, 0);
  SaveAccount(L"zz", L"", 0, 1, 0);
  Open();
  m_dialog->UpdateControlsForState(0);
  auto* account = Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT);
  auto* password = Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD);
  EXPECT_EQ(account->currentText(), QStringLiteral("zz"));
  EXPECT_FALSE(Checked(CDlgLogIn::IDC_SAVE_PASSWORD));

  account->lineEdit()->clear();
  TypeIntoAccount(QStringLiteral("ab"));
  EXPECT_EQ(account->lineEdit()->text(), QStringLiteral("abc123"));
  EXPECT_EQ(account->lineEdit()->selectedText(), QStringLiteral("c123"));
  EXPECT_EQ(password->text(), QStringLiteral("secret"));
  EXPECT_TRUE(Checked(CDlgLogIn::IDC_SAVE_PASSWORD));

  account->lineEdit()->clear();
  TypeIntoAccount(QStringLiteral("new"));
  EXPECT_EQ(account->lineEdit()->text(), QStringLiteral("new"));
  EXPECT_TRUE(password->text().isEmpty());
  EXPECT_TRUE(Checked(CDlgLogIn::IDC_SAVE_PASSWORD));
  EXPECT_TRUE(Checked(CDlgLogIn::IDC_AUTO_LOGIN));
}

TEST_F(DlgLogInTest, SavePasswordAndAutoLoginCheckBoxesGoTogether)
{
  Open();
  CDlgCheckBtn* save = Check(CDlgLogIn::IDC_SAVE_PASSWORD);
  CDlgCheckBtn* autoLogin = Check(CDlgLogIn::IDC_AUTO_LOGIN);
  ASSERT_NE(save, nullptr);
  ASSERT_NE(autoLogin, nullptr);
  m_dialog->UpdateControlsForState(0);
  save->SetCheck(BST_CHECKED);
  autoLogin->SetCheck(BST_CHECKED);
  Click(save, QPoint(8, 12));  // off
  EXPECT_EQ(save->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(autoLogin->GetCheck(), BST_UNCHECKED);
  Click(autoLogin, QPoint(40, 12));  // on, clicked on its caption
  EXPECT_EQ(autoLogin->GetCheck(), BST_CHECKED);
  EXPECT_EQ(save->GetCheck(), BST_CHECKED);
  // The space bar is the owner-drawn button's: a click notice with the box as it was, so nothing changes.
  save->SetFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(save->GetWidget(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(save->GetWidget(), &release);
  Drain();
  EXPECT_EQ(save->GetCheck(), BST_CHECKED);
  EXPECT_EQ(autoLogin->GetCheck(), BST_CHECKED);
  Click(save, QPoint(8, 12));  // off again, by the mouse
  EXPECT_EQ(save->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(autoLogin->GetCheck(), BST_UNCHECKED);
  // While authenticating the boxes are locked.
  m_dialog->UpdateControlsForState(1);
  Click(save, QPoint(8, 12));
  EXPECT_EQ(save->GetCheck(), BST_UNCHECKED);
  // The hidden manual choice is a skinned check box too, and its state is the dialog's.
  ASSERT_NE(Check(CDlgLogIn::IDC_MANUAL_CHOICE), nullptr);
  EXPECT_FALSE(Check(CDlgLogIn::IDC_MANUAL_CHOICE)->IsWindowVisible());
}

TEST_F(DlgLogInTest, DeleteInTheDroppedListRemovesTheAccountFromListAndFile)
{
  SaveAccount(L"7000", L"a", 1, 0, 0);
  SaveAccount(L"8001", L"b", 1, 1, 0);
  Open();
  m_dialog->UpdateControlsForState(0);
  auto* account = Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT);
  account->showPopup();
  Drain();
  account->view()->setCurrentIndex(account->model()->index(0, 0));
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(account->view(), &del);
  Drain();
  ASSERT_EQ(account->count(), 1);
  EXPECT_EQ(account->itemText(0), QStringLiteral("8001"));
  CArray<T_UsersInfo, T_UsersInfo&> users;
  CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), users);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].StrUserName, L"8001");
}

// ---- network settings and the saved auto-login switch ----

TEST_F(DlgLogInTest, NetworkSettingsAreReachableBeforeAnyReplyAndReloadTheServers)
{
  WriteServers(1);
  m_services.networkDialog = [this] {
    WriteServers(3);
    return (INT_PTR)IDOK;
  };
  CDlgLogIn& dlg = Open();
  dlg.UpdateControlsForState(3);  // authentication failed: no trading server yet
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_NETWORK, BN_CLICKED), 0);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_services.networkUser, L"guest");
  EXPECT_EQ(dlg.GetAuthServerCount(), 3);
  EXPECT_EQ(m_services.rankingModes, std::vector<int>({0, 0}));
}

// Saving the network settings authenticates again (on a new client, from the first server, listing the trading
// servers again) when the proxy or the server list changed, or when no authentication holds; otherwise, and on
// 取消, nothing starts.
TEST_F(DlgLogInTest, SavedNetworkSettingsAuthenticateAgainWhenTheyChangeTheRoute)
{
  const auto writeProxy = [](int type, int port, const wchar_t* password) {
    T_ProxySettings proxy;
    proxy.iProxyType = type;
    proxy.StrAddress = L"127.0.0.1";
    proxy.iPort = port;
    proxy.StrUser = L"pu";
    proxy.StrPassword = password;
    ASSERT_EQ(CLoginFiles::WriteProxyInfo(CLoginFiles::GetProxyInfoPath(L"guest"), proxy, 1), 1);
  };
  const struct
  {
    const char* name;
    bool authenticated;  // the first pass came before the settings were opened
    std::function<void()> edit;
    INT_PTR result;
    bool again;
  } cases[] = {
    {"a new proxy", true, [&] { writeProxy(3, 1080, L"pw"); }, IDOK, true},
    {"only the proxy password", true, [&] { writeProxy(2, 1080, L"other"); }, IDOK, true},
    {"another server", true, [this] { WriteServers(2); }, IDOK, true},
    {"nothing changed", true, [] {}, IDOK, false},
    {"cancelled", true, [&] { writeProxy(3, 1081, L"pw"); }, IDCANCEL, false},
    {"after a failed authentication", false, [] {}, IDOK, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteServers(1);
    writeProxy(2, 1080, L"pw");
    m_services = FakeServices();
    m_services.networkDialog = [&] {
      c.edit();
      return c.result;
    };
    CDlgLogIn& dlg = Open();
    if (c.authenticated)
      TwoTradingServers();
    else
      AuthError(7, L"认证失败");
    ASSERT_EQ(dlg.IsAuthenticated(), c.authenticated);
    const int starts = m_services.client.starts;
    const int recreated = m_services.recreated;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_NETWORK, BN_CLICKED), 0);
    EXPECT_EQ(m_services.client.starts, starts + (c.again ? 1 : 0));
    EXPECT_EQ(m_services.recreated, recreated + (c.again ? 1 : 0));
    if (c.again) {
      EXPECT_EQ(m_services.state, 1);
      EXPECT_TRUE(m_services.firstPass) << "its result lists the trading servers again";
      EXPECT_EQ(m_services.client.serverPorts.back(), 9001);
      EXPECT_FALSE(dlg.IsAuthenticated());
    } else {
      EXPECT_EQ(dlg.IsAuthenticated(), c.authenticated);
    }
    m_dialog.reset();
  }
}

// A failure the hub reports after the authentication succeeded (its quote links timed out) is the login's: the
// second line does not blame the network settings, no authentication server is tried again, and 登录 goes
// straight to the trading login.
TEST_F(DlgLogInTest, AFailureOfTheLinksAfterTheAuthenticationIsNoAuthenticationError)
{
  LoginErrorServices services(L"认证失败，请检查网络设置后重试");
  m_dialog = std::make_unique<CDlgLogIn>(&m_observer, nullptr, &services);
  ASSERT_TRUE(m_dialog->Create(CDlgLogIn::IDD, nullptr));
  CDlgLogIn& dlg = *m_dialog;
  services.client.parser.servers = {FakeServiceDispose::Server(1, L"交易一", L"10.0.0.1", 7001, 1)};
  services.state = CViewData_Logining;
  dlg.SendMessage(UM_ViewData_AuthMarketsTaken, 0, 0);
  services.firstPass = false;
  ASSERT_TRUE(dlg.IsAuthenticated());
  const int starts = services.client.starts;
  for (int code : {0, 1}) {
    dlg.SendMessage(UM_ViewData_LoginFailure, (WPARAM) new CString(L"连接行情服务器超时, 请检查网络,稍候登陆..."), code);
    EXPECT_EQ(dlg.GetStatusText(), L"连接行情服务器超时, 请检查网络,稍候登陆...");
    EXPECT_EQ(dlg.GetSecondStatusText(), L"") << code;
    EXPECT_EQ(services.client.starts, starts) << code;
    EXPECT_TRUE(dlg.IsAuthenticated());
    EXPECT_TRUE(dlg.GetDlgItem(CDlgLogIn::IDC_LOGIN)->IsWindowEnabled());
  }
  Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->setEditText(QStringLiteral("8001"));
  Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->setText(QStringLiteral("pw"));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogIn::IDC_LOGIN, BN_CLICKED), 0);
  EXPECT_EQ(services.client.starts, starts);
  ASSERT_EQ(services.tradeLogins.size(), 1u);
  m_dialog.reset();
}

// The authentication's own time limit holds while the user reads a box, and comes round again after it.
TEST_F(DlgLogInTest, TheAuthenticationLimitHoldsWhileABoxIsOpen)
{
  CDlgLogIn& dlg = Open();
  ASSERT_TRUE(dlg.IsAuthLimitTimerRunning());
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
    EXPECT_TRUE(platform::FireWindowTimer(dlg.m_hWnd, CDlgLogIn::KTimerIdAuthLimit));
    return IDOK;
  });
  ::MessageBox(nullptr, L"“user_blocks.xml”无法读取", nullptr, MB_OK);
  EXPECT_TRUE(dlg.IsAuthLimitTimerRunning());
  EXPECT_EQ(m_services.state, 1);
  EXPECT_EQ(m_services.client.stops, 0);
  ASSERT_TRUE(platform::FireWindowTimer(dlg.m_hWnd, CDlgLogIn::KTimerIdAuthLimit));
  EXPECT_EQ(m_services.state, 3);
  EXPECT_EQ(dlg.GetStatusText(), L"认证超时, 请检查网络设置!");
}

// An account saved with 自动登录 whose password was not kept (or no longer decrypts) is shown with its ticks,
// and waits: no 登录 by itself, no "用户名/密码不能为空" over the dialog. A password typed lets the user log in.
TEST_F(DlgLogInTest, AnAutoLoginAccountWithoutItsPasswordWaitsForTheUser)
{
  SaveAccount(L"8001", L"", 1, 1, 1);
  CDlgLogIn& dlg = Open();
  EXPECT_EQ(Item<QComboBox>(CDlgLogIn::IDC_ACCOUNT)->currentText(), QStringLiteral("8001"));
  EXPECT_TRUE(Checked(CDlgLogIn::IDC_AUTO_LOGIN));
  EXPECT_EQ(Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->text(), QString());
  EXPECT_FALSE(dlg.IsAutoLoginTimerRunning());
  TwoTradingServers();
  dlg.SendMessage(WM_TIMER, CDlgLogIn::KTimerIdAutoLogin, 0);
  Drain();
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_TRUE(m_services.tradeLogins.empty());

  Item<QLineEdit>(CDlgLogIn::IDC_PASSWORD)->setText(QStringLiteral("secret"));
  Click(dlg.GetDlgItem(CDlgLogIn::IDC_LOGIN), QPoint(20, 10));
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_EQ(m_services.tradeLogins.size(), 1u);
  EXPECT_EQ(m_services.tradeLogins[0].password, L"secret");
}

TEST_F(DlgLogInTest, SetUserAutoLoginChangesOnlyASavedAccount)
{
  SaveAccount(L"8001", L"secret", 1, 1, 0);
  EXPECT_TRUE(CDlgLogIn::SetUserAutoLogin(L"8001", TRUE));
  EXPECT_FALSE(CDlgLogIn::SetUserAutoLogin(L"9999", TRUE));
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(CLoginFiles::ReadUserInfo(CLoginFiles::GetUserInfoPath(), users), 1);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].bAutoLogin, 1);
  EXPECT_EQ(users[0].StrPassword, L"secret");
}

// ---- language choice ----

TEST_F(DlgLogInTest, TheLanguageEntriesAreOneGroupOfSkinnedRadioButtons)
{
  WriteLanguageSetup();
  CDlgLogIn& dlg = Open();
  dlg.UpdateControlsForState(0);
  auto* traditional = Control<CDibRadioButton>(CDlgLogIn::IDC_LANGUAGE_0);
  auto* simplified = Control<CDibRadioButton>(CDlgLogIn::IDC_LANGUAGE_1);
  ASSERT_NE(traditional, nullptr);
  ASSERT_NE(simplified, nullptr);
  CString caption;
  traditional->GetWindowText(caption);
  EXPECT_EQ(caption, L"繁体");
  EXPECT_TRUE(traditional->GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(simplified->IsChecked()) << "the current language";
  EXPECT_FALSE(traditional->IsChecked());

  // A click on the other entry checks it, unchecks the first through the group message and switches the
  // program's language, which the setup keeps.
  Click(traditional, QPoint(6, 11));
  EXPECT_TRUE(traditional->IsChecked());
  EXPECT_FALSE(simplified->IsChecked());
  EXPECT_EQ(simplified->GetStateIndex(), CDibRadioButton::STATE_UNCHECKED);
  EXPECT_EQ(CLanguage::Instance()->GetCurrentDescription(), L"繁体");
  const std::string setup = TempWorkDir::ReadFile(m_dir.Path() / "config" / "LanguageSetup.xml");
  EXPECT_NE(setup.find("Selected=\"1\" Id=\"3076\""), std::string::npos) << setup;

  // While authenticating the choice is locked.
  dlg.UpdateControlsForState(1);
  EXPECT_FALSE(simplified->IsWindowEnabled());
  Click(simplified, QPoint(6, 11));
  EXPECT_FALSE(simplified->IsChecked());
}

// ---- looks ----

// Renders the dialog offscreen; the pictures go under the build folder (TestImages.h).
TEST_F(DlgLogInTest, RendersWithTheTextsInsideTheirControls)
{
  SaveAccount(L"8001", L"secret", 1, 1, 0);
  WriteLanguageSetup();
  CDlgLogIn& dlg = Open();
  dlg.GetWidget()->show();
  Drain();
  // While authenticating (everything disabled).
  const QImage authenticating = dlg.GetWidget()->grab().toImage();
  authenticating.save(TestImagePath("DlgLogIn_authenticating.png"));
  TwoTradingServers();
  dlg.SetProgressRange(12, 15);
  dlg.SetStatusText(L"提示：同步市场信息...");
  QWidget* widget = dlg.GetWidget();
  widget->show();
  Drain();
  const QImage image = widget->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // At the screen's device pixel ratio (ctest renders it at 1 and at 2), kept under the build folder.
  const double ratio = widget->devicePixelRatioF();
  EXPECT_EQ(image.width(), (int)(480 * ratio));
  image.save(TestImagePath(ratio > 1 ? "DlgLogIn_ratio2.png" : "DlgLogIn.png"));

  // Header: deep blue; body: light.
  const QColor header = image.pixelColor((int)(10 * ratio), (int)(10 * ratio));
  EXPECT_LT(header.red(), 60);
  EXPECT_GT(header.blue(), 90);
  const QColor body = image.pixelColor((int)(20 * ratio), (int)(200 * ratio));
  EXPECT_GT(body.lightness(), 200);

  // The skinned controls over the background, counted in dialog pixels of a rectangle.
  const auto count = [&](CWnd* control, const CRect& part, const std::function<bool(const QColor&)>& wanted) {
    CRect r = part;
    control->ClientToScreen(&r);
    dlg.ScreenToClient(&r);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += wanted(image.pixelColor((int)(x * ratio), (int)(y * ratio))) ? 1 : 0;
    return n;
  };
  const auto green = [](const QColor& c) { return c.green() > 120 && c.red() < 110 && c.blue() < 110; };
  // 退出 takes a click now: its caption is dark, where the one of the button that took none was light (a
  // grey caption on both would leave the user unable to tell them apart).
  CWnd* quit = m_dialog->GetDlgItem(CDlgLogIn::IDC_CANCEL_QUIT);
  CRect quitRect;
  quit->GetClientRect(&quitRect);
  const auto darkInk = [](const QColor& c) { return c.lightness() < 110; };
  EXPECT_GT(count(quit, quitRect, darkInk), 10);
  {
    CRect r = quitRect;
    quit->ClientToScreen(&r);
    dlg.ScreenToClient(&r);
    int dark = 0;
    const double before = authenticating.devicePixelRatio();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) dark += darkInk(authenticating.pixelColor((int)(x * before), (int)(y * before)));
    EXPECT_EQ(dark, 0) << "the caption of a button that takes no click is light";
  }
  // "保存密码" is checked: the green mark of its picture; "自动登录" is not.
  CDlgCheckBtn* save = Check(CDlgLogIn::IDC_SAVE_PASSWORD);
  CDlgCheckBtn* autoLogin = Check(CDlgLogIn::IDC_AUTO_LOGIN);
  EXPECT_EQ(save->GetBoxRect().Size(), CSize(19, 19));
  EXPECT_GE(count(save, save->GetBoxRect(), green), 8);
  EXPECT_EQ(count(autoLogin, autoLogin->GetBoxRect(), green), 0);
  // The check boxes and the status line leave the form's background around their drawing: the pixel right
  // of the last caption letter's room matches the one just outside the control.
  for (CWnd* control : std::initializer_list<CWnd*>{save, Control<CDlgStatic>(CDlgLogIn::IDC_STATUS)}) {
    CRect client;
    control->GetClientRect(&client);
    const CRect inside(client.right - 1, client.bottom - 2, client.right, client.bottom - 1);
    const CRect outside(client.right + 1, client.bottom - 2, client.right + 2, client.bottom - 1);
    QColor in, out;
    count(control, inside, [&](const QColor& c) { return in = c, true; });
    count(control, outside, [&](const QColor& c) { return out = c, true; });
    EXPECT_LE(std::abs(in.lightness() - out.lightness()), 4) << control->GetDlgCtrlID();
  }
  // The status text is in its blue ink.
  auto* statusLine = Control<CDlgStatic>(CDlgLogIn::IDC_STATUS);
  CRect statusRect;
  statusLine->GetClientRect(&statusRect);
  EXPECT_GT(count(statusLine, statusRect, [](const QColor& c) { return c.blue() > c.red() + 60 && c.lightness() < 140; }), 20);
  // The language entries on the header band: the checked one's blue dot and light captions.
  auto* simplified = Control<CDibRadioButton>(CDlgLogIn::IDC_LANGUAGE_1);
  ASSERT_TRUE(simplified->IsChecked());
  EXPECT_GE(count(simplified, CRect(7, 8, 11, 13), [](const QColor& c) { return c.blue() > 150 && c.red() < 80; }), 6);
  CRect captionRect;
  simplified->GetClientRect(&captionRect);
  captionRect.left = CDibRadioButton::PICTURE_SIZE + 4;
  EXPECT_GT(count(simplified, captionRect, [](const QColor& c) { return c.lightness() > 200; }), 10);

  // No text is cut: every label, check box and button is wide enough for its text.
  for (int id : {CDlgLogIn::IDC_LABEL_SERVER, CDlgLogIn::IDC_LABEL_ACCOUNT, CDlgLogIn::IDC_LABEL_PASSWORD}) {
    auto* label = Item<QLabel>(id);
    ASSERT_NE(label, nullptr) << id;
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << id;
  }
  // The skinned controls measure with the font they draw with, after the box or picture before the text.
  const auto textRoom = [](CWnd* wnd, CFont* font, int lead) {
    CString text;
    wnd->GetWindowText(text);
    CClientDC dc(wnd);
    CFont* old = dc.SelectObject(font);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    CRect client;
    wnd->GetClientRect(&client);
    return client.Width() - lead - width;
  };
  auto* status = Control<CDlgStatic>(CDlgLogIn::IDC_STATUS);
  ASSERT_NE(status, nullptr);
  EXPECT_GE(textRoom(status, status->GetTextFont(), 0), 0);
  for (int id : {CDlgLogIn::IDC_SAVE_PASSWORD, CDlgLogIn::IDC_AUTO_LOGIN}) {
    CDlgCheckBtn* box = Check(id);
    ASSERT_NE(box, nullptr) << id;
    EXPECT_GE(textRoom(box, box->GetTextFont(), box->GetBoxRect().right + 3), 0) << id;
  }
  for (int id : {CDlgLogIn::IDC_LANGUAGE_0, CDlgLogIn::IDC_LANGUAGE_1}) {
    auto* radio = Control<CDibRadioButton>(id);
    ASSERT_NE(radio, nullptr) << id;
    EXPECT_GE(textRoom(radio, radio->GetTextFont(), CDibRadioButton::PICTURE_SIZE + 4), 0) << id;
  }
  for (int id : {CDlgLogIn::IDC_LOGIN, CDlgLogIn::IDC_CANCEL_QUIT, CDlgLogIn::IDC_NETWORK}) {
    auto* button = Item<QPushButton>(id);
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8, button->width()) << id;
  }
  // No two visible controls overlap.
  std::vector<QWidget*> visible;
  for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) visible.push_back(child);
  for (size_t i = 0; i < visible.size(); ++i)
    for (size_t j = i + 1; j < visible.size(); ++j)
      EXPECT_FALSE(visible[i]->geometry().intersects(visible[j]->geometry()))
          << visible[i]->metaObject()->className() << " / " << visible[j]->metaObject()->className();
}

}  // namespace
