/*
 * Checks the paths built from the logged-in account's name, the search for a config file in the
 * user's folder and then in the shared one, and the copying of files. The fixture installs an
 * account source that names li before each test and removes it afterwards. Tests create files by
 * relative path through TempWorkDir and then see which path the functions choose.
 */
#include "common/PathTable.h"

#include <gtest/gtest.h>

#include "PrintCString.h"

#include "TempWorkDir.h"
#include "common/AppAccount.h"
#include "platform/core/FileSystem.h"

namespace {

class PathTableTest : public ::testing::Test
{
protected:
  void SetUp() override { LogIn(L"li"); }
  // The account source is shared by the whole process, so a source left in place would carry this
  // test's name into later tests.
  void TearDown() override { SetAccountNameSource(nullptr); }

  static void LogIn(const CString& account)
  {
    // The account is captured by value because the source is called after LogIn has returned,
    // whenever a path needs the name.
    SetAccountNameSource([account](CString& name) {
      name = account;
      return true;
    });
  }

  TempWorkDir m_dir;
};

TEST_F(PathTableTest, FoldersAndFilesOfTheLoggedInUser)
{
  struct Case { CString actual; const wchar_t* expected; };
  // The paths are fetched while the table is built, with li logged in by SetUp. An account passed
  // as an argument takes the place of li, and the shared folders contain no account name.
  const Case cases[] = {
      {GetRootPath(), L"./"},
      {GetSysConfigPath(), L"./config/"},
      {GetSysWorkspacePath(), L"./workspace/"},
      {GetUserPrivatePath(), L"./private/li/"},
      {GetUserConfigPath(), L"./private/li/config/"},
      {GetUserConfigPath(L"wang"), L"./private/wang/config/"},
      {GetUserWorkspacePath(), L"./private/li/workspace/"},
      {GetUserExcelPath(L"wang"), L"./private/wang/excel/"},
      {GetUserNotePath(), L"./private/li/note/"},
      {GetImagePath(), L"./image/"},
      {GetFontPath(), L"./font/"},
      {GetOfflineDataPath(), L"./offlinedata/"},
      {CString(GetAlarmsXmlPath()), L"./private/li/config/alarms.xml"},
      {CString(GetProxyInfoXmlPath(L"wang")), L"./private/wang/config/proxy_info.xml"},
      {CString(GetUserInfoXmlPath()), L"./config/user_info.xml"},
      {GetLanguageSetupPath(), L"./config/LanguageSetup.xml"},
      {GetShortcutInfoXmlPath(), L"./private/li/config/ShortcutInfo.xml"},
      {GetFundHoldDataPath(), L"./offlinedata/FundHold.dat"},
      {CString(GetBrokerHttpInfoPath()), L"broker_httpinfo.txt"},
      {GetMainFramePicturePath(true), L"./image/mainframeA.png"},
      {GetMainFramePicturePath(false), L"./image/mainframeD.png"},
      {GetGridHeadFileName(), L"grid_head.xml"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, CString(c.expected));
}

TEST_F(PathTableTest, BeforeTheLoginTheUserSegmentIsEmpty)
{
  // An empty account name and a missing source differ: the first leaves an empty segment in the
  // path, the second gives an empty path.
  LogIn(L"");
  EXPECT_EQ(GetUserConfigPath(), CString(L"./private//config/"));
  // The system reads private//config as private/config, so this file lies exactly where a search
  // with an empty name would look.
  TempWorkDir::WriteFile("private/config/grid_head.xml", "x");  // would be found if the user folder were tried
  CString result;
  EXPECT_FALSE(FindConfigFile(result, L"grid_head.xml"));
  // GetConfigFilePath falls back to the shared path even though no file exists there, unlike
  // FindConfigFile, which reports the failure.
  EXPECT_EQ(GetConfigFilePath(L"grid_head.xml"), CString(L"./config/grid_head.xml"));

  SetAccountNameSource(nullptr);  // no document at all
  EXPECT_EQ(GetShortcutInfoXmlPath(), CString());
}

// A leading dot, both slashes and the percent sign become % and their hex code. Dots further on
// may stay, because without separators they cannot form a parent folder: ../../etc becomes the
// single name %2E.%2F..%2Fetc. Escaping the percent sign keeps an account literally named a%2Fb
// apart from a/b.
TEST_F(PathTableTest, AccountNamesNeverLeaveThePrivateFolder)
{
  struct Case { const wchar_t* account; const wchar_t* folder; };
  const Case cases[] = {
      {L"li", L"li"},
      {L"张三", L"张三"},
      {L"a..b", L"a..b"},
      {L"..", L"%2E."},
      {L".hidden", L"%2Ehidden"},
      {L"../../etc", L"%2E.%2F..%2Fetc"},
      {L"a\\b", L"a%5Cb"},
      {L"50%", L"50%25"},
      {L"a/b", L"a%2Fb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeUserFolderName(c.account), CString(c.folder)) << c.account;
    LogIn(c.account);
    EXPECT_EQ(GetUserConfigPath(), CString(L"./private/") + c.folder + L"/config/");
  }
}

TEST_F(PathTableTest, FindConfigFilePrefersTheUsersCopy)
{
  // An empty file name returns before the result is touched, while a name that is not found clears
  // it.
  CString result = L"unchanged";
  EXPECT_FALSE(FindConfigFile(result, L""));
  EXPECT_EQ(result, CString(L"unchanged"));

  EXPECT_FALSE(FindConfigFile(result, L"grid_head.xml"));
  EXPECT_TRUE(result.IsEmpty());

  TempWorkDir::WriteFile("config/grid_head.xml", "shared");
  ASSERT_TRUE(FindConfigFile(result, L"grid_head.xml"));
  EXPECT_EQ(result, CString(L"./config/grid_head.xml"));

  TempWorkDir::WriteFile("private/li/config/grid_head.xml", "mine");
  ASSERT_TRUE(FindConfigFile(result, L"grid_head.xml"));
  EXPECT_EQ(result, CString(L"./private/li/config/grid_head.xml"));
  EXPECT_EQ(GetConfigFilePath(L"grid_head.xml"), CString(L"./private/li/config/grid_head.xml"));
  EXPECT_EQ(GetConfigFilePath(L""), CString());
}

TEST_F(PathTableTest, MakeAbsolutePathOnlyForDotSlashPaths)
{
  CString cwd = platform::GetCurrentFolder();
  EXPECT_EQ(MakeAbsolutePath(L"./config/sys_config.xml"), cwd + L"\\config\\sys_config.xml");
  TempWorkDir::WriteFile("config/sys_config.xml", "x");
  // The answer is the same before and after the file exists, so it depends on the text of the path
  // alone.
  EXPECT_EQ(MakeAbsolutePath(L"./config/sys_config.xml"), cwd + L"\\config\\sys_config.xml");
  EXPECT_EQ(MakeAbsolutePath(L"config/sys_config.xml"), CString());
  EXPECT_EQ(MakeAbsolutePath(L""), CString());
}

TEST_F(PathTableTest, TradeLocateDatabaseIsCopiedOnce)
{
  EXPECT_EQ(GetTradeLocateDbPath(), CString());  // nothing shipped, nothing copied
  std::filesystem::create_directories("private/li/config");
  TempWorkDir::WriteFile("config/TradeLoacate.mdb", "shipped");
  EXPECT_EQ(GetTradeLocateDbPath(), CString(L"./private/li/config/TradeLoacate.mdb"));
  EXPECT_EQ(TempWorkDir::ReadFile("private/li/config/TradeLoacate.mdb"), "shipped");

  // The changed content reveals a second copy: had the shipped file been copied again, this would
  // read shipped.
  TempWorkDir::WriteFile("private/li/config/TradeLoacate.mdb", "edited");
  EXPECT_EQ(GetTradeLocateDbPath(), CString(L"./private/li/config/TradeLoacate.mdb"));
  EXPECT_EQ(TempWorkDir::ReadFile("private/li/config/TradeLoacate.mdb"), "edited");  // not copied again
}

TEST_F(PathTableTest, CopyFilesMatchesWildcards)
{
  TempWorkDir::WriteFile("src/a.xml", "a");
  TempWorkDir::WriteFile("src/b.xml", "b");
  TempWorkDir::WriteFile("src/c.txt", "c");
  TempWorkDir::WriteFile("dst/a.xml", "old");
  // With the last argument true an existing target is kept, so dst/a.xml still reads old; with
  // false it is overwritten.
  CopyFiles(L"./src", L"./dst", L"*.xml", true);
  EXPECT_EQ(TempWorkDir::ReadFile("dst/a.xml"), "old");
  EXPECT_EQ(TempWorkDir::ReadFile("dst/b.xml"), "b");
  EXPECT_FALSE(std::filesystem::exists("dst/c.txt"));
  CopyFiles(L"./src", L"./dst", L"?.xml", false);
  EXPECT_EQ(TempWorkDir::ReadFile("dst/a.xml"), "a");
}

}  // namespace
