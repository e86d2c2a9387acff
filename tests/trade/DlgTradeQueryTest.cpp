// The query window of the trading page: its pages, lists, queries, menus, commands and password page,
// against a recording trade container.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "controls/DlgStatic.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormal.h"
#include "platform/gui/Menu.h"
#include "tests/common/TestImages.h"
#include "tests/trade/TradeFormFixture.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/DlgTradeQuery.h"

using tradeform::ShownBox;

namespace {

// Converting to UTF-8 lets the expectations below be plain string literals, and a failing check
// prints readable text.
std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// One pop-up menu as the hook saw it.
struct ShownMenu
{
  std::vector<std::string> items;
  // A position and not a command id, because the hook asks the menu for its default by position;
  // -1 until the hook has filled it in.
  int defaultPosition = -1;
};

// SetUp installs the hooks and fills the rows of trade but creates no window, so a test calls Open
// first and then ReplyAll when it needs filled lists. Messages are sent, not posted, so their
// effects can be checked on the next line.
class DlgTradeQueryTest : public tradeform::TradeFormTest
{
protected:
  void SetUp() override
  {
    // The base class goes first: the hooks are then read back and only GetLoginPassword is
    // replaced, which keeps the others as they were.
    TradeFormTest::SetUp();
    T_TradeHostHooks hooks = GetTradeHostHooks();
    // Returning false stands for a program without a document; the password argument is then left
    // untouched.
    hooks.GetLoginPassword = [this](CString& password) {
      if (!hasDocument)
        return false;
      password = loginPassword;
      return true;
    };
    SetTradeHostHooks(hooks);
    // The hook takes the place of the user: it copies what the menu offers and answers at once
    // with menuChoice, so a right click and the command picked from its menu are over when Notify
    // returns. A menuChoice of 0 is a menu closed without a choice.
    platform::SetPopupMenuHook([this](const CMenu& menu, int, int) -> UINT {
      ShownMenu shown;
      for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      {
        CString text;
        menu.GetMenuString((UINT)i, text, MF_BYPOSITION);
        shown.items.push_back(Utf8(text));
      }
      // TRUE asks for the default item by its position, so the first item gives 0 whatever its
      // command id is.
      shown.defaultPosition = (int)menu.GetMenuDefaultItem(TRUE, 0);
      menus.push_back(shown);
      return menuChoice;
    });
    FillRows();
  }

  void TearDown() override
  {
    // The hook captures this test object, so it must not outlive it. The window is destroyed next,
    // before the base class tears down what the window works with.
    platform::SetPopupMenuHook(nullptr);
    query.reset();
    TradeFormTest::TearDown();
  }

  // Has to stay a void function: a failing ASSERT_TRUE returns from here without a value. The
  // trade interface is set before Create, so the window has it from the start.
  void Open(int width = 640, int height = 240)
  {
    query = std::make_unique<CDlgTradeQuery>();
    query->SetTradeBid(&trade);
    ASSERT_TRUE(query->Create(CDlgTradeQuery::IDD, nullptr));
    query->MoveWindow(0, 0, width, height);
    query->ShowWindow(SW_SHOW);
  }

  // The container's replies: its stored rows replaced, then the sinks told.
  void ReplyAll()
  {
    // All zero, so the status reports no error.
    T_OrdrixRspStatus ok{};
    // Walks a copy of the sink list, so a sink that registers or unregisters itself while it is
    // being called cannot upset the loop.
    for (iTradeBidNotify* n : std::vector<iTradeBidNotify*>(trade.notifies))
    {
      // No row is passed along, so what the lists show has to come from the row vectors of trade.
      // A test changes those vectors and calls ReplyAll again to play a new reply.
      n->OnRspQueryPositions(&ok, nullptr);
      n->OnRspQueryEntrusts(&ok, nullptr);
      n->OnRspQueryDeals(&ok, nullptr);
      n->OnRspQueryFundInfo(&ok, nullptr);
      n->OnRspQueryFund(&ok, nullptr);
    }
  }

  // Sends the notification a child control would send. The control id goes into both wParam and
  // idFrom, as Windows does it, and the result is the window's own answer.
  LRESULT Notify(int id, UINT code)
  {
    NMHDR header;
    header.idFrom = (UINT_PTR)id;
    header.code = code;
    return query->SendMessage(WM_NOTIFY, (WPARAM)id, (LPARAM)&header);
  }

  // Selects the grid row of stored row i on a page, as a click would, and tells the window.
  void SelectRow(int page, int i)
  {
    CGridCtrlNormal* grid = query->GetGrid(page);
    // Grid row 0 is the header, so stored row i sits at i + 1: SelectRow(2, 0) marks grid row 1 of
    // the deals, the 00700.HK deal. The range spans all columns, as a whole row is selected.
    grid->SetSelectedRange(i + 1, 0, i + 1, grid->GetColumnCount() - 1);
    grid->SetFocusCell(i + 1, 0);
    // The grid ids follow each other in page order, so page 2 notifies as IDC_GRID_FIRST + 2.
    Notify(CDlgTradeQuery::IDC_GRID_FIRST + page, LVN_ITEMCHANGED);
  }

  // The row is the grid's, not the stored one: row 0 is the header on pages 0 to 3, but already
  // the first line of values on page 4, which has no header.
  CString Cell(int page, int row, int col) { return query->GetGrid(page)->GetItemText(row, col); }

  // The rows are picked so that each brings a case the tests look for: codes with and without a
  // market suffix, buys and sells, zero prices and amounts, and codes missing from the text
  // tables. Several tests use these numbers, so a change here shows up in more than one of them.
  void FillRows()
  {
    T_OrdrixPositionRow p[3];
    // Fields not assigned below keep the values the init function gives them.
    for (T_OrdrixPositionRow& row : p)
      InitPositionRow(row);
    CopyField(p[0].stock_code, "00005.HK");
    CopyField(p[0].position_str, "K.00005");
    p[0].current_amount = 1000;
    p[0].enable_amount = 800;
    p[0].cost_price = 50.5;
    p[0].last_price = 52.25;
    p[0].income_balance = 1750;
    p[0].market_value = 52250;
    // The sellable amount is left unset and is listed as 0. The double-click test needs this row
    // as the position that cannot be closed.
    CopyField(p[1].stock_code, "00700");
    CopyField(p[1].position_str, "K.00700");
    p[1].current_amount = 200;
    CopyField(p[2].stock_code, "00011");
    // The paging text of the last row is the one that counts: the next positions query carries
    // K.00011.
    CopyField(p[2].position_str, "K.00011");
    p[2].current_amount = 100;
    p[2].enable_amount = 100;
    trade.positionRows.assign(p, p + 3);

    T_OrdrixEntrustRow e[3];
    for (T_OrdrixEntrustRow& row : e)
      InitEntrustRow(row);
    CopyField(e[0].stock_code, "00700.HK");
    CopyField(e[0].entrust_no, "12");
    CopyField(e[0].entrust_bs, "B");
    CopyField(e[0].entrust_status, "2");
    CopyField(e[0].position_str, "00000012");
    e[0].entrust_amount = 500;
    e[0].entrust_price = 350.2;
    // A time is one number of the form HHMMSS without its leading zero: 93005 is 09:30:05.
    e[0].entrust_time = 93005;
    // The filled sell: 500 ordered and 500 dealt. Its price is not set, which the list shows as a
    // dash and not as 0.000.
    CopyField(e[1].stock_code, "00005");
    CopyField(e[1].entrust_no, "13");
    CopyField(e[1].entrust_bs, "S");
    CopyField(e[1].entrust_status, "8");
    CopyField(e[1].position_str, "00000013");
    e[1].entrust_amount = 500;
    e[1].business_amount = 500;
    CopyField(e[2].stock_code, "00011");
    CopyField(e[2].entrust_no, "14");
    CopyField(e[2].entrust_bs, "B");
    // Not in the table of statuses, so the list has to show the code itself.
    CopyField(e[2].entrust_status, "Z");
    CopyField(e[2].position_str, "00000014");
    trade.entrustRows.assign(e, e + 3);

    T_OrdrixDealRow d[3];
    // Zeroing makes every text field an empty string and every number 0, so the fields not set
    // below are the empty cases.
    std::memset(d, 0, sizeof(d));
    CopyField(d[0].stock_code, "00700.HK");
    CopyField(d[0].business_no, "501");
    CopyField(d[0].entrust_no, "12");
    CopyField(d[0].entrust_bs, "B");
    CopyField(d[0].position_str, "00000501");
    // The fraction is there to show that the list cuts the amount instead of rounding it: 1500.7
    // becomes 1500, not 1501.
    d[0].business_amount = 1500.7;
    d[0].business_time = 93005;
    CopyField(d[1].stock_code, "00005");
    CopyField(d[1].business_no, "502");
    CopyField(d[1].entrust_bs, "S");
    CopyField(d[1].position_str, "00000502");
    d[1].business_price = 52.3;
    d[1].business_amount = 500;
    CopyField(d[2].stock_code, "00011");
    CopyField(d[2].business_no, "503");
    CopyField(d[2].entrust_bs, "S");
    CopyField(d[2].position_str, "00000503");
    trade.dealRows.assign(d, d + 3);

    T_OrdrixFundInfoRow f[3];
    std::memset(f, 0, sizeof(f));
    CopyField(f[0].money_type, "2");
    f[0].enable_balance = 1000000.5;
    f[0].asset = 2000000;
    CopyField(f[1].money_type, "C");
    CopyField(f[2].money_type, "港");
    trade.fundInfoRows.assign(f, f + 3);

    T_OrdrixFundRow fund;
    std::memset(&fund, 0, sizeof(fund));
    // Nine different values, so two summary cells that were swapped could not pass unnoticed.
    fund.max_exposure = 1;
    fund.enable_balance = 2;
    fund.tradeday_balance = 3;
    fund.fetch_balance = 4;
    fund.transfer_balance = 5;
    fund.cash_on_hold = 6;
    fund.credit_line = 7;
    fund.market_value = 8;
    fund.total_asset = 9.5;
    trade.fundRows.assign(1, fund);
    // The Chinese characters make the account prove the conversion both ways: from UTF-8 into the
    // label, and back into the requests.
    CopyField(trade.login.fund_account, "资金880001");
    CopyField(trade.login.client_id, "C01");
  }

  // Null until Open has run; TearDown releases it.
  std::unique_ptr<CDlgTradeQuery> query;
  std::vector<ShownMenu> menus;
  UINT menuChoice = 0;
  // The old password typed on the password page is compared with this one, upper and lower case
  // included.
  CString loginPassword = L"Demo123";
  bool hasDocument = true;
};

TEST_F(DlgTradeQueryTest, ListsShowTheStoredRowsInTheirFormats)
{
  Open();
  ReplyAll();
  // Rows and columns are those of the grid, so on pages 0 to 3 row 1 is the first stored row.
  const struct
  {
    int page, row, col;
    const char* text;
  } cases[] = {
      {0, 1, 0, "00005.HK"}, {0, 1, 1, "52.250"}, {0, 1, 2, "50.500"}, {0, 1, 3, "1750.000"}, {0, 1, 4, "52250.000"},
      {0, 1, 5, "1000"}, {0, 1, 6, "800"}, {0, 2, 6, "0"},
      // Orders: a buy, a filled sell without a price, one with no amount and an unknown status.
      {1, 1, 0, "00700.HK"}, {1, 1, 1, "12"}, {1, 1, 2, "买入"}, {1, 1, 3, "09:30:05"}, {1, 1, 4, "500"},
      {1, 1, 5, ""}, {1, 1, 6, ""}, {1, 1, 7, "350.200"}, {1, 1, 8, "已报"},
      {1, 2, 2, "沽出"}, {1, 2, 3, "00:00:00"}, {1, 2, 4, ""}, {1, 2, 5, "500"}, {1, 2, 6, "500"}, {1, 2, 7, "-"},
      {1, 2, 8, "已成"}, {1, 3, 4, ""}, {1, 3, 5, ""}, {1, 3, 8, "Z"},
      // Deals: a price of 0 is an empty cell, 1500.7 shares show 1500.
      {2, 1, 0, "00700.HK"}, {2, 1, 1, "501"}, {2, 1, 2, "12"}, {2, 1, 3, "09:30:05"}, {2, 1, 4, "买入"},
      {2, 1, 5, ""}, {2, 1, 6, "1500"}, {2, 2, 4, "沽出"}, {2, 2, 5, "52.300"}, {2, 2, 6, "500"}, {2, 3, 6, ""},
      // Funds: the currency by its code, a non-ASCII code read as UTF-8 and shown as it stands.
      {3, 1, 0, "港币"}, {3, 1, 1, "1000000.500"}, {3, 1, 5, "2000000.000"}, {3, 2, 0, "新西兰"}, {3, 3, 0, "港"},
      // The account summary: labels and the ten values with their two blanks.
      {4, 0, 0, "资金帐号"}, {4, 0, 1, "资金880001  "}, {4, 0, 2, "信用额度"}, {4, 0, 3, "1.000  "}, {4, 1, 1, "2.000  "},
      {4, 1, 3, "3.000  "}, {4, 2, 1, "4.000  "}, {4, 2, 3, "5.000  "}, {4, 3, 0, "交易冻结金额"}, {4, 3, 1, "6.000  "},
      {4, 3, 3, "7.000  "}, {4, 4, 1, "8.000  "}, {4, 4, 2, "资产总额"}, {4, 4, 3, "9.500  "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(Cell(c.page, c.row, c.col)), c.text) << c.page << "," << c.row << "," << c.col;
  // The header and three stored rows.
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(query->GetGrid(page)->GetRowCount(), 4) << page;
  EXPECT_EQ(query->GetGrid(4)->GetRowCount(), 5);
  CString account;
  query->AccountLabel()->GetWindowText(account);
  EXPECT_EQ(Utf8(account), "资金880001");

  // Row colours: buys blue, sells red, the 状态 cell keeping its own; the position code in the page colour.
  CGridCtrlNormal* orders = query->GetGrid(1);
  // A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is blue and
  // 0x0000FF is red. Columns 0 to 7 take the colour of the side; column 8 is the status.
  for (int col = 0; col < 8; ++col)
  {
    EXPECT_EQ(orders->GetItemFgColour(1, col), (COLORREF)0xFF0000) << col;
    EXPECT_EQ(orders->GetItemFgColour(2, col), (COLORREF)0x0000FF) << col;
  }
  EXPECT_NE(orders->GetItemFgColour(1, 8), (COLORREF)0xFF0000);
  EXPECT_NE(orders->GetItemFgColour(2, 8), (COLORREF)0x0000FF);
  EXPECT_EQ(query->GetGrid(2)->GetItemFgColour(2, 3), (COLORREF)0x0000FF);
  EXPECT_EQ(query->GetGrid(0)->GetItemFgColour(1, 0), (COLORREF)0x008000);
  // One header colour per page, again with blue in the high byte: green, dark blue, dark red and
  // purple.
  const COLORREF headers[] = {0x008000, 0x800000, 0x000080, 0x800080};
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(query->GetGrid(page)->GetItemFgColour(0, 1), headers[page]) << page;

  // Paging texts are the last row's.
  EXPECT_STREQ(trade.GetPositionsPositionStr(), "K.00011");
  EXPECT_STREQ(trade.GetEntrustsPositionStr(), "00000014");
  EXPECT_STREQ(trade.GetDealsPositionStr(), "00000503");

  // An empty deal reply leaves the header and the paging text; a fund reply without rows keeps the summary.
  trade.dealRows.clear();
  // Both vectors are emptied before one more round of replies, and the two lists react
  // differently: the deals shrink to their header, while the summary keeps 9.500 from the first
  // round.
  trade.fundRows.clear();
  ReplyAll();
  EXPECT_EQ(query->GetGrid(2)->GetRowCount(), 1);
  EXPECT_STREQ(trade.GetDealsPositionStr(), "00000503");
  EXPECT_EQ(Utf8(Cell(4, 4, 3)), "9.500  ");
}

TEST_F(DlgTradeQueryTest, StatusCurrencyAndTimeTexts)
{
  // The last three are not in the table and come back unchanged. The text 22 shows that the whole
  // code is compared, since matching its first character alone would give 已报.
  const char* statuses[][2] = {{"0", "未报"}, {"1", "待报"}, {"2", "已报"}, {"3", "已报待撤"}, {"4", "部成待撤"},
                               {"5", "部撤"}, {"6", "已撤"}, {"7", "部成"}, {"8", "已成"}, {"9", "废单"},
                               {"A", "Wait for Modify"}, {"B", "Unregistered"}, {"C", "Registering"},
                               {"D", "Revoke Cancel"}, {"E", "Wait for Modify"}, {"F", "Reject"},
                               {"G", "Cancelled[Pre-Order]"}, {"H", "Wait for Review"}, {"J", "Review Fail"},
                               {"W", "Wait for Confirming"}, {"X", "Pre Filled"}, {"Z", "Z"}, {"", ""}, {"22", "22"}};
  for (const auto& s : statuses)
    EXPECT_EQ(Utf8(CDlgTradeQuery::GetEntrustStatusText(CString(platform::Utf8ToWide(s[0]).c_str()))), s[1]) << s[0];
  const char* currencies[][2] = {{"0", "人民币"}, {"1", "美元"}, {"2", "港币"}, {"3", "澳元"}, {"4", "加元"},
                                 {"5", "瑞郎"}, {"6", "欧元"}, {"7", "英镑"}, {"8", "印尼卢比"}, {"9", "日元"},
                                 {"A", "南朝鲜元"}, {"B", "马来西亚林吉特"}, {"C", "新西兰"}, {"D", "菲律宾比索"},
                                 {"E", "新加坡元"}, {"F", "泰国铢"}, {"G", "新台币"}, {"H", "H"}};
  for (const auto& c : currencies)
    EXPECT_EQ(Utf8(CDlgTradeQuery::GetMoneyTypeText(CString(platform::Utf8ToWide(c[0]).c_str()))), c[1]) << c[0];
  // Each pair of digits is padded with zeros, so 5 is five seconds past midnight and not five
  // hours.
  const std::pair<int, const char*> times[] = {{93005, "09:30:05"}, {0, "00:00:00"}, {235959, "23:59:59"}, {5, "00:00:05"}};
  for (const auto& [value, text] : times)
    EXPECT_EQ(Utf8(CDlgTradeQuery::FormatTimeHHMMSS(value)), text) << value;
}

// Each page's query on a tab switch and on 刷新, with the paging texts of the last fill; none for the first
// page when the window opens, for the password page, or for the initial-password warning's switch.
TEST_F(DlgTradeQueryTest, TabSwitchesAndRefreshSendThePagesQuery)
{
  Open();
  EXPECT_TRUE(trade.functions.empty());
  ReplyAll();
  // A function of 0 means that no query is expected. The password page comes last, and the
  // requests checked after the loop are the latest of each kind.
  const struct
  {
    int page;
    int function;
  } cases[] = {{1, 501}, {2, 502}, {3, 402}, {4, 401}, {0, 504}, {5, 0}};
  for (const auto& c : cases)
  {
    trade.functions.clear();
    // SetCurSel moves the tab without sending TCN_SELCHANGE, so the notification is sent by hand
    // after it.
    query->TabCtrl().SetCurSel(c.page);
    EXPECT_EQ(Notify(CDlgTradeQuery::IDC_TAB, TCN_SELCHANGE), 1) << c.page;
    EXPECT_EQ(trade.functions, c.function ? std::vector<int>{c.function} : std::vector<int>{}) << c.page;
    // The password page has no grid to right-click, so it has no refresh either.
    if (c.page == 5)
      continue;
    // Cleared between the two actions, so that the refresh is seen to send one query of its own
    // and not the one left by the tab switch.
    trade.functions.clear();
    menuChoice = CDlgTradeQuery::KCmdRefresh;
    Notify(CDlgTradeQuery::IDC_GRID_FIRST + c.page, NM_RCLICK);
    EXPECT_EQ(trade.functions, std::vector<int>{c.function}) << c.page;
  }
  // The queries below exist because the loop sent them, but back() on an empty vector is
  // undefined, hence the check first.
  ASSERT_FALSE(trade.positionQueries.empty());
  const T_OrdrixQueryPositionsReq& p = trade.positionQueries.back();
  EXPECT_STREQ(p.fund_account, "资金880001");
  EXPECT_STREQ(p.branch_no, "1");
  // Comes from the last row of the filled list, not from the selected row or the first one.
  EXPECT_STREQ(p.position_str, "K.00011");
  EXPECT_STREQ(p.language_type, "1");
  EXPECT_STREQ(p.query_direction, "0");
  EXPECT_STREQ(p.query_mode, "0");
  EXPECT_EQ(p.request_num, 0);
  const T_OrdrixQueryEntrustsReq& e = trade.entrustQueries.back();
  EXPECT_STREQ(e.position_str, "00000014");
  EXPECT_STREQ(e.query_direction, "0");
  EXPECT_STREQ(e.language_type, "1");
  const T_OrdrixQueryDealsReq& d = trade.dealQueries.back();
  EXPECT_STREQ(d.position_str, "00000503");
  EXPECT_STREQ(d.client_id, "C01");
  EXPECT_STREQ(d.query_mode, "0");
  EXPECT_STREQ(trade.fundInfoQueries.back().language_type, "1");
  EXPECT_STREQ(trade.fundInfoQueries.back().fund_account, "资金880001");
  EXPECT_STREQ(trade.fundQueries.back().money_type, "2");
  EXPECT_STREQ(trade.fundQueries.back().exchange_type, "");

  trade.functions.clear();
  query->TabCtrl().SetCurSel(1);
  // Makes page 1 current without a query, so the warning really has to switch pages, and a query
  // sent by that switch would stand out in the cleared list.
  query->ShowPage(false);
  query->OnInitialPasswordWarning();
  EXPECT_EQ(query->GetCurrentPage(), (int)CDlgTradeQuery::KPagePassword);
  EXPECT_TRUE(trade.functions.empty());
}

TEST_F(DlgTradeQueryTest, MenusPerPageWithTheFirstItemAsDefault)
{
  // No replies are played: the menus have to appear over empty lists too. menuChoice stays 0, so
  // no command runs after them.
  Open();
  const std::vector<std::vector<std::string>> expected = {
      {"平仓", "开仓", "刷新"}, {"改单", "撤单", "刷新"}, {"开仓", "刷新"}, {"刷新"}, {"刷新"}};
  // Five pages and not six, because the password page has no list.
  for (int page = 0; page < 5; ++page)
  {
    menus.clear();
    EXPECT_EQ(Notify(CDlgTradeQuery::IDC_GRID_FIRST + page, NM_RCLICK), 1);
    ASSERT_EQ(menus.size(), 1u) << page;
    EXPECT_EQ(menus[0].items, expected[page]) << page;
    EXPECT_EQ(menus[0].defaultPosition, 0) << page;
  }
  // Without a trade interface there is no menu.
  query->SetTradeBid(nullptr);
  menus.clear();
  Notify(CDlgTradeQuery::IDC_GRID_FIRST, NM_RCLICK);
  EXPECT_TRUE(menus.empty());
}

TEST_F(DlgTradeQueryTest, CancelAsksSendsAndShowsEachRepliesOwnSummary)
{
  Open();
  ReplyAll();
  query->SelectPage(CDlgTradeQuery::KPageEntrusts);

  // Answered No: nothing sent.
  boxAnswer = IDNO;
  SelectRow(1, 0);
  menuChoice = CDlgTradeQuery::KCmdCancel;
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, CString(L"确认"));
  EXPECT_EQ(boxes[0].type, (UINT)(MB_ICONQUESTION | MB_YESNO));
  // A search backwards from position 0 can match only at the very start, so this tests what the
  // text begins with. The same form is used for the other boxes.
  EXPECT_EQ(Utf8(boxes[0].text).rfind("请求确认:\r\n", 0), 0u);
  // The whole text is compared, blanks after the code included, since the code is padded to a
  // fixed width.
  EXPECT_EQ(Utf8(boxes[0].text), "请求确认:\r\n代号: 00700.HK             \r\n买卖指示: 12\r\n指令: 买入\r\n价格: 350.200\r\n数量: 500\r\n");
  EXPECT_TRUE(trade.cancels.empty());

  // Yes on two orders before either reply: both remembered, each reply shows its own order.
  boxAnswer = IDYES;
  boxes.clear();
  // The first order is still selected from the refused attempt, so this right click asks about the
  // same order again.
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  SelectRow(1, 1);
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  ASSERT_EQ(trade.cancels.size(), 2u);
  const T_OrdrixCancelEntrustReq& first = trade.cancels[0];
  // The request carries the bare code: the list shows 00700.HK, and the suffix is dropped before
  // sending.
  EXPECT_STREQ(first.stock_code, "00700");
  EXPECT_STREQ(first.cancel_type, "0");
  EXPECT_STREQ(first.entrust_no, "12");
  EXPECT_STREQ(first.entrust_no_first, "12");
  EXPECT_STREQ(first.batch_flag, "0");
  EXPECT_STREQ(first.stock_type, "0");
  EXPECT_STREQ(first.entrust_bs, "B");
  EXPECT_STREQ(first.exchange_type, "K");
  EXPECT_STREQ(first.fund_account, "资金880001");
  EXPECT_STREQ(first.language_type, "1");
  EXPECT_DOUBLE_EQ(first.entrust_amount, 500);
  EXPECT_DOUBLE_EQ(first.entrust_price, 350.2);
  EXPECT_EQ(query->PendingCancelCount(), 2);
  // Requests are numbered one after the other and trade.sequence is the latest number, so the
  // first cancel has the number just before it.
  const int firstSequence = trade.sequence - 1;
  const int secondSequence = trade.sequence;

  boxes.clear();
  // The replies arrive in the reverse order on purpose: pairing them by arrival would show 00700
  // in the refusal, while pairing by sequence number shows 00005.
  trade.ReplyModify(secondSequence, -1, nullptr, -8, "委托不可撤");
  trade.ReplyModify(firstSequence, 0, "撤单已受理");
  trade.ReplyModify(firstSequence, 0, "again");  // no longer pending
  trade.ReplyModify(999, 0, "not ours");
  // Four replies but two boxes: the repeated one was already taken off the pending list, and 999
  // was never on it.
  ASSERT_EQ(boxes.size(), 2u);
  const std::string refused = Utf8(boxes[0].text);
  EXPECT_EQ(refused.rfind("删除买卖受理: 失败！\r\n", 0), 0u) << refused;
  EXPECT_NE(refused.find("00005"), std::string::npos);
  EXPECT_NE(refused.find("委托不可撤"), std::string::npos);
  const std::string accepted = Utf8(boxes[1].text);
  EXPECT_EQ(accepted.rfind("删除买卖受理: 成功.\r\n", 0), 0u) << accepted;
  EXPECT_NE(accepted.find("00700"), std::string::npos);
  EXPECT_NE(accepted.find("返回信息: 撤单已受理"), std::string::npos);
  EXPECT_EQ(boxes[1].caption, CString(L"提示"));
  EXPECT_EQ(query->PendingCancelCount(), 0);
}

// A cancel the libraries answered themselves has an unknown outcome: one box saying so, and the order
// list asked for again; the end of the session forgets what is pending, so a reply of the next session
// with the same number shows nothing.
TEST_F(DlgTradeQueryTest, CancelOutcomesTheLibrariesGive)
{
  Open();
  ReplyAll();
  query->SelectPage(CDlgTradeQuery::KPageEntrusts);
  SelectRow(1, 0);
  boxAnswer = IDYES;
  menuChoice = CDlgTradeQuery::KCmdCancel;
  const struct
  {
    int errorNo;
    const char* text;
  } unknown[] = {{kOrdrixErrorTimeout, "删除买卖受理: 结果未知！\r\n"}, {kOrdrixErrorDisconnected, "删除买卖受理: 结果未知！\r\n"}};
  for (const auto& c : unknown)
  {
    boxes.clear();
    trade.entrustQueries.clear();
    Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
    trade.ReplyModify(trade.sequence, -1, nullptr, c.errorNo, "连接已断开");
    // The first box is the question and the second the outcome.
    ASSERT_EQ(boxes.size(), 2u) << c.errorNo;
    EXPECT_EQ(Utf8(boxes[1].text).rfind(c.text, 0), 0u) << Utf8(boxes[1].text);
    // The order may have been cancelled all the same, so the text must not speak of a failure.
    EXPECT_EQ(Utf8(boxes[1].text).find("失败"), std::string::npos);
    EXPECT_EQ(trade.entrustQueries.size(), 1u);
  }

  boxes.clear();
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  const int sequence = trade.sequence;
  // The new state comes first and the old one second: from logged in to none.
  trade.State(ETSNone, ETSLoggedIn);
  EXPECT_EQ(query->PendingCancelCount(), 0);
  trade.ReplyModify(sequence, 0, "next session");
  EXPECT_EQ(boxes.size(), 1u);  // the question only

  // A cancel the library cannot send is reported at once and not remembered.
  boxes.clear();
  // The question is still asked, as the refusal shows only when the request is sent; so there are
  // two boxes here as well.
  trade.refuse = true;
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Utf8(boxes[1].text), "删除买卖失败！");
  EXPECT_EQ(query->PendingCancelCount(), 0);
}

TEST_F(DlgTradeQueryTest, CloseModifyAndOpenFromTheLists)
{
  Open();
  ReplyAll();
  CDlgTradeBid form;
  trade.bidDialog = &form;
  ASSERT_TRUE(form.Create(CDlgTradeBid::IDD, nullptr));
  form.ShowWindow(SW_SHOW);

  std::vector<CString> captions;
  std::vector<std::pair<bool, bool>> buttons;
  // Runs in place of the modal loop and notes the caption and the buttons while the dialog exists.
  // The cast holds only as long as each modal dialog opened in this test is a CDlgTradeBidModel.
  // IDCANCEL closes it without an order.
  onModal = [&](CDialog& dialog) -> INT_PTR {
    auto& model = static_cast<CDlgTradeBidModel&>(dialog);
    CString caption;
    model.GetWindowText(caption);
    captions.push_back(caption);
    CDlgTradeBid* bid = model.GetBidDialog();
    buttons.emplace_back(bid->BuyButton().IsWindowEnabled() != FALSE, bid->SellButton().IsWindowEnabled() != FALSE);
    return IDCANCEL;
  };

  // A position with nothing sellable does nothing; one with 800 shares opens 平仓 with only 沽出.
  SelectRow(0, 1);
  Notify(CDlgTradeQuery::IDC_GRID_FIRST, NM_DBLCLK);
  EXPECT_EQ(modals, 0);
  SelectRow(0, 0);
  Notify(CDlgTradeQuery::IDC_GRID_FIRST, NM_DBLCLK);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0], CString(L"平仓"));
  // The pair is buy, then sell: closing a position leaves only selling enabled.
  EXPECT_EQ(buttons[0], (std::pair<bool, bool>{false, true}));

  // 改单 from the menu and by a double click on an order.
  query->SelectPage(CDlgTradeQuery::KPageEntrusts);
  SelectRow(1, 0);
  menuChoice = CDlgTradeQuery::KCmdModify;
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_RCLICK);
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 1, NM_DBLCLK);
  // One from the position, one from the menu and one from the double click.
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(captions[1], CString(L"改单"));
  EXPECT_EQ(captions[2], CString(L"改单"));

  // Double clicks on the deals and funds do nothing.
  for (int page : {2, 3})
    Notify(CDlgTradeQuery::IDC_GRID_FIRST + page, NM_DBLCLK);
  EXPECT_EQ(captions.size(), 3u);
  // All the dialogs were cancelled, so no order may have gone out.
  EXPECT_TRUE(trade.entrusts.empty());
}

// The form follows the selected row unless locked; 开仓 on a deal puts its merchandise into the form and
// locks it, so a later selection no longer moves it.
TEST_F(DlgTradeQueryTest, TheFormFollowsTheSelectedRowUntilLocked)
{
  Open();
  ReplyAll();
  CDlgTradeBid form;
  trade.bidDialog = &form;
  form.SetTradeBid(&trade);
  ASSERT_TRUE(form.Create(CDlgTradeBid::IDD, nullptr));
  form.ShowWindow(SW_SHOW);

  SelectRow(0, 0);
  // The position is stored as 00005.HK; the form gets the code without its suffix.
  EXPECT_EQ(form.GetMerch(), Merch(2002, L"00005"));
  query->SelectPage(CDlgTradeQuery::KPageDeals);
  SelectRow(2, 2);
  EXPECT_EQ(form.GetMerch(), Merch(2002, L"00011"));
  SelectRow(2, 0);
  menuChoice = CDlgTradeQuery::KCmdOpenPosition;
  Notify(CDlgTradeQuery::IDC_GRID_FIRST + 2, NM_RCLICK);
  EXPECT_EQ(form.GetMerch(), Merch(2002, L"00700"));
  EXPECT_TRUE(form.IsLocked());
  SelectRow(2, 1);
  // The lock holds the form at 00700 while the selection in the list moves on, as the check of the
  // selected code below shows.
  EXPECT_EQ(form.GetMerch(), Merch(2002, L"00700"));
  CString code;
  CString tradingCode;
  EXPECT_TRUE(query->GetSelectedStockCode(code, tradingCode));
  EXPECT_EQ(code, CString(L"00005"));
  query->SelectPage(CDlgTradeQuery::KPageFundInfo);
  // A currency row has no stock. The code still holds 00005 from the call above, so the next check
  // shows that a failed call empties it.
  EXPECT_FALSE(query->GetSelectedStockCode(code, tradingCode));
  EXPECT_TRUE(code.IsEmpty());
}

TEST_F(DlgTradeQueryTest, PasswordPageChecksAndSends)
{
  Open();
  query->SelectPage(CDlgTradeQuery::KPagePassword);
  // Longer than the request can carry: the check below expects the first 31 bytes.
  const std::string longPassword(40, 'x');
  const struct
  {
    const char* name;
    std::string oldText, newText, confirm;
    const char* box;  // null: sent
  } cases[] = {
      {"all empty", "", "", "", "密码不能为空!"},
      {"confirmation empty", "Demo123", "n1", "", "密码不能为空!"},
      {"old differs in case", "demo123", "n1", "n1", "原密码不正确!"},
      {"confirmation differs", "Demo123", "n1", "n2", "两次输入的密码不相同!"},
      {"new equal to old", "Demo123", "Demo123", "Demo123", nullptr},
      {"40 bytes", "Demo123", longPassword, longPassword, nullptr},
  };
  for (const auto& c : cases)
  {
    boxes.clear();
    trade.passwordChanges.clear();
    query->OldPasswordEdit().SetWindowText(CString(platform::Utf8ToWide(c.oldText).c_str()));
    query->NewPasswordEdit().SetWindowText(CString(platform::Utf8ToWide(c.newText).c_str()));
    query->ConfirmPasswordEdit().SetWindowText(CString(platform::Utf8ToWide(c.confirm).c_str()));
    // Sent as the button would send it, so the window's command routing is covered along with the
    // handler.
    query->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTradeQuery::IDC_CHANGE_PASSWORD, BN_CLICKED),
                       (LPARAM)query->ChangePasswordButton().GetSafeHwnd());
    if (c.box)
    {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(Utf8(boxes[0].text), c.box) << c.name;
      EXPECT_TRUE(trade.passwordChanges.empty()) << c.name;
      continue;
    }
    EXPECT_TRUE(boxes.empty()) << c.name;
    ASSERT_EQ(trade.passwordChanges.size(), 1u) << c.name;
    const T_OrdrixChangePasswordReq& req = trade.passwordChanges[0];
    EXPECT_EQ(std::string(req.password), "Demo123") << c.name;
    // A short text such as n1 is unaffected by the cut; the 40 bytes arrive as 31.
    EXPECT_EQ(std::string(req.new_password), c.newText.substr(0, 31)) << c.name;
    EXPECT_STREQ(req.password_type, "2");
    EXPECT_STREQ(req.fund_account, "资金880001");
    EXPECT_STREQ(req.branch_no, "1");
    EXPECT_STREQ(req.language_type, "1");
    // The edits keep their texts: a refused change is corrected, not typed again.
    const std::pair<CEdit*, std::string> kept[] = {{&query->OldPasswordEdit(), c.oldText},
                                                   {&query->NewPasswordEdit(), c.newText},
                                                   {&query->ConfirmPasswordEdit(), c.confirm}};
    for (const auto& [edit, typed] : kept)
    {
      CString text;
      edit->GetWindowText(text);
      EXPECT_EQ(Utf8(text), typed) << c.name;
    }
  }

  // Without the program's document nothing is checked or sent.
  hasDocument = false;
  boxes.clear();
  // The edits still hold the last case's valid texts, so the missing document alone has to keep
  // the page quiet.
  query->OnChangePassword();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DlgTradeQueryTest, LayoutStripsAndPasswordControls)
{
  Open(640, 240);
  // Window rectangles are in screen coordinates; mapped into the query window they can be compared
  // with each other.
  auto rectOf = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    query->ScreenToClient(&r);
    return r;
  };
  CRect tab = rectOf(&query->TabCtrl());
  CRect display(0, 0, tab.Width(), tab.Height());
  // With FALSE, AdjustRect turns the rectangle of the whole tab control into the area below its
  // tabs. It is worked out from the origin here, then moved to where the control stands.
  query->TabCtrl().AdjustRect(FALSE, &display);
  display.OffsetRect(tab.left, tab.top);
  CRect client;
  query->GetClientRect(&client);
  EXPECT_EQ(tab.right, client.right);
  EXPECT_EQ(tab.bottom, client.bottom);
  for (int page = 0; page < 5; ++page)
  {
    const CRect grid = rectOf(query->GetGrid(page));
    const CRect horizontal = rectOf(query->GetBar(page, false));
    const CRect vertical = rectOf(query->GetBar(page, true));
    // The horizontal bar takes the full width and with it the corner at the bottom right; the
    // vertical one ends 18 pixels higher, so the two do not overlap.
    EXPECT_EQ(horizontal, CRect(display.left, display.bottom - 18, display.right, display.bottom)) << page;
    EXPECT_EQ(vertical, CRect(display.right - 18, display.top, display.right, display.bottom - 18)) << page;
    EXPECT_EQ(grid, CRect(display.left, display.top, display.right - 18, display.bottom - 18)) << page;
  }

  // Shown: only the current page's grid and bars; the nine password controls only on their page.
  const UINT passwordIds[] = {4025, 4026, 4027, 4028, 4029, 4030, 4031, 4032, 4033};
  // The password page stands between two list pages, so its controls are seen to appear and then
  // to go away again.
  for (int page : {0, 3, 5, 1})
  {
    query->SelectPage(page);
    for (int g = 0; g < 5; ++g)
    {
      EXPECT_EQ(query->GetGrid(g)->IsWindowVisible() != FALSE, g == page) << page << " " << g;
      EXPECT_EQ(query->GetBar(g, false)->IsWindowVisible() != FALSE, g == page) << page << " " << g;
    }
    for (UINT id : passwordIds)
      EXPECT_EQ(query->GetDlgItem((int)id)->IsWindowVisible() != FALSE, page == 5) << page << " " << id;
  }

  // A display area of 18 pixels or less gives the grid all of it.
  const int height = (display.top - tab.top) + (tab.bottom - display.bottom) + tab.top + 18;
  query->MoveWindow(0, 0, 640, height);
  tab = rectOf(&query->TabCtrl());
  // Measured again after the resize, since the old rectangles no longer apply.
  display = CRect(0, 0, tab.Width(), tab.Height());
  query->TabCtrl().AdjustRect(FALSE, &display);
  display.OffsetRect(tab.left, tab.top);
  ASSERT_LE(display.Height(), 18);
  EXPECT_EQ(rectOf(query->GetGrid(1)), display);
  EXPECT_TRUE(rectOf(query->GetBar(1, false)).IsRectEmpty());
}

// The pages rendered with the fixture rows: looked at, with a few pixels that a broken layout would lose.
TEST_F(DlgTradeQueryTest, RendersEveryPage)
{
  Open(700, 230);
  ReplyAll();
  const char* names[] = {"Positions", "Orders", "Deals", "Funds", "Account", "Password"};
  for (int page = 0; page < 6; ++page)
  {
    query->SelectPage(page);
    // One selected order across its nine columns, so that the saved picture shows the selection
    // too.
    if (page == 1)
      query->GetGrid(1)->SetSelectedRange(1, 0, 1, 8);
    const QImage image = query->GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(TestImagePath((std::string("TradeQuery") + names[page] + ".png").c_str()));
    if (page == 5)
    {
      // The button and the edits sit inside the display area.
      CRect button;
      query->ChangePasswordButton().GetWindowRect(&button);
      query->ScreenToClient(&button);
      CRect tab;
      query->TabCtrl().GetWindowRect(&tab);
      query->ScreenToClient(&tab);
      EXPECT_LT(button.bottom, tab.bottom) << "the password button falls off the page";
      continue;
    }
    // Some pixel of the page's header colour in the header row.
    if (page < 4)
    {
      const COLORREF header[] = {0x008000, 0x800000, 0x000080, 0x800080};
      CRect grid;
      query->GetGrid(page)->GetWindowRect(&grid);
      query->ScreenToClient(&grid);
      // The channels are taken apart one by one because QColor expects red first: 0x800000 gives
      // 0, 0, 128.
      const QColor want(GetRValue(header[page]), GetGValue(header[page]), GetBValue(header[page]));
      bool found = false;
      // One exact match within the top 24 pixel rows is enough; the blended edges of the letters
      // have other colours and do not count.
      for (int y = grid.top; y < grid.top + 24 && !found; ++y)
        for (int x = grid.left; x < grid.right && !found; ++x)
          found = image.pixelColor(x, y) == want;
      EXPECT_TRUE(found) << names[page];
    }
  }
}

}  // namespace
