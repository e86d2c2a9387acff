// The trading page end to end: the trade container logged in to marketsim's trading gateway over
// loopback with the real run-time libraries, its order form on a hub with Hong Kong merchandise, and the
// query window's lists, commands and password page; the gateway's order rounds run when the test says.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "common/NumberFormat.h"
#include "controls/grid/GridCtrlNormal.h"
#include "platform/gui/Menu.h"
#include "tests/common/TempFolder.h"
#include "tests/trade/TradeFormFixture.h"
#include "tools/marketsim/AuthConfig.h"
#include "tools/marketsim/AuthServer.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/TradeServer.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/DlgTradeQuery.h"
#include "trade/TradeContainerWnd.h"

namespace {

std::string Text8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// The gateway answers within milliseconds; the bound only keeps a broken run from hanging.
bool PumpFor(const std::function<bool()>& done, int boundMs = 10000) { return hubtest::ProcessUntil(done, boundMs); }

int64_t ManualClock(void* context) { return static_cast<std::atomic<int64_t>*>(context)->load(); }

class TradePageLiveTest : public tradeform::TradeFormTest
{
protected:
  void SetUp() override
  {
    TradeFormTest::SetUp();
    // The gateway's fixed price of 00700 is 25.00: the panel shows it as the ask.
    Quote(Merch(2002, L"00700"), 25.00f, 24.95f, 25.00f, 24.50f);
    sim = std::make_unique<CMarketSim>(folder.Path().string());
    WriteTradeFile();
    sim->Add(std::make_unique<CAuthServer>(*sim));
    server = static_cast<CTradeServer*>(sim->Add(std::make_unique<CTradeServer>(*sim)));
    ASSERT_TRUE(server->IsReady()) << server->Error();
    std::string error;
    ASSERT_TRUE(sim->Start({{"trade", 0}, {"auth", 0}}, error)) << error;
    sim->StartThread();

    T_TradeHostHooks hooks = GetTradeHostHooks();
    hooks.RequestRestart = [this] {
      ++restarts;
      return true;
    };
    hooks.FindMerchByCode = [this](const CString& code) -> CMerch* {
      CMerch* merch = nullptr;
      return hub->m_MerchManager.FindMerchByCode(code, merch) ? merch : nullptr;
    };
    hooks.GetLoginPassword = [this](CString& password) {
      password = loginPassword;
      return true;
    };
    SetTradeHostHooks(hooks);
    platform::SetPopupMenuHook([this](const CMenu&, int, int) -> UINT { return menuChoice; });
    boxAnswer = IDYES;

    parent.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
    container = std::make_unique<CTradeContainerWnd>();
    ASSERT_TRUE(container->Create(L"trade", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 300), &parent,
                                  CTradeContainerWnd::KControlId));
    container->SetTradeKeyText(keyText);
  }

  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    container.reset();
    parent.DestroyWindow();
    sim->Stop();
    sim.reset();
    TradeFormTest::TearDown();
  }

  // trade.json of this run: the demo account, the gateway's rounds only when the test runs them.
  void WriteTradeFile()
  {
    CTradeConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(sim->DataPath("trade.json"), error)) << error;
    config.MatchEverySecond = false;
    config.Accounts[0].InitialPassword = initialPassword;
    ASSERT_TRUE(config.Save());
    keyText = config.KeyText;
  }

  void LogIn(const CString& password = L"demo123")
  {
    T_TradeLoginRecord record;
    record.m_strHost = L"127.0.0.1";
    record.m_iPort = sim->PortOf("trade");
    record.m_strAccount = L"demo";
    record.m_strPassword = password;
    const int before = sink.done;
    ASSERT_TRUE(container->Login(&record, &sink));
    ASSERT_TRUE(PumpFor([&] { return sink.done > before || !sink.failures.empty(); }));
    ASSERT_TRUE(sink.failures.empty()) << sink.failures.front();
    ASSERT_TRUE(container->IsLoggedIn());
    form = container->GetBidDialog();
    query = container->GetBidContainer()->GetQueryDialog();
  }

  // An order through the form: its price (empty: the counter price) and quantity, then 买入; waits for the
  // reply box and the lists' refill.
  void Buy(const wchar_t* price, const wchar_t* quantity)
  {
    form->SetMerch(Merch(2002, L"00700"));
    form->PriceEdit().SetWindowText(price);
    form->QuantityEdit().SetWindowText(quantity);
    const size_t before = boxes.size();
    form->OnBuy();
    ASSERT_TRUE(PumpFor([&] { return boxes.size() > before && form->IsBusy() == 0; }));
    WaitForLists();
  }

  // The 买卖 page shows the gateway's book as it stands: every order with its status and price.
  bool ListsMatchBook()
  {
    const std::vector<T_SimOrder> book = server->OrdersOf("demo");
    CGridCtrlNormal* grid = query->GetGrid(CDlgTradeQuery::KPageEntrusts);
    if (grid->GetRowCount() != (int)book.size() + 1)
      return false;
    for (size_t i = 0; i < book.size(); ++i)
    {
      const CString status = CDlgTradeQuery::GetEntrustStatusText(CString(platform::Utf8ToWide(book[i].Status).c_str()));
      if (grid->GetItemText((int)i + 1, 8) != status ||
          grid->GetItemText((int)i + 1, 7) != FloatToString((float)book[i].Price, 3, FALSE, TRUE, FALSE))
        return false;
    }
    return true;
  }

  // The follow-up queries answered: the lists show the book.
  void WaitForLists() { ASSERT_TRUE(PumpFor([&] { return ListsMatchBook(); })); }

  // The order page refreshed through its menu, after a matching round of the gateway.
  void RoundAndRefresh()
  {
    server->RunMatchingRound();
    query->SelectPage(CDlgTradeQuery::KPageEntrusts);
    menuChoice = CDlgTradeQuery::KCmdRefresh;
    query->OnGridRightClick(CDlgTradeQuery::KPageEntrusts);
    WaitForLists();
  }

  // The 状态 texts of the 买卖 page, top to bottom.
  std::vector<std::string> OrderStatuses()
  {
    std::vector<std::string> out;
    CGridCtrlNormal* grid = query->GetGrid(CDlgTradeQuery::KPageEntrusts);
    for (int row = 1; row < grid->GetRowCount(); ++row)
      out.push_back(Text8(grid->GetItemText(row, 8)));
    return out;
  }

  struct LoginSink : iTradeLoginNotify
  {
    std::vector<std::string> failures;
    int done = 0;
    void OnLoginDone() override { ++done; }
    void OnLoginReset() override {}
    void OnLoginFailed(CString& text) override { failures.push_back(Text8(text)); }
    void OnStatusText(CString&) override {}
  };

  CTempFolder folder{"qlnx_trade_page"};
  std::unique_ptr<CMarketSim> sim;
  CTradeServer* server = nullptr;
  std::string keyText;
  bool initialPassword = false;
  CString loginPassword = L"demo123";
  int restarts = 0;
  UINT menuChoice = 0;
  CWnd parent;
  std::unique_ptr<CTradeContainerWnd> container;
  LoginSink sink;
  CDlgTradeBid* form = nullptr;
  CDlgTradeQuery* query = nullptr;
};

TEST_F(TradePageLiveTest, TheLoginsRepliesFillThePages)
{
  LogIn();
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(query->IsWindowVisible());
  // The demo account's two positions, its fund row, no orders or deals yet.
  CGridCtrlNormal* positions = query->GetGrid(CDlgTradeQuery::KPagePositions);
  ASSERT_EQ(positions->GetRowCount(), 3);
  EXPECT_EQ(Text8(positions->GetItemText(1, 0)), "00005");
  EXPECT_EQ(Text8(positions->GetItemText(2, 0)), "00700");
  EXPECT_EQ(Text8(positions->GetItemText(2, 5)), "1000");
  EXPECT_EQ(query->GetGrid(CDlgTradeQuery::KPageEntrusts)->GetRowCount(), 1);
  EXPECT_EQ(query->GetGrid(CDlgTradeQuery::KPageDeals)->GetRowCount(), 1);
  EXPECT_EQ(Text8(query->GetGrid(CDlgTradeQuery::KPageFundInfo)->GetItemText(1, 0)), "港币");
  EXPECT_EQ(Text8(query->GetGrid(CDlgTradeQuery::KPageAccount)->GetItemText(0, 1)), "880001  ");
  EXPECT_EQ(Text8(query->GetGrid(CDlgTradeQuery::KPageAccount)->GetItemText(1, 1)), "1000000.000  ");
  EXPECT_TRUE(boxes.empty());
}

// Orders through the form and their life on the 买卖 page: filled at once, in parts over a round, refused,
// rejected off the grid, cancelled and modified at the next round.
TEST_F(TradePageLiveTest, OrdersAndTheirLivesOnTheOrderPage)
{
  LogIn();
  // At the ask: filled whole; the box names the order number.
  Buy(L"", L"500");
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(Text8(boxes.back().text).find("指令#: 1"), std::string::npos) << Text8(boxes.back().text);
  EXPECT_EQ(OrderStatuses(), (std::vector<std::string>{"已成"}));
  EXPECT_TRUE(PumpFor([&] { return query->GetGrid(CDlgTradeQuery::KPageDeals)->GetRowCount() == 2; }));

  // Above the gateway's part size: a part now, the rest at the next round.
  Buy(L"25.00", L"1500");
  EXPECT_EQ(OrderStatuses(), (std::vector<std::string>{"已成", "部成"}));
  RoundAndRefresh();
  EXPECT_EQ(OrderStatuses(), (std::vector<std::string>{"已成", "已成"}));

  // Beyond the cash: refused, not listed.
  Buy(L"25.00", L"100000");
  EXPECT_EQ(Text8(boxes.back().text).rfind("下单失败: 可用资金不足", 0), 0u) << Text8(boxes.back().text);
  EXPECT_EQ(OrderStatuses().size(), 2u);

  // Off the Hong Kong grid (0.05 between 20 and 100): the form sends it as typed; the gateway takes it and
  // rejects it at its next round, which the refreshed list shows.
  Buy(L"25.01", L"100");
  EXPECT_EQ(OrderStatuses().back(), "已报");
  const size_t shown = boxes.size();
  RoundAndRefresh();
  EXPECT_EQ(OrderStatuses().back(), "废单");
  EXPECT_EQ(boxes.size(), shown);

  // Below the market: waits; cancelled from the list, 已报待撤 until the round.
  Buy(L"24.00", L"100");
  EXPECT_EQ(OrderStatuses().back(), "已报");
  query->SelectPage(CDlgTradeQuery::KPageEntrusts);
  CGridCtrlNormal* orders = query->GetGrid(CDlgTradeQuery::KPageEntrusts);
  const int last = orders->GetRowCount() - 1;
  orders->SetSelectedRange(last, 0, last, orders->GetColumnCount() - 1);
  const size_t before = boxes.size();
  menuChoice = CDlgTradeQuery::KCmdCancel;
  query->OnGridRightClick(CDlgTradeQuery::KPageEntrusts);
  ASSERT_TRUE(PumpFor([&] { return boxes.size() >= before + 2; }));  // the question, the reply
  EXPECT_EQ(Text8(boxes.back().text).rfind("删除买卖受理: 成功.", 0), 0u) << Text8(boxes.back().text);
  WaitForLists();
  EXPECT_EQ(OrderStatuses().back(), "已报待撤");
  RoundAndRefresh();
  EXPECT_EQ(OrderStatuses().back(), "已撤");

  // Another waiting order, modified in the 改单 window to 24.50: applied at the next round.
  Buy(L"24.00", L"100");
  const int modified = orders->GetRowCount() - 1;
  orders->SetSelectedRange(modified, 0, modified, orders->GetColumnCount() - 1);
  onModal = [&](CDialog& dialog) -> INT_PTR {
    CDlgTradeBid* bid = static_cast<CDlgTradeBidModel&>(dialog).GetBidDialog();
    bid->PriceEdit().SetWindowText(L"24.50");
    bid->QuantityEdit().SetWindowText(L"100");
    const size_t shown = boxes.size();
    bid->OnBuy();
    PumpFor([&] { return boxes.size() > shown; });
    return IDOK;
  };
  query->OnGridDoubleClick(CDlgTradeQuery::KPageEntrusts);
  EXPECT_EQ(Text8(boxes.back().text).rfind("改单已受理", 0), 0u) << Text8(boxes.back().text);
  RoundAndRefresh();
  EXPECT_EQ(Text8(orders->GetItemText(modified, 7)), "24.500");
  EXPECT_EQ(OrderStatuses().back(), "已报");
  // Every order the form sent is in the gateway's book once.
  EXPECT_EQ(server->OrdersOf("demo").size(), 5u);  // the one refused for the cash never was
}

// A lost reply: the libraries answer the order with a time-out once their clock passed it; the form says
// the outcome is unknown and asks for the order list, which shows the order once.
TEST_F(TradePageLiveTest, ALostReplyIsAnUnknownOutcomeAndTheOrderIsListedOnce)
{
  LogIn();
  std::atomic<int64_t> clockMs{1000000};
  container->SetClock(ManualClock, &clockMs);
  server->InjectFault(ESF_NoReply, 0, 301);
  form->SetMerch(Merch(2002, L"00700"));
  form->QuantityEdit().SetWindowText(L"100");
  form->OnBuy();
  ASSERT_EQ(form->IsBusy(), 1);
  ASSERT_TRUE(PumpFor([&] { return server->OrdersOf("demo").size() == 1; }));
  const size_t before = boxes.size();
  clockMs += 3600 * 1000;
  EXPECT_EQ(container->CheckTimeouts(), 1);
  ASSERT_TRUE(PumpFor([&] { return boxes.size() > before; }));
  WaitForLists();
  ASSERT_EQ(boxes.size(), before + 1);
  EXPECT_EQ(Text8(boxes.back().text).rfind("服务器应答超时，下单结果未知！", 0), 0u) << Text8(boxes.back().text);
  EXPECT_EQ(form->IsBusy(), 0);
  EXPECT_EQ(OrderStatuses(), (std::vector<std::string>{"已成"}));
  EXPECT_TRUE(container->IsLoggedIn());
}

// The gateway acts and drops the connection before replying: one unknown box for the order, the restart
// asked for, and after a new login on the same container the order is listed once, the book holding one.
TEST_F(TradePageLiveTest, AConnectionDroppedAfterTheOrderLosesNothingAndDuplicatesNothing)
{
  LogIn();
  server->InjectFault(ESF_DropAfter, 0, 301);
  form->SetMerch(Merch(2002, L"00700"));
  form->QuantityEdit().SetWindowText(L"100");
  form->OnBuy();
  ASSERT_TRUE(PumpFor([&] {
    return restarts > 0 && !container->IsLoggedIn() && container->GetQueuedEventCount() == 0 && form->IsBusy() == 0;
  }));
  int unknown = 0;
  for (const tradeform::ShownBox& box : boxes)
    unknown += Text8(box.text).find("下单结果未知") != std::string::npos ? 1 : 0;
  EXPECT_EQ(unknown, 1);
  EXPECT_EQ(form->IsBusy(), 0);

  server->InjectFault(ESF_None);
  LogIn();
  EXPECT_EQ(OrderStatuses(), (std::vector<std::string>{"已成"}));
  EXPECT_EQ(server->OrdersOf("demo").size(), 1u);
}

class TradePageInitialPasswordTest : public TradePageLiveTest
{
public:
  TradePageInitialPasswordTest() { initialPassword = true; }
};

// An initial password: the warning brings up the password page; the change is sent, kept in trade.json
// and in the authentication account, the program is asked to restart, and the new password logs in.
TEST_F(TradePageInitialPasswordTest, TheWarningTheChangeAndTheNextLogin)
{
  LogIn();
  EXPECT_EQ(container->MustChangePassword(), 1);
  container->WarnInitialPassword();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Text8(boxes.back().text), "为保证正常交易，请修改初始密码!");
  EXPECT_EQ(query->GetCurrentPage(), (int)CDlgTradeQuery::KPagePassword);
  EXPECT_TRUE(query->OldPasswordEdit().IsWindowVisible());

  query->OldPasswordEdit().SetWindowText(L"demo123");
  query->NewPasswordEdit().SetWindowText(L"新密码9");
  query->ConfirmPasswordEdit().SetWindowText(L"新密码9");
  query->OnChangePassword();
  ASSERT_TRUE(PumpFor([&] { return restarts > 0; }));
  EXPECT_EQ(Text8(boxes.back().text), "修改密码成功，请重新登录!");
  EXPECT_FALSE(container->IsLoggedIn());

  CTradeConfig stored;
  std::string error;
  ASSERT_TRUE(stored.Load(sim->DataPath("trade.json"), error)) << error;
  EXPECT_EQ(stored.Accounts[0].Password, "新密码9");
  EXPECT_FALSE(stored.Accounts[0].InitialPassword);
  CAuthConfig auth;
  ASSERT_TRUE(auth.Load(sim->DataPath("auth.json"), error)) << error;
  ASSERT_NE(auth.FindAccount("demo"), nullptr);
  EXPECT_EQ(auth.FindAccount("demo")->Password, "新密码9");

  LogIn(L"新密码9");
  EXPECT_EQ(container->MustChangePassword(), 0);
}

}  // namespace
