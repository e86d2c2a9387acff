// The wizard-bound edit against a stand-in main frame and wizard, and the key-routing switch it holds.
#include "controls/BindKeySpiritEdit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "common/HotKey.h"
#include "controls/KeyRoutingHook.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/gui/Keys.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The open wizard: a small window that records how its owner steers it.
class FakeWizard : public controlstest::Recorder, public IKeyboardWizard
{
public:
  FakeWizard() : controlstest::Recorder({WM_KEYDOWN, WM_CLOSE}) {}
  CWnd* GetWizardWnd() override { return this; }
  void SetInputText(const CString& StrText) override { texts.push_back(StrText); }
  void MoveSelection(BOOL bUp) override { moves.push_back(bUp); }
  void SetClosing(BOOL bClosing) override { closing = bClosing; }
  void SetEditBound(BOOL bBound) override { bound = bBound; }

  std::vector<CString> texts;
  std::vector<BOOL> moves;
  BOOL closing = -1;
  BOOL bound = -1;
};

class FakeFrame : public IIoViewMainFrame
{
public:
  int NextViewId() override { return 1; }
  void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) override
  {
    owner = pOwner;
    mode = iMode;
  }
  void ShowKeyboardWizard(const RECT& rcPlacement, const CHotKey*, CWnd* pOwner, int iMode) override
  {
    ++shown;
    placement = rcPlacement;
    SetKeyboardWizardOwner(pOwner, iMode);
    // Shown without activation, as the wizard is: the focus stays where the user types.
    wizard = std::make_unique<FakeWizard>();
    wizard->CreateEx(WS_EX_TOOLWINDOW, nullptr, L"", WS_POPUP, placement, nullptr, 0);
    wizard->GetWidget()->setAttribute(Qt::WA_ShowWithoutActivating);
    wizard->ShowWindow(SW_SHOWNOACTIVATE);
  }
  IKeyboardWizard* GetKeyboardWizard() override { return wizard && wizard->m_hWnd ? wizard.get() : nullptr; }

  int shown = 0;
  CRect placement;
  CWnd* owner = nullptr;
  int mode = -1;
  std::unique_ptr<FakeWizard> wizard;
};

class FakeRouting : public IKeyRoutingSwitch
{
public:
  BOOL IsKeyRoutingOn() const override { return on; }
  void SetKeyRoutingOn(BOOL bOn) override { on = bOn; }
  BOOL on = TRUE;
};

// The edit, counting the Enter presses that reach it.
class CountingEdit : public CBindKeySpiritEdit
{
public:
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    if (nChar == VK_RETURN) ++enters;
    CBindKeySpiritEdit::OnKeyDown(nChar, nRepCnt, nFlags);
  }
  int enters = 0;
};

class BindKeySpiritEditTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_oldFrame = GetIoViewMainFrame();
    SetIoViewMainFrame(&m_frame);
    m_oldRouting = SetKeyRoutingSwitch(&m_routing);
    ASSERT_TRUE(m_dialog.CreateTop(CRect(200, 200, 500, 400)));
    // A narrow edit: 60 pixels.
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 80, 44), &m_dialog, 1703));
    ASSERT_TRUE(m_other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 60, 200, 84), &m_dialog, 1704));
    m_dialog.GetWidget()->activateWindow();
    m_edit.SetFocus();
    ASSERT_TRUE(guitest::ProcessUntil([this] { return CWnd::GetFocus() == &m_edit; }));
  }
  void TearDown() override
  {
    m_frame.wizard.reset();
    m_edit.DestroyWindow();
    m_other.DestroyWindow();
    m_dialog.DestroyWindow();
    guitest::Drain();
    SetKeyRoutingSwitch(m_oldRouting);
    SetIoViewMainFrame(m_oldFrame);
  }

  IIoViewMainFrame* m_oldFrame = nullptr;
  IKeyRoutingSwitch* m_oldRouting = nullptr;
  FakeFrame m_frame;
  FakeRouting m_routing;
  controlstest::Recorder m_dialog{{UM_KEYBOARD_WIZARD_CHOICE, UM_KEYBOARD_WIZARD_CLOSED}};
  CountingEdit m_edit;
  CEdit m_other;
};

TEST_F(BindKeySpiritEditTest, TypingOpensTheWizardBelowANarrowEdit)
{
  EXPECT_FALSE(m_routing.on);  // the program-wide wizard stays shut while the edit has the focus
  QTest::keyClick(m_edit.GetWidget(), '6');
  ASSERT_EQ(m_frame.shown, 1);
  CRect edit;
  m_edit.GetWindowRect(&edit);
  EXPECT_EQ(m_frame.placement, CRect(edit.left, edit.bottom, edit.left + 152, edit.bottom + 200));
  EXPECT_EQ(m_frame.owner, &m_edit);
  EXPECT_EQ(m_frame.mode, 0);
  EXPECT_EQ(m_frame.wizard->closing, FALSE);
  EXPECT_EQ(m_frame.wizard->bound, TRUE);
  // The text follows every change; the open wizard is not opened again.
  QTest::keyClick(m_edit.GetWidget(), '0');
  EXPECT_EQ(m_frame.shown, 1);
  ASSERT_EQ(m_frame.wizard->texts.size(), 2u);
  EXPECT_EQ(m_frame.wizard->texts[0], CString(L"6"));
  EXPECT_EQ(m_frame.wizard->texts[1], CString(L"60"));
}

TEST_F(BindKeySpiritEditTest, KeysGoToTheOpenWizard)
{
  QTest::keyClick(m_edit.GetWidget(), '6');
  ASSERT_TRUE(m_frame.wizard);
  QTest::keyClick(m_edit.GetWidget(), Qt::Key_Down);
  QTest::keyClick(m_edit.GetWidget(), Qt::Key_Up);
  EXPECT_EQ(m_frame.wizard->moves, (std::vector<BOOL>{FALSE, TRUE}));
  QTest::keyClick(m_edit.GetWidget(), Qt::Key_Return);
  guitest::Drain();
  const auto keys = m_frame.wizard->Of(WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wParam, (WPARAM)VK_RETURN);
  EXPECT_EQ(m_edit.enters, 1);  // and Enter still reached the edit
}

TEST_F(BindKeySpiritEditTest, FocusIntoTheWizardKeepsItOpen)
{
  QTest::keyClick(m_edit.GetWidget(), '6');
  ASSERT_TRUE(m_frame.wizard);
  m_edit.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame.wizard->m_hWnd));
  guitest::Drain();
  EXPECT_TRUE(m_frame.wizard->Of(WM_CLOSE).empty());
  EXPECT_EQ(m_frame.owner, &m_edit);
  EXPECT_FALSE(m_routing.on);

  // Anywhere else: the wizard closes and goes back to the frame; the routing comes back.
  m_dialog.GetWidget()->activateWindow();
  m_other.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([this] { return !m_frame.wizard->Of(WM_CLOSE).empty(); }));
  EXPECT_EQ(m_frame.owner, nullptr);
  EXPECT_EQ(m_frame.mode, 6);
  EXPECT_EQ(m_frame.wizard->closing, TRUE);
  EXPECT_TRUE(m_routing.on);
}

TEST_F(BindKeySpiritEditTest, FocusSelectsAllAndChoicesReachTheParent)
{
  m_other.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([this] { return CWnd::GetFocus() == &m_other; }));
  EXPECT_TRUE(m_routing.on);
  m_edit.SetWindowText(L"600036");
  m_edit.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([this] {
    int start = -1, end = -1;
    m_edit.GetSel(start, end);
    return start == 0 && end == 6;
  }));

  // The wizard's choice: the parent gets it and frees the record.
  auto* choice = new CHotKey;
  choice->m_eHotKeyType = CHotKey::EHKTMerch;
  choice->m_StrParam1 = L"600036";
  ASSERT_TRUE(m_edit.PostMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(choice), 0));
  guitest::Drain();
  const auto received = m_dialog.Of(UM_KEYBOARD_WIZARD_CHOICE);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].wParam, reinterpret_cast<WPARAM>(choice));
  delete choice;

  // The closing notice releases the routing early when the edit has no focus.
  m_other.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([this] { return CWnd::GetFocus() == &m_other; }));
  m_edit.SendMessage(UM_KEYBOARD_WIZARD_CLOSED);
  EXPECT_EQ(m_dialog.Of(UM_KEYBOARD_WIZARD_CLOSED).size(), 1u);
  EXPECT_TRUE(m_routing.on);
}

TEST_F(BindKeySpiritEditTest, ChoiceToAWindowThatWentIsFreed)
{
  // Under the leak checker: the record of a choice whose window is destroyed before it arrives is freed.
  CEdit target;
  ASSERT_TRUE(target.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_dialog, 1705));
  ASSERT_TRUE(target.PostMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(new CHotKey), 0));
  // The radio buttons' group message has no record.
  ASSERT_TRUE(target.PostMessage(UM_KEYBOARD_WIZARD_CHOICE, 0, 0));
  target.DestroyWindow();
  guitest::Drain();
}

TEST_F(BindKeySpiritEditTest, DestroyedWhileFocusedGivesTheRoutingBack)
{
  EXPECT_FALSE(m_routing.on);
  m_edit.DestroyWindow();
  EXPECT_TRUE(m_routing.on);
  // Early release.
  CNoKeySpiritEdit plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 80, 120), &m_dialog, 1706));
  plain.SetFocus();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return plain.IsHoldingKeySpirit(); }));
  EXPECT_FALSE(m_routing.on);
  plain.ReleaseKeySpirit();
  EXPECT_TRUE(m_routing.on);
}

}  // namespace
