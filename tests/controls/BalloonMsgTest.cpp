/*
 * Shows notices through ShowBalloonMsg and ShowBalloonMsgAtWnd and checks where each one ends up:
 * in the list of open balloons, or as a request caught by the message box hook. The
 * EnableBalloonTips setting picks between the two. The list outlives a single test, so the fixture
 * empties it before the next test counts. After asking for a close, the tests pump events with
 * ProcessUntil until the list has the expected size.
 */
#include "controls/BalloonMsg.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include "common/EtcConfig.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/TestHooks.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Every test starts with no balloon, a settings store of its own and a message box that only records.
class BalloonMsgTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    // Both paths lie in this test's own temporary directory and the fixture creates neither file,
    // so no setting carries over from another test.
    CEtcConfig::Instance()->Load(platform::FromQString(m_dir.filePath("etcConfig.xml")),
                                 platform::FromQString(m_dir.filePath("defaults.xml")));
    // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
    // Returning IDOK answers the box without a user.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      m_boxes.push_back(r);
      return IDOK;
    });
  }
  void TearDown() override
  {
    CloseAllBalloonMsg();
    guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().empty(); });
    platform::SetMessageBoxHook(nullptr);
  }
  // A failed ASSERT here leaves only this helper; the calling test runs on.
  static void SetTips(LPCTSTR value) { ASSERT_TRUE(CEtcConfig::Instance()->SetValue(L"", L"EnableBalloonTips", value)); }

  QTemporaryDir m_dir;
  std::vector<platform::MessageBoxRequest> m_boxes;
};

TEST_F(BalloonMsgTest, SettingDecidesBetweenBalloonAndMessageBox)
{
  struct Case
  {
    LPCTSTR setting;  // null: absent
    BOOL enabled;
  };
  // The value is not compared as plain text with "0": " 0 " and "00" also switch the balloons off,
  // while "yes" and an absent value leave them on.
  const Case cases[] = {{nullptr, TRUE}, {L"1", TRUE}, {L"0", FALSE}, {L" 0 ", FALSE}, {L"yes", TRUE}, {L"00", FALSE}};
  for (const Case& c : cases) {
    SetTips(c.setting);
    EXPECT_EQ(IsBalloonTipsEnabled(), c.enabled) << (c.setting ? platform::ToQString(c.setting).toStdString() : std::string("absent"));
  }

  // Switched off: one message box per notice, the title and a blank line before the text, the kind's icon.
  SetTips(L"0");
  struct Box
  {
    LPCTSTR title;
    int kind;
    LPCTSTR text;
    UINT icon;
  };
  // An empty title takes the blank line with it, so the last row expects the text alone. Kind 7
  // expects the warning icon.
  const Box boxes[] = {
      {L"网络", BALLOON_ICON_NONE, L"网络\n\n连接断开", 0},
      {L"网络", BALLOON_ICON_INFO, L"网络\n\n连接断开", MB_ICONINFORMATION},
      {L"网络", BALLOON_ICON_WARNING, L"网络\n\n连接断开", MB_ICONWARNING},
      {L"网络", BALLOON_ICON_ERROR, L"网络\n\n连接断开", MB_ICONERROR},
      {L"网络", 7, L"网络\n\n连接断开", MB_ICONWARNING},
      {L"", BALLOON_ICON_INFO, L"连接断开", MB_ICONINFORMATION},
  };
  for (const Box& b : boxes) {
    // Cleared each round, so the count of one below belongs to this notice alone.
    m_boxes.clear();
    POINT pt = {300, 200};
    ShowBalloonMsg(b.title, L"连接断开", b.kind, &pt);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CString(b.text));
    // The mask drops the button bits, so a box without an icon compares equal to 0.
    EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, b.icon) << b.kind;
  }
  EXPECT_TRUE(CBalloonMsgWnd::GetOpenBalloons().empty());

  // A negative point shows nothing at all, not even the box.
  m_boxes.clear();
  // One negative coordinate is enough, here x. The setting is still "0", so a valid point would
  // have produced a box.
  POINT negative = {-1, 200};
  ShowBalloonMsg(L"t", L"x", BALLOON_ICON_INFO, &negative);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(BalloonMsgTest, PointsAtTheWindowCentreAndClosesAfterItsTime)
{
  // The same point as in the test before, this time with the setting absent and so with balloons
  // enabled.
  POINT negative = {-1, 200};
  ShowBalloonMsg(L"t", L"x", BALLOON_ICON_INFO, &negative);
  EXPECT_TRUE(CBalloonMsgWnd::GetOpenBalloons().empty());

  controlstest::Recorder target;
  // The odd width and height show the rounding: (100 + 201) / 2 gives 150 and (100 + 151) / 2
  // gives 125.
  ASSERT_TRUE(target.CreateTop(CRect(100, 100, 201, 151)));
  ShowBalloonMsgAtWnd(L"行情", L"连接已恢复", &target, BALLOON_ICON_WARNING);
  std::vector<CBalloonMsgWnd*> open = CBalloonMsgWnd::GetOpenBalloons();
  ASSERT_EQ(open.size(), 1u);
  CBalloonMsgWnd* balloon = open[0];
  EXPECT_EQ(balloon->GetPoint(), CPoint(150, 125));
  EXPECT_TRUE(m_boxes.empty());
  // The tail's tip is the point, and the text stays within 250 pixels.
  CRect rc;
  balloon->GetWindowRect(&rc);
  // The bottom edge is exclusive, so a window ending at 126 has row 125 as its last. A top of 125
  // is a balloon hanging below the point.
  EXPECT_TRUE(rc.PtInRect(CPoint(150, 125)) || rc.bottom == 126 || rc.top == 125) << rc.left << "," << rc.top;
  EXPECT_LE(rc.Width(), CBalloonMsgWnd::MAX_TEXT_WIDTH + 40);
  balloon->GetWidget()->grab().save(controlstest::RenderPath("balloon-warning.png"));

  // The life timer runs 3000 ms; its tick closes the balloon (fired here, no waiting).
  const std::vector<platform::T_WindowTimer> timers = platform::GetWindowTimers(balloon->m_hWnd);
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].elapse, 3000u);
  ASSERT_TRUE(platform::FireWindowTimer(balloon->m_hWnd, timers[0].id));
  guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().empty(); });
  EXPECT_TRUE(CBalloonMsgWnd::GetOpenBalloons().empty());
}

TEST_F(BalloonMsgTest, CloseAllReachesOnlyEarlierBalloonsAndRequestCloseOne)
{
  POINT first = {300, 300}, second = {400, 300}, third = {500, 300};
  ShowBalloonMsg(L"一", L"first", BALLOON_ICON_INFO, &first);
  // No events are pumped before the next notice, so the close request and the second balloon
  // overlap. The text check below proves which of them survived.
  CloseAllBalloonMsg();
  ShowBalloonMsg(L"二", L"second", BALLOON_ICON_ERROR, &second);
  guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().size() == 1; });
  std::vector<CBalloonMsgWnd*> open = CBalloonMsgWnd::GetOpenBalloons();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->GetText(), CString(L"second"));

  ShowBalloonMsg(L"三", L"third", BALLOON_ICON_NONE, &third);
  ASSERT_EQ(CBalloonMsgWnd::GetOpenBalloons().size(), 2u);
  // The list is in opening order: entry 0 is "second", so "third" must remain.
  CBalloonMsgWnd::GetOpenBalloons()[0]->RequestClose();
  guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().size() == 1; });
  open = CBalloonMsgWnd::GetOpenBalloons();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->GetText(), CString(L"third"));
}

TEST_F(BalloonMsgTest, AFocusChangeClosesTheBalloon)
{
  controlstest::Recorder a, b;
  ASSERT_TRUE(a.CreateTop(CRect(100, 100, 200, 200)));
  ASSERT_TRUE(b.CreateTop(CRect(300, 100, 400, 200)));
  a.SetFocus();
  // Delivers the pending focus events first, so that the move to a is not taken for a change after
  // the balloon opened.
  guitest::Drain();
  ShowBalloonMsgAtWnd(L"提示", L"到价", &a, BALLOON_ICON_INFO);
  ASSERT_EQ(CBalloonMsgWnd::GetOpenBalloons().size(), 1u);
  guitest::Drain();
  ASSERT_EQ(CBalloonMsgWnd::GetOpenBalloons().size(), 1u) << "the balloon itself must not take the focus";
  b.SetFocus();
  guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().empty(); });
  EXPECT_TRUE(CBalloonMsgWnd::GetOpenBalloons().empty());
}

}  // namespace

namespace {

// A balloon stays on the screen of its point: at the right edge the body moves left, at the top it opens
// below the point, and the tail's tip is at the point all the same.
TEST_F(BalloonMsgTest, StaysOnTheScreenOfItsPointWithTheTailOnThePoint)
{
  // All points derive from this work area, so the cases do not depend on the screen's size.
  const CRect screen = platform::WorkAreaAt(CPoint(10, 10));
  const struct
  {
    const char* name;
    CPoint point;
  } cases[] = {
      {"middle", CPoint(screen.left + 300, screen.top + 300)},
      {"right edge", CPoint(screen.right - 3, screen.top + 300)},
      {"left edge", CPoint(screen.left + 2, screen.top + 300)},
      {"top right corner", CPoint(screen.right - 3, screen.top + 5)},
  };
  for (const auto& c : cases)
  {
    POINT pt = c.point;
    ShowBalloonMsg(L"网络", L"行情服务器连接正常，资讯服务器连接断开", BALLOON_ICON_INFO, &pt);
    std::vector<CBalloonMsgWnd*> open = CBalloonMsgWnd::GetOpenBalloons();
    ASSERT_EQ(open.size(), 1u) << c.name;
    CRect rc;
    open[0]->GetWindowRect(&rc);
    EXPECT_GE(rc.left, screen.left) << c.name;
    EXPECT_LE(rc.right, screen.right) << c.name;
    EXPECT_GE(rc.top, screen.top) << c.name;
    EXPECT_LE(rc.bottom, screen.bottom) << c.name;
    // The tail's tip is in client coordinates and has to be converted before it is compared with
    // the screen point.
    CPoint tip = open[0]->GetTailTip();
    open[0]->ClientToScreen(&tip);
    EXPECT_LE(std::abs(tip.x - c.point.x), 1) << c.name;
    EXPECT_LE(std::abs(tip.y - c.point.y), 1) << c.name;
    open[0]->GetWidget()->grab().save(controlstest::RenderPath((std::string("balloon-") + c.name + ".png").c_str()));
    CloseAllBalloonMsg();
    // A balloon left over here would make the next round's count two.
    ASSERT_TRUE(guitest::ProcessUntil([] { return CBalloonMsgWnd::GetOpenBalloons().empty(); }));
  }
}

}  // namespace
