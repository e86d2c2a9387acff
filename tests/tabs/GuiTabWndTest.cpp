/*
 * Drives a tab strip window through mouse events, timers and direct calls, checking its geometry,
 * notifications, colours and rendered pixels, and then tests the text measuring and drawing
 * helpers of GuiDrawLayer on their own. The strip calls its callback around clicks and sends its
 * owner TCN_SELCHANGE; both write to one Events log, so a single vector shows the order across the
 * two. Tests build the strip with Make or Create, act on it and read the results. Loops that build
 * it anew for each case end with DestroyWindow and DeleteAllTabs, because the same CGuiTabWnd
 * object is created again and must start without tabs.
 */
#include "controls/tabs/GuiTabWnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "controls/tabs/GuiDrawLayer.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// A callback that logs what it is asked, into the same log as the owner's notifications, and vetoes on
// request.
struct Events
{
  // Entries are compared whole and in order, so the wording built by the writers below is part of
  // what the tests expect.
  std::vector<std::string> log;
};

// Both Before methods write their entry first and return the veto afterwards, so a refused click
// still leaves a trace in the log.
class RecordingCallback : public CGuiTabWndCB
{
public:
  explicit RecordingCallback(Events* events) : m_events(events) {}
  void OnRightClickTab(int x, int y, int tab) override { m_events->log.push_back("right " + std::to_string(tab)); }
  BOOL BeforeLeftClickTab(int x, int y, int tab) override
  {
    m_events->log.push_back("before-left " + std::to_string(tab));
    return vetoLeft;
  }
  BOOL BeforeRightClickTab(int tab) override
  {
    m_events->log.push_back("before-right " + std::to_string(tab));
    return vetoRight;
  }
  // Returned to the strip as they are: TRUE stops the tab change, FALSE lets it go on. They keep
  // their value between cases, so a looping test sets them on every pass.
  BOOL vetoLeft = FALSE;
  BOOL vetoRight = FALSE;

private:
  // Not owned. The fixture declares its Events ahead of the owner and the callback, so the log is
  // destroyed after both of them.
  Events* m_events;
};

// The owner of the strip: logs each TCN_SELCHANGE with the tab that is current when it arrives.
class Owner : public CWnd
{
public:
  explicit Owner(Events* events) : m_events(events) {}
  ~Owner() override
  {
    // Does nothing once TearDown has destroyed the window and the handle is null.
    if (m_hWnd) DestroyWindow();
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    // For WM_NOTIFY, lParam carries the address of an NMHDR and wParam the id of the control that
    // sent it.
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // tabs is null until SetUp has created the owner window, so a notification arriving earlier is
    // dropped instead of being followed through a null pointer.
    if (nm->code == TCN_SELCHANGE && tabs)
      m_events->log.push_back("selchange " + std::to_string(tabs->GetCurtab()) + " id " + std::to_string(wParam));
    return TRUE;
  }
  // Not owned. GetCurtab is read while the notification is being handled, so the log also proves
  // that the strip has already switched when it notifies.
  CGuiTabWnd* tabs = nullptr;

private:
  Events* m_events;
};

// Measures the tab font on the strip's own device context. The previous font goes back in before
// the context is released at the end of the function.
int TabFontHeight(CGuiTabWnd& tabs)
{
  CClientDC dc(&tabs);
  CFont* old = dc.SelectObject(tabs.GetTabFont());
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  return tm.tmHeight;
}

// Each test starts with a new owner, strip and log. Member order matters: m_events comes first
// because m_owner and m_callback take its address, and m_tabs comes last, so it is destroyed
// before the callback and the owner it was given.
class GuiTabWndTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 520, 300), nullptr, 0));
    m_owner.tabs = &m_tabs;
  }
  void TearDown() override
  {
    // The child goes before its parent, so the strip is taken down by its own call and not as part
    // of the owner.
    m_tabs.DestroyWindow();
    m_owner.DestroyWindow();
    guitest::Drain();
  }
  // A strip 400 wide along the top of a 400 x 60 window.
  void Make(int style, int count, int width = 400, int height = 60)
  {
    // 4321 is the control id that the expected log entries repeat as "id 4321".
    ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &m_owner, 4321));
    // Callback and style are set before the tabs are added, because AddTab depends on the style:
    // on the bottom strip the newest tab becomes the current one.
    m_tabs.SetCallback(&m_callback);
    m_tabs.SetStyle(style);
    for (int i = 0; i < count; ++i) {
      // The names are T0, T1 and so on. One text serves as caption, short caption and tip, so
      // every tab made here has a tip.
      const CString name = CString(L"T") + CString(std::to_wstring(i).c_str());
      m_tabs.AddTab(name, name, name);
    }
  }
  // The point is in the strip's client coordinates, as the mouse helpers take it. The answer of
  // GetTabRect is not checked here, so the tab has to exist.
  CPoint CentreOf(int tab)
  {
    CRect rc;
    m_tabs.GetTabRect(&rc, tab);
    return rc.CenterPoint();
  }

  Events m_events;
  Owner m_owner{&m_events};
  RecordingCallback m_callback{&m_events};
  CGuiTabWnd m_tabs;
};

// Every tab gets an equal share of the 400 pixels unless that is less than the font height plus 2;
// then the current tab gets this minimum and the others divide the rest. With 4 tabs the share is
// 100. With 40 it is 10, so for a font height of 13 the current tab would be 15 wide and each of
// the other 39 would get 385 / 39, about 9.87.
TEST_F(GuiTabWndTest, TabsShareTheStripWithAMinimumForTheCurrentOne)
{
  struct Case
  {
    int count;
    int current;
  };
  const Case cases[] = {{4, 0}, {4, 2}, {40, 0}, {40, 17}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " tabs, current " << c.current);
    Make(GUITAB_STYLE_TOP, c.count);
    m_tabs.SetCurtab(c.current, TRUE);
    const int minimum = TabFontHeight(m_tabs) + 2;
    const double share = 400.0 / c.count;
    const double current = minimum > share ? minimum : share;
    // With one tab count - 1 is 0, but that branch is not taken: the share is then the whole 400,
    // above the minimum.
    const double other = minimum > share ? (400.0 - current) / (c.count - 1) : share;
    int end = 0;
    for (int i = 0; i < c.count; ++i) {
      CRect rc;
      ASSERT_TRUE(m_tabs.GetTabRect(&rc, i));
      // Tabs must abut without gap or overlap: each starts where the one before it ended, the
      // first at 0.
      EXPECT_EQ(rc.left, end) << "tab " << i;
      const double expected = i == c.current ? current : other;
      // The last tab's width is not compared with the share. Its end is pinned to exactly 400
      // after the loop, so it may absorb what the rounding of the others leaves over.
      if (i + 1 < c.count) {
        // Positions run in floating point and are cut to whole pixels at each tab's end.
        EXPECT_GE(rc.Width(), (int)expected - 1) << "tab " << i;
        EXPECT_LE(rc.Width(), (int)expected + 1) << "tab " << i;
      }
      end = rc.right;
    }
    EXPECT_EQ(end, 400);
    // 400 / 4 is a whole number, so the width must be exact here, without the pixel of tolerance.
    if (c.count == 4) {
      CRect rc;
      m_tabs.GetTabRect(&rc, 1);
      EXPECT_EQ(rc.Width(), 100);
    }
    // The share of 10 pixels is below the minimum, so the current tab must have exactly the
    // minimum, wherever in the row it stands.
    if (c.count == 40) {
      CRect rc;
      m_tabs.GetTabRect(&rc, c.current);
      EXPECT_EQ(rc.Width(), minimum);
    }
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// The strip is only 8 pixels long. The tab must end at 8 and not run past the strip, even where
// the minimum for a current tab is larger.
TEST_F(GuiTabWndTest, AShortStripGivesItsOnlyTabTheWholeLength)
{
  Make(GUITAB_STYLE_TOP, 1, 8);
  CRect rc;
  ASSERT_TRUE(m_tabs.GetTabRect(&rc, 0));
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.right, 8);
}

// The longest prefix is pinned from both sides: the result measures at most 60 pixels, and one
// character more measures over 60. The first check makes sure that something was cut, so that Left
// with one more character really is a longer string.
TEST_F(GuiTabWndTest, FitCaptionKeepsTheLongestPrefixThatFits)
{
  // No tabs are needed: FitCaption is a static function given its box and caption, and the strip
  // only supplies the device context and the font.
  Make(GUITAB_STYLE_TOP, 0);
  CClientDC dc(&m_tabs);
  CFont* old = dc.SelectObject(m_tabs.GetTabFont());
  const CString caption = L"ABCDEFGHIJKLMNOPQRST";
  const CRect box(0, 0, 60, 20);
  const CString fitted = CGuiTabWnd::FitCaption(&dc, box, caption);
  EXPECT_LT(fitted.GetLength(), caption.GetLength());
  EXPECT_EQ(caption.Left(fitted.GetLength()), fitted);
  EXPECT_LE(dc.GetTextExtent(fitted).cx, 60);
  EXPECT_GT(dc.GetTextExtent(caption.Left(fitted.GetLength() + 1)).cx, 60);
  // However narrow the box, one character stays.
  EXPECT_EQ(CGuiTabWnd::FitCaption(&dc, CRect(0, 0, 1, 20), caption), CString(L"A"));
  dc.SelectObject(old);
}

// The direction decides what happens to a caption that is too long. On a horizontal strip it is
// cut to the longest prefix that fits and the short caption stays unused; on a vertical strip the
// short caption takes its place.
TEST_F(GuiTabWndTest, CaptionsThatDoNotFitAreCutOrReplacedByTheShortCaption)
{
  // Horizontal: four tabs of 60 pixels, the first with a long caption.
  Make(GUITAB_STYLE_TOP, 0, 240);
  m_tabs.AddTab(L"ABCDEFGHIJKLMNOPQRST", L"AB", L"");
  for (int i = 0; i < 3; ++i) m_tabs.AddTab(L"x", L"x", L"");
  CClientDC dc(&m_tabs);
  CFont* old = dc.SelectObject(m_tabs.GetTabFont());
  const CString shown = m_tabs.LayoutCaption(&dc, 0).text;
  // The expected text is computed with the text box that LayoutCaption itself reports, which need
  // not be as wide as the tab.
  EXPECT_EQ(shown, CGuiTabWnd::FitCaption(&dc, m_tabs.LayoutCaption(&dc, 0).textBox, L"ABCDEFGHIJKLMNOPQRST"));
  EXPECT_LT(shown.GetLength(), 20);
  EXPECT_EQ(m_tabs.LayoutCaption(&dc, 1).text, CString(L"x"));
  // The first context gets its font back here because old is used again for the second context
  // below.
  dc.SelectObject(old);
  m_tabs.DestroyWindow();
  m_tabs.DeleteAllTabs();

  // Vertical: a strip 120 high with two tabs; a caption of twenty characters is far taller than its tab.
  Make(GUITAB_STYLE_LEFT, 0, 30, 120);
  // Each of the two tabs is 120 / 2 = 60 pixels high. The short caption has eight characters and
  // is expected back whole, not cut to a prefix.
  m_tabs.AddTab(L"第一个很长的标签页名称就是这样的二十字", L"第一个很长的短名", L"");
  m_tabs.AddTab(L"二", L"二", L"");
  CClientDC vdc(&m_tabs);
  old = vdc.SelectObject(m_tabs.GetTabFont());
  EXPECT_EQ(m_tabs.LayoutCaption(&vdc, 0).text, CString(L"第一个很长的短名"));
  EXPECT_EQ(m_tabs.LayoutCaption(&vdc, 1).text, CString(L"二"));
  vdc.SelectObject(old);
}

// The callback is asked for each of these presses, also on the tab that is already current and off
// the tabs, where it is told -1. TCN_SELCHANGE follows only if the callback allows the click and
// the tab is a different one.
TEST_F(GuiTabWndTest, LeftClickAsksTheCallbackBeforeItNotifies)
{
  struct Case
  {
    const char* name;
    BOOL veto;
    int tab;  // -1: below the strip
    std::vector<std::string> log;
    int current;
  };
  const Case cases[] = {
    {"another tab", FALSE, 2, {"before-left 2", "selchange 2 id 4321"}, 2},
    {"vetoed", TRUE, 2, {"before-left 2"}, 0},
    {"the current tab", FALSE, 0, {"before-left 0"}, 0},
    {"no tab", FALSE, -1, {"before-left -1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(GUITAB_STYLE_TOP, 4);
    // Cleared after Make, so the comparison covers this click alone and no entries of the previous
    // case.
    m_events.log.clear();
    m_callback.vetoLeft = c.veto;
    // y = 50 lies inside the window, which is 60 high, but below the tabs, so the strip still
    // receives the press.
    const CPoint at = c.tab >= 0 ? CentreOf(c.tab) : CPoint(200, 50);
    controlstest::Press(&m_tabs, at);
    controlstest::Release(&m_tabs, at);
    EXPECT_EQ(m_events.log, c.log);
    EXPECT_EQ(m_tabs.GetCurtab(), c.current);
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// A veto holds back only the tab change; OnRightClickTab is called either way. Without a veto the
// change comes first, so the clicked tab is already current when OnRightClickTab runs.
TEST_F(GuiTabWndTest, RightClickCallsOnRightClickTabVetoedOrNot)
{
  struct Case
  {
    BOOL veto;
    std::vector<std::string> log;
    int current;
  };
  const Case cases[] = {
    {FALSE, {"before-right 1", "selchange 1 id 4321", "right 1"}, 1},
    {TRUE, {"before-right 1", "right 1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.veto ? "vetoed" : "not vetoed");
    Make(GUITAB_STYLE_TOP, 3);
    m_events.log.clear();
    m_callback.vetoRight = c.veto;
    // The pointer came to rest on the tab: its tip is due. A right click hides a tip that shows but leaves
    // the tip's timer to run.
    controlstest::Move(&m_tabs, CPoint(1, 1));
    // The move to the corner gave the pointer another position, so this one is a real move onto
    // tab 1.
    controlstest::Move(&m_tabs, CentreOf(1));
    ASSERT_EQ(platform::GetWindowTimers(m_tabs.GetSafeHwnd()).size(), 1u);
    // Press and release are sent separately so that the timer and the tip can be checked between
    // them.
    QTest::mousePress(m_tabs.GetWidget(), Qt::RightButton, {}, QPoint(CentreOf(1).x, CentreOf(1).y));
    EXPECT_EQ(platform::GetWindowTimers(m_tabs.GetSafeHwnd()).size(), 1u);
    EXPECT_FALSE(m_tabs.GetTipWnd().IsWindowVisible());
    QTest::mouseRelease(m_tabs.GetWidget(), Qt::RightButton, {}, QPoint(CentreOf(1).x, CentreOf(1).y));
    EXPECT_EQ(m_events.log, c.log);
    EXPECT_EQ(m_tabs.GetCurtab(), c.current);
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// The second argument is the silent flag: TRUE switches without TCN_SELCHANGE. With FALSE the
// entry is in the log on the very next line, with no events processed in between, so the
// notification is sent and not posted.
TEST_F(GuiTabWndTest, SetCurtabNotifiesBeforeItReturnsUnlessSilent)
{
  Make(GUITAB_STYLE_TOP, 3);
  m_tabs.SetCurtab(2, TRUE);
  EXPECT_TRUE(m_events.log.empty());
  m_tabs.SetCurtab(1, FALSE);
  EXPECT_EQ(m_events.log, std::vector<std::string>{"selchange 1 id 4321"});
  // Indices outside 0 to 2 are ignored, so the log still holds just the one earlier entry.
  m_tabs.SetCurtab(7, FALSE);
  m_tabs.SetCurtab(-1, FALSE);
  EXPECT_EQ(m_events.log.size(), 1u);
}

// Three tabs leave the current index at 2 on the bottom strip and at 0 in the other styles. AddTab
// does not notify in either case, so an owner learns of the new current tab only by asking.
TEST_F(GuiTabWndTest, AddTabMakesTheNewestCurrentOnlyOnTheBottomStrip)
{
  for (int style : {GUITAB_STYLE_BOTTOM, GUITAB_STYLE_TOP, GUITAB_STYLE_RIGHT, GUITAB_STYLE_LEFT}) {
    SCOPED_TRACE(style);
    Make(style, 3);
    EXPECT_EQ(m_tabs.GetCurtab(), style == GUITAB_STYLE_BOTTOM ? 2 : 0);
    EXPECT_TRUE(m_events.log.empty());
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// The current index follows the tabs as they close up: with 2 current, deleting tab 0 gives 1,
// while deleting a tab behind the current one changes nothing. None of these deletions sends
// TCN_SELCHANGE, even when another tab becomes current, so the caller has to update whatever
// depends on it.
TEST_F(GuiTabWndTest, DeletingTabsMovesTheCurrentIndex)
{
  struct Case
  {
    int current;
    int deleted;
    int currentAfter;
    int countAfter;
  };
  const Case cases[] = {
    {0, 0, 0, 3},   // the former tab 1 becomes the current tab 0
    {3, 3, 2, 3},   // the new last tab becomes current
    {2, 0, 1, 3},   // a tab before the current one
    {1, 3, 1, 3},   // a tab after it
    {1, 4, 1, 4},   // outside the tabs: nothing
    {1, -1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << ", deleting " << c.deleted);
    Make(GUITAB_STYLE_TOP, 4);
    m_tabs.SetCurtab(c.current, TRUE);
    m_tabs.DeleteTab(c.deleted);
    EXPECT_EQ(m_tabs.GetCurtab(), c.currentAfter);
    EXPECT_EQ(m_tabs.GetTabCount(), c.countAfter);
    EXPECT_TRUE(m_events.log.empty());
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// DeleteAllTabs leaves the index at 2, which then points past the end, so GetTabText has to answer
// an index without a tab with an empty string. The next AddTab brings the index back into range.
TEST_F(GuiTabWndTest, AfterDeleteAllTabsTheOldIndexStaysAndItsTextIsEmpty)
{
  Make(GUITAB_STYLE_TOP, 3);
  m_tabs.SetCurtab(2, TRUE);
  m_tabs.DeleteAllTabs();
  EXPECT_EQ(m_tabs.GetTabCount(), 0);
  EXPECT_EQ(m_tabs.GetCurtab(), 2);
  EXPECT_EQ(m_tabs.GetTabText(m_tabs.GetCurtab()), CString());
  m_tabs.AddTab(L"new", L"new", L"");
  EXPECT_EQ(m_tabs.GetCurtab(), 0);
}

// One call writes three fields: caption and tip take the whole text, the short caption its first
// four characters, here four out of six.
TEST_F(GuiTabWndTest, SetTabTextRewritesTipAndShortCaption)
{
  Make(GUITAB_STYLE_TOP, 2);
  m_tabs.SetTabText(1, L"分时走势图表");
  const T_GuiTabItem* item = m_tabs.GetTabItem(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_strCaption, CString(L"分时走势图表"));
  EXPECT_EQ(item->m_strTip, CString(L"分时走势图表"));
  EXPECT_EQ(item->m_strShortCaption, CString(L"分时走势"));
  // There are only two tabs, so index 5 is ignored and tab 0 keeps its text.
  m_tabs.SetTabText(5, L"ignored");
  EXPECT_EQ(m_tabs.GetTabText(0), CString(L"T0"));
}

// The extent that counts runs along the strip: cx in the horizontal style, cy in the vertical one.
// The one-letter caption is raised to 45, and an index past the end gives an empty size.
TEST_F(GuiTabWndTest, ExtentsNeverFallBelowFortyFive)
{
  for (int style : {GUITAB_STYLE_TOP, GUITAB_STYLE_LEFT}) {
    SCOPED_TRACE(style);
    Make(style, 0);
    m_tabs.AddTab(L"a", L"a", L"");
    m_tabs.AddTab(L"一个相当长的标签页名称", L"长", L"");
    const bool vertical = style == GUITAB_STYLE_LEFT;
    const CSize small = m_tabs.GetTabExtent(0);
    const CSize large = m_tabs.GetTabExtent(1);
    EXPECT_EQ(vertical ? small.cy : small.cx, 45);
    EXPECT_GT(vertical ? large.cy : large.cx, 45);
    EXPECT_EQ(m_tabs.GetTabExtent(2), CSize(0, 0));
    const CSize all = m_tabs.CalcTabsExtent();
    // The strip is sized as if each tab were as long as the longest one: with extents of 45 and,
    // say, 130 the total is 2 * 130 = 260, not 175.
    EXPECT_EQ(vertical ? all.cy : all.cx, 2 * (vertical ? large.cy : large.cx));
    EXPECT_EQ(vertical ? all.cx : all.cy, m_tabs.GetStripThickness());
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// The marker restores a colour's default; it does not mean "leave as it is". After 0x112233 was
// set, the marker brings the normal fill back to 0x303030.
TEST_F(GuiTabWndTest, TabColoursTakeTheirDefaultsForTheMarker)
{
  Make(GUITAB_STYLE_TOP, 1);
  m_tabs.SetTabBkColors(0x112233, 0x445566);
  m_tabs.SetTabBkColors(GUITAB_DEFAULT_COLOR, 0x010203);
  COLORREF normal = 0, current = 0;
  m_tabs.GetTabBkColors(&normal, &current);
  EXPECT_EQ(normal, 0x303030u);
  EXPECT_EQ(current, 0x010203u);
  m_tabs.SetTabTextColors(0x0A0B0C, GUITAB_DEFAULT_COLOR);
  m_tabs.GetTabTextColors(&normal, &current);
  EXPECT_EQ(normal, 0x0A0B0Cu);
  // A COLORREF is laid out as 0x00BBGGRR, so this is blue and green at 0xE0 with no red.
  EXPECT_EQ(current, 0xE0E000u);
}

// Nothing waits for real time: a move starts the timer, the test checks its id and delay and then
// fires it by hand. A tab with an empty tip starts the timer too, but shows nothing when it fires.
// The third case repeats the first to prove that a tip can come back after another tab was
// visited.
TEST_F(GuiTabWndTest, TheTipShowsAfterTheMouseRestsOnATabWithATip)
{
  Make(GUITAB_STYLE_TOP, 0);
  m_tabs.AddTab(L"有提示", L"有", L"提示文字");
  m_tabs.AddTab(L"无提示", L"无", L"");
  // Tips show only while the program has the focus.
  m_owner.GetWidget()->activateWindow();
  m_owner.SetFocus();
  // Events are processed until some window has the focus, since the change need not be complete
  // when SetFocus returns.
  ASSERT_TRUE(guitest::ProcessUntil([] { return ::GetFocus() != nullptr; }));
  struct Case
  {
    int tab;
    bool shown;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.tab);
    CPoint at = CentreOf(c.tab);
    controlstest::Move(&m_tabs, at);
    const auto timers = platform::GetWindowTimers(m_tabs.GetSafeHwnd());
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].id, (UINT_PTR)GUITAB_TIP_TIMER);
    EXPECT_EQ(timers[0].elapse, 400u);
    CPoint screen = at;
    // SetCursorPos takes screen coordinates, so a copy of the client point is converted before the
    // pointer is put on the tab.
    m_tabs.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    ASSERT_TRUE(platform::FireWindowTimer(m_tabs.GetSafeHwnd(), GUITAB_TIP_TIMER));
    EXPECT_EQ(m_tabs.GetTipWnd().IsWindowVisible() != FALSE, c.shown);
    if (c.shown) {
      ASSERT_FALSE(m_tabs.GetTipWnd().GetLines().empty());
      EXPECT_EQ(m_tabs.GetTipWnd().GetLines()[0], CString(L"提示文字"));
    }
    // The timer must be gone after one firing, with or without a tip, or the next pass would not
    // count exactly one.
    EXPECT_TRUE(platform::GetWindowTimers(m_tabs.GetSafeHwnd()).empty());
    // Move away and back, so the next case's move is a move.
    controlstest::Move(&m_tabs, CPoint(1, 55));
  }
}

// Renders the strip in each style to a PNG and checks the current tab's fill.
TEST_F(GuiTabWndTest, RendersEachStyle)
{
  struct Case
  {
    int style;
    int width;
    int height;
    BOOL solid;
    const char* file;
  };
  const Case cases[] = {
    {GUITAB_STYLE_BOTTOM, 400, 40, TRUE, "guitab-bottom.png"},
    {GUITAB_STYLE_TOP, 400, 40, TRUE, "guitab-top.png"},
    {GUITAB_STYLE_RIGHT, 60, 300, TRUE, "guitab-right.png"},
    {GUITAB_STYLE_LEFT, 60, 300, TRUE, "guitab-left.png"},
    {GUITAB_STYLE_TOP, 400, 40, FALSE, "guitab-top-gradient.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, c.height), &m_owner, 4321));
    m_tabs.SetSolidFill(c.solid);
    m_tabs.SetBackground(FALSE, RGB(20, 20, 20));
    m_tabs.SetImageList(IDB_GUITAB_ICONS, 16, 16, RGB(255, 0, 0));
    m_tabs.SetStyle(c.style);
    m_tabs.AddTab(L"分时", L"分时", L"分时走势");
    m_tabs.AddTab(L"K线", L"K线", L"");
    m_tabs.AddTab(L"报价列表", L"报价", L"");
    m_tabs.AddTab(L"Report", L"Rep", L"");
    m_tabs.SetTabImage(0, 1);
    // On the bottom strip AddTab has made the last tab current, so tab 1 is selected explicitly
    // and the probe below means the same tab in each style.
    m_tabs.SetCurtab(1, TRUE);
    m_tabs.UpdateWindow();
    const QImage image = m_tabs.GetWidget()->grab().toImage();
    image.save(controlstest::RenderPath(c.file));
    CRect rc;
    m_tabs.GetTabRect(&rc, 1);
    // Beside the caption, inside the bevelled outline.
    const bool vertical = c.style >= GUITAB_STYLE_RIGHT;
    const CPoint probe = vertical ? CPoint(rc.CenterPoint().x, rc.top + 3) : CPoint(rc.left + 4, rc.CenterPoint().y);
    // The grabbed image starts at the strip's client origin, so tab coordinates index it directly.
    const QRgb px = image.pixel(probe.x, probe.y);
    if (c.solid) {
      EXPECT_EQ(qRed(px), 0);
      EXPECT_EQ(qGreen(px), 0);
      EXPECT_EQ(qBlue(px), 0x40);
    } else {
      // The exact shade is not pinned. The background has equal channels of 20 and the current
      // fill is pure blue 0x40, so a mix of the two has more blue than red.
      EXPECT_GT(qBlue(px), qRed(px));  // between the background and the current fill
    }
    m_tabs.DestroyWindow();
    m_tabs.DeleteAllTabs();
  }
}

// With FALSE as the last argument a caption is a column of characters: its height is the character
// count times the ascent, and its width is that of one sample character, whatever the caption
// holds. With TRUE the height is a single line's tmHeight. A null device context measures 0.
TEST(GuiDrawLayerTest, VerticalCaptionsMeasureBySampleCharacterAndAscent)
{
  CClientDC dc(nullptr);
  CFont font;
  // A negative height asks for a character height of 13, without the internal leading that a cell
  // height would include.
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"MS Sans Serif");
  CFont* old = dc.SelectObject(&font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  EXPECT_EQ(GuiDrawLayer::MeasureTextHeight(&dc, L"ABCD", FALSE), 4 * tm.tmAscent);
  EXPECT_EQ(GuiDrawLayer::MeasureTextHeight(&dc, L"ABCD", TRUE), tm.tmHeight);
  const int sample = dc.GetTextExtent(CString(L"攀")).cx;
  EXPECT_EQ(GuiDrawLayer::MeasureTextWidth(&dc, L"ab", FALSE), sample);
  EXPECT_EQ(GuiDrawLayer::MeasureTextWidth(&dc, L"上证综合指数走势", FALSE), sample);
  EXPECT_EQ(GuiDrawLayer::MeasureTextWidth(nullptr, L"ab", TRUE), 0);
  EXPECT_EQ(GuiDrawLayer::MeasureTextHeight(nullptr, L"ab", TRUE), 0);
  dc.SelectObject(old);
}

// The bounding box of the dark pixels DrawAlignedText leaves on white.
CRect DrawnBox(const CString& text, const CRect& rc, UINT align, BOOL horizontal)
{
  QImage image(120, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"MS Sans Serif");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  GuiDrawLayer::DrawAlignedText(&dc, text, rc, align, horizontal);
  dc.SelectObject(old);
  // Starts inverted, so the first dark pixel sets all four sides. If no pixel is dark, right stays
  // at -1, which is how the callers recognise that nothing was drawn.
  CRect box(1000, 1000, -1, -1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        // Right and bottom lie one past the last dark pixel: a single pixel at x = 12 gives left
        // 12, right 13 and a width of 1.
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// The rectangle runs from 10 to 110 in both directions, so its centre is at 60. The bounds leave
// slack around the edge at 10 and the centre at 60, since the exact ink depends on the font.
TEST(GuiDrawLayerTest, AlignmentFlagsPlaceTheCaption)
{
  const CRect rc(10, 10, 110, 110);
  // 0x21: vertically centred, left-aligned.
  const CRect h = DrawnBox(L"Ab", rc, 0x21, TRUE);
  EXPECT_LT(h.left, 14);
  EXPECT_GT(h.top, 45);
  EXPECT_LT(h.bottom, 75);
  // 0x14: a vertical caption centred horizontally and starting at the top.
  const CRect v = DrawnBox(L"上下", rc, 0x14, FALSE);
  EXPECT_GT(v.left, 45);
  EXPECT_LT(v.right, 75);
  EXPECT_LT(v.top, 16);
  // One character per line: the second one lies below the first.
  EXPECT_GT(v.Height(), 18);
  // Nothing for an empty caption or an empty rectangle.
  EXPECT_EQ(DrawnBox(L"", rc, 0, TRUE).right, -1);
  EXPECT_EQ(DrawnBox(L"Ab", CRect(10, 10, 10, 50), 0, TRUE).right, -1);
}

}  // namespace
