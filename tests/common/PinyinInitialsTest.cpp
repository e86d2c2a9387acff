/*
 * Checks how names turn into pinyin initials, whether the table behind the level-two characters is
 * intact, and how a hot key matches typed text. The table is read directly, so a shifted or
 * damaged row shows up even where no name in the cases uses it.
 */
#include "common/PinyinInitials.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PrintCString.h"
#include "common/HotKey.h"
#include "platform/core/CodePage.h"

namespace {

TEST(PinyinInitialsTest, NamesGiveTheirInitials)
{
  struct Case { const wchar_t* name; const wchar_t* initials; };
  // ASCII letters keep their case, while full-width capitals and digits become ASCII, the capitals
  // in lower case. Full-width small letters pass unchanged, and spaces, hyphens and asterisks are
  // dropped.
  const Case cases[] = {
      {L"工商银行", L"gsyx"},   {L"招商银行", L"zsyx"}, {L"中国平安", L"zgpa"}, {L"上证指数", L"szzs"},
      {L"西藏药业", L"xcyy"},   {L"重庆啤酒", L"zqpj"}, {L"深发展A", L"sfzA"},  {L"万科Ａ", L"wka"},
      {L"ＡＢ１２", L"ab12"},   {L"S*ST 长油", L"sTcy"}, {L"宸", L"c"},         {L"亍", L"c"},
      {L"亻", L"["},            {L"齄", L"z"},          {L"啊", L"a"},         {L"座", L"z"},
      {L"（％）、 -*", L"（％）、"}, {L"ａｂ", L"ａｂ"}, {L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPinyinInitials(c.name), CString(c.initials)) << platform::WideToUtf8(c.name);
}

TEST(PinyinInitialsTest, LevelTwoTableMatchesItsKnownRows)
{
  const char* table = pinyin_detail::g_szLevel2Initials;
  ASSERT_EQ(std::strlen(table), 3008u);
  EXPECT_EQ(std::string(table, 12), "cjwgnspgcgne");           // 亍 丌 兀 丐 廿 卅 丕 亘 丞 鬲 孬 噩
  EXPECT_EQ(std::string(table + 3000, 8), "fywyxqhz");         // 鼢 鼬 鼯 鼹 鼷 鼽 鼾 齄
  int radicals = 0;
  for (int i = 0; i < 3008; ++i) {
    char c = table[i];
    // No pinyin syllable begins with i, u or v, so one of these means a damaged table.
    EXPECT_TRUE(c == '[' || (c >= 'a' && c <= 'z' && c != 'i' && c != 'u' && c != 'v')) << i;
    radicals += c == '[';
  }
  EXPECT_EQ(radicals, 41);
}

TEST(HotKeyTest, MatchByKeyOrSecondText)
{
  CHotKey key;
  EXPECT_EQ(key.m_eHotKeyType, 6);
  key.m_StrKey = L"600000";
  key.m_StrParam3 = L"PFYH";
  // Match never gives 9 here, so the 0 expected next must have been written by the call. exact
  // tells a whole match from a prefix, bySecond that m_StrParam3 matched instead of m_StrKey; case
  // is ignored.
  int exact = 9, bySecond = 9;
  EXPECT_TRUE(key.Match(L"600", exact, bySecond));
  EXPECT_EQ(exact, 0);
  EXPECT_EQ(bySecond, 0);
  EXPECT_TRUE(key.Match(L"pfyh", exact, bySecond));
  EXPECT_EQ(exact, 1);
  EXPECT_EQ(bySecond, 1);
  EXPECT_TRUE(key.Match(L"pf", exact, bySecond));
  EXPECT_EQ(exact, 0);
  EXPECT_EQ(bySecond, 1);
  EXPECT_FALSE(key.Match(L"601", exact, bySecond));

  key.m_StrKey = L"AB";
  EXPECT_TRUE(key.Match(L"ab", exact, bySecond));
  EXPECT_EQ(exact, 1);
  EXPECT_EQ(bySecond, 0);
}

}  // namespace
