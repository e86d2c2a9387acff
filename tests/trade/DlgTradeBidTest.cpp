// The order entry form: stepping, checks, the records it sends, one order per press, the reply boxes,
// following the active view, the price panel and the model window, against a recording trade interface
// and a hub with Hong Kong merchandise.

#include "trade/DlgTradeBid.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WinApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/LanguageFileScope.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/trade/TradeFormFixture.h"
#include "trade/DlgTradeBidHosts.h"

using namespace tradeform;

namespace {

std::string BidNarrow(const CString& text) { return platform::WideToUtf8(text.GetString()); }

class DlgTradeBidTest : public TradeFormTest
{
protected:
  void SetUp() override
  {
    TradeFormTest::SetUp();
    form = std::make_unique<CDlgTradeBid>();
    form->SetTradeBid(&trade);
  }
  void TearDown() override
  {
    form.reset();
    TradeFormTest::TearDown();
  }
  // Creates the form's window, shows it and chooses the merchandise.
  void Open(CMerch* merch = nullptr)
  {
    ASSERT_TRUE(form->Create(CDlgTradeBid::IDD, nullptr));
    form->ShowWindow(SW_SHOW);
    form->GetWidget()->activateWindow();
    if (merch)
      form->SetMerch(merch);
  }
  void Type(const wchar_t* price, const wchar_t* quantity)
  {
    form->PriceEdit().SetWindowText(price);
    form->QuantityEdit().SetWindowText(quantity);
  }
  CMerch* Tencent() { return Merch(2002, L"00700"); }

  std::unique_ptr<CDlgTradeBid> form;
};

TEST_F(DlgTradeBidTest, PriceStepsFollowTheHongKongGridAtBandEdges)
{
  Open(Tencent());
  const struct
  {
    float start;
    int n;
    float expected;
  } cases[] = {
      {10.00f, 1, 10.02f},  {10.00f, -1, 9.99f},  {0.25f, 1, 0.255f},  {0.25f, -1, 0.249f},
      {9.90f, 20, 10.20f},  {20.00f, 1, 20.05f},  {20.00f, -1, 19.98f}, {10.02f, -2, 9.99f},
  };
  for (const auto& c : cases)
  {
    float out = 0;
    ASSERT_TRUE(form->StepPrice(c.start, c.n, out, TRUE)) << c.start;
    EXPECT_NEAR(out, c.expected, 1e-5) << c.start << " by " << c.n;
  }
  // Twenty steps up from 9.90 land on the grid: every thousandth is a whole number of steps.
  float price = 9.90f;
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(form->StepPrice(price, 1, price, FALSE));
  EXPECT_FLOAT_EQ(price, 10.20f);
  EXPECT_EQ(0, beeps);
}

// The panel's step is the step of the band the price lies in, a band's upper bound included (the up rule):
// 10.00 ends the band of 0.01, 20.00 the band of 0.02.
TEST_F(DlgTradeBidTest, TheStepLabelAtABandsUpperBoundIsThatBandsStep)
{
  CMerch* m = Tencent();
  Open();
  const struct
  {
    float latest;
    const wchar_t* typed;
    const wchar_t* label;
  } cases[] = {
      {10.00f, L"", L"(单位:0.010)"},
      {10.02f, L"", L"(单位:0.020)"},
      {20.00f, L"", L"(单位:0.020)"},
      {10.02f, L"20.00", L"(单位:0.020)"},  // the price in the box decides
      {10.02f, L"20.05", L"(单位:0.050)"},
  };
  for (const auto& c : cases)
  {
    m->m_pRealtimePrice->m_fPriceNew = c.latest;
    form->SetMerch(m);
    form->PriceEdit().SetWindowText(c.typed);
    form->UpdatePricePanel(*m->m_pRealtimePrice, CDlgTradeBid::KUpdateFull);
    EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_PRICE_STEP), CString(c.label)) << c.latest;
  }
}

TEST_F(DlgTradeBidTest, WithoutASpreadTableTheBookOrTheDecimalsGiveTheStep)
{
  CMerch* m = Tencent();
  m->m_StrText11.Empty();
  const struct
  {
    float bid1, bid2;
    int decimals;
    float step;
    const wchar_t* label;
  } cases[] = {
      {10.10f, 10.00f, 2, 0.10f, L"(单位:0.10)"},
      {0, 0, 2, 0.01f, L"(单位:0.01)"},
      {0, 0, 0, 1.0f, L"(单位:1)"},
  };
  Open();
  for (const auto& c : cases)
  {
    m->m_iSaveDec = c.decimals;
    m->m_pRealtimePrice->m_astBuyPrices[0].m_fPrice = c.bid1;
    m->m_pRealtimePrice->m_astBuyPrices[1].m_fPrice = c.bid2;
    m->m_pRealtimePrice->m_astSellPrices[0].m_fPrice = 0;
    form->SetMerch(m);
    float out = 0;
    ASSERT_TRUE(form->StepPrice(10.0f, 1, out, FALSE));
    EXPECT_NEAR(out - 10.0f, c.step, 1e-5);
    EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_PRICE_STEP), CString(c.label));
  }
}

TEST_F(DlgTradeBidTest, SpinsStepPriceAndQuantity)
{
  Open(Tencent());
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(L"100"));
  auto spin = [&](UINT id, int delta) {
    NMUPDOWN nm{};
    nm.hdr.idFrom = id;
    nm.hdr.code = UDN_DELTAPOS;
    nm.hdr.hwndFrom = form->GetDlgItem(id)->m_hWnd;
    nm.iDelta = delta;
    return form->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
  };
  // The price box starts from the latest price.
  EXPECT_EQ(1, spin(CDlgTradeBid::IDC_PRICE_SPIN, 1));
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_PRICE), CString(L"10.020"));
  spin(CDlgTradeBid::IDC_PRICE_SPIN, -1);
  spin(CDlgTradeBid::IDC_PRICE_SPIN, -1);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_PRICE), CString(L"9.990"));
  // Down from one unit: a beep and nothing else; up from an empty box: one unit.
  EXPECT_EQ(1, spin(CDlgTradeBid::IDC_QUANTITY_SPIN, -1));
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(L"100"));
  form->QuantityEdit().SetWindowText(L"");
  spin(CDlgTradeBid::IDC_QUANTITY_SPIN, 1);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(L"100"));
  spin(CDlgTradeBid::IDC_QUANTITY_SPIN, 1);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(L"200"));
  // The quantity box takes digits only, also when pasted.
  auto* edit = qobject_cast<QLineEdit*>(form->QuantityEdit().GetWidget());
  ASSERT_NE(edit, nullptr);
  edit->clear();
  edit->insert(QStringLiteral("1.5"));
  EXPECT_EQ(edit->text(), QString());
}

TEST_F(DlgTradeBidTest, InputChecksShowTheirBoxAndMoveTheFocus)
{
  Open(Tencent());
  // 00005 stands in for an A share: no spread table, two decimals, lots of 100.
  CMerch* share = Merch(2002, L"00005");
  share->m_StrText11 = L"";
  share->m_iSaveDec = 2;
  const struct
  {
    const wchar_t* price;
    const wchar_t* quantity;
    const wchar_t* box;  // nullptr: the order goes out
    UINT focus;
    CMerch* merch = nullptr;  // null: 00700, lots of 100, the Hong Kong grid (0.02 from 10 to 20)
  } cases[] = {
      {L"", L"100", nullptr, 0},
      {L"10.04", L"100", nullptr, 0},
      {L"10.04", L"300", nullptr, 0},
      // Off the grid, or not whole lots: sent as typed (the gateway decides).
      {L"10.05", L"100", nullptr, 0},
      {L"10.04", L"150", nullptr, 0},
      {L"10.04", L"50", nullptr, 0},
      {L"10.055", L"100", nullptr, 0, share},
      {L"-5", L"100", L"价格输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"0", L"100", L"价格输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"1e40", L"100", L"价格输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"nan", L"100", L"价格输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"10.5x", L"100", L"价格输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"10.04", L"", L"数量输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"10.04", L"0", L"数量输入错误！", CDlgTradeBid::IDC_PRICE},
      {L"10.04", L"12345678901", L"数量输入错误！", CDlgTradeBid::IDC_PRICE},
  };
  for (const auto& c : cases)
  {
    boxes.clear();
    trade.entrusts.clear();
    form->SetMerch(c.merch ? c.merch : Tencent());
    Type(c.price, c.quantity);
    form->OnBuy();
    if (!c.box)
    {
      EXPECT_TRUE(boxes.empty()) << BidNarrow(c.price);
      EXPECT_EQ(1u, trade.entrusts.size()) << BidNarrow(c.price);
      trade.ReplyEntrust(form->GetPendingSequence(), 0, "1");
      continue;
    }
    ASSERT_EQ(1u, boxes.size()) << BidNarrow(c.price) << " " << BidNarrow(c.quantity);
    EXPECT_EQ(boxes[0].text, CString(c.box));
    EXPECT_EQ(boxes[0].caption, CString(L"错误"));
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONERROR);
    EXPECT_TRUE(trade.entrusts.empty());
    CWnd* focus = form->GetDlgItem(c.focus);
    EXPECT_TRUE(hubtest::ProcessUntil([focus] { return CWnd::GetFocus() == focus; }, 2000))
        << BidNarrow(c.price) << " " << BidNarrow(c.quantity);
    form->QuantityEdit().SetFocus();
  }
}

// Tab walks the form as the trader fills it: price, quantity, order type, 买入, 沽出, and Shift+Tab back;
// Enter and Esc leave the form open (it is a pane of the trading window, not a dialog to dismiss).
TEST_F(DlgTradeBidTest, TabWalksPriceQuantityTypeAndTheButtonsAndEnterOrEscKeepTheForm)
{
  Open(Tencent());
  ASSERT_TRUE(hubtest::ProcessUntil([&] { return form->GetWidget()->isActiveWindow(); }, 2000));
  const UINT order[] = {CDlgTradeBid::IDC_PRICE, CDlgTradeBid::IDC_QUANTITY, CDlgTradeBid::IDC_ORDER_TYPE,
                        CDlgTradeBid::IDC_BUY, CDlgTradeBid::IDC_SELL};
  const auto focused = [&] {
    CWnd* focus = CWnd::GetFocus();
    for (UINT id : order)
      if (CWnd* control = form->GetDlgItem(id); control && (focus == control || control->IsChild(focus))) return id;
    return 0u;
  };
  form->PriceEdit().SetFocus();
  ASSERT_EQ(focused(), order[0]);
  for (size_t i = 1; i < std::size(order); ++i)
  {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), order[i]) << i;
  }
  for (size_t i = std::size(order) - 1; i > 0; --i)
  {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), order[i - 1]) << i;
  }
  form->QuantityEdit().SetFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
  {
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->IsWindowVisible()) << key;
  }
  EXPECT_TRUE(trade.entrusts.empty());
}

TEST_F(DlgTradeBidTest, PriceFarFromTheMarketAsksFirst)
{
  // Around 7.00 the grid's step is 0.01 on both sides: twenty steps reach 6.80 and 7.20.
  Open(Tencent());
  Quote(Tencent(), 7.00f, 6.99f, 7.01f, 6.90f);
  const struct
  {
    const wchar_t* price;
    bool table;
    INT_PTR answer;
    int asks;
    size_t sent;
  } cases[] = {
      {L"7.15", true, IDOK, 0, 1},  {L"6.85", true, IDOK, 0, 1},    {L"7.20", true, IDOK, 0, 1},
      {L"7.25", true, IDOK, 1, 1},  {L"6.75", true, IDOK, 1, 1},    {L"7.25", true, IDCANCEL, 1, 0},
      {L"7.00", false, IDOK, 1, 1}, {L"7.00", false, IDCANCEL, 1, 0},
  };
  for (const auto& c : cases)
  {
    Tencent()->m_StrText11 = c.table ? L"1" : L"";
    modals = 0;
    modalAnswer = c.answer;
    trade.entrusts.clear();
    Type(c.price, L"100");
    form->OnBuy();
    EXPECT_EQ(c.asks, modals) << BidNarrow(c.price);
    EXPECT_EQ(c.sent, trade.entrusts.size()) << BidNarrow(c.price);
    if (form->IsBusy())
      trade.ReplyEntrust(form->GetPendingSequence(), 0, "1");
    EXPECT_FALSE(form->IsBusy());
  }
}

TEST_F(DlgTradeBidTest, EntrustRecordByOrderTypeAndMarket)
{
  Open();
  const struct
  {
    int market;
    const wchar_t* code;
    int type;
    bool buy;
    const char* prop;
  } cases[] = {
      {2002, L"00700", 0, true, "g"},  {2002, L"00700", 1, false, "h"}, {2002, L"00700", 2, true, "e"},
      {2002, L"00700", 3, false, "j"}, {2016, L"08001", 1, true, "0"},  {20001, L"10001", 3, false, "0"},
  };
  for (const auto& c : cases)
  {
    form->SetMerch(Merch(c.market, c.code));
    form->SetOrderTypeIndex(c.type);
    Type(L"", L"300");
    trade.entrusts.clear();
    c.buy ? form->OnBuy() : form->OnSell();
    ASSERT_EQ(1u, trade.entrusts.size());
    const T_OrdrixEntrustReq& r = trade.entrusts[0];
    EXPECT_STREQ(r.branch_no, "1");
    EXPECT_STREQ(r.fund_account, "demo");
    EXPECT_STREQ(r.exchange_type, "K");
    EXPECT_STREQ(r.stock_account, "S0001");
    EXPECT_STREQ(r.language_type, "1");
    EXPECT_EQ(FieldToText(r.stock_code), CString(c.code));
    // The counter price: the ask for a buy, the bid for a sell.
    EXPECT_FLOAT_EQ((float)r.entrust_price, c.buy ? 10.02f : 9.98f);
    // Copies: the request records are packed, their doubles unaligned (a reference to one is undefined).
    EXPECT_EQ(double(r.entrust_amount), 300);
    EXPECT_STREQ(r.entrust_bs, c.buy ? "B" : "S");
    EXPECT_STREQ(r.entrust_prop, c.prop);
    EXPECT_STREQ(r.stock_type, "0");
    EXPECT_EQ(r.order_password_used, 0);
    EXPECT_STREQ(r.order_password, "");
    EXPECT_STREQ(r.client_id, "");
    trade.ReplyEntrust(form->GetPendingSequence(), 0, "1");
  }
}

TEST_F(DlgTradeBidTest, ModesSetTheButtonsAndTheModifyRecord)
{
  const struct
  {
    int mode;
    double amount;
    const char* bs;
    bool buyOn, sellOn;
    const wchar_t* quantity;
  } cases[] = {
      {1, 300, "", false, true, L"300"},
      {1, -300, "", true, false, L"300"},
      {2, 500, "B", true, false, L"500"},
      {2, 500, "S", false, true, L"500"},
  };
  for (const auto& c : cases)
  {
    CDlgTradeBid bid;
    bid.SetTradeBid(&trade);
    T_OrdrixPositionRow position;
    InitPositionRow(position);
    T_OrdrixEntrustRow order;
    InitEntrustRow(order);
    if (c.mode == 1)
    {
      CopyField(position.stock_code, "00700.HK");
      position.enable_amount = c.amount;
      bid.SetClosePosition(position);
    }
    else
    {
      CopyField(order.stock_code, "00700");
      CopyField(order.entrust_no, "77");
      CopyField(order.entrust_bs, c.bs);
      CopyField(order.entrust_prop, "h");
      order.entrust_price = 10.04;
      order.entrust_amount = c.amount;
      bid.SetModifyOrder(order);
    }
    ASSERT_TRUE(bid.Create(CDlgTradeBid::IDD, nullptr));
    EXPECT_EQ(bid.GetMerch(), Tencent());
    EXPECT_EQ(bid.BuyButton().IsWindowEnabled() != FALSE, c.buyOn);
    EXPECT_EQ(bid.SellButton().IsWindowEnabled() != FALSE, c.sellOn);
    EXPECT_FALSE(bid.GetDlgItem(CDlgTradeBid::IDC_LOCK)->IsWindowEnabled());
    EXPECT_EQ(bid.OrderTypeList().IsWindowEnabled() != FALSE, c.mode == 1);
    EXPECT_EQ(bid.GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(c.quantity));
    CString title;
    bid.GetModeTitle(title);
    EXPECT_EQ(title, CString(c.mode == 1 ? L"平仓" : L"改单"));
    if (c.mode == 2)
    {
      EXPECT_EQ(bid.GetItemText(CDlgTradeBid::IDC_PRICE), CString(L"10.040"));
      EXPECT_EQ(bid.OrderTypeList().GetCurSel(), 1);
      trade.cancels.clear();
      c.buyOn ? bid.OnBuy() : bid.OnSell();
      ASSERT_EQ(1u, trade.cancels.size());
      const T_OrdrixCancelEntrustReq& r = trade.cancels[0];
      EXPECT_STREQ(r.branch_no, "1");
      EXPECT_STREQ(r.fund_account, "demo");
      EXPECT_STREQ(r.exchange_type, "K");
      EXPECT_STREQ(r.stock_code, "00700");
      EXPECT_STREQ(r.cancel_type, "1");
      EXPECT_STREQ(r.batch_flag, "0");
      EXPECT_STREQ(r.entrust_no_first, "77");
      EXPECT_STREQ(r.entrust_no, "77");
      EXPECT_FLOAT_EQ((float)r.entrust_price, 10.04f);
      EXPECT_EQ(double(r.entrust_amount), 500);
      EXPECT_STREQ(r.entrust_bs, c.bs);
      EXPECT_STREQ(r.stock_type, "3");
      EXPECT_STREQ(r.language_type, "");
    }
  }
}

TEST_F(DlgTradeBidTest, OnePressSendsAtMostOneOrder)
{
  Open(Tencent());
  Type(L"", L"100");
  // A double click: the second press finds the form busy and disabled.
  form->OnBuy();
  form->OnBuy();
  EXPECT_EQ(1u, trade.entrusts.size());
  EXPECT_FALSE(form->IsWindowEnabled());
  EXPECT_FALSE(form->BuyButton().IsWindowEnabled());
  form->OnSell();
  EXPECT_EQ(1u, trade.entrusts.size());
  trade.ReplyEntrust(form->GetPendingSequence(), 0, "5");
  EXPECT_TRUE(form->IsWindowEnabled());

  // A press while the price confirmation is open sends nothing more.
  Type(L"30.00", L"100");
  onModal = [this](CDialog&) -> INT_PTR {
    form->OnBuy();
    form->OnSell();
    return IDOK;
  };
  trade.entrusts.clear();
  form->OnBuy();
  EXPECT_EQ(1u, trade.entrusts.size());
  EXPECT_EQ(1, modals);
  trade.ReplyEntrust(form->GetPendingSequence(), 0, "6");
  onModal = nullptr;

  // Enter and Escape in the form send nothing and close nothing.
  trade.entrusts.clear();
  form->PriceEdit().SetFocus();
  form->SendMessage(WM_COMMAND, IDOK, 0);
  form->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(trade.entrusts.empty());
  EXPECT_TRUE(form->GetSafeHwnd() && form->IsWindowVisible());
}

TEST_F(DlgTradeBidTest, EachReplyShowsOneBox)
{
  Open(Tencent());
  struct Case
  {
    const char* name;
    std::function<void(int seq)> reply;
    int boxCount;
    const wchar_t* contains;  // in the last box
    UINT icon;
    size_t orderQueries;
  };
  const Case cases[] = {
      {"accepted", [this](int s) { trade.ReplyEntrust(s, 0, "12"); }, 1, L"指令#: 12", MB_ICONINFORMATION, 0},
      {"refused by the gateway", [this](int s) { trade.ReplyEntrust(s, -1, nullptr, 1002, "可用资金不足"); }, 1,
       L"下单失败: 可用资金不足\r\n\r\n", MB_ICONERROR, 0},
      {"time-out", [this](int s) { trade.ReplyEntrust(s, -1, nullptr, kOrdrixErrorTimeout, "请求超时"); }, 1,
       L"下单结果未知", MB_ICONWARNING, 1},
      {"closed connection, then the session",
       [this](int s) {
         trade.ReplyEntrust(s, -1, nullptr, kOrdrixErrorDisconnected, "连接已断开");
         trade.State(0, 2);
         trade.State(2, 0);
       },
       1, L"服务器断开连接，下单结果未知！", MB_ICONWARNING, 1},
      {"another form's number", [this](int s) { trade.ReplyEntrust(s + 100, 0, "13"); }, 0, nullptr, 0, 0},
  };
  trade.State(2, 1);
  for (const Case& c : cases)
  {
    boxes.clear();
    trade.entrustQueries.clear();
    Type(L"", L"100");
    form->OnBuy();
    ASSERT_EQ(1, form->IsBusy()) << c.name;
    c.reply(form->GetPendingSequence());
    ASSERT_EQ((int)boxes.size(), c.boxCount) << c.name;
    EXPECT_EQ(trade.entrustQueries.size(), c.orderQueries) << c.name;
    if (c.boxCount)
    {
      EXPECT_NE(boxes.back().text.Find(c.contains), -1) << c.name << ": " << BidNarrow(boxes.back().text);
      EXPECT_EQ(boxes.back().type & MB_ICONMASK, c.icon) << c.name;
      EXPECT_FALSE(form->IsBusy()) << c.name;
      EXPECT_EQ(0, form->GetPendingSequence());
      // The refused order keeps its input.
      EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_QUANTITY), CString(L"100"));
    }
    else
    {
      EXPECT_EQ(1, form->IsBusy()) << c.name;
      trade.ReplyEntrust(form->GetPendingSequence(), 0, "1");
    }
  }

  // Refused by the libraries before sending.
  boxes.clear();
  trade.refuse = true;
  form->OnBuy();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(boxes[0].text, CString(L"下单失败！"));
  EXPECT_FALSE(form->IsBusy());
  trade.refuse = false;

  // No counter price: nothing sent, nothing shown.
  boxes.clear();
  trade.entrusts.clear();
  Quote(Tencent(), 0, 0, 0, 9.9f);
  Type(L"", L"100");
  form->OnBuy();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(trade.entrusts.empty());

  // The session ends with an order pending: one box; a reply of that number in the next session shows nothing.
  Quote(Tencent(), 10.00f, 9.98f, 10.02f, 9.90f);
  form->OnBuy();
  const int old = form->GetPendingSequence();
  trade.State(0, 2);
  EXPECT_EQ(1u, boxes.size());
  EXPECT_FALSE(form->IsBusy());
  trade.State(2, 1);
  trade.ReplyEntrust(old, 0, "99");
  EXPECT_EQ(1u, boxes.size());
}

TEST_F(DlgTradeBidTest, RefusedModificationSaysSo)
{
  CDlgTradeBid bid;
  bid.SetTradeBid(&trade);
  T_OrdrixEntrustRow order;
  InitEntrustRow(order);
  CopyField(order.stock_code, "00700");
  CopyField(order.entrust_no, "8");
  CopyField(order.entrust_bs, "B");
  order.entrust_price = 10.0;
  order.entrust_amount = 100;
  bid.SetModifyOrder(order);
  ASSERT_TRUE(bid.Create(CDlgTradeBid::IDD, nullptr));
  bid.OnBuy();
  ASSERT_EQ(1u, trade.cancels.size());
  trade.ReplyModify(bid.GetPendingSequence(), -1, nullptr, 1003, "委托已成交");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(boxes[0].text.Find(L"下单失败: 委托已成交\r\n帐号: "), 0) << BidNarrow(boxes[0].text);
}

TEST_F(DlgTradeBidTest, ModelWindowClosesAfterItsReplyAndNotBefore)
{
  CDlgTradeBidModel model;
  T_OrdrixPositionRow position;
  InitPositionRow(position);
  CopyField(position.stock_code, "00700.HK");
  position.enable_amount = 300;
  model.GetBidDialog()->SetTradeBid(&trade);
  model.GetBidDialog()->SetClosePosition(position);
  INT_PTR result = 0;
  bool closedWhileBusy = false;
  bool busyDuringBox = false;
  CString caption;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& m = static_cast<CDlgTradeBidModel&>(dialog);
    m.GetWindowText(caption);
    CDlgTradeBid* bid = m.GetBidDialog();
    bid->OnSell();
    // Escape and the close box while the order waits do nothing.
    m.OnCancel();
    m.OnOK();
    closedWhileBusy = !m.GetSafeHwnd() || !bid->IsBusy();
    // While the reply box is up the form is still busy, so the model stays behind the box.
    onBox = [&](const platform::MessageBoxRequest&) { busyDuringBox = bid->IsBusy() == 1; };
    trade.ReplyEntrust(bid->GetPendingSequence(), 0, "31");
    onBox = nullptr;
    EXPECT_EQ(bid->IsBusy(), 0);
    // The form posted WM_CLOSE to the model once the reply box was shown.
    hubtest::ProcessUntil([&] { return !m.IsModal() || !m.GetSafeHwnd() || result != 0; }, 200);
    return IDCANCEL;
  });
  result = model.DoModal();
  EXPECT_EQ(caption, CString(L"平仓"));
  EXPECT_FALSE(closedWhileBusy);
  EXPECT_TRUE(busyDuringBox);
  EXPECT_EQ(1u, trade.entrusts.size());
  EXPECT_STREQ(trade.entrusts[0].entrust_bs, "S");
  EXPECT_EQ(1u, boxes.size());
}

TEST_F(DlgTradeBidTest, FollowsTheActiveViewWhenShownAndUnlocked)
{
  Open();
  CMerch* index = Merch(2005, L"HSI");
  // The active view's merchandise is taken only while the keyboard focus is in the active page.
  const struct
  {
    CMerch* active;
    CMerch* given;  // set on the form before the pass (from its own lists), null: none
    bool focus;
    bool lock;
    CMerch* expected;
  } cases[] = {
      {Tencent(), nullptr, true, false, Tencent()},
      {index, nullptr, true, false, Tencent()},  // no second code: not taken over
      {Merch(2002, L"00005"), nullptr, true, true, Tencent()},  // locked
      {Merch(2002, L"00005"), nullptr, false, false, Tencent()},  // changed, focus outside the page
      {Merch(2002, L"00005"), Tencent(), false, false, Tencent()},  // unchanged, focus outside the page
      {Merch(2002, L"00005"), nullptr, true, false, Merch(2002, L"00005")},  // unchanged, focus in the page
  };
  for (const auto& c : cases)
  {
    activeMerch = c.active;
    activeHasFocus = c.focus;
    if (c.given) form->SetMerch(c.given);
    form->SetLock(c.lock);
    form->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    form->FollowActiveView();
    EXPECT_EQ(form->GetMerch(), c.expected);
  }
  // The merchandise is kept pushed by the hub.
  bool attended = false;
  for (int i = 0; i < hub->GetExtraAttends().GetSize(); ++i)
    attended |= hub->GetExtraAttends()[i].m_pMerch == Merch(2002, L"00005");
  EXPECT_TRUE(attended);

  // Hidden: a price update only marks a refresh, caught up at the next idle pass once shown.
  form->ShowWindow(SW_HIDE);
  manager.requests.clear();
  CRealtimePrice update = *Merch(2002, L"00005")->m_pRealtimePrice;
  update.m_fPriceNew = 11.0f;
  form->OnRealtimePriceUpdate(&update, 0, 5);
  EXPECT_TRUE(form->IsRefreshPending());
  EXPECT_NE(form->GetItemText(CDlgTradeBid::IDC_PRICE_NEW), CString(L"11.000"));
  Merch(2002, L"00005")->m_pRealtimePrice->m_fPriceNew = 11.0f;  // what the hub keeps meanwhile
  form->ShowWindow(SW_SHOW);
  form->FollowActiveView();
  EXPECT_FALSE(form->IsRefreshPending());
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_PRICE_NEW), CString(L"11.000"));
}

TEST_F(DlgTradeBidTest, PanelWritesChangedFieldsByMask)
{
  Open(Tencent());
  CRealtimePrice p = *Tencent()->m_pRealtimePrice;
  const struct
  {
    int bit;
    UINT id;
  } cases[] = {
      {1, CDlgTradeBid::IDC_PRICE_NEW}, {8, CDlgTradeBid::IDC_CHANGE},    {7, CDlgTradeBid::IDC_CHANGE_PERCENT},
      {34, CDlgTradeBid::IDC_BID_PRICE}, {36, CDlgTradeBid::IDC_BID_PRICE}, {48, CDlgTradeBid::IDC_BID_VOLUME},
      {35, CDlgTradeBid::IDC_ASK_PRICE}, {72, CDlgTradeBid::IDC_ASK_PRICE}, {84, CDlgTradeBid::IDC_ASK_VOLUME},
  };
  const UINT all[] = {CDlgTradeBid::IDC_PRICE_NEW, CDlgTradeBid::IDC_CHANGE, CDlgTradeBid::IDC_CHANGE_PERCENT,
                      CDlgTradeBid::IDC_BID_PRICE, CDlgTradeBid::IDC_BID_VOLUME, CDlgTradeBid::IDC_ASK_PRICE,
                      CDlgTradeBid::IDC_ASK_VOLUME};
  for (const auto& c : cases)
  {
    for (UINT id : all)
      form->GetDlgItem(id)->SetWindowText(L"?");
    std::fill(std::begin(p.m_aiExtra), std::end(p.m_aiExtra), 0);
    p.m_aiExtra[c.bit / 32] = (int32_t)(1u << (c.bit % 32));
    form->OnRealtimePriceUpdate(&p, 0, -1);
    for (UINT id : all)
    {
      const bool written = form->GetItemText(id) != CString(L"?");
      const bool expected = id == c.id || (c.bit == 1 && (id == CDlgTradeBid::IDC_CHANGE || id == CDlgTradeBid::IDC_CHANGE_PERCENT)) ||
                            ((c.bit == 8 || c.bit == 7) && (id == CDlgTradeBid::IDC_CHANGE || id == CDlgTradeBid::IDC_CHANGE_PERCENT));
      EXPECT_EQ(written, expected) << "bit " << c.bit << " label " << id;
    }
  }
  // The reference by market kind: the previous settlement for kind 0, else the previous close; 0.00% for 0.
  p.m_fPriceNew = 10.0f;
  p.m_fPricePrevClose = 8.0f;
  p.m_fPricePrevBalance = 5.0f;
  form->UpdatePricePanel(p, CDlgTradeBid::KUpdateFull);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_CHANGE_PERCENT), CString(L"25.00%"));
  Tencent()->m_pMarket->m_iMarketKind = 0;
  form->UpdatePricePanel(p, CDlgTradeBid::KUpdateFull);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_CHANGE_PERCENT), CString(L"100.00%"));
  p.m_fPricePrevBalance = 0;
  form->UpdatePricePanel(p, CDlgTradeBid::KUpdateFull);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_CHANGE_PERCENT), CString(L"0.00%"));
  Tencent()->m_pMarket->m_iMarketKind = 3;
}

TEST_F(DlgTradeBidTest, SellableQuantityCountsOnlyTheMerchandisesOwnCode)
{
  const struct
  {
    const char* code;
    double amount;
  } rows[] = {{"00005", 100}, {"00005.HK", 200}, {"00005.hk", 300}, {"00005.SZ", 400}, {"000051", 900}, {"11", 700}};
  for (const auto& r : rows)
  {
    T_OrdrixPositionRow row;
    InitPositionRow(row);
    CopyField(row.stock_code, r.code);
    row.enable_amount = r.amount;
    trade.positionRows.push_back(row);
  }
  T_OrdrixFundRow fund{};
  fund.enable_balance = 98765.4321;
  trade.fundRows.push_back(fund);
  CMerch* one = Merch(2002, L"00001");
  one->m_StrCode = L"1";
  Open(Merch(2002, L"00005"));
  // The last matching row wins, any market suffix; "000051" is another stock.
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_HELD), CString(L"400"));
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_FUNDS), CString(L"98765.432"));
  // "1" is not "11".
  form->SetMerch(one);
  EXPECT_EQ(form->GetItemText(CDlgTradeBid::IDC_HELD), CString(L"-"));
  one->m_StrCode = L"00001";
}

TEST_F(DlgTradeBidTest, RendersIdleBusyAndWithoutMerchandise)
{
  Open();
  form->MoveWindow(0, 0, 420, 300);
  auto grab = [&](const char* name) {
    hubtest::Drain();
    QImage image = form->GetWidget()->grab().toImage();
    image.save(TestImagePath(name));
    return image;
  };
  QImage empty = grab("TradeBidNoMerch.png");
  EXPECT_EQ(QColor(empty.pixel(empty.width() - 3, empty.height() - 3)), QColor(255, 255, 128));

  form->SetMerch(Tencent());
  QImage idle = grab("TradeBidIdle.png");
  auto center = [](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  };
  CRect formRect;
  form->GetWindowRect(&formRect);
  CRect buy = center(form->BuyButton());
  buy.OffsetRect(-formRect.left, -formRect.top);
  EXPECT_EQ(QColor(idle.pixel(buy.left + 4, buy.bottom - 5)), QColor(144, 200, 255));
  CRect sell = center(form->SellButton());
  sell.OffsetRect(-formRect.left, -formRect.top);
  EXPECT_EQ(QColor(idle.pixel(sell.left + 4, sell.bottom - 5)), QColor(255, 152, 208));
  EXPECT_EQ(form->BuyButton().m_strTitle, CString(L"10.020"));
  EXPECT_EQ(form->SellButton().m_strTitle, CString(L"9.980"));
  EXPECT_TRUE(form->PriceEdit().IsShowingReplaceText());

  // The buttons' text: blue and red while idle, grey while an order waits (text is smoothed: count the
  // pixels near each colour).
  auto count = [](const QImage& image, const CRect& r, const std::function<bool(QColor)>& near) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        n += near(QColor(image.pixel(x, y)));
    return n;
  };
  auto blue = [](QColor c) { return c.red() < 70 && c.green() < 70 && c.blue() > 160; };
  auto red = [](QColor c) { return c.red() > 170 && c.green() < 70 && c.blue() < 70; };
  auto grey = [](QColor c) {
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 60 && c.red() < 180;
  };
  EXPECT_GT(count(idle, buy, blue), 20);
  EXPECT_GT(count(idle, sell, red), 20);
  const int idleGrey = count(idle, buy, grey);  // the edges and the etched rule
  Type(L"", L"100");
  form->OnBuy();
  QImage busy = grab("TradeBidBusy.png");
  EXPECT_GT(count(busy, buy, grey), idleGrey + 20);
  EXPECT_EQ(count(busy, buy, blue), 0);
  trade.ReplyEntrust(form->GetPendingSequence(), 0, "1");
  // The stand-by text only while the box has no focus.
  form->PriceEdit().SetFocus();
  EXPECT_TRUE(hubtest::ProcessUntil([&] { return CWnd::GetFocus() == &form->PriceEdit(); }, 2000));
  EXPECT_FALSE(form->PriceEdit().IsShowingReplaceText());
  grab("TradeBidPriceFocused.png");
  // A price typed and left: the box shows it, not the stand-by text.
  auto* line = qobject_cast<QLineEdit*>(form->PriceEdit().GetWidget());
  ASSERT_NE(line, nullptr);
  line->insert(QStringLiteral("10.5"));
  form->QuantityEdit().SetFocus();
  EXPECT_TRUE(hubtest::ProcessUntil([&] { return CWnd::GetFocus() == &form->QuantityEdit(); }, 2000));
  EXPECT_FALSE(form->PriceEdit().IsShowingReplaceText());
}

// The 平仓 and 改单 modes in the modal window, rendered and looked at: the mode's caption, only the button of
// the row's side usable.
// A position of 300 shares of 00700 to close and a buy order of 500 at 10.02 to modify.
void ModeRows(T_OrdrixPositionRow& position, T_OrdrixEntrustRow& order)
{
  InitPositionRow(position);
  CopyField(position.stock_code, "00700.HK");
  position.enable_amount = 300;
  InitEntrustRow(order);
  CopyField(order.stock_code, "00700");
  CopyField(order.entrust_no, "12");
  CopyField(order.entrust_bs, "B");
  order.entrust_amount = 500;
  order.entrust_price = 10.02;
}

TEST_F(DlgTradeBidTest, RendersTheCloseAndModifyModes)
{
  T_OrdrixPositionRow position;
  T_OrdrixEntrustRow order;
  ModeRows(position, order);
  const struct
  {
    const char* name;
    bool close;
    const char* caption;
    bool buyOn, sellOn;
  } cases[] = {{"TradeBidModeClose.png", true, "平仓", false, true}, {"TradeBidModeModify.png", false, "改单", true, false}};
  for (const auto& c : cases)
  {
    CDlgTradeBidModel model;
    model.GetBidDialog()->SetTradeBid(&trade);
    if (c.close)
      model.GetBidDialog()->SetClosePosition(position);
    else
      model.GetBidDialog()->SetModifyOrder(order);
    onModal = [&](CDialog& dialog) -> INT_PTR {
      auto& m = static_cast<CDlgTradeBidModel&>(dialog);
      m.MoveWindow(0, 0, 420, 300);
      hubtest::Drain();
      m.GetWidget()->grab().toImage().save(TestImagePath(c.name));
      CString caption;
      m.GetWindowText(caption);
      EXPECT_EQ(platform::WideToUtf8(caption.GetString()), c.caption);
      EXPECT_EQ(m.GetBidDialog()->BuyButton().IsWindowEnabled() != FALSE, c.buyOn) << c.name;
      EXPECT_EQ(m.GetBidDialog()->SellButton().IsWindowEnabled() != FALSE, c.sellOn) << c.name;
      EXPECT_EQ(m.GetBidDialog()->GetMerch(), Tencent()) << c.name;
      // The modify mode shows the order's price in the box, not the stand-by text of an empty box.
      CString price;
      m.GetBidDialog()->PriceEdit().GetWindowText(price);
      EXPECT_EQ(platform::WideToUtf8(price.GetString()), c.close ? "" : "10.020") << c.name;
      EXPECT_EQ(m.GetBidDialog()->PriceEdit().IsShowingReplaceText(), c.close) << c.name;
      return IDCANCEL;
    };
    model.DoModal();
  }
}

}  // namespace

namespace {

// A language file for the form: the window titles of the three modes and the price box's stand-by text
// from its string table, the lock box from the dialog table of 682.
const char kTradeLanguage[] =
    "<XMLDATA><Language LanguageID=\"1033\"><Resource>"
    "<StringGroup><String ResID=\"DlgTradeBid_2079_0\" Content=\"New order\"/>"
    "<String ResID=\"DlgTradeBid_2084_0\" Content=\"Close position\"/>"
    "<String ResID=\"DlgTradeBid_2089_0\" Content=\"Modify order\"/>"
    "<String ResID=\"DlgTradeBid_230_0\" Content=\"&lt;Counter price&gt;\"/>"
    "<String ResID=\"DlgTradeBid_1242_0\" Content=\"Order failed: %s | \"/></StringGroup>"
    "<DialogGroup><Dialog ResID=\"682\"><DialogItem ResID=\"1766\" Content=\"Lock\"/></Dialog></DialogGroup>"
    "</Resource></Language></XMLDATA>";
const char kTradeLanguageSetup[] =
    "<XMLDATA><Language Default=\"2052\">"
    "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
    "</Language></XMLDATA>";

// The program's language switched to the file above for the test's length, in a folder of its own.
struct CTradeLanguageScope : CLanguageFileScope
{
  CTradeLanguageScope() : CLanguageFileScope(kTradeLanguage, kTradeLanguageSetup) {}
};

// The gateway's refusal reads the failure text of the chosen language, with the gateway's reason in it.
TEST_F(DlgTradeBidTest, ARefusedOrdersBoxTakesTheChosenLanguagesFailureText)
{
  CTradeLanguageScope language;
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  Open(Tencent());
  trade.State(2, 1);
  Type(L"", L"100");
  form->OnBuy();
  ASSERT_EQ(1, form->IsBusy());
  boxes.clear();
  trade.ReplyEntrust(form->GetPendingSequence(), -1, nullptr, 1002, "可用资金不足");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.Find(L"Order failed: 可用资金不足 | \r\n帐号: "), 0) << BidNarrow(boxes[0].text);
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, (UINT)MB_ICONERROR);
}

TEST_F(DlgTradeBidTest, TitlesAndStandByTextComeFromTheChosenLanguage)
{
  CTradeLanguageScope language;
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  T_OrdrixPositionRow position;
  T_OrdrixEntrustRow order;
  ModeRows(position, order);
  const struct
  {
    int mode;
    const char* caption;
  } cases[] = {{0, "New order"}, {1, "Close position"}, {2, "Modify order"}};
  for (const auto& c : cases)
  {
    CDlgTradeBidModel model;
    model.GetBidDialog()->SetTradeBid(&trade);
    if (c.mode == 0)
      model.GetBidDialog()->SetMerch(Tencent());
    else if (c.mode == 1)
      model.GetBidDialog()->SetClosePosition(position);
    else
      model.GetBidDialog()->SetModifyOrder(order);
    std::string caption, lock, standBy;
    onModal = [&](CDialog& dialog) -> INT_PTR {
      auto& m = static_cast<CDlgTradeBidModel&>(dialog);
      CString text;
      m.GetWindowText(text);
      caption = BidNarrow(text);
      lock = BidNarrow(m.GetBidDialog()->GetItemText(CDlgTradeBid::IDC_LOCK));
      standBy = BidNarrow(m.GetBidDialog()->PriceEdit().GetReplaceText());
      return IDCANCEL;
    };
    model.DoModal();
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(lock, "Lock") << c.caption;
    EXPECT_EQ(standBy, "<Counter price>") << c.caption;
  }
}

}  // namespace
