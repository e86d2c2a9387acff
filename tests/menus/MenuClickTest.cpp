// The main menu's pop-ups under the mouse: a click at the middle of each row, where the menu kit measures
// and draws it (its items' heights one below the other from the pop-up's inset, separators 3 pixels), runs
// the command of that row, in menus with separators and sub-menus and in every menu style.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <vector>

#include "app/MainFrameMenu.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMDIFrameWnd.h"
#include "controls/menu/NewMenu.h"
#include "platform/gui/MenuModel.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The frame of menu 128 that records the commands it is sent; every command has a handler, so no item is
// greyed for the want of one.
class CRecordingFrame : public CNewMDIFrameWnd
{
public:
  CRecordingFrame() { AddCommandRangeHandler(1, 0xFFFF, &CRecordingFrame::OnAnyCommand); }
  void OnAnyCommand(UINT id) { commands.push_back(id); }
  std::vector<UINT> commands;
};

// One row of a pop-up as the menu kit lays it out.
struct T_Row
{
  UINT id;       // 0 for a separator, (UINT)-1 for a sub-menu
  int top;
  int height;
};

// The rows of a pop-up: each item's height by the menu kit's measuring (a sub-menu's item by the sub-menu's
// own object, as the window system routes it), one below the other from the pop-up's top inset.
std::vector<T_Row> KitRows(HMENU hMenu, const QMenu* qmenu)
{
  std::vector<T_Row> rows;
  platform::MenuData* data = platform::MenuDataOf(hMenu);
  if (!data || !data->permanent) return rows;
  int y = platform::GetPopupFrameInset(qmenu).top;
  for (const platform::MenuItem& item : data->items)
  {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    mis.itemID = item.sub ? (UINT)(uintptr_t)item.sub->handle : (UINT)item.id;
    mis.itemData = item.data;
    CMenu* measuring = item.sub && item.sub->permanent ? item.sub->permanent : data->permanent;
    measuring->MeasureItem(&mis);
    rows.push_back({item.sub ? (UINT)-1 : (UINT)item.id, y, (int)mis.itemHeight});
    y += (int)mis.itemHeight;
  }
  return rows;
}

}  // namespace

TEST(MenuClickTest, AClickAtTheMiddleOfEachRowRunsThatRowsCommand)
{
  EnsureGuiApplication();
  RegisterMainFrameMenu();
  const int savedStyle = CNewMenu::GetMenuStyle();
  for (int style : {2, 0, 6, 9})
  {
    CNewMenu::SetMenuStyle(style);
    CRecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(128, WS_OVERLAPPEDWINDOW));
    frame.m_DefaultMenu.LoadToolBar(kMenuIconTable);
    frame.DrawMenuBar();
    frame.ShowWindow(SW_SHOW);
    QMenuBar* bar = frame.GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(guitest::ProcessUntil([&] { return bar->isVisible() && bar->actions().size() > 7; }));
    // 档案, 编辑 and 特别信息: separators between their groups, sub-menus among their items.
    for (int position : {1, 2, 3})
    {
      QMenu* popup = bar->actions().at(position)->menu();
      ASSERT_NE(popup, nullptr);
      const HMENU hMenu = frame.m_DefaultMenu.CMenu::GetSubMenu(position)->m_hMenu;
      int row = 0;
      while (true)
      {
        // Opened from the bar, as a click on 档案 opens it: the bar hears the command chosen.
        bar->setActiveAction(bar->actions().at(position));
        ASSERT_TRUE(guitest::ProcessUntil([&] { return popup->isVisible(); }));
        guitest::Drain();
        const std::vector<T_Row> rows = KitRows(hMenu, popup);
        ASSERT_FALSE(rows.empty());
        while (row < (int)rows.size() && (rows[(size_t)row].id == 0 || rows[(size_t)row].id == (UINT)-1)) ++row;
        if (row >= (int)rows.size())
        {
          popup->hide();
          break;
        }
        const T_Row& r = rows[(size_t)row];
        const QPoint middle(popup->width() / 2, r.top + r.height / 2);
        frame.commands.clear();
        QTest::mouseMove(popup, middle);
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, middle);
        ASSERT_TRUE(guitest::ProcessUntil([&] { return !frame.commands.empty(); }))
            << "style " << style << ", menu " << position << ", row " << row;
        EXPECT_EQ(frame.commands, std::vector<UINT>{r.id}) << "style " << style << ", menu " << position << ", row " << row;
        if (popup->isVisible()) popup->hide();
        guitest::Drain();
        ++row;
      }
    }
    frame.DestroyWindow();
    guitest::Drain();
  }
  CNewMenu::SetMenuStyle(savedStyle);
}
