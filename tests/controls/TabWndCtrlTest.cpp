// The tab control with page windows: the selection shows one page and hides the others, items without a
// page are passed over, and the pages fill the area below the tabs with the margins, whether they are
// children of the control or of its parent.
#include "controls/TabWndCtrl.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/gui/CommCtrl.h"
#include "platform/gui/Messages.h"

namespace {

struct CTabPagesFixture
{
  CTabPagesFixture()
  {
    EXPECT_TRUE(parent.CreateEx(0, nullptr, L"pages", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    EXPECT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 20, 310, 220), &parent, 1000));
    EXPECT_TRUE(inner.CreateEx(0, nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1));
    EXPECT_TRUE(outer.CreateEx(0, nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 2));
    tabs.InsertPage(0, L"雷达选项", &inner);
    tabs.InsertPage(1, L"空白", nullptr);
    tabs.InsertPage(2, L"其它选项", &outer);
    parent.ShowWindow(SW_SHOW);
  }
  CRect ScreenRect(CWnd& wnd)
  {
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
  }
  CWnd parent;
  CTabWndCtrl tabs;
  CWnd inner;
  CWnd outer;
};

TEST(TabWndCtrl, TheSelectionShowsItsPageAndHidesTheOthersPassingOverItemsWithoutAPage)
{
  CTabPagesFixture f;
  EXPECT_EQ(f.tabs.GetPage(1), nullptr);
  struct T_Case
  {
    int select;
    bool inner, outer;
  };
  for (const T_Case& c : {T_Case{2, false, true}, T_Case{1, false, false}, T_Case{0, true, false}}) {
    f.tabs.SetCurSel(c.select);
    NMHDR hdr{f.tabs.GetSafeHwnd(), 1000, TCN_SELCHANGE};
    f.parent.SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(f.inner.IsWindowVisible() != FALSE, c.inner) << c.select;
    EXPECT_EQ(f.outer.IsWindowVisible() != FALSE, c.outer) << c.select;
  }
}

TEST(TabWndCtrl, MarginsPlaceEveryPageAtTheSameSpotWhateverItsParent)
{
  CTabPagesFixture f;
  CRect client, tab;
  f.tabs.GetClientRect(&client);
  ASSERT_TRUE(f.tabs.GetItemRect(0, &tab));
  for (int layout = 0; layout < 2; ++layout) {
    if (layout == 0)
      f.tabs.MovePages(CRect(-1, 0, -3, -3));
    else
      f.tabs.RepositionPages(CRect(-1, 0, -3, -3));
    CRect expected(client.left + 1, tab.bottom + 1, client.right - 3, client.bottom - 3);
    f.tabs.ClientToScreen(&expected);
    EXPECT_EQ(f.ScreenRect(f.inner), expected) << layout;
    EXPECT_EQ(f.ScreenRect(f.outer), expected) << layout;
  }
  // A resize lays them out with zero margins.
  f.tabs.MoveWindow(10, 20, 340, 240);
  f.tabs.GetClientRect(&client);
  CRect expected(client.left, tab.bottom + 1, client.right, client.bottom);
  f.tabs.ClientToScreen(&expected);
  EXPECT_EQ(f.ScreenRect(f.outer), expected);
}

}  // namespace
