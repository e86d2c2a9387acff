// The trade dialog driven through its controls: the fee and the total of both schemes, the three warnings, the
// keys with and without an open keyboard wizard (a scripted one of a fake frame), the wizard's choice, the price
// button and the price request, and the edit mode.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/HotKey.h"
#include "common/RealtimePriceNotifyCenter.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Keys.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/common/WallClockScope.h"
#include "tests/profitloss/ProfitLossTestWindow.h"

namespace {

// The open wizard as the dialog steers it: it records what it is told.
class CScriptedWizard : public IKeyboardWizard
{
public:
  class CWizardWnd : public CWnd
  {
  public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
      if (message == WM_CLOSE) ++closes;
      return CWnd::WindowProc(message, wParam, lParam);
    }
    int closes = 0;
  };
  CScriptedWizard() { wnd.CreateEx(0, nullptr, L"wizard", WS_POPUP, CRect(0, 0, 152, 200), nullptr, 0); }
  CWnd* GetWizardWnd() override { return &wnd; }
  void SetInputText(const CString& text) override { inputs.push_back(text); }
  void MoveSelection(BOOL bUp) override { moves.push_back(bUp != FALSE); }
  void SetClosing(BOOL) override {}
  void SetEditBound(BOOL bBound) override { bound = bBound != FALSE; }
  void SetAboveEdit(BOOL bAbove) override { above = bAbove != FALSE; }
  void OnEnterKey() override { ++enters; }

  CWizardWnd wnd;
  std::vector<CString> inputs;
  std::vector<bool> moves;
  bool bound = false;
  bool above = false;
  int enters = 0;
};

// The main frame's wizard services.
class CWizardFrame : public IIoViewMainFrame
{
public:
  CWizardFrame() { SetIoViewMainFrame(this); }
  ~CWizardFrame() override
  {
    if (GetIoViewMainFrame() == this) SetIoViewMainFrame(nullptr);
  }
  int NextViewId() override { return 1; }
  void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) override
  {
    owner = pOwner;
    mode = iMode;
  }
  CWnd* GetKeyboardWizardOwner() override { return owner; }
  void ShowKeyboardWizard(const RECT& rc, const CHotKey*, CWnd* pOwner, int iMode) override
  {
    placement = rc;
    SetKeyboardWizardOwner(pOwner, iMode);
    wizard = std::make_unique<CScriptedWizard>();
  }
  IKeyboardWizard* GetKeyboardWizard() override { return wizard.get(); }
  CString GetAppName() override { return L"qlnx"; }

  std::unique_ptr<CScriptedWizard> wizard;
  CWnd* owner = nullptr;
  int mode = -1;
  CRect placement;
};

class DlgProfitLossAddTest : public CProfitLossWindowFixture
{
protected:
  // Runs the dialog (on `record` when given) through the modal hook; body drives it. The dialog's answer, or
  // -1 while it stayed open.
  INT_PTR Run(const std::function<void(CDlgProfitLossAdd&)>& body, CModleTransaction* record = nullptr)
  {
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto& d = static_cast<CDlgProfitLossAdd&>(dialog);
      body(d);
      return dialog.HasEnded() ? (d.m_bChanged >= 0 ? IDOK : IDCANCEL) : -1;
    });
    CDlgProfitLossAdd dialog;
    dialog.SetViewData(hub.get());
    dialog.SetTransaction(record);
    const INT_PTR answer = dialog.DoModal();
    CDialog::SetModalTestHook(nullptr);
    return answer;
  }
  static void SetText(CDlgProfitLossAdd& d, UINT id, const CString& text) { d.GetDlgItem(id)->SetWindowText(text); }
  static CString Text(CDlgProfitLossAdd& d, UINT id)
  {
    CString text;
    d.GetDlgItem(id)->GetWindowText(text);
    return text;
  }
  static void Check(CDlgProfitLossAdd& d, UINT on, UINT off)
  {
    d.GetDlgItem(on)->SendMessage(BM_SETCHECK, BST_CHECKED);
    d.GetDlgItem(off)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  }
  static void Click(CDlgProfitLossAdd& d, UINT id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static BOOL Key(CDlgProfitLossAdd& d, UINT vk)
  {
    MSG msg{d.GetDlgItem(CDlgProfitLossAdd::IDC_QUANTITY)->m_hWnd, WM_KEYDOWN, vk, 0};
    return d.PreTranslateMessage(&msg);
  }
  static CModleTransaction Buy()
  {
    CModleTransaction t;
    t.SetProductCode(L"00005(汇丰控股)");
    t.SetStrDateTime(L"2024-03-05");
    t.SetStickNums(200);
    t.SetBuyValue(50);
    t.SetHandLV(0.05);
    t.SetHandValue(5);
    t.SetPayValue(10005);
    t.SetDesText(L"first lot");
    return t;
  }
};

TEST_F(DlgProfitLossAddTest, FeeAndTotalFollowTheScheme)
{
  struct T_Case
  {
    int quantity;
    const wchar_t* price;
    const wchar_t* rate;
    const wchar_t* minimum;
    const wchar_t* stamp;
    bool perUnit;
    const wchar_t* perUnitFee;
    const wchar_t* exchange;
    bool sell;
    const wchar_t* fee;
    const wchar_t* total;
  };
  const T_Case cases[] = {
      // Commission 5 ties with the minimum 5, stamp 10.
      {1000, L"10.00", L"0.05", L"5", L"0.1", false, L"0", L"1", false, L"15", L"10015.00"},
      // The minimum replaces the smaller commission.
      {1000, L"10.00", L"0.05", L"20", L"0.1", false, L"0", L"1", false, L"30", L"10030.00"},
      // A sell takes the fee off.
      {1000, L"10.00", L"0.05", L"20", L"0.1", false, L"0", L"1", true, L"30", L"9970.00"},
      // Three decimals: 333 * 0.05 * 3.33 / 100 = 0.554445 -> 0.554.
      {333, L"3.33", L"0.05", L"0", L"0", false, L"0", L"1", false, L"0.554", L"1109.44"},
      // Per contract, whatever the exchange rate.
      {3, L"120", L"0.05", L"0", L"0", true, L"15", L"1", true, L"45", L"315.00"},
      {3, L"120", L"0.05", L"0", L"0", true, L"15", L"7.8", true, L"45", L"315.00"},
  };
  for (const T_Case& c : cases) {
    Run([&](CDlgProfitLossAdd& d) {
      SetText(d, CDlgProfitLossAdd::IDC_QUANTITY, CString::Formatted(L"%d", c.quantity));
      d.GetPriceEdit().SetWindowText(c.price);
      SetText(d, CDlgProfitLossAdd::IDC_FEE_RATE, c.rate);
      SetText(d, CDlgProfitLossAdd::IDC_MIN_FEE, c.minimum);
      SetText(d, CDlgProfitLossAdd::IDC_STAMP, c.stamp);
      SetText(d, CDlgProfitLossAdd::IDC_PER_UNIT_FEE, c.perUnitFee);
      SetText(d, CDlgProfitLossAdd::IDC_EXCHANGE_RATE, c.exchange);
      Check(d, c.sell ? CDlgProfitLossAdd::IDC_SELL : CDlgProfitLossAdd::IDC_BUY,
            c.sell ? CDlgProfitLossAdd::IDC_BUY : CDlgProfitLossAdd::IDC_SELL);
      if (c.perUnit) {
        Check(d, CDlgProfitLossAdd::IDC_MODE_PER_UNIT, CDlgProfitLossAdd::IDC_MODE_RATE);
        Click(d, CDlgProfitLossAdd::IDC_MODE_PER_UNIT);
        EXPECT_FALSE(d.GetDlgItem(CDlgProfitLossAdd::IDC_FEE_RATE)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(CDlgProfitLossAdd::IDC_EXCHANGE_RATE)->IsWindowEnabled());
      } else {
        // The focus leaving the price edit computes again.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLossAdd::IDC_PRICE, EN_KILLFOCUS), 0);
        EXPECT_TRUE(d.GetDlgItem(CDlgProfitLossAdd::IDC_MIN_FEE)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CDlgProfitLossAdd::IDC_PER_UNIT_FEE)->IsWindowEnabled());
      }
      EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_FEE), CString(c.fee)) << c.quantity << " " << c.price;
      EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_TOTAL), CString(c.total)) << c.quantity << " " << c.price;
    });
  }
}

TEST_F(DlgProfitLossAddTest, TheSpinAndTheDateStartAsTheyShould)
{
  Run([&](CDlgProfitLossAdd& d) {
    EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_FEE_RATE), CString(L"0.050"));
    double low = -1, high = -1, step = -1;
    d.GetFeeRateSpin().GetRangeAndDelta(low, high, step);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1000);
    EXPECT_DOUBLE_EQ(step, 0.001);
  });
}

TEST_F(DlgProfitLossAddTest, ANewTradeIsDatedTheMarketsDayWhateverTheMachinesZone)
{
  // The machine's clock says 2026-12-29 19:42 UTC: the market (UTC+8) is already on 12-30, and the server time
  // says so once there is one.
  CWallClockScope wall(CGmtTime(2026, 12, 29, 19, 42, 0).GetTime());
  struct T_Case
  {
    const char* zone;
    CGmtTime server;
  };
  const T_Case cases[] = {
      {"UTC", CGmtTime(2026, 12, 30, 10, 53, 0)},
      {"UTC", CGmtTime()},
      {"Asia/Shanghai", CGmtTime(2026, 12, 30, 10, 53, 0)},
      {"America/New_York", CGmtTime(2026, 12, 30, 0, 5, 0)},
  };
  for (const T_Case& c : cases) {
    CTimeZoneScope zone(c.zone);
    hub->SetServerTimeForTest(c.server);
    Run([&](CDlgProfitLossAdd& d) {
      EXPECT_EQ(d.m_StrDate, CString(L"2026-12-30")) << c.zone << " " << c.server.GetTime();
      CTime picked;
      ASSERT_EQ(d.GetDatePicker().GetTime(picked), (DWORD)GDT_VALID);
      EXPECT_EQ(picked.Format(L"%Y-%m-%d"), CString(L"2026-12-30")) << c.zone;
    });
  }
}

TEST_F(DlgProfitLossAddTest, TheThreeWarningsKeepItOpen)
{
  struct T_Case
  {
    const wchar_t* merch;
    const wchar_t* quantity;
    const wchar_t* price;
    const wchar_t* warning;
  };
  const T_Case cases[] = {
      {L"", L"100", L"10", L"尚未选择商品，请选择商品!"},
      {L"00005(汇丰控股)", L"0", L"10", L"交易股数尚未填写，请填写交易股数!"},
      {L"00005(汇丰控股)", L"100", L"0", L"商品价格不能为0!"},
  };
  for (const T_Case& c : cases) {
    messages.clear();
    const INT_PTR answer = Run([&](CDlgProfitLossAdd& d) {
      SetText(d, CDlgProfitLossAdd::IDC_MERCH, c.merch);
      SetText(d, CDlgProfitLossAdd::IDC_QUANTITY, c.quantity);
      d.GetPriceEdit().SetWindowText(c.price);
      d.OnOK();
    });
    EXPECT_EQ(answer, -1) << c.warning;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(c.warning));
  }
}

TEST_F(DlgProfitLossAddTest, EnterAndEscapeNeverCloseAndGoToAnOpenWizard)
{
  CWizardFrame frame;
  const INT_PTR answer = Run([&](CDlgProfitLossAdd& d) {
    // Without a wizard both keys are eaten.
    EXPECT_TRUE(Key(d, VK_RETURN));
    EXPECT_TRUE(Key(d, VK_ESCAPE));
    EXPECT_FALSE(d.HasEnded());
    // Typing into the merchandise edit opens the wizard above it, with the dialog as its receiver.
    d.GetMerchEdit().SetFocus();
    d.GetMerchEdit().SetWindowText(L"0000");
    ASSERT_NE(frame.wizard, nullptr);
    EXPECT_EQ(frame.owner, &d);
    EXPECT_TRUE(frame.wizard->bound);
    EXPECT_TRUE(frame.wizard->above);
    ASSERT_FALSE(frame.wizard->inputs.empty());
    EXPECT_EQ(frame.wizard->inputs.back(), CString(L"0000"));
    CRect edit;
    d.GetMerchEdit().GetWindowRect(&edit);
    EXPECT_EQ(frame.placement, CRect(edit.left, edit.bottom - KEYBOARD_WIZARD_HEIGHT,
                                     std::max(edit.right, edit.left + KEYBOARD_WIZARD_MIN_WIDTH), edit.top));
    // Up and Down move its selection, Enter takes its choice, Tab too; Escape closes it.
    EXPECT_TRUE(Key(d, VK_UP));
    EXPECT_TRUE(Key(d, VK_DOWN));
    EXPECT_EQ(frame.wizard->moves, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Key(d, VK_RETURN));
    EXPECT_EQ(frame.wizard->enters, 1);
    EXPECT_TRUE(Key(d, VK_TAB));
    EXPECT_EQ(frame.wizard->enters, 2);
    EXPECT_TRUE(Key(d, VK_ESCAPE));
    ASSERT_TRUE(hubtest::ProcessUntil([&] { return frame.wizard->wnd.closes == 1; }));
    EXPECT_FALSE(d.HasEnded());
  });
  EXPECT_EQ(answer, -1);
}

TEST_F(DlgProfitLossAddTest, TheWizardsChoiceNamesTheMerchandiseAndTakesItsPrice)
{
  CWizardFrame frame;
  CProfitLossTestModel::SetPrice(model->hk, 88.5f);
  Run([&](CDlgProfitLossAdd& d) {
    frame.owner = &d;
    // Another kind of record is dropped (and deleted); the owner goes back to the frame all the same.
    auto* command = new CHotKey();
    command->m_eHotKeyType = CHotKey::EHKTShortCut;
    command->m_StrParam1 = L"81";
    d.SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(command), 0);
    EXPECT_EQ(frame.owner, nullptr);
    EXPECT_EQ(frame.mode, 6);
    EXPECT_TRUE(d.m_StrMerch.IsEmpty());
    auto* key = new CHotKey();
    key->m_eHotKeyType = CHotKey::EHKTMerch;
    key->m_StrParam1 = L"00005";
    key->m_iParam1 = 2002;
    d.SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(key), 0);
    EXPECT_EQ(d.m_StrCode, CString(L"00005"));
    EXPECT_EQ(d.m_iMarketId, 2002);
    EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_MERCH), CString(L"00005(汇丰控股)"));
    // The merchandise's three decimals.
    EXPECT_EQ(d.GetPriceEdit().GetWindowTextLength(), 6);
    EXPECT_DOUBLE_EQ(d.m_dPrice, 88.5);
  });
}

// The price button works on the code of a choice in the wizard or of the edited trade: a text only typed names
// no merchandise for it. The chosen market, or the name of an edited trade, decides between the markets that
// list one code (000001 is also the index).
TEST_F(DlgProfitLossAddTest, ThePriceButtonTakesTheChosenMerchandisesPriceOrAsksForIt)
{
  CProfitLossTestModel::SetPrice(model->index, 3000);
  CProfitLossTestModel::SetPrice(model->stock, 12.34567f);
  auto choose = [](CDlgProfitLossAdd& d, const wchar_t* code, int market) {
    auto* key = new CHotKey();  // the dialog deletes it
    key->m_eHotKeyType = CHotKey::EHKTMerch;
    key->m_StrParam1 = code;
    key->m_iParam1 = market;
    d.SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(key), 0);
  };
  Run([&](CDlgProfitLossAdd& d) {
    // Typed, not chosen: the button does nothing and asks for nothing.
    SetText(d, CDlgProfitLossAdd::IDC_MERCH, L"000001(平安银行)");
    manager.requests.clear();
    Click(d, CDlgProfitLossAdd::IDC_PRICE_BUTTON);
    EXPECT_DOUBLE_EQ(d.m_dPrice, 0);
    EXPECT_FALSE(d.m_bWaitingPrice);
    EXPECT_TRUE(manager.requests.empty());
    // Chosen in the stock's market: its live price, cut to three decimals by the button.
    choose(d, L"000001", 1000);
    Click(d, CDlgProfitLossAdd::IDC_PRICE_BUTTON);
    EXPECT_DOUBLE_EQ(d.m_dPrice, 12.346);
    EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_MERCH), CString(L"000001(平安银行)"));
    // Chosen without a price yet: the choice asks for it, and the price is taken when it comes.
    CProfitLossTestModel::SetPrice(model->hk, 0);
    manager.requests.clear();
    choose(d, L"00005", 2002);
    EXPECT_TRUE(d.m_bWaitingPrice);
    EXPECT_EQ(d.GetAttendEntry().m_pMerch, model->hk);
    ASSERT_EQ(hub->GetExtraAttends().GetSize(), 1);
    bool asked = false;
    for (const hubtest::SentRequest& sent : manager.requests)
      asked = asked || (sent.type == ECTReqRealtimePrice && !sent.keys.empty() && sent.keys[0].m_StrCode == L"00005");
    EXPECT_TRUE(asked);
    // Another merchandise's price is not this one's.
    CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(model->stock);
    EXPECT_TRUE(d.m_bWaitingPrice);
    CProfitLossTestModel::SetPrice(model->hk, 77.125f);
    CRealtimePriceNotifyCenter::Instance()->NotifyRealtimePrice(model->hk);
    EXPECT_FALSE(d.m_bWaitingPrice);
    EXPECT_DOUBLE_EQ(d.m_dPrice, 77.125);
  });
  // The dialog's attend entry left with it.
  EXPECT_EQ(hub->GetExtraAttends().GetSize(), 0);

  // An edited trade's code has no market: the name in its product text decides.
  CModleTransaction record = Buy();
  record.SetProductCode(L"000001(平安银行)");
  Run(
      [&](CDlgProfitLossAdd& d) {
        Click(d, CDlgProfitLossAdd::IDC_PRICE_BUTTON);
        EXPECT_DOUBLE_EQ(d.m_dPrice, 12.346);
      },
      &record);
}

TEST_F(DlgProfitLossAddTest, EditingKeepsTheMerchandiseAndWritesOnlyAChange)
{
  const CModleTransaction original = Buy();
  CModleTransaction record = original;
  // OK without a change leaves the record; the merchandise edit is disabled.
  Run(
      [&](CDlgProfitLossAdd& d) {
        EXPECT_FALSE(d.GetMerchEdit().IsWindowEnabled());
        EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_MERCH), CString(L"00005(汇丰控股)"));
        EXPECT_EQ(Text(d, CDlgProfitLossAdd::IDC_TOTAL), CString(L"10005.000"));
        CTime day;
        d.GetDatePicker().GetTime(day);
        EXPECT_EQ(day.Format(L"%Y-%m-%d %H:%M:%S"), CString(L"2024-03-05 00:00:00"));
        // The fee is computed again at OK, to what the record holds (200 * 0.05 * 50 / 100 = 5).
        d.OnOK();
        EXPECT_TRUE(d.HasEnded());
        EXPECT_EQ(d.m_bChanged, 0);
      },
      &record);
  EXPECT_EQ(record.GetDesText(), original.GetDesText());
  EXPECT_EQ(record.GetPayValue(), original.GetPayValue());
  // Notes that differ in letter case only are a change.
  Run(
      [&](CDlgProfitLossAdd& d) {
        SetText(d, CDlgProfitLossAdd::IDC_NOTES, L"First Lot");
        d.OnOK();
        EXPECT_EQ(d.m_bChanged, 1);
      },
      &record);
  EXPECT_EQ(record.GetDesText(), CString(L"First Lot"));
  EXPECT_EQ(record.GetProductCode(), original.GetProductCode());
}

}  // namespace
