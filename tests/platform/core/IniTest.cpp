/*
 * Reads and writes ini files through the Win32-style profile calls. Each call names its file, so a
 * test can write with one call and check with another, or compare the raw bytes on disk. Together
 * the tests fix how lines are parsed, how an edit leaves the other text in place, which encodings
 * are understood and which text is changed or refused.
 */
#include <gtest/gtest.h>

#include "platform/core/Ini.h"
#include "tests/platform/core/TestFolder.h"

namespace {

// The default marks a key that was not found and so keeps it apart from a key with an empty value.
CString Get(LPCTSTR section, LPCTSTR key, const CString& file, LPCTSTR def = L"<none>")
{
  CString out;
  GetPrivateProfileString(section, key, def, out, file);
  return out;
}

TEST(IniTest, ReadWriteDeleteWithChineseText)
{
  TestFolder dir;
  CString file = dir.Windows("设置.ini");
  EXPECT_EQ(CString(L"默认"), Get(L"界面", L"字体", file, L"默认  "));  // no file: default, trailing blanks cut

  EXPECT_TRUE(WritePrivateProfileString(L"界面", L"字体", L"宋体", file));
  EXPECT_TRUE(WritePrivateProfileString(L"界面", L"字号", L"12", file));
  EXPECT_TRUE(WritePrivateProfileString(L"Trade", L"Server", L"10.0.0.1", file));
  // A new section is set off from the one before it by a blank line.
  EXPECT_EQ("[界面]\n字体=宋体\n字号=12\n\n[Trade]\nServer=10.0.0.1\n", dir.ReadFile("设置.ini"));

  EXPECT_EQ(CString(L"宋体"), Get(L"界面", L"字体", file));
  EXPECT_EQ(CString(L"10.0.0.1"), Get(L"TRADE", L"server", file));  // case-insensitive names
  EXPECT_EQ(12u, GetPrivateProfileInt(L"界面", L"字号", 9, file));

  EXPECT_TRUE(WritePrivateProfileString(L"界面", L"字体", L"黑体", file));  // replace in place
  EXPECT_TRUE(WritePrivateProfileString(L"界面", L"字号", nullptr, file));  // delete a key
  EXPECT_EQ("[界面]\n字体=黑体\n\n[Trade]\nServer=10.0.0.1\n", dir.ReadFile("设置.ini"));
  // A null key removes the section with its header. The blank line above it belongs to the section
  // before and stays.
  EXPECT_TRUE(WritePrivateProfileString(L"trade", nullptr, nullptr, file));  // delete a section
  EXPECT_EQ("[界面]\n字体=黑体\n\n", dir.ReadFile("设置.ini"));
  EXPECT_TRUE(WritePrivateProfileString(L"none", L"k", nullptr, file));  // deleting nothing is fine
  // With no names given there is nothing to change, and the call must still succeed.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file));

  // Nothing but the file is left behind (temporary files are renamed over it).
  int entries = 0;
  // The cast to void only marks e as used; the loop just counts.
  for (auto& e : std::filesystem::directory_iterator(dir.Native())) (void)e, ++entries;
  EXPECT_EQ(1, entries);
}

TEST(IniTest, ParsingRules)
{
  TestFolder dir;
  dir.WriteFile("a.ini",
                "; comment\r\n"
                "[ Main ]\r\n"
                "  Name =  \"quoted value\"  \r\n"
                "Single='x'\r\n"
                "Num= -42abc\r\n"
                "Bad=abc\r\n"
                "Empty=\r\n"
                "Eq=a=b\r\n"
                "noequals\r\n"
                "name=second\r\n"
                "[Main]\r\n"
                "Later=1\r\n");
  CString file = dir.Windows("a.ini");
  struct Case
  {
    const wchar_t* key;
    const wchar_t* value;
  };
  // The first match wins: name gives the quoted value and not second, and Later is not found
  // because it stands under a repeated [Main]. Only the first equals sign splits a line, so Eq
  // gives a=b, and a line without one is no key. One pair of quotes around a value is dropped.
  const Case cases[] = {{L"name", L"quoted value"}, {L"Single", L"x"}, {L"Num", L"-42abc"}, {L"Empty", L""},
                        {L"Eq", L"a=b"},           {L"noequals", L"<none>"}, {L"Later", L"<none>"}};
  for (const auto& c : cases) EXPECT_EQ(CString(c.value), Get(L"main", c.key, file)) << c.key;
  // Reading stops at the first character that is no digit, so -42abc gives -42, returned as a
  // UINT. Text without a leading number gives 0; the default 5 is for an empty or missing value.
  EXPECT_EQ((UINT)-42, GetPrivateProfileInt(L"Main", L"Num", 5, file));
  EXPECT_EQ(0u, GetPrivateProfileInt(L"Main", L"Bad", 5, file));
  EXPECT_EQ(5u, GetPrivateProfileInt(L"Main", L"Empty", 5, file));
  EXPECT_EQ(5u, GetPrivateProfileInt(L"Main", L"Missing", 5, file));

  // Writing keeps comments and CRLF line ends.
  EXPECT_TRUE(WritePrivateProfileString(L"MAIN", L"Added", L"v", file));
  std::string text = dir.ReadFile("a.ini");
  EXPECT_EQ(0u, text.find("; comment\r\n"));
  // The new key goes to the end of the first matching section, before the repeated header, since a
  // key under the second one would not be found.
  EXPECT_NE(std::string::npos, text.find("name=second\r\nAdded=v\r\n[Main]"));
}

TEST(IniTest, BufferAndListForms)
{
  TestFolder dir;
  dir.WriteFile("b.ini", "[S1]\nalpha=1\nbeta=22\n[S2]\n");
  CString file = dir.Windows("b.ini");
  wchar_t buf[8];
  EXPECT_EQ(2u, GetPrivateProfileString(L"S1", L"beta", L"", buf, 8, file));
  EXPECT_STREQ(L"22", buf);
  // A buffer of 4 has room for three letters and the closing zero, and the result counts the
  // letters only.
  EXPECT_EQ(3u, GetPrivateProfileString(L"S1", L"x", L"default", buf, 4, file));  // cut to size - 1
  EXPECT_STREQ(L"def", buf);

  wchar_t list[32];
  // A null key asks for the key names, each closed by a zero: 5 + 1 + 4 + 1 = 11 characters. The
  // length has to be given when comparing, as a plain string would end at the first zero.
  DWORD n = GetPrivateProfileString(L"S1", nullptr, L"", list, 32, file);
  EXPECT_EQ(std::wstring(L"alpha\0beta\0", 11), std::wstring(list, n));
  EXPECT_EQ(0, list[n]);
  n = GetPrivateProfileString(nullptr, nullptr, L"", list, 32, file);
  EXPECT_EQ(std::wstring(L"S1\0S2\0", 6), std::wstring(list, n));
  // The 11 characters do not fit into 8. The list is cut to size - 2 = 6, which leaves room for
  // the two zeros that end a list.
  n = GetPrivateProfileString(L"S1", nullptr, L"", list, 8, file);  // does not fit
  EXPECT_EQ(6u, n);
  EXPECT_EQ(0, list[6]);
  EXPECT_EQ(0, list[7]);
  EXPECT_EQ((std::vector<CString>{L"S1", L"S2"}), platform::GetProfileSectionNames(file));
  EXPECT_EQ((std::vector<CString>{L"alpha", L"beta"}), platform::GetProfileKeyNames(L"s1", file));
}

TEST(IniTest, OlderEncodings)
{
  TestFolder dir;
  // A GBK file is read as GBK and written back as UTF-8.
  dir.WriteFile("gbk.ini", platform::WideToGbk(L"[行情]\n名称=上证指数\n"));
  CString gbk = dir.Windows("gbk.ini");
  EXPECT_EQ(CString(L"上证指数"), Get(L"行情", L"名称", gbk));
  // The write converts the whole file, not just the added line, so the older text also compares as
  // UTF-8 below.
  EXPECT_TRUE(WritePrivateProfileString(L"行情", L"代码", L"000001", gbk));
  EXPECT_EQ("[行情]\n名称=上证指数\n代码=000001\n", dir.ReadFile("gbk.ini"));

  // UTF-16LE with its mark stays UTF-16LE; a UTF-8 mark is kept.
  dir.WriteFile("u16.ini", "\xFF\xFE" + platform::WideToUtf16Le(L"[a]\r\nk=值\r\n"));
  CString u16 = dir.Windows("u16.ini");
  EXPECT_EQ(CString(L"值"), Get(L"a", L"k", u16));
  // The file keeps its two-byte mark and its encoding, and only the value differs afterwards.
  EXPECT_TRUE(WritePrivateProfileString(L"a", L"k", L"新值", u16));
  EXPECT_EQ("\xFF\xFE" + platform::WideToUtf16Le(L"[a]\r\nk=新值\r\n"), dir.ReadFile("u16.ini"));

  dir.WriteFile("bom.ini", "\xEF\xBB\xBF[a]\nk=1\n");
  CString bom = dir.Windows("bom.ini");
  EXPECT_EQ(CString(L"1"), Get(L"a", L"k", bom));
  EXPECT_TRUE(WritePrivateProfileString(L"a", L"k", L"2", bom));
  EXPECT_EQ("\xEF\xBB\xBF[a]\nk=2\n", dir.ReadFile("bom.ini"));

  // The write does not create a missing folder but reports failure.
  EXPECT_FALSE(WritePrivateProfileString(L"a", L"k", L"v", dir.Windows("no\\folder.ini")));
}

TEST(IniTest, ValuesCannotInjectLines)
{
  TestFolder dir;
  CString file = dir.Windows("c.ini");
  // A line break in a value would start a new line in the file, so \r and \n each become a blank.
  // The two blanks after x come from that, and the rest stays part of the value instead of opening
  // a section.
  EXPECT_TRUE(WritePrivateProfileString(L"User", L"Name", L"x\r\n[Admin]\nRole=root", file));
  EXPECT_EQ(CString(L"x  [Admin] Role=root"), Get(L"User", L"Name", file));
  EXPECT_EQ(CString(L"<none>"), Get(L"Admin", L"Role", file));
  // Names are refused, not altered: a line break, a closing bracket in a section or an equals sign
  // in a key would make the line parse differently. The file must be unchanged after these calls.
  const wchar_t* badNames[][2] = {{L"A\nB", L"k"}, {L"A]", L"k"}, {L"A", L"k=v"}, {L"A", L"k\r"}};
  for (auto& bad : badNames) EXPECT_FALSE(WritePrivateProfileString(bad[0], bad[1], L"v", file));
  EXPECT_EQ("[User]\nName=x  [Admin] Role=root\n", dir.ReadFile("c.ini"));
}

}  // namespace
