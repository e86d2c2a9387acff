/*
 * Follows CMenu from building to choosing: items and sub-menus are added, changed by command id,
 * turned into a QMenu by platform::BuildQMenu and tracked with TrackPopupMenu. While tracking, a
 * popup menu hook returns the chosen command in place of a user. The hook is shared by the whole
 * program, so the test that sets it clears it again.
 */
#include "platform/gui/Menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Records what reaches the owner. OnCommand keeps the low word of wParam, which is the command id,
// and WindowProc counts WM_INITMENUPOPUP before passing it on.
class CommandWnd : public CWnd
{
public:
  std::vector<UINT> commands;
  int initPopups = 0;
  BOOL OnCommand(WPARAM wParam, LPARAM) override
  {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
  {
    if (msg == WM_INITMENUPOPUP) ++initPopups;
    return CWnd::WindowProc(msg, w, l);
  }
};

}  // namespace

TEST(MenuTest, ItemsSubMenusAndStatesBuildTheShownMenu)
{
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  {
    CMenu sub;  // the sub-menu lives on in its parent
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 201, L"日线");
    sub.AppendMenu(MF_STRING | MF_CHECKED, 202, L"周线");
    EXPECT_TRUE(menu.AppendMenu(MF_STRING, 101, L"买入\tF1"));
    EXPECT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, L"周期"));
    EXPECT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, 102, L"卖出"));
  }
  EXPECT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_EQ(menu.GetMenuItemID(0), 101u);
  // A separator has id 0, while an item that opens a sub-menu has no id and reports (UINT)-1.
  EXPECT_EQ(menu.GetMenuItemID(1), 0u);
  EXPECT_EQ(menu.GetMenuItemID(2), (UINT)-1);
  CMenu* sub = menu.GetSubMenu(2);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetMenuItemCount(), 2);
  // The return value is the state before the change, so 202 reports MF_CHECKED while being
  // unchecked. An id found nowhere, such as 999 below, gives (UINT)-1.
  EXPECT_EQ(menu.CheckMenuItem(202, MF_UNCHECKED), (UINT)MF_CHECKED);  // found through the sub-menu
  EXPECT_EQ(menu.CheckMenuItem(201, MF_CHECKED), (UINT)MF_UNCHECKED);
  EXPECT_EQ(menu.EnableMenuItem(102, MF_ENABLED), (UINT)MF_GRAYED);
  EXPECT_EQ(menu.EnableMenuItem(999, MF_ENABLED), (UINT)-1);
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, L"买入\tF1");

  // Built after the changes above, so it must show the new states: 201 checked, 202 not, 102
  // enabled. It has no parent, so the unique_ptr owns it.
  std::unique_ptr<QMenu> shown(platform::BuildQMenu(menu, nullptr));
  const QList<QAction*> actions = shown->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->data().toULongLong(), 101u);
  EXPECT_TRUE(actions[1]->isSeparator());
  ASSERT_NE(actions[2]->menu(), nullptr);
  const QList<QAction*> subActions = actions[2]->menu()->actions();
  EXPECT_TRUE(subActions[0]->isChecked());
  EXPECT_FALSE(subActions[1]->isChecked());
  EXPECT_TRUE(actions[3]->isEnabled());
}

TEST(MenuTest, TrackPopupMenuReturnsOrPostsTheChosenCommand)
{
  CommandWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 301, L"删除");
  int shownAtX = 0;
  platform::SetPopupMenuHook([&](const CMenu& m, int x, int y) {
    shownAtX = x;
    return m.GetMenuItemID(0);
  });
  // With TPM_RETURNCMD the id is the result and the owner gets no command.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 40, 50, &owner), 301);
  EXPECT_EQ(shownAtX, 40);
  EXPECT_TRUE(owner.commands.empty());

  // Without that flag the result only reports success; 301 is posted, so events must be processed
  // before it arrives.
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !owner.commands.empty(); }));
  EXPECT_EQ(owner.commands, std::vector<UINT>{301});
  EXPECT_EQ(owner.initPopups, 2);

  // A hook answer of 0 means that nothing was chosen.
  platform::SetPopupMenuHook([](const CMenu&, int, int) { return 0u; });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
  platform::SetPopupMenuHook(nullptr);
}
