#include "controls/menu/NewMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/MenuTheme.h"
#include "controls/menu/NewMenuHook.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/NonClient.h"
#include "tests/common/TempWorkDir.h"
#include "tests/menus/MenuTestSupport.h"

using menutest::T_Entry;

namespace {

constexpr UINT kTestMenu = 9128;

// Menu 9128: a command, a popup (with a popup inside), a separator and a popup.
void RegisterNamingMenu()
{
  menutest::RegisterTestMenu(kTestMenu, [](CMenu& menu) {
    menutest::FillMenu(menu, {
        {5001, L"打开(&O)", {}},
        {0, L"文件(&F)", {{5002, L"新建(&N)\tCtrl+N", {}}, {0, L"最近", {{5003, L"一", {}}}}}},
        {0, nullptr, {}},
        {0, L"帮助(&H)", {{5004, L"关于(&A)", {}}}},
    });
  });
}

CNewMenu* SubOf(CNewMenu& menu, int pos) { return NewMenuOf(menu.CMenu::GetSubMenu(pos)->m_hMenu); }

UINT StateOf(CMenu& menu, int pos) { return menu.CMenu::GetMenuState((UINT)pos, MF_BYPOSITION); }

}  // namespace

TEST(NewMenuTest, LoadMenuNamesSubMenusCountingOnlySubMenus)
{
  EnsureGuiApplication();
  RegisterNamingMenu();
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kTestMenu));
  EXPECT_EQ(menu.m_MenuName, CString(L"9128"));
  EXPECT_FALSE(menu.m_IsPopup);
  CNewMenu* file = SubOf(menu, 1);
  CNewMenu* help = SubOf(menu, 3);
  ASSERT_TRUE(file && help);
  EXPECT_EQ(file->m_MenuName, CString(L"9128|0"));
  EXPECT_EQ(help->m_MenuName, CString(L"9128|1"));
  EXPECT_EQ(SubOf(*file, 1)->m_MenuName, CString(L"9128|0|0"));
  EXPECT_TRUE(file->m_IsPopup);
  EXPECT_EQ(file->m_ParentMenu, menu.m_hMenu);
  // Every item is owner-drawn and carries the record of its position.
  ASSERT_EQ(menu.m_ItemDataList.size(), 4u);
  for (int pos = 0; pos < 4; ++pos) {
    // (The state of a sub-menu item keeps only its low byte, so the type is read from the item's info.)
    MENUITEMINFO info;
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    ASSERT_TRUE(menu.CMenu::GetMenuItemInfo((UINT)pos, &info, TRUE));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << pos;
    EXPECT_EQ(info.dwItemData, reinterpret_cast<DWORD_PTR>(menu.m_ItemDataList[(size_t)pos])) << pos;
  }
  EXPECT_EQ(menu.m_ItemDataList[1]->m_Text, CString(L"文件(&F)"));
  // The item strings stay for mnemonics, accelerators and status prompts.
  CString text;
  file->CMenu::GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(L"新建(&N)\tCtrl+N"));

  int pos = -1;
  EXPECT_EQ(menu.FindMenuOfCommand(5003, pos), SubOf(*file, 1));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(menu.FindMenuOfText(L"关于(&A)", pos), help);
  CNewMenu missing;
  EXPECT_FALSE(missing.LoadMenu(4242));
}

TEST(NewMenuTest, ItemsAddedWithThePlainFunctionsAreSynchronisedWhenThePopupOpens)
{
  EnsureGuiApplication();
  CNewMenu popup;
  popup.CreatePopupMenu();
  popup.AppendODMenu(L"甲", MF_STRING, 6001);
  popup.CMenu::AppendMenu(MF_STRING, 6002, L"乙");
  popup.CMenu::AppendMenu(MF_SEPARATOR);
  popup.CMenu::InsertMenu(0, MF_BYPOSITION | MF_STRING, 6003, L"丙");
  EXPECT_EQ(popup.m_ItemDataList.size(), 1u);
  popup.OnPopupOpening();
  ASSERT_EQ(popup.m_ItemDataList.size(), 4u);
  const UINT ids[] = {6003, 6001, 6002, 0};
  for (int pos = 0; pos < 4; ++pos) {
    EXPECT_EQ(popup.m_ItemDataList[(size_t)pos]->m_CommandId, ids[pos]) << pos;
    EXPECT_TRUE(StateOf(popup, pos) & MF_OWNERDRAW) << pos;
  }
  EXPECT_EQ(popup.m_ItemDataList[0]->m_Text, CString(L"丙"));
  EXPECT_TRUE(popup.m_ItemDataList[3]->m_MenuFlags & MF_SEPARATOR);
}

TEST(NewMenuTest, SystemCommandsCarryPrivateIdsOnlyWhileThePopupShows)
{
  EnsureGuiApplication();
  CNewMenu popup;
  popup.CreatePopupMenu();
  popup.AppendODMenu(L"还原", MF_STRING, SC_RESTORE);
  popup.AppendODMenu(L"最小化", MF_STRING, SC_MINIMIZE);
  popup.AppendODMenu(L"关闭", MF_STRING, SC_CLOSE);
  auto ids = [&popup] {
    std::vector<UINT> out;
    for (int pos = 0; pos < popup.GetMenuItemCount(); ++pos) out.push_back(popup.GetMenuItemID(pos));
    return out;
  };
  popup.OnPopupOpening();
  EXPECT_EQ(ids(), (std::vector<UINT>{SC_RESTORE + 1, SC_MINIMIZE + 1, SC_CLOSE + 1}));
  EXPECT_EQ(popup.m_ItemDataList[2]->m_CommandId, (UINT)SC_CLOSE + 1);
  popup.OnPopupClosing();
  EXPECT_EQ(ids(), (std::vector<UINT>{SC_RESTORE, SC_MINIMIZE, SC_CLOSE}));
  EXPECT_EQ(popup.m_ItemDataList[2]->m_CommandId, (UINT)SC_CLOSE);
}

TEST(NewMenuTest, AppendAndInsertKeepRecordsParallelToPositions)
{
  EnsureGuiApplication();
  CNewMenu menu;
  menu.CreatePopupMenu();
  EXPECT_TRUE(menu.AppendODMenu(L"一", MF_STRING, 7001, -1));
  EXPECT_TRUE(menu.AppendODMenu(nullptr, 0, 0, -1));  // a separator
  EXPECT_TRUE(menu.InsertODMenu((UINT)-1, L"末", MF_BYPOSITION | MF_STRING, 7002, nullptr, 5));
  EXPECT_TRUE(menu.InsertODMenu(0, L"首", MF_BYPOSITION | MF_STRING, 7003, nullptr, -1));
  // A sub-menu handle that is no menu: the item cannot be put, and its record goes with it.
  EXPECT_FALSE(menu.AppendODMenu(L"坏", MF_POPUP, 0x7FFFFFF0, -1));
  EXPECT_FALSE(menu.InsertODMenu(1, L"坏", MF_BYPOSITION | MF_POPUP, 0x7FFFFFF0, nullptr, -1));
  ASSERT_EQ(menu.GetMenuItemCount(), 4);
  ASSERT_EQ(menu.m_ItemDataList.size(), 4u);
  const UINT ids[] = {7003, 7001, 0, 7002};
  for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(menu.m_ItemDataList[(size_t)pos]->m_CommandId, ids[pos]) << pos;
  EXPECT_TRUE(StateOf(menu, 2) & MF_SEPARATOR);
  EXPECT_EQ(menu.m_ItemDataList[3]->m_IconIndex, -1);  // no icon set: no image whatever the index
}

TEST(NewMenuTest, TranslateMenuChangesOnlyRealDifferences)
{
  EnsureGuiApplication();
  TempWorkDir dir;
  TempWorkDir::WriteFile(
      "app/language/t.xml",
      "<XMLDATA><Language LanguageID=\"1033\"><Resource><MenuGroup><Menu ResID=\"9300\">"
      "<MenuItem ResID=\"8001\" Content=\"Open\"/><MenuItem ResID=\"8002\" Content=\"ABC\"/>"
      "<MenuItem ResID=\"9300|0\" Content=\"Tools\"><MenuItem ResID=\"8003\" Content=\"Ruler\"/></MenuItem>"
      "</Menu></MenuGroup></Resource></Language></XMLDATA>");
  CUtilTool::Instance()->SetModuleDirectory(platform::WindowsPath((dir.Path() / "app").string()));
  auto setup = [](const char* name) {
    TempWorkDir::WriteFile("config/LanguageSetup.xml",
                           std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language Default=\"1033\">"
                                       "<LanguageItem Name=\"") +
                               name + "\" DescriptionCH=\"t\" DescriptionZH=\"t\" Selected=\"TRUE\" Id=\"1033\"/>"
                                      "</Language></XMLDATA>\n");
    CLanguage::Instance()->Load(nullptr);
  };
  menutest::RegisterTestMenu(9300, [](CMenu& menu) {
    menutest::FillMenu(menu, {{8001, L"打开", {}}, {8002, L"abc", {}}, {0, L"工具", {{8003, L"尺", {}}}}});
  });
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(9300));
  // No language: every text stays.
  setup("");
  ASSERT_FALSE(CLanguage::Instance()->IsLanguageLoaded());
  menu.TranslateMenu(nullptr, CString(), TRUE);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_Text, CString(L"打开"));

  setup("t.xml");
  ASSERT_TRUE(CLanguage::Instance()->IsLanguageLoaded());
  menu.TranslateMenu(nullptr, CString(), TRUE);
  EXPECT_EQ(menu.m_ItemDataList[0]->m_Text, CString(L"Open"));
  CString text;
  menu.CMenu::GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(L"Open"));
  EXPECT_TRUE(StateOf(menu, 0) & MF_OWNERDRAW);
  EXPECT_EQ(menu.m_ItemDataList[1]->m_Text, CString(L"abc"));  // differs only in case: kept
  EXPECT_EQ(menu.m_ItemDataList[2]->m_Text, CString(L"Tools"));
  EXPECT_EQ(SubOf(menu, 2)->m_ItemDataList[0]->m_Text, CString(L"Ruler"));

  setup("");
  CUtilTool::Instance()->SetModuleDirectory(CString());
}

TEST(NewMenuTest, MnemonicsFindTheFirstItemOfALetterInEitherCase)
{
  EnsureGuiApplication();
  RegisterNamingMenu();
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kTestMenu));
  const struct
  {
    UINT ch;
    LRESULT expected;
  } cases[] = {{'o', MAKELRESULT(0, MNC_EXECUTE)}, {'F', MAKELRESULT(1, MNC_EXECUTE)}, {'h', MAKELRESULT(3, MNC_EXECUTE)},
               {'z', 0}};
  for (const auto& c : cases) EXPECT_EQ(CNewMenu::FindMnemonicItem(c.ch, MF_POPUP, &menu), c.expected) << (char)c.ch;
  CMenu plain;
  plain.CreatePopupMenu();
  EXPECT_EQ(CNewMenu::FindMnemonicItem('o', MF_POPUP, &plain), 0);
}

TEST(NewMenuTest, MenuTitleOnEmptyAndOneItemPopups)
{
  EnsureGuiApplication();
  CNewMenu empty;
  empty.CreatePopupMenu();
  EXPECT_FALSE(empty.SetMenuTitle(L"标题", 0x72));
  ASSERT_EQ(empty.m_ItemDataList.size(), 1u);
  EXPECT_EQ(empty.m_ItemDataList[0]->m_Text, CString(L"标题"));
  EXPECT_EQ(empty.m_ItemDataList[0]->m_TitleFlags, 0x73u);

  CNewMenu one;
  one.CreatePopupMenu();
  one.AppendODMenu(L"甲", MF_STRING, 6101);
  EXPECT_TRUE(one.SetMenuTitle(L"标题", 0x72));
  ASSERT_EQ(one.GetMenuItemCount(), 2);
  EXPECT_TRUE(StateOf(one, 1) & MF_MENUBREAK);
  EXPECT_TRUE(one.SetMenuTitle(L"标题", 0x72));  // the same again: nothing to re-put
  EXPECT_EQ(one.GetMenuItemCount(), 2);
  EXPECT_TRUE(StateOf(one, 1) & MF_MENUBREAK);
  EXPECT_TRUE(one.RemoveMenuTitle());
  EXPECT_EQ(one.GetMenuItemCount(), 1);
  EXPECT_FALSE(StateOf(one, 0) & MF_MENUBREAK);
  EXPECT_FALSE(one.RemoveMenuTitle());
}

TEST(NewMenuTest, DeleteMenuRemovesTheRecordsOfTheCommandInOneForwardPass)
{
  EnsureGuiApplication();
  CNewMenu menu;
  menu.CreatePopupMenu();
  menu.AppendODMenu(L"甲", MF_STRING, 6201);
  menu.AppendODMenu(L"乙", MF_STRING, 6202);
  menu.AppendODMenu(L"乙", MF_STRING, 6202);  // two adjacent records of one command
  menu.AppendODMenu(L"丙", MF_STRING, 6203);
  ASSERT_TRUE(menu.DeleteMenu(6202, MF_BYCOMMAND));
  // The first goes; the second moved into its index and is not looked at again, so it stays with its item.
  auto ids = [&menu] {
    std::vector<UINT> out;
    for (CNewMenuItemData* data : menu.m_ItemDataList) out.push_back(data->m_CommandId);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<UINT>{6201, 6202, 6203}));
  EXPECT_EQ(menu.GetMenuItemCount(), 3);
  // Two records of one command apart from each other both go.
  menu.AppendODMenu(L"乙", MF_STRING, 6202);
  ASSERT_TRUE(menu.DeleteMenu(6202, MF_BYCOMMAND));
  EXPECT_EQ(ids(), (std::vector<UINT>{6201, 6203}));
  EXPECT_EQ(menu.GetMenuItemCount(), 3);
  // The item that stayed gets a record of its own again before it shows.
  menu.SyncItemData();
  EXPECT_EQ(ids(), (std::vector<UINT>{6201, 6203, 6202}));

  // Removing a sub-menu takes its record; DeleteMenu also deletes the sub-menu's object.
  CNewMenu* sub = menu.AppendODPopupMenu(L"子");
  ASSERT_NE(sub, nullptr);
  const HMENU hSub = sub->m_hMenu;
  ASSERT_TRUE(menu.DeleteMenu((UINT)menu.GetMenuItemCount() - 1, MF_BYPOSITION));
  EXPECT_EQ(NewMenuOf(hSub), nullptr);
  EXPECT_TRUE(menu.m_SubMenuList.empty());
}

TEST(NewMenuTest, StyleSettingsAndThemes)
{
  EnsureGuiApplication();
  CNewMenu::SetMenuStyle(2);
  EXPECT_EQ(CNewMenu::SetMenuStyle(12), -1);
  EXPECT_EQ(CNewMenu::GetMenuStyle(), 2);
  EXPECT_EQ(CNewMenu::SetMenuStyle(8), 2);
  EXPECT_EQ(CNewMenu::GetMenuStyle(), 8);
  {
    CMenuFlagsScope borderless(4u);  // the borderless twin while the scope lasts
    EXPECT_EQ(CNewMenu::GetMenuStyle(), 9);
  }
  EXPECT_EQ(CNewMenu::GetMenuStyle(), 8);
  EXPECT_EQ(CNewMenu::SetMenuStyle(2), 8);
  // The ten themes, odd ids without a border of their own.
  for (UINT id = 0; id < 10; ++id) {
    CMenuTheme* theme = CNewMenuHook::FindTheme(id);
    ASSERT_NE(theme, nullptr) << id;
    EXPECT_EQ(theme->HasBorder(), id % 2 == 0 ? TRUE : FALSE) << id;
  }
  EXPECT_EQ(CNewMenuHook::FindTheme(10), nullptr);
  EXPECT_EQ(CNewMenu::SetSelectionMode(0), 1);
  EXPECT_EQ(CNewMenu::SetSelectionMode(1), 0);
  // The menu bar brush of style 2 is the button face, handed out again for the same kind and colour.
  CBrush* brush = CNewMenu::GetMenuBackgroundBrush();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(CNewMenu::GetMenuBackgroundBrush(), brush);
  LOGBRUSH lb;
  brush->GetLogBrush(&lb);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
}

TEST(NewMenuTest, MeasuredSizesInStyle2)
{
  EnsureGuiApplication();
  CNewMenu::SetMenuStyle(2);
  RegisterNamingMenu();
  CNewMenu bar;
  ASSERT_TRUE(bar.LoadMenu(kTestMenu));
  CNewMenu* file = SubOf(bar, 1);
  // A 16 x 16 image column (the table's images; the menu has none of its commands, so none grows it).
  file->LoadToolBar(kMenuIconTable);
  EXPECT_EQ(file->m_IconHeight, 15);
  file->m_IconHeight = 16;
  file->m_IconWidth = 16;

  NONCLIENTMETRICS metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont font;
  font.CreateFontIndirect(&metrics.lfMenuFont);
  dc.SelectObject(&font);
  const int cyMenu = GetSystemMetrics(SM_CYMENU);
  ASSERT_LE(cyMenu, 24);

  // A popup item with an accelerator: the image column, the text with the tab as "nnn", 6 and half a menu.
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_MENU;
  mis.itemID = 5002;
  mis.itemData = reinterpret_cast<DWORD_PTR>(file->m_ItemDataList[0]);
  file->MeasureItem(&mis);
  EXPECT_EQ((int)mis.itemWidth, 16 + dc.GetTextExtent(L"新建(&N)nnnCtrl+N").cx + 6 + cyMenu / 2);
  EXPECT_EQ(mis.itemHeight, 23u);

  // A separator of the menu bar (its records are those of a menu bar): 3 x 3.
  mis.itemID = 0;
  mis.itemData = reinterpret_cast<DWORD_PTR>(bar.m_ItemDataList[2]);
  bar.MeasureItem(&mis);
  EXPECT_EQ(mis.itemWidth, 3u);
  EXPECT_EQ(mis.itemHeight, 3u);

  // A menu-bar item with "&": 6 narrower than its text. Its own menu (the popup's object) measures it.
  mis.itemID = (UINT)(uintptr_t)file->m_hMenu;
  mis.itemData = reinterpret_cast<DWORD_PTR>(bar.m_ItemDataList[1]);
  file->MeasureItem(&mis);
  EXPECT_EQ((int)mis.itemWidth, dc.GetTextExtent(L"文件(&F)").cx - 6);

  // The picture item, put again without a record: as large as its picture with its frame.
  bar.SetPictureItemId(5001);
  bar.LoadPictureImage(IDP_MENU_PICTURE);
  bar.CMenu::ModifyMenu(5001, MF_BYCOMMAND | MF_OWNERDRAW, 5001, nullptr);
  mis.itemID = 5001;
  mis.itemData = 0;
  bar.MeasureItem(&mis);
  EXPECT_EQ(mis.itemWidth, 18u + 2u);
  EXPECT_EQ(mis.itemHeight, (UINT)std::max(20, cyMenu));
}
