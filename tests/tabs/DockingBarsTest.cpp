/*
 * Drives a docked container bar inside a real MDI frame with simulated mouse input and checks its
 * height, docking state, visibility and painting. The fixture docks one bar, 200 high, at the
 * bottom of the frame with a coloured window inside. Presses near its top edge go through the
 * bar's widget to its dock context, which tracks the drag and changes the height only at the
 * release. Idle passes are run by hand, so a test decides when the bar refreshes the controls it
 * holds. Steps within a test often build on the size or state left by the step before, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "controls/docking/MyContainerBar.h"
#include "controls/docking/MyControlBar.h"
#include "controls/docking/MyDockBar.h"
#include "platform/gui/Button.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/WinApp.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The trading-window bar, counting its idle updates.
class CountingBar : public CMyContainerBar
{
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    // Counts and then passes the message on, so the bar's own idle handling still runs under test.
    if (message == WM_IDLEUPDATECMDUI) ++idleUpdates;
    return CMyContainerBar::WindowProc(message, wParam, lParam);
  }
  int idleUpdates = 0;
};

// A frame with the main frame's dock sites.
class DockFrame : public CMDIFrameWnd
{
public:
  // TwoBarsLieInTwoRows casts the bottom site to CMyDockBar and relies on this override.
  std::unique_ptr<CDockBar> CreateDockBar() override { return std::make_unique<CMyDockBar>(); }
};

class DockingBarsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_frame.LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // The class of the frame that wraps the bar when it floats; the double-click test checks for
    // it.
    m_frame.m_pFloatingFrameClass = RUNTIME_CLASS(CMyMiniDockFrameWnd);
    m_frame.MoveWindow(100, 100, 900, 700);
    // The frame and the bar must both allow a side before the bar can be docked there. Only the
    // bottom is allowed here, so a test that docks at the top has to enable that first.
    m_frame.EnableDocking(CBRS_ALIGN_BOTTOM);
    ASSERT_TRUE(m_bar.Create(L"交易窗口", TRADE_CONTAINER_BAR_STYLE, &m_frame, ID_TRADE_CONTAINER_BAR));
    m_bar.EnableDocking(CBRS_ALIGN_BOTTOM);
    // The height of 200 is what the expected sizes in the tests start from, such as 250 after a
    // drag of 50 upwards.
    m_bar.SetDefaultSize(700, 200);
    m_content.CreateChild(&m_frame, CRect(0, 0, 10, 10));
    // The blue part, 160, is what the rendering test looks for just under the band.
    m_content.SetBackgroundColor(RGB(40, 90, 160));
    m_bar.AddWindow(&m_content);
    m_bar.ShowWindowInBar(&m_content);
    m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_BOTTOM);
    m_frame.RecalcLayout();
  }
  void TearDown() override
  {
    // Windows go from the innermost outwards, so none is destroyed after the frame that contains
    // it.
    m_content.DestroyWindow();
    m_bar.DestroyWindow();
    m_frame.DestroyWindow();
    guitest::Drain();
  }
  int BarHeight() const { return m_bar.GetBarSize().cy; }
  // The height the frame has left for its pages beside the docked bars; it reaches 0 when the bar
  // is maximised.
  int PagesHeight() const
  {
    return m_frame.GetClientAreaRect().Height();
  }
  // Points are relative to the bar's own widget, so y = 1 is its top edge and a negative y lies
  // above it. As the bar keeps its size during a drag, the origin stays put from press to release.
  void Press(CPoint pt) { QTest::mousePress(m_bar.GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y)); }
  void MoveTo(CPoint pt) { QTest::mouseMove(m_bar.GetWidget(), QPoint(pt.x, pt.y)); }
  void Release(CPoint pt) { QTest::mouseRelease(m_bar.GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y)); }

  DockFrame m_frame;
  CountingBar m_bar;
  controlstest::Recorder m_content{{WM_NULL}};
};

TEST_F(DockingBarsTest, DraggingTheTopEdgeResizesTheDockedBar)
{
  struct Case
  {
    const char* name;
    int dy;
    int expected;  // -1: the height before
  };
  // Each row starts from the height the last one left: 200 + 50 = 250, then 250 - 400 would be
  // negative and stops at the minimum of 6, then 6 + 30 = 36.
  const Case cases[] = {{"up 50", -50, 250}, {"down past the height", 400, 6}, {"back up 30", -30, 36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = BarHeight();
    Press(CPoint(300, 1));
    ASSERT_TRUE(m_bar.GetMyDockContext()->IsTracking());
    EXPECT_EQ(CWnd::GetCapture(), &m_bar);
    MoveTo(CPoint(300, 1 + c.dy));
    // The dotted line marks where the top edge would go; the bar keeps its height until the release.
    QWidget* line = m_bar.GetMyDockContext()->GetFeedbackLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(BarHeight(), before);
    CRect barRect;
    m_bar.GetWindowRect(&barRect);
    // The bottom edge stays fixed, so the line lies the future height above it. In the first row
    // that is 250 above, and in the second the minimum of 6 already holds during the drag.
    EXPECT_EQ(line->mapToGlobal(QPoint(0, 0)).y(), barRect.bottom - std::max(6, before - c.dy));
    Release(CPoint(300, 1 + c.dy));
    EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking());
    EXPECT_EQ(m_bar.GetMyDockContext()->GetFeedbackLine(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(BarHeight(), c.expected);
  }
}

TEST_F(DockingBarsTest, EscTheRightButtonOrALostGrabCancelTheResize)
{
  enum Way
  {
    Escape,
    RightButton,
    LostGrab
  };
  // Every way of cancelling leaves the height alone, so all three rounds start from the same size.
  for (Way way : {Escape, RightButton, LostGrab}) {
    SCOPED_TRACE(way);
    const int before = BarHeight();
    Press(CPoint(300, 2));
    MoveTo(CPoint(300, -60));
    ASSERT_NE(m_bar.GetMyDockContext()->GetFeedbackLine(), nullptr);
    // Each branch ends the drag while the left button is still down; the escape key is sent to the
    // bar as a message, so it does not depend on keyboard focus.
    if (way == Escape)
      m_bar.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    else if (way == RightButton)
      QTest::mousePress(m_bar.GetWidget(), Qt::RightButton, {}, QPoint(300, -60));
    else
      ReleaseCapture();
    EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking());
    EXPECT_EQ(m_bar.GetMyDockContext()->GetFeedbackLine(), nullptr);
    // The late release must not apply the drag after all: from y = 2 to -60 is 62 pixels, which
    // would turn 200 into 262.
    Release(CPoint(300, -60));
    EXPECT_EQ(BarHeight(), before);
  }
}

TEST_F(DockingBarsTest, TheIdleUpdateWaitsWhileTheBarHoldsTheMouse)
{
  ASSERT_NE(AfxGetApp(), nullptr);
  platform::RunIdlePass();
  const int before = m_bar.idleUpdates;
  // Shows that the counter works at all; without it the equality during the drag would also hold
  // for a bar that never gets the message.
  EXPECT_GT(before, 0);
  Press(CPoint(300, 1));
  ASSERT_TRUE(m_bar.GetMyDockContext()->IsTracking());
  platform::RunIdlePass();
  MoveTo(CPoint(300, -20));
  QCoreApplication::processEvents();
  // Neither the explicit idle pass nor the one event round with a mouse move may reach the bar
  // while it tracks.
  EXPECT_EQ(m_bar.idleUpdates, before);
  Release(CPoint(300, -20));
  platform::RunIdlePass();
  EXPECT_GT(m_bar.idleUpdates, before);
}

// At idle time the bar updates the windows it holds from the frame's update handlers, by their control ids,
// as the frame updates its menu items: enable, check and text reach the window. A push button whose command
// the frame neither updates nor handles is disabled; check boxes and windows that are no buttons stay.
TEST_F(DockingBarsTest, TheIdleUpdateRunsTheFrameHandlersForTheWindowsItHolds)
{
  m_frame.AddUpdateHandler(41001, 41001, [](CCmdUI* ui) { ui->Enable(FALSE); });
  m_frame.AddUpdateHandler(41002, 41002, [](CCmdUI* ui) { ui->SetCheck(1); });
  m_frame.AddUpdateHandler(41003, 41003, [](CCmdUI* ui) { ui->SetText(L"已更新"); });
  // The handler does nothing: that it exists is enough to keep push button 41005 enabled, where
  // 41004 has no handler of either kind and is disabled.
  m_frame.AddCommandHandler(41005, 41005, [](UINT) {});
  struct Case
  {
    const char* name;
    UINT id;
    DWORD style;
    bool enabled;
    int check;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"disabled by its handler", 41001, BS_PUSHBUTTON, false, 0, L"按钮"},
      {"checked by its handler", 41002, BS_AUTOCHECKBOX, true, 1, L"按钮"},
      {"texted by its handler", 41003, BS_PUSHBUTTON, true, 0, L"已更新"},
      {"push button of no command", 41004, BS_PUSHBUTTON, false, 0, L"按钮"},
      {"push button of a handled command", 41005, BS_PUSHBUTTON, true, 0, L"按钮"},
      {"check box of no command", 41006, BS_AUTOCHECKBOX, true, 0, L"按钮"},
  };
  std::vector<std::unique_ptr<CButton>> buttons;
  for (const Case& c : cases) {
    buttons.push_back(std::make_unique<CButton>());
    // The buttons are plain children of the bar and are not registered with AddWindow, so the idle
    // update has to find them as child windows.
    ASSERT_TRUE(buttons.back()->Create(L"按钮", WS_CHILD | c.style, CRect(0, 0, 60, 20), &m_bar, c.id)) << c.name;
  }
  platform::RunIdlePass();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // One idle pass must be enough to bring enable state, check and text up to date.
    EXPECT_EQ(buttons[i]->IsWindowEnabled() != FALSE, c.enabled) << c.name;
    EXPECT_EQ(buttons[i]->GetCheck(), c.check) << c.name;
    CString text;
    buttons[i]->GetWindowText(text);
    EXPECT_EQ(text, CString(c.text)) << c.name;
  }
  // The trading window the bar shows is no button: without a handler of its id it keeps its input.
  EXPECT_TRUE(m_content.IsWindowEnabled());
  for (auto& b : buttons) b->DestroyWindow();
}

TEST_F(DockingBarsTest, APressBelowTheSizingEdgeStartsNothing)
{
  Press(CPoint(300, 20));
  EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking());
  Release(CPoint(300, 20));
}

// A press inside the top 4 pixels of the bar's window moves its top edge, on whichever side it is docked; a
// bar docked at the top shows its sizing cursor at its bottom edge, but a press there starts nothing.
TEST_F(DockingBarsTest, ABarDockedAtTheTopIsResizedFromItsTopEdge)
{
  // The fixture allowed only the bottom, so both sides are enabled again before the bar moves.
  m_frame.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  m_bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
  m_frame.RecalcLayout();
  ASSERT_TRUE(m_bar.GetBarStyle() & CBRS_ALIGN_TOP);
  const int before = BarHeight();
  // The drag below takes 20 off the height, so there has to be more than that to take.
  ASSERT_GT(before, 20);
  Press(CPoint(300, before - 2));
  EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking()) << "the bottom edge takes no press";
  Release(CPoint(300, before - 2));
  Press(CPoint(300, 1));
  ASSERT_TRUE(m_bar.GetMyDockContext()->IsTracking());
  // From y = 1 to 21 the top edge goes down by 20, which shrinks the bar just as it does at the
  // bottom: 200 would become 180.
  MoveTo(CPoint(300, 21));
  Release(CPoint(300, 21));
  EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking());
  EXPECT_EQ(BarHeight(), before - 20) << "the top edge went down by 20";
}

TEST_F(DockingBarsTest, DoubleClickFloatsTheBarCentredAndDocksItBack)
{
  CRect frame;
  m_frame.GetWindowRect(&frame);
  // The double click lands at y = 2, inside the 4-pixel edge where a single press would start a
  // resize.
  QTest::mouseDClick(m_bar.GetWidget(), Qt::LeftButton, {}, QPoint(300, 2));
  ASSERT_TRUE(m_bar.IsFloating());
  CWnd* floating = m_bar.GetParentFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsKindOf(RUNTIME_CLASS(CMyMiniDockFrameWnd)));
  EXPECT_EQ(floating->GetWidget()->minimumSize(), QSize(60, 40));
  // Half of the bar's default 700 x 200 is taken off the frame's centre, which gives the top left
  // corner of the floating place.
  const CPoint centred(frame.CenterPoint().x - 350, frame.CenterPoint().y - 100);
  EXPECT_EQ(m_bar.m_pDockContext->m_ptMRUFloatPos, centred);
  CRect place;
  floating->GetWindowRect(&place);
  // The remembered position is exact, but the window on screen may lie up to 4 pixels off.
  EXPECT_LE(std::abs(place.left - centred.x), 4);
  EXPECT_LE(std::abs(place.top - centred.y), 4);
  // Floating, the held window fills the whole bar.
  CRect content;
  m_content.GetWindowRect(&content);
  m_bar.ScreenToClient(&content);
  EXPECT_EQ(content.top, 0);
  EXPECT_EQ(m_bar.GetBarSize(), CSize(700, 200));

  // Docking back returns the bar to the bottom site it came from, and its 4-pixel band reappears:
  // the held window starts at 0 while floating and at 4 when docked.
  m_bar.ToggleBarDocking();
  EXPECT_FALSE(m_bar.IsFloating());
  EXPECT_EQ(m_bar.m_pDockBar, m_frame.GetDockBar(AFX_IDW_DOCKBAR_BOTTOM));
  m_content.GetWindowRect(&content);
  m_bar.ScreenToClient(&content);
  EXPECT_EQ(content.top, 4);
}

TEST_F(DockingBarsTest, MaximiseCoversThePagesAndRestoreBringsTheHeightBack)
{
  // Without some page height to begin with, the later check for 0 would prove nothing.
  ASSERT_GT(PagesHeight(), 0);
  const int before = BarHeight();
  EXPECT_FALSE(m_bar.IsBarMaximized());
  EXPECT_TRUE(m_bar.MaximizeBar());
  EXPECT_TRUE(m_bar.IsBarMaximized());
  EXPECT_EQ(PagesHeight(), 0);
  EXPECT_GT(BarHeight(), before);
  // Maximised, it neither floats nor resizes.
  EXPECT_FALSE(m_bar.ToggleBarDocking());
  Press(CPoint(300, 1));
  EXPECT_FALSE(m_bar.GetMyDockContext()->IsTracking());
  Release(CPoint(300, 1));
  // The repeated call reports success but must not take the maximised height as the one to go back
  // to; the restore below still has to give the first height.
  EXPECT_TRUE(m_bar.MaximizeBar());  // again: no change
  EXPECT_TRUE(m_bar.RestoreBar());
  EXPECT_FALSE(m_bar.IsBarMaximized());
  EXPECT_EQ(BarHeight(), before);
  EXPECT_GT(PagesHeight(), 0);
  // Restoring is refused once the bar is neither maximised nor hidden.
  EXPECT_FALSE(m_bar.RestoreBar());  // nothing left to restore
}

TEST_F(DockingBarsTest, HideAndShowThroughTheFrame)
{
  EXPECT_FALSE(m_bar.IsBarHidden());
  EXPECT_TRUE(m_bar.HideBar());
  EXPECT_TRUE(m_bar.IsBarHidden());
  // The same call that undoes maximising also brings a hidden bar back.
  EXPECT_TRUE(m_bar.RestoreBar());
  EXPECT_FALSE(m_bar.IsBarHidden());
}

TEST_F(DockingBarsTest, TwoBarsLieInTwoRows)
{
  CMyControlBar second;
  ASSERT_TRUE(second.Create(L"second", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC, &m_frame, 5001));
  second.EnableDocking(CBRS_ALIGN_BOTTOM);
  second.SetDefaultSize(700, 50);
  m_frame.DockControlBar(&second, AFX_IDW_DOCKBAR_BOTTOM);
  CRect a, b;
  m_bar.GetWindowRect(&a);
  second.GetWindowRect(&b);
  EXPECT_EQ(a.Height(), 200);
  EXPECT_EQ(b.Height(), 50);
  // Either bar may be the upper one; what counts is that their rows do not overlap.
  EXPECT_TRUE(a.bottom <= b.top || b.bottom <= a.top);
  EXPECT_EQ(a.left, b.left);
  auto* site = dynamic_cast<CMyDockBar*>(m_frame.GetDockBar(AFX_IDW_DOCKBAR_BOTTOM));
  ASSERT_NE(site, nullptr);
  CRect frameClient;
  m_frame.GetClientRect(&frameClient);
  // The site is as thick as both rows; unstretched, as long as its longest row: the frame's width.
  EXPECT_EQ(site->CalcFixedLayout(TRUE, TRUE), CSize(32767, 250));
  EXPECT_EQ(site->CalcFixedLayout(FALSE, TRUE), CSize(frameClient.Width(), 250));
  // A hidden bar gives up its row.
  m_frame.ShowControlBar(&m_bar, FALSE, FALSE);
  // Of the 200 + 50 only the second bar's 50 remains, and that bar moves up to the top of the
  // site.
  EXPECT_EQ(site->CalcFixedLayout(TRUE, TRUE).cy, 50);
  second.GetWindowRect(&b);
  site->ScreenToClient(&b);
  EXPECT_EQ(b.top, 0);
  // This bar is local to the test, so its window has to go before the object does and before
  // TearDown destroys the frame.
  second.DestroyWindow();
}

TEST(MyControlBarLayoutTest, FloatingSizesKeepTheirMinimumAndDefaults)
{
  // A bar without a window floats in its default size; while resized it is at least 60 x 40.
  CMyControlBar bar;
  bar.SetBarStyle(CBRS_FLOATING);
  struct Case
  {
    int length;
    DWORD mode;
    CSize expected;
  };
  // One bar runs through all rows and keeps its size between them. A length of 10 is raised to the
  // minimum width of 60, and with LM_LENGTHY, where the length is the height, to 40; the width
  // stays 60. After LM_COMMIT with 300, LM_MRUWIDTH gives 60 x 300 where the first row gave 700 x
  // 80.
  const Case cases[] = {
    {-1, LM_HORZ | LM_MRUWIDTH, CSize(700, 80)},
    {0, LM_HORZ, CSize(700, 80)},
    {10, LM_HORZ, CSize(60, 80)},
    {10, LM_HORZ | LM_LENGTHY, CSize(60, 40)},
    {300, LM_HORZ | LM_LENGTHY | LM_COMMIT, CSize(60, 300)},
    {-1, LM_HORZ | LM_MRUWIDTH, CSize(60, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " mode " << c.mode);
    EXPECT_EQ(bar.CalcDynamicLayout(c.length, c.mode), c.expected);
  }
}

TEST_F(DockingBarsTest, TheContainerKeepsOneEntryPerWindowAndShowsOne)
{
  controlstest::Recorder other({WM_NULL});
  other.CreateChild(&m_frame, CRect(0, 0, 10, 10));
  // The fixture already added this window, so the second call must not make a second entry; with
  // the null ignored too, two windows remain.
  m_bar.AddWindow(&m_content);
  m_bar.AddWindow(&other);
  m_bar.AddWindow(nullptr);
  EXPECT_EQ(m_bar.GetWindows().size(), 2u);
  // The result is the window's index in the order of adding: 1 here, and 0 for the fixture's
  // window further down.
  EXPECT_EQ(m_bar.ShowWindowInBar(&other), 1);
  EXPECT_TRUE(other.IsWindowVisible());
  EXPECT_FALSE(m_content.IsWindowVisible());
  // A window the bar does not hold gives -1 and leaves the shown one as it is. Null also gives -1,
  // but it hides the shown window and clears the current one.
  EXPECT_EQ(m_bar.ShowWindowInBar(&m_frame), -1);
  EXPECT_EQ(m_bar.GetCurrentWindow(), &other);
  m_bar.RemoveWindow(&other);
  // Removing the shown window leaves none current; the bar does not fall back to the one that
  // remains.
  EXPECT_EQ(m_bar.GetCurrentWindow(), nullptr);
  EXPECT_EQ(m_bar.GetWindows().size(), 1u);
  EXPECT_EQ(m_bar.ShowWindowInBar(&m_content), 0);
  EXPECT_EQ(m_bar.ShowWindowInBar(nullptr), -1);
  EXPECT_FALSE(m_content.IsWindowVisible());
  EXPECT_EQ(m_bar.GetCurrentWindow(), nullptr);
  other.DestroyWindow();
}

TEST_F(DockingBarsTest, RendersTheBandAboveTheTradingWindow)
{
  m_bar.UpdateWindow();
  const QImage image = m_frame.GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("container-bar.png"));
  CRect bar;
  m_bar.GetWindowRect(&bar);
  // The picture is of the frame's widget, so the bar's screen rectangle is turned into the frame's
  // coordinates before pixels are read.
  m_frame.ScreenToClient(&bar);
  for (int i = 0; i < 4; ++i) {
    const QRgb px = image.pixel(bar.left + 50, bar.top + i);
    // A QRgb and a COLORREF hold red and blue in opposite places, so the colour is rebuilt channel
    // by channel before comparing.
    EXPECT_EQ((COLORREF)RGB(qRed(px), qGreen(px), qBlue(px)), CMyContainerBar::kBandColors[i]) << "line " << i;
  }
  const QRgb below = image.pixel(bar.left + 50, bar.top + 4);
  EXPECT_EQ(qBlue(below), 160);  // the held window starts under the band
}

}  // namespace
