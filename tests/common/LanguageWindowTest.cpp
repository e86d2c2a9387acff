/*
 * Applies a loaded language to real menus and dialogs and checks the texts that the user would
 * see. The fixture writes a language file and a setup that selects it, registers the menu's
 * builder and loads the language; the tests then translate windows through that one CLanguage
 * object. Popups are matched by their position in the menu, commands and controls by their id.
 * Switching back to the default has to bring the program's own texts back, not just stop
 * translating.
 */
#include "common/Language.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "PrintCString.h"
#include "QtApp.h"
#include "TempWorkDir.h"
#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"

namespace {

// Popups have no command id, so their keys are the menu's id and the positions on the way down:
// 639|1|0 is the first entry of the second popup. Commands use their plain id. 32773 and control
// 1002 have no entry, so that the tests can see them left alone.
const char kFile[] =
    "<XMLDATA><Language LanguageID=\"1033\"><Resource>"
    "<MenuGroup><Menu ResID=\"639\">"
    "<MenuItem ResID=\"639|0\" Content=\"File\"/><MenuItem ResID=\"639|1\" Content=\"View\"/>"
    "<MenuItem ResID=\"639|1|0\" Content=\"Toolbars\"/><MenuItem ResID=\"32771\" Content=\"Status bar\"/>"
    "<MenuItem ResID=\"32772\" Content=\"E&amp;xit\"/>"
    "</Menu></MenuGroup>"
    "<DialogGroup><Dialog ResID=\"162\"><DialogItem ResID=\"0\" Content=\"Log in\"/>"
    "<DialogItem ResID=\"1001\" Content=\"Account\"/></Dialog></DialogGroup>"
    "</Resource></Language></XMLDATA>";

// Lists zh.xml although the fixture does not write that file, so choosing it loads a language
// without texts.
const char kSetup[] =
    "<XMLDATA><Language Default=\"2052\">"
    "<LanguageItem Name=\"en.xml\" DescriptionCH=\"English\" DescriptionZH=\"英文\" Selected=\"1\" Id=\"1033\"/>"
    "<LanguageItem Name=\"zh.xml\" DescriptionCH=\"繁体中文\" DescriptionZH=\"繁體中文\" Selected=\"0\" Id=\"3076\"/>"
    "</Language></XMLDATA>";

// The menu 639 as the program builds it: File | View > (Toolbars > ..., Status bar) | Exit.
void BuildMainMenu(CMenu& menu)
{
  menu.CreateMenu();
  CMenu file, view, toolbars;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, 32772, L"退出");
  view.CreatePopupMenu();
  toolbars.CreatePopupMenu();
  toolbars.AppendMenu(MF_STRING, 32773, L"标准");
  // Has to stay the first entry of its popup, as its translation is keyed by position 0.
  view.AppendMenu(MF_POPUP, (UINT_PTR)toolbars.m_hMenu, L"工具栏");
  // The separator takes up a position too, which puts the status bar entry at 2 and not at 1.
  view.AppendMenu(MF_SEPARATOR);
  view.AppendMenu(MF_STRING | MF_CHECKED, 32771, L"状态栏");
  menu.AppendMenu(MF_POPUP, (UINT_PTR)file.m_hMenu, L"文件");
  menu.AppendMenu(MF_POPUP, (UINT_PTR)view.m_hMenu, L"查看");
}

CString Text(CMenu* menu, UINT pos)
{
  CString text;
  menu->GetMenuString(pos, text, MF_BYPOSITION);
  return text;
}

class LanguageWindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Qt needs its application object before the first widget is made.
    QtApp();
    TempWorkDir::WriteFile("app/language/en.xml", kFile);
    TempWorkDir::WriteFile("config/LanguageSetup.xml", kSetup);
    CUtilTool::Instance()->SetModuleDirectory(platform::WindowsPath((m_dir.Path() / "app").string()));
    // Registered under 639, the number that the menu keys in the language file start with and that
    // TranslateMenu is given.
    RegisterMenuResource(L"639", &BuildMainMenu);
    // Comes last, since Load finds its files through the module directory and both must be written
    // by then.
    m_language.Load(nullptr);
  }
  void TearDown() override { CUtilTool::Instance()->SetModuleDirectory(CString()); }

  TempWorkDir m_dir;
  CLanguage m_language;
};

TEST_F(LanguageWindowTest, MenuKeysFollowPopupPositions)
{
  ASSERT_TRUE(m_language.IsEnglish());
  CMenu menu;
  BuildMainMenu(menu);
  m_language.TranslateMenu(menu.m_hMenu, 639u);
  EXPECT_EQ(Text(&menu, 0), CString(L"File"));
  EXPECT_EQ(Text(&menu, 1), CString(L"View"));
  CMenu* view = menu.GetSubMenu(1);
  ASSERT_TRUE(view);
  EXPECT_EQ(Text(view, 0), CString(L"Toolbars"));  // key 639|1|0
  EXPECT_EQ(Text(view, 2), CString(L"Status bar"));
  EXPECT_TRUE(view->GetMenuState(32771, MF_BYCOMMAND) & MF_CHECKED);  // the check survives
  ASSERT_TRUE(view->GetSubMenu(0));
  EXPECT_EQ(Text(view->GetSubMenu(0), 0), CString(L"标准"));  // no entry: unchanged
  // The file's &amp; is an XML entity, so the entry becomes E&xit, with the ampersand that marks
  // the shortcut letter.
  EXPECT_EQ(Text(menu.GetSubMenu(0), 0), CString(L"E&xit"));

  // Back to the default language: the program's own texts return.
  m_language.SelectLanguageMenu(CLanguage::LANGUAGE_MENU_DEFAULT, CString());
  ASSERT_FALSE(m_language.IsLanguageLoaded());
  m_language.TranslateMenu(menu.m_hMenu, 639u);
  EXPECT_EQ(Text(&menu, 1), CString(L"查看"));
  EXPECT_EQ(Text(view, 0), CString(L"工具栏"));
  EXPECT_EQ(Text(view, 2), CString(L"状态栏"));
}

TEST_F(LanguageWindowTest, LanguageMenuIsBuiltAndHandled)
{
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, CLanguage::LANGUAGE_MENU_DEFAULT, L"默认语言");
  // 46911 is the command of en.xml, which is both the first item in the setup and the selected
  // one.
  EXPECT_EQ(m_language.BuildLanguageMenu(popup.m_hMenu), 46911);
  // The default command that was already there, a separator and the two languages make four.
  ASSERT_EQ(popup.GetMenuItemCount(), 4);
  EXPECT_EQ(popup.GetMenuItemID(1), 0u);  // separator
  EXPECT_EQ(Text(&popup, 3), CString(L"繁体中文"));
  EXPECT_TRUE(popup.GetMenuState(46911, MF_BYCOMMAND) & MF_CHECKED);

  // One call does three things, each checked below: it switches the language, moves the check mark
  // in the popup and saves the choice in the setup.
  m_language.OnLanguageMenu(popup.m_hMenu, 46912);
  EXPECT_TRUE(m_language.IsLanguageLoaded());  // zh.xml is missing: loaded with empty tables
  EXPECT_TRUE(popup.GetMenuState(46912, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(popup.GetMenuState(46911, MF_BYCOMMAND) & MF_CHECKED);
  std::string setup = TempWorkDir::ReadFile("config/LanguageSetup.xml");
  EXPECT_NE(setup.find("Selected=\"1\" Id=\"3076\""), std::string::npos);
  EXPECT_NE(setup.find("Selected=\"0\" Id=\"1033\""), std::string::npos);
}

TEST_F(LanguageWindowTest, DialogControlsTakeTheirTexts)
{
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(162u));
  auto* account = new QLabel("账号");
  auto* other = new QLabel("其他");
  // Adding the labels to this layout makes them children of the dialog's widget, so they need no
  // delete of their own.
  auto* layout = new QVBoxLayout(dialog.GetWidget());
  layout->addWidget(account);
  layout->addWidget(other);
  CWnd accountWnd, otherWnd;
  // The id given here ties the label to DialogItem 1001; the text it shows plays no part in the
  // lookup.
  ASSERT_TRUE(accountWnd.AttachWidget(account, 1001));
  ASSERT_TRUE(otherWnd.AttachWidget(other, 1002));
  dialog.SetWindowText(L"登录");

  // Translates the caption as well as the controls: item 0 of dialog 162 is the window's own
  // title.
  EXPECT_TRUE(m_language.TranslateWindow(dialog.m_hWnd, 162u));
  CString text;
  dialog.GetWindowText(text);
  EXPECT_EQ(text, CString(L"Log in"));
  accountWnd.GetWindowText(text);
  EXPECT_EQ(text, CString(L"Account"));
  otherWnd.GetWindowText(text);
  EXPECT_EQ(text, CString(L"其他"));
  dialog.DestroyWindow();
}

}  // namespace
