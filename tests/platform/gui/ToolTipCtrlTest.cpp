/*
 * Checks when a tooltip appears, what text it shows and where it lies. Mouse messages are built by
 * hand and passed to the tip, and its delays are ended by sending it WM_TIMER, so no test has to
 * wait for the clock. Later tests let EnableToolTips create the tip: the window then names the
 * tool through OnToolHitTest, and the tip is found again among the top-level widgets by its owner.
 * The last test moves a window to the edges of the work area and compares the tip's rectangle with
 * the mouse.
 */
#include "platform/gui/ToolTipCtrl.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "platform/gui/Button.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/SystemInfo.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {

// The point is in the client coordinates of wnd, packed into lParam as Windows does. The fields
// not set here are of no use to the tests.
MSG MouseMessage(CWnd* wnd, UINT message, int x, int y)
{
  MSG msg;
  msg.hwnd = wnd->m_hWnd;
  msg.message = message;
  msg.lParam = MAKELPARAM(x, y);
  return msg;
}

}  // namespace

TEST(ToolTipCtrlTest, RestingOnAToolShowsItsTextAfterTheDelayAndMovingOffHidesIt)
{
  ControlParent parent;
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&parent));
  const CRect left(0, 0, 100, 100), right(100, 0, 200, 100);
  // The tools meet at x 100. The first has a text of its own, the second asks the parent each time
  // one is needed.
  ASSERT_TRUE(tip.AddTool(&parent, L"左边", &left, 1));
  ASSERT_TRUE(tip.AddTool(&parent, LPSTR_TEXTCALLBACK, &right, 2));
  EXPECT_FALSE(tip.AddTool(&parent, L"again", &left, 1)) << "one tool per window and id";
  EXPECT_EQ(tip.GetToolCount(), 2);

  std::vector<UINT_PTR> asked;
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code != TTN_NEEDTEXT) return;
    asked.push_back(h->idFrom);
    // The text is the receiver's answer, written into the sender's structure, so the const of the
    // header has to be cast away.
    auto* di = const_cast<NMTTDISPINFO*>(reinterpret_cast<const NMTTDISPINFO*>(h));
    wcscpy(di->szText, L"right side");
  };

  MSG move = MouseMessage(&parent, WM_MOUSEMOVE, 20, 20);
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsShowing()) << "not before the delay";
  // Stands for the end of the show delay.
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_TRUE(tip.IsShowing());
  EXPECT_EQ(tip.GetShownText(), L"左边");
  guitest::SaveSnapshot(tip.GetWidget()->grab().toImage(), "ToolTip");

  move = MouseMessage(&parent, WM_MOUSEMOVE, 150, 20);
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsShowing());
  // The notices carry the tool's id: 1 was shown, and was taken down when the mouse entered tool
  // 2.
  EXPECT_EQ(parent.Codes(1, WM_NOTIFY), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_EQ(tip.GetShownText(), L"right side");
  // Tool 1 is missing here because its text was given to AddTool.
  EXPECT_EQ(asked, std::vector<UINT_PTR>{2});

  // A click hides the tip until the mouse comes to another tool; so does the auto-pop delay.
  MSG press = MouseMessage(&parent, WM_LBUTTONDOWN, 150, 20);
  tip.RelayEvent(&press);
  EXPECT_FALSE(tip.IsShowing());
  // Still inside tool 2, so the click keeps the tip away even after the delay. The move to x 10
  // enters tool 1 and lifts that.
  move = MouseMessage(&parent, WM_MOUSEMOVE, 160, 30);
  tip.RelayEvent(&move);
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_FALSE(tip.IsShowing());
  move = MouseMessage(&parent, WM_MOUSEMOVE, 10, 10);
  tip.RelayEvent(&move);
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_TRUE(tip.IsShowing());
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerHide);
  EXPECT_FALSE(tip.IsShowing());

  tip.Activate(FALSE);
  move = MouseMessage(&parent, WM_MOUSEMOVE, 150, 10);
  tip.RelayEvent(&move);
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_FALSE(tip.IsShowing()) << "inactive";
}

TEST(ToolTipCtrlTest, AnEmptyTextShowsNothingAndTitlesAndWidthsShapeTheTip)
{
  ControlParent parent;
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&parent));
  const CRect all(0, 0, 300, 200);
  tip.AddTool(&parent, L"", &all, 7);
  MSG move = MouseMessage(&parent, WM_MOUSEMOVE, 5, 5);
  tip.RelayEvent(&move);
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  // The timer ran out over a tool, yet an empty text opens no empty box.
  EXPECT_FALSE(tip.IsShowing());

  tip.UpdateTipText(L"一段比较长的提示文字 that wraps at the maximum width", &parent, 7);
  tip.SetTitle(TTI_INFO, L"标题");
  tip.Popup();
  ASSERT_TRUE(tip.IsShowing());
  // Height and width without a limit, taken first as the measure for the wrapped tip: it has to
  // become taller and narrower.
  const int oneLine = tip.GetWidget()->height();
  const int wide = tip.GetWidget()->width();
  tip.Pop();
  tip.SetMaxTipWidth(80);
  tip.Popup();
  // The limit of 80 is not the width of the whole window, which may be up to 90.
  EXPECT_LE(tip.GetWidget()->width(), 80 + 8 + 2);
  EXPECT_GT(tip.GetWidget()->height(), oneLine);
  EXPECT_LT(tip.GetWidget()->width(), wide);
  guitest::SaveSnapshot(tip.GetWidget()->grab().toImage(), "ToolTipWrapped");
}

namespace {

// A window whose buttons get their tips from the window, as a tool bar's do.
class TippedWindow : public ControlParent
{
public:
  CButton first, second;
  TippedWindow()
  {
    first.Create(L"one", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), this, 301);
    second.Create(L"two", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 40), this, 302);
    EnableToolTips(TRUE);
    onNotify = [this](const NMHDR* h) {
      if (h->code != TTN_NEEDTEXT) return;
      auto* di = const_cast<NMTTDISPINFO*>(reinterpret_cast<const NMTTDISPINFO*>(h));
      // For these tools idFrom holds the button's window handle and not its id, so the id is
      // fetched from the handle: the first button gives "tip 301".
      swprintf(di->szText, 80, L"tip %d", ::GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom)));
    };
  }
  // Over the empty area right of the buttons: a tool with a text of the window's own.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override
  {
    // The base class looks first, so the buttons keep their own tips; -1 means it found no tool. A
    // null pTI asks just for the hit, and there is nothing to fill in.
    const INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
    if (hit != -1 || !pTI || point.x < 200) return hit;
    pTI->hwnd = m_hWnd;
    pTI->uId = 99;
    pTI->rect = CRect(200, 0, 320, 200);
    // A heap copy, because by MFC's convention the text of a TOOLINFO filled here is freed by the
    // caller; a literal must not be put there.
    pTI->lpszText = wcsdup(L"空白");
    return 99;
  }
};

}  // namespace

TEST(ToolTipCtrlTest, EnableToolTipsAsksOnToolHitTestForTheToolUnderTheMouse)
{
  TippedWindow window;
  // Moves the mouse over a window, ends the delay and returns the text shown. The message goes to
  // the window under the mouse and then to its parent, as on its way through the message loop. An
  // empty result means a tip that stays hidden, which "(no tip)" keeps apart from no tip at all.
  auto shown = [&](CWnd* over, int x, int y) {
    MSG move = MouseMessage(over, WM_MOUSEMOVE, x, y);
    over->PreTranslateMessage(&move);
    window.PreTranslateMessage(&move);
    CToolTipCtrl* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<CToolTipCtrl*>(CWnd::FromWidget(w)); t && t->GetOwner() == &window) tip = t;
    if (!tip) return CString(L"(no tip)");
    tip->SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
    return tip->IsShowing() ? tip->GetShownText() : CString();
  };
  EXPECT_EQ(shown(&window.first, 5, 5), L"tip 301");
  EXPECT_EQ(shown(&window.second, 5, 5), L"tip 302");
  EXPECT_EQ(shown(&window, 250, 50), L"空白");
  // The second button ends at x 180 and the window's own tool begins at 200, so 195 belongs to
  // neither.
  EXPECT_EQ(shown(&window, 195, 50), L"") << "between the tools";
}

namespace {

// A window whose whole client area is one tool with a long text, found through EnableToolTips as the
// trading bar's buttons are.
class EdgeWindow : public ControlParent
{
public:
  EdgeWindow() : ControlParent(160, 80) { EnableToolTips(TRUE); }
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override
  {
    // The answer is the same for each point, as the tool covers the whole client area.
    if (!pTI) return 1;
    pTI->hwnd = m_hWnd;
    pTI->uId = 1;
    pTI->rect = CRect(0, 0, 160, 80);
    pTI->lpszText = wcsdup(L"退出交易 - 结束本次交易登录");
    return 1;
  }
  // Returns null as long as no tip with this window as its owner exists, so callers have to check.
  CToolTipCtrl* Tip() const
  {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<CToolTipCtrl*>(CWnd::FromWidget(w)); t && t->GetOwner() == this) return t;
    return nullptr;
  }
};

}  // namespace

// The mouse rests on a tool near each edge of the screen: the tip shows below the mouse where there is room,
// moves left at the right edge and goes above the mouse at the bottom, always wholly on the screen.
TEST(ToolTipCtrlTest, ATipAtTheScreensEdgeLiesWhollyOnTheScreen)
{
  const CRect area = platform::WorkAreaAt(POINT{0, 0});
  const struct
  {
    const char* name;
    bool right, bottom;
  } cases[] = {{"middle", false, false}, {"right edge", true, false}, {"bottom edge", false, true},
               {"bottom right corner", true, true}};
  for (const auto& c : cases)
  {
    EdgeWindow window;
    // At an edge the window lies flush with the work area; otherwise it stands 100 pixels in from
    // the left or the top.
    window.MoveWindow(c.right ? area.right - 160 : area.left + 100, c.bottom ? area.bottom - 80 : area.top + 100, 160, 80);
    guitest::Drain();
    // In the 160 by 80 window this leaves 6 pixels to the right edge or 4 to the bottom edge, too
    // few for the tip on that side.
    const QPoint inside(c.right ? 154 : 6, c.bottom ? 76 : 6);
    // The pointer moved there: the desktop's cursor and the window's mouse move.
    const QPoint mouse = window.GetWidget()->mapToGlobal(inside);
    SetCursorPos(mouse.x(), mouse.y());
    guitest::SendMouse(window.GetWidget(), QEvent::MouseMove, inside);
    CToolTipCtrl* tip = window.Tip();
    ASSERT_NE(tip, nullptr) << c.name;
    tip->SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
    ASSERT_TRUE(tip->IsShowing()) << c.name;
    CRect rc;
    tip->GetWindowRect(&rc);
    // Makes sure the edge cases are real: a tip this wide cannot fit into the 6 pixels right of
    // the mouse.
    EXPECT_GT(rc.Width(), 100) << c.name;
    EXPECT_TRUE(rc.left >= area.left && rc.top >= area.top && rc.right <= area.right && rc.bottom <= area.bottom)
        << c.name << ": " << rc.left << "," << rc.top << " - " << rc.right << "," << rc.bottom;
    // At the right edge the tip moves left just until it touches the edge; elsewhere it starts at
    // the mouse's x.
    if (c.right)
      EXPECT_EQ(rc.right, area.right) << c.name;
    else
      EXPECT_EQ(rc.left, mouse.x()) << c.name;
    // Below the mouse the tip keeps a distance of 20 pixels, which the bottom cases do not have,
    // so there it has to end at or above the mouse.
    if (c.bottom)
      EXPECT_LE(rc.bottom, mouse.y()) << c.name << ": above the mouse, not over it";
    else
      EXPECT_EQ(rc.top, mouse.y() + 20) << c.name;
    // Taken down before its window goes out of scope at the end of the round.
    tip->Pop();
  }
}
