/*
 * Checks how an icon strip becomes a set of images, how a table ties commands to them, and how
 * menus share such a set. Loading a table into a menu gives the records of its items an image
 * index and a pointer to the shared set. Sets in the shared list are reference counted, so the
 * tests follow both the counts and the list membership.
 */
#include "controls/menu/NewMenuIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "platform/gui/Cursor.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// Compares addresses without reading the set, so it can also be asked about a set that has been
// deleted.
bool InSharedList(CNewMenuIcons* set)
{
  const auto& sets = MenuIconSets();
  return std::find(sets.begin(), sets.end(), set) != sets.end();
}

// A menu with the given commands at its top level.
std::unique_ptr<CNewMenu> MenuWithCommands(std::initializer_list<UINT> ids)
{
  // The items go in before any table is loaded, so their records exist when LoadToolBar looks for
  // its commands.
  auto menu = std::make_unique<CNewMenu>();
  menu->CreatePopupMenu();
  for (UINT id : ids) menu->AppendODMenu(L"item", MF_STRING, id);
  return menu;
}

}  // namespace

TEST(NewMenuIconsTest, StripOf992PixelsGives62ImagesThen186)
{
  EnsureGuiApplication();
  CNewMenuIcons set;
  ASSERT_TRUE(set.LoadBitmapStrip(16, 16, MAKEINTRESOURCE(IDB_MENU_ICONS), nullptr));
  // 992 / 16 = 62 images; the triples then make 62 * 3 = 186, so strip position p starts at index
  // 3 * p.
  EXPECT_EQ(set.m_Images.GetImageCount(), 62);
  ASSERT_TRUE(set.BuildImageTriples());
  EXPECT_EQ(set.m_Images.GetImageCount(), 186);
  EXPECT_EQ(set.GetIconSize(), CSize(16, 16));
  CNewMenuIcons empty;
  EXPECT_FALSE(empty.BuildImageTriples());
  EXPECT_FALSE(empty.LoadBitmapStrip(16, 16, MAKEINTRESOURCE(9999), nullptr));
}

TEST(NewMenuIconsTest, IconTableFindsCommandsAndALaterDuplicateWins)
{
  EnsureGuiApplication();
  CNewMenuIcons set;
  ASSERT_TRUE(set.LoadToolBar(kMenuIconTable, CLR_DEFAULT));
  // Repeated commands count each time: 46 entries for 62 images leave 16 without a command.
  EXPECT_EQ(set.m_CommandIds.size(), 46u);
  EXPECT_EQ(set.m_Images.GetImageCount(), 186);  // the 16 images without a command keep their copies
  EXPECT_EQ(set.FindImageIndex(33357), 24);        // strip position 8
  EXPECT_EQ(set.FindImageIndex(32903), 45 * 3);
  EXPECT_EQ(set.FindImageIndex(34800), 32 * 3);    // listed 14 times: the last position answers here
  EXPECT_EQ(set.FindImageIndex(1), -1);
  EXPECT_TRUE(set.MatchesTable(kMenuIconTable, CLR_DEFAULT));
  EXPECT_FALSE(set.MatchesTable(kMenuIconTable, RGB(1, 2, 3)));
  const WORD other[] = {IDB_MENU_ICONS, 16, 16, 33350, 33351, 0};  // differs at its second command
  EXPECT_FALSE(set.MatchesTable(other, CLR_DEFAULT));

  // In a menu the command listed many times shows the image of its first position (6).
  auto menu = MenuWithCommands({33357, 34800});
  ASSERT_TRUE(menu->LoadToolBar(kMenuIconTable));
  EXPECT_EQ(menu->FindItemData(33357)->m_IconIndex, 24);
  // The same command gives 18 here but 96 from the set's own lookup above, so the two searches are
  // not interchangeable.
  EXPECT_EQ(menu->FindItemData(34800)->m_IconIndex, 6 * 3);
  EXPECT_EQ(menu->m_IconWidth, 16);
  EXPECT_EQ(menu->m_IconHeight, 16);
}

TEST(NewMenuIconsTest, TenMenusShareOneSetThatLeavesTheListAtItsLastRelease)
{
  EnsureGuiApplication();
  std::vector<std::unique_ptr<CNewMenu>> menus;
  for (int i = 0; i < 10; ++i) {
    menus.push_back(MenuWithCommands({33357, 32921}));
    ASSERT_TRUE(menus.back()->LoadToolBar(kMenuIconTable));
  }
  // The menus stay alive in the vector, and with them their references to the set, while the
  // pointer is compared.
  CNewMenuIcons* shared = menus[0]->FindItemData(33357)->m_Icons;
  ASSERT_NE(shared, nullptr);
  for (const auto& menu : menus) EXPECT_EQ(menu->FindItemData(32921)->m_Icons, shared);
  EXPECT_EQ(std::count_if(MenuIconSets().begin(), MenuIconSets().end(),
                          [](CNewMenuIcons* s) { return s->MatchesTable(kMenuIconTable, CLR_DEFAULT); }),
            1);
  EXPECT_TRUE(InSharedList(shared));

  // A set of our own: counted references; at 0 it leaves the list (and is deleted).
  auto* set = new CNewMenuIcons;
  AddMenuIconSet(set);
  EXPECT_EQ(CNewMenuIcons::AddRef(set), 1);
  EXPECT_EQ(CNewMenuIcons::AddRef(set), 2);
  EXPECT_EQ(CNewMenuIcons::Release(set), 1);
  EXPECT_TRUE(InSharedList(set));
  EXPECT_EQ(CNewMenuIcons::Release(set), 0);
  // The pointer dangles by now and serves only as an address to search for.
  EXPECT_FALSE(InSharedList(set));
  EXPECT_EQ(CNewMenuIcons::AddRef(nullptr), 0);
  EXPECT_EQ(CNewMenuIcons::Release(nullptr), 0);
}

TEST(NewMenuIconsTest, CommandsTheMenuLacksLeaveWaitingRecordsUntilTheNextSync)
{
  EnsureGuiApplication();
  auto menu = MenuWithCommands({5001});
  ASSERT_TRUE(menu->LoadToolBar(kMenuIconTable));
  // 5001 is not in the table, so its own record is joined by one for each of the 46 entries,
  // repeats included. The sync keeps just the record that has an item.
  EXPECT_EQ(menu->m_ItemDataList.size(), 1u + 46u);
  menu->SyncItemData();
  EXPECT_EQ(menu->m_ItemDataList.size(), 1u);
  EXPECT_EQ(menu->m_ItemDataList[0]->m_CommandId, 5001u);
}
