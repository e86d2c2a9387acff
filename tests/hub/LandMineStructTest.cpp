/*
 * Feeds hand-built answers to the parsers for digits, news content, news lists and land mines. An
 * answer is a flat run of items: the counts of special fields, rows and columns, then the special
 * names, the column names, the special values and the cells row by row. The parsers return 1 or 0,
 * and the land-mine parser also gives an error text.
 */
#include "hub/LandMineStruct.h"

#include <gtest/gtest.h>

namespace {

// Items joined, each closed by U+0001.
CString Table(std::initializer_list<const wchar_t*> aItems)
{
  std::wstring s;
  for (const wchar_t* p : aItems)
  {
    s += p;
    s += wchar_t(1);
  }
  return CString(s);
}

TEST(LandMineStructTest, ParseDigitsTable)
{
  // Empty text counts as 0, and one non-digit, even a minus sign, makes the result -1. A number
  // too large for an int stops at 2147483647.
  const struct
  {
    const wchar_t* psz;
    int iValue;
  } kCases[] = {{L"", 0}, {L"0", 0}, {L"123", 123}, {L"12a", -1}, {L"-1", -1}, {L"99999999999", 2147483647}};
  for (const auto& c : kCases)
    EXPECT_EQ(ParseDigits(c.psz), c.iValue);
}

TEST(LandMineStructTest, EmptyCountsParseWithEmptyResults)
{
  // The key is filled beforehand to show that an answer with no special fields leaves it alone.
  // Three zero counts are a valid answer, but an empty string is not.
  CString StrKey = L"k", StrContent = L"c";
  EXPECT_EQ(ParseNewsContent(Table({L"0", L"0", L"0"}), StrKey, StrContent), 1);
  EXPECT_EQ(StrKey, CString(L"k"));
  CArray<T_NewsInfo, T_NewsInfo&> aList;
  EXPECT_EQ(ParseNewsInfoList(Table({L"0", L"0", L"0"}), aList), 1);
  EXPECT_EQ(aList.GetSize(), 0);
  EXPECT_EQ(ParseNewsContent(CString(), StrKey, StrContent), 0);
}

TEST(LandMineStructTest, NewsContentTakesLastSpecialAndColumnFourOfLastRow)
{
  CString StrKey, StrContent;
  // The counts 1, 2, 5 mean one special field K, with the value key1, and two rows of five cells.
  // Columns count from 0, so column 4 of the last row is "second".
  EXPECT_EQ(ParseNewsContent(Table({L"1", L"2", L"5", L"K", L"a", L"b", L"c", L"d", L"e", L"key1", L"1", L"2", L"3",
                                    L"4", L"first", L"1", L"2", L"3", L"4", L"second"}),
                             StrKey, StrContent),
            1);
  EXPECT_EQ(StrKey, CString(L"key1"));
  EXPECT_EQ(StrContent, CString(L"second"));
}

TEST(LandMineStructTest, NewsInfoListUsesContentWithoutTitleAndParsesIndex)
{
  CArray<T_NewsInfo, T_NewsInfo&> aList;
  // A bad index doesn't drop its row: the empty one becomes 0 and "x1" becomes -1.
  ASSERT_EQ(ParseNewsInfoList(Table({L"0", L"3", L"3", L"InfoIndex", L"Content", L"UpdateTime", L"7", L"正文",
                                     L"2024-01-02", L"", L"b", L"t", L"x1", L"c", L"t"}),
                              aList),
            1);
  ASSERT_EQ(aList.GetSize(), 3);
  EXPECT_EQ(aList[0].m_iIndexID, 7);
  EXPECT_EQ(aList[0].m_StrContent, CString(L"正文"));
  EXPECT_EQ(aList[0].m_StrTimeUpdate, CString(L"2024-01-02"));
  EXPECT_EQ(aList[1].m_iIndexID, 0);
  EXPECT_EQ(aList[2].m_iIndexID, -1);
}

// An article answer naming its title beside its text gives the text; a title list with both gives the title.
TEST(LandMineStructTest, ArticleAnswersTakeTheirContentEvenBesideATitle)
{
  const CString StrText = Table({L"0", L"1", L"4", L"InfoIndex", L"Title", L"Content", L"UpdateTime", L"9", L"标题",
                                 L"正文第一段\r\n第二段", L"2024-01-02 09:30:00"});
  CArray<T_NewsInfo, T_NewsInfo&> aList;
  ASSERT_EQ(ParseNewsInfoList(StrText, aList, true), 1);
  ASSERT_EQ(aList.GetSize(), 1);
  EXPECT_EQ(aList[0].m_iIndexID, 9);
  EXPECT_EQ(aList[0].m_StrContent, CString(L"正文第一段\r\n第二段"));
  EXPECT_EQ(aList[0].m_StrTimeUpdate, CString(L"2024-01-02 09:30:00"));
  // The same list is passed again and item 0 now holds the title, so old results don't stay in
  // front.
  ASSERT_EQ(ParseNewsInfoList(StrText, aList), 1);
  EXPECT_EQ(aList[0].m_StrContent, CString(L"标题"));
  // An article answer without a content column still gives its title.
  ASSERT_EQ(ParseNewsInfoList(Table({L"0", L"1", L"2", L"InfoIndex", L"Title", L"9", L"标题"}), aList, true), 1);
  EXPECT_EQ(aList[0].m_StrContent, CString(L"标题"));
}

TEST(LandMineStructTest, LandMineListAndContent)
{
  int iMarket = 0;
  CString StrCode, StrError;
  std::vector<T_LandMineTitle> aTitles;
  T_LandMineContent Content;
  // The value of InfoIndex, passed as pszKind, picks the result: with 5 the rows become titles,
  // with 3 they fill the content.
  auto Text = [](const wchar_t* pszKind) {
    return Table({L"3", L"2", L"3", L"InfoIndex", L"Market", L"Code", L"Content", L"ConLen", L"Author", pszKind, L"1000",
                  L"00001", L"A", L"10", L"x", L"B", L"20", L"y"});
  };
  ASSERT_EQ(ParseLandMine(Text(L"5"), iMarket, StrCode, aTitles, Content, StrError), 1);
  EXPECT_EQ(iMarket, 1000);
  EXPECT_EQ(StrCode, CString(L"00001"));
  ASSERT_EQ(aTitles.size(), 2u);
  EXPECT_EQ(aTitles[1].m_StrContent, CString(L"B"));
  EXPECT_EQ(aTitles[1].m_iConLen, 20);

  // The titles of the call before are cleared. With two rows, the content is taken from the last
  // one, B with length 20.
  ASSERT_EQ(ParseLandMine(Text(L"3"), iMarket, StrCode, aTitles, Content, StrError), 1);
  EXPECT_TRUE(aTitles.empty());
  EXPECT_EQ(Content.m_StrContent, CString(L"B"));
  EXPECT_EQ(Content.m_iConLen, 20);
}

TEST(LandMineStructTest, LandMineErrorsTable)
{
  // Field names are case-sensitive, and special and ordinary names are checked separately: Author
  // is accepted as a column above but refused as a special field. In the last case the final "9"
  // has no closing U+0001; "a" fills column 0 of row 0, so the error names row 0, column 1.
  const struct
  {
    CString StrText;
    const wchar_t* pszError;
  } kCases[] = {
      {CString(), L"传入字符串长度错误"},
      {Table({L"12a"}), L"字符串 12a 应该是纯数字字符串"},
      {Table({L"1", L"0", L"0", L"Author", L"x"}), L"非法的特殊字段名: Author"},
      {Table({L"1", L"0", L"0", L"infoindex", L"x"}), L"非法的特殊字段名: infoindex"},
      {Table({L"0", L"0", L"1", L"Title"}), L"非法的普通字段名: Title"},
      {Table({L"1", L"0", L"0", L"Market", L"x"}), L"市场号解析错误"},
      {Table({L"1", L"0", L"0", L"InfoIndex", L"5x"}), L"特殊字段InfoIndex 解析错误"},
      {CString(Table({L"1", L"1", L"2", L"InfoIndex", L"Content", L"ConLen", L"5", L"a"}).Str() + L"9"),
       L"解析普通字段值: 在当前字符串 9 中找不到分隔符, 表格第 0 行, 1 列"},
  };
  for (const auto& c : kCases)
  {
    // Fresh outputs for each case, so an error text can't carry over from the one before.
    int iMarket = 0;
    CString StrCode, StrError;
    std::vector<T_LandMineTitle> aTitles;
    T_LandMineContent Content;
    EXPECT_EQ(ParseLandMine(c.StrText, iMarket, StrCode, aTitles, Content, StrError), 0);
    EXPECT_EQ(StrError, CString(c.pszError));
  }
}

}  // namespace
