// The trading API against the trading gateway of marketsim over loopback: both run-time libraries loaded
// from the program's folder through the component loader, as the terminal loads them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "common/TempldateHelperCheck.h"
#include "libs/ordrixapi/OrdrixApi.h"
#include "libs/ordrixapi/detail/OrdrixReqManager.h"
#include "tests/trade_libs/RecordingSpi.h"
#include "tests/trade_libs/ReplyBuilder.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"

namespace {

typedef RecordingSpi::Event Event;

// Clears the whole field, then copies at most N - 1 bytes, so the field always ends in a zero
// byte. Longer text is cut: "abcdef" in a char[4] becomes "abc".
template <size_t N>
void Put(char (&field)[N], const std::string& text)
{
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The context is the address of the fixture's clientMs, so a test moves the API's time forward by
// adding to that member.
int64_t ApiManualClock(void* context)
{
  return static_cast<std::atomic<int64_t>*>(context)->load();
}

CTradeConfig TestConfig()
{
  CTradeConfig config;
  config.SetDefaults();
  config.KeyText = TestTradeKeyText();
  config.Key = TestTradeKey();
  // LongResultsComeInPages depends on this number: its 25 orders must not fit into one reply.
  config.MaxRowsPerReply = 20;
  // These tests read the at-once gateway; the order rounds have tests of their own.
  config.SetOrdersAtOnce();
  return config;
}

// Gives each test a running simulated gateway and an API object connected to nothing yet. A test
// calls Connect, then usually Login, and then the request helpers, which block until their reply
// is there. Time-outs follow serverMs and clientMs, which only the tests move, so a minute of
// silence costs no real minute.
class OrdrixApiTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps parallel test programs apart, and the counter keeps apart the tests of
    // one program.
    static int serial = 0;
    folder = std::filesystem::temp_directory_path() /
             ("qlnx_trade_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    sim = std::make_unique<CMarketSim>(folder.string());
    // The unique_ptr hands the server over to the simulator. The raw pointer kept here is for
    // calls only and must not be used after sim.reset() in TearDown.
    server = static_cast<CTradeServer*>(sim->Add(std::make_unique<CTradeServer>(*sim, TestConfig())));
    std::string error;
    // Port 0 asks for a free port, so tests can run side by side; Connect gets the real number
    // from PortOf.
    ASSERT_TRUE(sim->Start({{"trade", 0}}, error)) << error;
    sim->StartThread();
    server->SetClock([this] { return serverMs.load(); });

    ASSERT_TRUE(loader.Load()) << platform::WideToUtf8(loader.GetErrorText().GetString());
    api = loader.GetObject();
    ASSERT_EQ(api->SetTradeKey(TestTradeKeyText().c_str()), 0);
    // The API keeps working with the addresses of clientMs and spi, so both have to exist until it
    // is disconnected and unloaded.
    api->SetClock(ApiManualClock, &clientMs);
    api->RegisterSpi(&spi);
  }

  // The order matters: first the API, while spi and clientMs still exist, then the simulator, then
  // its folder. The simulator cannot be left to the destructor, because its server reads serverMs,
  // a later member that would be destroyed before it. gtest also calls this after a failed SetUp,
  // when api may still be null.
  void TearDown() override
  {
    if (api)
      api->Disconnect();
    loader.Unload();
    sim->Stop();
    sim.reset();
    // With an error code, remove_all reports a leftover file through ec instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Connect()
  {
    T_OrdrixServer address;
    Put(address.host, "127.0.0.1");
    address.port = sim->PortOf("trade");
    const size_t before = spi.Count();
    // A result of 0 only says that the attempt has begun. The outcome comes later as an event with
    // function 0, whose ok tells whether the connection stands.
    ASSERT_EQ(api->Connect(&address), 0);
    Event e;
    ASSERT_TRUE(spi.WaitFor([&](const Event& ev) { return ev.function == 0; }, &e));
    ASSERT_TRUE(e.ok);
    (void)before;
  }

  // Sends a request and waits for its reply.
  Event Await(int sequence)
  {
    // The sequence number returned by the send is what pairs a request with its reply, so other
    // events arriving in between do no harm. A refused send returns -1 and fails the first check.
    Event e;
    EXPECT_GT(sequence, 0);
    EXPECT_TRUE(spi.WaitReply(sequence, &e)) << "no reply to " << sequence;
    return e;
  }

  Event Login(const std::string& account = "demo", const std::string& password = "demo123")
  {
    T_OrdrixLoginReq req{};
    Put(req.account, account);
    Put(req.password, password);
    return Await(api->ReqLogin(&req));
  }

  // A requestNum of 0 sets no page size, and the gateway's own row limit still applies. The after
  // argument is the position_str of the last row already read, and direction "1" returns the
  // newest orders first.
  Event QueryEntrusts(int requestNum = 0, const std::string& after = "", const std::string& direction = "0")
  {
    T_OrdrixQueryEntrustsReq req{};
    Put(req.fund_account, "880001");
    Put(req.query_direction, direction);
    req.request_num = requestNum;
    Put(req.position_str, after);
    return Await(api->ReqQueryEntrusts(&req));
  }

  Event Entrust(const std::string& code, const std::string& bs, double amount, double price,
                const std::string& prop = "e")
  {
    T_OrdrixEntrustReq req{};
    Put(req.fund_account, "880001");
    Put(req.exchange_type, "K");
    Put(req.stock_code, code);
    Put(req.entrust_bs, bs);
    Put(req.entrust_prop, prop);
    req.entrust_amount = amount;
    req.entrust_price = price;
    return Await(api->ReqEntrust(&req));
  }

  // Type "0" withdraws the order and ignores amount and price in these tests; type "1" changes the
  // waiting order to the amount and price given.
  Event Cancel(const std::string& entrustNo, const std::string& cancelType = "0", double amount = 0, double price = 0)
  {
    T_OrdrixCancelEntrustReq req{};
    Put(req.fund_account, "880001");
    Put(req.entrust_no, entrustNo);
    Put(req.cancel_type, cancelType);
    req.entrust_amount = amount;
    req.entrust_price = price;
    return Await(api->ReqCancelEntrust(&req));
  }

  Event QueryPositions()
  {
    T_OrdrixQueryPositionsReq req{};
    Put(req.fund_account, "880001");
    return Await(api->ReqQueryPositions(&req));
  }

  Event QueryDeals()
  {
    T_OrdrixQueryDealsReq req{};
    Put(req.fund_account, "880001");
    return Await(api->ReqQueryDeals(&req));
  }

  Event QueryFund()
  {
    T_OrdrixQueryFundReq req{};
    Put(req.fund_account, "880001");
    Put(req.money_type, "2");
    return Await(api->ReqQueryFund(&req));
  }

  // Function -1 is the event for a lost or closed connection, as 0 is the one for a connection
  // attempt.
  bool WaitDisconnected()
  {
    return spi.WaitFor([](const Event& e) { return e.function == -1; });
  }

  std::filesystem::path folder;
  std::unique_ptr<CMarketSim> sim;
  CTradeServer* server = nullptr;
  std::atomic<int64_t> serverMs{1700000000000};
  std::atomic<int64_t> clientMs{5000};
  RecordingSpi spi;
  // Declared after spi and clientMs, so it is destroyed before them.
  CTempldateHelperCheck<iOrdrixApi> loader{"OrdrixApi.dll", "GetOrdrixApiObj", 2};
  iOrdrixApi* api = nullptr;
};

TEST(OrdrixApiExport, OnlyVersionTwo)
{
  // Both neighbours of the supported version are tried, so a check for "at least 2" or "at most 2"
  // would fail here.
  for (int version : {1, 3})
  {
    CTempldateHelperCheck<iOrdrixApi> loader("OrdrixApi.dll", "GetOrdrixApiObj", version);
    EXPECT_FALSE(loader.Load()) << version;
    EXPECT_NE(loader.GetErrorText().Find(L"创建组件失败"), -1);
  }
}

TEST(OrdrixApiNetwork, AMissingSocketLibraryIsToldToTheUserOnce)
{
  // A folder without Weftio: the connection cannot start, and the registered box says so; without one
  // the result is the same and nothing is shown.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("qlnx_noweftio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  std::vector<std::string> shown;
  // A lambda without captures converts to the plain function pointer SetMessageProc takes; the
  // vector therefore travels through the context pointer.
  auto show = [](void* context, const char* text) { static_cast<std::vector<std::string>*>(context)->push_back(text); };
  T_OrdrixServer address;
  Put(address.host, "127.0.0.1");
  address.port = 1;
  for (bool registered : {true, false}) {
    SCOPED_TRACE(registered);
    shown.clear();
    ordrix::COrdrixReqManager manager;
    manager.SetNetworkFolder(CString(platform::Utf8ToWide(empty.string())));
    if (registered) manager.SetMessageProc(show, &shown);
    EXPECT_EQ(manager.Connect(&address), -2);
    EXPECT_NE(manager.GetLoadErrorText().Find(L"加载失败"), -1);
    if (registered)
      EXPECT_EQ(shown, std::vector<std::string>{"连接服务器失败:加载DLL出错"});
    else
      EXPECT_TRUE(shown.empty());
    // The failed Connect must leave the manager usable: a request is refused with -1, not sent
    // into a missing connection.
    EXPECT_EQ(manager.ReqHeartbeat(), -1);
  }
  std::filesystem::remove_all(empty);
}

TEST_F(OrdrixApiTest, NothingGoesOutWithoutKeyOrConnection)
{
  // The refused text must not replace the key from SetUp, because the login further down still
  // works with that one.
  EXPECT_EQ(api->SetTradeKey("not a key"), -1);
  EXPECT_EQ(api->Disconnect(), 0);  // never connected: nothing to do
  EXPECT_EQ(api->ReqHeartbeat(), -1);  // takes number 1 all the same
  Connect();
  const Event login = Login();
  EXPECT_EQ(login.status.sequence, 2);
  EXPECT_EQ(login.status.status, 0);
}

TEST_F(OrdrixApiTest, LoginAndTheQueriesThatFollowIt)
{
  Connect();
  // A refused login leaves the connection open: the next attempt goes out on it without another
  // Connect.
  Event e = Login("demo", "wrong");
  EXPECT_EQ(e.status.status, -1);
  EXPECT_EQ(e.status.errorNo, -1);
  EXPECT_EQ(e.Text(), "账号或密码错误");

  e = Login();
  ASSERT_EQ(e.status.status, 0);
  EXPECT_EQ(e.Text(), "登陆成功");
  const T_OrdrixLoginInfo& info = e.RowAt<T_OrdrixLoginInfo>(0);
  // The unary plus hands gtest a copy of the number, so no reference is bound to the field inside
  // the row.
  EXPECT_GT(+info.session_no, 0);
  EXPECT_GT(+info.thread_id, 0);
  EXPECT_STREQ(info.fund_account, "880001");
  EXPECT_STREQ(info.client_name, "演示客户");

  e = Await(api->ReqHeartbeat());  // carries the session_no the gateway checks
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.Text(), "心跳检测正常");

  T_OrdrixQueryFundInfoReq fundInfo{};
  Put(fundInfo.fund_account, "880001");
  e = Await(api->ReqQueryFundInfo(&fundInfo));
  ASSERT_EQ(e.status.rowCount, 1);
  EXPECT_STREQ(e.RowAt<T_OrdrixFundInfoRow>(0).money_type, "2");
  EXPECT_EQ(+e.RowAt<T_OrdrixFundInfoRow>(0).enable_balance, 1000000.0);

  e = QueryFund();
  ASSERT_EQ(e.status.rowCount, 1);
  EXPECT_EQ(e.Text(), "资金记录为 1 条");
  const T_OrdrixFundRow& fund = e.RowAt<T_OrdrixFundRow>(0);
  EXPECT_EQ(+fund.enable_balance, 1000000.0);
  // The two opening positions at their current prices: 25000 for 00700 plus 11000 for 00005,
  // together 36000.
  EXPECT_EQ(+fund.market_value, 1000 * 25.0 + 2000 * 5.5);
  EXPECT_STREQ(fund.fund_account, "880001");

  e = QueryPositions();
  ASSERT_EQ(e.status.rowCount, 2);
  EXPECT_STREQ(e.RowAt<T_OrdrixPositionRow>(0).stock_code, "00005");
  // The order tests below read 00700 by this index, so a changed order of the positions would
  // break them too.
  EXPECT_STREQ(e.RowAt<T_OrdrixPositionRow>(1).stock_code, "00700");
  EXPECT_EQ(+e.RowAt<T_OrdrixPositionRow>(1).current_amount, 1000.0);
  EXPECT_EQ(+e.RowAt<T_OrdrixPositionRow>(1).last_price, 25.0);

  e = QueryEntrusts();
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.status.rowCount, 0);
  EXPECT_EQ(e.Text(), "委托记录为 0 条");
  e = QueryDeals();
  EXPECT_EQ(e.status.rowCount, 0);

  T_OrdrixQueryHistoryDealsReq history{};
  Put(history.fund_account, "880001");
  e = Await(api->ReqQueryHistoryDeals(&history));
  ASSERT_EQ(e.status.rowCount, 2);  // the deals that built the two positions
  EXPECT_EQ(+e.RowAt<T_OrdrixHistoryDealRow>(0).business_amount, 1000.0);
  // An end date of 1 January 2000 lies before both deals, so the same query must now come back
  // empty, yet without an error.
  history.end_date = 20000101;
  e = Await(api->ReqQueryHistoryDeals(&history));
  EXPECT_EQ(e.status.rowCount, 0);

  T_OrdrixOrderPasswordFlagReq flag{};
  e = Await(api->ReqQueryOrderPasswordFlag(&flag));
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(+e.RowAt<T_OrdrixOrderPasswordFlag>(0).order_password_used, 0);

  T_OrdrixQueryFundReq other{};
  // An account other than the one that logged in is refused by the gateway, and the session stays
  // as it was.
  Put(other.fund_account, "999999");
  e = Await(api->ReqQueryFund(&other));
  EXPECT_EQ(e.status.errorNo, -3);
  EXPECT_EQ(e.Text(), "资金账号不符");
}

TEST_F(OrdrixApiTest, EntrustFillsAgainstThePriceAndCancelEndsAWaitingOrder)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);

  Event e = Entrust("00700", "B", 100, 30);  // at or above 25.00: fills at 25.00
  ASSERT_EQ(e.status.status, 0) << e.Text();
  EXPECT_EQ(e.Text(), "委托成功");
  const std::string filled = e.RowAt<T_OrdrixEntrustNo>(0).entrust_no;
  EXPECT_FALSE(filled.empty());

  e = QueryDeals();
  ASSERT_EQ(e.status.rowCount, 1);
  const T_OrdrixDealRow& deal = e.RowAt<T_OrdrixDealRow>(0);
  EXPECT_STREQ(deal.entrust_no, filled.c_str());
  EXPECT_EQ(+deal.business_amount, 100.0);
  EXPECT_EQ(+deal.business_price, 25.0);
  EXPECT_STREQ(deal.entrust_bs, "B");
  EXPECT_EQ(+QueryPositions().RowAt<T_OrdrixPositionRow>(1).current_amount, 1100.0);
  // The buyer pays the market price, not the limit: 100 x 25.00 = 2500 leaves the account, where
  // the limit of 30 would have taken 3000.
  EXPECT_EQ(+QueryFund().RowAt<T_OrdrixFundRow>(0).enable_balance, 1000000.0 - 2500.0);

  e = Entrust("00700", "S", 100, 99);  // above the price: waits
  ASSERT_EQ(e.status.status, 0);
  const std::string waiting = e.RowAt<T_OrdrixEntrustNo>(0).entrust_no;
  e = QueryEntrusts();
  ASSERT_EQ(e.status.rowCount, 2);
  // The statuses seen in this test: "8" for a filled order, "2" for a waiting one and "6" for a
  // cancelled one.
  EXPECT_STREQ(e.RowAt<T_OrdrixEntrustRow>(0).entrust_status, "8");
  EXPECT_STREQ(e.RowAt<T_OrdrixEntrustRow>(1).entrust_status, "2");
  EXPECT_EQ(+e.RowAt<T_OrdrixEntrustRow>(1).entrust_price, 99.0);
  // 1100 shares are held, but the waiting sale locks 100 of them, so 1000 remain for sale. The
  // cancel below must release them again.
  EXPECT_EQ(+QueryPositions().RowAt<T_OrdrixPositionRow>(1).enable_amount, 1000.0);

  e = Cancel(waiting);
  EXPECT_EQ(e.status.status, 0);
  EXPECT_STREQ(e.RowAt<T_OrdrixResultText>(0).text, "撤单/改单成功");
  EXPECT_STREQ(QueryEntrusts().RowAt<T_OrdrixEntrustRow>(1).entrust_status, "6");
  EXPECT_EQ(+QueryPositions().RowAt<T_OrdrixPositionRow>(1).enable_amount, 1100.0);
  e = Cancel(waiting);
  EXPECT_EQ(e.status.errorNo, -8);
  EXPECT_EQ(e.Text(), "委托已成交或已撤销");

  // A waiting buy modified to a price that crosses fills.
  e = Entrust("00005", "B", 1000, 1.0);
  const std::string modified = e.RowAt<T_OrdrixEntrustNo>(0).entrust_no;
  // 1.0 was below the price of 5.50 and waited; 6.0 is above it, so the change itself triggers the
  // fill.
  e = Cancel(modified, "1", 1000, 6.0);
  EXPECT_EQ(e.status.status, 0);
  // Row 2 is the third order of this test, after the filled buy and the cancelled sale. The
  // changed order is found there under its old place in the list.
  EXPECT_STREQ(QueryEntrusts().RowAt<T_OrdrixEntrustRow>(2).entrust_status, "8");

  // Each row breaks one rule, measured against what the orders above left behind: 5000 shares, for
  // example, against the 1100 held. A refusal carries status -1 and its own error number.
  struct Refused
  {
    const char* code;
    const char* bs;
    double amount;
    double price;
    int error;
  } refused[] = {
    {"00700", "B", 1e9, 30, -5},  // more than the cash
    {"00700", "S", 5000, 1, -6},  // more than the shares
    {"00700", "B", 0, 30, -4},
    {"ABC", "B", 1, 30, -9},      // no price for it
  };
  for (const Refused& r : refused)
  {
    e = Entrust(r.code, r.bs, r.amount, r.price);
    EXPECT_EQ(e.status.status, -1) << r.code;
    EXPECT_EQ(e.status.errorNo, r.error) << r.code;
  }
}

// Orders and deals carry the time of the market's own clock when the prices come with one (the synthetic
// market's demo clock runs hours away from the machine's), not the machine's clock in its zone.
TEST_F(OrdrixApiTest, OrdersAndDealsCarryTheMarketsClock)
{
  // Only the market time is replaced. The prices still come from the base class, so a limit of 30
  // for 00700 fills at once as in the other tests.
  struct MarketClockPrices : CFixedTradePrices
  {
    bool GetMarketTime(int64_t& seconds) override
    {
      // A day number in seconds plus the time of day: 36000 + 360 + 54 = 36414 s is 10:06:54. The
      // rows carry it as the plain numbers 20261230 and 100654.
      seconds = CMarketClock::DayFromDate(2026, 12, 30) * 86400 + 10 * 3600 + 6 * 60 + 54;
      return true;
    }
  };
  // Outlives the server, also when an assertion below ends the test early.
  static MarketClockPrices prices;
  server->SetPriceSource(&prices);
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  ASSERT_EQ(Entrust("00700", "B", 100, 30).status.status, 0);  // fills at once

  Event e = QueryEntrusts();
  ASSERT_EQ(e.status.rowCount, 1);
  EXPECT_EQ(e.RowAt<T_OrdrixEntrustRow>(0).init_date, 20261230);
  EXPECT_EQ(e.RowAt<T_OrdrixEntrustRow>(0).entrust_time, 100654);
  e = QueryDeals();
  ASSERT_EQ(e.status.rowCount, 1);
  EXPECT_EQ(e.RowAt<T_OrdrixDealRow>(0).business_time, 100654);
}

TEST_F(OrdrixApiTest, LongResultsComeInPages)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  for (int i = 0; i < 25; ++i)
    ASSERT_EQ(Entrust("00700", "B", 1, 1.0).status.status, 0);  // far below the price: all wait

  Event e = QueryEntrusts();  // everything, cut to the gateway's 20 rows
  EXPECT_EQ(e.status.rowCount, 20);

  std::string after;
  std::vector<int> counts;
  std::string first;
  // Each round asks for the rows after the last one read. 25 orders give pages of 10, 10 and 5,
  // and a short page does not end the loop, only an empty one does.
  for (;;)
  {
    e = QueryEntrusts(10, after);
    counts.push_back(e.status.rowCount);
    if (e.status.rowCount == 0)
      break;
    if (first.empty())
      first = e.RowAt<T_OrdrixEntrustRow>(0).entrust_no;
    after = e.RowAt<T_OrdrixEntrustRow>(e.status.rowCount - 1).position_str;
  }
  EXPECT_EQ(counts, (std::vector<int>{10, 10, 5, 0}));
  // Order numbers start at 1 in a new simulator, so the newest of the 25 orders is number 25.
  EXPECT_EQ(first, "1");

  e = QueryEntrusts(3, "", "1");  // newest first
  ASSERT_EQ(e.status.rowCount, 3);
  EXPECT_STREQ(e.RowAt<T_OrdrixEntrustRow>(0).entrust_no, "25");
  // Backwards, the first page held 25, 24 and 23. Continuing after 23 must lead to 22, so the
  // position works in either direction.
  e = QueryEntrusts(3, e.RowAt<T_OrdrixEntrustRow>(2).position_str, "1");
  EXPECT_STREQ(e.RowAt<T_OrdrixEntrustRow>(0).entrust_no, "22");
}

TEST_F(OrdrixApiTest, PasswordChangeAndLogout)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  T_OrdrixChangePasswordReq change{};
  Put(change.fund_account, "880001");
  // A wrong old password must change nothing: the right one is accepted straight afterwards.
  Put(change.password, "nope");
  Put(change.new_password, "fresh456");
  Event e = Await(api->ReqChangePassword(&change));
  EXPECT_EQ(e.status.status, -1);
  EXPECT_EQ(e.status.errorNo, -1);
  Put(change.password, "demo123");
  e = Await(api->ReqChangePassword(&change));
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.Text(), "修改密码成功");

  T_OrdrixLogoutReq logout{};
  Put(logout.fund_account, "880001");
  e = Await(api->ReqLogout(&logout));
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(e.Text(), "用户登出成功");
  e = QueryFund();  // the gateway ended the session: the logout went out
  EXPECT_EQ(e.status.errorNo, -2);

  // The new password outlives the logout, and the connection does too: both logins go out on it
  // without a new Connect.
  EXPECT_EQ(Login("demo", "demo123").status.status, -1);
  EXPECT_EQ(Login("demo", "fresh456").status.status, 0);
}

TEST_F(OrdrixApiTest, SeparatorInsideAFieldIsNeverSent)
{
  Connect();
  T_OrdrixLoginReq req{};
  // The escape ends at the m, which is no hex digit, so the account is "de", the byte 1 and "mo".
  // Sent as it is, that byte would split the field in two.
  Put(req.account, std::string("de\x01mo"));
  Put(req.password, "demo123");
  EXPECT_EQ(api->ReqLogin(&req), -1);
  EXPECT_EQ(Login().status.sequence, 2);  // the refused one used up its number
}

TEST_F(OrdrixApiTest, HeartbeatsKeepTheSessionOpen)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  // Time moves by hand, so the check for idle sessions is called by hand as well. After two steps
  // 100 s have passed since the login, and only the heartbeat between them keeps the session
  // within its limit.
  serverMs += 50000;
  server->CheckSessions();
  ASSERT_EQ(Await(api->ReqHeartbeat()).status.status, 0);
  serverMs += 50000;
  server->CheckSessions();
  EXPECT_EQ(server->ConnectionCount(), 1);  // 50 s since the heartbeat: within the 60 s
  // 50 s + 11 s = 61 s of silence, just over the limit.
  serverMs += 11000;
  server->CheckSessions();
  EXPECT_TRUE(WaitDisconnected());
  EXPECT_EQ(server->ConnectionCount(), 0);
}

// The gateway measures silence on a steady clock: the machine's clock set two hours forward (a time sync
// after a pause) closes no idle session.
TEST_F(OrdrixApiTest, AStepOfTheMachinesClockClosesNoSession)
{
  // Takes the fixture's serverMs out of play, so that silence is measured by the server's own
  // clock while only the date clock is faked.
  server->SetClock(nullptr);
  // The lambda shares ownership of the counter, so it stays valid while the server holds the
  // clock, even if an assertion leaves the test before the reset at its end.
  auto wallMs = std::make_shared<std::atomic<int64_t>>(1'700'000'000'000);
  server->SetDateClock([wallMs] { return wallMs->load(); });
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  *wallMs += 2 * 3600 * 1000;
  server->CheckSessions();
  EXPECT_EQ(server->ConnectionCount(), 1);
  EXPECT_EQ(Await(api->ReqHeartbeat()).status.status, 0);
  server->SetDateClock(nullptr);
}

TEST_F(OrdrixApiTest, SurvivesADroppedConnection)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  server->DropConnections();
  ASSERT_TRUE(WaitDisconnected());
  EXPECT_EQ(api->ReqHeartbeat(), -1);  // nothing to send it on

  // Drops the events of the first connection, so the waits below cannot be answered by old ones.
  spi.Clear();
  Connect();
  Event e = Login();
  EXPECT_EQ(e.status.status, 0);
  EXPECT_EQ(QueryPositions().status.rowCount, 2);
}

TEST_F(OrdrixApiTest, MalformedReplyClosesTheConnection)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  // A well-formed packet apart from its first two bytes, which are overwritten next, so those
  // alone must be the reason for closing.
  std::string bad = Packet(200, 1, TableBody({"error_no"}, {"0"}));
  bad[0] = 0x24;
  bad[1] = 0x23;
  server->SendRaw(bad);
  ASSERT_TRUE(WaitDisconnected());
  spi.Clear();
  // Nothing of the bad packet may remain in the receive state, or the login on the new connection
  // would fail.
  Connect();
  EXPECT_EQ(Login().status.status, 0);
}

TEST_F(OrdrixApiTest, LostReplyEndsInATimeOut)
{
  Connect();
  ASSERT_EQ(Login().status.status, 0);
  // From here on the gateway answers no request, so the one below can end only through the
  // client's clock.
  server->SetSilent(true);
  T_OrdrixQueryFundReq req{};
  const int sequence = api->ReqQueryFund(&req);
  ASSERT_GT(sequence, 0);
  // A garbled reply with its number changes nothing: dropped, the request still waits.
  server->SendRaw(Packet(401, sequence, "garbage"));
  // 29000 ms is still within the time-out and 29000 + 1000 = 30000 ms reaches it, which pins the
  // limit to 30 s. CheckTimeouts returns how many requests it ended.
  clientMs += 29000;
  EXPECT_EQ(api->CheckTimeouts(), 0);
  clientMs += 1000;
  EXPECT_EQ(api->CheckTimeouts(), 1);
  Event e;
  // Waiting 0 seconds demands that the time-out event is already recorded when CheckTimeouts
  // returns.
  ASSERT_TRUE(spi.WaitReply(sequence, &e, 0));
  EXPECT_EQ(e.status.status, -1);
  EXPECT_EQ(e.status.errorNo, kOrdrixErrorTimeout);
  EXPECT_EQ(e.Text(), "请求超时");

  // A packet that stops halfway ends the connection after the body time-out. The part reaches the
  // engine at some moment: the clock moves on by a whole time-out at every look.
  server->SendRaw(Packet(200, 99, TableBody({"error_no"}, {"0"})).substr(0, 40));
  bool closed = false;
  // At most 500 looks 10 ms apart, about 5 s of real time. A single look could come before the
  // part has arrived and would find nothing to time out.
  for (int i = 0; i < 500 && !closed; ++i)
  {
    clientMs += 30000;
    api->CheckTimeouts();
    closed = spi.WaitFor([](const Event& ev) { return ev.function == -1; }, nullptr, 0);
    if (!closed)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(closed);
}

TEST_F(OrdrixApiTest, SequenceNumbersWrapAfterTheLargest)
{
  // The manager itself (from the library's core), so its counter can be placed; it loads Weftio as the
  // library does.
  ordrix::COrdrixReqManager manager;
  manager.SetTradeKey(TestTradeKeyText().c_str());
  manager.RegisterSpi(&spi);
  T_OrdrixServer address;
  Put(address.host, "127.0.0.1");
  address.port = sim->PortOf("trade");
  ASSERT_EQ(manager.Connect(&address), 0);
  ASSERT_TRUE(spi.WaitFor([](const Event& ev) { return ev.function == 0 && ev.ok; }));
  // Placed just before the wrap: 9999999 is still given out, and the number after it is 1, not 0
  // or 10000000. The reply to that 1 must find its request as usual.
  manager.SetSequenceCounter(9999999);
  EXPECT_EQ(manager.ReqHeartbeat(), 9999999);
  EXPECT_EQ(manager.ReqHeartbeat(), 1);
  EXPECT_TRUE(spi.WaitReply(1, nullptr));
  // Ends the connection while the fixture's spi and the simulator are still there; TearDown only
  // disconnects the API object from the loader.
  manager.Disconnect();
}

}  // namespace
