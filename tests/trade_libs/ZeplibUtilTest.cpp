/*
 * Calls the Zeplib helpers for hexadecimal text, scanning, folders, code pages, random numbers and
 * number formatting with fixed inputs, many of them right at the edge of a buffer or range, and
 * then checks the identity and locking of its lock object. The helpers report failure through
 * their result, as a null pointer, -1, false or an error code, so the tests check that result
 * along with the output.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "libs/weftio/zeplib/LockWin.h"
#include "libs/weftio/zeplib/ZeplibUtil.h"
#include "tests/common/TempFolder.h"

namespace {

TEST(ZeplibUtil, HexTextBothWays)
{
  const unsigned char bytes[] = {0x1F, 0xA0};
  char out[8] = {0};
  // Success is reported by returning the source pointer. Two bytes need exactly four characters,
  // with no room asked for a terminator.
  ASSERT_EQ(ToHexString(out, 4, bytes, 2), bytes);
  EXPECT_EQ(std::string(out, 4), "1FA0");
  EXPECT_EQ(ToHexString(out, 3, bytes, 2), nullptr);

  char spaced[8] = {0};
  // Each byte takes three characters, as the last one is followed by a space too: 2 * 3 = 6.
  ASSERT_EQ(ToHexStringSpace(spaced, 6, bytes, 2, ' '), bytes);
  EXPECT_EQ(std::string(spaced, 6), "1F A0 ");
  EXPECT_EQ(ToHexStringSpace(spaced, 5, bytes, 2, ' '), nullptr);
}

TEST(ZeplibUtil, BackToHexCases)
{
  struct Case
  {
    const char* text;
    int outSize;
    bool ok;
    std::string bytes;
  } cases[] = {
    {"1FA0", 2, true, std::string("\x1F\xA0", 2)},
    {"1fa0", 2, true, std::string("\x1F\xA0", 2)},  // lower case is hexadecimal too
    {"1FA", 2, false, ""},                            // an odd length has no last pair
    {"1FA0", 1, false, ""},                           // the bytes do not fit
    {"zz", 1, false, ""},                             // not a digit of either case
    {"G1", 1, true, std::string("\x01", 1)},          // characters up to G count as 0, as stored texts rely on
  };
  for (const Case& c : cases)
  {
    char out[4] = {0};
    const char* result = BackToHex(out, c.outSize, c.text, (int)std::strlen(c.text));
    EXPECT_EQ(result != nullptr, c.ok) << c.text;
    if (c.ok)
    {
      EXPECT_EQ(std::string(out, c.bytes.size()), c.bytes) << c.text;
    }
  }
}

TEST(ZeplibUtil, StringScanning)
{
  const char* text = "abcdef";
  // The number limits how much of the text is searched: within 4 characters "cd" fits, within 3
  // its d lies outside. An empty pattern matches at the start even when the limit is 0.
  EXPECT_EQ(Strstr(text, 4, "cd"), text + 2);
  EXPECT_EQ(Strstr(text, 3, "cd"), nullptr);
  EXPECT_EQ(Strstr(text, 10, "ef"), text + 4);
  EXPECT_EQ(Strstr(text, 0, "a"), nullptr);
  EXPECT_EQ(Strstr(text, 0, ""), text);

  const char* padded = "   x";
  EXPECT_EQ(TrimLeft(padded), padded + 3);
  const char* tab = "\tx";
  // Spaces are trimmed, a tab is kept.
  EXPECT_EQ(TrimLeft(tab), tab);

  char replace[] = "a/b/c";
  EXPECT_STREQ(StrReplace(replace, '/', '\\'), "a\\b\\c");
  EXPECT_EQ(StrReplace(nullptr, 'a', 'b'), nullptr);
}

TEST(ZeplibUtil, MakeDirStopsAtTheLastSeparator)
{
  const CTempFolder folder("qlnx_zeplib_makedir");
  const std::filesystem::path& root = folder.Path();
  const std::string base = root.string();

  // What follows the last separator counts as a file name, so c is not created. With a trailing
  // separator, as in the backslash case below, the last folder is created too.
  EXPECT_TRUE(MakeDir((base + "/a/b/c").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
  EXPECT_FALSE(std::filesystem::exists(root / "a" / "b" / "c"));
  EXPECT_TRUE(MakeDir((base + "\\x\\y\\").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(root / "x" / "y"));
  EXPECT_FALSE(MakeDir(std::string(1100, 'a').c_str()));
}

TEST(ZeplibUtil, Conversions)
{
  char* utf8 = nullptr;
  // The counts include the terminator: two characters of three bytes give 7 in UTF-8, two of two
  // bytes give 5 in GBK, and the wide text gives 3. With true the function allocates the result
  // and the caller releases it with ZeplibFree.
  EXPECT_EQ(UnicodeToUtf8(L"中文", &utf8, true), 7);
  EXPECT_STREQ(utf8, "中文");
  ZeplibFree(utf8);

  char* gbk = nullptr;
  EXPECT_EQ(Utf8ToAnsi("中文", &gbk, true), 5);
  EXPECT_STREQ(gbk, "\xD6\xD0\xCE\xC4");
  wchar_t* wide = nullptr;
  EXPECT_EQ(AnsiToUnicode(gbk, &wide, true), 3);
  EXPECT_EQ(std::wstring(wide), L"中文");
  ZeplibFree(gbk);
  ZeplibFree(wide);

  char own[16];
  char* into = own;
  // With false the text goes into the caller's buffer, so a null buffer pointer is an error.
  EXPECT_EQ(AnsiToUtf8("abc", &into, false), 4);
  EXPECT_STREQ(own, "abc");
  char* none = nullptr;
  EXPECT_EQ(UnicodeToAnsi(L"x", &none, false), -1);
  EXPECT_EQ(Utf8ToUnicode(nullptr, &wide, true), -1);
}

TEST(ZeplibUtil, RandRanges)
{
  // A reversed range gives -1, equal bounds give that bound, and otherwise the upper bound is
  // excluded.
  EXPECT_EQ(Rand(5, 4), -1);
  EXPECT_EQ(Rand(7, 7), 7);
  for (int i = 0; i < 200; ++i)
  {
    const int v = Rand(0, 10);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 10);
  }
}

TEST(ZeplibUtil, GcvtWithoutTrailingPoint)
{
  char buffer[32];
  EXPECT_EQ(_gcvt_s_t(buffer, sizeof(buffer), 12.0, 5), 0);
  EXPECT_STREQ(buffer, "12");
  EXPECT_EQ(_gcvt_s_t(buffer, sizeof(buffer), 12.5, 5), 0);
  EXPECT_STREQ(buffer, "12.5");
  // Three bytes cannot hold the digits of 123.25, which is told apart from a null buffer by the
  // error code.
  EXPECT_EQ(_gcvt_s_t(buffer, 3, 123.25, 5), ERANGE);
  EXPECT_EQ(_gcvt_s_t(nullptr, 3, 1.0, 5), EINVAL);
}

TEST(ZeplibObject, IdentityAndLock)
{
  Zeplib::LockWin a;
  Zeplib::LockWin b(a);
  EXPECT_TRUE(a == a);
  // Equality means the same object: b was copied from a and still differs.
  EXPECT_FALSE(a == b);
  EXPECT_STREQ(b.ToString(), "Zeplib::Object");
  EXPECT_EQ(a.GetThisObjectBuffer(), &a);
  EXPECT_EQ(a.Clone(b), &a);

  EXPECT_FALSE(a.Islock());
  a.Lock();
  a.Lock();  // re-entrant for its owner
  EXPECT_TRUE(a.Islock());
  EXPECT_FALSE(b.Islock());  // a copy is a lock of its own
  // Two Lock calls are balanced by two Unlock calls before the lock counts as free.
  a.Unlock();
  a.Unlock();
  EXPECT_FALSE(a.Islock());
}

}  // namespace
