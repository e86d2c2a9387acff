// The main frame after a real login against marketsim in this process: the document's chain logs in with the
// default account (the test plays the login dialog's part, as the end-to-end login test does), then the frame
// becomes the hub's owner window, runs its start message, and the engines' answers reach the hub through it;
// a kick-off from the quote server goes through the frame's notice to a new login or to the program's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "common/CommandIds.h"
#include "controls/statusbar/StatusBarEx.h"
#include "common/PathTable.h"
#include "hub/ViewData.h"
#include "hub/ViewDataListner.h"
#include "hub/ViewDataMessages.h"
#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "libs/linkhub/AbsCommunicationShow.h"
#include "libs/linkhub/ServerState.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestFolder.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LoginStandIn.h"
#include "tests/app/MarketsimLogin.h"
#include "platform/core/Clock.h"
#include "tests/common/LeapClock.h"
#include "tests/marketsim/SimTestClient.h"
#include "tools/marketsim/QuoteServer.h"
#include "ui/OptimizeServer.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// marketsim with the login's servers and the data folder pointing at it; the document's chain logged in with
// the default account, the test playing the login dialog's part, up to every market synchronised. The
// application's state comes back in TearDown, however the test ended.
class MainFrameLoginTest : public ::testing::Test
{
protected:
  // lastOctetBase: tests of one run use different loopback addresses (MarketsimLogin.h).
  void LogIn(unsigned lastOctetBase)
  {
    EnsureGuiApplication();
    m_pFolder = std::make_unique<CAppTestFolder>("mainframe_login");
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      ++m_iBoxes;
      m_aBoxTexts.push_back(box.text);
      return IDNO;
    });
    m_pMarketsim = std::make_unique<CMarketsimLogin>(lastOctetBase, false);
    std::string error;
    ASSERT_TRUE(m_pMarketsim->Start(error)) << error;
    m_pMarketsim->WriteSysConfig(8081);
    CTavrinApp& app = theApp;
    m_SavedConfig = app.m_SysConfig;
    ASSERT_TRUE(app.LoadSystemConfig());
    m_pDoc = std::make_unique<CTavrinDoc>();
    app.m_pDocument = m_pDoc.get();

    CTavrinDoc& doc = *m_pDoc;
    ASSERT_TRUE(doc.OnLogin());
    ASSERT_EQ(m_Login.LoginDemo(doc, m_pMarketsim->Host(), m_pMarketsim->Sim().PortOf("auth")), "");
  }

  void TearDown() override
  {
    if (m_pDoc) m_pDoc->ReleaseEngines();
    // The server ranking outlives the engines as it outlives them in the program; a kick-off's connect command
    // left it in manual mode, where the next test's login would wait for the user's choice of server.
    COptimizeServer::DestroyInstance();
    CTavrinApp& app = theApp;
    if (app.m_pDocument == m_pDoc.get()) app.m_pDocument = nullptr;
    m_pDoc.reset();
    if (m_pMarketsim) app.m_SysConfig = m_SavedConfig;
    m_pMarketsim.reset();
    platform::SetMessageBoxHook(nullptr);
    m_pFolder.reset();
    m_pClock.reset();
  }

  CViewData* Hub() const { return m_pDoc->m_pViewData; }

  // The main frame takes the hub over and runs its start message, as after the program's login.
  std::unique_ptr<CMainFrame> StartFrame()
  {
    auto frame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    if (!frame->LoadFrame()) return nullptr;
    Hub()->SetOwnerWindow(frame->GetSafeHwnd());
    frame->SendMessage(UM_MainFrame_StartUp, 0, 0);
    return frame;
  }

  std::unique_ptr<CAppTestFolder> m_pFolder;
  std::unique_ptr<CMarketsimLogin> m_pMarketsim;
  std::unique_ptr<CTavrinDoc> m_pDoc;
  CLoginStandIn m_Login;
  CSysConfig m_SavedConfig;
  int m_iBoxes = 0;
  std::vector<CString> m_aBoxTexts;
  // Set by the tests that reach the links' long time-outs: made before the login, gone after the engines.
  std::unique_ptr<CLeapClock> m_pClock;
};

TEST_F(MainFrameLoginTest, FrameTakesOverTheHubAfterALoginAgainstMarketsim)
{
  LogIn(3);
  if (HasFatalFailure()) return;
  CViewData* hub = Hub();

  // The frame becomes the hub's owner and is started.
  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  EXPECT_NE(std::find(frame.GetStartUpSteps().begin(), frame.GetStartUpSteps().end(), CString(L"broker")),
            frame.GetStartUpSteps().end());
  EXPECT_EQ(frame.GetRunningTimers().count(KTimerIdUpdater), 1u);

  // An answer requested now reaches the hub through the frame's forwarding of 0x50e.
  CMerch* merch = nullptr;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& m : breed->m_aMarkets)
      if (!merch && !m->m_aMerchs.empty()) merch = m->m_aMerchs.front().get();
  ASSERT_NE(merch, nullptr);
  const int pumped = hub->GetAnswersPumped();
  CMmiReqRealtimePrice price;
  price.m_iMarketId = merch->m_iMarketId;
  price.m_StrCode = merch->m_StrCode;
  hub->RequestViewData(&price, -1);
  EXPECT_TRUE(ProcessUntil([&] { return hub->GetAnswersPumped() > pumped; }, 20000));
  EXPECT_TRUE(ProcessUntil([&] { return !hub->GetBrokerTable().IsEmpty(); }, 10000));
  // The login's data is complete: the keyboard wizard's merchandise entries and the market list file.
  EXPECT_GT(hub->m_HotKeyList.GetHotKeys().GetSize(), 100);
  EXPECT_TRUE(std::filesystem::exists(GetMarketInfoXmlPath()));

  // With an authenticated quote connection the quote watchdog stops at its first tick, silently when the
  // reconnection was not asked for by the connect command.
  frame.OnTimer(KTimerIdQuoteWatchdog);
  EXPECT_EQ(frame.GetQuoteWatchdogCount(), 0u);
  EXPECT_EQ(m_iBoxes, 0);

  // With the quote link up, the disconnect command stops the quote services.
  frame.OnCommand(34503, 0);
  EXPECT_TRUE(hub->GetPricePushMap().empty());
  frame.DestroyWindow();
}

// Whether a quote connection of the manager is connected.
bool AnyQuoteConnected(CCommManager* comm)
{
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm->GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i)
  {
    CServerState state;
    list[i]->GetServerState(state);
    if (state.m_iConnected) return true;
  }
  return false;
}

// The price records the quote links push to the hub, counted with the link of the latest one: the prices of
// the status bar's tickers, which the frame keeps registered whatever page is open.
class CPushedPrices : public CViewDataListner
{
public:
  explicit CPushedPrices(CViewData* hub) : m_pHub(hub) { m_pHub->AddViewDataListner(this); }
  ~CPushedPrices() override { m_pHub->RemoveViewDataListner(this); }
  CPushedPrices(const CPushedPrices&) = delete;
  CPushedPrices& operator=(const CPushedPrices&) = delete;

  void OnRealtimePriceUpdate(const CRealtimePrice*, int serial, int commId) override
  {
    if (serial >= 0) return;  // an answer to a request, not a push
    ++m_aCounts[commId];
  }
  // Prices move on that link: a few pushed records arrive on it from now on, within limitMs.
  bool MoveOn(long commId, int limitMs)
  {
    const int before = m_aCounts[commId];
    return ProcessUntil([&] { return m_aCounts[commId] >= before + 3; }, limitMs);
  }

  // The counts by link, for a failure's message.
  std::string Describe() const
  {
    std::string text = "pushed records by link:";
    for (const auto& [commId, count] : m_aCounts) text += " " + std::to_string(commId) + "=" + std::to_string(count);
    return text;
  }

private:
  CViewData* m_pHub;
  std::map<long, int> m_aCounts;
};

// One line to marketsim's control port, answered "ok".
void Control(CMarketSim& sim, const std::string& line)
{
  CSimTestClient control(sim.Host(), sim.PortOf("control"));
  control.SendRaw(line + "\n");
  EXPECT_EQ(control.ReadBytes(2), "ok") << line;
}

// The id of the quote link to a server's port.
long LinkOf(CCommManager* comm, CMarketSim& sim, const char* server)
{
  return comm->GetCommunicationID(CString(platform::Utf8ToWide(sim.Host()).c_str()), sim.PortOf(server));
}

// The network pane's tip as it stands now.
CString TipOf(CMainFrame& frame)
{
  frame.GetStatusBar()->BuildConnectionTip();
  return frame.GetStatusBar()->GetNetworkTip();
}

// The quote link of that id.
CCommunication* LinkById(CCommManager* comm, long commId)
{
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  comm->GetCommnunicaionList(list);
  for (int i = 0; i < list.GetSize(); ++i)
  {
    auto* link = dynamic_cast<CCommunication*>(list[i]);
    if (link && link->GetCommunicationId() == commId) return link;
  }
  return nullptr;
}

// The quote server kicks the user off while the main frame runs: the frame disconnects and shows the kick
// notice; "重新登录" re-authenticates silently (the kicked-off flag clears, so time-outs count again) and
// connects again; "退出" closes the program without asking.
TEST_F(MainFrameLoginTest, AKickOffShowsTheNoticeAndOkLogsInAgainWhileQuitClosesTheProgram)
{
  LogIn(4);
  if (HasFatalFailure()) return;
  CViewData* hub = Hub();
  std::unique_ptr<CMainFrame> frame = StartFrame();
  ASSERT_NE(frame, nullptr);

  // The notice is answered with the button the test chooses, once it is shown. The connect command's
  // manual server choice, which follows a new login, is answered by connecting to the best server.
  int notices = 0, choices = 0;
  QString answer = QStringLiteral("重新登录");
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    for (QPushButton* button : modal->findChildren<QPushButton*>())
    {
      if (button->text() == answer)
      {
        ++notices;
        button->click();
        return;
      }
      if (button->text() == QStringLiteral("连接主站") && button->isEnabled())
      {
        ++choices;
        button->click();
        return;
      }
    }
  });
  poll.start();

  // The prices come back from the chosen server after the new login, and stay away until then: a link that
  // the kick-off's close made fail over is not logged in again behind the notice.
  CPushedPrices pushes(hub);
  const long login = LinkOf(m_pDoc->m_pCommManager, m_pMarketsim->Sim(), "quote");
  ASSERT_TRUE(pushes.MoveOn(login, 30000)) << pushes.Describe();
  Control(m_pMarketsim->Sim(), "fault quote kick");
  ASSERT_TRUE(ProcessUntil([&] { return notices == 1; }, 30000));
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_bKickedOff.load() == 0; }, 30000));
  EXPECT_EQ(hub->m_eLoginState.load(), CViewData::ELSAuthSuccess);
  EXPECT_EQ(frame->IsConnectRequested(), 1);
  EXPECT_TRUE(ProcessUntil([&] { return AnyQuoteConnected(m_pDoc->m_pCommManager); }, 30000));
  EXPECT_TRUE(ProcessUntil([&] { return choices > 0 && !QApplication::activeModalWidget(); }, 30000));
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(pushes.MoveOn(login, 30000)) << pushes.Describe();
  // Logged in again: a link whose session the server ends afterwards is replaced as before the kick-off.
  EXPECT_TRUE(hub->IsLoggedIn());
  Control(m_pMarketsim->Sim(), "fault quote autherror");
  const long other = LinkOf(m_pDoc->m_pCommManager, m_pMarketsim->Sim(), "quote2");
  EXPECT_TRUE(pushes.MoveOn(other, 30000)) << pushes.Describe();

  // The second time the user quits: the frame goes without a question and ends the program's message loop,
  // which runs here as in the program. A quit asked while no loop runs would stay pending in Qt and end every
  // later modal loop of this process at once (the next test's login dialog among them).
  answer = QStringLiteral("退出");
  const int boxesBefore = m_iBoxes;
  Control(m_pMarketsim->Sim(), "fault quote2 kick");  // the server of the live link now
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  giveUp.start(60000);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the loop ends with the frame's quit, not the test's time limit";
  giveUp.stop();
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  EXPECT_EQ(m_iBoxes, boxesBefore);
}

// The network pane follows the quote links' real state: green with the login's link up, red only while no
// quote link is up, green again when one is, wherever its server listens. A link whose session the server
// ends is reported and replaced.
TEST_F(MainFrameLoginTest, TheNetworkPaneFollowsTheQuoteLinksThroughFaultsAndRecoveries)
{
  LogIn(5);
  if (HasFatalFailure()) return;
  CViewData* hub = Hub();
  auto* quote = dynamic_cast<CQuoteServer*>(m_pMarketsim->Sim().Find("quote"));
  auto* quote2 = dynamic_cast<CQuoteServer*>(m_pMarketsim->Sim().Find("quote2"));
  ASSERT_TRUE(quote && quote2);
  const std::unique_ptr<CMainFrame> started = StartFrame();
  ASSERT_NE(started, nullptr);
  CMainFrame& frame = *started;
  CStatusBarEx* bar = frame.GetStatusBar();
  ASSERT_NE(bar, nullptr);
  auto authenticated = [&] {
    bar->BuildConnectionTip();
    return bar->IsQuoteConnected() && bar->GetNetworkTip().Find(L"认证成功") >= 0;
  };

  EXPECT_TRUE(ProcessUntil(authenticated, 20000)) << platform::WideToUtf8(bar->GetNetworkTip().Str());
  EXPECT_GE(bar->GetNetworkTip().Find(L":8008 认证成功"), 0);

  // The login's server drops the link: the failover connects to the other server, which is authenticated,
  // and the pane follows it there.
  auto authenticatedAt = [&](const wchar_t* port) {
    return [&, port] { return authenticated() && bar->GetNetworkTip().Find(port) >= 0; };
  };
  quote->InjectFault(ESF_Drop);
  EXPECT_TRUE(ProcessUntil(authenticatedAt(L":8018 认证成功"), 30000)) << platform::WideToUtf8(bar->GetNetworkTip().Str());

  // The server ends the session of the running link: the status bar says so and the next server takes
  // over, authenticated, with prices flowing again.
  // The fault goes to the server of the authenticated link, once a price has come back through it.
  CMerch* merch = nullptr;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& m : breed->m_aMarkets)
      if (!merch && !m->m_aMerchs.empty()) merch = m->m_aMerchs.front().get();
  ASSERT_NE(merch, nullptr);
  CMmiReqRealtimePrice price;
  price.m_iMarketId = merch->m_iMarketId;
  price.m_StrCode = merch->m_StrCode;
  auto priceAnswered = [&] {
    const int before = hub->GetAnswersPumped();
    hub->RequestViewData(&price, -1);
    return ProcessUntil([&] { return hub->GetAnswersPumped() > before; }, 20000);
  };
  ASSERT_TRUE(priceAnswered());
  std::vector<CString> balloons;
  bar->GetEnv().ShowBalloon = [&](const CString&, const CString& text, int, CPoint) { balloons.push_back(text); };
  quote2->InjectFault(ESF_AuthError);
  EXPECT_TRUE(ProcessUntil(
      [&] {
        for (const CString& text : balloons)
          if (text.Find(L"认证已失效") >= 0) return true;
        return false;
      },
      20000));
  EXPECT_TRUE(ProcessUntil(authenticatedAt(L":8008 认证成功"), 20000)) << platform::WideToUtf8(bar->GetNetworkTip().Str());
  EXPECT_TRUE(priceAnswered());

  // No quote link at all: red, with the outage's text.
  frame.OnCommand(ID_DISCONNECT_QUOTE, 0);
  bar->BuildConnectionTip();
  EXPECT_FALSE(bar->IsQuoteConnected());
  EXPECT_EQ(bar->GetNetworkTip(), CString(L"所有行情服务器连接已经中断!"));
  EXPECT_EQ(bar->GetOutageCounter(1), 4);
  frame.DestroyWindow();
}

// A quote link that carries nothing (its server went silent, or stalled in the middle of a packet) is dropped
// once the silence watch's 60 s are up, and its services go on to the other server: the status bar says so and
// the prices move again, from the other server, within a few seconds of the time-out.
TEST_F(MainFrameLoginTest, ALinkThatBringsNothingIsLeftForTheOtherServerWithinTheTimeOut)
{
  m_pClock = std::make_unique<CLeapClock>();
  LogIn(8);
  if (HasFatalFailure()) return;
  CViewData* hub = Hub();
  CCommManager* comm = m_pDoc->m_pCommManager;
  CMarketSim& sim = m_pMarketsim->Sim();
  const std::unique_ptr<CMainFrame> started = StartFrame();
  ASSERT_NE(started, nullptr);
  CMainFrame& frame = *started;
  CStatusBarEx* bar = frame.GetStatusBar();
  ASSERT_NE(bar, nullptr);
  const CString kSilent = L"自动重连中...\n长时间未收到数据, 请检查网络!";
  std::vector<CString> balloons;
  // The silent link as the notice finds it: told while the link is judged silent, before it is left.
  CCommunication* silentLink = nullptr;
  int toldWhileStillOnTheSilentLink = 0;
  bar->GetEnv().ShowBalloon = [&](const CString&, const CString& text, int, CPoint) {
    balloons.push_back(text);
    if (text == kSilent && silentLink && silentLink->IsConnected()) ++toldWhileStillOnTheSilentLink;
  };
  CPushedPrices pushes(hub);

  struct Case
  {
    const char* server;  // the server of the live link
    const char* mode;
    const char* next;    // the other one
    const wchar_t* nextPort;
  };
  // The login leaves only the 8008 link open; after the first case the data come from 8018.
  const Case cases[] = {
      {"quote", "silent", "quote2", L":8018 认证成功"},
      {"quote2", "half", "quote", L":8008 认证成功"},
  };
  for (const Case& c : cases)
  {
    const long live = LinkOf(comm, sim, c.server);
    const long next = LinkOf(comm, sim, c.next);
    ASSERT_TRUE(pushes.MoveOn(live, 30000)) << c.mode << pushes.Describe();
    balloons.clear();
    Control(sim, std::string("fault ") + c.server + " " + c.mode);
    // The time-out is reached once what the server sent before the fault has come in (a stalled server's half
    // packet waits in the link): the silence counts from the link's last byte.
    CCommunication* link = LinkById(comm, live);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(ProcessUntil(
        [&] {
          const bool halfIn = std::string(c.mode) != "half" || link->GetTimeBeginUnpack() != 0;
          return halfIn && timeGetTime() - link->GetTimeLastRecv() >= 500;
        },
        10000))
        << c.mode;
    silentLink = link;
    toldWhileStillOnTheSilentLink = 0;
    m_pClock->Leap(CCommunication::kStallMs + CCommunication::kSilenceTimerMs);
    EXPECT_TRUE(pushes.MoveOn(next, 10000)) << c.mode << pushes.Describe();
    EXPECT_NE(std::find(balloons.begin(), balloons.end(), kSilent), balloons.end()) << c.mode;
    EXPECT_EQ(toldWhileStillOnTheSilentLink, 1) << c.mode;
    silentLink = nullptr;
    bar->BuildConnectionTip();
    EXPECT_TRUE(bar->IsQuoteConnected()) << c.mode;
    EXPECT_GE(bar->GetNetworkTip().Find(c.nextPort), 0) << platform::WideToUtf8(bar->GetNetworkTip().Str());
    Control(sim, std::string("fault ") + c.server + " none");
  }
  frame.DestroyWindow();
}

// The connect command while the prices come from the failover's server: every link is started again and the
// ranking takes the servers a second later; the news link reports as soon as it is up, while the quote servers
// are still being chosen; the user then chooses the login's server in the manual choice, the quote link reports
// its success and the prices move again from it (the push registrations of the stopped link are not kept).
TEST_F(MainFrameLoginTest, TheConnectCommandAfterAFailoverBringsThePricesBackFromTheChosenServer)
{
  LogIn(9);
  if (HasFatalFailure()) return;
  CViewData* hub = Hub();
  CCommManager* comm = m_pDoc->m_pCommManager;
  CMarketSim& sim = m_pMarketsim->Sim();
  const std::unique_ptr<CMainFrame> started = StartFrame();
  ASSERT_NE(started, nullptr);
  CMainFrame& frame = *started;
  CPushedPrices pushes(hub);
  const long first = LinkOf(comm, sim, "quote");
  const long second = LinkOf(comm, sim, "quote2");
  // The pushes of the login's link (the periodic rebuild of the registrations, every 20 s, bounds their start).
  ASSERT_TRUE(pushes.MoveOn(first, 30000)) << pushes.Describe() << "; " << platform::WideToUtf8(TipOf(frame).Str());
  Control(sim, "fault quote drop");
  ASSERT_TRUE(pushes.MoveOn(second, 20000)) << pushes.Describe();

  const CString kNewsUp = L"连接资讯服务器成功!";
  const auto told = [this](const CString& text) {
    return std::find(m_aBoxTexts.begin(), m_aBoxTexts.end(), text) != m_aBoxTexts.end();
  };
  // The manual choice is answered by connecting to the best server, once its measurement is done and the news
  // link has reported: held open until then, it shows that the news box does not wait for the quote servers.
  int choices = 0;
  bool newsToldDuringTheChoice = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (!told(kNewsUp)) return;
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("连接主站") && button->isEnabled())
      {
        ++choices;
        newsToldDuringTheChoice = true;
        button->click();
        return;
      }
  });
  poll.start();
  m_aBoxTexts.clear();
  frame.OnCommand(ID_CONNECT, 0);
  // The ranking waits its second on a timer: the command has returned and nothing is offered yet.
  ASSERT_EQ(frame.GetRunningTimers().count(KTimerIdRankingWait), 1u);
  EXPECT_EQ(frame.GetRunningTimers().at(KTimerIdRankingWait), kRankingWaitMs);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return choices > 0 && !QApplication::activeModalWidget(); }, 30000));
  EXPECT_TRUE(newsToldDuringTheChoice);
  EXPECT_FALSE(frame.GetRunningTimers().count(KTimerIdRankingWait));
  EXPECT_TRUE(pushes.MoveOn(first, 20000)) << pushes.Describe();
  ASSERT_TRUE(ProcessUntil([&] { return m_aBoxTexts.size() >= 2; }, 20000));
  EXPECT_EQ(m_aBoxTexts[0], kNewsUp);
  EXPECT_EQ(m_aBoxTexts[1], CString(L"连接成功!"));
  frame.DestroyWindow();
}

}  // namespace
