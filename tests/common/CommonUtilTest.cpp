/*
 * Exercises the shared helpers for memory moves, code pages, time, folders, INI values and the
 * opening sound. The cases on CommonUtilFolderTest use relative paths, which lead into the
 * temporary folder of the fixture. The conversion buffer and the registered sound player are
 * shared state, so a conversion overwrites the previous result and a registered player has to be
 * taken out again.
 */
#include "common/CommonUtil.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PrintCString.h"
#include "TempWorkDir.h"

namespace {

TEST(CommonUtilTest, MemMoveHandlesOverlapBothWays)
{
  char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0};
  // Source and target overlap. A plain copy from low to high would read bytes it had just
  // overwritten and give "aaaaaag".
  EXPECT_EQ(MemMove(buffer + 1, buffer, 5), buffer + 1);
  EXPECT_STREQ(buffer, "aabcdeg");
  char forward[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0};
  // The opposite direction: here a copy from high to low would spread the f and give "ffffffg".
  MemMove(forward, forward + 1, 5);
  EXPECT_STREQ(forward, "bcdeffg");
  EXPECT_EQ(MemMove(forward, nullptr, 0), forward);
}

TEST(CommonUtilTest, SharedConversionBuffer)
{
  char* first = CStringToMultiByteStatic(L"中文ab", CP_GBK);
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // \xC4 escape.
  EXPECT_STREQ(first, "\xD6\xD0\xCE\xC4" "ab");
  // Overwrites the text first points to; a caller that needs a result longer must copy it before
  // the next conversion.
  char* second = CStringToMultiByteStatic(L"x", CP_UTF8);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "x");
  char* full = CStringToMultiByteStatic(CString(L'y', 3000), CP_UTF8);
  EXPECT_EQ(full[CSTRING_TO_MULTIBYTE_BUFFER - 1], 'y');  // cut to the buffer, no terminator inside it

  EXPECT_EQ(Utf8ToCString(nullptr), CString());
  EXPECT_EQ(Utf8ToCString("\xE4\xB8\xAD"), CString(L"中"));

  char out[8];
  EXPECT_EQ(WideToMultiByte(CP_GBK, L"中", -1, out, sizeof out), 3);  // with the terminator
  // A null output of size 0 asks for the space needed. With an explicit length no terminator is
  // counted: two characters of two bytes make 4.
  EXPECT_EQ(WideToMultiByte(CP_GBK, L"中文", 2, nullptr, 0), 4);
  EXPECT_EQ(WideToMultiByte(CP_GBK, L"中文", 2, out, 3), 0);  // too small
  wchar_t wide[4];
  EXPECT_EQ(MultiByteToWide(CP_GBK, "\xD6\xD0", 2, wide, 4), 1);
  EXPECT_EQ(wide[0], L'中');
}

TEST(CommonUtilTest, TimeZoneHelpers)
{
  EXPECT_EQ(GetTimeZoneHours(), 8);  // the tests run in Asia/Shanghai
  struct tm fields = {};
  fields.tm_year = 70;
  fields.tm_mon = 0;
  fields.tm_mday = 2;
  // The fields mean 2 January 1970, 00:00 UTC, one day after the epoch. Read as local time at
  // UTC+8 they would give 57600.
  EXPECT_EQ(MakeGmtTime(&fields), 86400);
}

class CommonUtilFolderTest : public ::testing::Test
{
protected:
  TempWorkDir m_dir;
};

TEST_F(CommonUtilFolderTest, CreateDirectoryPathStopsBeforeTheLastSeparator)
{
  EXPECT_TRUE(CreateDirectoryPath(L"./a/b/c.xml"));
  EXPECT_TRUE(std::filesystem::is_directory("a/b"));
  EXPECT_FALSE(std::filesystem::exists("a/b/c.xml"));
  // With a separator at the end, d itself is created as well; backslashes work like slashes.
  EXPECT_TRUE(CreateDirectoryPath(L".\\a\\b\\d\\"));  // existing levels are no failure
  EXPECT_TRUE(std::filesystem::is_directory("a/b/d"));
  TempWorkDir::WriteFile("file", "x");
  EXPECT_FALSE(CreateDirectoryPath(L"./file/sub/"));  // a file where a folder should be
}

TEST_F(CommonUtilFolderTest, DeleteDirectoryTreeKeepsHiddenEntries)
{
  TempWorkDir::WriteFile("t/a.txt", "a");
  TempWorkDir::WriteFile("t/sub/b.txt", "b");
  EXPECT_TRUE(DeleteDirectoryTree(L"./t"));
  EXPECT_FALSE(std::filesystem::exists("t"));

  TempWorkDir::WriteFile("k/a.txt", "a");
  TempWorkDir::WriteFile("k/.keep", "");
  // The visible file goes, but the hidden one stays and keeps the folder from being removed, hence
  // the failure result.
  EXPECT_FALSE(DeleteDirectoryTree(L"./k"));
  EXPECT_TRUE(std::filesystem::exists("k/.keep"));
  EXPECT_FALSE(std::filesystem::exists("k/a.txt"));

  // A link to a folder outside is removed, never followed.
  TempWorkDir::WriteFile("outside/precious.txt", "p");
  std::filesystem::create_directory("l");
  // The target starts from the folder's full path, since a relative link target would be resolved
  // from l.
  std::filesystem::create_directory_symlink(m_dir.Path() / "outside", "l/link");
  EXPECT_TRUE(DeleteDirectoryTree(L"./l"));
  EXPECT_TRUE(std::filesystem::exists("outside/precious.txt"));
}

TEST_F(CommonUtilFolderTest, ReadIniStringCutsLongValues)
{
  TempWorkDir::WriteFile("config/info_address.ini", "[F10]\r\nurl=" + std::string(300, 'u') + "\r\nshort=abc\r\n");
  CString value;
  // The result counts the characters delivered, not those in the file: 300 are cut to 259, and a
  // default used instead counts its own length, 4 for dflt.
  EXPECT_EQ(ReadIniString(L"F10", L"url", L"", value, GetInfoAddressIniPath()), 259);
  EXPECT_EQ(value, CString(L'u', 259));
  EXPECT_EQ(ReadIniString(L"F10", L"short", L"", value, GetInfoAddressIniPath()), 3);
  EXPECT_EQ(value, CString(L"abc"));
  EXPECT_EQ(ReadIniString(L"F10", L"none", L"dflt", value, GetInfoAddressIniPath()), 4);
  EXPECT_EQ(value, CString(L"dflt"));
}

TEST_F(CommonUtilFolderTest, OpenSoundGoesToTheRegisteredPlayer)
{
  PlayOpenSound(L"");  // no player: silent
  CString played;
  SetSoundPlayer([&](const CString& file) { played = file; });
  PlayOpenSound(L"");
  EXPECT_EQ(played, CString(L"open.wav"));
  PlayOpenSound(L"./sound/");
  EXPECT_EQ(played, CString(L"./sound/open.wav"));
  // The player holds a reference to the local played, so it must be unregistered before the test
  // returns.
  SetSoundPlayer(nullptr);
}

}  // namespace
