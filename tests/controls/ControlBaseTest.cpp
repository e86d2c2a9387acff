/*
 * Checks CControlBase on live windows: where creation puts the control, which keyboard messages
 * PreTranslateMessage offers to the OnTest hooks, and what a bare control paints. KeyView
 * overrides the three hooks, logs each offer and takes a key only when its code equals takeKey, so
 * a test sets takeKey, sends a message or a Qt key event and then reads offers. The fixture opens
 * a popup parent before each test and destroys it afterwards, when the views local to the test
 * body are already gone.
 */
#include "controls/ControlBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <vector>

#include "platform/gui/Keys.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A view that records what is offered to it and takes the keys it is told to.
class KeyView : public CControlBase
{
public:
  struct Offer
  {
    char op;
    UINT code;
    UINT repeat;
    UINT flags;
  };
  std::vector<Offer> offers;
  // With 0 the view declines the keys these tests send, as none of them has code 0.
  UINT takeKey = 0;
  // -1 makes OnCreate refuse, so the creation fails; other values leave the result to the base
  // class.
  int createResult = 0;

  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    offers.push_back({'d', nChar, nRepCnt, nFlags});
    return nChar == takeKey;
  }
  BOOL OnTestChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    offers.push_back({'c', nChar, nRepCnt, nFlags});
    return nChar == takeKey;
  }
  BOOL OnTestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override
  {
    offers.push_back({'u', nChar, nRepCnt, nFlags});
    return nChar == takeKey;
  }
  int OnCreate(LPCREATESTRUCT cs) override
  {
    // Refuses before the base class has run, so none of its OnCreate work is done for a window
    // that is about to go.
    if (createResult == -1) return -1;
    return CControlBase::OnCreate(cs);
  }
};

class ControlBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(100, 120, 500, 420), nullptr, 0));
  }
  void TearDown() override
  {
    m_parent.DestroyWindow();
    guitest::Drain();
  }
  CWnd m_parent;
};

TEST_F(ControlBaseTest, ClientRectangleBeforeAndAfterCreation)
{
  KeyView view;
  // All -1 means "not created yet", which differs from the (0, 0, 0, 0) of a control created
  // without a size.
  EXPECT_EQ(view.GetCreatedClientRect(), CRect(-1, -1, -1, -1));
  EXPECT_EQ(view.GetParentWnd(), nullptr);
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &m_parent, CRect(0, 0, 0, 0), 300));
  EXPECT_EQ(view.GetCreatedClientRect(), CRect(0, 0, 0, 0));
  EXPECT_EQ(view.GetParentWnd(), &m_parent);
  EXPECT_EQ(view.GetDlgCtrlID(), 300);
}

TEST_F(ControlBaseTest, CreateTakesScreenCoordinates)
{
  CRect parentClient;
  m_parent.GetClientRect(&parentClient);
  m_parent.ClientToScreen(&parentClient);
  KeyView view;
  // 100 wide and 50 high, in screen coordinates. If Create took the rectangle as relative to the
  // parent, the parent's own position would be added a second time and placed would not match.
  const CRect screen(parentClient.left + 10, parentClient.top + 20, parentClient.left + 110, parentClient.top + 70);
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &m_parent, screen, 301));
  CRect placed;
  view.GetWindowRect(&placed);
  EXPECT_EQ(placed, screen);
  EXPECT_EQ(view.GetCreatedClientRect(), CRect(0, 0, 100, 50));
}

TEST_F(ControlBaseTest, CreateFromDlgItemTakesThePlaceholderAndHidesIt)
{
  CWnd placeholder;
  ASSERT_TRUE(placeholder.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(30, 40, 230, 140), &m_parent, 1001));
  KeyView view;
  // 1001 is the id looked up in the parent and 302 the view's own. The placeholder measures 230 -
  // 30 = 200 by 140 - 40 = 100, which is the client size expected below.
  ASSERT_TRUE(view.CreateFromDlgItem(WS_CHILD | WS_VISIBLE, &m_parent, 1001, 302));
  CRect a, b;
  placeholder.GetWindowRect(&a);
  view.GetWindowRect(&b);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(placeholder.IsWindowVisible());
  EXPECT_EQ(view.GetCreatedClientRect(), CRect(0, 0, 200, 100));

  // A failed creation leaves the placeholder hidden too.
  CWnd second;
  ASSERT_TRUE(second.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &m_parent, 1002));
  KeyView failing;
  failing.createResult = -1;
  EXPECT_FALSE(failing.CreateFromDlgItem(WS_CHILD | WS_VISIBLE, &m_parent, 1002, 303));
  EXPECT_FALSE(second.IsWindowVisible());
  // A creation that failed records no client rectangle, so it still reads as it did before.
  EXPECT_EQ(failing.GetCreatedClientRect(), CRect(-1, -1, -1, -1));
}

TEST_F(ControlBaseTest, PreTranslateOffersOnlyTheFourKeyMessages)
{
  KeyView view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &m_parent, CRect(), 304));
  struct Case
  {
    UINT message;
    char expectedOp;  // 0: not offered
  };
  const std::vector<Case> cases = {
      {WM_KEYDOWN, 'd'}, {WM_SYSKEYDOWN, 'd'}, {WM_KEYUP, 'u'},     {WM_CHAR, 'c'},
      {WM_SYSKEYUP, 0},  {WM_SYSCHAR, 0},      {WM_DEADCHAR, 0},    {WM_LBUTTONDOWN, 0},
  };
  // Repeat count 3, flags word 0x2015 (scan code 0x15, context bit).
  const LPARAM lParam = MAKELPARAM(3, 0x2015);
  // The lParam is 0x20150003: the hook must get the low word, 3, as the repeat count and the high
  // word, 0x2015, as the flags.
  for (const Case& c : cases) {
    // One view serves all cases, so the offers of the previous case must go before they are
    // counted.
    view.offers.clear();
    MSG msg;
    msg.hwnd = view.m_hWnd;
    msg.message = c.message;
    msg.wParam = 'A';
    msg.lParam = lParam;
    view.takeKey = 0;
    EXPECT_FALSE(view.PreTranslateMessage(&msg)) << c.message;
    if (!c.expectedOp) {
      EXPECT_TRUE(view.offers.empty()) << c.message;
      continue;
    }
    // Has to be an ASSERT, since the next lines read offers[0].
    ASSERT_EQ(view.offers.size(), 1u) << c.message;
    EXPECT_EQ(view.offers[0].op, c.expectedOp);
    EXPECT_EQ(view.offers[0].code, (UINT)'A');
    EXPECT_EQ(view.offers[0].repeat, 3u);
    EXPECT_EQ(view.offers[0].flags, 0x2015u);
    // The same message again, now with a hook that takes the key: the result turns from FALSE to
    // TRUE. Messages that are not offered have left the loop body before this.
    view.takeKey = 'A';
    EXPECT_TRUE(view.PreTranslateMessage(&msg)) << c.message;
  }
}

// The keys are sent to the edit, yet the view sees them first, and only a key it declines goes on.
// The text of the edit tells the two outcomes apart.
TEST_F(ControlBaseTest, ViewTakesKeysTypedIntoItsChildren)
{
  KeyView view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &m_parent, CRect(), 305));
  // The view was created with an empty rectangle and needs a size to hold the edit.
  view.MoveWindow(0, 0, 300, 200);
  auto* edit = new QLineEdit(view.GetWidget());
  edit->setGeometry(10, 10, 100, 24);
  edit->show();

  view.takeKey = VK_F5;
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(edit, &f5);
  ASSERT_FALSE(view.offers.empty());
  EXPECT_EQ(view.offers.back().op, 'd');
  EXPECT_EQ(view.offers.back().code, (UINT)VK_F5);

  // A declined key reaches the edit.
  view.offers.clear();
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(edit, &x);
  ASSERT_FALSE(view.offers.empty());
  EXPECT_EQ(edit->text(), QString("x"));

  // A taken key does not.
  view.takeKey = 'Y';
  QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QApplication::sendEvent(edit, &y);
  // Had the key passed, the text would now be "xy".
  EXPECT_EQ(edit->text(), QString("x"));

  // Alt+F declined: offered as a key-down, then left to the class library (menus).
  view.offers.clear();
  view.takeKey = 0;
  QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
  QApplication::sendEvent(edit, &altF);
  ASSERT_FALSE(view.offers.empty());
  EXPECT_EQ(view.offers.back().op, 'd');
  // 0x2000 in the flags word is bit 29 of lParam, which Windows sets while Alt is held.
  EXPECT_TRUE(view.offers.back().flags & 0x2000) << "context bit of an Alt key";
}

TEST_F(ControlBaseTest, BareViewPaintsGreen)
{
  CControlBase view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &m_parent, CRect(), 306));
  view.MoveWindow(5, 5, 60, 40);
  const QImage image = view.GetWidget()->grab().toImage();
  ASSERT_EQ(image.size(), QSize(60, 40));
  // Two opposite corners and the middle; in a 60 x 40 picture the last pixel is (59, 39).
  for (const QPoint p : {QPoint(0, 0), QPoint(30, 20), QPoint(59, 39)})
    EXPECT_EQ(image.pixelColor(p), QColor(0, 255, 0)) << p.x() << "," << p.y();
  MSG msg;
  msg.hwnd = view.m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  // With no hook overridden, Return is not taken.
  EXPECT_FALSE(view.PreTranslateMessage(&msg));
}

}  // namespace
