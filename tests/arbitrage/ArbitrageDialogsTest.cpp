// The arbitrage model dialog, the leg price conversion dialog and the model chooser, driven by QTest
// input over the fixture's hub; the instrument chooser, message boxes and the conversion dialog's modal run
// answered by hooks.

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowFrame.h"
#include "tests/arbitrage/ArbitrageTestSupport.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestImages.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "ui/alarms/DlgArbiFormular.h"
#include "ui/alarms/DlgArbitrage.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

using arbtest::ArbitrageFixture;

// Opens the arbitrage dialogs over a test model and checks the texts they show, the message boxes
// they raise and the models they leave in the manager. One fixture installs the hooks and a
// counting notifier around each test; a second one, derived from it, builds the formula dialog
// from a leg, an expression and a list of other instruments. Input arrives as mouse clicks, typed
// keys, WM_COMMAND messages or direct calls of the handlers. Results are read back from the
// controls, the manager's list and the notifier's counts. The hooks are static, so they must be in
// place before a dialog uses them and be taken out after the test.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CGuiTestEnvironment);

// Counts the manager's calls and ignores the models passed along. Tests reset it by assigning a
// fresh object, which zeroes the counters and keeps the registered address.
class Notices : public CArbitrageNotify
{
public:
  void OnArbitrageAdd(const T_Arbitrage*) override { ++adds; }
  void OnArbitrageDel(const T_Arbitrage*) override { ++dels; }
  void OnArbitrageModify(const T_Arbitrage*, const T_Arbitrage*) override { ++modifies; }
  int adds = 0, dels = 0, modifies = 0;
};

class ArbitrageDialogTest : public ArbitrageFixture
{
protected:
  void SetUp() override
  {
    ArbitrageFixture::SetUp();
    EnsureGuiApplication();
    // Each box is recorded and answered without waiting for a user. boxAnswer is read when the box
    // comes up, so a test may change it between two steps of the same dialog.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return boxAnswer;
    });
    // The manager is given the address of a member of this fixture, so TearDown has to take it out
    // again.
    manage->AddArbitrageNotify(&notices);
  }
  void TearDown() override
  {
    // All of this happens before the base class tears down, because manage comes from there. The
    // hooks capture this fixture or locals of a finished test body and must not stay installed.
    manage->RemoveArbitrageNotify(&notices);
    platform::SetMessageBoxHook(nullptr);
    CDlgChooseStockVar::SetChooseHook(nullptr);
    // Not every test installs this hook. It is cleared here for the one that does, whose lambda
    // refers to local variables by reference.
    CDialog::SetModalTestHook(nullptr);
    // The cache is static, so names looked up in one test would otherwise still be there for the
    // next.
    CDlgArbiFormular::ClearNameCache();
    ArbitrageFixture::TearDown();
  }
  // The instrument chooser answers with these (none: the chooser closed without a choice).
  void Choose(std::vector<CMerch*> merchs)
  {
    // The list is captured by value because the hook outlives this call. It stays installed until
    // the next Choose, so repeated choosing gives the same answer.
    CDlgChooseStockVar::SetChooseHook([merchs](CArray<CMerch*, CMerch*>& out, int multi, CMerch* current, CWnd*) {
      // One instrument, the chooser opening on the markets (no tab of the blocks holding the leg's instrument).
      EXPECT_EQ(multi, 0);
      EXPECT_EQ(current, nullptr);
      for (CMerch* m : merchs) out.Add(m);
      // The return value only tells whether something was chosen: two instruments also give 1, and
      // the number has to be read from out.
      return merchs.empty() ? 0 : 1;
    });
  }
  static void Click(CButton& button) { QTest::mouseClick(button.GetWidget(), Qt::LeftButton); }
  static CString Text(const CWnd& wnd)
  {
    CString text;
    wnd.GetWindowText(text);
    return text;
  }
  // Replaces the whole content by key presses, so the edit's change handling runs as it does for a
  // user. The keys go to the inner QLineEdit if the control wraps one, otherwise to the control's
  // own widget.
  static void Type(CEdit& edit, const char* text)
  {
    edit.SetFocus();
    // 0 to -1 selects everything. Without it, typing 3 into a field holding 2 would add a digit
    // instead of replacing the old one.
    edit.SetSel(0, -1);
    QTest::keyClicks(edit.GetWidget()->findChild<QLineEdit*>() ? edit.GetWidget()->findChild<QLineEdit*>()
                                                                : edit.GetWidget(),
                     QString::fromUtf8(text));
  }
  // Gives an empty string when no box came up, so a comparison fails cleanly where back() on an
  // empty vector would be undefined.
  CString LastBox() const { return boxes.empty() ? CString() : boxes.back(); }

  Notices notices;
  std::vector<CString> boxes;
  int boxAnswer = IDOK;
};

TEST_F(ArbitrageDialogTest, NewModelStartsAsTwoLegRatioWithTwoDecimals)
{
  CDlgArbitrage d;
  // TRUE with a null model starts a new one; the editing tests pass FALSE and the model to change.
  d.SetArbitrage(TRUE, nullptr);
  // Create opens the dialog without a modal loop, so the test keeps control and can drive it step
  // by step.
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  EXPECT_EQ(Text(d), CString(L"套利分析模型"));
  CString type, price;
  d.GetTypeList().GetLBText(d.GetTypeList().GetCurSel(), type);
  d.GetPriceTypeList().GetLBText(d.GetPriceTypeList().GetCurSel(), price);
  EXPECT_EQ(type, CString(L"两腿套利"));
  EXPECT_EQ(price, CString(L"多/空"));
  // The item data carries the enum value of the spread model, so a row is tied to its meaning by
  // data and not by its position alone.
  EXPECT_EQ(d.GetPriceTypeList().GetItemData(0), (DWORD_PTR)T_Arbitrage::EAPRatio);
  EXPECT_EQ(Text(d.GetDecimalsEdit()), CString(L"2"));
  EXPECT_EQ(Text(d.GetLegLabel(0)), CString(L"A多"));
  EXPECT_EQ(Text(d.GetLegLabel(1)), CString(L"B空"));
  EXPECT_FALSE(d.GetLegLabel(2).IsWindowVisible());
  EXPECT_FALSE(d.GetChooseButton(2).IsWindowVisible());
  // 蝶式套利 shows leg C's row; 两腿套利 hides it again.
  d.GetTypeList().SetCurSel(1);
  // In MFC, SetCurSel does not send CBN_SELCHANGE, so the message a user's choice would cause is
  // sent by hand to make the dialog lay out its leg rows.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbitrage::IDC_TYPE, CBN_SELCHANGE), 0);
  // A child window counts as visible only if its parent is shown too, so this has to come before
  // the check that leg C's row has appeared.
  d.ShowWindow(SW_SHOW);
  EXPECT_TRUE(d.GetConvertButton(2).IsWindowVisible());
  EXPECT_EQ(Text(d.GetLegLabel(2)), CString(L"C多"));
  d.GetTypeList().SetCurSel(0);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbitrage::IDC_TYPE, CBN_SELCHANGE), 0);
  EXPECT_FALSE(d.GetLegFormulaEdit(2).IsWindowVisible());
}

TEST_F(ArbitrageDialogTest, DecimalsOutsideOneToFourBecomeTwoAtOnce)
{
  struct Case
  {
    const char* typed;
    const wchar_t* shown;
  };
  // The cases run one after another in the same dialog. 0 and 7 lie outside the range and turn
  // into 2, while 3, 4 and the lower bound 1 stay as typed.
  const Case cases[] = {{"0", L"2"}, {"7", L"2"}, {"3", L"3"}, {"4", L"4"}, {"1", L"1"}};
  CDlgArbitrage d;
  d.SetArbitrage(TRUE, nullptr);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(d.GetDecimalsEdit(), c.typed);
    // The text is read right after the key press, with no change of focus and no OK in between, so
    // the correction has to happen while typing.
    EXPECT_EQ(Text(d.GetDecimalsEdit()), CString(c.shown));
  }
}

// The checks of 确定 in their order: each case fails at exactly one of them; the manager is untouched
// until all pass.
TEST_F(ArbitrageDialogTest, OkChecksInOrder)
{
  CMerch* a = Find(2007, L"IF2501");
  CMerch* b = Find(2007, L"IF2502");
  CMerch* c = Find(2007, L"IH2501");
  struct Case
  {
    const char* what;
    int type;  // list row, -1 none
    // Row of the spread list, -1 for none; row 1 is the difference, as the accepted cases confirm.
    int price;
    CMerch* legs[3];
    const wchar_t* box;  // null: accepted
  };
  // The legs a, b, b show that leg C counts only for a butterfly: with type 1 they are refused as
  // duplicates, with type 0 they are accepted. A new check in the dialog needs a row here that
  // passes all the checks before it.
  const Case cases[] = {
      {"no type", -1, 0, {a, b, nullptr}, L"请选择套利模型"},
      {"no spread model", 0, -1, {a, b, nullptr}, L"请选择价差模型"},
      {"no leg A", 0, 0, {nullptr, b, nullptr}, L"请选择商品(A多)"},
      {"no leg B", 0, 0, {a, nullptr, nullptr}, L"请选择商品(B空)"},
      {"butterfly without C", 1, 0, {a, b, nullptr}, L"请选择商品(C多)"},
      {"A equals B", 0, 0, {a, a, nullptr}, L"不能选择重复商品!"},
      {"B equals C", 1, 0, {a, b, b}, L"不能选择重复商品!"},
      {"A equals C", 1, 0, {a, b, a}, L"不能选择重复商品!"},
      {"two legs, C ignored", 0, 1, {a, b, b}, nullptr},
      {"butterfly", 1, 1, {a, b, c}, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The manager lives through the whole loop. Without emptying it, the second accepted case
    // would find two models where one is expected.
    manage->GetArbitrageList().RemoveAll();
    notices = Notices();
    CDlgArbitrage d;
    d.SetArbitrage(TRUE, nullptr);
    ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
    d.GetTypeList().SetCurSel(k.type);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbitrage::IDC_TYPE, CBN_SELCHANGE), 0);
    d.GetPriceTypeList().SetCurSel(k.price);
    for (int leg = 0; leg < 3; ++leg)
      if (k.legs[leg]) {
        Choose({k.legs[leg]});
        // The handler takes its instrument from the hook set just before. A null entry in the
        // table skips the call, so that leg of the new model stays without an instrument.
        d.OnChooseMerch(leg);
      }
    // Drops anything raised while the legs were filled, so the count below belongs to the OK
    // button alone.
    boxes.clear();
    d.ShowWindow(SW_SHOW);
    Click(d.GetOkButton());
    if (k.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], CString(k.box));
      // A refusal leaves the dialog open for correction, with nothing added and no notice sent.
      EXPECT_FALSE(d.HasEnded());
      EXPECT_EQ(manage->GetArbitrageList().GetSize(), 0);
      EXPECT_EQ(notices.adds, 0);
      continue;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(d.HasEnded());
    ASSERT_EQ(manage->GetArbitrageList().GetSize(), 1);
    EXPECT_EQ(notices.adds, 1);
    const T_Arbitrage& added = manage->GetArbitrageList()[0];
    // Comparing the enum with the list row requires both to number the models alike: 0 for two
    // legs, 1 for the butterfly.
    EXPECT_EQ(added.m_eArbitrage, k.type);
    EXPECT_EQ(added.m_ePrice, T_Arbitrage::EAPDiff);
    EXPECT_EQ(added.m_iSaveDec, 2);
    // In the two-leg case b was chosen for leg C, yet the stored model must not carry it.
    EXPECT_EQ(added.m_ArbC.m_pMerch, k.type == 1 ? c : nullptr);
  }
}

TEST_F(ArbitrageDialogTest, ChangedLegDropsItsFormulaSameLegKeepsIt)
{
  CMerch* a = Find(2007, L"IF2501");
  CMerch* b = Find(2007, L"IF2502");
  CMerch* other = Find(2007, L"IH2501");
  // The expression uses the leg's own IF2501 and also IH2501, which is therefore handed over as
  // the other instrument.
  T_Arbitrage model = Model(T_Arbitrage::EABTwoLeg, T_Arbitrage::EAPDiff, a, b, nullptr, L"IF2501*2-IH2501",
                            CString(), {other});
  CDlgArbitrage d;
  d.SetArbitrage(FALSE, &model);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  EXPECT_EQ(Text(d.GetLegLabel(0)), CString(L"IF2501"));
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString(L"IF2501*2-IH2501"));
  // The chooser closed without a choice, or with two: nothing changes.
  Choose({});
  d.OnChooseMerch(0);
  // The hook returns 1 for these two, so the dialog cannot go by the return value and has to look
  // at how many instruments it received.
  Choose({b, other});
  d.OnChooseMerch(0);
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString(L"IF2501*2-IH2501"));
  Choose({a});
  d.OnChooseMerch(0);
  ASSERT_TRUE(d.GetArbitrage().m_ArbA.m_pFormula);
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString(L"IF2501*2-IH2501"));
  // A really different instrument clears the formula and the list of other instruments together,
  // since the old expression still names IF2501. Clearing only one of them would leave the leg
  // inconsistent.
  Choose({other});
  d.OnChooseMerch(0);
  EXPECT_FALSE(d.GetArbitrage().m_ArbA.m_pFormula);
  EXPECT_TRUE(d.GetArbitrage().m_ArbA.m_aOtherMerch.empty());
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString());
  EXPECT_EQ(Text(d.GetLegLabel(0)), CString(L"IH2501"));
}

TEST_F(ArbitrageDialogTest, ButterflyEditedToTwoLegsLosesLegCAndKeepsAlarm)
{
  CMerch* a = Find(2007, L"IF2501");
  CMerch* b = Find(2007, L"IF2502");
  CMerch* c = Find(2007, L"IH2501");
  T_Arbitrage model = Model(T_Arbitrage::EABButterfly, T_Arbitrage::EAPRatio, a, b, c);
  // Leg C gets a formula as well, so the test can see that both instrument and formula go when the
  // model becomes two-legged.
  model.m_ArbC.m_pFormula = std::make_unique<CArbitrageFormula>();
  model.m_ArbC.m_pFormula->SetFormula(L"IH2501");
  model.m_iSaveDec = 3;
  model.m_iAlarm = 1;
  model.m_fUp = 5;
  manage->AddArbitrage(model);
  // Adding the model above already caused a notice; the reset leaves only what the dialog does.
  notices = Notices();
  CDlgArbitrage d;
  d.SetArbitrage(FALSE, &model);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  EXPECT_TRUE(d.GetLegLabel(2).IsWindowVisible());
  EXPECT_EQ(Text(d.GetDecimalsEdit()), CString(L"3"));
  d.GetTypeList().SetCurSel(0);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbitrage::IDC_TYPE, CBN_SELCHANGE), 0);
  EXPECT_FALSE(d.GetLegLabel(2).IsWindowVisible());
  d.OnOK();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(notices.modifies, 1);
  // The edited model takes the place of the old entry, so the list still holds one.
  ASSERT_EQ(manage->GetArbitrageList().GetSize(), 1);
  const T_Arbitrage& saved = manage->GetArbitrageList()[0];
  EXPECT_FALSE(saved.IsButterfly());
  EXPECT_EQ(saved.m_ArbC.m_pMerch, nullptr);
  EXPECT_FALSE(saved.m_ArbC.m_pFormula);
  // Decimals, alarm state and upper limit are not touched in the dialog here. They have to come
  // through from the model given to SetArbitrage and must not fall back to the defaults of a new
  // one.
  EXPECT_EQ(saved.m_iSaveDec, 3);
  EXPECT_EQ(saved.m_iAlarm, 1);
  EXPECT_FLOAT_EQ(saved.m_fUp, 5);
}

TEST_F(ArbitrageDialogTest, UnchangedEditTellsTheReplacement)
{
  T_Arbitrage model = Model(T_Arbitrage::EABTwoLeg, T_Arbitrage::EAPDiff, Find(2007, L"IF2501"), Find(2007, L"IF2502"));
  manage->AddArbitrage(model);
  notices = Notices();
  CDlgArbitrage d;
  d.SetArbitrage(FALSE, &model);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  d.OnOK();
  EXPECT_TRUE(d.HasEnded());
  // A notice arrives although no control was touched, so a listener cannot take a modify call as
  // proof that some field differs.
  EXPECT_EQ(notices.modifies, 1);
  EXPECT_EQ(manage->GetArbitrageList().GetSize(), 1);
}

// 价格换算: a warning without instrument; otherwise the conversion dialog's answer goes into the leg.
TEST_F(ArbitrageDialogTest, PriceConversionOfALeg)
{
  CMerch* a = Find(2007, L"IF2501");
  CMerch* other = Find(2007, L"IH2501");
  CDlgArbitrage d;
  d.SetArbitrage(TRUE, nullptr);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  int runs = 0;
  // Empty until the first assignment below. Calling an empty std::function throws, so the first
  // conversion, made without an instrument, must stop before it opens the dialog.
  std::function<INT_PTR(CDialog&)> answer;
  // Stands in for the modal loop. The dialog's controls already exist when it is called, so the
  // answers can read and fill them; the returned value is what the calling dialog gets as the
  // result.
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    ++runs;
    return answer(dialog);
  });
  d.OnConvertPrice(0);
  EXPECT_EQ(LastBox(), CString(L"请先选择商品!"));
  EXPECT_EQ(runs, 0);

  Choose({a});
  d.OnChooseMerch(0);
  answer = [&](CDialog& dialog) -> INT_PTR {
    // The cast to a reference throws if some other dialog was opened, so a wrong dialog cannot
    // pass unnoticed.
    auto& f = dynamic_cast<CDlgArbiFormular&>(dialog);
    // Without a formula the expression starts as the leg's own name, which means the price
    // unchanged.
    EXPECT_EQ(Text(f.GetExpressionEdit()), CString(L"IF2501"));
    f.GetExpressionEdit().SetWindowText(L"IF2501 - IH2501 * 0.5");
    f.OnOK();
    return IDOK;
  };
  d.OnConvertPrice(0);
  EXPECT_EQ(runs, 1);
  const T_ArbitrageLeg& leg = d.GetArbitrage().m_ArbA;
  ASSERT_TRUE(leg.m_pFormula);
  EXPECT_EQ(leg.m_pFormula->GetFormula(), CString(L"IF2501 - IH2501 * 0.5"));
  EXPECT_TRUE(leg.m_pFormula->IsCompiled());
  // The leg's own IF2501 is not listed, although the expression names it; only IH2501 counts as
  // another instrument.
  EXPECT_EQ(leg.m_aOtherMerch, std::vector<CMerch*>{other});
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString(L"IF2501 - IH2501 * 0.5"));

  // Cancelled: nothing changes; an empty expression removes the formula.
  answer = [](CDialog&) -> INT_PTR { return IDCANCEL; };
  d.OnConvertPrice(0);
  EXPECT_TRUE(d.GetArbitrage().m_ArbA.m_pFormula);
  answer = [&](CDialog& dialog) -> INT_PTR {
    auto& f = dynamic_cast<CDlgArbiFormular&>(dialog);
    // The second opening starts from the stored expression, not from the leg's name again.
    EXPECT_EQ(Text(f.GetExpressionEdit()), CString(L"IF2501 - IH2501 * 0.5"));
    f.GetExpressionEdit().SetWindowText(L"");
    f.OnOK();
    return IDOK;
  };
  d.OnConvertPrice(0);
  EXPECT_FALSE(d.GetArbitrage().m_ArbA.m_pFormula);
  EXPECT_TRUE(d.GetArbitrage().m_ArbA.m_aOtherMerch.empty());
  EXPECT_EQ(Text(d.GetLegFormulaEdit(0)), CString());
}

// Adds only the building of the formula dialog; hooks, recorded boxes and cleanup come from the
// base fixture.
class ArbiFormularTest : public ArbitrageDialogTest
{
protected:
  // Creates the dialog with the given expression, or with a null formula if none is given. The
  // formula object and the list are locals that end with this call, so only the dialog itself
  // outlives it.
  std::unique_ptr<CDlgArbiFormular> Open(CMerch* leg, const wchar_t* formula = nullptr,
                                         std::vector<CMerch*> others = {})
  {
    auto f = std::make_unique<CDlgArbiFormular>();
    CArbitrageFormula given;
    if (formula) given.SetFormula(formula);
    CArray<CMerch*, CMerch*> list;
    for (CMerch* m : others) list.Add(m);
    f->SetLegFormula(leg, formula ? &given : nullptr, list);
    // An ASSERT macro returns without a value and so cannot be used in this function; a failure
    // here is noted and the test goes on.
    EXPECT_TRUE(f->Create(CDlgArbiFormular::IDD, nullptr));
    return f;
  }
};

TEST_F(ArbiFormularTest, CheckAnswersValidOrTheErrorAndPosition)
{
  CMerch* leg = Find(2007, L"IF2501");
  struct Case
  {
    const wchar_t* expression;
    bool valid;
    size_t others;
  };
  // The last two fail for different reasons: one lacks an operand, the other is well formed but
  // names an instrument that does not exist.
  const Case cases[] = {
      {L"IF2501", true, 0},
      {L"if2501*2", true, 0},  // names match ignoring case
      {L"IF2501-(IH2501)", true, 1},
      {L"IF2501+", false, 0},
      {L"IF2501+NOSUCH", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(arbtest::U8(c.expression));
    // IH2501 is handed in for every case, yet the plain IF2501 expects no others. The list read
    // after the check has to follow the expression and not what was passed in.
    auto f = Open(leg, nullptr, {Find(2007, L"IH2501")});
    f->GetExpressionEdit().SetWindowText(c.expression);
    boxes.clear();
    f->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbiFormular::IDC_CHECK, BN_CLICKED), 0);
    ASSERT_EQ(boxes.size(), 1u);
    if (c.valid) {
      EXPECT_EQ(boxes[0], CString(L"公式合法!"));
    } else {
      CString expected;
      // The expected text is built from the formula's own error, so this checks how the box puts
      // it together and not its wording. The emptiness check below keeps two blank errors from
      // matching.
      expected.Format(L"错误信息:\n%s 位置:%d!", f->GetFormula().GetError().GetString(), f->GetFormula().GetErrorPos());
      EXPECT_EQ(boxes[0], expected);
      EXPECT_FALSE(f->GetFormula().GetError().IsEmpty());
    }
    CArray<CMerch*, CMerch*> others;
    f->GetOtherMerchs(others);
    EXPECT_EQ((size_t)others.GetSize(), c.others);
  }
}

TEST_F(ArbiFormularTest, InsertReplacesTheSelectionAsOneUndoStep)
{
  CMerch* leg = Find(2007, L"IF2501");
  // This name contains a minus and a space, so it can stand in an expression as one operand only
  // if it is recognised as a whole.
  CMerch* other = Find(1, L"X-1 Y");
  auto f = Open(leg);
  f->ShowWindow(SW_SHOW);
  f->GetWidget()->activateWindow();
  // The window system activates a window asynchronously, and the focus check below needs an active
  // one.
  EXPECT_TRUE(guitest::ProcessUntil([&] { return f->GetWidget()->isActiveWindow(); }));
  CEdit& edit = f->GetExpressionEdit();
  EXPECT_EQ(Text(edit), CString(L"IF2501"));
  edit.SetWindowText(L"IF2501-1");
  // Clears the history left by setting the text, so the single Undo below can only take back the
  // insertion.
  edit.EmptyUndoBuffer();
  edit.SetFocus();
  // In IF2501-1 the name takes positions 0 to 5 and the minus is at 6, so the range 7 to 8 covers
  // the last character.
  edit.SetSel(7, 8);  // the "1"
  // A press of the button takes the focus from the edit first; the selection stays the one replaced.
  if (CWnd* button = f->GetDlgItem(CDlgArbiFormular::IDC_INSERT)) button->SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), f->GetDlgItem(CDlgArbiFormular::IDC_INSERT));
  Choose({other});
  f->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbiFormular::IDC_INSERT, BN_CLICKED), 0);
  // The name goes in with brackets around it, which keeps its own minus apart from the one before
  // it.
  EXPECT_EQ(Text(edit), CString(L"IF2501-(X-1 Y)"));
  EXPECT_TRUE(edit.CanUndo());
  // One step has to restore both the replaced character and the inserted name; as two steps the
  // text would stop at IF2501- here.
  edit.Undo();
  EXPECT_EQ(Text(edit), CString(L"IF2501-1"));
  edit.SetWindowText(L"IF2501-(X-1 Y)");
  boxes.clear();
  f->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbiFormular::IDC_CHECK, BN_CLICKED), 0);
  EXPECT_EQ(LastBox(), CString(L"公式合法!"));
  CArray<CMerch*, CMerch*> others;
  f->GetOtherMerchs(others);
  ASSERT_EQ(others.GetSize(), 1);
  EXPECT_EQ(others[0], other);
  // A chooser closed without a choice inserts nothing.
  Choose({});
  f->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgArbiFormular::IDC_INSERT, BN_CLICKED), 0);
  EXPECT_EQ(Text(edit), CString(L"IF2501-(X-1 Y)"));
}

TEST_F(ArbiFormularTest, OkWithAnInvalidExpressionAsksYesLeavesNoStays)
{
  CMerch* leg = Find(2007, L"IF2501");
  {
    auto f = Open(leg, L"IF2501*2");
    EXPECT_EQ(Text(f->GetExpressionEdit()), CString(L"IF2501*2"));
    f->GetExpressionEdit().SetWindowText(L"");
    // An empty expression is accepted without a question, because it stands for a leg without
    // conversion.
    f->OnOK();
    EXPECT_TRUE(f->HasEnded());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(f->GetExpression().IsEmpty());
  }
  {
    auto f = Open(leg);
    f->GetExpressionEdit().SetWindowText(L"IF2501*");
    boxAnswer = IDNO;
    f->OnOK();
    EXPECT_FALSE(f->HasEnded());
    ASSERT_EQ(boxes.size(), 1u);
    // Only the fixed beginning is compared, as the error text that follows depends on the
    // expression.
    EXPECT_EQ(boxes[0].Find(L"公式非法, 不会保存, 是否继续？\r\n错误内容: "), 0);
    EXPECT_EQ(Text(f->GetExpressionEdit()), CString(L"IF2501*"));
    // The same dialog is tried again with the other answer. It now closes, but hands back an empty
    // expression, so the invalid text never reaches the caller.
    boxAnswer = IDYES;
    f->OnOK();
    EXPECT_TRUE(f->HasEnded());
    EXPECT_TRUE(f->GetExpression().IsEmpty());
  }
}

// The name cache holds no instrument object across a rebuilt model: a name looked up before a new login
// resolves to the new model's instrument.
TEST_F(ArbiFormularTest, NameCacheFollowsARebuiltModel)
{
  // The first lookup puts the name into the cache, which the steps below then try to catch out of
  // date.
  CMerch* before = CDlgArbiFormular::FindMerchByDisplayName(L"ih2501");
  ASSERT_EQ(before, Find(2007, L"IH2501"));
  // From here on before points into the cleared model and is not used again.
  hub->m_MerchManager.Clear();
  EXPECT_EQ(CDlgArbiFormular::FindMerchByDisplayName(L"ih2501"), nullptr);
  hubtest::BuildModel(hub->m_MerchManager, {{2007, {L"IH2501"}}});
  // The lookup goes by display name, so the rebuilt instrument is given one by hand before it is
  // searched.
  Find(2007, L"IH2501")->m_StrName = L"IH2501";
  EXPECT_EQ(CDlgArbiFormular::FindMerchByDisplayName(L"IH2501"), Find(2007, L"IH2501"));
}

TEST_F(ArbitrageDialogTest, ChooserRefusesWithoutSelectionAndReturnsTheRowsModel)
{
  manage->AddArbitrage(Model(T_Arbitrage::EABTwoLeg, T_Arbitrage::EAPDiff, Find(2007, L"IF2501"), Find(2007, L"IF2502")));
  manage->AddArbitrage(Model(T_Arbitrage::EABTwoLeg, T_Arbitrage::EAPRatio, Find(2007, L"IF2501"), Find(2007, L"IH2501")));
  CDlgArbitrageSel d;
  ASSERT_TRUE(d.Create(CDlgArbitrageSel::IDD, nullptr));
  ASSERT_EQ(d.GetList().GetItemCount(), 2);
  // Row and list index agree, which the selection of row 1 below relies on.
  EXPECT_EQ(d.GetList().GetItemText(1, 0), manage->GetArbitrageList()[1].GetName());
  d.OnOK();
  EXPECT_EQ(LastBox(), CString(L"请选择一个套利商品!"));
  EXPECT_FALSE(d.HasEnded());
  EXPECT_EQ(d.GetSelArbitrage(), nullptr);
  d.GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  d.OnOK();
  EXPECT_TRUE(d.HasEnded());
  // The addresses are compared: the chooser returns a pointer into the manager's list, which holds
  // only while that entry stays in place.
  EXPECT_EQ(d.GetSelArbitrage(), &manage->GetArbitrageList()[1]);
}

TEST_F(ArbitrageDialogTest, DialogsRendered)
{
  T_Arbitrage model = Model(T_Arbitrage::EABButterfly, T_Arbitrage::EAPDiff, Find(2007, L"IF2501"),
                            Find(2007, L"IF2502"), Find(2007, L"IH2501"), L"IF2501*2");
  manage->AddArbitrage(model);
  CDlgArbitrage d;
  d.SetArbitrage(FALSE, &model);
  ASSERT_TRUE(d.Create(CDlgArbitrage::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  // Only the saving is checked, here and for the two dialogs below. How the image looks has to be
  // judged by eye.
  EXPECT_TRUE(platform::FrameWidget(&d)->grab().toImage().save(TestImagePath("DlgArbitrage.png")));
  CDlgArbiFormular f;
  CArray<CMerch*, CMerch*> none;
  f.SetLegFormula(Find(2007, L"IF2501"), nullptr, none);
  ASSERT_TRUE(f.Create(CDlgArbiFormular::IDD, nullptr));
  f.ShowWindow(SW_SHOW);
  EXPECT_TRUE(platform::FrameWidget(&f)->grab().toImage().save(TestImagePath("DlgArbiFormular.png")));
  CDlgArbitrageSel s;
  ASSERT_TRUE(s.Create(CDlgArbitrageSel::IDD, nullptr));
  s.ShowWindow(SW_SHOW);
  EXPECT_TRUE(platform::FrameWidget(&s)->grab().toImage().save(TestImagePath("DlgArbitrageSel.png")));
}

}  // namespace
