#include "platform/gui/ToolTipCtrl.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "platform/gui/Button.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

namespace {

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
  ASSERT_TRUE(tip.AddTool(&parent, L"左边", &left, 1));
  ASSERT_TRUE(tip.AddTool(&parent, LPSTR_TEXTCALLBACK, &right, 2));
  EXPECT_FALSE(tip.AddTool(&parent, L"again", &left, 1)) << "one tool per window and id";
  EXPECT_EQ(tip.GetToolCount(), 2);

  std::vector<UINT_PTR> asked;
  parent.onNotify = [&](const NMHDR* h) {
    if (h->code != TTN_NEEDTEXT) return;
    asked.push_back(h->idFrom);
    auto* di = const_cast<NMTTDISPINFO*>(reinterpret_cast<const NMTTDISPINFO*>(h));
    wcscpy(di->szText, L"right side");
  };

  MSG move = MouseMessage(&parent, WM_MOUSEMOVE, 20, 20);
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsShowing()) << "not before the delay";
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_TRUE(tip.IsShowing());
  EXPECT_EQ(tip.GetShownText(), L"左边");
  guitest::SaveSnapshot(tip.GetWidget()->grab().toImage(), "ToolTip");

  move = MouseMessage(&parent, WM_MOUSEMOVE, 150, 20);
  tip.RelayEvent(&move);
  EXPECT_FALSE(tip.IsShowing());
  EXPECT_EQ(parent.Codes(1, WM_NOTIFY), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
  tip.SendMessage(WM_TIMER, CToolTipCtrl::kTimerShow);
  EXPECT_EQ(tip.GetShownText(), L"right side");
  EXPECT_EQ(asked, std::vector<UINT_PTR>{2});

  // A click hides the tip until the mouse comes to another tool; so does the auto-pop delay.
  MSG press = MouseMessage(&parent, WM_LBUTTONDOWN, 150, 20);
  tip.RelayEvent(&press);
  EXPECT_FALSE(tip.IsShowing());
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
  EXPECT_FALSE(tip.IsShowing());

  tip.UpdateTipText(L"一段比较长的提示文字 that wraps at the maximum width", &parent, 7);
  tip.SetTitle(TTI_INFO, L"标题");
  tip.Popup();
  ASSERT_TRUE(tip.IsShowing());
  const int oneLine = tip.GetWidget()->height();
  const int wide = tip.GetWidget()->width();
  tip.Pop();
  tip.SetMaxTipWidth(80);
  tip.Popup();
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
      swprintf(di->szText, 80, L"tip %d", ::GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom)));
    };
  }
  // Over the empty area right of the buttons: a tool with a text of the window's own.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override
  {
    const INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
    if (hit != -1 || !pTI || point.x < 200) return hit;
    pTI->hwnd = m_hWnd;
    pTI->uId = 99;
    pTI->rect = CRect(200, 0, 320, 200);
    pTI->lpszText = wcsdup(L"空白");
    return 99;
  }
};

}  // namespace

TEST(ToolTipCtrlTest, EnableToolTipsAsksOnToolHitTestForTheToolUnderTheMouse)
{
  TippedWindow window;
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
  EXPECT_EQ(shown(&window, 195, 50), L"") << "between the tools";
}
