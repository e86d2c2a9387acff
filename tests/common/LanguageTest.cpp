/*
 * Exercises the language tables without any window: which language file the setup selects, how
 * texts are looked up in it, and what is written back when the user chooses another. The path runs
 * from config/LanguageSetup.xml, whose items name the files, to app/language, whose file fills the
 * tables for strings, menus and dialogs. Lookups that find nothing fall back to the caller's
 * default or to the registered string resource. The tests use their own CLanguage objects, but the
 * module directory that locates the files is shared state, set before Load and cleared after each
 * test.
 */
#include "common/Language.h"

#include <gtest/gtest.h>

#include "PrintCString.h"
#include "TempWorkDir.h"
#include "common/StringResources.h"
#include "common/UtilTool.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

namespace {

// The default id 2052 belongs to none of the items these tests list, so unless an item is selected
// or another default is passed, no language is loaded.
std::string SetupXml(const std::string& items, int defaultId = 2052)
{
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Language Default=\"" + std::to_string(defaultId) +
         "\">" + items + "</Language></XMLDATA>\n";
}

// The values go into the attributes as they are, so they must not hold quotes or other characters
// that XML reserves.
std::string Item(const char* name, const char* ch, const char* zh, const char* selected, int id)
{
  return std::string("<LanguageItem Name=\"") + name + "\" DescriptionCH=\"" + ch + "\" DescriptionZH=\"" + zh +
         "\" Selected=\"" + selected + "\" Id=\"" + std::to_string(id) + "\"/>";
}

const char kTraditionalFile[] =
    "<XMLDATA><Language LanguageID=\"3076\" FontName=\"新細明體\" FontSize=\"9\"><Resource>"
    "<StringGroup>"
    "<String ResID=\"Main_10_0\" Content=\"第一行\\r\\n第二行\\t完\"/>"
    "<String ResID=\"Main_10_0\" Content=\"ignored\"/>"
    "<String ResID=\"57600\" Content=\"新建\"><String ResID=\"nested\" Content=\"深層\"/></String>"
    "</StringGroup>"
    "<MenuGroup><Menu ResID=\"639\"><MenuItem ResID=\"639|1\" Content=\"檢視\">"
    "<MenuItem ResID=\"639|1|0\" Content=\"工具列\"/><MenuItem ResID=\"32771\" Content=\"狀態列\"/>"
    "</MenuItem></Menu></MenuGroup>"
    "<DialogGroup><Dialog ResID=\"162\"><DialogItem ResID=\"0\" Content=\"登入\"/>"
    "<DialogItem ResID=\"1001\" Content=\"帳號\"/></Dialog>"
    "<Dialog ResID=\"\"><DialogItem ResID=\"7\" Content=\"無對話框\"/></Dialog></DialogGroup>"
    "<ExternDllGroup><ExternDll Name=\"x.so\"><ResID>5</ResID></ExternDll></ExternDllGroup>"
    "</Resource></Language></XMLDATA>";

// Has one string only, so a switch to English also shows what happens to keys the file lacks.
const char kEnglishFile[] =
    "<XMLDATA><Language LanguageID=\"1033\"><Resource><StringGroup>"
    "<String ResID=\"Main_10_0\" Content=\"first\"/></StringGroup></Resource></Language></XMLDATA>";

class LanguageTest : public ::testing::Test
{
protected:
  // The setup file is left out here: a test writes the one it needs before calling Load, and the
  // first test runs without any. The config folder lies beside app, not in it, although app is the
  // module directory.
  void SetUp() override
  {
    TempWorkDir::WriteFile("app/language/zh.xml", kTraditionalFile);
    TempWorkDir::WriteFile("app/language/en.xml", kEnglishFile);
    CUtilTool::Instance()->SetModuleDirectory(platform::WindowsPath((m_dir.Path() / "app").string()));
    RegisterStringResource(57600, L"新建(程序)");
  }
  // The directory lives in a singleton and would otherwise still point into this test's folder
  // when the next test starts.
  void TearDown() override { CUtilTool::Instance()->SetModuleDirectory(CString()); }

  static void WriteSetup(const std::string& xml) { TempWorkDir::WriteFile("config/LanguageSetup.xml", xml); }
  static std::string ReadSetup() { return TempWorkDir::ReadFile("config/LanguageSetup.xml"); }

  TempWorkDir m_dir;
};

TEST_F(LanguageTest, WithoutSetupEveryTextIsTheDefault)
{
  CLanguage language;
  EXPECT_EQ(language.Load(nullptr), 0);
  EXPECT_FALSE(language.IsLanguageLoaded());
  EXPECT_EQ(language.GetText(L"Main_10_0", L"默认"), CString(L"默认"));
  EXPECT_EQ(language.LoadString(57600), CString(L"新建(程序)"));
  // Id 1 is neither in a language file nor registered, and LoadString takes no default, so the
  // result is empty.
  EXPECT_EQ(language.LoadString(1), CString());
  EXPECT_EQ(language.GetMenuText(L"639|1", L"查看"), CString(L"查看"));
  EXPECT_TRUE(language.PrepareLanguageMenu().empty());
  language.SwitchLanguage(3076);  // nothing read, nothing written
  EXPECT_FALSE(std::filesystem::exists("config/LanguageSetup.xml"));
}

TEST_F(LanguageTest, SelectedItemIsLoadedWithFirstWinsAndUnescaping)
{
  // "TRUE" counts as selected just as "1" does, and the unselected English item before it is
  // passed over.
  WriteSetup(SetupXml(Item("en.xml", "English", "英文", "0", 1033) + Item("zh.xml", "繁体", "繁體", "TRUE", 3076)));
  CLanguage language;
  language.Load(nullptr);
  ASSERT_TRUE(language.IsTraditionalChinese());
  EXPECT_EQ(language.GetText(L"Main_10_0", L"x"), CString(L"第一行\r\n第二行\t完"));
  // Entries are found at any depth used here: this one sits inside the String element of 57600.
  EXPECT_EQ(language.GetText(L"nested", L"x"), CString(L"深層"));
  EXPECT_EQ(language.LoadString(57600), CString(L"新建"));
  EXPECT_EQ(language.GetMenuText(L"639|1", L"x"), CString(L"檢視"));
  EXPECT_EQ(language.GetMenuText(L"639|1|0", L"x"), CString(L"工具列"));
  // The Menu element has a ResID but no Content, and it still makes an entry: the result is the
  // empty text, not the default "x".
  EXPECT_EQ(language.GetMenuText(L"639", L"x"), CString(L""));
  EXPECT_EQ(CLanguage::MakePopupMenuKey(CLanguage::MakePopupMenuKey(L"639", 1), 0), CString(L"639|1|0"));

  CString text;
  ASSERT_TRUE(language.GetDialogText(L"162", 1001, text));
  EXPECT_EQ(text, CString(L"帳號"));
  ASSERT_TRUE(language.GetDialogText(L"162", 0, text));
  EXPECT_EQ(text, CString(L"登入"));
  ASSERT_TRUE(language.GetDialogText(L"162", -5, text));  // negative ids count as 0
  EXPECT_EQ(text, CString(L"登入"));
  EXPECT_FALSE(language.GetDialogText(L"162", 1002, text));
  // With traditional Chinese loaded the description comes from DescriptionZH; the simplified form
  // in DescriptionCH would be 繁体.
  EXPECT_EQ(language.GetCurrentDescription(), CString(L"繁體"));
  EXPECT_EQ(language.GetFontName(), CString(L"新細明體"));

  // Built-in traditional forms of texts older files lack; any other language keeps the default.
  EXPECT_EQ(language.GetText(L"旧密码错误", L"旧密码错误"), CString(L"舊密碼錯誤"));
  // The key is not in the file, yet the result is not the default "x". The built-in form also
  // drops the unit in brackets.
  EXPECT_EQ(language.GetText(L"买价/卖价 (元)", L"x"), CString(L"買價/賣價"));
  // Selects by the item's Id, not by its position in the list, and replaces the loaded tables at
  // once.
  language.SwitchLanguage(1033);
  EXPECT_TRUE(language.IsEnglish());
  EXPECT_EQ(language.GetText(L"旧密码错误", L"旧密码错误"), CString(L"旧密码错误"));
}

TEST_F(LanguageTest, DefaultItemWhenNoneIsSelected)
{
  // Both items are "0", so the setup's Default of 3076 decides and picks zh.xml.
  WriteSetup(SetupXml(Item("en.xml", "English", "英文", "0", 1033) + Item("zh.xml", "繁体", "繁體", "0", 3076), 3076));
  CLanguage language;
  language.Load(nullptr);
  EXPECT_TRUE(language.IsTraditionalChinese());

  // Here the Default of 2052 matches no item, so nothing is loaded. A fresh object is used so that
  // the language loaded above cannot show through.
  WriteSetup(SetupXml(Item("en.xml", "English", "英文", "0", 1033), 2052));
  CLanguage none;
  none.Load(nullptr);
  EXPECT_FALSE(none.IsLanguageLoaded());
}

TEST_F(LanguageTest, MissingLanguageFileLeavesTablesEmpty)
{
  WriteSetup(SetupXml(Item("gone.xml", "Gone", "Gone", "1", 1033)));
  CLanguage language;
  language.Load(nullptr);
  EXPECT_EQ(language.GetText(L"Main_10_0", L"默认"), CString(L"默认"));
  EXPECT_EQ(language.LoadString(57600), CString(L"新建(程序)"));
}

TEST_F(LanguageTest, LanguageMenuHoldsAtMostFiftyCommands)
{
  std::string items;
  // Item 3 is the selected one; counting from 46911, its command id is 46911 + 3 = 46914, which is
  // checked below.
  for (int i = 0; i < 60; ++i)
    items += Item("en.xml", ("L" + std::to_string(i)).c_str(), "", i == 3 ? "1" : "0", 1033);
  items += Item("en.xml", "", "only zh", "0", 1033);  // no shown text: skipped
  WriteSetup(SetupXml(items));
  CLanguage language;
  language.Load(nullptr);
  auto menu = language.PrepareLanguageMenu();
  // Of the 60 named items the first 50 get commands, 46911 to 46960, so the last one shown is L49.
  ASSERT_EQ(menu.size(), 50u);
  EXPECT_EQ(menu.front().first, 46911u);
  EXPECT_EQ(menu.back().first, 46960u);
  EXPECT_EQ(menu.back().second, CString(L"L49"));
  EXPECT_EQ(language.GetCheckedMenuId(), 46914);
  // The command ids go on from the last one handed out: a second build finds them used up.
  EXPECT_TRUE(language.PrepareLanguageMenu().empty());
  EXPECT_EQ(language.GetLastMenuId(), 46960);
}

TEST_F(LanguageTest, ChoosingFromTheMenuWritesTheSetup)
{
  WriteSetup(SetupXml(Item("en.xml", "English", "英文", "0", 1033) + Item("zh.xml", "繁体", "繁體", "0", 3076)));
  CLanguage language;
  language.Load(nullptr);
  auto menu = language.PrepareLanguageMenu();
  ASSERT_EQ(menu.size(), 2u);

  // Returns the command id it was given. Besides loading zh.xml it rewrites the setup file, which
  // is read back next.
  EXPECT_EQ(language.SelectLanguageMenu(menu[1].first, L"繁体"), menu[1].first);
  EXPECT_TRUE(language.IsTraditionalChinese());
  std::string setup = ReadSetup();
  EXPECT_NE(setup.find("Name=\"zh.xml\" DescriptionCH=\"繁体\" DescriptionZH=\"繁體\" Selected=\"1\""),
            std::string::npos);

  // The default language: every item "0", so the next start loads the default.
  EXPECT_EQ(language.SelectLanguageMenu(46910, L"默认语言"), 46910u);
  setup = ReadSetup();
  EXPECT_EQ(setup.find("Selected=\"1\""), std::string::npos);
  // A second object reads the file as the next program start would, so the result depends on what
  // was saved and not on what the first object remembers.
  CLanguage next;
  next.Load(nullptr);
  EXPECT_FALSE(next.IsLanguageLoaded());  // no item has the default id 2052
}

TEST_F(LanguageTest, LoginListAndSwitch)
{
  WriteSetup(SetupXml(Item("en.xml", "English", "英文", "0", 1033) + Item("zh.xml", "繁体", "繁體", "0", 3076)));
  CLanguage language;
  language.Load(nullptr);
  // The login list is filled by its own call, apart from the language menu.
  language.LoadLanguageList();
  ASSERT_EQ(language.GetLanguageCount(), 2);
  EXPECT_EQ(language.GetLanguageDescription(1), CString(L"繁体"));
  EXPECT_EQ(language.GetLanguageIdText(1), CString(L"3076"));
  // With two entries, 5 and -1 are both out of range and give empty texts.
  EXPECT_EQ(language.GetLanguageDescription(5), CString());
  EXPECT_EQ(language.GetLanguageIdText(-1), CString());

  language.SwitchLanguage(3076);
  EXPECT_TRUE(language.IsTraditionalChinese());
  // The list is not loaded again, yet entry 1 now reads in traditional form, because the
  // description follows the current language.
  EXPECT_EQ(language.GetLanguageDescription(1), CString(L"繁體"));
  // The search text spans two attributes, so it also depends on Id being written right after
  // Selected.
  EXPECT_NE(ReadSetup().find("Selected=\"1\" Id=\"3076\""), std::string::npos);
}

TEST(UnescapeLanguageTextTest, SequencesInOrder)
{
  // The pair \r\n has to become one line break, while a lone \r, \n or \t after it is turned into
  // its own character.
  EXPECT_EQ(UnescapeLanguageText(L"a\\r\\nb\\rc\\nd\\te"), CString(L"a\r\nb\rc\nd\te"));
  EXPECT_EQ(UnescapeLanguageText(L"plain"), CString(L"plain"));
}

}  // namespace
