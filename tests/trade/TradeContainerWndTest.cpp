// The trade container's login flow against the trading gateway of marketsim over loopback, with the real
// run-time libraries loaded from the program's folder, and its event queue.

#include <gtest/gtest.h>
#include <fstream>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/docking/MyContainerBar.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Wnd.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/DlgTradeLogin.h"
#include "trade/TradeContainerWnd.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeSettings.h"
#include "tests/common/TempFolder.h"
#include "trade/TradeStructHelper.h"
#include "tests/common/TestImages.h"

namespace {

std::string Narrow(const CString& text)
{
  return platform::WideToUtf8(text.GetString());
}

// Runs the UI thread's messages until the condition holds (the gateway answers within milliseconds; the
// bound only keeps a broken run from hanging).
bool PumpUntil(const std::function<bool()>& done, int boundMs = 10000)
{
  QElapsedTimer timer;
  timer.start();
  while (!done())
  {
    if (timer.elapsed() > boundMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

struct RecordingLoginSink : iTradeLoginNotify
{
  std::vector<std::string> statuses;
  std::vector<std::string> failures;
  int done = 0;
  int resets = 0;
  void OnLoginDone() override { ++done; }
  void OnLoginReset() override { ++resets; }
  void OnLoginFailed(CString& text) override { failures.push_back(Narrow(text)); }
  void OnStatusText(CString& text) override { statuses.push_back(Narrow(text)); }
};

struct RecordingBidSink : iTradeBidNotify
{
  std::vector<std::string> calls;
  std::vector<std::pair<int, int>> states;
  size_t positionRowsSeen = 0;
  iTradeBid* bid = nullptr;
  void OnConnected(bool ok) override { calls.push_back(ok ? "connected" : "not connected"); }
  void OnDisconnected() override { calls.push_back("disconnected"); }
  void OnRspHeartbeat(const T_OrdrixRspStatus*) override { calls.push_back("heartbeat"); }
  void OnRspLogin(const T_OrdrixRspStatus*, const T_OrdrixLoginInfo*) override { calls.push_back("login"); }
  void OnRspChangePassword(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*) override { calls.push_back("401"); }
  void OnRspQueryFundInfo(const T_OrdrixRspStatus*, const T_OrdrixFundInfoRow*) override { calls.push_back("402"); }
  void OnRspEntrust(const T_OrdrixRspStatus*, const T_OrdrixEntrustNo*) override {}
  void OnRspCancelEntrust(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*) override { calls.push_back("501"); }
  void OnRspQueryDeals(const T_OrdrixRspStatus*, const T_OrdrixDealRow*) override { calls.push_back("502"); }
  void OnRspQueryHistoryDeals(const T_OrdrixRspStatus*, const T_OrdrixHistoryDealRow*) override {}
  void OnRspQueryPositions(const T_OrdrixRspStatus*, const T_OrdrixPositionRow*) override
  {
    calls.push_back("504");
    // The stored rows are updated before the sinks hear of the reply.
    positionRowsSeen = bid ? bid->GetPositionRows()->size() : 0;
  }
  void OnRspQueryOrderPasswordFlag(const T_OrdrixRspStatus*, const T_OrdrixOrderPasswordFlag*) override {}
  void OnRspLogout(const T_OrdrixRspStatus*, const T_OrdrixResultText*) override {}
  void OnTradeStateChanged(int newState, int oldState) override { states.emplace_back(newState, oldState); }
  void OnTradeWindowClosing() override { calls.push_back("closing"); }
  void OnInitialPasswordWarning() override {}
};

// What the trading window told the program around it.
struct HostRecord
{
  std::vector<std::string> progress;
  std::vector<std::string> status;
  int loginFailedStates = 0;
  int webServiceStarts = 0;
  int restarts = 0;
};

class TradeContainerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    static int serial = 0;
    folder = std::filesystem::temp_directory_path() /
             ("qlnx_trade_window_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    sim = std::make_unique<CMarketSim>(folder.string());
    config.SetDefaults();  // demo / demo123 with a key drawn at random
    server = static_cast<CTradeServer*>(sim->Add(std::make_unique<CTradeServer>(*sim, config)));
    std::string error;
    ASSERT_TRUE(sim->Start({{"trade", 0}}, error)) << error;
    sim->StartThread();

    T_TradeHostHooks hooks;
    hooks.ShowLoginProgress = [this](const CString& t) { host.progress.push_back(Narrow(t)); };
    hooks.ShowLoginStatus = [this](const CString& t) { host.status.push_back(Narrow(t)); };
    hooks.OnEmbeddedLoginFailed = [this] { ++host.loginFailedStates; };
    hooks.StartWebServiceLogin = [this] { ++host.webServiceStarts; };
    hooks.GetTradeServers = [this](std::vector<T_TradeServer>& out) {
      T_TradeServer s;
      s.m_strName = L"模拟交易";
      s.m_strAddress = L"127.0.0.1";
      s.m_iPort = sim->PortOf("trade");
      s.m_iTradeType = 1;
      out.push_back(s);
    };
    hooks.RequestRestart = [this] {
      ++host.restarts;
      return true;
    };
    SetTradeHostHooks(hooks);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(Narrow(r.text));
      return boxAnswer;
    });

    // The quote login dialog stands open while the trading login runs.
    parent.CreateEx(0, nullptr, L"login", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    container = std::make_unique<CTradeContainerWnd>();
    ASSERT_TRUE(container->Create(L"trade", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &parent,
                                  CTradeContainerWnd::KControlId));
    container->SetTradeKeyText(config.KeyText);
    bidSink.bid = container.get();
    container->RegisterNotify(&bidSink);
  }

  void TearDown() override
  {
    container.reset();
    parent.DestroyWindow();
    platform::SetMessageBoxHook({});
    SetTradeHostHooks(MakeAppTradeHostHooks());
    sim->Stop();
    sim.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  T_TradeLoginRecord Record(const CString& password = L"demo123", int port = -1)
  {
    T_TradeLoginRecord record;
    record.m_strHost = L"127.0.0.1";
    record.m_iPort = port < 0 ? sim->PortOf("trade") : port;
    record.m_strAccount = L"demo";
    record.m_strPassword = password;
    return record;
  }

  // The quote login dialog's way in: embedded page, login page, StartLogin.
  void StartEmbedded(const CString& password, int port = -1)
  {
    CDlgTradeLogin* page = container->GetLoginDialog();
    page->SetEmbedded(1);
    container->ShowLoginPage();
    page->StartLogin(L"demo", password, L"127.0.0.1", port < 0 ? sim->PortOf("trade") : port);
  }

  std::filesystem::path folder;
  CTradeConfig config;
  std::unique_ptr<CMarketSim> sim;
  CTradeServer* server = nullptr;
  HostRecord host;
  std::vector<std::string> boxes;
  int boxAnswer = IDYES;
  CWnd parent;
  std::unique_ptr<CTradeContainerWnd> container;
  RecordingLoginSink sink;
  RecordingBidSink bidSink;
};

TEST_F(TradeContainerTest, LoginCompletesAfterTheFiveQueries)
{
  const T_TradeLoginRecord record = Record();
  ASSERT_TRUE(container->Login(&record, &sink));
  EXPECT_EQ(container->GetTradeState(), ETSLoggingIn);
  ASSERT_TRUE(PumpUntil([&] { return sink.done > 0 || !sink.failures.empty(); }));
  ASSERT_TRUE(sink.failures.empty()) << sink.failures[0];
  EXPECT_EQ(sink.done, 1);
  EXPECT_TRUE(container->IsLoggedIn());
  // The trading page takes the login page's place: the bid container shown, its form bound.
  EXPECT_TRUE(container->HasPage());
  ASSERT_NE(container->GetBidContainer(), nullptr);
  EXPECT_TRUE(container->GetBidContainer()->IsWindowVisible());
  EXPECT_FALSE(container->GetLoginDialog()->IsWindowVisible());
  ASSERT_NE(container->GetBidDialog(), nullptr);
  EXPECT_EQ(container->GetBidDialog()->GetTradeBid(), container.get());
  EXPECT_EQ(container->GetTradeState(), ETSLoggedIn);

  // Progress texts in order, then one text per query reply (in the order they came).
  ASSERT_GE(sink.statuses.size(), 8u);
  EXPECT_EQ(sink.statuses[0], "开始连接...");
  EXPECT_EQ(sink.statuses[1], "服务器已连接.");
  EXPECT_EQ(sink.statuses[2], "发送登录包...成功.");
  std::vector<std::string> replies(sink.statuses.begin() + 3, sink.statuses.end());
  std::sort(replies.begin(), replies.end());
  std::vector<std::string> expected = {"返回用户信息.", "返回资金信息.", "返回买卖信息.", "返回成交信息.", "返回持仓信息."};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(replies, expected);

  T_OrdrixLoginInfo info;
  container->GetLoginInfo(&info);
  EXPECT_STREQ(info.fund_account, "880001");
  EXPECT_EQ(container->GetPositionRows()->size(), 2u);
  EXPECT_EQ(bidSink.positionRowsSeen, 2u);
  EXPECT_EQ(container->GetFundRows()->size(), 1u);
  EXPECT_EQ(bidSink.calls.front(), "connected");
  EXPECT_EQ(bidSink.states, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
  // Not embedded: no web-service step.
  EXPECT_EQ(host.webServiceStarts, 0);

  // Logout right after: no logout account, so no logout request, but the session ends and the library goes.
  container->Logout();
  EXPECT_EQ(sink.resets, 1);
  EXPECT_FALSE(container->IsLoggedIn());
  EXPECT_TRUE(container->HasPage());  // the login page
  EXPECT_TRUE(container->GetPositionRows()->empty());
  T_OrdrixEntrustReq req{};
  EXPECT_EQ(container->ReqEntrust(&req), -1);
}

TEST_F(TradeContainerTest, EmbeddedLoginRoutesTextsToTheLoginDialogAndStartsTheWebService)
{
  StartEmbedded(L"demo123");
  ASSERT_TRUE(PumpUntil([&] { return host.webServiceStarts > 0 || host.loginFailedStates > 0; }));
  EXPECT_EQ(host.loginFailedStates, 0);
  EXPECT_EQ(host.webServiceStarts, 1);
  EXPECT_EQ(host.status, std::vector<std::string>{"正在进行webservice认证..."});
  ASSERT_GE(host.progress.size(), 5u);
  EXPECT_EQ(host.progress[0], "交易登录");
  EXPECT_EQ(host.progress[1], "开始连接...");
  EXPECT_EQ(host.progress.back(), "交易登录完成。");
  EXPECT_EQ(container->GetLoginDialog()->IsEmbedded(), 0);
  EXPECT_TRUE(boxes.empty());
}

// The gateway refuses the password with error number -1: the login reply fails the attempt, and the reply's
// -1 ends the session as every such reply does, so the login dialog hears the refusal twice, with its text.
TEST_F(TradeContainerTest, WrongPasswordFailsIntoTheLoginDialog)
{
  StartEmbedded(L"wrong");
  ASSERT_TRUE(PumpUntil([&] { return host.loginFailedStates > 0; }));
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(host.loginFailedStates, 2);
  EXPECT_EQ(container->GetTradeState(), ETSNone);
  EXPECT_FALSE(container->IsLoggedIn());
  EXPECT_EQ(host.webServiceStarts, 0);
  EXPECT_EQ(host.restarts, 0);
  EXPECT_TRUE(boxes.empty());
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.back(), "账号或密码错误");

  // The user tries again from the login dialog with the right password.
  StartEmbedded(L"demo123");
  ASSERT_TRUE(PumpUntil([&] { return host.webServiceStarts > 0; }));
  EXPECT_EQ(host.loginFailedStates, 2);
}

TEST_F(TradeContainerTest, UnreachableServerFails)
{
  // A port nothing listens on any more.
  const int port = sim->PortOf("trade");
  sim->Stop();
  StartEmbedded(L"demo123", port);
  ASSERT_TRUE(PumpUntil([&] { return host.loginFailedStates > 0; }));
  ASSERT_FALSE(host.progress.empty());
  const std::string& last = host.progress.back();
  EXPECT_TRUE(last == "服务器连接失败." || last.rfind("交易连接: OpenServer Error(", 0) == 0) << last;
  EXPECT_EQ(container->GetTradeState(), ETSNone);
  EXPECT_EQ(host.loginFailedStates, 1);
}

TEST_F(TradeContainerTest, LoginTimeOutEndsTheAttempt)
{
  StartEmbedded(L"demo123");
  // The 45-second timer fires before any reply was replayed.
  container->OnTimer(CTradeContainerWnd::KTimerLoginTimeout);
  EXPECT_EQ(host.loginFailedStates, 1);
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.back(), "登录超时，请重新尝试.");
  EXPECT_EQ(container->GetQueuedEventCount(), 0);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(host.webServiceStarts, 0);
  EXPECT_EQ(container->GetTradeState(), ETSNone);
}

TEST_F(TradeContainerTest, ConnectionLostWhileLoggedInAsksForARestart)
{
  const T_TradeLoginRecord record = Record();
  ASSERT_TRUE(container->Login(&record, &sink));
  ASSERT_TRUE(PumpUntil([&] { return sink.done > 0; }));
  server->DropConnections();
  ASSERT_TRUE(PumpUntil([&] { return host.restarts > 0; }));
  EXPECT_EQ(boxes, std::vector<std::string>{"交易连接发生错误，请重新登录！"});
  EXPECT_FALSE(container->IsLoggedIn());
  EXPECT_EQ(bidSink.states.back(), (std::pair<int, int>{0, 2}));
}

// Once the main frame holds the container in its trading bar, an ended session starts the program again at
// its login dialog: the lost connection is told in a box, the restart is asked for, and neither the trading
// page nor a login page stays in the bar.
TEST_F(TradeContainerTest, InTheTradingBarALostSessionRestartsTheProgram)
{
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  frame.EnableDocking(CBRS_ALIGN_BOTTOM);
  CMyContainerBar bar;
  ASSERT_TRUE(bar.Create(L"交易窗口", TRADE_CONTAINER_BAR_STYLE, &frame, ID_TRADE_CONTAINER_BAR));
  bar.EnableDocking(CBRS_ALIGN_BOTTOM);
  bar.SetDefaultSize(700, 200);
  bar.AddWindow(container.get());
  bar.ShowWindowInBar(container.get());
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
  frame.MoveWindow(0, 0, 760, 500);
  frame.RecalcLayout();

  const T_TradeLoginRecord record = Record();
  ASSERT_TRUE(container->Login(&record, &sink));
  ASSERT_TRUE(PumpUntil([&] { return sink.done > 0; }));
  EXPECT_TRUE(container->GetBidContainer()->IsWindowVisible());
  server->DropConnections();
  ASSERT_TRUE(PumpUntil([&] { return host.restarts > 0; }));
  EXPECT_EQ(boxes, std::vector<std::string>{"交易连接发生错误，请重新登录！"});
  EXPECT_EQ(host.restarts, 1);
  EXPECT_FALSE(container->IsLoggedIn());
  EXPECT_FALSE(container->GetLoginDialog()->IsWindowVisible());
  EXPECT_FALSE(container->GetBidContainer()->IsWindowVisible());
  // The container leaves the bar before the bar goes, as the main frame's end takes it out.
  bar.RemoveWindow(container.get());
  container->SetParent(&parent);
  bar.DestroyWindow();
  frame.DestroyWindow();
}

// A change of the desktop's settings gives both buttons the button-face colour again.
TEST_F(TradeContainerTest, ASettingChangeRecoloursTheButtons)
{
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (CWndRectButton* button : {container->GetMaximizeButton(), container->GetMinimizeButton()})
    button->ApplyStateColorKeys(ERBC_Background, 0, RGB(1, 2, 3), CString());
  container->SendMessage(WM_SETTINGCHANGE, 0, 0);
  for (CWndRectButton* button : {container->GetMaximizeButton(), container->GetMinimizeButton()})
    EXPECT_EQ(button->GetColor(ERBC_Background, 0, 0), face);
}

TEST_F(TradeContainerTest, RefusedStarts)
{
  const T_TradeLoginRecord record = Record();
  EXPECT_FALSE(container->Login(&record, nullptr));
  EXPECT_EQ(server->ConnectionCount(), 0);
  EXPECT_EQ(container->GetTradeState(), ETSNone);

  // A key that is not 16 hex digits: nothing is sent and the sink hears why.
  container->SetTradeKeyText("not a key");
  EXPECT_FALSE(container->Login(&record, &sink));
  ASSERT_EQ(sink.failures.size(), 1u);
  EXPECT_EQ(server->ConnectionCount(), 0);
}

TEST_F(TradeContainerTest, EventQueueReplaysFivePerMessage)
{
  T_OrdrixRspStatus status{};
  for (int i = 0; i < 7; ++i)
    container->OnRspHeartbeat(&status);
  EXPECT_EQ(container->GetQueuedEventCount(), 7);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(container->GetQueuedEventCount(), 2);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(container->GetQueuedEventCount(), 0);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(std::count(bidSink.calls.begin(), bidSink.calls.end(), "heartbeat"), 7);
}

TEST_F(TradeContainerTest, NotifySinksAndPagingTexts)
{
  container->RegisterNotify(&bidSink);  // already registered
  RecordingBidSink other;
  container->UnregisterNotify(&other);  // never registered
  T_OrdrixRspStatus status{};
  container->OnRspHeartbeat(&status);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(bidSink.calls, std::vector<std::string>{"heartbeat"});

  container->SetDealsPositionStr("0123456789012345678901234567890123456789");
  EXPECT_EQ(std::strlen(container->GetDealsPositionStr()), 31u);
  T_OrdrixLoginInfo info;
  std::memset(&info, 0x5a, sizeof(info));
  container->GetLoginInfo(&info);
  EXPECT_EQ(info.fund_account[0], 0);
  EXPECT_EQ(info.session_no, 0);
  EXPECT_STREQ(container->GetExchangeType(), "K");
}

TEST(TradeSettings, KeyRoundTripAndRefusals)
{
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("qlnx_trade_settings_" + std::to_string(::getpid())) / "config" / "trade.xml")
                               .string();
  T_TradeSettings settings;
  settings.TradeKey = "0123456789abcdef";
  ASSERT_TRUE(T_TradeSettings::Save(settings, path));
  EXPECT_EQ(T_TradeSettings::Load(path).TradeKey, "0123456789abcdef");
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  for (const char* bad : {"0123", "0123456789abcdeg", ""})
  {
    settings.TradeKey = bad;
    ASSERT_TRUE(T_TradeSettings::Save(settings, path));
    EXPECT_TRUE(T_TradeSettings::Load(path).TradeKey.empty()) << bad;
  }
  EXPECT_TRUE(T_TradeSettings::Load(path + ".missing").TradeKey.empty());
  std::filesystem::remove_all(std::filesystem::path(path).parent_path().parent_path());
}

// The key file is the owner's alone whatever the process's umask, also when it replaces a file that others
// could read; nothing is left beside it.
TEST(TradeSettings, TheKeyFileIsOwnerOnlyFromItsCreation)
{
  const CTempFolder folder("qlnx_trade_key");
  const std::filesystem::path path = folder / "trade.xml";
  std::ofstream(path) << "<Trade TradeKey=\"ffffffffffffffff\"/>";
  std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::replace);
  const mode_t previous = ::umask(0);
  T_TradeSettings settings;
  settings.TradeKey = "0123456789abcdef";
  const bool saved = T_TradeSettings::Save(settings, path.string());
  ::umask(previous);
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(T_TradeSettings::Load(path.string()).TradeKey, "0123456789abcdef");
  EXPECT_FALSE(std::filesystem::exists(folder / "trade.xml.tmp"));
}

TEST_F(TradeContainerTest, RendersTheLoginPageWithItsButtonStrip)
{
  container->GetLoginDialog()->SetEmbedded(1);
  container->ShowLoginPage();
  container->MoveWindow(0, 0, 400, 260);
  const QImage image = container->GetWidget()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  image.save(TestImagePath("TradeContainer.png"));
  // The page fills the area left of the strip; the strip keeps its frame line at 26 pixels from the edge.
  CRect page;
  container->GetLoginDialog()->GetWindowRect(&page);
  EXPECT_EQ(page.Width(), 400 - 26);
  EXPECT_NE(image.pixelColor(400 - 26, 100), image.pixelColor(400 - 10, 100));
}

// A gateway that reads every request and answers none: the replies of the login are then played into the
// container's callback face by the test, in the order it chooses.
class TradeContainerReplayTest : public TradeContainerTest
{
protected:
  void StartSilentLogin()
  {
    server->SetSilent(true);
    const T_TradeLoginRecord record = Record();
    ASSERT_TRUE(container->Login(&record, &sink));
    ASSERT_TRUE(PumpUntil([&] { return sink.statuses.size() >= 3; }));
    ASSERT_EQ(sink.statuses[2], "发送登录包...成功.");
    T_OrdrixRspStatus ok{};
    ok.rowCount = 1;
    ok.rowSize = sizeof(T_OrdrixLoginInfo);
    T_OrdrixLoginInfo info{};
    CopyField(info.fund_account, "880001");
    container->OnRspLogin(&ok, &info);
    container->OnSpiEvents(0, 0);
    ASSERT_EQ(container->GetTradeState(), ETSLoggingIn);
  }

  static T_OrdrixRspStatus Status(int status, int errorNo)
  {
    T_OrdrixRspStatus s{};
    s.status = status;
    s.errorNo = errorNo;
    return s;
  }
};

TEST_F(TradeContainerReplayTest, LoginCompletesOnTheLastOfTheFiveRepliesInAnyOrder)
{
  StartSilentLogin();
  const T_OrdrixRspStatus ok = Status(0, 0);
  // A failed fund reply (an error of the gateway, not -1) still counts as answered, with no rows kept.
  const T_OrdrixRspStatus refused = Status(-1, 5);
  T_OrdrixPositionRow positions[2]{};
  T_OrdrixRspStatus twoRows = ok;
  twoRows.rowCount = 2;
  twoRows.rowSize = sizeof(T_OrdrixPositionRow);
  container->OnRspQueryPositions(&twoRows, positions);
  container->OnRspQueryDeals(&ok, nullptr);
  container->OnRspHeartbeat(&ok);
  container->OnRspQueryFund(&refused, nullptr);
  container->OnRspQueryEntrusts(&ok, nullptr);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(sink.done, 0);
  EXPECT_EQ(container->GetTradeState(), ETSLoggingIn);
  EXPECT_EQ(container->GetPositionRows()->size(), 2u);
  EXPECT_TRUE(container->GetFundRows()->empty());

  container->OnRspQueryFundInfo(&ok, nullptr);
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(sink.done, 1);
  EXPECT_EQ(container->GetTradeState(), ETSLoggedIn);
  EXPECT_TRUE(container->IsLoggedIn());
}

TEST_F(TradeContainerReplayTest, AReplyWithErrorMinusOneEndsTheSession)
{
  StartSilentLogin();
  const T_OrdrixRspStatus ok = Status(0, 0);
  T_OrdrixRspStatus fatal = Status(-1, -1);
  CopyField(fatal.text, "会话已失效");
  container->OnRspQueryFund(&fatal, nullptr);
  container->OnRspQueryDeals(&ok, nullptr);  // not taken in the same message
  container->OnSpiEvents(0, 0);
  EXPECT_EQ(container->GetTradeState(), ETSNone);
  EXPECT_EQ(boxes, std::vector<std::string>{"会话已失效"});  // not embedded: a message box
  EXPECT_EQ(container->GetQueuedEventCount(), 0);            // the reset dropped the rest
  EXPECT_EQ(sink.done, 0);
}

}  // namespace
