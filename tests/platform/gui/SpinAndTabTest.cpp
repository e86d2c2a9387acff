/*
 * Checks how a spin button and a tab control ask their parent before they change, and what they do
 * with the answer. The parent records each notification and replies with notifyResult, where 1
 * refuses the change and 0 allows it. The spin test runs a table of ranges and steps with an edit
 * as buddy, then a refusal and a click; the tab test goes from inserting tabs to clicking them.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTabBar>

#include "platform/gui/Edit.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/TabCtrl.h"
#include "tests/platform/gui/ControlTestSupport.h"

using guitest::ControlParent;

TEST(SpinButtonCtrlTest, StepsAskTheParentClampOrWrapAndFillTheBuddy)
{
  struct Case
  {
    DWORD style;
    int lower, upper, start;
    std::vector<int> steps;
    std::vector<int> positions;
  };
  // In the wrapping row the position goes from 2 to 3, past the upper end to 0, past the lower end
  // back to 3, and then to 2. Without UDS_WRAP the same upward steps stay at 3.
  const Case cases[] = {
      {0, 0, 3, 2, {1, 1, 1, -1}, {3, 3, 3, 2}},
      {UDS_WRAP, 0, 3, 2, {1, 1, -1, -1}, {3, 0, 3, 2}},
      {0, 10, 0, 5, {1, 1}, {4, 3}},  // a reversed range counts down
  };
  for (const Case& c : cases) {
    ControlParent parent;
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), &parent, 1));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | c.style, CRect(80, 10, 96, 30), &parent, 2));
    spin.SetBuddy(&buddy);
    EXPECT_EQ(spin.GetBuddy(), &buddy);
    spin.SetRange32(c.lower, c.upper);
    spin.SetPos(c.start);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      spin.Step(c.steps[i]);
      EXPECT_EQ(spin.GetPos(), c.positions[i]) << i;
    }
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, CString(std::to_wstring(c.positions.back())));
    // The parent is asked once per step, also for steps that end up clamped: the first row has
    // four notices though its position moves just twice.
    EXPECT_EQ(parent.Codes(2, WM_NOTIFY), std::vector<UINT>(c.steps.size(), UDN_DELTAPOS));
  }

  // A refusing parent, and a click on the upper half.
  ControlParent parent;
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 26, 50), &parent, 3));
  spin.SetPos(5);
  parent.notifyResult = 1;
  spin.Step(1);
  EXPECT_EQ(spin.GetPos(), 5);
  parent.notifyResult = 0;
  // The spin is 40 high, so y 4 lies in the upper half; press and release together make one step.
  guitest::SendMouse(spin.GetWidget(), QEvent::MouseButtonPress, QPoint(8, 4));
  guitest::SendMouse(spin.GetWidget(), QEvent::MouseButtonRelease, QPoint(8, 4));
  EXPECT_EQ(spin.GetPos(), 6);
  guitest::SaveSnapshot(parent.GetWidget()->grab().toImage(), "SpinButton");
}

TEST(TabCtrlTest, ClicksAskBeforeTheyChangeTheTab)
{
  ControlParent parent(400, 200);
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 190), &parent, 4));
  EXPECT_EQ(tabs.InsertItem(0, L"行情", 100), 0);
  EXPECT_EQ(tabs.InsertItem(1, L"资讯", 200), 1);
  // An index past the end appends, so 9 becomes 2.
  EXPECT_EQ(tabs.InsertItem(9, L"交易"), 2);
  EXPECT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  // SetCurSel returns the tab that was selected before.
  EXPECT_EQ(tabs.SetCurSel(2), 0);
  EXPECT_TRUE(parent.notices.empty()) << "SetCurSel does not notify";

  TCITEM item;
  wchar_t text[16];
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = 16;
  ASSERT_TRUE(tabs.GetItem(1, &item));
  EXPECT_EQ(CString(text), L"资讯");
  EXPECT_EQ(item.lParam, 200);

  CRect second;
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  TCHITTESTINFO hit;
  hit.pt = second.CenterPoint();
  EXPECT_EQ(tabs.HitTest(&hit), 1);

  QTabBar* row = tabs.GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(row, nullptr);
  // The hit point is in the tab control's coordinates, while the click needs those of the tab row
  // inside it.
  const QPoint onSecond = QPoint(hit.pt.x, hit.pt.y) - row->pos();
  parent.notifyResult = 1;  // refuse
  guitest::Click(row, onSecond);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  parent.notifyResult = 0;
  guitest::Click(row, onSecond);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // The refused click leaves a lone TCN_SELCHANGING; the accepted one adds its own and the
  // TCN_SELCHANGE after it.
  EXPECT_EQ(parent.Codes(4, WM_NOTIFY), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING, TCN_SELCHANGE}));

  CRect display(0, 0, 380, 180);
  // FALSE turns the window's rectangle into the area below the tabs, and TRUE turns that back, so
  // the pair must restore the rectangle exactly.
  tabs.AdjustRect(FALSE, &display);
  EXPECT_GT(display.top, second.bottom - 1);
  tabs.AdjustRect(TRUE, &display);
  EXPECT_EQ(display, CRect(0, 0, 380, 180));
  guitest::SaveSnapshot(parent.GetWidget()->grab().toImage(), "TabCtrl");
}
