// CWnd's share of controls: window text through WM_GETTEXT, WM_SETCURSOR and the loss of the capture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/gui/Cursor.h"
#include "platform/gui/CursorQt.h"
#include "platform/gui/Static.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

TEST(WndControlsTest, WindowTextComesThroughWmGetText)
{
  ControlParent parent;
  CStatic label;
  ASSERT_TRUE(label.Create(L"&Code", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 25), &parent, 10));
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(text, L"&Code") << "the label shows Code but keeps its mark";
  // The mark counts: & and the four letters of Code.
  EXPECT_EQ(label.GetWindowTextLength(), 5);
  parent.GetDlgItemText(10, text);
  EXPECT_EQ(text, L"&Code");
}

namespace {

class CursorWindow : public ControlParent
{
public:
  // While null, the base class picks the cursor; once set, this window answers for itself.
  HCURSOR own = nullptr;
  std::vector<UINT> asked;  // the mouse messages of WM_SETCURSOR
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override
  {
    asked.push_back(message);
    if (!own) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(own);
    // TRUE says the cursor has been chosen, which ends the search for one.
    return TRUE;
  }
};

}  // namespace

TEST(WndControlsTest, MouseMessagesAskForTheCursorFirst)
{
  CursorWindow window;
  QWidget* widget = window.GetWidget();
  guitest::SendMouse(widget, QEvent::MouseMove, QPoint(10, 10));
  // A single move asks exactly once, and names the mouse message that caused the question.
  EXPECT_EQ(window.asked, std::vector<UINT>{WM_MOUSEMOVE});
  EXPECT_EQ(platform::CursorShownOver(widget), LoadCursor(nullptr, IDC_ARROW)) << "the class cursor";

  window.own = LoadCursor(nullptr, IDC_SIZEWE);
  guitest::SendMouse(widget, QEvent::MouseButtonPress, QPoint(10, 10));
  EXPECT_EQ(window.asked.back(), (UINT)WM_LBUTTONDOWN);
  EXPECT_EQ(platform::CursorShownOver(widget), window.own);

  // A window class with its own cursor, and a Qt control that keeps its I-beam.
  CWnd child;
  const LPCTSTR cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_HAND));
  ASSERT_TRUE(child.CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 100, 150, 150), &window, 5));
  // The parent is asked about the cursor over its children as well, so it must stop answering with
  // its own or the child's class cursor would not show.
  window.own = nullptr;
  guitest::SendMouse(child.GetWidget(), QEvent::MouseMove, QPoint(5, 5));
  EXPECT_EQ(platform::CursorShownOver(child.GetWidget()), LoadCursor(nullptr, IDC_HAND));
}

namespace {

class MouseLog : public CWnd
{
public:
  std::vector<std::pair<UINT, CPoint>> heard;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    // Recorded before the base class handles the message. For WM_KEYDOWN the point is only the two
    // halves of lParam, not a position; the test needs just the fact that an entry exists.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE || message == WM_KEYDOWN)
      heard.emplace_back(message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    // Passed on, so that logging does not change how the window behaves.
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
};

}  // namespace

TEST(WndControlsTest, ADisabledWindowTakesNoInputAndItsParentGetsTheClick)
{
  MouseLog parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(40, 40, 340, 240), nullptr, 0));
  MouseLog child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 50, 160, 80), &parent, 7));

  guitest::SendMouse(child.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 6));
  ASSERT_EQ(child.heard.size(), 1u) << "enabled, the child hears the click";
  EXPECT_TRUE(parent.heard.empty());

  // Drops the click heard while enabled, so that an empty log below speaks for the disabled state
  // alone.
  child.heard.clear();
  child.EnableWindow(FALSE);
  guitest::SendMouse(child.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 6));
  guitest::SendMouse(child.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 6));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(child.GetWidget(), &key);
  EXPECT_TRUE(child.heard.empty()) << "a disabled window hears neither the mouse nor the keys";
  ASSERT_FALSE(parent.heard.empty());
  EXPECT_EQ(parent.heard.front().first, (UINT)WM_LBUTTONDOWN);
  // The child's corner is at (100, 50) in the parent, so (5, 6) becomes (100 + 5, 50 + 6).
  EXPECT_EQ(parent.heard.front().second, CPoint(105, 56)) << "in the parent's own coordinates";
}

TEST(WndControlsTest, TheCaptureWindowHearsWhenItLosesTheCapture)
{
  struct Case
  {
    const char* what;
    // The action that takes the capture from first; toSecond tells whether second should own it
    // afterwards or nobody.
    std::function<void(CWnd& first, CWnd& second)> lose;
    bool toSecond;
  };
  const Case cases[] = {
      {"another window takes it", [](CWnd&, CWnd& second) { second.SetCapture(); }, true},
      {"released", [](CWnd&, CWnd&) { ReleaseCapture(); }, false},
      {"hidden", [](CWnd& first, CWnd&) { first.ShowWindow(SW_HIDE); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlParent parent;
    struct Watcher : CWnd
    {
      std::vector<HWND> changes;
      // A null window means that no other window took the capture, and is stored as a null handle.
      void OnCaptureChanged(CWnd* pWnd) override { changes.push_back(pWnd ? pWnd->m_hWnd : nullptr); }
    } first;
    CWnd second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    ASSERT_TRUE(second.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &parent, 2));
    first.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &first);
    c.lose(first, second);
    // Exactly one notice for each loss; the ASSERT also guards the access to changes[0].
    ASSERT_EQ(first.changes.size(), 1u);
    EXPECT_EQ(first.changes[0], c.toSecond ? second.m_hWnd : nullptr);
    EXPECT_EQ(CWnd::GetCapture(), c.toSecond ? &second : nullptr);
    // In the first case second still holds the capture. It is released before the windows are
    // destroyed, so the next round starts without a capture.
    ReleaseCapture();
  }
}
