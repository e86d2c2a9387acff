// The edit that holds the application's key routing while it has the focus: suppress and restore on the
// installed switch, two edits passing the focus, a switch already off, suppress-on-focus FALSE, and no
// switch at all.
#include <gtest/gtest.h>

#include "controls/KeyRoutingHook.h"
#include "controls/NoKeySpiritEdit.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Keeps the current state and every value written through the interface, in order. A test that
// assigns "on" directly plays an outside change, which leaves no entry in writes.
class RoutingSwitch : public IKeyRoutingSwitch
{
public:
  BOOL IsKeyRoutingOn() const override { return on; }
  void SetKeyRoutingOn(BOOL bOn) override
  {
    on = bOn;
    writes.push_back(bOn);
  }
  BOOL on = TRUE;
  std::vector<BOOL> writes;
};

class NoKeySpiritEditTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The setter hands back the switch installed before, which TearDown puts back.
    m_oldRouting = SetKeyRoutingSwitch(&m_routing);
    ASSERT_TRUE(m_dialog.CreateTop(CRect(200, 200, 500, 400)));
    ASSERT_TRUE(m_first.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(20, 20, 120, 44), &m_dialog, 1801));
    ASSERT_TRUE(m_second.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(20, 60, 120, 84), &m_dialog, 1802));
    ASSERT_TRUE(m_plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(20, 100, 120, 124), &m_dialog, 1803));
    m_dialog.GetWidget()->activateWindow();
  }
  void TearDown() override
  {
    m_first.DestroyWindow();
    m_second.DestroyWindow();
    m_plain.DestroyWindow();
    m_dialog.DestroyWindow();
    guitest::Drain();
    // Comes after the windows are gone and the events drained, so focus changes during the
    // teardown still reach m_routing.
    SetKeyRoutingSwitch(m_oldRouting);
  }
  void Focus(CWnd* wnd)
  {
    wnd->SetFocus();
    // Waits until the focus has really moved, since the checks that follow depend on the edits'
    // focus handling.
    ASSERT_TRUE(guitest::ProcessUntil([wnd] { return CWnd::GetFocus() == wnd; }));
  }

  IKeyRoutingSwitch* m_oldRouting = nullptr;
  RoutingSwitch m_routing;
  controlstest::Recorder m_dialog;
  CNoKeySpiritEdit m_first;
  CNoKeySpiritEdit m_second;
  CEdit m_plain;
};

TEST_F(NoKeySpiritEditTest, TwoEditsPassingTheFocusKeepRoutingOff)
{
  Focus(&m_first);
  EXPECT_TRUE(m_first.IsHoldingKeySpirit());
  EXPECT_FALSE(m_routing.on);
  // Only the state after the change counts: the first edit has let go, the second holds, and
  // routing is off.
  Focus(&m_second);
  EXPECT_FALSE(m_first.IsHoldingKeySpirit());
  EXPECT_TRUE(m_second.IsHoldingKeySpirit());
  EXPECT_FALSE(m_routing.on);
  Focus(&m_plain);
  EXPECT_FALSE(m_second.IsHoldingKeySpirit());
  EXPECT_TRUE(m_routing.on);
  // BOOL is an integer type, so another non-zero value would also pass as true.
  for (BOOL w : m_routing.writes) EXPECT_TRUE(w == 0 || w == 1) << "written only as 0 or 1";
}

TEST_F(NoKeySpiritEditTest, ASwitchAlreadyOffStaysOff)
{
  m_routing.on = FALSE;
  Focus(&m_first);
  EXPECT_FALSE(m_routing.on);
  // The saved state is FALSE, so leaving the edit has to bring back FALSE and not simply turn
  // routing on.
  EXPECT_FALSE(m_first.GetSavedRouting());
  Focus(&m_plain);
  EXPECT_FALSE(m_routing.on);
}

TEST_F(NoKeySpiritEditTest, ASecondFocusWhileActiveChangesNothing)
{
  Focus(&m_first);
  m_routing.on = TRUE;  // someone else turned it on meanwhile
  // Sent straight to the edit that already has the focus, so it gets a second WM_SETFOCUS with no
  // loss of focus between. A second suppress would turn "on" back to FALSE.
  m_first.SendMessage(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(m_first.GetSavedRouting());
  EXPECT_TRUE(m_routing.on) << "no second suppress";
}

TEST_F(NoKeySpiritEditTest, SuppressOnFocusFalseTurnsRoutingOn)
{
  m_routing.on = FALSE;
  // Set before the focus arrives. The edit then counts as holding although routing is on.
  m_first.m_bSuppressOnFocus = false;
  Focus(&m_first);
  EXPECT_TRUE(m_first.IsHoldingKeySpirit());
  EXPECT_TRUE(m_routing.on);
}

TEST_F(NoKeySpiritEditTest, WithoutASwitchNothingChanges)
{
  SetKeyRoutingSwitch(nullptr);
  EXPECT_FALSE(m_first.SuppressKeyRouting(true));
  Focus(&m_first);
  EXPECT_FALSE(m_first.IsHoldingKeySpirit());
  // Put back before the check, while the edit still has the focus: installing a switch late must
  // not cause a write either.
  SetKeyRoutingSwitch(&m_routing);
  EXPECT_TRUE(m_routing.writes.empty());
}

TEST_F(NoKeySpiritEditTest, TheObjectGoingRestores)
{
  auto edit = std::make_unique<CNoKeySpiritEdit>();
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(150, 20, 250, 44), &m_dialog, 1804));
  Focus(edit.get());
  EXPECT_FALSE(m_routing.on);
  // The index of the first write that the destruction causes.
  const size_t before = m_routing.writes.size();
  edit.reset();
  // Its restore comes first; the focus may then pass on to another such edit, which takes it again.
  ASSERT_GT(m_routing.writes.size(), before);
  EXPECT_EQ(m_routing.writes[before], TRUE);
  EXPECT_EQ(m_routing.on, (m_first.IsHoldingKeySpirit() || m_second.IsHoldingKeySpirit()) ? FALSE : TRUE);
}

}  // namespace
