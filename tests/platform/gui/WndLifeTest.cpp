// Handler order, the end of a window's life, decorated geometry, injected timers and activation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/TestHooks.h"
#include "platform/gui/Wnd.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class BaseHandlers : public CWnd
{
public:
  std::vector<std::string> log;
  BaseHandlers()
  {
    AddCommandRangeHandler(100, 199, &BaseHandlers::OnRange);
    AddMessageHandler(WM_USER + 1, &BaseHandlers::OnPing);
    AddCommandHandler(300, &BaseHandlers::OnFirst);
    AddCommandRangeHandler(300, 300, &BaseHandlers::OnRange);
  }
  void OnRange(UINT id) { log.push_back("base range " + std::to_string(id)); }
  void OnFirst() { log.push_back("base first 300"); }
  LRESULT OnPing(WPARAM, LPARAM) { return 1; }
};

class DerivedHandlers : public BaseHandlers
{
public:
  DerivedHandlers()
  {
    AddCommandHandler(150, &DerivedHandlers::OnOwn);
    AddMessageHandler(WM_USER + 1, &DerivedHandlers::OnPing2);
  }
  void OnOwn() { log.push_back("derived 150"); }
  LRESULT OnPing2(WPARAM, LPARAM) { return 2; }
};

// Records the end of its life and what it could still see then.
class EndWnd : public CWnd
{
public:
  std::string name;
  std::vector<std::string>* log = nullptr;
  void OnDestroy() override
  {
    CWnd* parent = GetParent();
    log->push_back(name + " destroy widget=" + (GetWidget() ? "yes" : "no") +
                   " parent=" + (parent ? static_cast<EndWnd*>(parent)->name : std::string("none")));
    CWnd::OnDestroy();
  }
  void OnNcDestroy() override
  {
    log->push_back(name + " ncdestroy handle=" + (IsWindow(m_hWnd) ? "valid" : "gone"));
    CWnd::OnNcDestroy();
    log->push_back(name + " after base handle=" + (m_hWnd ? "set" : "null"));
  }
};

}  // namespace

TEST(WndLifeTest, DerivedHandlersWinOverBaseHandlersAndRanges)
{
  DerivedHandlers wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  for (UINT id : {150u, 151u, 300u}) wnd.SendMessage(WM_COMMAND, id, 0);
  const std::vector<std::string> expected = {"derived 150", "base range 151", "base first 300"};
  EXPECT_EQ(wnd.log, expected);
  EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 2);
  EXPECT_TRUE(wnd.HasCommandHandler(199));
  EXPECT_FALSE(wnd.HasCommandHandler(200));
}

TEST(WndLifeTest, NcDestroySeesTheHandleAndChildrenEndWhileTheirWidgetsExist)
{
  std::vector<std::string> log;
  // A plain Qt widget holds a window with a child window; deleting it ends both in the class library's order.
  auto* holder = new QWidget;
  EndWnd anchor, parent, child;
  anchor.name = "anchor";
  parent.name = "parent";
  child.name = "child";
  anchor.log = parent.log = child.log = &log;
  // The holder becomes a window of ours by attaching it; the parent window is made inside it.
  ASSERT_TRUE(anchor.AttachWidget(holder, 1));
  ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &anchor, 2));
  ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 3));
  log.clear();
  delete holder;
  const std::vector<std::string> expected = {
      // Qt reports the holder's end first; its window ends without touching the widget.
      "anchor destroy widget=no parent=none",  "anchor ncdestroy handle=valid",
      "anchor after base handle=null",
      // Then the hosted windows, parent before child, while their widgets still exist.
      "parent destroy widget=yes parent=none", "child destroy widget=yes parent=parent",
      "child ncdestroy handle=valid",          "child after base handle=null",
      "parent ncdestroy handle=valid",         "parent after base handle=null",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(anchor.m_hWnd, nullptr);
}

TEST(WndLifeTest, AnAttachedWidgetDeletedFromOutsideLeavesAWindowWithoutWidget)
{
  std::vector<std::string> log;
  EndWnd label;
  label.name = "label";
  label.log = &log;
  auto* widget = new QLabel("x");
  ASSERT_TRUE(label.AttachWidget(widget, 4));
  delete widget;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "label destroy widget=no parent=none");
  EXPECT_EQ(label.m_hWnd, nullptr);
}

TEST(WndLifeTest, DecoratedWindowsKeepTheirFrameRectangleThroughSaveAndRestore)
{
  platform::SetFakeFrameMargins(4, 24, 4, 4);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"decorated", WS_OVERLAPPEDWINDOW, CRect(100, 80, 500, 380), nullptr, 0));
  CRect client;
  wnd.GetClientRect(&client);
  CRect saved;
  wnd.GetWindowRect(&saved);
  // The creation rectangle is the client's; the window rectangle adds the decoration.
  EXPECT_EQ(saved, CRect(96, 56, 504, 384));
  for (int i = 0; i < 3; ++i) {
    wnd.MoveWindow(&saved);  // what a saved placement restores
    CRect now;
    wnd.GetWindowRect(&now);
    EXPECT_EQ(now, saved) << "round " << i;
  }
  CRect after;
  wnd.GetClientRect(&after);
  EXPECT_EQ(after, client);

  wnd.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  CRect sized;
  wnd.GetWindowRect(&sized);
  EXPECT_EQ(sized, CRect(96, 56, 396, 256));
  wnd.SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  wnd.GetWindowRect(&sized);
  EXPECT_EQ(sized, CRect(10, 20, 310, 220));
  wnd.GetClientRect(&sized);
  EXPECT_EQ(sized, CRect(0, 0, 292, 172));
  wnd.DestroyWindow();
  platform::ClearFakeFrameMargins();
}

TEST(WndLifeTest, InjectedTimersFireOnlyTheTimersThatRun)
{
  class TimerWnd : public CWnd
  {
  public:
    std::vector<UINT_PTR> ticks;
    void OnTimer(UINT_PTR id) override { ticks.push_back(id); }
  } wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  wnd.SetTimer(7, 60000);
  wnd.SetTimer(9, 3);
  const std::vector<platform::T_WindowTimer> timers = platform::GetWindowTimers(wnd.m_hWnd);
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].id, 7u);
  EXPECT_EQ(timers[0].elapse, 60000u);
  EXPECT_EQ(timers[1].elapse, 10u);  // the shortest interval there is
  EXPECT_TRUE(platform::FireWindowTimer(wnd.m_hWnd, 7));
  EXPECT_FALSE(platform::FireWindowTimer(wnd.m_hWnd, 8));
  wnd.KillTimer(7);
  EXPECT_FALSE(platform::FireWindowTimer(wnd.m_hWnd, 7));
  EXPECT_EQ(wnd.ticks, std::vector<UINT_PTR>{7});
  const HWND gone = wnd.m_hWnd;
  wnd.DestroyWindow();
  EXPECT_FALSE(platform::FireWindowTimer(gone, 9));
  EXPECT_TRUE(platform::GetWindowTimers(gone).empty());
}

TEST(WndLifeTest, ActivationMessagesNameTheOtherWindow)
{
  class ActiveWnd : public CWnd
  {
  public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnActivate(UINT state, CWnd* other, BOOL) override
    {
      log->push_back(name + (state == WA_INACTIVE ? " inactive" : " active") + " other=" +
                     (other ? static_cast<ActiveWnd*>(other)->name : std::string("none")));
    }
  };
  std::vector<std::string> log;
  ActiveWnd a, b;
  a.name = "a";
  b.name = "b";
  a.log = b.log = &log;
  ASSERT_TRUE(a.CreateEx(0, nullptr, L"a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, L"b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(200, 0, 300, 100), nullptr, 0));
  a.GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == a.GetWidget(); }));
  log.clear();
  b.GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == b.GetWidget(); }));
  // Qt tells the two windows in its own order.
  std::sort(log.begin(), log.end());
  const std::vector<std::string> expected = {"a inactive other=b", "b active other=a"};
  EXPECT_EQ(log, expected);
  a.DestroyWindow();
  b.DestroyWindow();
}

// As on Windows, a press in a child window asks its parents first, which may eat the click; this happens in
// the active window too (a page makes the pane that was clicked its active view that way).
TEST(WndLifeTest, APressInAChildAsksItsParentsWhichMayEatIt)
{
  class Parent : public CWnd
  {
  public:
    int answer = MA_ACTIVATE;
    int asked = 0;
    int OnMouseActivate(CWnd*, UINT, UINT) override
    {
      ++asked;
      return answer;
    }
  } parent;
  class Child : public CWnd
  {
  public:
    int clicks = 0;
    void OnLButtonDown(UINT, CPoint) override { ++clicks; }
  } child;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
  auto click = [&] {
    QWidget* w = child.GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  };
  // The window is not active: the first click is eaten, the second passes.
  for (int answer : {MA_ACTIVATEANDEAT, MA_ACTIVATE}) {
    parent.answer = answer;
    click();
  }
  EXPECT_EQ(parent.asked, 2);
  EXPECT_EQ(child.clicks, 1);
  // The window is active: each press still asks.
  parent.GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return parent.GetWidget()->isActiveWindow(); }));
  click();
  click();
  EXPECT_EQ(parent.asked, 4);
  EXPECT_EQ(child.clicks, 3);
  parent.DestroyWindow();
}
