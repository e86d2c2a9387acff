#pragma once
// News table text and its parsers. News servers answer news contents, news-info lists and information-mine
// lists and articles with one wide text: three decimal header counts (special fields S, rows R, columns C),
// S special names, C column names, S special values, then R rows of C values; every item, the last one
// included, ends with U+0001. Field names are the server's column names, compared exactly.
//
// UI thread (the data hub's news handlers).

#include <vector>

#include "platform/core/Array.h"
#include "platform/core/String.h"

struct T_NewsInfo
{
  int m_iIndexID = 0;     // "InfoIndex"; 0 when the table has none
  CString m_StrContent;   // "Title", or "Content" without a title column
  CString m_StrTimeUpdate;
};

struct T_LandMineContent
{
  int m_iInfoIndex = 0;
  int m_iConLen = 0;       // content length as the server sent it
  CString m_StrContent;
  CString m_StrCrc32;
  CString m_StrUpdateTime;
};

struct T_LandMineTitle
{
  int m_iInfoIndex = 0;
  int m_iConLen = 0;
  CString m_StrContent;
  CString m_StrCrc32;
  CString m_StrUpdateTime;
  T_LandMineContent m_Content;  // the article once fetched; the parser leaves it cleared
};

// -1 when the text holds any character that is not a decimal digit, else its number (empty: 0). Numbers
// beyond the int range saturate at INT_MAX.
int ParseDigits(const CString& StrText);

// key := the last special value, content := column 4 of the last row; neither is cleared first.
int ParseNewsContent(const CString& StrText, CString& StrKey, CString& StrContent);
// bArticle: the answer carries an article (type 16), whose text is its "Content" column whenever it has one
// (a server may name the title beside it); a title list's text is its "Title" column, else "Content".
int ParseNewsInfoList(const CString& StrText, CArray<T_NewsInfo, T_NewsInfo&>& aList, bool bArticle = false);
int ParseLandMine(const CString& StrText, int& iMarketId, CString& StrCode, std::vector<T_LandMineTitle>& aTitles,
                  T_LandMineContent& Content, CString& StrError);

bool IsLandMineSpecialField(const CString& StrName);
bool IsLandMineField(const CString& StrName);
int SetLandMineTitleField(const CString& StrName, const CString& StrValue, T_LandMineTitle& Title);
int SetLandMineContentField(const CString& StrName, const CString& StrValue, T_LandMineContent& Content);
