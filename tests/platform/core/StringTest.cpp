/*
 * Checks the text class and the code-page converters: printf-style formatting, searching, editing,
 * splitting, raw buffer access, and conversion between wide text and GBK, UTF-8 and UTF-16LE
 * bytes. The locale test changes a setting of the whole process and puts it back at its end. The
 * last test passes its result from a destructor on an ending thread to the main thread through a
 * global.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <thread>

#include "platform/core/CodePage.h"
#include "platform/core/String.h"

namespace {

struct FormatCase
{
  const wchar_t* expected;
  CString actual;
};

TEST(StringTest, FormatFollowsPrintfWithWideTexts)
{
  long l = -7;
  unsigned long ul = 42;
  DWORD dw = 0xFFFFFFFFu;
  CString name(L"恒生指数");
  // %u reads the bits of -1 as 2^32 - 1 = 4294967295, and %d reads 0xFFFFFFFF back as -1. The
  // precision in %.2s counts characters, so two of the four Chinese ones stay. The star takes its
  // width from the arguments: 4 and 7 give three blanks and the digit.
  const FormatCase cases[] = {
      {L"12", CString::Formatted(L"%d", 12)},
      {L"-7", CString::Formatted(L"%ld", l)},
      {L"42", CString::Formatted(L"%lu", ul)},
      {L"  5|5  |00005", CString::Formatted(L"%3d|%-3d|%05d", 5, 5, 5)},
      {L"3.14", CString::Formatted(L"%.2f", 3.14159)},
      {L"  3.1", CString::Formatted(L"%5.1f", 3.14159f)},
      {L"4294967295", CString::Formatted(L"%u", -1)},
      {L"-1", CString::Formatted(L"%d", dw)},
      {L"ff|FF", CString::Formatted(L"%x|%X", 255, 255)},
      {L"恒生指数=HSI", CString::Formatted(L"%s=%s", name, L"HSI")},
      {L"恒生|    x", CString::Formatted(L"%.2s|%5s", name, L"x")},
      {L"narrow", CString::Formatted(L"%S", "narrow")},
      {L"100%", CString::Formatted(L"%d%%", 100)},
      {L"1234567890123", CString::Formatted(L"%I64d", (int64_t)1234567890123LL)},
      {L"A", CString::Formatted(L"%c", L'A')},
      {L"[   7]", CString::Formatted(L"[%*d]", 4, 7)},
      {L"1.5e+03", CString::Formatted(L"%.1e", 1500.0)},
      {L"no args", CString::Formatted(L"no args")},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual) << c.expected;
}

TEST(StringTest, FormatIgnoresUserLocale)
{
  // Qt sets the user's locale; a decimal comma there must not leak into formatted numbers. The project's
  // set-up (scripts/setup-deps.sh) generates the comma locale, so the check always runs.
  const char* old = setlocale(LC_ALL, nullptr);
  // The text setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so stopping here needs no restore.
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run scripts/setup-deps.sh to generate de_DE.UTF-8";
  EXPECT_STREQ(localeconv()->decimal_point, ",");  // the locale really has the comma
  EXPECT_EQ(CString(L"1.25"), CString::Formatted(L"%.2f", 1.25));
  EXPECT_EQ(CString(L"-0.5 3"), CString::Formatted(L"%.1f %d", -0.5, 3));
  setlocale(LC_ALL, saved.c_str());
}

TEST(StringTest, ExtractionAndSearch)
{
  // The digits take positions 0 to 5, the dot 6, S 7 and H 8. Counts and starts outside the text
  // are clamped: Left(100) gives all of it, Left(-1) and Mid(20) give nothing.
  CString s(L"600000.SH");
  EXPECT_EQ(CString(L"600000"), s.Left(6));
  EXPECT_EQ(CString(L"SH"), s.Right(2));
  EXPECT_EQ(CString(L"000."), s.Mid(3, 4));
  EXPECT_EQ(CString(L"SH"), s.Mid(7));
  EXPECT_EQ(CString(L""), s.Mid(20));
  EXPECT_EQ(CString(L"600000.SH"), s.Left(100));
  EXPECT_EQ(CString(L""), s.Left(-1));
  EXPECT_EQ(6, s.Find(L'.'));
  EXPECT_EQ(-1, s.Find(L'x'));
  EXPECT_EQ(1, s.Find(L"00"));
  // The start position counts as a place to match, so the pair at 2 is found although it overlaps
  // the one at 1.
  EXPECT_EQ(2, s.Find(L"00", 2));
  EXPECT_EQ(-1, s.Find(L"00", 50));
  EXPECT_EQ(5, s.ReverseFind(L'0'));
  EXPECT_EQ(6, s.FindOneOf(L".S"));
}

TEST(StringTest, EditingAndCase)
{
  CString s(L"  a,b,,c  ");
  s.Trim();
  EXPECT_EQ(CString(L"a,b,,c"), s);
  // Returns the number of matches: three commas become six semicolons, which Remove then counts
  // singly.
  EXPECT_EQ(3, s.Replace(L",", L";;"));
  EXPECT_EQ(CString(L"a;;b;;;;c"), s);
  EXPECT_EQ(6, s.Remove(L';'));
  EXPECT_EQ(CString(L"abc"), s);
  s.Insert(1, L"XY");
  EXPECT_EQ(CString(L"aXYbc"), s);
  s.Delete(1, 2);
  EXPECT_EQ(CString(L"abc"), s);
  s.MakeUpper();
  EXPECT_EQ(CString(L"ABC"), s);
  EXPECT_EQ(0, s.CompareNoCase(L"abc"));
  EXPECT_LT(s.Compare(L"ABD"), 0);
  CString t(L"xxhixx");
  EXPECT_EQ(CString(L"hi"), t.Trim(L'x'));
}

TEST(StringTest, TokenizeWalksFields)
{
  CString s(L";a;;bc;");
  int pos = 0;
  std::vector<CString> tokens;
  // pos is the cursor, moved on by each call and negative once no field is left, so it is tested
  // before the token is stored. Leading, doubled and trailing separators give no empty fields.
  for (CString t = s.Tokenize(L";", pos); pos >= 0; t = s.Tokenize(L";", pos)) tokens.push_back(t);
  ASSERT_EQ(2u, tokens.size());
  EXPECT_EQ(CString(L"a"), tokens[0]);
  EXPECT_EQ(CString(L"bc"), tokens[1]);
}

TEST(StringTest, BufferRoundTrip)
{
  CString s;
  wchar_t* p = s.GetBuffer(10);
  p[0] = L'o';
  p[1] = L'k';
  // ReleaseBuffer without a length measures up to this terminator, here 2.
  p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(2, s.GetLength());
  EXPECT_EQ(CString(L"ok"), s);
}

TEST(CodePageTest, ChineseRoundTrips)
{
  const std::wstring text = L"深发展A 恒生指数 €";
  for (UINT cp : {CP_GBK, CP_UTF8, CP_UTF16LE}) {
    std::string bytes = platform::WideToBytes(text, cp);
    EXPECT_EQ(text, platform::BytesToWide(bytes, cp)) << cp;
  }
  // Known bytes: GBK of 中 is D6 D0, UTF-8 is E4 B8 AD, UTF-16LE is 2D 4E.
  EXPECT_EQ(std::string("\xD6\xD0"), platform::WideToGbk(L"中"));
  EXPECT_EQ(std::string("\xE4\xB8\xAD"), platform::WideToUtf8(L"中"));
  EXPECT_EQ(std::string("\x2D\x4E", 2), platform::WideToUtf16Le(L"中"));
  EXPECT_EQ(std::wstring(L"中"), platform::GbkToWide("\xD6\xD0"));
}

TEST(CodePageTest, BadInputIsReplacedNotDropped)
{
  // A lone lead byte, a truncated UTF-8 sequence and an odd UTF-16 byte.
  EXPECT_EQ(std::wstring(L"a\xFFFD"), platform::GbkToWide("a\xD6"));
  // The literals are split because a hex escape would swallow the b that follows. The lone E4
  // becomes one replacement character and the b survives.
  EXPECT_EQ(std::wstring(L"a\xFFFD" L"b"), platform::Utf8ToWide("a\xE4" "b"));
  // The explicit length keeps the zero byte, where a plain C string would end. 41 00 makes A; the
  // third byte has no partner.
  EXPECT_EQ(std::wstring(L"A\xFFFD"), platform::Utf16LeToWide(std::string("A\0\x41", 3)));
  EXPECT_EQ(std::string("a?"), platform::WideToGbk(L"a\U0001F600"));
  EXPECT_EQ(std::wstring(L"中文"), std::wstring(CString("中文").GetString()));
}

}  // namespace

namespace {

// Written on the worker thread and read after join, which orders the two accesses, so no lock is
// needed.
std::string g_convertedAtThreadEnd;

struct ConvertsWhenDestroyed
{
  ~ConvertsWhenDestroyed() { g_convertedAtThreadEnd = platform::WideToUtf8(L"中"); }
};

TEST(CodePageTest, ConvertsAfterTheThreadsConvertersAreGone)
{
  // Exit handlers and late thread_local destructors still convert text (the offline store saves its
  // queued snapshots from one).
  std::thread t([] {
    // Constructed before the thread's first conversion. Thread-local objects are destroyed in
    // reverse order, so converters that the conversion below sets up for this thread go first, and
    // this destructor has to convert without them.
    thread_local ConvertsWhenDestroyed late;
    (void)&late;
    EXPECT_EQ(std::string("a"), platform::WideToUtf8(L"a"));
  });
  t.join();
  EXPECT_EQ(std::string("\xE4\xB8\xAD"), g_convertedAtThreadEnd);
}

}  // namespace
